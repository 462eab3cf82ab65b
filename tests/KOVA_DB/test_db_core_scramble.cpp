// Header scrambling of network files of schema versions 1 and 2: the exact bytes, the
// key choice by version, permissions, and failures that must be reported.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "DBTools.h"
#include "NetFileScramble.h"
#include "NetworkFile.h"
#include "test_db_core_support.h"

using namespace dbcoretest;

namespace {

using DbCoreScramble = DbCoreFixture;

TEST(DbCoreScrambleKeys, KeysHaveTheFixedLengths)
{
    EXPECT_EQ(NetFileScramble::key1().size(), 33);
    EXPECT_EQ(NetFileScramble::key1Version2().size(), 38);
    EXPECT_EQ(NetFileScramble::key2().size(), 17);
    EXPECT_EQ(NetFileScramble::key2Version2().size(), 22);
}

// A file made in the test, scrambled as a version-1 and as a version-2 file: the first
// bytes are the plain bytes xor the key, the rest is untouched, the scrambled file does
// not open, a second scramble is refused, and one more toggle restores it exactly.
TEST_F(DbCoreScramble, VersionOneAndTwoFilesScrambleWithTheirKeys)
{
    struct Case
    {
        int version;
        QString key;
    };
    const Case cases[] = {{1, NetFileScramble::key1()}, {2, NetFileScramble::key1Version2()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const QString path = tempPath(QStringLiteral("scramble%1.kova").arg(c.version));
        createCoreFile(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                        QFileDevice::ReadOther);
        const QByteArray plain = readFile(path);
        NetworkFile::ofOpenNetwork().setSchemaVersion(c.version);

        ASSERT_TRUE(NetFileScramble::scramble(gDB, path, NetworkFile::ofOpenNetwork().schemaVersion()));
        const QByteArray scrambled = readFile(path);
        const QByteArray key = c.key.toUtf8();
        ASSERT_EQ(scrambled.size(), plain.size());
        for (int i = 0; i < key.size(); ++i)
            ASSERT_EQ(static_cast<char>(plain.at(i) ^ key.at(i)), scrambled.at(i)) << "byte " << i;
        EXPECT_EQ(scrambled.mid(key.size()), plain.mid(key.size()));

        // Normal permissions: nobody but the owner gains write access.
        const QFileDevice::Permissions permissions = QFileInfo(path).permissions();
        EXPECT_FALSE(permissions & QFileDevice::WriteOther);
        EXPECT_FALSE(permissions & QFileDevice::WriteGroup);

        EXPECT_FALSE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
        closeAllConnections();
        EXPECT_FALSE(NetFileScramble::scramble(gDB, path, NetworkFile::ofOpenNetwork().schemaVersion()));
        EXPECT_EQ(readFile(path), scrambled);

        ASSERT_TRUE(NetFileScramble::toggleByKey1(path, NetworkFile::ofOpenNetwork().schemaVersion()));
        EXPECT_EQ(readFile(path), plain);
        EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
    }
}

TEST_F(DbCoreScramble, KeyChoiceByVersion)
{
    const QString path = tempPath(QStringLiteral("choice.bin"));
    const QByteArray plain(100, '\0');
    struct Case
    {
        int kept; // the open network's schema version
        int version;
        bool second;
        QString key; // empty: refused, file unchanged
    };
    const Case cases[] = {
        {5, 0, false, QString()},
        {3, 0, false, QString()},
        {6, -1, true, QString()},
        {2, 3, false, QString()},
        {2, 5, false, QString()},
        {1, 6, false, QString()},
        {2, 7, false, QString()},
        {5, 2, false, NetFileScramble::key1Version2()},
        {5, 1, false, NetFileScramble::key1()},
        {6, 1, true, NetFileScramble::key2()},
        {6, 2, true, NetFileScramble::key2Version2()},
        // 0 or less: the kept version chooses, for either pair.
        {1, 0, false, NetFileScramble::key1()},
        {2, 0, false, NetFileScramble::key1Version2()},
        {1, 0, true, NetFileScramble::key2()},
        {2, -3, true, NetFileScramble::key2Version2()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("kept %1, version %2, second %3").arg(c.kept).arg(c.version).arg(c.second)
                         .toStdString());
        NetworkFile::ofOpenNetwork().setSchemaVersion(c.kept);
        writeFile(path, plain);
        const bool result =
            c.second ? NetFileScramble::toggleByKey2(path, c.version) : NetFileScramble::toggleByKey1(path, c.version);
        const QByteArray after = readFile(path);
        if (c.key.isEmpty()) {
            EXPECT_FALSE(result);
            EXPECT_EQ(after, plain);
        } else {
            EXPECT_TRUE(result);
            const QByteArray key = c.key.toUtf8();
            EXPECT_EQ(after.left(key.size()), key); // zero bytes xor key = key
            EXPECT_EQ(after.mid(key.size()), plain.mid(key.size()));
        }
    }
}

// The form without a key or version toggles with the first key of version 1 whatever the
// kept version, and a second call restores the file.
TEST_F(DbCoreScramble, TheFormWithoutAKeyTogglesWithTheFirstKey)
{
    const QString path = tempPath(QStringLiteral("plain-toggle.bin"));
    const QByteArray plain(100, '\0');
    for (const int kept : {1, 2, 6}) {
        SCOPED_TRACE(kept);
        NetworkFile::ofOpenNetwork().setSchemaVersion(kept);
        writeFile(path, plain);
        ASSERT_TRUE(NetFileScramble::toggle(path));
        const QByteArray key = NetFileScramble::key1().toUtf8();
        EXPECT_EQ(readFile(path).left(key.size()), key);
        ASSERT_TRUE(NetFileScramble::toggle(path));
        EXPECT_EQ(readFile(path), plain);
    }
}

TEST_F(DbCoreScramble, ShortFileHasAllBytesToggledAndKeepsItsLength)
{
    const QString path = tempPath(QStringLiteral("short.bin"));
    const QByteArray plain("0123456789");
    writeFile(path, plain);
    ASSERT_TRUE(NetFileScramble::toggle(path, NetFileScramble::key1()));
    const QByteArray scrambled = readFile(path);
    ASSERT_EQ(scrambled.size(), plain.size());
    const QByteArray key = NetFileScramble::key1().toUtf8();
    for (int i = 0; i < plain.size(); ++i)
        EXPECT_EQ(static_cast<char>(plain.at(i) ^ key.at(i)), scrambled.at(i));
    ASSERT_TRUE(NetFileScramble::toggle(path, NetFileScramble::key1()));
    EXPECT_EQ(readFile(path), plain);
}

TEST_F(DbCoreScramble, FailuresAreReported)
{
    // Unreadable (missing) file: false and not created.
    const QString missing = tempPath(QStringLiteral("missing.kova"));
    EXPECT_FALSE(NetFileScramble::toggle(missing, NetFileScramble::key1()));
    EXPECT_FALSE(NetFileScramble::scramble(gDB, missing, NetworkFile::ofOpenNetwork().schemaVersion()));
    EXPECT_FALSE(QFileInfo::exists(missing));
    // Readable, but the bytes cannot be written back.
    if (QFileInfo::exists(QStringLiteral("/dev/full")))
        EXPECT_FALSE(NetFileScramble::toggle(QStringLiteral("/dev/full"), NetFileScramble::key1()));
    // An empty key changes nothing.
    const QString path = tempPath(QStringLiteral("nokey.bin"));
    writeFile(path, QByteArray("abc"));
    NetFileScramble::toggle(path, QString());
    EXPECT_EQ(readFile(path), QByteArray("abc"));
}

TEST_F(DbCoreScramble, PlainFilesOfLaterVersionsAreLeftAlone)
{
    const QString path = tempPath(QStringLiteral("v5.kova"));
    createCoreFile(path);
    const QByteArray plain = readFile(path);
    NetworkFile::ofOpenNetwork().setSchemaVersion(5);
    EXPECT_FALSE(NetFileScramble::scramble(gDB, path, NetworkFile::ofOpenNetwork().schemaVersion()));
    EXPECT_EQ(readFile(path), plain);
}

} // namespace
