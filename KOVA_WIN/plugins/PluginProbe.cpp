#include "PluginProbe.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstring>

#include <dlfcn.h>

#include <spdlog/spdlog.h>

#include "KovaPluginFile.h"

namespace {

// The last line a stream holds, trimmed.
QString lastLine(const QByteArray& bytes)
{
    const QStringList lines = QString::fromLocal8Bit(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

// What the probe was doing when it ended, from its stage lines.
QString stageWords(const QString& stage)
{
    if (stage == QLatin1String("probe: load"))
        return QStringLiteral("while the library was loaded");
    if (stage == QLatin1String("probe: factory"))
        return QStringLiteral("in its classFactory");
    if (stage == QLatin1String("probe: init"))
        return QStringLiteral("in its init()");
    return QStringLiteral("before the library was loaded");
}

} // namespace

QString PluginProbe::program()
{
    Dl_info info;
    QString folder;
    if (dladdr(reinterpret_cast<void*>(&PluginProbe::program), &info) && info.dli_fname)
        folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    else
        folder = QCoreApplication::applicationDirPath();
    const QString path = folder + QStringLiteral("/kovari_plugin_probe");
    return QFileInfo(path).isExecutable() ? path : QString();
}

QString PluginProbe::fault(const QString& library, const QJsonObject& config, const QString& baseFolder)
{
    const QString fileFault = KovaPluginFile::libraryFileFault(library);
    if (!fileFault.isEmpty())
        return fileFault;
    const QString probe = program();
    if (probe.isEmpty()) {
        spdlog::warn("plug-in {} loaded without a probe: kovari_plugin_probe is not installed beside the window "
                     "library",
                     library.toStdString());
        return QString();
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(probe, {library, baseFolder});
    if (!child.waitForStarted(kTimeoutMs)) {
        spdlog::warn("plug-in {} loaded without a probe: {} did not start: {}", library.toStdString(),
                     probe.toStdString(), child.errorString().toStdString());
        return QString();
    }
    child.write(QJsonDocument(config).toJson(QJsonDocument::Compact));
    child.closeWriteChannel();
    if (!child.waitForFinished(kTimeoutMs)) {
        child.kill();
        child.waitForFinished(-1);
        return QStringLiteral("its probe did not finish %1 within %2 s")
            .arg(stageWords(lastLine(child.readAllStandardOutput())))
            .arg(kTimeoutMs / 1000);
    }
    const QString stage = lastLine(child.readAllStandardOutput());
    const QString said = lastLine(child.readAllStandardError());
    QString why;
    if (child.exitStatus() == QProcess::CrashExit) {
        const int signal = child.exitCode();
        why = QStringLiteral("its probe ended with signal %1 (%2) %3")
                  .arg(signal)
                  .arg(QString::fromLocal8Bit(strsignal(signal)))
                  .arg(stageWords(stage));
    } else if (child.exitCode() == 0 || child.exitCode() == 3) {
        return QString(); // passed, or refused in a way the workbench's own load reports
    } else {
        why = QStringLiteral("its probe ended with exit code %1 %2").arg(child.exitCode()).arg(stageWords(stage));
    }
    if (!said.isEmpty())
        why += QStringLiteral(": ") + said;
    return why;
}
