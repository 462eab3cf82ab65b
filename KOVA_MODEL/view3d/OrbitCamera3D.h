// The camera of the built-in 3D view in orbit mode: it looks at a target point on the ground from
// a distance, turned by a yaw about the vertical axis and tilted down by a pitch. Mouse drags
// orbit and pan it, the wheel dollies it. Plain value of the view; GUI thread.
#pragma once
#include <QMatrix4x4>
#include <QVector3D>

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

    QVector3D position() const;
    QVector3D target() const { return mTarget; }
    float distance() const { return mDistance; }
    float yaw() const { return mYaw; }
    float pitch() const { return mPitch; }
    QMatrix4x4 viewMatrix() const;
    // Near and far planes follow the distance so that depth precision lasts at every zoom.
    float nearPlane() const { return mDistance * 0.01f; }
    float farPlane() const { return mDistance * 20.0f + 10.0f; }

    static constexpr float kFieldOfView = 45.0f; // degrees, vertical

private:
    QVector3D mTarget;
    float mDistance = 30;
    float mYaw = 0;    // degrees; 0 looks along -z (up on the plan)
    float mPitch = 45; // degrees below the horizontal
};
