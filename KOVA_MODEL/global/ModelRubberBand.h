// The rubber band of the models' drag tools: two free handles and the measuring edge between them,
// in the scene only while the user drags. Owned by its map tool; owns the handles, their vertex
// records and the edge. GUI thread only. Points in scene units.
#pragma once
#include <QPointF>

#include "KovaModelGlobal.h"

class GEdge;
class GVertex;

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
    GVertex* first() const { return mpFirst; }
    GVertex* second() const { return mpSecond; }
    GEdge* edge() const { return mpEdge; }

private:
    GVertex* mpFirst = nullptr;
    GVertex* mpSecond = nullptr;
    GEdge* mpEdge = nullptr;
};
