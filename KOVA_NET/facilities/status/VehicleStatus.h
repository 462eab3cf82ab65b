// What a data collector saw of one vehicle: one record per vehicle and collector, filled by the
// collector's simulation on the detector thread and kept in the collector's lists (guarded by their
// owner's lock). Positions and lengths in scene pixels unless a field says otherwise; passing times
// in simulation milliseconds.
#pragma once
#include <QString>
#include <QtGlobal>

#include "KovaNetGlobal.h"

class GVehicleDrivInfoCollector;

class KOVA_NET_EXPORT VehicleStatus
{
public:
    VehicleStatus();
    VehicleStatus(const VehicleStatus&) = default;
    VehicleStatus& operator=(const VehicleStatus&) = default;
    ~VehicleStatus() = default;

    GVehicleDrivInfoCollector* mpCollector = nullptr; // the collector that saw the vehicle (not owned)
    int mBatchNumber = 0;                             // simulation batch of the sighting
    int mVehiId = 0;
    int mVehiTypeCode = 1;
    QString mVehiTypeName;           // "小客车" at start
    double mLength = 0;              // vehicle length, pixels (4.5 m at start)
    double mDesiredSpeed = 50.0 / 3; // the type's desired speed, metres per second (60 km/h)
    double mDrivingTime1 = 0;        // two driving-state times, ms; travelled time = difference / 1000
    double mDrivingTime2 = 0;
    double mDistToCollector = 0; // at the first sighting, pixels
    double mFirstPassTime = 0;   // ms
    double mSecondPassTime = 0;  // ms
    double mFirstSpeed = 0;      // speed at the two passings
    double mSecondSpeed = 0;
    double mHeadwaySpeed = 0; // speed used for the headway, at most the collector's limit
    double mFollowDist = 0;   // following distance, pixels (1000 m at start)
    int mPeriodNumber = 0;    // aggregation period of the sample
    double mAcce = 0;         // speed change per second between the passings
    double mFirstGap = 0;     // distances to the vehicle ahead, pixels
    double mSecondGap = 0;
    double mHeadway = 0;    // seconds; 3600 when the speed is too small
    qint64 mSampleTime = 0; // ms
    qint64 mTravelTime = 0; // seconds
    bool mbDone = false;    // the sample is complete

    // --- Kept by the kernel's collector simulation ---
    // mDistToCollector is the closest distance seen before the cross-section; this one the
    // closest seen past it (pixels, 0 = none).
    double mDistAfter = 0;
};
