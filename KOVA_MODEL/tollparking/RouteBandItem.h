// Base of the route items of the decision points (toll routes, parking routes): a band along the
// route's links and across its connectors' lane connectors, in the scene only while its point is
// selected. Keeps the sections the route runs over (links, then connectors) and the band's pieces,
// and answers the route questions the two route interfaces share. Owned by its decision point
// item; GUI thread only. Pieces are scene coordinates.
#pragma once
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QVector>

#include "CustomerGraphicsObject.h"
#include "KovaModelGlobal.h"

class ILink;
class ISection;
class NetInterface;

class KOVA_MODEL_EXPORT RouteBandItem : public CustomerGraphicsObject
{
    Q_OBJECT
public:
    const QVector<QPolygonF>& pieces() const { return mPieces; }

    // Lays the band anew (after its point moved).
    void rebuild() { rebuildBand(); }

    double distToStartPoint() override { return mStartOffset; }
    bool insertRecord(QSqlDatabase&) override { return true; } // written with its decision point
    ISection* road() override { return nullptr; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;

protected:
    RouteBandItem();

    // Lays the band anew from the route's record.
    virtual void rebuildBand() = 0;

    // Starts laying the band: the old pieces and sections go. The network to lay it on (null
    // without one: the band stays empty).
    NetInterface* restartBand();
    // The pieces across the lane connectors of the route's connectors (those the network lacks
    // skipped), each connector a section of the route after its links. `sceneConnectorsOnly`: only
    // connectors drawn in the scene; `joinedLanesOnly`: only lane connectors with both lanes.
    template <typename Connectors>
    void addConnectorPieces(NetInterface* net, const Connectors& connectors, bool sceneConnectorsOnly,
                            bool joinedLanesOnly)
    {
        for (const auto& c : connectors)
            addConnectorPieces(net, c->connID, sceneConnectorsOnly, joinedLanesOnly);
    }

    bool containsSection(ISection* section) const { return mSections.contains(section); }
    // The road after the given one along the route (link, connector, link ...), or null after
    // the last link and for a section not on the route.
    ISection* sectionAfter(ISection* section) const;
    // The route's links, in order.
    QList<ILink*> sectionLinks() const;
    // The highest of the sections' heights (0 without sections above it).
    double highestSectionZ() const;

private:
    void addConnectorPieces(NetInterface* net, qint64 connectorId, bool sceneConnectorsOnly, bool joinedLanesOnly);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent*) override {}
    // A band dropped after a drag is laid again where its route is.
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    double mStartOffset = 0; // scene units along the decision point's link
    QVector<QPolygonF> mPieces;
    QList<ISection*> mSections; // links, then connectors
};

// A route band that is also the route of a plug-in interface (`ITollRouting`, `IParkingRouting`):
// the route questions both interfaces ask, answered from the band and the shared route record.
template <typename Interface, typename RoutingPtr> class DecisionRouteItem : public RouteBandItem, public Interface
{
public:
    using Routing = typename RoutingPtr::element_type;

    const RoutingPtr& routing() const { return mRouting; }

    long id() override { return static_cast<long>(mRouting->id); }
    bool contain(ISection* road) override { return containsSection(road); }
    ISection* nextRoad(ISection* road) override { return sectionAfter(road); }
    QList<ILink*> getLinks() override { return sectionLinks(); }

protected:
    explicit DecisionRouteItem(const RoutingPtr& routing) : mRouting(routing) {}

    RoutingPtr mRouting;
};
