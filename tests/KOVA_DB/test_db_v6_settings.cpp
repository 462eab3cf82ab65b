// Per-network settings of multi-network databases: write then read back, other networks
// untouched, and failed writers rolled back (SQLite).
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>

#include "ChangeLaneModelParam.h"
#include "Configuration.h"
#include "DBTools.h"
#include "DBTools_V6.h"
#include "DriveFollowedModelParam.h"
#include "DriveFollowedModelParamOVM.h"
#include "DriveFollowedModelParamWiedemann74.h"
#include "DriveFollowedModelParamWiedemann99.h"
#include "KovaTestSupport.h"
#include "Net.h"
#include "NetDisplayConfig.h"
#include "RunSettings.h"
#include "SettingsStoreV6.h"
#include "test_db_v6_settings_cases.h"
#include "test_db_v6_support.h"

using namespace dbv6test;

namespace {

// GoogleTest builds a new fixture object for each test, and SetUp gives it a database with
// networks 1 and 2 already added. The writes made directly in this file go to network 1.
class DbV6Settings : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mDb = createSqliteV6(QStringLiteral("dbv6_settings"));
        addNetworks(mDb, {1, 2});
    }
    QSqlDatabase mDb;
};

} // namespace

// The steps and checks are in dbv6cases, which gets nothing but the connection; the tests for
// lane-change sets, car following and scene configuration work the same way.
TEST_F(DbV6Settings, RunSettingsRoundTrip)
{
    dbv6cases::runSettingsRoundTrip(mDb);
}

TEST_F(DbV6Settings, RunSettingsAddTheMissingPedestrianTraceColumn)
{
    // The column must be absent at the start, otherwise the save below would pass without having
    // added anything.
    ASSERT_FALSE(DBTools_V6::tableHasColumn(mDb, QStringLiteral("SimulateConfiguration"),
                                            QStringLiteral("recordPedestrianTrace")));
    RunSettings settings;
    settings.recordPedestrianTrace = true;
    // The new column has to exist and hold the value after this one call: true is read back as 1
    // from network 1's row.
    EXPECT_TRUE(SettingsStoreV6(mDb, 1, 6).saveSimuConfiguration(settings, false).recorded());
    EXPECT_EQ(
        scalar(mDb, QStringLiteral("select recordPedestrianTrace from SimulateConfiguration where NetId = 1")).toInt(),
        1);
}

TEST_F(DbV6Settings, FailedRunSettingsAreRolledBack)
{
    // A table the update cannot write (no simuTimeInterval) leaves no inserted row behind.
    exec(mDb, QStringLiteral("drop table SimulateConfiguration"));
    // NetId and both record columns exist, so a row can be inserted before the update fails on the
    // column that is not there.
    exec(mDb, QStringLiteral("create table SimulateConfiguration (NetId Bigint not null, recordTrace Char(1), "
                             "recordPedestrianTrace Integer)"));
    RunSettings settings;
    EXPECT_FALSE(SettingsStoreV6(mDb, 1, 6).saveSimuConfiguration(settings, true).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    // Counts the rows of every network; the table was created empty, so 0 means the failed save
    // left nothing at all.
    EXPECT_EQ(scalar(mDb, QStringLiteral("select count(*) from SimulateConfiguration")).toInt(), 0);
}

TEST_F(DbV6Settings, LaneChangeSetsReplaceAndAppend)
{
    dbv6cases::laneChangeSets(mDb);
}

TEST_F(DbV6Settings, FailedLaneChangeSaveKeepsTheOldSets)
{
    QList<ChangeLaneModelParam> sets{ChangeLaneModelParam(1), ChangeLaneModelParam(2)};
    ASSERT_TRUE(SettingsStoreV6(mDb, 1, 6).saveChangeLaneParam(sets, true).recorded());
    // Two sets with the same key collide: nothing of the new list may remain.
    QList<ChangeLaneModelParam> bad{ChangeLaneModelParam(3), ChangeLaneModelParam(3)};
    // Replacing means the old sets go before the new ones arrive, and the second 3 collides with
    // the first. Without the rollback the table could end up empty or holding a single set 3.
    EXPECT_FALSE(SettingsStoreV6(mDb, 1, 6).saveChangeLaneParam(bad, true).recorded());
    QList<ChangeLaneModelParam> read;
    SettingsStoreV6(mDb, 1, 6).selectChangeLaneParam(read).recorded();
    // Fatal on purpose: at(0) and at(1) below need two elements. The ids 1 and 2 show that the
    // sets of the first save survived, in their order.
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read.at(0).modelParamID, 1);
    EXPECT_EQ(read.at(1).modelParamID, 2);
}

TEST_F(DbV6Settings, CarFollowingUpdatesOnlyItsRow)
{
    dbv6cases::carFollowing(mDb);
}

TEST_F(DbV6Settings, SceneConfigurationRoundTrip)
{
    dbv6cases::sceneConfiguration(mDb);
}

TEST_F(DbV6Settings, SceneConfigurationWithScaleFactorColumn)
{
    exec(mDb, QStringLiteral("alter table Configuration add scaleFactor double"));
    // saveConfiguration takes no configuration argument, so the value to be written is set on the
    // global network's configuration.
    gNet.config()->scaleFactor = 2.5;
    EXPECT_TRUE(SettingsStoreV6(mDb, 1, 6).saveConfiguration(true).recorded());
    EXPECT_DOUBLE_EQ(scalar(mDb, QStringLiteral("select scaleFactor from Configuration where NetId = 1")).toDouble(),
                     2.5);
}

TEST_F(DbV6Settings, DisplayConfigurationIsStoredAsCompactJson)
{
    // A row of network 2, there before network 1 is saved, so that the last check can tell whether
    // the saves removed or duplicated it.
    exec(mDb, QStringLiteral("insert into NetDisplayConfig(NetId, backgroundmapposx, backgroundmapposy, scale, "
                             "otherAttrsJson) values(2, 0, 0, 1, '{}')"));
    NetDisplayConfig display;
    display.init();
    display.link.id.color = QStringLiteral("#123456");
    EXPECT_TRUE(SettingsStoreV6(mDb, 1, 6)
                    .saveNetDisplayConfig(display, QPointF(1.5, -2), QPointF(300, 400.25), 0.75, true)
                    .recorded());
    // The same save again: the first call finds no row for network 1, the second finds one and
    // must not add another.
    EXPECT_TRUE(SettingsStoreV6(mDb, 1, 6)
                    .saveNetDisplayConfig(display, QPointF(1.5, -2), QPointF(300, 400.25), 0.75, true)
                    .recorded());
    QSqlQuery query(mDb);
    ASSERT_TRUE(query.exec(QStringLiteral("select * from NetDisplayConfig where NetId = 1")));
    ASSERT_TRUE(query.next());
    EXPECT_DOUBLE_EQ(query.value(QStringLiteral("backgroundmapposx")).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(query.value(QStringLiteral("backgroundmapposy")).toDouble(), -2);
    EXPECT_DOUBLE_EQ(query.value(QStringLiteral("centery")).toDouble(), 400.25);
    EXPECT_DOUBLE_EQ(query.value(QStringLiteral("scale")).toDouble(), 0.75);
    const QString json = query.value(QStringLiteral("otherAttrsJson")).toString();
    // Compared byte for byte. This is repeatable because QJsonObject keeps its keys sorted, so
    // equal objects serialise to equal text.
    EXPECT_EQ(json.toUtf8(), QJsonDocument(display.exportJsonObj()).toJson(QJsonDocument::Compact));
    EXPECT_FALSE(json.contains(QLatin1Char('\n')));
    EXPECT_FALSE(query.next()); // one row per network
    EXPECT_EQ(scalar(mDb, QStringLiteral("select count(*) from NetDisplayConfig where NetId = 2")).toInt(), 1);
}
