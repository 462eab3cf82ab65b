// Neighbour and wall forces, the force step, target choice and the stopping law of hooked vehicles.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QtMath>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Pedestrian.h"
#include "PedestrianForces.h"
#include "PedestrianMotion.h"
#include "RegionIntegration.h"
#include "RegionMeshing.h"
#include "VehicleStopping.h"
#include "WalkableArea.h"

namespace {

// A pedestrian of radius 0.25 m and 60 kg at pos, walking `direction` at `speed`, on path `pathId`.
std::unique_ptr<Pedestrian> walker(int id, QPointF pos, QVector2D speed = {}, QVector2D direction = {1, 0},
                                   int pathId = 1)
{
    auto p = std::make_unique<Pedestrian>(id, 1, 100, 60.0, 1.4, 0.25);
    PathInfo path;
    path.valid = true;
    path.pathId = pathId;
    path.points = {pos + QPointF(50, 0)};
    path.targetIndex = 0;
    p->initStatus(0, pos, Qt::red, path, PedestrianModelParam());
    p->next().speed = speed;
    p->next().direction = direction;
    p->commit();
    return p;
}

RegionMap meshed(const QPolygonF& outline, const QList<QPolygonF>& holes = {})
{
    PlainWalkableArea area(1, outline);
    QList<std::shared_ptr<PlainWalkableArea>> obstacles;
    QList<IWalkableArea*> cut;
    for (const QPolygonF& hole : holes) {
        obstacles << std::make_shared<PlainWalkableArea>(2, hole, 0, 0, true);
        cut << obstacles.last().get();
    }
    RegionMap map = RegionIntegration::buildRegionMaps({{&area}}, cut).first();
    RegionMeshing::mesh(map, 0.5, 2);
    RegionMeshing::buildBuckets(map, 10);
    return map;
}

TEST(PedestrianForcesTest, RepulsionByGap)
{
    const double a = 0.25;
    struct Case
    {
        const char* name;
        double centreDistance; // along x, the neighbour ahead coming closer at 1 m/s
        double expectedX;      // force on p
    };
    const auto logForce = [a](double gap, double relSpeed) {
        return -qMin(2000.0, -std::log(gap / (4 * a)) * (50 * relSpeed + 60.0));
    };
    const Case cases[] = {
        {"gap of 4 radii: no push", 2 * a + 4 * a, 0.0},
        {"gap of one radius", 2 * a + a, logForce(a, 1.0)},
        {"gap of 0.1 radius", 2 * a + 0.1 * a, logForce(0.1 * a, 1.0)},
        {"overlap", 2 * a - 0.1, -200.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = walker(1, {0, 0}, {0, 0}, {0, 1});
        auto q = walker(2, {c.centreDistance, 0}, {-1, 0}, {0, -1}, 1);
        QVector2D force;
        EXPECT_TRUE(PedestrianForces::neighbourForce(*p, {p.get(), q.get()}, {}, force));
        EXPECT_NEAR(force.x(), c.expectedX, 1e-3 * qMax(1.0, qAbs(c.expectedX)));
        EXPECT_NEAR(force.y(), 0, 1e-3);
    }
    // Two overlapping pedestrians standing still push each other with 200 whatever their speeds.
    auto p = walker(1, {0, 0}, {}, {});
    auto q = walker(2, {0.3, 0.4}, {}, {});
    QVector2D force;
    PedestrianForces::neighbourForce(*p, {q.get()}, {}, force);
    EXPECT_NEAR(force.length(), 200, 1e-3);
    EXPECT_NEAR(force.x(), -120, 1e-3);
}

// Two pedestrians walking towards each other, 3 radii apart: the push is sideways only, away from
// the other's side; exactly face to face each steps to its own right, so they pass.
TEST(PedestrianForcesTest, WalkersFacingEachOtherStepAside)
{
    struct Case
    {
        const char* name;
        double offset; // of q across p's way (m, +y)
        double pSide;  // sign of the sideways push on p (+y), 0: none expected
        double qSide;  // and on q
    };
    const Case cases[] = {
        {"exactly face to face: each to its own right", 0.0, +1, -1},
        {"q a little to p's right: both away from each other", 0.05, -1, +1},
        {"q a little to p's left", -0.05, +1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = walker(1, {0, 0}, {1.4, 0}, {1, 0}, 1);
        auto q = walker(2, {1.25, c.offset}, {-1.4, 0}, {-1, 0}, 2);
        QVector2D onP, onQ;
        ASSERT_TRUE(PedestrianForces::neighbourForce(*p, {p.get(), q.get()}, {}, onP));
        ASSERT_TRUE(PedestrianForces::neighbourForce(*q, {p.get(), q.get()}, {}, onQ));
        EXPECT_NEAR(onP.x(), 0, 1e-3) << "neither forwards nor backwards";
        EXPECT_NEAR(onQ.x(), 0, 1e-3);
        EXPECT_GT(onP.y() * c.pSide, 1) << onP.y();
        EXPECT_GT(onQ.y() * c.qSide, 1) << onQ.y();
    }
}

TEST(PedestrianForcesTest, NeighboursNeverPushForward)
{
    // Walking east into a crowd ahead and to the sides.
    auto p = walker(1, {0, 0}, {1.4, 0}, {1, 0});
    std::vector<std::unique_ptr<Pedestrian>> crowd;
    QList<Pedestrian*> around{p.get()};
    int id = 2;
    for (QPointF at : {QPointF(0.6, 0.2), QPointF(0.55, -0.3), QPointF(-0.4, 0.4), QPointF(0.2, 0.55)}) {
        crowd.push_back(walker(id++, at, {-0.5, 0}, {-1, 0}, 2));
        around << crowd.back().get();
    }
    QVector2D force;
    ASSERT_TRUE(PedestrianForces::neighbourForce(*p, around, {}, force));
    EXPECT_LE(QVector2D::dotProduct(force, QVector2D(1, 0)), 1e-4);
    EXPECT_GT(force.length(), 0);
}

TEST(PedestrianForcesTest, RedLightQueuesAndWaitingAreas)
{
    // q stands at a red light 0.1 m beyond p's reach; p is 2 m from its target and not in a
    // waiting area: p stands still.
    auto p = walker(1, {0, 0}, {1, 0}, {1, 0});
    p->path().points = {QPointF(2, 0)};
    auto q = walker(2, {0.6, 0}, {}, {1, 0}, 2);
    q->next().waitStatus = StopAtRedLight;
    q->commit();
    QVector2D force;
    EXPECT_FALSE(PedestrianForces::neighbourForce(*p, {q.get()}, {}, force));
    // Far from its own target it is pushed instead.
    p->path().points = {QPointF(20, 0)};
    EXPECT_TRUE(PedestrianForces::neighbourForce(*p, {q.get()}, {}, force));

    // A pedestrian waiting at red in a waiting area is never pushed onto the crosswalk (+y).
    auto waiting = walker(3, {0, 0}, {}, {0, 1});
    waiting->next().waitStatus = StopAtRedLight;
    waiting->next().lightAreaId = QUuid::createUuid();
    waiting->commit();
    auto behind = walker(4, {0.1, -0.45}, {0, 0.8}, {0, 1}, 5);
    PedestrianForces::Settings settings;
    settings.waitingAreaDirections.insert(waiting->current().lightAreaId, QVector2D(0, 1));
    ASSERT_TRUE(PedestrianForces::neighbourForce(*waiting, {behind.get()}, settings, force));
    EXPECT_LE(force.y(), 1e-4);
}

TEST(PedestrianForcesTest, CrossingConflictDoublesTheWeightTerm)
{
    const auto pushed = [](int ownWait, int otherWait, int otherPath, int otherState) {
        auto p = walker(1, {0, 0}, {0.1f, 0}, {0, 1});
        p->next().waitStatus = ownWait;
        p->commit();
        auto q = walker(2, {0.75, 0}, {}, {0, 1}, otherPath);
        q->next().waitStatus = otherWait;
        q->next().state = otherState;
        q->commit();
        QVector2D force;
        PedestrianForces::neighbourForce(*p, {q.get()}, {}, force);
        return -force.x();
    };
    const double plain = -std::log(0.25 / 1.0) * (50 * 0.1 + 60);
    const double conflict = -std::log(0.25 / 1.0) * (50 * 0.1 + 120);
    EXPECT_NEAR(pushed(NoRestriction, NoRestriction, 2, Walking), plain, 1e-3);
    EXPECT_NEAR(pushed(NoRestriction, HurryingOnCrossWalk, 2, Walking), conflict, 1e-3);
    EXPECT_NEAR(pushed(NoRestriction, HurryingOnCrossWalk, 1, Walking), plain, 1e-3) << "same path: no conflict";
    EXPECT_NEAR(pushed(HurryingOnCrossWalk, NoRestriction, 2, Walking), 0, 1e-6) << "ignored";
    EXPECT_NEAR(pushed(NoRestriction, NoRestriction, 1, WalkingToVehicle), conflict, 1e-3);
}

TEST(PedestrianForcesTest, WallDirectionFromTheFineGrid)
{
    const RegionMap room = meshed(QPolygonF(QRectF(0, 0, 10, 10)), {QPolygonF(QRectF(4, 4, 2, 2))});
    const double cell = 0.125;
    struct Case
    {
        const char* name;
        QPointF pos;
        QVector2D expected;
    };
    const float d = float(M_SQRT1_2);
    const Case cases[] = {
        {"open space", {2, 2}, {0, 0}},
        {"wall on the left (first column)", {0.06, 2}, {1, 0}},
        {"pillar on the right", {3.94, 5}, {-1, 0}},
        {"walls left and above", {0.19, 0.19}, {d, d}},
        {"outside the grid", {-3, 2}, {0, 0}},
        {"in the pillar", {5, 5}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVector2D v = PedestrianForces::wallDirection(room, c.pos, cell);
        EXPECT_NEAR(v.x(), c.expected.x(), 1e-5);
        EXPECT_NEAR(v.y(), c.expected.y(), 1e-5);
    }
}

TEST(PedestrianForcesTest, NeighbourBuckets)
{
    RegionMap plaza = meshed(QPolygonF(QRectF(0, 0, 40, 10)));
    auto a = walker(1, {9.5, 5});
    auto b = walker(2, {28.5, 5}); // 19 m east, in the bucket next but one
    auto c = walker(3, {10.5, 5}); // next bucket
    for (Pedestrian* p : {a.get(), b.get(), c.get()})
        EXPECT_TRUE(PedestrianForces::placeInBucket(plaza, p));
    // Staged pedestrians count only from the rebuild on.
    EXPECT_TRUE(PedestrianForces::neighbours(plaza, a->current().pos).isEmpty());
    plaza.neighbourIndex.rebuild();
    EXPECT_EQ(PedestrianForces::neighbours(plaza, a->current().pos), (QList<Pedestrian*>{a.get(), c.get()}));
    auto d = walker(4, {20.5, 5}); // 19 m from a... and one bucket from b
    for (Pedestrian* p : {a.get(), b.get(), c.get(), d.get()})
        PedestrianForces::placeInBucket(plaza, p);
    plaza.neighbourIndex.rebuild();
    EXPECT_TRUE(PedestrianForces::neighbours(plaza, b->current().pos).contains(d.get()));
    EXPECT_FALSE(PedestrianForces::neighbours(plaza, a->current().pos).contains(b.get()));
    // Finished and carried pedestrians, and those off the grid, get no bucket.
    auto carried = walker(5, {1, 1});
    carried->next().state = OnEscalator;
    carried->commit();
    EXPECT_FALSE(PedestrianForces::placeInBucket(plaza, carried.get()));
    auto away = walker(6, {-20, 1});
    EXPECT_FALSE(PedestrianForces::placeInBucket(plaza, away.get()));
    EXPECT_TRUE(PedestrianForces::neighbours(RegionMap(), {1, 1}).isEmpty());
}

// The index hands each bucket's pedestrians back in the order they were staged, whatever order
// their buckets were staged in; its force is the list's force to the last bit (the sum runs in the
// same order), for a crowd packed tightly enough that most pairs push.
TEST(PedestrianForcesTest, IndexedForceEqualsTheListForce)
{
    RegionMap plaza = meshed(QPolygonF(QRectF(0, 0, 40, 30)));
    std::vector<std::unique_ptr<Pedestrian>> crowd;
    QRandomGenerator random(7);
    for (int i = 0; i < 400; ++i) {
        const QPointF pos(random.bounded(40.0), random.bounded(30.0));
        const QVector2D speed(float(random.bounded(2.0) - 1), float(random.bounded(2.0) - 1));
        const QVector2D heading = speed.isNull() ? QVector2D(1, 0) : speed.normalized();
        crowd.push_back(walker(i + 1, pos, speed, heading, 1 + i % 3));
    }
    for (const auto& p : crowd)
        PedestrianForces::placeInBucket(plaza, p.get());
    plaza.neighbourIndex.rebuild();
    int pushed = 0;
    for (const auto& p : crowd) {
        const QList<Pedestrian*> around = PedestrianForces::neighbours(plaza, p->current().pos);
        // Within a bucket the staging order, which is the order of ids here.
        for (int i = 1; i < around.size(); ++i) {
            const QPoint before = plaza.neighbourIndex.bucketOf(around.at(i - 1)->current().pos);
            const QPoint here = plaza.neighbourIndex.bucketOf(around.at(i)->current().pos);
            if (before == here)
                EXPECT_LT(around.at(i - 1)->id(), around.at(i)->id());
        }
        QVector2D listed;
        QVector2D indexed;
        const bool walksListed = PedestrianForces::neighbourForce(*p, around, {}, listed);
        const bool walksIndexed = PedestrianForces::neighbourForce(*p, plaza.neighbourIndex, {}, indexed);
        EXPECT_EQ(walksListed, walksIndexed) << p->id();
        EXPECT_EQ(std::memcmp(&listed, &indexed, sizeof listed), 0) << p->id();
        pushed += listed.isNull() ? 0 : 1;
    }
    EXPECT_GT(pushed, 100);
}

PedestrianMotion::Input moving(QVector2D speed, QVector2D acce = {})
{
    PedestrianMotion::Input in;
    in.pos = QPointF(0, 0);
    in.speed = speed;
    in.acce = acce;
    in.direction = QVector2D(1, 0);
    in.target = QPointF(10, 0);
    in.weight = 60;
    in.wantedSpeed = 1.4;
    in.stepSeconds = 0.1;
    in.maxAcce = 5.0;
    in.maxSpeed = 3.0;
    return in;
}

TEST(PedestrianMotionTest, ForceStepLimitsAndCorrections)
{
    // Faster than the maximum: slowed to exactly the maximum in one step.
    auto out = PedestrianMotion::integrate(moving({4, 0}), {});
    EXPECT_FLOAT_EQ(out.speed.length(), 3.0f);
    // The new acceleration changes the speed only in the next step.
    out = PedestrianMotion::integrate(moving({0, 0}), {});
    EXPECT_FLOAT_EQ(out.speed.length(), 0);
    EXPECT_NEAR(out.acce.x(), 1.4, 1e-5);
    // The acceleration is bounded.
    out = PedestrianMotion::integrate(moving({0, 0}), QVector2D(6000, 0));
    EXPECT_FLOAT_EQ(out.acce.length(), 5.0f);
    // Pressed against a wall on its left (push +x): the speed along the wall stays.
    PedestrianMotion::Input wall = moving({-1, 1}, {0, 0});
    wall.wallDirection = QVector2D(1, 0);
    out = PedestrianMotion::integrate(wall, QVector2D(-600, 0));
    EXPECT_NEAR(out.speed.x(), 0, 1e-6);
    EXPECT_NEAR(out.speed.y(), 1, 1e-6);
    EXPECT_GE(out.acce.x(), -1e-6);
    // On a crosswalk a push backwards loses its component along the crossing axis.
    PedestrianMotion::Input crossing = moving({0, 0}, {-3, 1});
    crossing.crossWalkAxis = QVector2D(-1, 0); // negated: the pedestrian walks +x
    out = PedestrianMotion::integrate(crossing, {});
    EXPECT_NEAR(out.speed.x(), 0, 1e-6);
    EXPECT_NEAR(out.speed.y(), 0.1, 1e-6);
    // Trapezoid position update.
    out = PedestrianMotion::integrate(moving({1, 0}, {2, 0}), {});
    EXPECT_NEAR(out.pos.x(), 0.1 * 0.5 * (1 + 1.2), 1e-6);
}

TEST(PedestrianMotionTest, TargetOutsideThePathKeepsTheLastTarget)
{
    const QList<QPointF> points{{1, 1}, {2, 2}};
    const QPointF last(7, 8);
    EXPECT_EQ(PedestrianMotion::targetPoint(points, 1, last), QPointF(2, 2));
    for (int index : {-1, 2, 99})
        EXPECT_EQ(PedestrianMotion::targetPoint(points, index, last), last) << index;
}

TEST(PedestrianMotionTest, DetectTargetIndexScansForTheFarthestVisiblePoint)
{
    struct Case
    {
        const char* name;
        QString visibility; // 'v' visible, '-' hidden, per point
        int ref, from, to;
        bool found;
        int out;
    };
    const Case cases[] = {
        {"all visible: the last", "vvvvvvvvvv", 0, 0, 9, true, 9},
        {"first hidden point stops the single steps", "vvvvvvvv-v", 0, 0, 9, true, 7},
        {"hidden reference: strides of four", "v---v---vv", 1, 0, 9, true, 9},
        {"from equals to, visible", "vvv", 0, 1, 1, true, 1},
        {"from equals to, hidden", "v-v", 0, 1, 1, false, -1},
        {"nothing visible", "----", 0, 0, 3, false, -1},
        {"range past the path", "vvv", 0, 0, 3, false, -1},
        {"reversed range", "vvv", 0, 2, 1, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto visible = [&c](int i) { return c.visibility.at(i) == QLatin1Char('v'); };
        int out = -1;
        EXPECT_EQ(PedestrianMotion::detectTargetIndex(c.ref, c.from, c.to, c.visibility.size(), visible, out), c.found);
        if (c.found)
            EXPECT_EQ(out, c.out);
    }
}

TEST(VehicleStoppingTest, BrakingLawAndItsLastCentimetre)
{
    const double cm = 0.01, twenty = 20; // scale 1: scene units are metres
    struct Case
    {
        double speed, room;
        bool answers;
        double acce;
    };
    const Case cases[] = {
        {10, 25, false, 0},             // not yet within 20 m
        {10, 0, false, 0},              // no room left
        {10, -1, false, 0},             // past the point
        {10, 10.01, true, -100.0 / 20}, // −v² / (2 (l − 1 cm))
        {0, 5, true, 0},                // standing: no braking
        {1, 0.01, true, -1.0 / 0.01},   // at 1 cm: half the room, not a division by zero
        {1, 0.005, true, -1.0 / 0.005}, // below 1 cm: still braking
    };
    for (const Case& c : cases) {
        double acce = 123;
        EXPECT_EQ(VehicleStopping::brakingAcceleration(c.speed, c.room, cm, twenty, acce), c.answers) << c.room;
        if (c.answers) {
            EXPECT_NEAR(acce, c.acce, 1e-9) << c.room;
            EXPECT_LE(acce, 0);
            EXPECT_TRUE(std::isfinite(acce));
        }
    }
}

} // namespace
