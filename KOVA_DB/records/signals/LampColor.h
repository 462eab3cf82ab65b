// Colour state of a signal phase at one simulation step: batch, absolute time stamp,
// colour word ("gray" when not lit) and the current interval's length, elapsed and
// remaining time. Plain value.
#pragma once
#include <QString>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT LampColor
{
public:
    LampColor();
    LampColor(int batchNumber, qint64 timestampMs, const QString& color, int intervalMs, int elapsedMs,
              int remainingMs);

    int batchNumber = 0;    // simulation batch at which the state was computed
    qint64 timestampMs = 0; // run start (ms since the epoch) plus the simulated time in ms
    QString color;          // colour word of the current interval, "gray" when not lit
    int intervalMs = 0;     // full length of the current interval
    int elapsedMs = 0;      // ms already spent in it
    int remainingMs = 0;    // intervalMs - elapsedMs
};
