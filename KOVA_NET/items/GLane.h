// The scene item of one lane of a link: child of its link item, drawn just below it. It
// computes its centre line and border lines from the link's vertex line and the lane widths
// (or takes them from its record's JSON point columns), keeps their 3D form, segment data and
// segment lengths, and answers ILane for the driving logic, models, plug-ins and scripts.
//
// Threads: built and adjusted in the GUI thread. During a run the simulation threads read the
// centre line, segment data and lengths. The computed centre points are also kept as a chain
// of nodes from gPointMemPool under the chain's own lock (chain lock, then pool lock).
// Units: points, lengths and heights in scene pixels; widths in metres. Accessors taking a
// UnitOfMeasure answer metres for Metric, and point or distance arguments given in Metric are
// metres.
#pragma once
#include <QGraphicsObject>
#include <QLineF>
#include <QList>
#include <QMap>
#include <QVector3D>
#include <QVector>

#include <cstdint>
#include <shared_mutex>
#include <vector>

#include "CenterLineQueries.h"
#include "ILane.h"
#include "KovaNetGlobal.h"
#include "MemPool.h"
#include "SegmData.h"

class GLink;
class GLaneConnector;
class Lane;
class CustomerNet;

class VirtualLane;

class KOVA_NET_EXPORT GLane : public QGraphicsObject, public ILane
{
public:
    // Child of the link just below it; centre line, segment lengths and segment data built.
    // The border lines follow when the link adjusts its lanes. With computeLines false the
    // item is made without any line: computeLines() and finishLines() then give it the values
    // the constructor and the link's adjust() would have (the loader's LinkLineBatch).
    GLane(GLink* link, Lane* lane, bool computeLines = true);
    ~GLane() override;

    enum { Type = 65539 };
    int type() const override { return Type; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    // The road surface in the link's colour, the markings and the labels; a plug-in or a
    // model may take the lane over first (GLanePainting.cpp).
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Which ways the lane connectors leaving the lane lead.
    enum DirectionType {
        Straight = 0,
        Left = 1,
        Right = 2,
        StraightLeft = 3,
        StraightRight = 4,
        StraightLeftRight = 5,
        LeftRight = 6
    };

    // The link's vertex line as the lane's lines are computed from it: the vertex records'
    // points (pixels), the vertex handles' record heights (0 for a handle without a record) and
    // the handle count. Taken on the GUI thread; the lines depend on the link only through it
    // and the link record's lane widths.
    struct VertexLine
    {
        QList<QPointF> points;
        std::vector<double> z;
        int handles = 0;
        double zAt(int i) const { return i >= 0 && size_t(i) < z.size() ? z[size_t(i)] : 0; }
    };
    static VertexLine vertexLineOf(const GLink* link);

    // --- Upkeep ---
    void adjust();
    // The lines of a lane made without them, from the vertex line the link had when it made
    // the lane: what the constructor computes, then with `adjusted` (the link's adjust() reached
    // its lanes) the borders, dashes, separation and limit lines of adjust(). Reads only the
    // line given, the link record and the lane records of the link; writes only this lane and
    // its record. Any thread, one lane per thread at a time, while the GUI thread waits.
    void computeLines(const VertexLine& line, bool adjusted);
    // The GUI thread's part of adjust() for a lane given its lines by computeLines(): the turn
    // direction, the lamps on it and the geometry announcement.
    void finishLines(bool adjusted);
    // The centre line (pixels), refilled from the point chain when empty.
    const QList<QPointF>* centerPoints();
    // The record stores a centre line of its own shape: one that is not the line this lane
    // computes from its link's vertices (a link built with lane point lists, not drawn).
    bool storesOwnCentreLine() const;
    void clearCenterPoints();
    void calcSegmLength();
    // Length of segment i (pixels); 0 outside the segments.
    double segmLength(int i) const;
    void buildJsonPoints();
    void reBuildCenterAndMarginPoints(QMap<QString, QList<QVector3D>> points);
    QPolygonF lanePolygon() const; // pixels
    // Distance (pixels, metres for Metric) from the centre line's start to the point. In pixels the
    // step by a kept segment index is inline: the lane-list searches of every vehicle update measure
    // each vehicle they pass over with it. Metric and the foot search are not.
    double distToFirstPoint(QPointF point, int& segmIndex, bool useIndex, UnitOfMeasure unit = Default)
    {
        if (unit == Metric)
            return distToFirstPointInMetres(point, segmIndex, useIndex);
        return CenterLineQueries::distToFirst(mlCenterPoint, mlSegmData, point, segmIndex, useIndex);
    }
    double distToLastPoint(QPointF point, int& segmIndex, bool useIndex); // pixels
    static GLane* iToGLane(ILane* lane);
    // How many times the centre line or segment data of a lane or lane connector was written in
    // this process (every writer counts, the refill of centerPoints() from the point chain
    // included): while the count stands, every lane and lane connector has the line and segments
    // it had when the count was read. The run's image compares it between batches.
    static std::uint64_t centreLineChanges();

    // --- Virtual lanes (shared and non-motor lanes of 2.4 m and more) ---
    // Strip i (0 the rightmost), or null outside 0 .. count - 1. Valid until the next rebuild.
    VirtualLane* virtualLane(int i) const;
    int virtualLaneCount() const { return mVirtualLaneCount; }
    // Builds the strips anew from the centre line and the width.
    void buildVirtualLane();
    // The separation line inside a shared lane of 4 m and more (1.6 m inside its right border
    // below 4.8 m, 2.4 m from there on); empty otherwise.
    void calcuSepaLineOnVirtualLane();
    const QList<QPointF>& sepaLine() const { return mlSepaLine; }
    GLink* gLink() const { return mpGLink; }
    Lane* laneRecord() const { return mpLane; }
    const QList<SegmData>& segmData() const { return mlSegmData; }
    QList<QPointF> mlLeftCenterPoint;  // centre line of the next lane to the left
    QList<QPointF> mlRightCenterPoint; // centre line of the next lane to the right

    // --- ILaneObject ---
    int gtype() override { return type(); }
    bool isLane() override { return true; }
    long id() override;
    double length(UnitOfMeasure unit = Default) override;
    ISection* section() override;
    ILaneObject* fromLaneObject(long id = 0) override;
    ILaneObject* toLaneObject(long id = 0) override;
    QList<QPointF> centerBreakPoints(UnitOfMeasure unit = Default) override;
    QList<QPointF> leftBreakPoints(UnitOfMeasure unit = Default) override;
    QList<QPointF> rightBreakPoints(UnitOfMeasure unit = Default) override;
    QList<QVector3D> centerBreakPoint3Ds(UnitOfMeasure unit = Default) override;
    // The centre line's 3D points (px) as centerBreakPoint3Ds(Default) gives them, without the
    // copy: for the vehicles' step, which reads them every step while the network stands still.
    const QList<QVector3D>& centerPoint3Ds() const { return mlCenterPoint3D; }
    QList<QVector3D> leftBreakPoint3Ds(UnitOfMeasure unit = Default) override;
    QList<QVector3D> rightBreakPoint3Ds(UnitOfMeasure unit = Default) override;
    QList<QVector3D> leftBreak3DsPartly(QPointF fromPoint, QPointF toPoint, UnitOfMeasure unit = Default) override;
    QList<QVector3D> rightBreak3DsPartly(QPointF fromPoint, QPointF toPoint, UnitOfMeasure unit = Default) override;
    double distToStartPoint(QPointF p, UnitOfMeasure unit = Default) override;
    double distToStartPointWithSegmIndex(QPointF p, int segmIndex = 0, bool bOnCentLine = true,
                                         UnitOfMeasure unit = Default) override;
    bool getPointAndIndexByDist(double dist, QPointF& outPoint, int& outIndex, UnitOfMeasure unit = Default) override;
    bool getPointByDist(double dist, QPointF& outPoint, UnitOfMeasure unit = Default) override;
    void setOtherAttr(QJsonObject attr) override;
    ILane* castToLane() override { return this; }
    ILaneConnector* castToLaneConnector() override { return nullptr; }

    // --- ILane ---
    QPolygonF polygon() override { return lanePolygon(); }
    ILink* link() override;
    double width(UnitOfMeasure unit = Default) override; // metres for Metric, else pixels
    int number() override;
    QString actionType() override;
    void setLaneType(QString type) override;
    bool emergencyLane() override;
    void setEmergencyLane(bool value) override;
    _LaneLimitChange addLimitChange(const _LaneLimitChange& laneLimitChange) override;
    bool updateLimitChange(const _LaneLimitChange& laneLimitChange) override;
    bool delLimitChange(long long limitChangeID) override;
    QList<_LaneLimitChange> limitChanges() override;
    QList<ILaneConnector*> fromLaneConnectors() override;
    QList<ILaneConnector*> toLaneConnectors() override;
    // The lane connectors ending at this lane (ending) or starting at it; see the source.
    QList<GLaneConnector*> gLaneConnectors(bool ending) const;

    // --- Lane-change limits and speed limits (driving logic, any thread during a run) ---
    // x in metres from the lane's first point. The direction bits of the first limit that is
    // full-lane or whose open interval (location, location + length) holds x; 0 when none.
    int getCurLocalLimitDirection(double x);
    // The first limit that is full-lane with a direction, or whose open interval holds x.
    const _LaneLimitChange* getLaneLimitChange(double x);
    // Speeds as stored of the first entry for the vehicle type; false without one.
    bool getLimtSpeed(int vehicleTypeCode, double& maxSpeed, double& minSpeed);
    // The solid lines the limits draw (pixels), rebuilt on every change of the limits.
    QVector<QList<QPointF>> limitChangeLines() const;
    void buildLimitChangeLines();
    // The 6 m dashes with 9 m gaps along the right border (pixels).
    const QVector<QLineF>& laneLineDashes() const { return mlLaneLineDash; }

    // --- Turn direction ---
    // The category of the turns the lane connectors leaving this lane make.
    void calcDirectionType();
    DirectionType directionType() const { return mDirectionType; }
    // The turn from this lane's last centre segment into the next lane's first one.
    DirectionType directTo(GLane* next);

    // Lane-number labels at the start and at the end (editors switch them).
    void setShowLaneNumber(bool atStart, bool atEnd);

private:
    // Centre line, segment lengths, segment data and strips (what the constructor computes).
    void computeCentreLine(const VertexLine& line);
    void calculateCenterPoints(const VertexLine& line);
    void calculateLeftBreakPoints(const VertexLine& line);
    void calculateRightBreakPoints(const VertexLine& line);
    // Offset of the lane's line (metres, positive right of travel) that lies after the first
    // `lanesBefore` lanes of the link plus `extra` metres: half the link width minus those
    // lanes' widths minus extra.
    double offsetMetres(int lanesBefore, double extra) const;
    QList<QVector3D> breakPartly(const QList<QVector3D>& border, QPointF from, QPointF to, UnitOfMeasure unit);
    void sortLimitChanges();
    // A partial limit's piece along border `a` moved `offsetMetres` towards border `b`.
    QList<QPointF> limitPiece(const _LaneLimitChange& limit, const QList<QPointF>& a, const QList<QPointF>& b,
                              double offsetMetres) const;
    // Whether the last full-lane limit of the lane has the direction bit set.
    bool closesSide(int bit) const;
    void buildLaneLineDashes();

    // --- Painting (GLanePainting.cpp) ---
    // True when a plug-in or a model painted the lane.
    bool paintedByOthers(QPainter* painter, QBrush& brush, QPen& pen);
    // Chooses the bus-line colours; true when the bus-line mark is set.
    bool chooseBusLineColours(QBrush& brush, QPen& pen);
    void paintRoadArea(QPainter* painter, const QList<QPointF>& left, const QList<QPointF>& right, const QColor& colour,
                       bool busLineMark);
    void paintMarkings(QPainter* painter);
    // Text at `distance` pixels along the centre line, upright, 2.5 m high.
    void drawLabel(QPainter* painter, const QColor& colour, double distance, const QString& text);
    // The computed centre points as pool nodes.
    void appendChainPoint(const QPointF& p);

    GLink* mpGLink = nullptr;
    // distToFirstPoint for Metric: the point in metres, the answer in metres.
    double distToFirstPointInMetres(QPointF point, int& segmIndex, bool useIndex);

    Lane* mpLane = nullptr;
    QList<SegmData> mlSegmData;
    QList<QPointF> mlLeftBreakPoint;
    QList<QPointF> mlRightBreakPoint;
    QList<QVector3D> mlLeftBreakPoint3D;
    QList<QVector3D> mlRightBreakPoint3D;
    QList<QVector3D> mlCenterPoint3D;
    QList<QPointF> mlDrawnCenterPoint;
    QList<QPointF> mlCenterPoint;
    std::vector<double> mSegmLength; // one entry per centre point (pixels)

    int mChainCount = 0;
    MemCache::MemNode<QPointF>* mpChainFirst = nullptr;
    MemCache::MemNode<QPointF>* mpChainLast = nullptr;
    mutable std::shared_mutex mChainLock;

    CustomerNet* mpCustomerNet = nullptr;
    QList<VirtualLane*> mlVirtualLane; // owned, index order
    int mVirtualLaneCount = 0;
    QList<QPointF> mlSepaLine; // pixels

    QVector<QList<QPointF>> mlLimitChangeLine; // pixels, under mLimitLineLock
    mutable std::shared_mutex mLimitLineLock;
    // Pixels. One flat array: a city network has millions of dashes, and a list of point lists
    // cost three allocations for each.
    QVector<QLineF> mlLaneLineDash;
    DirectionType mDirectionType = Straight;
    bool mbShowNumberAtStart = false;
    bool mbShowNumberAtEnd = false;
};
