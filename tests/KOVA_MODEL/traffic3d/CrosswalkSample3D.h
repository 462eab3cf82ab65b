// The crosswalk sample beside the crossroads, for the 3D tests of the pedestrian model's walkers:
// one pedestrian type in place of the table's (put back when the scope ends) and the sample built
// through a network interface that joins the roads with the model library's pedestrian objects.
#pragma once
#include <gtest/gtest.h>

#include <QHash>

#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaTestHost.h"
#include "KovaTestNetInterface.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "SampleNets.h"

namespace traffic3d_test {

class CrosswalkSample3D
{
public:
    // The sample lies north of the crossroads.
    static QPointF origin() { return QPointF(0, -600); }

    // Takes the pedestrian types over before the models are made: one type of the code.
    explicit CrosswalkSample3D(long typeCode, const char* typeName)
        : mTypes(ghPedestrianType), mCompositions(ghPedestrianComposition)
    {
        ghPedestrianType.clear();
        ghPedestrianComposition.clear();
        ghPedestrianType.insert(typeCode, PedestrianType(typeCode, typeName, 0.25, 0, 1.4, 0, 60, 0));
    }
    ~CrosswalkSample3D()
    {
        ghPedestrianType = mTypes;
        ghPedestrianComposition = mCompositions;
    }
    CrosswalkSample3D(const CrosswalkSample3D&) = delete;
    CrosswalkSample3D& operator=(const CrosswalkSample3D&) = delete;

    // Builds the sample while the host's network interface is the joined one, then puts back net.
    void build(kovatest::KovaTestHost& host, NetInterface* net)
    {
        host.setNetInterface(&mNetif);
        mSample = samplenets::buildPedestrianCrossing(&mNetif, origin());
        host.setNetInterface(net);
        ASSERT_TRUE(mSample.ok()) << mSample.roads.error.toStdString();
    }
    const samplenets::PedestrianCrossingSample& sample() const { return mSample; }

private:
    class JoinedNetInterface : public kovatest::BuilderNetInterface, public ModelNetInterfaceBaseImpl
    {};

    QHash<long, PedestrianType> mTypes;
    QHash<long, PedestrianComposition> mCompositions;
    JoinedNetInterface mNetif;
    samplenets::PedestrianCrossingSample mSample;
};

} // namespace traffic3d_test
