/*
 * Keeps the installed function in one process-wide atomic pointer, which install swaps and draw
 * reads without a lock.
 */
#include "RecordIdSource.h"

#include <atomic>

namespace {
std::atomic<RecordIdSource::Draw>& installedDraw()
{
    static std::atomic<RecordIdSource::Draw> draw{nullptr};
    return draw;
}
} // namespace

RecordIdSource::Draw RecordIdSource::install(Draw draw)
{
    return installedDraw().exchange(draw);
}

bool RecordIdSource::draw(const QString& table, long& id)
{
    // Read once, so the null test and the call use the same pointer even if install runs in
    // between.
    const Draw draw = installedDraw().load();
    return draw && draw(table, id);
}
