// Child processes of the window tests: a program run with this process's environment (less
// GoogleTest's sharding and filter variables), and one test of this program run again under an
// X server (xvfb-run, the xcb platform) for what only a display server shows (drawing, focus).
#pragma once
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace childrun {

// Set in the environment of a test's run again under xvfb-run.
constexpr char kOnXvfb[] = "KOVA_TEST_ON_XVFB";

inline bool onXvfb()
{
    return qgetenv(kOnXvfb) == "1";
}

// This process's environment without the sharding and filter variables of GoogleTest (a child
// test run must run what it is asked, whole).
inline QProcessEnvironment childEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys())
        if (name.startsWith(QLatin1String("GTEST_")))
            environment.remove(name);
    return environment;
}

// The child is not timed: the limit only stops a hung child from hanging the test run (ten
// minutes, more under the sanitizer builds: tests/KOVA_WIN/CMakeLists.txt).
#ifndef KOVA_CHILD_LIMIT_S
#define KOVA_CHILD_LIMIT_S 600
#endif
constexpr int kChildLimitMs = KOVA_CHILD_LIMIT_S * 1000;

struct ChildResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

inline ChildResult runChild(const QString& program, const QStringList& arguments,
                            const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ChildResult result;
    if (!process.waitForStarted(kChildLimitMs) || !process.waitForFinished(kChildLimitMs)) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("child did not finish: ") + process.errorString();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Runs the test of this program named testName ("Suite.Case") again in a child under xvfb-run
// with the xcb platform; false (nothing run) when xvfb-run is not installed.
inline bool runSelfOnXvfb(const QString& testName, ChildResult* result)
{
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty())
        return false;
    QProcessEnvironment environment = childEnvironment();
    environment.insert(QString::fromLatin1(kOnXvfb), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    *result = runChild(xvfbRun,
                       {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                        QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + testName},
                       environment);
    return true;
}

} // namespace childrun
