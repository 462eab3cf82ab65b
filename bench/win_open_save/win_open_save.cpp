// Timing program of saving and opening a network file through the main window: 100 parallel
// roads of 100 links each (10,000 two-lane links of 280 m, joined end to end by connectors) are
// built with NetBuilder into the network the window has open (a file made from the shipped
// template), saved by the window's Save (log row, backup copy, the saver's one transaction)
// and opened again by the window's open of a file path (the network loader). The ids are
// drawn in the allocator's bulk-import mode while the network is built (the building is not
// what is timed). Prints the save and the open, the open split into the database opening
// with its in-place upgrade, the database reads and the scene building. Aim: under 3 s for
// the save and for the open. Base folder and settings live in a temporary folder.
// Usage: win_open_save [roads] [linksPerRoad]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVector3D>

#include <cstdio>
#include <cstdlib>

#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "FileHelper.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "KOVA.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaInterface.h"
#include "Net.h"
#include "NetBuilder.h"
#include "OpenFileWatcherWindow.h"

namespace {

// Message boxes take their default answer; file dialogs are cancelled.
class SilentDialogs : public KovaDialogService
{
protected:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override
    {
        if (request.isMessageBox())
            std::fprintf(stderr, "dialog: %s\n", qPrintable(request.text));
        return defaultAnswer(request);
    }
};

double ms(qint64 ns)
{
    return ns / 1e6;
}

// The roads, each a chain of links joined end to end.
bool buildNetwork(int roads, int perRoad)
{
    QString error;
    for (int r = 0; r < roads; ++r) {
        GLink* previous = nullptr;
        for (int i = 0; i < perRoad; ++i) {
            const float x = float(i * 300);
            const float y = float(r * 50);
            Link* record = gNetBuilder.createLink(gDB, QString(), {QVector3D(x, y, 0), QVector3D(x + 280, y, 0)},
                                                  {3.5, 3.5}, error);
            if (!record) {
                std::fprintf(stderr, "createLink failed: %s\n", qPrintable(error));
                return false;
            }
            GLink* link = gNetBuilder.wrapLink(record, true);
            if (previous) {
                Connector* joint =
                    gNetBuilder.createConnector(gDB, QString(), previous->id(), link->id(), {1, 2}, {1, 2}, error);
                if (!joint || !gNetBuilder.wrapConnector(joint, true)) {
                    std::fprintf(stderr, "createConnector failed: %s\n", qPrintable(error));
                    return false;
                }
            }
            previous = link;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int roads = argc > 1 ? std::atoi(argv[1]) : 100;
    const int perRoad = argc > 2 ? std::atoi(argv[2]) : 100;
    if (roads < 1 || perRoad < 1) {
        std::fprintf(stderr, "usage: win_open_save [roads >= 1] [linksPerRoad >= 1]\n");
        return 2;
    }
    FileHelper::setBaseDirPath(home.path() + QStringLiteral("/base/"));
    QDir().mkpath(FileHelper::dataDir());
    QDir().mkpath(FileHelper::backupDir());
    QDir().mkpath(FileHelper::tempDir());
    SilentDialogs dialogs;
    KovaDialogService::setInstance(&dialogs);

    const QString path = FileHelper::dataDir() + QStringLiteral("/win_open_save.kova");
    QString error;
    if (!DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error)) {
        std::fprintf(stderr, "cannot make the network file: %s\n", qPrintable(error));
        return 1;
    }
    auto* window = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
    QMetaObject::invokeMethod(window, "openFileByPath", Qt::DirectConnection, Q_ARG(QString, path));
    if (gDB.databaseName() != path || !gpScene) {
        std::fprintf(stderr, "the window did not open %s\n", qPrintable(path));
        return 1;
    }
    gNet.config()->scale = 1;

    QElapsedTimer timer;
    timer.start();
    DBTools::setImporting(true);
    const bool built = buildNetwork(roads, perRoad);
    DBTools::setImporting(false);
    std::printf("built %d links, %d connectors in %.0f ms (not part of the aims)\n", int(gpScene->mlGLink.size()),
                int(gpScene->mlGConnector.size()), ms(timer.nsecsElapsed()));
    if (!built)
        return 1;
    // As in a session where the network has been on screen: the scene has indexed its items.
    QCoreApplication::processEvents();

    timer.restart();
    QMetaObject::invokeMethod(window, "saveNetData", Qt::DirectConnection, Q_ARG(bool, false));
    const qint64 saveNs = timer.nsecsElapsed();
    QSqlQuery count(gDB);
    const int storedLinks =
        count.exec(QStringLiteral("select count(*) from Link")) && count.next() ? count.value(0).toInt() : -1;
    std::printf("save through the window: %.0f ms (%d links stored)%s\n", ms(saveNs), storedLinks,
                storedLinks == gpScene->mlGLink.size() ? "" : " FAILED");

    timer.restart();
    QMetaObject::invokeMethod(window, "openFileByPath", Qt::DirectConnection, Q_ARG(QString, path));
    const qint64 openNs = timer.nsecsElapsed();
    const OpenFileWatcherWindow::LoadTimes load = OpenFileWatcherWindow::lastLoadTimes();
    const int links = gpScene->mlGLink.size();
    std::printf("open through the window: %.0f ms, links %d, connectors %d%s\n", ms(openNs), links,
                int(gpScene->mlGConnector.size()), links == storedLinks ? "" : " FAILED");
    std::printf("  database open and upgrade: %.0f ms\n", ms(load.openAndUpgrade));
    std::printf("  database reads:            %.0f ms\n", ms(load.database));
    std::printf("  scene building:            %.0f ms\n", ms(load.total - load.openAndUpgrade - load.database));
    std::printf("  window around the load:    %.0f ms (its start timer, closing the previous network)\n",
                ms(openNs - load.total));

    const bool ok = storedLinks == links && links == roads * perRoad;
    // The window releases the application interface it made.
    delete window;
    KovaDialogService::setInstance(nullptr);
    return ok ? 0 : 1;
}
