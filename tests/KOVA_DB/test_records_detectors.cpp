// Detector records: defaults (converted with the network scale), the on-link rules of
// each record and the field-by-field update from a plug-in's parameter record.
#include <gtest/gtest.h>

#include <ostream>

#include "Configuration.h"
#include "KovaTestSupport.h"
#include "KovaValueRecords.h"
#include "Net.h"
#include "PedestrianTravelDetector.h"
#include "SpecialWords.h"
#include "VehicleDetector.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleTravelDetector.h"

namespace {

// Tests that change gNet's scale (the reset between tests restores it).
class DetectorsAtScale : public kovatest::Test
{};

// Builds each record at a scale of 0.1 and checks the values a caller gets without setting
// anything. Lengths and speeds depend on that scale; lane numbers, times and intervals do not.
TEST_F(DetectorsAtScale, DefaultsOfEveryRecord)
{
    // The scale has to be set before the records are constructed, because their defaults are
    // converted with the value it has at that moment.
    gNet.config()->scale = 0.1;
    const VehicleDrivInfoCollector collector;
    EXPECT_EQ(collector.name, QStringLiteral("0"));
    EXPECT_EQ(collector.laneNumber, -1);
    EXPECT_EQ(collector.toLaneNumber, -1);
    EXPECT_EQ(collector.startTime, 1);
    EXPECT_EQ(collector.endTime, 3600);
    EXPECT_EQ(collector.dataInterval, 300);
    EXPECT_TRUE(collector.isOnLink());

    const VehicleQueueCounter counter(QPointF(3, 4));
    EXPECT_DOUBLE_EQ(counter.maxQueueLength, 5000.0);
    // The expected speeds are written with two decimals, so they are compared within 0.01 instead
    // of exactly.
    EXPECT_NEAR(counter.speedUpLimit, 27.78, 0.01);
    EXPECT_NEAR(counter.speedLowLimit, 13.89, 0.01);
    EXPECT_DOUBLE_EQ(counter.maxDistInterval, 200.0);
    EXPECT_EQ(counter.x, 3);
    EXPECT_EQ(counter.y, 4);
    EXPECT_EQ(counter.countInterval, 1);

    const VehicleDetector detector;
    EXPECT_DOUBLE_EQ(detector.length, 10.0);
    EXPECT_EQ(detector.roadType, QStringLiteral("L"));
    EXPECT_EQ(detector.toLaneNumber, -1);
    EXPECT_EQ(detector.maxGreen, 120);
    // The expected text goes through gSpecialWords as well, so the check follows whatever that
    // lookup returns for the word.
    EXPECT_EQ(detector.type, gSpecialWords.getWord(QStringLiteral("标准检测器")));

    const PedestrianTravelDetector pedestrian;
    EXPECT_EQ(pedestrian.pedestrianTravelDetectorId, -1);
    EXPECT_EQ(pedestrian.startRecordTime, 1);
    EXPECT_EQ(pedestrian.endRecordTime, 3600);
    EXPECT_EQ(pedestrian.dataInterval, 300);
}

// One pair of lane numbers together with the answer each kind of record must give for it. The
// answers differ, so the on-link test of one record cannot stand in for that of another.
struct OnLinkCase
{
    int laneNumber;
    int toLaneNumber;
    // In the rows below this holds for a target lane of -1 or 0, whatever the start lane, and
    // fails for 1 and 3.
    bool collectorOnLink; // also the queue counter
    // The strictest of the three: only the row with target lane -1 counts as on a link, and 0
    // already does not.
    bool detectorOnLink;
    // Here the start lane matters too: 0 to 0 is on a link, 2 to 0 is not.
    bool travelOnLink;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OnLinkCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const OnLinkCase& c, std::ostream* os)
{
    *os << "lane" << c.laneNumber << "_to" << c.toLaneNumber;
}

class DetectorOnLink : public kovatest::TestWithParam<OnLinkCase>
{};

TEST_P(DetectorOnLink, EachRecordHasItsOwnRule)
{
    const OnLinkCase& c = GetParam();
    VehicleDrivInfoCollector collector;
    collector.laneNumber = c.laneNumber;
    collector.toLaneNumber = c.toLaneNumber;
    VehicleQueueCounter counter;
    counter.laneNumber = c.laneNumber;
    counter.toLaneNumber = c.toLaneNumber;
    VehicleDetector detector;
    detector.laneNumber = c.laneNumber;
    detector.toLaneNumber = c.toLaneNumber;
    VehicleTravelDetector travel;
    // Both ends of the travel detector get the same pair, so one expected value covers the start
    // and the terminal check.
    travel.start_laneNumber = c.laneNumber;
    travel.start_toLaneNumber = c.toLaneNumber;
    travel.teminal_laneNumber = c.laneNumber;
    travel.teminal_toLaneNumber = c.toLaneNumber;
    EXPECT_EQ(collector.isOnLink(), c.collectorOnLink);
    EXPECT_EQ(counter.isOnLink(), c.collectorOnLink);
    EXPECT_EQ(detector.isOnLink(), c.detectorOnLink);
    EXPECT_EQ(travel.isOnLinkStart(), c.travelOnLink);
    EXPECT_EQ(travel.isOnLinkTeminal(), c.travelOnLink);
}

INSTANTIATE_TEST_SUITE_P(Table, DetectorOnLink,
                         ::testing::Values(OnLinkCase{0, -1, true, true, true}, OnLinkCase{0, 0, true, false, true},
                                           OnLinkCase{2, 0, true, false, false}, OnLinkCase{0, 1, false, false, false},
                                           OnLinkCase{1, 3, false, false, false}));

// update() checks each field by itself: an invalid value is skipped and does not stop the others
// from being taken. The id and the name stay as they were, even though the record brings a name
// that is not empty.
TEST(DetectorUpdate, CollectorTakesOnlyValidValues)
{
    VehicleDrivInfoCollector collector;
    collector.collecterID = 5;
    collector.name = QStringLiteral("keep");
    _VehicleDrivInfoCollector param;
    param.collecterID = 0;
    param.name = QStringLiteral("ignored");
    param.roadID = 12;
    param.laneNumber = -1;
    param.toLaneNumber = 2;
    // A coordinate may be negative, so -7 is taken, unlike the -1 for the data interval below,
    // which leaves 300.
    param.x = -7;
    param.distance = 0;
    param.startTime = 0;
    param.endTime = 7200;
    param.dataInterval = -1;
    // Set to something other than 0 so that the check can tell a skipped distance from a copied
    // one.
    collector.distance = 33;
    collector.update(param);
    EXPECT_EQ(collector.collecterID, 5);
    EXPECT_EQ(collector.name, QStringLiteral("keep"));
    EXPECT_EQ(collector.roadID, 12);
    EXPECT_EQ(collector.laneNumber, -1);
    EXPECT_EQ(collector.toLaneNumber, 2);
    EXPECT_EQ(collector.x, -7);
    EXPECT_EQ(collector.distance, 33);
    EXPECT_EQ(collector.startTime, 1);
    EXPECT_EQ(collector.endTime, 7200);
    EXPECT_EQ(collector.dataInterval, 300);
}

// The start and end passed to update(), and the window the counter must hold afterwards. A new
// counter has 1 to 3600, so these numbers in a result mean that the old value was kept.
struct WindowCase
{
    int start;
    int end;
    int expectedStart;
    int expectedEnd;
};

void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << c.start << "_to_" << c.end;
}

class QueueCounterWindow : public kovatest::TestWithParam<WindowCase>
{};

// The two times are judged together first: the start must lie before the end, or neither is taken.
// After that, each must also be valid by itself.
TEST_P(QueueCounterWindow, StartAndEndTakenOnlyInOrder)
{
    const WindowCase& c = GetParam();
    VehicleQueueCounter counter;
    _VehicleQueueCounter param;
    param.startTime = c.start;
    param.endTime = c.end;
    counter.update(param);
    EXPECT_EQ(counter.startTime, c.expectedStart);
    EXPECT_EQ(counter.endTime, c.expectedEnd);
}

// 4000 to 3600 is reversed and 50 to 50 is empty, so both leave 1 to 3600. With 0 to 100 the order
// is right but the start is not valid, so only the end changes, giving 1 to 100. The pair -5 and
// -1 is in order too, yet neither is taken.
INSTANTIATE_TEST_SUITE_P(Table, QueueCounterWindow,
                         ::testing::Values(WindowCase{4000, 3600, 1, 3600}, WindowCase{100, 7200, 100, 7200},
                                           WindowCase{0, 100, 1, 100}, WindowCase{50, 50, 1, 3600},
                                           WindowCase{-5, -1, 1, 3600}));

// A queue counter stays on its road whatever the parameter record says, and its thresholds do not
// share one lower bound: zero is accepted for the low speed limit but not for the queue length.
TEST(DetectorUpdate, QueueCounterNeverMovesRoadAndChecksThresholds)
{
    VehicleQueueCounter counter;
    counter.roadID = 3;
    // Read from the counter before the update instead of written as a number, because the default
    // depends on the network scale. The upper speed limit is saved for the same reason.
    const double maxQueue = counter.maxQueueLength;
    _VehicleQueueCounter param;
    param.roadID = 12;
    param.speedLowLimit = 0;
    param.speedUpLimit = -1;
    param.maxDistInterval = 0;
    param.maxQueueLength = 0;
    param.countInterval = 5;
    const double up = counter.speedUpLimit;
    // Given real lane numbers so that the unset ones in the parameter record would show if they
    // were copied.
    counter.laneNumber = 2;
    counter.toLaneNumber = 3;
    counter.update(param);
    EXPECT_EQ(counter.roadID, 3);
    EXPECT_EQ(counter.laneNumber, 2) << "a new value record leaves the lane numbers unset";
    EXPECT_EQ(counter.toLaneNumber, 3);
    EXPECT_EQ(counter.speedLowLimit, 0);
    EXPECT_EQ(counter.speedUpLimit, up);
    EXPECT_EQ(counter.maxQueueLength, maxQueue);
    EXPECT_EQ(counter.countInterval, 5);
}

// empty() must bring a used record back to the state of a new one. The id and name are compared
// with a fresh detector, the other fields with their literal defaults.
TEST(TravelDetector, EmptyRestoresANewRecord)
{
    VehicleTravelDetector d;
    d.detectorId = 9;
    d.name = QStringLiteral("x");
    d.startRoadId = 4;
    d.teminalDist = 55;
    d.startTime = 20;
    d.dataInterval = 60;
    d.shortestDistance = 300;
    d.empty();
    const VehicleTravelDetector fresh;
    EXPECT_EQ(d.detectorId, fresh.detectorId);
    EXPECT_EQ(d.name, fresh.name);
    EXPECT_EQ(d.startRoadId, 0);
    EXPECT_EQ(d.teminalDist, 0);
    EXPECT_EQ(d.startTime, 1);
    EXPECT_EQ(d.endTime, 3600);
    EXPECT_EQ(d.dataInterval, 300);
    EXPECT_EQ(d.shortestDistance, 0);
}

TEST(VehicleDetector, VehicleTypesCopiedAndMoved)
{
    VehicleDetector d;
    VehicleType car;
    car.vehicleTypeCode = 1;
    VehicleType bus;
    bus.vehicleTypeCode = 3;
    d.vehicleTypes = {car, bus};
    // The lookup goes by vehicleTypeCode and not by position: 3 is found as the second entry,
    // while 2 matches nothing although the list has two entries.
    EXPECT_TRUE(d.hasVehiType(3));
    EXPECT_FALSE(d.hasVehiType(2));
    VehicleDetector copy = d;
    // Removing an entry from the copy must leave both in the original. This has to be checked
    // before the move below, which empties d.
    copy.vehicleTypes.removeFirst();
    EXPECT_EQ(d.vehicleTypes.size(), 2);
    VehicleDetector moved(std::move(d));
    EXPECT_EQ(moved.vehicleTypes.size(), 2);
    EXPECT_TRUE(d.vehicleTypes.isEmpty()); // NOLINT(bugprone-use-after-move): the source is left empty
}

} // namespace
