// The scene item of a connector: joins the end of its from link to the start of its to link.
// It wraps a Connector record (not owned), owns one lane connector item per lane connector
// record whose two lanes exist, computes the connector's centre line, border lines, outline
// and length from the two link items, and answers IConnector (a road section).
//
// Threads: built and changed in the GUI thread; the simulation threads read it through
// IConnector during a run. Units: points and lengths in scene pixels; accessors taking a
// UnitOfMeasure answer metres for Metric; curve thresholds are fixed in metres.
#pragma once
#include <QGraphicsObject>
#include <QList>
#include <QMap>
#include <QPolygonF>
#include <QVector3D>

#include "IConnector.h"
#include "KovaNetGlobal.h"

class Connector;
class LaneConnector;
class Link;
class GLink;
class GLaneConnector;
class GConnectorArea;
class CustomerNet;
class GRouting;
class QGraphicsSceneMouseEvent;

class KOVA_NET_EXPORT GConnector : public QGraphicsObject, public IConnector
{
public:
    // Keeps the three pointers, takes the from link's last vertex height as its z value and
    // adjusts. The lane connector items are made by buildGLaneConnectors() afterwards.
    GConnector(Connector* connector, GLink* from, GLink* to);
    // The same; with computeCurves false the centre and border lines wait for
    // computeBuildCurves() (the loader's ConnectorLineBatch), and the rest of the adjustment
    // for adjustAfterBuild(). Without effect while a plug-in's network callbacks may answer
    // for the curve.
    GConnector(Connector* connector, GLink* from, GLink* to, bool computeCurves);
    // The same with the link items found in gpScene by the records' ids.
    GConnector(Connector* connector, Link* from, Link* to);
    ~GConnector() override;

    enum { Type = 65540 };
    // Control legs of a curve as a share of its chord when the record sets no ext1/ext2.
    static constexpr double kControlShare = 0.293;
    int type() const override { return Type; }
    // Bounds of the outline widened by 1 m on every side (pixels).
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    // The selection outline and the label (GConnectorPainting.cpp); the road surface is the
    // lane connectors'.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // The id (or, as the plug-in chooses, the name) at half the length; only with detail shown.
    void drawLabel(QPainter* painter, const QColor& colour);
    // `text` at half the length, traced in the colour, `sizeMetres` high.
    void drawLabel(QPainter* painter, const QString& text, const QColor& colour, double sizeMetres);
    // The id and name labels that the display configuration switches on.
    void drawDiyLabel(QPainter* painter, const QColor& colour);
    // Whether a selected decision point has a route that passes from the from link straight
    // into the to link.
    bool isOnSelectedRouting() const;
    // The routes of the scene, once each in scene order, with a link sequence that has the from
    // link immediately followed by the to link.
    QList<GRouting*> withGRoutings() const;

    // --- ISection ---
    long sectionId() override; // record id + 10000000
    long id() override;
    int gtype() override { return type(); }
    bool isLink() override { return false; }
    QString name() override;
    void setName(QString name) override;
    double v3z(UnitOfMeasure unit = Default) override;
    double length(UnitOfMeasure unit = Default) override; // longest lane connector
    QList<ILaneObject*> laneObjects() override;
    ISection* fromSection(long id = 0) override;
    ISection* toSection(long id = 0) override;
    void setOtherAttr(QJsonObject otherAttr) override;
    ILink* castToLink() override { return nullptr; }
    IConnector* castToConnector() override { return this; }
    QPolygonF polygon() override { return mPolygon; }
    int workerKey() override { return mWorkerKey; }
    void setWorkerKey(int key) override { mWorkerKey = key; }
    int fromWorkerKey() override { return mFromWorkerKey; }
    void setFromWorkerKey(int key) override { mFromWorkerKey = key; }

    // --- IConnector ---
    double z(UnitOfMeasure unit = Default) override { return v3z(unit); }
    ILink* fromLink() override;
    ILink* toLink() override;
    double limitSpeed(UnitOfMeasure unit = Default) override; // from link's, as stored
    double minSpeed(UnitOfMeasure unit = Default) override;
    QList<ILaneConnector*> laneConnectors() override;
    void setLaneConnectorOtherAtrrs(QList<QJsonObject> lAttrs) override;

    static GConnector* iToGConnector(IConnector* connector);
    // Marks the lane connectors that carry a bus line passing both links (is-bus-line), or a
    // selected one (bus-line-selected); clears both when no line passes the two links.
    void withGBusLine();
    // Recomputes every line, the lane connectors, the length and the outline.
    void adjust();
    // adjust() for a connector made just now, right after buildGLaneConnectors(): the same
    // state, without computing again what the construction computed from the same inputs
    // (the borders, and the lane connectors unless the centre line's point count changed).
    void adjustAfterBuild();
    // The centre and border lines the constructor computes, for a connector made without them
    // (curvesPending()): from the two links' lines and the record only, as if it had no lane
    // connectors yet. Reads nothing else and writes only those lines: any thread, one
    // connector per thread at a time, while the GUI thread waits.
    void computeBuildCurves();
    bool curvesPending() const { return mbCurvesPending; }
    // adjustAfterBuild() in two steps: the centre line again (now that the lane connectors and
    // their lines exist; reads the two links, the record and the first lane connector; any
    // thread, as computeBuildCurves()), which returns the point count it had before; then the
    // rest with that count, on the GUI thread.
    int refitCentreAfterBuild();
    void finishAfterBuild(int centerPointsBefore);
    // Replaces every lane connector item from the record's list; records whose lanes are not
    // on the two links are dropped from the record.
    void buildGLaneConnectors();
    // The same; with computeLines false the lane connectors' lines and the length wait for the
    // caller (each lane connector's calcuPointsAndLength(), then adjustAfterBuild()).
    void buildGLaneConnectors(bool computeLines);
    // One map per lane connector ("center", "left", "right", pixels); other counts ignored.
    void reBuildGLaneConnectors(QList<QMap<QString, QList<QVector3D>>> points);
    void calculateCenterPoint();
    // With `countFromLaneConnector` false the curve is the one of a connector without lane
    // connectors (the construction's).
    void calculateCenterPoint(bool countFromLaneConnector);
    void calculateLeftBreakPoints();
    void calculateRightBreakPoints();
    void calculateLength();
    void calcPolygon();
    // adjust() of the signal lamps on its lane connectors (by lane ids), then of the data
    // collectors, queue counters and travel-time detectors on it.
    void adjustLampsAndDetectors();
    // The reduced-speed areas on its lane connectors re-place their ends on the new curves.
    void refitReduceSpeedAreas();
    // adjust() of the plug-in and model items whose road is this connector.
    void adjustCustObjects();
    void setRoutingSelected(bool selected) { mbRoutingSelected = selected; }
    bool isRoutingSelected() const { return mbRoutingSelected; }
    void setRoutingShowLabel(bool show) { mbRoutingShowLabel = show; }

    Connector* connectorRecord() const { return mpConnector; }
    GLink* fromGLink() const { return mpFromGLink; }
    // Re-anchors the connector at another from link (the link cut tool hands the outgoing
    // connectors of a cut link to its new second part); the caller re-points the records and
    // rebuilds the lane connector items.
    void setFromGLink(GLink* link) { mpFromGLink = link; }
    GLink* toGLink() const { return mpToGLink; }
    const QList<GLaneConnector*>& gLaneConnectors() const { return mlGLaneConnector; }
    // Takes one lane connector item out of the list (the item and its record stay as they are).
    void takeGLaneConnector(GLaneConnector* glc) { mlGLaneConnector.removeAll(glc); }
    // Appends a lane connector item made for this connector (the network interface's single additions).
    void appendGLaneConnector(GLaneConnector* glc) { mlGLaneConnector.append(glc); }
    // Forgets every lane connector item (they were deleted elsewhere).
    void clearGLaneConnectors() { mlGLaneConnector.clear(); }
    // Copies of the centre line and the borders, which are kept contiguous (their readers are
    // the lane connectors' set-up, the models, the 3D view and the exports), and their sizes.
    QList<QPointF> centerPoints() const { return mlCenterPoint.toList(); }
    const QVector<QPointF>& centerLine() const { return mlCenterPoint; } // the stored line itself
    QList<QPointF> leftPoints() const { return mlLeftBreakPoint.toList(); }
    QList<QPointF> rightPoints() const { return mlRightBreakPoint.toList(); }
    int centerPointCount() const { return mlCenterPoint.size(); }
    int borderPointCount(bool left) const { return (left ? mlLeftBreakPoint : mlRightBreakPoint).size(); }

    int mRoutingSelectedCount = 0;
    GConnectorArea* mpGConnectorArea = nullptr;

protected:
    // Repaints the whole item, then the toolkit's own handling.
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // Whether one of the route's link sequences has the from link immediately followed by the to link.
    bool routingPasses(const GRouting* routing) const;
    // The end of every re-fit: the length, the outline, what stands on the connector, the redraw.
    void finishRefit();
    // Points p1..p4 for a curve from the end of `from` to the start of `to` (pixels), taking
    // the third point from an end when the second lies within 0.001 m of the end and the line
    // has at least 4 points.
    static void curveEnds(const QList<QPointF>& from, const QList<QPointF>& to, QPointF& p1, QPointF& p2, QPointF& p3,
                          QPointF& p4);
    // The centre line computed into an empty list (`countFromLaneConnector` as for
    // calculateCenterPoint).
    void computeCenterLine(QVector<QPointF>& out, bool countFromLaneConnector);
    void calculateBorder(bool left);
    // One border computed into an empty list: from the record's stored points when it has
    // them, else curved between the links' borders.
    void borderPoints(bool left, QVector<QPointF>& out) const;
    GLaneConnector* createGLaneConnector(LaneConnector* record, bool computeLines = true);
    // The bounds of shape(), pixels.
    QRectF outlineBounds() const;

    Connector* mpConnector = nullptr;
    GLink* mpFromGLink = nullptr;
    GLink* mpToGLink = nullptr;
    QList<GLaneConnector*> mlGLaneConnector; // children
    double mrLength = 0;                     // pixels
    QVector<QPointF> mlCenterPoint;
    QVector<QPointF> mlLeftBreakPoint;
    QVector<QPointF> mlRightBreakPoint;
    QPolygonF mPolygon;
    // The borders mPolygon was last made of (calcPolygon), shared with the lists they were.
    QVector<QPointF> mOutlineRight;
    QVector<QPointF> mOutlineLeft;
    bool mbOutlineMade = false;
    bool mbRoutingSelected = false;
    int mWorkerKey = -1;
    int mFromWorkerKey = -1;
    CustomerNet* mpCustomerNet = nullptr;
    bool mbRoutingShowLabel = false;
    bool mbCurvesPending = false; // made without its lines; computeBuildCurves() gives them
};
