// The space-time heat map window ("时空拥堵热力图"): the first run of its editor's data set as a
// heat map with an editable colour scale, a chosen time range, and saving as a picture. Made
// once by HeatMapSTCChartEditor, without a parent; closing hides it. GUI thread only.
#pragma once
#include <QMainWindow>
#include <QModelIndex>
#include <QStringList>

#include "ChartDataSet.h"
#include "KovaWinGlobal.h"

class HeatMapSTCWidget;
class HeatMapSTCWidgetDelegate;
class HeatMapSTCWidgetTableModel;
class QComboBox;
class QLabel;
class QTableView;

class KOVA_WIN_EXPORT HeatMapSTCChartView : public QMainWindow
{
    Q_OBJECT
public:
    explicit HeatMapSTCChartView(QWidget* parent = nullptr);
    ~HeatMapSTCChartView() override;

    // Copies the data set, keeps the labels (content order) bottom-up, builds and shows the map;
    // nothing without labels.
    void showDataSet(const ChartDataSet& set, const QStringList& labels);
    // Builds the heat map of the first series: times, extremes, time boxes, default colour scale.
    void drawChart();

    HeatMapSTCWidget* widget() const { return mpWidget; }
    HeatMapSTCWidgetTableModel* colorModel() const { return mpModel; }
    const ChartDataSet& dataSet() const { return mDataSet; }

public slots:
    void doLinkColorTableDoubleClicked(QModelIndex index);
    void cellDataChanged(QModelIndex topLeft, QModelIndex bottomRight);
    void doTimeCurrentTextChanged(QString timeStr);
    void saveChart();
    void closeWindow();
    void addColor();
    void deleteColor();

private:
    // The levels of the table's rows (column 1 value to column 0 background name).
    QMap<double, QString> levelsFromTable() const;
    void setLevels(const QMap<double, QString>& levels, bool rewriteTable);

    ChartDataSet mDataSet;
    QStringList mlItemLabels;
    HeatMapSTCWidget* mpWidget = nullptr;
    HeatMapSTCWidgetTableModel* mpModel = nullptr;
    HeatMapSTCWidgetDelegate* mpDelegate = nullptr;
    QTableView* mpColorTable = nullptr;
    QLabel* mpMaxSpeed = nullptr;
    QLabel* mpMinSpeed = nullptr;
    QComboBox* mpStartTime = nullptr;
    QComboBox* mpEndTime = nullptr;
    bool mbRefillingBoxes = false;
};
