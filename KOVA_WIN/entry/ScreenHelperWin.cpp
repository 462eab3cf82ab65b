/*
 * Passes on the screen sizes that ScreenHelper reports and derives a scale from them.
 */
#include "ScreenHelperWin.h"

#include "ScreenHelper.h"

bool ScreenHelperWin::screenPropties(int& monitorWidth, int& monitorHeight, int& modeWidth, int& modeHeight,
                                     double& scale)
{
    // Locals take the results first, so on failure the caller's variables stay untouched.
    int width = 0;
    int height = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    double pixelRatio = 1.0;
    if (!ScreenHelper::screenPropties(width, height, pixelWidth, pixelHeight, pixelRatio))
        return false;
    monitorWidth = width;
    monitorHeight = height;
    modeWidth = pixelWidth;
    modeHeight = pixelHeight;
    scale = referenceScale(width, pixelWidth);
    return true;
}

double ScreenHelperWin::referenceScale(int monitorWidth, int modeWidth)
{
    // modeWidth cancels out, leaving 1920 / monitorWidth: a width of 2560 gives 0.75. Both widths
    // must be non-zero.
    return (double(modeWidth) / double(monitorWidth)) * (1920.0 / double(modeWidth));
}
