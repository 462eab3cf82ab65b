// The result dialog "节点指标离线评价图表": up to five result folders of
// earlier runs (loaded by JunctionResultImport), the data items of the last one
// with check marks, the indicator to draw, the items grouped into chart series
// by turn, by approach link, by junction or by hand, series renamed or dropped,
// and the chart window opened on them. One instance without parent, owned by
// the junction model's GUI part; GUI thread only.
#pragma once
#include <QHash>
#include <QMap>
#include <QWidget>
#include <memory>

#include "JunctionResultImport.h"
#include "KovaModelGlobal.h"

class JunctionEvaluationResultWidget;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class QTableWidget;
class QTableWidgetItem;

class KOVA_MODEL_EXPORT JunctionEvaluationResultEditor : public QWidget
{
    Q_OBJECT
public:
    enum ImportBy { ByJunction = 1, ByLink = 2, ByTurn = 3, ByHand = 4 };

    explicit JunctionEvaluationResultEditor(QWidget* parent = nullptr);
    ~JunctionEvaluationResultEditor() override;

    // Chooses the folder of a slot (1 to 5), or releases the one it shows after
    // asking.
    void selectSimuResult(int slot);
    // The series of the loaded items grouped as the button says.
    void importContent(ImportBy by);
    void fillDataItemList();

    JunctionResultImport& resultImport() { return mImport; }
    JunctionEvaluationResultWidget* chartWidget() const { return mpChartWidget.get(); }
    QStandardItemModel* dataItemModel() const { return mpDataItemModel; }
    QTableWidget* contentTable() const { return mpContent; }
    const QHash<QString, QStringList>& seriesItems() const { return mhSeriesItems; }
    const QHash<QString, QString>& seriesNames() const { return mhSeriesNames; }
    int indicator() const { return mnIndicator; }
    int importMode() const { return mnImportMode; }

public slots:
    void openWindow();
    void deleteSelected();
    void openChartViewWindow();
    void closeWindow();
    void onKeyItemChanged(QTableWidgetItem* item);

private:
    void fillContent();

    JunctionResultImport mImport;
    QStandardItemModel* mpDataItemModel;
    QTableView* mpDataItemView;
    QTableWidget* mpContent;
    QLineEdit* mpFolders[5];
    QHash<QString, bool> mhDataItemChecked;
    QMap<QPair<int, int>, bool> mhSelectedTurns;
    QHash<QString, QStringList> mhSeriesItems;
    QHash<QString, QString> mhSeriesNames;
    int mnIndicator = 1;
    int mnImportMode = 0;
    std::unique_ptr<JunctionEvaluationResultWidget> mpChartWidget;
    bool mFilling = false;
};
