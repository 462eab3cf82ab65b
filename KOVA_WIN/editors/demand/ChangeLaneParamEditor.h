// The lane-change parameter editor: one parameter set per lane-change type (forced 2, pressured 3;
// type 1 is kept as it is), edited on a working copy of the open network's sets (NetworkSettings).
// OK writes the table ChangeLaneModelParam at once and only then replaces the network's list; a
// type without a set gets one with the built-in values when it is chosen. Read-only during a run.
// Made by the main window at its first opening; GUI thread only.
#pragma once
#include <QList>
#include <QMainWindow>

#include "ChangeLaneModelParam.h"
#include "KovaWinGlobal.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class KOVA_WIN_EXPORT ChangeLaneParamEditor : public QMainWindow
{
    Q_OBJECT

public:
    explicit ChangeLaneParamEditor(QWidget* parent = nullptr);

    void openWindow();
    void init();
    // While a run goes on the inputs are read-only and OK only tells the user so.
    void setRunLocked(bool locked);
    bool isRunLocked() const { return mbRunLocked; }
    const QList<ChangeLaneModelParam>& workingCopy() const { return mlWorking; }

private slots:
    void OnTypeChanged(int index);
    void save();
    void closeWindow();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void fillParam(ChangeLaneModelParam& record) const;
    void fillUi(const ChangeLaneModelParam& record);
    // Puts the record in place of the first working-copy set with its type; false when none.
    bool replaceInWorking(const ChangeLaneModelParam& record);

    QComboBox* mpType = nullptr;
    QLabel* mpNumber = nullptr;
    QList<QLineEdit*> mlEdit;
    QList<double ChangeLaneModelParam::*> mlField;
    QPushButton* mpSave = nullptr;
    QPushButton* mpCancel = nullptr;
    QList<ChangeLaneModelParam> mlWorking;
    bool mbRunLocked = false;
};
