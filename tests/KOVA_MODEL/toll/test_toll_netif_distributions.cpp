// The toll distribution operations of the model network interface: create, list, update and
// remove working sets, ids from the allocator, a failed draw refusing the new set; a set made by a
// script is saved with the network and read back.
#include "TollDbFixture.h"

#include "IdTable.h"
#include "KovaDialogService.h"
#include "ModelNetInterfaceBaseImpl.h"

namespace tolltest {
namespace {

using Online::TollStation::DynaTollParkingTime;
using Online::TollStation::DynaTollParkingTimeDis;

// Drives the distribution calls of the network interface and compares their answers with the
// global store behind them. SetUp() empties the store and puts a recording dialog service in
// place, so a refused creation can be checked by its message box. The tests build parameter sets
// with twoTypes(), pass them through the interface and compare them with expectSame(), which
// leaves ids out because new ones are drawn. One test also saves the store inside a transaction
// and loads it again.
class TollNetifDistributionsTest : public TollDbFixture
{
protected:
    void SetUp() override
    {
        TollDbFixture::SetUp();
        emptySets();
        // Boxes are recorded instead of shown, so no test waits for a click. The previous service
        // is put back in TearDown(), because mDialogs ends with the fixture.
        mPrevious = KovaDialogService::setInstance(&mDialogs);
    }
    void TearDown() override
    {
        KovaDialogService::setInstance(mPrevious);
        TollDbFixture::TearDown();
    }
    // Values depend on the vehicle type, so swapped entries would show: type 1 gets times 2.5, 5
    // and 9 with speeds 9 and 13, type 4 gets times 10, 20 and 36 with speeds 12 and 16. The
    // shares add up to 1 in each list.
    static DynaTollParkingTimeDis twoTypes(const QString& name)
    {
        DynaTollParkingTimeDis param;
        param.name = name;
        for (int type : {1, 4}) {
            DynaTollParkingTime e;
            e.vehicleTypeId = type;
            e.timeDisList = {{2.5 * type, 0.2}, {5.0 * type, 0.3}, {9.0 * type, 0.5}};
            e.speedDisList = {{8.0 + type, 0.6}, {12.0 + type, 0.4}};
            param.parkingTimeList.append(e);
        }
        return param;
    }
    // The sizes are asserted before the loops because the second list is indexed with the first
    // one's range.
    static void expectSame(const DynaTollParkingTimeDis& a, const DynaTollParkingTimeDis& b)
    {
        EXPECT_EQ(a.name, b.name);
        ASSERT_EQ(a.parkingTimeList.size(), b.parkingTimeList.size());
        for (int i = 0; i < a.parkingTimeList.size(); ++i) {
            const DynaTollParkingTime& e = a.parkingTimeList[i];
            const DynaTollParkingTime& f = b.parkingTimeList[i];
            EXPECT_EQ(e.vehicleTypeId, f.vehicleTypeId);
            ASSERT_EQ(e.timeDisList.size(), f.timeDisList.size());
            for (int j = 0; j < e.timeDisList.size(); ++j) {
                EXPECT_DOUBLE_EQ(e.timeDisList[j].time, f.timeDisList[j].time);
                EXPECT_DOUBLE_EQ(e.timeDisList[j].prop, f.timeDisList[j].prop);
            }
            ASSERT_EQ(e.speedDisList.size(), f.speedDisList.size());
            for (int j = 0; j < e.speedDisList.size(); ++j) {
                EXPECT_DOUBLE_EQ(e.speedDisList[j].limitSpeed, f.speedDisList[j].limitSpeed);
                EXPECT_DOUBLE_EQ(e.speedDisList[j].prop, f.speedDisList[j].prop);
            }
        }
    }

    ModelNetInterfaceBaseImpl mNet;
    RecordingDialogs mDialogs;
    KovaDialogService* mPrevious = nullptr;
};

TEST_F(TollNetifDistributionsTest, CreatedSetIsListedSavedAndReadBack)
{
    const DynaTollParkingTimeDis made = mNet.createTollParkingTimeDis(twoTypes("script's set"));
    ASSERT_GT(made.id, 0);
    // On a missing id operator[] would add an empty set, so it is the size check below that proves
    // the set was stored.
    const TollParkingTimeDis& stored = tollParkingTimeDisStore().workingMap[made.id];
    ASSERT_EQ(stored.parkingTimeList.size(), 2);
    EXPECT_NE(stored.parkingTimeList[0].id, stored.parkingTimeList[1].id);
    EXPECT_DOUBLE_EQ(stored.parkingTimeList[0].time, 3.0);
    const QList<DynaTollParkingTimeDis> listed = mNet.tollParkingTimeDis();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().id, made.id);
    expectSame(twoTypes("script's set"), listed.first());

    ASSERT_TRUE(inTransaction([] { return tollParkingTimeDisStore().save(gDB); }));
    // The network is reopened and the store loaded again, so the last comparison sees what the
    // file holds.
    reopen();
    ASSERT_TRUE(tollParkingTimeDisStore().load(gDB));
    ASSERT_EQ(mNet.tollParkingTimeDis().size(), 1);
    expectSame(twoTypes("script's set"), mNet.tollParkingTimeDis().first());
}

TEST_F(TollNetifDistributionsTest, UpdateReplacesAStoredSetWithNewEntryIdsAndIgnoresUnknownIds)
{
    const DynaTollParkingTimeDis made = mNet.createTollParkingTimeDis(twoTypes("a"));
    // Copied as a number, because the update replaces the entry it comes from.
    const qint64 oldEntryId = tollParkingTimeDisStore().workingMap[made.id].parkingTimeList[0].id;
    DynaTollParkingTimeDis changed = twoTypes("b");
    changed.id = made.id;
    // One entry fewer than stored: if the update merged the lists, the entry for type 4 would
    // still be there.
    changed.parkingTimeList.removeLast();
    const DynaTollParkingTimeDis answer = mNet.updateTollParkingTimeDis(changed);
    EXPECT_EQ(answer.id, made.id);
    expectSame(changed, mNet.tollParkingTimeDis().first());
    EXPECT_NE(tollParkingTimeDisStore().workingMap[made.id].parkingTimeList[0].id, oldEntryId);

    DynaTollParkingTimeDis unknown = twoTypes("c");
    unknown.id = made.id + 1000;
    // The answer carries the id it was given even when no such set exists, so a caller cannot tell
    // from it that the update was ignored.
    EXPECT_EQ(mNet.updateTollParkingTimeDis(unknown).id, unknown.id);
    EXPECT_EQ(mNet.tollParkingTimeDis().size(), 1);
}

TEST_F(TollNetifDistributionsTest, ListIsByAscendingIdAndRemovalIsIdempotent)
{
    // Inserted out of order and straight into the store, so the ids are known without drawing any.
    for (qint64 id : {7, 3, 5}) {
        TollParkingTimeDis set;
        set.id = id;
        tollParkingTimeDisStore().workingMap.insert(id, set);
    }
    QList<qint64> ids;
    for (const DynaTollParkingTimeDis& set : mNet.tollParkingTimeDis())
        ids << set.id;
    EXPECT_EQ(ids, (QList<qint64>{3, 5, 7}));
    mNet.removeTollParkingTimeDis(5);
    // The second removal finds nothing and must leave the other two sets alone.
    mNet.removeTollParkingTimeDis(5);
    EXPECT_EQ(mNet.tollParkingTimeDis().size(), 2);
}

// A failed draw of the set's id or of an entry's id refuses the set: -1, nothing stored, one box.
TEST_F(TollNetifDistributionsTest, FailedIdDrawRefusesTheNewSet)
{
    // A set with two entries needs three ids. Failing draw 1 refuses it at the start, failing draw
    // 3 when two ids are already drawn, and in both cases nothing may stay in the store.
    for (int failingDraw : {1, 3}) {
        SCOPED_TRACE(failingDraw);
        mDialogs.requests.clear();
        IdTable::failDrawForTest(failingDraw);
        EXPECT_EQ(mNet.createTollParkingTimeDis(twoTypes("x")).id, -1);
        EXPECT_TRUE(mNet.tollParkingTimeDis().isEmpty());
        EXPECT_EQ(mDialogs.requests.size(), 1);
        // Turns the forced failure off again, so that later draws succeed.
        IdTable::failDrawForTest(0);
    }
}

} // namespace
} // namespace tolltest
