// The online-map page of the main window (tab "在线地图"): a QML page in a QQuickView, on which the
// user finds a place and drags the rectangle that opens the import settings dialog. The page's map
// reads its tile sources from provider files that are written, before the page loads, into a folder
// below the page's cache base with the "__osmtileserver" address in every "UrlTemplate"; without
// that setting no provider file is written and the page shows no map, so it never asks a server
// the user did not choose. GUI thread only.
#pragma once
#include <QString>

#include "KovaWinGlobal.h"

class QObject;
class QQuickView;
class QWidget;

namespace onlinemap {

constexpr const char* kPageSource = "qrc:/Resources/qml/qml/tiledownpage.qml";

// A view for the page with "appDirPath" set: the current working folder when the window was built
// by the scripting factory, else the application folder followed by "/cache/". A scene-graph
// failure (no OpenGL) is logged instead of ending the program. Not parented.
KOVA_WIN_EXPORT QQuickView* createView(bool madeByFactory);

// The folder of the provider files below the cache base "appDirPath".
KOVA_WIN_EXPORT QString providerFolder(const QString& appDirPath);

// Writes the 13 provider files of the page's resources into folder, each "UrlTemplate" prefixed
// with the tile server's base address. False, with the reason, when a file cannot be written.
KOVA_WIN_EXPORT bool writeProviderFiles(const QString& folder, const QString& tileServer, QString* error = nullptr);

// Sets the remaining context properties (the dialog, the server name, the size 600 x 600, the tile
// server, the provider folder, the place-search address from "__geoserver"), writes the provider
// files when a tile server is set, loads the page and returns the window container for the tab,
// a child of parent that owns the view.
KOVA_WIN_EXPORT QWidget* loadPage(QQuickView* view, QObject* configEditor, const QString& serverName,
                                  QWidget* parent);

} // namespace onlinemap
