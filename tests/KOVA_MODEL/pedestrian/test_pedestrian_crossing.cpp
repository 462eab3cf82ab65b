// The pedestrian crossing sample built through the network interface beside the crossroads, run
// for 300 s along the user's path: the result files are read back. Even generation on time,
// pedestrians stepping onto the road only on green, vehicles standing during their own green
// while pedestrians cross (and not without the interaction model), identical runs, the file
// names and heading lines, and travel detector files that agree with the trajectory file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsView>
#include <QHash>
#include <QMap>
#include <QThread>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "BusStationLine.h"
#include "IBusLine.h"
#include "IBusStation.h"
#include "IConnector.h"
#include "ICrosswalkSignalLamp.h"
#include "IGraphicsRegionItem.h"
#include "ILaneConnector.h"
#include "IPedestrianCrossWalkRegion.h"
#include "IPedestrianPath.h"
#include "IPedestrianPathPoint.h"
#include "IPedestrianRectRegion.h"
#include "IVehicle.h"
#include "KOVA_SIMU_Words.h"
#include "KovaGlobals.h"
#include "KovaModelRunFixture.h"
#include "KovaTestNetInterface.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "NetUnits.h"
#include "PassengerArriving.h"
#include "Pedestrian.h"
#include "PedestrianModel.h"
#include "PedestrianResultFiles.h"
#include "PedestrianTravelDetector.h"
#include "PedestriansManager.h"
#include "SimuInterface.h"
#include "TGraphicsPedestrianItem.h"
#include "TGraphicsPedestrianTravelDetector.h"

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
        mTrace = kovatest::runSettings().recordPedestrianTrace;
        mPoisson = kovatest::runSettings().pedestrianDistWithPossion;
        ghPedestrianType.clear();
        ghPedestrianComposition.clear();
        ghPedestrianType.insert(1, PedestrianType(1, "adult", 0.25, 0, 1.4, 0, 60, 0));
        ModelRunFixture::SetUp();
        kovatest::runSettings().recordPedestrianTrace = true;
        kovatest::runSettings().pedestrianDistWithPossion = false;
        mNetScope->host().setNetInterface(&mNetif);
        // The plan whose walkers' green overlaps the vehicles' green, where vehicles must give way;
        // no bus passengers but those a case adds.
        mSample =
            samplenets::buildPedestrianCrossing(&mNetif, kOrigin, samplenets::PedestrianCrossingOptions::conflicting());
        mNetScope->host().setNetInterface(&mNetScope->net());
        ASSERT_TRUE(mSample.ok()) << mSample.roads.error.toStdString();
    }
    void TearDown() override
    {
        ModelRunFixture::TearDown();
        kovatest::runSettings().recordPedestrianTrace = mTrace;
        kovatest::runSettings().pedestrianDistWithPossion = mPoisson;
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
                const long second = long(RunContext::liveSimuTimeMs()) % 60000;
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
    ASSERT_GT(contentOfFile(PedestrianResultFiles::trajectoryPath(first)).size(), 1000);
    // Every result file but the run conditions, which give the wall-clock times of the run: the
    // vehicles' detector files (the crossroads' data collectors among them) as well as the
    // pedestrians' trajectories.
    QMap<QString, QByteArray> files;
    for (const QFileInfo& file : QDir(first).entryInfoList(QDir::Files))
        if (file.fileName() != gSimuWords.mConditionFileName)
            files.insert(file.fileName(), contentOfFile(file.filePath()));
    ASSERT_TRUE(files.contains(QFileInfo(PedestrianResultFiles::baseInfoPath(first)).fileName()));
    ASSERT_GT(std::count_if(
                  files.keyBegin(), files.keyEnd(),
                  [](const QString& name) { return name.startsWith(gSimuWords.mCollectorSampleFilePrefix.mid(1)); }),
              0);
    // The same folder name: the stepped clock gives every run one stamp.
    kovatest::removeFolder(first);
    const QString second = runCounting(held);
    for (auto file = files.constBegin(); file != files.constEnd(); ++file)
        EXPECT_EQ(contentOfFile(QDir(second).filePath(file.key())).toStdString(), file.value().toStdString())
            << file.key().toStdString();

    gpModelManager->activeModel(ModelTypes::interactionModel, false);
    ASSERT_FALSE(runCounting(held).isEmpty());
    EXPECT_EQ(held, 0) << "without the interaction model nothing holds a vehicle during its green";
}

// How far a pedestrian's disc reaches into a vehicle's outline (m; 0 when apart): the outline is
// the rectangle of the vehicle's length and width around its position, along its heading.
double overlapDepth(IVehicle* vehicle, const QPointF& pedestrianScene, double radiusScene)
{
    QLineF axis(vehicle->pos(), vehicle->pos() + QPointF(1, 0));
    axis.setAngle(90 - vehicle->angle());
    const QVector2D along = QVector2D(axis.p2() - axis.p1()).normalized();
    const QVector2D across(-along.y(), along.x());
    const QVector2D offset(pedestrianScene - vehicle->pos());
    const double dx = std::max(0.0, std::abs(QVector2D::dotProduct(offset, along)) - vehicle->length() / 2);
    const double dy = std::max(0.0, std::abs(QVector2D::dotProduct(offset, across)) - vehicle->width() / 2);
    return std::max(0.0, radiusScene - std::hypot(dx, dy)) * NetUnits::scale();
}

TEST_F(PedestrianCrossingTest, NoVehicleDrivesThroughAPedestrianOnTheCrosswalk)
{
    // After every pedestrian step, each pedestrian on the crosswalk against every vehicle's outline.
    struct Overlap
    {
        long time;
        long vehicle;
        long pedestrian;
        double speed; // m/s
        double depth; // m
    };
    std::mutex lock;
    QList<Overlap> overlaps;
    int steps = 0;
    int checked = 0;
    const QMetaObject::Connection watch =
        QObject::connect(manager(), &PedestriansManager::sigPedestrianRunInfo, [&](PedestrianRunInfo) {
            const std::lock_guard<std::mutex> guard(lock);
            SimuInterface* simu = gpKovaInterface->simuInterface();
            if (!simu)
                return;
            ++steps;
            const QList<IVehicle*> vehicles = simu->allVehiStarted();
            for (Pedestrian* pedestrian : manager()->getAllPedestrian()) {
                const PedestrianStatusInfo& status = pedestrian->current();
                if (status.crossWalkId < 0 || status.state == Finished)
                    continue;
                ++checked;
                const QPointF at = status.pos / NetUnits::scale();
                for (IVehicle* vehicle : vehicles) {
                    const double depth = overlapDepth(vehicle, at, pedestrian->radius() / NetUnits::scale());
                    if (depth > 0)
                        overlaps.append({long(RunContext::liveSimuTimeMs()), vehicle->id(), pedestrian->id(),
                                         vehicle->currSpeed(Metric), depth});
                }
            }
        });
    const QString folder = runFor(300, 2);
    QObject::disconnect(watch);
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_GT(steps, 1000);
    EXPECT_GT(checked, 1000) << "pedestrians walked the crosswalk";
    for (const Overlap& o : qAsConst(overlaps).mid(0, 10))
        ADD_FAILURE() << "at " << o.time << " ms vehicle " << o.vehicle << " (" << o.speed
                      << " m/s) overlaps pedestrian " << o.pedestrian << " by " << o.depth << " m";
    EXPECT_TRUE(overlaps.isEmpty()) << overlaps.size() << " overlaps";
}

// Two flows of 2,000 pedestrians an hour for two minutes meet head-on on the crosswalk, 3 m wide
// and without lights (never red): every pedestrian gets across and arrives.
TEST_F(PedestrianCrossingTest, DenseHeadOnFlowsOverTheCrosswalkAllArrive)
{
    mSample.crossWalk->setWidth(3);
    for (ICrosswalkSignalLamp* light : qAsConst(mSample.crossWalkLamps))
        mNetif.removeCrossWalkSignalLamp(light);
    constexpr int kSeconds = 120;
    constexpr int kEach = 2000 * kSeconds / 3600;
    const auto flow = [&](IPedestrianPathPoint* point, IPedestrianPath* path) {
        Online::Pedestrian::PedestrianPathStartPointConfigInfo config;
        config.id = int(point->getId());
        config.genPedestrianConfigInfo.append({kSeconds, kEach, int(mSample.compositionId)});
        config.pedestrianTrafficDistributionConfigInfo.append({kSeconds, {{int(path->getId()), 1}}});
        return mNetif.updatePedestrianStartPointConfigInfo(config);
    };
    ASSERT_TRUE(flow(mSample.northStart, mSample.northToPlaza));
    ASSERT_TRUE(flow(mSample.southStart, mSample.southToNorth));
    // Nobody else walks.
    Online::Pedestrian::PedestrianPathStartPointConfigInfo none;
    none.id = int(mSample.busWalkersStart->getId());
    ASSERT_TRUE(mNetif.updatePedestrianStartPointConfigInfo(none));
    mSample.busLine->setPassCountAtStartTime(0);

    std::mutex lock;
    PedestrianRunInfo last;
    int most = 0;
    const QMetaObject::Connection watch =
        QObject::connect(manager(), &PedestriansManager::sigPedestrianRunInfo, [&](PedestrianRunInfo info) {
            const std::lock_guard<std::mutex> guard(lock);
            last = info;
            most = std::max(most, info.runningCount);
        });
    const QString folder = runFor(600, 2);
    QObject::disconnect(watch);
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_GT(most, kEach) << "both flows walked at the same time";
    EXPECT_EQ(last.totalCount, 2 * kEach);
    EXPECT_EQ(last.runningCount, 0) << "everyone arrived";
}

// The data lines of a result file (after its heading) that have `columns` fields, split.
QList<QList<QByteArray>> rowsOf(const QByteArray& content, int columns)
{
    QList<QList<QByteArray>> rows;
    const QList<QByteArray> lines = content.split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split(',');
        if (fields.size() == columns)
            rows.append(fields);
    }
    return rows;
}

// One row of the trajectory file with its area (-1 in none).
struct TrajectoryRow
{
    int timeMs;
    QPointF pos; // m
    long region;
};

QMap<long, QList<TrajectoryRow>> readTrajectoryRows(const QString& path)
{
    QMap<long, QList<TrajectoryRow>> byId;
    for (const QList<QByteArray>& fields : rowsOf(contentOfFile(path), 7)) {
        const QList<QByteArray> pos = fields.at(2).mid(1, fields.at(2).size() - 2).split(' ');
        byId[fields.at(1).toLong()].append(
            {fields.at(0).toInt(), QPointF(pos.value(0).toDouble(), pos.value(1).toDouble()), fields.at(6).toLong()});
    }
    return byId;
}

// A measurement as the files give it, or as the trajectory file implies it.
struct Measurement
{
    int period = 0;
    double start = 0;    // s
    double end = 0;      // s
    double distance = 0; // m
    int segments = 0;
};

// What a detector from area `from` to area `to` measures over the walks of the trajectory file:
// it opens in the first row in `from` of a period it has not measured the pedestrian in, adds
// the distance walked, and closes in the first row in `to` after that.
QMap<QPair<long, int>, Measurement> expectedMeasurements(const QMap<long, QList<TrajectoryRow>>& walks,
                                                         const PedestrianTravelDetector& d)
{
    QMap<QPair<long, int>, Measurement> closed;
    for (auto it = walks.constBegin(); it != walks.constEnd(); ++it) {
        bool open = false;
        Measurement m;
        QPointF last;
        for (const TrajectoryRow& row : it.value()) {
            const double t = row.timeMs / 1000.0;
            const bool inWindow = t > d.startRecordTime && t < d.endRecordTime;
            const int k = int(qCeil((t - d.startRecordTime) / d.dataInterval));
            if (!open && row.region == d.startRegionId && inWindow && !closed.contains({it.key(), k})) {
                open = true;
                m = Measurement();
                m.start = t;
                last = row.pos;
            }
            if (open) {
                m.distance += QLineF(last, row.pos).length();
                m.segments += last != row.pos;
                last = row.pos;
            }
            if (open && row.region == d.endRegionId && inWindow) {
                m.end = t;
                m.period = k;
                closed.insert({it.key(), k}, m);
                open = false;
            }
        }
    }
    return closed;
}

TEST_F(PedestrianCrossingTest, TravelDetectorFilesAgreeWithTheTrajectoryFile)
{
    auto* north = dynamic_cast<IGraphicsRegionItem*>(mSample.sideWalks.value(0));
    auto* south = dynamic_cast<IGraphicsRegionItem*>(mSample.sideWalks.value(1));
    auto* plaza = dynamic_cast<IGraphicsRegionItem*>(mSample.plaza);
    ASSERT_TRUE(north && south && plaza);
    const auto detector = [](int id, const QString& name, IGraphicsRegionItem* from, IGraphicsRegionItem* to) {
        PedestrianTravelDetector d;
        d.pedestrianTravelDetectorId = id;
        d.name = name;
        d.startRegionId = int(from->getId());
        d.endRegionId = int(to->getId());
        d.dataInterval = 60;
        return d;
    };
    // One as the network file hands it over, one as the map tool draws it: both ends in their
    // areas, the name no file name as it stands.
    const PedestrianTravelDetector southNorth = detector(7, QStringLiteral("Gate A"), south, north);
    const PedestrianTravelDetector northPlaza = detector(8, QStringLiteral("北口/广场:*"), north, plaza);
    manager()->addPedestrianTravelDetector(new PedestrianTravelDetector(southNorth));
    auto* record = new PedestrianTravelDetector(northPlaza);
    auto* start = new TGraphicsPedestrianTravelDetector(record, manager(), true, north->getItem());
    auto* end = new TGraphicsPedestrianTravelDetector(record, manager(), false, plaza->getItem());
    start->setPairItem(end);
    end->setPairItem(start);
    manager()->addPedestrianTravelDetector(qMakePair(start, end));
    ASSERT_EQ(manager()->travelDetectorPairs().size(), 2);

    const QString folder = runFor(300, 2);
    ASSERT_FALSE(folder.isEmpty());
    const QMap<long, QList<TrajectoryRow>> walks = readTrajectoryRows(PedestrianResultFiles::trajectoryPath(folder));
    ASSERT_FALSE(walks.isEmpty());

    for (const PedestrianTravelDetector& d : {southNorth, northPlaza}) {
        SCOPED_TRACE(d.name.toStdString());
        const QString samplePath =
            PedestrianResultFiles::detectorSamplePath(folder, d.name, d.pedestrianTravelDetectorId);
        const QString aggregatePath =
            PedestrianResultFiles::detectorAggregatePath(folder, d.name, d.pedestrianTravelDetectorId);
        // Both in the result folder itself, named after the detector and its id.
        EXPECT_EQ(QFileInfo(samplePath).absolutePath(), QFileInfo(folder).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(samplePath).fileName().startsWith(QStringLiteral("行人行程时间检测器_样本数据_")));
        EXPECT_TRUE(QFileInfo(aggregatePath)
                        .fileName()
                        .endsWith(QStringLiteral("(ID%1).csv").arg(d.pedestrianTravelDetectorId)));
        const QByteArray sampleText = contentOfFile(samplePath);
        const QByteArray aggregateText = contentOfFile(aggregatePath);
        const QList<QList<QByteArray>> samples = rowsOf(sampleText, 10);
        ASSERT_FALSE(samples.isEmpty()) << samplePath.toStdString();
        EXPECT_EQ(QString::fromUtf8(sampleText.left(sampleText.indexOf('\n'))),
                  QStringLiteral("统计时段,起始时间(s),结束时间(s),行人ID,检测起始时间(s),检测结束时间(s),"
                                 "行程时间(s),行程距离(m),延误(s),期望速度(m/s)"));
        EXPECT_EQ(
            QString::fromUtf8(aggregateText.left(aggregateText.indexOf('\n'))),
            QStringLiteral("统计时段,起始时间(s),结束时间(s),平均行程时间(s),平均行程距离(m),人均延误(s),行人数"));

        const QMap<QPair<long, int>, Measurement> expected = expectedMeasurements(walks, d);
        QMap<int, int> countByPeriod;
        QMap<int, double> timeByPeriod;
        for (const QList<QByteArray>& f : samples) {
            const int k = f.at(0).toInt();
            const long id = f.at(3).toLong();
            SCOPED_TRACE(f.join(',').toStdString());
            EXPECT_EQ(f.at(1).toInt(), (k - 1) * d.dataInterval + d.startRecordTime);
            EXPECT_EQ(f.at(2).toInt(), k * d.dataInterval + d.startRecordTime);
            ASSERT_TRUE(expected.contains({id, k})) << "no such walk in the trajectory file";
            const Measurement& m = expected.value({id, k});
            EXPECT_DOUBLE_EQ(f.at(4).toDouble(), m.start);
            EXPECT_DOUBLE_EQ(f.at(5).toDouble(), m.end);
            EXPECT_NEAR(f.at(6).toDouble(), m.end - m.start, 1e-3);
            // The trajectory file rounds each position to 6 significant digits.
            EXPECT_NEAR(f.at(7).toDouble(), m.distance, 0.002 * m.segments + 1e-3 * m.distance + 0.01);
            const double speed = f.at(9).toDouble();
            ASSERT_GT(speed, 0);
            EXPECT_NEAR(f.at(8).toDouble(), f.at(6).toDouble() - f.at(7).toDouble() / speed, 1e-2);
            ++countByPeriod[k];
            timeByPeriod[k] += f.at(6).toDouble();
        }
        EXPECT_EQ(samples.size(), expected.size()) << "every walk from the start area to the end area is measured";
        const QList<QList<QByteArray>> aggregates = rowsOf(aggregateText, 7);
        for (const QList<QByteArray>& f : aggregates) {
            const int k = f.at(0).toInt();
            EXPECT_EQ(f.at(6).toInt(), countByPeriod.value(k)) << k;
            EXPECT_NEAR(f.at(3).toDouble(), timeByPeriod.value(k) / countByPeriod.value(k), 1e-2) << k;
        }
        EXPECT_EQ(aggregates.size(), countByPeriod.size()) << "one line per period with measurements, none without";
    }
    // No value of any result file is infinite or undefined.
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.csv")}, QDir::Files)) {
        const QByteArray text = contentOfFile(file.absoluteFilePath());
        EXPECT_FALSE(text.contains("inf") || text.contains("nan")) << file.fileName().toStdString();
    }
}

// With the scene shown in a view, every walking pedestrian is drawn by an item the GUI thread
// makes and moves from the step's queued signals; the end of the run takes them all away.
TEST_F(PedestrianCrossingTest, WalkingPedestriansAreDrawnWhileTheRunGoesAndRemovedAfterIt)
{
    QGraphicsView view(gpScene->scene());
    // The scene is looked at from the GUI thread only, by a timer that fires while the run goes;
    // the status lists are counted where they are emitted.
    int most = 0;
    bool offThread = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        int count = 0;
        for (QGraphicsItem* item : gpScene->scene()->items())
            if (auto* pedestrian = dynamic_cast<TGraphicsPedestrianItem*>(item)) {
                ++count;
                offThread = offThread || pedestrian->thread() != qApp->thread();
            }
        most = std::max(most, count);
    });
    look.start(1);
    std::atomic<int> lists{0};
    std::atomic<int> listsWithPedestrians{0};
    QObject context;
    QObject::connect(
        manager(), &PedestriansManager::sigUpdatePedestrianInfos, &context,
        [&](const QList<PedestrianStatusInfo>& statuses) {
            ++lists;
            if (!statuses.isEmpty())
                ++listsWithPedestrians;
        },
        Qt::DirectConnection);
    ASSERT_FALSE(runFor(90, 2).isEmpty());
    look.stop();
    QCoreApplication::processEvents();
    EXPECT_FALSE(offThread) << "items are made on the GUI thread";
    EXPECT_GT(lists.load(), 0);
    ASSERT_GT(listsWithPedestrians.load(), 0);
    EXPECT_GT(most, 0) << "pedestrians walked and were drawn";
    int left = 0;
    for (QGraphicsItem* item : gpScene->scene()->items())
        left += dynamic_cast<TGraphicsPedestrianItem*>(item) != nullptr;
    EXPECT_EQ(left, 0) << "the end of the run removes every item";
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

TEST_F(PedestrianCrossingTest, ResultFilesAreTheSameOnOneAndFourWorkers)
{
    // Walkers to the bus doors among them: their hesitation is drawn in the pool's tasks.
    for (IBusStationLine* stop : mNetif.findBusStationLineByStationId(mSample.busStation->id()))
        if (auto* record = dynamic_cast<BusStationLine*>(stop))
            record->mlPassengerArriving.append(new PassengerArriving(1, 0, 300, 30));
    const auto files = expectRunsAlikeOnOneAndFourWorkers(300);
    ASSERT_TRUE(files.contains(QFileInfo(PedestrianResultFiles::trajectoryPath(QStringLiteral("."))).fileName()));
    EXPECT_GT(files.value(QFileInfo(PedestrianResultFiles::trajectoryPath(QStringLiteral("."))).fileName()).size(),
              1000);
}

} // namespace pedestrian_crossing_test
