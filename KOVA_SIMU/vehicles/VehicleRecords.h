// Plain records that the running vehicle, its driving state, the registry and the result
// output pass among themselves: trajectory points, speed samples, standstills, bus stop
// visits and road passages. Lengths in scene pixels, speeds in pixels per second, times in
// ms of simulated time unless a field says otherwise. Trajectory points and speed samples
// live in their owners' blocks (trajectory points in the kernel's pool); their owners' locks guard
// them.
#pragma once
#include <QList>
#include <QPointF>
#include <QVector3D>

#include "KovaSimuGlobal.h"

class ISection;
class GBusStation;

// One trajectory point of a vehicle (the registry's pool of points, VehiclePools).
struct KOVA_SIMU_EXPORT VehicleTrace
{
    double mSimuTime = 0; // ms
    double mSpeed = 0;
    double mAcce = 0;
    double mDrivDistance = 0;
    float mX = 0, mY = 0, mZ = 0;                // pixels
    float mXMetre = 0, mYMetre = 0, mZMetre = 0; // metres, y negated
    QVector3D mVector3D;                         // direction from the plug-in, else zero
    double mAngle = 0;
    double mAngle2 = 0;
    long mRandIndex = 0;
    long mRoadId = 0;
    int mBatchNumber = 0;
    int mTracingType = 0;
    int mFollowingType = 1;
    ISection* mpRoad = nullptr;
    long mFrontVehiId = 0; // 0 without a vehicle in front
};

// One sample of a vehicle's recent speed history (kept in the vehicle's recorder).
struct KOVA_SIMU_EXPORT SpeedAndPosition
{
    SpeedAndPosition();
    // Keeps the sample as it is (the owner overwrites every field it uses).
    void clear() {}

    // The eight-byte fields first, then the four-, the one-byte ones: a vehicle keeps several
    // samples, and the order leaves no holes between the fields (160 bytes, not 184).
    long mRoadId = 0;     // link id on a link, connector id on a connector
    long mLaneId = 0;     // lane id on a link, from-lane id on a connector
    long mToLaneId = 0;   // to-lane id on a connector
    double mSimuTime = 0; // ms
    double mSpeed = 0, mAcce = 0, mAngle = 0, mAngle2 = 0, mZ = 0;
    qint64 mDriving = 0;
    double mX = 0, mY = 0, mPosZ = 0;
    double mDistInRoad = 0, mDrivDistance = 0;
    long mRandIndex = 0;
    QVector3D mVector3D;
    int mLaneNumber = -1; // lane index on a link, -1 on a connector
    int mTracingType = 0, mFollowingType = 1;
    int mBatchNumber = 0;
    char mRoadKind = 'l'; // 'l' on a link, 'c' on a connector
    bool mStarted = false;
};

// One standstill of a vehicle.
struct KOVA_SIMU_EXPORT Parking
{
    QPointF mFirstPos;
    double mFirstTime = 0; // ms
    QPointF mLastPos;
    double mLastTime = 0; // ms
};

// One bus stop visit of a bus (states and meanings belong to the bus stop manoeuvre).
struct KOVA_SIMU_EXPORT EnteringBusStation
{
    GBusStation* mpBusStation = nullptr; // the station ahead
    QList<Parking> mlParking;            // standstills in the section
    double mLeaveTime = 0;               // ms
    double mArrivalTime = 0;             // ms
    double mDepartureTime = 0;           // ms
    int mState = 1;
    int mPassengerCount = 0; // on board
    int mBoardingCount = 0;
    int mAlightingCount = 0;
    double mDrivDistance = 0; // driven in the section
    double mAvgWait = 0;      // ms
    double mTotalWait = 0;    // ms
    double mDwell = 0;        // s
};

// One passage of a vehicle through a road, opened on entry and closed on leaving.
struct KOVA_SIMU_EXPORT VehiPassingSection
{
    long mVehicleId = 0;
    ISection* mpSection = nullptr;
    double mDrivDistanceAtEntry = 0;
    long mOrder = 0; // entry simulation time, ms (truncated)
    double mDistInRoadAtEntry = 0;
    long mLeaveTime = 0; // ms
    double mDistInRoadAtLeave = 0;

    bool operator<(const VehiPassingSection& other) const { return mOrder < other.mOrder; }
};
