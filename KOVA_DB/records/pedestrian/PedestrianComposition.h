// A named mix of pedestrian types with shares. Plain value; the details are stored
// as one serialised column (compositionDetail).
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include "KovaDbGlobal.h"

// One type's share in a composition.
struct KOVA_DB_EXPORT PedestrianCompositionDetail
{
    int pedestrianTypeCode = 0;
    double ratio = 0; // share; the built-in rows sum to 100
};

class KOVA_DB_EXPORT PedestrianComposition
{
public:
    // 32-bit count, then per detail int32 type code and double ratio (12 bytes each).
    QByteArray detailsToBlob() const;
    // Reads that form; damage leaves the details empty and gives false.
    bool detailsFromBlob(const QByteArray& blob);

    long compositionCode = 0;
    QString compositionName;
    QList<PedestrianCompositionDetail> details;
};
