// Reset of what the view commands and the help menu change outside a window: the desktop opener
// (tests install a recording one) and the display switches the L key toggles.
#include "KovaDesktop.h"
#include "KovaTestSupport.h"
#include "NetDisplayConfig.h"

namespace {
void resetViewAndHelpState()
{
    KovaDesktop::setOpener(KovaDesktop::Opener());
    gNetDisplayConfig.mbLink_Id_DispOrNot = false;
    gNetDisplayConfig.mbConn_Name_DispOrNot = false;
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Window, &resetViewAndHelpState);
} // namespace
