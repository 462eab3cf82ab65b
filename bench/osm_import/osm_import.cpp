// Timing program of the map import's download side: a synthetic city's Overpass answer (by
// default 300 x 300 streets with 7 nodes a block, 1.35 million nodes, about 107 MB, written by
// tools/gen_osm_city.py) parsed once, read, split, projected through PROJ, numbered and written as
// the intermediate road file, then that file read back into the analyser. Prints each step, nodes
// per second and the peak resident memory. Aim: under 25 s (54,000 nodes/s) and under 1.2 GB.
// Usage: osm_import [answer.json [roads.json]]   (without an answer one is generated into a temporary
// folder; with roads.json the road file is kept there, with a fixed creation time, so that two builds'
// files can be compared byte for byte)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

#include "KovaCommandLine.h"
#include "KovaPlatform.h"
#include "TileNetAnalyser.h"
#include "TileNetGraph.h"

namespace {

double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    KovaCommandLine commandLine(QStringLiteral("osm_import"),
                                QStringLiteral("Analyses a map answer and builds its roads, timed."));
    commandLine.addPositional(QStringLiteral("answer"), QStringLiteral("The map answer (default: one generated)."),
                              QStringLiteral("[answer]"));
    commandLine.addPositional(QStringLiteral("roads"),
                              QStringLiteral("The road file written (default: a temporary one)."),
                              QStringLiteral("[roads]"));
    if (const int code = commandLine.parse(argc, argv); code >= 0)
        return code;
    KovaPlatform::chooseOffscreenPlatform(true); // timed without a display's drawing
    QApplication app(argc, argv); // the analyser is a (never shown) widget
    QTemporaryDir dir;
    QString answerPath = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath("city.json");
    if (argc <= 1) {
        QProcess gen;
        gen.start("/usr/bin/python3", {QStringLiteral(KOVA_SOURCE_DIR "/tools/gen_osm_city.py"), "--streets", "300",
                                       "--points", "7", "--out", answerPath});
        if (!gen.waitForFinished(600000) || gen.exitCode() != 0) {
            std::fprintf(stderr, "gen_osm_city.py failed: %s\n", gen.readAllStandardError().constData());
            return 1;
        }
    }
    QFile file(answerPath);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(answerPath));
        return 1;
    }
    QByteArray answer = file.readAll();
    file.close();
    const double baseMb = peakMb();
    std::printf("answer: %.1f MB (peak before processing %.0f MB)\n", answer.size() / 1e6, baseMb);

    const OsmArea area = OsmArea::fromCorners(-180, -85, 180, 85);
    const QString roadFile = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath("roads.json");
    QElapsedTimer clock;
    clock.start();
    QString error;
    TileNetRawData raw(area, 3);
    if (!raw.readAnswer(answer, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    answer = QByteArray(); // as the import does: the answer's bytes go once read
    const qint64 tRead = clock.elapsed();
    const double mbRead = peakMb();
    const size_t nodes = raw.nodes.size();
    raw.process();
    const qint64 tSplit = clock.elapsed();
    const double mbSplit = peakMb();
    TileNetGraph graph(area, std::move(raw.nodes), std::move(raw.ways));
    if (!graph.build(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const qint64 tGraph = clock.elapsed();
    const double mbGraph = peakMb();
    if (argc > 2)
        graph.createdTime = QStringLiteral("2000-01-01 00:00:00");
    if (!graph.write(roadFile, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const qint64 tWrite = clock.elapsed();
    const double mbWrite = peakMb();
    const size_t graphNodes = graph.graphNodes.size(), graphEdges = graph.graphEdges.size();
    graph = TileNetGraph(area, {}, {});
    TileNetAnalyser analyser;
    if (!analyser.readRoadFile(roadFile, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const qint64 tReadBack = clock.elapsed();
    std::printf("nodes %zu, graph nodes %zu, graph edges %zu, road file %.1f MB\n", nodes, graphNodes, graphEdges,
                QFileInfo(roadFile).size() / 1e6);
    std::printf("parse+read %.2f s, split %.2f s, project+graph %.2f s, write %.2f s, read back %.2f s\n", tRead / 1e3,
                (tSplit - tRead) / 1e3, (tGraph - tSplit) / 1e3, (tWrite - tGraph) / 1e3, (tReadBack - tWrite) / 1e3);
    std::printf("peak memory after parse+read %.0f MB, split %.0f MB, project+graph %.0f MB, write %.0f MB\n", mbRead,
                mbSplit, mbGraph, mbWrite);
    std::printf("total %.2f s, %.0f nodes/s (aim 54000), peak memory %.0f MB (aim 1200)\n", tReadBack / 1e3,
                nodes / (tReadBack / 1e3), peakMb());
    return 0;
}
