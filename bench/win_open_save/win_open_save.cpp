// Timing program of saving and opening a network file: 100 parallel roads of 100 links each
// (10,000 two-lane links of 280 m, joined end to end by connectors) are built with NetBuilder
// in a file made from the shipped template, saved by the saver window's writer in one
// transaction, and opened again by the network loader. Prints the save, the database open
// with its in-place upgrade probes, and the whole load (records and scene items). Aim: under
// 3 s for the save and for the load.
// Usage: win_open_save [roads] [linksPerRoad]
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVector3D>

#include <cstdio>
#include <cstdlib>

#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "KovaDbGlobals.h"
#include "Net.h"
#include "NetBuilder.h"
#include "OpenFileWatcherWindow.h"
#include "SaveDataWatcherWindow.h"

int main(int argc, char** argv)
{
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
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/win_open_save.kova");
    QString error;
    if (!dir.isValid() || !DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error) ||
        !DBTools::openDatabase(gDB, path, true)) {
        std::fprintf(stderr, "cannot make the network file: %s\n", qPrintable(error));
        return 1;
    }
    gsDbPath = path;
    gNet.config()->scale = 1;
    GraphicsScene scene(GraphicsScene::WithToolkitScene);
    gpScene = &scene;

    for (int r = 0; r < roads; ++r) {
        GLink* previous = nullptr;
        for (int i = 0; i < perRoad; ++i) {
            const float x = float(i * 300);
            const float y = float(r * 50);
            Link* record = gNetBuilder.createLink(gDB, QString(), {QVector3D(x, y, 0), QVector3D(x + 280, y, 0)},
                                                  {3.5, 3.5}, error);
            if (!record) {
                std::fprintf(stderr, "createLink failed: %s\n", qPrintable(error));
                return 1;
            }
            GLink* link = gNetBuilder.wrapLink(record, true);
            if (previous) {
                Connector* joint =
                    gNetBuilder.createConnector(gDB, QString(), previous->id(), link->id(), {1, 2}, {1, 2}, error);
                if (!joint || !gNetBuilder.wrapConnector(joint, true)) {
                    std::fprintf(stderr, "createConnector failed: %s\n", qPrintable(error));
                    return 1;
                }
            }
            previous = link;
        }
    }
    std::printf("links %d, connectors %d\n", int(scene.mlGLink.size()), int(scene.mlGConnector.size()));

    SaveDataWatcherWindow saver;
    QElapsedTimer timer;
    timer.start();
    const bool saved = saver.writeNet(gDB, gNet.id(), true);
    std::printf("save (one transaction): %.0f ms%s\n", timer.nsecsElapsed() / 1e6, saved ? "" : " FAILED");

    gDB.close();
    timer.restart();
    const bool opened = DBTools::openDatabase(gDB, path, false);
    std::printf("database open with upgrade probes: %.0f ms%s\n", timer.nsecsElapsed() / 1e6, opened ? "" : " FAILED");
    gDB.close();

    timer.restart();
    OpenFileWatcherWindow loader;
    loader.openFileByPath(gDB, path, -1);
    std::printf("load (database and scene items): %.0f ms, links %d, connectors %d%s\n", timer.nsecsElapsed() / 1e6,
                int(scene.mlGLink.size()), int(scene.mlGConnector.size()), loader.isLoaded() ? "" : " FAILED");
    gpScene = nullptr;
    return saved && opened && loader.isLoaded() ? 0 : 1;
}
