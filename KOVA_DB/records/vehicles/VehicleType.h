// A class of vehicles: dimensions (metres), speeds and accelerations as mean, spread and
// limit. Held by value; the network's types live in ghVehicleType, which the database
// layer fills on the GUI thread and the simulation threads look up under mlock.
#pragma once
#include <QHash>
#include <QStringList>

#include <shared_mutex>

#include "KovaDbGlobal.h"
#include "KovaValueRecords.h"

class KOVA_DB_EXPORT VehicleType : public _VehicleType
{
public:
    VehicleType() = default;
    VehicleType(const VehicleType& other) = default;
    VehicleType(VehicleType&& other) = default;
    VehicleType& operator=(const VehicleType& other) = default;
    VehicleType& operator=(VehicleType&& other) = default;
    ~VehicleType() = default;

    // Takes the code, the name and the thirteen dimension, speed and acceleration values.
    VehicleType& operator=(const _VehicleType& value);

    // 3 for pedestrians, 2 for bicycles and e-bikes, 1 otherwise.
    int type() const;

    // Under the read lock of mlock: a copy of the type with the code (or name), or a
    // default-constructed type when there is none.
    static VehicleType findVeicleType(const QHash<long, VehicleType>& table, long code);
    static VehicleType findVeicleType(const QHash<long, VehicleType>& table, const QString& name);
    // Under the read lock of mlock: all names, by type code ascending.
    static QStringList nameList(const QHash<long, VehicleType>& table);
    // The largest code, 0 for an empty table; takes no lock.
    static long maxVehicleTypeCode(const QHash<long, VehicleType>& table);

    // Guards ghVehicleType: readers take it shared; whoever changes the table takes it
    // exclusively.
    static std::shared_mutex mlock;
};

// The network's vehicle types by code (defined with the other library globals).
extern KOVA_DB_EXPORT QHash<long, VehicleType> ghVehicleType;
