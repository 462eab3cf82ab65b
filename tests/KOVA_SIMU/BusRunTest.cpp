// A bus line across the sample crossroads run without a window: the buses enter at the line's
// departure times, stop at the station on their bus lane for the dwell their passengers need
// (parking time plus the longer of alighting and boarding), leave, and the bus line statistics
// of the run show every stop.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include "BusLine.h"
#include "BusStationLine.h"
#include "CustomerSimulator.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "IBusLine.h"
#include "IBusStation.h"
#include "KOVA_SIMU_Words.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaTestHost.h"
#include "KovaTestNetInterface.h"
#include "KovaTestSupport.h"
#include "Lane.h"
#include "PassengerArriving.h"
#include "ResultFilesSupport.h"
#include "SampleNets.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"
#include "SpecialWords.h"
#include "ThreadTestRig.h"
#include "VehicleType.h"

namespace bus_run_test {

// The simulated time (ms) at which each vehicle entered, from the driving threads.
class EntryRecorder : public CustomerSimulator
{
public:
    void initVehicle(IVehicle* vehicle) override
    {
        std::lock_guard<std::mutex> guard(mMutex);
        mEntries.insert(vehicle->id(), gSimuConfig.simuTimeIntervalWithAcceMutiples());
    }
    QHash<long, double> entries() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mEntries;
    }

private:
    mutable std::mutex mMutex;
    QHash<long, double> mEntries;
};

class EntryPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mRecorder; }
    EntryRecorder mRecorder;
};

class BusRunTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mSaved = {gSimuConfig.simuAccuracy, gSimuConfig.simuTimeInterval, gSimuConfig.threadCount,
                  gSimuConfig.efficiency,   gSimuConfig.acceMultiples(),  gSimuConfig.byCpuTime,
                  gSimuConfig.recordTrace,  gSimuConfig.writeSimuResult};
        gSimuConfig.simuAccuracy = 10;
        gSimuConfig.setAcceMultiples(1000000); // the pacing never waits
        gSimuConfig.efficiency = 1;
        gSimuConfig.byCpuTime = false;
        gSimuConfig.recordTrace = false;
        gSimuConfig.writeSimuResult = true;

        const QString path = kovatest::tempRoot() + QStringLiteral("/crossroads-bus.kova");
        QFile::remove(path);
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error))
            << error.toStdString();
        ASSERT_TRUE(DBTools::openDatabase(gDB, path, true));
        gNet.config()->scale = 1;
        mScene = std::make_unique<GraphicsScene>(GraphicsScene::WithToolkitScene);
        gpScene = mScene.get();
        mHost.host().setNetInterface(&mNet);
        NetInterface* net = gpKovaInterface->netInterface();
        const samplenets::SampleNetwork built = samplenets::buildCrossroads(net);
        ASSERT_TRUE(built.ok()) << built.error.toStdString();
        {
            // The network's bus type (the bus keeps to a bus lane from its start).
            std::unique_lock<std::shared_mutex> lock(VehicleType::mlock);
            mSavedTypes = ghVehicleType;
            VehicleType bus;
            bus.vehicleTypeCode = 3;
            bus.vehicleTypeName = gSpecialWords.getWord(QStringLiteral("公交车"));
            bus.Length = 12;
            bus.lengthSD = 0;
            ghVehicleType.insert(3, bus);
        }

        // The line runs on the rightmost lane of the first approach, a bus lane, across the junction.
        GLink* entry = GLink::iToGLink(built.entryLinks.first());
        GLane* busLane = GLane::iToGLane(entry->lanes().first());
        busLane->laneRecord()->actionType = gSpecialWords.mBusLane;
        GLink* exit = nullptr;
        for (GConnector* connector : entry->mlToGConnector)
            for (GLaneConnector* lc : connector->gLaneConnectors())
                if (!exit && lc->fromGLane() == busLane)
                    exit = connector->toGLink();
        ASSERT_NE(exit, nullptr);
        mLine = GBusLine::iToBusLine(net->createBusLine({entry, exit}));
        ASSERT_NE(mLine, nullptr);
        BusLine* record = mLine->record();
        record->dischargeStartTime = 10;
        record->dischargeFreq = 60;
        record->dischargeEndTime = 300;
        record->passCountAtStartTime = 10;
        mStation = GBusStation::iToGBusStation(net->createBusStation(busLane, 30, 100, QString(), Metric));
        ASSERT_NE(mStation, nullptr);
        ASSERT_TRUE(net->addBusStationToLine(mLine, mStation));
        mStop = mLine->busStationLine(mStation);
        mStop->parkingTime = 5;
        mStop->leavingPercent = 30;
        mStop->getOutTimePerson = 2;
        mStop->getOnTimePerson = 3;
        // One passenger every 5 s on average.
        mStop->mlPassengerArriving.append(new PassengerArriving(1, 0, 300, 60));
        gpKovaPlugin = &mPlugin;
    }
    void TearDown() override
    {
        gpKovaPlugin = nullptr;
        {
            std::unique_lock<std::shared_mutex> lock(VehicleType::mlock);
            ghVehicleType = mSavedTypes;
        }
        mHost.host().setNetInterface(nullptr);
        gpScene = nullptr;
        mScene.reset();
        gSimuConfig.simuAccuracy = mSaved.accuracy;
        gSimuConfig.simuTimeInterval = mSaved.period;
        gSimuConfig.threadCount = mSaved.threads;
        gSimuConfig.efficiency = mSaved.efficiency;
        gSimuConfig.setAcceMultiples(mSaved.multiple);
        gSimuConfig.byCpuTime = mSaved.byCpuTime;
        gSimuConfig.recordTrace = mSaved.recordTrace;
        gSimuConfig.writeSimuResult = mSaved.writeResult;
    }
    // Runs the network for the given simulated seconds; the result folder of the run.
    QString runFor(int seconds, int threads)
    {
        gSimuConfig.simuTimeInterval = seconds;
        gSimuConfig.threadCount = threads;
        threadtest::FakeClock clock;
        SimuRun run;
        run.setClock(&clock);
        if (!run.start())
            return QString();
        run.exec();
        return run.lastResultDir();
    }

    kovatest::TestHostScope mHost;
    kovatest::BuilderNetInterface mNet;
    std::unique_ptr<GraphicsScene> mScene;
    EntryPlugin mPlugin;
    GBusLine* mLine = nullptr; // the scene's
    GBusStation* mStation = nullptr;
    BusStationLine* mStop = nullptr;
    QHash<long, VehicleType> mSavedTypes;
    struct
    {
        int accuracy, period, threads, efficiency, multiple;
        bool byCpuTime, recordTrace, writeResult;
    } mSaved{};
};

TEST_F(BusRunTest, BusesLeaveOnTimeDwellForTheirPassengersAndLeaveTheStation)
{
    const QString results = runFor(300, 2);
    ASSERT_FALSE(results.isEmpty());

    // Departures at 10, 70, 130, 190 and 250 s: each bus enters in the batches after its time.
    const QHash<long, double> entries = mPlugin.mRecorder.entries();
    const long prefix = mLine->miVehiIdPrefix;
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const long id = prefix * 100000 + k + 1;
        ASSERT_TRUE(entries.contains(id)) << "bus " << id << " never entered";
        const double planned = (10 + 60 * k) * 1000.0;
        EXPECT_GE(entries.value(id), planned);
        EXPECT_LE(entries.value(id), planned + 1000);
    }

    // Every stop in the statistics took the parking time plus the longer of 2 s per alighting
    // and 3 s per boarding passenger; at least the first three buses stopped and left.
    const QStringList rows =
        resultfiles::readLines(results + gSimuWords.mBusSampleFilePrefix + mLine->name() + QStringLiteral(".csv"));
    ASSERT_GE(rows.size(), 2) << resultfiles::text(rows);
    const QString stationId = QString::number(mStation->id());
    int stops = 0;
    for (int i = 1; i < rows.size(); ++i) {
        const QStringList c = rows.at(i).split(QLatin1Char(','));
        ASSERT_EQ(c.size(), 21) << rows.at(i).toStdString();
        if (c.at(11) != stationId || c.at(10).toDouble() == 0)
            continue; // a section after the station, or a bus still on its way
        SCOPED_TRACE(rows.at(i).toStdString());
        ++stops;
        const int boarding = c.at(12).toInt();
        const int alighting = c.at(13).toInt();
        EXPECT_EQ(alighting, 3) << "30 % of the 10 aboard";
        EXPECT_DOUBLE_EQ(c.at(10).toDouble(), 5 + std::max(2.0 * alighting, 3.0 * boarding));
        // The bus went on: the next row is its section after the station.
        ASSERT_LT(i + 1, rows.size());
        const QStringList after = rows.at(i + 1).split(QLatin1Char(','));
        EXPECT_EQ(after.at(3), stationId + QStringLiteral("->"));
        EXPECT_EQ(after.at(4).toInt(), 10 - alighting + boarding);
        EXPECT_GT(after.at(5).toDouble(), 10) << "drove on from the station";
    }
    EXPECT_GE(stops, 3);
    QDir(results).removeRecursively();
}

} // namespace bus_run_test
