// A fixed table of seeded pseudo-random values (0 to 32767), drawn once by init(); every draw
// afterwards is a table lookup at a cursor. Draws with caller-owned cursors may run
// concurrently from several threads (shared lock); init() runs between runs only.
#pragma once
#include <QReadWriteLock>
#include <QVector>

#include "KovaSupportGlobal.h"

class KOVA_SUPPORT_EXPORT RandomNumber
{
public:
    RandomNumber(unsigned int seed, long count);
    ~RandomNumber();

    // Rebuilds the table from the current seed; the source's own cursor restarts at 0.
    void init();
    // Stores the seed for the next init(); the table is unchanged until then.
    void setSeed(unsigned int seed);

    // The value at the caller's cursor, which then moves on by one. A negative cursor
    // starts at 0; a cursor past the end wraps by the table size.
    long rand(long& index);
    // The value at the source's own cursor (shared by every caller of this overload).
    long rand();

private:
    RandomNumber(const RandomNumber&) = delete;
    RandomNumber& operator=(const RandomNumber&) = delete;

    QVector<qint32> mValues;
    quint32 mSeed;
    qint32 mCount;
    qint32 mCursor = 0;
    mutable QReadWriteLock mLock;
};
