// What the tests of the result files share: the application interface of a finished run (the
// shared host's network part, a simulation part answering the run's times and settings), a
// collector of logged warnings, and readers of what landed on disk.
#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaTestHost.h"
#include "SimuInterface.h"

namespace resultfiles {

// Simulation part of the host: the times and settings of one finished run.
class RunSimu : public SimuInterface
{
public:
    bool byCpuTime() override { return mbByCpuTime; }
    int simuAccuracy() override { return mAccuracy; }
    int acceMultiples() override { return mMultiple; }
    long long startMSecsSinceEpoch() override { return mStart; }
    long long stopMSecsSinceEpoch() override { return mStop; }
    long simuTimeIntervalWithAcceMutiples() override { return mSimuTimeMs; }

    bool mbByCpuTime = false;
    int mAccuracy = 10;
    int mMultiple = 1;
    long long mStart = 0; // ms since the epoch
    long long mStop = 0;  // ms since the epoch
    long mSimuTimeMs = 0;
};

// The application interface while a test writes results; install it with RunHostScope.
class RunHost : public KovaInterface
{
public:
    NetInterface* netInterface() override { return kovatest::testHost().netInterface(); }
    SimuInterface* simuInterface() override { return &mSimu; }
    RunSimu mSimu;
};

// Makes the host gpKovaInterface for its lifetime and puts the previous one back.
class RunHostScope
{
public:
    explicit RunHostScope(RunHost& host) : mpPrevious(gpKovaInterface) { gpKovaInterface = &host; }
    ~RunHostScope() { gpKovaInterface = mpPrevious; }
    RunHostScope(const RunHostScope&) = delete;
    RunHostScope& operator=(const RunHostScope&) = delete;

private:
    KovaInterface* mpPrevious;
};

// Collects the warnings logged while it lives.
class WarningLog
{
public:
    WarningLog()
    {
        spLog = &mLines;
        mPrevious = qInstallMessageHandler(&WarningLog::handle);
    }
    ~WarningLog()
    {
        qInstallMessageHandler(mPrevious);
        spLog = nullptr;
    }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    bool mentions(const QString& text) const
    {
        for (const QString& line : mLines)
            if (line.contains(text))
                return true;
        return false;
    }
    QStringList mLines;

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (spLog && type >= QtWarningMsg)
            spLog->append(message);
    }
    static inline QStringList* spLog = nullptr;
    QtMessageHandler mPrevious = nullptr;
};

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file's lines without their line breaks; the text must be UTF-8 without a byte-order mark.
inline QStringList readLines(const QString& path)
{
    const QByteArray bytes = readBytes(path);
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << path.toStdString();
    EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes) << "not UTF-8: " << path.toStdString();
    QStringList lines = QString::fromUtf8(bytes).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Lines joined for a readable comparison in the test output.
inline std::string text(const QStringList& lines)
{
    return lines.join('\n').toStdString();
}

} // namespace resultfiles
