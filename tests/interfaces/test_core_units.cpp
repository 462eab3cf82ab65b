// Metre/pixel conversions against a small application whose network interface reports a
// chosen scale, and their defined results before the application exists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaTestSupport.h"
#include "NetInterface.h"

namespace {
// Only the scale is replaced. It is a public field read on each call, so a test can change it
// between two conversions.
class ScaleNet : public NetInterface
{
public:
    double scale = 1;
    double sceneScale() override { return scale; }
};

// Starts without a network; a test sets net itself to choose between a scale and none.
class ScaleApp : public KovaInterface
{
public:
    NetInterface* net = nullptr;
    NetInterface* netInterface() override { return net; }
};

class UnitConversionTest : public kovatest::Test
{
protected:
    // Runs after the base fixture's reset, which would otherwise clear the pointer again.
    void SetUp() override { gpKovaInterface = &mApp; }

    ScaleNet mNet;
    ScaleApp mApp;
};
} // namespace

TEST_F(UnitConversionTest, ConvertsWithTheNetworkScale)
{
    mApp.net = &mNet;
    const struct
    {
        // The scale is metres per pixel: 10 m at 0.5 gives 10 / 0.5 = 20 pixels, and 20 * 0.5
        // leads back to 10 m. Negative lengths keep their sign.
        double scale, metres, pixels;
    } cases[] = {{0.5, 10, 20}, {0.1, 500, 5000}, {2, 3, 1.5}, {1, -7, -7}, {0.25, 0, 0}};
    for (const auto& c : cases) {
        mNet.scale = c.scale;
        EXPECT_DOUBLE_EQ(m2p(c.metres), c.pixels) << c.scale;
        EXPECT_DOUBLE_EQ(p2m(c.pixels), c.metres) << c.scale;
    }
}

TEST_F(UnitConversionTest, ScaleThatIsNotPositiveCountsAsOne)
{
    mApp.net = &mNet;
    // NaN fails every ordered comparison, so it needs its own case beside zero and a negative
    // scale.
    for (double scale : {0.0, -0.5, std::numeric_limits<double>::quiet_NaN()}) {
        mNet.scale = scale;
        EXPECT_DOUBLE_EQ(m2p(12), 12) << scale;
        EXPECT_DOUBLE_EQ(p2m(12), 12) << scale;
    }
}

TEST_F(UnitConversionTest, MissingNetworkInterfaceCountsAsScaleOne)
{
    mApp.net = nullptr;
    EXPECT_DOUBLE_EQ(m2p(8), 8);
    EXPECT_DOUBLE_EQ(p2m(8), 8);
}

TEST(UnitConversionNoAppTest, MissingApplicationCountsAsScaleOne)
{
    // A plain TEST, since the fixture would publish an application; with one present the checks
    // below would prove nothing.
    ASSERT_EQ(gpKovaInterface, nullptr);
    EXPECT_DOUBLE_EQ(m2p(3.5), 3.5);
    EXPECT_DOUBLE_EQ(p2m(3.5), 3.5);
}
