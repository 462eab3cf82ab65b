// The two trajectory files of a run on the crossroads sample at 2 m per scene pixel: the basic
// file (one row per vehicle in ascending id, sizes and speeds in metres, colour words, whole
// entry times), the trajectory rows with the default columns or the columns a chosen header asks
// for in their fixed order, points without a road left out, the folder below the trace folder,
// and the points consumed only once they are on disk.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <memory>

#include "KovaTestSupport.h"
#include "GConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "IConnector.h"
#include "ILink.h"
#include "KOVA_SIMU_Words.h"
#include "KovaSimuGlobals.h"
#include "ResultFilesSupport.h"
#include "SampleNets.h"
#include "SimuNetFixture.h"
#include "SimuResultWriter.h"
#include "SimulateConfiguration.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace trajectory_files_test {

using resultfiles::readBytes;
using resultfiles::readLines;
using resultfiles::text;

class TrajectoryFilesTest : public simutest::SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        const samplenets::SampleNetwork sample = samplenets::buildCrossroads(net());
        ASSERT_TRUE(sample.ok()) << sample.error.toStdString();
        mpLink = GLink::iToGLink(sample.links.first());
        mpConnector = GConnector::iToGConnector(sample.connectors.first());
        setScale(2);
        mHost.mSimu.mStart = QDateTime(QDate(2024, 3, 1), QTime(8, 5, 9)).toMSecsSinceEpoch();
        mHostScope = std::make_unique<resultfiles::RunHostScope>(mHost);
        mFolder = kovatest::tempRoot() + "/results";
    }
    void TearDown() override
    {
        for (GVehicle* v : mVehicles) {
            if (v->scene())
                v->scene()->removeItem(v);
            v->clearTrace();
            RunContext::vehicles().pools().vehicles().release(v);
        }
        mVehicles.clear();
        mHostScope.reset();
        SimuNetFixture::TearDown();
    }

    // A car of 4.5 m by 2 m wanting 36 km/h, with the id, colour and planned entry time (ms).
    GVehicle* place(long id, const char* color, double entryMs)
    {
        VehicleType type;
        type.vehicleTypeCode = 1;
        type.vehicleTypeName = QString::fromUtf8("小客车");
        type.Length = 4.5;
        type.width = 2;
        type.avgSpeed = 36;
        type.lengthSD = type.widthSD = type.speedSD = type.acceSD = type.deceSD = 0;
        Vehicle::generId = id - 1;
        GVehicle* v = RunContext::vehicles().pools().vehicles().acquire();
        auto* record = new Vehicle(type);
        record->mColor = QColor(color);
        v->init(mpLink, record);
        v->setStartSimuTime(entryMs);
        mVehicles.append(v);
        return v;
    }

    // One point at 1500.9 ms on the given road (null: on none), pixel values chosen so that
    // each column shows a different number.
    static void record(GVehicle* v, ISection* road)
    {
        VehicleDriving* d = v->driver();
        d->motion().change([&](RoadAndSegmIndex& p) { p.mpRoad = road; });
        d->motion().setRoadId(road ? road->id() : 0);
        d->times().setStepMs(1500.9);
        d->motion().setSpeed(5);
        d->motion().setAcceleration(0.25);
        d->motion().setDrivenDistance(100);
        d->motion().setAngle(90.125);
        d->motion().setX(10.5);
        d->motion().setY(-20.25);
        d->motion().setHeight3D(1.5);
        v->recordTrace();
    }

    QString basicFile(const QString& folder) const { return folder + gSimuWords.mTraceBasicFileName + ".csv"; }
    QString traceFile(const QString& folder) const { return folder + gSimuWords.mTraceFileName + ".csv"; }

    GLink* mpLink = nullptr;
    GConnector* mpConnector = nullptr;
    QList<GVehicle*> mVehicles;
    resultfiles::RunHost mHost;
    std::unique_ptr<resultfiles::RunHostScope> mHostScope;
    SimulateConfiguration mConfig;
    QString mFolder;
};

TEST_F(TrajectoryFilesTest, DefaultColumnsForEveryPointWithARoad)
{
    GVehicle* later = place(7, "#808080", 2500000.5);
    GVehicle* first = place(3, "#FFFFFF", 1234.2);
    GVehicle* yellow = place(5, "#EEAD0E", 0);
    record(later, mpConnector);
    record(first, mpLink);
    record(first, nullptr); // not on a road: no row
    record(first, mpConnector);

    SimuResultWriter writer(mConfig);
    ASSERT_TRUE(writer.writeVehiTraceToFile(mFolder, {later, first, yellow}));

    const QString link = QString::number(mpLink->id());
    const QString connector = QString::number(mpConnector->id());
    EXPECT_EQ(text(readLines(basicFile(mFolder))),
              text({QString::fromUtf8("车辆ID,车型,期望速度(m/s),车长(m),车宽(m),颜色,起始路段ID,发车时间(ms)"),
                    QString::fromUtf8("3,小客车,10,4.5,2,白,%1,1235").arg(link),
                    QString::fromUtf8("5,小客车,10,4.5,2,黄,%1,0").arg(link),
                    // A whole number of ms also past 1000 s (never "2.5e+06").
                    QString::fromUtf8("7,小客车,10,4.5,2,灰,%1,2500001").arg(link)}));

    const QString values = "10.0000,0.5000,200.0000,90.1250,10.5000,-20.2500,1.5000,21.0000,40.5000,3.0000";
    EXPECT_EQ(text(readLines(traceFile(mFolder))),
              text({QString::fromUtf8("时间(ms),车辆ID,当前速度(m/s),当前加速度(m/s^2),行程距离(m),角度,X(px),Y("
                                      "px),Z(px),X(m),Y(m),Z(m),道路ID,路段/连接段"),
                    QString::fromUtf8("1500,3,%1,%2,路段").arg(values, link),
                    QString::fromUtf8("1500,3,%1,%2,连接段").arg(values, connector),
                    QString::fromUtf8("1500,7,%1,%2,连接段").arg(values, connector)}));
}

struct ChosenHeaderCase
{
    const char* name;
    const char* header;
    const char* row; // {id}: the vehicle id, {road}: the link id
};

class ChosenHeaderTest : public TrajectoryFilesTest, public ::testing::WithParamInterface<ChosenHeaderCase>
{};

TEST_P(ChosenHeaderTest, ColumnsInTheirFixedOrder)
{
    GVehicle* v = place(4, "#FFFFFF", 0);
    record(v, mpLink);
    mConfig.traceHeader = QString::fromUtf8(GetParam().header);
    SimuResultWriter writer(mConfig);
    ASSERT_TRUE(writer.writeVehiTraceToFile(mFolder, {v}));
    QString row = QString::fromUtf8(GetParam().row);
    row.replace("{id}", "4").replace("{road}", QString::number(mpLink->id()));
    EXPECT_EQ(readBytes(traceFile(mFolder)).toStdString(), (mConfig.traceHeader + row).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Headers, ChosenHeaderTest,
    ::testing::Values(
        ChosenHeaderCase{"TimeIdAndMetreX", "时间(ms),车辆ID,X(m)\n", "1500,{id},21.0000\n"},
        ChosenHeaderCase{"IdNamedBeforeTime", "车辆ID,时间(ms)\n", "1500,{id}\n"},
        ChosenHeaderCase{"RoadKindEndsTheRow", "道路ID,路段/连接段\n", "{road},路段\n"},
        ChosenHeaderCase{"SpeedAndAcceleration", "当前加速度(m/s^2),X(m),当前速度(m/s)\n", "21.0000,10.0000,0.5000\n"},
        ChosenHeaderCase{"PixelsAngleAndDistance", "行程距离(m),角度,Z(px-像素),X(px-像素)\n",
                         "10.5000,1.5000,90.1250,200.0000\n"},
        ChosenHeaderCase{"AllFourteenColumns",
                         "时间(ms),车辆ID,X(px-像素),Y(px-像素),Z(px-像素),X(m),Y(m),Z(m),当前速度(m/s),当前加速度(m/"
                         "s^2),角度,行程距离(m),道路ID,路段/连接段\n",
                         "1500,{id},10.5000,-20.2500,1.5000,21.0000,40.5000,3.0000,10.0000,0.5000,90.1250,200.0000,{"
                         "road},路段\n"},
        ChosenHeaderCase{"LastNameWithoutLineBreak", "X(m),车辆ID", "{id},21.0000\n"},
        ChosenHeaderCase{"DefaultPixelNamesAreNotChosenOnes", "时间(ms),X(px)\n", "1500\n"},
        ChosenHeaderCase{"NoKnownName", "坐标\n", ""}),
    [](const ::testing::TestParamInfo<ChosenHeaderCase>& info) { return std::string(info.param.name); });

// The points are written once per run: they go back to the pool after a successful write, and
// stay for another attempt when the files cannot be written.
TEST_F(TrajectoryFilesTest, PointsAreConsumedOnlyOnceOnDisk)
{
    GVehicle* v = place(2, "#FFFFFF", 0);
    record(v, mpLink);
    record(v, mpLink);
    SimuResultWriter writer(mConfig);

    ASSERT_TRUE(QDir().mkpath(traceFile(mFolder))); // the file's place is taken by a folder
    {
        resultfiles::WarningLog log;
        EXPECT_FALSE(writer.writeVehiTraceToFile(mFolder, {v}));
        EXPECT_TRUE(log.mentions(traceFile(mFolder)));
    }
    EXPECT_EQ(v->traceCount(), 2);

    ASSERT_TRUE(kovatest::removeFolder(traceFile(mFolder)));
    ASSERT_TRUE(writer.writeVehiTraceToFile(mFolder, {v}));
    EXPECT_EQ(readLines(traceFile(mFolder)).size(), 3);
    EXPECT_EQ(v->traceCount(), 0);

    ASSERT_TRUE(writer.writeVehiTraceToFile(mFolder, {v}));
    EXPECT_EQ(readLines(traceFile(mFolder)).size(), 1) << "only the header the second time";
    EXPECT_EQ(readLines(basicFile(mFolder)).size(), 2) << "the vehicle itself is still listed";
}

// With a trace folder the files go below it, into the network file's folder and the run's
// start-time folder; the folder given by the caller stays empty. The root is refused.
TEST_F(TrajectoryFilesTest, TraceFolderNamedFromNetworkAndStartTime)
{
    GVehicle* v = place(2, "#FFFFFF", 0);
    record(v, mpLink);
    mConfig.traceDirPath = kovatest::tempRoot() + "/traces";
    SimuResultWriter writer(mConfig);
    ASSERT_TRUE(writer.writeVehiTraceToFile(mFolder, {v}));
    const QString below = mConfig.traceDirPath + "/simu-network.kova/20240301080509";
    EXPECT_EQ(readLines(traceFile(below)).size(), 2);
    EXPECT_EQ(readLines(basicFile(below)).size(), 2);
    EXPECT_FALSE(QFileInfo::exists(traceFile(mFolder)));

    record(v, mpLink);
    mConfig.traceDirPath = "/";
    EXPECT_FALSE(writer.writeVehiTraceToFile(mFolder, {v}));
    EXPECT_EQ(v->traceCount(), 1);
}

// The whole output writes the trajectories of the vehicles in the registry's chain of the run.
TEST_F(TrajectoryFilesTest, WholeOutputTakesTheRunsVehiclesFromTheRegistry)
{
    GVehicle* inChain = place(9, "#FFFFFF", 0);
    GVehicle* notInChain = place(8, "#FFFFFF", 0);
    record(inChain, mpLink);
    record(notInChain, mpLink);
    RunContext::vehicles().appendGVehicleToQueue(VehicleSupervisor::Node::nodeOf(inChain));
    mConfig.recordTrace = true;
    SimuResultWriter writer(mConfig);
    ASSERT_TRUE(writer.writeToFile(mFolder));
    const QStringList rows = readLines(traceFile(mFolder));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows.at(1).startsWith("1500,9,"));
    EXPECT_EQ(notInChain->traceCount(), 1);
    RunContext::vehicles().clearQueue();
}

} // namespace trajectory_files_test
