#include "FolderReveal.h"

#include <QFileInfo>
#include <QUrl>

#include "KovaDesktop.h"

namespace FolderReveal {

namespace {

Handler& installed()
{
    static Handler handler;
    return handler;
}

// The desktop's file manager opens the folder (desktops have no common way to select the file).
bool openFolder(const QString& filePath)
{
    return KovaDesktop::openUrl(QUrl::fromLocalFile(QFileInfo(filePath).absolutePath()));
}

} // namespace

void setHandler(Handler handler)
{
    installed() = std::move(handler);
}

bool show(const QString& filePath)
{
    const QString absolute = QFileInfo(filePath).absoluteFilePath();
    if (!installed())
        return openFolder(absolute);
    installed()(absolute);
    return true;
}

} // namespace FolderReveal
