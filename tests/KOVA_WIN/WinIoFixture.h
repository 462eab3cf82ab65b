// The fixture of the network open and save tests: a scene installed as gpScene, the real
// network interface behind the shared test host (so the sample networks can be built), a
// network file made from the shipped template and opened as gDB, the one saver window, and a
// dialog service that records every request and answers file dialogs from a queue.
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <memory>

#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLink.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaTestNetInterface.h"
#include "KovaTestSupport.h"
#include "Net.h"
#include "NetFileSafety.h"
#include "NetworkFile.h"
#include "OpenFileWatcherWindow.h"
#include "SampleNets.h"
#include "SaveDataWatcherWindow.h"

namespace winiotest {

// Records every dialog; file dialogs take the next queued path (none: cancelled), message
// boxes answer with their default answer.
class RecordingDialogs : public KovaDialogService
{
public:
    QList<KovaDialogRequest> mlRequests;
    QStringList mlPaths;
    QList<QMessageBox::StandardButton> mlButtons; // answers of the next message boxes, then defaults

    QStringList texts() const
    {
        QStringList result;
        for (const KovaDialogRequest& r : mlRequests)
            if (r.isMessageBox())
                result << r.text;
        return result;
    }

protected:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override
    {
        mlRequests.append(request);
        if (request.isMessageBox() && !mlButtons.isEmpty()) {
            KovaDialogAnswer answer;
            answer.button = mlButtons.takeFirst();
            return answer;
        }
        if (request.isMessageBox())
            return defaultAnswer(request);
        KovaDialogAnswer answer;
        if (!mlPaths.isEmpty())
            answer.paths << mlPaths.takeFirst();
        return answer;
    }
};

// What a network holds, kind by kind, for comparing a saved network with its reopened form.
struct NetworkCounts
{
    int links = 0;
    int lanes = 0;
    int connectors = 0;
    int decisionPoints = 0;
    int routings = 0;
    int routingLanePairs = 0;
    int departurePoints = 0;
    int collectors = 0;
    int queueCounters = 0;
    int travelDetectors = 0;
    int controllers = 0;
    int lamps = 0;
    QList<long> linkIds;
    QList<long> connectorIds;

    bool operator==(const NetworkCounts& o) const
    {
        return links == o.links && lanes == o.lanes && connectors == o.connectors &&
               decisionPoints == o.decisionPoints && routings == o.routings && routingLanePairs == o.routingLanePairs &&
               departurePoints == o.departurePoints && collectors == o.collectors && queueCounters == o.queueCounters &&
               travelDetectors == o.travelDetectors && controllers == o.controllers && lamps == o.lamps &&
               linkIds == o.linkIds && connectorIds == o.connectorIds;
    }
};

inline std::ostream& operator<<(std::ostream& os, const NetworkCounts& c)
{
    return os << "links " << c.links << ", lanes " << c.lanes << ", connectors " << c.connectors << ", decision points "
              << c.decisionPoints << ", routings " << c.routings << ", routing lane pairs " << c.routingLanePairs
              << ", departure points " << c.departurePoints << ", collectors " << c.collectors << ", queue counters "
              << c.queueCounters << ", travel detectors " << c.travelDetectors << ", controllers " << c.controllers
              << ", lamps " << c.lamps;
}

inline NetworkCounts sceneCounts()
{
    NetworkCounts c;
    c.links = gpScene->mlGLink.size();
    for (GLink* link : qAsConst(gpScene->mlGLink)) {
        c.lanes += link->laneCount();
        c.linkIds << link->id();
    }
    c.connectors = gpScene->mlGConnector.size();
    for (GConnector* connector : qAsConst(gpScene->mlGConnector))
        c.connectorIds << connector->id();
    std::sort(c.linkIds.begin(), c.linkIds.end());
    std::sort(c.connectorIds.begin(), c.connectorIds.end());
    c.decisionPoints = gpScene->mlGDecisionPoint.size();
    for (GDecisionPoint* point : qAsConst(gpScene->mlGDecisionPoint))
        for (GRouting* routing : qAsConst(point->mlGRouting)) {
            ++c.routings;
            c.routingLanePairs += routing->mhLCStruct.size();
        }
    c.departurePoints = gpScene->mlGDeparturePoint.size();
    c.collectors = gpScene->mlGVehicleDrivInfoCollector.size();
    c.queueCounters = gpScene->mlGVehicleQueueCounter.size();
    c.travelDetectors = gpScene->mlGVehicleTravelDetector.size();
    c.controllers = gpScene->mlTrafficLight.size();
    c.lamps = gpScene->mlGSignalLamp.size();
    return c;
}

// Rows of a table in a network file, read through a connection of its own (the file as
// another program would find it). -1 when the file does not open as a network database.
inline int rowsInFile(const QString& path, const QString& table)
{
    int rows = -1;
    const QString name = QStringLiteral("winio_check");
    {
        QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        check.setDatabaseName(path);
        if (QFileInfo::exists(path) && check.open()) {
            QSqlQuery integrity(check);
            if (integrity.exec(QStringLiteral("pragma integrity_check")) && integrity.next() &&
                integrity.value(0).toString() == QLatin1String("ok")) {
                QSqlQuery query(check);
                if (query.exec(QStringLiteral("select count(*) from %1").arg(table)) && query.next())
                    rows = query.value(0).toInt();
            }
        }
        check.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// Runs this test executable again as a child that runs the cases `filter` names, whole and in
// order whatever part of the cases this process runs, in the environment given.
inline void startChildCases(QProcess& child, QProcessEnvironment env, const QString& filter)
{
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    env.remove(QStringLiteral("GTEST_SHUFFLE"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + filter, QStringLiteral("--gtest_shuffle=0")});
}

class WinIoFixture : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mScene = std::make_unique<GraphicsScene>(GraphicsScene::WithToolkitScene);
        gpScene = mScene.get();
        mNetScope = std::make_unique<kovatest::NetInterfaceScope>();
        KovaDialogService::setInstance(&mDialogs);
        mPath = QDir(kovatest::tempRoot()).filePath(QStringLiteral("work/network.kova"));
        QDir().mkpath(QFileInfo(mPath).absolutePath());
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), mPath, &error))
            << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
        gsDbPath = mPath;
        gNet.config()->scale = 1;
        gpSaveDataWatcherWindow = new SaveDataWatcherWindow();
    }

    void TearDown() override
    {
        NetFileSafety::setKillHook({});
        delete gpSaveDataWatcherWindow;
        gpSaveDataWatcherWindow = nullptr;
        KovaDialogService::setInstance(nullptr);
        mNetScope.reset();
        gDB.close();
        mScene.reset();
        gpScene = nullptr;
    }

    // Builds the crossroads into the scene and writes it into the open file.
    NetworkCounts saveCrossroads()
    {
        const samplenets::SampleNetwork net = samplenets::buildCrossroads(mNetScope->host().netInterface());
        EXPECT_TRUE(net.ok()) << net.error.toStdString();
        EXPECT_TRUE(gpSaveDataWatcherWindow->writeNet(gDB, gNet.id(), true));
        return sceneCounts();
    }

    // Opens the file as the main window does (header possibly scrambled).
    bool reopen(const QString& path)
    {
        OpenFileWatcherWindow loader;
        loader.openWindow(path, -1, false);
        return loader.isLoaded();
    }

    RecordingDialogs mDialogs;
    std::unique_ptr<GraphicsScene> mScene;
    std::unique_ptr<kovatest::NetInterfaceScope> mNetScope;
    QString mPath;
};

} // namespace winiotest
