/*
 * Turns right-button mouse actions on the map into toll lanes and toll decision points. The first
 * tool remembers the lane under the press, lets a band follow the mouse, and at the release checks
 * the stretch, builds a record with its graphics item and opens the editor. The second needs a
 * release alone and hands the link and the distance along the lane to a creating editor. Both also
 * open an editor when the view signals that an existing object of their kind is to be edited.
 */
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

// Returns null when the interface or its GUI part is not there yet; the warning then has no parent
// window.
QWidget* tollToolParent()
{
    GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
    return gui ? gui->mainWindow() : nullptr;
}

void warnTollTool(const QString& text)
{
    KovaDialogService::instance()->warning(tollToolParent(), gModelWords.mToll065, text, QMessageBox::Ok);
}

// Without an interface the simulation counts as not running.
bool tollToolSimulationRunning()
{
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    return simu && simu->isRunning();
}

// Distance along the centre line of the point's projection onto it (scene units).
double distanceAlongCentre(const QPointF& point, const QList<QPointF>& centre, QPointF* foot = nullptr)
{
    // The nearest-point call fills f with the foot on the line, and the distance is then measured
    // along the line from its first point. On a straight centre from (0,0) to (100,0), the point
    // (30,5) has its foot at (30,0) and yields 30.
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
    // The tool is the connection's context object, so the connection ends with the tool and the
    // lambda cannot run on a destroyed editor.
    if (GraphicsView* v = view()) {
        v->setCursor(Qt::ArrowCursor);
        connect(v, &GraphicsView::forCustomerObjectEditor, this, [this](CustomerGraphicsObject* object) {
            if (object && object->type() == NetItemType::GTollLane)
                mpEditor->editTollLane(static_cast<GTollLane*>(object), nullptr, false);
        });
    }
}

GMapToolEdit::~GMapToolEdit() = default;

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

// Called with true on activation and false on deactivation, so the handles of toll lanes can be
// moved just while this tool is in use.
void GMapToolEdit::dealActive(bool active)
{
    lanedragband::setHandlesMovable<GTollLane>(NetItemType::GTollLane, active);
}

// Resetting mpPicked first means that pressing another button during a drag abandons it: the
// release then finds nothing picked and returns.
void GMapToolEdit::mousePressEvent(QMouseEvent* event)
{
    mpPicked = nullptr;
    if (!view() || !gpScene)
        return;
    if (event->button() != Qt::RightButton) {
        mBand.hide();
        return;
    }
    const QPointF point = view()->mapToScene(event->pos());
    mpPicked = LaneDragBand::laneOrConnectorAt(point);
    if (!mpPicked)
        return;
    mPress = point;
    mBand.showAt(point);
}

void GMapToolEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (mpPicked && view())
        mBand.follow(view()->mapToScene(event->pos()));
}

// The picked item is copied and cleared before any return, so later mouse moves no longer drive
// the band, whatever the outcome here.
void GMapToolEdit::mouseReleaseEvent(QMouseEvent* event)
{
    mBand.hide();
    QGraphicsItem* picked = mpPicked;
    mpPicked = nullptr;
    if (!picked || event->button() != Qt::RightButton || !view() || !gpScene)
        return;
    const QPointF point = view()->mapToScene(event->pos());
    GLane* lane = gpScene->identifyGLane(point);
    // The drag must end on the lane where it began, since both ends are measured along one centre
    // line.
    if (!lane || lane != picked) {
        warnTollTool(gModelWords.mToll068);
        return;
    }
    // A lane carries at most one toll lane, matched by lane id, so a second drag on it is refused.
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
    // Taking the smaller distance and the absolute difference makes the drag direction irrelevant:
    // from 80 to 20 gives start 20 and length 60, as does 20 to 80.
    const double dA = distanceAlongCentre(mPress, centre);
    const double dB = distanceAlongCentre(point, centre);
    const double start = std::min(dA, dB);
    const double length = std::abs(dA - dB);
    const double s = tollstrip::sceneScale();
    QSharedPointer<TollLane> record = TollLaneTexts::newTollLane(gDB, lane->gLink()->id(), start, length,
                                                                 lane->number(), static_cast<int>(lane->id()), true, s);
    if (!record)
        return;
    // The limit is 8 metres, so the scene length is scaled first: at 0.5 metres per unit, 15 units
    // are 7.5 m and refused, 20 units are 10 m and accepted.
    if (length * s < 8) {
        warnTollTool(gModelWords.mToll067);
        return;
    }
    // The item is added to the scene unless a simulation runs or it is already there; the editor
    // opens in either case.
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
    // The distance is in scene units and measured along the clicked lane's centre line, not the
    // link's.
    const double d = distanceAlongCentre(point, lane->centerBreakPoints());
    if (gpScene->identifyItem(point, NetItemType::GTollDeciPoint))
        return;
    // Nothing is created up to here; the editor receives the position and the link.
    mpEditor->showForLink(d, lane->gLink());
}
