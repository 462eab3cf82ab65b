#include "KovariEntry.h"

#include <dlfcn.h>
#include <link.h>

#include <QApplication>
#include <QDir>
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

// The folder the loaded headless library came from (the build's bin folder, or <prefix>/lib/kovari
// when installed), where the window library lies beside it; empty if it is not found.
QString ourLibraryFolder()
{
    struct Search
    {
        QString name;
        QString folder;
    } search{KovaPlatform::sharedLibraryFileName(QStringLiteral("KOVA_HEADLESS")), QString()};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            const QFileInfo loaded(QString::fromLocal8Bit(info->dlpi_name ? info->dlpi_name : ""));
            if (loaded.fileName() != s->name)
                return 0;
            s->folder = loaded.absolutePath();
            return 1;
        },
        &search);
    return search.folder;
}

// Loaded once, by its full path beside the headless library: a bare file name would be searched
// along the caller's run path, and a sanitizer's dlopen interceptor is then the caller, whose run
// path does not name our folder. The bare name is the fallback. The library stays loaded for the
// process.
BuildWindowFn windowBuilder()
{
    static BuildWindowFn builder = nullptr;
    if (builder)
        return builder;
    const QString name = KovaPlatform::sharedLibraryFileName(QStringLiteral("KOVA_WIN"));
    const QString folder = ourLibraryFolder();
    const QString beside = folder.isEmpty() ? QString() : QDir(folder).filePath(name);
    const QByteArray file = (!beside.isEmpty() && QFileInfo::exists(beside) ? beside : name).toLocal8Bit();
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

bool KovariEntry::headlessHostBuilt()
{
    return headlessHost() != nullptr;
}

bool KovariEntry::makeApplicationIfNone()
{
    if (QCoreApplication::instance())
        return true;
    // The arguments outlive the application object, which keeps references to them.
    static int argc = 1;
    static char program[] = "kovari";
    static char* argv[] = {program, nullptr};
    KovaPlatform::chooseOffscreenPlatform();
    // Never deleted: the script's objects may refer to it until the interpreter has gone.
    new QApplication(argc, argv);
    return QCoreApplication::instance() != nullptr;
}
