// Where a window of its own opens: over the window that opened it, centred, and whole on that
// window's screen, never over the title-bar buttons of the main window in a corner or wherever the
// window manager last put it. GUI thread only.
#pragma once
#include <QRect>

#include "KovaSupportGlobal.h"

class QWidget;

// The top-left corner that centres a window of the given frame size over `over` (the opener's
// frame), moved inside `screen` (the opener's screen's available area) where it would stick out.
KOVA_SUPPORT_EXPORT QPoint kovaCentredCorner(const QSize& frame, const QRect& over, const QRect& screen);

// Moves the top-level window so that it is centred over the window of `opener` (its top-level
// window; the active window or the primary screen without one). The window keeps its size.
KOVA_SUPPORT_EXPORT void kovaCentreOver(QWidget* window, const QWidget* opener);
