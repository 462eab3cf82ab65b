/*
 * Removes one route of the chosen decision point from the link under the mouse. The release
 * handler gathers the link's routes whose decision point is selected or current, narrows several
 * down to the highlighted one and asks the user. It then takes the route out of the decision
 * point, its records and the scene, in that order. The route object itself is kept in the scene's
 * removed list, which is why it can still be read after its removal.
 */
#include "GMapToolDeleteRoute.h"

#include <QMessageBox>
#include <QMouseEvent>

#include "DecisionPoint.h"
#include "EditorBoxes.h"
#include "GDecisionPoint.h"
#include "GLink.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "OneRouting.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"

GMapToolDeleteRoute::GMapToolDeleteRoute() = default;

GMapToolDeleteRoute::~GMapToolDeleteRoute() = default;

void GMapToolDeleteRoute::mouseReleaseEvent(QMouseEvent* event)
{
    if (!event || !view() || !gpScene)
        return;
    GLink* link = gpScene->identifyGLink(view()->mapToScene(event->pos()));
    if (!link)
        return;
    QList<GRouting*> candidates;
    for (GRouting* route : link->withGRoutings()) {
        // A decision point counts as chosen when it is selected or is the view's current item.
        GDecisionPoint* point = route->decisionPoint();
        if (point && (point->isSelected() || view()->mpCurrentItem == point))
            candidates.append(route);
    }
    // With several candidates the highlight decides. If none is highlighted the list ends up
    // empty, and only the status hint is shown.
    if (candidates.size() > 1) {
        QList<GRouting*> highlighted;
        for (GRouting* route : candidates)
            if (route->mbSelected)
                highlighted.append(route);
        candidates = highlighted;
    }
    if (candidates.size() > 1) {
        EditorBoxes::showWarning(EditorBoxes::noticeTitle(), tr("不能同时删除多条路径"));
        return;
    }
    if (candidates.isEmpty()) {
        showStatus(tr("该路段上没有所选决策点的路径：先单击选中决策点，再右键单击它的路径经过的路段"));
    } else {
        GRouting* route = candidates.first();
        // Not undoable: asked first.
        if (KovaDialogService::instance()->question(view()->window(), EditorBoxes::noticeTitle(),
                                                    tr("确定删除路径 %1 吗？删除后不能撤销。").arg(route->id())) !=
            QMessageBox::Yes) {
            gpScene->update(view()->sceneRect());
            return;
        }
        GDecisionPoint* point = route->decisionPoint();
        // The highlight is taken off while the route is still registered everywhere.
        route->selectGLinkAndGConnector(false);
        point->mlGRouting.removeAll(route);
        if (DecisionPoint* record = point->mpDecisionPoint) {
            // The point owns its routing records and shares: the deleted route's go with it (a route
            // brought back makes its record again from its links, as GRouting::getRouting does).
            for (int i = record->mlRouting.size() - 1; i >= 0; --i)
                if (record->mlRouting.at(i)->routingID == route->mId)
                    delete record->mlRouting.takeAt(i);
            for (RoutingFlowByInterval* interval : record->mlFlowInterval)
                for (int i = interval->mlRatio.size() - 1; i >= 0; --i)
                    if (interval->mlRatio.at(i)->routingID == route->mId)
                        delete interval->mlRatio.takeAt(i);
        }
        gpScene->mlGRouting.removeAll(route);
        // The check keeps a route from standing in the removed list twice.
        if (!gpScene->mlRemovedGRouting.contains(route))
            gpScene->mlRemovedGRouting.append(route);
        gpScene->removeGRouting(route, nullptr, false);
        // The links forget the route, or they would go on drawing it as highlighted.
        for (const OneRouting& segment : route->mlOneRouting)
            for (GLink* passed : segment.mlLink)
                passed->withGRoutings();
        showStatus(tr("已删除决策点 %1 的路径 %2").arg(point->id()).arg(route->id()));
    }
    gpScene->update(view()->sceneRect());
}
