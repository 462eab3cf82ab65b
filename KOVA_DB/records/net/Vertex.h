// One point of a link's polyline (scene units). Owned by its link.
#pragma once
#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT Vertex
{
public:
    Vertex() = default;
    Vertex(double x, double y) : x(x), y(y) {}
    Vertex(long id, double x, double y) : vertexID(id), x(x), y(y) {}

    long vertexID = 0;
    double x = 0; // scene units
    double y = 0; // scene units
    double z = 0; // scene units
};
