// JSON descriptions of accident, limited and road-work zones for the 3D side: the flat outline with the
// zone's attributes, the triangle mesh of the closed lanes, traffic cones and the pose of a
// works vehicle. Stateless; every operation takes the item and returns a new value. GUI thread.
// Lengths are written in metres and speeds in km/h where the keys say so; outline points stay
// scene pixels; 3D vectors are written {"x": x, "y": height, "z": y}.
#pragma once
#include <QJsonObject>
#include <QList>
#include <QPointF>

#include "GeometryBaseInfo.h"
#include "KovaNetGlobal.h"

class GAccidentZone;
class GLimitedZone;
class GRoadWorkZone;

class KOVA_NET_EXPORT AccidentZoneInfo
{
public:
    static QList<QPointF> baseGeometry(GAccidentZone* zone);
    // Mesh between location - length/2 and location + length/2 (nothing is kept).
    static GeometryBaseInfo calcGeometryBaseInfo(GAccidentZone* zone);
    static QJsonObject baseGeometryInfoToJsonObj(GAccidentZone* zone);
    static QJsonObject simpleInfoToJsonObj(GAccidentZone* zone);
};

class KOVA_NET_EXPORT LimitedZoneInfo
{
public:
    static QList<QPointF> baseGeometry(GLimitedZone* zone);
    static GeometryBaseInfo calcGeometryBaseInfo(GLimitedZone* zone);
    static QJsonObject baseGeometryInfoToJsonObj(GLimitedZone* zone);
    static QJsonObject geometryInfoToJsonObj(GLimitedZone* zone);
    static QJsonObject simpleInfoToJsonObj(GLimitedZone* zone);
};

class KOVA_NET_EXPORT RoadWorkZoneInfo
{
public:
    static QList<QPointF> baseGeometry(GRoadWorkZone* zone);
    // Mesh between location and location + zoneLength; empty off a link.
    static GeometryBaseInfo calcGeometryBaseInfo(GRoadWorkZone* zone);
    static QJsonObject baseGeometryInfoToJsonObj(GRoadWorkZone* zone);
    // Mesh, id, name, duration and start time (seconds), then cones and the works vehicle when
    // both border lines exist.
    static QJsonObject geometryInfoToJsonObj(GRoadWorkZone* zone);
    static QJsonObject simpleInfoToJsonObj(GRoadWorkZone* zone);
};
