// The shortest-route search on small hand-built networks: plain chains, the shorter of two
// branches, equal routes (the first found in estimate order wins, equal estimates keep the
// connector list's order), unreachable goals, loops back onto the path, and the memo that
// gRoutingTools keeps until init().
#include "NetItemFixture.h"

#include "GRouting.h"
#include "RoutingTools.h"

using namespace nettest;

namespace {
class RoutingToolsTest : public NetItemFixture
{
protected:
    void TearDown() override
    {
        gRoutingTools.init();
        NetItemFixture::TearDown();
    }
    // A one-lane link between two points.
    GLink* link(long id, QPointF a, QPointF b) { return addLink(id, {{a.x(), a.y(), 0}, {b.x(), b.y(), 0}}, {3.5}); }
    GConnector* join(long id, GLink* from, GLink* to) { return addConnector(id, from, to, {{0, 0}}); }
    static QList<long> ids(const QList<ILink*>& links)
    {
        QList<long> out;
        for (ILink* l : links)
            out.append(l->id());
        return out;
    }
    static QList<long> ids(const OneRouting& routing)
    {
        QList<long> out;
        for (GLink* l : routing.mlLink)
            out.append(l->id());
        return out;
    }
};
} // namespace

TEST_F(RoutingToolsTest, ChainIsFoundStartFirstGoalLast)
{
    GLink* a = link(1, {0, 0}, {100, 0});
    GLink* b = link(2, {110, 0}, {200, 0});
    GLink* c = link(3, {210, 0}, {300, 0});
    join(11, a, b);
    join(12, b, c);
    RoutingTools tools;
    EXPECT_EQ(ids(tools.shortestRouting(a, c)), (QList<long>{1, 2, 3}));
    EXPECT_EQ(ids(tools.shortestRouting(a, b)), (QList<long>{1, 2}));
    // Same link, wrong direction, and a goal without incoming connectors: empty.
    EXPECT_TRUE(tools.shortestRouting(b, b).isEmpty());
    EXPECT_TRUE(tools.shortestRouting(c, a).isEmpty());
    EXPECT_TRUE(tools.shortestRouting(a, nullptr).isEmpty());
}

TEST_F(RoutingToolsTest, ShorterBranchWinsAndLengthCountsLinksAndConnectors)
{
    // a -> up (long detour) -> d and a -> mid (straight) -> d.
    GLink* a = link(1, {0, 0}, {100, 0});
    GLink* up = link(2, {110, -50}, {200, -50});
    GLink* mid = link(3, {110, 0}, {200, 0});
    GLink* d = link(4, {210, 0}, {300, 0});
    GConnector* aUp = join(11, a, up);
    join(12, up, d);
    GConnector* aMid = join(13, a, mid);
    GConnector* midD = join(14, mid, d);
    QList<OneRouting> best;
    RoutingTools tools;
    tools.searchShortest(a, d, best);
    ASSERT_EQ(best.size(), 1);
    EXPECT_EQ(ids(best.first()), (QList<long>{1, 3, 4}));
    const double expected = 100 + aMid->length() + 90 + midD->length() + 90;
    EXPECT_NEAR(best.first().mLength, expected, 1e-9);
    EXPECT_GT(aUp->length(), aMid->length());
}

TEST_F(RoutingToolsTest, EqualRoutesTheFirstFoundInEstimateOrderWins)
{
    // Two mirror-image branches of exactly equal length and equal estimate: the connector the
    // start link lists first decides. Built in both orders.
    for (const bool upperFirst : {true, false}) {
        SCOPED_TRACE(upperFirst);
        const long n = upperFirst ? 0 : 100; // each case its own ids and links
        GLink* a = link(n + 1, {0, 0}, {100, 0});
        GLink* up = link(n + 2, {120, -30}, {200, -30});
        GLink* down = link(n + 3, {120, 30}, {200, 30});
        GLink* d = link(n + 4, {220, 0}, {300, 0});
        if (upperFirst) {
            join(n + 11, a, up);
            join(n + 12, a, down);
        } else {
            join(n + 12, a, down);
            join(n + 11, a, up);
        }
        join(n + 13, up, d);
        join(n + 14, down, d);
        ASSERT_EQ(a->mlToGConnector.at(0)->length(), a->mlToGConnector.at(1)->length());
        RoutingTools tools;
        EXPECT_EQ(ids(tools.shortestRouting(a, d)), (QList<long>{n + 1, n + (upperFirst ? 2 : 3), n + 4}));
    }
}

TEST_F(RoutingToolsTest, UnreachableGoalsGiveEmptyAndLeaveTheCallersListAlone)
{
    GLink* a = link(1, {0, 0}, {100, 0});
    GLink* b = link(2, {110, 0}, {200, 0});
    // A ring of two links feeding each other, one entry each, that the start never reaches.
    GLink* r1 = link(3, {300, 0}, {400, 0});
    GLink* r2 = link(4, {400, 50}, {300, 50});
    join(11, a, b);
    join(12, r1, r2);
    join(13, r2, r1);
    // A goal whose only way in starts at a link nothing leads into.
    GLink* src = link(5, {0, 200}, {100, 200});
    GLink* g = link(6, {110, 200}, {200, 200});
    join(14, src, g);

    RoutingTools tools;
    EXPECT_TRUE(tools.shortestRouting(a, r1).isEmpty());
    EXPECT_TRUE(tools.shortestRouting(a, g).isEmpty());
    QList<OneRouting> result{OneRouting({b}, 7)};
    GRouting::calcuShortestRouting(a, g, result);
    GRouting::calcuShortestRouting(a, a, result);
    ASSERT_EQ(result.size(), 1);
    EXPECT_EQ(result.first().mLength, 7);
}

TEST_F(RoutingToolsTest, SingleEntryChainBackToTheStartIsSearchedNormally)
{
    // a -> b -> c -> d, each with one entry, and a loop c -> b that must never be taken.
    GLink* a = link(1, {0, 0}, {100, 0});
    GLink* b = link(2, {110, 0}, {200, 0});
    GLink* c = link(3, {210, 0}, {300, 0});
    GLink* d = link(4, {310, 0}, {400, 0});
    join(11, a, b);
    join(12, b, c);
    join(13, c, d);
    join(14, c, b); // b now has two entries: the walk back stops there and the search runs
    RoutingTools tools;
    EXPECT_EQ(ids(tools.shortestRouting(a, d)), (QList<long>{1, 2, 3, 4}));
}

TEST_F(RoutingToolsTest, SharedMemoPrunesLaterSearchesUntilInit)
{
    GLink* a = link(1, {0, 0}, {100, 0});
    GLink* b = link(2, {110, 0}, {200, 0});
    GLink* c = link(3, {210, 0}, {300, 0});
    join(11, a, b);
    join(12, b, c);
    gRoutingTools.init();
    EXPECT_EQ(ids(gRoutingTools.shortestRouting(a, c)), (QList<long>{1, 2, 3}));
    EXPECT_EQ(gRoutingTools.memoSize(1), 2); // a and b; the goal is never memoised
    const double viaB = gRoutingTools.mmBestRouting.value(1).value(2).mLength;

    // A memo entry claiming a shorter way to b than any real one cuts every path through b.
    gRoutingTools.mmBestRouting[1][2] = OneRouting({a, b}, viaB - 1);
    EXPECT_TRUE(gRoutingTools.shortestRouting(a, c).isEmpty());
    // Within 0.0001 pixels of the entry the path is explored again.
    gRoutingTools.mmBestRouting[1][2] = OneRouting({a, b}, viaB - 0.00005);
    EXPECT_EQ(ids(gRoutingTools.shortestRouting(a, c)), (QList<long>{1, 2, 3}));
    gRoutingTools.init();
    EXPECT_EQ(gRoutingTools.memoSize(1), 0);
    EXPECT_TRUE(gRoutingTools.findRouting(a, c).mlLink.isEmpty());
}
