/*
 * Opens the decision point window for a right click on a link that has no decision point yet. The
 * release does the whole job: it finds the link, searches the scene's points for one on it and
 * passes on the point of the link nearest to the click. Deactivation takes the highlight off the
 * points and their routes.
 */
#include "GMapToolAddDeciPoint.h"

#include <QMouseEvent>

#include "DecisionPointEditor.h"
#include "GDecisionPoint.h"
#include "GLink.h"
#include "GRouting.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaGlobals.h"

GMapToolAddDeciPoint::GMapToolAddDeciPoint(std::function<DecisionPointEditor*()> editor) : mEditor(std::move(editor)) {}

GMapToolAddDeciPoint::~GMapToolAddDeciPoint() = default;

void GMapToolAddDeciPoint::activate()
{
    GMapTool::activate();
    if (gpScene)
        gpScene->clearSelection();
}

void GMapToolAddDeciPoint::deactivate()
{
    if (gpScene) {
        for (GDecisionPoint* point : gpScene->mlGDecisionPoint) {
            point->setSelected(false);
            for (GRouting* route : point->mlGRouting)
                route->selectGLinkAndGConnector(false);
        }
    }
    // GMapToolAddRouting falls back on the view's current item for its decision point, so none is
    // left behind here.
    if (view())
        view()->mpCurrentItem = nullptr;
    GMapTool::deactivate();
}

void GMapToolAddDeciPoint::mouseReleaseEvent(QMouseEvent* event)
{
    if (!event || event->button() != Qt::RightButton || !view() || !gpScene || !mEditor)
        return;
    const QPointF p = view()->mapToScene(event->pos());
    GLink* link = gpScene->identifyGLink(p);
    // Fewer than two vertices make no line to find a nearest point on.
    if (!link || link->mlGVertex.size() < 2)
        return;
    for (GDecisionPoint* point : gpScene->mlGDecisionPoint)
        if (point->mpGLink == link)
            return;
    const Proof proof = gGeometryTools.getNearestProofFromPointToGVertexes(p, link->mlGVertex);
    if (DecisionPointEditor* editor = mEditor())
        editor->openWindow(proof, link);
}
