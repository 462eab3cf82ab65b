// A named mix of vehicle types with shares, referred to by code from departure intervals
// and bus lines. Held by value; the network's compositions live in ghVehicleComposition
// (filled by the database layer on the GUI thread; the look-ups take no lock).
#pragma once
#include <QHash>
#include <QList>
#include <QStringList>

#include "KovaDbGlobal.h"

// One type's share in a composition.
class KOVA_DB_EXPORT VehicleConsDetail
{
public:
    long vehicleConsCode = 0; // the composition
    long vehicleTypeCode = 0;
    double proportion = 0;
};

class KOVA_DB_EXPORT VehicleComposition
{
public:
    // True when a detail has exactly this composition code and type code.
    bool exits(long consCode, long typeCode) const;

    // A copy of the composition under the code, or a default one.
    static VehicleComposition findVcByCode(const QHash<long, VehicleComposition>& table, long code);
    // A copy of the first composition with the name, or a default one.
    static VehicleComposition findVcByName(const QHash<long, VehicleComposition>& table, const QString& name);
    // All codes, ascending.
    static QList<long> vcCodeList(const QHash<long, VehicleComposition>& table);
    // All names: the default compositions first, then the others by code ascending.
    static QStringList vcNameList(const QHash<long, VehicleComposition>& table);

    long vehicleConsCode = 0; // column "VehicleConsCode"
    QString name;             // column "name"
    bool isDefault = false;   // column "IsDefault"
    QList<VehicleConsDetail> mlDetail;
};

// The network's vehicle compositions by code (defined with the other library globals).
extern KOVA_DB_EXPORT QHash<long, VehicleComposition> ghVehicleComposition;
