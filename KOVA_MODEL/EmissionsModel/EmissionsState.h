// The emissions model's run and settings state: the settings of "emissionsConfig.json", the
// network's evaluation areas and vehicle-type classes, the rate table, the tables' reader and
// writer and the lock of a vehicle step's bookkeeping. One state belongs to the live emissions
// model (EmissionsModel owns it and makes it current when made); code that runs before any model
// exists (a scene built on its own, a part used alone) fills a detached state that the next model
// takes over. Destroying the model or calling dropDetached leaves nothing behind: the next access
// starts from the defaults. No window or chart is held here.
// Threads: made, taken over and dropped on the GUI thread while no simulation thread runs; the
// run's threads read it (the step sums under stepLock) while the windows that change it are closed.
#pragma once
#include <QHash>
#include <QList>
#include <QPointer>
#include <mutex>

#include "EmissionFactorTable.h"
#include "EmissionsSettings.h"
#include "EmissionsSqlOperate.h"
#include "KovaModelGlobal.h"

class GEvaluateArea;
class QAction;

class KOVA_MODEL_EXPORT EmissionsState
{
public:
    EmissionsState() = default;
    EmissionsState(const EmissionsState&) = delete;
    EmissionsState& operator=(const EmissionsState&) = delete;

    // The settings kept in "emissionsConfig.json" (read and written by configFile).
    bool openEmissions = false;
    bool showAreaInSim = true;
    EmissionsLineChartConfig lineChart;
    EmissionsHeatMapConfig heatMap;
    EmissionsConfigFile configFile;

    // The network's evaluation areas by id (the areas themselves belong to the scene).
    QHash<int, GEvaluateArea*> areas;
    // Vehicle-type code -> its emission class.
    QHash<long, EmissionVehicleEntry> vehicles;
    // Codes of the vehicle types whose emissions a run computes.
    QList<long> vehicleTypes;
    // The rate table (empty until the first successful load).
    EmissionFactorTable factors;
    // Reads and writes the two tables of the network file.
    EmissionsSqlOperate sql;
    // The action of the area tool; areas are outlined outside runs while it is checked (always while
    // there is none). Owned by the main window.
    QPointer<QAction> areaAction;
    // Held while one vehicle's step emissions are added to the sums and heat maps (driving threads).
    std::mutex stepLock;

    // The current state: the live model's, else the detached one (made on first use).
    static EmissionsState& current();
    // The state a new model owns: the detached one when there is one (what was filled before the
    // model existed), else a fresh one. It becomes current.
    static std::unique_ptr<EmissionsState> takeForModel();
    // Called by the owner before it destroys its state: the next access starts afresh.
    static void release(const EmissionsState* state);
    // Destroys the detached state, if any (the test reset; a model's own state is left alone).
    static void dropDetached();
};

// Shorthand for EmissionsState::current().
inline EmissionsState& emissionsState()
{
    return EmissionsState::current();
}
