/*
 * Keeps a road-work zone's record, its two end vertices and its cached polygons in step along a
 * link or connector. calcTeminalVertex goes from the record to the scene: it finds the section,
 * walks location and zoneLength along a reference line and places the vertices. adjust goes the
 * other way, projecting the vertices onto that line and writing the distances back, then refits
 * the signs on a link and rebuilds the polygons. The section pointer must be resolved before
 * either lane lookups or adjust can work, and mbPlacingVertices stops vertex placement from
 * starting another adjust.
 */
#include "GRoadWorkZone.h"

#include <QGraphicsSceneMouseEvent>
#include <QMessageBox>

#include <cmath>

#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaDialogService.h"
#include "LogoManager.h"
#include "NetUnits.h"
#include "NetWords.h"
#include "RoadWorkZone.h"
#include "Vertex.h"
#include "ZoneGeometry.h"
#include "ZoneLane.h"

namespace roadwork_zone {

// Coordinates within 1e-12 of zero: the geometry tools' "nothing found" point.
bool isNullPoint(const QPointF& p)
{
    // Both coordinates must be near zero, so a point such as (0, 5) still counts as found.
    return std::abs(p.x()) < 1e-12 && std::abs(p.y()) < 1e-12;
}

} // namespace roadwork_zone

using namespace roadwork_zone;

// The record must not be null, since it is read at once. The steps below depend on their order:
// section, edge test and sign names, lengths, fit, polygons, and the picture manager last.
GRoadWorkZone::GRoadWorkZone(RoadWorkZone* record, bool generate, QGraphicsItem* parent)
    : CustomerGraphicsObject(parent), mpRoadWorkZone(record)
{
    setFlag(ItemIsSelectable, true);
    setFlag(ItemIsMovable, false);
    // Seconds become milliseconds, so a startTime of 30 gives 30000. The cast comes before the
    // multiplication so that the product is formed in 64 bits.
    mSimuStartStamp = qint64(mpRoadWorkZone->startTime) * 1000;
    mbBorrowed = mpRoadWorkZone->borrowed;

    // This first pass sets mpSection, without which onLinkSection() below would be false and the
    // edge test would be skipped.
    calcTeminalVertex(false);
    mbEdgeZone = onLinkSection() ? isEdgeRWZ() : false;
    initLogoName();
    // The section found above is the parent; a missing one leaves the zone without parent.
    calcTeminalVertex(false);
    // The lengths have to exist before adjust(), which works out the control-area points and the
    // signs.
    if (generate) {
        generateControlAreaLength();
        adjustControlLength();
    }
    adjust();
    // adjust() returns early when the end vertices could not be placed, so the polygons are built
    // here in that case too.
    rebuildPolygons();
    if (gpView) {
        mpLogoManager = new LogoManager();
        connect(this, &GRoadWorkZone::sigAdjustLogo, mpLogoManager, &LogoManager::adjustImage);
        connect(this, &GRoadWorkZone::sigRemoveLogo, mpLogoManager, &LogoManager::removeImage);
        connect(this, &GRoadWorkZone::sigShowLogo, mpLogoManager, &LogoManager::displayImage);
        // The signal sent from adjust() above came before these connections existed, so the sign
        // list is sent again for the new manager.
        emit sigAdjustLogo(mlLogoInfo);
    }
}

GRoadWorkZone::~GRoadWorkZone()
{
    // Before the base destructors: the picture items are child items of this zone, and the
    // manager takes those still alive off the scene first.
    delete mpLogoManager;
    mpLogoManager = nullptr;
    // The manager received pointers to these sign records through sigAdjustLogo, so they are
    // deleted after it.
    qDeleteAll(mlLogoInfo);
    mlLogoInfo.clear();
    // The end vertices are child items, deleted with the zone, each with the record it made.
    delete mpRoadWorkZone;
    mpRoadWorkZone = nullptr;
}

void GRoadWorkZone::setLogosRemoved(bool removed)
{
    if (mpLogoManager)
        mpLogoManager->setRemoved(removed);
}

GRoadWorkZone* GRoadWorkZone::iToGRoadWorkZone(IRoadWorkZone* zone)
{
    return zone ? dynamic_cast<GRoadWorkZone*>(zone) : nullptr;
}

void GRoadWorkZone::refitAllInScene(bool adjustToo)
{
    if (!gpScene)
        return;
    for (const QList<CustomerGraphicsObject*>* list : {&gpScene->mlCustomerItem, &gpScene->mlFutureCustomerItem}) {
        for (CustomerGraphicsObject* item : *list) {
            if (auto* zone = qobject_cast<GRoadWorkZone*>(item)) {
                // The vertices must be placed from the record first. adjust() takes the vertices
                // as its source, so with their old positions it would project them onto the
                // changed line and write a shifted location into the record.
                zone->calcTeminalVertex(false);
                if (adjustToo)
                    zone->adjust();
            }
        }
    }
}

void GRoadWorkZone::repointLaneObjects(GLink* link)
{
    if (!gpScene || !link)
        return;
    for (CustomerGraphicsObject* item : gpScene->mlCustomerItem) {
        auto* zone = qobject_cast<GRoadWorkZone*>(item);
        if (!zone || !zone->mpSection || zone->mpSection->id() != link->id())
            continue;
        // The loop variable is a reference to the stored pointer, so the assignment below changes
        // the list in place.
        for (ILaneObject*& object : zone->mlLaneObject) {
            // The number is read from the old lane object, which therefore must still be alive
            // when this runs.
            ILane* lane = object ? object->castToLane() : nullptr;
            // The lane number serves as the index into mlGLane: an object with number 2 is
            // replaced by mlGLane.at(2). A number outside the list leaves the entry alone.
            if (lane && lane->number() >= 0 && lane->number() < link->mlGLane.size())
                object = link->mlGLane.at(lane->number());
        }
    }
}

// --- Lane entries and the section ---

int GRoadWorkZone::laneEntryCount() const
{
    return mpRoadWorkZone->lanes.size();
}

int GRoadWorkZone::firstLaneNumber() const
{
    return mpRoadWorkZone->lanes.isEmpty() ? -1 : mpRoadWorkZone->lanes.first()->laneNumber;
}

int GRoadWorkZone::firstToLaneNumber() const
{
    return mpRoadWorkZone->lanes.isEmpty() ? -1 : mpRoadWorkZone->lanes.first()->toLaneNumber;
}

int GRoadWorkZone::lastLaneNumber() const
{
    return mpRoadWorkZone->lanes.isEmpty() ? -1 : mpRoadWorkZone->lanes.last()->laneNumber;
}

int GRoadWorkZone::middleLaneNumber() const
{
    const auto& lanes = mpRoadWorkZone->lanes;
    // Integer division picks index 1 of 3 entries and index 2 of 4. In the even case this is the
    // entry just left of the middle, so its right border is the line between the two middle lanes.
    return lanes.isEmpty() ? -1 : lanes.at(lanes.size() / 2)->laneNumber;
}

int GRoadWorkZone::middleToLaneNumber() const
{
    const auto& lanes = mpRoadWorkZone->lanes;
    return lanes.isEmpty() ? -1 : lanes.at(lanes.size() / 2)->toLaneNumber;
}

bool GRoadWorkZone::onLinkSection() const
{
    return mpSection && mpSection->gtype() == NetItemType::GLinkType;
}

bool GRoadWorkZone::onConnectorSection() const
{
    return mpSection && mpSection->gtype() == NetItemType::GConnectorType;
}

GLane* GRoadWorkZone::laneOfNumber(int number) const
{
    return ZoneGeometry::laneByNumber(ZoneGeometry::asLink(mpSection), number);
}

GLaneConnector* GRoadWorkZone::laneConnectorOf(int from, int to) const
{
    return ZoneGeometry::laneConnectorByNumbers(ZoneGeometry::asConnector(mpSection), from, to);
}

bool GRoadWorkZone::moveDragging() const
{
    return gpView && gpView->mbMoveDrag;
}

// --- End vertices ---

void GRoadWorkZone::calcTeminalVertex(bool prepare)
{
    // Cleared first, so that a road which is no longer found leaves a null section instead of the
    // previous pointer.
    mpSection = nullptr;
    // Without lane entries the section is still resolved, but there is no reference line.
    if (gpScene) {
        QList<QPointF> line;
        QGraphicsItem* sectionItem = nullptr;
        // isOnLink() decides whether roadID is looked up among the links or among the connectors.
        if (mpRoadWorkZone->isOnLink()) {
            if (GLink* link = gpScene->findGLinkByLinkID(mpRoadWorkZone->roadID)) {
                mpSection = link;
                sectionItem = link;
                // Odd count: the middle lane's centre; even: the border between the two middle lanes.
                if (GLane* lane = laneOfNumber(middleLaneNumber()))
                    line = laneEntryCount() % 2 ? *lane->centerPoints() : lane->rightBreakPoints();
            }
        } else if (GConnector* connector = gpScene->findGConnectorByConnID(mpRoadWorkZone->roadID)) {
            mpSection = connector;
            sectionItem = connector;
            if (GLaneConnector* lc = laneConnectorOf(middleLaneNumber(), middleToLaneNumber()))
                line = lc->centerPoints().toList();
        }
        if (sectionItem) {
            setParentItem(sectionItem);
            setZValue(sectionItem->zValue() + 0.0001);
        }
        // A line needs two points to measure along. Without one the vertices stay as they are, and
        // if none were made yet they remain null, which makes adjust() and boundingPolygon()
        // return early.
        if (line.size() >= 2)
            calcTeminalVertex(line);
    }
    if (prepare)
        prepareGeometryChange();
}

void GRoadWorkZone::calcTeminalVertex(const QList<QPointF>& line)
{
    // Walks both distances along the line, then corrects them in a fixed order: end past the line,
    // zone too short, start before the line. Each correction is written back to the record, so the
    // stored values match the placed vertices.
    RoadWorkZone* r = mpRoadWorkZone;
    QPointF s;
    QPointF e;
    int i = -1;
    int j = -1;
    gGeometryTools.getPointAndIndexByPointAndDist(line.first(), r->location, line, s, i);
    gGeometryTools.getPointAndIndexByPointAndDist(line.first(), r->location + r->zoneLength, line, e, j);
    // A point not found (past the line) falls back to the line's own end.
    if (isNullPoint(s))
        s = line.first();
    if (isNullPoint(e))
        e = line.last();
    double ds = gGeometryTools.distToFirstPoint(s, line, i);
    double de = gGeometryTools.distToFirstPoint(e, line, j);
    int k = -1;
    const double total = gGeometryTools.distToFirstPoint(line.last(), line, k);
    // Cuts off what reaches past the line. On a line of 100 pixels, location 80 with zoneLength 40
    // puts the end at 100 and leaves a zoneLength of 20.
    if (de >= total) {
        e = line.last();
        r->zoneLength = total - ds;
        de = total;
    }
    const double oneMetre = NetUnits::metresToPixels(1);
    // A zone is kept at least one metre long by moving its start back while the end stays. This
    // also covers a location at or past the end of the line.
    if (de - ds < oneMetre) {
        ds = de - oneMetre;
        r->location = ds;
        r->zoneLength = oneMetre;
        gGeometryTools.getPointAndIndexByPointAndDist(line.first(), r->location, line, s, i);
    }
    // The step above can push the start before the line. With the end at 3 pixels and a metre of 5
    // pixels, ds is -2, so the zone becomes location 0 with length 3. On so short a stretch the
    // one-metre minimum gives way.
    if (ds < 0) {
        r->location = 0;
        r->zoneLength = de;
        s = line.first();
    }
    placeVertices(s, e);
}

void GRoadWorkZone::placeVertices(const QPointF& start, const QPointF& end)
{
    // Remembered as the last accepted position, which cancelMove() goes back to.
    mStartPoint = start;
    mEndPoint = end;
    // Moving a vertex can call back into adjust(), which would then read one new and one old end.
    // The flag makes adjust() return until both are in place.
    mbPlacingVertices = true;
    for (GVertex** slot : {&mpStartVertex, &mpEndVertex}) {
        const QPointF& p = slot == &mpStartVertex ? start : end;
        // Each vertex is made once and afterwards changed in place, so pointers to it stay valid.
        // Its record holds scene coordinates while setPos() takes the parent's, so the parent is
        // set first and the point is mapped from the scene.
        if (!*slot) {
            *slot = new GVertex(p.x(), p.y(), true, this);
        } else {
            (*slot)->vertex()->x = p.x();
            (*slot)->vertex()->y = p.y();
        }
        (*slot)->setParentItem(this);
        (*slot)->setPos(mapFromScene(p));
    }
    mbPlacingVertices = false;
    update();
}

void GRoadWorkZone::cancelMove()
{
    if (!mpStartVertex || !mpEndVertex)
        return;
    // Puts back the points of the last placeVertices() call; the zone record is not touched.
    placeVertices(mStartPoint, mEndPoint);
}

// --- Outline and lines ---

QPolygonF GRoadWorkZone::boundingPolygon()
{
    if (!mpStartVertex || !mpEndVertex)
        return QPolygonF();
    QList<QPointF> left;
    QList<QPointF> right;
    if (onLinkSection()) {
        GLane* firstLane = laneOfNumber(firstLaneNumber());
        GLane* lastLane = laneOfNumber(lastLaneNumber());
        if (!firstLane || !lastLane)
            return QPolygonF();
        // The lane entries run from right to left, so the left border belongs to the last entry
        // and the right border to the first. For lanes 0, 1 and 2 these are lane 2's left and lane
        // 0's right border.
        left = lastLane->leftBreakPoints();
        right = firstLane->rightBreakPoints();
    } else if (GLaneConnector* lc = laneConnectorOf(firstLaneNumber(), firstToLaneNumber())) {
        // On a connector the first lane entry alone supplies both borders.
        left = lc->leftBreakPoints();
        right = lc->rightBreakPoints();
    } else {
        return QPolygonF();
    }
    // The ends are taken from the vertex records and not from location, so the vertices must be
    // placed before the outline is built.
    const QPointF ps(mpStartVertex->vertex()->x, mpStartVertex->vertex()->y);
    const QPointF pe(mpEndVertex->vertex()->x, mpEndVertex->vertex()->y);
    return polygonBetween(left, right, ps, pe);
}

QPolygonF GRoadWorkZone::polygonBetween(const QList<QPointF>& left, const QList<QPointF>& right, const QPointF& from,
                                        const QPointF& to)
{
    return ZoneGeometry::outline(left, right, from, to);
}

void GRoadWorkZone::calcRoadCenterLeftRightV3List(QList<QVector3D>& center, QList<QVector3D>& left,
                                                  QList<QVector3D>& right)
{
    if (onLinkSection()) {
        GLane* middle = laneOfNumber(middleLaneNumber());
        GLane* firstLane = laneOfNumber(firstLaneNumber());
        GLane* lastLane = laneOfNumber(lastLaneNumber());
        if (!middle || !firstLane || !lastLane)
            return;
        // The same odd and even choice as in calcTeminalVertex. The two must agree, because
        // adjust() measures along this line the distances that calcTeminalVertex later walks along
        // its own.
        center = laneEntryCount() % 2 ? middle->centerBreakPoint3Ds() : middle->rightBreakPoint3Ds();
        left = lastLane->leftBreakPoint3Ds();
        right = firstLane->rightBreakPoint3Ds();
    } else if (GLaneConnector* lc = laneConnectorOf(firstLaneNumber(), firstToLaneNumber())) {
        center = lc->centerBreakPoint3Ds();
        left = lc->leftBreakPoint3Ds();
        right = lc->rightBreakPoint3Ds();
    }
}

void GRoadWorkZone::calcCenterLeftRightPoints(QList<QPointF>& center, QList<QPointF>& left, QList<QPointF>& right)
{
    // These start empty and stay so when the section or a lane is missing. The caller's lists are
    // overwritten either way, and adjust() checks the size of center before using it.
    QList<QVector3D> c, l, r;
    calcRoadCenterLeftRightV3List(c, l, r);
    center = ZoneGeometry::to2D(c);
    left = ZoneGeometry::to2D(l);
    right = ZoneGeometry::to2D(r);
}

GeometryBaseInfo GRoadWorkZone::calcGeometryBaseInfo()
{
    // Cleared before the section test, so a zone off a link returns empty lists and not the mesh
    // of an earlier call.
    mGeometryBaseInfo.vertexes.clear();
    mGeometryBaseInfo.triangles.clear();
    if (!onLinkSection())
        return mGeometryBaseInfo;
    QList<QVector3D> center, left, right;
    calcRoadCenterLeftRightV3List(center, left, right);
    const GeometryBaseInfo built = ZoneGeometry::mesh(center, left, right, mpRoadWorkZone->location,
                                                      mpRoadWorkZone->location + mpRoadWorkZone->zoneLength);
    mGeometryBaseInfo.vertexes = built.vertexes;
    mGeometryBaseInfo.triangles = built.triangles;
    return mGeometryBaseInfo;
}

QPainterPath GRoadWorkZone::shapeContorl() const
{
    QPolygonF joined = mOutline;
    // This strings the points of the three polygons together; it does not compute the union of
    // their areas.
    joined << mBufferPolygon << mUpTransitionPolygon;
    return updatePt(joined);
}

double GRoadWorkZone::totalLength() const
{
    const RoadWorkZone* r = mpRoadWorkZone;
    return r->upBufferLength + r->upTransitionLength + r->zoneLength + r->downTransitionLength;
}

void GRoadWorkZone::rebuildPolygons()
{
    mOutline = boundingPolygon();
    mBufferPolygon = boundingPolygonControl(mBufferStart, mBufferEnd, mpRoadWorkZone->dispBufferLogo);
    mUpTransitionPolygon =
        boundingPolygonControl(mUpTransitionStart, mUpTransitionEnd, mpRoadWorkZone->dispUpTransitionLogo);
    mDownTransitionPolygon =
        boundingPolygonControl(mDownTransitionStart, mDownTransitionEnd, mpRoadWorkZone->dispDownTransitionLogo);
    // The shapes are derived from the polygons above, so they come last. mWorkShape is what
    // shape() returns, and so it decides where the item can be hit.
    mWorkShape = updatePt(mOutline);
    mBufferShape = updatePt(mBufferPolygon);
    // The buffer lies directly in front of the work area, so it is the outer polygon and the
    // outline is inserted at its far end.
    mWorkAndBufferShape = updatePt(mBufferPolygon, mOutline);
}

// --- Dragging ---

void GRoadWorkZone::adjust()
{
    // The flag is set while placeVertices() moves the vertices, including the calls made further
    // down, so this function does not re-enter itself.
    if (mbPlacingVertices || !mpStartVertex || !mpEndVertex)
        return;
    RoadWorkZone* r = mpRoadWorkZone;
    const QPointF ps(mpStartVertex->vertex()->x, mpStartVertex->vertex()->y);
    const QPointF pe(mpEndVertex->vertex()->x, mpEndVertex->vertex()->y);
    QList<QPointF> center, left, right;
    calcCenterLeftRightPoints(center, left, right);
    const bool dragging = moveDragging();
    const double oneMetre = NetUnits::metresToPixels(1);

    if (onLinkSection() && center.size() >= 2) {
        QPointF fs, fe;
        int is = -1, ie = -1;
        // A vertex may lie beside the line. Its nearest foot on the reference line is used
        // instead, and the distances are measured to that foot.
        gGeometryTools.getNearestProofFromPointToPoints(ps, center, fs, is, 0);
        gGeometryTools.getNearestProofFromPointToPoints(pe, center, fe, ie, 0);
        double ds = gGeometryTools.distToFirstPoint(fs, center, is);
        double de = gGeometryTools.distToFirstPoint(fe, center, ie);
        float total = 0;
        for (int n = 1; n < center.size(); ++n)
            total += float(gGeometryTools.distanceTwoPoint(center.at(n - 1), center.at(n)));
        // While the view's drag flag is set the record leads: it is not written here, and the
        // vertices are placed from it below. Otherwise the vertices lead and the record follows.
        if (!dragging) {
            // Remembered because the last step below would otherwise overwrite location 0 with the
            // negative distance.
            const bool startClamped = ds < 0;
            if (startClamped) {
                r->location = 0;
                r->zoneLength = de;
                fs = center.first();
            }
            if (de > total) {
                r->zoneLength = total - r->location;
                fe = center.last();
                de = total;
            }
            // Runs after the end was cut, so de is at most the line's length. With a line of 100,
            // a start at 70 and an end at 120, de is already 100 and the record gets location 70
            // and zoneLength 30.
            if (!startClamped && de - ds >= oneMetre) {
                r->location = ds;
                r->zoneLength = de - ds;
            }
        }
        if (dragging)
            calcTeminalVertex(false);
        else
            placeVertices(fs, fe);
        adjustLogo(false);
        calcControlAreaStartEndPoints();
        adjustCognitionCoefficient();
        // The cast holds because onLinkSection() has checked the item type in this branch.
        auto* link = static_cast<GLink*>(mpSection);
        if (link->mlGLane.size() >= laneEntryCount()) {
            // Both lists are collected in locals and taken over together, so an id always has the
            // same index as its lane object.
            QList<ILaneObject*> objects;
            QList<long> ids;
            bool complete = true;
            for (const ZoneLane* entry : r->lanes) {
                GLane* lane = laneOfNumber(entry->laneNumber);
                if (!lane) {
                    complete = false;
                    break;
                }
                objects << lane;
                ids << lane->id();
            }
            // An entry naming a lane the link lacks leaves the lists as they were.
            if (complete) {
                mlLaneObject = objects;
                mlLaneObjectId = ids;
            }
        }
    } else if (onConnectorSection()) {
        if (GLaneConnector* lc = laneConnectorOf(firstLaneNumber(), firstToLaneNumber())) {
            const QList<QPointF> line = lc->centerPoints().toList();
            if (line.size() >= 2) {
                QPointF fs, fe;
                int is = -1, ie = -1;
                gGeometryTools.getNearestProofFromPointToPoints(ps, line, fs, is, 0);
                gGeometryTools.getNearestProofFromPointToPoints(pe, line, fe, ie, 0);
                const double ds = gGeometryTools.distToFirstPoint(fs, line, is);
                const double de = gGeometryTools.distToFirstPoint(fe, line, ie);
                bool place = true;
                if (!dragging) {
                    const double laneLength = lc->length();
                    // Unlike the link branch, at most one of these corrections applies per call.
                    if (ds < 0) {
                        r->location = 0;
                        r->zoneLength = de;
                        fs = line.first();
                    } else if (de > laneLength) {
                        r->zoneLength = laneLength - r->location;
                        fe = line.last();
                    } else if (de - ds < oneMetre) {
                        // A zone shorter than one metre is refused: both vertices return to their
                        // last accepted points, and place keeps the new feet from being set over
                        // them.
                        cancelMove();
                        place = false;
                    } else {
                        r->location = ds;
                        r->zoneLength = de - ds;
                    }
                }
                if (dragging)
                    calcTeminalVertex(false);
                else if (place)
                    placeVertices(fs, fe);
            }
        }
    }
    // Has to follow the placement above, since the outline is cut at the vertex positions.
    rebuildPolygons();
    emit sigAdjustLogo(mlLogoInfo);
    prepareGeometryChange();
}

void GRoadWorkZone::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    update();
    CustomerGraphicsObject::mouseReleaseEvent(event);
}

// --- Interface accessors ---

long long GRoadWorkZone::identification()
{
    return mpRoadWorkZone->roadWorkZoneId;
}

QString GRoadWorkZone::tableName()
{
    return QStringLiteral("RoadWorkZone");
}

double GRoadWorkZone::distToStartPoint()
{
    return mpRoadWorkZone->location;
}

double GRoadWorkZone::length()
{
    return mpRoadWorkZone->zoneLength;
}

long GRoadWorkZone::id()
{
    return mpRoadWorkZone->roadWorkZoneId;
}

QString GRoadWorkZone::name()
{
    return mpRoadWorkZone->name;
}

double GRoadWorkZone::location(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mpRoadWorkZone->location, unit);
}

double GRoadWorkZone::zoneLength(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mpRoadWorkZone->zoneLength, unit);
}

double GRoadWorkZone::limitSpeed(UnitOfMeasure unit)
{
    // The record holds pixels per second, and the factor 3.6 turns a per-second value into a
    // thousandth-per-hour one: 10 becomes 36, as metres per second become km/h.
    return NetUnits::toUnit(mpRoadWorkZone->limitSpeed * 3.6, unit);
}

long GRoadWorkZone::sectionId()
{
    return mpSection ? mpSection->id() : 0;
}

QString GRoadWorkZone::sectionName()
{
    return mpSection ? mpSection->name() : QString();
}

QString GRoadWorkZone::sectionType()
{
    // Without a section the answer is "connector" as well, so sectionId() being 0 is the way to
    // tell that case.
    return mpSection && mpSection->isLink() ? QStringLiteral("link") : QStringLiteral("connector");
}

double GRoadWorkZone::upCautionLength(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mpRoadWorkZone->upCautionLength, unit);
}

double GRoadWorkZone::upTransitionLength(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mpRoadWorkZone->upTransitionLength, unit);
}

double GRoadWorkZone::upBufferLength(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mpRoadWorkZone->upBufferLength, unit);
}

double GRoadWorkZone::downTransitionLength(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mpRoadWorkZone->downTransitionLength, unit);
}

double GRoadWorkZone::downTerminationLength(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mpRoadWorkZone->downTerminationLength, unit);
}

long long GRoadWorkZone::createCPUTime()
{
    return mpRoadWorkZone->createCPUTime;
}

long GRoadWorkZone::duration()
{
    return mpRoadWorkZone->duration;
}

// --- Plain helpers ---

QPainterPath GRoadWorkZone::updatePt(const QPolygonF& polygon, const QPolygonF& inserted)
{
    // Replaces the last point of the first half by the inserted polygon. With borders of equal
    // point count the order is a1, left points, a2, b2, right points, b1, and a2 is the point
    // replaced. For four points h is 2: a1 is kept, the inserted points follow, then b2 and b1.
    const int n = polygon.size();
    const int h = n / 2;
    QPolygonF joined;
    // The counts are signed, so an empty polygon gives a limit of -2, and the result is the
    // inserted points alone.
    for (int i = 0; i <= h - 2; ++i)
        joined << polygon.at(i);
    joined << inserted;
    for (int i = h; i < n; ++i)
        joined << polygon.at(i);
    return updatePt(joined);
}

QPainterPath GRoadWorkZone::updatePt(const QPolygonF& polygon)
{
    QPainterPath path;
    path.addPolygon(polygon);
    // addPolygon() leaves the path open, so the last edge back to the first point is added here.
    path.closeSubpath();
    return path;
}

double GRoadWorkZone::calcEulerOfZ(const QVector3D& a, const QVector3D& b)
{
    return ZoneGeometry::eulerOfZ(a, b);
}

double GRoadWorkZone::calcZValueOfMiddleV3(const QVector3D& a, const QVector3D& b, const QPointF& p)
{
    return ZoneGeometry::zOfMiddle(a, b, p);
}

QList<QVector3D> GRoadWorkZone::calcV3sOfMiddle(const QVector3D& a, const QVector3D& b, const QList<QPointF>& points)
{
    return ZoneGeometry::v3sOfMiddle(a, b, points);
}

QVector<double> GRoadWorkZone::calculateTriangleAngles(const QPointF& p1, const QPointF& p2, const QPointF& p3)
{
    // Law of cosines on the three side lengths, returning the angles at p1 and p2 in degrees. For
    // (0,0), (3,0) and (0,4) the sides are 4, 3 and 5, which gives 90 and about 53.13. The three
    // points must differ, because each side is used as a divisor.
    const float a = float(gGeometryTools.distanceTwoPoint(p1, p3));
    const float c = float(gGeometryTools.distanceTwoPoint(p1, p2));
    const float e = float(gGeometryTools.distanceTwoPoint(p2, p3));
    const double toDegrees = 180.0 / M_PI;
    const double atP1 = std::acos((a * a + c * c - e * e) / (2.0 * a * c)) * toDegrees;
    const double atP2 = std::acos((e * e + c * c - a * a) / (2.0 * e * c)) * toDegrees;
    return {atP1, atP2};
}

QPointF GRoadWorkZone::findPolygonCentroid(const QPolygonF& polygon)
{
    return ZoneGeometry::polygonCentroid(polygon);
}

void GRoadWorkZone::execMessageBox(QWidget* parent, const QString& text, const QString& kind)
{
    if (!gpView)
        return;
    KovaDialogService* dialogs = KovaDialogService::instance();
    // The comparison is case-sensitive, so "Warning" shows nothing.
    if (kind == QLatin1String("warning"))
        dialogs->warning(parent, gNetWords[NetWord::ZoneWarningTitle], text, QMessageBox::Ok, QMessageBox::NoButton);
    else if (kind == QLatin1String("information"))
        dialogs->information(parent, gNetWords[NetWord::ZoneInformationTitle], text, QMessageBox::Ok,
                             QMessageBox::NoButton);
    else if (kind == QLatin1String("critical"))
        dialogs->critical(parent, gNetWords[NetWord::ZoneCriticalTitle], text, QMessageBox::Ok, QMessageBox::NoButton);
}
