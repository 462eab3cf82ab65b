// The "选择协调相位" picker: lists the phases of an arterial row's plan; confirming reports the
// chosen phase id (-1 without a choice) for the row's direction. One per row (made and destroyed
// by the row); modal. GUI thread only.
#pragma once
#include <QMainWindow>
#include <QPointer>

#include "KovaWinGlobal.h"
#include "SignalPlan.h"

class QLineEdit;
class QTableView;
class SignalPhaseItemDelegate;
class SignalPhaseTableModel;

class KOVA_WIN_EXPORT EditMainlineCoordinatePhase : public QMainWindow
{
    Q_OBJECT

public:
    explicit EditMainlineCoordinatePhase(QWidget* parent = nullptr);

    void setSignalPlan(SignalPlan* plan) { mpPlan = plan; }
    void setPhaseType(int type) { miType = type; }
    void openWindow();

    QTableView* phaseTable() const { return mpTable; }

signals:
    void addPhaseId(int Id, int type);

public slots:
    void saveWidgets();
    void closeWidget();

private:
    SignalPhaseTableModel* mpModel = nullptr;
    SignalPhaseItemDelegate* mpDelegate = nullptr;
    QPointer<SignalPlan> mpPlan; // not owned
    int miType = -1;
    QTableView* mpTable = nullptr;
    QLineEdit* mpControllerName = nullptr;
    QLineEdit* mpPlanName = nullptr;
};
