// Where a click of a facility tool lands on a lane or lane connector: the foot point on the
// centre line, its segment and its distance along the line, and the road fields a facility
// record stores (road id, lane number, to-lane number). A lane is looked for before a lane
// connector. A value, filled by the tools at each click; GUI thread only. Points and distances
// are scene pixels.
#pragma once
#include <QList>
#include <QPointF>

class GLane;
class GLaneConnector;
class ILaneObject;

struct LaneObjectClick
{
    GLane* lane = nullptr;                   // not owned
    GLaneConnector* laneConnector = nullptr; // not owned, null on a lane
    QList<QPointF> centreLine;
    QPointF foot;
    int segment = -1;
    double distance = 0;  // from the first point of the centre line
    long roadId = 0;      // the lane's link, or the lane connector's connector
    int laneNumber = 0;   // serial number of the lane, or of the lane connector's from-lane
    int toLaneNumber = 0; // serial number of the lane connector's to-lane; 0 on a lane

    // The lane (else the lane connector) under the point; false when there is none.
    static bool at(QPointF point, LaneObjectClick& click);
    // The point located on the given lane or lane connector.
    static LaneObjectClick on(ILaneObject* laneObject, QPointF point);

    ILaneObject* laneObject() const;
    bool isValid() const { return lane || laneConnector; }
};
