#include "FolderReveal.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace FolderReveal {

namespace {

Handler& installed()
{
    static Handler handler;
    return handler;
}

// The desktop's file manager opens the folder (desktops have no common way to select the file).
void openFolder(const QString& filePath)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(filePath).absolutePath()));
}

} // namespace

void setHandler(Handler handler)
{
    installed() = std::move(handler);
}

void show(const QString& filePath)
{
    const QString absolute = QFileInfo(filePath).absoluteFilePath();
    if (installed())
        installed()(absolute);
    else
        openFolder(absolute);
}

} // namespace FolderReveal
