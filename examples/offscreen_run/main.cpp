// kovari_offscreen <network file> [--period seconds] [--workspace folder]
// Reads the network through the headless host (no window: the window library is not loaded) with
// a small plug-in of its own, runs the network right after reading it at the fastest multiple
// until the period is over, and prints the folder the results were written to. Meant for machines
// without a display: without DISPLAY and QT_QPA_PLATFORM it takes the offscreen platform itself
// (a QT_QPA_PLATFORM given is used). The network file is opened in place:
// give it a copy.
// Every message box is printed on standard error and answered as a user closing it would.
// An error box before the run began makes the exit code 1: the program ends when the network
// was not read, and says so at once when the run goes on (a network read with rows left out).
// Exit code 0 when the run wrote all its result files whole; 1 when the network was not read (a
// file the read refuses), the run failed or a result file could not be written whole (each named
// on standard error); 2 when the command line is refused before anything is opened (a wrong
// argument or option, a network path that names no readable regular file, a period that is no
// positive number of seconds). --help says the same (kExitStatuses).
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include "CustomerSimulator.h"
#include "DmpHelper.h"
#include "FileHelper.h"
#include "HeadlessHost.h"
#include "KovaCommandLine.h"
#include "KovaDiagnosticsLog.h"
#include "KovaDialogService.h"
#include "KovaPlatform.h"
#include "KovaPlugin.h"
#include "MyLogger.h"
#include "PrintingDialogService.h"
#include "SimuRun.h"

namespace {

// The exit statuses, as --help prints them below the description.
const char* const kExitStatuses =
    "Exit status: 0 when the run wrote all its result files whole; 1 when the network was not read "
    "(the read refused the file), the run failed or a result file could not be written whole (each is "
    "named on standard error); 2 when the command line is refused before anything is opened (a wrong "
    "argument, a network path that names no readable regular file, a period that is not a positive "
    "number of seconds).";

// The offscreen platform notes for every window with tool bars that it cannot pass size hints on
// to a window manager it does not have: nothing a user can act on, so it is not printed.
QtMessageHandler gPreviousMessageHandler = nullptr;

void leaveOutPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.endsWith(QLatin1String("does not support propagateSizeHints()")))
        return;
    if (gPreviousMessageHandler)
        gPreviousMessageHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

void say(FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", text.toUtf8().constData());
    std::fflush(stream);
}

// Where the run stands, shared by the plug-in and the dialog service.
struct RunState
{
    bool started = false;
    bool stopped = false;
    QString resultDir;
    // Why the exit status is 1 (the first error box before the run, or the end's reason).
    QString failure;
    // The result files the run could not write whole ("path: reason").
    QStringList resultFailures;
};

void quitApplication(int code)
{
    QMetaObject::invokeMethod(
        qApp, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

// Nobody is there to answer: each box is printed and gets the answer of a closed box; an error
// box before the run began ends the program.
class RunDialogService : public PrintingDialogService
{
public:
    explicit RunDialogService(RunState& state) : mState(state) {}

protected:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override
    {
        const KovaDialogAnswer answer = PrintingDialogService::exec(request);
        const bool error = request.kind == KovaDialogRequest::Warning || request.kind == KovaDialogRequest::Critical;
        // The first error before the run decides the exit status; the program ends once the read
        // is over when there is no network to run (see main).
        if (error && !mState.started && mState.failure.isEmpty())
            mState.failure = request.text;
        return answer;
    }

private:
    RunState& mState;
};

class OffscreenSimulator : public CustomerSimulator
{
public:
    explicit OffscreenSimulator(RunState& state) : mState(state) {}
    void afterStart() override { mState.started = true; }
    void writeSimuResult(QString dataDir) override
    {
        mState.resultDir = QDir::cleanPath(dataDir);
        say(stdout, QStringLiteral("Result folder: %1").arg(QDir::toNativeSeparators(mState.resultDir)));
    }
    // The run is over and its results are written: leave.
    void afterStop() override
    {
        mState.stopped = true;
        quitApplication(0);
    }

private:
    RunState& mState;
};

// Owned by the host once registered.
class OffscreenPlugin : public KovaPlugin
{
public:
    explicit OffscreenPlugin(RunState& state) : KovaPlugin(QStringLiteral("offscreenRun")), mSimulator(state) {}
    CustomerSimulator* customerSimulator() override { return &mSimulator; }

private:
    OffscreenSimulator mSimulator;
};

} // namespace

int main(int argc, char* argv[])
{
    DmpHelper::setupDump(); // a crash leaves "kova_<ms>.dmp" in the workspace
    KovaCommandLine commandLine(QStringLiteral("kovari_offscreen"),
                                QStringLiteral("Runs a network file offscreen and prints its result folder.\n\n") +
                                    QString::fromUtf8(kExitStatuses));
    commandLine.addPositional(QStringLiteral("network"), QStringLiteral("The network file (opened in place)."));
    const QCommandLineOption periodOption(QStringLiteral("period"),
                                          QStringLiteral("Simulated seconds to run (default 600)."),
                                          QStringLiteral("seconds"), QStringLiteral("600"));
    const QCommandLineOption workspaceOption(QStringLiteral("workspace"),
                                             QStringLiteral("Base folder for configuration, logs and results "
                                                            "(default: a new temporary folder)."),
                                             QStringLiteral("folder"));
    QCommandLineParser& parser = commandLine.parser();
    parser.addOption(periodOption);
    parser.addOption(workspaceOption);
    if (const int code = commandLine.parse(argc, argv); code >= 0)
        return code;

    KovaPlatform::chooseOffscreenPlatform();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kovari_offscreen"));
    QCoreApplication::setApplicationVersion(KovaCommandLine::version());

    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) {
        say(stderr, QStringLiteral("kovari_offscreen: give exactly one network file.\n\n") + commandLine.helpText());
        return 2;
    }
    const QFileInfo netFile(positional.first());
    // A path that names no readable regular file is a refused argument (2), as a bad period is:
    // nothing is opened. A file the read refuses is the run's failure (1).
    // Judged without opening it: a named pipe would wait for a writer.
    const QString notFile = FileHelper::notRegularFileReason(positional.first());
    if (!notFile.isEmpty() || !netFile.isReadable()) {
        say(stderr, QStringLiteral("kovari_offscreen: no readable network file %1 (%2).")
                        .arg(positional.first(), notFile.isEmpty() ? QStringLiteral("不可读") : notFile));
        return 2;
    }
    bool periodOk = false;
    const int period = parser.value(periodOption).toInt(&periodOk);
    // A period of 0 never ends.
    if (!periodOk || period <= 0) {
        say(stderr, QStringLiteral("kovari_offscreen: the period must be a positive number of seconds."));
        return 2;
    }
    QString workspace = parser.value(workspaceOption);
    if (workspace.isEmpty()) {
        QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/kovari-offscreen-XXXXXX"));
        scratch.setAutoRemove(false); // the results stay there
        workspace = scratch.path();
    }
    if (workspace.isEmpty() || !QDir().mkpath(workspace)) {
        say(stderr, QStringLiteral("kovari_offscreen: cannot make the workspace folder %1.").arg(workspace));
        return 1;
    }

    // The base folder the host sets, already for the log files.
    FileHelper::setBaseDirPath(HeadlessHost::workspaceFolder(QDir(workspace).absolutePath()));
    // The libraries' spdlog lines go to standard error and "kovari_offscreen.log"; every Qt message
    // becomes a dated line on standard output and in this run's folder below the log folder of the
    // network the workspace's configuration names.
    KovaDiagnosticsLog::install(QStringLiteral("kovari_offscreen"), KovaDiagnosticsLog::QtMessages::LeftToTheHost);
    MyLogger::Init();
    qInstallMessageHandler(MyLogger::OutputMessage);
    // In front of the log file's handler, which gets every other message.
    gPreviousMessageHandler = qInstallMessageHandler(leaveOutPlatformNotes);

    RunState state;
    RunDialogService dialogs(state);
    KovaDialogService::setInstance(&dialogs);

    const QJsonObject config{
        {QStringLiteral("__netfilepath"), netFile.absoluteFilePath()},
        {QStringLiteral("__simuafterload"), true},
        {QStringLiteral("__accemultiples"), 100},
        {QStringLiteral("__simutimeinterval"), period},
        {QStringLiteral("__workspace"), QDir(workspace).absolutePath()},
    };
    int code = 1;
    {
        HeadlessHost host(config);
        // The plug-in before the models exist, as for a script's window.
        auto* plugin = new OffscreenPlugin(state);
        plugin->init();
        host.loadPluginFromMem(plugin);
        host.initData();
        // Read once the event loop runs: the run it starts is served by that loop.
        QTimer::singleShot(0, &host, [&host, &state, &netFile] {
            const bool read = host.openNetFile(netFile.absoluteFilePath());
            const bool running = read && (host.run().isRunning() || state.stopped);
            if (running && !state.failure.isEmpty()) {
                // The run goes on and writes its results; what its status will be is said first.
                say(stderr, QStringLiteral("kovari_offscreen: the network was read with the problem above: the run "
                                           "goes on and writes its results, the exit status will be 1."));
                return;
            }
            if (running)
                return;
            if (state.failure.isEmpty())
                state.failure = read ? QStringLiteral("the run did not start")
                                     : QStringLiteral("the network could not be read");
            quitApplication(1);
        });
        code = app.exec();
        state.resultFailures = host.run().lastResultFailures();
    }
    KovaDialogService::setInstance(nullptr);
    KovaDiagnosticsLog::uninstall();

    // Each result file the run could not write whole is named.
    for (const QString& failure : qAsConst(state.resultFailures))
        say(stderr, QStringLiteral("kovari_offscreen: result file not written: %1").arg(failure));
    if (state.failure.isEmpty() && !state.resultFailures.isEmpty())
        state.failure = QStringLiteral("%1 result file(s) could not be written").arg(state.resultFailures.size());
    if (code == 0 && state.failure.isEmpty() && state.stopped && !state.resultDir.isEmpty() &&
        QFileInfo(state.resultDir).isDir())
        return 0;
    if (state.failure.isEmpty())
        state.failure = state.started ? QStringLiteral("the run ended without writing results")
                                      : QStringLiteral("the run did not start");
    say(stderr, QStringLiteral("kovari_offscreen: failed: %1").arg(state.failure));
    return 1;
}
