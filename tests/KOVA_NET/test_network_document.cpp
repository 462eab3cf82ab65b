// The network document of the network library on its own, with no window library: every sample
// network shipped in examples/ is read through the reader and each stored row of the kinds it
// reads becomes an item; written back by the writer (Save and Save As) and read again, it is the
// same network, the rows the writer does not write from memory kept as stored; damaged copies of
// a sample are refused, or read with the rows left out named, as the window names them. Neither
// shows anything itself; they tell their observer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CustomerNet.h"
#include "DBTools.h"
#include "DbFailureList.h"
#include "DocumentFixture.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaTestDb.h"
#include "KovaTestNetInterface.h"
#include "KovaTestSupport.h"
#include "Link.h"
#include "NetworkDocumentObserver.h"
#include "NetworkReader.h"
#include "NetworkSettings.h"
#include "NetworkWriter.h"
#include "RecordChecks.h"
#include "SpecialWords.h"
#include "TGraphicsPedestrianDecisionPoint.h"

namespace documenttest {

// What the reader told: the step titles and the notices, in order.
class RecordingReadObserver : public NetworkDocumentObserver
{
public:
    void progressTitle(const QString& title) override { mlTitles << title; }
    // What the window would show: a count stays only with the bar it counts.
    void progressMessage(const QString& text) override { mMessage = text; }
    void progressRange(int minimum, int maximum) override
    {
        if (!mMessage.isEmpty())
            mlStale << QStringLiteral("\"%1\" left above a new stage's bar").arg(mMessage);
        mMinimum = minimum;
        mMaximum = maximum;
    }
    void progressValue(int value) override
    {
        // A value out of range empties the bar, whatever the count above it says.
        if (!mMessage.isEmpty() && (value < mMinimum || value > mMaximum))
            mlStale << QStringLiteral("\"%1\" above a bar of %2 to %3 at %4")
                           .arg(mMessage)
                           .arg(mMinimum)
                           .arg(mMaximum)
                           .arg(value);
    }
    void notice(const NetworkNotice& notice) override { mlNotices << notice; }
    void unreadRows(const QStringList& rows) override { mlUnread = rows; }

    QString texts() const
    {
        QStringList all;
        for (const NetworkNotice& notice : mlNotices)
            all << notice.text;
        return all.join(QLatin1Char('|'));
    }

    QStringList mlTitles;
    QList<NetworkNotice> mlNotices;
    QStringList mlUnread;
    QStringList mlStale; // counts shown above a bar they did not fill
    QString mMessage;
    int mMinimum = 0, mMaximum = 0;
};

// Rows of the table in the network open as gDB; -1 when the file has no such table.
int storedRows(const QString& table)
{
    QSqlQuery query(gDB);
    if (!query.exec(QStringLiteral("select count(*) from %1").arg(table)) || !query.next())
        return -1;
    return query.value(0).toInt();
}

// A stored table and the scene's items made of its rows.
struct RowKind
{
    const char* table;
    std::function<int(const GraphicsScene&)> items;
};

const std::vector<RowKind>& rowKinds()
{
    static const std::vector<RowKind> kinds = {
        {"Link", [](const GraphicsScene& s) { return s.mlGLink.size(); }},
        {"Connector", [](const GraphicsScene& s) { return s.mlGConnector.size(); }},
        {"GuideArrow", [](const GraphicsScene& s) { return s.mlGGuideArrow.size(); }},
        {"DecisionPoint", [](const GraphicsScene& s) { return s.mlGDecisionPoint.size(); }},
        {"DeparturePoint", [](const GraphicsScene& s) { return s.mlGDeparturePoint.size(); }},
        {"SignalLamp", [](const GraphicsScene& s) { return s.mlGSignalLamp.size(); }},
        {"VehicleDrivInfoCollecter", [](const GraphicsScene& s) { return s.mlGVehicleDrivInfoCollector.size(); }},
        {"VehicleQueueCounter", [](const GraphicsScene& s) { return s.mlGVehicleQueueCounter.size(); }},
        // A travel detector is a pair of items, its start and its end.
        {"VehicleTravelDetector",
         [](const GraphicsScene& s) {
             return int(std::count_if(s.mlGVehicleTravelDetector.begin(), s.mlGVehicleTravelDetector.end(),
                                      [](GVehicleTravelDetector* d) { return d->isStartDetector(); }));
         }},
        {"VehicleDetector", [](const GraphicsScene& s) { return s.mlGVehicleDetector.size(); }},
        {"ReduceSpeedArea", [](const GraphicsScene& s) { return s.mlGReduceSpeedArea.size(); }},
        {"BusStation", [](const GraphicsScene& s) { return s.mlGBusStation.size(); }},
        {"BusLine", [](const GraphicsScene& s) { return s.mlGBusLine.size(); }},
        {"PedestrianRectArea", [](const GraphicsScene& s) { return s.mlRectRegion.size(); }},
        {"PedestrianEllipseArea", [](const GraphicsScene& s) { return s.mlEllipseRegion.size(); }},
        {"PedestrianTriangleArea", [](const GraphicsScene& s) { return s.mlTriangleRegion.size(); }},
        {"PedestrianFanShapeArea", [](const GraphicsScene& s) { return s.mlFanShapeRegion.size(); }},
        {"PedestrianPolygonArea", [](const GraphicsScene& s) { return s.mlPolygonRegion.size(); }},
        {"PedestrianSideWalk", [](const GraphicsScene& s) { return s.mlSideWalkRegion.size(); }},
        {"PedestrianCrossWalk", [](const GraphicsScene& s) { return s.mlCrossWalkRegion.size(); }},
        {"PedestrianQueueRegion", [](const GraphicsScene& s) { return s.mlQueueRegion.size(); }},
        {"PedestrianPathStartPoint", [](const GraphicsScene& s) { return s.mlPathStartPoint.size(); }},
        {"PedestrianPathEndPoint", [](const GraphicsScene& s) { return s.mlPathEndPoint.size(); }},
        {"PedestrianDecisionPoint", [](const GraphicsScene& s) { return s.mlPedestrianDecisionPoint.size(); }},
        {"CrossWalkTrafficLight", [](const GraphicsScene& s) { return s.mlCrossWalkTrafficLight.size(); }},
    };
    return kinds;
}

class NetworkDocumentTest : public nettest::DocumentFixture
{
protected:
    // The sample read once through the reader and closed with a plain header, so that another
    // program's statements reach its rows.
    QString plainCopyOfSample(const QString& name)
    {
        const QString copy = copyOfShippedNetwork(name);
        NetworkReader reader;
        EXPECT_TRUE(reader.readFile(copy));
        gpScene->init();
        gDB.close();
        return copy;
    }
};

class SampleDocumentTest : public NetworkDocumentTest, public testing::WithParamInterface<std::string>
{};

TEST_P(SampleDocumentTest, EveryStoredRowOfTheKindsReadBecomesAnItem)
{
    const QString copy = copyOfShippedNetwork(QString::fromStdString(GetParam()));
    RecordingReadObserver observer;
    NetworkReader reader(&observer);
    ASSERT_TRUE(reader.readFile(copy)) << observer.texts().toStdString();
    EXPECT_TRUE(reader.isLoaded());
    EXPECT_FALSE(reader.isRefused());
    EXPECT_TRUE(observer.mlNotices.isEmpty()) << observer.texts().toStdString();
    EXPECT_TRUE(reader.unreadRows().isEmpty()) << reader.unreadRows().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(observer.mlTitles.contains(QStringLiteral("创建路段......")));
    EXPECT_EQ(gDB.databaseName(), copy);
    EXPECT_EQ(gsDbPath, copy);
    int stored = 0;
    for (const RowKind& kind : rowKinds()) {
        const int rows = storedRows(QString::fromLatin1(kind.table));
        if (rows < 0)
            continue;
        stored += rows;
        EXPECT_EQ(kind.items(*gpScene), rows) << kind.table;
    }
    EXPECT_GT(stored, 0);
}

// The items of every kind the reader makes, by table.
QMap<QString, int> itemCounts()
{
    QMap<QString, int> counts;
    for (const RowKind& kind : rowKinds())
        counts.insert(QString::fromLatin1(kind.table), kind.items(*gpScene));
    return counts;
}

// The progress window never keeps a stage's count ("正在创建1200/1200") above the bar of the
// next stage, nor shows a count over a bar its value has left.
TEST_P(SampleDocumentTest, TheProgressShowsNoCountAboveABarItDoesNotFill)
{
    const QString copy = copyOfShippedNetwork(QString::fromStdString(GetParam()));
    RecordingReadObserver observer;
    NetworkReader reader(&observer);
    ASSERT_TRUE(reader.readFile(copy)) << observer.texts().toStdString();
    EXPECT_TRUE(observer.mlStale.isEmpty()) << observer.mlStale.join(QLatin1Char('\n')).toStdString();
}

TEST_P(SampleDocumentTest, WrittenBackBySaveAndSaveAsItReadsAsTheSameNetwork)
{
    const QString copy = copyOfShippedNetwork(QString::fromStdString(GetParam()));
    ASSERT_TRUE(NetworkReader().readFile(copy));
    const QMap<QString, int> read = itemCounts();
    const int runSettings = storedRows(QStringLiteral("SimulateConfiguration"));

    RecordingReadObserver observer;
    NetworkWriter writer(&observer);
    ASSERT_TRUE(writer.write(gDB, gNet.id(), true)) << observer.texts().toStdString();
    EXPECT_TRUE(observer.mlTitles.contains(QStringLiteral("保存路段......")));
    EXPECT_TRUE(observer.mlStale.isEmpty()) << observer.mlStale.join(QLatin1Char('\n')).toStdString();
    // Without the simulation library the run settings are not written from memory: kept as stored.
    EXPECT_EQ(storedRows(QStringLiteral("SimulateConfiguration")), runSettings);
    ASSERT_TRUE(NetworkReader().readFile(copy));
    EXPECT_EQ(itemCounts(), read);

    // Save As writes a new file and reads it as the open network; the file it came from stays.
    const QString target =
        kovatest::tempRoot() + QStringLiteral("/document-saved-as-") + QString::fromStdString(GetParam());
    QFile::remove(target);
    ASSERT_TRUE(writer.writeAs(gDB, gNet.id(), target)) << observer.texts().toStdString();
    EXPECT_TRUE(observer.mlNotices.isEmpty()) << observer.texts().toStdString();
    EXPECT_EQ(gDB.databaseName(), target);
    EXPECT_EQ(itemCounts(), read);
    EXPECT_EQ(storedRows(QStringLiteral("SimulateConfiguration")), runSettings);
}

// The lamp colours of every shipped sample are the vocabulary's words, as the phase window writes
// them (the phase window draws a colour it does not know as a black bar).
TEST_P(SampleDocumentTest, EveryStoredLampColourIsAWordOfTheVocabulary)
{
    const QString copy = copyOfShippedNetwork(QString::fromStdString(GetParam()));
    ASSERT_TRUE(NetworkReader().readFile(copy));
    const QStringList words{gSpecialWords.trZhToEn(QStringLiteral("红")), gSpecialWords.trZhToEn(QStringLiteral("黄")),
                            gSpecialWords.trZhToEn(QStringLiteral("绿"))};
    QSqlQuery query(gDB);
    ASSERT_TRUE(query.exec(QStringLiteral("select signalPhaseID, serialNumber, color from SignalColor")))
        << query.lastError().text().toStdString();
    while (query.next())
        EXPECT_TRUE(words.contains(query.value(2).toString()))
            << "phase " << query.value(0).toLongLong() << " interval " << query.value(1).toInt() << ": "
            << query.value(2).toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shipped, SampleDocumentTest, testing::ValuesIn(nettest::shippedNetworkNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             QString name = QFileInfo(QString::fromStdString(info.param)).baseName();
                             name.remove(QLatin1Char('-'));
                             return name.toStdString();
                         });

// A damage done to a plain copy of a sample, and what the read does with it.
struct DamageCase
{
    const char* name;
    const char* sample;
    // Damages the file at path; false when it could not.
    std::function<bool(const QString& path)> damage;
    bool refused;
    // Links the read leaves out of those stored (when not refused); their rows, their lanes' and
    // their connectors' are the rows named as not read.
    int linksLeftOut;
    NetworkNotice::Kind notice;
    QStringList shown; // texts the notice holds
};

bool runOnFile(const QString& path, const QStringList& statements)
{
    bool done = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("document_damage"));
        db.setDatabaseName(path);
        done = db.open();
        QSqlQuery query(db);
        for (const QString& statement : statements)
            if (done && !query.exec(statement)) {
                ADD_FAILURE() << statement.toStdString() << ": " << query.lastError().text().toStdString();
                done = false;
            }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("document_damage"));
    return done;
}

// A value of one column that the run cannot take, set on the rows of where (every row when
// empty): the read is refused, the table and the column named.
DamageCase refusedColumn(const char* name, const char* sample, const char* table, const char* column, const char* value,
                         const char* where = "")
{
    QString statement =
        QStringLiteral("update %1 set %2 = %3").arg(QLatin1String(table), QLatin1String(column), QLatin1String(value));
    if (*where)
        statement += QStringLiteral(" where ") + QLatin1String(where);
    return DamageCase{name,
                      sample,
                      [statement](const QString& path) { return runOnFile(path, {statement}); },
                      true,
                      0,
                      NetworkNotice::Critical,
                      {QLatin1String(table), QLatin1String(column)}};
}

int rowsOf(const QString& path, const QString& table)
{
    int rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("document_rows"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("select count(*) from %1").arg(table)) && query.next())
                rows = query.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("document_rows"));
    return rows;
}

class DamagedDocumentTest : public NetworkDocumentTest, public testing::WithParamInterface<DamageCase>
{};

TEST_P(DamagedDocumentTest, IsRefusedOrReadWithTheRowsLeftOutNamed)
{
    const DamageCase& c = GetParam();
    const QString path = plainCopyOfSample(QString::fromLatin1(c.sample));
    const int links = rowsOf(path, QStringLiteral("Link"));
    ASSERT_TRUE(c.damage(path));

    RecordingReadObserver observer;
    NetworkReader reader(&observer);
    EXPECT_EQ(reader.readFile(path), !c.refused) << observer.texts().toStdString();
    ASSERT_EQ(observer.mlNotices.size(), 1) << observer.texts().toStdString();
    EXPECT_EQ(observer.mlNotices.first().kind, c.notice);
    for (const QString& text : c.shown)
        EXPECT_TRUE(observer.mlNotices.first().text.contains(text)) << observer.texts().toStdString();
    if (c.refused) {
        // Nothing of the network stays for a save to store.
        EXPECT_FALSE(gDB.isOpen());
        EXPECT_TRUE(gpScene->mlGLink.isEmpty());
        EXPECT_TRUE(gpScene->mlGConnector.isEmpty());
        EXPECT_TRUE(gsDbPath.isEmpty());
    } else {
        EXPECT_EQ(gpScene->mlGLink.size(), links - c.linksLeftOut);
        EXPECT_GE(reader.unreadRows().size(), std::max(1, c.linksLeftOut));
        EXPECT_EQ(observer.mlUnread, reader.unreadRows());
        EXPECT_TRUE(observer.mlNotices.first().text.contains(
            QStringLiteral("以下 %1 行未加载").arg(reader.unreadRows().size())))
            << observer.texts().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, DamagedDocumentTest,
    testing::Values(DamageCase{"FarVertex",
                               "crossroads.kova",
                               [](const QString& path) {
                                   return runOnFile(path, {QStringLiteral("update Vertex set y = 1e9 where vertexID = "
                                                                          "(select min(vertexID) from Vertex)")});
                               },
                               false,
                               1,
                               NetworkNotice::Warning,
                               {QStringLiteral("超出范围"), QStringLiteral("未加载")}},
                    DamageCase{"DamagedIndex",
                               "crossroads.kova",
                               [](const QString& path) {
                                   return kovatest::hideRowsFromIndex(
                                              path, QStringLiteral("IX_LANECONNECTOR_CONNID"),
                                              QStringLiteral("connID = (select min(connID) from LaneConnector)"))
                                       .isEmpty();
                               },
                               true,
                               0,
                               NetworkNotice::Critical,
                               {QStringLiteral("网络文件已损坏"), QStringLiteral("IX_LANECONNECTOR_CONNID")}},
                    DamageCase{"LanesPastTheNetworksBound",
                               "grid10x10.kova",
                               [](const QString& path) {
                                   return runOnFile(
                                       path,
                                       {QStringLiteral("delete from Lane"),
                                        QStringLiteral("update Link set laneNumber = %1").arg(Link::kMaxLaneCount)});
                               },
                               true,
                               0,
                               NetworkNotice::Critical,
                               {QString::number(RecordChecks::kMaxNetworkLanes)}},
                    // A pedestrian row whose area is gone: left out, named, and counted for the Save.
                    DamageCase{
                        "PedestrianPointWithoutItsArea",
                        "crosswalk.kova",
                        [](const QString& path) {
                            return runOnFile(path,
                                             {QStringLiteral("update PedestrianPathEndPoint set areaId = 999999")});
                        },
                        false,
                        0,
                        NetworkNotice::Warning,
                        {QStringLiteral("PedestrianPathEndPoint"), QStringLiteral("its area is not in the network")}},
                    // Codes that no whole number of the reader holds (an infinity, 1e18 stored as a
                    // real, 2^63 - 1) refuse the read with the row named: read as other numbers, the
                    // rows were lost by the next save without a word.
                    DamageCase{"CompositionCodeMinusInfinity",
                               "crosswalk.kova",
                               [](const QString& path) {
                                   return runOnFile(path, {QStringLiteral(
                                                              "update PedestrianComposition set compositionCode = "
                                                              "-9e999 where compositionCode = (select "
                                                              "min(compositionCode) from PedestrianComposition)")});
                               },
                               true,
                               0,
                               NetworkNotice::Critical,
                               {QStringLiteral("PedestrianComposition"), QStringLiteral("compositionCode")}},
                    DamageCase{"CompositionCodeOf1e18",
                               "crosswalk.kova",
                               [](const QString& path) {
                                   return runOnFile(path, {QStringLiteral(
                                                              "update PedestrianComposition set compositionCode = "
                                                              "1e18 where compositionCode = (select "
                                                              "min(compositionCode) from PedestrianComposition)")});
                               },
                               true,
                               0,
                               NetworkNotice::Critical,
                               {QStringLiteral("PedestrianComposition"), QStringLiteral("compositionCode")}},
                    DamageCase{"PedestrianTypeCodeOf2To63",
                               "crosswalk.kova",
                               [](const QString& path) {
                                   return runOnFile(path, {QStringLiteral(
                                                              "update PedestrianType set pedestrianTypeCode = "
                                                              "9223372036854775807 where pedestrianTypeCode = (select "
                                                              "max(pedestrianTypeCode) from PedestrianType)")});
                               },
                               true,
                               0,
                               NetworkNotice::Critical,
                               {QStringLiteral("PedestrianType"), QStringLiteral("pedestrianTypeCode")}},
                    DamageCase{"ParkingLastAttractOf1e18",
                               "roadside-parking.kova",
                               [](const QString& path) {
                                   return runOnFile(path,
                                                    {QStringLiteral("update ParkingRegion set lastAttract = 1e18")});
                               },
                               true,
                               0,
                               NetworkNotice::Critical,
                               {QStringLiteral("ParkingRegion"), QStringLiteral("lastAttract")}},
                    // Bodies, paces, spreads and codes the run would take without a word.
                    refusedColumn("PedestrianRadiusSpreadOf2To63", "crosswalk.kova", "PedestrianType",
                                  "radiusStandardDeviation", "9223372036854775807"),
                    refusedColumn("PedestrianSpeedSpreadOf2To63", "crosswalk.kova", "PedestrianType",
                                  "desiredSpeedStandardDeviation", "9223372036854775807"),
                    refusedColumn("PedestrianSpeedOfMinus1e9", "crosswalk.kova", "PedestrianType", "desiredSpeed",
                                  "-1e9"),
                    refusedColumn("PedestrianRadiusOf0", "crosswalk.kova", "PedestrianType", "radius", "0"),
                    refusedColumn("CompositionCodeOf0", "crosswalk.kova", "PedestrianComposition", "compositionCode",
                                  "0", "compositionCode = (select min(compositionCode) from PedestrianComposition)"),
                    refusedColumn("ParkingEndTimeOfMinus1", "roadside-parking.kova", "ParkingRegion", "endTime", "-1"),
                    refusedColumn("ParkingEndTimeOf0", "roadside-parking.kova", "ParkingRegion", "endTime", "0"),
                    refusedColumn("ParkingJoinGapOfMinus1", "roadside-parking.kova", "ParkingRegion", "joinGap", "-1"),
                    refusedColumn("ParkingMeanOfMinus1", "roadside-parking.kova", "ParkingRegion", "menaValue", "-1"),
                    DamageCase{"RoadWorkDurationOf2To63",
                               "road-work.kova",
                               [](const QString& path) {
                                   return runOnFile(path, {QStringLiteral("update RoadWorkZone set duration = "
                                                                          "9223372036854775807")});
                               },
                               true,
                               0,
                               NetworkNotice::Critical,
                               {QStringLiteral("RoadWorkZone"), QStringLiteral("duration")}},
                    // Positions and blobs that do not decode: the point is left out, the blob named,
                    // and both counted for the Save's question (they read as the origin or as
                    // nothing, and the next save wrote that).
                    DamageCase{"StartPointPositionAsText",
                               "crosswalk.kova",
                               [](const QString& path) {
                                   return runOnFile(path, {QStringLiteral("update PedestrianPathStartPoint set pos = "
                                                                          "'x'")});
                               },
                               false,
                               0,
                               NetworkNotice::Warning,
                               {QStringLiteral("PedestrianPathStartPoint"),
                                QStringLiteral("its position is not a point")}},
                    DamageCase{"EndPointPositionCutShort",
                               "crosswalk.kova",
                               [](const QString& path) {
                                   return runOnFile(path, {QStringLiteral("update PedestrianPathEndPoint set pos = "
                                                                          "x'0000803f'")});
                               },
                               false,
                               0,
                               NetworkNotice::Warning,
                               {QStringLiteral("PedestrianPathEndPoint"), QStringLiteral("its position is not a point")}},
                    DamageCase{"DecisionPointPositionCutShort",
                               "crosswalk.kova",
                               [](const QString& path) {
                                   return runOnFile(path, {QStringLiteral("update PedestrianDecisionPoint set pos = "
                                                                          "x'01'")});
                               },
                               false,
                               0,
                               NetworkNotice::Warning,
                               {QStringLiteral("PedestrianDecisionPoint"), QStringLiteral("its position is not a point")}},
                    DamageCase{"CompositionDetailCountPastItsBytes",
                               "crosswalk.kova",
                               [](const QString& path) {
                                   return runOnFile(path, {QStringLiteral("update PedestrianComposition set "
                                                                          "compositionDetail = x'ffffffff'")});
                               },
                               false,
                               0,
                               NetworkNotice::Warning,
                               {QStringLiteral("compositionDetail"), QStringLiteral("无法解码")}},
                    DamageCase{"WithoutItsLinkTable",
                               "crossroads.kova",
                               [](const QString& path) { return runOnFile(path, {QStringLiteral("drop table Link")}); },
                               true,
                               0,
                               NetworkNotice::Critical,
                               {QStringLiteral("Link")}},
                    DamageCase{"NotADatabase",
                               "junction.kova",
                               [](const QString& path) {
                                   QFile file(path);
                                   return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                                          file.write(QByteArray(4096, 'k')) == 4096;
                               },
                               true,
                               0,
                               // Refused by the read's probe before anything is opened.
                               NetworkNotice::Warning,
                               {QStringLiteral("不是路网文件"), QStringLiteral("file is not a database")}}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// A pedestrian decision point whose id needs more than 32 bits (the columns are 64-bit) is read
// as itself and saved back, not lost by the next save.
TEST_F(NetworkDocumentTest, APedestrianPointIdPast32BitsIsReadAndSavedBack)
{
    const QString path = plainCopyOfSample(QStringLiteral("crosswalk.kova"));
    const QString oldId = QStringLiteral("(select min(pedestrianDecisionPointId) from PedestrianDecisionPoint)");
    ASSERT_TRUE(runOnFile(path, {QStringLiteral("update PedestrianPath set pedestrianPathStartPointId = 2147483648 "
                                                "where pedestrianPathStartPointId = %1")
                                     .arg(oldId),
                                 QStringLiteral("update PedestrianDecisionPointConfigInfo set "
                                                "pedestrianDecisionPointId = 2147483648 where "
                                                "pedestrianDecisionPointId = %1")
                                     .arg(oldId),
                                 QStringLiteral("update PedestrianDecisionPoint set pedestrianDecisionPointId = "
                                                "2147483648 where pedestrianDecisionPointId = %1")
                                     .arg(oldId)}));
    const int points = rowsOf(path, QStringLiteral("PedestrianDecisionPoint"));
    RecordingReadObserver observer;
    NetworkReader reader(&observer);
    ASSERT_TRUE(reader.readFile(path)) << observer.texts().toStdString();
    EXPECT_TRUE(observer.mlNotices.isEmpty()) << observer.texts().toStdString();
    ASSERT_EQ(gpScene->mlPedestrianDecisionPoint.size(), points);
    const bool found = std::any_of(gpScene->mlPedestrianDecisionPoint.begin(), gpScene->mlPedestrianDecisionPoint.end(),
                                   [](TGraphicsPedestrianDecisionPoint* p) { return p->getId() == 2147483648L; });
    EXPECT_TRUE(found);
    ASSERT_TRUE(NetworkWriter().write(gDB, gNet.id(), true));
    EXPECT_EQ(storedRows(QStringLiteral("PedestrianDecisionPoint where pedestrianDecisionPointId = 2147483648")), 1);
}

// The plug-in's network part keeps tables of its own in the network's file: the document hands them
// to the open, which adds the one the file lacks, and its save asks the plug-in to delete its rows
// before the network's rows are written back, and to write its rows again with them.
class TablesKeepingNet : public CustomerNet
{
public:
    QMap<QString, QString> customerTableDDL() override
    {
        return {{QStringLiteral("PlugRows"), QStringLiteral("CREATE TABLE PlugRows (id Bigint not null primary key)")}};
    }
    void deleteCustomerData() override
    {
        calls << QStringLiteral("delete");
        QSqlQuery(gDB).exec(QStringLiteral("delete from PlugRows"));
    }
    void insertCustomerData() override
    {
        calls << QStringLiteral("insert");
        for (long id : qAsConst(ids)) {
            QSqlQuery query(gDB);
            query.exec(QStringLiteral("insert into PlugRows (id) values (%1)").arg(id));
            DbFailureList::validateQuery(query);
        }
    }
    QList<long> ids = {7, 9};
    QStringList calls;
};

class TablesKeepingPlugin : public KovaPlugin
{
public:
    CustomerNet* customerNet() override { return &net; }
    TablesKeepingNet net;
};

TEST_F(NetworkDocumentTest, ThePluginsTablesAndRowsGoThroughTheDocument)
{
    const QString path = plainCopyOfSample(QStringLiteral("crosswalk.kova"));
    TablesKeepingPlugin plugin;
    gpKovaPlugin = &plugin;
    struct Restore
    {
        ~Restore() { gpKovaPlugin = nullptr; }
    } restore;
    NetworkReader reader;
    ASSERT_TRUE(reader.readFile(path));
    EXPECT_TRUE(DBTools::hasTable(gDB, QStringLiteral("PlugRows")));
    EXPECT_EQ(storedRows(QStringLiteral("IDGenerater where TableName = 'PlugRows'")), 1);
    ASSERT_TRUE(NetworkWriter().write(gDB, gNet.id(), true));
    EXPECT_EQ(plugin.net.calls, QStringList({QStringLiteral("delete"), QStringLiteral("insert")}));
    EXPECT_EQ(storedRows(QStringLiteral("PlugRows")), 2) << "the plug-in's rows did not outlive the save";
    plugin.net.calls.clear();
    ASSERT_TRUE(NetworkWriter().write(gDB, gNet.id(), true));
    EXPECT_EQ(storedRows(QStringLiteral("PlugRows")), 2);

    // A row the plug-in cannot write (a key taken twice) fails the save, which keeps the rows
    // saved before.
    plugin.net.ids = {7, 7};
    RecordingReadObserver observer;
    EXPECT_FALSE(NetworkWriter(&observer).write(gDB, gNet.id(), true));
    EXPECT_FALSE(observer.mlNotices.isEmpty());
    EXPECT_EQ(storedRows(QStringLiteral("PlugRows")), 2);
}

// A file without the row of its network is read as it stands: the open writes nothing into it;
// the save writes the row, and the next open reads the same network from it.
TEST_F(NetworkDocumentTest, AFileWithoutItsNetworkRowIsWrittenByTheSaveOnly)
{
    const QString path = plainCopyOfSample(QStringLiteral("crossroads.kova"));
    ASSERT_TRUE(
        runOnFile(path, {QStringLiteral("delete from Net"), QStringLiteral("delete from DriveFollowedModelParam")}));
    const int links = rowsOf(path, QStringLiteral("Link"));
    const auto contents = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = contents();
    {
        RecordingReadObserver observer;
        NetworkReader reader(&observer);
        ASSERT_TRUE(reader.readFile(path)) << observer.texts().toStdString();
        EXPECT_EQ(gpScene->mlGLink.size(), links);
        EXPECT_EQ(gNet.id(), 0);
        EXPECT_EQ(rowsOf(path, QStringLiteral("Net")), 0) << "the open wrote the network's row";
        gpScene->init();
        gDB.close();
    }
    EXPECT_TRUE(contents() == before) << "the open changed the file";
    {
        NetworkReader reader;
        ASSERT_TRUE(reader.readFile(path));
        const bool written = NetworkWriter().write(gDB, gNet.id(), true);
        QStringList why;
        for (const CallDbResult& failure : DBTools::mlCallDbResult)
            why << failure.errorText;
        ASSERT_TRUE(written) << why.join('|').toStdString();
        gpScene->init();
        gDB.close();
    }
    EXPECT_EQ(rowsOf(path, QStringLiteral("Net")), 1);
    RecordingReadObserver observer;
    NetworkReader reader(&observer);
    ASSERT_TRUE(reader.readFile(path)) << observer.texts().toStdString();
    EXPECT_TRUE(observer.mlNotices.isEmpty()) << observer.texts().toStdString();
    EXPECT_EQ(gpScene->mlGLink.size(), links);
    EXPECT_EQ(storedRows(QStringLiteral("Net where NetId = 0")), 1);
}

} // namespace documenttest

namespace documenttest {

// The network's own run settings are the document's: a reader with no hooks of the layers above
// (no kernel, no window) reads them into the open network's settings, the stored row's values
// replacing what was there.
TEST_F(NetworkDocumentTest, TheReaderReadsTheNetworksRunSettingsWithoutTheKernelsHooks)
{
    const QString path = plainCopyOfSample(QStringLiteral("crosswalk.kova"));
    ASSERT_TRUE(runOnFile(path, {QStringLiteral("update SimulateConfiguration set simuTimeInterval = 1234, "
                                                "simuAccuracy = 7, randSeed = 99")}));
    RunSettings& run = NetworkSettings::ofOpenNetwork().runSettings;
    const int keptInterval = run.simuTimeInterval;
    const int keptAccuracy = run.simuAccuracy;
    const quint32 keptSeed = run.randSeed;
    run.simuTimeInterval = 1;
    run.simuAccuracy = 1;
    run.randSeed = 1;
    RecordingReadObserver observer;
    NetworkReader reader(&observer);
    ASSERT_TRUE(reader.readFile(path)) << observer.texts().toStdString();
    EXPECT_EQ(run.simuTimeInterval, 1234);
    EXPECT_EQ(run.simuAccuracy, 7);
    EXPECT_EQ(run.randSeed, 99u);
    run.simuTimeInterval = keptInterval;
    run.simuAccuracy = keptAccuracy;
    run.randSeed = keptSeed;
}

} // namespace documenttest
