/*
 * Edits an accident zone whose fields show one time interval at a time. Opening fills the table
 * and makes the first interval current; fillObject() carries the fields into the current interval
 * and must succeed before another row is shown, a row is added or the zone is confirmed. Table
 * rows and the record's intervals share one order, with miCurrentRow and mpInterval naming the
 * same entry in both. Records hold scene units, while the fields show metres and km/h. The copy
 * made at opening passes to the operation entry on confirmation.
 */
#include "AccidentZoneEditor.h"

#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "AccidentZoneIntervalDelegate.h"
#include "AccidentZoneIntervalTableModel.h"
#include "AccidentZoneTableModel.h"
#include "DBTools.h"
#include "DetectorWindows.h"
#include "EditorButtons.h"
#include "GAccidentZone.h"
#include "GLink.h"
#include "GRoadWorkZone.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IAccidentZone.h"
#include "ISection.h"
#include "IdAllocator.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaWinGlobals.h"
#include "Net.h"
#include "NetInterface.h"
#include "NetItemType.h"
#include "OneOper.h"
#include "SimuInterface.h"
#include "ZoneLane.h"

using DetectorWindows::scale;

namespace {

QString fixed2(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

AccidentZoneEditor::AccidentZoneEditor(QWidget* parent) : QMainWindow(parent)
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("FormAccidentZoneEditor"));
    setCentralWidget(form);
    auto* column = new QVBoxLayout(form);
    auto label = [form](const QString& text, const char* name, bool bold = false) {
        auto* l = new QLabel(text, form);
        l->setObjectName(QLatin1String(name));
        if (bold) {
            QFont font = l->font();
            font.setBold(true);
            l->setFont(font);
        }
        return l;
    };
    auto edit = [form](const char* name) {
        auto* e = new QLineEdit(form);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    auto* row0 = new QHBoxLayout;
    row0->addWidget(label(tr("编号"), "label"));
    lbId = label(QString(), "lbId");
    row0->addWidget(lbId);
    row0->addWidget(label(tr("  名称"), "label_4"));
    leName = edit("leName");
    row0->addWidget(leName);
    column->addLayout(row0);

    auto* row1 = new QHBoxLayout;
    auto* intervals = new QVBoxLayout;
    intervals->addWidget(label(tr("事故事件"), "label_6", true));
    tvInterval = new QTableView(form);
    tvInterval->setObjectName(QStringLiteral("tvInterval"));
    intervals->addWidget(tvInterval);
    row1->addLayout(intervals);
    auto* intervalButtons = new QVBoxLayout;
    btnAddInterval = new QPushButton(tr("添加"), form);
    btnAddInterval->setObjectName(QStringLiteral("btnAddInterval"));
    btnDeleteInterval = new QPushButton(tr("删除"), form);
    btnDeleteInterval->setObjectName(QStringLiteral("btnDeleteInterval"));
    intervalButtons->addWidget(btnAddInterval);
    intervalButtons->addWidget(btnDeleteInterval);
    row1->addLayout(intervalButtons);
    auto* lanes = new QVBoxLayout;
    lanes->addWidget(label(tr("适用车道"), "label_7", true));
    tvLane = new QTableView(form);
    tvLane->setObjectName(QStringLiteral("tvLane"));
    lanes->addWidget(tvLane);
    row1->addLayout(lanes);
    column->addLayout(row1);

    column->addWidget(label(tr("事故位置"), "label_2", true));
    auto* place = new QWidget(form);
    place->setStyleSheet(QStringLiteral("background-color: rgb(231, 231, 231);"));
    auto* placeRow = new QHBoxLayout(place);
    placeRow->addWidget(label(tr("长度(m)"), "label_3"));
    leZoneLength = edit("leZoneLength");
    placeRow->addWidget(leZoneLength);
    placeRow->addWidget(label(tr("  距起点距离(m)"), "label_5"));
    leLocation = edit("leLocation");
    placeRow->addWidget(leLocation);
    column->addWidget(place);
    column->addWidget(label(tr("车辆行为"), "label_8", true));
    auto* behaviour = new QWidget(form);
    behaviour->setStyleSheet(QStringLiteral("background-color: rgb(231, 231, 231);"));
    auto* behaviourRow = new QHBoxLayout(behaviour);
    behaviourRow->addWidget(label(tr("相邻车道的车辆期望速度"), "label_13"));
    leLimitedSpeed = edit("leLimitedSpeed");
    leLimitedSpeed->setMaximumWidth(80);
    behaviourRow->addWidget(leLimitedSpeed);
    behaviourRow->addWidget(label(tr("km/h"), "label_14"));
    behaviourRow->addWidget(label(tr("距事故起点上游"), "label_11"));
    leControlLength = edit("leControlLength");
    leControlLength->setMaximumWidth(80);
    behaviourRow->addWidget(leControlLength);
    behaviourRow->addWidget(label(tr("m处，车辆开启强制变道行为"), "label_12"));
    column->addWidget(behaviour);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnSave = new QPushButton(tr("确认"), form);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(tr("取消"), form);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(label(QString(), "label_9"));
    buttons->addWidget(EditorButtons::okCancel(form, btnSave, btnCancel));
    column->addLayout(buttons);

    setWindowTitle(tr("事故区编辑"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/editAccidentZone.gif")));
    resize(int(604 / gScreenScaling), int(520 / gScreenScaling));
    setAttribute(Qt::WA_ShowModal, true);

    mpLaneModel = new AccidentZoneTableModel(this);
    tvLane->setModel(mpLaneModel);
    mpIntervalModel = new AccidentZoneIntervalTableModel(this);
    // The view does not take ownership of a delegate; the editor frees it as its parent.
    mpIntervalDelegate = new AccidentZoneIntervalDelegate(this);
    tvInterval->setModel(mpIntervalModel);
    tvInterval->setItemDelegate(mpIntervalDelegate);
    // Single cell selection is what addInterval() and removeInterval() count on when they test for
    // exactly one selected index.
    tvInterval->setSelectionMode(QAbstractItemView::SingleSelection);
    tvInterval->setSelectionBehavior(QAbstractItemView::SelectItems);
    createConnection();
}

AccidentZoneEditor::~AccidentZoneEditor()
{
    // Already null after a close; this frees a copy still held when the editor goes without one.
    delete mpUndoCopy;
}

// Runs at the end of the constructor, since the buttons and the table must exist before they are
// connected.
void AccidentZoneEditor::createConnection()
{
    connect(btnSave, &QPushButton::clicked, this, &AccidentZoneEditor::save);
    connect(btnCancel, &QPushButton::clicked, this, &AccidentZoneEditor::closeWindow);
    connect(btnAddInterval, &QPushButton::clicked, this, &AccidentZoneEditor::addInterval);
    connect(btnDeleteInterval, &QPushButton::clicked, this, &AccidentZoneEditor::removeInterval);
    // Connected to the click and not to the selection model, so setCurrentIndex() calls in this
    // class do not start a row change of their own.
    connect(tvInterval, &QTableView::clicked, this, &AccidentZoneEditor::doIntervalSelectionChanged);
}

void AccidentZoneEditor::warn(const QString& text)
{
    GRoadWorkZone::execMessageBox(this, text, QStringLiteral("warning"));
}

// Finds the zone whose values serve as a template for a new one: the copied item of the view if it
// is an accident zone, otherwise the network's zone with the highest id. Returns null when there
// is neither.
GAccidentZone* AccidentZoneEditor::createdRecently()
{
    if (gpView && gpView->mpCopyItem && gpView->mpCopyItem->type() == NetItemType::GAccidentZoneType) {
        auto* copied = static_cast<GAccidentZone*>(gpView->mpCopyItem);
        // The copied item serves once; the next new zone falls back to the highest id unless
        // something is copied again.
        gpView->mpCopyItem = nullptr;
        return copied;
    }
    if (!gpKovaInterface || !gpKovaInterface->netInterface())
        return nullptr;
    // Items without a record are passed over. With ids 3, 7 and 5 the zone with id 7 wins.
    GAccidentZone* best = nullptr;
    for (IAccidentZone* zone : gpKovaInterface->netInterface()->accidentZones()) {
        GAccidentZone* item = GAccidentZone::iToGAccidentZone(zone);
        if (item && item->record() && (!best || item->record()->accidentZoneId > best->record()->accidentZoneId))
            best = item;
    }
    return best;
}

// Lane numbers come in counted from 0 and are shown counted from 1: {0, 2} on a link with three
// lanes checks rows 1 and 3. If the link is not found the table becomes empty.
void AccidentZoneEditor::fillLaneRows(const QList<int>& selected)
{
    QList<AccidentZoneTableModel::Row> rows;
    const AccidentZone* record = mpZone ? mpZone->record() : nullptr;
    GLink* link = record && gpScene ? gpScene->findGLinkByLinkID(record->roadId) : nullptr;
    if (link)
        for (int n = 1; n <= link->mlGLane.size(); ++n)
            rows.append({n, selected.contains(n - 1)});
    mpLaneModel->setRows(rows);
}

// Shows the record's own values, not those of an interval. The caller must have set a zone that
// has a record.
void AccidentZoneEditor::fillUi()
{
    const AccidentZone* record = mpZone->record();
    const double s = scale();
    lbId->setText(QString::number(record->accidentZoneId));
    leName->setText(record->name);
    leZoneLength->setText(fixed2(record->zoneLength * s));
    leLocation->setText(fixed2(record->location * s));
    // Scene units per second to km/h: with a scale of 0.5, a stored 40 is 20 m/s and shows as
    // 72.00.
    leLimitedSpeed->setText(fixed2(record->limitedSpeed * 3.6 * s));
    leControlLength->setText(fixed2(record->controlLength * s));
    mpIntervalModel->clearAll();
    mpIntervalModel->fill(record);
}

// Shows the current interval's own parameters in the same fields that fillUi() fills from the
// record. An interval without parameters leaves the fields as they are.
void AccidentZoneEditor::fillIntervalUi()
{
    if (!mpInterval || !mpInterval->param)
        return;
    const AccidentZoneIntervalParam& p = *mpInterval->param;
    const double s = scale();
    leZoneLength->setText(fixed2(p.length * s));
    leLocation->setText(fixed2(p.location * s));
    leLimitedSpeed->setText(fixed2(p.limitedSpeed * 3.6 * s));
    leControlLength->setText(fixed2(p.controlLength * s));
    fillLaneRows(p.laneNumbers);
    update();
}

// Gives a new zone the template's division into time intervals. Only start and end times come from
// the template; ids are new and the remaining parameters are derived from the drawn record.
void AccidentZoneEditor::copyTemplateIntervals(const AccidentZone* model)
{
    AccidentZone* record = mpZone->record();
    if (!model || model->intervals.isEmpty())
        return;
    // Collected aside first, so that the record is not touched until the last id has been
    // obtained.
    QList<AccidentZoneInterval*> copies;
    for (const AccidentZoneInterval* source : model->intervals) {
        long id = 0;
        if (!source || !IdAllocator::current().next(QStringLiteral("AccidentZoneInterval"), id)) {
            // All or nothing: without every id the zone keeps its drawn interval.
            qDeleteAll(copies);
            return;
        }
        auto* copy = new AccidentZoneInterval();
        copy->mIntervalId = int(id);
        copy->mAccidentZoneId = int(record->accidentZoneId);
        copy->mStartTime = source->mStartTime;
        copy->mEndTime = source->mEndTime;
        copy->setVariableAZParam(record); // the drawn place and lane, not the template's link
        copies.append(copy);
    }
    // Frees the old intervals, so this must run before openWindow() sets mpInterval; a pointer
    // taken earlier would dangle.
    qDeleteAll(record->intervals);
    record->intervals = copies;
}

// Prepares the window for one zone. Template intervals are copied before the table is filled, so
// that the rows show them, and the current row and interval are set after that.
void AccidentZoneEditor::openWindow(GAccidentZone* zone, bool isNew)
{
    mpZone = zone;
    mbNew = isNew;
    mpInterval = nullptr;
    if (!zone || !zone->record())
        return;
    AccidentZone* record = zone->record();
    GAccidentZone* model = isNew ? createdRecently() : nullptr;
    // A zone cannot be its own template, which the search by highest id could otherwise return.
    if (model == zone || (model && !model->record()))
        model = nullptr;
    if (model)
        copyTemplateIntervals(model->record());
    fillUi();
    if (model) {
        // The template's speed and location show in the fields; the first confirmation writes
        // them into the current interval.
        leLimitedSpeed->setText(fixed2(model->record()->limitedSpeed * 3.6 * scale()));
        leLocation->setText(fixed2(model->record()->location * scale()));
    }
    // Row 0 and the first interval are set as a pair; fillObject() reads the times from the row
    // and writes them to the interval.
    miCurrentRow = 0;
    tvInterval->setCurrentIndex(mpIntervalModel->index(0, 0));
    mpInterval = record->intervals.isEmpty() ? nullptr : record->intervals.first();
    if (!isNew) {
        // A fresh deep copy: an opening over an open window must not strand the previous one's
        // intervals and lanes.
        delete mpUndoCopy;
        // Taken before any edit, because fillObject() changes the record's intervals in place. A
        // new zone has no earlier state to keep.
        mpUndoCopy = new AccidentZone(*record);
    }
    QList<int> selected;
    for (const ZoneLane* lane : record->lanes)
        if (lane)
            selected << lane->laneNumber;
    // Only a zone on a link gets lane rows; on any other road type the table is emptied of the
    // previous zone's lanes.
    if (record->roadType == QStringLiteral("link"))
        fillLaneRows(selected);
    else
        mpLaneModel->setRows({});
    show();
}

// Reads the fields and the current row's times, checks them, and only then writes them to the
// current interval. On false a message has been shown and the interval is unchanged. True can also
// mean that there was nothing to read.
bool AccidentZoneEditor::fillObject()
{
    AccidentZone* record = mpZone ? mpZone->record() : nullptr;
    if (!record || !mpInterval || miCurrentRow < 0 || miCurrentRow >= mpIntervalModel->rowCount())
        return true; // no interval behind the row: nothing to read
    const double s = scale();
    const int start = mpIntervalModel->item(miCurrentRow, 0)->text().toInt();
    const int end = mpIntervalModel->item(miCurrentRow, 1)->text().toInt();
    const float length = float(leZoneLength->text().toDouble() / s);
    const float location = float(leLocation->text().toDouble() / s);
    const AccidentZoneIntervalParam* p = mpInterval->param;
    // An empty speed or control length keeps the interval's value, or the record's when the
    // interval has no parameters. Otherwise, with a scale of 0.5, 72 km/h becomes 20 m/s and is
    // stored as 40.
    const double speed = leLimitedSpeed->text().isEmpty() ? (p ? p->limitedSpeed : record->limitedSpeed)
                                                          : leLimitedSpeed->text().toDouble() / 3.6 / s;
    const double control = leControlLength->text().isEmpty() ? (p ? p->controlLength : record->controlLength)
                                                             : leControlLength->text().toDouble() / s;
    // The end must lie after the start, so 100 to 100 is refused.
    if (end - start <= 0) {
        warn(tr("事故持续时间需大于0"));
        return false;
    }
    if (start < 0 || end < 0) {
        warn(tr("事故开始和结束时间需大于0"));
        return false;
    }
    // A location or speed of 0 is accepted, while length and control length must be above 0. Text
    // that is not a number reads as 0, so an empty length is refused here.
    if (length <= 0 || location < 0 || speed < 0 || control <= 0) {
        warn(tr("参数不合法，小于或等于0"));
        return false;
    }
    // The index is -1 for an interval the record does not hold yet; both neighbour checks are then
    // skipped.
    const int k = record->intervals.indexOf(mpInterval);
    // Touching intervals are allowed: after one that ends at 3600, a start of 3600 passes and 3599
    // is refused.
    if (k >= 1 && start < record->intervals.at(k - 1)->mEndTime) {
        warn(tr("当前时段开始时间不能小于上一时段结束时间！"));
        return false;
    }
    if (k >= 0 && k < record->intervals.size() - 1 && record->intervals.at(k + 1)->mStartTime < end) {
        warn(tr("当前时段结束时间不能大于下一时段开始时间！"));
        return false;
    }
    mpInterval->mStartTime = start;
    mpInterval->mEndTime = end;
    if (!mpInterval->param)
        mpInterval->param = new AccidentZoneIntervalParam;
    mpInterval->param->length = length;
    mpInterval->param->location = location;
    mpInterval->param->limitedSpeed = speed;
    mpInterval->param->controlLength = control;
    // Rebuilt from the check marks each time, going back from rows counted from 1 to lane numbers
    // counted from 0.
    mpInterval->param->laneNumbers.clear();
    for (const AccidentZoneTableModel::Row& row : mpLaneModel->rows())
        if (row.selected)
            mpInterval->param->laneNumbers.append(row.laneNumber - 1);
    if (!record->intervals.contains(mpInterval))
        record->insertInterval(mpInterval, false);
    return true;
}

// The order matters: the fields are stored while the row and interval still name the old entry,
// then both move to the clicked row, then the fields are loaded from it.
void AccidentZoneEditor::doIntervalSelectionChanged(const QModelIndex& index)
{
    // A click within the current row must not reload the fields, or text typed but not yet stored
    // would be lost.
    if (index.row() == miCurrentRow)
        return;
    if (!fillObject()) {
        // The interval shown stays the current one.
        tvInterval->setCurrentIndex(mpIntervalModel->index(miCurrentRow, 0));
        return;
    }
    if (index.isValid()) {
        miCurrentRow = index.row();
        AccidentZone* record = mpZone ? mpZone->record() : nullptr;
        // Null when the record has fewer intervals than the table has rows; fillObject() then has
        // nothing to write.
        mpInterval = record && miCurrentRow < record->intervals.size() ? record->intervals.at(miCurrentRow) : nullptr;
        if (mpInterval)
            fillIntervalUi();
    } else {
        mpIntervalModel->setRowCount(0);
    }
}

// Appends an interval after the last row and makes it current. The fields being shown are stored
// first, and if they are refused nothing is added.
void AccidentZoneEditor::addInterval()
{
    AccidentZone* record = mpZone ? mpZone->record() : nullptr;
    if (!record)
        return;
    // Moving the focus away from an open cell editor makes it commit its text, which fillObject()
    // then reads from the model.
    if (tvInterval->selectionModel()->selectedIndexes().size() == 1 &&
        tvInterval->isPersistentEditorOpen(tvInterval->currentIndex()))
        setFocus();
    if (!fillObject())
        return;
    const int rows = mpIntervalModel->rowCount();
    int start = 0;
    int end = 3600;
    if (rows > 0) {
        const int lastEnd = mpIntervalModel->item(rows - 1, 1)->text().toInt();
        // After a last end of 3600 the new row runs from 3601 to 7200; an empty table starts with
        // 0 to 3600.
        start = lastEnd + 1;
        end = 2 * lastEnd;
    }
    // A row is only added with an interval behind it.
    long id = 0;
    if (!IdAllocator::current().next(QStringLiteral("AccidentZoneInterval"), id))
        return;
    mpIntervalModel->appendTimes(start, end);
    const QModelIndex added = mpIntervalModel->index(rows, 0);
    // Selecting by code sends no click, so the current interval and row are set by hand below.
    tvInterval->setCurrentIndex(added);
    tvInterval->selectionModel()->select(added, QItemSelectionModel::ClearAndSelect);
    auto* interval = new AccidentZoneInterval();
    interval->mIntervalId = int(id);
    interval->mAccidentZoneId = int(record->accidentZoneId);
    interval->mStartTime = start;
    interval->mEndTime = end;
    // The fields are not reloaded afterwards: what they show goes into the new interval at the
    // next fillObject().
    interval->setVariableAZParam(record);
    if (!record->intervals.contains(interval))
        record->intervals.append(interval);
    mpInterval = interval;
    miCurrentRow = rows;
}

// Removes the selected interval from the table and the record, then makes the last remaining one
// current. The fields are not stored first, as they may belong to the interval being removed.
void AccidentZoneEditor::removeInterval()
{
    AccidentZone* record = mpZone ? mpZone->record() : nullptr;
    if (!record || tvInterval->selectionModel()->selectedIndexes().size() != 1)
        return;
    // The last interval has to stay, because save() takes the zone's values and its start from the
    // first one.
    if (mpIntervalModel->rowCount() == 1) {
        warn(tr("至少需要一段事故事件！"));
        return;
    }
    const QModelIndex current = tvInterval->currentIndex();
    if (current.isValid()) {
        const int row = current.row();
        mpIntervalModel->removeRow(row);
        // The table and the zone hold the same intervals in the same order.
        if (row < record->intervals.size())
            delete record->intervals.takeAt(row);
    }
    // The old pointer may name the interval just deleted, so it is dropped before a new one is
    // looked up.
    mpInterval = nullptr;
    const int rows = mpIntervalModel->rowCount();
    if (rows == 0) {
        miCurrentRow = -1;
        return;
    }
    // Removing any of four rows leaves three and makes row index 2 current.
    miCurrentRow = rows - 1;
    const QModelIndex last = mpIntervalModel->index(miCurrentRow, 0);
    tvInterval->setCurrentIndex(last);
    tvInterval->selectionModel()->select(last, QItemSelectionModel::ClearAndSelect);
    mpInterval = miCurrentRow < record->intervals.size() ? record->intervals.at(miCurrentRow) : nullptr;
    fillIntervalUi();
}

// Confirms the zone: stores the fields, checks the intervals, brings the record and the item up to
// date, records the operation and closes. Every refusal comes before the record's own values
// change and leaves the window open.
void AccidentZoneEditor::save()
{
    AccidentZone* record = mpZone ? mpZone->record() : nullptr;
    if (!record || !gpScene)
        return;
    if (!fillObject())
        return;
    // A zone must lie on a link and close at least one lane in each interval, contiguous ones;
    // a zone without its link cannot be confirmed.
    ISection* section = mpZone->section();
    if (!section || section->gtype() != NetItemType::GLinkType || record->intervals.isEmpty()) {
        warn(tr("每个时段事故区至少要选择一条车道"));
        return;
    }
    for (AccidentZoneInterval* interval : record->intervals) {
        // A copy, so that sorting for the check does not reorder the interval's own list.
        QList<int> numbers = interval && interval->param ? interval->param->laneNumbers : QList<int>();
        if (numbers.isEmpty()) {
            warn(tr("每个时段事故区至少要选择一条车道"));
            return;
        }
        std::sort(numbers.begin(), numbers.end());
        // Sorted lanes without a gap span exactly their count: 0, 1, 2 gives 3 = 2 - 0 + 1, while
        // 0, 2 gives 2 against 3 and is refused.
        if (numbers.size() != numbers.last() - numbers.first() + 1) {
            warn(tr("每个时段事故区所选车道应连续"));
            return;
        }
    }
    // The record takes over the first interval's parameters before the item's geometry is computed
    // again.
    record->setVariableParamByInterval(record->intervals.first());
    mpZone->calcTeminalVertex(false);
    mpZone->adjust();
    OneOper* operation = nullptr;
    if (mbNew) {
        // The drawn item already stands in the graphics scene on its link: it joins the network's
        // custom objects from here on.
        gpScene->addCustomerItem(mpZone);
        const SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
        // Without a simulation the start time is 0; a record start above 0 replaces it further
        // down.
        mpZone->setStartTimeMs(simu ? const_cast<SimuInterface*>(simu)->simuTimeIntervalWithAcceMutiples() : 0);
        operation = new OneOper(tr("新建事故区"), new ModifiedItem(NetItemType::GAccidentZoneType,
                                                                   record->accidentZoneId, ModifiedItem::Added));
    } else {
        auto* entry =
            new ModifiedItem(NetItemType::GAccidentZoneType,
                             mpUndoCopy ? mpUndoCopy->accidentZoneId : record->accidentZoneId, ModifiedItem::Modified);
        entry->setSavedCopy(mpUndoCopy);
        // The entry holds the copy from here on; closeEvent() would otherwise delete it when the
        // window closes below.
        mpUndoCopy = nullptr;
        operation = new OneOper(tr("修改事故区"), entry);
    }
    gpScene->mlOneOper.append(operation);
    record->startTime = record->intervals.first()->mStartTime;
    // Runs from the first start to the last end, gaps included: 0 to 3600 and 3601 to 7200 give
    // 7200.
    record->mDuration = record->intervals.last()->mEndTime - record->startTime;
    if (!leName->text().isEmpty())
        record->name = leName->text();
    // Must be cleared before close(), since closeEvent() deletes a zone that is still marked as
    // new.
    mbNew = false;
    // A zone that starts later is drawn half transparent. Seconds become milliseconds in 64 bits,
    // as an int would overflow above 2147483 seconds.
    if (record->startTime > 0) {
        mpZone->setStartTimeMs(qint64(record->startTime) * 1000);
        mpZone->setOpacity(0.5);
    } else {
        mpZone->setOpacity(1);
    }
    close();
}

void AccidentZoneEditor::closeWindow()
{
    close();
}

// Confirming, cancelling and closing the window by its frame all end here, so this is the one
// place where the editing state is reset.
void AccidentZoneEditor::closeEvent(QCloseEvent* event)
{
    // A drawn zone that was not confirmed goes again.
    if (mbNew && mpZone) {
        // removeItem() hands ownership back to the caller, so the item is deleted here.
        if (gpScene)
            gpScene->removeItem(mpZone);
        delete mpZone;
    }
    // The zone is borrowed and the window can be opened again; cleared pointers make the slots
    // return early until then.
    mpZone = nullptr;
    mpInterval = nullptr;
    miCurrentRow = 0;
    delete mpUndoCopy;
    mpUndoCopy = nullptr;
    QMainWindow::closeEvent(event);
}
