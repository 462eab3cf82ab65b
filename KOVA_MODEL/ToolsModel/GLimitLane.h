// The scene item of one lane-change restriction: a narrow strip along its lane, 0.5 m to 1.5 m
// inside the lane's right edge, with handles at its start and end whose drags move the
// restriction along the lane and write it back into the lane's record list (which the kernel
// reads). A child of the lane's link item; owns its handles and their vertex records. GUI thread
// only. The record's location and length are metres; points are scene units.
#pragma once
#include <QPolygonF>

#include "CustomerGraphicsObject.h"
#include "KovaModelGlobal.h"
#include "KovaValueRecords.h"
#include "NetItemType.h"

class GLane;
class GVertex;
class QAction;

class KOVA_MODEL_EXPORT GLimitLane : public CustomerGraphicsObject
{
    Q_OBJECT
public:
    enum { Type = NetItemType::GLimitLane };
    // Without a lane the item stays empty (no outline, no handles).
    GLimitLane(const _LaneLimitChange& record, GLane* lane, QGraphicsItem* parent = nullptr);
    ~GLimitLane() override;

    const _LaneLimitChange& record() const { return mRecord; }
    GLane* lane() const { return mpLane; }
    GVertex* startHandle() const { return mpStartHandle; }
    GVertex* endHandle() const { return mpEndHandle; }
    QPointF startPoint() const { return mStartPoint; }
    QPointF endPoint() const { return mEndPoint; }
    QPolygonF outline() const { return mOutline; }

    // Replaces the record (an edit) and places the handles from it along the lane's centre line.
    void setRecord(const _LaneLimitChange& record);
    void calcTeminalVertex();
    // Removes the record from its lane; true, also without a lane.
    bool clearData();

    // The tools model's "addLimitLane" action (null until its GUI part builds it): the strips and
    // handles show only while it is checked.
    static void setLimitLaneAction(QAction* action);
    static bool limitLaneActionChecked();

    QString tableName() override { return QStringLiteral("LimitLane"); }
    double distToStartPoint() override { return mRecord.location; }
    double length() override { return mRecord.length; }
    bool insertRecord(QSqlDatabase&) override { return true; }
    ISection* road() override;
    // After a handle moved: the restriction follows the handles' projections on the lane. While
    // links are moved (the view's move flag) the handles follow the restriction instead.
    void adjust() override;
    int type() const override { return Type; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // The 3D export's outline question (1025): the outline moved so that its vertex mean is (0, 0).
    QVariant extension(const QVariant& variant) const override;

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void calcTeminalVertex(const QList<QPointF>& points, bool moveHandles);
    QPolygonF boundingPolygon() const;
    void placeHandles(bool moveHandles);

    _LaneLimitChange mRecord;
    GLane* mpLane = nullptr;
    GVertex* mpStartHandle = nullptr;
    GVertex* mpEndHandle = nullptr;
    QPointF mStartPoint; // scene units
    QPointF mEndPoint;
    QPolygonF mOutline;
    bool mAdjusting = false; // a handle moved by the item itself does not re-enter adjust
};
