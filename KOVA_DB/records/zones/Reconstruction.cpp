/*
 * Copies and destroys a reconstruction along with its passage points. The copy constructor and the
 * assignment share copyFrom, so a new field has to be added there to survive either.
 */
#include "Reconstruction.h"

#include "PassagewayLanePoint.h"

Reconstruction::Reconstruction() = default;

Reconstruction::Reconstruction(const Reconstruction& other)
{
    copyFrom(other);
}

Reconstruction& Reconstruction::operator=(const Reconstruction& other)
{
    // Self-assignment is skipped because the points would be deleted before being copied.
    if (&other != this) {
        qDeleteAll(passagewayLanePoints);
        passagewayLanePoints.clear();
        copyFrom(other);
    }
    return *this;
}

Reconstruction::~Reconstruction()
{
    qDeleteAll(passagewayLanePoints);
}

void Reconstruction::copyFrom(const Reconstruction& other)
{
    reconstructionId = other.reconstructionId;
    roadWorkZoneId = other.roadWorkZoneId;
    limitedZoneId = other.limitedZoneId;
    passagewayLength = other.passagewayLength;
    R = other.R;
    V = other.V;
    phih = other.phih;
    ih = other.ih;
    Da = other.Da;
    Dn = other.Dn;
    Dc = other.Dc;
    length = other.length;
    startDateTime = other.startDateTime;
    endDateTime = other.endDateTime;
    passagewayLimitedSpeed = other.passagewayLimitedSpeed;
    // Appends in source order, so the list must be empty on entry.
    for (const PassagewayLanePoint* p : other.passagewayLanePoints)
        passagewayLanePoints.append(new PassagewayLanePoint(*p));
    borrowedNum = other.borrowedNum;
}
