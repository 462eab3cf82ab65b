/*
 * Draws a link's white centre line with an arrowhead and then its labels, as a child item that
 * reads nearly everything from the link. The line, arrow and shape follow the current positions of
 * the vertex handles, whereas label direction comes from the points stored by adjust(), so
 * adjust() has to run after the handles move. Each paint also refreshes the link's bus-line
 * highlight before choosing a label. The text then passes through the drawLabel overloads, which
 * add in turn the distance, the wording with its font size, and the place on the road.
 */
#include "GLinkCenterLine.h"

#include <QPainter>
#include <QPainterPath>

#include "BusLineMarks.h"
#include "CustomerNet.h"
#include "GBusLine.h"
#include "GLink.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsView.h"
#include "ItemHooks.h"
#include "ItemPainting.h"
#include "KovaDbGlobals.h"
#include "Link.h"
#include "NetUnits.h"
#include "NetWords.h"
#include "NetworkSettings.h"

GLinkCenterLine::GLinkCenterLine(GLink* link) : mpGLink(link)
{
    // As a child item this one is deleted by Qt together with its parent link, so mpGLink stays
    // valid for as long as the scene can paint it.
    setParentItem(link);
}

GLinkCenterLine::~GLinkCenterLine() = default;

void GLinkCenterLine::adjust()
{
    if (mpGLink->mlGVertex.size() < 2)
        return;
    setZValue(mpGLink->zValue());
    mlPoint = mpGLink->getPointList();
    prepareGeometryChange();
}

QRectF GLinkCenterLine::boundingRect() const
{
    return mpGLink->mlGVertex.size() > 1 ? mpGLink->boundingRect() : QRectF();
}

QPainterPath GLinkCenterLine::shape() const
{
    QPainterPath path;
    const QList<GVertex*>& handles = mpGLink->mlGVertex;
    if (handles.isEmpty())
        return path;
    path.moveTo(handles.first()->pos());
    // The path runs out along the handles and back the same way, for example 0, 1, 2, 1, 0 for
    // three handles. Without the way back, filling or hit-testing would close a bent path straight
    // from end to start and take in the area inside the bend.
    for (int i = 1; i < handles.size(); ++i)
        path.lineTo(handles.at(i)->pos());
    for (int i = handles.size() - 2; i >= 0; --i)
        path.lineTo(handles.at(i)->pos());
    return path;
}

void GLinkCenterLine::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const NetDisplayConfig& config = NetworkSettings::ofOpenNetwork().display;
    if (!config.detailVisible)
        return;
    CustomerNet* net = mpGLink->mpCustomerNet;
    const QList<GVertex*>& handles = mpGLink->mlGVertex;
    // The tests short-circuit from left to right: with centre lines switched off the plugin is not
    // asked to paint, and isDrawLinkCenterLine() is asked only when hooks are consulted. Whatever
    // the outcome, the labels below are still handled.
    if (config.link.midLines && !ItemPainting::paintedByPlugin(net, Type, -1, painter) && !config.simuRunning &&
        (!ItemPainting::hooksConsulted(net) || net->isDrawLinkCenterLine(mpGLink->id())) && handles.size() > 1) {
        painter->save();
        painter->setPen(ItemPainting::metrePen(Qt::white, 0.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (int i = 0; i + 1 < handles.size(); ++i)
            painter->drawLine(handles.at(i)->pos(), handles.at(i + 1)->pos());
        const QPointF tip = handles.last()->pos();
        QPointF wing1, wing2;
        // The arrow points along the last segment: handles ending at (0,0) and (10,0) give the
        // direction (10,0). When arrowWings() returns false the head is left out and the line
        // stays.
        if (ItemPainting::arrowWings(tip - handles.at(handles.size() - 2)->pos(), NetUnits::metresToPixels(mArrowSize),
                                     wing1, wing2)) {
            QPainterPath head;
            head.setFillRule(Qt::OddEvenFill);
            head.addPolygon(QPolygonF({tip, tip + wing1, tip + wing2}));
            head.closeSubpath();
            painter->fillPath(head, QBrush(Qt::white));
        }
        painter->restore();
    }
    paintLinkLabel(painter);
}

void GLinkCenterLine::paintLinkLabel(QPainter* painter)
{
    // The link's bus-line highlight first; the first link of a bus line shows the line's name
    // or the number of lines instead of its own labels.
    QList<GBusLine*> lines;
    bool first = false;
    bool anySelected = false;
    GLink* link = mpGLink;
    // A link on a selected route skips the bus-line lookup, so `first` stays false and the route
    // or configured labels are used further down.
    if (!link->mbOnSelectedRouting && !link->mbRoutingSelected) {
        GBusLine* current = BusLineMarks::currentBusLine();
        lines = link->withGBusLines(first, anySelected);
        // With a current bus line and the bus-line view off, the highlight is rebuilt for that
        // line alone, and only if it is also selected. Otherwise the link takes over the whole
        // list.
        if (current && !BusLineMarks::busLineViewOn()) {
            link->mbOnSelectedBusLine = false;
            link->mlWithGBusLine.clear();
            for (GBusLine* line : lines) {
                if (line->id() == current->id()) {
                    if (line->isSelected()) {
                        link->mbOnSelectedBusLine = true;
                        link->mlWithGBusLine.append(line);
                    }
                    break;
                }
            }
        } else {
            link->takeBusLines(lines);
        }
    }
    const NetDisplayConfig& config = NetworkSettings::ofOpenNetwork().display;
    // This test stands after the highlight update, so the bus-line flags stay current during a run
    // although no label is drawn.
    if (config.simuRunning || !config.detailVisible)
        return;
    if (first) {
        QGraphicsItem* copyMarked = gpView ? gpView->mpCopyItem : nullptr;
        GBusLine* chosen = nullptr;
        int count = 0;
        for (GBusLine* line : lines) {
            if (line->isSelected() || line == copyMarked) {
                chosen = line;
                ++count;
            }
        }
        // Exactly one selected or copy-marked line gives its name; none or several give the total.
        // With five lines, one marked shows that line's name, while two marked show 5, not 2.
        const QString text = count == 1 ? gNetWords[NetWord::BusLineLabelName].arg(chosen->name())
                                        : gNetWords[NetWord::BusLineLabelCount].arg(lines.size());
        // Drawn over the road like the link's own name, in the name's colour (the roads are dark).
        drawLabel(painter, QColor(config.link.name.color), link->mpLink->length * 0.5, text);
        return;
    }
    if (mpGLink->mbRoutingShowLabel)
        drawLabel(painter, Qt::red);
    else if (config.link.id.shown || config.link.name.shown)
        drawLabel(painter, Qt::black);
}

void GLinkCenterLine::drawLabel(QPainter* painter, const QColor& colour)
{
    if (NetworkSettings::ofOpenNetwork().display.detailVisible)
        drawLabel(painter, colour, mpGLink->mpLink->length * 0.5);
}

void GLinkCenterLine::drawLabel(QPainter* painter, const QColor& colour, double distance)
{
    CustomerNet* net = mpGLink->mpCustomerNet;
    if (ItemPainting::hooksConsulted(net)) {
        // The hook may change both values; setting the kind to 0 suppresses the route, id and name
        // labels alike. Bus-line labels call the text overload directly and do not pass through
        // here.
        int kind = 1;
        double size = mpGLink->mrLabelFontSize;
        net->labelNameAndFont(GLink::Type, mpGLink->id(), kind, size);
        if (kind == 0)
            return;
        mpGLink->mrLabelFontSize = size;
    }
    if (mpGLink->mbRoutingShowLabel) {
        drawLabel(painter, colour, distance, QStringLiteral("%1").arg(mpGLink->id()));
        return;
    }
    const NetDisplayConfig& config = NetworkSettings::ofOpenNetwork().display;
    if (config.link.id.shown) {
        // The size is stored in the link because the text overload reads its font size from there,
        // so it must be set before each call.
        mpGLink->mrLabelFontSize = config.link.id.fontSize;
        drawLabel(painter, QColor(config.link.id.color), distance, QString::number(mpGLink->id()));
    }
    if (config.link.name.shown) {
        mpGLink->mrLabelFontSize = config.link.name.fontSize;
        drawLabel(painter, QColor(config.link.name.color), distance, mpGLink->mpLink->linkName);
    }
}

void GLinkCenterLine::drawLabel(QPainter* painter, const QColor& colour, double distance, const QString& text)
{
    const QList<QPointF>& left = mpGLink->mlLeftBreakPoint;
    const QList<QPointF>& right = mpGLink->mlRightBreakPoint;
    if (left.size() < 2 || right.size() < 2)
        return;
    QPointF onLeft, onRight;
    int index = -1, rightIndex = -1;
    if (!gGeometryTools.getPointAndIndexByPointAndDist(left.first(), distance, left, onLeft, index) ||
        !gGeometryTools.getPointAndIndexByPointAndDist(right.first(), distance, right, onRight, rightIndex))
        return;
    // The segment found on the left border also selects the centre-line points that give the text
    // its direction. Index 2 therefore needs at least four stored points; with fewer, as before
    // the first adjust(), nothing is drawn.
    if (index < 0 || index + 1 >= mlPoint.size())
        return;
    ItemPainting::drawUprightText(painter, (onLeft + onRight) / 2, mlPoint.at(index), mlPoint.at(index + 1), text,
                                  ItemPainting::labelFont(mpGLink->mrLabelFontSize), colour,
                                  ItemPainting::TextStyle::Written);
}
