// Builds the data items of a result chart editor from its detector selection: the checked
// detectors as one item, or all of them grouped by name stem. A child of its editor; the model,
// its view and the data-item table (column 0 the item's name, column 1 the detector names joined
// by ",") stay the editor's. GUI thread only.
#pragma once
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include "KovaWinGlobal.h"

class QTableView;
class QTableWidget;
class QWidget;
class SelDetectorForChartModel;

class KOVA_WIN_EXPORT ChartEditHelper : public QObject
{
    Q_OBJECT
public:
    ChartEditHelper(SelDetectorForChartModel* model, QTableView* modelView, QTableWidget* itemTable, QWidget* editor);

    // "导入数据项": the checked detectors become one item named after the first; a name in use
    // is offered for renaming ("提示信息", then "输入提示"); the check marks are cleared once added.
    void addCheckedItem();
    // "自动导入": every listed detector, grouped by name stem, merged into the table.
    void importItems();
    // Each (name, content): the first row of that name gets the content, else a row is appended.
    void mergeItems(const QList<QPair<QString, QString>>& items);
    // Widens every column of the view that is narrower than its heading, so that no heading of a
    // result window is clipped (the widths set for the columns are kept where they suffice).
    static void fitHeadings(QTableView* view);

private:
    int rowOfName(const QString& name) const;

    SelDetectorForChartModel* mpModel;
    QTableView* mpModelView;
    QTableWidget* mpItemTable;
    QWidget* mpEditor;
};
