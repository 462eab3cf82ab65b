/*
 * Stores the values as given: remainingMs is not worked out from the other two times here.
 */
#include "LampColor.h"

LampColor::LampColor() : color(QStringLiteral("gray")) {}

LampColor::LampColor(int batch, qint64 timestamp, const QString& colorWord, int interval, int elapsed, int remaining)
    : batchNumber(batch), timestampMs(timestamp), color(colorWord), intervalMs(interval), elapsedMs(elapsed),
      remainingMs(remaining)
{}
