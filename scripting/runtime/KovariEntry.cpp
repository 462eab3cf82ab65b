#include "KovariEntry.h"

#include <dlfcn.h>

#include <QFileInfo>
#include <QJsonValue>
#include <QMainWindow>

#include <memory>

#include <spdlog/spdlog.h>

#include "HeadlessHost.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaPlatform.h"
#include "KovaPlugin.h"

namespace {

// The window library's C start (KovaWinEntry.h): KovariFactory::build with the configuration.
using BuildWindowFn = QMainWindow* (*)(KovaPlugin*, const QJsonObject*);

// Loaded once: by its file name, which the module's own library search path finds (the build's
// bin folder, or <prefix>/lib/kovari when installed). The library stays loaded for the process.
BuildWindowFn windowBuilder()
{
    static BuildWindowFn builder = nullptr;
    if (builder)
        return builder;
    const QByteArray file = KovaPlatform::sharedLibraryFileName(QStringLiteral("KOVA_WIN")).toLocal8Bit();
    void* library = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        spdlog::error("Kovari: the window library {} does not load: {}", file.constData(), dlerror());
        return nullptr;
    }
    builder = reinterpret_cast<BuildWindowFn>(dlsym(library, "kovariBuildWindow"));
    if (!builder)
        spdlog::error("Kovari: the window library {} has no kovariBuildWindow", file.constData());
    return builder;
}

std::unique_ptr<HeadlessHost>& headlessHost()
{
    static std::unique_ptr<HeadlessHost> host;
    return host;
}

} // namespace

QMainWindow* KovariFactory::build(KovaPlugin* pPlugin, QJsonObject jsonConfig)
{
    BuildWindowFn builder = windowBuilder();
    if (!builder) {
        delete pPlugin; // the system owns it from the call on, and nothing registered it
        return nullptr;
    }
    return builder(pPlugin, &jsonConfig);
}

KovaInterface* KovariHeadless::build(KovaPlugin* pPlugin, QJsonObject jsonConfig)
{
    std::unique_ptr<HeadlessHost>& host = headlessHost();
    host = std::make_unique<HeadlessHost>(jsonConfig);
    // The plug-in before the models exist, as for the window.
    if (pPlugin) {
        pPlugin->init();
        host->loadPluginFromMem(pPlugin);
    }
    host->initData();
    const QString path = jsonConfig.value(QStringLiteral("__netfilepath")).toString();
    if (!path.isEmpty() && QFileInfo(path).isFile())
        host->openNetFile(path);
    return host.get();
}

const KovaInterface* kovariIFace()
{
    return gpKovaInterface;
}

const KovaInterface* kvrIFace()
{
    return kovariIFace();
}

const KovaPlugin* kovariPlugin()
{
    return gpKovaPlugin;
}

const KovaPlugin* kvrPlugin()
{
    return kovariPlugin();
}

void KovariEntry::releaseHeadlessHost()
{
    headlessHost().reset();
}
