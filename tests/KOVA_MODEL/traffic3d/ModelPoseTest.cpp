// The pose of a skinned pedestrian: keys between which a time falls, the stand-in figure's chest
// bent by its clips (rest at the clip's ends, furthest halfway, the clip repeating), and the clip
// a pedestrian walks with at a speed.
#include <gtest/gtest.h>

#include <cmath>

#include "ModelFile.h"
#include "ModelPose.h"
#include "MyopenglWidget.h"

namespace model_pose_test {

TEST(ModelPose, KeysAreInterpolatedAndHeldBeyondTheirEnds)
{
    const QList<QPair<double, QVector3D>> moves = {
        {0, QVector3D(0, 0, 0)}, {10, QVector3D(10, 0, 0)}, {20, QVector3D(10, 10, 0)}};
    const struct
    {
        double t;
        QVector3D at;
    } cases[] = {{-1, {0, 0, 0}},  {0, {0, 0, 0}},   {5, {5, 0, 0}},
                 {10, {10, 0, 0}}, {15, {10, 5, 0}}, {30, {10, 10, 0}}};
    for (const auto& c : cases)
        EXPECT_EQ(ModelPose::interpolate(moves, c.t, QVector3D(7, 7, 7)), c.at) << c.t;
    EXPECT_EQ(ModelPose::interpolate({}, 3, QVector3D(1, 1, 1)), QVector3D(1, 1, 1)) << "no keys";
    const QList<QPair<double, QQuaternion>> turns = {{0, QQuaternion()},
                                                     {10, QQuaternion::fromAxisAndAngle(0, 1, 0, 90)}};
    const QQuaternion half = ModelPose::interpolate(turns, 5);
    EXPECT_TRUE(qFuzzyCompare(half, QQuaternion::fromAxisAndAngle(0, 1, 0, 45))) << "spherical";
    EXPECT_TRUE(qFuzzyCompare(ModelPose::interpolate(turns, 12), turns.last().second));
}

TEST(ModelPose, TheStandInFiguresChestBendsWithItsClips)
{
    const ModelData model =
        ModelFile::load(QStringLiteral(KOVA_MODELS3D_DIR "/_系统模型/行人/男性1.glb"), QStringLiteral("person"));
    ASSERT_EQ(model.clips.size(), 5);
    ASSERT_EQ(model.boneOffsets.size(), 2);
    ASSERT_TRUE(model.boneMapping.contains(QStringLiteral("chest")));
    const int chest = int(model.boneMapping.value(QStringLiteral("chest")));
    const int hips = int(model.boneMapping.value(QStringLiteral("hips")));
    const AnimationClip& walk = model.clips.at(4);
    const float period = float(walk.durationTicks / walk.ticksPerSecond);
    ASSERT_GT(period, 0);
    const QVector3D head(0, 1.8f, 0); // a vertex on the chest bone
    // Clip 4 turns the chest about x by 2 atan(0.5) at half its time, about the joint at 0.9 m.
    const float angle = 2 * std::atan(0.5f);
    const QVector3D bent(0, 0.9f + 0.9f * std::cos(angle), 0.9f * std::sin(angle));
    const struct
    {
        float seconds;
        QVector3D at;
    } cases[] = {{0, head}, {period / 2, bent}, {period * 1.5f, bent} /* the clip repeats */, {period * 2, head}};
    for (const auto& c : cases) {
        const QList<QMatrix4x4> bones = ModelPose::boneTransform(model, c.seconds, 4);
        ASSERT_EQ(bones.size(), 2);
        const QVector3D at = bones.at(chest).map(head);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(at[k], c.at[k], 1e-3) << c.seconds << " axis " << k;
        EXPECT_TRUE(qFuzzyCompare(bones.at(hips).map(QVector3D(0, 0.2f, 0)), QVector3D(0, 0.2f, 0))) << "the hips stay";
    }
    // A gentler clip bends less; an index without a clip leaves the rest pose.
    const QVector3D turn0 = ModelPose::boneTransform(model, period / 2, 0).at(chest).map(head);
    EXPECT_GT(turn0.y(), bent.y());
    EXPECT_LT(turn0.y(), head.y() - 1e-3f);
    EXPECT_TRUE(qFuzzyCompare(ModelPose::boneTransform(model, period / 2, 9).at(chest).map(head), head));
    EXPECT_TRUE(ModelPose::boneTransform(ModelData(), 1, 0).isEmpty());
}

TEST(ModelPose, APedestrianWalksWithTheClipOfItsSpeed)
{
    const struct
    {
        double kmh;
        bool paused;
        int clip, divisor;
    } cases[] = {{0.05, false, 2, 20}, {0.5, false, 4, 50}, {1.5, false, 4, 30}, {2.5, false, 4, 20},
                 {3.5, false, 4, 15},  {4.5, false, 4, 10}, {9, false, 1, 30},   {9, true, 2, 20}};
    for (const auto& c : cases) {
        const PersonClip clip = MyopenglWidget::personClip(c.kmh, c.paused);
        EXPECT_EQ(clip.index, c.clip) << c.kmh << (c.paused ? " paused" : "");
        EXPECT_EQ(clip.divisor, c.divisor) << c.kmh;
    }
}

} // namespace model_pose_test
