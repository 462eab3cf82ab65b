#include "TileNetAnalyser.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "RoadJunction.h"
#include "TileNetCreator.h"

namespace {

// Element i of a JSON array as a number; false when the array is too short (never read past it).
bool numberAt(const QJsonArray& a, int i, double* out)
{
    if (i >= a.size())
        return false;
    *out = a.at(i).toDouble();
    return true;
}

QString idText(const QJsonValue& v)
{
    return QString::number(static_cast<qlonglong>(v.toDouble()));
}

// Difference of two headings brought into [-180, 180).
double wrapDifference(double d)
{
    while (d >= 180)
        d -= 360;
    while (d < -180)
        d += 360;
    return d;
}

} // namespace

TileNetAnalyser::TileNetAnalyser(QWidget* parent) : QWidget(parent), mCreator(new TileNetCreator(this)) {}

void TileNetAnalyser::createNetwork()
{
    mCreator->create(buildCreationRecords());
}

void TileNetAnalyser::clearNetwork()
{
    mNodes.clear();
    mEdges.clear();
    mOtherData.clear();
    mConnections.clear();
}

bool TileNetAnalyser::readRoadFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Couldn't open file:" << path;
        *error = QStringLiteral("Couldn't open file: %1").arg(path);
        return false;
    }
    const QByteArray content = file.readAll();
    file.close();
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(content, &parseError);
    if (doc.isNull()) {
        qWarning() << "Failed to parse JSON:" << path;
        *error = QStringLiteral("Failed to parse JSON: %1 (%2)").arg(path, parseError.errorString());
        return false;
    }
    const QJsonObject root = doc.object();
    const QJsonObject nodes = root.value(QLatin1String("nodes_data")).toObject();
    for (auto it = nodes.begin(); it != nodes.end(); ++it) {
        const QJsonObject n = it.value().toObject();
        RoadNode node;
        node.id = it.key();
        const QJsonArray loc = n.value(QLatin1String("loc")).toArray();
        if (!numberAt(loc, 0, &node.x) || !numberAt(loc, 1, &node.y)) {
            *error = QStringLiteral("Damaged road file %1: node %2 has no position").arg(path, it.key());
            clearNetwork();
            return false;
        }
        for (const QJsonValue& e : n.value(QLatin1String("adjacent_edge_id_list")).toArray())
            node.adjacentEdgeIds << idText(e);
        mNodes.insert(node.id, node);
    }
    const QJsonObject edges = root.value(QLatin1String("edges_data")).toObject();
    for (auto it = edges.begin(); it != edges.end(); ++it) {
        const QJsonObject e = it.value().toObject();
        QPolygonF geometry;
        for (const QJsonValue& p : e.value(QLatin1String("geometry")).toArray()) {
            QPointF point;
            double x, y;
            if (!numberAt(p.toArray(), 0, &x) || !numberAt(p.toArray(), 1, &y)) {
                *error = QStringLiteral("Damaged road file %1: a point of edge %2 has fewer than two numbers")
                             .arg(path, it.key());
                clearNetwork();
                return false;
            }
            geometry << QPointF(x, y);
        }
        auto edge = std::make_shared<RoadEdge>(
            it.key(), e.value(QLatin1String("name")).toString(), e.value(QLatin1String("highway")).toString(), geometry,
            idText(e.value(QLatin1String("start_node_id"))), idText(e.value(QLatin1String("end_node_id"))),
            e.value(QLatin1String("is_oneway")).toBool(), e.value(QLatin1String("lane_count")).toInt());
        mEdges.insert(edge->id, edge);
    }
    const QJsonObject other = root.value(QLatin1String("other_data")).toObject();
    for (auto it = other.begin(); it != other.end(); ++it)
        mOtherData.insert(it.key(), it.value().toVariant());
    return true;
}

bool TileNetAnalyser::analyse(QString* error)
{
    if (mNodes.isEmpty() || mEdges.isEmpty())
        return true;
    try {
        mergeThroughNodes();
    } catch (const std::exception& e) {
        *error = QString::fromUtf8(e.what());
        return false;
    }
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
        const double Y = F->startNodeId == t ? F->startHeading : F->endHeading;
        const double Z = I->startNodeId == t ? I->startHeading : I->endHeading;
        const double d = wrapDifference(Z - Y);
        if (std::isnan(d) || !((d > -10 && d < 10) || d < -170 || d > 170))
            continue;
        QPolygonF geometry;
        QString N, E;
        bool nFromF = true;
        auto reversed = [](QPolygonF p) {
            std::reverse(p.begin(), p.end());
            return p;
        };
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
            nFromF = false;
        } else if (F->startNodeId == t && I->startNodeId == t) {
            geometry = reversed(F->geometry) + I->geometry.mid(1);
            N = F->endNodeId;
            E = I->endNodeId;
        } else {
            throw std::runtime_error("Unexpected node connection.");
        }
        mEdges.remove(o);
        mEdges.remove(m);
        const QString mergedId = o + QLatin1Char(',') + m;
        QStringList names = F->name.split(QLatin1Char(',')) + I->name.split(QLatin1Char(','));
        names.removeDuplicates();
        auto merged = std::make_shared<RoadEdge>(mergedId, names.join(QLatin1Char(',')), F->highway, geometry, N, E,
                                                 F->isOneWay, std::max(F->numLanes, I->numLanes));
        mEdges.insert(mergedId, merged);
        mNodes.erase(nodeIt);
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
        std::sort(near.begin(), near.end());
        for (int j : near) {
            const QString& a = listed[i].id;
            const QString& b = listed[j].id;
            const bool hasA = clusterOf.contains(a), hasB = clusterOf.contains(b);
            if (!hasA && !hasB) {
                clusterOf.insert(a, counter);
                clusterOf.insert(b, counter);
                ++counter;
            } else if (hasA && !hasB) {
                clusterOf.insert(b, clusterOf.value(a));
            } else if (!hasA && hasB) {
                clusterOf.insert(a, clusterOf.value(b));
            } else if (clusterOf.value(a) != clusterOf.value(b)) {
                const int from = clusterOf.value(b), to = clusterOf.value(a);
                for (auto it = clusterOf.begin(); it != clusterOf.end(); ++it)
                    if (it.value() == from)
                        it.value() = to;
            }
        }
    }
    for (const Listed& l : qAsConst(listed))
        if (!clusterOf.contains(l.id))
            clusterOf.insert(l.id, counter++);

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
    records.move = mOtherData.value(QStringLiteral("move_distance"));
    return records;
}
