// The facilities that lie on the ground or the road in the 3D view, drawn for real: pedestrian
// areas and crosswalks in their colours over the crossroads, toll lanes with their toll points
// and parking regions with their stalls on its links, a stored surface object, the trucks of work
// zones in their time windows and accident props, each kind taken away by its display switch, and
// the models stored with the network.
#include <cmath>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>

#include "FileHelper.h"
#include "GAccidentZone.h"
#include "GBaseSurface.h"
#include "GParkingRegion.h"
#include "GRoadWorkZone.h"
#include "GTollLane.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "ILane.h"
#include "ILink.h"
#include "KovaGlobals.h"
#include "KovaTestNetInterface.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "ObjSceneExporter.h"
#include "OnlineRecords.h"
#include "ParkingDecisionRecords.h"
#include "ParkingDecisionStore.h"
#include "ParkingRegionStore.h"
#include "ParkingTimeDisStore.h"
#include "PlacedModels3D.h"
#include "RoadsideParkingGarage.h"
#include "SingleModel.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsQueueRegionItem.h"
#include "TGraphicsRectItem.h"
#include "TollStation.h"
#include "View3DFrames.h"
#include "ZoneScene3D.h"
#include "gDatumMark.h"

namespace view3d_facilities_test {

using namespace view3d_test;

QVector3D colourOf(const QColor& c)
{
    return QVector3D(c.red(), c.green(), c.blue()) / 255.0f;
}

TEST_F(View3DFixture, PedestrianAreasAndCrosswalksShowInTheirColoursWhileTheirSwitchesAreOn)
{
    // Beside and across the junction in the middle of the view.
    const RoadScene3D& roads = view().roadScene();
    const float f = net().getKovaPtr();
    const QPointF middle(double(roads.boundsMin.x() + roads.boundsMax.x()) / 2 * f,
                         double(roads.boundsMin.z() + roads.boundsMax.z()) / 2 * f);
    const QColor areaColour(40, 200, 200), walkColour(230, 230, 40);
    auto* area = new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(40, 40)));
    area->setPosition(middle + QPointF(-45, 45), UnitOfMeasure::Default);
    area->setRegionColor(areaColour);
    gpScene->mlRectRegion.append(area);
    gpScene->scene()->addItem(area);
    auto* walk = new TGraphicsCrossWalkItem(QLineF(QPointF(0, -12), QPointF(0, 12)));
    walk->setPosition(middle + QPointF(25, 0), UnitOfMeasure::Default);
    walk->setRegionColor(walkColour);
    gpScene->mlCrossWalkRegion.append(walk);
    gpScene->scene()->addItem(walk);
    EXPECT_EQ(share(frame(), colourOf(areaColour), QRect(), 0.1f), 0) << "made after the view's set-up";

    view().reloadScene();
    ASSERT_EQ(view().pedestrianSurfaces().size(), 2);
    const QImage both = frame();
    const double areaShare = share(both, colourOf(areaColour), QRect(), 0.1f);
    const double walkShare = share(both, colourOf(walkColour), QRect(), 0.1f);
    EXPECT_GT(areaShare, 0.005) << "the area";
    EXPECT_GT(walkShare, 0.001) << "the crosswalk over the road";

    KovaRiPedestriansSet& switches = net().state().pedestrians;
    switches.pedestrianAreas = false;
    const QImage noAreas = frame();
    EXPECT_EQ(share(noAreas, colourOf(areaColour), QRect(), 0.1f), 0);
    EXPECT_NEAR(share(noAreas, colourOf(walkColour), QRect(), 0.1f), walkShare, 1e-9);
    switches.crossings = false;
    EXPECT_EQ(share(frame(), colourOf(walkColour), QRect(), 0.1f), 0);
    // An obstacle goes with the barrier switch, whatever its kind.
    area->setObstacle(true);
    switches.pedestrianAreas = true;
    view().reloadScene();
    EXPECT_GT(share(frame(), colourOf(areaColour), QRect(), 0.1f), 0.005);
    switches.barriers = false;
    EXPECT_EQ(share(frame(), colourOf(areaColour), QRect(), 0.1f), 0);
    // They go with the road network, whose switch hides every kind.
    switches.barriers = true;
    net().state().switches.roadNetwork = false;
    EXPECT_EQ(share(frame(), colourOf(areaColour), QRect(), 0.1f), 0);
    net().state().switches.roadNetwork = true;
    EXPECT_GT(share(frame(), colourOf(areaColour), QRect(), 0.1f), 0.005);
}

// A stair region stands as its ramp, rails and steps, whatever the road network's switch.
TEST_F(View3DFixture, AStairShowsItsRampAndStepsWhateverTheRoadNetworksSwitch)
{
    const RoadScene3D& roads = view().roadScene();
    const float f = net().getKovaPtr();
    const QPointF middle(double(roads.boundsMin.x() + roads.boundsMax.x()) / 2 * f,
                         double(roads.boundsMin.z() + roads.boundsMax.z()) / 2 * f);
    auto* stair = new TGraphicsQueueRegionItem(QLineF(QPointF(0, 0), QPointF(30, 0)));
    stair->setPosition(middle + QPointF(-45, -45), UnitOfMeasure::Default);
    stair->setWidth(12);
    stair->setStartHeight(0);
    stair->setEndHeight(1.5);
    gpScene->mlQueueRegion.append(stair);
    gpScene->scene()->addItem(stair);
    const QVector3D ramp = FacilitySceneBuilder::stairColour(), step = FacilitySceneBuilder::stairStepColour();
    const double rampBefore = share(frame(), ramp, QRect(), 0.03f);
    EXPECT_EQ(share(frame(), step, QRect(), 0.03f), 0) << "made after the view's set-up";

    view().reloadScene();
    EXPECT_EQ(view().stairCount(), 1);
    EXPECT_GT(share(frame(), step, QRect(), 0.03f), 0.001) << "the steps, which cover the ramp from above";
    net().state().switches.roadNetwork = false;
    EXPECT_GT(share(frame(), step, QRect(), 0.03f), 0.001);
    // A level stair has no steps: its ramp shows.
    stair->setEndHeight(0);
    view().reloadScene();
    const QImage level = frame();
    EXPECT_EQ(share(level, step, QRect(), 0.03f), 0);
    EXPECT_GT(share(level, ramp, QRect(), 0.03f), rampBefore + 0.001) << "the ramp";
}

// A stored 3D surface object lies on the ground in its colour, where its corners were dragged.
TEST_F(View3DFixture, ASurfaceObjectLiesWhereItsCornersStand)
{
    const RoadScene3D& roads = view().roadScene();
    const float f = net().getKovaPtr();
    const QPointF middle(double(roads.boundsMin.x() + roads.boundsMax.x()) / 2 * f,
                         double(roads.boundsMin.z() + roads.boundsMax.z()) / 2 * f);
    const QVector3D colour = FacilitySceneBuilder::baseSurfaceColour();
    EXPECT_EQ(share(frame(), colour, QRect(), 0.05f), 0);
    BaseSurfaceRow row;
    row.id = 1;
    for (const QPointF& corner : {QPointF(20, 20), QPointF(60, 20), QPointF(60, 60), QPointF(20, 60)})
        row.vertices << QVector3D(float((middle + corner).x()), float((middle + corner).y()), 0);
    net().state().surfaces = {row};
    ASSERT_TRUE(save());
    reload();
    view().reloadScene();
    const double shown = share(frame(), colour, QRect(), 0.05f);
    EXPECT_GT(shown, 0.01);
    // A corner dragged outwards in 2D: the next set-up shows the larger surface.
    ASSERT_EQ(net().surfaceItems().size(), 1);
    net().surfaceItems().first()->vertices[2]->setPos(middle + QPointF(90, 90));
    view().reloadScene();
    EXPECT_GT(share(frame(), colour, QRect(), 0.05f), shown * 1.3);
}

// The 3D signal objects stored with the network come back as placed instances at the next
// set-up: bound to the signal head's box (its unit scale), their world box around their place,
// and moved by updateSingleModel when their position changes.
TEST_F(View3DFixture, StoredSignalObjectsAreBoundToTheSignalHeadsBoxAfterReopening)
{
    const QVector3D at(12, 0.5f, -7);
    net().state().signalModels = {{9, 2, QStringLiteral("head"), at, QVector3D(0, 90, 0), 0.01f}};
    ASSERT_TRUE(save());
    net().state().signalModels.clear();
    reload();
    ASSERT_EQ(net().state().signalModels.size(), 1);
    view().reloadScene();
    ASSERT_EQ(view().signalObjects().size(), 1u);
    SingleModel& object = *view().signalObjects().front();
    EXPECT_EQ(object.id, 9);
    EXPECT_EQ(object.ownerId, 2);
    EXPECT_EQ(object.name, QStringLiteral("head"));
    EXPECT_TRUE(object.ownerKind.isEmpty());
    EXPECT_FLOAT_EQ(object.scale, 0.01f);
    EXPECT_GT(object.unitScale, 0) << "the signal head's model has a size";
    const QVector3D size = object.bounds.max - object.bounds.min;
    EXPECT_GT(size.length(), 0);
    EXPECT_LT(size.length(), 0.01f / object.unitScale * 2) << "the model's box at a hundredth";
    for (int k = 0; k < 3; ++k) {
        EXPECT_LE(object.bounds.min[k], at[k] + size[k]) << k;
        EXPECT_GE(object.bounds.max[k], at[k] - size[k]) << k;
    }
    const BoundingBox3D was = object.bounds;
    object.position += QVector3D(3, 0, 0);
    view().updateSingleModel(object);
    EXPECT_NEAR(object.bounds.min.x(), was.min.x() + 3, 1e-4f);
    EXPECT_NEAR(object.bounds.max.z(), was.max.z(), 1e-4f);
}

// A model file sent by its path from the 2D view is placed without a single object behind it:
// under "Model" and the number of models placed before it, at the origin, one world unit along
// its largest side; the next set-up forgets it.
TEST_F(View3DFixture, AModelSentByPathIsPlacedUnderTheNextModelKeyUntilTheNextSetUp)
{
    storeOneModelOfEachKind();
    ASSERT_EQ(view().placedModels().size(), 1);
    ASSERT_TRUE(gpView);
    const QString cone = QStringLiteral("Models3D/交通设施/三角锥.obj");
    readIntoTheCache({PlacedModels3D::absolutePath(cone)});
    for (int k = 0; k < 3; ++k)
        emit gpView->loadModelSignals(cone);
    view().onAddToSceneRequested(cone);
    EXPECT_EQ(view().placedModels().keys(), (QStringList{"DatumMark3", "Model1", "Model2", "Model3", "Model4"}));
    const ModelInfo& placed = view().placedModels().value(QStringLiteral("Model3"));
    EXPECT_EQ(placed.name, QStringLiteral("模型3"));
    EXPECT_EQ(placed.position, QVector3D());
    EXPECT_EQ(placed.rotation, QVector3D());
    EXPECT_DOUBLE_EQ(placed.scale, placed.baseScale);
    const QVector3D size = placed.boxMax - placed.boxMin;
    EXPECT_NEAR(std::max({size.x(), size.y(), size.z()}), 1.0f, 1e-4f) << "one world unit along its largest side";
    frame();
    EXPECT_EQ(view().drawnPlacedModels(), 1 + net().surfaceItems().first()->centerPositions.size() + 3 + 4);
    view().reloadScene();
    EXPECT_EQ(view().placedModels().keys(), QStringList{"DatumMark3"});
}

// A placed model's record written to the single 3D object its key names: the place, the angles
// and the scale in the object's own units; other keys write nothing.
TEST_F(View3DFixture, APlacedModelsRecordIsWrittenToTheObjectItsKeyNames)
{
    storeOneModelOfEachKind();
    ASSERT_EQ(net().datumMarkItems().size(), 1);
    const DatumMarkRow before = net().datumMarkItems().first()->row();
    ModelInfo info;
    info.position = QVector3D(1, 2, 3);
    info.rotation = QVector3D(10, 20, 30);
    info.baseScale = 0.25;
    info.scale = 0.75;
    for (const char* other : {"Model1", "DatumMark99", "DatumMarkx"}) {
        view().ModelInfotoVertexModelInfo(QString::fromLatin1(other), info);
        EXPECT_EQ(net().datumMarkItems().first()->row().position, before.position) << other;
    }
    view().ModelInfotoVertexModelInfo(QStringLiteral("DatumMark3"), info);
    const DatumMarkRow& row = net().datumMarkItems().first()->row();
    EXPECT_EQ(row.position, info.position);
    EXPECT_EQ(row.euler, info.rotation);
    EXPECT_FLOAT_EQ(row.scale, 3) << "0.75 at a quarter unit a model size";
    EXPECT_EQ(row.modelLength, before.modelLength) << "the size stays";
}

// The models stored with the network come back with it: a single object's model at its mark, a
// surface object's model on its grid, an array object's row of models and a flat strip.
TEST_F(View3DFixture, StoredModelsAreDrawnAfterReopening)
{
    const QVector3D marker(1, 0, 1), tree(0.1f, 0.5f, 0.1f), cone(1, 0.4f, 0), strip(0, 0, 1);
    const QImage before = frame();
    for (const QVector3D& colour : {marker, tree, cone, strip})
        ASSERT_EQ(litShare(before, colour), 0) << "nothing of the kind before";

    storeOneModelOfEachKind();

    EXPECT_EQ(view().placedModels().size(), 1);
    EXPECT_TRUE(view().placedModels().contains(QStringLiteral("DatumMark3")));
    ASSERT_EQ(net().surfaceItems().size(), 1);
    const int grid = net().surfaceItems().first()->centerPositions.size();
    EXPECT_GT(grid, 0);
    EXPECT_EQ(view().placedInstanceCount(), grid + 3);
    const QImage after = frame();
    EXPECT_EQ(view().drawnPlacedModels(), 1 + grid + 3);
    EXPECT_GT(litShare(after, marker), 0.002) << "the single object";
    EXPECT_GT(litShare(after, tree), 0.0005) << "the surface object's models";
    EXPECT_GT(litShare(after, cone), 0.0005) << "the array object's row";
    EXPECT_GT(litShare(after, strip), 0.002) << "the strip";
    // The single object's scale 0 reads as the half unit it is drawn at; nothing is written to
    // the file before a save.
    ASSERT_EQ(net().datumMarkItems().size(), 1);
    EXPECT_FLOAT_EQ(net().datumMarkItems().first()->row().scale, 0.5f);
    EXPECT_FLOAT_EQ(net().state().datumMarks.first().scale, 0);
}

// The test host's network interface with the models' half, as the application combines them, so
// that toll lanes and parking regions can be made on the crossroads.
class ModelNet : public kovatest::BuilderNetInterface, public ModelNetInterfaceBaseImpl
{};

class RoadFacilitiesView : public View3DFixture
{
protected:
    void SetUp() override
    {
        View3DFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mNetScope->host().setNetInterface(&mModelNet);
    }
    void TearDown() override
    {
        View3DFixture::TearDown(); // the scope puts the host's interface back
        TollStations::clear();     // no toll decisions are made here
        roadsideParkingGarageStore().clear();
        parkingDecisionStore().clear();
        parkingDecisionRecords().clear();
        parkingRegionStore().clear();
        parkingTimeDisStore().clear();
    }
    // A toll lane of 30 m with one toll point in the middle of the first link's first lane.
    GTollLane* makeTollLane()
    {
        ILink* tollRoad = gpKovaInterface->netInterface()->links().first();
        Online::TollStation::DynaTollLane toll;
        toll.name = QStringLiteral("toll");
        toll.roadId = tollRoad->id();
        toll.laneNumber = tollRoad->lanes().first()->number();
        toll.location = tollRoad->length() / 2 - 15;
        toll.length = 30;
        toll.tollPointLen = 6;
        toll.endTime = 9999999;
        toll.tollPoint.append({0, 0, 0, toll.location + 12, 1, true});
        return dynamic_cast<GTollLane*>(gpKovaInterface->netInterface()->createTollLane(toll));
    }
    // The view looks down at the item from about 40 m.
    // Framed on the item's outline: a repaint rectangle may reach further (a toll lane's reaches
    // its label at the item's origin).
    void lookAt(const QGraphicsItem* item) { lookAt(item->mapToScene(item->shape()).boundingRect()); }
    void lookAt(const QRectF& r)
    {
        const float f = net().getKovaPtr();
        view().camera().frame(QVector3D(float(r.left()) / f, 0, float(r.top()) / f),
                              QVector3D(float(r.right()) / f, 0, float(r.bottom()) / f));
        view().camera().setDistance(view().camera().distance() * std::pow(0.9f, 12.0f));
    }
    ModelNet mModelNet;
};

TEST_F(RoadFacilitiesView, TollLanesAndParkingRegionsLieOnTheirRoads)
{
    NetInterface* network = gpKovaInterface->netInterface();
    const QList<ILink*> links = network->links();
    ASSERT_GE(links.size(), 2);
    GTollLane* tollLane = makeTollLane();
    ASSERT_TRUE(tollLane);

    ILink* parkingRoad = links.at(1);
    Online::ParkingLot::DynaParkingRegion parking;
    parking.name = QStringLiteral("kerb");
    parking.roadId = parkingRoad->id();
    parking.laneNumber = 0;
    parking.location = parkingRoad->length() / 2 - 20;
    parking.length = 40;
    parking.findParkingStallStrategy = 2;
    parking.parkingStallPos = 1;
    parking.arrangeType = 4;
    parking.stallLength = 6;
    parking.stallWidth = 2.5;
    for (int i = 0; i < 6; ++i)
        parking.parkingStalls.append({0, 1, parking.location + 0.1 + 6 * i});
    auto* region = dynamic_cast<GParkingRegion*>(network->createParkingRegion(parking));
    ASSERT_TRUE(region);

    // The lane's icon lies once over its strip, and each handle gets a round end of the strip's
    // colour, as in the plan.
    const float f = net().getKovaPtr();
    const RoadFacilities3D built = FacilitySceneBuilder::roadFacilities(gpScene, f, float(network->sceneScale()));
    ASSERT_EQ(built.tollGates.size(), 1);
    const TollGate3D& gate = built.tollGates.first();
    EXPECT_FALSE(gate.image.isNull());
    ASSERT_FALSE(gate.triangles.isEmpty());
    ASSERT_EQ(gate.texCoords.size(), 2 * gate.triangles.size());
    float uMin = 1, uMax = 0, vMin = 1, vMax = 0;
    for (int i = 0; i + 1 < gate.texCoords.size(); i += 2) {
        uMin = std::min(uMin, gate.texCoords.at(i));
        uMax = std::max(uMax, gate.texCoords.at(i));
        vMin = std::min(vMin, gate.texCoords.at(i + 1));
        vMax = std::max(vMax, gate.texCoords.at(i + 1));
    }
    EXPECT_GT(uMin, 0) << "inside the icon's margin";
    EXPECT_LT(uMax, 1);
    EXPECT_GT(vMin, 0);
    EXPECT_LT(vMax, 1);
    EXPECT_NEAR(uMin + uMax, 1, 0.05) << "the icon centred on the lane";
    EXPECT_NEAR(vMin + vMax, 1, 0.05);
    EXPECT_EQ(built.tollLaneEnds.size(), 2 * 360 * 3) << "two discs of a degree-wide triangle each";
    const QPointF startHandle = tollLane->mapToScene(tollLane->startHandle()->pos());
    QVector3D centre;
    for (int i = 0; i < 360 * 3; ++i)
        centre += QVector3D(built.tollLaneEnds.at(i).position[0], 0, built.tollLaneEnds.at(i).position[2]);
    centre /= 360 * 3;
    EXPECT_NEAR(centre.x() * f, startHandle.x(), 0.5);
    EXPECT_NEAR(centre.z() * f, startHandle.y(), 0.5);

    view().reloadScene();
    const RoadFacilities3D& found = view().roadFacilities();
    EXPECT_EQ(found.tollLaneCount, 1);
    EXPECT_EQ(found.tollPointCount, 1);
    EXPECT_EQ(found.parkingRegionCount, 1);
    EXPECT_EQ(found.parkingStallCount, 6);

    lookAt(tollLane);
    const QImage tolls = frame();
    EXPECT_GT(share(tolls, FacilitySceneBuilder::tollLaneColour(), QRect(), 0.1f), 0.01) << "the toll lane";
    EXPECT_GT(share(tolls, FacilitySceneBuilder::tollPointColour(), QRect(), 0.1f), 0.002) << "its toll point";
    EXPECT_EQ(view().roadTextures().drawnTollGates(), 1) << "its icon";
    net().state().switches.tollGates = false;
    const QImage noTolls = frame();
    EXPECT_EQ(share(noTolls, FacilitySceneBuilder::tollLaneColour(), QRect(), 0.1f), 0);
    EXPECT_EQ(share(noTolls, FacilitySceneBuilder::tollPointColour(), QRect(), 0.1f), 0);
    // The toll lanes' switch alone decides: the road network's leaves them.
    net().state().switches.tollGates = true;
    net().state().switches.roadNetwork = false;
    EXPECT_GT(share(frame(), FacilitySceneBuilder::tollLaneColour(), QRect(), 0.1f), 0.01) << "without the road";
    net().state().switches.roadNetwork = true;

    lookAt(region);
    const QImage parked = frame();
    EXPECT_GT(share(parked, FacilitySceneBuilder::parkingRegionColour(), QRect(), 0.1f), 0.01) << "the region";
    net().state().switches.roadNetwork = false;
    EXPECT_EQ(share(frame(), FacilitySceneBuilder::parkingRegionColour(), QRect(), 0.1f), 0) << "with the road network";
}

// F10 writes the toll lane as its own mesh textured by its icon: the icon beside the file as
// "0image.png", the material naming it, every texture coordinate inside the icon.
TEST_F(RoadFacilitiesView, F10WritesEachTollLaneWithItsIcon)
{
    GTollLane* tollLane = makeTollLane();
    ASSERT_TRUE(tollLane);
    view().reloadScene();
    ASSERT_EQ(view().roadFacilities().tollGates.size(), 1);
    const TollGate3D& gate = view().roadFacilities().tollGates.first();
    ASSERT_FALSE(gate.image.isNull());
    const QString folder = ObjSceneExporter::exportFolder();
    QDir(folder).removeRecursively();
    QKeyEvent event(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QApplication::sendEvent(&view(), &event);

    const QImage written(folder + QStringLiteral("0image.png"));
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), gate.image.size());
    QFile mtl(folder + QStringLiteral("combined_model.mtl"));
    ASSERT_TRUE(mtl.open(QIODevice::ReadOnly));
    EXPECT_TRUE(mtl.readAll().contains("map_Kd 0image.png"));
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile((folder + QStringLiteral("combined_model.obj")).toUtf8().constData(), 0);
    ASSERT_TRUE(scene) << importer.GetErrorString();
    int found = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        aiString file;
        if (scene->mMaterials[mesh->mMaterialIndex]->GetTexture(aiTextureType_DIFFUSE, 0, &file) != AI_SUCCESS ||
            QString::fromUtf8(file.C_Str()) != QStringLiteral("0image.png"))
            continue;
        ++found;
        EXPECT_EQ(int(mesh->mNumFaces), gate.triangles.size() / 3);
        ASSERT_TRUE(mesh->HasTextureCoords(0));
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            EXPECT_GT(mesh->mTextureCoords[0][v].x, 0);
            EXPECT_LT(mesh->mTextureCoords[0][v].x, 1);
            EXPECT_GT(mesh->mTextureCoords[0][v].y, 0);
            EXPECT_LT(mesh->mTextureCoords[0][v].y, 1);
        }
    }
    EXPECT_EQ(found, 1) << "one mesh for the one lane";
}

// A work zone's engineering truck and its signs stand in their zone from the zone's start second
// to its end second; an accident zone shows its prop; each group goes with its own display switch.
TEST_F(RoadFacilitiesView, WorkZoneTrucksFollowTheRunsClockAndAccidentPropsTheirSwitch)
{
    NetInterface* network = gpKovaInterface->netInterface();
    const QList<ILink*> links = network->links();
    ASSERT_GE(links.size(), 2);
    ILink* workRoad = links.at(0);
    Online::DynaRoadWorkZoneParam work;
    work.roadId = workRoad->id();
    work.location = workRoad->length() / 2 - 20;
    work.length = 40;
    work.startTime = 60;
    work.duration = 120;
    work.mlFromLaneNumber = {workRoad->lanes().first()->number()};
    GRoadWorkZone* workZone = GRoadWorkZone::iToGRoadWorkZone(network->createRoadWorkZone(work));
    ASSERT_TRUE(workZone);
    ILink* accidentRoad = links.at(1);
    Online::DynaAccidentZoneParam accident;
    accident.roadId = accidentRoad->id();
    accident.location = accidentRoad->length() / 2;
    accident.length = 30;
    accident.duration = 600;
    accident.mlFromLaneNumber = {accidentRoad->lanes().first()->number()};
    GAccidentZone* accidentZone = GAccidentZone::iToGAccidentZone(network->createAccidentZone(accident));
    ASSERT_TRUE(accidentZone);

    // The truck and the prop are read into the model cache first: the frames below judge them, and
    // under load the view's own read may not be done by then.
    readIntoTheCache({FileHelper::models3dDir() + ZoneSceneBuilder::truckModel(),
                      FileHelper::models3dDir() + ZoneSceneBuilder::accidentPropModel(1)});
    qint64 second = 0;
    view().setRunClock([&second] { return second; });
    view().reloadScene();
    ASSERT_EQ(view().workZones().size(), 1);
    EXPECT_EQ(view().workZones().first().startTime, 60);
    EXPECT_EQ(view().workZones().first().endTime, 180);
    EXPECT_FALSE(view().workZoneSigns().isEmpty()) << "the zone's signs on the plan";
    ASSERT_EQ(view().accidentZones().size(), 1);
    EXPECT_EQ(view().accidentZones().first().laneCount, 1);

    const QVector3D truck(1.00f, 0.55f, 0.00f), prop(0.90f, 0.20f, 0.10f); // the stand-ins' colours
    // (A zone item's box spans far more than the zone: the camera goes to the 3D records.)
    const auto around = [](const QVector3D& p) { return QRectF(double(p.x()) - 20, double(p.z()) - 20, 40, 40); };
    lookAt(around(view().workZones().first().truckPosition));
    const struct
    {
        qint64 second;
        bool shown;
    } window[] = {{59, false}, {60, true}, {180, true}, {181, false}};
    for (const auto& c : window) {
        second = c.second;
        const QImage image = frame();
        EXPECT_EQ(view().drawnWorkZoneTrucks(), c.shown ? 1 : 0) << "at " << c.second;
        if (c.shown)
            EXPECT_GT(view().drawnWorkZoneSigns(), 0) << "the zone's signs with it, at " << c.second;
        else
            EXPECT_EQ(view().drawnWorkZoneSigns(), 0) << "at " << c.second;
        if (c.shown)
            EXPECT_GT(litShare(image, truck), 0.005) << "at " << c.second;
        else
            EXPECT_EQ(litShare(image, truck), 0) << "at " << c.second;
    }
    second = 100;
    net().state().switches.accidentAreas = false; // stored as "BaccidentArea": the work zones
    frame();
    EXPECT_EQ(view().drawnWorkZoneTrucks(), 0);
    EXPECT_EQ(view().drawnWorkZoneSigns(), 0);
    EXPECT_EQ(view().drawnAccidentProps(), 1) << "the accident zones have their own switch";
    // Both kinds also go with the elevated columns' switch and with the road network's.
    net().state().switches.accidentAreas = true;
    struct Gate
    {
        const char* name;
        bool columns, roads, shown;
    };
    for (const Gate& g : {Gate{"both on", true, true, true}, Gate{"columns off", false, true, false},
                          Gate{"road network off", true, false, false}}) {
        net().state().switches.elevatedColumns = g.columns;
        net().state().switches.roadNetwork = g.roads;
        frame();
        EXPECT_EQ(view().drawnWorkZoneTrucks(), g.shown ? 1 : 0) << g.name;
        EXPECT_EQ(view().drawnAccidentProps(), g.shown ? 1 : 0) << g.name;
    }
    net().state().switches.elevatedColumns = net().state().switches.roadNetwork = true;
    net().state().switches.accidentAreas = false;

    lookAt(around(view().accidentZones().first().centre));
    EXPECT_GT(litShare(frame(), prop), 0.002) << "the accident prop";
    net().state().switches.constructionAreas = false; // stored as "BconstructionArea"
    EXPECT_EQ(litShare(frame(), prop), 0);
    EXPECT_EQ(view().drawnAccidentProps(), 0);
}

} // namespace view3d_facilities_test
