// The registered toll station model along the host's path: opening a network reads the toll data
// and writes nothing; the save (the database layer's removal step) creates the tables and writes
// the distributions inside its transaction, and a failed write fails the whole save.
#include "KovaTestCallees.h"
#include "NetworkDatabase.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "RemovalStore.h"
#include "TollDbFixture.h"

#include <QCryptographicHash>
#include <QFile>

#include "IKovaModel.h"
#include "IModelNet.h"
#include "KovaGlobals.h"
#include "ModelManager.h"
#include "PubModel.h"
#include "TollStationModel.h"
#include "TollStationModelNet.h"
#include "TollStationTables.h"

namespace tolltest {
namespace {

// Takes the toll model through load and save on a real network database. SetUp() removes the toll
// tables, reopens the network and registers the models, so a test begins with a file that has no
// toll data. Opening goes through the PubModel's afterLoadNet() and saving through the removal
// store's removeNetData(), and the results are read from the global distribution store and by SQL.
// The multi-network test points gDB at another file and calls the toll model's writeTo() directly.
class TollModelNetTest : public TollDbFixture
{
protected:
    void SetUp() override
    {
        TollDbFixture::SetUp();
        dropTollTables();
        reopen();
        gpModelManager = new ModelManager();
        gpModelManager->addModels();
        kovatest::useModels(new PubModel());
        gpPubModel->init(true);
        kovatest::useModels(gpPubModel); // told again now that its parts are made
    }
    // Hashes the file's bytes, so a write shows even if it leaves the rows' contents equal. A file
    // that cannot be opened gives an empty array.
    static QByteArray digest(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                              : QByteArray();
    }
    static void openedByHost() { gpPubModel->modelNet()->afterLoadNet(); }
};

TEST_F(TollModelNetTest, ModelIsRegisteredWithItsNetAndSimuParts)
{
    IKovaModel* model = gpModelManager->findModel(ModelTypes::tollStation);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->type(), ModelTypes::tollStation);
    EXPECT_NE(model->modelNet(), nullptr);
    EXPECT_NE(model->modelSimu(), nullptr);

    TollStationModel disabled;
    // With false no parts are made, so all three getters give null, and unload() has to cope with
    // that.
    disabled.init(false);
    EXPECT_EQ(disabled.modelNet(), nullptr);
    EXPECT_EQ(disabled.modelSimu(), nullptr);
    EXPECT_EQ(disabled.modelGui(), nullptr);
    disabled.unload();
}

TEST_F(TollModelNetTest, OpeningWritesNothingAndTheSaveCreatesAndWritesTheTables)
{
    const QByteArray before = digest(mPath);
    openedByHost();
    EXPECT_EQ(digest(mPath), before) << "opening must not write to the file";
    EXPECT_FALSE(DbSchemaProbe::tableExists(gDB, "TollLane"));
    // The file has no toll tables yet, so set 1 exists only in memory at this point.
    ASSERT_TRUE(tollParkingTimeDisStore().workingMap.contains(1));

    ASSERT_TRUE(NetworkStores(gDB, 0).removalStore().removeNetData(true, NetworkDatabase::netRowOwners()).recorded());
    for (const TollStationTables::Table& table : TollStationTables::tables())
        EXPECT_TRUE(DbSchemaProbe::tableExists(gDB, table.name)) << table.name.toStdString();
    // Counted from memory instead of a fixed number, so the test holds however many entries the
    // initial set has.
    const int entries = tollParkingTimeDisStore().workingMap[1].parkingTimeList.size();
    EXPECT_EQ(scalar("select count(*) from TollParkingTime where ParkingTimeDisID = 1").toInt(), entries);

    reopen();
    openedByHost();
    // savedMap is checked here because workingMap held set 1 even before the tables existed, and
    // so would not prove that the rows were read.
    EXPECT_EQ(tollParkingTimeDisStore().savedMap.keys(), QList<qint64>{1});
    EXPECT_EQ(tollParkingTimeDisStore().savedMap[1].parkingTimeList.size(), entries);
}

TEST_F(TollModelNetTest, FailedTollWriteFailsTheSaveAndLeavesTheFileAsBefore)
{
    openedByHost();
    // This first save has to succeed: it creates the table that the trigger is attached to and the
    // row that must survive the failed save.
    ASSERT_TRUE(NetworkStores(gDB, 0).removalStore().removeNetData(true, NetworkDatabase::netRowOwners()).recorded());
    const int linksBefore = scalar("select count(*) from Link").toInt();
    // The trigger aborts every insert into this table, so the second save fails while its
    // transaction is open.
    ASSERT_TRUE(
        exec("create trigger refuse before insert on TollParkingTimeDis begin select raise(abort, 'refused'); end"));
    tollParkingTimeDisStore().workingMap[1].name = "renamed";
    EXPECT_FALSE(NetworkStores(gDB, 0).removalStore().removeNetData(true, NetworkDatabase::netRowOwners()).recorded());
    // The old name shows that the row was neither replaced by "renamed" nor lost with a half-done
    // rewrite.
    EXPECT_EQ(scalar("select NAME from TollParkingTimeDis where ID = 1").toString(), QStringLiteral("默认"));
    EXPECT_EQ(scalar("select count(*) from Link").toInt(), linksBefore);
}

// Model tables live in single-network files: a multi-network database gets neither tables nor rows,
// and its save goes on.
TEST_F(TollModelNetTest, MultiNetworkDatabaseGetsNoTollTablesAndItsSaveGoesOn)
{
    // Connections to the fixture's file are closed first, because gDB is about to be opened on
    // another file.
    kovatest::closeAllDbConnections();
    const QString path = kovatest::tempRoot() + QStringLiteral("/toll-multi.kova");
    QString error;
    ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::MultiNetwork), path, &error))
        << error.toStdString();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    ASSERT_TRUE(DBTools::isMultiNetDatabase(gDB));
    openedByHost();
    EXPECT_TRUE(tollParkingTimeDisStore().workingMap.isEmpty());
    auto* net = dynamic_cast<TollStationModelNet*>(gpModelManager->findModel(ModelTypes::tollStation)->modelNet());
    ASSERT_TRUE(net);
    // Writing nothing must still count as success here, since a false from the toll model would
    // fail the whole save.
    EXPECT_TRUE(net->writeTo(gDB));
    for (const TollStationTables::Table& table : TollStationTables::tables())
        EXPECT_FALSE(DbSchemaProbe::tableExists(gDB, table.name)) << table.name.toStdString();
}

} // namespace
} // namespace tolltest
