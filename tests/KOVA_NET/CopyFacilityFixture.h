// A small network with one item of every facility kind the copy tools copy: links 1 (three
// lanes) and 2 (two lanes) joined by connector 3, a bus stop, an accident zone, a road-work
// zone and a collector on link 1, a reduced-speed area on lane 2 of link 1 with two intervals,
// and a queue counter on the connector. The links and the connector are also entered in the
// network's tables for the test's life. New ids come from the test host (500 on) and the file.
#pragma once
#include <QList>

#include <memory>
#include <vector>

#include "AccidentZone.h"
#include "BusStation.h"
#include "GAccidentZone.h"
#include "GBusStation.h"
#include "GReduceSpeedArea.h"
#include "GRoadWorkZone.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "NetFileFixture.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "RoadWorkZone.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "ZoneLane.h"

namespace nettest {

class CopyFacilityFixture : public NetFileFixture
{
protected:
    void SetUp() override
    {
        NetFileFixture::SetUp();
        for (const char* table : {"Link", "Lane", "Vertex", "Node", "Connector", "BusStation", "AccidentZone",
                                  "RoadWorkZone", "ReduceSpeedInterval", "ReduceSpeedVehiType"})
            mHost.host().net().mmNextId[table] = 500;
        mA = addLink(1, {{0, 0, 0}, {300, 0, 0}}, {3.5, 3.5, 3.5});
        mB = addLink(2, {{320, 10, 0}, {420, 10, 0}}, {3.5, 3.5});
        mC = addConnector(3, mA, mB, {{0, 0}, {1, 1}});
        for (GLink* link : {mA, mB}) {
            gNet.mhLink.insert(link->id(), link->mpLink);
            for (Lane* lane : link->mpLink->mlLane)
                gNet.mhLane.insert(lane->laneID, lane);
        }
        gNet.mhConnector.insert(3, mC->connectorRecord());

        auto* stop = new BusStation(mA->mpLink, 1);
        stop->busStationID = 41;
        stop->x = 60;
        stop->length = 20;
        mStation = new GBusStation(stop);
        mScene->mlGBusStation.append(mStation);

        auto* accident = new AccidentZone;
        accident->accidentZoneId = 42;
        accident->roadId = 1;
        accident->location = 100;
        accident->zoneLength = 30;
        accident->lanes = {new ZoneLane(42, 1, -1), new ZoneLane(42, 2, -1)};
        mAccident = new GAccidentZone(accident);
        mScene->addCustomerItem(mAccident);

        auto* work = new RoadWorkZone;
        work->roadWorkZoneId = 43;
        work->roadID = 1;
        work->roadType = QStringLiteral("link");
        work->location = 180;
        work->zoneLength = 40;
        work->lanes = {new ZoneLane(43, 2, -1)}; // numbered from 0: the leftmost lane
        mWork = new GRoadWorkZone(work, true);
        mScene->addCustomerItem(mWork);

        auto* area = new ReduceSpeedArea;
        area->reduceSpeedAreaID = 44;
        area->roadID = 1;
        area->laneNumber = 2;
        area->location = 30;
        area->areaLength = 20;
        for (long i = 1; i <= 2; ++i) {
            auto* interval = new ReduceSpeedInterval;
            interval->intervalID = 440 + i;
            interval->reduceSpeedAreaID = 44;
            auto* type = new ReduceSpeedVehiType;
            type->reduceSpeedVehiTypeId = 4400 + i;
            type->reduceSpeedIntervalId = interval->intervalID;
            type->reduceSpeedAreaID = 44;
            type->vehicleTypeCode = i;
            interval->vehiTypes.append(type);
            area->intervals.append(interval);
        }
        mArea = new GReduceSpeedArea(area);
        mScene->mlGReduceSpeedArea.append(mArea);

        auto* collector = new VehicleDrivInfoCollector;
        collector->collecterID = 45;
        collector->roadID = 1;
        collector->laneNumber = 2;
        collector->toLaneNumber = -1;
        collector->distance = 50;
        mCollector = new GVehicleDrivInfoCollector(collector);
        mScene->mlGVehicleDrivInfoCollector.append(mCollector);

        auto* counter = new VehicleQueueCounter;
        counter->queueCounterID = 46;
        counter->roadID = 3;
        counter->laneNumber = 2;
        counter->toLaneNumber = 2;
        counter->distance = 2;
        mCounter = new GVehicleQueueCounter(counter);
        mScene->mlGVehicleQueueCounter.append(mCounter);
    }

    void TearDown() override
    {
        // The fixture's records leave the network's tables before the fixture frees them (the
        // scene and its items may be gone already).
        for (Link* link : mLinks) {
            if (gNet.mhLink.value(link->linkID) == link)
                gNet.mhLink.remove(link->linkID);
            for (Lane* lane : link->mlLane)
                if (gNet.mhLane.value(lane->laneID) == lane)
                    gNet.mhLane.remove(lane->laneID);
        }
        gNet.mhConnector.remove(3);
        NetFileFixture::TearDown(); // the scene deletes the items, which own their records
    }

    GLink* mA = nullptr;
    GLink* mB = nullptr;
    GConnector* mC = nullptr;
    GBusStation* mStation = nullptr;
    GAccidentZone* mAccident = nullptr;
    GRoadWorkZone* mWork = nullptr;
    GReduceSpeedArea* mArea = nullptr;
    GVehicleDrivInfoCollector* mCollector = nullptr;
    GVehicleQueueCounter* mCounter = nullptr;
};

} // namespace nettest
