#include "NetworkRunSettings.h"

#include <QThread>

#include <algorithm>

#include <spdlog/spdlog.h>

#include "DBTools.h"
#include "KovaSimuGlobals.h"

namespace NetworkRunSettings {

void read(QSqlDatabase& db, long netId)
{
    glChangeLaneModelParam.clear();
    gSimuConfig.inital();
    DBTools::selectChangeLaneParam(db, netId, glChangeLaneModelParam);
    DBTools::selectDriveFollowedModelParam(db, netId, gDriveFollowedModelParam1, gDriveFollowedModelParam2);
    DBTools::selectDriveFollowedModelParamOVM(db, netId, gDriveFollowedModelOVMParam1);
    DBTools::selectDriveFollowedModelParamWiedemann74(db, netId, gDriveFollowedModelWiedemann74Param1);
    DBTools::selectDriveFollowedModelParamWiedemann99(db, netId, gDriveFollowedModelWiedemann99Param1);
    DBTools::selectSimuConfiguration(db, netId, gSimuConfig);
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
    if (present("__simutimeinterval"))
        gSimuConfig.simuTimeInterval = intOf("__simutimeinterval");
    if (present("__accemultiples"))
        gSimuConfig.setAcceMultiples(clampedIntOf("__accemultiples", 1, 100));
    if (present("__simuaccuracy"))
        gSimuConfig.simuAccuracy = clampedIntOf("__simuaccuracy", 1, 100);
    if (present("__threadcount")) {
        int count = std::max(1, intOf("__threadcount"));
        const int ideal = QThread::idealThreadCount();
        if (count >= ideal)
            count = std::max(1, ideal - 1);
        gSimuConfig.threadCount = count;
    }
}

bool write(QSqlDatabase& db, long netId)
{
    return DBTools::saveSimuConfiguration(db, netId, gSimuConfig, false);
}

bool writeAll(QSqlDatabase& db, long netId)
{
    bool ok = DBTools::saveDriveFollowedModelParam(db, netId, gDriveFollowedModelParam1, true);
    ok = DBTools::saveDriveFollowedModelParam(db, netId, gDriveFollowedModelParam2, true) && ok;
    ok = DBTools::saveDriveFollowedModelParamOVM(db, netId, gDriveFollowedModelOVMParam1, true) && ok;
    ok = DBTools::saveDriveFollowedModelParamWiedemann74(db, netId, gDriveFollowedModelWiedemann74Param1, true) && ok;
    ok = DBTools::saveDriveFollowedModelParamWiedemann99(db, netId, gDriveFollowedModelWiedemann99Param1, true) && ok;
    ok = DBTools::saveChangeLaneParam(db, netId, glChangeLaneModelParam, true) && ok;
    return DBTools::saveSimuConfiguration(db, netId, gSimuConfig, true) && ok;
}

} // namespace NetworkRunSettings
