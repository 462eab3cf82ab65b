// 3D operations on QVector3D polylines for the 3D side of the system: heading and pitch,
// rotation about the vertical axis, border pieces of a road stretch, height interpolation,
// the nearest point of a 3D polyline and the swap into the 3D world's axes. Stateless like
// its base; callers construct their own instances (zone items in the GUI thread, the
// pedestrian model in its own threads).
//
// Units: x and y are scene pixels (x right, y down), z the height as stored (scene pixels
// for the road items); distances along lines are pixels; angles are radians. Results are
// computed in double precision and stored in single precision.
#pragma once
#include <QList>
#include <QVector3D>

#include "GeometryTools.h"
#include "KovaNetGlobal.h"

class KOVA_NET_EXPORT Geometry3dTools : public GeometryTools
{
public:
    // Components of to - from at or below this magnitude count as zero in calcEuler.
    static constexpr double kEulerZero = 0.02;

    Geometry3dTools() = default;

    // (0, pitch, heading) of the direction from -> to, in radians.
    QVector3D calcEuler(const QVector3D& from, const QVector3D& to) const;
    // (0, 0, 2*pi - compass bearing of from -> to on the x-y plane); two points that coincide
    // on the x-y plane have bearing 0 and so give 2*pi.
    QVector3D calcRotationZ(const QVector3D& from, const QVector3D& to) const;
    // The border pieces of the stretch fromDist..toDist (pixels along the centre line, heights
    // interpolated): appended to out1 and out2. The borders must be indexed like the centre
    // line; indices they lack are left out. Nothing happens below two centre points.
    void calcSegmmentByCenterLineBorderLineAndDist(const QList<QVector3D>& centerLine, const QList<QVector3D>& border1,
                                                   const QList<QVector3D>& border2, double fromDist, double toDist,
                                                   QList<QVector3D>& out1, QList<QVector3D>& out2) const;
    // Sets m's height by linear interpolation between a and b along the x-y plane; when a and
    // b coincide on that plane m takes a's height.
    void calcZValueOfMiddleV3(const QVector3D& a, const QVector3D& b, QVector3D& m) const;
    // Nearest point of the polyline to p on the x-y plane (full scan, the earlier segment wins
    // ties) with its height and segment index; (0, 0, 0) and -1 below two points.
    void getNearestProof3dFromPointToPoints(QVector3D p, const QList<QVector3D>& points, QVector3D& outPoint,
                                            int& outIndex) const;
    // The scene's axes into the 3D world's: (-x, -z, -y).
    QVector3D toThreeV3(const QVector3D& v) const;
};
