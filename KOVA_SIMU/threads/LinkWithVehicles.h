// One link of a driving worker with the vehicles whose current road is that link. Made and
// deleted by the manager's link distribution (and by VehicleDrivingTask::removeAllVehicle);
// owns neither the link nor the vehicles. The manager refills the vehicle list between batches,
// the worker reads and sorts it while it drives.
#pragma once
#include <QList>

class GLink;
class GVehicle;

struct LinkWithVehicles
{
    GLink* mpGLink = nullptr;
    QList<GVehicle*> mlGVehicle;
    // The link's id as the manager took it at its first refill (0 before), so that the refill of
    // every batch reads no id of the link. Manager thread only.
    long mLinkId = 0;
};
