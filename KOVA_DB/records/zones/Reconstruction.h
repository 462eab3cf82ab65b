// A reconstruction (table Reconstruction): joins a road-work zone whose lanes are
// closed and a limited zone on the borrowed lanes into a passage, with the passage's
// geometry and time window. Owns its passage points; a copy duplicates them.
#pragma once
#include <QList>

#include "KovaDbGlobal.h"

struct PassagewayLanePoint;

class KOVA_DB_EXPORT Reconstruction
{
public:
    Reconstruction();
    Reconstruction(const Reconstruction& other);
    Reconstruction& operator=(const Reconstruction& other);
    ~Reconstruction();

    int reconstructionId = 0;
    int roadWorkZoneId = -1; // the road-work zone whose lanes are closed
    int limitedZoneId = -1;  // the limited zone on the borrowed lanes
    double passagewayLength = 0;
    // Passage geometry, -1 until computed.
    double R = -1;
    double V = -1;
    double phih = -1;
    double ih = -1;
    double Da = -1;
    double Dn = -1;
    double Dc = -1;
    double length = -1;
    int startDateTime = 0;             // s
    int endDateTime = 3600;            // s
    double passagewayLimitedSpeed = 0; // taken from the road-work zone by the road-work model; not stored
    QList<PassagewayLanePoint*> passagewayLanePoints; // owned, in the order of number
    int borrowedNum = 1;                              // number of borrowed lanes

private:
    void copyFrom(const Reconstruction& other);
};
