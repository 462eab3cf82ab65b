// The travel-time chart window ("行程时间及延误图表") of the vehicle and the pedestrian travel
// charts: the bar chart of the data set and, for delays, one line per run with its mean control
// delay and level of service. Made once by its editor, without a parent. GUI thread only.
#pragma once
#include <QList>

#include "BarChartView.h"

class QFrame;
class QLabel;

// The mean delay of one charted run (s).
struct KOVA_WIN_EXPORT DelaySummary
{
    QString seriesName;
    double meanDelay = 0;
};

class KOVA_WIN_EXPORT VehicleTravelChartView : public BarChartView
{
    Q_OBJECT
public:
    explicit VehicleTravelChartView(QWidget* parent = nullptr);
    // Copies the data set and summaries, draws the chart, fills or hides the delay panel (per
    // person with the pedestrian levels when perPerson) and shows the window.
    void showDataSet(const ChartDataSet& set, const QList<DelaySummary>& summaries, bool perPerson);
    const QList<DelaySummary>& summaries() const { return mSummaries; }

    // "一级" to "四级" for a mean delay (s): vehicles up to 30, 50, 60 s; persons up to 10, 20, 30 s.
    static QString serviceLevel(double delay, bool perPerson);

private:
    QList<DelaySummary> mSummaries;
    QFrame* mpEvaluateFrame = nullptr;
    QLabel* mpLblDelay = nullptr;
};
