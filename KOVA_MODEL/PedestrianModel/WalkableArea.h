// What the pedestrian simulation needs of one drawn pedestrian area: its id, layer, elevation, its
// outline in metres and its flags. The scene's area items are fed through this interface (an
// adapter converts their scene shapes with the network scale); PlainWalkableArea serves scripts
// and tests that give outlines as polygons. Owned by whoever feeds the run; read by the
// simulation threads, never written during a run.
#pragma once
#include <QPainterPath>
#include <QPolygonF>

#include "KovaModelGlobal.h"

class IPedestrianRegion;
class StairArea;

class KOVA_MODEL_EXPORT IWalkableArea
{
public:
    virtual ~IWalkableArea();
    virtual long areaId() const = 0;
    virtual long layerId() const = 0;
    virtual double elevation() const = 0;     // m
    virtual QPainterPath outline() const = 0; // m, as drawn (obstacles not cut out)
    virtual bool isObstacle() const = 0;
    virtual double speedFactor() const = 0; // factor on the desired speed, 1 = unchanged
    virtual double zValue() const = 0;      // drawing order; the higher area wins an overlap
    // True when a metric position lies inside the area's run-time outline.
    virtual bool containsPos(const QPointF& pos) const = 0;
    // The area as plug-ins and scripts see it; null for areas that are not scene items.
    virtual IPedestrianRegion* regionInterface() const { return nullptr; }
    // Flagged as an area where pedestrians wait to board, or where passengers are set down.
    virtual bool isBoardingArea() const { return false; }
    virtual bool isAlightingArea() const { return false; }
    // The stair, escalator or conveyer this area is; null for every other kind.
    virtual StairArea* stair() { return nullptr; }
};

class KOVA_MODEL_EXPORT PlainWalkableArea : public IWalkableArea
{
public:
    PlainWalkableArea(long id, const QPolygonF& outlineMetres, long layerId = 0, double elevation = 0,
                      bool obstacle = false);

    long areaId() const override { return mId; }
    long layerId() const override { return mLayerId; }
    double elevation() const override { return mElevation; }
    QPainterPath outline() const override { return mOutline; }
    bool isObstacle() const override { return mbObstacle; }
    double speedFactor() const override { return mSpeedFactor; }
    double zValue() const override { return mZValue; }
    bool containsPos(const QPointF& pos) const override { return mOutline.contains(pos); }

    void setSpeedFactor(double factor) { mSpeedFactor = factor; }
    void setZValue(double z) { mZValue = z; }
    bool isBoardingArea() const override { return mbBoarding; }
    bool isAlightingArea() const override { return mbAlighting; }
    void setBoardingArea(bool on) { mbBoarding = on; }
    void setAlightingArea(bool on) { mbAlighting = on; }

private:
    long mId;
    long mLayerId;
    double mElevation;
    bool mbObstacle;
    double mSpeedFactor = 1.0;
    double mZValue = 0;
    bool mbBoarding = false;
    bool mbAlighting = false;
    QPainterPath mOutline;
};
