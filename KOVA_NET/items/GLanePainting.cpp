// GLane: the road surface, the markings and the labels of a lane.
#include <QPainter>

#include <mutex>

#include "CenterLineQueries.h"
#include "CustomerNet.h"
#include "GDecisionPoint.h"
#include "GLane.h"
#include "GLink.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "ItemPainting.h"
#include "KovaDbGlobals.h"
#include "KovaNetGlobals.h"
#include "Lane.h"
#include "Link.h"
#include "NetUnits.h"
#include "NetworkSettings.h"
#include "SpecialWords.h"
#include "VirtualLane.h"

namespace LanePaintingDetail {

const QColor kNavy(0, 0, 128);
const QColor kRoutingOrange(243, 152, 0);
constexpr double kLabelOffsetPixels = 3.0;

// The colour the plug-in gives the link's surface, or the given one.
QColor pluginColour(CustomerNet* net, long linkId, const QColor& given)
{
    // The hook works on a copy, so a colour it writes while returning false is dropped.
    QColor colour = given;
    if (ItemPainting::hooksConsulted(net) && net->linkBrushColor(linkId, colour))
        return colour;
    return given;
}

// The route highlight: orange with a navy pen where two link sequences of a route meet,
// yellow elsewhere.
void setRoutingColours(QPainter* painter, bool joint)
{
    // Outside a joint the painter's pen stays as the caller set it.
    if (joint) {
        painter->setBrush(kRoutingOrange);
        painter->setPen(QPen(kNavy));
    } else {
        painter->setBrush(Qt::yellow);
    }
}

// Surface width (metres) by the display rule, or the lane's own width.
double ruledSurfaceWidth(GLink* link, double laneWidth)
{
    // The rule is stored as its translated text and is therefore compared with the translation. A
    // road type without an entry, or any other rule, leaves the lane's own width.
    const NetDisplayConfig& config = NetworkSettings::ofOpenNetwork().display;
    const QString type = link->mpLink->linkType;
    if (config.link.custom.widthRule == QObject::tr("按道路类型")) {
        if (config.link.custom.typeColors.contains(type))
            return config.link.custom.typeWidths.value(type, 0);
    } else if (config.link.custom.widthRule == QObject::tr("按道路限速")) {
        return NetDisplayConfig::interpNumber(config.link.custom.limitSpeedWidths, link->mpLink->limitSpeed,
                                              config.link.custom.limitSpeedWidthsInterpolated);
    }
    return laneWidth;
}

} // namespace LanePaintingDetail
using namespace LanePaintingDetail;

// Draws the lane from the bottom up: road surface, then markings and labels. A plug-in or another
// painter can take over the whole lane first. These early returns stand before save(), so that
// each save() meets its restore().
void GLane::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!mpGLink || !mpLane)
        return;
    QBrush brush(mpGLink->mColor);
    QPen pen(Qt::NoPen);
    // The plug-in is asked for brush and pen first, and then whether it paints the lane itself. If
    // it does, nothing more is drawn here.
    if (ItemPainting::hooksConsulted(mpCustomerNet)) {
        mpCustomerNet->laneBrushAndPen(mpGLink->id(), brush, pen);
        if (mpCustomerNet->paint(Type, id(), painter))
            return;
    }
    if (ItemPainting::laneObjectPaintedByOthers(mpCustomerNet, this, painter))
        return;
    // GLink::buildGLanes() takes the parent from lanes it replaces, so such a lane draws nothing
    // while it waits on the removed list.
    if (!parentItem())
        return;
    painter->save();
    painter->setPen(pen);
    painter->setBrush(brush);
    // The call may change both brush and pen, so they are handed to the painter once more. Its
    // result tells paintRoadArea() to keep that brush.
    const bool busLineMark = chooseBusLineColours(brush, pen);
    painter->setPen(pen);
    painter->setBrush(brush);

    if (NetworkSettings::ofOpenNetwork().display.link.custom.widthShown) {
        // The ruled width is laid evenly about the centre line: 3.5 m gives borders 1.75 m to each
        // side. The markings still follow the lane's stored borders.
        const double half = NetUnits::metresToPixels(ruledSurfaceWidth(mpGLink, mpLane->width) / 2);
        QList<QPointF> left, right;
        gGeometryTools.borderlineBreakPoints(*centerPoints(), half, right);
        gGeometryTools.borderlineBreakPoints(*centerPoints(), -half, left);
        paintRoadArea(painter, left, right, mpGLink->mColor, busLineMark);
    } else {
        paintRoadArea(painter, mlLeftBreakPoint, mlRightBreakPoint, mpGLink->mColor, busLineMark);
    }
    paintMarkings(painter);
    painter->restore();
}

// Picks one of four looks, tested in this order: running simulation, routes of a decision point,
// selected route, plain surface. A running simulation thus hides the route highlights. It changes
// the painter's pen and brush without restoring them and relies on paint() for that.
void GLane::paintRoadArea(QPainter* painter, const QList<QPointF>& left, const QList<QPointF>& right,
                          const QColor& colour, bool busLineMark)
{
    const QPolygonF polygon = CenterLineQueries::outline(right, left);
    GLink* link = mpGLink;
    if (NetworkSettings::ofOpenNetwork().display.simuRunning) {
        painter->setBrush(pluginColour(mpCustomerNet, link->id(), colour));
        painter->drawPolygon(polygon);
    } else if (link->mbDeciPointRoutingShown && !link->mbOnSelectedRouting) {
        // The whole lane gets its normal colour first; the highlight then covers the part beyond
        // the decision point.
        painter->setBrush(colour);
        painter->drawPolygon(polygon);
        GDecisionPoint* point = link->mpGDecisionPoint;
        // k is the index of the handle that the decision point reports, and the borders are read
        // with the same index. Without a point, or with a handle of another link, k is -1 and the
        // highlight is left out.
        const int k = point ? link->mlGVertex.indexOf(point->toGVertex()) : -1;
        if (k < 0 || left.size() < 2 || right.size() < 2)
            return;
        setRoutingColours(painter, link->mbRoutingJoint);
        const double distance = point->distance();
        QPolygonF onward;
        // The outline runs down the left border from the point's distance to the end and back up
        // the right one. With 5 border points and k = 2 it has 8 corners: the two cut points and
        // vertices 2, 3 and 4 of each border.
        onward << gGeometryTools.pointOnLine(left, distance);
        for (int i = k; i < left.size(); ++i)
            onward << left.at(i);
        for (int i = right.size() - 1; i >= k; --i)
            onward << right.at(i);
        onward << gGeometryTools.pointOnLine(right, distance);
        painter->drawPolygon(onward);
    } else if (link->mbOnSelectedRouting) {
        setRoutingColours(painter, link->mbRoutingJoint);
        painter->drawPolygon(polygon);
    } else {
        // With a bus-line mark, the brush set in paint() has to survive, so the plug-in's colour
        // is not asked for.
        if (!busLineMark)
            painter->setBrush(pluginColour(mpCustomerNet, link->id(), colour));
        painter->drawPolygon(polygon);
    }
}

// Layers the markings over the surface, later ones on top. With details off, the bus-lane fill is
// the sole marking; lane numbers and the middle line are left out while the simulation runs.
void GLane::paintMarkings(QPainter* painter)
{
    const NetDisplayConfig& config = NetworkSettings::ofOpenNetwork().display;
    const bool detail = config.detailVisible;
    const bool running = config.simuRunning;
    painter->setBrush(Qt::NoBrush);

    if (!detail || running) {
        // The word serves both as the value that actionType is compared with and as the label at
        // half the lane's length.
        const QString busOnly = gSpecialWords.getWord(QStringLiteral("公交专用道"));
        if (mpLane->actionType == busOnly) {
            painter->setPen(Qt::NoPen);
            painter->fillPath(shape(), QBrush(Qt::darkGray));
            drawLabel(painter, Qt::white, mpLane->mLength / 2, busOnly);
        }
    }
    if (!detail)
        return;
    if (!running) {
        // A consulted plug-in can veto the middle line for a single lane; without one the setting
        // alone decides.
        if (config.link.laneMidLines &&
            (!ItemPainting::hooksConsulted(mpCustomerNet) || mpCustomerNet->isDrawLaneCenterLine(id()))) {
            painter->setPen(ItemPainting::metrePen(Qt::yellow, 0.2, Qt::DotLine, Qt::RoundCap, Qt::RoundJoin));
            ItemPainting::drawPolyline(painter, mlDrawnCenterPoint);
        }
        const QString number = QString::number(mpLane->serialNumber);
        if (mbShowNumberAtStart)
            drawLabel(painter, Qt::yellow, kLabelOffsetPixels, number);
        if (mbShowNumberAtEnd)
            drawLabel(painter, Qt::yellow, mpLane->mLength - kLabelOffsetPixels, number);
    }
    // Lane 1's right border is the link's edge: it has no lane line.
    if (mpLane->serialNumber > 1) {
        // The dashes lie on the lane's right border, so each lane draws the line towards its right
        // neighbour and a shared border is not dashed twice.
        painter->setPen(ItemPainting::metrePen(Qt::white, 0.15));
        for (const QLineF& dash : std::as_const(mlLaneLineDash))
            painter->drawLine(dash);
    }
    {
        painter->setPen(ItemPainting::metrePen(Qt::white, 0.15));
        // Held while drawing, because buildLimitChangeLines() may swap the list from another
        // thread. The block ends the lock before the remaining layers are drawn.
        std::shared_lock<std::shared_mutex> lock(mLimitLineLock);
        for (const QList<QPointF>& line : std::as_const(mlLimitChangeLine))
            ItemPainting::drawPolyline(painter, line);
    }
    if (running) {
        painter->setPen(ItemPainting::metrePen(Qt::white, 0.1));
        ItemPainting::drawPolyline(painter, mlSepaLine);
    }
    if (config.link.virtualLanes && !mlVirtualLane.isEmpty()) {
        // A save of its own keeps the half opacity and the dashed pen to the strips.
        painter->save();
        painter->setOpacity(0.5);
        painter->setPen(ItemPainting::metrePen(Qt::white, 0.1, Qt::DashLine));
        // Each strip's dashed edge is drawn on its right-hand side.
        for (const VirtualLane* strip : std::as_const(mlVirtualLane)) {
            // Each segment is shifted by itself by half the strip's width, so a 1 m strip has its
            // edge 0.5 m from its line.
            const double half = NetUnits::metresToPixels(strip->mWidth / 2);
            const QList<QPointF>& points = strip->mlPoint;
            for (int i = 0; i + 1 < points.size(); ++i)
                painter->drawLine(gGeometryTools.originOffsetPoint(points.at(i), points.at(i + 1), half),
                                  gGeometryTools.destOffsetPoint(points.at(i), points.at(i + 1), half));
        }
        painter->restore();
    }
}

// Distance is measured along the lane's centre line from its start, so callers count back from
// mLength for a label near the end.
void GLane::drawLabel(QPainter* painter, const QColor& colour, double distance, const QString& text)
{
    ItemPainting::drawLabelAlong(painter, *centerPoints(), distance, text, ItemPainting::labelFont(2.5), colour);
}
