// The value records of a walking pedestrian: its state codes, the status record every pedestrian
// keeps twice (current and next) and the path it walks. Plain values copied freely; a pedestrian
// writes its own next status in a pool thread, everything else reads current statuses only.
// Positions and points in metres, speeds in m/s, accelerations in m/s².
#pragma once
#include <QList>
#include <QMetaType>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QUuid>
#include <QVector2D>
#include <QVector3D>

class IWalkableArea;

enum PedestrianState : int {
    Walking = 0,
    WalkingLocalPath = 1,
    Finished = 2,
    WaitingForVehicle = 4,
    OnEscalator = 5,
    OnStaircase = 6,
    WalkingToVehicle = 7,
};

// The answer of the crosswalk signal check, kept as a status's waitStatus.
enum WaitingTrafficLightStatus : int {
    StopAtRedLight = 0,
    LeavingCrossWalkAtRed = 1,
    TurningAwayAtRed = 2,
    HurryingOnCrossWalk = 4,
    NoRestriction = 5,
};

struct PedestrianStatusInfo
{
    int id = 0;
    QPointF pos;          // m
    double elevation = 0; // m
    double zValue = 0;    // drawing order of the scene item
    QPointF targetPoint;  // m, the point headed for now
    QVector2D speed;      // m/s
    QVector2D acce;       // m/s²
    QVector2D direction;  // unit walking direction
    double angle = 0;     // degrees, the item's rotation
    QVector3D euler;      // heading as Euler angles (3D view)
    QVector3D speedEuler; // rate of change of the Euler angles
    QVector2D wallFDirection;
    int waitStatus = NoRestriction;
    QUuid lightAreaId;               // crosswalk waiting area stood in, null when none
    int crossWalkId = -1;            // crosswalk stood on, -1 when none
    IWalkableArea* region = nullptr; // area stood in, null when none
    int state = Walking;
    bool alongWall = false;
    long typeId = 0;
    double radius = 0; // m
    QString infoText;  // debug text shown by the scene item
};

// The path a pedestrian walks: its grid points and which of them must be reached in order.
struct PathInfo
{
    bool valid = false;
    bool waitsForVehicle = false; // wait at the final target instead of finishing
    int targetIndex = -1;         // index of the current target point; -1 before the first choice
    int pathId = -1;
    QList<QPointF> points;          // m
    QList<int> middleTargetIndices; // the first is the next to reach, the last the final target
    QList<int> stairEntryIndices;   // points at the mouth of a stair, escalator or conveyer
    QPainterPath regionArea;        // walkable outline of the region map walked in, m
    QUuid regionMapId;
};

// Pedestrians created in the run so far, and pedestrians walking after the last step.
struct PedestrianRunInfo
{
    int totalCount = 0;
    int runningCount = 0;
};

class IBusStationLine;
class IVehicle;

// A bus standing at a stop with a passenger area, as the model keeps it while the bus dwells.
struct BusArrivingPedestrianGenInfo
{
    int arrivalTime = 0;                    // simulation time of the arrival, ms
    int alightingCount = 0;                 // passengers leaving the bus here
    int alightingTime = 0;                  // seconds over which they leave
    int boardingCount = 0;                  // passengers boarding
    int boardingTime = 0;                   // seconds over which they board
    int boardedCount = 0;                   // boarded so far
    int alightedCount = 0;                  // alighted so far
    IVehicle* vehicle = nullptr;            // the bus, not owned
    IBusStationLine* stationLine = nullptr; // the stop of its line, not owned
};

Q_DECLARE_METATYPE(PedestrianStatusInfo)
Q_DECLARE_METATYPE(PedestrianRunInfo)
