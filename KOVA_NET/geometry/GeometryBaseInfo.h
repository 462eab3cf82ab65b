// The triangle mesh of a zone (road work, accident and limited zones, roadside units) as it
// goes to the 3D export. A plain value record, built and read in the GUI thread. Coordinates
// as the zone computes them: x and y scene pixels, z the height; toJson swaps y and z so
// that the height comes out as "y" in the 3D world's frame.
#pragma once
#include <QJsonObject>
#include <QList>
#include <QVector3D>

#include "KovaNetGlobal.h"

class KOVA_NET_EXPORT GeometryBaseInfo
{
public:
    QList<QVector3D> vertexes;  // mesh vertices
    QList<QVector3D> triangles; // one entry per triangle: the three vertex indices as x, y, z
    QVector3D position{0, 0, 0};
    QVector3D rotation{0, 0, 0};

    // {"vertexCount", "vertexes": [{"x","y","z"}], "triangleCount", "triangles": [[i,j,k]],
    //  "position": {"x","y","z"}, "rotation": {"x","y","z"}}, with y and z swapped in every
    // point and the indices truncated towards zero.
    QJsonObject toJson() const;
};
