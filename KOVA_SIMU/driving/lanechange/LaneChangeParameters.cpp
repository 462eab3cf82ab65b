/*
 * Builds the three parameter sets and hands out one shared snapshot of them. Each request reads
 * the settings afresh and compares them by value with the snapshot kept last, so unchanged
 * settings give every caller the same object.
 */
#include "LaneChangeParameters.h"

#include <mutex>

#include "KovaSimuGlobals.h"
#include "RunContext.h"

namespace lanechange {

LaneChangeParameters::LaneChangeParameters() : free(1), mandatory(2), urgent(3) {}

LaneChangeParameters::LaneChangeParameters(const QList<ChangeLaneModelParam>& settings)
    : free(ChangeLaneModelParam::getParam(settings, 1)), mandatory(ChangeLaneModelParam::getParam(settings, 2)),
      urgent(ChangeLaneModelParam::getParam(settings, 3))
{}

namespace {
bool sameSet(const ChangeLaneModelParam& a, const ChangeLaneModelParam& b)
{
    // A field added to the parameter set must be compared here too, or an edit to it alone would
    // leave current() returning the old snapshot.
    return a.modelParamID == b.modelParamID && a.headBeit0 == b.headBeit0 && a.headBeit1Coef == b.headBeit1Coef &&
           a.headBeit2Coef == b.headBeit2Coef && a.headBeit3Coef == b.headBeit3Coef &&
           a.headBeit4Coef == b.headBeit4Coef && a.headRandParam == b.headRandParam &&
           a.headDistParam == b.headDistParam && a.lagBeit0 == b.lagBeit0 && a.lagBeit1Coef == b.lagBeit1Coef &&
           a.lagBeit2Coef == b.lagBeit2Coef && a.lagBeit3Coef == b.lagBeit3Coef && a.lagBeit4Coef == b.lagBeit4Coef &&
           a.lagRandParam == b.lagRandParam && a.lagDistParam == b.lagDistParam;
}
} // namespace

bool LaneChangeParameters::operator==(const LaneChangeParameters& other) const
{
    return sameSet(free, other.free) && sameSet(mandatory, other.mandatory) && sameSet(urgent, other.urgent);
}

std::shared_ptr<const LaneChangeParameters> LaneChangeParameters::current()
{
    static std::mutex mutex;
    static std::shared_ptr<const LaneChangeParameters> kept;
    // Held through compare and replace, so threads that meet the same change share one new
    // snapshot.
    std::lock_guard<std::mutex> lock(mutex);
    LaneChangeParameters now(RunContext::drivingModels().laneChange);
    // Nothing is kept before the first call. Replacing drops only this reference: holders of the
    // old snapshot keep it alive and unchanged.
    if (!kept || !(*kept == now))
        kept = std::make_shared<const LaneChangeParameters>(now);
    return kept;
}

} // namespace lanechange
