// What only the vehicle answers its car-following law and its speeds (FollowingLaw.h,
// VehicleSpeeds.h), the law of the vehicle's model it runs, its standstill judgement and its
// view of the caution reactions. Runs in the worker thread that drives the vehicle.
#include "VehicleDriving.h"

#include "CarFollowingLaws.h"
#include "CautionReactions.h"
#include "CustomerSimulator.h"
#include "GLaneConnector.h"
#include "GVehicle.h"
#include "RunContext.h"
#include "SteppedOnThisThread.h"

namespace {

class FollowingAsked final : public FollowingLaw::Asks
{
public:
    explicit FollowingAsked(VehicleDriving& driving) : mDriving(driving) {}
    StepValues stepValues() override
    {
        const double desired = mDriving.desirSpeed(Default);
        const double limit = mDriving.limitMaxSpeed(Default);
        return {desired, limit, mDriving.distToEnd(false)};
    }
    double distChangeLaneSafe() override { return mDriving.distChangeLaneSafe(); }
    bool laneConnectorLength(RoadAndSegmIndex& index, double& length) override
    {
        if (!index.mpLaneConnector)
            mDriving.nextLaneConnector(index, true);
        if (!index.mpLaneConnector)
            return false;
        length = index.mpLaneConnector->length(Default);
        return true;
    }
    double normalDraw() override { return mDriving.generateNormal(0.5, 0.15); }

private:
    VehicleDriving& mDriving;
};

} // namespace

double VehicleDriving::runLaw(const carfollowing::CarFollowingLaw& law, RoadAndSegmIndex& index, bool askEachTime)
{
    FollowingAsked asked(*this);
    if (const std::optional<double> acce = mLaw.tryLaw(law, index, askEachTime, asked))
        return *acce;
    return *mLaw.tryLaw(followingModel().defaultLaw(), index, false, asked);
}

double VehicleDriving::accelerationBy(int modelIndex, RoadAndSegmIndex& index)
{
    const carfollowing::FollowingModel& model = followingModel();
    const carfollowing::CarFollowingLaw& law = model.law(modelIndex);
    // The default law asks the stored plug-in simulator, the optional ones the plug-in at every call.
    return runLaw(law, index, &law != &model.defaultLaw());
}

double VehicleDriving::calcAcceOnVirtualLane(RoadAndSegmIndex& index)
{
    return runLaw(followingModel().virtualLaneLaw(), index, false);
}

namespace {

// Tells the plug-in that a standstill began (no gate).
void tellStandstillBegan(VehicleDriving& d)
{
    if (RunContext::plugin() && d.plugin().simulator())
        d.plugin().simulator()->beforeParking(d.vehicle());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Standstills
// ---------------------------------------------------------------------------------------------

bool VehicleDriving::judgeIfParking()
{
    const VehicleRecorder::Standstill judged =
        mRecorder.judgeStandstill(RunContext::scale(), steppedonthisthread::isStepping(this));
    if (judged == VehicleRecorder::Standstill::Began)
        tellStandstillBegan(*this);
    return judged != VehicleRecorder::Standstill::Moving;
}

void VehicleDriving::judgeIfParkingNewly()
{
    if (mRecorder.judgeNewStandstill(RunContext::scale(), steppedonthisthread::isStepping(this)))
        tellStandstillBegan(*this);
}

// ---------------------------------------------------------------------------------------------
// The caution reactions' view of the vehicle
// ---------------------------------------------------------------------------------------------

cautions::CautionReactions VehicleDriving::cautions() const
{
    return cautions::CautionReactions(mpGVehicle ? mpGVehicle->v2xDynaInfo() : nullptr);
}

cautions::CautionReactions::Vehicle VehicleDriving::cautionVehicle()
{
    return mOnLink.cautionVehicle();
}

cautions::CautionReactions::Vehicle VehicleDriving::cautionAsks()
{
    cautions::CautionReactions::Vehicle v;
    v.alongLane = [](void* self) { return static_cast<VehicleDriving*>(self)->distToStartPoint(false, true, Default); };
    v.busStation = [](void* self) {
        VehicleDriving* d = static_cast<VehicleDriving*>(self);
        return d->gvehicle()->busLine() ? d->busStop().station() : nullptr;
    };
    v.context = this;
    return v;
}

void VehicleDriving::SpeedsAsked::reroute()
{
    RoadAndSegmIndex index = mDriving.roadAndSegm();
    mDriving.nextRoad(index, false, false);
}

const carfollowing::FollowingParameters& VehicleDriving::SpeedsAsked::followingParameters()
{
    return mDriving.followingModel().parameters();
}
