#include "HeatMapPicture.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "EmissionsSettings.h"
#include "GConnector.h"
#include "GEvaluateArea.h"
#include "GLink.h"
#include "GraphicsScene.h"

namespace {
QString kilograms(double grams)
{
    return QString::number(grams / 1000, 'f', 2) + QStringLiteral("kg");
}

// The road surfaces: a neutral grey that the heat colours stand out from.
const QColor kRoadColour(Qt::darkGray);
const int kMargin = 10;   // around the scale, pixels
const int kBarWidth = 20; // the scale's colour bar
const int kTextGap = 6;   // between the bar and its texts

// The scale's texts: a pixel size, so the picture does not follow the screen's resolution, and
// the family the windows' fields name (Liberation Sans stands in for it where Arial is absent),
// so the picture does not follow the machine's default font either.
QFont scaleFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    return font;
}

void paintRoads(QPainter& painter, const QRectF& sceneRect)
{
    if (!gpScene)
        return;
    painter.setPen(QPen(kRoadColour, 0));
    painter.setBrush(kRoadColour);
    const auto paintOutline = [&](const QPolygonF& outline) {
        if (outline.size() > 2 && outline.boundingRect().intersects(sceneRect))
            painter.drawPolygon(outline);
    };
    for (GLink* link : qAsConst(gpScene->mlGLink))
        paintOutline(link->polygon());
    for (GConnector* connector : qAsConst(gpScene->mlGConnector))
        paintOutline(connector->polygon());
}
} // namespace

QStringList heatLegendTexts(const EmissionsHeatMapConfig& config)
{
    return {kilograms(config.colorMaxValue), kilograms((config.colorMaxValue + config.colorMinValue) / 2),
            kilograms(config.colorMinValue)};
}

void paintHeatLegend(QPainter& painter, const QRect& bar, int textX, const QStringList& texts)
{
    QLinearGradient gradient(bar.topLeft(), bar.bottomRight());
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(0.25, Qt::yellow);
    gradient.setColorAt(0.5, Qt::green);
    gradient.setColorAt(0.75, Qt::cyan);
    gradient.setColorAt(1, Qt::blue);
    painter.setPen(Qt::NoPen);
    painter.fillRect(bar, gradient);
    painter.setPen(Qt::black);
    const int baselines[] = {bar.top(), bar.center().y(), bar.bottom()};
    for (int i = 0; i < 3 && i < texts.size(); ++i)
        painter.drawText(QPoint(textX, baselines[i]), texts.at(i));
}

QImage heatMapPicture(GEvaluateArea& area, const QString& gas, const EmissionsHeatMapConfig& config)
{
    const QImage heat = area.heatImage(gas);
    // Texts need the toolkit's fonts; without a GUI application the scale is the bar alone.
    const bool withTexts = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    const QStringList texts = heatLegendTexts(config);
    int textWidth = 0;
    int ascent = 0;
    int descent = 0;
    if (withTexts) {
        const QFontMetrics metrics(scaleFont());
        for (const QString& text : texts)
            textWidth = std::max(textWidth, metrics.horizontalAdvance(text));
        ascent = metrics.ascent();
        descent = metrics.descent();
    }
    const int legendWidth = kMargin + kBarWidth + (withTexts ? kTextGap + textWidth : 0) + kMargin;
    const int legendMinHeight = 2 * kMargin + ascent + descent + 6 * std::max(ascent, 10);
    QImage picture(heat.width() + legendWidth, std::max(heat.height(), legendMinHeight), QImage::Format_ARGB32);
    picture.fill(Qt::white);

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRect map(0, 0, heat.width(), heat.height());
    const QRectF scene = QRectF(area.fromPoint(), area.toPoint()).normalized();
    const QPointF origin(GEvaluateArea::roundHalfUp(scene.left()), GEvaluateArea::roundHalfUp(scene.top()));
    painter.save();
    painter.setClipRect(map);
    painter.translate(-origin);
    paintRoads(painter, QRectF(origin, QSizeF(map.size())));
    painter.restore();
    if (config.isOpen)
        painter.drawImage(0, 0, heat);

    // The scale beside the map, separated from it by a thin line.
    painter.setPen(QPen(Qt::lightGray, 0));
    painter.drawLine(QPointF(map.width() + 0.5, 0), QPointF(map.width() + 0.5, picture.height()));
    const QRect bar(QPoint(map.width() + kMargin, kMargin + ascent),
                    QPoint(map.width() + kMargin + kBarWidth - 1, picture.height() - 1 - kMargin - descent));
    if (withTexts)
        painter.setFont(scaleFont());
    paintHeatLegend(painter, bar, bar.right() + 1 + kTextGap, withTexts ? texts : QStringList());
    painter.end();
    return picture;
}
