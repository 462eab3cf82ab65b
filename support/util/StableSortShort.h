// A stable sort that allocates nothing for short lists (the neighbours on a lane, the crossing
// points of a lane connector, a section's vehicles): insertion for a few elements,
// std::stable_sort beyond. Being stable, it leaves the same order as std::stable_sort. Header
// only; any thread, on its own range.
#pragma once
#include <algorithm>
#include <utility>

template <typename Iterator, typename Less> void stableSortShort(Iterator first, Iterator last, Less less)
{
    if (last - first > 32) {
        std::stable_sort(first, last, less);
        return;
    }
    for (Iterator i = first; i != last; ++i) {
        auto value = std::move(*i);
        Iterator j = i;
        for (; j != first && less(value, *(j - 1)); --j)
            *j = std::move(*(j - 1));
        *j = std::move(value);
    }
}
