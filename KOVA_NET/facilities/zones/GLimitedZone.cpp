/*
 * Keeps the record, end handles and outline of a speed-limited zone in step, on a link or on a
 * connector, and stores and draws the zone. The record names the road: the constructor looks it up
 * for the parent item, and calcTeminalVertex() looks it up again to attach the zone and place the
 * handles. boundingPolygon() derives the outline from the handles, and adjust() writes dragged
 * handles back to the record, limited to the road's ends on a connector. On a link the work runs
 * over all lane entries, on a connector over a single lane connector chosen by
 * entryLaneConnector().
 */
#include "GLimitedZone.h"

#include <QPainter>
#include <QSqlDatabase>
#include <QStyleOptionGraphicsItem>

#include "CustomerNet.h"
#include "DBTools.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "ISection.h"
#include "ItemPainting.h"
#include "KovaGlobals.h"
#include "KovaNetGlobals.h"
#include "KovaPlugin.h"
#include "LimitedZone.h"
#include "NetCallees.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "NetWords.h"
#include "Vertex.h"
#include "ZoneGeometry.h"
#include "ZoneLane.h"
#include "ZoneRows.h"

GLimitedZone::GLimitedZone(LimitedZone* record, QGraphicsItem* parent) : GZoneItem(parent), mpRecord(record)
{
    if (mpRecord && gpScene) {
        QGraphicsItem* owner = nullptr;
        // Any road type other than "link" is searched among the connectors. When the road is found
        // it replaces the parent passed in; when it isn't, that parent stays.
        if (mpRecord->roadType == QLatin1String("link"))
            owner = gpScene->findGLinkByLinkID(mpRecord->roadId);
        else
            owner = gpScene->findGConnectorByConnID(mpRecord->roadId);
        if (owner)
            setParentItem(owner);
    }
    // The parent is set before this and the outline is taken after it, as the outline needs the
    // handles that are placed here.
    calcTeminalVertex(false);
    mOutline = boundingPolygon();
    // Both lengths start at the lower bounds that their setters keep: the zone's own length and 50
    // m.
    mrControlLength = mpRecord ? mpRecord->zoneLength : 0;
    mrCognitionLength = NetUnits::metresToPixels(50);
}

GLimitedZone::~GLimitedZone()
{
    delete mpRecord;
}

GLimitedZone* GLimitedZone::iToGLimitedZone(ILimitedZone* zone)
{
    // Null when the zone is null or is another implementation of the interface.
    return dynamic_cast<GLimitedZone*>(zone);
}

// --- Record access ---

const QList<ZoneLane*>& GLimitedZone::zoneLanes() const
{
    // Static because a reference is returned, which must stay valid after the call.
    static const QList<ZoneLane*> none;
    return mpRecord ? mpRecord->lanes : none;
}

double GLimitedZone::zoneLocation() const
{
    return mpRecord ? mpRecord->location : 0;
}

double GLimitedZone::zoneLengthPixels() const
{
    return mpRecord ? mpRecord->zoneLength : 0;
}

void GLimitedZone::setZoneExtent(double location, double length)
{
    if (!mpRecord)
        return;
    // Changes the record only; the handles, mOutline and the control length keep their values
    // until they are renewed separately.
    mpRecord->location = location;
    mpRecord->zoneLength = length;
}

// Picks the lane connector that stands for the zone on a connector: with true the middle lane
// entry, with false the first. Of four entries that is index 2 or index 0. Null when the zone has
// no lane entries, so callers have to test the result.
GLaneConnector* GLimitedZone::entryLaneConnector(bool middle) const
{
    const QList<ZoneLane*>& lanes = zoneLanes();
    if (lanes.isEmpty())
        return nullptr;
    const ZoneLane* entry = middle ? lanes.at(lanes.size() / 2) : lanes.first();
    return ZoneGeometry::laneConnectorByNumbers(ZoneGeometry::asConnector(mpSection), entry->laneNumber,
                                                entry->toLaneNumber);
}

// --- Geometry ---

void GLimitedZone::calcTeminalVertex(bool prepare)
{
    if (!mpRecord || !gpScene) {
        mpSection = nullptr;
    } else if (mpRecord->isOnLink()) {
        GLink* link = gpScene->findGLinkByLinkID(mpRecord->roadId);
        // Cleared before the result is used, so a road that no longer exists leaves the zone
        // without a section and sectionId() gives -1.
        mpSection = nullptr;
        if (link) {
            attachTo(link);
            placeOnLine(ZoneGeometry::referenceLine(link, ZoneGeometry::laneNumbers(mpRecord->lanes)));
        }
    } else {
        GConnector* connector = gpScene->findGConnectorByConnID(mpRecord->roadId);
        mpSection = nullptr;
        if (connector) {
            // This has to come before entryLaneConnector(), which searches in mpSection and would
            // find nothing while that is null.
            attachTo(connector);
            if (GLaneConnector* lc = entryLaneConnector(true))
                placeOnLine(lc->centerPoints().toList());
        }
    }
    if (prepare)
        prepareGeometryChange();
}

QPolygonF GLimitedZone::boundingPolygon() const
{
    if (!mpStartVertex || !mpEndVertex || !mpRecord)
        return {};
    const QPointF ps = startHandlePoint();
    const QPointF pe = endHandlePoint();
    if (GLink* link = ZoneGeometry::asLink(mpSection))
        return ZoneGeometry::linkOutline(link, mpRecord->lanes, ps, pe);
    GLaneConnector* lc = entryLaneConnector(false);
    if (!lc)
        return {};
    const QList<QPointF> right = lc->rightBreakPoints();
    QPointF foot;
    int i = -1, k = -1;
    // Only the indices i and k are wanted here; the foot point is overwritten by the second call
    // and not used. A start without a place on the right border, or an end index past the centre
    // points, gives an empty polygon.
    gGeometryTools.getNearestProofFromPointToPoints(ps, right, foot, i, 0);
    gGeometryTools.getNearestProofFromPointToPoints(pe, right, foot, k, 0);
    if (i < 0 || k >= lc->centerPoints().size())
        return {};
    return ZoneGeometry::outline(lc->leftBreakPoints(), right, ps, pe);
}

QList<QPointF> GLimitedZone::baseGeometry() const
{
    // Returns the stored outline, so after a change of the record it is up to date only once
    // adjust() has run.
    return QList<QPointF>(mOutline.begin(), mOutline.end());
}

void GLimitedZone::calcRoadCenterLeftRightV3List(QList<QVector3D>& centre, QList<QVector3D>& left,
                                                 QList<QVector3D>& right) const
{
    ZoneGeometry::borderLines3D(mpSection, zoneLanes(), centre, left, right);
}

// Brings record, handles and outline together after a handle or the road has moved. Both handles
// are projected on the centre line, and the distances of the two feet from its start give the new
// location and length. A centre line of fewer than two points has no direction to follow, so only
// the outline is renewed then.
void GLimitedZone::adjust()
{
    if (mbPlacing || !mpStartVertex || !mpEndVertex || !mpRecord)
        return;
    QList<QPointF> centre, left, right;
    ZoneGeometry::borderLines2D(mpSection, mpRecord->lanes, centre, left, right);
    const bool group = viewMovesGroup();
    const bool onLink = ZoneGeometry::asLink(mpSection) != nullptr;
    GLaneConnector* lc = onLink ? nullptr : entryLaneConnector(false);
    if ((onLink || lc) && centre.size() >= 2) {
        QPointF fs, fe;
        int is = -1, ie = -1;
        gGeometryTools.getNearestProofFromPointToPoints(startHandlePoint(), centre, fs, is, 0);
        gGeometryTools.getNearestProofFromPointToPoints(endHandlePoint(), centre, fe, ie, 0);
        double ds = gGeometryTools.distToFirstPoint(fs, centre);
        double de = gGeometryTools.distToFirstPoint(fe, centre);
        bool place = true;
        // In a group move the extent stays as it is, and the handles are placed again from the
        // record further down.
        if (!group) {
            if (onLink) {
                followHandlesOnLink(centre, fs, fe);
            } else {
                const double total = lc->length(Default);
                // The start has run off the beginning: the zone now reaches from 0 to the end
                // handle, and the start handle snaps to the first point.
                if (ds < 0) {
                    setZoneExtent(0, de);
                    fs = centre.first();
                } else if (de > total) {
                    // The end has run past the connector: the location is kept and the length is
                    // cut to what remains. With a total of 200 and a location of 150, the length
                    // becomes 50.
                    setZoneExtent(mpRecord->location, total - mpRecord->location);
                    fe = centre.last();
                } else if (de - ds < NetUnits::metresToPixels(1)) {
                    cancelMove();
                    place = false;
                } else {
                    // Both ends are on the connector: feet at 30 and 80 give location 30 and
                    // length 50.
                    setZoneExtent(ds, de - ds);
                }
            }
        }
        if (group)
            calcTeminalVertex(false);
        else if (place)
            placeHandles(fs, fe);
    }
    // Taken last, since the outline is built from the final handle positions.
    mOutline = boundingPolygon();
    prepareGeometryChange();
}

// --- Lengths ---

void GLimitedZone::setControlLength(double length)
{
    // Never shorter than the zone at the time of the call: for a zone of 80 pixels a request for
    // 60 gives 80. A zone that grows later doesn't raise the value by itself.
    mrControlLength = std::max(length, zoneLengthPixels());
}

void GLimitedZone::setCoginitionLength(double length)
{
    // The argument is in pixels, as the lower bound of 50 m is converted before the comparison.
    mrCognitionLength = std::max(length, NetUnits::metresToPixels(50));
}

double GLimitedZone::distToStartPoint()
{
    // In metres, as is length() below, while zoneLocation() and the record are in pixels.
    return NetUnits::pixelsToMetres(zoneLocation());
}

double GLimitedZone::length()
{
    return NetUnits::pixelsToMetres(zoneLengthPixels());
}

// --- ILimitedZone ---

int GLimitedZone::type() const
{
    return NetItemType::GLimitedZoneType;
}

long GLimitedZone::id()
{
    return mpRecord ? mpRecord->limitedZoneId : -1;
}

QString GLimitedZone::name()
{
    return mpRecord ? mpRecord->name : QString();
}

double GLimitedZone::location(UnitOfMeasure unit)
{
    return NetUnits::toUnit(zoneLocation(), unit);
}

double GLimitedZone::zoneLength(UnitOfMeasure unit)
{
    return NetUnits::toUnit(zoneLengthPixels(), unit);
}

double GLimitedZone::limitSpeed(UnitOfMeasure unit)
{
    // Per second to per hour: once pixels are turned into metres, 10 m/s gives 36 km/h.
    return mpRecord ? NetUnits::toUnit(mpRecord->limitSpeed * 3.6, unit) : 0;
}

long GLimitedZone::sectionId()
{
    return mpSection ? mpSection->id() : -1;
}

QString GLimitedZone::sectionName()
{
    return mpSection ? mpSection->name() : QString();
}

QString GLimitedZone::sectionType()
{
    // A zone without a section also answers "connector"; sectionId() is -1 in that case.
    return mpSection && mpSection->isLink() ? QStringLiteral("link") : QStringLiteral("connector");
}

long GLimitedZone::duration()
{
    return mpRecord ? mpRecord->duration : 0;
}

// --- Storage ---

bool GLimitedZone::insertRecord(QSqlDatabase& db)
{
    // Writes the zone row and then one row per lane entry. False at the first failure, with the
    // earlier rows already written; no transaction is opened here, so undoing them is up to the
    // caller.
    if (!mpRecord || mpRecord->limitedZoneId <= 0)
        return false;
    const bool withNetId = ZoneRows::keyedByNetwork(gDB);
    const qlonglong zoneId = mpRecord->limitedZoneId;
    // An unnamed zone is stored under its id as text, 7 as "7".
    const QString rowName = mpRecord->name.isEmpty() ? QString::number(zoneId) : mpRecord->name;
    if (!ZoneRows::insertRow(db, QStringLiteral("LimitedZone"),
                             {{"limitedZoneId", zoneId},
                              {"name", rowName},
                              {"location", mpRecord->location},
                              {"zoneLength", mpRecord->zoneLength},
                              {"limitSpeed", mpRecord->limitSpeed},
                              {"roadId", mpRecord->roadId},
                              {"roadType", mpRecord->roadType}},
                             withNetId))
        return false;
    for (const ZoneLane* lane : mpRecord->lanes) {
        if (!ZoneRows::insertRow(
                db, QStringLiteral("LimitedZoneWithLane"),
                {{"limitedZoneId", zoneId}, {"laneNumber", lane->laneNumber}, {"toLaneNumber", lane->toLaneNumber}},
                withNetId))
            return false;
    }
    return true;
}

// --- Drawing ---

QRectF GLimitedZone::boundingRect() const
{
    const QRectF r = shape().boundingRect().adjusted(-NetUnits::metresToPixels(5), -NetUnits::metresToPixels(5),
                                                     NetUnits::metresToPixels(10), NetUnits::metresToPixels(10));
    QFont font(QStringLiteral("宋体"));
    font.setWeight(75);
    // Held at 1 or more, because Qt refuses point sizes of 0 and below.
    font.setPointSizeF(std::max(1.0, NetUnits::metresToPixels(2)));
    const long zoneId = mpRecord ? mpRecord->limitedZoneId : -1;
    const QRectF t = QFontMetricsF(font).boundingRect(gNetWords[NetWord::LimitedZoneLabel].arg(zoneId));
    const double m5 = NetUnits::metresToPixels(5);
    return r.united(t).adjusted(-m5, -m5, m5, m5);
}

void GLimitedZone::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const bool selected = isSelected();
    QPen pen = ItemPainting::metrePen(selected ? QColor(Qt::yellow) : QColor("#cdcd00"), 0.2, Qt::SolidLine,
                                      Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(QBrush(selected ? QColor(Qt::yellow) : QColor(Qt::darkGray)));
    painter->drawPath(shape());
    drawLabel(painter, selected ? QColor(Qt::red) : QColor(Qt::white));
}

void GLimitedZone::drawLabel(QPainter* painter, const QColor& colour)
{
    if (!mpRecord || zoneLanes().isEmpty())
        return;
    const QString format = gNetWords[NetWord::LimitedZoneLabel];
    // The name is the text unless a plug-in is consulted and chooses otherwise.
    QString text = format.arg(mpRecord->name);
    const double size = NetUnits::metresToPixels(2);
    CustomerNet* net = NetCallees::pluginNet();
    if (ItemPainting::hooksConsulted(net)) {
        // The plug-in changes this in place. If it leaves the 1 alone, the label shows the id; 0
        // empties it, 2 shows the name, and any other value keeps the name set above.
        int kind = 1;
        double fontSize = size;
        net->labelNameAndFont(NetItemType::GLimitedZoneType, mpRecord->limitedZoneId, kind, fontSize);
        if (kind == 0)
            text.clear();
        else if (kind == 1)
            text = format.arg(mpRecord->limitedZoneId);
        else if (kind == 2)
            text = format.arg(mpRecord->name);
    }
    // The middle of the zone: location 100 and length 40 give 120.
    const double anchor = mpRecord->location + mpRecord->zoneLength * 0.5;
    if (GLink* link = ZoneGeometry::asLink(mpSection)) {
        // The centre line of the entry at half the count is used for odd and even numbers of lanes
        // alike: index 1 of two or three lanes.
        GLane* lane = ZoneGeometry::laneByNumber(link, zoneLanes().at(zoneLanes().size() / 2)->laneNumber);
        if (lane)
            ZoneGeometry::drawLabel(painter, *lane->centerPoints(), anchor, text, std::max(1.0, size), colour);
    } else if (GLaneConnector* lc = entryLaneConnector(false)) {
        ZoneGeometry::drawLabel(painter, lc->centerPoints().toList(), anchor, text, size, colour);
    }
}

void GLimitedZone::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // Only schedules the repaint; the drawing happens later, with the state the base handler
    // leaves.
    update();
    CustomerGraphicsObject::mouseReleaseEvent(event);
}
