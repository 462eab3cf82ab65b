// The painting of the space-time heat map: the mean speed of each data item (rows, the first
// item at the bottom) at each aggregation interval's end time (columns) drawn as colours of a
// scale of levels, interpolated bilinearly between the cells, with axes and a colour bar. Owned
// by HeatMapSTCChartView. The value image is kept until the data, levels, time range or size
// change. GUI thread only. Speeds in km/h, times in s, sizes in pixels.
#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT HeatMapSTCWidget : public QWidget
{
    Q_OBJECT
public:
    explicit HeatMapSTCWidget(QWidget* parent = nullptr);

    // Data, set by the view's drawChart.
    QList<int> mlTimes;
    QStringList mlItemLabels; // index 0 is drawn at the bottom
    QMap<QString, QMap<double, double>> mSeries;
    double mLowest = 9999999.0;
    double mHighest = 0;
    double mFontSize = 5.0;
    QMap<double, QString> mColorLevels;
    int mStartTime = 0;
    int mEndTime = 0;
    QList<int> mlVisibleTimes;
    QMap<QString, QMap<double, double>> mVisibleSeries;

    // The visible times and series of the range start..end; lowest and highest recomputed.
    void applyTimeWindow();
    // The colour of a value under the levels (transparent black without levels).
    QColor colorAt(double value) const;
    // Each level's place 0..1 between the first and the last (0.5 each when they are equal).
    QList<double> levelPositions() const;
    // The (low, high) sample positions around p; see the cases in the source.
    static QPair<int, int> findBracket(const QList<int>& positions, int edge, int p);
    // The interpolated image of width x height pixels.
    QImage drawValueImage(int width, int height) const;
    // Drops the kept value image: call after changing data or levels directly.
    void invalidate();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    mutable QImage mValueImage; // kept between paints
};
