// Save As: the network goes into a new file that becomes the open network, the file that was
// open keeps what it held, an existing file is never replaced, and a Save As that wrote
// nothing does not report success. Also the header toggles of the loader's entry points.
#include <QFile>
#include <QFileInfo>

#include "FileHelper.h"
#include "GLink.h"
#include "NetFileCommands.h"
#include "NetworkFile.h"
#include "WinIoFixture.h"

namespace winiotest {

class SaveAsTest : public WinIoFixture
{
protected:
    QString folder() const { return QFileInfo(mPath).absolutePath(); }
};

TEST(SaveAsNames, AnExistingTargetGetsTheFirstFreeCopyName)
{
    const QString dir = kovatest::tempRoot() + QStringLiteral("/names");
    QDir().mkpath(dir);
    auto touch = [&dir](const char* name) {
        QFile file(dir + QLatin1Char('/') + QString::fromUtf8(name));
        return file.open(QIODevice::WriteOnly);
    };
    ASSERT_TRUE(touch("a.kova"));
    ASSERT_TRUE(touch("x.tar.kova"));
    const struct
    {
        const char* chosen;
        const char* expected;
    } cases[] = {
        {"b.kova", "b.kova"},
        {"a.kova", "a-副本1.kova"},
        {"x.tar.kova", "x-副本1.tar.kova"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveDataWatcherWindow::uniqueCopyPath(dir + QLatin1Char('/') + QString::fromUtf8(c.chosen)),
                  dir + QLatin1Char('/') + QString::fromUtf8(c.expected))
            << c.chosen;
    ASSERT_TRUE(touch("a-副本1.kova"));
    EXPECT_EQ(SaveDataWatcherWindow::uniqueCopyPath(dir + QStringLiteral("/a.kova")),
              dir + QStringLiteral("/a-副本2.kova"));
    EXPECT_EQ(NetFileSafety::normalisedNetPath(QStringLiteral("C:\\nets\\new")), QStringLiteral("C:/nets/new.kova"));
}

TEST_F(SaveAsTest, TheNewFileHoldsTheEditAndBecomesOpenWhileTheSourceKeepsItsNetwork)
{
    const NetworkCounts saved = saveCrossroads();
    // The user's edit since the last save: a link leaves the network (the scene keeps the item on
    // its removed list, which it releases).
    gpScene->mlRemovedGLink.append(gpScene->mlGLink.takeLast());

    // The chosen name exists already: the copy takes the first free "-副本" name.
    const QString chosen = folder() + QStringLiteral("/target");
    ASSERT_TRUE(QFile::copy(mPath, chosen + QStringLiteral(".kova")));
    mDialogs.mlPaths << chosen;
    const NetFileCommands::SaveOutcome outcome = NetFileCommands::saveNetData(nullptr, true, false);
    ASSERT_TRUE(outcome.saved) << mDialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(outcome.fileChanged);

    const QString target = folder() + QStringLiteral("/target-副本1.kova");
    EXPECT_EQ(gDB.databaseName(), target);
    EXPECT_EQ(gpScene->mlGLink.size(), saved.links - 1);
    EXPECT_EQ(rowsInFile(target, QStringLiteral("Link")), saved.links - 1);
    // The source holds its last saved network (its log row of this save aside, it is
    // scrambled again now that another network is open).
    gDB.close();
    ASSERT_TRUE(reopen(mPath));
    EXPECT_EQ(sceneCounts(), saved);
    // No work copy is left beside the target.
    const QStringList left =
        QDir(folder()).entryList(QStringList{QStringLiteral("*.part")}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
}

TEST_F(SaveAsTest, ASaveAsThatCannotWriteItsFileReportsFailureAndKeepsTheOpenNetwork)
{
    const NetworkCounts saved = saveCrossroads();
    const QString missingFolder = folder() + QStringLiteral("/no/such/folder/copy.kova");
    EXPECT_FALSE(gpSaveDataWatcherWindow->saveNetAs(missingFolder));
    EXPECT_FALSE(QFileInfo::exists(missingFolder));
    EXPECT_EQ(gDB.databaseName(), mPath);
    EXPECT_EQ(rowsInFile(mPath, QStringLiteral("Link")), saved.links);
    EXPECT_FALSE(mDialogs.texts().isEmpty());

    mDialogs.mlRequests.clear();
    EXPECT_FALSE(gpSaveDataWatcherWindow->saveNetAs(QString()));
    EXPECT_EQ(mDialogs.texts(), QStringList{QStringLiteral("另存文件失败")});
}

TEST_F(SaveAsTest, ATemporaryNetworkIsAlwaysSavedUnderANameOfItsOwn)
{
    ASSERT_TRUE(NetFileCommands::createTmpNetFile(nullptr));
    const QString temporary = gDB.databaseName();
    ASSERT_TRUE(NetFileSafety::isTemporaryNetwork(temporary));
    const samplenets::SampleNetwork net = samplenets::buildCrossroads(mNetScope->host().netInterface());
    ASSERT_TRUE(net.ok()) << net.error.toStdString();
    const int links = gpScene->mlGLink.size();

    const QString chosen = folder() + QStringLiteral("/from-temporary.kova");
    mDialogs.mlPaths << chosen;
    const NetFileCommands::SaveOutcome outcome = NetFileCommands::saveNetData(nullptr, false, false);
    ASSERT_TRUE(outcome.saved);
    EXPECT_EQ(gDB.databaseName(), chosen);
    EXPECT_EQ(rowsInFile(chosen, QStringLiteral("Link")), links);
    // A temporary network gets no backup.
    EXPECT_TRUE(NetFileSafety::backupsOf(temporary, FileHelper::backupDir()).isEmpty());
}

TEST_F(SaveAsTest, AScrambledFileOpensAndAFileNoKeyOpensKeepsItsBytes)
{
    const NetworkCounts saved = saveCrossroads();
    gDB.close();
    // A second-generation file: stored with its header scrambled.
    NetworkFile::ofOpenNetwork().setSchemaVersion(2);
    ASSERT_TRUE(NetFileSafety::scrambleFileSafely(gDB, mPath));
    ASSERT_EQ(rowsInFile(mPath, QStringLiteral("Link")), -1);
    ASSERT_TRUE(reopen(mPath));
    EXPECT_EQ(sceneCounts(), saved);
    // Open, the file is plain.
    EXPECT_EQ(rowsInFile(mPath, QStringLiteral("Link")), saved.links);

    const QString junk = folder() + QStringLiteral("/junk.kova");
    QByteArray bytes(4096, 'x');
    {
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    mDialogs.mlRequests.clear();
    EXPECT_FALSE(reopen(junk));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    ASSERT_FALSE(mDialogs.texts().isEmpty());
    // Refused by the read's probe before anything of it is opened.
    EXPECT_TRUE(mDialogs.texts().first().contains(QStringLiteral("不是路网文件"))) << mDialogs.texts().first().toStdString();
}

} // namespace winiotest
