// The confirm and cancel buttons of a window as one QDialogButtonBox, for the editors of the window
// and of the models alike. The caller makes its buttons (texts, object names, connections) and
// hands them over; the box keeps them in the order handed (accept, then reject, after a stretch)
// on every desktop and leaves their default and auto-default state as the caller set it. Its
// window confirms on Return only for a Return whose press it saw (KovaReturnKey).
// GUI thread.
#pragma once
#include <QDialogButtonBox> // complete, so callers can lay the box out

#include "KovaSupportGlobal.h"

class QPushButton;
class QWidget;

// A button box, child of parent, holding accept (accept role) and reject (reject role); either
// may be null.
KOVA_SUPPORT_EXPORT QDialogButtonBox* kovaAcceptRejectBox(QWidget* parent, QPushButton* accept, QPushButton* reject);
