#include "PluginManager.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMainWindow>

#include <cstdio>

#include "FileHelper.h"
#include "GuiInterface.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaPlugin.h"
#include "KovaSettings.h"
#include "UiStringTable.h"

namespace {
const QString kPluginDefaultKey = QStringLiteral("__pluginlibpath");

using ClassFactory = KovaPlugin* (*)(KovaInterface*);

// Progress lines for a console; flushed so that they interleave with the plug-ins' own output.
void pluginPrintProgress(const char* format, const QString& text = QString())
{
    std::printf(format, text.toUtf8().constData());
    std::fflush(stdout);
}

QWidget* pluginMainWindowOrNull()
{
    if (!gpKovaInterface || !gpKovaInterface->guiInterface())
        return nullptr;
    return gpKovaInterface->guiInterface()->mainWindow();
}

// The path with every symbolic link, "." and ".." resolved. A path that does not exist is
// resolved as far as its longest existing leading part, the rest appended after lexical
// cleaning, so that a missing file below a linked folder still names its real place.
QString pluginResolvedPath(const QString& path)
{
    const QString cleaned = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString canonical = QFileInfo(cleaned).canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    QString head = cleaned;
    QStringList tail;
    while (!head.isEmpty() && !QFileInfo::exists(head)) {
        const int slash = head.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return cleaned;
        tail.prepend(head.mid(slash + 1));
        head = head.left(slash);
        if (head.isEmpty())
            head = QStringLiteral("/");
    }
    QString resolvedHead = QFileInfo(head).canonicalFilePath();
    if (resolvedHead.isEmpty())
        return cleaned;
    if (!resolvedHead.endsWith(QLatin1Char('/')))
        resolvedHead += QLatin1Char('/');
    return resolvedHead + tail.join(QLatin1Char('/'));
}
} // namespace

PluginManager::PluginManager(KOVA* window) : mpMainWindow(window) {}

PluginManager::~PluginManager() = default;

QString PluginManager::storedDefaultPlugin()
{
    KovaSettings settings;
    return settings.value(kPluginDefaultKey).toString();
}

void PluginManager::forgetDefaultPlugin()
{
    KovaSettings settings;
    settings.remove(kPluginDefaultKey);
}

QString PluginManager::librarySuffix()
{
    return QStringLiteral(".so");
}

QString PluginManager::libraryPattern()
{
    return QStringLiteral("*") + librarySuffix();
}

bool PluginManager::isInsideBaseFolder(const QString& path)
{
    const QString base = FileHelper::appDir();
    if (base.isEmpty() || path.isEmpty())
        return false;
    QString resolvedBase = QFileInfo(base).canonicalFilePath();
    if (resolvedBase.isEmpty())
        return false;
    if (!resolvedBase.endsWith(QLatin1Char('/')))
        resolvedBase += QLatin1Char('/');
    const QString resolved = pluginResolvedPath(path);
    return resolved.startsWith(resolvedBase) && resolved.size() > resolvedBase.size();
}

bool PluginManager::checkCppPlugin(const QString& path)
{
    QLibrary library(path);
    if (!library.load()) {
        qDebug() << library.errorString();
        return false;
    }
    // Dropped without unloading: a tested library stays loaded.
    for (const char* symbol : {"name", "description", "category", "version"}) {
        if (!library.resolve(symbol))
            return false;
    }
    return true;
}

bool PluginManager::checkCppPlugin(const QString& path, QString name)
{
    Q_UNUSED(name)
    return checkCppPlugin(path);
}

QStringList PluginManager::libraryFiles(const QString& folder)
{
    const QDir dir(folder);
    return dir.entryList(QStringList() << libraryPattern(), QDir::Files | QDir::NoSymLinks,
                         QDir::Name | QDir::IgnoreCase);
}

QStringList PluginManager::subFolders(const QString& folder)
{
    const QDir dir(folder);
    QStringList folders;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir())
            folders << entry.absoluteFilePath();
    }
    return folders;
}

void PluginManager::listCppPlugins(QString folder)
{
    for (const QString& entry : libraryFiles(folder)) {
        const QString path = folder + QLatin1Char('/') + entry;
        if (checkCppPlugin(path))
            mhPluginFile.insert(QFileInfo(path).baseName(), path);
    }
    for (const QString& sub : subFolders(folder)) {
        for (const QString& entry : libraryFiles(sub)) {
            const QString path = sub + QLatin1Char('/') + entry;
            const QString baseName = QFileInfo(path).baseName();
            if (!mhPluginFile.contains(baseName) && checkCppPlugin(path))
                mhPluginFile.insert(baseName, path);
        }
    }
}

KovaPlugin* PluginManager::loadCppPlugin(QString path)
{
    const QString baseName = QFileInfo(path).baseName();
    if (mhPlugin.contains(path))
        return nullptr;
    pluginPrintProgress("loadLib: %s\n", path);

    QLibrary library(path);
    if (!library.load()) {
        pluginPrintProgress("loadLib 失败！%s\n", library.errorString());
        return nullptr;
    }
    library.resolve("category");
    library.resolve("name");
    const auto factory = reinterpret_cast<ClassFactory>(library.resolve("classFactory"));
    if (!factory || !gpKovaInterface)
        return nullptr;

    KovaPlugin* plugin = factory(gpKovaInterface);
    if (!plugin) {
        pluginPrintProgress("loadLib 失败! \n");
        return nullptr;
    }
    pluginPrintProgress("loadLib 成功! 准备初始化......\n");
    // The plug-in finds itself in gpKovaPlugin while it initialises.
    gpKovaPlugin = plugin;
    const QString fileName = QDir::fromNativeSeparators(library.fileName());
    plugin->setLibrary(fileName);
    plugin->setKovariDir(FileHelper::appDir());
    plugin->setKovariConfig(gpKovaInterface->config());
    plugin->init();
    pluginPrintProgress("初始化成功!\n");
    gpKovaPlugin = nullptr;
    const bool checked = plugin->isChecked();
    pluginPrintProgress("      gpKovaPlugin->isChecked():%s\n",
                        checked ? QStringLiteral("true") : QStringLiteral("false"));

    if (!checked) {
        plugin->unload();
        delete plugin;
        return nullptr;
    }

    // A plug-in of the same name loaded earlier would otherwise stay alive, unreachable.
    const auto previous = mhPlugin.constFind(plugin->name());
    if (previous != mhPlugin.constEnd() && previous->plugin && previous->plugin != plugin) {
        KovaPlugin* replaced = previous->plugin;
        replaced->unload();
        delete replaced;
    }
    CppPluginInfo info;
    info.baseName = baseName;
    info.fileName = fileName;
    info.plugin = plugin;
    mhPlugin.insert(plugin->name(), info);
    return plugin;
}

KovaPlugin* PluginManager::lastRegistered() const
{
    if (mhPlugin.isEmpty())
        return nullptr;
    return mhPlugin.last().plugin;
}

void PluginManager::loadCppPlugin(QString folder, QString name)
{
    const QString path = folder + QLatin1Char('/') + name + librarySuffix();
    if (checkCppPlugin(path) && !mhPlugin.contains(QFileInfo(path).baseName()))
        loadCppPlugin(path);
    if (mhPlugin.isEmpty())
        return;

    const QFileInfo defaultFile(storedDefaultPlugin());
    if (!defaultFile.filePath().isEmpty() && defaultFile.isFile()) {
        const QString defaultBaseName = defaultFile.baseName();
        for (const CppPluginInfo& info : qAsConst(mhPlugin)) {
            if (info.plugin && info.plugin->pluginFileBaseName() == defaultBaseName) {
                gpKovaPlugin = info.plugin;
                return;
            }
        }
    }
    if (KovaPlugin* last = lastRegistered())
        gpKovaPlugin = last;
}

void PluginManager::loadCppPlugins(QString folder)
{
    pluginPrintProgress("loadCppPlugins( %s )......", folder);
    for (const QString& entry : libraryFiles(folder)) {
        const QString path = folder + QLatin1Char('/') + entry;
        if (checkCppPlugin(path) && !mhPlugin.contains(QFileInfo(path).baseName())) {
            pluginPrintProgress("loadCppPlugin( %s )......", path);
            loadCppPlugin(path);
            pluginPrintProgress("loadCppPlugin end");
        }
    }
    for (const QString& sub : subFolders(folder)) {
        for (const QString& entry : libraryFiles(sub)) {
            const QString path = sub + QLatin1Char('/') + entry;
            if (checkCppPlugin(path) && !mhPlugin.contains(QFileInfo(path).baseName()))
                loadCppPlugin(path);
        }
    }
    if (KovaPlugin* last = lastRegistered())
        gpKovaPlugin = last;
}

KovaPlugin* PluginManager::loadCppDefaultPlugin()
{
    const QString path = storedDefaultPlugin();
    if (path.isEmpty())
        return nullptr;
    // Without a base folder there is nothing to judge the path against: refused, the value kept.
    if (FileHelper::appDir().isEmpty())
        return nullptr;
    if (!isInsideBaseFolder(path)) {
        KovaDialogService::instance()->warning(pluginMainWindowOrNull(), UiStringTable[319], UiStringTable[325],
                                               QMessageBox::Ok);
        forgetDefaultPlugin();
        return nullptr;
    }
    if (!QFileInfo(path).isFile())
        return nullptr;
    KovaPlugin* plugin = loadCppPlugin(path);
    gpKovaPlugin = plugin;
    return plugin;
}

bool PluginManager::loadCppPluginFromMem(KovaPlugin* plugin)
{
    if (!plugin)
        return false;
    plugin->setKovariDir(FileHelper::appDir());
    plugin->setKovariConfig(FileHelper::readConfigFile());
    const QString name = plugin->name();
    if (mhPlugin.contains(name))
        return false;
    CppPluginInfo info;
    info.baseName = name;
    info.fileName = name;
    info.plugin = plugin;
    mhPlugin.insert(name, info);
    gpKovaPlugin = plugin;
    return true;
}

bool PluginManager::setDefaultPlugin(QString name)
{
    const QString path = mhPluginFile.value(name);
    if (path.isEmpty())
        return false;
    KovaSettings settings;
    settings.setValue(kPluginDefaultKey, path);
    return true;
}

bool PluginManager::releasePlugin(QString name)
{
    const auto found = mhPlugin.constFind(name);
    if (found == mhPlugin.constEnd())
        return false;
    KovaPlugin* plugin = found->plugin;
    if (plugin) {
        if (plugin == gpKovaPlugin)
            gpKovaPlugin = nullptr;
        plugin->unload();
        delete plugin;
    }
    mhPlugin.remove(name);
    return true;
}

void PluginManager::releasePlugins()
{
    QStringList names;
    for (auto it = mhPlugin.constBegin(); it != mhPlugin.constEnd(); ++it) {
        names << it.key();
        if (KovaPlugin* plugin = it->plugin) {
            // Each plug-in finds itself current while it unloads.
            gpKovaPlugin = plugin;
            plugin->unload();
            delete plugin;
        }
    }
    for (const QString& name : qAsConst(names))
        mhPlugin.remove(name);
    // Every plug-in is gone: no current plug-in may point at a destroyed one.
    gpKovaPlugin = nullptr;
}
