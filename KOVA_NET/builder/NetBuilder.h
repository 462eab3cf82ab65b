// Builds links and connectors for code that links the network library: new records with
// fresh ids from the id allocator, and scene items wrapped around records and entered into
// gpScene. Stateless; the library's one instance is gNetBuilder.
//
// Threads: GUI thread only (the scene's lists and tables are read and changed without its
// lock). Units: points are scene pixels; lane widths are stored in the lane records as given
// (metres). Lane numbers are 1-based positions in a link's lane list.
//
// Ownership: the records createLink and createConnector return belong to the caller. The
// items the wrap operations make refer to their record (they do not own it); the scene's
// lists refer to the items.
#pragma once
#include <QList>
#include <QString>
#include <QVector3D>

#include "KovaNetGlobal.h"

class IdAllocator;
class Link;
class Connector;
class GLink;
class GConnector;

class KOVA_NET_EXPORT NetBuilder
{
public:
    NetBuilder() = default;
    NetBuilder(const NetBuilder&) = delete;
    // Nothing to copy.
    NetBuilder& operator=(const NetBuilder&) { return *this; }

    // A new link record along the points (at least two) with one lane per width, in order.
    // Link, node, vertex and lane ids come from ids. Null when there are
    // fewer than two points or no width, when an id cannot be had, when the scene refuses
    // the ids, or when the lanes cannot all be made; `error` is set only for the node and
    // vertex failures and left as it was otherwise. Ids drawn before a failure stay used.
    Link* createLink(IdAllocator& ids, QString name, QList<QVector3D> points, QList<double> laneWidths, QString& error);
    // A new connector record from the link with fromLinkId to the one with toLinkId (both in
    // gpScene), one lane connector per pair of lane numbers. An empty name gives
    // "<from id>-<to id>". Null when a link is missing, the lists differ in length or are
    // empty (error unchanged), for a lane number out of range, when no connector id can be
    // had or the scene refuses it, or when the lane connectors repeat (error set).
    Connector* createConnector(IdAllocator& ids, QString name, long fromLinkId, long toLinkId,
                               QList<int> fromLaneNumbers, QList<int> toLaneNumbers, QString& error);

    // The link item of the record with its lane items (listed in gpScene's lane list); with
    // `addToScene` also added to the scene, its link list and id table. Null for a null
    // record.
    // `buildJsonPoints` false leaves the record's point columns as they are.
    GLink* wrapLink(Link* link, bool addToScene, bool buildJsonPoints = true);
    // The connector item of the record between the scene's items of its two links, listed in
    // the scene's connector list and in both links' connector lists, with its lane connector
    // items; with `addToScene` also added to the scene and its id table, fitted to its links
    // and to the connector areas. Null for a null record or when a link item is missing.
    GConnector* wrapConnector(Connector* connector, bool addToScene);

    // Draws two ids of `table` (first, then second) until the scene accepts both for a new
    // link with linkId (GraphicsScene::checkLinkVertex), at most kNodeAttempts times.
    enum class PairDraw { Drawn, DrawFailed, NotUnique };
    PairDraw drawIdPair(IdAllocator& ids, const QString& table, long linkId, long& first, long& second);
    // Lane ids of a new link made unique: repeated ids among its lanes are all drawn anew,
    // then each lane id the scene refuses for the link is drawn again up to kLaneRedraws
    // times (a failed draw keeps the id). No message.
    void makeLaneIdsUnique(IdAllocator& ids, Link* link);

    // Attempts of createLink at a pair of node ids, of createConnector at a connector id,
    // and further draws of one lane id.
    static constexpr int kNodeAttempts = 200;
    static constexpr int kConnectorAttempts = 10;
    static constexpr int kLaneRedraws = 99;
};

// The library's network builder.
extern KOVA_NET_EXPORT NetBuilder gNetBuilder;
