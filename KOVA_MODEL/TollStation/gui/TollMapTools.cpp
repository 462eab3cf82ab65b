/*
 * Turns mouse releases on the map into toll lanes and toll decision points, and opens the matching
 * editor when the view reports an existing object. The toll lane tool checks the lane under a
 * finished drag, works out the stretch, builds a record and an item and hands them to its dialog.
 * The decision point tool needs only a right click: it finds the link, makes sure it has no point
 * yet and passes the distance along the lane to its dialog.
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
#include "HostWindow.h"
#include "KOVA_MODEL_Words.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "LaneStrip.h"
#include "NetItemType.h"
#include "SimuInterface.h"
#include "TollDeciEditors.h"
#include "TollDecisionStore.h"
#include "TollLaneEditor.h"
#include "TollLaneTexts.h"
#include "TollStation.h"
#include "Vertex.h"

namespace {

void warnTollTool(const QString& text)
{
    KovaDialogService::instance()->warning(hostMainWindow(), gModelWords.mToll065, text, QMessageBox::Ok);
}

bool tollToolSimulationRunning()
{
    // Without an interface or a simulation object the answer is "not running", so editing stays
    // possible.
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    return simu && simu->isRunning();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Toll lane tool

GMapToolEdit::GMapToolEdit() : mpEditor(std::make_unique<TollLaneEditor>())
{
    if (GraphicsView* v = view()) {
        // The view reports custom objects of other kinds through the same signal, hence the type
        // test before the cast. No link is passed, so no lanes are offered for copies.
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

void GMapToolEdit::dealActive(bool active)
{
    lanedragband::setHandlesMovable<GTollLane>(NetItemType::GTollLane, active);
}

void GMapToolEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QPointF point;
    GLane* lane = nullptr;
    QGraphicsItem* picked = endDrag(event, point, lane);
    if (!picked)
        return;
    // The picked item must be the lane itself; a release on anything else, or away from a lane, is
    // refused with a warning.
    if (!lane || lane != picked) {
        warnTollTool(gModelWords.mToll068);
        return;
    }
    // A lane carries at most one toll lane. The test goes by lane id over the records of all
    // stations, so it holds wherever on the lane the drag ended.
    const auto stationLanes = TollStations::allTollLanes();
    if (std::any_of(stationLanes.cbegin(), stationLanes.cend(),
                    [lane](const auto& t) { return t->laneID == lane->id(); })) {
        warnTollTool(gModelWords.mToll066);
        return;
    }
    const QList<QPointF> centre = lane->centerBreakPoints();
    QPointF foot;
    alongCentre(point, centre, &foot);
    // The lookup uses the foot that alongCentre fills in, not the raw release point, so a release
    // beside the centre line can still hit a toll lane lying on it.
    if (auto* existing = dynamic_cast<GTollLane*>(gpScene->identifyItem(foot, NetItemType::GTollLane))) {
        mpEditor->editTollLane(existing, lane->gLink(), false);
        return;
    }
    double start = 0;
    double length = 0;
    stretchTo(point, centre, start, length);
    const double s = lanestrip::sceneScale();
    QSharedPointer<TollLane> record =
        TollLaneTexts::newTollLane(lane->gLink()->id(), start, length, lane->number(), lane->id(), true, s);
    if (!record)
        return;
    // The stretch is in scene units and is scaled before the comparison: at a scale of 0.5, a
    // length of 15 gives 7.5 and is refused, while 16 gives 8 and passes. No item exists yet, so
    // returning just drops the record.
    if (length * s < 8) {
        warnTollTool(gModelWords.mToll067);
        return;
    }
    auto* item = new GTollLane(record);
    // During a simulation run the scene is left alone, yet the dialog still opens. The scene
    // comparison keeps an item from being added twice.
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
    // The event position is in view pixels; the lane and item lookups below need scene
    // coordinates.
    const QPointF point = view()->mapToScene(event->pos());
    GLane* lane = gpScene->identifyGLane(point);
    if (!lane || !lane->gLink())
        return;
    const long linkId = lane->gLink()->id();
    for (const auto& p : qAsConst(tollDecisionStore().points))
        if (p->linkID == linkId)
            return; // one toll decision point per link
    // The distance is measured along the centre line of the clicked lane, though the point will
    // belong to the whole link.
    const double d = LaneDragTool::alongCentre(point, lane->centerBreakPoints());
    if (gpScene->identifyItem(point, NetItemType::GTollDeciPoint))
        return;
    // Nothing has been created so far; the dialog receives only the distance and the link.
    mpEditor->showForLink(d, lane->gLink());
}
