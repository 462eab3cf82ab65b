// The lane changer's own rules, without a vehicle: how the lanes closed to the type, closed by a
// plug-in or a zone, and the route's lanes change the target lanes; the nearest target; the
// change times per side and the wait between free changes; where the vehicle is along its trace.
#include <gtest/gtest.h>

#include <QList>
#include <QPointF>
#include <QVector3D>
#include <algorithm>
#include <climits>
#include <vector>

#include "LaneChanger.h"

namespace lanechangertest {

TEST(LaneChangerTargets, ClosedLanesLeaveTheTargetsButNeverAllOfThem)
{
    struct Case
    {
        const char* name;
        QList<int> targets;
        QList<int> closed;
        int laneCount;
        QList<int> after;
    };
    // Closed by a plug-in or a zone (closeLanes).
    const std::vector<Case> zones = {
        {"closed target leaves", {0, 1}, {1}, 3, {0}},
        {"no wish: every open lane", {}, {0}, 3, {1, 2}},
        {"every target closed: every open lane", {2}, {2}, 3, {0, 1}},
        {"every lane closed: none left", {1}, {0, 1}, 2, {}},
        {"closed lane off the wish", {0}, {2}, 3, {0}},
    };
    for (const Case& c : zones) {
        LaneChanger changer;
        changer.setTargetLanes(c.targets);
        changer.closeLanes(c.closed, c.laneCount);
        EXPECT_EQ(changer.targetLanes(), c.after) << c.name;
    }
    // Closed to the type (leaveTypeClosedLanes): without a wish the open lanes; with one, the
    // closed ones leave it, even when none remains.
    const std::vector<Case> types = {
        {"closed target leaves", {0, 1}, {1}, 3, {0}},
        {"no wish: every open lane", {}, {1}, 3, {0, 2}},
        {"every target closed: none left", {1}, {1}, 3, {}},
        {"nothing closed: the wish stays", {2}, {}, 3, {2}},
    };
    for (const Case& c : types) {
        LaneChanger changer;
        changer.setTargetLanes(c.targets);
        for (int lane : c.closed)
            changer.noteTypeClosedLane(lane);
        changer.leaveTypeClosedLanes(c.laneCount);
        EXPECT_EQ(changer.targetLanes(), c.after) << c.name;
        EXPECT_EQ(changer.typeClosedLanes(), c.closed) << c.name << ": the closed lanes are kept";
    }
}

TEST(LaneChangerTargets, TheRouteTakesOverAndTheNearestTarget)
{
    LaneChanger changer;
    changer.noteTypeClosedLane(1);
    changer.setTargetLanes({0});
    changer.takeRouteTargets({1, 2});
    EXPECT_EQ(changer.targetLanes(), (QList<int>{1, 2}));
    EXPECT_TRUE(changer.typeClosedLanes().isEmpty()) << "forgotten with the route's lanes";

    changer.addTargetLane(2);
    changer.addTargetLane(4);
    EXPECT_EQ(changer.targetLanes(), (QList<int>{1, 2, 4})) << "no lane twice";
    struct Case
    {
        int lane;
        int nearest;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{3, 1}, Case{6, 2}, Case{2, 1}})
        EXPECT_EQ(changer.distanceToNearestTarget(c.lane), c.nearest) << "lane " << c.lane;
    EXPECT_TRUE(changer.keepsToTargets(4));
    EXPECT_FALSE(changer.keepsToTargets(3));
    changer.setTargetLanes({5});
    EXPECT_EQ(changer.distanceToNearestTarget(5), INT_MAX) << "only the own lane";
    changer.clearTargetLanes();
    EXPECT_TRUE(changer.keepsToTargets(3)) << "without a wish every lane keeps to it";
}

TEST(LaneChangerTimes, EachSideKeepsItsTimeAndAFreeChangeWaitsTheInterval)
{
    LaneChanger changer;
    changer.startRun(60000);
    EXPECT_DOUBLE_EQ(changer.lastChangeTime(), 0);
    EXPECT_FALSE(changer.freeChangeWaitOver(59999)) << "a new run counts from time 0";
    EXPECT_TRUE(changer.freeChangeWaitOver(60000));

    changer.noteChange(70000.7, LaneChanger::Side::Left);
    changer.noteChange(90000, LaneChanger::Side::Neither);
    EXPECT_DOUBLE_EQ(changer.lastChangeTime(), 90000);
    EXPECT_EQ(changer.lastLeftChangeTime(), 70000) << "whole ms";
    EXPECT_EQ(changer.lastRightChangeTime(), -10000);
    changer.noteChange(95000, LaneChanger::Side::Right);
    EXPECT_EQ(changer.lastLeftChangeTime(), 70000);
    EXPECT_EQ(changer.lastRightChangeTime(), 95000);
    EXPECT_FALSE(changer.freeChangeWaitOver(154999));
    EXPECT_TRUE(changer.freeChangeWaitOver(155000));

    changer.startRun(20000);
    EXPECT_EQ(changer.freeChangeInterval(), 20000);
    EXPECT_TRUE(changer.freeChangeWaitOver(20000));
}

TEST(LaneChangerChange, EachValueKeepsItsOwnWriteAndANewRunClearsOnlyThem)
{
    // Each row writes one of the values the car-following law reads; the others keep theirs, and
    // clearChange clears all four but leaves the targets and the change times alone.
    struct Row
    {
        const char* name;
        void (*write)(LaneChanger&);
        int targetLaneDiff;
        bool changePhase;
        bool freeChangeTaken;
        double safeDistance;
    };
    const Row rows[] = {
        {"lanes left to the target", [](LaneChanger& c) { c.setTargetLaneDiff(-2); }, -2, false, false, 0},
        {"change phase", [](LaneChanger& c) { c.setChangePhase(true); }, 0, true, false, 0},
        {"free change taken", [](LaneChanger& c) { c.setFreeChangeTaken(true); }, 0, false, true, 0},
        {"safe distance", [](LaneChanger& c) { c.setSafeChangeDistance(37.5); }, 0, false, false, 37.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LaneChanger changer;
        changer.setTargetLanes({1, 2});
        changer.noteChange(5000, LaneChanger::Side::Left);
        row.write(changer);
        EXPECT_EQ(changer.targetLaneDiff(), row.targetLaneDiff);
        EXPECT_EQ(changer.inChangePhase(), row.changePhase);
        EXPECT_EQ(changer.freeChangeTaken(), row.freeChangeTaken);
        EXPECT_DOUBLE_EQ(changer.safeChangeDistance(), row.safeDistance);

        changer.clearChange();
        EXPECT_EQ(changer.targetLaneDiff(), 0);
        EXPECT_FALSE(changer.inChangePhase());
        EXPECT_FALSE(changer.freeChangeTaken());
        EXPECT_DOUBLE_EQ(changer.safeChangeDistance(), 0);
        EXPECT_EQ(changer.targetLanes(), (QList<int>{1, 2}));
        EXPECT_EQ(changer.lastLeftChangeTime(), 5000);
    }
}

TEST(LaneChangerTrace, ALaidPathReplacesTheLastAndPublishesItsPointsAndLengths)
{
    // The bus bays and the parking model lay their paths out on the lane changer's trace: a path
    // laid over an earlier one replaces it whole, and the count other vehicles read follows.
    struct Row
    {
        const char* name;
        int kind;
        QList<QPointF> points;
        int startSegm, targetSegm;
        double length;
    };
    const Row rows[] = {
        {"into a bay", Trace::IntoBusStation, {{0, 0}, {3, 4}, {3, 10}}, 2, 5, 11},
        {"a model's path", 4, {{1, 1}, {1, 9}}, 0, 0, 8},
        {"one point only", Trace::OutOfBusStation, {{7, 7}}, 1, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LaneChanger changer;
        Trace& earlier = changer.trace();
        earlier.lay(Trace::LaneChange, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 3, 3);
        earlier.levelAt(2);
        changer.trace().lay(row.kind, row.points, row.startSegm, row.targetSegm);
        const Trace& trace = static_cast<const LaneChanger&>(changer).trace();
        EXPECT_EQ(&trace, &earlier) << "one trace, owned by the lane changer";
        EXPECT_EQ(int(trace.kind()), row.kind);
        EXPECT_EQ(trace.points(), row.points);
        EXPECT_TRUE(trace.points3D().isEmpty()) << "the earlier path's heights go with it";
        EXPECT_EQ(int(trace.publishedPointCount()), row.points.size());
        EXPECT_EQ(trace.segmentLengths().size(), std::max(0, int(row.points.size()) - 1));
        EXPECT_DOUBLE_EQ(trace.length(), row.length);
        EXPECT_EQ(trace.startSegment(), row.startSegm);
        EXPECT_EQ(trace.targetSegment(), row.targetSegm);
    }

    Trace trace;
    EXPECT_FALSE(trace.reversing());
    trace.setReversing(true);
    EXPECT_TRUE(trace.reversing());
    trace.init();
    EXPECT_FALSE(trace.reversing()) << "a new path runs forwards";
}

TEST(LaneChangerTrace, TurningBackKeepsTheStartPublishesTheNewPathAndLeavesTheHeightsToTheCaller)
{
    // A change abandoned part-way keeps its points up to the vehicle, goes on with the curve back
    // and becomes Dismissed, with the lengths and the count other vehicles read of the new path;
    // the heights stay as they were until the caller trims them to the kept points and adds the
    // curve's.
    const QList<QPointF> laid = {{0, 0}, {3, 4}, {6, 8}, {9, 12}};
    const QList<QVector3D> rising = {{0, 0, 0}, {3, 4, 5}, {6, 8, 10}, {9, 12, 15}};
    struct Row
    {
        const char* name;
        int keep;
        QList<QPointF> curve;
        int targetSegm;
        QList<QPointF> points;
        double length;
    };
    const Row rows[] = {
        {"two kept, the curve back", 2, {{6, 4}, {6, 0}}, 7, {{0, 0}, {3, 4}, {6, 4}, {6, 0}}, 12},
        {"the first point only", 1, {{0, 5}}, 2, {{0, 0}, {0, 5}}, 5},
        {"all kept, one more", 4, {{9, 20}}, 1, {{0, 0}, {3, 4}, {6, 8}, {9, 12}, {9, 20}}, 23},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Trace trace;
        trace.lay(Trace::LaneChange, laid, 3, 9);
        trace.levelAt(1);
        trace.riseAlong(0, 15);
        ASSERT_EQ(trace.points3D(), rising) << "one height a point, the last given replacing the first";
        trace.turnBack(row.keep, row.curve, row.targetSegm);
        EXPECT_EQ(trace.points(), row.points);
        EXPECT_EQ(int(trace.publishedPointCount()), row.points.size());
        EXPECT_EQ(trace.segmentLengths().size(), row.points.size() - 1);
        EXPECT_DOUBLE_EQ(trace.length(), row.length);
        EXPECT_EQ(int(trace.kind()), int(Trace::Dismissed));
        EXPECT_EQ(trace.startSegment(), 3);
        EXPECT_EQ(trace.targetSegment(), row.targetSegm);
        EXPECT_EQ(trace.points3D(), rising) << "the heights are the caller's to trim";
        trace.keepPoints3D(row.keep);
        trace.appendPoint3D(QVector3D(1, 2, 3));
        QList<QVector3D> heights = rising.mid(0, row.keep);
        heights.append(QVector3D(1, 2, 3));
        EXPECT_EQ(trace.points3D(), heights);
    }
}

TEST(LaneChangerTrace, EmptyingThePointsPublishesNoPathAndKeepsTheRest)
{
    // The movement empties the points when the vehicle leaves a path: other vehicles then read an
    // empty path (count 0), while the kind, the segment indexes and what the owner kept stay until
    // the next init or lay.
    LaneChanger changer;
    Trace& trace = changer.trace();
    trace.lay(Trace::IntoBusStation, {{0, 0}, {3, 4}, {3, 10}}, 2, 5);
    trace.levelAt(1);
    ASSERT_EQ(trace.points3D(), (QList<QVector3D>{QVector3D(0, 0, 1), QVector3D(3, 4, 1), QVector3D(3, 10, 1)}));
    trace.setOwnerIndex1(7);
    trace.setOwnerIndex2(8);
    trace.setVertPoint(QPointF(1, 2));
    ASSERT_EQ(trace.publishedPointCount(), 3);
    trace.clearPoints();
    EXPECT_TRUE(trace.points().isEmpty());
    EXPECT_TRUE(trace.points3D().isEmpty());
    EXPECT_EQ(trace.publishedPointCount(), 0);
    EXPECT_EQ(trace.kind(), Trace::IntoBusStation);
    EXPECT_EQ(trace.startSegment(), 2);
    EXPECT_EQ(trace.targetSegment(), 5);
    EXPECT_EQ(trace.ownerIndex1(), 7);
    EXPECT_EQ(trace.ownerIndex2(), 8);
    EXPECT_EQ(trace.vertPoint(), QPointF(1, 2));
    trace.calcLength();
    EXPECT_DOUBLE_EQ(trace.length(), 0);
    EXPECT_TRUE(trace.segmentLengths().isEmpty());
}

TEST(LaneChangerTraceProgress, EachValueKeepsItsOwnWriteAndNeitherANewPathNorANewChangeTouchesThem)
{
    // Where the vehicle is along its trace is the vehicle's, not the path's: laying or emptying the
    // path and clearing the change leave it; the movement resets it when it starts a trace.
    struct Progress
    {
        int segment;
        double inTrace;
        bool switched, onTrace;
    };
    const auto progressOf = [](const LaneChanger& c) {
        return Progress{c.traceSegment(), c.distanceInTrace(), c.laneSwitchedOnTrace(), c.onTrace()};
    };
    const auto expectProgress = [](const Progress& got, const Progress& want) {
        EXPECT_EQ(got.segment, want.segment);
        EXPECT_DOUBLE_EQ(got.inTrace, want.inTrace);
        EXPECT_EQ(got.switched, want.switched);
        EXPECT_EQ(got.onTrace, want.onTrace);
    };
    expectProgress(progressOf(LaneChanger()), {0, 0, false, false});
    struct Row
    {
        const char* name;
        void (*write)(LaneChanger&);
        Progress want;
    };
    const Row rows[] = {
        {"segment", [](LaneChanger& c) { c.setTraceSegment(3); }, {3, 0, false, false}},
        {"distance in the segment", [](LaneChanger& c) { c.setDistanceInTrace(4.75); }, {0, 4.75, false, false}},
        {"lane switched", [](LaneChanger& c) { c.setLaneSwitchedOnTrace(true); }, {0, 0, true, false}},
        {"on a trace", [](LaneChanger& c) { c.setOnTrace(true); }, {0, 0, false, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LaneChanger changer;
        changer.setTargetLaneDiff(1);
        row.write(changer);
        expectProgress(progressOf(changer), row.want);
        EXPECT_EQ(changer.targetLaneDiff(), 1);
        changer.trace().lay(Trace::IntoBusStation, {{0, 0}, {3, 4}}, 0, 1);
        expectProgress(progressOf(changer), row.want);
        changer.trace().init();
        changer.clearChange();
        expectProgress(progressOf(changer), row.want);
    }
}

} // namespace lanechangertest
