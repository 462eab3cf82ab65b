// Where the built-in 3D view draws the models of the 3D net's model rows (table FromModel): a
// row's key names a lane, a connector or a pedestrian area and the row's side numbers say along
// which line of it the models stand: a lane's left, centre or right line (0, 1, 2), a connector's
// left or right border (0, 2), an area's outline (0) or a grid over its inside (1). The models
// stand every spacing along the line after the start distance and before the end distance, all
// three in scene pixels as the rows keep them; along a lane's left line they leave out the stretch
// a reconstruction zone opens. Pure functions on the scene as it is; GUI thread (they read the
// network's items).
#pragma once
#include <QHash>
#include <QList>
#include <QMatrix4x4>
#include <QPointF>
#include <QString>

#include "FacilityScene3D.h"
#include "KovaModelGlobal.h"
#include "ModelRowPlacement.h"
#include "Scene3DRecords.h"

class NetInterface;

namespace FromModels3D {

// The parts of a row's key: "LaneID_<id>_<side>", "Connector_<id>_<side>",
// "PedAresID_<id>_<obstacle flag>_<part>". kind is "LaneID", "Connector" or "PedAresID"; an
// unreadable key gives an empty kind.
struct KOVA_MODEL_EXPORT RowKey
{
    QString kind;
    long id = -1;
    int obstacleFlag = 0; // areas only
    int side = 0;
};
KOVA_MODEL_EXPORT RowKey parseKey(const QString& key);

// The row's placements, for every side in its side list in order (positions in scene pixels,
// (x, y) on the plan and z the height). Nothing for an object the network no longer holds.
// gaps: by link id, the plan points between which a reconstruction opens the link's left edge.
KOVA_MODEL_EXPORT QList<ModelPlacement> placements(const FromModelRow& row, NetInterface* net,
                                                   const QHash<long, QList<QPointF>>& gaps,
                                                   const QList<PedestrianSurface3D>& areas, float f);

// Whether the object the row's key names is in the scene: its lane, its connector (any kind
// word but "LaneID" and "PedAresID"), or a pedestrian area of its id (whatever its obstacle
// flag: a row whose flag differs places nothing and stays). An unreadable key names nothing.
KOVA_MODEL_EXPORT bool objectExists(const FromModelRow& row, NetInterface* net,
                                    const QList<PedestrianSurface3D>& areas);

// Where one model of the row stands: at the placement (world units), sized by the row's factor
// and per-axis scale, turned by the row's Euler angles, then by the placement's heading, then
// pitched about the placement's side axis (the view and the OBJ export both use this matrix).
// factor replaces the row's stored factor when the row has none (0 or less).
KOVA_MODEL_EXPORT QMatrix4x4 instanceMatrix(const FromModelRow& row, const ModelPlacement& placement, float f,
                                            float factor);

} // namespace FromModels3D
