// The main program's object classes drawn for real: a model whose material names an image shows
// the image where the same model with a colour material shows its colour; a road image mirrors
// the sky of the background style while a plain road does not; a crosswalk's image lies over it
// by the crosswalk's own coordinates, once across it; a surface object shows its image.
#include <gtest/gtest.h>

#include "ILane.h"
#include "ILink.h"
#include "KovaTestSupport.h"
#include "NetInterface.h"
#include "TGraphicsCrossWalkItem.h"
#include "TexturedModelFiles.h"
#include "View3DFrames.h"

namespace view3d_materials_test {

using namespace view3d_test;

class View3DMaterials : public View3DFixture
{
protected:
    // Single objects showing the model files, side by side across the roads' middle.
    void placeMarks(const QStringList& modelPaths)
    {
        const RoadScene3D& roads = view().roadScene();
        QList<DatumMarkRow> marks;
        for (int i = 0; i < modelPaths.size(); ++i) {
            DatumMarkRow mark;
            mark.id = 3 + i;
            mark.modelPath = modelPaths.at(i);
            mark.position = (roads.boundsMin + roads.boundsMax) / 2 +
                            QVector3D(1.2f * (float(i) - float(modelPaths.size() - 1) / 2), 0.05f, 0);
            mark.scale = 1;
            mark.modelLength = mark.modelWidth = mark.modelHeight = 1;
            marks << mark;
        }
        net().state().datumMarks = marks;
        ASSERT_TRUE(save());
        reload();
        view().reloadScene();
    }
    // The mean colour of the pixels along a link's lane centre lines.
    QVector3D meanOnLink(const QImage& image, ILink* link)
    {
        const float f = net().getKovaPtr();
        QVector3D sum;
        int count = 0;
        for (ILane* lane : link->lanes()) {
            const QList<QVector3D> line = lane->centerBreakPoint3Ds();
            for (int k = 0; k + 1 < line.size(); ++k)
                for (int step = 0; step < 20; ++step) {
                    const QVector3D p = line.at(k) + (line.at(k + 1) - line.at(k)) * (step / 20.0f);
                    const QPoint at =
                        view().worldToScreen(QVector3D(p.x() / f, p.z() / f + 0.004f, p.y() / f)).toPoint();
                    if (!image.rect().adjusted(3, 3, -3, -3).contains(at))
                        continue;
                    sum += rgb(image.pixel(at));
                    ++count;
                }
        }
        return count ? sum / float(count) : QVector3D(-1, -1, -1);
    }
    ILink* shownLink()
    {
        for (ILink* link : gpKovaInterface->netInterface()->links())
            if (meanOnLink(frame(), link).x() >= 0)
                return link;
        return nullptr;
    }
};

TEST_F(View3DMaterials, AModelsImageShowsWhereItsColourMaterialShowedItsColour)
{
    const QString folder = kovatest::tempRoot() + QStringLiteral("/squares");
    const QVector3D magenta(1, 0, 1);
    const QString plain = textured_models::writeSquare(folder, QStringLiteral("plain"), QString(), QColor());
    const QString imaged =
        textured_models::writeSquare(folder, QStringLiteral("imaged"), QStringLiteral("green.bmp"), QColor(0, 200, 0));
    const QString missing =
        textured_models::writeSquare(folder, QStringLiteral("missing"), QStringLiteral("none.bmp"), QColor());
    ASSERT_FALSE(plain.isEmpty() || imaged.isEmpty() || missing.isEmpty());

    placeMarks({plain, imaged, missing});
    ASSERT_EQ(view().placedModels().size(), 3);
    const QImage image = frame();
    const QRect left(0, 0, image.width() / 3, image.height()),
        middle(image.width() / 3, 0, image.width() / 3, image.height()),
        right(2 * image.width() / 3, 0, image.width() / 3, image.height());
    const auto greenShare = [&image](const QRect& area) {
        return shareWhere(image, area, [](const QVector3D& c) {
            return c.y() > 0.45f && c.y() > c.x() + 0.3f && c.y() > c.z() + 0.2f;
        });
    };
    const double coloured = litShare(image.copy(left), magenta, 0.15f);
    EXPECT_GT(coloured, 0.02) << "the colour material";
    EXPECT_EQ(litShare(image.copy(middle), magenta, 0.15f), 0) << "no colour where the image shows";
    EXPECT_NEAR(greenShare(middle), coloured, coloured * 0.35) << "the image over the same square";
    EXPECT_LT(greenShare(left), 0.001);
    // An image that does not load: drawn in its (empty) colour, the frame still drawn.
    EXPECT_EQ(litShare(image.copy(right), magenta, 0.15f), 0);
    EXPECT_LT(greenShare(right), 0.001);
    EXPECT_GT(share(lowFrame(), sunnySky(), QRect(0, 0, image.width(), 20), 0.12f), 0.5) << "sky still on top";
}

// The built-in road images: a network's default asphalt covers its roads, grey, with its image
// loaded for every class; the bus lane's red, set for a link's class, turns that link red.
TEST_F(View3DMaterials, TheBuiltInAsphaltAndBusLaneImagesCoverTheRoads)
{
    view();
    ILink* link = shownLink();
    ASSERT_TRUE(link);
    const int roadClass = RoadSceneBuilder::roadClassOf(link->linkType());
    Scene3DState& state = net().state();
    for (int k = 0; k < state.linkParameters.size(); ++k)
        state.linkParameters[k].texturePath = KovaRiRoadparameter::defaultRow(k + 1).texturePath;
    for (int k = 0; k < state.connectorParameters.size(); ++k)
        state.connectorParameters[k].texturePath = KovaRiRoadparameter::defaultRow(k + 1).texturePath;
    view().reloadScene();
    const QVector3D asphalt = meanOnLink(frame(), link);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_TRUE(view().roadTextures().hasClassTexture(QStringLiteral("Link"), k)) << k;
        EXPECT_TRUE(view().roadTextures().hasClassTexture(QStringLiteral("Connector"), k)) << k;
    }
    EXPECT_GT(asphalt.x(), 0.1f);
    EXPECT_LT(qAbs(asphalt.x() - asphalt.y()), 0.04f) << "grey";
    EXPECT_LT(qAbs(asphalt.y() - asphalt.z()), 0.08f) << "grey";

    state.linkParameters[roadClass - 1].texturePath = QStringLiteral(":/KOVA_API_EXAMPLE/tupian/RED.png");
    view().reloadScene();
    const QVector3D red = meanOnLink(frame(), link);
    // Lit and mirroring the sky, the red shows lighter than the image but plainly red.
    EXPECT_GT(red.x() - red.y(), 0.15f) << red.x() << "," << red.y() << "," << red.z();
    EXPECT_GT(red.x() - red.z(), 0.15f);
}

// A mid-grey road image reflects the sky: bluer under the sunny sky than under the grey cloudy
// one, whose brightness is the same. The plain roads do not change.
TEST_F(View3DMaterials, ARoadImageMirrorsTheSkyOfTheBackgroundStyle)
{
    const QString grey = kovatest::tempRoot() + QStringLiteral("/grey-road.bmp");
    ASSERT_TRUE(textured_models::writeImage(grey, QColor(100, 100, 100)));
    view();
    ILink* link = shownLink();
    ASSERT_TRUE(link);
    ILink* plain = nullptr;
    for (ILink* other : gpKovaInterface->netInterface()->links())
        if (other != link && meanOnLink(frame(), other).x() >= 0)
            plain = other;
    ASSERT_TRUE(plain);
    view().Loadroad3Dtexture({int(link->id()), QStringLiteral("Link"), grey}, true);

    const auto blueness = [](const QVector3D& c) { return c.z() - c.x(); };
    net().state().switches.backgroundStyle = 0;
    QImage image = frame();
    const QVector3D sunny = meanOnLink(image, link), sunnyPlain = meanOnLink(image, plain);
    net().state().switches.backgroundStyle = 1;
    image = frame();
    const QVector3D cloudy = meanOnLink(image, link), cloudyPlain = meanOnLink(image, plain);
    EXPECT_GT(blueness(sunny) - blueness(cloudy), 0.012f) << "the image mirrors the sky";
    EXPECT_GT(sunny.x(), 0.3f) << "the image itself shows";
    EXPECT_LT((sunnyPlain - cloudyPlain).length(), 0.004f) << "plain roads do not reflect";
}

// The crosswalk's image, red on its left half and blue on its right, lies once across it: red
// by its first and fourth corner, blue by its second and third (a hundred tiles would mix them
// into the same purple on both sides).
TEST_F(View3DMaterials, ACrosswalksImageFollowsItsOwnCoordinates)
{
    const RoadScene3D& roads = view().roadScene();
    const float f = net().getKovaPtr();
    const QPointF middle(double(roads.boundsMin.x() + roads.boundsMax.x()) / 2 * f,
                         double(roads.boundsMin.z() + roads.boundsMax.z()) / 2 * f);
    auto* walk = new TGraphicsCrossWalkItem(QLineF(QPointF(0, 0), QPointF(60, 0)));
    walk->setPosition(middle + QPointF(0, 50), UnitOfMeasure::Default);
    walk->setRegionColor(QColor(10, 10, 10));
    gpScene->mlCrossWalkRegion.append(walk);
    gpScene->scene()->addItem(walk);
    view().reloadScene();
    ASSERT_EQ(view().pedestrianSurfaces().size(), 1);
    const PedestrianSurface3D& surface = view().pedestrianSurfaces().first();
    ASSERT_EQ(surface.outline.size(), 4);

    const QString halves = kovatest::tempRoot() + QStringLiteral("/halves.bmp");
    QImage picture(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            picture.setPixel(x, y, x < 8 ? qRgb(230, 20, 20) : qRgb(20, 20, 230));
    ASSERT_TRUE(picture.save(halves, "BMP"));
    view().Loadroad3Dtexture({int(surface.regionId), QStringLiteral("PedAres"), halves}, true);

    const QList<QVector3D>& c = surface.outline;
    const QVector3D first = (c.at(0) + c.at(3)) / 2, second = (c.at(1) + c.at(2)) / 2;
    const QImage image = frame();
    const auto colourAt = [&](float t) {
        // Across the crosswalk from its first side (t 0) to its second (t 1), a 3 x 3 mean.
        const QPoint at = view().worldToScreen(first + (second - first) * t + QVector3D(0, 0.001f, 0)).toPoint();
        QVector3D sum;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                sum += rgb(image.pixel(at + QPoint(dx, dy)));
        return sum / 9;
    };
    const QPointF a = view().worldToScreen(first), b = view().worldToScreen(second);
    ASSERT_GT(QLineF(a, b).length(), 12) << "the crosswalk spans pixels across";
    ASSERT_TRUE(image.rect().adjusted(2, 2, -2, -2).contains(a.toPoint()));
    ASSERT_TRUE(image.rect().adjusted(2, 2, -2, -2).contains(b.toPoint()));
    for (float t : {0.15f, 0.3f}) {
        const QVector3D near = colourAt(t), far = colourAt(1 - t);
        EXPECT_GT(near.x(), near.z() + 0.2f) << "red by the first side at " << t;
        EXPECT_GT(far.z(), far.x() + 0.2f) << "blue by the second side at " << 1 - t;
    }
}

// A surface object's image covers it (stored with the network, drawn after reopening); a path
// that gives no image leaves it in its plain colour.
TEST_F(View3DMaterials, ASurfaceObjectShowsItsImage)
{
    const QString orange = kovatest::tempRoot() + QStringLiteral("/orange.bmp");
    ASSERT_TRUE(textured_models::writeImage(orange, QColor(230, 120, 20)));
    const QVector3D orangeColour = QVector3D(230, 120, 20) / 255.0f;
    const RoadScene3D& roads = view().roadScene();
    const float f = net().getKovaPtr();
    const QPointF middle(double(roads.boundsMin.x() + roads.boundsMax.x()) / 2 * f,
                         double(roads.boundsMin.z() + roads.boundsMax.z()) / 2 * f);
    // Two equal squares side by side, the left one's image missing.
    QList<BaseSurfaceRow> rows;
    for (int k = 0; k < 2; ++k) {
        BaseSurfaceRow row;
        row.id = 1 + k;
        row.texturePath = k == 0 ? kovatest::tempRoot() + QStringLiteral("/none.bmp") : orange;
        const QPointF at = middle + QPointF(k == 0 ? -70 : 30, 20);
        for (const QPointF& corner : {QPointF(0, 0), QPointF(40, 0), QPointF(40, 40), QPointF(0, 40)})
            row.vertices << QVector3D(float((at + corner).x()), float((at + corner).y()), 0);
        rows << row;
    }
    // A third one, away from them, with the built-in ground image a new surface object takes.
    BaseSurfaceRow ground = rows.last();
    ground.id = 3;
    ground.texturePath = QStringLiteral(":/KOVA_API_EXAMPLE/tupian/ground.jpg");
    for (QVector3D& corner : ground.vertices)
        corner += QVector3D(0, -90, 0);
    rows << ground;
    net().state().surfaces = rows;
    ASSERT_TRUE(save());
    reload();
    view().reloadScene();
    const QImage image = frame();
    EXPECT_EQ(view().roadTextures().drawnBaseFaces(), 2) << "the orange and the built-in ground";
    const double plain = share(image, FacilitySceneBuilder::baseSurfaceColour(), QRect(), 0.05f);
    EXPECT_GT(plain, 0.005) << "the one without its image";
    EXPECT_NEAR(imageShare(image, orangeColour), plain, plain * 0.35) << "the image over the other";
}

} // namespace view3d_materials_test
