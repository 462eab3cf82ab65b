// What a run of the pedestrian simulation takes from the drawn pedestrian network: the areas
// (walkable and obstacles), the start points and the paths with their waypoints, all in metres.
// The scene's items feed it through an adapter; PlainPedestrianNetwork serves scripts and tests.
// Read by the manager at run start in the thread that starts the run; the random start position
// is asked from the manager thread during the run.
#pragma once
#include <QColor>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRandomGenerator>
#include <functional>

#include "CrossWalkSignals.h"
#include "KovaModelGlobal.h"

class IGraphicsRegionItem;
class IWalkableArea;
class TGraphicsCrossWalkItem;

struct PedestrianStartPointInfo
{
    long id = 0;
    long areaId = 0;            // the area holding the point
    QPointF pos;                // m
    bool decisionPoint = false; // paths starting here are local paths of its area
};

// A pedestrian path as drawn: start point, middle points and end point in walking order.
struct PedestrianRouteInfo
{
    long id = 0;
    long startPointId = 0;
    QList<QPointF> waypoints; // m, the start point first and the end point last
    QList<long> waypointAreaIds;
    bool endsInBoardingArea = false; // its pedestrians wait for a vehicle at the end
    QColor color;
};

// A bus station: where its passenger area is looked for, and which way its buses stand.
struct PedestrianBusStationInfo
{
    long id = 0;
    QPolygonF polygon;    // m
    QLineF directionLine; // m
};

// Where a boarding or alighting area lies beside one link: the covered stretch of the link's
// left or right edge and the lane along it. Scene pixels, distances along the edge from its first
// break point.
struct PedestrianBoardingAreaInfo
{
    long areaId = 0;
    QLineF edge; // from the stretch's first point to its last
    double startDistance = 0;
    double endDistance = 0;
    bool leftSide = false;
    int laneNumber = 0;
    long linkId = 0;
    int startSegment = 0;
    int endSegment = 0;
};

class KOVA_MODEL_EXPORT IPedestrianNetworkSource
{
public:
    virtual ~IPedestrianNetworkSource();
    // Takes the network as it is now; called once at every run start, before the lists below.
    virtual void prepare() {}
    virtual QList<IWalkableArea*> areas() const = 0; // walkable areas and obstacles
    virtual QList<PedestrianStartPointInfo> startPoints() const = 0;
    virtual QList<PedestrianRouteInfo> paths() const = 0;
    // A random position (m) within 1.5 m of the start point inside its area, drawn with `random`.
    virtual QPointF randomStartPosition(long startPointId, QRandomGenerator& random) const = 0;
    // The crosswalks, each also listed among the areas under its id.
    virtual QList<CrossWalkView> crossWalks() const { return {}; }
    // The scene's crosswalk items by id, for the accessors of plug-ins (none without a scene).
    virtual QHash<long, TGraphicsCrossWalkItem*> crossWalkItems() const { return {}; }
    // The bus stations of the network.
    virtual QList<PedestrianBusStationInfo> busStations() const { return {}; }
    // Every boarding or alighting area beside every link it overlaps.
    virtual QList<PedestrianBoardingAreaInfo> boardingAreas() const { return {}; }
    // The scene's area items the run walks on (crosswalks last) and its obstacles, in scene
    // order; stairs are in neither. None without a scene.
    virtual QList<IGraphicsRegionItem*> regionItems() const { return {}; }
    virtual QList<IGraphicsRegionItem*> obstacleItems() const { return {}; }
};

class KOVA_MODEL_EXPORT PlainPedestrianNetwork : public IPedestrianNetworkSource
{
public:
    // Radius (m) around a start point within which new pedestrians are placed.
    static constexpr double StartSpread = 1.5;

    QList<IWalkableArea*> areas() const override { return mAreas; }
    QList<PedestrianStartPointInfo> startPoints() const override { return mStartPoints; }
    QList<PedestrianRouteInfo> paths() const override { return mPaths; }
    QPointF randomStartPosition(long startPointId, QRandomGenerator& random) const override;
    QList<CrossWalkView> crossWalks() const override { return mCrossWalks; }
    void addCrossWalk(const CrossWalkView& crossWalk) { mCrossWalks.append(crossWalk); }
    QList<PedestrianBusStationInfo> busStations() const override { return mBusStations; }
    void addBusStation(const PedestrianBusStationInfo& station) { mBusStations.append(station); }
    QList<PedestrianBoardingAreaInfo> boardingAreas() const override { return mBoardingAreas; }
    void addBoardingArea(const PedestrianBoardingAreaInfo& area) { mBoardingAreas.append(area); }

    void addArea(IWalkableArea* area) { mAreas.append(area); }
    void addStartPoint(const PedestrianStartPointInfo& point) { mStartPoints.append(point); }
    void addPath(const PedestrianRouteInfo& path) { mPaths.append(path); }

private:
    QList<IWalkableArea*> mAreas;
    QList<PedestrianStartPointInfo> mStartPoints;
    QList<PedestrianRouteInfo> mPaths;
    QList<CrossWalkView> mCrossWalks;
    QList<PedestrianBusStationInfo> mBusStations;
    QList<PedestrianBoardingAreaInfo> mBoardingAreas;
};
