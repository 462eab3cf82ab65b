/*
 * The window shows one vehicle type at a time, and the code in mpCode tells which entry of
 * mhWorking the fields belong to. When the selection moves, the slot first stores the fields under
 * that code with storeShown() and only then fills them from the newly selected type. load(),
 * addOne() and deleteOne() change the rows with the list's signals blocked and finish with
 * showRow(), which fills or clears the fields without storing. The constructor loads no types, so
 * openWindow() has to run before there is anything to edit. save() stores the shown type once more
 * before it hands the working copy over.
 */
#include "VehicleTypeEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <mutex>

#include "CustomInputDialog.h"
#include "DemandUi.h"
#include "EditorButtons.h"

namespace {

// Ties one line edit to one double member of VehicleType, so that filling and reading can run as a
// loop over the table below instead of naming each field.
struct RealInput
{
    const char* objectName;
    // Untranslated source text: QT_TRANSLATE_NOOP only marks it for the translation tools, and the
    // constructor passes it through tr() when it builds the window.
    const char* label;
    // Pointer to member: it names a field without a record and is applied to a given record with
    // the .* operator.
    double VehicleType::*field;
};

// Mean left, its deviation right, as the form pairs them.
const RealInput kRealInputs[] = {
    {"leLength", QT_TRANSLATE_NOOP("VehicleTypeEditor", "长度(m)"), &VehicleType::Length},
    {"leLengthSD", QT_TRANSLATE_NOOP("VehicleTypeEditor", "长度标准差(m)"), &VehicleType::lengthSD},
    {"leWidth", QT_TRANSLATE_NOOP("VehicleTypeEditor", "宽度(m)"), &VehicleType::width},
    {"leWidthSD", QT_TRANSLATE_NOOP("VehicleTypeEditor", "宽度标准差(m)"), &VehicleType::widthSD},
    {"leAvgSpeed", QT_TRANSLATE_NOOP("VehicleTypeEditor", "期望速度(km/h)"), &VehicleType::avgSpeed},
    {"leSpeedSD", QT_TRANSLATE_NOOP("VehicleTypeEditor", "期望速度标准差(km/h)"), &VehicleType::speedSD},
    {"leAcce", QT_TRANSLATE_NOOP("VehicleTypeEditor", "期望加速度(m/s^2)"), &VehicleType::avgAcce},
    {"leAcceSD", QT_TRANSLATE_NOOP("VehicleTypeEditor", "期望加速度标准差(m/s^2)"), &VehicleType::acceSD},
    {"leDece", QT_TRANSLATE_NOOP("VehicleTypeEditor", "期望减速度(m/s^2)"), &VehicleType::avgDece},
    {"leDeceSD", QT_TRANSLATE_NOOP("VehicleTypeEditor", "期望减速度标准差(m/s^2)"), &VehicleType::deceSD},
    {"leMaxAcce", QT_TRANSLATE_NOOP("VehicleTypeEditor", "最大加速度(m/s^2)"), &VehicleType::maxAcce},
    {"leMaxDece", QT_TRANSLATE_NOOP("VehicleTypeEditor", "最大减速度(m/s^2)"), &VehicleType::maxDece},
    {"leMaxSpeed", QT_TRANSLATE_NOOP("VehicleTypeEditor", "最大速度(km/h)"), &VehicleType::maxSpeed},
};

QPushButton* newPushButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

// Builds all widgets, then connects them, then applies the list settings. createConnection() and
// init() use the member pointers without checks, so they have to stay at the end.
VehicleTypeEditor::VehicleTypeEditor(QWidget* parent) : QMainWindow(parent)
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("FormVehicleTypeEditor"));
    auto* layout = new QVBoxLayout(central);
    auto* title = new QLabel(tr("车 辆 类 型 编 辑"), central);
    title->setObjectName(QStringLiteral("label"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    auto* body = new QHBoxLayout();
    auto* listBox = new QGroupBox(tr("车型列表"), central);
    auto* listLayout = new QVBoxLayout(listBox);
    mpList = new QTableWidget(0, 2, listBox);
    mpList->setObjectName(QStringLiteral("twVehicleTypeList"));
    listLayout->addWidget(mpList);
    auto* listButtons = new QHBoxLayout();
    mpAdd = newPushButton(tr("增加"), "btnAdd", listBox);
    mpDelete = newPushButton(tr("删除"), "btnDelete", listBox);
    listButtons->addWidget(mpAdd);
    listButtons->addWidget(mpDelete);
    listLayout->addLayout(listButtons);
    body->addWidget(listBox, 2);

    auto* attrBox = new QGroupBox(tr("车型属性"), central);
    auto* grid = new QGridLayout(attrBox);
    // Places label and input two pairs to a row. Index 5 gives row 5 / 2 = 2 and the right half,
    // so the label goes to column 2 and the input to column 3.
    auto addPair = [&](int index, const QString& label, QWidget* input) {
        grid->addWidget(new QLabel(label, attrBox), index / 2, (index % 2) * 2);
        grid->addWidget(input, index / 2, (index % 2) * 2 + 1);
    };
    mpCode = new QLineEdit(attrBox);
    mpCode->setObjectName(QStringLiteral("leCode"));
    // The code is the key into mhWorking and must not change under the user's hands; the name is
    // read-only too and is entered in the dialog of addOne().
    mpCode->setReadOnly(true);
    mpName = new QLineEdit(attrBox);
    mpName->setObjectName(QStringLiteral("leName"));
    mpName->setReadOnly(true);
    addPair(0, tr("车型编码"), mpCode);
    addPair(1, tr("车型名称"), mpName);
    int index = 2;
    // mlReal and mlRealField grow together, so the same position in both means the same field;
    // fillUi() and fillVt() depend on that. The order of kRealInputs also decides the place in the
    // grid.
    for (const RealInput& input : kRealInputs) {
        auto* edit = new QLineEdit(attrBox);
        edit->setObjectName(QLatin1String(input.objectName));
        mlReal << edit;
        mlRealField << input.field;
        addPair(index++, tr(input.label), edit);
    }
    mpCommercial = new QCheckBox(tr("营运车辆"), attrBox);
    mpCommercial->setObjectName(QStringLiteral("checkBoxCommercialVehicle"));
    // After the thirteen real inputs the index is 15, which gives row 7, right half. The box
    // carries its own caption and therefore spans both columns; the capacity follows at index 16,
    // row 8, left.
    grid->addWidget(mpCommercial, index / 2, (index % 2) * 2, 1, 2);
    ++index;
    mpCapacity = new QSpinBox(attrBox);
    mpCapacity->setObjectName(QStringLiteral("sbMaxPassengerCapacity"));
    // The spin box clamps what setValue() gives it to this range: a record with 0 is shown as 1,
    // and fillVt() then reads 1 back.
    mpCapacity->setRange(1, 5000);
    addPair(index, tr("核载人数(人)"), mpCapacity);
    body->addWidget(attrBox, 5);
    layout->addLayout(body);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    mpSave = newPushButton(tr("确定"), "btnSave", central);
    mpCancel = newPushButton(tr("取消"), "btnCancel", central);
    buttons->addWidget(EditorButtons::okCancel(central, mpSave, mpCancel));
    layout->addLayout(buttons);
    setCentralWidget(central);

    setWindowTitle(tr("车辆类型编辑"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    resize(DemandUi::scaled(770), DemandUi::scaled(460));
    // Modality takes effect when a window is shown, so it is set here, before any show().
    setAttribute(Qt::WA_ShowModal, true);
    mpList->setSelectionBehavior(QAbstractItemView::SelectRows);
    createConnection();
    init();
}

// Runs once, from the constructor. A second call would connect each signal twice, and one click on
// the add button would then ask for two types.
void VehicleTypeEditor::createConnection()
{
    connect(mpList, &QTableWidget::itemSelectionChanged, this, &VehicleTypeEditor::twVehicleTypeListSelectionChanged);
    connect(mpAdd, &QPushButton::clicked, this, &VehicleTypeEditor::addOne);
    connect(mpDelete, &QPushButton::clicked, this, &VehicleTypeEditor::deleteOne);
    connect(mpSave, &QPushButton::clicked, this, &VehicleTypeEditor::save);
    connect(mpCancel, &QPushButton::clicked, this, &VehicleTypeEditor::closeWindow);
}

void VehicleTypeEditor::init()
{
    mpList->setHorizontalHeaderLabels({tr("车型编码"), tr("车型名称")});
    mpList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mpList->setColumnWidth(0, 100);
    mpList->setColumnWidth(1, 100);
    // This size replaces the one the constructor set just before, so init() has to come after that
    // resize().
    if (DemandUi::wideLanguage()) {
        resize(DemandUi::scaled(900), DemandUi::scaled(500));
        mpList->setColumnWidth(0, 150);
        mpList->setColumnWidth(1, 150);
    }
    // Both columns share the list's width: a click on a name never scrolls the codes out of sight.
    mpList->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    mpList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Closing the window keeps its members, so each opening starts over from ghVehicleType and drops
// edits left from a cancelled session.
void VehicleTypeEditor::openWindow()
{
    empty();
    load();
    show();
}

void VehicleTypeEditor::load()
{
    QList<QPair<long, QString>> pairs;
    for (auto it = ghVehicleType.cbegin(); it != ghVehicleType.cend(); ++it)
        pairs.append({it.key(), it.value().vehicleTypeName});
    // QHash gives its entries in no defined order; sorting by code keeps the list the same from
    // one opening to the next.
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Emptying the table can change the selection. The blocker keeps the selection slot from
    // storing the fields into mhWorking while the list is being rebuilt.
    const QSignalBlocker block(mpList);
    mpList->setRowCount(0);
    for (const auto& pair : pairs)
        DemandUi::appendReadOnlyRow(mpList, {QString::number(pair.first), pair.second});
    // QHash shares its data until one side is changed, so later inserts and removals here leave
    // ghVehicleType as it is.
    mhWorking = ghVehicleType;
    // The first row is the one selected and shown: the fields always belong to the selected row.
    showRow(pairs.isEmpty() ? -1 : 0);
}

void VehicleTypeEditor::showRow(int row)
{
    // With signals on, selecting the row would run the selection slot, which stores the shown
    // fields first. Callers have already stored or discarded them.
    const QSignalBlocker block(mpList);
    mpList->clearSelection();
    if (row < 0 || row >= mpList->rowCount()) {
        empty();
        return;
    }
    mpList->selectRow(row);
    // The Rows flag extends the selection from the cell in column 0 to the whole row.
    mpList->setCurrentCell(row, 0, QItemSelectionModel::SelectCurrent | QItemSelectionModel::Rows);
    const long code = DemandUi::toWhole(DemandUi::cellText(mpList, row, 0));
    if (mhWorking.contains(code))
        fillUi(mhWorking.value(code));
}

// Clearing the code makes shownCode() return 0, which turns storeShown() into a no-op until a type
// is shown again.
void VehicleTypeEditor::empty()
{
    mpCode->clear();
    mpName->clear();
    for (QLineEdit* edit : qAsConst(mlReal))
        edit->clear();
    mpCommercial->setChecked(false);
    mpCapacity->setValue(1);
}

void VehicleTypeEditor::fillUi(const VehicleType& record)
{
    mpCode->setText(QString::number(record.vehicleTypeCode));
    mpName->setText(record.vehicleTypeName);
    // The subscript binds tighter than .*, so this picks the member pointer at i first and then
    // reads that field of the record.
    for (int i = 0; i < mlReal.size(); ++i)
        mlReal[i]->setText(DemandUi::number6(record.*mlRealField[i]));
    mpCommercial->setChecked(record.commercialVehicle);
    mpCapacity->setValue(record.maxPassengerCapacity);
}

// Reverse of fillUi(): it parses the displayed texts, so a stored type holds the values as shown
// in the fields. It overwrites code and name as well, which addOne() has to allow for.
void VehicleTypeEditor::fillVt(VehicleType& record) const
{
    record.vehicleTypeCode = DemandUi::toWhole(mpCode->text());
    record.vehicleTypeName = mpName->text();
    for (int i = 0; i < mlReal.size(); ++i)
        record.*mlRealField[i] = DemandUi::toReal(mlReal[i]->text());
    record.commercialVehicle = mpCommercial->isChecked();
    record.maxPassengerCapacity = mpCapacity->value();
}

long VehicleTypeEditor::shownCode() const
{
    return DemandUi::toWhole(mpCode->text());
}

void VehicleTypeEditor::storeShown(bool renameRow)
{
    const long code = shownCode();
    // No type is shown, for example after a deletion, so there is nothing to store.
    if (code == 0)
        return;
    VehicleType record;
    fillVt(record);
    mhWorking.insert(code, record);
    if (!renameRow)
        return;
    // The row is searched by code because the selection slot calls this after the selection has
    // moved: the selected row is then already that of another type.
    for (int row = 0; row < mpList->rowCount(); ++row)
        if (DemandUi::toWhole(DemandUi::cellText(mpList, row, 0)) == code && mpList->item(row, 1))
            mpList->item(row, 1)->setText(mpName->text());
}

// Runs when the selection has changed but the fields still hold the previous type. With type 3
// shown and a click on type 5, the fields are stored under 3 and then filled from 5. An empty
// selection leaves the fields alone.
void VehicleTypeEditor::twVehicleTypeListSelectionChanged()
{
    const QList<QTableWidgetItem*> selected = mpList->selectedItems();
    if (selected.isEmpty())
        return;
    const long code = DemandUi::toWhole(DemandUi::cellText(mpList, selected.first()->row(), 0));
    // Refilling the type already shown would overwrite edits that have not been stored yet.
    if (code == shownCode())
        return;
    storeShown(true);
    if (mhWorking.contains(code))
        fillUi(mhWorking.value(code));
}

void VehicleTypeEditor::addOne()
{
    // showRow() below replaces the fields without storing them, so the edits to the shown type
    // have to be kept first. They stay in the working copy even if the dialog is cancelled.
    storeShown(true);
    // Asks the working copy, not ghVehicleType, so types added since the window opened count too.
    // If the maximum returned is 7, the new code is 8.
    const long code = mhWorking.isEmpty() ? 1 : VehicleType::maxVehicleTypeCode(mhWorking) + 1;
    // With a type named Car shown the suggestion is Car_; with no name shown it is the new code.
    const QString suggestion = mpName->text().isEmpty() ? QString::number(code) : mpName->text() + QLatin1Char('_');
    CustomInputDialog* dialog = CustomInputDialog::instance(nullptr);
    dialog->setWindowTitle(tr("输入对话框"));
    dialog->setPromptAndText(tr("车辆类型："), suggestion);
    if (dialog->exec() != QDialog::Accepted)
        return;
    // The new type starts as a copy of the shown one, or with the default values of VehicleType
    // when none is shown.
    VehicleType record;
    if (!mpCode->text().isEmpty())
        fillVt(record);
    // Set after fillVt(), which has just written the code and name of the shown type into the
    // record.
    record.vehicleTypeCode = code;
    record.vehicleTypeName = dialog->text();
    {
        const QSignalBlocker block(mpList);
        DemandUi::appendReadOnlyRow(mpList, {QString::number(code), record.vehicleTypeName});
    }
    // Has to come before showRow(), which looks the code up in mhWorking to fill the fields.
    mhWorking.insert(code, record);
    showRow(mpList->rowCount() - 1);
}

// Removes the selected type from the working copy only; ghVehicleType keeps it until save() runs,
// so cancelling brings it back.
void VehicleTypeEditor::deleteOne()
{
    const QList<QTableWidgetItem*> selected = mpList->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = selected.first()->row();
    const long code = DemandUi::toWhole(DemandUi::cellText(mpList, row, 0));
    mhWorking.remove(code);
    {
        // The fields still hold the deleted type at this point. If removing the row ran the
        // selection slot, storeShown() would put the type back into mhWorking.
        const QSignalBlocker block(mpList);
        mpList->removeRow(row);
    }
    // No row stays selected and the fields are empty: they show the selected row only.
    showRow(-1);
}

void VehicleTypeEditor::save()
{
    // Edits reach mhWorking only through storeShown(), so without this call those of the type
    // still shown would be lost. The list needs no new name, as the window closes.
    storeShown(false);
    {
        // Simulation threads read the table through the record's lookups, which hold the lock
        // for reading; the whole table changes at once.
        std::unique_lock<std::shared_mutex> lock(VehicleType::mlock);
        ghVehicleType = mhWorking;
    }
    // The lock is already released here, so threads waiting to read the table are not held up by
    // closing the window.
    close();
}

// Leaves ghVehicleType untouched; the working copy remains in memory until load() replaces it.
void VehicleTypeEditor::closeWindow()
{
    close();
}

// Return confirms, Escape cancels and Tab steps through the types.
void VehicleTypeEditor::keyReleaseEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
        save();
        break;
    case Qt::Key_Escape:
        closeWindow();
        break;
    case Qt::Key_Tab: {
        const int rows = mpList->rowCount();
        // Also keeps the remainder below from dividing by zero.
        if (rows == 0)
            break;
        // With nothing selected Tab starts at the first row.
        const QList<QTableWidgetItem*> selected = mpList->selectedItems();
        // Wraps around at the end: with 3 rows and row 2 selected, (2 + 1) % 3 gives row 0.
        const int next = selected.isEmpty() ? 0 : (selected.last()->row() + 1) % rows;
        // Signals are not blocked here, so the selection slot stores the shown type and fills in
        // the next one, as for a click.
        mpList->selectRow(next);
        break;
    }
    default:
        break;
    }
}
