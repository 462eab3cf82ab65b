// Helpers shared by the signal-control tests of both database layers: building and
// destroying controllers, emptying gNet's controller table, and a dialog service that
// records instead of showing.
#pragma once
#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include <mutex>

#include "KovaDialogService.h"
#include "SignalPhase.h"

class SignalController;
class SignalPlan;

namespace dbsignaltest {

// Deletes a controller with its plans and phases.
void destroyController(SignalController* controller);
// Controller <id> with plan <id>*10+1 (phases <id>*10+2 and +3, three colour steps each)
// and plan <id>*10 (phase <id>*10+4 without colour steps), added out of order.
SignalController* makeSignalController(long id);
// Empties gNet's controller table (destroying what it holds) and its other tables.
void resetSignalNet();
// A new phase "相位<id>" of plan with the lamp-id text lamps and the colour steps.
SignalPhase* addPhase(SignalPlan* plan, long id, const QString& lamps, const QList<Online::ColorInterval>& colors,
                      int phaseNumber = 0);

// Records every dialog request instead of showing it.
class SignalDialogRecorder : public KovaDialogService
{
public:
    SignalDialogRecorder() { KovaDialogService::setInstance(this); }
    ~SignalDialogRecorder() override { KovaDialogService::setInstance(nullptr); }
    QList<KovaDialogRequest> requests() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mRequests;
    }

protected:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override;

private:
    mutable std::mutex mMutex;
    QList<KovaDialogRequest> mRequests;
};

} // namespace dbsignaltest
