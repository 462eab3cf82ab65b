// A isosceles triangle pedestrian area: drawn from a dragged line, resized through its eight size
// handles, turned with the rotation handle, stored as PedestrianTriangleArea. The shared behaviour is
// TGraphicsRectShapeBase's and IGraphicsRegionItem's. A scene item owned by the scene; GUI thread.
#pragma once
#include "IPedestrianTriangleRegion.h"
#include "NetItemType.h"
#include "PedestrianTriangleArea.h"
#include "TGraphicsRectShapeBase.h"

class KOVA_NET_EXPORT TGraphicsTriangleItem
    : public TGraphicsRectShapeBase<IPedestrianTriangleRegion, PedestrianTriangleArea>
{
public:
    enum { Type = NetItemType::GTrianglePedestrianAreaType };

    TGraphicsTriangleItem(PedestrianTriangleArea* record, QObject* parent = nullptr);
    TGraphicsTriangleItem(QLineF line, QObject* parent = nullptr);
    ~TGraphicsTriangleItem() override;

    int type() const override { return Type; }
    QPainterPath shape() const override;
    QPolygonF getPolygon() override;

protected:
    void applyRect() override;
};
