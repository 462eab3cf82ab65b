// The file controller's commands for multi-network databases: export of the scene's network as a
// new network of a PostgreSQL database, opening a network of the server by its id, and the
// upgrade of a single-network file into a new schema-6 file; and the CSV export of the network
// structure. The writing is the network writer's with the save's progress view observing it, the
// reading the network reader's with the open's. GUI thread only.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>

#include <functional>

#include "Configuration.h"
#include "FileHelper.h"
#include "GraphicsScene.h"
#include "KOVA.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaSimuGlobals.h"
#include "Net.h"
#include "NetFileCommands.h"
#include "NetFileController.h"
#include "NetFileSafety.h"
#include "NetStructureCsv.h"
#include "NetworkDatabase.h"
#include "NetworkRunSettings.h"
#include "NetworkWriter.h"
#include "SaveDataWatcherWindow.h"
#include "WindowDocumentHooks.h"

namespace {

const QString kTitle = QStringLiteral("提示信息");
const QString kExportConnection = QStringLiteral("dbpgsql");

// Lines of the form `"key":value` appended to a sentence, as the help texts show them.
QString helpText(const QString& sentence, const QList<QPair<QString, QString>>& lines)
{
    QString text = sentence + QLatin1Char(':');
    for (const auto& line : lines)
        text += QStringLiteral("\n\"%1\":%2").arg(line.first, line.second);
    return text;
}

QString quoted(const char* text)
{
    return QLatin1Char('"') + QLatin1String(text) + QLatin1Char('"');
}

// Closes gDB and forgets every connection of the application.
void closeAllConnections()
{
    gDB.close();
    gDB = QSqlDatabase();
    for (const QString& name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
}

// The export target of the "__pgdb" keys of the configuration file, opened as gDBForBackup.
// The password is handed to the driver only; it is never logged or shown.
bool openExportTarget(QString& reason)
{
    const QJsonObject config = FileHelper::readConfigFile();
    const auto text = [&config](const char* key) {
        const QJsonValue value = config.value(QLatin1String(key));
        return value.isUndefined() || value.isNull() ? QString() : value.toVariant().toString();
    };
    const QJsonValue portValue = config.value(QLatin1String("__pgdbport"));
    const int port = portValue.isUndefined() || portValue.isNull() ? 5432 : portValue.toVariant().toInt();

    gDBForBackup = QSqlDatabase::addDatabase(text("__pgdbdriver"), kExportConnection);
    gDBForBackup.setHostName(text("__pgdbhost"));
    gDBForBackup.setPort(port);
    gDBForBackup.setDatabaseName(text("__pgdbname"));
    gDBForBackup.setUserName(text("__pgdbuser"));
    gDBForBackup.setPassword(text("__pgdbpassword"));
    if (!gDBForBackup.open() || gDBForBackup.lastError().isValid()) {
        reason = gDBForBackup.lastError().text();
        return false;
    }
    // A single-network database would lose its network to the new one: only a multi-network
    // database receives an export.
    if (!NetworkDatabase::holdsSeveralNetworks(gDBForBackup)) {
        reason = QStringLiteral("目标数据库不是多路网数据库（DB6）");
        return false;
    }
    return true;
}

// A write through the network writer with the main window's save view observing it (false
// without the view, as the commands never wrote without it).
bool writeWithSaveView(const std::function<bool(NetworkWriter&)>& write)
{
    if (!gpSaveDataWatcherWindow)
        return false;
    WindowDocumentHooks hooks(gpSaveDataWatcherWindow->mainWindow(), gpSaveDataWatcherWindow);
    NetworkWriter writer(gpSaveDataWatcherWindow, &hooks);
    return write(writer);
}

void closeExportTarget()
{
    gDBForBackup.close();
    gDBForBackup = QSqlDatabase();
    QSqlDatabase::removeDatabase(kExportConnection);
}

// "city.kova", "city" and "city.backup" give "city_ver6.kova" in the same folder.
QString upgradeTargetPath(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".kova");
    return path.left(path.lastIndexOf(QLatin1Char('.'))) + QStringLiteral("_ver6.kova");
}

// Every global setting of the network into db under netId, each in its own transaction.
bool writeGlobalSettings(QSqlDatabase& db, long netId)
{
    bool ok = NetworkRunSettings::writeAll(db, netId);
    ok = NetworkDatabase::storeDisplayFlags(db) && ok;
    return ok;
}

} // namespace

void NetFileController::expToPostgreSql()
{
    KovaDialogService* dialogs = KovaDialogService::instance();
    if (!gpScene || gpScene->mlGLink.isEmpty()) {
        dialogs->warning(&mWindow, kTitle, QStringLiteral("当前路网没有数据"), QMessageBox::Ok);
        return;
    }
    const QString xxx = quoted("xxx");
    dialogs->information(
        &mWindow, kTitle,
        helpText(QStringLiteral("请在PostgreSql准备好KOVARI路网结构数据库，并在config.json文件里正确配置如下参数"),
                 {{QStringLiteral("__pgdbhost"), quoted("127.0.0.1")},
                  {QStringLiteral("__pgdbport"), QStringLiteral("5432")},
                  {QStringLiteral("__pgdbdriver"), quoted("QPSQL")},
                  {QStringLiteral("__pgdbname"), xxx},
                  {QStringLiteral("__pgdbuser"), xxx},
                  {QStringLiteral("__pgdbpassword"), xxx}}),
        QMessageBox::Ok);

    // The target is opened and written before the network file is closed: a target that cannot
    // be reached or written is reported and the window goes on with its file.
    QString reason;
    bool exported = openExportTarget(reason);
    if (exported) {
        exported = writeWithSaveView([&reason](NetworkWriter& writer) {
            const bool written = writer.writeToDatabase(gDBForBackup);
            if (!written && !writer.failures().isEmpty())
                reason = writer.failures().last().errorText;
            return written;
        });
    }
    closeExportTarget();
    if (!exported) {
        dialogs->warning(&mWindow, kTitle,
                         QStringLiteral("路网数据未能导入到PostgreSql，当前路网文件保持打开%1")
                             .arg(reason.isEmpty() ? QString() : QStringLiteral("：") + reason),
                         QMessageBox::Ok);
        return;
    }

    // The network now lives on the server; the file is closed and the scene keeps the network.
    closeAllConnections();
    dialogs->information(&mWindow, kTitle,
                         helpText(QStringLiteral("路网数据已导入到PostgreSql，请关闭KOVARI，正确配置config.json中如下"
                                                 "默认参数，打开KOVARI可自动加载导入到PostgreSql中的路网数据"),
                                  {{QStringLiteral("__dbhost"), quoted("127.0.0.1")},
                                   {QStringLiteral("__dbport"), QStringLiteral("5432")},
                                   {QStringLiteral("__dbdriver"), quoted("QPSQL")},
                                   {QStringLiteral("__dbname"), xxx},
                                   {QStringLiteral("__dbuser"), xxx},
                                   {QStringLiteral("__dbpassword"), xxx},
                                   {QStringLiteral("__netid"), QStringLiteral("xxx")}}),
                         QMessageBox::Ok);
}

void NetFileController::openPostgreSql(long& netId)
{
    const QJsonValue configured = mWindow.config().value(QStringLiteral("__netid"));
    if (netId < 0 && !configured.isUndefined() && !configured.isNull())
        netId = long(configured.toVariant().toLongLong());
    // What the read would refuse is found before the open network is given up.
    const QStringList failures = NetFileSafety::serverOpenFailures(gDB, netId);
    if (!failures.isEmpty()) {
        KovaDialogService::instance()->critical(
            &mWindow, QStringLiteral("错误信息"),
            NetFileSafety::refusedOpenText(QStringLiteral("%1 路网 %2").arg(gDB.databaseName()).arg(netId), failures),
            QMessageBox::Ok);
        return;
    }
    const ItemDisposal::Hold loading = gpScene->holdReleasedItems();
    readNetwork(QString(), netId);
    // The probe's snapshot is the open's to take; an open that ended before its read leaves it.
    NetFileSafety::releaseServerVouch();
    mWindow.doKovaPluginChanged();
}

void NetFileController::updateToDB6()
{
    KovaDialogService* dialogs = KovaDialogService::instance();
    if (!gDB.isOpen())
        return;
    const int version = NetworkDatabase::schemaVersion();
    if (version >= 6) {
        dialogs->warning(
            &mWindow, kTitle,
            QStringLiteral("当前路网版本为DB%0，无需升级").replace(QLatin1String("%0"), QString::number(version)),
            QMessageBox::Ok);
        return;
    }
    const QString source = gDB.databaseName();
    const QString target = upgradeTargetPath(source);
    const auto fail = [&](const QString& what) {
        dialogs->warning(&mWindow, kTitle,
                         QStringLiteral("升级到DB6失败（%1），当前路网文件保持打开：%2").arg(what, source),
                         QMessageBox::Ok);
    };
    if (!NetFileCommands::createNetFileWithResource(target, 6, false)) {
        fail(QStringLiteral("无法创建文件%1").arg(target));
        return;
    }
    const QList<Logger> log = NetworkDatabase::readLogRows(gDB, gNet.id());

    closeAllConnections();
    const long netId = gNet.id();
    bool ok = NetworkDatabase::reopen(gDB, target);
    // The network, the global settings and the operation log must all reach the new file;
    // otherwise the incomplete file goes and the window goes on with the file it had.
    ok = ok && writeWithSaveView([netId](NetworkWriter& writer) {
             const bool written = writer.write(gDB, netId, false);
             if (gpSaveDataWatcherWindow)
                 gpSaveDataWatcherWindow->close();
             return written;
         });
    ok = ok && writeGlobalSettings(gDB, netId);
    ok = ok &&
         NetworkDatabase::writeLogRows(gDB, netId, log, QStringLiteral("updateToDBVer6"), QDateTime::currentDateTime());
    if (!ok) {
        closeAllConnections();
        QFile::remove(target);
        NetworkDatabase::reopen(gDB, source);
        fail(QStringLiteral("写入%1时发生错误").arg(target));
        return;
    }

    const QString title = mWindow.windowTitle();
    const int cut = title.indexOf(QLatin1String("--"));
    if (cut > 0)
        mWindow.setWindowTitle(QStringLiteral("%1--%2").arg(title.left(cut), target));
    afterChangeNetFile();
}

void NetFileController::doExportNetStructure()
{
    const QString folder = NetStructureCsv::exportFolder(QDateTime::currentDateTime(), gDB.databaseName());
    const double scale = gNet.config() ? gNet.config()->scale : 1.0;
    const QStringList failed = NetStructureCsv::exportScene(folder, scale);
    const QObject* origin = sender();
    const bool fromMenu = origin && origin->objectName() == QLatin1String("actionExpNetStruct");
    if (!failed.isEmpty()) {
        qWarning().noquote() << "network structure export: could not write" << failed.join(QStringLiteral(", "));
        if (fromMenu)
            KovaDialogService::instance()->warning(
                &mWindow, kTitle,
                QStringLiteral("路网结构导出失败，无法写入：\n%1").arg(failed.join(QLatin1Char('\n'))),
                QMessageBox::Yes);
        return;
    }
    if (fromMenu)
        KovaDialogService::instance()->information(
            &mWindow, kTitle,
            QStringLiteral("路网结构已导出\n%1").arg(QDir::toNativeSeparators(QDir::cleanPath(folder))),
            QMessageBox::Yes);
}
