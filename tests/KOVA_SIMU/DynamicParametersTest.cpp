// The plug-in's dynamic parameters: new departure intervals and route shares rewritten into the
// network's records with the time base of the moment, handed over by the manager in a batch, and
// read by the route draw; and the per-type following parameters read by the workers while the
// manager replaces them.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QList>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "CrossroadsVehiclesFixture.h"
#include "DecisionPoint.h"
#include "DeparturePoint.h"
#include "DynamicParameters.h"
#include "FollowingParamsByType.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "KovaDialogService.h"
#include "KovaNetGlobals.h"
#include "KovaTestCallees.h"
#include "KovaTestHost.h"
#include "KovaTestRunSettings.h"
#include "RandomNumberManager.h"
#include "RouteDrawAccess.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"
#include "ThreadTestRig.h"
#include "VehicleDrivingManagerTask.h"

namespace dynamicparameterstest {

// A departure interval as (id, start s, duration s, vehicles).
struct Slot
{
    long id;
    int start;
    int duration;
    int count;
    bool operator==(const Slot& o) const
    {
        return id == o.id && start == o.start && duration == o.duration && count == o.count;
    }
};

std::ostream& operator<<(std::ostream& os, const Slot& s)
{
    return os << "{" << s.id << ", " << s.start << ", " << s.duration << ", " << s.count << "}";
}

// A flow interval as (end s, (routing index among the point's three, ratio, start s, end s)...).
struct Share
{
    int route;
    double ratio;
    long start;
    long end;
};

class DynamicParametersTest : public simutest::CrossroadsVehiclesFixture
{
protected:
    void SetUp() override
    {
        CrossroadsVehiclesFixture::SetUp();
        gpScene->buildRelations();
        ASSERT_FALSE(gpScene->mlGDeparturePoint.isEmpty());
        mDeparture = gpScene->mlGDeparturePoint.first();
        mDecision = mLink->mpGDecisionPoint;
        ASSERT_TRUE(mDeparture && mDeparture->mpDeparturePoint && mDecision && mDecision->mpDecisionPoint);
        mRoutes = mDecision->mlGRouting;
        ASSERT_EQ(mRoutes.size(), 3);
    }

    void setSlots(const QList<Slot>& wanted, long compositionCode = 7)
    {
        QList<DepartureInterval>& list = mDeparture->mpDeparturePoint->mlInterval;
        list.clear();
        int total = 0;
        for (const Slot& s : wanted) {
            DepartureInterval interval;
            interval.departureIntervalD = s.id;
            interval.startTime = s.start;
            interval.interval = s.duration;
            interval.vehiCount = s.count;
            interval.vehiCons.vehicleConsCode = compositionCode;
            list.append(interval);
            total += s.count;
        }
        mDeparture->mPlannedCount = total;
    }
    QList<Slot> slotsNow() const
    {
        QList<Slot> out;
        for (const DepartureInterval& i : mDeparture->mpDeparturePoint->mlInterval)
            out.append({i.departureIntervalD, i.startTime, i.interval, i.vehiCount});
        return out;
    }
    Online::DispatchInterval dispatch(long from, long to, int count) const
    {
        Online::DispatchInterval p;
        p.dispatchId = mDeparture->id();
        p.fromTime = from;
        p.toTime = to;
        p.vehiCount = count;
        p.mlVehicleConsDetail = {Online::VehiComposition(1, 0.9), Online::VehiComposition(2, 0.1)};
        return p;
    }

    void setFlowEnds(const QList<int>& ends)
    {
        QList<RoutingFlowByInterval*>& list = mDecision->mpDecisionPoint->mlFlowInterval;
        qDeleteAll(list);
        list.clear();
        for (int end : ends) {
            auto* interval = new RoutingFlowByInterval;
            interval->endTime = end;
            for (GRouting* routing : mRoutes) {
                auto* ratio = new RoutingFLowRatio;
                ratio->routingID = routing->mId;
                ratio->ratio = 5;
                interval->mlRatio.append(ratio);
            }
            list.append(interval);
        }
    }
    QList<int> flowEnds() const
    {
        QList<int> ends;
        for (const RoutingFlowByInterval* i : mDecision->mpDecisionPoint->mlFlowInterval)
            ends.append(i->endTime);
        return ends;
    }
    QList<Share> sharesOf(int interval) const
    {
        QList<Share> out;
        for (const RoutingFLowRatio* r : mDecision->mpDecisionPoint->mlFlowInterval.at(interval)->mlRatio) {
            int route = -1;
            for (int k = 0; k < mRoutes.size(); ++k)
                if (mRoutes.at(k)->mId == r->routingID)
                    route = k;
            out.append({route, r->ratio, r->startDateTime, r->endDateTime});
        }
        return out;
    }
    Online::DecipointFlowRatioByInterval flow(long start, long end, const QList<QPair<long, double>>& ratios) const
    {
        Online::DecipointFlowRatioByInterval p;
        p.deciPointID = mDecision->id();
        p.startDateTime = start;
        p.endDateTime = end;
        for (const auto& r : ratios)
            p.mlRoutingFlowRatio.append(Online::RoutingFlowRatio(r.first, r.second));
        return p;
    }
    long routeId(int k) const { return mRoutes.at(k)->mId; }

    GDeparturePoint* mDeparture = nullptr;
    GDecisionPoint* mDecision = nullptr;
    QList<GRouting*> mRoutes;
};

// B = 28 800 (a run started at 08:00:00), N = 29 400 (600 simulated seconds later).
const DynamicParameters::TimeBase kAtTen{28800, 29400};

TEST_F(DynamicParametersTest, TheTimeBaseIsTheRunsStartAndThePresentInSecondsOfTheDay)
{
    SimulateConfiguration config;
    config.simuAccuracy = 10;
    const qint64 start = QDateTime(QDate(2026, 3, 10), QTime(8, 0)).toMSecsSinceEpoch();
    config.setStartMSecsSinceEpoch(start);
    config.setBatchNumber(6000); // 600 s
    const DynamicParameters::TimeBase time = DynamicParameters::timeBase(start + 601000, config);
    EXPECT_EQ(time.runStart, 28800);
    EXPECT_EQ(time.now, 29400);
    config.setBatchNumber(6005); // 600.5 s: whole seconds
    EXPECT_EQ(DynamicParameters::timeBase(start + 601000, config).now, 29400);
}

TEST_F(DynamicParametersTest, DispatchEntriesRewriteTheDeparturePointsIntervals)
{
    struct Case
    {
        const char* name;
        QList<Slot> before;
        int created;
        Online::DispatchInterval entry;
        QList<Slot> after;
        bool changed;
    };
    const Case cases[] = {
        // The running interval is cut at now; 100 of its 360 were sent, so 260 carry over to the
        // new interval's ceil(3000 / 3400 x 340) = 300.
        {"cut with carry",
         {{1, 1, 3600, 360}},
         100,
         dispatch(29000, 32399, 340),
         {{1, 28801, 599, 100}, {2, 29400, 3000, 560}},
         true},
        // Nothing sent yet: the cut interval keeps its time share ceil(599 / 3600 x 360) = 60.
        {"cut without vehicles sent",
         {{1, 1, 3600, 360}},
         0,
         dispatch(29000, 32399, 340),
         {{1, 28801, 599, 60}, {2, 29400, 3000, 600}},
         true},
        // Intervals that have not begun go; one that ended before now gets a gap behind it.
        {"gap after an ended interval",
         {{5, 1, 100, 10}, {6, 900, 100, 10}},
         10,
         dispatch(29400, 30399, 100),
         {{5, 28801, 100, 10}, {6, 28901, 499, 0}, {7, 29400, 1000, 100}},
         true},
        // No intervals: an empty one from the run's start up to now, then the new one with
        // ceil((toTime - N) / 1000 x 100) = 100.
        {"no intervals", {}, 0, dispatch(29400, 30399, 100), {{1, 28800, 601, 0}, {2, 29400, 1000, 100}}, true},
        {"ended before now", {{1, 1, 3600, 360}}, 0, dispatch(20000, 29399, 50), {{1, 1, 3600, 360}}, false},
        {"ends before it starts", {{1, 1, 3600, 360}}, 0, dispatch(30000, 29999, 50), {{1, 1, 3600, 360}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSlots(c.before);
        mDeparture->setDynaSetted(false);
        mDeparture->mCreatedCount = c.created;
        EXPECT_EQ(DynamicParameters::reSetDispatchParameters({c.entry}, kAtTen), c.changed);
        EXPECT_EQ(slotsNow(), c.after);
        EXPECT_EQ(mDeparture->isDynaSetted(), c.changed);
        int total = 0;
        double duration = 0;
        for (const Slot& s : c.after) {
            total += s.count;
            duration += s.duration;
        }
        if (c.changed) {
            EXPECT_EQ(mDeparture->mPlannedCount, total);
            EXPECT_DOUBLE_EQ(mDeparture->mArrivalClock, duration);
        }
    }
}

TEST_F(DynamicParametersTest, TheNewIntervalCarriesThePlugInsCompositionAndIsAppliedOnce)
{
    setSlots({{1, 1, 3600, 360}}, 7);
    const Online::DispatchInterval entry = dispatch(29000, 32399, 340);
    ASSERT_TRUE(DynamicParameters::reSetDispatchParameters({entry}, kAtTen));
    const QList<DepartureInterval> once = mDeparture->mpDeparturePoint->mlInterval;
    ASSERT_EQ(once.size(), 2);
    const VehicleComposition& added = once.last().vehiCons;
    EXPECT_EQ(added.vehicleConsCode, 8) << "the code after the last interval's";
    EXPECT_EQ(added.name, QStringLiteral("8"));
    ASSERT_EQ(added.mlDetail.size(), 2);
    EXPECT_EQ(added.mlDetail.at(0).vehicleTypeCode, 1);
    EXPECT_DOUBLE_EQ(added.mlDetail.at(0).proportion, 0.9);
    EXPECT_EQ(added.mlDetail.at(1).vehicleTypeCode, 2);
    EXPECT_EQ(added.mlDetail.at(1).vehicleConsCode, 8);

    // The same entry again (a plug-in that answers it in every batch) adds nothing.
    DynamicParameters::reSetDispatchParameters({entry}, {28800, 29401});
    EXPECT_EQ(slotsNow(), (QList<Slot>{{1, 28801, 599, 60}, {2, 29400, 3000, 600}}));

    // Entries for points the scene lacks, or without a composition, are skipped.
    Online::DispatchInterval unknown = dispatch(29500, 32399, 10);
    unknown.dispatchId = 999999;
    Online::DispatchInterval empty = dispatch(29500, 32399, 10);
    empty.mlVehicleConsDetail.clear();
    EXPECT_FALSE(DynamicParameters::reSetDispatchParameters({unknown, empty}, kAtTen));
    EXPECT_EQ(slotsNow().size(), 2);
}

TEST_F(DynamicParametersTest, FlowRatioEntriesEndThePresentIntervalAndAddTheNewShares)
{
    struct Case
    {
        const char* name;
        QList<int> before;
        Online::DecipointFlowRatioByInterval entry;
        QList<int> after;
        bool changed;
    };
    const QList<QPair<long, double>> shares = {{routeId(0), 0.2}, {routeId(2), 0.8}, {987654, 1}};
    const Case cases[] = {
        // New shares from the next second for as long as the entry's 600 s: 601 .. 1201.
        {"no intervals: a catch-all first", {}, flow(29400, 30000, shares), {600, 1201}, true},
        {"one interval is cut at now", {3600}, flow(29400, 30000, shares), {600, 1201}, true},
        // Behind the ended interval at 300 the one ending at 900 stays (cut at now), 3600 goes.
        {"later intervals go", {300, 900, 3600}, flow(29400, 30000, shares), {300, 600, 1201}, true},
        {"ended entry", {3600}, flow(29000, 29400, shares), {3600}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setFlowEnds(c.before);
        mDecision->setDynaSetted(false);
        EXPECT_EQ(DynamicParameters::reSetFlowRatioParameters({c.entry}, kAtTen), c.changed);
        EXPECT_EQ(flowEnds(), c.after);
        EXPECT_EQ(mDecision->isDynaSetted(), c.changed);
        if (!c.changed)
            continue;
        // The new interval holds the listed routes the scene knows, with the entry's ratios.
        const QList<Share> added = sharesOf(c.after.size() - 1);
        ASSERT_EQ(added.size(), 2) << "the unknown routing is left out";
        EXPECT_EQ(added.at(0).route, 0);
        EXPECT_DOUBLE_EQ(added.at(0).ratio, 0.2);
        EXPECT_EQ(added.at(0).start, 601);
        EXPECT_EQ(added.at(0).end, 1201);
        EXPECT_EQ(added.at(1).route, 2);
        EXPECT_DOUBLE_EQ(added.at(1).ratio, 0.8);
    }
    // The catch-all interval made for a point without intervals holds every listed route at 1.
    setFlowEnds({});
    mDecision->setDynaSetted(false);
    DynamicParameters::reSetFlowRatioParameters({flow(29400, 30000, shares)}, kAtTen);
    const QList<Share> catchAll = sharesOf(0);
    ASSERT_EQ(catchAll.size(), 2);
    EXPECT_DOUBLE_EQ(catchAll.at(0).ratio, 1.0);
    EXPECT_DOUBLE_EQ(catchAll.at(1).ratio, 1.0);
    EXPECT_EQ(catchAll.at(0).start, 1);
    EXPECT_EQ(catchAll.at(0).end, 600);
}

// ---------------------------------------------------------------------------------------------
// Through the manager: a plug-in answers its parameters once, in batch 20 (2 s into the run)
// ---------------------------------------------------------------------------------------------

class DynaSimulator : public threadtest::RecordingSimulator
{
public:
    QList<Online::DispatchInterval> calcDynaDispatchParameters() override
    {
        return inBatch() ? mDispatch : QList<Online::DispatchInterval>();
    }
    QList<Online::DecipointFlowRatioByInterval> calcDynaFlowRatioParameters() override
    {
        return inBatch() ? mFlow : QList<Online::DecipointFlowRatioByInterval>();
    }
    bool inBatch() const { return mpManager && mpManager->currBatchNumber() == kBatch; }

    static constexpr long kBatch = 20;
    QList<Online::DispatchInterval> mDispatch;
    QList<Online::DecipointFlowRatioByInterval> mFlow;
};

class DynaPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    DynaSimulator mSimulator;
};

TEST_F(DynamicParametersTest, ThePlugInsParametersChangeTheDemandAndTheRouteDraw)
{
    // The fake clock's start in seconds of its day: B of the run.
    const long long B =
        QDateTime::fromMSecsSinceEpoch(threadtest::FakeClock::kStart).time().msecsSinceStartOfDay() / 1000;
    const long long N = B + 2;
    struct Case
    {
        const char* name;
        bool dispatch;
        bool flow;
        bool known;
    };
    const Case cases[] = {
        {"departure demand", true, false, true},
        {"route shares", false, true, true},
        {"both", true, true, true},
        {"points the network lacks", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The generation in the run reads the kernel's clock: no vehicle is due in 2 s.
        kovatest::runClock().setBatchNumber(0);
        setSlots({{1, 1, 3600, 600}});
        mDeparture->setDynaSetted(false);
        setFlowEnds({3600});
        mDecision->setDynaSetted(false);

        DynaPlugin plugin;
        if (c.dispatch) {
            Online::DispatchInterval entry = dispatch(N, N + 3599, 360);
            if (!c.known)
                entry.dispatchId = 999999;
            plugin.mSimulator.mDispatch = {entry};
        }
        if (c.flow) {
            Online::DecipointFlowRatioByInterval entry = flow(N, N + 600, {{routeId(2), 1}});
            if (!c.known)
                entry.deciPointID = 999999;
            plugin.mSimulator.mFlow = {entry};
        }
        {
            threadtest::ThreadRig<> rig(1);
            plugin.mSimulator.mpManager = rig.mManager.get();
            plugin.mSimulator.mOnAfterOneStep = [&rig](long batch) {
                if (batch >= DynaSimulator::kBatch)
                    rig.mManager->setStopped(true);
            };
            kovatest::usePlugin(&plugin);
            rig.start();
            ASSERT_TRUE(rig.finish());
            EXPECT_EQ(rig.mManager->isDynaSetted(), c.known);
        }

        const bool demandChanged = c.dispatch && c.known;
        EXPECT_EQ(mDeparture->isDynaSetted(), demandChanged);
        if (demandChanged) {
            // The running interval ends now (1 of its 600 for its 1 s); the 599 it owes carry over.
            EXPECT_EQ(slotsNow(), (QList<Slot>{{1, int(B + 1), 1, 1}, {2, int(N), 3600, 959}}));
            EXPECT_EQ(mDeparture->mPlannedCount, 960);
        } else {
            EXPECT_EQ(slotsNow(), (QList<Slot>{{1, 1, 3600, 600}}));
        }

        const bool sharesChanged = c.flow && c.known;
        EXPECT_EQ(mDecision->isDynaSetted(), sharesChanged);
        EXPECT_EQ(flowEnds(), sharesChanged ? (QList<int>{2, 603}) : (QList<int>{3600}));
        // The route draw of a vehicle 300 s into the run follows the plug-in's shares: all on the
        // third route, whatever its random number.
        if (sharesChanged) {
            GVehicle* v = place(0, 40);
            VehicleDriving* d = v->driver();
            kovatest::runSettings().simuAccuracy = 10;
            kovatest::runClock().setBatchNumber(3000);
            for (long cursor = 0; cursor < 50; ++cursor) {
                d->vehicleRecord()->mRandIndex = cursor;
                d->route().setRouting(nullptr);
                VehicleDrivingRouteDrawAccess::draw(d, mDecision);
                ASSERT_EQ(d->route().routing(), mRoutes.at(2)) << "cursor " << cursor;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Per-type following parameters
// ---------------------------------------------------------------------------------------------

class FollowingParamsByTypeReadersTest : public kovatest::Test
{};

TEST_F(FollowingParamsByTypeReadersTest, WorkersReadTheRowsOfTheLastBatchWhileTheManagerReplacesThem)
{
    // As in a run: the manager hands the rows over between batches, the workers read them for
    // every vehicle step of the batch. Two row sets whose values belong together alternate, each
    // handed over twice (the plug-in repeats itself); every read of a batch sees that batch's set.
    Online::FollowingParamByVehiType a;
    a.vtype = 3;
    a.safeInterval = 1.0;
    a.safeDistance = 10;
    Online::FollowingParamByVehiType b = a;
    b.safeInterval = 2.0;
    b.safeDistance = 20;
    DriveFollowedModelParam own;
    own.safeTimeInterval = 9;
    own.spaceBetween = 90;

    constexpr int kWorkers = 3;
    constexpr int kBatches = 300;
    std::mutex mutex;
    std::condition_variable changed;
    int batch = -1;   // the batch the workers may drive
    int finished = 0; // workers done with it
    double expected = 0;
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&] {
            for (int mine = 0; mine < kBatches; ++mine) {
                double want = 0;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    changed.wait(lock, [&] { return batch >= mine; });
                    want = expected;
                }
                for (int step = 0; step < 200; ++step) {
                    const FollowingParamsByType::Values v = FollowingParamsByType::resolve(3, own);
                    if (v.spaceBetween != want || v.safeTimeInterval * 10 != want)
                        ++wrong;
                }
                std::lock_guard<std::mutex> lock(mutex);
                ++finished;
                changed.notify_all();
            }
        });
    for (int round = 0; round < kBatches; ++round) {
        const Online::FollowingParamByVehiType& rows = (round % 2) ? a : b;
        FollowingParamsByType::setFromPlugin({rows});
        FollowingParamsByType::setFromPlugin({rows});
        std::unique_lock<std::mutex> lock(mutex);
        expected = rows.safeDistance;
        batch = round;
        changed.notify_all();
        changed.wait(lock, [&] { return finished == (round + 1) * kWorkers; });
    }
    for (std::thread& t : workers)
        t.join();
    EXPECT_EQ(wrong.load(), 0);

    // An empty list empties the table: every type takes its kind's set again.
    FollowingParamsByType::setFromPlugin({});
    EXPECT_DOUBLE_EQ(FollowingParamsByType::resolve(3, own).spaceBetween, 90);
}

// ---------------------------------------------------------------------------------------------
// A run whose demand the plug-in changed is not paused
// ---------------------------------------------------------------------------------------------

class NoteDialogs : public KovaDialogService
{
public:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override
    {
        mlRequests.append(request);
        return defaultAnswer(request);
    }
    QList<KovaDialogRequest> mlRequests;
};

class PauseRefusalTest : public kovatest::Test
{};

TEST_F(PauseRefusalTest, ARunWhoseDemandThePlugInChangedGoesOnWithAWarning)
{
    kovatest::TestHostScope host;
    SimulateConfiguration config;
    config.simuAccuracy = 10;
    config.setAcceMultiples(1);
    config.threadCount = 1;
    threadtest::FakeClock clock;
    NoteDialogs dialogs;
    KovaDialogService* previous = KovaDialogService::setInstance(&dialogs);
    {
        SimuRun run(config);
        run.setClock(&clock);
        ASSERT_TRUE(run.start());
        auto* manager = dynamic_cast<VehicleDrivingManagerTask*>(run.vehicleDrivingManagerTask());
        ASSERT_TRUE(manager);

        manager->setDynaSetted(true);
        EXPECT_FALSE(run.pause());
        EXPECT_FALSE(config.isPauseAll());
        ASSERT_EQ(dialogs.mlRequests.size(), 1);
        EXPECT_EQ(dialogs.mlRequests.first().kind, KovaDialogRequest::Warning);
        EXPECT_EQ(dialogs.mlRequests.first().title, QStringLiteral("提示"));
        EXPECT_EQ(dialogs.mlRequests.first().text, QStringLiteral("离线或在线状态，仿真不能暂停！"));

        // Without dynamic parameters the pause holds.
        manager->setDynaSetted(false);
        EXPECT_TRUE(run.pause());
        EXPECT_TRUE(config.isPauseAll());
        EXPECT_EQ(dialogs.mlRequests.size(), 1);
        run.stop();
    }
    KovaDialogService::setInstance(previous);
}

} // namespace dynamicparameterstest
