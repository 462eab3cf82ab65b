// The node-flow editor: the flow periods (added, edited with their checks, deleted) and, per
// period and junction, the entered count of every turn beside the count and relative error the
// last path-flow computation assigned. Closing it stores every junction's counts and the periods.
// One instance without parent, owned by the path-flow assignment dialog; GUI thread only.
#pragma once
#include <QSharedPointer>
#include <QWidget>

#include "JunctionRecords.h"
#include "KovaModelGlobal.h"

class QGroupBox;
class QPushButton;
class QStandardItemModel;
class QTableView;

class KOVA_MODEL_EXPORT JunctionBuildPathFlowEditor : public QWidget
{
    Q_OBJECT
public:
    explicit JunctionBuildPathFlowEditor(QWidget* parent = nullptr);
    ~JunctionBuildPathFlowEditor() override;

    // Current period 1, lists refreshed, window shown.
    void showEditor();
    void refreshLists();
    void refreshTurnFlows();

    int currentPeriod() const { return mCurrentPeriod; }
    QStandardItemModel* periodModel() const { return mpPeriods.data(); }
    QStandardItemModel* junctionModel() const { return mpJunctions.data(); }
    QStandardItemModel* turnModel() const { return mpTurns.data(); }

protected:
    // Stores every junction's counts and the periods.
    void closeEvent(QCloseEvent* event) override;

private:
    void onPeriodEdited(const QModelIndex& index);
    void onPeriodChosen(const QModelIndex& index);
    void onJunctionChosen(const QModelIndex& index);
    void onTurnChosen(const QModelIndex& index);
    void onCountEdited(const QModelIndex& index);
    void addPeriod();
    void deletePeriod();
    void setPeriodTitle(int start, int end);
    void warn(const QString& text, const QString& title = QString());

    QSharedPointer<QStandardItemModel> mpPeriods;
    QSharedPointer<QStandardItemModel> mpJunctions;
    QSharedPointer<QStandardItemModel> mpTurns;
    QTableView* mpPeriodView;
    QTableView* mpJunctionView;
    QTableView* mpTurnView;
    QGroupBox* mpFlowGroup;
    int mCurrentPeriod = 1;
    bool mFilling = false; // the models are being refilled: their change signals are not edits
};
