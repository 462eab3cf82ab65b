/*
 * Keeps the scene item of a toll lane in step with its shared record, in both directions. From
 * record to scene, initData finds the road and lane, calcTeminalVertex fits the stretch to the
 * centre line and places the handles, and boundingPolygon cuts the outline between them; from
 * scene to record, adjust projects dragged handles back onto the line. The handles must therefore
 * stand before the outline is made, and painting, picking and the icon all start from that
 * outline. Toll points live in two lists, records in the shared record and items in mPoints, which
 * the add, delete and undo methods keep matched.
 */
#include "GTollLane.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>

#include "Configuration.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLink.h"
#include "GTollPoint.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "ILaneConnector.h"
#include "ItemEndHandles.h"
#include "KOVA_MODEL_Words.h"
#include "KovaDialogService.h"
#include "KovaNetGlobals.h"
#include "LaneStrip.h"
#include "Net.h"
#include "NetDisplayConfig.h"
#include "NetworkSettings.h"
#include "ScriptValueBounds.h"
#include "TollLaneTexts.h"
#include "TollStation.h"
#include "Vertex.h"

namespace {

// The scale is metres per scene unit, so 3 / scale makes the point size follow a length of 3 m: at
// 0.1 it is 30, while at 5 the result 0.6 is raised to 1, because Qt does not accept a point size
// of 0.
QFont labelFont(double scale)
{
    QFont font(QStringLiteral("宋体"));
    font.setBold(true);
    font.setPointSize(std::max(1, int(std::max(1.0, 3 / scale))));
    return font;
}

} // namespace

// The parent given here is provisional: initData puts the item under its road's item as soon as it
// finds the road.
GTollLane::GTollLane(const QSharedPointer<TollLane>& record, QGraphicsItem* parent)
    : CustomerGraphicsObject(parent), mRecord(record)
{
    setFlag(ItemIsSelectable, true);
    setFlag(ItemIsMovable, false);
    initData(true);
}

// The handles are children and go with the item, each with the record it made.
GTollLane::~GTollLane() = default;

double GTollLane::distToStartPoint()
{
    // Dividing metres by the scale gives scene units: 50 m at 0.5 m a unit is 100 units.
    return mRecord->location / lanestrip::sceneScale();
}

double GTollLane::length()
{
    return mRecord->length / lanestrip::sceneScale();
}

// On a link, or before a road is found, the cast yields null and so does the method. On a
// connector the match needs both the from and the to lane number, since several lane connectors
// can share one of them. The result is looked up at each call and not stored.
ILaneConnector* GTollLane::laneConnector() const
{
    auto* connector = dynamic_cast<GConnector*>(mpRoad);
    if (!connector)
        return nullptr;
    for (ILaneConnector* lc : connector->laneConnectors())
        if (lc->fromLane() && lc->toLane() && lc->fromLane()->number() == mRecord->laneNumber &&
            lc->toLane()->number() == mRecord->toLaneNumber)
            return lc;
    return nullptr;
}

QList<QPointF> GTollLane::centreLine() const
{
    if (mpLane)
        return mpLane->centerBreakPoints();
    ILaneConnector* lc = laneConnector();
    return lc ? lc->centerBreakPoints() : QList<QPointF>();
}

QList<QPointF> GTollLane::leftLine() const
{
    if (mpLane)
        return mpLane->leftBreakPoints();
    ILaneConnector* lc = laneConnector();
    return lc ? lc->leftBreakPoints() : QList<QPointF>();
}

QList<QPointF> GTollLane::rightLine() const
{
    if (mpLane)
        return mpLane->rightBreakPoints();
    ILaneConnector* lc = laneConnector();
    return lc ? lc->rightBreakPoints() : QList<QPointF>();
}

void GTollLane::initData(bool moveHandles)
{
    // Both pointers are cleared first so that a road or lane that is no longer found leaves null
    // behind, not the item of an earlier call.
    mpRoad = nullptr;
    mpLane = nullptr;
    if (mRecord->isOnLink) {
        GLink* link = gpScene ? gpScene->findGLinkByLinkID(mRecord->roadID) : nullptr;
        if (link) {
            mpRoad = link;
            setZValue(link->zValue() + 9.0111e-5);
            setParentItem(link);
            for (GLane* lane : link->mlGLane)
                if (lane->id() == mRecord->laneID)
                    mpLane = lane;
            // The lane's number is only the fallback for when no lane of the link carries the
            // recorded id.
            if (!mpLane)
                for (GLane* lane : link->mlGLane)
                    if (lane->number() == mRecord->laneNumber)
                        mpLane = lane;
            if (mpLane)
                calcTeminalVertex(mpLane->centerBreakPoints(), moveHandles);
        }
    } else if (GConnector* connector = gpScene ? gpScene->findGConnectorByConnID(mRecord->roadID) : nullptr) {
        // mpRoad must be set before laneConnector is called, which searches the connector it
        // points to. On this branch the handles are moved whatever the caller asked for.
        mpRoad = connector;
        setParentItem(connector);
        setZValue(connector->zValue() + 0.0001);
        if (ILaneConnector* lc = laneConnector())
            calcTeminalVertex(lc->centerBreakPoints(), true);
    }
    // boundingRect is computed from mOutline, so the scene has to be told before the outline
    // changes; afterwards it could no longer learn the old rectangle. Without a road the new
    // outline is empty.
    prepareGeometryChange();
    mOutline = boundingPolygon();
}

// Serves lanes of a link only; on a connector mpLane is null and nothing changes.
void GTollLane::calcTeminalVertex()
{
    if (!mpLane)
        return;
    calcTeminalVertex(mpLane->centerBreakPoints(), true);
    prepareGeometryChange();
    mOutline = boundingPolygon();
}

void GTollLane::calcTeminalVertex(const QList<QPointF>& centre, bool moveHandles)
{
    if (centre.size() < 2)
        return;
    const double s = lanestrip::sceneScale();
    const double total = gGeometryTools.lengthOfLine(centre);
    // Both ends are held within the centre line. With 0.5 m a unit and a line of 100 units, a
    // record at 40 m with length 20 m gives 80 and 120; the end is cut to 100 and the recorded
    // length becomes 10 m.
    double dS = std::clamp(mRecord->location / s, 0.0, total);
    double dE = std::clamp((mRecord->location + mRecord->length) / s, 0.0, total);
    if ((mRecord->location + mRecord->length) / s >= total) {
        dE = total;
        mRecord->length = (total - dS) * s;
    }
    // With the same line, a record at 60 m has both ends clamped to 100 and length 0. The start
    // then goes back to 98, and the record becomes location 49 m, length 1 m.
    if (dE - dS < 1 / s) {
        // A stretch shorter than a metre: it keeps its end and starts a metre before it (or at the
        // lane's start), and the record follows.
        dS = std::max(0.0, dE - 1 / s);
        mRecord->location = dS * s;
        mRecord->length = (dE - dS) * s;
    }
    mStartPoint = gGeometryTools.pointOnLine(centre, dS);
    // An end that reaches the lane's end takes the last point itself, so no rounding along the
    // line can leave a gap there.
    mEndPoint = dE >= total ? centre.last() : gGeometryTools.pointOnLine(centre, dE);
    placeHandles(moveHandles);
}

void GTollLane::placeHandles(bool moveHandles)
{
    // adjust returns at once while this flag is set. Otherwise moving one handle could make it
    // read the other at its old place and write that mixed stretch into the record.
    mAdjusting = true;
    itemhandles::place(this, mpStartHandle, mpEndHandle, mStartPoint, mEndPoint, moveHandles);
    mAdjusting = false;
}

QPolygonF GTollLane::boundingPolygon()
{
    if (!mpRoad || !mpStartHandle || !mpEndHandle)
        return {};
    if (mRecord->isOnLink && !mpLane)
        return {};
    // The cut uses the handles' scene positions, not mStartPoint and mEndPoint, so placeHandles
    // has to run first. The result is mapped to item coordinates, in which paint and shape work.
    const QPolygonF outline =
        lanestrip::between(leftLine(), rightLine(), mpStartHandle->scenePos(), mpEndHandle->scenePos());
    // A stretch on a connector has no GLane, so the half width keeps its value, 0 from the start,
    // and paint then draws no round ends.
    if (mpLane)
        mHalfWidth = mpLane->width() * 0.5;
    return mapFromScene(outline);
}

// mStartPoint and mEndPoint still hold the last accepted ends, so placing the handles there undoes
// a drag without touching the record.
void GTollLane::cancelMove()
{
    placeHandles(true);
}

void GTollLane::adjust()
{
    if (mAdjusting || !mpStartHandle || !mpEndHandle || !mpLane)
        return;
    const QList<QPointF> centre = mpLane->centerBreakPoints();
    if (centre.size() < 2)
        return;
    if (gpView && gpView->mbMoveDrag) {
        // The lane moves under the handles: the toll lane keeps its place on the lane, and the
        // handles (left where the lane was) follow it instead of moving it.
        calcTeminalVertex(centre, true);
        prepareGeometryChange();
        mOutline = boundingPolygon();
        for (GTollPoint* point : qAsConst(mPoints))
            point->adjust_();
        return;
    }
    const double s = lanestrip::sceneScale();
    QPointF a, b;
    int ia = -1, ib = -1;
    // A handle may be dropped beside the lane; only its nearest point on the centre line counts,
    // measured as distance from the line's start.
    gGeometryTools.getNearestProofFromPointToPoints(mpStartHandle->scenePos(), centre, a, ia, 0);
    gGeometryTools.getNearestProofFromPointToPoints(mpEndHandle->scenePos(), centre, b, ib, 0);
    double dA = gGeometryTools.distToFirstPoint(a, centre);
    double dB = gGeometryTools.distToFirstPoint(b, centre);
    const double roadLength = mpRoad ? mpRoad->length() : 0;
    // All limits are turned into scene units. At 0.5 m a unit the 3 m margins are 6 units, and two
    // toll points of 10 m need at least 40 units between the handles. Handles dragged past each
    // other give a negative difference and are refused by the same test.
    if (dA < 3 / s || dB - dA < mRecord->tollPoints.size() * mRecord->tollLaneLength / s || dB + 3 / s > roadLength) {
        cancelMove();
        return;
    }
    const double g = gGeometryTools.lengthOfLine(centre);
    // The road's length and the lane's centre line can differ, so an end that passed the road test
    // is still held to the line.
    if (dB > g) {
        b = centre.last();
        dB = g;
    }
    if (dB - dA >= 1 / s) {
        mRecord->location = dA * s;
        mRecord->length = (dB - dA) * s;
    }
    // These become the accepted ends that cancelMove returns to. Placing the handles on them also
    // pulls handles dropped beside the lane onto its centre line.
    mStartPoint = a;
    mEndPoint = b;
    placeHandles(true);
    prepareGeometryChange();
    mOutline = boundingPolygon();
    // The points come last because adjust_ sets each one at its stored offset from the record's
    // new location and then keeps it inside the new stretch.
    for (GTollPoint* point : qAsConst(mPoints))
        point->adjust_();
}

// Adding a point that is already present does no harm, as both lists are checked first; undo
// relies on this path too. Records are ordered from the lane's start, so a point at 20 m joining
// others at 10 m and 30 m gets ID 2 and the last becomes 3. mPoints keeps the order of arrival.
bool GTollLane::addGtollPoint(GTollPoint* point)
{
    if (!point)
        return false;
    if (!mPoints.contains(point))
        mPoints.append(point);
    if (!mRecord->tollPoints.contains(point->record()))
        mRecord->tollPoints.append(point->record());
    std::stable_sort(mRecord->tollPoints.begin(), mRecord->tollPoints.end(),
                     [](const auto& x, const auto& y) { return x->location < y->location; });
    qint64 n = 0;
    for (const auto& p : qAsConst(mRecord->tollPoints))
        p->ID = ++n;
    return true;
}

bool GTollLane::delGtollPoint(GTollPoint* point)
{
    if (!point)
        return false;
    // Only the other points are counted, so even a disabled point cannot be deleted while no other
    // is enabled. The comparison by ID relies on IDs being unique within the lane.
    const int others = std::count_if(mRecord->tollPoints.cbegin(), mRecord->tollPoints.cend(),
                                     [&](const auto& p) { return p->enabled && p->ID != point->record()->ID; });
    if (others == 0) {
        KovaDialogService::instance()->critical(nullptr, gModelWords.mToll065, gModelWords.mToll072, QMessageBox::Ok);
        return false;
    }
    mPoints.removeOne(point);
    // The record is found by its ID, so this must happen before the renumbering below. The removed
    // record keeps its old ID. The item leaves only the list here, not the scene.
    for (int i = 0; i < mRecord->tollPoints.size(); ++i) {
        if (mRecord->tollPoints.at(i)->ID == point->record()->ID) {
            mRecord->tollPoints.removeAt(i);
            break;
        }
    }
    qint64 n = 0;
    for (const auto& p : qAsConst(mRecord->tollPoints))
        p->ID = ++n;
    return true;
}

// mPoints is deliberately left filled: restoreData with mode 0 walks it to bring the same items
// back.
void GTollLane::removeAllPoint()
{
    for (GTollPoint* point : qAsConst(mPoints))
        if (gpScene)
            gpScene->removeCustomerItem(point, nullptr, false);
}

void GTollLane::detachPointItem(GTollPoint* point)
{
    mPoints.removeOne(point);
    if (gpScene)
        gpScene->removeCustomerItem(point, nullptr, false);
}

// Runs when a point reports a new position. It restores the order by location but leaves the IDs
// alone, so after a drag they need not rise along the lane.
void GTollLane::tollPointPosChange()
{
    std::stable_sort(mRecord->tollPoints.begin(), mRecord->tollPoints.end(),
                     [](const auto& x, const auto& y) { return x->location < y->location; });
}

void GTollLane::clearSubItem()
{
    TollStations::removeTollLane(mRecord);
    removeAllPoint();
}

void GTollLane::restoreData(void* data, int mode)
{
    if (mode == 0) {
        // The lane must be back under its road's item before its points return, because
        // restoreOnLane takes their parent and offset from the lane.
        TollStations::restoreTollLane(mRecord);
        // Leaving the scene took the items off their road's item: back under it.
        initData(true);
        for (GTollPoint* point : qAsConst(mPoints))
            bringBackPoint(point, point->record());
        return;
    }
    // The pointer is untyped, so a caller using mode 2 must pass a TollLane. Other modes do
    // nothing.
    if (mode == 2 && data)
        restoreRecord(*static_cast<const TollLane*>(data));
}

void GTollLane::bringBackPoint(GTollPoint* point, const QSharedPointer<TollPoint>& record)
{
    // By the item, not by the scene's restore by identity: the items of an earlier load of the
    // same network wait in the removal list with the same identities.
    if (gpScene) {
        gpScene->mlRemovedCustomerItem.removeAll(point);
        gpScene->addCustomerItem(point);
    }
    point->setVisible(true);
    point->restoreOnLane(record);
}

void GTollLane::restoreRecord(const TollLane& saved)
{
    // The record takes the saved values with points of its own (the saved copy stays the undo
    // entry's).
    *mRecord = saved;
    mRecord->tollPoints.clear();
    for (const auto& p : saved.tollPoints)
        mRecord->tollPoints.append(QSharedPointer<TollPoint>::create(*p));
    // Sorting now means the loop below fills mPoints in order along the lane. The lane's own
    // geometry is then renewed before any point derives its outline from it.
    tollPointPosChange();
    initData(true);

    // The items shown now leave; this lane's items of the saved points come back and take the
    // restored records. A point whose item is gone gets a new one.
    const QList<GTollPoint*> shown = mPoints;
    mPoints.clear();
    if (gpScene)
        for (GTollPoint* point : shown)
            gpScene->removeCustomerItem(point, nullptr, true);
    for (const auto& p : qAsConst(mRecord->tollPoints)) {
        GTollPoint* point = nullptr;
        if (gpScene)
            for (CustomerGraphicsObject* removed : qAsConst(gpScene->mlRemovedCustomerItem))
                if (removed->type() == GTollPoint::Type && removed->identification() == p->identity &&
                    static_cast<GTollPoint*>(removed)->tollLaneItem() == this) {
                    point = static_cast<GTollPoint*>(removed);
                    break;
                }
        if (!point)
            point = new GTollPoint(this, p);
        bringBackPoint(point, p);
        mPoints.append(point);
    }
}

void GTollLane::setWorkTime(long long startTime, long long endTime)
{
    // A time the next open would refuse, or a working time that ends before it starts, is not
    // taken: the log says why and the lane keeps its own.
    const QString refused = ScriptValueBounds::workTime(double(startTime), double(endTime));
    if (!refused.isEmpty()) {
        qWarning("ITollLane.setWorkTime(): %s; the working time is not taken", qPrintable(refused));
        return;
    }
    mRecord->startSimSec = startTime;
    mRecord->endSimSec = endTime;
}

// Returns a snapshot: later changes to the record do not reach it. The points come from the
// record, so disabled ones and those without an item are included.
Online::TollStation::DynaTollLane GTollLane::dynaTollLane()
{
    Online::TollStation::DynaTollLane d;
    d.id = mRecord->ID;
    d.name = mRecord->NAME;
    d.location = mRecord->location;
    d.length = mRecord->length;
    d.roadId = mRecord->roadID;
    d.laneNumber = mRecord->laneNumber;
    d.tollPointLen = mRecord->tollLaneLength;
    d.speedId = mRecord->limitSpeedDisId;
    d.startTime = mRecord->startSimSec;
    d.endTime = mRecord->endSimSec;
    for (const auto& p : qAsConst(mRecord->tollPoints))
        d.tollPoint.append({p->ID, p->tollLaneId, p->timeDisId, p->location, p->tollType, p->enabled});
    return d;
}

QList<ITollPoint*> GTollLane::tollPoints()
{
    QList<ITollPoint*> points;
    for (GTollPoint* p : qAsConst(mPoints))
        points.append(p);
    return points;
}

QString GTollLane::labelText() const
{
    if (!mRecord->isOnLink)
        return tr("TG");
    const bool anyEnabled =
        std::any_of(mRecord->tollPoints.cbegin(), mRecord->tollPoints.cend(), [](const auto& p) { return p->enabled; });
    // An empty text is the signal for paint and icon to leave the label out.
    return anyEnabled ? TollLaneTexts::facilityText(*mRecord) : QString();
}

QPainterPath GTollLane::shape() const
{
    return lanestrip::closedPath(mOutline);
}

QRectF GTollLane::boundingRect() const
{
    const double m = 1 / lanestrip::sceneScale();
    // The margins also have to hold the round ends, which paint draws beyond the outline: on a
    // lane 3.5 m wide they reach 1.75 m past the handles.
    return lanestrip::paddedBounds(shape()).united(limitLabelRect()).adjusted(-5 * m, -5 * m, 5 * m, 5 * m);
}

QRectF GTollLane::limitLabelRect() const
{
    return QFontMetricsF(labelFont(lanestrip::sceneScale())).boundingRect(QStringLiteral("限%1").arg(mRecord->ID));
}

void GTollLane::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const double m = 1 / lanestrip::sceneScale();
    const bool running = NetworkSettings::ofOpenNetwork().display.simuRunning;
    // The display switches count only while the simulation runs; at other times the strip and its
    // label are shown regardless.
    const bool lanesShown = !running || NetworkSettings::ofOpenNetwork().display.facilities.tollLanes;
    if (lanesShown) {
        const QColor fill = isSelected() ? QColor(Qt::yellow) : QColor(31, 137, 89, 255);
        painter->setPen(
            QPen(isSelected() ? Qt::yellow : Qt::white, 0.2 * m, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(fill);
        // The circles are drawn before the strip, so its opaque fill covers their inner halves and
        // only the round ends remain visible. The handles are children of this item, so their
        // pos() is already in its coordinates.
        for (GVertex* handle : {mpStartHandle, mpEndHandle})
            if (handle && mHalfWidth > 0)
                painter->drawEllipse(handle->pos(), mHalfWidth, mHalfWidth);
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::NoBrush);
    }
    painter->drawPath(shape());

    const bool labelsShown = !running || NetworkSettings::ofOpenNetwork().display.facilities.tollLaneLabels;
    // A hidden label gets a fully transparent colour and still goes through the drawing below.
    const QColor colour = labelsShown ? (isSelected() ? QColor(Qt::red) : QColor(Qt::white)) : QColor(31, 137, 89, 0);
    const QString text = labelText();
    QPointF point;
    double angle = 0;
    if (text.isEmpty() || !labelPlace(point, angle))
        return;
    QPainterPath path;
    const QFont font = labelFont(lanestrip::sceneScale());
    path.addText(0, 0, font, text);
    const QRectF r = path.boundingRect();
    painter->save();
    // The transforms act on the text in reverse order: it is first centred on the origin, then
    // turned, then moved to its place. Without the centring it would swing around its baseline
    // start.
    painter->translate(point);
    painter->rotate(angle);
    painter->translate(-r.center());
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawPath(path);
    painter->restore();
}

bool GTollLane::labelPlace(QPointF& point, double& angle) const
{
    const double m = 1 / lanestrip::sceneScale();
    const QList<QPointF> centre = centreLine();
    if (centre.size() < 2)
        return false;
    // The middle of the stretch in scene units: location 40 m and length 20 m at 0.5 m a unit give
    // 100.
    const double at = (mRecord->location + mRecord->length / 2) * m;
    int index = 0;
    // The index names the segment's first point, so a following point must exist to give a
    // direction.
    if (!gGeometryTools.getPointAndIndexByPointAndDist(centre.first(), at, centre, point, index) ||
        index + 1 >= centre.size())
        return false;
    const QLineF segment(centre.at(index), centre.at(index + 1));
    // QLineF measures angles counter-clockwise and the painter turns clockwise, hence the minus;
    // the 90 degrees set the text across the lane. A segment to the right gives -90. One to the
    // left has angle 180, giving -270, and the added half turn brings it to -90 as well, so labels
    // of opposite lanes read alike.
    angle = -segment.angle() - 90;
    if (segment.dx() < 0)
        angle += 180;
    point = mapFromScene(point);
    return true;
}

QImage GTollLane::icon() const
{
    const QPolygonF centred = extension(1025).value<QPolygonF>();
    double dx = 0, dy = 0;
    for (const QPointF& p : centred) {
        dx = std::max(dx, std::abs(p.x()));
        dy = std::max(dy, std::abs(p.y()));
    }
    // The side covers the farthest vertex in both directions plus a margin, rounded up to an even
    // number so that half of it is a whole number: a half extent of 10.2 gives 23, then 24.
    const auto evenSide = [](double half) {
        int side = int(2 * half + 3);
        return side > 0 && side % 2 ? side + 1 : side;
    };
    const int w = evenSide(dx), h = evenSide(dy);
    // The emptiness test is needed because an empty outline would still yield sides of 4.
    if (centred.isEmpty() || w <= 0 || h <= 0)
        return QImage();
    QImage image(10 * w, 10 * h, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    const double m = 1 / lanestrip::sceneScale();
    const QColor fill(31, 137, 89, 255);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(10, 10);
    // The shift comes after the scaling and so counts in scene units: for a width of 24 it is 12
    // units, or 120 pixels, which puts the origin in the middle of the image.
    painter.translate(w / 2, h / 2);
    painter.setPen(QPen(fill, 0.2 * m, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(lanestrip::closedPath(centred));
    const QString text = mRecord->isOnLink ? labelText() : QString();
    QPointF point;
    double angle = 0;
    // Only the angle is used here; the label is centred on the image, not at its place on the
    // lane.
    if (!text.isEmpty() && labelPlace(point, angle)) {
        QPainterPath path;
        path.addText(0, 0, labelFont(lanestrip::sceneScale()), text);
        painter.rotate(angle);
        painter.translate(-path.boundingRect().center());
        painter.setPen(QPen(Qt::white, 0.2 * m));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    return image;
}

void GTollLane::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // A release selects as a press does.
    update();
    CustomerGraphicsObject::mousePressEvent(event);
}

QVariant GTollLane::extension(const QVariant& variant) const
{
    const int code = variant.toInt();
    if (code == 1025) {
        if (mOutline.isEmpty())
            return QVariant::fromValue(QPolygonF());
        // The centre is the mean of the vertices, not the middle of the bounding rectangle, so the
        // side with more vertices pulls it.
        QPointF mean;
        for (const QPointF& p : mOutline)
            mean += p;
        mean /= mOutline.size();
        return QVariant::fromValue(mOutline.translated(-mean));
    }
    if (code == 1026)
        return QVariant::fromValue(icon());
    if (code == 1027) {
        QPainterPath path;
        path.addPolygon(mOutline);
        for (GVertex* handle : {mpStartHandle, mpEndHandle}) {
            if (!handle)
                continue;
            QPolygonF circle;
            // Running to 360 inclusive repeats the first direction and closes the circle.
            // toFillPolygon then joins the strip and both circles into a single polygon in item
            // coordinates.
            for (int deg = 0; deg <= 360; ++deg) {
                const double rad = qDegreesToRadians(double(deg));
                circle << QPointF(float(handle->pos().x() + mHalfWidth * std::cos(rad)),
                                  float(handle->pos().y() + mHalfWidth * std::sin(rad)));
            }
            path.addPolygon(circle);
        }
        return QVariant::fromValue(path.toFillPolygon());
    }
    return QVariant();
}
