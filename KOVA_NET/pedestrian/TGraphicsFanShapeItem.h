// A fan-shaped pedestrian area: the sector of a ring around the item's origin between an inner
// and an outer radius (scene pixels), from a start angle through a sweep angle (degrees,
// counter-clockwise on screen from the item's x axis). Drawn from a line (centre to a point on
// the outer arc), edited through two radius and two angle handles plus the rotation handle,
// stored as PedestrianFanShapeArea. A scene item owned by the scene; GUI thread.
#pragma once
#include "IGraphicsRegionItem.h"
#include "IHelperDotControllee.h"
#include "IPedestrianFanShapeRegion.h"
#include "NetItemType.h"
#include "PedestrianFanShapeArea.h"

class KOVA_NET_EXPORT TGraphicsFanShapeItem : public IHelperDotControllee,
                                              public IGraphicsRegionItem,
                                              public IPedestrianFanShapeRegion
{
public:
    enum { Type = NetItemType::GFanShapePedestrianAreaType };

    TGraphicsFanShapeItem(PedestrianFanShapeArea* record, QObject* parent = nullptr);
    TGraphicsFanShapeItem(QLineF line, QObject* parent = nullptr);
    ~TGraphicsFanShapeItem() override;

    KOVA_FLAGGED_REGION_FORWARDS

    int type() const override { return Type; }
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    double getInnerRadius() const override { return mrInnerRadius; }
    double getOuterRadius() const override { return mrOuterRadius; }
    double getStartAngle() const override { return mrStartAngle; }
    double getSweepAngle() const override { return mrSweepAngle; }

    PedestrianFanShapeArea getDbData();
    void setSceneLine(QLineF line) override;
    void onSceneScaleChanged(double factor) override;
    QPolygonF getPolygon() override;
    void onHelperPointPositionChanged(QPointF pos, HelpDotType type, int index) override;
    void helpVerifyPos(QPointF& pos, HelpDotType type, int index) override;
    QPointF getPos(HelpDotType type, int index) override;

    // An angle brought into [0, 360).
    static double normalizeAngle(double degrees);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void init();
    void resetFanPath();
    void createHandles();

    double mrInnerRadius = 50;  // pixels
    double mrOuterRadius = 100; // pixels
    double mrStartAngle = 0;    // degrees
    double mrSweepAngle = 90;   // degrees
};
