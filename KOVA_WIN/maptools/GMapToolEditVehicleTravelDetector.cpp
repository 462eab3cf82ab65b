/*
 * Places two kinds of travel-time detector, each by two clicks, with separate state for each kind.
 * A click goes first to the pedestrian areas, then to existing vehicle detectors, then to the
 * lanes. For vehicles, mbStartPlaced says which end comes next and the working record carries the
 * id and the start from the first click to the second. For pedestrians, the pending start and its
 * record wait in the tool until the second click completes the pair and the manager takes it.
 */
#include "GMapToolEditVehicleTravelDetector.h"

#include <QMouseEvent>

#include "DBTools.h"
#include "EditorBoxes.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IGraphicsRegionItem.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "LaneObjectClick.h"
#include "PedestrianModelAccess.h"
#include "PedestrianTravelDetector.h"
#include "PedestriansManager.h"
#include "TGraphicsPedestrianTravelDetector.h"
#include "VehicleTravelDetector.h"
#include "VehicleTravelDetectorEditor.h"

namespace {

// The two ends of a detector's record, one at a time.
struct TravelEndFields
{
    long& roadId;
    int& laneNumber;
    int& toLaneNumber;
    double& dist;
    double& x;
    double& y;
};

// The struct holds references into r, so assigning to its fields writes the record, and it must
// not outlive r. The order in the braces must follow the order of the fields: neighbours share a
// type, so a swap would still compile.
TravelEndFields endFields(VehicleTravelDetector& r, bool start)
{
    if (start)
        return {r.startRoadId, r.start_laneNumber, r.start_toLaneNumber, r.startDist, r.startX, r.startY};
    return {r.teminalRoadId, r.teminal_laneNumber, r.teminal_toLaneNumber, r.teminalDist, r.teminalX, r.teminalY};
}

// Copies the id, the name and both ends only. Other fields of the target keep their values, which
// matters when the target is the record the start item already uses.
void copyPlacement(VehicleTravelDetector& from, VehicleTravelDetector& to)
{
    to.detectorId = from.detectorId;
    to.name = from.name;
    for (bool start : {true, false}) {
        TravelEndFields a = endFields(from, start);
        TravelEndFields b = endFields(to, start);
        b.roadId = a.roadId;
        b.laneNumber = a.laneNumber;
        b.toLaneNumber = a.toLaneNumber;
        b.dist = a.dist;
        b.x = a.x;
        b.y = a.y;
    }
}

} // namespace

GMapToolEditVehicleTravelDetector::GMapToolEditVehicleTravelDetector(
    std::function<VehicleTravelDetectorEditor*()> editor)
    : mpWorking(std::make_unique<VehicleTravelDetector>()), mEditor(std::move(editor))
{}

GMapToolEditVehicleTravelDetector::~GMapToolEditVehicleTravelDetector()
{
    dropPendingPedestrianStart();
}

void GMapToolEditVehicleTravelDetector::activate()
{
    GMapTool::activate();
    mpPedestriansManager = PedestrianModelAccess::manager();
}

void GMapToolEditVehicleTravelDetector::deactivate()
{
    // The pending start was built with the manager, so it is deleted before the tool lets go of
    // the manager.
    dropPendingPedestrianStart();
    mpPedestriansManager = nullptr;
    GMapTool::deactivate();
}

// With nothing pending this deletes null, which does nothing, so deactivation followed by
// destruction needs no extra check.
void GMapToolEditVehicleTravelDetector::dropPendingPedestrianStart()
{
    // The start end owns the pending record; its removal notice forgets both.
    delete mpPendingStart;
    mpPendingStart = nullptr;
    mpPendingRecord = nullptr;
}

bool GMapToolEditVehicleTravelDetector::placePedestrianEnd(QPointF point)
{
    // The manager pointer is a QPointer and turns null if the manager is destroyed while the tool
    // is active; clicks in pedestrian areas then fall through to the vehicle detectors.
    IGraphicsRegionItem* area = gpScene->identifyGPedestrianArea(point);
    if (!area || area->isObstacle() || !area->getItem() || !mpPedestriansManager)
        return false;
    QGraphicsItem* areaItem = area->getItem();
    // Stored positions are in the coordinates of the area item, not scene pixels. The two ends may
    // lie in different areas, so each is paired with its own region id.
    const QPointF local = areaItem->mapFromScene(point);
    if (!mpPendingRecord) {
        auto* record = new PedestrianTravelDetector();
        record->startPosX = local.x();
        record->startPosY = local.y();
        record->startRegionId = int(area->getId());
        mpPendingRecord = record;
        mpPendingStart = new TGraphicsPedestrianTravelDetector(record, mpPedestriansManager, true, areaItem);
        // The start end can be removed elsewhere while it waits for its partner. The notice then
        // clears both pointers, so the next click begins a new pair instead of writing to a record
        // that is gone.
        connect(mpPendingStart, &TGraphicsPedestrianTravelDetector::sigSelfRemoved, this,
                [this](TGraphicsPedestrianTravelDetector* item) {
                    if (item != mpPendingStart)
                        return;
                    mpPendingStart = nullptr;
                    mpPendingRecord = nullptr;
                });
        return true;
    }
    long id = 0;
    // Drawn only at the second click, so a start that is dropped uses up no id.
    if (!IdAllocator::current().next(QStringLiteral("PedestrianTravelDetector"), id) || id <= 0) {
        // The start end stays, so that the next click can try the end again.
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取行程时间检测器ID时发生错误！"));
        return true;
    }
    mpPendingRecord->endPosX = local.x();
    mpPendingRecord->endPosY = local.y();
    mpPendingRecord->endRegionId = int(area->getId());
    mpPendingRecord->pedestrianTravelDetectorId = int(id);
    mpPendingRecord->name = QString::number(id);
    auto* end = new TGraphicsPedestrianTravelDetector(mpPendingRecord, mpPedestriansManager, false, areaItem);
    TGraphicsPedestrianTravelDetector* start = mpPendingStart;
    // From here the pair leaves the tool. Without the disconnect, a later removal of the start
    // would still call back here; without the cleared pointers, deactivation would delete a start
    // that is already placed, and the next click would write over its record.
    disconnect(start, &TGraphicsPedestrianTravelDetector::sigSelfRemoved, this, nullptr);
    mpPendingStart = nullptr;
    mpPendingRecord = nullptr;
    start->setPairItem(end);
    end->setPairItem(start);
    mpPedestriansManager->addPedestrianTravelDetector(qMakePair(start, end));
    return true;
}

GVehicleTravelDetector* GMapToolEditVehicleTravelDetector::place(const LaneObjectClick& click, QPointF point,
                                                                 bool start)
{
    // Only a start draws an id. An end reuses the id and name left in the working record, so null
    // can come back for a start alone.
    if (start) {
        mpWorking->empty();
        long id = 0;
        if (!IdAllocator::current().next(QStringLiteral("VehicleTravelDetector"), id) || id <= 0) {
            EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取行程时间检测器ID时发生错误！"));
            return nullptr;
        }
        mpWorking->detectorId = id;
        mpWorking->name = QString::number(id);
    }
    // Refers into the working record, so the assignments below, and those after adjust, change
    // that record directly.
    TravelEndFields end = endFields(*mpWorking, start);
    end.roadId = click.roadId;
    // A detector end on a lane lies across the whole link: lane numbers 0 mark an end on a link.
    end.laneNumber = click.laneConnector ? click.laneNumber : 0;
    end.toLaneNumber = click.laneConnector ? click.toLaneNumber : 0;
    end.dist = click.distance;
    end.x = point.x();
    end.y = point.y();

    // The end joins the start item's record, so both items show and run with the same values.
    VehicleTravelDetector* record = nullptr;
    if (!start) {
        // Exactly one item with this id means the start is still in the scene. If it was removed
        // between the clicks the list is empty, and the end gets a record of its own, filled with
        // both ends from the working record.
        const QList<GVehicleTravelDetector*> placed = gpScene->findGVehicleTravelDetectorById(mpWorking->detectorId);
        if (placed.size() == 1)
            record = placed.first()->record();
    }
    if (!record)
        record = new VehicleTravelDetector();
    copyPlacement(*mpWorking, *record);
    auto* item = new GVehicleTravelDetector(record, start, nullptr);
    gpScene->addItem(item);
    gpScene->mlGVehicleTravelDetector.append(item);
    item->setFlag(QGraphicsItem::ItemIsMovable, true);
    // Runs after the record is filled and before the read-back below, which needs the position the
    // item has settled on.
    item->adjust();
    // The item puts its end on its section's line; the working record follows, so that the end
    // placed next does not move this one back to the mouse.
    TravelEndFields placed = endFields(*record, start);
    end.x = placed.x;
    end.y = placed.y;
    end.laneNumber = placed.laneNumber;
    end.toLaneNumber = placed.toLaneNumber;
    return item;
}

void GMapToolEditVehicleTravelDetector::mouseReleaseEvent(QMouseEvent* event)
{
    if (!event || event->button() != Qt::RightButton || !view() || !gpScene || !mEditor)
        return;
    const QPointF point = view()->mapToScene(event->pos());
    // A click taken by the pedestrian side leaves mbStartPlaced alone, so a pedestrian pair can be
    // placed between a vehicle start and its end.
    if (placePedestrianEnd(point))
        return;
    if (GVehicleTravelDetector* detector = gpScene->identifyGVehicleTravelDetector(point)) {
        if (VehicleTravelDetectorEditor* editor = mEditor())
            editor->openWindow(detector, false);
        return;
    }
    LaneObjectClick click;
    if (!LaneObjectClick::at(point, click))
        return;
    // Flipped before placing, so the new value names the end being placed: the first click turns
    // false to true and places a start, the second turns true to false and places the end. After a
    // failed id draw the flag would stay true and the next click would place an end without a
    // start, hence the reset below.
    mbStartPlaced = !mbStartPlaced;
    GVehicleTravelDetector* item = place(click, point, mbStartPlaced);
    if (!item) {
        mbStartPlaced = false; // the next click places a start again
        return;
    }
    // The window opens only once the end is in place; after the first click the start item just
    // waits in the scene.
    if (!mbStartPlaced)
        if (VehicleTravelDetectorEditor* editor = mEditor())
            editor->openWindow(item, true);
}
