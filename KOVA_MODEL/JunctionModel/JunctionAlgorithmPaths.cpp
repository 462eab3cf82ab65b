// Path search of JunctionAlgorithm: the graph of connectors and boundary links, the shortest
// paths per entry/exit pair, and their filtering.
#include <QMap>
#include <QSet>
#include <QtDebug>
#include <cmath>

#include "GConnector.h"
#include "GraphicsScene.h"
#include "IConnector.h"
#include "ILink.h"
#include "JunctionAlgorithm.h"
#include "JunctionRecords.h"
#include "KovaGlobals.h"
#include "PathGraph.h"

namespace {

using NodePair = QPair<int, int>;

// True if at least one candidate is in the set. Null entries are passed over, and an empty list
// gives false, which is what makes a link without connectors a boundary link.
bool hasConnectorIn(const QList<IConnector*>& candidates, const QSet<long>& ids)
{
    for (IConnector* connector : candidates)
        if (connector && ids.contains(connector->id()))
            return true;
    return false;
}

// The search shared by the network and the junction forms; isEntry and isExit decide the
// boundary links.
template <typename IsEntry, typename IsExit>
JunctionPathMap searchGraph(const QList<IConnector*>& connectors, const QList<ILink*>& links, int pathsWanted,
                            IsEntry isEntry, IsExit isExit)
{
    // Keyed by entry link id and exit link id. Connectors and boundary links are the nodes, and
    // links are the edges that carry the length.
    JunctionPathMap result;
    if (connectors.isEmpty() || links.isEmpty()) {
        qDebug() << "搜索路径 输入数据为空";
        return result;
    }
    // Connector nodes keep their id and boundary link nodes use the negated link id, so connector
    // 5 and link 5 stay apart in one list.
    QVector<int> nodes;
    for (IConnector* connector : connectors)
        nodes.append(static_cast<int>(connector->id()));
    QList<int> entries;
    QList<int> exits;
    // Filled together with edgeLength under the same keys. If two links join the same two nodes,
    // the later one replaces the earlier in both, so length and link always belong together.
    QMap<NodePair, long> edgeLink;
    QMap<NodePair, double> edgeLength;
    QHash<long, ILink*> linkById;
    for (ILink* link : links) {
        const int node = -static_cast<int>(link->id());
        linkById.insert(link->id(), link);
        const bool entry = isEntry(link);
        const bool exit = isExit(link);
        const auto addEdge = [&](int from, int to) {
            edgeLink.insert({from, to}, link->id());
            edgeLength.insert({from, to}, link->length());
        };
        // A boundary link is both a node and the edge to its connectors, so its own length counts
        // in the path. A link that is only an entry has no edge into it: paths can start there but
        // not cross it.
        if (entry) {
            entries.append(node);
            for (IConnector* to : link->toConnectors())
                addEdge(node, static_cast<int>(to->id()));
        }
        if (exit) {
            exits.append(node);
            for (IConnector* from : link->fromConnectors())
                addEdge(static_cast<int>(from->id()), node);
        }
        // A link can be entry and exit at once but must become a single node.
        if (entry || exit) {
            if (!nodes.contains(node))
                nodes.append(node);
        } else {
            // An inner link joins each connector that feeds it to each one that leaves it: two in
            // and three out give six edges.
            for (IConnector* from : link->fromConnectors())
                for (IConnector* to : link->toConnectors())
                    addEdge(static_cast<int>(from->id()), static_cast<int>(to->id()));
        }
    }
    // PathGraph works with positions 0 to n - 1, so node ids are translated here and back again
    // when the paths are read.
    QHash<int, int> indexOf;
    for (int i = 0; i < nodes.size(); ++i)
        indexOf.insert(nodes.at(i), i);
    PathGraph graph(nodes.size());
    // Links may name connectors that were not passed in; their edges have no node and are dropped.
    // Lengths are cut to whole numbers, 35.8 to 35, so the search ranks by slightly shorter
    // lengths than filterPaths measures.
    for (auto it = edgeLength.cbegin(); it != edgeLength.cend(); ++it)
        if (indexOf.contains(it.key().first) && indexOf.contains(it.key().second))
            graph.addEdge(indexOf.value(it.key().first), indexOf.value(it.key().second), static_cast<int>(it.value()));

    for (int entry : qAsConst(entries)) {
        const int source = indexOf.value(entry);
        // Computed once per entry and used for all its exits.
        const QVector<double> distances = graph.shortestDistances(source);
        for (int exit : qAsConst(exits)) {
            const int sink = indexOf.value(exit);
            // An exit that cannot be reached gets no entry in the result.
            if (distances.at(sink) == PathGraph::Unreached)
                continue;
            QVector<QList<ILink*>> paths;
            for (const QVector<int>& indices :
                 graph.kShortestPaths(distances, source, sink, static_cast<int>(distances.at(sink)), pathsWanted)) {
                QList<ILink*> path;
                // Each pair of neighbouring nodes stands for one link. The nodes -5, 12, 14, -9
                // give link 5, the link between connectors 12 and 14, and link 9.
                for (int i = 0; i + 1 < indices.size(); ++i)
                    if (ILink* link =
                            linkById.value(edgeLink.value({nodes.at(indices.at(i)), nodes.at(indices.at(i + 1))})))
                        path.append(link);
                paths.append(path);
            }
            // Negating again turns the node ids back into link ids.
            result.insert({-entry, -exit}, paths);
        }
    }
    return JunctionAlgorithm::filterPaths(result);
}

// Turn type (last two characters of the classification) of a connector of the scene.
QString connectorTurnType(GConnector* connector)
{
    ILink* from = connector->fromLink();
    ILink* to = connector->toLink();
    // Without both links and their points there is no shape to classify. The empty string equals
    // neither turn type that passesLeftTurnBy looks for.
    if (!from || !to || from->centerBreakPoints().isEmpty() || to->centerBreakPoints().isEmpty())
        return QString();
    // The shape runs from the start of the incoming link through the connector to the start of the
    // outgoing link.
    QList<QPointF> points{from->centerBreakPoints().first()};
    points.append(connector->centerPoints());
    points.append(to->centerBreakPoints().first());
    return classifyTurn(points).right(2);
}

// True when the exit runs back beside the entry: the start of one lies beside the end of the
// other, and they head in opposite directions along y or x. An entry from (0, 0) to (0, 100) and
// an exit from (10, 100) to (10, 0) match when the allowance is 10 or more.
bool isUTurnPair(ILink* entry, ILink* exit)
{
    const QList<QPointF> e = entry->centerBreakPoints();
    const QList<QPointF> x = exit->centerBreakPoints();
    if (e.isEmpty() || x.isEmpty())
        return false;
    const double widths = entry->width() + exit->width();
    // Up to a width sum of 20 the second term is the larger: 14 allows 17, while 24 allows 24.
    const double allowance = std::max(widths, widths / 2 + 10);
    const QPointF ef = e.first(), el = e.last(), xf = x.first(), xl = x.last();
    const bool alongY = std::fabs(ef.x() - xl.x()) <= allowance && std::fabs(el.x() - xf.x()) <= allowance &&
                        (xf.y() - xl.y()) * (ef.y() - el.y()) < 0;
    const bool alongX = std::fabs(ef.y() - xl.y()) <= allowance && std::fabs(el.y() - xf.y()) <= allowance &&
                        (xf.x() - xl.x()) * (ef.x() - el.x()) < 0;
    return alongY || alongX;
}

// The first path goes on past a link where a left turn leaves, without turning left or back.
bool passesLeftTurnBy(const QList<ILink*>& path)
{
    if (!gpScene)
        return false;
    // Collected once, because the loop below scans it for each step of the path.
    QList<GConnector*> sceneConnectors;
    for (long id : gpScene->lConnectorId())
        if (GConnector* connector = gpScene->findGConnectorByConnID(id))
            sceneConnectors.append(connector);
    const QString left = QStringLiteral("左转");
    const QString back = QStringLiteral("掉头");
    bool marked = false;
    for (int i = 0; i + 1 < path.size(); ++i) {
        GConnector* taken = gpScene->findGConnectorByLinkIds(path.at(i)->id(), path.at(i + 1)->id());
        if (!taken)
            continue;
        const QString type = connectorTurnType(taken);
        // A step that itself turns left or back does not pass a left turn by, so it cannot set the
        // mark.
        if (type == left || type == back)
            continue;
        for (GConnector* other : qAsConst(sceneConnectors)) {
            ILink* from = other->fromLink();
            // Another connector leaves the same link to the left. Once set, the mark holds for the
            // rest of the path.
            if (from && from->id() == path.at(i)->id() && connectorTurnType(other) == left)
                marked = true;
        }
    }
    return marked;
}

// Sum of the untruncated link lengths. The links must not be null.
double pathLength(const QList<ILink*>& path)
{
    double length = 0;
    for (ILink* link : path)
        length += link->length();
    return length;
}

// Compares by id and skips null entries; an empty path gives false.
bool usesALinkTwice(const QList<ILink*>& path)
{
    QSet<long> seen;
    for (ILink* link : path) {
        if (!link)
            continue;
        if (seen.contains(link->id()))
            return true;
        seen.insert(link->id());
    }
    return false;
}

// Travel over extent along each axis above 1.5: the path goes back and forth.
bool zigZags(const QList<ILink*>& path)
{
    // Only movement within links counts as travel, while the extent spans all their end points.
    // Along x, links 0 to 100, 100 to 40 and 40 to 100 travel 220 over an extent of 100, which
    // gives 2.2.
    double xTravel = 0, yTravel = 0;
    QList<double> xs, ys;
    for (ILink* link : path) {
        const QList<QPointF> points = link->centerBreakPoints();
        if (points.isEmpty())
            continue;
        const QPointF f = points.first(), l = points.last();
        xTravel += std::fabs(l.x() - f.x());
        yTravel += std::fabs(l.y() - f.y());
        xs << f.x() << l.x();
        ys << f.y() << l.y();
    }
    if (xs.isEmpty())
        return false;
    // An extent of 0 means that no link moved along that axis, so the travel is 0 as well.
    const double xExtent = *std::max_element(xs.cbegin(), xs.cend()) - *std::min_element(xs.cbegin(), xs.cend());
    const double yExtent = *std::max_element(ys.cbegin(), ys.cend()) - *std::min_element(ys.cbegin(), ys.cend());
    // 0 / 0 gives no number, which is never above the limit.
    return xTravel / xExtent > 1.5 || yTravel / yExtent > 1.5;
}

} // namespace

// The given connectors decide what lies inside. A link is an entry if none of the connectors
// feeding it is among them, and an exit if none of those leaving it is. Mode 1 asks for entries, 2
// for exits, 3 for either; other modes accept any link.
bool JunctionAlgorithm::isBoundaryLink(ILink* link, const QList<IConnector*>& connectors, int mode)
{
    QSet<long> ids;
    for (IConnector* connector : connectors)
        if (connector)
            ids.insert(connector->id());
    const bool entry = !hasConnectorIn(link->fromConnectors(), ids);
    const bool exit = !hasConnectorIn(link->toConnectors(), ids);
    switch (mode) {
    case 1:
        return entry;
    case 2:
        return exit;
    case 3:
        return entry || exit;
    default:
        return true;
    }
}

// Network form: a path starts at a link that no connector feeds and ends at one that no connector
// leaves.
JunctionPathMap JunctionAlgorithm::searchPaths(const QList<IConnector*>& connectors, const QList<ILink*>& links) const
{
    return searchGraph(
        connectors, links, minPathNum, [](ILink* link) { return link->fromConnectors().isEmpty(); },
        [](ILink* link) { return link->toConnectors().isEmpty(); });
}

// Junction form: the graph is built from connectors, but junctionConnectors alone decides the
// boundary. A link fed from outside the junction can thus be an entry although it has feeding
// connectors.
JunctionPathMap JunctionAlgorithm::searchJunctionPaths(const QList<IConnector*>& connectors, const QList<ILink*>& links,
                                                       const QList<IConnector*>& junctionConnectors) const
{
    return searchGraph(
        connectors, links, minPathNum, [&](ILink* link) { return isBoundaryLink(link, junctionConnectors, 1); },
        [&](ILink* link) { return isBoundaryLink(link, junctionConnectors, 2); });
}

// Judges the paths of a pair against its first one, so the order of the candidates matters. A pair
// with no passing path is missing from the result.
JunctionPathMap JunctionAlgorithm::filterPaths(const JunctionPathMap& paths)
{
    JunctionPathMap filtered;
    for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
        const QVector<QList<ILink*>>& candidates = it.value();
        if (candidates.isEmpty())
            continue;
        ILink* entry = candidates.first().isEmpty() ? nullptr : candidates.first().first();
        ILink* exit = candidates.first().isEmpty() ? nullptr : candidates.first().last();
        // Drops the whole pair, not just the first path. The size test must come first: an empty
        // path leaves entry and exit null, and isUTurnPair reads both.
        if (candidates.first().size() >= 2 && isUTurnPair(entry, exit) && passesLeftTurnBy(candidates.first()))
            continue;
        const double firstLength = pathLength(candidates.first());
        for (int i = 0; i < candidates.size(); ++i) {
            const QList<ILink*>& path = candidates.at(i);
            // The first path only has to use no link twice. The others may be at most 1.2 times as
            // long, 1200 for a first path of 1000, and must not go back and forth.
            bool passes;
            if (i == 0)
                passes = !usesALinkTwice(path);
            else
                passes = pathLength(path) <= 1.2 * firstLength && !zigZags(path);
            if (passes)
                filtered[it.key()].append(path);
        }
    }
    // Applies the repeat test to the later paths too. It runs from the back, so removing one does
    // not shift the indexes still to be checked. A pair that loses its last path here stays in the
    // map with an empty list.
    for (auto& list : filtered)
        for (int i = list.size() - 1; i >= 0; --i)
            if (usesALinkTwice(list.at(i)))
                list.remove(i);
    return filtered;
}
