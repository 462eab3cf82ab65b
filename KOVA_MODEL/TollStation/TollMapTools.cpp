#include "TollMapTools.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <algorithm>

#include "GEdge.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GTollDecisionPoint.h"
#include "GTollLane.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "KOVA_MODEL_Words.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "NetItemType.h"
#include "SimuInterface.h"
#include "TollDeciEditors.h"
#include "TollDecision.h"
#include "TollLaneEditor.h"
#include "TollLaneTexts.h"
#include "TollStation.h"
#include "TollStrip.h"
#include "Vertex.h"

namespace {

constexpr double kTollRubberBandZ = 10000;

QWidget* tollToolParent()
{
    GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
    return gui ? gui->mainWindow() : nullptr;
}

void warnTollTool(const QString& text)
{
    KovaDialogService::instance()->warning(tollToolParent(), gModelWords.mToll065, text, QMessageBox::Ok);
}

bool tollToolSimulationRunning()
{
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    return simu && simu->isRunning();
}

// Distance along the centre line of the point's projection onto it (scene units).
double distanceAlongCentre(const QPointF& point, const QList<QPointF>& centre, QPointF* foot = nullptr)
{
    QPointF f;
    int index = -1;
    gGeometryTools.getNearestProofFromPointToPoints(point, centre, f, index, 0);
    if (foot)
        *foot = f;
    return gGeometryTools.distToFirstPoint(f, centre);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Toll lane tool

GMapToolEdit::GMapToolEdit() : mpEditor(std::make_unique<TollLaneEditor>())
{
    // Activation fixes the toll lanes and frees their handles instead (dealActive).
    setMovesOwnKind(false);
    mpFrom = new GVertex(0, 0, false, nullptr);
    mpTo = new GVertex(0, 0, false, nullptr);
    mpEdge = new GEdge(mpFrom, mpTo);
    mpFrom->setEdge(mpEdge);
    mpTo->setEdge(mpEdge);
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(mpFrom), static_cast<QGraphicsItem*>(mpTo),
                                static_cast<QGraphicsItem*>(mpEdge)}) {
        item->setZValue(kTollRubberBandZ);
        item->setVisible(false);
    }
    if (GraphicsView* v = view()) {
        v->setCursor(Qt::ArrowCursor);
        connect(v, &GraphicsView::forCustomerObjectEditor, this, [this](CustomerGraphicsObject* object) {
            if (object && object->type() == NetItemType::GTollLane)
                mpEditor->editTollLane(static_cast<GTollLane*>(object), nullptr, false);
        });
    }
}

GMapToolEdit::~GMapToolEdit()
{
    hideRubberBand();
    mpFrom->setEdge(nullptr);
    mpTo->setEdge(nullptr);
    Vertex* fromRecord = mpFrom->vertex();
    Vertex* toRecord = mpTo->vertex();
    delete mpEdge;
    delete mpFrom;
    delete mpTo;
    delete fromRecord;
    delete toRecord;
}

int GMapToolEdit::type()
{
    return NetItemType::GTollLane;
}

void GMapToolEdit::activate()
{
    GMapTool::activate();
    dealActive(true);
}

void GMapToolEdit::deactivate()
{
    GMapTool::deactivate();
    dealActive(false);
}

void GMapToolEdit::dealActive(bool active)
{
    if (!gpScene || !gpScene->scene())
        return;
    for (QGraphicsItem* item : gpScene->scene()->items()) {
        if (item->type() != NetItemType::GTollLane)
            continue;
        auto* lane = static_cast<GTollLane*>(item);
        lane->setFlag(QGraphicsItem::ItemIsMovable, false);
        for (GVertex* handle : {lane->startHandle(), lane->endHandle()})
            if (handle)
                handle->setFlag(QGraphicsItem::ItemIsMovable, active);
    }
}

void GMapToolEdit::hideRubberBand()
{
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(mpFrom), static_cast<QGraphicsItem*>(mpTo),
                                static_cast<QGraphicsItem*>(mpEdge)}) {
        item->setVisible(false);
        if (QGraphicsScene* scene = item->scene())
            scene->removeItem(item);
    }
}

void GMapToolEdit::mousePressEvent(QMouseEvent* event)
{
    mpPicked = nullptr;
    if (!view() || !gpScene)
        return;
    if (event->button() != Qt::RightButton) {
        hideRubberBand();
        return;
    }
    const QPointF point = view()->mapToScene(event->pos());
    if (GLane* lane = gpScene->identifyGLane(point))
        mpPicked = lane;
    else if (GLaneConnector* connector = gpScene->identifyGLaneConnector(point))
        mpPicked = connector;
    if (!mpPicked)
        return;
    mPress = point;
    mpFrom->setPos(point);
    mpTo->setPos(point);
    mpEdge->adjust();
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(mpFrom), static_cast<QGraphicsItem*>(mpTo),
                                static_cast<QGraphicsItem*>(mpEdge)}) {
        item->setVisible(true);
        if (gpScene->scene() && item->scene() != gpScene->scene())
            gpScene->addItem(item);
    }
}

void GMapToolEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (!mpPicked || !view())
        return;
    mpTo->setPos(view()->mapToScene(event->pos()));
    mpEdge->adjust();
}

void GMapToolEdit::mouseReleaseEvent(QMouseEvent* event)
{
    hideRubberBand();
    QGraphicsItem* picked = mpPicked;
    mpPicked = nullptr;
    if (!picked || event->button() != Qt::RightButton || !view() || !gpScene)
        return;
    const QPointF point = view()->mapToScene(event->pos());
    GLane* lane = gpScene->identifyGLane(point);
    if (!lane || lane != picked) {
        warnTollTool(gModelWords.mToll068);
        return;
    }
    const auto stationLanes = TollStations::allTollLanes();
    if (std::any_of(stationLanes.cbegin(), stationLanes.cend(),
                    [lane](const auto& t) { return t->laneID == lane->id(); })) {
        warnTollTool(gModelWords.mToll066);
        return;
    }
    const QList<QPointF> centre = lane->centerBreakPoints();
    QPointF foot;
    distanceAlongCentre(point, centre, &foot);
    if (auto* existing = dynamic_cast<GTollLane*>(gpScene->identifyItem(foot, NetItemType::GTollLane))) {
        mpEditor->editTollLane(existing, lane->gLink(), false);
        return;
    }
    const double dA = distanceAlongCentre(mPress, centre);
    const double dB = distanceAlongCentre(point, centre);
    const double start = std::min(dA, dB);
    const double length = std::abs(dA - dB);
    const double s = tollstrip::sceneScale();
    QSharedPointer<TollLane> record = TollLaneTexts::newTollLane(gDB, lane->gLink()->id(), start, length,
                                                                 lane->number(), static_cast<int>(lane->id()), true, s);
    if (!record)
        return;
    if (length * s < 8) {
        warnTollTool(gModelWords.mToll067);
        return;
    }
    auto* item = new GTollLane(record);
    if (!tollToolSimulationRunning() && gpScene->scene() && item->scene() != gpScene->scene())
        gpScene->addItem(item);
    mpEditor->editTollLane(item, lane->gLink(), true);
}

// ---------------------------------------------------------------------------------------------
// Toll decision point tool

GMapToolEditPoint::GMapToolEditPoint() : mpEditor(std::make_unique<TollDeciCreateEditor>())
{
    if (GraphicsView* v = view()) {
        v->setCursor(Qt::ArrowCursor);
        connect(v, &GraphicsView::forCustomerObjectEditor, this, [](CustomerGraphicsObject* object) {
            if (object && object->type() == NetItemType::GTollDeciPoint) {
                // The editor deletes itself when it closes.
                auto* editor = new TollDeciEditor(nullptr);
                editor->setAttribute(Qt::WA_DeleteOnClose);
                editor->openDecisionPoint(static_cast<GTollDecisionPoint*>(object));
            }
        });
    }
}

GMapToolEditPoint::~GMapToolEditPoint() = default;

int GMapToolEditPoint::type()
{
    return NetItemType::GTollDeciPoint;
}

void GMapToolEditPoint::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton || !view() || !gpScene)
        return;
    const QPointF point = view()->mapToScene(event->pos());
    GLane* lane = gpScene->identifyGLane(point);
    if (!lane || !lane->gLink())
        return;
    const long linkId = lane->gLink()->id();
    for (const auto& p : qAsConst(tollDecisionStore().points))
        if (p->linkID == linkId)
            return; // one toll decision point per link
    const double d = distanceAlongCentre(point, lane->centerBreakPoints());
    if (gpScene->identifyItem(point, NetItemType::GTollDeciPoint))
        return;
    mpEditor->showForLink(d, lane->gLink());
}
