// The running-vehicle window on a headless run of the crossroads: opened for a running vehicle
// (and for no vehicle), its values, the neighbour buttons, the one-step recalculation only while
// the run is paused, and the values cleared once the run has stopped and the vehicle is gone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QLabel>
#include <QPushButton>
#include <QThread>

#include <functional>

#include "GVehicle.h"
#include "KOVA.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaScriptedDialogs.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "MainWindowTestSupport.h"
#include "NetItemType.h"
#include "SimuInterface.h"
#include "SimulateConfiguration.h"
#include "VehicleDriving.h"
#include "VehicleDrivingManagerTask.h"
#include "VehicleDrivingProperties.h"
#include "ViewRequests.h"

namespace {

class RunningVehicleWindowTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        KovaDialogService::setInstance(&mDialogs);
        mSavedSettings = kovatest::runSettings();
        kovatest::runSettings().simuAccuracy = 10;
        kovatest::runSettings().simuTimeInterval = 0; // no end: the test stops the run
        kovatest::runSettings().threadCount = 1;
        kovatest::runSettings().setAcceMultiples(1000000);
        kovatest::runSettings().writeSimuResult = false;
        mWindow = new KOVA(nullptr, 1, nullptr, Qt::WindowFlags(), true, QJsonObject());
        ASSERT_NO_FATAL_FAILURE(mainwintest::openCrossroadsNetwork(QStringLiteral("elemedit-vehicle.kova")));
        mSimu = gpKovaInterface->simuInterface();
    }
    void TearDown() override
    {
        if (mSimu && mSimu->isRunning())
            mSimu->stopSimu();
        delete mWindow;
        kovatest::runClock().setPauseAll(false);
        kovatest::runSettings() = mSavedSettings;
        KovaDialogService::setInstance(nullptr);
    }
    static bool waitFor(const std::function<bool()>& condition)
    {
        // The condition is read once a turn: a running kernel may change its answer between reads.
        for (int turn = 0; turn < 60000; ++turn) {
            if (condition())
                return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            QThread::usleep(500);
        }
        return false;
    }
    // A started vehicle that has a front vehicle, or any started one.
    GVehicle* pickVehicle() const
    {
        GVehicle* any = nullptr;
        for (IVehicle* v : mSimu->allVehiStarted()) {
            auto* vehicle = dynamic_cast<GVehicle*>(v);
            if (!vehicle || !vehicle->driver())
                continue;
            if (vehicle->vehicleFront())
                return vehicle;
            if (!any)
                any = vehicle;
        }
        return any;
    }
    static QString value(QWidget* window, const char* name)
    {
        auto* label = window->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("<none>");
    }
    static void press(QWidget* window, const char* name)
    {
        auto* button = window->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    KovaScriptedDialogs mDialogs;
    KOVA* mWindow = nullptr;
    SimuInterface* mSimu = nullptr;
    RunSettings mSavedSettings;
};

TEST_F(RunningVehicleWindowTest, AVehicleItemThatIsNoRunningVehicleOpensAnEmptyWindow)
{
    // Ctrl+I on an item of the vehicle kind that is not the kernel's vehicle.
    struct OtherVehicle : QGraphicsRectItem, IVehicle
    {
        int type() const override { return NetItemType::GVehicleType; }
    } other;
    wintest::showPropertiesFromView(mWindow->view(), &other);
    VehicleDrivingProperties* window = mWindow->vehicleDrivingProperties();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->heldVehicleId(), 0);
    EXPECT_TRUE(value(window, "lblSpeed").isEmpty());
    press(window, "btnVehcleFront");
    press(window, "btnRefresh");
    press(window, "btnReCalculate");
    EXPECT_TRUE(value(window, "lblRoadID").isEmpty());
}

// Plug-ins and scripts call the window's slot by name: with no vehicle, with an object that is
// no vehicle item, or with an item of the vehicle kind that is no vehicle of the kernel, the live
// window opens empty instead of not at all.
TEST_F(RunningVehicleWindowTest, TheSlotByNameOpensTheWindowEmptyForWhatIsNoRunningVehicle)
{
    struct NotAnItem : IVehicle
    {
    } notAnItem;
    struct OtherKind : QGraphicsRectItem, IVehicle
    {
        int type() const override { return NetItemType::GLinkType; }
    } otherKind;
    struct OtherVehicle : QGraphicsRectItem, IVehicle
    {
        int type() const override { return NetItemType::GVehicleType; }
    } otherVehicle;
    const struct
    {
        const char* what;
        IVehicle* vehicle;
    } cases[] = {
        {"no vehicle", nullptr},
        {"an object that is no item", &notAnItem},
        {"an item of another kind", &otherKind},
        {"a vehicle item that is not the kernel's", &otherVehicle},
    };
    VehicleDrivingProperties* window = mWindow->vehicleDrivingProperties();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->hide();
        ASSERT_TRUE(QMetaObject::invokeMethod(mWindow, "doVehicleDrivingProperties", Q_ARG(IVehicle*, c.vehicle)));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->heldVehicleId(), 0);
        EXPECT_TRUE(value(window, "lblSpeed").isEmpty());
    }
}

TEST_F(RunningVehicleWindowTest, APausedRunShowsTheVehicleItsNeighboursAndStepsItOnce)
{
    ASSERT_NE(mSimu, nullptr);
    mSimu->startSimu();
    auto* manager = dynamic_cast<VehicleDrivingManagerTask*>(mSimu->vehicleDrivingManagerTask());
    ASSERT_NE(manager, nullptr);
    // The pause takes hold at the end of the batch in progress, and a vehicle seen in a queue
    // before may have left it by then: pause until the held run has a vehicle with a front one.
    bool queued = false;
    for (int attempt = 0; attempt < 50 && !queued; ++attempt) {
        if (attempt > 0)
            mSimu->pauseSimuOrNot(); // resume
        ASSERT_TRUE(waitFor([&] {
            GVehicle* candidate = pickVehicle();
            return candidate && candidate->vehicleFront();
        })) << "vehicles in a queue";
        mSimu->pauseSimuOrNot();
        ASSERT_TRUE(mSimu->isPausing());
        ASSERT_TRUE(waitFor([&] { return manager->holdingInPause(); }));
        queued = pickVehicle() && pickVehicle()->vehicleFront();
    }
    ASSERT_TRUE(queued) << "a paused run with a vehicle in a queue";
    GVehicle* vehicle = pickVehicle();
    ASSERT_NE(vehicle, nullptr);
    const long id = vehicle->id();

    wintest::showPropertiesFromView(mWindow->view(), vehicle);
    VehicleDrivingProperties* window = mWindow->vehicleDrivingProperties();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->heldVehicleId(), id);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("车辆%1的行车信息").arg(id));
    EXPECT_TRUE(value(window, "lblSpeed").endsWith(QStringLiteral("(km/h)")));
    EXPECT_EQ(value(window, "lblRoadID"), QString::number(vehicle->driver()->motion().roadId()));
    EXPECT_TRUE(value(window, "lblRoadLength").endsWith(QStringLiteral("(m)")));
    EXPECT_TRUE(value(window, "lblDistanceFront").endsWith(QStringLiteral("(m)")));
    EXPECT_TRUE(value(window, "lblVehiCount").isEmpty());

    // The front vehicle becomes the debug vehicle; the held one stays; "本车" comes back.
    press(window, "btnVehcleFront");
    auto* front = dynamic_cast<GVehicle*>(vehicle->vehicleFront());
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("车辆%1的行车信息").arg(front->id()));
    EXPECT_EQ(VehicleDriving::debugVehicleId(), front->id());
    EXPECT_EQ(window->heldVehicleId(), id);
    press(window, "btnRefresh");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("车辆%1的行车信息").arg(id));
    EXPECT_EQ(VehicleDriving::debugVehicleId(), front->id()) << "refresh leaves the highlight";
    press(window, "btnVehcleSelf");
    EXPECT_EQ(VehicleDriving::debugVehicleId(), id);

    // One step while paused moves the vehicle on its road.
    const double before = vehicle->driver()->currDistanceInRoad();
    const long road = vehicle->driver()->motion().roadId();
    press(window, "btnReCalculate");
    if (vehicle->driver()->motion().roadId() == road && vehicle->currSpeed() > 0)
        EXPECT_GT(vehicle->driver()->currDistanceInRoad(), before);
    EXPECT_FALSE(value(window, "lblSpeed").isEmpty());

    // Running again, the step is not offered (the worker drives the vehicle).
    mSimu->pauseSimuOrNot();
    ASSERT_FALSE(mSimu->isPausing());
    window->clearInfo();
    press(window, "btnReCalculate");
    EXPECT_TRUE(value(window, "lblSpeed").isEmpty());

    // After the stop the vehicle is gone: the window reads nothing from it.
    mSimu->stopSimu();
    press(window, "btnRefresh");
    EXPECT_TRUE(value(window, "lblSpeed").isEmpty());
    press(window, "btnVehicleRear");
    EXPECT_TRUE(value(window, "lblRoadID").isEmpty());
    press(window, "btnCloseWindow");
    EXPECT_FALSE(window->isVisible());
}

} // namespace
