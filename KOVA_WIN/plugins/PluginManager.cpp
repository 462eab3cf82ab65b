#include "PluginManager.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLibrary>
#include <QMainWindow>
#include <QSet>

#include <cstdio>
#include <cstring>
#include <exception>

#ifdef __linux__
#include <elf.h>
#endif

#include "FileHelper.h"
#include "GuiInterface.h"
#include "HeadlessHost.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaPlugin.h"
#include "KovaSettings.h"
#include "PluginProbe.h"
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

#ifdef __linux__
// The names a shared library exports, read from its dynamic symbol table without loading it:
// loading runs the library's static initializers, and one that throws ends the program, for a
// library that was only looked at. False when the file is not a readable 64-bit ELF object.
bool elfExports(const QString& path, QSet<QByteArray>& names)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray image = file.readAll();
    const auto inside = [&image](quint64 offset, quint64 size) {
        return offset <= quint64(image.size()) && size <= quint64(image.size()) - offset;
    };
    if (!inside(0, sizeof(Elf64_Ehdr)) || std::memcmp(image.constData(), ELFMAG, SELFMAG) != 0 ||
        image.at(EI_CLASS) != ELFCLASS64)
        return false;
    Elf64_Ehdr header;
    std::memcpy(&header, image.constData(), sizeof header);
    if (header.e_shentsize != sizeof(Elf64_Shdr) ||
        !inside(header.e_shoff, quint64(header.e_shnum) * sizeof(Elf64_Shdr)))
        return false;
    const auto section = [&](int index) {
        Elf64_Shdr s;
        std::memcpy(&s, image.constData() + header.e_shoff + quint64(index) * sizeof(Elf64_Shdr), sizeof s);
        return s;
    };
    for (int i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM || symbols.sh_entsize != sizeof(Elf64_Sym) ||
            symbols.sh_link >= header.e_shnum || !inside(symbols.sh_offset, symbols.sh_size))
            continue;
        const Elf64_Shdr strings = section(int(symbols.sh_link));
        if (!inside(strings.sh_offset, strings.sh_size))
            return false;
        for (quint64 at = 0; at + sizeof(Elf64_Sym) <= symbols.sh_size; at += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, image.constData() + symbols.sh_offset + at, sizeof symbol);
            if (symbol.st_shndx == SHN_UNDEF || symbol.st_name >= strings.sh_size)
                continue;
            const char* name = image.constData() + strings.sh_offset + symbol.st_name;
            names.insert(QByteArray(name, int(qstrnlen(name, uint(strings.sh_size - symbol.st_name)))));
        }
    }
    return true;
}
#endif

// Plug-in libraries already named to the user as broken: each is named once per run.
QSet<QString>& reportedBrokenPlugins()
{
    static QSet<QString> reported;
    return reported;
}

// Tells the user, once per library, that a plug-in was skipped and why (the console has its line).
void reportBrokenPlugin(const QString& path, const QString& reason)
{
    if (reportedBrokenPlugins().contains(path))
        return;
    reportedBrokenPlugins().insert(path);
    KovaDialogService::instance()->warning(
        nullptr, UiStringTable[UiText::PluginLoadFailed],
        QStringLiteral("%1\r\n%2\r\n%3")
            .arg(UiStringTable[UiText::PluginLoadFailed], QDir::toNativeSeparators(path), reason),
        QMessageBox::Ok);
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

void PluginManager::forgetReportedBrokenPlugins()
{
    reportedBrokenPlugins().clear();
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
#ifdef __linux__
    // Looked at without loading: only the chosen library is ever loaded.
    QSet<QByteArray> exports;
    if (!elfExports(path, exports))
        return false;
    for (const char* symbol : {"name", "description", "category", "version"})
        if (!exports.contains(symbol))
            return false;
    return true;
#else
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
#endif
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

    // Looked at, then tried in a child process: a library cut short, or one that crashes or
    // aborts while it loads or initialises, is skipped instead of ending the workbench.
    const QString probeFault =
        PluginProbe::fault(path, gpKovaInterface ? gpKovaInterface->config() : QJsonObject(), FileHelper::appDir());
    if (!probeFault.isEmpty()) {
        pluginPrintProgress("loadLib 失败！%s\n", probeFault);
        reportBrokenPlugin(path, probeFault);
        return nullptr;
    }

    QLibrary library(path);
    if (!library.load()) {
        pluginPrintProgress("loadLib 失败！%s\n", library.errorString());
        reportBrokenPlugin(path, library.errorString());
        return nullptr;
    }
    library.resolve("category");
    library.resolve("name");
    const auto factory = reinterpret_cast<ClassFactory>(library.resolve("classFactory"));
    if (!factory || !gpKovaInterface)
        return nullptr;

    // A plug-in's fault stays the plug-in's: what its factory or init() throws skips it.
    KovaPlugin* plugin = nullptr;
    try {
        plugin = factory(gpKovaInterface);
    } catch (const std::exception& error) {
        const QString reason = QStringLiteral("classFactory: %1").arg(QString::fromLocal8Bit(error.what()));
        pluginPrintProgress("loadLib 失败! %s\n", reason);
        reportBrokenPlugin(path, reason);
        return nullptr;
    } catch (...) {
        pluginPrintProgress("loadLib 失败! %s\n", QStringLiteral("classFactory"));
        reportBrokenPlugin(path, QStringLiteral("classFactory"));
        return nullptr;
    }
    if (!plugin) {
        pluginPrintProgress("loadLib 失败! \n");
        return nullptr;
    }
    pluginPrintProgress("loadLib 成功! 准备初始化......\n");
    // The plug-in finds itself in gpKovaPlugin while it initialises.
    HeadlessHost::publishPlugin(plugin);
    const QString fileName = QDir::fromNativeSeparators(library.fileName());
    plugin->setLibrary(fileName);
    plugin->setKovariDir(FileHelper::appDir());
    plugin->setKovariConfig(gpKovaInterface->config());
    QString initFailure;
    try {
        plugin->init();
    } catch (const std::exception& error) {
        initFailure = QStringLiteral("init: %1").arg(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        initFailure = QStringLiteral("init");
    }
    HeadlessHost::publishPlugin(nullptr);
    if (!initFailure.isEmpty()) {
        pluginPrintProgress("初始化失败! %s\n", initFailure);
        reportBrokenPlugin(path, initFailure);
        // Its object is not kept: a half-initialised plug-in is never called again. Not unloaded:
        // unload() answers an init() that finished.
        try {
            delete plugin;
        } catch (...) {
        }
        return nullptr;
    }
    pluginPrintProgress("初始化成功!\n");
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
                HeadlessHost::publishPlugin(info.plugin);
                return;
            }
        }
    }
    if (KovaPlugin* last = lastRegistered())
        HeadlessHost::publishPlugin(last);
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
        HeadlessHost::publishPlugin(last);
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
        KovaDialogService::instance()->warning(pluginMainWindowOrNull(), UiStringTable[UiText::PluginPromptTitle],
                                               UiStringTable[UiText::PluginDefaultOutsideInstall], QMessageBox::Ok);
        forgetDefaultPlugin();
        return nullptr;
    }
    if (!QFileInfo(path).isFile())
        return nullptr;
    KovaPlugin* plugin = loadCppPlugin(path);
    HeadlessHost::publishPlugin(plugin);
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
    HeadlessHost::publishPlugin(plugin);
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
        if (plugin == HeadlessHost::plugin())
            HeadlessHost::publishPlugin(nullptr);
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
            HeadlessHost::publishPlugin(plugin);
            plugin->unload();
            delete plugin;
        }
    }
    for (const QString& name : qAsConst(names))
        mhPlugin.remove(name);
    // Every plug-in is gone: no current plug-in may point at a destroyed one.
    HeadlessHost::publishPlugin(nullptr);
}
