// The parking street's objects saved inside the saver's transaction, read back and compared:
// regions with their stalls, decision points with routes, windows (renumbered) and shares, every
// value bound; a save killed midway leaves the old rows; removal with undo; routes whose region
// is gone are skipped at loading; the route items belong to their point and, while it is selected,
// show the routes whose region exists.
#include <QPointer>
#include <QSqlQuery>

#include "DBTools.h"
#include "GLane.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "IKovaModel.h"
#include "IModelNet.h"
#include "IParkingRouting.h"
#include "IdTable.h"
#include "ModelManager.h"
#include "NetItemType.h"
#include "NetworkDatabase.h"
#include "NetworkStores.h"
#include "OneOper.h"
#include "ParkingStreetFixture.h"
#include "PubModel.h"
#include "RemovalStore.h"

namespace parking_persistence_test {

// Saves, reloads and removes the region and decision point that the fixture puts on a street, and
// checks both the rows and the objects in the stores. Tests change the records behind region() and
// point(), write them with saved(), and load them again with reopened(), which works on the same
// open database. After a load the objects are fetched afresh from the stores through onlyRegion()
// and onlyPoint(). A derived network interface further down records which removals the by-id calls
// reach.
class ParkingPersistenceTest : public parkingtest::ParkingStreetFixture
{
protected:
    bool saved() { return NetworkStores(gDB, 0).removalStore().removeNetData(true, NetworkDatabase::netRowOwners()).recorded(); }
    void reopened() { gpPubModel->modelNet()->afterLoadNet(); }
    // Gives -1 when the query fails, for instance on a missing table, so that an expected count of
    // 0 cannot be met by an error. The table name is put into the text because SQL cannot bind
    // identifiers.
    static int count(const QString& table)
    {
        QSqlQuery q(gDB);
        return q.exec(QStringLiteral("select count(*) from %1").arg(table)) && q.next() ? q.value(0).toInt() : -1;
    }
    // Null for no region and for several, so asserting the result also checks that exactly one is
    // there. onlyPoint() does the same for decision points.
    GParkingRegion* onlyRegion()
    {
        const auto& garages = roadsideParkingGarageStore().garages();
        return garages.size() == 1 ? garages.front()->region() : nullptr;
    }
    GParkingDecisionPoint* onlyPoint()
    {
        const auto& items = parkingDecisionStore().decisionPointItems;
        return items.size() == 1 ? items.begin().value() : nullptr;
    }
};

TEST_F(ParkingPersistenceTest, StreetObjectsSaveAndReopenEqual)
{
    ParkingRegion& r = *region()->record();
    r.name = "kerb's \"east\"";
    // Has more digits than a default number-to-text conversion keeps: QString::number would make
    // it 150.123. The exact comparison after the reopen would then fail.
    r.location = 150.123456789;
    r.menaValue = 12.345678;
    ParkingDecisionPoint& p = *point()->record();
    p.name = "O'Neill";
    p.location = 20.3456789;
    // Two windows stored as 7 and 9 are written as 1 and 2 with their shares.
    StaticPathTime second = p.staticPathTimes.first();
    p.staticPathTimes.first().id = 7;
    second.id = 9;
    second.startTime = 100;
    second.endTime = 200;
    // Changes the share of the copied window only. The first window must keep its 0.5, which is
    // checked after the reopen.
    second.params.first().prop = 0.25;
    p.staticPathTimes.append(second);
    const ParkingRegion regionBefore = r;
    // The copied record refers to its stalls by pointer, so their places are taken as plain
    // numbers that a reload cannot touch.
    QList<double> stallLocations;
    for (const auto& s : r.stalls)
        stallLocations.append(s->location);
    ASSERT_TRUE(saved());
    ASSERT_TRUE(saved()) << "a second save rewrites the same rows";
    // Counted after two saves: a save that added rows without clearing the old ones would give 12
    // stalls, 2 routes and 4 windows.
    EXPECT_EQ(count("ParkingStall"), 6);
    EXPECT_EQ(count("ParkingRouting"), 1);
    EXPECT_EQ(count("StaticPathTime"), 2);
    reopened();

    GParkingRegion* back = onlyRegion();
    ASSERT_TRUE(back);
    const ParkingRegion& b = *back->record();
    EXPECT_EQ(b.name, regionBefore.name);
    EXPECT_EQ(b.location, regionBefore.location) << "bound, not rounded";
    EXPECT_EQ(b.menaValue, regionBefore.menaValue);
    EXPECT_EQ(b.linkID, regionBefore.linkID);
    EXPECT_EQ(b.laneNumber, regionBefore.laneNumber);
    EXPECT_EQ(b.findParkingStallStrategy, 2);
    QList<double> backLocations;
    for (IParkingStall* s : back->parkingStalls())
        backLocations.append(s->distance());
    // List equality also fixes the order, so the stalls must come back in the sequence they were
    // saved in.
    EXPECT_EQ(backLocations, stallLocations);
    EXPECT_EQ(back->stallItems().size(), 6);

    GParkingDecisionPoint* pointBack = onlyPoint();
    ASSERT_TRUE(pointBack);
    const ParkingDecisionPoint& q = *pointBack->record();
    EXPECT_EQ(q.name, "O'Neill");
    EXPECT_DOUBLE_EQ(q.location, 20.3456789);
    ASSERT_EQ(q.routings.size(), 1);
    EXPECT_EQ(q.routings.first()->parkingGarageID, b.ID);
    ASSERT_EQ(q.routings.first()->links.size(), 1);
    EXPECT_EQ(q.routings.first()->links.first()->num2, 1);
    ASSERT_EQ(q.staticPathTimes.size(), 2);
    // The windows keep their list order while their ids change from 7 and 9 to 1 and 2.
    EXPECT_EQ(q.staticPathTimes.at(0).id, 1);
    EXPECT_EQ(q.staticPathTimes.at(1).id, 2);
    ASSERT_EQ(q.staticPathTimes.at(1).params.size(), 1);
    EXPECT_EQ(q.staticPathTimes.at(1).params.first().prop, 0.25);
    EXPECT_EQ(q.staticPathTimes.at(1).startTime, 100);
    EXPECT_EQ(q.staticPathTimes.at(0).params.first().prop, 0.5);
    EXPECT_EQ(pointBack->routeItems().size(), 1);
}

TEST_F(ParkingPersistenceTest, KilledSaveLeavesTheOldRows)
{
    ASSERT_TRUE(saved());
    // Both records are changed only in memory here; the file still has the names from the save
    // above.
    region()->record()->name = "renamed";
    point()->record()->name = "renamed";
    QSqlQuery q(gDB);
    // The abort strikes at ParkingParam, while the new names belong to other tables. The old names
    // can therefore come back only if the failed save leaves nothing behind in those tables
    // either.
    ASSERT_TRUE(q.exec("create trigger killSave before insert on ParkingParam begin select raise(abort, 'killed'); "
                       "end"));
    EXPECT_FALSE(saved());
    ASSERT_TRUE(q.exec("drop trigger killSave"));
    reopened();
    ASSERT_TRUE(onlyRegion());
    EXPECT_EQ(onlyRegion()->record()->name, "路边停车区");
    ASSERT_TRUE(onlyPoint());
    EXPECT_EQ(onlyPoint()->record()->name, "路边停车决策点");
    EXPECT_EQ(onlyPoint()->record()->staticPathTimes.size(), 1);
}

TEST_F(ParkingPersistenceTest, RemovedRegionTakesItsRoutesAndIsDeletedUnlessRestored)
{
    ASSERT_TRUE(saved());
    // The pointer is used again after the removal: the region leaves the store, but the object
    // lives on so that it can be restored.
    GParkingRegion* r = region();
    const int opers = gpScene->mlOneOper.size();
    ASSERT_TRUE(gpPubModel->modelNet()->removeItemFromScene(r));
    // The removal must be recorded as a single undo step, whose first item is marked as removed.
    ASSERT_EQ(gpScene->mlOneOper.size(), opers + 1);
    EXPECT_EQ(gpScene->mlOneOper.last()->mlModifiedItem.first()->miOperType, int(ModifiedItem::Removed));
    EXPECT_TRUE(roadsideParkingGarageStore().isEmpty());
    EXPECT_TRUE(point()->record()->routings.isEmpty()) << "the route to the region goes with it";
    // Undone before the save: nothing is deleted.
    r->restoreData(nullptr, 0);
    EXPECT_EQ(roadsideParkingGarageStore().findRegionById(r->id()), r);
    // A region still pending here would have its rows deleted by the next save although it is back
    // on the street.
    EXPECT_TRUE(parkingRegionStore().pending().isEmpty());
    ASSERT_TRUE(saved());
    EXPECT_EQ(count("ParkingRegion"), 1);
    // Removed for good: its rows go at the save; the point's route row too.
    ASSERT_TRUE(gpPubModel->modelNet()->removeItemFromScene(r));
    ASSERT_TRUE(saved());
    EXPECT_EQ(count("ParkingRegion"), 0);
    EXPECT_EQ(count("ParkingStall"), 0);
    EXPECT_EQ(count("ParkingRouting"), 0);
}

TEST_F(ParkingPersistenceTest, StoredRowsWhoseRegionOrLinkIsGoneAreSkipped)
{
    ASSERT_TRUE(saved());
    QSqlQuery q(gDB);
    // The stray rows are inserted after the save and straight into the tables, so only the loader
    // meets them. This route belongs to the real point and lacks nothing but its region.
    ASSERT_TRUE(q.exec("insert into ParkingRouting (ID, parkingDeciPointID, parkingGarageID) values (9001, " +
                       QString::number(point()->id()) + ", 777)"));
    ASSERT_TRUE(q.exec("insert into ParkingRegion (ID, NAME, linkID, laneNumber, location, length, menaValue, "
                       "variance, parkingSpeed, joinGap, price) values (778, 'lost', 99999, 0, 1, 10, 0, 1, 5, 5, "
                       "15)"));
    ASSERT_TRUE(q.exec("insert into ParkingDecisionPoint (id, name, linkID, location) values (779, 'lost', 99999, 5)"));
    reopened();
    EXPECT_EQ(roadsideParkingGarageStore().garages().size(), 1u);
    // onlyPoint() would be null if the point on link 99999 had been loaded too, so this also
    // checks that row 779 was skipped.
    ASSERT_TRUE(onlyPoint());
    EXPECT_EQ(onlyPoint()->record()->routings.size(), 1) << "the route to region 777 is skipped";
}

TEST_F(ParkingPersistenceTest, RouteItemsBelongToTheirPoint)
{
    ASSERT_EQ(point()->routeItems().size(), 1);
    // A QPointer turns null when its object is destroyed, which is how the last check can tell
    // destruction from mere removal from the list.
    QPointer<GParkingRouter> item = point()->routeItems().first();
    IParkingRouting* routing = point()->routings().first();
    EXPECT_EQ(routing->parkingRegionId(), region()->id());
    EXPECT_EQ(routing->getLinks(), QList<ILink*>{street()});
    EXPECT_TRUE(routing->contain(street()));
    // The route consists of this one link, so no road follows it.
    EXPECT_EQ(routing->nextRoad(street()), nullptr);
    // Metres from the point to the region's start: at a scale of 0.5 m per unit the point, built
    // 20 units along at 1 m per unit, stands 10 m along.
    gNet.config()->scale = 0.5;
    EXPECT_DOUBLE_EQ(routing->calcuLength(), samplenets::kParkingRegionStart - samplenets::kParkingDecisionAt * 0.5);
    // gNet is global, so the scale is put back before anything else measures with it.
    gNet.config()->scale = 1;
    EXPECT_EQ(net()->createParkingRouting(point(), region()), nullptr) << "one route per region";
    net()->removeParkingRouting(routing);
    EXPECT_TRUE(point()->routeItems().isEmpty());
    EXPECT_TRUE(item.isNull()) << "destroyed by its point";
}

// An interface derived once more, as a plug-in host's may be: the by-id removals reach its
// removals, not the host's interface.
class RecordingNetInterface : public parkingtest::ParkingNetInterface
{
public:
    // Notes the call and then passes it on, here and in the two below, so that the objects really
    // go and the stores can be checked as empty.
    void removeParkingRegion(IParkingRegion* region) override
    {
        calls << QStringLiteral("region");
        ParkingNetInterface::removeParkingRegion(region);
    }
    void removeParkingDecisionPoint(IParkingDecisionPoint* point) override
    {
        calls << QStringLiteral("point");
        ParkingNetInterface::removeParkingDecisionPoint(point);
    }
    void removeParkingRouting(IParkingRouting* routing) override
    {
        calls << QStringLiteral("routing");
        ParkingNetInterface::removeParkingRouting(routing);
    }
    QStringList calls;
};

TEST_F(ParkingPersistenceTest, RemovalsByIdGoThroughTheInterfaceTheyAreAskedOf)
{
    RecordingNetInterface recording;
    recording.removeParkingRoutingById(987654);
    recording.removeParkingRegionById(987654);
    recording.removeParkingDecisionPointById(987654);
    EXPECT_TRUE(recording.calls.isEmpty()) << "unknown ids remove nothing";
    ASSERT_EQ(point()->routings().size(), 1);
    // The route has to go first: removing the region takes its routes along, and first() would
    // then be called on an empty list.
    recording.removeParkingRoutingById(point()->routings().first()->id());
    recording.removeParkingRegionById(region()->id());
    recording.removeParkingDecisionPointById(point()->id());
    // Exactly one entry for each known id, in the order asked; a by-id removal that went past the
    // overrides would be missing here.
    EXPECT_EQ(recording.calls, (QStringList{"routing", "region", "point"}));
    EXPECT_TRUE(roadsideParkingGarageStore().isEmpty());
    EXPECT_TRUE(parkingDecisionStore().decisionPointItems.isEmpty());
}

TEST_F(ParkingPersistenceTest, APointWhoseIdCouldNotBeDrawnTakesNoRoute)
{
    // Its routes would be saved under point id -1, beside those of any other such point.
    IdTable::failDrawForTest(1);
    IParkingDecisionPoint* unnumbered = net()->createParkingDecisionPoint(street(), 10);
    // A failed draw does not prevent the point: it is still created and returned, with -1 as its
    // id. The refusal comes only when a route is asked for.
    ASSERT_TRUE(unnumbered);
    EXPECT_EQ(unnumbered->id(), -1);
    EXPECT_FALSE(net()->createParkingRouting(unnumbered, region()));
    EXPECT_TRUE(unnumbered->routings().isEmpty());
    // A numbered point keeps one route per region.
    EXPECT_FALSE(net()->createParkingRouting(point(), region()));
    EXPECT_EQ(point()->routings().size(), 1);
}

TEST_F(ParkingPersistenceTest, SelectedPointShowsTheRoutesWhoseRegionExists)
{
    ASSERT_EQ(point()->routeItems().size(), 1);
    const qint64 kept = point()->routeItems().first()->routing()->id;
    // A second route, to a region the network does not have.
    auto lost = QSharedPointer<ParkingRouting>::create();
    lost->id = 4242;
    lost->parkingDeciPointID = point()->id();
    lost->parkingGarageID = 987654;
    // The route runs over the existing street, so its missing region is the only reason to hide
    // it.
    lost->links = {QSharedPointer<ParkingRoutingLink>::create(ParkingRoutingLink{4242, street()->id(), 1, 1})};
    // Added to the record alone, with no item made for it. The two items counted after the
    // selection show that selecting the point creates the missing one.
    point()->record()->routings.append(lost);

    point()->setSelected(true);
    ASSERT_EQ(point()->routeItems().size(), 2);
    // Asserted before the lookups below, which use the found items without a further check.
    ASSERT_TRUE(point()->findRouting(kept) && point()->findRouting(4242));
    EXPECT_NE(point()->findRouting(kept)->scene(), nullptr);
    EXPECT_EQ(point()->findRouting(4242)->scene(), nullptr) << "a route to a region that is gone stays hidden";
    // One route asked for by its id is shown alone, whatever its region.
    point()->showRoutings(4242);
    EXPECT_EQ(point()->findRouting(kept)->scene(), nullptr);
    EXPECT_NE(point()->findRouting(4242)->scene(), nullptr);
    // Deselecting takes every item off the scene, including the one that was asked for by id.
    point()->setSelected(false);
    for (GParkingRouter* router : point()->routeItems())
        EXPECT_EQ(router->scene(), nullptr);

    // A route the record no longer has loses its item at the next showing.
    QPointer<GParkingRouter> gone = point()->findRouting(4242);
    // Takes away the route to the missing region, as it was appended last.
    point()->record()->routings.removeLast();
    // With -1 no single route is asked for; the call is made here because showing brings the items
    // into line with the record.
    point()->showRoutings(-1);
    EXPECT_TRUE(gone.isNull());
    ASSERT_EQ(point()->routeItems().size(), 1);
    EXPECT_EQ(point()->routeItems().first()->routing()->id, kept);
}

TEST_F(ParkingPersistenceTest, RemovedLinkTakesItsRegionsAndDecisionPoints)
{
    GLink* link = GLink::iToGLink(street());
    ASSERT_TRUE(link);
    // The parking model's own part is asked directly, so its answer can be told from that of the
    // public model, which is asked separately below.
    IModelNet* parkingNet = gpModelManager->findModel(ModelTypes::parkingGarage)->modelNet();
    EXPECT_FALSE(parkingNet->removeItemFromScene(link)) << "a link the network still has takes nothing";
    EXPECT_FALSE(gpPubModel->modelNet()->removeItemFromScene(link))
        << "no model reports a removal for a link the network still has";
    EXPECT_EQ(roadsideParkingGarageStore().garages().size(), 1u);
    // A lane removed from a two-lane link takes the regions on lane 2 and above: none here.
    EXPECT_FALSE(parkingNet->removeItemFromScene(link->mlGLane.first()));
    EXPECT_EQ(roadsideParkingGarageStore().garages().size(), 1u);
    // Must come before the next request: the parking model gives up its objects only once the
    // network no longer finds the link. The link object itself is still used afterwards, for its
    // id and as the argument.
    gpScene->removeGLink(link, nullptr, false, false);
    ASSERT_FALSE(net()->findLink(link->id()));
    EXPECT_TRUE(parkingNet->removeItemFromScene(link));
    EXPECT_TRUE(roadsideParkingGarageStore().isEmpty());
    EXPECT_TRUE(parkingDecisionStore().decisionPointItems.isEmpty());
    // The removals so far touched only the stores; the rows go with this save.
    ASSERT_TRUE(saved());
    EXPECT_EQ(count("ParkingRegion"), 0);
    EXPECT_EQ(count("ParkingDecisionPoint"), 0);
}

} // namespace parking_persistence_test
