// Screen metrics for hosts and plug-ins: the size of the screen the desktop lies on, in the
// coordinates the program sees and in the display mode's own pixels, and the factor that maps
// the visible screen width onto a 1920-pixel reference width. No code of the system calls it.
// GUI thread.
#pragma once
#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT ScreenHelperWin
{
public:
    // False, with no out-argument written, when there is no screen (no GUI application or no
    // display). Otherwise monitorWidth/monitorHeight are the logical size, modeWidth/modeHeight
    // the size in device pixels, and scale = (modeWidth / monitorWidth) * (1920 / modeWidth),
    // which is 1920 / monitorWidth.
    static bool screenPropties(int& monitorWidth, int& monitorHeight, int& modeWidth, int& modeHeight, double& scale);

    // The scale for the two widths, as screenPropties computes it.
    static double referenceScale(int monitorWidth, int modeWidth);
};
