// Proof: the foot point of a query point on the segment between two vertex handles, as map
// tools and decision points locate a click on an item's chain of vertex handles. A value
// record, copied freely; it does not own the handles. Built and read in the GUI thread only:
// computing it may move a handle (see calulate). Points are scene pixels.
//
// The record is a template over the handle type so that it serves the vertex item GVertex
// (Proof) and any other QGraphicsItem with scenePos(), setX() and setY().
#pragma once
#include <QPointF>

#include "GeometryTools.h"

template <typename Handle> class BasicProof
{
public:
    BasicProof() = default;
    // Stores the query point and the two handles, sets the foot to (0, 0) and computes it.
    BasicProof(QPointF point, Handle* from, Handle* to) : mpFromGVertex(from), mpToGVertex(to), mQueryPoint(point)
    {
        calulate();
    }

    Handle* fromGVertex() const { return mpFromGVertex; }
    Handle* toGVertex() const { return mpToGVertex; }
    // Whether the foot's x lies within the x range of the two handles (ends included); false
    // without both handles.
    bool isBetweenTwoGVertex() const;

    QPointF mPoint;                  // the foot point (scene pixels)
    Handle* mpFromGVertex = nullptr; // not owned
    Handle* mpToGVertex = nullptr;   // not owned
    QPointF mQueryPoint;             // the point located (scene pixels)

private:
    // Foot of the query point on the line through the two handles. Two handles whose scene x
    // (else y) differ by less than 1e-4 would give a degenerate line: the to-handle is moved by
    // 1e-4 first (a real move of the item); the foot uses the positions read before the move.
    void calulate();
};

class GVertex;
// The foot point between two vertex items of a link, area or station.
using Proof = BasicProof<GVertex>;

#include "GeometryToolsVertex.inl"
