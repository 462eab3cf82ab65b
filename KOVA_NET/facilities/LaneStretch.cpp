/*
 * Converts between distances along a polyline and points on it, and builds the geometry of the
 * stretch between two such points. place() goes from a start distance and a length to two end
 * points; footDistance() goes the other way and also gives the segment index, from which
 * borderPiece() and outline() pick the inner border points. StretchHandles keeps two handle items
 * together with the records they were made around, and flags the moves it makes itself.
 */
#include "LaneStretch.h"

#include <algorithm>

#include "GVertex.h"
#include "GeometryTools.h"
#include "Vertex.h"

namespace LaneStretch {

Placement place(const QList<QPointF>& centre, double startDist, double length, double minLength)
{
    Placement p;
    p.startDist = startDist;
    p.length = length;
    if (centre.size() < 2) {
        p.start = p.end = centre.isEmpty() ? QPointF() : centre.first();
        return p;
    }
    const QPointF first = centre.first();
    const double total = gGeometryTools.lengthOfLine(centre);
    int index = -1;
    QPointF s = first;
    double e = 0;
    if (gGeometryTools.getPointAndIndexByPointAndDist(first, startDist, centre, s, index)) {
        e = startDist;
    } else {
        // A start beyond the line: the first point, and the record follows it.
        s = first;
        // A negative start is kept for now so that the end is still measured from it; the e < 0
        // step below then cuts the front. On a long line, start -5 and length 20 put the end at 15
        // and give start 0, length 15.
        p.startDist = startDist < 0 ? startDist : 0;
        e = p.startDist;
    }
    QPointF en = centre.last();
    double f = total;
    if (gGeometryTools.getPointAndIndexByPointAndDist(first, e + length, centre, en, index))
        f = e + length;
    else
        en = centre.last();
    if (f >= total) {
        en = centre.last();
        p.length = total - e;
        f = total;
    }
    // On a line of 100, start 95 and length 20 are first cut to 95..100; with minLength 10 the
    // stretch then becomes 90..100.
    if (f - e < minLength) {
        e = f - minLength;
        p.startDist = e;
        p.length = minLength;
        if (!gGeometryTools.getPointAndIndexByPointAndDist(first, e, centre, s, index))
            s = first;
    }
    // Growing backwards can pass the first point: start 2, length 3 and minLength 10 give f = 5
    // and e = -5. The result is then 0 to 5, so here the length may stay below minLength.
    if (e < 0) {
        p.startDist = 0;
        p.length = f;
        s = first;
    }
    p.start = s;
    p.end = en;
    return p;
}

double footDistance(const QList<QPointF>& line, QPointF p, QPointF* foot, int* segment)
{
    QPointF f;
    int index = -1;
    if (line.size() < 2)
        return -1;
    gGeometryTools.getNearestProofFromPointToPoints(p, line, f, index, 0);
    if (foot)
        *foot = f;
    if (segment)
        *segment = index;
    // The out values are already written at this point even if no segment was found, so a caller
    // has to test the result before using them.
    if (index < 0)
        return -1;
    // The foot lies on segment `index`: the length up to its first point plus the rest.
    double d = 0;
    for (int i = 0; i < index; ++i)
        d += QLineF(line.at(i), line.at(i + 1)).length();
    return d + QLineF(line.at(index), f).length();
}

QPointF pointAt(const QList<QPointF>& line, double dist)
{
    if (line.size() < 2)
        return line.isEmpty() ? QPointF() : line.first();
    const double total = gGeometryTools.lengthOfLine(line);
    if (dist <= 0)
        return line.first();
    if (dist >= total)
        return line.last();
    return gGeometryTools.pointOnLine(line, dist);
}

QList<QPointF> borderPiece(const QList<QPointF>& border, QPointF s, QPointF e)
{
    QList<QPointF> piece;
    QPointF fs, fe;
    int i = -1, j = -1;
    if (footDistance(border, s, &fs, &i) < 0 || footDistance(border, e, &fe, &j) < 0)
        return piece;
    piece << fs;
    // With s on segment 1 and e on segment 3 the inner points are 2 and 3. When e is on the same
    // or an earlier segment nothing is added and the piece is just the two feet.
    for (int k = i + 1; k <= j && k < border.size(); ++k)
        piece << border.at(k);
    piece << fe;
    return piece;
}

QPainterPath outline(const QList<QPointF>& left, const QList<QPointF>& right, QPointF s, QPointF e)
{
    QPainterPath path;
    QPointF rs, re, ls, le;
    int i = -1, j = -1, li = -1, lj = -1;
    if (footDistance(right, s, &rs, &i) < 0 || footDistance(right, e, &re, &j) < 0)
        return path;
    if (footDistance(left, s, &ls, &li) < 0 || footDistance(left, e, &le, &lj) < 0)
        return path;
    // j is found on the right border but indexes the left one too, so it has to fit both lists.
    if (j >= right.size() || j >= left.size())
        return path;
    QPolygonF polygon;
    polygon << ls;
    for (int k = i + 1; k <= j; ++k)
        polygon << left.at(k);
    // The left side runs forwards and the right side backwards, which takes the polygon round the
    // stretch.
    polygon << le << re;
    for (int k = j; k >= i + 1; --k)
        polygon << right.at(k);
    polygon << rs;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

StretchHandles::~StretchHandles()
{
    delete start;
    delete end;
    delete startRecord;
    delete endRecord;
}

void StretchHandles::place(QPointF s, QPointF e, QGraphicsItem* owner, const std::function<GVertex*(Vertex*)>& make)
{
    fitting = true;
    auto one = [&](GVertex*& handle, Vertex*& record, QPointF p) {
        if (!handle) {
            // Without make a missing handle stays missing, and complete() stays false.
            if (!make)
                return;
            record = new Vertex(0, p.x(), p.y());
            handle = make(record);
            return;
        }
        // Handle and record are made together above, so an existing handle implies a record.
        record->x = p.x();
        record->y = p.y();
        if (handle->parentItem() != owner)
            handle->setParentItem(owner);
        handle->setPos(p);
    };
    one(start, startRecord, s);
    one(end, endRecord, e);
    fitting = false;
}

void StretchHandles::moveRecords(QPointF s, QPointF e)
{
    if (!startRecord || !endRecord)
        return;
    startRecord->x = s.x();
    startRecord->y = s.y();
    endRecord->x = e.x();
    endRecord->y = e.y();
}

void StretchHandles::moveItems(QPointF s, QPointF e)
{
    if (!complete())
        return;
    // No record is written here; moveRecords() does that part.
    fitting = true;
    start->setPos(s);
    end->setPos(e);
    fitting = false;
}

void StretchHandles::setVisible(bool visible)
{
    if (start)
        start->setVisible(visible);
    if (end)
        end->setVisible(visible);
}

QPointF StretchHandles::startPoint() const
{
    return startRecord ? QPointF(startRecord->x, startRecord->y) : QPointF();
}

QPointF StretchHandles::endPoint() const
{
    return endRecord ? QPointF(endRecord->x, endRecord->y) : QPointF();
}

} // namespace LaneStretch
