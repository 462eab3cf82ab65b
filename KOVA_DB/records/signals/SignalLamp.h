// A signal lamp on a lane or lane connector (table SignalLamp), pointing at the phases
// that drive it. Plain copyable record; it owns none of the phases. Its interface is
// implemented by the lamp's scene item. Positions in scene px.
#pragma once
#include <QList>
#include <QString>

#include "KovaDbGlobal.h"

class SignalPhase;

class KOVA_DB_EXPORT SignalLamp
{
public:
    SignalLamp();

    long signalLampID = 0;
    QString name;
    QList<SignalPhase*> phases;         // every phase that drives the lamp (column signalPhaseIDs)
    SignalPhase* signalPhase = nullptr; // current phase (column signalPhaseID, -1 when null)
    int TrafficLightId = 0;             // controller of that phase
    long laneID = 0;                    // lane, or from-lane of the lane connector
    long toLaneID = 0;                  // to-lane of the lane connector; 0 on a lane
    int fromLaneNumber = -1;            // lane numbers of the lane connector; not stored
    int toLaneNumber = -1;
    double x = 0;
    double y = 0;
    double z = 0;
};
