/*
 * Edits one departure point as a table of back-to-back intervals. One openWindow() starts a new
 * point on a link, the other loads an existing point; changes to a cell lead to rebuild(), which
 * works out the times again, and save() turns the rows into the point's intervals and records the
 * operation in the scene. A new point belongs to this window until save() puts it in the scene's
 * mlGDeparturePoint. Membership of that list decides whether closing deletes the point and whether
 * saving counts as adding or modifying.
 */
#include "DeparturePointEditor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "DBTools.h"
#include "DemandUi.h"
#include "DepartureItemDelegate.h"
#include "DeparturePoint.h"
#include "DepartureTableModel.h"
#include "EditorBoxes.h"
#include "EditorButtons.h"
#include "GDeparturePoint.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "IdAllocator.h"
#include "KovaSimuGlobals.h"
#include "KovaWindowPlacement.h"
#include "Link.h"
#include "NetItemType.h"
#include "OneOper.h"
#include "RunContext.h"
#include "SimulateConfiguration.h"
#include "VehicleComposition.h"

namespace {
// The columns are length, start, end, vehicle count and composition, addressed by the numbers 0 to
// 4 throughout. Start and end are derived from the lengths and are not read back into the record.
constexpr int kDepartureColumns = 5;
}

DeparturePointEditor::DeparturePointEditor() : QMainWindow(nullptr)
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    mpHeading = new QLabel(tr("发车点编辑"), central);
    mpHeading->setObjectName(QStringLiteral("label"));
    mpHeading->setAlignment(Qt::AlignCenter);
    layout->addWidget(mpHeading);
    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(tr("发车点编号:"), central), 0, 0);
    mpId = new QLabel(QStringLiteral("Number"), central);
    mpId->setObjectName(QStringLiteral("lblID"));
    grid->addWidget(mpId, 0, 1);
    grid->addWidget(new QLabel(tr("发车点名称:"), central), 0, 2);
    mpName = new QLineEdit(central);
    mpName->setObjectName(QStringLiteral("leName"));
    grid->addWidget(mpName, 0, 3);
    grid->addWidget(new QLabel(tr("路段编号:"), central), 1, 0);
    mpLinkId = new QLabel(QStringLiteral("linkId"), central);
    mpLinkId->setObjectName(QStringLiteral("lblLinkId"));
    grid->addWidget(mpLinkId, 1, 1);
    grid->addWidget(new QLabel(tr("路段名称:"), central), 1, 2);
    mpLinkName = new QLineEdit(central);
    mpLinkName->setObjectName(QStringLiteral("leLinkName"));
    mpLinkName->setReadOnly(true);
    grid->addWidget(mpLinkName, 1, 3);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(tr("发车信息"), central));
    auto* tableRow = new QHBoxLayout();
    mpTable = new QTableView(central);
    mpTable->setObjectName(QStringLiteral("tvDeparture"));
    tableRow->addWidget(mpTable, 6);
    auto* side = new QVBoxLayout();
    mpAdd = new QToolButton(central);
    mpAdd->setObjectName(QStringLiteral("btnAdd"));
    mpAdd->setText(tr("添加"));
    mpAdd->setMinimumSize(70, 23);
    mpRemove = new QToolButton(central);
    mpRemove->setObjectName(QStringLiteral("btnRemove"));
    mpRemove->setText(tr("删除"));
    mpRemove->setMinimumSize(70, 23);
    side->addWidget(mpAdd);
    side->addWidget(mpRemove);
    side->addStretch();
    tableRow->addLayout(side, 1);
    layout->addLayout(tableRow);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    mpSave = new QPushButton(tr("确定"), central);
    mpSave->setObjectName(QStringLiteral("btnSave"));
    mpCancel = new QPushButton(tr("取消"), central);
    mpCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(EditorButtons::okCancel(central, mpSave, mpCancel));
    layout->addLayout(buttons);
    setCentralWidget(central);

    setWindowTitle(tr("发车点编辑"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_20.gif")));
    resize(DemandUi::scaled(570), DemandUi::scaled(500));
    setAttribute(Qt::WA_ShowModal, true);

    // Model and delegate have no parent, so the destructor deletes them itself.
    mpModel = new DepartureTableModel(nullptr);
    mpDelegate = new DepartureItemDelegate(nullptr);
    mpTable->setModel(mpModel);
    mpTable->setItemDelegate(mpDelegate);
    connect(mpAdd, &QToolButton::clicked, this, &DeparturePointEditor::addVehiInterval);
    connect(mpRemove, &QToolButton::clicked, this, &DeparturePointEditor::removeVehiInterval);
    connect(mpSave, &QPushButton::clicked, this, &DeparturePointEditor::save);
    connect(mpCancel, &QPushButton::clicked, this, &DeparturePointEditor::closeWindow);
    // Fires for texts set by code as well as for the user's edits, which is why rebuild() checks
    // mbRebuilding.
    connect(mpModel, &QStandardItemModel::dataChanged, this, [this] { rebuild(); });
}

DeparturePointEditor::~DeparturePointEditor()
{
    if (mpPoint && gpScene && !gpScene->mlGDeparturePoint.contains(mpPoint))
        delete mpPoint; // still open on a new point
    // The table is a child widget and outlives this destructor body, so it lets go of the model
    // before the model is deleted.
    mpTable->setModel(nullptr);
    delete mpModel;
    delete mpDelegate;
    delete mpBackup;
}

void DeparturePointEditor::inital()
{
    if (DemandUi::wideLanguage()) {
        resize(DemandUi::scaled(650), DemandUi::scaled(500));
        for (int c = 0; c < kDepartureColumns; ++c)
            mpTable->setColumnWidth(c, 150);
        mpAdd->setMinimumWidth(70);
        mpRemove->setMinimumWidth(70);
    } else {
        for (int c = 0; c < kDepartureColumns; ++c)
            mpTable->setColumnWidth(c, 80);
    }
    mpId->clear();
    mpName->clear();
    mpLinkName->clear();
    // Removing the rows, rather than clearing the model, keeps its columns and header.
    mpModel->removeRows(0, mpModel->rowCount());
}

void DeparturePointEditor::appendRow(int length, int start, int end, int count, const QString& composition)
{
    QList<QStandardItem*> items{new QStandardItem(QString::number(length)), new QStandardItem(QString::number(start)),
                                new QStandardItem(QString::number(end)), new QStandardItem(QString::number(count)),
                                new QStandardItem(composition)};
    // Start and end are disabled because they follow from the lengths; a typed value would be lost
    // at the next recalculation.
    items[1]->setEnabled(false);
    items[2]->setEnabled(false);
    mpModel->appendRow(items);
    mpTable->viewport()->update();
}

void DeparturePointEditor::fillTable(const QList<DepartureInterval>& intervals)
{
    // Running end of the intervals so far: lengths 600 and 900 give the rows 1 to 600 and 601 to
    // 1500.
    int sum = 0;
    for (const DepartureInterval& interval : intervals) {
        appendRow(interval.interval, sum + 1, sum + interval.interval, interval.vehiCount, interval.vehiCons.name);
        sum += interval.interval;
    }
}

GDeparturePoint* DeparturePointEditor::createdRecently()
{
    // A departure point copied in the view takes precedence as the template. The pointer is
    // cleared so that it serves one new point only.
    if (gpView && gpView->mpCopyItem && gpView->mpCopyItem->type() == NetItemType::GDeparturePointType) {
        auto* copied = static_cast<GDeparturePoint*>(gpView->mpCopyItem);
        gpView->mpCopyItem = nullptr;
        return copied;
    }
    if (!gpScene || gpScene->mlGDeparturePoint.isEmpty())
        return nullptr;
    // Otherwise the point with the highest id is taken. The point being created is not a
    // candidate, since save() is what adds it to this list.
    GDeparturePoint* best = nullptr;
    for (GDeparturePoint* point : qAsConst(gpScene->mlGDeparturePoint))
        if (point && point->mpDeparturePoint &&
            (!best || point->mpDeparturePoint->departurePointID > best->mpDeparturePoint->departurePointID))
            best = point;
    return best;
}

void DeparturePointEditor::openWindow(GLink* link)
{
    inital();
    if (!link)
        return;
    long id = 0;
    // The id is drawn before any object is made, so a failure leaves nothing to free and the
    // window is not shown.
    if (!IdAllocator::current().next(QStringLiteral("DeparturePoint"), id)) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取发车点ID时发生错误！"));
        return;
    }
    mpId->setText(QString::number(id));
    // The id doubles as the suggested name.
    mpName->setText(QString::number(id));
    if (link->mpLink) {
        mpLinkId->setText(QString::number(link->mpLink->linkID));
        mpLinkName->setText(link->mpLink->linkName);
    }
    auto* record = new DeparturePoint();
    record->departurePointID = id;
    mpPoint = new GDeparturePoint(link, record);
    mbCancel = false;
    // Only the intervals are taken over from the template, not its name or id. Their own ids are
    // not shared either, because save() draws new ones.
    if (GDeparturePoint* templatePoint = createdRecently()) {
        fillTable(templatePoint->mpDeparturePoint->mlInterval);
    } else if (!ghVehicleComposition.isEmpty()) {
        // Without a template, one row covers the whole period: 1800 gives a row from 1 to 1800.
        // With no compositions defined the table starts empty.
        const int period = RunContext::settings().simuTimeInterval;
        appendRow(period, 1, period, 3600, VehicleComposition::vcNameList(ghVehicleComposition).value(0));
    }
    setWindowTitle(tr("新建发车点"));
    placeAndShow();
}

void DeparturePointEditor::openWindow(GDeparturePoint* point)
{
    inital();
    // The fields are already cleared here, but the window is not shown.
    if (!point || !point->mpDeparturePoint)
        return;
    DeparturePoint* record = point->mpDeparturePoint;
    mpId->setText(QString::number(record->departurePointID));
    mpName->setText(record->name);
    if (point->mpGLink && point->mpGLink->mpLink) {
        mpLinkId->setText(QString::number(point->mpGLink->mpLink->linkID));
        mpLinkName->setText(point->mpGLink->mpLink->linkName);
    }
    mpPoint = point;
    mbCancel = false;
    // Holds the record as it was before save() overwrites it. On OK the copy goes to the operation
    // entry; otherwise closeEvent() deletes it.
    if (!mpBackup)
        mpBackup = new DeparturePoint(*record);
    fillTable(record->mlInterval);
    setWindowTitle(tr("编辑发车点"));
    placeAndShow();
}

void DeparturePointEditor::placeAndShow()
{
    // Must be read before setParent(), which hides the widget and would make every call look like
    // a first opening.
    const bool opening = !isVisible();
    // Passing the present flags keeps this a window of its own; setParent() without flags would
    // turn it into an embedded child.
    setParent(QApplication::desktop(), windowFlags());
    // Opened from the network view: over the main window, centred (a window already open stays).
    if (opening)
        kovaCentreOver(this, gpView);
    // Needed even for a window that was already open, since setParent() has hidden it.
    show();
}

void DeparturePointEditor::addVehiInterval()
{
    // These values serve an empty table and give a row from 1 to 3600.
    int length = 3600;
    int end = 0;
    int count = 3600;
    QString composition = VehicleComposition::vcNameList(ghVehicleComposition).value(0);
    const int rows = mpModel->rowCount();
    if (rows > 0) {
        // The new row repeats the last one and starts right after it: a last row of length 600
        // ending at 1500 is followed by 1501 to 2100.
        length = int(DemandUi::toWhole(DemandUi::modelText(mpModel, rows - 1, 0)));
        end = int(DemandUi::toWhole(DemandUi::modelText(mpModel, rows - 1, 2)));
        count = int(DemandUi::toWhole(DemandUi::modelText(mpModel, rows - 1, 3)));
        composition = DemandUi::modelText(mpModel, rows - 1, 4);
    }
    appendRow(length, end + 1, end + length, count, composition);
}

void DeparturePointEditor::recomputeTimes()
{
    // Not a signal blocker: the view must still hear of every change; the flag keeps rebuild() out.
    const QScopedValueRollback<bool> quiet(mbRebuilding, true);
    // The start and end texts are rewritten in place, so the rows and the selection survive,
    // unlike in rebuild(). Taking the first row out of lengths 600 and 900 leaves one row from 1
    // to 900.
    int sum = 0;
    for (int row = 0; row < mpModel->rowCount(); ++row) {
        const int length = int(DemandUi::toWhole(DemandUi::modelText(mpModel, row, 0)));
        // Relies on each row having been built by appendRow(), so that these items exist.
        mpModel->item(row, 1)->setText(QString::number(sum + 1));
        mpModel->item(row, 2)->setText(QString::number(sum + length));
        sum += length;
    }
    mpTable->viewport()->update();
}

void DeparturePointEditor::removeVehiInterval()
{
    QItemSelectionModel* selection = mpTable->selectionModel();
    if (!selection || !selection->hasSelection())
        return;
    // Works on the current index, so one click removes one row even when the selection spans
    // several.
    const QModelIndex current = selection->currentIndex();
    if (current.isValid())
        mpModel->removeRow(current.row());
    // The rows after the removed one must move up to close the gap in time.
    recomputeTimes();
}

void DeparturePointEditor::rebuild()
{
    // Stops re-entry: a change signalled while the table is being recalculated would otherwise
    // start another rebuild in the middle of it.
    if (mbRebuilding)
        return;
    mbRebuilding = true;
    QList<DepartureInterval> kept;
    for (int row = 0; row < mpModel->rowCount(); ++row) {
        const VehicleComposition composition =
            VehicleComposition::findVcByName(ghVehicleComposition, DemandUi::modelText(mpModel, row, 4));
        // A code of 0 means the name matched no composition, so the row disappears from the table
        // too, not just from the saved record.
        if (composition.vehicleConsCode == 0)
            continue;
        DepartureInterval interval;
        // The times are left out since fillTable() derives them. Text that is not a number comes
        // back as 0.
        interval.interval = int(DemandUi::toWhole(DemandUi::modelText(mpModel, row, 0)));
        interval.vehiCount = int(DemandUi::toWhole(DemandUi::modelText(mpModel, row, 3)));
        interval.vehiCons = composition;
        kept.append(interval);
    }
    // All rows are replaced by new items, so the selection is lost. Changing the first of two 600
    // lengths to 900 gives 1 to 900 and 901 to 1500.
    mpModel->removeRows(0, mpModel->rowCount());
    fillTable(kept);
    mbRebuilding = false;
}

void DeparturePointEditor::save()
{
    if (!mpPoint || !mpPoint->mpDeparturePoint)
        return;
    // Every interval id first: a failed draw leaves the point and the scene as they were.
    const int rows = mpModel->rowCount();
    // One id per table row, including rows skipped further down, so that ids.at(row) always fits
    // the row number.
    QList<long> ids;
    for (int row = 0; row < rows; ++row) {
        long id = 0;
        if (!IdAllocator::current().next(QStringLiteral("DepartureInterval"), id)) {
            EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取发车间隔ID时发生错误！"));
            return;
        }
        ids << id;
    }
    DeparturePoint* record = mpPoint->mpDeparturePoint;
    // An empty name falls back to the id.
    const QString name = mpName->text().isEmpty() ? mpId->text() : mpName->text();
    record->departurePointID = DemandUi::toWhole(mpId->text());
    record->name = name;
    // The old intervals go only now, after every id has been drawn, because no failure exit
    // follows.
    record->mlInterval.clear();
    for (int row = 0; row < rows; ++row) {
        const VehicleComposition composition =
            VehicleComposition::findVcByName(ghVehicleComposition, DemandUi::modelText(mpModel, row, 4));
        if (composition.vehicleConsCode == 0)
            continue; // an unknown composition drops the row
        DepartureInterval interval;
        interval.departureIntervalD = ids.at(row);
        interval.interval = int(DemandUi::toWhole(DemandUi::modelText(mpModel, row, 0)));
        interval.vehiCount = int(DemandUi::toWhole(DemandUi::modelText(mpModel, row, 3)));
        interval.vehiCons = composition;
        record->mlInterval.append(interval);
    }
    if (gpScene) {
        const long id = record->departurePointID;
        // A listed point existed before this edit; an unlisted one was created by this window.
        if (gpScene->mlGDeparturePoint.contains(mpPoint)) {
            auto* entry = new ModifiedItem(NetItemType::GDeparturePointType, id, ModifiedItem::Modified);
            entry->setSavedCopy(mpBackup);
            // The entry now holds the copy, and clearing the pointer keeps closeEvent() from
            // deleting it.
            mpBackup = nullptr;
            gpScene->mlOneOper.append(new OneOper(tr("发车点编辑"), entry));
        } else {
            // From here on closeEvent() finds the point in the list and leaves it alive, so this
            // must happen before close().
            gpScene->mlGDeparturePoint.append(mpPoint);
            // The other departure points are deselected, so the new one ends up as the only one
            // selected.
            for (QGraphicsItem* item : gpScene->items())
                if (item->type() == NetItemType::GDeparturePointType)
                    item->setSelected(false);
            mpPoint->setSelected(true);
            gpScene->addItem(mpPoint);
            gpScene->mlOneOper.append(new OneOper(
                tr("发车点编辑"), new ModifiedItem(NetItemType::GDeparturePointType, id, ModifiedItem::Added)));
        }
    }
    // Set before close(), so the flag already tells OK from Cancel while the window is closing.
    mbCancel = false;
    close();
}

void DeparturePointEditor::closeWindow()
{
    mbCancel = true;
    close();
}

// OK, Cancel and Escape all end here, so the pointers are released in one place. With mpPoint null
// afterwards, the destructor has no point left to delete and a further save() returns at once.
void DeparturePointEditor::closeEvent(QCloseEvent* event)
{
    if (mpPoint && gpScene && !gpScene->mlGDeparturePoint.contains(mpPoint))
        delete mpPoint; // a new point never saved, its record with it
    // The scene owns a saved point and may drop it (another network) before the next opening.
    mpPoint = nullptr;
    delete mpBackup; // a close without OK discards the copy (OK handed it over)
    mpBackup = nullptr;
    QMainWindow::closeEvent(event);
}

void DeparturePointEditor::keyReleaseEvent(QKeyEvent* event)
{
    // Return does the same as the OK button, and Escape the same as Cancel. The window gets these
    // keys only when the focused child has not consumed them.
    if (event->key() == Qt::Key_Return) {
        save();
    } else if (event->key() == Qt::Key_Escape) {
        mbCancel = true;
        close();
    }
}
