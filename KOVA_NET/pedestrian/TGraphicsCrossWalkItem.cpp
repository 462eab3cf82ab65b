/*
 * Draws and edits a crosswalk held as a centre line in item coordinates, a width in metres and a
 * slant angle. The outline, the white stripes and the handle positions are derived from these
 * three, so a change of geometry goes through resetCrossWalkItemPath and is followed by
 * rectChange. A handle drag is first limited by helpVerifyPos and then applied by
 * onHelperPointPositionChanged. The item also holds its traffic lights, which sit on the centre
 * line and are told apart by the sign of a dot product with a walking direction. initIntersectInfo
 * works out on request where other regions overlap the crosswalk.
 */
#include "TGraphicsCrossWalkItem.h"

#include <QBrush>
#include <QDebug>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPen>
#include <QTransform>
#include <QtMath>

#include "CrossWalkSignalLamp.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "NetUnits.h"
#include "PedestrianAreaBounds.h"
#include "PedestrianGeometry.h"
#include "PedestrianItemCast.h"
#include "ScriptValueBounds.h"
#include "TGraphicsHelpModifySizeDotItem.h"
#include "TGraphicsHelpRotateItem.h"
#include "TGraphicsRectShapeBase.h"
#include "TGraphicsTrafficLightItem.h"

namespace pg = PedestrianGeometry;

// The list owns its entries, which are made with new in initIntersectInfo.
CrossWalkIntersectInfo::~CrossWalkIntersectInfo()
{
    clearIntersections();
}

void CrossWalkIntersectInfo::clearIntersections()
{
    qDeleteAll(intersections);
    intersections.clear();
}

// A null record is allowed: the geometry members then keep their initial values. The path is built
// before centerOrigin, which reads the bounding rectangle.
TGraphicsCrossWalkItem::TGraphicsCrossWalkItem(PedestrianCrossWalk* record, QObject* parent)
    : IHelperDotControllee(nullptr, parent), IGraphicsRegionItem(nullptr, false)
{
    init();
    IGraphicsRegionItem::setDBData(record);
    if (record) {
        mCenterLine = QLineF(record->startPoint, record->endPoint);
        mCrossWalkWidth = record->width;
        mRedLightSpeedFactor = record->redLightSpeedFactor;
        mCrossWalkAngle = record->crossWalkAngle;
    }
    resetCrossWalkItemPath();
    resetHelperPoints();
    centerOrigin();
}

// Only the length and the angle of the line are used. The centre line is laid flat around the
// origin and the item is turned instead. The sign flips because line angles run counter-clockwise
// and item rotations clockwise: a line pointing straight up has angle 90 and gives rotation -90.
TGraphicsCrossWalkItem::TGraphicsCrossWalkItem(QLineF line, QObject* parent)
    : IHelperDotControllee(nullptr, parent), IGraphicsRegionItem(nullptr, true)
{
    init();
    setBrush(QBrush(getRegionColor()));
    const double length = line.length();
    mCenterLine = QLineF(QPointF(-length / 2, 0), QPointF(length / 2, 0));
    resetCrossWalkItemPath();
    setRotation(-line.angle());
    resetHelperPoints();
    centerOrigin();
}

TGraphicsCrossWalkItem::~TGraphicsCrossWalkItem()
{
    // The lights go first: each leaves this list and the scene's while it is destroyed.
    const QList<TGraphicsTrafficLightItem*> lights = mTrafficLightItems;
    // The loop runs over the copy because the member list shrinks with each delete.
    for (TGraphicsTrafficLightItem* light : lights)
        delete light;
    mTrafficLightItems.clear();
}

// Both bases were constructed with a null shape item and get this item here. That comes before the
// flags, since changing flags already calls itemChange, which passes through both bases.
void TGraphicsCrossWalkItem::init()
{
    IHelperDotControllee::attachShapeItem(this);
    IGraphicsRegionItem::attachShapeItem(this);
    RegionGeometry::setEditableFlags(this);
    setPen(Qt::NoPen);
}

// The vector from the centre line to an edge, measured along the slanted end. Dividing by the
// cosine keeps the distance between the long edges equal to the width: with 4 m and 60 degrees the
// vector is 4 / (2 * 0.5) = 4 m long, and its part across the line is 4 * 0.5 = 2 m, half the
// width.
QPointF TGraphicsCrossWalkItem::edgeOffset() const
{
    const double w = NetUnits::metresToPixels(mCrossWalkWidth);
    const double h = w / (2 * std::cos(qDegreesToRadians(mCrossWalkAngle)));
    return pg::along(QPointF(0, 0), h, mCenterLine.angle() + 90 + mCrossWalkAngle);
}

// The corners run around the parallelogram, and the first is repeated to close it.
QPolygonF TGraphicsCrossWalkItem::getPolygon()
{
    const QPointF o = edgeOffset();
    const QPointF s = mCenterLine.p1();
    const QPointF e = mCenterLine.p2();
    return QPolygonF({s + o, e + o, e - o, s - o, s + o});
}

void TGraphicsCrossWalkItem::resetCrossWalkItemPath()
{
    // Qt needs this call before the bounding rectangle changes, or its scene index goes stale.
    prepareGeometryChange();
    QPainterPath outline;
    outline.addPolygon(getPolygon());
    outline.closeSubpath();
    setPath(outline);
    resetWhiteBlocks();
}

// Rebuilds the stripes from nothing, so pointers to old stripes end here. They are children of
// this item and turn and move with it.
void TGraphicsCrossWalkItem::resetWhiteBlocks()
{
    for (QGraphicsPathItem* block : std::as_const(mWhiteBlocks)) {
        block->setParentItem(nullptr);
        delete block;
    }
    mWhiteBlocks.clear();
    const double s = NetUnits::metresToPixels(mStripeDepth);
    const double length = mCenterLine.length();
    if (s <= 0 || length <= 0)
        return;
    const QPointF u = pg::unit(mCenterLine.p2() - mCenterLine.p1()) * s;
    const QPointF o = edgeOffset();
    const QPointF a = mCenterLine.p1() + o;
    const QPointF b = mCenterLine.p1() - o;
    // A stripe is one depth long and starts every 2.5 depths, after a lead of 1.5. With depth 1
    // and length 10, j takes 0, 1 and 2, giving stripes 1.5 to 2.5, 4 to 5 and 6.5 to 7.5; j = 3
    // fails as 7.5 < 7.5 is false. A stripe therefore always ends before the line does.
    for (int j = 0; 2.5 * s * j < length - 2.5 * s; ++j) {
        const double from = 1.5 + 2.5 * j;
        const double to = 2.5 + 2.5 * j;
        // Starting from both edge points and stepping along the line gives the stripes the same
        // slant as the ends.
        QPainterPath block(a + from * u);
        block.lineTo(a + to * u);
        block.lineTo(b + to * u);
        block.lineTo(b + from * u);
        block.closeSubpath();
        auto* item = new QGraphicsPathItem(block, this);
        item->setPen(Qt::NoPen);
        item->setBrush(QBrush(Qt::white));
        // The z value ranks the stripes among the children of this item: they lie above the
        // region's fill but below children with a higher value.
        item->setZValue(-1);
        mWhiteBlocks.append(item);
    }
}

// The index given to a handle is its meaning: 0 start, 1 end, 2 and 3 the two sides. getPos,
// helpVerifyPos and onHelperPointPositionChanged branch on the same numbers, so they must change
// together. The old handles are deleted, so pointers taken earlier from the control point getters
// are no longer valid.
void TGraphicsCrossWalkItem::resetHelperPoints()
{
    deleteAllHandles();
    mStartControlPoint = new TGraphicsHelpModifySizeDotItem(ControlPoint, this, 0);
    mEndControlPoint = new TGraphicsHelpModifySizeDotItem(ControlPoint, this, 1);
    mLeftControlPoint = new TGraphicsHelpModifySizeDotItem(ControlPoint, this, 2);
    mRightControlPoint = new TGraphicsHelpModifySizeDotItem(ControlPoint, this, 3);
    for (QGraphicsItem* handle :
         std::initializer_list<QGraphicsItem*>{mStartControlPoint, mEndControlPoint, mLeftControlPoint,
                                               mRightControlPoint, new TGraphicsHelpRotateItem(this)})
        adoptHandle(handle);
}

void TGraphicsCrossWalkItem::resetLightPaths()
{
    for (TGraphicsTrafficLightItem* light : std::as_const(mTrafficLightItems))
        light->resetPath();
}

void TGraphicsCrossWalkItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // The region's own brush: no obstacle striping here.
    RegionGeometry::paintRegion<QGraphicsPathItem>(this, this, painter, option, widget, false);
}

void TGraphicsCrossWalkItem::setWidth(double width)
{
    // A width the open would refuse (or one that is no number) is not taken: the region keeps its own.
    if (!PedestrianAreaBounds::widthFits(width))
        return;
    mCrossWalkWidth = width;
    // The outline comes first, so that whoever answers rectChange finds the new geometry in place.
    resetCrossWalkItemPath();
    resetLightPaths();
    emit rectChange();
}

void TGraphicsCrossWalkItem::setRedLightSpeedFactor(double factor)
{
    // A value the next open would refuse is not taken, whoever calls (a plug-in, a script).
    if (ScriptValueBounds::setterTakes("IPedestrianCrossWalkRegion.setRedLightSpeedFactor", factor))
        mRedLightSpeedFactor = factor;
}

void TGraphicsCrossWalkItem::setAngle(double angle)
{
    mCrossWalkAngle = angle;
    resetCrossWalkItemPath();
    resetLightPaths();
    emit rectChange();
}

// The length of the slanted end in metres, twice that of edgeOffset: a width of 3 m at 60 degrees
// gives 6 m.
double TGraphicsCrossWalkItem::getAngleWidth() const
{
    return mCrossWalkWidth / std::cos(qDegreesToRadians(mCrossWalkAngle));
}

QLineF TGraphicsCrossWalkItem::getSceneLine(UnitOfMeasure unit)
{
    return QLineF(NetUnits::toUnit(mapToScene(mCenterLine.p1()), unit),
                  NetUnits::toUnit(mapToScene(mCenterLine.p2()), unit));
}

// Position cancels out in the difference, so only the item's rotation matters. A line without
// length gives the null vector.
QVector2D TGraphicsCrossWalkItem::getUnitDirectionFromStartToEnd()
{
    return QVector2D(mapToScene(mCenterLine.p2()) - mapToScene(mCenterLine.p1())).normalized();
}

QVector2D TGraphicsCrossWalkItem::getLocalUnitDirectionFromStartToEnd()
{
    return QVector2D(mCenterLine.p2() - mCenterLine.p1()).normalized();
}

QGraphicsEllipseItem* TGraphicsCrossWalkItem::getStartControlPoint() const
{
    return mStartControlPoint;
}

QGraphicsEllipseItem* TGraphicsCrossWalkItem::getEndControlPoint() const
{
    return mEndControlPoint;
}

QGraphicsEllipseItem* TGraphicsCrossWalkItem::getLeftControlPoint() const
{
    return mLeftControlPoint;
}

QGraphicsEllipseItem* TGraphicsCrossWalkItem::getRightControlPoint() const
{
    return mRightControlPoint;
}

// The first light in the list that matches, or null when there is none.
ICrosswalkSignalLamp* TGraphicsCrossWalkItem::getPositiveDirectionSignalLamp() const
{
    for (TGraphicsTrafficLightItem* light : mTrafficLightItems)
        if (light->isPositiveDirection())
            return light;
    return nullptr;
}

ICrosswalkSignalLamp* TGraphicsCrossWalkItem::getNegativeDirectionSignalLamp() const
{
    for (TGraphicsTrafficLightItem* light : mTrafficLightItems)
        if (!light->isPositiveDirection())
            return light;
    return nullptr;
}

bool TGraphicsCrossWalkItem::isPositiveTrafficLightAdded() const
{
    // The cast is needed because the direction getter isn't const, although it changes nothing.
    const QVector2D forward = const_cast<TGraphicsCrossWalkItem*>(this)->getUnitDirectionFromStartToEnd();
    for (TGraphicsTrafficLightItem* light : mTrafficLightItems)
        if (QVector2D::dotProduct(light->getDirection(), forward) > 0)
            return true;
    return false;
}

bool TGraphicsCrossWalkItem::isReverseTrafficLightAdded() const
{
    const QVector2D forward = const_cast<TGraphicsCrossWalkItem*>(this)->getUnitDirectionFromStartToEnd();
    for (TGraphicsTrafficLightItem* light : mTrafficLightItems)
        if (QVector2D::dotProduct(light->getDirection(), forward) < 0)
            return true;
    return false;
}

// Takes ownership of the lamp: it is either handed to the new light or deleted on refusal, so the
// caller must not use it after a null result. A second light for the same walking direction is
// refused; the comparison is made in item coordinates.
TGraphicsTrafficLightItem* TGraphicsCrossWalkItem::addTrafficLight(CrossWalkSignalLamp* lamp, QPointF scenePos)
{
    if (!lamp)
        return nullptr;
    for (TGraphicsTrafficLightItem* light : std::as_const(mTrafficLightItems)) {
        if (QVector2D::dotProduct(light->getLocalDirection(), lamp->direction) > 0) {
            delete lamp;
            return nullptr;
        }
    }
    const QPointF p = mapFromScene(scenePos);
    const QPointF s = mCenterLine.p1();
    const QPointF v = pg::unit(mCenterLine.p2() - s);
    // How far along the line the point lies; its distance to the side is dropped.
    const double t = pg::dot(p - s, v);
    // Half the light must still fit before the end of the line. With a length of 100 px and a half
    // width of 5 px, t = 95 is accepted and t = 96 refused.
    if (mCenterLine.length() < NetUnits::metresToPixels(TGraphicsTrafficLightItem::getWidth()) / 2 + t) {
        delete lamp;
        return nullptr;
    }
    lamp->pos = s + v * t;
    lamp->crossWalkId = getId();
    auto* light = new TGraphicsTrafficLightItem(this, lamp);
    // The light is entered in two lists, this one and the scene's, and must leave both before it
    // is gone.
    mTrafficLightItems.append(light);
    if (gpScene)
        gpScene->mlCrossWalkTrafficLight.append(light);
    return light;
}

// Brings the lights in line with the given lamps, matched by id. Lights without a lamp are
// removed, so an empty list removes them all; matching ones take over name and trafficLightId; the
// rest are added at scenePos. The lamps are used up here, so they must not be the records the
// lights already hold.
void TGraphicsCrossWalkItem::addTrafficLight(QList<CrossWalkSignalLamp*> lamps, QPointF scenePos)
{
    const QList<TGraphicsTrafficLightItem*> existing = mTrafficLightItems;
    for (TGraphicsTrafficLightItem* light : existing) {
        bool kept = false;
        for (CrossWalkSignalLamp* lamp : std::as_const(lamps))
            kept = kept || (lamp && lamp->id == light->id());
        if (kept)
            continue;
        // Removed from the item's and the view's lists first, so neither keeps a pointer to the
        // deleted light. The loop runs over a copy for the same reason.
        mTrafficLightItems.removeAll(light);
        if (gpView)
            gpView->removeItemInRecentItemList(light);
        if (gpScene)
            gpScene->removeGCrossWalkTrafficLights(light);
        else
            delete light;
    }
    for (CrossWalkSignalLamp* lamp : std::as_const(lamps)) {
        if (!lamp)
            continue;
        TGraphicsTrafficLightItem* same = nullptr;
        for (TGraphicsTrafficLightItem* light : std::as_const(mTrafficLightItems))
            if (light->id() == lamp->id)
                same = light;
        if (same && same->lampRecord()) {
            same->lampRecord()->name = lamp->name;
            same->lampRecord()->trafficLightId = lamp->trafficLightId;
            delete lamp;
            continue;
        }
        addTrafficLight(lamp, scenePos);
    }
}

void TGraphicsCrossWalkItem::removeTrafficLight(TGraphicsTrafficLightItem* light)
{
    mTrafficLightItems.removeAll(light);
}

// Slides a light along the centre line by the part of the drag that runs along it. The result
// keeps half a light's width from both ends: with length 100, half width 5, a light at 90 and a
// drag of 20, t is 110 and becomes 95. A light of another crosswalk gets its position back
// unchanged.
QPointF TGraphicsCrossWalkItem::helpVerifyTrafficLightPos(QPointF pos, QLineF dragLine,
                                                          TGraphicsTrafficLightItem* light)
{
    if (!mTrafficLightItems.contains(light))
        return pos;
    const QPointF s = mCenterLine.p1();
    const QPointF v = pg::unit(mCenterLine.p2() - s);
    const double r = NetUnits::metresToPixels(TGraphicsTrafficLightItem::getWidth()) / 2;
    const double t = QLineF(s, pos).length() + pg::dot(dragLine.p2() - dragLine.p1(), v);
    return s + v * std::min(std::max(t, r), mCenterLine.length() - r);
}

// The direction is compared in scene coordinates. With no light for it the answer is green, so an
// unsignalled direction counts as open.
QColor TGraphicsCrossWalkItem::getTrafficLightColor(QVector2D direction)
{
    for (TGraphicsTrafficLightItem* light : std::as_const(mTrafficLightItems))
        if (QVector2D::dotProduct(light->getDirection(), direction) > 0)
            return light->lampColor();
    return QColor(Qt::green);
}

// Also true when the crosswalk has no lights.
bool TGraphicsCrossWalkItem::isNoneRedTrafficLight()
{
    for (TGraphicsTrafficLightItem* light : std::as_const(mTrafficLightItems))
        if (light->lampColor() == QColor(Qt::red))
            return false;
    return true;
}

void TGraphicsCrossWalkItem::initIntersectInfo()
{
    QList<IGraphicsRegionItem*> candidates;
    // When the item is in a scene, Qt's own search finds the overlapping items, and the cast drops
    // those that aren't regions, such as stripes and handles. Otherwise each known region is
    // tested one by one, and this item has to be excluded by hand.
    if (gpScene && gpScene->scene() && scene()) {
        for (QGraphicsItem* item : collidingItems(Qt::IntersectsItemShape))
            if (IGraphicsRegionItem* region = PedestrianItemCast::region(item))
                candidates.append(region);
    } else if (gpScene) {
        for (IGraphicsRegionItem* region : gpScene->getAllPedestrianRegions())
            if (region && region != this && region->getItem() &&
                collidesWithItem(region->getItem(), Qt::IntersectsItemShape))
                candidates.append(region);
    }
    mIntersectInfo.clearIntersections();
    if (candidates.isEmpty())
        return;
    // From here on everything is in scene coordinates, the only ones the regions share.
    const QPainterPath area = mapToScene(path());
    const QPointF sceneStart = mapToScene(mCenterLine.p1());
    const QPointF sceneEnd = mapToScene(mCenterLine.p2());
    for (IGraphicsRegionItem* region : std::as_const(candidates)) {
        auto* entry = new CrossWalkIntersection;
        entry->id = QUuid::createUuid();
        entry->area = area.intersected(region->getSceneShape());
        entry->center = entry->area.boundingRect().center();
        entry->region = region;
        const double toStart = QLineF(entry->center, sceneStart).length();
        const double toEnd = QLineF(entry->center, sceneEnd).length();
        // The direction leads from the end nearer to the overlap to the farther one, the way
        // someone coming from that region walks. With start (0, 0), end (100, 0) and an overlap
        // centred at (10, 0), 10 < 90 gives (1, 0). The light chosen below faces the same way.
        entry->direction = toStart < toEnd ? QVector2D(sceneEnd - sceneStart).normalized()
                                           : QVector2D(sceneStart - sceneEnd).normalized();
        for (TGraphicsTrafficLightItem* light : std::as_const(mTrafficLightItems)) {
            if (QVector2D::dotProduct(light->getDirection(), entry->direction) > 0) {
                entry->trafficLight = light;
                break;
            }
        }
        mIntersectInfo.intersections.append(entry);
    }
    const QPointF c = area.boundingRect().center();
    QTransform shrink;
    // Qt applies the last of these calls first, so the area shrinks around its own centre: with
    // the centre at x = 50, a point at x = 100 moves to 99.95. Its outline then no longer
    // coincides with the edges of the overlaps, which were cut from the full area.
    shrink.translate(c.x(), c.y());
    shrink.scale(0.999, 0.999);
    shrink.translate(-c.x(), -c.y());
    QPainterPath remaining = shrink.map(area);
    for (CrossWalkIntersection* entry : std::as_const(mIntersectInfo.intersections))
        remaining = remaining.subtracted(entry->area);
    mIntersectInfo.remainingPath = remaining;
}

QList<QPointF> TGraphicsCrossWalkItem::getCenterPoints()
{
    return {mapToScene(mCenterLine.p1()), mapToScene(mCenterLine.p2())};
}

// Combines the base record with the live geometry, so edits made since loading are included. The
// points are in item coordinates.
PedestrianCrossWalk TGraphicsCrossWalkItem::getDbData()
{
    return PedestrianCrossWalk(IGraphicsRegionItem::getDBData(), mCenterLine.p1(), mCenterLine.p2(), mCrossWalkWidth,
                               getRedLightSpeedFactor(), getAngle());
}

// The side handles sit straight across from the middle, without the slant. They still lie on the
// long edges, because these are half a width away whatever the angle.
QPointF TGraphicsCrossWalkItem::getPos(HelpDotType type, int index)
{
    if (type != ControlPoint)
        return QPointF(0, 0);
    const QPointF m = mCenterLine.center();
    const QPointF side =
        pg::along(QPointF(0, 0), NetUnits::metresToPixels(mCrossWalkWidth) / 2, mCenterLine.angle() + 90);
    switch (index) {
    case 0:
        return mCenterLine.p1();
    case 1:
        return mCenterLine.p2();
    case 2:
        return m + side;
    case 3:
        return m - side;
    default:
        return QPointF(0, 0);
    }
}

// Keeps a dragged end on the line's own axis, at least 2 m from the other end, so a drag changes
// the length but never the direction. A side handle stays on the normal through the middle, at
// least 1 m out.
void TGraphicsCrossWalkItem::helpVerifyPos(QPointF& pos, HelpDotType type, int index)
{
    if (type != ControlPoint)
        return;
    const QPointF s = mCenterLine.p1();
    const QPointF e = mCenterLine.p2();
    if (index == 0 || index == 1) {
        const QPointF fixed = index == 0 ? e : s;
        const QPointF towards = pg::unit((index == 0 ? s : e) - fixed);
        pos = fixed + towards * std::max(NetUnits::metresToPixels(2), pg::dot(pos - fixed, towards));
    } else if (index == 2 || index == 3) {
        const QPointF m = mCenterLine.center();
        const QPointF n = pg::unit(getPos(ControlPoint, index) - m);
        pos = m + n * std::max(NetUnits::metresToPixels(1), pg::dot(pos - m, n));
    }
}

void TGraphicsCrossWalkItem::onHelperPointPositionChanged(QPointF pos, HelpDotType type, int index)
{
    if (type == ControlPoint) {
        if (index == 0) {
            mCenterLine.setP1(pos);
        } else if (index == 1) {
            mCenterLine.setP2(pos);
        } else if (index == 2 || index == 3) {
            // The old handle position must be read before the line is moved. Moving the line by
            // half the drag keeps the opposite edge in place: with a width of 4 m and a drag of 1
            // m outwards, the middle moves 0.5 m and the width becomes 5 m, so the far edge stays
            // 2 m from the old middle.
            const QPointF h = getPos(ControlPoint, index);
            const QPointF d = pos - h;
            const double moved = std::hypot(d.x(), d.y());
            mCenterLine.translate(d / 2);
            const double w = NetUnits::metresToPixels(mCrossWalkWidth);
            // Subtracting d / 2 gives back the old middle; a drag pointing away from it widens,
            // one towards it narrows.
            const double grown = pg::dot(d, h - (mCenterLine.center() - d / 2)) > 0 ? w + moved : w - moved;
            mCrossWalkWidth = NetUnits::pixelsToMetres(grown);
        }
    }
    resetCrossWalkItemPath();
    resetLightPaths();
    emit rectChange();
}

// For a line from (0, 0) to (100, 0) in an unrotated item at (10, 10), c is (50, 0) and sc is (60,
// 10). The line becomes (-50, 0) to (50, 0), and its start is still at (10, 10) in the scene. The
// centre, its scene position and the old position must be read before the line shifts.
void TGraphicsCrossWalkItem::centerOrigin()
{
    const QPointF c = boundingRect().center();
    const QPointF sc = mapToScene(c);
    const QPointF old = pos();
    mCenterLine.translate(-c);
    // The lights stay where they are along the crosswalk.
    for (TGraphicsTrafficLightItem* light : std::as_const(mTrafficLightItems)) {
        light->setPos(light->pos() - c);
        if (light->lampRecord())
            light->lampRecord()->pos = light->pos();
    }
    resetCrossWalkItemPath();
    // A scene point serves as the position here, which holds as long as the item has no parent.
    setPos(sc);
    resetPathPointPos(old - sc);
    emit rectChange();
}

void TGraphicsCrossWalkItem::setSceneLine(QLineF line)
{
    const double length = line.length();
    mCenterLine = QLineF(QPointF(-length / 2, 0), QPointF(length / 2, 0));
    resetCrossWalkItemPath();
    // As in the constructor, the direction is kept in the item's rotation and the centre line
    // stays flat.
    setRotation(-line.angle());
    resetHelperPoints();
    centerOrigin();
}

// Pixel values are divided by the factor, while the width stays as it is because it is kept in
// metres and converted when the path is rebuilt.
void TGraphicsCrossWalkItem::onSceneScaleChanged(double factor)
{
    if (factor == 0)
        return;
    const QPointF newPos = pos() / factor;
    mCenterLine = QLineF(mCenterLine.p1() / factor, mCenterLine.p2() / factor);
    resetCrossWalkItemPath();
    setPosition(newPos, UnitOfMeasure::Default);
    emit scaleChange();
    emit rectChange();
}

// A press that ignoreRightPress handles doesn't reach the base class.
void TGraphicsCrossWalkItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!RegionGeometry::ignoreRightPress(event))
        IPedestrianCrossWalkRegion::mousePressEvent(event);
}

// The region step may replace the value, so its result, not the original, goes on to the graphics
// base. Lights are told of a turn only once it has taken effect.
QVariant TGraphicsCrossWalkItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    IHelperDotControllee::itemChange(change, value);
    const QVariant region = IGraphicsRegionItem::itemChange(change, value);
    if (change == ItemRotationHasChanged)
        for (TGraphicsTrafficLightItem* light : std::as_const(mTrafficLightItems))
            light->onParentRotationChanged();
    return IPedestrianCrossWalkRegion::itemChange(change, region);
}
