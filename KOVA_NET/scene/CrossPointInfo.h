// One crossing point of two lane connectors. The scene keeps, per lane connector, a list of
// these records sorted by distance along the crossing lane connector; the lists own them and
// the scene frees them when it removes its relations. Written by the relation build, then
// read by the simulation threads.
#pragma once
#include <QPointF>

class GLaneConnector;

class CrossPointInfo
{
public:
    CrossPointInfo() = default;
    // Forgets the partner and its position on it; keeps glc and the point.
    void init()
    {
        otherGlc = nullptr;
        distance = 0;
        index = 0;
    }

    GLaneConnector* glc = nullptr;      // the lane connector whose list holds this record
    GLaneConnector* otherGlc = nullptr; // the lane connector that crosses it
    double distance = 0;                // scene pixels from otherGlc's start along its centre line
    int index = 0;                      // segment of otherGlc's centre line that holds the point
    QPointF point;                      // the crossing point, scene pixels
};
