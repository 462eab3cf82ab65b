// The bar chart window of the result charts: one bar set per run, one category per data item,
// the category labels turned 18 degrees per click, the chart saved as a picture with its values
// as CSV. The data collector, queue counter, travel-time and bus line chart windows derive from
// it; each editor makes its view once, without a parent, and deletes it. GUI thread only.
#pragma once
#include <QMainWindow>
#include <QString>

#include "ChartDataSet.h"
#include "KovaWinGlobal.h"

class QVBoxLayout;
namespace QtCharts {
class QChart;
class QChartView;
} // namespace QtCharts

class KOVA_WIN_EXPORT BarChartView : public QMainWindow
{
    Q_OBJECT
public:
    ~BarChartView() override;

    const ChartDataSet& dataSet() const { return mDataSet; }
    QtCharts::QChart* chart() const { return mpChart; }
    QtCharts::QChartView* chartView() const { return mpChartView; }
    int labelAngle() const { return mLabelAngle; }

public slots:
    // Turns the category labels a further 18 degrees, for this and every later chart.
    void rotateLabel();
    // Saves the chart as a picture with its values as CSV beside it.
    void saveChart();
    void closeWindow();

protected:
    // A window titled `title` whose form (object name formName) holds mainWidget with the chart
    // in place of the placeholder viewWidget, above the rotate, save and close buttons.
    BarChartView(const QString& title, const QString& formName, QWidget* parent = nullptr);
    // Copies the data set and draws it.
    void setDataSetAndDraw(const ChartDataSet& set);
    // Builds the bars, axes and legend anew from the data set.
    void drawChart();
    // The layout of mainWidget, below the chart: room for a panel.
    QVBoxLayout* mainLayout() const { return mpMainLayout; }

    ChartDataSet mDataSet;

private:
    QtCharts::QChart* mpChart = nullptr;
    QtCharts::QChartView* mpChartView = nullptr;
    QVBoxLayout* mpMainLayout = nullptr;
    int mLabelAngle = 0; // degrees
};
