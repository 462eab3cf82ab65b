// Vehicle generation at the departure points of the sample crossroads: evenly spaced vehicles
// at the centres of their slots, Poisson arrivals within their statistical bounds over a long
// period with the run's fixed seed (and the same arrivals twice), ids from the departure number
// and the count, the arrival switch read from the simulation key, and the exponential draw that
// stays finite at the generator's largest output.
#include <gtest/gtest.h>

#include <QtMath>
#include <cmath>
#include <random>

#include "DepartureGeneration.h"
#include "DeparturePoint.h"
#include "GDeparturePoint.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "KovaSettings.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "SampleNets.h"
#include "SimuNetFixture.h"
#include "Vehicle.h"
#include "VehicleSupervisor.h"

namespace departure_generation_test {

class DepartureGenerationTest : public simutest::SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        mBuilt = samplenets::buildCrossroads(net());
        ASSERT_TRUE(mBuilt.ok()) << mBuilt.error.toStdString();
        ASSERT_FALSE(gpScene->mlGDeparturePoint.isEmpty());
        mPoint = gpScene->mlGDeparturePoint.first();
        kovatest::runSettings().simuAccuracy = 10;
        kovatest::runClock().setBatchNumber(0);
    }
    void TearDown() override
    {
        for (GDeparturePoint* point : gpScene->mlGDeparturePoint) {
            for (MemCache::MemNode<GVehicle>* node : point->mlNotStarted) {
                if (node->mElement.scene())
                    node->mElement.scene()->removeItem(&node->mElement);
                RunContext::vehicles().pools().vehicles().releaseNode(node);
            }
            point->mlNotStarted.clear();
        }
        for (MemCache::MemNode<GVehicle>* node : mEntered) {
            if (node->mElement.scene())
                node->mElement.scene()->removeItem(&node->mElement);
            RunContext::vehicles().pools().vehicles().releaseNode(node);
        }
        RunContext::vehicles().clearAll();
        SimuNetFixture::TearDown();
    }

    // Gives the point one interval (seconds, vehicles) of its current composition.
    void setIntervals(GDeparturePoint* point, const QList<QPair<int, int>>& intervals)
    {
        const VehicleComposition composition = point->mpDeparturePoint->mlInterval.isEmpty()
                                                   ? VehicleComposition()
                                                   : point->mpDeparturePoint->mlInterval.first().vehiCons;
        point->mpDeparturePoint->mlInterval.clear();
        for (const auto& pair : intervals) {
            DepartureInterval interval;
            interval.interval = pair.first;
            interval.vehiCount = pair.second;
            interval.vehiCons = composition;
            point->mpDeparturePoint->mlInterval.append(interval);
        }
    }

    // Planned entry times (ms) of the vehicles waiting at the point, in creation order.
    static QList<double> plannedTimes(GDeparturePoint* point)
    {
        QList<double> times;
        for (MemCache::MemNode<GVehicle>* node : point->mlNotStarted)
            times.append(node->mElement.startSimuTimeValue());
        return times;
    }

    // Runs the batches of the first seconds of a run with the given schedule; only the point
    // under test gets its passes.
    void runSeconds(DepartureGeneration& generation, int seconds, bool poisson, std::mt19937& generator)
    {
        for (int batch = 0; batch <= seconds * kovatest::runSettings().simuAccuracy; ++batch) {
            kovatest::runClock().setBatchNumber(batch);
            if (!DepartureGeneration::isGenerationBatch(batch))
                continue;
            if (poisson)
                generation.createGVehiclesForDepartureWithPossion(mPoint, generator);
            else
                generation.createGVehiclesForDeparture(mPoint);
        }
    }

    samplenets::SampleNetwork mBuilt;
    GDeparturePoint* mPoint = nullptr;
    // Vehicles that entered and left the waiting lists; given back to the pool at the end.
    QList<MemCache::MemNode<GVehicle>*> mEntered;
};

TEST_F(DepartureGenerationTest, EvenlySpacedVehiclesSitAtTheCentresOfTheirSlots)
{
    setIntervals(mPoint, {{60, 3}, {20, 4}});
    DepartureGeneration generation;
    generation.initGDepartures();
    EXPECT_EQ(mPoint->mPlannedCount, 7);
    EXPECT_DOUBLE_EQ(mPoint->mArrivalClock, 80);

    std::mt19937 unused = DepartureGeneration::makeGenerator();
    // Nothing is built more than 1000 ms before its time.
    runSeconds(generation, 8, false, unused);
    EXPECT_EQ(mPoint->mCreatedCount, 0);
    runSeconds(generation, 100, false, unused);
    EXPECT_EQ(plannedTimes(mPoint), (QList<double>{10000, 30000, 50000, 62500, 67500, 72500, 77500}));
    EXPECT_EQ(mPoint->mCreatedCount, 7);
    EXPECT_EQ(mPoint->mLastCreateTime, 77500);
}

TEST_F(DepartureGenerationTest, IdsComeFromTheDepartureNumberAndTheCount)
{
    setIntervals(mPoint, {{60, 3}});
    mPoint->mVehiSerial = 3;
    DepartureGeneration generation;
    generation.initGDepartures();
    kovatest::runClock().setBatchNumber(600);
    GVehicle* first = generation.createGVehiclesForDeparture2(mPoint, 10000);
    GVehicle* second = generation.createGVehiclesForDeparture2(mPoint, 30000);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->id(), 3 * 100000 + 1);
    EXPECT_EQ(second->id(), 3 * 100000 + 2);
    EXPECT_FALSE(second->isVisible());
    EXPECT_FALSE(second->isStarted());
    EXPECT_DOUBLE_EQ(second->simuTimeOnCreate(), 30000);
    EXPECT_EQ(mPoint->mpLastGVehicle, second);
    QStringList styles = {gSpecialWords.getWord(QStringLiteral("激进型")),
                          gSpecialWords.getWord(QStringLiteral("温和型")),
                          gSpecialWords.getWord(QStringLiteral("保守型"))};
    EXPECT_TRUE(styles.contains(second->vehicleRecord()->mDrivingStyle));
}

TEST_F(DepartureGenerationTest, TypesFollowTheLargestShareOrTheDeficit)
{
    // Types 1 and 2 with equal shares over 10 vehicles: numbers 0 and 5 take the largest share
    // (the first of equals), the others the type furthest behind its expected count, the lower
    // code on ties. Type 3 is in the composition but has no expected count in the interval, so
    // it is never the one furthest behind.
    VehicleComposition composition;
    composition.vehicleConsCode = 77;
    for (long code : {1L, 2L}) {
        VehicleConsDetail detail;
        detail.vehicleConsCode = 77;
        detail.vehicleTypeCode = code;
        detail.proportion = 0.5;
        composition.mlDetail.append(detail);
    }
    setIntervals(mPoint, {{100, 10}});
    mPoint->mpDeparturePoint->mlInterval.first().vehiCons = composition;
    VehicleConsDetail unused;
    unused.vehicleConsCode = 77;
    unused.vehicleTypeCode = 3;
    composition.mlDetail.append(unused);
    DepartureGeneration generation;
    generation.initGDepartures();
    mPoint->mCurrComposition = composition;
    kovatest::runClock().setBatchNumber(10); // 1 s into the interval

    const long expected[] = {1, 2, 1, 2, 1, 1, 2, 2, 1, 2, 1};
    for (long code : expected) {
        const QMap<long, int> before = generation.createdCountsByType(mPoint);
        ASSERT_TRUE(generation.createGVehiclesForDeparture2(mPoint, 2000));
        const QMap<long, int> after = generation.createdCountsByType(mPoint);
        EXPECT_EQ(after.value(code), before.value(code) + 1) << "vehicle " << mPoint->mCreatedCount;
    }

    // Past the only interval the deficit choice still builds (every q is 10000, the lowest code
    // wins), while number 13, a largest-share number, needs an interval and yields nothing.
    kovatest::runClock().setBatchNumber(2000); // 200 s, past the only interval
    ASSERT_EQ(mPoint->mCreatedCount, 11);
    EXPECT_TRUE(generation.createGVehiclesForDeparture2(mPoint, 2000)) << "number 11";
    EXPECT_TRUE(generation.createGVehiclesForDeparture2(mPoint, 2000)) << "number 12";
    EXPECT_EQ(generation.createGVehiclesForDeparture2(mPoint, 2000), nullptr) << "number 13 without an interval";
    EXPECT_EQ(mPoint->mCreatedCount, 13) << "a vehicle not built leaves the count";
}

TEST_F(DepartureGenerationTest, WaitingVehiclesAreHandedOverTenPerPassWithinFiveSeconds)
{
    setIntervals(mPoint, {{10, 30}});
    DepartureGeneration generation;
    generation.initGDepartures();
    kovatest::runClock().setBatchNumber(1);
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(generation.createGVehiclesForDeparture2(mPoint, 1000 + i * 100));
    const int before = RunContext::vehicles().vehicleCount();
    generation.createGVehiclesForDeparture(mPoint);
    EXPECT_EQ(RunContext::vehicles().vehicleCount() - before, 10);
    // The ten handed over keep their places until they have entered.
    generation.createGVehiclesForDeparture(mPoint);
    EXPECT_EQ(RunContext::vehicles().vehicleCount() - before, 10);
    const QList<MemCache::MemNode<GVehicle>*> waiting = mPoint->mlNotStarted;
    for (int i = 0; i < 10; ++i) {
        waiting.at(i)->mElement.startDriving();
        mEntered.append(waiting.at(i));
    }
    generation.createGVehiclesForDeparture(mPoint);
    EXPECT_EQ(RunContext::vehicles().vehicleCount() - before, 20);
    EXPECT_EQ(mPoint->mlNotStarted.size(), 20) << "entered vehicles leave the waiting list";
    EXPECT_TRUE(waiting.at(10)->mElement.isHandedOver());
    EXPECT_TRUE(waiting.at(19)->mElement.isHandedOver());
    EXPECT_FALSE(waiting.at(20)->mElement.isHandedOver());
}

TEST_F(DepartureGenerationTest, PoissonArrivalsStayWithinTheirBoundsAndRepeatWithTheSeed)
{
    // 600 vehicles over an hour: with the fixed seed the count after 30 minutes stays within
    // five standard deviations of 300, every vehicle is built by the end, and a second run gives
    // the same arrival times.
    setIntervals(mPoint, {{3600, 600}});
    QList<double> firstRun;
    for (int run = 0; run < 2; ++run) {
        for (MemCache::MemNode<GVehicle>* node : mPoint->mlNotStarted)
            RunContext::vehicles().pools().vehicles().releaseNode(node);
        mPoint->mlNotStarted.clear();
        RunContext::vehicles().clearAll();
        DepartureGeneration generation;
        generation.initGDepartures();
        std::mt19937 generator = DepartureGeneration::makeGenerator();
        runSeconds(generation, 1800, true, generator);
        const int half = mPoint->mCreatedCount;
        EXPECT_NEAR(half, 300, 5 * std::sqrt(300.0));
        for (int batch = 1800 * 10 + 1; batch <= 3700 * 10; ++batch) {
            kovatest::runClock().setBatchNumber(batch);
            if (DepartureGeneration::isGenerationBatch(batch))
                generation.createGVehiclesForDepartureWithPossion(mPoint, generator);
        }
        EXPECT_EQ(mPoint->mCreatedCount, 600);
        const QList<double> times = plannedTimes(mPoint);
        for (int i = 1; i < times.size(); ++i)
            EXPECT_LE(times.at(i - 1), times.at(i) + 1) << "arrival " << i; // a pass resumes from whole ms
        if (run == 0)
            firstRun = times;
        else
            EXPECT_EQ(times, firstRun);
    }
}

TEST_F(DepartureGenerationTest, ArrivalSwitchFollowsTheSimulationKeyOnlyWhenTheValueExists)
{
    const QString key = KovaSettings::simulationKey();
    const QString name = QStringLiteral("mbVehiDistWithPossion");
    DepartureGeneration::setPoissonArrivals(false);
    KovaSettings(key).remove(name);
    DepartureGeneration::readArrivalSwitch();
    EXPECT_FALSE(DepartureGeneration::isPoissonArrivals());
    KovaSettings::writeValue(key, name, true);
    DepartureGeneration::readArrivalSwitch();
    EXPECT_TRUE(DepartureGeneration::isPoissonArrivals());
    KovaSettings(key).remove(name);
    DepartureGeneration::readArrivalSwitch();
    EXPECT_TRUE(DepartureGeneration::isPoissonArrivals()) << "an absent value keeps the switch";
}

TEST(DepartureGenerationDraws, UniformDrawStaysBelowOneSoTheGapIsFinite)
{
    const struct
    {
        std::uint32_t a, b;
        double low, high;
    } cases[] = {
        {0u, 0u, 0, 0},
        {0u, 0x80000000u, 0.5, 0.5},
        // Both outputs at their maximum: plain arithmetic rounds to 1 and the gap to infinity.
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0.999999, 1},
    };
    for (const auto& c : cases) {
        const double u = DepartureGeneration::uniform01(c.a, c.b);
        EXPECT_GE(u, c.low);
        EXPECT_LE(u, c.high);
        EXPECT_LT(u, 1.0);
        EXPECT_TRUE(std::isfinite(-std::log(1 - u)));
    }
}

TEST(DepartureGenerationBatches, FirstTenBatchesThenEveryTenth)
{
    const struct
    {
        long batch;
        bool pass;
    } cases[] = {{0, true}, {9, true}, {10, false}, {11, true}, {12, false}, {21, true}, {100, false}, {101, true}};
    for (const auto& c : cases)
        EXPECT_EQ(DepartureGeneration::isGenerationBatch(c.batch), c.pass) << c.batch;
}

} // namespace departure_generation_test
