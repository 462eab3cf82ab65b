// Start of the window library from outside. A native host loads the library and calls one of
// its C factories (or the library's own loader kovari); a script builds the window through
// KovariFactory::build. Each ends in one main window KOVA, which publishes the application
// interface (gpKovaInterface). None of them creates the application object: the host or the
// script does so first, and everything here runs on its GUI thread.
#pragma once
#include <QJsonObject>
#include <QJsonObject>
#include <QString>

#include <memory>

#include "KovaWinGlobal.h"

class KOVA;
class KovaDialogService;
class KovaInterface;
class KovaPlugin;
class QMainWindow;
class QWidget;

namespace spdlog {
class logger;
}

// Base name (no extension) of a library in the plug-in folder that the main window's
// doLoadPlugin loads; set by setDefaultPlugin, empty at load.
extern KOVA_WIN_EXPORT QString gDefaultPlugin;

extern "C" {
// The main window with no arguments and no configuration (it reads "config.json"); shown
// maximised when show is true, else hidden.
KOVA_WIN_EXPORT QWidget* classFactory(bool show);
// The main window with the caller's arguments (argv[1]: the network file, or "&"-separated
// "key:value" pieces with the key "netFilePath"); not shown. argv must stay valid while the
// window lives.
KOVA_WIN_EXPORT KOVA* classFactoryWithArgv(char** argv, int argc);
// The main window with the configuration parsed from the UTF-8 JSON text; text that is not a
// JSON object (broken text, an array, a null pointer) gives an empty configuration, and the
// window reads "config.json" as when started without one. Not shown.
KOVA_WIN_EXPORT KOVA* classFactoryWithConfig(const char* json);
// classFactoryWithArgv with the arguments {this program, netFile} (netFile UTF-8); a null or
// empty netFile passes the program alone. Not shown. Used by the native launcher.
KOVA_WIN_EXPORT KOVA* classFactoryWithFilePath(const char* netFile);
// "KOVA_WIN", UTF-8, valid while the library is loaded.
KOVA_WIN_EXPORT const char* name();
// Stores the UTF-8 name in gDefaultPlugin.
KOVA_WIN_EXPORT void setDefaultPlugin(const char* name);
// KovariFactory().build(plugin, *config) (an empty configuration for a null one): the start the
// Python module reaches once it has loaded this library.
KOVA_WIN_EXPORT QMainWindow* kovariBuildWindow(KovaPlugin* plugin, const QJsonObject* config);
// Loads this library from the application folder under the platform's library name and calls
// its classFactory (not maximised); shows the window when show is true. Null, without a
// message, when the file is missing, does not load or has no classFactory. The library stays
// loaded.
KOVA_WIN_EXPORT QWidget* kovari(bool show);
}

// The running application for the scripting module's functions of the same names: the
// application interface (null before the main window is built) and the current plug-in.
KOVA_WIN_EXPORT const KovaInterface* kovariIFace();
KOVA_WIN_EXPORT const KovaInterface* kvrIFace();
KOVA_WIN_EXPORT const KovaPlugin* kovariPlugin();
KOVA_WIN_EXPORT const KovaPlugin* kvrPlugin();

// The scripting start: a value class without state.
class KOVA_WIN_EXPORT KovariFactory
{
public:
    // Builds, initialises and shows the main window for a script, in this order: a non-empty
    // "__workspace" of the configuration becomes the base folder; the window is built (flagged
    // as made by the factory, with this configuration); per-vehicle plug-in calls follow their
    // step settings; the plug-in gets init() and is registered (a refusal leaves no current
    // plug-in); the model framework is created; the window's post-start set-up runs; the
    // cluster library of the base folder is loaded when present; the window is shown
    // maximised. Null when the window cannot be built. Message boxes go through the window's
    // dialog service, on the offscreen platform through the printing one, unless the caller
    // installed a service of its own.
    QMainWindow* build(KovaPlugin* pPlugin, QJsonObject jsonConfig = QJsonObject());
};

class KOVA_WIN_EXPORT KOVA_WIN
{
public:
    // Makes the logger spdlog's default logger (the previous default leaves the registry). A
    // null logger is ignored. For hosts, before they build the window.
    static void registerSpdlogger(std::shared_ptr<spdlog::logger> logger);
};

// Helpers of the start functions, public for the tests.
namespace KovaWinEntry {
// "__workspace" as a base folder: "\" turned into "/", one trailing "/"; empty for empty.
KOVA_WIN_EXPORT QString workspaceFolder(const QString& workspace);
// Full path of the cluster library: the base folder (the application folder when no base
// folder is set) and the platform's name of "KovaCluster".
KOVA_WIN_EXPORT QString clusterLibraryPath();
// Loads the cluster library when present, keeps its factory's object in gpKovaCluster and
// calls the object's first operation once. Nothing, without a message, when the file is
// missing, does not load, lacks "classFactory" or the factory answers null.
KOVA_WIN_EXPORT void loadClusterLibrary();
// The window library's dialog service (message boxes shown as CustomMessageBox), one per process.
KOVA_WIN_EXPORT KovaDialogService* windowDialogService();
// The dialog service of a window nobody watches (each box printed on standard error and answered
// as closing it would), one per process. The start functions install it on the "offscreen" and
// "minimal" platforms.
KOVA_WIN_EXPORT KovaDialogService* printingDialogService();
// Installs service unless a service other than the two above is installed already: a host's or
// a test's own service stays.
KOVA_WIN_EXPORT void installDialogService(KovaDialogService* service);
// installDialogService(windowDialogService()), or of printingDialogService() on the "offscreen" and
// "minimal" platforms. Every start function above calls it before it builds the window.
KOVA_WIN_EXPORT void installWindowDialogService();
// Loads Qt's own catalogue ("qt_<language>.qm" from Qt's translations folder, which Debian's
// qttranslations5-l10n fills) so that file dialogs and standard buttons speak the window's
// language; one catalogue per process, replaced by the next call. Answers the file loaded, empty
// when there is none for the language (the untranslated texts then stay).
KOVA_WIN_EXPORT QString installQtCatalogue(const QString& language);
// Sends Qt's debug and information messages (qDebug, qInfo: the libraries' tracing) to the log at
// debug level instead of standard error; warnings and worse go on as before. Once per process.
KOVA_WIN_EXPORT void routeQtTracingToLog();
// The window's language: "__language" of the configuration, "zh_CN" when it names none.
KOVA_WIN_EXPORT QString windowLanguage(const QJsonObject& config);
} // namespace KovaWinEntry
