/*
 * Keeps a straight walking band as two end points in item pixels plus a width and two connection
 * lengths in metres, and derives outlines, scene regions, elevations and openings from them. A
 * change to this geometry writes the fields and then calls resetQueueRegionItemPath, which
 * rebuilds the band and its two child areas together. For a handle drag, helpVerifyPos limits a
 * proposed position and onHelperPointPositionChanged turns a position into new field values.
 * Before a run, the layer heights and calcGeometryInfoBeforeSimu supply what the elevation and
 * opening queries need, and initCacheInfoBeforeSimuStart fills the paths that the reach tests
 * read.
 */
#include "TGraphicsQueueRegionItem.h"

#include <QBrush>
#include <QGraphicsSceneMouseEvent>
#include <QPen>
#include <QTransform>

#include <cmath>

#include "LayerManager.h"
#include "NetUnits.h"
#include "PedestrianAreaBounds.h"
#include "PedestrianGeometry.h"
#include "ScriptValueBounds.h"
#include "TGraphicsHelpModifySizeDotItem.h"
#include "TGraphicsHelpRotateItem.h"
#include "TGraphicsRectShapeBase.h"

namespace pg = PedestrianGeometry;

namespace {
double stairPixels(double metres)
{
    return NetUnits::metresToPixels(metres);
}
} // namespace

// Restores a region from its stored record; a null record leaves the member defaults, with both
// end points at the origin. The record is only read during construction and no pointer to it is
// kept.
TGraphicsQueueRegionItem::TGraphicsQueueRegionItem(PedestrianQueueRegion* record, QGraphicsItem* parent)
    : IPedestrianStairRegion(parent), IHelperDotControllee(this, nullptr), IGraphicsRegionItem(this, false)
{
    init();
    if (record) {
        setId(record->id);
        mStairType = static_cast<StairType>(record->stairType);
    }
    // Creates the two child items. The stair type must already be set, because it picks the brush
    // of the end area; the paths made here are replaced once the stored points and lengths are in.
    resetConnectionArea();
    if (record) {
        setLayerId(record->layerId);
        setName(record->name);
        mStartPoint = record->startPoint;
        mEndPoint = record->endPoint;
        mrWidth = record->width;
        mrStartConnectionLength = record->startConnectionAreaLength;
        mrEndConnectionLength = record->endConnectionAreaLength;
        mlEndLayerId = record->endLayerId;
        mrTransmissionSpeed = record->transmissionSpeed;
        mrHeadroom = record->headroom;
        mrClearWidth = record->clearWidth;
        mbShowOnTop = record->showOnTop;
    }
    // Needs the points, width and connection lengths from the record, so it comes after they are
    // all assigned.
    resetQueueRegionItemPath();
    if (record) {
        setRegionColor(QColor(record->color));
        setRotation(record->rotation);
        setPos(record->pos);
        setElevation(record->elevation);
    }
    resetHelperPoints();
    centerOrigin();
}

TGraphicsQueueRegionItem::TGraphicsQueueRegionItem(QLineF line, QGraphicsItem* parent)
    : IPedestrianStairRegion(parent), IHelperDotControllee(this, nullptr), IGraphicsRegionItem(this, true)
{
    init();
    setBrush(QBrush(getRegionColor()));
    const double length = line.length();
    mStartPoint = QPointF(-length / 2, 0);
    mEndPoint = QPointF(length / 2, 0);
    resetQueueRegionItemPath();
    // QLineF angles run counter-clockwise and item rotation runs clockwise, hence the minus. A
    // line pointing straight down the screen has angle 270; a rotation of -270 equals 90
    // clockwise, which turns local +x downwards.
    setRotation(-line.angle());
    resetHelperPoints();
    centerOrigin();
}

TGraphicsQueueRegionItem::~TGraphicsQueueRegionItem() = default;

void TGraphicsQueueRegionItem::init()
{
    RegionGeometry::setEditableFlags(this);
    setPen(Qt::NoPen);
    setBrush(QBrush(getRegionColor()));
}

QPointF TGraphicsQueueRegionItem::axis() const
{
    return pg::unit(mEndPoint - mStartPoint);
}

// QLineF adds the 90 degrees counter-clockwise as seen on screen, where y grows downwards. For an
// axis of (1, 0) and a width of 6 m the result is (0, -3 m in pixels), so adding it gives the
// upper side of the band.
QPointF TGraphicsQueueRegionItem::halfWidth() const
{
    QLineF normal(QPointF(0, 0), axis());
    normal.setAngle(normal.angle() + 90);
    normal.setLength(stairPixels(mrWidth) / 2);
    return normal.p2();
}

// Builds a closed rectangle at the full region width. The order of from and to does not matter for
// the area covered, so callers may also run it backwards from the end point.
QPainterPath TGraphicsQueueRegionItem::bandBetween(const QPointF& from, const QPointF& to) const
{
    const QPointF o = halfWidth();
    QPainterPath band(from + o);
    band.lineTo(to + o);
    band.lineTo(to - o);
    band.lineTo(from - o);
    band.closeSubpath();
    return band;
}

// Clamped at zero, so connection areas that together exceed the line give no negative length to
// the opening calculations.
double TGraphicsQueueRegionItem::mainLength() const
{
    return std::max(0.0, QLineF(mStartPoint, mEndPoint).length() - stairPixels(mrStartConnectionLength) -
                             stairPixels(mrEndConnectionLength));
}

// Strictly longer: a line exactly as long as both connection areas has no main queue.
bool TGraphicsQueueRegionItem::hasMainQueue() const
{
    return QLineF(mStartPoint, mEndPoint).length() >
           stairPixels(mrStartConnectionLength) + stairPixels(mrEndConnectionLength);
}

// To be called after a change to either end point, the width or a connection length, since the
// outline and the child areas hold computed copies of them.
void TGraphicsQueueRegionItem::resetQueueRegionItemPath()
{
    prepareGeometryChange();
    setPath(bandBetween(mStartPoint, mEndPoint));
    resetConnectionArea();
}

void TGraphicsQueueRegionItem::resetConnectionArea()
{
    // The children are made once and then reused; as child items they are deleted with this item
    // and follow its position and rotation.
    if (!mpStartConnectionArea) {
        mpStartConnectionArea = new QGraphicsPathItem(this);
        mpStartConnectionArea->setPen(Qt::NoPen);
        mpStartConnectionArea->setBrush(QBrush(Qt::green));
    }
    if (!mpEndConnectionArea) {
        mpEndConnectionArea = new QGraphicsPathItem(this);
        mpEndConnectionArea->setPen(Qt::NoPen);
    }
    mpEndConnectionArea->setBrush(endConnectionBrush());
    const QPointF d = axis();
    // Both bands run inwards from their own end point, so they lie on top of the full band rather
    // than extending it.
    mpStartConnectionArea->setPath(bandBetween(mStartPoint, mStartPoint + d * stairPixels(mrStartConnectionLength)));
    mpEndConnectionArea->setPath(bandBetween(mEndPoint, mEndPoint - d * stairPixels(mrEndConnectionLength)));
}

QBrush TGraphicsQueueRegionItem::endConnectionBrush() const
{
    // The moving kinds are walked one way: their end is an exit only.
    return QBrush(mStairType == StairType::staircase ? Qt::green : Qt::red);
}

// Replaces the whole set of handles, so a pointer obtained earlier from one of the control point
// getters is no longer the current handle. The index given to each handle is the one getPos,
// helpVerifyPos and onHelperPointPositionChanged switch on: 0 start, 1 end, 2 and 3 the sides, 4
// and 5 the start and end connection areas.
void TGraphicsQueueRegionItem::resetHelperPoints()
{
    deleteAllHandles();
    for (int i = 0; i < 6; ++i)
        mpHandles[i] = new TGraphicsHelpModifySizeDotItem(ControlPoint, this, i);
    for (int i = 0; i < 6; ++i)
        adoptHandle(mpHandles[i]);
    adoptHandle(new TGraphicsHelpRotateItem(this));
}

void TGraphicsQueueRegionItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // The region's own brush: no obstacle striping here.
    RegionGeometry::paintRegion<QGraphicsPathItem>(this, this, painter, option, widget, false);
}

void TGraphicsQueueRegionItem::setWidth(double width)
{
    // A width the open would refuse (or one that is no number) is not taken: the region keeps its own.
    if (!PedestrianAreaBounds::widthFits(width))
        return;
    // The centre line stays put, so the band grows or shrinks equally on both sides, unlike a side
    // handle drag, which holds the opposite side still.
    mrWidth = width;
    resetQueueRegionItemPath();
    emit rectChange();
}

void TGraphicsQueueRegionItem::setTransmissionSpeed(double speed)
{
    // A value the next open would refuse is not taken, whoever calls (a plug-in, a script).
    if (ScriptValueBounds::setterTakes("IPedestrianStairRegion.setTransmissionSpeed", speed))
        mrTransmissionSpeed = speed;
}

void TGraphicsQueueRegionItem::setHeadroom(double headroom)
{
    if (ScriptValueBounds::setterTakes("IPedestrianStairRegion.setHeadroom", headroom))
        mrHeadroom = headroom;
}

// The type affects the drawing only through the colour of the end area, so refreshing the
// connection areas is enough and the outline is left alone.
void TGraphicsQueueRegionItem::setStairType(StairType type)
{
    mStairType = type;
    resetConnectionArea();
}

// Without a layer manager the id is stored unchecked. With one, an id it does not accept leaves
// the old end layer in place, and the manager is told only after the new id is stored.
void TGraphicsQueueRegionItem::setEndLayerId(long id)
{
    if (!gpLayerManager) {
        mlEndLayerId = id;
        return;
    }
    if (!gpLayerManager->validLayerId(id))
        return;
    mlEndLayerId = id;
    gpLayerManager->onRegionLayerInfoUpdated(this);
}

QGraphicsEllipseItem* TGraphicsQueueRegionItem::getStartControlPoint() const
{
    return mpHandles[0];
}
QGraphicsEllipseItem* TGraphicsQueueRegionItem::getEndControlPoint() const
{
    return mpHandles[1];
}
QGraphicsEllipseItem* TGraphicsQueueRegionItem::getLeftControlPoint() const
{
    return mpHandles[2];
}
QGraphicsEllipseItem* TGraphicsQueueRegionItem::getRightControlPoint() const
{
    return mpHandles[3];
}
QGraphicsEllipseItem* TGraphicsQueueRegionItem::getStartConnectionAreaControlPoint() const
{
    return mpHandles[4];
}
QGraphicsEllipseItem* TGraphicsQueueRegionItem::getEndConnectionAreaControlPoint() const
{
    return mpHandles[5];
}

QPointF TGraphicsQueueRegionItem::getStartRegionCenterPoint()
{
    return getStartSceneRegion().boundingRect().center();
}

QPointF TGraphicsQueueRegionItem::getEndRegionCenterPoint()
{
    return getEndSceneRegion().boundingRect().center();
}

QPainterPath TGraphicsQueueRegionItem::getStartSceneRegion()
{
    return mpStartConnectionArea ? mpStartConnectionArea->mapToScene(mpStartConnectionArea->path()) : QPainterPath();
}

QPainterPath TGraphicsQueueRegionItem::getEndSceneRegion()
{
    return mpEndConnectionArea ? mpEndConnectionArea->mapToScene(mpEndConnectionArea->path()) : QPainterPath();
}

QPainterPath TGraphicsQueueRegionItem::getFullQueueregion()
{
    return mapToScene(path());
}

// Cuts the two end areas out of the full band by path subtraction; getMainQueuePolygon instead
// computes the four corners directly from the points.
QPainterPath TGraphicsQueueRegionItem::getMainQueueRegion()
{
    return getFullQueueregion().subtracted(getStartSceneRegion()).subtracted(getEndSceneRegion());
}

QPolygonF TGraphicsQueueRegionItem::getMainQueuePolygon()
{
    const QPointF d = axis();
    const QPointF o = halfWidth();
    const QPointF a = mStartPoint + d * stairPixels(mrStartConnectionLength);
    const QPointF b = mEndPoint - d * stairPixels(mrEndConnectionLength);
    // The corners go round the outline, both at the start side first and then both at the end
    // side, and the first corner is not repeated.
    return mapToScene(QPolygonF({a + o, a - o, b - o, b + o}));
}

QLineF TGraphicsQueueRegionItem::getSceneLine()
{
    return QLineF(mapToScene(mStartPoint), mapToScene(mEndPoint));
}

// Has length 1, or is the zero vector when both end points coincide.
QVector2D TGraphicsQueueRegionItem::getSceneDirection()
{
    return QVector2D(mapToScene(mEndPoint) - mapToScene(mStartPoint)).normalized();
}

// Projects the point onto the centre line of the main queue and interpolates between the two
// heights. It reads the current points, so it does not depend on the cached paths, but the heights
// and the height difference must have been set.
double TGraphicsQueueRegionItem::getElevationWithLayerHeight(QPointF metricPoint)
{
    const QPointF d = axis();
    const QPointF a = mStartPoint + d * stairPixels(mrStartConnectionLength);
    const QPointF b = mEndPoint - d * stairPixels(mrEndConnectionLength);
    const QPointF q = mapFromScene(metricPoint / NetUnits::scale());
    const double main = QLineF(a, b).length();
    // Only the distance along the axis counts; a point beside the band gets the height of its foot
    // on the centre line. If the main queue has zero length, one of the two returns below applies
    // and the division is not reached.
    const double u = pg::dot(q - a, pg::unit(b - a));
    if (u <= 0)
        return mrStartHeight;
    if (u >= main)
        return mrEndHeight;
    // The difference is used as a magnitude, subtracted when the stair descends. With heights 0
    // and 4, a difference of 4 and a 10 m main queue, a point 2.5 m in has r = 0.25 and gets 1 m;
    // with heights 4 and 0 it gets 3 m.
    const double r = u / main;
    return mrStartHeight <= mrEndHeight ? mrStartHeight + r * mrHeightDifference
                                        : mrStartHeight - r * mrHeightDifference;
}

QPainterPath TGraphicsQueueRegionItem::getStartHollowArea(bool fromStart)
{
    const double main = mainLength();
    const QPointF d = axis();
    if (fromStart) {
        const double k = mrHeightDifference == 0 ? main : std::min(main, 2 * main / stairPixels(mrHeightDifference));
        const QPointF from = mStartPoint + d * stairPixels(mrStartConnectionLength);
        return mapToScene(bandBetween(from, from + d * k));
    }
    // The stretch, back from the end of the main queue, over which the stair rises by the
    // headroom. A 10 m main queue, 2 m headroom and 4 m difference give 5 m. A zero difference
    // would divide by zero, so it takes the whole main queue instead.
    const double k = mrHeightDifference == 0
                         ? main
                         : std::min(main, stairPixels(mrHeadroom) * main / stairPixels(mrHeightDifference));
    const QPointF from = mEndPoint - d * stairPixels(mrEndConnectionLength);
    return mapToScene(bandBetween(from, from - d * k));
}

QPainterPath TGraphicsQueueRegionItem::getEndHollowArea(bool fromStart)
{
    return getStartHollowArea(!fromStart);
}

// Gives the part of the main queue within one headroom of rise or fall from the point reached at
// the given height. The height is in metres and counts from the end chosen by fromStart.
QPainterPath TGraphicsQueueRegionItem::getHollowArea(double height, bool fromStart)
{
    const double main = mainLength();
    const QPointF d = axis();
    const QPointF a = mStartPoint + d * stairPixels(mrStartConnectionLength);
    const QPointF b = mEndPoint - d * stairPixels(mrEndConnectionLength);
    // With no height difference the stair lies in one floor: the whole main queue is open.
    if (mrHeightDifference == 0)
        return mapToScene(bandBetween(a, b));
    const double k = std::min(main, stairPixels(mrHeadroom) * main / stairPixels(mrHeightDifference));
    const QPointF begin = fromStart ? a : b;
    const QPointF end = fromStart ? b : a;
    const QPointF walk = pg::unit(end - begin);
    // Clamped so that a height outside the stair is treated as one of its ends.
    const double fraction = std::clamp(height / mrHeightDifference, 0.0, 1.0);
    const QPointF p = begin + walk * (main * fraction);
    // Each direction is cut off at the end of the main queue. With a 10 m main queue, 2 m headroom
    // and 4 m difference, k is 5 m; a height of 1 m puts p 2.5 m in, so the band reaches 2.5 m
    // back and 5 m forward.
    const double back = std::min(k, main * fraction);
    const double forward = std::min(k, main * (1 - fraction));
    return mapToScene(bandBetween(p - walk * back, p + walk * forward));
}

void TGraphicsQueueRegionItem::calcGeometryInfoBeforeSimu(double heightDifference)
{
    mrHeightDifference = heightDifference;
    // The horizontal length of the main queue is one side of a right triangle and the height
    // difference the other. A 6 m line with two 1.5 m connection areas leaves 3 m; with a 4 m
    // difference the slope is 5 m.
    const double flat = NetUnits::pixelsToMetres(QLineF(mStartPoint, mEndPoint).length()) - mrStartConnectionLength -
                        mrEndConnectionLength;
    mrSlopeLength = std::sqrt(flat * flat + heightDifference * heightDifference);
}

// The copies are in scene coordinates and are not refreshed by later edits; moving or reshaping
// the region needs another call before the reach tests agree with it.
void TGraphicsQueueRegionItem::initCacheInfoBeforeSimuStart(QList<IGraphicsRegionItem*> others)
{
    IGraphicsRegionItem::initCacheInfoBeforeSimuStart(others);
    mCachedStartRegion = getStartSceneRegion();
    mCachedEndRegion = getEndSceneRegion();
    mCachedMainRegion = getFullQueueregion().subtracted(mCachedStartRegion).subtracted(mCachedEndRegion);
    // Filled now so that the run's concurrent reads never fill them.
    for (const QPainterPath* path : {&mCachedStartRegion, &mCachedEndRegion, &mCachedMainRegion}) {
        // The results are dropped on purpose: QPainterPath works out these rectangles on first
        // request and keeps them inside the path.
        path->boundingRect();
        path->controlPointRect();
    }
}

// Answers false for any point until initCacheInfoBeforeSimuStart has filled the path; the other
// two reach tests behave the same.
bool TGraphicsQueueRegionItem::reachStartRegion(QPointF scenePos) const
{
    return mCachedStartRegion.contains(scenePos);
}

bool TGraphicsQueueRegionItem::reachMainRegion(QPointF scenePos) const
{
    return mCachedMainRegion.contains(scenePos);
}

bool TGraphicsQueueRegionItem::reachEndRegion(QPointF scenePos) const
{
    return mCachedEndRegion.contains(scenePos);
}

// The layer heights, height difference and slope length are not part of the record, so a restored
// region needs them set again.
PedestrianQueueRegion TGraphicsQueueRegionItem::getDbData()
{
    return PedestrianQueueRegion(IGraphicsRegionItem::getDBData(), mStartPoint, mEndPoint, mrWidth,
                                 mrStartConnectionLength, mrEndConnectionLength, static_cast<int>(getStairType()),
                                 mlEndLayerId, mrTransmissionSpeed, mrHeadroom, mrClearWidth, mbShowOnTop);
}

void TGraphicsQueueRegionItem::setSceneLine(QLineF line)
{
    const double length = line.length();
    // A line shorter than the two connection areas leaves no main queue to walk.
    if (length <= stairPixels(mrStartConnectionLength + mrEndConnectionLength))
        return;
    mStartPoint = QPointF(-length / 2, 0);
    mEndPoint = QPointF(length / 2, 0);
    resetQueueRegionItemPath();
    setRotation(-line.angle());
    resetHelperPoints();
    centerOrigin();
}

// Only the points and the position are rescaled, a factor of 2 turning (100, 0) into (50, 0).
// Width and connection lengths are in metres and stay as they are; their pixel sizes follow from
// the network scale in force when the path is rebuilt.
void TGraphicsQueueRegionItem::onSceneScaleChanged(double factor)
{
    if (factor == 0)
        return;
    const QTransform shrink = QTransform::fromScale(1 / factor, 1 / factor);
    mStartPoint = shrink.map(mStartPoint);
    mEndPoint = shrink.map(mEndPoint);
    resetQueueRegionItemPath();
    setPosition(shrink.map(pos()), UnitOfMeasure::Default);
    emit scaleChange();
    emit rectChange();
}

QPointF TGraphicsQueueRegionItem::getPos(HelpDotType type, int index)
{
    if (type != ControlPoint)
        return QPointF(0, 0);
    const QPointF d = axis();
    const QPointF mid = (mStartPoint + mEndPoint) / 2;
    switch (index) {
    case 0:
        return mStartPoint;
    case 1:
        return mEndPoint;
    case 2:
        return mid + halfWidth();
    case 3:
        return mid - halfWidth();
    case 4:
        return mStartPoint + d * stairPixels(mrStartConnectionLength);
    case 5:
        return mEndPoint - d * stairPixels(mrEndConnectionLength);
    default:
        return QPointF(0, 0);
    }
}

// Changes pos in place to the nearest position the handle may take on its own line. The end
// handles slide along the present axis, so they change the length but not the direction.
void TGraphicsQueueRegionItem::helpVerifyPos(QPointF& pos, HelpDotType type, int index)
{
    if (type != ControlPoint)
        return;
    const QPointF d = axis();
    const double length = QLineF(mStartPoint, mEndPoint).length();
    // The shortest line allowed: both connection areas plus 1 m of main queue, which is 4 m with
    // the default lengths.
    const double ends = stairPixels(mrStartConnectionLength + mrEndConnectionLength + 1);
    switch (index) {
    case 0:
        pos = mEndPoint - d * std::max(ends, pg::dot(pos - mEndPoint, -d));
        break;
    case 1:
        pos = mStartPoint + d * std::max(ends, pg::dot(pos - mStartPoint, d));
        break;
    case 2:
    case 3: {
        const QPointF mid = (mStartPoint + mEndPoint) / 2;
        // The direction from the centre line out to this handle, so one formula serves both sides.
        // The handle cannot come closer than 1 m to the present centre line or cross it.
        const QPointF n = pg::unit(getPos(ControlPoint, index) - mid);
        pos = mid + n * std::max(stairPixels(1), pg::dot(pos - mid, n));
        break;
    }
    case 4: {
        // Measured from the far end point, so the lower limit leaves at least 1 m of main queue
        // before the end connection area.
        const double t =
            std::min(length - 1, std::max(stairPixels(mrEndConnectionLength + 1), pg::dot(pos - mEndPoint, -d)));
        pos = mEndPoint - d * t;
        break;
    }
    case 5: {
        // Measured from the start point. With a 10 m line and a 1.5 m start area, t stays between
        // 2.5 m and 9 m, so the end area can be 7.5 m down to 1 m long.
        const double t = std::min(length - stairPixels(1),
                                  std::max(stairPixels(mrStartConnectionLength + 1), pg::dot(pos - mStartPoint, d)));
        pos = mStartPoint + d * t;
        break;
    }
    default:
        break;
    }
}

void TGraphicsQueueRegionItem::onHelperPointPositionChanged(QPointF pos, HelpDotType type, int index)
{
    if (type == ControlPoint) {
        switch (index) {
        case 0:
            mStartPoint = pos;
            break;
        case 1:
            mEndPoint = pos;
            break;
        case 2:
        case 3: {
            const QPointF mid = (mStartPoint + mEndPoint) / 2;
            // The old handle position must be read before the points move, because getPos computes
            // it from them.
            const QPointF h = getPos(ControlPoint, index);
            const QPointF delta = pos - h;
            const float moved = float(std::hypot(delta.x(), delta.y()));
            const float away = float(pg::dot(delta, h - mid));
            // Shifting the centre line by half the move while the width takes the full move keeps
            // the opposite side still. Pulling one side of a 6 m band out by 2 m shifts the centre
            // by 1 m and gives 8 m. This relies on the move being perpendicular to the axis, as
            // helpVerifyPos makes it.
            mStartPoint += delta / 2;
            mEndPoint += delta / 2;
            const double w = stairPixels(mrWidth);
            mrWidth = NetUnits::pixelsToMetres(away > 0 ? w + moved : w - moved);
            break;
        }
        case 4:
            mrStartConnectionLength = NetUnits::pixelsToMetres(QLineF(pos, mStartPoint).length());
            break;
        case 5:
            mrEndConnectionLength = NetUnits::pixelsToMetres(QLineF(pos, mEndPoint).length());
            break;
        default:
            break;
        }
    }
    // Runs for other handle types too, which change no field here but still cause the rebuild and
    // the signal.
    resetQueueRegionItemPath();
    emit rectChange();
}

// Moves the local origin to the middle of the band without moving the band on screen: the points
// lose c and the item position takes the scene place of c. With points (0, 0) and (100, 0), c is
// (50, 0) and the points become (-50, 0) and (50, 0).
void TGraphicsQueueRegionItem::centerOrigin()
{
    const QPointF c = boundingRect().center();
    // Must be mapped before the points or the position change, as it depends on the old position
    // and rotation.
    const QPointF sc = mapToScene(c);
    const QPointF old = pos();
    mStartPoint -= c;
    mEndPoint -= c;
    resetQueueRegionItemPath();
    setPos(sc);
    resetPathPointPos(old - sc);
    emit rectChange();
}

void TGraphicsQueueRegionItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!RegionGeometry::ignoreRightPress(event))
        IPedestrianStairRegion::mousePressEvent(event);
}

QVariant TGraphicsQueueRegionItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    IHelperDotControllee::itemChange(change, value);
    // The region base handles the value first and its result is what the graphics item receives,
    // so a value it adjusts takes effect.
    return IPedestrianStairRegion::itemChange(change, IGraphicsRegionItem::itemChange(change, value));
}
