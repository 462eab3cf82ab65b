// The values a lane-list search keeps of the vehicles it has measured: each vehicle is measured
// once and answers its first value on every later ask, in the order the searches ask (a second
// search retracing the first, another order, vehicles never measured in between), with more
// vehicles than the inline room and than the mask has bits, and a value taken in with know()
// neither measured again nor replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "KnownPositions.h"

namespace test_known_positions {

TEST(KnownPositionsTest, EachVehicleIsMeasuredOnceAndKeepsItsFirstValue)
{
    struct Case
    {
        const char* name;
        std::vector<int> asks; // vehicle numbers in the order they are asked for
        std::vector<int> known; // taken in with know() before the asks (value -number)
    };
    auto range = [](int from, int to, int step) {
        std::vector<int> out;
        for (int i = from; step > 0 ? i < to : i > to; i += step)
            out.push_back(i);
        return out;
    };
    auto twice = [](std::vector<int> v) {
        const std::vector<int> first = v;
        v.insert(v.end(), first.begin(), first.end());
        return v;
    };
    auto mirrored = [](std::vector<int> v) {
        v.insert(v.end(), v.rbegin(), v.rend());
        return v;
    };
    const Case cases[] = {
        {"one vehicle asked three times", {7, 7, 7}, {}},
        {"a bisection retraced by a second search", twice({32, 16, 24, 20, 22, 21}), {}},
        {"the second search leaves the first's path", {32, 16, 24, 20, 32, 48, 40, 16, 44}, {}},
        {"new vehicles between known ones", {1, 2, 1, 3, 2, 4, 1, 5, 3}, {}},
        {"more vehicles than the inline room, then back", mirrored(range(0, 100, 1)), {}},
        {"more than the mask has bits, spread", twice(range(0, 3000, 37)), {}},
        {"adjacent vehicles, every other one asked again", {0, 1, 2, 3, 0, 2, 4, 5, 1, 3, 5}, {}},
        {"known before the search, then asked", {9, 4, 9, 5, 4}, {9}},
        {"known twice: the first value stays", {9, 9}, {9, 9}},
        {"many known, asked in another order", range(49, -1, -1), range(0, 50, 2)},
    };
    std::vector<double> pool(4000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KnownPositions known;
        std::map<int, int> measured; // vehicle number -> times measured
        for (int v : c.known)
            known.know(&pool[std::size_t(v)], -v);
        for (int v : c.asks) {
            const double value = known.of(&pool[std::size_t(v)], [&] {
                measured[v] += 1;
                return double(v) + 0.5 * measured[v]; // a second measurement would answer otherwise
            });
            const bool wasKnown = std::find(c.known.begin(), c.known.end(), v) != c.known.end();
            EXPECT_EQ(value, wasKnown ? -v : v + 0.5) << "vehicle " << v;
        }
        for (const auto& entry : measured)
            EXPECT_EQ(entry.second, 1) << "vehicle " << entry.first << " measured again";
        for (int v : c.known)
            EXPECT_EQ(measured.count(v), 0u) << "vehicle " << v << " known, measured all the same";
        // Nothing recorded answers a find.
        double value = 0;
        EXPECT_FALSE(known.find(&pool[3999], value));
    }
}

} // namespace test_known_positions
