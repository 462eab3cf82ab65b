// The junction sampling's table of the link lane each vehicle was last seen on: checked against a
// plain map over a long sequence of notes, look-ups and interval starts, with ids made the way the
// departure points make them (so they share their low digits) and enough vehicles to grow the
// table several times.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

#include "JunctionLastLinkLanes.h"

namespace {
void expectSame(const JunctionLastLinkLanes& table, const std::map<int, std::pair<int, int>>& expected, int id)
{
    const JunctionLastLinkLanes::Entry* entry = table.find(id);
    const auto known = expected.find(id);
    if (known == expected.end()) {
        EXPECT_EQ(entry, nullptr) << id;
        return;
    }
    ASSERT_NE(entry, nullptr) << id;
    EXPECT_EQ(entry->vehicleId, id);
    EXPECT_EQ(entry->linkId, known->second.first) << id;
    EXPECT_EQ(entry->laneNumber, known->second.second) << id;
}
} // namespace

TEST(JunctionLastLinkLanes, AgreesWithAMapOverNotesLookUpsAndIntervals)
{
    JunctionLastLinkLanes table;
    EXPECT_EQ(table.find(1), nullptr); // nothing noted yet, no storage either
    std::map<int, std::pair<int, int>> expected;
    std::mt19937 random(7);
    // Departure-point ids (point serial * 100000 + count), a few bus-like ones, 0 and negatives.
    std::vector<int> ids;
    for (int point = 1; point <= 40; ++point)
        for (int count = 1; count <= 150; ++count)
            ids.push_back(point * 100000 + count);
    for (int id : {0, -1, -100000, 2147483647})
        ids.push_back(id);
    std::uniform_int_distribution<size_t> pick(0, ids.size() - 1);
    std::uniform_int_distribution<int> lane(0, 3);
    for (int interval = 0; interval < 4; ++interval) {
        table.startInterval();
        expected.clear();
        // The later intervals see more vehicles than the earlier ones held: growth with stale
        // entries of an earlier interval in the table.
        const int notes = 1500 * (interval + 1);
        for (int i = 0; i < notes; ++i) {
            const int id = ids[pick(random)];
            const int link = 1 + static_cast<int>(pick(random) % 400);
            const int number = lane(random);
            table.note(id, link, number);
            expected[id] = {link, number};
            if (i % 97 == 0)
                expectSame(table, expected, ids[pick(random)]);
        }
        for (int id : ids)
            expectSame(table, expected, id);
    }
    table.startInterval();
    for (int id : ids)
        EXPECT_EQ(table.find(id), nullptr) << id;
}
