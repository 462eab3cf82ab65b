#include "ConnectorAreaIndex.h"

#include <QHash>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <cmath>

#include "GConnector.h"
#include "GConnectorArea.h"
#include "GLink.h"

namespace ConnectorAreaIndex {
namespace {

struct Entry
{
    qint64 cell = 0;
    quint64 order = 0; // grows with the position in the list
};

struct State
{
    QList<GConnectorArea*> snapshot; // the list as last seen; shares its data until either changes
    bool valid = false;
    double cellSize = 0; // pixels
    quint64 nextOrder = 0;
    QHash<GConnectorArea*, Entry> entries;
    QHash<qint64, QVector<GConnectorArea*>> grid;
    QSet<GConnectorArea*> moved;      // members changed since the area was filed
    QSet<GConnectorArea*> maybeEmpty; // filed without child items, or lost one since
};

// Never destroyed: areas may go after static destruction has begun.
State& state()
{
    static State* s = new State;
    return *s;
}

// Column in the high 32 bits, row in the low 32 (two's complement); packed unsigned, since
// columns left of the origin are negative.
qint64 packCell(qint64 ix, qint64 iy)
{
    return qint64((quint64(ix) << 32) ^ (quint64(iy) & 0xffffffffu));
}

qint64 cellOf(QPointF p, double size)
{
    return packCell(qint64(std::floor(p.x() / size)), qint64(std::floor(p.y() / size)));
}

qint64 shifted(qint64 cell, int dx, int dy)
{
    const qint64 ix = (cell >> 32) + dx;
    const qint64 iy = qint64(qint32(quint32(cell & 0xffffffff))) + dy;
    return packCell(ix, iy);
}

void file(State& s, GConnectorArea* area, quint64 order)
{
    const qint64 cell = cellOf(area->centerPoint(Default), s.cellSize);
    s.entries.insert(area, Entry{cell, order});
    s.grid[cell].append(area);
}

void unfile(State& s, GConnectorArea* area)
{
    const auto found = s.entries.find(area);
    if (found == s.entries.end())
        return;
    auto cell = s.grid.find(found->cell);
    if (cell != s.grid.end()) {
        cell->removeOne(area);
        if (cell->isEmpty())
            s.grid.erase(cell);
    }
    s.entries.erase(found);
}

void noteIfChildless(State& s, GConnectorArea* area)
{
    if (area->childItems().isEmpty())
        s.maybeEmpty.insert(area);
}

// Whether the index describes exactly this list (the same data, or equal contents).
bool inStep(const State& s, const QList<GConnectorArea*>& areas)
{
    return s.valid && areas == s.snapshot;
}

void rebuild(State& s, const QList<GConnectorArea*>& areas, double cellSize)
{
    s.entries.clear();
    s.grid.clear();
    s.moved.clear();
    s.maybeEmpty.clear();
    s.cellSize = cellSize;
    for (int i = 0; i < areas.size(); ++i) {
        file(s, areas.at(i), quint64(i));
        noteIfChildless(s, areas.at(i));
    }
    s.nextOrder = quint64(areas.size());
    s.snapshot = areas;
    s.valid = true;
}

} // namespace

QList<GConnectorArea*> candidates(const QList<GConnectorArea*>& areas, QPointF a, QPointF b, double reach)
{
    State& s = state();
    if (!(reach > 0))
        return areas; // no grid of cells without a size: everything is a candidate
    if (!inStep(s, areas) || s.cellSize != reach)
        rebuild(s, areas, reach);
    for (GConnectorArea* area : std::as_const(s.moved)) {
        const auto found = s.entries.constFind(area);
        if (found == s.entries.constEnd())
            continue;
        const quint64 order = found->order;
        unfile(s, area);
        file(s, area, order);
    }
    s.moved.clear();

    // A centre within reach of a point lies in the point's cell or one of its eight neighbours.
    QVector<QPair<quint64, GConnectorArea*>> found;
    const qint64 cells[] = {cellOf(a, reach), cellOf(b, reach)};
    for (int k = 0; k < 2; ++k) {
        if (k == 1 && cells[1] == cells[0])
            break;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const auto cell = s.grid.constFind(shifted(cells[k], dx, dy));
                if (cell == s.grid.constEnd())
                    continue;
                for (GConnectorArea* area : *cell)
                    found.append({s.entries.value(area).order, area});
            }
    }
    std::sort(found.begin(), found.end());
    QList<GConnectorArea*> out;
    out.reserve(found.size());
    for (int i = 0; i < found.size(); ++i)
        if (i == 0 || found.at(i).second != found.at(i - 1).second)
            out.append(found.at(i).second);
    return out;
}

void append(QList<GConnectorArea*>& areas, GConnectorArea* area)
{
    State& s = state();
    const bool step = inStep(s, areas);
    // The snapshot lets go of the list's data first, so the list grows in place instead of
    // being copied whole at every append.
    if (step)
        s.snapshot = QList<GConnectorArea*>();
    areas.append(area);
    if (!step)
        return;
    file(s, area, s.nextOrder++);
    noteIfChildless(s, area);
    s.snapshot = areas;
}

QList<GConnectorArea*> takeChildless(QList<GConnectorArea*>& areas)
{
    State& s = state();
    QList<GConnectorArea*> taken;
    if (!inStep(s, areas)) {
        for (int i = areas.size() - 1; i >= 0; --i)
            if (areas.at(i)->childItems().isEmpty())
                taken.append(areas.takeAt(i));
        s.valid = false;
        return taken;
    }
    // Only an area that was filed without children or lost one since can have none now.
    QVector<QPair<quint64, GConnectorArea*>> empty;
    for (auto it = s.maybeEmpty.begin(); it != s.maybeEmpty.end();) {
        GConnectorArea* area = *it;
        const auto entry = s.entries.constFind(area);
        if (entry != s.entries.constEnd() && area->childItems().isEmpty()) {
            empty.append({entry->order, area});
            ++it;
        } else {
            it = s.maybeEmpty.erase(it);
        }
    }
    std::sort(empty.begin(), empty.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    for (const auto& item : std::as_const(empty)) {
        areas.removeAt(areas.indexOf(item.second));
        unfile(s, item.second);
        s.maybeEmpty.remove(item.second);
        taken.append(item.second);
    }
    s.snapshot = areas;
    return taken;
}

void areaChanged(GConnectorArea* area)
{
    state().moved.insert(area);
}

void areaLostChild(GConnectorArea* area)
{
    state().maybeEmpty.insert(area);
}

void areaDestroyed(GConnectorArea* area)
{
    State& s = state();
    s.valid = false;
    s.moved.remove(area);
    s.maybeEmpty.remove(area);
}

void linkMoved(const GLink* link)
{
    if (link && (!link->mlFromGConnector.isEmpty() || !link->mlToGConnector.isEmpty()))
        state().valid = false;
}

void reset()
{
    State& s = state();
    s = State();
}

} // namespace ConnectorAreaIndex
