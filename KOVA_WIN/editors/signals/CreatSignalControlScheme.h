// The "新建信控方案" window: the signal controllers of the network, the plans of the current
// controller and the phases of the current plan, each with add and delete. Changes to existing
// records take effect at once; controllers made here join the scene's list at "确定" (until then
// the window owns them). Removed plans and phases are destroyed once nothing of the window refers
// to them; lamps left without a phase leave the scene. One instance, made by the main window at
// the first opening (no parent) and kept; its inputs are read-only while a run goes on.
// GUI thread only. Times are simulated seconds.
#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>

#include "KovaWinGlobal.h"

#include "GSignalLamp.h"
class QPushButton;
class QTableView;
#include "SignalController.h"
#include "SignalPhase.h"
class SignalPhaseEditor;
class SignalPhaseItemDelegate;
class SignalPhaseTableModel;
#include "SignalPlan.h"
class SignalPlanItemDelegate;
class SignalPlanTableModel;
class TrafficLightItemDelegate;
class TrafficLightTablemodel;

class KOVA_WIN_EXPORT CreatSignalControlScheme : public QWidget
{
    Q_OBJECT

public:
    explicit CreatSignalControlScheme(QWidget* parent = nullptr);
    ~CreatSignalControlScheme() override;

    void openWindow();
    void selectTrafficLightByID(int id);
    void selectSignalPlanByID(int id);
    void selectSignalPhaseByID(int id);
    // Takes the phase out of the current plan; lamps left without a phase leave the scene.
    void delsignalphasenoumenon(int id);

    // While a run goes on nothing can be changed; "确定" says so.
    void setSimuRunning(bool running);
    bool simuRunning() const { return mbRunning; }

    SignalController* currentController() const { return mpController; }
    SignalPlan* currentPlan() const { return mpPlan; }
    SignalPhase* currentPhase() const { return mpPhase; }
    const QList<SignalController*>& pendingControllers() const { return mlPending; }
    SignalPhaseEditor* phaseEditor() const { return mpPhaseEditor; }

signals:
    void closed();

public slots:
    void creatTrafficLight();
    void delTrafficLight();
    void creatSignalPlan();
    void delSignalPlan();
    void creatsignalphase();
    void delsignalphase();
    void signalTrafficLightChanged();
    void signalSignalPlanChanged();
    void signalSignalPhaseChanged();
    void slotsaddSignalPhase(SignalPhase* pSignalPhase);
    void widget_on();
    void onClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addSignalPhase_(SignalPhase* phase);
    void CalculateSignalPlanstartandendtimes(int& start, int& end);
    // The id in column 0 of the current row when the table's selection holds exactly one cell.
    static bool singleSelectedId(QTableView* table, long& id);
    void markPhaseLamps(SignalPhase* phase, bool mark);
    // Everything of the window lets go of the phase, then it is destroyed.
    void destroyPhase(SignalPhase* phase);
    void destroyPlan(SignalPlan* plan);
    // A lamp showing no phase any more leaves the scene's lists and indexes and is destroyed.
    void destroyLamp(GSignalLamp* lamp);

    TrafficLightTablemodel* mpControllerModel = nullptr;
    TrafficLightItemDelegate* mpControllerDelegate = nullptr;
    SignalPlanTableModel* mpPlanModel = nullptr;
    SignalPlanItemDelegate* mpPlanDelegate = nullptr;
    SignalPhaseTableModel* mpPhaseModel = nullptr;
    SignalPhaseItemDelegate* mpPhaseDelegate = nullptr;
    SignalPhaseEditor* mpPhaseEditor = nullptr; // owned (no parent)
    QTableView* mpControllerTable = nullptr;
    QTableView* mpPlanTable = nullptr;
    QTableView* mpPhaseTable = nullptr;
    QList<QPushButton*> mlEditButtons; // the six add and delete buttons
    QPushButton* mpAddPlan = nullptr;
    QPushButton* mpAddPhase = nullptr;

    QPointer<SignalController> mpController; // cleared when the controller goes
    QPointer<SignalPlan> mpPlan;
    QPointer<SignalPhase> mpPhase;
    QList<SignalController*> mlPending; // owned until "确定"
    bool mbRunning = false;
};
