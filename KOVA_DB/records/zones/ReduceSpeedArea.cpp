/*
 * Deletes an area's intervals on explicit request; the destructor leaves them alive.
 */
#include "ReduceSpeedArea.h"

#include "ReduceSpeedInterval.h"

ReduceSpeedArea::ReduceSpeedArea() = default;

ReduceSpeedArea::~ReduceSpeedArea() = default;

void ReduceSpeedArea::releaseSpeedInterval()
{
    qDeleteAll(intervals);
    intervals.clear();
}
