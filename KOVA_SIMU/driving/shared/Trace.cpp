/*
 * Resets a path and derives its lengths, published point count and 3D points from mlPoint, which
 * has to be filled before they are computed.
 */
#include "Trace.h"

#include <QLineF>

#include "GeometryTools.h"

void Trace::init()
{
    mStartSegmIndex = 0;
    mTargetSegmIndex = 0;
    mTraceKind = 0;
    mReverseMarker = -1;
    mOwnerIndex1 = -1;
    mLength = 0;
    mlPoint.clear();
    mlPoint3D.clear();
    mlSegmLength.clear();
    mVertPoint = QPointF();
    mpObject.reset();
    mPointCount = 0;
}

double Trace::calcLength()
{
    mlSegmLength.clear();
    mLength = 0;
    mPointCount = mlPoint.size();
    for (int i = 0; i + 1 < mlPoint.size(); ++i) {
        // Points (0,0), (3,4), (3,10) give segments 5 and 6 and a length of 11.
        const double segment = QLineF(mlPoint.at(i), mlPoint.at(i + 1)).length();
        mlSegmLength.append(segment);
        mLength += segment;
    }
    return mLength;
}

void Trace::riseAlong(double z0, double z1)
{
    mlPoint3D.clear();
    gGeometryTools.calcVecter3DListByPointList(mlPoint, z0, z1, mlPoint3D);
}

void Trace::levelAt(double height)
{
    mlPoint3D.clear();
    // qAsConst keeps the loop from detaching, and so copying, a shared list.
    for (const QPointF& p : qAsConst(mlPoint))
        mlPoint3D.append(QVector3D(float(p.x()), float(p.y()), float(height)));
}
