// The state of one signal lamp at one moment, kept for the lamp-state result file. Taken from the
// pool gLampStatusMemPool by the lamp item when it records its state (GUI or manager thread),
// chained to the lamp's list under the lamp's lock, written out and given back to the pool by the
// result writer. A plain value record; the pool node carries the chain links.
#pragma once
#include <QString>

struct LampStatus
{
    double mTime = 0; // simulation time, ms (written as a whole number)
    float mX = 0;     // lamp position, scene pixels
    float mY = 0;
    float mZ = 0;          // always 0
    float mXm = 0;         // x * scale, metres
    float mYm = 0;         // -y * scale, metres (y up)
    float mZm = 0;         // z * scale, metres
    int mControllerId = 0; // the lamp's signal controller
    int mPhaseId = 0;      // the phase in force
    QString mColor;        // the lamp's colour text
    int mCountdown = 0;    // time left in the colour, ms (written divided by 1000)
};
