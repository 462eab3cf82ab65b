/*
 * Edits the vehicle compositions on a working copy, mhWorking, taken from ghVehicleComposition by
 * openWindow(). The left list shows all compositions and the right pane shows one, named by mpId;
 * an empty mpId means none. Detail edits live only in the pane's model until storeShown() files
 * them, so it must run before the pane is given to another composition and before saving. save()
 * checks the copy, makes it the global table and rebuilds the departure intervals that carry
 * compositions. Closing by any other way leaves the global data alone.
 */
#include "VehicleConsEditor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "CustomInputDialog.h"
#include "CustomMessageBox.h"
#include "DemandUi.h"
#include "DeparturePoint.h"
#include "EditorBoxes.h"
#include "EditorButtons.h"
#include "GDeparturePoint.h"
#include "GraphicsScene.h"
#include "VehicleConsDetailItemDelegate.h"
#include "VehicleConsDetailTableModel.h"
#include "VehicleType.h"

namespace {

QPushButton* newConsButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

// Builds the widgets first, then the model and delegate, then the connections. Column widths come
// last: they need the columns to exist, and init() sets list widths that the wide-language branch
// replaces.
VehicleConsEditor::VehicleConsEditor(QWidget* parent) : QMainWindow(parent)
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("FormVehicleConsEditor"));
    auto* layout = new QVBoxLayout(central);
    auto* title = new QLabel(tr("车 型 组 成 编 辑"), central);
    title->setObjectName(QStringLiteral("label"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    auto* body = new QHBoxLayout();
    auto* listBox = new QGroupBox(tr("车型组成列表"), central);
    auto* listLayout = new QVBoxLayout(listBox);
    mpList = new QTableWidget(0, 2, listBox);
    mpList->setObjectName(QStringLiteral("twVcList"));
    listLayout->addWidget(mpList);
    auto* listButtons = new QHBoxLayout();
    mpAddVc = newConsButton(tr("添加"), "btnAddVC", listBox);
    mpDeleteVc = newConsButton(tr("删除"), "btnDeleteVC", listBox);
    listButtons->addWidget(mpAddVc);
    listButtons->addWidget(mpDeleteVc);
    listLayout->addLayout(listButtons);
    body->addWidget(listBox, 2);

    auto* shownBox = new QGroupBox(tr("车型组成"), central);
    auto* grid = new QGridLayout(shownBox);
    grid->addWidget(new QLabel(tr("编号"), shownBox), 0, 0);
    mpId = new QLabel(shownBox);
    mpId->setObjectName(QStringLiteral("lblID"));
    grid->addWidget(mpId, 0, 1);
    grid->addWidget(new QLabel(tr("名称"), shownBox), 0, 2);
    mpName = new QLineEdit(shownBox);
    mpName->setObjectName(QStringLiteral("leName"));
    grid->addWidget(mpName, 0, 3);
    mpDetails = new QTableView(shownBox);
    mpDetails->setObjectName(QStringLiteral("tvVcdList"));
    grid->addWidget(mpDetails, 1, 0, 1, 4);
    auto* detailButtons = new QVBoxLayout();
    mpAddVt = newConsButton(tr("添加"), "btnAddVT", shownBox);
    mpDeleteVt = newConsButton(tr("删除"), "btnDeleteVT", shownBox);
    detailButtons->addWidget(mpAddVt);
    detailButtons->addWidget(mpDeleteVt);
    detailButtons->addStretch();
    grid->addLayout(detailButtons, 1, 4);
    body->addWidget(shownBox, 3);
    layout->addLayout(body);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    mpSave = newConsButton(tr("确定"), "btnSave", central);
    mpCancel = newConsButton(tr("取消"), "btnCancel", central);
    buttons->addWidget(EditorButtons::okCancel(central, mpSave, mpCancel));
    layout->addLayout(buttons);
    setCentralWidget(central);

    setWindowTitle(tr("车型组成编辑"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    resize(DemandUi::scaled(800), DemandUi::scaled(560));
    // The window blocks the others although openWindow() uses show(), which returns at once:
    // callers cannot wait there for a result.
    setAttribute(Qt::WA_ShowModal, true);

    // Has no parent, so the destructor deletes it; the delegate belongs to the window.
    mpModel = new VehicleConsDetailTableModel();
    mpDelegate = new VehicleConsDetailItemDelegate(this);
    mpDetails->setModel(mpModel);
    mpDetails->setItemDelegate(mpDelegate);
    mpList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    createConnection();
    init();
    if (DemandUi::wideLanguage()) {
        resize(DemandUi::scaled(1000), DemandUi::scaled(500));
        mpList->setColumnWidth(0, 150);
        mpList->setColumnWidth(1, 180);
        mpDetails->setColumnWidth(0, 200);
        mpDetails->setColumnWidth(1, 150);
    } else {
        mpDetails->setColumnWidth(0, 110);
        mpDetails->setColumnWidth(1, 90);
    }
    mpDetails->setColumnWidth(2, 80);
}

// The view is a child widget and is destroyed later, by the base class, so it is detached before
// its model goes.
VehicleConsEditor::~VehicleConsEditor()
{
    mpDetails->setModel(nullptr);
    delete mpModel;
}

void VehicleConsEditor::createConnection()
{
    // textEdited reports typing only. setText() in fillUi() does not emit it, so showing a
    // composition does not run onNameEdited().
    connect(mpName, &QLineEdit::textEdited, this, &VehicleConsEditor::onNameEdited);
    connect(mpAddVc, &QPushButton::clicked, this, &VehicleConsEditor::addVc);
    connect(mpDeleteVc, &QPushButton::clicked, this, &VehicleConsEditor::deleteVc);
    connect(mpAddVt, &QPushButton::clicked, this, &VehicleConsEditor::addVcd);
    connect(mpDeleteVt, &QPushButton::clicked, this, &VehicleConsEditor::deleteVcd);
    connect(mpList, &QTableWidget::clicked, this, &VehicleConsEditor::twVcListClicked);
    connect(mpSave, &QPushButton::clicked, this, &VehicleConsEditor::save);
    connect(mpCancel, &QPushButton::clicked, this, &VehicleConsEditor::closeWindow);
}

void VehicleConsEditor::init()
{
    mpList->setHorizontalHeaderLabels({tr("车型组成编号"), tr("车型组成名称")});
    mpList->setColumnWidth(0, 100);
    mpList->setColumnWidth(1, 100);
    // Cells are selected one by one because deleteVc() demands exactly one selected item; with
    // whole rows, a single click would select two.
    mpList->setSelectionBehavior(QAbstractItemView::SelectItems);
}

// Blocks changes during a run but leaves the list clickable, so compositions can still be viewed.
// The OK button stays enabled, and save() refuses by itself through mbRunLocked.
void VehicleConsEditor::setRunLocked(bool locked)
{
    mbRunLocked = locked;
    for (QWidget* w : {static_cast<QWidget*>(mpName), static_cast<QWidget*>(mpAddVc), static_cast<QWidget*>(mpDeleteVc),
                       static_cast<QWidget*>(mpAddVt), static_cast<QWidget*>(mpDeleteVt)})
        w->setEnabled(!locked);
    mpDetails->setEditTriggers(locked ? QAbstractItemView::NoEditTriggers
                                      : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::AnyKeyPressed);
}

// Starts each session from the global table, so edits left from a cancelled one vanish. The pane
// is cleared as well, since load() fills it only when there is a composition to show.
void VehicleConsEditor::openWindow()
{
    mhWorking.clear();
    mpList->setRowCount(0);
    mpId->clear();
    mpName->clear();
    mpModel->removeRows(0, mpModel->rowCount());
    load();
    show();
}

// Lists the copied compositions by ascending code and shows the lowest: codes 3, 1, 2 become rows
// 1, 2, 3 with 1 in the pane.
void VehicleConsEditor::load()
{
    mhWorking = ghVehicleComposition;
    QList<long> codes = mhWorking.keys();
    std::sort(codes.begin(), codes.end());
    for (long code : codes)
        DemandUi::appendReadOnlyRow(mpList, {QString::number(code), mhWorking.value(code).name});
    if (!codes.isEmpty())
        fillUi(mhWorking.value(codes.first()));
}

// Clears the list, the pane and the working copy without reloading. The global table stays as it
// is, but a save() straight afterwards would store an empty one.
void VehicleConsEditor::empty()
{
    mpModel->removeRows(0, mpModel->rowCount());
    mpId->clear();
    mpName->clear();
    mpList->setRowCount(0);
    mhWorking.clear();
}

// Shows a composition in the pane, replacing whatever was there; callers must file unsaved rows
// first. Details hold type codes, so each is turned into a name, from which appendDetail() works
// out the code column.
void VehicleConsEditor::fillUi(const VehicleComposition& composition)
{
    mpId->setText(QString::number(composition.vehicleConsCode));
    mpName->setText(composition.name);
    mpModel->removeRows(0, mpModel->rowCount());
    for (const VehicleConsDetail& detail : composition.mlDetail) {
        const VehicleType type = VehicleType::findVeicleType(ghVehicleType, detail.vehicleTypeCode);
        mpModel->appendDetail(type.vehicleTypeName, DemandUi::number6(detail.proportion));
    }
}

// The reverse of fillUi(): reads the pane into a record. The type is found by the name in column
// 1, and the code column is not read. mpId must hold a code, which storeShown() checks beforehand.
void VehicleConsEditor::fillVc(VehicleComposition& composition)
{
    composition.vehicleConsCode = DemandUi::toWhole(mpId->text());
    composition.name = mpName->text();
    nameChanged(composition.name);
    composition.mlDetail.clear();
    for (int row = 0; row < mpModel->rowCount(); ++row) {
        VehicleConsDetail detail;
        detail.vehicleConsCode = composition.vehicleConsCode;
        detail.vehicleTypeCode =
            VehicleType::findVeicleType(ghVehicleType, DemandUi::modelText(mpModel, row, 1)).vehicleTypeCode;
        detail.proportion = DemandUi::toReal(DemandUi::modelText(mpModel, row, 2));
        // The first row of a vehicle type wins.
        if (composition.exits(detail.vehicleConsCode, detail.vehicleTypeCode))
            continue;
        composition.mlDetail.append(detail);
    }
}

// Copies the name to the list row whose code matches the pane. Rows are matched by code because
// the selected row may be a different one.
void VehicleConsEditor::nameChanged(const QString& name)
{
    for (int row = 0; row < mpList->rowCount(); ++row)
        if (DemandUi::cellText(mpList, row, 0) == mpId->text() && mpList->item(row, 1))
            mpList->item(row, 1)->setText(name);
}

// Files the pane into the working copy. It does nothing when no composition is shown, and the
// contains() test keeps a code removed from the copy from coming back.
void VehicleConsEditor::storeShown()
{
    if (mpId->text().isEmpty())
        return;
    VehicleComposition record;
    fillVc(record);
    if (mhWorking.contains(record.vehicleConsCode))
        mhWorking.insert(record.vehicleConsCode, record);
}

// Carries each keystroke to the list and to the working copy at once, so the name check in addVc()
// sees the current name. Detail rows still wait for storeShown().
void VehicleConsEditor::onNameEdited(const QString& text)
{
    for (int row = 0; row < mpList->rowCount(); ++row) {
        if (DemandUi::cellText(mpList, row, 0) != mpId->text() || mpId->text().isEmpty())
            continue;
        if (mpList->item(row, 1))
            mpList->item(row, 1)->setText(text);
        const long code = DemandUi::toWhole(mpId->text());
        VehicleComposition& record = mhWorking[code];
        record.vehicleConsCode = code;
        record.name = text;
        return;
    }
}

// Switches the pane to the clicked composition. With 1 shown and 2 clicked, the rows of 1 are
// filed first, because fillUi() wipes them.
void VehicleConsEditor::twVcListClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QString codeText = DemandUi::cellText(mpList, index.row(), 0);
    const long code = DemandUi::toWhole(codeText);
    if (codeText != mpId->text())
        storeShown();
    fillUi(mhWorking.value(code));
}

// Creates a composition without details and shows it. The pane is filed first, as its rows are
// removed at the end.
void VehicleConsEditor::addVc()
{
    storeShown();
    long code = 1;
    // One above the highest code, or 1 for an empty table: with 1, 2 and 5 present the next is 6,
    // and gaps are not filled.
    if (!mhWorking.isEmpty())
        code = *std::max_element(mhWorking.keyBegin(), mhWorking.keyEnd()) + 1;
    CustomInputDialog* dialog = CustomInputDialog::instance(nullptr);
    dialog->setWindowTitle(tr("输入对话框"));
    dialog->setPromptAndText(tr("车型组成："), QString::number(code));
    if (dialog->exec() != QDialog::Accepted)
        return;
    const QString name = dialog->text();
    if (VehicleComposition::vcNameList(mhWorking).contains(name)) {
        EditorBoxes::showMessage(EditorBoxes::noticeTitle(), tr("存在相同名称的车型组成，请重新设置"));
        return;
    }
    VehicleComposition record;
    record.vehicleConsCode = code;
    record.name = name;
    mhWorking.insert(code, record);
    DemandUi::appendReadOnlyRow(mpList, {QString::number(code), name});
    mpId->setText(QString::number(code));
    mpName->setText(name);
    mpModel->removeRows(0, mpModel->rowCount());
}

// Lists the departure points that have an interval with this composition, as "name (id)". Each
// point appears once however many of its intervals match; without a scene the list is empty.
QStringList VehicleConsEditor::pointsUsing(long code)
{
    QStringList points;
    if (!gpScene)
        return points;
    for (GDeparturePoint* item : qAsConst(gpScene->mlGDeparturePoint)) {
        const DeparturePoint* point = item ? item->mpDeparturePoint : nullptr;
        if (!point)
            continue;
        for (const DepartureInterval& interval : point->mlInterval)
            if (interval.vehiCons.vehicleConsCode == code) {
                points << QStringLiteral("%1 (%2)").arg(point->name).arg(point->departurePointID);
                break;
            }
    }
    return points;
}

// Removes the composition from the list and the working copy only. The global table and the
// departure intervals change in save(), so cancelling the window undoes the deletion.
void VehicleConsEditor::deleteVc()
{
    if (mpList->selectedItems().size() != 1)
        return;
    const QModelIndex current = mpList->currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row();
    const QString codeText = DemandUi::cellText(mpList, row, 0);
    const long code = DemandUi::toWhole(codeText);
    // Departure intervals of a deleted composition go at OK: the user is told which points lose
    // intervals before anything changes.
    const QStringList users = pointsUsing(code);
    if (!users.isEmpty()) {
        const QMessageBox::StandardButton answer = CustomMessageBox::ask(
            EditorBoxes::noticeTitle(),
            tr("车型组成%1被以下发车点使用：%2。确定后这些发车点将失去使用它的发车间隔，是否删除？")
                .arg(code)
                .arg(users.join(QStringLiteral("、"))),
            QMessageBox::Yes | QMessageBox::No, nullptr, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    // If the deleted composition is the one shown, the pane is emptied too, so that no rows remain
    // under a code that is gone.
    if (codeText == mpId->text()) {
        mpId->clear();
        mpName->clear();
        mpModel->removeRows(0, mpModel->rowCount());
    }
    mpList->removeRow(row);
    mhWorking.remove(code);
}

// Adds a starting row with share 1 for the user to adjust. It needs a shown composition to belong
// to and at least one vehicle type. Two presses without changing the type give duplicate rows, of
// which fillVc() keeps the first.
void VehicleConsEditor::addVcd()
{
    if (mpId->text().isEmpty() || ghVehicleType.isEmpty())
        return;
    const VehicleType car = VehicleType::findVeicleType(ghVehicleType, tr("小客车"));
    mpModel->appendDetail(car.vehicleTypeName, QStringLiteral("1"));
}

// Removes the row of the single selected cell from the pane; the working copy follows at the next
// storeShown().
void VehicleConsEditor::deleteVcd()
{
    if (!mpDetails->selectionModel() || mpDetails->selectionModel()->selectedIndexes().size() != 1)
        return;
    const QModelIndex current = mpDetails->currentIndex();
    if (current.isValid())
        mpModel->removeRow(current.row());
}

// Commits the session. All checks come before the first global change, so a refused save leaves
// the table and the intervals untouched and the window open.
void VehicleConsEditor::save()
{
    if (mbRunLocked) {
        DemandUi::tellRunHoldsSettings(this);
        return;
    }
    storeShown();
    for (auto it = mhWorking.cbegin(); it != mhWorking.cend(); ++it) {
        QList<long> seen;
        for (const VehicleConsDetail& detail : it.value().mlDetail) {
            // Compositions that went through fillVc() have lost their duplicates already; this
            // finds those loaded with duplicates and not shown since.
            if (seen.contains(detail.vehicleTypeCode)) {
                EditorBoxes::showMessage(EditorBoxes::noticeTitle(),
                                         tr("编号为%1的车型组成中存在重复车型").arg(it.key()));
                return;
            }
            seen << detail.vehicleTypeCode;
        }
    }
    ghVehicleComposition = mhWorking;
    if (gpScene) {
        for (GDeparturePoint* item : qAsConst(gpScene->mlGDeparturePoint)) {
            DeparturePoint* point = item ? item->mpDeparturePoint : nullptr;
            if (!point || point->mlInterval.isEmpty())
                continue;
            // Intervals hold their own copy of the composition, so each is rebuilt with the new
            // one, found by code. Those whose composition was deleted are left out: with 2
            // deleted, intervals using 1, 2, 1 shrink to the two using 1, in the same order.
            QList<DepartureInterval> rebuilt;
            for (const DepartureInterval& old : qAsConst(point->mlInterval)) {
                if (!ghVehicleComposition.contains(old.vehiCons.vehicleConsCode))
                    continue;
                DepartureInterval fresh;
                fresh.departureIntervalD = old.departureIntervalD;
                fresh.interval = old.interval;
                fresh.vehiCount = old.vehiCount;
                fresh.startTime = 0;
                fresh.vehiCons = ghVehicleComposition.value(old.vehiCons.vehicleConsCode);
                rebuilt.append(fresh);
            }
            point->mlInterval = rebuilt;
        }
    }
    close();
}

// Writes nothing back: the edits stay in mhWorking until the next openWindow() discards them.
void VehicleConsEditor::closeWindow()
{
    close();
}

// Return takes the same path as OK, so the run lock and duplicate check still apply; Escape leaves
// without storing.
void VehicleConsEditor::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return)
        save();
    else if (event->key() == Qt::Key_Escape)
        closeWindow();
}
