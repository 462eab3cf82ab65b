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
    for (SignalPlan* plan : controller->plans()) {
        qDeleteAll(plan->mPhases);
        delete plan;
    }
    delete controller;
}

void resetSignalNet()
{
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

void expectSameController(const SignalController& written, const SignalController& read)
{
    EXPECT_EQ(read.mId, written.mId);
    EXPECT_EQ(read.mName, written.mName);
    ASSERT_EQ(read.plans().size(), written.plans().size());
    for (int p = 0; p < written.plans().size(); ++p) {
        const SignalPlan* a = written.plans().at(p);
        const SignalPlan* b = read.plans().at(p);
        SCOPED_TRACE(QStringLiteral("plan %1").arg(a->mId).toStdString());
        EXPECT_EQ(b->mId, a->mId);
        EXPECT_EQ(b->mName, a->mName);
        EXPECT_EQ(b->cycle, a->cycle);
        EXPECT_EQ(b->mStartTime, a->mStartTime);
        EXPECT_EQ(b->mEndTime, a->mEndTime);
        EXPECT_EQ(b->mPhasedifference, a->mPhasedifference);
        EXPECT_EQ(b->trafficLightId, written.mId);
        EXPECT_EQ(b->controller, &read);
        ASSERT_EQ(b->mPhases.size(), a->mPhases.size());
        for (int i = 0; i < a->mPhases.size(); ++i) {
            SignalPhase* x = a->mPhases.at(i);
            SignalPhase* y = b->mPhases.at(i);
            SCOPED_TRACE(QStringLiteral("phase %1").arg(x->mId).toStdString());
            EXPECT_EQ(y->mId, x->mId);
            EXPECT_EQ(y->name, x->name);
            EXPECT_EQ(y->lsignalLampsId, x->lsignalLampsId);
            EXPECT_EQ(y->plan(), b);
            EXPECT_EQ(y->phaseNumber, i + 1);
            const QList<Online::ColorInterval> cx = x->listColor();
            const QList<Online::ColorInterval> cy = y->listColor();
            ASSERT_EQ(cy.size(), cx.size());
            for (int c = 0; c < cx.size(); ++c) {
                EXPECT_EQ(cy[c].color, cx[c].color);
                EXPECT_EQ(cy[c].interval, cx[c].interval);
            }
        }
    }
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
