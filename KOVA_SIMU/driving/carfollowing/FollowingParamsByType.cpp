#include "FollowingParamsByType.h"

#include <QHash>

namespace FollowingParamsByType {

namespace table {
QHash<long, DriveFollowedModelParam> gRows;
}

void setFromPlugin(const QList<Online::FollowingParamByVehiType>& rows)
{
    table::gRows.clear();
    for (const Online::FollowingParamByVehiType& row : rows) {
        DriveFollowedModelParam param;
        param.safeTimeInterval = row.safeInterval;
        param.spaceBetween = row.safeDistance;
        param.alfa = row.alfa;
        param.beit = row.beit;
        table::gRows.insert(row.vtype, param);
    }
}

void clear()
{
    table::gRows.clear();
}

bool find(long vehicleTypeCode, DriveFollowedModelParam& row)
{
    const auto it = table::gRows.constFind(vehicleTypeCode);
    if (it == table::gRows.constEnd())
        return false;
    row = it.value();
    return true;
}

Values resolve(long vehicleTypeCode, const DriveFollowedModelParam& ownKindSet)
{
    DriveFollowedModelParam row;
    if (find(vehicleTypeCode, row))
        return {row.safeTimeInterval, row.spaceBetween};
    return {ownKindSet.safeTimeInterval, ownKindSet.spaceBetween};
}

} // namespace FollowingParamsByType
