// A lane of a link (scene units). Owned by its link; owns its guide arrows. Plain copy
// construction and assignment share the guide arrows with the source (only one of the two
// may then be destroyed); Net's copy operations make deep copies.
#pragma once
#include <QList>

#include "KovaDbGlobal.h"
#include "KovaValueRecords.h"
#include "VehicleType.h"

class GuideArrow;

// A speed limit of a lane for one vehicle type (table "LaneLimitSpeed").
struct KOVA_DB_EXPORT LaneLimitSpeed
{
    qint64 id = 0;
    qint64 laneId = 0;
    double minSpeed = 0;
    double maxSpeed = 0;
    int vehicleTypeCode = 0;
};

class KOVA_DB_EXPORT Lane : public _Lane
{
public:
    // Width 3.5 (scene units, not converted), free-running direction, motor-vehicle lane.
    Lane();
    Lane(const Lane& other) = default;
    Lane& operator=(const Lane& other) = default;
    // Destroys the lane's guide arrows.
    ~Lane();

    // Takes serialNumber and width when positive, the two type words when not empty.
    Lane& operator=(const _Lane& value);

    double length() const { return mLength; }
    // Takes the first arrow with the id out of the list (every occurrence); the arrow is
    // not destroyed.
    void removeGuideArrow(long id);

    QList<GuideArrow*> mlGuideArrow;       // owned
    QList<VehicleType> mlLimitVehicleType; // code and name only (table "LaneLimitVehicle")
    QList<_LaneLimitChange> mlLimitChange; // table "LaneLimitChange"
    QList<LaneLimitSpeed> mlLimitSpeed;    // table "LaneLimitSpeed"
    double mLength = 0;                    // length of the centre line, scene units
};
