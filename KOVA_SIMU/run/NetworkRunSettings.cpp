#include "NetworkRunSettings.h"

#include <QThread>

#include <algorithm>

#include <spdlog/spdlog.h>

#include "DBTools.h"
#include "NetworkSettings.h"

namespace NetworkRunSettings {

void read(QSqlDatabase& db, long netId)
{
    // The law index and the optional model's switch are not stored: they stay as they were.
    DrivingModelSettings& models = NetworkSettings::ofOpenNetwork().drivingModels;
    RunSettings& run = NetworkSettings::ofOpenNetwork().runSettings;
    models.laneChange.clear();
    run.inital();
    DBTools::selectChangeLaneParam(db, netId, models.laneChange);
    DBTools::selectDriveFollowedModelParam(db, netId, models.motor, models.nonMotor);
    DBTools::selectDriveFollowedModelParamOVM(db, netId, models.ovm);
    DBTools::selectDriveFollowedModelParamWiedemann74(db, netId, models.wiedemann74);
    DBTools::selectDriveFollowedModelParamWiedemann99(db, netId, models.wiedemann99);
    DBTools::selectSimuConfiguration(db, netId, run);
}

void applyConfig(const QJsonObject& config)
{
    if (config.isEmpty())
        return;
    auto present = [&config](const char* key) {
        const QJsonValue v = config.value(QLatin1String(key));
        return !v.isUndefined() && !v.isNull();
    };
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
        int count = std::max(1, intOf("__threadcount"));
        const int ideal = QThread::idealThreadCount();
        if (count >= ideal)
            count = std::max(1, ideal - 1);
        run.threadCount = count;
    }
}

bool write(QSqlDatabase& db, long netId, bool ownTransaction)
{
    return DBTools::saveSimuConfiguration(db, netId, NetworkSettings::ofOpenNetwork().runSettings, ownTransaction);
}

bool writeFollowingModels(QSqlDatabase& db, long netId, const DrivingModelSettings& edited)
{
    // The writers take their records by non-const reference. Row 1 holds the motor set, row 2 the
    // non-motor set, whatever id the edited records carry.
    DrivingModelSettings stored = edited;
    stored.motor.modelParamID = 1;
    stored.nonMotor.modelParamID = 2;
    bool ok = db.transaction();
    ok = ok && DBTools::saveDriveFollowedModelParam(db, netId, stored.motor, false);
    ok = ok && DBTools::saveDriveFollowedModelParam(db, netId, stored.nonMotor, false);
    ok = ok && DBTools::saveDriveFollowedModelParamOVM(db, netId, stored.ovm, false);
    ok = ok && DBTools::saveDriveFollowedModelParamWiedemann74(db, netId, stored.wiedemann74, false);
    ok = ok && DBTools::saveDriveFollowedModelParamWiedemann99(db, netId, stored.wiedemann99, false);
    ok = ok && db.commit();
    if (!ok) {
        db.rollback();
        return false;
    }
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
    if (!DBTools::saveChangeLaneParam(db, netId, sets, true))
        return false;
    NetworkSettings::ofOpenNetwork().drivingModels.laneChange = sets;
    return true;
}

bool writeAll(QSqlDatabase& db, long netId)
{
    // The writers take their records by non-const reference.
    DrivingModelSettings& models = NetworkSettings::ofOpenNetwork().drivingModels;
    bool ok = DBTools::saveDriveFollowedModelParam(db, netId, models.motor, true);
    ok = DBTools::saveDriveFollowedModelParam(db, netId, models.nonMotor, true) && ok;
    ok = DBTools::saveDriveFollowedModelParamOVM(db, netId, models.ovm, true) && ok;
    ok = DBTools::saveDriveFollowedModelParamWiedemann74(db, netId, models.wiedemann74, true) && ok;
    ok = DBTools::saveDriveFollowedModelParamWiedemann99(db, netId, models.wiedemann99, true) && ok;
    ok = DBTools::saveChangeLaneParam(db, netId, models.laneChange, true) && ok;
    return write(db, netId, true) && ok;
}

} // namespace NetworkRunSettings
