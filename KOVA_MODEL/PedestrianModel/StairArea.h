// A stair, escalator or conveyer as the pedestrian run sees it: a straight band of a width along
// its axis from start to end, with a connection area at each end through which it joins the
// walkable regions of its start and end layers. Its geometry is taken once, in metres, when it is
// made (run start, thread that starts the run); afterwards the pedestrian tasks only read it.
// Owned by whoever feeds the run (the scene adapter, or a test).
#pragma once
#include <QHash>
#include <QLineF>
#include <QPainterPath>

#include "KovaEnums.h"
#include "KovaModelGlobal.h"
#include "WalkableArea.h"

class KOVA_MODEL_EXPORT StairArea : public IWalkableArea
{
public:
    struct Geometry
    {
        long id = 0;
        StairType kind = StairType::escalator;
        long startLayerId = 0; // the stair's own layer
        long endLayerId = 0;
        QLineF axis;                        // m, from the start end to the end end
        double width = 6.0;                 // m
        double startConnectionLength = 1.5; // m
        double endConnectionLength = 1.5;   // m
        double transmissionSpeed = 1.0;     // m/s, escalators and conveyers
        double startHeight = 0;             // m, the heights of the two end layers
        double endHeight = 0;
        double speedFactor = 1.0;
        double zValue = 0;
        double endZValue = 0; // drawing order of the end layer
        // By layer id: the part of the footprint that a floor of that layer must leave open (m).
        QHash<long, QPainterPath> hollows;
    };

    explicit StairArea(const Geometry& geometry, IPedestrianRegion* region = nullptr);

    // IWalkableArea: the whole band; a stair is never an obstacle.
    long areaId() const override { return mGeometry.id; }
    long layerId() const override { return mGeometry.startLayerId; }
    double elevation() const override { return mGeometry.startHeight; }
    QPainterPath outline() const override { return mFull; }
    bool isObstacle() const override { return false; }
    double speedFactor() const override { return mGeometry.speedFactor; }
    double zValue() const override { return mGeometry.zValue; }
    bool containsPos(const QPointF& pos) const override { return mFull.contains(pos); }
    IPedestrianRegion* regionInterface() const override { return mpRegion; }
    StairArea* stair() override { return this; }

    const Geometry& geometry() const { return mGeometry; }
    StairType kind() const { return mGeometry.kind; }
    long startLayerId() const { return mGeometry.startLayerId; }
    long endLayerId() const { return mGeometry.endLayerId; }
    QLineF axis() const { return mGeometry.axis; }
    double width() const { return mGeometry.width; }
    double startConnectionLength() const { return mGeometry.startConnectionLength; }
    double endConnectionLength() const { return mGeometry.endConnectionLength; }
    double transmissionSpeed() const { return mGeometry.transmissionSpeed; }
    double endZValue() const { return mGeometry.endZValue; }
    QPainterPath startRegion() const { return mStart; }
    QPainterPath endRegion() const { return mEnd; }
    QPainterPath fullRegion() const { return mFull; }
    QPointF startCentre() const { return mStart.boundingRect().center(); }
    QPointF endCentre() const { return mEnd.boundingRect().center(); }
    bool reachStart(const QPointF& pos) const { return mStart.contains(pos); }
    bool reachEnd(const QPointF& pos) const { return mEnd.contains(pos); }
    // Height (m) of the surface under a position: the start height before the main part, the
    // end height after it, linear along the axis in between.
    double elevationAt(const QPointF& pos) const;
    // What a floor of that layer must leave open (m); empty for a layer the stair does not pass.
    QPainterPath hollowFor(long layerId) const { return mGeometry.hollows.value(layerId); }

private:
    QPainterPath band(double from, double to) const; // m along the axis

    Geometry mGeometry;
    IPedestrianRegion* mpRegion;
    QPainterPath mStart;
    QPainterPath mEnd;
    QPainterPath mFull;
};
