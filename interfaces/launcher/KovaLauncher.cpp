#include "KovaLauncher.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMainWindow>

#include "FileHelper.h"

const QString KovaLauncher::msgLoadFailed = QCoreApplication::translate("KovaLauncher", "加载动态库失败");
const QString KovaLauncher::msgFactoryFailed = QCoreApplication::translate("KovaLauncher", "创建工厂方法指针失败");

namespace {
// Exports of the window library. classFactory's flag asks for a maximised window.
using KovaLauncherFactoryFn = QMainWindow* (*)(int);
using KovaLauncherFactoryWithFileFn = QMainWindow* (*)(const char*);

QString kovaLauncherExecutableFolder()
{
    if (QCoreApplication::instance()) {
        return QCoreApplication::applicationDirPath();
    }
    // No application object yet: ask the system for the running executable.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}
} // namespace

QString KovaLauncher::windowLibraryFileName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("KOVA_WIN.dll");
#elif defined(Q_OS_DARWIN)
    return QStringLiteral("libKOVA_WIN.dylib");
#else
    return QStringLiteral("libKOVA_WIN.so");
#endif
}

QString KovaLauncher::hostFolder(const char* argv0)
{
    QString path = argv0 ? QString::fromLocal8Bit(argv0) : QString();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString folder;
    if (!path.isEmpty() && QFileInfo(path).isAbsolute()) {
        folder = QFileInfo(path).dir().path();
    } else {
        // A relative argv[0] depends on the current folder and the PATH search; the
        // executable's own folder is where the window library really lies.
        folder = kovaLauncherExecutableFolder();
    }
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

QString KovaLauncher::baseFolder(const char* argv0)
{
    QString path = argv0 ? QString::fromLocal8Bit(argv0) : QString();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.contains(QLatin1Char('/')))
        return hostFolder(argv0);
    // absoluteFilePath and cleanPath work on the text: a link on the way stays as typed.
    QString folder = QFileInfo(QDir::cleanPath(QDir::current().absoluteFilePath(path))).path();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QMainWindow* kovari(int argc, char* argv[], QString netFile)
{
    Q_UNUSED(argc)
    // Owned buffer of the file path, released on every path.
    const QByteArray netFileUtf8 = netFile.toUtf8();

    QString libraryPath;
    if (argv) {
        FileHelper::setBaseDirPath(KovaLauncher::baseFolder(argv[0]));
        libraryPath = KovaLauncher::hostFolder(argv[0]) + KovaLauncher::windowLibraryFileName();
    } else {
        libraryPath = kovaLauncherExecutableFolder() + QLatin1Char('/') + KovaLauncher::windowLibraryFileName();
    }
    qDebug().noquote() << libraryPath;

    if (!QFileInfo::exists(libraryPath)) {
        return nullptr;
    }
    // The library stays loaded: QLibrary does not unload on destruction.
    QLibrary library(libraryPath);
    if (!library.load()) {
        qDebug().noquote() << KovaLauncher::msgLoadFailed;
        return nullptr;
    }
    if (!netFile.isEmpty()) {
        auto factory = reinterpret_cast<KovaLauncherFactoryWithFileFn>(library.resolve("classFactoryWithFilePath"));
        if (!factory) {
            qDebug().noquote() << KovaLauncher::msgFactoryFailed;
            return nullptr;
        }
        return factory(netFileUtf8.constData());
    }
    auto factory = reinterpret_cast<KovaLauncherFactoryFn>(library.resolve("classFactory"));
    if (!factory) {
        return nullptr;
    }
    return factory(0);
}

QMainWindow* kovari(QString netFile)
{
    return kovari(0, nullptr, netFile);
}
