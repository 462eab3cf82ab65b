// The scene's signal control: loading controllers, coordination lines and lamp items,
// lookups over the controllers, and the lamp index by lane object.
#include <QLineF>

#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GSignalLamp.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "SignalStore.h"
#include "TrafficLightMainline.h"

namespace scene_signals {

// Segment index of the foot of `at` on the line and the lamp's fraction of that segment.
void placeOnLine(const QPointF& at, const QList<QPointF>& line, double segmentLength, int& index, double& fraction,
                 int searchIndex)
{
    // The index goes out as it came, even when it lies outside the line: for -1 the caller gets
    // index -1 and fraction 0, and nothing is read from the list.
    index = searchIndex;
    fraction = 0;
    if (index < 0 || index >= line.size())
        return;
    // The distance runs straight from `at` itself to the line's point at the index: 5 away on a
    // segment of length 20 gives 0.25. A length of 0 gives 0 instead of a division by zero.
    fraction = segmentLength > 0 ? QLineF(at, line.at(index)).length() / segmentLength : 0;
}

} // namespace scene_signals

// Adds to mlTrafficLight without clearing it, as loadSignalGroup does, so controllers and groups
// share one list. Ids that yield no controller are skipped, which keeps null pointers out of it.
void GraphicsScene::loadTrafficLight(SignalStore& store)
{
    QList<long> ids;
    store.controllerIds(ids).recorded();
    for (long id : ids)
        if (SignalController* controller = store.controller(id).recorded())
            mlTrafficLight.append(controller);
}

// Groups land behind whatever the list already holds. The controller lookups keep the last match,
// so a group loaded after a controller with the same id or name is the one they return.
void GraphicsScene::loadSignalGroup(SignalStore& store)
{
    QList<long> ids;
    store.groupIds(ids).recorded();
    for (long id : ids)
        if (SignalController* controller = store.group(id).recorded())
            mlTrafficLight.append(controller);
}

void GraphicsScene::loadMainline(SignalStore& store)
{
    mlTrafficLightMainline.clear();
    QList<long> ids;
    store.mainlineIds(ids).recorded();
    for (long id : ids)
        if (TrafficLightMainline* mainline = store.mainline(id).recorded())
            mlTrafficLightMainline.append(mainline);
}

// Needs the lanes and lane connectors in place first: a lamp is bound to one of them by id, and a
// record whose lane object is not found is deleted without making a lamp.
void GraphicsScene::loadSignalLamp(SignalStore& store)
{
    mlGSignalLamp.clear();
    QList<long> ids;
    store.lampIds(ids).recorded();
    for (long id : ids) {
        SignalLamp* record = store.lamp(id).recorded();
        if (!record)
            continue;
        const QPointF at(record->x, record->y);
        ILaneObject* laneObject = nullptr;
        int index = -1;
        double fraction = 0;
        QPointF foot;
        // A non-zero toLaneID puts the lamp on the lane connector from laneID to toLaneID; 0 puts
        // it on the lane laneID itself.
        if (record->toLaneID != 0) {
            GLaneConnector* glc = findGLaneConnectorByID(record->laneID, record->toLaneID);
            if (!glc) {
                delete record;
                continue;
            }
            const QList<QPointF> line = glc->centerPoints().toList();
            int found = -1;
            gGeometryTools.getNearestProofFromPointToPoints(at, line, foot, found, 0);
            // segmLength is asked only for a segment that was found; if the search leaves found at
            // -1, the lamp gets index -1 and fraction 0.
            scene_signals::placeOnLine(at, line, found >= 0 ? glc->segmLength(found) : 0, index, fraction, found);
            LaneConnector* lc = glc->laneConnectorRecord();
            // The lane numbers are taken afresh from the two lanes; if either lane is missing, the
            // record keeps the numbers it came with.
            if (lc && lc->mpFromLane && lc->mpToLane) {
                record->toLaneNumber = lc->mpToLane->serialNumber;
                record->fromLaneNumber = lc->mpFromLane->serialNumber;
            }
            laneObject = glc;
        } else {
            GLane* lane = findGLaneByLaneID(record->laneID);
            if (!lane || !lane->centerPoints()) {
                delete record;
                continue;
            }
            const QList<QPointF>& line = *lane->centerPoints();
            int found = -1;
            gGeometryTools.getNearestProofFromPointToPoints(at, line, foot, found, 0);
            scene_signals::placeOnLine(at, line, found >= 0 ? lane->segmLength(found) : 0, index, fraction, found);
            laneObject = lane;
        }
        auto* lamp = new GSignalLamp(laneObject, record, nullptr);
        // The group id is the record's controller id already (see GSignalLamp::groupId).
        lamp->setSegmentIndex(index);
        lamp->setSegmentFraction(fraction);
        putGSignalLampToMap(lamp);
        mlGSignalLamp.append(lamp);
        addItem(lamp);
    }
}

// Walks the whole list and keeps the last match: with ids 3, 7, 3 a search for 3 gives the third
// controller. Null when none matches.
SignalController* GraphicsScene::findTrafficLightById(int id) const
{
    SignalController* found = nullptr;
    for (SignalController* controller : mlTrafficLight)
        if (controller && controller->id() == id)
            found = controller;
    return found;
}

SignalController* GraphicsScene::findTrafficLightByName(const QString& name) const
{
    SignalController* found = nullptr;
    for (SignalController* controller : mlTrafficLight)
        if (controller && controller->name() == name)
            found = controller;
    return found;
}

// Plan ids are matched across all controllers, so an id used under two of them gives the plan of
// the later one. Controllers are used without a null test, which relies on the loads appending no
// null.
SignalPlan* GraphicsScene::findSignalPlanById(int id) const
{
    SignalPlan* found = nullptr;
    for (SignalController* controller : mlTrafficLight)
        for (SignalPlan* plan : controller->plans())
            if (plan && plan->id() == id)
                found = plan;
    return found;
}

SignalPlan* GraphicsScene::findSignalPlanByName(const QString& name) const
{
    SignalPlan* found = nullptr;
    for (SignalController* controller : mlTrafficLight)
        for (SignalPlan* plan : controller->plans())
            if (plan && plan->name() == name)
                found = plan;
    return found;
}

SignalPhase* GraphicsScene::findSignalPhaseById(long id) const
{
    SignalPhase* found = nullptr;
    for (SignalController* controller : mlTrafficLight)
        for (SignalPlan* plan : controller->plans())
            for (SignalPhase* phase : plan->getPhases())
                if (phase && phase->id() == id)
                    found = phase;
    return found;
}

TrafficLightMainline* GraphicsScene::findTrafficLightMainlineById(int id) const
{
    TrafficLightMainline* found = nullptr;
    for (TrafficLightMainline* mainline : mlTrafficLightMainline)
        if (mainline && mainline->id == id)
            found = mainline;
    return found;
}

// The first lamp on a lane object holds its entry; a second one on the same object stays reachable
// through mlGSignalLamp but is not indexed.
void GraphicsScene::putGSignalLampToMap(GSignalLamp* lamp)
{
    if (!lamp)
        return;
    // One write lock for the test and the insertion: the driving threads read the index.
    mhGSignalLampOnLaneObject.insertIfKeyAbsent(lamp->laneObject(), lamp);
}

// Answers false also for a lamp that was never entered, such as the second one on a lane object.
bool GraphicsScene::removeGSignalLampFromMap(GSignalLamp* lamp)
{
    if (!lamp)
        return false;
    int removed = mhGSignalLampOnLaneObject.remove(lamp->laneObject(), lamp);
    // A lamp re-bound to another lane object may still sit under its old key.
    if (removed == 0)
        removed = mhGSignalLampOnLaneObject.write([lamp](auto& hash) {
            int count = 0;
            for (auto it = hash.begin(); it != hash.end();) {
                if (it.value() == lamp) {
                    // erase answers the next position, so only the other branch steps forward; a
                    // step here as well would skip an entry.
                    it = hash.erase(it);
                    ++count;
                } else {
                    ++it;
                }
            }
            return count;
        });
    return removed > 0;
}

GSignalLamp* GraphicsScene::findGSignalLampById(long id) const
{
    for (GSignalLamp* lamp : mlGSignalLamp)
        if (lamp && lamp->id() == id)
            return lamp;
    return nullptr;
}

// Takes the first lamp listed among the items in the tolerance box, so the point need not hit the
// lamp exactly.
GSignalLamp* GraphicsScene::identifyGSignalLamp(QPointF point) const
{
    for (QGraphicsItem* item : items(toleranceBox(point)))
        if (item->type() == NetItemType::GSignalLampType)
            return static_cast<GSignalLamp*>(item);
    return nullptr;
}
