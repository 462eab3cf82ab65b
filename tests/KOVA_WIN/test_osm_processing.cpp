// The road side of the map import before the analysis: an Overpass answer read once, ways cut at
// missing and shared nodes, nodes projected to web-mercator metres through PROJ, the graph numbered
// and written as the intermediate road file, and that file read back into the analyser. Bad answers
// and damaged road files end with a reason.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

#include "KovaTestSupport.h"
#include "TileNetAnalyser.h"
#include "TileNetGraph.h"

namespace {

// Answer text from element lines.
QByteArray answer(const QStringList& elements)
{
    // An empty list still gives valid JSON with an empty "elements" array, which is a different
    // case from an answer that lacks the member.
    return QStringLiteral("{\"version\": 0.6, \"elements\": [%1]}").arg(elements.join(",\n")).toUtf8();
}
// Seven decimals in fixed notation keep exponents out of the text and are fine to about a
// centimetre: 39.905 is sent as 39.9050000.
QString osmNode(qint64 id, double lat, double lon)
{
    return QStringLiteral("{\"type\": \"node\", \"id\": %1, \"lat\": %2, \"lon\": %3}")
        .arg(id)
        .arg(lat, 0, 'f', 7)
        .arg(lon, 0, 'f', 7);
}
// The tags are the inside of a JSON object, so an empty string gives {}. Node list and tags go in
// through one arg() call, so that a percent sign followed by a digit in the tags is not taken for
// a further placeholder.
QString osmWay(qint64 id, const QList<qint64>& nodes, const QString& tags)
{
    QStringList n;
    for (qint64 v : nodes)
        n << QString::number(v);
    return QStringLiteral("{\"type\": \"way\", \"id\": %1, \"nodes\": [%2], \"tags\": {%3}}")
        .arg(id)
        .arg(n.join(','), tags);
}

// Roughly 850 m by 1.1 km. Its centre, 39.905 and 116.305, is also where the road file test puts
// its crossing, so a changed area changes the expected numbers there.
const OsmArea kArea = OsmArea::fromCorners(116.30, 39.91, 116.31, 39.90);

// The lists come in the order in which raw.ways is walked. The expectations count on ascending
// ids, with the original ways first and the pieces cut off them behind, under new and higher ids.
QVector<QVector<qint64>> wayNodes(const TileNetRawData& raw)
{
    QVector<QVector<qint64>> out;
    for (const auto& w : raw.ways)
        out << w.second.nodeIds;
    return out;
}

TEST(OsmRawData, CornersInEitherOrderGiveOneArea)
{
    // The first corner is the south-east one here, while kArea starts from the north-west. Exact
    // comparison works because the expected values are the very literals passed in.
    const OsmArea a = OsmArea::fromCorners(116.31, 39.90, 116.30, 39.91);
    EXPECT_EQ(a.lonMin, kArea.lonMin);
    EXPECT_EQ(a.lonMax, kArea.lonMax);
    EXPECT_EQ(a.latMin, kArea.latMin);
    EXPECT_EQ(a.latMax, kArea.latMax);
    EXPECT_EQ(kArea.lonMin, 116.30);
    EXPECT_EQ(kArea.latMax, 39.91);
}

TEST(OsmRawData, BadAnswersEndWithAReason)
{
    // Each reason is a fragment looked for in the error text. The array is valid JSON, yet it is
    // refused like unreadable text because the root has to be an object. The truncated answer
    // stops after 40 bytes, just behind the opening quote of the first node's type value.
    const struct
    {
        const char* what;
        QByteArray data;
        const char* reason;
    } cases[] = {
        {"empty", "", "empty"},
        {"blanks", "  \n ", "empty"},
        {"no JSON", "<html>504 Gateway Timeout</html>", "Failed to create QJsonDocument"},
        {"truncated", answer({osmNode(1, 39.905, 116.305)}).left(40), "Failed to create QJsonDocument"},
        {"an array", "[1, 2]", "Failed to create QJsonDocument"},
        {"no elements", "{\"remark\": \"runtime error\"}", "elements"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TileNetRawData raw(kArea, 3);
        QString error;
        EXPECT_FALSE(raw.readAnswer(c.data, &error));
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
    }
}

TEST(OsmRawData, TagsGiveLanesOneWayAndName)
{
    // A lane count that is no plain number falls back to the default of the road class: "2;3" on a
    // primary road gives 3, "two" on a secondary road gives 2, and a way without a class gets 1.
    // Blanks round a number are tolerated, so " 2 " is 2. Of the one-way values tried, "yes" sets
    // the flag, while "-1" and "no" leave it off.
    const struct
    {
        QString tags;
        int lanes;
        bool oneWay;
        QString name;
    } cases[] = {
        {R"("highway": "residential")", 1, false, ""},
        {R"("highway": "primary_link")", 1, false, ""},
        {R"("highway": "primary", "lanes": "4", "oneway": "yes", "name": "长安街")", 4, true, "长安街"},
        {R"("highway": "primary", "lanes": "2;3")", 3, false, ""},
        {R"("highway": "secondary", "lanes": "two")", 2, false, ""},
        {R"("highway": "motorway", "oneway": "-1")", 3, false, ""},
        {R"("highway": "trunk", "oneway": "no", "lanes": " 2 ")", 2, false, ""},
        {R"("lanes": "x")", 1, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tags.toStdString());
        TileNetRawData raw(kArea, 3);
        QString error;
        // Nodes 1 and 2 are not in the answer. Reading keeps such a way all the same, because ways
        // are cut at missing nodes later, in process(), which is not called here.
        ASSERT_TRUE(raw.readAnswer(answer({osmWay(5, {1, 2}, c.tags)}), &error));
        // This has to stop the test on a wrong count, since the next line dereferences begin().
        ASSERT_EQ(raw.ways.size(), 1u);
        const OsmWay& w = raw.ways.begin()->second;
        EXPECT_EQ(w.laneCount, c.lanes);
        EXPECT_EQ(w.oneWay, c.oneWay);
        EXPECT_EQ(w.name, c.name);
    }
}

TEST(OsmRawData, RoadClassesAcceptTheirWays)
{
    // The position in this list fixes the way id: motorway is 1, primary_link 6, secondary_link 8
    // and residential 10. The checks on ids 6 and 8 below depend on that order.
    const QStringList classes{"motorway",     "motorway_link", "trunk",          "trunk_link", "primary",
                              "primary_link", "secondary",     "secondary_link", "tertiary",   "residential"};
    QStringList ways;
    for (int i = 0; i < classes.size(); ++i)
        ways << osmWay(i + 1, {1, 2}, QStringLiteral("\"highway\": \"%1\"").arg(classes[i]));
    // A higher class up to 3 takes in more kinds of road: two, seven, then all ten. Class 4
    // accepts none, and the read still succeeds with an empty set of ways.
    const struct
    {
        int roadClass;
        int accepted;
    } cases[] = {{1, 2}, {2, 7}, {3, 10}, {4, 0}};
    for (const auto& c : cases) {
        TileNetRawData raw(kArea, c.roadClass);
        QString error;
        ASSERT_TRUE(raw.readAnswer(answer(ways), &error));
        EXPECT_EQ(int(raw.ways.size()), c.accepted) << "road class " << c.roadClass;
        if (c.roadClass == 2) {
            EXPECT_TRUE(raw.ways.count(6)) << "primary_link stays";
            EXPECT_FALSE(raw.ways.count(8)) << "secondary_link goes";
        }
    }
    // The ~ operator of Overpass matches anywhere in the value, so "secondary" also brings in
    // secondary_link. The server may thus send more than class 2 keeps, and the surplus is dropped
    // while reading.
    EXPECT_EQ(TileNetRawData::queryFilter(2),
              R"(["highway"~"motorway|motorway_link|trunk|primary|secondary|tertiary"])");
}

TEST(OsmRawData, RepeatedIdsAndNodesWithoutPositionsAreLeftOut)
{
    TileNetRawData raw(kArea, 3);
    QString error;
    // Node 1 comes twice with different positions, node 2 lacks its longitude and node 3 both
    // coordinates, so a single node is left. Way 9 also comes twice, and the relation is passed
    // over without failing the read.
    ASSERT_TRUE(raw.readAnswer(
        answer({osmNode(1, 39.905, 116.305), osmNode(1, 39.0, 116.0), R"({"type": "node", "id": 2, "lat": 39.9})",
                R"({"type": "node", "id": 3})", osmWay(9, {1, 2}, R"("name": "first")"),
                osmWay(9, {1}, R"("name": "second")"), R"({"type": "relation", "id": 4})"}),
        &error));
    ASSERT_EQ(raw.nodes.size(), 1u);
    EXPECT_DOUBLE_EQ(raw.nodes.at(1).lat, 39.905) << "the first one wins";
    ASSERT_EQ(raw.ways.size(), 1u);
    EXPECT_EQ(raw.ways.at(9).name, "first");
}

TEST(OsmRawData, WaysAreCutAtMissingAndOutsideNodes)
{
    // Nodes 1..6 inside, 7 outside the area; 8 never sent.
    QStringList e;
    // Latitudes run from 39.902 to 39.907, inside the area's 39.90 to 39.91. Node 7 at 39.95 lies
    // north of it.
    for (int i = 1; i <= 6; ++i)
        e << osmNode(i, 39.901 + i * 0.001, 116.301);
    e << osmNode(7, 39.95, 116.301);
    // Way 10 is cut twice, at the missing node 8 and at the outside node 7, and neither of these
    // ends up in a piece. The first piece {1, 2} keeps id 10; {3, 4} becomes way 12 and {5, 6} way
    // 14.
    e << osmWay(10, {1, 2, 8, 3, 4, 7, 5, 6}, R"("highway": "primary", "lanes": "2", "oneway": "yes")");
    e << osmWay(11, {8, 1}, R"("highway": "primary")");
    TileNetRawData raw(kArea, 3);
    QString error;
    ASSERT_TRUE(raw.readAnswer(answer(e), &error));
    raw.process();
    // Way 11 starts with the missing node 8, so an empty list stays under its own id and the
    // single node 1 moves to way 13. Ids are thus given out way by way: 12 from way 10, 13 from
    // way 11, then 14 from the rest of 12.
    EXPECT_EQ(wayNodes(raw), (QVector<QVector<qint64>>{{1, 2}, {}, {3, 4}, {1}, {5, 6}}));
    // Pieces inherit the attributes of the way they were cut from, even those cut off in a second
    // step such as way 14.
    EXPECT_EQ(raw.ways.at(12).laneCount, 2);
    EXPECT_TRUE(raw.ways.at(14).oneWay);
}

TEST(OsmRawData, SharedNodesSplitWaysOnlyInside)
{
    // Way 1 crosses way 2 at node 3; way 3 starts where way 1 ends; way 4 is closed.
    QStringList e;
    // All nodes share one position on purpose: ways are split by common node ids, not by common
    // places.
    for (int i = 1; i <= 9; ++i)
        e << osmNode(i, 39.905, 116.305);
    e << osmWay(1, {1, 2, 3, 4, 5}, "") << osmWay(2, {6, 3, 7}, "") << osmWay(3, {5, 8}, "")
      << osmWay(4, {9, 6, 9}, "");
    TileNetRawData raw(kArea, 3);
    QString error;
    ASSERT_TRUE(raw.readAnswer(answer(e), &error));
    raw.process();
    // A splitting node belongs to both halves, unlike a missing one. Node 3 cuts ways 1 and 2, and
    // node 6, the start of way 2, cuts way 4. Node 5 is an end in both its ways and node 9 is both
    // ends of way 4, so neither causes a cut. The last three lists are the cut-off halves.
    EXPECT_EQ(wayNodes(raw), (QVector<QVector<qint64>>{{1, 2, 3}, {6, 3}, {5, 8}, {9, 6}, {3, 4, 5}, {3, 7}, {6, 9}}));
}

// Spherical web-mercator, for comparison with PROJ.
QPointF mercator(double lat, double lon)
{
    // The earth radius of EPSG:3857. The latitude is divided by 360 rather than 180 because the
    // formula takes half the angle: y = R ln tan(45° + lat / 2), which gives 0 at the equator.
    const double R = 6378137.0;
    return QPointF(R * lon * M_PI / 180, R * std::log(std::tan(M_PI / 4 + lat * M_PI / 360)));
}

// The analyser is a member, so every test starts with an empty one; files go below the temporary
// root of the test run.
class OsmGraphTest : public kovatest::Test
{
protected:
    QString path(const QString& name) const { return QDir(kovatest::tempRoot()).filePath(name); }

    TileNetAnalyser mAnalyser;
};

TEST_F(OsmGraphTest, ProjectionMatchesSphericalMercatorToTheMillimetre)
{
    TileNetRawData raw(kArea, 3);
    QString error;
    // One point in the north, one in the south and the origin, so a swapped axis or a wrong sign
    // shows up.
    ASSERT_TRUE(raw.readAnswer(
        answer({osmNode(1, 39.905, 116.305), osmNode(2, -33.9, 151.2), osmNode(3, 0, 0), osmWay(1, {1, 2, 3}, "")}),
        &error));
    TileNetGraph graph(OsmArea(), raw.nodes, raw.ways); // no area: no filter, centre at 0
    ASSERT_TRUE(graph.build(&error)) << error.toStdString();
    for (const auto& n : graph.nodes) {
        // The comparison starts from the degrees stored in the node, so the rounding in the answer
        // text plays no part.
        const QPointF want = mercator(n.second.lat, n.second.lon);
        EXPECT_NEAR(n.second.x, want.x(), 1e-3) << n.first;
        EXPECT_NEAR(n.second.y, want.y(), 1e-3) << n.first;
    }
}

TEST_F(OsmGraphTest, AnswerBecomesARoadFileAndReadsBack)
{
    // A cross of two two-way streets (ways 1 and 2 sharing node 3) and a closed one-way loop.
    QStringList e;
    e << osmNode(1, 39.905, 116.301) << osmNode(2, 39.905, 116.303) << osmNode(3, 39.905, 116.305)
      << osmNode(4, 39.905, 116.307) << osmNode(5, 39.903, 116.305) << osmNode(6, 39.907, 116.305)
      << osmNode(7, 39.902, 116.302) << osmNode(8, 39.902, 116.303) << osmNode(9, 39.901, 116.303);
    e << osmWay(1, {1, 2, 3, 4}, R"("highway": "primary", "name": "东西路")")
      << osmWay(2, {5, 3, 6}, R"("highway": "secondary", "lanes": "2;3")")
      << osmWay(3, {7, 8, 9, 7}, R"("highway": "residential", "oneway": "yes")");
    const QString file = path("roads.json");
    QString error;
    // The limit of 1 << 20 is 1048576 bytes, far above this answer, so it plays no part here.
    ASSERT_TRUE(processOverpassAnswer(answer(e), kArea, 3, 1 << 20, file, &error)) << error.toStdString();

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    const QJsonObject root = QJsonDocument::fromJson(text).object();
    EXPECT_TRUE(text.startsWith("{\n    \"edges_data\": {\n        \"1\": {\n")) << "indented, keys in text order";
    EXPECT_EQ(root.keys(), (QStringList{"edges_data", "nodes_data", "other_data"}));
    const QJsonObject edges = root["edges_data"].toObject();
    const QJsonObject nodes = root["nodes_data"].toObject();
    // Edges: 1 = 1..3, 2 = 5..3, 3 = loop 7..7, 4 = 3..4, 5 = 3..6.
    EXPECT_EQ(edges.size(), 5);
    // Ends of edges become nodes: OSM nodes 1, 3, 5, 7, 4 and 6. Nodes 2, 8 and 9 lie within an
    // edge and live on in its geometry alone.
    EXPECT_EQ(nodes.size(), 6);
    const QJsonObject loop = edges["3"].toObject();
    EXPECT_EQ(loop["start_node_id"].toInt(), loop["end_node_id"].toInt());
    const QJsonArray loopNode =
        nodes[QString::number(loop["start_node_id"].toInt())].toObject()["adjacent_edge_id_list"].toArray();
    // The loop is listed twice at its one node, once for its start and once for its end.
    EXPECT_EQ(loopNode, (QJsonArray{3, 3}));
    EXPECT_EQ(loop["geometry"].toArray().size(), 4);
    EXPECT_TRUE(loop["is_oneway"].toBool());
    const QJsonObject cross = nodes["2"].toObject(); // node 3, met as the end of way 1
    EXPECT_EQ(cross["adjacent_edge_id_list"].toArray(), (QJsonArray{1, 2, 4, 5}));
    EXPECT_EQ(edges["2"].toObject()["lane_count"].toInt(), 2) << "\"2;3\" gives the class default";
    EXPECT_EQ(edges["1"].toObject()["name"].toString(), "东西路");
    const QJsonObject other = root["other_data"].toObject();
    EXPECT_EQ(other["data_source"].toString(), "OpenStreetMap");
    EXPECT_EQ(other["proj_string"].toString(), "EPSG:3857");
    // The move is the negated centre of the area in metres, so that adding it brings the centre to
    // the origin.
    const QPointF c = mercator(39.905, 116.305);
    EXPECT_NEAR(other["move_distance"].toObject()["x_move"].toDouble(), -c.x(), 1e-3);
    EXPECT_NEAR(other["move_distance"].toObject()["y_move"].toDouble(), -c.y(), 1e-2);
    // Web-mercator x does not depend on the latitude, so any latitude would do here: 0.01 degrees
    // are 1113.19 m, rounded to 1113.
    EXPECT_EQ(other["scene_size"].toObject()["width"].toDouble(),
              std::round(mercator(39.905, 116.31).x() - mercator(39.905, 116.30).x()));
    EXPECT_EQ(other["scene_bounding"].toObject()["lat_min"].toDouble(), 39.90);
    const QJsonArray p0 = edges["1"].toObject()["geometry"].toArray()[0].toArray();
    // The geometry holds absolute web-mercator metres; the move is written beside it, not applied
    // to it.
    EXPECT_NEAR(p0[0].toDouble(), mercator(39.905, 116.301).x(), 1e-3);

    ASSERT_TRUE(mAnalyser.readRoadFile(file, &error)) << error.toStdString();
    EXPECT_EQ(mAnalyser.edges().size(), 5);
    // The ids are numbers in the file but strings in the analyser.
    EXPECT_EQ(mAnalyser.nodes()["2"].adjacentEdgeIds, (QStringList{"1", "2", "4", "5"}));
    EXPECT_EQ(mAnalyser.edges()["4"]->startNodeId, "2");
    EXPECT_EQ(mAnalyser.edges()["1"]->name, "东西路");
    EXPECT_EQ(mAnalyser.edges()["1"]->geometry.size(), 3);
    EXPECT_EQ(mAnalyser.otherData()["move_distance"].toMap().size(), 2);
    ASSERT_TRUE(mAnalyser.analyse(&error)) << error.toStdString();
    // Four one-way pairs round the crossing, the loop dropped as an edge inside its own junction.
    EXPECT_EQ(mAnalyser.edges().size(), 8);
    // Twelve is four arriving arms times the three other arms; with turning back it would be
    // sixteen.
    EXPECT_EQ(mAnalyser.connections().size(), 12);
}

TEST_F(OsmGraphTest, AnswerWithoutNodesGivesEmptyObjects)
{
    const QString file = path("empty.json");
    QString error;
    // The way's nodes are absent, so there is no edge to write, yet processing succeeds and the
    // file can be read.
    ASSERT_TRUE(processOverpassAnswer(answer({osmWay(1, {1, 2}, "")}), kArea, 3, 1 << 20, file, &error));
    ASSERT_TRUE(mAnalyser.readRoadFile(file, &error));
    EXPECT_TRUE(mAnalyser.nodes().isEmpty());
    EXPECT_TRUE(mAnalyser.edges().isEmpty());
    EXPECT_TRUE(mAnalyser.otherData()["move_distance"].toMap().isEmpty());
    EXPECT_TRUE(mAnalyser.otherData()["scene_size"].toMap().isEmpty());
    // The bounding is there even without nodes, because its four values come from the requested
    // area.
    EXPECT_EQ(mAnalyser.otherData()["scene_bounding"].toMap().size(), 4);
}

TEST_F(OsmGraphTest, ProcessingRefusesOversizedAnswersAndUnwritableFiles)
{
    const QByteArray data = answer({osmNode(1, 39.905, 116.305)});
    QString error;
    // One byte over the limit is refused before a file is made, while an answer of exactly the
    // limit passes below: the limit is inclusive.
    EXPECT_FALSE(processOverpassAnswer(data, kArea, 3, data.size() - 1, path("a.json"), &error));
    EXPECT_TRUE(error.contains("larger than the limit")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path("a.json")));
    EXPECT_TRUE(processOverpassAnswer(data, kArea, 3, data.size(), path("a.json"), &error));
    EXPECT_FALSE(processOverpassAnswer(data, kArea, 3, 1 << 20, path("missing/folder/a.json"), &error));
    EXPECT_TRUE(error.contains("Unable to open file")) << error.toStdString();
    // The flag is set before the call starts, so the run has to end with its own reason and leave
    // no file behind.
    std::atomic_bool cancel{true};
    EXPECT_FALSE(processOverpassAnswer(data, kArea, 3, 1 << 20, path("b.json"), &error, &cancel));
    EXPECT_EQ(error, "cancelled");
    EXPECT_FALSE(QFile::exists(path("b.json")));
}

TEST_F(OsmGraphTest, DamagedRoadFilesAreRefusedWithoutReadingPastArrays)
{
    // A null text stands for a file that does not exist. In the two point cases the first point is
    // good, so one bad point refuses the whole file rather than a single edge.
    const struct
    {
        const char* what;
        QByteArray text;
        const char* reason;
    } cases[] = {
        {"no file", QByteArray(), "Couldn't open file"},
        {"no JSON", "{\"nodes_data\": ", "Failed to parse JSON"},
        {"short loc", R"({"nodes_data": {"1": {"loc": [5], "adjacent_edge_id_list": []}}})", "no position"},
        {"empty loc", R"({"nodes_data": {"1": {"adjacent_edge_id_list": [1]}}})", "no position"},
        {"short point", R"({"edges_data": {"1": {"geometry": [[0, 0], [7]]}}})", "fewer than two numbers"},
        {"point not an array", R"({"edges_data": {"1": {"geometry": [[0, 0], 7]}}})", "fewer than two numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path("damaged.json");
        // All cases use the same name, so the file of the previous case must go or "no file" would
        // find one.
        QFile::remove(file);
        if (!c.text.isNull()) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.text);
        }
        QString error;
        EXPECT_FALSE(mAnalyser.readRoadFile(file, &error));
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
        // The same analyser goes through all cases, so a refused file must not leave nodes or
        // edges in it.
        EXPECT_TRUE(mAnalyser.nodes().isEmpty());
        EXPECT_TRUE(mAnalyser.edges().isEmpty());
    }
}

TEST_F(OsmGraphTest, MissingMembersReadAsEmptyValues)
{
    const QString file = path("sparse.json");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"nodes_data": {"12": {"loc": [1, 2]}}, "edges_data": {"12": {"geometry": [[0, 0], [3, 4]]}}})");
    // Closing writes out the buffered text; the analyser opens the file by its name and might
    // otherwise find it empty.
    f.close();
    QString error;
    ASSERT_TRUE(mAnalyser.readRoadFile(file, &error)) << error.toStdString();
    const RoadEdgePtr e = mAnalyser.edges().value("12");
    ASSERT_TRUE(e);
    // A missing start node id reads as the text "0", not as an empty string.
    EXPECT_EQ(e->startNodeId, "0");
    EXPECT_EQ(e->numLanes, 0);
    EXPECT_FALSE(e->isOneWay);
    EXPECT_EQ(e->name, "");
    // The file gives no length, so it comes from the points: from (0, 0) to (3, 4) is 5.
    EXPECT_DOUBLE_EQ(e->length, 5);
    EXPECT_TRUE(mAnalyser.nodes()["12"].adjacentEdgeIds.isEmpty());
}

} // namespace
