/*
 * Builds ready-to-run sample networks inside the open network: a signalled crossroads, a grid of
 * such crossings, a toll plaza, a street with roadside parking and a pedestrian crossing with a
 * bus stop. Each builder runs prepare, then makes links and joins them with connectors, because
 * signals, demand and detectors refer to links and lanes that must exist already. What gets made
 * is collected in a SampleNetwork, whose error text tells the caller which step failed; earlier
 * steps are not undone here. StreetGrid carries the crossroads and the grids, straightLink and
 * joinLinks the other layouts.
 */
#include "SampleNets.h"

#include "IParkingDecisionPoint.h"
#include "IParkingRegion.h"
#include "IParkingRouting.h"
#include "IdAllocator.h"

#include <QPointF>
#include <QVector3D>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "BusStationLine.h"
#include "Configuration.h"
#include "Connector.h"
#include "DBTools.h"
#include "GConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "IBusLine.h"
#include "IBusStation.h"
#include "IBusStationLine.h"
#include "IConnector.h"
#include "ICrosswalkSignalLamp.h"
#include "IDecisionPoint.h"
#include "IDispatchPoint.h"
#include "IJunction.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "IPedestrianCrossWalkRegion.h"
#include "IPedestrianPath.h"
#include "IPedestrianPathPoint.h"
#include "IPedestrianRectRegion.h"
#include "IPedestrianSideWalkRegion.h"
#include "IRoadWorkZone.h"
#include "IRouting.h"
#include "ISignalController.h"
#include "ISignalLamp.h"
#include "ISignalPhase.h"
#include "ISignalPlan.h"
#include "ITollDecisionPoint.h"
#include "ITollLane.h"
#include "ITollRouting.h"
#include "IVehicleDrivInfoCollector.h"
#include "IVehicleQueueCounter.h"
#include "IVehicleTravelDetector.h"
#include "KovaDbGlobals.h"
#include "KovaValueRecords.h"
#include "Link.h"
#include "Net.h"
#include "NetBuilder.h"
#include "NetInterface.h"
#include "OnlineRecords.h"
#include "PassengerArriving.h"
#include "SpecialWords.h"

namespace samplenets {

// The type is looked up in the network by this exact text, so a changed text makes the next build
// create another type instead of reusing the one already there.
QString sampleCarTypeName()
{
    return QStringLiteral("小轿车");
}

QString sampleCoachTypeName()
{
    return QStringLiteral("大巴");
}

namespace {

// Also the sideways shift of a two-lane street from the axis in makeLink: half of 2 x 3.5 m, so
// the two directions touch at the axis without overlapping.
constexpr double kLaneWidth = 3.5;
// Half the side of the square a crossing takes; links end at its border.
constexpr double kBoxHalf = 12;
// Margin between the scene's origin and the outer ends of the edge links.
constexpr double kMargin = 100;
// Lamps stand this far into their lane connector.
constexpr double kLampDistance = 0.5;
// Metres from the start of an entry link to its route decision point.
constexpr double kDecisionDistance = 20;
// Between the pieces of a cut street (m).
constexpr double kPieceGap = 1;
// Seconds. The steps of each signal phase add up to this, such as 27 + 3 + 30, and have to change
// together with it.
constexpr int kCycle = 60;
// 24 x 3600 s, so a plan that starts at 0 covers a whole day.
constexpr int kPlanEnd = 86400;

// Directions of travel: east, south, west, north (scene y grows southwards).
constexpr int kDx[4] = {1, 0, -1, 0};
// The clockwise order lets the code turn by adding modulo 4: +1 is right, +2 back, +3 left. Even
// indices run east-west and odd ones north-south, which buildCrossings uses to pick the signal
// phase.
constexpr int kDy[4] = {0, 1, 0, -1};
// East (0) gives 1, south; north (3) wraps round to 0, east.
int rightOf(int direction)
{
    return (direction + 1) % 4;
}
// Adds 3 instead of taking 1 away to keep the remainder non-negative: east (0) gives 3, north,
// where (0 - 1) % 4 would be -1 in C++.
int leftOf(int direction)
{
    return (direction + 3) % 4;
}

// Column and row of a crossing. A step may leave the square: in a 2 x 2 grid, {1, 0} stepped east
// is {2, 0}, which then names the far end of an exit link.
struct Cell
{
    int x;
    int y;
    Cell step(int direction) const { return {x + kDx[direction], y + kDy[direction]}; }
};

// Shares of the three routes from each entry: straight on, right, left.
constexpr double kShares[3] = {0.6, 0.2, 0.2};

// The code of the vehicle type with the name, made with the given size and speed when the
// network has none.
long vehicleType(NetInterface* net, const QString& name, double length, double avgSpeed)
{
    // An existing type is taken as it stands; length and avgSpeed are then ignored.
    for (const _VehicleType& t : net->vehicleTypes())
        if (t.vehicleTypeName == name)
            return t.vehicleTypeCode;
    _VehicleType type;
    type.vehicleTypeName = name;
    type.Length = length;
    type.avgSpeed = avgSpeed;
    if (!net->createVehicleType(type))
        return 0;
    // The result of createVehicleType is used only as success or failure, so the code of the new
    // type is found by reading the list again. 0 means failure to the callers, which test for
    // values above 0.
    for (const _VehicleType& t : net->vehicleTypes())
        if (t.vehicleTypeName == name)
            return t.vehicleTypeCode;
    return 0;
}

// Nine cars to one coach; an existing composition of the same name is reused.
long sampleComposition(NetInterface* net)
{
    const QString name = QStringLiteral("混合车流");
    // The name decides, not the content: a composition already there is returned with whatever
    // shares it has, and repeated builds add no copies.
    for (const Online::VehicleCompositionList& c : net->vehicleCompositions())
        if (c.name == name)
            return c.vehicleConsCode;
    const long car = vehicleType(net, sampleCarTypeName(), 4.5, 50);
    const long coach = vehicleType(net, sampleCoachTypeName(), 10, 40);
    if (car <= 0 || coach <= 0)
        return 0;
    return net->createVehicleComposition(name, {{car, 90}, {coach, 10}});
}

// Builds a square of crossings `size` wide joined by two-lane links of `linkLength` metres in
// both directions, with an entry and an exit link on every side of every border crossing.
// Cells outside the square (-1 or `size`) are the outer ends of the edge links.
class StreetGrid
{
public:
    // mSpacing is the distance between neighbouring crossing centres, the link length plus half a
    // box at each end: 200 m links give 224 m. The grid keeps a reference to out, so out must
    // outlive it.
    StreetGrid(NetInterface* net, int size, double linkLength, SampleNetwork& out)
        : mNet(net), mSize(size), mLength(linkLength), mSpacing(linkLength + 2 * kBoxHalf), mOut(out)
    {}
    // Streets between two crossings cut into links of these lengths (m) and the rest, each joined
    // to the next kPieceGap further on, as the map import cuts a way at close nodes.
    void cutStreets(const QList<double>& pieces) { mPieces = pieces; }

    // The order matters: buildCrossings looks up the streets that buildLinks stored in mLinks, and
    // buildDemand strings the same streets together into routes. The chain stops at the first step
    // that fails, with the reason in mOut.error.
    bool build(int flowPerEntry) { return buildLinks() && buildCrossings() && buildDemand(flowPerEntry); }

    // The link from cell a to its neighbour b (of a cut street its first piece), or null.
    ILink* link(Cell a, Cell b) const
    {
        // Traffic leaving a crossing enters a cut street at its first piece, so connectors out of
        // a crossing lead here. The approach to the next crossing needs the last piece and takes
        // it from street.
        const QList<ILink*> chain = street(a, b);
        return chain.isEmpty() ? nullptr : chain.first();
    }
    // The links from cell a to its neighbour b in driving order (one unless the street is cut).
    QList<ILink*> street(Cell a, Cell b) const
    {
        // The key is directed: a to b and b to a are different streets. An unknown pair gives an
        // empty list, which callers read as a missing street.
        const auto it = mLinks.find({a.x, a.y, b.x, b.y});
        return it == mLinks.end() ? QList<ILink*>() : it->second;
    }

    // Each entry link with its outer cell and direction of travel, in the order of entryLinks.
    struct Entry
    {
        ILink* link;
        Cell outer;
        int direction;
    };
    const QList<Entry>& entries() const { return mEntries; }

    // Keeps the first message, so the precise cause set by a helper survives when a caller reports
    // again. Returning false lets callers write it as their return value.
    bool fail(const QString& what)
    {
        if (mOut.error.isEmpty())
            mOut.error = what;
        return false;
    }

private:
    bool inside(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < mSize && c.y < mSize; }

    QPointF centre(Cell c) const
    {
        // Places the outer ends of the edge links at kMargin. With mLength 200 the origin is 312
        // and the spacing 224, so cell -1 has its centre at 88 and its link starts kBoxHalf
        // further on, at 100.
        const double origin = kMargin + mLength + kBoxHalf;
        return {origin + c.x * mSpacing, origin + c.y * mSpacing};
    }

    // Makes the record of a two-lane link, enters it in gNet under its id and then wraps it in a
    // scene item. Only a link that got its item reaches mOut.links; a null result means fail has
    // been called.
    GLink* placeLink(const QString& name, QPointF from, QPointF to)
    {
        QString error;
        Link* record = gNetBuilder.createLink(IdAllocator::current(), name, {QVector3D(from), QVector3D(to)},
                                              {kLaneWidth, kLaneWidth}, error);
        if (!record) {
            fail(QStringLiteral("link %1 not made %2").arg(name, error));
            return nullptr;
        }
        gNet.mhLink.insert(record->linkID, record);
        GLink* item = gNetBuilder.wrapLink(record, true);
        if (!item) {
            fail(QStringLiteral("link %1 not placed").arg(name));
            return nullptr;
        }
        mOut.links.append(item);
        return item;
    }

    // Makes the one-way street from a to its neighbour, as one link or a chain of pieces, and
    // files it under its two cells. A street that starts outside the square counts as an entry,
    // one that ends outside as an exit.
    bool makeLink(Cell a, int direction)
    {
        const Cell b = a.step(direction);
        const QPointF dir(kDx[direction], kDy[direction]);
        // The direction turned a quarter clockwise on screen, since y grows downwards: east (1, 0)
        // gives (0, 1), south. Traffic therefore keeps to the right, and the street back is
        // shifted to the other side of the axis.
        const QPointF right(-dir.y(), dir.x());
        const QPointF from = centre(a) + dir * kBoxHalf + right * kLaneWidth;
        const QPointF to = centre(b) - dir * kBoxHalf + right * kLaneWidth;
        const QString name = QStringLiteral("%1,%2>%3,%4").arg(a.x).arg(a.y).arg(b.x).arg(b.y);
        // Only streets between two crossings are cut: the entries keep room for their demand.
        QList<double> lengths;
        double start = 0;
        if (inside(a) && inside(b))
            for (double piece : mPieces) {
                // A piece is taken only if some street remains after it and its gap. With mLength
                // 300 and pieces 100, 150 and 80, the sums 101 and 252 stay below 300 but 252 + 80
                // + 1 does not, so the lengths become 100, 150 and the remaining 48. Pieces and
                // gaps together fill mLength exactly.
                if (start + piece + kPieceGap >= mLength)
                    break;
                lengths.append(piece);
                start += piece + kPieceGap;
            }
        lengths.append(mLength - start);
        // operator[] creates the empty chain. The reference stays valid while the pieces are
        // appended, as std::map does not move its entries.
        QList<ILink*>& chain = mLinks[{a.x, a.y, b.x, b.y}];
        start = 0;
        for (int i = 0; i < lengths.size(); ++i) {
            GLink* item = placeLink(lengths.size() > 1 ? QStringLiteral("%1/%2").arg(name).arg(i + 1) : name,
                                    from + dir * start, from + dir * (start + lengths.at(i)));
            // A connector needs both of its links, so each piece is joined to its predecessor
            // right after it is made and before it becomes chain.last() itself.
            if (!item || (!chain.isEmpty() && !makeConnector(chain.last(), item, {1, 2})))
                return false;
            chain.append(item);
            start += lengths.at(i) + kPieceGap;
        }
        // lengths holds at least the remainder, so the chain has a first link here. Entries and
        // exits are never cut, so that link is the whole street.
        ILink* item = chain.first();
        if (!inside(a)) {
            mOut.entryLinks.append(item);
            mEntries.append({item, a, direction});
        } else if (!inside(b)) {
            mOut.exitLinks.append(item);
        }
        return true;
    }

    // Visits only the cells inside, yet makes each street once per direction: a crossing makes the
    // four streets leaving it, and for a neighbour outside the square, which gets no turn of its
    // own, also the street coming back in. Size 2 gives 4 x 4 leaving streets plus 8 entries, 24
    // in all.
    bool buildLinks()
    {
        for (int y = 0; y < mSize; ++y) {
            for (int x = 0; x < mSize; ++x) {
                const Cell c{x, y};
                for (int d = 0; d < 4; ++d) {
                    if (!makeLink(c, d))
                        return false;
                    const Cell n = c.step(d);
                    if (!inside(n) && !makeLink(n, (d + 2) % 4))
                        return false;
                }
            }
        }
        return true;
    }

    // One lane list serves both ends, so a lane leads to the lane of the same number. Lane numbers
    // start at 1 here.
    IConnector* makeConnector(ILink* from, ILink* to, const QList<int>& lanes)
    {
        QString error;
        Connector* record =
            gNetBuilder.createConnector(IdAllocator::current(), QString(), from->id(), to->id(), lanes, lanes, error);
        if (!record) {
            fail(QStringLiteral("connector %1-%2 not made %3").arg(from->id()).arg(to->id()).arg(error));
            return nullptr;
        }
        gNet.mhConnector.insert(record->connID, record);
        GConnector* item = gNetBuilder.wrapConnector(record, true);
        if (!item) {
            fail(QStringLiteral("connector %1 not placed").arg(record->connID));
            return nullptr;
        }
        mOut.connectors.append(item);
        return item;
    }

    // Connectors, controller, fixed-time plan with two phases and a lamp on every lane
    // connector of every crossing. Offsets step along the diagonals for a mild green wave.
    bool buildCrossings()
    {
        for (int y = 0; y < mSize; ++y) {
            for (int x = 0; x < mSize; ++x) {
                const Cell c{x, y};
                const QString name = QStringLiteral("路口%1,%2").arg(x).arg(y);
                ISignalController* controller = mNet->createSignalController(name);
                if (!controller)
                    return fail(QStringLiteral("controller of %1 not made").arg(name));
                mOut.controllers.append(controller);
                // The offset grows by 15 s for each step right or down and wraps at the cycle:
                // crossing 1,1 gets 30 s, crossing 2,2 gets 60 % 60 = 0.
                ISignalPlan* plan = mNet->createSignalPlan(controller, QStringLiteral("定时方案"), kCycle,
                                                           ((x + y) * 15) % kCycle, 0, kPlanEnd);
                if (!plan)
                    return fail(QStringLiteral("plan of %1 not made").arg(name));
                // The colours as the phase window writes them, the words of the vocabulary.
                const QString green = gSpecialWords.getWord(QStringLiteral("绿"));
                const QString yellow = gSpecialWords.getWord(QStringLiteral("黄"));
                const QString red = gSpecialWords.getWord(QStringLiteral("红"));
                // The phases complement each other within the cycle: the first is green until 27
                // and yellow until 30, the second red until 30, green until 57 and yellow until
                // 60. A changed duration in one needs the matching change in the other, or
                // crossing streams would have green together.
                ISignalPhase* phases[2] = {mNet->createSignalPlanSignalPhase(plan, QStringLiteral("东西向"),
                                                                             {{green, 27}, {yellow, 3}, {red, 30}}),
                                           mNet->createSignalPlanSignalPhase(plan, QStringLiteral("南北向"),
                                                                             {{red, 30}, {green, 27}, {yellow, 3}})};
                if (!phases[0] || !phases[1])
                    return fail(QStringLiteral("phases of %1 not made").arg(name));
                for (int t = 0; t < 4; ++t) {
                    // t is the direction of travel, so the approach comes from the cell behind, at
                    // t + 2. Its last piece is the one that reaches the crossing.
                    const QList<ILink*> approach = street(c.step((t + 2) % 4), c);
                    ILink* in = approach.isEmpty() ? nullptr : approach.last();
                    // exits and lanes belong together by index: straight on uses both lanes, the
                    // right turn only lane 1 at the kerb, the left turn only lane 2 at the axis.
                    // Travelling east (0), the exits are 0, 1 and 3.
                    const int exits[3] = {t, rightOf(t), leftOf(t)};
                    const QList<int> lanes[3] = {{1, 2}, {1}, {2}};
                    for (int k = 0; k < 3; ++k) {
                        ILink* out = link(c, c.step(exits[k]));
                        if (!in || !out)
                            return fail(QStringLiteral("links of %1 missing").arg(name));
                        IConnector* connector = makeConnector(in, out, lanes[k]);
                        if (!connector)
                            return false;
                        for (ILaneConnector* lc : connector->laneConnectors()) {
                            // t % 2 puts east and west (0 and 2) on the first phase, south and
                            // north (1 and 3) on the second. Turns have no phase of their own and
                            // share that of their approach.
                            ISignalLamp* lamp =
                                mNet->createSignalLamp(phases[t % 2], QStringLiteral("%1信号灯").arg(name),
                                                       lc->fromLane()->id(), lc->toLane()->id(), kLampDistance);
                            if (!lamp)
                                return fail(QStringLiteral("lamp of %1 not made").arg(name));
                            mOut.lamps.append(lamp);
                        }
                    }
                }
            }
        }
        return true;
    }

    // The links along the cells, each joined to the next.
    QList<ILink*> linksAlong(const QList<Cell>& cells) const
    {
        QList<ILink*> links;
        for (int i = 0; i + 1 < cells.size(); ++i) {
            // All pieces of a cut street go into the route in driving order. A single missing
            // street empties the whole result, which buildDemand treats as a route that cannot be
            // made.
            const QList<ILink*> chain = street(cells.at(i), cells.at(i + 1));
            if (chain.isEmpty())
                return {};
            links += chain;
        }
        return links;
    }

    // From the entry's outer cell straight on, turning once at the `turnAt`-th crossing (0
    // based) to `turn` (no turn with turn == direction), until the grid is left.
    QList<ILink*> route(const Entry& entry, int turnAt, int turn) const
    {
        // In a 3 x 3 grid with turnAt 1, the entry at cell -1,1 heading east and turning right
        // passes 0,1 and 1,1, then goes south through 1,2 and leaves at 1,3: five cells, four
        // streets. After its one turn the walk is straight, so it is bound to leave the square.
        QList<Cell> cells{entry.outer};
        Cell c = entry.outer.step(entry.direction);
        int direction = entry.direction;
        for (int step = 0; inside(c); ++step) {
            cells.append(c);
            if (step == turnAt)
                direction = turn;
            c = c.step(direction);
        }
        // The first cell outside is the far end of the exit link; without it the route would stop
        // at the last crossing.
        cells.append(c);
        return linksAlong(cells);
    }

    // Gives each entry a decision point with three routes and their shares, then a departure point
    // with the flow. The routes of an entry run together up to the turning crossing and part
    // there.
    bool buildDemand(int flowPerEntry)
    {
        const long composition = sampleComposition(mNet);
        if (composition <= 0)
            return fail(QStringLiteral("vehicle composition not made"));
        // The middle crossing on the way, the nearer of the two when the size is even: sizes 1 and
        // 2 give 0, sizes 3 and 4 give 1.
        const int turnAt = (mSize - 1) / 2;
        for (const Entry& entry : qAsConst(mEntries)) {
            IDecisionPoint* point =
                mNet->createDecisionPoint(entry.link, kDecisionDistance, entry.link->name(), Metric);
            if (!point)
                return fail(QStringLiteral("decision point on %1 not made").arg(entry.link->id()));
            mOut.decisionPoints.append(point);
            // Same order as kShares, since k picks both the turn and its share.
            const int turns[3] = {entry.direction, rightOf(entry.direction), leftOf(entry.direction)};
            QList<_RoutingFLowRatio> shares;
            for (int k = 0; k < 3; ++k) {
                const QList<ILink*> links = route(entry, turnAt, turns[k]);
                IRouting* routing = links.isEmpty() ? nullptr : mNet->createDeciRouting(point, links);
                if (!routing)
                    return fail(QStringLiteral("route %1 from %2 not made").arg(k).arg(entry.link->id()));
                mOut.routings.append(routing);
                _RoutingFLowRatio share;
                share.routingID = routing->id();
                share.endDateTime = kDemandSeconds;
                share.ratio = kShares[k];
                shares.append(share);
            }
            // Shares refer to routes by id, so they are stored in one call after all three routes
            // exist. The id and name are the ones the point already has.
            _DecisionPoint values;
            values.deciPointID = point->id();
            values.deciPointName = point->name();
            if (!mNet->updateDecipointPoint(values, shares))
                return fail(QStringLiteral("route shares on %1 not set").arg(entry.link->id()));

            IDispatchPoint* departure = mNet->createDispatchPoint(entry.link, entry.link->name());
            if (!departure || departure->addDispatchInterval(composition, kDemandSeconds, flowPerEntry) <= 0)
                return fail(QStringLiteral("departure flow on %1 not made").arg(entry.link->id()));
            mOut.departurePoints.append(departure);
            // flowPerEntry counts the vehicles over kDemandSeconds, so it is scaled to an hour
            // before it is added to the total of the entries.
            mOut.vehiclesPerHour += flowPerEntry * 3600 / kDemandSeconds;
        }
        return true;
    }

    NetInterface* mNet;
    const int mSize;
    const double mLength;
    const double mSpacing;
    SampleNetwork& mOut;
    // Keyed by {from x, from y, to x, to y}; the list holds the pieces in driving order.
    std::map<std::array<int, 4>, QList<ILink*>> mLinks;
    QList<double> mPieces; // cutStreets
    QList<Entry> mEntries;
};

// Checks scene, database and configuration before anything is changed, so a refusal leaves the
// network as it was. It has to run before the first link is placed: scale 1 makes scene pixels
// equal metres, and the layouts pass metres as scene points.
bool prepare(NetInterface* net, SampleNetwork& out)
{
    if (!net || !gpScene || !gDB.isOpen() || !gNet.config()) {
        out.error = QStringLiteral("no open network to build in");
        return false;
    }
    // The scene rect the workbench gives a loaded network; without one every connector's
    // repaint measures all items of the scene.
    gNet.config()->scale = 1;
    gpScene->setSceneRectByConfig();
    return true;
}

// Ends an import of ids on every way out.
class ImportScope
{
public:
    // Pairs the two calls through the object's lifetime, so net must not be null and must outlive
    // the scope. Copying is deleted because a copy would end the import a second time.
    explicit ImportScope(NetInterface* net) : mNet(net) { mNet->beginImportData(); }
    ~ImportScope() { mNet->endImportData(); }
    ImportScope(const ImportScope&) = delete;
    ImportScope& operator=(const ImportScope&) = delete;

private:
    NetInterface* mNet;
};

} // namespace

// Uses a grid of size 1: the only crossing is 0,0, with four entries, four exits and no streets
// between crossings. The detectors follow once the grid stands, as they are placed on its lanes.
SampleNetwork buildCrossroads(NetInterface* net)
{
    SampleNetwork out;
    if (!prepare(net, out))
        return out;
    StreetGrid grid(net, 1, kCrossroadsArmLength, out);
    if (!grid.build(kCrossroadsFlowPerApproach))
        return out;
    // On every approach: a collector 40 m and a queue counter 5 m before the stop line on
    // lane 1, and a travel-time pair from 50 m into the approach to 250 m into the exit
    // straight ahead.
    const Cell centre{0, 0};
    for (const auto& entry : grid.entries()) {
        // value(0) gives null for a link without lanes instead of failing, and the conditionals
        // below carry that null to one common check. The list counts from 0, so this is the lane
        // that connectors call 1.
        ILane* lane = entry.link->lanes().value(0);
        ILink* ahead = grid.link(centre, centre.step(entry.direction));
        IVehicleDrivInfoCollector* collector =
            lane ? net->createVehiCollectorOnLink(lane, kCrossroadsArmLength - 40, Metric) : nullptr;
        IVehicleQueueCounter* counter =
            lane ? net->createVehiQueueCounterOnLink(lane, kCrossroadsArmLength - 5, Metric) : nullptr;
        // A complete pair is a list of exactly two detectors; the first one is kept in out to
        // stand for the pair.
        const QList<IVehicleTravelDetector*> pair =
            ahead ? net->createVehicleTravelDetector_link2link(entry.link, ahead, 50, 250, Metric)
                  : QList<IVehicleTravelDetector*>();
        if (!collector || !counter || pair.size() != 2) {
            grid.fail(QStringLiteral("detectors on %1 not made").arg(entry.link->id()));
            return out;
        }
        out.collectors.append(collector);
        out.queueCounters.append(counter);
        out.travelDetectors.append(pair.first());
    }
    return out;
}

namespace {

// A straight link from `from` to `to` with the given lane count, placed in the scene.
ILink* straightLink(const QString& name, QPointF from, QPointF to, int lanes, SampleNetwork& out)
{
    // Works like StreetGrid::placeLink but overwrites out.error instead of keeping the first text,
    // so callers have to stop at the first null.
    QString error;
    Link* record = gNetBuilder.createLink(IdAllocator::current(), name, {QVector3D(from), QVector3D(to)},
                                          QVector<double>(lanes, kLaneWidth).toList(), error);
    if (!record) {
        out.error = QStringLiteral("link %1 not made %2").arg(name, error);
        return nullptr;
    }
    gNet.mhLink.insert(record->linkID, record);
    GLink* item = gNetBuilder.wrapLink(record, true);
    if (!item) {
        out.error = QStringLiteral("link %1 not placed").arg(name);
        return nullptr;
    }
    out.links.append(item);
    return item;
}

// The two lane lists are read as pairs by position and need the same length: {1, 1, 2, 2} and {1,
// 2, 3, 4} join 1-1, 1-2, 2-3 and 2-4.
IConnector* joinLinks(ILink* from, ILink* to, const QList<int>& fromLanes, const QList<int>& toLanes,
                      SampleNetwork& out)
{
    QString error;
    Connector* record =
        gNetBuilder.createConnector(IdAllocator::current(), QString(), from->id(), to->id(), fromLanes, toLanes, error);
    if (!record) {
        out.error = QStringLiteral("connector %1-%2 not made %3").arg(from->id()).arg(to->id()).arg(error);
        return nullptr;
    }
    gNet.mhConnector.insert(record->connID, record);
    GConnector* item = gNetBuilder.wrapConnector(record, true);
    if (!item) {
        out.error = QStringLiteral("connector %1 not placed").arg(record->connID);
        return nullptr;
    }
    out.connectors.append(item);
    return item;
}

} // namespace

// Lays approach, plaza and exit in one line eastwards and sets the flow; the toll equipment is
// left to equipTollPlaza. The links enter out.links in that order, and equipTollPlaza relies on
// the plaza being at index 1.
SampleNetwork buildTollPlazaRoads(NetInterface* net, int vehiclesPerHour)
{
    SampleNetwork out;
    if (!prepare(net, out))
        return out;
    const double y = kMargin;
    // The gap of 2 x 12 = 24 m between the links gives the connectors room to fan out from two
    // lanes to four; the same gap follows the plaza.
    const double plazaStart = kMargin + kTollApproachLength + 2 * kBoxHalf;
    const double plazaEnd = plazaStart + kTollPlazaLength;
    ILink* entry = straightLink(QStringLiteral("收费站进口"), {kMargin, y}, {kMargin + kTollApproachLength, y}, 2, out);
    // Each link is made only if the one before it was, so a null exit covers a failure anywhere in
    // the chain, and straightLink has already set the error.
    ILink* plaza = entry ? straightLink(QStringLiteral("收费广场"), {plazaStart, y}, {plazaEnd, y}, 4, out) : nullptr;
    ILink* exit = plaza ? straightLink(QStringLiteral("收费站出口"), {plazaEnd + 2 * kBoxHalf, y},
                                       {plazaEnd + 2 * kBoxHalf + kTollApproachLength, y}, 2, out)
                        : nullptr;
    if (!exit)
        return out;
    out.entryLinks.append(entry);
    out.exitLinks.append(exit);
    // Lane 1 of the approach feeds plaza lanes 1 and 2, lane 2 lanes 3 and 4; the plaza narrows
    // back the same way.
    if (!joinLinks(entry, plaza, {1, 1, 2, 2}, {1, 2, 3, 4}, out) ||
        !joinLinks(plaza, exit, {1, 2, 3, 4}, {1, 1, 2, 2}, out))
        return out;
    const long composition = sampleComposition(net);
    IDispatchPoint* departure = composition > 0 ? net->createDispatchPoint(entry, entry->name()) : nullptr;
    if (!departure || departure->addDispatchInterval(composition, kDemandSeconds, vehiclesPerHour) <= 0) {
        out.error = QStringLiteral("departure flow on the toll approach not made");
        return out;
    }
    out.departurePoints.append(departure);
    out.vehiclesPerHour = vehiclesPerHour * 3600 / kDemandSeconds;
    for (ILane* lane : entry->lanes()) {
        IVehicleQueueCounter* counter = net->createVehiQueueCounterOnLink(lane, kTollApproachLength - 5, Metric);
        if (!counter) {
            out.error = QStringLiteral("queue counter on the toll approach not made");
            return out;
        }
        out.queueCounters.append(counter);
    }
    return out;
}

// Makes a street with an exit behind it, a flow of cars and a single parking duration, then leaves
// region, decision point and route to addRoadsideParking. The ids of the car type and the duration
// are returned in built along with the roads.
RoadsideParking buildRoadsideParking(NetInterface* net, int vehiclesPerHour, double share)
{
    RoadsideParking built;
    SampleNetwork& out = built.roads;
    if (!prepare(net, out))
        return built;
    const double y = kMargin;
    const double exitStart = kMargin + kParkingStreetLength + 2 * kBoxHalf;
    ILink* street = straightLink(QStringLiteral("停车路段"), {kMargin, y}, {kMargin + kParkingStreetLength, y}, 2, out);
    ILink* exit =
        street ? straightLink(QStringLiteral("停车路段出口"), {exitStart, y}, {exitStart + 100, y}, 2, out) : nullptr;
    if (!exit || !joinLinks(street, exit, {1, 2}, {1, 2}, out))
        return built;
    out.entryLinks.append(street);
    out.exitLinks.append(exit);
    built.carType = vehicleType(net, sampleCarTypeName(), 4.5, 50);
    // Every vehicle is of carType, the type the stalls and the parking share are set for, so the
    // share applies to the whole flow.
    const long composition =
        built.carType > 0 ? net->createVehicleComposition(QStringLiteral("停车路段车流"), {{built.carType, 100}}) : 0;
    IDispatchPoint* departure = composition > 0 ? net->createDispatchPoint(street, street->name()) : nullptr;
    if (!departure || departure->addDispatchInterval(composition, kDemandSeconds, vehiclesPerHour) <= 0) {
        out.error = QStringLiteral("departure flow on the parking street not made");
        return built;
    }
    out.departurePoints.append(departure);
    out.vehiclesPerHour = vehiclesPerHour * 3600 / kDemandSeconds;

    Online::ParkingLot::DynaParkingTimeDis dis;
    dis.name = QStringLiteral("%1秒").arg(kParkingSeconds);
    dis.parkingTimeList.append({0, kParkingSeconds, 1.0});
    built.timeDisId = static_cast<long>(net->createParkingTimeDis(dis).id);
    // addRoadsideParking reports only true or false, so the error text is set here for it and for
    // a duration that could not be stored.
    if (built.timeDisId <= 0 || !addRoadsideParking(net, street, kParkingRegionStart, kParkingDecisionAt, built.carType,
                                                    built.timeDisId, share, built))
        out.error = QStringLiteral("parking region, decision point or route not made");
    return built;
}

// Makes the region, the decision point and the route in this order, as each needs the one before.
// They are stored in out as they are made, so after a failure the earlier ones are still found
// there.
bool addRoadsideParking(NetInterface* net, ILink* link, double regionStart, double decisionAt, long vehicleType,
                        long timeDisId, double share, RoadsideParking& out)
{
    Online::ParkingLot::DynaParkingRegion region;
    region.name = QStringLiteral("路边停车区");
    region.roadId = link->id();
    // Counted from 0: this is the kerb lane, lane 1 in the connectors' numbering.
    region.laneNumber = 0;
    region.location = regionStart;
    region.length = 40;
    region.findParkingStallStrategy = 2; // sequential
    region.parkingStallPos = 1;          // right of the lane
    region.arrangeType = 4;              // parallel
    region.menaValue = 3;
    region.variance = 0;
    region.parkingSpeed = 4;
    region.joinGap = 3;
    // The loop below steps by this same 6 m and has to change with it. The six stalls start at
    // 0.1, 6.1 and so on up to 30.1 m into the region, the last one ending at 36.1, within the 40
    // m set above.
    region.stallLength = 6;
    region.stallWidth = 2.5;
    for (int i = 0; i < 6; ++i)
        region.parkingStalls.append({0, static_cast<int>(vehicleType), regionStart + 0.1 + 6 * i});
    out.region = net->createParkingRegion(region);
    out.decisionPoint =
        out.region ? net->createParkingDecisionPoint(link, decisionAt, QStringLiteral("路边停车决策点")) : nullptr;
    IParkingRouting* route = out.decisionPoint ? net->createParkingRouting(out.decisionPoint, out.region) : nullptr;
    if (!route)
        return false;
    // Vehicles on a route through the link are decided by the shares of that route's static
    // path, the others by those of no route: the same share on each path the point lists.
    QList<Online::ParkingLot::DynaParkDisInfo> paths = out.decisionPoint->parkDisInfoList();
    // Without a listed path the share would have nothing to hang on, so a default entry takes it
    // for vehicles on no route.
    if (paths.isEmpty())
        paths.append(Online::ParkingLot::DynaParkDisInfo());
    for (Online::ParkingLot::DynaParkDisInfo& path : paths) {
        Online::ParkingLot::DynaRoutingDisVehicleInfo always; // 0 to 0: at all times
        always.vehicleDisDetailList.append(
            {route->id(), out.region->id(), vehicleType, share, timeDisId, 1 /* queue and wait */});
        // Replaces the list the path had, so this share is the only one left on it.
        path.disVehiclsInfoList = {always};
    }
    out.decisionPoint->updateParkDisInfo(paths);
    return true;
}

// Covers the vehicle types the network has at this moment; a type created later gets no entry, so
// the composition has to be made first. Each type gets one time and one speed with share 1.0,
// which makes both fixed values.
long long addTollDistribution(NetInterface* net, double serviceSeconds, double passingKmh)
{
    Online::TollStation::DynaTollParkingTimeDis set;
    set.name = QStringLiteral("收费站停车时间");
    for (const _VehicleType& type : net->vehicleTypes()) {
        Online::TollStation::DynaTollParkingTime part;
        part.vehicleTypeId = static_cast<int>(type.vehicleTypeCode);
        part.timeDisList.append({serviceSeconds, 1.0});
        part.speedDisList.append({passingKmh, 1.0});
        set.parkingTimeList.append(part);
    }
    return net->createTollParkingTimeDis(set).id;
}

namespace {

// The same distribution set serves twice: speedId takes the passing speed from it, and timeDisId
// of the toll point the service time.
ITollLane* addTollLane(NetInterface* net, ILink* link, ILane* lane, double start, int tollType, long long setId)
{
    Online::TollStation::DynaTollLane param;
    // lane->number() counts from 0, the name shown from 1.
    param.name = QStringLiteral("收费车道%1").arg(lane->number() + 1);
    param.location = start;
    param.length = kTollLaneLength;
    param.roadId = link->id();
    param.laneNumber = lane->number();
    param.tollPointLen = kTollPointLength;
    param.speedId = static_cast<long>(setId);
    param.startTime = 0;
    param.endTime = 9999999;
    Online::TollStation::DynaTollPoint point;
    point.timeDisId = setId;
    // Keeps the toll point at the same distance into its lane wherever the lane starts: with start
    // equal to kTollLaneStart it falls on kTollPointStart, and a start 100 m further on moves it
    // by 100 m too.
    point.location = start + (kTollPointStart - kTollLaneStart);
    point.tollType = tollType;
    point.enable = true;
    param.tollPoint.append(point);
    return net->createTollLane(param);
}

// Toll lanes on every lane of the link (types by lane from the right, 3 for the rest) and a
// decision point on decisionLink with a route to each.
bool placePlaza(NetInterface* net, ILink* link, double start, double decisionAt, long long distributionId,
                SampleNetwork& out, const QList<int>& tollTypes, ILink* decisionLink)
{
    const QList<ILane*> lanes = link->lanes();
    QList<ITollLane*> made;
    for (int i = 0; i < lanes.size(); ++i) {
        // Lanes beyond the end of the list get type 3: {1} on a link of three lanes gives 1, 3, 3.
        ITollLane* lane = addTollLane(net, link, lanes.at(i), start, tollTypes.value(i, 3), distributionId);
        if (!lane) {
            out.error = QStringLiteral("toll lane on lane %1 of link %2 not made").arg(i + 1).arg(link->id());
            return false;
        }
        made.append(lane);
    }
    // Handed over only when every lane has its toll lane; a failure in the loop leaves
    // out.tollLanes as it was.
    out.tollLanes += made;
    ITollDecisionPoint* point = net->createTollDecisionPoint(decisionLink, decisionAt, QStringLiteral("收费决策点"));
    if (!point) {
        out.error = QStringLiteral("toll decision point on link %1 not made").arg(decisionLink->id());
        return false;
    }
    out.tollDecisionPoints.append(point);
    for (ITollLane* lane : qAsConst(made)) {
        ITollRouting* routing = net->createTollRouting(point, lane);
        if (!routing) {
            out.error = QStringLiteral("toll route to toll lane %1 not made").arg(lane->id());
            return false;
        }
        out.tollRoutings.append(routing);
    }
    return true;
}

} // namespace

// Equips a single link, with the decision point on that same link, so decisionAt has to lie before
// start for vehicles to choose before they reach the toll lanes. distributionId comes from
// addTollDistribution.
bool addTollPlaza(NetInterface* net, ILink* link, double start, double decisionAt, long long distributionId,
                  SampleNetwork& out)
{
    return placePlaza(net, link, start, decisionAt, distributionId, out, {1}, link);
}

// Second half of the toll plaza, run on the result of buildTollPlazaRoads: the first entry link
// gets the decision point, the second link the toll lanes, one type for each of its four. The flow
// must be in place already, because making it creates the vehicle types that the distribution set
// covers. Roads that failed earlier are refused and keep their error.
bool equipTollPlaza(NetInterface* net, SampleNetwork& roads)
{
    if (!roads.ok() || roads.links.size() < 2 || roads.entryLinks.isEmpty())
        return false;
    roads.tollDistributionId = addTollDistribution(net, kTollServiceSeconds, kTollPassingKmh);
    if (roads.tollDistributionId <= 0) {
        roads.error = QStringLiteral("toll distribution set not made");
        return false;
    }
    return placePlaza(net, roads.links.at(1), kTollLaneStart, kTollDecisionDistance, roads.tollDistributionId, roads,
                      {1, 1, 2, 3}, roads.entryLinks.first());
}

// The result of equipTollPlaza is not needed here, since out.error already tells the caller how
// either half ended.
SampleNetwork buildTollPlaza(NetInterface* net, int vehiclesPerHour)
{
    SampleNetwork out = buildTollPlazaRoads(net, vehiclesPerHour);
    equipTollPlaza(net, out);
    return out;
}

SampleNetwork buildGrid(NetInterface* net)
{
    // Resolves to the overload below, with size taken from its default argument.
    return buildGrid(net, kGridFlowPerEntry);
}

SampleNetwork buildGrid(NetInterface* net, int flowPerEntry, int size)
{
    // The empty list of pieces leaves every street in one link.
    return buildGridOfShortLinks(net, flowPerEntry, size, kGridLinkLength, {});
}

SampleNetwork buildGridOfShortLinks(NetInterface* net, int flowPerEntry, int size, double blockLength,
                                    const QList<double>& pieces)
{
    SampleNetwork out;
    // Refused before prepare, so neither the scale nor the scene rect is touched.
    if (size < 2) {
        out.error = QStringLiteral("a grid needs at least 2 x 2 crossings");
        return out;
    }
    if (!prepare(net, out))
        return out;
    // Comes after prepare, which has ruled out a null net, and before the first id is taken. It
    // lasts until the function returns, whether or not the grid could be finished.
    ImportScope import(net);
    StreetGrid grid(net, size, blockLength, out);
    grid.cutStreets(pieces);
    // The false of a failed build needs no handling: fail has put the reason in out.error, and
    // what was made so far is returned with it.
    grid.build(flowPerEntry);
    return out;
}

// Lays everything out relative to origin: the street runs eastwards along y = 0, with the north
// side walk at y = -7, the south one at 7 and the crosswalk at kCrossingX. The steps sit in a
// lambda so that a failure can leave at once while out, with whatever was made by then, still
// reaches the caller.
PedestrianCrossingSample buildPedestrianCrossing(NetInterface* net, QPointF origin,
                                                 const PedestrianCrossingOptions& options)
{
    PedestrianCrossingSample out;
    SampleNetwork& roads = out.roads;
    if (!prepare(net, roads))
        return out;
    // Overwrites the error, unlike StreetGrid::fail. Steps whose helper has already set a text,
    // such as straightLink and joinLinks, therefore return false directly.
    const auto fail = [&roads](const QString& what) {
        roads.error = what;
        return false;
    };
    const double x = PedestrianCrossingSample::kCrossingX;
    const auto at = [origin](double px, double py) { return origin + QPointF(px, py); };
    const auto build = [&]() -> bool {
        // Roads, eastwards, and their demand.
        ILink* west = straightLink(QStringLiteral("西侧路段"), at(0, 0), at(x - 10, 0), 2, roads);
        // Starts 20 m after the west link ends; the connector spans this gap, and the crosswalk
        // lies across its middle.
        ILink* east = west ? straightLink(QStringLiteral("东侧路段"), at(x + 10, 0), at(400, 0), 2, roads) : nullptr;
        if (!east)
            return false;
        roads.entryLinks.append(west);
        roads.exitLinks.append(east);
        IConnector* connector = joinLinks(west, east, {1, 2}, {1, 2}, roads);
        if (!connector)
            return false;
        const long composition = sampleComposition(net);
        IDispatchPoint* departure = composition > 0 ? net->createDispatchPoint(west, west->name()) : nullptr;
        if (!departure || departure->addDispatchInterval(composition, kDemandSeconds, 600) <= 0)
            return fail(QStringLiteral("departure flow on the west street not made"));
        roads.departurePoints.append(departure);
        // Repeats the flow of the departure interval above; the two have to change together.
        roads.vehiclesPerHour = 600;

        // The signals: vehicles first, then pedestrians (seconds of the 60 s cycle).
        ISignalController* controller = net->createSignalController(QStringLiteral("人行横道"));
        ISignalPlan* plan =
            controller ? net->createSignalPlan(controller, QStringLiteral("定时方案"), kCycle, 0, 0, kPlanEnd) : nullptr;
        // If set, vehicles have red from 27 to 60 and walkers green from 30 to 48: 3 s after that
        // red begins and 12 s before it ends. If not, vehicles have green and yellow until 30
        // while walkers have green from 20 to 50, so the two overlap for 10 s. Each sequence still
        // adds up to the 60 s cycle.
        const bool apart = options.walkersInsideVehicleRed;
        // The colours as the phase window writes them, the words of the vocabulary.
        const QString green = gSpecialWords.getWord(QStringLiteral("绿"));
        const QString yellow = gSpecialWords.getWord(QStringLiteral("黄"));
        const QString red = gSpecialWords.getWord(QStringLiteral("红"));
        ISignalPhase* vehicles =
            plan ? net->createSignalPlanSignalPhase(plan, QStringLiteral("机动车相位"),
                                                    {{green, apart ? 24 : 27}, {yellow, 3}, {red, apart ? 33 : 30}})
                 : nullptr;
        ISignalPhase* walkers =
            plan ? net->createSignalPlanSignalPhase(plan, QStringLiteral("行人相位"),
                                                    {{red, apart ? 30 : 20}, {green, apart ? 18 : 30}, {red, apart ? 12 : 10}})
                 : nullptr;
        if (!vehicles || !walkers)
            return fail(QStringLiteral("signal plan of the crossing not made"));
        roads.controllers.append(controller);
        for (ILaneConnector* lc : connector->laneConnectors()) {
            ISignalLamp* lamp = net->createSignalLamp(vehicles, QStringLiteral("机动车信号灯"), lc->fromLane()->id(),
                                                      lc->toLane()->id(), kLampDistance);
            if (!lamp)
                return fail(QStringLiteral("lamp of the crossing not made"));
            roads.lamps.append(lamp);
        }

        // Side walks, the crosswalk with its lights, the plaza and the passenger area.
        for (double y : {-7.0, 7.0}) {
            IPedestrianSideWalkRegion* walk = net->createPedestrianSideWalkRegion({at(0, y), at(400, y)});
            if (!walk)
                return fail(QStringLiteral("side walk not made"));
            // The walk covers 4.5 to 9.5 m from the axis, beside a carriageway whose two lanes of
            // 3.5 m reach 3.5 m to either side.
            walk->setWidth(5);
            out.sideWalks.append(walk);
        }
        out.crossWalk = net->createPedestrianCrossWalkRegion(at(x, -8), at(x, 8));
        if (!out.crossWalk)
            return fail(QStringLiteral("crosswalk not made"));
        for (bool positive : {true, false}) {
            // One light for each walking direction. The crosswalk was drawn from north to south,
            // so positive means southwards, and that light stands at y = -6, at the end where
            // southbound walkers start. Both lights follow the walkers' phase.
            ICrosswalkSignalLamp* light = net->createCrossWalkSignalLamp(
                controller, positive ? QStringLiteral("向南") : QStringLiteral("向北"),
                out.crossWalk->getId(), at(x, positive ? -6 : 6), positive);
            if (!light)
                return fail(QStringLiteral("crosswalk light not made"));
            net->addCrossWalkSignalPhaseToLamp(int(walkers->id()), light);
            out.crossWalkLamps.append(light);
        }
        // Rectangles take scene pixels (here metres: the scale is 1).
        out.plaza = net->createPedestrianRectRegion(at(x - 15, 9), at(x + 15, 29));
        // The passenger area reaches over the kerb to the station, where the buses open their doors.
        out.passengerArea = net->createPedestrianRectRegion(at(300, 2.8), at(330, 9.2));
        if (!out.plaza || !out.passengerArea)
            return fail(QStringLiteral("plaza or passenger area not made"));
        out.passengerArea->setIsBoardingArea(true);
        out.passengerArea->setIsAlightingArea(true);

        // The pedestrians: one composition of the network's first type.
        if (ghPedestrianType.isEmpty())
            return fail(QStringLiteral("the network has no pedestrian type"));
        // Sorting makes the first type the one with the lowest id, so the choice does not depend
        // on the order in which the keys come.
        QList<long> types = ghPedestrianType.keys();
        std::sort(types.begin(), types.end());
        out.compositionId =
            net->createPedestrianComposition(QStringLiteral("过街行人"), {{int(types.first()), 1.0}});
        if (out.compositionId < 0)
            return fail(QStringLiteral("pedestrian composition not made"));
        out.northStart = net->createPedestrianPathStartPoint(at(100, -7));
        out.southStart = net->createPedestrianPathStartPoint(at(380, 7));
        // At y = 20 the point lies on the way of northToPlaza, between its last bend at y = 15 and
        // its end at y = 26, so those walkers come past it.
        out.decisionPoint = net->createPedestrianDecisionPoint(at(x, 20));
        for (const QPointF& point : {at(x, 26), at(380, -7), at(20, 7)})
            out.endPoints.append(net->createPedestrianPathEndPoint(point));
        if (!out.northStart || !out.southStart || !out.decisionPoint || out.endPoints.contains(nullptr))
            return fail(QStringLiteral("start, end or decision point not made"));
        const QPointF onCrossWalk = at(x, 0);
        // The point at y = 0 leads the paths that change sides over the crosswalk. The first local
        // path stays south of the street and needs none.
        out.northToPlaza = net->createPedestrianPath(out.northStart, out.endPoints.at(0), {onCrossWalk, at(x, 15)});
        out.southToNorth = net->createPedestrianPath(out.southStart, out.endPoints.at(1), {onCrossWalk});
        out.localPaths = {net->createPedestrianPath(out.decisionPoint, out.endPoints.at(2), {}),
                          net->createPedestrianPath(out.decisionPoint, out.endPoints.at(1), {onCrossWalk})};
        if (!out.northToPlaza || !out.southToNorth || out.localPaths.contains(nullptr))
            return fail(QStringLiteral("pedestrian path not made"));

        // Even flows for an hour (in seconds), and the decision point's shares: pedestrians from
        // the north take the first local path twice as often.
        const auto flow = [&](IPedestrianPathPoint* point, IPedestrianPath* path, int perHour) {
            // Sends the whole flow of a start point along one path, the only one in its list with
            // weight 1. Both pointers are used unchecked, so the caller has to rule out null
            // first.
            Online::Pedestrian::PedestrianPathStartPointConfigInfo config;
            config.id = int(point->getId());
            config.genPedestrianConfigInfo.append({kDemandSeconds, perHour, int(out.compositionId)});
            config.pedestrianTrafficDistributionConfigInfo.append({kDemandSeconds, {{int(path->getId()), 1}}});
            return net->updatePedestrianStartPointConfigInfo(config);
        };
        if (!flow(out.northStart, out.northToPlaza, PedestrianCrossingSample::kNorthPerHour) ||
            !flow(out.southStart, out.southToNorth, PedestrianCrossingSample::kSouthPerHour))
            return fail(QStringLiteral("start point flows not stored"));
        Online::Pedestrian::PedestrianDecisionPointConfigInfo split;
        split.id = int(out.decisionPoint->getId());
        const int first = int(out.localPaths.at(0)->getId());
        const int second = int(out.localPaths.at(1)->getId());
        // The key is the path by which walkers arrive, with -1 standing where no path id applies.
        // The numbers are weights: 1 and 1 split evenly, 2 and 1 send two thirds along the first
        // path.
        split.pedestrianTrafficDistributionConfigInfo.insert(-1, {{kDemandSeconds, {{first, 1}, {second, 1}}}});
        split.pedestrianTrafficDistributionConfigInfo.insert(int(out.northToPlaza->getId()),
                                                             {{kDemandSeconds, {{first, 2}, {second, 1}}}});
        if (!net->updatePedestrianDecisionPointConfigInfo(split))
            return fail(QStringLiteral("decision point shares not stored"));

        // The bus stop beside the passenger area, and a bus every 2 minutes.
        ILane* kerbLane = east->lanes().value(0);
        out.busStation =
            kerbLane ? net->createBusStation(kerbLane, 30, 90, QStringLiteral("人行横道站"), Metric) : nullptr;
        // The line covers both links and must take the station before the loop below, which sets
        // up the stops found for that station.
        out.busLine = out.busStation ? net->createBusLine({west, east}) : nullptr;
        if (!out.busLine || !net->addBusStationToLine(out.busLine, out.busStation))
            return fail(QStringLiteral("bus stop or line not made"));
        out.busLine->setName(QStringLiteral("1路"));
        out.busLine->setDispatchFreq(120);
        out.busLine->setDispatchStartTime(0);
        out.busLine->setDispatchEndTime(kDemandSeconds);

        // Bus passengers: riders get off into the passenger area and leave by its decision point
        // towards the east end of the south side walk; walkers from there wait for the bus.
        out.busLine->setPassCountAtStartTime(PedestrianCrossingSample::kBusRiders);
        for (IBusStationLine* stop : net->findBusStationLineByStationId(out.busStation->id())) {
            stop->setGetOutPercent(50);
            stop->setGetOutTimePerPerson(2);
            stop->setGetOnTimePerPerson(2);
            // Passengers arrive at the stop evenly over the hour; each bus takes those waiting.
            auto* record = dynamic_cast<BusStationLine*>(stop);
            // The list of arrivals belongs to BusStationLine and not to the interface, hence the
            // cast; a stop of another class is passed over without an error.
            if (options.busPassengersPerHour > 0 && record) {
                long id = 0;
                if (!IdAllocator::current().next(QStringLiteral("General"), id) || id <= 0)
                    return fail(QStringLiteral("bus passengers' arrival not made"));
                // Turns the hourly rate into a count for the demand time: 60 an hour over 1800 s
                // would be 30. The new object is handed to the stop's list and not deleted here.
                record->mlPassengerArriving.append(
                    new PassengerArriving(id, 0, kDemandSeconds, options.busPassengersPerHour * kDemandSeconds / 3600));
            }
        }
        // This point at 315, 7 and the waiting end at 318, 6 lie inside the passenger area, which
        // spans 300 to 330 by 2.8 to 9.2; moving the area means moving them too. The start at 396
        // and the leaving end at 392 lie outside, to the east.
        out.busStopDecisionPoint = net->createPedestrianDecisionPoint(at(315, 7));
        out.busWalkersStart = net->createPedestrianPathStartPoint(at(396, 7));
        IPedestrianPathPoint* waitingEnd = net->createPedestrianPathEndPoint(at(318, 6));
        IPedestrianPathPoint* leavingEnd = net->createPedestrianPathEndPoint(at(392, 7));
        if (!out.busStopDecisionPoint || !out.busWalkersStart || !waitingEnd || !leavingEnd)
            return fail(QStringLiteral("bus passengers' points not made"));
        out.toTheBus = net->createPedestrianPath(out.busWalkersStart, waitingEnd, {});
        out.fromTheBus = net->createPedestrianPath(out.busStopDecisionPoint, leavingEnd, {});
        if (!out.toTheBus || !out.fromTheBus)
            return fail(QStringLiteral("bus passengers' paths not made"));
        if (!flow(out.busWalkersStart, out.toTheBus, PedestrianCrossingSample::kBusWalkersPerHour))
            return fail(QStringLiteral("bus walkers' flow not stored"));
        Online::Pedestrian::PedestrianDecisionPointConfigInfo leaving;
        leaving.id = int(out.busStopDecisionPoint->getId());
        // Riders come off a bus and not along a path, so their one share is stored under -1.
        leaving.pedestrianTrafficDistributionConfigInfo.insert(-1,
                                                               {{kDemandSeconds, {{int(out.fromTheBus->getId()), 1}}}});
        if (!net->updatePedestrianDecisionPointConfigInfo(leaving))
            return fail(QStringLiteral("bus stop decision point shares not stored"));
        return true;
    };
    // The result is dropped because every failure has left its text in roads.error.
    build();
    return out;
}

// Frames the crossing of buildCrossroads with a square reaching half to each side of its centre;
// 12 matches the box the links end at. kCrossroadsCentre has to agree with what StreetGrid::centre
// gives for cell 0,0, the arm length plus 112.
IJunction* addCrossroadsJunction(NetInterface* net, const QString& name, double half)
{
    const QPointF corner(half, half);
    const QPointF centre(kCrossroadsCentre, kCrossroadsCentre);
    return net ? net->createJunction(centre - corner, centre + corner, name) : nullptr;
}

// Closes lane 0, the kerb lane, for the whole demand time, with limitKmh as the speed limit of the
// zone. A null net or link gives null, so the result of a failed build step can be passed in
// directly.
IRoadWorkZone* addRoadWorkZone(NetInterface* net, ILink* link, double location, double length, double limitKmh)
{
    if (!net || !link)
        return nullptr;
    Online::DynaRoadWorkZoneParam zone;
    zone.roadId = link->id();
    zone.name = QStringLiteral("施工区");
    zone.location = location;
    zone.length = length;
    zone.limitSpeed = limitKmh;
    zone.duration = kDemandSeconds;
    zone.mlFromLaneNumber = {0};
    return net->createRoadWorkZone(zone, Metric);
}

} // namespace samplenets
