// The user's path through the main window's file commands: a temporary network is edited and
// saved under a name of its own, edited and saved again (a backup of the file is kept), the
// network is closed without saving and the file opened again by its path.
#include <QAction>
#include <QTabWidget>

#include "FileHelper.h"
#include "GLink.h"
#include "KOVA.h"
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

    RecordingDialogs mDialogs;
    std::unique_ptr<kovatest::NetInterfaceScope> mNetScope;
    KOVA* mWindow = nullptr;
};

TEST_F(MainWindowFilesTest, ATemporaryNetworkIsSavedEditedClosedAndOpenedAgain)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(mWindow, "createTmpNetFile"));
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

    // Closed (the save question answered No): an empty temporary network, Run disabled.
    mDialogs.mlRequests.clear();
    mWindow->form().actionClose->trigger();
    EXPECT_TRUE(mDialogs.texts().contains(QStringLiteral("是否保存数据")));
    EXPECT_TRUE(NetFileSafety::isTemporaryNetwork(gDB.databaseName()));
    EXPECT_TRUE(gpScene->mlGLink.isEmpty());
    EXPECT_FALSE(mWindow->form().actionRun->isEnabled());
    EXPECT_EQ(mWindow->tabWidget()->currentIndex(), 0);

    // Opened again by its path.
    int opened = 0;
    QObject::connect(mWindow, &KOVA::forOpenNetFile, [&opened] { ++opened; });
    ASSERT_TRUE(QMetaObject::invokeMethod(mWindow, "openFileByPath", Q_ARG(QString, file)));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(gDB.databaseName(), file);
    EXPECT_EQ(gpScene->mlGLink.size(), built.links - 1);
    EXPECT_EQ(gpScene->mlGConnector.size(), connectors);
    EXPECT_EQ(rowsInFile(file, QStringLiteral("Connector")), connectors);
    EXPECT_TRUE(mWindow->form().actionRun->isEnabled());
    EXPECT_EQ(mWindow->tabWidget()->currentIndex(), mWindow->tabWidget()->count() > 1 ? 1 : 0);
    EXPECT_EQ(mWindow->netFilePath(), file);

    // Scripts and plug-ins save through the network interface and learn the real outcome.
    NetInterfaceApp scripts(mWindow);
    EXPECT_TRUE(scripts.saveRoadNet());
    mWindow->form().actionClose->trigger(); // a temporary network: its save asks for a name
    EXPECT_FALSE(scripts.saveRoadNet());    // the question is cancelled: nothing was saved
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

    ASSERT_TRUE(QMetaObject::invokeMethod(mWindow, "createTmpNetFile"));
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
