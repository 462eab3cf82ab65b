// The pose of a skinned ("person") model: the bone matrices at a time of one of its clips, from
// the node tree and the clip's keys that ModelFile read. Pure and stateless; any thread.
#pragma once
#include <QList>
#include <QMatrix4x4>

#include "KovaModelGlobal.h"
#include "ModelData.h"

class KOVA_MODEL_EXPORT ModelPose
{
public:
    // One matrix per bone (in bone order): the root's inverse times the bone's node transform
    // down the tree times the bone's offset. The clip repeats: the time is taken modulo its
    // duration. An index without a clip leaves every node at its rest transform.
    static QList<QMatrix4x4> boneTransform(const ModelData& model, float seconds, int clip);

    // Keys between which a time falls: linear for vectors, spherical for rotations; before the
    // first key the first, after the last the last; without keys `none` (the identity rotation).
    static QVector3D interpolate(const QList<QPair<double, QVector3D>>& keys, double t, const QVector3D& none);
    static QQuaternion interpolate(const QList<QPair<double, QQuaternion>>& keys, double t);
};
