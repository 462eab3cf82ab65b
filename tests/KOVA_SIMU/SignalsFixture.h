// The kernel's network fixture for the signal tests, with the run flag of the display settings on
// (without it every lamp shows grey) and an accuracy of 10 batches per simulated second.
// Hand-built plans go onto one straight two-lane link; the crossroads sample is built on demand. Vehicle detectors are
// plain scene items (the scene frees them).
#pragma once
#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QVector3D>

#include "GSignalLamp.h"
#include "GVehicleDetector.h"
#include "GraphicsScene.h"
#include "ILane.h"
#include "ILink.h"
#include "ISignalController.h"
#include "ISignalLamp.h"
#include "ISignalPhase.h"
#include "ISignalPlan.h"
#include "KovaDbGlobals.h"
#include "KovaNetGlobals.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "LampColorSimulator.h"
#include "NetDisplayConfig.h"
#include "NetworkSettings.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "SimuNetFixture.h"
#include "VehicleDetector.h"

namespace signals_fixture {

// One colour interval as written in a table: colour letter and seconds.
using Colors = QList<Online::ColorInterval>;

class SignalsFixture : public simutest::SimuNetFixture
{
protected:
    static constexpr int kAccuracy = 10; // batches per simulated second: one batch is 100 ms

    // The lamp step of the test's batches (a run's manager owns its own).
    LampColorSimulator mLamps;

    void SetUp() override
    {
        SimuNetFixture::SetUp();
        kovatest::runSettings().simuAccuracy = kAccuracy;
        NetworkSettings::ofOpenNetwork().display.simuRunning = true;
    }

    // The simulated clock of the run settings at `ms` (a whole number of batches).
    static void setSimuTime(long ms) { kovatest::runClock().setBatchNumber(static_cast<int>(ms * kAccuracy / 1000)); }

    // A straight two-lane link along x, 200 m long, for hand-built lamps.
    ILink* link()
    {
        if (!mpLink)
            mpLink = net()->createLink3D({QVector3D(0, 0, 0), QVector3D(200, 0, 0)}, 2);
        return mpLink;
    }
    ISignalController* controller()
    {
        if (!mpController)
            mpController = net()->createSignalController(QStringLiteral("hand-built"));
        return mpController;
    }
    SignalPlan* plan(int cycle, int offset, int from, int to)
    {
        return dynamic_cast<SignalPlan*>(
            net()->createSignalPlan(controller(), QStringLiteral("plan"), cycle, offset, from, to));
    }
    SignalPhase* phase(SignalPlan* plan, const Colors& colors)
    {
        return dynamic_cast<SignalPhase*>(net()->createSignalPlanSignalPhase(plan, QStringLiteral("phase"), colors));
    }
    // A lamp of the phase on lane `laneIndex` (0 the rightmost) of the hand-built link.
    GSignalLamp* lamp(SignalPhase* phase, int laneIndex = 0)
    {
        ILane* lane = link()->lanes().at(laneIndex);
        ++mLampCount;
        return GSignalLamp::iToGSignalLamp(
            net()->createSignalLamp(phase, QStringLiteral("lamp %1").arg(mLampCount), lane->id(), 0, 150 + mLampCount));
    }
    // A vehicle detector serving `planId`'s phase `phaseNumber` (no road: the control reads only
    // its plan, phase, maximum green and detection code).
    GVehicleDetector* detector(long planId, int phaseNumber, int maxGreen)
    {
        auto* record = new VehicleDetector();
        record->vehicleDetectorId = ++mDetectorCount;
        record->signalGroupID = planId;
        record->phaseNumber = phaseNumber;
        record->maxGreen = maxGreen;
        auto* item = new GVehicleDetector(record);
        gpScene->mlGVehicleDetector.append(item);
        return item;
    }

    // Plug-in timing parameters for a plan: coordinated phase number and green times (s).
    static Online::SignalContralParam timing(long planId, int coordinatedPhase, const QList<int>& greens)
    {
        Online::SignalContralParam param;
        param.signalGroupId = planId;
        param.crdinatedPhaseNum = coordinatedPhase;
        param.mlPhaseGreen = greens;
        return param;
    }

    ILink* mpLink = nullptr;
    ISignalController* mpController = nullptr;
    int mLampCount = 0;
    long mDetectorCount = 0;
};

} // namespace signals_fixture
