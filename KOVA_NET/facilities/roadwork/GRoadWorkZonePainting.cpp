// Drawing of a road-work zone: the work area and its buffer, the area labels and the extent that
// holds them. The signs are picture items of their own.
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

#include "CustomerNet.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GRoadWorkZone.h"
#include "GeometryTools.h"
#include "ItemPainting.h"
#include "KovaGlobals.h"
#include "KovaNetGlobals.h"
#include "KovaPlugin.h"
#include "NetCallees.h"
#include "NetDisplayConfig.h"
#include "NetUnits.h"
#include "NetWords.h"
#include "NetworkSettings.h"
#include "RoadWorkZone.h"

// Qt expects an item to paint within this rectangle, so it takes in the control shape, the label's
// text and some margin. The margins are in metres and follow the network's scale.
QRectF GRoadWorkZone::boundingRect() const
{
    const double m5 = NetUnits::metresToPixels(5);
    const double m10 = NetUnits::metresToPixels(10);
    const QRectF r = shapeContorl().boundingRect().adjusted(-m5, -m5, m10, m10);
    const QString text = gNetWords[NetWord::RoadWorkZoneLabel].arg(mpRoadWorkZone->roadWorkZoneId);
    const QRectF t = QFontMetricsF(ItemPainting::labelFont(2)).boundingRect(text);
    return r.united(t).adjusted(-m5, -m5, m5, m5);
}

// Picks the size by comparing the text itself, so callers must pass the same words from gNetWords.
// Texts other than the work area and buffer labels get the fallback of 2 m, but at least 1.
double GRoadWorkZone::calcFontSize(const QString& text) const
{
    const double fallback = std::max(1.0, NetUnits::metresToPixels(2));
    double d = -1;
    if (text == gNetWords[NetWord::RoadWorkAreaLabel])
        d = mpRoadWorkZone->zoneLength;
    else if (text == gNetWords[NetWord::RoadWorkBufferLabel])
        d = mpRoadWorkZone->upBufferLength;
    else
        return fallback;
    // The lengths are compared in pixels, as the labels were tuned on screen.
    if (d < 13)
        return NetUnits::metresToPixels(1);
    if (d > 13 && d < 20)
        return NetUnits::metresToPixels(1.5);
    return fallback;
}

// Settles the wording first, then finds a point and a direction on a lane or lane connector and
// draws the text there. It draws nothing when no such line or point is found.
void GRoadWorkZone::drawLabel(QPainter* painter, const QColor& colour, const QString& text, double distance, bool show)
{
    if (!show)
        return;
    double size = calcFontSize(text);
    const RoadWorkZone* r = mpRoadWorkZone;
    QString label = mbBorrowed ? gNetWords[NetWord::BorrowedLabel].arg(r->name) : text;
    CustomerNet* net = NetCallees::pluginNet();
    // The plug-in is asked only while drawing is permitted and a net exists.
    if (gbIsPermittedToDraw.load() && net) {
        // Passed by reference as the default: a plug-in that leaves it alone gets the id wording.
        int kind = 1;
        double fontSize = size;
        net->labelNameAndFont(Type, r->roadWorkZoneId, kind, fontSize);
        const QString borrowedById = gNetWords[NetWord::BorrowedLabel].arg(r->roadWorkZoneId);
        const QString borrowedByName = gNetWords[NetWord::BorrowedLabel].arg(r->name);
        // Kind 0 empties the label, 1 uses the id and 2 the name for a borrowed zone. Any other
        // value keeps the wording chosen above.
        if (kind == 0)
            label.clear();
        else if (kind == 1)
            label = mbBorrowed ? borrowedById : text;
        else if (kind == 2)
            label = mbBorrowed ? borrowedByName : text;
        // A font size returned by the plug-in is not applied.
    }

    QList<QPointF> line;
    double along = distance;
    if (onLinkSection()) {
        GLane* lane = laneOfNumber(middleLaneNumber());
        if (!lane)
            return;
        // With an odd number of lanes the label runs along the middle lane's centre. With an even
        // number it runs along that lane's right border, which is the middle of the zone if the
        // lane is the left one of the central two.
        line = laneEntryCount() % 2 ? lane->centerBreakPoints() : lane->rightBreakPoints();
    } else if (GLaneConnector* lc = laneConnectorOf(firstLaneNumber(), firstToLaneNumber())) {
        line = lc->centerPoints().toList();
        // On a lane connector the passed distance and size are replaced: the label stands in the
        // middle of the work area at a fixed size.
        along = r->location + r->zoneLength * 0.5;
        size = NetUnits::metresToPixels(2);
    } else {
        return;
    }
    QPointF anchor;
    int q = -1;
    // The direction of the text comes from points q and q + 1, so both have to exist.
    if (line.size() < 2 || !gGeometryTools.getPointAndIndexByPointAndDist(line.first(), along, line, anchor, q) ||
        q < 0 || q + 1 >= line.size())
        return;
    QFont font = ItemPainting::labelFont(2);
    // Qt accepts only point sizes above 0.
    font.setPointSizeF(std::max(size, 0.01));
    ItemPainting::drawUprightText(painter, anchor, line.at(q), line.at(q + 1), label, font, colour);
}

// Draws the areas and then their labels, unless the network hides details. A borrowed zone paints
// nothing itself but still reports the sign setting.
void GRoadWorkZone::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!NetworkSettings::ofOpenNetwork().display.detailVisible)
        return;
    const RoadWorkZone* r = mpRoadWorkZone;
    if (!mbBorrowed) {
        // Pen and brush are restored before the labels are drawn.
        painter->save();
        const QPen edge = ItemPainting::metrePen(QColor(isSelected() ? QColor(Qt::yellow) : QColor("#cdcd00")), 0.2,
                                                 Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(edge);
        // A selected zone is filled as one shape, otherwise the work area and its buffer are drawn
        // in two greys.
        if (isSelected()) {
            painter->setBrush(QBrush(Qt::yellow));
            painter->drawPath(shape());
        } else {
            painter->setBrush(QBrush(Qt::darkGray));
            painter->drawPath(mWorkShape);
            painter->setBrush(QBrush(QColor("#A6A6A6")));
            painter->drawPath(mBufferShape);
        }
        painter->restore();
        const QColor white(Qt::white);
        // Labels are left out where the area is too short for them: 7 m for the work area and the
        // buffer, 50 m for the up-transition.
        if (r->zoneLength >= NetUnits::metresToPixels(7))
            drawLabel(painter, white, gNetWords[NetWord::RoadWorkAreaLabel], r->location + r->zoneLength / 2, true);
        if (r->upBufferLength >= NetUnits::metresToPixels(7))
            drawLabel(painter, white, gNetWords[NetWord::RoadWorkBufferLabel], r->location - r->upBufferLength / 2,
                      r->dispBufferLogo);
        // The label stands 9 m before the buffer: with a location of 200 m and a buffer of 40 m it
        // is at 151 m.
        if (r->upTransitionLength >= NetUnits::metresToPixels(50))
            drawLabel(painter, white, gNetWords[NetWord::RoadWorkTransitionLabel],
                      r->location - r->upBufferLength - NetUnits::metresToPixels(9), r->dispUpTransitionLogo);
    }
    // Sent on each paint that gets past the detail check, so the sign items follow the display
    // setting.
    emit sigShowLogo(NetworkSettings::ofOpenNetwork().display.facilities.roadWorkZoneSigns);
}
