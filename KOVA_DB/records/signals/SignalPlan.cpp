#include "SignalPlan.h"

#include "SignalController.h"
#include "SignalPhase.h"

SignalPlan::SignalPlan() = default;

SignalPlan::SignalPlan(long id, const QString& name, int cyc, int phasedifference, int startTime, int endTime)
    : mId(id), mName(name), cycle(cyc), mStartTime(startTime), mEndTime(endTime), mPhasedifference(phasedifference)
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
        cycle = period;
}

void SignalPlan::setFromTime(long time)
{
    if (time >= 0 && time < mEndTime)
        mStartTime = static_cast<int>(time);
}

void SignalPlan::setToTime(long time)
{
    if (mStartTime < time)
        mEndTime = static_cast<int>(time);
}

void SignalPlan::addPhase(SignalPhase* phase)
{
    for (SignalPhase* p : qAsConst(mPhases)) {
        if (p->id() == phase->id())
            return;
    }
    mPhases.append(phase);
}

void SignalPlan::removePhase(SignalPhase* phase)
{
    mPhases.removeOne(phase);
}
