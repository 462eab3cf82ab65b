// Keeper of the native plug-in libraries of the main window: lists the plug-in libraries of the
// plug-in folder, tests that a library carries the plug-in exports, loads a library and creates its
// plug-in object through the library's "classFactory", registers plug-in objects by name (also one
// a script hands over), keeps the default plug-in library in the per-user settings and, at
// shutdown, unloads and destroys every registered plug-in. Libraries, once tested or loaded, stay
// loaded until the process ends. The main window owns one manager; GUI thread only.
#pragma once
#include <QMap>
#include <QObject>
#include <QString>

#include "KovaWinGlobal.h"

class KOVA;
class KovaPlugin;

// One entry of the plug-in table.
struct KOVA_WIN_EXPORT CppPluginInfo
{
    QString baseName;             // base name of the library file (up to its first "."); a script's plug-in: its name
    QString fileName;             // path of the loaded library with "/" separators; a script's plug-in: its name
    KovaPlugin* plugin = nullptr; // owned by the manager
};

class KOVA_WIN_EXPORT PluginManager : public QObject
{
    Q_OBJECT

public:
    // The window is not owned; plug-ins loaded from a library receive the main window's
    // configuration (through the application interface).
    explicit PluginManager(KOVA* window = nullptr);
    // Frees both maps; releases no plug-in (callers call releasePlugins first).
    ~PluginManager() override;

    // Loads the library; true when "name", "description", "category" and "version" all resolve.
    bool checkCppPlugin(const QString& path);
    bool checkCppPlugin(const QString& path, QString name);
    // Adds the plug-in libraries of the folder and of its direct sub-folders to mhPluginFile.
    void listCppPlugins(QString folder);
    // Loads one library and registers its plug-in; the plug-in, or null when nothing was registered.
    // A plug-in registered earlier under the same name is unloaded and destroyed.
    KovaPlugin* loadCppPlugin(QString path);
    // Loads folder/name + library suffix unless that base name is registered, then chooses
    // the current plug-in from the plug-in table.
    void loadCppPlugin(QString folder, QString name);
    // Loads every unregistered plug-in library of the folder and its direct sub-folders, then
    // makes the last registered plug-in the current one.
    void loadCppPlugins(QString folder);
    // Loads the default plug-in of the per-user settings; sets the current plug-in whenever it tries
    // a load. The current plug-in is published through HeadlessHost::publishPlugin.
    KovaPlugin* loadCppDefaultPlugin();
    // Registers a plug-in object a script built; false when its name is already registered.
    bool loadCppPluginFromMem(KovaPlugin* plugin);
    // Stores the library listed for name as the default; false when name is not listed.
    bool setDefaultPlugin(QString name);
    // Unloads and destroys the plug-in registered under name; false when there is none.
    bool releasePlugin(QString name);
    // Unloads and destroys every registered plug-in, in name order.
    void releasePlugins();

    // The plug-in table, keyed by plug-in name (read-only view).
    const QMap<QString, CppPluginInfo>& pluginTable() const { return mhPlugin; }

    // True when the path lies inside the base folder: both are resolved (symbolic links, "." and
    // "..") and the base folder must be a whole leading part of the path. Nothing lies inside an
    // empty or missing base folder.
    static bool isInsideBaseFolder(const QString& path);
    // The platform's shared-library suffix (".so") and the listing pattern ("*.so").
    static QString librarySuffix();
    static QString libraryPattern();

    // The default plug-in library as stored in the per-user settings ("__pluginlibpath"; empty when
    // absent), and its removal. Each call opens and closes its own settings object.
    static QString storedDefaultPlugin();
    static void forgetDefaultPlugin();
    // A broken plug-in library is named to the user once per run; this forgets which were named
    // (the reset between tests), so that the next skip of each names it again.
    static void forgetReportedBrokenPlugins();

    static QFunctionPointer cast_to_fptr(void* p) { return reinterpret_cast<QFunctionPointer>(p); }

    // Library base name -> library path; cleared by the main window before each listing.
    QMap<QString, QString> mhPluginFile;

private:
    // The plug-in libraries of one folder, sorted by name ignoring case.
    static QStringList libraryFiles(const QString& folder);
    // The direct sub-folders of a folder, sorted by name ignoring case (absolute paths).
    static QStringList subFolders(const QString& folder);
    // The plug-in of the entry with the greatest name, or null.
    KovaPlugin* lastRegistered() const;

    QMap<QString, CppPluginInfo> mhPlugin;
    KOVA* mpMainWindow = nullptr;
};
