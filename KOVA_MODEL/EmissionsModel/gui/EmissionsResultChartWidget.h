// The chart window of saved runs: per chosen gas either line charts of the grams per step of every
// (run, evaluation area) pair, or bar charts of every area's total with one bar per run; turns the
// category labels on request and saves every chart as a picture with its tables into the "Chart"
// folder of the base folder. One per result window, which owns it; records arrive from the
// recalculation tasks through queued signals. GUI thread only.
#pragma once
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QVector>

#include "EmissionsLineSeriesData.h"
#include "KovaModelGlobal.h"

class EmissionsChartView;
class GEvaluateArea;
class QGridLayout;

namespace QtCharts {
class QBarCategoryAxis;
class QBarSeries;
class QChart;
class QLineSeries;
class QValueAxis;
} // namespace QtCharts

struct EmissionsBarChart
{
    QtCharts::QChart* chart = nullptr;
    QtCharts::QBarSeries* series = nullptr;
    QtCharts::QBarCategoryAxis* axisX = nullptr;
    QtCharts::QValueAxis* axisY = nullptr;
    int labelAngle = 0; // degrees
};

struct EmissionsLineChart
{
    QtCharts::QChart* chart = nullptr;
    QtCharts::QValueAxis* axisX = nullptr;
    QtCharts::QValueAxis* axisY = nullptr;
    int labelAngle = 0;                                            // degrees
    QHash<QString, QHash<int, QtCharts::QLineSeries*>> lineSeries; // run name -> area id -> line
};

class KOVA_MODEL_EXPORT EmissionsResultChartWidget : public QMainWindow
{
    Q_OBJECT
public:
    // Which results the window shows: the real-time files of runs, or the recalculation from trajectories.
    enum class Source { RealTime, Trajectories };

    explicit EmissionsResultChartWidget(QWidget* parent = nullptr, Source source = Source::RealTime);
    ~EmissionsResultChartWidget() override;

    void setGases(const QStringList& gases) { mGases = gases; }
    // The areas by ascending id (their ids and names are kept: the area objects may go).
    void setAreas(const QHash<int, GEvaluateArea*>& areas);
    void clearChartData();
    // Deletes the earlier views, one view per gas in a grid, line or bar charts, and shows the window.
    void drawCharts(bool line);

    const QList<EmissionsLineSeriesData>& records() const { return mRecords; }
    EmissionsChartView* chartView(const QString& gas) const { return mChartViews.value(gas); }
    QGridLayout* chartGrid() const { return mpGrid; }
    const QHash<QString, EmissionsBarChart>& barCharts() const { return mBarCharts; }
    const QHash<QString, EmissionsLineChart>& lineCharts() const { return mLineCharts; }
    // The folder the pictures and tables are saved in.
    static QString chartFolder();

public slots:
    void addLineSeriesData(EmissionsLineSeriesData data);
    void rotateLabel();
    void saveResult();
    void closeWindow();

private:
    void drawBarChart(const QString& gas);
    void drawLineChart(const QString& gas);
    void deleteViews();

    Source mSource;
    QGridLayout* mpGrid = nullptr;
    struct AreaName
    {
        int id;
        QString name;
    };
    QList<AreaName> mAreas;
    QStringList mGases;
    QHash<QString, EmissionsChartView*> mChartViews;
    QHash<QString, EmissionsLineChart> mLineCharts;
    QHash<QString, EmissionsBarChart> mBarCharts;
    QList<EmissionsLineSeriesData> mRecords;
};

// The same window for the recalculation from trajectories.
class KOVA_MODEL_EXPORT EmissionsTraCalChartWidget : public EmissionsResultChartWidget
{
    Q_OBJECT
public:
    explicit EmissionsTraCalChartWidget(QWidget* parent = nullptr)
        : EmissionsResultChartWidget(parent, Source::Trajectories)
    {}
};
