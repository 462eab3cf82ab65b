/*
 * Keeps a walk as three point lists and draws the band from them. With n main points there are n -
 * 1 first and n - 1 second control points, one pair per stretch, and the handle lists follow the
 * same order. Dragging a handle writes its point and lays the band again; releasing one may queue
 * insertVetex or removeVetex, which change points and handles together. Those two finish by
 * renumbering the handles and then centring the origin, which lays the band and emits rectChange.
 */
#include "TGraphicsSideWalkItem.h"

#include <QBrush>
#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>
#include <QTimer>
#include <QTransform>

#include "NetUnits.h"
#include "PedestrianAreaBounds.h"
#include "PedestrianGeometry.h"
#include "TGraphicsHelpModifySizeDotItem.h"
#include "TGraphicsHelpRotateItem.h"
#include "TGraphicsRectShapeBase.h"

namespace pg = PedestrianGeometry;

namespace {

// Copies the pointers one by one, because a list of derived pointers does not convert to a list of
// base pointers. Changing the returned list does not change the walk's own.
template <class T> QList<QGraphicsEllipseItem*> asEllipses(const QList<T*>& handles)
{
    QList<QGraphicsEllipseItem*> out;
    for (T* handle : handles)
        out.append(handle);
    return out;
}
} // namespace

TGraphicsSideWalkItem::TGraphicsSideWalkItem(PedestrianSideWalk* record, QObject* parent)
    : IHelperDotControllee(nullptr, parent), IGraphicsRegionItem(nullptr, false)
{
    init();
    IGraphicsRegionItem::setDBData(record);
    // Without a record the point lists stay empty and the width stays 5 m: no band is laid, only
    // the rotation handle is made, and centerOrigin returns at once.
    if (record) {
        mMainControlPoints = record->mainControlPoints;
        mLeftControlPoints = record->leftControlPoints;
        mRightControlPoints = record->rightControlPoints;
        mSideWalkWidth = record->width;
    }
    resetSideWalkPath();
    resetHelperPoints();
    centerOrigin();
}

TGraphicsSideWalkItem::TGraphicsSideWalkItem(QPolygonF points, QObject* parent)
    : IHelperDotControllee(nullptr, parent), IGraphicsRegionItem(nullptr, true)
{
    init();
    mMainControlPoints = points;
    setBrush(QBrush(getRegionColor()));
    // Must come before resetSideWalkPath, which lays nothing while a stretch lacks its two control
    // points.
    calcControlPoints();
    resetSideWalkPath();
    resetHelperPoints();
    centerOrigin();
    qDebug() << " create TGraphicsSideWalkItem:";
}

TGraphicsSideWalkItem::~TGraphicsSideWalkItem()
{
    qDebug() << " delete TGraphicsSideWalkItem:";
}

void TGraphicsSideWalkItem::init()
{
    IHelperDotControllee::attachShapeItem(this);
    IGraphicsRegionItem::attachShapeItem(this);
    RegionGeometry::setEditableFlags(this);
    // The band shows through its brush alone; its edge is not stroked.
    setPen(Qt::NoPen);
}

void TGraphicsSideWalkItem::calcControlPoints()
{
    mLeftControlPoints.clear();
    mRightControlPoints.clear();
    // Control points on the chord itself make the cubic a straight line. From (0, 0) to (100, 0)
    // they land at (25, 0) and (75, 0).
    for (int i = 0; i + 1 < mMainControlPoints.size(); ++i) {
        const QPointF p = mMainControlPoints.at(i);
        const QPointF q = mMainControlPoints.at(i + 1);
        mLeftControlPoints.append(p + (q - p) * 0.25);
        mRightControlPoints.append(p + (q - p) * 0.75);
    }
}

void TGraphicsSideWalkItem::resetSideWalkPath()
{
    const int n = mMainControlPoints.size();
    // With too few points the previous outline is left as it is.
    if (n < 2 || mLeftControlPoints.size() < n - 1 || mRightControlPoints.size() < n - 1)
        return;
    QPainterPath centre(mMainControlPoints.first());
    for (int i = 0; i + 1 < n; ++i)
        centre.cubicTo(mLeftControlPoints.at(i), mRightControlPoints.at(i), mMainControlPoints.at(i + 1));
    // The centre line is sampled about once a metre; the spacing is not exact on curves, where
    // Qt's path fraction is not linear in length. Each sample gives one point per side, half the
    // width away at right angles to the direction of travel, so a 5 m walk reaches 2.5 m to each
    // side.
    const double length = centre.length();
    const double halfWidth = NetUnits::metresToPixels(mSideWalkWidth) / 2;
    const double step = NetUnits::metresToPixels(1);
    QPolygonF left;
    QPolygonF right;
    auto sample = [&](double fraction) {
        const QPointF q = centre.pointAtPercent(fraction);
        const double theta = centre.angleAtPercent(fraction);
        left.append(pg::along(q, halfWidth, theta + 90));
        right.append(pg::along(q, halfWidth, theta - 90));
    };
    if (length > 0 && step > 0) {
        for (double d = 0; d < length; d += step)
            sample(d / length);
        // The loop stops short of the end, so the last main point is sampled separately. A line of
        // 2.5 m gets samples for 0, 1 and 2 m, then this one.
        sample(1.0);
    }
    // Reached without samples when the length is zero, for example when all points coincide; the
    // old outline then stays.
    if (left.size() <= 1)
        return;
    prepareGeometryChange();
    QPainterPath outline(left.first());
    for (int i = 1; i < left.size(); ++i)
        outline.lineTo(left.at(i));
    // The right side is walked backwards, so the outline runs round the band instead of crossing
    // from end to start.
    for (int i = right.size() - 1; i >= 0; --i)
        outline.lineTo(right.at(i));
    outline.closeSubpath();
    setPath(outline);
}

// Only creates and parents the handle. The caller still has to enter it in the matching list and
// in the shared handles, through adoptHandle or mlHelperHandles.
TGraphicsHelpModifySizeDotItem* TGraphicsSideWalkItem::makeHandle(HelpDotType type, int index)
{
    auto* handle = new TGraphicsHelpModifySizeDotItem(type, this, index);
    handle->setParentItem(this);
    return handle;
}

void TGraphicsSideWalkItem::resetHelperPoints()
{
    // The old handles go first and the lists are emptied right after, so that no list keeps a
    // pointer to a deleted handle.
    deleteAllHandles();
    mVetexItems.clear();
    mControl1VetexItems.clear();
    mControl2VetexItems.clear();
    mCandidateVetexItems.clear();
    auto* rotate = new TGraphicsHelpRotateItem(this);
    for (int i = 0; i < mMainControlPoints.size(); ++i)
        mVetexItems.append(makeHandle(ControlPoint, i));
    // One candidate per stretch, and below one handle per control point: four main points give 4 +
    // 3 + 3 + 3 handles, besides the rotation handle.
    for (int i = 0; i + 1 < mMainControlPoints.size(); ++i)
        mCandidateVetexItems.append(makeHandle(SegmentCenter, i));
    for (int i = 0; i + 1 < mMainControlPoints.size(); ++i) {
        mControl1VetexItems.append(makeHandle(SideWalkLeftPoint, i));
        mControl2VetexItems.append(makeHandle(SideWalkRightPoint, i));
    }
    adoptHandle(rotate);
    for (const auto* list : {&mVetexItems, &mCandidateVetexItems, &mControl1VetexItems, &mControl2VetexItems})
        for (TGraphicsHelpModifySizeDotItem* handle : *list)
            adoptHandle(handle);
}

void TGraphicsSideWalkItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // The region's own brush: no obstacle striping here.
    RegionGeometry::paintRegion<QGraphicsPathItem>(this, this, painter, option, widget, false);
}

void TGraphicsSideWalkItem::setWidth(double width)
{
    // A width the open would refuse (or one that is no number) is not taken: the region keeps its own.
    if (!PedestrianAreaBounds::widthFits(width))
        return;
    mSideWalkWidth = width;
    resetSideWalkPath();
    emit rectChange();
}

QList<QGraphicsEllipseItem*> TGraphicsSideWalkItem::getVetexs()
{
    return asEllipses(mVetexItems);
}

QList<QGraphicsEllipseItem*> TGraphicsSideWalkItem::getControl1Vetexs()
{
    return asEllipses(mControl1VetexItems);
}

QList<QGraphicsEllipseItem*> TGraphicsSideWalkItem::getControl2Vetexs()
{
    return asEllipses(mControl2VetexItems);
}

QList<QGraphicsEllipseItem*> TGraphicsSideWalkItem::getCandidateVetexs()
{
    return asEllipses(mCandidateVetexItems);
}

QPolygonF TGraphicsSideWalkItem::getPolygon()
{
    // The identity transform keeps the result in item coordinates. It is the sampled edge of the
    // band, not the centre line.
    return path().toFillPolygon(QTransform());
}

PedestrianSideWalk TGraphicsSideWalkItem::getDbData()
{
    return PedestrianSideWalk(IGraphicsRegionItem::getDBData(), mMainControlPoints, mLeftControlPoints,
                              mRightControlPoints, mSideWalkWidth);
}

// Gives the place of a handle in item coordinates, or the origin for an index out of range or
// another handle type. A candidate sits midway between its two main points, not on the curve: (0,
// 0) and (10, 4) give (5, 2).
QPointF TGraphicsSideWalkItem::getPos(HelpDotType type, int index)
{
    switch (type) {
    case ControlPoint:
        return index >= 0 && index < mMainControlPoints.size() ? mMainControlPoints.at(index) : QPointF(0, 0);
    case SideWalkLeftPoint:
        return index >= 0 && index < mLeftControlPoints.size() ? mLeftControlPoints.at(index) : QPointF(0, 0);
    case SideWalkRightPoint:
        return index >= 0 && index < mRightControlPoints.size() ? mRightControlPoints.at(index) : QPointF(0, 0);
    case SegmentCenter:
        return index >= 0 && index + 1 < mMainControlPoints.size()
                   ? (mMainControlPoints.at(index) + mMainControlPoints.at(index + 1)) / 2
                   : QPointF(0, 0);
    default:
        return QPointF(0, 0);
    }
}

void TGraphicsSideWalkItem::onHelperPointPositionChanged(QPointF pos, HelpDotType type, int index)
{
    // A candidate handle matches none of the lists, so dragging it changes no point; its position
    // counts only on release.
    QPolygonF* points = type == ControlPoint         ? &mMainControlPoints
                        : type == SideWalkLeftPoint  ? &mLeftControlPoints
                        : type == SideWalkRightPoint ? &mRightControlPoints
                                                     : nullptr;
    if (points && index >= 0 && index < points->size())
        (*points)[index] = pos;
    resetSideWalkPath();
    emit rectChange();
}

void TGraphicsSideWalkItem::onHelperPointMouseReleased(QPointF pos, HelpDotType type, int index)
{
    const int n = mMainControlPoints.size();
    const double gap = NetUnits::metresToPixels(2);
    if (type == ControlPoint && n >= 3 && index >= 0 && index < n) {
        // Strictly less than the gap: a point dropped 1.5 m from its neighbour goes, one at
        // exactly 2 m stays. An end point has one neighbour to check, an inner point two.
        auto near = [&](int other) { return QLineF(pos, mMainControlPoints.at(other)).length() < gap; };
        const bool remove = index == 0 ? near(1) : index == n - 1 ? near(n - 2) : (near(index - 1) || near(index + 1));
        // Waits for the next turn of the event loop, because removeVetex drops the very handle
        // being released. With this as context object, the call is cancelled if the walk is
        // destroyed first.
        if (remove)
            QTimer::singleShot(0, this, [this, index] { removeVetex(index); });
    } else if (type == SegmentCenter && index >= 0 && index < mCandidateVetexItems.size()) {
        QTimer::singleShot(0, this, [this, pos, index] { insertVetex(pos, index); });
    }
}

// A handle's index must equal its place in its list, since getPos and the drag use it to find the
// point. After an insertion or removal an old index would move the wrong point.
void TGraphicsSideWalkItem::renumberHandles()
{
    for (const auto* list : {&mVetexItems, &mCandidateVetexItems, &mControl1VetexItems, &mControl2VetexItems})
        for (int i = 0; i < list->size(); ++i)
            list->at(i)->setDotIndex(i);
}

void TGraphicsSideWalkItem::dropHandle(TGraphicsHelpModifySizeDotItem* handle)
{
    forgetHandle(handle);
    handle->setParentItem(nullptr);
    // Deferred deletion keeps the handle alive for any of its events still being processed.
    handle->deleteLater();
}

// Splits stretch index at pos and turns its candidate handle into the new main point's handle.
// With A, B, C and index 0 the points become A, X, B, C: the pairs of A-X and X-B are laid
// straight, while the pair of B-C moves from place 1 to 2 unchanged.
void TGraphicsSideWalkItem::insertVetex(QPointF pos, int index)
{
    const int n = mMainControlPoints.size();
    if (index < 0 || index > n - 2 || index >= mCandidateVetexItems.size())
        return;
    TGraphicsHelpModifySizeDotItem* promoted = mCandidateVetexItems.takeAt(index);
    promoted->setDotType(ControlPoint);
    mVetexItems.insert(index + 1, promoted);
    mMainControlPoints.insert(index + 1, pos);
    const QPointF p = mMainControlPoints.at(index);
    const QPointF q = mMainControlPoints.at(index + 1);
    const QPointF r = mMainControlPoints.at(index + 2);
    mLeftControlPoints[index] = p + (q - p) * 0.25;
    mRightControlPoints[index] = p + (q - p) * 0.75;
    mLeftControlPoints.insert(index + 1, q + (r - q) * 0.25);
    mRightControlPoints.insert(index + 1, q + (r - q) * 0.75);
    // One candidate was used up and there is one stretch more, hence two new ones. They are
    // appended with index 0, which renumberHandles replaces by their place in the list.
    for (int k = 0; k < 2; ++k) {
        TGraphicsHelpModifySizeDotItem* candidate = makeHandle(SegmentCenter, 0);
        mCandidateVetexItems.append(candidate);
        mlHelperHandles.append(candidate);
    }
    TGraphicsHelpModifySizeDotItem* first = makeHandle(SideWalkLeftPoint, 0);
    TGraphicsHelpModifySizeDotItem* second = makeHandle(SideWalkRightPoint, 0);
    mControl1VetexItems.append(first);
    mControl2VetexItems.append(second);
    mlHelperHandles.append(first);
    mlHelperHandles.append(second);
    // Unselected walks keep their handles hidden.
    const bool show = isSelected() && isShowAllowed();
    for (QGraphicsItem* handle : std::initializer_list<QGraphicsItem*>{
             mCandidateVetexItems.at(mCandidateVetexItems.size() - 2), mCandidateVetexItems.last(), first, second})
        handle->setVisible(show);
    // The indices must be right before centerOrigin emits rectChange.
    renumberHandles();
    centerOrigin();
}

void TGraphicsSideWalkItem::removeVetex(int index)
{
    const int n = mMainControlPoints.size();
    // A walk of two points has one stretch: removing a point would leave no band.
    if (n <= 2 || index < 0 || index >= n)
        return;
    // The stretch that starts at the point goes with it; the last point starts none, so the one
    // ending there goes. With n = 4, index 1 removes stretch 1 and index 3 removes stretch 2.
    const int stretch = index == n - 1 ? n - 2 : index;
    mMainControlPoints.remove(index);
    dropHandle(mVetexItems.takeAt(index));
    mLeftControlPoints.remove(stretch);
    mRightControlPoints.remove(stretch);
    dropHandle(mControl1VetexItems.takeAt(stretch));
    dropHandle(mControl2VetexItems.takeAt(stretch));
    dropHandle(mCandidateVetexItems.takeAt(stretch));
    // Removing an inner point joins its neighbours: the stretch before it now ends at the
    // following point, which has moved to index. Its old curve no longer fits, so it is laid
    // straight. Removing an end point joins nothing.
    if (index > 0 && index < n - 1) {
        const QPointF p = mMainControlPoints.at(index - 1);
        const QPointF q = mMainControlPoints.at(index);
        mLeftControlPoints[index - 1] = p + (q - p) * 0.25;
        mRightControlPoints[index - 1] = p + (q - p) * 0.75;
    }
    renumberHandles();
    centerOrigin();
}

void TGraphicsSideWalkItem::centerOrigin()
{
    if (mMainControlPoints.isEmpty())
        return;
    // Moves the origin to the middle of the main points without moving the band in the scene. With
    // an unrotated walk at (100, 50) and c = (10, 0), the points shift by (-10, 0) and the item
    // goes to (110, 50). The scene position of c has to be taken before either changes.
    const QPointF c = mMainControlPoints.boundingRect().center();
    const QPointF sc = mapToScene(c);
    const QPointF old = pos();
    mMainControlPoints.translate(-c);
    mLeftControlPoints.translate(-c);
    mRightControlPoints.translate(-c);
    resetSideWalkPath();
    setPos(sc);
    resetPathPointPos(old - sc);
    emit rectChange();
}

void TGraphicsSideWalkItem::onSceneScaleChanged(double factor)
{
    if (factor == 0)
        return;
    // A factor of 2 takes position (100, 40) to (50, 20) and halves the points. The width stays in
    // metres; resetSideWalkPath converts it with the scale in force at that moment.
    const QPointF newPos = pos() / factor;
    const QTransform shrink = QTransform::fromScale(1 / factor, 1 / factor);
    mMainControlPoints = shrink.map(mMainControlPoints);
    mLeftControlPoints = shrink.map(mLeftControlPoints);
    mRightControlPoints = shrink.map(mRightControlPoints);
    resetSideWalkPath();
    setPosition(newPos, UnitOfMeasure::Default);
    emit scaleChange();
    emit rectChange();
}

void TGraphicsSideWalkItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!RegionGeometry::ignoreRightPress(event))
        IPedestrianSideWalkRegion::mousePressEvent(event);
}

QVariant TGraphicsSideWalkItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Both helper bases see the change, and the toolkit gets the value IGraphicsRegionItem
    // returns, which may differ from the one passed in.
    IHelperDotControllee::itemChange(change, value);
    return IPedestrianSideWalkRegion::itemChange(change, IGraphicsRegionItem::itemChange(change, value));
}
