// Behaviour of the interface library bodies beyond single answers: call periods, out-parameters of deciding
// callbacks, objects that are two interfaces at once.
#include <gtest/gtest.h>

#include <QGraphicsItem>

#include <iterator>
#include <type_traits>
#include <vector>

#include "OnlineDataRecords.h"
#include "StepsPerCall.h"
#include "test_default_bodies_stubs.h"

TEST(StepsPerCallTest, DefaultHoldsOneInEveryEntry)
{
    const StepsPerCall steps;
    for (int position = 1; position <= StepsPerCall::EntryCount; ++position)
        EXPECT_EQ(steps.entry(position), 1) << "entry " << position;
    // Equality with the size of the bare ints means StepsPerCall can hold no virtual function,
    // further field or padding; adding one makes this fail.
    EXPECT_EQ(sizeof(StepsPerCall), StepsPerCall::EntryCount * sizeof(int)); // 27 consecutive ints
}

// Writes 100 + position by number and reads back by field name, so a value tells where its field
// sits: 120 in steps_calcAcce means position 20. Moving a tested field within the struct breaks
// this.
TEST(StepsPerCallTest, EntriesMapToTheirNamedCallbacks)
{
    StepsPerCall steps;
    for (int position = 1; position <= StepsPerCall::EntryCount; ++position)
        steps.setEntry(position, 100 + position);
    EXPECT_EQ(steps.steps_entry1, 101);
    EXPECT_EQ(steps.steps_beforeNextPoint, 102);
    EXPECT_EQ(steps.steps_calcLimitedLaneNumber, 108);
    EXPECT_EQ(steps.steps_calcChangeLaneSafeDist, 110);
    EXPECT_EQ(steps.steps_reCalcToRightFreely, 114);
    EXPECT_EQ(steps.steps_afterCalcTracingType, 115);
    EXPECT_EQ(steps.steps_reSetFollowingType, 117);
    EXPECT_EQ(steps.steps_entry18, 118);
    EXPECT_EQ(steps.steps_entry19, 119);
    EXPECT_EQ(steps.steps_calcAcce, 120);
    EXPECT_EQ(steps.steps_beforeNextRoad, 127);
    // positions outside the table neither read nor write anything
    EXPECT_EQ(steps.entry(0), 0);
    EXPECT_EQ(steps.entry(28), 0);
    steps.setEntry(28, 5);
    steps.setEntry(0, 5);
    EXPECT_EQ(steps.entry(27), 127);
    EXPECT_EQ(steps.entry(1), 101);
}

TEST(StepsPerCallTest, RunSetUpFromAccuracy)
{
    struct Case
    {
        int accuracy;
        int fast; // entries 8 to 14
        int slow; // entries 2 to 7 and 15 to 27
    };
    // An accuracy below 1 counts as 1; the fast period is then the accuracy and the slow one 300
    // times it. So 20 gives 20 and 6000, while -4 gives 1 and 300.
    const Case cases[] = {{10, 10, 3000}, {20, 20, 6000}, {1, 1, 300}, {0, 1, 300}, {-4, 1, 300}};
    for (const Case& c : cases) {
        const StepsPerCall steps = StepsPerCall::forAccuracy(c.accuracy);
        // Counters of matching entries per group. A wrong value leaves its group short of the full
        // count: 1 for the first entry, 7 for positions 8 to 14, and 6 + 13 = 19 for positions 2
        // to 7 and 15 to 27.
        int ones = 0, fast = 0, slow = 0;
        for (int position = 1; position <= StepsPerCall::EntryCount; ++position) {
            const int value = steps.entry(position);
            EXPECT_GT(value, 0) << "accuracy " << c.accuracy << " entry " << position; // entries are divisors
            if (position == 1)
                ones += value == 1;
            else if (position >= 8 && position <= 14)
                fast += value == c.fast;
            else
                slow += value == c.slow;
        }
        EXPECT_EQ(ones, 1) << "accuracy " << c.accuracy;
        EXPECT_EQ(fast, 7) << "accuracy " << c.accuracy;
        EXPECT_EQ(slow, 19) << "accuracy " << c.accuracy;
    }
}

TEST(CallbackDefaults, PluginThatOverridesNothingLeavesEveryValueAlone)
{
    BareCustomerSimulator sim;
    CustomerSimulator& iface = sim;
    // The seed differs from zero, so a default body that cleared its reference argument would be
    // caught as surely as one that computed something.
    double acce = 1.25;
    UnitOfMeasure unit = Metric;
    EXPECT_FALSE(iface.calcAcce(nullptr, acce, &unit));
    EXPECT_FALSE(iface.calcAcce(nullptr, acce));
    EXPECT_DOUBLE_EQ(acce, 1.25);
    EXPECT_EQ(unit, Metric);

    double interval = 1.5, distance = 2;
    EXPECT_FALSE(iface.reSetFollowingParam(nullptr, interval, distance, &unit));
    EXPECT_DOUBLE_EQ(interval, 1.5);
    EXPECT_DOUBLE_EQ(distance, 2);

    // the one hook whose library body writes: it lets bus generation go on even when asked with false
    bool keepOn = false;
    iface.beforeCreateGVehiclesForBusLine(nullptr, keepOn);
    EXPECT_TRUE(keepOn);

    // the start is not refused
    keepOn = true;
    // Starting from true, this catches a body that clears the flag. Setting it again keeps the
    // step independent of the hook before it, which also ends with true.
    iface.beforeStart(keepOn);
    EXPECT_TRUE(keepOn);

    IVehicle* front = nullptr;
    EXPECT_FALSE(iface.reSetVehicleFront(nullptr, front));
    EXPECT_EQ(front, nullptr);
}

TEST(CallbackDefaults, NetCallbacksPermitDrawingButDrawNothing)
{
    BareCustomerNet net;
    CustomerNet& iface = net;
    EXPECT_TRUE(iface.isPermitForCustDraw());
    EXPECT_TRUE(iface.isDrawLinkCenterLine(1));
    EXPECT_TRUE(iface.isDrawLinkCorner(1));
    EXPECT_FALSE(iface.isDrawLaneCenterLine(1));
    int propName = 1;
    double fontSize = 9;
    iface.labelNameAndFont(65538, 5, propName, fontSize);
    EXPECT_EQ(propName, 1);
    EXPECT_DOUBLE_EQ(fontSize, 9);
}

namespace {

// Gives two answers a test can recognise, 42 and true, so that calls made through different base
// pointers can be seen to reach the same object.
class RectRegion : public BareIPedestrianRectRegion
{
public:
    long getId() override { return 42; }
    bool isObstacle() override { return true; }
};

} // namespace

TEST(InterfaceCasts, CrosswalkLampIsSignalLampAndSceneItem)
{
    BareICrosswalkSignalLamp lamp(nullptr); // a crosswalk's lamp is made on its crosswalk item
    // With several bases, the two pointers may hold different addresses for one lamp. Casting both
    // to ICrosswalkSignalLamp brings them to a common type before they are compared.
    ISignalLamp* asLamp = &lamp;
    QGraphicsItem* asItem = &lamp;
    EXPECT_EQ(dynamic_cast<ICrosswalkSignalLamp*>(asLamp), dynamic_cast<ICrosswalkSignalLamp*>(asItem));
    EXPECT_EQ(asLamp->color(), QStringLiteral("gray")); // library bodies of ISignalLamp stay
    // A cast sideways from the scene item to the lamp interface, resolved at run time through the
    // object's real type.
    EXPECT_EQ(dynamic_cast<ISignalLamp*>(asItem), asLamp);
}

TEST(InterfaceCasts, PedestrianRegionRolesShareOneObject)
{
    RectRegion region;
    IPedestrianPathRegionBase* base = &region;
    EXPECT_EQ(base->getId(), 42);
    IObstacleRegion* obstacle = dynamic_cast<IObstacleRegion*>(base);
    ASSERT_NE(obstacle, nullptr);
    EXPECT_TRUE(obstacle->isObstacle());
    EXPECT_NE(dynamic_cast<IPassengerRegion*>(base), nullptr);
    // The left side is found at run time from the obstacle role, the right side by plain
    // conversion from the full type; equal addresses show that both name the same rectangle item.
    EXPECT_EQ(dynamic_cast<QGraphicsRectItem*>(obstacle), static_cast<QGraphicsRectItem*>(&region));
}

TEST(OnlineDataRecordsTest, CmdBatchDefaults)
{
    Online::CmdBatch batch;
    EXPECT_TRUE(batch.delVehicles.isEmpty());
    EXPECT_TRUE(batch.deciPointFlowRatios.isEmpty());
    EXPECT_TRUE(batch.vehiCompositions.isEmpty());
    EXPECT_TRUE(batch.dynaVehisWithTs.isEmpty());
    EXPECT_TRUE(batch.dispatchPoints.isEmpty());
    const int ints[] = {batch.stepsDelVehicles, batch.stepsDeciPointFlowRatio, batch.stepsVehiComposition,
                        batch.stepsDynaVehis, batch.stepsDispatchPoint};
    EXPECT_EQ(std::vector<int>(std::begin(ints), std::end(ints)), (std::vector<int>{1, 1, 1, 1, 0}));
    EXPECT_EQ(batch.updatedAt, 0);
    // This is the largest 32-bit int, so no batch number of that type lies beyond the default
    // limit.
    EXPECT_EQ(batch.validUntilBatch, 2147483647);
    // tryLock succeeds on a mutex nobody holds. The unlock after it is needed because a Qt mutex
    // must not be destroyed while locked.
    EXPECT_TRUE(batch.mutex.tryLock());
    batch.mutex.unlock();
    static_assert(!std::is_copy_constructible_v<Online::CmdBatch>, "a command batch is shared, not copied");
}

TEST(OnlineDataRecordsTest, SourceRecordsAndLimits)
{
    const Online::DispatchWithSource none;
    EXPECT_TRUE(none.source.isEmpty());
    EXPECT_TRUE(none.mlDispatchInterval.isEmpty());
    Online::DispatchInterval interval{};
    interval.dispatchId = 4;
    const Online::DispatchWithSource given(QStringLiteral("feed"), {interval});
    EXPECT_EQ(given.source, QStringLiteral("feed"));
    // first() needs a non-empty list, so a wrong size must end the test before the next line.
    ASSERT_EQ(given.mlDispatchInterval.size(), 1);
    EXPECT_EQ(given.mlDispatchInterval.first().dispatchId, 4);

    const Online::FlowRatioWithSource flows(QStringLiteral("a"), {});
    EXPECT_EQ(flows.source, QStringLiteral("a"));
    // The trailing underscore keeps the name clear of Qt's signals macro, which the preprocessor
    // would otherwise replace.
    const Online::SignalContralWithSource signals_(QStringLiteral("b"), {Online::SignalContralParam()});
    EXPECT_EQ(signals_.mlSignalContralParam.size(), 1);

    const Online::DynsVehiWithTimestamp vehis;
    EXPECT_EQ(vehis.timestamp, 0);
    EXPECT_TRUE(vehis.mlDynaVehiParam.isEmpty());

    const Online::CallResult result;
    EXPECT_FALSE(result.success);
    EXPECT_FALSE(result.value.isValid());

    const Online::LimitSpeedByLane limit(2, 16.5);
    EXPECT_EQ(limit.laneNumber, 2);
    EXPECT_DOUBLE_EQ(limit.limitSpeed, 16.5);
}

TEST(PedestrianTypeRecord, NewRecordIsZeroAndCopiesMemberwise)
{
    const IPedestrianType fresh;
    EXPECT_EQ(fresh.pedestrianTypeCode, 0);
    EXPECT_TRUE(fresh.pedestrianTypeName.isEmpty());
    EXPECT_DOUBLE_EQ(fresh.radius + fresh.radiusStandardDeviation + fresh.desiredSpeed +
                         fresh.desiredSpeedStandardDeviation + fresh.weight + fresh.weightStandardDeviation,
                     0);
    IPedestrianType type;
    type.pedestrianTypeCode = 3;
    type.pedestrianTypeName = QString::fromUtf8("老人");
    type.desiredSpeed = 1.1;
    IPedestrianType copy;
    // Assignment to an existing record, as opposed to building a copy from the source.
    copy = type;
    EXPECT_EQ(copy.pedestrianTypeCode, 3);
    EXPECT_EQ(copy.pedestrianTypeName, QString::fromUtf8("老人"));
    EXPECT_DOUBLE_EQ(copy.desiredSpeed, 1.1);
}
