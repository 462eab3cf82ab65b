// The scene item of a lane connector: the path from the end of one lane of the from link to
// the start of one lane of the to link, a child of its connector item. It computes a curved
// centre line and border lines between the two lane items in 2D and 3D, keeps segment data
// for distance queries, keeps its points in its record's JSON columns and answers
// ILaneConnector, along which the driving logic moves vehicles.
//
// Threads: made and changed in the GUI thread; while a network is opened its lines may be
// computed on a loader worker (ConnectorLineBatch, the GUI thread waiting); the simulation
// threads read the centre line, segment data and lengths during a run. Units: points and
// lengths in scene pixels (heights as the vertices store them); accessors taking a
// UnitOfMeasure answer metres for Metric, and point or distance arguments given in Metric are
// metres.
#pragma once
#include <QGraphicsObject>
#include <QList>
#include <QMap>
#include <QVector3D>
#include <QVector>

#include <vector>

#include "ILaneConnector.h"
#include "KovaNetGlobal.h"
#include "SegmData.h"

class GConnector;
class GLane;
class GRouting;
class LaneConnector;
class VirtualLaneConnector;

class KOVA_NET_EXPORT GLaneConnector : public QGraphicsObject, public ILaneConnector
{
public:
    // Finds the two lanes on the connector's links, takes an id for a record without one,
    // becomes the connector's child just below it and computes its lines when both lanes
    // exist (the connector drops it otherwise). With computeLines false the lines wait for
    // calcuPointsAndLength() (the loader computes them for many lane connectors at once).
    GLaneConnector(GConnector* connector, LaneConnector* record, bool computeLines = true);
    ~GLaneConnector() override;

    enum { Type = 65541 };
    int type() const override { return Type; }
    // Outline bounds grown by 5 m left and top and 10 m right and bottom (pixels).
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    // Route and bus highlights, the selection borders and the centre line with its arrow
    // (GLaneConnectorPainting.cpp); a plug-in or a model may take the item over.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // --- ILaneObject ---
    int gtype() override { return type(); }
    bool isLane() override { return false; }
    long id() override;
    double length(UnitOfMeasure unit = Default) override;
    ISection* section() override;
    ILaneObject* fromLaneObject(long id = 0) override;
    ILaneObject* toLaneObject(long id = 0) override;
    QList<QPointF> centerBreakPoints(UnitOfMeasure unit = Default) override;
    QList<QPointF> leftBreakPoints(UnitOfMeasure unit = Default) override;
    QList<QPointF> rightBreakPoints(UnitOfMeasure unit = Default) override;
    QList<QVector3D> centerBreakPoint3Ds(UnitOfMeasure unit = Default) override;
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
    ILane* castToLane() override { return nullptr; }
    ILaneConnector* castToLaneConnector() override { return this; }

    // --- ILaneConnector ---
    IConnector* connector() override;
    ILane* fromLane() override;
    ILane* toLane() override;

    static GLaneConnector* iToGLaneConnector(ILaneConnector* laneConnector);
    void adjust();
    // What adjust() tells the toolkit after its computation, for geometry computed already.
    void geometryRefitted() { prepareGeometryChange(); }
    // Every line from the two lanes, the connector and the record. Reads only those and writes
    // only this item and its record's length: without a plug-in's network callbacks it may run
    // on a worker thread, for different lane connectors at once, while the GUI thread waits.
    void calcuPointsAndLength();
    // The centre line with its length, segment lengths and segment data.
    void calculateCenterPoints();
    void calculateLeftBreakPoints();
    void calculateRightBreakPoints();
    void calculateLength();
    void calcSegmLength();
    // Length of segment i (pixels); 0 outside 0..points-2.
    double segmLength(int i) const;
    void buildJsonPoints();
    void reBuildPoints(QMap<QString, QList<QVector3D>> points);
    double distToFirstPoint(QPointF point, int& segmIndex, bool useIndex, UnitOfMeasure unit = Default);
    double distToLastPoint(QPointF point, int& segmIndex, bool useIndex); // pixels
    void setRoutingSelected(bool selected);
    bool isRoutingSelected() const { return mbRoutingSelected; }
    bool isBusLine() const { return mbIsBusLine; }
    void setIsBusLine(bool value) { mbIsBusLine = value; }
    bool isBusLineSelected() const { return mbBusLineSelected; }
    void setBusLineSelected(bool value) { mbBusLineSelected = value; }
    // Whether the bus colours show: the bus-line view is on, or the view edits a bus line that
    // runs along both the from lane's and the to lane's link.
    bool busColoursShown() const;

    GConnector* gConnector() const { return mpGConnector; }
    LaneConnector* laneConnectorRecord() const { return mpLaneConnector; }
    GLane* fromGLane() const { return mpFromGLane; }
    GLane* toGLane() const { return mpToGLane; }
    // The stored centre line, its segments and its 3D line (pixels), read by the driving every
    // step; the ILaneObject accessors answer list copies of them.
    const QVector<QPointF>& centerPoints() const { return mlCenterPoint; }
    const SegmentTable& segmData() const { return mlSegmData; }
    const QVector<QVector3D>& centerLine3D() const { return mlCenterPoint3D; }

    // --- Virtual lane connectors (the paths continuing the virtual lanes of the two lanes) ---
    // Destroys the current ones and builds them again from the two lanes' strips.
    void buildVirtualLaneConnector();
    int virtualLaneConnectorCount() const { return mlVirtualLaneConnector.size(); }
    // The one at index i, or null.
    VirtualLaneConnector* virtualLaneConnector(int i) const;
    const QList<VirtualLaneConnector*>& virtualLaneConnectors() const { return mlVirtualLaneConnector; }

    int mRoutingSelectedCount = 0;
    QList<GRouting*> mlGRouting;

private:
    void calculateBorder(bool left);
    QList<QVector3D> breakPartly(const QList<QVector3D>& border, QPointF from, QPointF to, UnitOfMeasure unit);
    // Control distances (pixels) of a curve over the chord, from the connector record.
    void controlDistances(double chord, double& e1, double& e2) const;
    // One path from strip i of the from lane to strip j of the to lane (-1: the lane's centre line).
    void buildVirtualLaneConnector(int i, int j);

    GConnector* mpGConnector = nullptr;
    LaneConnector* mpLaneConnector = nullptr;
    GLane* mpFromGLane = nullptr;
    GLane* mpToGLane = nullptr;
    // Contiguous: a list would hold every point and segment in a heap node of its own. The
    // segments share the centre line's points.
    SegmentTable mlSegmData;
    QVector<QPointF> mlCenterPoint;
    QVector<QPointF> mlDrawnCenterPoint; // shares mlCenterPoint's block
    // The borders are read whole (outline, painting, the 3D view, the saved columns), never by
    // the driving: kept contiguous, the few readers that want lists get copies.
    QVector<QPointF> mlLeftBreakPoint;
    QVector<QPointF> mlRightBreakPoint;
    QVector<QVector3D> mlCenterPoint3D;
    // The 3D borders are made when asked for (the 3D view, the saved columns, scripts read them;
    // the driving never does): the first and last points are the lanes' border ends as they stood
    // when the border was computed, the points between are the 2D border's with the height
    // interpolated along it between the two. Kept as lists only when given whole (reBuildPoints).
    struct BorderEnds
    {
        bool known = false; // false: no 3D border (a lane had none, or the 2D border is too short)
        QVector3D first;
        QVector3D last;
    };
    QList<QVector3D> border3D(bool left) const;
    BorderEnds mLeftEnds;
    BorderEnds mRightEnds;
    QVector<QVector3D> mlGivenLeftBreakPoint3D;
    QVector<QVector3D> mlGivenRightBreakPoint3D;
    QList<VirtualLaneConnector*> mlVirtualLaneConnector; // owned
    std::vector<double> mSegmLength;                     // one slot per centre point (pixels)
    double mrLength = 0;                                 // pixels
    bool mbRoutingSelected = false;
    bool mbIsBusLine = false;
    bool mbBusLineSelected = false;
};
