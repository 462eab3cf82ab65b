// The OK and Cancel buttons of the editors as one QDialogButtonBox: the editor makes its buttons
// (texts such as "确定" and "取消", object names the tests and scripts find them by) and hands
// them here for the accept and reject roles. The box keeps the order handed on every desktop and
// the buttons' default state (kovaAcceptRejectBox).
// GUI thread.
#pragma once
#include <QDialogButtonBox> // complete, so callers can lay the box out

#include "KovaWinGlobal.h"

class QPushButton;
class QWidget;

namespace EditorButtons {

// A button box, child of parent, holding ok (accept role) and cancel (reject role); either may be
// null. The buttons keep their texts, object names and connections.
KOVA_WIN_EXPORT QDialogButtonBox* okCancel(QWidget* parent, QPushButton* ok, QPushButton* cancel);

} // namespace EditorButtons
