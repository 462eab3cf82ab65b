#include "FollowingParamsByType.h"

#include <QHash>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

namespace FollowingParamsByType {

namespace table {

using Rows = QHash<long, DriveFollowedModelParam>;

// The published table (null: no rows). Readers load the pointer and look up in the table it
// names; a table is never changed after it is published. The manager replaces the table between
// batches, while every worker waits in the step handshake; the table replaced last is kept beside
// the current one all the same, so a worker whose batch overran the manager's bounded permit wait
// still reads a live table (older ones are freed at the next change).
std::atomic<const Rows*> gCurrent{nullptr};
std::atomic<long> gVersion{0};

struct Owner
{
    std::mutex mutex; // writers only
    std::unique_ptr<const Rows> current;
    std::unique_ptr<const Rows> previous;
    QList<Online::FollowingParamByVehiType> lastRows; // the plug-in's rows of the current table
};

Owner& owner()
{
    static Owner instance;
    return instance;
}

bool sameRows(const QList<Online::FollowingParamByVehiType>& a, const QList<Online::FollowingParamByVehiType>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const Online::FollowingParamByVehiType& x = a.at(i);
        const Online::FollowingParamByVehiType& y = b.at(i);
        if (x.vtype != y.vtype || x.safeInterval != y.safeInterval || x.safeDistance != y.safeDistance ||
            x.alfa != y.alfa || x.beit != y.beit)
            return false;
    }
    return true;
}

void publish(Owner& o, std::unique_ptr<const Rows> rows)
{
    gCurrent.store(rows.get(), std::memory_order_release);
    gVersion.fetch_add(1, std::memory_order_acq_rel);
    o.previous = std::move(o.current);
    o.current = std::move(rows);
}

} // namespace table

void setFromPlugin(const QList<Online::FollowingParamByVehiType>& rows)
{
    table::Owner& o = table::owner();
    std::lock_guard<std::mutex> guard(o.mutex);
    // The plug-in may hand the same rows in every batch: nothing to rebuild then.
    if (o.current && table::sameRows(rows, o.lastRows))
        return;
    if (rows.isEmpty() && !o.current)
        return;
    std::unique_ptr<table::Rows> built;
    if (!rows.isEmpty()) {
        built = std::make_unique<table::Rows>();
        for (const Online::FollowingParamByVehiType& row : rows) {
            DriveFollowedModelParam param;
            param.safeTimeInterval = row.safeInterval;
            param.spaceBetween = row.safeDistance;
            param.alfa = row.alfa;
            param.beit = row.beit;
            built->insert(row.vtype, param);
        }
    }
    o.lastRows = rows;
    table::publish(o, std::move(built));
}

void clear()
{
    setFromPlugin({});
}

bool find(long vehicleTypeCode, DriveFollowedModelParam& row)
{
    const table::Rows* rows = table::gCurrent.load(std::memory_order_acquire);
    if (!rows)
        return false;
    const auto it = rows->constFind(vehicleTypeCode);
    if (it == rows->constEnd())
        return false;
    row = it.value();
    return true;
}

QList<long> typeCodes()
{
    const table::Rows* rows = table::gCurrent.load(std::memory_order_acquire);
    QList<long> codes = rows ? rows->keys() : QList<long>();
    std::sort(codes.begin(), codes.end());
    return codes;
}

long version()
{
    return table::gVersion.load(std::memory_order_acquire);
}

Values resolve(long vehicleTypeCode, const DriveFollowedModelParam& ownKindSet)
{
    DriveFollowedModelParam row;
    if (find(vehicleTypeCode, row))
        return {row.safeTimeInterval, row.spaceBetween};
    return {ownKindSet.safeTimeInterval, ownKindSet.spaceBetween};
}

} // namespace FollowingParamsByType
