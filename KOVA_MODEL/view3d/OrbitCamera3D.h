// The camera of the built-in 3D view. In orbit mode it looks at a target point on the ground from
// a distance, turned by a yaw about the vertical axis and tilted down by a pitch (the eye lies at
// target + distance x (sin yaw cos pitch, sin pitch, cos yaw cos pitch), world units); mouse drags
// orbit and pan it, the wheel moves the eye towards the target. In free mode (a flight, a followed vehicle) it looks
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

    // A drag of (dx, dy) device pixels: the yaw turns by -0.1 degree and the pitch by +0.1 degree
    // a pixel; the pitch stays within 0.5 to 89.99 degrees, never from below the ground nor from
    // straight above.
    void orbit(float dx, float dy);
    static constexpr float kMinPitch = 0.5f, kMaxPitch = 89.99f; // degrees
    // Moves eye and target together by a delta (dx, dy) weighted sideways by side and forwards
    // (in the ground plane) by forward, with the distance-dependent gain of panGain. A positive
    // dx moves the camera to the screen's left: the ground follows the mouse.
    void pan(float dx, float dy, int side, int forward);
    // World units a unit of delta moves at a distance (world units) from the target: 0.0001 at
    // 0.1, 0.01 at 20, in a straight line between.
    static float panGain(float distance);
    // Wheel notches (one notch is +-1, positive towards the target): the eye moves 0.1 a notch
    // along its line to the target, the target, angles and field of view stay. A step towards the
    // target is refused (false) while it covers 0.05 or less of the way there (the camera 0.5 / n
    // units or closer) or would reach the target. In free mode the free eye moves the same way.
    bool dolly(float notches);
    // The orbit's distance from the target (world units), at least 0.001.
    void setDistance(float distance) { mDistance = std::max(distance, 0.001f); }
    // Sets the orbit's angles (degrees) as they stand, unclamped, as the free camera leaves them.
    void setAngles(float yawDegrees, float pitchDegrees)
    {
        mYaw = yawDegrees;
        mPitch = pitchDegrees;
    }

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
    float mYaw = 0;    // degrees; 0 looks along -z (up on the plan), positive puts the eye towards +x
    float mPitch = 45; // degrees: the eye above the target's horizontal
    bool mFree = false;
    QVector3D mEye;
    float mHeading = 0, mElevation = 0; // radians
    float mFreeNear = 0.05f;
};
