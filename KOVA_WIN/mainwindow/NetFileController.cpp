// The file controller's network-file commands: save, Save As, new, open by dialog or by path,
// close, the temporary network, and whether the network changed since it was opened or saved.
// The database commands are in NetFileDatabaseCommands.cpp.
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

#include "CustomInputDialog.h"
#include "CustomerNet.h"
#include "DB6NetSelectorWindow.h"
#include "FileHelper.h"
#include "FolderReveal.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KOVA.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "KovaStatusMessage.h"
#include "Net.h"
#include "NetCallees.h"
#include "NetDisplayEditor.h"
#include "NetFileCommands.h"
#include "NetFileController.h"
#include "NetFileSafety.h"
#include "NetInterface.h"
#include "NetworkChanges.h"
#include "NetworkDatabase.h"
#include "NetworkReader.h"
#include "NoticeBoxes.h"
#include "OpenFileWatcherWindow.h"
#include "RecentNetFiles.h"
#include "RunContext.h"
#include "RunController.h"
#include "SimuInterface.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"
#include "VehicleDrivingManagerTask.h"
#include "WindowDocumentHooks.h"

namespace {

VehicleDrivingManagerTask* runManager(SimuRun* run)
{
    return run ? dynamic_cast<VehicleDrivingManagerTask*>(run->vehicleDrivingManagerTask()) : nullptr;
}

// After a network was created or opened: Run is offered unless a run goes on, and the
// modelling page is shown.
void showOpenedState(KOVA& window)
{
    const bool running =
        gpKovaInterface && gpKovaInterface->simuInterface() && gpKovaInterface->simuInterface()->isRunning();
    window.form().actionRun->setEnabled(!running);
    if (window.tabWidget() && window.tabWidget()->count() > 1)
        window.tabWidget()->setCurrentIndex(1);
}

// The name filter of the new and open dialogs: the plug-in's own when its network callbacks
// answer one (they get the built-in filter to change), else the built-in one.
QString networkFileFilter(const QString& builtIn)
{
    QString filter = builtIn;
    CustomerNet* net = NetCallees::pluginNet();
    return net && net->netFileSuffix(filter) ? filter : builtIn;
}

// A path that is no regular file, a file that cannot be a network, or one whose rows the read
// would refuse, is refused (by the reader's own probe) before anything of the open network is
// cleared: the network, its title and its file stay as they were. True when it was refused (and
// said so).
bool refusedAsNoNetwork(QWidget* window, const QString& path)
{
    NoticeBoxes boxes(window);
    NetworkReader reader(&boxes);
    return reader.refusesFile(path);
}

bool pedestrianAreasExist()
{
    if (!gpScene)
        return false;
    const GraphicsScene& s = *gpScene;
    return !s.mlRectRegion.isEmpty() || !s.mlEllipseRegion.isEmpty() || !s.mlTriangleRegion.isEmpty() ||
           !s.mlFanShapeRegion.isEmpty() || !s.mlPolygonRegion.isEmpty() || !s.mlSideWalkRegion.isEmpty() ||
           !s.mlCrossWalkRegion.isEmpty() || !s.mlQueueRegion.isEmpty();
}

} // namespace

NetFileController::NetFileController(KOVA& window) : mWindow(window) {}

NetFileController::~NetFileController() = default;

// ---------------------------------------------------------------------------------------------
// Whether the network changed
// ---------------------------------------------------------------------------------------------

bool NetFileController::netHasContent()
{
    return gpScene && (!gpScene->mlGLink.isEmpty() || !gpScene->mlOneOper.isEmpty() || pedestrianAreasExist());
}

void NetFileController::markNetworkUnchanged()
{
    NetworkChanges::ofOpenNetwork().markUnchanged();
}

bool NetFileController::networkChanged() const
{
    return netHasContent() && NetworkChanges::ofOpenNetwork().changed();
}

void NetFileController::afterChangeNetFile()
{
    mWindow.recentNetFiles().putOnTop(RecentNetFiles::currentEntryText());
    NetDisplayEditor::applyToScene();
    mWindow.recentNetFiles().save();
    for (QLineEdit* field : {mWindow.runInfoEdit(), mWindow.mouseEdit(), mWindow.scaleEdit()}) {
        if (field)
            field->clear();
    }
    // The zoom field then shows the new network's zoom, not nothing until the first wheel turn.
    if (mWindow.view() && mWindow.scaleEdit())
        mWindow.doShowViewScale(mWindow.view()->scaleValue());
    markNetworkUnchanged();
}

// ---------------------------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------------------------

void NetFileController::saveNetData(bool bSaveAs)
{
    VehicleDrivingManagerTask* manager = runManager(mWindow.simuRun());
    const QString entryBefore = RecentNetFiles::currentEntryText();
    const NetFileCommands::SaveOutcome outcome =
        NetFileCommands::saveNetData(&mWindow, bSaveAs, manager && manager->isDynaSetted());
    if (outcome.needNewFile) {
        emit newFileNeeded();
        return;
    }
    if (!outcome.passedChecks)
        return;
    // The file saved goes on the recent list (before the writing, so Save As keeps the file it
    // started from); a network that continues in another file goes on top.
    if (outcome.recentToUpdate) {
        if (bSaveAs)
            mWindow.recentNetFiles().keep(entryBefore);
        else
            mWindow.recentNetFiles().keep(RecentNetFiles::currentEntryText());
    }
    if (outcome.saved && outcome.fileChanged)
        afterChangeNetFile();
    if (outcome.saved) {
        markNetworkUnchanged();
        // The status bar says the save happened and where (a server network by its entry).
        kovaShowStatusFolder(mWindow.form().statusBar, tr("路网已保存：%1"), tr("已保存：%1"),
                             QDir::toNativeSeparators(RecentNetFiles::currentEntryText()));
    }
    emit networkSaveEnded();
}

void NetFileController::saveAs()
{
    if (NetworkDatabase::inFiles())
        saveNetData(true);
}

void NetFileController::doSaveNetData()
{
    if (mWindow.form().actionSave->isEnabled() && !mWindow.form().actionSave->isChecked())
        saveNetData(false);
}

// ---------------------------------------------------------------------------------------------
// Temporary networks, opening by path
// ---------------------------------------------------------------------------------------------

void NetFileController::createTmpNetFile()
{
    mbNetworkTaken = true;
    NetFileCommands::createTmpNetFile(&mWindow);
}

void NetFileController::openStartUpNetwork()
{
    if (mbNetworkTaken)
        return;
    if (!mNetFilePath.isEmpty())
        openFileByPath();
    else
        createTmpNetFile();
}

bool NetFileController::readNetwork(const QString& path, long netId)
{
    if (path.isEmpty() && !NetworkDatabase::onServer())
        return false;
    mbNetworkTaken = true;
    OpenFileWatcherWindow view(&mWindow);
    WindowDocumentHooks hooks(&mWindow);
    NetworkReader reader(&view, &hooks);
    view.watch(reader);
    return view.showWhile([&] { return path.isEmpty() ? reader.readServer(netId) : reader.readFile(path); }, true);
}

bool NetFileController::readPlainFile(const QString& path)
{
    mbNetworkTaken = true;
    OpenFileWatcherWindow view(&mWindow);
    WindowDocumentHooks hooks(&mWindow);
    NetworkReader reader(&view, &hooks);
    view.watch(reader);
    reader.readPlainFile(gDB, path, -1);
    return reader.isLoaded();
}

void NetFileController::openFileByPath()
{
    // A path that is not there or no regular file (a mistyped command line, a file moved since it
    // was listed) is said by the reader's probe, naming it; the open network stays, and with none
    // open (the start) the window gets the new network a start without a file gets.
    if (!mNetFilePath.isEmpty() && !FileHelper::notRegularFileReason(mNetFilePath).isEmpty() &&
        refusedAsNoNetwork(&mWindow, mNetFilePath)) {
        if (!gDB.isOpen())
            createTmpNetFile();
        return;
    }
    readNetwork(mNetFilePath, -1);
    mWindow.doKovaPluginChanged();
    emit networkOpened();
    showOpenedState(mWindow);
    afterChangeNetFile();
}

void NetFileController::openFileByPath(QString netFilePath)
{
    // A missing path too: the scene must not be emptied for a read that is refused.
    if (!netFilePath.isEmpty() && refusedAsNoNetwork(&mWindow, netFilePath)) {
        if (mWindow.view())
            mWindow.view()->setCursor(Qt::ArrowCursor);
        return;
    }
    if (!netFilePath.isEmpty()) {
        if (VehicleDrivingManagerTask* manager = runManager(mWindow.simuRun())) {
            if (mWindow.simuRun()->isRunning())
                mWindow.runController().stop(sender());
            manager->setDynaSetted(false);
        }
        // The old network's links and connectors are deleted after the new one is shown.
        gpScene->initReleasingLater();
        const ItemDisposal::Hold loading = gpScene->holdReleasedItems();
        mNetFilePath = netFilePath;
        openFileByPath();
        mWindow.writeDataToReg(NetFileCommands::lastNetFileSetting(), netFilePath);
    }
    if (mWindow.view())
        mWindow.view()->setCursor(Qt::ArrowCursor);
}

void NetFileController::doLoadNetFileByPath(QString path)
{
    mNetFilePath = path;
    openFileByPath();
}

// ---------------------------------------------------------------------------------------------
// New, open and close
// ---------------------------------------------------------------------------------------------

namespace {

// Start folder of the new and open dialogs: that of the last file, unless none is known or it
// is the temporary networks' folder.
QString dialogFolder(const QString& lastFile)
{
    QString folder;
    if (!lastFile.isEmpty() && QFileInfo::exists(lastFile))
        folder = QFileInfo(lastFile).absolutePath();
    if (folder.isEmpty() || folder.toLower().endsWith(QLatin1String("temp")))
        folder = FileHelper::dataDir();
    return folder;
}

// A new network row on the server (the next free id, a name the user gives) with its
// dictionary, then loaded. Nothing is made when the id query gives no row.
void newServerNetwork(KOVA& window)
{
    long netId = NetworkDatabase::nextServerNetworkId(gDB);
    if (netId < 0)
        return;
    CustomInputDialog* dialog = CustomInputDialog::instance();
    dialog->setWindowTitle(QStringLiteral("提示信息"));
    dialog->setPromptAndText(QStringLiteral("路网名称"), QStringLiteral("KOVARI"));
    QString name;
    if (dialog->exec() == QDialog::Accepted)
        name = dialog->text();
    if (name.trimmed().isEmpty()) {
        // A network needs a name: the default is stored, and the user hears which.
        name = QStringLiteral("KOVARI");
        KovaDialogService::instance()->information(&window, QStringLiteral("提示信息"),
                                                   QStringLiteral("未给出路网名称，新路网以名称“%1”保存").arg(name));
    }
    const QJsonValue language = window.config().value(QStringLiteral("__language"));
    const bool notZh = !language.isUndefined() && !language.isNull() && language.toString() != QLatin1String("zh_CN");
    NetworkDatabase::createServerNetwork(gDB, netId, name, notZh);
    window.netFiles().openPostgreSql(netId);
}

} // namespace

bool NetFileController::askToSaveNetwork()
{
    if (!networkChanged())
        return true;
    // 是, 否 and 取消: the command can be called off, by 取消, Escape or the box's close button,
    // and everything stays as it is. Unattended (a headless run) it answers 否 and goes on.
    KovaDialogRequest question;
    question.kind = KovaDialogRequest::Question;
    question.parent = &mWindow;
    question.title = QStringLiteral("提示信息");
    question.text = QStringLiteral("是否保存数据");
    question.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    question.escapeButton = QMessageBox::Cancel;
    question.unattendedButton = QMessageBox::No;
    const QMessageBox::StandardButton answer = KovaDialogService::instance()->ask(question).button;
    if (answer == QMessageBox::Yes)
        saveNetData(false);
    return answer == QMessageBox::Yes || answer == QMessageBox::No;
}

void NetFileController::newFile()
{
    // Those who hold on to the open network let go once the question is answered: 取消 leaves
    // everything as it was, the 3D view included.
    if (!gDB.databaseName().contains(QLatin1String(".tmp")) && !askToSaveNetwork())
        return;
    emit networkAboutToChange();
    if (gDB.driverName() == QLatin1String("QPSQL")) {
        newServerNetwork(mWindow);
        mWindow.messageToolButton(sender());
        return;
    }
    if (createNetFile(QStringLiteral("新建文件"))) {
        NetworkDatabase::writeLogRow(gDB, gNet.id(), QStringLiteral("create"), QDateTime::currentDateTime());
        afterChangeNetFile();
    }
    mWindow.messageToolButton(sender());
}

bool NetFileController::createNetFile(QString caption)
{
    if (mWindow.view()) {
        mWindow.view()->setCursor(Qt::ArrowCursor);
        mWindow.view()->setDragMode(QGraphicsView::NoDrag);
    }
    const QString lastFile = mWindow.readDataFromReg(NetFileCommands::lastNetFileSetting()).toString();
    // The last file's kind is offered first (a plug-in's suffix, a ".backup" opened last).
    QString preselected;
    if (!lastFile.isEmpty() && QFileInfo(lastFile).isFile()) {
        const QString suffix = QFileInfo(lastFile).suffix();
        preselected = QStringLiteral("KOVARI Files (*.%1)").arg(suffix.isEmpty() ? QStringLiteral("*") : suffix);
    }
    QString path = KovaDialogService::instance()->getSaveFileName(
        &mWindow, caption, dialogFolder(lastFile), networkFileFilter(QStringLiteral("KOVARI Files (*.kova)")),
        &preselected);
    if (path.isEmpty())
        return false;
    path = NetFileSafety::normalisedNetPath(path);
    if (!NetFileCommands::createNetFileWithResource(path, 5, false))
        return false;
    gpScene->init();
    readPlainFile(path);
    showOpenedState(mWindow);
    return true;
}

void NetFileController::openDbFile()
{
    if (!askToSaveNetwork())
        return;
    emit networkAboutToChange();
    if (mWindow.view()) {
        mWindow.view()->setCursor(Qt::WaitCursor);
        mWindow.view()->setDragMode(QGraphicsView::NoDrag);
    }
    auto arrow = [this] {
        if (mWindow.view())
            mWindow.view()->setCursor(Qt::ArrowCursor);
    };
    if (NetworkDatabase::onServer()) {
        // The choice comes back as the selector's forOpenPostgreSql, connected to openPostgreSql.
        if (gpDB6NetSelectorWindow)
            gpDB6NetSelectorWindow->showNetList();
        arrow();
        return;
    }
    const QString path = KovaDialogService::instance()->getOpenFileName(
        &mWindow, QStringLiteral("打开文件"),
        dialogFolder(mWindow.readDataFromReg(NetFileCommands::lastNetFileSetting()).toString()),
        networkFileFilter(QStringLiteral("KOVARI Files (*.kova);;KOVARI Files (*.backup)")));
    const QString suffix = path.split(QLatin1Char('.')).last();
    if (path.isEmpty() || !path.contains(QLatin1Char('.')) ||
        (suffix != QLatin1String("kova") && suffix != QLatin1String("backup"))) {
        arrow();
        return;
    }
    if (!QFileInfo::exists(path)) {
        KovaDialogService::instance()->warning(&mWindow, QStringLiteral("提示信息"), QStringLiteral("文件不存在"),
                                               QMessageBox::Ok | QMessageBox::Cancel);
        arrow();
        return;
    }
    if (refusedAsNoNetwork(&mWindow, path)) {
        arrow();
        return;
    }
    if (RunContext::liveBatchNumber() > 0) {
        mWindow.runController().stopSimu();
        if (VehicleDrivingManagerTask* manager = runManager(mWindow.simuRun()))
            manager->setDynaSetted(false);
    }
    gpScene->initReleasingLater();
    const ItemDisposal::Hold loading = gpScene->holdReleasedItems();
    mNetFilePath = path;
    openFileByPath(); // which puts the file on top of the recent list
    mWindow.writeDataToReg(NetFileCommands::lastNetFileSetting(), path);
    arrow();
}

bool NetFileController::closeNet()
{
    if (!askToSaveNetwork())
        return false;
    emit networkAboutToChange();
    mWindow.form().actionRun->setEnabled(false);
    if (mWindow.tabWidget())
        mWindow.tabWidget()->setCurrentIndex(0);
    if (mWindow.view()) {
        mWindow.view()->setCursor(Qt::WaitCursor);
        mWindow.view()->setDragMode(QGraphicsView::NoDrag);
    }
    gpScene->init();
    for (QLineEdit* field : {mWindow.runInfoEdit(), mWindow.mouseEdit(), mWindow.scaleEdit()})
        if (field)
            field->clear();
    createTmpNetFile();
    if (mWindow.view())
        mWindow.view()->setCursor(Qt::ArrowCursor);
    return true;
}

void NetFileController::openCurrNetDir()
{
    // A network on a server has no file; nothing is shown then.
    const QString path =
        gpKovaInterface && gpKovaInterface->netInterface() ? gpKovaInterface->netInterface()->netFilePath() : QString();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // A machine without a file manager: the window says so, and where the folder is; also when
    // the desktop's opener started and then found no program for folders.
    QPointer<KOVA> window(&mWindow);
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    auto sayWhere = [window, folder] {
        if (!window)
            return;
        KovaDialogService::instance()->warning(
            window, QCoreApplication::translate("KOVA", "打开所在文件夹"),
            QCoreApplication::translate("KOVA", "没有可以打开文件夹的程序。路网文件所在的文件夹是：\n%1").arg(folder));
    };
    if (!FolderReveal::show(path, sayWhere))
        sayWhere();
}
