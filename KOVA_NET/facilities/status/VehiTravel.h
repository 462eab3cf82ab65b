// One vehicle's passage of a travel-time detector, filled by the detector's simulation on the
// detector thread when the vehicle passes the start and then the end, and kept by the detector under
// its key (lists guarded by their owner's lock). Times in simulation milliseconds, distances and
// offsets in scene pixels.
#pragma once

struct VehiTravel
{
    int mKey = 0; // key under which the detector keeps the record
    int mVehiId = 0;
    double mDesiredSpeed = 0; // of the vehicle's type
    double mStartTime = 0;    // at the start, ms
    double mEndTime = 0;      // at the end, ms
    double mStartDist = 0;    // the vehicle's driven distance at the start
    double mEndDist = 0;      // the same at the end
    double mStartOffset = 0;  // detector start position less the vehicle's position on the section
    double mEndOffset = 0;    // the vehicle's position less the detector end position
};
