// A ellipse pedestrian area: drawn from a dragged line, resized through its eight size
// handles, turned with the rotation handle, stored as PedestrianEllipseArea. The shared behaviour is
// TGraphicsRectShapeBase's and IGraphicsRegionItem's. A scene item owned by the scene; GUI thread.
#pragma once
#include "IPedestrianEllipseRegion.h"
#include "NetItemType.h"
#include "PedestrianEllipseArea.h"
#include "TGraphicsRectShapeBase.h"

class KOVA_NET_EXPORT TGraphicsEllipseItem
    : public TGraphicsRectShapeBase<IPedestrianEllipseRegion, PedestrianEllipseArea>
{
public:
    enum { Type = NetItemType::GEllipsePedestrianAreaType };

    TGraphicsEllipseItem(PedestrianEllipseArea* record, QObject* parent = nullptr);
    TGraphicsEllipseItem(QLineF line, QObject* parent = nullptr);
    ~TGraphicsEllipseItem() override;

    int type() const override { return Type; }
    QPainterPath shape() const override;
    QPolygonF getPolygon() override;

protected:
    void applyRect() override;
};
