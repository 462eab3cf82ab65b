// Fixture of the built-in models' tests: a fresh copy of the shipped network template opened as
// gDB with its vehicle types read, a scene as gpScene, the real network interface behind the
// shared test host, a sample network built into it (the crossroads unless a test asks for the
// grid or the toll plaza roads), and the built-in models created by the model registry and published through the
// composite model, which has told them that the network is loaded. The scale is 1. The registry
// and the composite go in TearDown, while the network file is still open, as at shutdown.
// runFor drives a headless run of the network with fixed settings (seed 4711, no pacing, no
// result files); the kernel's settings are put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "GraphicsScene.h"
#include "IModelNet.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaSimuGlobals.h"
#include "KovaTestCallees.h"
#include "KovaTestNetInterface.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "ModelManager.h"
#include "Net.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "PubModel.h"
#include "SampleNets.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"
#include "VehicleType.h"
#include "VehicleTypeStore.h"

namespace kovatest {

class ModelNetFixture : public Test
{
protected:
    enum class Sample { Crossroads, Grid, TollPlaza, None };
    // The sample a test's network starts as; the toll plaza roads carry 1,200 vehicles per hour.
    virtual Sample initialSample() const { return Sample::Crossroads; }

    void SetUp() override
    {
        mSaved = kovatest::runSettings();
        kovatest::runSettings().simuAccuracy = 5;
        kovatest::runSettings().setAcceMultiples(1000000); // the pacing never waits
        kovatest::runSettings().randSeed = 4711;
        kovatest::runSettings().efficiency = 1;
        kovatest::runSettings().byCpuTime = false;
        kovatest::runSettings().writeSimuResult = false;
        kovatest::runSettings().recordTrace = false;
        openSample(initialSample());
        stopIfSetUpFailed();
    }
    void TearDown() override
    {
        releaseModels();
        mNetScope.reset();
        mScene.reset();
        gpScene = nullptr;
        kovatest::runSettings() = mSaved;
    }

    // A headless run of the given simulated seconds on that many workers; false when a model or
    // the plug-in refused the start.
    bool runFor(int seconds, int threads)
    {
        kovatest::runSettings().simuTimeInterval = seconds;
        kovatest::runSettings().threadCount = threads;
        SimuRun run;
        if (!run.start())
            return false;
        run.exec();
        return true;
    }

    void openSample(Sample sample)
    {
        mScene = std::make_unique<GraphicsScene>(GraphicsScene::WithToolkitScene);
        gpScene = mScene.get();
        mPath = tempRoot() + QStringLiteral("/model-network.kova");
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), mPath, &error))
            << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
        ASSERT_TRUE(gNet.config());
        gNet.config()->scale = 1;
        {
            std::unique_lock<std::shared_mutex> lock(VehicleType::mlock);
            ASSERT_TRUE(NetworkStores(gDB, gNet.id()).vehicleTypeStore().types(ghVehicleType).recorded());
        }
        mNetScope = std::make_unique<NetInterfaceScope>();
        // None: an empty network, for tests that build theirs once the models exist.
        if (sample != Sample::None)
            mBuilt = sample == Sample::Grid        ? samplenets::buildGrid(net())
                     : sample == Sample::TollPlaza ? samplenets::buildTollPlazaRoads(net(), 1200)
                                                   : samplenets::buildCrossroads(net());
        ASSERT_TRUE(mBuilt.ok()) << mBuilt.error.toStdString();
        createModels();
    }

    // The registry's models and the composite, told that the network is loaded.
    void createModels()
    {
        gpModelManager = new ModelManager();
        gpModelManager->addModels();
        kovatest::useModels(new PubModel());
        gpPubModel->init(true);
        kovatest::useModels(gpPubModel); // told again now that its parts are made
        gpPubModel->modelNet()->afterLoadNet();
    }
    // Destroys the composite and the registry (the models store what they keep with the network).
    void releaseModels()
    {
        delete gpPubModel;
        kovatest::useModels(nullptr);
        delete gpModelManager;
        gpModelManager = nullptr;
    }

    NetInterface* net() { return gpKovaInterface->netInterface(); }

    std::unique_ptr<GraphicsScene> mScene;
    std::unique_ptr<NetInterfaceScope> mNetScope;
    QString mPath;
    samplenets::SampleNetwork mBuilt;

private:
    RunSettings mSaved; // the run settings as the test found them
};

} // namespace kovatest
