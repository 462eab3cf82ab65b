// A scene that shows nothing and only lists items of another scene (the selection a copy run
// reads). It never owns what it lists: its lists are emptied before the scene's own release,
// which would otherwise delete them.
#pragma once
#include "DetectorItemKinds.h"
#include "GraphicsScene.h"

class SelectionScene : public GraphicsScene
{
public:
    SelectionScene() : GraphicsScene(GraphicsScene::ListsOnly) {}
    ~SelectionScene() override { forget(); }
    SelectionScene(const SelectionScene&) = delete;
    SelectionScene& operator=(const SelectionScene&) = delete;

    // Empties every list of items (nothing is deleted).
    void forget()
    {
        mlGLink.clear();
        mlGLane.clear();
        mlGGuideArrow.clear();
        mlGConnector.clear();
        mlGConnectorArea.clear();
        mlGLaneConnector.clear();
        mlGDecisionPoint.clear();
        mlGRouting.clear();
        mlGDeparturePoint.clear();
        mlGSignalLamp.clear();
        for (const DetectorItemKind* kind : detectorItemKinds())
            kind->forget(*this);
        mlGReduceSpeedArea.clear();
        mlGBusStation.clear();
        mlGBusLine.clear();
        mlCustomerItem.clear();
        mlFutureCustomerItem.clear();
    }
};
