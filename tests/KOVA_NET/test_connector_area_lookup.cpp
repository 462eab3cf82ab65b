// Which connector area a connector joins when the areas are looked up through their centres:
// one area per junction of a street grid, the first listed of two overlapping areas, an area
// whose links moved, and a list changed behind the link items' back.
#include "NetItemFixture.h"

#include "GConnectorArea.h"
#include "GVertex.h"
#include "Vertex.h"

using namespace nettest;

namespace connector_area_lookup_test {

class ConnectorAreaLookupTest : public NetItemFixture
{
protected:
    // An area listed in the scene with one member.
    GConnectorArea* areaWith(GConnector* member)
    {
        auto* area = new GConnectorArea(static_cast<QGraphicsItem*>(nullptr));
        area->addGConnector(member);
        mScene->mlGConnectorArea.append(area);
        mScene->addItem(area);
        return area;
    }
    void moveLink(GLink* link, QPointF offset)
    {
        for (Vertex* v : link->mpLink->mlVertex) {
            v->x += offset.x();
            v->y += offset.y();
        }
        for (GVertex* handle : link->mlGVertex)
            handle->setPos(handle->vertex()->x, handle->vertex()->y);
        link->adjust();
    }
};

} // namespace connector_area_lookup_test
using namespace connector_area_lookup_test;

TEST_F(ConnectorAreaLookupTest, StreetGridGetsOneAreaPerJunction)
{
    // Eastbound and southbound two-lane links between junctions 300 m apart, ending 15 m short
    // of them; at each junction straight-on and turning connectors, as the builder's benchmark.
    constexpr int rows = 3, cols = 4;
    constexpr double spacing = 300, gap = 15;
    GLink* east[rows][cols];
    GLink* south[rows][cols];
    long id = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const double x = c * spacing, y = r * spacing;
            east[r][c] = addLink(++id, {{x + gap, y, 0}, {x + spacing - gap, y, 0}}, {3.5, 3.5});
            south[r][c] = addLink(++id, {{x, y + gap, 0}, {x, y + spacing - gap, 0}}, {3.5, 3.5});
        }
    QHash<GConnector*, QPoint> junctionOf;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            GLink* inWest = c > 0 ? east[r][c - 1] : nullptr;
            GLink* inNorth = r > 0 ? south[r - 1][c] : nullptr;
            if (inWest) {
                junctionOf.insert(joinConnector(++id, inWest, east[r][c], {{0, 0}, {1, 1}}), QPoint(c, r));
                junctionOf.insert(joinConnector(++id, inWest, south[r][c], {{0, 0}}), QPoint(c, r));
            }
            if (inNorth) {
                junctionOf.insert(joinConnector(++id, inNorth, south[r][c], {{0, 0}, {1, 1}}), QPoint(c, r));
                junctionOf.insert(joinConnector(++id, inNorth, east[r][c], {{1, 1}}), QPoint(c, r));
            }
        }
    // Every junction but the corner (0, 0) has connectors: one area each, holding exactly them.
    ASSERT_EQ(mScene->mlGConnectorArea.size(), rows * cols - 1);
    QSet<int> junctions; // column * 100 + row
    for (GConnectorArea* area : mScene->mlGConnectorArea) {
        ASSERT_FALSE(area->gConnectors().isEmpty());
        const QPoint at = junctionOf.value(area->gConnectors().first());
        EXPECT_FALSE(junctions.contains(at.x() * 100 + at.y()));
        junctions.insert(at.x() * 100 + at.y());
        for (GConnector* member : area->gConnectors())
            EXPECT_EQ(junctionOf.value(member), at);
        EXPECT_TRUE(pointNear(area->centerPoint(Default), QPointF(at.x() * spacing, at.y() * spacing), gap));
    }
    for (auto it = junctionOf.cbegin(); it != junctionOf.cend(); ++it) {
        GConnectorArea* area = it.key()->mpGConnectorArea;
        ASSERT_TRUE(mScene->mlGConnectorArea.contains(area));
        EXPECT_TRUE(area->gConnectors().contains(it.key()));
        for (GLaneConnector* glc : it.key()->gLaneConnectors())
            EXPECT_EQ(glc->parentItem(), area);
    }
    // No area left without children stays listed.
    for (GConnectorArea* area : mScene->mlGConnectorArea)
        EXPECT_FALSE(area->childItems().isEmpty());
}

TEST_F(ConnectorAreaLookupTest, FirstListedOfTwoOverlappingAreasIsJoined)
{
    GLink* a = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GLink* b = addLink(2, {{120, 0, 0}, {220, 0, 0}}, {3.5});
    GLink* c = addLink(3, {{120, 2, 0}, {220, 30, 0}}, {3.5});
    GConnector* ab = addConnector(12, a, b, {{0, 0}});
    GConnectorArea* first = areaWith(ab);
    GConnectorArea* second = areaWith(ab);
    GConnector* ac = addConnector(13, a, c, {{0, 0}});
    a->mlToGConnector.removeAll(ab); // only the new connector is filed
    a->adjustToConnectorArea(false);
    EXPECT_EQ(ac->mpGConnectorArea, first);

    // The list reordered outside the link items: the other area is now the first.
    mScene->mlGConnectorArea = {second, first};
    GLink* d = addLink(4, {{120, -2, 0}, {220, -30, 0}}, {3.5});
    GConnector* ad = addConnector(14, a, d, {{0, 0}});
    a->mlToGConnector = {ad};
    a->adjustToConnectorArea(false);
    EXPECT_EQ(ad->mpGConnectorArea, second);
}

TEST_F(ConnectorAreaLookupTest, AreaWhoseLinksMovedIsFoundWhereItIsNow)
{
    GLink* a = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
    GLink* b = addLink(2, {{120, 0, 0}, {220, 0, 0}}, {3.5});
    GLink* e = addLink(5, {{0, 1000, 0}, {100, 1000, 0}}, {3.5});
    GLink* f = addLink(6, {{120, 1000, 0}, {220, 1000, 0}}, {3.5});
    GConnector* ef = addConnector(56, e, f, {{0, 0}});
    GConnectorArea* far = areaWith(ef);
    GConnector* ab = joinConnector(12, a, b, {{0, 0}});
    // Far away when ab was filed: ab made its own area.
    EXPECT_NE(ab->mpGConnectorArea, far);
    GConnectorArea* near = ab->mpGConnectorArea;
    ASSERT_EQ(mScene->mlGConnectorArea, (QList<GConnectorArea*>{far, near}));

    // e and f move onto a and b: the far area now lies at the same junction and is listed first.
    moveLink(e, QPointF(0, -1000));
    moveLink(f, QPointF(0, -1000));
    ef->adjust();
    far->unitGConnectors();
    GLink* c = addLink(3, {{120, 2, 0}, {220, 30, 0}}, {3.5});
    GConnector* ac = addConnector(13, a, c, {{0, 0}});
    a->mlToGConnector = {ac};
    a->adjustToConnectorArea(false);
    EXPECT_EQ(ac->mpGConnectorArea, far);
}
