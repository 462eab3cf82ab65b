/*
 * Computes the bone matrices of a model at one moment. boneTransform turns the seconds into ticks
 * within the clip and indexes the clip's channels by node name; walk then descends the node tree
 * from node 0, multiplying each node's local matrix onto its parent's and storing a result where
 * the node is a bone. The interpolate methods supply the animated parts and leave the search for
 * the right pair of keys to segment.
 */
#include "ModelPose.h"

#include <QGenericMatrix>
#include <QHash>
#include <cmath>

namespace {

// The segment [i, i + 1] holding t and the share of the way through it; i = -1 for fewer than
// two keys or a t before the first key, n - 1 after the last.
template <typename T> int segment(const QList<QPair<double, T>>& keys, double t, double& factor)
{
    factor = 0;
    const int n = keys.size();
    if (n < 2 || t <= keys.first().first)
        return -1;
    // Takes the first key later than t, so the keys must be in ascending time. With keys at 0, 10
    // and 20, t = 15 gives i = 1 and a factor of 0.5; t = 20 finds no later key and gives 2.
    for (int i = 0; i + 1 < n; ++i) {
        if (t < keys.at(i + 1).first) {
            const double span = keys.at(i + 1).first - keys.at(i).first;
            factor = span > 0 ? (t - keys.at(i).first) / span : 0;
            return i;
        }
    }
    return n - 1;
}

// parent is the product of all matrices above the node. The child indexes must be valid and form a
// tree, since nothing here stops a cycle.
void walk(const ModelData& model, int index, const QMatrix4x4& parent, double t,
          const QHash<QString, const NodeChannel*>& channels, QList<QMatrix4x4>& out)
{
    const SkeletonNode& node = model.nodes.at(index);
    QMatrix4x4 local = node.transform;
    if (const NodeChannel* channel = channels.value(node.name, nullptr)) {
        // A kind without keys keeps the node's rest value.
        const QVector3D restPosition = node.transform.column(3).toVector3D();
        // The rest scale is the length of each axis column.
        const QVector3D restScale(node.transform.column(0).toVector3D().length(),
                                  node.transform.column(1).toVector3D().length(),
                                  node.transform.column(2).toVector3D().length());
        // Dividing each column by its length leaves unit axes for the quaternion: (0, 2, 0)
        // becomes (0, 1, 0). A zero column is divided by 1 instead.
        QMatrix3x3 axes;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                axes(r, c) = node.transform(r, c) / (restScale[c] != 0 ? restScale[c] : 1);
        QMatrix4x4 composed;
        // Qt multiplies each step from the right, so a point is scaled first, then rotated, then
        // moved.
        composed.translate(ModelPose::interpolate(channel->positions, t, restPosition));
        // Empty rotation keys are handled here because interpolate would answer with the identity,
        // not the node's rest rotation.
        composed.rotate(channel->rotations.isEmpty() ? QQuaternion::fromRotationMatrix(axes)
                                                     : ModelPose::interpolate(channel->rotations, t));
        composed.scale(ModelPose::interpolate(channel->scalings, t, restScale));
        local = composed;
    }
    const QMatrix4x4 global = parent * local;
    const auto bone = model.boneMapping.constFind(node.name);
    if (bone != model.boneMapping.constEnd() && int(bone.value()) < out.size())
        out[int(bone.value())] = model.rootTransform * global * model.boneOffsets.at(int(bone.value()));
    // Children get global, without the bone offset, whether or not this node is a bone.
    for (int child : node.children)
        walk(model, child, global, t, channels, out);
}

} // namespace

QVector3D ModelPose::interpolate(const QList<QPair<double, QVector3D>>& keys, double t, const QVector3D& none)
{
    if (keys.isEmpty())
        return none;
    double factor = 0;
    const int i = segment(keys, t, factor);
    if (i < 0)
        return keys.first().second;
    if (i >= keys.size() - 1)
        return keys.last().second;
    // Halfway between 2 and 4, a factor of 0.5 gives 3 in that component.
    return keys.at(i).second + (keys.at(i + 1).second - keys.at(i).second) * float(factor);
}

QQuaternion ModelPose::interpolate(const QList<QPair<double, QQuaternion>>& keys, double t)
{
    if (keys.isEmpty())
        return QQuaternion();
    double factor = 0;
    const int i = segment(keys, t, factor);
    if (i < 0)
        return keys.first().second.normalized();
    if (i >= keys.size() - 1)
        return keys.last().second.normalized();
    return QQuaternion::slerp(keys.at(i).second, keys.at(i + 1).second, float(factor)).normalized();
}

QList<QMatrix4x4> ModelPose::boneTransform(const ModelData& model, float seconds, int clip)
{
    QList<QMatrix4x4> out;
    // Bones that no node reaches keep this identity matrix.
    for (int k = 0; k < model.boneOffsets.size(); ++k)
        out << QMatrix4x4();
    if (model.nodes.isEmpty())
        return out;
    double t = 0;
    QHash<QString, const NodeChannel*> channels;
    if (clip >= 0 && clip < model.clips.size()) {
        const AnimationClip& c = model.clips.at(clip);
        const double ticks = double(seconds) * c.ticksPerSecond;
        // The remainder keeps its sign, hence the correction below. At 24 ticks per second and a
        // duration of 48, 2.5 s is 60 ticks and gives 12; -0.5 s gives -12, then 36.
        t = c.durationTicks > 0 ? std::fmod(ticks, c.durationTicks) : 0;
        if (t < 0)
            t += c.durationTicks;
        for (const NodeChannel& channel : c.channels)
            if (!channels.contains(channel.node)) // the first channel of a node counts
                channels.insert(channel.node, &channel);
    }
    walk(model, 0, QMatrix4x4(), t, channels, out);
    return out;
}
