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
    mYaw = std::fmod(mYaw + dx * 0.3f, 360.0f);
    mPitch = std::clamp(mPitch + dy * 0.3f, 5.0f, 89.0f);
}

void OrbitCamera3D::pan(float dx, float dy, int viewHeight)
{
    // World units a pixel at the target's distance.
    const float perPixel = 2 * mDistance * std::tan(qDegreesToRadians(kFieldOfView / 2)) / std::max(1, viewHeight);
    const float yaw = qDegreesToRadians(mYaw);
    const QVector3D right(std::cos(yaw), 0, std::sin(yaw));
    const QVector3D forward(std::sin(yaw), 0, -std::cos(yaw));
    mTarget += (-dx * right + dy * forward / std::max(0.2f, std::sin(qDegreesToRadians(mPitch)))) * perPixel;
}

void OrbitCamera3D::dolly(float wheelDelta)
{
    mDistance = std::clamp(mDistance * std::pow(0.9f, wheelDelta / 120.0f), 0.05f, 1e5f);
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
    return qDegreesToRadians(mYaw - 90.0f);
}

QVector3D OrbitCamera3D::position() const
{
    if (mFree)
        return mEye;
    const float yaw = qDegreesToRadians(mYaw), pitch = qDegreesToRadians(mPitch);
    // Behind the target (against the viewing direction) and above it.
    const QVector3D back(-std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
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
