// Road-work zones: end vertices and outline along the section, dragging, control-area lengths
// from the speed limit and their cuts, the cognition coefficient, sign placement, the broach
// markers, the interface accessors and records without lane entries.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <QLineF>
#include <QtMath>

#include <cmath>

#include "GRoadWorkZone.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "NetItemFixture.h"
#include "NetItemType.h"
#include "NetWords.h"
#include "RoadWorkZone.h"
#include "Vertex.h"
#include "ZoneLane.h"

using namespace nettest;

namespace roadwork_zone_test {

// A record on link `roadId` over the given lane numbers; lengths in metres at scale 1 are pixels.
RoadWorkZone* zoneRecord(long id, long roadId, const QList<int>& lanes, double location, double length)
{
    // Control lengths, flags and speed keep the record's defaults; tests that need them set them
    // afterwards, either before the item is built or after it, depending on which step they check.
    auto* r = new RoadWorkZone();
    r->roadWorkZoneId = id;
    r->roadID = int(roadId);
    r->roadType = QStringLiteral("link");
    r->location = location;
    r->zoneLength = length;
    for (int lane : lanes)
        r->lanes.append(new ZoneLane(int(id), lane, -1));
    return r;
}

// Sets the five control lengths (pixels) and their display flags (on for a length above 0).
void setControl(RoadWorkZone* r, double caution, double transition, double buffer, double downTransition,
                double termination)
{
    r->upCautionLength = caution;
    r->upTransitionLength = transition;
    r->upBufferLength = buffer;
    r->downTransitionLength = downTransition;
    r->downTerminationLength = termination;
    // The flag is derived from the length, so a length of 0 means an area that is switched off as
    // well as empty.
    r->dispUpCautionLogo = caution > 0;
    r->dispUpTransitionLogo = transition > 0;
    r->dispBufferLogo = buffer > 0;
    r->dispDownTransitionLogo = downTransition > 0;
    r->dispTerminationLogo = termination > 0;
}

// The middle of the sign's rectangle without its angle: corners at x 25 and 28.5 give 26.75. The
// pointer must not be null, so callers check it first.
QPointF centreOf(const LogoInfo* info)
{
    return (info->topLeft + info->bottomRight) / 2;
}

class RoadWorkZoneTest : public NetItemFixture
{
protected:
    // A straight 500 m link along x with three 3.5 m lanes (lane 0 the rightmost, at y > 0).
    GLink* straightLink(long id = 1) { return addLink(id, {{0, 0, 0}, {500, 0, 0}}, {3.5, 3.5, 3.5}); }
    // The zone as a scene item (deleted with the scene).
    GRoadWorkZone* addZone(RoadWorkZone* record, bool generate = false)
    {
        // With generate left false the constructor keeps the lengths the test wrote into the
        // record; true asks it to work them out from the speed limit.
        auto* zone = new GRoadWorkZone(record, generate);
        mScene->addCustomerItem(zone);
        return zone;
    }
    // Reads the coordinates stored in the vertex, not the position of the graphics item, so a drag
    // is checked down to the data that would be saved.
    static QPointF vertexPoint(GVertex* v) { return QPointF(v->vertex()->x, v->vertex()->y); }
};

// --- Geometry along the section ---

TEST_F(RoadWorkZoneTest, VerticesLieOnTheMiddleLaneOrBetweenTheTwoMiddleLanes)
{
    GLink* link = straightLink();
    // The expected y is taken from the link's own lanes, so the test does not depend on where the
    // link puts them. An odd number of lanes has a middle lane; an even number has only a border
    // in the middle.
    struct Case
    {
        QList<int> lanes;
        double y; // of the reference line
    } cases[] = {
        {{0, 1, 2}, link->mlGLane.at(1)->centerPoints()->first().y()}, // centre of lane 1
        {{0, 1}, link->mlGLane.at(1)->rightBreakPoints().first().y()}, // border between lanes 0 and 1
        {{2}, link->mlGLane.at(2)->centerPoints()->first().y()},
    };
    // Counting starts above the link's id, giving zones 11, 12 and 13.
    long id = 10;
    for (const Case& c : cases) {
        GRoadWorkZone* zone = addZone(zoneRecord(++id, 1, c.lanes, 100, 50));
        ASSERT_NE(zone->startVertex(), nullptr);
        EXPECT_TRUE(pointNear(vertexPoint(zone->startVertex()), QPointF(100, c.y), 1e-6));
        EXPECT_TRUE(pointNear(vertexPoint(zone->endVertex()), QPointF(150, c.y), 1e-6));
        // The zone hangs on its link in the item tree, even though it was handed to the scene
        // directly.
        EXPECT_EQ(zone->parentItem(), link);
        EXPECT_EQ(zone->road(), link);
    }
}

TEST_F(RoadWorkZoneTest, OutlineFollowsTheOuterBordersOfTheCoveredLanes)
{
    GLink* link = straightLink();
    GRoadWorkZone* zone = addZone(zoneRecord(1, 1, {0, 1, 2}, 100, 50));
    // The points run forward along the left border and back along the right one, which keeps the
    // polygon from crossing itself.
    const QPolygonF outline = zone->boundingPolygon();
    const double left = link->mlGLane.at(2)->leftBreakPoints().first().y();
    const double right = link->mlGLane.at(0)->rightBreakPoints().first().y();
    // A straight border needs only its two ends, so two borders make four points.
    ASSERT_EQ(outline.size(), 4);
    EXPECT_TRUE(pointNear(outline.at(0), QPointF(100, left), 1e-6));
    EXPECT_TRUE(pointNear(outline.at(1), QPointF(150, left), 1e-6));
    EXPECT_TRUE(pointNear(outline.at(2), QPointF(150, right), 1e-6));
    EXPECT_TRUE(pointNear(outline.at(3), QPointF(100, right), 1e-6));
    // Three lanes of 3.5 m.
    EXPECT_NEAR(std::abs(left - right), 10.5, 1e-6);
    EXPECT_TRUE(zone->shape().contains(QPointF(125, (left + right) / 2)));
}

TEST_F(RoadWorkZoneTest, PlacementClampsToTheReferenceLine)
{
    straightLink();
    struct Case
    {
        double location, length;
        double wantLocation, wantLength;
    } cases[] = {
        {450, 100, 450, 50}, // runs past the end: cut at the line's end
        {499.5, 10, 499, 1}, // shorter than 1 m at the end: 1 m ending at the line's end
        {600, 10, 0, 500},   // starts beyond the line: the whole line
    };
    long id = 0;
    for (const Case& c : cases) {
        // Location and length are read back from the item, because the constructor corrects them
        // while placing the zone.
        GRoadWorkZone* zone = addZone(zoneRecord(++id, 1, {1}, c.location, c.length));
        EXPECT_NEAR(zone->location(), c.wantLocation, 1e-6) << c.location;
        EXPECT_NEAR(zone->zoneLength(), c.wantLength, 1e-6) << c.location;
    }
}

TEST_F(RoadWorkZoneTest, DraggingAnEndVertexMovesTheZoneWithinItsLine)
{
    straightLink();
    GRoadWorkZone* zone = addZone(zoneRecord(1, 1, {1}, 100, 50));
    // The line is straight along x, so this y holds for each point the vertices may snap to.
    const double y = zone->startVertex()->vertex()->y;

    // Setting the position is what a mouse drag does. The 3 px sideways are dropped, since the
    // vertex is put back on the line, and the end stops at 500: 500 - 100 leaves 400.
    zone->endVertex()->setPos(620, y + 3); // past the end of the line
    EXPECT_NEAR(zone->zoneLength(), 400, 1e-6);
    EXPECT_TRUE(pointNear(vertexPoint(zone->endVertex()), QPointF(500, y), 1e-6));

    zone->startVertex()->setPos(-40, y); // before the start
    EXPECT_NEAR(zone->location(), 0, 1e-6);

    // Moving the start keeps the end where it is, at 500, so the length shrinks to 300 instead of
    // the whole zone sliding along.
    zone->startVertex()->setPos(200, y - 1);
    EXPECT_NEAR(zone->location(), 200, 1e-6);
    EXPECT_NEAR(zone->zoneLength(), 300, 1e-6);
    EXPECT_TRUE(pointNear(vertexPoint(zone->startVertex()), QPointF(200, y), 1e-6));

    // A drag that would leave less than 1 m keeps the previous location and length.
    zone->startVertex()->setPos(499.5, y);
    // The start at 499.5 would leave 0.5 m before the end at 500.
    EXPECT_NEAR(zone->location(), 200, 1e-6);
    EXPECT_NEAR(zone->zoneLength(), 300, 1e-6);
}

TEST_F(RoadWorkZoneTest, MeshHasTwoTrianglesPerBorderSegment)
{
    straightLink();
    GRoadWorkZone* zone = addZone(zoneRecord(1, 1, {0, 1}, 100, 50));
    const GeometryBaseInfo mesh = zone->calcGeometryBaseInfo();
    // One straight border segment gives two points at each end of the zone and two triangles
    // between them. Vertex 0 is at the start and vertex 2 at the end, so the numbering goes across
    // the zone before it goes along it.
    ASSERT_EQ(mesh.vertexes.size(), 4);
    ASSERT_EQ(mesh.triangles.size(), 2);
    EXPECT_EQ(mesh.triangles.at(1), QVector3D(1, 2, 3));
    EXPECT_NEAR(mesh.vertexes.at(0).x(), 100, 1e-3);
    EXPECT_NEAR(mesh.vertexes.at(2).x(), 150, 1e-3);
}

// --- Control areas ---

TEST_F(RoadWorkZoneTest, ControlLengthsFollowTheSpeedLimitAtTwoScales)
{
    // The rows stand on both sides of the steps: 0.5 and 1 km/h separate no areas from the
    // smallest ones, and 39.9 and 40 separate a buffer of 15 m from one of 40 m. A speed that lost
    // a little in the conversions must not slip into the row before.
    struct Case
    {
        double kmh;
        double caution, transition, buffer, downTransition, termination; // metres
    } cases[] = {
        {0.5, 0, 0, 0, 0, 0},       {1, 40, 20, 15, 20, 10},       {20, 40, 20, 15, 20, 10},  {25, 40, 25, 15, 25, 10},
        {39.9, 40, 30, 15, 30, 10}, {40, 40, 35, 40, 35, 10},      {55, 40, 40, 110, 40, 30}, {65, 40, 70, 110, 70, 30},
        {80, 100, 85, 160, 85, 30}, {120, 300, 100, 160, 100, 35},
    };
    // The scale is metres per pixel. The metric lengths must be the same at both scales, while the
    // pixel lengths double at 0.5: a buffer of 40 m is 80 pixels.
    for (double scale : {1.0, 0.5}) {
        ScaleGuard guard(scale);
        long id = 0;
        for (const Case& c : cases) {
            RoadWorkZone* r = zoneRecord(++id, 99, {0}, 0, 10); // no such link: no geometry
            // The record holds pixels per second: 40 km/h is 11.11 at scale 1 and 22.22 at scale
            // 0.5.
            r->limitSpeed = c.kmh / 3.6 / scale;
            // A local item that never enters the scene, so it is gone before the next row and the
            // ids may start again for the second scale.
            GRoadWorkZone zone(r, false);
            // Called by hand because the item was built without generating; the record's lengths
            // are written here.
            zone.generateControlAreaLength();
            EXPECT_NEAR(zone.upCautionLength(Metric), c.caution, 1e-9) << c.kmh << " km/h, scale " << scale;
            EXPECT_NEAR(zone.upTransitionLength(Metric), c.transition, 1e-9) << c.kmh;
            EXPECT_NEAR(zone.upBufferLength(Metric), c.buffer, 1e-9) << c.kmh;
            EXPECT_NEAR(zone.downTransitionLength(Metric), c.downTransition, 1e-9) << c.kmh;
            EXPECT_NEAR(zone.downTerminationLength(Metric), c.termination, 1e-9) << c.kmh;
            // Default gives the stored pixels, unlike Metric above.
            EXPECT_NEAR(zone.upBufferLength(Default), c.buffer / scale, 1e-9) << c.kmh;
        }
    }
}

TEST_F(RoadWorkZoneTest, ControlLengthsAreCutToTheRoomOnTheSection)
{
    straightLink();
    // Zone 30 m from the start: the buffer and the transition share what is left, 10 m shorter each.
    RoadWorkZone* r = zoneRecord(1, 1, {0}, 30, 50);
    GRoadWorkZone* zone = addZone(r);
    // Set after the item is built, so the cut comes from the call below and not from the
    // constructor.
    setControl(r, 40, 20, 15, 20, 10);
    zone->adjustControlLength();
    // Buffer and transition want 35 m and have 30. The missing 5 m are split in proportion to
    // their lengths, 15 to 20, and then each gives up another 10 m, which leaves room for the
    // caution area.
    EXPECT_NEAR(r->upBufferLength, 15.0 / 35 * -5 + 15 - 10, 1e-9);     // about 2.857
    EXPECT_NEAR(r->upTransitionLength, 20.0 / 35 * -5 + 20 - 10, 1e-9); // about 7.143
    // The two shortened areas use 10 of the 30 m, and the caution area takes the other 20. That is
    // just enough to be kept; the next zone shows that 19 is not.
    EXPECT_NEAR(r->upCautionLength, 20, 1e-9);
    EXPECT_TRUE(r->dispUpCautionLogo);

    // 19 m before the zone: the caution would be cut to 19 m and goes, with its flag. 50 m behind
    // it: the down-transition gives up 10 m and the termination is cut to 20 m.
    RoadWorkZone* s = zoneRecord(2, 1, {0}, 19, 431);
    // The zone covers 19 to 450 on the 500 m link, leaving 19 m before it and 50 m behind.
    GRoadWorkZone* near = addZone(s);
    setControl(s, 40, 0, 0, 40, 30);
    near->adjustControlLength();
    EXPECT_EQ(s->upCautionLength, 0);
    EXPECT_FALSE(s->dispUpCautionLogo);
    // 40 + 30 is more than the 50 m behind the zone, so the transition drops to 30 and the
    // termination gets 50 - 30 = 20.
    EXPECT_NEAR(s->downTransitionLength, 30, 1e-9);
    EXPECT_NEAR(s->downTerminationLength, 20, 1e-9);
    EXPECT_TRUE(s->dispTerminationLogo);
    EXPECT_FALSE(s->dispBufferLogo);
}

TEST_F(RoadWorkZoneTest, LowSpeedClearsEveryControlArea)
{
    straightLink();
    RoadWorkZone* r = zoneRecord(1, 1, {0}, 200, 50);
    r->limitSpeed = 0.5 / 3.6;
    // The areas are generated inside the constructor here. At 0.5 km/h each length is 0, and no
    // flag may stay on.
    addZone(r, true);
    EXPECT_FALSE(r->dispUpCautionLogo || r->dispUpTransitionLogo || r->dispBufferLogo || r->dispDownTransitionLogo ||
                 r->dispTerminationLogo);
}

TEST_F(RoadWorkZoneTest, CognitionCoefficientOfEdgeZones)
{
    straightLink();
    // The longer the transition, the closer the coefficient comes to 1, in steps whose upper ends
    // are inclusive: 150 still gives 2/3 and 150.5 already 3/4. A zone over all lanes, or one that
    // touches neither edge, gets 1 whatever its transition.
    struct Case
    {
        QList<int> lanes;
        double transition;
        double coefficient;
    } cases[] = {
        {{0}, 150, 2.0 / 3}, {{0}, 150.5, 3.0 / 4}, {{2}, 300, 4.0 / 5}, {{1, 2}, 500, 6.0 / 7},
        {{0}, 501, 1.0},     {{0, 1, 2}, 150, 1.0}, {{1}, 150, 1.0},
    };
    long id = 0;
    for (const Case& c : cases) {
        RoadWorkZone* r = zoneRecord(++id, 1, c.lanes, 250, 50);
        GRoadWorkZone* zone = addZone(r);
        // Some transitions are longer than the 250 m before the zone. That does not matter here,
        // since nothing is cut to the room and only the length is looked at.
        setControl(r, 0, c.transition, 0, 0, 0);
        zone->adjustCognitionCoefficient();
        EXPECT_NEAR(zone->cognitionCoefficient(), c.coefficient, 1e-12) << c.transition;
        // The buffer is added after the coefficient has been worked out, to show that it counts in
        // full. For the first row: 150 * 2/3 + 10 = 110, and with the zone's 50 m the control
        // length is 160.
        r->upBufferLength = 10;
        EXPECT_NEAR(zone->getCognitionLength(), c.transition * c.coefficient + 10, 1e-9);
        EXPECT_NEAR(zone->getControlLength(), 50 + c.transition * c.coefficient + 10, 1e-9);
    }
}

TEST_F(RoadWorkZoneTest, ControlPointsAndPolygonsBoundTheAreas)
{
    GLink* link = straightLink();
    RoadWorkZone* r = zoneRecord(1, 1, {0, 1, 2}, 200, 50);
    setControl(r, 40, 30, 15, 25, 10);
    GRoadWorkZone* zone = addZone(r);
    const QList<QPointF> points = zone->controlPoints();
    const double y = link->mlGLane.at(1)->centerPoints()->first().y();
    // Three pairs of start and end: the buffer from 200 - 15 = 185 to 200, the up-transition from
    // 185 - 30 = 155 to 185, and the down-transition from 250 to 250 + 25 = 275.
    const double xs[] = {185, 200, 155, 185, 250, 275};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(pointNear(points.at(i), QPointF(xs[i], y), 1e-6)) << i;
    EXPECT_NEAR(zone->bufferPolygon().boundingRect().width(), 15, 1e-6);
    EXPECT_NEAR(zone->upTransitionPolygon().boundingRect().width(), 30, 1e-6);
    // The areas reach across the covered lanes: three of 3.5 m.
    EXPECT_NEAR(zone->downTransitionPolygon().boundingRect().height(), 10.5, 1e-6);
    // The caution and termination areas, 40 and 10 m, are not part of the total.
    EXPECT_NEAR(zone->totalLength(), 15 + 30 + 50 + 25, 1e-9);
}

// --- Signs ---

TEST_F(RoadWorkZoneTest, SignsStandAtTheirDistancesAlongTheFirstLane)
{
    GLink* link = straightLink();
    const double y = link->mlGLane.at(0)->centerPoints()->first().y();
    RoadWorkZone* r = zoneRecord(1, 1, {0}, 100, 50);
    setControl(r, 40, 20, 15, 0, 0);
    r->limitedSpeedName = QStringLiteral("limitedSpeed60");
    GRoadWorkZone* zone = addZone(r);
    // Counted back from the zone at 100, the buffer starts at 85, the transition at 65 and the
    // caution area at 25. The start sign stands half its width inside, 25 + 1.75; the merge sign
    // in the middle of 25 to 65; the speed sign 3.5 before 65; the arrow at 85; the fence 3.5
    // before the zone. Each sign is as wide as the lane, with its own height.
    struct Case
    {
        const char* key;
        double x, width, height;
    } cases[] = {
        {"roadWorkZoneStart", 26.75, 3.5, 3.5}, {"confluence", 45, 3.5, 7},    {"limitSpeed", 61.5, 3.5, 3.5},
        {"leftDrive", 85, 3.5, 1.75},           {"fence", 96.5, 3.5, 7.0 / 3},
    };
    for (const Case& c : cases) {
        const LogoInfo* info = zone->findLogoInfo(QString::fromLatin1(c.key));
        ASSERT_NE(info, nullptr) << c.key;
        EXPECT_TRUE(pointNear(centreOf(info), QPointF(c.x, y), 1e-6)) << c.key;
        EXPECT_NEAR(info->bottomRight.x() - info->topLeft.x(), c.width, 1e-9) << c.key;
        EXPECT_NEAR(info->bottomRight.y() - info->topLeft.y(), c.height, 1e-9) << c.key;
        // The lane runs along +x: the arrows turn with it, the signs with text stand upright.
        const bool text = QLatin1String(c.key) == QLatin1String("roadWorkZoneStart") ||
                          QLatin1String(c.key) == QLatin1String("limitSpeed");
        EXPECT_NEAR(info->angle, text ? 0 : 90, 1e-9) << c.key;
    }
    // The record keeps only the picture's name; the resource path around it is added when the sign
    // is made.
    EXPECT_EQ(zone->findLogoInfo(QStringLiteral("limitSpeed"))->picture,
              QStringLiteral(":/Resources/images/images/roadWorkZone/limitedSpeed60.svg"));
    EXPECT_EQ(zone->findLogoInfo(QStringLiteral("roadWorkZoneEnd")), nullptr); // no down-transition area
}

TEST_F(RoadWorkZoneTest, StartSignNeedsRoomBeforeTheCautionArea)
{
    GLink* link = straightLink();
    const double y = link->mlGLane.at(0)->centerPoints()->first().y();
    // The areas before the zone take 40 + 20 + 15 = 75 m. At 70 the caution area would start at -5
    // and the sign has no place; at 75 it starts at 0, with the sign's centre at 1.75.
    struct Case
    {
        double location;
        bool placed;
        double x;
    } cases[] = {{70, false, 0}, {75, true, 1.75}, {100, true, 26.75}};
    long id = 0;
    for (const Case& c : cases) {
        RoadWorkZone* r = zoneRecord(++id, 1, {0}, c.location, 50);
        setControl(r, 40, 20, 15, 0, 0);
        GRoadWorkZone* zone = addZone(r);
        const LogoInfo* info = zone->findLogoInfo(QStringLiteral("roadWorkZoneStart"));
        EXPECT_EQ(info != nullptr, c.placed) << c.location;
        if (info)
            EXPECT_TRUE(pointNear(centreOf(info), QPointF(c.x, y), 1e-6)) << c.location;
        // A sign that did not fit takes its area with it.
        EXPECT_EQ(r->dispUpCautionLogo, c.placed) << c.location;
        // An exact comparison works because the length is either left as it was or set to 0, never
        // shortened.
        EXPECT_EQ(r->upCautionLength, c.placed ? 40 : 0) << c.location;
    }
}

TEST_F(RoadWorkZoneTest, SignsDisappearWithTheirConditions)
{
    straightLink();
    RoadWorkZone* r = zoneRecord(1, 1, {0}, 100, 50);
    setControl(r, 40, 20, 15, 20, 10);
    GRoadWorkZone* zone = addZone(r);
    // Both signs must exist first, otherwise their absence further down would prove nothing.
    ASSERT_NE(zone->findLogoInfo(QStringLiteral("confluence")), nullptr);
    ASSERT_NE(zone->findLogoInfo(QStringLiteral("leftDrive")), nullptr);
    // Attached once the signs stand, so it records only removals caused by the changes below.
    QSignalSpy removed(zone, &GRoadWorkZone::sigRemoveLogo);

    // Writing to the record tells the item nothing; the signs change only when adjustLogo runs.
    r->upCautionLength = 0;  // the merge sign needs a caution area
    zone->setBorrowed(true); // a borrowed zone shows no keep-left sign and no fence
    zone->adjustLogo(true);
    EXPECT_EQ(zone->findLogoInfo(QStringLiteral("confluence")), nullptr);
    EXPECT_EQ(zone->findLogoInfo(QStringLiteral("leftDrive")), nullptr);
    EXPECT_EQ(zone->findLogoInfo(QStringLiteral("fence")), nullptr);
    // The first argument of the signal is the key of the removed sign.
    QStringList names;
    for (const QList<QVariant>& args : removed)
        names << args.at(0).toString();
    EXPECT_TRUE(names.contains(QStringLiteral("confluence")));
    EXPECT_TRUE(names.contains(QStringLiteral("fence")));
    // The borrowed zone keeps its buffer though its sign is gone.
    EXPECT_TRUE(r->dispBufferLogo);
    EXPECT_NEAR(r->upBufferLength, 15, 1e-9);
}

TEST_F(RoadWorkZoneTest, EndSignNeedsTwentyPixelsBehindTheDownTransition)
{
    straightLink();
    for (double room : {19.0, 20.0}) {
        RoadWorkZone* r = zoneRecord(long(room), 1, {0}, 300, 50);
        // The zone ends at 350, so the down-transition is chosen to stop exactly room pixels
        // before the end of the link: 131 long for 19, 130 for 20.
        setControl(r, 0, 0, 0, 500 - 350 - room, 0);
        GRoadWorkZone* zone = addZone(r);
        EXPECT_EQ(zone->findLogoInfo(QStringLiteral("roadWorkZoneEnd")) != nullptr, room >= 20) << room;
    }
}

TEST_F(RoadWorkZoneTest, TransitionAreaSurvivesAMissingSignOnlyForAReconstruction)
{
    straightLink();
    for (bool switchOn : {false, true}) {
        RoadWorkZone* r = zoneRecord(switchOn ? 2 : 1, 1, {0}, 100, 50);
        setControl(r, 0, 20, 0, 0, 0);
        GRoadWorkZone* zone = addZone(r);
        // The switch can only be set once the item exists, so the constructor has already placed
        // the signs without it. The flag and the length are set again to give both passes the same
        // start.
        zone->mbTransitionSwitch = switchOn;
        r->dispUpTransitionLogo = true;
        r->upTransitionLength = 20;
        zone->adjustLogo(true);
        // With the switch on, the speed sign is left out even though there is room for it.
        EXPECT_EQ(zone->findLogoInfo(QStringLiteral("limitSpeed")) != nullptr, !switchOn);
        EXPECT_TRUE(r->dispUpTransitionLogo);
        // Without a placed sign and without the switch the area is cleared.
        r->location = 10;
        // At 10 m the 20 m transition would start at -10, so the speed sign has no place in either
        // pass. Only the switch decides whether the area stays.
        zone->adjustLogo(true);
        EXPECT_EQ(r->dispUpTransitionLogo, switchOn) << switchOn;
        EXPECT_EQ(r->upTransitionLength, switchOn ? 20 : 0) << switchOn;
    }
}

// --- Broach line ---

TEST_F(RoadWorkZoneTest, EdgeZoneGetsAMarkerEveryFiveMetres)
{
    straightLink();
    // Line: diagonal over 20 m and 3.5 m, 60 m (or 63 m) along the inner border, diagonal back.
    struct Case
    {
        double length;
        int markers;
    } cases[] = {{50, 21}, {53, 22}};
    long id = 0;
    for (const Case& c : cases) {
        RoadWorkZone* r = zoneRecord(++id, 1, {0}, 100, c.length);
        setControl(r, 0, 20, 10, 20, 0);
        GRoadWorkZone* zone = addZone(r);
        EXPECT_TRUE(zone->isEdgeZone());
        ASSERT_EQ(zone->broachPoints().size(), c.markers) << c.length;
        EXPECT_EQ(zone->broachHeightsAndSlopes().size(), c.markers);
        // The keys are numbered without gaps from 0, which is how the markers are found and
        // removed; the check after the loop makes sure there is none too many.
        for (int i = 0; i < c.markers; ++i)
            EXPECT_NE(zone->findLogoInfo(QStringLiteral("broach_%1").arg(i)), nullptr) << i;
        EXPECT_EQ(zone->findLogoInfo(QStringLiteral("broach_%1").arg(c.markers)), nullptr);
        // The first marker stands on the road edge at the start of the up-transition.
        EXPECT_NEAR(zone->broachPoints().first().x(), 70, 1e-6);
        // The distance need not be exactly 5 m, because the line is seldom a whole multiple of it.
        EXPECT_NEAR(gGeometryTools.distanceTwoPoint(zone->broachPoints().at(0), zone->broachPoints().at(1)), 5, 0.2);
    }
}

TEST_F(RoadWorkZoneTest, ShrinkingBroachLineRemovesSurplusMarkers)
{
    straightLink();
    RoadWorkZone* r = zoneRecord(1, 1, {0}, 100, 53);
    setControl(r, 0, 20, 10, 20, 0);
    GRoadWorkZone* zone = addZone(r);
    const int before = zone->broachPoints().size();
    QSignalSpy removed(zone, &GRoadWorkZone::sigRemoveLogo);
    // The line shrinks from about 103.6 m to about 70.6 m, so it needs fewer markers.
    r->zoneLength = 20;
    zone->adjustLogo(false);
    const int after = zone->broachPoints().size();
    // If the count did not drop, the loop below would run zero times and the test would pass
    // without checking anything.
    ASSERT_LT(after, before);
    QStringList names;
    for (const QList<QVariant>& args : removed)
        names << args.at(0).toString();
    // The surplus is taken from the end of the numbering, so the markers that remain are still
    // numbered without gaps.
    for (int i = after; i < before; ++i) {
        EXPECT_TRUE(names.contains(QStringLiteral("broach_%1").arg(i))) << i;
        EXPECT_EQ(zone->findLogoInfo(QStringLiteral("broach_%1").arg(i)), nullptr) << i;
    }
}

TEST_F(RoadWorkZoneTest, ZoneOverAllLanesGetsAClosedOutlineFacingBothWays)
{
    straightLink();
    RoadWorkZone* r = zoneRecord(1, 1, {0, 1, 2}, 100, 50);
    setControl(r, 0, 20, 10, 20, 0);
    GRoadWorkZone* zone = addZone(r);
    EXPECT_FALSE(zone->isEdgeZone());
    const QList<QPointF>& points = zone->broachPoints();
    // Keeps the indexes n - 2 and n / 2 used below within the list.
    ASSERT_GT(points.size(), 3);
    const int n = points.size();
    // The crossing at the start is 10.5 m long, about two markers, so marker 5 is already on the
    // first border. Marker n - 2 is near the end of the way back, close to the start again.
    const LogoInfo* first = zone->findLogoInfo(QStringLiteral("broach_5"));
    const LogoInfo* back = zone->findLogoInfo(QStringLiteral("broach_%1").arg(n - 2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(back, nullptr);
    // Out along one border at 90 degrees, back along the other facing the opposite way.
    EXPECT_NEAR(first->angle, 90, 1e-6);
    EXPECT_NEAR(back->angle, 90, 1e-6);
    // The point half way round is at the far end of the outline, so a marker on the way back lies
    // before it, and the two borders differ in y.
    EXPECT_LT(centreOf(back).x(), points.at(n / 2).x());
    EXPECT_NE(points.first().y(), points.at(n / 2).y());
}

// On a curve the outline's start crosses the section along the radius through the point at the
// start of the up-transition on the first lane: both of its feet come from that one point, so the
// first marker, 5 m along the crossing, stays on that radius although the inner lane is longer.
TEST_F(RoadWorkZoneTest, OnACurveTheClosedOutlineStartsAcrossTheSection)
{
    // A quarter circle of radius 100 m around the origin, a point every 2 degrees.
    QList<VertexAt> arc;
    // The quarter circle is about 157 m long, so the zone from 100 to 130 and its down-transition
    // to 150 fit on it.
    for (int degrees = 0; degrees <= 90; degrees += 2) {
        const double a = qDegreesToRadians(double(degrees));
        arc.append({100 * std::cos(a), 100 * std::sin(a), 0});
    }
    GLink* link = addLink(1, arc, {3.5, 3.5, 3.5});
    RoadWorkZone* r = zoneRecord(1, 1, {0, 1, 2}, 100, 30);
    setControl(r, 0, 20, 10, 20, 0); // the up-transition starts at 70 m
    GRoadWorkZone* zone = addZone(r);
    ASSERT_FALSE(zone->isEdgeZone());
    ASSERT_GT(zone->broachPoints().size(), 3);
    QPointF atStart;
    // The point is measured on the first lane itself, not on the link's middle line, since
    // distances along the lanes differ on a curve.
    ASSERT_TRUE(link->mlGLane.first()->getPointByDist(70, atStart));
    // The circle's centre is the origin, so the line from there to the lane point is the direction
    // straight across the section.
    const QLineF radius(QPointF(0, 0), atStart);
    const QPointF first = zone->broachPoints().first();
    // Distance of the first marker from the radius line.
    const double off = std::abs(radius.dx() * (first.y() - radius.y1()) - radius.dy() * (first.x() - radius.x1())) /
                       radius.length();
    // off is a cross product divided by the radius, which gives the sideways distance however far
    // along the line the marker stands. The margin is needed because the arc consists of straight
    // pieces about 3.5 m long.
    EXPECT_LT(off, 0.2) << first.x() << ", " << first.y();
}

TEST_F(RoadWorkZoneTest, BorrowedZoneGetsNoBroachLine)
{
    straightLink();
    RoadWorkZone* r = zoneRecord(1, 1, {0}, 100, 50);
    // Set before the item is built, as the constructor already lays the line. Apart from this flag
    // it is the 50 m edge zone that gets 21 markers above.
    r->borrowed = true;
    setControl(r, 0, 20, 10, 20, 0);
    GRoadWorkZone* zone = addZone(r);
    EXPECT_TRUE(zone->broachPoints().isEmpty());
    EXPECT_EQ(zone->findLogoInfo(QStringLiteral("broach_0")), nullptr);
}

// --- Interface and helpers ---

TEST_F(RoadWorkZoneTest, InterfaceAnswersInPixelsOrMetres)
{
    // One pixel is half a metre, so a mix-up of the two units shows as a factor of 2. It is set
    // before the link and the zone are built.
    ScaleGuard guard(0.5);
    straightLink();
    RoadWorkZone* r = zoneRecord(7, 1, {1}, 200, 100);
    // 60 km/h is 16.67 metres or 33.33 pixels per second. Read as Metric it gives 60 again; read
    // as Default the pixel speed is only multiplied by 3.6, giving 120.
    r->limitSpeed = 60 / 3.6 / 0.5;
    r->driveName = QStringLiteral("LeftDrive_3");
    r->fenceName = QStringLiteral("no such picture");
    GRoadWorkZone* zone = addZone(r);
    EXPECT_NEAR(zone->limitSpeed(Metric), 60, 1e-9);
    EXPECT_NEAR(zone->limitSpeed(Default), 120, 1e-9);
    EXPECT_NEAR(zone->location(Metric), 100, 1e-9);
    EXPECT_NEAR(zone->zoneLength(Pixel), 100, 1e-9);
    // Each entry is the index of a picture. The unknown fence name falls back to 0 instead of
    // failing, and LeftDrive_3 gives 6 in the fourth place.
    EXPECT_EQ(zone->logoIndexs(), (QList<int>{0, 0, 0, 6, 0, 0, 0}));
    EXPECT_EQ(zone->sectionId(), 1);
    EXPECT_EQ(zone->sectionType(), QStringLiteral("link"));
    ASSERT_EQ(zone->laneObjectIds().size(), 1);
    EXPECT_EQ(zone->laneObjectIds().first(), 12);
    EXPECT_EQ(GRoadWorkZone::iToGRoadWorkZone(zone), zone);
    EXPECT_EQ(zone->type(), NetItemType::GRoadWorkZoneType);
    // Both ways to look the zone up must find the same item, and an unused id gives null.
    EXPECT_EQ(mScene->findGRoadWorkZoneById(7), zone);
    EXPECT_EQ(mScene->findItemById(7, NetItemType::GRoadWorkZoneType), zone);
    EXPECT_EQ(mScene->findGRoadWorkZoneById(8), nullptr);
}

TEST_F(RoadWorkZoneTest, ZoneWaitingForItsStartIsFoundFirst)
{
    straightLink();
    // Two zones share the id 3 on purpose; only the order of the search decides which one is
    // returned.
    auto* waiting = new GRoadWorkZone(zoneRecord(3, 1, {0}, 100, 50), false);
    auto* live = new GRoadWorkZone(zoneRecord(3, 1, {1}, 200, 50), false);
    mScene->addCustomerItem(live);
    mScene->addFutureCustomerItem(waiting);
    EXPECT_EQ(mScene->findGRoadWorkZoneById(3), waiting);
    // The list has to be emptied before the item is deleted, or the next search would read a
    // dangling pointer. The waiting zone is not in the scene, so the test deletes it itself.
    mScene->mlFutureCustomerItem.clear();
    delete waiting;
    EXPECT_EQ(mScene->findGRoadWorkZoneById(3), live);
}

TEST_F(RoadWorkZoneTest, EdgeZoneTouchesExactlyOneSide)
{
    straightLink();
    // Lanes 0 and 2 are the outer ones: {0, 1} touches only the right side, {0, 1, 2} touches both
    // and {1} touches neither.
    struct Case
    {
        QList<int> lanes;
        bool edge;
    } cases[] = {{{0, 1}, true}, {{0, 1, 2}, false}, {{1}, false}, {{1, 2}, true}};
    long id = 0;
    for (const Case& c : cases)
        EXPECT_EQ(addZone(zoneRecord(++id, 1, c.lanes, 100, 50))->isEdgeRWZ(), c.edge) << id;
}

// The helpers are static and need neither a link nor a scene, hence no fixture.
TEST(RoadWorkZoneHelpers, PlaneAndSpaceHelpers)
{
    // A 3-4-5 triangle with the right angle at the first point; the angle at the second is atan(3
    // / 4), about 36.87 degrees. The results come in the order of the points.
    const QVector<double> angles = GRoadWorkZone::calculateTriangleAngles({0, 0}, {4, 0}, {0, 3});
    EXPECT_NEAR(angles.at(0), 90, 1e-4);
    EXPECT_NEAR(angles.at(1), 36.8699, 1e-3);
    EXPECT_NEAR(GRoadWorkZone::calcEulerOfZ({0, 0, 0}, {1, 0, 1}), 45, 1e-4);
    // The slope's size is returned without its sign, so going down by 1 over 1 also gives 45.
    EXPECT_NEAR(GRoadWorkZone::calcEulerOfZ({0, 0, 0}, {1, 0, -1}), 45, 1e-4);
    // The point lies half way between heights 2 and 4, so the height is interpolated to 3.
    EXPECT_NEAR(GRoadWorkZone::calcZValueOfMiddleV3({0, 0, 2}, {10, 0, 4}, {5, 0}), 3, 1e-9);
    EXPECT_TRUE(
        pointNear(GRoadWorkZone::findPolygonCentroid(QPolygonF(QVector<QPointF>{{0, 0}, {4, 0}, {4, 2}, {0, 2}})),
                  QPointF(2, 1), 1e-9));
    // Six points: 0 and 1 kept, 2 replaced by the inserted run, then 3, 4, 5.
    const QPolygonF six(QVector<QPointF>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    const QPolygonF inserted(QVector<QPointF>{{9, 9}, {8, 8}});
    const QPolygonF joined = GRoadWorkZone::updatePt(six, inserted).toFillPolygon();
    // The repeated (0, 0) at the end comes from toFillPolygon, which closes the path.
    const QPolygonF want(QVector<QPointF>{{0, 0}, {1, 0}, {9, 9}, {8, 8}, {3, 0}, {4, 0}, {5, 0}, {0, 0}});
    EXPECT_EQ(joined, want);
}

TEST_F(RoadWorkZoneTest, LabelSizesFollowTheAreaLengthsInPixels)
{
    ScaleGuard guard(0.5);
    // Road 99 does not exist; the label size needs only the lengths in the record, which are read
    // again on each call.
    RoadWorkZone* r = zoneRecord(1, 99, {0}, 0, 100);
    GRoadWorkZone zone(r, false);
    r->upBufferLength = 15;
    EXPECT_NEAR(zone.calcFontSize(gNetWords[NetWord::RoadWorkBufferLabel]), 3, 1e-9);
    // A buffer two pixels shorter moves the size from 3 to 4. At this scale 15 pixels are 7.5 m,
    // so comparing metres would give different steps.
    r->upBufferLength = 13;
    EXPECT_NEAR(zone.calcFontSize(gNetWords[NetWord::RoadWorkBufferLabel]), 4, 1e-9);
    r->zoneLength = 12;
    EXPECT_NEAR(zone.calcFontSize(gNetWords[NetWord::RoadWorkAreaLabel]), 2, 1e-9);
    // A text that belongs to no area gets the fixed size 4.
    EXPECT_NEAR(zone.calcFontSize(QStringLiteral("other")), 4, 1e-9);
}

// --- Records the item cannot place ---

TEST_F(RoadWorkZoneTest, RecordsWithoutUsableLanesGiveDefinedValues)
{
    straightLink();
    // Three different reasons for having no reference line: nothing listed, a lane number beyond
    // the three lanes, and a road that cannot be found.
    struct Case
    {
        const char* what;
        long road;
        QList<int> lanes;
    } cases[] = {{"no lane entries", 1, {}}, {"a lane the link lacks", 1, {5}}, {"no such road", 42, {0}}};
    long id = 0;
    for (const Case& c : cases) {
        RoadWorkZone* r = zoneRecord(++id, c.road, c.lanes, 100, 50);
        // A speed that calls for control areas, so generating them and placing signs is really
        // attempted without a lane to stand on.
        r->limitSpeed = 60 / 3.6;
        GRoadWorkZone* zone = addZone(r, true);
        EXPECT_EQ(zone->startVertex(), nullptr) << c.what;
        EXPECT_TRUE(zone->boundingPolygon().isEmpty()) << c.what;
        EXPECT_TRUE(zone->logoInfos().isEmpty()) << c.what;
        EXPECT_FALSE(zone->isEdgeRWZ()) << c.what;
        // The list keeps its full length, so callers may index it by sign even for a zone that
        // cannot be placed.
        EXPECT_EQ(zone->logoIndexs().size(), 7) << c.what;
        EXPECT_TRUE(zone->laneObjects().isEmpty()) << c.what;
        EXPECT_TRUE(zone->calcGeometryBaseInfo().vertexes.isEmpty()) << c.what;
        // Without an outline the rectangle must still have finite numbers, because the scene works
        // with it.
        EXPECT_TRUE(std::isfinite(zone->boundingRect().width())) << c.what;
        zone->adjust(); // nothing to follow
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Declared after the image, so the painter is destroyed first, as Qt requires of a painter
        // on an image.
        QPainter painter(&image);
        // Nothing is compared; the call only has to get through without an outline, and with null
        // for option and widget.
        zone->paint(&painter, nullptr, nullptr);
    }
}

} // namespace roadwork_zone_test

namespace roadwork_zone_test {

TEST_F(RoadWorkZoneTest, ZonesFollowTheirLinkWhenItsPointsMove)
{
    GLink* link = straightLink();
    GRoadWorkZone* zone = addZone(zoneRecord(1, 1, {1}, 100, 50));
    const double before = zone->startVertex()->vertex()->y;
    // The link's end point moves 100 px down: the zone turns with the link.
    link->mlGVertex.last()->setPos(500, 100);
    // The link now rises 100 over 500, a sine of about 0.196. At 100 m along it the start moves
    // down by about 19.6 px, and the end at 150 m by about 29.4, so it lies nearly 10 px lower
    // than the start. The limits 15 and 5 leave room for the small shift of the lane.
    EXPECT_GT(zone->startVertex()->vertex()->y, before + 15);
    EXPECT_GT(zone->endVertex()->vertex()->y, zone->startVertex()->vertex()->y + 5);
    EXPECT_FALSE(zone->boundingPolygon().isEmpty());
}

} // namespace roadwork_zone_test
