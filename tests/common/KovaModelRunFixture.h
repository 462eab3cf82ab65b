// A model test along a run whose result files are read back: the models' fixture (a fresh network
// file, the crossroads, the built-in models registered and told the network is loaded) with result
// files written and a clock whose sleeps cost nothing, so a run's result folder has the same name
// every time, and the kernel's interface behind the test host while a run goes.
#pragma once
#include <QString>

#include "KovaTestModelNet.h"
#include "SimuRun.h"
#include "SimuRunInterface.h"
#include "SteppedRunClock.h"

namespace kovatest {

class ModelRunFixture : public ModelNetFixture
{
protected:
    void SetUp() override
    {
        ModelNetFixture::SetUp(); // puts the kernel's settings back in its TearDown
        gSimuConfig.writeSimuResult = true;
    }

    // Runs the given simulated seconds; the result folder of the run (empty when it did not start).
    QString runFor(int seconds, int threads = 2)
    {
        gSimuConfig.simuTimeInterval = seconds;
        gSimuConfig.threadCount = threads;
        wintest::SteppedRunClock clock;
        SimuRun run;
        run.setClock(&clock);
        SimuRunInterface simu(run);
        mNetScope->host().setSimuInterface(&simu);
        QString folder;
        if (run.start()) {
            run.exec();
            folder = run.lastResultDir();
        }
        mNetScope->host().setSimuInterface(nullptr);
        return folder;
    }
};

} // namespace kovatest
