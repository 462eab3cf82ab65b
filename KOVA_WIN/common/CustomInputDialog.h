// A modal prompt for one text (kind 0) or one number (kind 1), with the buttons "确定" and "取消".
// Two process-wide instances, created on first request and kept until the process ends: callers
// take one, set the title and the prompt, run it with exec() and read text() or value() when it
// was accepted. The dialog keeps its last prompt, text and value until the next caller sets new
// ones. GUI thread only.
#pragma once
#include <QDialog>
#include <QString>

#include "KovaWinGlobal.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class KOVA_WIN_EXPORT CustomInputDialog : public QDialog
{
    Q_OBJECT

public:
    enum Kind { TextInput = 0, NumberInput = 1 };

    // Kind 0: a line edit; kind 1: a spin box from 0.01 to 1e11 - 1 in steps of 0.01, starting at
    // 1; any other kind: only the prompt and the buttons.
    explicit CustomInputDialog(int kind, QWidget* parent = nullptr);

    // The text dialog and the number dialog; the parent counts only on the first call.
    static CustomInputDialog* instance(QWidget* parent = nullptr);
    static CustomInputDialog* numberInstance(QWidget* parent = nullptr);

    void setPromptAndText(QString prompt, QString text);
    QString text() const;
    // The value is clamped to the spin box's range.
    void setPromptAndValue(QString prompt, const double& value);
    double value() const;

    QLabel* promptLabel() const { return mpPrompt; }
    QLineEdit* lineEdit() const { return mpLineEdit; }
    QDoubleSpinBox* spinBox() const { return mpSpinBox; }
    QPushButton* okButton() const { return mpOk; }
    QPushButton* cancelButton() const { return mpCancel; }

protected:
    // Each showing starts in the field with "确定" as the default button: the dialog is shared,
    // and the focus and default its last showing ended with (a Cancel reached by the keyboard
    // becomes the default) would otherwise carry over, turning Return into a cancel.
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* mpInnerLayout = nullptr;
    QLabel* mpPrompt = nullptr;
    QLineEdit* mpLineEdit = nullptr;
    QDoubleSpinBox* mpSpinBox = nullptr;
    QPushButton* mpOk = nullptr;
    QPushButton* mpCancel = nullptr;
};
