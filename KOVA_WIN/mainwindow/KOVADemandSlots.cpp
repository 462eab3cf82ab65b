// The main window's slots that open the demand, driver-behaviour and public-transport windows:
// vehicle types and compositions, car-following and lane-change parameters, the arrival
// distributions, departure points, decision point properties, bus lines and stations,
// reduced-speed areas. Each window is made at its first opening and kept until the window is
// released; the windows whose settings a run reads are read-only while it goes on. GUI thread.
#include "KOVA.h"

#include "BusLineEditor.h"
#include "BusLineProperties.h"
#include "BusStationEditor.h"
#include "ChangeLaneParamEditor.h"
#include "DecisionPointProperties.h"
#include "DepartureDistributionEditor.h"
#include "DeparturePointEditor.h"
#include "DriveFollowedParamEditor.h"
#include "KovaSettings.h"
#include "KovaSimuGlobals.h"
#include "NetworkSettings.h"
#include "ReduceSpeedAreaEditor.h"
#include "SimulateConfiguration.h"
#include "VehicleConsEditor.h"
#include "VehicleTypeEditor.h"

void KOVA::editVehicleTypeMode()
{
    if (!mpVehicleTypeEditor)
        mpVehicleTypeEditor = new VehicleTypeEditor(nullptr);
    mpVehicleTypeEditor->openWindow();
    messageToolButton(sender());
}

void KOVA::editVehicleConsMode()
{
    if (!mpVehicleConsEditor) {
        mpVehicleConsEditor = new VehicleConsEditor(nullptr);
        mpVehicleConsEditor->setRunLocked(anyDrivingThreadRunning());
    }
    mpVehicleConsEditor->openWindow();
    messageToolButton(sender());
}

void KOVA::editDriveFollowedParamMode()
{
    if (!mpDriveFollowedParamEditor) {
        mpDriveFollowedParamEditor = new DriveFollowedParamEditor(this);
        mpDriveFollowedParamEditor->setWindowFlag(Qt::Window, true);
        mpDriveFollowedParamEditor->setRunLocked(anyDrivingThreadRunning());
    }
    mpDriveFollowedParamEditor->openWindow();
    messageToolButton(sender());
}

void KOVA::editChangeLaneParamMode()
{
    if (!mpChangeLaneParamEditor) {
        mpChangeLaneParamEditor = new ChangeLaneParamEditor(this);
        mpChangeLaneParamEditor->setWindowFlag(Qt::Window, true);
        mpChangeLaneParamEditor->setRunLocked(anyDrivingThreadRunning());
    }
    mpChangeLaneParamEditor->openWindow();
    messageToolButton(sender());
}

void KOVA::editVehiDistriModelMode()
{
    DepartureDistributionEditor* dialog = DepartureDistributionEditor::instance(nullptr);
    RunSettings& settings = NetworkSettings::ofOpenNetwork().runSettings;
    dialog->openWindow(tr("发车分布"), QStringLiteral("mbVehiDistWithPossion"), settings.vehiDistWithPossion);
    settings.vehiDistWithPossion = dialog->isPoisson();
}

void KOVA::editPedestrianDistriModelMode()
{
    const QString key = KovaSettings::simulationKey();
    const QString name = QStringLiteral("mbPedestrianDistWithPossion");
    RunSettings& settings = NetworkSettings::ofOpenNetwork().runSettings;
    if (KovaSettings::hasValue(key, name))
        settings.pedestrianDistWithPossion = KovaSettings::readValue(key, name).toBool();
    DepartureDistributionEditor dialog(nullptr);
    dialog.openWindow(tr("行人生成分布"), name, settings.pedestrianDistWithPossion);
    settings.pedestrianDistWithPossion = dialog.isPoisson();
}

void KOVA::lockDemandWindowsForRun(bool running)
{
    if (mpVehicleConsEditor)
        mpVehicleConsEditor->setRunLocked(running);
    if (mpDriveFollowedParamEditor)
        mpDriveFollowedParamEditor->setRunLocked(running);
    if (mpChangeLaneParamEditor)
        mpChangeLaneParamEditor->setRunLocked(running);
}

void KOVA::releaseDemandWindows()
{
    delete mpVehicleTypeEditor;
    mpVehicleTypeEditor = nullptr;
    delete mpVehicleConsEditor;
    mpVehicleConsEditor = nullptr;
    delete mpDriveFollowedParamEditor;
    mpDriveFollowedParamEditor = nullptr;
    delete mpChangeLaneParamEditor;
    mpChangeLaneParamEditor = nullptr;
    delete mpDeparturePointEditor;
    mpDeparturePointEditor = nullptr;
    // The bus windows re-parent themselves to the desktop at each opening: released by hand.
    delete gpBusLineEditor;
    gpBusLineEditor = nullptr;
    delete gpBusStationEditor;
    gpBusStationEditor = nullptr;
    delete mpBusLineProperties;
    mpBusLineProperties = nullptr;
    delete mpDecisionPointProperties;
    mpDecisionPointProperties = nullptr;
    delete mpReduceSpeedAreaEditor;
    mpReduceSpeedAreaEditor = nullptr;
}
