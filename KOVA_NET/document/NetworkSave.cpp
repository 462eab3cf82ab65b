#include "NetworkSave.h"

#include <QSqlDatabase>
#include <QStringList>

#include "FileHelper.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "Net.h"
#include "NetFileSafety.h"
#include "NetworkDatabase.h"
#include "NetworkReader.h"

namespace NetworkSave {

namespace {

bool writeLogRow(const QDateTime& now)
{
    return NetworkDatabase::writeLogRow(gDB, gNet.id(), QStringLiteral("log"), now, true);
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

bool logAndBackUp(QWidget* parent, const QDateTime& now)
{
    // The log row; a file whose header is still scrambled is made plain (as a whole file renamed
    // into place) and the row written once more.
    bool logged = writeLogRow(now);
    if (!logged && NetworkDatabase::inFiles()) {
        const QString name = gDB.databaseName();
        gDB.close();
        NetFileSafety::toggleHeaderSafely(gDB, name, 0);
        NetworkDatabase::reopen(gDB, name);
        logged = gDB.isOpen() && writeLogRow(now);
        if (!logged) {
            KovaDialogService::instance()->warning(parent, QStringLiteral("提示信息"),
                                                   QStringLiteral("路网文件版本较高或已被另一程序关闭，无法保存！"));
            return false;
        }
    }
    NetFileSafety::killPoint(NetFileSafety::BeforeBackup);

    // Backups of a network file.
    if (NetworkDatabase::inFiles())
        NetFileSafety::makeBackup(gDB, gsDbPath.isEmpty() ? gDB.databaseName() : gsDbPath, FileHelper::backupDir(),
                                  now);
    NetFileSafety::killPoint(NetFileSafety::BackupDone);
    return true;
}

} // namespace NetworkSave
