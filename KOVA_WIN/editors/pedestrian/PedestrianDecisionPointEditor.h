// The dialog of one pedestrian decision point: its name and, per incoming static path, the
// consecutive time intervals with one weight per local path starting at the point. It works on a
// copy of the point's configuration and hands it to the pedestrian model's manager on OK; while a
// simulation runs OK stores nothing (a notice, then the dialog closes). Lengths are shown in
// whole seconds and typed ones are rounded to whole milliseconds (2.01 s is 2010 ms). Made once by
// the main window as its child, run modally per opening. GUI thread.
#pragma once
#include <QDialog>
#include <QMetaObject>

#include "KovaWinGlobal.h"
#include "PedestrianDecisionPointConfigInfo.h"

class PedestriansManager;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;
class TGraphicsPedestrianDecisionPoint;

class KOVA_WIN_EXPORT PedestrianDecisionPointEditor : public QDialog
{
    Q_OBJECT

public:
    explicit PedestrianDecisionPointEditor(QWidget* parent = nullptr);
    ~PedestrianDecisionPointEditor() override;

    // Loads the point's configuration and runs the dialog modally; its result. The flag has no
    // effect.
    int openWindow(TGraphicsPedestrianDecisionPoint* point, bool);
    const PedestrianDecisionPointConfigInfo& workingCopy() const { return mDecisionPointConfigInfo; }

private slots:
    void onPathIdTableCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
    void onTimeIntervalTableCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
    void on_addTimeIntervalPushButton_clicked();
    void on_removeTimeIntervalPushButton_clicked();
    void on_okPushButton_clicked();
    void on_cancelPushButton_clicked();

private:
    void fillPathTable();
    void fillIntervalTable(int pathId);
    // The path id of the path table's current row; false without one.
    bool currentPath(int& pathId) const;
    void onLengthChanged(int pathId, QTableWidgetItem* item);
    void onWeightChanged(int pathId, int interval, QTableWidgetItem* item);
    void onDistributionRowChanged(int row);

    TGraphicsPedestrianDecisionPoint* mpDecisionPoint = nullptr;
    PedestrianDecisionPointConfigInfo mDecisionPointConfigInfo;
    PedestriansManager* mpPedestriansManager = nullptr;
    bool mbAlightingArea = false;
    QMetaObject::Connection mIntervalEdits;
    QMetaObject::Connection mWeightEdits;

    QLabel* mpIdLabel = nullptr;
    QLineEdit* mpNameEdit = nullptr;
    QTableWidget* mpPathTable = nullptr;
    QTableWidget* mpIntervalTable = nullptr;
    QTableWidget* mpDistributionTable = nullptr;
};
