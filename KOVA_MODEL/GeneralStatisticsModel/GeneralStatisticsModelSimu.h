// Simulation part of the general statistics model. At a run's start it gives every routing a
// colour; after every step (simulation manager thread) it replaces the live per-road tables of
// the open network's display settings (NetworkSettings) that the chosen network colouring reads:
// average speed or queue length of links and of connectors. Between steps it keeps only the road
// ids it read from the scene, read again whenever the scene's list of those roads changes; the GUI
// thread paints from the tables meanwhile, each under its own lock inside the display settings.
#pragma once
#include <QHash>
#include <QList>
#include <QVector>

class GConnector;
class GLink;

#include "IModelSimu.h"
#include "KovaModelGlobal.h"

// The folds behind the four tables, free of the scene, so that their rules can be checked alone.
namespace roadstatistics {

// One vehicle as the speed tables see it: the road it is on and its speed (pixels per second).
struct VehicleOnRoad
{
    long roadId = 0;
    bool onLink = true;
    double speed = 0;
};

// One queue sample of a counter: the simulated second it was taken at and the length (pixels).
struct QueueSample
{
    int second = 0;
    double length = 0;
};

// Average speed of the vehicles on each road of the kind (links or connectors), keyed by road id;
// a road without vehicles gets the largest finite double. Vehicles on roads not listed are ignored.
KOVA_MODEL_EXPORT QHash<int, double> averageSpeeds(const QList<long>& roadIds, bool links,
                                                   const QVector<VehicleOnRoad>& vehicles);
// Folds the newest interval's samples of one counter into its road's entry: one sample per
// simulated second (the first after sorting by second; second 0 never), scaled to metres by
// metresPerPixel, and the largest of them and the entry kept.
KOVA_MODEL_EXPORT void foldQueueSamples(double& entry, QList<QueueSample> samples, double metresPerPixel);

} // namespace roadstatistics

class KOVA_MODEL_EXPORT GeneralStatisticsModelSimu : public IModelSimu
{
public:
    ~GeneralStatisticsModelSimu() override;
    // Gives each routing of the scene, in list order, a colour of its own; never stops the run.
    void beforeStart(bool& keepOn) override;
    // Leaves the last figures in the display settings.
    void afterStop() override;
    // Runs the computations the chosen link and connector colouring rules ask for (at most two).
    void afterOneStep() override;

private:
    void calculateLinkAvgSpeed();
    void calculateLinkQueueLength();
    void calculateConnAvgSpeed();
    void calculateConnQueueLength();
    // Queue lengths of one road kind from the scene's queue counters, keyed by road id (metres).
    QHash<int, double> queueLengths(bool links);
    QHash<int, double> averageSpeeds(bool links);

    // The ids of one road kind, in the scene's order, and the table of those roads with a queue
    // length of 0 (shared by every step in which no counter of the kind has a sample).
    struct RoadIds
    {
        bool read = false;
        QList<long> ids;
        QHash<int, double> noQueue;
    };
    // The ids of the scene's links or connectors; reading a road's id touches the road and its
    // record, so they are read again only when the scene's list differs from the one kept.
    const RoadIds& roadIds(bool links);

    QList<GLink*> mSceneLinks;
    QList<GConnector*> mSceneConnectors;
    RoadIds mLinkIds;
    RoadIds mConnectorIds;
};
