// Where the 3D view places the models stored with the network: a single object's scale and its
// write-back, the world box of a turned model, the grid of a surface object, the heights along
// an array object's row (start and end on one point included), its strips continuous and dashed,
// and the stored model paths made full.
#include <gtest/gtest.h>

#include <QDir>
#include <QGraphicsScene>
#include <cmath>
#include <memory>

#include "FileHelper.h"
#include "GBaseSurface.h"
#include "GVertex.h"
#include "PlacedModels3D.h"
#include "Vertex.h"
#include "gDatumMark.h"
#include "gflowerbed.h"

namespace placed_models_test {

// Handles made for an item in a test and freed with the helper.
struct Handles
{
    // Frees the handles when the helper leaves its scope, also when a failed ASSERT returns early
    // from the test.
    ~Handles()
    {
        for (GVertex* handle : made)
            delete handle;
    }
    GVertex* at(double x, double y, CustomerGraphicsObject* owner)
    {
        // The helper keeps ownership and hands out a bare pointer. Deleting a handle anywhere else
        // would free it twice.
        made << new GVertex(x, y, true, owner);
        return made.last();
    }
    QList<GVertex*> made;
};

TEST(PlacedModels, AMarksScaleIsPerLargestSideAndWrittenBackPerBaseScale)
{
    const QVector3D low(-1, 0, -4), high(1, 4, 4); // 2 x 4 x 8
    EXPECT_FLOAT_EQ(PlacedModels3D::largestExtent(low, high), 8);
    EXPECT_FLOAT_EQ(PlacedModels3D::largestExtent(QVector3D(), QVector3D()), 0);

    gDatumMark mark;
    // Declared after the mark and so destroyed before it: the handles go while their owner still
    // exists.
    Handles handles;
    mark.setAnchor(handles.at(0, 0, &mark));
    mark.row().position = QVector3D(2, 0.5f, 3);
    mark.row().euler = QVector3D(0, 90, 0);
    // With a wanted size of 1 on each side and a largest model side of 8, the base scale is 1 / 8
    // = 0.125.
    mark.row().modelLength = mark.row().modelWidth = mark.row().modelHeight = 1;
    // The placed scale is the base scale times the stored one, 0.125 * 2 = 0.25, and writing back
    // divides by the base scale again. A stored 0 is read as 0.5, giving 0.0625, and comes back as
    // 0.5, so the row does not keep its 0.
    struct
    {
        float storedScale;
        double scale, writtenBack;
    } const cases[] = {{0, 0.0625, 0.5}, {2, 0.25, 2}, {0.5f, 0.0625, 0.5}};
    for (const auto& c : cases) {
        mark.row().scale = c.storedScale;
        ModelInfo info = PlacedModels3D::markPlacement(mark, 8);
        EXPECT_DOUBLE_EQ(info.baseScale, 0.125) << c.storedScale;
        EXPECT_DOUBLE_EQ(info.scale, c.scale) << c.storedScale;
        PlacedModels3D::updateModelInfo(info, low, high);
        // The factor 10 turns world units into scene units: the row's x = 2 and z = 3 put the
        // handle at (20, 30), and the height 0.5 has no place in the plan.
        PlacedModels3D::writeBack(info, mark, 10);
        EXPECT_FLOAT_EQ(mark.row().scale, float(c.writtenBack)) << c.storedScale;
    }
    EXPECT_EQ(mark.anchor()->scenePos(), QPointF(20, 30)) << "the handle at (f x, f z)";
    EXPECT_EQ(mark.centre(), QPointF(20, 30));
    // An empty model (a file that did not load) divides by nothing.
    EXPECT_DOUBLE_EQ(PlacedModels3D::markPlacement(mark, 0).baseScale, 1);
}

TEST(PlacedModels, TheWorldBoxFollowsScaleTurnAndPlace)
{
    ModelInfo info;
    info.position = QVector3D(10, 0, 0);
    info.rotation = QVector3D(0, 90, 0); // x goes to -z
    // Length acts on x, height on y and width on z, each multiplied by the common scale: 2 * 0.5 =
    // 1, 3 * 0.5 = 1.5 and 1 * 0.5 = 0.5. Three different factors make a mix-up of axes visible.
    info.lengthFactor = 2;
    info.heightFactor = 3;
    info.widthFactor = 1;
    info.scale = 0.5;
    // The box has to be taken from the turned corners: the quarter turn swaps the extents in x and
    // z, and the place then adds 10 to x only.
    PlacedModels3D::updateModelInfo(info, QVector3D(-1, 0, -1), QVector3D(1, 2, 1));
    // Scaled: x in [-1, 1], y in [0, 3], z in [-0.5, 0.5]; turned: x in [-0.5, 0.5], z in [-1, 1].
    const QVector3D wantLow(9.5f, 0, -1), wantHigh(10.5f, 3, 1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(info.boxMin[k], wantLow[k], 1e-5) << k;
        EXPECT_NEAR(info.boxMax[k], wantHigh[k], 1e-5) << k;
    }
    // Scale and turn leave the model's origin where it is, so it lands exactly on the position.
    EXPECT_EQ(info.modelMatrix.map(QVector3D()), QVector3D(10, 0, 0));
}

TEST(PlacedModels, ASurfaceObjectPutsOneModelOnEachGridPoint)
{
    GBaseSurface surface(nullptr);
    EXPECT_TRUE(PlacedModels3D::surfaceInstances(surface, 2).isEmpty()) << "no grid points, nothing";
    // The grid points carry no height of their own here; the 0.5 in the results comes from
    // areaHeight.
    surface.centerPositions = {QVector3D(1, 0, 2), QVector3D(3, 0, 4)};
    surface.areaHeight = 0.5f;
    // A size of 4 over the largest side 2 passed below gives a scale of 2, so the model point (1,
    // 1, 1) moves by (2, 2, 2) from its grid point (1, 0.5, 2) to (3, 2.5, 4).
    surface.modelLength = surface.modelWidth = surface.modelHeight = 4;
    const QList<QMatrix4x4> placed = PlacedModels3D::surfaceInstances(surface, 2);
    ASSERT_EQ(placed.size(), 2);
    EXPECT_EQ(placed.at(1).map(QVector3D()), QVector3D(3, 0.5f, 4));
    EXPECT_EQ(placed.at(0).map(QVector3D(1, 1, 1)), QVector3D(3, 2.5f, 4)) << "size per largest side";
}

TEST(PlacedModels, ARowRisesFromItsStartHeightToItsEndHeight)
{
    // Heights run in proportion to the way from start to end: 10 at the start and 30 at the end
    // give 20 half way, which is 2 after division by 10.
    struct
    {
        const char* what;
        QPointF start, end;
        QList<QPointF> handles;
        QList<float> heights; // world units, f = 10
    } const cases[] = {
        {"along the row", QPointF(0, 0), QPointF(100, 0), {QPointF(0, 0), QPointF(50, 0), QPointF(100, 0)}, {1, 2, 3}},
        // Start and end on one point: the start height throughout, not a division by zero.
        {"start and end coincide", QPointF(40, 40), QPointF(40, 40), {QPointF(40, 40), QPointF(60, 40)}, {1, 1}},
    };
    for (const auto& c : cases) {
        // A fresh row for each case, since the vertices are appended and would otherwise pile up
        // from case to case.
        gflowerbed row;
        Handles handles;
        for (const QPointF& p : c.handles)
            row.vertices << handles.at(p.x(), p.y(), &row);
        // Here the third component is the height and the second is the plan's y, all in scene
        // units, unlike the world positions, where y points up.
        row.startPoint = QVector3D(float(c.start.x()), float(c.start.y()), 10);
        row.endPoint = QVector3D(float(c.end.x()), float(c.end.y()), 30);
        row.modelLength = row.modelWidth = row.modelHeight = 1;
        const QList<QMatrix4x4> placed = PlacedModels3D::rowInstances(row, 1, 10);
        // One model stands on each handle. The sizes must agree before the loop, which reads the
        // expected heights and the handles by the same index.
        ASSERT_EQ(placed.size(), c.heights.size()) << c.what;
        for (int k = 0; k < placed.size(); ++k) {
            const QVector3D at = placed.at(k).map(QVector3D());
            EXPECT_TRUE(std::isfinite(at.y())) << c.what << " " << k;
            EXPECT_FLOAT_EQ(at.y(), c.heights.at(k)) << c.what << " " << k;
            EXPECT_FLOAT_EQ(at.x(), float(c.handles.at(k).x()) / 10) << c.what << " " << k;
        }
    }
}

TEST(PlacedModels, StripsCoverEverySegmentOrEveryOtherOne)
{
    struct
    {
        int points;
        bool dashed;
        // n points make n - 1 segments of two triangles each, so 5 points give 8. Dashed keeps the
        // first, third, fifth segment and so on: 4 and 5 points both leave two segments, hence 4
        // triangles, and 6 points leave three.
        int triangles;
    } const cases[] = {{2, false, 2}, {5, false, 8}, {1, false, 0}, {4, true, 4}, {5, true, 4}, {6, true, 6}};
    for (const auto& c : cases) {
        gflowerbed row;
        row.colorR = 255;
        for (int i = 0; i < c.points; ++i) {
            // The two borders are paired by index, so both lists grow together; a segment spans
            // points i and i + 1 of each.
            row.borderPointsA3D << QVector3D(float(10 * i), 0, 0);
            row.borderPointsB3D << QVector3D(float(10 * i), 5, 0);
        }
        const QVector<ColouredVertex> mesh = PlacedModels3D::stripMesh(row, 10, c.dashed);
        EXPECT_EQ(mesh.size(), 3 * c.triangles) << c.points << (c.dashed ? " dashed" : "");
        // A single point makes no segment and an empty mesh, on which first() must not be called.
        if (!mesh.isEmpty()) {
            EXPECT_FLOAT_EQ(mesh.first().colour[0], 1) << "0 to 255 read as 0 to 1";
            EXPECT_FLOAT_EQ(mesh.first().normal[1], 1) << "facing up";
        }
    }
}

TEST(PlacedModels, StoredPathsBecomeFiles)
{
    const QString models = FileHelper::models3dDir();
    // The folder's name comes from the helper, so the cases hold whatever the models folder is
    // called.
    const QString folder = QFileInfo(models).fileName();
    struct
    {
        // A leading models folder is recognised in upper or lower case and with either slash, and
        // is replaced by its full path. Absolute and empty paths come back unchanged.
        QString stored, file;
    } const cases[] = {
        {folder.toUpper() + QStringLiteral("/交通绿化/tree4.obj"), models + QStringLiteral("/交通绿化/tree4.obj")},
        {folder.toLower() + QStringLiteral("\\a\\b.obj"), models + QStringLiteral("/a/b.obj")},
        {QStringLiteral("/srv/models/c.obj"), QStringLiteral("/srv/models/c.obj")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlacedModels3D::absolutePath(c.stored).toStdString(), c.file.toStdString());
    // A relative path outside the models folder is made absolute too; only its ending is compared,
    // which leaves the base folder open.
    const QString other = PlacedModels3D::absolutePath(QStringLiteral("mine/d.obj"));
    EXPECT_TRUE(QDir::isAbsolutePath(other)) << other.toStdString();
    EXPECT_TRUE(other.endsWith(QLatin1String("/mine/d.obj")));
}

} // namespace placed_models_test
