// The manager's refill of its workers' link records on the sample crossroads: batch after batch
// (registrations with and without a lane-list rebuild since, vehicles leaving, the scene's list of
// links changed, the run's table taken anew, a record dropped or moved to another worker) every
// record holds what a refill of that record alone gives, though quiet records are passed over, and
// each worker's count of vehicles is that of its records.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "GConnector.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "IConnector.h"
#include "JunctionAdjacency.h"
#include "LinkRecordRefill.h"
#include "LinkWithVehicles.h"
#include "RunImage.h"
#include "SampleNets.h"
#include "SimuNetFixture.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace link_record_refill_test {

// As the manager fills a record: the link's registered vehicles whose road is the link.
void fillAsTheManager(LinkWithVehicles* record, const VehicleSupervisor::SectionReadPass& sections)
{
    if (record->mLinkId == 0)
        record->mLinkId = record->mpGLink->id();
    const ISection* road = record->mpGLink;
    sections.linkVehiclesInto(record->mLinkId, record->mpSectionRecord, record->mSectionTableSerial, record->mlGVehicle,
                              [road](GVehicle* vehicle) {
                                  return vehicle->driver() &&
                                         JunctionAdjacency::roadWhileNoneMoves(vehicle->driver()) == road;
                              });
}

class LinkRecordRefillTest : public simutest::SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        mBuilt = samplenets::buildCrossroads(net());
        ASSERT_TRUE(mBuilt.ok()) << mBuilt.error.toStdString();
    }
    void TearDown() override
    {
        for (QList<LinkWithVehicles*>& list : mWorkers)
            qDeleteAll(list);
        RunContext::vehicles().removeAll();
        runimage::clear();
        SimuNetFixture::TearDown();
    }

    GVehicle* startOn(GLink* link, double dist)
    {
        GVehicle* v = pooledVehicle(link, new Vehicle(VehicleType()));
        v->startDriving();
        v->driver()->motion().setDistanceInRoad(dist);
        return v;
    }

    samplenets::SampleNetwork mBuilt;
    QList<LinkWithVehicles*> mWorkers[2];
};

TEST_F(LinkRecordRefillTest, RecordsEqualTheirOwnRefillAfterEveryBatchAsVehiclesAndLinksChange)
{
    RunContext::vehicles().clearAll();
    RunContext::vehicles().init();
    runimage::build(gpScene);
    const QList<GLink*> links = gpScene->mlGLink;
    ASSERT_GE(links.size(), 4);
    // One record per link, dealt to two workers.
    for (int i = 0; i < links.size(); ++i) {
        auto* record = new LinkWithVehicles;
        record->mpGLink = links.at(i);
        mWorkers[i % 2].append(record);
    }
    GLink* first = GLink::iToGLink(mBuilt.entryLinks.first());
    GLink* second = GLink::iToGLink(mBuilt.entryLinks.last());
    ASSERT_NE(first, second);
    GLink* leftOut = nullptr; // a link taken out of the scene's list, its record kept
    GLaneConnector* lc = GLaneConnector::iToGLaneConnector(mBuilt.connectors.first()->laneConnectors().first());
    GConnector* connector = GConnector::iToGConnector(mBuilt.connectors.first());
    GVehicle* onSecond = nullptr;
    GVehicle* leaving = nullptr;
    LinkRecordRefill refill;
    struct Step
    {
        const char* name;
        std::function<void()> change;
        bool rebuild;     // a lane-list rebuild before the refill, as in every batch
        bool everyRecord; // the refill has to fill every record
    };
    const std::vector<Step> steps = {
        {"before the first rebuild", [&] { leaving = startOn(first, 10); }, false, true},
        {"after a rebuild", [&] { startOn(first, 30); }, true, true},
        {"a batch without a change", [] {}, true, false},
        {"a vehicle on a quiet link, no rebuild since", [&] { onSecond = startOn(second, 5); }, false, false},
        {"that link's only vehicle gone, a rebuild since", [&] { RunContext::vehicles().remove(onSecond, false); }, true,
         false},
        {"a vehicle on it again, and gone again before the next rebuild",
         [&] {
             onSecond = startOn(second, 8);
             RunContext::vehicles().remove(onSecond, false);
         },
         false, false},
        {"a vehicle from a link onto a connector",
         [&] {
             RunContext::vehicles().remove(leaving, false);
             GVehicle* v = pooledVehicle(lc, new Vehicle(VehicleType()));
             v->startDriving();
             RunContext::vehicles().put(v, connector, true);
         },
         true, false},
        {"a link taken out of the scene's list", [&] { leftOut = gpScene->mlGLink.takeLast(); }, true, true},
        {"a vehicle on the link outside the list", [&] { startOn(leftOut, 12); }, true, false},
        {"a vehicle on it between rebuilds", [&] { startOn(leftOut, 20); }, false, false},
        {"the link back in the list, the run's table taken anew",
         [&] {
             gpScene->mlGLink.append(leftOut);
             leftOut = nullptr;
             // The registry reads the scene's links through the run's image, as a run's start
             // takes them.
             runimage::refresh(gpScene);
             RunContext::vehicles().init();
             startOn(second, 40);
         },
         true, true},
        {"a batch without a change again", [] {}, true, false},
        {"a record dropped", [&] { delete mWorkers[1].takeFirst(); }, true, true},
        {"a busy record moved to the other worker",
         [&] {
             const auto isBusy = [](LinkWithVehicles* r) { return !r->mlGVehicle.isEmpty(); };
             const int from = std::any_of(mWorkers[0].begin(), mWorkers[0].end(), isBusy) ? 0 : 1;
             QList<LinkWithVehicles*>& list = mWorkers[from];
             const auto busy = std::find_if(list.begin(), list.end(), isBusy);
             ASSERT_NE(busy, list.end());
             mWorkers[1 - from].append(*busy);
             list.erase(busy);
             refill.takeLists({&mWorkers[0], &mWorkers[1]});
             startOn(first, 70);
             startOn(second, 80);
         },
         false, false},
        {"vehicles on two links",
         [&] {
             startOn(first, 50);
             startOn(second, 60);
         },
         false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // The manager takes the image anew between batches before it rebuilds the lane lists.
        if (step.rebuild) {
            runimage::refresh(gpScene);
            RunContext::vehicles().calcGVehicleOnLane();
        }
        refill.refill({&mWorkers[0], &mWorkers[1]}, RunContext::vehicles(), &fillAsTheManager);
        if (step.everyRecord)
            EXPECT_TRUE(refill.refilledEveryRecordLast());
        else
            EXPECT_FALSE(refill.refilledEveryRecordLast());
        ASSERT_EQ(refill.vehiclesPerList().size(), 2u);
        for (int worker = 0; worker < 2; ++worker) {
            long vehicles = 0;
            for (const LinkWithVehicles* record : mWorkers[worker]) {
                LinkWithVehicles alone;
                alone.mpGLink = record->mpGLink;
                fillAsTheManager(&alone, VehicleSupervisor::SectionReadPass(RunContext::vehicles()));
                EXPECT_EQ(record->mlGVehicle, alone.mlGVehicle) << "link " << record->mpGLink->id();
                vehicles += record->mlGVehicle.size();
            }
            EXPECT_EQ(refill.vehiclesPerList()[std::size_t(worker)], vehicles) << "worker " << worker;
        }
    }
    if (leftOut)
        gpScene->mlGLink.append(leftOut);
}

} // namespace link_record_refill_test
