// The phase editor ("新建相位" / "修改相位"): composes one phase of a plan, its name and its
// colour intervals, whose durations are meant to fill the plan's cycle (the last interval takes
// what the others leave). Made by the scheme window (no parent) and kept with it; modal. A new
// phase belongs to the editor until addSignalPhase hands it over; one left unconfirmed is
// destroyed at the next opening. GUI thread only. Durations are whole seconds.
#pragma once
#include <QMainWindow>
#include <QPointer>

#include "KovaWinGlobal.h"

class QLabel;
class QLineEdit;
class QStandardItem;
class QTableView;
#include "SignalPhase.h"
class SignalPhaseItemDelegate;
class SignalPhaseTableModel;
#include "SignalPlan.h"

class KOVA_WIN_EXPORT SignalPhaseEditor : public QMainWindow
{
    Q_OBJECT

public:
    explicit SignalPhaseEditor(QWidget* parent = nullptr);
    ~SignalPhaseEditor() override;

    // A new phase of the plan (stays hidden when no phase id can be drawn).
    void openWindow(SignalPlan* plan);
    // Edits an existing phase: its colour list changes as the user edits (put back as it was
    // when the window closes without "确定"); the name at "确定".
    void openWindow(SignalPhase* phase);
    // Lets go of a phase about to be destroyed.
    void forgetPhase(SignalPhase* phase);

    SignalPhase* phase() const { return mpPhase; }
    SignalPhaseTableModel* colorModel() const { return mpModel; }

signals:
    void addSignalPhase(SignalPhase* pSignalPhase);
    void modifySignalPhase(SignalPhase* pSignalPhase);

public slots:
    void addLampColor();
    void deleteLampColor();
    void calcLampTimeInterval(QStandardItem* item);
    void saveData();
    void closeWindow();

protected:
    // Return does what 确定 does; the Return that commits a cell of the colour table never
    // reaches it (the button box's window guard, KovaReturnKey).
    void keyReleaseEvent(QKeyEvent* event) override;
    // Closed without 确定: the phase's colours as they were when the window opened.
    void closeEvent(QCloseEvent* event) override;

private:
    int cycle() const;
    int columnSum(int lastRow) const;
    void dropUnconfirmedPhase();
    void putBackUnconfirmedColours();

    QPointer<SignalPlan> mpPlan;    // not owned; cleared when the plan goes
    SignalPhase* mpPhase = nullptr; // owned while in add mode and not handed over
    bool mbAddMode = false;
    // The edited phase's colours when the window opened, put back unless 确定 took the edits.
    QList<Online::ColorInterval> mlColorsAtOpen;
    bool mbPutBackOnClose = false;
    SignalPhaseTableModel* mpModel = nullptr;
    SignalPhaseItemDelegate* mpDelegate = nullptr;
    QTableView* mpTable = nullptr;
    QLabel* mpPlanId = nullptr;
    QLabel* mpCycle = nullptr;
    QLabel* mpPhaseId = nullptr;
    QLineEdit* mpName = nullptr;
};
