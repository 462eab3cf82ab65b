// The pick tests the 3D view runs over its candidate lists and the plane test of an outline drawn
// in the view, on worked cases.
#include <gtest/gtest.h>

#include "PickTests3D.h"
#include "Scene3DRecords.h"

namespace pick_tests3d_test {

// A unit box standing on its origin, copies turned, scaled and moved, and rays looking down -z
// from (x, 0.5, 10) or straight down from (x, 10, z).
TEST(PickTests3D, AFreeModelIsHitByTheOrientedBoxOfOneOfItsCopies)
{
    // The box is centred in x and z with its foot at y = 0, so a level ray at y = 0.5 crosses it
    // at half height.
    const BoundingBox3D unit{{-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}};
    QMatrix4x4 moved;
    moved.translate(5, 0, 0);
    // Each later call multiplies on the right, so a corner is scaled first, then turned, then
    // moved. In the reverse order the uneven scale would shear the turned box and stretch the
    // distance of 5.
    QMatrix4x4 turned = moved;
    turned.rotate(45, 0, 1, 0);
    turned.scale(0.2f, 1, 3); // a bar 0.2 wide and 3 long, turned by 45 degrees about the vertical
    QMatrix4x4 flat;
    flat.scale(1, 0, 1); // no height: cannot be inverted
    const QVector3D ahead(0, 0, -1), down(0, -1, 0);
    struct Case
    {
        const char* what;
        int objectId;
        // One matrix for each copy, from the model's own axes to the world. Meeting one copy is
        // enough for a hit, and an empty list leaves nothing to meet.
        QList<QMatrix4x4> matrices;
        QVector3D origin, direction;
        bool hit;
    };
    // On the turned bar, (5.7, 0.7) lies 0.7 in x and 0.7 in z from its centre, about 0.99 along
    // its length, where the half length is 1.5. The point (6, -1) lies 1.41 across it, where the
    // half width is 0.1.
    const Case cases[] = {
        {"a copy straight ahead", 1, {QMatrix4x4(), moved}, {5, 0.5f, 10}, ahead, true},
        {"the other copy", 1, {QMatrix4x4(), moved}, {0.3f, 0.5f, 10}, ahead, true},
        {"between the copies", 1, {QMatrix4x4(), moved}, {2.5f, 0.5f, 10}, ahead, false},
        {"an object id of 0 is never picked", 0, {moved}, {5, 0.5f, 10}, ahead, false},
        {"no object", -1, {moved}, {5, 0.5f, 10}, ahead, false},
        {"no copies", 3, {}, {5, 0.5f, 10}, ahead, false},
        {"behind the eye", 1, {moved}, {5, 0.5f, -10}, ahead, false},
        {"on the turned bar", 2, {turned}, {5.7f, 10, 0.7f}, down, true},
        // Inside the bar's world box (x 3.87 to 6.13, z -1.13 to 1.13), 1.4 beside the bar.
        {"beside it, inside its world box", 2, {turned}, {6, 10, -1}, down, false},
        {"a scale of 0", 2, {flat}, {0, 0.5f, 10}, ahead, false},
    };
    for (const Case& c : cases) {
        // The ray is bound first; the callable that comes back then takes one record at a time,
        // brace-built in the order id, box, copies.
        const auto hit = PickTests3D::freeModelHitTest(c.origin, c.direction);
        EXPECT_EQ(hit({c.objectId, unit, c.matrices}), c.hit) << c.what;
    }
}

TEST(PickTests3D, APedestrianAreaRowGoesByItsKey)
{
    FromModelRow row;
    // Built once for id 12 and flag 1. The rejected keys differ in the flag, the id, a trailing
    // blank or the kind, so the whole key has to match.
    const auto test = PickTests3D::isPedestrianAreaRow(12, 1);
    for (const auto& [key, expected] : std::initializer_list<std::pair<const char*, bool>>{{"PedAresID_12_1_0", true},
                                                                                           {"PedAresID_12_0_0", false},
                                                                                           {"PedAresID_2_1_0", false},
                                                                                           {"PedAresID_12_1_0 ", false},
                                                                                           {"LaneID_12_0", false},
                                                                                           {"", false}}) {
        row.objectKey = QString::fromLatin1(key);
        EXPECT_EQ(test(row), expected) << key;
    }
}

TEST(PickTests3D, AnOutlineSpansAPlaneWhenThreeOfItsCornersAreNotOnOneLine)
{
    using P = QVector3D;
    EXPECT_FALSE(PickTests3D::isPointsInPlane({}));
    EXPECT_FALSE(PickTests3D::isPointsInPlane({P(0, 0, 0), P(1, 0, 1)}));
    EXPECT_FALSE(PickTests3D::isPointsInPlane({P(0, 0, 0), P(1, 0, 1), P(2, 0, 2)})) << "on one line";
    EXPECT_FALSE(PickTests3D::isPointsInPlane({P(1, 0, 1), P(1, 0, 1), P(1, 0, 1), P(1, 0, 1)})) << "one point";
    // The edges from the first corner are (1, 0, 0) and (1, 0, 1); their cross product is not
    // zero, which makes three corners enough.
    EXPECT_TRUE(PickTests3D::isPointsInPlane({P(0, 0, 0), P(1, 0, 0), P(1, 0, 1)}));
    // The first two corners coincide and the third adds only one direction, so looking at the
    // first three alone would give the wrong answer. The fourth turns off the line.
    EXPECT_TRUE(PickTests3D::isPointsInPlane({P(0, 0, 0), P(0, 0, 0), P(2, 0, 2), P(2, 0, 3)}))
        << "a later corner off the line";
    // One point given three times counts as coplanar, whereas repeated corners span no plane for
    // isPointsInPlane, so neither call can replace the other.
    EXPECT_TRUE(PickTests3D::isCoplanar(P(3, 1, 2), P(3, 1, 2), P(3, 1, 2)));
}

TEST(PickTests3D, OrientationTurnAndInsideOfOutlinesInThePlan)
{
    using P = QVector3D;
    EXPECT_FALSE(PickTests3D::isClockwise({})) << "an empty outline sums nothing";
    // Seen with x to the right and z up the page, the corners run clockwise; the sum of x1 z2 - x2
    // z1 over the edges is -2, and reversing the order gives +2.
    const QList<P> square{P(0, 0, 0), P(0, 0, 1), P(1, 0, 1), P(1, 0, 0)};
    EXPECT_TRUE(PickTests3D::isClockwise(square));
    EXPECT_FALSE(PickTests3D::isClockwise({square.at(3), square.at(2), square.at(1), square.at(0)}));
    EXPECT_TRUE(PickTests3D::isConvex(P(0, 0, 0), P(1, 0, 0), P(1, 0, 1)));
    EXPECT_FALSE(PickTests3D::isConvex(P(0, 0, 0), P(1, 0, 0), P(1, 0, -1)));
    // A turn of zero counts as convex, so a caller cannot take true to mean that the three corners
    // enclose an area.
    EXPECT_TRUE(PickTests3D::isConvex(P(0, 0, 0), P(1, 0, 0), P(2, 0, 0))) << "straight on";
    // The slanted side is x + z = 4. Hence (2, 2) lies on it and counts as inside, (3, 3) with sum
    // 6 is outside, and the height 5 of the last point plays no part.
    const P a(0, 0, 0), b(4, 0, 0), c(0, 0, 4);
    struct
    {
        P p;
        bool inside;
    } const cases[] = {{P(1, 0, 1), true}, {P(2, 0, 2), true}, {P(0, 0, 0), true}, {P(3, 0, 3), false},
                       {P(-1, 0, 1), false}, {P(1, 5, 1), true}};
    for (const auto& t : cases)
        EXPECT_EQ(PickTests3D::isPointInsideTriangle(t.p, a, b, c), t.inside) << t.p.x() << " " << t.p.z();
}

} // namespace pick_tests3d_test
