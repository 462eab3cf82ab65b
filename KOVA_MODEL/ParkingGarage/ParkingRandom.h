// The parking model's own draws on a 32-bit Mersenne Twister, so that a seed gives the same
// sequence on every build (the standard library's distributions are implementation-defined):
// a uniform index and normal values by the polar method. One object per use; not shared
// between threads.
#pragma once
#include <cstdint>
#include <random>

#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT ParkingRandom
{
public:
    explicit ParkingRandom(std::uint32_t seed) : mEngine(seed) {}

    // Uniform in 0 .. n - 1 (0 for n below 1).
    int index(int n);
    // A double in [0, 1) with 53 random bits from two outputs.
    double canonical();
    // Normal with that mean and standard deviation (polar method; the second value of a pair is
    // kept for the next call).
    double normal(double mean, double sd);

private:
    std::mt19937 mEngine;
    bool mHasSpare = false;
    double mSpare = 0;
};
