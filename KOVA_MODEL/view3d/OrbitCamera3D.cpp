#include "OrbitCamera3D.h"

#include <QtMath>
#include <algorithm>

void OrbitCamera3D::frame(const QVector3D& boxMin, const QVector3D& boxMax)
{
    mTarget = QVector3D((boxMin.x() + boxMax.x()) / 2, 0, (boxMin.z() + boxMax.z()) / 2);
    const float radius = std::max(0.5f * (boxMax - boxMin).length(), 1.0f);
    mDistance = radius / std::sin(qDegreesToRadians(kFieldOfView / 2)) * 0.9f;
    mYaw = 0;
    mPitch = 45;
}

void OrbitCamera3D::orbit(float dx, float dy)
{
    mYaw = std::fmod(mYaw - dx * 0.1f, 360.0f);
    mPitch = std::max(std::min(mPitch + dy * 0.1f, kMaxPitch), kMinPitch);
}

float OrbitCamera3D::panGain(float distance)
{
    return (distance - 0.1f) * 0.0099f / 19.9f + 0.0001f;
}

void OrbitCamera3D::pan(float dx, float dy, int side, int forward)
{
    const QVector3D eye = position();
    const QVector3D away = eye - mTarget;
    const float k = panGain(away.length());
    // Towards the screen's left, as the cross product of the eye's offset and the vertical gives.
    const QVector3D left = QVector3D::crossProduct(away, QVector3D(0, 1, 0)).normalized();
    const QVector3D ahead = (-away).normalized();
    const QVector3D move =
        k * dx * float(side) * left + 2 * k * dy * float(forward) * QVector3D(ahead.x(), 0, ahead.z());
    mTarget += move;
    if (mFree)
        mEye += move;
}

bool OrbitCamera3D::dolly(float notches)
{
    const QVector3D eye = position();
    const QVector3D toTarget = mTarget - eye;
    const float d = toTarget.length();
    if (d <= 0)
        return false;
    const float step = notches * 0.1f;
    // A step forward only while it covers more than 0.05 of the way, and never onto or past the
    // target: a quick spin of many notches would otherwise turn the view round.
    if (notches > 0 && (step * d <= 0.05f || step >= d))
        return false;
    if (mFree)
        mEye += toTarget / d * step;
    else
        mDistance = d - step;
    return true;
}

void OrbitCamera3D::setFree(const QVector3D& eye, float headingRadians, float elevationRadians)
{
    mFree = true;
    mEye = eye;
    mHeading = headingRadians;
    mElevation = elevationRadians;
}

QVector3D OrbitCamera3D::front() const
{
    return QVector3D(std::cos(mHeading) * std::cos(mElevation), std::sin(mElevation),
                     std::sin(mHeading) * std::cos(mElevation))
        .normalized();
}

QVector3D OrbitCamera3D::right() const
{
    return QVector3D::crossProduct(front(), QVector3D(0, 1, 0)).normalized();
}

void OrbitCamera3D::look(float dx, float dy)
{
    constexpr float kLimit = 1.5706f; // just under a quarter turn
    mHeading += dx * 0.1f / 30.0f;
    mElevation = std::clamp(mElevation - dy * 0.1f / 30.0f, -kLimit, kLimit);
}

void OrbitCamera3D::shiftBy(float back, float side)
{
    const QVector3D f = front();
    mEye -= f * back;
    mEye -= right() * (side / 3.0f);
}

void OrbitCamera3D::panFree(float side, float forward)
{
    const QVector3D f = front();
    mEye += right() * side + QVector3D(f.x(), 0, f.z()) * forward;
}

float OrbitCamera3D::orbitHeading() const
{
    // The eye looks along -(sin yaw, cos yaw) on the ground.
    return qDegreesToRadians(-mYaw - 90.0f);
}

QVector3D OrbitCamera3D::position() const
{
    if (mFree)
        return mEye;
    const float yaw = qDegreesToRadians(mYaw), pitch = qDegreesToRadians(mPitch);
    // Behind the target (against the viewing direction) and above it.
    const QVector3D back(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
    return mTarget + back * mDistance;
}

QMatrix4x4 OrbitCamera3D::viewMatrix() const
{
    QMatrix4x4 view;
    if (mFree) {
        const QVector3D f = front();
        const QVector3D up = QVector3D::crossProduct(right(), f).normalized();
        view.lookAt(mEye, mEye + f, up);
        return view;
    }
    view.lookAt(position(), mTarget, QVector3D(0, 1, 0));
    return view;
}
