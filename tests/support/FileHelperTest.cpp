// Folder layout and configuration-file rules of FileHelper.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>

#include "FileHelper.h"
#include "KovaTestSupport.h"

namespace {

// Gives each test a base folder named after the test and an empty gJsonConfig. Both the base path
// and gJsonConfig are process-wide state that FileHelper's static functions work on, so without
// this reset a test would start from whatever the one before it left behind.
class FileHelperTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        // The closing separator matters: base() cuts exactly one character off, and the
        // configuration file name is appended to the base with nothing in between.
        mBase = kovatest::tempRoot() + QStringLiteral("/fh_") +
                QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) + QLatin1Char('/');
        QDir().mkpath(mBase);
        FileHelper::setBaseDirPath(mBase);
        gJsonConfig = QJsonObject();
    }

    // A failed ASSERT_TRUE returns from this helper only, and the calling test runs on with the
    // failure recorded. The file is flushed and closed when f goes out of scope, so it can be read
    // as soon as the call returns.
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The base as the folders below it start: without its closing separator.
    QString base() const { return mBase.chopped(1); }

    QString mBase;
};

TEST_F(FileHelperTest, SimpleFoldersAreConcatenatedAndCreated)
{
    struct Case
    {
        QString (*fn)();
        const char* leaf;
    };
    // snapshotDir is overloaded, so the cast picks the variant without arguments; the other names
    // convert to the pointer type directly.
    const Case cases[] = {
        {&FileHelper::backupDir, "Backup"},
        {&FileHelper::chartDir, "Chart"},
        {&FileHelper::dataDir, "Data"},
        {&FileHelper::docDir, "Doc"},
        {&FileHelper::models3dDir, "Models3d"},
        {&FileHelper::tempDir, "Temp"},
        {static_cast<QString (*)()>(&FileHelper::snapshotDir), "Snapshot"},
    };
    for (const Case& c : cases) {
        // The stored base ends in "/": the folder below it has one separator.
        const QString expected = base() + QLatin1Char('/') + QLatin1String(c.leaf);
        // The function runs twice for each case: the first call may have to create the folder, the
        // second finds it in place and must still give the same path.
        EXPECT_FALSE(c.fn().contains(QStringLiteral("//"))) << c.leaf;
        EXPECT_EQ(c.fn(), expected) << c.leaf;
        EXPECT_TRUE(QFileInfo(expected).isDir()) << c.leaf;
    }
    // appDir gives the base back as stored, closing separator included, unlike the folders derived
    // from it.
    EXPECT_EQ(FileHelper::appDir(), mBase);
}

} // namespace

namespace {

// The libraries' folder as the base (a script without a workspace): the shipped folders are read from
// it, and the written ones go to the user's data folder, nothing being made in the libraries' folder.
TEST_F(FileHelperTest, WithTheLibrariesFolderAsBaseTheWrittenFoldersGoToTheUsersDataFolder)
{
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const QString userData = kovatest::tempRoot() + QStringLiteral("/user-data");
    qputenv("XDG_DATA_HOME", userData.toUtf8());
    // The guard puts the variable back on every way out of the test, since the environment is
    // shared by all tests in the process.
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHome); });
    // Takes the place of the base set in SetUp and marks it as the libraries' folder. The same
    // path is used for both, so the different results below come from that mark alone.
    FileHelper::setLibraryBaseDirPath(mBase);
    EXPECT_TRUE(FileHelper::baseDirIsLibraryFolder());
    struct Case
    {
        QString (*fn)();
        const char* leaf;
    };
    const Case written[] = {
        {&FileHelper::backupDir, "Backup"},
        {&FileHelper::chartDir, "Chart"},
        {&FileHelper::dataDir, "Data"},
        {&FileHelper::tempDir, "Temp"},
        {&FileHelper::simuResultRoot, "SimuResult"},
        {static_cast<QString (*)()>(&FileHelper::snapshotDir), "Snapshot"},
    };
    for (const Case& c : written) {
        EXPECT_EQ(c.fn(), userData + QStringLiteral("/kovari/") + QLatin1String(c.leaf)) << c.leaf;
        EXPECT_TRUE(QFileInfo(userData + QStringLiteral("/kovari/") + QLatin1String(c.leaf)).isDir()) << c.leaf;
    }
    // logDir and simuReusltDir take arguments and do not fit the table's function type, so they
    // are checked on their own.
    EXPECT_EQ(FileHelper::logDir(QString()), userData + QStringLiteral("/kovari/Log"));
    EXPECT_TRUE(FileHelper::simuReusltDir(QStringLiteral("1"), QStringLiteral("n.kova"), QString())
                    .startsWith(userData + QStringLiteral("/kovari/SimuResult/")));
    EXPECT_EQ(FileHelper::models3dDir(), base() + QStringLiteral("/Models3d"));
    // Models3d is the one folder asked for here that resolves below the base, by the call just
    // above. A written folder that went to the base by mistake would show up as a second entry.
    EXPECT_EQ(QDir(mBase).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Models3d"});
    // A workspace set afterwards is a workspace again.
    FileHelper::setBaseDirPath(mBase);
    EXPECT_FALSE(FileHelper::baseDirIsLibraryFolder());
    EXPECT_EQ(FileHelper::dataDir(), base() + QStringLiteral("/Data"));
}

TEST_F(FileHelperTest, LogDirCreatesLogThenNamedFolder)
{
    EXPECT_EQ(FileHelper::logDir(QString()), base() + QStringLiteral("/Log"));
    EXPECT_TRUE(QFileInfo(base() + QStringLiteral("/Log")).isDir());
    const QString named = FileHelper::logDir(QStringLiteral("net1"));
    EXPECT_EQ(named, base() + QStringLiteral("/Log/net1"));
    EXPECT_TRUE(QFileInfo(named).isDir());
}

TEST_F(FileHelperTest, ThreeLevelFoldersCreateEachLevel)
{
    // The fixture's address keeps this root apart from other folders in the shared temporary root.
    // It has no closing separator, and the expected paths show that one is put in.
    const QString root = kovatest::tempRoot() + QStringLiteral("/out_") + QString::number(qint64(this));
    QDir().mkpath(root);
    struct Case
    {
        const char* name;
        QString result;
        QString expected;
    };
    // The folder functions run while this table is being filled, so all five paths exist before
    // the loop checks the first. The arguments come as time, then network, but the path nests them
    // the other way round: "20240101120000" and "net1.kova" give
    // SimuResult/net1.kova/20240101120000.
    const Case cases[] = {
        {"result under base", FileHelper::simuReusltDir("20240101120000", "net1.kova", QString()),
         base() + "/SimuResult/net1.kova/20240101120000"},
        {"result under root", FileHelper::simuReusltDir("20240101120000", "net1.kova", root),
         root + "/SimuResult/net1.kova/20240101120000"},
        {"snapshot under base", FileHelper::snapshotDir("20240102", "net2.kova", QString()),
         base() + "/Snapshot/net2.kova/20240102"},
        {"snapshot under root", FileHelper::snapshotDir("20240102", "net2.kova", root),
         root + "/Snapshot/net2.kova/20240102"},
        {"road structure", FileHelper::roadStructureDir("20240103", "net3.kova"),
         base() + "/RoadStructure/net3.kova/20240103"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, c.expected) << c.name;
        EXPECT_TRUE(QFileInfo(c.expected).isDir()) << c.name;
    }
}

// A run's results and snapshots of a server database named "..", "." or "" stay in a folder of
// their own below the kind's folder, as the structure export's do.
TEST_F(FileHelperTest, NetworkNamedDotDotKeepsItsResultsBelowTheKindFolder)
{
    for (const char* name : {"..", ".", ""}) {
        SCOPED_TRACE(name);
        const QString result = FileHelper::simuReusltDir("20240101120000", QLatin1String(name), QString());
        // All three names become "_", so networks with these names share one folder.
        EXPECT_EQ(result, base() + "/SimuResult/_/20240101120000");
        EXPECT_TRUE(QFileInfo(result).isDir());
        EXPECT_EQ(FileHelper::snapshotDir("20240102", QLatin1String(name), QString()), base() + "/Snapshot/_/20240102");
        EXPECT_EQ(FileHelper::roadStructureDir("20240103", QLatin1String(name)), base() + "/RoadStructure/_/20240103");
    }
    // Nothing was made beside the kinds' folders.
    EXPECT_FALSE(QFileInfo::exists(base() + "/20240101120000"));
    // These are the places the raw names would lead to: "SimuResult/../20240101120000" is the
    // base's own subfolder, while "." and an empty name drop out and leave the run directly below
    // SimuResult.
    EXPECT_FALSE(QFileInfo::exists(base() + "/SimuResult/20240101120000"));
}

TEST_F(FileHelperTest, LevelBelowAFailedLevelIsNotAttempted)
{
    // A plain file where the first level should be: the path comes back, nothing is created.
    const QString root = mBase + QStringLiteral("blocked");
    QDir().mkpath(root);
    writeFile(root + QStringLiteral("/SimuResult"), "x");
    const QString path = FileHelper::simuReusltDir("leaf", "net.kova", root);
    // The returned path looks the same as on success, so a caller cannot tell from it that the
    // folder is absent.
    EXPECT_EQ(path, root + QStringLiteral("/SimuResult/net.kova/leaf"));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/SimuResult/net.kova")));
}

TEST_F(FileHelperTest, WithoutBaseFolderTheExecutableFolderServes)
{
    FileHelper::setBaseDirPath(QString());
    // The fallback is applied when a folder path is built and is not written back: appDir stays
    // empty while docDir already answers with the executable's folder.
    EXPECT_TRUE(FileHelper::appDir().isEmpty());
    const QString exe = QCoreApplication::applicationDirPath();
    // The executable's folder outlives the test, so Doc is removed at the end only if this test
    // made it; rmdir also leaves a folder alone that is not empty.
    const bool existed = QFileInfo::exists(exe + QStringLiteral("/Doc"));
    EXPECT_EQ(FileHelper::docDir(), exe + QStringLiteral("/Doc"));
    EXPECT_TRUE(QFileInfo(exe + QStringLiteral("/Doc")).isDir());
    if (!existed)
        QDir().rmdir(exe + QStringLiteral("/Doc"));
}

TEST_F(FileHelperTest, BaseWithoutSeparatorIsUsedAsStored)
{
    const QString bare = mBase + QStringLiteral("app");
    QDir().mkpath(bare);
    FileHelper::setBaseDirPath(bare);
    EXPECT_EQ(FileHelper::dataDir(), bare + QStringLiteral("/Data"));
    // The configuration file name is appended directly: "<base>appconfig.json".
    writeFile(bare + QStringLiteral("config.json"), R"({"__a": 1})");
    // A decoy at the path a separator would give. The two files hold different keys, so the keys
    // that come back tell which one was read.
    writeFile(bare + QStringLiteral("/config.json"), R"({"__b": 2})");
    const QJsonObject read = FileHelper::readConfigFile();
    EXPECT_EQ(read.value("__a").toInt(), 1);
    EXPECT_FALSE(read.contains("__b"));
}

TEST_F(FileHelperTest, ConfigurationFileCases)
{
    struct Case
    {
        const char* name;
        bool present;
        QByteArray bytes;
        QJsonObject expectedResult;
        QJsonObject expectedGlobal; // gJsonConfig after the read, starting from {"__old": true}
        const char* expectedLog;    // last info line logged
    };
    // Every case starts from this value, which makes "left alone" (still __old), "emptied" and
    // "replaced" three distinct outcomes.
    const QJsonObject old{{"__old", true}};
    const QJsonObject good{{"__language", QStringLiteral("中文")}, {"__dbport", 5432}};
    // Only a missing file or a syntax error leaves the global as it was. An array is valid JSON,
    // so it counts as a successful read, but it holds no object and the global ends up empty. In
    // the last case the bytes after the NUL would be a syntax error if they reached the parser.
    const Case cases[] = {
        {"missing file keeps the global", false, QByteArray(), QJsonObject(), old,
         "FileHelper::readConfigFile: is not exist"},
        {"syntax error keeps the global", true, R"({"__a": )", QJsonObject(), old,
         "FileHelper::readConfigFile: parse faild, error code: 1"},
        {"array empties the global", true, "[1, 2]", QJsonObject(), QJsonObject(),
         "FileHelper::readConfigFile: from path: "},
        {"object replaces the global", true, QJsonDocument(good).toJson(), good, good,
         "FileHelper::readConfigFile: from path: "},
        {"text after a NUL is ignored", true, QJsonDocument(good).toJson() + QByteArray(1, '\0') + "garbage", good,
         good, "FileHelper::readConfigFile: from path: "},
    };
    // Static because a message handler is a plain function pointer: the lambda may not capture,
    // yet it can use a static local.
    static QStringList captured;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            // Messages of other types are dropped while this handler is installed.
            if (type == QtInfoMsg)
                captured << text;
        });
    for (const Case& c : cases) {
        // Removes the file of the case before, so that a case with present set to false really
        // finds none.
        QFile::remove(mBase + QStringLiteral("config.json"));
        if (c.present)
            writeFile(mBase + QStringLiteral("config.json"), c.bytes);
        gJsonConfig = old;
        captured.clear();
        EXPECT_EQ(FileHelper::readConfigFile(), c.expectedResult) << c.name;
        EXPECT_EQ(gJsonConfig, c.expectedGlobal) << c.name;
        ASSERT_FALSE(captured.isEmpty()) << c.name;
        EXPECT_EQ(captured.first(),
                  QStringLiteral("FileHelper::readConfigFile: from path: ") + mBase + QStringLiteral("config.json"))
            << c.name;
        // The path line comes first in every case. For a successful read the last line must start
        // the same way, so a failure message logged after it would be noticed.
        EXPECT_TRUE(captured.last().startsWith(QString::fromUtf8(c.expectedLog))) << c.name;
    }
    qInstallMessageHandler(previous);
}

TEST_F(FileHelperTest, DistributedConfigurationReplacesTheGlobal)
{
    gJsonConfig = QJsonObject{{"__old", true}};
    // The file does not exist yet: the result is empty and the global keeps its old content, as
    // the next check shows.
    EXPECT_TRUE(FileHelper::readDistributedConfigFile().isEmpty());
    EXPECT_EQ(gJsonConfig.value("__old").toBool(), true);
    writeFile(mBase + QStringLiteral("distributed_config.json"), R"({"__nodes": 3})");
    EXPECT_EQ(FileHelper::readDistributedConfigFile().value("__nodes").toInt(), 3);
    // Compares the whole object, so it also proves that __old is gone: the new content replaces
    // the old and is not merged into it.
    EXPECT_EQ(gJsonConfig, (QJsonObject{{"__nodes", 3}}));
}

TEST(FileHelperExamples, FortyNineDistinctNames)
{
    const QStringList names = FileHelper::exampleFileNames();
    EXPECT_EQ(names.size(), 49);
    // A set drops duplicates, so an equal count means that no name occurs twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 49);
}

TEST(FileHelperMeta, ClassNameAndCast)
{
    FileHelper helper;
    EXPECT_STREQ(helper.metaObject()->className(), "FileHelper");
    // Both casts work through FileHelper's own meta-object: qt_metacast finds the class by its
    // name, and qobject_cast gets back from the QObject base to the same object.
    EXPECT_EQ(helper.qt_metacast("FileHelper"), static_cast<void*>(&helper));
    EXPECT_EQ(qobject_cast<FileHelper*>(static_cast<QObject*>(&helper)), &helper);
}

} // namespace

namespace {

TEST(FileHelperNoApplication, FoldersStayBelowTheExecutableFolder)
{
    // Without an application object and without a base folder, the executable's folder
    // still serves: nothing is created in or read from the file-system root.
    const QString probe = QStringLiteral(KOVA_SUPPORT_PROBE);
    const QString folder = kovatest::tempRoot() + QStringLiteral("/probe");
    QDir().mkpath(folder);
    const QString copy = folder + QStringLiteral("/support_probe");
    // Running a copy makes this temporary folder the executable's folder, so what the probe
    // creates and reads there can be checked. QFile::copy does not overwrite, so the target must
    // not exist yet.
    ASSERT_TRUE(QFile::copy(probe, copy));
    QFile config(folder + QStringLiteral("/config.json"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(R"({"__a": 1, "__b": 2})");
    // Closing writes out the buffered bytes before the probe starts and reads the file.
    config.close();

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The copy no longer lies beside the libraries of the original, so the loader is pointed to
    // the original's folder. This replaces any inherited value for the child only.
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), QFileInfo(probe).absolutePath());
    process.setProcessEnvironment(env);
    process.start(copy, QStringList());
    // False after 30 seconds without an end, and also when the probe could not be started at all.
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // The newline is part of the match, so a longer path that merely begins with this one does not
    // pass.
    EXPECT_TRUE(out.contains(QStringLiteral("data=") + folder + QStringLiteral("/Data\n"))) << qPrintable(out);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/Data")).isDir());
    EXPECT_TRUE(out.contains(QStringLiteral("config=2\n"))) << qPrintable(out);
    // No screen without a GUI application.
    EXPECT_TRUE(out.contains(QStringLiteral("screen=0\n"))) << qPrintable(out);
}

} // namespace
