// A utility for plug-ins: a roadside unit as JSON, a short base-information object with text
// values and a geometry object that shows the unit as a fan of triangles from a point 10 m above
// it over the stretch of road it watches. Holds nothing; GUI thread (it reads the unit's road).
#pragma once
#include <QJsonObject>

#include "GeometryBaseInfo.h"
#include "KovaModelGlobal.h"

class GRsu;

class KOVA_MODEL_EXPORT RsuInfo
{
public:
    // {"id", "road_id", "road_type" ("L" on a link, else "C"), "x", "y" (6 significant digits),
    //  "time" (whole seconds of the unit's time stamp, truncated)}, all texts.
    QJsonObject baseInfoToJsonObj(GRsu* rsu) const;
    // On a link: vertex 0 the apex (x, y, z + 10 m in pixels), then the two edge lines of the
    // link from detectDist before to detectDist after the unit's place along it, fanned from the
    // apex and closed between their first and their last points; stores the vertex segment
    // nearest the unit in it. On any other road: no mesh. Position (x, y, z), rotation (0, 0, angle).
    GeometryBaseInfo calcGeometryBaseInfo(GRsu* rsu) const;
    // The geometry record's JSON with "id" and "name" added.
    QJsonObject geometryInfoToJsonObj(GRsu* rsu) const;
};
