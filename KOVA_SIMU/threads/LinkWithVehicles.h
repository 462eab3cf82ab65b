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
};
