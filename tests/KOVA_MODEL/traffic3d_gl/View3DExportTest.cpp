// F10 in the 3D view over the crossroads with a single object, an array object's row of models, a
// flat strip and a surface object: "combined_model.obj" read back with assimp holds the textured
// road surfaces, the lane lines, and every model placed, each where it stands (scene units), with
// its material file and the road texture beside it; a second F10 writes the same again. And the
// model library opened by "3D构件" beside the 3D window, its tiles from the generated pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTabWidget>
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>
#include <cstdlib>

#include "GBaseSurface.h"
#include "GuiInterface.h"
#include "ILane.h"
#include "ILink.h"
#include "KovaAnsweringDialogs.h"
#include "KovaDialogService.h"
#include "KovaInterface.h"
#include "ModelViewer.h"
#include "NetInterface.h"
#include "ObjSceneExporter.h"
#include "PlacedModels3D.h"
#include "View3DFrames.h"
#include "gDatumMark.h"

namespace view3d_export_test {

using namespace view3d_test;

struct MeshBox
{
    aiVector3D low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
    unsigned faces = 0;
    aiVector3D centre() const { return (low + high) * 0.5f; }
};

// The meshes of the file read back whose material shows the colour (or names the texture).
QList<MeshBox> meshesOf(const aiScene* scene, const QVector3D& colour, const QString& texture = QString())
{
    QList<MeshBox> out;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        const aiMaterial* material = scene->mMaterials[mesh->mMaterialIndex];
        if (!texture.isEmpty()) {
            aiString file;
            if (material->GetTexture(aiTextureType_DIFFUSE, 0, &file) != AI_SUCCESS ||
                QString::fromUtf8(file.C_Str()) != texture)
                continue;
        } else {
            aiColor3D c;
            if (material->Get(AI_MATKEY_COLOR_DIFFUSE, c) != AI_SUCCESS ||
                (QVector3D(c.r, c.g, c.b) - colour).length() > 0.02f)
                continue;
        }
        MeshBox box;
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            const aiVector3D& p = mesh->mVertices[v];
            box.low = aiVector3D(std::min(box.low.x, p.x), std::min(box.low.y, p.y), std::min(box.low.z, p.z));
            box.high = aiVector3D(std::max(box.high.x, p.x), std::max(box.high.y, p.y), std::max(box.high.z, p.z));
        }
        box.faces = mesh->mNumFaces;
        out << box;
    }
    return out;
}

TEST_F(View3DFixture, F10WritesTheSceneWithItsModelsMaterialsAndTextures)
{
    const RoadScene3D& roads = view().roadScene();
    const float f = net().getKovaPtr();
    const StoredModels stored = storeOneModelOfEachKind();
    const QPointF middle = stored.middle;
    const DatumMarkRow& mark = stored.mark;
    ASSERT_EQ(net().surfaceItems().size(), 1);
    const int grid = net().surfaceItems().first()->centerPositions.size();
    ASSERT_GT(grid, 0);

    const QString folder = ObjSceneExporter::exportFolder();
    EXPECT_TRUE(folder.startsWith(kovatest::baseDir())) << folder.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder)) << "made by the export";
    // The second export follows a link's lane lines switched off: they are left out.
    long lined = -1;
    for (ILink* link : gpKovaInterface->netInterface()->links())
        if (lined < 0 && link->lanes().size() > 1)
            lined = link->id();
    ASSERT_GE(lined, 0) << "a link with lane lines";
    for (int press = 0; press < 2; ++press) {
        if (press == 1)
            view().updateDrawLaneLineMesh(false, int(lined));
        QKeyEvent event(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
        QApplication::sendEvent(&view(), &event);
        SCOPED_TRACE(press == 0 ? "first F10" : "second F10");
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("combined_model.mtl")));
        EXPECT_GT(QFileInfo(folder + QStringLiteral("asphalt.tif")).size(), 1000) << "the road texture beside it";

        Assimp::Importer importer;
        const aiScene* scene =
            importer.ReadFile((folder + QStringLiteral("combined_model.obj")).toUtf8().constData(), 0);
        ASSERT_TRUE(scene) << importer.GetErrorString();
        // The road surfaces, in scene units: they span the roads' extent (bodies reach 0.5 m beyond).
        const QList<MeshBox> road = meshesOf(scene, QVector3D(), QStringLiteral("asphalt.tif"));
        ASSERT_EQ(road.size(), 1);
        EXPECT_EQ(int(road.first().faces), (roads.bodies.size() + roads.roads.size()) / 3);
        const float slack = 1.0f / float(gNet.config()->scale);
        EXPECT_NEAR(road.first().low.x, roads.boundsMin.x() * f, slack);
        EXPECT_NEAR(road.first().high.z, roads.boundsMax.z() * f, slack);
        const QList<MeshBox> lines = meshesOf(scene, QVector3D(1, 1, 1));
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(int(lines.first().faces), roads.shownMarkings().size() / 3);
        EXPECT_EQ(int(lines.first().faces) < roads.markings.size() / 3, press == 1);

        // The single object's model at its mark, the row's three models, the surface's grid, the strip.
        const QList<MeshBox> marker = meshesOf(scene, QVector3D(1, 0, 1));
        ASSERT_EQ(marker.size(), 1);
        EXPECT_NEAR(marker.first().centre().x, mark.position.x() * f, 0.5f * f);
        EXPECT_NEAR(marker.first().centre().z, mark.position.z() * f, 0.5f * f);
        const QList<MeshBox> cones = meshesOf(scene, QVector3D(1, 0.4f, 0));
        ASSERT_EQ(cones.size(), 3);
        EXPECT_NEAR(cones.first().centre().x, middle.x() + 30, 2);
        EXPECT_EQ(meshesOf(scene, QVector3D(0.1f, 0.5f, 0.1f)).size(), grid);
        const QList<MeshBox> strips = meshesOf(scene, QVector3D(0, 0, 1));
        ASSERT_EQ(strips.size(), 1);
        EXPECT_EQ(strips.first().faces, 2u);
    }
}

// A model row along a lane is written with the scene, one model per placed instance.
TEST_F(View3DFixture, F10WritesTheModelRowsAlongLanes)
{
    ILane* lane = gpKovaInterface->netInterface()->links().first()->lanes().first();
    FromModelRow row;
    row.objectKey = QStringLiteral("LaneID_%1_1").arg(lane->id());
    row.modelPath = QStringLiteral("Models3D/交通设施/三角锥.obj");
    row.kinds = {1};
    row.modelDistance = 15;
    row.scaleX = row.scaleY = row.scaleZ = 0.02f;
    readIntoTheCache({PlacedModels3D::absolutePath(row.modelPath)});
    view().loadFromModel(row);
    const int placed = view().fromModelInstances(net().state().modelSeries.value(0).id);
    ASSERT_GT(placed, 1);
    QKeyEvent event(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QApplication::sendEvent(&view(), &event);
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(
        (ObjSceneExporter::exportFolder() + QStringLiteral("combined_model.obj")).toUtf8().constData(), 0);
    ASSERT_TRUE(scene) << importer.GetErrorString();
    const QList<MeshBox> cones = meshesOf(scene, QVector3D(1, 0.4f, 0));
    ASSERT_EQ(cones.size(), placed);
    // In scene units, on the lane: the first one at its start.
    const QVector3D start = lane->centerBreakPoint3Ds().first();
    EXPECT_NEAR(cones.first().centre().x, start.x(), 2);
    EXPECT_NEAR(cones.first().centre().z, start.y(), 2);
}

// A single object whose model file is gone: the scene is written without it, and F10 says which
// model was left out instead of passing over it.
TEST_F(View3DFixture, F10NamesTheModelsItLeftOut)
{
    kovatest::AnsweringDialogs dialogs;
    KovaDialogService::setInstance(&dialogs);
    storeOneModelOfEachKind();
    const QString gone = kovatest::tempRoot() + QStringLiteral("/gone/模型.obj");
    ASSERT_EQ(net().datumMarkItems().size(), 1);
    net().datumMarkItems().first()->row().modelPath = gone;
    ASSERT_TRUE(save());
    reload();
    view().reloadScene();
    QKeyEvent event(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QApplication::sendEvent(&view(), &event);
    KovaDialogService::setInstance(nullptr);
    EXPECT_TRUE(QFileInfo::exists(ObjSceneExporter::exportFolder() + QStringLiteral("combined_model.obj")));
    const QStringList told = dialogs.boxes.filter(QStringLiteral("未包含在内"));
    ASSERT_EQ(told.size(), 1) << qPrintable(dialogs.boxes.join('\n'));
    EXPECT_TRUE(told.first().contains(gone)) << qPrintable(told.first());
}

// A link's own image and a road class's image are written with their surfaces and copied beside.
TEST_F(View3DFixture, F10WritesTheRoadImagesWithTheirSurfaces)
{
    NetInterface* network = gpKovaInterface->netInterface();
    ILink* link = network->links().first();
    view().calculateLoadroad3Dtexture(
        {int(link->id()), QStringLiteral("Link"), QStringLiteral("Models3d/材质纹理/道路贴图/红色路面.bmp")}, true);
    QKeyEvent event(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QApplication::sendEvent(&view(), &event);
    const QString folder = ObjSceneExporter::exportFolder();
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("红色路面.bmp")).isFile());
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile((folder + QStringLiteral("combined_model.obj")).toUtf8().constData(), 0);
    ASSERT_TRUE(scene) << importer.GetErrorString();
    const QList<MeshBox> red = meshesOf(scene, QVector3D(), QStringLiteral("红色路面.bmp"));
    ASSERT_EQ(red.size(), 1) << "the one link";
    // On the link (scene units): its centre line's ends lie in the mesh's box, give or take a lane.
    const QVector3D a = link->centerBreakPoint3Ds().first(), b = link->centerBreakPoint3Ds().last();
    const float slack = 5.0f / float(gNet.config()->scale);
    for (const QVector3D& p : {a, b}) {
        EXPECT_GE(p.x(), red.first().low.x - slack);
        EXPECT_LE(p.x(), red.first().high.x + slack);
        EXPECT_GE(p.y(), red.first().low.z - slack);
        EXPECT_LE(p.y(), red.first().high.z + slack);
    }
    // Taken away: no longer written.
    view().calculateLoadroad3Dtexture({int(link->id()), QStringLiteral("Link"), QString()}, false);
    QApplication::sendEvent(&view(), &event);
    Assimp::Importer again;
    const aiScene* plain = again.ReadFile((folder + QStringLiteral("combined_model.obj")).toUtf8().constData(), 0);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(meshesOf(plain, QVector3D(), QStringLiteral("红色路面.bmp")).isEmpty());
}

TEST_F(View3DFixture, TheModelLibraryDocksBesideThe3DWindowWithTheGeneratedTiles)
{
    QMainWindow* window = gpKovaInterface->guiInterface()->mainWindow();
    window->setCentralWidget(new QWidget);
    window->resize(800, 600);
    window->show();
    QAction* library = mPlugin->libraryAction();
    ASSERT_TRUE(library);
    EXPECT_EQ(library->objectName(), QStringLiteral("action3DPlugin"));
    // Right after "2D/3D", or first when that went to the simulation tool bar.
    const QList<QAction*> bar = mPlugin->toolBar()->actions();
    EXPECT_EQ(bar.indexOf(library), bar.indexOf(mPlugin->switchAction()) + 1);

    library->trigger();
    ASSERT_TRUE(mPlugin->modelLibrary()) << "made at the first use";
    EXPECT_EQ(mPlugin->libraryDock(), nullptr) << "shown only beside a 3D window";

    mPlugin->switchAction()->trigger();
    ASSERT_TRUE(mPlugin->view());
    library->trigger();
    QDockWidget* dock = mPlugin->libraryDock();
    ASSERT_TRUE(dock);
    EXPECT_EQ(dock->objectName(), QStringLiteral("ModelListDock"));
    EXPECT_EQ(window->dockWidgetArea(dock), Qt::RightDockWidgetArea);
    EXPECT_EQ(dock->widget(), mPlugin->modelLibrary()->contentWidget());
    dock->close();
    library->trigger();
    EXPECT_TRUE(dock->isVisible()) << "closing only hides it";

    // The stand-in catalogue: vehicles by rank, each tile with its generated picture.
    const QStringList vehicles = mPlugin->modelLibrary()->catalogue().value(QStringLiteral("车辆模型"));
    ASSERT_FALSE(vehicles.isEmpty());
    EXPECT_EQ(vehicles.first(), QStringLiteral("Models3D/车辆模型/救护车.obj"));
    EXPECT_FALSE(mPlugin->modelLibrary()->catalogue().contains(QStringLiteral("_系统模型")));
    int tiles = 0, pictured = 0;
    QStringList blank; // pictures whose model does not stand out from the ground anywhere
    // How far apart two colours are, channel by channel.
    const auto distance = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    };
    for (QWidget* tile : dock->widget()->findChildren<QWidget*>())
        if (tile->property("modelPath").isValid()) {
            ++tiles;
            const QImage picture(tile->property("modelPic").toString());
            pictured += picture.isNull() ? 0 : 1;
            // A road marking's lines need not cross the middle: some of the picture stands out.
            int standing = 0;
            for (int y = 0; !picture.isNull() && y < picture.height(); y += 4)
                for (int x = 0; x < picture.width(); x += 4)
                    standing += distance(picture.pixel(x, y), picture.pixel(2, 2)) >= 100 ? 1 : 0;
            if (!picture.isNull() && standing * 16 * 100 < picture.width() * picture.height()) // under 1 %
                blank << tile->property("modelPath").toString();
        }
    EXPECT_GT(tiles, 50);
    EXPECT_EQ(pictured, tiles) << "every generated picture reads as an image";
    EXPECT_EQ(blank, QStringList()) << "white road markings too show on their ground";
    mPlugin->switchAction()->trigger();
    window->hide();
}

} // namespace view3d_export_test
