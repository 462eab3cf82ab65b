// The user's path through the main window's file commands: a temporary network is edited and
// saved under a name of its own, edited and saved again (a backup of the file is kept), the
// network is closed without saving and the file opened again by its path.
#include <QAction>
#include <QCoreApplication>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QPointer>
#include <QSet>
#include <QSqlQuery>
#include <QFile>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

#include <sys/stat.h>

#include "FileHelper.h"
#include "GBackgroundMap.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "KOVA.h"
#include "NetFileController.h"
#include "KovaGlobals.h"
#include "NetInterfaceApp.h"
#include "WinIoFixture.h"

namespace winiotest {

class MainWindowFilesTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mNetScope = std::make_unique<kovatest::NetInterfaceScope>();
        KovaDialogService::setInstance(&mDialogs);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
    }
    void TearDown() override
    {
        // The window releases the application interface it was given; the test host is not
        // the window's to delete.
        gpKovaInterface = nullptr;
        delete mWindow;
        KovaDialogService::setInstance(nullptr);
        mNetScope.reset();
    }

    // A temporary network holding the crossroads, saved by 保存 as file, which it is open in.
    void saveCrossroadsAs(const QString& file)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "createTmpNetFile"));
        gNet.config()->scale = 1;
        ASSERT_TRUE(samplenets::buildCrossroads(mNetScope->host().netInterface()).ok());
        mDialogs.mlPaths << file;
        mWindow->form().actionSave->trigger();
        ASSERT_EQ(gDB.databaseName(), file);
    }

    RecordingDialogs mDialogs;
    std::unique_ptr<kovatest::NetInterfaceScope> mNetScope;
    KOVA* mWindow = nullptr;
};

TEST_F(MainWindowFilesTest, ATemporaryNetworkIsSavedEditedClosedAndOpenedAgain)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "createTmpNetFile"));
    ASSERT_TRUE(NetFileSafety::isTemporaryNetwork(gDB.databaseName()));
    gNet.config()->scale = 1;
    const samplenets::SampleNetwork net = samplenets::buildCrossroads(mNetScope->host().netInterface());
    ASSERT_TRUE(net.ok()) << net.error.toStdString();
    const NetworkCounts built = sceneCounts();

    // Save of a temporary network: it asks for a name and goes on in that file.
    int saved = 0;
    QObject::connect(mWindow, &KOVA::forSavedNetFile, [&saved] { ++saved; });
    const QString path = QDir::cleanPath(FileHelper::dataDir()) + QStringLiteral("/crossroads-edit");
    mDialogs.mlPaths << path;
    mWindow->form().actionSave->trigger();
    const QString file = path + QStringLiteral(".kova");
    ASSERT_EQ(gDB.databaseName(), file) << mDialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(saved, 1);

    // Edited and saved again: the file holds the edit, its previous state is a backup.
    gpScene->removeGLink(gpScene->mlGLink.last(), nullptr, true, false);
    const int connectors = gpScene->mlGConnector.size();
    mWindow->form().actionSave->trigger();
    EXPECT_EQ(saved, 2);
    EXPECT_EQ(rowsInFile(file, QStringLiteral("Link")), built.links - 1);
    const QStringList backups = NetFileSafety::backupsOf(file, FileHelper::backupDir());
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(rowsInFile(backups.first(), QStringLiteral("Link")), built.links);

    // Closed: nothing changed since the save, so nothing is asked; an empty temporary network,
    // Run disabled.
    mDialogs.mlRequests.clear();
    mWindow->form().actionClose->trigger();
    EXPECT_FALSE(mDialogs.texts().contains(QStringLiteral("是否保存数据")));
    EXPECT_TRUE(NetFileSafety::isTemporaryNetwork(gDB.databaseName()));
    EXPECT_FALSE(mWindow->windowTitle().contains(QStringLiteral(".tmp"))) << mWindow->windowTitle().toStdString();
    EXPECT_TRUE(gpScene->mlGLink.isEmpty());
    EXPECT_FALSE(mWindow->form().actionRun->isEnabled());
    EXPECT_EQ(mWindow->tabWidget()->currentIndex(), 0);

    // Opened again by its path.
    int opened = 0;
    QObject::connect(mWindow, &KOVA::forOpenNetFile, [&opened] { ++opened; });
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, file)));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(gDB.databaseName(), file);
    EXPECT_EQ(gpScene->mlGLink.size(), built.links - 1);
    EXPECT_EQ(gpScene->mlGConnector.size(), connectors);
    EXPECT_EQ(rowsInFile(file, QStringLiteral("Connector")), connectors);
    EXPECT_TRUE(mWindow->form().actionRun->isEnabled());
    EXPECT_EQ(mWindow->tabWidget()->currentIndex(), mWindow->tabWidget()->count() > 1 ? 1 : 0);
    EXPECT_EQ(mWindow->netFiles().netFilePath(), file);

    // Scripts and plug-ins save through the network interface and learn the real outcome.
    NetInterfaceApp scripts(mWindow);
    EXPECT_TRUE(scripts.saveRoadNet());
    mWindow->form().actionClose->trigger(); // a temporary network: its save asks for a name
    EXPECT_FALSE(scripts.saveRoadNet());    // the question is cancelled: nothing was saved
}

// The save dialogs propose "<folder>/<base name>-副本.kova": a temporary network's in the data
// folder, a file's Save As in its own folder (the data folder too). A cancelled Save As writes
// nothing into the open file and still announces the end of the save.
TEST_F(MainWindowFilesTest, SaveDialogsProposeACopyNameAndACancelledSaveAsEndsTheSave)
{
    const QString folder = QDir::cleanPath(FileHelper::dataDir());
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "createTmpNetFile"));
    const QString temporaryBase = NetFileSafety::baseName(gDB.databaseName());
    gNet.config()->scale = 1;
    ASSERT_TRUE(samplenets::buildCrossroads(mNetScope->host().netInterface()).ok());
    int saved = 0;
    QObject::connect(mWindow, &KOVA::forSavedNetFile, [&saved] { ++saved; });

    const QString file = folder + QStringLiteral("/proposed.kova");
    mDialogs.mlPaths << file;
    mWindow->form().actionSave->trigger();
    ASSERT_EQ(gDB.databaseName(), file);
    ASSERT_EQ(mDialogs.mlRequests.size(), 1);
    EXPECT_EQ(mDialogs.mlRequests.first().kind, KovaDialogRequest::SaveFile);
    EXPECT_EQ(mDialogs.mlRequests.first().dir.toStdString(),
              QStringLiteral("%1/%2-副本.kova").arg(folder, temporaryBase).toStdString());
    EXPECT_EQ(saved, 1);

    const int links = rowsInFile(file, QStringLiteral("Link"));
    const QFileInfo before(file);
    const QStringList backupsBefore = NetFileSafety::backupsOf(file, FileHelper::backupDir());
    gpScene->removeGLink(gpScene->mlGLink.last(), nullptr, true, false);
    mDialogs.mlRequests.clear();
    mWindow->form().actionSaveOther->trigger(); // no path queued: the dialog is cancelled
    ASSERT_EQ(mDialogs.mlRequests.size(), 1);
    EXPECT_EQ(mDialogs.mlRequests.first().title, QStringLiteral("另存为"));
    EXPECT_EQ(mDialogs.mlRequests.first().dir.toStdString(),
              (folder + QStringLiteral("/proposed-副本.kova")).toStdString());
    EXPECT_EQ(mDialogs.mlRequests.first().filter, QStringLiteral("KOVARI Files (*.kova)"));
    EXPECT_EQ(saved, 2);
    EXPECT_EQ(gDB.databaseName(), file);
    EXPECT_EQ(rowsInFile(file, QStringLiteral("Link")), links);
    EXPECT_EQ(QFileInfo(file).lastModified(), before.lastModified());
    EXPECT_EQ(NetFileSafety::backupsOf(file, FileHelper::backupDir()), backupsBefore);
}

// Opening a network by its path (here the open file again, so that every id exists twice) shows
// the new network whole at once, while the old one's links and connectors, with their lanes and
// lane connectors, are deleted afterwards from the event loop: none of them is in the scene's
// lists or in the toolkit scene after the open, the id look-ups find the new items, and every
// old item is gone once the event loop has run; the file saves as it was read.
TEST_F(MainWindowFilesTest, OpeningByPathShowsTheNewNetworkWholeAndDeletesTheOldItemsAfterwards)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "createTmpNetFile"));
    gNet.config()->scale = 1;
    ASSERT_TRUE(samplenets::buildCrossroads(mNetScope->host().netInterface()).ok());
    const QString file = QDir::cleanPath(FileHelper::dataDir()) + QStringLiteral("/reopened.kova");
    mDialogs.mlPaths << file;
    mWindow->form().actionSave->trigger();
    ASSERT_EQ(gDB.databaseName(), file);
    const NetworkCounts counts = sceneCounts();
    ASSERT_GT(gpScene->mlGLaneConnector.size(), 0);

    std::vector<QPointer<QObject>> old;
    QSet<const void*> oldAddresses;
    auto hold = [&](QObject* item) {
        old.emplace_back(item);
        oldAddresses.insert(item);
    };
    for (GLink* link : qAsConst(gpScene->mlGLink)) {
        hold(link);
        for (GLane* lane : qAsConst(link->mlGLane))
            hold(lane);
    }
    for (GConnector* connector : qAsConst(gpScene->mlGConnector)) {
        hold(connector);
        for (GLaneConnector* glc : connector->gLaneConnectors())
            hold(glc);
    }

    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, file)));
    EXPECT_TRUE(sceneCounts() == counts);
    EXPECT_GT(gpScene->releasedItemsPending(), 0);
    auto isOld = [&oldAddresses](const void* item) { return oldAddresses.contains(item); };
    EXPECT_TRUE(std::none_of(gpScene->mlGLink.cbegin(), gpScene->mlGLink.cend(), isOld));
    EXPECT_TRUE(std::none_of(gpScene->mlGLane.cbegin(), gpScene->mlGLane.cend(), isOld));
    EXPECT_TRUE(std::none_of(gpScene->mlGConnector.cbegin(), gpScene->mlGConnector.cend(), isOld));
    EXPECT_TRUE(std::none_of(gpScene->mlGLaneConnector.cbegin(), gpScene->mlGLaneConnector.cend(), isOld));
    for (const QPointer<QObject>& item : old) {
        ASSERT_FALSE(item.isNull());
        EXPECT_EQ(static_cast<QGraphicsItem*>(qobject_cast<QGraphicsObject*>(item.data()))->scene(), nullptr);
    }
    if (QGraphicsScene* toolkit = gpScene->scene()) {
        const QList<QGraphicsItem*> shown = toolkit->items();
        EXPECT_TRUE(std::none_of(shown.cbegin(), shown.cend(), [&isOld](QGraphicsItem* item) {
            return isOld(qobject_cast<QGraphicsObject*>(item->toGraphicsObject()));
        }));
    }
    for (long id : counts.linkIds) {
        GLink* found = gpScene->findGLinkByLinkID(id);
        ASSERT_NE(found, nullptr) << id;
        EXPECT_FALSE(isOld(found)) << id;
    }

    for (int turn = 0; turn < 1000 && gpScene->releasedItemsPending() > 0; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(gpScene->releasedItemsPending(), 0);
    EXPECT_TRUE(std::all_of(old.cbegin(), old.cend(), [](const QPointer<QObject>& item) { return item.isNull(); }));
    EXPECT_TRUE(sceneCounts() == counts);
    mWindow->form().actionSave->trigger();
    EXPECT_EQ(rowsInFile(file, QStringLiteral("Link")), counts.links);
    EXPECT_EQ(rowsInFile(file, QStringLiteral("Connector")), counts.connectors);
}

// The user opens one network and then another through the menu: the first network's items,
// the selected link among them, are all gone from the scene (and deleted once the event loop has
// run), the undo history is empty, the background map and the grid are back in the scene, and the
// scene's item queries (at a point, in a rectangle) answer with the second network's items
// alone; saved and opened again, the second network is as it was. The window then closes while
// the items of the last network it released still wait.
TEST_F(MainWindowFilesTest, OpeningAnotherNetworkThroughTheMenuLeavesTheSceneWithItsItemsAlone)
{
    struct Saved
    {
        QString file;
        NetworkCounts counts;
    };
    const auto buildAndSave = [this](const QString& name, bool grid) {
        EXPECT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "createTmpNetFile"));
        gNet.config()->scale = 1;
        NetInterface* net = mNetScope->host().netInterface();
        EXPECT_TRUE((grid ? samplenets::buildGrid(net) : samplenets::buildCrossroads(net)).ok());
        Saved saved{QDir::cleanPath(FileHelper::dataDir()) + QLatin1Char('/') + name, sceneCounts()};
        mDialogs.mlPaths << saved.file;
        mWindow->form().actionSave->trigger();
        EXPECT_EQ(gDB.databaseName(), saved.file);
        return saved;
    };
    const auto openThroughMenu = [this](const QString& file) {
        mDialogs.mlPaths << file;
        mWindow->form().actionOpenFile->trigger();
        ASSERT_EQ(gDB.databaseName(), file);
    };
    const auto runEventLoop = [] {
        for (int turn = 0; turn < 1000 && gpScene->releasedItemsPending() > 0; ++turn)
            QCoreApplication::processEvents();
    };
    const Saved first = buildAndSave(QStringLiteral("first-of-two.kova"), true);
    const Saved second = buildAndSave(QStringLiteral("second-of-two.kova"), false);
    ASSERT_FALSE(first.counts == second.counts);

    openThroughMenu(first.file);
    runEventLoop();
    QGraphicsScene* toolkit = gpScene->scene();
    ASSERT_NE(toolkit, nullptr);
    const QGraphicsScene::ItemIndexMethod indexMethod = toolkit->itemIndexMethod();
    gpScene->viewShowGrid();
    ASSERT_NE(gpScene->mpItemGroup, nullptr);
    ASSERT_EQ(gpScene->mpItemGroup->scene(), toolkit);
    ASSERT_TRUE(sceneCounts() == first.counts);
    ASSERT_FALSE(gpScene->mlGLink.isEmpty());
    gpScene->mlGLink.first()->setSelected(true);
    ASSERT_EQ(toolkit->selectedItems().size(), 1);
    std::vector<QPointer<QObject>> old;
    for (QGraphicsItem* item : toolkit->items())
        if (QGraphicsObject* object = item->toGraphicsObject())
            old.emplace_back(object);
    ASSERT_GT(old.size(), size_t(first.counts.links));

    openThroughMenu(second.file);
    EXPECT_TRUE(sceneCounts() == second.counts) << sceneCounts();
    EXPECT_TRUE(toolkit->selectedItems().isEmpty());
    EXPECT_TRUE(gpScene->mlOneOper.isEmpty());
    for (const QPointer<QObject>& item : old)
        if (!item.isNull())
            EXPECT_EQ(static_cast<QGraphicsObject*>(item.data())->scene(), nullptr);
    runEventLoop();
    EXPECT_TRUE(std::all_of(old.cbegin(), old.cend(), [](const QPointer<QObject>& item) { return item.isNull(); }));

    // The scene's own items are back; every item the scene answers with is in it and the
    // links among them are the second network's.
    EXPECT_EQ(toolkit->itemIndexMethod(), indexMethod);
    if (GBackgroundMap* map = gpScene->backgroundMap())
        EXPECT_EQ(map->scene(), toolkit);
    ASSERT_NE(gpScene->mpItemGroup, nullptr);
    EXPECT_EQ(gpScene->mpItemGroup->scene(), toolkit);
    const QSet<QGraphicsItem*> links(gpScene->mlGLink.cbegin(), gpScene->mlGLink.cend());
    const auto linksAmong = [](const QList<QGraphicsItem*>& found) {
        QSet<QGraphicsItem*> result;
        for (QGraphicsItem* item : found) {
            EXPECT_EQ(item->scene(), gpScene->scene());
            if (item->type() == GLink::Type)
                result.insert(item);
        }
        return result;
    };
    QRectF whole;
    for (GLink* link : qAsConst(gpScene->mlGLink)) {
        const QRectF bounds = link->sceneBoundingRect();
        whole |= bounds;
        EXPECT_TRUE(linksAmong(toolkit->items(bounds.center(), Qt::IntersectsItemBoundingRect)).contains(link))
            << link->id();
    }
    EXPECT_EQ(linksAmong(toolkit->items(whole)), links);
    EXPECT_EQ(linksAmong(toolkit->items()), links);

    mWindow->form().actionSave->trigger();
    openThroughMenu(second.file);
    runEventLoop();
    EXPECT_TRUE(sceneCounts() == second.counts) << sceneCounts();
    EXPECT_EQ(rowsInFile(second.file, QStringLiteral("Link")), second.counts.links);
    EXPECT_EQ(rowsInFile(second.file, QStringLiteral("Connector")), second.counts.connectors);

    // Opened once more, the window is closed while the old items still wait for the event loop.
    openThroughMenu(first.file);
    EXPECT_GT(gpScene->releasedItemsPending(), 0);
}

// "是否保存数据" comes only after a change since the network was opened or saved, with 是, 否 and
// 取消; 取消, Escape or closing the box cancels New, Open, Close and leaving the window: the
// network stays open with its edit, nothing is discarded, no file dialog follows.
TEST_F(MainWindowFilesTest, TheSaveQuestionComesAfterAChangeOnlyAndEscapeCancels)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "createTmpNetFile"));
    gNet.config()->scale = 1;
    ASSERT_TRUE(samplenets::buildCrossroads(mNetScope->host().netInterface()).ok());
    const QString file = QDir::cleanPath(FileHelper::dataDir()) + QStringLiteral("/question.kova");
    mDialogs.mlPaths << file;
    mWindow->form().actionSave->trigger();
    ASSERT_EQ(gDB.databaseName(), file);
    const int links = gpScene->mlGLink.size();
    auto questions = [this] { return mDialogs.texts().filter(QStringLiteral("是否保存数据")).size(); };

    // Unchanged since the save: opening the file again asks nothing.
    mDialogs.mlRequests.clear();
    mDialogs.mlPaths << file;
    mWindow->form().actionOpenFile->trigger();
    EXPECT_EQ(questions(), 0);
    ASSERT_EQ(gDB.databaseName(), file);
    ASSERT_EQ(gpScene->mlGLink.size(), links);

    // An edit: each command asks; Escape (answered Cancel, as the built-in box does) cancels.
    gpScene->removeGLink(gpScene->mlGLink.last(), nullptr, true, false);
    struct Case
    {
        const char* what;
        std::function<void()> command;
    };
    const Case cases[] = {
        {"新建", [this] { mWindow->form().actionNewFile->trigger(); }},
        {"打开", [this] { mWindow->form().actionOpenFile->trigger(); }},
        {"关闭", [this] { mWindow->form().actionClose->trigger(); }},
        {"window close", [this] { EXPECT_FALSE(mWindow->close()); }},
    };
    for (const Case& c : cases) {
        mDialogs.mlRequests.clear();
        mDialogs.mlButtons = {QMessageBox::Cancel};
        c.command();
        ASSERT_EQ(questions(), 1) << c.what;
        const KovaDialogRequest& asked = mDialogs.mlRequests.first();
        if (QLatin1String(c.what) != QLatin1String("window close")) {
            EXPECT_EQ(asked.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << c.what;
            EXPECT_EQ(asked.escapeButton, QMessageBox::Cancel) << c.what;
        }
        EXPECT_EQ(mDialogs.mlRequests.size(), 1) << c.what << ": nothing follows a cancelled question";
        EXPECT_EQ(gDB.databaseName(), file) << c.what;
        EXPECT_EQ(gpScene->mlGLink.size(), links - 1) << c.what;
    }

    // 否 goes on without saving: the file reopened holds the links as saved.
    mDialogs.mlRequests.clear();
    mDialogs.mlButtons << QMessageBox::No;
    mDialogs.mlPaths << file;
    mWindow->form().actionOpenFile->trigger();
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(gDB.databaseName(), file);
    EXPECT_EQ(gpScene->mlGLink.size(), links);
    // Undoing back to the saved state is no change.
    gpScene->removeGLink(gpScene->mlGLink.last(), nullptr, true, false);
    mWindow->doKeyReleased(Qt::CTRL, Qt::Key_Backspace);
    ASSERT_EQ(gpScene->mlGLink.size(), links);
    mDialogs.mlRequests.clear();
    mWindow->form().actionClose->trigger();
    EXPECT_EQ(questions(), 0);
}

// The same question as the built-in box shows it, answered by the keyboard and the title bar: the
// box offers 取消 beside 是 and 否, and Escape or its close button calls New and Open off. The
// network stays open with its edit and no file dialog follows.
TEST_F(MainWindowFilesTest, TheBuiltInSaveQuestionIsCalledOffByEscapeAndItsCloseButton)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "createTmpNetFile"));
    gNet.config()->scale = 1;
    ASSERT_TRUE(samplenets::buildCrossroads(mNetScope->host().netInterface()).ok());
    const QString file = QDir::cleanPath(FileHelper::dataDir()) + QStringLiteral("/escape.kova");
    mDialogs.mlPaths << file;
    mWindow->form().actionSave->trigger();
    ASSERT_EQ(gDB.databaseName(), file);
    gpScene->removeGLink(gpScene->mlGLink.last(), nullptr, true, false);
    const int links = gpScene->mlGLink.size();

    struct Case
    {
        const char* what;
        QAction* command;
        std::function<void(QMessageBox*)> answer;
    };
    const Case cases[] = {
        {"新建, Escape", mWindow->form().actionNewFile, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }},
        {"打开, Escape", mWindow->form().actionOpenFile,
         [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }},
        {"新建, close button", mWindow->form().actionNewFile, [](QMessageBox* box) { box->close(); }},
        {"关闭, 取消", mWindow->form().actionClose,
         [](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); }},
    };
    KovaDialogService::setInstance(nullptr); // the built-in boxes
    for (const Case& c : cases) {
        QStringList seen; // the boxes and dialogs that came up, in order
        QStringList buttons;
        // Every modal window that comes up is noted; the question is answered as the case says,
        // anything after it (a file dialog) is noted and rejected. The timer ends with the case.
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                seen << box->text();
                for (QAbstractButton* b : box->buttons())
                    if (b->isVisible())
                        buttons << QString::number(box->standardButton(b), 16);
                c.answer(box);
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                seen << dialog->metaObject()->className();
                dialog->reject();
            }
        });
        watch.start();
        c.command->trigger();
        QTest::qWait(100); // a file dialog would come up now
        EXPECT_EQ(seen, QStringList{QStringLiteral("是否保存数据")}) << c.what;
        QStringList offered{QString::number(QMessageBox::Yes, 16), QString::number(QMessageBox::No, 16),
                            QString::number(QMessageBox::Cancel, 16)};
        offered.sort();
        buttons.sort();
        EXPECT_EQ(buttons, offered) << c.what;
        EXPECT_EQ(gDB.databaseName(), file) << c.what;
        EXPECT_EQ(gpScene->mlGLink.size(), links) << c.what;
    }
    KovaDialogService::setInstance(&mDialogs);
}

// A file that is not a network, chosen in 打开 or named by path, is refused before anything is
// cleared: the open network, its file and the window title stay; the box says so in Chinese, with
// SQLite's own text only as the detail.
TEST_F(MainWindowFilesTest, AFileThatIsNoNetworkLeavesTheOpenNetworkAsItWas)
{
    const QString folder = QDir::cleanPath(FileHelper::dataDir());
    const QString file = folder + QStringLiteral("/kept.kova");
    ASSERT_NO_FATAL_FAILURE(saveCrossroadsAs(file));
    gpScene->removeGLink(gpScene->mlGLink.last(), nullptr, true, false); // an edit not saved
    const int links = gpScene->mlGLink.size();
    const QString title = mWindow->windowTitle();

    const QString emptyDb = folder + QStringLiteral("/empty.kova");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make-empty"));
        db.setDatabaseName(emptyDb);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("create table Notes(text)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make-empty"));
    struct Case
    {
        const char* what;
        QByteArray bytes; // written to the file (none: the SQLite file made above)
        bool byDialog;    // 打开 with the file chosen, else opened by its path
    };
    const Case cases[] = {
        {"text file", "这不是路网\n", true},
        {"empty file", QByteArray(), true},
        {"SQLite file without network tables", "-", true},
        {"text file by path", "hello", false},
    };
    for (const Case& c : cases) {
        QString path = emptyDb;
        if (c.bytes != "-") {
            path = folder + QStringLiteral("/other.kova");
            QFile other(path);
            ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
            other.write(c.bytes);
        }
        mDialogs.mlRequests.clear();
        mDialogs.mlButtons << QMessageBox::No; // the save question, asked for the edit
        if (c.byDialog) {
            mDialogs.mlPaths << path;
            mWindow->form().actionOpenFile->trigger();
        } else {
            ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, path)));
            mDialogs.mlButtons.clear();
        }
        const QStringList texts = mDialogs.texts();
        ASSERT_FALSE(texts.isEmpty()) << c.what;
        EXPECT_TRUE(texts.last().contains(QStringLiteral("不是路网文件"))) << c.what << texts.last().toStdString();
        EXPECT_FALSE(texts.last().startsWith(QStringLiteral("file is"))) << c.what;
        EXPECT_EQ(gDB.databaseName(), file) << c.what;
        EXPECT_TRUE(gDB.isOpen()) << c.what;
        EXPECT_EQ(gpScene->mlGLink.size(), links) << c.what;
        EXPECT_EQ(mWindow->windowTitle(), title) << c.what;
    }
    // The network still saves into its own file.
    mWindow->form().actionSave->trigger();
    EXPECT_EQ(rowsInFile(file, QStringLiteral("Link")), links);
}

// A path that is no regular file, chosen in 打开 or named by path, is refused without being
// opened (a named pipe would block the window for ever), with a box that says what it is; the
// open network, its file and the title stay.
// A network file another program holds locked (a write it keeps open) is a network file all the
// same: the open says that another program holds it and to try again once it is closed, leaves
// the open network as it was, and opens the file once the lock is gone.
TEST_F(MainWindowFilesTest, ANetworkFileAnotherProgramHoldsLockedIsNamedSoAndOpensOnceReleased)
{
    const QString folder = QDir::cleanPath(FileHelper::dataDir());
    const QString file = folder + QStringLiteral("/kept.kova");
    ASSERT_NO_FATAL_FAILURE(saveCrossroadsAs(file));
    const QString held = folder + QStringLiteral("/held.kova");
    ASSERT_TRUE(QFile::copy(file, held));
    gpScene->removeGLink(gpScene->mlGLink.last(), nullptr, true, false); // an edit not saved
    const int links = gpScene->mlGLink.size();
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-program"));
        other.setDatabaseName(held);
        ASSERT_TRUE(other.open());
        ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("begin exclusive")));
        ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("update Link set LinkName = 'other'")));

        mDialogs.mlRequests.clear();
        mDialogs.mlButtons << QMessageBox::No; // the save question, asked for the edit
        mDialogs.mlPaths << held;
        mWindow->form().actionOpenFile->trigger();
        const QStringList texts = mDialogs.texts();
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_TRUE(texts.last().contains(QStringLiteral("正被另一程序占用"))) << texts.last().toStdString();
        EXPECT_TRUE(texts.last().contains(QStringLiteral("请在该程序关闭此文件后再试"))) << texts.last().toStdString();
        EXPECT_TRUE(texts.last().contains(QDir::toNativeSeparators(held))) << texts.last().toStdString();
        EXPECT_FALSE(texts.last().contains(QStringLiteral("不是路网文件"))) << texts.last().toStdString();
        EXPECT_EQ(gDB.databaseName(), file);
        EXPECT_TRUE(gDB.isOpen());
        EXPECT_EQ(gpScene->mlGLink.size(), links);

        ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("rollback")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-program"));
    mDialogs.mlRequests.clear();
    mDialogs.mlButtons << QMessageBox::No;
    mDialogs.mlPaths << held;
    mWindow->form().actionOpenFile->trigger();
    EXPECT_EQ(gDB.databaseName(), held) << mDialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(gpScene->mlGLink.size(), links + 1);
}

TEST_F(MainWindowFilesTest, APathThatIsNoRegularFileIsRefusedWithoutOpeningIt)
{
    const QString folder = QDir::cleanPath(FileHelper::dataDir());
    const QString file = folder + QStringLiteral("/kept-regular.kova");
    ASSERT_NO_FATAL_FAILURE(saveCrossroadsAs(file));
    const int links = gpScene->mlGLink.size();
    const QString title = mWindow->windowTitle();
    const QString pipe = folder + QStringLiteral("/pipe.kova");
    QFile::remove(pipe);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString directory = folder + QStringLiteral("/folder.kova");
    ASSERT_TRUE(QDir().mkpath(directory));
    struct Case
    {
        const char* what;
        QString path;
        bool byDialog; // 打开 with the path chosen, else opened by its path
        const char* expected;
    };
    const Case cases[] = {
        {"named pipe", pipe, true, "不是普通文件（命名管道）"},
        {"named pipe by path", pipe, false, "不是普通文件（命名管道）"},
        {"folder", directory, true, "不是普通文件（文件夹）"},
        {"device by path", QStringLiteral("/dev/zero"), false, "不是普通文件（字符设备）"},
        {"missing", folder + QStringLiteral("/missing.kova"), true, "文件不存在"},
        {"missing by path", folder + QStringLiteral("/missing.kova"), false, "文件不存在"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mDialogs.mlRequests.clear();
        if (c.byDialog) {
            mDialogs.mlPaths << c.path;
            mWindow->form().actionOpenFile->trigger();
        } else {
            ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, c.path)));
        }
        const QStringList texts = mDialogs.texts();
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_TRUE(texts.last().contains(QString::fromUtf8(c.expected))) << texts.last().toStdString();
        EXPECT_EQ(gDB.databaseName(), file);
        EXPECT_TRUE(gDB.isOpen());
        EXPECT_EQ(gpScene->mlGLink.size(), links);
        EXPECT_EQ(mWindow->windowTitle(), title);
    }
    QFile::remove(pipe);
}

// The folder the New and Open dialogs start in is remembered per workspace: another workspace's
// dialogs start in their own data folder, and going back finds the first workspace's folder again.
TEST_F(MainWindowFilesTest, RememberedFoldersBelongToTheirWorkspace)
{
    const QString base = FileHelper::appDir();
    const QString first = kovatest::tempRoot() + QStringLiteral("/workspace-a/");
    const QString second = kovatest::tempRoot() + QStringLiteral("/workspace-b/");
    ASSERT_TRUE(QDir().mkpath(first + QStringLiteral("nets")));
    ASSERT_TRUE(QDir().mkpath(second));
    FileHelper::setBaseDirPath(first);
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "createTmpNetFile"));
    gNet.config()->scale = 1;
    ASSERT_TRUE(samplenets::buildCrossroads(mNetScope->host().netInterface()).ok());
    const QString file = first + QStringLiteral("nets/remembered.kova");
    mDialogs.mlPaths << file;
    mWindow->form().actionSave->trigger();
    ASSERT_EQ(gDB.databaseName(), file);
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, file)));

    auto openDialogFolder = [this] {
        mDialogs.mlRequests.clear();
        mDialogs.mlPaths << QString(); // the dialog cancelled
        mWindow->form().actionOpenFile->trigger();
        for (const KovaDialogRequest& r : mDialogs.mlRequests)
            if (r.kind == KovaDialogRequest::OpenFile)
                return QDir::cleanPath(r.dir);
        return QStringLiteral("no open dialog");
    };
    EXPECT_EQ(openDialogFolder(), QDir::cleanPath(first + QStringLiteral("nets")));
    FileHelper::setBaseDirPath(second);
    EXPECT_EQ(openDialogFolder(), QDir::cleanPath(FileHelper::dataDir()));
    FileHelper::setBaseDirPath(first);
    EXPECT_EQ(openDialogFolder(), QDir::cleanPath(first + QStringLiteral("nets")));
    FileHelper::setBaseDirPath(base);
}

// Networks whose names share the part up to the first dot keep their own backups: saving
// "road.kova" ten times prunes only its own, never those of "road_v2.kova" or "road.b.kova".
TEST_F(MainWindowFilesTest, SavingANetworkKeepsTheBackupsOfNetworksWithSimilarNames)
{
    const QString folder = QDir::cleanPath(FileHelper::dataDir());
    const QString backups = QDir::cleanPath(FileHelper::backupDir());
    const QDateTime old = QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5));
    QStringList others;
    for (const char* name : {"road_v2.kova", "road.b.kova", "road.kova.kova"}) {
        for (int i = 0; i < 12; ++i) {
            const QString backup =
                NetFileSafety::backupPath(folder + QLatin1Char('/') + QLatin1String(name), backups, old.addSecs(i));
            QFile file(backup);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(name);
            ASSERT_TRUE(file.setFileTime(old.addSecs(i), QFileDevice::FileModificationTime));
            others << backup;
        }
    }

    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "createTmpNetFile"));
    gNet.config()->scale = 1;
    ASSERT_TRUE(samplenets::buildCrossroads(mNetScope->host().netInterface()).ok());
    const QString file = folder + QStringLiteral("/road.kova");
    mDialogs.mlPaths << folder + QStringLiteral("/road");
    mWindow->form().actionSave->trigger();
    ASSERT_EQ(gDB.databaseName(), file) << mDialogs.texts().join(QLatin1Char('|')).toStdString();
    // Older backups of road.kova itself, then saves that each make one more and prune to ten.
    for (int i = 0; i < 12; ++i) {
        const QString own = NetFileSafety::backupPath(file, backups, old.addSecs(100 + i));
        ASSERT_TRUE(QFile::copy(file, own));
        QFile touched(own);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touched.setFileTime(old.addSecs(100 + i), QFileDevice::FileModificationTime));
    }
    gpScene->removeGLink(gpScene->mlGLink.last(), nullptr, true, false);
    mWindow->form().actionSave->trigger();

    EXPECT_EQ(NetFileSafety::backupsOf(file, backups).size(), 10);
    for (const QString& backup : others)
        EXPECT_TRUE(QFileInfo::exists(backup)) << backup.toStdString();
    EXPECT_EQ(NetFileSafety::backupsOf(folder + QStringLiteral("/road_v2.kova"), backups).size(), 12);
    EXPECT_EQ(NetFileSafety::backupsOf(folder + QStringLiteral("/road.b.kova"), backups).size(), 12);
}

} // namespace winiotest
