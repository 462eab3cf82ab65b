// The scene item of a roadside parking region: a translucent strip along (or inside) one lane of
// its link with the label "路边停车场:<name>"; its stall items are siblings in the scene (the scene
// owns both). Owns its record; the stall records are shared with the stall items. GUI thread;
// during a run the garage reads the record and the stall items. Record lengths are metres.
#pragma once
#include <QList>
#include <QPolygonF>
#include <QVector3D>
#include <memory>

#include "CustomerGraphicsObject.h"
#include "IParkingRegion.h"
#include "KovaModelGlobal.h"
#include "NetItemType.h"
#include "ParkingRegion.h"

class GLane;
class GLink;
class GParkingStall;
class GVertex;

class KOVA_MODEL_EXPORT GParkingRegion : public CustomerGraphicsObject, public IParkingRegion
{
    Q_OBJECT
public:
    enum { Type = NetItemType::GParkingRegion };
    explicit GParkingRegion(std::unique_ptr<ParkingRegion> record, QGraphicsItem* parent = nullptr);
    ~GParkingRegion() override;

    ParkingRegion* record() const { return mRecord.get(); }
    GLink* link() const { return mpLink; }
    GLane* lane() const;
    // The lane (number, 0 the rightmost) from which vehicles reach the stalls.
    int accessLane() const { return mAccessLane; }
    const QList<GParkingStall*>& stallItems() const { return mStalls; }
    // A stall item made for one of the record's stalls (the record keeps the stall list).
    void attachStall(GParkingStall* stall);
    // Binds the region to its link and lane, clamps it onto the lane and builds its outline.
    void initData(bool moveHandles = true);
    // The draggable end handles (children), on the lane's centre line at the region's ends.
    GVertex* startHandle() const { return mpStartHandle; }
    GVertex* endHandle() const { return mpEndHandle; }
    // Every stall item leaves the scene (no undo record); the list is kept.
    void removeAllStall();
    // The list of stall items emptied (the items stay where they are).
    void clearStallItems() { mStalls.clear(); }
    // Stall items again from the record's stalls (after the stalls were replaced).
    void rebuildStallItems();
    QList<QPointF> baseGeometry() const;
    // Copies of the lane's 3D centre, left and right point lists (scene units); the lists are left
    // as they are without the lane.
    void calcRoadCenterLeftRightV3List(QList<QVector3D>& centre, QList<QVector3D>& left,
                                       QList<QVector3D>& right) const;
    // Kept for callers of the older item: it fills nothing.
    void calcCenterLeftRightPoints(QList<QPointF>& centre, QList<QPointF>& left, QList<QPointF>& right) const;
    // The label's point size: max(1, 1 / s), s the network's metres per scene unit.
    double calcFontSize() const;

    long long identification() override { return mRecord->ID; }
    QString tableName() override { return QStringLiteral("ParkingRegion"); }
    double distToStartPoint() override { return mRecord->location; }
    double length() override { return mRecord->length; }
    // The model's save step writes the regions: nothing here.
    bool insertRecord(QSqlDatabase&) override { return true; }
    ISection* road() override;
    // A handle moved: the region takes the stretch between the handles' feet on the lane (at least
    // 1 m, else the handles go back) and its stalls keep their places relative to its start.
    void adjust() override;
    // The region's garage and its stall items go (removal, or undo of its creation).
    void clearSubItem() override;
    // Undo of its removal (kind 0): the garage and the stall items come back. Undo of a change
    // (kind 2, data a ParkingRegion as it was): the record takes the saved values and the stall
    // items of the saved stalls come back in place of the present ones.
    void restoreData(void* data, int kind) override;
    int type() const override { return Type; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    // Repaints the item, then handles the release as a press (the selection).
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

public:
    // IParkingRegion
    long id() const override { return static_cast<long>(mRecord->ID); }
    QString name() override { return mRecord->name; }
    void setName(const QString& name) override { mRecord->name = name; }
    QList<IParkingStall*> parkingStalls() override;
    Online::ParkingLot::DynaParkingRegion dynaParkingRegion() override;

public slots:
    // Stall items by location, upstream first.
    void parkingStallPosChange();

private:
    QPolygonF boundingPolygon() const;
    void placeHandles(bool moveHandles);

    std::unique_ptr<ParkingRegion> mRecord;
    QList<GParkingStall*> mStalls; // children
    int mAccessLane = -1;
    GLink* mpLink = nullptr;
    QPointF mStart, mEnd; // scene points of the region's ends on the lane's centre line
    QPolygonF mOutline;
    GVertex* mpStartHandle = nullptr; // children
    GVertex* mpEndHandle = nullptr;
    bool mAdjusting = false; // a handle moved by the region itself does not re-enter adjust
};
