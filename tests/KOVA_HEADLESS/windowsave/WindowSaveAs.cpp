// The main window's Save As of a network file, in a process of its own so that the headless
// host's save test can compare with it while it links no window library. Arguments: the network
// file, the target path, the time of the save (ISO 8601) and the workspace folder. The network is
// opened in the main window a script builds and saved as the target through the window's save
// command at that time; the process then ends at once, the target still open (so its header is
// plain and any program can read its rows). Exit code 0 when the network was saved; every box's
// text goes to standard error.
#include <QApplication>
#include <QDateTime>
#include <QJsonObject>
#include <QMainWindow>

#include <cstdio>
#include <unistd.h>

#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaWinEntry.h"
#include "NetFileCommands.h"
#include "NetInterface.h"

namespace {

// Boxes answered as closing them would be; every file dialog answers the target.
class TargetDialogs : public KovaDialogService
{
public:
    explicit TargetDialogs(const QString& target) : mTarget(target) {}

protected:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override
    {
        if (request.isMessageBox()) {
            std::fprintf(stderr, "box: %s\n", request.text.toUtf8().constData());
            return defaultAnswer(request);
        }
        KovaDialogAnswer answer;
        answer.paths << mTarget;
        return answer;
    }

private:
    QString mTarget;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <network> <target> <time> <workspace>\n", argv[0]);
        return 2;
    }
    const QString network = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);
    const QDateTime when = QDateTime::fromString(QString::fromLatin1(argv[3]), Qt::ISODateWithMs);
    TargetDialogs dialogs(target);
    KovaDialogService::setInstance(&dialogs);
    const QJsonObject config{{QStringLiteral("__workspace"), QString::fromLocal8Bit(argv[4])}};
    QMainWindow* window = kovariBuildWindow(nullptr, &config);
    if (!window || !gpKovaInterface) {
        std::fprintf(stderr, "the main window was not built\n");
        return 3;
    }
    gpKovaInterface->netInterface()->openNetFle(network);
    const NetFileCommands::SaveOutcome outcome = NetFileCommands::saveNetData(window, true, false, when);
    std::fflush(stderr);
    // Ended here: a closed network file gets its scrambled header back.
    _exit(outcome.saved ? 0 : 1);
}
