/*
 * Paints a guide arrow by a switch over its kind, which puts the glyph together from the blocks of
 * a small helper class. Since y grows downwards, the foot of the shaft lies near +L/2 and a
 * straight head ends near -L/2. The shaft block returns its top, which the switch hands on to the
 * block that continues from there, so the two join exactly. Blocks set pen and brush through one
 * wrapper that puts the former ones back, so none depends on what another left behind.
 */
#include "GuideArrowPainter.h"

#include <QPainter>
#include <QPolygonF>

#include "GGuideArrow.h"
#include "GuideArrow.h"
#include "NetUnits.h"
#include "OnlineRecords.h"

namespace guidearrowpainter {

using Kind = Online::GuideArrowType;

// The blocks of a glyph for an arrow of length L pixels.
class Glyph
{
public:
    Glyph(QPainter* painter, double length, const QColor& colour)
        : p(painter), L(length), w(GuideArrowPainter::kShaftWidth * length), colour(colour)
    {}

    // A line from the foot (cx, cy + l/2) to the top (cx, cy - l/2); returns the top.
    QPointF shaft(QPointF centre, double l)
    {
        const QPointF foot(centre.x(), centre.y() + l / 2);
        const QPointF top(centre.x(), centre.y() - l / 2);
        // The square cap adds w / 2 beyond both ends, so the painted shaft is l + w long.
        withPen(w, [&] {
            p->setBrush(colour);
            p->drawLine(foot, top);
        });
        return top;
    }

    void straightHead(QPointF top)
    {
        // The half base comes to 1.5 w and the length to 7.8 w, about 0.4 L. On a shaft top at
        // -0.1 L the tip therefore lies at about -0.5 L.
        const double half = GuideArrowPainter::kStraightHeadBase * w / 2;
        const double length = 2 * half * GuideArrowPainter::kStraightHeadLength;
        filled(QPolygonF(QVector<QPointF>{top - QPointF(half, 0), top + QPointF(half, 0), top + QPointF(0, -length)}),
               0.1);
    }

    // A band leaving the shaft at P forward to the side s (-1 left, +1 right), and its head.
    void turnArm(QPointF P, int s)
    {
        // k is about 0.2 L. The band is a parallelogram with two upright sides of height k, the
        // outer one k to the side and k further forward than the inner one.
        const double k = GuideArrowPainter::kTurnArm * w;
        filled(QPolygonF(QVector<QPointF>{P, P + QPointF(0, -k), P + QPointF(s * k, -2 * k), P + QPointF(s * k, -k)}),
               w / 1.5);
        // M is the middle of the band's outer side, which runs from -k to -2k. The head on it is 8
        // w wide but only 1.6 w long, and points straight to the side.
        const QPointF M = P + QPointF(s * k, -1.5 * k);
        const double half = GuideArrowPainter::kTurnHeadBase * w / 2;
        const double length = 2 * half * GuideArrowPainter::kTurnHeadLength;
        filled(QPolygonF(QVector<QPointF>{M + QPointF(0, half), M + QPointF(0, -half), M + QPointF(s * length, 0)}),
               0.1);
    }

    // Half a circle forward from S to S - (2r, 0), the return leg and its head (h long).
    void uTurn(QPointF S, double r, double h)
    {
        const QPointF centre = S + QPointF(-r, 0);
        const QPointF back = S + QPointF(-2 * r, 0);
        const QPointF E = back + QPointF(0, 0.067 * L);
        withPen(w, [&] {
            p->setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right-hand
            // end, so this half circle runs from S over the top to the point `back`.
            p->drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 0, 180 * 16);
            p->drawLine(back, E);
        });
        const double half = GuideArrowPainter::kStraightHeadBase * w / 2;
        // The tip is at +h, so this head points back towards the foot.
        filled(QPolygonF(QVector<QPointF>{E + QPointF(half, 0), E - QPointF(half, 0), E + QPointF(0, h)}), 0.1);
    }

    double L;
    double shaftWidth() const { return w; }

private:
    template <typename Draw> void withPen(double width, Draw draw)
    {
        // Pen and brush are both kept, because the draw callbacks also change the brush.
        const QPen before = p->pen();
        const QBrush brushBefore = p->brush();
        p->setPen(QPen(QBrush(colour), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        draw();
        p->setPen(before);
        p->setBrush(brushBefore);
    }
    void filled(const QPolygonF& polygon, double penWidth)
    {
        withPen(penWidth, [&] {
            p->setBrush(colour);
            p->drawPolygon(polygon);
        });
    }

    QPainter* p;
    double w;
    QColor colour;
};

} // namespace guidearrowpainter

// The colour is settled here, once for the paint. A null arrow is accepted and gives white; draw()
// then returns before using it.
GuideArrowPainter::GuideArrowPainter(GGuideArrow* arrow, QPainter* painter)
    : mpArrow(arrow), mpLane(arrow ? arrow->gLane() : nullptr), mpPainter(painter),
      mColour(arrow && arrow->isSelected() ? Qt::yellow : Qt::white)
{}

void GuideArrowPainter::draw()
{
    // The pointers are tested before validate() is called and the record is read.
    if (!mpArrow || !mpPainter || !mpArrow->guideArrow() || !mpArrow->validate())
        return;
    drawGlyph(mpPainter, mpArrow->guideArrow()->arrowType, NetUnits::metresToPixels(mpArrow->guideArrow()->length),
              mColour);
}

void GuideArrowPainter::drawGlyph(QPainter* painter, int kind, double L, const QColor& colour)
{
    using guidearrowpainter::Kind;
    guidearrowpainter::Glyph g(painter, L, colour);
    const double w = g.shaftWidth();
    // Kinds that turn to one side shift the shaft the other way, which keeps the glyph roughly
    // centred. For Left the shaft is at +0.1256 L and the tip of the turn head at about -0.156 L.
    const double side = 0.1256 * L;
    // The shaft point 0.35 L above the foot of a shaft of centre y and length l.
    auto aboveFoot = [L](double x, double y, double l) { return QPointF(x, y + l / 2 - 0.35 * L); };
    switch (static_cast<Kind>(kind)) {
    case Kind::Straight:
        // The shaft runs from 0.5 L to -0.1 L and the head covers the remaining 0.4 L.
        g.straightHead(g.shaft(QPointF(0, 0.2 * L), 0.6 * L));
        break;
    case Kind::Left:
        g.shaft(QPointF(side, 0.1744 * L), 0.6511 * L);
        g.turnArm(QPointF(side, 0.0344 * L), -1);
        break;
    case Kind::Right:
        g.shaft(QPointF(-side, 0.1744 * L), 0.6511 * L);
        g.turnArm(QPointF(-side, 0.0344 * L), +1);
        break;
    case Kind::StraightLeft:
        g.straightHead(g.shaft(QPointF(side, 0.2 * L), 0.6 * L));
        // With a straight head on top, the arm leaves the shaft near the foot, at 0.4333 L instead
        // of 0.0344 L, so the turn head stays well below the straight one.
        g.turnArm(QPointF(side, 0.4333 * L), -1);
        break;
    case Kind::StraightRight:
        g.straightHead(g.shaft(QPointF(-side, 0.2 * L), 0.6 * L));
        g.turnArm(QPointF(-side, 0.4333 * L), +1);
        break;
    case Kind::StraightLeftRight:
        g.straightHead(g.shaft(QPointF(0, 0.2 * L), 0.6 * L));
        g.turnArm(QPointF(0, 0.4333 * L), -1);
        g.turnArm(QPointF(0, 0.4333 * L), +1);
        break;
    case Kind::LeftRight:
        g.shaft(QPointF(0, 0.1744 * L), 0.6511 * L);
        g.turnArm(QPointF(0, 0.0344 * L), -1);
        g.turnArm(QPointF(0, 0.0344 * L), +1);
        break;
    case Kind::Uturn:
        // The shaft top is at -0.42 L and the return leg lies 0.24 L to the left of the shaft. It
        // ends at -0.353 L, and its head of about 0.4 L reaches down to about 0.046 L.
        g.uTurn(g.shaft(QPointF(side, 0.04 * L), 0.92 * L), 0.12 * L, 7.8 * w);
        break;
    case Kind::StraightUturn:
        g.straightHead(g.shaft(QPointF(side, 0.2 * L), 0.6 * L));
        // The bend leaves the shaft at 0.15 L instead of its top. The return leg ends at 0.217 L,
        // and the head of about 0.285 L brings the tip level with the foot, at about 0.5 L.
        g.uTurn(aboveFoot(side, 0.2 * L, 0.6 * L), 0.1 * L, 5.58 * w);
        break;
    case Kind::LeftUturn:
        g.shaft(QPointF(side, 0.1744 * L), 0.6511 * L);
        g.turnArm(QPointF(side, 0.0344 * L), -1);
        g.uTurn(aboveFoot(side, 0.1744 * L, 0.6511 * L), 0.1 * L, 5.58 * w);
        break;
    default:
        break;
    }
}
