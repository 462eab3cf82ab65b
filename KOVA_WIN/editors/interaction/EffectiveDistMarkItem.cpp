/*
 * Builds a translucent band along the last part of a link and paints it. shape walks the link's
 * points from the end towards the start and joins the left and right borders into quadrilaterals
 * until the distance is used up; boundingRect and paint both rest on that shape. Until setLink has
 * given a link, the shape is empty and nothing is painted.
 */
#include "EffectiveDistMarkItem.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

#include "GLink.h"
#include "GeometryTools.h"
#include "KovaGlobals.h"

EffectiveDistMarkItem::EffectiveDistMarkItem() = default;

EffectiveDistMarkItem::~EffectiveDistMarkItem() = default;

void EffectiveDistMarkItem::setLink(GLink* link, double metres)
{
    if (!link)
        return;
    // Qt must hear of the change while the old bounds still hold, or its item index goes stale.
    prepareGeometryChange();
    mpLink = link;
    mDistance = m2p(metres);
    update();
}

QPainterPath EffectiveDistMarkItem::shape() const
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill); // neighbouring quadrilaterals share edges
    if (!mpLink)
        return path;
    const QList<QPointF> centre = mpLink->getPointList();
    const QList<QPointF> left = mpLink->leftBreakPoints();
    const QList<QPointF> right = mpLink->rightBreakPoints();
    const int count = std::min({centre.size(), left.size(), right.size()});
    if (count < 2)
        return path;
    double sum = 0;
    // With segments of 100 and 50 pixels and a distance of 120, the last one is taken whole and g
    // = (120 - 50) / 100 = 0.7 of the one before.
    for (int s = count - 2; s >= 0; --s) {
        const int e = s + 1;
        const double seg = gGeometryTools.distanceTwoPoint(centre.at(s), centre.at(e));
        // A repeated vertex marks nothing and would divide by zero below.
        if (seg <= 0)
            continue;
        sum = std::trunc(sum + seg);
        if (mDistance <= sum) {
            const double g = (mDistance - (sum - seg)) / seg;
            const QPointF r = gGeometryTools.pointOnLine(right.at(e), right.at(s),
                                                         g * gGeometryTools.distanceTwoPoint(right.at(e), right.at(s)));
            const QPointF l = gGeometryTools.pointOnLine(left.at(e), left.at(s),
                                                         g * gGeometryTools.distanceTwoPoint(left.at(e), left.at(s)));
            path.addPolygon(QPolygonF({left.at(e), right.at(e), r, l}));
            break;
        }
        path.addPolygon(QPolygonF({left.at(e), right.at(e), right.at(s), left.at(s)}));
    }
    return path;
}

QRectF EffectiveDistMarkItem::boundingRect() const
{
    return shape().boundingRect();
}

void EffectiveDistMarkItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!mpLink)
        return;
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(255, 255, 0, 128));
    painter->drawPath(shape());
}
