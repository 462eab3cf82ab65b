/*
 * Indexes sections by the square grid cells that their outline and lane centre lines pass through,
 * so that a point search looks at nearby sections alone. build or buildWithConnector sets the cell
 * size and fills the cells. calcRowCol then turns a point into a block of cells, and the find
 * methods collect the sections in it without duplicates. locateOnCrid projects the point onto the
 * lane objects found, nearest first; locationOnSections does so for sections the caller names. The
 * cells hold plain pointers and own nothing, so removeSection must come before a held section is
 * destroyed.
 */
#include "NetGrid.h"

#include <QLineF>
#include <QSet>
#include <QVarLengthArray>
#include <QVector>

#include <algorithm>
#include <cmath>

#include "GeometryTools.h"
#include "IConnector.h"
#include "ILaneObject.h"
#include "ISection.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"

namespace {

bool byLeastDist(const Online::Location& a, const Online::Location& b)
{
    return a.leastDist < b.leastDist;
}

// Null without an application interface; build and buildWithConnector then leave an empty grid.
NetInterface* applicationNet()
{
    return gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
}

} // namespace

// The size is kept in metres and converted at each use, so cells filled earlier match later
// lookups only as long as m2p gives the same result.
double NetGrid::cellPixels() const
{
    return m2p(mGridSize);
}

// Cells are numbered from 1 upwards and from -1 downwards, and 0 is never given. With c = 10, 5
// gives 1, 10 gives 2, -5 gives -1 and -10 gives -2; exactly 0 falls in -1.
int NetGrid::indexOf(double v, double c)
{
    const int k = int(std::trunc(v / c));
    return v > 0 ? k + 1 : k - 1;
}

void NetGrid::build(double gridSizeMetres)
{
    mGridSize = gridSizeMetres;
    // Clearing makes each build replace the former content, whichever of the two build methods
    // filled it. The size is set before the loop because addSection works out its cells from it.
    mhCells.clear();
    if (NetInterface* net = applicationNet()) {
        for (ISection* section : net->sections())
            addSection(section);
    }
}

void NetGrid::buildWithConnector(double gridSizeMetres)
{
    mGridSize = gridSizeMetres;
    mhCells.clear();
    if (NetInterface* net = applicationNet()) {
        for (IConnector* connector : net->connectors())
            addSection(connector);
    }
}

void NetGrid::addSection(ISection* section)
{
    if (!section)
        return;
    QList<QPair<QPointF, QPointF>> segments;
    const QPolygonF outline = section->polygon();
    for (int i = 0; i < outline.size(); ++i)
        segments.append({outline.at(i), outline.at((i + 1) % outline.size())});
    // One chain runs over the lane objects in order, so the joins between the end of one and the
    // start of the next enter cells too.
    QList<QPointF> chain;
    for (ILaneObject* laneObject : section->laneObjects()) {
        if (laneObject)
            chain.append(laneObject->centerBreakPoints(Default));
    }
    for (int i = 0; i + 1 < chain.size(); ++i)
        segments.append({chain.at(i), chain.at(i + 1)});

    const double c = cellPixels();
    QSet<CellKey> entered;
    auto enter = [&](int row, int col) {
        const CellKey key{row, col};
        // entered spares a second lookup within this call; the contains test on the cell's list
        // covers a section that an earlier call has already added.
        if (entered.contains(key))
            return;
        entered.insert(key);
        QList<ISection*>& list = mhCells[key];
        if (!list.contains(section))
            list.append(section);
    };

    for (const auto& segment : segments) {
        const QPointF a = segment.first;
        const QPointF b = segment.second;
        const int rowA = indexOf(a.y(), c);
        const int rowB = indexOf(b.y(), c);
        const int colA = indexOf(a.x(), c);
        const int colB = indexOf(b.x(), c);
        // The cells of the ends are entered outright: reached only through the crossings next to
        // them, an end cell would be missed when the segment passes exactly through a cell corner
        // (the crossing then counts for the cells on the lower side of both grid lines).
        enter(rowA, colA);
        enter(rowB, colB);
        if (rowA == rowB && colA == colB)
            continue;
        // The cells between the ends are reached through the crossings of the segment's line
        // with the grid lines: each crossing enters the two cells on either side of it.
        QPointF q;
        // Each k stands for the grid line between column k and the next one, so the last column is
        // left out. From column -1 to 2 the loop handles k = -1 and k = 1 and skips 0, which
        // indexOf never gives.
        for (int k = std::min(colA, colB); k < std::max(colA, colB); ++k) {
            if (k == 0)
                continue;
            const double x = upperEdge(k, c);
            if (gGeometryTools.crossPointTwoLine(QPointF(x, 0), QPointF(x, 1), a, b, q)) {
                const int row = indexOf(q.y(), c);
                enter(row, k);
                enter(row, nextIndex(k));
            }
        }
        for (int k = std::min(rowA, rowB); k < std::max(rowA, rowB); ++k) {
            if (k == 0)
                continue;
            const double y = upperEdge(k, c);
            if (gGeometryTools.crossPointTwoLine(QPointF(0, y), QPointF(1, y), a, b, q)) {
                const int col = indexOf(q.x(), c);
                enter(k, col);
                enter(nextIndex(k), col);
            }
        }
    }
}

// Searches every cell instead of those the outline crosses now, so it also works after the
// geometry has changed. It compares pointers without reading the section, and emptied cells stay
// in the container.
void NetGrid::removeSection(ISection* section)
{
    for (auto cellIt = mhCells.begin(); cellIt != mhCells.end(); ++cellIt)
        cellIt->removeAll(section);
}

// cellCount picks the size of the block: up to 1 a single cell, up to 4 two by two, above that
// three by three.
NetGrid::RowCol NetGrid::calcRowCol(QPointF point, int cellCount) const
{
    const double c = cellPixels();
    const int row = indexOf(point.y(), c);
    const int col = indexOf(point.x(), c);
    if (cellCount <= 1)
        return RowCol{row, row, col, col};
    if (cellCount <= 4) {
        // The second row and column lie on the side of the point's half of its cell; a point
        // exactly at the centre takes the next index.
        const int row2 = point.y() < centre(row, c) ? previousIndex(row) : nextIndex(row);
        const int col2 = point.x() < centre(col, c) ? previousIndex(col) : nextIndex(col);
        return RowCol{std::min(row, row2), std::max(row, row2), std::min(col, col2), std::max(col, col2)};
    }
    return RowCol{previousIndex(row), nextIndex(row), previousIndex(col), nextIndex(col)};
}

NetGrid::RowCol NetGrid::calcRowCol(QPointF point, double sideMetres) const
{
    const double c = cellPixels();
    // The block spans the cells from one corner of a square centred on the point to the opposite
    // one. Across zero its range contains index 0, which findGrid skips.
    const double h = m2p(sideMetres) / 2;
    return RowCol{indexOf(point.y() - h, c), indexOf(point.y() + h, c), indexOf(point.x() - h, c),
                  indexOf(point.x() + h, c)};
}

// Null means that no section has entered the cell since the last build; a cell emptied by
// removeSection gives an empty list. The pointer goes into the grid's own container and must not
// be kept across a change of the grid.
const QList<ISection*>* NetGrid::cell(int row, int col) const
{
    const auto cellIt = mhCells.constFind(CellKey{row, col});
    return cellIt == mhCells.constEnd() ? nullptr : &*cellIt;
}

void NetGrid::appendCell(QList<ISection*>& out, int row, int col) const
{
    if (const QList<ISection*>* sections = cell(row, col)) {
        for (ISection* section : *sections)
            if (!out.contains(section))
                out.append(section);
    }
}

QList<ISection*> NetGrid::find1grid(QPointF point) const
{
    const RowCol block = calcRowCol(point, 1);
    const QList<ISection*>* sections = cell(block.minRow, block.minCol);
    return sections ? *sections : QList<ISection*>();
}

QList<ISection*> NetGrid::find4grid(QPointF point) const
{
    const RowCol block = calcRowCol(point, 4);
    QList<ISection*> out;
    appendCell(out, block.minRow, block.minCol);
    appendCell(out, block.minRow, block.maxCol);
    appendCell(out, block.maxRow, block.minCol);
    appendCell(out, block.maxRow, block.maxCol);
    return out;
}

QList<ISection*> NetGrid::find9grid(QPointF point) const
{
    return findGrid(calcRowCol(point, 9));
}

QList<ISection*> NetGrid::findGrid(const RowCol& block) const
{
    QList<ISection*> out;
    // Index 0 lies in the walk too; no cell has it.
    for (int row = block.minRow; row <= block.maxRow; ++row) {
        if (row == 0)
            continue;
        for (int col = block.minCol; col <= block.maxCol; ++col)
            if (col != 0)
                appendCell(out, row, col);
    }
    return out;
}

QList<ISection*> NetGrid::findGrid(QPointF point, double sideMetres) const
{
    return findGrid(calcRowCol(point, sideMetres));
}

// Looks for the section in each cell's list, not by its geometry. The result includes the section
// itself and is empty if the grid does not hold it.
QList<ISection*> NetGrid::findSectionsSameGrid(ISection* section) const
{
    // The cells holding the section, in row order and within a row in column order.
    QVector<CellKey> holding;
    for (auto cellIt = mhCells.cbegin(); cellIt != mhCells.cend(); ++cellIt)
        if (cellIt->contains(section))
            holding.append(cellIt.key());
    std::sort(holding.begin(), holding.end());
    QList<ISection*> out;
    for (const CellKey& key : qAsConst(holding))
        appendCell(out, key.row, key.col);
    return out;
}

bool NetGrid::locateOnLaneObject(QPointF point, ILaneObject* laneObject, const QList<QPointF>& pts, int start,
                                 bool compassAngle, Online::Location& out)
{
    if (pts.isEmpty())
        return false;
    // The direction of segment i, or 0 where there is no such segment. compassAngle chooses
    // calcAnge; otherwise QLineF::angle gives degrees counter-clockwise from the x axis.
    auto direction = [&](int i) -> double {
        if (i < 0 || i + 1 >= pts.size())
            return 0;
        return compassAngle ? gGeometryTools.calcAnge(pts.at(i), pts.at(i + 1))
                            : QLineF(pts.at(i), pts.at(i + 1)).angle();
    };
    out = Online::Location();
    out.pLaneObject = laneObject;
    QPointF foot;
    int index = -1;
    gGeometryTools.getNearestProofFromPointToPoints(point, pts, foot, index, start);
    if (index >= 0) {
        out.point = foot;
        out.leastDist = QLineF(point, foot).length();
        out.distToStart = laneObject->distToStartPointWithSegmIndex(foot, index, true, Default);
        out.segmIndex = index;
        out.angle = direction(index);
        return true;
    }
    // No segment (a single point, or everything too far away): the nearer end; ties go to the last.
    const double d0 = QLineF(point, pts.first()).length();
    const double d1 = QLineF(point, pts.last()).length();
    if (d0 < d1) {
        out.point = pts.first();
        out.leastDist = d0;
        out.distToStart = 0;
        out.segmIndex = 0;
        out.angle = direction(0);
    } else {
        out.point = pts.last();
        out.leastDist = d1;
        out.distToStart = laneObject->length(Default);
        out.segmIndex = pts.size();
        // The last segment has index size - 2, which is 2 for four points. A single point gives
        // -1, and direction answers 0.
        out.angle = direction(pts.size() - 2);
    }
    return true;
}

QList<Online::Location> NetGrid::locateOnCrid(QPointF point, int cellCount) const
{
    const QList<ISection*> candidates =
        cellCount <= 1 ? find1grid(point) : (cellCount <= 4 ? find4grid(point) : find9grid(point));
    QList<Online::Location> out;
    // A handful of lane objects per call: a linear search beats a hash here.
    QVarLengthArray<ILaneObject*, 32> done;
    for (ISection* section : candidates) {
        for (ILaneObject* laneObject : section->laneObjects()) {
            // A lane object listed by more than one candidate section is located once.
            if (!laneObject || std::find(done.cbegin(), done.cend(), laneObject) != done.cend())
                continue;
            Online::Location location;
            if (locateOnLaneObject(point, laneObject, laneObject->centerBreakPoints(Default), 0, true, location)) {
                done.append(laneObject);
                out.append(location);
            }
        }
    }
    // Stable, so locations at equal distance keep the order in which they were found.
    std::stable_sort(out.begin(), out.end(), byLeastDist);
    return out;
}

// Takes the caller's list as it is: a repeated section gives repeated locations, unlike in
// locateOnCrid. The angles are QLineF's, not calcAnge's.
QList<Online::Location> NetGrid::locationOnSections(QPointF point, const QList<ISection*>& sections,
                                                    double distPixels) const
{
    QList<Online::Location> out;
    double dist = distPixels;
    for (ISection* section : sections) {
        if (!section)
            continue;
        for (ILaneObject* laneObject : section->laneObjects()) {
            if (!laneObject)
                continue;
            const QList<QPointF> pts = laneObject->centerBreakPoints(Default);
            // first() and last() below need at least one point.
            if (pts.isEmpty())
                continue;
            if (dist == 0) {
                // Estimate where along the line the point lies: its foot on the chord from the
                // first to the last point (a chord of no length puts it at the start).
                const QPointF first = pts.first();
                const QPointF last = pts.last();
                if (QLineF(first, last).length() > GeometryTools::kAxisEpsilon)
                    dist = QLineF(first, GeometryTools::getProofByThreePoint(point, first, last)).length();
            }
            QPointF atDist;
            int start = -1;
            // Gives the index at which the search for the nearest foot starts; when the lookup
            // fails, the search starts at 0.
            if (!gGeometryTools.getPointAndIndexByPointAndDist(pts.first(), dist, pts, atDist, start))
                start = 0;
            Online::Location location;
            if (locateOnLaneObject(point, laneObject, pts, start, false, location))
                out.append(location);
        }
    }
    std::stable_sort(out.begin(), out.end(), byLeastDist);
    return out;
}

void NetGrid::paintGrid() const
{
    // The grid is drawn by nobody; the walk over the cells is all that is left of it.
    int sections = 0;
    for (const QList<ISection*>& cellSections : mhCells)
        sections += cellSections.size();
    Q_UNUSED(sections)
}

// Counts cells emptied by removeSection as well.
int NetGrid::cellCount() const
{
    return mhCells.size();
}
