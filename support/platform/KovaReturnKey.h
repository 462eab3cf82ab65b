// Return on a window that confirms with it (an editor: Return does what 确定 does) confirms only
// when the window saw the press of that Return as well as its release. A press that something
// inside the window took (the editor of a table cell committing its value, a field that acts on
// it) or that another window took (an input dialog closed by it, over the editor) leaves its
// release to that taker alone: the release never reaches the window's keyReleaseEvent, so a
// Return that commits a cell commits only the cell. One filter on the application watches the
// marked windows; the accept-reject button box of the editors marks its window, so every editor
// built with it is guarded. GUI thread only.
#pragma once
#include "KovaSupportGlobal.h"

class QWidget;

namespace KovaReturnKey {

// Marks the window of widget (looked up when a Return is released, so the widget may be placed
// in its window later) as one that confirms on Return, and installs the application's filter
// once.
KOVA_SUPPORT_EXPORT void guardWindowOf(QWidget* widget);

// Called with the window whenever a guarded window takes a Return release as its confirm (null:
// nobody); returns the hook it replaces.
using ConfirmHook = void (*)(QWidget* window);
KOVA_SUPPORT_EXPORT ConfirmHook setConfirmHook(ConfirmHook hook);

} // namespace KovaReturnKey
