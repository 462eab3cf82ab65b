/*
 * Builds and draws the triangular arrow head. head finds the segment nearest to the point and
 * returns a triangle relative to that point; shape closes it into a path, which paint then draws.
 * Lengths given in metres are divided by the scene scale to get scene units.
 */
#include "DecisionPointArrow.h"

#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QtMath>

#include "GeometryTools.h"
#include "LaneStrip.h"

namespace decisionarrow {

QPolygonF head(const QList<QPointF>& centre, const QPointF& at, double metres)
{
    QPointF foot;
    int index = -1;
    gGeometryTools.getNearestProofFromPointToPoints(at, centre, foot, index, 0);
    if (index < 0 || index + 1 >= centre.size())
        return {};
    const QPointF a = centre.at(index);
    const QPointF b = centre.at(index + 1);
    const double ab = QLineF(a, b).length();
    if (ab <= 0)
        return {};
    // acos alone cannot tell up from down, so the sign of the y difference picks the half turn;
    // scene y grows downwards. A segment along +x gives 2 pi, one straight down gives 3 pi / 2.
    double theta = std::acos((b.x() - a.x()) / ab);
    if (b.y() - a.y() >= 0)
        theta = 2 * M_PI - theta;
    const double size = metres / lanestrip::sceneScale();
    // The apex half a size ahead of the point along the segment (also on a vertical segment).
    const QPointF apex = (b - a) / ab * size * 0.5;
    // The two base corners lie one side length behind the apex, 30 degrees to either side. For a
    // segment along +x and size 10 the apex is (5, 0) and the corners are about (-3.66, 5) and
    // (-3.66, -5).
    const QPointF p1 = apex + size * QPointF(std::sin(theta - M_PI / 3), std::cos(theta - M_PI / 3));
    const QPointF p2 = apex + size * QPointF(std::sin(theta - 2 * M_PI / 3), std::cos(theta - 2 * M_PI / 3));
    return QPolygonF({apex, p1, p2});
}

QPainterPath shape(const QPolygonF& head)
{
    return lanestrip::closedPath(head);
}

QRectF bounds(bool large)
{
    const double size = (large ? 12 : 5) / lanestrip::sceneScale();
    return QRectF(-size, -size, 2 * size, 2 * size);
}

void paint(QPainter* painter, bool selected, const QPainterPath& shape)
{
    const double m = 1 / lanestrip::sceneScale();
    if (selected) {
        painter->setPen(QPen(Qt::blue, 0.15 * m, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::yellow);
    } else {
        painter->setPen(QPen(Qt::red, 0.1 * m, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::green);
    }
    painter->drawPath(shape);
}

} // namespace decisionarrow
