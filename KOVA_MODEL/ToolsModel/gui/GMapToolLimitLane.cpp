/*
 * Creates and edits lane-change restriction strips by right-button drags. The press lets the
 * rubber band pick a lane or connector, and the release either opens a strip found near the cursor
 * or measures both ends on the lane's centre line and hands the editor a start and a length.
 * Activating and deactivating the tool switches the strips' selection and the movement of their
 * handles.
 */
#include "GMapToolLimitLane.h"

#include <QMainWindow>
#include <QMouseEvent>
#include <cmath>

#include "GLane.h"
#include "GLaneConnector.h"
#include "GLimitLane.h"
#include "GLink.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "HostWindow.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "LimitLaneEditWin.h"
#include "ModelRubberBand.h"
#include "ToolsItemUnits.h"

GMapToolLimitLane::GMapToolLimitLane()
    : mpBand(std::make_unique<ModelRubberBand>()), mpEditor(std::make_unique<LimitLaneEditWin>())
{
    // The strips' flags follow the tool through dealActive, not through the base's own handling.
    setMovesOwnKind(false);
    setCursor(QCursor(Qt::ArrowCursor));
    if (gpView)
        connect(gpView, &GraphicsView::forCustomerObjectEditor, this, &GMapToolLimitLane::editFromView);
}

GMapToolLimitLane::~GMapToolLimitLane() = default;

int GMapToolLimitLane::type()
{
    return NetItemType::GLimitLane;
}

void GMapToolLimitLane::editFromView(CustomerGraphicsObject* item)
{
    // Unlike the text and picture tools, this one answers the view's request only while the
    // restriction action is checked.
    if (item && item->type() == NetItemType::GLimitLane && GLimitLane::limitLaneActionChecked())
        mpEditor->editLimitLane(static_cast<GLimitLane*>(item));
}

void GMapToolLimitLane::activate()
{
    dealActive(true);
    GMapTool::activate();
}

void GMapToolLimitLane::deactivate()
{
    dealActive(false);
    GMapTool::deactivate();
}

// Strips can be selected, and their handles moved, while the tool is active. The strip itself is
// never movable, so its extent is changed through its handles.
void GMapToolLimitLane::dealActive(bool on)
{
    if (!gpScene)
        return;
    for (QGraphicsItem* item : gpScene->items()) {
        if (item->type() != NetItemType::GLimitLane)
            continue;
        auto* limit = static_cast<GLimitLane*>(item);
        limit->setFlag(QGraphicsItem::ItemIsMovable, false);
        limit->setFlag(QGraphicsItem::ItemIsSelectable, on);
        for (GVertex* handle : {limit->startHandle(), limit->endHandle()})
            if (handle)
                handle->setFlag(QGraphicsItem::ItemIsMovable, on);
    }
}

void GMapToolLimitLane::mousePressEvent(QMouseEvent* event)
{
    // Gives the band a z value just above the lane's link, or 0 when there is no lane or link.
    mpBand->pressOnLaneObject(event, [](GLane* lane) {
        GLink* link = lane ? lane->gLink() : nullptr;
        return link ? link->zValue() + 0.01 : 0.0;
    });
}

void GMapToolLimitLane::mouseMoveEvent(QMouseEvent* event)
{
    mpBand->follow(event);
}

void GMapToolLimitLane::mouseReleaseEvent(QMouseEvent* event)
{
    mpBand->hide();
    GLane* picked = mpBand->pickedLane();
    if (event->button() != Qt::RightButton || !mpBand->picked() || !gpView || !gpScene)
        return;
    const QPointF release = gpView->mapToScene(event->pos());
    // A pick without a lane is taken to be a connector, which is why picked() has to be tested
    // before this line.
    const QList<QPointF> edge = picked ? picked->rightBreakPoints() : mpBand->pickedConnector()->rightBreakPoints();
    QPointF foot = release;
    // Stays -1 unless the search sets it, and the second lookup below is then skipped.
    int index = -1;
    gGeometryTools.getNearestProofFromPointToPoints(release, edge, foot, index, 0);
    // The strip lies 0.5 m to 1.5 m inside the lane's right edge, so the edge's foot point alone
    // never meets it: the release point itself is asked first.
    auto* limit = dynamic_cast<GLimitLane*>(gpScene->identifyItem(release, NetItemType::GLimitLane));
    if (!limit && index >= 0)
        limit = dynamic_cast<GLimitLane*>(gpScene->identifyItem(foot, NetItemType::GLimitLane));
    if (limit) {
        mpEditor->editLimitLane(limit);
        return;
    }
    KovaDialogService* dialogs = KovaDialogService::instance();
    GLane* lane = gpScene->identifyGLane(release);
    // A drag begun on a connector has a null picked lane, so it ends here too: it can open an
    // existing strip but can't create one.
    if (!lane || lane != picked) {
        dialogs->warning(hostMainWindow(), tr("错误"), tr("两点必须在同一车道上才能创建。"), QMessageBox::Ok);
        return;
    }
    const QList<QPointF>* centre = lane->centerPoints();
    if (!centre || centre->size() < 2)
        return;
    QPointF pressFoot, releaseFoot;
    int pressIndex = -1, releaseIndex = -1;
    // Both ends are projected onto the centre line, so how far the cursor was to the side of it
    // doesn't count towards the length.
    gGeometryTools.getNearestProofFromPointToPoints(mpBand->pressPoint(), centre, pressFoot, pressIndex, 0);
    gGeometryTools.getNearestProofFromPointToPoints(release, centre, releaseFoot, releaseIndex, 0);
    const double d1 = gGeometryTools.distToFirstPoint(pressFoot, centre);
    const double d2 = gGeometryTools.distToFirstPoint(releaseFoot, centre);
    const double d = std::fabs(d1 - d2);
    // The distances are in scene units, so the 10 m limit is converted: at 0.5 m per unit it is 20
    // units, and a drag of 15 units (7.5 m) is refused.
    if (d < 10 / toolsitems::networkScale()) {
        dialogs->warning(hostMainWindow(), tr("错误"), tr("长度不能小于10m。"), QMessageBox::Ok);
        return;
    }
    // The smaller distance is the start, so the drag's direction doesn't matter: at 1 m per unit,
    // ends at 40 and 25 give start 25 and length 15 either way.
    mpEditor->newLimitLane(lane, std::min(d1, d2), d);
}
