// The decision point route editor ("编辑静态路径决策点"): the name of an existing decision point,
// its routes and, per route, the lane connectors the route may use at each connector it passes;
// a button opens the route share editor. Not modal: the view stays usable, shows the route and
// connector picked here, and the wheel over this window zooms or pans it. Lane-connector choices
// and shares change the live objects at once; "取消" puts back what the window saw at opening,
// "确定" keeps everything and records one undo step. One instance, made by the main window at its
// first opening and kept until the window releases its editors. GUI thread only; a route's
// lane-connector set is read and changed under its own lock, one operation at a time.
#pragma once
#include <QList>
#include <QMainWindow>
#include <QMap>

#include "KovaValueRecords.h"
#include "KovaWinGlobal.h"
#include "LCStruct.h"

class DecisionPoint;
class GConnector;
class GDecisionPoint;
class GRouting;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableView;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;
class QWheelEvent;
class RoutingFLowRatioEditor;
class RoutingItemDelegate;
struct RoutingFlowByInterval;
class RoutingTableModel;

class KOVA_WIN_EXPORT DecisionPointModify : public QMainWindow
{
    Q_OBJECT

public:
    DecisionPointModify();
    ~DecisionPointModify() override;

    // Takes the snapshots and shows the decision point; a decision point still open is first
    // restored as by "取消".
    void openWindow(GDecisionPoint* point);

    GDecisionPoint* decisionPoint() const { return mpGDecisionPoint; }
    GRouting* currentRouting() const { return mpCurrGRouting; }
    GConnector* currentConnector() const { return mpCurrGConnector; }
    RoutingFLowRatioEditor* flowRatioEditor() const { return mpRoutingFLowRatioEditor; }

public slots:
    // "取消": puts back what the window changed and closes it.
    void closeWindow();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void onSelectRouting();
    void onSelectConnector();
    void onSelectAllLaneConnector();
    void onRemoveLaneConnector();
    // Ctrl: pans right/left, Alt: up/down, otherwise zooms the view, by one factor per notch.
    void wheelEvent(QWheelEvent* event) override;
    void openRoutingPartEditor();
    void save();

private:
    void loadConnector();
    void listLaneConnector(GConnector* connector);
    void fillLaneConnectorObj();
    void cancleByTempData();
    void laneConnectorEdited(QTableWidgetItem* item);
    // The connectors the current route passes, in its order (a connector may repeat).
    QList<GConnector*> routeConnectors(GRouting* routing) const;
    // Every connector's route label off and the lane numbers of its links hidden.
    void hideConnectorLabels();
    void repaintScene();
    // Drops from the restored intervals the shares of routes the point no longer has and moves
    // into them, from the live intervals, the shares of routes it gained.
    static void keepSharesOfCurrentRoutes(GDecisionPoint* point, QList<RoutingFlowByInterval*>& restored,
                                          QList<RoutingFlowByInterval*>& live);
    // Makes the backup's lane-connector tables those the routes hold now (every pair).
    void copyLiveLaneChoices(DecisionPoint* backup) const;

    GDecisionPoint* mpGDecisionPoint = nullptr; // not owned; null while closed
    GRouting* mpCurrGRouting = nullptr;
    GConnector* mpCurrGConnector = nullptr;
    QMap<long, QMap<long, QList<LCStruct>>> mmTempLaneConnector; // route id -> connector id -> pairs
    RoutingTableModel* mpRoutingTableModel = nullptr;            // owned, no parent
    RoutingItemDelegate* mpRoutingItemDelegate = nullptr;        // child
    RoutingFLowRatioEditor* mpRoutingFLowRatioEditor = nullptr;  // child window, made at the first opening
    DecisionPoint* mpDecisionPointBak = nullptr;                 // owned until "确定" hands it to undo
    bool mbCancel = false;
    bool mbLaneCellClicked = false;
    bool mbRestoring = false; // a cancel restore is closing the window

    QLabel* mpId = nullptr;
    QLineEdit* mpName = nullptr;
    QTableView* mpRoutes = nullptr;
    QTableWidget* mpConnectors = nullptr;
    QTableWidget* mpLaneConnectors = nullptr;
    QToolButton* mpSelectAll = nullptr;
    QToolButton* mpRemove = nullptr;
    QPushButton* mpRoutingPartition = nullptr;
    QPushButton* mpSave = nullptr;
    QPushButton* mpCancel = nullptr;
};
