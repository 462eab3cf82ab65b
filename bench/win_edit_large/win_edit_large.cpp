// Timing program of editing a large network with the main window's map tools: the 10,000-link
// network of win_open_save (100 parallel roads of 100 two-lane links of 280 m joined end to end)
// built into the network the window has open, then one link cut in the middle of a road (with
// the routing graph rebuilt and asked once), a route drawn from a decision point on the first
// link of a road to its last link (100 links), and the scale tool rebuilding every link and
// connector for a new scale. Aims: the cut under 300 ms, the route under 200 ms, the rescale
// under 3 s. Base folder and settings live in a temporary folder.
// Usage: win_edit_large [roads] [linksPerRoad]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QVector3D>

#include <cstdio>
#include <cstdlib>

#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "DecisionPointEditor.h"
#include "FileHelper.h"
#include "GDecisionPoint.h"
#include "GLink.h"
#include "GMapToolAddRouting.h"
#include "GMapToolCutLink.h"
#include "GMapToolScale.h"
#include "GRouting.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "KOVA.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaInterface.h"
#include "Link.h"
#include "Net.h"
#include "NetBuilder.h"
#include "OneRouting.h"
#include "RoutingTools.h"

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
    if (roads < 2 || perRoad < 2) {
        std::fprintf(stderr, "usage: win_edit_large [roads >= 2] [linksPerRoad >= 2]\n");
        return 2;
    }
    FileHelper::setBaseDirPath(home.path() + QStringLiteral("/base/"));
    QDir().mkpath(FileHelper::dataDir());
    QDir().mkpath(FileHelper::backupDir());
    QDir().mkpath(FileHelper::tempDir());
    SilentDialogs dialogs;
    KovaDialogService::setInstance(&dialogs);

    const QString path = FileHelper::dataDir() + QStringLiteral("/win_edit_large.kova");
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
    QCoreApplication::processEvents();
    bool ok = true;

    // One cut in the middle of the last road, the routing graph rebuilt and asked once.
    {
        GLink* link = gpScene->mlGLink.at(gpScene->mlGLink.size() - perRoad / 2);
        const QList<QPointF> line = link->getPointList();
        GMapToolCutLink cutter;
        const int before = gpScene->mlGLink.size();
        timer.restart();
        const bool cut = cutter.cutLink(link, (line.first() + line.last()) / 2);
        const qint64 cutNs = timer.nsecsElapsed();
        QList<OneRouting> path;
        timer.restart();
        GRouting::calcuShortestRouting(gpScene->mlGLink.at(gpScene->mlGLink.size() - 1 - perRoad), link, path);
        const qint64 firstQueryNs = timer.nsecsElapsed();
        const bool good = cut && gpScene->mlGLink.size() == before + 1;
        ok = ok && good;
        std::printf("cut of one link: %.1f ms%s; first route search after it (graph rebuilt): %.1f ms\n", ms(cutNs),
                    good ? "" : " FAILED", ms(firstQueryNs));
    }

    // A route from a decision point on the first link of road 0 to its last link.
    {
        GLink* first = gpScene->mlGLink.at(0);
        GLink* last = gpScene->mlGLink.at(perRoad - 1);
        DecisionPointEditor* editor = window->decisionPointEditor();
        editor->openWindow(
            gGeometryTools.getNearestProofFromPointToGVertexes(first->getPointList().first(), first->mlGVertex), first);
        QMetaObject::invokeMethod(editor, "save", Qt::DirectConnection);
        GDecisionPoint* point = first->withGDeciPoint();
        GMapToolAddRouting tool;
        timer.restart();
        GRouting* route = point ? tool.createRoute(point, last) : nullptr;
        const qint64 routeNs = timer.nsecsElapsed();
        const int links = route && !route->mlOneRouting.isEmpty() ? route->mlOneRouting.first().mlLink.size() : 0;
        const bool good = links == perRoad;
        ok = ok && good;
        std::printf("route drawn along %d links: %.1f ms%s\n", links, ms(routeNs), good ? "" : " FAILED");
    }

    // The scale tool: a 280-pixel line said to be 140 m long.
    {
        timer.restart();
        GMapToolScale::applyScale(280, 140);
        const qint64 scaleNs = timer.nsecsElapsed();
        const bool good = gNet.config()->scale == 0.5;
        ok = ok && good;
        std::printf("rescale rebuilding %d links and %d connectors: %.0f ms%s\n", int(gpScene->mlGLink.size()),
                    int(gpScene->mlGConnector.size()), ms(scaleNs), good ? "" : " FAILED");
    }

    delete window;
    KovaDialogService::setInstance(nullptr);
    return ok ? 0 : 1;
}
