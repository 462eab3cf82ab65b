#include "StatForCaution.h"

#include <algorithm>
#include <utility>

StatForCaution::StatForCaution(StatForCaution&& other) noexcept
{
    *this = std::move(other);
}

StatForCaution& StatForCaution::operator=(StatForCaution&& other) noexcept
{
    if (this == &other)
        return *this;
    std::copy(std::begin(other.mCounts), std::end(other.mCounts), std::begin(mCounts));
    // The source's lists are taken and replaced by empty ones, so the source ends empty and the
    // target's old lists are released.
    mlVehiIds1 = std::exchange(other.mlVehiIds1, {});
    mlVehiIds2 = std::exchange(other.mlVehiIds2, {});
    mlVehiIds3 = std::exchange(other.mlVehiIds3, {});
    mlVehiIds4 = std::exchange(other.mlVehiIds4, {});
    return *this;
}

int StatForCaution::infoCount(bool further) const
{
    const int from = further ? 11 : 4;
    int sum = 0;
    for (int i = from; i < from + 4; ++i)
        sum += mCounts[i];
    return sum;
}

void StatForCaution::init()
{
    std::fill(mCounts, mCounts + 8, 0);
    mlVehiIds1.clear();
    mlVehiIds2.clear();
    mlVehiIds3.clear();
    mlVehiIds4.clear();
}
