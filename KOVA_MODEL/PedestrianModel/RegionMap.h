// One integrated walkable region of a run: the outline of the touching areas of one layer with
// obstacles cut out, its two grids and its neighbour buckets. Made at run start by
// RegionIntegration and RegionMeshing in the thread that starts the run; read by the pedestrian
// tasks, whose buckets the manager thread refills between steps. All geometry in metres; the
// top-left corner of boundingRect is the origin of both grids and of the buckets.
#pragma once
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QUuid>
#include <QVector>
#include <vector>

#include "CrossWalkSignals.h"
#include "NeighbourIndex.h"

class IWalkableArea;
class Pedestrian;
class StairArea;

struct RegionMap
{
    QUuid id;
    long layerId = 0;
    QPainterPath path;                    // walkable outline, m
    QVector<QVector<bool>> walkableCells; // [column][row], base cell side; true wholly inside
    QVector<QVector<int>> cellStates;     // [column][row], finest side: 1 inside, 0 border, -1 outside
    QRectF boundingRect;                  // path.boundingRect()
    QList<IWalkableArea*> regions;        // member areas, then the stairs joining it
    QList<StairArea*> stairs;             // stairs whose start or end joins it
    QList<CrossWalkView> crossWalks;      // the crosswalks among the members
    // The fine grid once more, flat (column × fineRows + row), each cell with the walls around
    // it; made with cellStates for the per-step look-ups.
    struct FineCell
    {
        qint8 state = -1; // as in cellStates
        quint8 walls = 0; // PedestrianForces::WallSide bits; none in an outside cell
    };
    std::vector<FineCell> fineCells;
    int fineColumns = 0;
    int fineRows = 0;
    NeighbourIndex neighbourIndex; // the pedestrians by neighbour bucket

    // Cell of a metric position on a grid of the given side: each offset from the origin divided
    // by the side and truncated towards zero (so positions less than a cell above or left of the
    // grid still map to 0).
    QPoint cellOf(const QPointF& pos, double side) const
    {
        return QPoint(int((pos.x() - boundingRect.left()) / side), int((pos.y() - boundingRect.top()) / side));
    }
    // The fine cell of a metric position (side: the fine grid's), null off the grid.
    const FineCell* fineCellAt(const QPointF& pos, double side) const
    {
        const QPoint cell = cellOf(pos, side);
        if (cell.x() < 0 || cell.y() < 0 || cell.x() >= fineColumns || cell.y() >= fineRows)
            return nullptr;
        return &fineCells[size_t(cell.x()) * size_t(fineRows) + size_t(cell.y())];
    }
};
