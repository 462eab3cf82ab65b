// Timing program of saving and opening a network file through the main window: 100 parallel
// roads of 100 links each (10,000 two-lane links of 280 m, joined end to end by connectors) are
// built with NetBuilder into the network the window has open (a file made from the shipped
// template), saved by the window's Save (log row, backup copy, the saver's one transaction)
// and opened again by the window's open of a file path (the network loader). The ids are
// drawn in the allocator's bulk-import mode while the network is built (the building is not
// what is timed). Prints the save, how often the save window painted meanwhile, and the open,
// the open split into the database opening with its in-place upgrade, the database reads and
// the scene building. Aim: under 3 s for the save and for the open. Base folder and settings
// live in a temporary folder.
// Usage: win_open_save [roads] [linksPerRoad]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVector3D>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "BenchLargeWindowNet.h"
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
#include "SaveDataWatcherWindow.h"

using benchwin::ms;

namespace {
// Paints of the save window: their count and the longest stretch without one (ms).
class SavePaintLog : public QObject
{
public:
    QElapsedTimer mClock;
    int mCount = 0;
    QList<qint64> mAt; // ms since the save began

    qint64 longestGap(qint64 endMs) const
    {
        qint64 longest = 0;
        qint64 last = 0;
        for (qint64 at : mAt) {
            longest = std::max(longest, at - last);
            last = at;
        }
        return std::max(longest, endMs - last);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++mCount;
            mAt << mClock.elapsed();
        }
        return false;
    }
};
} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    benchwin::prepareEnvironment(home);
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int roads = argc > 1 ? std::atoi(argv[1]) : 100;
    const int perRoad = argc > 2 ? std::atoi(argv[2]) : 100;
    if (roads < 1 || perRoad < 1) {
        std::fprintf(stderr, "usage: win_open_save [roads >= 1] [linksPerRoad >= 1]\n");
        return 2;
    }
    benchwin::SilentDialogs dialogs;
    KOVA* window = benchwin::openBuiltNetwork(home, "win_open_save", roads, perRoad, dialogs);
    if (!window)
        return 1;
    const QString path = gDB.databaseName();
    QElapsedTimer timer;
    timer.start();

    // How often the save window painted while the save ran, and how far apart (its progress
    // shows only in its paints).
    SavePaintLog paints;
    gpSaveDataWatcherWindow->installEventFilter(&paints);
    timer.restart();
    paints.mClock.start();
    QMetaObject::invokeMethod(window, "saveNetData", Qt::DirectConnection, Q_ARG(bool, false));
    const qint64 saveNs = timer.nsecsElapsed();
    gpSaveDataWatcherWindow->removeEventFilter(&paints);
    QSqlQuery count(gDB);
    const int storedLinks =
        count.exec(QStringLiteral("select count(*) from Link")) && count.next() ? count.value(0).toInt() : -1;
    std::printf("save through the window: %.0f ms (%d links stored)%s\n", ms(saveNs), storedLinks,
                storedLinks == gpScene->mlGLink.size() ? "" : " FAILED");
    std::printf("  save window painted %d times, longest time without a paint %lld ms\n", paints.mCount,
                static_cast<long long>(paints.longestGap(saveNs / 1000000)));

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
