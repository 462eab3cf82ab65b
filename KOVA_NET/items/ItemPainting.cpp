/*
 * Holds the steps that paint functions share: who paints an item, with which pen, font and colour,
 * and where its label goes. The two label functions differ only in the test for visible detail;
 * both find the anchor and its segment on the line, then leave turning and drawing to one
 * upright-text function. Sizes in metres become pixels through NetUnits, and display settings are
 * read from the open network at each call.
 */
#include "ItemPainting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "CustomerNet.h"
#include "GeometryTools.h"
#include "IKovaModel.h"
#include "IModelNet.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaNetGlobals.h"
#include "NetCallees.h"
#include "NetUnits.h"
#include "NetworkSettings.h"

namespace ItemPainting {

QPen metrePen(const QColor& colour, double metres, Qt::PenStyle style, Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    return QPen(QBrush(colour), NetUnits::metresToPixels(metres), style, cap, join);
}

void drawPolyline(QPainter* painter, const QList<QPointF>& points)
{
    // An empty list or a single point draws nothing, and the last point is not joined to the
    // first.
    for (int i = 0; i + 1 < points.size(); ++i)
        painter->drawLine(points.at(i), points.at(i + 1));
}

void drawPolyline(QPainter* painter, const QVector<QPointF>& points)
{
    for (int i = 0; i + 1 < points.size(); ++i)
        painter->drawLine(points.at(i), points.at(i + 1));
}

bool hooksConsulted(CustomerNet* net)
{
    return net && gbIsPermittedToDraw.load();
}

bool paintedByPlugin(CustomerNet* net, int itemType, long itemId, QPainter* painter)
{
    // The plug-in's paint is not called at all while its hooks are not consulted.
    return hooksConsulted(net) && net->paint(itemType, itemId, painter);
}

bool laneObjectPaintedByOthers(CustomerNet* net, ILaneObject* object, QPainter* painter)
{
    // The plug-in goes first, and the model is asked only if the plug-in did not paint. The
    // drawing permission governs the plug-in's hook alone; the model's hook is asked regardless.
    if (hooksConsulted(net) && net->paintLaneObject(object, painter))
        return true;
    IModelNet* modelNet = NetCallees::modelNet();
    return modelNet && modelNet->paintLaneObject(object, painter);
}

bool arrowWings(const QPointF& direction, double length, QPointF& wing1, QPointF& wing2)
{
    const double norm = std::hypot(direction.x(), direction.y());
    // Without this test a direction of no length would lead to a division by zero.
    if (norm < 1e-6)
        return false;
    // Rounding can push the quotient just past 1, where acos gives no number, hence the clamp.
    double a = std::acos(std::clamp(direction.x() / norm, -1.0, 1.0));
    // acos covers only half a turn, so the sign of y picks the other half. For direction (1, 0)
    // the angle becomes 2 pi, and the wings are length * (-0.87, 0.5) and length * (-0.87, -0.5),
    // both pointing backwards.
    if (direction.y() >= 0)
        a = 2 * M_PI - a;
    wing1 = length * QPointF(std::sin(a - M_PI / 3), std::cos(a - M_PI / 3));
    wing2 = length * QPointF(std::sin(a - 2 * M_PI / 3), std::cos(a - 2 * M_PI / 3));
    return true;
}

QFont labelFont(double metres)
{
    QFont font(QStringLiteral("宋体"));
    // Qt accepts only point sizes above 0, so a tiny or zero height is raised to 0.01.
    font.setPointSizeF(std::max(NetUnits::metresToPixels(metres), 0.01));
    font.setWeight(75);
    return font;
}

void drawUprightText(QPainter* painter, const QPointF& anchor, const QPointF& from, const QPointF& to,
                     const QString& text, const QFont& font, const QColor& colour, TextStyle style)
{
    double angle = gGeometryTools.calcAnge(from, to) - 90;
    // A segment that runs towards smaller x would turn the text upside down, so it gets another
    // half turn. A vertical segment keeps its angle.
    if (to.x() < from.x())
        angle -= 180;
    // The caller's transform, pen and font come back with restore(). Translating before rotating
    // makes the anchor the centre of the turn.
    painter->save();
    painter->translate(anchor);
    painter->rotate(angle);
    if (style == TextStyle::Written) {
        QRectF box = QFontMetricsF(font).boundingRect(text);
        box.moveCenter(QPointF(0, 0));
        painter->setPen(QPen(colour));
        painter->setFont(font);
        painter->drawText(box, Qt::AlignCenter, text);
    } else {
        QPainterPath path;
        path.addText(0, 0, font, text);
        // addText starts the glyphs at the baseline origin, so the path is moved until the centre
        // of its bounds lies on the anchor.
        path.translate(-path.boundingRect().center());
        if (style == TextStyle::Filled) {
            painter->fillPath(path, QBrush(colour));
        } else {
            painter->setPen(QPen(colour));
            // drawPath also fills with the painter's current brush, which is the one the caller
            // had set.
            painter->drawPath(path);
        }
    }
    painter->restore();
}

void drawLabelAlong(QPainter* painter, const QList<QPointF>& line, double distance, const QString& text,
                    const QFont& font, const QColor& colour, TextStyle style)
{
    if (NetworkSettings::ofOpenNetwork().display.detailVisible)
        drawLabelAlongAtAnyZoom(painter, line, distance, text, font, colour, style);
}

void drawLabelAlongAtAnyZoom(QPainter* painter, const QList<QPointF>& line, double distance, const QString& text,
                             const QFont& font, const QColor& colour, TextStyle style)
{
    if (line.size() < 2)
        return;
    QPointF anchor;
    int index = -1;
    // The index names the start of the segment that holds the anchor. Its end point is read below,
    // so index + 1 must be in the list too; the initial -1 counts as not found.
    if (!gGeometryTools.getPointAndIndexByPointAndDist(line.first(), distance, line, anchor, index) || index < 0 ||
        index + 1 >= line.size())
        return;
    drawUprightText(painter, anchor, line.at(index), line.at(index + 1), text, font, colour, style);
}

void applyColourRule(const ColourRule& rule, const QString& type, double limitSpeed,
                     const std::function<QString(int)>& liveColour, QColor& colour)
{
    // The rule is recognised by its translated text, so it must have been stored in the language
    // now in use. A type without an entry leaves the colour as it was.
    if (rule.rule == QObject::tr("按道路类型")) {
        const auto found = rule.byType.constFind(type);
        if (found != rule.byType.constEnd())
            colour = QColor(found.value());
    } else if (rule.rule == QObject::tr("按道路限速")) {
        colour = QColor(NetDisplayConfig::interpHtmlColor(rule.bySpeed, limitSpeed, rule.interpolate));
    }
    // The live statistics are filled only while a run goes on.
    if (!NetworkSettings::ofOpenNetwork().display.simuRunning)
        return;
    // liveColour is called for these two rules only, and not before the test above has found a run
    // going on.
    if (rule.rule == QObject::tr("按道路平均速度"))
        colour = QColor(liveColour(0));
    else if (rule.rule == QObject::tr("按道路排队长度"))
        colour = QColor(liveColour(1));
}

} // namespace ItemPainting
