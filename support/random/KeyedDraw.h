// Uniform draws that depend on their keys alone (no generator state): what one vehicle or
// pedestrian draws at one place or step is the same on whichever thread and in whichever order it
// is asked, so that a run with a fixed seed does not follow the worker count. Any thread.
#pragma once
#include <QtGlobal>

namespace KeyedDraw {

// Uniform in [0, 1) from the two keys: two rounds of the splitmix64 finaliser, so that
// neighbouring keys give unrelated draws.
inline double uniform(quint64 first, quint64 second)
{
    const auto mix = [](quint64 z) {
        z += 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    };
    const quint64 bits = mix(mix(first) ^ second);
    return double(bits >> 11) / 9007199254740992.0;
}

} // namespace KeyedDraw
