// Run information that the application shows about the current run (its counters and a
// status text). The run (SimuRun) holds it: a fresh start empties it, the stop writes the run's
// times into it, and the application fills the rest and reads it; GUI thread.
#pragma once
#include <QString>

#include "KovaSimuGlobal.h"

struct KOVA_SIMU_EXPORT RunInfo
{
    qint64 mValue1 = 0;
    qint32 mValue2 = 0;
    double mValue3 = 0;
    qint64 mValue4 = 0;
    qint64 mValue5 = 0;
    qint32 mValue6 = 0;
    QString mText;
};
