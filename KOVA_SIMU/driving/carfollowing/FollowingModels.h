// The car-following models of a run: one FollowingModel (every law, with one kind's parameters)
// for motor and for non-motor vehicles, and one for each kind of each vehicle type the plug-in's
// table by type has a row for. Built from the run's driver-model settings
// (RunContext::drivingModels), the table (FollowingParamsByType) and the run's scale.
//
// Threads: during a run the set is checked once per batch, by the first reader of the batch (a
// worker, or the manager driving its vehicles), under a mutex the other readers of that batch
// wait on; it is built again only when what it is built from changed. The settings and the table
// change only between batches while no vehicle is driven, so every reader of a batch sees the
// same set, whichever thread checked it, and a change reaches every vehicle at the next batch.
// Readers of the same batch then pay two atomic loads and a comparison. Outside a run (tests,
// a single vehicle driven by hand) every call checks. A replaced set stays allocated for the next
// seven replacements: a reader holds a model for one evaluation at most.
//
// The sets are the run's (RunContext::run() holds them with the run's other values, beside the
// table they are built from); outside a run object the process's.
#pragma once

#include "CarFollowingLaws.h"

#include <QHash>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

namespace carfollowing {

class KOVA_SIMU_EXPORT FollowingModelSet
{
public:
    explicit FollowingModelSet(long version);
    ~FollowingModelSet();

    // Counts the sets built in this process (each run's sets too); a vehicle that keeps a model asks again when it
    // moved.
    long version() const { return mVersion; }
    // The model of a vehicle of the type code and kind.
    const FollowingModel& of(long vehicleTypeCode, bool isMotor) const;

private:
    friend struct FollowingModelsBuilder;
    long mVersion;
    std::unique_ptr<const FollowingModel> mKinds[2]; // non-motor, motor
    QHash<long, std::shared_ptr<const FollowingModel>> mTypeRows[2];
};

// What a set is built from.
struct FollowingModelSources
{
    FollowingParameters kinds[2]; // non-motor, motor
    long tableVersion = -1;
    double scale = 0;

    static FollowingModelSources now();
    bool operator==(const FollowingModelSources& o) const;
};

// The sets of one run's values.
class KOVA_SIMU_EXPORT FollowingModelCache
{
public:
    FollowingModelCache();
    ~FollowingModelCache();
    FollowingModelCache(const FollowingModelCache&) = delete;
    FollowingModelCache& operator=(const FollowingModelCache&) = delete;

    // The set for the run and batch checked for by checkKey (see FollowingModels::current).
    const FollowingModelSet& checked(long long key);
    // Checks whatever the batch (outside a run).
    const FollowingModelSet& checkedAlways();
    void clear();

private:
    const FollowingModelSet& checkLocked();

    std::atomic<const FollowingModelSet*> mCurrent{nullptr};
    // The run and batch mCurrent was last checked for; kNotChecked: none.
    std::atomic<long long> mCheckedFor{-1};
    std::mutex mMutex;
    std::deque<std::unique_ptr<const FollowingModelSet>> mSets; // newest last
    FollowingModelSources mSources;
};

namespace FollowingModels {

// The sets of the process outside a run object.
KOVA_SIMU_EXPORT FollowingModelCache& cacheOutsideRuns();
// The set of the current batch (checked and built as the header says).
KOVA_SIMU_EXPORT const FollowingModelSet& current();
// The parameters of a vehicle of the type code and kind from the current settings (what current()
// builds its models from).
KOVA_SIMU_EXPORT FollowingParameters parametersFor(long vehicleTypeCode, bool isMotor);
// Drops every set (tests; the next call builds afresh).
KOVA_SIMU_EXPORT void clear();

} // namespace FollowingModels
} // namespace carfollowing
