// The child item of a link that carries the link's centre line (its vertex points) above the
// link for drawing and labels. Made and owned by its link; GUI thread only. Points in scene
// pixels; the arrow size in metres.
#pragma once
#include <QGraphicsObject>

#include "KovaNetGlobal.h"

class GLink;

class KOVA_NET_EXPORT GLinkCenterLine : public QGraphicsObject
{
public:
    explicit GLinkCenterLine(GLink* link);
    ~GLinkCenterLine() override;

    enum { Type = 65554 };
    int type() const override { return Type; }
    // The link's bounding rectangle when it has more than one vertex handle, else empty.
    QRectF boundingRect() const override;
    // A path of no area through the vertex handles forward and back.
    QPainterPath shape() const override;
    // With detail shown: the white centre line with its arrowhead (not during a run) and the
    // link's labels.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Takes the link's vertex points again (nothing below two handles).
    void adjust();
    const QList<QPointF>& points() const { return mlPoint; }

    double mArrowSize = 2.0; // metres

private:
    // The route label or the configured id and name labels (no run, detail shown).
    void paintLinkLabel(QPainter* painter);
    // The route label in the colour, or the configured labels, at half the link's length.
    void drawLabel(QPainter* painter, const QColor& colour);
    void drawLabel(QPainter* painter, const QColor& colour, double distance);
    // The text between the two borders at `distance` pixels along them.
    void drawLabel(QPainter* painter, const QColor& colour, double distance, const QString& text);

    GLink* mpGLink = nullptr;
    QList<QPointF> mlPoint; // scene pixels
};
