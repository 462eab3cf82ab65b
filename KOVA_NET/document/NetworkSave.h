// The save of the open network (gDB, gNet) around the network writer, as every host runs it:
// whether it may start (no plug-in changed flows during the run; rows the read left out are
// dropped only when the user agrees), and what precedes the write (the log row, a file whose
// header is still scrambled made plain first, the backups of a network file). The main window's
// file commands add their questions (the name of a temporary network, the Save As path) and the
// save's progress view; the headless host runs the steps as they are. The boxes and the question
// go through the dialog service over the parent given. GUI thread only.
#pragma once
#include <QDateTime>

#include "KovaNetGlobal.h"

class QWidget;

namespace NetworkSave {

// False when the save must not start: a plug-in changed flows during the run (dynamicDataSet;
// the user is told), or the read left rows out and the user does not agree to drop them from
// the file (asked, naming how many and which).
KOVA_NET_EXPORT bool mayStart(QWidget* parent, bool dynamicDataSet);

// The log row of the open network at time now (a network file still scrambled is made plain, as a
// whole file renamed into place, and the row written once more), then the backups of a network
// file in the backup folder. A Save As of a network file writes nothing into the file it leaves:
// its log row goes into the new file (NetworkWriter::writeAs). Before anything is written the
// file is looked at: a file that is gone or cannot be written (its folder, itself) is told as
// such and nothing is written; for a Save (not saveAs), a file another program changed or
// replaced since this process read or saved it is overwritten only when the user agrees (asked
// through the dialog service). False, with the user told, when nothing may be written.
KOVA_NET_EXPORT bool logAndBackUp(QWidget* parent, const QDateTime& now, bool saveAs = false);

} // namespace NetworkSave
