// Base of the decision point items of the toll and parking models: an arrow head on its link at a
// distance along the link's centre line, kept by the record the subclass owns. It follows the
// link (adjust), moves along it when dropped on it and shows its routes while selected, the
// routes being the subclass's. GUI thread only. Distances in scene units along the centre line.
#pragma once
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>

#include "CustomerGraphicsObject.h"
#include "KovaModelGlobal.h"

class GLink;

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

protected:
    void setLink(GLink* link) { mpLink = link; }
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
