// Toll lanes and toll points: saved inside the saver's transaction, reopened and compared; the
// removal queue with undo; rows that lost their lane; a failed write that fails the save.
#include "TollDbFixture.h"

#include "TollStationTables.h"

namespace tolltest {
namespace {

// Sends toll lanes with their points through tollLaneStore() to the database and back, then
// compares them field by field. sampleLane builds the record, saveAndReload writes it in one
// transaction, reopens the database and loads it, and expectSameLane compares it with what
// storedLanes returns. The store and gDB are shared by all steps: markRemoved and restore change a
// queue that takes effect only when flushDeletes runs in a later save. Checks on that queue must
// therefore come before the save, and checks on rows after it.
TollLane sampleLane(qint64 id, const QString& name)
{
    TollLane lane;
    lane.ID = id;
    lane.NAME = name;
    lane.roadID = 12;
    lane.laneNumber = 1;
    lane.laneID = 34;
    lane.toLaneNumber = 2;
    lane.location = 12345.678; // more digits than six significant ones
    lane.length = 40.25;
    lane.limitSpeed = 12.5;
    lane.isOnLink = true;
    lane.tollLaneLength = 8.5;
    lane.startSimSec = 60;
    lane.endSimSec = 7200;
    lane.ENABLED = false;
    lane.limitSpeedDisId = 3;
    for (int i = 0; i < 2; ++i) {
        auto point = QSharedPointer<TollPoint>::create();
        // Unique across toll lanes, unlike ID, which starts at 1 in each: toll lane 7 gets 701 and
        // 702, toll lane 9 gets 901 and 902.
        point->identity = id * 100 + i + 1;
        point->ID = i + 1;
        point->tollLaneId = id;
        point->timeDisId = 2;
        // Positions rise with i, 12350.125 and then 12360.125, so the sorting done by load keeps
        // this order and the points can be compared by index.
        point->location = 12350.125 + 10 * i;
        point->length = 8.5;
        point->tollType = i == 0 ? TollType::Manual : TollType::Both;
        point->enabled = i == 0;
        lane.tollPoints.append(point);
    }
    return lane;
}

void expectSameLane(const TollLane& a, const TollLane& b)
{
    EXPECT_EQ(a.ID, b.ID);
    EXPECT_EQ(a.NAME, b.NAME);
    EXPECT_EQ(a.tollStationID, b.tollStationID);
    EXPECT_EQ(a.roadID, b.roadID);
    EXPECT_EQ(a.laneNumber, b.laneNumber);
    EXPECT_EQ(a.laneID, b.laneID);
    EXPECT_EQ(a.toLaneNumber, b.toLaneNumber);
    EXPECT_DOUBLE_EQ(a.location, b.location);
    EXPECT_DOUBLE_EQ(a.length, b.length);
    EXPECT_DOUBLE_EQ(a.limitSpeed, b.limitSpeed);
    EXPECT_EQ(a.isOnLink, b.isOnLink);
    EXPECT_DOUBLE_EQ(a.tollLaneLength, b.tollLaneLength);
    EXPECT_EQ(a.startSimSec, b.startSimSec);
    EXPECT_EQ(a.endSimSec, b.endSimSec);
    EXPECT_EQ(a.ENABLED, b.ENABLED);
    EXPECT_EQ(a.limitSpeedDisId, b.limitSpeedDisId);
    // Stops here when the counts differ, so the loop cannot index past the end of b.
    ASSERT_EQ(a.tollPoints.size(), b.tollPoints.size());
    for (int i = 0; i < a.tollPoints.size(); ++i) {
        const TollPoint& p = *a.tollPoints.at(i);
        const TollPoint& q = *b.tollPoints.at(i);
        EXPECT_EQ(p.identity, q.identity);
        EXPECT_EQ(p.ID, q.ID);
        EXPECT_EQ(p.tollLaneId, q.tollLaneId);
        EXPECT_EQ(p.timeDisId, q.timeDisId);
        EXPECT_DOUBLE_EQ(p.location, q.location);
        EXPECT_DOUBLE_EQ(p.length, q.length);
        EXPECT_EQ(p.tollType, q.tollType);
        EXPECT_EQ(p.enabled, q.enabled);
        // Compared with the toll lane and not with p, because sampleLane leaves the lane id of its
        // points unset; load has to fill it in.
        EXPECT_EQ(q.laneID, b.laneID);
    }
}

class TollLaneStoreTest : public TollDbFixture
{
protected:
    void SetUp() override
    {
        TollDbFixture::SetUp();
        ASSERT_TRUE(TollStationTables::createTables(gDB));
    }
    // Saves the lanes as the saver does, then reopens the file and loads the store again.
    void saveAndReload(const QList<TollLane>& lanes)
    {
        ASSERT_TRUE(inTransaction([&] {
            // Deletes come before the saves: a flush at the end could remove rows just written for
            // an id that is still queued.
            bool ok = tollLaneStore().flushDeletes(gDB);
            for (const TollLane& lane : lanes)
                ok = ok && tollLaneStore().save(gDB, lane);
            // Once a step has failed, the && above skips the remaining saves, and the false
            // returned here makes the whole transaction fail.
            return ok;
        }));
        // Reopening before the load makes sure that the values compared later come from what was
        // committed.
        reopen();
        ASSERT_TRUE(tollLaneStore().load(gDB));
    }
};

TEST_F(TollLaneStoreTest, SavedLanesReopenEqualWithEveryValueBound)
{
    // The quotes in the first name would break an SQL statement put together from text; bound as a
    // value they pass unchanged.
    const QList<TollLane> lanes{sampleLane(7, "it's \"quoted\""), sampleLane(9, "")};
    saveAndReload(lanes);
    ASSERT_EQ(tollLaneStore().storedLanes().size(), 2);
    expectSameLane(lanes.at(0), tollLaneStore().storedLanes().at(0));
    expectSameLane(lanes.at(1), tollLaneStore().storedLanes().at(1));
}

// Ids past 32 bits (lane ids and speed distribution ids of a large network) reopen as they were,
// not cut to other numbers that name no lane or distribution.
TEST_F(TollLaneStoreTest, IdsPast32BitsReopenWhole)
{
    TollLane wide = sampleLane(11, "wide");
    // 4294967301 is 2^32 + 5 and would shrink to 5 if cut to 32 bits. 2147483648 is 2^31, one more
    // than a signed 32-bit number can hold, and would turn negative.
    wide.laneID = 4294967301LL;
    wide.limitSpeedDisId = 2147483648LL;
    saveAndReload({wide});
    ASSERT_EQ(tollLaneStore().storedLanes().size(), 1);
    expectSameLane(wide, tollLaneStore().storedLanes().at(0));
}

TEST_F(TollLaneStoreTest, SavingAgainRewritesTheRowsWithTheNewLaneAndPoints)
{
    TollLane lane = sampleLane(7, "a");
    saveAndReload({lane});
    // Moved to another lane of another link, one point dropped.
    lane.roadID = 99;
    lane.laneNumber = 0;
    lane.laneID = 77;
    lane.tollPoints.removeLast();
    saveAndReload({lane});
    EXPECT_EQ(scalar("select count(*) from TollLane").toInt(), 1);
    // The id is still 7, so the second save has to replace the toll lane's row and also remove the
    // row of the dropped point; merely writing the remaining point would leave two.
    EXPECT_EQ(scalar("select count(*) from TollPoint").toInt(), 1);
    ASSERT_EQ(tollLaneStore().storedLanes().size(), 1);
    expectSameLane(lane, tollLaneStore().storedLanes().first());
}

TEST_F(TollLaneStoreTest, LoadSortsPointsSkipsOrphansAndGivesOldPointsAnIdentity)
{
    saveAndReload({sampleLane(7, "a")});
    // Prepares a point without a valid identity; the next statement moves it to location 1, ahead
    // of the other at 12350.125. The inserted row names toll lane 555, which has no row.
    ASSERT_TRUE(exec("update TollPoint set identity = -1 where ID = 2"));
    ASSERT_TRUE(exec("update TollPoint set location = 1 where ID = 2"));
    ASSERT_TRUE(exec("insert into TollPoint (ID, tollLaneId, timeDisId, tollType, location, length, ENABLED, "
                     "identity) values (1, 555, 1, 1, 0, 6, 1, 3)"));
    ASSERT_TRUE(tollLaneStore().load(gDB));
    ASSERT_EQ(tollLaneStore().storedLanes().size(), 1);
    const TollLane& lane = tollLaneStore().storedLanes().first();
    ASSERT_EQ(lane.tollPoints.size(), 2);
    EXPECT_EQ(lane.tollPoints.at(0)->ID, 2); // location 1 comes first now
    EXPECT_LT(lane.tollPoints.at(0)->identity, 1) << "no id drawn while opening";
    // lane refers into the store's own list, which the load inside saveAndReload fills again. The
    // braces copy it before that happens, and it must not be read afterwards.
    saveAndReload({lane});
    // The save draws the missing identity; the row and the record loaded from it must then agree
    // on the number.
    const qint64 fresh = scalar("select identity from TollPoint where ID = 2 and tollLaneId = 7").toLongLong();
    EXPECT_GT(fresh, 0);
    EXPECT_EQ(tollLaneStore().storedLanes().first().tollPoints.at(0)->identity, fresh);
}

// Removal, undo and flush sequences: which rows remain after the save.
struct RemovalCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    QString steps; // r = remove, u = undo
    bool rowsRemain;
    // Length of the queue after the steps and before the save.
    int queued;
};

class TollLaneRemovalTest : public TollLaneStoreTest, public ::testing::WithParamInterface<RemovalCase>
{};

TEST_P(TollLaneRemovalTest, RowsFollowTheLastStep)
{
    const TollLane lane = sampleLane(7, "a");
    // The rows must exist first, or a removal would have nothing to delete.
    saveAndReload({lane});
    for (QChar step : GetParam().steps) {
        if (step == 'r')
            tollLaneStore().markRemoved(lane);
        else
            tollLaneStore().restore(lane);
    }
    // For "ru" this is the telling check. A leftover entry would delete the rows and the save
    // would write them again, so the row counts alone would look right.
    EXPECT_EQ(tollLaneStore().pendingDeletes().size(), GetParam().queued);
    const bool stored = GetParam().rowsRemain;
    // With an empty list only the flush runs, so rows that vanish were deleted through the queue.
    saveAndReload(stored ? QList<TollLane>{lane} : QList<TollLane>{});
    EXPECT_EQ(scalar("select count(*) from TollLane").toInt(), stored ? 1 : 0);
    EXPECT_EQ(scalar("select count(*) from TollPoint").toInt(), stored ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Sequences, TollLaneRemovalTest,
                         ::testing::Values(RemovalCase{"removed", "r", false, 1},
                                           RemovalCase{"removedAndRestored", "ru", true, 0},
                                           RemovalCase{"removedRestoredRemoved", "rur", false, 1}),
                         [](const ::testing::TestParamInfo<RemovalCase>& info) { return info.param.name; });

TEST_F(TollLaneStoreTest, NeverSavedLaneRemovedFlushesWithoutHarm)
{
    tollLaneStore().markRemoved(sampleLane(3, "new"));
    // A toll lane without stored rows is not reported as removed, and the flush must still succeed
    // when there is nothing to delete for it.
    EXPECT_TRUE(tollLaneStore().removedLanes().isEmpty());
    EXPECT_TRUE(inTransaction([] { return tollLaneStore().flushDeletes(gDB); }));
}

// A write that fails inside the saver's transaction fails it: the rows of the last save stay whole.
TEST_F(TollLaneStoreTest, FailedWriteFailsTheSaveAndLeavesTheOldRows)
{
    const TollLane lane = sampleLane(7, "a");
    saveAndReload({lane});
    // Lets the point with ID 1 through and aborts at ID 2, so the save fails partway and the
    // rollback has something to take back.
    ASSERT_TRUE(exec("create trigger refuse before insert on TollPoint when new.ID = 2 begin "
                     "select raise(abort, 'refused'); end"));
    TollLane changed = lane;
    changed.NAME = "changed";
    EXPECT_FALSE(inTransaction([&] { return tollLaneStore().save(gDB, changed); }));
    reopen();
    // The trigger is still in the file, but it concerns inserts only, so loading works. The name
    // must again be "a", not "changed".
    ASSERT_TRUE(tollLaneStore().load(gDB));
    ASSERT_EQ(tollLaneStore().storedLanes().size(), 1);
    expectSameLane(lane, tollLaneStore().storedLanes().first());
}

} // namespace
} // namespace tolltest
