// The network's pedestrian settings along the user's path: types, compositions, start-point and
// decision-point configurations, travel detectors and model parameters saved through the save
// action, reopened and compared; and stored settings a save without the pedestrian model keeps.
#include <gtest/gtest.h>

#include <memory>

#include "DBTools.h"
#include "GraphicsScene.h"
#include "KovaDbGlobals.h"
#include "PedestrianComposition.h"
#include "PedestrianDecisionPointConfigInfo.h"
#include "PedestrianEditorFixture.h"
#include "PedestrianModelParam.h"
#include "PedestrianPathStartPointConfigInfo.h"
#include "PedestrianTravelDetector.h"
#include "PedestrianType.h"
#include "TGraphicsRectItem.h"

namespace pedestrian_settings_save_test {

using pedestriantest::PedestrianEditorFixture;

// Builds the same configuration for any id. fillSettings stores its result and expectSettings
// compares the reloaded one with a fresh call, so a value changed here changes both sides
// together.
PedestrianPathStartPointConfigInfo startConfig(int id)
{
    PedestrianPathStartPointConfigInfo config;
    config.id = id;
    GenPedestrianInfo first;
    first.timeInterval = 1800000;
    first.pedestrianCount = 300;
    first.pedestrianCompositionCode = 4;
    // The copy keeps composition code 4, the code of the mixed composition in fillSettings. The
    // two rows then differ in interval and count, so swapped rows fail the comparison by index.
    GenPedestrianInfo second = first;
    second.timeInterval = 2010;
    second.pedestrianCount = 20;
    config.genPedestrianConfigInfo = {first, second};
    PedestrianTrafficDistributionInfo split;
    split.timeInterval = 3600000;
    split.trafficRatio = {{11, 3}, {12, 1}};
    config.pedestrianTrafficDistributionConfigInfo = {split};
    return config;
}

// Key -1 gets one row and key 11 gets two, so rows that come back under the wrong key fail the
// size check or the interval check.
PedestrianDecisionPointConfigInfo decisionConfig(int id)
{
    PedestrianDecisionPointConfigInfo config;
    config.id = id;
    PedestrianTrafficDistributionInfo a;
    a.timeInterval = 1800000;
    // The zero share of 22 is deliberate data: a save that dropped zero entries would return a
    // different trafficRatio and fail expectSameDecision.
    a.trafficRatio = {{21, 2}, {22, 0}};
    PedestrianTrafficDistributionInfo b = a;
    b.timeInterval = 3600000;
    config.pedestrianTrafficDistributionConfigInfo = {{-1, {a}}, {11, {a, b}}};
    return config;
}

// Only one coordinate of each end is set; the others keep the type's defaults. The area ids arrive
// as long, as the scene items give them, and are narrowed to the int fields.
PedestrianTravelDetector detector(int id, const QString& name, long startArea, long endArea)
{
    PedestrianTravelDetector d;
    d.pedestrianTravelDetectorId = id;
    d.name = name;
    d.startRegionId = int(startArea);
    d.endRegionId = int(endArea);
    d.startRecordTime = 10;
    d.endRecordTime = 900;
    d.dataInterval = 60;
    d.startPosX = 1.5;
    d.endPosY = -2.25;
    return d;
}

// Compares rows by index, so their order counts as well as their content. The size checks are
// ASSERTs because at(i) on a shorter second list would run out of range; a failed one leaves this
// helper only, and the caller goes on.
void expectSameStart(const PedestrianPathStartPointConfigInfo& a, const PedestrianPathStartPointConfigInfo& b)
{
    EXPECT_EQ(a.id, b.id);
    ASSERT_EQ(a.genPedestrianConfigInfo.size(), b.genPedestrianConfigInfo.size());
    for (int i = 0; i < a.genPedestrianConfigInfo.size(); ++i) {
        EXPECT_EQ(a.genPedestrianConfigInfo.at(i).timeInterval, b.genPedestrianConfigInfo.at(i).timeInterval);
        EXPECT_EQ(a.genPedestrianConfigInfo.at(i).pedestrianCount, b.genPedestrianConfigInfo.at(i).pedestrianCount);
        EXPECT_EQ(a.genPedestrianConfigInfo.at(i).pedestrianCompositionCode,
                  b.genPedestrianConfigInfo.at(i).pedestrianCompositionCode);
    }
    ASSERT_EQ(a.pedestrianTrafficDistributionConfigInfo.size(), b.pedestrianTrafficDistributionConfigInfo.size());
    for (int i = 0; i < a.pedestrianTrafficDistributionConfigInfo.size(); ++i) {
        EXPECT_EQ(a.pedestrianTrafficDistributionConfigInfo.at(i).timeInterval,
                  b.pedestrianTrafficDistributionConfigInfo.at(i).timeInterval);
        EXPECT_EQ(a.pedestrianTrafficDistributionConfigInfo.at(i).trafficRatio,
                  b.pedestrianTrafficDistributionConfigInfo.at(i).trafficRatio);
    }
}

void expectSameDecision(const PedestrianDecisionPointConfigInfo& a, const PedestrianDecisionPointConfigInfo& b)
{
    EXPECT_EQ(a.id, b.id);
    // Equal key lists are required first, since value() on a missing key gives an empty list and
    // would blur a lost key with a key that has no rows.
    ASSERT_EQ(a.pedestrianTrafficDistributionConfigInfo.keys(), b.pedestrianTrafficDistributionConfigInfo.keys());
    for (int key : a.pedestrianTrafficDistributionConfigInfo.keys()) {
        // value() returns a temporary; binding it to a const reference keeps it alive to the end
        // of the loop body.
        const auto& x = a.pedestrianTrafficDistributionConfigInfo.value(key);
        const auto& y = b.pedestrianTrafficDistributionConfigInfo.value(key);
        ASSERT_EQ(x.size(), y.size()) << key;
        for (int i = 0; i < x.size(); ++i) {
            EXPECT_EQ(x.at(i).timeInterval, y.at(i).timeInterval);
            EXPECT_EQ(x.at(i).trafficRatio, y.at(i).trafficRatio);
        }
    }
}

// The settings live in two places: types and compositions in the gh globals, the rest in mManager.
// A test fills both, saves, reopens and compares; fillSettings has to come first because
// expectSettings also needs the area ids it records.
class PedestrianSettingsSaveTest : public PedestrianEditorFixture
{
protected:
    // Two types, two compositions and the model's settings, as the dialogs leave them.
    void fillSettings()
    {
        // The containers are global, so entries left from earlier would break the exact counts of
        // two that expectSettings asks for.
        ghPedestrianType.clear();
        ghPedestrianType.insert(3, PedestrianType(3, QStringLiteral("老人"), 0.3, 0.04, 0.9, 0.1, 60, 10));
        ghPedestrianType.insert(7, PedestrianType(7, QStringLiteral("学生"), 0.25, 0.05, 1.345, 0.2, 45.5, 8));
        ghPedestrianComposition.clear();
        PedestrianComposition mixed;
        mixed.compositionCode = 4;
        mixed.compositionName = QStringLiteral("默认");
        // Refers to types 3 and 7 inserted above. The order matters: expectSettings looks for type
        // 3 with ratio 2.25 at index 0.
        mixed.details = {{3, 2.25}, {7, 1}};
        PedestrianComposition single;
        single.compositionCode = 9;
        single.compositionName = QStringLiteral("学生");
        single.details = {{7, 1}};
        ghPedestrianComposition.insert(4, mixed);
        ghPedestrianComposition.insert(9, single);
        mManager->updatePedestrianPathStartPointConfigInfo(31, startConfig(31));
        mManager->updatePedestrianPathStartPointConfigInfo(32, startConfig(32));
        mManager->updatePedestrianDecisionPointConfigInfo(41, decisionConfig(41));
        // The detectors' two areas, saved with the network.
        for (const QRectF& rect : {QRectF(-3000, -3000, 20, 10), QRectF(-2962, -3000, 20, 10)}) {
            auto* area = new TGraphicsRectItem(QLineF(rect.topLeft(), rect.bottomRight()));
            // The first rectangle runs from x -3000 to -2980 and has its centre at (-2990, -2995);
            // the second starts at -2962, which leaves a gap of 18 between them.
            area->setPos(rect.center());
            // The scene owns the item from here on, so the test doesn't delete it; the region list
            // below only refers to it.
            gpScene->scene()->addItem(area);
            gpScene->mlRectRegion.append(area);
            mAreaIds.append(area->getId());
        }
        // As the loader hands them over: the manager builds both ends in their areas.
        mManager->addPedestrianTravelDetector(
            new PedestrianTravelDetector(detector(51, QStringLiteral("北口/南口"), mAreaIds.at(0), mAreaIds.at(1))));
        // Starts and ends in the same area, a case that must still count as a full pair in the
        // check below.
        mManager->addPedestrianTravelDetector(
            new PedestrianTravelDetector(detector(52, QStringLiteral("东"), mAreaIds.at(1), mAreaIds.at(1))));
        ASSERT_EQ(mManager->travelDetectorPairs().size(), 2);
        PedestrianModelParam param;
        param.maxSpeed = 6; // outside what the dialog offers: kept as stored
        param.meshSideLength = 0.8;
        param.densityTooHighStandard = 9;
        mManager->setPedestrianModelParam(param);
    }

    // Expects exactly what fillSettings stored. Counts are asserted before elements are read by
    // index, and for types, compositions and detectors a few fields stand for the whole record,
    // while start and decision points are compared row by row.
    void expectSettings()
    {
        ASSERT_EQ(ghPedestrianType.keys().size(), 2);
        const PedestrianType student = ghPedestrianType.value(7);
        EXPECT_EQ(student.pedestrianTypeName, QStringLiteral("学生"));
        EXPECT_DOUBLE_EQ(student.desiredSpeed, 1.345);
        EXPECT_DOUBLE_EQ(student.weight, 45.5);
        EXPECT_DOUBLE_EQ(ghPedestrianType.value(3).radiusStandardDeviation, 0.04);
        ASSERT_EQ(ghPedestrianComposition.size(), 2);
        const PedestrianComposition mixed = ghPedestrianComposition.value(4);
        EXPECT_EQ(mixed.compositionName, QStringLiteral("默认"));
        ASSERT_EQ(mixed.details.size(), 2);
        EXPECT_EQ(mixed.details.at(0).pedestrianTypeCode, 3);
        EXPECT_DOUBLE_EQ(mixed.details.at(0).ratio, 2.25);

        const auto starts = mManager->getPedestrianPathStartPointConfigInfo();
        // Comparing the whole key list catches a lost or an extra id; value() below would
        // otherwise hand back a default configuration for a missing one.
        ASSERT_EQ(starts.keys(), QList<long>({31, 32}));
        expectSameStart(starts.value(31), startConfig(31));
        expectSameStart(starts.value(32), startConfig(32));
        PedestrianDecisionPointConfigInfo decision;
        ASSERT_TRUE(mManager->getPedestrianDecisionPointConfigInfo(41, decision));
        expectSameDecision(decision, decisionConfig(41));
        const QList<PedestrianTravelDetector*> detectors = mManager->getAllPedestrianTravelDetectorData();
        ASSERT_EQ(detectors.size(), 2);
        // The order of the detectors after a load is left open, so number 51 is picked from either
        // position. It is the useful one to check: its two areas differ, so swapped ends would
        // show.
        const PedestrianTravelDetector first =
            detectors.at(0)->pedestrianTravelDetectorId == 51 ? *detectors.at(0) : *detectors.at(1);
        EXPECT_EQ(first.name, QStringLiteral("北口/南口"));
        EXPECT_EQ(first.startRegionId, mAreaIds.at(0));
        EXPECT_EQ(first.endRegionId, mAreaIds.at(1));
        EXPECT_EQ(first.endRecordTime, 900);
        EXPECT_EQ(first.dataInterval, 60);
        EXPECT_DOUBLE_EQ(first.startPosX, 1.5);
        EXPECT_DOUBLE_EQ(first.endPosY, -2.25);
        const PedestrianModelParam param = mManager->getPedestrianModelParam();
        EXPECT_DOUBLE_EQ(param.maxSpeed, 6);
        EXPECT_DOUBLE_EQ(param.meshSideLength, 0.8);
        EXPECT_EQ(param.densityTooHighStandard, 9);
    }

    // Ids of the two areas in the order they were created: index 0 is the left one. forgetSettings
    // leaves the list alone, as the comparison after reopening needs it.
    QList<long> mAreaIds;

    // Empties the globals and the manager, so that what expectSettings finds after a reopen was
    // read from the file and is not left over in memory.
    void forgetSettings()
    {
        ghPedestrianType.clear();
        ghPedestrianComposition.clear();
        mManager->clearNetworkSettings();
    }
};

// The first round saves what fillSettings put in memory, the second what the load produced, so a
// value that the load alters shows up in one of the two comparisons.
TEST_F(PedestrianSettingsSaveTest, SavedReopenedAndCompared)
{
    fillSettings();
    saveNetwork();
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    forgetSettings();
    reopen();
    expectSettings();

    // A second save writes the same rows again (nothing doubles, nothing is lost).
    saveNetwork();
    forgetSettings();
    reopen();
    expectSettings();
}

TEST_F(PedestrianSettingsSaveTest, OpeningAnotherNetworkForgetsTheSettingsOfTheLastOne)
{
    fillSettings();
    saveNetwork();
    // Nothing is forgotten before this reopen: the load meets settings still in memory and has to
    // replace them, or the counts of two would not hold.
    reopen();
    expectSettings();
    // The copy without pedestrian settings: the manager holds none of the first file's.
    const QString first = mPath;
    // reopen works on mPath, so the other network is chosen by changing it; the old path is put
    // back at the end of the test.
    mPath = kovatest::tempRoot() + QStringLiteral("/pedestrian-plain.kova");
    // QFile::copy doesn't overwrite and fails if the target exists, so a copy left by an earlier
    // run has to go first.
    QFile::remove(mPath);
    ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"), mPath));
    // The copy takes over the sample's permissions, which may be read-only.
    QFile::setPermissions(mPath, QFile::permissions(mPath) | QFileDevice::WriteOwner);
    reopen();
    EXPECT_TRUE(mManager->getPedestrianPathStartPointConfigInfo().isEmpty());
    EXPECT_TRUE(mManager->getAllPedestrianTravelDetectorData().isEmpty());
    // The first file stored a maximum speed of 6; the value must be back to that of a freshly
    // built parameter set.
    EXPECT_DOUBLE_EQ(mManager->getPedestrianModelParam().maxSpeed, PedestrianModelParam().maxSpeed);
    mPath = first;
}

// A network opened while the pedestrian model is off keeps its stored settings through a save:
// the model holds none of them then, so the save writes none and keeps the stored rows.
TEST_F(PedestrianSettingsSaveTest, SaveWithoutTheModelKeepsTheStoredSettings)
{
    fillSettings();
    saveNetwork();
    // Switched off only after the save, so the file already holds the settings when the reopen
    // passes the model by.
    gpModelManager->activeModel(ModelTypes::pedestrianModel, false);
    reopen();
    EXPECT_EQ(PedestrianModelAccess::settingsHolder(), nullptr);
    saveNetwork();
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();

    // Switched on again before a save: the model got nothing at the load, so the stored rows
    // stay too.
    gpModelManager->activeModel(ModelTypes::pedestrianModel, true);
    // Whatever the manager still holds from fillSettings is dropped, so that rows found at the end
    // were kept in the file and not written anew by the next save.
    mManager->clearNetworkSettings();
    saveNetwork();

    forgetSettings();
    reopen();
    expectSettings();
}

// The pedestrian model's counters reach the run information from the thread that runs the
// pedestrian step (here the test's), once the window has started up.
class PedestrianRunInfoTest : public kovatest::Test
{};

// The model is registered before the window is built. The checks follow the emit with no pass
// through the event loop, so the counters must arrive synchronously when sender and window share a
// thread.
TEST_F(PedestrianRunInfoTest, TheModelsCountersReachTheRunInformation)
{
    gpModelManager = new ModelManager();
    gpModelManager->addModel(new PedestrianModel(), ModelTypes::pedestrianModel);
    PedestriansManager* manager = PedestrianModelAccess::manager();
    ASSERT_NE(manager, nullptr);
    auto window = std::make_unique<KOVA>(nullptr, 0, nullptr, Qt::WindowFlags(), false, QJsonObject());
    window->show();
    PedestrianRunInfo info;
    // Two different counts, so that a mix-up of total and running would fail.
    info.totalCount = 7;
    info.runningCount = 3;
    emit manager->sigPedestrianRunInfo(info);
    EXPECT_EQ(window->pedestrianTotal(), 7u);
    EXPECT_EQ(window->pedestrianRunning(), 3u);
}

} // namespace pedestrian_settings_save_test
