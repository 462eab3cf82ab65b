/*
 * Holds links in two lists under one mutex until complete drains them. It takes the accepted
 * entries out under that mutex, then releases it and checks each link against gNet's table before
 * generating lanes, so parking can go on while lanes are built.
 */
#include "PendingRoadLanes.h"

#include <QList>

#include <mutex>

#include "Lane.h"
#include "Link.h"
#include "Net.h"

namespace {

struct ParkedLinks
{
    std::mutex mutex;
    QList<Link*> records; // single-network layout
    QList<long> ids;      // multi-network layout
};

ParkedLinks& parkedLinks()
{
    // Built on the first call; the language makes that initialisation safe when several threads
    // arrive at once.
    static ParkedLinks parked;
    return parked;
}

// Moves the entries of from that which accepts (all without which) into taken, in order.
template <class T, class Id>
void takeAccepted(QList<T>& from, QList<T>& taken, const std::function<bool(long)>& which, Id idOf)
{
    // An empty function would throw if called, so the whole list is swapped out instead; taken
    // comes in empty, which leaves from empty.
    if (!which) {
        taken.swap(from);
        return;
    }
    // With 4, 9, 12 parked and only 9 accepted, taken gets 9 and from keeps 4, 12.
    QList<T> waiting;
    for (const T& entry : qAsConst(from))
        (which(idOf(entry)) ? taken : waiting).append(entry);
    from.swap(waiting);
}

} // namespace

void PendingRoadLanes::park(Link* link)
{
    ParkedLinks& parked = parkedLinks();
    std::lock_guard<std::mutex> lock(parked.mutex);
    parked.records.append(link);
}

void PendingRoadLanes::parkId(long linkId)
{
    ParkedLinks& parked = parkedLinks();
    std::lock_guard<std::mutex> lock(parked.mutex);
    parked.ids.append(linkId);
}

void PendingRoadLanes::forget()
{
    ParkedLinks& parked = parkedLinks();
    std::lock_guard<std::mutex> lock(parked.mutex);
    parked.records.clear();
    parked.ids.clear();
}

int PendingRoadLanes::complete(const std::function<bool(long linkId)>& which)
{
    QList<Link*> records;
    QList<long> ids;
    {
        ParkedLinks& parked = parkedLinks();
        std::lock_guard<std::mutex> lock(parked.mutex);
        // The filter runs with the mutex held, so it must not call back into this class: the mutex
        // is not recursive.
        takeAccepted(parked.records, records, which, [](Link* link) { return link->linkID; });
        takeAccepted(parked.ids, ids, which, [](long id) { return id; });
    }
    int completed = 0;
    for (Link* link : qAsConst(records)) {
        bool registered = false;
        {
            std::lock_guard<std::mutex> lock(gNet.tableLock());
            registered = gNet.mhLink.value(link->linkID, nullptr) == link;
        }
        // A link released meanwhile is gone; only registered links are completed.
        if (!registered || !link->mlLane.isEmpty())
            continue;
        link->createLanes();
        ++completed;
    }
    for (long id : qAsConst(ids)) {
        // A link released meanwhile is no longer in the table and is skipped.
        Link* link = nullptr;
        {
            std::lock_guard<std::mutex> lock(gNet.tableLock());
            link = gNet.getLinkById(id);
        }
        // An id parked twice is counted once, since the second pass finds the lanes.
        if (!link || !link->mlLane.isEmpty())
            continue;
        link->createLanes();
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        for (Lane* lane : qAsConst(link->mlLane))
            gNet.mhLane.insert(lane->laneID, lane);
        ++completed;
    }
    return completed;
}
