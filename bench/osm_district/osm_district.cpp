// Timing program of the map import's creation side through the main window: a synthetic district
// (by default 60 x 60 streets with 7 nodes a block, about 53,000 nodes, written by
// tools/gen_osm_city.py) processed into the intermediate road file, read back and analysed, then
// its links and connectors created in the window's temporary network through the network interface,
// under the creation's progress dialogs. Prints each step and links and connectors per second.
// Aim: no slower per link than net_build's 10,000 links (6 to 11 s, 0.6 to 1.1 ms a link).
// Usage: osm_district [streets]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "BenchLargeWindowNet.h"
#include "FileHelper.h"
#include "GraphicsScene.h"
#include "KOVA.h"
#include "KovaCommandLine.h"
#include "KovaWinGlobals.h"
#include "NetFileController.h"
#include "TileNetAnalyser.h"
#include "TileNetGraph.h"

namespace {

QByteArray generate(const QStringList& args)
{
    QProcess gen;
    gen.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(KOVA_SOURCE_DIR "/tools/gen_osm_city.py")} + args);
    if (!gen.waitForFinished(600000) || gen.exitCode() != 0) {
        std::fprintf(stderr, "gen_osm_city.py failed: %s\n", gen.readAllStandardError().constData());
        return QByteArray();
    }
    return gen.readAllStandardOutput();
}

} // namespace

int main(int argc, char** argv)
{
    KovaCommandLine commandLine(QStringLiteral("osm_district"),
                                QStringLiteral("Imports a generated district through the map import, timed."));
    commandLine.addPositional(QStringLiteral("streets"),
                              QStringLiteral("Streets of the generated district (default 60)."),
                              QStringLiteral("[streets]"));
    if (const int code = commandLine.parse(argc, argv); code >= 0)
        return code;
    QTemporaryDir home;
    benchwin::prepareEnvironment(home);
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    const QString streets = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("60");
    const QStringList grid{"--streets", streets, "--points", "7"};
    const QByteArray answer = generate(grid);
    const QList<QByteArray> box = generate(grid + QStringList{"--bbox"}).trimmed().split(' ');
    if (answer.isEmpty() || box.size() != 4)
        return 1;

    FileHelper::setBaseDirPath(home.path() + QStringLiteral("/base/"));
    for (const QString& dir : {FileHelper::dataDir(), FileHelper::backupDir(), FileHelper::tempDir()})
        QDir().mkpath(dir);
    benchwin::SilentDialogs dialogs;
    KovaDialogService::setInstance(&dialogs);
    auto* window = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
    QMetaObject::invokeMethod(&window->netFiles(), "closeNet", Qt::DirectConnection); // the temporary network an import fills

    const OsmArea area = OsmArea::fromCorners(box[0].toDouble(), box[3].toDouble(), box[2].toDouble(), box[1].toDouble());
    const QString roadFile = home.filePath(QStringLiteral("roads.json"));
    QElapsedTimer clock;
    clock.start();
    QString error;
    TileNetRawData raw(area, 3);
    if (!raw.readAnswer(answer, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const size_t nodes = raw.nodes.size();
    raw.process();
    TileNetGraph graph(area, std::move(raw.nodes), std::move(raw.ways));
    if (!graph.build(&error) || !graph.write(roadFile, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const qint64 tProcess = clock.elapsed();
    TileNetAnalyser analyser;
    if (!analyser.readRoadFile(roadFile, &error) || !analyser.analyse(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const qint64 tAnalyse = clock.elapsed();
    analyser.createNetwork();
    const qint64 tCreate = clock.elapsed();

    const int links = int(gpScene->mlGLink.size());
    const int connectors = int(gpScene->mlGConnector.size());
    const double createS = (tCreate - tAnalyse) / 1e3;
    std::printf("nodes %zu: %d links, %d connectors\n", nodes, links, connectors);
    std::printf("download side %.2f s, road file read + analysis %.2f s, creation %.2f s\n", tProcess / 1e3,
                (tAnalyse - tProcess) / 1e3, createS);
    std::printf("creation: %.0f links/s, %.0f connectors/s, %.2f ms a link with its connectors (aim 0.6 to 1.1)\n",
                links / createS, connectors / createS, createS * 1e3 / std::max(1, links));
    delete window;
    return links > 0 ? 0 : 1;
}
