#include "LinkLineBatch.h"

#include <utility>

#include "BatchWorkers.h"
#include "GLink.h"
#include "ItemHooks.h"

LinkLineBatch::~LinkLineBatch()
{
    if (mEntries.empty())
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

void LinkLineBatch::finish()
{
    size_t lanes = 0;
    for (const Entry& entry : mEntries)
        lanes += size_t(entry.link->mlGLane.size());
    // Small batches are not worth a thread.
    finish(batchworkers::threadsFor(lanes, 64));
}

void LinkLineBatch::finish(int workers)
{
    const std::vector<Entry> entries = std::exchange(mEntries, {});
    struct Work
    {
        GLane* lane;
        const Entry* entry;
    };
    std::vector<Work> work;
    for (const Entry& entry : entries)
        for (GLane* lane : entry.link->mlGLane)
            work.push_back({lane, &entry});
    batchworkers::run(workers, work.size(),
                      [&work](size_t i) { work[i].lane->computeLines(work[i].entry->line, work[i].entry->adjusted); });

    for (const Entry& entry : entries) {
        for (GLane* lane : entry.link->mlGLane)
            lane->finishLines(entry.adjusted);
        entry.link->finishLaneLines(entry.adjusted);
    }
}
