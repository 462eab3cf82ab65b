// The eight map tools that draw pedestrian areas with the right mouse button: six draw an area
// from the line dragged from the press (rectangle, ellipse, triangle, fan, crosswalk, stair), the
// polygon and side-walk tools collect right clicks and finish on a left click. A new area starts
// from the attributes of the last area of its kind the user opened in its dialog, enters the scene
// and the scene's list of its kind, and, with the pedestrian model active, joins a layer. No undo
// records, no keys, no snapping. Owned by the main window; GUI thread. Positions in scene pixels,
// lengths in metres where named so.
#pragma once
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <functional>

#include "GMapTool.h"
#include "GraphicsScene.h"
#include "KovaWinGlobal.h"

class IGraphicsRegionItem;
class QGraphicsItem;
class QGraphicsPathItem;
class TGraphicsCrossWalkItem;
class TGraphicsEllipseItem;
class TGraphicsFanShapeItem;
class TGraphicsPolygonItem;
class TGraphicsQueueRegionItem;
class TGraphicsRectItem;
class TGraphicsSideWalkItem;
class TGraphicsTriangleItem;

// What the tools share: the template lookup and the registration of a new area.
class KOVA_WIN_EXPORT PedestrianAreaTool : public GMapTool
{
    Q_OBJECT

public:
    // The last area of an item type opened in the area dialog (null when none).
    using RegionTemplate = std::function<IGraphicsRegionItem*(int type)>;

    explicit PedestrianAreaTool(RegionTemplate regionTemplate);
    bool isEditTool() override { return true; }

protected:
    static QPointF scenePos(QMouseEvent* event);
    // The dialog's last area of the type when it is an Item still in the scene's list.
    template <class Item> Item* templateOf(int type, const QList<Item*>& list) const;
    // Expected speed factor and elevation.
    static void copyRegionAttributes(IGraphicsRegionItem* from, IGraphicsRegionItem* to);
    // Into the scene, the scene's list, and with the pedestrian model onto a layer.
    template <class Item> static void registerArea(Item* item, QList<Item*>& list);
    // True when the new area has an id; otherwise destroys it and tells the user (false).
    static bool keepsIdOrDrops(IGraphicsRegionItem* area);

    RegionTemplate mRegionTemplate;
};

// A drag tool: the area follows the line from the right press to the cursor once it is longer than
// the minimum length.
template <class Item> class PedestrianDragAreaTool : public PedestrianAreaTool
{
public:
    PedestrianDragAreaTool(RegionTemplate regionTemplate, QList<Item*> GraphicsScene::*list, double minMetres,
                           bool atPress);
    int type() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    QPolygonF mlDragPoints;    // the press point while dragging
    Item* mpNewItem = nullptr; // the area being drawn

protected:
    virtual void copyTemplate(Item* item);
    virtual bool releasesOnAnyButton() const { return false; }

private:
    QList<Item*> GraphicsScene::*mpList;
    double mrMinMetres;
    bool mbAtPress; // the fan's position is its apex, the press point
};

class KOVA_WIN_EXPORT GMapToolAddPedestrianRectArea : public PedestrianDragAreaTool<TGraphicsRectItem>
{
public:
    explicit GMapToolAddPedestrianRectArea(RegionTemplate regionTemplate = {});
};

class KOVA_WIN_EXPORT GMapToolAddPedestrianEllipseArea : public PedestrianDragAreaTool<TGraphicsEllipseItem>
{
public:
    explicit GMapToolAddPedestrianEllipseArea(RegionTemplate regionTemplate = {});
};

class KOVA_WIN_EXPORT GMapToolAddPedestrianTriangleArea : public PedestrianDragAreaTool<TGraphicsTriangleItem>
{
public:
    explicit GMapToolAddPedestrianTriangleArea(RegionTemplate regionTemplate = {});
};

class KOVA_WIN_EXPORT GMapToolAddPedestrianFanShapeArea : public PedestrianDragAreaTool<TGraphicsFanShapeItem>
{
public:
    explicit GMapToolAddPedestrianFanShapeArea(RegionTemplate regionTemplate = {});
};

class KOVA_WIN_EXPORT GMapToolAddPedestrianCrossWalk : public PedestrianDragAreaTool<TGraphicsCrossWalkItem>
{
public:
    explicit GMapToolAddPedestrianCrossWalk(RegionTemplate regionTemplate = {});

protected:
    void copyTemplate(TGraphicsCrossWalkItem* item) override;
};

class KOVA_WIN_EXPORT GMapToolAddPedestrianQueueArea : public PedestrianDragAreaTool<TGraphicsQueueRegionItem>
{
public:
    // The stair the stair dialog was last opened on (null when none).
    using StairTemplate = std::function<TGraphicsQueueRegionItem*()>;
    explicit GMapToolAddPedestrianQueueArea(StairTemplate stairTemplate = {});

protected:
    void copyTemplate(TGraphicsQueueRegionItem* item) override;
    bool releasesOnAnyButton() const override { return true; }

private:
    StairTemplate mStairTemplate;
};

// Right clicks collect points, shown with round markers and an open outline; a left click makes
// the polygon (at least 3 points, not self-intersecting, else a warning after 150 ms).
class KOVA_WIN_EXPORT GMapToolAddPedestrianPolygonArea : public PedestrianAreaTool
{
    Q_OBJECT

public:
    explicit GMapToolAddPedestrianPolygonArea(RegionTemplate regionTemplate = {});
    ~GMapToolAddPedestrianPolygonArea() override;
    int type() override;
    void mousePressEvent(QMouseEvent* event) override;

    // Whether a segment crosses a later non-adjacent one away from their end points (the closing
    // edge is not tested; three points or fewer never cross).
    static bool isSelfIntersecting(const QPolygonF& points);

    bool mbDrawing = false;
    QPolygonF mlPoints;
    QList<QGraphicsItem*> mlVertexMarkers;
    QGraphicsPathItem* mpOutline = nullptr;

protected:
    // A right click: a point more, the markers drawn again.
    void addPoint(QPointF scenePoint);
    // Whether the press is the left click that ends a drawing (which it then ends).
    bool endsDrawing(QMouseEvent* event);
    void rebuildMarkers();
    // Forgets the points and takes the markers and the outline out of the scene.
    void endDrawing();
};

// Right clicks collect the centre line, the cursor previews the band; a left click makes the side
// walk (at least 2 points).
class KOVA_WIN_EXPORT GMapToolAddPedestrianSideWalk : public GMapToolAddPedestrianPolygonArea
{
    Q_OBJECT

public:
    explicit GMapToolAddPedestrianSideWalk(RegionTemplate regionTemplate = {});
    int type() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    TGraphicsSideWalkItem* mpTemplate = nullptr;
};
