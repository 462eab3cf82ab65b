#include "NetworkSave.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QStringList>

#include "FileHelper.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "Net.h"
#include "NetFileSafety.h"
#include "NetFileStamp.h"
#include "NetworkDatabase.h"
#include "NetworkReader.h"

namespace NetworkSave {

namespace {

bool writeLogRow(const QDateTime& now, QString* failure)
{
    return NetworkDatabase::writeLogRow(gDB, gNet.id(), QStringLiteral("log"), now, true, failure);
}

// True when the save may go on: nothing was left unread, or the user agrees to drop it.
bool unreadRowsMayBeDropped(QWidget* parent)
{
    const QStringList texts = NetworkReader::openNetworkUnreadRows();
    if (texts.isEmpty())
        return true;
    constexpr int kListed = 10;
    QStringList listed = texts.mid(0, kListed);
    if (texts.size() > kListed)
        listed << QStringLiteral("……（另有 %1 条）").arg(texts.size() - kListed);
    return KovaDialogService::instance()->question(
               parent, QStringLiteral("提示信息"),
               QStringLiteral("打开路网时有 %1 行数据未能读入，保存将把它们从文件中删除：\r\n%2\r\n仍然保存吗？")
                   .arg(texts.size())
                   .arg(listed.join(QStringLiteral("\r\n"))),
               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Why a network file at path cannot take a save, as the user is told; empty when nothing
// speaks against it.
QString whyNotWritable(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral("路网文件“%1”已不存在（已被删除或移走），无法保存！").arg(path);
    if (!file.isFile())
        return QStringLiteral("“%1”已不是普通文件（另一程序把它换成了文件夹或其他），无法保存！").arg(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.isWritable())
        return QStringLiteral("路网文件所在的文件夹“%1”不可写入，无法保存！").arg(folder.absoluteFilePath());
    if (!file.isWritable())
        return QStringLiteral("路网文件“%1”是只读文件，无法保存！").arg(path);
    return QString();
}

// True when the file may be overwritten: nobody else changed it since this process read or
// saved it, or the user agrees to overwrite what the other program wrote. A file replaced by
// another is opened again, so that the save writes into the file at the path.
bool mayOverwrite(QWidget* parent)
{
    const QString path = gDB.databaseName();
    const NetFileStamp::Change change = NetFileStamp::ofOpenNetwork().changeSince(gDB, path);
    if (change != NetFileStamp::RowsChanged && change != NetFileStamp::Replaced)
        return true;
    const QString what = change == NetFileStamp::Replaced ? QStringLiteral("已被另一程序替换")
                                                         : QStringLiteral("已被另一程序修改");
    if (KovaDialogService::instance()->question(
            parent, QStringLiteral("提示信息"),
            QStringLiteral("路网文件“%1”在打开之后%2。保存将用当前的路网覆盖文件中的这些修改，仍然保存吗？")
                .arg(path, what),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    if (change == NetFileStamp::Replaced) {
        gDB.close();
        if (!NetworkDatabase::reopenPlain(gDB, path)) {
            KovaDialogService::instance()->warning(parent, QStringLiteral("提示信息"),
                                                   QStringLiteral("未能打开路网文件“%1”，无法保存！").arg(path));
            return false;
        }
    }
    return true;
}

// The open network file was written by this process (the log row, after the file was opened
// again): the next save compares the file with it now.
void noteFileWritten()
{
    if (NetworkDatabase::inFiles() && gDB.isOpen())
        NetFileStamp::ofOpenNetwork() = NetFileStamp::take(gDB, gDB.databaseName());
}

// The backups of a network file in the backup folder.
bool backUp(const QDateTime& now)
{
    NetFileSafety::killPoint(NetFileSafety::BeforeBackup);
    if (NetworkDatabase::inFiles())
        NetFileSafety::makeBackup(gDB, gsDbPath.isEmpty() ? gDB.databaseName() : gsDbPath, FileHelper::backupDir(),
                                  now);
    NetFileSafety::killPoint(NetFileSafety::BackupDone);
    return true;
}

} // namespace

bool mayStart(QWidget* parent, bool dynamicDataSet)
{
    // Flows changed by a plug-in during the run are not saved.
    if (dynamicDataSet) {
        KovaDialogService::instance()->warning(parent, QStringLiteral("提示信息"),
                                               QStringLiteral("部分数据被动态设置，不能保存！"));
        return false;
    }
    return unreadRowsMayBeDropped(parent);
}

bool logAndBackUp(QWidget* parent, const QDateTime& now, bool saveAs)
{
    // The file as it is now: one that is gone or cannot be written is told as such; another
    // program's change is overwritten by a Save only when the user agrees (a Save As leaves the
    // file's network as it is).
    if (NetworkDatabase::inFiles() && gDB.isOpen()) {
        const QString refusal = whyNotWritable(gDB.databaseName());
        const bool copyOnly = saveAs && QFileInfo::exists(gDB.databaseName());
        if (!refusal.isEmpty() && !copyOnly) {
            KovaDialogService::instance()->warning(parent, QStringLiteral("提示信息"), refusal);
            return false;
        }
        if (!saveAs && !mayOverwrite(parent))
            return false;
        // A Save As reads the file it leaves only: its log row goes into the new file with the
        // network (NetworkWriter::writeAs).
        if (saveAs)
            return backUp(now);
    }

    // The log row; a file whose header is still scrambled is made plain (as a whole file renamed
    // into place) and the row written once more.
    QString cause;
    bool logged = writeLogRow(now, &cause);
    if (!logged && NetworkDatabase::inFiles()) {
        const QString name = gDB.databaseName();
        QString again;
        // Only a scrambled header is toggled: a plain file that refused the row (a full disk)
        // stays as it is.
        if (!NetFileSafety::headerIsPlain(name)) {
            gDB.close();
            NetFileSafety::toggleHeaderSafely(gDB, name, 0);
            NetworkDatabase::reopen(gDB, name);
            logged = gDB.isOpen() && writeLogRow(now, &again);
        }
        if (!logged) {
            QString text = whyNotWritable(name);
            const QLatin1String full("database or disk is full");
            if (text.isEmpty() && (cause.contains(full) || again.contains(full)))
                text = QStringLiteral("磁盘空间已满，无法保存！路网文件未作任何改动。");
            if (text.isEmpty() && (NetFileSafety::isHeldLocked(cause) || NetFileSafety::isHeldLocked(again)))
                text = NetFileSafety::heldFileSaveText(name);
            if (text.isEmpty())
                text = QStringLiteral("路网文件版本较高或已被另一程序关闭，无法保存！");
            KovaDialogService::instance()->warning(parent, QStringLiteral("提示信息"), text);
            return false;
        }
    }
    noteFileWritten();
    return backUp(now);
}

} // namespace NetworkSave
