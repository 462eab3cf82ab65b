// Dwell-time and speed distribution sets: the default set of a network without any, the
// completion of set 1, defaults for entries without classes, and the save-reopen round trip.
#include "TollDbFixture.h"

#include <mutex>
#include <shared_mutex>

#include "IdTable.h"
#include "KovaDialogService.h"
#include "SpecialWords.h"
#include "TollStationTables.h"
#include "VehicleType.h"

namespace tolltest {
namespace {

// Each test starts from a database emptied of sets, with four known vehicle types and a recording
// dialog service in place of the real one. The tests then drive the shared
// tollParkingTimeDisStore() through load, save and reopen, and compare its workingMap with what
// was there before.
class TollDistributionsTest : public TollDbFixture
{
protected:
    void SetUp() override
    {
        TollDbFixture::SetUp();
        emptySets();
        // The service in place before is kept so that TearDown can put it back: mDialogs is a
        // member and dies with the fixture, so the global pointer must not outlive it.
        mPrevious = KovaDialogService::setInstance(&mDialogs);
        setVehicleTypes({{1, gSpecialWords.getWord("小客车")},
                         {2, gSpecialWords.getWord("大客车")},
                         {4, gSpecialWords.getWord("货车")},
                         {9, "tractor"}});
    }
    void TearDown() override
    {
        KovaDialogService::setInstance(mPrevious);
        TollDbFixture::TearDown();
    }
    // Replaces the whole global type table. Clearing and filling happen under one exclusive lock,
    // so a reader that takes VehicleType::mlock never meets a half-filled table.
    static void setVehicleTypes(const QList<QPair<long, QString>>& types)
    {
        std::unique_lock<std::shared_mutex> lock(VehicleType::mlock);
        ghVehicleType.clear();
        for (const auto& type : types) {
            VehicleType vt;
            vt.vehicleTypeCode = type.first;
            vt.vehicleTypeName = type.second;
            ghVehicleType.insert(type.first, vt);
        }
    }
    // Saves in a transaction, reopens the database and loads again, so what workingMap holds
    // afterwards comes from the file. A failed ASSERT leaves only this helper; the calling test
    // goes on.
    void saveAndReload()
    {
        ASSERT_TRUE(inTransaction([] { return tollParkingTimeDisStore().save(gDB); }));
        reopen();
        ASSERT_TRUE(tollParkingTimeDisStore().load(gDB));
    }
    // Gives the first entry of the vehicle type, or null if the set has none. The pointer leads
    // into the set's own list, so it holds only while that set lives and its list is unchanged.
    static const TollParkingTime* entryOf(const TollParkingTimeDis& set, int vehicleType)
    {
        for (const TollParkingTime& e : set.parkingTimeList)
            if (e.vehicleType == vehicleType)
                return &e;
        return nullptr;
    }
    // Entries are paired by vehicle type, so their order in the list may differ between the two
    // sides; this relies on a type occurring once per set. The time and speed lists are compared
    // position by position, so there the order counts.
    static void expectSameSets(const QMap<qint64, TollParkingTimeDis>& a, const QMap<qint64, TollParkingTimeDis>& b)
    {
        ASSERT_EQ(a.keys(), b.keys());
        for (qint64 id : a.keys()) {
            const TollParkingTimeDis& s = a[id];
            const TollParkingTimeDis& t = b[id];
            EXPECT_EQ(s.name, t.name);
            ASSERT_EQ(s.parkingTimeList.size(), t.parkingTimeList.size());
            for (const TollParkingTime& e : s.parkingTimeList) {
                const TollParkingTime* f = entryOf(t, e.vehicleType);
                ASSERT_TRUE(f) << e.vehicleType;
                EXPECT_EQ(e.id, f->id);
                ASSERT_EQ(e.timeDisList.size(), f->timeDisList.size());
                for (int i = 0; i < e.timeDisList.size(); ++i) {
                    EXPECT_DOUBLE_EQ(e.timeDisList[i].time, f->timeDisList[i].time);
                    EXPECT_DOUBLE_EQ(e.timeDisList[i].prop, f->timeDisList[i].prop);
                }
                ASSERT_EQ(e.speedDisList.size(), f->speedDisList.size());
                for (int i = 0; i < e.speedDisList.size(); ++i) {
                    EXPECT_DOUBLE_EQ(e.speedDisList[i].limitSpeed, f->speedDisList[i].limitSpeed);
                    EXPECT_DOUBLE_EQ(e.speedDisList[i].prop, f->speedDisList[i].prop);
                }
            }
        }
    }

    RecordingDialogs mDialogs;
    KovaDialogService* mPrevious = nullptr;
};

TEST_F(TollDistributionsTest, NetworkWithoutSetsGetsTheDefaultSetByVehicleTypeName)
{
    ASSERT_TRUE(tollParkingTimeDisStore().load(gDB));
    const auto& working = tollParkingTimeDisStore().workingMap;
    ASSERT_EQ(working.keys(), QList<qint64>{1});
    // The default set exists only in workingMap after the load; savedMap stays empty because
    // nothing has been written yet.
    EXPECT_TRUE(tollParkingTimeDisStore().savedMap.isEmpty());
    const TollParkingTimeDis& set = working[1];
    EXPECT_EQ(set.name, QStringLiteral("默认"));
    const struct
    {
        int code;
        double time;
        double speed;
    } expected[] = {{1, 3.0, 15.0}, {2, 6.0, 10.0}, {4, 6.0, 10.0}, {9, 10.0, 10.0}};
    ASSERT_EQ(set.parkingTimeList.size(), 4);
    for (const auto& want : expected) {
        const TollParkingTime* e = entryOf(set, want.code);
        ASSERT_TRUE(e) << want.code;
        ASSERT_EQ(e->timeDisList.size(), 1);
        EXPECT_DOUBLE_EQ(e->timeDisList[0].time, want.time) << want.code;
        EXPECT_DOUBLE_EQ(e->speedDisList[0].limitSpeed, want.speed) << want.code;
        EXPECT_EQ(e->id, 0) << "no id drawn while opening";
    }
    EXPECT_EQ(IdTable::drawsForTest(), 0);
    ASSERT_TRUE(inTransaction([] { return tollParkingTimeDisStore().save(gDB); }));
    // working is a reference into the store, so this sees the ids that the save wrote back into
    // the entries, which were 0 until then.
    for (const TollParkingTime& e : working[1].parkingTimeList)
        EXPECT_GT(e.id, 0);
    // A copy is needed here: the next load refills the map behind working, and a reference would
    // be compared with itself.
    const auto before = working;
    reopen();
    ASSERT_TRUE(tollParkingTimeDisStore().load(gDB));
    expectSameSets(before, tollParkingTimeDisStore().workingMap);
    expectSameSets(tollParkingTimeDisStore().workingMap, tollParkingTimeDisStore().savedMap);
}

TEST_F(TollDistributionsTest, EditedSetsRoundTripAndDeletedSetsLoseTheirRows)
{
    ASSERT_TRUE(tollParkingTimeDisStore().load(gDB));
    // This first round gives set 1 its rows and entry ids. Without it the copy taken below would
    // hold ids of 0 and differ from the reloaded set.
    saveAndReload();
    auto& working = tollParkingTimeDisStore().workingMap;
    TollParkingTimeDis second;
    second.id = 2;
    // Both kinds of quote are in the name to check that it survives being written and read back.
    second.name = "peak's \"set\"";
    TollParkingTime e;
    e.id = 500;
    e.vehicleType = 1;
    // The values need more than six significant digits: 12.345678 cut to 12.3457 would fail the
    // comparison after the reload.
    e.timeDisList = {{12.345678, 0.25, 0}, {30.5, 0.75, 0}};
    e.speedDisList = {{12345.678, 1.0, 0}};
    second.parkingTimeList.append(e);
    working.insert(2, second);
    working[1].parkingTimeList.removeLast(); // vehicle type 9 dropped from set 1
    const auto edited = working;
    saveAndReload();
    // Set 1 is completed again with type 9 at the next load (10 s, 10 km/h).
    auto reloaded = tollParkingTimeDisStore().workingMap;
    const TollParkingTime* added = entryOf(reloaded[1], 9);
    ASSERT_TRUE(added);
    EXPECT_DOUBLE_EQ(added->timeDisList[0].time, 10.0);
    EXPECT_DOUBLE_EQ(added->speedDisList[0].limitSpeed, 10.0);
    // The entry added by the load is taken off the local copy, since edited was recorded without
    // type 9.
    reloaded[1].parkingTimeList.removeLast();
    expectSameSets(edited, reloaded);

    tollParkingTimeDisStore().workingMap.remove(2);
    saveAndReload();
    EXPECT_FALSE(tollParkingTimeDisStore().workingMap.contains(2));
    // Rows are counted by the entry's id, because detail rows left without their set would not
    // show up in the loaded map.
    EXPECT_EQ(scalar("select count(*) from TimeDisDetail where tollParkingTimeId = 500").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from SpeedDisDetail where tollParkingTimeId = 500").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from TollParkingTime where ID = 500").toInt(), 0);
}

TEST_F(TollDistributionsTest, EntriesWithoutClassesGetDefaultsByTypeCode)
{
    ASSERT_TRUE(exec("insert into TollParkingTimeDis values (3, 'x')"));
    // Type 7 is not among the types set up, so its entry, row 107, shows the fallback of 10 s and
    // 10 km/h for an unlisted code.
    const int codes[] = {1, 2, 4, 7};
    for (int code : codes)
        ASSERT_TRUE(exec(QString("insert into TollParkingTime values (%1, 3, %2, 3)").arg(100 + code).arg(code)));
    ASSERT_TRUE(tollParkingTimeDisStore().load(gDB));
    const TollParkingTimeDis& set = tollParkingTimeDisStore().workingMap[3];
    const double times[] = {3.0, 6.0, 6.0, 10.0};
    const double speeds[] = {15.0, 10.0, 10.0, 10.0};
    for (int i = 0; i < 4; ++i) {
        const TollParkingTime* e = entryOf(set, codes[i]);
        ASSERT_TRUE(e);
        // value(0) yields a default item on an empty list, so a missing default fails the check
        // instead of reading out of range.
        EXPECT_DOUBLE_EQ(e->timeDisList.value(0).time, times[i]) << codes[i];
        EXPECT_DOUBLE_EQ(e->timeDisList.value(0).prop, 1.0);
        EXPECT_DOUBLE_EQ(e->speedDisList.value(0).limitSpeed, speeds[i]) << codes[i];
    }
    // No set 1: nothing is added.
    EXPECT_EQ(tollParkingTimeDisStore().workingMap.size(), 1);
}

TEST_F(TollDistributionsTest, FailedIdDrawShowsTheBoxAndFailsTheSave)
{
    ASSERT_TRUE(tollParkingTimeDisStore().load(gDB));
    IdTable::failDrawForTest(2); // the first entry's id
    EXPECT_FALSE(inTransaction([] { return tollParkingTimeDisStore().save(gDB); }));
    // A failed save must not count as saved: savedMap stays empty and no entry row remains in the
    // table.
    EXPECT_TRUE(tollParkingTimeDisStore().savedMap.isEmpty());
    EXPECT_EQ(scalar("select count(*) from TollParkingTime").toInt(), 0);
    // Four entries are waiting for ids, yet the failure is reported in a single box.
    ASSERT_EQ(mDialogs.requests.size(), 1);
    EXPECT_EQ(mDialogs.requests.first().kind, KovaDialogRequest::Critical);
    EXPECT_EQ(mDialogs.requests.first().title, QStringLiteral("错误信息"));
    EXPECT_EQ(mDialogs.requests.first().text, QStringLiteral("在获取 TollParkingTimeDis ID时发生错误！"));
}

} // namespace
} // namespace tolltest
