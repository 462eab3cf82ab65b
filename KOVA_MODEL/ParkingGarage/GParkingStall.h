// The scene item of one parking stall, a sibling of its region item in the scene (the scene owns
// both): its outline beside or inside the lane, and the entry and exit paths a vehicle drives.
// Shares its record with the region's record. Made, dragged and drawn on the GUI thread; during a
// run the garage reads the paths and sets the used and reserved flags from the worker threads
// (atomics). Record lengths are metres, points scene units.
#pragma once
#include <QList>
#include <QPolygonF>
#include <QSharedPointer>
#include <atomic>

#include "CustomerGraphicsObject.h"
#include "IParkingStall.h"
#include "KovaModelGlobal.h"
#include "NetItemType.h"
#include "ParkingRegion.h"

class GLane;
class GLink;
class GLaneConnector;
class GParkingRegion;

class KOVA_MODEL_EXPORT GParkingStall : public CustomerGraphicsObject, public IParkingStall
{
    Q_OBJECT
public:
    enum { Type = NetItemType::GParkingStall };
    GParkingStall(GParkingRegion* region, const QSharedPointer<ParkingStall>& stall);

    const QSharedPointer<ParkingStall>& record() const { return mStall; }
    GParkingRegion* regionItem() const { return mpRegion; }
    const QPolygonF& outline() const { return mOutline; }
    // The outline as a point list.
    QList<QPointF> baseGeometry() const { return mOutline.toList(); }
    const QList<QPointF>& entryPath() const { return mEntryPath; }
    const QList<QPointF>& exitPath() const { return mExitPath; }
    double entryLength() const { return mEntryLength; } // scene units
    double exitLength() const { return mExitLength; }   // scene units
    QPointF entryStart() const { return mEntryStart; }
    QPointF exitEnd() const { return mExitEnd; }
    double height() const { return mHeight; }
    // Metres of the lane the stall takes up.
    double extent() const { return mExtent; }
    const QList<GLaneConnector*>& upstreamLaneConnectors() const { return mUpstream; }
    double attraction() const { return mAttraction; }
    void setAttraction(double a) { mAttraction = a; }

    bool used() const { return mUsed.load(); }
    bool reserved() const { return mReserved.load(); }
    void setUsed(bool b) { mUsed.store(b); }
    void setReserved(bool b) { mReserved.store(b); }
    // Sets the used flag; false when it was set already.
    bool takeUsed() { return !mUsed.exchange(true); }

    // Keeps the stall at its place relative to the region's start after the region changed.
    void adjust_();
    // Outline and paths afresh, location unchanged.
    void adjustLocation();
    // The lane connectors that end on the stall's lane, for a stall within 10 m of its start.
    void calRoadInfo();
    QPolygonF getPolygon() const;

    static bool comparison(const GParkingStall* a, const GParkingStall* b);
    static bool comparison_by_stalltype(const GParkingStall* a, const GParkingStall* b);

    long long identification() override { return mStall->identity; }
    QString tableName() override { return QStringLiteral("ParkingStall"); }
    double distToStartPoint() override { return mStall->location; }
    double length() override { return mStall->parkingStallLength; }
    bool insertRecord(QSqlDatabase&) override { return true; } // written with its region
    ISection* road() override;
    int type() const override { return Type; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // IParkingStall
    long id() override { return static_cast<long>(mStall->ID); }
    long parkingRegionId() override;
    IParkingRegion* parkingRegion() override;
    double distance() const override { return mStall->location; }
    int stallType() override { return mStall->parkingStallType; }
    bool isPreUsed() override { return reserved(); }
    bool isUsed() override { return used(); }

signals:
    void positionChange();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    // The item stays at (0, 0) between the events of a drag: only a release moves the stall.
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    GLink* link() const;
    GLane* laneAt(int number) const;
    // The point x scene units along the polyline; past the road's length less 1 its last point,
    // before 0 its first.
    QPointF pointAt(const QList<QPointF>& line, double x) const;
    void buildOutline();
    void buildPaths();
    void parallelPaths(GLane* lane, bool left, bool inside);
    void angledPaths(GLane* lane);

    QSharedPointer<ParkingStall> mStall;
    GParkingRegion* mpRegion;
    double mHeight = 0;
    QList<QPointF> mEntryPath, mExitPath;
    QPointF mEntryStart, mExitEnd;
    std::atomic<bool> mUsed{false};
    std::atomic<bool> mReserved{false};
    double mEntryLength = 0, mExitLength = 0;
    QList<GLaneConnector*> mUpstream;
    double mExtent = 0;
    double mGrabOffset = 0;
    QPolygonF mOutline;
    double mRelativeLocation = 0; // metres from the region's start
    bool mDragging = false;
    double mAttraction = 0; // run time
};
