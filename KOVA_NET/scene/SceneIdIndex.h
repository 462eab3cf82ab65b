// The scene's index of link and connector ids for the consistency checks of new ids: which
// listed links and connectors carry an id, and which connectors leave a link. It follows the
// scene's kind lists by itself: it keeps a shared copy of each list it indexed, so that any
// change of a list (which detaches it from the copy) is noticed at the next query; appended
// items are indexed alone, any other change or the destruction of an indexed item rebuilds
// the index. Answers are checked against the records as they are at the query. Appends made
// through appendLink/appendConnector cost no copy of the list: the shared copy is let go for
// the append and taken again, and the new item is indexed at the next query like any other.
//
// Record ids (link id, connector id, a connector's from link) are taken as fixed while the
// item is listed; lane connectors are read from the records at the query, and a connector
// whose lane connectors changed in place is still found through its from link.
//
// Threads: GUI thread only, like the lists it follows.
#pragma once
#include <QList>
#include <QMultiHash>
#include <QObject>
#include <QSet>

#include <memory>

#include "KovaNetGlobal.h"

class GLink;
class GConnector;

class KOVA_NET_EXPORT SceneIdIndex
{
public:
    SceneIdIndex() = default;
    SceneIdIndex(const SceneIdIndex&) = delete;
    SceneIdIndex& operator=(const SceneIdIndex&) = delete;

    // The listed links whose record has the id (each listed entry once per listing).
    QList<GLink*> linksWithId(const QList<GLink*>& links, long id);
    // The listed connectors whose record has the id.
    QList<GConnector*> connectorsWithId(const QList<GConnector*>& connectors, long id);
    // The listed connectors that may hold a lane connector from the lane `laneId` of link
    // `linkId`: those whose record leaves that link now, and those that had a lane connector
    // from a lane with that id when they were indexed. May repeat a connector.
    QList<GConnector*> connectorsFromLane(const QList<GConnector*>& connectors, long linkId, long laneId);
    // Forgets every indexed item and stops watching them: for the release of the whole
    // network, whose items would otherwise each take their entry out one by one.
    void forgetAll();
    // Append the item to the followed list (as QList::append does) without the copy of the
    // whole list that a change of a list shared with the index costs.
    void appendLink(QList<GLink*>& links, GLink* link);
    void appendConnector(QList<GConnector*>& connectors, GConnector* connector);

private:
    void syncLinks(const QList<GLink*>& links);
    void syncConnectors(const QList<GConnector*>& connectors);
    // Marks the index stale when the item goes away (its address may come back for another).
    void watch(QObject* item);

    QList<GLink*> mlIndexedLink;
    QList<GConnector*> mlIndexedConnector;
    // How many leading items of the indexed copies are in the hashes (the rest were appended
    // through appendLink/appendConnector and wait for the next query).
    int mnIndexedLinks = 0;
    int mnIndexedConnectors = 0;
    bool mbLinksStale = true;
    bool mbConnectorsStale = true;
    QMultiHash<long, GLink*> mhLinkById;
    QMultiHash<long, GConnector*> mhConnectorById;
    QMultiHash<long, GConnector*> mhConnectorByFromLink;
    QMultiHash<long, GConnector*> mhConnectorByFromLane;
    QSet<QObject*> mWatched;
    // Receiver of the destruction signals; ends them with the index (or when replaced).
    std::unique_ptr<QObject> mpGuard = std::make_unique<QObject>();
};
