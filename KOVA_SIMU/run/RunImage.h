// The network as the driving threads read it during a run, taken from the scene and read-only
// while vehicles are driven:
//  - every lane and lane connector (a "path") by a dense index: the lanes link after link in the
//    scene's order, each link's lanes in their order, then the lane connectors connector after
//    connector; with its centre line (a lane connector's shares its own), its width (lanes), the
//    speed limits of its road, the paths that follow it and those that lead to it, the signal
//    lamps and reduced-speed areas standing on it and, for a lane, the lane connectors that end
//    on it, each in the order the scene lists them;
//  - every link and connector (a "road") by a dense index, with its paths and, for a link, the
//    first decision point of the scene's list that stands on it and every decision point on it
//    with its distance from the link's start (what GDecisionPoint::distance() answered);
//  - what else stands on a road or path, each kind in the order the step searched the scene for
//    it (RunImageStanding.cpp): the scene's event objects on a road; for a link, each bus line's
//    stations on it; every vehicle detector with the lane it watches;
//  - for a lane connector, the points where other lane connectors cross it (the scene's
//    relations), nearest to its start first, each with its distance along the centre line;
//  - the scene's lists of what the run's passes go through (links and connectors, departure and
//    decision points, routings, bus lines, lamps, signal controllers, crosswalk lights and the
//    four kinds of detector), each as the scene listed it (RunImageItems.cpp).
// The interface pointers of these objects (as a plug-in or a vehicle's position holds them) are
// found in an address table: what a dynamic_cast from an interface to the scene item answers,
// without one. An object the image does not hold (one made after the image was taken, a test's
// stand-in) is answered by the cast, as before.
//
// The manager thread builds the image at a run's start and, between batches (before the batch's
// generation, lamp and detector passes, and again before the lane lists), builds it again when
// the scene's links, connectors, lanes, lane connectors, lamps, the lists of RunImageItems.h or
// what else stands on them changed (a plug-in, script or model that builds during the run, or
// changes an area's or lamp's lane), when any lane's or lane connector's centre line or segment
// data was written since (GLane::centreLineChanges()), or when a decision point's distance may
// answer otherwise (the point moved or got another record or link, its link another middle lane).
// A replaced image stays allocated for the next kRetiredKept replacements (the driving threads
// read the image anew in every call and hold none across batches; a reader on another thread, the
// window or a script, holds one for the length of one call), and the last until the next run
// starts.
#pragma once
#include <QList>
#include <QPointF>
#include <QVector>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "KovaSimuGlobal.h"

class CrossPointInfo;
class CustomerGraphicsObject;
class DecisionPoint;
class GBusLine;
class GBusStation;
class GConnector;
class GDecisionPoint;
class GDeparturePoint;
class GRouting;
class GVehicleDrivInfoCollector;
class GVehicleQueueCounter;
class GVehicleTravelDetector;
class SignalController;
class TGraphicsTrafficLightItem;
class GLane;
class GLaneConnector;
class GLink;
class GReduceSpeedArea;
class GSignalLamp;
class GVehicleDetector;
class VehicleDetector;
class GraphicsScene;
class IConnector;
class ILane;
class ILaneConnector;
class ILaneObject;
class ILink;
class ISection;

namespace runimage {

// A point where another lane connector crosses a lane connector, as the scene's relations list it.
struct Crossing
{
    CrossPointInfo* info = nullptr;
    QPointF point;    // info->point when the image was taken, pixels
    double along = 0; // from the lane connector's start along its centre line to the point, pixels
    // The lane connector that crosses (info->otherGlc when the image was taken) and its path index
    // (-1 when the image does not hold it): the conflict as an index into the image's paths.
    GLaneConnector* other = nullptr;
    int otherPath = -1;
};

// A lane or lane connector.
struct KOVA_SIMU_EXPORT Path
{
    ILaneObject* object = nullptr;
    GLane* lane = nullptr;                   // set for a lane
    GLaneConnector* laneConnector = nullptr; // set for a lane connector
    int road = -1;                           // index of its link or connector
    QVector<QPointF> centre;                 // centre line, pixels, in the direction of travel
    double width = 0;                        // pixels; 0 for a lane connector
    double limitSpeed = 0;                   // its road's, as stored
    double minSpeed = 0;                     // its road's, as stored
    QVector<int> successors;                 // lane: the lane connectors leaving it; lane connector: its to-lane
    QVector<int> predecessors;               // lane: the lane connectors ending on it; lane connector: its from-lane
    QVector<GSignalLamp*> lamps;             // the lamps standing on it, in the scene's order
    QVector<GReduceSpeedArea*> reduceSpeedAreas; // the areas on it, as the scene lists them
    QVector<GLaneConnector*> merging;            // lane: the lane connectors ending on it, as the scene lists them
    // Lane connector: the scene's list of the points crossing it (GraphicsScene::lCrossPointInfo,
    // null without one), its records with their points in the list's order (null records left
    // out: what tells whether the list still holds the same) and the crossings sorted by their
    // distance along it, points at the same distance in the list's order.
    const QList<CrossPointInfo*>* crossingList = nullptr;
    int crossingListSize = 0;
    struct ListedCrossing
    {
        CrossPointInfo* info = nullptr;
        QPointF point; // info->point when the image was taken, pixels
    };
    std::vector<ListedCrossing> crossingsListed;
    std::vector<Crossing> crossingsAlong;
    // The centre line the distances were measured on, sharing the lane connector's own list: while
    // the lane connector keeps that list unchanged the comparison is one of two pointers (a change
    // gives the lane connector a list of its own, which compares point by point).
    QVector<QPointF> crossingCentre;
};

// A link or connector.
struct KOVA_SIMU_EXPORT Road
{
    ISection* section = nullptr;
    GLink* link = nullptr;
    GConnector* connector = nullptr;
    QVector<int> paths;                      // a link's lanes in their order, a connector's lane connectors in theirs
    GDecisionPoint* decisionPoint = nullptr; // link: the first decision point of the scene's list on it
    // The scene's items on it (road-work, accident and limited zones among them), as the scene's
    // road relation lists them for it (GraphicsScene::mhCustomerItemOnRoad.values).
    QVector<CustomerGraphicsObject*> eventObjects;
    // Link: each bus line of the scene that has a station on it, in the scene's order of lines,
    // with those stations in the line's order (GBusLine::busStationOnLink).
    struct LineStations
    {
        GBusLine* line = nullptr;
        QVector<GBusStation*> stations;
    };
    QVector<LineStations> busStations;
    // Link: each decision point of the scene on it, in the scene's order, with its distance from
    // the link's start as GDecisionPoint::distance() answered when the image was taken (pixels;
    // -1 when it found none). The image is taken anew between batches when that answer may
    // differ (see Image::isOutOf), so during a batch the kept value is the point's answer.
    struct PointFromStart
    {
        GDecisionPoint* point = nullptr;
        double fromStart = -1;
    };
    std::vector<PointFromStart> pointsFromStart;
    // The kept distance of the point from the link's start; null for a point the road does not hold.
    const double* fromStartOf(const GDecisionPoint* point) const
    {
        for (const PointFromStart& held : pointsFromStart)
            if (held.point == point)
                return &held.fromStart;
        return nullptr;
    }
};

// A vehicle detector of the scene with the lane it watches (VehicleDetectorSimulator::detectionLane).
struct WatchedLane
{
    GVehicleDetector* detector = nullptr;
    GLane* lane = nullptr; // null: none (on a lane connector, no such link or lane)
};

class KOVA_SIMU_EXPORT Image
{
public:
    // Everything the scene holds now (the scene's lists; a null scene gives an empty image).
    explicit Image(GraphicsScene* scene);

    // A number no other image of this process has had (from 1): what a reader that remembers an
    // answer of the image compares, since a new image may be allocated where a freed one stood.
    std::uint64_t serial() const { return mSerial; }

    const std::vector<Path>& paths() const { return mPaths; }
    const std::vector<Road>& roads() const { return mRoads; }
    // The index of the lane object, -1 when the image does not hold it.
    int pathIndex(const ILaneObject* object) const;
    // The road of the section, null when the image does not hold it.
    const Road* road(const ISection* section) const;

    // The scene items behind interface pointers the image holds; null for one it does not hold.
    GLink* link(const ILink* link) const;
    // The road behind a link's interface pointer; null for one it does not hold.
    const Road* linkRoad(const ILink* link) const;
    GConnector* connector(const IConnector* connector) const;
    GLane* lane(const ILane* lane) const;
    GLaneConnector* laneConnector(const ILaneConnector* laneConnector) const;

    // Whether the scene's roads, paths, lamps, areas, decision points (or what their distances
    // were measured from), event objects, bus lines' stations or vehicle detectors differ from
    // those the image was taken from.
    bool isOutOf(GraphicsScene* scene) const;
    // Whether the scene's road relation held no item when the image was taken.
    bool noEventObjects() const { return mSceneEventObjects.empty(); }
    // Whether the bus line is one of the scene's lines the image was taken with.
    bool holdsBusLine(const GBusLine* line) const;
    // The scene's vehicle detectors in its order, each with the lane it watches.
    const std::vector<WatchedLane>& vehicleDetectors() const { return mVehicleDetectors; }

    // The scene's lists as they were when the image was taken (nulls kept, in the scene's order).
    const QList<GLink*>& links() const { return mSceneLinks; }
    const QList<GConnector*>& connectors() const { return mSceneConnectors; }
    const QList<GDecisionPoint*>& decisionPoints() const { return mScenePoints; }
    const QList<GReduceSpeedArea*>& reduceSpeedAreas() const { return mSceneAreas; }
    const QList<GSignalLamp*>& signalLamps() const { return mSceneLamps; }
    const QList<GBusLine*>& busLines() const { return mSceneBusLines; }
    const QList<GVehicleDetector*>& vehicleDetectorItems() const { return mSceneVehicleDetectors; }
    struct Items
    {
        QList<GDeparturePoint*> departurePoints;
        QList<GRouting*> routings;
        QList<SignalController*> signalControllers;
        QList<TGraphicsTrafficLightItem*> crossWalkLights;
        QList<GVehicleDrivInfoCollector*> dataCollectors;
        QList<GVehicleQueueCounter*> queueCounters;
        QList<GVehicleTravelDetector*> travelDetectors;
    };
    const Items& items() const { return mItems; }

private:
    struct Entry
    {
        const void* key = nullptr;
        int path = -1;
        int road = -1;
    };
    // A path of the road (its lane object and the lane's or lane connector's own interface as
    // keys), and a road (its section and its link's or connector's own interface as keys).
    void addPath(Road& road, Path path, const void* interfaceKey);
    void addRoad(Road road, const void* interfaceKey);
    void addKey(const void* key, int path, int road);
    void buildTable();
    const Entry* find(const void* key) const;
    // What stands on the roads and paths besides lamps and areas: taken once the roads and paths
    // are in, and whether the scene's differ now (RunImageStanding.cpp).
    void takeStanding(GraphicsScene* scene);
    bool standingIsOutOf(GraphicsScene* scene) const;
    // The lists of Items: taken with the rest, and whether the scene's differ now (RunImageItems.cpp).
    void takeItems(GraphicsScene* scene);
    bool itemsAreOutOf(GraphicsScene* scene) const;

    std::uint64_t mSerial = 0;
    std::vector<Path> mPaths;
    std::vector<Road> mRoads;
    std::vector<Entry> mEntries;
    std::vector<Entry> mTable; // open addressing, a power of two long, at most half full
    unsigned mShift = 64;
    // What the image was taken from, to tell whether the scene changed since.
    QList<GLink*> mSceneLinks;
    QList<GConnector*> mSceneConnectors;
    QList<GLane*> mSceneLanes;
    QList<GLaneConnector*> mSceneLaneConnectors;
    QList<GSignalLamp*> mSceneLamps;
    QVector<ILaneObject*> mLampObjects; // each lamp's lane object when the image was taken
    // GSignalLamp::laneObjectChanges() and GReduceSpeedArea::laneObjectChanges() before the lane
    // objects were read: while both stand, no lamp or area was given another lane object since.
    std::uint64_t mLampChanges = 0;
    std::uint64_t mAreaChanges = 0;
    // GLane::centreLineChanges() before any line was read: while it stands, every path's centre
    // line is its lane's or lane connector's own, and so are the lines and segment data the
    // decision points' distances and the crossings' distances were measured on.
    std::uint64_t mLineChanges = 0;
    QList<GReduceSpeedArea*> mSceneAreas;
    QVector<ILaneObject*> mAreaObjects; // each area's lane object when the image was taken
    QList<GDecisionPoint*> mScenePoints;
    QVector<ILink*> mPointLinks; // each decision point's link when the image was taken
    // What each decision point's kept distance was measured from, in mScenePoints' order: its
    // record and the record's place and its link's middle lane (that lane's centre line and
    // segment data stand while mLineChanges does).
    struct PointPlace
    {
        const DecisionPoint* record = nullptr;
        double x = 0;
        double y = 0;
        GLane* lane = nullptr;
    };
    std::vector<PointPlace> mPointPlaces;
    void takePointPlaces();
    bool pointDistancesAreOutOf() const;
    // The scene's road relation of its items as it was iterated when the image was taken.
    std::vector<std::pair<ISection*, CustomerGraphicsObject*>> mSceneEventObjects;
    // The scene's bus lines (and the same sorted, to tell whether the image holds one), each
    // line's stations and each of those stations' link when the image was taken.
    QList<GBusLine*> mSceneBusLines;
    std::vector<const GBusLine*> mBusLinesSorted;
    std::vector<QList<GBusStation*>> mLineStations;
    std::vector<GLink*> mLineStationLinks;
    // The scene's vehicle detectors, and what each one's lane was found from: its record's place
    // and the link of that id.
    QList<GVehicleDetector*> mSceneVehicleDetectors;
    std::vector<WatchedLane> mVehicleDetectors;
    struct DetectorPlace
    {
        const VehicleDetector* record = nullptr;
        bool onLink = false;
        long roadId = 0;
        int laneNumber = 0;
        GLink* link = nullptr;
    };
    std::vector<DetectorPlace> mDetectorPlaces;
    Items mItems;
};

namespace detail {
extern KOVA_SIMU_EXPORT std::atomic<const Image*> gCurrent;

// The last pointer whose link the calling thread found in an image: a vehicle's step asks for the
// link of its own road a few dozen times, and the table's probe costs more than this comparison.
struct LinkMemo
{
    const void* key;
    GLink* link;
    std::uint64_t serial; // of the image that answered; 0: none
    const Road* road;     // the image's road of the key (its link or connector)
};
// One for sections (gLink(ISection*)), one for link interfaces (gLink(ILink*)); in RunImage.cpp.
extern KOVA_SIMU_STEP_THREAD LinkMemo tSectionLinkMemo KOVA_SIMU_STEP_TLS;
extern KOVA_SIMU_STEP_THREAD LinkMemo tInterfaceLinkMemo KOVA_SIMU_STEP_TLS;
// gLink past the memo: the image's table, else the cast (an answer of the image is remembered).
KOVA_SIMU_EXPORT GLink* gLinkLookedUp(ISection* section);
KOVA_SIMU_EXPORT GLink* gLinkLookedUp(ILink* link);

// The road of the section past the memo: the image's table (an answer is remembered).
KOVA_SIMU_EXPORT const Road* roadLookedUp(ISection* section);

// The memo's answer when it holds the key for the run's current image, else null.
inline GLink* rememberedLink(const LinkMemo& memo, const void* key)
{
    if (key && memo.key == key)
        if (const Image* image = gCurrent.load(std::memory_order_acquire)) // as current() reads it
            if (memo.serial == image->serial())
                return memo.link;
    return nullptr;
}
} // namespace detail

// Manager thread, while no vehicle is driven: at a run's start, the image of the scene.
KOVA_SIMU_EXPORT void build(GraphicsScene* scene);
// Between batches: a new image when the scene changed since the last; true when one was built.
KOVA_SIMU_EXPORT bool refresh(GraphicsScene* scene);
// At a run's end, once every worker has stopped: no image is read any more (the last stays
// allocated until the next run's start).
KOVA_SIMU_EXPORT void clear();
// How many replaced images stay allocated beside the current one.
constexpr int kRetiredKept = 8;
// How many images are allocated now (the current one and those kept).
KOVA_SIMU_EXPORT int allocatedImages();

// The image of the run, null outside a run.
inline const Image* current()
{
    return detail::gCurrent.load(std::memory_order_acquire);
}

// The scene items behind interface pointers: from the run's image, by the cast for an object the
// image does not hold and outside a run. Null for null and for another kind of object.
inline GLink* gLink(ILink* link);
inline GLink* gLink(ISection* section);
KOVA_SIMU_EXPORT GConnector* gConnector(IConnector* connector);
KOVA_SIMU_EXPORT GConnector* gConnector(ISection* section);
KOVA_SIMU_EXPORT GLane* gLane(ILane* lane);
KOVA_SIMU_EXPORT GLaneConnector* gLaneConnector(ILaneConnector* laneConnector);

// The lamps standing on the lane object as the run's image holds them; null outside a run and
// for a lane object the image does not hold (then the scene is asked).
KOVA_SIMU_EXPORT const QVector<GSignalLamp*>* lampsOn(const ILaneObject* object);
// The same for the reduced-speed areas on a lane object and the lane connectors ending on a lane.
KOVA_SIMU_EXPORT const QVector<GReduceSpeedArea*>* reduceSpeedAreasOn(const ILaneObject* object);
KOVA_SIMU_EXPORT const QVector<GLaneConnector*>* mergingOnto(const GLane* lane);
// The scene's items on the section (its event objects) as the run's image holds them; null
// outside a run and for a section the image does not hold (then the scene is asked). An image
// taken while the relation held none answers an empty list for every section without looking
// it up (the relation is compared between batches, so the scene's answer is empty as well).
KOVA_SIMU_EXPORT const QVector<CustomerGraphicsObject*>* eventObjectsOn(ISection* section);
// The line's stations on the link, in the line's order, as the run's image holds them; null
// outside a run and for a line or link the image does not hold (then the line is asked).
KOVA_SIMU_EXPORT const QVector<GBusStation*>* busStationsOn(const GBusLine* line, const ISection* link);
// The scene's vehicle detectors with the lanes they watch as the run's image holds them; null
// outside a run (then each detector's lane is found anew).
KOVA_SIMU_EXPORT const std::vector<WatchedLane>* vehicleDetectors();
// The points crossing the lane connector, nearest to its start first, with their distances along
// it, when the run's image holds them as the scene has them now: the same list (infos, the scene's
// lCrossPointInfo), the same records at the same points and the same centre line (centre, the
// lane connector's centerPoints). Null otherwise (outside a run, for a lane connector the image
// does not hold, after the scene changed them): then the caller measures them.
KOVA_SIMU_EXPORT const std::vector<Crossing>* crossingsAlong(const GLaneConnector* laneConnector,
                                                             const QList<CrossPointInfo*>* infos,
                                                             const QVector<QPointF>& centre);
// The road of the section in the run's image; null outside a run and for a section it does not hold.
KOVA_SIMU_EXPORT const Road* roadOf(const ISection* section);
// The same answer for a vehicle's step, from the memo gLink(section) fills: the road of the
// section it just asked for costs one comparison.
inline const Road* roadOfSection(ISection* section);

inline GLink* gLink(ILink* link)
{
    if (GLink* remembered = detail::rememberedLink(detail::tInterfaceLinkMemo, link))
        return remembered;
    return detail::gLinkLookedUp(link);
}

inline GLink* gLink(ISection* section)
{
    if (GLink* remembered = detail::rememberedLink(detail::tSectionLinkMemo, section))
        return remembered;
    return detail::gLinkLookedUp(section);
}

inline const Road* roadOfSection(ISection* section)
{
    const detail::LinkMemo& memo = detail::tSectionLinkMemo;
    if (section && memo.key == section)
        if (const Image* image = current())
            if (memo.serial == image->serial())
                return memo.road;
    return detail::roadLookedUp(section);
}

} // namespace runimage
