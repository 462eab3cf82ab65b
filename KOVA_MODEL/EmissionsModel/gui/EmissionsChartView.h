// The chart widget of the emission charts: a chart view that pans with the left button, zooms one
// axis with the wheel (the Y axis while Ctrl is held), goes back with a right click to the axis
// ranges seen before the first pan or zoom, and shows the chart values under the mouse. Owned by
// the chart window that places it; GUI thread only.
#pragma once
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QVector>
#include <QtCharts/QChartView>

#include "KovaModelGlobal.h"

class QGraphicsSimpleTextItem;

class KOVA_MODEL_EXPORT EmissionsChartView : public QtCharts::QChartView
{
public:
    explicit EmissionsChartView(QWidget* parent = nullptr);
    ~EmissionsChartView() override;

    // Turns the read-out on and makes its text item afresh at "X = 0.00, Y = 0.00".
    void resetCoordinateLabel();
    // Turns the read-out off and deletes its text item.
    void hideCoordinateLabel();
    void removeCoordinateLabel() { hideCoordinateLabel(); }
    // Stores the current [min, max] of both value axes (nothing when the X axis is not one).
    void saveAxisRanges();

    QString coordinateText() const;
    // The chart as a saved picture shows it: without the mouse read-out, which belongs to the
    // screen (the read-out is back afterwards as it was).
    QImage picture();
    // The smallest size (logical pixels) at which an emission chart shows its title, its axes'
    // titles and labels and its legend whole: a smaller chart elides its labels to "...".
    static QSize readableSize();
    bool rangesSaved() const { return mRangesSaved; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QPoint mLastPos;
    bool mLeftPressed = false;
    bool mCtrlPressed = false;
    bool mRangesSaved = false;
    bool mReadoutEnabled = true;
    QVector<double> mXRange{0, 0};
    QVector<double> mYRange{0, 0};
    QGraphicsSimpleTextItem* mpCoordinateLabel = nullptr; // a child item of the chart
    QtCharts::QChart* mpDefaultChart = nullptr;           // made by the base class; owned once another chart is set
};
