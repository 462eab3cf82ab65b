/*
 * Gives the named periods a second access path by number. A table of member pointers turns a
 * position into a field, entry and setEntry read and write through it, and forAccuracy fills a
 * fresh object by walking the positions. The ranges in forAccuracy rest on the table's order, so
 * moving a row changes which callback gets which period.
 */
#include "StepsPerCall.h"

// Row i serves position i + 1. A new period needs a row here and a higher EntryCount together,
// because a row left out becomes a null member pointer.
static int StepsPerCall::*const kStepsPerCallEntries[StepsPerCall::EntryCount] = {
    &StepsPerCall::steps_entry1,
    &StepsPerCall::steps_beforeNextPoint,
    &StepsPerCall::steps_nextPoint,
    &StepsPerCall::steps_afterStep,
    &StepsPerCall::steps_isStopDriving,
    &StepsPerCall::steps_reCalcdesirSpeed,
    &StepsPerCall::steps_calcMaxLimitedSpeed,
    &StepsPerCall::steps_calcLimitedLaneNumber,
    &StepsPerCall::steps_calcSpeedLimitByLane,
    &StepsPerCall::steps_calcChangeLaneSafeDist,
    &StepsPerCall::steps_reCalcToLeftLane,
    &StepsPerCall::steps_reCalcToRightLane,
    &StepsPerCall::steps_reCalcToLeftFreely,
    &StepsPerCall::steps_reCalcToRightFreely,
    &StepsPerCall::steps_afterCalcTracingType,
    &StepsPerCall::steps_beforeMergingToLane,
    &StepsPerCall::steps_reSetFollowingType,
    &StepsPerCall::steps_entry18,
    &StepsPerCall::steps_entry19,
    &StepsPerCall::steps_calcAcce,
    &StepsPerCall::steps_reSetAcce,
    &StepsPerCall::steps_reSetSpeed,
    &StepsPerCall::steps_reCalcAngle,
    &StepsPerCall::steps_recentTimeOfSpeedAndPos,
    &StepsPerCall::steps_travelOnChangingTrace,
    &StepsPerCall::steps_leaveOffChangingTrace,
    &StepsPerCall::steps_beforeNextRoad,
};

int StepsPerCall::entry(int position) const
{
    if (position < 1 || position > EntryCount)
        return 0;
    return this->*kStepsPerCallEntries[position - 1];
}

// Stores steps unchecked, so keeping it at 1 or above, as a divisor needs, is up to the caller.
void StepsPerCall::setEntry(int position, int steps)
{
    if (position < 1 || position > EntryCount)
        return;
    this->*kStepsPerCallEntries[position - 1] = steps;
}

StepsPerCall StepsPerCall::forAccuracy(int accuracy)
{
    // With accuracy 5, position 1 gets 1, positions 2 to 7 get 1500, 8 to 14 get 5 and 15 to 27
    // get 1500. The product 300 * a fits a 32-bit int up to an accuracy of 7158278.
    const int a = accuracy < 1 ? 1 : accuracy;
    StepsPerCall steps;
    for (int position = 1; position <= EntryCount; ++position) {
        if (position == 1)
            steps.setEntry(position, 1);
        else if (position >= 8 && position <= 14)
            steps.setEntry(position, a);
        else
            steps.setEntry(position, 300 * a);
    }
    return steps;
}
