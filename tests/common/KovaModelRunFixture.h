// A model test along a run: a fresh copy of the network template opened as gDB, a scene as
// gpScene, the real network interface behind the shared test host, the sample crossroads built
// in it, the built-in models registered by the model manager and published through the
// composite model, and headless runs of the kernel on a clock whose sleeps cost nothing (so a
// run's result folder has the same name every time). Global settings a run changes are put back.
#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <memory>

#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "GraphicsScene.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaSimuGlobals.h"
#include "KovaTestNetInterface.h"
#include "KovaTestSupport.h"
#include "ModelManager.h"
#include "Net.h"
#include "PubModel.h"
#include "SampleNets.h"
#include "SimuRun.h"
#include "SimuRunInterface.h"
#include "SteppedRunClock.h"
#include "SimulateConfiguration.h"

namespace kovatest {

class ModelRunFixture : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mSaved = {gSimuConfig.simuTimeInterval, gSimuConfig.threadCount,    gSimuConfig.efficiency,
                  gSimuConfig.acceMultiples(),  gSimuConfig.randSeed,       gSimuConfig.byCpuTime,
                  gSimuConfig.recordTrace,      gSimuConfig.writeSimuResult};
        gSimuConfig.setAcceMultiples(1000000);
        gSimuConfig.randSeed = 4711;
        gSimuConfig.efficiency = 1;
        gSimuConfig.byCpuTime = false;
        gSimuConfig.writeSimuResult = true;
        gSimuConfig.recordTrace = false;

        mScene = std::make_unique<GraphicsScene>(GraphicsScene::WithToolkitScene);
        gpScene = mScene.get();
        const QString path = kovatest::tempRoot() + QStringLiteral("/model-run.kova");
        QFile::remove(path);
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error))
            << error.toStdString();
        ASSERT_TRUE(DBTools::openDatabase(gDB, path, true));
        gNet.config()->scale = 1;
        mNetScope = std::make_unique<kovatest::NetInterfaceScope>();
        mBuilt = samplenets::buildCrossroads(gpKovaInterface->netInterface());
        ASSERT_TRUE(mBuilt.ok()) << mBuilt.error.toStdString();

        gpModelManager = new ModelManager();
        gpModelManager->addModels();
        gpPubModel = new PubModel();
        gpPubModel->init(false);
    }
    void TearDown() override
    {
        delete gpPubModel;
        gpPubModel = nullptr;
        delete gpModelManager;
        gpModelManager = nullptr;
        mNetScope.reset();
        mScene.reset();
        gpScene = nullptr;
        gSimuConfig.simuTimeInterval = mSaved.seconds;
        gSimuConfig.threadCount = mSaved.threads;
        gSimuConfig.efficiency = mSaved.efficiency;
        gSimuConfig.setAcceMultiples(mSaved.acce);
        gSimuConfig.randSeed = mSaved.seed;
        gSimuConfig.byCpuTime = mSaved.byCpuTime;
        gSimuConfig.recordTrace = mSaved.recordTrace;
        gSimuConfig.writeSimuResult = mSaved.writeSimuResult;
    }

    // Runs the given simulated seconds with the kernel's interface behind the host; the result
    // folder of the run (empty when it did not start).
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

    samplenets::SampleNetwork mBuilt;
    std::unique_ptr<GraphicsScene> mScene;
    std::unique_ptr<kovatest::NetInterfaceScope> mNetScope;

private:
    struct
    {
        int seconds, threads, efficiency, acce;
        quint32 seed;
        bool byCpuTime, recordTrace, writeSimuResult;
    } mSaved{};
};

} // namespace kovatest
