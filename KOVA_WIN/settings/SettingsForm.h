// Small builders shared by the forms of the settings windows, which are built in code: the
// object names given here are the ones the windows, the main window and the tests look up.
// GUI thread only.
#pragma once
#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace settingsform {
// A push button with its object name, owned by `parent`.
QPushButton* button(const QString& text, const char* name, QWidget* parent);
// A row of a stretch and then the OK ("btnSave", "确定") and Cancel ("btnCancel", "取消") buttons.
QHBoxLayout* okCancelRow(QWidget* form);
} // namespace settingsform
