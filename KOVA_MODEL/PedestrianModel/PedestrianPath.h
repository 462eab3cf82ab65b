// A drawn pedestrian path: a start point (or a decision point, which makes it a local path), the
// middle points in walking order and an end point, all scene items inside pedestrian areas. The
// path owns its middle points, the handles between consecutive points (VirtualPedestrianPathPoint,
// dropped into an area to insert a middle point there) and its drawing (GPedestrianPath); the start
// and end points belong to the scene and are shared with other paths. Owned by the pedestrian
// manager; GUI thread only. Positions are scene pixels, the band's half-width metres.
#pragma once
#include <QColor>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPointer>

#include "IPedestrianPath.h"
#include "KovaModelGlobal.h"
#include "NetItemType.h"
#include "PedestrianPathData.h"
#include "TGraphicsPedestrianPathPoint.h"

class GPedestrianPath;
class IGraphicsRegionItem;
class PedestriansManager;
class TGraphicsPedestrianPathStartPoint;
class TGraphicsPedestrianPathEndPoint;

// The handle drawn on the middle of one segment of a path being edited; `index` is the segment's
// number (0 from the start point). Never stored, so it takes no id.
class KOVA_MODEL_EXPORT VirtualPedestrianPathPoint : public TGraphicsPedestrianPathPoint
{
    Q_OBJECT

public:
    enum { Type = NetItemType::GPedestrianPathVirtualPointType };

    explicit VirtualPedestrianPathPoint(IPedestrianPathConnectivityVerifier* verifier);

    int type() const override { return Type; }
    QPointF getScenePos(UnitOfMeasure unit = UnitOfMeasure::Default) override;

    int index = 0;
};

class KOVA_MODEL_EXPORT PedestrianPath : public QObject, public IPedestrianPath
{
    Q_OBJECT

public:
    static constexpr double DefaultLineWidth = 0.2; // m

    PedestrianPath(long id, TGraphicsPedestrianPathStartPoint* start, TGraphicsPedestrianPathEndPoint* end,
                   const QList<TGraphicsPedestrianPathPoint*>& middlePoints, PedestriansManager* manager);
    // Deletes the middle points, the handles and the drawing; the start and end points stay.
    ~PedestrianPath() override;
    PedestrianPath(const PedestrianPath&) = delete;
    PedestrianPath& operator=(const PedestrianPath&) = delete;

    // --- IPedestrianPath ---
    long getId() const override { return mlId; }
    IPedestrianPathPoint* getPathStartPoint() const override;
    IPedestrianPathPoint* getPathEndPoint() const override;
    QList<IPedestrianPathPoint*> getPathMiddlePoints() override;
    bool isLocalPath() const override;

    void setId(long id) { mlId = id; }
    TGraphicsPedestrianPathStartPoint* getStartPoint() const { return mpStartPoint; }
    TGraphicsPedestrianPathEndPoint* getEndPoint() const { return mpEndPoint; }
    QList<TGraphicsPedestrianPathPoint*> getMiddlePoints() const;
    // Start, middle points, end: the points in walking order.
    QList<TGraphicsPedestrianPathPoint*> sequence() const;
    QColor getColor() const { return mColor; }
    void setColor(const QColor& color);
    double getLineWidth() const { return mrLineWidth; }
    bool isPointsShown() const { return mbPointsShown; }
    GPedestrianPath* item() const { return mpItem; }
    PedestriansManager* manager() const { return mpManager; }
    const QList<QPointer<VirtualPedestrianPathPoint>>& virtualPoints() const { return mlVirtualPoints; }
    PedestrianPathData getDbData() const;

    // The band drawn for the path, half-width w (m). With trimAll every segment stops short of
    // both its points' discs, else only the path's two ends do.
    QPainterPath getLinePath(double w, bool trimAll) const;

    // A plain band, points and handles hidden.
    void showPath();
    // The path with its points and handles, after the manager has shown the paths of its start.
    void exclusiveShowPath();
    void hidePath();
    // Redraws a shown path the way it is shown.
    void updatePath();
    void setSelect();
    // Redraws the band with another half-width (m) without keeping it.
    void setLineWidth(double w);
    void onSceneScaleChanged(double factor);

    // Whether the path stays walkable with point p in area target. A handle of this path dropped
    // there inserts a new middle point in its place (and answers true).
    bool verifyConnectivity(TGraphicsPedestrianPathPoint* p, IGraphicsRegionItem* target);
    // Forgets a middle point that is going (it is not deleted here).
    void removePedestrianPathMiddlePoint(TGraphicsPedestrianPathPoint* p);

    // The item drawing the path tells its path that it goes (GPedestrianPath only).
    void itemDestroyed() { mpItem = nullptr; }

    // Plain members read by the 3D view and plug-ins; the run keeps its own routed copy.
    QList<int> getMustPassIndex() const { return mlMustPassIndex; }
    void setMustPassIndex(const QList<int>& indexes) { mlMustPassIndex = indexes; }
    QList<int> getQueueIndex() const { return mlQueueIndex; }
    void setQueueIndex(const QList<int>& indexes) { mlQueueIndex = indexes; }
    // The coarse route, scene pixels.
    QList<QPointF> getRoughPath() const { return mlRoughPath; }
    void setRoughPath(const QList<QPointF>& points) { mlRoughPath = points; }
    bool isBoardingPath() const { return mbBoardingPath; }
    void setIsBoardingPath(bool boarding) { mbBoardingPath = boarding; }

private:
    GPedestrianPath* ensureItem();
    void refreshVirtualPoints();

    long mlId;
    TGraphicsPedestrianPathStartPoint* mpStartPoint;              // not owned
    TGraphicsPedestrianPathEndPoint* mpEndPoint;                  // not owned
    QList<QPointer<TGraphicsPedestrianPathPoint>> mlMiddlePoints; // owned; children of their areas
    QList<QPointer<VirtualPedestrianPathPoint>> mlVirtualPoints;  // owned; scene top-level items
    PedestriansManager* mpManager;
    QColor mColor;
    GPedestrianPath* mpItem = nullptr; // owned, made at the first show
    double mrLineWidth = DefaultLineWidth;
    bool mbPointsShown = false;
    QList<int> mlMustPassIndex;
    QList<int> mlQueueIndex;
    QList<QPointF> mlRoughPath;
    bool mbBoardingPath = false;
};
