// The bus line statistics on a straight link at 2 m per scene pixel: worked sample and aggregated
// rows of a bus that served two stations and is still driving (the open section measured to the
// end of the run, never negative), a bus with nobody on board (no division by zero), a bus that
// never moved 1 m, line names that cannot lead out of the folder, a line without buses, boarding
// at a stop, and the files written through the whole output of a run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QVector3D>

#include <memory>

#include "BusLine.h"
#include "BusLineSimulator.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GLink.h"
#include "GVehicle.h"
#include "IBusLine.h"
#include "ILink.h"
#include "KOVA_SIMU_Words.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSimulators.h"
#include "Passenger.h"
#include "ResultFilesSupport.h"
#include "SimuNetFixture.h"
#include "SimuResultWriter.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleRecords.h"
#include "VehicleSupervisor.h"

namespace bus_line_statistics_test {

using resultfiles::readLines;
using resultfiles::text;

class BusLineStatisticsTest : public simutest::SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        ILink* link = net()->createLink3D({QVector3D(0, 0, 0), QVector3D(400, 0, 0)}, 2);
        ASSERT_NE(link, nullptr);
        mpLink = GLink::iToGLink(link);
        setScale(2);
        auto* record = new BusLine();
        record->busLineID = 5;
        record->name = QStringLiteral("L1");
        mLine = std::make_unique<GBusLine>(record);
        for (long id : {11L, 12L}) {
            auto* station = new BusStation();
            station->busStationID = id;
            // The station item owns its record.
            mStations.push_back(std::make_unique<GBusStation>(station));
        }
        // The run stops at 120 s.
        kovatest::runSettings().simuAccuracy = 10;
        kovatest::runClock().setBatchNumber(1200);
        mFolder = kovatest::tempRoot() + "/results";
    }
    void TearDown() override
    {
        for (GVehicle* v : mBuses) {
            if (v->scene())
                v->scene()->removeItem(v);
            v->passengers().clear();
            RunContext::vehicles().pools().vehicles().release(v);
        }
        mBuses.clear();
        mLine.reset();
        mStations.clear();
        SimuNetFixture::TearDown();
    }

    // A bus of the line that has driven `metres`.
    GVehicle* bus(long id, double metres)
    {
        Vehicle::generId = id - 1;
        GVehicle* v = RunContext::vehicles().pools().vehicles().acquire();
        v->init(mpLink, new Vehicle());
        v->driver()->motion().setDrivenDistance(metres / 2);
        mLine->mlBus.append(v);
        mBuses.append(v);
        return v;
    }
    struct Section
    {
        int station; // index into mStations, -1 for none
        double leave, departure;
        int onBoard, boarding, alighting;
        double pixels, avgWait, totalWait, dwell;
        QList<Parking> stops;
    };
    void visit(GVehicle* v, const Section& s)
    {
        auto* r = new EnteringBusStation();
        r->mpBusStation = s.station >= 0 ? mStations.at(size_t(s.station)).get() : nullptr;
        r->mLeaveTime = s.leave;
        r->mDepartureTime = s.departure;
        r->mPassengerCount = s.onBoard;
        r->mBoardingCount = s.boarding;
        r->mAlightingCount = s.alighting;
        r->mDrivDistance = s.pixels;
        r->mAvgWait = s.avgWait;
        r->mTotalWait = s.totalWait;
        r->mDwell = s.dwell;
        r->mlParking = s.stops;
        v->driver()->busStop().addVisit(r);
    }
    static Parking stop(double from, double to)
    {
        Parking p;
        p.mFirstTime = from;
        p.mLastTime = to;
        return p;
    }
    QString aggrFile(const QString& name) const { return mFolder + gSimuWords.mBusAggrFilePrefix + name + ".csv"; }
    QString sampleFile(const QString& name) const { return mFolder + gSimuWords.mBusSampleFilePrefix + name + ".csv"; }

    GLink* mpLink = nullptr;
    std::unique_ptr<GBusLine> mLine;
    std::vector<std::unique_ptr<GBusStation>> mStations;
    QList<GVehicle*> mBuses;
    QString mFolder;
};

TEST_F(BusLineStatisticsTest, WorkedRowsOfEachBus)
{
    // Served stations 11 and 12 and still driving.
    GVehicle* served = bus(100001, 1600);
    visit(served, {0, 0, 60000, 10, 4, 2, 200, 30000, 120000, 10, {stop(20000, 25000)}});
    visit(served, {1, 60000, 108000, 12, 0, 3, 150, 0, 0, 8, {stop(70000, 72000), stop(80000, 81000)}});
    visit(served, {-1, 108000, 0, 9, 0, 0, 50, 0, 0, 0, {}});
    // Never moved 1 m: no rows.
    visit(bus(100002, 0.8), {0, 0, 0, 3, 0, 0, 0.4, 0, 0, 0, {}});
    // Nobody on board, standing since 115 s when the run stopped.
    visit(bus(100003, 20), {-1, 110000, 0, 0, 0, 0, 10, 0, 0, 0, {stop(115000, 0)}});

    BusLineSimulator simulator;
    ASSERT_TRUE(simulator.writeToFile(mLine.get(), mFolder));
    EXPECT_EQ(
        text(readLines(sampleFile("L1"))),
        text({gSimuWords.mBusSampleHeader.trimmed(),
              "5,L1,100001,->11,10,400.00,60.00,1,15.00,5.00,10.00,11,4,2,30.00,120.00,130.00,50.00,5.00,80.00,10.00",
              "5,L1,100001,11->12,12,300.00,48.00,2,11.00,3.00,8.00,12,0,3,0.00,0.00,108.00,36.00,3.00,72.00,8.00",
              "5,L1,100001,12->,9,100.00,12.00,0,0.00,0.00,0.00, ,0,0,0.00,0.00,0.00,0.00,0.00,0.00,0.00",
              "5,L1,100003,->,0,20.00,10.00,1,5.00,5.00,0.00, ,0,0,0.00,0.00,0.00,0.00,0.00,0.00,0.00"}));
    EXPECT_EQ(text(readLines(aggrFile("L1"))),
              text({gSimuWords.mBusAggrHeader.trimmed(),
                    "5,L1,100001,14,800.00,120.00,3,26.00,8.00,18.00,120.00,30.00,238.00,86.00,152.00",
                    "5,L1,100003,0,20.00,10.00,1,5.00,5.00,0.00,0.00,0.00,0.00,0.00,0.00"}));
}

// A line name is part of two file names: separators cannot lead the files out of the result
// folder, while the rows keep the name as it is.
TEST_F(BusLineStatisticsTest, LineNameStaysInsideTheFolder)
{
    const QString names[] = {QStringLiteral("../../escaped"), QStringLiteral(".."), QString::fromUtf8("东/西:线*1")};
    const QString safe[] = {QStringLiteral(".._.._escaped"), QStringLiteral("__"), QString::fromUtf8("东_西_线_1")};
    visit(bus(100001, 10), {0, 0, 1000, 1, 0, 0, 5, 0, 0, 0, {}});
    for (int i = 0; i < 3; ++i) {
        mLine->record()->name = names[i];
        BusLineSimulator simulator;
        ASSERT_TRUE(simulator.writeToFile(mLine.get(), mFolder)) << names[i].toStdString();
        const QStringList rows = readLines(sampleFile(safe[i]));
        ASSERT_EQ(rows.size(), 2) << names[i].toStdString();
        EXPECT_TRUE(rows.at(1).startsWith("5," + names[i] + ",")) << rows.at(1).toStdString();
        EXPECT_EQ(readLines(aggrFile(safe[i])).size(), 2);
    }
    EXPECT_FALSE(QFileInfo::exists(kovatest::tempRoot() + "/escaped.csv"));
    EXPECT_EQ(QDir(kovatest::tempRoot()).entryList(QDir::Files).filter("escaped"), QStringList());
}

// A name with a comma, a quote and a line break is one quoted field (RFC 4180) in both files.
TEST_F(BusLineStatisticsTest, ALineNameWithCommaQuoteAndLineBreakIsOneQuotedField)
{
    visit(bus(100001, 10), {0, 0, 1000, 1, 0, 0, 5, 0, 0, 0, {}});
    mLine->record()->name = QString::fromUtf8("1路,\"快\"\n线");
    BusLineSimulator simulator;
    ASSERT_TRUE(simulator.writeToFile(mLine.get(), mFolder));
    const QString safe = QString::fromUtf8("1路,_快__线");
    for (const QString& path : {sampleFile(safe), aggrFile(safe)}) {
        const QByteArray bytes = resultfiles::readBytes(path);
        EXPECT_TRUE(bytes.contains(QString::fromUtf8("\n5,\"1路,\"\"快\"\"\n线\",").toUtf8())) << bytes.toStdString();
        // The header, one row of the bus, and nothing split off.
        EXPECT_EQ(bytes.count('\n'), 3) << bytes.toStdString();
    }
}

TEST_F(BusLineStatisticsTest, FilesThatCannotBeWrittenAreReported)
{
    ASSERT_TRUE(QDir().mkpath(aggrFile("L1")));
    resultfiles::WarningLog log;
    BusLineSimulator simulator;
    EXPECT_FALSE(simulator.writeToFile(mLine.get(), mFolder));
    EXPECT_TRUE(log.mentions(aggrFile("L1")));
    EXPECT_FALSE(simulator.writeToFile(mLine.get(), QString()));
    EXPECT_FALSE(simulator.writeToFile(nullptr, mFolder));
}

TEST_F(BusLineStatisticsTest, BoardingMovesWaitingPassengersOntoTheBus)
{
    BusStationLine stop;
    stop.stationLineID = 31;
    Passenger first(1, 1000, &stop);
    Passenger second(2, 2000, &stop);
    Passenger elsewhere(3, 3000, nullptr);
    mLine->mhPassengerWaiting.insert(31, &first);
    mLine->mhPassengerWaiting.insert(31, &second);
    mLine->mhPassengerWaiting.insert(32, &elsewhere);
    GVehicle* v = bus(100001, 0);
    QList<Passenger*> boarding{&first, &second, &first};

    BusLineSimulator simulator;
    simulator.getOn(mLine.get(), &stop, boarding, v);
    EXPECT_FALSE(mLine->mhPassengerWaiting.contains(31));
    EXPECT_EQ(mLine->mhPassengerWaiting.values(32), QList<Passenger*>{&elsewhere});
    EXPECT_EQ(mLine->mhPassengerOnBus.values(31).size(), 2) << "a passenger is entered once per stop";
    EXPECT_EQ(v->passengers(), (QList<Passenger*>{&first, &second, &first}));
}

// The whole output of a run asks the simulator for every bus line of the scene; a line without
// buses gets both files with their headers only.
TEST_F(BusLineStatisticsTest, WholeOutputWritesEveryLineOfTheScene)
{
    IBusLine* line = net()->createBusLine({mpLink});
    ASSERT_NE(line, nullptr);
    BusLineSimulator simulator;
    const simutest::PublishedSimulators published(&simulator);
    SimulateConfiguration config;
    SimuResultWriter writer(config);
    ASSERT_TRUE(writer.writeToFile(mFolder));
    EXPECT_EQ(readLines(aggrFile(line->name())), QStringList{gSimuWords.mBusAggrHeader.trimmed()});
    EXPECT_EQ(readLines(sampleFile(line->name())), QStringList{gSimuWords.mBusSampleHeader.trimmed()});
}

} // namespace bus_line_statistics_test
