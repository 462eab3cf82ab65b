// The emissions model along a run of the sample crossroads: an evaluation area over the whole
// crossroads, cars, buses and a type that emits nothing, 600 simulated seconds; the result files
// read back by their exact names and headers, the per-type sums against the area totals the live
// charts were sent, a bus against a car per kilometre, and the heat map's files.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QStatusBar>
#include <QTextStream>
#include <QtCharts/QLineSeries>
#include <mutex>

#include "CustomerSimulator.h"
#include "EmissionsBaseConfigEditior.h"
#include "EmissionsChartSet.h"
#include "EmissionsChartView.h"
#include "EmissionsModelSimu.h"
#include "EmissionsRealTimeChartWidget.h"
#include "EmissionsSettings.h"
#include "EmissionsSqlOperate.h"
#include "EmissionsState.h"
#include "GConnector.h"
#include "GEvaluateArea.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "IKovaModel.h"
#include "IVehicle.h"
#include "KOVA_MODEL_Words.h"
#include "KovaModelRunFixture.h"
#include "KovaPlugin.h"
#include "KovaScriptedDialogs.h"
#include "KovaSimuGlobals.h"
#include "KovaTestCallees.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "ModelManager.h"
#include "ModelSampleNets.h"
#include "RunContext.h"

namespace emissions_run_test {

// Metres driven per vehicle type (worker threads), to put grams per kilometre side by side.
class DistanceCounter : public CustomerSimulator
{
public:
    void afterStep(IVehicle* vehicle) override
    {
        const double metres = vehicle->currSpeed(Metric) / kovatest::runSettings().simuAccuracy;
        std::lock_guard<std::mutex> guard(mMutex);
        mMetres[vehicle->vehicleTypeCode()] += metres;
    }
    double metres(long type)
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mMetres.value(type);
    }

private:
    std::mutex mMutex;
    QHash<long, double> mMetres;
};

class CountingPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mCounter; }
    DistanceCounter mCounter;
};

struct CsvFile
{
    QString header;
    QList<QStringList> rows;
};

CsvFile readCsv(const QString& path)
{
    CsvFile csv;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return csv;
    QTextStream in(&file);
    csv.header = in.readLine();
    while (!in.atEnd())
        csv.rows.append(in.readLine().split(QLatin1Char(',')));
    return csv;
}

QJsonObject readJson(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// What a saved heat-map picture shows: its left part is the area, one pixel per scene pixel (roads
// in grey on white, heat in colour), the colour scale lies to the right of it.
struct HeatPicture
{
    QImage image;
    QSize area;

    static bool grey(QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c); }
    static bool white(QRgb c) { return grey(c) && qRed(c) == 255; }
    // Pixels of the area part tinted by the heat layer.
    int heatPixels() const
    {
        int n = 0;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                n += !grey(image.pixel(x, y));
        return n;
    }
    // The scene point's pixel, the area's first corner (rounded) at pixel (0, 0).
    QRgb atScene(const GEvaluateArea& a, const QPointF& p) const
    {
        return image.pixel(int(p.x()) - GEvaluateArea::roundHalfUp(a.fromPoint().x()),
                           int(p.y()) - GEvaluateArea::roundHalfUp(a.fromPoint().y()));
    }
    // A column right of the area whose topmost coloured pixel is red and bottommost blue: the bar.
    bool hasColourBar() const
    {
        for (int x = area.width(); x < image.width(); ++x) {
            int top = -1;
            int bottom = -1;
            for (int y = 0; y < image.height(); ++y)
                if (!grey(image.pixel(x, y))) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            if (top >= 0 && bottom - top > image.height() / 2) {
                const QRgb high = image.pixel(x, top);
                const QRgb low = image.pixel(x, bottom);
                if (qRed(high) > 200 && qBlue(high) < 80 && qBlue(low) > 200 && qRed(low) < 80)
                    return true;
            }
        }
        return false;
    }
    // Dark pixels right of the area: the scale's texts.
    int textPixels() const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = area.width(); x < image.width(); ++x)
                n += qGray(image.pixel(x, y)) < 80;
        return n;
    }
};

class EmissionsRunTest : public kovatest::ModelRunFixture
{
protected:
    void SetUp() override
    {
        ModelRunFixture::SetUp();
        mSavedBySteps = RunContext::pluginCallsBySteps();
        RunContext::setPluginCallsBySteps(false); // every vehicle step reaches the plug-in
        for (auto it = emissionsState().vehicles.begin(); it != emissionsState().vehicles.end(); ++it) {
            if (it->vehicleType.vehicleTypeName == QStringLiteral("小轿车"))
                mCar = it.key();
            if (it->vehicleType.vehicleTypeName == QStringLiteral("大巴"))
                mLorry = it.key();
        }
        ASSERT_GT(mCar, 0);
        ASSERT_GT(mLorry, 0);
        setClass(mCar, QStringLiteral("小轿车"));
        setClass(mLorry, QStringLiteral("大客车"));
        emissionsState().openEmissions = true;

        // One area over every road of the crossroads.
        mArea = samplenets::addEmissionAreaOverTheNetwork(QStringLiteral("全路口"));
        ASSERT_TRUE(mArea);

        auto* simu = emissionsSimu();
        QObject::connect(
            simu, &EmissionsModelSimu::sendLineChartData, simu,
            [this](const EmissionChartPoints& added, const EmissionChartPoints& cum,
                   const EmissionChartValues& addedValues, const EmissionChartValues&) {
                std::lock_guard<std::mutex> guard(mChartMutex);
                mLastCumulative = cum;
                mLastAdded = added;
                mLastAddedValues = addedValues;
                mSumOfAdded += added.value(QStringLiteral("CO2")).value(1).y();
                ++mCollections;
            },
            Qt::DirectConnection);
    }
    void TearDown() override
    {
        kovatest::usePlugin(nullptr);
        RunContext::setPluginCallsBySteps(mSavedBySteps);
        ModelRunFixture::TearDown();
    }
    static void setClass(long code, const QString& emissionClass)
    {
        emissionsState().vehicles[code].emissionClass = emissionClass;
    }
    // The emissions sample's workspace settings file, read as the model reads it.
    static void readShippedSettings()
    {
        const QString settings = kovatest::tempRoot() + QStringLiteral("/emissionsConfig.json");
        QFile::remove(settings);
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/emissions.workspace/emissionsConfig.json"), settings));
        EmissionsConfigFile& file = emissionsState().configFile;
        const QString savedPath = file.path;
        file.path = settings;
        file.readFile();
        file.path = savedPath;
        ASSERT_TRUE(emissionsState().openEmissions);
    }
    // The live chart window joined to the run as the model's GUI part joins it.
    static void connectLiveChart(EmissionsRealTimeChartWidget& window)
    {
        EmissionsModelSimu* simu = emissionsSimu();
        window.setSimulation(simu);
        QObject::connect(simu, &EmissionsModelSimu::beforeSimulateStart, &window,
                         &EmissionsRealTimeChartWidget::beforeSimStart);
        QObject::connect(simu, &EmissionsModelSimu::afterSimulateStop, &window,
                         &EmissionsRealTimeChartWidget::afterSimEnd);
        QObject::connect(simu, &EmissionsModelSimu::sendLineChartData, &window,
                         &EmissionsRealTimeChartWidget::queueLineChartData, Qt::DirectConnection);
    }
    static EmissionsModelSimu* emissionsSimu()
    {
        return static_cast<EmissionsModelSimu*>(gpModelManager->findModel(ModelTypes::emissionsModel)->modelSimu());
    }
    // The real-time folder of the run whose trajectory folder is given.
    static QString realTimeFolder(const QString& trajectoryFolder)
    {
        const QFileInfo run(trajectoryFolder);
        return kovatest::baseDir() + QStringLiteral("SimuResult(Emission)/") +
               QFileInfo(gDB.databaseName()).fileName() + QStringLiteral("(实时)/") + run.fileName();
    }

    long mCar = 0;
    long mLorry = 0;
    GEvaluateArea* mArea = nullptr;
    bool mSavedBySteps = false;
    std::mutex mChartMutex;
    EmissionChartPoints mLastCumulative;
    EmissionChartPoints mLastAdded;
    EmissionChartValues mLastAddedValues;
    double mSumOfAdded = 0; // CO2 of area 1 over every collection
    int mCollections = 0;
};

TEST_F(EmissionsRunTest, ResultFilesAddUpAndABusEmitsMoreCarbonDioxidePerKilometreThanACar)
{
    ASSERT_FALSE(mArea->linkIds().isEmpty());
    ASSERT_FALSE(mArea->connectIds().isEmpty());
    CountingPlugin plugin;
    kovatest::usePlugin(&plugin);
    const QString trajectoryFolder = runFor(600);
    kovatest::usePlugin(nullptr);
    ASSERT_FALSE(trajectoryFolder.isEmpty());

    // Beside the trajectories: the recalculation's basic information, every type and area listed.
    const QJsonObject calcInfo = readJson(trajectoryFolder + QStringLiteral("/排放轨迹计算基本信息.json"));
    EXPECT_EQ(calcInfo.value(QStringLiteral("simuTime")).toInt(), 600000);
    EXPECT_EQ(calcInfo.value(QStringLiteral("simuAccuracy")).toInt(), kovatest::runSettings().simuAccuracy);
    EXPECT_EQ(calcInfo.value(QStringLiteral("vehiList")).toArray().size(), ghVehicleType.size());
    const QJsonArray calcAreas = calcInfo.value(QStringLiteral("areaList")).toArray();
    ASSERT_EQ(calcAreas.size(), 1);
    EXPECT_EQ(calcAreas.at(0).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("全路口"));
    EXPECT_EQ(calcAreas.at(0).toObject().value(QStringLiteral("linkIds")).toArray().size(), mArea->linkIds().size());

    const QString folder = realTimeFolder(trajectoryFolder);
    const QJsonObject basic = readJson(folder + QStringLiteral("/排放基本信息.json"));
    EXPECT_EQ(basic.keys(), (QStringList{"areaList", "simuAccuracy", "simuTime", "vehiList"}));
    EXPECT_EQ(basic.value(QStringLiteral("simuTime")).toInt(), 600000);
    EXPECT_EQ(basic.value(QStringLiteral("vehiList")).toArray().size(), emissionsState().vehicleTypes.size());

    const QString header = QStringLiteral("排放量(g/单位步长),车型,CO,CO2,THC,NOx,PM2.5");
    const CsvFile added = readCsv(folder + QStringLiteral("/排放_新增_全路口.csv"));
    const CsvFile total = readCsv(folder + QStringLiteral("/排放_累计_全路口.csv"));
    EXPECT_EQ(added.header, header);
    EXPECT_EQ(total.header, header);
    const int types = emissionsState().vehicleTypes.size();
    // One collection per batch: the kernel's batches stand at 0, 200, ..., 600000 ms.
    const int collections = 600 * kovatest::runSettings().simuAccuracy + 1;
    EXPECT_EQ(mCollections, collections);
    ASSERT_EQ(added.rows.size(), collections * types) << "one line per batch and vehicle type";
    ASSERT_EQ(total.rows.size(), added.rows.size());
    EXPECT_EQ(added.rows.at(types).first(), QString::number(1000 / kovatest::runSettings().simuAccuracy));
    EXPECT_EQ(total.rows.last().first(), QStringLiteral("600000"));

    // Per type: the increments add up to the last cumulative value; the types add up to the
    // area total the live charts were last sent.
    const QString carName = QStringLiteral("小轿车");
    const QString lorryName = QStringLiteral("大巴");
    QHash<QString, QVector<double>> addedUp;
    QHash<QString, QVector<double>> last;
    for (const QStringList& row : added.rows)
        for (int g = 0; g < 5; ++g) {
            addedUp[row.at(1)].resize(5);
            addedUp[row.at(1)][g] += row.at(2 + g).toDouble();
        }
    for (int i = total.rows.size() - types; i < total.rows.size(); ++i) {
        const QStringList& row = total.rows.at(i);
        for (int g = 0; g < 5; ++g) {
            last[row.at(1)].resize(5);
            last[row.at(1)][g] = row.at(2 + g).toDouble();
        }
    }
    for (int g = 0; g < 5; ++g) {
        double typesTogether = 0;
        for (auto it = last.constBegin(); it != last.constEnd(); ++it) {
            EXPECT_NEAR(addedUp.value(it.key()).value(g), it->value(g), 1e-5 * std::max(1.0, it->value(g)))
                << it.key().toStdString() << " gas " << g;
            typesTogether += it->value(g);
        }
        const double live = mLastCumulative.value(glEmissionGases.at(g)).value(1).y();
        EXPECT_NEAR(typesTogether, live, 1e-5 * live) << "gas " << g;
        EXPECT_GT(live, 0) << "gas " << g;
        EXPECT_GT(last.value(carName).value(g), 0) << "gas " << g;
        EXPECT_GT(last.value(lorryName).value(g), 0) << "gas " << g;
    }

    const double carKm = plugin.mCounter.metres(mCar) / 1000;
    const double busKm = plugin.mCounter.metres(mLorry) / 1000;
    ASSERT_GT(carKm, 1);
    ASSERT_GT(busKm, 0.1);
    EXPECT_GT(last.value(lorryName).value(1) / busKm, 2 * last.value(carName).value(1) / carKm)
        << "g CO2 per km, bus against car";

    // Heat map off: the picture shows the roads and the scale but no heat, and every cell of the
    // area holds 0.
    const QString stem = folder + QStringLiteral("/全路口CO2");
    const HeatPicture picture{QImage(stem + QStringLiteral("_热力图.png")),
                              QSize(mArea->imageWidth(), mArea->imageHeight())};
    EXPECT_GT(picture.image.width(), mArea->imageWidth()) << "the scale lies beside the area";
    EXPECT_GE(picture.image.height(), mArea->imageHeight());
    EXPECT_EQ(picture.heatPixels(), 0);
    EXPECT_TRUE(picture.hasColourBar());
    const CsvFile cells = readCsv(stem + QStringLiteral("_热力图单点数据.csv"));
    const QStringList columns = cells.header.split(QLatin1Char(','));
    ASSERT_EQ(columns.size(), mArea->imageWidth() + 1);
    EXPECT_EQ(columns.first(), QStringLiteral("y/x"));
    EXPECT_EQ(columns.at(1).toInt(), GEvaluateArea::roundHalfUp(mArea->fromPoint().x()));
    ASSERT_EQ(cells.rows.size(), mArea->imageHeight());
    EXPECT_EQ(cells.rows.first().first().toInt(), GEvaluateArea::roundHalfUp(mArea->fromPoint().y()));
    EXPECT_EQ(cells.rows.first().at(1), QStringLiteral("0"));

    EXPECT_TRUE(emissionsSimu()->cumulativeHistory().isEmpty()) << "afterStop cleared the run";
}

TEST_F(EmissionsRunTest, ATypeThatEmitsNothingAddsZerosAndTheHeatMapHoldsTheGrams)
{
    setClass(mLorry, QStringLiteral("无排放/绿色车型"));
    emissionsState().heatMap.isOpen = true;
    emissionsState().heatMap.mode = 1;        // drawn only at the end: the saved picture is drawn first
    emissionsState().heatMap.refreshRate = 0; // a hand-edited file: no periodic refresh, no division
    emissionsState().heatMap.colorMaxValue = 0.5;
    const QString trajectoryFolder = runFor(120);
    ASSERT_FALSE(trajectoryFolder.isEmpty());
    const QString folder = realTimeFolder(trajectoryFolder);

    const CsvFile total = readCsv(folder + QStringLiteral("/排放_累计_全路口.csv"));
    ASSERT_FALSE(total.rows.isEmpty());
    double lorry = 0;
    double car = 0;
    for (const QStringList& row : total.rows) {
        if (row.at(1) == QStringLiteral("大巴"))
            lorry += row.at(3).toDouble();
        if (row.at(1) == QStringLiteral("小轿车"))
            car += row.at(3).toDouble();
    }
    EXPECT_EQ(lorry, 0);
    EXPECT_GT(car, 0);

    // The cell data holds the run's CO2 grams, the picture is drawn.
    const QString stem = folder + QStringLiteral("/全路口CO2");
    const CsvFile cells = readCsv(stem + QStringLiteral("_热力图单点数据.csv"));
    double grams = 0;
    for (const QStringList& row : cells.rows)
        for (int i = 1; i < row.size(); ++i)
            grams += row.at(i).toDouble();
    const double areaTotal = mLastCumulative.value(QStringLiteral("CO2")).value(1).y();
    EXPECT_NEAR(grams, areaTotal, 1e-3 * areaTotal) << "every gram of the area lands in a cell";
    const HeatPicture picture{QImage(stem + QStringLiteral("_热力图.png")),
                              QSize(mArea->imageWidth(), mArea->imageHeight())};
    ASSERT_FALSE(picture.image.isNull());
    EXPECT_GT(picture.heatPixels(), 0) << "a heat map drawn at the end is drawn before it is saved";
}

// The saved heat-map picture shows what the window shows once the run has ended: the roads of
// the area, the heat of the whole run (also when the last periodic refresh lies well before the
// end, or none came after the start) and the colour scale with its texts; no heat while the heat
// map is off.
TEST_F(EmissionsRunTest, TheSavedHeatMapShowsTheRoadsTheHeatOfTheWholeRunAndTheScale)
{
    struct Case
    {
        const char* what;
        bool heatMapOn;
        int mode;
        int refreshRate;
        bool heatShown;
    };
    const Case cases[] = {
        {"refreshed during the run, none after the start", true, 0, 50000, true},
        {"refreshed during the run, every 10 s", true, 0, 10000, true},
        {"drawn at the end", true, 1, 50000, true},
        {"heat map off", false, 0, 50000, false},
    };
    // A point on a road away from the crossing (which the heat may cover): the middle of the
    // first link's outline; and a point of bare ground at the area's corner.
    ASSERT_TRUE(gpScene && !gpScene->mlGLink.isEmpty());
    const QPointF onRoad = gpScene->mlGLink.first()->polygon().boundingRect().center();
    const QPointF offRoad = QRectF(mArea->fromPoint(), mArea->toPoint()).normalized().topLeft() + QPointF(2, 2);
    emissionsState().heatMap.colorMaxValue = 50; // the heat of a short run shows
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emissionsState().heatMap.isOpen = c.heatMapOn;
        emissionsState().heatMap.mode = c.mode;
        emissionsState().heatMap.refreshRate = c.refreshRate;
        const QString trajectoryFolder = runFor(25);
        ASSERT_FALSE(trajectoryFolder.isEmpty());
        const HeatPicture picture{QImage(realTimeFolder(trajectoryFolder) + QStringLiteral("/全路口CO2_热力图.png")),
                                  QSize(mArea->imageWidth(), mArea->imageHeight())};
        ASSERT_FALSE(picture.image.isNull());
        EXPECT_EQ(picture.heatPixels() > 0, c.heatShown) << picture.heatPixels();
        EXPECT_FALSE(HeatPicture::white(picture.atScene(*mArea, onRoad))) << "a road under the area";
        EXPECT_TRUE(HeatPicture::white(picture.atScene(*mArea, offRoad))) << "the ground beside the roads";
        EXPECT_TRUE(picture.hasColourBar());
        EXPECT_GT(picture.textPixels(), 0) << "the scale's texts";
    }
}

TEST_F(EmissionsRunTest, WithTheCalculationOffOnlyTheRecalculationFileIsWritten)
{
    emissionsState().openEmissions = false;
    const QString trajectoryFolder = runFor(20);
    ASSERT_FALSE(trajectoryFolder.isEmpty());
    const QJsonObject calcInfo = readJson(trajectoryFolder + QStringLiteral("/排放轨迹计算基本信息.json"));
    EXPECT_EQ(calcInfo.value(QStringLiteral("simuTime")).toInt(), 20000) << "the recalculation reads up to it";
    EXPECT_EQ(calcInfo.value(QStringLiteral("areaList")).toArray().size(), 1);
    EXPECT_EQ(calcInfo.value(QStringLiteral("vehiList")).toArray().size(), ghVehicleType.size());
    EXPECT_FALSE(QFileInfo::exists(realTimeFolder(trajectoryFolder)));
    EXPECT_EQ(mCollections, 0);
}

// A run started with the calculation on says what it lacks (an area or a vehicle type taking
// part, the live line chart), in one box at the start; with nothing lacking, or the calculation
// off, no box.
TEST_F(EmissionsRunTest, ARunStartedWithTheCalculationOnSaysWhatItLacks)
{
    struct Case
    {
        const char* what;
        bool calculationOn;
        bool areaInNetwork;
        bool areaTakesPart;
        bool typesTakePart;
        bool lineChartOn;
        QStringList boxSays; // empty: no box
        bool statusSaysChartOff;
    };
    const KOVA_MODEL_Words& w = gModelWords;
    const Case cases[] = {
        {"nothing lacking", true, true, true, true, true, {}, false},
        {"calculation off", false, false, false, false, false, {}, false},
        {"no area", true, false, false, true, true, {w.mEmissionsNoArea, w.mEmissionsNothingComputed}, false},
        {"no area taking part",
         true,
         true,
         false,
         true,
         true,
         {w.mEmissionsNoAreaSelected, w.mEmissionsNothingComputed},
         false},
        {"no vehicle type",
         true,
         true,
         true,
         false,
         true,
         {w.mEmissionsNoVehicleType, w.mEmissionsNothingComputed},
         false},
        {"line chart off", true, true, true, true, false, {}, true},
        {"no area and no vehicle type, line chart off",
         true,
         false,
         false,
         false,
         false,
         {w.mEmissionsNoArea, w.mEmissionsNoVehicleType, w.mEmissionsNothingComputed},
         true},
    };
    const QList<long> types = emissionsState().vehicleTypes;
    QStatusBar bar;
    mNetScope->host().gui().mpStatusBar = &bar;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KovaScriptedDialogs dialogs;
        KovaDialogService::setInstance(&dialogs);
        bar.clearMessage();
        emissionsState().openEmissions = c.calculationOn;
        emissionsState().areas.clear();
        if (c.areaInNetwork)
            emissionsState().areas.insert(1, mArea);
        mArea->setEvaluated(c.areaTakesPart);
        emissionsState().vehicleTypes = c.typesTakePart ? types : QList<long>();
        emissionsState().lineChart.isOpen = c.lineChartOn;
        mCollections = 0;
        ASSERT_FALSE(runFor(2).isEmpty());
        KovaDialogService::setInstance(nullptr);
        const QList<KovaDialogRequest> asked = dialogs.asked();
        if (c.boxSays.isEmpty()) {
            EXPECT_TRUE(asked.isEmpty()) << asked.value(0).text.toStdString();
            EXPECT_EQ(mCollections > 0, c.calculationOn);
        } else {
            ASSERT_EQ(asked.size(), 1);
            for (const QString& part : c.boxSays)
                EXPECT_TRUE(asked.first().text.contains(part)) << asked.first().text.toStdString();
            EXPECT_EQ(mCollections, 0) << "the box says nothing is computed";
        }
        EXPECT_EQ(bar.currentMessage() == w.mEmissionsLineChartOff, c.statusSaysChartOff)
            << bar.currentMessage().toStdString();
    }
    mNetScope->host().gui().mpStatusBar = nullptr;
    emissionsState().areas.insert(1, mArea);
    mArea->setEvaluated(true);
    emissionsState().vehicleTypes = types;
}

TEST_F(EmissionsRunTest, LiveChartPointsFollowTheChosenGases)
{
    emissionsState().lineChart.gasSelect = QStringList{QStringLiteral("CO2"), QStringLiteral("SO2")};
    ASSERT_FALSE(runFor(60).isEmpty());
    EXPECT_EQ(mLastAdded.keys().size(), 2);
    const QPointF unknown = mLastAdded.value(QStringLiteral("SO2")).value(1, QPointF(-1, -1));
    EXPECT_EQ(unknown, QPointF(60, 0)) << "a gas that is not one of the five gives points of 0";
    EXPECT_EQ(mLastAddedValues.value(QStringLiteral("CO2")).size(), 1) << "one value per area";
    const double total = mLastCumulative.value(QStringLiteral("CO2")).value(1).y();
    EXPECT_GT(total, 0);
    EXPECT_NEAR(mSumOfAdded, total, 1e-9 * total) << "the increments add up to the running total";
    EXPECT_FALSE(mLastCumulative.contains(QStringLiteral("CO"))) << "only the chosen gases are sent";
}

// The emissions sample as shipped: its workspace settings file read as the model reads it, the
// live chart window open (as 路网 > 排放 > 实时排放图表 opens it) through a run of 60 s. Every
// chosen gas's chart holds the area's line in both views, the window has nothing to excuse, and
// the heat map's cells hold the grams.
TEST_F(EmissionsRunTest, TheShippedSampleSettingsDrawTheLiveChartsAndTheHeatMap)
{
    ASSERT_NO_FATAL_FAILURE(readShippedSettings());
    EmissionsRealTimeChartWidget window;
    connectLiveChart(window);
    window.show();
    EXPECT_EQ(window.whyEmpty(), QString());
    const QString trajectoryFolder = runFor(60);
    ASSERT_FALSE(trajectoryFolder.isEmpty());
    QCoreApplication::processEvents();

    const QStringList gases = emissionsState().lineChart.gasSelect;
    EXPECT_EQ(gases.size(), 5);
    for (const QString& gas : gases) {
        ASSERT_NE(window.chartView(gas), nullptr);
        EXPECT_TRUE(window.chartView(gas)->isVisible()) << gas.toStdString() << ": the chart is in the window";
        for (const EmissionsChartSet& set : {window.perStepChart(gas), window.cumulativeChart(gas)}) {
            QtCharts::QLineSeries* line = set.seriesByArea.value(mArea->id());
            ASSERT_NE(line, nullptr) << gas.toStdString();
            EXPECT_GE(line->count(), 50) << gas.toStdString() << ": a point per collection";
        }
        EXPECT_GT(window.cumulativeChart(gas).seriesByArea.value(mArea->id())->points().last().y(), 0)
            << gas.toStdString();
    }
    EXPECT_FALSE(window.whyEmptyLabel()->isVisible());

    const CsvFile cells = readCsv(realTimeFolder(trajectoryFolder) + QStringLiteral("/全路口CO2_热力图单点数据.csv"));
    int warm = 0;
    for (const QStringList& row : cells.rows)
        for (int i = 1; i < row.size(); ++i)
            warm += row.at(i).toDouble() > 0;
    EXPECT_GT(warm, 100) << "cells of the heat map hold grams";

    // 确定 in the base settings with the calculation still on: the last run's curves stay. With
    // the calculation turned off the window closes and its charts start over.
    auto lineOf = [&window, this](const QString& gas) {
        return window.perStepChart(gas).seriesByArea.value(mArea->id());
    };
    {
        EmissionsBaseConfigEditior settings;
        settings.setLiveChart(&window);
        settings.show();
        settings.clickOk();
        for (const QString& gas : gases) {
            ASSERT_NE(lineOf(gas), nullptr) << gas.toStdString();
            EXPECT_GE(lineOf(gas)->count(), 50) << gas.toStdString() << ": kept";
        }
        EXPECT_TRUE(window.isVisible());
        settings.show();
        settings.findChild<QCheckBox*>(QStringLiteral("isOpen"))->setChecked(false);
        settings.clickOk();
        EXPECT_FALSE(window.isVisible());
        for (const QString& gas : gases)
            EXPECT_TRUE(!lineOf(gas) || lineOf(gas)->count() == 0) << gas.toStdString() << ": started over";
    }

    // Another network (文件 → 关闭 leaves a new one): the window goes with the curves it drew.
    window.afterLoadNet();
    EXPECT_FALSE(window.isVisible());
    for (const QString& gas : gases)
        for (const EmissionsChartSet& set : {window.perStepChart(gas), window.cumulativeChart(gas)})
            EXPECT_TRUE(set.seriesByArea.isEmpty()) << gas.toStdString();
}

// Holds back every queued call to an object, as an event loop busy elsewhere would; counts them.
class HeldBackQueuedCalls : public QObject
{
public:
    explicit HeldBackQueuedCalls(QObject* target) : mTarget(target) { target->installEventFilter(this); }
    ~HeldBackQueuedCalls() override { mTarget->removeEventFilter(this); }
    int held() const { return mHeld; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MetaCall)
            return false;
        ++mHeld;
        return true;
    }

private:
    QObject* mTarget;
    int mHeld = 0;
};

// The GUI thread takes no collection while the run goes: the window still draws every collection
// of the run once, in order, when the run ends, and the call it was owed, arriving after the end,
// adds nothing.
TEST_F(EmissionsRunTest, CollectionsTakenOnlyAfterTheRunReachTheLinesOnceInOrder)
{
    ASSERT_NO_FATAL_FAILURE(readShippedSettings());
    ASSERT_TRUE(emissionsState().lineChart.isOpen);
    EmissionsRealTimeChartWidget window;
    connectLiveChart(window);
    int collections = 0;
    {
        HeldBackQueuedCalls slow(&window);
        ASSERT_FALSE(runFor(30).isEmpty());
        QCoreApplication::processEvents();
        EXPECT_GE(slow.held(), 1) << "the window was owed the collections";
        collections = mCollections;
    }
    ASSERT_GT(collections, 10);
    QMetaObject::invokeMethod(&window, "takeQueuedData"); // the late call
    for (const QString& gas : emissionsState().lineChart.gasSelect) {
        SCOPED_TRACE(gas.toStdString());
        for (const EmissionsChartSet& set : {window.perStepChart(gas), window.cumulativeChart(gas)}) {
            QtCharts::QLineSeries* line = set.seriesByArea.value(mArea->id());
            ASSERT_NE(line, nullptr);
            ASSERT_EQ(line->count(), collections) << "a point per collection";
            for (int i = 1; i < line->count(); ++i)
                ASSERT_GT(line->at(i).x(), line->at(i - 1).x()) << "in order, none twice";
        }
        EXPECT_EQ(window.perStepChart(gas).seriesByArea.value(mArea->id())->points().last(),
                  mLastAdded.value(gas).value(mArea->id()));
    }
}

// A chart window that cannot draw says why, with the menu that mends it.
TEST_F(EmissionsRunTest, TheLiveChartWindowSaysWhyItStaysEmpty)
{
    struct Case
    {
        bool calculation;
        bool lineChart;
        QStringList gases;
        QStringList reasons;
    };
    const QStringList all = glEmissionGases;
    const Case cases[] = {
        {true, true, all, {}},
        {true, false, all, {gModelWords.mEmissionsLineChartOff}},
        {false, true, all, {gModelWords.mEmissionsCalculationOff}},
        {false, false, all, {gModelWords.mEmissionsCalculationOff, gModelWords.mEmissionsLineChartOff}},
        {true, true, {}, {gModelWords.mEmissionsNoGasSelected}},
    };
    for (const Case& c : cases) {
        emissionsState().openEmissions = c.calculation;
        emissionsState().lineChart.isOpen = c.lineChart;
        emissionsState().lineChart.gasSelect = c.gases;
        EmissionsRealTimeChartWidget window;
        window.show();
        EXPECT_EQ(window.whyEmpty(), c.reasons.join(QLatin1Char('\n'))) << c.calculation << c.lineChart;
        EXPECT_EQ(window.whyEmptyLabel()->isVisible(), !c.reasons.isEmpty());
    }
    // Without an area taking part the calculation's lack is named too.
    emissionsState().openEmissions = true;
    emissionsState().lineChart.isOpen = true;
    emissionsState().lineChart.gasSelect = all;
    mArea->setEvaluated(false);
    EmissionsRealTimeChartWidget window;
    EXPECT_EQ(window.whyEmpty(), gModelWords.mEmissionsNoAreaSelected);
}

} // namespace emissions_run_test
