// A process killed at any point of a save or a Save As leaves the old network or the new one
// readable, never a broken file. The test runs this executable again as a child that opens a
// saved crossroads, removes one link, saves, and kills itself (SIGKILL) at a numbered point
// of the save; the parent then reads the files as another program would.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

#include "FileHelper.h"
#include "GLink.h"
#include "NetFileCommands.h"
#include "NetFileScramble.h"
#include "NetworkFile.h"
#include "WinIoFixture.h"

namespace winiotest {

namespace {

const char* const kKillAtVariable = "KOVA_WINIO_KILL_AT";
const char* const kKillFileVariable = "KOVA_WINIO_KILL_FILE";
const char* const kKillModeVariable = "KOVA_WINIO_KILL_MODE"; // "save", "saveas" or "toggle"

// Links of the network stored in the file, whether its header is plain or scrambled; -1 when
// it reads as neither.
int storedLinks(const QString& path)
{
    const int plain = rowsInFile(path, QStringLiteral("Link"));
    if (plain >= 0 || !QFileInfo::exists(path))
        return plain;
    const QString copy = path + QStringLiteral(".unscrambled");
    QFile::remove(copy);
    if (!QFile::copy(path, copy) || !NetFileScramble::toggleByKey1(copy, NetworkFile::ofOpenNetwork().schemaVersion()))
        return -1;
    const int rows = rowsInFile(copy, QStringLiteral("Link"));
    QFile::remove(copy);
    return rows;
}

} // namespace

class KilledSaveChild : public WinIoFixture
{};

// Run plainly, this checks that a save and a Save As pass their points in order. Run as the
// parent's child, it stops the process at the point the parent names.
TEST_F(KilledSaveChild, EditsAndSavesTheNetworkThroughEveryPoint)
{
    const QByteArray killAt = qgetenv(kKillAtVariable);
    const bool child = !killAt.isEmpty();
    QString path = mPath;
    if (child) {
        path = QString::fromLocal8Bit(qgetenv(kKillFileVariable));
        gDB.close();
        ASSERT_TRUE(reopen(path));
    } else {
        saveCrossroads();
    }
    const QByteArray mode = qgetenv(kKillModeVariable);
    const bool saveAs = mode == "saveas";
    QList<int> passed;
    const int stopAt = killAt.toInt();
    NetFileSafety::setKillHook([&passed, stopAt](int point) {
        passed << point;
        if (point == stopAt)
            std::raise(SIGKILL);
    });
    if (mode == "toggle") {
        // A header toggle of a closed file (the second-generation key).
        gDB.close();
        NetFileSafety::toggleHeaderSafely(gDB, path, 2);
        FAIL() << "the toggle never reached point " << stopAt;
    }
    gpScene->mlGLink.removeLast();
    if (saveAs)
        mDialogs.mlPaths << QFileInfo(path).absolutePath() + QStringLiteral("/saved-as.kova");
    const NetFileCommands::SaveOutcome outcome = NetFileCommands::saveNetData(nullptr, saveAs, false);
    ASSERT_FALSE(child) << "the save never reached point " << stopAt;
    EXPECT_TRUE(outcome.saved);
    using namespace NetFileSafety;
    const QList<int> save{BeforeBackup, BackupCopied, BackupDone, TransactionOpen, RowsRemoved, RowsWritten, Committed};
    EXPECT_EQ(passed, save);
}

class KilledSaveTest : public WinIoFixture
{};

TEST_F(KilledSaveTest, AKillAtAnyPointLeavesTheOldOrTheNewNetworkReadable)
{
    const int links = saveCrossroads().links;
    gDB.close();
    using namespace NetFileSafety;
    enum Mode { Save, SaveAs, Toggle };
    const struct
    {
        int point;
        Mode mode;
    } cases[] = {
        {BeforeBackup, Save},        {BackupCopied, Save},  {BackupDone, Save},          {TransactionOpen, Save},
        {RowsRemoved, Save},         {RowsWritten, Save},   {Committed, Save},           {SaveAsCopyMade, SaveAs},
        {TransactionOpen, SaveAs},   {RowsWritten, SaveAs}, {SaveAsCopyWritten, SaveAs}, {SaveAsRenamed, SaveAs},
        {HeaderCopyToggled, Toggle},
    };
    const char* const modeNames[] = {"save", "saveas", "toggle"};
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "point " << c.point << " of " << modeNames[c.mode]);
        const QString folder = kovatest::tempRoot() + QStringLiteral("/killed%1").arg(index++);
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/network.kova");
        ASSERT_TRUE(QFile::copy(mPath, file));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kKillAtVariable), QString::number(c.point));
        env.insert(QString::fromLatin1(kKillFileVariable), file);
        env.insert(QString::fromLatin1(kKillModeVariable), QString::fromLatin1(modeNames[c.mode]));
        startChildCases(child, env, QStringLiteral("KilledSaveChild.*"));
        ASSERT_TRUE(child.waitForFinished(120000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().toStdString();

        const int stored = storedLinks(file);
        if (c.mode == Toggle) {
            // Killed before the toggled copy took the file's name: the file is as it was.
            EXPECT_EQ(rowsInFile(file, QStringLiteral("Link")), links);
        } else if (c.mode == SaveAs) {
            // The source is never written by a Save As; the target is whole or absent.
            EXPECT_EQ(stored, links);
            const QString target = folder + QStringLiteral("/saved-as.kova");
            if (QFileInfo::exists(target))
                EXPECT_EQ(storedLinks(target), links - 1);
        } else {
            EXPECT_TRUE(stored == links || stored == links - 1) << stored;
            if (c.point >= Committed)
                EXPECT_EQ(stored, links - 1);
            if (c.point <= RowsWritten)
                EXPECT_EQ(stored, links);
        }
    }
}

} // namespace winiotest
