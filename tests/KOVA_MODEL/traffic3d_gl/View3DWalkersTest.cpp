// The pedestrian model's walkers in the built-in 3D view: the crosswalk sample beside the
// crossroads run for 60 s, the view looking down at the crosswalk; the walkers the run handed over
// show in the women's figures' pink (the sample's one pedestrian type is code 2 here: no vehicle
// of the sample comes near that colour), and none after the run's end.
#include <QSemaphore>
#include <QtMath>
#include <atomic>
#include <cmath>

#include "CustomerSimulator.h"
#include "KovaPlugin.h"

#include "CrosswalkSample3D.h"
#include "KovaTestCallees.h"
#include "KovaTestRunSettings.h"
#include "PedestrianModel.h"
#include "View3DFrames.h"
#include "WalkerFigures3D.h"

namespace view3d_walkers_test {

using namespace view3d_test;

class View3DWalkers : public View3DFixture
{
protected:
    void SetUp() override
    {
        View3DFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        mCrosswalk.build(mNetScope->host(), &mNetScope->net());
    }
    // The view looks down at the crosswalk from about 20 m (a frame is at least a world unit,
    // 75 m here, across: the dolly brings it closer).
    void lookAtCrosswalk()
    {
        const float f = net().getKovaPtr();
        const QPointF centre =
            traffic3d_test::CrosswalkSample3D::origin() + QPointF(samplenets::PedestrianCrossingSample::kCrossingX, 0);
        view().camera().frame(QVector3D(float(centre.x()) / f, 0, float(centre.y()) / f),
                              QVector3D(float(centre.x()) / f, 0, float(centre.y()) / f));
        view().camera().setDistance(view().camera().distance() * std::pow(0.9f, 20.0f));
    }

    traffic3d_test::CrosswalkSample3D mCrosswalk{2, "woman"}; // made before the models
};

// A plug-in that holds the run's manager thread once, at the first batch from the given simulated
// time on, until the GUI thread has looked at the view: a short run gives few refreshes.
class HoldOnce : public CustomerSimulator, public KovaPlugin
{
public:
    explicit HoldOnce(long fromMs) : mFromMs(fromMs) {}
    CustomerSimulator* customerSimulator() override { return this; }
    void afterOneStep() override
    {
        if (mDone || RunContext::liveSimuTimeMs() < mFromMs)
            return;
        mDone = true;
        mHolding = true;
        mLooked.tryAcquire(1, 120000); // a refresh comes while the manager waits
        mHolding = false;
    }
    // At a refresh: when the run is held, look and let it go on; false when it is not held.
    bool lookIfHeld(const std::function<void()>& look)
    {
        if (!mHolding.exchange(false))
            return false;
        look();
        mLooked.release();
        return true;
    }

private:
    const long mFromMs;
    bool mDone = false; // manager thread
    std::atomic<bool> mHolding{false};
    QSemaphore mLooked;
};

// The pixels of the women's figures, at any light.
double womenShare(const QImage& image)
{
    return litShare(image, QVector3D(0.80f, 0.30f, 0.50f)) + litShare(image, QVector3D(0.70f, 0.25f, 0.45f));
}

TEST_F(View3DWalkers, TheCrosswalksWalkersShowAsPersonFiguresAfterAMinute)
{
    simulator().setCalc3d(true);
    // The run is looked at in one frame: the women's figures are in the cache by then.
    QStringList figures;
    for (const QString& relative : WalkerFigures3D::womenModels())
        figures << FileHelper::models3dDir() + relative;
    readIntoTheCache(figures);
    lookAtCrosswalk();
    ASSERT_EQ(womenShare(frame()), 0.0) << "no figure before the run";
    double best = 0;
    int drawn = 0, looked = 0;
    HoldOnce hold(86000); // 6 s into the pedestrians' green: the waiting walkers cross
    kovatest::usePlugin(&hold);
    runWith(100, [&] {
        hold.lookIfHeld([&] {
            ++looked;
            const QImage image = frame();
            best = std::max(best, womenShare(image));
            drawn = std::max(drawn, view().drawnWalkers());
        });
    });
    kovatest::usePlugin(nullptr);
    ASSERT_GT(looked, 0);
    EXPECT_GT(drawn, 0) << "walkers handed over and drawn";
    EXPECT_GT(best, 0.001) << "their figures on screen";
    EXPECT_FALSE(view().frameWalkers().isEmpty());
    EXPECT_EQ(womenShare(frame()), 0.0) << "none after the run's end";
    EXPECT_EQ(view().drawnWalkers(), 0);
}

} // namespace view3d_walkers_test
