#include "TileNetRawData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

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

bool TileNetRawData::readAnswer(const QByteArray& answer, QString* error, const std::atomic_bool* cancel)
{
    if (answer.trimmed().isEmpty()) {
        *error = QStringLiteral("The Overpass answer is empty.");
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &parseError);
    if (doc.isNull() || !doc.isObject()) {
        *error = QStringLiteral("Failed to create QJsonDocument from data. (%1 at byte %2)")
                     .arg(doc.isNull() ? parseError.errorString() : QStringLiteral("not an object"))
                     .arg(parseError.offset);
        return false;
    }
    const QJsonValue elementsValue = doc.object().value(QLatin1String("elements"));
    if (!elementsValue.isArray()) {
        *error = QStringLiteral("The Overpass answer holds no \"elements\" array.");
        return false;
    }
    const QJsonArray elements = elementsValue.toArray();
    int count = 0;
    for (const QJsonValue& v : elements) {
        if (cancel && (++count & 0xffff) == 0 && cancel->load())
            return false;
        const QJsonObject e = v.toObject();
        const QString type = e.value(QLatin1String("type")).toString();
        if (type == QLatin1String("node")) {
            const QJsonValue lat = e.value(QLatin1String("lat")), lon = e.value(QLatin1String("lon"));
            // A node without a position cannot be placed: ways are cut where it was, as for an absent node.
            if (!lat.isDouble() || !lon.isDouble())
                continue;
            OsmNode node;
            node.id = e.value(QLatin1String("id")).toVariant().toLongLong();
            node.lat = lat.toDouble();
            node.lon = lon.toDouble();
            nodes.emplace(node.id, node);
        } else if (type == QLatin1String("way")) {
            OsmWay way;
            way.id = e.value(QLatin1String("id")).toVariant().toLongLong();
            for (const QJsonValue& n : e.value(QLatin1String("nodes")).toArray())
                way.nodeIds << n.toVariant().toLongLong();
            const QJsonObject tags = e.value(QLatin1String("tags")).toObject();
            way.highway = tags.value(QLatin1String("highway")).toString();
            way.laneCount = defaultLanes(way.highway);
            const QJsonValue lanes = tags.value(QLatin1String("lanes"));
            if (!lanes.isUndefined()) {
                // "2;3" and the like are no count: the class default stands.
                bool ok = false;
                const int n = lanes.isDouble() ? lanes.toInt() : lanes.toString().trimmed().toInt(&ok, 10);
                if (lanes.isDouble() || ok)
                    way.laneCount = n;
            }
            way.oneWay = tags.value(QLatin1String("oneway")).toString() == QLatin1String("yes");
            way.name = tags.value(QLatin1String("name")).toString();
            if (mRoadClass != 3 && !mAccepted.contains(way.highway))
                continue;
            ways.emplace(way.id, way);
        }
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

OsmWay continuation(const OsmWay& from, qint64 id, QVector<qint64> nodeIds)
{
    OsmWay w = from;
    w.id = id;
    w.nodeIds = std::move(nodeIds);
    w.startNodeId = w.endNodeId = 0;
    return w;
}

} // namespace

void TileNetRawData::splitAtMissingNodes()
{
    if (ways.empty())
        return;
    qint64 next = ways.rbegin()->first + 1;
    // Ways added here have larger ids and are visited later in the same pass.
    for (auto it = ways.begin(); it != ways.end(); ++it) {
        OsmWay& way = it->second;
        for (int i = 0; i < way.nodeIds.size(); ++i) {
            if (nodes.count(way.nodeIds[i]))
                continue;
            if (i + 1 < way.nodeIds.size()) {
                const qint64 id = next++;
                ways.emplace(id, continuation(way, id, way.nodeIds.mid(i + 1)));
            }
            way.nodeIds.resize(i);
            break;
        }
    }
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
    if (ways.empty())
        return;
    qint64 next = ways.rbegin()->first + 1;
    for (auto it = ways.begin(); it != ways.end(); ++it) {
        OsmWay& way = it->second;
        const int n = way.nodeIds.size();
        if (n < 3)
            continue;
        const qint64 first = way.nodeIds.first(), last = way.nodeIds.last();
        for (int i = 1; i < n - 1; ++i) {
            const qint64 id = way.nodeIds[i];
            if (!sharedNodeIds.contains(id) || id == first || id == last)
                continue;
            const qint64 newId = next++;
            ways.emplace(newId, continuation(way, newId, way.nodeIds.mid(i)));
            way.nodeIds.resize(i + 1);
            break;
        }
    }
}
