/*
 * Logs in two ways. The static side serves as a Qt message handler: Init makes a folder for the
 * run, and OutputMessage echoes each message to standard output and appends it to numbered files
 * in that folder, moving to the next number at the line limit. The instance side appends text to
 * one file per kind and day in the folder FileHelper gives for mFolderName. The handler's file,
 * stream and run folder are shared by all threads and guarded by mu; the clock has a mutex of its
 * own.
 */
#include "MyLogger.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QThread>

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <exception>

#include "FileHelper.h"
#include "KovaPlatform.h"

QString gLogDirPath;

QString MyLogger::dateLogDirPath;
QFile MyLogger::logFile;
QTextStream MyLogger::text_stream;
std::mutex MyLogger::mu;
std::atomic<quint64> MyLogger::info_idx{0};
std::atomic<quint64> MyLogger::info_file_idx{0};
std::atomic<quint64> MyLogger::maxLines{MyLogger::kMaxLinesPerFile};

namespace {
// Set while a failed write is being reported, so that the report does not recurse.
thread_local bool tLoggerReporting = false;

const QFileDevice::Permissions kLoggerOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Kept apart from mu because OutputMessage calls now() through formatLine while it holds mu, and
// one thread cannot lock a std::mutex twice.
std::mutex& loggerClockMutex()
{
    static std::mutex mutex;
    return mutex;
}

MyLogger::Clock& loggerClock()
{
    static MyLogger::Clock clock;
    return clock;
}
} // namespace

MyLogger::MyLogger(const QString& folderName, QObject* parent) : QObject(parent), mFolderName(folderName) {}

MyLogger::~MyLogger()
{
    if (mValid)
        mFile.close();
}

void MyLogger::Init()
{
    const QJsonObject config = FileHelper::readConfigFile();
    QString netFile = config.value(QStringLiteral("__netfilepath")).toString();
    // QFileInfo does not split at backslashes on Linux, so they are turned first:
    // "C:\nets\city.v2.net" becomes "C:/nets/city.v2.net", and the cut at the first dot of the
    // file name leaves "city". Without the setting the name is empty.
    netFile.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString netName = QFileInfo(netFile).fileName().section(QLatin1Char('.'), 0, 0);
    gLogDirPath = FileHelper::logDir(netName);

    const QString stamp = now().toString(QStringLiteral("yyyyMMdd_hh_mm_ss_zzz"));
    const long long threadId = static_cast<long long>(::syscall(SYS_gettid));
    const QString folder = gLogDirPath + QLatin1Char('/') + KovaPlatform::computerName() + QLatin1Char('-') + stamp +
                           QStringLiteral("_t") + QString::number(threadId);
    // Done before mu is taken: a Qt message raised meanwhile would enter OutputMessage, which
    // locks mu itself.
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
    // A file still open belongs to the previous folder: the new folder starts at its first file.
    std::lock_guard<std::mutex> guard(mu);
    closeHandlerFile();
    dateLogDirPath = folder;
    info_idx = 0;
    info_file_idx = 0;
}

void MyLogger::setMaxLinesPerFile(quint64 lines)
{
    // A limit of 0 would make every message start a new file, since 0 >= 0 holds at once.
    maxLines = qMax<quint64>(lines, 1);
}

quint64 MyLogger::maxLinesPerFile()
{
    return maxLines.load();
}

void MyLogger::setClock(Clock clock)
{
    std::lock_guard<std::mutex> guard(loggerClockMutex());
    loggerClock() = std::move(clock);
}

QDateTime MyLogger::now()
{
    std::lock_guard<std::mutex> guard(loggerClockMutex());
    // The clock runs with the mutex held, so it must not call now() or setClock() itself. An unset
    // clock means the system time.
    return loggerClock() ? loggerClock()() : QDateTime::currentDateTime();
}

void MyLogger::resetHandler()
{
    {
        std::lock_guard<std::mutex> guard(mu);
        closeHandlerFile();
        gLogDirPath.clear();
        dateLogDirPath.clear();
        info_idx = 0;
        info_file_idx = 0;
        maxLines = kMaxLinesPerFile;
    }
    setClock(Clock());
}

QString MyLogger::formatLine(QtMsgType type, const QString& message)
{
    QString level;
    switch (type) {
    case QtDebugMsg:
        level = QStringLiteral("Debug");
        break;
    case QtWarningMsg:
        level = QStringLiteral("Warning");
        break;
    case QtCriticalMsg:
        level = QStringLiteral("Critical");
        break;
    case QtFatalMsg:
        level = QStringLiteral("Fatal");
        break;
    case QtInfoMsg:
        level = QStringLiteral("Info");
        break;
    }
    const QThread* thread = QThread::currentThread();
    const QString threadName = thread ? thread->objectName() : QString();
    // The four texts fill the four lowest place markers in one pass, so the message lands in %5
    // and a "%1" inside it stays as written.
    return QStringLiteral("%1 [%2] (%3): %5")
        .arg(now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")), level, threadName, message);
}

void MyLogger::writeStdout(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString MyLogger::handlerFileName()
{
    return dateLogDirPath + QStringLiteral("/log_") + QString::number(info_file_idx.load()) + QStringLiteral(".log");
}

bool MyLogger::openHandlerFile()
{
    logFile.setFileName(handlerFileName());
    if (!logFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    logFile.setPermissions(kLoggerOwnerOnly);
    text_stream.setDevice(&logFile);
    // Log files are UTF-8 whatever the locale: under the C locale another codec would
    // destroy every Chinese text.
    text_stream.setCodec("UTF-8");
    return true;
}

void MyLogger::OutputMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    Q_UNUSED(context)
    QString failure;
    {
        std::lock_guard<std::mutex> guard(mu);
        const QString line = formatLine(type, message);
        writeStdout(line);
        // Without a run folder the file name would resolve against the file-system root.
        if (dateLogDirPath.isEmpty())
            return;
        try {
            // Init only makes the folder; the first message opens the file here. If that fails,
            // the line stays on standard output alone and the next message tries again.
            if (!logFile.isOpen()) {
                if (!openHandlerFile())
                    return;
            }
            // Checked before the line is counted: with a limit of 2, the first two messages go to
            // log_0.log, and the third finds info_idx at 2, opens log_1.log and restarts the
            // count. A message counts once however many line breaks it holds.
            if (info_idx.load() >= maxLines.load()) {
                closeHandlerFile();
                ++info_file_idx;
                if (!openHandlerFile())
                    return;
                info_idx = 0;
            }
            ++info_idx;
            text_stream << line << '\n';
            text_stream.flush();
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
        }
    }
    // Reported only after mu is released, since qWarning may come straight back into this handler.
    // Testing isNull rather than isEmpty also lets through an exception with an empty text.
    if (!failure.isNull() && !tLoggerReporting) {
        tLoggerReporting = true;
        try {
            qWarning("Log write failed, ERROR: %s", qUtf8Printable(failure));
        } catch (...) {
        }
        tLoggerReporting = false;
    }
}

void MyLogger::PrintOutputMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    Q_UNUSED(context)
    writeStdout(formatLine(type, message));
}

// The run folder and the counters stay, so the next message reopens the same file and appends to
// it.
void MyLogger::CloseLogFile()
{
    std::lock_guard<std::mutex> guard(mu);
    closeHandlerFile();
}

void MyLogger::closeHandlerFile()
{
    if (logFile.isOpen()) {
        text_stream.flush();
        text_stream.setDevice(nullptr);
        logFile.close();
    }
}

// The file is opened and closed on each call, so the date in its name leads to a new file after
// midnight. The text is written as given, with no time stamp or line break added; nothing is
// written when the open fails.
void MyLogger::log(const QString& text, const QString& name)
{
    const QString path = FileHelper::logDir(mFolderName) + QLatin1Char('/') + name + QLatin1Char('_') +
                         now().date().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    file.setPermissions(kLoggerOwnerOnly);
    file.write(text.toUtf8());
    file.close();
}

void MyLogger::info(const QString& text)
{
    log(text, QStringLiteral("info"));
}

void MyLogger::warn(const QString& text)
{
    log(text, QStringLiteral("warn"));
}

void MyLogger::error(const QString& text)
{
    log(text, QStringLiteral("error"));
}

void MyLogger::info(const QJsonObject& object)
{
    log(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)), QStringLiteral("info"));
}

void MyLogger::info(const char* format, ...)
{
    // The format is echoed as it stands; its arguments are not used.
    std::fputs("info:\n", stdout);
    std::fputs(format ? format : "", stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void MyLogger::sysInfo(const QString&) {}

void MyLogger::sysError(const QString&) {}

void MyLogger::shutdown() {}

bool MyLogger::logFileIsValid(const QString& level)
{
    if (level != QLatin1String("info"))
        return mValid;
    while (mRotating.load())
        QThread::yieldCurrentThread();
    if (info_idx.load() >= 20000) {
        bool expected = false;
        // One thread wins the exchange and rotates; the others wait below and then return the
        // mValid it left.
        if (mRotating.compare_exchange_strong(expected, true)) {
            {
                std::lock_guard<std::mutex> guard(mLock);
                mFile.close();
                mValid = false;
                const quint64 index = ++info_file_idx;
                // The rotated file lies in this logger's own log folder.
                mFileName = FileHelper::logDir(mFolderName) + QStringLiteral("/info_") + QString::number(index) +
                            QLatin1Char('_') + now().date().toString(QStringLiteral("yyyyMMdd")) +
                            QStringLiteral(".log");
                mFile.setFileName(mFileName);
                if (mFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
                    mFile.setPermissions(kLoggerOwnerOnly);
                    mStream.setDevice(&mFile);
                    mStream.setVersion(12);
                    mValid = true;
                    // Reset only after a successful open: otherwise the count stays at the limit
                    // and the next call tries again under the next index.
                    info_idx = 0;
                }
            }
            mRotating = false;
        } else {
            while (mRotating.load())
                QThread::yieldCurrentThread();
        }
    }
    return mValid;
}
