// The gap-acceptance parameters of lane changes as a run uses them: one set per gap kind that has
// one (free, mandatory, urgent), taken from the network's lane-change settings
// (RunContext::drivingModels(): the run's copy, or the open network's outside a run; a set the
// settings lack holds its built-in defaults). The settings'
// editor is locked while a run drives vehicles, so one snapshot serves every vehicle set up
// while they stand; a vehicle takes the current snapshot when it is set up (LaneChangeLaw::startRun).
//
// Threads: a snapshot never changes once made and is shared between vehicles (and so between
// workers) read-only; current() may be called from any thread (it takes a mutex).
// Units: as stored (metres for the fixed terms, per km/h for the speed coefficients).
#pragma once
#include <memory>

#include "ChangeLaneModelParam.h"
#include "KovaSimuGlobal.h"
#include "LaneChangeInput.h"

namespace lanechange {

struct KOVA_SIMU_EXPORT LaneChangeParameters
{
    // Defaults of the three sets.
    LaneChangeParameters();
    // The sets the list holds (by type: 1 free, 2 mandatory, 3 urgent), defaults for those it lacks.
    explicit LaneChangeParameters(const QList<ChangeLaneModelParam>& settings);

    // The set a gap kind is judged with (the free set serves both free kinds).
    const ChangeLaneModelParam& of(GapKind kind) const
    {
        return kind == GapKind::Mandatory ? mandatory : kind == GapKind::Urgent ? urgent : free;
    }
    bool operator==(const LaneChangeParameters& other) const;

    ChangeLaneModelParam free;
    ChangeLaneModelParam mandatory;
    ChangeLaneModelParam urgent;

    // The snapshot of the settings as they stand: the one made last while they hold the same values.
    static std::shared_ptr<const LaneChangeParameters> current();
};

} // namespace lanechange
