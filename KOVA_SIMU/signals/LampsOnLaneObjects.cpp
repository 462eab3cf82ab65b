/*
 * Asks the scene once for the lamps of each lane and lane connector and keeps them in a static
 * hash, from which of() answers while sbTaken is set.
 */
#include "LampsOnLaneObjects.h"

#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GSignalLamp.h"
#include "GraphicsScene.h"

QHash<const ILaneObject*, QVector<GSignalLamp*>> LampsOnLaneObjects::shLamps;
std::atomic<bool> LampsOnLaneObjects::sbTaken{false};

void LampsOnLaneObjects::take(GraphicsScene* scene)
{
    // Comes before the null check, so a null scene still drops the previous run's table.
    clear();
    if (!scene)
        return;
    auto add = [&](ILaneObject* object) {
        const QList<GSignalLamp*> lamps = scene->lGSignalLampOnLaneObject(object);
        shLamps.insert(object, lamps.toVector());
    };
    for (GLink* link : qAsConst(scene->mlGLink))
        for (GLane* lane : qAsConst(link->mlGLane))
            if (lane)
                add(lane);
    for (GConnector* connector : qAsConst(scene->mlGConnector))
        for (GLaneConnector* laneConnector : connector->gLaneConnectors())
            if (laneConnector)
                add(laneConnector);
    // Set after the last insert; until then of() returns null without touching the hash.
    sbTaken.store(true);
}

void LampsOnLaneObjects::clear()
{
    sbTaken.store(false);
    shLamps.clear();
}

const QVector<GSignalLamp*>* LampsOnLaneObjects::of(ILaneObject* laneObject)
{
    if (!sbTaken.load(std::memory_order_relaxed))
        return nullptr;
    const auto found = shLamps.constFind(laneObject);
    // The pointer leads into the hash itself, so it must not be kept past the next take() or
    // clear().
    return found == shLamps.constEnd() ? nullptr : &found.value();
}
