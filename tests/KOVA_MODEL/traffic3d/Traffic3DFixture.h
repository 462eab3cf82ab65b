// The 3D plug-in's tests over the sample crossroads: the models' run fixture with the models made
// again once a main window exists, so that the registry creates the 3D plug-in as type 9, and
// helpers for the 3D tables of the open network file.
#pragma once
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>
#include <memory>

#include "GSignalLamp.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILaneObject.h"
#include "ISignalLamp.h"
#include "KovaModelGuiHost.h"
#include "KovaModelRunFixture.h"
#include "KovaTestRunSettings.h"
#include "LampStandardManager.h"
#include "ModelManager.h"
#include "NetInterface.h"
#include "NetworkDatabase.h"
#include "NetworkStores.h"
#include "RemovalStore.h"
#include "VynNet.h"
#include "VynSimulator.h"
#include "VynTraffic3DPlugin.h"

namespace traffic3d_test {

// The lamps a lamp-standard pole's straight, left and right heads show (null where none goes that
// way), and a lamp's colour as the 3D frames name it.
struct Heads
{
    GSignalLamp *straight = nullptr, *left = nullptr, *right = nullptr;
};

inline Heads headsOf(const LampStandard& pole)
{
    Heads heads;
    if (pole.lamps.size() == 1) {
        heads.straight = heads.left = heads.right = pole.lamps.first();
        return heads;
    }
    for (const LampLaneEntry& entry : pole.entries)
        if (VynSimulator::decidingCode(entry) == 0) {
            heads.straight = entry.lamp;
            break;
        }
    if (!heads.straight)
        heads.straight = VynSimulator::findSignalLampByDirectionOpenGl(pole, 's');
    heads.left = VynSimulator::findSignalLampByDirectionOpenGl(pole, 'l');
    heads.right = VynSimulator::findSignalLampByDirectionOpenGl(pole, 'r');
    return heads;
}

inline QString liveColour(GSignalLamp* lamp)
{
    return lamp ? VynSimulator::colorStrOpenGl(lamp->color()) : QStringLiteral("gray");
}

class Traffic3DFixture : public kovatest::ModelRunFixture
{
protected:
    void SetUp() override
    {
        ModelRunFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The plug-in belongs to the main window: make the models again with one present.
        releaseModels();
        mGui = std::make_unique<kovatest::ModelGuiScope>();
        // Switched on as the window's default configuration has it ("BIM+3D" checked).
        kovatest::runSettings().modelsActived.insert(QStringLiteral("kova3DModel"));
        createModels();
        mPlugin = dynamic_cast<VynTraffic3DPlugin*>(gpModelManager->findModel(ModelTypes::kova3DModel));
        ASSERT_TRUE(mPlugin);
    }
    void TearDown() override
    {
        ModelRunFixture::TearDown();
        mGui.reset();
    }

    VynNet& net() { return *mPlugin->vynNet(); }

    // The crossroads' lamps stand on lane connectors, which carry no signal pole: one lamp more
    // on each approach lane, 3 m before its end, driven by the phase of that lane's first lamp.
    // Returns the lamps made.
    QList<ISignalLamp*> addLaneLamps()
    {
        NetInterface* network = gpKovaInterface->netInterface();
        QList<ISignalLamp*> made;
        QList<long> lanes;
        for (ISignalLamp* lamp : network->signalLamps()) {
            ILaneConnector* connector = lamp->laneObject() ? lamp->laneObject()->castToLaneConnector() : nullptr;
            ILane* lane = connector ? connector->fromLane() : nullptr;
            if (!lane || lanes.contains(lane->id()))
                continue;
            lanes << lane->id();
            ISignalLamp* added = network->createSignalLamp(lamp->signalPhase(), QStringLiteral("lane lamp"), lane->id(),
                                                           0, lane->length() - 3);
            EXPECT_TRUE(added) << "lane " << lane->id();
            if (added)
                made << added;
        }
        return made;
    }
    VynSimulator& simulator() { return *mPlugin->vynSimulator(); }

    // The network is saved as the saver does it: its rows removed inside one transaction, the
    // models' rows written there; true when the transaction was committed.
    static bool save() { return NetworkStores(gDB, gNet.id()).removalStore().removeNetData(true, NetworkDatabase::netRowOwners()).recorded(); }
    // The composite model is told again that the network was loaded.
    static void reload() { gpPubModel->modelNet()->afterLoadNet(); }

    static QVariant scalar(const QString& statement)
    {
        QSqlQuery query(gDB);
        if (!query.exec(statement) || !query.next())
            return QVariant();
        return query.value(0);
    }
    static int rows(const QString& table)
    {
        return scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
    }
    static bool exec(const QString& statement)
    {
        QSqlQuery query(gDB);
        return query.exec(statement);
    }

    std::unique_ptr<kovatest::ModelGuiScope> mGui;
    VynTraffic3DPlugin* mPlugin = nullptr;
};

} // namespace traffic3d_test
