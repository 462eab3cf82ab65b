// The scene item of a vehicle detector for detector-driven signal control: a stretch of one
// lane of a link, or of one lane connector, drawn as a strip slightly narrower than the lane
// and draggable along it. Owns its record and the detection states the kernel's vehicle
// detector simulation appends during a run (no lock: written only by that thread while a run
// goes on, released only before and after a run). GUI thread otherwise. Lengths in pixels.
#pragma once
#include <QGraphicsObject>
#include <QList>
#include <QPainterPath>
#include <QPointF>

#include "KovaNetGlobal.h"
#include "NetItemType.h"
#include "VehicleDetector.h"

class GLane;
class GLaneConnector;
class IVehicle;

class KOVA_NET_EXPORT GVehicleDetector : public QGraphicsObject
{
public:
    enum { Type = NetItemType::GVehicleDetectorType };

    // One detection step: the vehicle over the detector, the step interval and the state code.
    struct DetectionState
    {
        IVehicle* mpVehicle = nullptr;
        int miInterval = 0;
        int miState = 0;
    };

    // Takes the record (deleted with the item).
    explicit GVehicleDetector(VehicleDetector* record, QGraphicsItem* parent = nullptr);
    ~GVehicleDetector() override;

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Keeps a detector on a link inside its lane (length and distance to the end).
    void adjust();
    // Deletes every detection state entry and forgets the latest detection (vehicle, time, code),
    // so that a fresh run does not compare its vehicles with those of the run before.
    void releaseStatus();

    VehicleDetector* record() const { return mpRecord; }
    QGraphicsItem* roadItem() const { return mpRoadItem; }
    // The detector's lane on a link, or its lane connector on a connector; null when missing.
    GLane* gLane() const;
    GLaneConnector* gLaneConnector() const;

    IVehicle* mpCurrentVehicle = nullptr;
    int miCurrentInterval = 0;
    int miCurrentState = 0;
    QList<DetectionState*> mlState; // owned

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QList<QPointF> laneLine() const;

    VehicleDetector* mpRecord = nullptr; // owned
    QGraphicsItem* mpRoadItem = nullptr;
    QPointF mPressPoint;
    double mrGrabOffset = 0; // pixels
};
