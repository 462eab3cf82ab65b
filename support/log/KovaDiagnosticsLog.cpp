/*
 * Builds the process-wide spdlog logger from a standard-error sink and, where the folder and file
 * can be made, a file sink, then feeds Qt's messages into it. The file sink also sits under a
 * second logger, gFileOnly, so lines meant for the file alone land in the same file. The state
 * below is plain globals without a lock.
 */
#include "KovaDiagnosticsLog.h"

#include <QDir>
#include <QFile>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "FileHelper.h"

namespace {
QtMessageHandler gQtHandlerBeforeDiagnostics = nullptr;
// Set when install puts its Qt handler in place; uninstall needs it to leave a host's own handler
// alone after LeftToTheHost.
bool gDiagnosticsInstalled = false;
// The logger that writes to the program's file alone (none without a file).
std::shared_ptr<spdlog::logger> gFileOnly;

void qtMessageToDiagnostics(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The text goes in as an argument, not as the format, so braces in a Qt message are printed as
    // they are.
    const std::string text = message.toStdString();
    switch (type) {
    case QtDebugMsg:
        spdlog::debug("{}", text);
        break;
    case QtInfoMsg:
        spdlog::info("{}", text);
        break;
    case QtWarningMsg:
        spdlog::warn("{}", text);
        break;
    case QtCriticalMsg:
        spdlog::error("{}", text);
        break;
    case QtFatalMsg:
        // Qt ends the program after this: the line must be in the file first.
        spdlog::critical("{}", text);
        spdlog::default_logger()->flush();
        break;
    }
}
} // namespace

QString KovaDiagnosticsLog::install(const QString& program, QtMessages qtMessages)
{
    return installIn(program, FileHelper::logDir(QString()), qtMessages);
}

QString KovaDiagnosticsLog::installIn(const QString& program, const QString& folder, QtMessages qtMessages)
{
    std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stderr_color_sink_mt>()};
    QString path;
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        path = QDir(folder).filePath(program + QStringLiteral(".log"));
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(QFile::encodeName(path).toStdString()));
        } catch (const spdlog::spdlog_ex& e) {
            std::fprintf(stderr, "%s: no log file %s: %s\n", qUtf8Printable(program), qUtf8Printable(path), e.what());
            path.clear();
        }
    }
    gFileOnly = sinks.size() > 1 ? std::make_shared<spdlog::logger>(program.toStdString(), sinks.back()) : nullptr;
    if (gFileOnly)
        gFileOnly->flush_on(spdlog::level::warn);
    auto logger = std::make_shared<spdlog::logger>(program.toStdString(), sinks.begin(), sinks.end());
    // A warning reaches the file at once, even if the program ends abnormally afterwards.
    logger->flush_on(spdlog::level::warn);
    // A new spdlog logger starts at info; this carries over the level of the logger it replaces,
    // so it must come before the swap.
    logger->set_level(spdlog::get_level());
    spdlog::set_default_logger(std::move(logger));
    if (qtMessages == QtMessages::LeftToTheHost)
        return path;
    const QtMessageHandler previous = qInstallMessageHandler(qtMessageToDiagnostics);
    // On a second install, previous is this file's own handler; keeping the first one lets
    // uninstall go back to the host's.
    if (!gDiagnosticsInstalled)
        gQtHandlerBeforeDiagnostics = previous;
    gDiagnosticsInstalled = true;
    return path;
}

void KovaDiagnosticsLog::uninstall()
{
    if (gDiagnosticsInstalled)
        qInstallMessageHandler(gQtHandlerBeforeDiagnostics);
    gDiagnosticsInstalled = false;
    gQtHandlerBeforeDiagnostics = nullptr;
    // Both loggers hold the file sink, so the file closes only once gFileOnly is dropped here and
    // the default logger is replaced below.
    gFileOnly.reset();
    spdlog::default_logger()->flush();
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>(std::string(), std::make_shared<spdlog::sinks::stdout_color_sink_mt>()));
}

void KovaDiagnosticsLog::toFileOnly(const QString& text, bool warning)
{
    if (!gFileOnly)
        return;
    if (warning)
        gFileOnly->warn("{}", text.toStdString());
    else
        gFileOnly->info("{}", text.toStdString());
}
