// kovari [network file]
// Starts the workbench: the window library is loaded from this program's folder, which also
// becomes the base folder ("config.json", logs, results). The optional argument names the
// network file to open. Exits with 1 when the window library cannot be started. A fatal signal
// leaves a crash report "kova_<ms>.dmp" in the base folder before the process dies of it.
#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>

#include <cstdio>

#include "DmpHelper.h"
#include "KovaLauncher.h"

int main(int argc, char* argv[])
{
    // First, so that a crash while the window library starts leaves its report too; the report
    // goes to the base folder once kovari() has set it.
    DmpHelper::setupDump();
    QApplication app(argc, argv);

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
