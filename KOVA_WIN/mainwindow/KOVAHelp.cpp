// The help menu: the handbooks (PDF files in the documents folder, found by a part of their
// name so that a version suffix does not matter) opened with the desktop's viewer, and the
// About dialog.
#include "KOVA.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "FileHelper.h"
#include "GraphicsView.h"
#include "HelpAboutWindow.h"
#include "KovaDesktop.h"
#include "KovaDialogService.h"
#include "UiStringTable.h"

void KOVA::helpAboutMode()
{
    if (!mpHelpAboutWindow)
        mpHelpAboutWindow = new HelpAboutWindow(this);
    mpHelpAboutWindow->fill(AboutSettings::read());
    mpHelpAboutWindow->show();
    mpHelpAboutWindow->raise();
}

void KOVA::userHandbookMode()
{
    openHandbook(UiStringTable[480]); // "用户使用说明书"
}

void KOVA::apiHandbookMode()
{
    openHandbook(UiStringTable[481]); // "C++ API使用说明书"
}

void KOVA::pyApiHandbookMode()
{
    openHandbook(UiStringTable[482]); // "Python API使用说明书"
}

QString KOVA::docFilePath(QString name) const
{
    const QDir folder(FileHelper::docDir());
    const QFileInfoList entries = folder.entryInfoList(); // by name, ignoring case
    for (const QFileInfo& entry : entries) {
        if (!entry.isFile())
            continue;
        const QString fileName = entry.fileName();
        // A PDF: "pdf" in the lower-cased name, not at its very start (a name needs a stem).
        if (fileName.toLower().indexOf(QLatin1String("pdf"), 2) >= 2 && fileName.contains(name))
            return entry.filePath();
    }
    return QString();
}

void KOVA::openHandbook(QString name)
{
    if (mpView)
        mpView->viewport()->setCursor(Qt::WaitCursor);
    const QString path = docFilePath(name);
    const QString title = UiStringTable[31]; // "提示信息"
    if (path.isEmpty()) {
        KovaDialogService::instance()->warning(this, title, UiStringTable[483].arg(name)); // "%1不存在！"
    } else if (!KovaDesktop::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()))) {
        KovaDialogService::instance()->warning(this, title, UiStringTable[484]); // "系统未安装PDF阅读器!"
    }
    if (mpView)
        mpView->viewport()->setCursor(Qt::ArrowCursor);
}
