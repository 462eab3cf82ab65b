// Shared pieces of the plug-in tests: an application interface whose GUI part has a real main
// window (so that a plug-in can add its menu), the paths of the built plug-in libraries, and a
// fresh folder per test to copy them into. A library stays loaded once tested, and the loader
// knows it by its path, so every test copies the libraries it uses to paths no earlier test used.
#pragma once
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLibrary>
#include <QMainWindow>
#include <QMenuBar>
#include <QStringList>
#include <QTemporaryDir>

#include "GuiInterface.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaSettings.h"
#include "KovaTestSupport.h"

namespace kovatest {

class PluginHostGui : public GuiInterface
{
public:
    QMainWindow* mainWindow() override { return &mWindow; }
    QMenuBar* menuBar() override { return mWindow.menuBar(); }

    QMainWindow mWindow;
};

// Installed as gpKovaInterface for the object's life.
class PluginHost : public KovaInterface
{
public:
    PluginHost()
    {
        mConfig.insert(QStringLiteral("__workspace"), QStringLiteral("plugin-test"));
        gpKovaInterface = this;
    }
    ~PluginHost() override
    {
        if (gpKovaInterface == this)
            gpKovaInterface = nullptr;
    }
    QJsonObject config() override { return mConfig; }
    GuiInterface* guiInterface() override { return &mGui; }

    QJsonObject mConfig;
    PluginHostGui mGui;
};

inline QString examplePluginPath()
{
    return QStringLiteral(KOVA_EXAMPLE_PLUGIN);
}

inline QString testPluginPath(const QString& baseName)
{
    return QStringLiteral(KOVA_TEST_PLUGIN_DIR "/") + baseName + QStringLiteral(".so");
}

// A folder below dir with a name no earlier test used.
inline QString freshFolder(const QString& dir)
{
    QDir().mkpath(dir);
    QTemporaryDir folder(dir + QStringLiteral("/plugins-XXXXXX"));
    folder.setAutoRemove(false);
    return folder.path();
}

// Copies a library to folder/fileName (folders made as needed); the copy's path.
inline QString copyLibrary(const QString& source, const QString& folder, const QString& fileName)
{
    QDir().mkpath(folder);
    const QString target = folder + QLatin1Char('/') + fileName;
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(source, target)) << qPrintable(source) << " -> " << qPrintable(target);
    return target;
}

// What happened to the plug-ins of one loaded copy of a test library.
inline QStringList probeLogOf(const QString& libraryPath)
{
    QLibrary library(libraryPath);
    using LogFunction = QStringList* (*)();
    const auto log = reinterpret_cast<LogFunction>(library.resolve("kovaProbeLog"));
    return log ? *log() : QStringList{QStringLiteral("<no log>")};
}

inline QString storedDefaultPlugin()
{
    return KovaSettings::readValue(KovaSettings::mainKey(), QStringLiteral("__pluginlibpath")).toString();
}

inline void storeDefaultPlugin(const QString& path)
{
    KovaSettings::writeValue(KovaSettings::mainKey(), QStringLiteral("__pluginlibpath"), path);
}

} // namespace kovatest
