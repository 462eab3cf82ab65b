// The ways into the network loader: a file whose header may be scrambled, a plain file, a
// network on a PostgreSQL server, a silent load for recovery and a single header toggle.
#include <QFileInfo>
#include <QTimer>

#include "DBTools.h"
#include "GraphicsScene.h"
#include "GuiInterface.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "Net.h"
#include "NetFileSafety.h"
#include "OpenFileWatcherWindow.h"
#include "SecondaryWindows.h"

QString OpenFileWatcherWindow::failureText(const QString& head)
{
    QString text = head;
    if (!DBTools::mlCallDbResult.isEmpty())
        text += QStringLiteral("( %1 )").arg(DBTools::mlCallDbResult.last().errorText);
    return text;
}

void OpenFileWatcherWindow::closePreviousDatabase(QSqlDatabase& db, bool keepConnection)
{
    const QString previous = db.databaseName();
    const QString driver = db.driverName();
    const bool kept = keepConnection && db.isOpen() && driver == QLatin1String("QPSQL");
    const QString keptName = kept ? db.connectionName() : QString();
    if (!kept) {
        db.close();
        db = QSqlDatabase(); // a connection removed while a handle refers to it stays "in use"
    }
    // The probe of the server network about to be opened stays until the open's read holds its
    // snapshot.
    const QString probe = NetFileSafety::heldServerProbeName();
    for (const QString& name : QSqlDatabase::connectionNames())
        if (name != probe && name != keptName)
            QSqlDatabase::removeDatabase(name);
    // The file of the previous network is stored scrambled again, through a whole copy.
    if (driver == QLatin1String("QSQLITE") && QFileInfo(previous).isFile())
        NetFileSafety::scrambleFileSafely(db, previous);
}

void OpenFileWatcherWindow::openWindow(QString path, long netId, bool center)
{
    if (center && gpKovaInterface && gpKovaInterface->guiInterface()) {
        GuiInterface* gui = gpKovaInterface->guiInterface();
        move(int((gui->winWidth() - 430) * 0.5), int((gui->winHeight() - 123) * 0.5));
    }
    mNetPath = path;
    mNetId = netId;
    // On the screen before the load starts (a short load hides it again at once). Once it is
    // exposed it has painted: the load starts at the first turn of the window's own event loop,
    // with no wait of its own.
    SecondaryWindows::showExposed(this);
    if (!path.isEmpty())
        QTimer::singleShot(0, this, SLOT(openFileByKey()));
    else if (DBTools::mDbDriver == QLatin1String("QPSQL"))
        QTimer::singleShot(0, this, SLOT(openPostgreSql()));
    else
        return;
    exec();
}

void OpenFileWatcherWindow::openFileByKey()
{
    mOpenMode = QStringLiteral("openFileByKey");
    if (gDB.isOpen()) {
        gpScene->init();
        closePreviousDatabase(gDB);
    }
    if (QFileInfo::exists(mNetPath)) {
        bool loaded = openFile(gDB, -1);
        // Why the file as it is was not opened (each open clears the failures recorded before).
        const QString firstReason =
            loaded || DBTools::mlCallDbResult.isEmpty() ? QString() : DBTools::mlCallDbResult.last().errorText;
        // Each header variant is tried on the file renamed into place whole; a failed try
        // puts the bytes back the same way, so the file on disk is never half toggled.
        // A file that opened but whose read failed is no other variant's: none is tried.
        auto toggle = [this](int version) { return NetFileSafety::toggleHeaderSafely(gDB, mNetPath, version); };
        if (!loaded && !mbReadRefused && toggle(0)) {
            loaded = openFile(gDB, -1);
            if (!loaded) {
                toggle(0);
                if (!mbReadRefused && DBTools::dbVer() == 2 && toggle(1)) {
                    loaded = openFile(gDB, -1);
                    if (!loaded && !mbReadRefused && toggle(0)) {
                        loaded = openFile(gDB, -1);
                        if (!loaded)
                            toggle(0);
                    }
                    if (!loaded)
                        toggle(1);
                }
            }
        }
        if (loaded) {
            emit forLoadedNetFile();
        } else if (!mbReadRefused) { // a refused read has told the user already
            // Every header variant failed: the reasons of all of them, so that the one of the file
            // as it is (a refusal of its contents) is not hidden behind "not a database" of the
            // variants tried after it.
            QStringList reasons;
            if (!firstReason.isEmpty())
                reasons.append(firstReason);
            if (!DBTools::mlCallDbResult.isEmpty() && !reasons.contains(DBTools::mlCallDbResult.last().errorText))
                reasons.append(DBTools::mlCallDbResult.last().errorText);
            const QString head = QStringLiteral("打开数据文件时发生错误");
            KovaDialogService::instance()->critical(
                nullptr, QStringLiteral("错误信息"),
                reasons.isEmpty() ? failureText(head)
                                  : QStringLiteral("%1( %2 )").arg(head, reasons.join(QStringLiteral("; "))),
                QMessageBox::Yes);
        }
    }
    hide();
    emit signalCloseWindow();
}

void OpenFileWatcherWindow::openPostgreSql()
{
    if (gDB.isOpen()) {
        // The scene's own empty-out: a plain clear of the toolkit scene would also delete the
        // background and grid items the scene keeps for its whole life. The old links and
        // connectors go after the load (KOVA::openPostgreSql holds them back meanwhile).
        gpScene->initReleasingLater();
        Net::releaseNet();
        // A probe held for this network connected to the same server, database and account as
        // the window's connection: the open keeps that connection rather than connecting again.
        mbKeepServerConnection = !NetFileSafety::takeServerVouch(gDB, mNetId).isEmpty();
        closePreviousDatabase(gDB, mbKeepServerConnection);
    }
    const bool loaded = openFile(gDB, int(mNetId));
    mbKeepServerConnection = false;
    if (loaded)
        emit forLoadedNetFile();
    else if (!mbReadRefused) // a refused read has told the user already
        KovaDialogService::instance()->critical(nullptr, QStringLiteral("错误信息"),
                                                failureText(QStringLiteral("打开数据库时发生错误")), QMessageBox::Yes);
    hide();
    emit signalCloseWindow();
}

void OpenFileWatcherWindow::openFileByPath(QSqlDatabase& db, QString path, long netId)
{
    mOpenMode = QStringLiteral("openFileByPath");
    mNetPath = path;
    mNetId = netId;
    if (db.isOpen()) {
        gpScene->init();
        closePreviousDatabase(db);
        resetMainWindowTitle();
    }
    openFile(db, -1);
    emit signalCloseWindow();
}

bool OpenFileWatcherWindow::openWindowForRecover(QSqlDatabase& db, long netId, bool center)
{
    if (netId < 0)
        return false;
    if (center && gpKovaInterface && gpKovaInterface->guiInterface()) {
        GuiInterface* gui = gpKovaInterface->guiInterface();
        move(int((gui->winWidth() - 430) * 0.5), int((gui->winHeight() - 123) * 0.5));
    }
    mNetId = netId;
    if (DBTools::mDbDriver == QLatin1String("QSQLITE")) {
        const bool result = openFile(db, int(netId));
        emit signalCloseWindow();
        return result;
    }
    if (DBTools::mDbDriver == QLatin1String("QPSQL")) {
        openPostgreSql();
        return true;
    }
    emit signalCloseWindow();
    return false;
}

bool OpenFileWatcherWindow::encryptFile(QString path)
{
    return NetFileSafety::toggleHeaderSafely(gDB, path, 0);
}
