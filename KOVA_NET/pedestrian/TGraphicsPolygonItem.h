// A free-form polygon pedestrian area, drawn point by point, reshaped through one handle per
// vertex and one per edge midpoint: dragging a vertex moves it (or removes it when dropped
// within 2 m of a neighbour, keeping at least three), dropping an edge handle inserts a vertex.
// Edits that would make the outline cross itself are refused. The polygon is in item
// coordinates (scene pixels) and centred on the item origin after every edit. Stored as
// PedestrianPolygonArea. A scene item owned by the scene; GUI thread.
#pragma once
#include <QList>

#include "IGraphicsRegionItem.h"
#include "IHelperDotControllee.h"
#include "IPedestrianPolygonRegion.h"
#include "NetItemType.h"
#include "PedestrianPolygonArea.h"

class TGraphicsHelpPolygonVetexItem;
class TGraphicsHelpRotateItem;

class KOVA_NET_EXPORT TGraphicsPolygonItem : public IHelperDotControllee,
                                             public IGraphicsRegionItem,
                                             public IPedestrianPolygonRegion
{
public:
    enum { Type = NetItemType::GPolygonPedestrianAreaType };

    // A new area over a polygon given in scene pixels (an item at the scene origin).
    explicit TGraphicsPolygonItem(QPolygonF polygon);
    TGraphicsPolygonItem(PedestrianPolygonArea* record, QObject* parent = nullptr);
    ~TGraphicsPolygonItem() override;

    KOVA_FLAGGED_REGION_FORWARDS

    int type() const override { return Type; }
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    PedestrianPolygonArea getDbData();
    QPolygonF getPolygon() override { return mPolygon; }
    bool helperPointsMoving() const;
    void centerOrigin() override;
    void onSceneScaleChanged(double factor) override;
    void onHelperPointPositionChanged(QPointF pos, HelpDotType type, int index) override;
    // Run later from the event loop by the handles' reports; public for tests and scripts.
    void removeVetex(int index);
    void insertVetex(QPointF pos, int index);

    const QList<TGraphicsHelpPolygonVetexItem*>& vertexHandles() const { return mlVertexHandles; }
    const QList<TGraphicsHelpPolygonVetexItem*>& edgeHandles() const { return mlEdgeHandles; }

    // Whether the closed outline crosses itself (two edges that are not neighbours meet).
    static bool selfIntersects(const QPolygonF& polygon);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void construct(const QPolygonF& polygon, PedestrianRegion* record);
    void drawVertexForPolygon();
    void renumberHandles();

    QPolygonF mPolygon;
    TGraphicsHelpRotateItem* mpRotateHandle = nullptr;
    QList<TGraphicsHelpPolygonVetexItem*> mlVertexHandles;
    QList<TGraphicsHelpPolygonVetexItem*> mlEdgeHandles;
};
