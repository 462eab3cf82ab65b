// A field that shows a value the window does not let the user change: read-only, and drawn so
// that it looks it (the window's background instead of the white of an input), with a tool tip
// that may say where the value is changed instead. GUI thread only.
#pragma once
#include <QString>

#include "KovaSupportGlobal.h"

class QLineEdit;

// Makes the field read-only and gives it the look of one; `whereChanged` (may be empty) becomes
// its tool tip.
KOVA_SUPPORT_EXPORT void kovaShowReadOnly(QLineEdit* field, const QString& whereChanged = QString());

// A field that shows a folder chosen with a button beside it: read-only with that look, never
// taking the focus, `placeholder` saying while it is empty where the folder is chosen; the
// folder it shows is also its tool tip (a long path whole).
KOVA_SUPPORT_EXPORT void kovaShowChosenFolder(QLineEdit* field, const QString& placeholder);
