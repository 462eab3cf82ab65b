// What a network read asks of the main window it reads for once the network is placed: the map
// tool back to none, the grid drawn and the whole network in view, through the window's own
// members. The main window implements it (KOVA); the read's hooks (WindowDocumentHooks) find it as
// the window of the view the network is shown in, so that the file work never needs the main
// window's class. GUI thread only.
#pragma once
#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT NetworkViewWindow
{
public:
    virtual ~NetworkViewWindow();
    virtual void resetViewForReadNetwork() = 0;
};
