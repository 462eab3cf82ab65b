// The static data of one simulated vehicle: its id, a copy of its vehicle type and the sizes,
// speeds and accelerations drawn for it (scene pixels, pixels per second, pixels per second
// squared). Owned by its GVehicle, which deletes it. Written on the creating thread before the
// vehicle is registered; read by every kernel thread afterwards.
#pragma once
#include <QColor>
#include <QString>

#include "KovaSimuGlobal.h"
#include "VehicleType.h"

class KOVA_SIMU_EXPORT Vehicle
{
public:
    // Every constructor takes the next id (generId + 1), draws the vehicle's deviation from the
    // vehicle-base random table starting at the cursor and derives the sizes and speeds.
    Vehicle();
    explicit Vehicle(long randIndex);
    explicit Vehicle(const VehicleType& type);
    Vehicle(const VehicleType& type, long randIndex);
    Vehicle(const Vehicle&) = default;
    Vehicle(Vehicle&&) = default;
    Vehicle& operator=(const Vehicle&) = default;
    Vehicle& operator=(Vehicle&&) = default;
    ~Vehicle() = default;

    // Takes the type and draws a new deviation (two draws at the random cursor).
    void init(const VehicleType& type);

    // Id counter of the records; the application resets it to 0 before a fresh run.
    static long generId;

    long mId = 0;
    VehicleType mVehicleType;
    double mLength = 0;     // pixels
    double mWidth = 0;      // pixels
    QColor mColor;          // body colour; invalid until the creator gives one
    double mDesirSpeed = 0; // pixels per second
    double mMaxSpeed = 0;   // pixels per second
    double mMaxAcce = 0;    // pixels per second squared
    double mDesirAcce = 0;  // pixels per second squared
    double mMaxDece = 0;    // pixels per second squared
    double mDesirDece = 0;  // pixels per second squared
    QString mText;          // copied with the record; no kernel operation reads it
    QString mDrivingStyle;  // "激进型", "温和型" or "保守型" from the generation, else empty
    int mValid = 1;
    long mRandIndex = 0; // cursor into the vehicle-base random table

private:
    // The cursor starts at the new id when cursorAtId is set, else at randIndex.
    Vehicle(const VehicleType& type, long randIndex, bool cursorAtId);
    // Derives the sizes and speeds from the type with a deviation of d percent of each
    // spread, d = a when s is non-zero, else -a. One draw serves every quantity.
    void init(const VehicleType& type, int a, int s);
};
