// kovari_offscreen <network file> [--period seconds] [--workspace folder]
// Reads the network through the headless host (no window: the window library is not loaded) with
// a small plug-in of its own, runs the network right after reading it at the fastest multiple
// until the period is over, and prints the folder the results were written to. Meant for machines
// without a display: without DISPLAY and QT_QPA_PLATFORM it takes the offscreen platform itself
// (a QT_QPA_PLATFORM given is used). The network file is opened in place:
// give it a copy.
// Every message box is printed on standard error and answered as a user closing it would;
// an error box before the run began ends the program. Exit code 0 when the run wrote its
// results, 1 otherwise, 2 for bad arguments.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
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
#include "PrintingDialogService.h"
#include "SimuRun.h"

namespace {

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
    QString failure;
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
        if (error && !mState.started && mState.failure.isEmpty()) {
            mState.failure = request.text;
            quitApplication(1);
        }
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
                                QStringLiteral("Runs a network file offscreen and prints its result folder."));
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
    if (!netFile.isFile() || !netFile.isReadable()) {
        say(stderr, QStringLiteral("kovari_offscreen: no readable network file %1.").arg(positional.first()));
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

    // The base folder the host sets, already for the log file.
    FileHelper::setBaseDirPath(HeadlessHost::workspaceFolder(QDir(workspace).absolutePath()));
    KovaDiagnosticsLog::install(QStringLiteral("kovari_offscreen"));
    // In front of the diagnostics' handler, which gets every other message.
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
            if (!state.failure.isEmpty())
                return; // an error box ended the program already
            if (!read)
                state.failure = QStringLiteral("the network could not be read");
            else if (!host.run().isRunning() && !state.stopped)
                state.failure = QStringLiteral("the run did not start");
            else
                return;
            quitApplication(1);
        });
        code = app.exec();
    }
    KovaDialogService::setInstance(nullptr);
    KovaDiagnosticsLog::uninstall();

    if (code == 0 && state.stopped && !state.resultDir.isEmpty() && QFileInfo(state.resultDir).isDir())
        return 0;
    if (state.failure.isEmpty())
        state.failure = state.started ? QStringLiteral("the run ended without writing results")
                                      : QStringLiteral("the run did not start");
    say(stderr, QStringLiteral("kovari_offscreen: failed: %1").arg(state.failure));
    return 1;
}
