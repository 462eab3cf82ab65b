// The 2D map tools of the 3D tool bar in one table: per row the object name, text and icon of the
// tool's action, how the tool is made for the plug-in's VynNet and what its status hint says. The plug-in makes one
// tool and one checkable action per row, in row order, and binds them; a new tool is one row here. GUI thread only.
#pragma once
#include <QList>

#include "KovaModelGlobal.h"

class GMapTool;
class VynNet;

struct KOVA_MODEL_EXPORT MapTool3DEntry
{
    const char* objectName;
    const char* text;
    const char* icon;               // below ":/KovaRiicon/icon/"
    GMapTool* (*make)(VynNet* net); // a new tool without parent, told its net
    bool creationTool;              // a creation tool: a second trigger ends it
    const char* hint;               // what to click, in the status bar while the tool is on
};

// The rows in tool-bar order.
KOVA_MODEL_EXPORT const QList<MapTool3DEntry>& mapTool3DEntries();
