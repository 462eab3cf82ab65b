// The main window's commands around the network database, on a copy of the shipped crossroads
// sample opened through the window: the CSV export of the network structure read back with a
// CSV reader, the upgrade of the file to schema version 6 and its reopening, showing the file's
// folder, and the export to and opening from a PostgreSQL server (those cases need a server
// named by PGHOST/PGPORT/PGUSER/PGPASSWORD, as scripts/with-postgres.sh gives, and skip without),
// there also while another client saves the network, after the server dropped the window's
// connection, and while the server's process serving the window is stopped (a frozen server).
#include <algorithm>
#include <functional>
#include <vector>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <signal.h>

#include "CustomInputDialog.h"
#include "DB6NetSelectorWindow.h"
#include "FileHelper.h"
#include "FolderReveal.h"
#include "KovaDesktop.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "KOVA.h"
#include "KovaGlobals.h"
#include "KovaTestCsv.h"
#include "KovaTestSupport.h"
#include "Link.h"
#include "LogStore.h"
#include "MainWindowTestSupport.h"
#include "Logger.h"
#include "NetFileCommands.h"
#include "NetFileController.h"
#include "NetFileSafety.h"
#include "NetStructureCsv.h"
#include "NetworkChanges.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "OpenFileWatcherWindow.h"
#include "RoadReaderThread.h"
#include "WinIoFixture.h"

namespace {
namespace dbcommandstest {

using winiotest::NetworkCounts;
using winiotest::RecordingDialogs;
using winiotest::sceneCounts;

using kovatest::parseCsv;

QList<QStringList> readCsvFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    bool wellFormed = false;
    const QList<QStringList> records = parseCsv(QString::fromUtf8(file.readAll()), &wellFormed);
    EXPECT_TRUE(wellFormed) << path.toStdString();
    return records;
}

// "(x y)" or "(x y z)" lists back into numbers.
QList<QList<double>> parsePoints(const QString& text)
{
    QList<QList<double>> out;
    const QRegularExpression point(QStringLiteral("\\(([^)]*)\\)"));
    auto it = point.globalMatch(text);
    while (it.hasNext()) {
        QList<double> values;
        for (const QString& part : it.next().captured(1).split(QLatin1Char(' ')))
            values << part.toDouble();
        out << values;
    }
    return out;
}

// A database of its own on the server of the PG* variables, with the tables of a multi-network
// database; dropped again at the end. Every statement runs on a connection made for it: the
// window's commands remove every connection name of the application when they change databases.
class ServerDatabase
{
public:
    static bool configured() { return !qEnvironmentVariableIsEmpty("PGHOST"); }

    ServerDatabase()
    {
        mName = QStringLiteral("kovawin_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
        // The name is made of hex digits here.
        mReady = run(QStringLiteral("postgres"), [this](QSqlDatabase& admin) {
            QSqlQuery create(admin);
            return create.exec(QStringLiteral("CREATE DATABASE %1").arg(mName)) || fail(create.lastError().text());
        });
        mReady = mReady && run(mName, [this](QSqlDatabase& db) { return DbSchema::createPostgresTables(db, &mError); });
    }
    ~ServerDatabase()
    {
        run(QStringLiteral("postgres"), [this](QSqlDatabase& admin) {
            QSqlQuery query(admin);
            query.prepare(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity where datname = ?"));
            query.addBindValue(mName);
            query.exec();
            return query.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(mName));
        });
    }

    bool ready() const { return mReady; }
    QString error() const { return mError; }
    QString name() const { return mName; }
    static QString env(const char* key) { return QProcessEnvironment::systemEnvironment().value(QLatin1String(key)); }
    static int port() { return env("PGPORT").isEmpty() ? 5432 : env("PGPORT").toInt(); }
    // First column of the first row.
    QVariant scalar(const QString& statement)
    {
        QVariant result;
        run(mName, [&](QSqlDatabase& db) {
            QSqlQuery query(db);
            if (query.exec(statement) && query.next())
                result = query.value(0);
            return true;
        });
        return result;
    }
    // Runs a statement on this database; true when it ran.
    bool exec(const QString& statement)
    {
        bool ran = false;
        run(mName, [&](QSqlDatabase& db) {
            ran = QSqlQuery(db).exec(statement);
            return true;
        });
        return ran;
    }
    // The export keys of the configuration file naming this database.
    QJsonObject exportKeys() const
    {
        return QJsonObject{{QStringLiteral("__pgdbdriver"), QStringLiteral("QPSQL")},
                           {QStringLiteral("__pgdbhost"), env("PGHOST")},
                           {QStringLiteral("__pgdbport"), port()},
                           {QStringLiteral("__pgdbname"), mName},
                           {QStringLiteral("__pgdbuser"), env("PGUSER")},
                           {QStringLiteral("__pgdbpassword"), env("PGPASSWORD")}};
    }
    // A connection of its own to this database, opened under connectionName on the calling
    // thread (another client); the caller closes it and removes the name.
    QSqlDatabase open(const QString& connectionName) const
    {
        QSqlDatabase db = connection(connectionName, mName);
        db.open();
        return db;
    }
    // The database layer's settings naming this database, as "__db" keys would at start.
    void nameInLayerSettings() const
    {
        NetworkFile::ofOpenNetwork().settings().driver = QStringLiteral("QPSQL");
        NetworkFile::ofOpenNetwork().settings().host = env("PGHOST");
        NetworkFile::ofOpenNetwork().settings().port = port();
        NetworkFile::ofOpenNetwork().settings().name = mName;
        NetworkFile::ofOpenNetwork().settings().user = env("PGUSER");
        NetworkFile::ofOpenNetwork().settings().password = env("PGPASSWORD");
    }

private:
    // A connection (not yet opened) to database on the server of the PG* variables.
    static QSqlDatabase connection(const QString& connectionName, const QString& database)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        db.setHostName(env("PGHOST"));
        db.setPort(port());
        db.setUserName(env("PGUSER"));
        db.setPassword(env("PGPASSWORD"));
        db.setDatabaseName(database);
        return db;
    }
    bool fail(const QString& error)
    {
        mError = error;
        return false;
    }
    template <typename Work> bool run(const QString& database, Work work)
    {
        const QString name = QStringLiteral("winpg_test_connection");
        bool ok = false;
        {
            QSqlDatabase db = connection(name, database);
            ok = db.open() ? work(db) : fail(db.lastError().text());
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return ok;
    }

    QString mName;
    QString mError;
    bool mReady = false;
};

// The window with a copy of the crossroads sample opened through it.
class DbCommandsTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mNetScope = std::make_unique<kovatest::NetInterfaceScope>();
        KovaDialogService::setInstance(&mDialogs);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
        mWindow->setWindowTitle(QStringLiteral("KOVARI"));
        FolderReveal::setHandler([this](const QString& path) { mRevealed << path; });
        mFolder = QDir(kovatest::tempRoot()).filePath(QStringLiteral("nets"));
        QDir().mkpath(mFolder);
    }
    void TearDown() override
    {
        FolderReveal::setHandler({});
        deleteWindow();
        KovaDialogService::setInstance(nullptr);
        mNetScope.reset();
    }

    // Deletes the window. The application interface goes with it when it is the window's own
    // (one built with no interface published); the test host is not the window's to delete.
    void deleteWindow()
    {
        if (gpKovaInterface == &mNetScope->host())
            gpKovaInterface = nullptr;
        delete mWindow;
        mWindow = nullptr;
    }

    // Opens a copy of the sample under the file name through the window; the counts of what
    // was loaded.
    NetworkCounts openSample(const QString& fileName)
    {
        mPath = mFolder + QLatin1Char('/') + fileName;
        QFile::remove(mPath);
        // The network the case starts from: without it (a full disk) the case ends here.
        [this] {
            ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"), mPath));
            QFile::setPermissions(mPath, QFile::ReadOwner | QFile::WriteOwner);
            ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, mPath)));
            ASSERT_EQ(gDB.databaseName(), mPath);
            ASSERT_FALSE(gpScene->mlGLink.isEmpty());
        }();
        kovatest::stopIfSetUpFailed();
        mDialogs.mlRequests.clear();
        return sceneCounts();
    }

    static void writeConfigFile(const QJsonObject& config)
    {
        QFile file(kovatest::baseDir() + QStringLiteral("config.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(config).toJson());
    }

    bool asked(const QString& textPart) const
    {
        for (const QString& text : mDialogs.texts())
            if (text.contains(textPart))
                return true;
        return false;
    }
    QString allTexts() const { return mDialogs.texts().join(QLatin1Char('|')); }

    RecordingDialogs mDialogs;
    std::unique_ptr<kovatest::NetInterfaceScope> mNetScope;
    KOVA* mWindow = nullptr;
    QString mFolder;
    QString mPath;
    QStringList mRevealed;
};

// ---------------------------------------------------------------------------------------------
// CSV export
// ---------------------------------------------------------------------------------------------

TEST(NetStructureCsvField, QuotedFieldsReadBackAsTheyWereWhateverTheyHold)
{
    const QStringList texts = {QString(),
                               QStringLiteral("plain"),
                               QStringLiteral("a,b"),
                               QStringLiteral("say \"hi\""),
                               QStringLiteral("two\nlines"),
                               QStringLiteral("cr\r\nlf"),
                               QStringLiteral("\""),
                               QStringLiteral("路段,东\"西\"")};
    QStringList fields;
    for (const QString& text : texts)
        fields << NetStructureCsv::field(text);
    bool wellFormed = false;
    const QList<QStringList> records = parseCsv(fields.join(QLatin1Char(',')) + QLatin1Char('\n'), &wellFormed);
    EXPECT_TRUE(wellFormed);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first(), texts);
    // Text that needs no quotes stays as it is.
    EXPECT_EQ(NetStructureCsv::field(QStringLiteral("Link 1")), QStringLiteral("Link 1"));
}

TEST_F(DbCommandsTest, CsvExportFromTheMenuReadsBackAsTheNetwork)
{
    openSample(QStringLiteral("crossroads.kova"));
    GLink* renamed = gpScene->mlGLink.first();
    const QString oddName = QStringLiteral("Main \"North\", inbound");
    renamed->setName(oddName);
    GConnector* renamedConnector = gpScene->mlGConnector.first();
    const QString twoLines = QStringLiteral("turn\nleft");
    renamedConnector->setName(twoLines);
    gNet.config()->scale = 0.5; // metres per scene pixel

    mWindow->form().actionExpNetStruct->trigger();
    EXPECT_TRUE(asked(QStringLiteral("路网结构已导出"))) << allTexts().toStdString();

    const QDir exports(kovatest::baseDir() + QStringLiteral("RoadStructure/crossroads.kova"));
    const QStringList stamps = exports.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(stamps.size(), 1) << exports.absolutePath().toStdString();
    // The box names the folder it wrote, on its second line.
    EXPECT_TRUE(asked(QStringLiteral("路网结构已导出\n") +
                      QDir::toNativeSeparators(QDir::cleanPath(exports.absoluteFilePath(stamps.first())))))
        << allTexts().toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{14}$")).match(stamps.first()).hasMatch());
    const QString folder = exports.filePath(stamps.first());

    // Links: one row each, in the scene's order, names as they are.
    const QList<QStringList> links = readCsvFile(folder + QStringLiteral("/路段.csv"));
    ASSERT_EQ(links.size(), gpScene->mlGLink.size() + 1);
    EXPECT_EQ(links.first().join(QLatin1Char(',')),
              QStringLiteral("路段ID,路段名称,宽度(m),内点序列,左侧折点序列,右侧折点序列"));
    for (int i = 0; i < gpScene->mlGLink.size(); ++i) {
        GLink* link = gpScene->mlGLink.at(i);
        const QStringList& fields = links.at(i + 1);
        ASSERT_EQ(fields.size(), 6) << fields.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(fields.at(0).toLong(), link->id());
        EXPECT_EQ(fields.at(1), link->name());
        EXPECT_NEAR(fields.at(2).toDouble(), link->mpLink->width(), 1e-5 * link->mpLink->width());
        EXPECT_EQ(parsePoints(fields.at(3)).size(), link->mlGVertex.size());
    }
    EXPECT_EQ(links.at(1).at(1), oddName);

    // Lanes: every lane of every link, centre points in metres.
    const QList<QStringList> lanes = readCsvFile(folder + QStringLiteral("/车道.csv"));
    QList<QPair<long, long>> expectedLanes;
    for (GLink* link : qAsConst(gpScene->mlGLink))
        for (GLane* lane : qAsConst(link->mlGLane))
            expectedLanes << qMakePair(link->id(), lane->id());
    ASSERT_EQ(lanes.size(), expectedLanes.size() + 1);
    for (int i = 0; i < expectedLanes.size(); ++i) {
        const QStringList& fields = lanes.at(i + 1);
        ASSERT_EQ(fields.size(), 7) << fields.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(qMakePair(fields.at(0).toLong(), fields.at(2).toLong()), expectedLanes.at(i));
    }
    GLane* firstLane = gpScene->mlGLink.first()->mlGLane.first();
    const QList<QList<double>> centre = parsePoints(lanes.at(1).at(4));
    ASSERT_EQ(centre.size(), firstLane->centerPoints()->size());
    ASSERT_EQ(centre.first().size(), 2);
    EXPECT_NEAR(centre.first().at(0), firstLane->centerPoints()->first().x() * 0.5, 0.0006);
    EXPECT_NEAR(centre.first().at(1), firstLane->centerPoints()->first().y() * 0.5, 0.0006);

    // Connectors and lane connectors, the two-line name included.
    const QList<QStringList> connectors = readCsvFile(folder + QStringLiteral("/连接段.csv"));
    ASSERT_EQ(connectors.size(), gpScene->mlGConnector.size() + 1);
    QList<QStringList> expectedPairs;
    for (int i = 0; i < gpScene->mlGConnector.size(); ++i) {
        GConnector* connector = gpScene->mlGConnector.at(i);
        ASSERT_EQ(connectors.at(i + 1).size(), 4);
        EXPECT_EQ(connectors.at(i + 1).at(0).toLong(), connector->id());
        EXPECT_EQ(connectors.at(i + 1).at(1), connector->name());
        for (GLaneConnector* lc : connector->gLaneConnectors())
            expectedPairs << QStringList{
                QString::number(connector->id()), QString::number(connector->fromGLink()->id()),
                QString::number(lc->fromGLane()->id()), QString::number(connector->toGLink()->id()),
                QString::number(lc->toGLane()->id())};
    }
    EXPECT_EQ(connectors.at(1).at(1), twoLines);
    const QList<QStringList> laneConnectors = readCsvFile(folder + QStringLiteral("/车道连接.csv"));
    ASSERT_EQ(laneConnectors.size(), expectedPairs.size() + 1);
    ASSERT_FALSE(expectedPairs.isEmpty());
    for (int i = 0; i < expectedPairs.size(); ++i)
        EXPECT_EQ(laneConnectors.at(i + 1).mid(0, 5), expectedPairs.at(i));

    // No pedestrian area in the crossroads: the header line only.
    const QList<QStringList> areas = readCsvFile(folder + QStringLiteral("/行人面域.csv"));
    ASSERT_EQ(areas.size(), 1);
    EXPECT_EQ(areas.first().size(), 6);
}

TEST_F(DbCommandsTest, CsvExportByNameIsSilentAndAFolderThatCannotBeMadeIsReported)
{
    openSample(QStringLiteral("crossroads.kova"));
    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "doExportNetStructure"));
    EXPECT_TRUE(mDialogs.mlRequests.isEmpty()) << allTexts().toStdString();

    // A file where the export folder should go: nothing can be written, and the menu says so.
    const QString blocked = kovatest::baseDir() + QStringLiteral("RoadStructure/crossroads.kova");
    ASSERT_TRUE(kovatest::removeFolder(blocked));
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    mWindow->form().actionExpNetStruct->trigger();
    EXPECT_FALSE(asked(QStringLiteral("路网结构已导出"))) << allTexts().toStdString();
    EXPECT_TRUE(asked(QStringLiteral("路网结构导出失败"))) << allTexts().toStdString();
}

// ---------------------------------------------------------------------------------------------
// Showing the file's folder
// ---------------------------------------------------------------------------------------------

TEST_F(DbCommandsTest, OpenTheDirShowsTheOpenFileAndNothingWithoutOne)
{
    openSample(QStringLiteral("crossroads.kova"));
    mWindow->form().actionOpenTheDir->trigger();
    EXPECT_EQ(mRevealed, QStringList{QFileInfo(mPath).absoluteFilePath()});

    mRevealed.clear();
    gDB.close(); // no network file open
    mWindow->form().actionOpenTheDir->trigger();
    EXPECT_TRUE(mRevealed.isEmpty());
}

// The desktop's own opener: where the desktop opens the folder nothing is said; where it has no
// program for folders the window says so and names the folder, through the dialog service.
TEST_F(DbCommandsTest, OpenTheDirWithoutAFolderProgramSaysWhereTheFolderIs)
{
    openSample(QStringLiteral("crossroads.kova"));
    FolderReveal::setHandler({});
    for (bool desktopOpens : {true, false}) {
        SCOPED_TRACE(desktopOpens);
        QList<QUrl> opened;
        const KovaDesktop::Opener previous = KovaDesktop::setOpener([&](const QUrl& url) {
            opened << url;
            return desktopOpens;
        });
        mDialogs.mlRequests.clear();
        mWindow->form().actionOpenTheDir->trigger();
        KovaDesktop::setOpener(previous);
        const QString folder = QFileInfo(mPath).absolutePath();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(QFileInfo(opened.first().toLocalFile()).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());
        if (desktopOpens) {
            EXPECT_TRUE(mDialogs.mlRequests.isEmpty()) << allTexts().toStdString();
        } else {
            EXPECT_TRUE(asked(QStringLiteral("没有可以打开文件夹的程序"))) << allTexts().toStdString();
            EXPECT_TRUE(asked(QDir::toNativeSeparators(folder))) << allTexts().toStdString();
        }
    }
    FolderReveal::setHandler([this](const QString& path) { mRevealed << path; });
}

// The desktop's opener program itself (xdg-open on the search path), as scripts/setup.sh leaves a
// machine with it and no file manager: the window tells a failed opening by the program's exit
// status, which comes after the program started, and says nothing when it showed the folder.
TEST_F(DbCommandsTest, OpenTheDirTellsAFailedOpenerByItsExitStatus)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    openSample(QStringLiteral("crossroads.kova"));
    FolderReveal::setHandler({});
    const QString folder = QFileInfo(mPath).absolutePath();
    const QByteArray path = qgetenv("PATH");
    struct Case
    {
        const char* name;
        const char* script; // the stand-in xdg-open, or null for none on the search path
        bool saysWhere;
    };
    const Case cases[] = {
        {"the opener shows the folder", "exit 0", false},
        {"the opener has no program for folders",
         "echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3", true},
        {"the opener dies", "kill -9 $$", true},
        {"no opener at all", nullptr, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bin = QDir(kovatest::tempRoot()).filePath(QStringLiteral("opener-%1").arg(++n));
        QDir().mkpath(bin);
        const QString mark = QDir(bin).filePath(QStringLiteral("asked"));
        if (c.script) {
            QFile opener(QDir(bin).filePath(QStringLiteral("xdg-open")));
            ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
            opener.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\n%2\n").arg(mark, QLatin1String(c.script)).toUtf8());
            opener.close();
            opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        qputenv("PATH", bin.toLocal8Bit()); // only the stand-in (or nothing) is found
        mDialogs.mlRequests.clear();
        mWindow->form().actionOpenTheDir->trigger();
        qputenv("PATH", path);
        ASSERT_TRUE(QTest::qWaitFor([] { return FolderReveal::openingsUnderWay() == 0; }, 20000));
        QCoreApplication::processEvents();
        if (c.script) {
            QFile asked(mark);
            ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
            EXPECT_EQ(QFileInfo(QString::fromLocal8Bit(asked.readAll()).trimmed()).canonicalFilePath(),
                      QFileInfo(folder).canonicalFilePath());
        }
        if (c.saysWhere) {
            EXPECT_TRUE(asked(QStringLiteral("没有可以打开文件夹的程序"))) << allTexts().toStdString();
            EXPECT_TRUE(asked(QDir::toNativeSeparators(folder))) << allTexts().toStdString();
            EXPECT_EQ(mDialogs.mlRequests.size(), 1) << allTexts().toStdString();
        } else {
            EXPECT_TRUE(mDialogs.mlRequests.isEmpty()) << allTexts().toStdString();
        }
    }
    FolderReveal::setHandler([this](const QString& path) { mRevealed << path; });
#else
    GTEST_SKIP() << "folders open through the desktop services here";
#endif
}

// ---------------------------------------------------------------------------------------------
// Upgrade to schema version 6
// ---------------------------------------------------------------------------------------------

int loggedOperations(const QString& operation)
{
    QList<Logger> log;
    log += NetworkStores(gDB, gNet.id()).logStore().selectLogger().recorded();
    int count = 0;
    for (const Logger& entry : qAsConst(log))
        if (operation.isEmpty() || entry.operation == operation)
            ++count;
    return count;
}

struct UpgradeCase
{
    const char* fileName;
    const char* target;
};

class UpgradeToDb6Test : public DbCommandsTest, public testing::WithParamInterface<UpgradeCase>
{};

TEST_P(UpgradeToDb6Test, GivesANewFileThatReopensAsTheSameNetwork)
{
    const NetworkCounts before = openSample(QString::fromLatin1(GetParam().fileName));
    ASSERT_LT(NetworkFile::ofOpenNetwork().schemaVersion(), 6);
    const int logRows = loggedOperations(QString());
    mWindow->setWindowTitle(QStringLiteral("KOVARI--") + mPath);

    mWindow->form().actionUpdateToDB6->trigger();
    const QString target = mFolder + QLatin1Char('/') + QString::fromLatin1(GetParam().target);
    EXPECT_TRUE(mDialogs.mlRequests.isEmpty()) << allTexts().toStdString();
    ASSERT_EQ(gDB.databaseName(), target);
    EXPECT_EQ(DBTools::selectDbVersion(gDB), 6);
    EXPECT_EQ(mWindow->windowTitle(), QStringLiteral("KOVARI--") + target);
    EXPECT_EQ(loggedOperations(QStringLiteral("updateToDBVer6")), 1);
    EXPECT_EQ(loggedOperations(QString()), logRows + 1);
    EXPECT_TRUE(QFileInfo::exists(mPath)); // the old file stays

    // A schema-6 file needs no upgrade.
    mWindow->form().actionUpdateToDB6->trigger();
    EXPECT_EQ(mDialogs.texts(), QStringList{QStringLiteral("当前路网版本为DB6，无需升级")});

    ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, target)));
    EXPECT_EQ(gDB.databaseName(), target);
    EXPECT_EQ(sceneCounts(), before);
}

std::string upgradeCaseName(const testing::TestParamInfo<UpgradeCase>& info)
{
    static const char* const names[] = {"Kova", "NoSuffix", "DottedBackup"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Names, UpgradeToDb6Test,
                         testing::Values(UpgradeCase{"city.kova", "city_ver6.kova"},
                                         UpgradeCase{"city", "city_ver6.kova"},
                                         UpgradeCase{"old.city.backup", "old.city_ver6.kova"}),
                         upgradeCaseName);

TEST_F(DbCommandsTest, AnUpgradeWhoseWritingFailsIsReportedAndKeepsTheOldFile)
{
    const NetworkCounts before = openSample(QStringLiteral("crossroads.kova"));
    const QString title = QStringLiteral("KOVARI--") + mPath;
    mWindow->setWindowTitle(title);
    // The new file loses a table while the network is written into it.
    NetFileSafety::setKillHook([](int point) {
        if (point == NetFileSafety::TransactionOpen) {
            QSqlQuery drop(gDB);
            drop.exec(QStringLiteral("drop table Link"));
        }
    });
    mWindow->form().actionUpdateToDB6->trigger();
    NetFileSafety::setKillHook({});

    EXPECT_TRUE(asked(QStringLiteral("升级到DB6失败"))) << allTexts().toStdString();
    EXPECT_EQ(gDB.databaseName(), mPath);
    EXPECT_TRUE(gDB.isOpen());
    EXPECT_LT(NetworkFile::ofOpenNetwork().schemaVersion(), 6);
    EXPECT_FALSE(QFileInfo::exists(mFolder + QStringLiteral("/crossroads_ver6.kova")));
    EXPECT_EQ(mWindow->windowTitle(), title);
    EXPECT_EQ(sceneCounts(), before);

    // The window goes on with its file: a save still reaches it.
    EXPECT_TRUE(gpSaveDataWatcherWindow->writeNet(gDB, gNet.id(), true));
    EXPECT_EQ(winiotest::rowsInFile(mPath, QStringLiteral("Link")), before.links);
}

// ---------------------------------------------------------------------------------------------
// PostgreSQL export, opening and new network
// ---------------------------------------------------------------------------------------------

struct FailedExportCase
{
    const char* name;
    QJsonObject config;
};

class FailedExportTest : public DbCommandsTest, public testing::WithParamInterface<FailedExportCase>
{};

TEST_P(FailedExportTest, IsReportedAndTheFileStaysOpen)
{
    const NetworkCounts before = openSample(QStringLiteral("crossroads.kova"));
    writeConfigFile(GetParam().config);
    mWindow->form().actionExpToPostgreSql->trigger();

    EXPECT_TRUE(asked(QStringLiteral("请在PostgreSql准备好KOVARI路网结构数据库"))) << allTexts().toStdString();
    EXPECT_TRUE(asked(QStringLiteral("路网数据未能导入到PostgreSql"))) << allTexts().toStdString();
    EXPECT_FALSE(asked(QStringLiteral("路网数据已导入到PostgreSql")));
    for (const QString& text : mDialogs.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("s3cret-pw"))) << text.toStdString();
    EXPECT_TRUE(gDB.isOpen());
    EXPECT_EQ(gDB.databaseName(), mPath);
    EXPECT_EQ(sceneCounts(), before);
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("dbpgsql")));
    // Still the open file: a save reaches it.
    EXPECT_TRUE(gpSaveDataWatcherWindow->writeNet(gDB, gNet.id(), true));
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FailedExportTest,
    testing::Values(FailedExportCase{"EmptyConfiguration", QJsonObject()},
                    FailedExportCase{"WrongPort",
                                     QJsonObject{{QStringLiteral("__pgdbdriver"), QStringLiteral("QPSQL")},
                                                 {QStringLiteral("__pgdbhost"), QStringLiteral("127.0.0.1")},
                                                 {QStringLiteral("__pgdbport"), 1},
                                                 {QStringLiteral("__pgdbname"), QStringLiteral("kova")},
                                                 {QStringLiteral("__pgdbuser"), QStringLiteral("kova")},
                                                 {QStringLiteral("__pgdbpassword"), QStringLiteral("s3cret-pw")}}}),
    [](const testing::TestParamInfo<FailedExportCase>& info) { return std::string(info.param.name); });

TEST_F(DbCommandsTest, ExportWithoutLinksOnlyWarns)
{
    openSample(QStringLiteral("crossroads.kova"));
    gpScene->init();
    mWindow->form().actionExpToPostgreSql->trigger();
    EXPECT_EQ(mDialogs.texts(), QStringList{QStringLiteral("当前路网没有数据")});
    EXPECT_TRUE(gDB.isOpen());
}

class ServerCommandsTest : public DbCommandsTest
{
protected:
    void SetUp() override
    {
        if (!ServerDatabase::configured())
            GTEST_SKIP() << "no PostgreSQL server configured (PGHOST)";
        DbCommandsTest::SetUp();
        mServer = std::make_unique<ServerDatabase>();
        ASSERT_TRUE(mServer->ready()) << mServer->error().toStdString();
    }
    void TearDown() override
    {
        if (!mWindow)
            return;
        DbCommandsTest::TearDown();
        mServer.reset();
    }

    // The sample exported to the server through the menu; its counts.
    NetworkCounts exportSample()
    {
        const NetworkCounts before = openSample(QStringLiteral("crossroads.kova"));
        writeConfigFile(mServer->exportKeys());
        mWindow->form().actionExpToPostgreSql->trigger();
        EXPECT_TRUE(asked(QStringLiteral("路网数据已导入到PostgreSql"))) << allTexts().toStdString();
        mDialogs.mlRequests.clear();
        return before;
    }

    // The sample exported twice, as networks 1 and 2 of the server (network 1 named in the layer
    // settings); its counts into before.
    void exportSampleTwice(NetworkCounts& before)
    {
        before = exportSample();
        mServer->nameInLayerSettings();
        long first = 1;
        mWindow->netFiles().openPostgreSql(first);
        mWindow->form().actionExpToPostgreSql->trigger(); // the same network again, as network 2
        ASSERT_EQ(mServer->scalar(QStringLiteral("select max(NetId) from Net")).toInt(), 2);
    }

    // What the window's connection is left in before a second open over the same server.
    enum class Before { Idle, EndedByTheServer, InsideATransaction };
    // Leaves the window's connection, served by the server process backend, in that state.
    void leaveWindowConnection(Before state, int backend)
    {
        if (state == Before::EndedByTheServer)
            ASSERT_TRUE(mServer->scalar(QStringLiteral("select pg_terminate_backend(%1)").arg(backend)).toBool());
        if (state == Before::InsideATransaction) {
            ASSERT_TRUE(gDB.transaction());
            ASSERT_TRUE(QSqlQuery(gDB).exec(QStringLiteral("select 1")));
        }
    }

    std::unique_ptr<ServerDatabase> mServer;
};

TEST_F(ServerCommandsTest, ExportedNetworkOpensFromTheServerAsTheSameNetwork)
{
    const NetworkCounts before = exportSample();
    EXPECT_FALSE(gDB.isOpen()); // the file is closed after the export
    EXPECT_EQ(sceneCounts(), before);
    EXPECT_EQ(mServer->scalar(QStringLiteral("select count(*) from Net")).toInt(), 1);
    EXPECT_EQ(mServer->scalar(QStringLiteral("select max(NetId) from Net")).toInt(), 1);

    // Opened from the server, as the network selector or "__netid" asks.
    mServer->nameInLayerSettings();
    gpScene->init();
    long netId = 1;
    mWindow->netFiles().openPostgreSql(netId);
    EXPECT_EQ(gDB.driverName(), QStringLiteral("QPSQL"));
    EXPECT_EQ(gNet.id(), 1);
    EXPECT_EQ(sceneCounts(), before);
    EXPECT_TRUE(mDialogs.mlRequests.isEmpty()) << allTexts().toStdString();

    // A network on a server has no file to show.
    mWindow->form().actionOpenTheDir->trigger();
    EXPECT_TRUE(mRevealed.isEmpty());

    // Opening through the menu lists the server's networks; the choice opens one.
    mWindow->form().actionOpenFile->trigger();
    ASSERT_TRUE(gpDB6NetSelectorWindow);
    EXPECT_TRUE(gpDB6NetSelectorWindow->isVisible());
    EXPECT_EQ(gpDB6NetSelectorWindow->form().tableWidget->rowCount(), 1);
    gpScene->init();
    long chosen = 1;
    emit gpDB6NetSelectorWindow->forOpenPostgreSql(chosen);
    EXPECT_EQ(sceneCounts(), before);
    gpDB6NetSelectorWindow->hide();

    // A second export gets the next id; "__netid" of the window's configuration opens it.
    mWindow->form().actionExpToPostgreSql->trigger();
    EXPECT_EQ(mServer->scalar(QStringLiteral("select max(NetId) from Net")).toInt(), 2);
    gpScene->init();
    mWindow->setConfigProperty(QStringLiteral("__netid"), 2);
    long configured = -1;
    mWindow->netFiles().openPostgreSql(configured);
    EXPECT_EQ(configured, 2);
    EXPECT_EQ(gNet.id(), 2);
    EXPECT_EQ(sceneCounts(), before);
}

// With the built-in models on, the export leaves the file that was open as it was, byte for byte:
// the models write their rows into the database the network is written to (a server keeps none of
// their tables), not into the open file.
TEST_F(ServerCommandsTest, AnExportWithTheModelsOnLeavesTheFileAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(mainwintest::switchOnBuiltInModels(mWindow));
    openSample(QStringLiteral("crossroads.kova"));
    QFile file(mPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    writeConfigFile(mServer->exportKeys());
    mWindow->form().actionExpToPostgreSql->trigger();
    ASSERT_TRUE(asked(QStringLiteral("路网数据已导入到PostgreSql"))) << allTexts().toStdString();

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == bytes) << "the export wrote into the network file";
}

// The connectors of each connector area of the scene, as sorted id lists in a sorted list.
QList<QList<long>> connectorAreaGroups()
{
    QList<QList<long>> groups;
    for (GConnectorArea* area : qAsConst(gpScene->mlGConnectorArea)) {
        QList<long> ids;
        for (GConnector* connector : area->gConnectors())
            ids << connector->id();
        std::sort(ids.begin(), ids.end());
        groups << ids;
    }
    std::sort(groups.begin(), groups.end());
    return groups;
}

// A network on the server whose connectors have no stored area (as a network saved before the
// areas were stored): the window's open through its menu builds the areas inside the read, which
// must not run a statement the server refuses (that would abort the whole read). Saved through
// the window and opened again, it is the same network with the same areas.
TEST_F(ServerCommandsTest, NetworkWithoutStoredAreasOpensThroughTheMenuSavesAndReopens)
{
    const NetworkCounts before = exportSample();
    const QList<QList<long>> areasBefore = connectorAreaGroups();
    ASSERT_FALSE(areasBefore.isEmpty());
    mServer->scalar(QStringLiteral("delete from ConnectorArea"));
    mServer->scalar(QStringLiteral("update Connector set connAreaId = 0"));
    ASSERT_EQ(mServer->scalar(QStringLiteral("select count(*) from ConnectorArea")).toInt(), 0);
    mServer->nameInLayerSettings();

    const auto openFromMenu = [this] {
        gpScene->init();
        mWindow->form().actionOpenFile->trigger();
        ASSERT_TRUE(gpDB6NetSelectorWindow);
        long chosen = 1;
        emit gpDB6NetSelectorWindow->forOpenPostgreSql(chosen);
        gpDB6NetSelectorWindow->hide();
    };
    openFromMenu();
    EXPECT_EQ(gDB.driverName(), QStringLiteral("QPSQL"));
    EXPECT_TRUE(mDialogs.mlRequests.isEmpty()) << allTexts().toStdString();
    EXPECT_EQ(sceneCounts(), before);
    EXPECT_EQ(connectorAreaGroups(), areasBefore);

    // Saved through the window: the areas are stored now, and the network reads back the same.
    mWindow->form().actionSave->trigger();
    EXPECT_TRUE(NetFileCommands::lastSaveOutcome().saved) << allTexts().toStdString();
    EXPECT_GT(mServer->scalar(QStringLiteral("select count(*) from ConnectorArea")).toInt(), 0);
    mDialogs.mlRequests.clear();
    openFromMenu();
    EXPECT_TRUE(mDialogs.mlRequests.isEmpty()) << allTexts().toStdString();
    EXPECT_EQ(sceneCounts(), before);
    EXPECT_EQ(connectorAreaGroups(), areasBefore);
}

// On a server the loader's recovery entry reads the network of the id again from the server,
// without showing the loader: the exported network comes back whole.
TEST_F(ServerCommandsTest, TheRecoveryEntryReadsTheServerNetworkAgain)
{
    const NetworkCounts before = exportSample();
    mServer->nameInLayerSettings();
    long netId = 1;
    mWindow->netFiles().openPostgreSql(netId);
    ASSERT_EQ(sceneCounts(), before);
    gpScene->init();
    {
        OpenFileWatcherWindow loader(mWindow);
        EXPECT_TRUE(loader.openWindowForRecover(gDB, 1, false));
        EXPECT_FALSE(loader.isVisible());
    }
    EXPECT_EQ(gDB.driverName(), QStringLiteral("QPSQL"));
    EXPECT_EQ(gNet.id(), 1);
    EXPECT_EQ(sceneCounts(), before);
    EXPECT_TRUE(mDialogs.mlRequests.isEmpty()) << allTexts().toStdString();

    // An id below 0 answers false before the server is asked: the network stays as read.
    OpenFileWatcherWindow loader(mWindow);
    EXPECT_FALSE(loader.openWindowForRecover(gDB, -1, false));
    EXPECT_TRUE(gDB.isOpen());
    EXPECT_EQ(gNet.id(), 1);
    EXPECT_EQ(sceneCounts(), before);
}

// A server network opened over another one is shown whole at once; the old network's links go
// after the load, from the event loop, and none of them is found meanwhile.
TEST_F(ServerCommandsTest, AServerNetworkOpenedOverAnotherIsWholeAtOnceAndTheOldItemsGoAfterwards)
{
    const NetworkCounts before = exportSample();
    mServer->nameInLayerSettings();
    long id = 1;
    mWindow->netFiles().openPostgreSql(id);
    ASSERT_EQ(sceneCounts(), before);
    std::vector<QPointer<GLink>> old(gpScene->mlGLink.cbegin(), gpScene->mlGLink.cend());

    mWindow->netFiles().openPostgreSql(id);
    EXPECT_TRUE(mDialogs.mlRequests.isEmpty()) << allTexts().toStdString();
    EXPECT_EQ(sceneCounts(), before);
    EXPECT_GT(gpScene->releasedItemsPending(), 0);
    for (const QPointer<GLink>& link : old) {
        ASSERT_FALSE(link.isNull());
        EXPECT_EQ(link->scene(), nullptr);
        EXPECT_FALSE(gpScene->mlGLink.contains(link.data()));
    }
    for (long linkId : before.linkIds) {
        GLink* found = gpScene->findGLinkByLinkID(linkId);
        EXPECT_TRUE(found && std::none_of(old.cbegin(), old.cend(),
                                          [found](const QPointer<GLink>& link) { return link.data() == found; }))
            << linkId;
    }
    for (int turn = 0; turn < 1000 && gpScene->releasedItemsPending() > 0; ++turn)
        QCoreApplication::processEvents();
    EXPECT_TRUE(std::all_of(old.cbegin(), old.cend(), [](const QPointer<GLink>& link) { return link.isNull(); }));
    EXPECT_EQ(sceneCounts(), before);
}

// The server process serving the window's connection (0 when it does not answer).
int windowBackend()
{
    QSqlQuery query(gDB);
    return query.exec(QStringLiteral("select pg_backend_pid()")) && query.next() ? query.value(0).toInt() : 0;
}

// A server network opened over one of the same server keeps the window's connection when it
// still serves (the probe before the open connected to that server a moment ago), and connects
// afresh when the server ended it meanwhile or it was left inside a transaction: either way the
// network opens whole without a word, the probe's connection is gone, and a Save through the
// window goes to the server on the connection the open left.
TEST_F(ServerCommandsTest, AnOpenOverTheSameServerKeepsTheWindowsConnectionOnlyWhileItServes)
{
    const NetworkCounts before = exportSample();
    mServer->nameInLayerSettings();
    const struct
    {
        const char* name;
        Before state;
        bool kept;
    } cases[] = {
        {"idle", Before::Idle, true},
        {"ended by the server", Before::EndedByTheServer, false},
        {"inside a transaction", Before::InsideATransaction, false},
    };
    long id = 1;
    mWindow->netFiles().openPostgreSql(id);
    ASSERT_EQ(sceneCounts(), before) << allTexts().toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int backend = windowBackend();
        ASSERT_GT(backend, 0);
        leaveWindowConnection(c.state, backend);
        if (HasFatalFailure())
            return;
        mDialogs.mlRequests.clear();
        DBTools::mlCallDbResult.clear();
        mWindow->netFiles().openPostgreSql(id);
        EXPECT_TRUE(mDialogs.mlRequests.isEmpty()) << allTexts().toStdString();
        EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty()) << allTexts().toStdString();
        EXPECT_EQ(sceneCounts(), before);
        ASSERT_TRUE(gDB.isOpen());
        EXPECT_EQ(gDB.connectionName(), QLatin1String(QSqlDatabase::defaultConnection));
        EXPECT_EQ(QSqlDatabase::connectionNames(), QStringList{QLatin1String(QSqlDatabase::defaultConnection)});
        EXPECT_TRUE(NetFileSafety::heldServerProbeName().isEmpty());
        const int after = windowBackend();
        EXPECT_GT(after, 0);
        EXPECT_EQ(after == backend, c.kept);

        mWindow->form().actionSave->trigger();
        EXPECT_TRUE(NetFileCommands::lastSaveOutcome().saved) << allTexts().toStdString();
        EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty()) << allTexts().toStdString();
        EXPECT_EQ(windowBackend(), after);
        EXPECT_EQ(mServer->scalar(QStringLiteral("select count(*) from Link where NetId = 1")).toInt(), before.links);
        EXPECT_EQ(mServer->scalar(QStringLiteral("select count(*) from Connector where NetId = 1")).toInt(),
                  before.connectors);
    }
}

// The probe before a server open judges the network on the window's own connection when the open
// keeps that connection (idle and answering), and the open then reads on in the transaction the
// probe judged in; on a connection of its own when the window's is busy in a transaction or was
// ended by the server. Either way the open reads the rows the probe judged: a value the read
// would refuse, written by another client after the probe, is not seen. A network the probe
// refuses leaves the window's connection as it was, idle and serving.
TEST_F(ServerCommandsTest, TheProbeSharesTheWindowsConnectionOnlyWhenTheOpenKeepsIt)
{
    const NetworkCounts before = exportSample();
    mServer->nameInLayerSettings();
    const struct
    {
        const char* name;
        Before state;
        bool ownProbe;       // the probe connected on its own
        int otherBackends;   // client connections to the database between the probe and the open
    } cases[] = {
        {"idle", Before::Idle, false, 1},
        {"ended by the server", Before::EndedByTheServer, true, 1},
        {"inside a transaction", Before::InsideATransaction, true, 2},
    };
    // The first connector's extension, written as another client would.
    const QString first = QStringLiteral(" where NetId = 1 and connID = (select min(connID) from Connector where NetId = 1)");
    const QString stored = mServer->scalar(QStringLiteral("select ext1::text from Connector") + first).toString();
    ASSERT_FALSE(stored.isEmpty());
    const auto setExtension = [&](const QString& value) {
        mServer->scalar(QStringLiteral("update Connector set ext1 = %1").arg(value) + first);
    };
    long id = 1;
    mWindow->netFiles().openPostgreSql(id);
    ASSERT_EQ(sceneCounts(), before) << allTexts().toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int backend = windowBackend();
        ASSERT_GT(backend, 0);
        leaveWindowConnection(c.state, backend);
        if (HasFatalFailure())
            return;
        // Runs once the probe has answered, before the loader's read begins (the loader's start
        // is queued after it).
        bool ownProbe = false;
        int otherBackends = -1;
        QMetaObject::invokeMethod(
            mWindow,
            [&] {
                ownProbe = !NetFileSafety::heldServerProbeName().isEmpty();
                // A connection closed just before still shows until its server process has
                // ended (that ending is asynchronous): a backend left over for good stays counted.
                const auto count = [&] {
                    return mServer
                        ->scalar(QStringLiteral("select count(*) from pg_stat_activity where datname = "
                                                "current_database() and pid <> pg_backend_pid()"))
                        .toInt();
                };
                otherBackends = count();
                for (int wait = 0; wait < 100 && otherBackends > c.otherBackends; ++wait) {
                    QThread::msleep(20);
                    otherBackends = count();
                }
                setExtension(QStringLiteral("1e308"));
            },
            Qt::QueuedConnection);
        mDialogs.mlRequests.clear();
        mWindow->netFiles().openPostgreSql(id);
        setExtension(stored);
        EXPECT_EQ(ownProbe, c.ownProbe);
        EXPECT_EQ(otherBackends, c.otherBackends);
        EXPECT_TRUE(mDialogs.mlRequests.isEmpty()) << allTexts().toStdString();
        EXPECT_EQ(sceneCounts(), before);
        EXPECT_TRUE(NetFileSafety::heldServerProbeName().isEmpty());
        EXPECT_EQ(QSqlDatabase::connectionNames(), QStringList{QLatin1String(QSqlDatabase::defaultConnection)});
        EXPECT_EQ(windowBackend() == backend, c.state == Before::Idle);
    }

    // Refused by a probe on the window's connection: the connection stays, idle and serving.
    const int backend = windowBackend();
    setExtension(QStringLiteral("1e308"));
    mDialogs.mlRequests.clear();
    mWindow->netFiles().openPostgreSql(id);
    setExtension(stored);
    EXPECT_TRUE(asked(QStringLiteral("路网未打开；当前路网保持不变"))) << allTexts().toStdString();
    EXPECT_EQ(sceneCounts(), before);
    EXPECT_EQ(windowBackend(), backend);
    EXPECT_TRUE(NetworkFile::ofOpenNetwork().keepsServerConnection(gDB));
    mWindow->form().actionSave->trigger();
    EXPECT_TRUE(NetFileCommands::lastSaveOutcome().saved) << allTexts().toStdString();
}

// The links and connectors of a server open are read by reader threads on connections of their
// own (the links in two ranges, each on its own connection). When the server cuts one of those
// connections or both in the middle of the open (here before the first link of a range, or the
// first connector once the links are built), the open ends as any read that failed ends: refused
// with the loss named once, nothing of the partial network left to show or save. The network
// opens whole afterwards.
TEST_F(ServerCommandsTest, AServerOpenWhoseReaderLosesItsConnectionIsRefusedWhole)
{
    const NetworkCounts before = exportSample();
    mServer->nameInLayerSettings();
    long id = 1;
    mWindow->netFiles().openPostgreSql(id);
    ASSERT_EQ(sceneCounts(), before);
    struct CutReset
    {
        ~CutReset() { RoadReaderThread::cutConnectionBeforeForTest(RoadReaderThread::Kind::Links, -1); }
    } reset;
    const int second = RoadReaderThread::secondRangeBegin(before.links);
    ASSERT_GT(second, 0);
    ASSERT_LT(second, before.links);
    struct CutCase
    {
        const char* name;
        RoadReaderThread::Kind kind;
        int cut;
        int alsoCut;
    };
    const CutCase cases[] = {
        {"the first range of links", RoadReaderThread::Kind::Links, 0, -1},
        {"the second range of links", RoadReaderThread::Kind::Links, second, -1},
        {"both ranges of links", RoadReaderThread::Kind::Links, 0, second},
        {"the connectors", RoadReaderThread::Kind::Connectors, 0, -1},
    };
    const QString lost = QStringLiteral("与数据库服务器的连接已断开");
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        mDialogs.mlRequests.clear();
        RoadReaderThread::cutConnectionBeforeForTest(c.kind, c.cut, c.alsoCut);
        mWindow->netFiles().openPostgreSql(id);
        RoadReaderThread::cutConnectionBeforeForTest(c.kind, -1);
        EXPECT_TRUE(asked(QStringLiteral("读取路网时数据库报告错误，路网未打开"))) << allTexts().toStdString();
        EXPECT_EQ(allTexts().count(lost), 1) << allTexts().toStdString();
        EXPECT_TRUE(gpScene->mlGLink.isEmpty());
        EXPECT_TRUE(gpScene->mlGConnector.isEmpty());
        EXPECT_FALSE(gDB.isOpen());

        mDialogs.mlRequests.clear();
        mWindow->netFiles().openPostgreSql(id);
        EXPECT_TRUE(mDialogs.mlRequests.isEmpty()) << allTexts().toStdString();
        EXPECT_EQ(sceneCounts(), before);
    }
}

// The window's own connection ended by the server in the middle of an open (the links of the
// new network built, the rest not yet read), which no probe can foresee: the open is refused
// whole, and the network that was open is read again from the server, the user told so.
TEST_F(ServerCommandsTest, AServerLostInTheMiddleOfAnOpenReadsTheNetworkThatWasOpenAgain)
{
    NetworkCounts before;
    ASSERT_NO_FATAL_FAILURE(exportSampleTwice(before));
    long first = 1;
    mWindow->netFiles().openPostgreSql(first);
    ASSERT_EQ(gNet.id(), 1);
    ASSERT_EQ(sceneCounts(), before);

    struct HookReset
    {
        ~HookReset() { NetFileSafety::setKillHook({}); }
    } hookReset;
    int cuts = 0;
    NetFileSafety::setKillHook([this, &cuts](int point) {
        if (point != NetFileSafety::OpenLinksBuilt || cuts++ > 0)
            return;
        const int backend = windowBackend();
        EXPECT_TRUE(mServer->scalar(QStringLiteral("select pg_terminate_backend(%1)").arg(backend)).toBool());
    });
    mDialogs.mlRequests.clear();
    long second = 2;
    mWindow->netFiles().openPostgreSql(second);
    NetFileSafety::setKillHook({});
    ASSERT_EQ(cuts, 2); // the open of network 2 and the read of network 1 again
    EXPECT_TRUE(asked(QStringLiteral("读取路网时数据库报告错误，路网未打开"))) << allTexts().toStdString();
    EXPECT_TRUE(asked(QStringLiteral("之前的路网已重新打开"))) << allTexts().toStdString();
    EXPECT_TRUE(gDB.isOpen());
    EXPECT_EQ(gNet.id(), 1);
    EXPECT_EQ(sceneCounts(), before);
}

// A network of the server whose rows the read would refuse (a connector extension no geometry
// can use), chosen in the network selector while another network of the server is open: refused
// with its failure named before anything of the open network is given up.
TEST_F(ServerCommandsTest, ANetworkTheReadWouldRefuseIsRefusedAndTheOpenNetworkKept)
{
    NetworkCounts before;
    ASSERT_NO_FATAL_FAILURE(exportSampleTwice(before));
    long first = 1;
    mServer->scalar(QStringLiteral("update Connector set ext1 = 1e308 where NetId = 2 and connID = "
                                   "(select min(connID) from Connector where NetId = 2)"));
    mWindow->netFiles().openPostgreSql(first);
    ASSERT_EQ(gNet.id(), 1);
    ASSERT_EQ(sceneCounts(), before);
    const QString link = gpScene->mlGLink.first()->name();

    mDialogs.mlRequests.clear();
    mWindow->form().actionOpenFile->trigger();
    ASSERT_TRUE(gpDB6NetSelectorWindow);
    long chosen = 2;
    emit gpDB6NetSelectorWindow->forOpenPostgreSql(chosen);
    gpDB6NetSelectorWindow->hide();
    EXPECT_TRUE(asked(QStringLiteral("路网未打开；当前路网保持不变"))) << allTexts().toStdString();
    EXPECT_TRUE(allTexts().contains(QStringLiteral("ext1"), Qt::CaseInsensitive)) << allTexts().toStdString();
    EXPECT_TRUE(gDB.isOpen());
    EXPECT_EQ(gDB.driverName(), QStringLiteral("QPSQL"));
    EXPECT_EQ(gNet.id(), 1);
    EXPECT_EQ(sceneCounts(), before);
    ASSERT_FALSE(gpScene->mlGLink.isEmpty());
    EXPECT_EQ(gpScene->mlGLink.first()->name(), link);
}

// A network read from the server is unchanged until an edit: closing it, or opening another, asks
// nothing and writes nothing to the server; an edit asks, and 否 leaves the server as it was.
TEST_F(ServerCommandsTest, AServerNetworkIsUnchangedUntilAnEdit)
{
    exportSample();
    mServer->nameInLayerSettings();
    // A mark on the server that a save of the network read would overwrite.
    const auto markServer = [this] {
        mServer->scalar(QStringLiteral("update Link set LinkName = 'kept on the server'"));
    };
    const auto serverKept = [this] {
        return mServer->scalar(QStringLiteral("select count(*) from Link where LinkName = 'kept on the server'"))
            .toInt();
    };
    const int links = mServer->scalar(QStringLiteral("select count(*) from Link")).toInt();
    ASSERT_GT(links, 0);
    long netId = 1;
    mWindow->netFiles().openPostgreSql(netId);
    ASSERT_EQ(gDB.driverName(), QStringLiteral("QPSQL"));
    EXPECT_FALSE(mWindow->netFiles().networkChanged());
    markServer();
    mDialogs.mlRequests.clear();
    mDialogs.mlButtons = {QMessageBox::Yes};   // would rewrite the network, were it asked
    mWindow->netFiles().openPostgreSql(netId); // another open over it
    EXPECT_FALSE(asked(QStringLiteral("是否保存数据"))) << allTexts().toStdString();
    markServer();
    mWindow->form().actionClose->trigger();
    EXPECT_FALSE(asked(QStringLiteral("是否保存数据"))) << allTexts().toStdString();
    EXPECT_EQ(serverKept(), links);

    // An edit asks; 否 leaves the server as it was.
    mDialogs.mlButtons.clear();
    mWindow->netFiles().openPostgreSql(netId);
    ASSERT_FALSE(gpScene->mlGLink.isEmpty());
    gpScene->removeGLink(gpScene->mlGLink.last(), nullptr, true, false);
    EXPECT_TRUE(mWindow->netFiles().networkChanged());
    mDialogs.mlRequests.clear();
    mDialogs.mlButtons = {QMessageBox::No};
    mWindow->form().actionClose->trigger();
    EXPECT_TRUE(asked(QStringLiteral("是否保存数据"))) << allTexts().toStdString();
    EXPECT_EQ(serverKept(), links);
}

// A fresh window whose configuration names a network on the server, as a user's workspace does:
// opened at the window's start (its first show), or by the window library's openPostgreSql, the
// network is unchanged: closing it asks nothing.
TEST_F(ServerCommandsTest, AServerNetworkAFreshWindowOpensIsUnchangedUntilAnEdit)
{
    exportSample();
    struct Start
    {
        const char* what;
        std::function<void(KOVA&)> open;
    };
    const std::vector<Start> starts = {
        {"opened at the window's start", [](KOVA& window) { window.show(); }},
        {"opened by openPostgreSql",
         [](KOVA& window) {
             long netId = -1;
             window.netFiles().openPostgreSql(netId);
         }},
    };
    const QJsonObject config{{QStringLiteral("__dbdriver"), QStringLiteral("QPSQL")},
                             {QStringLiteral("__dbhost"), ServerDatabase::env("PGHOST")},
                             {QStringLiteral("__dbport"), ServerDatabase::port()},
                             {QStringLiteral("__dbname"), mServer->name()},
                             {QStringLiteral("__dbuser"), ServerDatabase::env("PGUSER")},
                             {QStringLiteral("__dbpassword"), ServerDatabase::env("PGPASSWORD")},
                             {QStringLiteral("__netid"), 1}};
    for (const Start& start : starts) {
        SCOPED_TRACE(start.what);
        // No interface is published after it: the window built next publishes one of its own.
        deleteWindow();
        // The network document as a process starting has it: nothing read yet.
        NetworkChanges::ofOpenNetwork() = NetworkChanges();
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, config);
        start.open(*mWindow);
        ASSERT_EQ(gDB.driverName(), QStringLiteral("QPSQL"));
        ASSERT_EQ(gNet.id(), 1);
        ASSERT_FALSE(gpScene->mlGLink.isEmpty());
        EXPECT_FALSE(mWindow->netFiles().networkChanged());
        mDialogs.mlRequests.clear();
        mDialogs.mlButtons = {QMessageBox::No};
        mWindow->form().actionClose->trigger(); // Ctrl+W
        EXPECT_FALSE(asked(QStringLiteral("是否保存数据"))) << allTexts().toStdString();
    }
}

TEST_F(ServerCommandsTest, NewNetworkOnTheServerTakesTheNextIdAndTheGivenName)
{
    exportSample();
    mServer->nameInLayerSettings();
    long netId = 1;
    mWindow->netFiles().openPostgreSql(netId);
    ASSERT_EQ(gDB.driverName(), QStringLiteral("QPSQL"));
    ASSERT_FALSE(gpScene->mlGLink.isEmpty());

    // The name dialog is answered once it runs.
    QTimer::singleShot(0, [] {
        CustomInputDialog* dialog = CustomInputDialog::instance();
        dialog->setPromptAndText(dialog->promptLabel()->text(), QStringLiteral("Ring road"));
        dialog->accept();
    });
    mWindow->form().actionNewFile->trigger();
    // The network read from the server is unchanged: nothing to ask.
    EXPECT_FALSE(asked(QStringLiteral("是否保存数据"))) << allTexts().toStdString();
    EXPECT_EQ(gNet.id(), 2);
    EXPECT_TRUE(gpScene->mlGLink.isEmpty());
    EXPECT_EQ(mServer->scalar(QStringLiteral("select name from Net where NetId = 2")).toString(),
              QStringLiteral("Ring road"));

    // Cancelled, the network is made all the same, named "KOVARI", and the user is told the name.
    mDialogs.mlRequests.clear();
    QTimer::singleShot(0, [] { CustomInputDialog::instance()->reject(); });
    mWindow->form().actionNewFile->trigger();
    EXPECT_TRUE(asked(QStringLiteral("“KOVARI”"))) << allTexts().toStdString();
    EXPECT_EQ(gNet.id(), 3);
    EXPECT_EQ(mServer->scalar(QStringLiteral("select name from Net where NetId = 3")).toString(),
              QStringLiteral("KOVARI"));
}

// Another client's save of network 1, begun before the window opens it: the save holds the
// connector table until the window's read waits for it, then empties the network (every row
// of network 1 in every table of the network, one transaction) and commits, or rolls back once
// the window's open has ended (finish): every read of the connectors in the open waits for it,
// on whichever of the open's connections it comes.
class ConcurrentServerSave
{
public:
    ConcurrentServerSave(const ServerDatabase& server, bool commit)
        : mThread([this, &server, commit] { run(server, commit); })
    {
        mThread.start();
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait_for(lock, std::chrono::seconds(60), [this] { return mLocked || mDone; });
    }
    ~ConcurrentServerSave()
    {
        mReleased = true;
        mThread.finish();
    }
    bool locked() const { return mLocked; }
    // True once a reader waited for the held table (the save went on in the middle of the read).
    bool readerWaited() const { return mReaderWaited; }
    bool finish()
    {
        mReleased = true;
        return mThread.finish(120000) && mSaved;
    }

private:
    // True while another connection waits for the connector table.
    static bool waiting(QSqlQuery& query)
    {
        return query.exec(QStringLiteral("select count(*) from pg_locks l join pg_class c on c.oid = l.relation "
                                         "where c.relname = 'connector' and not l.granted")) &&
               query.next() && query.value(0).toInt() > 0;
    }
    void run(const ServerDatabase& server, bool commit)
    {
        const QString name = QStringLiteral("other_client");
        {
            QSqlDatabase db = server.open(name);
            QSqlQuery query(db);
            if (db.isOpen() && db.transaction() &&
                query.exec(QStringLiteral("lock table Connector in access exclusive mode"))) {
                {
                    std::lock_guard<std::mutex> lock(mMutex);
                    mLocked = true;
                }
                mChanged.notify_all();
                for (int i = 0; i < 1200 && !mReaderWaited; ++i) {
                    mReaderWaited = waiting(query);
                    if (!mReaderWaited)
                        QThread::msleep(50);
                }
                // Rolled back, the save holds the table until the open has ended: a read the
                // open retries on another connection waits past the statement limit as well.
                for (int i = 0; i < 2400 && !commit && !mReleased; ++i)
                    QThread::msleep(50);
                QStringList tables;
                if (query.exec(QStringLiteral("select table_name from information_schema.columns where column_name = "
                                              "'netid' and table_schema = current_schema() and table_name not in "
                                              "('net', 'idgenerater')"))) {
                    while (query.next())
                        tables << query.value(0).toString();
                }
                bool ok = !tables.isEmpty();
                for (const QString& table : qAsConst(tables))
                    ok = ok && query.exec(QStringLiteral("delete from %1 where netid = 1").arg(table));
                query.finish();
                mSaved = commit ? ok && db.commit() : db.rollback();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mDone = true;
        }
        mChanged.notify_all();
    }

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::atomic<bool> mLocked{false};
    std::atomic<bool> mReaderWaited{false};
    std::atomic<bool> mReleased{false};
    std::atomic<bool> mSaved{false};
    bool mDone = false;
    kovatest::WorkerThread mThread;
};

// Network 1 opened through the window from the server while another client's save of it is
// under way (committed or rolled back in the middle of the window's read).
class ServerConcurrentOpenTest : public ServerCommandsTest
{
protected:
    void openWhileAnotherClientSaves(bool commit)
    {
        gpScene->init();
        ConcurrentServerSave other(*mServer, commit);
        ASSERT_TRUE(other.locked());
        long netId = 1;
        mWindow->netFiles().openPostgreSql(netId);
        EXPECT_TRUE(other.finish());
        EXPECT_TRUE(other.readerWaited());
    }
};

// The window opens network 1 while another client saves it (an emptied network) in the middle
// of the read: the window shows the network as it was when its read began, whole, with no
// message; a read of the server afterwards finds the other client's save.
TEST_F(ServerConcurrentOpenTest, OpenWhileAnotherClientSavesShowsTheWholeNetworkOfOneMoment)
{
    const NetworkCounts before = exportSample();
    mServer->nameInLayerSettings();
    openWhileAnotherClientSaves(true);
    EXPECT_EQ(gDB.driverName(), QStringLiteral("QPSQL"));
    EXPECT_EQ(sceneCounts(), before);
    EXPECT_TRUE(mDialogs.mlRequests.isEmpty()) << allTexts().toStdString();
    EXPECT_EQ(mServer->scalar(QStringLiteral("select count(*) from Link where NetId = 1")).toInt(), 0);
}

// A read that fails in the middle (the other client holds the connectors past the statement
// limit) is refused whole: the window says what failed, shows no network and holds no
// connection a Save could write the partial network through; the server keeps the network.
TEST_F(ServerConcurrentOpenTest, OpenWhoseReadFailsShowsNoPartialNetworkAndSaysWhy)
{
    const NetworkCounts before = exportSample();
    mServer->nameInLayerSettings();
    gpKovaInterface->setConfigProperty(QStringLiteral("__dbstatementtimeout"), 1); // seconds
    openWhileAnotherClientSaves(false);
    EXPECT_EQ(NetworkFile::ofOpenNetwork().settings().statementTimeout, 1);
    EXPECT_FALSE(gDB.isOpen());
    EXPECT_TRUE(gpScene->mlGLink.isEmpty());
    EXPECT_TRUE(gpScene->mlGConnector.isEmpty());
    EXPECT_TRUE(asked(QStringLiteral("路网未打开"))) << allTexts().toStdString();
    EXPECT_TRUE(asked(QStringLiteral("statement timeout"))) << allTexts().toStdString();
    EXPECT_EQ(mDialogs.mlRequests.size(), 1) << allTexts().toStdString();
    EXPECT_EQ(mServer->scalar(QStringLiteral("select count(*) from Link where NetId = 1")).toInt(), before.links);
    EXPECT_EQ(mServer->scalar(QStringLiteral("select count(*) from Connector where NetId = 1")).toInt(),
              before.connectors);
}

// The server process serving a connection, stopped (SIGSTOP) as a paused machine's would be, and
// let go on (SIGCONT) at the latest when the object goes.
class StoppedServerProcess
{
public:
    StoppedServerProcess() = default;
    StoppedServerProcess(const StoppedServerProcess&) = delete;
    StoppedServerProcess& operator=(const StoppedServerProcess&) = delete;
    ~StoppedServerProcess() { resume(); }
    // Stops the process serving db (asked on db itself, so only while it still answers).
    void stop(QSqlDatabase& db)
    {
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("select pg_backend_pid()")) && query.next())
            << query.lastError().text().toStdString();
        mPid = query.value(0).toInt();
        query.finish();
        ASSERT_GT(mPid, 0);
        ASSERT_EQ(::kill(mPid, SIGSTOP), 0);
    }
    void resume()
    {
        if (mPid > 0)
            ::kill(mPid, SIGCONT);
        mPid = 0;
    }
    bool stopped() const { return mPid > 0; }

private:
    int mPid = 0;
};

// Stops the window's server process when the loader names the network in the title: the read
// has begun, and its next statement finds a server that does not answer.
class StopWhenTheReadBegins : public QObject
{
public:
    explicit StopWhenTheReadBegins(StoppedServerProcess& process) : mProcess(process) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowTitleChange && !mProcess.stopped() &&
            static_cast<QWidget*>(watched)->windowTitle().contains(QStringLiteral("--DB:")))
            mProcess.stop(gDB);
        return false;
    }

private:
    StoppedServerProcess& mProcess;
};

// The server drops the window's connection (its process ended by an administrator, a restart):
// the Save stops at the first failure and says so once, in one short box; the server keeps the
// network; the next Save connects afresh and saves.
TEST_F(ServerCommandsTest, ASaveOverALostConnectionReportsOneFailureAndTheNextSaveConnectsAgain)
{
    const NetworkCounts before = exportSample();
    mServer->nameInLayerSettings();
    long netId = 1;
    mWindow->netFiles().openPostgreSql(netId);
    ASSERT_EQ(gDB.driverName(), QStringLiteral("QPSQL"));
    ASSERT_EQ(sceneCounts(), before);
    EXPECT_GT(mServer
                  ->scalar(QStringLiteral("select count(pg_terminate_backend(pid)) from pg_stat_activity where "
                                          "datname = current_database() and pid <> pg_backend_pid()"))
                  .toInt(),
              0);

    mDialogs.mlRequests.clear();
    mWindow->form().actionSave->trigger();
    ASSERT_EQ(DBTools::mlCallDbResult.size(), 1) << allTexts().toStdString();
    EXPECT_TRUE(DBTools::mlCallDbResult.first().errorText.contains(QStringLiteral("连接已断开")));
    const QStringList shown = mDialogs.texts();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), DBTools::mlCallDbResult.first().errorText);
    EXPECT_TRUE(asked(QStringLiteral("在保存数据过程中发生错误"))) << allTexts().toStdString();
    EXPECT_EQ(mServer->scalar(QStringLiteral("select count(*) from Link where NetId = 1")).toInt(), before.links);

    mDialogs.mlRequests.clear();
    mWindow->form().actionSave->trigger();
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty()) << allTexts().toStdString();
    EXPECT_FALSE(asked(QStringLiteral("错误"))) << allTexts().toStdString();
    EXPECT_EQ(mServer->scalar(QStringLiteral("select count(*) from Link where NetId = 1")).toInt(), before.links);
    EXPECT_EQ(mServer->scalar(QStringLiteral("select count(*) from Connector where NetId = 1")).toInt(),
              before.connectors);
}

// The server process ends while it runs the save's COMMIT (a deferred trigger of the network row
// ends it): the client cannot tell whether the network was stored, and the Save says exactly that
// instead of "failed" without a word.
TEST_F(ServerCommandsTest, ASaveWhoseCommitLosesTheServerSaysTheOutcomeIsUnknown)
{
    const NetworkCounts before = exportSample();
    for (const char* statement :
         {"create function kova_end_at_commit() returns trigger language plpgsql as $$ begin perform "
          "pg_terminate_backend(pg_backend_pid()); return null; end $$",
          "create constraint trigger kova_end_at_commit after insert or update on Net deferrable initially deferred "
          "for each row execute procedure kova_end_at_commit()"})
        ASSERT_TRUE(mServer->exec(QString::fromLatin1(statement))) << statement;
    mServer->nameInLayerSettings();
    long netId = 1;
    mWindow->netFiles().openPostgreSql(netId);
    ASSERT_EQ(gDB.driverName(), QStringLiteral("QPSQL"));
    ASSERT_EQ(sceneCounts(), before);

    mDialogs.mlRequests.clear();
    mWindow->form().actionSave->trigger();
    ASSERT_FALSE(DBTools::mlCallDbResult.isEmpty()) << allTexts().toStdString();
    EXPECT_TRUE(DBTools::mlCallDbResult.first().errorText.contains(QStringLiteral("保存结果未知")))
        << allTexts().toStdString();
    EXPECT_TRUE(asked(QStringLiteral("保存结果未知"))) << allTexts().toStdString();
}

// The server's process serving the window is stopped in the middle of the open's read, and in
// the middle of a save: each ends within the client's deadline (the statement limit of 1 s plus
// the margin) with the failure said, instead of waiting for ever; the server keeps the network.
TEST_F(ServerCommandsTest, AFrozenServerEndsTheOpenAndTheSaveWithAFailureInsteadOfHanging)
{
    const NetworkCounts before = exportSample();
    mServer->nameInLayerSettings();
    gpKovaInterface->setConfigProperty(QStringLiteral("__dbstatementtimeout"), 1); // seconds
    {
        StoppedServerProcess process;
        StopWhenTheReadBegins stopper(process);
        mWindow->installEventFilter(&stopper);
        gpScene->init();
        long netId = 1;
        {
            kovatest::HangGuard guard("the open from a stopped server", std::chrono::seconds(120));
            mWindow->netFiles().openPostgreSql(netId);
        }
        mWindow->removeEventFilter(&stopper);
        EXPECT_TRUE(process.stopped());
        EXPECT_TRUE(gpScene->mlGLink.isEmpty());
        EXPECT_FALSE(gDB.isOpen());
        EXPECT_TRUE(asked(QStringLiteral("路网未打开"))) << allTexts().toStdString();
        EXPECT_TRUE(asked(QStringLiteral("未应答"))) << allTexts().toStdString();
    }

    mDialogs.mlRequests.clear();
    long netId = 1;
    mWindow->netFiles().openPostgreSql(netId);
    ASSERT_EQ(sceneCounts(), before) << allTexts().toStdString();
    {
        StoppedServerProcess process;
        NetFileSafety::setKillHook([&process](int point) {
            if (point == NetFileSafety::TransactionOpen)
                process.stop(gDB);
        });
        {
            kovatest::HangGuard guard("a save to a stopped server", std::chrono::seconds(120));
            mWindow->form().actionSave->trigger();
        }
        NetFileSafety::setKillHook({});
        EXPECT_TRUE(process.stopped());
        ASSERT_EQ(DBTools::mlCallDbResult.size(), 1) << allTexts().toStdString();
        EXPECT_TRUE(DBTools::mlCallDbResult.first().errorText.contains(QStringLiteral("未应答")));
        EXPECT_TRUE(asked(QStringLiteral("在保存数据过程中发生错误"))) << allTexts().toStdString();
    }
    EXPECT_EQ(mServer->scalar(QStringLiteral("select count(*) from Link where NetId = 1")).toInt(), before.links);
}

} // namespace dbcommandstest
} // namespace
