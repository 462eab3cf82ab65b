#include "TileNetRawData.h"

#include <QJsonValue>

#include <algorithm>
#include <deque>
#include <vector>

#include "JsonStreamReader.h"

OsmArea OsmArea::fromCorners(double lon1, double lat1, double lon2, double lat2)
{
    OsmArea a;
    a.lonMin = std::min(lon1, lon2);
    a.lonMax = std::max(lon1, lon2);
    a.latMin = std::min(lat1, lat2);
    a.latMax = std::max(lat1, lat2);
    a.valid = true;
    return a;
}

TileNetRawData::TileNetRawData(const OsmArea& area, int roadClass) : mArea(area), mRoadClass(roadClass)
{
    if (roadClass == 1)
        mAccepted = {"motorway", "motorway_link"};
    else if (roadClass == 2)
        mAccepted = {"motorway", "motorway_link", "trunk", "primary", "primary_link", "secondary", "tertiary"};
}

QString TileNetRawData::queryFilter(int roadClass)
{
    if (roadClass == 1)
        return QStringLiteral(R"(["highway"~"motorway|motorway_link"])");
    if (roadClass == 2)
        return QStringLiteral(R"(["highway"~"motorway|motorway_link|trunk|primary|secondary|tertiary"])");
    return QStringLiteral(R"(["highway"~"motorway|trunk|primary|secondary|tertiary|unclassified|residential"])");
}

int TileNetRawData::defaultLanes(const QString& highway)
{
    static const QHash<QString, int> lanes{{"motorway", 3},      {"motorway_link", 2},  {"trunk", 3},
                                           {"trunk_link", 2},    {"primary", 3},        {"primary_link", 1},
                                           {"secondary", 2},     {"secondary_link", 1}, {"tertiary", 2},
                                           {"tertiary_link", 1}, {"other", 1}};
    return lanes.value(highway, 1);
}

namespace {

using JsonType = JsonStreamReader::Type;

// An OpenStreetMap id as Qt's QJsonValue::toVariant().toLongLong() gives it for the value read.
bool readId(JsonStreamReader& r, qint64* id)
{
    const JsonType type = r.readValue();
    if (type == JsonType::Number && r.isInteger())
        *id = r.integer();
    else if (type == JsonType::Number || type == JsonType::String || type == JsonType::Bool)
        *id = r.scalarValue(type).toVariant().toLongLong();
    else
        *id = 0; // null, an array or an object
    return r.leaveValue(type);
}

// A string member as QJsonValue::toString() gives it: empty for any other value.
bool readText(JsonStreamReader& r, QString* out)
{
    const JsonType type = r.readValue();
    *out = type == JsonType::String ? r.string() : QString();
    return r.leaveValue(type);
}

// The members of one element the reading uses; a member given twice counts with its last value.
struct ElementFields
{
    enum Kind { Other, Node, Way } kind = Other;
    qint64 id = 0;
    bool hasLat = false, hasLon = false;
    double lat = 0, lon = 0;
    QVector<qint64> nodeIds;
    QString highway, name;
    bool oneWay = false;
    QJsonValue lanes = QJsonValue(QJsonValue::Undefined);
};

bool readTags(JsonStreamReader& r, ElementFields* e)
{
    e->highway.clear();
    e->name.clear();
    e->oneWay = false;
    e->lanes = QJsonValue(QJsonValue::Undefined);
    const JsonType type = r.readValue();
    if (type != JsonType::Object)
        return r.leaveValue(type);
    while (r.nextMember()) {
        const std::string_view key = r.key();
        if (key == "highway") {
            if (!readText(r, &e->highway))
                return false;
        } else if (key == "name") {
            if (!readText(r, &e->name))
                return false;
        } else if (key == "oneway") {
            const JsonType t = r.readValue();
            e->oneWay = t == JsonType::String && r.utf8() == "yes";
            if (!r.leaveValue(t))
                return false;
        } else if (key == "lanes") {
            const JsonType t = r.readValue();
            if (!r.leaveValue(t))
                return false;
            // Any other value than a number or a string reads as no text: the class default stands.
            e->lanes = t == JsonType::Array || t == JsonType::Object ? QJsonValue(QJsonValue::Null) : r.scalarValue(t);
        } else if (!r.skipValue()) {
            return false;
        }
    }
    return !r.failed();
}

bool readElement(JsonStreamReader& r, ElementFields* e)
{
    while (r.nextMember()) {
        const std::string_view key = r.key();
        if (key == "type") {
            const JsonType t = r.readValue();
            e->kind = ElementFields::Other;
            if (t == JsonType::String && r.utf8() == "node")
                e->kind = ElementFields::Node;
            else if (t == JsonType::String && r.utf8() == "way")
                e->kind = ElementFields::Way;
            if (!r.leaveValue(t))
                return false;
        } else if (key == "id") {
            if (!readId(r, &e->id))
                return false;
        } else if (key == "lat" || key == "lon") {
            const bool isLat = key == "lat"; // the key's text may be gone once the value is read
            const JsonType t = r.readValue();
            if (!r.leaveValue(t))
                return false;
            (isLat ? e->hasLat : e->hasLon) = t == JsonType::Number;
            (isLat ? e->lat : e->lon) = t == JsonType::Number ? r.number() : 0;
        } else if (key == "nodes") {
            e->nodeIds.clear();
            const bool ok = r.readArray([&] {
                qint64 id;
                const bool read = readId(r, &id);
                e->nodeIds.append(id);
                return read;
            });
            if (!ok)
                return false;
        } else if (key == "tags") {
            if (!readTags(r, e))
                return false;
        } else if (!r.skipValue()) {
            return false;
        }
    }
    return !r.failed();
}

} // namespace

namespace {

const char kEmptyAnswer[] = "The Overpass answer is empty.";
const char kNoDocument[] = "Failed to create QJsonDocument from data.";

} // namespace

bool TileNetRawData::isNoDocument(const QString& error)
{
    return error == QLatin1String(kEmptyAnswer) || error.startsWith(QLatin1String(kNoDocument));
}

bool TileNetRawData::readAnswer(const QByteArray& answer, QString* error, const std::atomic_bool* cancel)
{
    if (answer.trimmed().isEmpty()) {
        *error = QLatin1String(kEmptyAnswer);
        return false;
    }
    // The answer is read as it stands, element by element, without a document in between; the
    // reader takes and refuses what Qt's reader does, and a refusal carries Qt's own wording.
    JsonStreamReader r(answer);
    auto broken = [&] {
        nodes.clear();
        ways.clear();
        const QJsonParseError parseError = JsonStreamReader::qtError(answer, r.offset());
        *error = (QLatin1String(kNoDocument) + QStringLiteral(" (%1 at byte %2)"))
                     .arg(parseError.errorString())
                     .arg(parseError.offset);
        return false;
    };
    const JsonType top = r.beginDocument();
    if (top == JsonType::Invalid)
        return broken();
    if (top == JsonType::Array) {
        if (!r.skipContainer() || !r.endDocument())
            return broken();
        *error = (QLatin1String(kNoDocument) + QStringLiteral(" (%1 at byte %2)"))
                     .arg(QStringLiteral("not an object"))
                     .arg(0);
        return false;
    }
    bool haveElements = false;
    int count = 0;
    while (r.nextMember()) {
        if (r.key() != "elements") {
            if (!r.skipValue())
                return broken();
            continue;
        }
        // Of a repeated member the last one counts, as in Qt's reader.
        nodes.clear();
        ways.clear();
        const JsonType type = r.readValue();
        haveElements = type == JsonType::Array;
        if (!haveElements) {
            if (!r.leaveValue(type))
                return broken();
            continue;
        }
        ElementFields e;
        while (r.nextItem()) {
            if (cancel && (++count & 0xffff) == 0 && cancel->load())
                return false;
            const JsonType t = r.readValue();
            if (t != JsonType::Object) {
                // Not an object: no type, nothing to read.
                if (!r.leaveValue(t))
                    return broken();
                continue;
            }
            e = ElementFields();
            if (!readElement(r, &e))
                return broken();
            if (e.kind == ElementFields::Node) {
                // A node without a position cannot be placed: ways are cut where it was, as for an absent node.
                if (!e.hasLat || !e.hasLon)
                    continue;
                OsmNode node;
                node.id = e.id;
                node.lat = e.lat;
                node.lon = e.lon;
                nodes.emplace_hint(nodes.end(), node.id, node);
            } else if (e.kind == ElementFields::Way) {
                OsmWay way;
                way.id = e.id;
                way.nodeIds = std::move(e.nodeIds);
                way.highway = std::move(e.highway);
                way.laneCount = defaultLanes(way.highway);
                const QJsonValue& lanes = e.lanes;
                if (!lanes.isUndefined()) {
                    // "2;3" and the like are no count, nor is one past the bounds (2147483647): the
                    // class default stands.
                    bool ok = false;
                    const int n = lanes.isDouble() ? lanes.toInt() : lanes.toString().trimmed().toInt(&ok, 10);
                    if ((lanes.isDouble() || ok) && n >= kMinLanes && n <= kMaxLanes)
                        way.laneCount = n;
                }
                way.oneWay = e.oneWay;
                way.name = std::move(e.name);
                if (mRoadClass != 3 && !mAccepted.contains(way.highway))
                    continue;
                ways.emplace_hint(ways.end(), way.id, std::move(way));
            }
        }
        if (r.failed())
            return broken();
    }
    if (r.failed() || !r.endDocument())
        return broken();
    if (!haveElements) {
        *error = QStringLiteral("The Overpass answer holds no \"elements\" array.");
        return false;
    }
    return true;
}

void TileNetRawData::filterArea()
{
    if (!mArea.valid)
        return;
    for (auto it = nodes.begin(); it != nodes.end();) {
        const OsmNode& n = it->second;
        if (n.lat < mArea.latMin || n.lat > mArea.latMax || n.lon < mArea.lonMin || n.lon > mArea.lonMax)
            it = nodes.erase(it);
        else
            ++it;
    }
}

namespace {

// Where a piece of a way [begin, end) of its node list is cut: the head keeps [begin, headEnd), the
// rest [tailBegin, end) becomes a new way; no cut when headEnd < 0.
struct Cut
{
    int headEnd = -1;
    int tailBegin = -1;
};

// Cuts every way where `find` says, and each new way again, as a pass over the ways by id would
// that meets the new ways (numbered on from the largest id) after the old ones. The pieces are
// ranges of the original node lists until the end, so a long way cut many times is copied once.
template <typename Find> void cutWays(std::map<qint64, OsmWay>& ways, Find find)
{
    if (ways.empty())
        return;
    qint64 next = ways.rbegin()->first + 1;
    struct Piece
    {
        OsmWay* source;
        int begin;
        int end;
        qint64 id;
    };
    std::deque<Piece> queue;
    std::vector<Piece> made;
    std::vector<std::pair<OsmWay*, int>> heads; // original ways and the length they keep
    for (auto& entry : ways) {
        OsmWay& way = entry.second;
        const Cut cut = find(way.nodeIds, 0, way.nodeIds.size());
        if (cut.headEnd < 0)
            continue;
        if (cut.tailBegin >= 0)
            queue.push_back({&way, cut.tailBegin, int(way.nodeIds.size()), next++});
        heads.emplace_back(&way, cut.headEnd);
    }
    while (!queue.empty()) {
        Piece piece = queue.front();
        queue.pop_front();
        const Cut cut = find(piece.source->nodeIds, piece.begin, piece.end);
        if (cut.headEnd >= 0) {
            if (cut.tailBegin >= 0)
                queue.push_back({piece.source, cut.tailBegin, piece.end, next++});
            piece.end = cut.headEnd;
        }
        made.push_back(piece);
    }
    for (const Piece& piece : made) {
        OsmWay w = *piece.source;
        w.id = piece.id;
        w.nodeIds =
            QVector<qint64>(piece.source->nodeIds.cbegin() + piece.begin, piece.source->nodeIds.cbegin() + piece.end);
        w.startNodeId = w.endNodeId = 0;
        ways.emplace_hint(ways.end(), piece.id, std::move(w));
    }
    for (const auto& head : heads) {
        head.first->nodeIds.resize(head.second);
        head.first->nodeIds.squeeze();
    }
}

} // namespace

void TileNetRawData::splitAtMissingNodes()
{
    // A way is cut around its first absent node; the rest, if any, is cut again.
    cutWays(ways, [this](const QVector<qint64>& ids, int begin, int end) {
        Cut cut;
        for (int i = begin; i < end; ++i) {
            if (nodes.count(ids[i]))
                continue;
            cut.headEnd = i;
            if (i + 1 < end)
                cut.tailBegin = i + 1;
            break;
        }
        return cut;
    });
}

void TileNetRawData::findSharedNodes()
{
    QSet<qint64> seen;
    sharedNodeIds.clear();
    for (const auto& w : ways)
        for (qint64 id : w.second.nodeIds) {
            if (seen.contains(id))
                sharedNodeIds.insert(id);
            else
                seen.insert(id);
        }
}

void TileNetRawData::splitAtJunctions()
{
    // A way is cut at its first inner node that another way shares (its own ends aside); the rest
    // starts at that node and is cut again.
    cutWays(ways, [this](const QVector<qint64>& ids, int begin, int end) {
        Cut cut;
        if (end - begin < 3)
            return cut;
        const qint64 first = ids[begin], last = ids[end - 1];
        for (int i = begin + 1; i < end - 1; ++i) {
            const qint64 id = ids[i];
            if (!sharedNodeIds.contains(id) || id == first || id == last)
                continue;
            cut.headEnd = i + 1;
            cut.tailBegin = i;
            break;
        }
        return cut;
    });
}
