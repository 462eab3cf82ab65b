/*
 * Carries run settings and driving-model parameters between a JSON configuration, the open
 * network's settings in memory and a network's settings store in the database. applyConfig changes
 * memory alone, so its values reach the database only with a later write or writeAll. Those two
 * store what memory holds, while writeFollowingModels and writeLaneChange store edited sets first
 * and copy them into memory only once they are stored, so a failed save leaves the open network's
 * settings as they were.
 */
#include "NetworkRunSettings.h"

#include <QThread>

#include <algorithm>

#include <spdlog/spdlog.h>

#include "NetworkSettings.h"
#include "NetworkStores.h"
#include "SettingsStore.h"

namespace NetworkRunSettings {

void applyConfig(const QJsonObject& config)
{
    if (config.isEmpty())
        return;
    // A key whose value is JSON null counts as absent, so the setting keeps its value instead of
    // becoming 0.
    auto present = [&config](const char* key) {
        const QJsonValue v = config.value(QLatin1String(key));
        return !v.isUndefined() && !v.isNull();
    };
    // Going through QVariant lets a number written as text count too: "5" gives 5, while text that
    // is no number gives 0.
    auto intOf = [&config](const char* key) { return config.value(QLatin1String(key)).toVariant().toInt(); };
    // A value outside its range is taken at the nearer bound, and the log says so (a script's
    // setting would otherwise change without a word).
    auto clampedIntOf = [&intOf](const char* key, int low, int high) {
        const int given = intOf(key);
        const int taken = std::clamp(given, low, high);
        if (given != taken)
            spdlog::warn("the setting \"{}\" {} is taken as {} (it lies in {} to {})", key, given, taken, low, high);
        return taken;
    };
    RunSettings& run = NetworkSettings::ofOpenNetwork().runSettings;
    if (present("__simutimeinterval"))
        run.simuTimeInterval = intOf("__simutimeinterval");
    if (present("__accemultiples"))
        run.setAcceMultiples(clampedIntOf("__accemultiples", 1, 100));
    if (present("__simuaccuracy"))
        run.simuAccuracy = clampedIntOf("__simuaccuracy", 1, 100);
    if (present("__threadcount")) {
        const int given = std::max(1, intOf("__threadcount"));
        const int ideal = QThread::idealThreadCount();
        // With 8 cores, 8 or 12 becomes 7 and 7 stays 7; on one core the result is 1, not 0. A
        // value below 1 was already raised above, so that change is not logged.
        const int count = given >= ideal ? std::max(1, ideal - 1) : given;
        if (count != given)
            spdlog::warn("the setting \"__threadcount\" {} is taken as {} (below the machine's {} cores)", given, count,
                         ideal);
        run.threadCount = count;
    }
}

bool write(QSqlDatabase& db, long netId, bool ownTransaction)
{
    return NetworkStores(db, netId)
        .settingsStore()
        .saveSimuConfiguration(NetworkSettings::ofOpenNetwork().runSettings, ownTransaction)
        .recorded();
}

bool writeFollowingModels(QSqlDatabase& db, long netId, const DrivingModelSettings& edited)
{
    // The writers take their records by non-const reference. Row 1 holds the motor set, row 2 the
    // non-motor set, whatever id the edited records carry.
    DrivingModelSettings stored = edited;
    stored.motor.modelParamID = 1;
    stored.nonMotor.modelParamID = 2;
    NetworkStores stores(db, netId);
    SettingsStore& store = stores.settingsStore();
    // Each step runs only while ok holds, so the first failure skips the rest, the commit
    // included, and ends in the rollback.
    bool ok = db.transaction();
    ok = ok && store.saveDriveFollowedModelParam(stored.motor, false).recorded();
    ok = ok && store.saveDriveFollowedModelParam(stored.nonMotor, false).recorded();
    ok = ok && store.saveDriveFollowedModelParamOVM(stored.ovm, false).recorded();
    ok = ok && store.saveDriveFollowedModelParamWiedemann74(stored.wiedemann74, false).recorded();
    ok = ok && store.saveDriveFollowedModelParamWiedemann99(stored.wiedemann99, false).recorded();
    ok = ok && db.commit();
    if (!ok) {
        db.rollback();
        return false;
    }
    // The sets are copied one by one because laneChange is not stored here: assigning the whole
    // struct would put edited's lane-change sets into memory unsaved.
    DrivingModelSettings& models = NetworkSettings::ofOpenNetwork().drivingModels;
    models.motor = stored.motor;
    models.nonMotor = stored.nonMotor;
    models.ovm = stored.ovm;
    models.wiedemann74 = stored.wiedemann74;
    models.wiedemann99 = stored.wiedemann99;
    models.motorLawIndex = stored.motorLawIndex;
    return true;
}

bool writeLaneChange(QSqlDatabase& db, long netId, const QList<ChangeLaneModelParam>& sets)
{
    if (!NetworkStores(db, netId).settingsStore().saveChangeLaneParam(sets, true).recorded())
        return false;
    NetworkSettings::ofOpenNetwork().drivingModels.laneChange = sets;
    return true;
}

bool writeAll(QSqlDatabase& db, long netId)
{
    // The writers take their records by non-const reference.
    DrivingModelSettings& models = NetworkSettings::ofOpenNetwork().drivingModels;
    NetworkStores stores(db, netId);
    SettingsStore& store = stores.settingsStore();
    bool ok = store.saveDriveFollowedModelParam(models.motor, true).recorded();
    // The save stands left of "&& ok" so that it runs even after an earlier failure; the other way
    // round, short-circuiting would skip it.
    ok = store.saveDriveFollowedModelParam(models.nonMotor, true).recorded() && ok;
    ok = store.saveDriveFollowedModelParamOVM(models.ovm, true).recorded() && ok;
    ok = store.saveDriveFollowedModelParamWiedemann74(models.wiedemann74, true).recorded() && ok;
    ok = store.saveDriveFollowedModelParamWiedemann99(models.wiedemann99, true).recorded() && ok;
    ok = store.saveChangeLaneParam(models.laneChange, true).recorded() && ok;
    return write(db, netId, true) && ok;
}

} // namespace NetworkRunSettings
