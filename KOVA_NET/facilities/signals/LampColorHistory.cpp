/*
 * Each append makes room first, then decides whether the record can be rebuilt exactly from a ring
 * slot plus a shared shape; if not, the full record goes into a side list. Reading reverses that
 * choice through the slot's shape index. The side list holds no positions, so its order must match
 * the order of the marked slots in the ring, and appending and dropping change both together.
 */
#include "LampColorHistory.h"

#include <algorithm>
#include <limits>

void LampColorHistory::append(const LampColor& r)
{
    append(r.batchNumber, r.timestampMs, r.color, r.intervalMs, r.elapsedMs, r.remainingMs);
}

void LampColorHistory::append(int batchNumber, qint64 timestampMs, const QString& color, int intervalMs, int elapsedMs,
                              int remainingMs)
{
    if (mCount == kMaxRecords)
        dropOldest();
    // The base stays put when its own record is later dropped, because the remaining offsets are
    // measured from it.
    if (mCount == 0) {
        mStampBase = timestampMs;
        mShapes.clear();
        mWhole.clear();
    }
    // Must come before the slot is computed: an empty history has capacity 0, and the modulo below
    // would divide by zero.
    if (mCount == mCapacity)
        grow();

    Record next;
    next.batch = batchNumber;
    next.elapsedMs = elapsedMs;
    next.shape = kWhole;
    // A record whose values would not come back from the compact form exactly is kept whole.
    qint64 offset = 0;
    const bool offsetFits = !__builtin_sub_overflow(timestampMs, mStampBase, &offset) &&
                            offset >= std::numeric_limits<std::int32_t>::min() &&
                            offset <= std::numeric_limits<std::int32_t>::max();
    // The subtraction is done in 64 bits so it cannot overflow. Interval 30000 with elapsed 12000
    // and remaining 18000 fits; remaining 17000 is kept whole.
    if (offsetFits && qint64(intervalMs) - qint64(elapsedMs) == qint64(remainingMs)) {
        next.stampOffset = std::int32_t(offset);
        next.shape = shapeOf(color, intervalMs);
    }
    if (next.shape == kWhole)
        mWhole.append(LampColor(batchNumber, timestampMs, color, intervalMs, elapsedMs, remainingMs));
    mRing[(mFirst + mCount) % mCapacity] = next;
    ++mCount;
}

void LampColorHistory::clear()
{
    mRing.reset();
    mShapes = QVector<Shape>();
    mWhole = QVector<LampColor>();
    mStampBase = 0;
    mCapacity = mFirst = mCount = 0;
}

LampColor LampColorHistory::at(int i) const
{
    const Record& r = record(i);
    if (r.shape == kWhole) {
        // The number of whole records before this one is its index in mWhole.
        int whole = 0;
        for (int k = 0; k < i; ++k)
            if (record(k).shape == kWhole)
                ++whole;
        return mWhole.at(whole);
    }
    const Shape& shape = mShapes.at(r.shape);
    return LampColor(r.batch, mStampBase + r.stampOffset, shape.color, shape.intervalMs, r.elapsedMs,
                     shape.intervalMs - r.elapsedMs);
}

QVector<LampColor> LampColorHistory::toVector() const
{
    QVector<LampColor> out;
    out.reserve(mCount);
    int whole = 0;
    for (int i = 0; i < mCount; ++i)
        out.append(record(i).shape == kWhole ? mWhole.at(whole++) : at(i));
    return out;
}

std::uint16_t LampColorHistory::shapeOf(const QString& color, int intervalMs)
{
    for (int s = 0; s < mShapes.size(); ++s)
        if (mShapes.at(s).intervalMs == intervalMs && mShapes.at(s).color == color)
            return std::uint16_t(s);
    if (mShapes.size() == kMaxShapes)
        compactShapes();
    if (mShapes.size() == kMaxShapes)
        return kWhole;
    // Grown by a few at a time: a lamp's cycle has a few colours, and the table lives as long as it.
    if (mShapes.size() == mShapes.capacity())
        mShapes.reserve(std::min(kMaxShapes, mShapes.size() + 4));
    mShapes.append(Shape{color, intervalMs});
    return std::uint16_t(mShapes.size() - 1);
}

void LampColorHistory::compactShapes()
{
    // Shapes are renumbered in the order the records first use them, kWhole meaning not met yet.
    // With shapes A, B, C and records using C, A, C, the table becomes C, A and the records 0, 1,
    // 0.
    QVector<Shape> kept;
    QVector<std::uint16_t> newIndex(mShapes.size(), kWhole);
    for (int i = 0; i < mCount; ++i) {
        Record& r = mRing[(mFirst + i) % mCapacity];
        if (r.shape == kWhole)
            continue;
        if (newIndex.at(r.shape) == kWhole) {
            newIndex[r.shape] = std::uint16_t(kept.size());
            kept.append(mShapes.at(r.shape));
        }
        r.shape = newIndex.at(r.shape);
    }
    mShapes = kept;
}

void LampColorHistory::dropOldest()
{
    if (mRing[mFirst].shape == kWhole)
        mWhole.removeFirst();
    mFirst = std::uint8_t((mFirst + 1) % mCapacity);
    --mCount;
}

void LampColorHistory::grow()
{
    // By half, as a vector of the records grew before: little room left unused while the history
    // fills, none once it is full.
    const int capacity = std::min(kMaxRecords, std::max(8, mCapacity * 3 / 2));
    std::unique_ptr<Record[]> ring(new Record[std::size_t(capacity)]);
    // record() still needs the old mFirst and mCapacity, so both change only after the copy.
    for (int i = 0; i < mCount; ++i)
        ring[std::size_t(i)] = record(i);
    mRing = std::move(ring);
    mCapacity = std::uint8_t(capacity);
    mFirst = 0;
}
