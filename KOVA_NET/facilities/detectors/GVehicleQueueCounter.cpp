/*
 * Places a queue counter on its lane or lane connector and frees what a run has gathered. The base
 * class keeps the binding and the marker, while this class adds the search for the road section
 * and the release of the samples. A changed distance is followed by a new placement only if it was
 * accepted.
 */
#include "GVehicleQueueCounter.h"

#include "ILane.h"
#include "ILaneConnector.h"
#include "NetworkSettings.h"
#include "VehiQueue.h"

namespace {
const LanePointStyle kQueueCounterStyle{1.0, true, 0.15, true};
} // namespace

GVehicleQueueCounter::GVehicleQueueCounter(VehicleQueueCounter* record, QGraphicsObject*)
    : LanePointDetector<VehicleQueueCounter>(record, kQueueCounterStyle)
{}

GVehicleQueueCounter::~GVehicleQueueCounter()
{
    releaseVehiQueue();
}

GVehicleQueueCounter* GVehicleQueueCounter::iToGVehicleQueueCounter(IVehicleQueueCounter* counter)
{
    return dynamic_cast<GVehicleQueueCounter*>(counter);
}

ISection* GVehicleQueueCounter::section() const
{
    if (mpLink)
        return mpLink;
    return mpConnector;
}

void GVehicleQueueCounter::adjust()
{
    if (!mpLane && !mpLaneConnector)
        return;
    // The items of rebuilt lanes or lane connectors are re-bound first.
    if (gpScene) {
        if (mpLane)
            gpScene->removeAndAdjustItemByGLane(NetItemType::GVehicleQueueCounterType);
        else
            gpScene->removeAndAdjustItemByGLaneConnector(NetItemType::GVehicleQueueCounterType);
    }
    // The scene call may have changed the binding, so it is tested again before placing.
    if (!mpLane && !mpLaneConnector)
        return;
    replace();
}

void GVehicleQueueCounter::releaseVehiQueue()
{
    miReportedPeriod = 1;
    // Emptied first, as the samples belong to the table by period and are deleted below.
    mhQueueBySecond.clear();
    const QList<VehiQueue*> owned = mhQueueByPeriod.takeEverything();
    for (VehiQueue* sample : owned) {
        // Only the list of pointers is emptied; the vehicles are not deleted with the sample.
        sample->mlVehicle.clear();
        delete sample;
    }
    mlQueuedVehicle.clear();
}

void GVehicleQueueCounter::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    paintMarker(painter, NetworkSettings::ofOpenNetwork().display.facilities.queueCounters);
}

void GVehicleQueueCounter::setDistToStart(double dist, UnitOfMeasure unit)
{
    if (takeDistToStart("IVehicleQueueCounter.setDistToStart", dist, unit))
        adjust();
}
