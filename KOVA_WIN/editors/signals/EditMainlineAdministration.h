// The arterial settings window ("编辑干线"): the controllers of the network on the left, the
// controllers of one arterial as rows on the right in their order along the road. "》》" adds the
// chosen plan's controller after checking its phases, its time window and that each direction
// reaches it from the previous row over the network without passing another signal; "确定" stores
// one entry per row. Entries whose controller or phases are gone show as empty rows, are skipped
// by the checks, can be deleted and are dropped at "确定". The check's shortest routes are found
// without making routings, so the network's routings stay as they were. One instance, made by
// the arterial list (no parent). GUI thread only. Distances are whole metres.
#pragma once
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include "KovaWinGlobal.h"
#include "SignalController.h"
#include "SignalPlan.h"

class EditMainlineAdministrationWidgets;
class ILink;
class QTableView;
class QVBoxLayout;
class SignalPlanTableModel;
class TrafficLightMainline;
class TrafficLightTablemodel;
struct Mainline;

class KOVA_WIN_EXPORT EditMainlineAdministration : public QMainWindow
{
    Q_OBJECT

public:
    explicit EditMainlineAdministration(QWidget* parent = nullptr);

    void setMainline(TrafficLightMainline* mainline) { mpMainline = mainline; }
    TrafficLightMainline* mainline() const { return mpMainline; }
    void openWindow();

    // The rows in display order.
    QList<EditMainlineAdministrationWidgets*> rows() const;
    SignalController* currentController() const { return mpController; }
    SignalPlan* currentPlan() const { return mpPlan; }

    // The links on which the lamps of the phase stand (a lamp on a lane connector counts for the
    // connector's from-link), each once.
    static QList<ILink*> phaseApproachLinks(int phaseId);
    // False when a route passes a signal on a link other than its first and last: a lamp on a
    // lane of link i, or on a lane connector from a lane of link i to one of link i + 1.
    static bool isRoutingsAdjacent(const QList<QList<ILink*>>& routes);

public slots:
    void signalTrafficLightChanged_Mainline();
    void signalSignalPlanChanged_Mainline();
    void editMainlineAdministration_addSignalPlan();
    void editMainlineAdministration_delSignalPlan();
    void delEditMainlineAdministrationWidgets(int TrafficLightId);
    void saveWidgets();
    void closeWidgets();

private:
    void loadMainlines();
    // Deletes every stored entry of the arterial (none set: nothing).
    void dropStoredEntries();
    // A row for the entry; an empty row when its controller or either phase is gone.
    EditMainlineAdministrationWidgets* createMainlineWidgets(const Mainline& entry);
    void insertRow(EditMainlineAdministrationWidgets* row);
    void removeControllerRows(long controllerId);
    // Whether the direction passes from the phase's approach links to `next`; the message when
    // it does not.
    bool directionPasses(int phaseId, const QList<ILink*>& next, const QString& notConnected,
                         const QString& notAdjacent);
    static void warn(const QString& text);

    TrafficLightMainline* mpMainline = nullptr; // not owned
    QPointer<SignalController> mpController;
    QPointer<SignalPlan> mpPlan;
    TrafficLightTablemodel* mpControllerModel = nullptr;
    SignalPlanTableModel* mpPlanModel = nullptr;
    QTableView* mpControllerTable = nullptr;
    QTableView* mpPlanTable = nullptr;
    QVBoxLayout* mpRowLayout = nullptr;
};
