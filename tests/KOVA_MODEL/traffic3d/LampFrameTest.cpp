// The built-in view's lamp frame along a run: at every batch the frame handed over holds, for each
// pole, the colours its lamps show at that batch. A lamp keeps a colour record per colour
// interval, not per batch, so a frame built from the record before the latest one showed the
// previous interval's colour.
#include <gtest/gtest.h>

#include "CustomerSimulator.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaPlugin.h"
#include "KovaTestCallees.h"
#include "LampStandardManager.h"
#include "SimuInterface.h"
#include "Traffic3DFixture.h"

namespace lamp_frame_test {

using traffic3d_test::Heads;
using traffic3d_test::headsOf;
using traffic3d_test::liveColour;
using traffic3d_test::Traffic3DFixture;

// At each batch, after the 3D plug-in's hand-over: takes the newest lamp frame off the view's
// queue and compares it with the lamps as they are now.
class FrameChecker : public CustomerSimulator
{
public:
    explicit FrameChecker(VynSimulator* simulator) : mpSimulator(simulator) {}
    void afterOneStep() override
    {
        // Handled once: a second call for the batch adds nothing.
        mpSimulator->afterOneStep();
        // The queue holds at most the frame kept from before and this batch's.
        QList<OpenGlLampColor> newest;
        for (int k = 0; k < 3; ++k) {
            const QList<OpenGlLampColor> taken = mpSimulator->getOpenGlLampColors();
            if (!taken.isEmpty())
                newest = taken;
        }
        if (gpKovaInterface->simuInterface()->batchNumber() < 5)
            return;
        const QList<LampStandard*> poles = mpSimulator->vynNet()->lampStandardManager()->allStandards();
        ++mBatches;
        if (newest.size() != poles.size()) {
            ++mWrongSize;
            return;
        }
        for (int k = 0; k < poles.size(); ++k) {
            const Heads heads = headsOf(*poles.at(k));
            const OpenGlLampColor& frame = newest.at(k);
            const QString straight = liveColour(heads.straight);
            mDiffering += frame.straightColor != straight || frame.leftColor != liveColour(heads.left) ||
                          frame.rightColor != liveColour(heads.right);
            if (!mStraight.isEmpty() && mStraight.value(k) != straight)
                ++mChanges;
            mStraight.insert(k, straight);
            mColoured += straight != QLatin1String("gray");
        }
    }
    VynSimulator* mpSimulator;
    QMap<int, QString> mStraight;
    int mBatches = 0, mWrongSize = 0, mDiffering = 0, mChanges = 0, mColoured = 0;
};

class CheckerPlugin : public KovaPlugin
{
public:
    explicit CheckerPlugin(VynSimulator* simulator) : mChecker(simulator) {}
    CustomerSimulator* customerSimulator() override { return &mChecker; }
    FrameChecker mChecker;
};

TEST_F(Traffic3DFixture, EachBatchsLampFrameShowsTheColoursTheLampsHaveThen)
{
    addLaneLamps();
    CheckerPlugin plugin(&simulator());
    kovatest::usePlugin(&plugin);
    runFor(120);
    kovatest::usePlugin(nullptr);
    const FrameChecker& c = plugin.mChecker;
    ASSERT_GT(c.mBatches, 100);
    EXPECT_EQ(c.mWrongSize, 0) << "one record a pole";
    EXPECT_GT(c.mColoured, 0) << "the lamps were lit";
    EXPECT_GT(c.mChanges, 0) << "the run saw the lamps change colour";
    EXPECT_EQ(c.mDiffering, 0) << "of " << c.mBatches << " batches";
}

} // namespace lamp_frame_test
