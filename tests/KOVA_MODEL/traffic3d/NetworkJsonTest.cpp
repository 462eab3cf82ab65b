// The network as JSON for 3D use, on links and connectors added beside the sample crossroads:
// heights of flat and rising links, lanes and the dash pattern of their separation lines (with
// and without a lamp near), connectors at one height, the pairing of unequal connector borders,
// connector areas, guide-arrow names and the base information, as tables. The structure files
// written below the base folder, and the message when they cannot be written. The two plug-in
// utilities: the nearest link to a point and a roadside unit as JSON.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <memory>

#include "Configuration.h"
#include "FileHelper.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GLink.h"
#include "GRsu.h"
#include "GraphicsScene.h"
#include "IConnector.h"
#include "ILane.h"
#include "ILink.h"
#include "ISignalLamp.h"
#include "KovaTestSupport.h"
#include "Net.h"
#include "NetInterface.h"
#include "NetStructJson.h"
#include "NetTools.h"
#include "RsuInfo.h"
#include "Traffic3DFixture.h"

namespace network_json_test {

using traffic3d_test::Traffic3DFixture;

// Metres per scene pixel, so metres / s gives pixels and pixels * s gives metres. Without a
// configuration, or with a scale of zero or less, it is 1, which keeps the divisions by it finite.
double scale()
{
    return gNet.config() && gNet.config()->scale > 0 ? gNet.config()->scale : 1.0;
}

// Far below the crossroads, so that none of its items is near.
constexpr double kY0 = 20000;

// The id is read through a variant, so it matches whether the JSON holds it as a number or as
// text. Without a match the object is empty, which the callers assert against before reading
// fields.
QJsonObject findById(const QJsonArray& list, const char* key, long id)
{
    for (const QJsonValue& v : list)
        if (v.toObject().value(QLatin1String(key)).toVariant().toLongLong() == id)
            return v.toObject();
    return QJsonObject();
}

// Extent along x of a mesh (scene pixels).
QPair<double, double> xRange(const QJsonObject& mesh)
{
    // The bounds start reversed, so the first vertex replaces both; a mesh without vertexes
    // returns them reversed, low above high.
    double low = 1e300, high = -1e300;
    for (const QJsonValue& v : mesh.value(QStringLiteral("vertexes")).toArray()) {
        low = std::min(low, v.toObject().value(QStringLiteral("x")).toDouble());
        high = std::max(high, v.toObject().value(QStringLiteral("x")).toDouble());
    }
    return {low, high};
}

// Each case adds its own link, exports the links of the whole network and picks its own out by id,
// so the links of the crossroads and of earlier cases do not disturb it.
TEST_F(Traffic3DFixture, LinksGiveTheirHeightsLanesAndSeparationDashes)
{
    NetInterface* network = gpKovaInterface->netInterface();
    const double s = scale();
    // The lamp case needs a signal phase to hang its lamp on and borrows that of the first lamp in
    // the sample network; without one the test stops here.
    ISignalPhase* phase = network->signalLamps().isEmpty() ? nullptr : network->signalLamps().first()->signalPhase();
    ASSERT_TRUE(phase);
    struct Case
    {
        const char* name;
        double metres;
        float z0, z1; // pixels
        int lanes;
        bool lamp;                // a lamp on the first lane, 10 m before its end
        QList<double> pieceStart; // metres from the start; each piece ends 6 m (or 50 m) further on
        double firstPiece;        // metres
    };
    // Dashes are 6 m with 9 m between them, counted back from the end of the link: on 100 m they
    // start at 94, 79 and so on down to 4, and the next would lie wholly before the start. A lamp
    // near the end makes the last 50 m one solid piece, after which the 15 m step goes on at 35,
    // 20 and 5. On a 5 m link the dash is cut to 5 m.
    const Case cases[] = {
        {"flat", 100, 5, 5, 1, false, {}, 0},
        {"rising", 100, 0, 10, 1, false, {}, 0},
        {"two lanes", 100, 0, 0, 2, false, {94, 79, 64, 49, 34, 19, 4}, 6},
        {"two lanes near a lamp", 100, 0, 0, 2, true, {50, 35, 20, 5}, 50},
        {"shorter than a dash", 5, 0, 0, 2, false, {0}, 5},
    };
    double y = kY0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A row of its own for each link, 100 pixels below the one before.
        y += 100;
        // The length is given in metres and turned into pixels, so the expected dashes hold at
        // whatever scale the scene has.
        const double x0 = 1000, x1 = x0 + c.metres / s;
        ILink* link = network->createLink3D({{float(x0), float(y), c.z0}, {float(x1), float(y), c.z1}}, c.lanes,
                                            QString::fromUtf8(c.name));
        ASSERT_TRUE(link);
        // Lane length and lamp position are in pixels, so the 10 m are converted as well.
        if (c.lamp)
            ASSERT_TRUE(network->createSignalLamp(phase, QStringLiteral("near"), link->lanes().first()->id(), 0,
                                                  link->lanes().first()->length() - 10 / s));
        const QJsonObject object =
            findById(net().exportLinksToJsonObj().value(QStringLiteral("links")).toArray(), "linkId", link->id());
        ASSERT_FALSE(object.isEmpty());
        EXPECT_EQ(object.value(QStringLiteral("linkName")).toString(), QString::fromUtf8(c.name));

        // The surface: pairs of border points, heights from z0 to z1.
        const QJsonArray vertexes = object.value(QStringLiteral("vertexes")).toArray();
        // Two centre points give two border points each: 0 and 1 at the start of the link, 2 and 3
        // at its end. The two triangles share the edge from 1 to 2.
        ASSERT_EQ(vertexes.size(), 4);
        EXPECT_EQ(object.value(QStringLiteral("vertexCount")).toInt(), 4);
        EXPECT_EQ(object.value(QStringLiteral("triangles")).toArray(),
                  (QJsonArray{QJsonArray{0, 1, 2}, QJsonArray{1, 2, 3}}));
        // The JSON has its height axis in "y" and the scene's y in "z", so the link's z0 and z1
        // are looked for under "y".
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(vertexes.at(k).toObject().value(QStringLiteral("y")).toDouble(), k < 2 ? c.z0 : c.z1, 1e-4)
                << "vertex " << k;
        EXPECT_NEAR(vertexes.at(2).toObject().value(QStringLiteral("x")).toDouble(), x1, 1e-3);
        // Vertex 0 lies on a border, half the link's width away from the centre line, so the
        // tolerance is widened by 3.5 m for each lane.
        EXPECT_NEAR(vertexes.at(0).toObject().value(QStringLiteral("z")).toDouble(), y, 1e-2 + 3.5 * c.lanes / s);

        // Lanes in order, numbered from 0, each with the link's heights.
        const QJsonArray lanes = object.value(QStringLiteral("lanes")).toArray();
        ASSERT_EQ(object.value(QStringLiteral("laneCount")).toInt(), c.lanes);
        ASSERT_EQ(lanes.size(), c.lanes);
        for (int k = 0; k < c.lanes; ++k) {
            const QJsonObject lane = lanes.at(k).toObject();
            // Lane numbers in the JSON start at 0, unlike the lane numbers passed to
            // createConnector below, where the first lane is 1.
            EXPECT_EQ(lane.value(QStringLiteral("laneNumber")).toInt(), k);
            const QJsonArray laneVertexes = lane.value(QStringLiteral("vertexes")).toArray();
            ASSERT_EQ(laneVertexes.size(), 4);
            EXPECT_NEAR(laneVertexes.last().toObject().value(QStringLiteral("y")).toDouble(), c.z1, 1e-4);
        }

        // Separation lines: built from the lane's end backwards, only between lanes.
        const QJsonArray pieces = object.value(QStringLiteral("sepaLines")).toArray();
        // A single lane has no neighbour to be separated from, so the one-lane cases expect an
        // empty list and a count of 0.
        EXPECT_EQ(object.value(QStringLiteral("sepaLineCount")).toInt(), pieces.size());
        ASSERT_EQ(pieces.size(), c.pieceStart.size());
        for (int k = 0; k < pieces.size(); ++k) {
            const QPair<double, double> range = xRange(pieces.at(k).toObject());
            // Piece 0 is the one at the link's end and has its own length: 6 m, 50 m near a lamp,
            // or 5 m where the link is shorter than a dash. The pieces after it are plain dashes.
            const double length = k == 0 ? c.firstPiece : std::min(6.0, c.metres);
            // Back from pixels to metres from the link's start, the unit of the table.
            EXPECT_NEAR((range.first - x0) * s, c.pieceStart.at(k), 0.05) << "piece " << k;
            EXPECT_NEAR((range.second - range.first) * s, length, 0.05) << "piece " << k;
            const QJsonArray pieceVertexes = pieces.at(k).toObject().value(QStringLiteral("vertexes")).toArray();
            // Two borders 0.2 m apart, lifted a millimetre above the road.
            ASSERT_EQ(pieceVertexes.size(), 4);
            EXPECT_NEAR((pieceVertexes.at(1).toObject().value(QStringLiteral("z")).toDouble() -
                         pieceVertexes.at(0).toObject().value(QStringLiteral("z")).toDouble()) *
                            s,
                        0.2, 1e-3);
            // The links with separation lines all lie at height 0, so the height read here is the
            // lift itself, converted to pixels.
            EXPECT_NEAR(pieceVertexes.at(0).toObject().value(QStringLiteral("y")).toDouble(), 0.001 / s, 1e-6);
        }
    }
}

TEST_F(Traffic3DFixture, AConnectorAtOneHeightNumbersItsVerticesAndKeepsTheHeight)
{
    NetInterface* network = gpKovaInterface->netInterface();
    const double s = scale();
    // The first link ends at 50 m and the second begins at 70 m, at the same y and height, so the
    // connector spans a level gap of 20 m.
    ILink* in = network->createLink3D({{1000, float(kY0 + 2000), 3}, {float(1000 + 50 / s), float(kY0 + 2000), 3}}, 1);
    ILink* out = network->createLink3D(
        {{float(1000 + 70 / s), float(kY0 + 2000), 3}, {float(1000 + 120 / s), float(kY0 + 2000), 3}}, 1);
    ASSERT_TRUE(in && out);
    IConnector* connector = network->createConnector(in->id(), out->id(), {1}, {1}, QStringLiteral("joint"));
    ASSERT_TRUE(connector);
    const QJsonObject object =
        findById(net().exportConnsToJsonObj().value(QStringLiteral("connectors")).toArray(), "connId", connector->id());
    ASSERT_FALSE(object.isEmpty());
    EXPECT_EQ(object.value(QStringLiteral("connName")).toString(), QStringLiteral("joint"));
    const QJsonArray vertexes = object.value(QStringLiteral("vertexes")).toArray();
    // The connector is a strip between two borders: vertices come in pairs, so their number is
    // even, and n of them make n - 2 triangles. How many pairs there are is left open; at least
    // two are needed for a surface.
    ASSERT_GE(vertexes.size(), 4);
    EXPECT_EQ(vertexes.size() % 2, 0);
    EXPECT_EQ(object.value(QStringLiteral("triangleCount")).toInt(), vertexes.size() - 2);
    for (int k = 0; k < vertexes.size(); ++k) {
        EXPECT_EQ(vertexes.at(k).toObject().value(QStringLiteral("id")).toInt(), k);
        // The tolerance is far below that of the link heights: between two ends at 3 the height
        // must stay 3 along the whole strip, without drift.
        EXPECT_NEAR(vertexes.at(k).toObject().value(QStringLiteral("y")).toDouble(), 3, 1e-9);
    }
}

TEST(NetStructJsonRules, ConnectorBordersOfUnequalCountsArePairedEvenly)
{
    using Pairs = QVector<QPair<int, int>>;
    struct Case
    {
        int left, right;
        Pairs pairs;
    };
    // There are as many pairs as the shorter border has points. The first points are paired with
    // each other and so are the last, and the longer border skips some points between: of nine
    // left points against four right ones, 0, 1, 3 and 8 are used. With fewer than two points on a
    // side there is no surface to span and the list is empty.
    const Case cases[] = {
        {3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {5, 3, {{0, 0}, {1, 1}, {4, 2}}},
        {3, 5, {{0, 0}, {1, 1}, {2, 4}}},
        {9, 4, {{0, 0}, {1, 1}, {3, 2}, {8, 3}}},
        {2, 7, {{0, 0}, {1, 6}}},
        {1, 4, {}},
        {0, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NetStructJson::connectorPairs(c.left, c.right), c.pairs) << c.left << " / " << c.right;
}

TEST(NetStructJsonRules, GuideArrowTypesHaveTheirNames)
{
    // The index in this table is the type number, so the order of the names matters as much as
    // their spelling.
    const char* const names[] = {"Straight",          "Left",      "Right", "StraightLeft",  "StraightRight",
                                 "StraightLeftRight", "LeftRight", "Uturn", "StraightUturn", "LeftUturn"};
    for (int type = 0; type < 10; ++type)
        EXPECT_EQ(NetStructJson::arrowTypeName(type), QLatin1String(names[type]));
    // Numbers on either side of 0 to 9 give an empty name and no substitute.
    EXPECT_TRUE(NetStructJson::arrowTypeName(10).isEmpty());
    EXPECT_TRUE(NetStructJson::arrowTypeName(-1).isEmpty());
}

TEST_F(Traffic3DFixture, TheNetworkObjectsCoverTheSceneAndItsAreasAsFans)
{
    const QJsonObject all = net().exportNetStructToJson();
    // QJsonObject returns its keys sorted, so the expected list is in alphabetical order and not
    // in that of the export.
    EXPECT_EQ(all.keys(), (QStringList{"objBASEINFO", "objCONNAREA", "objCONNECTOR", "objGuideArrow", "objLINK"}));
    EXPECT_EQ(all.value(QStringLiteral("objLINK")).toObject().value(QStringLiteral("linkCount")).toInt(),
              gpScene->mlGLink.size());
    EXPECT_EQ(all.value(QStringLiteral("objCONNECTOR")).toObject().value(QStringLiteral("connCount")).toInt(),
              gpScene->mlGConnector.size());
    // An area is exported when at least two connectors belong to it, so the expected count leaves
    // out the smaller ones. The assertion below keeps the loop over the areas from passing with
    // nothing to check.
    int areasOfTwo = 0;
    for (GConnectorArea* area : gpScene->mlGConnectorArea)
        areasOfTwo += area->gConnectors().size() >= 2 ? 1 : 0;
    ASSERT_GT(areasOfTwo, 0) << "the crossroads has a junction";
    const QJsonObject areas = all.value(QStringLiteral("objCONNAREA")).toObject();
    EXPECT_EQ(areas.value(QStringLiteral("connAreaCount")).toInt(), areasOfTwo);
    for (const QJsonValue& value : areas.value(QStringLiteral("connAreas")).toArray()) {
        const QJsonArray triangles = value.toObject().value(QStringLiteral("triangles")).toArray();
        const int n = value.toObject().value(QStringLiteral("vertexCount")).toInt();
        ASSERT_GE(n, 3);
        // Vertex 0 is shared by the fan and the other n - 1 form its rim, one triangle for each
        // rim edge including the closing one. With n = 5 there are four triangles, the last being
        // (0, 1, 4).
        ASSERT_EQ(triangles.size(), n - 1);
        EXPECT_EQ(triangles.first(), (QJsonArray{0, 1, 2}));
        EXPECT_EQ(triangles.last(), (QJsonArray{0, 1, n - 1})) << "the fan closes last";
    }
    // The crossroads' guide arrows all lie on their lanes.
    EXPECT_EQ(
        all.value(QStringLiteral("objGuideArrow")).toObject().value(QStringLiteral("GuideArrow")).toArray().size(),
        gpScene->mlGGuideArrow.size());
    // Base information: the file path when there is one, no plug-in location without a plug-in.
    const QJsonObject info = all.value(QStringLiteral("objBASEINFO")).toObject();
    const QString path = gpKovaInterface->netInterface()->netFilePath();
    // The key is left out when the network has no file. The next check fits both cases, because a
    // missing value reads as an empty string.
    EXPECT_EQ(info.contains(QStringLiteral("netFilePath")), !path.isEmpty());
    EXPECT_EQ(info.value(QStringLiteral("netFilePath")).toString(), path);
    EXPECT_FALSE(info.contains(QStringLiteral("pluginLocation")));
    EXPECT_DOUBLE_EQ(info.value(QStringLiteral("SCALE")).toDouble(), gpKovaInterface->netInterface()->sceneScale());
    EXPECT_TRUE(info.contains(QStringLiteral("sceneHeigth")));
    // No road-work zone on the crossroads.
    EXPECT_EQ(net().exportRoadWorkZoneToJsonObj(), (QJsonObject{{"workzoneCount", 0}, {"workzones", QJsonArray()}}));
}

// The folders below the base folder's "RoadStructure" that an export made.
QStringList exportFolders()
{
    // An export makes two levels, a folder for the network and below it one for the single export.
    // If "RoadStructure" does not exist, the listing is empty and so is the result.
    QStringList folders;
    QDir top(kovatest::baseDir() + QStringLiteral("RoadStructure"));
    for (const QString& network : top.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& stamp : QDir(top.filePath(network)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            folders << top.filePath(network) + QLatin1Char('/') + stamp;
    return folders;
}

TEST_F(Traffic3DFixture, TheStructureFilesAreWrittenAndTheBoxSaysWhere)
{
    net().exportNetStructToJsonFile();
    const QStringList folders = exportFolders();
    // Exactly one folder also shows that none was left from an earlier export, so the files read
    // below come from this call.
    ASSERT_EQ(folders.size(), 1);
    const QString folder = folders.first();
    QStringList texts;
    // The fixture records the dialogs that were requested; other kinds are skipped, so that texts
    // holds message boxes alone.
    for (const KovaDialogRequest& request : mGui->dialogs().asked())
        if (request.isMessageBox())
            texts << request.text;
    ASSERT_EQ(texts.size(), 1);
    const QString said = QStringLiteral("路网结构保存路径：");
    // This must hold before the next line cuts the prefix off by its length to get at the path.
    ASSERT_TRUE(texts.first().startsWith(said)) << texts.first().toStdString();
    // Both paths are normalised first, since a trailing or doubled separator would make equal
    // folders differ as text.
    EXPECT_EQ(QDir::cleanPath(texts.first().mid(said.size())), QDir::cleanPath(folder));
    // A file that cannot be opened reads as empty bytes, which parse to an empty JSON object.
    const auto read = [&folder](const char* name) {
        QFile file(folder + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".json"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QJsonObject links = QJsonDocument::fromJson(read("路段")).object();
    EXPECT_EQ(links.value(QStringLiteral("linkCount")).toInt(), gpScene->mlGLink.size());
    EXPECT_FALSE(read("连接段").contains('\n')) << "compact";
    // The signal lamp file and the area file hold the same bytes.
    EXPECT_EQ(read("信号灯"), read("面域"));
    // The network file is the indented one and joins links, connectors and scale; its "LINK" part
    // must equal the content of the separate link file.
    const QByteArray network = read("路网");
    EXPECT_TRUE(network.contains('\n')) << "indented";
    EXPECT_EQ(QJsonDocument::fromJson(network).object().keys(), (QStringList{"CONNECTOR", "LINK", "SCALE"}));
    EXPECT_EQ(QJsonDocument::fromJson(network).object().value(QStringLiteral("LINK")).toObject(), links);
}

TEST_F(Traffic3DFixture, StructureFilesThatCannotBeWrittenAreReportedNotAnnouncedAsSaved)
{
    // A file where the export's top folder should be: no folder below it can be made.
    QFile blocker(kovatest::baseDir() + QStringLiteral("RoadStructure"));
    // Opening for writing creates the file, and closing it at once leaves an empty one that
    // occupies the folder's name.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    net().exportNetStructToJsonFile();
    QList<KovaDialogRequest> boxes;
    for (const KovaDialogRequest& request : mGui->dialogs().asked())
        if (request.isMessageBox())
            boxes << request;
    // Five files fail, yet one box appears: the failures are gathered and reported together as a
    // warning.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().kind, KovaDialogRequest::Warning);
    // The words that announce the saved path must not appear, while the loop below finds each of
    // the five file names in the same text.
    EXPECT_FALSE(boxes.first().text.contains(QStringLiteral("路网结构保存路径")));
    for (const char* name : {"路段", "连接段", "面域", "信号灯", "路网"})
        EXPECT_TRUE(boxes.first().text.contains(QString::fromUtf8(name) + QStringLiteral(".json"))) << name;
}

// ---------------------------------------------------------------------------------------------
// Plug-in utilities
// ---------------------------------------------------------------------------------------------

TEST_F(Traffic3DFixture, TheNearestLinkIsTheOneWhoseVertexLinePassesClosest)
{
    NetInterface* network = gpKovaInterface->netInterface();
    // Link a turns by a right angle at (400, kY0 + 5000), and link b runs straight, 1000 pixels
    // beyond a's first stretch.
    ILink* a = network->createLink({{0, kY0 + 5000}, {400, kY0 + 5000}, {400, kY0 + 5400}}, 1);
    ILink* b = network->createLink({{0, kY0 + 6000}, {400, kY0 + 6000}}, 1);
    ASSERT_TRUE(a && b);
    struct Case
    {
        const char* name;
        QPointF point;
        ILink* link;
        QPointF nearest;
    };
    // The nearest point is sought on the segments and held at their ends: from x = 550 it is b's
    // end at 400, not a point on b's extension. Beside b the distance is 100, against about 539 to
    // the end of a. The last point is some 394000 pixels from b, beyond the reach of the search,
    // so no link is returned.
    const Case cases[] = {
        {"on a vertex", {400, kY0 + 5000}, a, {400, kY0 + 5000}},
        {"beside a segment", {200, kY0 + 5900}, b, {200, kY0 + 6000}},
        {"beyond the end", {550, kY0 + 6000}, b, {400, kY0 + 6000}},
        {"far from every link", {0, kY0 + 400000}, nullptr, {-7, -7}},
    };
    NetTools tools;
    for (const Case& c : cases) {
        // A value no case can produce as a nearest point: it shows that a search without result
        // leaves the argument as it was.
        QPointF nearest(-7, -7);
        GLink* found = tools.calcNearestGLinkFromPointInNet(c.point, nearest);
        // The table holds interface pointers while the search returns the graphics item, so the
        // expected link is converted first, except where none is expected.
        EXPECT_EQ(found, c.link ? GLink::iToGLink(c.link) : nullptr) << c.name;
        EXPECT_NEAR(nearest.x(), c.nearest.x(), 1e-6) << c.name;
        EXPECT_NEAR(nearest.y(), c.nearest.y(), 1e-6) << c.name;
    }
}

TEST(RsuInfoRules, BaseInformationIsText)
{
    struct Case
    {
        const char* roadType;
        int timeMs;
        double x;
        const char* type;
        const char* time;
        const char* xText;
    };
    // Any spelling of "link" in upper or lower case gives "L"; "connector" and an empty type give
    // "C". Milliseconds become whole seconds cut towards zero: 2999 gives 2 and -1500 gives -1.
    // Coordinates keep six significant digits and switch to an exponent for large values, so
    // 1234567.8 becomes 1.23457e+06.
    const Case cases[] = {
        {"link", 2999, 12.5, "L", "2", "12.5"},
        {"LINK", -1500, 2500000, "L", "-1", "2.5e+06"},
        {"Link", 0, 1234567.8, "L", "0", "1.23457e+06"},
        {"connector", 1000, -3, "C", "1", "-3"},
        {"", 999, 0, "C", "0", "0"},
    };
    for (const Case& c : cases) {
        auto* record = new Rsu;
        record->rsuID = 41;
        record->roadID = 7;
        record->roadType = QString::fromUtf8(c.roadType);
        record->x = c.x;
        record->y = 0.5;
        GRsu unit(record);
        unit.setTimeMs(c.timeMs);
        const QJsonObject info = RsuInfo().baseInfoToJsonObj(&unit);
        // Whole objects are compared, so an extra or missing key fails too, and ids and numbers
        // must be strings.
        EXPECT_EQ(info, (QJsonObject{{"id", "41"},
                                     {"road_id", "7"},
                                     {"road_type", QString::fromUtf8(c.type)},
                                     {"x", QString::fromUtf8(c.xText)},
                                     {"y", "0.5"},
                                     {"time", QString::fromUtf8(c.time)}}))
            << c.roadType << " " << c.timeMs;
    }
}

TEST_F(Traffic3DFixture, ARoadsideUnitOnALinkIsAFanOverItsWatchedStretch)
{
    NetInterface* network = gpKovaInterface->netInterface();
    const double s = scale();
    // The link is 200 m long and the next one begins at 230 m, which leaves 30 m for the connector
    // used in the second half.
    ILink* link = network->createLink3D({{0, float(kY0 + 7000), 2}, {float(200 / s), float(kY0 + 7000), 2}}, 1);
    ILink* next =
        network->createLink3D({{float(230 / s), float(kY0 + 7000), 2}, {float(300 / s), float(kY0 + 7000), 2}}, 1);
    ASSERT_TRUE(link && next);
    IConnector* connector = network->createConnector(link->id(), next->id(), {1}, {1});
    ASSERT_TRUE(connector);

    auto* record = new Rsu;
    record->rsuID = 9;
    record->name = QStringLiteral("unit");
    record->roadID = link->id();
    // The unit stands 100 m along the link and watches 20 m to either side, hence the stretch from
    // 80 to 120 m checked below.
    record->x = 100 / s;
    record->y = kY0 + 7000;
    record->z = 2;
    record->angle = 0.5;
    record->detectDist = 20 / s;
    GRsu onLink(record, GLink::iToGLink(link));
    const QJsonObject geometry = RsuInfo().geometryInfoToJsonObj(&onLink);
    // One apex and two border points at each end of the stretch. The four triangles meet in vertex
    // 0 and form the sides of a pyramid; its base on the road has no triangle.
    EXPECT_EQ(geometry.value(QStringLiteral("vertexCount")).toInt(), 5);
    EXPECT_EQ(geometry.value(QStringLiteral("triangles")).toArray(),
              (QJsonArray{QJsonArray{0, 1, 2}, QJsonArray{0, 3, 4}, QJsonArray{0, 1, 3}, QJsonArray{0, 2, 4}}));
    const QJsonObject apex = geometry.value(QStringLiteral("vertexes")).toArray().first().toObject();
    EXPECT_NEAR(apex.value(QStringLiteral("y")).toDouble(), onLink.rsu()->z + 10 / s, 1e-3) << "10 m above the unit";
    for (int k = 1; k < 5; ++k) {
        const double x = geometry.value(QStringLiteral("vertexes")).toArray().at(k).toObject().value("x").toDouble();
        // Odd vertices lie at the near end, 80 m, and even ones at the far end, 120 m, so 1 and 2
        // run along one border and 3 and 4 along the other.
        EXPECT_NEAR(x * s, k % 2 ? 80 : 120, 0.01) << "vertex " << k;
    }
    EXPECT_EQ(geometry.value(QStringLiteral("id")).toVariant().toLongLong(), 9);
    EXPECT_EQ(geometry.value(QStringLiteral("name")).toString(), QStringLiteral("unit"));
    // The record's JSON swaps y and z: the turn about the height axis comes out as "y".
    EXPECT_NEAR(geometry.value(QStringLiteral("rotation")).toObject().value("y").toDouble(), 0.5, 1e-6);
    // The link has a single segment, so the unit can lie on no other than number 0.
    EXPECT_EQ(onLink.segmentIndex(), 0);

    // A copy, so that the road can be changed without touching the record onLink was built on;
    // position, angle and distance stay the same.
    auto* other = new Rsu(*record);
    other->roadType = QStringLiteral("connector");
    other->roadID = connector->id();
    // The interface pointer is turned into the graphics item that GRsu takes; the cast gives null
    // if the object is of another class, hence the assertion before use.
    auto* connectorItem = dynamic_cast<GConnector*>(connector);
    ASSERT_TRUE(connectorItem);
    GRsu onConnector(other, connectorItem);
    const QJsonObject flat = RsuInfo().geometryInfoToJsonObj(&onConnector);
    // On a connector no fan is built, and both counts are 0, but the unit's position is still
    // given.
    EXPECT_EQ(flat.value(QStringLiteral("vertexCount")).toInt(), 0);
    EXPECT_EQ(flat.value(QStringLiteral("triangleCount")).toInt(), 0);
    EXPECT_NEAR(flat.value(QStringLiteral("position")).toObject().value("x").toDouble(), 100 / s, 1e-3);
}

} // namespace network_json_test
