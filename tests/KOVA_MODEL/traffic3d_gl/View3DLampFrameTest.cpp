// The lamp frame the 3D view takes during a run: held at a refresh, the view's last frames carry
// each pole's colours as its lamps show them at the batch handed over last.
#include <gtest/gtest.h>

#include <QThread>

#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "SimuInterface.h"
#include "View3DFrames.h"

namespace view3d_lamp_frame_test {

using namespace view3d_test;
using traffic3d_test::headsOf;
using traffic3d_test::liveColour;

TEST_F(View3DFixture, TheViewsLampFrameShowsTheLampsColoursOfItsBatch)
{
    addLaneLamps();
    frame();
    int checked = 0, differing = 0, coloured = 0;
    // Every 40 batches or more: the refreshes come queued to this thread, which on a busy machine
    // may see the batch number past several of them at once, so no one batch number is waited for.
    long lastHeld = -40;
    runWith(120, [&] {
        const long batch = gpKovaInterface->simuInterface()->batchNumber();
        if (batch < 20 || batch - lastHeld < 40)
            return;
        lastHeld = batch;
        // Held, the run hands nothing over: the view's frames take the last batch's lamp frame.
        // A pause holds from the next batch, so the manager may still finish the one it is in:
        // the frames are taken once the batch number has stood still a while.
        const bool paused = mpRun->pause();
        for (int still = 0, tries = 0; paused && still < 3 && tries < 500; ++tries) {
            const long before = gpKovaInterface->simuInterface()->batchNumber();
            QThread::msleep(10);
            still = gpKovaInterface->simuInterface()->batchNumber() == before ? still + 1 : 0;
        }
        frame();
        frame();
        const QList<LampStandard*> poles = net().lampStandardManager()->allStandards();
        const QList<OpenGlLampColor>& taken = view().lampColors();
        if (taken.size() == poles.size()) {
            for (int k = 0; k < poles.size(); ++k) {
                const traffic3d_test::Heads heads = headsOf(*poles.at(k));
                differing += taken.at(k).straightColor != liveColour(heads.straight) ||
                             taken.at(k).leftColor != liveColour(heads.left) ||
                             taken.at(k).rightColor != liveColour(heads.right);
                coloured += taken.at(k).straightColor != QLatin1String("gray");
            }
            ++checked;
        }
        if (paused)
            mpRun->start();
    });
    ASSERT_GT(checked, 0) << "lamp frames taken by the view";
    EXPECT_GT(coloured, 0);
    EXPECT_EQ(differing, 0) << "of " << checked << " held frames";
}

} // namespace view3d_lamp_frame_test
