// The scene item of one road-work zone: a run of neighbouring lanes of one link or connector
// closed between location and location + zoneLength, with the control areas in front of it
// (caution, up-transition, buffer) and behind it (down-transition, termination), its road-work
// signs and, on a link, the broach line with its markers. The item owns its RoadWorkZone record
// and its sign records; it is a child item of its link or connector and lives in the scene's
// customer-item list. GUI thread only (built, adjusted and painted there, also while loading);
// the simulation threads read the record's time window and the control lengths.
//
// Units: every point and length is scene pixels, speeds pixels per second. "m" in the comments
// means that many metres divided by the network scale (NetUnits). A UnitOfMeasure of Metric
// turns a returned length into metres.
#pragma once
#include <QList>
#include <QMap>
#include <QPainterPath>
#include <QPair>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QVector3D>
#include <QVector>

#include "CustomerGraphicsObject.h"
#include "GeometryBaseInfo.h"
#include "IRoadWorkZone.h"
#include "KovaNetGlobal.h"
#include "LogoInfo.h"
#include "NetItemType.h"

class QSqlDatabase;
class RoadWorkZone;
class ISection;
class ILane;
class ILaneObject;
class GLane;
class GLink;
class GLaneConnector;
class GVertex;
class GReconstruction;
class LogoManager;

class KOVA_NET_EXPORT GRoadWorkZone : public CustomerGraphicsObject, public IRoadWorkZone
{
    Q_OBJECT

public:
    enum { Type = NetItemType::GRoadWorkZoneType };

    // The seven sign kinds in kind order (keys of mmLogoName).
    enum SignKind { StartSign, ConfluenceSign, LimitSpeedSign, DriveSign, FenceSign, EndSign, RemoveLimitSign };
    // Sign kind -> the ordered picture names of that kind.
    static const QMap<int, QStringList> mmLogoName;
    // The resource path of a sign picture name.
    static QString logoPicture(const QString& name);

    // Takes ownership of the record. generate: derive the five control-area lengths from the
    // speed limit (zones drawn, copied or created without lengths; false for zones read from a
    // network file, whose stored lengths stay).
    GRoadWorkZone(RoadWorkZone* record, bool generate, QGraphicsItem* parent = nullptr);
    // Deletes the record, the sign records and the end-vertex records.
    ~GRoadWorkZone() override;

    // After a link changed: every road-work zone of the scene (current and waiting for its start)
    // places its end vertices from its record again and, with adjustToo, re-fits as a whole.
    static void refitAllInScene(bool adjustToo);
    // After the link's lane items were replaced: the lane objects of the current zones on the
    // link point at its new lane items of the same numbers.
    static void repointLaneObjects(GLink* link);

    // The item behind an interface pointer; null for null or another kind.
    static GRoadWorkZone* iToGRoadWorkZone(IRoadWorkZone* zone);

    RoadWorkZone* record() const { return mpRoadWorkZone; }

    // --- CustomerGraphicsObject ---
    long long identification() override;
    QString tableName() override;       // "RoadWorkZone"
    double distToStartPoint() override; // location, pixels
    double length() override;           // zoneLength, pixels
    // Writes the zone row and its lane rows (every statement checked); false with a debug-log
    // line on the first failure, or when the id is not positive. The caller owns the transaction.
    bool insertRecord(QSqlDatabase& db) override;
    ISection* road() override { return mpSection; }
    // Follows a dragged end vertex and rebuilds everything that hangs on the zone.
    void adjust() override;

    // --- QGraphicsItem ---
    int type() const override { return Type; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override { return mWorkShape; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // --- IRoadWorkZone ---
    long id() override;
    QString name() override;
    double location(UnitOfMeasure unit = Default) override;
    double zoneLength(UnitOfMeasure unit = Default) override;
    double limitSpeed(UnitOfMeasure unit = Default) override; // km/h on the pixel scale; Metric: km/h
    long sectionId() override;
    QString sectionName() override;
    QString sectionType() override; // "link" or "connector"
    QList<ILaneObject*> laneObjects() override { return mlLaneObject; }
    QList<long> laneObjectIds() override { return mlLaneObjectId; }
    double upCautionLength(UnitOfMeasure unit = Default) override;
    double upTransitionLength(UnitOfMeasure unit = Default) override;
    double upBufferLength(UnitOfMeasure unit = Default) override;
    double downTransitionLength(UnitOfMeasure unit = Default) override;
    double downTerminationLength(UnitOfMeasure unit = Default) override;
    QList<int> logoIndexs() override;
    long long createCPUTime() override;
    long duration() override;
    bool isBorrowed() override { return mbBorrowed; }
    void setBorrowed(bool borrowed) override { mbBorrowed = borrowed; }

    // --- Geometry along the section ---
    // Resolves the section (link or connector of the record), makes it the parent item and
    // places both end vertices from the record; prepare also calls prepareGeometryChange.
    void calcTeminalVertex(bool prepare);
    // Outline of the covered lanes between the two end vertices; empty without a start vertex
    // or a usable section.
    QPolygonF boundingPolygon();
    // 3D (and 2D) reference, left and right lines of the covered lanes; unchanged lists when
    // the section or the lanes are missing.
    void calcRoadCenterLeftRightV3List(QList<QVector3D>& center, QList<QVector3D>& left, QList<QVector3D>& right);
    void calcCenterLeftRightPoints(QList<QPointF>& center, QList<QPointF>& left, QList<QPointF>& right);
    // 3D mesh of the work area (empty lists off a link).
    GeometryBaseInfo calcGeometryBaseInfo();
    QList<QPointF> baseGeometry() const { return mOutline.toList(); }
    QPainterPath shapeBuffer() const { return mBufferShape; }
    // The outline, the buffer polygon and the up-transition polygon as one closed polygon.
    QPainterPath shapeContorl() const;
    QPainterPath workAndBufferShape() const { return mWorkAndBufferShape; }
    // Buffer + up-transition + zone + down-transition, pixels (caution and termination left out).
    double totalLength() const;
    GVertex* startVertex() const { return mpStartVertex; }
    GVertex* endVertex() const { return mpEndVertex; }

    // --- Control areas ---
    void generateControlAreaLength();
    void adjustControlLength();
    void adjustCognitionCoefficient();
    double getCognitionLength() const; // pixels
    double getControlLength();         // pixels
    double cognitionCoefficient() const { return mCognitionCoefficient; }
    QPolygonF bufferPolygon() const { return mBufferPolygon; }
    QPolygonF upTransitionPolygon() const { return mUpTransitionPolygon; }
    QPolygonF downTransitionPolygon() const { return mDownTransitionPolygon; }
    // Buffer start, buffer end, up-transition start and end, down-transition start and end.
    QList<QPointF> controlPoints() const;

    // --- Signs ---
    // Places, moves or removes the seven signs; then the broach line unless noBroach.
    void adjustLogo(bool noBroach);
    void initLogoName();
    QStringList logoNames() const { return mlLogoName; }
    // Takes over another zone's chosen sign pictures (a reconstruction's replacement zone).
    void setLogoNames(const QStringList& names) { mlLogoName = names; }
    // Marks every sign picture of the logo manager removed (hidden, and kept hidden by the
    // display switch) or shown again. Nothing without a logo manager.
    void setLogosRemoved(bool removed);
    // Null without a view.
    LogoManager* logoManager() const { return mpLogoManager; }
    // Picture name of one sign kind (0 to 6); other kinds are ignored.
    void setLogoName(int kind, const QString& name)
    {
        if (kind >= 0 && kind < mlLogoName.size())
            mlLogoName[kind] = name;
    }
    const QList<LogoInfo*>& logoInfos() const { return mlLogoInfo; }
    LogoInfo* findLogoInfo(const QString& key) const;
    // Clears length and display flag of each control area whose sign was not placed.
    void updateControlAreaBeyondLink();
    bool isEdgeRWZ();
    bool isContainedInnermostLane();
    bool isEdgeZone() const { return mbEdgeZone; }
    const QList<QPointF>& broachPoints() const { return mlBroachPoint; }
    const QList<QPair<double, double>>& broachHeightsAndSlopes() const { return mlBroachHeightSlope; }

    // --- Labels ---
    double calcFontSize(const QString& text) const; // pixels
    void drawLabel(QPainter* painter, const QColor& colour, const QString& text, double distance, bool show);

    // --- Plain helpers ---
    static QPainterPath updatePt(const QPolygonF& polygon, const QPolygonF& inserted);
    static QPainterPath updatePt(const QPolygonF& polygon);
    static double calcEulerOfZ(const QVector3D& a, const QVector3D& b);
    static double calcZValueOfMiddleV3(const QVector3D& a, const QVector3D& b, const QPointF& p);
    static QList<QVector3D> calcV3sOfMiddle(const QVector3D& a, const QVector3D& b, const QList<QPointF>& points);
    static QVector<double> calculateTriangleAngles(const QPointF& p1, const QPointF& p2, const QPointF& p3);
    static QPointF findPolygonCentroid(const QPolygonF& polygon);
    // A message box of the kind "warning", "information" or "critical"; any other kind, or no
    // view, shows nothing.
    static void execMessageBox(QWidget* parent, const QString& text, const QString& kind);

    // State set by the reconstruction and the network interface.
    qint64 mSimuStartStamp = 0;      // ms of simulated time from which the zone counts
    bool mbBroachSwitch = true;      // the broach line is rebuilt only while set
    bool mbPassageClosed = false;    // set by the owning reconstruction
    bool mbCreatedDuringRun = false; // created by the network interface during a run
    bool mbTransitionSwitch = false; // keeps an up-transition without merge and limit signs
    GReconstruction* mpReconstruction = nullptr;

signals:
    void sigAdjustLogo(QList<LogoInfo*> lLogoInfo);
    void sigRemoveLogo(QString name);
    void sigShowLogo(bool dispOrNot);
    void sigRemoveRoadWorkZone();

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // The lane entries' numbers; an empty record gives -1 for every one.
    int firstLaneNumber() const;
    int lastLaneNumber() const;
    int middleLaneNumber() const;
    int middleToLaneNumber() const;
    int firstToLaneNumber() const;
    int laneEntryCount() const;
    // The lane item of the section link with that number, or null.
    GLane* laneOfNumber(int number) const;
    // The first lane connector of the section connector from lane `from` to lane `to`, or null.
    GLaneConnector* laneConnectorOf(int from, int to) const;
    bool onLinkSection() const;
    bool onConnectorSection() const;
    bool moveDragging() const;
    void calcTeminalVertex(const QList<QPointF>& line);
    void placeVertices(const QPointF& start, const QPointF& end);
    void cancelMove();
    void rebuildPolygons();
    void calcControlAreaStartEndPoints();
    QPolygonF boundingPolygonControl(const QPointF& from, const QPointF& to, bool show);
    // The polygon between the feet of from and to on the two borders: a1, left points, a2, b2,
    // right points back, b1. Empty when the feet are not found.
    static QPolygonF polygonBetween(const QList<QPointF>& left, const QList<QPointF>& right, const QPointF& from,
                                    const QPointF& to);

    void calcAdjustLogo(double distance, const QString& picture, ILane* lane, double width, double height,
                        const QString& key);
    void calcAdjustLogo(const QPointF& centre, double angle, const QString& picture, double width, double height,
                        const QString& key, const QPair<double, double>& heightAndSlope);
    void calcAdjustLogo(const QPointF& centre, double angle, const QString& picture, double width, double height,
                        const QString& key);
    LogoInfo* placeLogoInfo(const QString& key, const QPointF& centre, double angle, const QString& picture,
                            double width, double height);
    void deleteLogoInfo(const QString& key);
    void removeSign(const QString& key);

    void adjustBroach();
    void calcBroachPoints(double step, QList<QPointF>& line, QList<QPair<double, double>>& heightAndSlope);
    void calcBroachPoints(double step, QList<QPointF>& line);
    void adjustBroachItem();
    void dropSurplusMarkers(int newCount);

    RoadWorkZone* mpRoadWorkZone = nullptr; // owned
    ISection* mpSection = nullptr;
    QList<ILaneObject*> mlLaneObject;
    QList<long> mlLaneObjectId;
    GVertex* mpStartVertex = nullptr; // child; its Vertex record is owned here
    GVertex* mpEndVertex = nullptr;
    QPointF mStartPoint;
    QPointF mEndPoint;
    GeometryBaseInfo mGeometryBaseInfo;
    QPolygonF mOutline;
    bool mbBorrowed = false;
    QPolygonF mBufferPolygon;
    QPolygonF mUpTransitionPolygon;
    QPolygonF mDownTransitionPolygon;
    QList<LogoInfo*> mlLogoInfo; // owned
    QStringList mlLogoName;
    QList<QPointF> mlBroachPoint;
    QPointF mBufferStart, mBufferEnd, mUpTransitionStart, mUpTransitionEnd, mDownTransitionStart, mDownTransitionEnd;
    QPainterPath mWorkShape;
    QPainterPath mBufferShape;
    QPainterPath mWorkAndBufferShape;
    double mCognitionCoefficient = 1.0;
    QList<QPair<double, double>> mlBroachHeightSlope; // height (pixels) and slope (degrees) per broach point
    bool mbEdgeZone = false;
    bool mbPlacingVertices = false;       // the vertices' own moves must not re-enter adjust()
    LogoManager* mpLogoManager = nullptr; // owned; made only when a view exists
};
