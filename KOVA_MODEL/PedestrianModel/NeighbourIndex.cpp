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
    mStart.assign(size_t(mColumns) * size_t(mRows) + 1, 0);
    mX.clear();
    mY.clear();
    mEntries.clear();
    mStagedBucket.clear();
    mStaged.clear();
}

QPoint NeighbourIndex::bucketOf(const QPointF& pos) const
{
    const int dx = int(pos.x() - mLeft);
    const int dy = int(pos.y() - mTop);
    return QPoint(int(dx / mSide), int(dy / mSide));
}

bool NeighbourIndex::stage(Pedestrian* p)
{
    const int state = p->current().state;
    if (state == Finished || state == 3 || state == OnEscalator)
        return false;
    const QPointF pos = p->current().pos;
    const int c = int((pos.x() - mLeft) / mSide);
    const int r = int((pos.y() - mTop) / mSide);
    if (c < 0 || r < 0 || c >= mColumns || r >= mRows)
        return false;
    mStagedBucket.push_back(c * mRows + r);
    mStaged.push_back(Entry::of(p));
    return true;
}

void NeighbourIndex::rebuild()
{
    // A counting sort by bucket: stable, so each bucket keeps the staging order.
    std::fill(mStart.begin(), mStart.end(), 0);
    for (int bucket : mStagedBucket)
        ++mStart[size_t(bucket) + 1];
    for (size_t b = 1; b < mStart.size(); ++b)
        mStart[b] += mStart[b - 1];
    const size_t count = mStaged.size();
    mX.resize(count);
    mY.resize(count);
    mEntries.resize(count);
    std::vector<int>& next = mStagedBucket; // reused as each staged entry's slot
    std::vector<int> fill(mStart.begin(), mStart.end() - 1);
    for (size_t i = 0; i < count; ++i) {
        const size_t slot = size_t(fill[size_t(next[i])]++);
        mEntries[slot] = mStaged[i];
        mX[slot] = mStaged[i].pos.x();
        mY[slot] = mStaged[i].pos.y();
    }
    mStagedBucket.clear();
    mStaged.clear();
}

void NeighbourIndex::clear()
{
    std::fill(mStart.begin(), mStart.end(), 0);
    mX.clear();
    mY.clear();
    mEntries.clear();
    mStagedBucket.clear();
    mStaged.clear();
}

QList<Pedestrian*> NeighbourIndex::around(const QPointF& pos) const
{
    QList<Pedestrian*> found;
    forEachAround(QVector2D(pos), pos, std::numeric_limits<double>::infinity(), [&found](const Entry& e) {
        found.append(e.pedestrian);
        return true;
    });
    return found;
}
