// The signal lamps of every lane and lane connector, taken from the scene at a run's start: the
// lamps of a lane object do not change during a run, so a vehicle's step looks them up without
// the scene's per-call list. Taken and cleared by the manager thread while no vehicle is driven;
// read by the threads that drive.
#pragma once
#include <QHash>
#include <QVector>
#include <atomic>

class GSignalLamp;
class GraphicsScene;
class ILaneObject;

class LampsOnLaneObjects
{
public:
    // The lamps of every lane and lane connector of the scene, in the scene's order.
    static void take(GraphicsScene* scene);
    static void clear();
    // The lamps on the lane object as the scene listed them at the run's start, or null outside a
    // run and for a lane object the run did not know: then the scene is asked.
    static const QVector<GSignalLamp*>* of(ILaneObject* laneObject);

private:
    static QHash<const ILaneObject*, QVector<GSignalLamp*>> shLamps;
    static std::atomic<bool> sbTaken;
};
