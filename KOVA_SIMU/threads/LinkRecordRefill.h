// The manager's refill of its driving workers' link records between batches (VehicleDrivingManager-
// Task's link records), visiting only the records whose vehicle list can come out other than it is:
// a record is refilled when the registry may hold a vehicle on its link (the links the next
// lane-list rebuild walks: VehicleSupervisor::linkPlacesThatMayHoldVehiclesInto), when its list was
// not empty after its last refill, or when its link is not at one place of the scene's links (the
// registry's answer does not cover it: a link outside the scene's list, a key listed twice, a
// record without an id). Every other record was left empty and its link holds no registered
// vehicle, so a refill would leave it empty. Every record is refilled, and the records indexed by
// link anew, when the registry answers for every link, when its scene places have been taken anew
// or when the number of records has changed; the manager calls forget() whenever it makes or
// deletes records.
//
// Manager thread only, while no worker drives. Owns no record.
#pragma once
#include <QList>
#include <cstdint>
#include <vector>

#include "VehicleSupervisor.h"

struct LinkWithVehicles;

class LinkRecordRefill
{
public:
    // Writes the record's vehicle list from the registry's set of its link (its link id taken).
    using Fill = void (*)(LinkWithVehicles* record, const VehicleSupervisor::SectionReadPass& sections);

    // Refills the records of the lists (each a worker's) as fill gives them; the records left
    // out are those fill would leave empty and that are empty.
    void refill(const std::vector<QList<LinkWithVehicles*>*>& lists, VehicleSupervisor& registry, Fill fill);
    // Records were made or deleted: the next refill fills every record.
    void forget() { mIndexed = false; }
    // Records were moved from list to list (the lists in the same order as refill was given them):
    // their places and the lists' vehicles are taken anew.
    void takeLists(const std::vector<QList<LinkWithVehicles*>*>& lists);
    // Of each list (in refill's order): the vehicles of its records, as the last refill or
    // takeLists left them.
    const std::vector<long>& vehiclesPerList() const { return mVehiclesPerList; }
    // Of the last refill: how many records were refilled, and whether that was every record.
    int refilledLast() const { return mRefilledLast; }
    bool refilledEveryRecordLast() const { return mEveryLast; }

private:
    void refillEvery(const std::vector<QList<LinkWithVehicles*>*>& lists, VehicleSupervisor& registry, Fill fill);
    void index(const std::vector<QList<LinkWithVehicles*>*>& lists, const VehicleSupervisor& registry);

    bool mIndexed = false;
    std::uint64_t mPlacesSerial = 0; // the registry's places the index was made under
    int mRecords = 0;                // the records indexed
    // By the registry's place of its link: the record of a link at one scene place, if it is the
    // link's only record (null for none).
    std::vector<LinkWithVehicles*> mByPlace;
    std::vector<LinkWithVehicles*> mAlways; // the others: refilled in every pass
    std::vector<LinkWithVehicles*> mBusy;   // the records whose list the last refill left not empty
    std::vector<LinkWithVehicles*> mBusyScratch;
    std::vector<int> mPlaces;
    std::vector<long> mVehiclesPerList;
    std::uint64_t mPass = 0;
    int mRefilledLast = 0;
    bool mEveryLast = false;
};
