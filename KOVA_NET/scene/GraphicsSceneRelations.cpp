// The relations the simulation queries every step: lane connectors per lane, lane connectors
// sharing a connector area, crossing points and items per road.
#include "GraphicsScene.h"

#include <QHash>
#include <QThreadPool>
#include <QVarLengthArray>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "CustomerGraphicsObject.h"
#include "GAccidentZone.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GDecisionPoint.h"
#include "GSignalLamp.h"
#include "GGuideArrow.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GReduceSpeedArea.h"
#include "GeometryTools.h"
#include "NetItemType.h"

namespace {

// The crossing points of one lane connector with the others of its connector areas, sorted
// by distance along the crossing lane connector (ascending).
QList<CrossPointInfo*>* crossPointsOf(GLaneConnector* glc, const QList<GLaneConnector*>* sameArea)
{
    auto* result = new QList<CrossPointInfo*>();
    if (!sameArea)
        return result;
    for (GLaneConnector* other : *sameArea) {
        if (other == glc || other->gConnector() == glc->gConnector() || other->fromGLane() == glc->fromGLane() ||
            other->toGLane() == glc->toGLane())
            continue; // diverging or merging lane connectors do not cross
        const QList<QPointF> crossings = gGeometryTools.lPointTwoLine(glc->centerPoints(), other->centerPoints());
        for (const QPointF& point : crossings) {
            auto* info = new CrossPointInfo();
            info->glc = glc;
            info->otherGlc = other;
            info->point = point;
            int index = -1;
            info->distance = other->distToFirstPoint(point, index, false);
            info->index = index;
            auto at = result->begin();
            while (at != result->end() && (*at)->distance < info->distance)
                ++at;
            result->insert(at, info);
        }
    }
    return result;
}

// Held by buildRelations while it hands its tasks to the pool, and taken by each task before
// it reads anything, its own captures included (so a fixed address, not a captured one).
// The pool orders the hand-over with Qt's own locks, which ThreadSanitizer cannot see; this
// lock shows it the same order.
std::mutex gCrossPointTaskHandOver;

} // namespace

void GraphicsScene::buildRelations()
{
    removeRelations();

    for (GLink* link : mlGLink) {
        for (GLane* lane : link->mlGLane) {
            const long laneId = lane->id();
            for (GConnector* connector : link->mlFromGConnector)
                for (GLaneConnector* glc : connector->gLaneConnectors())
                    if (glc->toGLane() == lane)
                        mhFromGLaneConnector.insertUnique(laneId, glc);
            for (GConnector* connector : link->mlToGConnector)
                for (GLaneConnector* glc : connector->gLaneConnectors())
                    if (glc->fromGLane() == lane)
                        mhToGLaneConnector.insertUnique(laneId, glc);
        }
    }

    // The areas holding each lane connector, in the list's order, each once: one pass over the
    // areas instead of a search of every area for every lane connector.
    QHash<GLaneConnector*, QVarLengthArray<int, 2>> areasHolding;
    for (int a = 0; a < mlGConnectorArea.size(); ++a)
        for (GConnector* connector : mlGConnectorArea.at(a)->gConnectors())
            for (GLaneConnector* glc : connector->gLaneConnectors()) {
                QVarLengthArray<int, 2>& areas = areasHolding[glc];
                if (areas.isEmpty() || areas.last() != a)
                    areas.append(a);
            }
    for (GLaneConnector* glc : mlGLaneConnector) {
        QList<GLaneConnector*>* sameArea = mmGLaneConnectorInSameArea.value(glc, nullptr);
        if (!sameArea) {
            sameArea = new QList<GLaneConnector*>();
            mmGLaneConnectorInSameArea.insert(glc, sameArea);
        }
        // A lane connector in several areas collects from each.
        const auto held = areasHolding.constFind(glc);
        if (held == areasHolding.constEnd())
            continue;
        for (int a : *held)
            for (GConnector* connector : mlGConnectorArea.at(a)->gConnectors())
                for (GLaneConnector* other : connector->gLaneConnectors())
                    if (other != glc)
                        sameArea->append(other);
    }

    // One task per lane connector on the global pool; the results are joined here, in start
    // order, by this thread alone.
    const int count = mlGLaneConnector.size();
    std::vector<QList<CrossPointInfo*>*> results(size_t(count), nullptr);
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    int done = 0;
    {
        std::lock_guard<std::mutex> handOver(gCrossPointTaskHandOver);
        for (int i = 0; i < count; ++i) {
            GLaneConnector* glc = mlGLaneConnector.at(i);
            const QList<GLaneConnector*>* sameArea = mmGLaneConnectorInSameArea.value(glc, nullptr);
            QThreadPool::globalInstance()->start([&, i, glc, sameArea] {
                gCrossPointTaskHandOver.lock();
                gCrossPointTaskHandOver.unlock();
                QList<CrossPointInfo*>* list = crossPointsOf(glc, sameArea);
                std::lock_guard<std::mutex> guard(doneMutex);
                results[size_t(i)] = list;
                ++done;
                doneSignal.notify_one();
            });
        }
    }
    {
        std::unique_lock<std::mutex> lock(doneMutex);
        doneSignal.wait(lock, [&] { return done == count; });
    }
    for (int i = 0; i < count; ++i) {
        GLaneConnector* glc = mlGLaneConnector.at(i);
        if (QList<CrossPointInfo*>* old = mmCrossPointInfo.value(glc, nullptr)) {
            qDeleteAll(*old);
            delete old;
        }
        mmCrossPointInfo.insert(glc, results[size_t(i)]);
    }

    for (GLink* link : mlGLink)
        link->mpGDecisionPoint = nullptr;
    // Several decision points on one link: the last one of the list wins.
    for (GDecisionPoint* point : mlGDecisionPoint) {
        GLink* link = point->mpGLink;
        if (!link)
            continue;
        link->mpGDecisionPoint = point;
        link->mrDeciPointDist = gGeometryTools.distToFirstPoint(point->pos(), link->mlCenterPoint);
    }
    for (GGuideArrow* arrow : mlGGuideArrow)
        mhGGuideArrowOnLane.insert(arrow->gLane(), arrow);
    for (GSignalLamp* lamp : mlGSignalLamp)
        if (lamp)
            mhGSignalLampOnLaneObject.insertUnique(lamp->laneObject(), lamp);
    for (GReduceSpeedArea* area : mlGReduceSpeedArea)
        if (area->laneObject())
            mhGReduceSpeedAreaOnLaneObject.insertUnique(area->laneObject(), area);

    for (CustomerGraphicsObject* item : mlCustomerItem)
        mhCustomerItemOnRoad.insert(item->road(), item);
    for (CustomerGraphicsObject* item : mlFutureCustomerItem)
        mhCustomerItemOnRoad.insert(item->road(), item);
    mbRelationsBuilt.store(true, std::memory_order_release);
}

void GraphicsScene::removeRelations()
{
    mbRelationsBuilt.store(false, std::memory_order_release);
    mhFromGLaneConnector.clear();
    mhToGLaneConnector.clear();
    for (QList<GLaneConnector*>* list : mmGLaneConnectorInSameArea)
        delete list;
    mmGLaneConnectorInSameArea.clear();
    for (QList<CrossPointInfo*>* list : mmCrossPointInfo) {
        qDeleteAll(*list);
        delete list;
    }
    mmCrossPointInfo.clear();
    for (GLink* link : qAsConst(mlGLink)) {
        link->mpGDecisionPoint = nullptr;
        link->mrDeciPointDist = -1.0;
    }
    mhGSignalLampOnLaneObject.clear();
    mhGReduceSpeedAreaOnLaneObject.clear();
    mhGGuideArrowOnLane.clear();
    mhCustomerItemOnRoad.clear();
    // The next run switches an accident zone through its intervals again.
    for (CustomerGraphicsObject* item : qAsConst(mlCustomerItem)) {
        if (!item || item->type() != NetItemType::GAccidentZoneType)
            continue;
        auto* zone = dynamic_cast<GAccidentZone*>(item);
        AccidentZone* record = zone ? zone->record() : nullptr;
        if (!record || record->intervals.size() <= 1)
            continue;
        for (int i = 1; i < record->intervals.size(); ++i)
            if (AccidentZoneInterval* interval = record->intervals.at(i))
                interval->applied = false;
    }
}

const QList<CrossPointInfo*>* GraphicsScene::lCrossPointInfo(GLaneConnector* glc) const
{
    // Sorted when built: the simulation threads read the list as it stands.
    return mmCrossPointInfo.value(glc, nullptr);
}

bool GraphicsScene::judgeGlcHaveCrossPoint(GLaneConnector* glc) const
{
    return mmCrossPointInfo.contains(glc);
}

QList<GLaneConnector*>* GraphicsScene::lGLaneConnectorInSameArea(GLaneConnector* glc) const
{
    return mmGLaneConnectorInSameArea.value(glc, nullptr);
}

QList<GLaneConnector*>* GraphicsScene::lGLaneConnectorMerging(long laneId) const
{
    return new QList<GLaneConnector*>(mhFromGLaneConnector.values(laneId));
}

QList<GSignalLamp*> GraphicsScene::lGSignalLampOnLaneObject(ILaneObject* laneObject) const
{
    return mhGSignalLampOnLaneObject.values(laneObject);
}

QList<GReduceSpeedArea*> GraphicsScene::lGReduceSpeedAreaOnLaneObject(ILaneObject* laneObject) const
{
    return mhGReduceSpeedAreaOnLaneObject.values(laneObject);
}
