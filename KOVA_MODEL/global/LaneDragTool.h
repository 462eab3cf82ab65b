// Base of the model tools that draw a stretch along a lane with the right button (toll lanes,
// parking regions): a press on a lane or lane connector shows the rubber band, a move drags its far
// end, and the release hands the subclass the lane under it and the stretch between press and
// release. The items of the tool's kind stay fixed while it is active; their end handles can be
// dragged instead (dealActive). Created once by its model's GUI part and kept; GUI thread only.
// Points and lengths in scene units.
#pragma once
#include <QList>
#include <QPointF>

#include "GMapTool.h"
#include "KovaModelGlobal.h"
#include "LaneDragBand.h"

class GLane;
class QGraphicsItem;

class KOVA_MODEL_EXPORT LaneDragTool : public GMapTool
{
    Q_OBJECT
public:
    LaneDragTool();
    ~LaneDragTool() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    void activate() override;
    void deactivate() override;

    // Distance along the centre line of the point's projection onto it; the foot of the projection
    // into `foot` when given.
    static double alongCentre(const QPointF& point, const QList<QPointF>& centre, QPointF* foot = nullptr);

protected:
    // Frees or fixes the end handles of the tool's items.
    virtual void dealActive(bool active) = 0;
    // Ends the drag at a release: the band goes. Gives the item the press picked (a lane or lane
    // connector) when the release ends a right-button drag that began on one, with the release
    // point in `point` and the lane under it in `lane` (null for none); else null.
    QGraphicsItem* endDrag(QMouseEvent* event, QPointF& point, GLane*& lane);
    // The stretch of the centre line between the press and `point`: its start and length.
    void stretchTo(const QPointF& point, const QList<QPointF>& centre, double& start, double& length) const;

private:
    QPointF mPress; // scene units
    LaneDragBand mBand;
    QGraphicsItem* mpPressed = nullptr; // the lane or lane connector under the press
};
