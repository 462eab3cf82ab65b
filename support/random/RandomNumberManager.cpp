/*
 * Keeps two seeded tables of draws together with the seeds for their next build. The setters only
 * store a seed here; draws follow it once init() has run.
 */
#include "RandomNumberManager.h"

#include "RandomNumber.h"

// Both tables are built from seed 0, which the stored seeds also start at, so draws work before
// the first init().
RandomNumberManager::RandomNumberManager()
    : mpVehiBaseInfoRandom(new RandomNumber(0, kTableSize)), mpVehiDrivingRandom(new RandomNumber(0, kTableSize))
{}

RandomNumberManager::~RandomNumberManager()
{
    delete mpVehiBaseInfoRandom;
    delete mpVehiDrivingRandom;
}

void RandomNumberManager::init()
{
    // Each source takes its seed first, because its init() draws the table from the seed it holds.
    mpVehiBaseInfoRandom->setSeed(mSeedVehiBaseInfo);
    mpVehiBaseInfoRandom->init();
    mpVehiDrivingRandom->setSeed(mSeedVehiDriving);
    mpVehiDrivingRandom->init();
}

void RandomNumberManager::setSeed(unsigned int seed)
{
    mSeedVehiBaseInfo = seed;
    mSeedVehiDriving = seed;
}

void RandomNumberManager::setSeedVehiBaseInfo(unsigned int seed)
{
    mSeedVehiBaseInfo = seed;
}

void RandomNumberManager::setSeedVehiDriving(unsigned int seed)
{
    mSeedVehiDriving = seed;
}

unsigned int RandomNumberManager::seedVehiBaseInfo() const
{
    return mSeedVehiBaseInfo;
}

unsigned int RandomNumberManager::seedVehiDriving() const
{
    return mSeedVehiDriving;
}
