// The 3D tables: the text encodings inside their byte columns as tables of cases; a network
// without 3D tables gets them with the default rows; loading twice duplicates nothing; every
// table saved and read back field by field (six-digit numbers, apostrophes, empty lists); a row
// the database refuses fails the whole save, which keeps the previous rows.
#include <gtest/gtest.h>

#include <QFileInfo>

#include <QImage>
#include <QSqlQuery>

#include <QDir>

#include <functional>
#include <limits>

#include "DbFailureList.h"
#include "DbRowChecks.h"
#include "DbSchemaProbe.h"
#include "FileHelper.h"
#include "ILink.h"
#include "IModelNet.h"
#include "PlacedModels3D.h"
#include "PubModel.h"
#include "RoadTextures3D.h"
#include "Scene3DTables.h"
#include "Traffic3DFixture.h"

namespace traffic3d_tables_test {

using traffic3d_test::Traffic3DFixture;

// The fixture's save writes the models' rows only: the link rows the open's checks look pillars
// up in are stood in for by a table of their ids.
bool storeLinkIds(const QList<long>& ids)
{
    QSqlQuery query(gDB);
    if (!query.exec(QStringLiteral("drop table if exists Link")) ||
        !query.exec(QStringLiteral("create table Link (LinkID bigint)")))
        return false;
    for (long id : ids)
        if (!query.exec(QStringLiteral("insert into Link values (%1)").arg(id)))
            return false;
    return true;
}

TEST(Scene3DEncodings, PointListsKeepOnlyEntriesOfThreeFields)
{
    struct Case
    {
        const char* text;
        QList<QVector3D> points;
    };
    const Case cases[] = {
        {"", {}},
        {"1,2,3;", {QVector3D(1, 2, 3)}},
        {"1,2,3;;4.5,-6,7;", {QVector3D(1, 2, 3), QVector3D(4.5f, -6, 7)}},
        {"1,2;1,2,3,4;", {}},      // two and four numbers are skipped
        {"1,,3;", {QVector3D(1, 0, 3)}}, // an empty middle field reads 0
        {"default data", {}},     // the stand-in text of a surface without centres
    };
    for (const Case& c : cases)
        EXPECT_EQ(Scene3DTables::readPointList(QByteArray(c.text)), c.points) << c.text;
    const QList<QVector3D> points{QVector3D(12.3456789f, 0, -1), QVector3D(1e-7f, 100000, 2)};
    EXPECT_EQ(Scene3DTables::pointListText(points), QByteArray("12.3457,0,-1;1e-07,100000,2;"));
}

TEST(Scene3DEncodings, VertexListsDropEmptyPartsAndShortEntries)
{
    struct Case
    {
        const char* text;
        QList<QVector3D> vertices;
    };
    const Case cases[] = {
        {"10,20,0;30.5,40,0;", {QVector3D(10, 20, 0), QVector3D(30.5f, 40, 0)}},
        {"10,20,0;;30.5,40,0", {QVector3D(10, 20, 0), QVector3D(30.5f, 40, 0)}},
        {"10,,20,0.5;", {QVector3D(10, 20, 0.5f)}}, // empty fields dropped before counting
        {"10,20;", {}},                              // no stacking value: skipped
        {";;", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Scene3DTables::readVertexList(QByteArray(c.text)), c.vertices) << c.text;
    EXPECT_EQ(Scene3DTables::vertexListText({QVector3D(10, 20, 7), QVector3D(30.5f, 40, 1)}),
              QByteArray("10,20,0;30.5,40,0;"));
}

TEST(Scene3DEncodings, PlacementKindsFollowTheTypePrefix)
{
    struct Case
    {
        QList<int> kinds;
        const char* text;
    };
    const Case cases[] = {{{}, "type"}, {{0, 2}, "type_0_2"}, {{1}, "type_1"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Scene3DTables::kindsText(c.kinds), QString::fromLatin1(c.text));
        EXPECT_EQ(Scene3DTables::readKinds(QString::fromLatin1(c.text)), c.kinds) << c.text;
    }
}

TEST_F(Traffic3DFixture, ANetworkWithoutThreeDTablesGetsTheDefaultRowsWhenItIsSaved)
{
    for (const QString& table : Scene3DTables::tableNames())
        ASSERT_TRUE(exec(QStringLiteral("drop table if exists %1").arg(table)));
    reload();

    const Scene3DState& state = net().state();
    EXPECT_TRUE(state.flowerbeds.isEmpty() && state.pillars.isEmpty() && state.datumMarks.isEmpty() &&
                state.surfaces.isEmpty() && state.modelSeries.isEmpty() && state.signalModels.isEmpty() &&
                state.roadTextures.isEmpty() && state.roadLamps.isEmpty() && state.editedLamps.isEmpty() &&
                state.addedLamps.isEmpty() && state.linksWithoutLaneLines.isEmpty());
    ASSERT_EQ(state.linkParameters.size(), 10);
    ASSERT_EQ(state.connectorParameters.size(), 10);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(state.linkParameters.at(k), KovaRiRoadparameter::defaultRow(k + 1));
        EXPECT_EQ(state.connectorParameters.at(k), KovaRiRoadparameter::defaultRow(k + 1));
    }
    EXPECT_EQ(state.switches, DisplaySwitches3D());
    EXPECT_EQ(state.pedestrians, KovaRiPedestriansSet::defaultRow());
    // The default walkway images are those of the models folder: a sidewalk image put there is found.
    const QString walkway = FileHelper::models3dDir() + QStringLiteral("/材质纹理/其他贴图/PedWalkWay5.jpg");
    QDir().mkpath(QFileInfo(walkway).absolutePath());
    QImage paving(4, 4, QImage::Format_RGB32);
    paving.fill(Qt::gray);
    ASSERT_TRUE(paving.save(walkway, "JPG"));
    EXPECT_FALSE(RoadTextureBuilder::textureImage(state.pedestrians.textures.at(2), false).isNull());
    EXPECT_EQ(PlacedModels3D::absolutePath(state.pedestrians.textures.at(3)),
              FileHelper::models3dDir() + QStringLiteral("/材质纹理/其他贴图/PedWalkWay6.tif"));

    // The load made nothing in the file: the tables and their default rows come with the save.
    for (const QString& table : Scene3DTables::tableNames())
        EXPECT_FALSE(DbSchemaProbe::tableExists(gDB, table)) << table.toStdString();
    ASSERT_TRUE(save());
    for (const QString& table : Scene3DTables::tableNames()) {
        const int expected = table == QLatin1String("OpenGlLink") || table == QLatin1String("OpenGlConnector") ? 10
                             : table == QLatin1String("OpenGlOther") || table == QLatin1String("Ped3DTexture") ? 1
                                                                                                            : 0;
        EXPECT_EQ(rows(table), expected) << table.toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("select BelevatedColumn || BconstructionArea || BaccidentArea || BbusStop || "
                                    "BtollGate || BsignalLight || WeatherSetting_Fog || WeatherSetting_Rain || "
                                    "WeatherSetting_Snow || BackgroundStyle || RoadNetworkSetting || SetBasemap "
                                    "from OpenGlOther"))
                  .toString(),
              QStringLiteral("111111000011"));
}

TEST_F(Traffic3DFixture, LoadingTwiceCreatesAndInsertsNothingTheSecondTime)
{
    ASSERT_TRUE(save());
    reload();
    const Scene3DState first = net().state();
    QList<int> counts;
    for (const QString& table : Scene3DTables::tableNames())
        counts << rows(table);
    reload();
    QList<int> again;
    for (const QString& table : Scene3DTables::tableNames())
        again << rows(table);
    EXPECT_EQ(again, counts);
    EXPECT_EQ(net().state().linkParameters, first.linkParameters);
    EXPECT_EQ(net().state().switches, first.switches);
}

TEST_F(Traffic3DFixture, EveryTableIsSavedAndReadBackFieldByField)
{
    const int linkId = int(mBuilt.entryLinks.first()->id());
    Scene3DState& s = net().state();

    FlowerbedRow bed;
    bed.id = 7;
    bed.length = 12.5;
    bed.width = 1.25;
    bed.vertices = {QVector3D(10, 20, 0), QVector3D(30.5f, 40, 0)};
    bed.modelLength = 1.5f;
    bed.modelSpace = 3;
    bed.modelPath = QStringLiteral("Models3D/交通绿化/tree4.obj");
    bed.euler = QVector3D(0, 90, 0);
    bed.firstHeight = 2;
    bed.secondHeight = 5;
    bed.colour = QVector3D(0.25f, 0.5f, 1);
    bed.lineLength = 33;
    bed.lineType = 1;
    FlowerbedRow emptyBed; // no vertices: written as empty text, read back as no vertex
    emptyBed.id = 8;
    s.flowerbeds = {bed, emptyBed};

    s.pillars = {{3, QStringLiteral("pier 'east' 100%"), linkId, 12.3456789f, -4.5f, 5}};
    s.datumMarks = {{4, QStringLiteral("mark 'a'"), QStringLiteral("tree"), QStringLiteral("/x/tree.obj"),
                     QVector3D(10, 0, 4), 0.1234567f, QVector3D(1, 2, 3), 4.5f, 2, 1.5f}};

    BaseSurfaceRow surface;
    surface.id = 5;
    surface.name = QStringLiteral("square");
    surface.triangles = {QVector3D(0, 0, 0), QVector3D(1, 0, 0), QVector3D(1, 0, 1)};
    surface.texturePath = QStringLiteral("grass.png");
    surface.textureLength = 2;
    surface.points = {QVector3D(0, 0, 0), QVector3D(1, 0, 1)};
    surface.vertices = {QVector3D(0, 0, 0), QVector3D(100, 100, 0)};
    surface.faceArea = 12;
    surface.height = 0.5f;
    s.surfaces = {surface}; // no centres: "default data"

    s.signalModels = {{9, 2, QStringLiteral("head"), QVector3D(1, 2, 3), QVector3D(0, 45, 0), 2}};
    FromModelRow series;
    series.id = 11;
    series.objectKey = QStringLiteral("LaneID_%1_2").arg(linkId);
    series.modelPath = QStringLiteral("lamp.obj");
    series.textureFile = QStringLiteral("lamp.png");
    series.kinds = {0, 2};
    series.modelDistance = 25;
    FromModelRow bare;
    bare.id = 12;
    bare.objectKey = QStringLiteral("Connector_3_0");
    bare.modelPath = QStringLiteral("cone.obj");
    s.modelSeries = {series, bare};
    s.roadTextures = {{linkId, QStringLiteral("Link"), QStringLiteral("asphalt.jpg"), nullptr}};
    s.roadLamps = {{QStringLiteral("lamp 1"), true}, {QStringLiteral("lamp 2"), false}};
    editedSignalLamp edited{QStringLiteral("e"), QVector3D(1, 2, 3), 1.5f, QVector3D(0, 1, 0), false,
                            QVector3D(3, 4, 5)};
    editedSignalLamp added = edited;
    added.name = QStringLiteral("a");
    added.isNew = true;
    s.editedLamps = {edited};
    s.addedLamps = {added};
    KovaRiRoadparameter road = KovaRiRoadparameter::defaultRow(3);
    road.leftLine = true;
    road.texturePath = QStringLiteral("concrete.jpg");
    road.subgradeThickness = 1.25f;
    road.subgradeType = 2;
    s.linkParameters = {road};
    s.connectorParameters = {KovaRiRoadparameter::defaultRow(1), road};
    s.switches.fog = true;
    s.switches.baseMap = false;
    s.switches.backgroundStyle = 2;
    s.pedestrians.crossings = false;
    s.pedestrians.textures = {QStringLiteral("a.jpg"), QString(), QStringLiteral("c'.jpg"), QStringLiteral("d.tif")};
    s.linksWithoutLaneLines = {linkId, 42};
    const Scene3DState saved = s;

    ASSERT_TRUE(save());
    net().state() = Scene3DState();
    reload();
    const Scene3DState& r = net().state();

    ASSERT_EQ(r.flowerbeds.size(), 2);
    EXPECT_EQ(r.flowerbeds.at(0), bed);
    EXPECT_TRUE(r.flowerbeds.at(1).vertices.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("select centerPointsJson from Flowerbed where FlowerbedId = 7")).toByteArray(),
              QByteArray("10,20,0;30.5,40,0;"));
    ASSERT_EQ(r.pillars.size(), 1);
    EXPECT_EQ(r.pillars.at(0).name, saved.pillars.at(0).name);
    EXPECT_FLOAT_EQ(r.pillars.at(0).x, 12.3457f);
    EXPECT_EQ(scalar(QStringLiteral("select roadType from Viable")).toString(), QStringLiteral("工字型桥梁"));
    ASSERT_EQ(r.datumMarks.size(), 1);
    EXPECT_EQ(r.datumMarks.at(0).name, QStringLiteral("mark 'a'"));
    EXPECT_EQ(r.datumMarks.at(0).scale, 0.1234567f); // a mark's numbers as held, not six digits
    EXPECT_EQ(r.datumMarks.at(0).position, QVector3D(10, 0, 4));
    ASSERT_EQ(r.surfaces.size(), 1);
    EXPECT_EQ(r.surfaces.at(0), surface);
    EXPECT_EQ(scalar(QStringLiteral("select CenterPos from BaseSurface")).toByteArray(), QByteArray("default data"));
    EXPECT_EQ(r.signalModels, saved.signalModels);
    EXPECT_EQ(r.modelSeries, saved.modelSeries);
    EXPECT_EQ(scalar(QStringLiteral("select Type from FromModel where FromModelId = 12")).toString(),
              QStringLiteral("type"));
    ASSERT_EQ(r.roadTextures.size(), 1);
    EXPECT_TRUE(r.roadTextures.at(0).sameEntry(saved.roadTextures.at(0)));
    EXPECT_EQ(r.roadTextures.at(0).path, QStringLiteral("asphalt.jpg"));
    EXPECT_EQ(r.roadLamps, saved.roadLamps);
    ASSERT_EQ(r.editedLamps.size(), 1);
    EXPECT_EQ(r.editedLamps.at(0).lampIds, QVector3D(-1, -1, -1)); // an edited lamp keeps no lamp ids
    EXPECT_FALSE(r.editedLamps.at(0).isNew);
    EXPECT_EQ(r.addedLamps, saved.addedLamps);
    EXPECT_EQ(r.linkParameters, saved.linkParameters);
    EXPECT_EQ(r.connectorParameters, saved.connectorParameters);
    EXPECT_EQ(r.switches, saved.switches);
    EXPECT_EQ(r.pedestrians.textures,
              (QList<QString>{QStringLiteral("a.jpg"), QString(""), QStringLiteral("c'.jpg"), QStringLiteral("d.tif")}));
    EXPECT_FALSE(r.pedestrians.crossings);
    EXPECT_EQ(r.linksWithoutLaneLines, saved.linksWithoutLaneLines);

    // Saving again without a change writes the same rows in the same order.
    const QVariant firstText = scalar(QStringLiteral("select group_concat(FromModelId || FromId || Type) from FromModel"));
    ASSERT_TRUE(save());
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(FromModelId || FromId || Type) from FromModel")), firstText);
}

// A file whose model-list table cannot be read (its schema names a module this program lacks) is
// opened with the 3D tables read up to it; the save then leaves every 3D table as the file holds it
// instead of writing the previous network's textures and an empty model list over them.
TEST_F(Traffic3DFixture, ASaveAfterAThreeDTableCouldNotBeReadLeavesTheThreeDTablesAsTheyAre)
{
    const int linkId = int(mBuilt.entryLinks.first()->id());
    Scene3DState& s = net().state();
    s.datumMarks = {{4, QStringLiteral("mark"), QStringLiteral("tree"), QStringLiteral("/x/tree.obj"),
                     QVector3D(10, 0, 4), 1, QVector3D(), 1, 1, 1}};
    ASSERT_TRUE(save());
    QList<int> counts;
    for (const QString& table : Scene3DTables::tableNames())
        counts << (table == QLatin1String("FromModel") ? 0 : rows(table));
    const int version = scalar(QStringLiteral("PRAGMA schema_version")).toInt();
    ASSERT_TRUE(exec(QStringLiteral("drop table FromModel")));
    ASSERT_TRUE(exec(QStringLiteral("PRAGMA writable_schema = ON")));
    ASSERT_TRUE(exec(QStringLiteral("insert into sqlite_master (type, name, tbl_name, rootpage, sql) values "
                                    "('table', 'FromModel', 'FromModel', 0, "
                                    "'CREATE VIRTUAL TABLE FromModel USING kova_no_such_module')")));
    ASSERT_TRUE(exec(QStringLiteral("PRAGMA schema_version = %1").arg(version + 2)));
    ASSERT_TRUE(exec(QStringLiteral("PRAGMA writable_schema = OFF")));
    ASSERT_FALSE(exec(QStringLiteral("select * from FromModel"))) << "the damage holds";

    // What the previous network left in the state beyond the unreadable table.
    s.roadTextures = {{linkId, QStringLiteral("Link"), QStringLiteral("elsewhere.jpg"), nullptr}};
    reload();
    EXPECT_EQ(net().state().datumMarks.size(), 1) << "the tables before it are read";
    save();
    QList<int> after;
    for (const QString& table : Scene3DTables::tableNames())
        after << (table == QLatin1String("FromModel") ? 0 : rows(table));
    EXPECT_EQ(after, counts);
    EXPECT_EQ(rows(QStringLiteral("Road3DTexture")), 0);
    EXPECT_EQ(scalar(QStringLiteral("select DatumMarkName from DatumMark")).toString(), QStringLiteral("mark"));
}

TEST_F(Traffic3DFixture, APillarOnALinkTheNetworkLacksIsNamedAsARowNotReadAndTheOthersLoad)
{
    const int linkId = int(mBuilt.entryLinks.first()->id());
    net().state().pillars = {{1, QStringLiteral("kept"), linkId, 1, 2, 3},
                             {2, QStringLiteral("lost"), 987654, 1, 2, 3}};
    ASSERT_TRUE(save());
    ASSERT_TRUE(storeLinkIds({linkId}));
    // The open's row checks name the pillar as a row not read, which the save then asks about.
    QList<CallDbResult> found;
    EXPECT_FALSE(DbRowChecks::checkNetwork(gDB, gNet.id(), [&found](const CallDbResult& r) { found << r; }));
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found.at(0).refusedRecord);
    EXPECT_TRUE(found.at(0).errorText.contains(QStringLiteral("Viable"))) << found.at(0).errorText.toStdString();
    EXPECT_TRUE(found.at(0).errorText.contains(QStringLiteral("987654"))) << found.at(0).errorText.toStdString();
    reload();
    ASSERT_EQ(net().state().pillars.size(), 1);
    EXPECT_EQ(net().state().pillars.at(0).name, QStringLiteral("kept"));
}

// The pillar's kind in the column roadType: files written before the kind was kept hold the word
// "type" (or nothing) there, which reads as the one kind offered.
TEST_F(Traffic3DFixture, APillarsKindIsStoredAndAnOldPlaceholderReadsAsTheOfferedKind)
{
    const int linkId = int(mBuilt.entryLinks.first()->id());
    struct Case
    {
        const char* stored;
        const char* read;
    };
    const Case cases[] = {
        {"工字型桥梁", "工字型桥梁"}, {"type", "工字型桥梁"}, {"", "工字型桥梁"}, {"箱型桥梁", "箱型桥梁"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        net().state().pillars = {{1, QStringLiteral("p"), linkId, 1, 2, 3}};
        ASSERT_TRUE(save());
        ASSERT_TRUE(exec(QStringLiteral("update Viable set roadType = '%1'").arg(QString::fromUtf8(c.stored))));
        reload();
        ASSERT_EQ(net().state().pillars.size(), 1);
        EXPECT_EQ(net().state().pillars.at(0).bridgeType, QString::fromUtf8(c.read));
        ASSERT_TRUE(save());
        EXPECT_EQ(scalar(QStringLiteral("select roadType from Viable")).toString(), QString::fromUtf8(c.read));
    }
}

// A value the 3D load could not keep as it is (a number past its type, text, a flag other than 0
// or 1, a point it would drop, a list past the bound of entries) is named by the open's row checks
// with its table and column, and the open is refused: nothing is changed without a word.
TEST_F(Traffic3DFixture, AValueTheThreeDReadersCannotKeepIsNamedByTheRowChecks)
{
    const int linkId = int(mBuilt.entryLinks.first()->id());
    FlowerbedRow bed;
    bed.id = 7;
    net().state().flowerbeds = {bed};
    net().state().pillars = {{3, QStringLiteral("pier"), linkId, 1, 2, 3}};
    DatumMarkRow mark;
    mark.id = 4;
    net().state().datumMarks = {mark};
    net().state().signalModels = {{9, 2, QStringLiteral("head"), QVector3D(1, 2, 3), QVector3D(0, 45, 0), 2}};
    FromModelRow series;
    series.id = 11;
    series.objectKey = QStringLiteral("Connector_3_0");
    net().state().modelSeries = {series};
    BaseSurfaceRow surface;
    surface.id = 5;
    surface.points = {QVector3D(0, 0, 0), QVector3D(10, 0, 0), QVector3D(10, 10, 0)};
    net().state().surfaces = {surface};
    net().state().roadTextures = {{3, QStringLiteral("Link"), QStringLiteral("road.png"), nullptr}};
    net().state().roadLamps = {{QStringLiteral("lamp"), true}};
    ASSERT_TRUE(save());
    ASSERT_TRUE(storeLinkIds({linkId}));
    {
        QList<CallDbResult> sound;
        EXPECT_TRUE(DbRowChecks::checkNetwork(gDB, gNet.id(), [&sound](const CallDbResult& r) { sound << r; }));
        for (const CallDbResult& r : sound)
            ADD_FAILURE() << r.errorText.toStdString();
    }
    struct Case
    {
        const char* table;
        const char* column;
        const char* value; // SQL text
    };
    const Case cases[] = {
        {"Flowerbed", "Width", "'wide'"},
        {"Flowerbed", "ModelSpace", "x'00ff'"},
        {"Flowerbed", "FlowerbedId", "1e18"},
        {"Flowerbed", "LineType", "2147483648"},
        {"Flowerbed", "RGBX", "1e308"},
        {"Flowerbed", "RGBY", "'inf'"},
        {"Viable", "X", "9e999"},
        {"Viable", "FromLinkId", "'link'"},
        {"DatumMark", "scale", "'nan'"},
        {"DatumMark", "Z", "-9e999"},
        {"DatumMark", "DatumMarkId", "2.5"},
        {"Signal3DEditor", "FromId", "'x'"},
        {"Signal3DEditor", "angle_Y", "'tilted'"},
        {"FromModel", "scale_X", "1e300"},
        {"FromModel", "FromModelId", "-3000000000"},
        {"OpenGlLink", "SubgradeThickness", "'thick'"},
        {"OpenGlConnector", "Type", "x'01'"},
        {"OpenGlOther", "BackgroundStyle", "'dark'"},
        {"Ped3DTexture", "bSideWalk", "1e10"},
        // Flags the load reads as true or false: another value would be saved as 1 or 0.
        {"Ped3DTexture", "bBarrier", "-1"},
        {"OpenGlOther", "BbusStop", "2"},
        {"OpenGlLink", "BstopLine", "7"},
        {"EditedRoadSignalLamps", "bShow", "2"},
        // The textured object's kind is text: an infinite number would be saved as the text "-inf".
        {"Road3DTexture", "type", "-9e999"},
        {"Road3DTexture", "type", "x'4c696e6b'"},
        // Point lists: an entry the scene cannot take would be dropped and the list saved without it
        // (or replaced by points computed from the corners); a list past the bound of entries is
        // not built at all.
        {"Flowerbed", "centerPointsJson", "'10,20,0;1e308,5,0;'"},
        {"Flowerbed", "centerPointsJson", "'-1e308,20,0;'"},
        {"Flowerbed", "centerPointsJson",
         "(with recursive n(k) as (select 1 union all select k + 1 from n where k < 200001) "
         "select group_concat('1,2,0', ';') from n)"},
        {"BaseSurface", "Points", "'0,0,0;nan,0,0;10,10,0;'"},
        // A number where a list belongs would read as a list without a point, and be saved as ''
        // or replaced by points computed from the corners.
        {"BaseSurface", "BaseSurfacePoint", "0"},
        {"BaseSurface", "Points", "2147483648"},
        // Names and files are text: a blob would be saved as ''; a kind is no number.
        {"BaseSurface", "ModelName", "x'4d6f64656c'"},
        {"DatumMark", "ModelPath", "x'00'"},
        {"Road3DTexture", "type", "1e308"},
        // The spacing an array object's division is made from: 0 is none, next to nothing no bound.
        {"Flowerbed", "ModelSpace", "1e-9"},
        {"BaseSurface", "BaseSurfacePoint",
         "(with recursive n(k) as (select 1 union all select k + 1 from n where k < 200001) "
         "select group_concat('1,2,3', ';') from n)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column + " = " + c.value);
        ASSERT_TRUE(exec(QStringLiteral("savepoint damage")));
        ASSERT_TRUE(exec(QStringLiteral("update %1 set %2 = %3")
                             .arg(QLatin1String(c.table), QLatin1String(c.column), QLatin1String(c.value))));
        QList<CallDbResult> found;
        EXPECT_FALSE(DbRowChecks::checkNetwork(gDB, gNet.id(), [&found](const CallDbResult& r) { found << r; }));
        // Each damaged row (the display tables hold ten) is a failure: the open is refused.
        ASSERT_EQ(found.size(), rows(QLatin1String(c.table)));
        for (const CallDbResult& r : found) {
            EXPECT_FALSE(r.refusedRecord);
            EXPECT_TRUE(r.errorText.contains(QLatin1String(c.table)) && r.errorText.contains(QLatin1String(c.column)))
                << r.errorText.toStdString();
        }
        ASSERT_TRUE(exec(QStringLiteral("rollback to damage")));
        ASSERT_TRUE(exec(QStringLiteral("release damage")));
    }
}

TEST_F(Traffic3DFixture, ANumberThatIsNotFiniteIsNeverWritten)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float kNan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::function<void(Scene3DState&)> damage;
        const char* table;
    };
    const Case cases[] = {
        {"flowerbed width",
         [](Scene3DState& s) {
             FlowerbedRow r;
             r.width = kInf;
             s.flowerbeds = {r};
         },
         "Flowerbed"},
        {"flowerbed vertex",
         [kNan](Scene3DState& s) {
             FlowerbedRow r;
             r.vertices = {QVector3D(kNan, 0, 0)};
             s.flowerbeds = {r};
         },
         "Flowerbed"},
        {"datum mark scale",
         [kNan](Scene3DState& s) {
             DatumMarkRow r;
             r.scale = kNan;
             s.datumMarks = {r};
         },
         "DatumMark"},
        {"surface point",
         [](Scene3DState& s) {
             BaseSurfaceRow r;
             r.points = {QVector3D(0, -kInf, 0)};
             s.surfaces = {r};
         },
         "BaseSurface"},
        {"signal model scale",
         [](Scene3DState& s) {
             s.signalModels = {{9, 2, QStringLiteral("h"), QVector3D(), QVector3D(), kInf}};
         },
         "Signal3DEditor"},
        {"road subgrade",
         [kNan](Scene3DState& s) {
             KovaRiRoadparameter r = KovaRiRoadparameter::defaultRow(1);
             r.subgradeThickness = kNan;
             s.linkParameters = {r};
         },
         "OpenGlLink"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net().state() = Scene3DState();
        ASSERT_TRUE(save());
        const int before = rows(QLatin1String(c.table));
        c.damage(net().state());
        const int failures = DbFailureList::snapshot().size();
        EXPECT_FALSE(save());
        EXPECT_GT(DbFailureList::snapshot().size(), failures);
        EXPECT_EQ(rows(QLatin1String(c.table)), before) << "the save is rolled back with the row";
    }
}

// Six significant digits put a mark of a large network a pixel off: every number of a mark comes
// back as it was held, to the bit.
TEST_F(Traffic3DFixture, DatumMarkNumbersComeBackToTheBit)
{
    const float cases[] = {12345.678f, -98765.4321f, 1.23456789f, -0.000123456789f, 4.0e6f + 0.25f, 0};
    QList<DatumMarkRow> marks;
    int id = 1;
    for (float v : cases) {
        DatumMarkRow mark;
        mark.id = id++;
        mark.name = QStringLiteral("mark %1").arg(mark.id);
        mark.position = QVector3D(v, -v / 3, v * 7);
        mark.scale = v / 11;
        mark.euler = QVector3D(v / 13, -v / 17, v / 19);
        mark.modelLength = v / 23;
        mark.modelWidth = -v / 29;
        mark.modelHeight = v / 31;
        marks << mark;
    }
    net().state().datumMarks = marks;
    ASSERT_TRUE(save());
    net().state() = Scene3DState();
    reload();
    const QList<DatumMarkRow>& read = net().state().datumMarks;
    ASSERT_EQ(read.size(), marks.size());
    for (int k = 0; k < marks.size(); ++k)
        EXPECT_EQ(read.at(k), marks.at(k)) << "mark " << k + 1 << " from " << cases[k];
}

TEST_F(Traffic3DFixture, ARefusedRowFailsTheSaveAndTheFileKeepsItsRows)
{
    DatumMarkRow mark;
    mark.id = 1;
    mark.name = QStringLiteral("first");
    net().state().datumMarks = {mark};
    ASSERT_TRUE(save());

    // A file whose table refuses a second mark of the same id (an index another version made).
    ASSERT_TRUE(exec(QStringLiteral("create unique index DatumMarkIds on DatumMark(DatumMarkId)")));
    DatumMarkRow twin = mark;
    twin.name = QStringLiteral("twin");
    net().state().datumMarks = {mark, twin};
    net().state().roadLamps = {{QStringLiteral("written before the refusal?"), true}};
    EXPECT_FALSE(save());
    EXPECT_EQ(rows(QStringLiteral("DatumMark")), 1);
    EXPECT_EQ(rows(QStringLiteral("EditedRoadSignalLamps")), 0); // rolled back with the rest

    net().state().datumMarks = {mark};
    EXPECT_TRUE(save()); // the failure does not stick to the next save
}

TEST_F(Traffic3DFixture, UnsetTextsAreWrittenAsEmptyTextNotRefused)
{
    // Editors leave paths they have no value for null; the columns are declared not null.
    net().state().flowerbeds = {FlowerbedRow()};
    net().state().surfaces = {BaseSurfaceRow()};
    net().state().modelSeries = {FromModelRow()};
    net().state().pedestrians.textures = {QString(), QString(), QString(), QString()};
    ASSERT_TRUE(save());
    EXPECT_EQ(rows(QStringLiteral("Flowerbed")), 1);
    EXPECT_EQ(rows(QStringLiteral("BaseSurface")), 1);
    EXPECT_EQ(rows(QStringLiteral("FromModel")), 1);
    EXPECT_EQ(scalar(QStringLiteral("select LinkTextTure1 || '|' || LinkTextTure4 from Ped3DTexture")).toString(),
              QStringLiteral("|"));
}

} // namespace traffic3d_tables_test
