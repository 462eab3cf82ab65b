// The 3D view's parts that need no OpenGL: the road meshes built from the crossroads, the orbit
// camera, the catalogue models of the vehicle kinds, the 3D display settings dialog (its
// defaults, its parsing rules and its round trip with VynNet and the network file, Cancel
// included), the plug-in's tool bar and menu entries, and the zone records with their time windows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "FileHelper.h"
#include "GeometryTools.h"
#include "IConnector.h"
#include "ILane.h"
#include "ILink.h"
#include "ISignalLamp.h"
#include "KovaModelGuiHost.h"
#include "KovaSimuGlobals.h"
#include "KovaTestSupport.h"
#include "MyopenglWidget.h"
#include "NetInterface.h"
#include "OrbitCamera3D.h"
#include "RoadScene3D.h"
#include "RunContext.h"
#include "Traffic3DFixture.h"
#include "VehicleModels3D.h"
#include "ZoneScene3D.h"
#include "setup3Dinterface.h"

namespace view3d_parts_test {

using traffic3d_test::Traffic3DFixture;

TEST_F(Traffic3DFixture, TheCrossroadsGivesOneSurfacePerLaneAndLaneConnectorFacingUp)
{
    NetInterface* netIf = gpKovaInterface->netInterface();
    int lanes = 0, laneConnectors = 0;
    for (ILink* link : netIf->links())
        lanes += link->lanes().size();
    for (IConnector* connector : netIf->connectors())
        laneConnectors += connector->laneConnectors().size();
    ASSERT_GT(lanes, 0);
    const RoadScene3D scene = RoadSceneBuilder::build(netIf, net().KovaPtr(), float(netIf->sceneScale()),
                                                      net().state().linkParameters, net().state().connectorParameters);
    EXPECT_EQ(scene.laneSurfaces + scene.skippedLanes, lanes + laneConnectors);
    EXPECT_EQ(scene.skippedLanes, 0);
    EXPECT_EQ(scene.roads.size() % 3, 0);
    EXPECT_FALSE(scene.markings.isEmpty());
    EXPECT_LT(scene.boundsMin.x(), scene.boundsMax.x());
    EXPECT_LT(scene.boundsMin.z(), scene.boundsMax.z());
    for (const ColouredVertex& v : scene.roads)
        ASSERT_GE(v.normal[1], 0.0f) << "road faces look up";
    for (const ColouredVertex& v : scene.roads)
        ASSERT_GT(v.position[1], 0.0f);

    // Without any stop line or edge line the markings are the lane lines alone: fewer.
    QList<KovaRiRoadparameter> bare = net().state().linkParameters;
    for (KovaRiRoadparameter& row : bare)
        row.stopLine = row.leftLine = row.rightLine = false;
    QList<KovaRiRoadparameter> edges = bare;
    for (KovaRiRoadparameter& row : edges)
        row.leftLine = row.rightLine = row.stopLine = true;
    const float f = net().KovaPtr(), scale = float(netIf->sceneScale());
    EXPECT_LT(RoadSceneBuilder::build(netIf, f, scale, bare, {}).markings.size(),
              RoadSceneBuilder::build(netIf, f, scale, edges, {}).markings.size());
}

// A link on the list of links without lane lines gets its lines built all the same, hidden, so
// that the lane-line switch turns them on without a rebuild; every switch turns the link's
// lines over whatever they were, and a link without lane lines is left alone.
TEST_F(Traffic3DFixture, TheLaneLineSwitchTurnsALinksLinesOverWithoutARebuild)
{
    NetInterface* netIf = gpKovaInterface->netInterface();
    const float f = net().KovaPtr(), scale = float(netIf->sceneScale());
    ILink* lined = nullptr;
    for (ILink* link : netIf->links())
        if (!lined && link->lanes().size() > 1)
            lined = link;
    ASSERT_TRUE(lined) << "a link of the crossroads with two lanes";
    const long id = lined->id();
    const QList<KovaRiRoadparameter>& rows = net().state().linkParameters;
    const RoadScene3D all = RoadSceneBuilder::build(netIf, f, scale, rows, {});
    RoadScene3D scene = RoadSceneBuilder::build(netIf, f, scale, rows, {}, QVector3D(), {}, {int(id)});
    ASSERT_FALSE(all.laneLineRuns.isEmpty());
    EXPECT_EQ(all.shownMarkingRanges(), (QList<QPair<int, int>>{{0, all.markings.size()}}));
    EXPECT_EQ(scene.markings.size(), all.markings.size()) << "the hidden lines are built too";
    const int shownAll = all.shownMarkings().size();
    const int hiddenAtStart = shownAll - scene.shownMarkings().size();
    EXPECT_GT(hiddenAtStart, 0);

    struct Step
    {
        long link;
        bool linesOfTheLinkShown; // after the switch
        bool switches;
    };
    const Step steps[] = {
        {id, true, true},   // hidden at set-up: the first switch shows them
        {id, false, true},  // and the second hides them again
        {-7, false, false}, // no such link: nothing changes
        {id, true, true},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(scene.switchLaneLines(step.link) > 0, step.switches) << step.link;
        EXPECT_EQ(scene.shownMarkings().size(), step.linesOfTheLinkShown ? shownAll : shownAll - hiddenAtStart)
            << step.link;
        for (const LaneLineRun& run : scene.laneLineRuns)
            if (run.linkId == id)
                EXPECT_EQ(run.shown, step.linesOfTheLinkShown);
            else
                EXPECT_TRUE(run.shown) << "another link's lines stay";
    }
}

TEST(RoadSceneBuilderParts, HiddenLaneLinesAreLeftOutOfTheDrawnRanges)
{
    RoadScene3D scene;
    scene.markings.resize(12);
    // Link 1's lines at 2..3 and 6..7, link 2's at 8..10, link 3's at 10..11 (the markings' end).
    scene.laneLineRuns = {{1, 2, 2, true}, {1, 6, 2, true}, {2, 8, 2, true}, {3, 10, 2, true}};
    using Ranges = QList<QPair<int, int>>;
    struct Case
    {
        QList<long> hidden;
        Ranges drawn;
    };
    const Case cases[] = {
        {{}, {{0, 12}}},  {{1}, {{0, 2}, {4, 2}, {8, 4}}}, {{2}, {{0, 8}, {10, 2}}},
        {{3}, {{0, 10}}}, {{1, 2, 3}, {{0, 2}, {4, 2}}},
    };
    for (const Case& c : cases) {
        RoadScene3D s = scene;
        for (long link : c.hidden)
            EXPECT_GT(s.switchLaneLines(link), 0);
        EXPECT_EQ(s.shownMarkingRanges(), c.drawn) << c.hidden.size();
        int count = 0;
        for (const QPair<int, int>& range : c.drawn)
            count += range.second;
        EXPECT_EQ(s.shownMarkings().size(), count);
    }
}

TEST(RoadSceneBuilderParts, StripsAndRoadClasses)
{
    struct Case
    {
        const char* type;
        int roadClass;
    } cases[] = {{"城市主干道", 1}, {"城市快速路", 5}, {"公交专用道", 7}, {"人行道", 10}, {"", 1}, {"unknown", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(RoadSceneBuilder::roadClassOf(QString::fromUtf8(c.type)), c.roadClass) << c.type;

    // Borders of two and three points: two quads, four triangles, all facing up.
    QVector<ColouredVertex> out;
    RoadSceneBuilder::addStrip(out, {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}}, {{2, 0, 0}, {2, 0, 10}}, {1, 0, 0});
    EXPECT_EQ(out.size(), 12);
    for (const ColouredVertex& v : out)
        EXPECT_FLOAT_EQ(v.normal[1], 1.0f);
    // A line of coinciding points has no direction: nothing is drawn.
    out.clear();
    RoadSceneBuilder::addLine(out, {{1, 0, 1}, {1, 0, 1}}, 0.1f, 0.01f, {1, 1, 1});
    EXPECT_TRUE(out.isEmpty());
    RoadSceneBuilder::addLine(out, {{0, 0, 0}, {0, 0, 4}}, 0.1f, 0.01f, {1, 1, 1});
    ASSERT_EQ(out.size(), 6);
    EXPECT_NEAR(std::abs(out.at(0).position[0]), 0.1f, 1e-6);
}

TEST(OrbitCameraParts, FramingLooksAtTheMiddleFromAbove)
{
    OrbitCamera3D camera;
    camera.frame(QVector3D(-10, 0, -20), QVector3D(30, 0, 20));
    EXPECT_EQ(camera.target(), QVector3D(10, 0, 0));
    EXPECT_FLOAT_EQ(camera.pitch(), 45);
    const QVector3D eye = camera.position();
    EXPECT_GT(eye.y(), 0);
    EXPECT_NEAR((eye - camera.target()).length(), camera.distance(), 1e-3);
    EXPECT_GT(eye.z(), camera.target().z()) << "yaw 0 looks up the plan, towards -z";
}

// A drag of (dx, dy) device pixels from yaw 0, pitch 45: -0.1 degree of yaw and +0.1 degree of
// pitch a pixel, the pitch held within 0.5 to 89.99; the eye on the sphere about the target at
// target + d (sin yaw cos pitch, sin pitch, cos yaw cos pitch).
TEST(OrbitCameraParts, DragsTurnATenthOfADegreeAPixel)
{
    struct
    {
        float dx, dy, yaw, pitch;
    } const cases[] = {
        {10, 0, -1, 45},       // right: the yaw goes down
        {-300, 0, 30, 45},     // left 300 pixels: 30 degrees the other way
        {0, 100, 0, 55},       // down: the camera climbs over the target
        {0, -100, 0, 35},      // up: lower
        {0, 1000, 0, 89.99f},  // never straight above
        {0, -1000, 0, 0.5f},   // never from below the ground
        {0, 449.5f, 0, 89.95f} // just inside the top
    };
    for (const auto& c : cases) {
        OrbitCamera3D camera;
        camera.frame(QVector3D(-10, 0, -10), QVector3D(10, 0, 10));
        camera.orbit(c.dx, c.dy);
        EXPECT_NEAR(camera.yaw(), c.yaw, 1e-4f) << c.dx << " " << c.dy;
        EXPECT_NEAR(camera.pitch(), c.pitch, 1e-4f) << c.dx << " " << c.dy;
        const float yaw = qDegreesToRadians(c.yaw), pitch = qDegreesToRadians(c.pitch);
        const QVector3D expected =
            camera.target() + camera.distance() * QVector3D(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                                                            std::cos(yaw) * std::cos(pitch));
        EXPECT_NEAR((camera.position() - expected).length(), 0, 1e-3f) << c.dx << " " << c.dy;
    }
}

// The pan gain k = (d - 0.1) x 0.0099 / 19.9 + 0.0001 of the distance d; the move is
// k dx side x (the screen's left) + 2 k dy forward x the viewing direction on the ground.
TEST(OrbitCameraParts, PanningMovesByTheDistanceDependentGain)
{
    EXPECT_FLOAT_EQ(OrbitCamera3D::panGain(0.1f), 0.0001f);
    EXPECT_FLOAT_EQ(OrbitCamera3D::panGain(20), 0.01f);
    EXPECT_NEAR(OrbitCamera3D::panGain(10.05f), 0.00505f, 1e-7f);

    struct
    {
        const char* what;
        float distance, pitch, dx, dy;
        int side, forward;
        QVector3D move; // of the target (and the eye), yaw 0
    } const cases[] = {
        // The up arrow of a level camera 20 units away: 0.4 forwards (towards -z).
        {"up arrow at 20", 20, 0.5f, 2, 2, 0, 10, {0, 0, -0.4f * std::cos(qDegreesToRadians(0.5f))}},
        {"up arrow at 0.1", 0.1f, 0.5f, 2, 2, 0, 10, {0, 0, -0.004f * std::cos(qDegreesToRadians(0.5f))}},
        // Looking down at 60 degrees the forward step shrinks to the front's length on the ground.
        {"up arrow, looking down", 20, 60, 2, 2, 0, 10, {0, 0, -0.4f * 0.5f}},
        {"down arrow", 20, 0.5f, -2, -2, 0, 10, {0, 0, 0.4f * std::cos(qDegreesToRadians(0.5f))}},
        // The left arrow: 2 x 10 x k to the screen's left (-x at yaw 0).
        {"left arrow", 20, 45, 2, 2, 10, 0, {-0.2f, 0, 0}},
        {"right arrow", 20, 45, -2, -2, 10, 0, {0.2f, 0, 0}},
        // A mouse drag of 50 pixels right at distance 10.05: the camera goes left by 50 k.
        {"drag right", 10.05f, 45, 50, 0, 1, 1, {-50 * 0.00505f, 0, 0}},
    };
    for (const auto& c : cases) {
        OrbitCamera3D camera;
        camera.setDistance(c.distance);
        camera.setAngles(0, c.pitch);
        const QVector3D target = camera.target(), eye = camera.position();
        camera.pan(c.dx, c.dy, c.side, c.forward);
        EXPECT_NEAR((camera.target() - target - c.move).length(), 0, 1e-5f) << c.what;
        EXPECT_NEAR((camera.position() - eye - c.move).length(), 0, 1e-5f) << c.what << ": the eye moves with it";
        EXPECT_FLOAT_EQ(camera.target().y(), 0) << c.what;
    }
}

// One notch moves the eye 0.1 along its line to the target; a forward notch is refused while it
// covers 0.05 or less of the way (0.5 / n units or closer) or would reach the target.
TEST(OrbitCameraParts, TheWheelStepsATenthANotch)
{
    struct
    {
        float distance, notches;
        bool taken;
        float after;
    } const cases[] = {
        {0.6f, 1, true, 0.5f},
        {0.4f, 1, false, 0.4f},
        {0.5f, 1, false, 0.5f},
        {0.3f, 2, true, 0.1f},
        {0.25f, 2, false, 0.25f},
        {10, 3, true, 9.7f},
        {0.4f, -1, true, 0.5f},
        {0.4f, -5, true, 0.9f},
        // Six notches at once from 0.5: more than 0.05 of the way, but past the target.
        {0.5f, 6, false, 0.5f},
    };
    for (const auto& c : cases) {
        OrbitCamera3D camera;
        camera.setDistance(c.distance);
        camera.setAngles(30, 40);
        const QVector3D target = camera.target();
        EXPECT_EQ(camera.dolly(c.notches), c.taken) << c.distance << " " << c.notches;
        EXPECT_NEAR(camera.distance(), c.after, 1e-5f) << c.distance << " " << c.notches;
        EXPECT_EQ(camera.target(), target);
        EXPECT_FLOAT_EQ(camera.yaw(), 30);
        EXPECT_FLOAT_EQ(camera.pitch(), 40);
    }
    // The free eye moves the same way towards the orbit's target.
    OrbitCamera3D camera;
    camera.setFree(QVector3D(0, 0, 2), 0, 0);
    EXPECT_TRUE(camera.dolly(1));
    EXPECT_NEAR((camera.position() - QVector3D(0, 0, 1.9f)).length(), 0, 1e-6f);
}

// A vehicle's model by its kind and id (r = id modulo 10, truncating); kinds outside the thirteen,
// "person" among them, are not drawn.
TEST(View3DCatalogue, VehicleKindsTakeTheirModels)
{
    const QString blue = QStringLiteral("/车辆模型/小车/蓝色小车.obj"),
                  yellow = QStringLiteral("/车辆模型/小车/黄色小车.obj"),
                  car1 = QStringLiteral("/车辆模型/小车/car1.obj"), car2 = QStringLiteral("/车辆模型/小车/car2.obj"),
                  bike1 = QStringLiteral("/车辆模型/电动车/电动车1.obj"),
                  bike2 = QStringLiteral("/车辆模型/电动车/电动车2.obj"),
                  cycle1 = QStringLiteral("/车辆模型/自行车/自行车1.obj"),
                  cycle2 = QStringLiteral("/车辆模型/自行车/自行车2.obj");
    struct
    {
        const char* kind;
        qint64 id;
        QString model;
    } const cases[] = {
        {"car", 8, blue},
        {"car", 17, car2},
        {"car", 24, yellow},
        {"car", 33, car1},
        {"car", -3, car1},
        {"car", 19, blue},
        {"car", 5, yellow},
        {"car", 6, car2},
        {"elecMotor", 13, bike1},
        {"elecMotor", 12, bike2},
        {"elecMotor", -13, bike2},
        {"bicycle", 9, cycle1},
        {"bicycle", 10, cycle2},
        {"suv", 7, QStringLiteral("/_系统模型/suv2/suv.obj")},
        {"bus", 1, QStringLiteral("/车辆模型/bus/大巴车5.obj")},
        {"coach", 1, QStringLiteral("/车辆模型/大巴车/大巴纯白.obj")},
        {"lorry", 1, QStringLiteral("/车辆模型/货车/货车.obj")},
        {"engineTruck", 1, QStringLiteral("/车辆模型/blender/施工车.obj")},
        {"fireEngine", 1, QStringLiteral("/车辆模型/fireEngine/消防车3.obj")},
        {"ambulance", 1, QStringLiteral("/车辆模型/救护车.obj")},
        {"largeAircraft", 1, QStringLiteral("/车辆模型/plane/大型客机.obj")},
        {"lightAeroplane", 1, QStringLiteral("/车辆模型/plane/小型客机.obj")},
        {"bigTruck", 1, QStringLiteral("/车辆模型/卡车/卡车1.obj")},
        {"person", 3, QString()},
        {"no such kind", 0, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VehicleModels3D::modelPathOf(QString::fromUtf8(c.kind), c.id), c.model) << c.kind << " " << c.id;
    for (const QString& kind : VehicleModels3D::kinds())
        EXPECT_FALSE(VehicleModels3D::modelPathOf(kind, 1).isEmpty()) << kind.toStdString();
    EXPECT_EQ(VehicleModels3D::inVehicleModelOf(QStringLiteral("coach")),
              QStringLiteral("/_系统模型/车内视角/大巴车视角4.obj"));
    EXPECT_EQ(VehicleModels3D::inVehicleModelOf(QStringLiteral("suv")),
              QStringLiteral("/_系统模型/车内视角/CarView12.obj"));
}

// A model of extent e fitted to a type's length L and width W (metres) at p world units a metre:
// x by W / e.x, z by L / e.z, y by the model's own height, each times p; bicycles and e-bikes at 0.8.
TEST(View3DCatalogue, VehiclesTakeTheirTypesLengthAndWidth)
{
    const QVector3D e(1.8f, 1.5f, 4.5f);
    const float p = 0.01f;
    struct
    {
        const char* kind;
        double length, width;
        QVector3D product; // model units to world units along x, y, z
    } const cases[] = {
        {"car", 4.5, 2.0, {2.0f / 1.8f * p, p, p}},
        {"suv", 5.4, 1.8, {p, p, 1.2f * p}},
        {"bus", 12, 2.5, {2.5f / 1.8f * p, p, 12 / 4.5f * p}},
        {"coach", 9, 1.8, {p, p, 2 * p}},
        {"lorry", 9, 3.6, {2 * p, p, 2 * p}},
        {"bicycle", 1.8, 0.6, {0.8f * 0.6f / 1.8f * p, 0.8f * p, 0.8f * 0.4f * p}},
        {"elecMotor", 2.25, 0.9, {0.4f * p, 0.8f * p, 0.4f * p}},
        {"fireEngine", 9, 3.6, {2 * p, p, 2 * p}},
        {"ambulance", 4.5, 1.8, {p, p, p}},
        // Twice its model's height.
        {"engineTruck", 4.5, 1.8, {p, 2 * p, p}},
        // A big truck's model 2 units lower: this one is not that high, and keeps its height.
        {"bigTruck", 9, 1.8, {p, p, 2 * p}},
        // Aircraft: their own size but for the type's length.
        {"largeAircraft", 45, 30, {p, p, 10 * p}},
        {"lightAeroplane", 9, 10, {p, p, 2 * p}},
    };
    for (const auto& c : cases) {
        const VehicleModels3D::Scale scale =
            VehicleModels3D::scaleOf(QString::fromUtf8(c.kind), e, c.length, c.width, p);
        EXPECT_NEAR((scale.product() - c.product).length(), 0, 1e-7f) << c.kind;
    }
    const VehicleModels3D::Scale tall =
        VehicleModels3D::scaleOf(QStringLiteral("bigTruck"), QVector3D(1.8f, 5, 9), 9, 1.8, p);
    EXPECT_NEAR(tall.product().y(), 3.0f / 5.0f * p, 1e-7f) << "2 units lower";
    EXPECT_EQ(VehicleModels3D::scaleOf(QStringLiteral("car"), QVector3D(), 4.5, 2, p).product(), QVector3D())
        << "a model without a box: no size";

    // The common kinds' records: the kinds, the vehicle types and the models measured.
    const auto& sources = VehicleModels3D::scaleSources();
    const char* kinds[7] = {"car", "suv", "bicycle", "elecMotor", "coach", "bus", "lorry"};
    const long codes[7] = {1, 1, 6, 5, 2, 3, 4};
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(sources[size_t(i)].kind, kinds[i]);
        EXPECT_EQ(sources[size_t(i)].typeCode, codes[i]) << kinds[i];
        EXPECT_EQ(VehicleModels3D::scaleRecordOf(QString::fromUtf8(kinds[i])), i);
    }
    EXPECT_STREQ(sources[0].modelPath, "/车辆模型/小车/黄色小车.obj");
    EXPECT_EQ(VehicleModels3D::scaleRecordOf(QStringLiteral("ambulance")), -1);
}

// The pose: -90 - heading about the vertical, then the slope about x and the roll about z: the
// model's front (-z) points along the heading, (cos h, 0, sin h) on the ground.
TEST(View3DCatalogue, VehiclesLieAlongTheirHeadingSlopeAndRoll)
{
    struct
    {
        float heading, slope, roll;
        QVector3D front, up;
    } const cases[] = {
        {0, 0, 0, {1, 0, 0}, {0, 1, 0}},
        {90, 0, 0, {0, 0, 1}, {0, 1, 0}},
        {180, 0, 0, {-1, 0, 0}, {0, 1, 0}},
        // Uphill by 30 degrees: the front rises.
        {0,
         30,
         0,
         {std::cos(qDegreesToRadians(30.0f)), std::sin(qDegreesToRadians(30.0f)), 0},
         {-0.5f, std::cos(qDegreesToRadians(30.0f)), 0}},
        // Rolled by 10 degrees about the length: the front stays, the roof leans.
        {0, 0, 10, {1, 0, 0}, {0, std::cos(qDegreesToRadians(10.0f)), -std::sin(qDegreesToRadians(10.0f))}},
    };
    for (const auto& c : cases) {
        vehicletrajectory t;
        t.position = QVector3D(200, 10, 400);
        t.rotation = QVector3D(c.roll, c.slope, c.heading);
        const QMatrix4x4 pose = VehicleModels3D::poseOf(t, 0.5f);
        EXPECT_EQ(pose.map(QVector3D()), QVector3D(100, 5, 200));
        EXPECT_NEAR((pose.mapVector(QVector3D(0, 0, -1)) - c.front).length(), 0, 1e-5f) << c.heading << " " << c.slope;
        EXPECT_NEAR((pose.mapVector(QVector3D(0, 1, 0)) - c.up).length(), 0, 1e-5f) << c.heading << " " << c.roll;
    }
    // The driver's view: the in-vehicle model a 742th of 1.2 m (13 m in a bus) a unit, a bus's
    // facing the other way; the eye 0.625 of the model's reach ahead.
    vehicletrajectory car;
    car.typeName = QStringLiteral("car");
    vehicletrajectory bus = car;
    bus.typeName = QStringLiteral("bus");
    EXPECT_NEAR(VehicleModels3D::inVehicleMatrix(car, 1, 0.5f).mapVector(QVector3D(742, 0, 0)).length(), 0.6f, 1e-5f);
    EXPECT_NEAR(VehicleModels3D::inVehicleMatrix(bus, 1, 0.5f).mapVector(QVector3D(742, 0, 0)).length(), 6.5f, 1e-4f);
    EXPECT_NEAR(
        (VehicleModels3D::inVehicleMatrix(bus, 1, 1).mapVector(QVector3D(0, 0, -1)).normalized() - QVector3D(-1, 0, 0))
            .length(),
        0, 1e-5f);
    EXPECT_NEAR(VehicleModels3D::driverEyeSize(QStringLiteral("car"), 742, 2), 2 * 1.2f * 0.625f, 1e-6f);
    EXPECT_NEAR(VehicleModels3D::driverEyeSize(QStringLiteral("coach"), 742, 2), 2 * 13.0f * 0.625f, 1e-5f);
}

// The zone objects as the 3D side reads them: times as numbers or decimal strings, keys that are
// missing give zero values, and the truck's window of seconds includes both ends.
TEST(ZoneRecords, WorkAndAccidentZonesAndTheTrucksWindow)
{
    const QJsonObject works = QJsonDocument::fromJson(R"({"workzoneCount": 3, "workzones": [
        {"id": 4, "startTime": "3600", "duration": "1800", "isbrowed": false,
         "engineeringTruck": {"angle": 1.5, "x": 10, "y": 2, "z": 30, "eulerX": 0.1, "eulerY": 0.2, "eulerZ": 0.3},
         "pyramids": [{"x": 1, "y": 0, "z": 2}, {"x": 3, "y": 0, "z": 4}], "triangles": [[0, 1, 2], [2, 3, 0]]},
        {"id": "7", "startTime": 60, "duration": 120, "isbrowed": true},
        {"startTime": "soon", "duration": 2.5}]})")
                                  .object();
    const QList<WorkZoneRecord> zones = ZoneSceneBuilder::workZones(works);
    ASSERT_EQ(zones.size(), 3);
    EXPECT_EQ(zones[0].zoneId, 4);
    EXPECT_EQ(zones[0].startTime, 3600);
    EXPECT_EQ(zones[0].endTime, 5400);
    EXPECT_EQ(zones[0].truckPosition, QVector3D(10, 2, 30));
    EXPECT_EQ(zones[0].truckEuler, QVector3D(0.1f, 0.2f, 0.3f));
    EXPECT_DOUBLE_EQ(zones[0].truckAngle, 1.5);
    EXPECT_EQ(zones[0].cones, (QVector<QVector3D>{{1, 0, 2}, {3, 0, 4}}));
    EXPECT_EQ(zones[0].triangleIndices, (QVector<int>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(zones[1].zoneId, 7);
    EXPECT_EQ(zones[1].startTime, 60);
    EXPECT_EQ(zones[1].endTime, 180);
    EXPECT_TRUE(zones[1].borrowed);
    EXPECT_EQ(zones[2].startTime, 0) << "neither a number nor digits";
    EXPECT_EQ(zones[2].endTime, 0) << "no whole number";
    EXPECT_EQ(zones[2].zoneId, 0);
    EXPECT_TRUE(ZoneSceneBuilder::workZones(QJsonObject{{"workzoneCount", 0}}).isEmpty());

    struct
    {
        int zone;
        qint64 second;
        bool shown;
    } const window[] = {
        {0, 3599, false}, {0, 3600, true}, {0, 5400, true}, {0, 5401, false}, {1, 60, false} /* borrows lanes: never */,
        {1, 100, false}};
    for (const auto& c : window)
        EXPECT_EQ(ZoneSceneBuilder::showsTruck(zones[c.zone], c.second), c.shown) << c.zone << " at " << c.second;

    const QJsonObject accidents = QJsonDocument::fromJson(R"({"accizoneCount": 3, "accizones": [
        {"centerV3": {"x": 5, "y": 1, "z": 6}, "euler": {"x": 0, "y": 0.5, "z": 1}, "laneCount": 2},
        {"centerV3": {"x": 7, "y": 0, "z": 8}}, 12]})")
                                      .object();
    const QList<AccidentZoneRecord> props = ZoneSceneBuilder::accidentZones(accidents);
    ASSERT_EQ(props.size(), 3) << "an element that is no object still counts";
    EXPECT_EQ(props[0].centre, QVector3D(5, 1, 6));
    EXPECT_EQ(props[0].euler, QVector3D(0, 0.5f, 1));
    EXPECT_EQ(props[0].laneCount, 2);
    EXPECT_EQ(props[1].laneCount, 0) << "no \"laneCount\"";
    EXPECT_EQ(props[2].centre, QVector3D());
    EXPECT_NE(ZoneSceneBuilder::accidentPropModel(1), ZoneSceneBuilder::accidentPropModel(2));
    EXPECT_EQ(ZoneSceneBuilder::accidentPropModel(0), ZoneSceneBuilder::accidentPropModel(2));
}

// Work-zone signs: the size factor of each kind, the pile's own turn, and the time window that
// shows a sign (both ends included, not while its zone is off the scene or a reconstruction's).
TEST(ZoneRecords, SignsTakeTheirKindsSizeTurnAndWindow)
{
    const struct
    {
        int code;
        float factor;
        bool model;
    } kinds[] = {{0, 0.5f, true},  {1, 2, true},   {-1, 15, true},       {25, 20, true},
                 {28, 0.4f, true}, {50, 10, true}, {51, 1 / 6.0f, true}, {110, 1 / 3.0f, true},
                 {73, 20, true},   {103, 2, false} /* no model for a 300 m length sign */};
    for (const auto& k : kinds) {
        EXPECT_FLOAT_EQ(ZoneSceneBuilder::signFactor(k.code), k.factor) << k.code;
        EXPECT_EQ(!ZoneSceneBuilder::signModel(k.code).isEmpty(), k.model) << k.code;
    }
    EXPECT_EQ(ZoneSceneBuilder::signModel(43), ZoneSceneBuilder::signModel(44)) << "one file for both";
    WorkZoneSign cone, start;
    cone.signType = 0;
    start.signType = 1;
    const float coneSize = ZoneSceneBuilder::signMatrix(cone, 10, 0.5f).column(1).toVector3D().length();
    const float startSize = ZoneSceneBuilder::signMatrix(start, 10, 0.5f).column(1).toVector3D().length();
    EXPECT_NEAR(coneSize * 4, startSize, 1e-6) << "a cone is a quarter of a start sign";
    EXPECT_NEAR(startSize, 0.2f / 10 / 0.5f, 1e-6);
    // A pile turns by 90 - angle about the vertical, other signs by -180 - angle: the pile's
    // model x axis ends up a quarter turn from a sign's at the same angle.
    WorkZoneSign pile = start;
    pile.signType = -1;
    const QVector3D pileX = ZoneSceneBuilder::signMatrix(pile, 1, 1).mapVector(QVector3D(1, 0, 0)).normalized();
    const QVector3D signX = ZoneSceneBuilder::signMatrix(start, 1, 1).mapVector(QVector3D(1, 0, 0)).normalized();
    EXPECT_NEAR(QVector3D::dotProduct(pileX, signX), 0, 1e-5);
    EXPECT_NEAR(ZoneSceneBuilder::signMatrix(start, 1, 1).mapVector(QVector3D(0, 1, 0)).normalized().y(), 1, 1e-5)
        << "upright";

    // A reconstruction's pile: kind -1, (x, height, y) / f, its bearing and slope, its window.
    const WorkZoneSign pileOfWorks = ZoneSceneBuilder::pileSign(QVector3D(40, 60, 5), 30, 2.5, 10, 100, 700);
    EXPECT_EQ(pileOfWorks.signType, -1);
    EXPECT_EQ(pileOfWorks.position, QVector3D(4, 0.5f, 6));
    EXPECT_DOUBLE_EQ(pileOfWorks.angle, 30);
    EXPECT_DOUBLE_EQ(pileOfWorks.tilt, 2.5);
    EXPECT_TRUE(ZoneSceneBuilder::showsSign(pileOfWorks, 700, {}));
    EXPECT_FALSE(ZoneSceneBuilder::showsSign(pileOfWorks, 99, {}));

    WorkZoneSign sign;
    sign.zoneId = 7;
    sign.startTime = 60;
    sign.endTime = 180;
    WorkZoneSign removed = sign;
    removed.itemFlag = true;
    const struct
    {
        const WorkZoneSign* sign;
        qint64 t;
        QList<int> reconstructions;
        bool shown;
    } windows[] = {{&sign, 59, {}, false},  {&sign, 60, {}, true},      {&sign, 180, {}, true},
                   {&sign, 181, {}, false}, {&removed, 100, {}, false}, {&sign, 100, {7}, false},
                   {&sign, 100, {8}, true}};
    for (const auto& w : windows)
        EXPECT_EQ(ZoneSceneBuilder::showsSign(*w.sign, w.t, w.reconstructions), w.shown) << w.t;
}

TEST(View3DSamples, TheSettingGivesTheSamples)
{
    // No host configuration: the default of 16.
    EXPECT_EQ(MyopenglWidget::configuredSamples(), 16);
    EXPECT_EQ(MyopenglWidget::viewFormat(0).samples(), 0);
    EXPECT_EQ(MyopenglWidget::viewFormat(-3).samples(), 0);
    EXPECT_EQ(MyopenglWidget::viewFormat(4).samples(), 4);
}

TEST(SettingsDialogParts, AFreshDialogReadsAsTheDefaults)
{
    setup3Dinterface dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("三维显示设置"));
    for (const QList<KovaRiRoadparameter>& rows : {dialog.linkSettings(), dialog.connectorSettings()}) {
        ASSERT_EQ(rows.size(), 10);
        for (int k = 0; k < 10; ++k) {
            EXPECT_EQ(rows.at(k).roadClass, k + 1);
            EXPECT_TRUE(rows.at(k).stopLine);
            EXPECT_FALSE(rows.at(k).rightLine);
            EXPECT_FALSE(rows.at(k).leftLine);
            EXPECT_FLOAT_EQ(rows.at(k).subgradeThickness, 0.5f);
            EXPECT_EQ(rows.at(k).subgradeType, 0);
            // The bus lane (class 7) is red, every other class asphalt: both built-in images exist.
            EXPECT_EQ(rows.at(k).texturePath, k == 6 ? QStringLiteral(":/KOVA_API_EXAMPLE/tupian/RED.png")
                                                     : QStringLiteral(":/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg"))
                << k;
        }
    }
    const DisplaySwitches3D other = dialog.otherSettings();
    EXPECT_TRUE(other.elevatedColumns && other.constructionAreas && other.accidentAreas && other.busStops &&
                other.tollGates && other.signalLamps && other.roadNetwork && other.baseMap);
    EXPECT_FALSE(other.fog || other.rain || other.snow);
    EXPECT_EQ(other.backgroundStyle, 0);
    EXPECT_EQ(dialog.pedestrianSettings().textures.size(), 4);
}

TEST(SettingsDialogParts, EachSelectorTurnsItsOwnRoadClassPagesAndEveryPageIsRead)
{
    setup3Dinterface dialog;
    const struct
    {
        const char* selector;
        const char* pages;
        bool links;
    } tabs[] = {{"comboBox_2", "tabWidget", true}, {"comboBox_5", "tabWidget_3", false}};
    for (const auto& tab : tabs) {
        auto* selector = dialog.findChild<QComboBox*>(QLatin1String(tab.selector));
        auto* pages = dialog.findChild<QStackedWidget*>(QLatin1String(tab.pages));
        ASSERT_TRUE(selector && pages) << tab.selector;
        ASSERT_EQ(pages->count(), 10);
        QStringList items;
        for (int k = 0; k < selector->count(); ++k)
            items << selector->itemText(k);
        EXPECT_EQ(items, setup3Dinterface::roadClassNames()) << tab.selector;
        // The bus lane's page (item 6) ticks its right edge line; another page is shown when read.
        selector->setCurrentIndex(6);
        ASSERT_EQ(pages->currentIndex(), 6) << tab.selector;
        QCheckBox* rightLine = nullptr;
        for (QCheckBox* box : pages->currentWidget()->findChildren<QCheckBox*>())
            if (box->text() == QStringLiteral("显示道路右边线"))
                rightLine = box;
        ASSERT_TRUE(rightLine) << tab.selector;
        rightLine->setChecked(true);
        selector->setCurrentIndex(2);
        EXPECT_EQ(pages->currentIndex(), 2) << tab.selector;
        const QList<KovaRiRoadparameter> rows = tab.links ? dialog.linkSettings() : dialog.connectorSettings();
        const QList<KovaRiRoadparameter> other = tab.links ? dialog.connectorSettings() : dialog.linkSettings();
        ASSERT_EQ(rows.size(), 10);
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(rows.at(k).rightLine, k == 6) << tab.selector << " page " << k;
        EXPECT_FALSE(other.at(6).rightLine) << "the other tab's page keeps its box";
        rightLine->setChecked(false);
    }
}

TEST(SettingsDialogParts, ThicknessAndTexturePathRules)
{
    struct Case
    {
        const char* text;
        float value;
    } cases[] = {{"0.5", 0.5f}, {"3", 3},      {"0", 0},      {"1.25", 1.25f}, {"3.01", 0.5f},
                 {"-1", 0.5f},  {"1,5", 0.5f}, {"abc", 0.5f}, {"", 0.5f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(setup3Dinterface::parseThickness(QString::fromUtf8(c.text)), c.value) << c.text;

    const QString asphalt = QStringLiteral(":/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg");
    EXPECT_EQ(setup3Dinterface::existingTexturePath(QString()), asphalt);
    EXPECT_EQ(setup3Dinterface::existingTexturePath(QStringLiteral("no/such.png")), asphalt);
    const QString busLane = QStringLiteral(":/KOVA_API_EXAMPLE/tupian/RED.png");
    EXPECT_EQ(setup3Dinterface::existingTexturePath(busLane), busLane) << "a built-in image is kept";
    EXPECT_EQ(setup3Dinterface::existingTexturePath(QStringLiteral(":/KOVA_API_EXAMPLE/tupian/none.png")), asphalt);
    QDir().mkpath(FileHelper::appDir() + QStringLiteral("/tex"));
    QFile file(FileHelper::appDir() + QStringLiteral("/tex/road.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("png");
    file.close();
    EXPECT_EQ(setup3Dinterface::existingTexturePath(QStringLiteral("tex/road.png")), QStringLiteral("tex/road.png"));
    EXPECT_EQ(setup3Dinterface::existingTexturePath(QStringLiteral("tex")), asphalt) << "a folder is no texture";
}

// "取消" used to keep the edited widgets, so that the next switch to 3D copied them into VynNet
// and into the file: it now puts back what VynNet holds.
TEST_F(Traffic3DFixture, CancelPutsBackTheStoredSettingsAndConfirmStoresThemWithTheNetwork)
{
    setup3Dinterface* dialog = mPlugin->settingsDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(net().state().switches.roadNetwork);
    dialog->comboBox->setCurrentIndex(1); // "隐藏路网"
    dialog->comboBox_3->setCurrentIndex(2);
    dialog->pushButton_2->click();
    EXPECT_TRUE(dialog->otherSettings().roadNetwork);
    EXPECT_EQ(dialog->otherSettings().backgroundStyle, net().state().switches.backgroundStyle);
    EXPECT_TRUE(net().state().switches.roadNetwork);

    dialog->comboBox->setCurrentIndex(1);
    dialog->pushButton->click();
    EXPECT_FALSE(net().state().switches.roadNetwork);
    ASSERT_TRUE(save());
    EXPECT_EQ(scalar(QStringLiteral("select RoadNetworkSetting from OpenGlOther")).toInt(), 0);

    // A load fills the dialog from the file.
    dialog->comboBox->setCurrentIndex(0);
    reload();
    EXPECT_FALSE(net().state().switches.roadNetwork);
    EXPECT_EQ(dialog->comboBox->currentIndex(), 1);
}

TEST_F(Traffic3DFixture, ThePluginPlacesItsToolBarAndSwitch)
{
    QToolBar* bar = mPlugin->toolBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->objectName(), QStringLiteral("mpToolBar"));
    // No simulation tool bar in the test window: "2D/3D" stays on the 3D tool bar.
    QStringList names;
    for (QAction* a : bar->actions())
        names << a->objectName();
    const QStringList expected{QStringLiteral("Adjuststatus_"),
                               QStringLiteral("action3DPlugin"),
                               QStringLiteral("Move"),
                               QStringLiteral("Adjuststatus"),
                               QStringLiteral("creatDatumMark"),
                               QStringLiteral("creatFlowerfed"),
                               QStringLiteral("creatBaseFace"),
                               QStringLiteral("setLamp"),
                               QStringLiteral("selectFace"),
                               QStringLiteral("creatViavle"),
                               QStringLiteral("flightPerspective"),
                               QStringLiteral("carFollowingPerspective"),
                               QStringLiteral("DriversPerspective"),
                               QStringLiteral("VideoRecording"),
                               QStringLiteral("3Dshow")};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(bar->actions().at(0)->text(), QStringLiteral("2D/3D"));
    EXPECT_TRUE(bar->actions().at(0)->isCheckable());
    // Every button shows its picture, from the resources.
    for (QAction* a : bar->actions()) {
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        ASSERT_TRUE(button) << a->objectName().toStdString();
        EXPECT_FALSE(a->icon().availableSizes().isEmpty()) << a->objectName().toStdString();
        EXPECT_NE(button->toolButtonStyle(), Qt::ToolButtonTextOnly) << a->objectName().toStdString();
    }
    // The recording light and the 3D mode's picture of the switch are there too.
    for (const char* path : {":/KovaRiicon/icon/KOVA-icons_96.png", ":/KovaRiicon/icon/2D切换图标.png"})
        EXPECT_FALSE(QIcon(QString::fromUtf8(path)).availableSizes().isEmpty()) << path;

    auto* host = static_cast<kovatest::ModelGuiInterface*>(gpKovaInterface->guiInterface());
    QAction* entry = nullptr;
    for (QAction* a : host->switches()->actions())
        if (a->text() == QStringLiteral("BIM+3D"))
            entry = a;
    ASSERT_TRUE(entry);
    entry->trigger(); // off
    EXPECT_FALSE(mPlugin->switchAction()->isEnabled());
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_FALSE(mPlugin->isActive());
    entry->trigger(); // on again
    EXPECT_TRUE(mPlugin->switchAction()->isEnabled());
    EXPECT_TRUE(mPlugin->isActive());
}

// "视频录制" records only the window of an X11 display, and only while a 3D window exists.
TEST_F(Traffic3DFixture, TheRecordingActionNeedsAThreeDWindowOnX11)
{
    QAction* record = mPlugin->recordAction();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->text(), QStringLiteral("视频录制"));
    EXPECT_FALSE(record->isCheckable());
    // What this test's platform should answer: only the xcb platform on a display records.
    const bool onX11 =
        QGuiApplication::platformName() == QLatin1String("xcb") && !qEnvironmentVariableIsEmpty("DISPLAY");
    QString why;
    EXPECT_EQ(MyopenglWidget::recordingAvailable(&why), onX11) << QGuiApplication::platformName().toStdString();
    if (onX11)
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    else
        EXPECT_TRUE(why.contains(QStringLiteral("X11")) && why.contains(QGuiApplication::platformName()))
            << why.toStdString();
    mGui->dialogs().clear();
    record->trigger(); // no 3D window: nothing happens
    EXPECT_TRUE(mGui->askedTexts().isEmpty());
    EXPECT_FALSE(mPlugin->blinking());
}

// The models folder is made on demand: one without models stops the switch with the warning.
TEST_F(Traffic3DFixture, AnEmptyModelsFolderStopsTheSwitchWithAWarning)
{
    kovatest::removeFolder(FileHelper::models3dDir());
    auto& dialogs = mGui->dialogs();
    dialogs.clear();
    dialogs.pushButton(QMessageBox::Ok);
    mPlugin->switchAction()->trigger();
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().at(0).title, QStringLiteral("警告"));
    EXPECT_EQ(dialogs.asked().at(0).text, QStringLiteral("没有models文件，无法切换3D"));
    EXPECT_EQ(mPlugin->dock(), nullptr);
    EXPECT_FALSE(mPlugin->switchAction()->isChecked());
    EXPECT_FALSE(RunContext::viewVectors3D());
}

// Lane lines are marked from their end backwards: a first dash, then 9 m gaps and 6 m dashes; a
// dash stays only while a whole gap fits before it. Plan positions along a line on the x axis.
TEST(RoadSceneBuilderParts, LaneDashesRunBackwardsFromTheLineEnd)
{
    struct Case
    {
        const char* name;
        QList<QVector3D> line;
        double firstDash;
        QList<QPair<float, float>> dashes; // (start x, end x), last dash first
        int firstDashPoints;
    };
    const QList<QVector3D> straight = {{0, 0, 1}, {100, 0, 1}};
    const Case cases[] = {
        {"6 m first dash", straight, 6, {{94, 100}, {79, 85}, {64, 70}, {49, 55}, {34, 40}, {19, 25}}, 2},
        {"30 m solid before a lamp", straight, 30, {{70, 100}, {55, 61}, {40, 46}, {25, 31}, {10, 16}}, 2},
        {"a bend inside the first dash",
         {{0, 0, 1}, {50, 0, 1}, {97, 0, 1}, {100, 0, 1}},
         6,
         {{94, 100}, {79, 85}, {64, 70}, {49, 55}, {34, 40}, {19, 25}},
         3},
        {"no gap fits before the only dash", {{0, 0, 0}, {10, 0, 0}}, 6, {}, 0},
        {"a single point", {{0, 0, 0}}, 6, {}, 0},
    };
    for (const Case& c : cases) {
        const QList<QList<QVector3D>> dashes = RoadSceneBuilder::laneDashes(c.line, c.firstDash, 6, 9);
        ASSERT_EQ(dashes.size(), c.dashes.size()) << c.name;
        for (int k = 0; k < dashes.size(); ++k) {
            ASSERT_GE(dashes.at(k).size(), 2) << c.name << " dash " << k;
            EXPECT_NEAR(dashes.at(k).first().x(), c.dashes.at(k).first, 1e-3) << c.name << " dash " << k;
            EXPECT_NEAR(dashes.at(k).last().x(), c.dashes.at(k).second, 1e-3) << c.name << " dash " << k;
            for (const QVector3D& p : dashes.at(k))
                EXPECT_FLOAT_EQ(p.z(), c.line.first().z()) << c.name << " keeps the line's height";
        }
        if (!dashes.isEmpty())
            EXPECT_EQ(dashes.first().size(), c.firstDashPoints) << c.name;
    }
}

// Whether a plan point (scene pixels) lies under some marking triangle.
bool markedAt(const RoadScene3D& scene, const QPointF& p, float f)
{
    for (int t = 0; t + 2 < scene.markings.size(); t += 3) {
        QPolygonF triangle;
        for (int k = 0; k < 3; ++k)
            triangle << QPointF(scene.markings.at(t + k).position[0] * f, scene.markings.at(t + k).position[2] * f);
        if (triangle.containsPoint(p, Qt::OddEvenFill))
            return true;
    }
    return false;
}

QList<KovaRiRoadparameter> roadRows(bool stop, bool right, bool left)
{
    QList<KovaRiRoadparameter> rows;
    for (int c = 1; c <= 10; ++c) {
        KovaRiRoadparameter row;
        row.roadClass = c;
        row.stopLine = stop;
        row.rightLine = right;
        row.leftLine = left;
        rows << row;
    }
    return rows;
}

// Stop lines stand where a lamp stands on one of the link's lanes, not wherever a link leads into
// a junction; before such a lamp the lane line runs solid for 30 m instead of a 6 m dash.
TEST_F(Traffic3DFixture, StopLinesAndSolidLaneLinesComeWithLampsOnLanes)
{
    NetInterface* netIf = gpKovaInterface->netInterface();
    const float f = net().KovaPtr(), scale = float(netIf->sceneScale());
    const QList<KovaRiRoadparameter> stops = roadRows(true, false, false), none = roadRows(false, false, false);
    bool leadsOn = false;
    for (ILink* link : netIf->links())
        leadsOn = leadsOn || !link->toConnectors().isEmpty();
    ASSERT_TRUE(leadsOn) << "the crossroads' approaches lead into the junction";
    EXPECT_EQ(RoadSceneBuilder::build(netIf, f, scale, stops, {}).markings.size(),
              RoadSceneBuilder::build(netIf, f, scale, none, {}).markings.size())
        << "no lamp on a lane: no stop line";

    // 10 m before the end of a lane line: in the first gap, marked once a lamp stands there.
    const auto tenMetresBack = [&](ILane* lane) {
        const QList<QPointF> line = lane->leftBreakPoints();
        QPointF at;
        int index = -1;
        EXPECT_TRUE(gGeometryTools.getPointAndIndexByPointAndDist(
            line.first(), gGeometryTools.lengthOfLine(line) - 10 / scale, line, at, index));
        return at;
    };
    // Every lane but the leftmost has a line on its left.
    QList<ILane*> lined;
    for (ILink* link : netIf->links())
        for (ILane* lane : link->lanes())
            if (lane != link->lanes().last())
                lined << lane;
    ASSERT_FALSE(lined.isEmpty());
    const RoadScene3D dashed = RoadSceneBuilder::build(netIf, f, scale, none, {});
    for (ILane* lane : lined)
        EXPECT_FALSE(markedAt(dashed, tenMetresBack(lane), f)) << "in the first gap, lane " << lane->id();

    ASSERT_FALSE(addLaneLamps().isEmpty());
    EXPECT_GT(RoadSceneBuilder::build(netIf, f, scale, stops, {}).markings.size(),
              RoadSceneBuilder::build(netIf, f, scale, none, {}).markings.size())
        << "lamps on lanes: stop lines";
    const RoadScene3D solid = RoadSceneBuilder::build(netIf, f, scale, none, {});
    int lamped = 0;
    for (ILane* lane : lined) {
        bool lamp = false;
        for (ISignalLamp* l : netIf->signalLamps())
            lamp = lamp || (l->laneObject() && l->laneObject()->isLane() && l->laneObject()->id() == lane->id());
        if (!lamp)
            continue;
        ++lamped;
        EXPECT_TRUE(markedAt(solid, tenMetresBack(lane), f)) << "solid before the lamp, lane " << lane->id();
    }
    EXPECT_GT(lamped, 0);
}

// A stop line lies across the link's end, from the right border's last point to the left
// border's: marked just before the end in the middle of every lane (where no lane line runs),
// only when its row asks for it.
TEST_F(Traffic3DFixture, AStopLineLiesAcrossTheLinksEnd)
{
    NetInterface* netIf = gpKovaInterface->netInterface();
    const float f = net().KovaPtr(), scale = float(netIf->sceneScale());
    QSet<long> lampLanes;
    for (ISignalLamp* lamp : addLaneLamps())
        if (lamp->laneObject() && lamp->laneObject()->isLane())
            lampLanes.insert(lamp->laneObject()->id());
    ASSERT_FALSE(lampLanes.isEmpty());
    const RoadScene3D stops = RoadSceneBuilder::build(netIf, f, scale, roadRows(true, false, false), {});
    const RoadScene3D none = RoadSceneBuilder::build(netIf, f, scale, roadRows(false, false, false), {});
    int checked = 0;
    for (ILink* link : netIf->links()) {
        const QList<ILane*> lanes = link->lanes();
        if (!std::any_of(lanes.begin(), lanes.end(), [&](ILane* lane) { return lampLanes.contains(lane->id()); }))
            continue;
        for (ILane* lane : lanes) {
            const QList<QPointF> right = lane->rightBreakPoints(), left = lane->leftBreakPoints();
            ASSERT_GE(right.size(), 2);
            ASSERT_FALSE(left.isEmpty());
            QLineF back(right.last(), right.at(right.size() - 2));
            back.setLength(0.05 / scale);
            const QPointF p = QLineF(right.last(), left.last()).pointAt(0.5) + (back.p2() - back.p1());
            EXPECT_TRUE(markedAt(stops, p, f)) << "link " << link->id() << ", lane " << lane->id();
            EXPECT_FALSE(markedAt(none, p, f)) << "link " << link->id() << ", lane " << lane->id();
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

// Connectors get their edge lines as their road class's row asks for them.
TEST_F(Traffic3DFixture, ConnectorEdgeLinesFollowTheirRoadClassRow)
{
    NetInterface* netIf = gpKovaInterface->netInterface();
    ASSERT_FALSE(netIf->connectors().isEmpty());
    const float f = net().KovaPtr(), scale = float(netIf->sceneScale());
    const QList<KovaRiRoadparameter> links = roadRows(false, false, false);
    const auto markings = [&](bool right, bool left) {
        return RoadSceneBuilder::build(netIf, f, scale, links, roadRows(false, right, left)).markings.size();
    };
    const int bare = markings(false, false), rightOnly = markings(true, false), leftOnly = markings(false, true),
              both = markings(true, true);
    EXPECT_LT(bare, rightOnly);
    EXPECT_LT(bare, leftOnly);
    EXPECT_EQ(both - bare, (rightOnly - bare) + (leftOnly - bare));
    EXPECT_EQ(RoadSceneBuilder::build(netIf, f, scale, links, {}).markings.size(), both)
        << "a class without a row draws both";
}

} // namespace view3d_parts_test
