// The two random sources of the simulation, one for vehicle base data and one for
// driving decisions, 100000 values each. The process keeps one manager (owned by the
// network library); the main window seeds and rebuilds it before every fresh run.
#pragma once
#include "KovaSupportGlobal.h"

class RandomNumber;

class KOVA_SUPPORT_EXPORT RandomNumberManager
{
public:
    static constexpr long kTableSize = 100000;

    RandomNumberManager();
    ~RandomNumberManager();

    // Gives each source its seed and rebuilds both tables.
    void init();
    // Sets both seeds; no rebuild.
    void setSeed(unsigned int seed);
    void setSeedVehiBaseInfo(unsigned int seed);
    void setSeedVehiDriving(unsigned int seed);
    unsigned int seedVehiBaseInfo() const;
    unsigned int seedVehiDriving() const;

    // Owned; callers draw through them directly.
    RandomNumber* mpVehiBaseInfoRandom;
    RandomNumber* mpVehiDrivingRandom;

private:
    RandomNumberManager(const RandomNumberManager&) = delete;
    RandomNumberManager& operator=(const RandomNumberManager&) = delete;

    unsigned int mSeedVehiBaseInfo = 0;
    unsigned int mSeedVehiDriving = 0;
};
