// The scene item of one link: a road section of parallel lanes laid along a polyline of
// vertices. It wraps a Link record (not owned), makes and owns its vertex handles, lane items
// and centre-line item, computes the link's centre and border lines in 2D and 3D, keeps them
// in the record's JSON point columns and answers ILink for the driving logic, models, plug-ins
// and scripts.
//
// Threads: built, changed and painted in the GUI thread; the simulation threads read it
// through ILink and getLimitLane during a run, when nothing here is rebuilt.
// Units: every point, length and height held here is scene pixels; lane widths and
// Link::width() are metres. Accessors taking a UnitOfMeasure answer metres for Metric.
#pragma once
#include <QColor>
#include <QGraphicsObject>
#include <QList>
#include <QMap>
#include <QVector3D>
#include <QVector>

#include "ILink.h"
#include "KovaNetGlobal.h"

class Link;
class Lane;
class GVertex;
class GLane;
class GConnector;
class GLinkCenterLine;
class GDecisionPoint;
class GRouting;
class GBusLine;
class GConnectorArea;
class CustomerNet;
class LinkLineBatch;

class KOVA_NET_EXPORT GLink : public QGraphicsObject, public ILink
{
public:
    // Keeps the record and builds everything from it (buildSelf). Not added to any scene.
    explicit GLink(Link* link);
    // The same, except that the lanes' lines are left to `lines` (null: built whole), which
    // computes them with those of the other links it holds and then finishes this link.
    GLink(Link* link, LinkLineBatch* lines);
    // Deletes the centre line, lanes and vertex handles; the record stays as it is.
    ~GLink() override;

    enum { Type = 65538 };
    int type() const override { return Type; }
    // Bounds of the outline widened by 1 m on every side (pixels).
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    // The lane items draw the road surface in mColor, which paint chooses; the link itself
    // draws its border lines, the stop line and the corner markers (GLinkPainting.cpp).
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // The three route-highlight flags that the lanes read when they paint.
    void judgeWithGRoutingsIsSelected();

    // --- ISection ---
    long sectionId() override { return id(); }
    long id() override;
    int gtype() override { return type(); }
    bool isLink() override { return true; }
    QString name() override;
    void setName(QString name) override;
    double v3z(UnitOfMeasure unit = Default) override;    // pixels, metres for Metric
    double length(UnitOfMeasure unit = Default) override; // pixels, metres for Metric
    QList<ILaneObject*> laneObjects() override;
    ISection* fromSection(long id = 0) override;
    ISection* toSection(long id = 0) override;
    void setOtherAttr(QJsonObject otherAttr) override;
    ILink* castToLink() override { return this; }
    IConnector* castToConnector() override { return nullptr; }
    QPolygonF polygon() override; // pixels
    int workerKey() override { return mWorkerKey; }
    void setWorkerKey(int key) override { mWorkerKey = key; }
    int fromWorkerKey() override { return mFromWorkerKey; }
    void setFromWorkerKey(int key) override { mFromWorkerKey = key; }

    // --- ILink ---
    QJsonObject otherAttr() override;
    double width(UnitOfMeasure unit = Default) override; // metres for Metric, else pixels
    double z(UnitOfMeasure unit = Default) override { return v3z(unit); }
    int laneCount() override;
    double limitSpeed(UnitOfMeasure unit = Default) override; // as stored, unit not applied
    QString linkType() override;
    void setLimitSpeed(double speed, UnitOfMeasure unit = Default) override; // stored as given
    void setType(QString type) override;
    double minSpeed(UnitOfMeasure unit = Default) override;                // as stored
    void setMinSpeed(double speed, UnitOfMeasure unit = Default) override; // >= 0 only
    QList<ILane*> lanes() override;
    QList<IConnector*> fromConnectors() override;
    QList<IConnector*> toConnectors() override;
    QList<QPointF> centerBreakPoints(UnitOfMeasure unit = Default) override; // pixels / metres
    QList<QPointF> leftBreakPoints(UnitOfMeasure unit = Default) override;
    QList<QPointF> rightBreakPoints(UnitOfMeasure unit = Default) override;
    QList<QVector3D> centerBreakPoint3Ds(UnitOfMeasure unit = Default) override;
    // From the leftmost (last) lane; empty for a link without lanes.
    QList<QVector3D> leftBreakPoint3Ds(UnitOfMeasure unit = Default) override;
    // From the rightmost (first) lane; empty for a link without lanes.
    QList<QVector3D> rightBreakPoint3Ds(UnitOfMeasure unit = Default) override;
    void setLaneTypes(QList<QString> lType) override;
    void setLaneOtherAtrrs(QList<QJsonObject> lAttrs) override;
    // Along the middle lane (pixels / metres); -1 for a link without lanes.
    double distToStartPoint(QPointF p, UnitOfMeasure unit = Default) override;
    // Along the middle lane; false for a link without lanes.
    bool getPointAndIndexByDist(double dist, QPointF& outPoint, int& outIndex, UnitOfMeasure unit = Default) override;
    bool getPointByDist(double dist, QPointF& outPoint, UnitOfMeasure unit = Default) override;

    // --- Building ---
    void buildSelf();
    // The link's part of buildSelf() after its lanes got their lines from a LinkLineBatch: the
    // lanes' neighbour lines, then with `adjusted` (adjust() reached the lanes) the record's
    // border columns from the outer lanes, and the geometry announcement. GUI thread.
    void finishLaneLines(bool adjusted);
    // Every road-work and limited zone of the scene re-fitted to the links as they are now
    // (adjust() does it after each change; a LinkLineBatch once when it is finished).
    static void refitZonesInScene();
    // The link's own border lines left to a LinkLineBatch by buildSelf(): what they are made
    // from when the batch computes them.
    struct PendingBorders
    {
        // The three columns were stale and are written again from the first borders.
        bool rewriteColumns = false;
        // With rewriteColumns: the vertex heights (as the records held them) when buildSelf()
        // came to the borders, before adjust() re-fitted them.
        QVector<double> heights;
    };
    // Worker thread of a LinkLineBatch: the border lines (and with `pending.rewriteColumns` the
    // record's border columns) buildSelf() would have left; `refitted`: its adjust() went on to
    // re-fit the heights, after which the borders are made again as refitLines() makes them.
    // Reads the vertex records, the lane records' widths and the link record's columns; writes
    // only the link's border lines and border columns.
    void computeBorders(const PendingBorders& pending, bool refitted);
    void buildGLanes();
    // Adds one lane record and its lane item at index (< 0 appends).
    void addLane(Lane* lane, int index);
    void buildCenterLine(bool replace);
    void buildLeftRightCenterPoints();
    void buildJsonPoints();
    void calculateLeftBreakPoints();
    void calculateRightBreakPoints();
    void calculateCenterVertexZValue();
    // One map per lane in lane order with keys "center", "left", "right" (pixels).
    void reBuildGLanes(QList<QMap<QString, QList<QVector3D>>> points);
    void calculateVehicleLimitLane();
    // Ascending 0-based lane indices whose record lists the vehicle type; empty when none.
    QList<int> getLimitLane(qint64 vehicleTypeCode) const;
    // The same list without a copy: the link's own (an empty list when none), valid until the
    // lane records are read again (never during a run). For the driving threads' every step.
    const QList<int>& limitLanesOf(qint64 vehicleTypeCode) const
    {
        if (mmVehicleLimitLane.isEmpty())
            return kNoLimitLanes;
        // constFind: nothing may detach or insert.
        const auto it = mmVehicleLimitLane.constFind(vehicleTypeCode);
        return it == mmVehicleLimitLane.constEnd() ? kNoLimitLanes : it.value();
    }
    // Appends (x, y) of every vertex record (pixels).
    void getPointList(QList<QPointF>& points) const;
    QList<QPointF> getPointList() const;
    // Whether mlCenterPoint holds the vertex records' points, bit for bit.
    bool centerPointsAreVertices() const;
    // Length along the vertex line from the point to the last vertex (pixels).
    double distToLastPoint(QPointF point) const;
    bool isWithLanePoints() const;
    static GLink* iToGLink(ILink* link);
    bool isRoutingSelected() const { return mbRoutingSelected; }
    void setRoutingSelected(bool selected) { mbRoutingSelected = selected; }
    void setRoutingShowLabel(bool show) { mbRoutingShowLabel = show; }
    void buildItemsRelation() {}

    // --- Re-fitting after a geometry change ---
    // Centre points and length from the vertices, lanes, heights, borders, centre line,
    // neighbour lines, connector heights and the record's border columns.
    void adjust();
    // The lanes of the link whose middle-lane queries answer (null without lanes).
    GLane* middleLane() const;
    // While the link is moved as a whole: lanes, the decision point, borders, centre line and
    // attachments, without connector heights or a geometry announcement.
    void adjustForMoving();
    // Re-binds the decision point to the vertex segment at its distance along the link.
    void adjustForPosChanged();
    // Lifts the attachments 0.01 m above the link (the link's end for those at its end).
    void adjustForZValueHasChanged();
    // adjust() of the decision points on this link.
    void adjustDecisionPoint();
    // adjust() of the scene's guide arrows on this link's lanes.
    void adjustGudeArrow();
    // adjust() of the current, then the future plug-in items whose road is this link.
    void adjustCustObjects();
    // adjust() of the signal lamps on this link's lanes, of the data collectors and queue
    // counters on it and of the travel-time detectors starting on it.
    void adjustSignalLamp();
    void adjustDrivInfoCollecter();
    void adjustQueueCounter();
    void adjustTravelTetector();
    // Whether a signal lamp, data collector, queue counter or travel-time detector stands on it.
    bool withLampOrDetector();
    // Whether a reduced-speed area stands on one of its lanes.
    bool withReduceSpeedArea();

    // --- Connector areas (junctions) ---
    // Puts each connector leaving the link into the first area it overlaps, or a new one;
    // with `alsoDownstream` the to-links then re-fit their arriving side. Returns the new areas.
    QList<GConnectorArea*> adjustToConnectorArea(bool alsoDownstream);
    // Puts each connector arriving at the link into the first area it overlaps (none is
    // made); with `alsoUpstream` the from-links re-fit their leaving side; areas left without
    // child items leave the scene for its list of removed areas.
    void adjustFromConnectorArea(bool alsoUpstream);

    // --- Editing ---
    // Inserts `added` (a new handle of this link with its new record) after `after`.
    void insertGVertex(GVertex* after, GVertex* added);
    // Removes and deletes an inner handle with its record; false, changing nothing, for an end
    // handle or while anything stands on the link.
    bool removeGVertxt(GVertex* vertex);
    // Whether the link may be cut in two: nothing stands on it and no route or line passes.
    bool judgeIfMayCut();
    // The first decision point of the scene on this link, or null.
    GDecisionPoint* withGDeciPoint();
    // The routes of the scene passing this link, once each in scene order (kept in mlWithGRouting).
    QList<GRouting*> withGRoutings();
    // Refreshes mlWithGBusLine (the scene's bus lines whose route holds this link) and
    // mbFirstOfBusLine (this link starts one of them).
    void withGBusLine();
    // The scene's bus lines whose path links hold this link; `first` is raised when one of them
    // starts here, `anySelected` when one is selected. Changes nothing.
    QList<GBusLine*> withGBusLines(bool& first, bool& anySelected);
    QList<GBusLine*> withGBusLines();
    // The bus-line view's marks: non-empty `lines` replace mlWithGBusLine, and
    // mbOnSelectedBusLine tells whether one of them is selected or the view's current item.
    void takeBusLines(const QList<GBusLine*>& lines);
    // adjust() of the scene's bus stations on this link / reduced-speed areas on its lanes.
    void adjustBusStation();
    void adjustReduceSpeedArea();
    // Reduced-speed areas on this link's old lane items move to the new item of the same number.
    void updateReduceSpeedAreaLaneObjects();
    // After a full refresh: the reduced-speed areas of this link, then its bus stations, place
    // their ends again (calcTeminalVertex) and re-fit (adjust; the areas not while the view's
    // bulk-edit flag is raised). With adjustToo false (while moving) only the ends are placed.
    void refitBusStationsAndAreas(bool adjustToo = true);
    // The link's outline from the decision point onward (pixels); empty when the point's
    // to-vertex is not one of this link's handles.
    QPolygonF polygonFromDeciPoint(GDecisionPoint* point);

    Link* mpLink = nullptr;
    QList<GVertex*> mlGVertex; // owned, children
    QList<QPointF> mlCenterPoint;
    QList<QPointF> mlLeftBreakPoint;
    QList<QPointF> mlRightBreakPoint;
    QList<QVector3D> mlCenterPoint3D;
    QList<QVector3D> mlLeftBreakPoint3D;
    QList<QVector3D> mlRightBreakPoint3D;
    QList<GLane*> mlGLane; // owned, children, serial-number order
    QList<GConnector*> mlFromGConnector;
    QList<GConnector*> mlToGConnector;
    GLinkCenterLine* mpCenterLine = nullptr; // owned, child
    GDecisionPoint* mpGDecisionPoint = nullptr;
    double mrDeciPointDist = 0; // pixels along mlCenterPoint
    QList<GRouting*> mlWithGRouting;
    QList<GBusLine*> mlWithGBusLine;
    bool mbFirstOfBusLine = false;
    bool mbRoutingSelected = false;
    bool mbOnSelectedBusLine = false;
    bool mbDeciPointRoutingShown = false;
    bool mbOnSelectedRouting = false;
    bool mbRoutingJoint = false;
    double mrLabelFontSize = 5.0; // metres
    QColor mColor;
    bool mbSelectMode = false;
    CustomerNet* mpCustomerNet = nullptr;
    bool mbRoutingShowLabel = false;
    bool mbEditable = true;
    int mWorkerKey = -1;
    int mFromWorkerKey = -1;
    QMap<qint64, QList<int>> mmVehicleLimitLane;
    static const QList<int> kNoLimitLanes;

protected:
    // A changed height lifts the attachments.
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    // A right button is ignored; any other repaints and goes to the toolkit.
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // While buildSelf() runs for a LinkLineBatch: the lanes are made without lines and
    // adjust() leaves them (and what reads them) to the batch.
    LinkLineBatch* mpPendingLines = nullptr;
    // mColor by the display's colouring rule (black, or yellow while chosen in select mode).
    void chooseColour();
    void paintCornerMarkers(QPainter* painter);
    // Empties the three point columns when the stored centre line no longer has one point per
    // vertex; true when it did (they must be written again).
    bool dropStaleColumns();
    // 3D centre points from the handles, both borders, and the columns when asked.
    void refitVertexLines(bool rewriteColumns);
    // Centre points and length from the vertices; false (stop re-fitting) with fewer than two
    // vertices or without lanes.
    bool refreshCenterPoints();
    // Heights, borders, centre line and the lanes' neighbour lines.
    // `borders` false: the border lines are the batch's (computeBorders).
    void refitLines(bool borders = true);
    // The record's border columns from the outer lanes' stored borders (needs lanes).
    void takeOuterLaneBorders();
    // One side's border line from the record's column or at the offset (metres, positive
    // right) from the vertex line.
    // `heights`: the vertex heights to use in place of the records' (null: the records').
    void calculateBreakPoints(const QJsonObject& column, double offsetMetres, QList<QPointF>& out2d,
                              QList<QVector3D>& out3d, const QVector<double>* heights = nullptr) const;
};
