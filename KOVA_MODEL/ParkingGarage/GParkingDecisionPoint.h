// The scene items of a parking decision point and its parking routes. The point is a small
// triangle on its link that owns its record and its route items; a route item, a band along the
// route's links and lane connectors up to the region's start, is in the scene only while its
// point is selected. GUI thread only; a run reads the records. The record's location is scene
// units along the link's centre line.
#pragma once
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QSharedPointer>
#include <QVector>
#include <memory>

#include "CustomerGraphicsObject.h"
#include "IParkingDecisionPoint.h"
#include "IParkingRouting.h"
#include "KovaModelGlobal.h"
#include "LinkDecisionPointItem.h"
#include "NetItemType.h"
#include "ParkingDecision.h"
#include "RouteBandItem.h"

class GLink;
class GParkingDecisionPoint;

class KOVA_MODEL_EXPORT GParkingRouter : public DecisionRouteItem<IParkingRouting, QSharedPointer<ParkingRouting>>
{
    Q_OBJECT
public:
    enum { Type = NetItemType::GAddParkingDeciRouter };
    GParkingRouter(const QSharedPointer<ParkingRouting>& routing, GParkingDecisionPoint* point);

    // The band from 2 scene units beyond the point over the route's links (those the network
    // lacks skipped) to the region's start on its lane, and across the connectors' lane
    // connectors.
    void updatePolygons();

    QString tableName() override { return QStringLiteral("ParkingRouting"); }
    int type() const override { return Type; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // IParkingRouting
    long parkingDeciPointId() override { return static_cast<long>(mRouting->parkingDeciPointID); }
    long parkingRegionId() override { return static_cast<long>(mRouting->parkingGarageID); }
    // Metres: the point's link from the point on, whole roads between, the region's link up to
    // the region's start (a route of one link: the point to the region).
    double calcuLength() override;

protected:
    void rebuildBand() override { updatePolygons(); }

private:
    GParkingDecisionPoint* mpPoint;
};

class KOVA_MODEL_EXPORT GParkingDecisionPoint
    : public RoutedDecisionPointItem<ParkingDecisionPoint, GParkingRouter, GParkingDecisionPoint, IParkingDecisionPoint>
{
    Q_OBJECT
public:
    enum { Type = NetItemType::GParkingDeciPoint };
    // A record whose link the network lacks leaves the item without geometry.
    explicit GParkingDecisionPoint(const ParkingDecisionPoint& record);
    // Destroys its route items and leaves the decision store.
    ~GParkingDecisionPoint() override;

    ParkingDecisionPoint* record() const { return mRecord.get(); }

    // Undo of its creation: the point leaves the store.
    void clearSubItem() override;
    // Undo of its removal (kind 0): the point is registered again.
    void restoreData(void* data, int kind) override;
    int type() const override { return Type; }
    QRectF boundingRect() const override;

    // IParkingDecisionPoint
    QList<IParkingRouting*> routings() override;
    bool updateParkDisInfo(const QList<Online::ParkingLot::DynaParkDisInfo>& list) override;
    QList<Online::ParkingLot::DynaParkDisInfo> parkDisInfoList() override;
    QPolygonF polygon() override;

protected:
    ParkingDecisionPoint& placeRecord() const override { return *mRecord; }
    // The triangle, 12 m or 4 m a side.
    QPolygonF head() const override;
    // Shown with every route (-1): the route's region exists.
    bool routeTargetExists(const ParkingRouting& routing) const override;

private:
    std::unique_ptr<ParkingDecisionPoint> mRecord;
};
