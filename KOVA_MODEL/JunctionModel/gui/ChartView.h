// The chart view of the junction evaluation windows: a text item in the chart's
// corner with the value coordinates under the pointer, wheel zoom around the
// pointer, panning with the left button and a way back to the axis ranges of
// the first zoom or drag (right click, or the first zoom-out after zooming in).
// Owned by the window that shows it; it owns the chart it shows (see
// IndicatorBarChart). GUI thread only.
#pragma once
#include <QPoint>
#include <QVector>
#include <QtCharts/QChartView>

#include "KovaModelGlobal.h"

class QGraphicsSimpleTextItem;

class KOVA_MODEL_EXPORT ChartView : public QtCharts::QChartView
{
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    // A new read-out "X = 0.00, Y = 0.00" on the chart shown now, replacing the
    // previous one.
    void resetCoordinateLabel();
    // Shows the chart, which the view then owns; the chart shown before is handed back to its
    // owner (the view's own first chart is deleted).
    void showChart(QtCharts::QChart* chart);
    // The current ranges of the value axes, kept for the way back.
    void pushAxisRanges();
    QGraphicsSimpleTextItem* coordinateLabel() const { return mpCoordinateLabel; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void saveRangesOnce();
    void restoreRanges();

    QPoint mLastMousePos;
    bool mLeftButtonDown = false;
    bool mRangesSaved = false;
    bool mCoordinateLabelOn = true;
    QVector<double> mSavedXRange{0, 0};
    QVector<double> mSavedYRange{0, 0};
    QGraphicsSimpleTextItem* mpCoordinateLabel = nullptr; // child item of the chart
    bool mZoomedIn = false;
    QtCharts::QChart* mpOwnChart = nullptr; // the chart the view made itself, until replaced
};
