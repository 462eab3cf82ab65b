// A kernel test on a network: a fresh copy of the shipped network template opened as gDB, a
// scene installed as gpScene and the real network interface behind the shared test host, so
// that a test can build a sample network and place vehicles on it. The scale is 1 unless a
// test changes it. Running vehicles are taken out of the scene before it goes, since they
// belong to their pool or to the test, never to the scene; pooled vehicles a test placed go back
// to the pool.
#pragma once
#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QString>
#include <memory>

#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaSimuGlobals.h"
#include "KovaTestNetInterface.h"
#include "KovaTestSupport.h"
#include "Net.h"
#include "NetworkFile.h"
#include "SimuRun.h"
#include "SimuRunInterface.h"
#include "ThreadTestRig.h"
#include "Vehicle.h"
#include "VehicleSupervisor.h"

namespace simutest {

class SimuNetFixture : public kovatest::Test
{
protected:
    void SetUp() override
    {
        openNetwork();
        kovatest::stopIfSetUpFailed();
    }
    void openNetwork()
    {
        mScene = std::make_unique<GraphicsScene>(GraphicsScene::WithToolkitScene);
        gpScene = mScene.get();
        mPath = kovatest::tempRoot() + QStringLiteral("/simu-network.kova");
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), mPath, &error))
            << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
        ASSERT_TRUE(gNet.config());
        gNet.config()->scale = 1;
        mNetScope = std::make_unique<kovatest::NetInterfaceScope>();
    }
    void TearDown() override
    {
        for (GVehicle* v : mPooledVehicles) {
            if (v->scene())
                v->scene()->removeItem(v);
            v->clearTrace();
            RunContext::vehicles().pools().vehicles().release(v);
        }
        mPooledVehicles.clear();
        if (QGraphicsScene* scene = mScene ? mScene->scene() : nullptr)
            for (QGraphicsItem* item : scene->items())
                if (item->type() == GVehicle::Type)
                    scene->removeItem(item);
        mNetScope.reset();
        mScene.reset();
        gpScene = nullptr;
    }

    // A vehicle of the pool placed on the link with the record (handed back to the pool after the
    // test).
    GVehicle* pooledVehicle(GLink* link, Vehicle* record)
    {
        GVehicle* v = RunContext::vehicles().pools().vehicles().acquire();
        v->init(link, record);
        mPooledVehicles.append(v);
        return v;
    }
    // The same on a lane connector.
    GVehicle* pooledVehicle(GLaneConnector* laneConnector, Vehicle* record)
    {
        GVehicle* v = RunContext::vehicles().pools().vehicles().acquire();
        v->init(laneConnector, record);
        mPooledVehicles.append(v);
        return v;
    }

    // One run of the network with the run settings as they stand, on a clock whose sleeps only
    // advance it, the run's simulation interface on the host while it goes; false when the run did
    // not start.
    bool runOnFakeClock()
    {
        threadtest::FakeClock clock;
        SimuRun run;
        run.setClock(&clock);
        SimuRunInterface simu(run);
        mNetScope->host().setSimuInterface(&simu);
        const bool started = run.start();
        if (started)
            run.exec();
        mNetScope->host().setSimuInterface(nullptr);
        return started;
    }

    NetInterface* net() { return gpKovaInterface->netInterface(); }
    void setScale(double metresPerPixel) { gNet.config()->scale = metresPerPixel; }

    std::unique_ptr<GraphicsScene> mScene;
    std::unique_ptr<kovatest::NetInterfaceScope> mNetScope;
    QString mPath;
    QList<GVehicle*> mPooledVehicles;
};

} // namespace simutest
