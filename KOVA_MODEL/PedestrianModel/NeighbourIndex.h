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
    // Sorts the staged pedestrians into their buckets, keeping their order, and clears the staging.
    void rebuild();
    // Forgets every pedestrian, staged or indexed.
    void clear();

    // Calls visit(entry) for the pedestrians of the 3 × 3 buckets around pos (its own included),
    // column by column, top to bottom, skipping those whose float offset from centre exceeds
    // reach on either axis; stops when visit returns false.
    template <typename Visit>
    void forEachAround(const QVector2D& centre, const QPointF& pos, double reach, Visit&& visit) const
    {
        const QPoint bucket = bucketOf(pos);
        const int firstRow = qMax(0, bucket.y() - 1);
        const int lastRow = qMin(mRows - 1, bucket.y() + 1);
        if (firstRow > lastRow)
            return;
        for (int c = qMax(0, bucket.x() - 1); c <= qMin(mColumns - 1, bucket.x() + 1); ++c) {
            const int end = mStart[size_t(c * mRows + lastRow + 1)];
            for (int i = mStart[size_t(c * mRows + firstRow)]; i < end; ++i) {
                if (qAbs(mX[size_t(i)] - centre.x()) > reach || qAbs(mY[size_t(i)] - centre.y()) > reach)
                    continue;
                if (!visit(mEntries[size_t(i)]))
                    return;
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
    std::vector<Entry> mEntries;
    std::vector<int> mStagedBucket;
    std::vector<Entry> mStaged;
};
