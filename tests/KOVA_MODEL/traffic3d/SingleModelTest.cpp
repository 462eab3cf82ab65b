// A placed single model: the unit scale of the box it is bound to, and its world box under its
// position, uniform scale and angles (x, then y, then z, each turning the model before the
// scale and the move).
#include <gtest/gtest.h>

#include "SingleModel.h"

namespace single_model_test {

void expectNear(const QVector3D& got, const QVector3D& want)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(got[k], want[k], 1e-5f) << "component " << k;
}

TEST(SingleModel, TheBoundBoxGivesTheUnitScale)
{
    struct Case
    {
        const char* name;
        BoundingBox3D box;
        float unitScale;
    };
    const Case cases[] = {
        {"largest along z", {{-1, 0, -2}, {1, 4, 2}}, 0.25f},
        {"largest along x", {{0, 0, 0}, {8, 1, 2}}, 0.125f},
        {"a point", {{1, 1, 1}, {1, 1, 1}}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SingleModel model(3, 7, QString(), QStringLiteral("signal"), QVector3D(), QVector3D());
        EXPECT_FLOAT_EQ(model.bindModel(c.box), c.unitScale);
        EXPECT_FLOAT_EQ(model.unitScale, c.unitScale);
        expectNear(model.bounds.min, c.box.min);
        expectNear(model.bounds.max, c.box.max);
    }
}

TEST(SingleModel, TheWorldBoxFollowsThePlacement)
{
    const BoundingBox3D box{{-1, 0, -2}, {1, 4, 2}};
    struct Case
    {
        const char* name;
        QVector3D position, rotation;
        float scale;
        BoundingBox3D world;
    };
    const Case cases[] = {
        {"moved and scaled", {10, 0, 0}, {0, 0, 0}, 2, {{8, 0, -4}, {12, 8, 4}}},
        {"turned 90 degrees about y: x and z swap", {0, 0, 0}, {0, 90, 0}, 1, {{-2, 0, -1}, {2, 4, 1}}},
        {"turned 90 degrees about x", {0, 0, 0}, {90, 0, 0}, 1, {{-1, -2, 0}, {1, 2, 4}}},
        {"scale 0 collapses on the position", {5, 6, 7}, {0, 30, 0}, 0, {{5, 6, 7}, {5, 6, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SingleModel model(0, 0, QStringLiteral("Lane"), QString(), c.position, c.rotation);
        model.scale = c.scale;
        model.bindModel(box);
        model.updateBoundingBox(box);
        expectNear(model.bounds.min, c.world.min);
        expectNear(model.bounds.max, c.world.max);
        expectNear(model.modelMatrix.map(QVector3D()), c.position);
    }
    // Made as constructed: no scale yet, the identity matrix.
    const SingleModel fresh(1, 2, QStringLiteral("Link"), QString(), QVector3D(1, 2, 3), QVector3D());
    EXPECT_EQ(fresh.scale, 0);
    EXPECT_TRUE(fresh.modelMatrix.isIdentity());
    EXPECT_EQ(fresh.normal, QVector3D());
}

} // namespace single_model_test
