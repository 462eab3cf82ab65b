// Release history: the fixed list, the current release and the written text file.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include "AppVersionManager.h"
#include "DbWords.h"
#include "KovaCommandLine.h"
#include "KovaTestSupport.h"

namespace {

// Read from the shared word table on each call, so expected names follow the product name in use.
QString product()
{
    return gDbWords.productName;
}

struct EntryCase
{
    int index; // 0-based position in the list
    const char* nameSuffix;
    const char* date;
    const char* major;
    const char* minor;
    const char* patch;
};

} // namespace

TEST(ReleaseHistory, FreshManagerHoldsAllReleasesAndTheLastIsCurrent)
{
    AppVersionManager m;
    // Asserted, not just expected, because at(56) below needs a list at least that long.
    ASSERT_EQ(m.mlAppVersion.size(), 58);
    const AppVersion cur = m.currVersion();
    EXPECT_EQ(cur.versionName, product() + QStringLiteral("_V4.0.0"));
    EXPECT_EQ(cur.versionDate, QStringLiteral("20240907"));
    EXPECT_EQ(cur.majorVersion, QStringLiteral("4"));
    EXPECT_EQ(cur.minorVersion, QStringLiteral("0"));
    EXPECT_EQ(cur.patchVersion, QStringLiteral("0"));
    EXPECT_TRUE(cur.spareText.isEmpty());
    // The entry before it carries a later date: the list order decides, not the date.
    EXPECT_EQ(m.mlAppVersion.at(56).versionDate, QStringLiteral("20241010"));
    EXPECT_EQ(cur.updateContent, QStringLiteral("4.0.0 版本内存版在线发布"));
}

// The running release is the programs' version (--version, the module's __version__): one
// version for the release, set once in the build.
TEST(ReleaseHistory, TheRunningReleaseIsTheProgramsVersion)
{
    // The result is held by value, so it stays valid after the temporary manager is gone.
    const AppVersion cur = AppVersionManager().currVersion();
    EXPECT_EQ(cur.versionName, product() + QStringLiteral("_V") + KovaCommandLine::version());
    // Joining 4, 0 and 0 gives 4.0.0, so the program version must consist of exactly these three
    // parts.
    EXPECT_EQ(QStringList({cur.majorVersion, cur.minorVersion, cur.patchVersion}).join(QLatin1Char('.')),
              KovaCommandLine::version());
}

TEST(ReleaseHistory, SelectedEntriesKeepNamesDatesAndNumbers)
{
    // Entries are addressed by position because names and dates do not identify them: 42 and 54
    // share a name, and 42 is dated before 41.
    const EntryCase cases[] = {
        {0, "_V2.2.0", "20221012", "2", "2", "0"},    {8, "_V2.3.0", "20230426", "2", "3", "0"},
        {29, "_V3.0.3.4", "20240105", "3", "0", "3"}, {34, "_V3.0.3.10", "20240304", "3", "0", "3"},
        {41, "_V3.0.5.1", "20240528", "3", "0", "5"}, {42, "_V3.5.0", "20240516", "3", "5", "0"},
        {54, "_V3.5.0", "20240804", "3", "5", "0"},   {56, "_V3.5.2", "20241010", "3", "5", "2"},
    };
    AppVersionManager m;
    for (const EntryCase& c : cases) {
        // Adds the list index to a failure message, which would otherwise not tell which row
        // failed.
        SCOPED_TRACE(c.index);
        const AppVersion& v = m.mlAppVersion.at(c.index);
        EXPECT_EQ(v.versionName, product() + QLatin1String(c.nameSuffix));
        EXPECT_EQ(v.versionDate, QLatin1String(c.date));
        EXPECT_EQ(v.majorVersion, QLatin1String(c.major));
        EXPECT_EQ(v.minorVersion, QLatin1String(c.minor));
        EXPECT_EQ(v.patchVersion, QLatin1String(c.patch));
    }
    // Entries whose names are kept as released, and the notes the history fixes.
    EXPECT_EQ(m.mlAppVersion.at(1).versionName, QStringLiteral("KOVA RI微观交通仿真软件_V3.0_B1"));
    EXPECT_EQ(m.mlAppVersion.at(2).versionName, gDbWords.releaseEntryName);
    EXPECT_EQ(m.mlAppVersion.at(0).updateContent, gDbWords.internationalEdition);
    EXPECT_EQ(m.mlAppVersion.at(8).updateContent, QStringLiteral("2.3.0版发布"));
    EXPECT_EQ(m.mlAppVersion.at(13).updateContent,
              QStringLiteral("2.4.0_B5 解决当每秒计算次数小于5次可能导致碾压的问题"));
    // Two entries may have the same name, so a lookup by name would be ambiguous.
    EXPECT_EQ(m.mlAppVersion.at(0).versionName, m.mlAppVersion.at(3).versionName);
}

TEST(ReleaseHistory, InitAgainKeepsExactlyTheBuiltInList)
{
    AppVersionManager m;
    AppVersion extra;
    extra.versionName = QStringLiteral("x");
    m.mlAppVersion.append(extra);
    // init() has to empty the list before filling it: appending to the 59 entries present here
    // would give 117.
    m.init();
    EXPECT_EQ(m.mlAppVersion.size(), 58);
    EXPECT_EQ(m.currVersion().versionDate, QStringLiteral("20240907"));
}

TEST(ReleaseHistory, CopiesAreIndependentValues)
{
    AppVersionManager a;
    AppVersionManager b(a);
    // Changing the last entry through b must leave the list of a as it was, although Qt lists
    // share their storage until one of them is written to.
    b.mlAppVersion.last().versionName = QStringLiteral("changed");
    EXPECT_EQ(a.currVersion().versionName, product() + QStringLiteral("_V4.0.0"));
    AppVersion v = a.currVersion();
    AppVersion w = v;
    w.updateContent = QStringLiteral("other");
    EXPECT_NE(v.updateContent, w.updateContent);
}

TEST(ReleaseHistory, WriteToFileWritesUtf8HeaderAndOneLinePerEntry)
{
    const QString path = kovatest::tempRoot() + QStringLiteral("/history.txt");
    AppVersionManager m;
    // A note with a comma is written unescaped.
    m.mlAppVersion[1].updateContent = QStringLiteral("甲,乙");
    m.writeToFile(path);

    QFile f(path);
    // Opened without text mode, so the bytes are compared as they are on disk, line ends included.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString text = QString::fromUtf8(bytes);
    // Invalid bytes would decode to the replacement character and encode differently, so equality
    // shows that the file is UTF-8.
    EXPECT_EQ(text.toUtf8(), bytes); // valid UTF-8 round trip
    QStringList lines = text.split(QLatin1Char('\n'));
    // Splitting text that ends in a line feed leaves an empty last piece. It is removed below,
    // which leaves one header and 58 entries.
    ASSERT_EQ(lines.last(), QString()); // ends with a line feed
    lines.removeLast();
    ASSERT_EQ(lines.size(), 59);
    // The header constant includes its own line feed, which the split took away.
    EXPECT_EQ(lines.at(0) + QLatin1Char('\n'), gDbWords.releaseHistoryHeader);
    EXPECT_EQ(lines.at(0), QStringLiteral("版本名称,版本时间,更新内容"));
    EXPECT_TRUE(lines.at(1).startsWith(product() + QStringLiteral("_V2.2.0,20221012,")));
    EXPECT_EQ(lines.at(2), QStringLiteral("KOVA RI微观交通仿真软件_V3.0_B1,20221019,甲,乙"));
    // The comma in the note makes four pieces out of three columns, so a reader can rely only on
    // the first two commas as separators.
    EXPECT_EQ(lines.at(2).split(QLatin1Char(',')).size(), 4);
    EXPECT_EQ(lines.at(58), product() + QStringLiteral("_V4.0.0,20240907,4.0.0 版本内存版在线发布"));
}

TEST(ReleaseHistory, WriteToFileTruncatesAndIgnoresUnwritablePaths)
{
    const QString path = kovatest::tempRoot() + QStringLiteral("/history2.txt");
    {
        // The inner scope closes the file, and so flushes it, before the manager writes to the
        // same path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100000, 'x'));
    }
    AppVersionManager m;
    m.writeToFile(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Looks for a run of eleven x characters: if the old 100000 bytes were not cut off, their tail
    // would still follow the shorter history.
    EXPECT_FALSE(f.readAll().contains('x' + QByteArray(10, 'x')));

    // A folder that does not exist: nothing is written and nothing throws.
    const QString bad = kovatest::tempRoot() + QStringLiteral("/no/such/dir/h.txt");
    m.writeToFile(bad);
    EXPECT_FALSE(QFile::exists(bad));
}
