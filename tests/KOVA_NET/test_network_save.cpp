// The save of the network document when the file is not what it was. The disk fills up during the
// save: a 200-link network file, 200 links added in memory, saved with only so much room left on
// the disk (and a small page cache, so that pages reach the file amid the save); the save fails, says that the disk is full and that the stored network is unchanged,
// and the file holds byte for byte what it held before (the next open reads the 200 links),
// whatever the room left. Another program changed the file since it was read (a row, or the whole
// file replaced by a rename): the save asks before it overwrites that, and answered No writes
// nothing. The file is gone or its folder cannot be written: the save says so and writes nothing.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <functional>
#include <memory>

#include <sys/mount.h>
#include <unistd.h>

#include "KovaAnsweringDialogs.h"
#include "DbFailureList.h"
#include "DocumentFixture.h"
#include "GraphicsScene.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaTestDiskLimit.h"
#include "KovaTestNetInterface.h"
#include "KovaTestRecordDump.h"
#include "KovaTestSupport.h"
#include "Net.h"
#include "NetworkDocumentObserver.h"
#include "NetworkReader.h"
#include "NetworkSave.h"
#include "NetworkWriter.h"

namespace documentsavetest {

class NoticeRecorder : public NetworkDocumentObserver
{
public:
    void progressTitle(const QString&) override {}
    void progressMessage(const QString&) override {}
    void progressRange(int, int) override {}
    void progressValue(int) override {}
    void notice(const NetworkNotice& notice) override { mlTexts << notice.title + QLatin1Char('|') + notice.text; }

    QStringList mlTexts;
};

QByteArray digestOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// Room left on the disk in bytes; whether the journal's growth counts too (else only the file's).
struct RoomLeft
{
    qint64 bytes;
    bool journalCounts;
};

class FullDiskSaveTest : public nettest::DocumentFixture, public testing::WithParamInterface<RoomLeft>
{
protected:
    // count two-lane links in a row of rows, the first at y.
    void addLinks(int count, double y)
    {
        for (int i = 0; i < count; ++i) {
            const double x = (i % 20) * 60.0;
            const double row = y + (i / 20) * 30.0;
            ASSERT_NE(mHost->net().createLink({QPointF(x, row), QPointF(x + 50, row)}, 2), nullptr) << i;
        }
    }
};

TEST_P(FullDiskSaveTest, LeavesTheFileAsItWasAndSaysTheDiskIsFull)
{
    const QString path = kovatest::tempRoot() + QStringLiteral("/full-disk-save.kova");
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
        ASSERT_TRUE(NetworkReader().readFile(path));
        addLinks(200 - gpScene->mlGLink.size(), 1000);
        ASSERT_EQ(gpScene->mlGLink.size(), 200);
        ASSERT_TRUE(NetworkWriter().write(gDB, gNet.id(), true));
        gpScene->init();
        gDB.close();
    }

    kovatest::DiskLimit disk; // the file system of the connections opened from here on
    ASSERT_TRUE(NetworkReader().readFile(path));
    ASSERT_EQ(gpScene->mlGLink.size(), 200);
    // The ids the new links draw are reserved in the file as they are drawn: the file as the save
    // finds it is the one after the edit.
    addLinks(200, 5000);
    const QStringList rows = recorddump::dumpDatabaseFile(path);
    const QByteArray bytes = digestOfFile(path);

    // A cache of a few pages spills the save's pages into the file long before the commit, as
    // the cache of a large network does: the disk then fills up amid the statements, where SQLite
    // ends the transaction by itself.
    ASSERT_TRUE(QSqlQuery(gDB).exec(QStringLiteral("PRAGMA cache_size = 10")));
    disk.arm(GetParam().bytes, !GetParam().journalCounts);
    NoticeRecorder notices;
    NetworkWriter writer(&notices);
    EXPECT_FALSE(writer.write(gDB, gNet.id(), false));
    EXPECT_GT(disk.refusedWrites(), 0);
    disk.disarm();
    ASSERT_EQ(notices.mlTexts.size(), 2) << qPrintable(notices.mlTexts.join('\n'));
    EXPECT_TRUE(notices.mlTexts.at(0).contains(QStringLiteral("database or disk is full")))
        << qPrintable(notices.mlTexts.at(0));
    // The notice names the write's own failures, which the layer's list holds as well afterwards.
    QStringList failures;
    for (const CallDbResult& failure : writer.failures())
        failures << failure.errorText;
    EXPECT_EQ(notices.mlTexts.at(0), QStringLiteral("错误信息|") + failures.join(QStringLiteral("\r\n")));
    QStringList layers;
    for (const CallDbResult& failure : DbFailureList::snapshot())
        layers << failure.errorText;
    EXPECT_EQ(layers, failures);
    EXPECT_EQ(notices.mlTexts.at(1).toStdString(),
              QStringLiteral("提示信息|磁盘空间已满，未能保存！路网文件中的数据未作任何改动，仍是上次保存的路网。")
                  .toStdString());

    gpScene->init();
    gDB.close();
    recorddump::expectSameDump(rows, recorddump::dumpDatabaseFile(path), QStringLiteral("the file after the save"));
    EXPECT_EQ(digestOfFile(path).toStdString(), bytes.toStdString());
    ASSERT_TRUE(NetworkReader().readFile(path));
    EXPECT_EQ(gpScene->mlGLink.size(), 200);
}

// Room left on the disk: from less than the first pages of the journal to more than the journal
// of the removed rows, so that the disk fills up in the removal, amid the links, amid the other
// kinds and at the commit; and with the journal written whole, so that the file's own pages meet
// the full disk (SQLite then ends the transaction by itself, and every later statement would
// commit on its own).
INSTANTIATE_TEST_SUITE_P(RoomLeft, FullDiskSaveTest,
                         testing::Values(RoomLeft{8 << 10, true}, RoomLeft{32 << 10, true}, RoomLeft{64 << 10, true},
                                         RoomLeft{128 << 10, true}, RoomLeft{256 << 10, true},
                                         RoomLeft{384 << 10, true}, RoomLeft{512 << 10, true},
                                         RoomLeft{768 << 10, true}, RoomLeft{0, false}, RoomLeft{16 << 10, false},
                                         RoomLeft{64 << 10, false}, RoomLeft{128 << 10, false}),
                         [](const testing::TestParamInfo<RoomLeft>& info) {
                             return std::to_string(info.param.bytes >> 10) + "kB" +
                                    (info.param.journalCounts ? "" : "BeyondTheJournal");
                         });

// Runs statements on the file at path through a connection of its own, as another program would.
bool changeAsAnotherProgram(const QString& path, const QStringList& statements)
{
    bool done = true;
    const QString name = QStringLiteral("another_program");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        done = db.open();
        QSqlQuery query(db);
        for (const QString& statement : statements)
            done = done && query.exec(statement);
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

// Another program's copy of the file, made now and changed by it, written over the file in place
// (the inode kept, as cp does) a moment later, its header's change counter (bytes 24-27, and the
// version-valid-for number at 92-95) set to the open file's: SQLite's data version cannot see it.
bool copyWrittenOverInPlace(const QString& path)
{
    const QString other = path + QStringLiteral(".copy");
    QFile::remove(other);
    if (!QFile::copy(path, other) ||
        !changeAsAnotherProgram(other, {QStringLiteral("update Link set LinkName = 'another program'")}))
        return false;
    QFile source(other);
    QFile target(path);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = source.readAll();
    const QByteArray header = target.read(100);
    if (bytes.size() < 100 || header.size() < 100)
        return false;
    bytes.replace(24, 4, header.mid(24, 4));
    bytes.replace(92, 4, header.mid(92, 4));
    const QDateTime modified = QFileInfo(path).lastModified();
    if (!target.seek(0) || target.write(bytes) != bytes.size() || !target.resize(bytes.size()))
        return false;
    // Written later than this process's last write of the file.
    return target.setFileTime(modified.addSecs(2), QFileDevice::FileModificationTime);
}

QString linkNameInFile(const QString& path)
{
    const QStringList rows = recorddump::dumpDatabaseFile(path);
    for (const QString& row : rows)
        if (row.startsWith(QStringLiteral("Link|")) && row.contains(QStringLiteral("another program")))
            return QStringLiteral("another program");
    return QString();
}

struct OtherChangeCase
{
    const char* name;
    // What another program does to the open file at path; false when it could not.
    std::function<bool(const QString& path)> change;
    QString told; // in the question; empty: nothing changed, nothing asked
};

class OtherProgramSaveTest : public nettest::DocumentFixture, public testing::WithParamInterface<OtherChangeCase>
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        KovaDialogService::setInstance(&mDialogs);
        mPath = kovatest::tempRoot() + QStringLiteral("/other-program/network.kova");
        QDir().mkpath(QFileInfo(mPath).absolutePath());
        freshCopy();
    }
    void freshCopy()
    {
        QFile::remove(mPath);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"), mPath));
        QFile::setPermissions(mPath, QFile::ReadOwner | QFile::WriteOwner);
    }
    void TearDown() override
    {
        KovaDialogService::setInstance(nullptr);
        DocumentFixture::TearDown();
    }

    // The save as both hosts run it: the checks, the log row and the write.
    bool save()
    {
        return NetworkSave::mayStart(nullptr, false) &&
               NetworkSave::logAndBackUp(nullptr, QDateTime::currentDateTime()) &&
               NetworkWriter().write(gDB, gNet.id(), false);
    }

    kovatest::AnsweringDialogs mDialogs;
    QString mPath;
};

TEST_P(OtherProgramSaveTest, IsOverwrittenOnlyWhenTheUserAgrees)
{
    const OtherChangeCase& c = GetParam();
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "answered Yes" : "answered No");
        freshCopy();
        ASSERT_TRUE(NetworkReader().readFile(mPath));
        const int links = gpScene->mlGLink.size();
        // This process's own writes between the read and the save are no other program's.
        ASSERT_TRUE(NetworkSave::logAndBackUp(nullptr, QDateTime::currentDateTime()));
        ASSERT_TRUE(mHost->net().createLink({QPointF(0, 900), QPointF(80, 900)}, 1) != nullptr);
        ASSERT_TRUE(c.change(mPath));
        const QStringList changed = recorddump::dumpDatabaseFile(mPath, {QStringLiteral("Logger")});
        mDialogs.boxes.clear();
        mDialogs.answers = {answer};
        const bool saved = save();
        if (c.told.isEmpty()) {
            EXPECT_TRUE(saved);
            EXPECT_TRUE(mDialogs.boxes.isEmpty()) << qPrintable(mDialogs.boxes.join('\n'));
        } else {
            ASSERT_EQ(mDialogs.boxes.size(), 1) << qPrintable(mDialogs.boxes.join('\n'));
            EXPECT_TRUE(mDialogs.boxes.first().contains(c.told)) << qPrintable(mDialogs.boxes.first());
            EXPECT_TRUE(mDialogs.boxes.first().contains(mPath)) << qPrintable(mDialogs.boxes.first());
            EXPECT_EQ(saved, answer == QMessageBox::Yes);
            if (!saved)
                recorddump::expectSameDump(changed,
                                           recorddump::dumpDatabaseFile(mPath, {QStringLiteral("Logger")}),
                                           QStringLiteral("the other program's file after the refused save"));
        }
        gpScene->init();
        gDB.close();
        if (saved) {
            // The file at the path holds this network: the other program's change is gone.
            EXPECT_TRUE(linkNameInFile(mPath).isEmpty());
            ASSERT_TRUE(NetworkReader().readFile(mPath));
            EXPECT_EQ(gpScene->mlGLink.size(), links + 1);
            gpScene->init();
            gDB.close();
        }
        if (c.told.isEmpty())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, OtherProgramSaveTest,
    testing::Values(
        OtherChangeCase{"Nothing", [](const QString&) { return true; }, QString()},
        OtherChangeCase{"ARowChanged",
                        [](const QString& path) {
                            return changeAsAnotherProgram(
                                path, {QStringLiteral("update Link set LinkName = 'another program'")});
                        },
                        QStringLiteral("已被另一程序修改")},
        // Another program writes a whole new file and renames it over the network's.
        OtherChangeCase{"ReplacedByARename",
                        [](const QString& path) {
                            const QString other = path + QStringLiteral(".other");
                            QFile::remove(other);
                            return QFile::copy(path, other) &&
                                   changeAsAnotherProgram(
                                       other, {QStringLiteral("update Link set LinkName = 'another program'")}) &&
                                   std::rename(QFile::encodeName(other).constData(),
                                               QFile::encodeName(path).constData()) == 0;
                        },
                        QStringLiteral("已被另一程序替换")},
        OtherChangeCase{"ACopyWithTheSameChangeCounterWrittenOverInPlace", &copyWrittenOverInPlace,
                        QStringLiteral("已被另一程序替换")}),
    [](const testing::TestParamInfo<OtherChangeCase>& info) { return std::string(info.param.name); });

// A folder this process may not write into, as long as the object lives: a read-only bind mount
// of itself where the process has root rights (which pass every permission bit), else its
// permission bits.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString& path) : mPath(QFile::encodeName(path))
    {
        if (::geteuid() == 0) {
            mMounted = ::mount(mPath.constData(), mPath.constData(), nullptr, MS_BIND, nullptr) == 0;
            mMounted = mMounted &&
                       ::mount(nullptr, mPath.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        } else {
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        }
    }
    ~ReadOnlyFolder()
    {
        if (mMounted)
            ::umount2(mPath.constData(), MNT_DETACH);
        QFile::setPermissions(QFile::decodeName(mPath),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    QByteArray mPath;
    bool mMounted = false;
};

TEST_F(OtherProgramSaveTest, AFileThatIsGoneOrAFolderThatCannotBeWrittenIsToldAsSuch)
{
    struct Case
    {
        const char* name;
        QString told;
    };
    const Case cases[] = {{"deleted", QStringLiteral("已不存在（已被删除或移走），无法保存！")},
                          {"a folder in its place", QStringLiteral("已不是普通文件")},
                          {"read-only folder", QStringLiteral("不可写入，无法保存！")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(NetworkReader().readFile(mPath));
        const QStringList before = recorddump::dumpDatabaseFile(mPath);
        mDialogs.boxes.clear();
        std::unique_ptr<ReadOnlyFolder> readOnly;
        const QString name = QString::fromLatin1(c.name);
        if (name == QLatin1String("deleted") || name == QLatin1String("a folder in its place"))
            ASSERT_TRUE(QFile::rename(mPath, mPath + QStringLiteral(".moved")));
        if (name == QLatin1String("a folder in its place"))
            ASSERT_TRUE(QDir().mkdir(mPath));
        else if (name == QLatin1String("read-only folder"))
            readOnly = std::make_unique<ReadOnlyFolder>(QFileInfo(mPath).absolutePath());
        EXPECT_FALSE(save());
        ASSERT_EQ(mDialogs.boxes.size(), 1) << qPrintable(mDialogs.boxes.join('\n'));
        EXPECT_TRUE(mDialogs.boxes.first().contains(c.told)) << qPrintable(mDialogs.boxes.first());
        EXPECT_FALSE(mDialogs.boxes.first().contains(QStringLiteral("版本较高")));
        readOnly.reset();
        gpScene->init();
        gDB.close();
        if (QFileInfo(mPath).isDir())
            ASSERT_TRUE(QDir().rmdir(mPath));
        if (!QFileInfo::exists(mPath))
            ASSERT_TRUE(QFile::rename(mPath + QStringLiteral(".moved"), mPath));
        recorddump::expectSameDump(before, recorddump::dumpDatabaseFile(mPath), QStringLiteral("the file"));
    }
}

} // namespace documentsavetest
