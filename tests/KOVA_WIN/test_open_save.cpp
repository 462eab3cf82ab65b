// Opening and saving network files: a network built in a file made from the template, saved
// and opened again is the same network; a save is one transaction that a failure leaves
// without a trace; rows of kinds this build does not load stay; backups rotate at ten; only
// this process's temporary networks are cleaned up; files and result folders keep usable
// permissions.
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

#include "DbSchema.h"
#include "FileHelper.h"
#include "GLink.h"
#include "KovaSimuGlobals.h"
#include "KovaTestDiskLimit.h"
#include "KovaTestRecordDump.h"
#include "KovaTestRunSettings.h"
#include "LayerDbInfo.h"
#include "LayerStore.h"
#include "Link.h"
#include "NetFileCommands.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "SimulateConfiguration.h"
#include "WinIoFixture.h"

namespace winiotest {

class OpenSaveTest : public WinIoFixture
{};

TEST_F(OpenSaveTest, ASavedCrossroadsOpensAgainAsTheSameNetworkWithItsSettings)
{
    kovatest::runSettings().recordTrace = true;
    const NetworkCounts saved = saveCrossroads();
    ASSERT_GT(saved.links, 0);
    ASSERT_GT(saved.collectors, 0);
    ASSERT_GT(saved.travelDetectors, 0);
    ASSERT_GT(saved.routings, 0);
    ASSERT_GT(saved.routingLanePairs, 0);

    kovatest::runSettings().recordTrace = false;
    ASSERT_TRUE(reopen(mPath));
    EXPECT_EQ(sceneCounts(), saved);
    EXPECT_TRUE(kovatest::runSettings().recordTrace);
    EXPECT_EQ(gDB.databaseName(), mPath);
    EXPECT_TRUE(mDialogs.mlRequests.isEmpty()) << mDialogs.texts().join(QLatin1Char('|')).toStdString();

    // Edited and saved again through the save of the main window: the file holds the edit.
    GLink* removed = gpScene->mlGLink.takeLast();
    const long removedId = removed->id();
    const NetFileCommands::SaveOutcome outcome = NetFileCommands::saveNetData(nullptr, false, false);
    EXPECT_TRUE(outcome.passedChecks);
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(rowsInFile(mPath, QStringLiteral("Link")), saved.links - 1);
    gpScene->mlGLink.append(removed);
    ASSERT_TRUE(reopen(mPath));
    EXPECT_EQ(gpScene->mlGLink.size(), saved.links - 1);
    EXPECT_EQ(gpScene->findGLinkByLinkID(removedId), nullptr);
}

TEST_F(OpenSaveTest, AFailedSaveLeavesTheStoredNetworkWholeAndReportsIt)
{
    const NetworkCounts saved = saveCrossroads();
    const int storedConnectors = rowsInFile(mPath, QStringLiteral("Connector"));
    ASSERT_EQ(storedConnectors, saved.connectors);

    // A link whose id could not be allocated is refused, and with it the whole save: nothing
    // of the half-written network reaches the file.
    GLink* link = gpScene->mlGLink.last();
    const long id = link->mpLink->linkID;
    link->mpLink->linkID = -1;
    gpScene->mlGLink.removeFirst(); // a change that would show if anything were written
    EXPECT_FALSE(gpSaveDataWatcherWindow->writeNet(gDB, gNet.id(), false));
    link->mpLink->linkID = id;

    EXPECT_EQ(rowsInFile(mPath, QStringLiteral("Link")), saved.links);
    EXPECT_EQ(rowsInFile(mPath, QStringLiteral("Connector")), storedConnectors);
    const QStringList texts = mDialogs.texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts.at(0).contains(QLatin1String("allocation failed")));
    EXPECT_EQ(texts.at(1).toStdString(),
              QStringLiteral("在保存数据过程中发生错误，未能保存！路网文件中的数据未作任何改动，仍是上次保存的路网。")
                  .toStdString());
}

// The main window's Save when the file cannot take it: the disk fills up amid the save, another
// program changed the file or holds it locked, the file is gone. Each box says what happened, never that the file
// holds another version, nor that reopening recovers data it does not; the file's network rows
// stay as they were.
TEST_F(OpenSaveTest, ASaveTheFileCannotTakeSaysWhatHappenedAndLeavesTheFile)
{
    struct Case
    {
        const char* name;
        qint64 roomLeft; // bytes the disk still takes; -1: no limit; below -1: the file's own growth only
        std::function<void(const QString&)> before; // what happens to the file after the open
        QStringList boxes;                          // the beginnings of the boxes, in order
        std::function<void()> after = [] {};        // what ends the other program's part
    };
    // Another program that keeps a write open on the file holds it locked until it ends it.
    const QString holder = QStringLiteral("other-program");
    const auto holdLocked = [holder](const QString& path) {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holder);
        other.setDatabaseName(path);
        ASSERT_TRUE(other.open());
        ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("begin exclusive")));
    };
    const auto release = [holder] {
        {
            QSqlDatabase other = QSqlDatabase::database(holder, false);
            QSqlQuery(other).exec(QStringLiteral("rollback"));
            other.close();
        }
        QSqlDatabase::removeDatabase(holder);
    };
    const Case cases[] = {
        {"the disk fills up during the save",
         64 << 10,
         [](const QString&) {},
         {QStringLiteral("database or disk is full"),
          QStringLiteral("磁盘空间已满，未能保存！路网文件中的数据未作任何改动，仍是上次保存的路网。")}},
        // A small page cache writes the save's pages into the file amid the statements: the disk
        // fills up there (the journal written whole), where SQLite ends the transaction by itself.
        {"the file's own pages meet the full disk",
         -(16 << 10),
         [](const QString&) { ASSERT_TRUE(QSqlQuery(gDB).exec(QStringLiteral("PRAGMA cache_size = 10"))); },
         {QStringLiteral("database or disk is full"),
          QStringLiteral("磁盘空间已满，未能保存！路网文件中的数据未作任何改动，仍是上次保存的路网。")}},
        {"the disk is full before the save",
         0,
         [](const QString&) {},
         {QStringLiteral("磁盘空间已满，无法保存！路网文件未作任何改动。")}},
        {"another program changed the file (the user declines)",
         -1,
         [](const QString& path) {
             QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
             other.setDatabaseName(path);
             ASSERT_TRUE(other.open());
             ASSERT_TRUE(QSqlQuery(other).exec(QStringLiteral("update Link set LinkName = 'other'")));
             other.close();
             other = QSqlDatabase();
             QSqlDatabase::removeDatabase(QStringLiteral("other"));
         },
         {QStringLiteral("路网文件“%1”在打开之后已被另一程序修改。")}},
        {"the file was deleted",
         -1,
         [](const QString& path) { ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".gone"))); },
         {QStringLiteral("路网文件“%1”已不存在（已被删除或移走），无法保存！")}},
        {"another program holds the file locked",
         -1,
         holdLocked,
         {QStringLiteral(
             "路网文件“%1”正被另一程序占用（已锁定），无法保存！路网文件未作任何改动。请在该程序关闭此文件后再试。")},
         release},
    };
    saveCrossroads();
    gDB.close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kovatest::DiskLimit disk;
        ASSERT_TRUE(reopen(mPath));
        NetInterface* netif = mNetScope->host().netInterface();
        for (int i = 0; i < 200; ++i)
            ASSERT_NE(netif->createLink({QPointF(i * 10.0, 3000), QPointF(i * 10.0, 3100)}, 2), nullptr);
        const QStringList before = recorddump::dumpDatabaseFile(mPath, {QStringLiteral("Logger")});
        c.before(mPath);
        mDialogs.mlRequests.clear();
        if (c.roomLeft < -1)
            disk.arm(-c.roomLeft, true);
        else
            disk.arm(c.roomLeft);
        const NetFileCommands::SaveOutcome outcome = NetFileCommands::saveNetData(nullptr, false, false);
        disk.disarm();
        c.after();
        EXPECT_FALSE(outcome.saved);
        const QStringList texts = mDialogs.texts();
        ASSERT_EQ(texts.size(), c.boxes.size()) << qPrintable(texts.join('\n'));
        for (int i = 0; i < texts.size(); ++i) {
            EXPECT_TRUE(texts.at(i).contains(c.boxes.at(i).arg(mPath))) << qPrintable(texts.at(i));
            EXPECT_FALSE(texts.at(i).contains(QStringLiteral("版本较高"))) << qPrintable(texts.at(i));
            EXPECT_FALSE(texts.at(i).contains(QStringLiteral("可重新打开文件"))) << qPrintable(texts.at(i));
        }
        gpScene->init();
        gDB.close();
        if (!QFileInfo::exists(mPath))
            ASSERT_TRUE(QFile::rename(mPath + QStringLiteral(".gone"), mPath));
        // The other program's change stays (the names it wrote are not compared).
        const QRegularExpression names(QStringLiteral("\\|LinkName=[^|]*\\|"));
        const QStringList after =
            recorddump::dumpDatabaseFile(mPath, {QStringLiteral("Logger")}).replaceInStrings(names, QStringLiteral("|"));
        const QStringList expected = QStringList(before).replaceInStrings(names, QStringLiteral("|"));
        recorddump::expectSameDump(expected, after, QStringLiteral("the file after the save"));
    }
}

TEST_F(OpenSaveTest, RowsOfKindsNotLoadedSurviveASaveWithoutThePedestrianModel)
{
    saveCrossroads();
    LayerDbInfo layer;
    layer.id = 7;
    layer.name = QStringLiteral("基础7");
    ASSERT_TRUE(NetworkStores(gDB, gNet.id()).layerStore().insertLayerInfo(layer, true).recorded());
    QSqlQuery insert(gDB);
    ASSERT_TRUE(insert.exec(QStringLiteral("insert into PedestrianPathEndPoint (pedestrianPathEndPointId, areaId, pos) "
                                           "values (40, 1, x'00')")))
        << insert.lastError().text().toStdString();
    ASSERT_TRUE(insert.exec(QStringLiteral("insert into PedestrianPath (pedestrianPathId, pedestrianPathStartPointId, "
                                           "pedestrianPathEndPointId) values (41, 39, 40)")))
        << insert.lastError().text().toStdString();
    const int layers = rowsInFile(mPath, QStringLiteral("LayerInfo"));
    const int paths = rowsInFile(mPath, QStringLiteral("PedestrianPath"));
    ASSERT_GE(layers, 1);
    ASSERT_GE(paths, 1);

    ASSERT_TRUE(gpSaveDataWatcherWindow->writeNet(gDB, gNet.id(), true));
    EXPECT_EQ(rowsInFile(mPath, QStringLiteral("LayerInfo")), layers);
    EXPECT_EQ(rowsInFile(mPath, QStringLiteral("PedestrianPath")), paths);
    // Saved twice: still once each.
    ASSERT_TRUE(gpSaveDataWatcherWindow->writeNet(gDB, gNet.id(), true));
    EXPECT_EQ(rowsInFile(mPath, QStringLiteral("LayerInfo")), layers);
}

TEST_F(OpenSaveTest, ASaveOfAMultiNetworkFileAddsAWholeVersionCopyOfTheNetwork)
{
    gDB.close();
    const QString path = QFileInfo(mPath).absolutePath() + QStringLiteral("/multi.kova");
    QString error;
    ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::MultiNetwork), path, &error))
        << error.toStdString();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    ASSERT_GE(NetworkFile::ofOpenNetwork().schemaVersion(), 6);
    gsDbPath = path;
    gNet.config()->scale = 1;
    // Two roads (the copy of connector areas is left out here: their key is not per network).
    NetInterface* netif = mNetScope->host().netInterface();
    ASSERT_NE(netif->createLink({QPointF(0, 0), QPointF(200, 0)}, 2), nullptr);
    ASSERT_NE(netif->createLink({QPointF(0, 50), QPointF(200, 50)}, 3), nullptr);
    const int links = gpScene->mlGLink.size();
    ASSERT_EQ(links, 2);

    ASSERT_TRUE(gpSaveDataWatcherWindow->saveNet()) << mDialogs.texts().join(QLatin1Char('|')).toStdString();
    // The network and its copy under the next free id.
    EXPECT_EQ(rowsInFile(path, QStringLiteral("Net")), 2) << mDialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rowsInFile(path, QStringLiteral("Link")), 2 * links);
}

// ---------------------------------------------------------------------------------------------
// Backups
// ---------------------------------------------------------------------------------------------

TEST(NetBackupNames, BelongToTheNetworkByItsWholeFileNameAndAStamp)
{
    const QString folder = kovatest::tempRoot() + QStringLiteral("/backups");
    QDir().mkpath(folder);
    const struct
    {
        const char* name;
        bool belongs;
    } cases[] = {
        {"B.old.kova_20260304050607.backup", true},
        {"B.old.kova_20260304050607.BACKUP", false},
        {"B.old.kova_2026030405060.backup", false}, // 13 digits
        {"B.old.kova_2026030405060x.backup", false},
        {"B.old.kova_.backup", false},
        {"B_20260304050607.backup", false}, // up to the first dot only: another file's as well
        {"B.old.kova.backup", false},
        {"AB.old.kova_20260304050607.backup", false},
        {"B.other.kova_20260304050607.backup", false},
        {"B.old.kova_20260304050607.kova", false},
    };
    for (const auto& c : cases) {
        QFile file(folder + QLatin1Char('/') + QString::fromLatin1(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QStringList found = NetFileSafety::backupsOf(QStringLiteral("/nets/B.old.kova"), folder);
    for (const auto& c : cases)
        EXPECT_EQ(found.contains(folder + QLatin1Char('/') + QString::fromLatin1(c.name)), c.belongs) << c.name;
    EXPECT_EQ(NetFileSafety::backupPath(QStringLiteral("/nets/net.old.kova"), folder,
                                        QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))),
              folder + QStringLiteral("/net.old.kova_20260304050607.backup"));
}

TEST_F(OpenSaveTest, ASaveKeepsTheTenNewestBackupsOfTheNetwork)
{
    saveCrossroads();
    const QString folder = QDir::cleanPath(FileHelper::backupDir());
    const QDateTime now = QDateTime::currentDateTime();
    // Eleven older backups, one hour apart, the oldest first; and one of another network.
    QStringList older;
    for (int i = 0; i < 11; ++i) {
        const QString path = NetFileSafety::backupPath(mPath, folder, now.addSecs(-3600 * (20 - i)));
        ASSERT_TRUE(QFile::copy(mPath, path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(now.addSecs(-3600 * (20 - i)), QFileDevice::FileModificationTime));
        older << path;
    }
    const QString other = NetFileSafety::backupPath(folder + QStringLiteral("/othernet.kova"), folder, now.addSecs(-7200));
    ASSERT_TRUE(QFile::copy(mPath, other));

    const NetFileCommands::SaveOutcome outcome = NetFileCommands::saveNetData(nullptr, false, false, now);
    ASSERT_TRUE(outcome.saved);
    const QStringList backups = NetFileSafety::backupsOf(mPath, folder);
    EXPECT_EQ(backups.size(), 10);
    EXPECT_FALSE(QFileInfo::exists(older.at(0)));
    EXPECT_FALSE(QFileInfo::exists(older.at(1)));
    for (int i = 2; i < 11; ++i)
        EXPECT_TRUE(QFileInfo::exists(older.at(i))) << i;
    EXPECT_TRUE(QFileInfo::exists(other));
    const QString made = NetFileSafety::backupPath(mPath, folder, now);
    ASSERT_TRUE(backups.contains(made));
    // A whole copy of the network as it was before this save (a file of the current schema
    // is stored with a plain header).
    EXPECT_EQ(rowsInFile(made, QStringLiteral("Link")), rowsInFile(mPath, QStringLiteral("Link")));
    // A second save in the same second makes no second backup of that second.
    EXPECT_TRUE(NetFileCommands::saveNetData(nullptr, false, false, now).saved);
    EXPECT_EQ(NetFileSafety::backupsOf(mPath, folder).size(), 10);
}

TEST_F(OpenSaveTest, SavesAreRefusedOrRedirectedBeforeAnythingIsWritten)
{
    saveCrossroads();
    const int links = rowsInFile(mPath, QStringLiteral("Link"));
    gpScene->mlGLink.removeLast();

    // Flows changed by a plug-in during a run are not saved.
    const NetFileCommands::SaveOutcome refused = NetFileCommands::saveNetData(nullptr, false, true);
    EXPECT_FALSE(refused.passedChecks);
    EXPECT_EQ(mDialogs.texts(), QStringList{QStringLiteral("部分数据被动态设置，不能保存！")});
    EXPECT_EQ(rowsInFile(mPath, QStringLiteral("Link")), links);

    // A cancelled Save As writes nothing at all: no log row, no backup. The save still counts as
    // ended (the window announces it).
    const int logRows = rowsInFile(mPath, QStringLiteral("Logger"));
    const NetFileCommands::SaveOutcome cancelled = NetFileCommands::saveNetData(nullptr, true, false);
    EXPECT_TRUE(cancelled.passedChecks);
    EXPECT_FALSE(cancelled.recentToUpdate);
    EXPECT_FALSE(cancelled.saved);
    EXPECT_EQ(rowsInFile(mPath, QStringLiteral("Link")), links);
    EXPECT_EQ(rowsInFile(mPath, QStringLiteral("Logger")), logRows);
    EXPECT_EQ(NetFileSafety::backupsOf(mPath, FileHelper::backupDir()).size(), 0);
}

// ---------------------------------------------------------------------------------------------
// Temporary networks and permissions
// ---------------------------------------------------------------------------------------------

TEST_F(OpenSaveTest, TemporaryNetworksOfAnotherInstanceSurviveTheCleanUp)
{
    const QString temp = QDir::cleanPath(FileHelper::tempDir());
    // Another instance's open temporary network, and a folder.
    const QString others = temp + QStringLiteral("/Net001.tmp");
    ASSERT_TRUE(QFile::copy(mPath, others));
    QDir().mkpath(temp + QStringLiteral("/sub"));

    const QString first = NetFileCommands::makeTemporaryNetFile();
    ASSERT_EQ(first, temp + QStringLiteral("/Net002.tmp"));
    {
        QSqlDatabase mark = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("winio_mark"));
        mark.setDatabaseName(first);
        ASSERT_TRUE(mark.open());
        QSqlQuery(mark).exec(QStringLiteral("create table Marker (x integer)"));
        mark.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("winio_mark"));
    ASSERT_EQ(rowsInFile(first, QStringLiteral("Marker")), 0);

    ASSERT_TRUE(NetFileCommands::createTmpNetFile(nullptr));
    // This process's earlier temporary network was removed (its name is free again and taken
    // by a fresh copy); the other instance's file and the folder stay.
    EXPECT_EQ(gDB.databaseName(), first);
    EXPECT_EQ(rowsInFile(first, QStringLiteral("Marker")), -1);
    EXPECT_EQ(NetFileCommands::ownTemporaryFiles(), QStringList{first});
    EXPECT_TRUE(QFileInfo::exists(others));
    EXPECT_EQ(rowsInFile(others, QStringLiteral("Link")), 0);
    EXPECT_TRUE(QFileInfo(temp + QStringLiteral("/sub")).isDir());
    EXPECT_TRUE(NetFileSafety::isTemporaryNetwork(gDB.databaseName()));

    // Our file removed by someone else and the name taken by another instance: that file is
    // not ours, it stays, and the next name is used.
    gDB.close();
    ASSERT_TRUE(QFile::remove(first));
    ASSERT_TRUE(QFile::copy(others, first));
    EXPECT_EQ(NetFileCommands::makeTemporaryNetFile().toStdString(),
              (temp + QStringLiteral("/Net003.tmp")).toStdString());
    EXPECT_TRUE(QFileInfo::exists(first));
}

TEST_F(OpenSaveTest, NetworkFilesAndResultFoldersKeepUsablePermissions)
{
    saveCrossroads();
    gDB.close();
    // A read-only network file is made writable for its owner, and never unreadable.
    ASSERT_TRUE(QFile::setPermissions(mPath, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(reopen(mPath));
    const QFileDevice::Permissions mode = QFileInfo(mPath).permissions();
    EXPECT_TRUE(mode & QFileDevice::ReadOwner);
    EXPECT_TRUE(mode & QFileDevice::WriteOwner);
    EXPECT_TRUE(mode & QFileDevice::ReadGroup);
    EXPECT_FALSE(mode & QFileDevice::WriteOther);

    // Folders of results and snapshots can be entered (execute bit) and written.
    for (const QString& folder :
         {FileHelper::simuReusltDir(QStringLiteral("20260101120000"), QStringLiteral("network.kova"), QString()),
          FileHelper::snapshotDir(QStringLiteral("20260101120000"), QStringLiteral("network.kova"), QString())}) {
        const QFileDevice::Permissions bits = QFileInfo(folder).permissions();
        EXPECT_TRUE(bits & QFileDevice::ExeOwner) << folder.toStdString();
        EXPECT_TRUE(bits & QFileDevice::ReadOwner) << folder.toStdString();
        EXPECT_TRUE(bits & QFileDevice::WriteOwner) << folder.toStdString();
        EXPECT_TRUE(QFileInfo(QFileInfo(folder).absolutePath()).permissions() & QFileDevice::ExeOwner);
    }
}

} // namespace winiotest
