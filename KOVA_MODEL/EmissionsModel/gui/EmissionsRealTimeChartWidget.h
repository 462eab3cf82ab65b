// The live chart window "实时排放图表": for every gas of the line-chart setting one line chart with
// one line per evaluated area, switched together between the grams added per collection and the
// grams since the run started; at the end of a run both views of every chart are saved as pictures
// into the run's real-time result folder. One window, made and destroyed by the emissions model's GUI part. GUI thread,
// but for queueLineChartData: the simulation manager thread hands every collection's points over through a locked
// queue, which the window empties on the GUI thread (a lock the sanitizers see, unlike the toolkit's event queue).
#pragma once
#include <QHash>
#include <QList>
#include <QPointF>
#include <QVector>
#include <QWidget>
#include <mutex>
#include <vector>

#include "EmissionsChartSet.h"
#include "EmissionsModelSimu.h"
#include "KovaModelGlobal.h"

class EmissionsChartView;
class QGridLayout;
class QGroupBox;
class QLabel;
class QRadioButton;

class KOVA_MODEL_EXPORT EmissionsRealTimeChartWidget : public QWidget
{
    Q_OBJECT
public:
    explicit EmissionsRealTimeChartWidget(QWidget* parent = nullptr);
    ~EmissionsRealTimeChartWidget() override;

    // Any thread: one collection's points for appendLineChartData, taken on the GUI thread soon.
    void queueLineChartData(const EmissionChartPoints& perEPS, const EmissionChartPoints& cumEPS,
                            const EmissionChartValues& maxPerYList, const EmissionChartValues& maxCumYList);

    // The run whose collections arrive (the end of a run asks it whether it computed emissions).
    void setSimulation(EmissionsModelSimu* simu) { mpSimu = simu; }

    EmissionsChartView* chartView(const QString& gas) const { return mChartViews.value(gas); }
    EmissionsChartSet perStepChart(const QString& gas) const { return mPerCharts.value(gas); }
    EmissionsChartSet cumulativeChart(const QString& gas) const { return mCumCharts.value(gas); }
    QRadioButton* perStepButton() const { return mpPer; }
    QRadioButton* cumulativeButton() const { return mpCum; }
    QGridLayout* chartGrid() const { return mpGrid; }
    int redrawCount() const { return mRedrawCount; }
    // What keeps the charts from drawing, shown over the chart area (empty when they can draw).
    QString whyEmpty() const;
    QLabel* whyEmptyLabel() const { return mpWhyEmpty; }
    // Shows whyEmpty over the chart area (hidden when empty).
    void showWhyEmpty();
    // The pictures of the last run's end went to this folder (empty before).
    QString lastImageFolder() const { return mLastImageFolder; }

public slots:
    // Another network (opened, new or the one left by 文件 → 关闭): the curves of the network
    // before belong to nothing shown now; they go, and so does the window.
    void afterLoadNet();
    void beforeSimStart();
    void afterSimEnd();
    void appendLineChartData(const EmissionChartPoints& perEPS, const EmissionChartPoints& cumEPS,
                             const EmissionChartValues& maxPerYList, const EmissionChartValues& maxCumYList);
    void updateChartLayerout();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct QueuedCollection
    {
        EmissionChartPoints perEPS;
        EmissionChartPoints cumEPS;
        EmissionChartValues maxPerYList;
        EmissionChartValues maxCumYList;
    };
    // Appends what the queue holds. Invoked by name: a queued call without captured data, so that
    // nothing the manager thread wrote reaches the GUI thread but through mQueueLock.
    Q_INVOKABLE void takeQueuedData();
    void createChartSets();
    void redrawCharts();
    void showPerStepCharts();
    void showCumulativeCharts();
    void showCharts(QHash<QString, EmissionsChartSet>& shown, QHash<QString, EmissionsChartSet>& hidden);
    void saveChartImages(const QString& prefix, const QHash<QString, EmissionsChartSet>& charts);
    void rewritePerStepText();
    // The selected gases that have a chart (a hand-edited settings file may name others).
    QStringList shownGases() const;
    void addEvaluatedAreaSeries(const QString& gas);

    QRadioButton* mpPer = nullptr;
    QRadioButton* mpCum = nullptr;
    QGroupBox* mpChartBox = nullptr;
    QGridLayout* mpGrid = nullptr;
    QLabel* mpWhyEmpty = nullptr;
    EmissionsModelSimu* mpSimu = nullptr;

    QHash<QString, QList<qreal>> mPerMaxima;
    QHash<QString, QList<qreal>> mCumMaxima;
    QHash<QString, QHash<long, QVector<QPointF>>> mCumPoints;
    QHash<QString, QHash<long, QVector<QPointF>>> mPerPoints;
    int mRedrawCount = 0;
    QHash<QString, EmissionsChartView*> mChartViews;
    QHash<QString, EmissionsChartSet> mPerCharts;
    QHash<QString, EmissionsChartSet> mCumCharts;
    QString mLastImageFolder;
    std::mutex mQueueLock;
    std::vector<QueuedCollection> mQueue; // under mQueueLock
    bool mTakePosted = false;             // under mQueueLock
};
