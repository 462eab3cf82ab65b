// The dialog of one pedestrian start point: its name, the generation intervals (length, count,
// composition) and the path split intervals (one weight per path starting at the point). It works
// on a copy of the point's configuration and hands it to the pedestrian model's manager on OK;
// while a simulation runs OK stores nothing (a notice, then the dialog closes). Lengths are shown
// in whole seconds and typed ones are rounded to whole milliseconds. Made once by the main window
// as its child, run modally per opening. GUI thread.
#pragma once
#include <QDialog>

#include "KovaWinGlobal.h"
#include "PedestrianPathStartPointConfigInfo.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class TGraphicsPedestrianPathStartPoint;

class KOVA_WIN_EXPORT PedestrianPathStartPointEditor : public QDialog
{
    Q_OBJECT

public:
    explicit PedestrianPathStartPointEditor(QWidget* parent = nullptr);
    ~PedestrianPathStartPointEditor() override;

    // Loads the point's configuration and runs the dialog modally; its result. The flag has no
    // effect.
    int openWindow(TGraphicsPedestrianPathStartPoint* point, bool);
    const PedestrianPathStartPointConfigInfo& workingCopy() const { return mStartPointConfigInfo; }

private slots:
    void on_addGenPdConfigPushButton_clicked();
    void on_removeGenPdConfigPushButton_clicked();
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();
    void on_addDistributionTimePushButton_clicked();
    void on_removeDistributionTimePushButton_clicked();

private:
    void refresh();
    void fillGenerationTable();
    void fillSplitTable();
    void fillWeightTable(int splitRow);
    void onGenerationItemChanged(QTableWidgetItem* item);
    void onSplitItemChanged(QTableWidgetItem* item);
    void onWeightItemChanged(QTableWidgetItem* item);
    void onWeightRowChanged(int row);

    TGraphicsPedestrianPathStartPoint* mpStartPoint = nullptr;
    PedestrianPathStartPointConfigInfo mStartPointConfigInfo;

    QLabel* mpNumberLabel = nullptr;
    QLineEdit* mpNameEdit = nullptr;
    QTabWidget* mpTabs = nullptr;
    QTableWidget* mpGenerationTable = nullptr;
    QTableWidget* mpSplitTable = nullptr;
    QTableWidget* mpWeightTable = nullptr;
    QDialogButtonBox* mpButtonBox = nullptr;
};
