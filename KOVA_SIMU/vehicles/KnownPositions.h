// Values already measured for the vehicles of one lane-list search, by vehicle: the front and the
// rear search of a side, and the rear search of the own lane, measure each vehicle they probe once
// and ask for it again on later probes. The searches bisect the same list from the same point, so
// a later search mostly probes the vehicles of an earlier one in the same order, and a vehicle not
// measured yet is the usual miss. Both are answered without a walk of everything measured (which
// made a search's cost grow with the square of its probes): a 64-bit mask of the measured
// vehicles' hash bits tells most misses at once, and a hit is looked for first at the entry after
// the last one found, then by a walk. Each vehicle is recorded once, with its first value. Room for
// some hundreds of vehicles without an allocation. One search's local object; not shared between
// threads.
#pragma once
#include <QVarLengthArray>
#include <cstdint>

class KnownPositions
{
public:
    // The vehicle's recorded value, else measure(vehicle) recorded and answered.
    template <class Measure>
    double of(const void* vehicle, Measure&& measure)
    {
        double value = 0;
        if (find(vehicle, value))
            return value;
        value = measure();
        append(vehicle, value);
        return value;
    }
    // Records a value measured already; a vehicle recorded before keeps its first value.
    void know(const void* vehicle, double value)
    {
        double recorded = 0;
        if (mKnown.isEmpty() || !find(vehicle, recorded))
            append(vehicle, value);
    }
    // True with the vehicle's recorded value.
    bool find(const void* vehicle, double& value)
    {
        const int n = mKnown.size();
        if (mNext < n && mKnown[mNext].vehicle == vehicle)
            return found(mNext, value);
        if (!(mMask & bitOf(vehicle)))
            return false;
        for (int i = 0; i < n; ++i)
            if (mKnown[i].vehicle == vehicle)
                return found(i, value);
        return false;
    }
    int size() const { return mKnown.size(); }

private:
    struct Known
    {
        const void* vehicle;
        double value;
    };
    static std::uint64_t bitOf(const void* vehicle)
    {
        // The top six bits of a Fibonacci hash of the address.
        const std::uint64_t h = std::uint64_t(reinterpret_cast<std::uintptr_t>(vehicle)) * 0x9E3779B97F4A7C15ull;
        return std::uint64_t(1) << (h >> 58);
    }
    void append(const void* vehicle, double value)
    {
        mMask |= bitOf(vehicle);
        mKnown.append({vehicle, value});
    }
    bool found(int i, double& value)
    {
        value = mKnown[i].value;
        mNext = i + 1;
        return true;
    }

    QVarLengthArray<Known, 32> mKnown;
    std::uint64_t mMask = 0;
    int mNext = 0;
};
