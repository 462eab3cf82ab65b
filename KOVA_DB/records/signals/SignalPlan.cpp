/*
 * Filters and stores a plan's timing values and keeps its phase list. The checked setters hand
 * accepted values to the stored ones, and these, like the phase list methods, end by raising the
 * shared change count. The count goes up after the write, so a thread that reads the new count
 * also sees the new value.
 */
#include "SignalPlan.h"

#include "SignalController.h"
#include "SignalPhase.h"

std::atomic<quint64> SignalPlan::sSettingChanges{0};

SignalPlan::SignalPlan() = default;

SignalPlan::SignalPlan(long id, const QString& name, int cyc, int phasedifference, int startTime, int endTime)
    : mId(id), mName(name), mCycle(cyc), mStartTime(startTime), mEndTime(endTime), mPhasedifference(phasedifference)
{}

SignalPlan::~SignalPlan() = default;

QString SignalPlan::trafficName()
{
    return controller ? controller->name() : QString();
}

QList<ISignalPhase*> SignalPlan::phases()
{
    QList<ISignalPhase*> result;
    for (SignalPhase* phase : qAsConst(mPhases))
        result.append(phase);
    return result;
}

void SignalPlan::setCycleTime(int period)
{
    if (period > 0)
        setStoredCycle(period);
}

void SignalPlan::setFromTime(long time)
{
    // The test is against the present end, so a window moving later needs its end set first: from
    // 0-3600 to 4000-7200, a start of 4000 is refused until the end is 7200.
    if (time >= 0 && time < mEndTime)
        setStoredStartTime(static_cast<int>(time));
}

void SignalPlan::setToTime(long time)
{
    if (mStartTime < time)
        setStoredEndTime(static_cast<int>(time));
}

void SignalPlan::setStoredCycle(int seconds)
{
    mCycle = seconds;
    noteSettingChange();
}

void SignalPlan::setStoredStartTime(int seconds)
{
    mStartTime = seconds;
    noteSettingChange();
}

void SignalPlan::setStoredEndTime(int seconds)
{
    mEndTime = seconds;
    noteSettingChange();
}

void SignalPlan::setPhasedifference(int seconds)
{
    mPhasedifference = seconds;
    noteSettingChange();
}

void SignalPlan::addPhase(SignalPhase* phase)
{
    for (SignalPhase* p : qAsConst(mPhases)) {
        // A duplicate id returns before the count is raised, since nothing has changed.
        if (p->id() == phase->id())
            return;
    }
    mPhases.append(phase);
    noteSettingChange();
}

void SignalPlan::removePhase(SignalPhase* phase)
{
    mPhases.removeOne(phase);
    noteSettingChange();
}

void SignalPlan::setPhaseList(const QList<SignalPhase*>& phases)
{
    mPhases = phases;
    noteSettingChange();
}
