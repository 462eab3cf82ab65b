/*
 * Diverts the highest-numbered lanes of a link onto lanes of a link that runs the other way, past
 * a work zone, and later puts them back. borrowLanes drives the forward path: it places the
 * limited zone, computes the new lane lines into mlLanePoints, rebuilds the link from them, swaps
 * the source zone for generated zones and lays piles. The edge lists filled with the lane lines
 * feed the piles, outline and label, so that step comes first. revert restores the link from the
 * stored lane points; revertInSimu and closePassageway do their work as slots and publish atomic
 * flags.
 */
#include "GReconstruction.h"

#include <QDebug>
#include <QFontMetricsF>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QSqlDatabase>
#include <cmath>

#include "CustomerNet.h"
#include "DBTools.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GLane.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GRoadWorkZone.h"
#include "GVertex.h"
#include "Geometry3dTools.h"
#include "GraphicsScene.h"
#include "HerringbonePile.h"
#include "IdAllocator.h"
#include "ItemPainting.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaPlugin.h"
#include "LimitedZone.h"
#include "Link.h"
#include "NetCallees.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "PassagewayLanePoint.h"
#include "Reconstruction.h"
#include "RoadWorkZone.h"
#include "SimuInterface.h"
#include "Vertex.h"
#include "ZoneGeometry.h"
#include "ZoneLane.h"
#include "ZoneRows.h"

namespace reconstruction_detail {

// One shared instance, built on first use; C++ makes that initialisation thread-safe, and being
// const it is only read afterwards.
const Geometry3dTools& tools()
{
    static const Geometry3dTools instance;
    return instance;
}

QList<QPointF> to2D(const QList<QVector3D>& points)
{
    return ZoneGeometry::to2D(points);
}

// The point `dist` along the line from its first point and its segment; false when outside.
bool pointOn(const QList<QPointF>& line, double dist, QPointF& point, int& index)
{
    // Reset first, so that a line of fewer than two points leaves index at -1 and the caller's
    // point untouched.
    index = -1;
    if (line.size() < 2)
        return false;
    return tools().getPointAndIndexByPointAndDist(line.first(), dist, line, point, index);
}

// Projects p onto the line and reports the segment hit. The index starts at -1, so a caller can
// tell when no segment was set, as remainRoadLine does.
QPointF footOn(const QPointF& p, const QList<QPointF>& line, int& index)
{
    QPointF foot;
    index = -1;
    tools().getNearestProofFromPointToPoints(p, line, foot, index, 0);
    return foot;
}

QVector3D footOn3D(const QVector3D& p, const QList<QVector3D>& line, int& index)
{
    QVector3D foot;
    index = -1;
    tools().getNearestProof3dFromPointToPoints(p, line, foot, index);
    return foot;
}

// The stretch of a line between the points a (segment ia) and b (segment ib), walked from b
// back to a: b, the line's vertices ib .. ia + 1, a.
template <typename P> QList<P> reversedStretch(const QList<P>& line, const P& a, int ia, const P& b, int ib)
{
    // Example: on a line of five points, with a on segment 1 and b on segment 3, the result is b,
    // point 3, point 2, a. With both on one segment the loop does not run and only b and a remain.
    QList<P> result{b};
    for (int n = std::min(ib, int(line.size()) - 1); n >= ia + 1 && n >= 0; --n)
        result.append(line.at(n));
    result.append(a);
    return result;
}

// The line's own points 0 .. iC, `entry` without its last point, the stretch, `exit` without its
// first point, then the own points from iD + 1 to the end.
template <typename P>
QList<P> spliced(const QList<P>& own, int iC, const QList<P>& entry, const QList<P>& stretch, const QList<P>& exit,
                 int iD)
{
    // The entry curve ends where the stretch begins, and the exit curve begins where the stretch
    // ends; dropping those two points avoids doubled vertices. Example: iC = 2 and iD = 5 keep own
    // points 0 to 2 and 6 onwards, with the passageway between them.
    QList<P> result;
    for (int n = 0; n <= iC && n < own.size(); ++n)
        result.append(own.at(n));
    result.append(entry.mid(0, std::max(0, int(entry.size()) - 1)));
    result.append(stretch);
    result.append(exit.mid(1));
    for (int n = std::max(0, iD + 1); n < own.size(); ++n)
        result.append(own.at(n));
    return result;
}

// The same join as spliced but without the lane's own points, so the result is just the border of
// the passageway itself.
template <typename P> QList<P> edgeOf(const QList<P>& entry, const QList<P>& stretch, const QList<P>& exit)
{
    QList<P> result = entry.mid(0, std::max(0, int(entry.size()) - 1));
    result.append(stretch);
    result.append(exit.mid(1));
    return result;
}

// Pile points of a 2D line with its 3D counterpart, every 4 m.
QList<QVector3D> pilePoints(const QList<QPointF>& line, const QList<QVector3D>& line3D)
{
    // The first and last 3D points frame one point per full 4 m step. Example: an 18 m line gives
    // c = 4, so points at 0, 4, 8, 12 and 16 m and the end. A line shorter than 8 m gets no piles
    // at all.
    QList<QVector3D> result;
    const double d = NetUnits::metresToPixels(4);
    const int c = int(tools().lengthOfLine(line) / d);
    if (c <= 1 || line3D.isEmpty())
        return result;
    result.append(line3D.first());
    for (int i = 1; i <= c; ++i) {
        QPointF p;
        int seg = -1;
        if (!pointOn(line, i * d, p, seg))
            continue;
        // The 2D and 3D lines may differ in point count, so the index is clamped and the height of
        // the segment's start serves as fallback. It is replaced by a height between both segment
        // ends when the 3D line has that segment.
        double z = line3D.at(std::min(seg, int(line3D.size()) - 1)).z();
        if (seg >= 0 && seg + 1 < line3D.size())
            z = ZoneGeometry::zOfMiddle(line3D.at(seg), line3D.at(seg + 1), p);
        result.append(QVector3D(float(p.x()), float(p.y()), float(z)));
    }
    result.append(line3D.last());
    return result;
}

// Makes one pile per point; the caller owns the piles and deletes them, here through
// clearHerringbonePiles.
QList<HerringbonePile*> pilesAlong(const QList<QVector3D>& points)
{
    QList<HerringbonePile*> piles;
    for (int j = 0; j < points.size(); ++j) {
        auto* pile = new HerringbonePile;
        pile->position = points.at(j);
        if (points.size() == 1) {
            pile->angle = 90;
            pile->eulerZ = 0;
        } else {
            // A pile faces along the segment that starts at its point. The last point starts none
            // and takes the one before: with four points, pile 3 uses points 2 and 3. A single
            // point has no segment, hence the fixed 90 above.
            const int a = j + 1 < points.size() ? j : j - 1;
            pile->angle = int(tools().calcAnge(points.at(a).toPointF(), points.at(a + 1).toPointF()));
            pile->eulerZ = ZoneGeometry::eulerOfZ(points.at(a), points.at(a + 1));
        }
        piles.append(pile);
    }
    return piles;
}

QPainterPath pathThrough(const QList<QVector3D>& points)
{
    QPainterPath path;
    for (int j = 0; j < points.size(); ++j) {
        if (j == 0)
            path.moveTo(points.at(j).toPointF());
        else
            path.lineTo(points.at(j).toPointF());
    }
    return path;
}

// The numbers must match the order of the array in createPassagewayLanePoint (left, centre,
// right), because revert uses this to find the line a stored point belongs to. Other values give
// null, which callers must check.
const char* keyOfStatus(int status)
{
    switch (status) {
    case 0:
        return "left";
    case 1:
        return "center";
    case 2:
        return "right";
    default:
        return nullptr;
    }
}

} // namespace reconstruction_detail

using namespace reconstruction_detail;

// Finds both zones in the scene by the ids in the record and borrows at once unless deferBorrow is
// set; a deferred object needs a later call of borrowLanes. The parent argument is ignored: the
// item is created without a parent.
GReconstruction::GReconstruction(Reconstruction* record, bool deferBorrow, QGraphicsItem*)
    : CustomerGraphicsObject(nullptr), mpReconstruction(record), mbDeferBorrow(deferBorrow)
{
    setFlag(ItemIsSelectable, true);
    setFlag(ItemIsMovable, false);
    // The default id source. It can be replaced because newId goes through this member; 0 stands
    // for "no id", which the vertex and zone code test for.
    mIdSource = [](const QString& table) {
        long id = 0;
        return IdAllocator::current().next(table, id) ? id : 0L;
    };
    GRoadWorkZone* source = nullptr;
    if (mpReconstruction && gpScene) {
        // The whole list is scanned: a later match replaces an earlier one.
        for (CustomerGraphicsObject* item : gpScene->mlCustomerItem) {
            if (item->type() == NetItemType::GRoadWorkZoneType &&
                static_cast<GRoadWorkZone*>(item)->id() == mpReconstruction->roadWorkZoneId)
                source = static_cast<GRoadWorkZone*>(item);
            if (item->type() == NetItemType::GLimitedZoneType &&
                static_cast<GLimitedZone*>(item)->id() == mpReconstruction->limitedZoneId)
                mpLimitedZone = static_cast<GLimitedZone*>(item);
        }
    }
    if (source)
        setSourceZone(source);
    // The pointer was set directly during the scan; this call adds what depends on it, namely the
    // borrowed road and the passageway's speed limit.
    if (mpLimitedZone)
        setLimitedZone(mpLimitedZone);
    if (mpReconstruction)
        miBorrowedNum = mpReconstruction->borrowedNum;
    mPolygon = boundingPolygon();
    if (!mbDeferBorrow && mpRoadWorkZone)
        borrowLanes(false);
    mPolygon = boundingPolygon();
    // With Qt's default connection type, a signal emitted in another thread queues the slot into
    // this object's thread, so geometry and scene are changed there and not in the emitting
    // thread.
    connect(this, &GReconstruction::sigRevertInSimu, this, &GReconstruction::revertInSimu);
    connect(this, &GReconstruction::sigClosePassageway, this, &GReconstruction::closePassageway);
}

// Sorts out ownership at the end. The limited zone and the source zone are deleted here only when
// this item is their keeper and no scene list has them; deleting one that the scene still lists
// would leave a dangling entry. Generated zones are not deleted, they just lose their back
// pointer.
GReconstruction::~GReconstruction()
{
    if (mbHoldsLimitedZone && mpLimitedZone) {
        // Taken out of every scene list by a revert in a run: nothing else keeps it.
        const bool sceneHasIt = gpScene && (gpScene->mlCustomerItem.contains(mpLimitedZone) ||
                                            gpScene->mlRemovedCustomerItem.contains(mpLimitedZone) ||
                                            gpScene->mlFutureCustomerItem.contains(mpLimitedZone));
        if (!sceneHasIt && !mpLimitedZone->parentItem())
            delete mpLimitedZone.data();
    } else if (mpReconstruction && mpLimitedZone) {
        removeFromScene(mpLimitedZone, true);
    }
    if (mpRoadWorkZone) {
        // The back pointer is cleared only when it still points here, since setSourceZone of
        // another reconstruction may have claimed the zone in the meantime.
        if (mpRoadWorkZone->mpReconstruction == this)
            mpRoadWorkZone->mpReconstruction = nullptr;
        // While borrowed the source zone is on none of the scene's lists: this item is its only
        // keeper. (The scene may be releasing, without gpScene: the flag decides then.)
        const bool sceneHasIt = gpScene && (gpScene->mlCustomerItem.contains(mpRoadWorkZone) ||
                                            gpScene->mlRemovedCustomerItem.contains(mpRoadWorkZone) ||
                                            gpScene->mlFutureCustomerItem.contains(mpRoadWorkZone));
        if (mbHoldsSourceZone && !sceneHasIt)
            delete mpRoadWorkZone.data();
    }
    for (GRoadWorkZone* zone : {mpBorrowedRoadWorkZone.data(), mpRemainRoadWorkZone.data()})
        if (zone && zone->mpReconstruction == this)
            zone->mpReconstruction = nullptr;
    delete mpReconstruction;
    clearHerringbonePiles();
    delete mpLeftPileLine;
    delete mpRightPileLine;
    delete mpRoadPileLine;
}

GReconstruction* GReconstruction::iToGReconstruction(IReconstruction* reconstruction)
{
    return dynamic_cast<GReconstruction*>(reconstruction);
}

// Releases the former zone before taking the new one, so that at most one source zone points back
// here through this member. A null zone clears the road as well but leaves the base height and the
// z value as they were.
void GReconstruction::setSourceZone(GRoadWorkZone* zone)
{
    if (mpRoadWorkZone && mpRoadWorkZone != zone && mpRoadWorkZone->mpReconstruction == this)
        mpRoadWorkZone->mpReconstruction = nullptr;
    mpRoadWorkZone = zone;
    mpRoad = zone ? zone->road() : nullptr;
    if (zone)
        zone->mpReconstruction = this;
    if (mpRoad) {
        // The road's height is kept for revertInSimu, which gives it to the restored points. The
        // item itself lies 0.001 above the road so that it is drawn over it.
        mrBaseZ = mpRoad->v3z(Default);
        setZValue(mrBaseZ + 0.001);
        if (GLink* link = originLink())
            mbLinkWithoutPointJson = link->mpLink->centerLinePointsJson.isEmpty();
    }
    mPolygon = boundingPolygon();
}

// Makes the zone's road the borrowed one and copies the zone's limit into the record, in the
// record's own unit. Passing null clears the zone only; the borrowed road stays, so borrowedLink
// can still answer.
void GReconstruction::setLimitedZone(GLimitedZone* zone)
{
    mpLimitedZone = zone;
    mbHoldsLimitedZone = false;
    if (!zone)
        return;
    mpBorrowedRoad = zone->road();
    if (mpReconstruction && zone->record())
        mpReconstruction->passagewayLimitedSpeed = zone->record()->limitSpeed;
}

RoadWorkZone* GReconstruction::sourceRecord() const
{
    return mpRoadWorkZone ? mpRoadWorkZone->record() : nullptr;
}

GLink* GReconstruction::originLink() const
{
    return ZoneGeometry::asLink(mpRoad);
}

GLink* GReconstruction::borrowedLink() const
{
    return ZoneGeometry::asLink(mpBorrowedRoad);
}

// Gives 0 when no id source is set, the same value the default source returns on failure.
long GReconstruction::newId(const QString& table) const
{
    return mIdSource ? mIdSource(table) : 0;
}

// With keepForUndo false the item is also taken out, and the caller then has to keep it or delete
// it: borrowLanes keeps the source zone, adjustLimitedWorkZoneLanes deletes the limited zone.
// Without a scene nothing happens.
void GReconstruction::removeFromScene(CustomerGraphicsObject* item, bool keepForUndo)
{
    if (!item || !gpScene)
        return;
    gpScene->removeCustomerItem(item, nullptr, false);
    if (!keepForUndo)
        gpScene->takeOutCustomerItem(item);
}

// The zone is not deleted, it goes off the scene in the form kept for undo. Clearing the caller's
// pointer makes a second call harmless, which matters because closePassageway and revertInSimu can
// both drop the remaining zone.
void GReconstruction::dropGeneratedZone(QPointer<GRoadWorkZone>& zone)
{
    if (zone) {
        removeFromScene(zone, true);
        zone->setLogosRemoved(true);
    }
    zone = nullptr;
}

// --- Borrowing ---

bool GReconstruction::borrowLanes(bool rebuild)
{
    // Runs the whole diversion in a fixed order, each step using what the one before stored. With
    // rebuild the undiverted lane points are recorded anew and the connectors are rebuilt; the
    // constructor passes false and so keeps the points already in the record. False means that a
    // record, link or zone is lacking, or that there is no lane to borrow.
    if (!mpReconstruction)
        return false;
    miBorrowedNum = mpReconstruction->borrowedNum;
    if (!adjustLimitedWorkZoneLanes())
        return false;
    GLink* link = originLink();
    RoadWorkZone* source = sourceRecord();
    if (!link || !source || !borrowedLink())
        return false;
    // Must run before the link's lanes change: it stores their present lines, and revert later
    // restores the link from exactly these points.
    if (rebuild)
        createPassagewayLanePoint();
    // Sets mrPassagewayStart and mrPassagewayEnd and moves the limited zone. The lane computation
    // in the next call reads all three, so the two calls cannot be swapped.
    adjustPassageway();
    calcMovedPassagewayLanePoint();
    const double passage = mpReconstruction->passagewayLength;
    // Example: a passage of 120 m and a limited zone of 200 m give a control length of 440 m and
    // ask for a cognition length of 60 m. The setters apply their own lower bounds, so a short
    // passage can end up with a longer cognition length.
    mpLimitedZone->setControlLength(2 * passage + mpLimitedZone->zoneLength(Default));
    mpLimitedZone->setCoginitionLength(0.5 * passage);
    source->duration = mpReconstruction->endDateTime;
    mpLimitedZone->record()->duration = mpReconstruction->endDateTime + 10000;
    // The source zone leaves the scene but stays alive here until a revert puts it back.
    mpRoadWorkZone->setLogosRemoved(true);
    // Qt deletes a graphics item together with its parent. Without this detachment the source zone
    // would go with its parent item, although a revert needs it back.
    mpRoadWorkZone->setParentItem(nullptr);
    removeFromScene(mpRoadWorkZone, false);
    // Tells the destructor that the source zone belongs to this item for now; revert clears it
    // when the scene takes the zone back.
    mbHoldsSourceZone = true;
    // Vertices, centre line and lanes are set from mlCenterPoints and mlLanePoints, which the
    // computation above has just filled. revert repeats the same sequence with the restored
    // points, so a change here belongs there too.
    rebuildOriginVertices();
    link->adjust();
    link->mpLink->buildCenterLinePoints(mlCenterPoints);
    link->reBuildGLanes(mlLanePoints);
    // The ends of the lanes may have moved, so the connectors on both sides are rebuilt. Their
    // areas are collected first and united once each, after all connectors are done, since one
    // area can hold several of them.
    if (rebuild) {
        QList<GConnector*> connectors = link->mlFromGConnector + link->mlToGConnector;
        QList<GConnectorArea*> areas;
        for (GConnector* connector : connectors) {
            connector->buildGLaneConnectors();
            connector->adjust();
            if (gpScene)
                for (GConnectorArea* area : gpScene->mlGConnectorArea)
                    if (area->gConnectors().contains(connector) && !areas.contains(area))
                        areas.append(area);
        }
        for (GConnectorArea* area : areas)
            area->unitGConnectors();
    }
    // Comes after the lanes are rebuilt, because the generated zones are laid along the link's new
    // lane lines. The piles follow, as their road line depends on whether a remaining zone exists.
    adjustOriginRoadWorkZone();
    calcHerringbonePile3D();
    // The generated zones were given the source zone's speed limit; here it is replaced by the
    // passageway's, and their duration follows the reconstruction's end.
    for (GRoadWorkZone* zone : {mpBorrowedRoadWorkZone.data(), mpRemainRoadWorkZone.data()}) {
        if (!zone)
            continue;
        zone->record()->duration = int(mpReconstruction->endDateTime);
        zone->record()->limitSpeed = mpReconstruction->passagewayLimitedSpeed;
    }
    // While lanes are borrowed, neither link, generated zone nor limited zone may be selected or
    // dragged, as an edit would no longer fit the computed lines. revert gives both links their
    // handles back.
    setGLinkEffect(link, false);
    setGLinkEffect(borrowedLink(), false);
    for (GRoadWorkZone* zone : {mpBorrowedRoadWorkZone.data(), mpRemainRoadWorkZone.data()}) {
        if (!zone)
            continue;
        zone->setFlag(ItemIsSelectable, false);
        for (GVertex* handle : {zone->startVertex(), zone->endVertex()})
            if (handle)
                handle->setVisible(false);
    }
    mpLimitedZone->setFlag(ItemIsSelectable, false);
    mpLimitedZone->setHandlesVisible(false);
    // Stored with release order after the geometry is in place, so that a thread which sees the
    // value through an acquire load also sees the new lanes.
    mbPassagewayClosed.store(false, std::memory_order_release);
    mbRevertedInSimu.store(false, std::memory_order_release);
    adjust();
    return true;
}

// Makes the link's vertex line follow mlCenterPoints. The first and last Vertex objects are kept
// and only moved; the inner ones are deleted and created anew with fresh ids. Example: six centre
// points give the two kept ends and four new vertices. With fewer than two points on either side
// nothing is changed.
void GReconstruction::rebuildOriginVertices()
{
    miSkippedVertices = 0;
    GLink* link = originLink();
    if (!link || mlCenterPoints.size() < 2 || link->mpLink->mlVertex.size() < 2)
        return;
    QList<Vertex*>& vertices = link->mpLink->mlVertex;
    Vertex* first = vertices.first();
    Vertex* last = vertices.last();
    for (int n = 1; n + 1 < vertices.size(); ++n)
        delete vertices.at(n);
    vertices = {first, last};
    auto take = [](Vertex* v, const QVector3D& p) {
        v->x = p.x();
        v->y = p.y();
        v->z = p.z();
    };
    take(first, mlCenterPoints.first());
    take(last, mlCenterPoints.last());
    for (int n = 1; n + 1 < mlCenterPoints.size(); ++n) {
        const long vertexId = newId(QStringLiteral("Vertex"));
        // A point without an id is skipped and counted rather than stored under an invalid id, so
        // the vertex line can have fewer points than the centre line.
        if (vertexId <= 0) {
            ++miSkippedVertices;
            qWarning().noquote() << "reconstruction" << id() << ": no vertex id for centre point" << n << "of link"
                                 << link->id() << "; the point is left out of the vertex line";
            continue;
        }
        auto* vertex = new Vertex(vertexId, mlCenterPoints.at(n).x(), mlCenterPoints.at(n).y());
        vertex->z = mlCenterPoints.at(n).z();
        // Inserting before the last element keeps the end vertex last and the inner ones in the
        // order of the centre points.
        vertices.insert(vertices.size() - 1, vertex);
    }
    link->buildSelf();
}

// Gives the limited zone the last miBorrowedNum lanes of its link. Example: with four lanes,
// borrowing two selects lanes 2 and 3; a number above the lane count is cut to all lanes by the
// lower bound of 0. The former entries are deleted, so no pointer to them may be kept.
bool GReconstruction::adjustLimitedWorkZoneLanes()
{
    if (!mpLimitedZone || !mpLimitedZone->record())
        return false;
    LimitedZone* record = mpLimitedZone->record();
    qDeleteAll(record->lanes);
    record->lanes.clear();
    GLink* link = ZoneGeometry::asLink(mpLimitedZone->road());
    const int n = link ? link->mlGLane.size() : 0;
    for (int index = std::max(0, n - miBorrowedNum); index < n; ++index)
        record->lanes.append(new ZoneLane(int(record->limitedZoneId), index, -1));
    // Without a link, or with a borrowed number of 0, there is no lane to limit. The zone is then
    // taken out of the scene and deleted, and the false result stops borrowLanes before it uses
    // the zone.
    if (record->lanes.isEmpty()) {
        GLimitedZone* zone = mpLimitedZone;
        mpLimitedZone = nullptr;
        removeFromScene(zone, false);
        delete zone;
        return false;
    }
    mpLimitedZone->adjust();
    // The start stamp is set just for a deferred borrow and when a simulation interface exists;
    // otherwise the zone keeps the stamp it has.
    if (mbDeferBorrow && gpKovaInterface && gpKovaInterface->simuInterface())
        mpLimitedZone->setSimuStartStamp(gpKovaInterface->simuInterface()->simuTimeIntervalWithAcceMutiples());
    return true;
}

// Replaces the stored points with the current left, centre and right lines of each lane of the
// link, not just of the lanes to be moved. Example: three lanes with ten points per line give 90
// records.
void GReconstruction::createPassagewayLanePoint()
{
    GLink* link = originLink();
    if (!link || !mpReconstruction)
        return;
    qDeleteAll(mpReconstruction->passagewayLanePoints);
    mpReconstruction->passagewayLanePoints.clear();
    for (GLane* lane : link->mlGLane) {
        const QList<QVector3D> lines[3] = {lane->leftBreakPoint3Ds(), lane->centerBreakPoint3Ds(),
                                           lane->rightBreakPoint3Ds()};
        for (int status = 0; status < 3; ++status) {
            for (int n = 0; n < lines[status].size(); ++n) {
                auto* point = new PassagewayLanePoint;
                point->passagewayLanePointId = int(newId(QStringLiteral("PassagewayLanePoint")));
                point->reconstructionId = mpReconstruction->reconstructionId;
                point->laneId = int(lane->id());
                point->status = status;
                point->x = lines[status].at(n).x();
                point->y = lines[status].at(n).y();
                point->z = lines[status].at(n).z();
                // The position within its own line; revert uses it as the slot to write the point
                // back to, so it must count from 0 without gaps.
                point->number = n;
                mpReconstruction->passagewayLanePoints.append(point);
            }
        }
    }
}

// Works out where the passageway leaves and rejoins the origin link, then fits the limited zone on
// the borrowed link between the two curves. Distances are measured along the lanes of the source
// zone.
void GReconstruction::adjustPassageway()
{
    GLink* link = originLink();
    if (!link || !sourceRecord() || !mpLimitedZone)
        return;
    const RoadWorkZone& z = *sourceRecord();
    const QList<QPointF> zLine = ZoneGeometry::referenceLine(link, ZoneGeometry::laneNumbers(z.lanes));
    const double s = z.location;
    // Example in metres: for a zone at 500 with an up buffer of 50 and an up transition of 40, the
    // start is 410 with the transition shown, 440 with just the buffer shown and 480 with neither.
    if (z.dispUpTransitionLogo)
        mrPassagewayStart = s - z.upBufferLength - z.upTransitionLength;
    else if (z.dispBufferLogo)
        mrPassagewayStart = s - z.upBufferLength - NetUnits::metresToPixels(10);
    else
        mrPassagewayStart = s - NetUnits::metresToPixels(20);
    // With a zone of 200 m at 500 and a down transition of 30 m, the end is 730 when the
    // transition is shown and 720 when it is not.
    mrPassagewayEnd =
        s + z.zoneLength + (z.dispDownTransitionLogo ? z.downTransitionLength : NetUnits::metresToPixels(20));
    mrRestLength = link->length(Default) - mrPassagewayEnd;

    const QList<QPointF> wLine =
        ZoneGeometry::referenceLine(borrowedLink(), ZoneGeometry::laneNumbers(mpLimitedZone->record()->lanes));
    QPointF c, d, p1, p2;
    int ic = -1, id = -1, i1 = -1, i2 = -1;
    // A start before the link's beginning or an end past its end stops here: the distances are
    // already set, but the limited zone has not been moved.
    if (!pointOn(zLine, mrPassagewayStart, c, ic) || !pointOn(zLine, mrPassagewayEnd, d, id))
        return;
    const double p = mpReconstruction->passagewayLength;
    const double dc = tools().distToFirstPoint(c, zLine);
    const double dd = tools().distToFirstPoint(d, zLine);
    // p1 lies one passage length after the start c, p2 one passage length before the end d.
    // Example: c at 410, d at 730 and a passage of 100 give p1 at 510 and p2 at 630, leaving the
    // curves 100 on each side.
    tools().getPointAndIndexByPointAndDist(c, p, zLine, p1, i1);
    tools().getPointAndIndexByPointAndDist(c, dd - dc - p, zLine, p2, i2);
    if (wLine.size() < 2 || !mpLimitedZone->startVertex() || !mpLimitedZone->endVertex())
        return;
    int k = -1;
    // The borrowed link runs the other way, so the point farther along the origin link, p2,
    // becomes the zone's start and p1 its end. adjust then takes the zone's extent from the
    // handles.
    mpLimitedZone->startVertex()->setPos(footOn(p2, wLine, k));
    mpLimitedZone->endVertex()->setPos(footOn(p1, wLine, k));
    mpLimitedZone->adjust();
}

// Computes the curve that joins two lines. The points e on F and f on T lie beyond the curve's
// ends and give the direction in which it leaves `from` and reaches `to`. The result has at least
// two points, which the splicing and the edge lists rely on.
void GReconstruction::passagewayCurvature(QPointF from, QPointF to, int i, int j, const QList<QPointF>& F,
                                          const QList<QPointF>& T, QList<QPointF>& out, int count) const
{
    out.clear();
    const double closeEnd = NetUnits::metresToPixels(0.001);
    QPointF e = from, f = to;
    if (!F.isEmpty()) {
        i = std::clamp(i, 0, int(F.size()) - 1);
        e = F.at(i);
        // A direction point within 1 mm of the curve's end gives no direction, so the neighbour
        // farther out is used if the line has more than three points and such a neighbour exists.
        // The same is done for f at the other end.
        if (tools().distanceTwoPoint(e, from) < closeEnd && F.size() > 3 && i >= 1)
            e = F.at(i - 1);
    }
    if (!T.isEmpty()) {
        j = std::clamp(j, 0, int(T.size()) - 1);
        f = T.at(j);
        if (tools().distanceTwoPoint(f, to) < closeEnd && T.size() > 3 && j + 1 < T.size())
            f = T.at(j + 1);
    }
    const double span = tools().distanceTwoPoint(from, to);
    // The ends practically coincide, so there is nothing to bend; the two points themselves are
    // returned.
    if (span < NetUnits::metresToPixels(0.000001)) {
        out = {from, to};
        return;
    }
    // The offset grows with the gap, 2.93 m for ends 10 m apart, so short and long passages get
    // curves of similar form. A positive count requests that number of points; otherwise the
    // number follows from the geometry.
    const double h = 0.293 * span;
    if (count > 0)
        tools().curvature2(e, from, to, f, h, out, count);
    else
        tools().curvature(e, from, to, f, h, h, out, NetUnits::metresToPixels(5));
    if (out.size() < 2)
        out = {from, to};
}

// Computes the lane lines of the diverted link into mlLanePoints and, on the way, the edges of the
// passageway. It reads the lanes as they are now and changes neither link, so it has to run before
// borrowLanes rebuilds the origin link. When either link has fewer lanes than are borrowed it
// returns with the former results untouched.
void GReconstruction::calcMovedPassagewayLanePoint()
{
    GLink* origin = originLink();
    GLink* borrowed = borrowedLink();
    if (!origin || !borrowed || !mpLimitedZone)
        return;
    const int n1 = origin->mlGLane.size();
    const int n2 = borrowed->mlGLane.size();
    const int b = miBorrowedNum;
    if (b <= 0 || n1 - b < 0 || n2 - b < 0 || n1 == 0 || n2 == 0)
        return;
    mlLanePoints.clear();
    for (GLane* lane : origin->mlGLane)
        mlLanePoints.append(LanePoints{{"center", lane->centerBreakPoint3Ds()},
                                       {"left", lane->leftBreakPoint3Ds()},
                                       {"right", lane->rightBreakPoint3Ds()}});
    // The undiverted lines, kept apart because mlLanePoints is overwritten below. The staying
    // lanes are projected onto them, and revertInSimu returns the moved lanes to them.
    mlOriginLanePoints = mlLanePoints;
    const double zoneFrom = mpLimitedZone->location(Default);
    const double zoneTo = zoneFrom + mpLimitedZone->zoneLength(Default);

    for (int k = 0; k < b; ++k) {
        // The lanes are paired in mirrored order because the links run in opposite directions.
        // Example: with three lanes on each link and two borrowed, lane 2 goes to target lane 1
        // and lane 1 to target lane 2, so the diverted lanes do not cross.
        GLane* moved = ZoneGeometry::laneByNumber(origin, n1 - 1 - k);
        GLane* target = ZoneGeometry::laneByNumber(borrowed, n2 - b + k);
        if (!moved || !target)
            continue;
        const QList<QPointF> M = moved->centerBreakPoints();
        const QList<QPointF> ML = moved->leftBreakPoints();
        const QList<QPointF> MR = moved->rightBreakPoints();
        const QList<QVector3D> M3 = moved->centerBreakPoint3Ds();
        const QList<QVector3D> ML3 = moved->leftBreakPoint3Ds();
        const QList<QVector3D> MR3 = moved->rightBreakPoint3Ds();
        const QList<QPointF> T = target->centerBreakPoints();
        const QList<QVector3D> T3 = target->centerBreakPoint3Ds();

        // The target's centre between the limited zone's ends, walked against its direction.
        QPointF A, B;
        // Positions are looked up separately on the 2D and the 3D line, each with its own segment
        // index. If one of the four points lies outside its line, this lane is skipped and keeps
        // its present lines.
        int ia = -1, ib = -1;
        QVector3D A3, B3;
        int ia3 = -1, ib3 = -1;
        if (!pointOn(T, zoneFrom, A, ia) || !pointOn(T, zoneTo, B, ib) ||
            !ZoneGeometry::pointAt(T3, zoneFrom, A3, ia3) || !ZoneGeometry::pointAt(T3, zoneTo, B3, ib3))
            continue;
        // S runs in the travel direction of the diverted lane: its first point B is where the
        // entry curve arrives, its last point A is where the exit curve starts.
        const QList<QPointF> S = reversedStretch(T, A, ia, B, ib);
        const QList<QVector3D> S3 = reversedStretch(T3, A3, ia3, B3, ib3);

        // The passageway ends on the moved lane.
        QPointF C, D;
        int ic = -1, id = -1;
        QVector3D C3, D3;
        int ic3 = -1, id3 = -1;
        if (!pointOn(M, mrPassagewayStart, C, ic) || !pointOn(M, mrPassagewayEnd, D, id) ||
            !ZoneGeometry::pointAt(M3, mrPassagewayStart, C3, ic3) ||
            !ZoneGeometry::pointAt(M3, mrPassagewayEnd, D3, id3))
            continue;
        int iCL3 = -1, iDL3 = -1, iCR3 = -1, iDR3 = -1;
        const QVector3D CL3 = footOn3D(C3, ML3, iCL3), DL3 = footOn3D(D3, ML3, iDL3);
        const QVector3D CR3 = footOn3D(C3, MR3, iCR3), DR3 = footOn3D(D3, MR3, iDR3);
        // iC and iD are segments of the right border, yet they also cut the centre and the left
        // line further down. This holds only as long as the three lines of a lane have matching
        // points.
        int iC = -1, iD = -1, iCL = -1, iDL = -1;
        const QPointF CR = footOn(C, MR, iC), DR = footOn(D, MR, iD);
        const QPointF CL = footOn(C, ML, iCL), DL = footOn(D, ML, iDL);

        // Centre curves; the later lanes take the first lane's point counts.
        QList<QPointF> entry, exit;
        // The first lane, k = 0, lets the curve choose its number of points; the following lanes
        // ask for the same number, so that neighbouring lanes stay comparable point by point.
        const int entryCount = k == 0 ? -1 : miStartCurveCount;
        const int exitCount = k == 0 ? -1 : miEndCurveCount;
        passagewayCurvature(C, S.first(), iCR3, 1, M, S, entry, entryCount);
        passagewayCurvature(S.last(), D, S.size() - 2, iDR3 + 1, S, M, exit, exitCount);
        if (k == 0) {
            miStartCurveCount = entry.size() < 1 ? -1 : entry.size();
            miEndCurveCount = exit.size() < 1 ? -1 : exit.size();
        }

        // Border stretches (the target runs the other way: its right border is our left).
        const QList<QPointF> TL = target->leftBreakPoints(), TR = target->rightBreakPoints();
        const QList<QVector3D> TL3 = target->leftBreakPoint3Ds(), TR3 = target->rightBreakPoint3Ds();
        QList<QPointF> leftStretch, rightStretch;
        QList<QVector3D> leftStretch3, rightStretch3;
        int dummy = -1;
        // Each border point is the foot of a centre point, so both border stretches have as many
        // points as the centre stretch, whatever the target's own borders look like.
        for (const QPointF& p : S) {
            leftStretch.append(footOn(p, TR, dummy));
            rightStretch.append(footOn(p, TL, dummy));
        }
        for (const QVector3D& p : S3) {
            leftStretch3.append(footOn3D(p, TR3, dummy));
            rightStretch3.append(footOn3D(p, TL3, dummy));
        }
        QList<QPointF> leftEntry, leftExit, rightEntry, rightExit;
        // The border curves ask for the point count of the centre curves, for the same reason as
        // above: left, centre and right of a lane should correspond by index.
        passagewayCurvature(CL, leftStretch.first(), iCL, 1, ML, leftStretch, leftEntry, entry.size());
        passagewayCurvature(leftStretch.last(), DL, leftStretch.size() - 2, iDL + 1, leftStretch, ML, leftExit,
                            exit.size());
        passagewayCurvature(CR, rightStretch.first(), iC, 1, MR, rightStretch, rightEntry, entry.size());
        passagewayCurvature(rightStretch.last(), DR, rightStretch.size() - 2, iD + 1, rightStretch, MR, rightExit,
                            exit.size());

        // The new 3D lines.
        const QList<QVector3D> centre3 = spliced(M3, iC, ZoneGeometry::v3sOfMiddle(C3, S3.first(), entry), S3,
                                                 ZoneGeometry::v3sOfMiddle(S3.last(), D3, exit), iD);
        const QList<QVector3D> leftEntry3 = ZoneGeometry::v3sOfMiddle(CL3, leftStretch3.first(), leftEntry);
        const QList<QVector3D> leftExit3 = ZoneGeometry::v3sOfMiddle(leftStretch3.last(), DL3, leftExit);
        const QList<QVector3D> rightEntry3 = ZoneGeometry::v3sOfMiddle(CR3, rightStretch3.first(), rightEntry);
        const QList<QVector3D> rightExit3 = ZoneGeometry::v3sOfMiddle(rightStretch3.last(), DR3, rightExit);
        // All three lines are cut at the same iC and iD and carry stretches of equal size, which
        // keeps them parallel by index.
        const QList<QVector3D> left3 = spliced(ML3, iC, leftEntry3, leftStretch3, leftExit3, iD);
        const QList<QVector3D> right3 = spliced(MR3, iC, rightEntry3, rightStretch3, rightExit3, iD);

        // The last lane of the loop borders on the lanes that stay. Its new right border is one
        // side of the passageway's outline; the other side is its former right border between CR
        // and DR. With a single borrowed lane this block and the one for k = 0 both run.
        if (k == b - 1) {
            mlRightEdge = edgeOf(rightEntry, rightStretch, rightExit);
            mlRightEdge3D = edgeOf(rightEntry3, rightStretch3, rightExit3);
            mlRoadEdge = {CR};
            for (int n = iC + 1; n <= iD && n < MR.size(); ++n)
                mlRoadEdge.append(MR.at(n));
            mlRoadEdge.append(DR);
            // The 3D edge uses the indices found on the 3D border, which may differ from those of
            // the 2D border.
            mlRoadEdge3D = {CR3};
            for (int n = iCR3 + 1; n <= iDR3 && n < MR3.size(); ++n)
                mlRoadEdge3D.append(MR3.at(n));
            mlRoadEdge3D.append(DR3);
            mlPileRightEdge = mlRightEdge;
            mlPileRoadEdge = mlRoadEdge;
        }
        // The first lane is the outermost on the borrowed link, so its left border is the
        // passageway's left edge, along which the left piles stand.
        if (k == 0) {
            mlLeftEdge = edgeOf(leftEntry, leftStretch, leftExit);
            mlLeftEdge3D = edgeOf(leftEntry3, leftStretch3, leftExit3);
        }
        mlLanePoints[n1 - 1 - k] = LanePoints{{"center", centre3}, {"left", left3}, {"right", right3}};
    }

    // The lanes that stay follow the outermost moved lane point by point.
    const QList<QVector3D> guide = mlLanePoints.at(n1 - 1).value("center");
    // Each point of the guide is projected onto the lane's own undiverted line. The lane keeps its
    // course but gets the guide's number of points: a guide of 40 points gives 40 points on each
    // of its three lines.
    for (int i = 0; i < n1 - b; ++i) {
        LanePoints& lane = mlLanePoints[i];
        for (const char* key : {"left", "right", "center"}) {
            const QList<QVector3D> own = mlOriginLanePoints.at(i).value(key);
            QList<QVector3D> followed;
            int seg = -1;
            for (const QVector3D& p : guide)
                followed.append(footOn3D(p, own, seg));
            lane[key] = followed;
        }
    }
    updateLinkBreakPoints();
}

// Picks the middle of the road as the centre line. Example: with three lanes it is the centre of
// lane 1, with four lanes the right border of lane 2. revert applies the same choice to the stored
// points, so both must agree.
void GReconstruction::updateLinkBreakPoints()
{
    GLink* link = originLink();
    if (!link)
        return;
    const int n = link->mlGLane.size();
    if (n / 2 >= mlLanePoints.size())
        return;
    mlCenterPoints = mlLanePoints.at(n / 2).value(n % 2 == 1 ? "center" : "right");
}

// Replaces the source zone by one zone on the moved lanes and, if it closes more lanes than are
// borrowed, a second one on the rest. Example: three closed lanes with one borrowed leave the
// first two entries to the remaining zone and the third to the borrowed zone.
void GReconstruction::adjustOriginRoadWorkZone()
{
    RoadWorkZone* source = sourceRecord();
    GLink* link = originLink();
    if (!source || !link)
        return;
    const QList<ZoneLane*>& entries = source->lanes;
    const int remaining = int(entries.size()) - miBorrowedNum;
    if (remaining < 1) {
        mpBorrowedRoadWorkZone = createBorrowedRoadWorkZone();
    } else {
        const QList<ZoneLane*> kept = entries.mid(0, remaining);
        const QList<ZoneLane*> moved = entries.mid(remaining);
        const QList<QPointF> keptLine = ZoneGeometry::referenceLine(link, ZoneGeometry::laneNumbers(kept));
        mpRemainRoadWorkZone = createBorrowedRoadWorkZone(keptLine, false, remaining, kept);
        if (GRoadWorkZone* zone = mpRemainRoadWorkZone) {
            // One closed stretch over the source zone's up buffer, work area and down transition.
            RoadWorkZone* r = zone->record();
            // The order of the additions matters, as the second uses the result of the first.
            // Example: buffer 50, transition 40, zone 200 and down transition 30 give a buffer of
            // 90, then lengths of 290 and 320. For a location s the stretch runs from s - 90 to s
            // + 230.
            r->upBufferLength += r->upTransitionLength;
            r->zoneLength += r->upBufferLength;
            r->zoneLength += r->downTransitionLength;
            const double s = r->location;
            const double u = r->upBufferLength;
            QPointF start, end;
            int segment = -1;
            if (zone->startVertex() && zone->endVertex() && pointOn(keptLine, s - u, start, segment) &&
                pointOn(keptLine, s - u + r->zoneLength, end, segment)) {
                // The new ends are written into the handles' vertices, so that the adjust call
                // below works with the extended stretch.
                for (auto [handle, p] : {std::pair{zone->startVertex(), start}, std::pair{zone->endVertex(), end}}) {
                    handle->vertex()->x = p.x();
                    handle->vertex()->y = p.y();
                }
            }
            // These parts are now inside the zone's own length; left in place they would be
            // counted a second time.
            r->dispUpCautionLogo = r->dispUpTransitionLogo = r->dispBufferLogo = false;
            r->dispDownTransitionLogo = r->dispTerminationLogo = false;
            r->upCautionLength = r->upTransitionLength = r->upBufferLength = 0;
            r->downTransitionLength = r->downTerminationLength = 0;
            zone->adjust();
            // Half the passage length but at least 20 m: a passage of 100 m gives 50 m, one of 30
            // m gives 20 m. The up transition is shown only when more than this plus 30 m of road
            // lies before the zone, in the example more than 80 m.
            const double t = std::max(NetUnits::metresToPixels(20),
                                      0.5 * (mpReconstruction ? mpReconstruction->passagewayLength : 0));
            if (s - u > NetUnits::metresToPixels(30) + t) {
                zone->mbBroachSwitch = true;
                zone->mbTransitionSwitch = true;
                r->dispUpTransitionLogo = true;
                r->upTransitionLength = t;
                zone->adjust();
            }
        }
        const QList<QPointF> movedLine = ZoneGeometry::referenceLine(link, ZoneGeometry::laneNumbers(moved));
        mpBorrowedRoadWorkZone = createBorrowedRoadWorkZone(movedLine, true, miBorrowedNum, moved);
    }
    if (mpBorrowedRoadWorkZone) {
        mpBorrowedRoadWorkZone->setLogoNames(mpRoadWorkZone->logoNames());
        mpBorrowedRoadWorkZone->adjust();
    }
}

// Builds a zone on the given lanes that covers the same place as the source zone, adds it to the
// scene and links it to this item. The source zone's handles are projected onto the new line
// because the line may differ in length and course from the one the source was measured on.
GRoadWorkZone* GReconstruction::createBorrowedRoadWorkZone(const QList<QPointF>& line, bool borrowed, int,
                                                           const QList<ZoneLane*>& lanes)
{
    RoadWorkZone* source = sourceRecord();
    if (!source || !mpRoadWorkZone)
        return nullptr;
    // Where the source zone's two ends fall on the new line.
    double a = 0;
    double b = 0;
    if (line.size() >= 2 && mpRoadWorkZone->startVertex() && mpRoadWorkZone->endVertex()) {
        for (auto [handle, dist] :
             {std::pair{mpRoadWorkZone->startVertex(), &a}, std::pair{mpRoadWorkZone->endVertex(), &b}}) {
            int segment = -1;
            const QPointF foot = footOn(QPointF(handle->vertex()->x, handle->vertex()->y), line, segment);
            *dist = tools().distToFirstPoint(foot, line, segment);
        }
    }
    auto* record = new RoadWorkZone();
    record->roadWorkZoneId = newId(QStringLiteral("RoadWorkZone"));
    // Kept without an id all the same (the zone is needed while borrowed), but it cannot be saved.
    if (record->roadWorkZoneId <= 0)
        qWarning().noquote() << "reconstruction" << id()
                             << ": no id for a replacement road-work zone; it will not be saved";
    record->name = QString::number(record->roadWorkZoneId);
    record->roadID = source->roadID;
    record->roadName = source->roadName;
    record->roadType = QStringLiteral("link");
    // The minimum and the absolute difference make the order of the two handles irrelevant: feet
    // at 320 and 120 give location 120 and length 200. A line of fewer than two points leaves both
    // at 0.
    record->location = std::min(a, b);
    record->zoneLength = std::abs(a - b);
    record->limitSpeed = source->limitSpeed;
    record->createCPUTime = source->createCPUTime;
    record->borrowed = borrowed;
    // The entries are copied, not shared, because each record deletes or replaces its own.
    for (const ZoneLane* lane : lanes)
        record->lanes.append(new ZoneLane(int(record->roadWorkZoneId), lane->laneNumber, -1));

    auto* zone = new GRoadWorkZone(record, true, nullptr);
    zone->mbBroachSwitch = borrowed;
    // The switches and lengths are set once the zone exists and before adjust, which has to see
    // them.
    record->dispUpCautionLogo = record->dispUpTransitionLogo = record->dispBufferLogo = true;
    record->dispDownTransitionLogo = record->dispTerminationLogo = true;
    record->upCautionLength = source->upCautionLength;
    record->upTransitionLength = source->upTransitionLength;
    record->upBufferLength = source->upBufferLength;
    record->downTransitionLength = source->downTransitionLength;
    record->downTerminationLength = source->downTerminationLength;
    zone->adjust();
    if (gpScene)
        gpScene->addCustomerItem(zone);
    if (gpKovaInterface && gpKovaInterface->simuInterface())
        zone->mSimuStartStamp = gpKovaInterface->simuInterface()->simuTimeIntervalWithAcceMutiples();
    // The back pointer lets the zone find its reconstruction; the destructor clears it again so
    // that it never outlives this item.
    zone->mpReconstruction = this;
    return zone;
}

// The case in which no closed lane stays behind: one replacement zone covers all lanes of the
// source zone.
GRoadWorkZone* GReconstruction::createBorrowedRoadWorkZone()
{
    RoadWorkZone* source = sourceRecord();
    if (!source)
        return nullptr;
    const QList<QPointF> line = ZoneGeometry::referenceLine(originLink(), ZoneGeometry::laneNumbers(source->lanes));
    // Borrowed: the broach switch stays on, as the zone's constructor set it.
    return createBorrowedRoadWorkZone(line, true, int(source->lanes.size()), source->lanes);
}

void GReconstruction::setGLinkEffect(GLink* link, bool effect)
{
    if (!link)
        return;
    for (GVertex* vertex : link->mlGVertex) {
        vertex->setFlag(ItemIsMovable, effect);
        vertex->setFlag(ItemIsSelectable, effect);
        vertex->setVisible(effect);
    }
    link->setFlag(ItemIsSelectable, effect);
    // A link selected when it lost its effect is unselected at its next paint.
    link->mbEditable = effect;
}

// Counts the different lane ids among the stored points; 0 without a record or without points.
int GReconstruction::calcBorrowedNum() const
{
    QList<int> lanes;
    if (mpReconstruction)
        for (const PassagewayLanePoint* point : mpReconstruction->passagewayLanePoints)
            if (!lanes.contains(point->laneId))
                lanes.append(point->laneId);
    return lanes.size();
}

// --- Undo and run-time changes ---

void GReconstruction::revert(bool removal)
{
    // Puts the link back as createPassagewayLanePoint stored it. Every point goes to its numbered
    // slot in the current lines, then the surplus of the diverted lines is cut off. Example: a
    // diverted line of 40 points with 25 stored ones gets slots 0 to 24 overwritten and is cut
    // after 24. With removal the limited zone goes too and the source zone is shown and selected.
    GLink* link = originLink();
    if (!link || !mpReconstruction)
        return;
    const int n = link->mlGLane.size();
    const QString centreKey = n % 2 == 1 ? QStringLiteral("center") : QStringLiteral("right");
    const int middle = n / 2;
    int highest = -1;
    for (const PassagewayLanePoint* point : mpReconstruction->passagewayLanePoints) {
        GLane* lane = gpScene ? gpScene->findGLaneByLaneID(point->laneId) : nullptr;
        if (!lane || lane->number() < 0 || lane->number() >= mlLanePoints.size())
            continue;
        const char* key = keyOfStatus(point->status);
        if (!key)
            return;
        const QVector3D p(float(point->x), float(point->y), float(point->z));
        // A number past the end is appended, so the stored points of a line have to come in rising
        // order to land in the right place.
        auto put = [&](QList<QVector3D>& list) {
            if (point->number >= 0 && point->number < list.size())
                list[point->number] = p;
            else
                list.append(p);
        };
        put(mlLanePoints[lane->number()][key]);
        highest = std::max(highest, point->number);
        if (lane->number() == middle && centreKey == QLatin1String(key))
            put(mlCenterPoints);
    }
    // One highest number serves for all lines, which requires that the lines were stored with
    // equal point counts.
    for (LanePoints& lane : mlLanePoints)
        for (auto it = lane.begin(); it != lane.end(); ++it)
            it.value() = it.value().mid(0, highest + 1);
    mlCenterPoints = mlCenterPoints.mid(0, highest + 1);
    rebuildOriginVertices();
    link->adjust();
    link->mpLink->buildCenterLinePoints(mlCenterPoints);
    link->reBuildGLanes(mlLanePoints);
    // Restores the JSON to its former state: empty if the link had none when the source zone was
    // set, otherwise rebuilt from the lanes just restored.
    if (mbLinkWithoutPointJson) {
        link->mpLink->centerLinePointsJson = QJsonObject();
    } else {
        for (GLane* lane : link->mlGLane)
            lane->buildJsonPoints();
        link->buildJsonPoints();
    }
    if (removal && mpLimitedZone) {
        removeFromScene(mpLimitedZone, true);
        mpLimitedZone = nullptr;
    }
    // Generated zones and piles belong to the diversion alone; a new borrowLanes creates them
    // again from the source zone.
    dropGeneratedZone(mpRemainRoadWorkZone);
    dropGeneratedZone(mpBorrowedRoadWorkZone);
    removePileLineItem();
    setGLinkEffect(link, true);
    setGLinkEffect(borrowedLink(), true);
    // The source zone returns to the scene unless it is on the list of removed items itself. From
    // then on the scene keeps it, so the flag is cleared and the destructor leaves it alone.
    if (mpRoadWorkZone && gpScene && !gpScene->mlRemovedCustomerItem.contains(mpRoadWorkZone)) {
        gpScene->addCustomerItem(mpRoadWorkZone);
        mbHoldsSourceZone = false;
        if (removal) {
            mpRoadWorkZone->setVisible(true);
            mpRoadWorkZone->setSelected(true);
            mpRoadWorkZone->setLogosRemoved(false);
        }
    }
}

// Takes the moved lanes back to their former course during a run. Unlike revert it keeps the
// number of points: each point is projected onto the old line instead of being replaced, so point
// indices remain usable. Example: with three lanes and two borrowed, lanes 2 and 1 are treated and
// lane 0 is left as it is.
void GReconstruction::revertInSimu()
{
    GLink* link = originLink();
    if (link && mpReconstruction) {
        const int b = mpReconstruction->borrowedNum;
        const int m = mlOriginLanePoints.size();
        for (int e = m - 1; e >= m - b && e >= 0 && e < mlLanePoints.size(); --e) {
            LanePoints& current = mlLanePoints[e];
            for (auto it = current.begin(); it != current.end(); ++it) {
                const QList<QPointF> old = to2D(mlOriginLanePoints.at(e).value(it.key()));
                QList<QVector3D> updated;
                for (const QVector3D& p : it.value()) {
                    QPointF q = p.toPointF();
                    // A point that is already a vertex of the old line is taken as it stands; just
                    // the others are projected.
                    if (!old.contains(q)) {
                        int seg = -1;
                        q = footOn(q, old, seg);
                    }
                    updated.append(QVector3D(float(q.x()), float(q.y()), float(mrBaseZ)));
                }
                it.value() = updated;
            }
        }
        updateLinkBreakPoints();
        if (mlCenterPoints.size() > 1) {
            QList<Vertex*>& vertices = link->mpLink->mlVertex;
            // The vertices are moved in place and none is created or deleted, so pointers to them
            // stay valid. The smaller count limits the loop because rebuildOriginVertices may have
            // left points out.
            for (int n = 0; n < std::min(vertices.size(), mlCenterPoints.size()); ++n) {
                vertices.at(n)->x = mlCenterPoints.at(n).x();
                vertices.at(n)->y = mlCenterPoints.at(n).y();
                vertices.at(n)->z = mlCenterPoints.at(n).z();
            }
        }
        link->adjust();
        link->reBuildGLanes(mlLanePoints);
        if (mpLimitedZone) {
            removeFromScene(mpLimitedZone, false);
            // The zone is now on no scene list but still exists, since the driving logic may hold
            // it; the flag makes the destructor responsible for it.
            mbHoldsLimitedZone = true;
        }
        if (mpBorrowedRoadWorkZone)
            mpBorrowedRoadWorkZone->mbPassageClosed = false;
        dropGeneratedZone(mpBorrowedRoadWorkZone);
        dropGeneratedZone(mpRemainRoadWorkZone);
        removePileLineItem();
    }
    // The flags come last and with release order: a thread that reads the reverted flag with
    // acquire order also sees the geometry written above. They are set even when there was no link
    // to restore.
    mbPassagewayClosed.store(false, std::memory_order_release);
    mbRevertedInSimu.store(true, std::memory_order_release);
}

// Closes the diverted lanes without moving them: the borrowed zone stays and is marked closed,
// while the remaining zone and the piles go. revertInSimu takes the mark back when the lanes
// return.
void GReconstruction::closePassageway()
{
    dropGeneratedZone(mpRemainRoadWorkZone);
    removePileLineItem();
    if (mpBorrowedRoadWorkZone)
        mpBorrowedRoadWorkZone->mbPassageClosed = true;
    mbPassagewayClosed.store(true, std::memory_order_release);
}

// --- Pile lines ---

void GReconstruction::clearHerringbonePiles()
{
    qDeleteAll(mlLeftPiles);
    qDeleteAll(mlRightPiles);
    qDeleteAll(mlRoadPiles);
    mlLeftPiles.clear();
    mlRightPiles.clear();
    mlRoadPiles.clear();
}

// Removes both the drawn lines and the pile objects. The pointers are set to null so that
// calcHerringbonePile3D creates the lines afresh and the destructor does not delete them twice.
void GReconstruction::removePileLineItem()
{
    for (QGraphicsPathItem** line : {&mpLeftPileLine, &mpRightPileLine, &mpRoadPileLine}) {
        delete *line; // a child: deleting takes it off the scene and out of this item
        *line = nullptr;
    }
    clearHerringbonePiles();
}

// Rebuilds the piles along the left edge, the right edge and the road edge. It needs the edge
// lists from calcMovedPassagewayLanePoint and the zones from adjustOriginRoadWorkZone, so it runs
// after both.
void GReconstruction::calcHerringbonePile3D()
{
    clearHerringbonePiles();
    const QList<QVector3D> leftPoints = pilePoints(mlLeftEdge, mlLeftEdge3D);
    const QList<QVector3D> rightPoints = pilePoints(mlPileRightEdge, mlRightEdge3D);
    QList<QPointF> roadLine = mlPileRoadEdge;
    QList<QVector3D> roadLine3D = mlRoadEdge3D;
    // With a remaining zone the road piles follow the border of its lanes instead of the former
    // border of the moved lane.
    if (mpRemainRoadWorkZone)
        remainRoadLine(roadLine, roadLine3D);
    const QList<QVector3D> roadPoints = pilePoints(roadLine, roadLine3D);
    mlLeftPiles = pilesAlong(leftPoints);
    mlRightPiles = pilesAlong(rightPoints);
    GLink* link = originLink();
    const RoadWorkZone* source = sourceRecord();
    // When the source zone closes all lanes of the link, no open lane is left to be separated, so
    // the road edge gets no piles; its line is still drawn.
    const bool coversAll = source && link && source->lanes.size() >= link->mlGLane.size();
    if (!coversAll)
        mlRoadPiles = pilesAlong(roadPoints);
    if (mpRemainRoadWorkZone)
        appendRemainEndPiles();
    // An existing line item is reused with a new path. Too few points give an empty path, which
    // also clears a line drawn earlier.
    auto lineItem = [this](QGraphicsPathItem*& item, const QList<QVector3D>& points) {
        if (!item) {
            item = new QGraphicsPathItem(this);
            item->setPen(QPen(QColor("#FF9900")));
            item->setZValue(zValue());
        }
        item->setPath(pathThrough(points));
    };
    lineItem(mpLeftPileLine, leftPoints);
    lineItem(mpRightPileLine, rightPoints);
    lineItem(mpRoadPileLine, roadPoints);
}

// Replaces the two lines by the right border of the remaining zone's first lane, between the feet
// of the zone's handles. On each early return the caller's lines stay as they were, and they are
// then used unchanged.
void GReconstruction::remainRoadLine(QList<QPointF>& line, QList<QVector3D>& line3D) const
{
    GRoadWorkZone* zone = mpRemainRoadWorkZone;
    const RoadWorkZone* r = zone ? zone->record() : nullptr;
    if (!r || r->lanes.isEmpty() || !zone->startVertex() || !zone->endVertex())
        return;
    GLane* lane = ZoneGeometry::laneByNumber(originLink(), r->lanes.first()->laneNumber);
    if (!lane)
        return;
    const QList<QPointF> border = lane->rightBreakPoints();
    const QList<QVector3D> border3D = lane->rightBreakPoint3Ds();
    // One index is used for both the 2D and the 3D border, so their sizes have to be equal.
    if (border.size() < 2 || border3D.size() != border.size())
        return;
    int is = -1;
    int ie = -1;
    const QPointF s = footOn(QPointF(zone->startVertex()->vertex()->x, zone->startVertex()->vertex()->y), border, is);
    const QPointF e = footOn(QPointF(zone->endVertex()->vertex()->x, zone->endVertex()->vertex()->y), border, ie);
    // The height at s and e is taken between a segment's two ends, so the point after the segment
    // index must exist as well.
    if (is < 0 || ie < 0 || is + 1 >= border.size() || ie + 1 >= border.size())
        return;
    line = {s};
    line3D = {
        QVector3D(float(s.x()), float(s.y()), float(ZoneGeometry::zOfMiddle(border3D.at(is), border3D.at(is + 1), s)))};
    // Example: s on segment 2 and e on segment 5 give s, border points 3, 4 and 5, then e.
    for (int n = is + 1; n <= ie; ++n) {
        line.append(border.at(n));
        line3D.append(border3D.at(n));
    }
    line.append(e);
    line3D.append(
        QVector3D(float(e.x()), float(e.y()), float(ZoneGeometry::zOfMiddle(border3D.at(ie), border3D.at(ie + 1), e))));
}

// Closes the remaining zone across its lanes with one pile before and one after it in each lane.
// It appends to the road piles, so it has to follow their creation in calcHerringbonePile3D.
void GReconstruction::appendRemainEndPiles()
{
    GRoadWorkZone* zone = mpRemainRoadWorkZone;
    if (!zone || mlRoadEdge3D.isEmpty())
        return;
    const RoadWorkZone* r = zone->record();
    const QPolygonF outline = zone->boundingPolygon();
    const int m = outline.size();
    // Assumes an outline that goes up one side and back down the other with equal counts: the
    // first and last points then form one end, the two middle ones the other. With eight points
    // these are 0 and 7, and 3 and 4.
    const double oneAngle = m >= 2 ? tools().calcAnge(outline.first(), outline.last()) : 90;
    const double otherAngle = m >= 2 && m / 2 >= 1 ? tools().calcAnge(outline.at(m / 2 - 1), outline.at(m / 2)) : 90;
    const double euler = ZoneGeometry::eulerOfZ(mlRoadEdge3D.first(), mlRoadEdge3D.last());
    const double twoMetres = NetUnits::metresToPixels(2);
    for (const ZoneLane* entry : r->lanes) {
        GLane* lane = ZoneGeometry::laneByNumber(originLink(), entry->laneNumber);
        if (!lane)
            continue;
        const QList<QPointF> centre = lane->centerBreakPoints();
        const struct
        {
            double dist;
            float z;
            double angle;
        } ends[] = {{r->location - twoMetres, mlRoadEdge3D.first().z(), oneAngle},
                    {r->location + r->zoneLength + twoMetres, mlRoadEdge3D.last().z(), otherAngle}};
        // Example in metres: a zone at 410 of length 320 gets piles at 408 and 732. An end that
        // falls outside the lane gets none.
        for (const auto& end : ends) {
            QPointF p;
            int segment = -1;
            if (!pointOn(centre, end.dist, p, segment))
                continue;
            auto* pile = new HerringbonePile;
            pile->position = QVector3D(float(p.x()), float(p.y()), end.z);
            pile->angle = int(end.angle);
            pile->eulerZ = euler;
            mlRoadPiles.append(pile);
        }
    }
}

// --- Storage ---

bool GReconstruction::insertRecord(QSqlDatabase& db)
{
    // A record without a valid id is refused before anything is written. The reconstruction row
    // goes first, then one row per lane point; the first failure ends the call, and rows already
    // written are not taken back here.
    if (!mpReconstruction || mpReconstruction->reconstructionId <= 0)
        return false;
    const bool withNetId = ZoneRows::keyedByNetwork(gDB);
    const Reconstruction& r = *mpReconstruction;
    // The passageway's speed limit is not among the columns; setLimitedZone takes it from the
    // limited zone again when the object is built.
    if (!ZoneRows::insertRow(db, QStringLiteral("Reconstruction"),
                             {{"reconstructionId", r.reconstructionId},
                              {"roadWorkZoneId", r.roadWorkZoneId},
                              {"limitedZoneId", r.limitedZoneId},
                              {"passagewayLength", r.passagewayLength},
                              {"R", r.R},
                              {"V", r.V},
                              {"phih", r.phih},
                              {"ih", r.ih},
                              {"Da", r.Da},
                              {"Dn", r.Dn},
                              {"Dc", r.Dc},
                              {"length", r.length},
                              {"startDateTime", r.startDateTime},
                              {"endDateTime", r.endDateTime},
                              {"borrowedNum", r.borrowedNum}},
                             withNetId))
        return false;
    for (const PassagewayLanePoint* p : r.passagewayLanePoints) {
        if (!ZoneRows::insertRow(db, QStringLiteral("PassagewayLanePoint"),
                                 {{"passagewayLanePointId", p->passagewayLanePointId},
                                  {"reconstructionId", p->reconstructionId},
                                  {"laneId", p->laneId},
                                  {"status", p->status},
                                  {"x", p->x},
                                  {"y", p->y},
                                  {"z", p->z},
                                  {"number", p->number}},
                                 withNetId))
            return false;
    }
    return true;
}

// --- Accessors ---

int GReconstruction::type() const
{
    return NetItemType::GReconstructionType;
}

long GReconstruction::id()
{
    return mpReconstruction ? mpReconstruction->reconstructionId : -1;
}

long GReconstruction::roadWorkZoneId()
{
    return mpReconstruction ? mpReconstruction->roadWorkZoneId : -1;
}

long GReconstruction::limitedZoneId()
{
    return mpReconstruction ? mpReconstruction->limitedZoneId : -1;
}

double GReconstruction::passagewayLength(UnitOfMeasure unit)
{
    return mpReconstruction ? NetUnits::toUnit(mpReconstruction->passagewayLength, unit) : -1;
}

// Answers the record's endDateTime, the same value borrowLanes gives to the zones as their
// duration.
long GReconstruction::duration()
{
    return mpReconstruction ? mpReconstruction->endDateTime : -1;
}

double GReconstruction::passagewayLimitedSpeed(UnitOfMeasure unit)
{
    // The record holds the speed per second; the factor 3.6 makes it km/h once the length is in
    // metres, so 10 m/s answers 36.
    return mpReconstruction ? NetUnits::toUnit(mpReconstruction->passagewayLimitedSpeed * 3.6, unit) : -1;
}

// Falls back to the borrowed zone when the source zone is gone; that zone was given the source's
// value when it was created.
long long GReconstruction::createCPUTime()
{
    if (RoadWorkZone* source = sourceRecord())
        return source->createCPUTime;
    if (mpBorrowedRoadWorkZone)
        return mpBorrowedRoadWorkZone->record()->createCPUTime;
    return 0;
}

// Lengths and speeds are multiplied by the network's scale, while phih, ih and the lane number go
// through unchanged. Without a record the default-constructed parameters are returned.
Online::DynaReconstructionParam GReconstruction::dynaReconstructionParam()
{
    Online::DynaReconstructionParam param;
    if (!mpReconstruction)
        return param;
    const Reconstruction& r = *mpReconstruction;
    const double scale = NetUnits::scale();
    param.id = r.reconstructionId;
    param.roadWorkZoneId = roadWorkZoneId();
    param.limitedZoneId = r.limitedZoneId;
    param.beBorrowedLinkId = mpBorrowedRoad ? mpBorrowedRoad->id() : -1;
    param.passagewayLength = r.passagewayLength * scale;
    param.passagewayLimitedSpeed = r.passagewayLimitedSpeed * scale;
    param.R = r.R * scale;
    param.V = r.V * scale;
    param.Da = r.Da * scale;
    param.Dn = r.Dn * scale;
    param.Dc = r.Dc * scale;
    param.phih = r.phih;
    param.ih = r.ih;
    param.borrowedNum = r.borrowedNum;
    return param;
}

// The area includes one passage length before the source zone and one after it. Example: a zone at
// 500 of length 200 with a passage of 100 starts at 400 and has a length of 400. Both values are
// in the unit of the records; -1 means that a record is lacking.
double GReconstruction::distToStartPoint()
{
    if (!mpReconstruction || !sourceRecord())
        return -1;
    return sourceRecord()->location - mpReconstruction->passagewayLength;
}

double GReconstruction::length()
{
    if (!mpReconstruction || !sourceRecord())
        return -1;
    return sourceRecord()->zoneLength + 2 * mpReconstruction->passagewayLength;
}

// --- Drawing ---

QPolygonF GReconstruction::boundingPolygon() const
{
    // One side is walked forwards and the other backwards, so that the points form a ring that
    // does not cross itself. The polygon is empty until the passageway has been computed.
    QPolygonF polygon;
    if (mlRightEdge.isEmpty() || mlRoadEdge.isEmpty())
        return polygon;
    for (const QPointF& p : mlRightEdge)
        polygon << p;
    for (int n = mlRoadEdge.size() - 1; n >= 0; --n)
        polygon << mlRoadEdge.at(n);
    return polygon;
}

// Qt must be told before the bounding rectangle changes, and that rectangle depends on mPolygon;
// the other order could leave stale entries in the scene's index.
void GReconstruction::adjust()
{
    prepareGeometryChange();
    mPolygon = boundingPolygon();
}

QPainterPath GReconstruction::shape() const
{
    QPainterPath path;
    path.addPolygon(mPolygon);
    path.closeSubpath();
    return path;
}

QRectF GReconstruction::boundingRect() const
{
    const double m5 = NetUnits::metresToPixels(5);
    const QRectF r = shape().boundingRect().adjusted(-m5, -m5, 2 * m5, 2 * m5);
    QFont font(QStringLiteral("宋体"));
    font.setWeight(75);
    // Qt accepts only point sizes above 0, so the size is held at 1 or more however small the
    // scale makes 2 m.
    font.setPointSizeF(std::max(1.0, NetUnits::metresToPixels(2)));
    const long itemId = mpReconstruction ? mpReconstruction->reconstructionId : -1;
    const QRectF t = QFontMetricsF(font).boundingRect(tr("借道施工%1").arg(itemId));
    return r.united(t).adjusted(-m5, -m5, m5, m5);
}

void GReconstruction::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const bool selected = isSelected();
    const QColor colour = selected ? QColor(Qt::yellow) : QColor(Qt::gray);
    painter->setPen(ItemPainting::metrePen(colour, 0.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(QBrush(colour));
    painter->drawPath(shape());
    drawLabel(painter, selected ? QColor(Qt::red) : QColor(Qt::white), tr("改扩建区域"), true);
}

void GReconstruction::drawLabel(QPainter* painter, const QColor& colour, const QString& text, bool label)
{
    if (!label)
        return;
    QString shown = text;
    const double size = std::max(1.0, NetUnits::metresToPixels(2));
    CustomerNet* net = NetCallees::pluginNet();
    // A plug-in can suppress the label by setting the kind to 0, which empties the text and ends
    // the drawing below.
    if (ItemPainting::hooksConsulted(net)) {
        int kind = 1;
        double fontSize = size;
        net->labelNameAndFont(NetItemType::GReconstructionType, id(), kind, fontSize);
        if (kind == 0)
            shown.clear();
    }
    if (mlRoadEdge.size() < 2 || shown.isEmpty())
        return;
    QPointF half;
    int q = -1;
    // Only the segment index q is needed from the middle of the road edge: its two points give the
    // direction of the text, while the text itself stands at the centroid of the outline.
    if (!pointOn(mlRoadEdge, tools().lengthOfLine(mlRoadEdge) / 2, half, q) || q < 0 || q + 1 >= mlRoadEdge.size())
        return;
    QFont font(QStringLiteral("宋体"));
    font.setWeight(75);
    font.setPointSizeF(size);
    ItemPainting::drawUprightText(painter, ZoneGeometry::polygonCentroid(mPolygon), mlRoadEdge.at(q),
                                  mlRoadEdge.at(q + 1), shown, font, colour);
}

void GReconstruction::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    update();
    CustomerGraphicsObject::mouseReleaseEvent(event);
}
