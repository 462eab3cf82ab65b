// Geometry shared by the toll and parking items. The outline of a stretch of a lane between two points near its centre
// line: each point is projected onto the lane's left and right border, and the outline runs along the left border
// between the two projections and back along the right border. The items' shapes and bounding rectangles from their
// outlines. Scene units; any thread.
#pragma once
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QVector>

#include "Configuration.h"
#include "GLane.h"
#include "GLink.h"
#include "GeometryTools.h"
#include "Net.h"

namespace lanestrip {

// Metres per scene unit of the open network (1 without one).
inline double sceneScale()
{
    const Configuration* config = gNet.config();
    return config && config->scale > 0 ? config->scale : 1.0;
}

inline QPolygonF between(const QList<QPointF>& left, const QList<QPointF>& right, const QPointF& a, const QPointF& b)
{
    QPolygonF outline;
    if (left.size() < 2 || right.size() < 2)
        return outline;
    QPointF aL, bL, aR, bR;
    int iaL = -1, ibL = -1, iaR = -1, ibR = -1;
    gGeometryTools.getNearestProofFromPointToPoints(a, left, aL, iaL, 0);
    gGeometryTools.getNearestProofFromPointToPoints(b, left, bL, ibL, 0);
    gGeometryTools.getNearestProofFromPointToPoints(a, right, aR, iaR, 0);
    gGeometryTools.getNearestProofFromPointToPoints(b, right, bR, ibR, 0);
    // Each border with its own segment indices: the borders of a curved lane need not have the
    // same number of points.
    outline << aL;
    for (int i = iaL + 1; i <= ibL && i < left.size(); ++i)
        outline << left.at(i);
    outline << bL << bR;
    for (int i = std::min(ibR, int(right.size()) - 1); i >= iaR + 1 && i >= 0; --i)
        outline << right.at(i);
    outline << aR;
    return outline;
}

// The stretch from `from` to `from + length` along the centre line (scene units), between the
// borders; empty for a line of fewer than two points or a length that is not positive.
inline QPolygonF piece(const QList<QPointF>& centre, const QList<QPointF>& left, const QList<QPointF>& right,
                       double from, double length)
{
    if (centre.size() < 2 || length <= 0)
        return {};
    return between(left, right, gGeometryTools.pointOnLine(centre, from),
                   gGeometryTools.pointOnLine(centre, from + length));
}

// The stretch of a lane from `from` to `from + length` (scene units), taken on the lane's left
// border: from 0.1 after the start to 0.2 before the end, so that pieces of one route that meet
// at a lane's ends do not overlap there. Empty for a border of fewer than two points or a length
// that leaves nothing.
inline QPolygonF lanePiece(const QList<QPointF>& left, const QList<QPointF>& right, double from, double length)
{
    if (left.size() < 2 || length - 0.3 <= 0)
        return {};
    return between(left, right, gGeometryTools.pointOnLine(left, from + 0.1),
                   gGeometryTools.pointOnLine(left, from + length - 0.2));
}

// A strip across lanes A to B of one link: from the point at `from` on A's centre line to the
// point at `from + length - 0.1` on B's, between A's left border and B's right border (scene
// units). Empty for lines of fewer than two points or a length that is not positive.
inline QPolygonF twoLanePiece(const QList<QPointF>& centreA, const QList<QPointF>& leftA, const QList<QPointF>& centreB,
                              const QList<QPointF>& rightB, double from, double length)
{
    if (centreA.size() < 2 || centreB.size() < 2 || length <= 0)
        return {};
    return between(leftA, rightB, gGeometryTools.pointOnLine(centreA, from),
                   gGeometryTools.pointOnLine(centreB, from + length - 0.1));
}

// The same for lanes a and b (indices into the link's lanes) of a road item; empty when it is
// not a link or has no such lanes.
inline QPolygonF twoLanePiece(ILink* link, int a, int b, double from, double length)
{
    GLink* g = GLink::iToGLink(link);
    if (!g || a < 0 || b < 0 || a >= g->mlGLane.size() || b >= g->mlGLane.size())
        return {};
    GLane* laneA = g->mlGLane.at(a);
    GLane* laneB = g->mlGLane.at(b);
    return twoLanePiece(laneA->centerBreakPoints(), laneA->leftBreakPoints(), laneB->centerBreakPoints(),
                        laneB->rightBreakPoints(), from, length);
}

// An item's shape: its outline as a closed path.
inline QPainterPath closedPath(const QPolygonF& outline)
{
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}

// A route band's shape: every piece, overlaps filled (winding rule).
inline QPainterPath bandPath(const QVector<QPolygonF>& pieces)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QPolygonF& p : pieces)
        path.addPolygon(p);
    path.closeSubpath();
    return path;
}

// An item's bounding rectangle: its shape's widened by 5 m at the left and top, 10 m at the right
// and bottom.
inline QRectF paddedBounds(const QPainterPath& shape)
{
    const double m = 1 / sceneScale();
    return shape.boundingRect().adjusted(-5 * m, -5 * m, 10 * m, 10 * m);
}

} // namespace lanestrip
