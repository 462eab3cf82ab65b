// The 2D item of a 3D array object (scale 1: a pixel is a metre): file kinds, the dashed border
// lists, the handle heights, the handles of a row of models (spacings below 1 m and not positive
// included), the length applied along the start-to-end line, and the item put on the scene by a
// load, whose moved handle a save writes back.
#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <cmath>
#include <memory>

#include "GVertex.h"
#include "KovaDbGlobals.h"
#include "Scene3DTables.h"
#include "Traffic3DFixture.h"
#include "Vertex.h"
#include "gflowerbed.h"

namespace flowerbed_item_test {

using traffic3d_test::Traffic3DFixture;

// An array object along a straight line on the x axis with handles at the given x (pixels), width
// 2 m; the handles are freed with it.
struct Bed
{
    // Needs at least one x, since first() and last() are read from the list. The handles go in
    // before the end points and the height range, and adjust() comes last so that it works on the
    // complete set.
    explicit Bed(const QList<double>& xs, float startHeight = 0, float endHeight = 0)
    {
        item = std::make_unique<gflowerbed>();
        item->setWidth(2);
        for (double x : xs)
            item->vertices << new GVertex(x, 0, true, item.get());
        item->setStartPoint(QVector3D(float(xs.first()), 0, startHeight));
        item->setEndPoint(QVector3D(float(xs.last()), 0, endHeight));
        item->setHeightRange(startHeight, endHeight);
        item->adjust();
    }
    // The body runs before the item member is destroyed, so the handles go while the item they
    // were built with still exists. It walks the list as it stands at that moment, including
    // handles that rebuildVertices() put there.
    ~Bed()
    {
        for (GVertex* handle : item->vertices)
            delete handle;
    }
    QList<double> handleXs() const
    {
        QList<double> xs;
        for (GVertex* handle : item->vertices)
            xs << handle->scenePos().x();
        return xs;
    }
    std::unique_ptr<gflowerbed> item;
};

// A size mismatch returns from this helper before any index is used, but the calling test carries
// on. The tolerance is 0.1 mm at this scale.
void expectNear(const QList<double>& got, const QList<double>& want, const char* what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (int k = 0; k < got.size(); ++k)
        EXPECT_NEAR(got[k], want[k], 1e-4) << what << " handle " << k;
}

TEST(FlowerbedItem, FileKindsByExtension)
{
    struct Case
    {
        const char* path;
        int kind;
    };
    // Case is ignored and only the last suffix counts, so "x.obj.txt" is 0 although it contains
    // ".obj". "jpeg" is not taken as "jpg".
    const Case cases[] = {{"a/tree.OBJ", 1}, {"b.fbx", 1},  {"*.jpg", 2}, {"c/d.PNG", 2},
                          {"e.jpeg", 0},     {"no dot", 0}, {"", 0},      {"x.obj.txt", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(gflowerbed::fileKind(QString::fromUtf8(c.path)), c.kind) << c.path;
}

TEST_F(Traffic3DFixture, ADashedArrayObjectAddsADashEndAfterEveryBorderPoint)
{
    struct Case
    {
        int lineType;
        float dash;
        int points;
    };
    // Only line type 2 with a dash above zero doubles the lists; a zero dash or another type
    // leaves one border point per handle.
    for (const Case& c : {Case{2, 1, 4}, Case{2, 0, 2}, Case{0, 1, 2}, Case{1, 1, 2}}) {
        SCOPED_TRACE(c.lineType);
        SCOPED_TRACE(c.dash);
        Bed bed({0, 10});
        bed.item->lineType = c.lineType;
        bed.item->dashLength = c.dash;
        bed.item->adjust();
        ASSERT_EQ(bed.item->borderPointsA3D.size(), c.points);
        ASSERT_EQ(bed.item->borderPointsB3D.size(), c.points);
        EXPECT_FLOAT_EQ(bed.item->length(), 10);
        // With a dash of 1, the handles at 0 and 10 give the pairs 0, 1 and 10, 11. The last dash
        // end runs past the end handle, yet length() stays 10.
        const QList<float> xs = c.points == 4 ? QList<float>{0, 1, 10, 11} : QList<float>{0, 10};
        for (int k = 0; k < c.points; ++k) {
            EXPECT_NEAR(bed.item->borderPointsA3D[k].x(), xs[k], 1e-4) << k;
            EXPECT_NEAR(bed.item->borderPointsB3D[k].x(), xs[k], 1e-4) << k;
            // The absolute difference leaves open which of the two lists lies on which side of the
            // line.
            EXPECT_NEAR(std::abs(bed.item->borderPointsA3D[k].y() - bed.item->borderPointsB3D[k].y()), 2, 1e-4)
                << "the strip is 2 m wide";
        }
    }
}

TEST_F(Traffic3DFixture, HandleHeightsFollowTheShareOfTheLength)
{
    // The middle handle is 30 m along 100 m, so its height is 0 + 10 * 30 / 100 = 3.
    Bed bed({0, 30, 100}, 0, 10);
    const QList<double> heights = {bed.item->vertices[0]->vertex()->z, bed.item->vertices[1]->vertex()->z,
                                   bed.item->vertices[2]->vertex()->z};
    expectNear(heights, {0, 3, 10}, "heights");
    for (GVertex* handle : bed.item->vertices)
        EXPECT_DOUBLE_EQ(handle->zValue(), bed.item->vertices.first()->zValue()) << "one stacking value";
}

TEST_F(Traffic3DFixture, ARowOfModelsGetsOneHandlePerModel)
{
    struct Case
    {
        const char* what;
        double length;
        float spacing;
        bool done;
        QList<double> handles;
    };
    QList<double> everyHalfMetre, everyHalfMetreAndEnd;
    // 21 positions, from 0 to 10 with both ends included.
    for (int k = 0; k <= 20; ++k)
        everyHalfMetre << 0.5 * k;
    everyHalfMetreAndEnd = everyHalfMetre;
    everyHalfMetreAndEnd << 10.3;
    // The end handle is dropped only when the whole metres of the length are a multiple of the
    // spacing: 10.4 counts as 10, which 2 divides, so the row stops at 10. With 9 by 2 the steps
    // stop at 8 and the end at 9 is kept.
    const Case cases[] = {
        {"9 m by 2: the end stays", 9, 2, true, {0, 2, 4, 6, 8, 9}},
        {"10.4 m by 2: whole metres divide, the end goes", 10.4, 2, true, {0, 2, 4, 6, 8, 10}},
        {"10 m by 0.5: a point on the end takes its place", 10, 0.5f, true, everyHalfMetre},
        {"10.3 m by 0.5: the end stays", 10.3, 0.5f, true, everyHalfMetreAndEnd},
        {"a spacing of 0 is refused", 9, 0, false, {0, 4, 9}},
        {"a negative spacing is refused", 9, -1, false, {0, 4, 9}},
    };
    for (const Case& c : cases) {
        // The inner handle at 4 tells a refusal from a rebuild: a refused spacing must leave 0, 4
        // and the end as they were.
        Bed bed({0, 4, c.length});
        bed.item->modelSpacing = c.spacing;
        EXPECT_EQ(bed.item->rebuildVertices(), c.done) << c.what;
        expectNear(bed.handleXs(), c.handles, c.what);
    }
}

TEST_F(Traffic3DFixture, TheLengthIsLaidAlongTheStartToEndLine)
{
    Bed bed({0, 4, 10});
    // The expected positions are checked after applyLength(), which keeps the start and moves the
    // end to 0 + 25 along the x axis. The inner handle at 4 stays put.
    bed.item->setLength(25);
    ASSERT_TRUE(bed.item->applyLength());
    expectNear(bed.handleXs(), {0, 4, 25}, "the end moved to 25 m");
    EXPECT_FLOAT_EQ(bed.item->endPoint.x(), 25);
    EXPECT_FLOAT_EQ(bed.item->length(), 25);

    Bed point({3, 3});
    point.item->setLength(25);
    EXPECT_FALSE(point.item->applyLength()) << "no direction when the ends coincide";
    expectNear(point.handleXs(), {3, 3}, "unchanged");
}

TEST_F(Traffic3DFixture, ALoadedArrayObjectIsOnTheSceneAndASaveKeepsItsMovedHandle)
{
    FlowerbedRow row;
    row.id = 7;
    row.width = 3;
    row.length = 40;
    // All three stored heights are 0.5, so the 2 expected on the last handle after the load can
    // only come from secondHeight. The two 20 m segments add up to the row's length of 40.
    row.vertices = {{100, -300, 0.5f}, {120, -300, 0.5f}, {140, -300, 0.5f}};
    row.modelSpace = 5;
    row.modelPath = QStringLiteral("Models3D/交通绿化/tree4.obj");
    row.secondHeight = 2;
    net().state().flowerbeds = {row};
    // Saving and reloading makes the items come from the stored row rather than from the state set
    // just above.
    ASSERT_TRUE(save());
    reload();
    const QList<gflowerbed*> items = net().flowerbedItems();
    ASSERT_EQ(items.size(), 1);
    gflowerbed* bed = items.first();
    ASSERT_TRUE(bed);
    EXPECT_TRUE(bed->scene()) << "on the network scene";
    EXPECT_EQ(bed->objectId(), 7);
    ASSERT_EQ(bed->vertices.size(), 3);
    EXPECT_NEAR(bed->vertices.last()->vertex()->z, 2, 1e-6) << "the end height";
    EXPECT_EQ(bed->borderPointsA.size(), 3);

    // The middle handle moves 10 m sideways, and adjust() runs before the save so that the item's
    // derived geometry follows the new position.
    bed->vertices[1]->setPos(120, -310);
    bed->adjust();
    ASSERT_TRUE(save());
    // The tables are read into a separate state, so the checks see what was written and not what
    // the scene holds. The predicate accepts every value it is given.
    Scene3DState stored;
    ASSERT_TRUE(Scene3DTables::load(gDB, stored, [](int) { return true; }));
    ASSERT_EQ(stored.flowerbeds.size(), 1);
    ASSERT_EQ(stored.flowerbeds[0].vertices.size(), 3);
    EXPECT_EQ(stored.flowerbeds[0].vertices[1].toVector2D(), QVector2D(120, -310)) << "moved";
    // Each half now spans 20 by 10, about 22.36 m, so the stored length must be about 44.72 and no
    // longer 40.
    EXPECT_NEAR(stored.flowerbeds[0].length, 2 * std::hypot(20.0, 10.0), 1e-3) << "the polyline's length";
}

} // namespace flowerbed_item_test
