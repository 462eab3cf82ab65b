// The network-file work of the main window that does not need the window itself: saving (log
// row, backups, Save or Save As through the network writer with the save's progress view
// observing it), and new networks made from the built-in templates, temporary ones included.
// The main window's file controller calls these and acts on the outcome; the window is only the
// dialogs' parent. GUI thread only.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "KovaWinGlobal.h"
#include "NetFileTemplates.h"

class QWidget;

namespace NetFileCommands {

// What a save did, for the window to act on.
struct SaveOutcome
{
    bool passedChecks = false;   // the save ran, or its Save As was cancelled (forSavedNetFile)
    bool needNewFile = false;    // the SQLite file cannot be reopened (the window emits forNewFile)
    bool saved = false;          // the network was written
    bool fileChanged = false;    // another file is open now (Save As, temporary network saved)
    bool recentToUpdate = false; // the window refreshes its recent-file list
};

// The save of the open network. dynamicDataSet: a plug-in changed flows during the run
// (nothing is saved). now: the time of the log row and the backup name.
KOVA_WIN_EXPORT SaveOutcome saveNetData(QWidget* window, bool saveAs, bool dynamicDataSet,
                                        const QDateTime& now = QDateTime::currentDateTime());

// The rows the last open of the network did not read (the refusals it listed, one text each;
// the network reader keeps them for the open network). The writer writes the network it holds,
// so a Save would drop them from the file: it asks first, naming how many and which, and forgets
// them once the network is saved.
KOVA_WIN_EXPORT void setUnreadRows(const QStringList& texts);
KOVA_WIN_EXPORT QStringList unreadRows();

// The outcome of the last save of this process (all false before the first), for callers
// that reach the save through the main window's slot (the network interface's saveRoadNet).
KOVA_WIN_EXPORT SaveOutcome lastSaveOutcome();

// The temporary networks this process made (absolute paths), oldest first.
KOVA_WIN_EXPORT QStringList ownTemporaryFiles();
// Forgets them (they are left where they are); for a host that starts over.
KOVA_WIN_EXPORT void forgetTemporaryFiles();
// Removes this process's temporary files (never those of another running instance, also
// not one made later under a name this process used), picks
// the first free "Net%03d.tmp" name in the temporary folder and copies the template there.
// Empty when the copy failed.
KOVA_WIN_EXPORT QString makeTemporaryNetFile();
// makeTemporaryNetFile, then the loader opens it and a "create" log row is written (the
// main window's createTmpNetFile).
KOVA_WIN_EXPORT bool createTmpNetFile(QWidget* mainWindow);

} // namespace NetFileCommands
