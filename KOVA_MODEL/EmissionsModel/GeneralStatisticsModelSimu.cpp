/*
 * Computes average speed or queue length per road and hands the values to the network display for
 * colouring. After a step, afterOneStep reads the chosen rule for links and for connectors from
 * gNetDisplayConfig and runs the matching calculation, whose result goes back into the same object
 * as a hash from road id to value. The functions in roadstatistics do the arithmetic on plain
 * copied values; the local helpers and the class collect those values from the scene, the running
 * simulation and the queue counters.
 */
#include "GeneralStatisticsModelSimu.h"

#include <QObject>
#include <algorithm>
#include <limits>

#include "Configuration.h"
#include "GConnector.h"
#include "GLink.h"
#include "GRouting.h"
#include "GVehicleQueueCounter.h"
#include "GraphicsScene.h"
#include "IConnector.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "ISection.h"
#include "IVehicle.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "Net.h"
#include "NetDisplayConfig.h"
#include "SimuInterface.h"
#include "VehiQueue.h"

namespace roadstatistics {

// One pass adds up speeds and counts per road, a second divides. Link and connector ids are told
// apart only by the links flag, so vehicles on the other kind of road are dropped before the id is
// looked up. With speeds 10 and 20 on road 3 and nobody on road 4, the result is 15 for 3 and the
// largest double for 4.
QHash<int, double> averageSpeeds(const QList<long>& roadIds, bool links, const QList<VehicleOnRoad>& vehicles)
{
    QHash<int, double> sum;
    QHash<int, int> count;
    // Seeding every requested road gives empty roads an entry in the result and lets the lookup
    // below reject vehicles on roads that were not asked for.
    for (long id : roadIds) {
        sum.insert(int(id), 0.0);
        count.insert(int(id), 0);
    }
    for (const VehicleOnRoad& vehicle : vehicles) {
        if (vehicle.onLink != links)
            continue;
        const auto at = count.find(int(vehicle.roadId));
        if (at == count.end())
            continue;
        ++at.value();
        sum[int(vehicle.roadId)] += vehicle.speed;
    }
    QHash<int, double> result;
    for (long id : roadIds) {
        const int n = count.value(int(id));
        // An empty road gets the largest double instead of 0, which keeps it distinct from a road
        // where traffic stands still.
        result.insert(int(id), n < 1 ? std::numeric_limits<double>::max() : sum.value(int(id)) / n);
    }
    return result;
}

void foldQueueSamples(double& entry, QList<QueueSample> samples, double metresPerPixel)
{
    // The sort puts samples of the same second next to each other, which the comparison with
    // keptSecond relies on. It has to be stable: the sample kept for a second is the first one in
    // the order received.
    std::stable_sort(samples.begin(), samples.end(),
                     [](const QueueSample& a, const QueueSample& b) { return a.second < b.second; });
    int keptSecond = 0;
    for (const QueueSample& sample : samples) {
        if (sample.second == keptSecond)
            continue;
        keptSecond = sample.second;
        entry = std::max(entry, metresPerPixel * sample.length);
    }
}

} // namespace roadstatistics

namespace {

QList<long> roadIds(bool links)
{
    QList<long> ids;
    if (!gpScene)
        return ids;
    if (links) {
        for (GLink* link : gpScene->mlGLink)
            ids.append(link->id());
    } else {
        for (GConnector* connector : gpScene->mlGConnector)
            ids.append(connector->id());
    }
    return ids;
}

// The road a counter stands on, when it is of the kind asked for; 0 otherwise. A counter whose
// road was not found has no section and is left out.
long counterRoadId(GVehicleQueueCounter* counter, bool links)
{
    ISection* section = counter->section();
    if (!section || section->isLink() != links)
        return 0;
    if (links) {
        ILane* lane = counter->lane();
        ILink* link = lane ? lane->link() : nullptr;
        return link ? link->id() : 0;
    }
    // Connectors are reached through the lane connector instead of the lane. A null at either hop
    // gives 0, which queueLengths takes as no road.
    ILaneConnector* laneConnector = counter->laneConnector();
    IConnector* connector = laneConnector ? laneConnector->connector() : nullptr;
    return connector ? connector->id() : 0;
}

// The samples of the counter's newest aggregation interval, copied under the counter's lock.
QList<roadstatistics::QueueSample> newestSamples(GVehicleQueueCounter* counter)
{
    QList<int> periods = counter->mhQueueByPeriod.keys();
    if (periods.isEmpty())
        return {};
    const int newest = *std::max_element(periods.cbegin(), periods.cend());
    return counter->mhQueueByPeriod.read([newest](const SafeHash<int, VehiQueue*>::Hash& hash) {
        QList<roadstatistics::QueueSample> samples;
        // One period key can hold several entries. QHash keeps equal keys adjacent, so the walk
        // ends at the first different key; if the period is no longer there, find returns end and
        // the list is empty.
        for (auto it = hash.find(newest); it != hash.end() && it.key() == newest; ++it)
            samples.append({it.value()->mSecond, it.value()->mLength});
        return samples;
    });
}

} // namespace

GeneralStatisticsModelSimu::~GeneralStatisticsModelSimu() = default;

void GeneralStatisticsModelSimu::beforeStart(bool&)
{
    QList<int> ids;
    if (gpScene)
        for (GRouting* routing : gpScene->mlGRouting)
            ids.append(int(routing->id()));
    gNetDisplayConfig.generateVehicleDiyColorByRoutingIds(ids);
}

void GeneralStatisticsModelSimu::afterStop() {}

void GeneralStatisticsModelSimu::afterOneStep()
{
    // The rules are compared as translated text, so a stored rule matches only when it was written
    // in the same translation. With other text neither calculation runs.
    const QString byAverageSpeed = QObject::tr("按道路平均速度");
    const QString byQueueLength = QObject::tr("按道路排队长度");
    if (gNetDisplayConfig.mbLink_DiyColor_DispOrNot) {
        if (gNetDisplayConfig.mLink_DiyColor_CurrRule == byAverageSpeed)
            calculateLinkAvgSpeed();
        else if (gNetDisplayConfig.mLink_DiyColor_CurrRule == byQueueLength)
            calculateLinkQueueLength();
    }
    if (gNetDisplayConfig.mbConn_DiyColor_DispOrNot) {
        if (gNetDisplayConfig.mConn_DiyColor_CurrRule == byAverageSpeed)
            calculateConnAvgSpeed();
        else if (gNetDisplayConfig.mConn_DiyColor_CurrRule == byQueueLength)
            calculateConnQueueLength();
    }
}

QHash<int, double> GeneralStatisticsModelSimu::averageSpeeds(bool links)
{
    QList<roadstatistics::VehicleOnRoad> vehicles;
    // Without a simulation the vehicle list stays empty and every road gets the largest double.
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    if (simu)
        for (IVehicle* vehicle : simu->allVehiStarted())
            vehicles.append({vehicle->roadId(), vehicle->roadIsLink(), vehicle->currSpeed()});
    return roadstatistics::averageSpeeds(roadIds(links), links, vehicles);
}

QHash<int, double> GeneralStatisticsModelSimu::queueLengths(bool links)
{
    QHash<int, double> queue;
    // Roads without a counter keep this 0.
    for (long id : roadIds(links))
        queue.insert(int(id), 0.0);
    if (!gpScene)
        return queue;
    const double metresPerPixel = gNet.config() ? gNet.config()->scale : 1.0;
    for (GVehicleQueueCounter* counter : gpScene->mlGVehicleQueueCounter) {
        const long roadId = counterRoadId(counter, links);
        if (roadId == 0)
            continue;
        // Counters on the same road share one entry, so the road shows the longest queue of them
        // all.
        roadstatistics::foldQueueSamples(queue[int(roadId)], newestSamples(counter), metresPerPixel);
    }
    return queue;
}

void GeneralStatisticsModelSimu::calculateLinkAvgSpeed()
{
    gNetDisplayConfig.setLinkAvgSpeed(averageSpeeds(true));
}

void GeneralStatisticsModelSimu::calculateConnAvgSpeed()
{
    gNetDisplayConfig.setConAvgSpeed(averageSpeeds(false));
}

void GeneralStatisticsModelSimu::calculateLinkQueueLength()
{
    gNetDisplayConfig.setLinkQueueLength(queueLengths(true));
}

void GeneralStatisticsModelSimu::calculateConnQueueLength()
{
    gNetDisplayConfig.setConQueueLength(queueLengths(false));
}
