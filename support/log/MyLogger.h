// Log files of the system. The static side is the process-wide message handler that
// the host installs (one time-stamped line per message on standard output and in the
// run's log file, a new file every 400000 lines). The instance side appends texts to
// per-level daily files; each object belongs to its creator, calls take no lock.
// Dates and times come from a replaceable clock (the system clock unless setClock
// installed another).
#pragma once
#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTextStream>

#include <atomic>
#include <functional>
#include <mutex>

#include "KovaSupportGlobal.h"

// Log folder of the open network (FileHelper::logDir of the network's base name).
extern KOVA_SUPPORT_EXPORT QString gLogDirPath;

class KOVA_SUPPORT_EXPORT MyLogger : public QObject
{
    Q_OBJECT
public:
    // Lines per handler file before the next file is started, unless setMaxLinesPerFile
    // set another limit.
    static constexpr quint64 kMaxLinesPerFile = 400000;
    // Source of the current date and time.
    using Clock = std::function<QDateTime()>;

    explicit MyLogger(const QString& folderName = QString(), QObject* parent = nullptr);
    ~MyLogger() override;

    // Prepares gLogDirPath and this run's folder dateLogDirPath. A handler file still open
    // is closed: the next line starts the new folder's first file ("log_0.log").
    static void Init();
    // Message handler for qInstallMessageHandler: standard output and the run's log file.
    // Until Init has named a run folder, lines reach standard output only.
    static void OutputMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);
    // Console-only handler.
    static void PrintOutputMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);
    // Closes the handler's file; the next message reopens it and appends.
    static void CloseLogFile();
    // Lines per handler file (at least 1); kMaxLinesPerFile by default.
    static void setMaxLinesPerFile(quint64 lines);
    static quint64 maxLinesPerFile();
    // Installs the clock every time stamp and file date is read from; an empty clock
    // restores the system clock. Callable from any thread.
    static void setClock(Clock clock);
    // The current date and time of the installed clock.
    static QDateTime now();
    // Brings the handler back to its state at program start: file closed, no run folder
    // (gLogDirPath and dateLogDirPath empty), line and file counters at zero, the system
    // clock and the default line limit. For a host that starts over, and for tests.
    static void resetHandler();

    // Folder of this run's log files, below gLogDirPath.
    static QString dateLogDirPath;

    // Appends text (UTF-8, no line break added) to "<level>_<yyyyMMdd>.log" in the log folder.
    void log(const QString& text, const QString& name);
    void info(const QString& text);
    void warn(const QString& text);
    void error(const QString& text);
    void info(const QJsonObject& object);
    // Writes "info:" and the format text to standard output; nothing reaches a file.
    void info(const char* format, ...);
    // Kept for plug-ins written against the older logger: system texts are not logged by an
    // instance, so these and shutdown() have no effect.
    void sysInfo(const QString& text);
    void sysError(const QString& text);
    void shutdown();
    bool logFileIsValid(const QString& level);

private:
    static QString formatLine(QtMsgType type, const QString& message);
    static void writeStdout(const QString& line);
    static bool openHandlerFile();
    // Flushes and closes the handler file; the caller holds mu.
    static void closeHandlerFile();
    static QString handlerFileName();

    static QFile logFile;
    static QTextStream text_stream;
    static std::mutex mu;
    static std::atomic<quint64> info_idx;
    static std::atomic<quint64> info_file_idx;
    static std::atomic<quint64> maxLines;

    QString mFolderName;
    QString mFileName;
    QFile mFile;
    std::atomic<bool> mValid{false};
    std::atomic<bool> mRotating{false};
    QDataStream mStream;
    std::mutex mLock;
};
