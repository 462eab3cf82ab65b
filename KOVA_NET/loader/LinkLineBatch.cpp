/*
 * Collects links with their vertex lines, then computes their lane lines and deferred borders
 * together on worker threads. markAdjusted() and deferBorders() reach only the link added last, so
 * they must follow its add() before the next one. finish() empties the batch, runs the work and
 * completes the links on the calling thread in the order added.
 */
#include "LinkLineBatch.h"

#include <utility>

#include "BatchWorkers.h"
#include "GLink.h"
#include "ItemHooks.h"

LinkLineBatch::~LinkLineBatch()
{
    // A pending zone refit needs finish() even when no link is held.
    if (mEntries.empty() && !mbRefitZones)
        return;
    try {
        finish(1);
    } catch (...) {
        // A destructor raises nothing: the links keep whatever lines they got.
        mEntries.clear();
    }
}

bool LinkLineBatch::available()
{
    return ItemHooks::pluginNet() == nullptr;
}

void LinkLineBatch::add(GLink* link, GLane::VertexLine line)
{
    if (!link)
        return;
    Entry entry;
    entry.link = link;
    entry.line = std::move(line);
    mEntries.push_back(std::move(entry));
}

bool LinkLineBatch::markAdjusted(GLink* link)
{
    if (mEntries.empty() || mEntries.back().link != link)
        return false;
    mEntries.back().adjusted = true;
    return true;
}

bool LinkLineBatch::deferBorders(GLink* link, GLink::PendingBorders borders)
{
    if (mEntries.empty() || mEntries.back().link != link)
        return false;
    mEntries.back().bordersDeferred = true;
    mEntries.back().borders = std::move(borders);
    return true;
}

bool LinkLineBatch::bordersDeferred(const GLink* link) const
{
    return !mEntries.empty() && mEntries.back().link == link && mEntries.back().bordersDeferred;
}

void LinkLineBatch::finish()
{
    // With four cores, 200 lanes give 200 / 64 = 3 threads; 63 lanes give 0, raised to 1.
    size_t lanes = 0;
    for (const Entry& entry : mEntries)
        lanes += size_t(entry.link->mlGLane.size());
    // Small batches are not worth a thread.
    finish(batchworkers::threadsFor(lanes, 64));
}

void LinkLineBatch::finish(int workers)
{
    // Emptied before the work starts, so after a worker's exception a later finish() does not
    // repeat these links.
    const std::vector<Entry> entries = std::exchange(mEntries, {});
    const bool refitZones = std::exchange(mbRefitZones, false);
    // A lane's lines, or (no lane) its link's own borders: neither reads what the other writes.
    struct Work
    {
        GLane* lane;
        const Entry* entry;
    };
    // A link with three lanes and deferred borders yields four items, which may run on different
    // threads.
    std::vector<Work> work;
    for (const Entry& entry : entries) {
        if (entry.bordersDeferred)
            work.push_back({nullptr, &entry});
        for (GLane* lane : entry.link->mlGLane)
            work.push_back({lane, &entry});
    }
    batchworkers::run(workers, work.size(), [&work](size_t i) {
        const Entry& entry = *work[i].entry;
        if (work[i].lane)
            work[i].lane->computeLines(entry.line, entry.adjusted);
        else
            entry.link->computeBorders(entry.borders, entry.adjusted);
    });

    // Starts only once run() has joined its threads, so the computed lines are complete here.
    for (const Entry& entry : entries) {
        for (GLane* lane : entry.link->mlGLane)
            lane->finishLines(entry.adjusted);
        entry.link->finishLaneLines(entry.adjusted);
    }
    if (refitZones)
        GLink::refitZonesInScene();
}
