// Lane-change restriction items over the restrictions a lane holds: made after loading (none for
// a whole-lane restriction), cut at the lane's end, following handle drags into the lane's record
// (within the lane, never shorter than 1 m), deleted with their record only, and the outline the
// 3D export asks for.
#include <gtest/gtest.h>

#include "CopyTools.h"
#include "GLane.h"
#include "GLimitLane.h"
#include "GLink.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsView.h"
#include "IKovaModel.h"
#include "IModelNet.h"
#include "KovaInterface.h"
#include "KovaModelRunFixture.h"
#include "NetInterface.h"

namespace limit_lane_item_test {

class LimitLaneItemTest : public kovatest::ModelRunFixture
{
protected:
    void SetUp() override
    {
        ModelRunFixture::SetUp();
        if (HasFatalFailure())
            return;
        mLane = GLink::iToGLink(mBuilt.entryLinks.first())->mlGLane.first();
    }
    IModelNet* toolsNet() const { return gpModelManager->findModel(ModelTypes::toolsModel)->modelNet(); }
    _LaneLimitChange add(double location, double length, bool fullLane = false)
    {
        _LaneLimitChange r;
        r.location = location;
        r.length = length;
        r.fullLane = fullLane;
        r.direction = 1;
        r.laneId = mLane->id();
        return mLane->addLimitChange(r);
    }
    QList<GLimitLane*> items() const
    {
        QList<GLimitLane*> found;
        for (CustomerGraphicsObject* item : gpScene->mlCustomerItem)
            if (auto* limit = dynamic_cast<GLimitLane*>(item))
                found.append(limit);
        return found;
    }
    _LaneLimitChange stored(qlonglong id) const
    {
        for (const _LaneLimitChange& r : mLane->limitChanges())
            if (r.id == id)
                return r;
        return {};
    }
    double along(const QPointF& scenePoint) const
    {
        return gGeometryTools.distToFirstPoint(scenePoint, mLane->rightBreakPoints());
    }

    GLane* mLane = nullptr;
};

TEST_F(LimitLaneItemTest, LoadedRestrictionsGetItemsAlongTheirLane)
{
    const double laneLength = gGeometryTools.lengthOfLine(mLane->rightBreakPoints());
    const _LaneLimitChange middle = add(50, 100);
    add(laneLength - 20, 100);
    add(0, 0, true);
    toolsNet()->afterLoadNet();

    const QList<GLimitLane*> limits = items();
    ASSERT_EQ(limits.size(), 2) << "a whole-lane restriction gets no item";
    GLimitLane* first = limits.at(0)->record().id == middle.id ? limits.at(0) : limits.at(1);
    GLimitLane* last = first == limits.at(0) ? limits.at(1) : limits.at(0);
    EXPECT_NEAR(along(first->startPoint()), 50, 1e-6);
    EXPECT_NEAR(along(first->endPoint()), 150, 1e-6);
    EXPECT_EQ(first->parentItem(), GLink::iToGLink(mBuilt.entryLinks.first())) << "a child of its link";

    EXPECT_NEAR(last->record().length, 20, 1e-6) << "cut at the lane's end";
    EXPECT_EQ(last->endPoint(), mLane->rightBreakPoints().last());

    // The 3D export's outline: centred on the origin.
    const QPolygonF outline = first->extension(1025).value<QPolygonF>();
    ASSERT_FALSE(outline.isEmpty());
    QPointF mean;
    for (const QPointF& p : outline)
        mean += p;
    mean /= outline.size();
    EXPECT_NEAR(mean.x(), 0, 1e-6);
    EXPECT_NEAR(mean.y(), 0, 1e-6);
}

TEST_F(LimitLaneItemTest, HandleDragsMoveTheRestrictionInItsLane)
{
    const _LaneLimitChange r = add(50, 100);
    toolsNet()->afterLoadNet();
    ASSERT_EQ(items().size(), 1);
    GLimitLane* limit = items().first();
    const QList<QPointF> edge = mLane->rightBreakPoints();

    // The start dragged to 80 m along the lane.
    limit->startHandle()->setPos(limit->mapFromScene(gGeometryTools.pointOnLine(edge, 80)));
    EXPECT_NEAR(stored(r.id).location, 80, 1e-6) << "written back into the lane";
    EXPECT_NEAR(stored(r.id).length, 70, 1e-6);

    // The start dragged before the lane's start: location 0.
    const QPointF before = edge.first() + (edge.first() - edge.at(1)) / QLineF(edge.first(), edge.at(1)).length() * 30;
    limit->startHandle()->setPos(limit->mapFromScene(before));
    EXPECT_NEAR(stored(r.id).location, 0, 1e-6);
    EXPECT_NEAR(stored(r.id).length, 150, 1e-6);

    // The end dragged to less than 1 m behind the start: the record stays.
    limit->endHandle()->setPos(limit->mapFromScene(gGeometryTools.pointOnLine(edge, 0.5)));
    EXPECT_NEAR(stored(r.id).location, 0, 1e-6);
    EXPECT_NEAR(stored(r.id).length, 150, 1e-6);
}

TEST_F(LimitLaneItemTest, DeletingAnItemRemovesExactlyItsRecord)
{
    const _LaneLimitChange gone = add(10, 30);
    const _LaneLimitChange kept = add(100, 30);
    toolsNet()->afterLoadNet();
    GLimitLane* item = items().at(0)->record().id == gone.id ? items().at(0) : items().at(1);
    EXPECT_TRUE(toolsNet()->removeItemFromScene(item));
    ASSERT_EQ(mLane->limitChanges().size(), 1);
    EXPECT_EQ(mLane->limitChanges().first().id, kept.id);
    EXPECT_EQ(items().size(), 1);
}

TEST_F(LimitLaneItemTest, AMovedLinkTakesItsRestrictionsAlongUnchanged)
{
    const _LaneLimitChange r = add(50, 100);
    toolsNet()->afterLoadNet();
    ASSERT_EQ(items().size(), 1);
    GLimitLane* limit = items().first();
    ILink* link = mBuilt.entryLinks.first();
    ASSERT_TRUE(gpKovaInterface && gpKovaInterface->netInterface());
    // Moved as the window moves links: with a view whose move flag the items see while they follow.
    GraphicsView view(nullptr);
    GraphicsView* previous = gpView;
    gpView = &view;
    gpKovaInterface->netInterface()->moveLinks({link}, QPointF(30, 40), UnitOfMeasure::Default);
    // ... and moved back as the view's drag finishes it and an undo does (the flag down).
    CopyTools tools;
    tools.moveGLink(GLink::iToGLink(link), QPointF(-60, -80), true);
    tools.moveGLink(GLink::iToGLink(link), QPointF(30, 40), true);
    gpView = previous;

    EXPECT_NEAR(stored(r.id).location, 50, 1e-6) << "the restriction keeps its place on the lane";
    EXPECT_NEAR(stored(r.id).length, 100, 1e-6);
    EXPECT_NEAR(along(limit->startPoint()), 50, 1e-6) << "its ends follow the moved lane";
    EXPECT_NEAR(along(limit->endPoint()), 150, 1e-6);
    EXPECT_NEAR(along(limit->startHandle()->scenePos()), 50, 1e-6);
    EXPECT_NEAR(along(limit->endHandle()->scenePos()), 150, 1e-6);
}

} // namespace limit_lane_item_test
