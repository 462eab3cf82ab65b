/*
 * Owns the group's phases and hands them out as interface pointers in a fresh list, so changing
 * that list leaves the group as it was.
 */
#include "SignalGroup.h"

#include "SignalPhase.h"

SignalGroup::SignalGroup(QObject* parent) : QObject(parent) {}

SignalGroup::~SignalGroup()
{
    // Each pointer leaves the list before its phase is deleted.
    while (!mPhases.isEmpty())
        delete mPhases.takeFirst();
}

QList<ISignalPhase*> SignalGroup::phases()
{
    QList<ISignalPhase*> result;
    for (SignalPhase* phase : qAsConst(mPhases))
        result.append(phase);
    return result;
}

SignalPhase* SignalGroup::findPhaseByName(const QString& phaseName) const
{
    for (SignalPhase* phase : mPhases) {
        if (phase->name == phaseName)
            return phase;
    }
    return nullptr;
}
