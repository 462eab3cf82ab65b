/*
 * Builds pedestrian areas from mouse events in two ways. In the drag tools the press stores one
 * point, the first long enough move creates and registers the area, later moves reshape it and the
 * release selects it. In the click tools right presses collect points until a left press makes an
 * area or gives up, and endDrawing() clears up in both cases. A new area has to pass
 * keepsIdOrDrops() before registerArea(), because a refused one is deleted there. Markers and
 * outlines live in the scene but are held by the tool, so they are looked up in the scene before
 * they are touched.
 */
#include "PedestrianAreaTools.h"

#include <QBrush>
#include <QGraphicsEllipseItem>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QLineF>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPen>
#include <QPointer>
#include <QTimer>

#include "EditorBoxes.h"
#include "GraphicsView.h"
#include "IGraphicsRegionItem.h"
#include "KovaGlobals.h"
#include "LayerManager.h"
#include "NetItemType.h"
#include "PedestrianEditorSupport.h"
#include "PedestrianModelAccess.h"
#include "PedestriansManager.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsEllipseItem.h"
#include "TGraphicsFanShapeItem.h"
#include "TGraphicsPolygonItem.h"
#include "TGraphicsQueueRegionItem.h"
#include "TGraphicsRectItem.h"
#include "TGraphicsSideWalkItem.h"
#include "TGraphicsTriangleItem.h"

namespace {

constexpr double kDragMinMetres = 1.0;
constexpr double kLongDragMinMetres = 2.0; // crosswalks and stairs
// Metres, for the preview band alone: without a template the new side walk is not given a width by
// the tool.
constexpr double kDefaultSideWalkWidth = 5.0;

// Deletes a helper item the tool added to the scene. An item no longer among the scene's items
// was deleted with the scene's contents (another network was opened): only the pointer goes.
bool helperAlive(QGraphicsItem* item)
{
    // The pointer is only compared with the scene's items, not followed, so the question can be
    // asked about an item that has already been deleted.
    QGraphicsScene* scene = gpScene ? gpScene->scene() : nullptr;
    return item && scene && scene->items().contains(item);
}

void discardHelper(QGraphicsItem* item)
{
    if (helperAlive(item))
        delete item;
}

// Clears the scene's selection and selects the item alone.
void selectAlone(QGraphicsItem* item)
{
    if (QGraphicsScene* scene = item->scene())
        scene->clearSelection();
    item->setSelected(true);
}

// Selects the new area alone once the click that made it is handled.
template <class Item> void selectSoon(QObject* context, Item* item)
{
    // The area may be deleted within the 10 ms, which empties the guarded pointer; if the tool
    // goes first, the timer's call is dropped with its context.
    QPointer<Item> made = item;
    QTimer::singleShot(10, context, [made] {
        if (made)
            selectAlone(made);
    });
}

} // namespace

// --- Shared ---

PedestrianAreaTool::PedestrianAreaTool(RegionTemplate regionTemplate) : mRegionTemplate(std::move(regionTemplate))
{
    setMovesOwnKind(false);
}

QPointF PedestrianAreaTool::scenePos(QMouseEvent* event)
{
    // Without a view there is no mapping, and the widget position is returned unchanged.
    return gpView ? gpView->mapToScene(event->pos()) : QPointF(event->pos());
}

template <class Item> Item* PedestrianAreaTool::templateOf(int type, const QList<Item*>& list) const
{
    // A template of another class becomes null in the cast, and one that is not in the scene's
    // list counts as none, so the new area then keeps its own defaults.
    auto* item = dynamic_cast<Item*>(mRegionTemplate ? mRegionTemplate(type) : nullptr);
    return item && list.contains(item) ? item : nullptr;
}

void PedestrianAreaTool::copyRegionAttributes(IGraphicsRegionItem* from, IGraphicsRegionItem* to)
{
    to->setExpectSpeedFactor(from->getExpectSpeedFactor());
    to->setElevation(from->getElevation());
}

// To be called while the area is in neither the scene nor a list, since on failure it is simply
// deleted; after false the caller must not use the pointer again.
bool PedestrianAreaTool::keepsIdOrDrops(IGraphicsRegionItem* area)
{
    if (area->hasId())
        return true;
    delete area->getItem();
    EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取行人区域ID时发生错误！"));
    return false;
}

template <class Item> void PedestrianAreaTool::registerArea(Item* item, QList<Item*>& list)
{
    gpScene->addItem(item);
    list.append(item);
    // The pedestrian model puts every area it knows on a layer, and takes it off when the area
    // goes; without the model the area is on none.
    if (PedestriansManager* manager = PedestrianModelAccess::manager())
        manager->regionItemAdded(item, true);
}

// --- Drag tools ---

template <class Item>
PedestrianDragAreaTool<Item>::PedestrianDragAreaTool(RegionTemplate regionTemplate, QList<Item*> GraphicsScene::*list,
                                                     double minMetres, bool atPress)
    : PedestrianAreaTool(std::move(regionTemplate)), mpList(list), mrMinMetres(minMetres), mbAtPress(atPress)
{}

template <class Item> int PedestrianDragAreaTool<Item>::type()
{
    return Item::Type;
}

template <class Item> void PedestrianDragAreaTool<Item>::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        return;
    mlDragPoints.clear();
    mlDragPoints.append(scenePos(event));
}

template <class Item> void PedestrianDragAreaTool<Item>::mouseMoveEvent(QMouseEvent* event)
{
    // Exactly one point means a drag is under way: the list is empty before the press, after the
    // release and after a refused id.
    if (mlDragPoints.size() != 1 || !gpScene)
        return;
    const QLineF line(mlDragPoints.first(), scenePos(event));
    // With a minimum of 1 m, a drag of 1 m or less makes nothing, so a plain right click leaves no
    // area behind.
    if (!(line.length() > m2p(mrMinMetres)))
        return; // an area already drawn keeps its last shape
    if (mpNewItem) {
        mpNewItem->setSceneLine(line);
    } else {
        auto* made = new Item(line, nullptr);
        if (!keepsIdOrDrops(made)) {
            mlDragPoints.clear(); // this drag makes nothing more
            return;
        }
        // Set only after the id check, so that later moves and the release never meet a deleted
        // area. The attributes are copied before the area enters the scene and the model.
        mpNewItem = made;
        copyTemplate(mpNewItem);
        registerArea(mpNewItem, gpScene->*mpList);
    }
    // Repeated at each move, as the centre shifts with the cursor: a drag from (0,0) to (10,4)
    // puts the area at (5,2), while a tool placing at the press keeps it at (0,0).
    mpNewItem->setPosition(mbAtPress ? line.p1() : line.center(), UnitOfMeasure::Default);
}

template <class Item> void PedestrianDragAreaTool<Item>::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton || releasesOnAnyButton()) {
        // Null when the drag never exceeded the minimum length; the scene's selection is then left
        // alone.
        if (mpNewItem) {
            selectAlone(mpNewItem);
            mpNewItem = nullptr;
        }
    }
    mlDragPoints.clear();
}

template <class Item> void PedestrianDragAreaTool<Item>::copyTemplate(Item* item)
{
    if (Item* from = templateOf<Item>(Item::Type, gpScene->*mpList))
        copyRegionAttributes(from, item);
}

// The member functions are defined in this file only, so each item type needs its instantiation
// here; a drag tool for a further type fails to link without one.
template class PedestrianDragAreaTool<TGraphicsRectItem>;
template class PedestrianDragAreaTool<TGraphicsEllipseItem>;
template class PedestrianDragAreaTool<TGraphicsTriangleItem>;
template class PedestrianDragAreaTool<TGraphicsFanShapeItem>;
template class PedestrianDragAreaTool<TGraphicsCrossWalkItem>;
template class PedestrianDragAreaTool<TGraphicsQueueRegionItem>;

GMapToolAddPedestrianRectArea::GMapToolAddPedestrianRectArea(RegionTemplate regionTemplate)
    : PedestrianDragAreaTool(std::move(regionTemplate), &GraphicsScene::mlRectRegion, kDragMinMetres, false)
{}

GMapToolAddPedestrianEllipseArea::GMapToolAddPedestrianEllipseArea(RegionTemplate regionTemplate)
    : PedestrianDragAreaTool(std::move(regionTemplate), &GraphicsScene::mlEllipseRegion, kDragMinMetres, false)
{}

GMapToolAddPedestrianTriangleArea::GMapToolAddPedestrianTriangleArea(RegionTemplate regionTemplate)
    : PedestrianDragAreaTool(std::move(regionTemplate), &GraphicsScene::mlTriangleRegion, kDragMinMetres, false)
{}

GMapToolAddPedestrianFanShapeArea::GMapToolAddPedestrianFanShapeArea(RegionTemplate regionTemplate)
    : PedestrianDragAreaTool(std::move(regionTemplate), &GraphicsScene::mlFanShapeRegion, kDragMinMetres, true)
{}

GMapToolAddPedestrianCrossWalk::GMapToolAddPedestrianCrossWalk(RegionTemplate regionTemplate)
    : PedestrianDragAreaTool(std::move(regionTemplate), &GraphicsScene::mlCrossWalkRegion, kLongDragMinMetres, false)
{}

// Adds width, angle and red light speed factor to what the other region tools copy.
void GMapToolAddPedestrianCrossWalk::copyTemplate(TGraphicsCrossWalkItem* item)
{
    TGraphicsCrossWalkItem* from = templateOf<TGraphicsCrossWalkItem>(item->type(), gpScene->mlCrossWalkRegion);
    if (!from)
        return;
    copyRegionAttributes(from, item);
    item->setWidth(from->getWidth());
    item->setAngle(from->getAngle());
    item->setRedLightSpeedFactor(from->getRedLightSpeedFactor());
}

// The base gets an empty region template, as the source of the attributes is the stair template
// used in copyTemplate().
GMapToolAddPedestrianQueueArea::GMapToolAddPedestrianQueueArea(StairTemplate stairTemplate)
    : PedestrianDragAreaTool({}, &GraphicsScene::mlQueueRegion, kLongDragMinMetres, false),
      mStairTemplate(std::move(stairTemplate))
{}

void GMapToolAddPedestrianQueueArea::copyTemplate(TGraphicsQueueRegionItem* item)
{
    // The list is searched before any attribute is read, so a stair that has left the scene is not
    // followed. Speed factor and elevation are not taken over here, unlike in the region tools.
    TGraphicsQueueRegionItem* from = mStairTemplate ? mStairTemplate() : nullptr;
    if (!from || !gpScene->mlQueueRegion.contains(from))
        return;
    item->setTransmissionSpeed(from->getTransmissionSpeed());
    item->setShowOnTop(from->isShowOnTop());
    item->setHeadroom(from->getHeadroom());
    item->setClearWidth(from->getClearWidth());
}

// --- Polygon ---

GMapToolAddPedestrianPolygonArea::GMapToolAddPedestrianPolygonArea(RegionTemplate regionTemplate)
    : PedestrianAreaTool(std::move(regionTemplate))
{}

GMapToolAddPedestrianPolygonArea::~GMapToolAddPedestrianPolygonArea()
{
    // The markers and the outline are the tool's until it ends a drawing.
    endDrawing();
}

int GMapToolAddPedestrianPolygonArea::type()
{
    return NetItemType::GPolygonPedestrianAreaType;
}

// Compares each segment with those at least two further on, as neighbours always share a point.
// For (0,0), (4,4), (4,0), (0,4) the first and third segments cross at (2,2), which is no end
// point, so the result is true.
bool GMapToolAddPedestrianPolygonArea::isSelfIntersecting(const QPolygonF& points)
{
    const int n = points.size();
    if (n <= 3)
        return false;
    for (int k = 0; k + 1 < n; ++k) {
        const QLineF a(points.at(k), points.at(k + 1));
        for (int j = k + 2; j + 1 < n; ++j) {
            const QLineF b(points.at(j), points.at(j + 1));
            QPointF x;
            // Parallel segments and lines that would meet only beyond the segments' ends are
            // passed over.
            if (a.intersects(b, &x) != QLineF::BoundedIntersection)
                continue;
            // QPointF compares fuzzily.
            const bool atEnd = x == a.p1() || x == a.p2() || x == b.p1() || x == b.p2();
            if (!atEnd)
                return true;
        }
    }
    return false;
}

void GMapToolAddPedestrianPolygonArea::rebuildMarkers()
{
    // All markers are made anew at each click, which keeps one marker per point even if the scene
    // was emptied in between. The scene must exist; the press handlers check it before they add a
    // point.
    for (QGraphicsItem* marker : qAsConst(mlVertexMarkers))
        discardHelper(marker); // leaving the scene with their destruction
    mlVertexMarkers.clear();
    const double r = m2p(0.8);
    for (const QPointF& p : qAsConst(mlPoints)) {
        auto* marker = new QGraphicsEllipseItem(p.x() - r, p.y() - r, 2 * r, 2 * r);
        marker->setPen(QPen(QBrush(Qt::blue), m2p(0.2)));
        marker->setBrush(QBrush(Qt::green, Qt::SolidPattern));
        gpScene->addItem(marker);
        mlVertexMarkers.append(marker);
    }
}

void GMapToolAddPedestrianPolygonArea::addPoint(QPointF scenePoint)
{
    mbDrawing = true;
    mlPoints.append(scenePoint);
    rebuildMarkers();
}

// Clears only the flag, so a second left press does nothing; the points and helper items stay for
// the caller, who must still call endDrawing().
bool GMapToolAddPedestrianPolygonArea::endsDrawing(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !mbDrawing)
        return false;
    mbDrawing = false;
    return true;
}

// Can be called repeatedly: the pointers are forgotten after the first pass, so the destructor
// finds nothing left to delete after a finished drawing.
void GMapToolAddPedestrianPolygonArea::endDrawing()
{
    mlPoints.clear();
    discardHelper(mpOutline);
    mpOutline = nullptr;
    for (QGraphicsItem* marker : qAsConst(mlVertexMarkers))
        discardHelper(marker);
    mlVertexMarkers.clear();
}

void GMapToolAddPedestrianPolygonArea::mousePressEvent(QMouseEvent* event)
{
    if (!gpScene)
        return;
    if (event->button() == Qt::RightButton) {
        addPoint(scenePos(event));
        // True at the first click, and again if the scene's contents were deleted during the
        // drawing; otherwise the same outline item just gets a new path.
        if (!helperAlive(mpOutline)) {
            mpOutline = new QGraphicsPathItem();
            mpOutline->setPen(QPen(QBrush(QColor(QStringLiteral("#6E7876"))), m2p(0.2)));
            gpScene->addItem(mpOutline);
        }
        QPainterPath outline;
        outline.addPolygon(mlPoints);
        mpOutline->setPath(outline);
        return;
    }
    if (!endsDrawing(event))
        return;
    // With fewer than three points the drawing is dropped without a message.
    if (mlPoints.size() >= 3) {
        if (isSelfIntersecting(mlPoints)) {
            // The drawing has already ended when the warning appears; the view is held by a
            // guarded pointer because it may be gone by then.
            QPointer<GraphicsView> view = gpView;
            QTimer::singleShot(150, this, [view] {
                PedestrianEditorSupport::warn(view,
                                              PedestrianEditorSupport::text(PedestrianEditorSupport::SelfIntersecting));
            });
        } else {
            auto* item = new TGraphicsPolygonItem(QPolygonF(mlPoints));
            if (!keepsIdOrDrops(item)) {
                endDrawing();
                return;
            }
            if (auto* from = templateOf<TGraphicsPolygonItem>(item->type(), gpScene->mlPolygonRegion))
                copyRegionAttributes(from, item);
            registerArea(item, gpScene->mlPolygonRegion);
            selectSoon(this, item);
        }
    }
    // The area was built from a copy of the points, so clearing them does not affect it.
    endDrawing();
}

// --- Side walk ---

GMapToolAddPedestrianSideWalk::GMapToolAddPedestrianSideWalk(RegionTemplate regionTemplate)
    : GMapToolAddPedestrianPolygonArea(std::move(regionTemplate))
{}

int GMapToolAddPedestrianSideWalk::type()
{
    return NetItemType::GSideWalkPedestrianAreaType;
}

void GMapToolAddPedestrianSideWalk::mousePressEvent(QMouseEvent* event)
{
    if (!gpScene)
        return;
    if (event->button() == Qt::RightButton) {
        // Only the point and the markers are added here; the outline comes from mouseMoveEvent(),
        // as it depends on the cursor.
        addPoint(scenePos(event));
        return;
    }
    if (!endsDrawing(event))
        return;
    // Two points already define a centre line, and unlike the polygon it is not tested for
    // crossing itself.
    if (mlPoints.size() >= 2) {
        auto* item = new TGraphicsSideWalkItem(QPolygonF(mlPoints), nullptr);
        if (!keepsIdOrDrops(item)) {
            // Forgotten at each end of a drawing, so that the next one looks up its own template.
            mpTemplate = nullptr;
            endDrawing();
            return;
        }
        // The template is taken when the outline first shows; a side walk deleted since (undo, the
        // Delete key) is no template any more.
        if (mpTemplate && !gpScene->mlSideWalkRegion.contains(mpTemplate))
            mpTemplate = nullptr;
        if (mpTemplate) {
            copyRegionAttributes(mpTemplate, item);
            item->setWidth(mpTemplate->getWidth());
        }
        registerArea(item, gpScene->mlSideWalkRegion);
        selectSoon(this, item);
    }
    mpTemplate = nullptr;
    endDrawing();
}

// Previews the band: the clicked points and the cursor form a centre line, which is sampled about
// every metre; each sample gives a point on either side, and the two rows are joined into one
// closed outline.
void GMapToolAddPedestrianSideWalk::mouseMoveEvent(QMouseEvent* event)
{
    if (mlPoints.isEmpty() || !gpScene)
        return;
    if (!helperAlive(mpOutline)) {
        mpOutline = new QGraphicsPathItem();
        mpOutline->setPen(QPen(QBrush(Qt::red), m2p(0.2)));
        gpScene->addItem(mpOutline);
        mpTemplate =
            templateOf<TGraphicsSideWalkItem>(NetItemType::GSideWalkPedestrianAreaType, gpScene->mlSideWalkRegion);
    }
    QPolygonF points = mlPoints;
    points.append(scenePos(event));
    QPainterPath centre(points.first());
    for (int i = 0; i + 1 < points.size(); ++i) {
        const QLineF piece(points.at(i), points.at(i + 1));
        // Both control points lie on the straight piece, so the curve stays straight: from (0,0)
        // to (8,0) they are (2,0) and (6,0).
        centre.cubicTo(piece.pointAt(0.25), piece.pointAt(0.75), piece.p2());
    }
    // The template can be deleted between two moves, so it is checked against the list before its
    // width is read.
    if (mpTemplate && !gpScene->mlSideWalkRegion.contains(mpTemplate))
        mpTemplate = nullptr;
    const double half = m2p(mpTemplate ? mpTemplate->getWidth() : kDefaultSideWalkWidth) * 0.5;
    const double length = centre.length();
    const double step = m2p(1);
    QPolygonF left;
    QPolygonF right;
    // Angles are in degrees, counter-clockwise, while scene y grows downwards: on a line running
    // right the angle is 0, and the left point lies half a width above it, at y minus half.
    const auto sideAt = [&](double fraction) {
        const QPointF p = centre.pointAtPercent(fraction);
        const double angle = centre.angleAtPercent(fraction);
        left.append(p + QLineF::fromPolar(half, angle + 90).p2());
        right.append(p + QLineF::fromPolar(half, angle - 90).p2());
    };
    // A zero length would divide by zero and a zero step would never end the loop. The end is left
    // to the call after it: 10.5 m gives samples at 0 to 10 m and one at the end, twelve in all.
    if (length > 0 && step > 0)
        for (double s = 0; s < length; s += step)
            sideAt(s / length);
    sideAt(1.0);
    // A single sample means the centre line has no length, with the cursor still on the only
    // point; the outline keeps its previous path.
    if (left.size() <= 1)
        return;
    QPainterPath band(left.first());
    for (int i = 1; i < left.size(); ++i)
        band.lineTo(left.at(i));
    // The right side is walked backwards so that the outline runs round the band; taken forwards,
    // the joining line would cut across it.
    for (int i = right.size() - 1; i >= 0; --i)
        band.lineTo(right.at(i));
    band.closeSubpath();
    mpOutline->setPath(band);
}
