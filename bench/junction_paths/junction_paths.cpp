// Timing program of the junction model's static paths and path flows: the 10 x 10 grid sample
// network built in memory (40 entry and 40 exit links), the network-wide search with five paths
// per entry/exit pair as the static path dialog runs it, the paths applied as decision points and
// routes, and one path-flow estimation over those routes with counts on every tenth connector.
// Prints the build time, the search time with the pairs and paths found, the time of the path
// tables and their application, and the estimation's time. Usage: junction_paths [--paths N]
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "GraphicsScene.h"
#include "IConnector.h"
#include "JunctionAlgorithm.h"
#include "JunctionRecords.h"
#include "KovaCommandLine.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaPlatform.h"
#include "KovaTestNetInterface.h"
#include "Net.h"
#include "NetworkFile.h"
#include "PathFlows.h"
#include "SampleNets.h"
#include "StaticPaths.h"

int main(int argc, char** argv)
{
    KovaCommandLine commandLine(QStringLiteral("junction_paths"),
                                QStringLiteral("Times the junction model's static paths and path flows on the grid."));
    commandLine.addOptions({
        {{QStringLiteral("paths")}, QStringLiteral("N"), QStringLiteral("Paths per entry and exit pair (default 5).")},
    });
    if (const int code = commandLine.parse(argc, argv); code >= 0)
        return code;
    KovaPlatform::chooseOffscreenPlatform(true); // timed without a display's drawing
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
        !NetworkFile::ofOpenNetwork().open(gDB, path, true)) {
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

    // The dialogs' way: the tables of the search, then the paths made the network's routes.
    gpJunctionAlgorithm = QSharedPointer<JunctionAlgorithm>::create();
    gpJunctionAlgorithm->minPathNum = pathsWanted;
    timer.restart();
    computeStaticPaths();
    const double tableSeconds = timer.nsecsElapsed() / 1e9;
    timer.restart();
    const StaticPathApplication applied = applyStaticPaths(nullptr, StaticPathOptions{});
    const double applySeconds = timer.nsecsElapsed() / 1e9;
    std::printf("static paths with their tables: %.2f s; applied in %.2f s: %d decision points, %d routes\n",
                tableSeconds, applySeconds, applied.decisionPoints, applied.routes);

    QMap<int, int> counts;
    for (int i = 0; i < grid.connectors.size(); i += 10)
        counts.insert(static_cast<int>(grid.connectors.at(i)->id()), 200);
    gmFlowTimeIntervals.insert(1, {1, 3600});
    QMap<int, double> flows;
    timer.restart();
    gpJunctionAlgorithm->calculateFlows(counts, 1, flows);
    const double estimationSeconds = timer.nsecsElapsed() / 1e9;
    double worst = 0;
    for (auto it = ghConnectorRelativeErrors.cbegin(); it != ghConnectorRelativeErrors.cend(); ++it)
        worst = std::max(worst, it.value());
    std::printf("path-flow estimation, %d routes, %d counted connectors, %d iterations at most: %.3f s "
                "(largest relative error %.3f)\n",
                flows.size(), counts.size(), gpJunctionAlgorithm->maxIterateNum + 1, estimationSeconds, worst);
    gpJunctionAlgorithm.reset();
    gpScene = nullptr;
    return 0;
}
