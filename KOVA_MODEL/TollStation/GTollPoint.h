// The scene item of one toll point: a region of its toll lane where a vehicle stops to pay or
// passes electronically, drawn as a translucent strip across the lane and dragged along it
// (never beyond the toll lane's ends). A child of its toll lane's road item, sharing its record
// with the toll lane's record. GUI thread only. Record lengths are metres, geometry scene units.
#pragma once
#include <QPolygonF>
#include <QSharedPointer>

#include "CustomerGraphicsObject.h"
#include "ITollPoint.h"
#include "KovaModelGlobal.h"
#include "NetItemType.h"
#include "TollLane.h"

class GTollLane;

class KOVA_MODEL_EXPORT GTollPoint : public CustomerGraphicsObject, public ITollPoint
{
    Q_OBJECT
public:
    enum { Type = NetItemType::GTollPoint };
    GTollPoint(GTollLane* lane, const QSharedPointer<TollPoint>& record, QGraphicsItem* parent = nullptr);

    const QSharedPointer<TollPoint>& record() const { return mRecord; }
    GTollLane* tollLaneItem() const { return mpLane; }
    QPolygonF outline() const { return mOutline; }
    // Follows the toll lane after its ends moved: same distance from its start, kept inside it.
    void adjust_();
    // The record's location when the point's start is dragged to distance `along` (scene units
    // along the lane's centre line), kept 0.01 m inside the toll lane.
    void moveStartTo(double along);
    // Back in the scene after an undo: under its road's item again (leaving the scene took it off),
    // with the given record of its toll lane (the same identity) and its outline from it.
    void restoreOnLane(const QSharedPointer<TollPoint>& record);

    long long identification() override { return mRecord->identity; }
    QString tableName() override { return QStringLiteral("TollPoint"); }
    double distToStartPoint() override;                        // scene units
    double length() override;                                  // scene units
    bool insertRecord(QSqlDatabase&) override { return true; } // written with its toll lane
    // Its toll lane's section, unless one was given to the point itself.
    ISection* road() override;
    void setRoad(ISection* road) { mpRoad = road; }
    void adjust() override {}
    // Undo: mode 0 puts the point back into its toll lane.
    void restoreData(void* data, int mode) override;
    int type() const override { return Type; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // ITollPoint
    long id() override { return static_cast<long>(mRecord->ID); }
    double distance() const override { return mRecord->location; }
    long tollLaneId() override;
    ITollLane* tollLane() override;
    bool isEnabled() override { return mRecord->enabled; }
    bool setEnabled(bool) override { return false; }
    int tollType() override { return mRecord->tollType; }
    bool setTollType(int type) override;
    int timeDisId() override { return static_cast<int>(mRecord->timeDisId); }
    bool setTimeDisId(int id) override;

signals:
    void positionChange();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    // While dragged onto another toll point, pushed beside it; the release keeps the push.
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    QPolygonF boundingPolygon() const;
    // Distance of the point's projection along the lane's centre line, or -1.
    double alongCentre(const QPointF& scenePoint) const;
    void clampInsideLane();
    // The position `proposed` (parent coordinates) moved beside the first toll point this one
    // collides with, or `proposed` itself.
    QPointF besideOtherPoint(const QPointF& proposed) const;

    GTollLane* mpLane;
    ISection* mpRoad = nullptr; // not owned; null: the toll lane's
    QSharedPointer<TollPoint> mRecord;
    double mGrabOffset = 0; // scene units between the pressed point and the point's start
    QPolygonF mOutline;     // item coordinates
    double mOffset = 0;     // metres from the toll lane's start
    bool mDragging = false;
    QPointF mPush;         // parent coordinates: how far the last push moved the item off the pointer
    bool mPushing = false; // a push is being applied: the position it sets is not pushed again
};
