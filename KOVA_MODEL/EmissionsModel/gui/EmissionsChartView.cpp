/*
 * Lets the user read, pan and zoom a chart with the mouse. Moving updates a coordinate label,
 * dragging with the left button scrolls, and the wheel zooms around the pointer, on the vertical
 * axis while Ctrl is held. The first pan or zoom saves the axis ranges, and releasing the right
 * button brings them back. The handlers share the saved ranges, the last drag position and the
 * button and key flags.
 */
#include "EmissionsChartView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtCharts/QChart>
#include <QtCharts/QValueAxis>
#include <algorithm>

using namespace QtCharts;

namespace {
// Null stands for no chart, no axis in that direction or a first axis that is not a value axis, so
// callers need a single test.
QValueAxis* chartValueAxis(QChart* chart, Qt::Orientation orientation)
{
    if (!chart)
        return nullptr;
    const QList<QAbstractAxis*> axes = chart->axes(orientation);
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.first());
}
} // namespace

EmissionsChartView::EmissionsChartView(QWidget* parent) : QChartView(parent)
{
    setDragMode(QGraphicsView::RubberBandDrag);
    setMouseTracking(false);
    setCacheMode(QGraphicsView::CacheNone);
    // The axes move when the legend appears with the first series: the whole view is painted
    // again, so the labels at their former place do not stay on the screen.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The chart the base class made; setting another one releases it without deleting it.
    mpDefaultChart = chart();
}

EmissionsChartView::~EmissionsChartView()
{
    // While it is shown the view's scene deletes it; once released nobody else does.
    if (mpDefaultChart != chart())
        delete mpDefaultChart;
}

void EmissionsChartView::resetCoordinateLabel()
{
    mReadoutEnabled = true;
    if (mpCoordinateLabel) {
        mpCoordinateLabel->hide();
        delete mpCoordinateLabel;
        mpCoordinateLabel = nullptr;
    }
    // The label is a child item of the current chart, so it is made anew for whichever chart the
    // view shows now.
    mpCoordinateLabel = new QGraphicsSimpleTextItem(chart());
    mpCoordinateLabel->setCacheMode(QGraphicsItem::NoCache);
    mpCoordinateLabel->setZValue(5);
    // Placed at 3 percent of the view's size: in a view of 600 by 400 pixels that is (18, 12).
    mpCoordinateLabel->setPos(width() * 0.03, height() * 0.03);
    mpCoordinateLabel->setText(QStringLiteral("X = 0.00, Y = 0.00"));
    mpCoordinateLabel->show();
}

void EmissionsChartView::hideCoordinateLabel()
{
    mReadoutEnabled = false;
    if (mpCoordinateLabel) {
        mpCoordinateLabel->hide();
        delete mpCoordinateLabel;
        mpCoordinateLabel = nullptr;
    }
}

QString EmissionsChartView::coordinateText() const
{
    return mpCoordinateLabel ? mpCoordinateLabel->text() : QString();
}

// The label is hidden while the view is grabbed, so the image shows the chart without the
// read-out. It comes back only if it was visible before.
QImage EmissionsChartView::picture()
{
    const bool shown = mpCoordinateLabel && mpCoordinateLabel->isVisible();
    if (shown)
        mpCoordinateLabel->hide();
    const QImage image = grab().toImage();
    if (shown)
        mpCoordinateLabel->show();
    return image;
}

// Without a horizontal value axis nothing is saved. Callers set mRangesSaved themselves, so that
// later moves do not overwrite the original ranges.
void EmissionsChartView::saveAxisRanges()
{
    QValueAxis* x = chartValueAxis(chart(), Qt::Horizontal);
    if (!x)
        return;
    mXRange = {x->min(), x->max()};
    if (QValueAxis* y = chartValueAxis(chart(), Qt::Vertical))
        mYRange = {y->min(), y->max()};
}

void EmissionsChartView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    mLastPos = event->pos();
    mLeftPressed = true;
}

void EmissionsChartView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF value = chart() ? chart()->mapToValue(event->pos()) : QPointF();
    if (mReadoutEnabled && mpCoordinateLabel)
        mpCoordinateLabel->setText(QStringLiteral("X = %1, Y = %2")
                                       .arg(QString::number(value.x(), 'f', 2), QString::number(value.y(), 'f', 2)));
    if (!mLeftPressed || !chart())
        return;
    // The signs make the content follow the pointer: dragging from (100, 50) to (90, 70) gives dx
    // 10 and dy 20, which scrolls towards larger x and larger y values.
    const int dx = mLastPos.x() - event->pos().x();
    const int dy = event->pos().y() - mLastPos.y();
    // Each event scrolls only the distance since the previous one; without this update the whole
    // drag would be added again every time.
    mLastPos = event->pos();
    if (!mRangesSaved) {
        saveAxisRanges();
        mRangesSaved = true;
    }
    chart()->scroll(dx, dy);
}

void EmissionsChartView::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing whichever button ends the drag, before the right button is considered for the
    // reset.
    mLeftPressed = false;
    if (event->button() != Qt::RightButton || !mRangesSaved)
        return;
    QValueAxis* x = chartValueAxis(chart(), Qt::Horizontal);
    QValueAxis* y = chartValueAxis(chart(), Qt::Vertical);
    if (!x || !y)
        return;
    x->setRange(mXRange[0], mXRange[1]);
    y->setRange(mYRange[0], mYRange[1]);
}

void EmissionsChartView::wheelEvent(QWheelEvent* event)
{
    if (!chart())
        return;
    // Mapped before the range changes, because the same pixel stands for another value afterwards.
    const QPointF value = chart()->mapToValue(event->position());
    if (!mRangesSaved) {
        saveAxisRanges();
        mRangesSaved = true;
    }
    QValueAxis* axis = chartValueAxis(chart(), mCtrlPressed ? Qt::Vertical : Qt::Horizontal);
    if (!axis)
        return;
    const double centre = mCtrlPressed ? value.y() : value.x();
    // Both ends move towards or away from the value under the pointer, which keeps its place. With
    // an axis of 0 to 100 and the pointer at 40, one step in gives about 13.3 to 80, and one step
    // out from there returns to 0 to 100.
    const double factor = event->angleDelta().y() > 0 ? 1 / 1.5 : 1.5;
    axis->setRange(centre - (centre - axis->min()) * factor, centre + (axis->max() - centre) * factor);
}

// The wheel handler relies on this flag, which changes only while the view receives key events.
void EmissionsChartView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        mCtrlPressed = true;
}

void EmissionsChartView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        mCtrlPressed = false;
}

QSize EmissionsChartView::readableSize()
{
    // Measured on the chart's fonts: room for the read-out, the title, a plot area of five ticks a
    // side with their labels (the Y axis's "0.00e+00"), the axis titles and one legend row.
    const QFontMetrics text(QApplication::font());
    const int line = text.height();
    const int label = text.horizontalAdvance(QStringLiteral("0.00e+00"));
    return QSize(std::max(360, 6 * label), std::max(260, 16 * line));
}
