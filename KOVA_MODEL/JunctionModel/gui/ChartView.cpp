/*
 * Handles the pointer and wheel for a chart: it writes the value coordinates into a text item and
 * pans or zooms the value axes. The first pan or zoom stores the axis ranges, and restoreRanges()
 * puts them back on a right-button release or on the first zoom-out after a zoom-in. The read-out
 * is a child of the chart, so it goes when the chart is exchanged and returns with
 * resetCoordinateLabel().
 */
#include "ChartView.h"

#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtCharts/QChart>
#include <QtCharts/QValueAxis>
#include <algorithm>

using namespace QtCharts;

namespace {
// Null for a null axis as well as for one of another kind, such as a category axis, so one test at
// the caller covers both.
QValueAxis* valueAxis(QAbstractAxis* axis)
{
    return qobject_cast<QValueAxis*>(axis);
}
// The chart's first axis of the orientation (its default X or Y axis).
QAbstractAxis* firstAxis(QChart* chart, Qt::Orientation orientation)
{
    const QList<QAbstractAxis*> axes = chart->axes(orientation);
    return axes.isEmpty() ? nullptr : axes.first();
}
} // namespace

ChartView::ChartView(QWidget* parent) : QChartView(parent)
{
    setDragMode(QGraphicsView::RubberBandDrag);
    // Without tracking, move events arrive only while a button is held and the read-out would
    // stand still.
    setMouseTracking(true);
    setCacheMode(QGraphicsView::CacheNone);
    // A change of an axis range moves every line of the chart at once, and the regions the
    // charts report then do not always cover where the old lines were: repainting only those left
    // pieces of old lines on the screen until the next resize. A chart view is small; it repaints
    // whole.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    mpOwnChart = chart();
}

// Leaves no read-out behind: after a change of chart the text stays away until
// resetCoordinateLabel() is called.
void ChartView::showChart(QChart* shown)
{
    QChart* previous = chart();
    if (previous == shown)
        return;
    // This comes before the exchange because the previous chart's owner may delete it later, and
    // its child label with it, which would leave mpCoordinateLabel dangling.
    if (mpCoordinateLabel && mpCoordinateLabel->parentItem() == previous) {
        delete mpCoordinateLabel; // the read-out belonged to the chart that goes
        mpCoordinateLabel = nullptr;
    }
    setChart(shown);
    // setChart() gives up ownership of the previous chart, and nobody else holds the one the view
    // made itself.
    if (previous && previous == mpOwnChart) {
        delete previous;
        mpOwnChart = nullptr;
    }
}

void ChartView::resetCoordinateLabel()
{
    mCoordinateLabelOn = true;
    if (mpCoordinateLabel) {
        mpCoordinateLabel->hide();
        delete mpCoordinateLabel;
        mpCoordinateLabel = nullptr;
    }
    mpCoordinateLabel = new QGraphicsSimpleTextItem(chart());
    mpCoordinateLabel->setCacheMode(QGraphicsItem::NoCache);
    mpCoordinateLabel->setZValue(5);
    // Placed by the view's size at this moment: 600 by 400 pixels gives (18, 12). It does not
    // follow a later resize.
    mpCoordinateLabel->setPos(0.03 * width(), 0.03 * height());
    mpCoordinateLabel->setText(QStringLiteral("X = 0.00, Y = 0.00"));
    mpCoordinateLabel->show();
}

void ChartView::pushAxisRanges()
{
    if (!chart())
        return;
    if (QValueAxis* x = valueAxis(firstAxis(chart(), Qt::Horizontal)))
        mSavedXRange = {x->min(), x->max()};
    if (QValueAxis* y = valueAxis(firstAxis(chart(), Qt::Vertical)))
        mSavedYRange = {y->min(), y->max()};
}

// Only the first call stores anything, so a series of zooms and drags still leads back to the
// ranges before the first one.
void ChartView::saveRangesOnce()
{
    if (mRangesSaved)
        return;
    pushAxisRanges();
    mRangesSaved = true;
}

void ChartView::restoreRanges()
{
    if (!mRangesSaved || !chart())
        return;
    if (QValueAxis* x = valueAxis(firstAxis(chart(), Qt::Horizontal)))
        x->setRange(mSavedXRange.at(0), mSavedXRange.at(1));
    if (QValueAxis* y = valueAxis(firstAxis(chart(), Qt::Vertical)))
        y->setRange(mSavedYRange.at(0), mSavedYRange.at(1));
}

// The base class is not called, so chart items get no press and no rubber band starts; a left drag
// is free for panning.
void ChartView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        mLastMousePos = event->pos();
        mLeftButtonDown = true;
    }
}

void ChartView::mouseReleaseEvent(QMouseEvent* event)
{
    mLeftButtonDown = false;
    if (event->button() == Qt::RightButton)
        restoreRanges();
}

void ChartView::mouseMoveEvent(QMouseEvent* event)
{
    if (!chart())
        return;
    if (mCoordinateLabelOn && mpCoordinateLabel) {
        const QPointF value = chart()->mapToValue(QPointF(event->pos()));
        mpCoordinateLabel->setText(QStringLiteral("X = %1, Y = %2")
                                       .arg(QString::number(value.x(), 'f', 2), QString::number(value.y(), 'f', 2)));
    }
    if (!mLeftButtonDown)
        return;
    const QPoint delta = event->pos() - mLastMousePos;
    mLastMousePos = event->pos();
    // Must precede the scroll, or the stored ranges would already be shifted.
    saveRangesOnce();
    if (valueAxis(firstAxis(chart(), Qt::Horizontal)) && valueAxis(firstAxis(chart(), Qt::Vertical)))
        chart()->scroll(-delta.x(), delta.y()); // the content follows the pointer
}

void ChartView::wheelEvent(QWheelEvent* event)
{
    if (!chart())
        return;
    const QPointF v = chart()->mapToValue(event->position());
    saveRangesOnce();
    QValueAxis* x = valueAxis(firstAxis(chart(), Qt::Horizontal));
    QValueAxis* y = valueAxis(firstAxis(chart(), Qt::Vertical));
    // The step is finer, 1.1, once the X range spans less than 100.
    const double factor = x && y && x->max() - x->min() < 100 ? 1.1 : 1.2;
    const bool zoomIn = event->angleDelta().y() > 0;
    // Scales the distances from the pointer's value to both ends. With 0 to 100 and the pointer at
    // 40 the factor is 1.2: zooming in gives about 6.7 to 90, zooming out 0 to 112, as the lower
    // end is held at 0 or above.
    const auto zoom = [factor, zoomIn](QValueAxis* axis, double at) {
        if (!axis)
            return;
        double left = at - axis->min();
        double right = axis->max() - at;
        left = zoomIn ? left / factor : left * factor;
        right = zoomIn ? right / factor : right * factor;
        axis->setRange(std::max(0.0, at - left), at + right);
    };
    zoom(x, v.x());
    zoom(y, v.y());
    if (zoomIn) {
        mZoomedIn = true;
    } else if (mZoomedIn) {
        // Replaces the zoom-out step just made by the stored ranges; further zoom-outs widen from
        // there.
        restoreRanges();
        mZoomedIn = false;
    }
}

void ChartView::keyPressEvent(QKeyEvent*) {}

void ChartView::keyReleaseEvent(QKeyEvent*) {}
