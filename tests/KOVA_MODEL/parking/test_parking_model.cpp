// The roadside parking model's tables and parking-time distributions: created where a file lacks
// them (at its save, never at opening), defaults for a network without distributions, the save
// inside the saver's transaction, reopened and compared; the network interface's operations.
#include "KovaTestCallees.h"
#include "NetworkDatabase.h"
#include "NetworkStores.h"
#include "RemovalStore.h"
#include "TollDbFixture.h"

#include "IKovaModel.h"
#include "IModelNet.h"
#include "IdTable.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "ModelManager.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "ParkingGarageModel.h"
#include "ParkingGarageTables.h"
#include "ParkingTimeDisStore.h"
#include "PubModel.h"

namespace parkingtest {
namespace {

using Online::ParkingLot::DynaParkingParkTime;
using Online::ParkingLot::DynaParkingTimeDis;

// Takes parking-time distributions from the network interface or the store through a save and
// back. SetUp builds the model manager and the public model, openedByHost() loads the stores
// through that model, and savedReopened() saves, reopens the database and loads again. What passes
// between these steps is the global parkingTimeDisStore(), whose current map is the one edited and
// whose saved map is compared with it after a load. Because that store outlives a test, it is
// cleared on both sides of each one.
class ParkingModelTest : public tolltest::TollDbFixture
{
protected:
    void SetUp() override
    {
        TollDbFixture::SetUp();
        parkingTimeDisStore().clear();
        // Error messages now end in mDialogs.requests, where a test can read them. The service
        // that was set before is kept for TearDown.
        mPrevious = KovaDialogService::setInstance(&mDialogs);
        gpModelManager = new ModelManager();
        gpModelManager->addModels();
        kovatest::useModels(new PubModel());
        gpPubModel->init(true);
        kovatest::useModels(gpPubModel); // told again now that its parts are made
    }
    void TearDown() override
    {
        parkingTimeDisStore().clear();
        // Has to happen before the fixture is destroyed, or the global service would be left
        // pointing at the dead mDialogs.
        KovaDialogService::setInstance(mPrevious);
        TollDbFixture::TearDown();
    }
    // A failed ASSERT in this helper, as in the ones below, leaves only the helper: the calling
    // test runs on with the failure recorded.
    static void dropParkingTables()
    {
        for (const TollStationTables::Table& table : ParkingGarageTables::tables())
            ASSERT_TRUE(exec(QStringLiteral("drop table if exists %1").arg(table.name)));
    }
    // Leaves the tables in place and only takes their rows, so a load finds the schema complete
    // but no distribution in it.
    static void emptyDistributions()
    {
        ASSERT_TRUE(exec("delete from ParkingGarageParkTime"));
        ASSERT_TRUE(exec("delete from ParkingGarageParkTimeDis"));
    }
    static void openedByHost() { gpPubModel->modelNet()->afterLoadNet(); }
    void savedReopened()
    {
        ASSERT_TRUE(NetworkStores(gDB, 0).removalStore().removeNetData(true, NetworkDatabase::netRowOwners()).recorded());
        reopen();
        openedByHost();
    }
    // Keys and list sizes are asserted first, so the indexed reads below cannot miss. The
    // distribution's own id and the entries' parkingTimeDisId are not compared, which lets a
    // caller pass copies filed under new keys.
    static void expectSame(const QMap<qint64, DynaParkingTimeDis>& a, const QMap<qint64, DynaParkingTimeDis>& b)
    {
        ASSERT_EQ(a.keys(), b.keys());
        for (qint64 id : a.keys()) {
            EXPECT_EQ(a[id].name, b[id].name);
            ASSERT_EQ(a[id].parkingTimeList.size(), b[id].parkingTimeList.size()) << id;
            for (int i = 0; i < a[id].parkingTimeList.size(); ++i) {
                EXPECT_EQ(a[id].parkingTimeList[i].time, b[id].parkingTimeList[i].time);
                EXPECT_DOUBLE_EQ(a[id].parkingTimeList[i].prop, b[id].parkingTimeList[i].prop);
            }
        }
    }

    tolltest::RecordingDialogs mDialogs;
    KovaDialogService* mPrevious = nullptr;
};

TEST_F(ParkingModelTest, RegisteredWithNetAndSimuParts)
{
    IKovaModel* model = gpModelManager->findModel(ModelTypes::parkingGarage);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->type(), ModelTypes::parkingGarage);
    EXPECT_NE(model->modelNet(), nullptr);
    EXPECT_NE(model->modelSimu(), nullptr);
    IModelNet* net = model->modelNet();
    model->init(true); // later calls create nothing
    EXPECT_EQ(model->modelNet(), net);
}

TEST_F(ParkingModelTest, FileWithoutParkingTablesGainsThemAtItsSave)
{
    dropParkingTables();
    // A ParkingStall table with only two columns: the save must complete a table that exists, not
    // just create those that are absent.
    ASSERT_TRUE(exec("create table ParkingStall (ID bigint not null, parkingGarageID bigint not null)"));
    ASSERT_TRUE(exec("insert into ParkingStall values (4, 2)"));
    openedByHost();
    EXPECT_FALSE(DbSchemaProbe::tableExists(gDB, "ParkingRegion")) << "opening creates nothing";
    savedReopened();
    for (const TollStationTables::Table& table : ParkingGarageTables::tables())
        EXPECT_TRUE(DbSchemaProbe::tableExists(gDB, table.name)) << table.name.toStdString();
    // The row was inserted before the table had an identity column, so -1 shows both that the row
    // was kept and that the added column was filled. A missing row or a null would read as 0.
    EXPECT_EQ(scalar("select identity from ParkingStall where ID = 4").toInt(), -1);
    QStringList failures;
    // Run on a file that already has its tables, creation must succeed again.
    EXPECT_TRUE(ParkingGarageTables::createTables(gDB, &failures)) << failures.join("; ").toStdString();
}

TEST_F(ParkingModelTest, NetworkWithoutDistributionsGetsTheThreeDefaultsSavedAndReadBack)
{
    emptyDistributions();
    reopen();
    openedByHost();
    const auto& current = parkingTimeDisStore().current;
    ASSERT_EQ(current.size(), 3);
    QStringList names;
    QList<int> times;
    for (const DynaParkingTimeDis& dis : current) {
        names << dis.name;
        ASSERT_EQ(dis.parkingTimeList.size(), 1);
        times << dis.parkingTimeList.first().time;
        EXPECT_DOUBLE_EQ(dis.parkingTimeList.first().prop, 1.0);
    }
    // The order follows the map's ascending keys, so the defaults must be keyed in this order.
    EXPECT_EQ(names, (QStringList{"小客车", "大客车", "其他"}));
    EXPECT_EQ(times, (QList<int>{60, 300, 600}));
    // The defaults exist in memory only at this point, and saved holds nothing the file did not
    // give.
    EXPECT_TRUE(parkingTimeDisStore().saved.isEmpty());
    // A copy, since current is a reference into the store that the reopening below refills.
    const auto before = current;
    // The open drew no ids (it writes nothing into the file): the first save gives the defaults
    // ids of their own, in their order, and they read back with them.
    savedReopened();
    const QList<qint64> ids = parkingTimeDisStore().current.keys();
    ASSERT_EQ(ids.size(), 3);
    EXPECT_GT(ids.first(), 0);
    // Files the k-th default under the k-th id read back. Both maps run in ascending key order, so
    // the pairs match only if the save drew the ids in the defaults' order.
    QMap<qint64, DynaParkingTimeDis> renumbered;
    for (int k = 0; k < ids.size(); ++k) {
        DynaParkingTimeDis dis = before.values().at(k);
        dis.id = ids.at(k);
        renumbered.insert(ids.at(k), dis);
    }
    expectSame(renumbered, parkingTimeDisStore().current);
    expectSame(parkingTimeDisStore().current, parkingTimeDisStore().saved);
}

TEST_F(ParkingModelTest, ScriptEditsAreSavedAndDeletedDistributionsLoseTheirRows)
{
    openedByHost();
    ModelNetInterfaceBaseImpl netif;
    DynaParkingTimeDis param;
    // Both kinds of quote mark, which would break an SQL text they were pasted into unescaped.
    param.name = "night's \"long\" stay";
    // The entries name 999 as their distribution; creation must put the new id in its place.
    param.parkingTimeList = {{999, 30, 0.25}, {999, 7200, 0.75}};
    const DynaParkingTimeDis made = netif.createParkingTimeDis(param);
    ASSERT_GT(made.id, 0);
    for (const DynaParkingParkTime& entry : made.parkingTimeList)
        EXPECT_EQ(entry.parkingTimeDisId, made.id);
    const qint64 first = parkingTimeDisStore().current.firstKey();
    netif.removeParkingTimeDis(first);
    const auto before = parkingTimeDisStore().current;
    savedReopened();
    expectSame(before, parkingTimeDisStore().current);
    // Time rows left without a distribution might not show in the loaded map, so they are counted
    // in the table.
    EXPECT_EQ(
        scalar(QString("select count(*) from ParkingGarageParkTime where ParkingTimeDisID = %1").arg(first)).toInt(),
        0);
}

TEST_F(ParkingModelTest, NetworkInterfaceListsByIdIgnoresUnknownUpdatesAndRefusesFailedDraws)
{
    parkingTimeDisStore().current.clear();
    ModelNetInterfaceBaseImpl netif;
    // Inserted out of order, to show that the listing sorts by id.
    for (qint64 id : {7, 3, 5}) {
        DynaParkingTimeDis dis;
        dis.id = id;
        parkingTimeDisStore().current.insert(id, dis);
    }
    QList<qint64> ids;
    for (const DynaParkingTimeDis& dis : netif.parkingTimeDis())
        ids << dis.id;
    EXPECT_EQ(ids, (QList<qint64>{3, 5, 7}));

    DynaParkingTimeDis unknown;
    unknown.id = 42;
    // An update for an id the store lacks hands the argument back and adds nothing.
    EXPECT_EQ(netif.updateParkingTimeDis(unknown).id, 42);
    EXPECT_FALSE(parkingTimeDisStore().current.contains(42));
    DynaParkingTimeDis renamed;
    renamed.id = 5;
    renamed.name = "five";
    // The entry names distribution 1, and the update must change that to 5.
    renamed.parkingTimeList = {{1, 90, 1.0}};
    netif.updateParkingTimeDis(renamed);
    EXPECT_EQ(parkingTimeDisStore().current[5].name, QStringLiteral("five"));
    EXPECT_EQ(parkingTimeDisStore().current[5].parkingTimeList.first().parkingTimeDisId, 5);

    netif.removeParkingTimeDis(5);
    // The second removal finds no such id and must leave the other two alone.
    netif.removeParkingTimeDis(5);
    EXPECT_EQ(netif.parkingTimeDis().size(), 2);

    // Makes the next id draw fail: creation then returns id -1, stores nothing and shows one
    // message.
    IdTable::failDrawForTest(1);
    EXPECT_EQ(netif.createParkingTimeDis(renamed).id, -1);
    EXPECT_EQ(netif.parkingTimeDis().size(), 2);
    ASSERT_EQ(mDialogs.requests.size(), 1);
    EXPECT_EQ(mDialogs.requests.first().text, QStringLiteral("在获取 ParkingGarageParkTimeDis ID时发生错误！"));
}

TEST_F(ParkingModelTest, FailedParkingWriteFailsTheSave)
{
    openedByHost();
    // Aborts the first insert into the time table, so the save fails while writing the
    // distributions.
    ASSERT_TRUE(
        exec("create trigger refuse before insert on ParkingGarageParkTime begin select raise(abort, 'x'); end"));
    const int before = scalar("select count(*) from ParkingGarageParkTimeDis").toInt();
    ASSERT_GT(before, 0);
    // The rename makes a half-kept save visible: rewritten rows would give the same count, but one
    // would carry the new name.
    parkingTimeDisStore().current.first().name = "renamed";
    EXPECT_FALSE(NetworkStores(gDB, 0).removalStore().removeNetData(true, NetworkDatabase::netRowOwners()).recorded());
    EXPECT_EQ(scalar("select count(*) from ParkingGarageParkTimeDis").toInt(), before);
    EXPECT_EQ(scalar("select count(*) from ParkingGarageParkTimeDis where NAME = 'renamed'").toInt(), 0);
}

} // namespace
} // namespace parkingtest
