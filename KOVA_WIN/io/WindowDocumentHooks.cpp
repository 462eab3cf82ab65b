/*
 * Connects a network read or write to the application around it: the window title, the remembered
 * path, the view, the run settings and the pedestrian rows. Reads and writes can nest here, since
 * writeUpgradedNetwork starts a writer and readSaved a reader, each with this same object as its
 * hooks. Calls may therefore come back into the object before the first one has returned. The
 * pedestrian manager recorded at a read is the one asked for its rows at a save.
 */
#include "WindowDocumentHooks.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <memory>

#include "FileHelper.h"
#include "GraphicsView.h"
#include "KovaDialogService.h"
#include "KovaNetGlobals.h"
#include "KovaSettings.h"
#include "NetFileSafety.h"
#include "NetFileTemplates.h"
#include "NetworkReader.h"
#include "NetworkRunSettings.h"
#include "NetworkViewWindow.h"
#include "NetworkWriter.h"
#include "NoticeBoxes.h"
#include "PedestrianModelAccess.h"
#include "PedestriansManager.h"

// Without a view the file question falls back to the main window; both pointers may be null.
WindowDocumentHooks::WindowDocumentHooks(QWidget* mainWindow, QWidget* view)
    : mpMainWindow(mainWindow), mpView(view ? view : mainWindow)
{}

QString WindowDocumentHooks::baseTitle() const
{
    if (!mpMainWindow)
        return QString();
    const QString title = mpMainWindow->windowTitle();
    // "App--a.kova" gives "App". A title without "--", or one that starts with it, is returned
    // whole.
    const int cut = title.indexOf(QLatin1String("--"));
    return cut > 0 ? title.left(cut) : title;
}

void WindowDocumentHooks::rememberPath(const QString& path)
{
    if (mpMainWindow)
        KovaSettings::writeValue(KovaSettings::mainKey(), QStringLiteral("msDbPath"), path);
}

void WindowDocumentHooks::setTitleSuffix(const QString& suffix)
{
    if (!mpMainWindow)
        return;
    // Starting from the base title replaces an earlier suffix instead of adding to it:
    // "App--a.kova" with "b.kova" becomes "App--b.kova". An empty suffix leaves "App".
    mpMainWindow->setWindowTitle(suffix.isEmpty() ? baseTitle() : QStringLiteral("%1--%2").arg(baseTitle(), suffix));
}

void WindowDocumentHooks::retitleUpgraded(const QString& path)
{
    if (!mpMainWindow)
        return;
    const QString title = mpMainWindow->windowTitle();
    const int cut = title.indexOf(QLatin1String("--"));
    // Unlike setTitleSuffix, this changes only a title that already carries a suffix; a plain
    // title stays plain.
    if (cut > 0)
        mpMainWindow->setWindowTitle(QStringLiteral("%1--%2").arg(title.left(cut), path));
}

void WindowDocumentHooks::resetView()
{
    // The main window is the view's own window; a view on its own (tests, tools) has neither tool.
    if (auto* window = dynamic_cast<NetworkViewWindow*>(gpView->window()))
        window->resetViewForReadNetwork();
    else
        gpView->viewShowGrid();
}

void WindowDocumentHooks::pedestrianSettingsTakenBy(PedestriansManager* manager)
{
    // A null manager is recorded as well, and holdsPedestrianModelRows then answers false.
    PedestrianModelAccess::setSettingsHolder(manager);
}

bool WindowDocumentHooks::createNetFile(const QString& path)
{
    return NetFileCommands::createNetFileWithResource(path, 5, false);
}

void WindowDocumentHooks::writeUpgradedNetwork(QSqlDatabase& db, long netId)
{
    // Nobody watches the upgrade's write: its notices are boxes over the main window.
    NoticeBoxes notices(mpMainWindow);
    // The writer is a temporary that ends with this statement, while the notices it points to live
    // to the end of the function.
    NetworkWriter(&notices, this).write(db, netId, false);
    NetworkRunSettings::writeAll(db, netId);
}

bool WindowDocumentHooks::writesRunSettings()
{
    return true;
}

bool WindowDocumentHooks::writeRunSettings(QSqlDatabase& db, long netId)
{
    return NetworkRunSettings::write(db, netId);
}

bool WindowDocumentHooks::holdsPedestrianModelRows()
{
    // Tells a missing manager from one that has no rows; pedestrianModelRows returns an empty set
    // for the first and may do so for the second.
    return PedestrianModelAccess::settingsHolder() != nullptr;
}

PedestrianModelRows WindowDocumentHooks::pedestrianModelRows()
{
    PedestriansManager* manager = PedestrianModelAccess::settingsHolder();
    return manager ? manager->networkRows() : PedestrianModelRows();
}

void WindowDocumentHooks::temporarySaved(QSqlDatabase& db)
{
    QString path = KovaDialogService::instance()->getSaveFileName(
        mpView, QStringLiteral("新建文件"), FileHelper::dataDir(), QStringLiteral("KOVARI Files (*.kova)"));
    // An empty path means the question was cancelled: no copy is made and the open network stays
    // where it was saved.
    if (path.isEmpty())
        return;
    // Normalised before anything uses it, so the copy, the read and the existence check below all
    // mean the same file. If the copy fails, a file present at that path is reported as one that
    // may not be overwritten, and anything else as a failed save.
    path = NetFileSafety::normalisedNetPath(path);
    if (NetFileSafety::copyFileSafely(db.databaseName(), path, false))
        readSaved(db, path);
    else if (QFileInfo::exists(path))
        KovaDialogService::instance()->warning(mpMainWindow, QStringLiteral("提示信息"),
                                               QStringLiteral("不可覆盖原有文件"));
    else
        KovaDialogService::instance()->critical(mpMainWindow, QStringLiteral("提示信息"),
                                                QStringLiteral("另存文件失败"));
}

void WindowDocumentHooks::readSaved(QSqlDatabase& db, const QString& path)
{
    // Nobody watches this read: its notices are boxes over the main window.
    NoticeBoxes notices(mpMainWindow);
    NetworkReader(&notices, this).readPlainFile(db, path, -1);
}
