// Screen metrics for hosts: the scale maps the visible screen width onto 1920 pixels, whatever
// the display mode's own pixel width.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "KovaTestSupport.h"
#include "ScreenHelperWin.h"

namespace {
class ScreenHelperWinTest : public kovatest::Test
{};
} // namespace

TEST_F(ScreenHelperWinTest, ScaleMapsTheVisibleWidthOnto1920Pixels)
{
    struct Case
    {
        int monitorWidth;
        int modeWidth;
        double scale;
    };
    // The scale is 1920 divided by the visible width: 1920 / 1280 = 1.5 and 1920 / 2560 = 0.75.
    // The last row tells the two widths apart: 1920 / 1920 = 1.0, where the mode's 2880 would give
    // about 0.67.
    const Case cases[] = {
        {1920, 1920, 1.0},
        {1280, 1280, 1.5},
        {2560, 2560, 0.75},
        {1920, 2880, 1.0}, // 150 % display scaling, program not aware of it
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ScreenHelperWin::referenceScale(c.monitorWidth, c.modeWidth), c.scale)
            << c.monitorWidth << " seen, " << c.modeWidth << " in the display mode";
}

TEST_F(ScreenHelperWinTest, MetricsOfThePrimaryScreen)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // No real metric is -1, so a value the call left unwritten fails the checks below.
    int monitorWidth = -1, monitorHeight = -1, modeWidth = -1, modeHeight = -1;
    double scale = -1;
    ASSERT_TRUE(ScreenHelperWin::screenPropties(monitorWidth, monitorHeight, modeWidth, modeHeight, scale));
    EXPECT_EQ(monitorWidth, screen->geometry().width());
    EXPECT_EQ(monitorHeight, screen->geometry().height());
    // Qt reports logical pixels; times the device pixel ratio they give the mode's own, for
    // example 1920 x 1.5 = 2880. Rounding covers fractional ratios.
    EXPECT_EQ(modeWidth, qRound(screen->geometry().width() * screen->devicePixelRatio()));
    EXPECT_EQ(modeHeight, qRound(screen->geometry().height() * screen->devicePixelRatio()));
    EXPECT_DOUBLE_EQ(scale, 1920.0 / monitorWidth);
}
