// A transient message in a window's status bar that may be longer than the room the bar's
// permanent fields leave it (the main window's fields take about 1000 of 1280 pixels): the bar
// shows a shortened form and keeps the whole text as its tool tip for as long as that message
// stays; the next message (or its clearing) takes the tool tip away again. Used by the main
// window for a run's result folder and by plug-ins for their tools' hints. GUI thread only; the
// only state is a small tracking object parented to the bar.
#pragma once

#include <QString>

#include "KovaSupportGlobal.h"

class QFontMetrics;
class QStatusBar;

// The width in pixels the bar's message text has now, left of the first visible widget on it (the
// bar laid out; while a message shows, only the permanent fields are visible).
KOVA_SUPPORT_EXPORT int kovaStatusMessageRoom(const QStatusBar* bar);

// Shows `shown` in the bar with `whole` as the bar's tool tip until the message changes.
KOVA_SUPPORT_EXPORT void kovaShowStatusMessage(QStatusBar* bar, const QString& shown, const QString& whole);

// Shows `text` as far as it fits, cut at its end with "…"; the whole text in the tool tip.
KOVA_SUPPORT_EXPORT void kovaShowStatusText(QStatusBar* bar, const QString& text);

// Shows `format` with its %1 replaced by the folder `path` (native separators), the path cut at
// separators to fit with its last two folders whole (kovaFitFolderPath); where that does not fit,
// `shortFormat` (shorter words) with the last two folders, the upper one cut in its middle if need
// be (kovaElideFolderPath). The whole `format` text is the tool tip.
KOVA_SUPPORT_EXPORT void kovaShowStatusFolder(QStatusBar* bar, const QString& format, const QString& shortFormat,
                                              const QString& path);

// `path` (native separators) in at most `width` pixels of `metrics`: whole when it fits; else its
// leading folders give way to "…" one by one, cut only at separators, while its last two folders
// stay whole; empty when even "…/parent/last" is too wide.
KOVA_SUPPORT_EXPORT QString kovaFitFolderPath(const QString& path, const QFontMetrics& metrics, int width);

// As kovaFitFolderPath, and where that gives nothing the folder above the last loses its middle
// ("…/roads…ng.kova/20240101120000", or without the leading "…/" for a path of two folders); the
// last folder always stays whole.
KOVA_SUPPORT_EXPORT QString kovaElideFolderPath(const QString& path, const QFontMetrics& metrics, int width);
