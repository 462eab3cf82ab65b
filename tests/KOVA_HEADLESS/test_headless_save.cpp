// The headless host's save, as a script without a window saves: every shipped sample read
// headless and saved as a new file reads again as the network it was (its rows those a Save of
// the original writes),
// and the file holds row for row what the main window's Save As of the same network writes (run
// in a process of its own: this executable links no window library); a change made through the
// interfaces and the models (the run settings, the pedestrian model's parameters) reaches the
// file; rows the read left out are dropped only when the user agrees; a target that cannot be written or a statement
// the database refuses is told with the window's messages, and the network's rows in the open file stay as they were.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "GraphicsScene.h"
#include "HeadlessHost.h"
#include "KovaAnsweringDialogs.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaNetGlobals.h"
#include "KovaTestRecordDump.h"
#include "KovaTestSupport.h"
#include "NetInterface.h"
#include "PedestrianModel.h"
#include "PedestrianModelParam.h"
#include "PedestriansManager.h"
#include "SimuInterface.h"
#include "VehicleType.h"

namespace headlesssavetest {

// The time of every save here: the log rows of the two hosts' saves then match.
const QDateTime kSaveTime(QDate(2026, 5, 4), QTime(10, 20, 30));
// After a failed save: the stored network is the one of the last save (a full disk named as such).
const QString kAdvice =
    QStringLiteral("在保存数据过程中发生错误，未能保存！路网文件中的数据未作任何改动，仍是上次保存的路网。");
const QString kFullDiskAdvice =
    QStringLiteral("磁盘空间已满，未能保存！路网文件中的数据未作任何改动，仍是上次保存的路网。");

// The dump's rows with the values every save writes anew masked: the save's clock in the
// configuration row and, where asked, the view's centre and zoom in the display row (a host
// without a view writes the ones it read) and the rows every write changes whatever the network:
// the display row (it takes the colour keys of the network's vehicle types) and the toll model's
// id counter (each write takes ids). Where the view is masked, the 3D view's world factor too.
QStringList comparable(const QStringList& rows, bool maskView, bool maskWrittenAnew)
{
    static const QRegularExpression saveDate(QStringLiteral("\\|saveDate=[^|]*"));
    static const QRegularExpression view(QStringLiteral("\\|centerx=[^|]*\\|centery=[^|]*\\|scale=[^|]*"));
    QStringList result;
    for (QString row : rows) {
        // The 3D view's world factor: the window's 3D part writes the one it took at the read; a
        // host without the view keeps the file's 3D rows as they were.
        if (row.startsWith(QStringLiteral("Scene3DWorld|")) && maskView)
            continue;
        if (row.startsWith(QStringLiteral("Configuration|")))
            row.replace(saveDate, QStringLiteral("|saveDate=<the save's clock>"));
        if (row.startsWith(QStringLiteral("NetDisplayConfig|")) && maskWrittenAnew)
            row = QStringLiteral("NetDisplayConfig|<written anew>");
        else if (row.startsWith(QStringLiteral("NetDisplayConfig|")) && maskView)
            row.replace(view, QStringLiteral("|<the view's centre and zoom>"));
        if (row.startsWith(QStringLiteral("IDGenerater|TableName=TollParkingTime|")) && maskWrittenAnew)
            row = QStringLiteral("IDGenerater|TableName=TollParkingTime|<taken by each write>");
        result << row;
    }
    return result;
}

class HeadlessSaveTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mWorkspace = kovatest::tempRoot() + QStringLiteral("/save-workspace");
        ASSERT_TRUE(QDir().mkpath(mWorkspace));
        KovaDialogService::setInstance(&mDialogs);
    }
    void TearDown() override { KovaDialogService::setInstance(nullptr); }

    // A writable copy of the shipped sample under the name given.
    QString copyOfSample(const QString& sample, const QString& name)
    {
        const QString copy = kovatest::tempRoot() + QLatin1Char('/') + name;
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/") + sample, copy)) << qPrintable(sample);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        return copy;
    }

    QJsonObject config() const { return {{QStringLiteral("__workspace"), mWorkspace}}; }

    // The main window's Save As of network to target at kSaveTime, in a process of its own; its
    // boxes' texts, or the reason it failed.
    ::testing::AssertionResult windowSaveAs(const QString& network, const QString& target)
    {
        const QString workspace = kovatest::tempRoot() + QStringLiteral("/window-workspace");
        QDir().mkpath(workspace);
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral(KOVA_WINDOW_SAVE_AS),
                    {network, target, kSaveTime.toString(Qt::ISODateWithMs), workspace});
        // The child is not timed: the limit only stops a hung child from hanging the test run.
        if (!child.waitForFinished(KOVA_CHILD_LIMIT_S * 1000))
            return ::testing::AssertionFailure() << "the window's save did not end";
        const QByteArray output = child.readAll();
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            return ::testing::AssertionFailure()
                   << "the window's save failed (" << child.exitCode() << "): " << output.toStdString();
        return ::testing::AssertionSuccess();
    }

    QString mWorkspace;
    kovatest::AnsweringDialogs mDialogs;
};

TEST_F(HeadlessSaveTest, EverySampleSavedAsReadsAgainAsTheOriginalAndAsTheWindowWouldHaveSavedIt)
{
    const QStringList samples =
        QDir(QStringLiteral(KOVA_EXAMPLES_DIR)).entryList({QStringLiteral("*.kova")}, QDir::Files);
    ASSERT_GE(samples.size(), 8);
    for (const QString& sample : samples) {
        SCOPED_TRACE(sample.toStdString());
        mDialogs.boxes.clear();
        const QString network = copyOfSample(sample, QStringLiteral("headless-") + sample);
        const QString target = kovatest::tempRoot() + QStringLiteral("/headless-saved-") + sample;
        QFile::remove(target);
        // The network as a Save writes it into another copy (with the rows the models make at
        // the read, such as default parking times); the log row a save adds is not compared.
        QStringList original;
        {
            const QString reference = copyOfSample(sample, QStringLiteral("headless-plain-") + sample);
            HeadlessHost host(config());
            host.initData();
            ASSERT_TRUE(host.openNetFile(reference));
            ASSERT_TRUE(host.saveNetFile(kSaveTime)) << qPrintable(mDialogs.boxes.join('\n'));
            original = recorddump::dumpDatabaseFile(reference, {QStringLiteral("Logger")});
            ASSERT_FALSE(original.isEmpty());
            ASSERT_FALSE(original.first().startsWith(QStringLiteral("ERROR|"))) << qPrintable(original.first());
        }
        int links = 0;
        {
            HeadlessHost host(config());
            host.initData();
            ASSERT_TRUE(host.openNetFile(network));
            links = gpScene->mlGLink.size();
            ASSERT_TRUE(host.saveNetFileAs(target, kSaveTime)) << qPrintable(mDialogs.boxes.join('\n'));
            EXPECT_EQ(QFileInfo(gDB.databaseName()).absoluteFilePath(), QFileInfo(target).absoluteFilePath())
                << "the saved file is not the open network";
        }
        QStringList saved;
        {
            HeadlessHost host(config());
            host.initData();
            ASSERT_TRUE(host.openNetFile(target));
            EXPECT_TRUE(host.unreadRows().isEmpty()) << qPrintable(host.unreadRows().join('|'));
            EXPECT_EQ(gpScene->mlGLink.size(), links);
            saved = recorddump::dumpDatabaseFile(target);
        }
        QStringList savedWithoutLog;
        for (const QString& row : qAsConst(saved))
            if (!row.startsWith(QStringLiteral("Logger|")))
                savedWithoutLog << row;
        recorddump::expectSameDump(comparable(original, false, true), comparable(savedWithoutLog, false, true),
                                   QStringLiteral("the original and its headless copy"));
        EXPECT_TRUE(mDialogs.boxes.isEmpty()) << qPrintable(mDialogs.boxes.join('\n'));

        const QString windowNetwork = copyOfSample(sample, QStringLiteral("window-") + sample);
        const QString windowTarget = kovatest::tempRoot() + QStringLiteral("/window-saved-") + sample;
        QFile::remove(windowTarget);
        ASSERT_TRUE(windowSaveAs(windowNetwork, windowTarget));
        recorddump::expectSameDump(comparable(recorddump::dumpDatabaseFile(windowTarget), true, false),
                                   comparable(saved, true, false),
                                   QStringLiteral("the window's save and the headless save"));
    }
}

// Changes a script makes without a window, then a plain Save through the network interface: a
// vehicle type made through the network interface, the run's period and accuracy set through the
// simulation interface and the pedestrian model's parameters changed in its manager all reach the
// file, as the window's save writes them.
TEST_F(HeadlessSaveTest, ChangesThroughTheInterfacesAndTheModelsReachTheFile)
{
    const QString network = copyOfSample(QStringLiteral("crosswalk.kova"), QStringLiteral("changed.kova"));
    int types = 0;
    {
        HeadlessHost host(config());
        host.initData();
        ASSERT_TRUE(host.openNetFile(network));
        _VehicleType type;
        type.vehicleTypeName = QStringLiteral("headless type");
        type.Length = 6.5;
        type.avgSpeed = 45;
        ASSERT_TRUE(host.netInterface()->createVehicleType(type));
        types = ghVehicleType.size();
        host.simuInterface()->setSimuIntervalScheming(1234);
        host.simuInterface()->setSimuAccuracy(7);
        PedestriansManager* pedestrians = PedestrianModel::activeManager();
        ASSERT_NE(pedestrians, nullptr);
        PedestrianModelParam param = pedestrians->getPedestrianModelParam();
        ASSERT_NE(param.maxSpeed, 2.25);
        param.maxSpeed = 2.25;
        pedestrians->setPedestrianModelParam(param);
        ASSERT_TRUE(host.netInterface()->saveRoadNet()) << qPrintable(mDialogs.boxes.join('\n'));
    }
    HeadlessHost host(config());
    host.initData();
    ASSERT_TRUE(host.openNetFile(network));
    EXPECT_EQ(ghVehicleType.size(), types);
    int named = 0;
    for (const VehicleType& type : qAsConst(ghVehicleType))
        named += type.vehicleTypeName == QStringLiteral("headless type") ? 1 : 0;
    EXPECT_EQ(named, 1);
    EXPECT_EQ(host.simuInterface()->simuIntervalScheming(), 1234);
    EXPECT_EQ(host.simuInterface()->simuAccuracy(), 7);
    ASSERT_NE(PedestrianModel::activeManager(), nullptr);
    EXPECT_EQ(PedestrianModel::activeManager()->getPedestrianModelParam().maxSpeed, 2.25);
    EXPECT_TRUE(mDialogs.boxes.isEmpty()) << qPrintable(mDialogs.boxes.join('\n'));
}

// A script draws ids as the window does (getIDByItemName): ids drawn and left unsaved leave the
// file byte for byte as it was; saved, the file's counter holds them, and the network read again
// continues above them.
TEST_F(HeadlessSaveTest, IdsDrawnByAScriptReachTheFileWithTheSaveOnly)
{
    const QString network = copyOfSample(QStringLiteral("crossroads.kova"), QStringLiteral("script-ids.kova"));
    const auto bytes = [&network] {
        QFile file(network);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray opened = bytes();
    long drawn = 0;
    {
        HeadlessHost host(config());
        host.initData();
        ASSERT_TRUE(host.openNetFile(network));
        const long first = host.netInterface()->getIDByItemName(QStringLiteral("Link"));
        ASSERT_GT(first, 0);
        EXPECT_GT(host.netInterface()->getIDByItemName(QStringLiteral("Link")), first);
        EXPECT_EQ(bytes(), opened) << "an id drawn by a script wrote into the file";
    }
    EXPECT_EQ(bytes(), opened) << "the host left without a save";
    {
        HeadlessHost host(config());
        host.initData();
        ASSERT_TRUE(host.openNetFile(network));
        drawn = host.netInterface()->getIDByItemName(QStringLiteral("Link"));
        ASSERT_GT(drawn, 0);
        ASSERT_TRUE(host.netInterface()->saveRoadNet()) << qPrintable(mDialogs.boxes.join('\n'));
        QSqlQuery counter(gDB);
        ASSERT_TRUE(counter.exec(QStringLiteral("select ID from IDGenerater where TableName = 'Link'")) &&
                    counter.next());
        EXPECT_EQ(counter.value(0).toLongLong(), drawn);
    }
    HeadlessHost host(config());
    host.initData();
    ASSERT_TRUE(host.openNetFile(network));
    EXPECT_GT(host.netInterface()->getIDByItemName(QStringLiteral("Link")), drawn);
}

// A network whose read left a link out (its vertex lies far outside the scene): a save would drop
// the link's rows from the file, so it asks first, with the window's question; unattended (or
// answered No) nothing is written, answered Yes the network is saved without them.
TEST_F(HeadlessSaveTest, RowsTheReadLeftOutAreDroppedOnlyWhenTheUserAgrees)
{
    const QString network = copyOfSample(QStringLiteral("crossroads.kova"), QStringLiteral("left-out.kova"));
    int links = 0;
    {
        HeadlessHost host(config());
        host.initData();
        ASSERT_TRUE(host.openNetFile(network));
        links = gpScene->mlGLink.size();
        // Damaged while the file is open (its header plain), as another program could.
        const QString name = QStringLiteral("damaging");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(network);
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(
                QStringLiteral("update Vertex set y = 1e9 where vertexID = (select min(vertexID) from Vertex)")));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    const QString question = QStringLiteral("提示信息|打开路网时有 ");
    for (const QMessageBox::StandardButton answer : {QMessageBox::NoButton, QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer);
        {
            HeadlessHost host(config());
            host.initData();
            ASSERT_TRUE(host.openNetFile(network));
            const int unread = host.unreadRows().size();
            ASSERT_GT(unread, 0);
            ASSERT_EQ(gpScene->mlGLink.size(), links - 1);
            const QStringList before = recorddump::dumpDatabaseFile(network, {QStringLiteral("Logger")});
            mDialogs.boxes.clear();
            if (answer != QMessageBox::NoButton)
                mDialogs.answers = {answer};
            EXPECT_EQ(host.saveNetFile(kSaveTime), answer == QMessageBox::Yes);
            ASSERT_EQ(mDialogs.boxes.size(), 1) << qPrintable(mDialogs.boxes.join('\n'));
            EXPECT_TRUE(mDialogs.boxes.first().startsWith(question + QString::number(unread)))
                << qPrintable(mDialogs.boxes.first());
            if (answer != QMessageBox::Yes) {
                recorddump::expectSameDump(before, recorddump::dumpDatabaseFile(network, {QStringLiteral("Logger")}),
                                           QStringLiteral("the file after the refused save"));
                continue;
            }
            EXPECT_TRUE(host.unreadRows().isEmpty());
        }
        HeadlessHost again(config());
        again.initData();
        ASSERT_TRUE(again.openNetFile(network));
        EXPECT_TRUE(again.unreadRows().isEmpty()) << qPrintable(again.unreadRows().join('|'));
        EXPECT_EQ(gpScene->mlGLink.size(), links - 1);
    }
}

// Each failing save is refused with the window's messages and leaves the open file's network
// rows as they were (the log row the save writes first is the window's too); a failed Save As
// leaves no target and the original open.
TEST_F(HeadlessSaveTest, AFailingTargetIsRefusedWithTheWindowsMessagesAndTheOriginalIsUntouched)
{
    struct Case
    {
        const char* name;
        // Answers the Save As target (empty: a plain Save); may prepare the open file.
        std::function<QString(const QString& network)> prepare;
        QString firstBoxStart; // "错误信息|" and the beginning of the failures' text
        QString advice;        // the second box's text
    };
    const QString longName = QString(300, QLatin1Char('n')) + QStringLiteral(".kova");
    const Case cases[] = {
        {"a folder that does not exist",
         [](const QString&) { return kovatest::tempRoot() + QStringLiteral("/no-such-folder/saved.kova"); },
         QStringLiteral("错误信息|copy of "), kAdvice},
        {"a name too long for the file system",
         [&longName](const QString&) { return kovatest::tempRoot() + QLatin1Char('/') + longName; },
         QStringLiteral("错误信息|copy of "), kAdvice},
        {"a statement the database refuses in the middle of the write",
         [](const QString& network) {
             // As a full disk would: the links' inserts fail after the old rows were deleted.
             const QString name = QStringLiteral("refusing");
             {
                 QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                 db.setDatabaseName(network);
                 EXPECT_TRUE(db.open());
                 QSqlQuery query(db);
                 EXPECT_TRUE(query.exec(QStringLiteral("create trigger refuse_links before insert on Link "
                                                       "begin select raise(abort, 'database or disk is full'); end")));
                 db.close();
             }
             QSqlDatabase::removeDatabase(name);
             return QString();
         },
         QStringLiteral("错误信息|"), kFullDiskAdvice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mDialogs.boxes.clear();
        const QString network = copyOfSample(QStringLiteral("crossroads.kova"), QStringLiteral("failing.kova"));
        HeadlessHost host(config());
        host.initData();
        ASSERT_TRUE(host.openNetFile(network));
        const QStringList before = recorddump::dumpDatabaseFile(network, {QStringLiteral("Logger")});
        const QString target = c.prepare(network);
        // A statement made to fail through a connection of its own is another program's change
        // of the open file: the Save asks first, and is told to go on.
        if (target.isEmpty())
            mDialogs.answers = {QMessageBox::Yes};
        const bool saved = target.isEmpty() ? host.saveNetFile(kSaveTime) : host.saveNetFileAs(target, kSaveTime);
        EXPECT_FALSE(saved);
        if (target.isEmpty() && !mDialogs.boxes.isEmpty()) {
            EXPECT_TRUE(mDialogs.boxes.first().contains(QStringLiteral("已被另一程序修改")))
                << qPrintable(mDialogs.boxes.first());
            mDialogs.boxes.removeFirst();
        }
        ASSERT_EQ(mDialogs.boxes.size(), 2) << qPrintable(mDialogs.boxes.join('\n'));
        EXPECT_TRUE(mDialogs.boxes.at(0).startsWith(c.firstBoxStart)) << qPrintable(mDialogs.boxes.at(0));
        EXPECT_EQ(mDialogs.boxes.at(1).toStdString(), (QStringLiteral("提示信息|") + c.advice).toStdString());
        if (!target.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(target));
            EXPECT_EQ(gDB.databaseName(), network);
        } else {
            EXPECT_TRUE(mDialogs.boxes.at(0).contains(QStringLiteral("database or disk is full")))
                << qPrintable(mDialogs.boxes.at(0));
        }
        recorddump::expectSameDump(before, recorddump::dumpDatabaseFile(network, {QStringLiteral("Logger")}),
                                   QStringLiteral("the open file after the failed save"));
    }
}

} // namespace headlesssavetest
