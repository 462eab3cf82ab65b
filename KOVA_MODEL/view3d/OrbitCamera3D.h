// The camera of the built-in 3D view. In orbit mode it looks at a target point on the ground from
// a distance, turned by a yaw about the vertical axis and tilted down by a pitch; mouse drags
// orbit and pan it, the wheel dollies it. In free mode (a flight, a followed vehicle) it looks
// from an eye point along a heading and an elevation; the orbit is kept meanwhile, so leaving the
// free mode returns to it as it was. Plain value of the view; GUI thread.
#pragma once
#include <QMatrix4x4>
#include <QVector3D>
#include <algorithm>

#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT OrbitCamera3D
{
public:
    // Looks at the middle of the box, tilted 45 degrees, from far enough to see all of it.
    void frame(const QVector3D& boxMin, const QVector3D& boxMax);

    // A drag of (dx, dy) pixels: 0.3 degrees a pixel; the pitch stays within 5 to 89 degrees.
    void orbit(float dx, float dy);
    // Moves the target along the ground by a drag of (dx, dy) pixels in a view of the given
    // height, so that the ground under the mouse follows it.
    void pan(float dx, float dy, int viewHeight);
    // Wheel steps (120 per notch): each notch brings the camera 10 % nearer (negative: farther).
    void dolly(float wheelDelta);

    // Free mode: the eye, the heading (radians from +x towards +z: the plan's east is 0, south a
    // quarter turn) and the elevation (radians, positive looks up).
    void setFree(const QVector3D& eye, float headingRadians, float elevationRadians);
    void setFreeEye(const QVector3D& eye) { mEye = eye; }
    // Back to the orbit as it was before the free mode.
    void setOrbiting() { mFree = false; }
    bool isFree() const { return mFree; }
    // The free camera's unit viewing direction and its right hand (horizontal).
    QVector3D front() const;
    QVector3D right() const;
    float heading() const { return mHeading; }
    float elevation() const { return mElevation; }
    // A drag of (dx, dy) pixels turns the free camera 0.1 / 30 radians a pixel; the elevation
    // stays just inside a quarter turn either way.
    void look(float dx, float dy);
    // Moves the free eye back along the viewing direction and a third of side to the left.
    void shiftBy(float back, float side);
    // Moves the free eye side units to the right and forward units ahead, in the ground plane.
    void panFree(float side, float forward);
    // The near plane of the free camera (world units): nearer for a driver's eye.
    void setFreeNearPlane(float nearPlane) { mFreeNear = nearPlane; }
    // The orbit camera's viewing direction as a free heading (radians).
    float orbitHeading() const;

    // The eye: the orbit's place or the free eye.
    QVector3D position() const;
    QVector3D target() const { return mTarget; }
    float distance() const { return mDistance; }
    float yaw() const { return mYaw; }
    float pitch() const { return mPitch; }
    QMatrix4x4 viewMatrix() const;
    // Near and far planes follow the distance so that depth precision lasts at every zoom.
    float nearPlane() const { return mFree ? mFreeNear : mDistance * 0.01f; }
    float farPlane() const { return mFree ? std::max(30.0f, mDistance * 20.0f + 10.0f) : mDistance * 20.0f + 10.0f; }

    static constexpr float kFieldOfView = 45.0f; // degrees, vertical

private:
    QVector3D mTarget;
    float mDistance = 30;
    float mYaw = 0;    // degrees; 0 looks along -z (up on the plan)
    float mPitch = 45; // degrees below the horizontal
    bool mFree = false;
    QVector3D mEye;
    float mHeading = 0, mElevation = 0; // radians
    float mFreeNear = 0.05f;
};
