// Helpers shared by the zone and detector tests of both database layers: the vehicle
// types 1 to 3 in ghVehicleType for the length of a test, ownership of reduced-speed
// areas with their intervals and speeds, and the road-work zone columns both layers'
// tests store with the same values.
#pragma once

#include <QHash>
#include <QString>

#include <memory>

#include "VehicleType.h"

class ReduceSpeedArea;
class RoadWorkZone;

namespace dbzonestest {

// Puts the vehicle types 1 to 3 (named by name()) into ghVehicleType; the previous table
// comes back when the object goes.
class VehicleTypeTable
{
public:
    VehicleTypeTable();
    ~VehicleTypeTable();
    VehicleTypeTable(const VehicleTypeTable&) = delete;
    VehicleTypeTable& operator=(const VehicleTypeTable&) = delete;
    static QString name(long code);

private:
    QHash<long, VehicleType> mSaved;
};

// Releases an area together with its intervals and their vehicle-type speeds.
struct AreaDeleter
{
    void operator()(ReduceSpeedArea* area) const;
};
using AreaPtr = std::unique_ptr<ReduceSpeedArea, AreaDeleter>;
// Area <id> "减速区<id>" on road 7 with two intervals (1..600, 601..1200) of two
// vehicle-type speeds each (types 1 and 2, average speeds 8.5 and 6.5 raised by avgOffset).
AreaPtr makeArea(long id, double avgOffset = 0);

// The road-work zone columns from "borrowed" to the sign names and createCPUTime as the
// tests store them: borrowed, lengths 1.5 to 5.5, logos on, off, on, off, on, sign names
// "c", "l", "d", "f", "e", "r" (the start sign's name differs per test) and
// 1700000000123.
void expectStoredRoadWorkDetails(const RoadWorkZone& zone);

} // namespace dbzonestest
