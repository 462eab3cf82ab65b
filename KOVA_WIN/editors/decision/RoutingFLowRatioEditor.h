// The route share editor ("路径车辆分配编辑"): the flow intervals of a decision point (each
// stored by its end time, its start implied by the interval before it) and, per interval, the
// relative weight of every route. Edits the decision point's records in memory; only record ids
// come from the database's allocator. Made once by the decision point route editor (its parent)
// and kept with it. GUI thread only.
//
// Units: interval ends and starts in whole seconds of simulated time; weights are relative.
#pragma once
#include <QMainWindow>

#include "KovaWinGlobal.h"

class DecisionPoint;
class QKeyEvent;
class QLabel;
class QModelIndex;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;
struct RoutingFlowByInterval;

class KOVA_WIN_EXPORT RoutingFLowRatioEditor : public QMainWindow
{
    Q_OBJECT

public:
    RoutingFLowRatioEditor(QWidget* parent, DecisionPoint* decisionPoint);

    // Works on this decision point from now on (the window is not refilled; no interval is
    // current until the next opening).
    void setDecisionPoint(DecisionPoint* decisionPoint)
    {
        mpDecisionPoint = decisionPoint;
        mpCurrentInterval = nullptr;
    }
    DecisionPoint* decisionPoint() const { return mpDecisionPoint; }
    RoutingFlowByInterval* currentInterval() const { return mpCurrentInterval; }
    // Lists the intervals (the earliest current), moves 260 pixels right of the parent and shows.
    void openWindow(DecisionPoint* decisionPoint, long routingId);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private slots:
    void closeWindow();
    void doSelectRouting(QTableWidgetItem* item);
    void addInterval();
    void removeInterval();
    void fillObjByTwPartition();
    void intervalSelectionChanged(const QModelIndex& index);
    void doEditInterval(QTableWidgetItem* pItem);

private:
    void listInterval();
    void listPartition(RoutingFlowByInterval* interval);
    // The share of each route in the table: its weight over the sum of the weights shown.
    void showShares();
    void reloadInterval();
    // Highlights the route (and no other of its decision point); false when it is not found.
    bool highlightRouting(long routingId);
    // Asks for an end time with the shared input dialog; false when cancelled.
    bool askEndTime(const QString& proposed, QString& entered);
    void setTitleFor(const DecisionPoint* decisionPoint);

    DecisionPoint* mpDecisionPoint = nullptr;           // not owned
    long mRoutingId = 0;                                // the route current when opened
    RoutingFlowByInterval* mpCurrentInterval = nullptr; // not owned

    QTableWidget* mpIntervals = nullptr;
    QTableWidget* mpPartition = nullptr;
    QLabel* mpFlowRatioLabel = nullptr;
    QLabel* mpShares = nullptr; // the weights renormalised to shares, under the table
    QWidget* mpButtonColumn = nullptr; // holds the add and remove buttons
    QToolButton* mpAdd = nullptr;
    QToolButton* mpRemove = nullptr;
    QPushButton* mpSave = nullptr;
};
