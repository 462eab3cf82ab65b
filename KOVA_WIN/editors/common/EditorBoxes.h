// The message boxes of the network editors, all through the dialog service: the error box
// ("错误信息" and other titles, one Yes button, modal, no parent) that reports failed id
// draws and uniqueness checks, and the warning box ("提示信息", OK) of rule violations.
// GUI thread.
#pragma once
#include <QString>

#include "KovaWinGlobal.h"

namespace EditorBoxes {

// The window library's title of error boxes, "错误信息".
KOVA_WIN_EXPORT QString errorTitle();
// The usual title of rule boxes, "提示信息".
KOVA_WIN_EXPORT QString noticeTitle();
// A box with one Yes button (labelled "是"), modal, without parent.
// Wired with the common dialogs' CustomMessageBox once it exists; both pass the dialog service.
KOVA_WIN_EXPORT void showMessage(const QString& title, const QString& text);
// The toolkit's warning box with an OK button, without parent.
KOVA_WIN_EXPORT void showWarning(const QString& title, const QString& text);

} // namespace EditorBoxes
