// Memory hints along a walk over items whose data lies at the end of a chain of pointers (a
// section's record, then its list of vehicles, then each vehicle, then its driving state), each
// link of the chain last written by another thread. A hint for one link can only be given once
// the link before it is in the cache, so the walk gives them in stages: at each step stage s is
// handed the item distance(s) places ahead, the farthest stage first, so an item reaches stage
// s + 1 (a nearer distance) only steps after stage s asked for what s + 1 reads. The walk's first
// step also hands every stage the items nearer than its distance, so every item of the walk
// reaches every stage exactly once, and all its stages before the step that uses it.
//
// Only the caller's stage functions touch memory; they are hints and loads of data the walk may
// read anyway, so the results never depend on them. Used by one thread at a time (the manager's
// lane-list rebuilds); no state of its own beyond the distances.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>

template <std::size_t Stages> class StagedPrefetch
{
public:
    // The distances ahead of the stages, the farthest first, each larger than the next, the
    // last at least 1.
    explicit constexpr StagedPrefetch(const std::array<std::size_t, Stages>& distances) : mDistances(distances) {}

    // The step at item `at` of a walk over `count` items: stage(s, item) for the items each stage
    // is due to be handed now.
    template <typename Stage> void step(std::size_t at, std::size_t count, Stage&& stage) const
    {
        if (at == 0)
            for (std::size_t s = 0; s < Stages; ++s)
                for (std::size_t item = 0; item < std::min(mDistances[s], count); ++item)
                    stage(s, item);
        for (std::size_t s = 0; s < Stages; ++s)
            if (at + mDistances[s] < count)
                stage(s, at + mDistances[s]);
    }

private:
    std::array<std::size_t, Stages> mDistances;
};
