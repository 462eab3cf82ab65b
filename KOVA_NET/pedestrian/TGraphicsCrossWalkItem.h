// A marked road crossing: a band from a start to an end point (the walking direction), a width
// across it (metres) and a skew of its end edges (degrees), painted with white stripe blocks,
// edited through start, end and two side handles plus the rotation handle, and carrying at
// most one crosswalk light per walking direction (child items). Before a run it finds the
// pedestrian regions that overlap it; during a run it answers the colour for a walking
// direction. A scene item owned by the scene.
//
// Threads: GUI thread for editing; during a run the pedestrian simulation's workers call
// getTrafficLightColor / isNoneRedTrafficLight and read the intersection information, which
// must not change while a run is active (areas refuse moves then). Points are item
// coordinates in scene pixels.
#pragma once
#include <QList>
#include <QPainterPath>
#include <QUuid>
#include <QVector2D>

#include "IGraphicsRegionItem.h"
#include "IHelperDotControllee.h"
#include "IPedestrianCrossWalkRegion.h"
#include "NetItemType.h"
#include "PedestrianCrossWalk.h"

class CrossWalkSignalLamp;
class TGraphicsHelpModifySizeDotItem;
class TGraphicsTrafficLightItem;

// One pedestrian region overlapping a crosswalk (scene coordinates).
struct KOVA_NET_EXPORT CrossWalkIntersection
{
    QUuid id;
    QPainterPath area; // crosswalk area within the region
    QPointF center;    // centre of area's bounding rectangle
    IGraphicsRegionItem* region = nullptr;
    TGraphicsTrafficLightItem* trafficLight = nullptr; // light for pedestrians entering from the region
    QVector2D direction;                               // unit walking direction from the region, scene
};

struct KOVA_NET_EXPORT CrossWalkIntersectInfo
{
    CrossWalkIntersectInfo() = default;
    ~CrossWalkIntersectInfo();
    CrossWalkIntersectInfo(const CrossWalkIntersectInfo&) = delete;
    CrossWalkIntersectInfo& operator=(const CrossWalkIntersectInfo&) = delete;
    void clearIntersections();

    QPainterPath remainingPath;                  // scene
    QList<CrossWalkIntersection*> intersections; // owned
    bool enabled = true;
};

class KOVA_NET_EXPORT TGraphicsCrossWalkItem : public IHelperDotControllee,
                                               public IGraphicsRegionItem,
                                               public IPedestrianCrossWalkRegion
{
public:
    enum { Type = NetItemType::GCrossWalkPedestrianAreaType };

    TGraphicsCrossWalkItem(PedestrianCrossWalk* record, QObject* parent = nullptr);
    // A new crosswalk as long as the line, turned along it; the creator places it.
    TGraphicsCrossWalkItem(QLineF line, QObject* parent = nullptr);
    ~TGraphicsCrossWalkItem() override;

    KOVA_REGION_FORWARDS

    int type() const override { return Type; }
    QPainterPath shape() const override { return path(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // --- IPedestrianCrossWalkRegion ---
    double getWidth() const override { return mCrossWalkWidth; }
    void setWidth(double width) override;
    QLineF getSceneLine(UnitOfMeasure unit = UnitOfMeasure::Default) override;
    double getAngle() const override { return mCrossWalkAngle; }
    void setAngle(double angle) override;
    double getRedLightSpeedFactor() const override { return mRedLightSpeedFactor; }
    void setRedLightSpeedFactor(double factor) override;
    QVector2D getUnitDirectionFromStartToEnd() override;
    QVector2D getLocalUnitDirectionFromStartToEnd() override;
    QGraphicsEllipseItem* getStartControlPoint() const override;
    QGraphicsEllipseItem* getEndControlPoint() const override;
    QGraphicsEllipseItem* getLeftControlPoint() const override;
    QGraphicsEllipseItem* getRightControlPoint() const override;
    ICrosswalkSignalLamp* getPositiveDirectionSignalLamp() const override;
    ICrosswalkSignalLamp* getNegativeDirectionSignalLamp() const override;
    bool isPositiveTrafficLightAdded() const override;
    bool isReverseTrafficLightAdded() const override;

    // The end edges' length: the width measured along the slanted edge (metres).
    double getAngleWidth() const;
    const QLineF& centerLine() const { return mCenterLine; }
    int whiteBlockCount() const { return mWhiteBlocks.size(); }
    const QList<QGraphicsPathItem*>& whiteBlocks() const { return mWhiteBlocks; }
    CrossWalkIntersectInfo& getIntersectInfo() { return mIntersectInfo; }
    QList<TGraphicsTrafficLightItem*> getTrafficLightItems() const { return mTrafficLightItems; }

    // --- Lights ---
    // A light for the lamp record near the scene point, or null (the record is then deleted):
    // a second light for one direction, or one beyond the end, is refused.
    TGraphicsTrafficLightItem* addTrafficLight(CrossWalkSignalLamp* lamp, QPointF scenePos);
    // The crosswalk-lamp dialog's result: lights not in the list go, listed ones are updated
    // or added at the scene point. Every record is adopted or deleted.
    void addTrafficLight(QList<CrossWalkSignalLamp*> lamps, QPointF scenePos);
    void removeTrafficLight(TGraphicsTrafficLightItem* light);
    QPointF helpVerifyTrafficLightPos(QPointF pos, QLineF dragLine, TGraphicsTrafficLightItem* light);
    QColor getTrafficLightColor(QVector2D direction);
    bool isNoneRedTrafficLight();

    void initIntersectInfo();
    QList<QPointF> getCenterPoints();
    PedestrianCrossWalk getDbData();

    // --- Editing ---
    QPolygonF getPolygon() override;
    void onHelperPointPositionChanged(QPointF pos, HelpDotType type, int index) override;
    void helpVerifyPos(QPointF& pos, HelpDotType type, int index) override;
    QPointF getPos(HelpDotType type, int index) override;
    void centerOrigin() override;
    void setSceneLine(QLineF line) override;
    void onSceneScaleChanged(double factor) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void init();
    QPointF edgeOffset() const; // o of the outline (pixels)
    void resetCrossWalkItemPath();
    void resetWhiteBlocks();
    void resetHelperPoints();
    void resetLightPaths();

    double mCrossWalkWidth = 6.0;           // metres
    double mStripeDepth = 0.5;              // metres
    double mRedLightSpeedFactor = 1.2;      // factor
    double mCrossWalkAngle = 0;             // degrees
    QLineF mCenterLine;                     // item coordinates, pixels
    QList<QGraphicsPathItem*> mWhiteBlocks; // children, owned
    CrossWalkIntersectInfo mIntersectInfo;
    QList<TGraphicsTrafficLightItem*> mTrafficLightItems; // children
    TGraphicsHelpModifySizeDotItem* mStartControlPoint = nullptr;
    TGraphicsHelpModifySizeDotItem* mEndControlPoint = nullptr;
    TGraphicsHelpModifySizeDotItem* mLeftControlPoint = nullptr;
    TGraphicsHelpModifySizeDotItem* mRightControlPoint = nullptr;
};
