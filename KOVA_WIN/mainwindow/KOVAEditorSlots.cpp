// The main window's slots that open the network editors built so far: the connector editor
// asked for by the view and the network display editor of the "查看" menu. The other editor,
// property and chart slots wait for their windows (KOVAPendingSlots.cpp). GUI thread only.
#include "ConnectorEditor.h"
#include "KOVA.h"
#include "NetDisplayEditor.h"

void KOVA::doConnectorEditor(GConnector* pItem)
{
    if (gpConnectorEditor && pItem)
        gpConnectorEditor->openEditorWindow(pItem);
}

void KOVA::editElementDisplayMode()
{
    // The editor copies gNetDisplayConfig, refreshes its form, centres itself on the primary
    // screen the first time and shows itself as a top-level window.
    if (mpNetDisplayEditor)
        mpNetDisplayEditor->openWindow();
}
