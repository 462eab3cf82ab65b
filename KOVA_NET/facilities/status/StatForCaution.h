// Counters of the cautions a roadside unit has given during a run (owned by the unit, written by
// the roadside-unit simulation under the unit's caution lock, read by plug-ins). Counters are
// numbered from 0; the four lists hold the distinct vehicle ids behind counters 4 to 7.
#pragma once
#include <QList>

#include "KovaNetGlobal.h"

struct KOVA_NET_EXPORT StatForCaution
{
    static constexpr int kCounterCount = 15;

    int mCounts[kCounterCount] = {};
    QList<int> mlVehiIds1;
    QList<int> mlVehiIds2;
    QList<int> mlVehiIds3;
    QList<int> mlVehiIds4;

    StatForCaution() = default;
    // Copies share the lists (implicitly shared); moves take them over and leave the source's empty.
    StatForCaution(const StatForCaution&) = default;
    StatForCaution(StatForCaution&& other) noexcept;
    StatForCaution& operator=(const StatForCaution&) = default;
    StatForCaution& operator=(StatForCaution&& other) noexcept;
    ~StatForCaution() = default;

    // With true the sum of counters 11 to 14, with false the sum of counters 4 to 7.
    int infoCount(bool further) const;
    // Counters 0 to 7 back to 0 (8 to 14 keep their values); the four lists emptied.
    void init();
};
