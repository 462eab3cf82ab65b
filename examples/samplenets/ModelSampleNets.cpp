/*
 * Prepares an already built sample network for showing: run and display settings, emission
 * classes, an evaluation area, detectors and live charts. The emission functions work on the
 * shared emissionsState(): addSampleTypesToEmissionTable adds missing rows and
 * useSampleEmissionClasses sets classes only on rows that exist, so it has to be called second.
 * The two detector functions go through one pair of helpers that make, name and list the
 * detectors, and they return the first refusal as text.
 */
#include "ModelSampleNets.h"

#include <QHash>
#include <QRectF>
#include <mutex>
#include <shared_mutex>

#include "EmissionsSettings.h"
#include "EmissionsSqlOperate.h"
#include "EmissionsState.h"
#include "GEvaluateArea.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "ILane.h"
#include "ILink.h"
#include "IVehicleQueueCounter.h"
#include "IVehicleTravelDetector.h"
#include "JunctionChartConfig.h"
#include "JunctionSqlOperate.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaSimuGlobals.h"
#include "NetDisplayConfig.h"
#include "NetInterface.h"
#include "NetworkSettings.h"
#include "SimulateConfiguration.h"
#include "VehicleType.h"

namespace samplenets {

void applySamplePresentation()
{
    NetworkSettings::ofOpenNetwork().runSettings.simuTimeInterval = 600;
    NetworkSettings::ofOpenNetwork().runSettings.setAcceMultiples(4);
    NetDisplayConfig& display = NetworkSettings::ofOpenNetwork().display;
    display.connector.id.shown = false;
    display.connector.name.shown = false;
    display.link.id.shown = false;
    display.link.name.shown = false;
    display.facilities.signalLampIds = false;
    display.vehicle.id.shown = false;
}

namespace {
const QHash<QString, QString>& sampleEmissionClasses()
{
    static const QHash<QString, QString> classes{{sampleCarTypeName(), QStringLiteral("小轿车")},
                                                 {sampleCoachTypeName(), QStringLiteral("大客车")}};
    return classes;
}
} // namespace

void addSampleTypesToEmissionTable()
{
    QHash<long, VehicleType> types;
    {
        // The shared lock covers only the copy of the type table; the loop below works on that
        // copy after the lock is released.
        std::shared_lock<std::shared_mutex> lock(VehicleType::mlock);
        types = ghVehicleType;
    }
    // Rows are keyed by vehicle type id. A type already in the table is skipped, so a class it has
    // been given is kept.
    for (auto it = types.constBegin(); it != types.constEnd(); ++it)
        if (sampleEmissionClasses().contains(it->vehicleTypeName) && !emissionsState().vehicles.contains(it.key()))
            emissionsState().vehicles.insert(it.key(), {it.value(), noEmissionClass()});
}

bool useSampleEmissionClasses(bool store)
{
    // Only rows whose type name is one of the two sample names change; a sample type with no row
    // gets no class here.
    for (auto it = emissionsState().vehicles.begin(); it != emissionsState().vehicles.end(); ++it)
        if (sampleEmissionClasses().contains(it->vehicleType.vehicleTypeName))
            it->emissionClass = sampleEmissionClasses().value(it->vehicleType.vehicleTypeName);
    return !store || (emissionsState().sql.storeEmissionVehicles({}));
}

GEvaluateArea* addEmissionAreaOverTheNetwork(const QString& name, double margin)
{
    if (!gpScene)
        return nullptr;
    // A null QRectF takes the first link's bounds when united with them. With no links it stays
    // null, and a margin of 5 then gives an area from (-5, -5) to (5, 5).
    QRectF all;
    for (GLink* link : gpScene->mlGLink)
        all |= link->polygon().boundingRect();
    auto* area = new GEvaluateArea(1);
    area->setName(name);
    // Scene y grows downwards, so bottomRight holds the largest x and y. Links spanning (0, 0) to
    // (200, 50) with a margin of 5 give the corners (205, 55) and (-5, -5).
    area->setCorners(all.bottomRight() + QPointF(margin, margin), all.topLeft() - QPointF(margin, margin));
    area->normalizeCorners();
    area->collectRoads();
    gpScene->addCustomerItem(area);
    emissionsState().areas.insert(1, area);
    return area;
}

namespace {

// A named queue counter `metres` along the lane; false when refused.
bool addQueueCounter(NetInterface* net, ILane* lane, double metres, const QString& name, SampleNetwork& out)
{
    IVehicleQueueCounter* counter = lane ? net->createVehiQueueCounterOnLink(lane, metres, Metric) : nullptr;
    if (!counter)
        return false;
    counter->setName(name);
    out.queueCounters.append(counter);
    return true;
}

// A named travel-time detector from `fromMetres` along `from` to `toMetres` along `to`.
bool addTravelDetector(NetInterface* net, ILink* from, ILink* to, double fromMetres, double toMetres,
                       const QString& name, SampleNetwork& out)
{
    const QList<IVehicleTravelDetector*> pair =
        (from && to) ? net->createVehicleTravelDetector_link2link(from, to, fromMetres, toMetres, Metric)
                     : QList<IVehicleTravelDetector*>();
    if (pair.isEmpty())
        return false;
    for (IVehicleTravelDetector* end : pair)
        end->setName(name);
    out.travelDetectors += pair;
    return true;
}

} // namespace

QString addTollPlazaDetectors(NetInterface* net, SampleNetwork& plaza)
{
    if (!net || plaza.links.size() < 2 || plaza.entryLinks.isEmpty() || plaza.exitLinks.isEmpty())
        return QStringLiteral("no toll plaza to equip");
    // Vehicles queue before the toll points, where they stop to pay.
    const QList<ILane*> lanes = plaza.links.at(1)->lanes();
    // Lane index 0 gets the name "收费车道1排队". A refusal returns at once, and the counters already
    // made stay listed in plaza.queueCounters.
    for (int i = 0; i < lanes.size(); ++i)
        if (!addQueueCounter(net, lanes.at(i), kTollPointStart, QStringLiteral("收费车道%1排队").arg(i + 1), plaza))
            return QStringLiteral("queue counter on toll lane %1 refused").arg(i + 1);
    if (!addTravelDetector(net, plaza.entryLinks.first(), plaza.exitLinks.first(), 10, 100,
                           QStringLiteral("收费站行程时间"), plaza))
        return QStringLiteral("travel-time detector across the plaza refused");
    return QString();
}

QString addRoadsideParkingDetectors(NetInterface* net, RoadsideParking& parking)
{
    SampleNetwork& roads = parking.roads;
    if (!net || roads.entryLinks.isEmpty() || roads.exitLinks.isEmpty() || roads.entryLinks.first()->lanes().isEmpty())
        return QStringLiteral("no parking street to equip");
    ILink* street = roads.entryLinks.first();
    // The cars behind one that slows down to park, or waits for a stall, queue on lane 1.
    if (!addQueueCounter(net, street->lanes().first(), kParkingRegionStart + 40, QStringLiteral("路边停车排队"), roads))
        return QStringLiteral("queue counter by the stalls refused");
    // Travel is timed from 10 m along the street to 50 m along the first exit link. The queue
    // counter above stays listed if this is refused.
    if (!addTravelDetector(net, street, roads.exitLinks.first(), 10, 50, QStringLiteral("停车路段行程时间"), roads))
        return QStringLiteral("travel-time detector along the street refused");
    return QString();
}

bool showJunctionLiveCharts()
{
    // This is the global configuration itself, so the chart settings stay changed in memory even
    // when the write below fails.
    JunctionChartConfig& charts = gJunctionChartConfig;
    charts.barChartOn = false;
    charts.barChartIndicators.clear();
    charts.lineChartOn = true;
    charts.lineChartIndicators = {1, 2, 3}; // flow, queue length, delay
    charts.lineChartDimension = 1;            // the junction as a whole
    charts.chartKind = 1;
    // The stored text is made from charts, so the fields have to be set first. A null database
    // object gives false.
    return gpJunctionSqlOperate &&
           gpJunctionSqlOperate->saveCommonValue(QLatin1String(kLiveChartsKey), liveChartsText(charts));
}

} // namespace samplenets
