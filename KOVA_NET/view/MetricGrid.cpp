#include "MetricGrid.h"

#include <QBrush>
#include <QFont>
#include <QGraphicsItemGroup>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QPen>

#include <cmath>

#include "Configuration.h"

namespace MetricGrid {

double scaleOf(const Configuration& config)
{
    const double scale = config.scale;
    return (std::isfinite(scale) && scale > 0) ? scale : 1.0;
}

int stepCount(double sceneSize, const Configuration& config)
{
    if (!std::isfinite(sceneSize) || sceneSize <= 0)
        return 0;
    const double step = StepMetres / scaleOf(config);
    return static_cast<int>(std::ceil(sceneSize * 0.5 / step));
}

QRectF sceneRect(const Configuration& config)
{
    const double step = StepMetres / scaleOf(config);
    auto halfExtent = [step](double size) {
        if (!std::isfinite(size) || size < 0)
            size = 0;
        return (1 - std::trunc(-size * 0.5 / step)) * step;
    };
    const double hx = halfExtent(config.sceneWidth);
    const double hy = halfExtent(config.sceneHeight);
    return QRectF(-hx, -hy, 2 * hx, 2 * hy);
}

namespace {
// A grid line whose bounds are worked out directly. QGraphicsLineItem strokes the line through
// QPainterPathStroker for every boundingRect() call (a few thousand instructions; the group, the
// scene index and the repaints ask), and a grid has thousands of lines. A grid line runs across
// the grid from -e to +e along one axis; for such a line with a square cap the stroke's bounds are
// the line's ends moved half the pen width out along both axes, with the width and height taken
// as right - left and bottom - top: the same numbers as the toolkit's, bit for bit (a line that
// does not start and end symmetrically about the origin can differ in the last bit, since the
// stroker then walks along a direction of its own rounding). Any other line or pen gets the
// toolkit's answer. The type, painting and shape stay the toolkit's.
class GridLineItem final : public QGraphicsLineItem
{
public:
    using QGraphicsLineItem::QGraphicsLineItem;

    QRectF boundingRect() const override
    {
        const QLineF l = line();
        const QPen p = pen();
        const double width = p.widthF();
        if (!(width > 0.0 && p.capStyle() == Qt::SquareCap && acrossTheOrigin(l)))
            return QGraphicsLineItem::boundingRect();
        const double half = width * 0.5;
        const double left = qMin(l.x1(), l.x2()) - half;
        const double right = qMax(l.x1(), l.x2()) + half;
        const double top = qMin(l.y1(), l.y2()) - half;
        const double bottom = qMax(l.y1(), l.y2()) + half;
        return QRectF(left, top, right - left, bottom - top);
    }

private:
    // Horizontal from (-e, d) to (e, d) or vertical from (d, -e) to (d, e), e > 0, all finite.
    static bool acrossTheOrigin(const QLineF& l)
    {
        if (!(std::isfinite(l.x1()) && std::isfinite(l.x2()) && std::isfinite(l.y1()) && std::isfinite(l.y2())))
            return false;
        const bool horizontal = l.y1() == l.y2() && l.x2() > 0 && l.x1() == -l.x2();
        const bool vertical = l.x1() == l.x2() && l.y2() > 0 && l.y1() == -l.y2();
        return horizontal || vertical;
    }
};

void addGridLine(QGraphicsItemGroup* group, const QLineF& line, const QPen& pen)
{
    auto* item = new GridLineItem(line);
    item->setPen(pen);
    group->addToGroup(item);
}

// The lines across one axis: the red one through the origin, then grey pairs every step.
// `across` makes the line at offset d from the origin.
template <typename MakeLine>
void addGridAxisLines(QGraphicsItemGroup* group, int count, double step, const QPen& axisPen, const QPen& gridPen,
                      MakeLine across)
{
    for (int i = 0; i < count; ++i) {
        if (i == 0)
            addGridLine(group, across(0.0), axisPen);
        addGridLine(group, across((i + 1) * step), gridPen);
        addGridLine(group, across(-(i + 1) * step), gridPen);
    }
}
} // namespace

void fill(QGraphicsItemGroup* group, const Configuration& config, double sceneRectWidth, double widgetWidth)
{
    if (!group)
        return;
    const double scale = scaleOf(config);
    const double step = StepMetres / scale;
    const int nx = stepCount(config.sceneWidth, config);
    const int ny = stepCount(config.sceneHeight, config);
    const double x = nx * step;
    const double y = ny * step;

    const QPen axisPen(Qt::red);
    QPen gridPen(QColor(175, 175, 175, 127));
    gridPen.setWidthF(0.2 / scale); // 0.2 m
    addGridAxisLines(group, nx, step, axisPen, gridPen, [y](double d) { return QLineF(d, -y, d, y); });
    addGridAxisLines(group, ny, step, axisPen, gridPen, [x](double d) { return QLineF(-x, d, x, d); });

    QFont font;
    double pointSize = 12;
    if (sceneRectWidth > 0 && widgetWidth > 0 && std::isfinite(sceneRectWidth / widgetWidth))
        pointSize = 12 * sceneRectWidth / widgetWidth;
    font.setPointSizeF(pointSize);
    // Metres with y pointing up; + 0.0 keeps an empty axis from reading "-0".
    const double xm = nx * StepMetres;
    const double ym = ny * StepMetres;
    auto label = [&](double a, double b) {
        auto* item = new QGraphicsSimpleTextItem(QStringLiteral("(%0,%1)m").arg(a + 0.0).arg(b + 0.0));
        item->setFont(font);
        group->addToGroup(item);
        return item;
    };
    QGraphicsSimpleTextItem* first = label(-xm, -ym);
    const double w = first->boundingRect().width();
    const double h = first->boundingRect().height();
    first->setPos(-x - w, y - h);
    label(xm, -ym)->setPos(x, y - h);
    label(-xm, ym)->setPos(-x - w, -y);
    label(xm, ym)->setPos(x, -y);

    group->setZValue(GroupZValue);
    group->setVisible(config.showGrid);
}

} // namespace MetricGrid
