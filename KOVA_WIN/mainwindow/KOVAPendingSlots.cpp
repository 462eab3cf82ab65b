// Slots and overrides of the main window whose work belongs to windows and commands that join the
// library separately. Each is declared under its exact name so that connections by signature and
// calls by name resolve today; until its callee exists a slot does nothing. The comment above each
// group names what it is wired with.
#include "KOVA.h"

#include <QPixmap>

// --- Wired with the network files commands (showing the file in the file manager). The
// other file commands, saving and the temporary network are in io/KOVANetFiles.cpp. ---

// --- Wired with the PostgreSQL export and the multi-network upgrade. ---

// --- Wired with the network structure export. ---

// --- Wired with the undo of the last edit and its history menu. ---

// --- Wired with the recent network files list. ---

// --- Wired with the network configuration dialog. ---

// --- Wired with the snapshots and parallel runs. ---

// --- Wired with the map tools of the network editing subsystems. ---
// The mode slots install the tool bound to their action (MapToolController).

// --- Wired with the editor, property and chart windows (the connector editor and the network
// display editor are opened from KOVAEditorSlots.cpp). ---

void KOVA::showOsmInline()
{
    showOsmInline(false);
}

void KOVA::doSendTaskPro(int pro, int size)
{
    // The map-tile downloader's progress, offered to scripts.
    emit forPythonTaskPro(pro, size);
}
