// The scene items of a toll decision point and its toll routes. The decision point is a small
// arrow head on its link that shares its record with the decision store (which the run reads)
// and keeps one route item per toll route of the record; the route items, bands along the
// route's links and lane connectors up to the toll lane, are in the scene only while the point is
// selected. GUI thread only. The record's location is scene units along the link's centre line.
#pragma once
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QVector>
#include <memory>

#include "CustomerGraphicsObject.h"
#include "ITollDecisionPoint.h"
#include "ITollRouting.h"
#include "KovaModelGlobal.h"
#include "LinkDecisionPointItem.h"
#include "NetItemType.h"
#include "RouteBandItem.h"
#include "TollDecision.h"

class GLink;
class GTollDecisionPoint;

class KOVA_MODEL_EXPORT GTollRouter : public DecisionRouteItem<ITollRouting, std::shared_ptr<TollRouting>>
{
    Q_OBJECT
public:
    enum { Type = NetItemType::GTollAddRouting };
    GTollRouter(const std::shared_ptr<TollRouting>& routing, GTollDecisionPoint* point);

    // The band from the decision point over the route's links (skipping those the network lacks)
    // to the toll lane's start, and across the lane connectors of its connectors.
    void rebuildGeometry();

    QString tableName() override { return QStringLiteral("TollRouting"); }
    int type() const override { return Type; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // ITollRouting
    long tollDeciPointId() override { return static_cast<long>(mRouting->tollDeciPointID); }
    long tollLaneId() override { return static_cast<long>(mRouting->tollLaneID); }
    // Metres: the decision point's link from the point on, whole roads between, the toll lane's
    // road up to the toll lane.
    double calcuLength() override;

protected:
    void rebuildBand() override { rebuildGeometry(); }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;

private:
    GTollDecisionPoint* mpPoint;
};

class KOVA_MODEL_EXPORT GTollDecisionPoint
    : public RoutedDecisionPointItem<TollDecisionPoint, GTollRouter, GTollDecisionPoint, ITollDecisionPoint>
{
    Q_OBJECT
public:
    enum { Type = NetItemType::GTollDeciPoint };
    // A record whose link the network lacks leaves the item at the origin without geometry.
    explicit GTollDecisionPoint(const std::shared_ptr<TollDecisionPoint>& record);

    const std::shared_ptr<TollDecisionPoint>& record() const { return mRecord; }

    // Undo of its removal (mode 0): the point is registered again.
    void restoreData(void* data, int mode) override;
    int type() const override { return Type; }
    QRectF boundingRect() const override;

    // ITollDecisionPoint
    QList<ITollRouting*> routings() override;
    // The shares per static path and interval (the pseudo path 0 over the whole period when the
    // routes lie on no static path).
    QList<Online::TollStation::DynaTollDisInfo> tollDisInfoList() override;
    // Replaces the ETC shares and vehicle-type shares; each vehicle type's entry takes a new id
    // and the replacement stops at the first id that cannot be drawn (what came before stays).
    void updateTollDisInfoList(const QList<Online::TollStation::DynaTollDisInfo>& list) override;
    QPolygonF polygon() override;

protected:
    TollDecisionPoint& placeRecord() const override { return *mRecord; }
    QPolygonF head() const override;
    // Shown with every route (-1): the route's toll lane exists.
    bool routeTargetExists(const TollRouting& routing) const override;

private:
    std::shared_ptr<TollDecisionPoint> mRecord;
};
