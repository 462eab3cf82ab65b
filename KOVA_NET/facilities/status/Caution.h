// One V2X warning given to a vehicle: filled by the caution checks of the simulation kernel (on the
// driving threads), filed in the vehicle's V2X store, listed by the roadside unit that issued it.
// A plain value record; whoever holds the pointer owns it (the vehicle's store, or the check until it
// files it). Lengths in scene pixels, speeds in scene pixels per second, times in milliseconds.
//
// Field names across the system: what is called "category" elsewhere is mSource (1 roadside,
// 2 cloud); "kind" in the older wording is mGrade (0 hint, 1 early warning, 2 warning); "level" and
// the roadside unit's "category" are mKind (1 over speed, 2 limit ahead, 3 collision risk); the
// roadside unit's "type" and the "event flag" are mSubKind (1 speed, 2/3 road-work zone, 4/5
// accident zone, 7 unsignalled junction, 9/10/11 collision risk, 12/13 limited zone).
#pragma once
#include <QString>
#include <QtGlobal>

#include "KovaNetGlobal.h"

class IVehicle;
class ISection;
class GRsu;

class KOVA_NET_EXPORT Caution
{
public:
    // A caution at the given simulation time (ms): defaults below, creation time now.
    explicit Caution(qint64 simuTime);
    // A copy for readers outside the simulation: every field except the junction area (id -1, no
    // text), the sub-kind (0) and the distance (10000 m), which take their defaults. A null source
    // gives a caution at simulation time 0.
    explicit Caution(const Caution* other);
    Caution(const Caution&) = default;
    Caution(Caution&&) = default;
    Caution& operator=(const Caution&) = default;
    Caution& operator=(Caution&&) = default;
    ~Caution() = default;

    IVehicle* mpVehicle = nullptr; // the vehicle warned
    int mVehiId = 0;
    QString mVehiName;
    int mVehiTypeCode = 1;          // the vehicle's type code
    GRsu* mpRsu = nullptr;          // the roadside unit that issued it, when one did
    void* mpEventObj = nullptr;     // what it is about (vehicle, area, zone); key of the vehicle's store
    ISection* mpRoad = nullptr;     // the vehicle's road
    ISection* mpNextRoad = nullptr; // its next road (the over-speed caution repeats the road)
    int mAreaId = -1;               // junction area ahead, -1 when none
    QString mAreaText;
    qint64 mCreateTime = 0; // wall clock, ms since the epoch
    qint64 mSimuTime = 0;   // simulation time, ms
    int mSource = 2;        // 1 roadside, 2 cloud
    int mGrade = 0;         // 0 hint, 1 early warning, 2 warning
    int mKind = 0;          // 0 none, 1 over speed, 2 limit ahead, 3 collision risk
    int mSubKind = 0;       // see the header comment
    double mDistance = 0;   // to the place of the danger, pixels (default 10000 m)
    double mExtent = 0;     // length of the area concerned, pixels
    double mLimitSpeed = 0; // pixels per second
    double mSpeed = 0;      // pixels per second
    double mExcess = 0;     // (speed - limit) / limit * 100 for over speed
    QString mMessage;       // the text shown to the driver
    int mLimitApplied = 0;  // set by the driving logic once it has applied the limit

    // Default distance to the danger: 10000 m, in pixels at the current scale.
    static double defaultDistance();
};
