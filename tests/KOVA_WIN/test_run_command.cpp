// The workbench started the way the README's start command does it, and seen on a display:
// the offscreen program (examples/offscreen_run) runs a copy of the crossroads sample to the end
// of its period as a child process and tells where the results are; and the crossroads opened in
// the main window on an X server (xvfb-run) is drawn in the modelling tab.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <sys/stat.h>

#include "ChildRunSupport.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KOVA.h"
#include "KOVA_SIMU_Words.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaFullFolder.h"
#include "KovaNetGlobals.h"
#include "KovaTestCsv.h"
#include "KovaTestSupport.h"
#include "KovaWinEntry.h"
#include "NetFileController.h"

namespace {

// A copy of a shipped sample in the test's private folder: runs change a network file's header.
QString copyOfSample(const QString& fileName, const QString& copyName)
{
    const QString copy = kovatest::tempRoot() + QLatin1Char('/') + copyName;
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/") + fileName, copy)) << qPrintable(fileName);
    return copy;
}

using childrun::childEnvironment;
using childrun::ChildResult;
using childrun::runChild;

class OffscreenRunProgramTest : public kovatest::Test
{
protected:
    static ChildResult runOffscreen(const QStringList& arguments)
    {
        QProcessEnvironment environment = childEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        return runChild(QStringLiteral(KOVA_OFFSCREEN_PROGRAM), arguments, environment);
    }

    // Runs a copy of a shipped sample for a minute into the workspace and gives the folder of its
    // results (empty, with a failure recorded, when the run did not say where they went).
    static QString runSampleForAMinute(const QString& sample, const QString& workspace)
    {
        const QString network = copyOfSample(sample, sample);
        const ChildResult run = runOffscreen(
            {network, QStringLiteral("--period"), QStringLiteral("60"), QStringLiteral("--workspace"), workspace});
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.out) << qPrintable(run.err);
        const QRegularExpressionMatch printed =
            QRegularExpression(QStringLiteral("^Result folder: (.+)$"), QRegularExpression::MultilineOption)
                .match(run.out);
        EXPECT_TRUE(printed.hasMatch()) << qPrintable(run.out);
        return printed.hasMatch() ? QDir::cleanPath(printed.captured(1).trimmed()) : QString();
    }
};

TEST_F(OffscreenRunProgramTest, RunsACopyOfTheCrossroadsToTheEndAndPrintsTheResultFolder)
{
    const QString workspace = kovatest::tempRoot() + QStringLiteral("/offscreen-workspace");
    const QString folder = runSampleForAMinute(QStringLiteral("crossroads.kova"), workspace);
    ASSERT_FALSE(folder.isEmpty());
    // Below the workspace: SimuResult/<network file name>/<start time>.
    EXPECT_TRUE(folder.startsWith(QDir::cleanPath(workspace) + QStringLiteral("/SimuResult/crossroads.kova/")))
        << qPrintable(folder);
    ASSERT_TRUE(QFileInfo(folder).isDir()) << qPrintable(folder);

    // The files the kernel writes at the end of a run; the crossroads records trajectories.
    const QString files[] = {
        gSimuWords.mConditionFileName,
        gSimuWords.mTraceBasicFileName + QStringLiteral(".csv"),
        gSimuWords.mTraceFileName + QStringLiteral(".csv"),
        gSimuWords.mQueueLaneFileName + QStringLiteral(".csv"),
    };
    for (QString name : files) {
        name.remove(0, name.startsWith(QLatin1Char('/')) ? 1 : 0);
        const QFileInfo file(QDir(folder).filePath(name));
        EXPECT_TRUE(file.isFile()) << qPrintable(file.filePath());
    }
    // One sample and one aggregate file per detector of the crossroads, of each kind.
    const QString detectorPrefixes[] = {
        gSimuWords.mCollectorSampleFilePrefix, gSimuWords.mCollectorAggrFilePrefix, gSimuWords.mQueueSampleFilePrefix,
        gSimuWords.mQueueAggrFilePrefix,       gSimuWords.mTravelSampleFilePrefix,  gSimuWords.mTravelAggrFilePrefix,
    };
    for (const QString& prefix : detectorPrefixes) {
        const QStringList found = QDir(folder).entryList({prefix.mid(1) + QStringLiteral("*(ID*).csv")}, QDir::Files);
        EXPECT_FALSE(found.isEmpty()) << qPrintable(prefix);
    }
    // The vehicles that entered in the minute left their trajectories.
    QFile trace(QDir(folder).filePath(gSimuWords.mTraceFileName.mid(1) + QStringLiteral(".csv")));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    EXPECT_GT(trace.readAll().count('\n'), 1);
}

// Every result file a minute's run of each shipped sample writes is a table: each CSV row has the
// header's number of fields, also where a field is empty (a queue counter on a link has no
// downstream lane).
TEST_F(OffscreenRunProgramTest, EveryResultFileOfEverySampleHasRowsOfTheHeadersWidth)
{
    const QStringList samples =
        QDir(QStringLiteral(KOVA_EXAMPLES_DIR)).entryList({QStringLiteral("*.kova")}, QDir::Files);
    ASSERT_FALSE(samples.isEmpty());
    for (const QString& sample : samples) {
        SCOPED_TRACE(sample.toStdString());
        const QString folder = runSampleForAMinute(sample, kovatest::tempRoot() + QStringLiteral("/widths-") + sample);
        ASSERT_FALSE(folder.isEmpty());
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.csv")}, QDir::Files);
        EXPECT_TRUE(files.contains(gSimuWords.mQueueLaneFileName.mid(1) + QStringLiteral(".csv")))
            << qPrintable(files.join(' '));
        for (const QString& name : files) {
            SCOPED_TRACE(name.toStdString());
            QFile file(QDir(folder).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            bool wellFormed = false;
            const QList<QStringList> records = kovatest::parseCsv(QString::fromUtf8(file.readAll()), &wellFormed);
            EXPECT_TRUE(wellFormed);
            ASSERT_FALSE(records.isEmpty()) << "no header";
            const int width = records.first().size();
            for (int i = 1; i < records.size(); ++i)
                EXPECT_EQ(records.at(i).size(), width) << "row " << i << ": " << qPrintable(records.at(i).join('|'));
        }
    }
}

// A minute's run without a save writes nothing beside the results: the network file keeps every
// byte and its time stamp, and its folder gains no file; also a file without the 3D tables, or
// with the 3D display tables empty, whose defaults the 3D plug-in keeps in memory.
TEST_F(OffscreenRunProgramTest, ARunWithoutASaveLeavesTheNetworkFileAndItsFolderAsTheyWere)
{
    QStringList withoutThreeD;
    for (const char* table : {"Flowerbed", "DatumMark", "BaseSurface", "Viable", "Signal3DEditor", "FromModel",
                              "Road3DTexture", "EditedSignalLamps", "EditedRoadSignalLamps", "OpenGlLink",
                              "OpenGlConnector", "OpenGlOther", "NotDrawLaneLineId", "Ped3DTexture"})
        withoutThreeD << QStringLiteral("drop table if exists %1").arg(QLatin1String(table));
    QStringList emptyDisplay;
    for (const char* table : {"OpenGlLink", "OpenGlConnector", "OpenGlOther", "Ped3DTexture"})
        emptyDisplay << QStringLiteral("delete from %1").arg(QLatin1String(table));
    const struct
    {
        const char* name;
        QString sample;
        QStringList damage; // run on the copy before the run
    } cases[] = {
        {"grid", QStringLiteral("grid10x10.kova"), {}},
        {"crossroads", QStringLiteral("crossroads.kova"), {}},
        {"crossroads without 3D tables", QStringLiteral("crossroads.kova"), withoutThreeD},
        {"crossroads with empty 3D display tables", QStringLiteral("crossroads.kova"), emptyDisplay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = kovatest::tempRoot() + QStringLiteral("/untouched-") + QString::fromLatin1(c.name);
        kovatest::removeFolder(folder);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString network = folder + QLatin1Char('/') + c.sample;
        ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/") + c.sample, network));
        QFile::setPermissions(network, QFile::ReadOwner | QFile::WriteOwner);
        if (!c.damage.isEmpty()) {
            const QString connection = QStringLiteral("untouched_damage");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
                db.setDatabaseName(network);
                ASSERT_TRUE(db.open());
                for (const QString& statement : c.damage)
                    ASSERT_TRUE(QSqlQuery(db).exec(statement)) << qPrintable(statement);
                db.close();
            }
            QSqlDatabase::removeDatabase(connection);
        }
        const auto contents = [&network] {
            QFile file(network);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = contents();
        const QDateTime modified = QFileInfo(network).lastModified();
        const ChildResult run = runOffscreen({network, QStringLiteral("--period"), QStringLiteral("60"),
                                              QStringLiteral("--workspace"), folder + QStringLiteral("-workspace")});
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_TRUE(contents() == before) << "the run changed the network file";
        EXPECT_EQ(QFileInfo(network).lastModified(), modified);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{c.sample});
    }
}

// The program logs as a host does: every Qt message of the run (here the upgrade's warnings for a
// copy that lost its road-work zone table) is one dated line on standard output and in log_0.log
// of this run's folder below the log folder of the network the workspace's configuration names,
// a file only its owner may read; the network's reader writes its information line to the log
// folder's daily file.
TEST_F(OffscreenRunProgramTest, MessagesBecomeDatedLinesOnStandardOutputAndInTheRunsLogFolder)
{
    const QString network = copyOfSample(QStringLiteral("crossroads.kova"), QStringLiteral("logged.kova"));
    QFile::setPermissions(network, QFile::ReadOwner | QFile::WriteOwner);
    {
        const QString connection = QStringLiteral("logged_damage");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(network);
            ASSERT_TRUE(db.open());
            for (const char* statement : {"drop table RoadWorkZoneWithLane", "drop table RoadWorkZone"})
                ASSERT_TRUE(QSqlQuery(db).exec(QLatin1String(statement))) << statement;
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }
    const QString workspace = kovatest::tempRoot() + QStringLiteral("/logged-workspace");
    kovatest::removeFolder(workspace);
    ASSERT_TRUE(QDir().mkpath(workspace));
    {
        QFile config(workspace + QStringLiteral("/config.json"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QJsonDocument(QJsonObject{{QStringLiteral("__netfilepath"), network}}).toJson());
    }
    const ChildResult run = runOffscreen(
        {network, QStringLiteral("--period"), QStringLiteral("10"), QStringLiteral("--workspace"), workspace});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.out) << qPrintable(run.err);

    // Log/<network's base name>/<computer>-<start time>_t<thread>/log_0.log
    const QDir networkLog(workspace + QStringLiteral("/Log/logged"));
    const QStringList runs = networkLog.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(runs.size(), 1) << qPrintable(runs.join(' '));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^.*-\\d{8}_\\d\\d_\\d\\d_\\d\\d_\\d{3}_t\\d+$"))
                    .match(runs.first())
                    .hasMatch())
        << qPrintable(runs.first());
    const QString logFile = networkLog.filePath(runs.first() + QStringLiteral("/log_0.log"));
    EXPECT_EQ(QFileInfo(logFile).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    QFile file(logFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(logFile);
    const QString logged = QString::fromUtf8(file.readAll());
    const QRegularExpression line(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[Warning\\] \\(\\): "
                       "RoadWorkZone Failed to add field \\w+"),
        QRegularExpression::MultilineOption);
    int inFile = 0;
    for (auto it = line.globalMatch(logged); it.hasNext(); it.next())
        ++inFile;
    int onOutput = 0;
    for (auto it = line.globalMatch(run.out); it.hasNext(); it.next())
        ++onOutput;
    EXPECT_EQ(inFile, 21) << qPrintable(logged);
    EXPECT_EQ(onOutput, 21) << qPrintable(run.out);
    // The libraries' tracing reaches the installed handler too, once the host has built its window.
    const QRegularExpression tracing(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[Info\\] \\(\\): "
                       "FileHelper::readConfigFile: from path: "),
        QRegularExpression::MultilineOption);
    EXPECT_TRUE(tracing.match(logged).hasMatch()) << qPrintable(logged);
    EXPECT_TRUE(tracing.match(run.out).hasMatch()) << qPrintable(run.out);

    QFile info(workspace + QStringLiteral("/Log/info_") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
               QStringLiteral(".log"));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly)) << qPrintable(info.fileName());
    EXPECT_TRUE(info.readAll().contains("gpKovaPlugin is not null\n"));
}

TEST_F(OffscreenRunProgramTest, BadArgumentsEndWithAClearMessageAndNoRun)
{
    struct Case
    {
        QStringList arguments;
        int exitCode;
        QString message;
    };
    const QString network = copyOfSample(QStringLiteral("crossroads.kova"), QStringLiteral("args.kova"));
    const QString missing = kovatest::tempRoot() + QStringLiteral("/missing.kova");
    const QString notANetwork = kovatest::tempRoot() + QStringLiteral("/text.kova");
    {
        QFile text(notANetwork);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a network\n");
    }
    const QString workspace = kovatest::tempRoot() + QStringLiteral("/bad-workspace");
    const QString folder = kovatest::tempRoot() + QStringLiteral("/a-folder.kova");
    ASSERT_TRUE(QDir().mkpath(folder));
    // --help names each status as the program gives it: the cases below are its 2s and a 1.
    const ChildResult help = runOffscreen({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* status : {"0 when the run wrote all its result files whole", "1 when the network was not read",
                               "2 when the command line is refused", "names no readable regular file"})
        EXPECT_TRUE(help.out.simplified().contains(QLatin1String(status))) << status << qPrintable(help.out);
    const Case cases[] = {
        {{}, 2, QStringLiteral("give exactly one network file")},
        {{missing}, 2, QStringLiteral("no readable network file ") + missing},
        {{folder}, 2, QStringLiteral("no readable network file ") + folder},
        {{network, QStringLiteral("--period"), QStringLiteral("0")}, 2, QStringLiteral("positive number of seconds")},
        {{network, QStringLiteral("--period"), QStringLiteral("ten")}, 2, QStringLiteral("positive number of seconds")},
        // The loader's error box is printed and ends the program before any run.
        {{notANetwork, QStringLiteral("--workspace"), workspace}, 1, QStringLiteral("kovari_offscreen: failed: ")},
    };
    for (const Case& c : cases) {
        const ChildResult run = runOffscreen(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << qPrintable(c.arguments.join(' ')) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(c.message)) << qPrintable(run.err);
        EXPECT_FALSE(run.out.contains(QStringLiteral("Result folder"))) << qPrintable(run.out);
    }
}

// The exit status tells what happened, and is said once, first: a refused file ends the program
// with 1 and keeps every byte; a network read with a row left out runs, prints its result folder
// and ends with 1, saying so before the run; each result file a full disk cut short is named (both
// files of the trajectory, which are written together) and makes the status 1. A path that is no regular file is
// refused without being opened.
TEST_F(OffscreenRunProgramTest, TheExitStatusSaysWhetherEverythingWasReadAndWritten)
{
    const QString folder = kovatest::tempRoot() + QStringLiteral("/exit-status");
    kovatest::removeFolder(folder);
    ASSERT_TRUE(QDir().mkpath(folder));
    auto damaged = [&folder](const QString& name, const char* statement) {
        const QString network = folder + QLatin1Char('/') + name;
        EXPECT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"), network));
        QFile::setPermissions(network, QFile::ReadOwner | QFile::WriteOwner);
        const QString connection = QStringLiteral("exit_status_damage");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(network);
            EXPECT_TRUE(db.open() && QSqlQuery(db).exec(QString::fromUtf8(statement))) << statement;
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return network;
    };
    auto contents = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QString statusFirst = QStringLiteral("the exit status will be 1");
    {
        SCOPED_TRACE("a newer version");
        const QString network = damaged(QStringLiteral("newer.kova"), "update DbVersion set versionId=7");
        const QByteArray before = contents(network);
        const ChildResult run = runOffscreen({network, QStringLiteral("--workspace"), folder + QStringLiteral("/ws1")});
        EXPECT_EQ(run.exitCode, 1) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QStringLiteral("版本 7 高于本软件支持的版本"))) << qPrintable(run.err);
        EXPECT_FALSE(run.out.contains(QStringLiteral("Result folder"))) << qPrintable(run.out);
        EXPECT_TRUE(contents(network) == before) << "the refused file was written";
    }
    {
        SCOPED_TRACE("a row not loaded");
        const QString network =
            damaged(QStringLiteral("unread.kova"),
                    "update Connector set EndLinkID=99999 where ConnID=(select min(ConnID) from Connector)");
        const ChildResult run = runOffscreen({network, QStringLiteral("--period"), QStringLiteral("30"),
                                              QStringLiteral("--workspace"), folder + QStringLiteral("/ws2")});
        EXPECT_EQ(run.exitCode, 1) << qPrintable(run.err);
        EXPECT_EQ(run.err.count(statusFirst), 1) << qPrintable(run.err);
        EXPECT_LT(run.err.indexOf(statusFirst), run.err.indexOf(QStringLiteral("kovari_offscreen: failed: ")))
            << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains(QStringLiteral("Result folder"))) << qPrintable(run.out);
    }
    {
        SCOPED_TRACE("a named pipe");
        const QString pipe = folder + QStringLiteral("/pipe.kova");
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const ChildResult run = runOffscreen({pipe, QStringLiteral("--workspace"), folder + QStringLiteral("/ws3")});
        EXPECT_EQ(run.exitCode, 2) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QStringLiteral("不是普通文件（命名管道）"))) << qPrintable(run.err);
    }
    kovatest::FullFolder disk(QStringLiteral("exit-status-disk"));
    if (!disk.ok())
        GTEST_SKIP() << qPrintable(disk.reason());
    {
        SCOPED_TRACE("a full disk");
        const QString network = copyOfSample(QStringLiteral("crossroads.kova"), QStringLiteral("full-disk.kova"));
        const ChildResult run = runOffscreen(
            {network, QStringLiteral("--period"), QStringLiteral("120"), QStringLiteral("--workspace"), disk.path()});
        EXPECT_EQ(run.exitCode, 1) << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_TRUE(
            run.err.contains(QStringLiteral("result file not written: ") + QDir::toNativeSeparators(disk.path())))
            << qPrintable(run.err);
        // The trajectory's two files are written together: each is named, and the count says so.
        for (const char* name : {"/轨迹_车辆基本信息.csv", "/轨迹_车辆轨迹.csv"})
            EXPECT_EQ(run.err.count(QRegularExpression(QStringLiteral("result file not written: [^\\n]*") +
                                                       QRegularExpression::escape(QString::fromUtf8(name)))),
                      1)
                << name << qPrintable(run.err);
        const int named = run.err.count(QStringLiteral("kovari_offscreen: result file not written: "));
        EXPECT_TRUE(run.err.contains(QStringLiteral("failed: %1 result file(s) could not be written").arg(named)))
            << qPrintable(run.err);
    }
}

// --- On a display ---

class DisplayedViewTest : public kovatest::Test
{
protected:
    ~DisplayedViewTest() override { delete mWindow.data(); }

    QPointer<QMainWindow> mWindow;
};

// Share of the pixels within tolerance of a colour.
double shareOfColour(const QImage& image, const QColor& colour, int tolerance)
{
    if (image.isNull())
        return 0.0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    qint64 near = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (std::abs(qRed(line[x]) - colour.red()) <= tolerance &&
                std::abs(qGreen(line[x]) - colour.green()) <= tolerance &&
                std::abs(qBlue(line[x]) - colour.blue()) <= tolerance)
                ++near;
    }
    return double(near) / (double(rgb.width()) * rgb.height());
}

TEST_F(DisplayedViewTest, TheCrossroadsIsDrawnInTheModellingTab)
{
    if (!childrun::onXvfb()) {
        // Not on a display: this test runs itself again in a child process under an X server.
        const QString self = QStringLiteral("DisplayedViewTest.TheCrossroadsIsDrawnInTheModellingTab");
        ChildResult run;
        if (!childrun::runSelfOnXvfb(self, &run))
            GTEST_SKIP() << "xvfb-run is not installed";
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.out) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains(QStringLiteral("[       OK ] ") + self)) << qPrintable(run.out);
        return;
    }

    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QString network = copyOfSample(QStringLiteral("crossroads.kova"), QStringLiteral("displayed.kova"));
    mWindow = KovariFactory().build(
        nullptr, QJsonObject{{QStringLiteral("__workspace"), kovatest::tempRoot() + QStringLiteral("/displayed")},
                             {QStringLiteral("__simuafterload"), false}});
    ASSERT_NE(mWindow, nullptr);
    auto* window = static_cast<KOVA*>(mWindow.data());
    // A small window: the X server draws with a software renderer.
    window->showNormal();
    window->resize(800, 600);
    ASSERT_TRUE(QMetaObject::invokeMethod(&window->netFiles(), "openFileByPath", Q_ARG(QString, network)));
    ASSERT_EQ(gDB.databaseName(), network);
    ASSERT_FALSE(gpScene->mlGLink.isEmpty());
    const QColor road = gpScene->mlGLink.first()->mColor;

    QTabWidget* tabs = window->tabWidget();
    int modelling = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("建模界面"))
            modelling = i;
    ASSERT_GE(modelling, 0);
    tabs->setCurrentIndex(modelling);
    GraphicsView* view = window->view();
    ASSERT_EQ(tabs->currentWidget(), view);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The sample kept no view of a session: opening zooms the view to the whole network.

    // What the X server shows of the view. The road surface covers part of it, not all (a
    // view drawn all black would be a failed drawing, not the network).
    auto screenshot = [view] {
        const QPoint corner = view->mapToGlobal(QPoint(0, 0));
        return view->screen()->grabWindow(0, corner.x(), corner.y(), view->width(), view->height()).toImage();
    };
    QImage shot;
    double share = 0.0;
    const bool drawn = QTest::qWaitFor(
        [&] {
            shot = screenshot();
            share = shareOfColour(shot, road, 40);
            return share > 0.005;
        },
        60000);
    EXPECT_TRUE(drawn) << "share " << share << " of road colour " << qPrintable(road.name()) << " on " << shot.width()
                       << "x" << shot.height();
    EXPECT_LT(share, 0.9);
}

} // namespace
