// Timing program of the object search window on a large network: 100 parallel roads of 100
// links each (10,000 two-lane links of 280 m joined end to end, built as win_open_save builds
// them) in the network the main window has open. Prints the search window opened by "select
// all links" (every link selected and listed), a name search in it, and a row click (the view
// centred and zoomed on the link, the link flashing). Aims: the window under 1 s, the search and
// the click under 50 ms each. Base folder and settings live in a temporary folder.
// Usage: win_edit_search [roads] [linksPerRoad]
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVector3D>

#include <cstdio>
#include <cstdlib>

#include "BenchLargeWindowNet.h"
#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "FileHelper.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "ItemSelected.h"
#include "KOVA.h"
#include "KovaCommandLine.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaWinGlobals.h"
#include "Link.h"
#include "Net.h"
#include "NetBuilder.h"
#include "Ui_KOVAClass.h"

using benchwin::ms;

int main(int argc, char** argv)
{
    KovaCommandLine commandLine(QStringLiteral("win_edit_search"),
                                QStringLiteral("The object search window on a large network, timed."));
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
    if (roads < 1 || perRoad < 1) {
        std::fprintf(stderr, "usage: win_edit_search [roads >= 1] [linksPerRoad >= 1]\n");
        return 2;
    }
    benchwin::SilentDialogs dialogs;
    KOVA* window = benchwin::openBuiltNetwork(home, "win_edit_search", roads, perRoad, dialogs);
    if (!window)
        return 1;
    const QString path = gDB.databaseName();
    QElapsedTimer timer;
    timer.start();
    if (gpScene->mlGLink.size() != roads * perRoad) {
        std::fprintf(stderr, "the network was replaced\n");
        return 1;
    }

    // Every link gets a name of its own; one in the middle is searched for.
    for (GLink* link : qAsConst(gpScene->mlGLink))
        link->mpLink->linkName = QStringLiteral("road-%1").arg(link->id());
    GLink* target = gpScene->mlGLink.at(gpScene->mlGLink.size() / 2);
    const QString name = target->mpLink->linkName;

    bool ok = true;
    for (int round = 1; round <= 2; ++round) {
        gpScene->clearSelection();
        timer.restart();
        window->form().actionSelectAllGLink->trigger();
        const qint64 openNs = timer.nsecsElapsed();
        auto* table =
            gpItemSelected ? gpItemSelected->findChild<QTableWidget*>(QStringLiteral("tableWidget")) : nullptr;
        auto* search =
            gpItemSelected ? gpItemSelected->findChild<QLineEdit*>(QStringLiteral("editItemSearch")) : nullptr;
        if (!table || !search) {
            std::fprintf(stderr, "the search window did not open\n");
            return 1;
        }
        const int rows = table->rowCount();
        std::printf("round %d: search window by \"select all links\": %.1f ms (%d rows)%s\n", round, ms(openNs), rows,
                    rows == gpScene->mlGLink.size() ? "" : " FAILED");
        ok = ok && rows == gpScene->mlGLink.size();

        timer.restart();
        search->setText(name);
        emit search->editingFinished();
        const qint64 searchNs = timer.nsecsElapsed();
        const bool found = table->rowCount() == 1 && table->item(0, 1)->text() == QString::number(target->id());
        std::printf("round %d: name search: %.2f ms%s\n", round, ms(searchNs), found ? "" : " FAILED");
        ok = ok && found;

        const QModelIndex cell = table->model()->index(0, 1);
        table->setCurrentIndex(cell);
        timer.restart();
        emit table->clicked(cell);
        const qint64 clickNs = timer.nsecsElapsed();
        const bool shown = target->isSelected() && gpItemSelected->isFlashing() && gpView->mpCurrentItem == target;
        std::printf("round %d: row click (centre, zoom, flash): %.2f ms%s\n", round, ms(clickNs),
                    shown ? "" : " FAILED");
        ok = ok && shown;
        timer.restart();
        QCoreApplication::processEvents();
        std::printf("round %d: repaint after the click: %.1f ms (not part of the aims)\n", round,
                    ms(timer.nsecsElapsed()));
        gpItemSelected->close();
    }

    // The window releases the application interface it made.
    delete window;
    KovaDialogService::setInstance(nullptr);
    return ok ? 0 : 1;
}
