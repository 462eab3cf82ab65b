// The drawn pedestrian network of the scene (gpScene) as a run of the pedestrian model sees it:
// the scene's areas converted to metres with the network scale, its start and decision points,
// the manager's paths and the crosswalks with their lights. Its prepare, at run start in the GUI
// thread, takes everything from the items; during the run the pedestrian tasks only ask the
// prepared areas whether they hold a position, and the manager thread draws start positions and
// reads light colours (both written under the items' own rules). Owned by the pedestrian model.
#pragma once
#include <QHash>
#include <QList>
#include <memory>
#include <vector>

#include "KovaModelGlobal.h"
#include "PedestrianNetworkSource.h"
#include "WalkableArea.h"

class IGraphicsRegionItem;
class PedestriansManager;
class TGraphicsPedestrianPathStartPoint;

// One scene area in metres; the values are taken when it is made, so the run never asks the item
// but for containsScenePos.
class KOVA_MODEL_EXPORT SceneWalkableArea : public IWalkableArea
{
public:
    SceneWalkableArea(IGraphicsRegionItem* region, double metresPerPixel);

    long areaId() const override { return mId; }
    long layerId() const override { return mLayerId; }
    double elevation() const override { return mElevation; }
    QPainterPath outline() const override { return mOutline; }
    bool isObstacle() const override { return mbObstacle; }
    double speedFactor() const override { return mSpeedFactor; }
    double zValue() const override { return mZValue; }
    bool containsPos(const QPointF& pos) const override;
    IPedestrianRegion* regionInterface() const override { return mpInterface; }
    bool isBoardingArea() const override { return mbBoarding; }
    bool isAlightingArea() const override { return mbAlighting; }
    IGraphicsRegionItem* region() const { return mpRegion; }

private:
    IGraphicsRegionItem* mpRegion;
    IPedestrianRegion* mpInterface;
    double mrScale; // m per pixel
    long mId;
    long mLayerId;
    double mElevation;
    bool mbObstacle;
    double mSpeedFactor;
    double mZValue;
    bool mbBoarding;
    bool mbAlighting;
    QPainterPath mOutline; // m
};

class KOVA_MODEL_EXPORT ScenePedestrianNetwork : public IPedestrianNetworkSource
{
public:
    explicit ScenePedestrianNetwork(PedestriansManager* manager) : mpManager(manager) {}

    void prepare() override;
    QList<IWalkableArea*> areas() const override;
    QList<PedestrianStartPointInfo> startPoints() const override { return mStartPoints; }
    QList<PedestrianRouteInfo> paths() const override { return mPaths; }
    QPointF randomStartPosition(long startPointId, QRandomGenerator& random) const override;
    QList<CrossWalkView> crossWalks() const override { return mCrossWalks; }
    QHash<long, TGraphicsCrossWalkItem*> crossWalkItems() const override { return mhCrossWalkItems; }
    QList<PedestrianBusStationInfo> busStations() const override { return mBusStations; }
    QList<PedestrianBoardingAreaInfo> boardingAreas() const override { return mBoardingAreas; }
    QList<IGraphicsRegionItem*> regionItems() const override { return mRegionItems; }
    QList<IGraphicsRegionItem*> obstacleItems() const override { return mObstacleItems; }

private:
    PedestriansManager* mpManager;
    double mrScale = 1; // m per pixel, taken at prepare
    std::vector<std::unique_ptr<IWalkableArea>> mAreas;
    QList<PedestrianStartPointInfo> mStartPoints;
    QHash<long, TGraphicsPedestrianPathStartPoint*> mhStartPointItems;
    QList<PedestrianRouteInfo> mPaths;
    QList<CrossWalkView> mCrossWalks;
    QHash<long, TGraphicsCrossWalkItem*> mhCrossWalkItems;
    QList<PedestrianBusStationInfo> mBusStations;
    QList<IGraphicsRegionItem*> mRegionItems;
    QList<IGraphicsRegionItem*> mObstacleItems;
    QList<PedestrianBoardingAreaInfo> mBoardingAreas;
};
