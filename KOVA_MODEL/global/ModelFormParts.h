// The pieces the models' editor windows are built of: named labels, section titles and line
// edits, and the row of the two buttons that confirm or cancel. The widgets belong to the parent
// given. GUI thread only.
#pragma once
#include <QString>

#include "KovaModelGlobal.h"

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace modelform {

KOVA_MODEL_EXPORT QLabel* label(QWidget* parent, const char* objectName, const QString& text);
// A section title: "黑体", 11 points, bold, centred.
KOVA_MODEL_EXPORT QLabel* title(QWidget* parent, const char* objectName, const QString& text);
KOVA_MODEL_EXPORT QLineEdit* lineEdit(QWidget* parent, const char* objectName);

struct Buttons
{
    QPushButton* confirm = nullptr;
    QPushButton* cancel = nullptr;
};
// Appends a stretch (a 175 x 20 spacer) and a button box (kovaAcceptRejectBox) with the buttons
// "确定" and "取消" of the object names given to the row.
KOVA_MODEL_EXPORT Buttons addConfirmCancel(QBoxLayout* row, QWidget* parent, const char* confirmName,
                                           const char* cancelName);

} // namespace modelform
