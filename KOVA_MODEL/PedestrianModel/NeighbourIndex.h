// The neighbour buckets of one region map: squares of a fixed side over the map's bounding
// rectangle, bucket (0, 0) at its top-left corner. The manager thread stages the pedestrians at
// the commit and rebuilds the index once per step; the pedestrian tasks then only read it. Each
// bucket's pedestrians lie in one contiguous run, in the order they were staged, each with a copy
// of what the neighbour force reads of it, so a query touches no pedestrian object and allocates
// nothing. The storage is kept from step to step. Metres.
#pragma once
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QVector2D>
#include <QtGlobal>
#include <cmath>
#include <vector>

#include "KovaModelGlobal.h"

class Pedestrian;

class KOVA_MODEL_EXPORT NeighbourIndex
{
public:
    // A pedestrian as its neighbours see it during a step: its status after the last commit.
    struct Entry
    {
        Pedestrian* pedestrian = nullptr;
        QVector2D pos; // m, single precision as the force sums it
        double radius = 0;
        QVector2D speed;
        QVector2D direction;
        QVector2D wallFDirection;
        int waitStatus = 0;
        int state = 0;
        int pathId = -1;
        bool alongWall = false;

        static Entry of(Pedestrian* p);
    };

    // Empties the index and lays columns × rows buckets of the given side from the top-left
    // corner of bounds.
    void reset(const QRectF& bounds, int columns, int rows, double side);
    int columns() const { return mColumns; }
    int rows() const { return mRows; }
    // The bucket a query at pos looks around: the offsets from the origin truncated to whole
    // metres, then divided by the side and truncated again.
    QPoint bucketOf(const QPointF& pos) const;
    // Stages the pedestrian for the next rebuild, in the bucket of its current position (not when
    // finished or carried); false when it lies off the buckets.
    bool stage(Pedestrian* p);
    // What stage would add for the pedestrian: its bucket and entry; false when it would add
    // nothing. Reads only the pedestrian and the buckets' layout, so the commit may prepare on
    // any thread while nobody resets the index.
    bool prepare(Pedestrian* p, Entry& entry, int& bucket) const;
    // Stages a prepared pedestrian, as stage does.
    void stagePrepared(const Entry& entry, int bucket)
    {
        mStagedBucket.push_back(bucket);
        mStaged.push_back(entry);
    }
    // Sorts the staged pedestrians into their buckets, keeping their order, and clears the staging.
    void rebuild();
    // Forgets every pedestrian, staged or indexed.
    void clear();

    // Calls visit(entry) for the pedestrians of the 3 × 3 buckets around pos (its own included)
    // whose float offset from centre is at most reach on both axes, in the buckets' order (column
    // by column, top to bottom, each in staging order); stops when visit returns false. The
    // candidates come from a finer grid of cells an eighth of a bucket wide, so that a query looks
    // at the pedestrians near centre only.
    template <typename Visit>
    void forEachAround(const QVector2D& centre, const QPointF& pos, double reach, Visit&& visit) const
    {
        if (mEntries.empty())
            return;
        const QPoint bucket = bucketOf(pos);
        // The candidates are marked in a bit set over the entries and visited in ascending
        // order, which is the buckets' order.
        std::vector<quint64>& marks = candidateMarks(mEntries.size());
        size_t low = mEntries.size();
        size_t high = 0;
        // The cells are taken a little wider than reach: the box test below rounds in single
        // precision.
        const double wide = reach * (1 + 1e-6) + 1e-4;
        const int firstColumn = fineIndex(centre.x() - wide - mLeft, mFineColumns);
        const int lastColumn = fineIndex(centre.x() + wide - mLeft, mFineColumns);
        const int firstRow = fineIndex(centre.y() - wide - mTop, mFineRows);
        const int lastRow = fineIndex(centre.y() + wide - mTop, mFineRows);
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const size_t column = size_t(c) * size_t(mFineRows);
            const int end = mFineStart[column + size_t(lastRow) + 1];
            for (int k = mFineStart[column + size_t(firstRow)]; k < end; ++k) {
                const size_t i = size_t(mFineSlots[size_t(k)]);
                if (qAbs(mX[i] - centre.x()) > reach || qAbs(mY[i] - centre.y()) > reach)
                    continue;
                const int b = mBucket[i];
                if (qAbs(b / mRows - bucket.x()) > 1 || qAbs(b % mRows - bucket.y()) > 1)
                    continue;
                marks[i / 64] |= quint64(1) << (i % 64);
                low = qMin(low, i);
                high = qMax(high, i);
            }
        }
        if (low > high)
            return;
        bool going = true;
        for (size_t w = low / 64; w <= high / 64; ++w) {
            quint64 word = marks[w];
            marks[w] = 0;
            while (going && word) {
                const size_t i = w * 64 + size_t(__builtin_ctzll(word));
                word &= word - 1;
                going = visit(mEntries[i]);
            }
        }
    }
    // The pedestrians of the 3 × 3 buckets around pos, bucket by bucket.
    QList<Pedestrian*> around(const QPointF& pos) const;

private:
    double mLeft = 0;
    double mTop = 0;
    double mSide = 0;
    int mColumns = 0;
    int mRows = 0;
    // Bucket b (column-major: column × rows + row) holds entries mStart[b] .. mStart[b + 1] - 1.
    std::vector<int> mStart;
    std::vector<float> mX; // entry positions, apart for the box test of the queries
    std::vector<float> mY;
    std::vector<int> mBucket; // each entry's bucket
    std::vector<Entry> mEntries;
    // The fine cells (an eighth of a bucket's side, column-major): cell f lists the entries
    // mFineSlots[mFineStart[f]] .. mFineSlots[mFineStart[f + 1] - 1], ascending. Entries staged
    // just off the cells' edge (a bucket's index truncates towards zero) count in the edge cell.
    static constexpr int FinePerBucket = 8;
    double mFineSide = 0;
    int mFineColumns = 0;
    int mFineRows = 0;
    std::vector<int> mFineStart;
    std::vector<int> mFineSlots;
    std::vector<int> mFineOf;
    // The fine cell along one axis of an offset from the origin, clamped to the cells.
    int fineIndex(double offset, int count) const
    {
        const double cell = std::floor(offset / mFineSide);
        return cell < 0 ? 0 : cell >= count ? count - 1 : int(cell);
    }
    // The calling thread's candidate marks, one bit per entry, all clear.
    static std::vector<quint64>& candidateMarks(size_t entries);
    std::vector<int> mStagedBucket;
    std::vector<int> mFill; // rebuild's running slot of each bucket or cell
    std::vector<Entry> mStaged;
};
