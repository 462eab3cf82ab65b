// A reconstruction: a road-work zone turned into works with lane borrowing. The traffic of the
// zone's link (the origin link) is led through a passageway across to the highest-index lanes
// of a link of the opposite direction (the borrowed link) and back behind the works. Borrowing
// rebuilds the origin link's lanes and vertices, places the limited zone of the borrowed link
// between the two transition curves and keeps the passageway outlines for the pile lines;
// revert puts everything back. The item owns its Reconstruction record and its pile records.
// Threads: GUI thread. The simulation manager emits sigRevertInSimu / sigClosePassageway from
// its own thread and polls passagewayClosed() until the queued slot has run, so the two run
// flags are atomics written last by the slots.
// Units: points, lengths and distances in scene pixels (heights as the lanes store them);
// constants given in metres go through NetUnits.
#pragma once
#include <QList>
#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QVector3D>
#include <atomic>
#include <functional>

#include "CustomerGraphicsObject.h"
#include "GLimitedZone.h"
#include "GRoadWorkZone.h"
#include "IReconstruction.h"
#include "KovaNetGlobal.h"

class GLink;
class ISection;
class QGraphicsPathItem;
class Reconstruction;
class RoadWorkZone;
struct HerringbonePile;
struct ZoneLane;

class KOVA_NET_EXPORT GReconstruction : public CustomerGraphicsObject, public IReconstruction
{
    Q_OBJECT

public:
    using LanePoints = QMap<QString, QList<QVector3D>>; // keys "left", "center", "right"
    // Hands out a new id of a table ("Vertex", "PassagewayLanePoint", ...); 0 or less: none.
    using IdSource = std::function<long(const QString& table)>;

    // Takes the record over. Finds the source road-work zone and the limited zone among the
    // scene's customer items (and becomes the zone's owning reconstruction); unless deferBorrow
    // is set (a loaded network), borrows at once.
    GReconstruction(Reconstruction* record, bool deferBorrow, QGraphicsItem* parent = nullptr);
    ~GReconstruction() override;

    static GReconstruction* iToGReconstruction(IReconstruction* reconstruction);
    Reconstruction* record() const { return mpReconstruction; }

    // The source road-work zone; the origin link is its section, the base elevation that
    // link's. Null forgets it.
    void setSourceZone(GRoadWorkZone* zone);
    GRoadWorkZone* sourceZone() const { return mpRoadWorkZone; }
    // The zones that borrowing generates over the borrowed lanes and over the remaining ones
    // (null before borrowing, after a revert, and the remaining one when every zone lane is
    // borrowed or the passageway was closed).
    GRoadWorkZone* borrowedRoadWorkZone() const { return mpBorrowedRoadWorkZone; }
    GRoadWorkZone* remainRoadWorkZone() const { return mpRemainRoadWorkZone; }
    void setLimitedZone(GLimitedZone* zone);
    GLimitedZone* limitedZone() const { return mpLimitedZone; }
    ISection* borrowedRoad() const { return mpBorrowedRoad; }
    // The id source used for new vertices and passageway points (the network database's
    // allocator by default).
    void setIdSource(IdSource source) { mIdSource = std::move(source); }

    // --- Borrowing ---
    // False (nothing touched) when the limited zone has no lane left or the source zone or a
    // link is missing; rebuild also stores the passageway points and rebuilds lane connectors.
    bool borrowLanes(bool rebuild);
    bool adjustLimitedWorkZoneLanes();
    void createPassagewayLanePoint();
    void adjustPassageway();
    void calcMovedPassagewayLanePoint();
    // One transition curve from `from` to `to` leaving along F at index i and arriving along T
    // at index j; count > 0 fixes the number of points. Falls back to the two end points.
    void passagewayCurvature(QPointF from, QPointF to, int i, int j, const QList<QPointF>& F, const QList<QPointF>& T,
                             QList<QPointF>& out, int count) const;
    void updateLinkBreakPoints();
    // Generates the replacement zones over the borrowed and the remaining lanes.
    void adjustOriginRoadWorkZone();
    // One replacement zone over the given lanes of the origin link, placed on `line` between
    // the feet of the source zone's ends, added to the scene (count is not used).
    GRoadWorkZone* createBorrowedRoadWorkZone(const QList<QPointF>& line, bool borrowed, int count,
                                              const QList<ZoneLane*>& lanes);
    // The same over all lanes of the source zone, borrowed.
    GRoadWorkZone* createBorrowedRoadWorkZone();
    void setGLinkEffect(GLink* link, bool effect);
    int calcBorrowedNum() const;
    // The number of lanes borrowed at the next borrowing (the network interface's update).
    void setBorrowedNum(int count) { miBorrowedNum = count; }
    // Inner points that got no vertex at the last rebuild of the origin link because the id
    // source gave no id (each one is also logged).
    int skippedVertexCount() const { return miSkippedVertices; }

    // --- Undo and run-time changes ---
    void revert(bool removal);
    bool passagewayClosed() const { return mbPassagewayClosed.load(std::memory_order_acquire); }
    bool revertedInSimu() const { return mbRevertedInSimu.load(std::memory_order_acquire); }

    // --- Pile lines ---
    void calcHerringbonePile3D();
    void clearHerringbonePiles();
    void removePileLineItem();
    const QList<HerringbonePile*>& leftPiles() const { return mlLeftPiles; }
    const QList<HerringbonePile*>& rightPiles() const { return mlRightPiles; }
    const QList<HerringbonePile*>& roadPiles() const { return mlRoadPiles; }
    QGraphicsPathItem* leftPileLine() const { return mpLeftPileLine; }
    QGraphicsPathItem* rightPileLine() const { return mpRightPileLine; }
    QGraphicsPathItem* roadPileLine() const { return mpRoadPileLine; }

    // --- Geometry read by tests, the 3D side and the editors ---
    double passagewayStart() const { return mrPassagewayStart; }
    double passagewayEnd() const { return mrPassagewayEnd; }
    double restLength() const { return mrRestLength; }
    const QList<LanePoints>& lanePoints() const { return mlLanePoints; }
    const QList<LanePoints>& originLanePoints() const { return mlOriginLanePoints; }
    const QList<QVector3D>& centerPoints() const { return mlCenterPoints; }
    int startCurveCount() const { return miStartCurveCount; }
    int endCurveCount() const { return miEndCurveCount; }
    const QList<QPointF>& leftEdge() const { return mlLeftEdge; }
    const QList<QPointF>& rightEdge() const { return mlRightEdge; }
    const QList<QPointF>& roadEdge() const { return mlRoadEdge; }
    double baseZ() const { return mrBaseZ; }

    // --- CustomerGraphicsObject ---
    long long identification() override { return id(); }
    QString tableName() override { return QStringLiteral("Reconstruction"); }
    double distToStartPoint() override; // pixels; -1 without source zone or record
    double length() override;           // pixels; -1 without source zone or record
    // The record row and its passageway points; every statement is checked.
    bool insertRecord(QSqlDatabase& db) override;
    ISection* road() override { return mpRoad; }
    void adjust() override; // recomputes the stored bounding polygon

    // --- QGraphicsItem ---
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override;

    QPolygonF boundingPolygon() const;
    QPolygonF geometry() const { return boundingPolygon(); }
    QPolygonF polygon() const { return boundingPolygon(); }
    QList<QPointF> baseGeometry() const { return QList<QPointF>(mPolygon.begin(), mPolygon.end()); }

    // --- IReconstruction ---
    long id() override;
    long roadWorkZoneId() override;
    long limitedZoneId() override;
    double passagewayLength(UnitOfMeasure unit = Default) override;
    long duration() override;
    int borrowedNum() override { return miBorrowedNum; }
    double passagewayLimitedSpeed(UnitOfMeasure unit = Default) override;
    long long createCPUTime() override;
    Online::DynaReconstructionParam dynaReconstructionParam() override;

signals:
    void sigRevertInSimu();
    void sigClosePassageway();

public slots:
    void revertInSimu();
    void closePassageway();

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    GLink* originLink() const;
    GLink* borrowedLink() const;
    // The origin link's vertices from the centre points: first and last moved, inner ones new.
    void rebuildOriginVertices();
    void drawLabel(QPainter* painter, const QColor& colour, const QString& text, bool label);
    // Takes an item off the scene without an undo record; keepForUndo leaves it on the removed
    // list (the scene then owns it), otherwise this item keeps it alive.
    static void removeFromScene(CustomerGraphicsObject* item, bool keepForUndo);
    // A generated zone leaves the scene (to its removed items) with its signs.
    static void dropGeneratedZone(QPointer<GRoadWorkZone>& zone);
    // The source zone's record, or null.
    RoadWorkZone* sourceRecord() const;
    // Road piles of a remaining zone: the right border of its first lane between its ends,
    // and the two end piles per lane; the border points go to `line`/`line3D`.
    void remainRoadLine(QList<QPointF>& line, QList<QVector3D>& line3D) const;
    void appendRemainEndPiles();
    long newId(const QString& table) const;

    Reconstruction* mpReconstruction = nullptr; // owned
    // The zones and the limited zone may be released by the scene first: the pointers forget
    // deleted items.
    QPointer<GRoadWorkZone> mpRoadWorkZone; // kept alive here while borrowed (off every list)
    QPointer<GRoadWorkZone> mpBorrowedRoadWorkZone;
    QPointer<GRoadWorkZone> mpRemainRoadWorkZone;
    QPointer<GLimitedZone> mpLimitedZone;
    ISection* mpRoad = nullptr;
    ISection* mpBorrowedRoad = nullptr;
    QPolygonF mPolygon;
    int miBorrowedNum = 1;
    double mrPassagewayStart = 0;
    double mrPassagewayEnd = 0;
    double mrRestLength = 0;
    QList<LanePoints> mlLanePoints;
    QList<QVector3D> mlCenterPoints;
    int miStartCurveCount = 0;
    int miEndCurveCount = 0;
    QList<QPointF> mlRightEdge;
    QList<QPointF> mlRoadEdge;
    QList<QPointF> mlLeftEdge;
    QList<QPointF> mlPileRightEdge;
    QList<QPointF> mlPileRoadEdge;
    QList<QVector3D> mlLeftEdge3D;
    QList<QVector3D> mlRightEdge3D;
    QList<QVector3D> mlRoadEdge3D;
    QList<HerringbonePile*> mlLeftPiles; // owned
    QList<HerringbonePile*> mlRightPiles;
    QList<HerringbonePile*> mlRoadPiles;
    QGraphicsPathItem* mpLeftPileLine = nullptr; // children
    QGraphicsPathItem* mpRightPileLine = nullptr;
    QGraphicsPathItem* mpRoadPileLine = nullptr;
    QList<LanePoints> mlOriginLanePoints;
    bool mbDeferBorrow = false;
    double mrBaseZ = 0;
    std::atomic<bool> mbPassagewayClosed{false};
    std::atomic<bool> mbRevertedInSimu{false};
    bool mbLinkWithoutPointJson = false;
    int miSkippedVertices = 0;
    bool mbHoldsSourceZone = false; // the source zone is off the scene, alive through this item
    IdSource mIdSource;
};
