// End node of a link, owned by the link. Its vertex is the first or last vertex of the
// owning link (not owned); the database row stores that vertex's id.
#pragma once
#include <QString>

#include "KovaDbGlobal.h"

class Vertex;

class KOVA_DB_EXPORT Node
{
public:
    long nodeID = 0;
    QString nodeName;
    Vertex* mpVertex = nullptr;
};
