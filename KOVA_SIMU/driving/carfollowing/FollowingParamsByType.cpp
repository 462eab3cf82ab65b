/*
 * Keeps the car-following rows a plug-in gives by vehicle type and lets many threads look them up
 * while one thread replaces them. A writer takes the lock, compares the rows with the last ones
 * and builds a new hash; publish then swaps one pointer, which the lookups load without locking.
 * The free functions forward to the table that ofRun picks, so they follow whichever run is
 * current at the call.
 */
#include "FollowingParamsByType.h"

#include <QHash>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include "RunContext.h"

namespace FollowingParamsByType {

namespace {

// Compares position by position, so the same rows in another order count as a change and lead to a
// new table.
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

Table& ofRun()
{
    Table* table = RunContext::run().followingRows;
    return table ? *table : tableOutsideRuns();
}

} // namespace

Table& tableOutsideRuns()
{
    static Table table;
    return table;
}

Table::Table() = default;

Table::~Table() = default;

void Table::publish(std::unique_ptr<const Rows> rows)
{
    // The pointer is stored before the count moves, so a reader that sees the new version also
    // finds these rows or later ones. The owners shift afterwards: the set just replaced lives on
    // in mPrevious, and the one before it is freed.
    mPublished.store(rows.get(), std::memory_order_release);
    mVersion.fetch_add(1, std::memory_order_acq_rel);
    mPrevious = std::move(mCurrent);
    mCurrent = std::move(rows);
}

void Table::setFromPlugin(const QList<Online::FollowingParamByVehiType>& rows)
{
    std::lock_guard<std::mutex> guard(mMutex);
    // The plug-in may hand the same rows in every batch: nothing to rebuild then.
    if (mCurrent && sameRows(rows, mLastRows))
        return;
    // Emptying an empty table publishes nothing, so version() stands still and readers rebuild
    // nothing.
    if (rows.isEmpty() && !mCurrent)
        return;
    std::unique_ptr<Rows> built;
    if (!rows.isEmpty()) {
        built = std::make_unique<Rows>();
        for (const Online::FollowingParamByVehiType& row : rows) {
            DriveFollowedModelParam param;
            param.safeTimeInterval = row.safeInterval;
            param.spaceBetween = row.safeDistance;
            param.alfa = row.alfa;
            param.beit = row.beit;
            built->insert(row.vtype, param);
        }
    }
    mLastRows = rows;
    publish(std::move(built));
}

bool Table::find(long vehicleTypeCode, DriveFollowedModelParam& row) const
{
    const Rows* rows = mPublished.load(std::memory_order_acquire);
    if (!rows)
        return false;
    const auto it = rows->constFind(vehicleTypeCode);
    if (it == rows->constEnd())
        return false;
    row = it.value();
    return true;
}

QList<long> Table::typeCodes() const
{
    const Rows* rows = mPublished.load(std::memory_order_acquire);
    QList<long> codes = rows ? rows->keys() : QList<long>();
    std::sort(codes.begin(), codes.end());
    return codes;
}

void setFromPlugin(const QList<Online::FollowingParamByVehiType>& rows)
{
    ofRun().setFromPlugin(rows);
}

void clear()
{
    setFromPlugin({});
}

bool find(long vehicleTypeCode, DriveFollowedModelParam& row)
{
    return ofRun().find(vehicleTypeCode, row);
}

QList<long> typeCodes()
{
    return ofRun().typeCodes();
}

long version()
{
    return ofRun().version();
}

Values resolve(long vehicleTypeCode, const DriveFollowedModelParam& ownKindSet)
{
    DriveFollowedModelParam row;
    // A row wins as a whole: its two values are not mixed with those of the kind's set.
    if (find(vehicleTypeCode, row))
        return {row.safeTimeInterval, row.spaceBetween};
    return {ownKindSet.safeTimeInterval, ownKindSet.spaceBetween};
}

} // namespace FollowingParamsByType
