// One queue sample of a queue counter: the queue measured upstream of the counter at one
// simulated second, filled by the kernel's queue counter thread and kept by the counter's
// tables (the table by period owns it). Lengths in scene pixels.
#pragma once
#include <QList>

class IVehicle;

struct VehiQueue
{
    int mPeriod = 0;            // aggregation period in which it was taken
    int mSecond = 0;            // simulated second
    double mLength = 0;         // queue length, pixels
    int mVehicleCount = 0;      // vehicles in the queue
    QList<IVehicle*> mlVehicle; // the queued vehicles, not owned

    // --- Kept by the kernel's queue counter simulation ---
    int mStopCount = 0; // stops of the queued vehicles that began within the second before the sample
};
