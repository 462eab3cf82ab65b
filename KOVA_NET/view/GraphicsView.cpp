/*
 * Implements the zooming, panning, scene growth, grid drawing, map tool switching and editor or
 * property requests of the network view. The stored zoom and centre point are shared state: the
 * zoom mirrors the factor put into the view's transformation, and the centre point is what the
 * fit, the pans and the scene growth centre on. Events handled here do their own work and also
 * call the plug-in's hooks when there is a plug-in. Requests about an item go out as signals,
 * first one chosen by the item's kind and then a general one carrying the same item.
 */
#include "GraphicsView.h"

#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainterPath>
#include <QShortcut>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "Configuration.h"
#include "CustomerNet.h"
#include "GBackgroundMap.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GGuideArrow.h"
#include "GLink.h"
#include "GMapTool.h"
#include "GReduceSpeedArea.h"
#include "GRouting.h"
#include "GSignalLamp.h"
#include "GVehicleDetector.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "IGraphicsRegionItem.h"
#include "IVehicle.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "MetricGrid.h"
#include "Net.h"
#include "NetCallees.h"
#include "NetDisplayConfig.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "NetWords.h"
#include "NetworkSettings.h"
#include "PedestrianItemCast.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathStartPoint.h"
#include "TGraphicsTrafficLightItem.h"
#include "Vertex.h"
#include "ViewMetaTypes.h"

GraphicsView* gpView = nullptr;

namespace {
// Null-tolerant: a null item, an item that is not a QGraphicsObject and an object of another class
// all give null. The step through toGraphicsObject is needed because qobject_cast works only on
// QObjects, which a plain QGraphicsItem is not.
CustomerGraphicsObject* asCustomerObject(QGraphicsItem* item)
{
    QGraphicsObject* object = item ? item->toGraphicsObject() : nullptr;
    return object ? qobject_cast<CustomerGraphicsObject*>(object) : nullptr;
}

// The pedestrian model's travel detector, a kind without a constant of its own.
constexpr int kPedestrianTravelDetectorType = 65571;

// Queued connections look argument types up by name, so each pointer type is registered under the
// spelling used in the signal signatures. Registering the same name again, as a second view would
// do, has no further effect.
void registerViewMetaTypes()
{
    qRegisterMetaType<GLink*>("GLink*");
    qRegisterMetaType<GConnector*>("GConnector*");
    qRegisterMetaType<GDecisionPoint*>("GDecisionPoint*");
    qRegisterMetaType<GDeparturePoint*>("GDeparturePoint*");
    qRegisterMetaType<GSignalLamp*>("GSignalLamp*");
    qRegisterMetaType<GVehicleDrivInfoCollector*>("GVehicleDrivInfoCollector*");
    qRegisterMetaType<GVehicleQueueCounter*>("GVehicleQueueCounter*");
    qRegisterMetaType<GVehicleTravelDetector*>("GVehicleTravelDetector*");
    qRegisterMetaType<GVehicleDetector*>("GVehicleDetector*");
    qRegisterMetaType<GReduceSpeedArea*>("GReduceSpeedArea*");
    qRegisterMetaType<GBusStation*>("GBusStation*");
    qRegisterMetaType<GBusLine*>("GBusLine*");
    qRegisterMetaType<GGuideArrow*>("GGuideArrow*");
    qRegisterMetaType<IGraphicsRegionItem*>("IGraphicsRegionItem*");
    qRegisterMetaType<TGraphicsTrafficLightItem*>("TGraphicsTrafficLightItem*");
    qRegisterMetaType<TGraphicsPedestrianPathStartPoint*>("TGraphicsPedestrianPathStartPoint*");
    qRegisterMetaType<TGraphicsPedestrianDecisionPoint*>("TGraphicsPedestrianDecisionPoint*");
    qRegisterMetaType<GVertex*>("GVertex*");
    qRegisterMetaType<IVehicle*>("IVehicle*");
    qRegisterMetaType<QGraphicsItem*>("QGraphicsItem*");
    qRegisterMetaType<CustomerGraphicsObject*>("CustomerGraphicsObject*");
    qRegisterMetaType<GMapTool*>("GMapTool*");
    qRegisterMetaType<Qt::Modifier>("Qt::Modifier");
    qRegisterMetaType<Qt::Key>("Qt::Key");
}

} // namespace

GraphicsView::GraphicsView(GuiInterface* app, QWidget* parent) : QGraphicsView(parent), mpApp(app)
{
    registerViewMetaTypes();
    // Without tracking, Qt delivers move events only while a button is held. The viewport is a
    // widget of its own with its own flag, and it is the one that receives the mouse.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setRenderHint(QPainter::Antialiasing);
    // The wheel zooms about the centre of the view.
    setTransformationAnchor(AnchorViewCenter);
    // A resize keeps the scene point in the middle where it is: the network a fit centred (also a
    // fit made while the view was not laid out yet, as on opening a file) stays centred when the
    // window's layout gives the view its size afterwards.
    setResizeAnchor(AnchorViewCenter);
    mpShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+D")), this);
    // With the window context the shortcut fires while any widget of the same window has the
    // focus, not just the view.
    mpShortcut->setContext(Qt::WindowShortcut);
    connect(mpShortcut, &QShortcut::activated, this, &GraphicsView::keySlotFunction);

    using T = NetItemType;
    // The list is put together in three steps: the single road kinds here, then a run of
    // consecutive region kinds, then the pedestrian, zone, toll, parking and remaining kinds.
    mlQuickSelectType = {T::GVertexType,
                         T::GLinkType,
                         T::GConnectorType,
                         T::GDecisionType,
                         T::GDeparturePointType,
                         T::GVehicleType,
                         T::GSignalLampType,
                         T::GVehicleDrivInfoCollecterType,
                         T::GVehicleQueueCounterType,
                         T::GVehicleTravelDetectorType,
                         T::GReduceSpeedAreaType,
                         T::GBusStationType,
                         T::GBusLineType,
                         T::GGuideArrowType,
                         T::GVehicleDetectorType};
    // Relies on the region kinds being numbered without gaps between these two constants; a kind
    // inserted into that range becomes pickable without a change here.
    for (int type = T::GRectPedestrianAreaType; type <= T::GStairRegionAreaType; ++type)
        mlQuickSelectType.append(type);
    mlQuickSelectType << T::GPedestrianPathPointType << T::GPedestrianPathStartPointType
                      << T::GPedestrianPathEndPointType << T::GPedestrianPathType << T::GCrossWalkTrafficLightType
                      << T::GPedestrianDecisionPointType << T::GRsuType << T::GRoadWorkZoneType << T::GAccidentZoneType
                      << T::GLimitedZoneType << T::GReconstructionType << T::GTollLane << T::GTollPoint
                      << T::GTollDeciPoint << T::GParkingGarageOffroad << T::GParkingRegion << T::GParkingStall
                      << T::GParkingDeciPoint << T::G3DpointType << T::GFlowerfedType << T::GBaseSurfaceType
                      << T::GNetText << T::GNetImage;
}

GraphicsView::~GraphicsView()
{
    // The shortcut is a child of the view. Deleting it here also takes it off the child list, so
    // the QObject destructor does not delete it a second time.
    delete mpShortcut;
    mpShortcut = nullptr;
    mlRecentItem.clear();
    mlGhostItem.clear();
    // Cleared only when it points to this view, so destroying a second view leaves the published
    // one in place.
    if (gpView == this)
        gpView = nullptr;
}

// Resets the stored numbers and pointers but does not touch the view's transformation. updateScale
// and fitWholeNetwork reset the transformation together with the zoom.
void GraphicsView::initView()
{
    mpCopyItem = nullptr;
    mpCurrentItem = nullptr;
    mpMapTool = nullptr;
    mScaleValue = 1.0;
    mCenterPoint = QPointF(0, 0);
    mlRecentItem.clear();
}

// --- Zoom and centre ---

void GraphicsView::zoomIn()
{
    scaleBy(1.1);
}

// Uses the exact reciprocal of the zoomIn factor, so one step in and one step out return to the
// same zoom apart from rounding.
void GraphicsView::zoomOut()
{
    scaleBy(1 / 1.1);
}

void GraphicsView::scaleBy(double f)
{
    // The number and the transformation must change by the same factor, since adaptiveSceneSize
    // later rebuilds the transformation from the number alone.
    mScaleValue *= f;
    scale(f, f);
}

void GraphicsView::updateScale()
{
    resetTransform();
    mScaleValue = 1.0;
}

// centerOn cannot scroll past the scene rectangle, so near its edge the visible centre can differ
// from the stored point.
void GraphicsView::centerOnTargetPoint()
{
    centerOn(mCenterPoint);
}

void GraphicsView::fitWholeNetwork(const QSizeF& room)
{
    // Share of the room that the whole network fills.
    constexpr double kFill = 0.8;
    updateScale();
    QPointF centre(0, 0);
    if (gpScene && !gpScene->mlGLink.isEmpty()) {
        QRectF links;
        for (GLink* link : qAsConst(gpScene->mlGLink))
            if (link)
                links |= link->sceneBoundingRect();
        // A box without width or height, or an empty room, would lead to a division by zero or a
        // zoom of zero, so the zoom stays 1 then. The centre is still taken from the box unless
        // both its sides are zero.
        if (links.width() > 0 && links.height() > 0 && !room.isEmpty())
            scaleBy(std::min(room.width() / links.width(), room.height() / links.height()) * kFill);
        if (!links.isNull())
            centre = links.center();
    }
    // The point is stored before centring because centerOnTargetPoint reads it, and later wheel
    // pans continue from it.
    setCenterPoint(centre);
    centerOnTargetPoint();
}

void GraphicsView::wheelEvent(QWheelEvent* event)
{
    event->accept(); // the wheel never scrolls
    GBackgroundMap* map = gpScene ? gpScene->backgroundMap() : nullptr;
    // While the background map is busy or painting, the wheel does nothing at all: no zoom, no pan
    // and no plug-in hook. The event is already accepted, so it does not travel on to a parent
    // widget either.
    if (gNet.backgroundMapBusy() || (map && map->mbPainting))
        return;
    // With Alt held, Qt can report a vertical wheel as horizontal movement, so the x angle stands
    // in when y is zero.
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x(); // 120 per notch
    // Four notches make a factor of 4/3. One notch up gives (4/3)^(120/480), about 1.075, and one
    // notch down gives the reciprocal, about 0.931. Opposite notches therefore cancel out when
    // zooming.
    const double a = std::pow(4.0 / 3.0, delta / 480.0);
    const double kilometre = NetUnits::metresToPixels(1000); // scene units
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // The comparison is exact: Ctrl and Alt together, or either one with Shift, fall through to
    // the zoom. A pan uses the zoom factor as its step: one notch up with Ctrl moves the centre by
    // 1000 m * (1 - 1.075), about 75 m towards smaller x, and with Alt about 75 m towards larger
    // y. The distance in metres does not depend on the current zoom.
    if (modifiers == Qt::ControlModifier) {
        mCenterPoint.rx() += kilometre * (1 - a);
        centerOn(mCenterPoint);
    } else if (modifiers == Qt::AltModifier) {
        mCenterPoint.ry() += kilometre * (a - 1);
        centerOn(mCenterPoint);
    } else {
        mScaleValue *= a;
        scale(a, a);
        emit forShowViewScale(mScaleValue);
    }
    if (CustomerNet* net = pluginNet())
        net->afterViewWheelEvent(event);
}

void GraphicsView::scrollContentsBy(int dx, int dy)
{
    // The hook runs before the base class moves the viewport's contents.
    if (CustomerNet* net = pluginNet())
        net->afterViewScrollContentsBy(dx, dy);
    QGraphicsView::scrollContentsBy(dx, dy);
}

void GraphicsView::resizeEvent(QResizeEvent* event)
{
    if (CustomerNet* net = pluginNet())
        net->afterViewResizeEvent(event);
    // The graphics view's own handling: without it the scroll ranges keep the old viewport size
    // and centring on a point misses it.
    QGraphicsView::resizeEvent(event);
    // Tells the surrounding layout that the size hint may have changed.
    updateGeometry();
}

void GraphicsView::showEvent(QShowEvent*)
{
    // Takes the keyboard focus as soon as the view appears, so that key events reach its key
    // handlers without a click first.
    setFocus(Qt::OtherFocusReason);
}

// --- Scene extent and grid ---

void GraphicsView::adaptiveSceneSize()
{
    // Only links and connector areas decide whether the scene grows; other items may lie outside
    // it without effect. Both sides are doubled even when just one is short, and one call doubles
    // at most once.
    GraphicsScene* net = gpScene;
    if (!net || !net->scene() || !gNet.config())
        return;
    const QRectF sceneArea = net->scene()->sceneRect();
    QPainterPath roads;
    bool anyRoad = false;
    bool outside = false;
    for (QGraphicsItem* item : net->items()) {
        const int type = item->type();
        if (type != NetItemType::GLinkType && type != NetItemType::GConnectorAreaType)
            continue;
        anyRoad = true;
        roads.addPath(item->mapToScene(item->shape()));
        const QRectF box = item->sceneBoundingRect();
        // Both rectangles are axis-aligned, so testing two opposite corners covers the whole box.
        if (!sceneArea.contains(box.topLeft()) || !sceneArea.contains(box.bottomRight()))
            outside = true;
    }
    if (!anyRoad)
        return;
    const QRectF bounds = roads.boundingRect();
    // Asks for a scene at least twice as large as the roads in each direction. With roads 600
    // units wide, a scene of 1000 is below 1200 and grows to 2000, while a scene of 1200 is left
    // alone.
    const bool tooSmall = sceneArea.width() < 2 * bounds.width() || sceneArea.height() < 2 * bounds.height();
    if (!outside && !tooSmall)
        return;
    // Zoom and centre are read before the scene rectangle changes, because the new rectangle
    // shifts the scroll ranges and with them the point in the middle of the viewport.
    const double keptScale = mScaleValue;
    const QPointF keptCentre = mapToScene(viewport()->rect().center());
    // The configured size is in scene units: twice the present extent.
    gNet.config()->sceneWidth = 2 * sceneArea.width();
    gNet.config()->sceneHeight = 2 * sceneArea.height();
    // The order matters: the rectangle is set from the configuration just written, and the grid is
    // then filled using the width of that new rectangle.
    net->setSceneRectByConfig();
    viewShowGrid();
    resetTransform();
    mScaleValue = keptScale;
    scale(keptScale, keptScale);
    mCenterPoint = keptCentre;
    centerOn(mCenterPoint);
    viewport()->update();
}

void GraphicsView::viewShowGrid()
{
    GraphicsScene* net = gpScene;
    if (!net || !net->scene() || !gNet.config())
        return;
    // removeItem hands ownership back to the caller, so the old group has to be deleted here. Its
    // child items go with it.
    if (net->mpItemGroup) {
        net->scene()->removeItem(net->mpItemGroup);
        delete net->mpItemGroup;
        net->mpItemGroup = nullptr;
    }
    auto* group = new QGraphicsItemGroup();
    group->setZValue(MetricGrid::GroupZValue);
    net->scene()->addItem(group);
    net->mpItemGroup = group;
    MetricGrid::fill(group, *gNet.config(), net->scene()->sceneRect().width(), width());
}

// Shoelace formula over the path's elements, with the last one joined to the first. At scale 1 a
// 10 x 4 rectangle adds up to 80 and gives 40; a closing point equal to the first adds nothing.
// Control points of curves count as corners, and several subpaths are chained as if they were one
// outline.
double GraphicsView::getPolygonArea(QGraphicsItem* item) const
{
    if (!item)
        return 0;
    const QPainterPath outline = item->shape();
    if (outline.elementCount() == 0 || outline.elementAt(0).type != QPainterPath::MoveToElement)
        return 0;
    // The ranking's measure: coordinates divided by the scale, as the pick thresholds expect.
    const double scale = NetUnits::scale();
    const int n = outline.elementCount();
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element a = outline.elementAt(i);
        const QPainterPath::Element b = outline.elementAt((i + 1) % n);
        sum += (a.x / scale) * (b.y / scale) - (b.x / scale) * (a.y / scale);
    }
    // The sign of the sum depends only on the direction in which the outline runs, so it is
    // dropped.
    return std::abs(sum) / 2;
}

// --- Map tools ---

void GraphicsView::setMapTool(GMapTool* t)
{
    // The old tool is deactivated while it is still the current one, and the new tool is already
    // current when it is activated, so mapTool() called from either callback returns the tool
    // concerned. Setting the current tool again therefore restarts it.
    if (mpMapTool)
        mpMapTool->deactivate();
    mpMapTool = t;
    if (mpMapTool)
        mpMapTool->activate();
    emit mapToolSet(t);
}

void GraphicsView::unsetMapTool(GMapTool* t)
{
    // A tool that has already been replaced may still call this; the check keeps it from switching
    // off its successor.
    if (!t || t != mpMapTool)
        return;
    mpMapTool->deactivate();
    mpMapTool = nullptr;
    emit mapToolSet(nullptr);
    viewport()->setCursor(Qt::ArrowCursor);
}

// --- Editor and property requests ---

CustomerNet* GraphicsView::pluginNet()
{
    return NetCallees::pluginNet();
}

bool GraphicsView::editingLocked()
{
    // Read from the open network's settings at every call, so the lock follows the run flag
    // without any notification.
    return NetworkSettings::ofOpenNetwork().display.simuRunning;
}

void GraphicsView::editItem(QGraphicsItem* item)
{
    if (!item || editingLocked())
        return;
    // Must come before the dispatch by kind: a customer object gets its own signal only, and
    // neither a kind signal nor forItemEditor.
    if (CustomerGraphicsObject* object = asCustomerObject(item)) {
        emit forCustomerObjectEditor(object);
        return;
    }
    // The item has to outlive the receivers of this first signal, because the same pointer is sent
    // again right after.
    emitEditorRequestOfKind(item);
    emit forItemEditor(item);
}

void GraphicsView::requestItemProperties(QGraphicsItem* item)
{
    if (!item)
        return;
    emitPropertyRequestOfKind(item);
    emit forItemProperties(item);
}

// Selects by the number type() returns, and qgraphicsitem_cast then gives each signal its concrete
// class. Kinds that match nothing here send no signal of their own, but editItem still announces
// them through forItemEditor.
void GraphicsView::emitEditorRequestOfKind(QGraphicsItem* item)
{
    using T = NetItemType;
    switch (item->type()) {
    case T::GDeparturePointType:
        emit forDeparturePointEditorOpen(qgraphicsitem_cast<GDeparturePoint*>(item));
        return;
    case T::GDecisionType:
        emit forDecisionPointModifyOpen(qgraphicsitem_cast<GDecisionPoint*>(item));
        return;
    case T::GSignalLampType:
        emit forSignalLampEditor(qgraphicsitem_cast<GSignalLamp*>(item));
        return;
    case T::GCrossWalkTrafficLightType:
        // The signal is sent only when the cast yields a traffic light, so receivers do not get
        // null.
        if (TGraphicsTrafficLightItem* light = PedestrianItemCast::trafficLight(item))
            emit forTGraphicsTrafficLightEditor(light);
        return;
    case T::GConnectorType:
        emit forConnectorEditor(qgraphicsitem_cast<GConnector*>(item));
        return;
    case T::GLinkType:
        emit forLinkModify(qgraphicsitem_cast<GLink*>(item));
        return;
    case T::GVehicleDrivInfoCollecterType:
        emit forVehicleDrivInfoCollecterEditor(qgraphicsitem_cast<GVehicleDrivInfoCollector*>(item));
        return;
    case T::GVehicleQueueCounterType:
        emit forVehicleQueueCounterEditor(qgraphicsitem_cast<GVehicleQueueCounter*>(item));
        return;
    case T::GVehicleTravelDetectorType:
        emit forVehicleTravelDetectorEditor(qgraphicsitem_cast<GVehicleTravelDetector*>(item));
        return;
    case T::GVehicleDetectorType:
        emit forVehicleDetectorEditor(qgraphicsitem_cast<GVehicleDetector*>(item));
        return;
    case T::GReduceSpeedAreaType:
        emit forReduceSpeedAreaEditor(qgraphicsitem_cast<GReduceSpeedArea*>(item));
        return;
    case T::GBusStationType:
        emit forBusStationEditor(qgraphicsitem_cast<GBusStation*>(item));
        return;
    case T::GBusLineType:
        emit forBusLineEditor(qgraphicsitem_cast<GBusLine*>(item));
        return;
    case T::GPedestrianPathStartPointType:
        emit forPedestrianPathStartPointEditor(qgraphicsitem_cast<TGraphicsPedestrianPathStartPoint*>(item));
        return;
    case T::GPedestrianDecisionPointType:
        emit forPedestrianDecisionPointEditor(qgraphicsitem_cast<TGraphicsPedestrianDecisionPoint*>(item));
        return;
    case kPedestrianTravelDetectorType:
        emit forPedestrianTravelDetectorEditor(item);
        return;
    case T::GVertexType: {
        // A vertex that belongs to no link (a drawing tool's handle) opens nothing.
        GVertex* vertex = qgraphicsitem_cast<GVertex*>(item);
        if (vertex && vertex->link())
            emit forVertexEditor(vertex);
        return;
    }
    case T::GGuideArrowType:
        emit forGuideArrowEditor(qgraphicsitem_cast<GGuideArrow*>(item));
        return;
    default:
        // Region kinds have no case of their own; whatever reaches this point is tried as a region
        // and ignored when it is not one.
        if (IGraphicsRegionItem* region = PedestrianItemCast::region(item))
            emit forPedestrianRegionEditor(region);
        return;
    }
}

// Works like the editor dispatch but for fewer kinds. Vehicles appear only here, since they have
// properties to show but no editor request.
void GraphicsView::emitPropertyRequestOfKind(QGraphicsItem* item)
{
    using T = NetItemType;
    switch (item->type()) {
    case T::GDecisionType:
        emit forDecisionPointProperties(qgraphicsitem_cast<GDecisionPoint*>(item));
        return;
    case T::GConnectorType:
        emit forConnectorProperties(qgraphicsitem_cast<GConnector*>(item));
        return;
    case T::GLinkType:
        emit forLinkProperties(qgraphicsitem_cast<GLink*>(item));
        return;
    case T::GBusLineType:
        emit forBusLineProperties(qgraphicsitem_cast<GBusLine*>(item));
        return;
    case T::GVehicleType:
        // The class is checked at run time, and an item that is not an IVehicle sends nothing from
        // here.
        if (IVehicle* vehicle = dynamic_cast<IVehicle*>(item))
            emit forVehicleDrivingProperties(vehicle);
        return;
    case T::GVehicleDrivInfoCollecterType:
        emit forVehicleDrivInfoCollecterProperties(qgraphicsitem_cast<GVehicleDrivInfoCollector*>(item));
        return;
    case T::GVehicleQueueCounterType:
        emit forVehicleQueueCounterProperties(qgraphicsitem_cast<GVehicleQueueCounter*>(item));
        return;
    case T::GVehicleTravelDetectorType:
        emit forVehicleTravelDetectorProperties(qgraphicsitem_cast<GVehicleTravelDetector*>(item));
        return;
    default:
        return;
    }
}

void GraphicsView::keySlotFunction()
{
    emit forKeyReleased(Qt::CTRL, Qt::Key_D);
}

// Finds the handle by the vertex ID rather than by its pointer and reports the zero-based place of
// the first match, so the fourth handle of a link is sent as index 3. Nothing is emitted for a
// null vertex, one without a link or record, or one whose ID is not in the link's list.
void GraphicsView::vertexMouseRelease(GVertex* vertex, QPointF from, QPointF to)
{
    GLink* link = vertex ? vertex->link() : nullptr;
    if (!link || !vertex->vertex())
        return;
    const long vertexId = vertex->vertex()->vertexID;
    for (int i = 0; i < link->mlGVertex.size(); ++i) {
        GVertex* other = link->mlGVertex.at(i);
        if (other && other->vertex() && other->vertex()->vertexID == vertexId) {
            emit forVertexMouseRelease(link->id(), i, from.x(), from.y(), to.x(), to.y());
            return;
        }
    }
}
