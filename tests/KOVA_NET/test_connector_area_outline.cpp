// The outline of a connector area after each edit a user makes at a junction: it is always the
// union of its members' outlines computed anew and united in member order from nothing, point
// for point, and the scene finds the area where that union lies; the overlap answers the area
// keeps are the ones a fresh intersection gives.
#include <QGraphicsScene>

#include <functional>
#include <thread>

#include "CopyTools.h"
#include "GConnectorArea.h"
#include "GLaneConnector.h"
#include "GVertex.h"
#include "KovaTestAreaOutline.h"
#include "NetUnits.h"
#include "NetItemFixture.h"
#include "OneOper.h"

using namespace nettest;

namespace connector_area_outline_test {

class ConnectorAreaOutlineTest : public NetItemFixture
{
protected:
    // A two-way crossing at the origin: each arm has a two-lane link coming in and one going
    // out, 5 px either side of the arm's axis, ending and starting 15 px from the centre; every
    // link coming in is joined to the three going out on the other arms.
    void buildCrossing()
    {
        struct Arm
        {
            QPointF axis; // from the centre outwards
            QPointF side; // the side the link coming in keeps
        };
        const Arm arms[] = {{{-1, 0}, {0, 1}}, {{0, -1}, {-1, 0}}, {{1, 0}, {0, -1}}, {{0, 1}, {1, 0}}};
        long id = 0;
        for (const Arm& arm : arms) {
            const QPointF inFar = arm.axis * 300 + arm.side * 5, inNear = arm.axis * 15 + arm.side * 5;
            const QPointF outNear = arm.axis * 15 - arm.side * 5, outFar = arm.axis * 300 - arm.side * 5;
            mIn << addLink(++id, {{inFar.x(), inFar.y(), 0}, {inNear.x(), inNear.y(), 0}}, {3.5, 3.5});
            mOut << addLink(++id, {{outNear.x(), outNear.y(), 0}, {outFar.x(), outFar.y(), 0}}, {3.5, 3.5});
        }
        for (int from = 0; from < 4; ++from)
            for (int turn = 1; turn < 4; ++turn) {
                const int to = (from + turn) % 4;
                const QList<QPair<int, int>> lanes =
                    turn == 2 ? QList<QPair<int, int>>{{0, 0}, {1, 1}} : QList<QPair<int, int>>{{turn == 1 ? 1 : 0, 0}};
                mConnectorsMade << joinConnector(100 + 10 * from + to, mIn.at(from), mOut.at(to), lanes);
                SCOPED_TRACE(QString("connector %1 joined").arg(mConnectorsMade.size()).toStdString());
                expectWholeUnions();
            }
    }

    // Every listed area shows the whole union of its members, and the scene finds it at the
    // middle of each member's centre line exactly when the whole union holds that point.
    void expectWholeUnions()
    {
        ASSERT_FALSE(mScene->mlGConnectorArea.isEmpty());
        for (GConnectorArea* area : mScene->mlGConnectorArea) {
            ASSERT_FALSE(area->gConnectors().isEmpty());
            EXPECT_TRUE(kovatest::showsWholeUnion(area));
            const QPolygonF whole = kovatest::wholeUnion(area);
            int inside = 0;
            for (GConnector* member : area->gConnectors()) {
                const QList<QPointF>& line = member->centerPoints();
                ASSERT_FALSE(line.isEmpty());
                const QPointF middle = line.at(line.size() / 2);
                const bool held = whole.containsPoint(middle, Qt::OddEvenFill);
                inside += held;
                EXPECT_EQ(mScene->scene()->items(middle).contains(area), held);
            }
            EXPECT_GT(inside, 0);
        }
    }

    QList<GLink*> mIn;
    QList<GLink*> mOut;
    QList<GConnector*> mConnectorsMade;
};

} // namespace connector_area_outline_test

using namespace connector_area_outline_test;

TEST_F(ConnectorAreaOutlineTest, EveryEditAtAJunctionLeavesTheWholeUnion)
{
    buildCrossing();
    ASSERT_EQ(mConnectorsMade.size(), 12);
    ASSERT_EQ(mScene->mlGConnectorArea.size(), 1);

    GVertex* arriving = mIn.at(0)->mlGVertex.last();
    GVertex* leaving = mOut.at(2)->mlGVertex.first();
    GConnector* removed = mConnectorsMade.at(5);
    const struct
    {
        const char* name;
        std::function<void()> edit;
    } steps[] = {
        // The connectors of one link coming in lie first in the area, those of another later.
        {"end of a link coming in dragged", [&] { arriving->setPos(arriving->pos() + QPointF(0, 2)); }},
        {"start of a link going out dragged", [&] { leaving->setPos(leaving->pos() + QPointF(3, -1)); }},
        {"dragged point released",
         [&] {
             arriving->pressAt(arriving->pos());
             arriving->releaseAt(arriving->pos());
         }},
        {"connector removed", [&] { mScene->removeGConnector(removed, nullptr, true, false); }},
        {"removal undone", [&] { ASSERT_TRUE(CopyTools().restoreIncrement()); }},
        {"connector added to the built junction",
         [&] {
             joinConnector(200, mIn.at(1), mOut.at(1), {{1, 1}});
         }},
        {"outline zoomed, then united again",
         [&] {
             for (GConnectorArea* area : mScene->mlGConnectorArea) {
                 area->zoomPolygon(2);
                 area->unitGConnectors();
             }
         }},
        {"connector added after a zoom",
         [&] {
             for (GConnectorArea* area : mScene->mlGConnectorArea)
                 area->zoomPolygon(0.5);
             joinConnector(201, mIn.at(3), mOut.at(3), {{0, 1}});
             for (GConnectorArea* area : mScene->mlGConnectorArea)
                 area->unitGConnectors();
         }},
        {"link going out moved back",
         [&] {
             leaving->setPos(leaving->pos() - QPointF(3, -1));
             leaving->pressAt(leaving->pos());
             leaving->releaseAt(leaving->pos());
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.edit();
        expectWholeUnions();
    }
}

TEST_F(ConnectorAreaOutlineTest, KeptOverlapAnswersAreTheFreshIntersections)
{
    // ab runs straight along y = 0, ef 80 px below it; ag leaves a's end for g, which starts
    // at ef's middle, so that an area holding ag reaches ef.
    GLink* a = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
    GLink* b = addLink(2, {{120, 0, 0}, {220, 0, 0}}, {3.5, 3.5});
    GLink* e = addLink(3, {{0, 80, 0}, {100, 80, 0}}, {3.5});
    GLink* f = addLink(4, {{120, 80, 0}, {220, 80, 0}}, {3.5});
    GLink* g = addLink(5, {{110, 84, 0}, {110, 200, 0}}, {3.5});
    GConnector* ab = addConnector(12, a, b, {{0, 0}, {1, 1}});
    GConnector* ef = addConnector(34, e, f, {{0, 0}});
    GConnector* ag = addConnector(15, a, g, {{0, 0}});
    auto* area = new GConnectorArea(static_cast<QGraphicsItem*>(nullptr));
    mScene->mlGConnectorArea.append(area);
    mScene->addItem(area);
    auto moveLink = [](GLink* link, QPointF offset) {
        for (int i = 0; i < link->mlGVertex.size(); ++i) {
            Vertex* v = link->mpLink->mlVertex.at(i);
            v->x += offset.x();
            v->y += offset.y();
            link->mlGVertex.at(i)->setPos(v->x, v->y);
        }
        link->adjust();
    };
    auto moveConnector = [&](GConnector* connector, QPointF offset) {
        moveLink(connector->fromGLink(), offset);
        moveLink(connector->toGLink(), offset);
        connector->adjust();
    };

    const struct
    {
        const char* name;
        std::function<void()> edit;
        bool ab, ef, ag; // the fresh answers, for the record of what each step does
    } steps[] = {
        {"no member", [] {}, false, false, false},
        {"one member", [&] { area->addGConnector(ab); }, true, false, true},
        {"a member joins and the outline grows onto ef", [&] { area->addGConnector(ag); }, true, true, true},
        {"ef moved away", [&] { moveConnector(ef, QPointF(0, 300)); }, true, false, true},
        {"ef moved back", [&] { moveConnector(ef, QPointF(0, -300)); }, true, true, true},
        {"the member reaching ef removed (the outline shrinks)", [&] { area->removeGConnector(ag); }, true, false,
         true},
        {"ag joins again", [&] { area->addGConnector(ag); }, true, true, true},
        {"zoomed", [&] { area->zoomPolygon(0.5); }, false, false, false},
        {"outline set from outside", [&] { area->setPolygon(ef->polygon()); }, false, true, true},
        {"united again", [&] { area->unitGConnectors(); }, true, true, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.edit();
        const bool fresh[] = {!area->polygon().intersected(ab->polygon()).isEmpty(),
                              !area->polygon().intersected(ef->polygon()).isEmpty(),
                              !area->polygon().intersected(ag->polygon()).isEmpty()};
        EXPECT_EQ(fresh[0], step.ab);
        EXPECT_EQ(fresh[1], step.ef);
        EXPECT_EQ(fresh[2], step.ag);
        for (int round = 0; round < 2; ++round) { // the second answer is a kept one
            EXPECT_EQ(area->outlineMeets(ab), fresh[0]);
            EXPECT_EQ(area->outlineMeets(ef), fresh[1]);
            EXPECT_EQ(area->outlineMeets(ag), fresh[2]);
        }
    }
}

// An area whose members join without their outlines united and which then takes the union made
// apart (on another thread, as the loader makes it) ends as an area whose members joined one by
// one with their outlines united: the same outline point for point, shown and kept, the same
// height, bounds, adopted lane connectors and overlap answers, and later edits unite the same.
TEST_F(ConnectorAreaOutlineTest, AnAreaWhoseUnionIsMadeApartEndsAsOneUnitedMemberByMember)
{
    buildCrossing();
    ASSERT_EQ(mScene->mlGConnectorArea.size(), 1);
    const QList<GConnector*> all = mScene->mlGConnectorArea.first()->gConnectors();
    ASSERT_EQ(all.size(), 12);

    struct Outcome
    {
        QPolygonF united, shown, afterJoin;
        double z = 0;
        QRectF bounds;
        QList<bool> meets, keptMeets;
        bool adopted = true;
    };
    auto build = [&](const QList<GConnector*>& members, bool apart) {
        auto* area = new GConnectorArea(static_cast<QGraphicsItem*>(nullptr));
        mScene->addItem(area);
        for (GConnector* member : members)
            area->addGConnector(member, !apart);
        if (apart) {
            QVector<QPolygonF> outlines;
            for (GConnector* member : area->gConnectors())
                outlines.append(member->polygon());
            QPolygonF united;
            std::thread worker([&] { united = GConnectorArea::unionOf(outlines); });
            worker.join();
            area->takeUnion(outlines, united);
        }
        area->unitGConnectors();
        area->adjust();
        Outcome out;
        out.united = area->unitedPolygon();
        out.shown = area->polygon();
        out.z = area->zValue();
        out.bounds = area->sceneBoundingRect();
        for (GConnector* member : members)
            for (GLaneConnector* glc : member->gLaneConnectors())
                out.adopted = out.adopted && glc->parentItem() == area;
        for (int round = 0; round < 2; ++round)
            for (GConnector* connector : all)
                (round ? out.keptMeets : out.meets) << area->outlineMeets(connector);
        // A later edit: one more connector joins (only its outline is united onto the kept
        // union), then the area unites again.
        GConnector* joining = all.at(members.size() % all.size());
        const bool joins = !members.contains(joining);
        if (joins)
            area->addGConnector(joining);
        area->unitGConnectors();
        out.afterJoin = area->unitedPolygon();
        if (joins)
            area->removeGConnector(joining);
        for (GConnector* member : members)
            area->removeGConnector(member);
        mScene->scene()->removeItem(area);
        delete area;
        return out;
    };

    for (int count : {1, 2, 5, 12}) {
        SCOPED_TRACE(testing::Message() << count << " members");
        const QList<GConnector*> members = all.mid(0, count);
        const Outcome united = build(members, false);
        const Outcome apart = build(members, true);
        EXPECT_FALSE(apart.united.isEmpty());
        EXPECT_TRUE(kovatest::samePoints(apart.united, united.united));
        EXPECT_TRUE(kovatest::samePoints(apart.shown, united.shown));
        EXPECT_TRUE(kovatest::samePoints(apart.shown, apart.united));
        EXPECT_TRUE(kovatest::samePoints(apart.afterJoin, united.afterJoin));
        EXPECT_EQ(apart.z, united.z);
        EXPECT_EQ(apart.bounds, united.bounds);
        EXPECT_TRUE(apart.adopted);
        EXPECT_EQ(apart.meets, united.meets);
        EXPECT_EQ(apart.keptMeets, united.keptMeets);
    }
}

// The box the scene indexes a connector by is its shape's bounds grown by 1 m, bit for bit, for
// the straight and curved connectors of a crossing, before and after one of its links moves.
TEST_F(ConnectorAreaOutlineTest, AConnectorsBoxIsItsShapesBoundsGrownByOneMetre)
{
    buildCrossing();
    ASSERT_EQ(mConnectorsMade.size(), 12);
    const auto expectShapeBounds = [this] {
        const double m = NetUnits::metresToPixels(1);
        for (GConnector* connector : mConnectorsMade) {
            ASSERT_FALSE(connector->polygon().isEmpty());
            const QRectF expected = connector->shape().boundingRect().normalized().adjusted(-m, -m, m, m);
            const QRectF box = connector->boundingRect();
            const double got[] = {box.x(), box.y(), box.width(), box.height()};
            const double want[] = {expected.x(), expected.y(), expected.width(), expected.height()};
            EXPECT_EQ(std::memcmp(got, want, sizeof(got)), 0) << "connector " << connector->id();
        }
    };
    expectShapeBounds();
    GVertex* arriving = mIn.at(0)->mlGVertex.last();
    arriving->setPos(arriving->pos() + QPointF(0.37, 2.11));
    expectShapeBounds();
}
