// Timing program of editing a large network with the main window's map tools: the 10,000-link
// network of win_open_save (100 parallel roads of 100 two-lane links of 280 m joined end to end)
// built into the network the window has open, then one link cut in the middle of a road (with
// the routing graph rebuilt and asked once), a route drawn from a decision point on the first
// link of a road to its last link (100 links), and the scale tool rebuilding every link and
// connector for a new scale, alone and in the shown window with the view painted again. Aims: the
// cut under 300 ms, the route under 200 ms, the rescale under 3 s. Base folder and settings live in a temporary folder.
// Usage: win_edit_large [roads] [linksPerRoad]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QVector3D>

#include <cstdio>
#include <cstdlib>

#include "BenchLargeWindowNet.h"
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
#include "GraphicsView.h"
#include "KOVA.h"
#include "KovaCommandLine.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaInterface.h"
#include "Link.h"
#include "Net.h"
#include "NetBuilder.h"
#include "OneRouting.h"
#include "RoutingTools.h"

using benchwin::ms;

int main(int argc, char** argv)
{
    KovaCommandLine commandLine(QStringLiteral("win_edit_large"),
                                QStringLiteral("Map tools on a large network in the main window, timed."));
    if (const int code = benchwin::parseNetSizeArguments(commandLine, argc, argv); code >= 0)
        return code;
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    benchwin::prepareEnvironment(home);
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int roads = argc > 1 ? std::atoi(argv[1]) : 100;
    const int perRoad = argc > 2 ? std::atoi(argv[2]) : 100;
    if (roads < 2 || perRoad < 2) {
        std::fprintf(stderr, "usage: win_edit_large [roads >= 2] [linksPerRoad >= 2]\n");
        return 2;
    }
    benchwin::SilentDialogs dialogs;
    KOVA* window = benchwin::openBuiltNetwork(home, "win_edit_large", roads, perRoad, dialogs);
    if (!window)
        return 1;
    const QString path = gDB.databaseName();
    QElapsedTimer timer;
    timer.start();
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

    // What a user waits for: the window on screen with the whole network in view, the scale set
    // back and the view painted again.
    {
        delete window;
        window = benchwin::openBuiltNetwork(home, "win_edit_large_shown", roads, perRoad, dialogs, true);
        if (!window)
            return 1;
        QRectF extent;
        for (GLink* link : gpScene->mlGLink)
            extent |= QPolygonF(link->getPointList().toVector()).boundingRect();
        gpView->fitInView(extent, Qt::KeepAspectRatio);
        QCoreApplication::processEvents();
        gpView->viewport()->repaint();
        timer.restart();
        GMapToolScale::applyScale(280, 140);
        gpView->viewport()->repaint();
        QCoreApplication::processEvents();
        const qint64 shownNs = timer.nsecsElapsed();
        const bool good = gNet.config()->scale == 0.5;
        ok = ok && good;
        std::printf("rescale in the shown window (%d links), the whole network in view and painted again: %.0f ms%s\n",
                    int(gpScene->mlGLink.size()), ms(shownNs), good ? "" : " FAILED");
    }

    delete window;
    KovaDialogService::setInstance(nullptr);
    return ok ? 0 : 1;
}
