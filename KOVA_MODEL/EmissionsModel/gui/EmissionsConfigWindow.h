// What the emissions model's three settings windows share: a plain top-level window shown modal
// that does not end the application when closed, OK ("确定") and Cancel ("取消") buttons, Return
// and Enter clicking OK and every other key that reaches the window ignored. Made once by the GUI
// part; GUI thread only.
#pragma once
#include <QWidget>

#include "KovaModelGlobal.h"

class QDialogButtonBox;

class KOVA_MODEL_EXPORT EmissionsConfigWindow : public QWidget
{
    Q_OBJECT
public:
    QDialogButtonBox* buttonBox() const { return mpButtons; }
    // Clicks OK, as the user does.
    void clickOk();

protected:
    EmissionsConfigWindow(const QString& formName, const QString& title, const QString& icon, QWidget* parent);
    // The window's OK: stores its controls (and closes it, as each window's rules say).
    virtual void accept() = 0;
    void keyPressEvent(QKeyEvent* event) override;
    // The OK and Cancel buttons, made by the window's form.
    QDialogButtonBox* makeButtons();

private:
    QDialogButtonBox* mpButtons = nullptr;
};
