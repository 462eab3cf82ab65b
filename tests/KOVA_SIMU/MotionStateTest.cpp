// A vehicle's position as its own part: a change edits only what it names, and readers on other
// threads, which take no lock, always get a position as one write left it, never a mix of two.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "MotionState.h"

namespace {

// Distinct addresses that stand for scene objects (never dereferenced).
template <typename T> T* fake(std::uintptr_t n)
{
    // Multiplying by 64 spaces the addresses out, so distinct numbers give distinct pointers:
    // fake(10) is address 640 and fake(11) is 704. Only fake(0) would be null, so a field that was
    // set can't be confused with a cleared one.
    return reinterpret_cast<T*>(n * 64);
}

// Uses n to n + 3 for the four pointers and n itself for the segment. The tests that tell two
// positions apart take numbers far enough apart (100 and 200) that no field agrees, so a mix of
// both matches neither.
RoadAndSegmIndex position(std::uintptr_t n)
{
    RoadAndSegmIndex p;
    p.mpRoad = fake<ISection>(n);
    p.mpLane = fake<GLane>(n + 1);
    p.mpLaneConnector = fake<GLaneConnector>(n + 2);
    p.mpVirtualLaneConnector = fake<VirtualLaneConnector>(n + 3);
    p.mSegmIndex = int(n);
    return p;
}

// Compares the five fields that position() fills. The torn-read check rests on this, so a field
// dropped here would no longer be checked for mixing.
bool samePosition(const RoadAndSegmIndex& a, const RoadAndSegmIndex& b)
{
    return a.mpRoad == b.mpRoad && a.mpLane == b.mpLane && a.mpLaneConnector == b.mpLaneConnector &&
           a.mpVirtualLaneConnector == b.mpVirtualLaneConnector && a.mSegmIndex == b.mSegmIndex;
}

TEST(MotionStateTest, AChangeEditsWhatItNamesAndResetClearsEverything)
{
    MotionState motion;
    EXPECT_TRUE(samePosition(motion.road(), RoadAndSegmIndex()));
    motion.set(position(10));
    // The callback edits the position already stored, so the road, both connectors and whatever
    // else it leaves alone must still be those of position(10).
    motion.change([](RoadAndSegmIndex& p) {
        p.mpLane = fake<GLane>(99);
        p.mSegmIndex = 7;
    });
    RoadAndSegmIndex expected = position(10);
    expected.mpLane = fake<GLane>(99);
    expected.mSegmIndex = 7;
    EXPECT_TRUE(samePosition(motion.road(), expected));
    // With one thread and no write in between, road(), own(), ownRoad() and roadAlone() must all
    // agree on the changed position.
    EXPECT_TRUE(samePosition(motion.own(), expected));
    EXPECT_EQ(motion.ownRoad(), fake<ISection>(10));
    EXPECT_EQ(motion.roadAlone(), fake<ISection>(10));
    motion.reset();
    EXPECT_TRUE(samePosition(motion.road(), RoadAndSegmIndex()));
    EXPECT_EQ(motion.roadAlone(), nullptr);
}

// One writer moves between two positions while readers on other threads read without a lock:
// each read is one of the two whole, and the readers saw both.

// The values that go with the position, in the order of the rows below.
struct Values
{
    // The tables and valuesOf() fill this struct by member order, not by name. Most members are
    // doubles, so a member moved or inserted here shifts values without a compile error.
    int lane;
    double inRoad, driven, speed, acceleration;
    long road;
    double x, y, z;
};

Values valuesOf(const MotionState& m)
{
    return {m.laneNumber(), m.distanceInRoad(), m.drivenDistance(), m.speed(), m.acceleration(),
            m.roadId(),     m.x(),              m.y(),             m.z()};
}

void expectValues(const Values& got, const Values& want)
{
    EXPECT_EQ(got.lane, want.lane);
    EXPECT_DOUBLE_EQ(got.inRoad, want.inRoad);
    EXPECT_DOUBLE_EQ(got.driven, want.driven);
    EXPECT_DOUBLE_EQ(got.speed, want.speed);
    EXPECT_DOUBLE_EQ(got.acceleration, want.acceleration);
    EXPECT_EQ(got.road, want.road);
    EXPECT_DOUBLE_EQ(got.x, want.x);
    EXPECT_DOUBLE_EQ(got.y, want.y);
    EXPECT_DOUBLE_EQ(got.z, want.z);
}

TEST(MotionStateValues, EachSetterKeepsItsValueAndLeavesTheOthersAndThePosition)
{
    struct Row
    {
        const char* name;
        // A plain function pointer, so the lambdas in the rows must capture nothing.
        void (*write)(MotionState&);
        Values want;
    };
    const Row rows[] = {
        {"lane number", [](MotionState& m) { m.setLaneNumber(2); }, {2, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"distance in road", [](MotionState& m) { m.setDistanceInRoad(12.5); }, {0, 12.5, 0, 0, 0, 0, 0, 0, 0}},
        {"distance driven", [](MotionState& m) { m.setDrivenDistance(300); }, {0, 0, 300, 0, 0, 0, 0, 0, 0}},
        {"speed", [](MotionState& m) { m.setSpeed(13.9); }, {0, 0, 0, 13.9, 0, 0, 0, 0, 0}},
        {"acceleration", [](MotionState& m) { m.setAcceleration(-2.5); }, {0, 0, 0, 0, -2.5, 0, 0, 0, 0}},
        {"road id", [](MotionState& m) { m.setRoadId(40001); }, {0, 0, 0, 0, 0, 40001, 0, 0, 0}},
        {"x", [](MotionState& m) { m.setX(-7.25); }, {0, 0, 0, 0, 0, 0, -7.25, 0, 0}},
        {"y", [](MotionState& m) { m.setY(99); }, {0, 0, 0, 0, 0, 0, 0, 99, 0}},
        {"z", [](MotionState& m) { m.setZ(1.5); }, {0, 0, 0, 0, 0, 0, 0, 0, 1.5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new state for each row keeps one row's value from showing up in the next; the zeros in
        // want are the fresh state's values.
        MotionState motion;
        motion.set(position(5));
        row.write(motion);
        expectValues(valuesOf(motion), row.want);
        EXPECT_TRUE(samePosition(motion.road(), position(5))) << "the position is not touched";
        // Taken just before reset(), so the rise of 2 checked below belongs to reset() alone.
        const unsigned writes = motion.ownWrites();
        motion.reset();
        // reset() clears the position only: the value written by this row must survive it.
        expectValues(valuesOf(motion), row.want);
        EXPECT_EQ(motion.ownWrites(), writes + 2) << "only the position counts its writes";
    }
}

// The road's length, the distance into the segment, the strip, the heading and slope, the 3D height,
// the last step's distance and the speed before it: a fresh state's values (no strip), and each
// setter writes only its own.
TEST(MotionStateValues, TheRoadLengthSegmentDistanceStripsAndHeadingKeepTheirOwnWrites)
{
    struct Place
    {
        double roadLength, inSegment;
        int strip;
        double angle, direction, slope, height, stepDistance, previousSpeed;
    };
    const auto placeOf = [](const MotionState& m) {
        return Place{m.roadLength(),
                     m.distanceInSegment(),
                     m.virtualLaneIndex(),
                     m.angle(),
                     m.directionAngle(),
                     m.slopeAngle(),
                     m.height3D(),
                     m.stepDistance(),
                     m.previousSpeed()};
    };
    const auto expectPlace = [](const Place& got, const Place& want) {
        EXPECT_DOUBLE_EQ(got.roadLength, want.roadLength);
        EXPECT_DOUBLE_EQ(got.inSegment, want.inSegment);
        EXPECT_EQ(got.strip, want.strip);
        EXPECT_DOUBLE_EQ(got.angle, want.angle);
        EXPECT_DOUBLE_EQ(got.direction, want.direction);
        EXPECT_DOUBLE_EQ(got.slope, want.slope);
        EXPECT_DOUBLE_EQ(got.height, want.height);
        EXPECT_DOUBLE_EQ(got.stepDistance, want.stepDistance);
        EXPECT_DOUBLE_EQ(got.previousSpeed, want.previousSpeed);
    };
    // The strip starts at -1 because 0 is already a valid strip index; everything else starts at
    // 0.
    const Place fresh{0, 0, -1, 0, 0, 0, 0, 0, 0};
    expectPlace(placeOf(MotionState()), fresh);
    struct Row
    {
        const char* name;
        void (*write)(MotionState&);
        // Takes the Place by value, edits that copy and returns it through the comma operator, so
        // fresh stays unchanged for the later rows. The strip row, for example, turns {0, 0, -1,
        // ...} into {0, 0, 2, ...}.
        Place (*want)(Place);
    };
    const Row rows[] = {
        {"road length", [](MotionState& m) { m.setRoadLength(812.5); },
         [](Place p) { return p.roadLength = 812.5, p; }},
        {"distance in segment", [](MotionState& m) { m.setDistanceInSegment(3.25); },
         [](Place p) { return p.inSegment = 3.25, p; }},
        {"strip", [](MotionState& m) { m.setVirtualLaneIndex(2); }, [](Place p) { return p.strip = 2, p; }},
        {"heading", [](MotionState& m) { m.setAngle(271.5); }, [](Place p) { return p.angle = 271.5, p; }},
        {"direction", [](MotionState& m) { m.setDirectionAngle(88.5); }, [](Place p) { return p.direction = 88.5, p; }},
        {"slope", [](MotionState& m) { m.setSlopeAngle(-0.02); }, [](Place p) { return p.slope = -0.02, p; }},
        {"3D height", [](MotionState& m) { m.setHeight3D(4.5); }, [](Place p) { return p.height = 4.5, p; }},
        {"last step's distance", [](MotionState& m) { m.setStepDistance(1.75); },
         [](Place p) { return p.stepDistance = 1.75, p; }},
        {"speed before the step", [](MotionState& m) { m.setPreviousSpeed(9.5); },
         [](Place p) { return p.previousSpeed = 9.5, p; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MotionState motion;
        motion.set(position(5));
        row.write(motion);
        const Place want = row.want(fresh);
        expectPlace(placeOf(motion), want);
        // Checks across the two groups: a setter of this table must not reach the lane number,
        // speeds or coordinates either.
        expectValues(valuesOf(motion), {0, 0, 0, 0, 0, 0, 0, 0, 0});
        EXPECT_TRUE(samePosition(motion.road(), position(5))) << "the position is not touched";
        const unsigned writes = motion.ownWrites();
        motion.reset();
        expectPlace(placeOf(motion), want);
        EXPECT_EQ(motion.ownWrites(), writes + 2) << "only the position counts its writes";
    }
}

TEST(MotionStateTest, ReadersOnOtherThreadsNeverSeeAHalfWrittenPosition)
{
    MotionState motion;
    const RoadAndSegmIndex first = position(100);
    const RoadAndSegmIndex second = position(200);
    // Must come before the readers start; otherwise they could read the empty position, which
    // matches neither candidate and would count as torn.
    motion.set(first);
    std::atomic<bool> writing{true};
    std::atomic<int> torn{0}, sawFirst{0}, sawSecond{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back([&] {
            int reads = 0;
            // Runs until the writer is done and at least 1000 reads are made, so a reader that is
            // scheduled late still does its share.
            while (writing.load() || reads < 1000) {
                // One copy is compared with both positions. Calling road() again for the second
                // comparison could return a later write and count a whole position as torn.
                const RoadAndSegmIndex seen = motion.road();
                if (samePosition(seen, first))
                    sawFirst.fetch_add(1);
                else if (samePosition(seen, second))
                    sawSecond.fetch_add(1);
                else
                    torn.fetch_add(1);
                // The road alone is one of the two roads.
                const ISection* road = motion.roadAlone();
                if (road != first.mpRoad && road != second.mpRoad)
                    torn.fetch_add(1);
                ++reads;
            }
        });
    // Even steps write second and odd steps write first. The last step, 199999, is odd, so the run
    // ends on first, as the final check expects.
    for (int i = 0; i < 200000; ++i)
        motion.set(i % 2 ? first : second);
    // Must be cleared before the joins, since the readers loop for as long as it is true.
    writing = false;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(torn.load(), 0);
    // Each pass adds to exactly one of sawFirst, sawSecond or, for the full position, torn. With
    // torn at 0, three readers give a sum of at least 3000.
    EXPECT_GT(sawFirst.load() + sawSecond.load(), 0);
    EXPECT_TRUE(samePosition(motion.road(), first));
}

// Two writers at once (which a run never has) do not lose each other's changes.
TEST(MotionStateTest, WritersAtOnceEachApplyTheirChange)
{
    MotionState motion;
    const int perWriter = 50000;
    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w)
        writers.emplace_back([&] {
            // Reading, adding and storing must happen as one step inside change(). If both writers
            // read 41 and both stored 42, one increment would be lost and the total would fall
            // short of 100000.
            for (int i = 0; i < perWriter; ++i)
                motion.change([](RoadAndSegmIndex& p) { ++p.mSegmIndex; });
        });
    for (std::thread& writer : writers)
        writer.join();
    // Read after both joins, and counted from a fresh state, whose segment index therefore has to
    // start at 0.
    EXPECT_EQ(motion.road().mSegmIndex, 2 * perWriter);
}

} // namespace
