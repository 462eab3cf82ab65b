// The chart window of earlier runs' junction evaluations: for one indicator and
// dimension (1 junction, 2 approach links, 3 turns) one bar chart per junction
// with the whole-run values, category labels that can be turned, pictures saved
// one file per chart. Created once, without parent, by the result dialog, which
// hands it the junctions it imported; GUI thread only.
#pragma once
#include <QHash>
#include <QMap>
#include <QSharedPointer>
#include <QWidget>

#include "IndicatorBarChart.h"
#include "KovaModelGlobal.h"

class ChartView;
class GJunction;
class QGridLayout;
class QGroupBox;
class QScrollArea;
struct JunctionData;
struct JunctionEvaluationResult;

class KOVA_MODEL_EXPORT JunctionEvaluationResultWidget : public QWidget
{
    Q_OBJECT
public:
    using ResultChartKey = QPair<int, int>; // (junction id, indicator id)

    explicit JunctionEvaluationResultWidget(QWidget* parent = nullptr);
    ~JunctionEvaluationResultWidget() override;

    // Ignored for no junctions, indicator 0 or dimension 0; otherwise the charts
    // are built anew and the window shown.
    void showResults(const QMap<int, GJunction*>& junctions, int indicator, int dimension, const QString& dataSetLabel,
                     const QHash<QString, QString>& seriesNames);
    // Series name to result of a junction for the dimension, names mapped by the
    // series-name table.
    QHash<QString, QSharedPointer<JunctionEvaluationResult>> collectSeries(const JunctionData& data,
                                                                           int dimension) const;
    // The picture file of one chart: path, chart title, "_" and the junction's
    // file-name part with its id, ".png". Each chart has its own file.
    QString imagePath(const QString& path, const ResultChartKey& key) const;

    const QHash<ResultChartKey, QSharedPointer<ChartView>>& chartViews() const { return mChartViews; }
    const IndicatorBarChart& chart(const ResultChartKey& key) const { return mCharts[key]; }

public slots:
    void closeWindow();
    void rotateLabel();
    // Writes every chart as a picture (imagePath); false when one could not be
    // written.
    bool saveResultImage(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildCharts();
    void buildJunctionChart(const JunctionData& data);
    void fillBars(const ResultChartKey& key, const JunctionData& data);
    void layoutCharts();
    void releaseCharts();

    QMap<int, GJunction*> mJunctions;
    int mIndicator = 0;
    int mDimension = 0;
    QString mDataSetLabel;
    QHash<QString, QString> mSeriesNames;
    QHash<ResultChartKey, QSharedPointer<ChartView>> mChartViews;
    mutable QHash<ResultChartKey, IndicatorBarChart> mCharts;
    QHash<ResultChartKey, double> mAxisMaxima;
    QGroupBox* mpChartGroup;
    QScrollArea* mpChartArea;
    QGridLayout* mpChartGrid; // of the charts inside the scrolled area
};
