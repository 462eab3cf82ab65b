/*
 * Binds a data collector to its place, derives the speed cap from the road there and cleans up the
 * tables of a run. The base class does the placing and holds the lane or lane connector, which the
 * cap is worked out from, so placing has to come first. A new distance goes into the record before
 * the item is placed again.
 */
#include "GVehicleDrivInfoCollector.h"

#include <algorithm>

#include "NetworkSettings.h"
#include "VehicleStatus.h"

namespace {
const LanePointStyle kCollectorStyle{0.5, false, 0.2, false};
constexpr double kSpeedCapKmh = 150;
} // namespace

GVehicleDrivInfoCollector::GVehicleDrivInfoCollector(VehicleDrivInfoCollector* record)
    : LanePointDetector<VehicleDrivInfoCollector>(record, kCollectorStyle)
{
    calcLimitSpeed();
}

GVehicleDrivInfoCollector::~GVehicleDrivInfoCollector()
{
    relaeseVehiStatus();
}

GVehicleDrivInfoCollector* GVehicleDrivInfoCollector::iToGVehicleDrivInfoCollector(IVehicleDrivInfoCollector* collector)
{
    return dynamic_cast<GVehicleDrivInfoCollector*>(collector);
}

// A connector takes the limit of the link it starts from. A limit of 60 km/h becomes 16.67 m/s
// before the change to pixels, while 180 is cut to 150; with no link found the cap itself applies.
void GVehicleDrivInfoCollector::calcLimitSpeed()
{
    GLink* governing = mpLane ? mpLane->gLink() : nullptr;
    if (!governing && mpLaneConnector && mpLaneConnector->gConnector())
        governing = mpLaneConnector->gConnector()->fromGLink();
    const double kmh = governing ? std::min(kSpeedCapKmh, governing->limitSpeed(Default)) : kSpeedCapKmh;
    mrLimitSpeed = NetUnits::metresToPixels(kmh / 3.6);
}

void GVehicleDrivInfoCollector::moveToRecordPlace()
{
    LanePointDetector<VehicleDrivInfoCollector>::moveToRecordPlace();
    calcLimitSpeed();
}

void GVehicleDrivInfoCollector::adjust()
{
    if (!mpLane && !mpLaneConnector)
        return;
    // The items of rebuilt lanes or lane connectors are re-bound first.
    if (gpScene) {
        if (mpLane)
            gpScene->removeAndAdjustItemByGLane(NetItemType::GVehicleDrivInfoCollecterType);
        else
            gpScene->removeAndAdjustItemByGLaneConnector(NetItemType::GVehicleDrivInfoCollecterType);
    }
    // Tested again because the scene call above may have changed the binding.
    if (!mpLane && !mpLaneConnector)
        return;
    replace();
    prepareGeometryChange();
}

void GVehicleDrivInfoCollector::relaeseVehiStatus()
{
    miReportedPeriod = 1;
    // These two tables only point to records owned by the table by vehicle, so they are emptied
    // before the records are deleted.
    mhStatusByTime.clear();
    mhStatusByPeriod.clear();
    const QList<VehicleStatus*> owned = mhStatusByVehicle.takeEverything();
    qDeleteAll(owned);
}

void GVehicleDrivInfoCollector::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    paintMarker(painter, NetworkSettings::ofOpenNetwork().display.facilities.dataCollectors);
}

void GVehicleDrivInfoCollector::setDistToStart(double dist, UnitOfMeasure unit)
{
    if (takeDistToStart("IVehicleDrivInfoCollector.setDistToStart", dist, unit))
        adjust();
}
