/*
 * Prepares a benchmark process and builds the network it measures. Arguments and environment come
 * before the application object; openBuiltNetwork then sets up the folders, installs the dialog
 * service, opens a copied template through the window's file controller and has buildNetwork fill
 * it. The steps share the globals gDB, gNet and gpScene, so their order matters.
 */
#include "BenchLargeWindowNet.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QVector3D>

#include <cstdio>

#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "FileHelper.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "IdAllocator.h"
#include "IdTable.h"
#include "KOVA.h"
#include "KovaCommandLine.h"
#include "KovaDbGlobals.h"
#include "KovaPlatform.h"
#include "Net.h"
#include "NetBuilder.h"
#include "NetFileController.h"

namespace benchwin {

int parseNetSizeArguments(KovaCommandLine& commandLine, int argc, char** argv)
{
    commandLine.addPositional(QStringLiteral("roads"), QStringLiteral("Roads (default 100)."),
                              QStringLiteral("[roads]"));
    commandLine.addPositional(QStringLiteral("linksPerRoad"), QStringLiteral("Links per road (default 100)."),
                              QStringLiteral("[linksPerRoad]"));
    return commandLine.parse(argc, argv);
}

KovaDialogAnswer SilentDialogs::exec(const KovaDialogRequest& request)
{
    if (request.isMessageBox())
        std::fprintf(stderr, "dialog: %s\n", qPrintable(request.text));
    return defaultAnswer(request);
}

double ms(qint64 ns)
{
    return ns / 1e6;
}

void prepareEnvironment(const QTemporaryDir& home)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    KovaPlatform::chooseOffscreenPlatform(true); // timed without a display's drawing
}

namespace {
// The roads, each a chain of links joined end to end.
bool buildNetwork(int roads, int perRoad)
{
    QString error;
    for (int r = 0; r < roads; ++r) {
        GLink* previous = nullptr;
        for (int i = 0; i < perRoad; ++i) {
            // Links start every 300 units and are 280 long, which leaves a gap of 20 for the
            // connector; roads lie 50 apart. Link 2 of road 1 runs from x 600 to 880 at y 50.
            const float x = float(i * 300);
            const float y = float(r * 50);
            Link* record = gNetBuilder.createLink(IdAllocator::current(), QString(),
                                                  {QVector3D(x, y, 0), QVector3D(x + 280, y, 0)}, {3.5, 3.5}, error);
            if (!record) {
                std::fprintf(stderr, "createLink failed: %s\n", qPrintable(error));
                return false;
            }
            GLink* link = gNetBuilder.wrapLink(record, true);
            // The first link of a road has nothing to join, so 100 roads of 100 links get 10,000
            // links and 9,900 connectors.
            if (previous) {
                Connector* joint = gNetBuilder.createConnector(IdAllocator::current(), QString(), previous->id(),
                                                               link->id(), {1, 2}, {1, 2}, error);
                // The record is wrapped only when it was created; either failure ends the whole
                // build.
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

KOVA* openBuiltNetwork(const QTemporaryDir& home, const char* name, int roads, int perRoad, SilentDialogs& dialogs,
                       bool shown)
{
    FileHelper::setBaseDirPath(home.path() + QStringLiteral("/base/"));
    QDir().mkpath(FileHelper::dataDir());
    QDir().mkpath(FileHelper::backupDir());
    QDir().mkpath(FileHelper::tempDir());
    // Installed before the window exists, so that a dialog raised while it is being made already
    // gets its automatic answer.
    KovaDialogService::setInstance(&dialogs);

    const QString path = FileHelper::dataDir() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".kova");
    QString error;
    if (!DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error)) {
        std::fprintf(stderr, "cannot make the network file: %s\n", qPrintable(error));
        return nullptr;
    }
    auto* window = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
    if (shown) {
        // The first show opens the window's own network after a short delay: let it, then open ours.
        window->resize(1280, 800);
        window->show();
        QElapsedTimer settle;
        settle.start();
        // Events must keep running here, or the delayed opening would fire later and could replace
        // the network opened below.
        while (settle.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Called by name, so the compiler does not notice a renamed method; the direct connection
    // means the call has finished when the next line checks its outcome.
    QMetaObject::invokeMethod(&window->netFiles(), "openFileByPath", Qt::DirectConnection, Q_ARG(QString, path));
    if (gDB.databaseName() != path || !gpScene) {
        std::fprintf(stderr, "the window did not open %s\n", qPrintable(path));
        return nullptr;
    }
    // Set before building, so that the coordinates count as metres.
    gNet.config()->scale = 1;

    QElapsedTimer timer;
    timer.start();
    IdTable(gDB).setImporting(true).recorded();
    // The result is kept rather than acted on at once, so that import mode is switched off after a
    // failed build too.
    const bool built = buildNetwork(roads, perRoad);
    IdTable(gDB).setImporting(false).recorded();
    std::printf("built %d links, %d connectors in %.0f ms (not part of the aims)\n", int(gpScene->mlGLink.size()),
                int(gpScene->mlGConnector.size()), ms(timer.nsecsElapsed()));
    if (!built)
        return nullptr;
    // As in a session where the network has been on screen: the scene has indexed its items.
    QCoreApplication::processEvents();
    return window;
}

} // namespace benchwin
