/*
 * Builds small signal controllers on the heap, takes them apart again, and answers dialogs without
 * showing them. makeSignalController hangs two plans on a controller and fills them through
 * addPhase. destroyController frees such a tree from the phases upwards, and resetSignalNet
 * applies it to what gNet's table holds before emptying the rest of gNet.
 */
#include "test_db_signals_support.h"

#include <QSet>

#include "Net.h"
#include "SignalController.h"
#include "SignalPlan.h"

namespace dbsignaltest {

void destroyController(SignalController* controller)
{
    if (!controller)
        return;
    // Phases go before their plan and plans before the controller, because each list is reached
    // through the object that is deleted next.
    for (SignalPlan* plan : controller->plans()) {
        qDeleteAll(plan->phaseList());
        delete plan;
    }
    delete controller;
}

void resetSignalNet()
{
    // The set folds a controller stored under several keys into one entry, so it is destroyed
    // once.
    QSet<SignalController*> controllers;
    for (SignalController* controller : qAsConst(gNet.mhSignalController))
        controllers.insert(controller);
    gNet.mhSignalController.clear();
    for (SignalController* controller : qAsConst(controllers))
        destroyController(controller);
    gNet.removeNet();
    Net::releaseNet();
}

SignalPhase* addPhase(SignalPlan* plan, long id, const QString& lamps, const QList<Online::ColorInterval>& colors,
                      int phaseNumber)
{
    auto* phase = new SignalPhase;
    phase->mId = id;
    phase->phaseNumber = phaseNumber;
    phase->name = QStringLiteral("相位%1").arg(id);
    phase->lsignalLampsId = lamps;
    phase->setSignalPlan(plan);
    for (const Online::ColorInterval& color : colors)
        phase->appendColor(color.color, color.interval);
    plan->addPhase(phase);
    return phase;
}

SignalController* makeSignalController(long id)
{
    auto* controller = new SignalController;
    controller->mId = id;
    controller->mName = QStringLiteral("信号机%1").arg(id);
    auto* late = new SignalPlan(id * 10 + 1, QStringLiteral("晚高峰"), 90, 5, 3600, 7200);
    auto* early = new SignalPlan(id * 10, QStringLiteral("早高峰"), 120, 10, 0, 3599);
    // The later plan goes in first: for id 7, plan 71 (3600 to 7200) precedes plan 70 (0 to 3599).
    for (SignalPlan* plan : {late, early}) {
        plan->trafficLightId = int(id);
        plan->controller = controller;
        controller->addPlan(plan);
    }
    const QString red = QStringLiteral("红"), green = QStringLiteral("绿"), yellow = QStringLiteral("黄");
    addPhase(late, id * 10 + 2, QStringLiteral("5"), {{green, 30}, {yellow, 3}, {red, 40}});
    addPhase(late, id * 10 + 3, QString(), {{red, 33}, {green, 37}, {yellow, 3}});
    addPhase(early, id * 10 + 4, QString(), {});
    return controller;
}

KovaDialogAnswer SignalDialogRecorder::exec(const KovaDialogRequest& request)
{
    std::lock_guard<std::mutex> guard(mMutex);
    mRequests.append(request);
    KovaDialogAnswer answer;
    answer.button = QMessageBox::Ok;
    return answer;
}

} // namespace dbsignaltest
