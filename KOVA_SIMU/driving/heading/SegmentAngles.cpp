// The Euler angles of a direction (the heading's other rules are inline in the header).
#include "SegmentAngles.h"

QVector3D SegmentAngles::eulerOf(QVector3D v, bool positive)
{
    if (!positive)
        v = -v;
    const double vx = v.x(), vy = v.y(), vz = v.z();
    double yaw;
    if (std::fabs(vx) > 0.0001 && std::fabs(vy) > 0.0001) {
        yaw = std::atan(vy / vx);
        if (vx < -0.0001)
            yaw -= kPi;
    } else if (std::fabs(vx) > 0.0001) {
        yaw = vx > 0.0001 ? 0 : -kPi;
    } else if (std::fabs(vy) > 0.0001) {
        yaw = vy >= 0.0001 ? kPi / 2 : -kPi / 2;
    } else {
        return vz > 0 ? QVector3D(0, float(-kPi / 2), 0) : QVector3D(0, float(kPi / 2), 0);
    }
    const double pitch = std::atan(-vz / std::sqrt(vx * vx + vy * vy));
    return QVector3D(0, float(pitch), float(yaw));
}
