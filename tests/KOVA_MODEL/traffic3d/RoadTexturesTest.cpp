// Road-surface images and model rows without OpenGL: the images' paths and orientation, the
// textured surfaces' coordinates, the settings dialog's 24 texture choosers answered through the
// dialog service and what they store with the network, the model rows' list (ids, keys, hand-over
// again, removal) and where a row's models stand along its lane, connector or area.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <cmath>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "EditorDialogs3D.h"
#include "FileHelper.h"
#include "FromModels3D.h"
#include "GConnector.h"
#include "IConnector.h"
#include "ILane.h"
#include "ILink.h"
#include "ModelRowPlacement.h"
#include "NetInterface.h"
#include "RoadTextures3D.h"
#include "TGraphicsCrossWalkItem.h"
#include "Traffic3DFixture.h"
#include "setup3Dinterface.h"

namespace road_textures_test {

using traffic3d_test::Traffic3DFixture;

// A two-colour image written below the models folder; returns its path as the choosers store it.
QString writeImage(const QString& below)
{
    const QString path = FileHelper::models3dDir() + below;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int x = 0; x < 4; ++x)
        image.setPixel(x, 1, qRgb(0, 0, 255)); // the bottom row blue
    EXPECT_TRUE(image.save(path, "BMP"));
    return QFileInfo(FileHelper::models3dDir()).fileName() + below;
}

TEST(RoadTextureImages, StoredPathsFindTheirImagesAndMirroredFlipsThem)
{
    const QString stored = writeImage(QStringLiteral("/材质纹理/测试/two.bmp"));
    struct Case
    {
        QString path;
        bool mirrored;
        bool found;
        QRgb top;
    } cases[] = {
        {stored, false, true, qRgb(255, 0, 0)},
        {stored, true, true, qRgb(0, 0, 255)},
        {stored.toUpper().left(8) + stored.mid(8), false, true, qRgb(255, 0, 0)}, // "MODELS3D/..."
        {QDir(FileHelper::models3dDir()).filePath(QStringLiteral("材质纹理/测试/two.bmp")), false, true,
         qRgb(255, 0, 0)},
        {QStringLiteral("Models3d/材质纹理/测试/none.bmp"), false, false, 0},
        {QString(), false, false, 0},
        {QStringLiteral(":/KOVA_API_EXAMPLE/tupian/none.jpg"), false, false, 0},
    };
    for (const Case& c : cases) {
        const QImage image = RoadTextureBuilder::textureImage(c.path, c.mirrored);
        EXPECT_EQ(!image.isNull(), c.found) << c.path.toStdString();
        if (c.found)
            EXPECT_EQ(image.pixel(0, 0) & 0xffffff, c.top & 0xffffff) << c.path.toStdString();
    }
}

// The built-in textures ship with the program: each is found by its resource path (whatever its
// name ends in), is a grained tile of its own colour, and repeats without a seam.
TEST(RoadTextureImages, TheBuiltInTexturesAreTilesOfTheirColour)
{
    struct Case
    {
        const char* path;
        const char* what;
        bool (*colourOf)(int r, int g, int b);
    } cases[] = {
        {":/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg", "asphalt grey",
         [](int r, int g, int b) { return qAbs(r - g) < 12 && qAbs(g - b) < 12 && g > 50 && g < 150; }},
        {":/KOVA_API_EXAMPLE/tupian/RED.png", "bus-lane red",
         [](int r, int g, int b) { return r > 2 * g && r > 2 * b; }},
        {":/KOVA_API_EXAMPLE/tupian/ground.jpg", "grass green", [](int r, int g, int b) { return g > r && g > b; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        for (bool mirrored : {false, true}) {
            const QImage image = RoadTextureBuilder::textureImage(QString::fromUtf8(c.path), mirrored);
            ASSERT_FALSE(image.isNull());
            ASSERT_GE(image.width(), 16);
            ASSERT_GE(image.height(), 16);
            const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
            qint64 sum[3] = {0, 0, 0};
            int darkest = 255, lightest = 0;
            int edgeStep = 0, innerStep = 0; // the largest step across the wrap and inside the tile
            for (int y = 0; y < rgb.height(); ++y)
                for (int x = 0; x < rgb.width(); ++x) {
                    const QRgb p = rgb.pixel(x, y);
                    sum[0] += qRed(p);
                    sum[1] += qGreen(p);
                    sum[2] += qBlue(p);
                    darkest = qMin(darkest, qGray(p));
                    lightest = qMax(lightest, qGray(p));
                    const int right = qAbs(qGray(p) - qGray(rgb.pixel((x + 1) % rgb.width(), y)));
                    const int below = qAbs(qGray(p) - qGray(rgb.pixel(x, (y + 1) % rgb.height())));
                    const bool wraps = x + 1 == rgb.width() || y + 1 == rgb.height();
                    (wraps ? edgeStep : innerStep) = qMax(wraps ? edgeStep : innerStep, qMax(right, below));
                }
            const qint64 n = qint64(rgb.width()) * rgb.height();
            EXPECT_TRUE(c.colourOf(int(sum[0] / n), int(sum[1] / n), int(sum[2] / n)))
                << c.what << ": mean " << sum[0] / n << "," << sum[1] / n << "," << sum[2] / n;
            EXPECT_GT(lightest - darkest, 8) << c.what << " has a grain, not one flat colour";
            EXPECT_LE(edgeStep, innerStep) << c.what << " shows a seam where it repeats";
        }
    }
}

TEST(RoadTextureSurfaces, AreasSpanAHundredTilesAndTheirKindsLayer)
{
    PedestrianSurface3D area;
    area.regionId = 7;
    area.surfaceKind = QStringLiteral("SidePedestrianSurface");
    area.triangles = {QVector3D(1, 0.5f, 2), QVector3D(3, 0.5f, 2), QVector3D(3, 0.5f, 6)};
    PedestrianSurface3D flat = area; // a line: no width, no tiles across it
    flat.regionId = 8;
    flat.triangles = {QVector3D(1, 0, 2), QVector3D(1, 0, 4), QVector3D(1, 0, 6)};
    const QList<TexturedSurface3D> surfaces = RoadTextureBuilder::pedestrianSurfaces({area, flat});
    ASSERT_EQ(surfaces.size(), 2);
    const TexturedSurface3D& s = surfaces.first();
    EXPECT_EQ(s.type, QStringLiteral("PedAres"));
    EXPECT_EQ(s.id, 7);
    EXPECT_EQ(s.layer, int(FacilitySceneBuilder::PedestrianLayer::SideWalks));
    ASSERT_EQ(s.vertices.size(), 3);
    EXPECT_FLOAT_EQ(s.vertices.at(2).uv[0], 100);
    EXPECT_FLOAT_EQ(s.vertices.at(2).uv[1], 100);
    EXPECT_FLOAT_EQ(s.vertices.at(0).uv[0], 0);
    EXPECT_FLOAT_EQ(s.vertices.at(0).position[1], 0.5f + RoadTextureBuilder::lift());
    EXPECT_FLOAT_EQ(surfaces.at(1).vertices.at(2).uv[0], 0);
    EXPECT_FLOAT_EQ(surfaces.at(1).vertices.at(2).uv[1], 100);
}

// A crosswalk shows its image once over it, by its own coordinates: its first, second and third
// corner, then its first, third and fourth (its two triangles), and carries its colour as the tint
// added to its image; the corners of a many-sided crosswalk beyond its coordinates span the image
// over its rectangle once.
TEST_F(Traffic3DFixture, ACrosswalkTakesItsOwnTextureCoordinatesAndItsColourAsTint)
{
    auto* walk = new TGraphicsCrossWalkItem(QLineF(QPointF(0, 0), QPointF(0, 14)));
    walk->setPosition(QPointF(400, 300), UnitOfMeasure::Default);
    walk->setRegionColor(QColor(20, 40, 60));
    gpScene->mlCrossWalkRegion.append(walk);
    gpScene->scene()->addItem(walk);
    const QList<PedestrianSurface3D> areas = FacilitySceneBuilder::pedestrianSurfaces(gpScene, 10, 0.1f);
    ASSERT_EQ(areas.size(), 1);
    ASSERT_EQ(areas.first().outline.size(), 4);
    const QList<TexturedSurface3D> surfaces = RoadTextureBuilder::pedestrianSurfaces(areas);
    ASSERT_EQ(surfaces.size(), 1);
    const TexturedSurface3D& s = surfaces.first();
    EXPECT_EQ(s.layer, int(FacilitySceneBuilder::PedestrianLayer::Crossings));
    EXPECT_EQ(s.tint, QVector3D(20, 40, 60) / 255.0f);
    ASSERT_EQ(s.vertices.size(), 6);
    const QList<QVector3D>& corner = areas.first().outline;
    const int cornerOf[6] = {0, 1, 2, 0, 2, 3};
    const float uv[6][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 6; ++i) {
        const TexturedVertex& v = s.vertices.at(i);
        EXPECT_NEAR(v.position[0], corner.at(cornerOf[i]).x(), 1e-5f) << i;
        EXPECT_NEAR(v.position[2], corner.at(cornerOf[i]).z(), 1e-5f) << i;
        EXPECT_FLOAT_EQ(v.uv[0], uv[i][0]) << i;
        EXPECT_FLOAT_EQ(v.uv[1], uv[i][1]) << i;
    }

    // Nine corners of three triangles: the last three span the rectangle once; other areas
    // carry no tint.
    PedestrianSurface3D many = areas.first();
    many.triangles = {QVector3D(0, 0, 0), QVector3D(2, 0, 0), QVector3D(2, 0, 1), QVector3D(0, 0, 0),
                      QVector3D(2, 0, 1), QVector3D(1, 0, 2), QVector3D(0, 0, 0), QVector3D(1, 0, 2),
                      QVector3D(0, 0, 1)};
    PedestrianSurface3D area = many;
    area.surfaceKind = QStringLiteral("NormalPedestrianSurface");
    area.texCoords.clear();
    const QList<TexturedSurface3D> two = RoadTextureBuilder::pedestrianSurfaces({many, area});
    ASSERT_EQ(two.size(), 2);
    ASSERT_EQ(two.first().vertices.size(), 9);
    EXPECT_FLOAT_EQ(two.first().vertices.at(5).uv[1], 0);
    EXPECT_FLOAT_EQ(two.first().vertices.at(7).uv[0], 0.5f);
    EXPECT_FLOAT_EQ(two.first().vertices.at(7).uv[1], 1);
    EXPECT_TRUE(two.at(1).tint.isNull());
    EXPECT_FLOAT_EQ(two.at(1).vertices.at(7).uv[0], 50) << "a hundred tiles";
}

TEST_F(Traffic3DFixture, EveryLinkAndConnectorOfTheCrossroadsGetsOneTexturedSurface)
{
    NetInterface* network = gpKovaInterface->netInterface();
    const float f = net().getKovaPtr();
    const QList<TexturedSurface3D> surfaces = RoadTextureBuilder::roadSurfaces(network, f, 1.0f);
    int links = 0, connectors = 0;
    for (const TexturedSurface3D& s : surfaces) {
        links += s.type == QLatin1String("Link");
        connectors += s.type == QLatin1String("Connector");
        EXPECT_GE(s.roadClass, 1);
        EXPECT_LE(s.roadClass, 10);
        ASSERT_FALSE(s.vertices.isEmpty());
        // One image every 30 m across x (a scene pixel a metre here).
        float minX = 1e30f, maxX = -1e30f, minU = 1e30f, maxU = -1e30f;
        for (const TexturedVertex& v : s.vertices) {
            minX = std::min(minX, v.position[0]);
            maxX = std::max(maxX, v.position[0]);
            minU = std::min(minU, v.uv[0]);
            maxU = std::max(maxU, v.uv[0]);
        }
        EXPECT_FLOAT_EQ(minU, 0);
        EXPECT_NEAR(maxU, (maxX - minX) * f / 30, 1e-3);
    }
    EXPECT_EQ(links, network->links().size());
    int withLaneConnectors = 0;
    for (IConnector* c : network->connectors())
        withLaneConnectors += !c->laneConnectors().isEmpty();
    EXPECT_EQ(connectors, withLaneConnectors);
}

// The chooser writes the image's path relative to the base folder into its field; "确认" stores
// it with the network; saved and reopened the rows and the fields are the same.
TEST_F(Traffic3DFixture, TheSettingsTextureChoosersStoreTheirImagesWithTheNetwork)
{
    setup3Dinterface* dialog = mPlugin->settingsDialog();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->textureChoosers().size(), 24);
    ASSERT_EQ(dialog->textureFields().size(), 24);
    for (QPushButton* button : dialog->textureChoosers())
        EXPECT_EQ(button->text(), QStringLiteral("选择"));
    const QString red = writeImage(QStringLiteral("/材质纹理/道路贴图/red.bmp"));
    const QString blue = writeImage(QStringLiteral("/材质纹理/道路贴图/blue.bmp"));
    const QString walk = writeImage(QStringLiteral("/材质纹理/其他贴图/walk.bmp"));
    editors3d_test::EditorDialogs3D dialogs;
    struct Case
    {
        int chooser; // 0-9 link classes, 10-19 connector classes, 20-23 pedestrian kinds
        QString image;
    } cases[] = {{0, red}, {6, blue}, {13, blue}, {20, walk}, {23, red}};
    for (const Case& c : cases) {
        dialogs.answerPath = FileHelper::models3dDir() + c.image.mid(c.image.indexOf(QLatin1Char('/')));
        dialog->textureChoosers().at(c.chooser)->click();
        EXPECT_EQ(dialog->textureFields().at(c.chooser)->text(), c.image) << c.chooser;
    }
    ASSERT_EQ(dialogs.fileRequests.size(), 5);
    EXPECT_EQ(dialogs.fileRequests.first().filter, QStringLiteral("Textures (*.png *.jpg *.bmp *.tif)"));
    EXPECT_EQ(QDir(dialogs.fileRequests.first().dir).canonicalPath(),
              QDir(FileHelper::models3dDir() + QStringLiteral("/材质纹理/")).canonicalPath());
    EXPECT_EQ(dialogs.fileRequests.first().parent, dialog);
    // A cancelled chooser keeps the field.
    dialogs.answerPath.clear();
    dialog->textureChoosers().at(0)->click();
    EXPECT_EQ(dialog->textureFields().at(0)->text(), red);

    dialog->pushButton->click();
    const Scene3DState stored = net().state();
    EXPECT_EQ(stored.linkParameters.at(0).texturePath, red);
    EXPECT_EQ(stored.linkParameters.at(6).texturePath, blue);
    EXPECT_EQ(stored.connectorParameters.at(3).texturePath, blue);
    EXPECT_EQ(stored.pedestrians.textures.at(0), walk);
    EXPECT_EQ(stored.pedestrians.textures.at(3), red);
    ASSERT_TRUE(save());
    EXPECT_EQ(scalar(QStringLiteral("select LinkTextTure from OpenGlConnector where Type = 4")).toString(), blue);
    // The fields edited and cancelled, then the network reopened: the stored rows come back.
    dialog->textureFields().at(6)->setText(QStringLiteral("Models3d/else.bmp"));
    dialog->pushButton_2->click();
    net().state().linkParameters.clear();
    net().state().pedestrians = KovaRiPedestriansSet::defaultRow();
    reload();
    EXPECT_EQ(net().state().linkParameters, stored.linkParameters);
    EXPECT_EQ(net().state().connectorParameters, stored.connectorParameters);
    EXPECT_EQ(net().state().pedestrians, stored.pedestrians);
    EXPECT_EQ(dialog->textureFields().at(6)->text(), blue);
    EXPECT_EQ(dialog->textureFields().at(23)->text(), red);
}

// A road page shows a built-in texture by its name, never its resource path; the name stands
// for the resource when the settings are confirmed, and comes back as the name after a reopen.
TEST_F(Traffic3DFixture, TheRoadPagesNameTheBuiltInTexturesInsteadOfShowingTheirResourcePaths)
{
    setup3Dinterface* dialog = mPlugin->settingsDialog();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->textureFields().size(), 24);
    const QString asphalt = QStringLiteral(":/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg");
    const QString busLane = QStringLiteral(":/KOVA_API_EXAMPLE/tupian/RED.png");
    const QString asphaltName = QStringLiteral("内置：沥青路面");
    const QString busLaneName = QStringLiteral("内置：公交专用道红色路面");
    for (QLineEdit* field : dialog->textureFields())
        EXPECT_FALSE(field->text().startsWith(QLatin1String(":/"))) << field->text().toStdString();

    // Rows holding the two resources (link page 6 and connector page 3 the red one).
    QList<KovaRiRoadparameter> links, connectors;
    for (int k = 0; k < 10; ++k) {
        links << KovaRiRoadparameter::defaultRow(k + 1);
        links.last().texturePath = k == 6 ? busLane : asphalt;
        connectors << KovaRiRoadparameter::defaultRow(k + 1);
        connectors.last().texturePath = k == 3 ? busLane : asphalt;
    }
    dialog->setSettings(links, connectors, net().state().pedestrians);
    struct Case
    {
        int field; // 0-9 link classes, 10-19 connector classes
        QString shown;
    };
    const Case cases[] = {{0, asphaltName}, {6, busLaneName}, {13, busLaneName}, {16, asphaltName}};
    for (const Case& c : cases)
        EXPECT_EQ(dialog->textureFields().at(c.field)->text(), c.shown) << c.field;
    for (QLineEdit* field : dialog->textureFields())
        EXPECT_FALSE(field->text().startsWith(QLatin1String(":/"))) << field->text().toStdString();

    // Confirmed, a name is its resource again (the red one too: it exists, so it is kept rather
    // than replaced by asphalt); reopened, the field shows the name.
    dialog->pushButton->click();
    EXPECT_EQ(net().state().linkParameters.at(0).texturePath, asphalt);
    EXPECT_EQ(net().state().linkParameters.at(6).texturePath, busLane);
    EXPECT_EQ(net().state().connectorParameters.at(3).texturePath, busLane);
    EXPECT_EQ(net().state().connectorParameters.at(6).texturePath, asphalt);
    ASSERT_TRUE(save());
    reload();
    EXPECT_EQ(net().state().linkParameters.at(0).texturePath, asphalt);
    EXPECT_EQ(net().state().linkParameters.at(6).texturePath, busLane);
    EXPECT_EQ(dialog->textureFields().at(0)->text(), asphaltName);
    EXPECT_EQ(dialog->textureFields().at(6)->text(), busLaneName);

    // The bus-lane page's own default, the red, survives a confirm: it used to turn to asphalt.
    dialog->setSettings(setup3Dinterface().linkSettings(), setup3Dinterface().connectorSettings(),
                        net().state().pedestrians);
    EXPECT_EQ(dialog->textureFields().at(6)->text(), busLaneName);
    dialog->pushButton->click();
    EXPECT_EQ(net().state().linkParameters.at(6).texturePath, busLane);
    EXPECT_EQ(dialog->textureFields().at(6)->text(), busLaneName);
}

TEST_F(Traffic3DFixture, ModelRowsTakeTheLargestIdPlusOneAndOneRowAKey)
{
    auto rowOf = [](int id, const QString& key) {
        FromModelRow row;
        row.id = id;
        row.objectKey = key;
        row.modelPath = QStringLiteral("Models3D/_系统模型/点2.obj");
        return row;
    };
    QList<FromModelRow>& rows = net().state().modelSeries;
    rows.clear();
    EXPECT_EQ(net().addFromModel(rowOf(-1, QStringLiteral("LaneID_1_0"))), 0) << "an empty list";
    rows << rowOf(8, QStringLiteral("LaneID_2_0")) << rowOf(7, QStringLiteral("LaneID_3_0"));
    // The last row has 7, a larger one stands earlier: the new row gets 9, never a listed id.
    EXPECT_EQ(net().addFromModel(rowOf(-1, QStringLiteral("LaneID_4_0"))), 9);
    EXPECT_EQ(net().addFromModel(rowOf(-1, QStringLiteral("LaneID_2_0"))), -1) << "its key is listed";
    EXPECT_EQ(rows.size(), 4);
    FromModelRow again = rows.at(1);
    again.modelDistance = 42;
    EXPECT_EQ(net().addFromModel(again), 8) << "handed over again";
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(1).modelDistance, 42) << "in its place";
    EXPECT_TRUE(net().removeFromModel(8));
    EXPECT_FALSE(net().removeFromModel(8));
    EXPECT_EQ(rows.size(), 3);
}

TEST(ModelRowKeys, KeysNameTheirObjectAndSide)
{
    struct Case
    {
        const char* key;
        const char* kind;
        long id;
        int flag, side;
    } cases[] = {
        {"LaneID_12_2", "LaneID", 12, 0, 2},        {"Connector_5_0", "Connector", 5, 0, 0},
        {"PedAresID_3_1_0", "PedAresID", 3, 1, 0}, {"PedAresID_3_0", "", -1, 0, 0},
        {"LaneID_x_1", "", -1, 0, 0},               {"Link_1_1", "", -1, 0, 0},
        {"", "", -1, 0, 0},
    };
    for (const Case& c : cases) {
        const FromModels3D::RowKey key = FromModels3D::parseKey(QString::fromUtf8(c.key));
        EXPECT_EQ(key.kind, QString::fromUtf8(c.kind)) << c.key;
        EXPECT_EQ(key.id, c.id) << c.key;
        if (!key.kind.isEmpty()) {
            EXPECT_EQ(key.obstacleFlag, c.flag) << c.key;
            EXPECT_EQ(key.side, c.side) << c.key;
        }
    }
}

TEST_F(Traffic3DFixture, ARowsModelsStandOnItsLineEverySpacingAndNowhereForAnotherSide)
{
    NetInterface* network = gpKovaInterface->netInterface();
    ILane* lane = network->links().first()->lanes().first();
    FromModelRow row;
    row.objectKey = QStringLiteral("LaneID_%1_2").arg(lane->id());
    row.kinds = {2};
    row.startDistance = 5;
    row.endDistance = 5;
    row.modelDistance = 20;
    const QList<ModelPlacement> placed = FromModels3D::placements(row, network, {}, {}, net().getKovaPtr());
    const QList<ModelPlacement> expected =
        ModelRowPlacement::placeAlongPolyline(lane->rightBreakPoint3Ds(), 5, 5, 20);
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_EQ(placed.size(), expected.size());
    for (int k = 0; k + 1 < placed.size(); ++k)
        EXPECT_NEAR((placed.at(k + 1).position - placed.at(k).position).length(), 20, 0.5) << k;
    EXPECT_EQ(placed.first().position, expected.first().position);

    // Two sides listed: both lines' models; a connector has no centre line; a missing object none.
    row.kinds = {0, 2};
    EXPECT_EQ(FromModels3D::placements(row, network, {}, {}, net().getKovaPtr()).size(),
              ModelRowPlacement::placeAlongPolyline(lane->leftBreakPoint3Ds(), 5, 5, 20).size() + expected.size());
    IConnector* connector = network->connectors().first();
    row.objectKey = QStringLiteral("Connector_%1_1").arg(connector->id());
    row.kinds = {1};
    EXPECT_TRUE(FromModels3D::placements(row, network, {}, {}, net().getKovaPtr()).isEmpty());
    row.objectKey = QStringLiteral("LaneID_987654_1");
    EXPECT_TRUE(FromModels3D::placements(row, network, {}, {}, net().getKovaPtr()).isEmpty());

    // A model's matrix: at the placement in world units, the row's factor and scale, its heading.
    ModelPlacement at;
    at.position = QVector3D(150, 300, 6); // x, y on the plan, z the height
    at.rotation = QVector3D(0, 0, float(M_PI / 2));
    row.scale = 0.5f;
    row.scaleX = row.scaleY = row.scaleZ = 2;
    const QMatrix4x4 m = FromModels3D::instanceMatrix(row, at, 3.0f, 0.25f);
    EXPECT_TRUE(qFuzzyCompare(m.map(QVector3D()), QVector3D(50, 2, 100)));
    const QVector3D x = m.mapVector(QVector3D(1, 0, 0));
    EXPECT_NEAR(x.length(), 1, 1e-5) << "factor 0.5 times scale 2";
    EXPECT_NEAR(x.z(), 1, 1e-5) << "turned -90 degrees about y";
    row.scale = 0;
    EXPECT_NEAR(FromModels3D::instanceMatrix(row, at, 3.0f, 0.25f).mapVector(QVector3D(1, 0, 0)).length(), 0.5,
                1e-5)
        << "a row without a factor takes its model's";
}

// A row along a sloping line: every model leans with its segment (its up axis square to the
// line, the line's way in the view's axes x, height, plan y), and a level line keeps it plumb.
TEST(ModelRowMatrices, ModelsLeanWithTheSlopeOfTheirLine)
{
    struct Case
    {
        const char* name;
        QVector3D from, to; // x, y on the plan, z the height
    };
    const Case cases[] = {
        {"level along x", {0, 0, 0}, {100, 0, 0}},
        {"climbing 10 over 100 along x", {0, 0, 0}, {100, 0, 10}},
        {"falling 10 over 100 along x", {0, 0, 10}, {100, 0, 0}},
        {"climbing along the plan's diagonal", {0, 0, 0}, {60, 80, 20}},
        {"climbing against y", {0, 100, 0}, {0, 0, 15}},
    };
    FromModelRow row;
    row.scale = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<ModelPlacement> placed = ModelRowPlacement::placeAlongPolyline({c.from, c.to}, 5, 5, 20);
        ASSERT_GE(placed.size(), 2);
        const QVector3D way =
            QVector3D(c.to.x() - c.from.x(), c.to.z() - c.from.z(), c.to.y() - c.from.y()).normalized();
        for (const ModelPlacement& at : placed) {
            const QVector3D up = FromModels3D::instanceMatrix(row, at, 1.0f, 1.0f).mapVector(QVector3D(0, 1, 0));
            EXPECT_NEAR(up.length(), 1, 1e-4);
            EXPECT_NEAR(QVector3D::dotProduct(up, way), 0, 1e-4) << "square to the line";
            EXPECT_NEAR(up.y(), std::sqrt(1 - way.y() * way.y()), 1e-4) << "leaning by the slope, upwards";
        }
    }
}

} // namespace road_textures_test
