#include "FollowingModels.h"

#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>

#include "FollowingParamsByType.h"
#include "KovaSimuGlobals.h"
#include "RunContext.h"

namespace carfollowing {

FollowingModelSet::FollowingModelSet(long version) : mVersion(version) {}

FollowingModelSet::~FollowingModelSet() = default;

const FollowingModel& FollowingModelSet::of(long vehicleTypeCode, bool isMotor) const
{
    const QHash<long, std::shared_ptr<const FollowingModel>>& rows = mTypeRows[isMotor ? 1 : 0];
    if (!rows.isEmpty()) {
        const auto it = rows.constFind(vehicleTypeCode);
        if (it != rows.constEnd())
            return **it;
    }
    return *mKinds[isMotor ? 1 : 0];
}

namespace {

// The parameters from the driver-model settings (the run's, outside a run the network's): the type's row (safe interval
// and standstill distance only) over the set of the vehicle's kind; the optional models' values from parameter set 1,
// lengths divided by the scale as the laws use them.
FollowingParameters parameters(const DriveFollowedModelParam& ownKind, const DriveFollowedModelParam* row, double scale)
{
    FollowingParameters p;
    p.safeTimeInterval = row ? row->safeTimeInterval : ownKind.safeTimeInterval;
    p.spaceBetweenMetres = row ? row->spaceBetween : ownKind.spaceBetween;
    p.accelerationExponent = ownKind.alfa;
    p.gapExponent = ownKind.beit;
    const DrivingModelSettings& settings = RunContext::drivingModels();
    p.optionalModelOn = settings.optionalModelOn;
    p.motorSafeTimeInterval = settings.motor.safeTimeInterval;
    p.motorSpaceBetweenMetres = settings.motor.spaceBetween;
    p.ovmHc = settings.ovm.hc / scale;
    p.ovmAlpha = settings.ovm.alpha;
    const DriveFollowedModelParamWiedemann74& w74 = settings.wiedemann74;
    p.w74 = {w74.AXAdd / scale, w74.AXMult, w74.BXAdd / scale, w74.BXMult / scale, w74.EXAdd, w74.EXMult, w74.OPDVAdd,
             w74.OPDVMult,      w74.CX,     w74.BNULLMult};
    const DriveFollowedModelParamWiedemann99& w99 = settings.wiedemann99;
    p.w99 = {w99.CC0 / scale, w99.CC1, w99.CC2 / scale, w99.CC3, w99.CC4 / scale, w99.CC5 / scale, w99.CC6 / scale};
    return p;
}

const DriveFollowedModelParam& kindSet(bool isMotor)
{
    const DrivingModelSettings& settings = RunContext::drivingModels();
    return isMotor ? settings.motor : settings.nonMotor;
}

// Bit for bit: a value set again to what it was keeps the models, any other change replaces them.
template <class T> bool sameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool sameParameters(const FollowingParameters& a, const FollowingParameters& b)
{
    return sameBits(a.safeTimeInterval, b.safeTimeInterval) && sameBits(a.spaceBetweenMetres, b.spaceBetweenMetres) &&
           sameBits(a.accelerationExponent, b.accelerationExponent) && sameBits(a.gapExponent, b.gapExponent) &&
           a.optionalModelOn == b.optionalModelOn && sameBits(a.motorSafeTimeInterval, b.motorSafeTimeInterval) &&
           sameBits(a.motorSpaceBetweenMetres, b.motorSpaceBetweenMetres) && sameBits(a.ovmHc, b.ovmHc) &&
           sameBits(a.ovmAlpha, b.ovmAlpha) && sameBits(a.w74, b.w74) && sameBits(a.w99, b.w99);
}

} // namespace

FollowingModelSources FollowingModelSources::now()
{
    FollowingModelSources s;
    s.scale = RunContext::scale();
    s.tableVersion = FollowingParamsByType::version();
    for (int motor = 0; motor < 2; ++motor)
        s.kinds[motor] = parameters(kindSet(motor == 1), nullptr, s.scale);
    return s;
}

bool FollowingModelSources::operator==(const FollowingModelSources& o) const
{
    return tableVersion == o.tableVersion && sameBits(scale, o.scale) && sameParameters(kinds[0], o.kinds[0]) &&
           sameParameters(kinds[1], o.kinds[1]);
}

namespace {

// The run and batch a set was last checked for, in one word so that a reader never sees one of a
// check and the other of the check before (run serial above, batch number below 40 bits).
long long checkKey(long run, long batch)
{
    return (static_cast<long long>(run) << 40) ^ static_cast<long long>(batch);
}

constexpr long long kNotChecked = -1;
constexpr size_t kKeptSets = 8;

} // namespace

struct FollowingModelsBuilder
{
    static std::unique_ptr<const FollowingModelSet> build(long version, const FollowingModelSources& sources)
    {
        auto set = std::make_unique<FollowingModelSet>(version);
        for (int motor = 0; motor < 2; ++motor)
            set->mKinds[motor] = std::make_unique<const FollowingModel>(sources.kinds[motor]);
        for (long code : FollowingParamsByType::typeCodes()) {
            DriveFollowedModelParam row;
            if (!FollowingParamsByType::find(code, row))
                continue;
            for (int motor = 0; motor < 2; ++motor)
                set->mTypeRows[motor].insert(
                    code, std::make_shared<const FollowingModel>(parameters(kindSet(motor == 1), &row, sources.scale)));
        }
        return set;
    }
};

FollowingModelCache::FollowingModelCache() = default;

FollowingModelCache::~FollowingModelCache() = default;

// Under the mutex: the current set, replaced when its sources changed.
const FollowingModelSet& FollowingModelCache::checkLocked()
{
    FollowingModelSources sources = FollowingModelSources::now();
    const FollowingModelSet* set = mCurrent.load(std::memory_order_acquire);
    if (set && sources == mSources)
        return *set;
    // Numbered for the whole process: a vehicle never takes another run's set for the one it kept.
    const long version = RunContext::gProcess.followingModelSets.fetch_add(1, std::memory_order_relaxed) + 1;
    mSets.push_back(FollowingModelsBuilder::build(version, sources));
    while (mSets.size() > kKeptSets)
        mSets.pop_front();
    mSources = sources;
    set = mSets.back().get();
    mCurrent.store(set, std::memory_order_release);
    return *set;
}

const FollowingModelSet& FollowingModelCache::checked(long long key)
{
    if (mCheckedFor.load(std::memory_order_acquire) == key)
        return *mCurrent.load(std::memory_order_relaxed);
    std::lock_guard<std::mutex> guard(mMutex);
    const FollowingModelSet& set = checkLocked();
    mCheckedFor.store(key, std::memory_order_release);
    return set;
}

const FollowingModelSet& FollowingModelCache::checkedAlways()
{
    std::lock_guard<std::mutex> guard(mMutex);
    mCheckedFor.store(kNotChecked, std::memory_order_relaxed);
    return checkLocked();
}

void FollowingModelCache::clear()
{
    std::lock_guard<std::mutex> guard(mMutex);
    mCheckedFor.store(kNotChecked, std::memory_order_relaxed);
    mCurrent.store(nullptr, std::memory_order_release);
    mSets.clear();
    mSources = FollowingModelSources();
}

namespace FollowingModels {

FollowingModelCache& cacheOutsideRuns()
{
    static FollowingModelCache cache;
    return cache;
}

const FollowingModelSet& current()
{
    RunContext::Values& run = RunContext::run();
    FollowingModelCache& cache = run.followingModels ? *run.followingModels : cacheOutsideRuns();
    if (!run.taken.load(std::memory_order_acquire))
        return cache.checkedAlways();
    return cache.checked(checkKey(RunContext::runSerial(), run.batchNumber.load(std::memory_order_relaxed)));
}

FollowingParameters parametersFor(long vehicleTypeCode, bool isMotor)
{
    DriveFollowedModelParam row;
    const bool hasRow = FollowingParamsByType::find(vehicleTypeCode, row);
    return parameters(kindSet(isMotor), hasRow ? &row : nullptr, RunContext::scale());
}

void clear()
{
    RunContext::Values& run = RunContext::run();
    (run.followingModels ? *run.followingModels : cacheOutsideRuns()).clear();
}

} // namespace FollowingModels
} // namespace carfollowing
