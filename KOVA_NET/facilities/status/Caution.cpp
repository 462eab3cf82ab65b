/*
 * Builds cautions with default values, either fresh or copied for outside readers.
 */
#include "Caution.h"

#include <QDateTime>

#include "KovaGlobals.h"

double Caution::defaultDistance()
{
    return m2p(10000);
}

Caution::Caution(qint64 simuTime)
    : mCreateTime(QDateTime::currentMSecsSinceEpoch()), mSimuTime(simuTime), mDistance(defaultDistance())
{}

Caution::Caution(const Caution* other) : Caution(qint64(0))
{
    if (!other)
        return;
    *this = *other;
    // Reset after the assignment, which would otherwise overwrite these defaults.
    mAreaId = -1;
    mAreaText.clear();
    mSubKind = 0;
    mDistance = defaultDistance();
}
