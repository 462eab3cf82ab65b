/*
 * Places a marker on a link and ties it to a DecisionPoint record, its routes and their flow
 * ratios. A new point gets its record in place(), while init() adopts an existing one and rebuilds
 * the route items from it. Both end in adjust(), which puts the point on the link's centre line
 * again and can be repeated when the link changes. takeFoot() keeps the item's position, the
 * record and the two neighbouring vertices in step, and the marker takes its direction from them.
 * When construction fails mpDecisionPoint stays null, so methods test it before use.
 */
#include "GDecisionPoint.h"

#include "GMapTool.h"
#include "GraphicsView.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>
#include <QtMath>

#include "DBTools.h"
#include "DecisionPoint.h"
#include "GLink.h"
#include "GRouting.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "IdAllocator.h"
#include "ItemPainting.h"
#include "KovaDbGlobals.h"
#include "Link.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "NetworkSettings.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"

namespace {
constexpr double kMarkerMetres = 4.0;
constexpr double kToolMarkerMetres = 12.0;
constexpr int kAddDeciPointTool = 65542;
constexpr int kAddRouteTool = 65746;
constexpr int kDeleteRouteTool = 65747;
constexpr double kNoLength = 1e-9;     // pixels: a segment shorter than this has no direction
constexpr double kOnLinkPixels = 1e-3; // pixels: a point this close to its foot lies on the link
} // namespace

GDecisionPoint::GDecisionPoint(double dist, GLink* link)
{
    if (!link || link->mlCenterPoint.isEmpty())
        return;
    QPointF point;
    int i = -1;
    if (!gGeometryTools.getPointAndIndexByPointAndDist(link->mlCenterPoint.first(), dist, link->mlCenterPoint, point,
                                                       i))
        return;
    // The segment index found along mlCenterPoint is used for mlGVertex too, so both lists must
    // run in step. The segment needs a vertex at each end: with four vertices, i may be 0 to 2.
    if (i < 0 || i + 1 >= link->mlGVertex.size())
        return;
    place(Proof(point, link->mlGVertex.at(i), link->mlGVertex.at(i + 1)), link, true);
}

GDecisionPoint::GDecisionPoint(DecisionPoint* record)
{
    // Not movable, so as long as that flag is not set elsewhere mouseReleaseEvent leaves the
    // position alone.
    setFlag(ItemIsSelectable);
    init(record);
}

GDecisionPoint::GDecisionPoint(Proof proof, GLink* link)
{
    if (!link)
        return;
    // No id, no record: the decision point dialog then reports the failure and drops the item.
    place(proof, link, true);
    setParentItem(link);
    // ItemIsMovable is what lets mouseReleaseEvent move the point along its link.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable | ItemSendsGeometryChanges);
}

GDecisionPoint::~GDecisionPoint()
{
    // The routing records of the point's record belong to the point (the reader hands them to the
    // point that receives them; route items make theirs for it).
    if (mpDecisionPoint) {
        // Collects each record once, so that one listed twice is not deleted twice.
        QList<Routing*> routings;
        for (Routing* r : mpDecisionPoint->mlRouting)
            if (r && !routings.contains(r))
                routings.append(r);
        // Emptied before the deletions, so the record holds no dangling pointers when it is
        // deleted itself. The route items are only forgotten below, not deleted.
        mpDecisionPoint->mlRouting.clear();
        qDeleteAll(routings);
    }
    delete mpDecisionPoint;
    mpDecisionPoint = nullptr;
    mlGRouting.clear();
}

GDecisionPoint* GDecisionPoint::iToGDecisionPoint(IDecisionPoint* point)
{
    return point ? dynamic_cast<GDecisionPoint*>(point) : nullptr;
}

bool GDecisionPoint::place(const Proof& proof, GLink* link, bool needId)
{
    long newId = 0;
    const bool granted = IdAllocator::current().next(QStringLiteral("DecisionPoint"), newId);
    // Tested before anything is created, so a refusal leaves the item without record and link.
    if (needId && (!granted || newId <= 0))
        return false;
    auto* record = new DecisionPoint();
    record->deciPointID = newId;
    record->X = proof.mPoint.x();
    record->Y = proof.mPoint.y();
    record->Z = link->zValue();
    record->mpLink = link->mpLink;
    // Record and link must be set before the calls below: takeFoot writes the foot into the
    // record, and adjust returns at once if either is null.
    mpDecisionPoint = record;
    mpGLink = link;
    takeFoot(proof);
    // Slightly above the link so that the marker is not hidden by it: a link at z 3 gives 3.002.
    // The record keeps the link's own z.
    setZValue(link->zValue() + 0.002);
    adjust();
    return true;
}

// The one step that moves the point to a foot. The segment's ends go into mPoint1 and mPoint2,
// from which marker() takes its direction. setPos has to come before the share is calculated,
// because that reads pos().
void GDecisionPoint::takeFoot(const Proof& proof)
{
    mpFromGVertex = proof.fromGVertex();
    mpToGVertex = proof.toGVertex();
    if (mpDecisionPoint) {
        mpDecisionPoint->X = proof.mPoint.x();
        mpDecisionPoint->Y = proof.mPoint.y();
        if (mpFromGVertex)
            mpDecisionPoint->mPoint1 = mpFromGVertex->pos();
        if (mpToGVertex)
            mpDecisionPoint->mPoint2 = mpToGVertex->pos();
    }
    setPos(proof.mPoint);
    calculateScaleFromToPos();
}

void GDecisionPoint::init(DecisionPoint* record)
{
    // On each early return the record is not adopted: id() answers 0 and the destructor does not
    // delete it.
    if (!record || !record->mpLink || !gpScene)
        return;
    GLink* link = qgraphicsitem_cast<GLink*>(gpScene->findItemById(record->mpLink->linkID, NetItemType::GLinkType));
    mpGLink = link;
    if (!link)
        return;
    // Used here only for the two vertices; the stored X and Y stay in force until adjust() at the
    // end decides whether to move the point.
    const Proof foot =
        gGeometryTools.getNearestProofFromPointToGVertexes(QPointF(record->X, record->Y), link->mlGVertex);
    if (!foot.fromGVertex() || !foot.toGVertex())
        return;
    mpDecisionPoint = record;
    mpFromGVertex = foot.fromGVertex();
    mpToGVertex = foot.toGVertex();
    record->mPoint1 = mpFromGVertex->pos();
    record->mPoint2 = mpToGVertex->pos();
    setPos(record->X, record->Y);
    setZValue(link->zValue() + 0.002);
    setParentItem(link);
    record->Z = link->zValue();
    calculateScaleFromToPos();

    // A copy, because the loop removes records of dropped routes from record->mlRouting.
    const QList<Routing*> routes = record->mlRouting;
    for (Routing* r : routes) {
        if (!r)
            continue;
        // Turns link records into their scene items in the same order. A link without an item is
        // left out, so the sequence can get shorter or empty.
        auto linkItems = [](const QList<Link*>& records) {
            QList<GLink*> items;
            for (Link* l : records)
                if (GLink* item = l ? gpScene->findGLinkByLinkID(l->linkID) : nullptr)
                    items.append(item);
            return items;
        };
        // The first sequence goes in through the constructor, empty if the record has none. The
        // loop below therefore starts at 1 and skips sequences that came out empty.
        auto* routing =
            new GRouting(this, OneRouting(r->mllLink.isEmpty() ? QList<GLink*>() : linkItems(r->mllLink.first())));
        routing->mId = r->routingID;
        routing->mName = r->routingName;
        routing->mrProportion = r->proportion;
        for (int s = 1; s < r->mllLink.size(); ++s) {
            const QList<GLink*> items = linkItems(r->mllLink.at(s));
            if (!items.isEmpty())
                routing->mlOneRouting.append(OneRouting(items));
        }
        // Built once every sequence is in, so that the roads of later sequences answer too.
        routing->buildRoadList();
        // A route that is kept is entered in three places: this point, the scene and each link it
        // runs over. Code that takes a route away has to consider all three.
        if (routing->calcuLength(Default) > 0) {
            mlGRouting.append(routing);
            gpScene->mlGRouting.append(routing);
            for (const OneRouting& sequence : routing->mlOneRouting)
                for (GLink* l : sequence.mlLink)
                    l->mlWithGRouting.append(routing);
        } else {
            record->mlRouting.removeAll(r); // a route of no length is dropped with its record
            delete r;
            delete routing;
        }
    }
    adjust();
}

void GDecisionPoint::calculateScaleFromToPos()
{
    if (!mpFromGVertex || !mpToGVertex) {
        mrScaleFromToPos = 0;
        return;
    }
    const QPointF from = mpFromGVertex->pos();
    const double segment = QLineF(from, mpToGVertex->pos()).length();
    // The share of the segment that lies before the point: 4 along a segment of 10 gives 0.4. A
    // segment too short to have a direction gives 0, which avoids dividing by zero.
    mrScaleFromToPos = segment < kNoLength ? 0 : QLineF(from, pos()).length() / segment;
}

// Needs a record and a link. The record's X and Y, not the item's position, say where the point
// belongs.
void GDecisionPoint::adjust()
{
    if (!mpDecisionPoint || !mpGLink)
        return;
    const Proof foot = gGeometryTools.getNearestProofFromPointToGVertexes(
        QPointF(mpDecisionPoint->X, mpDecisionPoint->Y), mpGLink->mlGVertex);
    // A point already on its link stays exactly where it is, and another one goes to its foot as
    // it is: recomputing the foot of a point on a steep segment, and going round through its
    // share of the segment, moved it a little at every adjustment (and so at every reopening).
    if (foot.fromGVertex() && foot.toGVertex()) {
        Proof kept = foot;
        const QPointF stored(mpDecisionPoint->X, mpDecisionPoint->Y);
        // A stored point 0.0005 pixels from its foot is kept as it is, one 0.5 pixels away moves
        // to the foot. The vertices come from the foot in both cases.
        if (QLineF(stored, foot.mPoint).length() < kOnLinkPixels)
            kept.mPoint = stored;
        takeFoot(kept);
    } else
        setPos(mPressPos);
    // Without a foot, the last known vertices and the stored share place the point: a share of 0.4
    // between (0, 0) and (20, 0) gives (8, 0). This overrides the position set just above, which
    // remains only if a vertex is missing.
    if (!(foot.fromGVertex() && foot.toGVertex()) && mpFromGVertex && mpToGVertex) {
        const QPointF from = mpFromGVertex->pos();
        const QPointF to = mpToGVertex->pos();
        const QPointF at = from + (to - from) * mrScaleFromToPos;
        mpDecisionPoint->X = at.x();
        mpDecisionPoint->Y = at.y();
        setPos(at);
        mpDecisionPoint->mPoint1 = from;
        mpDecisionPoint->mPoint2 = to;
    }
    // Measured last, because it depends on the position the branches above settled on.
    mrLocate = gGeometryTools.distToFirstPoint(pos(), mpGLink->mlCenterPoint);
    prepareGeometryChange();
}

// Works on the point that owns the route, which need not be this one. The route item itself is not
// deleted, and the lists of the scene and the links are not touched here.
void GDecisionPoint::removeGRouting(GRouting* routing)
{
    if (!routing)
        return;
    routing->selectGLinkAndGConnector(false);
    GDecisionPoint* owner = routing->mpGDecisionPoint;
    if (!owner)
        return;
    owner->mlGRouting.removeAll(routing);
    DecisionPoint* record = owner->mpDecisionPoint;
    if (!record)
        return;
    for (Routing* r : record->mlRouting) {
        if (r && r->routingID == routing->mId) {
            // A restore makes the route's record afresh: the old one goes.
            record->mlRouting.removeAll(r);
            delete r;
            // Leaving at once is necessary: the list being walked has just changed, and the record
            // is gone.
            break;
        }
    }
    for (RoutingFlowByInterval* interval : record->mlFlowInterval) {
        if (!interval)
            continue;
        // Counts down so that removing a row does not shift those still to be visited. With routes
        // 7, 9, 7 and route 7 removed, index 2 goes first and then 0, leaving 9.
        for (int i = interval->mlRatio.size() - 1; i >= 0; --i) {
            RoutingFLowRatio* row = interval->mlRatio.at(i);
            if (row && row->routingID == routing->mId) {
                interval->mlRatio.removeAt(i);
                // The row is set aside in mlRatio2 instead of being deleted, and entered there
                // only once.
                if (!interval->mlRatio2.contains(row))
                    interval->mlRatio2.append(row);
            }
        }
    }
}

// --- IDecisionPoint ---

long GDecisionPoint::id()
{
    return mpDecisionPoint ? mpDecisionPoint->deciPointID : 0;
}

QString GDecisionPoint::name()
{
    return mpDecisionPoint ? mpDecisionPoint->deciPointName : QString();
}

ILink* GDecisionPoint::link()
{
    return mpGLink;
}

double GDecisionPoint::distance(UnitOfMeasure unit)
{
    // -1 stands for no answer, as 0 is a real distance at the start of the link.
    if (!mpGLink || !mpDecisionPoint)
        return -1;
    const QPointF at(mpDecisionPoint->X, mpDecisionPoint->Y);
    // The point is converted first, so that position and unit passed to the link agree.
    if (unit == Metric)
        return mpGLink->distToStartPoint(NetUnits::toUnit(at, Metric), Metric);
    return mpGLink->distToStartPoint(at, Default);
}

QList<IRouting*> GDecisionPoint::routings()
{
    QList<IRouting*> out;
    for (GRouting* r : mlGRouting)
        out.append(r);
    return out;
}

QList<_RoutingFLowRatio> GDecisionPoint::routingFLowRatios()
{
    QList<_RoutingFLowRatio> out;
    if (!mpDecisionPoint)
        return out;
    // Hands out copies of the rows of every interval. Rows that removeGRouting moved to mlRatio2
    // no longer appear.
    for (const RoutingFlowByInterval* interval : mpDecisionPoint->mlFlowInterval)
        if (interval)
            for (const RoutingFLowRatio* row : interval->mlRatio)
                if (row)
                    out.append(static_cast<const _RoutingFLowRatio&>(*row));
    return out;
}

// --- Marker ---

QPolygonF GDecisionPoint::marker(QPointF origin) const
{
    if (!mpDecisionPoint)
        return QPolygonF();
    // The direction runs from mPoint1 to mPoint2, as takeFoot or init stored them.
    const QPointF d = mpDecisionPoint->mPoint2 - mpDecisionPoint->mPoint1;
    const double len = std::hypot(d.x(), d.y());
    // Larger while the add-decision-point, add-route or delete-route tool is active.
    double metres = kMarkerMetres;
    if (GMapTool* tool = gpView ? gpView->mapTool() : nullptr) {
        const int kind = tool->type();
        if (kind == kAddDeciPointTool || kind == kAddRouteTool || kind == kDeleteRouteTool)
            metres = kToolMarkerMetres;
    }
    const double p = NetUnits::metresToPixels(metres);
    QPointF wing1, wing2;
    if (len < kNoLength || !ItemPainting::arrowWings(d, p, wing1, wing2))
        return QPolygonF(); // no direction on a segment of no length
    // The tip lies half the marker size ahead of the origin: with d = (10, 0) and p = 8 it is at
    // (4, 0). The wings are offsets from the tip.
    const QPointF tip = d / len * (p / 2);
    return QPolygonF({origin + tip, origin + tip + wing1, origin + tip + wing2});
}

QPolygonF GDecisionPoint::polygon()
{
    if (!mpDecisionPoint)
        return QPolygonF();
    // Placed at the record's position, whereas shape() and paint() build the same triangle around
    // (0, 0) in the item's own coordinates.
    return marker(QPointF(mpDecisionPoint->X, mpDecisionPoint->Y));
}

QRectF GDecisionPoint::boundingRect() const
{
    const double h = NetUnits::metresToPixels(5);
    return QRectF(-h, -h, 2 * h, 2 * h);
}

QPainterPath GDecisionPoint::shape() const
{
    // Prefers the triangle of the last painting, so that clicks match what is on screen; until
    // there is one it is worked out here.
    if (!mPath.isEmpty())
        return mPath;
    QPainterPath path;
    const QPolygonF triangle = marker(QPointF(0, 0));
    if (!triangle.isEmpty()) {
        path.addPolygon(triangle);
        path.closeSubpath();
    }
    return path;
}

void GDecisionPoint::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (NetworkSettings::ofOpenNetwork().display.simuRunning || !NetworkSettings::ofOpenNetwork().display.detailVisible)
        return;
    const QPolygonF triangle = marker(QPointF(0, 0));
    // Rebuilt at each painting because the marker's size depends on the active tool. When the test
    // above returns early, the former path stays.
    mPath = QPainterPath();
    if (!triangle.isEmpty()) {
        mPath.addPolygon(triangle);
        mPath.closeSubpath();
    }
    const bool selected = isSelected();
    painter->save();
    painter->setPen(ItemPainting::metrePen(Qt::red, selected ? 0.15 : 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(selected ? Qt::yellow : Qt::white);
    painter->drawPolygon(triangle);
    painter->restore();
}

// --- Mouse ---

void GDecisionPoint::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Remembered before the base class can start a drag, so that mouseReleaseEvent can put the
    // point back.
    mPressPos = pos();
    // Cleared before this point is selected, which leaves it as the only selected item.
    if (gpScene)
        gpScene->clearSelection();
    setSelected(true);
    update();
    mPressScenePos = event->scenePos();
    QGraphicsObject::mousePressEvent(event);
}

void GDecisionPoint::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (flags() & ItemIsMovable) {
        const QPointF release = event->scenePos();
        GLink* under = gpScene ? gpScene->identifyGLink(release) : nullptr;
        bool moved = false;
        // A move counts only if the mouse is released over the point's own link and at another
        // place than where it was pressed. A plain click, or a drop on another link or beside the
        // road, leads back to mPressPos.
        if (under && under == mpGLink && release != mPressScenePos) {
            const Proof foot = gGeometryTools.getNearestProofFromPointToGVertexes(release, mpGLink->mlGVertex);
            if (foot.fromGVertex() && foot.toGVertex()) {
                // Replaces the free position the drag left with the nearest foot on the link, and
                // updates the record with it.
                takeFoot(foot);
                moved = true;
            }
        }
        if (!moved)
            setPos(mPressPos);
        update();
        if (gpScene)
            gpScene->update();
    }
    QGraphicsObject::mouseReleaseEvent(event);
}
