/*
 * Keeps copies of pedestrian states sorted by bucket so that neighbour queries read contiguous
 * arrays. The order of use is reset for the layout, then staging, then rebuild, which sorts what
 * was staged and empties the staging lists; queries see nothing staged since the last rebuild. A
 * second, finer grid is built over the sorted slots and refers to them by index, so both levels
 * must always be rebuilt together.
 */
#include "NeighbourIndex.h"

#include <algorithm>
#include <limits>

#include "Pedestrian.h"

NeighbourIndex::Entry NeighbourIndex::Entry::of(Pedestrian* p)
{
    const PedestrianStatusInfo& s = p->current();
    Entry e;
    e.pedestrian = p;
    e.pos = QVector2D(s.pos);
    e.radius = p->radius();
    e.speed = s.speed;
    e.direction = s.direction;
    e.wallFDirection = s.wallFDirection;
    e.waitStatus = s.waitStatus;
    e.state = s.state;
    e.pathId = p->currentPath().pathId;
    e.alongWall = s.alongWall;
    return e;
}

void NeighbourIndex::reset(const QRectF& bounds, int columns, int rows, double side)
{
    mLeft = bounds.left();
    mTop = bounds.top();
    mSide = side;
    mColumns = qMax(0, columns);
    mRows = qMax(0, rows);
    // One element more than there are buckets, so that the end of the last bucket can be read as
    // the start of the next.
    mStart.assign(size_t(mColumns) * size_t(mRows) + 1, 0);
    mFineSide = side / FinePerBucket;
    mFineColumns = mColumns * FinePerBucket;
    mFineRows = mRows * FinePerBucket;
    mFineStart.assign(size_t(mFineColumns) * size_t(mFineRows) + 1, 0);
    clear();
}

QPoint NeighbourIndex::bucketOf(const QPointF& pos) const
{
    // Staging divides the untruncated offset, so the two can differ by a bucket. With side 1.5 and
    // offset 4.6, this gives 4 / 1.5, bucket 2, while staging gives 4.6 / 1.5, bucket 3.
    const int dx = int(pos.x() - mLeft);
    const int dy = int(pos.y() - mTop);
    return QPoint(int(dx / mSide), int(dy / mSide));
}

bool NeighbourIndex::stage(Pedestrian* p)
{
    Entry entry;
    int bucket = 0;
    if (!prepare(p, entry, bucket))
        return false;
    stagePrepared(entry, bucket);
    return true;
}

bool NeighbourIndex::prepare(Pedestrian* p, Entry& entry, int& bucket) const
{
    const int state = p->current().state;
    if (state == Finished || state == 3 || state == OnEscalator)
        return false;
    const QPointF pos = p->current().pos;
    const int c = int((pos.x() - mLeft) / mSide);
    const int r = int((pos.y() - mTop) / mSide);
    if (c < 0 || r < 0 || c >= mColumns || r >= mRows)
        return false;
    bucket = c * mRows + r;
    entry = Entry::of(p);
    return true;
}

void NeighbourIndex::rebuild()
{
    // A counting sort by bucket: stable, so each bucket keeps the staging order.
    std::fill(mStart.begin(), mStart.end(), 0);
    for (int bucket : mStagedBucket)
        ++mStart[size_t(bucket) + 1];
    // Counts were stored one place up, so summing turns them into starts. Staged buckets 2, 0, 2
    // of three give counts 0, 1, 0, 2 and starts 0, 1, 1, 3; the entries then go to slots 1, 0 and
    // 2.
    for (size_t b = 1; b < mStart.size(); ++b)
        mStart[b] += mStart[b - 1];
    const size_t count = mStaged.size();
    mX.resize(count);
    mY.resize(count);
    mBucket.resize(count);
    mEntries.resize(count);
    // A working copy is advanced while filling, which leaves mStart intact for the queries.
    mFill.assign(mStart.begin(), mStart.end() - 1);
    for (size_t i = 0; i < count; ++i) {
        const int bucket = mStagedBucket[i];
        const size_t slot = size_t(mFill[size_t(bucket)]++);
        mEntries[slot] = mStaged[i];
        mBucket[slot] = bucket;
        mX[slot] = mStaged[i].pos.x();
        mY[slot] = mStaged[i].pos.y();
    }
    mStagedBucket.clear();
    mStaged.clear();

    // The fine cells, by the same counting sort over the slots in order.
    std::fill(mFineStart.begin(), mFineStart.end(), 0);
    mFineOf.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const int cell = fineIndex(mX[i] - mLeft, mFineColumns) * mFineRows + fineIndex(mY[i] - mTop, mFineRows);
        mFineOf[i] = cell;
        ++mFineStart[size_t(cell) + 1];
    }
    for (size_t f = 1; f < mFineStart.size(); ++f)
        mFineStart[f] += mFineStart[f - 1];
    mFineSlots.resize(count);
    mFill.assign(mFineStart.begin(), mFineStart.end() - 1);
    // Going through the slots in ascending order keeps each cell's list ascending.
    for (size_t i = 0; i < count; ++i)
        mFineSlots[size_t(mFill[size_t(mFineOf[i])]++)] = int(i);
}

void NeighbourIndex::clear()
{
    std::fill(mStart.begin(), mStart.end(), 0);
    std::fill(mFineStart.begin(), mFineStart.end(), 0);
    mFineSlots.clear();
    mFineOf.clear();
    mBucket.clear();
    mX.clear();
    mY.clear();
    mEntries.clear();
    mStagedBucket.clear();
    mStaged.clear();
}

// The buffer is shared by all indexes queried on a thread and only grows. A query clears the words
// it marked as it visits them, which keeps the buffer clear for the next one; a visit callback
// must therefore not start another query on the same thread.
std::vector<quint64>& NeighbourIndex::candidateMarks(size_t entries)
{
    thread_local std::vector<quint64> marks;
    const size_t words = (entries + 63) / 64;
    if (marks.size() < words)
        marks.resize(words, 0);
    return marks;
}

QList<Pedestrian*> NeighbourIndex::around(const QPointF& pos) const
{
    QList<Pedestrian*> found;
    if (mRows <= 0 || mColumns <= 0) // a map without a grid (its side is 0): no bucket to ask
        return found;
    const QPoint bucket = bucketOf(pos);
    const int firstRow = qMax(0, bucket.y() - 1);
    const int lastRow = qMin(mRows - 1, bucket.y() + 1);
    if (firstRow > lastRow)
        return found;
    // Buckets are numbered down each column, so the up to three rows of one column form a single
    // run of entries.
    for (int c = qMax(0, bucket.x() - 1); c <= qMin(mColumns - 1, bucket.x() + 1); ++c) {
        const int end = mStart[size_t(c * mRows + lastRow + 1)];
        for (int i = mStart[size_t(c * mRows + firstRow)]; i < end; ++i)
            found.append(mEntries[size_t(i)].pedestrian);
    }
    return found;
}
