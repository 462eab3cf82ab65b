// Identity texts of the 3D plug-in that the model library carries. The plug-in host reads them
// through the library's C entry points "name", "description", "icon", "version" and "category",
// each answering its text as zero-terminated UTF-8 that stays valid while the library is
// loaded. Built once when the library is loaded, never changed; read on any thread.
//
// The entry points themselves are not declared here: other libraries (the window library among
// them) export C functions of the same names, so they are reached by name through the
// platform's library loader only.
#pragma once
#include <QString>

#include "KovaModelGlobal.h"

extern KOVA_MODEL_EXPORT const QString gsPluginName;        // "KovariTraffic3D"
extern KOVA_MODEL_EXPORT const QString gsPluginDescription; // "KOVARI三维展示", translated
extern KOVA_MODEL_EXPORT const QString gsPluginIcon;        // resource path of the plug-in's icon
extern KOVA_MODEL_EXPORT const QString gsPluginVersion;     // "2.00.00"
extern KOVA_MODEL_EXPORT const QString gsPluginCategory;    // the publisher's name
