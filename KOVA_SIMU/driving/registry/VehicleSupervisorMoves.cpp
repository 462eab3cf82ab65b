// The registry's side of a move (a plug-in or script puts a running vehicle onto a lane or lane
// connector): the vehicle leaves the lists of its former road and joins the list of the new lane
// object at once, in front-most-first order, so queries between the move and the next rebuild
// find it where it now is.
#include <mutex>

#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "ISection.h"
#include "RunImage.h"
#include "VehicleSupervisor.h"

void VehicleSupervisor::takeOutOfLists(GVehicle* vehicle, ISection* road)
{
    if (!road)
        return;
    if (road->isLink()) {
        takeOutOfLinkLists(vehicle, road, road->id());
        return;
    }
    GConnector* connector = runimage::gConnector(road->castToConnector());
    const auto laneConnectors = mhLaneConnectorVehis.find(connector);
    if (laneConnectors != mhLaneConnectorVehis.end())
        for (auto it = laneConnectors->begin(); it != laneConnectors->end(); ++it)
            if (it->removeAll(vehicle) > 0) {
                if (it.key() && it.key()->gConnector() == connector)
                    publishLaneConnectorChange(it.key(), *it);
                else
                    mPublished.invalidate(); // readers find the list under another connector
            }
}

void VehicleSupervisor::placeOnLane(GVehicle* vehicle, GLane* lane, ISection* formerRoad)
{
    if (!vehicle || !vehicle->driver() || !lane || !lane->gLink())
        return;
    std::unique_lock<std::shared_mutex> lock(mListLock);
    takeOutOfLists(vehicle, formerRoad);
    mEditedLinks.push_back(lane->gLink()->id());
    QList<GVehicle*>& list = mhLaneVehis[lane->gLink()->id()][lane->id()];
    list.removeAll(vehicle);
    list.append(vehicle);
    sortFrontFirst(list);
    if (const int slot = mPublished.indexOf(lane); slot >= 0)
        mPublished.publishChange(slot, list);
    mLinksWithVehicles.append(lane->gLink()->id());
    noteSectionBusy(lane->gLink()->id());
}

void VehicleSupervisor::placeOnLaneConnector(GVehicle* vehicle, GLaneConnector* laneConnector, ISection* formerRoad)
{
    GConnector* connector = laneConnector ? laneConnector->gConnector() : nullptr;
    if (!vehicle || !vehicle->driver() || !connector)
        return;
    std::unique_lock<std::shared_mutex> lock(mListLock);
    takeOutOfLists(vehicle, formerRoad);
    QList<GVehicle*>& list = mhLaneConnectorVehis[connector][laneConnector];
    list.removeAll(vehicle);
    list.append(vehicle);
    sortFrontFirst(list);
    publishLaneConnectorChange(laneConnector, list);
    mConnectorsWithVehicles.append(connector);
    noteSectionBusy(connector->id() + kConnectorKeyOffset);
}
