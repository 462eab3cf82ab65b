/*
 * Finds link and connector items by id through hashes that are brought up to date only when a
 * lookup asks. A lookup first syncs: it compares the caller's list with the copy kept from the
 * last sync, indexes just the appended tail when it can, and otherwise rebuilds the hashes. The
 * destruction of a watched item marks links and connectors stale, which forces a rebuild at the
 * next sync of each. The caller's lists remain the source, so they are passed in with each lookup.
 */
#include "SceneIdIndex.h"

#include <algorithm>

#include "Connector.h"
#include "GConnector.h"
#include "GLink.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"

namespace {

// What of the list must be (re)indexed: from `indexedCount` (the items of the copy in the
// hashes) when it is still the copy itself or the copy with items appended, else everything
// (answers false).
template <typename Item>
bool appendedOnly(const QList<Item*>& list, const QList<Item*>& indexed, int indexedCount, int& tailStart)
{
    // Shared storage proves equality without looking at the items: a change to the caller's list
    // would have detached it from the copy.
    if (list.isSharedWith(indexed)) {
        tailStart = indexedCount;
        return true;
    }
    // Compares pointers only: after [a, b] a list [a, b, c] leaves just c to index, while [b, a,
    // c] or [a] calls for a rebuild.
    if (list.size() < indexed.size() || !std::equal(indexed.cbegin(), indexed.cend(), list.cbegin()))
        return false;
    tailStart = indexedCount;
    return true;
}

// The append of appendLink/appendConnector: while the list is still the indexed copy, the copy
// is let go so that the append does not copy the list, and taken again after it; the items in
// the hashes stay the leading ones of the copy.
template <typename Item> void appendFollowed(QList<Item*>& list, QList<Item*>& indexed, Item* item)
{
    if (!list.isSharedWith(indexed)) {
        list.append(item);
        return;
    }
    // The indexed count is left alone on purpose: with 1000 links indexed, the copy now holds 1001
    // and the next sync starts at position 1000, the new item.
    indexed = QList<Item*>();
    list.append(item);
    indexed = list;
}

} // namespace

void SceneIdIndex::watch(QObject* item)
{
    if (!item || mWatched.contains(item))
        return;
    mWatched.insert(item);
    // The item serves only as a key here, as it is already being destroyed. Without the stale
    // marks, a new item at the same address would pass the pointer comparison in appendedOnly as
    // the old one.
    QObject::connect(item, &QObject::destroyed, mpGuard.get(), [this, item] {
        mWatched.remove(item);
        mbLinksStale = true;
        mbConnectorsStale = true;
    });
}

void SceneIdIndex::forgetAll()
{
    mpGuard = std::make_unique<QObject>(); // the old one's connections end with it
    mWatched.clear();
    mlIndexedLink.clear();
    mlIndexedConnector.clear();
    mnIndexedLinks = 0;
    mnIndexedConnectors = 0;
    mhLinkById.clear();
    mhConnectorById.clear();
    mhConnectorByFromLink.clear();
    mhConnectorByFromLane.clear();
    mbLinksStale = true;
    mbConnectorsStale = true;
}

void SceneIdIndex::syncLinks(const QList<GLink*>& links)
{
    int start = 0;
    if (mbLinksStale || !appendedOnly(links, mlIndexedLink, mnIndexedLinks, start)) {
        mhLinkById.clear();
        start = 0;
    }
    for (int i = start; i < links.size(); ++i) {
        GLink* link = links.at(i);
        if (!link)
            continue;
        watch(link);
        if (link->mpLink)
            mhLinkById.insert(link->mpLink->linkID, link);
    }
    // The copy shares its storage with the caller's list, so it costs no copying of items and lets
    // the next sync take the quick way out.
    mlIndexedLink = links;
    mnIndexedLinks = links.size();
    mbLinksStale = false;
}

void SceneIdIndex::syncConnectors(const QList<GConnector*>& connectors)
{
    int start = 0;
    if (mbConnectorsStale || !appendedOnly(connectors, mlIndexedConnector, mnIndexedConnectors, start)) {
        mhConnectorById.clear();
        mhConnectorByFromLink.clear();
        mhConnectorByFromLane.clear();
        start = 0;
    }
    for (int i = start; i < connectors.size(); ++i) {
        GConnector* connector = connectors.at(i);
        if (!connector)
            continue;
        watch(connector);
        if (const Connector* record = connector->connectorRecord()) {
            mhConnectorById.insert(record->connID, connector);
            // A connector without a from link is filed under 0; connectorsFromLane applies the
            // same substitute when it checks the key.
            mhConnectorByFromLink.insert(record->mpFromLink ? record->mpFromLink->linkID : 0, connector);
            for (const LaneConnector* lc : record->mlLaneConnector)
                if (lc && lc->mpFromLane)
                    mhConnectorByFromLane.insert(lc->mpFromLane->laneID, connector);
        }
    }
    mlIndexedConnector = connectors;
    mnIndexedConnectors = connectors.size();
    mbConnectorsStale = false;
}

void SceneIdIndex::appendLink(QList<GLink*>& links, GLink* link)
{
    appendFollowed(links, mlIndexedLink, link);
}

void SceneIdIndex::appendConnector(QList<GConnector*>& connectors, GConnector* connector)
{
    appendFollowed(connectors, mlIndexedConnector, connector);
}

QList<GLink*> SceneIdIndex::linksWithId(const QList<GLink*>& links, long id)
{
    syncLinks(links);
    QList<GLink*> found;
    // The id is checked again on the record, since it may have changed or the record may have gone
    // after the link was indexed.
    for (auto it = mhLinkById.constFind(id); it != mhLinkById.cend() && it.key() == id; ++it)
        if (it.value()->mpLink && it.value()->mpLink->linkID == id)
            found.append(it.value());
    return found;
}

QList<GConnector*> SceneIdIndex::connectorsWithId(const QList<GConnector*>& connectors, long id)
{
    syncConnectors(connectors);
    QList<GConnector*> found;
    for (auto it = mhConnectorById.constFind(id); it != mhConnectorById.cend() && it.key() == id; ++it)
        if (const Connector* record = it.value()->connectorRecord(); record && record->connID == id)
            found.append(it.value());
    return found;
}

// Joins the matches by from link with those by from lane and does not remove repeats: a connector
// that leaves link 5 from lane 51 is listed for both when asked for 5 and 51.
QList<GConnector*> SceneIdIndex::connectorsFromLane(const QList<GConnector*>& connectors, long linkId, long laneId)
{
    syncConnectors(connectors);
    QList<GConnector*> found;
    for (auto it = mhConnectorByFromLink.constFind(linkId); it != mhConnectorByFromLink.cend() && it.key() == linkId;
         ++it) {
        const Connector* record = it.value()->connectorRecord();
        if (record && (record->mpFromLink ? record->mpFromLink->linkID : 0) == linkId)
            found.append(it.value());
    }
    for (auto it = mhConnectorByFromLane.constFind(laneId); it != mhConnectorByFromLane.cend() && it.key() == laneId;
         ++it)
        found.append(it.value());
    return found;
}
