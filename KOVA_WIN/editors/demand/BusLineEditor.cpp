/*
 * Edits one bus line through a modal window whose widgets hold the changes until OK. openWindow()
 * copies an existing line's record for undo, fills the fields and collects the stations lying on
 * the line's links. The table then holds the chosen stops, and its first column, the station id,
 * is what the remove and save steps read back. save() turns the rows into station links in route
 * order, writes the record and hands the copy to an undo step. closeWindow() drops the copy and
 * takes a new line out of the scene.
 */
#include "BusLineEditor.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "BusLine.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "Configuration.h"
#include "DBTools.h"
#include "DemandUi.h"
#include "EditorBoxes.h"
#include "EditorButtons.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GLane.h"
#include "GLink.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IdAllocator.h"
#include "Link.h"
#include "Net.h"
#include "NetItemType.h"
#include "OneOper.h"

namespace {

// Scene units are multiplied by this to give metres. The value is also a divisor in save() and
// wheelEvent(), so a missing configuration or a scale of zero or less gives 1.0.
double busLineScale()
{
    const double scale = gNet.config() ? gNet.config()->scale : 1.0;
    return scale > 0 ? scale : 1.0;
}

QLineEdit* newBusLineEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// Distance of the station's position along its lane's centre line (-1 when off the line).
double stationDistance(long stationId)
{
    GBusStation* station = gpScene ? gpScene->findGBusStationByID(stationId) : nullptr;
    // In the sort in save(), -1 is below any measured distance, so such a station comes first
    // among the stops of its link.
    if (!station || !station->record() || !station->gLane() || !station->gLane()->centerPoints())
        return -1;
    return gGeometryTools.distToFirstPoint(QPointF(station->record()->x, station->record()->y),
                                           *station->gLane()->centerPoints());
}

} // namespace

BusLineEditor::BusLineEditor(QWidget* parent) : QMainWindow(parent)
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("FormBusLineEditor"));
    auto* layout = new QVBoxLayout(central);
    mpTitle = new QLabel(tr("公交线路编辑"), central);
    mpTitle->setObjectName(QStringLiteral("lblTitle"));
    mpTitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(mpTitle);
    auto* grid = new QGridLayout();
    // Each logical row takes two grid rows, the label above its field: row 1 puts the label in
    // grid row 2 and the field in grid row 3.
    auto addField = [&](int row, int column, const QString& label, QWidget* field) {
        grid->addWidget(new QLabel(label, central), row * 2, column);
        grid->addWidget(field, row * 2 + 1, column);
    };
    mpId = new QLabel(central);
    mpId->setObjectName(QStringLiteral("lblID"));
    mpName = newBusLineEdit("leName", central);
    mpLength = new QLabel(central);
    mpLength->setObjectName(QStringLiteral("lblLength"));
    mpInterval = newBusLineEdit("leInterval", central);
    mpStartTime = newBusLineEdit("leStartTime", central);
    mpEndTime = newBusLineEdit("leEndTime", central);
    mpStartPassCount = newBusLineEdit("leStartPassCount", central);
    mpDesirSpeed = newBusLineEdit("leDesirSpeed", central);
    mpSpeedSD = newBusLineEdit("leSpeedSD", central);
    addField(0, 0, tr("线路编号"), mpId);
    addField(0, 1, tr("线路名称"), mpName);
    addField(0, 2, tr("长度(m)"), mpLength);
    addField(1, 0, tr("发车间隔(s)"), mpInterval);
    addField(1, 1, tr("发车起始时间(s)"), mpStartTime);
    addField(1, 2, tr("发车结束时间(s)"), mpEndTime);
    addField(2, 0, tr("起始载客人数"), mpStartPassCount);
    addField(2, 1, tr("期望速度(km/h)"), mpDesirSpeed);
    addField(2, 2, tr("车速标准差(km/h)"), mpSpeedSD);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(tr("线路站点序列"), central));
    auto* tableRow = new QHBoxLayout();
    // Column 0 must keep the station id as text: remoneOneStation() and save() find the station
    // again from that cell and from nothing else.
    mpStations = new QTableWidget(0, 2, central);
    mpStations->setObjectName(QStringLiteral("twBusStation"));
    mpStations->setHorizontalHeaderLabels({tr("站点编号"), tr("站点名称")});
    tableRow->addWidget(mpStations);
    auto* side = new QVBoxLayout();
    mpListAll = new QToolButton(central);
    mpListAll->setObjectName(QStringLiteral("btnListAll"));
    mpListAll->setText(tr("全选"));
    mpRemoveOne = new QToolButton(central);
    mpRemoveOne->setObjectName(QStringLiteral("btnRemoneOne"));
    mpRemoveOne->setText(tr("删除"));
    side->addWidget(mpListAll);
    side->addWidget(mpRemoveOne);
    side->addStretch();
    tableRow->addLayout(side);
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

    setWindowTitle(tr("公交线路编辑"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_19.gif")));
    resize(DemandUi::scaled(490), DemandUi::scaled(600));
    // Modality takes effect when a window is shown, so it is set here, ahead of the show() in
    // openWindow().
    setAttribute(Qt::WA_ShowModal, true);
    connect(mpListAll, &QToolButton::clicked, this, &BusLineEditor::listAllStation);
    connect(mpRemoveOne, &QToolButton::clicked, this, &BusLineEditor::remoneOneStation);
    connect(mpSave, &QPushButton::clicked, this, &BusLineEditor::save);
    connect(mpCancel, &QPushButton::clicked, this, &BusLineEditor::closeWindow);
}

// The undo copy is still held here only if no undo step took it over. The global pointer is reset
// only when it refers to this instance, so another editor's registration survives.
BusLineEditor::~BusLineEditor()
{
    deleteLineCopy(mpBackup);
    if (gpBusLineEditor == this)
        gpBusLineEditor = nullptr;
}

// Takes a void pointer because it is passed to ModifiedItem::setSavedCopy() as the deleter. The
// station links are deleted one by one, and the list is emptied before the line goes, so the
// line's destructor sees no dangling pointers. Null is accepted.
void BusLineEditor::deleteLineCopy(void* copy)
{
    auto* line = static_cast<BusLine*>(copy);
    if (!line)
        return;
    qDeleteAll(line->mlStationLine);
    line->mlStationLine.clear();
    delete line;
}

void BusLineEditor::setLblTitle(QString text)
{
    mpTitle->setText(text);
}

// Text that parses to less than 1 is replaced by "1". That value passes the same test, so a text
// change signal raised by setText() cannot make this repeat. save() applies the same lower limit
// on its own.
void BusLineEditor::doIntervalChanged(const QString& text)
{
    if (DemandUi::toWhole(text) < 1)
        mpInterval->setText(QStringLiteral("1"));
}

// The station must be non-null and have a record; both callers pass stations taken from the scene.
// Adding a row also selects the station in the scene.
void BusLineEditor::appendStationRow(GBusStation* station)
{
    station->setSelected(true);
    DemandUi::appendReadOnlyRow(mpStations,
                                {QString::number(station->record()->busStationID), station->record()->name});
    // Cells stay editable as in any table widget.
    for (int c = 0; c < 2; ++c)
        if (QTableWidgetItem* item = mpStations->item(mpStations->rowCount() - 1, c))
            item->setFlags(item->flags() | Qt::ItemIsEditable);
}

// Needs mpLine with a record, which openWindow() has checked. Length and desired speed are
// converted for display: at scale 0.5 a length of 200 shows as 100.00, and a stored speed of 20
// shows as 20 * 3.6 * 0.5 = 36. save() must undo the speed conversion exactly.
void BusLineEditor::fillUi()
{
    const BusLine* record = mpLine->record();
    const double scale = busLineScale();
    mpId->setText(QString::number(record->busLineID));
    mpName->setText(record->name);
    mpLength->setText(QString::number(mpLine->length(Default) * scale, 'f', 2));
    mpInterval->setText(QString::number(record->dischargeFreq));
    mpStartTime->setText(QString::number(record->dischargeStartTime));
    mpEndTime->setText(QString::number(record->dischargeEndTime));
    mpStartPassCount->setText(QString::number(record->passCountAtStartTime));
    mpDesirSpeed->setText(DemandUi::number6(record->desirSpeed * 3.6 * scale));
    mpSpeedSD->setText(DemandUi::number6(record->speedSD));
}

// A line that is null or has no record leaves the window as it was. The record is only read here,
// so an existing line needs no restoring when the user cancels.
void BusLineEditor::openWindow(GBusLine* line, bool isNew)
{
    if (!line || !line->record())
        return;
    mpLine = line;
    mbNewLine = isNew;
    // The copy has to be taken before any edit, since it becomes the state that undo returns to. A
    // new line needs none, as its undo entry is recorded as an addition.
    if (!isNew) {
        if (!mpBackup)
            mpBackup = new BusLine();
        else
            qDeleteAll(mpBackup->mlStationLine);
        Net::copyBusLine(line->record(), mpBackup);
    }
    for (QLineEdit* edit : {mpName, mpInterval, mpStartTime, mpEndTime, mpStartPassCount, mpDesirSpeed, mpSpeedSD})
        edit->clear();
    mpStations->setRowCount(0);
    fillUi();

    mlListed.clear();
    mlCandidate.clear();
    // A station is a candidate when its link is on the line's route. Links are compared by id, and
    // the candidates stay in the order of the scene's station list, not in route order.
    QList<long> linkIds;
    for (const Link* link : qAsConst(line->record()->mlLink))
        if (link)
            linkIds << link->linkID;
    if (gpScene)
        for (GBusStation* station : qAsConst(gpScene->mlGBusStation))
            if (station && station->record() && station->record()->mpLink &&
                linkIds.contains(station->record()->mpLink->linkID) && !mlCandidate.contains(station))
                mlCandidate << station;

    mpStations->setColumnWidth(0, 80);
    mpStations->setColumnWidth(1, 240);
    mpStations->setRowCount(0);
    // Existing stops are shown in their stored order. A stop whose station the scene does not know
    // gets no row, and because save() builds the links from the rows, that stop is dropped on OK.
    for (const BusStationLine* stop : qAsConst(line->record()->mlStationLine)) {
        GBusStation* station = (stop && gpScene) ? gpScene->findGBusStationByID(stop->busStationID) : nullptr;
        if (station)
            appendStationRow(station);
    }
    // Passing the present flags keeps this a window of its own; setParent() without them would
    // clear the window type. Reparenting also hides the widget, so show() must follow.
    setParent(QApplication::desktop(), windowFlags());
    show();
}

// Replaces the rows with every candidate, including stops that had been removed. The order of the
// rows does not matter, because save() sorts the stops along the route.
void BusLineEditor::listAllStation()
{
    mlListed = mlCandidate;
    if (mpLine)
        mpLine->setSelected(true);
    mpStations->setRowCount(0);
    for (GBusStation* station : qAsConst(mlListed))
        appendStationRow(station);
}

// Works on one selected range and removes the current row, so a block of several adjacent rows
// still loses just one. The row stays if its id cell no longer names a station in the scene. The
// record is untouched until save().
void BusLineEditor::remoneOneStation()
{
    if (mpStations->selectedRanges().size() != 1 || !mpStations->currentIndex().isValid())
        return;
    const int row = mpStations->currentRow();
    const long id = DemandUi::toWhole(DemandUi::cellText(mpStations, row, 0));
    GBusStation* station = gpScene ? gpScene->findGBusStationByID(id) : nullptr;
    if (!station)
        return;
    station->setSelected(false);
    mpStations->removeRow(row);
}

// Runs in a fixed order: resolve the rows, draw all new ids, write the record, build and sort the
// links, delete the unused ones, then record the undo step. The early returns all come before the
// first write, so leaving through them keeps the record intact.
void BusLineEditor::save()
{
    if (!mpLine || !mpLine->record())
        return;
    BusLine* record = mpLine->record();
    // The rows' stations, each once, and the old station link each one keeps.
    struct Stop
    {
        GBusStation* station;
        BusStationLine* kept;
    };
    QList<Stop> stops;
    QList<long> seen;
    for (int row = 0; row < mpStations->rowCount(); ++row) {
        const long id = DemandUi::toWhole(DemandUi::cellText(mpStations, row, 0));
        GBusStation* station = gpScene ? gpScene->findGBusStationByID(id) : nullptr;
        // The id cells can be edited, so a row may name an unknown station or repeat one. Both are
        // skipped: rows 4, 9, 4 give the stops 4 and 9.
        if (!station || seen.contains(id))
            continue;
        seen << id;
        BusStationLine* kept = nullptr;
        for (BusStationLine* old : qAsConst(record->mlStationLine))
            if (old && old->busLineID == record->busLineID && old->busStationID == id) {
                kept = old;
                break;
            }
        stops.append({station, kept});
    }
    // Ids of the new station links before anything changes.
    QList<long> newIds;
    for (const Stop& stop : qAsConst(stops)) {
        if (stop.kept)
            continue;
        long id = 0;
        if (!IdAllocator::current().next(QStringLiteral("BusStationLine"), id)) {
            EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取站点线路关系ID时发生错误！"));
            return;
        }
        newIds << id;
    }

    const double scale = busLineScale();
    record->name = mpName->text();
    // An interval below 1 second is stored as 1.
    record->dischargeFreq = std::max(1L, DemandUi::toWhole(mpInterval->text()));
    record->dischargeStartTime = int(DemandUi::toWhole(mpStartTime->text()));
    record->dischargeEndTime = int(DemandUi::toWhole(mpEndTime->text()));
    record->passCountAtStartTime = int(DemandUi::toWhole(mpStartPassCount->text()));
    // Reverses the conversion in fillUi(): 36 km/h at scale 0.5 is stored as 36 / 3.6 / 0.5 = 20.
    record->desirSpeed = DemandUi::toReal(mpDesirSpeed->text()) / 3.6 / scale;
    record->speedSD = DemandUi::toReal(mpSpeedSD->text());

    const QList<BusStationLine*> old = record->mlStationLine;
    QList<BusStationLine*> rebuilt;
    int next = 0;
    for (const Stop& stop : qAsConst(stops)) {
        // A kept link is reused as the same object, so its id, dwell time and passenger arrivals
        // survive the edit. New links take the drawn ids in turn; there is exactly one for each
        // stop without a kept link, so next stays in range.
        BusStationLine* link = stop.kept;
        if (!link) {
            link = new BusStationLine();
            link->stationLineID = newIds.at(next++);
            link->busLineID = record->busLineID;
            link->busStationID = stop.station->record()->busStationID;
            link->linkID = stop.station->record()->mpLink ? stop.station->record()->mpLink->linkID : 0;
        }
        rebuilt << link;
    }
    if (rebuilt.size() > 1) {
        QList<long> route;
        for (const Link* link : qAsConst(record->mlLink))
            route << (link ? link->linkID : 0);
        // Two stops on different links follow the place where the route first reaches each
        // link: walking the route from its start until both links have been seen puts the one
        // seen first before the other, so a loop line that passes a link again later still
        // stops there on its first pass. A link the route does not hold comes first (-1).
        auto position = [&route](long linkId) { return int(route.indexOf(linkId)); };
        // With the route 5, 7, 5, 9 the positions are 0 for link 5, 1 for link 7 and 3 for link 9.
        // Stops on the same link are ordered by their distance along the lane instead, so one at
        // 12 comes before one at 40. Equal stops keep their row order.
        std::stable_sort(rebuilt.begin(), rebuilt.end(), [&](const BusStationLine* a, const BusStationLine* b) {
            if (a->linkID == b->linkID)
                return stationDistance(a->busStationID) < stationDistance(b->busStationID);
            return position(a->linkID) < position(b->linkID);
        });
    }
    // Station links the line no longer uses go; the undo copy holds its own.
    for (BusStationLine* link : old)
        if (!rebuilt.contains(link))
            delete link;
    // Until this assignment the record's list may still contain links deleted just above, so
    // nothing may read it in between. listGBusStation() is called afterwards and works with the
    // new list.
    record->mlStationLine = rebuilt;
    mpLine->listGBusStation();
    mlCandidate.clear();
    mlListed.clear();

    if (gpScene) {
        ModifiedItem* entry = nullptr;
        if (mbNewLine) {
            entry = new ModifiedItem(NetItemType::GBusLineType, record->busLineID, ModifiedItem::Added);
        } else {
            entry = new ModifiedItem(NetItemType::GBusLineType, record->busLineID, ModifiedItem::Modified);
            // The undo entry takes the copy together with the deleter that frees its station
            // links. Clearing mpBackup stops the destructor and the next openWindow() from
            // touching an object that is no longer owned here.
            entry->setSavedCopy(mpBackup, &BusLineEditor::deleteLineCopy);
            mpBackup = nullptr;
        }
        gpScene->mlOneOper.append(new OneOper(tr("公交线路编辑"), entry));
    }
    mbNewLine = true;
    close();
}

// The edits lived only in the widgets, so an existing line needs nothing but its undo copy freed.
// A new line was already in the scene and in the scene's line list, and it has to leave both.
void BusLineEditor::closeWindow()
{
    if (mbNewLine && mpLine && gpScene) {
        gpScene->removeItem(mpLine);
        gpScene->mlGBusLine.removeOne(mpLine);
    }
    deleteLineCopy(mpBackup);
    mpBackup = nullptr;
    mbNewLine = true;
    close();
}

// Return saves and Escape cancels. The keypad's Enter is a different key code and does nothing
// here, and other keys are not passed to the base class.
void BusLineEditor::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return)
        save();
    else if (event->key() == Qt::Key_Escape)
        closeWindow();
}

// The window is modal, so the network view behind it gets no wheel input; this handler moves the
// view from here. The modifier test is exact, so Ctrl with Shift falls through to scaling.
void BusLineEditor::wheelEvent(QWheelEvent* event)
{
    if (!gpView)
        return;
    const double d = event->angleDelta().y();
    // One notch forward (120) gives (4/3)^-0.25, about 0.93, and one notch back about 1.07. Large
    // backward turns are capped at 1.5.
    const double f = std::min(1.5, std::pow(4.0 / 3.0, -d / 480.0));
    const double scale = busLineScale();
    QPointF centre = gpView->centerPoint();
    if (event->modifiers() == Qt::ControlModifier) {
        // The step is 1000 m converted to scene units and weighted by the turn: one notch forward
        // moves the centre by about 69 m to the right.
        centre.rx() += 1000.0 / scale * (1 - f);
        gpView->setCenterPoint(centre);
        gpView->centerOn(centre);
    } else if (event->modifiers() == Qt::AltModifier) {
        centre.ry() += 1000.0 / scale * (f - 1);
        gpView->setCenterPoint(centre);
        gpView->centerOn(centre);
    } else {
        gpView->scaleBy(f);
        gpView->centerOn(centre);
    }
}
