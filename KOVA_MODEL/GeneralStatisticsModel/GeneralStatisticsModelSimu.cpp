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
#include "NetworkSettings.h"
#include "SimuInterface.h"
#include "VehiQueue.h"

namespace roadstatistics {

QHash<int, double> averageSpeeds(const QList<long>& roadIds, bool links, const QVector<VehicleOnRoad>& vehicles)
{
    // Sum and count of each road in one entry, so that a vehicle costs one look-up.
    struct Tally
    {
        double sum = 0;
        int count = 0;
    };
    QHash<int, Tally> tally;
    tally.reserve(roadIds.size());
    for (long id : roadIds)
        tally.insert(int(id), Tally());
    for (const VehicleOnRoad& vehicle : vehicles) {
        if (vehicle.onLink != links)
            continue;
        const auto at = tally.find(int(vehicle.roadId));
        if (at == tally.end())
            continue;
        ++at->count;
        at->sum += vehicle.speed;
    }
    QHash<int, double> result;
    result.reserve(tally.size());
    for (auto it = tally.cbegin(); it != tally.cend(); ++it)
        result.insert(it.key(), it->count < 1 ? std::numeric_limits<double>::max() : it->sum / it->count);
    return result;
}

void foldQueueSamples(double& entry, QList<QueueSample> samples, double metresPerPixel)
{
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

// Keeps the scene's current list of roads in kept; true when it differed from the kept one (a
// comparison of pointers only, without touching the roads). The kept copy shares nothing with the
// scene's list, which the application's thread may go through meanwhile.
template <typename Road> bool keepSceneList(QList<Road*>& kept, const QList<Road*>& scene)
{
    if (kept == scene)
        return false;
    kept = QList<Road*>(scene.cbegin(), scene.cend());
    return true;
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
    ILaneConnector* laneConnector = counter->laneConnector();
    IConnector* connector = laneConnector ? laneConnector->connector() : nullptr;
    return connector ? connector->id() : 0;
}

// The samples of the counter's newest aggregation interval, found and copied under one read lock
// of the counter's store.
QList<roadstatistics::QueueSample> newestSamples(GVehicleQueueCounter* counter)
{
    return counter->mhQueueByPeriod.read([](const SafeHash<int, VehiQueue*>::Hash& hash) {
        QList<roadstatistics::QueueSample> samples;
        if (hash.isEmpty())
            return samples;
        int newest = hash.cbegin().key();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            newest = std::max(newest, it.key());
        for (auto it = hash.find(newest); it != hash.end() && it.key() == newest; ++it)
            samples.append({it.value()->mSecond, it.value()->mLength});
        return samples;
    });
}

} // namespace

GeneralStatisticsModelSimu::~GeneralStatisticsModelSimu() = default;

void GeneralStatisticsModelSimu::beforeStart(bool&)
{
    mSceneLinks.clear();
    mSceneConnectors.clear();
    mLinkIds = RoadIds();
    mConnectorIds = RoadIds();
    QList<int> ids;
    if (gpScene)
        for (GRouting* routing : gpScene->mlGRouting)
            ids.append(int(routing->id()));
    NetworkSettings::ofOpenNetwork().display.generateVehicleDiyColorByRoutingIds(ids);
}

void GeneralStatisticsModelSimu::afterStop() {}

void GeneralStatisticsModelSimu::afterOneStep()
{
    // The colourings as the window last applied them: the fields themselves belong to the GUI
    // thread. With both off (the usual run) a step costs this one read.
    const NetDisplayConfig::LiveColouring live = NetworkSettings::ofOpenNetwork().display.liveColouring();
    if (!live.any())
        return;
    if (live.linkAverageSpeed)
        calculateLinkAvgSpeed();
    else if (live.linkQueueLength)
        calculateLinkQueueLength();
    if (live.connectorAverageSpeed)
        calculateConnAvgSpeed();
    else if (live.connectorQueueLength)
        calculateConnQueueLength();
}

const GeneralStatisticsModelSimu::RoadIds& GeneralStatisticsModelSimu::roadIds(bool links)
{
    RoadIds& kind = links ? mLinkIds : mConnectorIds;
    bool changed;
    if (links)
        changed = gpScene ? keepSceneList(mSceneLinks, gpScene->mlGLink) : keepSceneList(mSceneLinks, {});
    else
        changed = gpScene ? keepSceneList(mSceneConnectors, gpScene->mlGConnector)
                          : keepSceneList(mSceneConnectors, {});
    if (kind.read && !changed)
        return kind;
    kind = RoadIds();
    kind.read = true;
    if (links) {
        kind.ids.reserve(mSceneLinks.size());
        for (GLink* link : qAsConst(mSceneLinks))
            kind.ids.append(link->id());
    } else {
        kind.ids.reserve(mSceneConnectors.size());
        for (GConnector* connector : qAsConst(mSceneConnectors))
            kind.ids.append(connector->id());
    }
    kind.noQueue.reserve(kind.ids.size());
    for (long id : qAsConst(kind.ids))
        kind.noQueue.insert(int(id), 0.0);
    return kind;
}

QHash<int, double> GeneralStatisticsModelSimu::averageSpeeds(bool links)
{
    QVector<roadstatistics::VehicleOnRoad> vehicles;
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    if (simu) {
        const QList<IVehicle*> started = simu->allVehiStarted();
        vehicles.reserve(started.size());
        for (IVehicle* vehicle : started)
            vehicles.append({vehicle->roadId(), vehicle->roadIsLink(), vehicle->currSpeed()});
    }
    return roadstatistics::averageSpeeds(roadIds(links).ids, links, vehicles);
}

QHash<int, double> GeneralStatisticsModelSimu::queueLengths(bool links)
{
    // A copy of the table of zeros: it is copied for real only once a counter's sample goes in.
    QHash<int, double> queue = roadIds(links).noQueue;
    if (!gpScene)
        return queue;
    const double metresPerPixel = gNet.config() ? gNet.config()->scale : 1.0;
    for (GVehicleQueueCounter* counter : qAsConst(gpScene->mlGVehicleQueueCounter)) {
        const long roadId = counterRoadId(counter, links);
        if (roadId == 0)
            continue;
        const QList<roadstatistics::QueueSample> samples = newestSamples(counter);
        // Nothing to fold leaves the entry as it is; only a road missing from the table gets one.
        if (!samples.isEmpty() || !queue.contains(int(roadId)))
            roadstatistics::foldQueueSamples(queue[int(roadId)], samples, metresPerPixel);
    }
    return queue;
}

void GeneralStatisticsModelSimu::calculateLinkAvgSpeed()
{
    NetworkSettings::ofOpenNetwork().display.linkAvgSpeed.replace(averageSpeeds(true));
}

void GeneralStatisticsModelSimu::calculateConnAvgSpeed()
{
    NetworkSettings::ofOpenNetwork().display.conAvgSpeed.replace(averageSpeeds(false));
}

void GeneralStatisticsModelSimu::calculateLinkQueueLength()
{
    NetworkSettings::ofOpenNetwork().display.linkQueueLength.replace(queueLengths(true));
}

void GeneralStatisticsModelSimu::calculateConnQueueLength()
{
    NetworkSettings::ofOpenNetwork().display.conQueueLength.replace(queueLengths(false));
}
