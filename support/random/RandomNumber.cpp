#include "RandomNumber.h"

RandomNumber::RandomNumber(unsigned int seed, long count) : mSeed(seed), mCount(qint32(count))
{
    init();
}

RandomNumber::~RandomNumber() = default;

void RandomNumber::init()
{
    QWriteLocker locker(&mLock);
    mValues.clear();
    mValues.reserve(mCount > 0 ? mCount : 0);
    // The seeded generator of the platform the system was first built for (its C
    // runtime's linear congruential rand(), values 0 to 32767): one seed gives one table
    // everywhere, and callers that scale a draw by 1/100001 stay below 1.
    quint32 state = mSeed;
    for (qint32 i = 0; i < mCount; ++i) {
        state = state * 214013u + 2531011u;
        mValues.append(qint32((state >> 16) & 0x7fff));
    }
    mCursor = 0;
}

void RandomNumber::setSeed(unsigned int seed)
{
    QWriteLocker locker(&mLock);
    mSeed = seed;
}

long RandomNumber::rand(long& index)
{
    QReadLocker locker(&mLock);
    const qint32 size = mValues.size();
    if (size == 0)
        return 0;
    if (index < 0)
        index = 0;
    else if (index >= size)
        index = index % size;
    const long value = mValues.at(int(index));
    ++index;
    return value;
}

long RandomNumber::rand()
{
    QWriteLocker locker(&mLock);
    if (mValues.isEmpty())
        return 0;
    if (mCursor >= mValues.size())
        mCursor = 0;
    return mValues.at(mCursor++);
}
