// kovari_plugin_probe <library> [base folder]
// Loads one plug-in library the way the workbench does, in a process of its own, so that a
// plug-in that crashes or aborts while it loads, in its "classFactory" or in init() ends this
// process and not the workbench. The workbench's configuration comes as JSON on standard input;
// the plug-in sees an interface with that configuration and a hidden main window (no network and
// no simulation). Each stage is printed on standard output before it starts ("probe: load",
// "probe: factory", "probe: init"), "probe: passed" at the end. Exit code 0 when init() returned,
// 3 when the plug-in refused in a way the workbench reports itself (the library does not load,
// has no factory, the factory gives nothing or throws, init() throws), 2 for bad arguments. The
// process ends without unloading: the workbench's own load is the one that lives.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QMainWindow>
#include <QMenuBar>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "GuiInterface.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaPlugin.h"

namespace {

void stage(const char* text)
{
    std::printf("probe: %s\n", text);
    std::fflush(stdout);
}

[[noreturn]] void finish(int code, const QString& why = QString())
{
    if (!why.isEmpty())
        std::fprintf(stderr, "%s\n", why.toUtf8().constData());
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code); // no destructors: the plug-in is never unloaded here
}

class ProbeGui : public GuiInterface
{
public:
    QMainWindow* mainWindow() override { return &mWindow; }
    QMenuBar* menuBar() override { return mWindow.menuBar(); }

private:
    QMainWindow mWindow;
};

class ProbeInterface : public KovaInterface
{
public:
    explicit ProbeInterface(QJsonObject config) : mConfig(std::move(config)) {}
    QJsonObject config() override { return mConfig; }
    GuiInterface* guiInterface() override { return &mGui; }

private:
    QJsonObject mConfig;
    ProbeGui mGui;
};

using ClassFactory = KovaPlugin* (*)(KovaInterface*);

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2 || arguments.size() > 3)
        finish(2, QStringLiteral("usage: kovari_plugin_probe <library> [base folder]"));
    const QString path = arguments.at(1);
    const QString baseFolder = arguments.size() > 2 ? arguments.at(2) : QString();

    QFile input;
    QJsonObject config;
    if (input.open(stdin, QIODevice::ReadOnly))
        config = QJsonDocument::fromJson(input.readAll()).object();
    ProbeInterface host(config);
    gpKovaInterface = &host;

    stage("load");
    QLibrary library(path);
    if (!library.load())
        finish(3, library.errorString());
    const auto factory = reinterpret_cast<ClassFactory>(library.resolve("classFactory"));
    if (!factory)
        finish(3, QStringLiteral("no classFactory"));

    stage("factory");
    KovaPlugin* plugin = nullptr;
    try {
        plugin = factory(&host);
    } catch (const std::exception& error) {
        finish(3, QStringLiteral("classFactory: %1").arg(QString::fromLocal8Bit(error.what())));
    } catch (...) {
        finish(3, QStringLiteral("classFactory"));
    }
    if (!plugin)
        finish(3, QStringLiteral("classFactory gave no plug-in"));

    stage("init");
    gpKovaPlugin = plugin;
    plugin->setLibrary(QDir::fromNativeSeparators(library.fileName()));
    plugin->setKovariDir(baseFolder);
    plugin->setKovariConfig(config);
    try {
        plugin->init();
    } catch (const std::exception& error) {
        finish(3, QStringLiteral("init: %1").arg(QString::fromLocal8Bit(error.what())));
    } catch (...) {
        finish(3, QStringLiteral("init"));
    }
    stage("passed");
    finish(0);
}
