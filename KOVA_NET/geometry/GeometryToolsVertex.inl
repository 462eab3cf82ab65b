// Bodies of the vertex-handle operations of GeometryTools and of BasicProof (templates over
// the handle type); included by Proof.h only.
#pragma once
#include <QLineF>
#include <cmath>

template <typename Handle> void BasicProof<Handle>::calulate()
{
    if (!mpFromGVertex || !mpToGVertex)
        return;
    const QPointF a = mpFromGVertex->scenePos();
    const QPointF b = mpToGVertex->scenePos();
    if (std::fabs(a.x() - b.x()) < 1e-4)
        mpToGVertex->setX(mpToGVertex->x() + 1e-4);
    else if (std::fabs(a.y() - b.y()) < 1e-4)
        mpToGVertex->setY(mpToGVertex->y() + 1e-4);
    mPoint = GeometryTools::getProofByThreePoint(mQueryPoint, a, b);
}

template <typename Handle> bool BasicProof<Handle>::isBetweenTwoGVertex() const
{
    if (!mpFromGVertex || !mpToGVertex)
        return false;
    const double a = mpFromGVertex->scenePos().x();
    const double c = mpToGVertex->scenePos().x();
    const double f = mPoint.x();
    if (f > a && f > c)
        return false;
    if (f < a && f < c)
        return false;
    return true;
}

template <typename Handle>
void GeometryTools::GetMinMaxXYFromVertexList(const QList<Handle*>& vertexes, double& minX, double& minY, double& maxX,
                                              double& maxY) const
{
    if (vertexes.isEmpty())
        return;
    const QPointF first = vertexes.first()->pos();
    const QPointF last = vertexes.last()->pos();
    minX = first.x();
    minY = first.y();
    maxX = last.x();
    maxY = last.y();
    for (const Handle* vertex : vertexes) {
        const QPointF p = vertex->pos();
        if (p.x() < minX)
            minX = p.x();
        if (p.y() < minY)
            minY = p.y();
        if (p.x() > maxX)
            maxX = p.x();
        if (p.y() > maxY)
            maxY = p.y();
    }
}

template <typename Handle>
Handle* GeometryTools::getNearestGVertexFromPointToGVertexes(QPointF p, const QList<Handle*>& vertexes)
{
    if (vertexes.isEmpty())
        return nullptr;
    Handle* nearest = vertexes.first();
    double best = kFarAway;
    for (Handle* vertex : vertexes) {
        const double d = QLineF(p, vertex->scenePos()).length();
        if (d < best) {
            best = d;
            nearest = vertex;
        }
    }
    return nearest;
}

template <typename Handle>
BasicProof<Handle> GeometryTools::getNearestProofFromPointToGVertexes(QPointF p, const QList<Handle*>& vertexes) const
{
    BasicProof<Handle> result;
    result.mQueryPoint = p;
    result.mPoint = QPointF(kFarAway, kFarAway);
    for (int i = 0; i + 1 < vertexes.size(); ++i) {
        BasicProof<Handle> candidate(p, vertexes.at(i), vertexes.at(i + 1));
        if (candidate.isBetweenTwoGVertex() &&
            distanceTwoPoint(p, candidate.mPoint) < distanceTwoPoint(p, result.mPoint))
            result = candidate;
    }
    return result;
}
