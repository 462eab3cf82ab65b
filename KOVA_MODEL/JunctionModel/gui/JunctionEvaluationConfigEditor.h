// Window of the junction evaluation parameters: interval, stop rule and the PET and TTC limits.
// Every field writes gpJunctionAlgorithm as soon as its editing finishes, after a range check
// with its own message (through the dialog service); closing the window stores the interval, stop
// and conflict values in table JunctionCommon. One instance without parent, owned by the junction
// model's GUI part; GUI thread only.
#pragma once
#include <QWidget>

#include "KovaModelGlobal.h"

class QLineEdit;
class QGroupBox;

class KOVA_MODEL_EXPORT JunctionEvaluationConfigEditor : public QWidget
{
    Q_OBJECT
public:
    explicit JunctionEvaluationConfigEditor(QWidget* parent = nullptr);

    // Shows the values in use (all six; a refused text is not kept) and the window. While a
    // simulation runs or is paused every control is disabled.
    void showEditor();

protected:
    // Stores the four kept values; a failed write is reported once.
    void closeEvent(QCloseEvent* event) override;

private:
    // Reads the edit as an int (0 for no number) and applies it when low <= value <= high (high
    // below 0: no upper limit); otherwise shows the message and answers false.
    bool acceptValue(QLineEdit* edit, int low, int high, const QString& message, int& value);
    void showValues();

    QLineEdit* mInterval;
    QLineEdit* mSpeedLimit;
    QLineEdit* mTimeLimit;
    QLineEdit* mConflictTimeLimit;
    QLineEdit* mPetLimit;
    QLineEdit* mTtcLimit;
    QGroupBox* mConflictGroup;
};
