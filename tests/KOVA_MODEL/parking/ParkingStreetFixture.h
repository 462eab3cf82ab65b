// The roadside parking street (a 300 m two-lane link with six parallel stalls to the right of
// lane 1 from 150 m, a decision point at 20 m, a 60 s parking time) built through the network
// interface once the built-in models exist, on an otherwise empty network. The parking stores
// are emptied afterwards.
#pragma once
#include <gtest/gtest.h>

#include "GParkingDecisionPoint.h"
#include "GParkingRegion.h"
#include "GParkingStall.h"
#include "ILane.h"
#include "ILink.h"
#include "IParkingDecisionPoint.h"
#include "IParkingRegion.h"
#include "KovaModelRunFixture.h"
#include "KovaTestNetInterface.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "ParkingDecisionRecords.h"
#include "ParkingDecisionStore.h"
#include "ParkingRegionStore.h"
#include "ParkingTimeDisStore.h"
#include "RoadsideParkingGarage.h"

namespace parkingtest {

// The test host's network interface with the model half, as the application combines them.
class ParkingNetInterface : public kovatest::BuilderNetInterface, public ModelNetInterfaceBaseImpl
{};

class ParkingStreetFixture : public kovatest::ModelRunFixture
{
protected:
    Sample initialSample() const override { return Sample::None; }
    virtual int vehiclesPerHour() const { return 400; }
    virtual double share() const { return 0.5; }

    void SetUp() override
    {
        ModelRunFixture::SetUp();
        mNetScope->host().setNetInterface(&mNetInterface);
        mStreet = samplenets::buildRoadsideParking(net(), vehiclesPerHour(), share());
        ASSERT_TRUE(mStreet.roads.ok()) << mStreet.roads.error.toStdString();
    }
    void TearDown() override
    {
        ModelRunFixture::TearDown(); // the scope puts the host's interface back
        roadsideParkingGarageStore().clear();
        parkingDecisionStore().clear();
        parkingDecisionRecords().clear();
        parkingRegionStore().clear();
        parkingTimeDisStore().clear();
    }

    ILink* street() { return mStreet.roads.links.at(0); }
    ILink* exitLink() { return mStreet.roads.exitLinks.first(); }
    GParkingRegion* region() { return dynamic_cast<GParkingRegion*>(mStreet.region); }
    GParkingDecisionPoint* point() { return dynamic_cast<GParkingDecisionPoint*>(mStreet.decisionPoint); }

    ParkingNetInterface mNetInterface;
    samplenets::RoadsideParking mStreet;
};

} // namespace parkingtest
