// A queue or stair region (escalator, staircase, conveyer): a straight band of a width along a
// centre line from a start point S to an end point E, with a connection area at each end and
// the main queue between them. It carries pedestrians between its start layer (the region's
// own layer) and its end layer. Edited through six handles (ends, sides, connection areas) and
// the rotation handle; the handles keep the main queue at least 1 m long. Before a run it
// caches its three sub-regions in scene coordinates for fast tests and takes the heights of
// its two layers. Stored as PedestrianQueueRegion. A scene item owned by the scene.
//
// Threads: GUI thread for editing. A run does not ask the item: the pedestrian run takes the
// region's geometry once at its start into a StairArea of its own (in metres) and tests on
// that; the reach tests and getElevationWithLayerHeight(QPointF) here answer from the cached
// sub-regions for the item's other callers. Points are item coordinates in scene pixels unless
// said; lengths marked metres are converted with the network scale.
#pragma once
#include <QPainterPath>
#include <QVector2D>

#include "IGraphicsRegionItem.h"
#include "IHelperDotControllee.h"
#include "IPedestrianStairRegion.h"
#include "NetItemType.h"
#include "PedestrianQueueRegion.h"

class TGraphicsHelpModifySizeDotItem;

class KOVA_NET_EXPORT TGraphicsQueueRegionItem : public IPedestrianStairRegion,
                                                 public IHelperDotControllee,
                                                 public IGraphicsRegionItem
{
public:
    enum { Type = NetItemType::GStairRegionAreaType };

    TGraphicsQueueRegionItem(PedestrianQueueRegion* record, QGraphicsItem* parent = nullptr);
    // A new region along the line; the drawing tool places it at the line's centre.
    TGraphicsQueueRegionItem(QLineF line, QGraphicsItem* parent = nullptr);
    ~TGraphicsQueueRegionItem() override;

    KOVA_PATH_REGION_BASE_FORWARDS

    int type() const override { return Type; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // --- IPedestrianStairRegion ---
    double getWidth() const override { return mrWidth; }
    void setWidth(double width) override;
    QPointF getStartPoint() override { return mStartPoint; }
    QPointF getEndPoint() override { return mEndPoint; }
    QPointF getGoalPoint() const { return mEndPoint; }
    double getStartConnectionAreaLength() const override { return mrStartConnectionLength; }
    double getEndConnectionAreaLength() const override { return mrEndConnectionLength; }
    QPointF getStartRegionCenterPoint() override;
    QPointF getEndRegionCenterPoint() override;
    QPainterPath getStartSceneRegion() override;
    QPainterPath getEndSceneRegion() override;
    QPainterPath getMainQueueRegion() override;
    QPainterPath getFullQueueregion() override;
    QPolygonF getMainQueuePolygon() override;
    StairType getStairType() override { return mStairType; }
    void setStairType(StairType type) override;
    long getStartLayerId() const override { return const_cast<TGraphicsQueueRegionItem*>(this)->getLayerId(); }
    void setStartLayerId(long id) override { setLayerId(id); }
    long getEndLayerId() const override { return mlEndLayerId; }
    void setEndLayerId(long id) override;
    double getTransmissionSpeed() const override { return mrTransmissionSpeed; }
    void setTransmissionSpeed(double speed) override;
    double getHeadroom() const override { return mrHeadroom; }
    void setHeadroom(double headroom) override;
    QGraphicsEllipseItem* getStartControlPoint() const override;
    QGraphicsEllipseItem* getEndControlPoint() const override;
    QGraphicsEllipseItem* getLeftControlPoint() const override;
    QGraphicsEllipseItem* getRightControlPoint() const override;
    QGraphicsEllipseItem* getStartConnectionAreaControlPoint() const override;
    QGraphicsEllipseItem* getEndConnectionAreaControlPoint() const override;

    // --- Plain fields ---
    double getStartHeight() const { return mrStartHeight; }
    void setStartHeight(double metres) { mrStartHeight = metres; }
    double getEndHeight() const { return mrEndHeight; }
    void setEndHeight(double metres) { mrEndHeight = metres; }
    double getHeightDifference() const { return mrHeightDifference; }
    double getSlopeLength() const { return mrSlopeLength; }
    double getClearWidth() const { return mrClearWidth; }
    void setClearWidth(double metres) { mrClearWidth = metres; }
    bool isShowOnTop() const { return mbShowOnTop; }
    void setShowOnTop(bool onTop) { mbShowOnTop = onTop; }
    QBrush endConnectionBrush() const;

    // --- Geometry queries (scene) ---
    QLineF getSceneLine();
    QVector2D getSceneDirection();
    // Elevation (metres) of the stair surface under a scene point given in metres.
    double getElevationWithLayerHeight(QPointF metricPoint);
    QPainterPath getStartHollowArea(bool fromStart);
    QPainterPath getEndHollowArea(bool fromStart);
    QPainterPath getHollowArea(double height, bool fromStart);

    // --- Run preparation and tests ---
    void calcGeometryInfoBeforeSimu(double heightDifference);
    void initCacheInfoBeforeSimuStart(QList<IGraphicsRegionItem*> others) override;
    bool reachStartRegion(QPointF scenePos) const;
    bool reachMainRegion(QPointF scenePos) const;
    bool reachEndRegion(QPointF scenePos) const;

    PedestrianQueueRegion getDbData();
    // Whether the line is longer than the two connection areas together; a region without a
    // main queue is refused by the loader and by setSceneLine.
    bool hasMainQueue() const;
    // Ignores a line that would leave no main queue.
    void setSceneLine(QLineF line) override;
    void onSceneScaleChanged(double factor) override;
    void onHelperPointPositionChanged(QPointF pos, HelpDotType type, int index) override;
    void helpVerifyPos(QPointF& pos, HelpDotType type, int index) override;
    QPointF getPos(HelpDotType type, int index) override;
    void centerOrigin() override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void init();
    QPointF axis() const;      // unit S -> E (item coordinates)
    QPointF halfWidth() const; // o: +90 degrees from the axis, half the width (pixels)
    QPainterPath bandBetween(const QPointF& from, const QPointF& to) const;
    double mainLength() const; // M = L - cs - ce (pixels)
    void resetQueueRegionItemPath();
    void resetConnectionArea();
    void resetHelperPoints();

    QPointF mStartPoint;
    QPointF mEndPoint;
    double mrStartConnectionLength = 1.5;               // metres
    double mrEndConnectionLength = 1.5;                 // metres
    QGraphicsPathItem* mpStartConnectionArea = nullptr; // child
    QGraphicsPathItem* mpEndConnectionArea = nullptr;   // child
    double mrWidth = 6.0;                               // metres
    double mrHeightDifference = 0;                      // metres
    double mrSlopeLength = 0;                           // metres
    double mrStartHeight = 0;                           // metres
    double mrEndHeight = 0;                             // metres
    QPainterPath mCachedMainRegion;                     // scene
    QPainterPath mCachedStartRegion;                    // scene
    QPainterPath mCachedEndRegion;                      // scene
    StairType mStairType = StairType::escalator;
    long mlEndLayerId = -1;
    double mrTransmissionSpeed = 1.0;
    double mrHeadroom = 2.0; // metres
    double mrClearWidth = 0; // metres
    bool mbShowOnTop = false;
    TGraphicsHelpModifySizeDotItem* mpHandles[6] = {};
};
