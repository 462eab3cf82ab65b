// Geometry of the screen that shows the desktop, for the window library. GUI thread.
#pragma once
#include "KovaSupportGlobal.h"

class KOVA_SUPPORT_EXPORT ScreenHelper
{
public:
    // width, height: logical size of the primary screen; pixelWidth, pixelHeight: its size
    // in device pixels; scale = pixelWidth / width. False, outputs unchanged, when there
    // is no screen (no GUI application or no display).
    static bool screenPropties(int& width, int& height, int& pixelWidth, int& pixelHeight, double& scale);
};
