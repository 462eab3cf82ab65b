/*
 * Turns a rectangle drawn on the road network into a junction item that knows its links,
 * connectors and turns and paints them. collectSections must run before deriveTurns, because the
 * path search and the naming of turns read the links, connectors and centre it stores. deriveTurns
 * hands each named path to addTurn, which files lanes and result holders under a (direction, turn
 * type) key and lets addTurnShapes build the areas that the heat map and the highlights paint. The
 * editing calls change the same JunctionData, with a second copy kept for cancelling.
 */
#include "GJunction.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "GConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "IConnector.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "JunctionAlgorithm.h"
#include "JunctionChartConfig.h"
#include "JunctionEvaluationRecords.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"

namespace {

// Adds the polygon to the path and the used list unless an equal polygon is already used.
void addOnce(QPainterPath& path, QVector<QPolygonF>& used, const QPolygonF& polygon)
{
    // Equality is point by point, so the same outline starting at another vertex counts as a new
    // polygon. The list may be shared by several paths, in which case the first path to offer a
    // polygon keeps it.
    if (used.contains(polygon))
        return;
    used.append(polygon);
    path.addPolygon(polygon);
}

// Walks the right edge forwards and the left edge backwards so that the outline goes round the
// strip without crossing itself: right r0, r1 and left l0, l1 give r0, r1, l1, l0.
QPolygonF laneConnectorArea(ILaneConnector* laneConnector)
{
    QPolygonF area;
    for (const QPointF& p : laneConnector->rightBreakPoints())
        area << p;
    const QList<QPointF> left = laneConnector->leftBreakPoints();
    for (auto it = left.crbegin(); it != left.crend(); ++it)
        area << *it;
    return area;
}
} // namespace

// The id -1 marks the preview item, which gets no result holders. For other ids the reset finds no
// junction result yet and therefore creates one instead of clearing it.
GJunction::GJunction(int id)
    : CustomerGraphicsObject(nullptr), junctionData(new JunctionData), backupData(new JunctionData)
{
    junctionData->id = id;
    backupData->id = id;
    junctionData->nFirstTurnId = firstTurnId(id);
    if (id != -1)
        resetEvaluationResults();
    setFlags(QGraphicsItem::ItemIsSelectable);
    // The high Z value puts the junction above the network items, which is why paint has to switch
    // its selectability off for clicks to reach them.
    setZValue(999999);
}

GJunction::~GJunction()
{
    // The scene may delete the item before the model forgets it (a scene replaced under a load).
    if (gmJunctions.value(junctionData->id) == this)
        gmJunctions.remove(junctionData->id);
    if (gpJunctionPreviewItem == this)
        gpJunctionPreviewItem = nullptr;
    // As with gmJunctions, an entry goes only if it points at this very object, so a newer
    // junction registered under the same id keeps its place.
    for (auto& junctions : ghSectionJunctions)
        if (junctions.value(junctionData->id) == this)
            junctions.remove(junctionData->id);
    delete junctionData;
    delete backupData;
}

// Numbers turns consecutively across junctions: the result is 1 plus the turns of the junctions
// with a smaller id. If junctions 1 and 2 hold 4 and 3 turns, junction 3 starts at 8. The value is
// taken once, in the constructor, and does not follow later changes to those junctions.
int GJunction::firstTurnId(int junctionId)
{
    int first = 1;
    for (auto it = gmJunctions.cbegin(); it != gmJunctions.cend() && it.key() < junctionId; ++it)
        if (it.value())
            first += it.value()->junctionData->mTurnConnectors.size();
    return first;
}

// Plain average of the vertices, not weighted by length: x values 0, 1 and 8 give 3. An empty list
// gives (0, 0) and so avoids a division by zero.
QPointF GJunction::meanPoint(const QList<QPointF>& points)
{
    if (points.isEmpty())
        return QPointF();
    QPointF sum;
    for (const QPointF& p : points)
        sum += p;
    return sum / points.size();
}

// The two corners may have been set in any order; normalized() sorts them, so (10, 8) and (2, 3)
// still give (2, 3) as the top left. The first corner is repeated at the end to close the ring.
QPolygonF GJunction::areaPolygon() const
{
    const QRectF rect = QRectF(mFromPoint, mToPoint).normalized();
    QPolygonF polygon;
    polygon << rect.topLeft() << rect.topRight() << rect.bottomRight() << rect.bottomLeft() << rect.topLeft();
    return polygon;
}

QPainterPath GJunction::shape() const
{
    QPainterPath path;
    path.addPolygon(areaPolygon());
    path.closeSubpath();
    return path;
}

// Depends on outline, so outline may change only after prepareGeometryChange, as updateOutline
// does it; otherwise the scene would keep stale bounds for this item.
QRectF GJunction::boundingRect() const
{
    // The heat map paints the junction's lanes and approach links, which reach beyond the rectangle.
    return shape().boundingRect().united(outline.boundingRect()).adjusted(-m2p(1), -m2p(1), m2p(2), m2p(2));
}

void GJunction::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // Only the junction-area tool picks junctions; otherwise clicks go to the items beneath. The
    // highlighted turn is dropped when the item stops being pickable; a dialog may set it again.
    const bool toolActive = junctionAreaToolActive();
    const bool selectable = toolActive && !editing;
    // Acts only on a change of state, so a highlight that a dialog sets while the item is not
    // selectable survives the following paints. Clearing the flag also makes Qt deselect the item.
    if (selectable != bool(flags() & QGraphicsItem::ItemIsSelectable)) {
        setFlag(QGraphicsItem::ItemIsSelectable, selectable);
        if (!selectable)
            highlightedTurnId = 0;
    }
    painter->save();
    if (junctionData->id == -1) {
        // The preview item shows only what the path dialogs highlight.
        painter->setOpacity(0.4);
        painter->setBrush(Qt::red);
        painter->setPen(Qt::NoPen);
        // value() yields a null pointer for an id that has no turn, and then highlightPath is
        // tried instead.
        const auto turn = junctionData->mTurnConnectors.value(highlightedTurnId);
        if (highlightedTurnId != 0 && turn)
            painter->drawPath(turn->turnPath);
        else if (!highlightPath.isEmpty())
            painter->drawPath(highlightPath);
        painter->restore();
        return;
    }
    if (junctionSimulationActive()) {
        // A run shows only the heat map, from the colours the GUI thread gave the item.
        if (showHeatMap && gJunctionChartConfig.heatMapOn)
            paintHeatMap(painter);
        painter->restore();
        return;
    }
    QPen pen(Qt::yellow, m2p(0.2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setOpacity(0.4);
    painter->setPen(pen);
    painter->setBrush(isSelected() ? QBrush(Qt::yellow) : QBrush(QColor(QStringLiteral("#94DFFF"))));
    if (toolActive) {
        painter->drawPath(shape());
        pen.setColor(isSelected() ? Qt::red : Qt::yellow);
        painter->setPen(pen);
        painter->setOpacity(1);
        paintName(painter);
    }

    // paintName needed full opacity, so the translucent value is set again for the highlight.
    painter->setOpacity(0.4);
    // One highlight is painted at most, in this order: link, connector, turn, then highlightPath.
    // A turn counts only if its id exists here and either insertedByEditor is 0 or this junction
    // is the last selected or currently selected one; otherwise highlightPath is used.
    QPainterPath highlight;
    if (highlightedLink) {
        highlight.addPolygon(highlightedLink->polygon());
    } else if (highlightedConnector) {
        highlight.addPolygon(highlightedConnector->polygon());
    } else if (highlightedTurnId != 0 && junctionData->mTurnConnectors.contains(highlightedTurnId) &&
               (insertedByEditor == 0 || junctionData->id == nLastSelectnJunctionID || isSelected())) {
        highlight = junctionData->mTurnConnectors.value(highlightedTurnId)->turnPath;
    } else {
        highlight = highlightPath;
    }
    if (!highlight.isEmpty()) {
        painter->setBrush(Qt::red);
        painter->drawPath(highlight);
    }
    painter->restore();
}

void GJunction::paintName(QPainter* painter) const
{
    QFont font(QStringLiteral("宋体"));
    font.setBold(true);
    // Qt rejects point sizes of 0 or less, so a small scale is held at 1.
    font.setPointSize(std::max(1, int(m2p(16))));
    const QFontMetricsF metrics(font);
    const QString name = junctionData->name;
    const QPointF middle = QRectF(mFromPoint, mToPoint).normalized().center();
    painter->save();
    painter->setFont(font);
    painter->setPen(Qt::red);
    // drawText takes the left end of the baseline. For a centre of (100, 50) and a text 40 wide
    // and 20 high, that point is (80, 60).
    painter->drawText(QPointF(middle.x() - metrics.horizontalAdvance(name) / 2, middle.y() + metrics.height() / 2),
                      name);
    painter->restore();
}

// The conflict indicator is handled first and ignores heatMapUnit. For the other indicators the
// unit picks what is coloured: 1 the whole rectangle, 2 the approaches, 3 the turn lanes. Whatever
// has no colour yet is left unpainted.
void GJunction::paintHeatMap(QPainter* painter) const
{
    const JunctionData& data = *junctionData;
    if (gJunctionChartConfig.heatMapIndicator == kConflictIntensityIndicator) {
        // The conflict step writes the points' colours on the evaluation thread.
        const auto lock = lockEvaluationResults();
        painter->setPen(Qt::NoPen);
        for (const auto& point : qAsConst(data.mConflictPoints)) {
            // resetEvaluationResults empties the colour names, so points stay hidden until the
            // current run has coloured them.
            if (!point || point->colorName.isEmpty())
                continue;
            painter->setBrush(QColor(point->colorName));
            painter->drawEllipse(point->point, 1, 1);
        }
        return;
    }
    if (gJunctionChartConfig.heatMapUnit == 1) {
        if (data.heatMapColor.isEmpty())
            return;
        const QRectF rect = QRectF(mFromPoint, mToPoint).normalized();
        QColor colour(data.heatMapColor);
        colour.setAlpha(200);
        QRadialGradient gradient(rect.center(), rect.width() / 2);
        gradient.setColorAt(0, colour);
        painter->setPen(Qt::NoPen);
        painter->setBrush(gradient);
        painter->drawRect(rect);
        return;
    }
    // An area (approach or turn lanes) in its colour, shaded from the corner nearer the centre.
    const auto paintArea = [this, painter](QPainterPath path, const QString& name, int alpha) {
        if (path.isEmpty() || name.isEmpty())
            return;
        // Neighbouring lane polygons can overlap, and under the default odd-even rule a doubly
        // covered spot would become a hole. The path was passed by value, so the stored one keeps
        // its own rule.
        path.setFillRule(Qt::WindingFill);
        const QRectF box = path.boundingRect();
        const QPointF toTopLeft = box.topLeft() - centre;
        const QPointF toBottomRight = box.bottomRight() - centre;
        // Compares squared lengths, which order the corners just as the lengths do. With the
        // centre at (0, 0) and a box from (10, 10) to (30, 20), 200 is below 1300 and the gradient
        // starts at the top left.
        const bool fromTopLeft =
            QPointF::dotProduct(toTopLeft, toTopLeft) <= QPointF::dotProduct(toBottomRight, toBottomRight);
        QLinearGradient gradient(fromTopLeft ? box.topLeft() : box.bottomRight(),
                                 fromTopLeft ? box.bottomRight() : box.topLeft());
        QColor colour(name);
        gradient.setColorAt(0, colour);
        colour.setAlpha(alpha);
        painter->setOpacity(1);
        painter->setPen(QPen(colour, m2p(0.2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(gradient);
        painter->drawPath(path);
    };
    if (gJunctionChartConfig.heatMapUnit == 2) {
        for (auto it = data.hApproachPaths.cbegin(); it != data.hApproachPaths.cend(); ++it)
            if (data.hApproachColors.contains(it.key()))
                paintArea(it.value(), data.hApproachColors.value(it.key()), 200);
    } else if (gJunctionChartConfig.heatMapUnit == 3) {
        for (auto it = data.hTurnLanePaths.cbegin(); it != data.hTurnLanePaths.cend(); ++it)
            if (data.hTurnColors.contains(it.key()))
                paintArea(it.value(), data.hTurnColors.value(it.key()), 160);
    }
}

// An empty name is ignored and the old one stays. This matters because refreshTurns builds no turn
// shapes for a junction without a name.
void GJunction::setName(QString strName)
{
    if (!strName.isEmpty())
        junctionData->name = strName;
}

QList<ILink*> GJunction::getJunctionLinks()
{
    QList<ILink*> links;
    for (GLink* link : qAsConst(junctionData->hLinks))
        links.append(link);
    return links;
}

QList<IConnector*> GJunction::getJunctionConnectors()
{
    QList<IConnector*> connectors;
    for (GConnector* connector : qAsConst(junctionData->hConnectors))
        connectors.append(connector);
    return connectors;
}

// The position is the caller's count, starting at 1, and is separate from the turn's id. The two
// end links are filled in together or not at all, so a reader never gets just one of them.
Online::Junction::TurnningBaseInfo GJunction::toTurnningInfo(const TurnInfo& turn, int position) const
{
    Online::Junction::TurnningBaseInfo info;
    info.turningId = turn.nTurnningID;
    info.turningNum = position;
    info.strTurningName = turn.strDirectionName;
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    if (net && !turn.vecLinks.isEmpty()) {
        ILink* from = net->findLink(turn.vecLinks.first()->id());
        ILink* to = net->findLink(turn.vecLinks.last()->id());
        if (from && to) {
            info.fromLink = from;
            info.toLink = to;
        }
    }
    if (!turn.strDirectionName.isEmpty())
        info.strDirection = turn.strDirectionName.left(1);
    // The name is split by position: the first character is the direction and the next two are the
    // turn type, so "ABC" gives "A" and "BC". A name of two characters or fewer leaves the turn
    // type at its default.
    if (turn.strDirectionName.size() > 2)
        info.strTurnType = turn.strDirectionName.mid(1, 2);
    for (GConnector* connector : turn.vecConnectors)
        info.connectors.append(connector);
    return info;
}

// The turns are kept in a map ordered by id, so positions follow ascending ids: turns 5, 6 and 9
// get positions 1, 2 and 3.
QList<Online::Junction::TurnningBaseInfo> GJunction::getAllTurnningInfo()
{
    QList<Online::Junction::TurnningBaseInfo> infos;
    int position = 0;
    for (const auto& turn : qAsConst(junctionData->mTurnConnectors))
        infos.append(toTurnningInfo(*turn, ++position));
    return infos;
}

// Walks the map instead of looking the id up, because the position has to match the one
// getAllTurnningInfo gives. An unknown id returns a default-constructed info.
Online::Junction::TurnningBaseInfo GJunction::getTurnningInfo(long turningId)
{
    int position = 0;
    for (auto it = junctionData->mTurnConnectors.cbegin(); it != junctionData->mTurnConnectors.cend(); ++it) {
        ++position;
        if (it.key() == turningId)
            return toTurnningInfo(*it.value(), position);
    }
    return Online::Junction::TurnningBaseInfo();
}

// Leaves highlightPath alone and asks for no repaint, so a path set there is what the next paint
// shows.
void GJunction::clearHighlight()
{
    highlightedLink = nullptr;
    highlightedConnector = nullptr;
    highlightedTurnId = 0;
}

// The copy is shallow. The turns are shared pointers, so cancelEdit brings back which turns the
// junction had, but not fields that were changed inside a TurnInfo during the edit. While editing
// is set, paint keeps the item unselectable.
void GJunction::beginEdit()
{
    backupData->id = junctionData->id;
    backupData->name = junctionData->name;
    backupData->hLinks = junctionData->hLinks;
    backupData->hConnectors = junctionData->hConnectors;
    backupData->mTurnConnectors = junctionData->mTurnConnectors;
    editing = true;
}

void GJunction::cancelEdit()
{
    // Without an open edit the backup may be empty, as endEdit leaves it, and copying it back
    // would wipe the junction's links, connectors and turns.
    if (!editing)
        return;
    junctionData->id = backupData->id;
    junctionData->name = backupData->name;
    junctionData->hLinks = backupData->hLinks;
    junctionData->hConnectors = backupData->hConnectors;
    junctionData->mTurnConnectors = backupData->mTurnConnectors;
    editing = false;
    updateOutline();
}

// Accepts the edit: the live data stays as it is, and emptying the backup lets go of turns that
// were removed during the edit and are held nowhere else.
void GJunction::endEdit()
{
    backupData->hLinks.clear();
    backupData->hConnectors.clear();
    backupData->mTurnConnectors.clear();
    backupData->hLaneTurnTypes.clear();
    backupData->hLinkDirections.clear();
    editing = false;
}

// Has to follow each change to hLinks or hConnectors, since the outline is built from their
// polygons and sets the item's bounds.
void GJunction::updateOutline()
{
    QPainterPath links;
    for (GLink* link : qAsConst(junctionData->hLinks))
        links.addPolygon(link->polygon());
    QPainterPath connectors;
    for (GConnector* connector : qAsConst(junctionData->hConnectors))
        connectors.addPolygon(connector->polygon());
    QPainterPath sections;
    sections.setFillRule(Qt::WindingFill);
    sections.addPath(links);
    sections.addPath(connectors);
    sections.closeSubpath();
    // Must come before the assignment below: the scene has to note the old bounds while
    // boundingRect still returns them.
    prepareGeometryChange();
    outline = sections.united(shape());
    update();
}

// Works in two ways. If a junction result exists, the holders are emptied in place, so pointers to
// them stay valid. If not, the junction result and one holder per turn key are created; turns with
// the same key end up with a single holder.
void GJunction::resetEvaluationResults()
{
    JunctionData& data = *junctionData;
    const bool hadResult = !data.junctionResult.isNull();
    if (hadResult)
        data.junctionResult->clear();
    for (const auto& result : qAsConst(data.hApproachResults))
        result->clear();
    for (const auto& result : qAsConst(data.hTurnResults))
        result->clear();
    // A run's files and charts show that run only: the named turns' series and the conflict
    // points' pairs of an earlier run go too.
    for (const auto& turn : qAsConst(data.mTurnConnectors))
        if (turn && turn->turnResult)
            turn->turnResult->clear();
    for (const auto& point : qAsConst(data.mConflictPoints)) {
        point->conflictCount = 0;
        point->mConflictSamples.clear();
        point->colorName.clear();
    }
    if (hadResult)
        return;
    data.junctionResult = newEvaluationResult();
    for (const auto& turn : qAsConst(data.mTurnConnectors))
        data.hTurnResults.insert(turn->turnKey, newEvaluationResult());
}

// Rebuilds the painted areas from the turns already held, without touching ids or results. The
// used lists have to be emptied together with the paths: otherwise addOnce would take the polygons
// for already added and the new paths would stay empty.
void GJunction::refreshTurns()
{
    usedLanePolygons.clear();
    usedLinkPolygons.clear();
    junctionData->hTurnLanePaths.clear();
    junctionData->hApproachPaths.clear();
    if (!junctionData->name.isEmpty())
        for (const auto& turn : qAsConst(junctionData->mTurnConnectors))
            addTurnShapes(*turn);
    updateOutline();
}

// Links and connectors follow different rules: a link belongs as soon as its polygon overlaps the
// rectangle, a connector only if it lies wholly inside.
void GJunction::collectSections()
{
    if (!gpScene)
        return;
    JunctionData& data = *junctionData;
    const QPolygonF area = areaPolygon();
    for (long id : gpScene->lLinkId()) {
        GLink* link = gpScene->findGLinkByLinkID(id);
        if (link && !link->polygon().intersected(area).isEmpty())
            data.hLinks.insert(static_cast<int>(id), link);
    }
    for (long id : gpScene->lConnectorId()) {
        GConnector* connector = gpScene->findGConnectorByConnID(id);
        if (!connector)
            continue;
        // Testing the vertices is enough, because the area is a rectangle: a polygon with all its
        // corners inside a convex shape cannot leave it.
        bool inside = true;
        for (const QPointF& p : connector->polygon())
            if (!area.containsPoint(p, Qt::OddEvenFill)) {
                inside = false;
                break;
            }
        if (!inside)
            continue;
        data.hConnectors.insert(static_cast<int>(id), connector);
        ghSectionJunctions[static_cast<int>(id)].insert(data.id, this);
        ISection* upstream = connector->fromSection();
        if (upstream && upstream->gtype() != 0)
            ghSectionJunctions[static_cast<int>(upstream->id())].insert(data.id, this);
    }

    // Connectors with neither end link in the junction are gathered first and removed after the
    // loop, because removing them during it would invalidate the iterator.
    QList<int> outside;
    QList<QPointF> points;
    for (auto it = data.hConnectors.cbegin(); it != data.hConnectors.cend(); ++it) {
        GConnector* connector = it.value();
        ILink* from = connector->fromLink();
        ILink* to = connector->toLink();
        if ((!from || !data.hLinks.contains(static_cast<int>(from->id()))) &&
            (!to || !data.hLinks.contains(static_cast<int>(to->id())))) {
            outside.append(it.key());
            continue;
        }
        for (ILaneConnector* laneConnector : connector->laneConnectors())
            points.append(laneConnector->centerBreakPoints());
        // The list grows with each kept connector, so the last assignment is the mean over the
        // lane points of all of them. If none is kept, centre retains its earlier value.
        if (!points.isEmpty())
            centre = meanPoint(points);
    }
    for (int id : outside)
        data.hConnectors.remove(id);
    updateOutline();
}

void GJunction::deriveTurns()
{
    if (!gpJunctionAlgorithm)
        return;
    JunctionData& data = *junctionData;
    usedLanePolygons.clear();
    usedLinkPolygons.clear();
    data.hTurnLanePaths.clear();
    data.hApproachPaths.clear();

    const QPolygonF area = areaPolygon();
    QList<IConnector*> connectors;
    for (GConnector* connector : qAsConst(data.hConnectors))
        if (!connector->polygon().intersected(area).isEmpty())
            connectors.append(connector);
    QList<ILink*> links;
    for (GLink* link : qAsConst(data.hLinks))
        links.append(link);
    const JunctionPathMap paths = gpJunctionAlgorithm->searchJunctionPaths(connectors, links, connectors);

    for (auto pair = paths.cbegin(); pair != paths.cend(); ++pair) {
        if (pair.key().first == pair.key().second)
            continue;
        for (const QList<ILink*>& path : pair.value()) {
            if (path.isEmpty())
                continue;
            auto turn = QSharedPointer<TurnInfo>::create();
            // Ids continue from the highest one in the map: with nFirstTurnId 8 the turns become
            // 8, 9, 10. A path that is dropped further down uses up no id, because the turn is
            // inserted only at the end.
            turn->nTurnningID = data.mTurnConnectors.isEmpty() ? data.nFirstTurnId : data.mTurnConnectors.lastKey() + 1;
            // Candidates by distance of their connector to the centre: (name, connector id).
            QMap<double, QPair<QString, int>> candidates;
            // A path of n links has up to n - 1 connectors, each looked up from the link before
            // and the current one, so the first link is only recorded.
            for (int i = 0; i < path.size(); ++i) {
                turn->vecLinks.append(GLink::iToGLink(path.at(i)));
                if (i == 0 || !gpScene)
                    continue;
                GConnector* connector = gpScene->findGConnectorByLinkIds(path.at(i - 1)->id(), path.at(i)->id());
                if (!connector)
                    continue;
                turn->vecConnectors.append(connector);
                const QPointF offset = centre - meanPoint(connector->centerPoints());
                // The distance is the map key, which keeps the candidates sorted, nearest first.
                // With connectors at 12 and 3, the one at 3 names the turn; at exactly equal
                // distances the later one replaces the earlier.
                const double distance = std::hypot(offset.x(), offset.y());
                QString name = kUnknownTurn;
                const QList<ILaneConnector*> laneConnectors = connector->laneConnectors();
                if (!laneConnectors.isEmpty() && laneConnectors.first()->fromLane() &&
                    laneConnectors.first()->toLane()) {
                    ILaneConnector* first = laneConnectors.first();
                    const QList<QPointF> fromPoints = first->fromLane()->centerBreakPoints();
                    const QList<QPointF> toPoints = first->toLane()->centerBreakPoints();
                    if (!fromPoints.isEmpty() && !toPoints.isEmpty()) {
                        // The first lane connector stands for the whole connector. Its points are
                        // extended by the start of the lane before and the end of the lane after,
                        // so the classification sees the directions of entry and exit and not just
                        // the curve.
                        QList<QPointF> points{fromPoints.first()};
                        points.append(first->centerBreakPoints());
                        points.append(toPoints.last());
                        name = classifyTurn(points);
                    }
                }
                candidates.insert(distance, qMakePair(name, static_cast<int>(connector->id())));
            }
            // Only the nearest connector decides. If it could not be classified the path is
            // dropped, even when one farther away has a name.
            if (candidates.isEmpty() || candidates.first().first == kUnknownTurn)
                continue;
            // Has to be set before addTurn, which compares connector ids with it to find the entry
            // lanes and the approach.
            turn->nTurnningConnectorID = candidates.first().second;
            turn->strDirectionName = candidates.first().first;
            addTurn(turn->strDirectionName, turn);
            data.mTurnConnectors.insert(turn->nTurnningID, turn);
        }
    }
}

void GJunction::addTurn(const QString& name, const QSharedPointer<TurnInfo>& turn)
{
    JunctionData& data = *junctionData;
    const QPair<int, int> key = turnKeyOfName(name);
    const int direction = key.first;
    const int turnType = key.second;
    // Filled afresh, so adding the same turn again does not double its entry lanes.
    turn->vecEntryLanes.clear();
    for (GConnector* connector : qAsConst(turn->vecConnectors)) {
        ghConnectorTurnTypes.insert(static_cast<int>(connector->id()), turnType);
        const bool turning = connector->id() == turn->nTurnningConnectorID;
        for (ILaneConnector* laneConnector : connector->laneConnectors()) {
            ILane* fromLane = laneConnector->fromLane();
            ILink* fromLink = fromLane ? fromLane->link() : nullptr;
            if (!fromLink || !data.hLinks.contains(static_cast<int>(fromLink->id())))
                continue;
            // Lanes are identified by link id and lane number. A lane with two lane connectors in
            // this connector is recorded twice, so the lists can hold repeated values.
            const QPair<int, int> lane(static_cast<int>(fromLink->id()), fromLane->number());
            data.hLaneTurnTypes[lane].append(turnType);
            if (turning)
                turn->vecEntryLanes.append(lane);
            data.hLinkDirections.insert(lane.first, direction);
        }
    }
    turn->turnKey = key;
    addTurnShapes(*turn);
    // Inserting replaces the holder an earlier turn put under the same direction or key, along
    // with anything recorded in it.
    const auto approachResult = newEvaluationResult();
    data.hApproachResults.insert(direction, approachResult);
    // The named turn keeps its own holder: the turn key's result sums every named turn of that key.
    turn->turnResult = newEvaluationResult();
    data.hTurnResults.insert(key, newEvaluationResult());
}

// The used lists are shared by all turn keys, so a lane that serves two turns is painted only in
// the area of the turn handled first. The turn's own turnPath does not go through addOnce and
// stays complete for highlighting.
void GJunction::addTurnShapes(TurnInfo& turn)
{
    JunctionData& data = *junctionData;
    const QPair<int, int> key = turnKeyOfName(turn.strDirectionName);
    turn.turnPath = QPainterPath();
    for (int i = 0; i < turn.vecConnectors.size(); ++i) {
        GConnector* connector = turn.vecConnectors.at(i);
        const bool turning = connector->id() == turn.nTurnningConnectorID;
        for (ILaneConnector* laneConnector : connector->laneConnectors()) {
            ILane* fromLane = laneConnector->fromLane();
            ILink* fromLink = fromLane ? fromLane->link() : nullptr;
            if (!fromLink || !data.hLinks.contains(static_cast<int>(fromLink->id())))
                continue;
            QPainterPath& lanePath = data.hTurnLanePaths[key];
            addOnce(lanePath, usedLanePolygons, fromLane->polygon());
            addOnce(lanePath, usedLanePolygons, laneConnectorArea(laneConnector));
            if (ILane* toLane = laneConnector->toLane())
                addOnce(lanePath, usedLanePolygons, toLane->polygon());
        }
        ILink* from = connector->fromLink();
        // Only the connector that gave the turn its name marks the approach; the from-links of the
        // path's other connectors are not coloured as one.
        if (turning && from)
            addOnce(data.hApproachPaths[key.first], usedLinkPolygons, from->polygon());
        if (from)
            turn.turnPath.addPolygon(from->polygon());
        turn.turnPath.addPolygon(connector->polygon());
        // Each connector adds its from-link and itself, and the last one also its to-link. A path
        // L1, C1, L2, C2, L3 thus gets every section once.
        if (i == turn.vecConnectors.size() - 1)
            if (ILink* to = connector->toLink())
                turn.turnPath.addPolygon(to->polygon());
    }
}

// Drops the turns that use a link no longer in the junction, for instance after toggleLink took it
// out. The painted areas are not rebuilt here; refreshTurns does that from the turns that remain.
void GJunction::pruneTurns()
{
    JunctionData& data = *junctionData;
    const auto inJunction = [&data](ILink* link) { return link && data.hLinks.contains(static_cast<int>(link->id())); };
    for (auto it = data.mTurnConnectors.begin(); it != data.mTurnConnectors.end();) {
        bool keep = true;
        for (GConnector* connector : qAsConst(it.value()->vecConnectors))
            if (!inJunction(connector->fromLink()) || !inJunction(connector->toLink())) {
                keep = false;
                break;
            }
        // erase returns the entry after the removed one; stepping on from the erased iterator
        // would be invalid.
        it = keep ? std::next(it) : data.mTurnConnectors.erase(it);
    }
}

// Takes the link out if it is in, otherwise adds it only if a connector of the junction starts or
// ends at it. False means that nothing changed. Turns are left as they are in both cases.
bool GJunction::toggleLink(GLink* link)
{
    if (!link)
        return false;
    JunctionData& data = *junctionData;
    const int id = static_cast<int>(link->id());
    if (data.hLinks.remove(id) > 0) {
        updateOutline();
        return true;
    }
    for (GConnector* connector : qAsConst(data.hConnectors)) {
        ILink* from = connector->fromLink();
        ILink* to = connector->toLink();
        if ((from && from->id() == id) || (to && to->id() == id)) {
            data.hLinks.insert(id, link);
            updateOutline();
            return true;
        }
    }
    return false;
}

// The counterpart of toggleLink: a connector may join if one of its end links is already in. The
// junction therefore grows outwards step by step, first the connector and then the link at its far
// end.
bool GJunction::toggleConnector(GConnector* connector)
{
    if (!connector)
        return false;
    JunctionData& data = *junctionData;
    const int id = static_cast<int>(connector->id());
    if (data.hConnectors.remove(id) > 0) {
        updateOutline();
        return true;
    }
    ILink* from = connector->fromLink();
    ILink* to = connector->toLink();
    if ((from && data.hLinks.contains(static_cast<int>(from->id()))) ||
        (to && data.hLinks.contains(static_cast<int>(to->id())))) {
        data.hConnectors.insert(id, connector);
        updateOutline();
        return true;
    }
    return false;
}
