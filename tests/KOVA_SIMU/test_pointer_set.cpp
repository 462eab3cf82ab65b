// The flat pointer set behind a worker's first-vehicle list: every pointer put in is found, no
// other is, through the table's growth and after a clear, with pointers close together in memory
// (neighbouring elements of one array) so that their slots collide.
#include <gtest/gtest.h>

#include <vector>

#include "PointerSet.h"

namespace test_pointer_set {

TEST(PointerSetTest, FindsWhatWasPutInAndNothingElse)
{
    struct Case
    {
        int count;  // distinct pointers put in
        int stride; // elements of the array between two of them
    };
    // Around the first table's size (32 slots, at most half full) and its growths, adjacent and
    // spread pointers.
    const Case cases[] = {{0, 1}, {1, 1}, {15, 1}, {16, 1}, {17, 1}, {33, 1}, {100, 3}, {1000, 1}, {1000, 7}};
    std::vector<long> pool(8000);
    PointerSet set;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " pointers, stride " << c.stride);
        set.clear();
        for (int i = 0; i < c.count; ++i)
            set.insert(&pool[std::size_t(i * c.stride)]);
        EXPECT_EQ(set.size(), std::size_t(c.count));
        int missing = 0;
        int extra = 0;
        for (int i = 0; i <= c.count * c.stride; ++i) {
            const bool in = set.contains(&pool[std::size_t(i)]);
            if (i % c.stride == 0 && i / c.stride < c.count)
                missing += !in;
            else
                extra += in;
        }
        EXPECT_EQ(missing, 0);
        EXPECT_EQ(extra, 0);
        // Put in again, each is there once.
        for (int i = 0; i < c.count; ++i)
            set.insert(&pool[std::size_t(i * c.stride)]);
        EXPECT_EQ(set.size(), std::size_t(c.count));
    }
}

} // namespace test_pointer_set
