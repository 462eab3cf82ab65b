// Base of the decision point items of the toll and parking models: an arrow head on its link at a
// distance along the link's centre line, kept by the record the subclass owns. It follows the
// link (adjust), moves along it when dropped on it and shows its routes while selected, the
// routes being the subclass's. GUI thread only. Distances in scene units along the centre line.
#pragma once
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <initializer_list>

#include "CustomerGraphicsObject.h"
#include "KovaModelGlobal.h"

class GLink;
class ILink;
class ISection;
class QGraphicsItem;
class QSqlDatabase;

class KOVA_MODEL_EXPORT LinkDecisionPointItem : public CustomerGraphicsObject
{
    Q_OBJECT
public:
    LinkDecisionPointItem();
    ~LinkDecisionPointItem() override;

    GLink* glink() const { return mpLink; }
    // Route items follow the record's routes; -1 shows every route whose target exists, any other
    // id only that route (0 none).
    virtual void showRoutings(qint64 routingId) = 0;
    // The point dropped at a scene position: on its own link it moves there, elsewhere it stays.
    void dropAt(const QPointF& scenePos);

    // Follows its link: back onto the centre line at the record's distance (clamped to the line).
    void adjust() override;
    QPainterPath shape() const override { return mShape; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // True while the view's map tool is of one of the types (the large head is drawn then).
    static bool mapToolIsOneOf(std::initializer_list<int> toolTypes);
    // A route item out of the scene it is in; into the global scene (when there is one).
    static void leaveScene(QGraphicsItem* item);
    static bool enterScene(QGraphicsItem* item);

protected:
    void setLink(GLink* link) { mpLink = link; }
    // The link as a road and as a plug-in link (null without a link).
    ISection* linkSection() const;
    ILink* linkInterface() const;
    // Metres from the link's start to the record's distance.
    double recordMetres() const;
    // Movable, selectable and on the link of that id (none: the item stays without geometry),
    // just above the link and on its centre line; the link's height goes to z. Null when the
    // network lacks the link.
    GLink* placeOnLink(qint64 linkId, double& z);
    // The arrow head at a scene point on the link's centre line with sides of `metres`; empty
    // without a link.
    QPolygonF headAt(const QPointF& point, double metres) const;
    // The record's distance along the link and its point on the link (scene units).
    virtual double recordLocation() const = 0;
    virtual void setRecordLocation(double location) = 0;
    virtual void setRecordPoint(const QPointF& point) = 0;
    // The arrow head at the record's point, in item coordinates.
    virtual QPolygonF head() const = 0;
    virtual void hideRoutes() = 0;
    // After the point moved along its link.
    virtual void rebuildRoutes() = 0;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    GLink* mpLink = nullptr;
    QPainterPath mShape;
    QPointF mPressPos;
};

// The distance and point kept in a record with the fields `location`, `x` and `y` (scene units).
template <typename Record> class RecordDecisionPointItem : public LinkDecisionPointItem
{
protected:
    virtual Record& placeRecord() const = 0;
    double recordLocation() const override { return placeRecord().location; }
    void setRecordLocation(double location) override { placeRecord().location = location; }
    void setRecordPoint(const QPointF& point) override
    {
        placeRecord().x = point.x();
        placeRecord().y = point.y();
    }
};

// A decision point with its route items: one item per route of the record (`Record::routings`),
// made by `Router(routing, point)` and owned by the point, in the scene only while shown. The
// subclass says whether a route's target (toll lane, parking region) still exists. Answers the
// questions the point's plug-in interface (`ITollDecisionPoint`, `IParkingDecisionPoint`) and the
// scene ask of every decision point from the record (`id`, `name`, `location`).
template <typename Record, typename Router, typename Point, typename Interface>
class RoutedDecisionPointItem : public RecordDecisionPointItem<Record>, public Interface
{
public:
    long long identification() override { return this->placeRecord().id; }
    QString tableName() override { return QString(); }
    double distToStartPoint() override { return this->placeRecord().location; }
    // The model's save step writes the registered decision points: nothing here.
    bool insertRecord(QSqlDatabase&) override { return true; }
    ISection* road() override { return this->linkSection(); }

    // The plug-in interface
    long id() override { return static_cast<long>(this->placeRecord().id); }
    QString name() override { return this->placeRecord().name; }
    ILink* link() override { return this->linkInterface(); }
    double distance() override { return this->recordMetres(); } // metres

    ~RoutedDecisionPointItem() override
    {
        for (Router* router : qAsConst(mRouters)) {
            LinkDecisionPointItem::leaveScene(router);
            delete router;
        }
    }

    const QList<Router*>& routeItems() const { return mRouters; }
    Router* findRouting(qint64 routingId) const
    {
        for (Router* router : mRouters)
            if (router->routing()->id == routingId)
                return router;
        return nullptr;
    }
    void showRoutings(qint64 routingId) override
    {
        syncRouteItems();
        hideRoutes();
        for (Router* router : qAsConst(mRouters)) {
            if (routingId == -1) {
                if (routeTargetExists(*router->routing()) && !LinkDecisionPointItem::enterScene(router))
                    return;
            } else if (router->routing()->id == routingId) {
                LinkDecisionPointItem::enterScene(router);
                break;
            }
        }
    }

protected:
    virtual bool routeTargetExists(const typename Router::Routing& routing) const = 0;

    // New items for new routes; items of routes the record no longer has are destroyed.
    void syncRouteItems()
    {
        const Record& record = this->placeRecord();
        for (const auto& routing : record.routings)
            if (!findRouting(routing->id))
                mRouters.append(new Router(routing, static_cast<Point*>(this)));
        for (int i = mRouters.size() - 1; i >= 0; --i) {
            Router* router = mRouters.at(i);
            bool kept = false;
            for (const auto& routing : record.routings)
                kept = kept || routing->id == router->routing()->id;
            if (!kept) {
                LinkDecisionPointItem::leaveScene(router);
                delete mRouters.takeAt(i);
            }
        }
    }
    void hideRoutes() override
    {
        for (Router* router : qAsConst(mRouters))
            LinkDecisionPointItem::leaveScene(router);
    }
    void rebuildRoutes() override
    {
        for (Router* router : qAsConst(mRouters))
            router->rebuild();
    }

private:
    QList<Router*> mRouters; // owned; in the scene only while shown
};
