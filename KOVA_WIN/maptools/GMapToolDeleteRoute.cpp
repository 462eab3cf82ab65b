#include "GMapToolDeleteRoute.h"

#include <QMouseEvent>

#include "DecisionPoint.h"
#include "EditorBoxes.h"
#include "GDecisionPoint.h"
#include "GLink.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaGlobals.h"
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
        GDecisionPoint* point = route->decisionPoint();
        if (point && (point->isSelected() || view()->mpCurrentItem == point))
            candidates.append(route);
    }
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
    if (!candidates.isEmpty()) {
        GRouting* route = candidates.first();
        GDecisionPoint* point = route->decisionPoint();
        route->selectGLinkAndGConnector(false);
        point->mlGRouting.removeAll(route);
        if (DecisionPoint* record = point->mpDecisionPoint) {
            // Only out of their lists: the records stay with the removed route for a restore.
            for (int i = record->mlRouting.size() - 1; i >= 0; --i)
                if (record->mlRouting.at(i)->routingID == route->mId)
                    record->mlRouting.removeAt(i);
            for (RoutingFlowByInterval* interval : record->mlFlowInterval)
                for (int i = interval->mlRatio.size() - 1; i >= 0; --i)
                    if (interval->mlRatio.at(i)->routingID == route->mId)
                        interval->mlRatio.removeAt(i);
        }
        gpScene->mlGRouting.removeAll(route);
        if (!gpScene->mlRemovedGRouting.contains(route))
            gpScene->mlRemovedGRouting.append(route);
        gpScene->removeGRouting(route, nullptr, false);
    }
    gpScene->update(view()->sceneRect());
}
