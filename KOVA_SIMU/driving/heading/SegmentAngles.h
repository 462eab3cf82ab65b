// The heading and slope of the segment a vehicle stands on, and the Euler angles of a direction:
// the rules of a vehicle's heading, with the last answer kept. A vehicle stays on one segment for
// many sub-steps, and the same inputs give the same bits back, so the last heading and slope are
// kept with the segment ends and lengths they were computed from.
//
// Owned by the vehicle's VehicleDriving. The kept answers are written and read only by the thread
// that steps the vehicle; on any other thread the vehicle asks the static rules. Points and
// lengths in scene pixels (x right, y down), heights as the caller stores them, angles in radians;
// the heading is measured clockwise from scene "up".
#pragma once
#include <QPointF>
#include <QVector3D>
#include <algorithm>
#include <cmath>

class SegmentAngles
{
public:
    static constexpr double kPi = 3.14159265358979323846;

    // The heading of the segment a -> b of length len (0 for a segment of no length), with in
    // direction the angle from "up" before a west-going segment is reflected to 2 pi - angle.
    static double headingOf(const QPointF& a, const QPointF& b, double len, double& direction)
    {
        if (len <= 0) {
            direction = 0;
            return 0;
        }
        double theta = std::acos(std::max(-1.0, std::min(1.0, (a.y() - b.y()) / len)));
        direction = theta;
        if (a.x() > b.x())
            theta = 2 * kPi - theta;
        return theta;
    }
    // The slope of a segment of plan length len rising from za to zb; downhill as 2 pi - slope,
    // 0 for a segment of no length.
    static double slopeOf(double len, double za, double zb)
    {
        const double rise = zb - za;
        const double hyp = std::sqrt(len * len + rise * rise);
        if (hyp <= 0)
            return 0;
        double s = std::acos(std::max(-1.0, std::min(1.0, len / hyp)));
        if (za > zb)
            s = 2 * kPi - s;
        return s;
    }
    // The Euler angles (0, pitch, yaw) of the direction v, reversed unless positive: the yaw in
    // the plane from the x axis (a direction with negative x turned back by pi), the pitch down
    // from the plane; a vertical direction has no yaw and a pitch of -pi/2 upwards, pi/2 downwards.
    static QVector3D eulerOf(QVector3D v, bool positive);

    // headingOf and slopeOf through the kept answer (stepping thread only).
    double heading(const QPointF& a, const QPointF& b, double len, double& direction)
    {
        // Exact comparisons: QPointF's own is fuzzy.
        if (len > 0 && mLength == len && mAx == a.x() && mAy == a.y() && mBx == b.x() && mBy == b.y()) {
            direction = mDirection;
            return mHeading;
        }
        const double theta = headingOf(a, b, len, direction);
        if (len > 0) {
            mAx = a.x();
            mAy = a.y();
            mBx = b.x();
            mBy = b.y();
            mLength = len;
            mHeading = theta;
            mDirection = direction;
        }
        return theta;
    }
    double slope(double len, double za, double zb)
    {
        if (len > 0 && mSlopeLength == len && mZa == za && mZb == zb)
            return mSlope;
        const double s = slopeOf(len, za, zb);
        if (len > 0) {
            mSlopeLength = len;
            mZa = za;
            mZb = zb;
            mSlope = s;
        }
        return s;
    }

private:
    double mAx = 0, mAy = 0, mBx = 0, mBy = 0;
    double mLength = -1; // <= 0: no heading kept (a segment of no length has none to keep)
    double mHeading = 0, mDirection = 0;
    double mSlopeLength = -1, mZa = 0, mZb = 0; // mSlopeLength <= 0: no slope kept
    double mSlope = 0;
};
