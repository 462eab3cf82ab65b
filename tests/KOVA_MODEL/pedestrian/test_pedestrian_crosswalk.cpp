// The crosswalk signal check: waiting areas at red, crossing at red, crosswalks without red.
#include <gtest/gtest.h>

#include "CrossWalkSignals.h"

namespace {

QPainterPath rect(double left, double top, double width, double height)
{
    QPainterPath path;
    // The path is a closed rectangle in x, y, width and height, so rect(0, 9, 4, 2) spans y = 9 to
    // 11.
    path.addRect(QRectF(left, top, width, height));
    return path;
}

// A crosswalk from y = 0 to y = 10 (x 0..4), waiting areas at both ends (2 m deep, overlapping it),
// the south one governed by a light whose colour the test sets; crossing north is +y... here the
// crosswalk runs along y: the south side crosses towards +y, the north side towards -y.
struct CrossWalkFixture
{
    QColor southLight = Qt::red;
    QColor northLight = Qt::green;
    bool hasSouthLight = true;
    // The lambdas capture this and read the colours when called, so the fixture must outlive the
    // view; a light changed after this call still shows through it.
    CrossWalkView view()
    {
        CrossWalkView cw;
        cw.id = 9;
        cw.area = rect(0, 0, 4, 10);
        cw.axis = QVector2D(0, 1);
        // The direction points from the waiting area onto the crosswalk. The empty braces leave
        // the light function unset, which is how an area without a light is represented.
        CrossWalkWaitingArea south{QUuid::createUuid(), rect(0, -1, 4, 2), QVector2D(0, 1), {}};
        if (hasSouthLight)
            south.light = [this]() { return southLight; };
        CrossWalkWaitingArea north{QUuid::createUuid(), rect(0, 9, 4, 2), QVector2D(0, -1),
                                   [this]() { return northLight; }};
        // The list takes copies, so the south light has to be assigned before this line.
        cw.waitingAreas = {south, north};
        // This looks at southLight even when hasSouthLight is false. The case without a light
        // therefore still has a red crosswalk, and its NoRestriction can't come from noneRed.
        cw.noneRed = [this]() { return southLight != QColor(Qt::red) && northLight != QColor(Qt::red); };
        // Any direction without a positive y, including a purely sideways one, gets the north
        // colour.
        cw.colorFor = [this](const QVector2D& d) { return d.y() > 0 ? southLight : northLight; };
        return cw;
    }
};

TEST(PedestrianCrossWalkTest, SignalCheckCases)
{
    struct Case
    {
        const char* name;
        QColor south;
        bool southLight;
        QPointF pos, next;
        QVector2D direction;
        WaitingTrafficLightStatus expected;
        // 9 when pos lies on the crosswalk, whatever the colour; -1 when pos is only in a waiting
        // area (y = -0.5) or far away.
        int crossWalkId;
        bool inWaitingArea;
    };
    const QColor red = Qt::red, green = Qt::green;
    const Case cases[] = {
        {"waiting at red, stepping on", red, true, {2, -0.5}, {2, 0.5}, {0, 1}, StopAtRedLight, -1, true},
        {"waiting at green", green, true, {2, -0.5}, {2, 0.5}, {0, 1}, NoRestriction, -1, true},
        {"waiting area without light", red, false, {2, -0.5}, {2, 0.5}, {0, 1}, NoRestriction, -1, true},
        {"turning away at red", red, true, {2, -0.5}, {2, -0.8}, {0, -1}, TurningAwayAtRed, -1, true},
        {"staying in the waiting area at red", red, true, {2, -0.5}, {2, -0.4}, {0, 1}, NoRestriction, -1, true},
        {"on the crosswalk at red, still on it", red, true, {2, 5}, {2, 5.1}, {0, 1}, HurryingOnCrossWalk, 9, false},
        {"on the crosswalk at red, into a waiting area",
         red,
         true,
         {2, 8.95},
         {2, 9.1},
         {0, 1},
         LeavingCrossWalkAtRed,
         9,
         false},
        {"on the crosswalk at red, off both", red, true, {3.95, 5}, {4.2, 5}, {0, 1}, NoRestriction, 9, false},
        {"no red anywhere: the crosswalk is still reported",
         green,
         true,
         {2, 5},
         {2, 5.1},
         {0, 1},
         NoRestriction,
         9,
         false},
        {"far away", red, true, {20, 20}, {20, 21}, {0, 1}, NoRestriction, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrossWalkFixture f;
        f.southLight = c.south;
        f.hasSouthLight = c.southLight;
        // Neither 77 nor a fresh non-null id is a valid leftover: the check has to overwrite both
        // outputs, also when it finds nothing.
        int crossWalkId = 77;
        QUuid lightArea = QUuid::createUuid();
        EXPECT_EQ(CrossWalkSignals::check({f.view()}, c.pos, c.next, c.direction, crossWalkId, lightArea), c.expected);
        EXPECT_EQ(crossWalkId, c.crossWalkId);
        // Each view() call creates new random area ids, so only null or not null can be compared.
        EXPECT_EQ(!lightArea.isNull(), c.inWaitingArea);
    }
    // Starting from 0 shows that an empty crosswalk list still resets the id to -1.
    int id = 0;
    QUuid area;
    EXPECT_EQ(CrossWalkSignals::check({}, {0, 0}, {1, 1}, {1, 0}, id, area), NoRestriction);
    EXPECT_EQ(id, -1);
}

} // namespace
