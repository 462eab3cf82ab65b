/*
 * Turns a right-button release on the map into adding or deleting toll routes between the selected
 * decision point and a toll lane. Both tools map the click to the scene and find their pair of
 * items through the shared static pick. The adding tool hands the pair to TollRouteBuilder, shows
 * a refusal in a box, and on success has the point display its routes. The deleting tool edits the
 * routings list in the point's record directly and then refreshes the same display.
 */
#include "TollRouteTools.h"

#include <QMouseEvent>
#include <QSet>

#include "DBTools.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLink.h"
#include "GRouting.h"
#include "GTollDecisionPoint.h"
#include "GTollLane.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IDecisionPoint.h"
#include "ILaneConnector.h"
#include "IdAllocator.h"
#include "KOVA_MODEL_Words.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "NetInterface.h"
#include "NetItemType.h"
#include "TollDecision.h"
#include "TollRouteBuilder.h"

namespace {

void refuse(const QString& text)
{
    KovaDialogService::instance()->critical(nullptr, gModelWords.mToll065, text, QMessageBox::Ok);
}

} // namespace

GMapToolEditTollRouter::GMapToolEditTollRouter(bool enabled) : mEnabled(enabled)
{
    if (GraphicsView* v = view())
        v->setCursor(Qt::ArrowCursor);
}

int GMapToolEditTollRouter::type()
{
    return NetItemType::GTollAddRouting;
}

// Both outputs start as null, but lane can already be set when the result is false because no
// decision point is selected. Callers must therefore test the result, not the pointers.
bool GMapToolEditTollRouter::pick(const QPointF& scenePoint, GTollLane*& lane, GTollDecisionPoint*& point)
{
    lane = nullptr;
    point = nullptr;
    if (!gpScene)
        return false;
    GLane* under = gpScene->identifyGLane(scenePoint);
    if (!under)
        return false;
    // The toll lane item is looked up at the click's projection on the lane's centre line, so a
    // click near the lane's edge finds the same item as one in its middle.
    QPointF foot;
    int index = -1;
    gGeometryTools.getNearestProofFromPointToPoints(scenePoint, under->centerBreakPoints(), foot, index, 0);
    lane = dynamic_cast<GTollLane*>(gpScene->identifyItem(foot, NetItemType::GTollLane));
    if (!lane)
        return false;
    // The first selected decision point in the scene's item list wins; further selected ones are
    // ignored.
    for (CustomerGraphicsObject* item : qAsConst(gpScene->mlCustomerItem))
        if (item->type() == GTollDecisionPoint::Type && item->isSelected()) {
            point = static_cast<GTollDecisionPoint*>(item);
            break;
        }
    return point != nullptr;
}

bool GMapToolEditTollRouter::buildTollRoutes(GTollDecisionPoint* point, const TollLane& tollLane)
{
    // The refusal text is the failure signal: an empty text counts as success, whatever list of
    // ids comes back.
    QString refusal;
    addTollRoutes(point, tollLane, refusal);
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return false;
    }
    point->showRoutings(-1);
    return true;
}

QList<qint64> GMapToolEditTollRouter::addTollRoutes(GTollDecisionPoint* point, const TollLane& tollLane,
                                                    QString& refusal)
{
    return TollRouteBuilder::addTollRoutes(point, tollLane, refusal);
}

void GMapToolEditTollRouter::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mEnabled || event->button() != Qt::RightButton || !view())
        return;
    GTollLane* lane = nullptr;
    GTollDecisionPoint* point = nullptr;
    if (pick(view()->mapToScene(event->pos()), lane, point))
        buildTollRoutes(point, *lane->record());
}

GMapToolDelTollRouter::GMapToolDelTollRouter(bool enabled) : mEnabled(enabled)
{
    if (GraphicsView* v = view())
        v->setCursor(Qt::ArrowCursor);
}

int GMapToolDelTollRouter::type()
{
    return NetItemType::GTollDelRouting;
}

void GMapToolDelTollRouter::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mEnabled || event->button() != Qt::RightButton || !view())
        return;
    GTollLane* lane = nullptr;
    GTollDecisionPoint* point = nullptr;
    if (!GMapToolEditTollRouter::pick(view()->mapToScene(event->pos()), lane, point))
        return;
    // Taken by reference, so the removal changes the point's own record and not a copy.
    auto& routings = point->record()->routings;
    for (int i = 0; i < routings.size(); ++i) {
        // The loop ends at the first match, so one click removes at most one route, and the index
        // is not used again after the list has shifted.
        if (routings.at(i)->tollLaneID == lane->record()->ID) {
            routings.removeAt(i);
            break;
        }
    }
    point->showRoutings(-1);
}
