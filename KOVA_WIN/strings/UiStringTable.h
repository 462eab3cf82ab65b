// The window library's user texts: message-box titles and texts, window titles, column headings
// and progress steps, addressed by index (UiStringTable[31] is the usual message-box title).
// Built once while the library is loaded, each entry translated in the context "QObject" with
// whatever translator is installed then (none in a normal start, so the Chinese source texts);
// never written afterwards, so any thread may read it. Indexes without a text hold an empty string.
#pragma once
#include <QString>

#include "KovaWinGlobal.h"

constexpr int kUiStringTableSize = 764;

extern KOVA_WIN_EXPORT const QString UiStringTable[kUiStringTableSize];
