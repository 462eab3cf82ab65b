// The point lists the 3D scene keeps in its tables' text columns ("x,y,z;x,y,z;..."): one reader,
// for the scene's load and for the row checks of the open, so that an entry the load could not
// take (no finite number, beyond the network's coordinates) or a list past the bound of entries is
// named by the open rather than dropped by the load and lost at the next save. Plain functions;
// any thread.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector3D>

#include "KovaDbGlobal.h"

namespace DbPointList {

// Entries a list may hold: far past any flowerbed or base surface a user draws, and below what
// the scene's geometry is built from in reasonable time and memory.
constexpr int kMaxEntries = 200000;

enum class Shape {
    // An entry of exactly three fields; an entry of another count ("default data") is no point.
    Points,
    // An entry of three fields at least, empty fields dropped (a vertex and its stacking value).
    Vertices,
};

// The points of the list; an empty field reads 0. An entry that is not of the shape is skipped;
// one whose first three fields are not each a finite number within the coordinates a network
// holds is skipped too, and, with why, named ("第 3 个点 “nan,0,0” 不是有限数或超出坐标范围"; the
// first such entry only). why is empty when nothing was skipped for that reason.
KOVA_DB_EXPORT QList<QVector3D> read(const QByteArray& text, Shape shape, QString* why = nullptr);
// What makes the list unfit for the scene (an entry read() skips for its numbers, more than
// kMaxEntries entries); empty when it is fit. Counts before it reads, so that a list far past the
// bound is not read whole.
KOVA_DB_EXPORT QString refusal(const QByteArray& text, Shape shape);

} // namespace DbPointList
