/*
 * Adds up the grams of five gases, step by step, for the evaluated areas and the vehicle types
 * taking part. beforeStart lays the settings out as flat tables (roads per area, rates per class,
 * sums by area, type and gas), so that afterStep finds a vehicle's rates by index and locks just
 * while adding to the shared sums. afterOneStep turns those sums into history records and chart
 * points, and afterStop refreshes the heat maps and drops the run's data. While mActive is false,
 * vehicles are passed over and no records are made.
 */
#include "EmissionsModelSimu.h"

#include <QDebug>
#include <QVarLengthArray>
#include <algorithm>
#include <mutex>

#include "Configuration.h"
#include "EmissionFactorTable.h"
#include "EmissionsSettings.h"
#include "EmissionsSqlOperate.h"
#include "EmissionsState.h"
#include "GEvaluateArea.h"
#include "GVehicle.h"
#include "KOVA_MODEL_Words.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "Net.h"
#include "SimuInterface.h"

namespace {
constexpr int kSpeedKeys = 141;        // 0 .. 140 km/h
constexpr int kAccelerationKeys = 121; // -20 .. 100 tenths of m/s²
constexpr int kGases = 5;
// Road ids up to this bound get a flat table per area; larger ones are asked of the area's set.
constexpr int kRoadTableLimit = 1 << 22;

// Turns a list of road ids into flags indexed by id: {3, 7} gives eight entries, with 3 and 7 set.
// Negative ids and ids from kRoadTableLimit up are left out, so one huge id cannot blow up the
// table; AreaSlot::containsRoad asks the area about ids outside it. An empty list gives an empty
// table.
std::vector<bool> roadTable(const QList<int>& ids)
{
    int largest = -1;
    for (int id : ids)
        if (id >= 0 && id < kRoadTableLimit)
            largest = std::max(largest, id);
    std::vector<bool> table(size_t(largest + 1), false);
    for (int id : ids)
        if (id >= 0 && id < kRoadTableLimit)
            table[size_t(id)] = true;
    return table;
}

SimuInterface* runInterface()
{
    return gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
}

// The class's rates laid out by EmissionsModelSimu::rateSlot and gas; absent keys give 0.
std::vector<double> denseRates(const QString& emissionClass)
{
    std::vector<double> rates(size_t(kSpeedKeys) * kAccelerationKeys * kGases, 0.0);
    const auto byClass = emissionsState().factors.constFind(emissionClass);
    if (byClass == emissionsState().factors.constEnd())
        return rates;
    for (auto speed = byClass->constBegin(); speed != byClass->constEnd(); ++speed) {
        if (speed.key() < 0 || speed.key() >= kSpeedKeys)
            continue;
        for (auto acce = speed->constBegin(); acce != speed->constEnd(); ++acce) {
            // Keys outside the two ranges have no slot and would land in another row or past the
            // end.
            if (acce.key() < -20 || acce.key() > 100)
                continue;
            // Adding 20 moves the acceleration keys -20..100 to 0..120. Speed 1 with acceleration
            // -20 is slot 121, so its five gases start at 605. This layout must stay equal to that
            // of rateSlot.
            const size_t base = size_t(speed.key() * kAccelerationKeys + acce.key() + 20) * kGases;
            for (int g = 0; g < kGases; ++g)
                rates[base + g] = acce->value(glEmissionGases.at(g), 0.0);
        }
    }
    return rates;
}
} // namespace

EmissionsModelSimu::EmissionsModelSimu()
{
    // Qt must know both types by name before a queued connection can carry sendLineChartData's
    // arguments.
    qRegisterMetaType<EmissionChartPoints>("EmissionChartPoints");
    qRegisterMetaType<EmissionChartValues>("EmissionChartValues");
}

EmissionsModelSimu::~EmissionsModelSimu() = default;

// Both keys come back clamped, so the slot is always inside the table denseRates makes. With 10
// m/s and 0.5 m/s², the keys are 36 and 5 and the slot is 36 * 121 + 5 + 20 = 4381; the caller
// multiplies it by kGases.
int EmissionsModelSimu::rateSlot(double metresPerSecond, double metresPerSecondSquared)
{
    return emissionfactors::speedKey(metresPerSecond) * kAccelerationKeys +
           emissionfactors::accelerationKey(metresPerSecondSquared) + 20;
}

// Leaves mRateCache, mpRunState and mLastSimuTimeMs as they are; the first is emptied in
// prepareRun, the other two are set anew in beforeStart.
void EmissionsModelSimu::clearRun()
{
    mActive = false;
    mAreas.clear();
    mAreaIds.clear();
    mTypeCodes.clear();
    mTypeSlot.clear();
    mRatesByType.clear();
    mCumulative.clear();
    mPrevious.clear();
    mIncrementHistory.clear();
    mCumulativeHistory.clear();
}

void EmissionsModelSimu::beforeStart(bool&)
{
    mLastSimuTimeMs = 0;
    // The state is looked up once here, and afterStep takes its lock through this pointer.
    mpRunState = &emissionsState();
    const EmissionsState& state = *mpRunState;
    for (GEvaluateArea* area : qAsConst(state.areas))
        if (area)
            area->resetHeatMap();
    emit beforeSimulateStart();
    // Must come before prepareRun, which appends to these lists. It also leaves mActive false for
    // the early returns below.
    clearRun();
    if (state.openEmissions)
        sayWhatTheRunLacks();
    if (!state.openEmissions || state.areas.isEmpty() || state.vehicleTypes.isEmpty())
        return;
    // The rates are loaded when the table is still empty; a table filled earlier is used again.
    if (state.factors.isEmpty() && !mpRunState->sql.loadEmissionRates()) {
        KovaDialogService::instance()->information(nullptr, gModelWords.mEmissions123, gModelWords.mEmissions135);
        return;
    }
    mActive = prepareRun();
}

QStringList EmissionsModelSimu::whatTheRunLacks()
{
    QStringList lacks;
    // The two area messages exclude each other, while the vehicle type message can join either, so
    // the list holds at most two entries.
    if (emissionsState().areas.isEmpty())
        lacks << gModelWords.mEmissionsNoArea;
    else if (std::none_of(emissionsState().areas.cbegin(), emissionsState().areas.cend(),
                          [](const GEvaluateArea* area) { return area && area->evaluated(); }))
        lacks << gModelWords.mEmissionsNoAreaSelected;
    if (emissionsState().vehicleTypes.isEmpty())
        lacks << gModelWords.mEmissionsNoVehicleType;
    return lacks;
}

void EmissionsModelSimu::sayWhatTheRunLacks()
{
    // Without an area or a vehicle type taking part the run computes nothing: a box says what is
    // missing. (That the line chart is off the GUI part tells in the window's status bar.)
    const QStringList lacks = whatTheRunLacks();
    if (!lacks.isEmpty()) {
        QString text = gModelWords.mEmissionsRunLacks;
        for (const QString& lack : lacks)
            text += QStringLiteral("\n- ") + lack;
        KovaDialogService::instance()->information(nullptr, gModelWords.mEmissions123,
                                                   text + QStringLiteral("\n") + gModelWords.mEmissionsNothingComputed);
    }
}

bool EmissionsModelSimu::prepareRun()
{
    SimuInterface* simu = runInterface();
    // No interface counts as accuracy 0, which leaves the run inactive and avoids dividing by
    // zero. An accuracy of 5 steps a second gives steps of 0.2 s.
    const int accuracy = simu ? simu->simuAccuracy() : 0;
    if (accuracy <= 0)
        return false;
    mStepSeconds = 1.0 / accuracy;
    const Configuration* config = gNet.config();
    mMetresPerPixel = config && config->scale > 0 ? config->scale : 1.0;
    mHeatOn = emissionsState().heatMap.isOpen;

    for (auto it = emissionsState().areas.constBegin(); it != emissionsState().areas.constEnd(); ++it) {
        GEvaluateArea* area = it.value();
        if (!area || !area->evaluated())
            continue;
        // mAreaIds and mAreas grow together, so one index names the same area in both.
        mAreaIds.append(it.key());
        AreaSlot slot;
        slot.area = area;
        slot.originX = GEvaluateArea::roundHalfUp(area->fromPoint().x());
        slot.originY = GEvaluateArea::roundHalfUp(area->fromPoint().y());
        slot.links = roadTable(area->linkIds());
        slot.connectors = roadTable(area->connectIds());
        mAreas.push_back(std::move(slot));
    }
    for (long code : qAsConst(emissionsState().vehicleTypes))
        if (!mTypeSlot.contains(code)) {
            // The 0 is a placeholder that drops repeated codes; the real slot is known after the
            // sort and is written in the loop below.
            mTypeSlot.insert(code, 0);
            mTypeCodes.append(code);
        }
    std::sort(mTypeCodes.begin(), mTypeCodes.end());
    // mRatesByType holds pointers into this cache, so it may be cleared here, where clearRun has
    // already dropped the old pointers, but not during a run.
    mRateCache.clear();
    for (int slot = 0; slot < mTypeCodes.size(); ++slot) {
        const long code = mTypeCodes.at(slot);
        mTypeSlot.insert(code, slot);
        const QString emissionClass = emissionsState().vehicles.value(code).emissionClass;
        if (emissionClass == noEmissionClass()) {
            // A null entry keeps the list aligned with the type slots and tells afterStep that the
            // class emits nothing.
            mRatesByType.push_back(nullptr);
            continue;
        }
        auto cached = mRateCache.find(emissionClass);
        if (cached == mRateCache.end())
            cached = mRateCache.insert(emissionClass, denseRates(emissionClass));
        mRatesByType.push_back(cached->data());
    }
    // Two areas and three types give 2 * 3 * 5 = 30 sums, addressed through valueIndex.
    const size_t size = size_t(mAreas.size()) * size_t(mTypeCodes.size()) * kGases;
    mCumulative.assign(size, 0.0);
    mPrevious.assign(size, 0.0);
    return !mAreas.empty();
}

bool EmissionsModelSimu::AreaSlot::containsRoad(bool isLink, int id) const
{
    const std::vector<bool>& table = isLink ? links : connectors;
    if (id >= 0 && size_t(id) < table.size())
        return table[size_t(id)];
    return area->containsRoad(isLink, id);
}

// Adds one vehicle's grams for this step to every area that holds its road, so overlapping areas
// each count it in full. Types not taking part and vehicles outside the areas return before the
// lock.
void EmissionsModelSimu::afterStep(IVehicle* vehicle)
{
    if (!mActive || !GVehicle::gvehileByInterface(vehicle))
        return;
    const auto type = mTypeSlot.constFind(vehicle->vehicleTypeCode());
    if (type == mTypeSlot.constEnd())
        return;
    const double* classRates = mRatesByType[size_t(type.value())];
    if (!classRates)
        return; // a class that emits nothing
    const bool onLink = vehicle->roadIsLink();
    const int road = int(vehicle->roadId());
    QVarLengthArray<int, 8> inside;
    for (int a = 0; a < int(mAreas.size()); ++a)
        if (mAreas[size_t(a)].containsRoad(onLink, road))
            inside.append(a);
    if (inside.isEmpty())
        return;
    // Speed and acceleration are scaled to metres first, because rateSlot expects m/s and m/s².
    const double* rates =
        classRates +
        size_t(rateSlot(vehicle->currSpeed() * mMetresPerPixel, vehicle->acce() * mMetresPerPixel)) * kGases;
    QPoint cell;
    if (mHeatOn) {
        const QPointF at = vehicle->pos();
        cell = QPoint(GEvaluateArea::roundHalfUp(at.x()), GEvaluateArea::roundHalfUp(at.y()));
    }
    const int typeSlot = type.value();
    // Guards the sums and the areas' heat values, which calls for other vehicles may change at the
    // same time.
    std::lock_guard<std::mutex> guard(mpRunState->stepLock);
    for (int a : inside) {
        const AreaSlot& slot = mAreas[size_t(a)];
        double* sums = &mCumulative[size_t(valueIndex(a, typeSlot, 0))];
        for (int g = 0; g < kGases; ++g) {
            // The rate is in grams per second: 0.01 g/s over a step of 0.2 s adds 0.002 g.
            const double grams = rates[g] * mStepSeconds;
            if (mHeatOn)
                slot.area->addHeatValue(glEmissionGases.at(g), cell.x() - slot.originX, cell.y() - slot.originY, grams);
            sums[g] += grams;
        }
    }
}

void EmissionsModelSimu::afterOneStep()
{
    // The run's time goes into the recalculation file whether or not this run calculates.
    SimuInterface* simu = runInterface();
    const long t = simu ? simu->simuTimeIntervalWithAcceMutiples() : 0;
    mLastSimuTimeMs = int(t);
    if (!mActive)
        return;
    const EmissionsHeatMapConfig& heat = emissionsState().heatMap;
    // The period is compared with the time in milliseconds. With steps of 200 ms, a period of 1000
    // refreshes at every fifth step, but one of 300 at every third, since 600 is the first common
    // multiple.
    const int period = heat.refreshRate;
    // A period of 0 or less (a hand-edited settings file) means no periodic refresh.
    if (heat.isOpen && heat.mode == 0 && period > 0 && t % period == 0)
        for (const AreaSlot& slot : mAreas)
            slot.area->refreshHeatMap();
    collectEmissions(t / 1000.0);
}

// Stores the sums so far and what this step added, and sends the chart points summed over the
// vehicle types. It reads the sums without stepLock, so no afterStep may run meanwhile.
void EmissionsModelSimu::collectEmissions(double timeSeconds)
{
    EmissionsStepRecord cumulative{timeSeconds, QVector<double>(int(mCumulative.size()))};
    EmissionsStepRecord increment{timeSeconds, QVector<double>(int(mCumulative.size()))};
    std::copy(mCumulative.begin(), mCumulative.end(), cumulative.values.begin());
    for (size_t i = 0; i < mCumulative.size(); ++i)
        increment.values[int(i)] = mCumulative[i] - mPrevious[i];

    EmissionChartPoints perEPS;
    EmissionChartPoints cumEPS;
    EmissionChartValues maxPerYList;
    EmissionChartValues maxCumYList;
    for (int a = 0; a < mAreaIds.size(); ++a) {
        double now[kGases] = {};
        double before[kGases] = {};
        for (int t = 0; t < mTypeCodes.size(); ++t)
            for (int g = 0; g < kGases; ++g) {
                now[g] += mCumulative[size_t(valueIndex(a, t, g))];
                before[g] += mPrevious[size_t(valueIndex(a, t, g))];
            }
        for (const QString& gas : qAsConst(emissionsState().lineChart.gasSelect)) {
            // A selected name that is not among the known gases gets index -1 and is charted as 0.
            const int g = glEmissionGases.indexOf(gas);
            const double total = g < 0 ? 0.0 : now[g];
            const double added = g < 0 ? 0.0 : now[g] - before[g];
            perEPS[gas][mAreaIds.at(a)] = QPointF(timeSeconds, added);
            cumEPS[gas][mAreaIds.at(a)] = QPointF(timeSeconds, total);
            maxPerYList[gas].append(added);
            maxCumYList[gas].append(total);
        }
    }
    // Must follow both subtractions above: a sum going from 1.2 to 1.5 gives 0.3 now, and 1.5 is
    // the base for the next step.
    mPrevious = mCumulative;
    mIncrementHistory.append(increment);
    mCumulativeHistory.append(cumulative);
    emit sendLineChartData(perEPS, cumEPS, maxPerYList, maxCumYList);
}

void EmissionsModelSimu::afterStop()
{
    if (mActive && emissionsState().heatMap.isOpen)
        for (const AreaSlot& slot : mAreas)
            slot.area->refreshHeatMap();
    // Also after a run without emissions: the menu entries a run start disabled come back.
    emit afterSimulateStop();
    // Comes last, as the refresh needs mAreas and directly connected receivers of the signal still
    // find the run's histories.
    clearRun();
}
