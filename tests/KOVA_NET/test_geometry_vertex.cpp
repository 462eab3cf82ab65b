// Foot points between vertex handles and the handle-list operations. The handles here are
// plain ellipse items; the operations only use their positions.
#include <gtest/gtest.h>

#include <QGraphicsEllipseItem>
#include <QGraphicsRectItem>

#include <memory>
#include <vector>

#include "GeometryTools.h"
#include "NetTestSupport.h"

using nettest::pointNear;

namespace {

using Handle = QGraphicsEllipseItem;
using HandleProof = BasicProof<Handle>;

// Owns a chain of handles at the given scene positions.
struct Chain
{
    explicit Chain(const QList<QPointF>& positions)
    {
        for (const QPointF& p : positions) {
            owned.push_back(std::make_unique<Handle>(-1, -1, 2, 2));
            owned.back()->setPos(p);
            handles.append(owned.back().get());
        }
    }
    std::vector<std::unique_ptr<Handle>> owned;
    QList<Handle*> handles;
};

} // namespace

TEST(GeometryProof, FootBetweenTwoHandles)
{
    Chain chain({{0, 0}, {10, 5}});
    const HandleProof proof(QPointF(5, 10), chain.handles[0], chain.handles[1]);
    // Foot of (5, 10) on y = x/2: (8, 4).
    EXPECT_TRUE(pointNear(proof.mPoint, QPointF(8, 4), 1e-12));
    EXPECT_EQ(proof.fromGVertex(), chain.handles[0]);
    EXPECT_EQ(proof.toGVertex(), chain.handles[1]);
    EXPECT_EQ(proof.mQueryPoint, QPointF(5, 10));
    EXPECT_TRUE(proof.isBetweenTwoGVertex());
    EXPECT_EQ(chain.handles[1]->pos(), QPointF(10, 5)); // nothing moved

    const HandleProof beyond(QPointF(30, 0), chain.handles[0], chain.handles[1]);
    EXPECT_FALSE(beyond.isBetweenTwoGVertex()); // foot x 24 lies right of both

    const HandleProof none;
    EXPECT_EQ(none.mPoint, QPointF(0, 0));
    EXPECT_EQ(none.fromGVertex(), nullptr);
    EXPECT_FALSE(none.isBetweenTwoGVertex());
    const HandleProof half(QPointF(1, 1), chain.handles[0], nullptr);
    EXPECT_EQ(half.mPoint, QPointF(0, 0));
    EXPECT_FALSE(half.isBetweenTwoGVertex());
}

TEST(GeometryProof, AxisParallelHandlesMoveTheToHandle)
{
    {
        Chain vertical({{0, 0}, {0, 10}});
        const HandleProof proof(QPointF(3, 5), vertical.handles[0], vertical.handles[1]);
        EXPECT_DOUBLE_EQ(vertical.handles[1]->x(), 1e-4);
        EXPECT_DOUBLE_EQ(vertical.handles[1]->y(), 10);
        // The foot comes from the positions before the move: on x = 0.
        EXPECT_TRUE(pointNear(proof.mPoint, QPointF(0, 5), 1e-5));
        EXPECT_TRUE(proof.isBetweenTwoGVertex());
    }
    {
        Chain horizontal({{0, 0}, {10, 0}});
        const HandleProof proof(QPointF(3, 5), horizontal.handles[0], horizontal.handles[1]);
        EXPECT_DOUBLE_EQ(horizontal.handles[1]->x(), 10);
        EXPECT_DOUBLE_EQ(horizontal.handles[1]->y(), 1e-4);
        EXPECT_TRUE(pointNear(proof.mPoint, QPointF(3, 0), 1e-12));
    }
    {
        // A handle with a parent: the test uses scene positions, the move its own position.
        QGraphicsRectItem parent(0, 0, 1, 1);
        parent.setPos(100, 0);
        auto from = std::make_unique<Handle>(-1, -1, 2, 2);
        from->setPos(100, 0);
        auto to = std::make_unique<Handle>(-1, -1, 2, 2, &parent);
        to->setPos(0, 20); // scene (100, 20)
        const HandleProof proof(QPointF(90, 10), from.get(), to.get());
        EXPECT_DOUBLE_EQ(to->x(), 1e-4);
        EXPECT_TRUE(pointNear(proof.mPoint, QPointF(100, 10), 1e-5));
        to->setParentItem(nullptr);
    }
}

TEST(GeometryProof, NearestProofOverAChain)
{
    Chain chain({{0, 0}, {10, 5}, {20, 0}});
    const HandleProof proof = gGeometryTools.getNearestProofFromPointToGVertexes(QPointF(15, 5), chain.handles);
    // On the first pair the foot (14, 7) lies past both handles; on the second it is (14, 3).
    EXPECT_TRUE(pointNear(proof.mPoint, QPointF(14, 3), 1e-12));
    EXPECT_EQ(proof.fromGVertex(), chain.handles[1]);
    EXPECT_EQ(proof.toGVertex(), chain.handles[2]);

    Chain single({{0, 0}});
    const HandleProof miss = gGeometryTools.getNearestProofFromPointToGVertexes(QPointF(1, 1), single.handles);
    EXPECT_EQ(miss.mPoint, QPointF(100000, 100000));
    EXPECT_EQ(miss.fromGVertex(), nullptr);
    EXPECT_EQ(miss.toGVertex(), nullptr);
    const HandleProof empty = gGeometryTools.getNearestProofFromPointToGVertexes(QPointF(1, 1), QList<Handle*>());
    EXPECT_EQ(empty.mPoint, QPointF(100000, 100000));
}

TEST(GeometryProof, NearestHandleAndHandleBounds)
{
    Chain chain({{5, 5}, {1, 8}, {3, 2}});
    EXPECT_EQ(GeometryTools::getNearestGVertexFromPointToGVertexes(QPointF(2, 8), chain.handles), chain.handles[1]);
    EXPECT_EQ(GeometryTools::getNearestGVertexFromPointToGVertexes(QPointF(4, 4), chain.handles), chain.handles[0]);
    // Nothing within 100000: the first handle.
    EXPECT_EQ(GeometryTools::getNearestGVertexFromPointToGVertexes(QPointF(0, 200000), chain.handles),
              chain.handles[0]);
    EXPECT_EQ(GeometryTools::getNearestGVertexFromPointToGVertexes(QPointF(0, 0), QList<Handle*>()), nullptr);

    // Started afresh from the first (minima) and last (maxima) handle, whatever came in.
    double minX = -1000, minY = -1000, maxX = 1000, maxY = 1000;
    gGeometryTools.GetMinMaxXYFromVertexList(chain.handles, minX, minY, maxX, maxY);
    EXPECT_EQ(minX, 1);
    EXPECT_EQ(minY, 2);
    EXPECT_EQ(maxX, 5);
    EXPECT_EQ(maxY, 8);
    gGeometryTools.GetMinMaxXYFromVertexList(QList<Handle*>(), minX, minY, maxX, maxY);
    EXPECT_EQ(minX, 1);
    EXPECT_EQ(maxY, 8);
}
