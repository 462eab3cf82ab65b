// kovari [network file] [further arguments, kept for the plug-ins]
// Starts the workbench: the window library is loaded from this program's folder, which also
// becomes the base folder ("config.json", logs, results). The optional argument names the
// network file to open. Exits with 1 when the window library cannot be started, with 2 for bad
// arguments; --help and --version answer without a display. A fatal signal leaves a crash report
// "kova_<ms>.dmp" in the base folder before the process dies of it.
#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>

#include <cstdio>
#include <limits>

#include "DmpHelper.h"
#include "FileHelper.h"
#include "KovaCommandLine.h"
#include "KovaDiagnosticsLog.h"
#include "KovaLauncher.h"
#include "MyLogger.h"

int main(int argc, char* argv[])
{
    // First, so that a crash while the window library starts leaves its report too; the report
    // goes to the base folder once kovari() has set it.
    DmpHelper::setupDump();
    KovaCommandLine commandLine(QStringLiteral("kovari"),
                                QCoreApplication::translate("kovari", "Kovari traffic simulation workbench."));
    commandLine.addPositional(QStringLiteral("network"),
                              QCoreApplication::translate("kovari", "The network file to open."),
                              QStringLiteral("[network]"));
    // Further arguments reach the plug-ins: the window keeps them all in its configuration ("argv").
    commandLine.addPositional(
        QStringLiteral("arguments"),
        QCoreApplication::translate("kovari", "Arguments after the network file, kept for the plug-ins."),
        QStringLiteral("[arguments...]"));
    commandLine.setMaxPositional(std::numeric_limits<int>::max());
    if (const int code = commandLine.parse(argc, argv); code >= 0)
        return code;

    // Sizes in device-independent pixels on a high-density screen, and pictures drawn at its
    // density: both must be set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kovari"));
    QCoreApplication::setApplicationVersion(KovaCommandLine::version());
    // The base folder kovari() sets, already for the log files.
    FileHelper::setBaseDirPath(KovaLauncher::baseFolder(argc >= 1 ? argv[0] : nullptr));
    // The libraries' spdlog lines go to standard error and "kovari.log"; every Qt message of every
    // library becomes a dated line on standard output and in this run's folder below the network's
    // log folder ("Log/<network>/<computer>-<start>_t<thread>/log_0.log").
    KovaDiagnosticsLog::install(QStringLiteral("kovari"), KovaDiagnosticsLog::QtMessages::LeftToTheHost);
    MyLogger::Init();
    qInstallMessageHandler(MyLogger::OutputMessage);

    const QString netFile = argc >= 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    QPointer<QMainWindow> window = kovari(argc, argv, netFile);
    if (!window) {
        const QString library =
            KovaLauncher::hostFolder(argc >= 1 ? argv[0] : nullptr) + KovaLauncher::windowLibraryFileName();
        const QString message = QCoreApplication::translate("kovari", "启动失败：无法加载窗口库 %1").arg(library);
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        return 1;
    }
    window->showMaximized();
    const int result = app.exec();
    delete window.data();
    return result;
}
