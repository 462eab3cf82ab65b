// Shares met by counting (the sequences a run gives, the same on every build) and the texts and
// default ETC shares of toll lane records; a new toll lane record and its refused id.
#include "TollDbFixture.h"

#include "IdTable.h"
#include "ShareCounting.h"
#include "TollLaneTexts.h"

namespace tolltest {
namespace {

// Runs n picks as a caller does: total raised first, the picked entry counted.
QString pickSequence(const QVector<double>& props, int n)
{
    // One tally per share, indexed as in props. While the picks succeed, the tallies add up to
    // total - 1 when pick runs, because the entry being chosen is counted only afterwards.
    QVector<qint64> counts(props.size(), 0);
    // The sum is passed on instead of scaling the shares, so weights 3 and 1 go in with a sum of 4
    // and must give the same picks as 0.75 and 0.25.
    double propSum = 0;
    for (double p : props)
        propSum += p;
    QString sequence;
    for (int total = 1; total <= n; ++total) {
        // In the first case the fifth pick goes to b: a already holds 4 of 5, exactly its 0.8.
        const int picked = ShareCounting::pick(props, counts, total, propSum);
        // Index 0 is written as a, 1 as b; a negative result becomes a dash and must not reach
        // counts as an index.
        sequence += picked < 0 ? QChar('-') : QChar('a' + picked);
        if (picked >= 0)
            ++counts[picked];
    }
    return sequence;
}

struct SequenceCase
{
    // Becomes the suffix of the generated test's name, so it must be unique and hold only
    // characters GoogleTest accepts there.
    const char* name;
    QVector<double> props;
    int n;
    // One character per pick, so its length has to equal n.
    const char* sequence;
};

class ShareSequenceTest : public ::testing::TestWithParam<SequenceCase>
{};

TEST_P(ShareSequenceTest, PicksFollowTheSharesByCounting)
{
    EXPECT_EQ(pickSequence(GetParam().props, GetParam().n), QString(GetParam().sequence));
}

INSTANTIATE_TEST_SUITE_P(Cases, ShareSequenceTest,
                         ::testing::Values(
                             // ETC 0.8 of a lane with manual and electronic points: exactly 8 in every 10.
                             SequenceCase{"etcShareOfALaneWithBothKinds", {0.8, 0.2, 0.0}, 20, "aaaabaaaabaaaabaaaab"},
                             SequenceCase{"halfAndHalfAlternates", {0.5, 0.5}, 6, "ababab"},
                             SequenceCase{"threeToOne", {0.75, 0.25}, 8, "aaabaaab"},
                             // Relative weights: the same sequence without normalising.
                             SequenceCase{"weightsNeedNoNormalising", {3, 1}, 8, "aaabaaab"},
                             SequenceCase{"tieTakesTheFirst", {0.4, 0.4, 0.2}, 5, "ababc"},
                             SequenceCase{"zeroSharesNeverQualify", {0.0, 0.0}, 3, "---"}),
                         [](const ::testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

// Builds a lane in memory from pairs of toll type and enabled flag, keeping their order; nothing
// is stored in the database.
TollLane laneWith(const QList<QPair<int, bool>>& points)
{
    TollLane lane;
    for (const auto& p : points) {
        auto point = QSharedPointer<TollPoint>::create();
        point->tollType = p.first;
        point->enabled = p.second;
        lane.tollPoints.append(point);
    }
    return lane;
}

struct FacilityCase
{
    QList<QPair<int, bool>> points;
    const char* text;
    double etcShare;
};

TEST(TollLaneTextsTest, FacilityTextsAndDefaultEtcShares)
{
    // Only enabled points count: an enabled 2 beside a disabled 1 gives share 1.0, not 0.5. Type 3
    // on one point gives the same 0.5 as separate points of types 1 and 2, but the text has the
    // names in the other order.
    const FacilityCase cases[] = {
        {{{1, true}, {2, true}}, "MTC&ETC", 0.5},  {{{3, true}}, "ETC&MTC", 0.5},
        {{{2, true}, {2, true}}, "ETC", 1.0},      {{{1, true}}, "MTC", 0.0},
        {{{2, false}, {1, false}}, "unkonw", 0.0}, {{}, "unkonw", 0.0},
        {{{2, true}, {1, false}}, "ETC", 1.0},
    };
    for (const FacilityCase& c : cases) {
        const TollLane lane = laneWith(c.points);
        EXPECT_EQ(TollLaneTexts::facilityText(lane), QString(c.text)) << c.text;
        EXPECT_DOUBLE_EQ(TollLaneTexts::defaultEtcShare(lane), c.etcShare) << c.text;
    }
    EXPECT_EQ(TollLaneTexts::tollTypeText(1), QStringLiteral("MTC"));
    EXPECT_EQ(TollLaneTexts::tollTypeText(2), QStringLiteral("ETC"));
    EXPECT_EQ(TollLaneTexts::tollTypeText(3), QStringLiteral("ETC&MTC"));
    EXPECT_EQ(TollLaneTexts::tollTypeText(0), QStringLiteral("NULL"));
}

class NewTollLaneTest : public TollDbFixture
{
protected:
    void SetUp() override
    {
        TollDbFixture::SetUp();
        // The previous service is kept so that TearDown can put it back.
        mPrevious = KovaDialogService::setInstance(&mDialogs);
    }
    void TearDown() override
    {
        // Restored while mDialogs still exists; otherwise the global service would point to a
        // destroyed member once the test ends.
        KovaDialogService::setInstance(mPrevious);
        TollDbFixture::TearDown();
    }
    RecordingDialogs mDialogs;
    KovaDialogService* mPrevious = nullptr;
};

TEST_F(NewTollLaneTest, NewLaneIsNamedByItsIdInMetresWithOneManualPoint)
{
    const auto lane = TollLaneTexts::newTollLane(12, 100.0, 40.0, 1, 34, true, 0.5);
    ASSERT_TRUE(lane);
    EXPECT_GT(lane->ID, 0);
    EXPECT_EQ(lane->NAME, QString::number(lane->ID));
    // The factor 0.5 turns position 100 into 50 m, and length 40 into 20 m below.
    EXPECT_DOUBLE_EQ(lane->location, 50.0);
    EXPECT_DOUBLE_EQ(lane->length, 20.0);
    EXPECT_EQ(lane->laneID, 34);
    EXPECT_TRUE(lane->isOnLink);
    // Stops the test here if the list is empty, since first() needs an element.
    ASSERT_EQ(lane->tollPoints.size(), 1);
    EXPECT_EQ(lane->tollPoints.first()->tollType, TollType::Manual);
    EXPECT_TRUE(lane->tollPoints.first()->enabled);
    EXPECT_EQ(lane->tollPoints.first()->timeDisId, 1);
    EXPECT_TRUE(mDialogs.requests.isEmpty());
}

TEST_F(NewTollLaneTest, FailedIdDrawRefusesTheLaneWithABox)
{
    // Has to come before the lane is requested, as the id is drawn during that call.
    IdTable::failDrawForTest(1);
    EXPECT_FALSE(TollLaneTexts::newTollLane(12, 100.0, 40.0, 1, 34, true, 0.5));
    // Exactly one box, whose title and text are then compared literally.
    ASSERT_EQ(mDialogs.requests.size(), 1);
    EXPECT_EQ(mDialogs.requests.first().title, QStringLiteral("错误信息"));
    EXPECT_EQ(mDialogs.requests.first().text, QStringLiteral("在获取 TollLane ID时发生错误！"));
}

} // namespace
} // namespace tolltest
