// The confirm and cancel buttons of a window as one QDialogButtonBox, for the editors of the window
// and of the models alike. The caller makes its buttons (texts, object names, connections) and
// hands them over; the box keeps them in the order handed (accept, then reject, after a stretch)
// on every desktop and leaves their default and auto-default state as the caller set it. Its
// window confirms on Return only for a Return whose press it saw (KovaReturnKey).
// Every confirm of such a box, a click of its accept button or the Return that confirms its window,
// is told to the confirm watcher installed (the network document installs one that counts it as an
// edit of the open network): an editor laid out on these boxes is counted without a call of its
// own. A window whose confirm changes nothing (a choice, a name asked for) takes kovaChoiceBox.
// GUI thread.
#pragma once
#include <QDialogButtonBox> // complete, so callers can lay the box out

#include "KovaSupportGlobal.h"

class QAbstractButton;
class QPushButton;
class QWidget;

// A button box, child of parent, holding accept (accept role) and reject (reject role); either
// may be null.
KOVA_SUPPORT_EXPORT QDialogButtonBox* kovaAcceptRejectBox(QWidget* parent, QPushButton* accept, QPushButton* reject);

// The same box, its accept button not handed to the confirm watcher.
KOVA_SUPPORT_EXPORT QDialogButtonBox* kovaChoiceBox(QWidget* parent, QPushButton* accept, QPushButton* reject);

// A button beside a kovaAcceptRejectBox that confirms the window's values as well, leaving it open
// (应用): its clicks are told to the confirm watcher as the box's accept button's are.
KOVA_SUPPORT_EXPORT void kovaConfirmButton(QAbstractButton* button);

// A box of the toolkit's standard buttons (Ok and Cancel, in the toolkit's order) whose confirm
// counts as the shared box's does: the clicks of its accept-role buttons, present when called,
// are told to the confirm watcher. Returns box.
KOVA_SUPPORT_EXPORT QDialogButtonBox* kovaConfirmingBox(QDialogButtonBox* box);

// Told of every confirm of a kovaAcceptRejectBox (null: nobody): Pressed before the confirm does
// anything (its button pressed, or the Return that confirms its window), then Confirmed when it is
// given (clicked, or that Return on its way to the window), before or after the window's own slot
// has run. Returns the watcher it replaces.
enum class KovaConfirmPhase { Pressed, Confirmed };
using KovaConfirmWatcher = void (*)(KovaConfirmPhase phase);
KOVA_SUPPORT_EXPORT KovaConfirmWatcher kovaSetConfirmWatcher(KovaConfirmWatcher watcher);
