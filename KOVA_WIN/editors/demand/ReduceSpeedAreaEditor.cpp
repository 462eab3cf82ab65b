/*
 * Fills a modal window from one speed-reduction area and writes the edits back to its record. The
 * screen shows the vehicle types of one interval at a time. That interval is mpCurrentInterval,
 * and fillObjVehiTypeSpeed() must write its rows back before another becomes current. Cell edits
 * of interval times go straight to the record through onIntervalDataChanged(). save() checks the
 * input, writes the rest, copies the area to the ticked lanes and logs undo steps. Closing a new
 * area without saving removes it from the scene.
 */
#include "ReduceSpeedAreaEditor.h"
#include "CopyTools.h"
#include "IdAllocator.h"
#include "Lane.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "Configuration.h"
#include "DBTools.h"
#include "DemandUi.h"
#include "EditorBoxes.h"
#include "EditorButtons.h"
#include "GLane.h"
#include "GLink.h"
#include "GReduceSpeedArea.h"
#include "GRoadWorkZone.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaDialogService.h"
#include "LaneSignalLampItemDelegate.h"
#include "LaneSignalLampTableModel.h"
#include "Net.h"
#include "NetItemType.h"
#include "OneOper.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedIntervalDelegate.h"
#include "ReduceSpeedIntervalTableModel.h"
#include "ReduceSpeedVehiType.h"
#include "ReduceSpeedVehiTypeDelegate.h"
#include "ReduceSpeedVehiTypeTableModel.h"
#include "VehicleType.h"

namespace {

// Calls tr() through the class so that the text is looked up in the editor's translation context,
// which a free function lacks. It also serves for failed vehicle-type ids.
QString intervalIdFailure()
{
    return ReduceSpeedAreaEditor::tr("在获取减速区时间间隔ID时发生错误！");
}

// The box of a failed id while a template's intervals are copied: critical, one Yes, no parent.
void tellTemplateIdFailure()
{
    KovaDialogService::instance()->critical(nullptr, EditorBoxes::errorTitle(), intervalIdFailure(), QMessageBox::Yes,
                                            QMessageBox::Yes);
}

// Factor from the lengths stored in a record to the metres shown in the window. It falls back to
// 1.0 when there is no configuration or its scale is zero or negative, so the labels then show the
// stored values. With a scale of 0.5, a stored location of 200 is shown as 100.
double reduceScale()
{
    return (gNet.config() && gNet.config()->scale > 0) ? gNet.config()->scale : 1.0;
}

// The object name lets findChild() and style sheets reach the button. It goes through
// QLatin1String, so it must stay plain Latin-1.
QPushButton* newReduceButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QTableView* newReduceTable(const char* name, QWidget* parent)
{
    auto* table = new QTableView(parent);
    table->setObjectName(QLatin1String(name));
    return table;
}

} // namespace

ReduceSpeedAreaEditor::ReduceSpeedAreaEditor(QWidget* parent) : QMainWindow(parent)
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("FormReduceSpeedAreaEditor"));
    auto* layout = new QVBoxLayout(central);
    auto* heading = new QLabel(tr("限速区编辑"), central);
    heading->setObjectName(QStringLiteral("label"));
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    auto* grid = new QGridLayout();
    mpId = new QLabel(central);
    mpId->setObjectName(QStringLiteral("lblID"));
    mpName = new QLineEdit(central);
    mpName->setObjectName(QStringLiteral("leName"));
    mpAreaLength = new QLabel(central);
    mpAreaLength->setObjectName(QStringLiteral("lblAreaLength"));
    mpDistToStart = new QLabel(central);
    mpDistToStart->setObjectName(QStringLiteral("lblDistToStart"));
    grid->addWidget(new QLabel(tr("编号"), central), 0, 0);
    grid->addWidget(mpId, 0, 1);
    grid->addWidget(new QLabel(tr("名称"), central), 0, 2);
    grid->addWidget(mpName, 0, 3);
    grid->addWidget(new QLabel(tr("长度(m)"), central), 1, 0);
    grid->addWidget(mpAreaLength, 1, 1);
    grid->addWidget(new QLabel(tr("距起点距离(m)"), central), 1, 2);
    grid->addWidget(mpDistToStart, 1, 3);
    layout->addLayout(grid);

    auto* tables = new QHBoxLayout();
    auto* intervalColumn = new QVBoxLayout();
    intervalColumn->addWidget(new QLabel(tr("限速时间"), central));
    mpIntervals = newReduceTable("tvTimeInterval", central);
    intervalColumn->addWidget(mpIntervals);
    auto* intervalButtons = new QHBoxLayout();
    mpAddInterval = newReduceButton(tr("添加"), "btnAddInterval", central);
    mpRemoveInterval = newReduceButton(tr("删除"), "btnRemoveInterval", central);
    intervalButtons->addWidget(mpAddInterval);
    intervalButtons->addWidget(mpRemoveInterval);
    intervalColumn->addLayout(intervalButtons);
    tables->addLayout(intervalColumn);
    // The lane caption and table sit in a widget of their own, so that openWindow() can enable or
    // disable them with one call.
    mpLanePanel = new QWidget(central);
    auto* laneColumn = new QVBoxLayout(mpLanePanel);
    laneColumn->addWidget(new QLabel(tr("适用车道"), mpLanePanel));
    mpLanes = newReduceTable("tvLane", mpLanePanel);
    laneColumn->addWidget(mpLanes);
    tables->addWidget(mpLanePanel);
    auto* typeColumn = new QVBoxLayout();
    typeColumn->addWidget(new QLabel(tr("限速车型"), central));
    mpVehiTypes = newReduceTable("tvVehiType", central);
    typeColumn->addWidget(mpVehiTypes);
    auto* typeButtons = new QHBoxLayout();
    mpAddVehiType = newReduceButton(tr("添加"), "btnAddVehiType", central);
    mpRemoveVehiType = newReduceButton(tr("删除"), "btnRemoveVehiType", central);
    typeButtons->addWidget(mpAddVehiType);
    typeButtons->addWidget(mpRemoveVehiType);
    typeColumn->addLayout(typeButtons);
    tables->addLayout(typeColumn);
    layout->addLayout(tables);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    mpSave = newReduceButton(tr("确定"), "btnSave", central);
    mpCancel = newReduceButton(tr("取消"), "btnCancel", central);
    buttons->addWidget(EditorButtons::okCancel(central, mpSave, mpCancel));
    layout->addLayout(buttons);
    setCentralWidget(central);

    // Models and delegates are made without a parent and the views do not take ownership of them,
    // so the destructor has to delete each one.
    mpIntervalModel = new ReduceSpeedIntervalTableModel(nullptr);
    mpIntervalDelegate = new ReduceSpeedIntervalDelegate(nullptr);
    mpVehiTypeModel = new ReduceSpeedVehiTypeTableModel(nullptr);
    mpVehiTypeDelegate = new ReduceSpeedVehiTypeDelegate(nullptr);
    mpLaneModel = new LaneSignalLampTableModel(nullptr);
    mpLaneModel->setAllItemsSelectable(true);
    mpLaneDelegate = new LaneSignalLampItemDelegate(nullptr);
    mpIntervals->setModel(mpIntervalModel);
    mpIntervals->setItemDelegate(mpIntervalDelegate);
    mpVehiTypes->setModel(mpVehiTypeModel);
    mpVehiTypes->setItemDelegate(mpVehiTypeDelegate);
    mpLanes->setModel(mpLaneModel);
    mpLanes->setItemDelegate(mpLaneDelegate);

    const bool wide = DemandUi::wideLanguage();
    setWindowTitle(tr("限速区编辑"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_25.gif")));
    resize(DemandUi::scaled(wide ? 780 : 561), DemandUi::scaled(500));
    // Modality takes effect when the window is shown, so it is set here, before openWindow() calls
    // show().
    setAttribute(Qt::WA_ShowModal, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    mpIntervals->setColumnWidth(0, wide ? 150 : 95);
    mpIntervals->setColumnWidth(1, wide ? 150 : 95);
    if (wide) {
        mpIntervals->setMinimumWidth(320);
        for (QPushButton* button : {mpAddInterval, mpRemoveInterval, mpAddVehiType, mpRemoveVehiType})
            button->setMinimumWidth(70);
    }
    mpLanes->setColumnWidth(0, wide ? 120 : 80);
    mpLanes->setColumnWidth(1, 80);
    mpVehiTypes->setColumnWidth(0, wide ? 120 : 100);
    mpVehiTypes->setColumnWidth(1, wide ? 120 : 100);
    mpVehiTypes->setColumnWidth(2, wide ? 150 : 100);

    connect(mpAddInterval, &QPushButton::clicked, this, &ReduceSpeedAreaEditor::addInterval);
    connect(mpRemoveInterval, &QPushButton::clicked, this, &ReduceSpeedAreaEditor::removeInterval);
    connect(mpAddVehiType, &QPushButton::clicked, this, &ReduceSpeedAreaEditor::addVehiType);
    connect(mpRemoveVehiType, &QPushButton::clicked, this, &ReduceSpeedAreaEditor::removeVehiType);
    connect(mpSave, &QPushButton::clicked, this, &ReduceSpeedAreaEditor::save);
    connect(mpCancel, &QPushButton::clicked, this, &ReduceSpeedAreaEditor::closeWindow);
    // clicked comes from the mouse only. Code that moves the current row itself, as addInterval()
    // does, must call doIntervalSelectionChanged() by hand.
    connect(mpIntervals, &QTableView::clicked, this, &ReduceSpeedAreaEditor::doIntervalSelectionChanged);
    // The slot has two overloads, so QOverload names the one whose three parameters match
    // dataChanged.
    connect(mpIntervalModel, &QStandardItemModel::dataChanged, this,
            QOverload<const QModelIndex&, const QModelIndex&, const QVector<int>&>::of(
                &ReduceSpeedAreaEditor::onIntervalDataChanged));
}

// The views are child widgets and outlive this body, so they are detached from their models before
// the models are deleted.
ReduceSpeedAreaEditor::~ReduceSpeedAreaEditor()
{
    dropLooseInterval();
    mpIntervals->setModel(nullptr);
    mpVehiTypes->setModel(nullptr);
    mpLanes->setModel(nullptr);
    delete mpIntervalModel;
    delete mpIntervalDelegate;
    delete mpVehiTypeModel;
    delete mpVehiTypeDelegate;
    delete mpLaneModel;
    delete mpLaneDelegate;
    GReduceSpeedArea::deleteRecord(mpBackup); // the before-copy owns its copied intervals
}

// An interval found in the area's list belongs to the record, and only the pointer is cleared.
// Otherwise the interval and its types are deleted here. With no mpArea it counts as loose too, so
// call this while mpArea still points at the area the interval came from.
void ReduceSpeedAreaEditor::dropLooseInterval()
{
    if (!mpCurrentInterval)
        return;
    if (!mpArea || !mpArea->record() || !mpArea->record()->intervals.contains(mpCurrentInterval)) {
        mpCurrentInterval->releaseVehiType();
        delete mpCurrentInterval;
    }
    mpCurrentInterval = nullptr;
}

// Column 0 is the start and column 1 the end. Other methods rely on this order and parse the end
// time back out of column 1, so the cells must hold plain whole numbers.
void ReduceSpeedAreaEditor::appendIntervalRow(long start, long end)
{
    // Inserting and removing rows fire no dataChanged: no signal blocker, the view must hear of the rows.
    mpIntervalModel->appendRow({new QStandardItem(QString::number(start)), new QStandardItem(QString::number(end))});
}

// The columns are name, average speed and speed deviation, the order in which
// fillObjVehiTypeSpeed() reads them back. The vehicle code is not in the table and is found again
// from the name. A null interval leaves an empty table with its headers.
void ReduceSpeedAreaEditor::fillVehiTypeTable(const ReduceSpeedInterval* interval)
{
    // clear() drops the header items along with the rows, so the headers must be set again.
    mpVehiTypeModel->clear();
    mpVehiTypeModel->setHeaders();
    if (!interval)
        return;
    for (const ReduceSpeedVehiType* type : interval->vehiTypes)
        mpVehiTypeModel->appendRow(
            {new QStandardItem(VehicleType::findVeicleType(ghVehicleType, type->vehicleTypeCode).vehicleTypeName),
             new QStandardItem(DemandUi::number6(type->avgSpeed)),
             new QStandardItem(DemandUi::number6(type->speedSD))});
}

// Rows are removed with removeRows() rather than clear(), which keeps the column headers.
void ReduceSpeedAreaEditor::emptyUi()
{
    mpId->clear();
    mpName->clear();
    mpAreaLength->clear();
    mpDistToStart->clear();
    mpIntervalModel->removeRows(0, mpIntervalModel->rowCount());
    mpVehiTypeModel->removeRows(0, mpVehiTypeModel->rowCount());
    QList<LaneSignalLamp> none;
    mpLaneModel->load(none);
}

// Expects mpArea to have a record and mpCurrentInterval to be chosen already, since the
// vehicle-type table is filled from it.
void ReduceSpeedAreaEditor::fillUi()
{
    const ReduceSpeedArea* record = mpArea->record();
    mpId->setText(QString::number(record->reduceSpeedAreaID));
    mpName->setText(record->name);
    mpDistToStart->setText(DemandUi::number6(record->location * reduceScale()));
    mpAreaLength->setText(DemandUi::number6(record->areaLength * reduceScale()));
    for (const ReduceSpeedInterval* interval : record->intervals)
        appendIntervalRow(interval->startTime, interval->endTime);
    if (mpCurrentInterval)
        fillVehiTypeTable(mpCurrentInterval);
}

// Finds the area whose intervals a newly drawn one takes over. A copied area held by the view
// comes first; without one it is the area with the second-highest id. With ids 3, 9 and 7 the
// sorted order is 9, 7, 3 and the result is 7. Fewer than two areas give null.
GReduceSpeedArea* ReduceSpeedAreaEditor::createdRecently() const
{
    if (gpView && gpView->mpCopyItem && gpView->mpCopyItem->type() == NetItemType::GReduceSpeedAreaType) {
        auto* copied = static_cast<GReduceSpeedArea*>(gpView->mpCopyItem);
        // The copied item is used once. If it stayed set, the next area drawn would take its
        // intervals from it again.
        gpView->mpCopyItem = nullptr;
        return copied;
    }
    if (!gpScene || gpScene->mlGReduceSpeedArea.size() < 2)
        return nullptr;
    // Sorts a copy of the list, so the scene keeps its own order.
    QList<GReduceSpeedArea*> areas = gpScene->mlGReduceSpeedArea;
    std::sort(areas.begin(), areas.end(), [](GReduceSpeedArea* a, GReduceSpeedArea* b) {
        return a->record()->reduceSpeedAreaID > b->record()->reduceSpeedAreaID;
    });
    return areas.at(1); // the highest is the area just drawn
}

void ReduceSpeedAreaEditor::openWindow(GReduceSpeedArea* area, bool isNew)
{
    if (!area || !area->record())
        return;
    // Has to run before mpArea changes. Checked against the new area's list, an interval owned by
    // the previous area would look loose and be deleted.
    dropLooseInterval();
    mpArea = area;
    mbNew = isNew;
    ReduceSpeedArea* record = area->record();
    mpCurrentInterval = record->intervals.isEmpty() ? nullptr : record->intervals.first();
    // Row 0 matches the first interval, which was just made current. A click on it therefore does
    // nothing, as its types are already on screen.
    mRememberedRow = 0;
    emptyUi();
    fillUi();
    // Only a new area can be spread over further lanes. For an existing one the ticks stay as
    // loaded, with just its own lane checked, so save() makes no copies.
    mpLanePanel->setEnabled(isNew);

    if (isNew) {
        GReduceSpeedArea* templateArea = createdRecently();
        const long areaId = record->reduceSpeedAreaID;
        // A template other than this area has its intervals and types copied with new ids. With no
        // template at all, the defaults below apply. If the template is this very area, neither
        // branch runs and its record stays as it is.
        if (templateArea && templateArea != area) {
            GReduceSpeedArea::releaseIntervals(record);
            for (const ReduceSpeedInterval* source : templateArea->record()->intervals) {
                long intervalId = 0;
                // The id is drawn before the object is created, so a failure leaves no half-made
                // interval behind.
                if (!IdAllocator::current().next(QStringLiteral("ReduceSpeedInterval"), intervalId)) {
                    tellTemplateIdFailure();
                    return;
                }
                auto* interval = new ReduceSpeedInterval();
                interval->intervalID = intervalId;
                interval->reduceSpeedAreaID = areaId;
                interval->startTime = source->startTime;
                interval->endTime = source->endTime;
                // Appended before its types are filled in, so the record already owns the interval
                // if drawing a type id fails.
                record->intervals.append(interval);
                for (const ReduceSpeedVehiType* sourceType : source->vehiTypes) {
                    long typeId = 0;
                    if (!IdAllocator::current().next(QStringLiteral("ReduceSpeedVehiType"), typeId)) {
                        tellTemplateIdFailure();
                        return;
                    }
                    auto* type = new ReduceSpeedVehiType();
                    type->reduceSpeedVehiTypeId = typeId;
                    type->reduceSpeedAreaID = areaId;
                    type->reduceSpeedIntervalId = intervalId;
                    type->vehicleTypeCode = sourceType->vehicleTypeCode;
                    type->avgSpeed = sourceType->avgSpeed;
                    type->speedSD = sourceType->speedSD;
                    interval->vehiTypes.append(type);
                }
            }
            for (const ReduceSpeedInterval* interval : record->intervals)
                appendIntervalRow(interval->startTime, interval->endTime);
            if (!record->intervals.isEmpty()) {
                mpCurrentInterval = record->intervals.first();
                fillVehiTypeTable(mpCurrentInterval);
            }
        } else if (!templateArea) {
            appendIntervalRow(1, 3600);
            // QHash-style key order is not dependable, so the codes are sorted to give the rows a
            // fixed order.
            QList<long> codes = ghVehicleType.keys();
            std::sort(codes.begin(), codes.end());
            for (long code : codes) {
                const VehicleType type = ghVehicleType.value(code);
                // Default limits are half the type's average speed, with a sixth of it as
                // deviation, both rounded up. A type averaging 60 gets 30 and 10.
                mpVehiTypeModel->appendRow({new QStandardItem(type.vehicleTypeName),
                                            new QStandardItem(QString::number(std::ceil(type.avgSpeed * 0.5))),
                                            new QStandardItem(QString::number(std::ceil(type.avgSpeed / 6)))});
            }
            long intervalId = 0;
            if (!IdAllocator::current().next(QStringLiteral("ReduceSpeedInterval"), intervalId)) {
                GRoadWorkZone::execMessageBox(this, intervalIdFailure(), QStringLiteral("critical"));
                return;
            }
            auto* interval = new ReduceSpeedInterval();
            interval->intervalID = intervalId;
            interval->reduceSpeedAreaID = areaId;
            interval->startTime = 1;
            interval->endTime = 3600;
            mpCurrentInterval = interval; // joins the area's list at its first write-back
            // The records are built from the rows just added, so what is stored equals what is
            // shown. Each code is looked up again by the name in column 0.
            for (int row = 0; row < mpVehiTypeModel->rowCount(); ++row) {
                long typeId = 0;
                if (!IdAllocator::current().next(QStringLiteral("ReduceSpeedVehiType"), typeId)) {
                    GRoadWorkZone::execMessageBox(this, intervalIdFailure(), QStringLiteral("critical"));
                    return;
                }
                auto* type = new ReduceSpeedVehiType();
                type->reduceSpeedVehiTypeId = typeId;
                type->reduceSpeedAreaID = areaId;
                type->reduceSpeedIntervalId = intervalId;
                type->vehicleTypeCode =
                    VehicleType::findVeicleType(ghVehicleType, DemandUi::modelText(mpVehiTypeModel, row, 0))
                        .vehicleTypeCode;
                type->avgSpeed = DemandUi::toReal(DemandUi::modelText(mpVehiTypeModel, row, 1));
                type->speedSD = DemandUi::toReal(DemandUi::modelText(mpVehiTypeModel, row, 2));
                interval->vehiTypes.append(type);
            }
        }
    }

    // Lists the lanes of the link with the area's own lane ticked. When the area does not lie on a
    // GLane the cast gives null, and the lane table stays empty as emptyUi() left it. A lane
    // without a record is listed as number 0.
    if (auto* lane = dynamic_cast<GLane*>(area->laneObject())) {
        QList<LaneSignalLamp> rows;
        if (GLink* link = lane->gLink())
            for (GLane* each : qAsConst(link->mlGLane)) {
                LaneSignalLamp row;
                row.laneNumber = each->laneRecord() ? each->laneRecord()->serialNumber : 0;
                row.checked = row.laneNumber == record->laneNumber;
                rows << row;
            }
        mpLaneModel->load(rows);
        mpLaneModel->setAllItemsSelectable(true);
    }
    // The before-copy for undo is taken before the user can edit anything. An object left from an
    // earlier opening is reused once its intervals are released. A new area needs none, because
    // its undo step is recorded as an addition.
    if (!isNew) {
        if (!mpBackup)
            mpBackup = new ReduceSpeedArea();
        else
            GReduceSpeedArea::releaseIntervals(mpBackup);
        CopyTools::copyWholeReduceSpeedArea(record, mpBackup);
    }
    // setParent() hides the widget, so show() has to follow it. The flags are passed along because
    // the one-argument form would reset them and lose the window settings from the constructor.
    setParent(QApplication::desktop(), windowFlags());
    show();
}

// The end time is the key that links a table row to its interval. If two intervals share an end
// time, the first in the list is returned; if none matches, null.
ReduceSpeedInterval* ReduceSpeedAreaEditor::findInterval(long endTime) const
{
    if (!mpArea || !mpArea->record())
        return nullptr;
    for (ReduceSpeedInterval* interval : mpArea->record()->intervals)
        if (interval->endTime == endTime)
            return interval;
    return nullptr;
}

// Replaces the current interval's types with the rows on screen, so the table must still show that
// interval when this is called. Old type objects are freed and new ones get new ids on each call;
// keep no pointers to them across it. With no current interval or area there is nothing to write,
// and it returns true.
bool ReduceSpeedAreaEditor::fillObjVehiTypeSpeed()
{
    if (!mpCurrentInterval || !mpArea || !mpArea->record())
        return true;
    mpCurrentInterval->releaseVehiType();
    const long areaId = mpArea->record()->reduceSpeedAreaID;
    bool ok = true;
    for (int row = 0; row < mpVehiTypeModel->rowCount(); ++row) {
        long typeId = 0;
        if (!IdAllocator::current().next(QStringLiteral("ReduceSpeedVehiType"), typeId)) {
            GRoadWorkZone::execMessageBox(this, intervalIdFailure(), QStringLiteral("critical"));
            ok = false;
            break;
        }
        auto* type = new ReduceSpeedVehiType();
        type->reduceSpeedVehiTypeId = typeId;
        type->reduceSpeedAreaID = areaId;
        type->reduceSpeedIntervalId = mpCurrentInterval->intervalID;
        type->vehicleTypeCode =
            VehicleType::findVeicleType(ghVehicleType, DemandUi::modelText(mpVehiTypeModel, row, 0)).vehicleTypeCode;
        type->avgSpeed = DemandUi::toReal(DemandUi::modelText(mpVehiTypeModel, row, 1));
        type->speedSD = DemandUi::toReal(DemandUi::modelText(mpVehiTypeModel, row, 2));
        mpCurrentInterval->vehiTypes.append(type);
    }
    // The default interval that openWindow() makes for a new area joins the record here. From then
    // on the record owns it and dropLooseInterval() leaves it alone.
    if (!mpArea->record()->intervals.contains(mpCurrentInterval))
        mpArea->record()->intervals.append(mpCurrentInterval);
    return ok;
}

// Switches the vehicle-type table to the clicked interval. From row 0 to row 1, the rows on screen
// are first stored in interval 0, then the end time in row 1 finds the next interval and its types
// are loaded.
void ReduceSpeedAreaEditor::doIntervalSelectionChanged(const QModelIndex& index)
{
    if (index.row() == mRememberedRow)
        return;
    // Must come before mpCurrentInterval changes, or the rows of the old interval would be written
    // into the new one.
    fillObjVehiTypeSpeed();
    if (!index.isValid())
        return;
    mpCurrentInterval = findInterval(DemandUi::toWhole(DemandUi::modelText(mpIntervalModel, index.row(), 1)));
    if (mpCurrentInterval)
        fillVehiTypeTable(mpCurrentInterval);
    else
        mpVehiTypeModel->removeRows(0, mpVehiTypeModel->rowCount());
    mRememberedRow = index.row();
}

void ReduceSpeedAreaEditor::onIntervalDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                                  const QVector<int>&)
{
    onIntervalDataChanged(topLeft, bottomRight);
}

// Takes single-cell edits only; a change that spans several cells is ignored. The value goes to
// mpCurrentInterval without looking at the row number, so the edited row has to be the current
// one. Updating the end time here also keeps findInterval() able to match the row to its record.
void ReduceSpeedAreaEditor::onIntervalDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    if (topLeft != bottomRight || !mpCurrentInterval)
        return;
    const long value = DemandUi::toWhole(topLeft.data().toString());
    if (topLeft.column() == 0)
        mpCurrentInterval->startTime = value;
    else if (topLeft.column() == 1)
        mpCurrentInterval->endTime = value;
}

// Adds an interval right after the last row and makes it current. If the last row ends at 3600,
// the new one runs from 3601 to 3700; in an empty table it runs from 1 to 3600. It starts with the
// vehicle types on screen, as copies with their own ids.
void ReduceSpeedAreaEditor::addInterval()
{
    if (!mpArea || !mpArea->record())
        return;
    // Item view editors normally commit when they lose focus. Taking the focus away puts a
    // half-typed end time into the model before it is read below.
    if (mpIntervals->selectionModel()->selectedIndexes().size() == 1 &&
        mpIntervals->isPersistentEditorOpen(mpIntervals->currentIndex()))
        setFocus();
    // Stores the rows of the interval being left while it is still current. This also brings a
    // default interval that is still loose into the area's list.
    fillObjVehiTypeSpeed();
    // Counted before the append, so it doubles as the index of the new row.
    const int rows = mpIntervalModel->rowCount();
    long start = 1;
    long end = 3600;
    if (rows > 0) {
        const long last = DemandUi::toWhole(DemandUi::modelText(mpIntervalModel, rows - 1, 1));
        start = last + 1;
        end = last + 100;
    }
    appendIntervalRow(start, end);
    const QModelIndex added = mpIntervalModel->index(rows, 0);
    mpIntervals->setCurrentIndex(added);
    mpIntervals->selectRow(rows);
    long intervalId = 0;
    if (!IdAllocator::current().next(QStringLiteral("ReduceSpeedInterval"), intervalId)) {
        GRoadWorkZone::execMessageBox(this, intervalIdFailure(), QStringLiteral("critical"));
        return;
    }
    auto* interval = new ReduceSpeedInterval();
    interval->intervalID = intervalId;
    interval->reduceSpeedAreaID = mpArea->record()->reduceSpeedAreaID;
    interval->startTime = start;
    interval->endTime = end;
    mpArea->record()->intervals.append(interval);
    mpCurrentInterval = interval;
    fillObjVehiTypeSpeed(); // the types and speeds shown for the previous interval
    fillVehiTypeTable(interval);
    // Moving the current index emits no clicked signal. This call brings mRememberedRow in line
    // with the new row.
    doIntervalSelectionChanged(added);
}

// Acts only when exactly one cell is selected. It removes the current row from the table and the
// current interval, with its types, from the record.
void ReduceSpeedAreaEditor::removeInterval()
{
    if (mpIntervals->selectionModel()->selectedIndexes().size() != 1)
        return;
    const QModelIndex current = mpIntervals->currentIndex();
    if (current.isValid()) {
        mpIntervalModel->removeRow(current.row());
    }
    if (mpCurrentInterval && mpArea && mpArea->record()) {
        mpCurrentInterval->releaseVehiType();
        mpArea->record()->intervals.removeAll(mpCurrentInterval);
        delete mpCurrentInterval;
        mpCurrentInterval = nullptr;
    }
    // No row has index -1, so the next click on a row loads its interval. If row 1 is removed, the
    // former row 2 becomes row 1; with 1 still remembered, a click on it would be ignored.
    mRememberedRow = -1;
}

// The row starts with the type's own average speed and deviation, not the halved values of a new
// area's defaults. It is only in the table until fillObjVehiTypeSpeed() next runs. Adding twice
// gives two equal rows, which save() refuses until one is changed or removed.
void ReduceSpeedAreaEditor::addVehiType()
{
    if (VehicleType::nameList(ghVehicleType).isEmpty()) {
        GRoadWorkZone::execMessageBox(this, tr("车型库不能空"), QStringLiteral("critical"));
        return;
    }
    const VehicleType car = VehicleType::findVeicleType(ghVehicleType, tr("小客车"));
    mpVehiTypeModel->appendRow({new QStandardItem(car.vehicleTypeName),
                                new QStandardItem(DemandUi::number6(car.avgSpeed)),
                                new QStandardItem(DemandUi::number6(car.speedSD))});
}

// Removes the row from the table only; the record follows when the rows are next written back.
void ReduceSpeedAreaEditor::removeVehiType()
{
    if (mpVehiTypes->selectionModel()->selectedIndexes().size() != 1 || !mpVehiTypes->currentIndex().isValid())
        return;
    mpVehiTypeModel->removeRow(mpVehiTypes->currentIndex().row());
}

// Does not check mpArea or its record; save() has done so before calling it.
void ReduceSpeedAreaEditor::fillObject()
{
    mpArea->record()->name = mpName->text();
    fillObjVehiTypeSpeed();
}

// Makes a copy of the edited area on another lane of the same road, at the same location and
// length. The area, its intervals and their types each get new ids, and the new area id also
// serves as its name. It reads the record rather than the screen, so fillObject() must have run
// first.
void ReduceSpeedAreaEditor::createOne(int laneNumber, int toLaneNumber)
{
    const ReduceSpeedArea* source = mpArea->record();
    long areaId = 0;
    if (!IdAllocator::current().next(QStringLiteral("ReduceSpeedArea"), areaId)) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取减速区ID时发生错误！"));
        return;
    }
    auto* copy = new ReduceSpeedArea();
    copy->reduceSpeedAreaID = areaId;
    copy->name = QString::number(areaId);
    copy->roadID = source->roadID;
    copy->location = source->location;
    copy->areaLength = source->areaLength;
    copy->laneNumber = laneNumber;
    copy->toLaneNumber = toLaneNumber;
    for (const ReduceSpeedInterval* sourceInterval : source->intervals) {
        long intervalId = 0;
        if (!IdAllocator::current().next(QStringLiteral("ReduceSpeedInterval"), intervalId)) {
            EditorBoxes::showMessage(EditorBoxes::errorTitle(), intervalIdFailure());
            // Nothing has reached the scene yet, so freeing the partial copy with the intervals
            // gathered so far undoes the whole attempt.
            GReduceSpeedArea::deleteRecord(copy);
            return;
        }
        auto* interval = new ReduceSpeedInterval();
        interval->intervalID = intervalId;
        interval->reduceSpeedAreaID = areaId;
        interval->startTime = sourceInterval->startTime;
        interval->endTime = sourceInterval->endTime;
        copy->intervals.append(interval);
        for (const ReduceSpeedVehiType* sourceType : sourceInterval->vehiTypes) {
            long typeId = 0;
            if (!IdAllocator::current().next(QStringLiteral("ReduceSpeedVehiType"), typeId)) {
                GRoadWorkZone::execMessageBox(this, intervalIdFailure(), QStringLiteral("critical"));
                GReduceSpeedArea::deleteRecord(copy);
                return;
            }
            auto* type = new ReduceSpeedVehiType();
            type->reduceSpeedVehiTypeId = typeId;
            type->reduceSpeedAreaID = areaId;
            type->reduceSpeedIntervalId = intervalId;
            type->vehicleTypeCode = sourceType->vehicleTypeCode;
            type->avgSpeed = sourceType->avgSpeed;
            type->speedSD = sourceType->speedSD;
            interval->vehiTypes.append(type);
        }
    }
    auto* item = new GReduceSpeedArea(copy, nullptr);
    // The scene's area list is also what createdRecently() searches, so a copy can later serve as
    // the template for a new area.
    gpScene->mlGReduceSpeedArea.append(item);
    gpScene->addItem(item);
    gpScene->mlOneOper.append(new OneOper(
        tr("限速区编辑"), new ModifiedItem(NetItemType::GReduceSpeedAreaType, areaId, ModifiedItem::Added)));
}

// The checks come before fillObject(), so a refused save leaves the window open with the name and
// vehicle-type rows not yet written.
void ReduceSpeedAreaEditor::save()
{
    if (!mpArea || !mpArea->record())
        return;
    ReduceSpeedArea* record = mpArea->record();
    QList<long> codes;
    for (int row = 0; row < mpVehiTypeModel->rowCount(); ++row) {
        // Rows are compared by vehicle code rather than by text. Only the interval on screen is
        // checked here.
        const long code =
            VehicleType::findVeicleType(ghVehicleType, DemandUi::modelText(mpVehiTypeModel, row, 0)).vehicleTypeCode;
        if (codes.contains(code)) {
            EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("限速车型不可重复！"));
            return;
        }
        codes << code;
    }
    // The record can be checked directly because edits of the times already reached it. An
    // interval must start at 1 or later and end after it starts, so 3600 to 3600 is refused as
    // well.
    for (const ReduceSpeedInterval* interval : record->intervals) {
        if (interval->startTime < 1) {
            GRoadWorkZone::execMessageBox(this, tr("开始时间小于1！"), QStringLiteral("critical"));
            return;
        }
        if (interval->startTime >= interval->endTime) {
            GRoadWorkZone::execMessageBox(this, tr("开始时间大于结束时间！"), QStringLiteral("critical"));
            return;
        }
    }
    // Must come before the copies, since createOne() takes the intervals and types from the
    // record.
    fillObject();
    if (record->isOnLink() && gpScene) {
        GLink* link = gpScene->findGLinkByLinkID(record->roadID);
        for (const LaneSignalLamp& row : mpLaneModel->rows()) {
            if (!row.checked || row.laneNumber == record->laneNumber || !link)
                continue;
            // Skips a row whose number no lane record on the link carries, such as the 0 given to
            // a lane without a record.
            const bool exists = std::any_of(link->mlGLane.cbegin(), link->mlGLane.cend(), [&row](GLane* lane) {
                return lane->laneRecord() && lane->laneRecord()->serialNumber == row.laneNumber;
            });
            if (exists)
                createOne(row.laneNumber, 0);
        }
    }
    if (gpScene) {
        ModifiedItem* entry = nullptr;
        if (mbNew) {
            entry = new ModifiedItem(NetItemType::GReduceSpeedAreaType, record->reduceSpeedAreaID, ModifiedItem::Added);
        } else {
            entry =
                new ModifiedItem(NetItemType::GReduceSpeedAreaType, record->reduceSpeedAreaID, ModifiedItem::Modified);
            // The undo entry takes over the before-copy together with the function that frees it.
            // The pointer is then cleared so that neither closeWindow() nor the destructor deletes
            // the copy a second time.
            entry->setSavedCopy(
                mpBackup, [](void* backup) { GReduceSpeedArea::deleteRecord(static_cast<ReduceSpeedArea*>(backup)); });
            mpBackup = nullptr;
        }
        gpScene->mlOneOper.append(new OneOper(tr("限速区编辑"), entry));
    }
    // Cleared before close(), because closeEvent() removes an area that still counts as new from
    // the scene.
    mbNew = false;
    close();
}

// Leaves without an undo step, so the before-copy is freed here. For a new area, closeEvent() then
// takes it out of the scene.
void ReduceSpeedAreaEditor::closeWindow()
{
    GReduceSpeedArea::deleteRecord(mpBackup);
    mpBackup = nullptr;
    close();
}

// Return saves and Escape cancels. The Enter key of the numeric keypad is Qt::Key_Enter and does
// nothing here.
void ReduceSpeedAreaEditor::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return)
        save();
    else if (event->key() == Qt::Key_Escape)
        closeWindow();
}

// Runs for each way of closing, including the title bar button, so the removal of an unsaved new
// area is done here and not in closeWindow().
void ReduceSpeedAreaEditor::closeEvent(QCloseEvent* event)
{
    if (mbNew && mpArea && gpScene) {
        gpScene->removeGReduceSpeedArea(mpArea, nullptr, true);
        mbNew = false;
    }
    // Has to come before mpArea is cleared. Without an area, dropLooseInterval() would take an
    // interval owned by the record for a loose one and delete it.
    dropLooseInterval();
    mpArea = nullptr; // the scene may drop the area before the next opening
    event->accept();
}
