// The toll plaza roads (a 200 m approach, a 600 m four-lane plaza link, an exit) with the models
// registered, and toll lanes placed across the plaza link through the toll station: one toll
// point each, service 10 s and passing speed 20 km/h for every vehicle type. The station and the
// decision store are emptied afterwards.
#pragma once
#include <gtest/gtest.h>

#include "ILane.h"
#include "ILink.h"
#include "KovaModelRunFixture.h"
#include "TollDecisionRecords.h"
#include "TollDecisionStore.h"
#include "TollLaneTexts.h"
#include "TollParkingTimeDisStore.h"
#include "TollStation.h"

namespace tolltest {

constexpr double kLaneStart = 300; // metres from the plaza link's start
constexpr double kLaneLength = 30;
constexpr double kPointStart = 310;
constexpr double kPointLength = 6;
constexpr double kServiceSeconds = 10;
constexpr double kPassingKmh = 20;
constexpr qint64 kSetId = 7;

class TollPlazaFixture : public kovatest::ModelRunFixture
{
protected:
    Sample initialSample() const override { return Sample::TollPlaza; }

    void SetUp() override
    {
        ModelRunFixture::SetUp();
        addDistributionSet();
    }
    void TearDown() override
    {
        TollStations::clear();
        tollDecisionStore().clear();
        tollDecisionRecords().clear();
        ModelRunFixture::TearDown();
    }

    ILink* approach() { return mBuilt.entryLinks.first(); }
    ILink* plaza() { return mBuilt.links.at(1); }
    ILink* exitLink() { return mBuilt.exitLinks.first(); }

    // Service 10 s and passing speed 20 km/h for every vehicle type.
    void addDistributionSet()
    {
        TollParkingTimeDis set;
        set.id = kSetId;
        set.name = QStringLiteral("plaza");
        for (const _VehicleType& type : net()->vehicleTypes()) {
            TollParkingTime part;
            part.vehicleType = static_cast<int>(type.vehicleTypeCode);
            part.timeDisList.append({kServiceSeconds, 1.0, 0});
            part.speedDisList.append({kPassingKmh, 1.0, 0});
            set.parkingTimeList.append(part);
        }
        tollParkingTimeDisStore().workingMap.insert(kSetId, set);
    }

    // A toll lane on plaza lane `index` (0 is the rightmost) with one point of the toll type.
    QSharedPointer<TollLane> addTollLane(int index, int tollType)
    {
        ILane* lane = plaza()->lanes().at(index);
        QSharedPointer<TollLane> record = TollLaneTexts::newTollLane(
            plaza()->id(), kLaneStart, kLaneLength, lane->number(), static_cast<int>(lane->id()), true, 1.0);
        EXPECT_TRUE(record);
        if (!record)
            return record;
        record->limitSpeedDisId = kSetId;
        TollPoint& point = *record->tollPoints.first();
        point.tollLaneId = record->ID;
        point.location = kPointStart;
        point.length = kPointLength;
        point.tollType = tollType;
        point.timeDisId = kSetId;
        TollStations::addTollLane(record);
        return record;
    }
};

} // namespace tolltest
