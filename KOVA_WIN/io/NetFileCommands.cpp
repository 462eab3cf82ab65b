#include "NetFileCommands.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileHelper.h"
#include "GraphicsView.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaSettings.h"
#include "Net.h"
#include "NetFileSafety.h"
#include "NetInterfaceBaseImpl.h"
#include "NetworkDatabase.h"
#include "NetworkReader.h"
#include "NetworkSave.h"
#include "NetworkWriter.h"
#include "OpenFileWatcherWindow.h"
#include "SaveDataWatcherWindow.h"
#include "WindowDocumentHooks.h"

namespace NetFileCommands {

namespace {

// Writes the open network through the network writer while the save's progress view (the main
// window's, or one made for this save) shows it: Save As to saveAsPath when one is given, else
// Save; then the version copy. A Save As writes its log row, stamped logTime, into the new file
// (none when logTime is invalid). True when the network was written.
bool writeOpenNetwork(QWidget* window, const QString& saveAsPath, const QDateTime& logTime)
{
    std::unique_ptr<SaveDataWatcherWindow> ownView;
    SaveDataWatcherWindow& view = SaveDataWatcherWindow::mainOrOwn(window, ownView);
    WindowDocumentHooks hooks(view.mainWindow(), &view);
    NetworkWriter writer(&view, &hooks);
    const bool written = view.showWhile([&] {
        return saveAsPath.isEmpty() ? writer.write(gDB, gNet.id(), false)
                                    : writer.writeAs(gDB, gNet.id(), saveAsPath, logTime);
    });
    if (written)
        writer.writeVersionCopy();
    return written;
}

// The dialog proposes "<folder>/<base name of the open file>-副本.kova"; the folder alone while
// no database is open.
QString askSaveAsPath(QWidget* window, const QString& folder)
{
    QString suggestion = folder;
    if (gDB.isOpen() && !folder.isEmpty())
        suggestion = QStringLiteral("%1/%2-副本.kova").arg(folder, NetFileSafety::baseName(gDB.databaseName()));
    return KovaDialogService::instance()->getSaveFileName(window, QStringLiteral("另存为"), suggestion,
                                                          QStringLiteral("KOVARI Files (*.kova)"));
}

} // namespace

namespace {

SaveOutcome& lastOutcome()
{
    static SaveOutcome outcome;
    return outcome;
}

SaveOutcome runSave(QWidget* window, bool saveAs, const QDateTime& now);

} // namespace

SaveOutcome lastSaveOutcome()
{
    return lastOutcome();
}

void setUnreadRows(const QStringList& texts)
{
    NetworkReader::setOpenNetworkUnreadRows(texts);
}

QStringList unreadRows()
{
    return NetworkReader::openNetworkUnreadRows();
}

SaveOutcome saveNetData(QWidget* window, bool saveAs, bool dynamicDataSet, const QDateTime& now)
{
    lastOutcome() = SaveOutcome();
    if (!NetworkSave::mayStart(window, dynamicDataSet))
        return lastOutcome();
    lastOutcome() = runSave(window, saveAs, now);
    if (lastOutcome().saved)
        NetworkReader::setOpenNetworkUnreadRows(QStringList());
    return lastOutcome();
}

namespace {

SaveOutcome runSave(QWidget* window, bool saveAs, const QDateTime& now)
{
    SaveOutcome outcome;
    KovaDialogService* dialogs = KovaDialogService::instance();
    // 1. (Flows changed by a plug-in during the run: NetworkSave::mayStart.)
    // 2. The view's cursor comes back afterwards.
    const QCursor cursor = gpView ? gpView->cursor() : QCursor();
    auto restoreCursor = [&cursor] {
        if (gpView)
            gpView->setCursor(cursor);
    };
    auto waitCursor = [] {
        if (gpView)
            gpView->setCursor(Qt::WaitCursor);
    };
    // 3. The database must be open.
    if (!gDB.isOpen()) {
        NetworkDatabase::reopen(gDB, gDB.databaseName());
        if (!gDB.isOpen()) {
            if (NetworkDatabase::inFiles()) {
                outcome.needNewFile = true;
                return outcome;
            }
            NetworkDatabase::reopen(gDB, QString());
            if (!gDB.isOpen())
                dialogs->warning(window, QStringLiteral("提示信息"),
                                 QStringLiteral("未能打开名为\"%1\"数据库").arg(NetworkDatabase::configuredName()));
        }
    }

    // 4. A temporary network always gets a file of its own; no log row, no backup.
    if (NetFileSafety::isTemporaryNetwork(gDB.databaseName())) {
        waitCursor();
        const QString path = askSaveAsPath(window, FileHelper::dataDir());
        if (!path.isEmpty() && writeOpenNetwork(window, path, QDateTime())) {
            outcome.saved = true;
            outcome.fileChanged = true;
        }
        restoreCursor();
        outcome.passedChecks = true;
        return outcome;
    }

    // Save As asks for the new file before anything is written: a cancelled dialog leaves the
    // open file exactly as it was (no log row, no backup).
    QString saveAsPath;
    if (saveAs) {
        const QString folder = gDB.isOpen() ? QFileInfo(gDB.databaseName()).absolutePath() : FileHelper::dataDir();
        saveAsPath = askSaveAsPath(window, folder);
        if (saveAsPath.isEmpty()) {
            // Cancelled: nothing written, and the save is still announced as ended.
            outcome.passedChecks = true;
            return outcome;
        }
    }

    // 5-8. The log row and the backups of a network file.
    waitCursor();
    if (!NetworkSave::logAndBackUp(window, now, saveAs)) {
        restoreCursor();
        return outcome;
    }

    // 9. The recent-file list (the window's).
    outcome.recentToUpdate = true;

    // 10. Writing.
    if (saveAs) {
        if (writeOpenNetwork(window, saveAsPath, now)) {
            outcome.saved = true;
            outcome.fileChanged = true;
        }
    } else {
        outcome.saved = writeOpenNetwork(window, QString(), now);
    }
    restoreCursor();
    outcome.passedChecks = true;
    return outcome;
}

} // namespace

namespace {

// A temporary file this process made: its path and a descriptor held open on the file made
// there. The descriptor keeps that file's identity (device and inode) from being given to
// another file, so a file another instance made later under the same name is never taken for
// ours.
struct OwnFile
{
    QString path;
    int fd = -1;
};

QList<OwnFile>& ownFiles()
{
    static QList<OwnFile> files;
    return files;
}

// True when the file at the path is the one the descriptor holds.
bool stillOurs(const OwnFile& file)
{
    struct stat held;
    struct stat named;
    return file.fd >= 0 && ::fstat(file.fd, &held) == 0 &&
           ::stat(QFile::encodeName(file.path).constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

void release(OwnFile& file)
{
    if (file.fd >= 0)
        ::close(file.fd);
    file.fd = -1;
}

} // namespace

QStringList ownTemporaryFiles()
{
    QStringList paths;
    for (const OwnFile& file : qAsConst(ownFiles()))
        paths << file.path;
    return paths;
}

void forgetTemporaryFiles()
{
    for (OwnFile& file : ownFiles())
        release(file);
    ownFiles().clear();
}

QString makeTemporaryNetFile()
{
    // Only this process's temporary networks are removed: another running instance keeps
    // its open temporary network (a file open elsewhere is no protection on Linux).
    QList<OwnFile>& own = ownFiles();
    for (int i = own.size() - 1; i >= 0; --i) {
        if (stillOurs(own.at(i)) && !QFile::remove(own.at(i).path))
            continue; // ours and still there: tried again next time
        release(own[i]);
        own.removeAt(i);
    }
    const QString folder = QDir(FileHelper::tempDir()).absolutePath();
    QString name = folder + QStringLiteral("/Net.tmp");
    for (int n = 1; n <= 99; ++n) {
        const QString candidate = QStringLiteral("%1/Net%2.tmp").arg(folder, QString::number(1000 + n).right(3));
        if (!QFileInfo::exists(candidate)) {
            name = candidate;
            break;
        }
    }
    NetInterfaceBaseImpl net;
    if (!net.createEmptyNetFile(name, 1))
        return QString();
    NetFileSafety::setNormalPermissions(name);
    OwnFile made;
    made.path = name;
    made.fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
    own.append(made);
    return name;
}

bool createTmpNetFile(QWidget* mainWindow)
{
    const QString name = makeTemporaryNetFile();
    if (name.isEmpty())
        return false;
    rememberNetFile(name);
    OpenFileWatcherWindow view(mainWindow);
    WindowDocumentHooks hooks(mainWindow);
    NetworkReader reader(&view, &hooks);
    view.watch(reader);
    reader.readPlainFile(gDB, name, -1);
    NetworkDatabase::writeLogRow(gDB, gNet.id(), QStringLiteral("create"), QDateTime::currentDateTime());
    return reader.isLoaded();
}

} // namespace NetFileCommands
