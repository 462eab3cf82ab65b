// Parking regions and stalls: saved inside the saver's transaction with every value bound (no
// rounding to six digits), reopened and compared; a region moved to another lane is saved there;
// stalls sorted, orphans skipped, identities drawn at the save; the removal queue with undo.
#include "TollDbFixture.h"

#include "IdTable.h"
#include "ParkingGarageTables.h"
#include "ParkingRegionStore.h"

namespace parkingtest {
namespace {

// Round-trip tests that push a hand-built region through the global parkingRegionStore() and the
// tables behind it, then compare what comes back field by field. The usual path is sampleRegion,
// then saveAndReload, which writes in one transaction, reopens the database and loads, then
// expectSameRegion or a direct query. Some tests change rows with SQL after a save, to give the
// next load or save a state the store would not write itself. The store outlives a single test, so
// the fixture clears it before and after.
ParkingRegion sampleRegion(qint64 id)
{
    ParkingRegion r;
    r.ID = id;
    // Both kinds of quote are in the name: pasted into an SQL text, the apostrophe would end the
    // literal early, so it comes back whole only as a bound value.
    r.name = "kerb's \"east\"";
    r.linkID = 21;
    r.laneNumber = 0;
    // Eight significant digits: written with six it would come back as 12345.7 and fail the
    // comparison.
    r.location = 12345.678;
    r.length = 36.125;
    r.findParkingStallStrategy = 2;
    r.parkingStallPos = 1;
    r.arrangeType = 3;
    // The three attract values differ, so columns swapped between save and load show up.
    r.firstAttract = 5;
    r.midAttract = 6;
    r.lastAttract = 7;
    r.menaValue = 12.345678;
    r.variance = 2.5;
    r.parkingSpeed = 4.25;
    r.joinGap = 3.5;
    r.parkingType = 1;
    r.attract = 9;
    r.startTime = 60;
    r.endTime = 3600;
    r.chargeType = 1;
    r.price = 7.75;
    for (int i = 0; i < 3; ++i) {
        auto s = QSharedPointer<ParkingStall>::create();
        // For region 4 the identities are 41, 42 and 43, while ID restarts at 1 in each region;
        // that is why queries for one stall also name parkingGarageID.
        s->identity = id * 10 + i + 1;
        s->ID = i + 1;
        s->parkingGarageID = id;
        s->linkID = r.linkID;
        s->laneNumber = r.laneNumber;
        s->parkingStallPos = 1;
        s->parkingStallArrangeType = 3;
        s->parkingStallType = 1;
        s->parkingStallLength = 6.0;
        s->parkingStallWidth = 2.5;
        // Locations rise by 6 (12345.678, 12351.678, 12357.678), so the list is already in the
        // order load gives and can be compared index by index.
        s->location = 12345.678 + 6.0 * i;
        r.stalls.append(s);
    }
    return r;
}

// Stalls are matched by position, not by ID, so both regions must hold them in the same order.
void expectSameRegion(const ParkingRegion& a, const ParkingRegion& b)
{
    EXPECT_EQ(a.ID, b.ID);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.linkID, b.linkID);
    EXPECT_EQ(a.laneNumber, b.laneNumber);
    EXPECT_DOUBLE_EQ(a.location, b.location);
    EXPECT_DOUBLE_EQ(a.length, b.length);
    EXPECT_EQ(a.findParkingStallStrategy, b.findParkingStallStrategy);
    EXPECT_EQ(a.parkingStallPos, b.parkingStallPos);
    EXPECT_EQ(a.arrangeType, b.arrangeType);
    EXPECT_EQ(a.firstAttract, b.firstAttract);
    EXPECT_EQ(a.midAttract, b.midAttract);
    EXPECT_EQ(a.lastAttract, b.lastAttract);
    EXPECT_DOUBLE_EQ(a.menaValue, b.menaValue);
    EXPECT_DOUBLE_EQ(a.variance, b.variance);
    EXPECT_DOUBLE_EQ(a.parkingSpeed, b.parkingSpeed);
    EXPECT_DOUBLE_EQ(a.joinGap, b.joinGap);
    EXPECT_EQ(a.parkingType, b.parkingType);
    EXPECT_EQ(a.attract, b.attract);
    EXPECT_EQ(a.startTime, b.startTime);
    EXPECT_EQ(a.endTime, b.endTime);
    EXPECT_EQ(a.chargeType, b.chargeType);
    EXPECT_DOUBLE_EQ(a.price, b.price);
    // Must stop here on a mismatch, because the loop indexes b's list with a's size. The ASSERT
    // leaves this helper, not the calling test.
    ASSERT_EQ(a.stalls.size(), b.stalls.size());
    for (int i = 0; i < a.stalls.size(); ++i) {
        const ParkingStall& s = *a.stalls.at(i);
        const ParkingStall& t = *b.stalls.at(i);
        EXPECT_EQ(s.identity, t.identity);
        EXPECT_EQ(s.ID, t.ID);
        EXPECT_EQ(s.parkingGarageID, t.parkingGarageID);
        EXPECT_EQ(s.linkID, t.linkID);
        EXPECT_EQ(s.laneNumber, t.laneNumber);
        EXPECT_EQ(s.parkingStallPos, t.parkingStallPos);
        EXPECT_EQ(s.parkingStallArrangeType, t.parkingStallArrangeType);
        EXPECT_EQ(s.parkingStallType, t.parkingStallType);
        EXPECT_DOUBLE_EQ(s.parkingStallLength, t.parkingStallLength);
        EXPECT_DOUBLE_EQ(s.parkingStallWidth, t.parkingStallWidth);
        EXPECT_DOUBLE_EQ(s.location, t.location);
    }
}

class ParkingRegionStoreTest : public tolltest::TollDbFixture
{
protected:
    void SetUp() override
    {
        TollDbFixture::SetUp();
        parkingRegionStore().clear();
        ASSERT_TRUE(ParkingGarageTables::createTables(gDB));
    }
    void TearDown() override
    {
        parkingRegionStore().clear();
        TollDbFixture::TearDown();
    }
    // Runs pending deletions first, then the saves; after one failure the remaining saves are
    // skipped and the transaction is told false. An empty list runs the deletions alone.
    void saveAndReload(const QList<ParkingRegion>& regions)
    {
        ASSERT_TRUE(inTransaction([&] {
            bool ok = parkingRegionStore().deletePending(gDB);
            for (const ParkingRegion& r : regions)
                ok = ok && parkingRegionStore().save(gDB, r);
            return ok;
        }));
        // Reopening and loading again makes the later checks read stored rows rather than what the
        // store held in memory.
        reopen();
        ASSERT_TRUE(parkingRegionStore().load(gDB));
    }
};

TEST_F(ParkingRegionStoreTest, SavedRegionReopensEqualWithoutRounding)
{
    const ParkingRegion region = sampleRegion(4);
    saveAndReload({region});
    ASSERT_EQ(parkingRegionStore().loaded().size(), 1);
    expectSameRegion(region, parkingRegionStore().loaded().first());
}

TEST_F(ParkingRegionStoreTest, RegionMovedToAnotherLaneIsSavedThereWithItsStallsRewritten)
{
    ParkingRegion region = sampleRegion(4);
    saveAndReload({region});
    region.linkID = 33;
    region.laneNumber = 1;
    // Drops stall 43, so the second save must also remove a row: updating or adding the given
    // stalls alone would leave three.
    region.stalls.removeLast();
    saveAndReload({region});
    EXPECT_EQ(scalar("select linkID from ParkingRegion where ID = 4").toLongLong(), 33);
    EXPECT_EQ(scalar("select laneNumber from ParkingRegion where ID = 4").toInt(), 1);
    EXPECT_EQ(scalar("select count(*) from ParkingStall where parkingGarageID = 4").toInt(), 2);
    expectSameRegion(region, parkingRegionStore().loaded().first());
}

TEST_F(ParkingRegionStoreTest, LoadSortsStallsSkipsOrphansAndOldStallsGetAnIdentityInMemoryTheSaveWrites)
{
    saveAndReload({sampleRegion(4)});
    // Location 1 puts stall 3 ahead of the one at 12345.678, and identity -1 makes it a stall that
    // needs a draw.
    ASSERT_TRUE(exec("update ParkingStall set identity = -1, location = 1 where ID = 3"));
    // Region 99 does not exist, and the row names no identity, so an orphan that was not skipped
    // could show as an extra draw.
    ASSERT_TRUE(exec("insert into ParkingStall (ID, parkingGarageID, linkID, parkingStallType, parkingStallLength, "
                     "parkingStallWidth, location, length, laneNumber) values (1, 99, 21, 1, 6, 2.5, 0, 0, 0)"));
    // The counter is a running total, so the difference is what counts.
    const int drawsBefore = IdTable::drawsForTest();
    ASSERT_TRUE(parkingRegionStore().load(gDB));
    EXPECT_EQ(IdTable::drawsForTest(), drawsBefore + 1) << "one id drawn, for the stall without one (not the orphan)";
    EXPECT_EQ(scalar("select identity from ParkingStall where ID = 3 and parkingGarageID = 4").toLongLong(), -1)
        << "nothing written while opening";
    ASSERT_EQ(parkingRegionStore().loaded().size(), 1);
    // Copied, because the saveAndReload below loads the store again.
    const ParkingRegion region = parkingRegionStore().loaded().first();
    ASSERT_EQ(region.stalls.size(), 3);
    EXPECT_EQ(region.stalls.first()->ID, 3);
    const qint64 drawn = region.stalls.first()->identity;
    EXPECT_GT(drawn, 0);
    for (int i = 1; i < region.stalls.size(); ++i)
        EXPECT_NE(region.stalls.at(i)->identity, drawn);
    saveAndReload({region});
    // The row must hold the very identity handed out at the load, not a fresh one.
    EXPECT_EQ(scalar("select identity from ParkingStall where ID = 3 and parkingGarageID = 4").toLongLong(), drawn);
}

// A failed draw at the open leaves that stall without identity but reads every stall (a region
// missing some would lose their rows at the next save); the save draws it.
TEST_F(ParkingRegionStoreTest, AFailedIdentityDrawAtTheOpenStillReadsEveryStall)
{
    saveAndReload({sampleRegion(4)});
    ASSERT_TRUE(exec("update ParkingStall set identity = -1"));
    IdTable::failDrawForTest(1);
    // False here does not mean nothing was loaded: the region and its three stalls are still
    // there.
    EXPECT_FALSE(parkingRegionStore().load(gDB));
    // Draws must work again before the save, which has to supply the missing identity.
    IdTable::failDrawForTest(0);
    ASSERT_EQ(parkingRegionStore().loaded().size(), 1);
    const ParkingRegion region = parkingRegionStore().loaded().first();
    ASSERT_EQ(region.stalls.size(), 3);
    int without = 0;
    for (const auto& s : region.stalls)
        without += s->identity < 1 ? 1 : 0;
    // Three stalls needed a draw and one failed, so the load went on and gave the other two
    // theirs.
    EXPECT_EQ(without, 1);
    saveAndReload({region});
    EXPECT_EQ(scalar("select count(*) from ParkingStall where parkingGarageID = 4").toInt(), 3);
    EXPECT_EQ(scalar("select count(*) from ParkingStall where identity < 1").toInt(), 0);
}

TEST_F(ParkingRegionStoreTest, RemovedRegionIsDeletedAtTheSaveUnlessRestored)
{
    const ParkingRegion region = sampleRegion(4);
    saveAndReload({region});
    parkingRegionStore().queueDeletion(region);
    parkingRegionStore().unqueueDeletion(region.ID);
    saveAndReload({region});
    EXPECT_EQ(scalar("select count(*) from ParkingRegion").toInt(), 1);
    parkingRegionStore().queueDeletion(region);
    // With no region to save, just the queued deletion runs, and it must take the stall rows along
    // with the region.
    saveAndReload({});
    EXPECT_EQ(scalar("select count(*) from ParkingRegion").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from ParkingStall").toInt(), 0);
}

TEST_F(ParkingRegionStoreTest, FailedStallWriteFailsTheSaveAndLeavesTheOldRows)
{
    const ParkingRegion region = sampleRegion(4);
    saveAndReload({region});
    // In SQLite raise(abort) undoes the failing statement but keeps the transaction open, so
    // earlier writes of this save go away only when the whole transaction is rolled back.
    ASSERT_TRUE(exec("create trigger refuse before insert on ParkingStall when new.ID = 3 begin "
                     "select raise(abort, 'refused'); end"));
    ParkingRegion changed = region;
    changed.price = 99;
    EXPECT_FALSE(inTransaction([&] { return parkingRegionStore().save(gDB, changed); }));
    reopen();
    ASSERT_TRUE(parkingRegionStore().load(gDB));
    // Compared with the untouched region: a stored price of 99 instead of 7.75 would mean part of
    // the failed save stayed.
    expectSameRegion(region, parkingRegionStore().loaded().first());
}

} // namespace
} // namespace parkingtest
