// The car-following parameters per vehicle type code that a plug-in gives through
// reSetFollowingParamsByVehiType. The simulation main loop hands the plug-in's rows over on the
// manager thread in every batch (while the workers wait); the car-following laws read the table
// from the worker threads for every vehicle step. Rows equal to the installed ones change nothing;
// new rows are built into a fresh table that is published whole, so a reader never sees a table
// being filled and pays one atomic load, no lock. Values in metres and seconds, as the parameter
// records hold them. The table is the run's (RunContext::run() holds it with the run's other
// values): a run object starts without rows, and the functions below work on the table of the run
// the door answers for (outside a run object the process's).
#pragma once

#include <QHash>
#include <QList>
#include <atomic>
#include <memory>
#include <mutex>

#include "DriveFollowedModelParam.h"
#include "KovaSimuGlobal.h"
#include "OnlineRecords.h"

namespace FollowingParamsByType {

// The table of one run's values.
class KOVA_SIMU_EXPORT Table
{
public:
    Table();
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    void setFromPlugin(const QList<Online::FollowingParamByVehiType>& rows);
    bool find(long vehicleTypeCode, DriveFollowedModelParam& row) const;
    QList<long> typeCodes() const;
    long version() const { return mVersion.load(std::memory_order_acquire); }

private:
    using Rows = QHash<long, DriveFollowedModelParam>;
    void publish(std::unique_ptr<const Rows> rows);

    // The published rows (null: none). Readers load the pointer and look up in the rows it names;
    // rows are never changed after they are published. The manager replaces them between batches,
    // while every worker waits in the step handshake; the rows replaced last are kept beside the
    // current ones all the same, so a worker whose batch overran the manager's bounded permit wait
    // still reads live rows (older ones are freed at the next change).
    std::atomic<const Rows*> mPublished{nullptr};
    std::atomic<long> mVersion{0};
    std::mutex mMutex; // writers only
    std::unique_ptr<const Rows> mCurrent;
    std::unique_ptr<const Rows> mPrevious;
    QList<Online::FollowingParamByVehiType> mLastRows; // the plug-in's rows of mCurrent
};

// The table of the process outside a run object.
KOVA_SIMU_EXPORT Table& tableOutsideRuns();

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
