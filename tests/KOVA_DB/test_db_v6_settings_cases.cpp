/*
 * Checks that network settings survive a trip through SettingsStoreV6: each function takes an open
 * database, saves records for a network, reads them back into other objects and compares fields. A
 * new store is built for each call, so what one call leaves for the next is in the database, in
 * the global lists of failure messages or, for the scene case, in gNet. The work is split between
 * networks 1 and 2 to show that a save for one leaves the other's rows alone. The functions do not
 * remove their rows, so each needs its tables empty at the start.
 */
#include "test_db_v6_settings_cases.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "ChangeLaneModelParam.h"
#include "Configuration.h"
#include "DBTools.h"
#include "DBTools_V6.h"
#include "DriveFollowedModelParam.h"
#include "DriveFollowedModelParamOVM.h"
#include "DriveFollowedModelParamWiedemann74.h"
#include "DriveFollowedModelParamWiedemann99.h"
#include "Net.h"
#include "RunSettings.h"
#include "SettingsStoreV6.h"
#include "test_db_v6_support.h"

using dbv6test::exec;
using dbv6test::scalar;

namespace dbv6cases {

// The first save has to make the row and the second has to change that same row: the count stays 1
// while the interval goes from 7200 to 3000.
void runSettingsRoundTrip(QSqlDatabase& db)
{
    // A network without a row: the default row is made, then the values are stored.
    RunSettings settings;
    settings.simuTimeInterval = 7200;
    settings.recordTrace = true;
    settings.recordPedestrianTrace = true;
    settings.vehiCollectDataInterval = 60;
    settings.vehiQueueDataInterval = 120;
    settings.vehiTravelDataInterval = 180;
    // The column keeps a whole number and the fraction is cut, not rounded: 2.7 is stored as 2 and
    // read back as 2.0, where rounding would give 3.
    settings.mAcceMultiples.store(2.7);
    settings.simuAccuracy = 10;
    settings.randSeed = 4000000000u; // above the signed 32-bit range
    EXPECT_TRUE(SettingsStoreV6(db, 1, 6).saveSimuConfiguration(settings, true).recorded());
    settings.simuTimeInterval = 3000;
    EXPECT_TRUE(SettingsStoreV6(db, 1, 6).saveSimuConfiguration(settings, false).recorded());
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from SimulateConfiguration where NetId = 1")).toInt(), 1);
    // Saving network 1 must not make a row for network 2; the last block of this function relies
    // on that row being absent.
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from SimulateConfiguration where NetId = 2")).toInt(), 0);
    EXPECT_EQ(scalar(db, QStringLiteral("select acceMultiples from SimulateConfiguration")).toInt(), 2);

    RunSettings read;
    // Set to the opposite of the stored value, so the true expected below can only come from the
    // database.
    read.recordPedestrianTrace = false;
    EXPECT_TRUE(SettingsStoreV6(db, 1, 6).selectSimuConfiguration(read).recorded());
    EXPECT_EQ(read.simuTimeInterval, 3000);
    EXPECT_TRUE(read.recordTrace);
    EXPECT_TRUE(read.recordPedestrianTrace);
    EXPECT_EQ(read.vehiCollectDataInterval, 60);
    EXPECT_EQ(read.vehiQueueDataInterval, 120);
    EXPECT_EQ(read.vehiTravelDataInterval, 180);
    EXPECT_DOUBLE_EQ(read.mAcceMultiples.load(), 2.0);
    EXPECT_EQ(read.simuAccuracy, 10);
    EXPECT_EQ(read.randSeed, 4000000000u);

    // A network without a row leaves the record as it was.
    RunSettings untouched;
    // 99 is a marker that no row holds, so finding it again shows the reader did not touch the
    // record, although the call still reports success.
    untouched.simuTimeInterval = 99;
    EXPECT_TRUE(SettingsStoreV6(db, 2, 6).selectSimuConfiguration(untouched).recorded());
    EXPECT_EQ(untouched.simuTimeInterval, 99);
}

void laneChangeSets(QSqlDatabase& db)
{
    // Sets 2 and 3 each get one value of their own, so sets that were swapped or merged on the way
    // would be noticed.
    QList<ChangeLaneModelParam> sets{ChangeLaneModelParam(1), ChangeLaneModelParam(2), ChangeLaneModelParam(3)};
    sets[1].headBeit1Coef = 0.625;
    sets[2].lagDistParam = 0.0125;
    EXPECT_TRUE(SettingsStoreV6(db, 1, 6).saveChangeLaneParam(sets, true).recorded());
    // mid(0, 1) passes just the first set, which leaves network 2 with one row against the three
    // of network 1.
    EXPECT_TRUE(SettingsStoreV6(db, 2, 6).saveChangeLaneParam(sets.mid(0, 1), false).recorded());
    EXPECT_TRUE(SettingsStoreV6(db, 1, 6).saveChangeLaneParam(sets, false).recorded()); // replaces, does not add

    // The reader appends behind what the list already holds: 3 sets here plus 3 from the table
    // make 6, so stored set 2 is at index 4 and stored set 3 at index 5. Had the second save added
    // rows, the size would be 9.
    QList<ChangeLaneModelParam> read{ChangeLaneModelParam(1), ChangeLaneModelParam(2), ChangeLaneModelParam(3)};
    EXPECT_TRUE(SettingsStoreV6(db, 1, 6).selectChangeLaneParam(read).recorded());
    ASSERT_EQ(read.size(), 6);
    EXPECT_EQ(read.at(4).modelParamID, 2);
    EXPECT_DOUBLE_EQ(read.at(4).headBeit1Coef, 0.625);
    // This test gave lagBeit2Coef no value, so 0.35 is the constructor's default, carried through
    // the table.
    EXPECT_DOUBLE_EQ(read.at(4).lagBeit2Coef, 0.35);
    EXPECT_DOUBLE_EQ(read.at(5).lagDistParam, 0.0125);

    // An empty list removes the network's sets only.
    EXPECT_TRUE(SettingsStoreV6(db, 1, 6).saveChangeLaneParam(QList<ChangeLaneModelParam>(), true).recorded());
    QList<ChangeLaneModelParam> none;
    SettingsStoreV6(db, 1, 6).selectChangeLaneParam(none).recorded();
    EXPECT_TRUE(none.isEmpty());
    QList<ChangeLaneModelParam> other;
    SettingsStoreV6(db, 2, 6).selectChangeLaneParam(other).recorded();
    EXPECT_EQ(other.size(), 1);
}

// These saves update rows that already exist and do not make new ones, so the rows have to be
// inserted before a save can have an effect. The Wiedemann 74 part below shows both situations in
// turn.
void carFollowing(QSqlDatabase& db)
{
    // The rows a new network gets when it is set up.
    for (long net : {1L, 2L}) {
        // Both networks and both sets start with the same values, so a later difference can be
        // traced to one save.
        for (int set : {1, 2})
            exec(db, QStringLiteral("insert into DriveFollowedModelParam(NetId, modelParamID, maxAcce, "
                                    "safeTimeInterval, desireDece, spaceBetween, alfa, beit) "
                                    "values(%1, %2, 5, 1.5, 2, 2, 4, 2)")
                         .arg(net)
                         .arg(set));
        exec(db, QStringLiteral("insert into DriveFollowedModelParamOVM(NetId, modelParamID, hc, alpha) "
                                "values(%1, 1, 13, 0.4)")
                     .arg(net));
    }
    // modelParamID selects the row to change. Only set 2 of network 1 is saved, so set 1 must
    // still show 5 for maxAcce while set 2 shows 3.25.
    DriveFollowedModelParam set2;
    set2.modelParamID = 2;
    set2.maxAcce = 3.25;
    set2.beit = 1.5;
    EXPECT_TRUE(SettingsStoreV6(db, 1, 6).saveDriveFollowedModelParam(set2, true).recorded());
    DriveFollowedModelParamOVM ovm;
    ovm.hc = 11.5;
    ovm.alpha = 0.75;
    EXPECT_TRUE(SettingsStoreV6(db, 2, 6).saveDriveFollowedModelParamOVM(ovm, false).recorded());

    DriveFollowedModelParam a, b;
    // The first argument receives set 1 and the second set 2.
    EXPECT_TRUE(SettingsStoreV6(db, 1, 6).selectDriveFollowedModelParam(a, b).recorded());
    EXPECT_EQ(a.modelParamID, 1);
    EXPECT_DOUBLE_EQ(a.maxAcce, 5);
    EXPECT_EQ(b.modelParamID, 2);
    EXPECT_DOUBLE_EQ(b.maxAcce, 3.25);
    EXPECT_DOUBLE_EQ(b.beit, 1.5);
    DriveFollowedModelParam c, d;
    SettingsStoreV6(db, 2, 6).selectDriveFollowedModelParam(c, d).recorded();
    EXPECT_DOUBLE_EQ(d.maxAcce, 5); // the other network's set 2 is unchanged

    DriveFollowedModelParamOVM ovm1, ovm2;
    EXPECT_TRUE(SettingsStoreV6(db, 1, 6).selectDriveFollowedModelParamOVM(ovm1).recorded());
    EXPECT_TRUE(SettingsStoreV6(db, 2, 6).selectDriveFollowedModelParamOVM(ovm2).recorded());
    // Network 2 alone was saved, so network 1 keeps the inserted 13.
    EXPECT_DOUBLE_EQ(ovm1.hc, 13);
    EXPECT_DOUBLE_EQ(ovm2.hc, 11.5);
    EXPECT_DOUBLE_EQ(ovm2.alpha, 0.75);

    // Without rows: saving writes nothing and succeeds; reading keeps the defaults.
    DriveFollowedModelParamWiedemann74 w74;
    w74.CX = 12;
    EXPECT_TRUE(SettingsStoreV6(db, 1, 6).saveDriveFollowedModelParamWiedemann74(w74, true).recorded());
    DriveFollowedModelParamWiedemann74 w74read;
    EXPECT_TRUE(SettingsStoreV6(db, 1, 6).selectDriveFollowedModelParamWiedemann74(w74read).recorded());
    // 40 is the default of a new record. A save that had inserted a row would give 12 here and a
    // count of 1 below.
    EXPECT_DOUBLE_EQ(w74read.CX, 40.0);
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from DriveFollowedModelParamWiedemann74")).toInt(), 0);

    // With a row every column is written and read back by its own name.
    exec(db, QStringLiteral("insert into DriveFollowedModelParamWiedemann99(NetId, modelParamID, CC0, CC1, CC2, CC3, "
                            "CC4, CC5, CC6, BNULLmult, BMAXadd, BMINadd) "
                            "values(1, 1, 2.5, 2, 4, -8, -0.35, 0.35, 11.44, 0.1, 3.5, -20)"));
    DriveFollowedModelParamWiedemann99 w99;
    w99.CC0 = 1.25;
    w99.CC6 = 9.5;
    w99.BNULLmult = 0.25;
    w99.BMINadd = -15;
    EXPECT_TRUE(SettingsStoreV6(db, 1, 6).saveDriveFollowedModelParamWiedemann99(w99, true).recorded());
    DriveFollowedModelParamWiedemann99 w99read;
    // Cleared first, so that 1.25 has to come from the row and not from the object's initial
    // state.
    w99read.CC0 = 0;
    EXPECT_TRUE(SettingsStoreV6(db, 1, 6).selectDriveFollowedModelParamWiedemann99(w99read).recorded());
    EXPECT_DOUBLE_EQ(w99read.CC0, 1.25);
    EXPECT_DOUBLE_EQ(w99read.CC3, -8.0);
    EXPECT_DOUBLE_EQ(w99read.CC6, 9.5);
    EXPECT_DOUBLE_EQ(w99read.BNULLmult, 0.25);
    EXPECT_DOUBLE_EQ(w99read.BMINadd, -15);
    exec(db, QStringLiteral("insert into DriveFollowedModelParamWiedemann74(NetId, modelParamID, AXAdd, AXMult, "
                            "BXAdd, BXMult, EXAdd, EXMult, OPDVAdd, OPDVMult, CX, BNULLMult, BMAXadd, BMINadd) "
                            "values(1, 1, 1.25, 2.5, 2, 1, 1.5, 0.55, 1.5, 1.5, 40, 0.1, 3.5, -20)"));
    // The same w74 that wrote nothing earlier now finds a row, and its CX of 12 replaces the
    // inserted 40.
    EXPECT_TRUE(SettingsStoreV6(db, 1, 6).saveDriveFollowedModelParamWiedemann74(w74, false).recorded());
    SettingsStoreV6(db, 1, 6).selectDriveFollowedModelParamWiedemann74(w74read).recorded();
    EXPECT_DOUBLE_EQ(w74read.CX, 12);
    EXPECT_DOUBLE_EQ(w74read.BNULLMult, 0.1);
    // No step above may have reported a failure, and that includes the save that found no row.
    // Messages left over from before this function would fail the check too.
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
}

// The store takes no record here: it saves the configuration held by gNet, so the test fills that
// global object, and the values stay in it afterwards.
void sceneConfiguration(QSqlDatabase& db)
{
    // Network 2 gets a row of its own first, to show at the end that replacing network 1's row
    // leaves this one alone.
    exec(db, QStringLiteral("insert into Configuration(NetId, scale, showGrid) values(2, 3, 'T')"));
    Configuration* config = gNet.config();
    config->sceneWidth = 1200.5;
    config->sceneHeight = 800.25;
    config->scale = 0.5;
    config->showGrid = false;
    config->showBackgroundMap = true;
    // The length is given because the data holds a zero byte: without it the array would end after
    // 4 of the 7 bytes, and the test would not show that binary data is kept whole.
    config->backgroundMap = QByteArray("\x89PNG\0\x01\xff", 7);
    config->saveDate = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    EXPECT_TRUE(SettingsStoreV6(db, 1, 6).saveConfiguration(true).recorded());
    EXPECT_TRUE(SettingsStoreV6(db, 1, 6).saveConfiguration(false).recorded()); // replaces its row

    QSqlQuery query(db);
    ASSERT_TRUE(query.exec(QStringLiteral("select * from Configuration where NetId = 1")));
    ASSERT_TRUE(query.next());
    EXPECT_DOUBLE_EQ(DBTools_V6::columnValue(query, QStringLiteral("sceneWidth")).toDouble(), 1200.5);
    EXPECT_DOUBLE_EQ(DBTools_V6::columnValue(query, QStringLiteral("sceneHeight")).toDouble(), 800.25);
    EXPECT_DOUBLE_EQ(DBTools_V6::columnValue(query, QStringLiteral("scale")).toDouble(), 0.5);
    // Flags are stored as the letters T and F, so they are compared as text.
    EXPECT_EQ(DBTools_V6::columnValue(query, QStringLiteral("showGrid")).toString(), QStringLiteral("F"));
    EXPECT_EQ(DBTools_V6::columnValue(query, QStringLiteral("showBackgroundMap")).toString(), QStringLiteral("T"));
    QByteArray stored = DBTools_V6::columnValue(query, QStringLiteral("backgroundMap")).toByteArray();
    // On drivers other than SQLite the picture is stored as Base64 text and has to be decoded
    // before it can be compared with the original bytes.
    if (db.driverName() != QLatin1String("QSQLITE"))
        stored = QByteArray::fromBase64(stored);
    EXPECT_EQ(stored, config->backgroundMap);
    EXPECT_EQ(DBTools_V6::columnValue(query, QStringLiteral("saveDate")).toDateTime().date(), QDate(2024, 3, 5));
    // A second row would mean that the second save added a row instead of replacing the first.
    EXPECT_FALSE(query.next());
    EXPECT_EQ(scalar(db, QStringLiteral("select scale from Configuration where NetId = 2")).toDouble(), 3.0);
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
}

} // namespace dbv6cases
