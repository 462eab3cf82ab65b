// Timing program of the junction model's static path search: the 10 x 10 grid sample network
// built in memory (40 entry and 40 exit links) and the network-wide search with five paths per
// entry/exit pair, as the static path dialog runs it. Prints the build time, the search time, the
// pairs and paths found. Usage: junction_paths [--paths N]
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "GraphicsScene.h"
#include "IConnector.h"
#include "JunctionAlgorithm.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaTestNetInterface.h"
#include "Net.h"
#include "SampleNets.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int pathsWanted = 5;
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--paths"));
    if (at >= 0 && at + 1 < args.size())
        pathsWanted = args.at(at + 1).toInt();
    if (pathsWanted <= 0) {
        std::fprintf(stderr, "usage: junction_paths [--paths N > 0]\n");
        return 2;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.kova"));
    QString error;
    if (!dir.isValid() || !DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error) ||
        !DBTools::openDatabase(gDB, path, true)) {
        std::fprintf(stderr, "cannot open a network file: %s\n", qPrintable(error));
        return 1;
    }
    gNet.config()->scale = 1;
    GraphicsScene scene(GraphicsScene::WithToolkitScene);
    gpScene = &scene;
    kovatest::NetInterfaceScope net;

    QElapsedTimer timer;
    timer.start();
    const samplenets::SampleNetwork grid = samplenets::buildGrid(gpKovaInterface->netInterface());
    const double buildSeconds = timer.nsecsElapsed() / 1e9;
    if (!grid.ok()) {
        std::fprintf(stderr, "grid not built: %s\n", qPrintable(grid.error));
        return 1;
    }

    JunctionAlgorithm algorithm;
    algorithm.minPathNum = pathsWanted;
    timer.restart();
    const JunctionPathMap paths = algorithm.searchPaths(grid.connectors, grid.links);
    const double searchSeconds = timer.nsecsElapsed() / 1e9;
    int pathCount = 0;
    for (const auto& list : paths)
        pathCount += list.size();
    std::printf("grid built in %.2f s; %d entry and %d exit links\n", buildSeconds, grid.entryLinks.size(),
                grid.exitLinks.size());
    std::printf("static path search, %d paths per pair wanted: %.2f s, %d pairs, %d paths\n", pathsWanted,
                searchSeconds, paths.size(), pathCount);
    gpScene = nullptr;
    return 0;
}
