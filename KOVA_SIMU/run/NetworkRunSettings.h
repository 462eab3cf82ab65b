// The run settings of an open network, where the kernel takes them from: the driving-model
// parameters, the lane-change parameters and the run settings the network's reader reads with the
// network (into the open network's settings, NetworkSettings, which a run copies at its start),
// the run settings the configuration names, applied after the read, and the run settings a save
// or an editor writes (through the network's settings store).
// Called by the network read's and write's hooks of whoever reads a network for a run (the window
// library's, a headless runner's). GUI thread, between runs.
#pragma once
#include <QJsonObject>
#include <QList>

#include "ChangeLaneModelParam.h"
#include "KovaSimuGlobal.h"

class QSqlDatabase;
struct DrivingModelSettings;

namespace NetworkRunSettings {

// "__simutimeinterval", "__accemultiples" (1 to 100), "__simuaccuracy" (1 to 100) and
// "__threadcount" (at least 1, below the machine's cores) of the configuration, where present.
KOVA_SIMU_EXPORT void applyConfig(const QJsonObject& config);
// The open network's run settings into network netId, inside the caller's transaction or in one
// of their own.
KOVA_SIMU_EXPORT bool write(QSqlDatabase& db, long netId, bool ownTransaction = false);
// The car-following parameter sets of edited (the default law's motor and non-motor sets as rows 1
// and 2, OVM, Wiedemann 74 and 99) into network netId, all in one transaction or none; only when
// they are stored do they and edited's motor law become the open network's. The parameter
// editors save through this.
KOVA_SIMU_EXPORT bool writeFollowingModels(QSqlDatabase& db, long netId, const DrivingModelSettings& edited);
// The lane-change sets into network netId in a transaction of their own (the stored sets are
// replaced); only when they are stored do they become the open network's.
KOVA_SIMU_EXPORT bool writeLaneChange(QSqlDatabase& db, long netId, const QList<ChangeLaneModelParam>& sets);
// Every setting read gives the kernel (the car-following and lane-change parameters, the run
// settings) into network netId, each in a transaction of its own; each is written even when one
// before failed. True when all were.
KOVA_SIMU_EXPORT bool writeAll(QSqlDatabase& db, long netId);

} // namespace NetworkRunSettings
