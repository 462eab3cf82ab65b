// The main window's slot that opens the network display editor of the "查看" menu; the editors
// the view asks for are registered in KOVAItemEditors.cpp. GUI thread only.
#include "ConnectorEditor.h"
#include "KOVA.h"
#include "NetDisplayEditor.h"

void KOVA::editElementDisplayMode()
{
    // The editor copies the display settings, refreshes its form, centres itself on the primary
    // screen the first time and shows itself as a top-level window.
    if (mpNetDisplayEditor)
        mpNetDisplayEditor->openWindow();
}
