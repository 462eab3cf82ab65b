// The help menu: the handbooks (PDF files in the documents folder, found by a part of their
// name so that a version suffix does not matter) opened with the desktop's viewer (the set-up
// installs one), and the About dialog.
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
    openHandbook(UiStringTable[UiText::UserHandbook]);
}

void KOVA::apiHandbookMode()
{
    openHandbook(UiStringTable[UiText::CppApiHandbook]);
}

void KOVA::pyApiHandbookMode()
{
    openHandbook(UiStringTable[UiText::PythonApiHandbook]);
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
    const QString title = UiStringTable[UiText::PromptTitle];
    if (path.isEmpty()) {
        // Where it was looked for, so that the user can put the handbook there.
        const QString expected = QDir(FileHelper::docDir()).absoluteFilePath(name + QStringLiteral(".pdf"));
        KovaDialogService::instance()->warning(this, title,
                                               UiStringTable[UiText::FileMissing].arg(name) + QLatin1Char('\n') +
                                                   QDir::toNativeSeparators(expected));
    } else {
        const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
        // Where no viewer opens it, the user learns where the handbook is, to open it elsewhere.
        if (!KovaDesktop::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())))
            KovaDialogService::instance()->warning(this, title,
                                                   UiStringTable[UiText::NoPdfReader] + QLatin1Char('\n') + file);
    }
    if (mpView)
        mpView->viewport()->setCursor(Qt::ArrowCursor);
}
