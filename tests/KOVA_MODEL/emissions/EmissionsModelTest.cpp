// The emissions model without a run: its settings file's rules, its two tables on a network file
// (nothing written on opening, written inside the save's transaction, read back), the evaluation
// area's roads, heat cells and registry, and its place among the registered models.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

#include "DBTools.h"
#include "DbFailureList.h"
#include "EmissionsModel.h"
#include "EmissionsSettings.h"
#include "EmissionsSqlOperate.h"
#include "EmissionsState.h"
#include "GEvaluateArea.h"
#include "GLink.h"
#include "IKovaModel.h"
#include "IModelNet.h"
#include "KovaModelRunFixture.h"
#include "KovaTestSupport.h"
#include "ModelManager.h"
#include "NetworkDatabase.h"
#include "NetworkStores.h"
#include "RemovalStore.h"

namespace emissions_model_test {

// --- Settings file ---

struct SettingsCase
{
    // Becomes the suffix of the test name, as in ReadsWhatIsThere/NoFile, so it has to be unique
    // in the table and hold only letters, digits and underscores.
    const char* name;
    const char* fileText; // null: no file
    // Runs after the file has been read and takes no arguments, so it looks at the shared state. A
    // lambda used here must capture nothing, or it won't convert to a plain function pointer.
    void (*check)();
};

// The settings live in emissionsState(), which outlives a single test, so they are reset both
// before and after each one. The file path is shared too, and SetUp deletes what an earlier test
// left there.
class EmissionsSettingsFileTest : public ::testing::TestWithParam<SettingsCase>
{
protected:
    void SetUp() override
    {
        EmissionsConfigFile::resetSettings();
        mConfig.path = kovatest::tempRoot() + QStringLiteral("/emissionsConfig.json");
        QFile::remove(mConfig.path);
    }
    void TearDown() override { EmissionsConfigFile::resetSettings(); }
    void writeText(const char* text)
    {
        // The local QFile closes when the function returns, so the text is on disk before a test
        // reads it. A failed ASSERT leaves only this helper, not the calling test.
        QFile file(mConfig.path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QJsonObject fileObject() const
    {
        QFile file(mConfig.path);
        // A file that can't be opened or parsed gives an empty object, so a caller sees a missing
        // key rather than a crash.
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }
    EmissionsConfigFile mConfig;
};

// Expected both when there is no file and when the text is malformed. The malformed case sets
// gbOpenEmissions to true before it breaks off, so a false here shows that nothing is taken from a
// partly readable file.
void expectDefaults()
{
    EXPECT_FALSE(emissionsState().openEmissions);
    EXPECT_TRUE(emissionsState().showAreaInSim);
    EXPECT_FALSE(emissionsState().lineChart.isOpen);
    EXPECT_EQ(emissionsState().lineChart.cf, 1000);
    EXPECT_EQ(emissionsState().lineChart.gasSelect, glEmissionGases);
    EXPECT_FALSE(emissionsState().heatMap.isOpen);
    EXPECT_EQ(emissionsState().heatMap.gasType, QStringLiteral("CO2"));
    EXPECT_EQ(emissionsState().heatMap.mode, 0);
    EXPECT_EQ(emissionsState().heatMap.radius, 25);
    EXPECT_EQ(emissionsState().heatMap.refreshRate, 50000);
    EXPECT_EQ(emissionsState().heatMap.colorMinValue, 0.0);
    EXPECT_EQ(emissionsState().heatMap.colorMaxValue, 1000.0);
}

TEST_P(EmissionsSettingsFileTest, ReadsWhatIsThere)
{
    const SettingsCase& c = GetParam();
    // With a null text no file is created, and SetUp has already removed any old one.
    if (c.fileText)
        writeText(c.fileText);
    mConfig.readFile();
    c.check();
}

const SettingsCase kSettingsCases[] = {
    {"NoFile", nullptr, &expectDefaults},
    {"Malformed", "{\"gbOpenEmissions\": true,", &expectDefaults},
    {"CfBelowTheFloor", "{\"lineChartConfig\": {\"cf\": 200}}",
     [] {
         // The 200 in the file comes back as 1000, not as 200. The gas list and isOpen are absent
         // from this object, so they keep their defaults.
         EXPECT_EQ(emissionsState().lineChart.cf, 1000);
         EXPECT_EQ(emissionsState().lineChart.gasSelect.size(), 5);
         EXPECT_FALSE(emissionsState().lineChart.isOpen);
     }},
    {"OneGas", "{\"lineChartConfig\": {\"gasSelect\": [\"CO\"]}}",
     [] { EXPECT_EQ(emissionsState().lineChart.gasSelect, QStringList{QStringLiteral("CO")}); }},
    {"NoGas", "{\"lineChartConfig\": {\"gasSelect\": []}}",
     [] { EXPECT_TRUE(emissionsState().lineChart.gasSelect.isEmpty()); }},
    {"WrongTypes",
     "{\"gbShowAreaInSim\": 1, \"lineChartConfig\": {\"cf\": \"x\", \"gasSelect\": [\"CO\", 2]}, "
     "\"heatMapConfig\": {\"gasType\": 3, \"radius\": 2.5, \"colorMaxValue\": \"big\"}}",
     [] {
         // A member that is present with the wrong type doesn't fall back to its default: the
         // number 1 is not a bool and reads as false, although the default is true.
         EXPECT_FALSE(emissionsState().showAreaInSim);
         EXPECT_EQ(emissionsState().lineChart.cf, 1000);
         // The number 2 in the list turns into an empty string and keeps its place, so the list
         // still has two entries.
         EXPECT_EQ(emissionsState().lineChart.gasSelect, (QStringList{QStringLiteral("CO"), QString()}));
         EXPECT_EQ(emissionsState().heatMap.gasType, QString());
         // 2.5 is a number but not a whole one, so it reads as 0 instead of being rounded to 2 or
         // 3.
         EXPECT_EQ(emissionsState().heatMap.radius, 0);
         EXPECT_EQ(emissionsState().heatMap.colorMaxValue, 0.0);
         EXPECT_EQ(emissionsState().heatMap.refreshRate, 50000) << "members absent stay";
     }},
    {"EveryMember",
     "{\"gbOpenEmissions\": true, \"gbShowAreaInSim\": false, \"lineChartConfig\": {\"isOpen\": true, \"cf\": "
     "5000, \"gasSelect\": [\"NOx\", \"CO\"]}, \"heatMapConfig\": {\"isOpen\": true, \"gasType\": \"NOx\", \"mode\": "
     "1, \"radius\": 9, \"refreshRate\": 0, \"colorMinValue\": 1.5, \"colorMaxValue\": 7}}",
     [] {
         // Each value in this case differs from its default, so a member that was skipped while
         // reading would show up.
         EXPECT_TRUE(emissionsState().openEmissions);
         EXPECT_FALSE(emissionsState().showAreaInSim);
         EXPECT_TRUE(emissionsState().lineChart.isOpen);
         EXPECT_EQ(emissionsState().lineChart.cf, 5000);
         EXPECT_EQ(emissionsState().lineChart.gasSelect, (QStringList{QStringLiteral("NOx"), QStringLiteral("CO")}));
         EXPECT_TRUE(emissionsState().heatMap.isOpen);
         EXPECT_EQ(emissionsState().heatMap.gasType, QStringLiteral("NOx"));
         EXPECT_EQ(emissionsState().heatMap.mode, 1);
         EXPECT_EQ(emissionsState().heatMap.radius, 9);
         // Zero is accepted here, unlike a low cf, which is raised.
         EXPECT_EQ(emissionsState().heatMap.refreshRate, 0);
         EXPECT_EQ(emissionsState().heatMap.colorMinValue, 1.5);
         EXPECT_EQ(emissionsState().heatMap.colorMaxValue, 7.0);
     }},
};
INSTANTIATE_TEST_SUITE_P(Cases, EmissionsSettingsFileTest, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses the parameterized fixture through TEST_F, so only its helpers are available; calling
// GetParam() here would abort.
TEST_F(EmissionsSettingsFileTest, WritingKeepsTheFourMembersAndDropsUnknownOnes)
{
    writeText("{\"lineChartConfig\": {\"gasSelect\": [\"CO\"]}, \"extra\": 1}");
    mConfig.readFile();
    ASSERT_TRUE(mConfig.write());
    const QJsonObject written = fileObject();
    // QJsonObject returns its keys sorted, so the expected lists are in alphabetical order, not in
    // the order of writing.
    EXPECT_EQ(written.keys(), (QStringList{"gbOpenEmissions", "gbShowAreaInSim", "heatMapConfig", "lineChartConfig"}));
    EXPECT_EQ(written.value("lineChartConfig").toObject().value("gasSelect").toArray(), QJsonArray{"CO"});
    EXPECT_EQ(written.value("heatMapConfig").toObject().keys(),
              (QStringList{"colorMaxValue", "colorMinValue", "gasType", "isOpen", "mode", "radius", "refreshRate"}));
}

TEST_F(EmissionsSettingsFileTest, AMalformedFileStaysUntilASettingChanges)
{
    const char* broken = "{ not json";
    writeText(broken);
    mConfig.readFile();
    ASSERT_TRUE(mConfig.saveWithNetwork());
    QFile file(mConfig.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(broken)) << "a save leaves the user's file as it was";
    // Closed before the next save, because on some platforms an open handle can keep the file from
    // being replaced.
    file.close();
    emissionsState().openEmissions = true;
    ASSERT_TRUE(mConfig.saveWithNetwork());
    // The broken text parses to an empty object and would give false, so true proves that the file
    // was rewritten as valid JSON once a setting differed.
    EXPECT_TRUE(fileObject().value("gbOpenEmissions").toBool());
}

// --- Tables and areas on a network file ---

class EmissionsTablesTest : public kovatest::ModelRunFixture
{
protected:
    IModelNet* emissionsNet() const { return gpModelManager->findModel(ModelTypes::emissionsModel)->modelNet(); }
    // Saves through the removal store with the registered row owners instead of calling the model
    // directly, so the tests also see whether a failing row makes the whole save fail.
    bool saveRows() { return NetworkStores(gDB, gNet.id()).removalStore().removeNetData(true, NetworkDatabase::netRowOwners()).recorded(); }
    static int rowCount(const QString& statement)
    {
        QSqlQuery query(gDB);
        // A failed statement, for example on a missing table, gives -1, so it can't be mistaken
        // for an empty table's 0.
        return query.exec(statement) && query.next() ? query.value(0).toInt() : -1;
    }
    // The map is keyed by code, so a name needs a linear search. An unknown name gives 0.
    static long codeOf(const QString& name)
    {
        for (auto it = ghVehicleType.constBegin(); it != ghVehicleType.constEnd(); ++it)
            if (it->vehicleTypeName == name)
                return it.key();
        return 0;
    }
    GEvaluateArea* addArea(int id, const QString& name, const QPointF& from, const QPointF& to)
    {
        auto* area = new GEvaluateArea(id);
        area->setName(name);
        area->setCorners(from, to);
        // Comes after setCorners, since the roads are gathered from the rectangle. The two corners
        // may be given in any order.
        area->collectRoads();
        gpScene->addCustomerItem(area);
        emissionsState().areas.insert(id, area);
        return area;
    }
    // The approach link that leaves the crossroads' west edge and its extent.
    QRectF firstLinkBox() const { return GLink::iToGLink(mBuilt.links.first())->polygon().boundingRect(); }
};

TEST_F(EmissionsTablesTest, ModelIsRegisteredActiveWithItsParts)
{
    IKovaModel* model = gpModelManager->findModel(ModelTypes::emissionsModel);
    ASSERT_NE(model, nullptr);
    EXPECT_NE(dynamic_cast<EmissionsModel*>(model), nullptr);
    EXPECT_NE(model->modelNet(), nullptr);
    EXPECT_NE(model->modelSimu(), nullptr);
    EXPECT_NE(model->modelGui(), nullptr) << "a GUI part, whose windows need a main window";
    // baseDir() already ends with a separator, so none is added here.
    EXPECT_EQ(emissionsState().configFile.path, kovatest::baseDir() + QStringLiteral("emissionsConfig.json"));
    EXPECT_EQ(emissionsState().vehicleTypes.size(), ghVehicleType.size()) << "every type takes part after loading";
}

TEST_F(EmissionsTablesTest, AFileWithoutTheClassTableGetsDefaultClassesWrittenAtTheSave)
{
    QSqlQuery query(gDB);
    ASSERT_TRUE(query.exec(QStringLiteral("drop table EmissionVehicle")));
    ASSERT_TRUE(query.exec(QStringLiteral("drop table EvaluateArea")));
    // Calling this again on the open network stands for opening a file that never had the two
    // tables.
    emissionsNet()->afterLoadNet();
    EXPECT_FALSE(DBTools::hasTable(gDB, QStringLiteral("EmissionVehicle"))) << "opening writes nothing";
    const long bus = codeOf(QStringLiteral("公交车"));
    const long car = codeOf(QStringLiteral("小轿车"));
    ASSERT_GT(bus, 0);
    EXPECT_EQ(emissionsState().vehicles.value(bus).emissionClass, QStringLiteral("大客车"));
    EXPECT_EQ(emissionsState().vehicles.value(car).emissionClass, QStringLiteral("无排放/绿色车型"));

    ASSERT_TRUE(saveRows());
    EXPECT_EQ(rowCount(QStringLiteral("select count(*) from EmissionVehicle")), ghVehicleType.size());
    EXPECT_EQ(rowCount(QStringLiteral("select count(*) from EvaluateArea")), 0) << "no areas, an empty table";
    // Empties the map in memory, so what is found afterwards was put there by the second load.
    emissionsState().vehicles.clear();
    emissionsNet()->afterLoadNet();
    EXPECT_EQ(emissionsState().vehicles.value(bus).emissionClass, QStringLiteral("大客车"));
    // The class above would also match if it came from the defaults again. An empty pending list
    // shows that the rows were really found in the table.
    EXPECT_TRUE(emissionsState().sql.pendingClassRows().isEmpty());
}

TEST_F(EmissionsTablesTest, ATypeMissingFromTheTableEmitsNothingAndGetsItsRow)
{
    const long car = codeOf(QStringLiteral("小轿车"));
    QSqlQuery query(gDB);
    ASSERT_TRUE(query.exec(QStringLiteral("delete from EmissionVehicle")));
    ASSERT_TRUE(query.exec(QStringLiteral("insert into EmissionVehicle values (9999, 'SUV')")));
    emissionsNet()->afterLoadNet();
    EXPECT_EQ(emissionsState().vehicles.value(car).emissionClass, QStringLiteral("无排放/绿色车型"));
    EXPECT_EQ(emissionsState().vehicles.value(9999).emissionClass, QStringLiteral("SUV")) << "a row of no type stays";
    EXPECT_TRUE(emissionsState().sql.pendingClassRows().contains(car));
    ASSERT_TRUE(saveRows());
    EXPECT_EQ(rowCount(QStringLiteral("select count(*) from EmissionVehicle where vehicleTypeCode=%1").arg(car)), 1);
}

TEST_F(EmissionsTablesTest, AreaGeometryRoadsAndRegistry)
{
    const QRectF box = firstLinkBox();
    // The corners are passed bottom right first, so the road search has to cope with a reversed
    // rectangle.
    GEvaluateArea* road = addArea(3, QStringLiteral("西口"), box.bottomRight(), box.topLeft());
    // Lies far from the crossroads and is upside down: y runs from -8980 to -9000. The height
    // still comes out as 20, and the width of 10.9 is cut to 10, not rounded to 11.
    GEvaluateArea* ground = addArea(7, QStringLiteral("空地"), QPointF(-9000, -8980), QPointF(-8989.1, -9000));
    EXPECT_TRUE(road->linkIds().contains(int(mBuilt.links.first()->id())));
    EXPECT_LT(road->linkIds().size(), mBuilt.links.size());
    EXPECT_TRUE(ground->linkIds().isEmpty());
    EXPECT_TRUE(ground->connectIds().isEmpty());
    EXPECT_EQ(ground->imageWidth(), 10) << "10.9 pixels wide";
    EXPECT_EQ(ground->imageHeight(), 20);
    ground->normalizeCorners();
    // Normalizing takes the smaller x and y for the first corner and the larger ones for the
    // second: y -8980 and -9000 swap, while x was already in order.
    EXPECT_EQ(ground->fromPoint(), QPointF(-9000, -9000));
    EXPECT_EQ(ground->toPoint(), QPointF(-8989.1, -8980));
    EXPECT_EQ(ground->imageWidth(), 10);
    EXPECT_EQ(maxAreaId(), 7);
    EXPECT_EQ(findAreaByName(QStringLiteral("空地")), ground);
    EXPECT_EQ(findAreaByName(QStringLiteral("none")), nullptr);
    auto* loose = new GEvaluateArea(9);
    emissionsState().areas.insert(9, loose);
    EXPECT_EQ(maxAreaId(), 9);
    delete loose; // a destroyed area leaves the registry
    // Falls back from 9 to 7, so the highest id is worked out from the areas present and is not a
    // remembered maximum.
    EXPECT_EQ(maxAreaId(), 7);
}

TEST_F(EmissionsTablesTest, AreaRoundTripInTheSameNetwork)
{
    const QRectF box = firstLinkBox();
    // The apostrophe would end a string literal if the name were pasted into the SQL text
    // unescaped.
    addArea(3, QStringLiteral("西'口"), box.bottomRight(), box.topLeft());
    ASSERT_TRUE(saveRows());
    // Roads and corner are copied before the reload, and the area is looked up again afterwards,
    // so no pointer from before the reload is used.
    const QList<int> links = emissionsState().areas.value(3)->linkIds();
    const QPointF from = emissionsState().areas.value(3)->fromPoint();

    // Reopening reads the table again: the area comes back with its name, corners and roads.
    emissionsNet()->afterLoadNet();
    // A second load replaces the registered areas; if it added to them, stale entries could
    // remain.
    ASSERT_EQ(emissionsState().areas.size(), 1);
    GEvaluateArea* back = emissionsState().areas.value(3);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name(), QStringLiteral("西'口"));
    EXPECT_NEAR(back->fromPoint().x(), from.x(), 1e-4);
    EXPECT_NEAR(back->fromPoint().y(), from.y(), 1e-4);
    EXPECT_EQ(back->linkIds(), links);

    EXPECT_TRUE(emissionsNet()->removeItemFromScene(back));
    EXPECT_TRUE(emissionsState().areas.isEmpty());
    // An item that isn't an evaluation area is refused with false, and so is null.
    EXPECT_FALSE(emissionsNet()->removeItemFromScene(GLink::iToGLink(mBuilt.links.first())));
    EXPECT_FALSE(emissionsNet()->removeItemFromScene(nullptr));
    ASSERT_TRUE(saveRows());
    EXPECT_EQ(rowCount(QStringLiteral("select count(*) from EvaluateArea")), 0);
}

TEST_F(EmissionsTablesTest, AFailedAreaRowFailsTheSave)
{
    QSqlQuery query(gDB);
    ASSERT_TRUE(query.exec(QStringLiteral("insert into EvaluateArea values (5, 'kept', 0, 0, 1, 1)")));
    ASSERT_TRUE(query.exec(QStringLiteral("drop table EvaluateArea")));
    // The check constraint makes the insert of area 3 fail, because 3 is not above 100, while row
    // 500 is accepted.
    ASSERT_TRUE(query.exec(QStringLiteral(
        "create table EvaluateArea (evaluateAreaID BIGINT check (evaluateAreaID > 100), name TEXT, X1 real, Y1 real, "
        "X2 real, Y2 real)")));
    // This row has no area in the registry, so a save that went through would drop it. Finding it
    // afterwards shows that the failed save was undone completely.
    ASSERT_TRUE(query.exec(QStringLiteral("insert into EvaluateArea values (500, 'kept', 0, 0, 1, 1)")));
    addArea(3, QStringLiteral("a"), QPointF(0, 0), QPointF(10, 10));
    DbFailureList::clear();
    EXPECT_FALSE(saveRows());
    EXPECT_EQ(rowCount(QStringLiteral("select count(*) from EvaluateArea where evaluateAreaID=500")), 1)
        << "rolled back";
    // The failure was expected, so it is cleared from the shared list before later tests look at
    // it.
    DbFailureList::clear();
}

// --- Heat cells ---

TEST(EvaluateAreaHeatGridTest, CellsOfTheRectangleAndBeyond)
{
    EvaluateAreaHeatGrid grid;
    grid.reset(3, 2);
    EXPECT_EQ(grid.columns(), (QList<int>{0, 1, 2}));
    EXPECT_EQ(grid.rows(0), (QList<int>{0, 1}));
    EXPECT_EQ(grid.value(1, 1), 0.0);
    grid.add(1, 1, 0.25);
    grid.add(1, 1, 0.5);
    grid.add(-2, 0, 0.1); // a vehicle on a road that leaves the rectangle
    grid.add(0, 4, 0.2);
    grid.add(5, 1, 1.0);
    // 0.25 and 0.5 are exact in binary, so their sum can be compared without a tolerance.
    EXPECT_EQ(grid.value(1, 1), 0.75);
    EXPECT_EQ(grid.maxValue(), 1.0);
    // Cells outside the rectangle appear only where something was added: column 5 is listed, but 3
    // and 4 are not. The same holds for rows, where column 0 gains row 4 without 2 and 3.
    EXPECT_EQ(grid.columns(), (QList<int>{-2, 0, 1, 2, 5}));
    EXPECT_EQ(grid.rows(0), (QList<int>{0, 1, 4}));
    EXPECT_EQ(grid.rows(-2), (QList<int>{0}));
    int nonZero = 0;
    grid.forEachNonZero([&nonZero](int, int, double) { ++nonZero; });
    // The four are (1,1), (-2,0), (0,4) and (5,1). The two additions to (1,1) count once, and
    // untouched cells of the rectangle are skipped.
    EXPECT_EQ(nonZero, 4);

    // Ties go towards positive infinity: 2.5 gives 3 and -2.5 gives -2, where std::round would
    // give -3.
    struct
    {
        double v;
        int cell;
    } rounding[] = {{10.6, 11}, {-3.4, -3}, {2.5, 3}, {-2.5, -2}, {0.49, 0}};
    for (const auto& r : rounding)
        EXPECT_EQ(GEvaluateArea::roundHalfUp(r.v), r.cell) << r.v;
}

TEST(EvaluateAreaHeatMapTest, DrawnImageColoursTheHotCellsOnly)
{
    GEvaluateArea area(1);
    area.setCorners(QPointF(0, 0), QPointF(40, 30));
    area.resetHeatMap();
    EXPECT_EQ(area.heatImage(QStringLiteral("CO2")).size(), QSize(40, 30));
    area.addHeatValue(QStringLiteral("CO2"), 10, 10, 5.0);
    area.addHeatValue(QStringLiteral("CO2"), 30, 20, 0.001); // at or below the first level: nothing
    // The points checked for transparency lie about 22 pixels from the hot cell. The default
    // radius of 25 would reach them, and 4 does not.
    emissionsState().heatMap.radius = 4;
    area.drawHeatMap(QStringLiteral("CO2"), 0, 1);
    const QImage image = area.heatImage(QStringLiteral("CO2"));
    EXPECT_GT(qAlpha(image.pixel(10, 10)), 150) << "a value above the top of the scale is hottest";
    EXPECT_EQ(qAlpha(image.pixel(30, 20)), 0);
    EXPECT_EQ(qAlpha(image.pixel(0, 29)), 0);
    // This test has no fixture to reset the shared settings, so it puts the heat map defaults back
    // itself.
    emissionsState().heatMap = EmissionsHeatMapConfig();
}

} // namespace emissions_model_test
