// The car-following parameter editor: the default model (IDM) for motor and non-motor vehicles and
// the Wiedemann 74/99 models (OVM is offered but cannot be chosen) for motor vehicles, with the
// range of every parameter checked on OK. The window edits copies of the open network's five
// parameter sets (NetworkSettings); OK writes all five tables in one transaction and only then puts
// the copies and the chosen model into the network's settings, so a cancelled switch or a failed
// write leaves the next run on the stored values. Read-only during a run. Made by the main window
// at its first opening; GUI thread only.
#pragma once
#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QVector>

#include "DriveFollowedModelParam.h"
#include "DriveFollowedModelParamOVM.h"
#include "DriveFollowedModelParamWiedemann74.h"
#include "DriveFollowedModelParamWiedemann99.h"
#include "KovaWinGlobal.h"

class DriveFollowedModelHelp;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class KOVA_WIN_EXPORT DriveFollowedParamEditor : public QMainWindow
{
    Q_OBJECT

public:
    explicit DriveFollowedParamEditor(QWidget* parent = nullptr);
    ~DriveFollowedParamEditor() override;

    void openWindow();
    void displayPage(int model);
    void setPartVisable(int n);
    bool checkParamRange();
    bool checkPartLeEmpty(int n);
    bool checkPartParamRange(int n);
    void initDriveFollowedParamRange();
    void initIndexToNum();
    void setBitValidator();
    void setDoubleValidator(QLineEdit* edit, double bottom, double top, int decimals);
    // While a run goes on the inputs are read-only and OK only tells the user so.
    void setRunLocked(bool locked);
    bool isRunLocked() const { return mbRunLocked; }

    int currentModelIndex() const { return mCurrentModel; }
    DriveFollowedModelHelp* helpWindow() const { return mpHelp; }

public slots:
    void doModelChange(int model);
    void doSyncNegative(const QString& text);

private slots:
    void save();
    void closeWindow();
    void doRbtnClicked(bool checked);
    void doRbtnIsOptClicked(bool checked);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // The editable values of the page's positions 1..n, in the working copies.
    QList<double*> pageFields(int model, bool motor);
    void fillObject();
    void fillUi();
    void emptyUi();
    bool isMotor() const;

    DriveFollowedModelHelp* mpHelp = nullptr; // owned, top-level
    QRadioButton* mpMotor = nullptr;
    QRadioButton* mpNonMotor = nullptr;
    QRadioButton* mpIsOpt = nullptr;
    QComboBox* mpModel = nullptr;
    QToolButton* mpHelpButton = nullptr;
    QList<QLabel*> mlLabel;
    QList<QLineEdit*> mlEdit;
    QPushButton* mpSave = nullptr;
    QPushButton* mpCancel = nullptr;
    int mCurrentModel = 0;
    QString mCurrentClass = QStringLiteral("rbtnMotor");
    QVector<int> mvCount;
    QVector<QList<QPair<double, double>>> mvRange;
    bool mbRunLocked = false;

    // Working copies of the network's sets, taken at each opening.
    DriveFollowedModelParam mParam1;
    DriveFollowedModelParam mParam2;
    DriveFollowedModelParamOVM mOvm;
    DriveFollowedModelParamWiedemann74 mW74;
    DriveFollowedModelParamWiedemann99 mW99;
};
