// The car-following parameters per vehicle type code that a plug-in gives through
// reSetFollowingParamsByVehiType. The simulation main loop hands the plug-in's rows over on the
// manager thread in every batch (while the workers wait); the car-following laws read the table
// from the worker threads for every vehicle step. Rows equal to the installed ones change nothing;
// new rows are built into a fresh table that is published whole, so a reader never sees a table
// being filled and pays one atomic load, no lock. Values in metres and seconds, as the parameter
// records hold them.
#pragma once

#include <QList>

#include "DriveFollowedModelParam.h"
#include "KovaSimuGlobal.h"
#include "OnlineRecords.h"

namespace FollowingParamsByType {

// Replaces the table by the plug-in's rows (a later row of the same type code wins); an empty
// list empties it. Rows equal to the installed ones leave the table as it is.
KOVA_SIMU_EXPORT void setFromPlugin(const QList<Online::FollowingParamByVehiType>& rows);
// Empties the table (start of a run without plug-in rows; tests).
KOVA_SIMU_EXPORT void clear();
// The row of a type code; false when the table has none.
KOVA_SIMU_EXPORT bool find(long vehicleTypeCode, DriveFollowedModelParam& row);
// The type codes the table has rows for, in ascending order.
KOVA_SIMU_EXPORT QList<long> typeCodes();
// Counts the tables published: a reader that built something from the rows builds it again when
// this has moved on.
KOVA_SIMU_EXPORT long version();

// Safe time interval (s) and standstill distance (m) of a vehicle: its type's row when the table
// has one, else the given parameter set of its kind (motor or non-motor vehicles).
struct Values
{
    double safeTimeInterval;
    double spaceBetween;
};
KOVA_SIMU_EXPORT Values resolve(long vehicleTypeCode, const DriveFollowedModelParam& ownKindSet);

} // namespace FollowingParamsByType
