// A rectangle pedestrian area: drawn from a dragged line, resized through its eight size
// handles, turned with the rotation handle, stored as PedestrianRectArea. The shared behaviour is
// TGraphicsRectShapeBase's and IGraphicsRegionItem's. A scene item owned by the scene; GUI thread.
#pragma once
#include "IPedestrianRectRegion.h"
#include "NetItemType.h"
#include "PedestrianRectArea.h"
#include "TGraphicsRectShapeBase.h"

class KOVA_NET_EXPORT TGraphicsRectItem : public TGraphicsRectShapeBase<IPedestrianRectRegion, PedestrianRectArea>
{
public:
    enum { Type = NetItemType::GRectPedestrianAreaType };

    TGraphicsRectItem(PedestrianRectArea* record, QObject* parent = nullptr);
    TGraphicsRectItem(QLineF line, QObject* parent = nullptr);
    ~TGraphicsRectItem() override;

    int type() const override { return Type; }
    QPainterPath shape() const override;
    QPolygonF getPolygon() override;

protected:
    void applyRect() override;
};
