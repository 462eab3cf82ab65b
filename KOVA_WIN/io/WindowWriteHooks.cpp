/*
 * Supplies the network writer with run settings and pedestrian rows, and deals with the file once
 * it is saved. The rows come from the settings holder that the read registered, not from whichever
 * manager is active now. A saved temporary network is copied to the path the user picks and then
 * opened from there through readSaved.
 */
#include "WindowWriteHooks.h"

#include <QFileInfo>
#include <QSqlDatabase>

#include "FileHelper.h"
#include "KovaDialogService.h"
#include "NetFileSafety.h"
#include "NetworkReader.h"
#include "NetworkRunSettings.h"
#include "OpenFileWatcherWindow.h"
#include "PedestrianModelAccess.h"
#include "PedestrianPath.h"
#include "PedestriansManager.h"
#include "TGraphicsPedestrianPathPoint.h"
#include "WindowReadHooks.h"

WindowWriteHooks::WindowWriteHooks(QWidget* view, QWidget* mainWindow) : mpView(view), mpMainWindow(mainWindow) {}

bool WindowWriteHooks::writesRunSettings()
{
    return true;
}

bool WindowWriteHooks::writeRunSettings(QSqlDatabase& db, long netId)
{
    return NetworkRunSettings::write(db, netId);
}

bool WindowWriteHooks::holdsPedestrianModelRows()
{
    return PedestrianModelAccess::settingsHolder() != nullptr;
}

PedestrianModelRows WindowWriteHooks::pedestrianModelRows()
{
    PedestrianModelRows rows;
    PedestriansManager* manager = PedestrianModelAccess::settingsHolder();
    // No holder gives empty rows; holdsPedestrianModelRows makes the same test, so a caller can
    // tell this from a manager that has nothing to store.
    if (!manager)
        return rows;
    for (TGraphicsPedestrianPathPoint* point : manager->getAllPedestrianPathMiddlePoints())
        rows.middlePoints.append(point->getDbData());
    for (PedestrianPath* path : manager->getAllPedestrianPaths())
        rows.paths.append(path->getDbData());
    rows.startPointConfigs = manager->getPedestrianPathStartPointConfigInfo();
    rows.decisionPointConfigs = manager->getPedestrianDecisionPointConfigInfo();
    rows.travelDetectors = manager->getAllPedestrianTravelDetectorData();
    rows.param = manager->getPedestrianModelParam();
    return rows;
}

void WindowWriteHooks::temporarySaved(QSqlDatabase& db)
{
    QString path = KovaDialogService::instance()->getSaveFileName(
        mpView, QStringLiteral("新建文件"), FileHelper::dataDir(), QStringLiteral("KOVARI Files (*.kova)"));
    // An empty path means the question was cancelled; nothing is copied or reported.
    if (path.isEmpty())
        return;
    // Normalised before the copy so that the copy, the existence test and the read all use the
    // same path.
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

void WindowWriteHooks::readSaved(QSqlDatabase& db, const QString& path)
{
    // Both objects last only for this call, so the read has to be finished with them when
    // readPlainFile returns.
    OpenFileWatcherWindow view(mpMainWindow);
    WindowReadHooks hooks(mpMainWindow);
    NetworkReader(&view, &hooks).readPlainFile(db, path, -1);
}
