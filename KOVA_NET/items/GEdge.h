// Measuring marks of the map tools, neither stored nor part of the network. GEdge is a red
// line with an arrowhead between two vertex handles, labelled with its length in metres; it
// follows the handles when they move. GTwoEdge is a red two-segment arrow through three given
// points. GUI thread only. Points are scene pixels; the arrow and label sizes are screen pixels
// (divided by the view's zoom factor when painted).
#pragma once
#include <QGraphicsItem>
#include <QPolygonF>

#include "KovaNetGlobal.h"

class GVertex;

class KOVA_NET_EXPORT GEdge : public QGraphicsItem
{
public:
    // Takes no mouse buttons; both handles become edge ends (role 4); then adjust().
    GEdge(GVertex* source, GVertex* dest);
    ~GEdge() override;

    // Copies the handles' positions (nothing when either is missing).
    void adjust();
    GVertex* sourceNode() const { return mpSource; }
    GVertex* destNode() const { return mpDest; }
    QPointF sourcePoint() const { return mSourcePoint; }
    QPointF destPoint() const { return mDestPoint; }

    // The box from the source to the dest handle, widened by m = 20 m on the left and top and
    // by 2m on the right and bottom; empty without both handles.
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The label: the stored line's length in metres with two decimals and "m".
    QString lengthLabel() const;
    // Rotation of the label (degrees, clockwise on screen): the line's bearing minus 90,
    // minus a further 180 when the line runs to the left, so that it never stands on its head.
    static double labelAngle(QPointF from, QPointF to);
    // The two base corners of the arrowhead at `tip` of the segment from -> tip, s pixels long.
    static QPolygonF arrowHead(QPointF from, QPointF tip, double size);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QPointF mSourcePoint;
    QPointF mDestPoint;
    GVertex* mpSource = nullptr; // not owned
    GVertex* mpDest = nullptr;   // not owned
    double mArrowSize = 5;       // screen pixels
};

class KOVA_NET_EXPORT GTwoEdge : public QGraphicsItem
{
public:
    explicit GTwoEdge(QGraphicsItem* parent = nullptr);
    ~GTwoEdge() override;

    // Store the points only; callers call adjust() afterwards.
    void setFromAndToPoint(QPointF from, QPointF to);
    void setMidPoint(QPointF mid);
    void adjust();

    // The bounds of from, mid, to widened by 4 m left and top and 8 m right and bottom.
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QPointF mFromPoint;
    QPointF mToPoint;
    QPointF mMidPoint;
};
