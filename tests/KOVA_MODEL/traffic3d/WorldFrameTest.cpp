// The world frame of the 3D view and its ground: the world unit from the background picture (or
// a 1500 m square), the ground quad's corners, height, extent and image repeats, and the ground
// image over a picture placed on the plan.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPixmap>

#include "BaseMap3D.h"
#include "GBackgroundMap.h"
#include "WorldFrame3D.h"

namespace world_frame_test {

QByteArray pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(WorldFrame3D, TheWorldUnitAndTheGroundQuadFollowTheBackground)
{
    struct
    {
        const char* what;
        QSize picture;
        double scale; // m per scene pixel
        float worldUnit, repeat, height, halfX, halfZ, extentX, extentZ;
        double widthMetres, heightMetres;
    } const cases[] = {
        {"no picture, 1 m a pixel", {}, 1.0, 75, 10, -0.01f, 10, 10, 20, 20, 1500, 1500},
        {"no picture, 0.5 m a pixel", {}, 0.5, 150, 10, -0.01f, 10, 10, 20, 20, 1500, 1500},
        {"a wide picture", {2000, 1000}, 0.5, 100, 1, -0.001f, 10, 5, 20, 10, 1000, 500},
        {"a tall picture", {1000, 2000}, 1.0, 100, 1, -0.01f, 5, 10, 10, 20, 1000, 2000},
        {"a square picture", {400, 400}, 1.0, 20, 1, -0.01f, 10, 10, 20, 20, 400, 400},
        {"no scale: 1 m a pixel", {}, 0.0, 75, 10, -0.01f, 10, 10, 20, 20, 1500, 1500},
    };
    for (const auto& c : cases) {
        const WorldFrame3D frame = WorldFrame3D::of(c.picture, c.scale);
        EXPECT_EQ(frame.hasBackground, !c.picture.isEmpty()) << c.what;
        EXPECT_FLOAT_EQ(frame.worldUnit, c.worldUnit) << c.what;
        EXPECT_FLOAT_EQ(frame.repeat, c.repeat) << c.what;
        EXPECT_FLOAT_EQ(frame.groundHeight, c.height) << c.what;
        EXPECT_FLOAT_EQ(frame.extent[0], c.extentX) << c.what;
        EXPECT_FLOAT_EQ(frame.extent[1], c.extentZ) << c.what;
        EXPECT_DOUBLE_EQ(frame.backgroundWidth, c.widthMetres) << c.what;
        EXPECT_DOUBLE_EQ(frame.backgroundHeight, c.heightMetres) << c.what;
        ASSERT_EQ(frame.groundVertices.size(), 48) << c.what;
        // (-x, +z) (0, T); (+x, +z) (T, T); (+x, -z) (T, 0) twice; (-x, -z) (0, 0); (-x, +z) (0, T).
        const float sx[6] = {-1, 1, 1, 1, -1, -1}, sz[6] = {1, 1, -1, -1, -1, 1};
        for (int v = 0; v < 6; ++v) {
            const float* p = frame.groundVertices.constData() + 8 * v;
            EXPECT_FLOAT_EQ(p[0], sx[v] * c.halfX) << c.what << " vertex " << v;
            EXPECT_FLOAT_EQ(p[1], c.height) << c.what << " vertex " << v;
            EXPECT_FLOAT_EQ(p[2], sz[v] * c.halfZ) << c.what << " vertex " << v;
            EXPECT_EQ(QVector3D(p[3], p[4], p[5]), QVector3D(0, 1, 0)) << c.what;
            EXPECT_FLOAT_EQ(p[6], sx[v] > 0 ? c.repeat : 0) << c.what << " vertex " << v;
            EXPECT_FLOAT_EQ(p[7], sz[v] > 0 ? c.repeat : 0) << c.what << " vertex " << v;
        }
    }
}

TEST(WorldFrame3D, PictureBytesThatDoNotDecodeCountAsNone)
{
    EXPECT_TRUE(WorldFrame3D::ofPicture(pngOf(2000, 1000), 0.5).hasBackground);
    EXPECT_FLOAT_EQ(WorldFrame3D::ofPicture(pngOf(2000, 1000), 0.5).worldUnit, 100);
    for (const QByteArray& bytes : {QByteArray(), QByteArray("not a picture"), pngOf(2000, 1000).left(40)}) {
        const WorldFrame3D frame = WorldFrame3D::ofPicture(bytes, 1.0);
        EXPECT_FALSE(frame.hasBackground) << bytes.size();
        EXPECT_FLOAT_EQ(frame.worldUnit, 75) << "never 0, whatever the bytes: " << bytes.size();
    }
}

TEST(BaseMap3D, TheGroundTakesThePictureAtHalfSizeWhereThePlanShowsIt)
{
    const WorldFrame3D frame = WorldFrame3D::of(QSize(), 1.0);
    // Without a picture: the frame's quad with the built-in image, repeated.
    const BaseMap3D::Placement plain = BaseMap3D::placementOf(frame, nullptr, frame.worldUnit);
    EXPECT_FALSE(plain.fromPicture);
    EXPECT_FALSE(plain.image.isNull());
    EXPECT_EQ(plain.vertices, frame.groundVertices);
    const QImage tile = BaseMap3D::builtInGroundImage();
    EXPECT_EQ(BaseMap3D::builtInGroundImage(), tile);

    // Roads within the square, with their margin: the square as it is.
    EXPECT_EQ(BaseMap3D::placementOf(frame, nullptr, frame.worldUnit, {-4, 0, -4}, {4, 0, 4}).vertices,
              frame.groundVertices);
    // Roads reaching past its east and south (+z) edges: the ground grows over them by a quarter
    // of their larger side, the image keeping its density of ten repeats across 20 units.
    const BaseMap3D::Placement grown = BaseMap3D::placementOf(frame, nullptr, frame.worldUnit, {2, 0, 0}, {14, 0, 8});
    EXPECT_EQ(grown.low(), QVector3D(-10, -0.01f, -10));
    EXPECT_EQ(grown.high(), QVector3D(17, -0.01f, 11));
    EXPECT_FLOAT_EQ(grown.vertices.at(8 + 6), 13.5f) << "(+x, +z): u = 10 x 27 / 20";
    EXPECT_FLOAT_EQ(grown.vertices.at(8 + 7), 10.5f) << "v = 10 x 21 / 20";

    GBackgroundMap map;
    GBackgroundMap empty;
    EXPECT_FALSE(BaseMap3D::placementOf(frame, &empty, frame.worldUnit).fromPicture) << "an item without a picture";
    QPixmap picture(400, 200);
    picture.fill(Qt::magenta);
    map.setPixmap(picture);
    // Unscaled at the origin: 20 world units wide at a world unit of 20 pixels.
    BaseMap3D::Placement placed = BaseMap3D::placementOf(frame, &map, 20);
    ASSERT_TRUE(placed.fromPicture);
    EXPECT_EQ(placed.image.size(), QSize(200, 100));
    EXPECT_EQ(placed.low(), QVector3D(-10, -0.001f, -5));
    EXPECT_EQ(placed.high(), QVector3D(10, -0.001f, 5));
    EXPECT_FLOAT_EQ(placed.vertices.at(6), 0) << "(-x, +z) takes (0, 1): the picture once";
    EXPECT_FLOAT_EQ(placed.vertices.at(7), 1);
    // Scaled twice and moved on the plan: the ground goes with it.
    map.setScaleFactor(2.0);
    map.setPos(100, -40);
    placed = BaseMap3D::placementOf(frame, &map, 20);
    EXPECT_EQ(placed.low(), QVector3D(-15, -0.001f, -12));
    EXPECT_EQ(placed.high(), QVector3D(25, -0.001f, 8));
}

} // namespace world_frame_test
