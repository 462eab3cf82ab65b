/*
 * Streams a JSON road file into local maps, checks them, and only then fills the node, edge and
 * other-data tables, which the analysis steps rewrite in place. Degree-two merging comes first,
 * junction clusters are then resolved against the merged edges, and the two-way split comes last
 * because it swaps ids in the edge table without touching the nodes' adjacency lists. Lane
 * connections gathered at the junctions are kept beside the tables, and both end up as plain
 * variants for the creator. Reading adds to the tables, so a second file read without clearing
 * joins the first.
 */
#include "TileNetAnalyser.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "JsonStreamReader.h"
#include "RoadJunction.h"
#include "TileNetCreator.h"
#include "TileNetRawData.h"

namespace {

// Difference of two headings brought into [-180, 180).
double wrapDifference(double d)
{
    // Whole turns are taken off or added until the value fits: 350 becomes -10, and exactly 180
    // becomes -180. A NaN fails both loop tests and comes back as it is, which mergeThroughNodes
    // tests for.
    while (d >= 180)
        d -= 360;
    while (d < -180)
        d += 360;
    return d;
}

} // namespace

TileNetAnalyser::TileNetAnalyser(QWidget* parent) : QWidget(parent), mCreator(new TileNetCreator(this)) {}

// The records come from whatever the tables hold at this moment; the analysis is not run from
// here, so analyse() has to have succeeded before.
void TileNetAnalyser::createNetwork()
{
    mCreator->create(buildCreationRecords());
}

// The tables refer to one another by id, so they are emptied together. readRoadFile also calls
// this when it refuses a damaged record, which drops what an earlier file had put there.
void TileNetAnalyser::clearNetwork()
{
    mNodes.clear();
    mEdges.clear();
    mOtherData.clear();
    mConnections.clear();
}

namespace {

using JsonType = JsonStreamReader::Type;

// A graph id as the file's number gives it ("0" for anything else), as the earlier reading did.
bool readIdText(JsonStreamReader& r, QString* out)
{
    // The value passes through a double and loses its fraction: 12.7 reads as "12", while a quoted
    // "12" is no number and gives "0".
    const JsonType type = r.readValue();
    *out = QString::number(static_cast<qlonglong>(type == JsonType::Number ? r.number() : 0.0));
    return r.leaveValue(type);
}

// An array of at least two values whose first two are taken as numbers (0 for anything else);
// false in *enough for a shorter array or any other value.
bool readPair(JsonStreamReader& r, double* x, double* y, bool* enough)
{
    // Throughout these readers a value begun with readValue is finished in one of two ways: its
    // container is walked to the end, or leaveValue is called with the returned type. Leaving one
    // half read would put the reader out of step for the next member.
    const JsonType type = r.readValue();
    *enough = false;
    if (type != JsonType::Array)
        return r.leaveValue(type);
    int count = 0;
    // The walk goes on past the second value so that the reader ends up behind the array: [1, 2,
    // 3] gives x = 1 and y = 2. For [1], x is already set when the array proves too short, so
    // callers go by *enough.
    while (r.nextItem()) {
        const JsonType t = r.readValue();
        const double v = t == JsonType::Number ? r.number() : 0.0;
        if (!r.leaveValue(t))
            return false;
        if (count == 0)
            *x = v;
        else if (count == 1)
            *y = v;
        ++count;
    }
    *enough = count >= 2;
    // The loop stops both at the end of the array and on a reading error; failed() tells the two
    // apart.
    return !r.failed();
}

// Keys in the order Qt's reader keeps an object's members (by code point).
bool keyBefore(const QString& a, const QString& b)
{
    // QString's own comparison goes by UTF-16 units, where a character above U+FFFF sorts before
    // one at U+E000. The maps below iterate in that order, so the first record in code point order
    // has to be searched for with this function.
    return a.toUcs4() < b.toUcs4();
}

struct NodeRecord
{
    RoadNode node;
    // Stays false until a "loc" with at least two values is read, so a missing "loc" and a short
    // one are refused alike.
    bool placed = false;
};

bool readNodeRecord(JsonStreamReader& r, NodeRecord* n)
{
    const JsonType type = r.readValue();
    // A node that is not an object is no syntax error here: its value is consumed and the record
    // stays unplaced, so readRoadFile refuses it later by name.
    if (type != JsonType::Object)
        return r.leaveValue(type);
    while (r.nextMember()) {
        const std::string_view key = r.key();
        if (key == "loc") {
            if (!readPair(r, &n->node.x, &n->node.y, &n->placed))
                return false;
        } else if (key == "adjacent_edge_id_list") {
            // Emptied first so that a repeated list replaces the earlier one instead of growing
            // it, which would falsify the node's degree.
            n->node.adjacentEdgeIds.clear();
            const bool ok = r.readArray([&] {
                QString id;
                const bool read = readIdText(r, &id);
                n->node.adjacentEdgeIds << id;
                return read;
            });
            if (!ok)
                return false;
        } else if (!r.skipValue()) {
            return false;
        }
    }
    return !r.failed();
}

// Half the width of the EPSG:3857 plane (metres): every projected point lies within it.
constexpr double kMercatorHalfWidth = 20037508.342789244;

struct EdgeRecord
{
    // The ids start as the same "0" that readIdText gives for a value that is not a number, so a
    // missing end and an unusable one look alike later.
    QString name, highway, startNodeId = QStringLiteral("0"), endNodeId = QStringLiteral("0");
    QPolygonF geometry;
    bool oneWay = false;
    int lanes = 0;
    // An edge whose geometry is missing, empty or not an array keeps this true and simply has no
    // points; only a short point inside the array clears it.
    bool complete = true; // every point has two numbers
};

bool readEdgeRecord(JsonStreamReader& r, EdgeRecord* e)
{
    const JsonType type = r.readValue();
    if (type != JsonType::Object)
        return r.leaveValue(type);
    // Anything but a string gives an empty text, so a "name" of 5 reads like a missing name.
    auto text = [&r](QString* out) {
        const JsonType t = r.readValue();
        *out = t == JsonType::String ? r.string() : QString();
        return r.leaveValue(t);
    };
    while (r.nextMember()) {
        const std::string_view key = r.key();
        bool ok = true;
        if (key == "geometry") {
            // Points and flag are both reset, so a sound later "geometry" makes up for a damaged
            // earlier one in the same edge.
            e->geometry.clear();
            e->complete = true;
            const JsonType t = r.readValue();
            if (t != JsonType::Array) {
                ok = r.leaveValue(t);
            } else {
                while (ok && r.nextItem()) {
                    double x = 0, y = 0;
                    bool enough = false;
                    ok = readPair(r, &x, &y, &enough);
                    // A short point is noted but does not stop the reading. The refusal waits
                    // until the whole file has parsed, so a syntax error further on is reported in
                    // preference to it.
                    if (!enough)
                        e->complete = false;
                    else
                        e->geometry << QPointF(x, y);
                }
                ok = ok && !r.failed();
            }
        } else if (key == "name") {
            ok = text(&e->name);
        } else if (key == "highway") {
            ok = text(&e->highway);
        } else if (key == "start_node_id") {
            ok = readIdText(r, &e->startNodeId);
        } else if (key == "end_node_id") {
            ok = readIdText(r, &e->endNodeId);
        } else if (key == "is_oneway") {
            const JsonType t = r.readValue();
            // Only the JSON value true makes an edge one-way; 1 or "yes" leaves it two-way, to be
            // split later.
            e->oneWay = t == JsonType::Bool && r.boolean();
            ok = r.leaveValue(t);
        } else if (key == "lane_count") {
            const JsonType t = r.readValue();
            e->lanes = t == JsonType::Number ? r.scalarValue(t).toInt() : 0;
            ok = r.leaveValue(t);
        } else {
            ok = r.skipValue();
        }
        if (!ok)
            return false;
    }
    return !r.failed();
}

} // namespace

// Parses into local maps, checks the records, then moves them into the members. A file that cannot
// be opened, is too large or does not parse leaves the members as they were, while a damaged
// record empties them.
bool TileNetAnalyser::readRoadFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Couldn't open file:" << path;
        *error = QStringLiteral("Couldn't open file: %1").arg(path);
        return false;
    }
    // The file is read where it lies (mapped, else read whole) and walked without a document.
    QByteArray content;
    // The casts to int further down, for the byte array and for the slice of "other_data", rely on
    // this bound.
    const qint64 size = file.size();
    if (size > std::numeric_limits<int>::max()) {
        // No byte array holds it (an answer limit set far above the default can lead here).
        *error = QStringLiteral("Couldn't read file: %1 (%2 bytes, more than 2 GB)").arg(path).arg(size);
        return false;
    }
    // An empty file is not mapped, and a failed mapping falls back to reading the whole file. The
    // byte array made from the mapping borrows its memory without a copy, so the mapping has to
    // outlive each use of content.
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    if (mapped)
        content = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), int(size));
    else
        content = file.readAll();

    QMap<QString, NodeRecord> nodes;
    QMap<QString, EdgeRecord> edges;
    QByteArray otherText;
    JsonStreamReader r(content);
    const JsonType top = r.beginDocument();
    bool ok = top != JsonType::Invalid;
    if (top == JsonType::Array) {
        // A top-level array is only checked for syntax; the call then succeeds with nothing added
        // to the tables.
        ok = r.skipContainer();
    } else if (top == JsonType::Object) {
        while (ok && r.nextMember()) {
            const std::string_view key = r.key();
            // Of a repeated member the last one counts, as in Qt's reader.
            if (key == "nodes_data" || key == "edges_data") {
                const bool isNodes = key == "nodes_data";
                if (isNodes)
                    nodes.clear();
                else
                    edges.clear();
                const JsonType t = r.readValue();
                // The map was emptied before the type is known, so when the last "nodes_data" is
                // null or a list, no nodes remain even if an earlier one was good. The same goes
                // for "edges_data".
                if (t != JsonType::Object) {
                    ok = r.leaveValue(t);
                    continue;
                }
                while (ok && r.nextMember()) {
                    const QString id = r.keyString();
                    if (isNodes) {
                        NodeRecord n;
                        ok = readNodeRecord(r, &n);
                        // Records are keyed by the member name as written, while references inside
                        // records go through readIdText. A reference to 123 therefore finds a key
                        // spelled "123" but not "0123".
                        n.node.id = id;
                        nodes.insert(id, std::move(n));
                    } else {
                        EdgeRecord e;
                        ok = readEdgeRecord(r, &e);
                        edges.insert(id, std::move(e));
                    }
                }
                ok = ok && !r.failed();
            } else if (key == "other_data") {
                otherText.clear();
                // The two offsets cut out the raw text of the value, to be parsed at the end. It
                // lies inside the top-level object and so is shorter than the file, which makes
                // mid() copy the bytes; they outlast the mapping.
                const qint64 start = r.offset();
                const JsonType t = r.readValue();
                ok = r.leaveValue(t);
                if (ok && t == JsonType::Object)
                    otherText = content.mid(int(start), int(r.offset() - start));
            } else {
                ok = r.skipValue();
            }
        }
        ok = ok && !r.failed();
    }
    ok = ok && r.endDocument();
    if (!ok) {
        // The error is worked out from the file's bytes and the place where reading stopped, so
        // this must run while content still points at them.
        const QJsonParseError parseError = JsonStreamReader::qtError(content, r.offset());
        qWarning() << "Failed to parse JSON:" << path;
        *error = QStringLiteral("Failed to parse JSON: %1 (%2)").arg(path, parseError.errorString());
        return false;
    }
    if (mapped) {
        // content only borrows the mapped bytes, so it lets go before they vanish. Neither it nor
        // the reader may be used after this point.
        content.clear();
        file.unmap(const_cast<uchar*>(mapped));
    }

    // A damaged record is named as the earlier whole-document reading named it: the first in key order.
    const QString* badNode = nullptr;
    // The pointer refers to a key inside the map, so the map must not change until the message is
    // built. Keys compare as text: of "9" and "10", "10" is named.
    for (auto it = nodes.cbegin(); it != nodes.cend(); ++it)
        if (!it->placed && (!badNode || keyBefore(it.key(), *badNode)))
            badNode = &it.key();
    if (badNode) {
        *error = QStringLiteral("Damaged road file %1: node %2 has no position").arg(path, *badNode);
        clearNetwork();
        return false;
    }
    // A file with several kinds of damage gets one message: nodes without a position come first,
    // then short edge points, nodes off the plane, lane counts, and last edge points off the
    // plane.
    const QString* badEdge = nullptr;
    for (auto it = edges.cbegin(); it != edges.cend(); ++it)
        if (!it->complete && (!badEdge || keyBefore(it.key(), *badEdge)))
            badEdge = &it.key();
    if (badEdge) {
        *error =
            QStringLiteral("Damaged road file %1: a point of edge %2 has fewer than two numbers").arg(path, *badEdge);
        clearNetwork();
        return false;
    }
    // Lane counts past the import's bound, and points that are not finite or lie outside the
    // projection's plane, would make the analysis build lane maps of billions of entries or
    // split curves for ever: such a file is refused, naming the first such record.
    const auto onPlane = [](double x, double y) {
        // The bound is inclusive and applies to either sign: 20037508 passes, 20037509 does not.
        return std::isfinite(x) && std::isfinite(y) && std::abs(x) <= kMercatorHalfWidth &&
               std::abs(y) <= kMercatorHalfWidth;
    };
    const QString* farNode = nullptr;
    for (auto it = nodes.cbegin(); it != nodes.cend(); ++it)
        if (!onPlane(it->node.x, it->node.y) && (!farNode || keyBefore(it.key(), *farNode)))
            farNode = &it.key();
    if (farNode) {
        *error = QStringLiteral("Damaged road file %1: node %2 lies outside the map's plane (EPSG:3857, %3 m)")
                     .arg(path, *farNode)
                     .arg(kMercatorHalfWidth, 0, 'f', 0);
        clearNetwork();
        return false;
    }
    const QString* badLanes = nullptr;
    const QString* farEdge = nullptr;
    // One pass looks for both faults, but they are reported separately below, so a bad lane count
    // on one edge wins over a far point on another.
    for (auto it = edges.cbegin(); it != edges.cend(); ++it) {
        // 0 is an edge without a usable count (no link is made of it), as Qt's reader gives it.
        if ((it->lanes < 0 || it->lanes > TileNetRawData::kMaxLanes) && (!badLanes || keyBefore(it.key(), *badLanes)))
            badLanes = &it.key();
        const bool far = std::any_of(it->geometry.cbegin(), it->geometry.cend(),
                                     [&](const QPointF& p) { return !onPlane(p.x(), p.y()); });
        if (far && (!farEdge || keyBefore(it.key(), *farEdge)))
            farEdge = &it.key();
    }
    if (badLanes) {
        *error = QStringLiteral("Damaged road file %1: edge %2 has %3 lanes (an edge has %4 to %5)")
                     .arg(path, *badLanes)
                     .arg(edges.value(*badLanes).lanes)
                     .arg(TileNetRawData::kMinLanes)
                     .arg(TileNetRawData::kMaxLanes);
        clearNetwork();
        return false;
    }
    if (farEdge) {
        *error = QStringLiteral("Damaged road file %1: a point of edge %2 lies outside the map's plane (EPSG:3857, "
                                "%3 m)")
                     .arg(path, *farEdge)
                     .arg(kMercatorHalfWidth, 0, 'f', 0);
        clearNetwork();
        return false;
    }
    // The records are moved out, so the local map is of no use afterwards and is cleared. A node
    // whose id is already in the table from an earlier file is replaced.
    for (auto it = nodes.begin(); it != nodes.end(); ++it)
        mNodes.insert(it.key(), std::move(it->node));
    nodes.clear();
    for (auto it = edges.begin(); it != edges.end(); ++it) {
        EdgeRecord& e = *it;
        auto edge = std::make_shared<RoadEdge>(it.key(), std::move(e.name), std::move(e.highway), std::move(e.geometry),
                                               std::move(e.startNodeId), std::move(e.endNodeId), e.oneWay, e.lanes);
        mEdges.insert(edge->id, edge);
    }
    edges.clear();
    // Without an "other_data" object the text is empty, which parses to an empty object, so
    // nothing is added.
    const QJsonObject other = QJsonDocument::fromJson(otherText).object();
    for (auto it = other.begin(); it != other.end(); ++it)
        mOtherData.insert(it.key(), it.value().toVariant());
    return true;
}

bool TileNetAnalyser::analyse(QString* error)
{
    // An empty network is not an error: the caller gets true and builds records from what there
    // is.
    if (mNodes.isEmpty() || mEdges.isEmpty())
        return true;
    try {
        mergeThroughNodes();
    } catch (const std::exception& e) {
        *error = QString::fromUtf8(e.what());
        return false;
    }
    // The clusters are worked out once, before the first is resolved, so changes at one junction
    // do not regroup the others. A cluster of five or more nodes is not tried, and no connections
    // are made for it.
    for (const QStringList& cluster : clusterNodes(30)) {
        if (cluster.size() <= 4)
            resolveJunction(cluster); // a failed cluster stays unresolved
    }
    try {
        splitTwoWayEdges();
    } catch (const std::exception& e) {
        *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

void TileNetAnalyser::mergeThroughNodes()
{
    // The loop erases nodes, so it runs over copied keys and looks each one up again. Chains
    // collapse step by step: with edges 1, 2, 3 in a row, the first node makes "1,2" and the next,
    // now listing 3 and "1,2", makes "3,1,2".
    const QStringList snapshot = mNodes.keys();
    for (const QString& t : snapshot) {
        auto nodeIt = mNodes.find(t);
        if (nodeIt == mNodes.end() || nodeIt->adjacentEdgeIds.size() != 2)
            continue;
        const QString o = nodeIt->adjacentEdgeIds[0];
        const QString m = nodeIt->adjacentEdgeIds[1];
        // A closed way whose end touches nothing else names one edge twice: it stays as it is.
        if (o == m)
            continue;
        const RoadEdgePtr F = mEdges.value(o);
        const RoadEdgePtr I = mEdges.value(m);
        if (!F || !I)
            continue;
        if (F->isOneWay != I->isOneWay) {
            qDebug().noquote() << QStringLiteral(
                                      "OpenStreetMap: The is_oneway of link %1 is different from that of link %2.")
                                      .arg(o, m);
            continue;
        }
        // Each heading is taken at the end that touches t, so a bend elsewhere along the edge does
        // not count.
        const double Y = F->startNodeId == t ? F->startHeading : F->endHeading;
        const double Z = I->startNodeId == t ? I->startHeading : I->endHeading;
        const double d = wrapDifference(Z - Y);
        // Differences near 0 and near 180 both pass, because the edges may run the same way or
        // opposite ways through the node. Headings 355 and 3 differ by -352, wrapped to 8, and
        // merge; 350 and 5 give 15 and do not. Exactly 10 or 170 is refused.
        if (std::isnan(d) || !((d > -10 && d < 10) || d < -170 || d > 170))
            continue;
        QPolygonF geometry;
        QString N, E;
        bool nFromF = true;
        auto reversed = [](QPolygonF p) {
            std::reverse(p.begin(), p.end());
            return p;
        };
        // The four cases cover which end of each edge lies at t. The shared point is kept once, so
        // two edges of three points each give five, and N and E become the outer ends of the
        // joined line.
        if (F->endNodeId == t && I->startNodeId == t) {
            geometry = F->geometry + I->geometry.mid(1);
            N = F->startNodeId;
            E = I->endNodeId;
        } else if (F->endNodeId == t && I->endNodeId == t) {
            geometry = F->geometry.mid(0, F->geometry.size() - 1) + reversed(I->geometry);
            N = F->startNodeId;
            E = I->startNodeId;
        } else if (F->startNodeId == t && I->endNodeId == t) {
            geometry = I->geometry + F->geometry.mid(1);
            N = I->startNodeId;
            E = F->endNodeId;
            // Here the line starts with I, so the start node N knew edge m rather than o; the
            // relinking below depends on this.
            nFromF = false;
        } else if (F->startNodeId == t && I->startNodeId == t) {
            geometry = reversed(F->geometry) + I->geometry.mid(1);
            N = F->endNodeId;
            E = I->endNodeId;
        } else {
            // Reached when the node lists an edge that does not have it as an end. Nothing has
            // been changed for this node yet, but earlier merges stay in the tables.
            throw std::runtime_error("Unexpected node connection.");
        }
        mEdges.remove(o);
        mEdges.remove(m);
        const QString mergedId = o + QLatin1Char(',') + m;
        // Names pile up over repeated merges, so they are split and freed of duplicates: "A" with
        // "A,B" gives "A,B". The road class is taken from F alone, and the lane count is the
        // larger of the two.
        QStringList names = F->name.split(QLatin1Char(',')) + I->name.split(QLatin1Char(','));
        names.removeDuplicates();
        auto merged = std::make_shared<RoadEdge>(mergedId, names.join(QLatin1Char(',')), F->highway, geometry, N, E,
                                                 F->isOneWay, std::max(F->numLanes, I->numLanes));
        mEdges.insert(mergedId, merged);
        mNodes.erase(nodeIt);
        // Swapping one id for the other keeps the neighbour's degree. When both outer ends are the
        // same node, its list [1, 2] becomes ["1,2", "1,2"], and the test for o == m then leaves
        // that closed way alone.
        auto relink = [this, &mergedId](const QString& nodeId, const QString& oldId) {
            auto it = mNodes.find(nodeId);
            if (it == mNodes.end())
                return;
            it->adjacentEdgeIds.removeOne(oldId);
            it->adjacentEdgeIds << mergedId;
        };
        relink(N, nFromF ? o : m);
        relink(E, nFromF ? m : o);
    }
}

QList<QStringList> TileNetAnalyser::clusterNodes(double distance) const
{
    struct Listed
    {
        QString id;
        QPointF at;
    };
    QVector<Listed> listed;
    for (const RoadNode& n : mNodes)
        if (n.adjacentEdgeIds.size() > 1)
            listed.push_back({n.id, QPointF(n.x, n.y)});

    // The pairs within the distance, in the order of the first node and then the second; a grid of
    // cells of the distance's size finds them without comparing every pair.
    const double cell = distance > 0 ? distance : 1;
    // Rounding down keeps cells equally wide on both sides of zero: with 30 m cells, x = 29 falls
    // in cell 0 and x = -5 in cell -1. Points within the distance are thus at most one cell apart
    // on each axis, so the nine cells around a node suffice.
    auto cellOf = [cell](const QPointF& p) {
        return std::make_pair(static_cast<qint64>(std::floor(p.x() / cell)),
                              static_cast<qint64>(std::floor(p.y() / cell)));
    };
    struct PairHash
    {
        size_t operator()(const std::pair<qint64, qint64>& k) const
        {
            return std::hash<qint64>()(k.first * 73856093LL ^ k.second * 19349663LL);
        }
    };
    std::unordered_map<std::pair<qint64, qint64>, std::vector<int>, PairHash> grid;
    for (int i = 0; i < listed.size(); ++i)
        grid[cellOf(listed[i].at)].push_back(i);

    QHash<QString, int> clusterOf;
    int counter = 0;
    std::vector<int> near;
    for (int i = 0; i < listed.size(); ++i) {
        near.clear();
        const auto c = cellOf(listed[i].at);
        for (qint64 dx = -1; dx <= 1; ++dx)
            for (qint64 dy = -1; dy <= 1; ++dy) {
                auto it = grid.find({c.first + dx, c.second + dy});
                if (it == grid.end())
                    continue;
                for (int j : it->second)
                    if (j > i && std::hypot(listed[j].at.x() - listed[i].at.x(), listed[j].at.y() - listed[i].at.y()) <=
                                     distance)
                        near.push_back(j);
            }
        // The cells yield candidates in grid order; sorting restores index order, on which the
        // numbering of the clusters depends.
        std::sort(near.begin(), near.end());
        for (int j : near) {
            const QString& a = listed[i].id;
            const QString& b = listed[j].id;
            const bool hasA = clusterOf.contains(a), hasB = clusterOf.contains(b);
            // Nearness carries over: with A, B, C in a row 20 m apart, A and B open cluster 0 and
            // B then brings in C, although A and C are 40 m apart.
            if (!hasA && !hasB) {
                clusterOf.insert(a, counter);
                clusterOf.insert(b, counter);
                ++counter;
            } else if (hasA && !hasB) {
                clusterOf.insert(b, clusterOf.value(a));
            } else if (!hasA && hasB) {
                clusterOf.insert(a, clusterOf.value(b));
            } else if (clusterOf.value(a) != clusterOf.value(b)) {
                // Two clusters turn out to touch, so one is renumbered into the other. The number
                // given up leaves a gap, which does no harm as numbers only set the order.
                const int from = clusterOf.value(b), to = clusterOf.value(a);
                for (auto it = clusterOf.begin(); it != clusterOf.end(); ++it)
                    if (it.value() == from)
                        it.value() = to;
            }
        }
    }
    // A node with no neighbour in reach becomes a cluster of its own, so single junctions are
    // resolved too.
    for (const Listed& l : qAsConst(listed))
        if (!clusterOf.contains(l.id))
            clusterOf.insert(l.id, counter++);

    // The hash has no dependable order; collecting by number and sorting each list makes the
    // result repeatable for numeric ids.
    QMap<int, QStringList> byNumber;
    for (auto it = clusterOf.cbegin(); it != clusterOf.cend(); ++it)
        byNumber[it.value()] << it.key();
    QList<QStringList> clusters;
    for (QStringList& ids : byNumber) {
        std::sort(ids.begin(), ids.end(),
                  [](const QString& a, const QString& b) { return a.toLongLong() < b.toLongLong(); });
        clusters << ids;
    }
    return clusters;
}

bool TileNetAnalyser::resolveJunction(const QStringList& nodeIds)
{
    // The nodes are copies, but the edges are shared with mEdges, so a change made to an edge
    // object shows there even when the cluster fails.
    QMap<QString, RoadNode> nodes;
    QMap<QString, RoadEdgePtr> edges;
    for (const QString& id : nodeIds) {
        auto it = mNodes.constFind(id);
        if (it == mNodes.cend())
            continue;
        nodes.insert(id, *it);
        for (const QString& e : it->adjacentEdgeIds)
            if (const RoadEdgePtr edge = mEdges.value(e))
                edges.insert(e, edge);
    }
    RoadJunction junction(nodes, edges);
    if (!nodes.isEmpty() && !edges.isEmpty()) {
        try {
            junction.prepareEdges();
            junction.connectLanes();
        } catch (const std::exception& e) {
            qDebug() << "OpenStreetMap: junction" << nodeIds << "left unresolved:" << e.what();
            return false;
        }
    }
    // This has to run before the removals below, because the old edge is still needed to find its
    // end nodes. Each end then lists both parts in place of the old id, so a cluster resolved
    // later finds the parts through its nodes.
    for (auto it = junction.splitTable().cbegin(); it != junction.splitTable().cend(); ++it) {
        const QString& first = it.value().first;
        const QString& second = it.value().second;
        if (first.isEmpty() || second.isEmpty())
            continue;
        const RoadEdgePtr old = mEdges.value(it.key());
        if (!old)
            continue;
        for (const QString& end : {old->startNodeId, old->endNodeId}) {
            auto n = mNodes.find(end);
            if (n == mNodes.end())
                continue;
            n->adjacentEdgeIds.removeOne(it.key());
            if (!n->adjacentEdgeIds.contains(first))
                n->adjacentEdgeIds << first;
            if (!n->adjacentEdgeIds.contains(second))
                n->adjacentEdgeIds << second;
        }
    }
    // Removal comes first so that an id which is also updated or inserted ends up present.
    for (const QString& id : junction.deleted().keys())
        mEdges.remove(id);
    for (const RoadEdgePtr& e : junction.updated())
        mEdges.insert(e->id, e);
    for (const RoadEdgePtr& e : junction.inserted())
        mEdges.insert(e->id, e);
    mConnections << junction.connections();
    return true;
}

void TileNetAnalyser::splitTwoWayEdges()
{
    // The copy lets the table change during the loop and keeps the new halves from being visited.
    // A throw from the split leaves the edges handled so far already replaced.
    const QMap<QString, RoadEdgePtr> snapshot = mEdges;
    for (const RoadEdgePtr& edge : snapshot) {
        if (edge->isOneWay)
            continue;
        const auto halves = roadgeo::splitTwoWay(*edge);
        mEdges.remove(edge->id);
        mEdges.insert(halves.first->id, halves.first);
        mEdges.insert(halves.second->id, halves.second);
    }
}

OsmCreationRecords TileNetAnalyser::buildCreationRecords() const
{
    OsmCreationRecords records;
    for (const RoadEdgePtr& e : mEdges) {
        QVariantList points;
        for (const QPointF& p : e->geometry)
            points << p;
        records.links << QVariantMap{{"id", e->id},
                                     {"points", points},
                                     {"lane_count", e->numLanes},
                                     {"name", QStringLiteral("%1: %2").arg(e->highway, e->name)}};
    }
    for (const RoadConnection& c : mConnections) {
        QVariantList from, to;
        // Copies are sorted because the connection is const. Each list is sorted by itself: from
        // 3, 1 and to 2, 1 become 1, 3 and 1, 2.
        QList<int> f = c.fromLaneNumbers, t = c.toLaneNumbers;
        std::sort(f.begin(), f.end());
        std::sort(t.begin(), t.end());
        for (int l : f)
            from << l;
        for (int l : t)
            to << l;
        records.connectors << QVariantMap{{"from_link_id", c.fromLinkId},
                                          {"to_link_id", c.toLinkId},
                                          {"from_lane_numbers", from},
                                          {"to_lane_numbers", to}};
    }
    // Without the key this is an invalid variant, which the creator reads as no shift.
    records.move = mOtherData.value(QStringLiteral("move_distance"));
    return records;
}
