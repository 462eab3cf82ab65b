// The colour records the lamps keep over a run long enough for every history to turn over several
// times: after every batch each lamp's records read back as they read when each was new (the
// latest sixty, oldest first, field for field), and the newest one is the colour and interval the
// lamp shows while it is lit.
#include <gtest/gtest.h>

#include <QHash>
#include <QStringList>
#include <QVector>
#include <mutex>

#include "CustomerSimulator.h"
#include "GSignalLamp.h"
#include "GraphicsScene.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaTestCallees.h"
#include "KovaTestRunSettings.h"
#include "LampColor.h"
#include "LampColorHistory.h"
#include "RunContext.h"
#include "SampleNets.h"
#include "SimuNetFixture.h"

namespace lamp_history_run_test {

bool sameRecord(const LampColor& a, const LampColor& b)
{
    return a.batchNumber == b.batchNumber && a.timestampMs == b.timestampMs && a.color == b.color &&
           a.intervalMs == b.intervalMs && a.elapsedMs == b.elapsedMs && a.remainingMs == b.remainingMs;
}

// Manager thread, between batches: each lamp's records as they were read when new.
class HistoryWatcher : public CustomerSimulator
{
public:
    void afterOneStep() override
    {
        std::lock_guard<std::mutex> guard(mMutex);
        ++mBatches;
        for (GSignalLamp* lamp : qAsConst(gpScene->mlGSignalLamp)) {
            const LampColorHistory& history = lamp->colorRecords();
            QVector<LampColor>& seen = mSeen[lamp];
            if (history.isEmpty())
                continue;
            // At most one record a batch: the newest is new when it differs from the last seen.
            const LampColor newest = history.at(history.size() - 1);
            if (seen.isEmpty() || !sameRecord(seen.last(), newest)) {
                seen.append(newest);
                ++mRecords;
                if (seen.size() > LampColorHistory::kMaxRecords)
                    seen.removeFirst();
            }
            if (lamp->color() != QLatin1String("gray") &&
                    lamp->color() != GSignalLamp::colorName(GSignalLamp::colorByStr(newest.color)) ||
                lamp->intervalMs() != newest.intervalMs)
                note(QStringLiteral("lamp %1 in batch %2 shows %3 %4 ms, its newest record %5 %6 ms")
                         .arg(lamp->id())
                         .arg(mBatches)
                         .arg(lamp->color())
                         .arg(lamp->intervalMs())
                         .arg(newest.color)
                         .arg(newest.intervalMs));
            const QVector<LampColor> kept = history.toVector();
            bool same = kept.size() == seen.size();
            for (int k = 0; same && k < kept.size(); ++k)
                same = sameRecord(kept.at(k), seen.at(k)) && sameRecord(history.at(k), seen.at(k));
            if (!same)
                note(QStringLiteral("lamp %1 in batch %2: %3 records kept, not the %4 seen when new")
                         .arg(lamp->id())
                         .arg(mBatches)
                         .arg(kept.size())
                         .arg(seen.size()));
        }
    }
    void note(const QString& text)
    {
        if (mFaults.size() < 10)
            mFaults.append(text);
    }

    std::mutex mMutex;
    long mBatches = 0;
    long mRecords = 0;
    QHash<const GSignalLamp*, QVector<LampColor>> mSeen;
    QStringList mFaults;
};

class WatchingPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    HistoryWatcher mSimulator;
};

class LampHistoryRunTest : public simutest::SimuNetFixture
{
protected:
    void TearDown() override
    {
        kovatest::usePlugin(nullptr);
        mNetScope->host().setSimuInterface(nullptr);
        SimuNetFixture::TearDown();
    }

    WatchingPlugin mPlugin;
};

TEST_F(LampHistoryRunTest, RecordsReadBackAsTheyWereWhenNewOverARun)
{
    const samplenets::SampleNetwork built = samplenets::buildGrid(net(), samplenets::kGridFlowPerEntry, 3);
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    ASSERT_FALSE(gpScene->mlGSignalLamp.isEmpty());
    kovatest::usePlugin(&mPlugin);
    // 25 cycles of 60 s: every history turns over.
    const int seconds = 1500;
    kovatest::runSettings().simuTimeInterval = seconds;
    kovatest::runSettings().simuAccuracy = 2;
    kovatest::runSettings().setAcceMultiples(1000000); // the pacing never waits
    kovatest::runSettings().byCpuTime = false;
    kovatest::runSettings().writeSimuResult = false;
    kovatest::runSettings().recordTrace = false;
    kovatest::runSettings().threadCount = 2;
    RunContext::setPluginCallsBySteps(false);
    ASSERT_TRUE(runOnFakeClock());

    HistoryWatcher& watcher = mPlugin.mSimulator;
    std::lock_guard<std::mutex> guard(watcher.mMutex);
    EXPECT_TRUE(watcher.mFaults.isEmpty()) << watcher.mFaults.join('\n').toStdString();
    EXPECT_GE(watcher.mBatches, seconds * 2);
    // Every lamp was given more records than it keeps.
    EXPECT_GT(watcher.mRecords, long(gpScene->mlGSignalLamp.size()) * LampColorHistory::kMaxRecords);
    for (GSignalLamp* lamp : qAsConst(gpScene->mlGSignalLamp))
        EXPECT_EQ(lamp->colorRecords().size(), LampColorHistory::kMaxRecords) << "lamp " << lamp->id();
}

} // namespace lamp_history_run_test
