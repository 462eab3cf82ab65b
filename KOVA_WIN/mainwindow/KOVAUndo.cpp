// Undo of the newest editing step, the undo button's history menu and the 50 ms display tick
// (lamps and connector detectors turned with their roads, the undo tool bar enabled only when
// there is something to undo, the detail switch of item painting). GUI thread only.
#include "KOVA.h"

#include <QAction>
#include <QLineF>
#include <QMenu>
#include <QTimerEvent>
#include <QToolBar>
#include <QToolButton>

#include "Configuration.h"
#include "CopyTools.h"
#include "GSignalLamp.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "Net.h"
#include "NetDisplayConfig.h"
#include "NetworkSettings.h"
#include "OneOper.h"

namespace {

// The history menu lists at most this many records, the oldest ones.
constexpr int kOperHistoryEntries = 101;

// Labels and details are drawn while one viewport width spans at most this many metres.
constexpr double kDetailSpanMetres = 2000.0;

// The menu text of a record: its name and the id of the item it changed last, or its own id
// when it holds no change.
QString operLabel(const OneOper& oper)
{
    if (oper.mlModifiedItem.isEmpty())
        return oper.msName + QStringLiteral("[operId]:") + QString::number(oper.miId);
    return oper.msName + QLatin1Char(':') + QString::number(oper.mlModifiedItem.last()->mId);
}

bool operListed(int operId)
{
    for (const OneOper* oper : qAsConst(gpScene->mlOneOper)) {
        if (oper->miId == operId)
            return true;
    }
    return false;
}

} // namespace

bool KOVA::doOperBack()
{
    if (!gpScene)
        return false;
    if (mpView)
        mpView->clearRecentItemList();
    // Vehicle items do not enter or leave the scene while it is put back.
    connectVehicleItems(false);
    CopyTools tools;
    const bool undone = tools.restoreIncrement();
    connectVehicleItems(true);
    return undone;
}

void KOVA::checkOperInfo()
{
    if (ui.operInfoToolBar->actions().isEmpty() || !mpOperBackButton || !mpOperBackMenu)
        return;
    mpOperBackMenu->clear();
    if (!gpScene)
        return;
    QAction* newer = nullptr;
    int listed = 0;
    for (const OneOper* oper : qAsConst(gpScene->mlOneOper)) {
        if (listed++ == kOperHistoryEntries)
            break;
        auto* entry = new QAction(operLabel(*oper), mpOperBackMenu);
        // Each record goes above the one before it: the newest stands at the top.
        mpOperBackMenu->insertAction(newer, entry);
        const int operId = oper->miId;
        connect(entry, &QAction::triggered, this, [this, operId](bool) { operBackTo(operId); });
        newer = entry;
    }
}

void KOVA::operBackTo(int operId)
{
    // An entry whose record was undone meanwhile (by the undo command or the keys) undoes
    // nothing: the records still listed are other steps.
    if (!gpScene || !operListed(operId))
        return;
    while (!gpScene->mlOneOper.isEmpty()) {
        const bool chosen = gpScene->mlOneOper.last()->miId == operId;
        const int before = gpScene->mlOneOper.size();
        doOperBack();
        if (chosen || gpScene->mlOneOper.size() >= before)
            break;
    }
}

void KOVA::timerEvent(QTimerEvent* event)
{
    // The run's refresh ticks come from the run class (RunController).
    if (mDisplayTimerId != 0 && event->timerId() == mDisplayTimerId) {
        refreshDisplay();
        return;
    }
    QMainWindow::timerEvent(event);
}

void KOVA::refreshDisplay()
{
    if (gpScene) {
        for (GSignalLamp* lamp : qAsConst(gpScene->mlGSignalLamp))
            lamp->setRotation(lamp->angle());
        // Detectors on links lie along their lanes already; those on connectors follow the curve.
        for (GVehicleQueueCounter* counter : qAsConst(gpScene->mlGVehicleQueueCounter)) {
            if (counter->gConnector())
                counter->setRotation(counter->angle());
        }
        for (GVehicleDrivInfoCollector* collector : qAsConst(gpScene->mlGVehicleDrivInfoCollector)) {
            if (collector->gConnector())
                collector->setRotation(collector->angle());
        }
    }

    const bool canUndo = gpScene && !gpScene->mlOneOper.isEmpty();
    ui.operInfoToolBar->setEnabled(canUndo);
    if (mpOperBackMenu)
        mpOperBackMenu->setEnabled(canUndo);

    if (mpView && gNet.config()) {
        const int width = mpView->viewport()->width();
        const QLineF span(mpView->mapToScene(QPoint(0, 0)), mpView->mapToScene(QPoint(0, width)));
        NetworkSettings::ofOpenNetwork().display.detailVisible =
            span.length() * gNet.config()->scale <= kDetailSpanMetres;
    }
}
