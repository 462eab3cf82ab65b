/*
 * Turns the road network of the scene into JSON meshes for a 3D viewer and writes them to files.
 * Links, lanes and connectors become strips of triangles over alternating left and right border
 * points, connector areas become fans around a centre, and guide arrows become a position with
 * angles. The public builders only read the scene and return an object with a count or a list,
 * empty without a scene, while writeFiles() calls them and saves the results. Heights come from
 * the links' vertex handles and are interpolated along the road.
 */
#include "NetStructJson.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineF>
#include <QSaveFile>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "Connector.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GGuideArrow.h"
#include "GLane.h"
#include "GLink.h"
#include "GSignalLamp.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "ILane.h"
#include "ILaneObject.h"
#include "Lane.h"
#include "Link.h"
#include "Vertex.h"
#include "VynNet.h"

namespace netstructjson {
namespace {

// The axes change here: the height goes to "y" and the plan's y to "z". A plan point (3, 7) at
// height 5 becomes x 3, y 5, z 7.
QJsonObject vertexObject(double x, double height, double y)
{
    return {{QStringLiteral("x"), x}, {QStringLiteral("y"), height}, {QStringLiteral("z"), y}};
}

// [j, j+1, j+2] for every j up to k - 3: the strip over pairs of border points.
QJsonArray stripTriangles(int k)
{
    // Four points give [0,1,2] and [1,2,3]; fewer than three give no triangle.
    QJsonArray triangles;
    for (int j = 0; j + 2 < k; ++j)
        triangles.append(QJsonArray{j, j + 1, j + 2});
    return triangles;
}

// Adds the mesh to an object that may already hold other keys. Both counts are taken from the
// arrays, so they cannot disagree with them.
void putMesh(QJsonObject& object, const QJsonArray& vertexes, const QJsonArray& triangles)
{
    object.insert(QStringLiteral("vertexCount"), vertexes.size());
    object.insert(QStringLiteral("vertexes"), vertexes);
    object.insert(QStringLiteral("triangleCount"), triangles.size());
    object.insert(QStringLiteral("triangles"), triangles);
}

QJsonObject meshObject(const QJsonArray& vertexes, const QJsonArray& triangles)
{
    QJsonObject object;
    putMesh(object, vertexes, triangles);
    return object;
}

// Height of a link's vertex handle (its record's z; the handle's stacking value without one).
double vertexHeight(const GVertex* handle)
{
    if (!handle)
        return 0;
    return handle->vertex() ? handle->vertex()->z : handle->zValue();
}

// Connectors start at the last height of the link they leave and end at the first height of the
// link they enter; a link without handles counts as height 0.
double firstVertexHeight(const GLink* link)
{
    return link->mlGVertex.isEmpty() ? 0 : vertexHeight(link->mlGVertex.first());
}

double lastVertexHeight(const GLink* link)
{
    return link->mlGVertex.isEmpty() ? 0 : vertexHeight(link->mlGVertex.last());
}

// Heights of `count` border points of a road on the link: z0 at the first, then rising with the
// distance along the link's centre points over the link's length, up to the link's last height.
// Border points beyond the centre list keep the height reached at its end.
QVector<double> rampHeights(GLink* link, int count)
{
    const QList<QPointF> centre = link->centerBreakPoints();
    const double z0 = firstVertexHeight(link);
    const double dz = lastVertexHeight(link) - z0;
    // A link without a record or length stays flat at its first height, which also avoids dividing
    // by zero.
    const double length = link->mpLink ? link->mpLink->length : 0;
    QVector<double> heights(count, z0);
    double travelled = 0;
    for (int i = 1; i < count; ++i) {
        if (i < centre.size())
            travelled += gGeometryTools.distanceTwoPoint(centre.at(i - 1), centre.at(i));
        // With z0 = 2, a last height of 12 and a length of 100, a point 25 along the centre line
        // gets 25 / 100 * 10 + 2 = 4.5.
        heights[i] = length > 0 ? travelled / length * dz + z0 : z0;
    }
    return heights;
}

// Pairs (left i, right i) for i below pairs, strip triangles over them; a missing border point
// is written as an empty object.
QJsonObject pairedMesh(const QList<QPointF>& left, const QVector<double>& leftHeights, const QList<QPointF>& right,
                       const QVector<double>& rightHeights, int pairs)
{
    QJsonArray vertexes;
    // Left points take the even indexes and right points the odd ones, which the strip triangles
    // rely on. The empty object for a missing point keeps this order intact. A height missing from
    // the list is read as 0.
    for (int i = 0; i < pairs; ++i) {
        vertexes.append(i < left.size() ? vertexObject(left.at(i).x(), leftHeights.value(i), left.at(i).y())
                                        : QJsonObject());
        vertexes.append(i < right.size() ? vertexObject(right.at(i).x(), rightHeights.value(i), right.at(i).y())
                                         : QJsonObject());
    }
    return meshObject(vertexes, stripTriangles(vertexes.size()));
}

// The record id as a variant of type long turns into JSON.
QJsonValue idValue(long id)
{
    return QJsonValue::fromVariant(QVariant::fromValue(id));
}

} // namespace
} // namespace netstructjson

using namespace netstructjson;

// The scale divides the lengths of the separation lines, so a value that is not positive is
// replaced by 1.
NetStructJson::NetStructJson(const GraphicsScene* scene, double scale) : mpScene(scene), mScale(scale > 0 ? scale : 1.0)
{}

QString NetStructJson::arrowTypeName(int type)
{
    static const char* const names[] = {"Straight",          "Left",      "Right", "StraightLeft",  "StraightRight",
                                        "StraightLeftRight", "LeftRight", "Uturn", "StraightUturn", "LeftUturn"};
    // A type outside the table gives a null string, for which guideArrows() leaves the "type" key
    // out. Type 3, for example, is "StraightLeft".
    return type >= 0 && type < 10 ? QString::fromLatin1(names[type]) : QString();
}

QJsonObject NetStructJson::links() const
{
    QJsonArray links;
    if (mpScene) {
        for (GLink* link : mpScene->mlGLink) {
            // Links without a record are left out, since the id, name and width are read from it.
            if (!link || !link->mpLink)
                continue;
            QJsonObject object{{QStringLiteral("linkId"), idValue(link->mpLink->linkID)},
                               {QStringLiteral("linkName"), link->mpLink->linkName},
                               {QStringLiteral("linkWidth"), link->mpLink->width()}};
            const QList<QPointF> centre = link->centerBreakPoints();
            const QList<QPointF> left = link->leftBreakPoints();
            const QList<QPointF> right = link->rightBreakPoints();
            QVector<double> leftHeights, rightHeights;
            if (!link->mpLink->centerLinePointsJson.isEmpty()) {
                // A link with its own centre line takes each border point's height from the
                // vertex handle of the same index (the last handle beyond their end).
                const auto fromHandles = [link](int count) {
                    QVector<double> heights(count, 0);
                    const int handles = link->mlGVertex.size();
                    // Without handles all heights stay 0. With three handles and five border
                    // points, points 2, 3 and 4 all take the last handle's height.
                    for (int i = 0; i < count && handles > 0; ++i)
                        heights[i] = vertexHeight(link->mlGVertex.at(std::min(i, handles - 1)));
                    return heights;
                };
                leftHeights = fromHandles(left.size());
                rightHeights = fromHandles(right.size());
            } else {
                // Otherwise only the first and last handles count, and the heights between them
                // follow the distance travelled.
                leftHeights = rampHeights(link, left.size());
                rightHeights = rampHeights(link, right.size());
            }
            // The number of pairs follows the centre line, not the borders. With fewer than two
            // centre points the link is still listed, but with an empty mesh.
            const int pairs = centre.size() >= 2 ? centre.size() : 0;
            const QJsonObject surface = pairedMesh(left, leftHeights, right, rightHeights, pairs);
            // The mesh keys are copied next to the link's own keys, so the surface is not a nested
            // object.
            for (auto it = surface.begin(); it != surface.end(); ++it)
                object.insert(it.key(), it.value());
            addLanes(link, object);
            addSeparationLines(link, object);
            links.append(object);
        }
    }
    return {{QStringLiteral("linkCount"), links.size()}, {QStringLiteral("links"), links}};
}

void NetStructJson::addLanes(GLink* link, QJsonObject& object) const
{
    QJsonArray lanes;
    for (GLane* lane : qAsConst(link->mlGLane)) {
        if (!lane)
            continue;
        const QList<QPointF> left = lane->leftBreakPoints();
        const QList<QPointF> right = lane->rightBreakPoints();
        // Here the left border sets the number of pairs; a lane with fewer than two left points
        // gets an empty mesh.
        const int pairs = left.size() >= 2 ? left.size() : 0;
        // Lanes always use the ramp of the whole link, even when the link has its own centre line.
        QJsonObject laneObject =
            pairedMesh(left, rampHeights(link, left.size()), right, rampHeights(link, right.size()), pairs);
        const Lane* record = lane->laneRecord();
        // Serial numbers count from 1, lane numbers in the file from 0.
        laneObject.insert(QStringLiteral("laneNumber"), record ? record->serialNumber - 1 : 0);
        laneObject.insert(QStringLiteral("laneWidth"), record ? record->width : 0.0);
        lanes.append(laneObject);
    }
    object.insert(QStringLiteral("laneCount"), lanes.size());
    object.insert(QStringLiteral("lanes"), lanes);
}

// Draws dashes along the left border of each lane except the last in the list. The walk goes
// backwards from the lane's end, so the dashes are aligned with the end and any incomplete dash
// falls at the start.
void NetStructJson::addSeparationLines(GLink* link, QJsonObject& object) const
{
    const double s = mScale;
    // Lengths are divided by the scale: with s = 0.5 the dash of 6 becomes 12 and the gap of 9
    // becomes 18. The lift raises the lines slightly so that they do not lie in the road surface.
    const double dash = 6 / s, gap = 9 / s, halfWidth = 0.5 * 0.2 / s, lift = 0.001 / s;
    QJsonArray pieces;
    const QList<GLane*>& lanes = link->mlGLane;
    for (int k = 0; k + 1 < lanes.size(); ++k) {
        GLane* lane = lanes.at(k);
        const Lane* record = lane ? lane->laneRecord() : nullptr;
        if (!record)
            continue;
        // Used as an index from 0, a serial number counted from 1 points at the following lane
        // when the list is in serial order.
        GLane* next =
            record->serialNumber >= 0 && record->serialNumber < lanes.size() ? lanes.at(record->serialNumber) : nullptr;
        bool nearSignal = false;
        if (mpScene) {
            for (GSignalLamp* lamp : mpScene->mlGSignalLamp) {
                ILaneObject* on = lamp ? lamp->laneObject() : nullptr;
                ILane* onLane = on ? on->castToLane() : nullptr;
                // A lamp on either lane beside the line is enough to lengthen its first piece.
                if (onLane && (onLane == static_cast<ILane*>(lane) || (next && onLane == static_cast<ILane*>(next)))) {
                    nearSignal = true;
                    break;
                }
            }
        }
        // Next to a signal the piece at the lane's end is a long unbroken line instead of one
        // dash, but never longer than the lane.
        const double first = std::min(record->length(), nearSignal ? 50 / s : dash);
        // The distance from the border's start to the current place. The walk cuts points off the
        // far end only, so this measure stays valid throughout.
        double remaining = gGeometryTools.lengthOfLine(lane->leftBreakPoints());
        QList<QVector3D> points = lane->leftBreakPoint3Ds();
        if (points.size() < 2)
            continue;
        double step = first;
        for (;;) {
            // With s = 1, a border of 100 and no signal, the pieces run from 94 to 100, from 79 to
            // 85 and so on, down to 4 to 10, where less than a gap is left. With a signal the
            // first piece runs from 50 to 100.
            remaining -= step;
            // A lane shorter than one dash is covered whole; rounding must not push its start
            // off the border.
            if (remaining < 0 && remaining > -1e-6)
                remaining = 0;
            QVector3D start;
            int index = -1;
            // Besides the place, this yields the index of the border point before it, from which
            // the rest of the piece is taken.
            if (!gGeometryTools.getVect3DAndIndexByPointAndDist(points.first(), remaining, points, start, index) ||
                index < 0)
                break;
            QList<QPointF> piece{start.toPointF()};
            for (int p = index + 1; p < points.size(); ++p)
                piece << points.at(p).toPointF();
            QList<QPointF> border1, border2;
            // The same piece is shifted by half the line's width to either side, which gives the
            // two edges of the painted strip.
            gGeometryTools.borderlineBreakPoints(piece, -halfWidth, border1);
            gGeometryTools.borderlineBreakPoints(piece, halfWidth, border2);
            QJsonArray vertexes;
            for (int l = 0; l < piece.size() && l < border1.size() && l < border2.size(); ++l) {
                // The piece starts at the interpolated place; its point l after that is border
                // point index + l, so the heights match the plan points.
                const double height = lift + (l == 0 ? start.z() : points.at(index + l).z());
                vertexes.append(vertexObject(border1.at(l).x(), height, border1.at(l).y()));
                vertexes.append(vertexObject(border2.at(l).x(), height, border2.at(l).y()));
            }
            pieces.append(meshObject(vertexes, stripTriangles(vertexes.size())));
            // Without room for a full gap no further dash would fit before it, so the walk ends.
            if (remaining < gap)
                break;
            remaining -= gap;
            QVector3D end;
            if (!gGeometryTools.getVect3DAndIndexByPointAndDist(points.first(), remaining, points, end, index) ||
                index < 0)
                break;
            // The line now ends where the gap begins.
            points = points.mid(0, index + 1);
            points << end;
            // The last dash is shortened when less than a full dash remains before the border's
            // start.
            step = std::min(dash, remaining);
        }
    }
    object.insert(QStringLiteral("sepaLineCount"), pieces.size());
    object.insert(QStringLiteral("sepaLines"), pieces);
}

// Chooses which points of two borders of different length face each other, so that a connector can
// be written as a strip. The result has as many pairs as the shorter border has points, and none
// when that is below two.
QVector<QPair<int, int>> NetStructJson::connectorPairs(int left, int right)
{
    QVector<QPair<int, int>> pairs;
    const int n = std::min(left, right);
    if (n < 2)
        return pairs;
    const double ratio = double(std::max(left, right)) / n;
    pairs.append({0, 0});
    for (int j = 1; j < n; ++j) {
        // The longer border is sampled evenly, its last point paired with the shorter one's last.
        const int spread = std::min(int(std::lround((j - 1) * ratio)) + 1, std::max(left, right) - 1);
        // With 8 left and 4 right points the ratio is 2, and the pairs are (0,0), (1,1), (3,2) and
        // (7,3). Borders of equal length are paired index by index.
        int a = j, b = j;
        if (left > right)
            a = j == n - 1 ? left - 1 : spread;
        else if (right > left)
            b = j == n - 1 ? right - 1 : spread;
        pairs.append({a, b});
    }
    return pairs;
}

QJsonObject NetStructJson::connectors() const
{
    QJsonArray connectors;
    if (mpScene) {
        for (GConnector* connector : mpScene->mlGConnector) {
            if (!connector)
                continue;
            // A connector without a record is still written, with id 0 and an empty name.
            const Connector* record = connector->connectorRecord();
            QJsonObject object{{QStringLiteral("connId"), idValue(record ? record->connID : 0)},
                               {QStringLiteral("connName"), record ? record->connName : QString()}};
            const double from = connector->fromGLink() ? lastVertexHeight(connector->fromGLink()) : 0;
            const double to = connector->toGLink() ? firstVertexHeight(connector->toGLink()) : 0;
            const double rise = to - from;
            // A smaller difference is treated as level, and all points then keep the starting
            // height.
            const bool ramp = std::abs(rise) >= 1e-5;
            const QList<QPointF>& left = connector->leftPoints();
            const QList<QPointF>& right = connector->rightPoints();
            const double lengthLeft = gGeometryTools.lengthOfLine(left);
            const double lengthRight = gGeometryTools.lengthOfLine(right);
            QJsonArray vertexes;
            const auto add = [&vertexes](const QPointF& p, double height) {
                QJsonObject v = vertexObject(p.x(), height, p.y());
                // The size is read before the append, so the id equals the vertex's index in the
                // array.
                v.insert(QStringLiteral("id"), vertexes.size());
                vertexes.append(v);
            };
            int previousLeft = 0, previousRight = 0;
            double sumLeft = 0, sumRight = 0;
            for (const QPair<int, int>& pair : connectorPairs(left.size(), right.size())) {
                const int a = pair.first, b = pair.second;
                double heightLeft = from, heightRight = from;
                if (ramp) {
                    // Adds the straight distance from the point used in the previous pair, since
                    // points of the longer border may be skipped.
                    sumLeft += gGeometryTools.distanceTwoPoint(left.at(previousLeft), left.at(a));
                    sumRight += gGeometryTools.distanceTwoPoint(right.at(previousRight), right.at(b));
                    // Each side rises by its own length, as the inner border of a bend is shorter
                    // than the outer one. From 2 to 6, a point halfway along its border gets
                    // height 4.
                    heightLeft = lengthLeft > 0 ? sumLeft / lengthLeft * rise + from : from;
                    heightRight = lengthRight > 0 ? sumRight / lengthRight * rise + from : from;
                }
                add(left.at(a), heightLeft);
                add(right.at(b), heightRight);
                previousLeft = a;
                previousRight = b;
            }
            putMesh(object, vertexes, stripTriangles(vertexes.size()));
            connectors.append(object);
        }
    }
    return {{QStringLiteral("connCount"), connectors.size()}, {QStringLiteral("connectors"), connectors}};
}

// Builds a closed polygon for each area from the ends of the links that its connectors join:
// incoming links give their last border points, outgoing links their first. The corners are sorted
// around a centre and joined to it by triangles.
QJsonObject NetStructJson::connectorAreas() const
{
    QJsonArray areas;
    if (mpScene) {
        for (GConnectorArea* area : mpScene->mlGConnectorArea) {
            // An area with fewer than two connectors gets no entry, so entries cannot be matched
            // to areas by index.
            if (!area || area->gConnectors().size() < 2)
                continue;
            // The corner points: each link end counted once, however many connectors meet there.
            struct End
            {
                const GLink* link;
                int which; // 0 left last, 1 right last, 2 left first, 3 right first
                bool operator==(const End& o) const { return link == o.link && which == o.which; }
            };
            QVector<End> seen;
            QList<QVector3D> corners;
            double cx = 0, cy = 0;
            int centres = 0;
            const auto take = [&](GLink* link, int which) {
                if (!link || seen.contains(End{link, which}))
                    return;
                // Even codes take the left border and odd codes the right; codes below 2 take its
                // last point, the others its first.
                const QList<QVector3D> border = which % 2 == 0 ? link->leftBreakPoint3Ds() : link->rightBreakPoint3Ds();
                if (border.isEmpty())
                    return;
                seen.append(End{link, which});
                corners << (which < 2 ? border.last() : border.first());
            };
            for (GConnector* connector : area->gConnectors()) {
                GLink* from = connector ? connector->fromGLink() : nullptr;
                GLink* to = connector ? connector->toGLink() : nullptr;
                if (from && !from->centerBreakPoints().isEmpty()) {
                    // Unlike the corners, the centre counts a link once per connector, so a link
                    // from which three connectors start weighs three times.
                    cx += from->centerBreakPoints().last().x();
                    cy += from->centerBreakPoints().last().y();
                    ++centres;
                }
                if (to && !to->centerBreakPoints().isEmpty()) {
                    cx += to->centerBreakPoints().first().x();
                    cy += to->centerBreakPoints().first().y();
                    ++centres;
                }
                take(from, 0);
                take(from, 1);
                take(to, 2);
                take(to, 3);
            }
            // Both numbers are divisors below.
            if (centres == 0 || corners.isEmpty())
                continue;
            cx /= centres;
            cy /= centres;
            double height = 0;
            for (const QVector3D& p : qAsConst(corners))
                height += p.z();
            height /= corners.size();
            const QPointF c(cx, cy);
            // Angles are measured against the ray to the first corner, so that corner has angle 0
            // and stays at the front of the sorted ring.
            const QLineF reference(c, corners.first().toPointF());
            QVector<QPair<double, QVector3D>> ring;
            for (const QVector3D& p : qAsConst(corners))
                ring.append({QLineF(c, p.toPointF()).angleTo(reference), p});
            // A stable sort keeps corners at equal angles in the order in which they were
            // collected, so the output does not vary.
            std::stable_sort(
                ring.begin(), ring.end(),
                [](const QPair<double, QVector3D>& a, const QPair<double, QVector3D>& b) { return a.first < b.first; });
            // The centre is vertex 0. It is rounded to float to match the corners, whose
            // coordinates are floats.
            QJsonArray vertexes{vertexObject(double(float(cx)), double(float(height)), double(float(cy)))};
            for (const auto& entry : qAsConst(ring))
                vertexes.append(vertexObject(entry.second.x(), entry.second.z(), entry.second.y()));
            const int n = vertexes.size();
            QJsonArray triangles;
            // Four corners make n = 5 and the triangles [0,1,2], [0,2,3] and [0,3,4]; the extra
            // triangle [0,1,4] below closes the ring between the last and first corner.
            for (int i = 1; i + 1 < n; ++i)
                triangles.append(QJsonArray{0, i, i + 1});
            if (n >= 3)
                triangles.append(QJsonArray{0, 1, n - 1});
            areas.append(meshObject(vertexes, triangles));
        }
    }
    return {{QStringLiteral("connAreaCount"), areas.size()}, {QStringLiteral("connAreas"), areas}};
}

QJsonObject NetStructJson::guideArrows() const
{
    QJsonArray arrows;
    if (mpScene) {
        for (GGuideArrow* item : mpScene->mlGGuideArrow) {
            IGuidArrow* arrow = item;
            ILane* lane = arrow ? arrow->lane() : nullptr;
            if (!lane)
                continue;
            const float length = float(gGeometryTools.lengthOfLine(lane->centerBreakPoints()));
            // The arrow's distance counts from the lane's end, the search below from its start: on
            // a lane of 80, an arrow 10 before the end lies at 70.
            const double along = double(length) - arrow->distToTerminal();
            const QList<QVector3D> centre = lane->centerBreakPoint3Ds();
            if (centre.size() < 2)
                continue;
            QVector3D place;
            int index = -1;
            if (!gGeometryTools.getVect3DAndIndexByPointAndDist(centre.first(), along, centre, place, index) ||
                index < 0 || index + 1 >= centre.size())
                continue; // no place on its lane: nothing a viewer could draw
            // The direction comes from the centre line segment that holds the arrow, which is why
            // the check above also demands a following point.
            const QVector3D angles = VynNet::calculateEulerAngles_(centre.at(index), centre.at(index + 1));
            QJsonObject object;
            const QString type = arrowTypeName(int(arrow->arrowType()));
            if (!type.isEmpty())
                object.insert(QStringLiteral("type"), type);
            // These coordinates keep the scene's order, with the height in z, unlike the mesh
            // vertices, where the height is "y".
            object.insert(QStringLiteral("outV3_x"), double(place.x()));
            object.insert(QStringLiteral("outV3_y"), double(place.y()));
            object.insert(QStringLiteral("outV3_z"), double(place.z()));
            object.insert(QStringLiteral("er_x"), double(-angles.x()));
            object.insert(QStringLiteral("er_y"), double(-angles.y()));
            object.insert(QStringLiteral("er_z"), double(-angles.z()));
            arrows.append(object);
        }
    }
    return {{QStringLiteral("GuideArrow"), arrows}};
}

// Builds all objects before the first file is opened. A file that fails is noted by its path and
// the others are still written, so the caller must look at the failed list.
NetStructJson::FilesOutcome NetStructJson::writeFiles(const QString& folder) const
{
    const QJsonObject linkObject = links();
    const QJsonObject connectorObject = connectors();
    const QJsonObject areaObject = connectorAreas();
    // The combined file repeats the links and connectors with the scale and is indented for
    // reading; the others are compact.
    const QJsonObject network{{QStringLiteral("SCALE"), mScale},
                              {QStringLiteral("LINK"), linkObject},
                              {QStringLiteral("CONNECTOR"), connectorObject}};
    const QByteArray areaText = QJsonDocument(areaObject).toJson(QJsonDocument::Compact);
    // The names pass through the translator, so they depend on the installed language. Each should
    // begin with the slash that separates it from the folder.
    const QList<QPair<QString, QByteArray>> files{
        {QCoreApplication::translate("VynNet", "/路段") + QStringLiteral(".json"),
         QJsonDocument(linkObject).toJson(QJsonDocument::Compact)},
        {QCoreApplication::translate("VynNet", "/连接段") + QStringLiteral(".json"),
         QJsonDocument(connectorObject).toJson(QJsonDocument::Compact)},
        {QCoreApplication::translate("VynNet", "/面域") + QStringLiteral(".json"), areaText},
        {QCoreApplication::translate("VynNet", "/信号灯") + QStringLiteral(".json"), areaText},
        {QCoreApplication::translate("VynNet", "/路网") + QStringLiteral(".json"),
         QJsonDocument(network).toJson(QJsonDocument::Indented)}};
    FilesOutcome outcome;
    outcome.folder = folder;
    for (const auto& file : files) {
        const QString path = folder + file.first;
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves an existing file as it was.
        QSaveFile out(path);
        // With an empty folder the path would start at the file system's root, so nothing is
        // opened and each file is reported as failed. The tests stop at the first failure, so
        // commit runs only after a complete write.
        if (folder.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(file.second) != file.second.size() ||
            !out.commit())
            outcome.failed << path;
    }
    return outcome;
}
