// The common part of every editable pedestrian area (rectangle, ellipse, triangle, fan, polygon,
// side walk, crosswalk, queue/stair region): id, layer, name, colour, role flags, elevation,
// expected speed factor and the move lock; the mapping to and from the PedestrianRegion record;
// the brush and the selection outline; the path points inside the area; and, before a run, the
// walkable scene path with its 2 m grid for fast point tests.
//
// Not a scene item itself: it works on the concrete area's shape item, given at construction
// (the concrete object itself). The concrete classes implement the region interfaces of the
// interface library by forwarding to the members here (KOVA_REGION_FORWARDS below).
//
// Threads: everything runs on the GUI thread, except containsScenePos, which the pedestrian
// simulation calls from its workers during a run (it only reads what the preparation before
// the run wrote). Units: positions and paths are scene pixels; elevation, layer height, the
// mesh cell size and the expected speed factor are metres or plain factors.
#pragma once
#include <QColor>
#include <QGraphicsItem>
#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <vector>

#include "KovaNetGlobal.h"
#include "PedestrianRegion.h"
#include "UnitOfMeasure.h"

class QAbstractGraphicsShapeItem;
class QPainter;
class RegionMessager;
class IPedestrianPathConnectivityVerifier;
class TGraphicsPedestrianPathStartPoint;
class TGraphicsPedestrianPathEndPoint;
class TGraphicsPedestrianPathPoint;
class TGraphicsPedestrianDecisionPoint;
class TGraphicsPolygonItem;

class KOVA_NET_EXPORT IGraphicsRegionItem
{
public:
    // `newId`: draw the next "PedestrianRegion" id and name the area after it; a region built
    // from a stored record passes false and takes its id from setDBData.
    IGraphicsRegionItem(QAbstractGraphicsShapeItem* item, bool newId);
    virtual ~IGraphicsRegionItem();
    IGraphicsRegionItem(const IGraphicsRegionItem&) = delete;
    IGraphicsRegionItem& operator=(const IGraphicsRegionItem&) = delete;

    // --- Own operations ---
    virtual double getLimitSpeedFactor();
    // The path point adders: null when the scene point lies outside the shape; otherwise a new
    // point, a child of the shape item at the point (item coordinates).
    virtual TGraphicsPedestrianPathStartPoint*
    addPedestrianPathStartPoint(IPedestrianPathConnectivityVerifier* verifier, QPointF scenePos);
    virtual TGraphicsPedestrianPathEndPoint* addPedestrianPathEndPoint(IPedestrianPathConnectivityVerifier* verifier,
                                                                       QPointF scenePos);
    virtual TGraphicsPedestrianPathPoint* addPedestrianPathPoint(IPedestrianPathConnectivityVerifier* verifier,
                                                                 QPointF scenePos);
    virtual TGraphicsPedestrianDecisionPoint* addPedestrianDecisionPoint(IPedestrianPathConnectivityVerifier* verifier,
                                                                         QPointF scenePos);
    // Re-lays a shape drawn from a dragged line (scene pixels); nothing for the others.
    virtual void setSceneLine(QLineF line);
    // The network scale changed by `factor` (new metres per pixel / old): every shape rescales.
    virtual void onSceneScaleChanged(double factor) = 0;
    // Walkable path (shape minus the given areas of the same layer) and its mesh; called by the
    // pedestrian model before a run.
    virtual void initCacheInfoBeforeSimuStart(QList<IGraphicsRegionItem*> others);
    virtual void restrictModify(bool restricted);

    // --- Region interface implementations (the concrete classes forward to these) ---
    virtual long getId();
    virtual QString getName();
    virtual void setName(QString name);
    virtual QColor getRegionColor();
    virtual void setRegionColor(QColor color);
    virtual QPointF getPosition(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void setPosition(QPointF scenePos, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual int getGType();
    virtual double getExpectSpeedFactor();
    virtual void setExpectSpeedFactor(double val);
    virtual double getElevation();
    virtual void setElevation(double elevation);
    virtual QPolygonF getPolygon();
    virtual long getLayerId();
    virtual void setLayerId(long id);
    virtual bool isObstacle();
    virtual void setObstacle(bool b);
    virtual bool isBoardingArea();
    virtual void setIsBoardingArea(bool b);
    virtual bool isAlightingArea();
    virtual void setIsAlightingArea(bool b);

    // --- Plain members ---
    bool isPassengerArea() { return isBoardingArea() && isAlightingArea(); }
    double getElevationWithLayerHeight() { return getElevation() + mrLayerHeight; }
    double getZValue() const;
    QRectF getSceneBoundingRect() const;
    QPainterPath getSceneShape() const;
    QAbstractGraphicsShapeItem* getItem() const { return mpItem; }
    // The layer manager's name for getItem().
    QGraphicsItem* graphicsItem();
    RegionMessager* getRegionMessager() { return mpRegionMessager; }
    bool isLocked() const { return mbLocked; }
    void setId(long id) { mlId = id; }
    // False for a new region whose id could not be drawn: its maker destroys it at once, so that
    // no region without an id enters the scene or the file.
    bool hasId() const { return mlId > 0; }
    double getLayerHeight() const { return mrLayerHeight; }
    void setLayerHeight(double height) { mrLayerHeight = height; }
    void setItemRotation(double degrees);
    // A new polygon area (new id) over this area's outline in scene pixels; null for an empty
    // outline. The caller owns it.
    TGraphicsPolygonItem* getPolygonItem();

    PedestrianRegion getDBData();
    void setDBData(PedestrianRegion* record);

    // Whether the scene point lies in the walkable area; false before the first preparation.
    bool containsScenePos(QPointF scenePos) const;
    const QRectF& walkableRect() const { return mWalkableRect; }
    const QPainterPath& walkableScenePath() const { return mWalkableScenePath; }
    // The finest mesh level: [column][row], 1 inside, 0 boundary, -1 outside.
    const std::vector<std::vector<int>>& meshGrid() const { return mMeshGrid; }
    double meshCellSize() const { return mrMeshCellSize; }
    // How many cells were tested against the path while the last mesh was built (the coarse
    // levels spare the rest).
    int meshCellTests() const { return miMeshCellTests; }

    // Shared step of every concrete itemChange; its result goes to the toolkit's itemChange.
    QVariant itemChange(QGraphicsItem::GraphicsItemChange change, const QVariant& value);
    // Sets the shape item's brush before the concrete paint draws (striped for obstacles).
    void itemPaint();
    // The red selection outline, after the concrete paint.
    void paintForSelection(QPainter* painter);
    // Keeps the path points fixed in the scene while the shape re-centres (offset in scene px).
    void resetPathPointPos(QPointF offset);

protected:
    // For areas whose shape item is a later base than this one: it is handed over from the
    // concrete constructor's body, once it exists.
    void attachShapeItem(QAbstractGraphicsShapeItem* item) { mpItem = item; }

    double mrOutlineWidth = 0; // pixels: 0.01 m at construction

private:
    void updateRelatedPaths();
    void meshing();
    template <class Point> Point* addPoint(IPedestrianPathConnectivityVerifier* verifier, QPointF scenePos);

    long mlId = 0;
    long mlLayerId = -1;
    QAbstractGraphicsShapeItem* mpItem = nullptr; // the concrete object itself
    QString mName;
    double mrExpectSpeedFactor = 1.0;
    QColor mRegionColor{"#AAA8B3"};
    QRectF mWalkableRect;
    QPainterPath mWalkableScenePath;
    bool mbObstacle = false;
    bool mbBoardingArea = false;
    bool mbAlightingArea = false;
    double mrElevation = 0;      // metres
    double mrLayerHeight = 0;    // metres
    double mrMeshCellSize = 2.0; // metres
    std::vector<std::vector<int>> mMeshGrid;
    int miMeshCellTests = 0;
    bool mbLocked = false;
    RegionMessager* mpRegionMessager = nullptr; // owned
};

// The operations of IPedestrianPathRegionBase, answered by IGraphicsRegionItem. The region
// interfaces reach the concrete class on their own branch, so each concrete area names them.
#define KOVA_PATH_REGION_BASE_FORWARDS                                                                                 \
    long getId() override                                                                                              \
    {                                                                                                                  \
        return IGraphicsRegionItem::getId();                                                                           \
    }                                                                                                                  \
    QString getName() override                                                                                         \
    {                                                                                                                  \
        return IGraphicsRegionItem::getName();                                                                         \
    }                                                                                                                  \
    void setName(QString name) override                                                                                \
    {                                                                                                                  \
        IGraphicsRegionItem::setName(name);                                                                            \
    }                                                                                                                  \
    QColor getRegionColor() override                                                                                   \
    {                                                                                                                  \
        return IGraphicsRegionItem::getRegionColor();                                                                  \
    }                                                                                                                  \
    void setRegionColor(QColor color) override                                                                         \
    {                                                                                                                  \
        IGraphicsRegionItem::setRegionColor(color);                                                                    \
    }                                                                                                                  \
    QPointF getPosition(UnitOfMeasure unit = UnitOfMeasure::Default) override                                          \
    {                                                                                                                  \
        return IGraphicsRegionItem::getPosition(unit);                                                                 \
    }                                                                                                                  \
    void setPosition(QPointF scenePos, UnitOfMeasure unit = UnitOfMeasure::Default) override                           \
    {                                                                                                                  \
        IGraphicsRegionItem::setPosition(scenePos, unit);                                                              \
    }                                                                                                                  \
    int getGType() override                                                                                            \
    {                                                                                                                  \
        return IGraphicsRegionItem::getGType();                                                                        \
    }                                                                                                                  \
    long getLayerId() override                                                                                         \
    {                                                                                                                  \
        return IGraphicsRegionItem::getLayerId();                                                                      \
    }                                                                                                                  \
    void setLayerId(long id) override                                                                                  \
    {                                                                                                                  \
        IGraphicsRegionItem::setLayerId(id);                                                                           \
    }

// KOVA_PATH_REGION_BASE_FORWARDS plus IPedestrianRegion (but getPolygon, which every shape
// answers itself).
#define KOVA_REGION_FORWARDS                                                                                           \
    KOVA_PATH_REGION_BASE_FORWARDS                                                                                     \
    double getExpectSpeedFactor() override                                                                             \
    {                                                                                                                  \
        return IGraphicsRegionItem::getExpectSpeedFactor();                                                            \
    }                                                                                                                  \
    void setExpectSpeedFactor(double val) override                                                                     \
    {                                                                                                                  \
        IGraphicsRegionItem::setExpectSpeedFactor(val);                                                                \
    }                                                                                                                  \
    double getElevation() override                                                                                     \
    {                                                                                                                  \
        return IGraphicsRegionItem::getElevation();                                                                    \
    }                                                                                                                  \
    void setElevation(double elevation) override                                                                       \
    {                                                                                                                  \
        IGraphicsRegionItem::setElevation(elevation);                                                                  \
    }

// KOVA_REGION_FORWARDS plus IObstacleRegion and IPassengerRegion.
#define KOVA_FLAGGED_REGION_FORWARDS                                                                                   \
    KOVA_REGION_FORWARDS                                                                                               \
    bool isObstacle() override                                                                                         \
    {                                                                                                                  \
        return IGraphicsRegionItem::isObstacle();                                                                      \
    }                                                                                                                  \
    void setObstacle(bool b) override                                                                                  \
    {                                                                                                                  \
        IGraphicsRegionItem::setObstacle(b);                                                                           \
    }                                                                                                                  \
    bool isBoardingArea() override                                                                                     \
    {                                                                                                                  \
        return IGraphicsRegionItem::isBoardingArea();                                                                  \
    }                                                                                                                  \
    void setIsBoardingArea(bool b) override                                                                            \
    {                                                                                                                  \
        IGraphicsRegionItem::setIsBoardingArea(b);                                                                     \
    }                                                                                                                  \
    bool isAlightingArea() override                                                                                    \
    {                                                                                                                  \
        return IGraphicsRegionItem::isAlightingArea();                                                                 \
    }                                                                                                                  \
    void setIsAlightingArea(bool b) override                                                                           \
    {                                                                                                                  \
        IGraphicsRegionItem::setIsAlightingArea(b);                                                                    \
    }
