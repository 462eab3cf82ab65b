// The toll objects through the network interface, as plug-ins and scripts make them (whether the
// toll model is active or not): toll lanes with numbered points, their update, decision points
// and toll routes, finds and removals; and the toll plaza sample made that way, saved, reopened
// and run.
#include <functional>

#include "DBTools.h"
#include "GTollPoint.h"
#include "ILane.h"
#include "ITollDecisionPoint.h"
#include "ITollLane.h"
#include "ITollPoint.h"
#include "ITollRouting.h"
#include "IdTable.h"
#include "ModelArgumentBounds.h"
#include "Net.h"
#include "NetInterface.h"
#include "TollEditingFixture.h"

namespace toll_netif_objects_test {
using namespace tolltest;

class TollNetifObjects : public TollEditingFixture
{
protected:
    Online::TollStation::DynaTollLane laneParam(int laneNumber, int points)
    {
        Online::TollStation::DynaTollLane param;
        param.id = 4242; // never read by the creation
        param.name = QStringLiteral("west");
        param.roadId = plaza()->id();
        param.laneNumber = laneNumber;
        param.location = 300;
        param.length = 40;
        param.tollPointLen = 7;
        param.speedId = kSetId;
        param.startTime = 10;
        param.endTime = 900;
        for (int i = 0; i < points; ++i)
            param.tollPoint.append({0, 0, kSetId, 305.0 + 10 * i, i == 1 ? 2 : 1, i != 2});
        return param;
    }
};

TEST_F(TollNetifObjects, TollLanesAreMadeWithNumberedPointsUpdatedFoundAndRemoved)
{
    gpModelManager->activeModel(ModelTypes::tollStation, false); // whether active or not
    NetInterface* n = net();
    ITollLane* lane = n->createTollLane(laneParam(plaza()->lanes().at(1)->number(), 3));
    ASSERT_TRUE(lane);
    EXPECT_NE(lane->id(), 4242);
    EXPECT_EQ(lane->name(), QStringLiteral("west"));
    const QList<ITollPoint*> points = lane->tollPoints();
    ASSERT_EQ(points.size(), 3);
    QSet<qint64> identities;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(points.at(i)->id(), i + 1);
        EXPECT_EQ(points.at(i)->tollLaneId(), lane->id());
        EXPECT_EQ(points.at(i)->isEnabled(), i != 2);
        identities.insert(
            static_cast<CustomerGraphicsObject*>(dynamic_cast<GTollPoint*>(points.at(i)))->identification());
    }
    EXPECT_EQ(identities.size(), 3);
    EXPECT_EQ(points.at(1)->tollType(), 2);
    const Online::TollStation::DynaTollLane d = lane->dynaTollLane();
    EXPECT_DOUBLE_EQ(d.tollPoint.first().location, 305);
    EXPECT_EQ(d.startTime, 10);
    EXPECT_EQ(d.speedId, kSetId);
    // No lane with that number, no link: nothing.
    EXPECT_FALSE(n->createTollLane(laneParam(17, 1)));
    Online::TollStation::DynaTollLane noLink = laneParam(0, 1);
    noLink.roadId = 987654;
    EXPECT_FALSE(n->createTollLane(noLink));

    // The update uses only the id to find it; name, link and lane stay.
    Online::TollStation::DynaTollLane update = laneParam(3, 2);
    update.id = lane->id();
    update.name = QStringLiteral("ignored");
    update.location = 320;
    ASSERT_EQ(n->updateTollLane(update), lane);
    EXPECT_EQ(lane->name(), QStringLiteral("west"));
    EXPECT_DOUBLE_EQ(lane->distance(), 320);
    EXPECT_EQ(lane->tollPoints().size(), 2);
    update.tollPoint.clear();
    n->updateTollLane(update);
    EXPECT_TRUE(lane->tollPoints().isEmpty());
    update.id = -1;
    EXPECT_FALSE(n->updateTollLane(update));

    EXPECT_EQ(n->findTollLane(lane->id()), lane);
    EXPECT_FALSE(n->findTollLane(-1));
    EXPECT_EQ(n->tollLanes(), QList<ITollLane*>{lane});
    const long id = lane->id();
    n->removeTollLaneById(id);
    EXPECT_TRUE(n->tollLanes().isEmpty());
    EXPECT_FALSE(TollStations::findTollLane(id));
    n->removeTollLaneById(id); // unknown now: nothing
}

TEST_F(TollNetifObjects, ATollLaneEndingPastItsLinkIsRefused)
{
    NetInterface* n = net();
    const double length = plaza()->length(UnitOfMeasure::Metric);
    struct Case
    {
        double start;   // metres from the link's start
        double stretch; // metres
        bool fits;      // the toll lane editor's rule: the end at least 0.1 m before the link's end
    };
    const Case cases[] = {
        {length - 40, 39.9, true},
        {length - 40, 40, false},
        {length - 10, 30, false},
        {0, length + 5, false},
    };
    for (const Case& c : cases) {
        Online::TollStation::DynaTollLane param = laneParam(plaza()->lanes().at(0)->number(), 1);
        param.location = c.start;
        param.length = c.stretch;
        param.tollPoint.first().location = c.start + 1;
        ITollLane* made = n->createTollLane(param);
        EXPECT_EQ(made != nullptr, c.fits) << c.start << " + " << c.stretch << " on " << length;
        EXPECT_EQ(n->tollLanes().size(), c.fits ? 1 : 0);
        if (made)
            n->removeTollLaneById(made->id());
    }
}

// At 2 m a scene unit: the record holds metres as given by the creation and by the update alike,
// the item stands at the scene units they make, and the file keeps the metres.
TEST_F(TollNetifObjects, AtAScaleOtherThanOneCreationAndUpdateKeepThePlaceInMetres)
{
    struct Scale
    {
        Scale() { gNet.config()->scale = 2; }
        ~Scale() { gNet.config()->scale = 1; }
    } scale;
    NetInterface* n = net();
    const double linkMetres = plaza()->length(UnitOfMeasure::Metric);
    ASSERT_DOUBLE_EQ(linkMetres, 2 * plaza()->length());
    Online::TollStation::DynaTollLane param = laneParam(plaza()->lanes().at(1)->number(), 1);
    ITollLane* lane = n->createTollLane(param);
    ASSERT_TRUE(lane);
    const long id = lane->id();
    param.id = id;
    ASSERT_EQ(n->updateTollLane(param), lane);
    auto placed = [&](const char* when) {
        const QSharedPointer<TollLane> record = TollStations::findTollLane(id);
        ASSERT_TRUE(record) << when;
        EXPECT_DOUBLE_EQ(record->location, 300) << when;
        EXPECT_DOUBLE_EQ(record->length, 40) << when;
        auto* item = dynamic_cast<GTollLane*>(n->findTollLane(id));
        ASSERT_TRUE(item) << when;
        EXPECT_DOUBLE_EQ(item->dynaTollLane().location, 300) << when;
        EXPECT_DOUBLE_EQ(item->dynaTollLane().length, 40) << when;
        EXPECT_DOUBLE_EQ(item->distToStartPoint(), 150) << when; // scene units
        EXPECT_DOUBLE_EQ(item->length(), 20) << when;
    };
    placed("updated");

    // An update that would end past the link is refused as the creation is: nothing moves.
    struct Case
    {
        double location; // metres
        double length;
    };
    for (const Case c : {Case{linkMetres - 20, 40}, Case{1.5e8, 40}}) {
        Online::TollStation::DynaTollLane past = param;
        past.location = c.location;
        past.length = c.length;
        EXPECT_FALSE(n->updateTollLane(past)) << c.location;
        placed("refused");
    }
    takeBoxes();
    // The bounds are the stored column's, in metres at any scale.
    Online::TollStation::DynaTollLane far = param;
    far.location = 1.5e8;
    EXPECT_EQ(ModelArgumentBounds::tollLaneRefusal(far),
              QStringLiteral("location is out of range: give 0 to 100000000 m (150000000)"));

    saveAndReopen();
    placed("reopened");
}

TEST_F(TollNetifObjects, TollRoutesAreMadeOncePerPairAndRemovedById)
{
    NetInterface* n = net();
    ITollLane* onPlaza = n->createTollLane(laneParam(plaza()->lanes().at(0)->number(), 1));
    ASSERT_TRUE(onPlaza);
    ITollDecisionPoint* upstream = n->createTollDecisionPoint(approach(), 40, QStringLiteral("up"));
    ITollDecisionPoint* local = n->createTollDecisionPoint(plaza(), 100);
    ASSERT_TRUE(upstream && local);
    EXPECT_FALSE(n->createTollDecisionPoint(nullptr, 10));
    EXPECT_EQ(n->findTollDecisionPoint(upstream->id()), upstream);
    EXPECT_FALSE(n->findTollDecisionPoint(0));

    // Over the connector into the toll lane's lane (the shortest route here).
    ITollRouting* route = n->createTollRouting(upstream, onPlaza);
    ASSERT_TRUE(route);
    EXPECT_EQ(route->tollLaneId(), onPlaza->id());
    EXPECT_EQ(route->getLinks().size(), 2);
    EXPECT_FALSE(n->createTollRouting(upstream, onPlaza)) << "a second route to the same toll lane";
    EXPECT_EQ(upstream->routings().size(), 1);
    // On the toll lane's own link: one link.
    ITollRouting* own = n->createTollRouting(local, onPlaza);
    ASSERT_TRUE(own);
    auto* ownItem = dynamic_cast<GTollDecisionPoint*>(local);
    ASSERT_EQ(ownItem->record()->routings.size(), 1);
    EXPECT_EQ(ownItem->record()->routings.first()->links.size(), 1);
    EXPECT_TRUE(ownItem->record()->routings.first()->laneConnectors.isEmpty());
    EXPECT_FALSE(n->createTollRouting(nullptr, onPlaza));

    n->removeTollRoutingById(route->id());
    EXPECT_TRUE(upstream->routings().isEmpty());
    n->removeTollDecisionPointById(local->id());
    EXPECT_EQ(n->tollDecisionPoints(), QList<ITollDecisionPoint*>{upstream});

    // Ids that cannot be drawn refuse the new object with one box (no object under id -1).
    struct Refusal
    {
        const char* what;
        std::function<bool()> make;
        QString box;
    };
    const Refusal refusals[] = {
        {"decision point", [&] { return n->createTollDecisionPoint(plaza(), 200) != nullptr; },
         QStringLiteral("获取TollDeciPointID出错!")},
        {"toll route", [&] { return n->createTollRouting(upstream, onPlaza) != nullptr; },
         QStringLiteral("获取TollDeciRoutingID错误!")},
    };
    for (const Refusal& r : refusals) {
        takeBoxes();
        IdTable::failDrawForTest(1);
        EXPECT_FALSE(r.make()) << r.what;
        IdTable::failDrawForTest(0);
        EXPECT_EQ(takeBoxes(), QStringList{r.box}) << r.what;
    }
    EXPECT_EQ(n->tollDecisionPoints().size(), 1);
    EXPECT_TRUE(upstream->routings().isEmpty());
}

TEST_F(TollNetifObjects, TheSamplePlazaIsMadeThroughTheInterfaceKeptByTheFileAndServesInARun)
{
    ASSERT_TRUE(samplenets::equipTollPlaza(net(), mBuilt)) << mBuilt.error.toStdString();
    ASSERT_EQ(mBuilt.tollLanes.size(), 4);
    ASSERT_EQ(mBuilt.tollDecisionPoints.size(), 1);
    ASSERT_EQ(mBuilt.tollRoutings.size(), 4);
    const int types[] = {1, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(mBuilt.tollLanes.at(i)->tollPoints().size(), 1);
        EXPECT_EQ(mBuilt.tollLanes.at(i)->tollPoints().first()->tollType(), types[i]);
    }
    QList<long> ids;
    for (ITollLane* lane : mBuilt.tollLanes)
        ids.append(lane->id());

    saveAndReopen();
    ASSERT_EQ(net()->tollLanes().size(), 4);
    ASSERT_EQ(net()->tollDecisionPoints().size(), 1);
    EXPECT_EQ(net()->tollDecisionPoints().first()->routings().size(), 4);
    for (long id : ids)
        EXPECT_TRUE(net()->findTollLane(id)) << id;

    // 300 s at 1,200 veh/h: every toll lane serves.
    gpModelManager->activeModel(ModelTypes::tollStation, true);
    ASSERT_FALSE(runFor(300, 2).isEmpty());
    for (long id : ids)
        EXPECT_FALSE(tollStation().serviceRegistry.value(id).isEmpty()) << "toll lane " << id;
}

} // namespace toll_netif_objects_test
