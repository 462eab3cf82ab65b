// The rubber band of the models' drag tools: two free handles and the measuring edge between them,
// in the scene only while the user drags; for the tools that drag along a lane also the lane or
// lane connector the drag started on. Owned by its map tool; owns the handles, their vertex
// records and the edge. GUI thread only. Points in scene units.
#pragma once
#include <QPointF>
#include <functional>

#include "KovaModelGlobal.h"

class GEdge;
class GLane;
class GLaneConnector;
class GVertex;
class QMouseEvent;

class KOVA_MODEL_EXPORT ModelRubberBand
{
public:
    ModelRubberBand();
    ~ModelRubberBand();
    ModelRubberBand(const ModelRubberBand&) = delete;
    ModelRubberBand& operator=(const ModelRubberBand&) = delete;

    // Both ends at the point, at that z value, shown and added to gpScene.
    void start(const QPointF& point, double z);
    // The second end follows the point.
    void moveEnd(const QPointF& point);
    // Hidden and taken out of the scene.
    void hide();
    // A right-button press on a lane, else on a lane connector, picks it and starts the band there
    // at the z value zOf gives for it (the lane, or null for a connector); any other button, or
    // nothing under the press, hides the band and picks nothing. False when nothing was picked.
    // Positions come through the network view (gpView).
    bool pressOnLaneObject(QMouseEvent* event, const std::function<double(GLane*)>& zOf);
    // While something is picked the second end follows the mouse.
    void follow(QMouseEvent* event);
    GLane* pickedLane() const { return mpPickedLane; }
    GLaneConnector* pickedConnector() const { return mpPickedConnector; }
    bool picked() const { return mpPickedLane || mpPickedConnector; }
    QPointF pressPoint() const { return mPressPoint; }

    GVertex* first() const { return mpFirst; }
    GVertex* second() const { return mpSecond; }
    GEdge* edge() const { return mpEdge; }

private:
    GVertex* mpFirst = nullptr;
    GVertex* mpSecond = nullptr;
    GEdge* mpEdge = nullptr;
    GLane* mpPickedLane = nullptr;
    GLaneConnector* mpPickedConnector = nullptr;
    QPointF mPressPoint;
};
