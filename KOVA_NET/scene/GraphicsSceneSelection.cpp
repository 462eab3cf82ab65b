// What follows a change of the selection: the routes of the selected decision points are
// highlighted, and the other item of a selected travel-time detector is drawn highlighted once.
#include "GDecisionPoint.h"
#include "GRouting.h"
#include "GraphicsScene.h"

void GraphicsScene::onSelectionChanged()
{
    if (!mpScene)
        return;
    // Unselected points first, so that a link on routes of both kinds ends highlighted.
    for (bool selected : {false, true})
        for (GDecisionPoint* point : mlGDecisionPoint)
            if (point && point->isSelected() == selected)
                for (GRouting* routing : point->mlGRouting)
                    if (routing)
                        routing->selectGLinkAndGConnector(selected);
    highlightTravelDetectorPartners();
    if (mpView)
        mpScene->update(mpScene->sceneRect());
}
