#include "FolderReveal.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

#include "KovaDesktop.h"

namespace FolderReveal {

namespace {

Handler& installed()
{
    static Handler handler;
    return handler;
}

int& underWay()
{
    static int count = 0;
    return count;
}

QString folderOf(const QString& filePath)
{
    return QFileInfo(filePath).absolutePath();
}

// The desktop's file manager opens the folder (desktops have no common way to select the file).
bool openFolder(const QString& filePath)
{
    return KovaDesktop::openUrl(QUrl::fromLocalFile(folderOf(filePath)));
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// An opener that ran this long has started a program that kept it waiting (a file manager in its
// foreground): its end says nothing about the folder any more.
constexpr qint64 kShownAfterMs = 15000;

// Runs xdg-open on the folder and watches its end. QDesktopServices would answer true as soon as
// the opener started, also where it then finds no program for folders and ends with an error.
bool startDesktopOpener(const QString& filePath, NotShown notShown)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty())
        return false;
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::MergedChannels);
    auto clock = std::make_shared<QElapsedTimer>();
    auto ended = std::make_shared<bool>(false);
    auto end = [process, clock, ended, notShown](bool shown) {
        if (*ended)
            return;
        *ended = true;
        --underWay();
        const QString said = QString::fromLocal8Bit(process->readAll()).trimmed();
        if (!shown) {
            qWarning().noquote() << "The folder could not be opened:"
                                 << (said.isEmpty() ? process->errorString() : said);
            if (notShown && clock->elapsed() < kShownAfterMs)
                notShown();
        }
        process->deleteLater();
    };
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                     [end](int code, QProcess::ExitStatus status) { end(status == QProcess::NormalExit && code == 0); });
    QObject::connect(process, &QProcess::errorOccurred, process, [end](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            end(false);
    });
    ++underWay();
    clock->start();
    process->start(program, {folderOf(filePath)});
    return true;
}
#endif

} // namespace

void setHandler(Handler handler)
{
    installed() = std::move(handler);
}

bool show(const QString& filePath, NotShown notShown)
{
    const QString absolute = QFileInfo(filePath).absoluteFilePath();
    if (installed()) {
        installed()(absolute);
        return true;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!KovaDesktop::hasOpener())
        return startDesktopOpener(absolute, std::move(notShown));
#else
    Q_UNUSED(notShown)
#endif
    return openFolder(absolute);
}

int openingsUnderWay()
{
    return underWay();
}

} // namespace FolderReveal
