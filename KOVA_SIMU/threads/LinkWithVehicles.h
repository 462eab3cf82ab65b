// One link of a driving worker with the vehicles whose current road is that link. Made and
// deleted by the manager's link distribution (and by VehicleDrivingTask::removeAllVehicle);
// owns neither the link nor the vehicles. The manager refills the vehicle list between batches,
// the worker reads and sorts it while it drives.
#pragma once
#include <QList>
#include <cstdint>

#include "SectionTable.h"

class GLink;
class GVehicle;

struct LinkWithVehicles
{
    GLink* mpGLink = nullptr;
    QList<GVehicle*> mlGVehicle;
    // The link's id as the manager took it at its first refill (0 before), so that the refill of
    // every batch reads no id of the link. Manager thread only.
    long mLinkId = 0;
    // The registry's record of the link (null: the registry's table has none) as the refill last
    // looked it up, and the serial of the table it was looked up in (0: none yet), so that the refill
    // of every batch looks up no key. Manager thread only.
    const SectionTable::Entry* mpSectionRecord = nullptr;
    std::uint64_t mSectionTableSerial = 0;
    // The LinkRecordRefill pass that last refilled the record (0: none). Manager thread only.
    std::uint64_t mRefillPass = 0;
    // Its place among the workers' lists as LinkRecordRefill last took them (-1: none).
    int mRefillList = -1;
};
