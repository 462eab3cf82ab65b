// A model test along a run whose result files are read back: the models' fixture (a fresh network
// file, the crossroads, the built-in models registered and told the network is loaded) with result
// files written and a clock whose sleeps cost nothing, so a run's result folder has the same name
// every time, and the kernel's interface behind the test host while a run goes.
#pragma once
#include <QDir>
#include <QMap>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "KovaTestSupport.h"
#include "KovaResultFiles.h"

#include "KovaTestModelNet.h"
#include "KovaTestRunSettings.h"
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
        kovatest::runSettings().writeSimuResult = true;
    }

    // Runs the given simulated seconds; the result folder of the run (empty when it did not start).
    // The run object is one of the run's own, or `again`, one the test keeps over several runs as
    // the window keeps its own (the vehicles of each of its runs come from its pools).
    QString runFor(int seconds, int threads = 2, SimuRun* again = nullptr)
    {
        kovatest::runSettings().simuTimeInterval = seconds;
        kovatest::runSettings().threadCount = threads;
        wintest::SteppedRunClock clock;
        std::unique_ptr<SimuRun> own;
        SimuRun& run = again ? *again : *(own = std::make_unique<SimuRun>());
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

    // Runs the given seconds on one worker and on four, twice each, and expects every result file
    // of each run to be the first run's byte for byte: with a fixed seed neither the worker count
    // nor thread timing may show in a result. `alsoWritten` names further folders the run writes
    // into (emptied before each run); the first run's files, all folders together.
    QMap<QString, QByteArray> expectRunsAlikeOnOneAndFourWorkers(int seconds, const QStringList& alsoWritten = {})
    {
        QMap<QString, QByteArray> first;
        const int workers[] = {1, 1, 4, 4};
        for (int run = 0; run < 4; ++run) {
            for (const QString& folder : alsoWritten)
                kovatest::removeFolder(folder);
            const QString results = runFor(seconds, workers[run]);
            EXPECT_FALSE(results.isEmpty()) << "run " << run << " on " << workers[run] << " workers did not start";
            QMap<QString, QByteArray> files = resultFiles(results);
            for (const QString& folder : alsoWritten)
                for (auto [name, content] : resultFiles(folder).toStdMap())
                    files.insert(folder + QLatin1Char('/') + name, content);
            // The stepped clock gives every run the same folder name.
            kovatest::removeFolder(results);
            if (run == 0)
                first = files;
            else
                expectSameFiles(first, files,
                                "run " + std::to_string(run) + " on " + std::to_string(workers[run]) + " workers");
        }
        return first;
    }
};

} // namespace kovatest
