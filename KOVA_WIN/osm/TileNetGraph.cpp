/*
 * Turns the bytes of one Overpass answer into the intermediate road file. processOverpassAnswer
 * runs the stages in order: TileNetRawData reads and splits the ways, build projects the nodes and
 * numbers the graph, and write puts it out as JSON. The node and way maps are moved from the first
 * stage into the graph, and a failure ends the run with its reason in `error`. The graph keeps its
 * projected coordinates unmoved and records the offset to the area's centre beside them.
 */
#include "TileNetGraph.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QSaveFile>

#include <proj.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "JsonTextWriter.h"

namespace {

// PROJ's transformation from geographic degrees (latitude first) to web-mercator metres. PROJ's own
// search path (Debian's proj-data) is tried first, then the application's folder.
class MercatorProjection
{
public:
    MercatorProjection()
    {
        mContext = proj_context_create();
        mProj = proj_create_crs_to_crs(mContext, "EPSG:4326", "EPSG:3857", nullptr);
        if (!mProj) {
            const QByteArray dir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toLocal8Bit();
            const char* paths[] = {dir.constData()};
            // Replaces the context's search paths for a second try. The named array `dir` keeps
            // the characters alive that `paths` points to.
            proj_context_set_search_paths(mContext, 1, paths);
            mProj = proj_create_crs_to_crs(mContext, "EPSG:4326", "EPSG:3857", nullptr);
        }
    }
    ~MercatorProjection()
    {
        // The transformation goes first, as it still belongs to the context.
        if (mProj)
            proj_destroy(mProj);
        proj_context_destroy(mContext);
    }
    MercatorProjection(const MercatorProjection&) = delete;
    MercatorProjection& operator=(const MercatorProjection&) = delete;

    bool isValid() const { return mProj != nullptr; }
    QString errorText() const
    {
        return QString::fromUtf8(proj_context_errno_string(mContext, proj_context_errno(mContext)));
    }
    // False when PROJ gives no finite point.
    bool forward(double lat, double lon, double* x, double* y) const
    {
        const PJ_COORD c = proj_trans(mProj, PJ_FWD, proj_coord(lat, lon, 0, 0));
        *x = c.xy.x;
        *y = c.xy.y;
        // PROJ marks a failed point with infinite coordinates, so this check covers errors without
        // asking for an error code.
        return std::isfinite(*x) && std::isfinite(*y);
    }
    // Every node at once; false when one fails.
    bool forward(std::map<qint64, OsmNode>& nodes, qint64* failed) const
    {
        // Transformed in place: xs goes in as latitude and comes back as x, ys goes in as
        // longitude and comes back as y, because EPSG:4326 puts latitude first and EPSG:3857 puts
        // x first.
        std::vector<double> xs, ys;
        xs.reserve(nodes.size());
        ys.reserve(nodes.size());
        for (const auto& n : nodes) {
            xs.push_back(n.second.lat);
            ys.push_back(n.second.lon);
        }
        proj_trans_generic(mProj, PJ_FWD, xs.data(), sizeof(double), xs.size(), ys.data(), sizeof(double), ys.size(),
                           nullptr, 0, 0, nullptr, 0, 0);
        // The map is walked in the same order as above, so index i meets the node its values came
        // from. Nodes ahead of a failing one already have their x and y set.
        size_t i = 0;
        for (auto& n : nodes) {
            if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) {
                *failed = n.first;
                return false;
            }
            n.second.x = xs[i];
            n.second.y = ys[i];
            ++i;
        }
        return true;
    }

private:
    PJ_CONTEXT* mContext = nullptr;
    PJ* mProj = nullptr;
};

double degrees(double r)
{
    return r * 180.0 / M_PI;
}
double radians(double d)
{
    return d * M_PI / 180.0;
}

// Decimal ids in the text order of their keys ("1", "10", "11", ..., "2").
std::vector<qint64> inKeyOrder(const std::vector<qint64>& ids)
{
    struct Keyed
    {
        // Room for the longest id, 20 characters with its sign; to_chars writes no terminating
        // zero, hence the length.
        char text[24];
        int length;
        qint64 id;
    };
    std::vector<Keyed> keyed(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        keyed[i].id = ids[i];
        keyed[i].length = int(std::to_chars(keyed[i].text, keyed[i].text + 24, ids[i]).ptr - keyed[i].text);
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // Compares the common length first, then lets the shorter text win: "1" comes before "10"
        // as its prefix, and "10" before "2" because '1' is less than '2'.
        const int c = std::memcmp(a.text, b.text, size_t(std::min(a.length, b.length)));
        return c != 0 ? c < 0 : a.length < b.length;
    });
    std::vector<qint64> out(ids.size());
    for (size_t i = 0; i < keyed.size(); ++i)
        out[i] = keyed[i].id;
    return out;
}

void idKey(JsonTextWriter& w, qint64 id)
{
    char text[24];
    w.key(text, size_t(std::to_chars(text, text + sizeof text, id).ptr - text));
}

void writeNumbers(JsonTextWriter& w, const QVector<std::pair<QString, double>>& members)
{
    // Sorted in a copy, as the callers' lists need not be in key order; an empty list gives an
    // empty object.
    auto sorted = members;
    std::sort(sorted.begin(), sorted.end());
    w.beginObject();
    for (const auto& m : sorted) {
        w.key(m.first.toUtf8().constData());
        w.number(m.second);
    }
    w.endObject();
}

} // namespace

TileNetGraph::TileNetGraph(const OsmArea& area, std::map<qint64, OsmNode> nodes_, std::map<qint64, OsmWay> ways_)
    : nodes(std::move(nodes_)), ways(std::move(ways_)), mArea(area)
{
    createdTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool TileNetGraph::build(QString* error)
{
    const MercatorProjection proj;
    if (!proj.isValid()) {
        *error = QStringLiteral("PROJ gives no transformation from EPSG:4326 to EPSG:3857 (%1).").arg(proj.errorText());
        return false;
    }
    if (!nodes.empty()) {
        // For two latitudes on one meridian this comes out as their mean: 30 and 32 give 31.
        const double lat0 = degrees(std::atan2(std::sin(radians(mArea.latMax)) + std::sin(radians(mArea.latMin)),
                                               std::cos(radians(mArea.latMax)) + std::cos(radians(mArea.latMin))));
        const double lon0 = (mArea.lonMin + mArea.lonMax) * 0.5;
        sceneCenter = {{"lat_0", lat0}, {"lon_0", lon0}};
        double cx, cy, wx1, wy1, wx2, wy2, hx1, hy1, hx2, hy2;
        if (!proj.forward(lat0, lon0, &cx, &cy) || !proj.forward(lat0, mArea.lonMax, &wx2, &wy2) ||
            !proj.forward(lat0, mArea.lonMin, &wx1, &wy1) || !proj.forward(mArea.latMax, lon0, &hx2, &hy2) ||
            !proj.forward(mArea.latMin, lon0, &hx1, &hy1)) {
            *error = QStringLiteral("PROJ failed to transform the area's centre or edges.");
            return false;
        }
        // Adding these to a projected point puts the area's centre at the origin. They are only
        // recorded here; the nodes and the geometry keep their EPSG:3857 values.
        moveDistance = {{"x_move", -cx}, {"y_move", -cy}};
        // Measured in projected metres through the centre and rounded to whole ones: 0.1 degrees
        // of longitude give 11131.95 and so a width of 11132. These metres grow with latitude, to
        // about twice the ground length at 60 degrees.
        sceneSize = {{"height", std::round(hy2 - hy1)}, {"width", std::round(wx2 - wx1)}};
        qint64 failed = 0;
        if (!proj.forward(nodes, &failed)) {
            *error = QStringLiteral("PROJ failed to transform node %1.").arg(failed);
            return false;
        }
    }
    qint64 nextNode = 1, nextEdge = 1;
    QHash<qint64, qint64> graphIdOf; // OpenStreetMap node id to graph node id
    // Gives an OpenStreetMap node its graph id at first use and the same one afterwards, which is
    // what joins ways at a common end. at() throws for a node that is not in `nodes`, so the ways
    // must have been cut at absent nodes before.
    auto graphNode = [&](qint64 osmId) {
        auto it = graphIdOf.find(osmId);
        if (it != graphIdOf.end())
            return it.value();
        const qint64 id = nextNode++;
        graphIdOf.insert(osmId, id);
        graphNodes.emplace(id, nodes.at(osmId));
        return id;
    };
    // Example: ways [10, 11, 12] and [12, 13] give edge 1 from node 1 to 2 and edge 2 from node 2
    // to 3, and the adjacency of node 2 holds 1 and 2. Node 11 gets no graph node, only a point in
    // the geometry.
    for (const auto& entry : ways) {
        const OsmWay& way = entry.second;
        // Cutting can leave a way with one node or none; it has no length and uses up no edge id.
        if (way.nodeIds.size() < 2)
            continue;
        OsmWay edge = way;
        edge.startNodeId = graphNode(way.nodeIds.first());
        edge.endNodeId = graphNode(way.nodeIds.last());
        const qint64 id = nextEdge++;
        adjacency[edge.startNodeId] << id;
        // A closed way starts and ends at the same graph node, whose list then holds the edge
        // twice.
        adjacency[edge.endNodeId] << id;
        QVector<QPointF>& points = geometry[id];
        points.reserve(way.nodeIds.size());
        for (qint64 n : way.nodeIds) {
            const OsmNode& node = nodes.at(n);
            points << QPointF(node.x, node.y);
        }
        edge.id = id;
        graphEdges.emplace(id, std::move(edge));
    }
    for (auto& n : graphNodes)
        n.second.id = n.first;
    return true;
}

bool TileNetGraph::write(const QString& path, QString* error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "Unable to open file:" << path;
        *error = QStringLiteral("Unable to open file: %1").arg(path);
        return false;
    }
    // Members go out in key order at every level; a new member belongs at its sorted place.
    JsonTextWriter w(file);
    w.beginObject();
    w.key("edges_data");
    w.beginObject();
    std::vector<qint64> ids;
    ids.reserve(graphEdges.size());
    for (const auto& e : graphEdges)
        ids.push_back(e.first);
    for (qint64 id : inKeyOrder(ids)) {
        const OsmWay& e = graphEdges.at(id);
        idKey(w, id);
        w.beginObject();
        w.key("end_node_id");
        w.integer(e.endNodeId);
        w.key("geometry");
        w.beginArray();
        const auto points = geometry.constFind(id);
        for (const QPointF& p : points == geometry.constEnd() ? QVector<QPointF>() : *points) {
            w.beginArray();
            w.number(p.x());
            w.number(p.y());
            w.endArray();
        }
        w.endArray();
        w.key("highway");
        w.string(e.highway);
        w.key("is_oneway");
        w.boolean(e.oneWay);
        w.key("lane_count");
        w.integer(e.laneCount);
        w.key("name");
        w.string(e.name);
        w.key("start_node_id");
        w.integer(e.startNodeId);
        w.endObject();
    }
    w.endObject();
    w.key("nodes_data");
    w.beginObject();
    ids.clear();
    for (const auto& n : graphNodes)
        ids.push_back(n.first);
    for (qint64 id : inKeyOrder(ids)) {
        const OsmNode& n = graphNodes.at(id);
        idKey(w, id);
        w.beginObject();
        w.key("adjacent_edge_id_list");
        w.beginArray();
        const auto adjacent = adjacency.constFind(id);
        for (qint64 e : adjacent == adjacency.constEnd() ? QVector<qint64>() : *adjacent)
            w.integer(e);
        w.endArray();
        w.key("loc");
        w.beginArray();
        w.number(n.x);
        w.number(n.y);
        w.endArray();
        w.endObject();
    }
    w.endObject();
    w.key("other_data");
    w.beginObject();
    w.key("created_time");
    w.string(createdTime);
    w.key("data_source");
    w.string(QStringLiteral("OpenStreetMap"));
    w.key("move_distance");
    writeNumbers(w, moveDistance);
    w.key("proj_string");
    w.string(QStringLiteral("EPSG:3857"));
    w.key("scene_bounding");
    writeNumbers(
        w,
        {{"lat_max", mArea.latMax}, {"lat_min", mArea.latMin}, {"lon_max", mArea.lonMax}, {"lon_min", mArea.lonMin}});
    w.key("scene_center");
    writeNumbers(w, sceneCenter);
    w.key("scene_size");
    writeNumbers(w, sceneSize);
    w.endObject();
    w.endObject();
    // commit() runs only after a good finish(); without it QSaveFile drops the temporary file, and
    // an earlier file at `path` stays as it was.
    if (!w.finish() || !file.commit()) {
        *error = QStringLiteral("Unable to write file: %1 (%2)").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool processOverpassAnswer(QByteArray answer, const OsmArea& area, int roadClass, qint64 sizeLimit,
                           const QString& roadFilePath, QString* error, const std::atomic_bool* cancel)
{
    if (answer.size() > sizeLimit) {
        *error = QStringLiteral("The Overpass answer of %1 bytes is larger than the limit of %2 bytes.")
                     .arg(answer.size())
                     .arg(sizeLimit);
        return false;
    }
    auto cancelled = [cancel, error] {
        if (cancel && cancel->load()) {
            *error = QStringLiteral("cancelled");
            return true;
        }
        return false;
    };
    TileNetRawData raw(area, roadClass);
    if (!raw.readAnswer(answer, error, cancel)) {
        cancelled(); // a cancelled reading says so instead of a reason
        return false;
    }
    answer = QByteArray();
    if (cancelled())
        return false;
    raw.process();
    if (cancelled())
        return false;
    TileNetGraph graph(area, std::move(raw.nodes), std::move(raw.ways));
    // The cancel flag is asked only after a good build, so PROJ's reason is not overwritten. This
    // is the last look at it: a cancel during the write leaves a finished file, and the caller has
    // to check the flag itself.
    if (!graph.build(error) || cancelled())
        return false;
    return graph.write(roadFilePath, error);
}
