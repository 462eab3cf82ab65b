// A road section between two nodes along a polyline of vertices (scene units; speeds and
// flows as entered). A link owns its two nodes, its vertices and its lanes (each lane with
// its guide arrows). Plain copy construction and assignment share those children with the
// source (only one of the two may then be destroyed); Net's copy operations make deep
// copies. Lanes may be created from loader worker threads (createLanes).
#pragma once
#include <QList>
#include <QVector3D>

#include <functional>

#include "KovaDbGlobal.h"
#include "KovaValueRecords.h"

class Lane;
class Node;
class Vertex;

class KOVA_DB_EXPORT Link : public _Link
{
public:
    // Source of new lane ids for createLanes; answers false when no id can be had.
    using LaneIdAllocator = std::function<bool(long& id)>;

    // laneWidth is 3.2 metres in scene units (divided by the scale of gNet).
    Link();
    Link(const Link& other) = default;
    Link& operator=(const Link& other) = default;
    // Destroys the two nodes, every vertex and every lane.
    ~Link();

    // Takes only the fields the value record really sets (see the definition); never
    // linkID, laneWidth or mbAutoZ.
    Link& operator=(const _Link& value);

    // Replaces centerLinePointsJson by {"data": [{"x":..,"y":..,"z":..}, ...]}.
    void buildCenterLinePoints(const QList<QVector3D>& points);
    // length = plane length along the vertices (0 with fewer than two).
    void calcuLength();
    // Largest lane count the link editors accept (they take whole numbers from 1 on).
    static constexpr int kMaxLaneCount = 32767;
    // True for a lane count createLanes can build: a finite number from 0 to kMaxLaneCount.
    static bool isBuildableLaneCount(double laneCount);
    // One lane per started unit of laneNumber, each laneWidth wide; none for a lane count
    // that is not buildable.
    void createLanes();
    // One lane per width, in order.
    void createLanes(const QList<double>& widths);
    // Sum of the lane widths, or laneWidth x laneNumber without lanes (scene units).
    double width() const;

    // Replaces the id source of createLanes (for tests and tools that build links without
    // a network database); an empty allocator restores the database's id allocator for
    // table "Lane" on gDB.
    static void setLaneIdAllocator(LaneIdAllocator allocator);

    Node* mpStartNode = nullptr; // owned
    Node* mpEndNode = nullptr;   // owned
    QList<Vertex*> mlVertex;     // owned, in the direction of travel
    QList<Lane*> mlLane;         // owned, in serial-number order

private:
    enum class LaneTypeRule { FromCount, FromWidths };
    QString laneActionType(LaneTypeRule rule) const;
    // Makes the lane with the next id; null (after reporting) when no id can be had.
    Lane* newLane(int serialNumber, double laneWidth);
    static bool allocateLaneId(long& id);
    static void reportLaneIdFailure();
};
