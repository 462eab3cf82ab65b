// The pedestrian crossing sample built through the network interface beside the crossroads, run
// for 300 s along the user's path: the result files are read back. Even generation on time,
// pedestrians stepping onto the road only on green, vehicles standing during their own green
// while pedestrians cross (and not without the interaction model), identical runs, the file
// names and heading lines.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <mutex>

#include "BusStationLine.h"
#include "IBusStation.h"
#include "IConnector.h"
#include "ILaneConnector.h"
#include "IPedestrianCrossWalkRegion.h"
#include "IPedestrianPath.h"
#include "IPedestrianPathPoint.h"
#include "IVehicle.h"
#include "KovaGlobals.h"
#include "KovaModelRunFixture.h"
#include "KovaTestNetInterface.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "PassengerArriving.h"
#include "Pedestrian.h"
#include "PedestrianModel.h"
#include "PedestrianResultFiles.h"
#include "PedestriansManager.h"
#include "SimuInterface.h"

namespace pedestrian_crossing_test {

// The test's network interface: the roads of the network library, the pedestrian objects of the
// model library, as the application's interface joins them.
class CrossingNetInterface : public kovatest::BuilderNetInterface, public ModelNetInterfaceBaseImpl
{};

// The sample lies north of the crossroads.
const QPointF kOrigin(0, -600);

struct TrajectoryPoint
{
    int timeMs;
    QPointF pos; // m
};

QMap<long, QList<TrajectoryPoint>> readTrajectories(const QString& path)
{
    QMap<long, QList<TrajectoryPoint>> byId;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return byId;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split(',');
        if (fields.size() != 7)
            continue;
        const QList<QByteArray> pos = fields.at(2).mid(1, fields.at(2).size() - 2).split(' ');
        byId[fields.at(1).toLong()].append(
            {fields.at(0).toInt(), QPointF(pos.value(0).toDouble(), pos.value(1).toDouble())});
    }
    return byId;
}

QByteArray contentOfFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PedestrianCrossingTest : public kovatest::ModelRunFixture
{
protected:
    void SetUp() override
    {
        mTypes = ghPedestrianType;
        mCompositions = ghPedestrianComposition;
        mTrace = gSimuConfig.recordPedestrianTrace;
        mPoisson = gSimuConfig.pedestrianDistWithPossion;
        ghPedestrianType.clear();
        ghPedestrianComposition.clear();
        ghPedestrianType.insert(1, PedestrianType(1, "adult", 0.25, 0, 1.4, 0, 60, 0));
        ModelRunFixture::SetUp();
        gSimuConfig.recordPedestrianTrace = true;
        gSimuConfig.pedestrianDistWithPossion = false;
        mNetScope->host().setNetInterface(&mNetif);
        mSample = samplenets::buildPedestrianCrossing(&mNetif, kOrigin);
        mNetScope->host().setNetInterface(&mNetScope->net());
        ASSERT_TRUE(mSample.ok()) << mSample.roads.error.toStdString();
    }
    void TearDown() override
    {
        ModelRunFixture::TearDown();
        gSimuConfig.recordPedestrianTrace = mTrace;
        gSimuConfig.pedestrianDistWithPossion = mPoisson;
        ghPedestrianType = mTypes;
        ghPedestrianComposition = mCompositions;
    }

    static PedestriansManager* manager() { return PedestrianModel::activeManager(); }

    // Relative to the sample's origin (m).
    static QPointF local(const QPointF& pos) { return pos - kOrigin; }
    static bool onRoad(const QPointF& pos)
    {
        const QPointF p = local(pos);
        return std::abs(p.x() - samplenets::PedestrianCrossingSample::kCrossingX) < 3 && std::abs(p.y()) < 4;
    }

    // Runs 300 s; while it goes, counts the vehicle steps in which a vehicle on the connector stood
    // short of the crosswalk's far edge during its own green (20 s to 26 s of a minute, while the
    // pedestrians have green too): only a pedestrian in its way holds it there.
    QString runCounting(int& heldSteps)
    {
        std::mutex lock;
        heldSteps = 0;
        const long connectorId = mSample.roads.connectors.first()->id();
        const double farEdge = kOrigin.x() + samplenets::PedestrianCrossingSample::kCrossingX + 3;
        const QMetaObject::Connection watch =
            QObject::connect(manager(), &PedestriansManager::sigPedestrianRunInfo, [&](PedestrianRunInfo) {
                const std::lock_guard<std::mutex> guard(lock);
                SimuInterface* simu = gpKovaInterface->simuInterface();
                const long second = long(gSimuConfig.simuTimeIntervalWithAcceMutiples()) % 60000;
                if (!simu || second < 20000 || second > 26000)
                    return;
                for (IVehicle* vehicle : simu->vehisInConnector(connectorId))
                    if (vehicle->currSpeed() < 0.5 && vehicle->pos().x() + vehicle->length() / 2 < farEdge)
                        ++heldSteps;
            });
        const QString folder = runFor(300, 2);
        QObject::disconnect(watch);
        return folder;
    }

    CrossingNetInterface mNetif;
    samplenets::PedestrianCrossingSample mSample;
    QHash<long, PedestrianType> mTypes;
    QHash<long, PedestrianComposition> mCompositions;
    bool mTrace = false;
    bool mPoisson = true;
};

TEST_F(PedestrianCrossingTest, AFiveMinuteRunGeneratesOnTimeCrossesOnGreenAndVehiclesYield)
{
    int held = -1;
    const QString folder = runCounting(held);
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_GT(held, 0) << "vehicles give way to the pedestrians on the crosswalk";

    // Names and heading lines of the trajectory files.
    const QByteArray base = contentOfFile(PedestrianResultFiles::baseInfoPath(folder));
    ASSERT_TRUE(base.startsWith("行人ID,类型,半径(m),质量(kg)\n")) << base.left(80).constData();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/轨迹_行人轨迹.csv")));
    const QMap<long, QList<TrajectoryPoint>> walks = readTrajectories(PedestrianResultFiles::trajectoryPath(folder));
    ASSERT_FALSE(walks.isEmpty());

    // Even arrivals: one every 10 s from the north, one every 15 s from the south, each first
    // seen exactly on its time.
    const struct
    {
        const char* from;
        long pathId;
        int gapMs;
    } starts[] = {
        {"north", mSample.northToPlaza->getId(), 3600000 / samplenets::PedestrianCrossingSample::kNorthPerHour},
        {"south", mSample.southToNorth->getId(), 3600000 / samplenets::PedestrianCrossingSample::kSouthPerHour}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.from);
        QList<int> firstSeen;
        for (auto it = walks.constBegin(); it != walks.constEnd(); ++it)
            if (it.key() / 100000 == start.pathId)
                firstSeen.append(it->first().timeMs);
        ASSERT_GE(firstSeen.size(), 300000 / start.gapMs - 1);
        EXPECT_LE(firstSeen.size(), 300000 / start.gapMs + 1);
        std::sort(firstSeen.begin(), firstSeen.end());
        for (int i = 1; i < firstSeen.size(); ++i)
            EXPECT_EQ(firstSeen.at(i) - firstSeen.at(i - 1), start.gapMs) << i;
    }

    // Onto the road only while the pedestrians' light is green (20 s to 50 s of every minute;
    // two steps of 200 ms for the light's change to reach the pedestrians).
    int crossings = 0;
    for (auto it = walks.constBegin(); it != walks.constEnd(); ++it) {
        const QList<TrajectoryPoint>& walk = it.value();
        for (int i = 1; i < walk.size(); ++i) {
            if (onRoad(walk.at(i).pos) && !onRoad(walk.at(i - 1).pos)) {
                ++crossings;
                const int second = walk.at(i).timeMs % 60000;
                EXPECT_GE(second, 20000) << it.key() << " at " << walk.at(i).timeMs;
                EXPECT_LE(second, 50400) << it.key() << " at " << walk.at(i).timeMs;
            }
        }
    }
    EXPECT_GT(crossings, 10);
}

TEST_F(PedestrianCrossingTest, TwoRunsAreIdenticalAndWithoutTheInteractionModelNoVehicleYields)
{
    int held = -1;
    const QString first = runCounting(held);
    ASSERT_FALSE(first.isEmpty());
    const QByteArray trajectory = contentOfFile(PedestrianResultFiles::trajectoryPath(first));
    const QByteArray base = contentOfFile(PedestrianResultFiles::baseInfoPath(first));
    ASSERT_GT(trajectory.size(), 1000);
    // The same folder name: the stepped clock gives every run one stamp.
    QDir(first).removeRecursively();
    const QString second = runCounting(held);
    EXPECT_EQ(contentOfFile(PedestrianResultFiles::trajectoryPath(second)), trajectory);
    EXPECT_EQ(contentOfFile(PedestrianResultFiles::baseInfoPath(second)), base);

    gpModelManager->activeModel(ModelTypes::interactionModel, false);
    ASSERT_FALSE(runCounting(held).isEmpty());
    EXPECT_EQ(held, 0) << "without the interaction model nothing holds a vehicle during its green";
}

TEST_F(PedestrianCrossingTest, BusRidersLeaveSpreadOverTheDwellAndWaitingWalkersBoard)
{
    // People arrive at the stop for the buses: 30 in the five minutes.
    for (IBusStationLine* stop : mNetif.findBusStationLineByStationId(mSample.busStation->id()))
        if (auto* record = dynamic_cast<BusStationLine*>(stop))
            record->mlPassengerArriving.append(new PassengerArriving(1, 0, 300, 30));
    int held = -1;
    const QString folder = runCounting(held);
    ASSERT_FALSE(folder.isEmpty());
    const QMap<long, QList<TrajectoryPoint>> walks = readTrajectories(PedestrianResultFiles::trajectoryPath(folder));

    // Riders: half of each bus's 10 get off, 2 s each, one every 2 s from the bus's arrival.
    QList<int> alighted;
    int boarded = 0;
    for (auto it = walks.constBegin(); it != walks.constEnd(); ++it) {
        if (it.key() / 100000 == mSample.fromTheBus->getId())
            alighted.append(it->first().timeMs);
        if (it.key() / 100000 != mSample.toTheBus->getId())
            continue;
        // A walker gone before the end got on a bus: it was last seen at the front door, on the
        // kerb side of the passenger area (lane 1 ends at 3.5 m; the door is 0.2 m beyond the bus).
        const TrajectoryPoint& last = it->last();
        if (last.timeMs >= 300000 - 200)
            continue;
        ++boarded;
        EXPECT_LT(local(last.pos).y(), 4.0) << it.key();
    }
    std::sort(alighted.begin(), alighted.end());
    ASSERT_GE(alighted.size(), 5);
    int inBus = 1;
    for (int i = 1; i < alighted.size(); ++i) {
        const int gap = alighted.at(i) - alighted.at(i - 1);
        if (gap > 60000) {
            EXPECT_EQ(inBus, 5) << "one bus's riders";
            inBus = 1;
            continue;
        }
        EXPECT_EQ(gap, 2000) << i;
        ++inBus;
    }
    EXPECT_EQ(inBus, 5);
    EXPECT_GT(boarded, 0) << "walkers waiting at the stop got on a bus";
}

} // namespace pedestrian_crossing_test
