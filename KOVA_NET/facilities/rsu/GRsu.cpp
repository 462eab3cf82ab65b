/*
 * Keeps a roadside unit on the right border line of its link or connector, finds the roads within
 * its detection distance, tallies cautions, and saves and draws the unit. Construction settles the
 * road, then placeOn() turns the record's x and y into a distance along the border. adjust() goes
 * the other way and rewrites x and y from that distance, so the unit holds its place when the
 * border changes; a drag renews both. The record's coordinates are what gets drawn, so the item's
 * own position is held at the origin. getCautions() and removeCaution() take the caution lock
 * themselves, while countCautionByType() relies on its caller for it.
 */
#include "GRsu.h"

#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QSqlError>
#include <QSqlQuery>
#include <mutex>

#include "Caution.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "Link.h"
#include "Net.h"
#include "NetRunState.h"
#include "NetUnits.h"
#include "NetworkFile.h"

namespace rsu_item {
constexpr double kNoRoadMetres = 10000; // a road without lanes is this far away
constexpr double kSideMetres = 3;       // the unit's square
constexpr double kTurn = 6.2831852;     // as the angle has always been stored

// Smallest distance from p to the projections on the lines, starting from the no-road value.
float nearestLine(const QPointF& p, const QList<QList<QPointF>>& lines)
{
    // A detection distance above 10000 m would therefore pass the test in calcRoadWatched() even
    // for a road that has no lane line.
    float nearest = float(NetUnits::metresToPixels(kNoRoadMetres));
    for (const QList<QPointF>& line : lines) {
        QPointF foot;
        int index = -1;
        gGeometryTools.getNearestProofFromPointToPoints(p, line, foot, index, 0);
        // Without a foot the index is still -1, and the unset point (0, 0) must not enter the
        // minimum.
        if (index < 0)
            continue;
        nearest = std::min(nearest, float(gGeometryTools.distanceTwoPoint(p, foot)));
    }
    return nearest;
}
} // namespace rsu_item

GRsu::GRsu(Rsu* record, GConnector* connector, QGraphicsItem* parent)
    : CustomerGraphicsObject(parent), mpRsu(record), mpConnector(connector), mpStat(std::make_unique<StatForCaution>())
{
    // The road is kept twice: as the interface road() hands out, and as the concrete type
    // rightBorder() and roadLength() need.
    mpRoad = connector;
    placeOn(connector);
}

GRsu::GRsu(Rsu* record, GLink* link, QGraphicsItem* parent)
    : CustomerGraphicsObject(parent), mpRsu(record), mpLink(link), mpStat(std::make_unique<StatForCaution>())
{
    mpRoad = link;
    placeOn(link);
}

GRsu::GRsu(Rsu* record, QGraphicsItem* parent)
    : CustomerGraphicsObject(parent), mpRsu(record), mpStat(std::make_unique<StatForCaution>())
{
    // Stays null without a record, without a scene or when the lookup finds nothing. The unit then
    // has no border, and adjust() leaves it where the record puts it.
    QGraphicsItem* roadItem = nullptr;
    if (record && gpScene) {
        if (record->isOnLink()) {
            mpLink = gpScene->findGLinkByLinkID(record->roadID);
            mpRoad = mpLink;
            roadItem = mpLink;
        } else {
            mpConnector = gpScene->findGConnectorByConnID(record->roadID);
            mpRoad = mpConnector;
            roadItem = mpConnector;
        }
    }
    // A road found in the scene replaces the parent the caller passed.
    if (roadItem)
        setParentItem(roadItem);
    placeOn(roadItem);
}

GRsu::~GRsu()
{
    // The item owns the record, so one record must not be given to two units or deleted by the
    // caller.
    delete mpRsu;
}

void GRsu::placeOn(QGraphicsItem* roadItem)
{
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    if (roadItem)
        setZValue(roadItem->zValue());
    if (!mpRsu)
        return;
    const QList<QPointF> border = rightBorder();
    // A result of zero or less counts as the start of the border. The record's x and y are not
    // snapped here; adjust() or a drag does that.
    const double dist = gGeometryTools.distToFirstPoint(QPointF(mpRsu->x, mpRsu->y), border);
    mrDistAlongRoad = dist > 0 ? dist : 0;
}

QList<QPointF> GRsu::rightBorder() const
{
    if (mpLink)
        return mpLink->mlRightBreakPoint;
    if (mpConnector)
        return mpConnector->rightPoints();
    return {};
}

double GRsu::roadLength() const
{
    // Both branches recalculate before they read the length, so that adjust() compares with the
    // road's present geometry.
    if (mpLink && mpLink->mpLink) {
        mpLink->mpLink->calcuLength();
        return mpLink->mpLink->length;
    }
    if (mpConnector) {
        mpConnector->calculateLength();
        return mpConnector->length(Default);
    }
    return 0;
}

// Finds the point at the kept distance on the present border and writes it to the record. Without
// a record or a border nothing changes.
void GRsu::adjust()
{
    const QList<QPointF> border = rightBorder();
    if (!mpRsu || border.isEmpty())
        return;
    QPointF point;
    int index = -1;
    if (!gGeometryTools.getPointAndIndexByPointAndDist(border.first(), mrDistAlongRoad, border, point, index)) {
        const double length = roadLength();
        // The lookup failed: a distance past the road's end is pinned to the last border point,
        // anything else to the first. A unit kept at 500 on a road now 300 long ends at the last
        // point with distance 300.
        if (mrDistAlongRoad > length) {
            point = border.last();
            mrDistAlongRoad = length;
        } else {
            point = border.first();
            mrDistAlongRoad = 0;
        }
    }
    mpRsu->x = point.x();
    mpRsu->y = point.y();
    // shape() already uses the record's scene coordinates; an item offset would be added on top of
    // them.
    setPos(0, 0);
    prepareGeometryChange();
}

void GRsu::calcRoadWatched()
{
    // Cleared before the check, so that a unit without record or scene watches nothing instead of
    // keeping old roads.
    mlWatchedLink.clear();
    mlWatchedConnector.clear();
    if (!mpRsu || !gpScene)
        return;
    const QPointF unit(mpRsu->x, mpRsu->y);
    for (GLink* link : gpScene->mlGLink) {
        QList<QList<QPointF>> lines;
        for (GLane* lane : link->mlGLane)
            if (lane->centerPoints())
                lines.append(*lane->centerPoints());
        // The test is strict: with a detection distance of 250 a link at 249.5 is watched and one
        // at exactly 250 is not.
        if (mpRsu->detectDist > rsu_item::nearestLine(unit, lines))
            mlWatchedLink.append(link);
    }
    for (GConnector* connector : gpScene->mlGConnector) {
        QList<QList<QPointF>> lines;
        for (GLaneConnector* glc : connector->gLaneConnectors())
            lines.append(glc->centerPoints().toList());
        if (mpRsu->detectDist > rsu_item::nearestLine(unit, lines))
            mlWatchedConnector.append(connector);
    }
}

void GRsu::init()
{
    calcRoadWatched();
    // These three are filled by countCautionByType() for cautions of kind 3, from sub-kinds 10, 11
    // and 9 in that order.
    mpStat->mCounts[8] = 0;
    mpStat->mCounts[9] = 0;
    mpStat->mCounts[10] = 0;
}

// Kind and sub-kind are counted independently, each as a total and as a number of distinct
// vehicles. The first caution of kind 1 and sub-kind 2 for vehicle 7 raises mCounts[2], [6], [0]
// and [4]; a second one raises just [2] and [0].
void GRsu::countCautionByType(const Caution* caution)
{
    if (!caution)
        return;
    StatForCaution& stat = *mpStat;
    const int vehicle = caution->mVehiId;
    // Counters are numbered from 0 here: counter n of the table is mCounts[n - 1].
    if (caution->mKind == 1 || caution->mKind == 2) {
        ++stat.mCounts[2];
        if (!stat.mlVehiIds3.contains(vehicle)) {
            stat.mlVehiIds3.append(vehicle);
            ++stat.mCounts[6];
        }
    } else if (caution->mKind == 3) {
        ++stat.mCounts[3];
        if (!stat.mlVehiIds4.contains(vehicle)) {
            stat.mlVehiIds4.append(vehicle);
            ++stat.mCounts[7];
            // Inside the new-vehicle test, so a vehicle is counted under the sub-kind of its first
            // listed caution of kind 3; later ones do not add to these counters.
            if (caution->mSubKind == 10)
                ++stat.mCounts[8];
            else if (caution->mSubKind == 11)
                ++stat.mCounts[9];
            else if (caution->mSubKind == 9)
                ++stat.mCounts[10];
        }
    }
    if (caution->mSubKind == 2 || caution->mSubKind == 3) {
        ++stat.mCounts[0];
        if (!stat.mlVehiIds1.contains(vehicle)) {
            stat.mlVehiIds1.append(vehicle);
            ++stat.mCounts[4];
        }
    } else if (caution->mSubKind == 4 || caution->mSubKind == 5) {
        ++stat.mCounts[1];
        if (!stat.mlVehiIds2.contains(vehicle)) {
            stat.mlVehiIds2.append(vehicle);
            ++stat.mCounts[5];
        }
    }
}

QList<Caution*> GRsu::getCautions() const
{
    // std::shared_mutex is not recursive: a thread that already holds cautionLock() must not call
    // this method or removeCaution().
    std::shared_lock<std::shared_mutex> lock(mCautionLock);
    QList<Caution*> copies;
    // The copies belong to the caller, who must delete them; they outlast a later removal of the
    // originals.
    for (const Caution* caution : mlCaution)
        copies.append(new Caution(caution));
    return copies;
}

void GRsu::removeCaution(Caution* caution)
{
    std::unique_lock<std::shared_mutex> lock(mCautionLock);
    mlCaution.removeAll(caution);
}

bool GRsu::insertRecord(QSqlDatabase& db)
{
    if (!mpRsu)
        return false;
    // Version 6 takes the statement with netId, version 5 the one without. The placeholder is
    // bound under the same flag, so statement and bindings agree.
    const bool multiNet = NetworkFile::ofOpenNetwork().schemaVersion() > 5;
    QSqlQuery query(db);
    query.prepare(multiNet
                      ? QStringLiteral("insert into Rsu(netId, rsuID, name, roadID, roadName, roadType, detectDist, "
                                       "x, y, z, angle) values(:netId, :rsuID, :name, :roadID, :roadName, "
                                       ":roadType, :detectDist, :x, :y, :z, :angle)")
                      : QStringLiteral("insert into Rsu(rsuID, name, roadID, roadName, roadType, detectDist, x, y, "
                                       "z, angle) values(:rsuID, :name, :roadID, :roadName, :roadType, "
                                       ":detectDist, :x, :y, :z, :angle)"));
    if (multiNet)
        query.bindValue(QStringLiteral(":netId"), qint64(gNet.id()));
    query.bindValue(QStringLiteral(":rsuID"), qint32(mpRsu->rsuID));
    query.bindValue(QStringLiteral(":name"), mpRsu->name);
    query.bindValue(QStringLiteral(":roadID"), qint32(mpRsu->roadID));
    query.bindValue(QStringLiteral(":roadName"), mpRsu->roadName);
    query.bindValue(QStringLiteral(":roadType"), mpRsu->roadType);
    query.bindValue(QStringLiteral(":detectDist"), mpRsu->detectDist);
    query.bindValue(QStringLiteral(":x"), mpRsu->x);
    query.bindValue(QStringLiteral(":y"), mpRsu->y);
    query.bindValue(QStringLiteral(":z"), mpRsu->z);
    query.bindValue(QStringLiteral(":angle"), mpRsu->angle);
    if (!query.exec()) {
        qDebug() << query.lastError().text();
        return false;
    }
    return true;
}

// --- Drawing ---

QPainterPath GRsu::shape() const
{
    QPainterPath path;
    if (!mpRsu)
        return path;
    double slope = 0;
    const QList<QPointF> border = rightBorder();
    // Both ends of the segment must lie on the border. Otherwise, and on a connector, the slope
    // stays 0.
    if (mpLink && miSegmentIndex >= 0 && miSegmentIndex + 1 < border.size())
        slope = gGeometryTools.GetSlopeByTwoPoint(border.at(miSegmentIndex), border.at(miSegmentIndex + 1));
    QPointF c1;
    QPointF c2;
    QPointF c3;
    QPointF c4;
    gGeometryTools.SquareVertexByCenterAndK(QPointF(mpRsu->x, mpRsu->y),
                                            NetUnits::metresToPixels(rsu_item::kSideMetres), slope, c1, c2, c3, c4, 1);
    // The corners are joined in the order 1, 2, 4, 3 and back to 1; this has to match the
    // numbering SquareVertexByCenterAndK() gives them.
    path.moveTo(c1);
    path.lineTo(c2);
    path.lineTo(c4);
    path.lineTo(c3);
    path.lineTo(c1);
    return path;
}

QRectF GRsu::boundingRect() const
{
    // Starts from the drawn square and, on a link, adds the stretch of road within the detection
    // distance on both sides of the unit.
    QPainterPath path = shape();
    if (mpLink && mpRsu) {
        const double p = gGeometryTools.distToFirstPoint(
            [&] {
                QPointF foot;
                int index = -1;
                gGeometryTools.getNearestProofFromPointToPoints(QPointF(mpRsu->x, mpRsu->y), mpLink->mlCenterPoint,
                                                                foot, index, 0);
                return foot;
            }(),
            mpLink->mlCenterPoint);
        // With the unit's foot at 400 and a detection distance of 250 the stretch runs from 150 to
        // 650 along the centre line.
        const QVector<QPointF> stretch = gGeometryTools.getVectorByCenterLineBorderLineAndDist(
            mpLink->mlCenterPoint, mpLink->mlLeftBreakPoint, mpLink->mlRightBreakPoint, p - mpRsu->detectDist,
            p + mpRsu->detectDist);
        path.addPolygon(QPolygonF(stretch));
    }
    const double five = NetUnits::metresToPixels(5.0);
    const double one = NetUnits::metresToPixels(1.0);
    return path.boundingRect().adjusted(-five, -five, one, one);
}

void GRsu::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setPen(QColor(0, 0, 128));
    painter->setBrush(Qt::NoBrush);
    if (!NetRunState::isRunning() && isSelected())
        painter->setBrush(QBrush(Qt::yellow));
    painter->drawPath(shape());
}

void GRsu::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if ((flags() & QGraphicsItem::ItemIsMovable) && mpRsu) {
        const QList<QPointF> border = rightBorder();
        QPointF foot;
        int index = -1;
        gGeometryTools.getNearestProofFromPointToPoints(event->scenePos(), border, foot, index, 0);
        // The heading needs the vertex after the foot's segment start, so without one the record
        // keeps its old place.
        if (index >= 0 && index + 1 < border.size()) {
            mpRsu->x = foot.x();
            mpRsu->y = foot.y();
            mpRsu->z = 0;
            // The heading is stored as a full turn minus the segment's angle: 1.0 radian becomes
            // 5.2831852.
            mpRsu->angle = rsu_item::kTurn - gGeometryTools.calcRadian(border.at(index), border.at(index + 1));
            // Renewed together with x and y; with the old distance the next adjust() would carry
            // the unit back.
            mrDistAlongRoad = gGeometryTools.distToFirstPoint(foot, border);
            miSegmentIndex = index;
            setPos(0, 0);
        }
    }
    update();
    CustomerGraphicsObject::mouseReleaseEvent(event);
}
