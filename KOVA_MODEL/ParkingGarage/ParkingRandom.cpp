#include "ParkingRandom.h"

#include <cmath>

int ParkingRandom::index(int n)
{
    if (n < 1)
        return 0;
    // Multiply-shift: each of the n values takes an equal share of the 2^32 outputs, to within one.
    return static_cast<int>((static_cast<std::uint64_t>(mEngine()) * static_cast<std::uint64_t>(n)) >> 32);
}

double ParkingRandom::canonical()
{
    const std::uint64_t high = mEngine() >> 5; // 27 bits
    const std::uint64_t low = mEngine() >> 6;  // 26 bits
    return static_cast<double>((high << 26) | low) / 9007199254740992.0;
}

double ParkingRandom::normal(double mean, double sd)
{
    if (mHasSpare) {
        mHasSpare = false;
        return mean + sd * mSpare;
    }
    double x, y, r;
    do {
        x = 2 * canonical() - 1;
        y = 2 * canonical() - 1;
        r = x * x + y * y;
    } while (r > 1 || r == 0);
    const double f = std::sqrt(-2 * std::log(r) / r);
    mSpare = x * f;
    mHasSpare = true;
    return mean + sd * y * f;
}
