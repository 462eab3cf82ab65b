// The road-work-zone model: the passage formulas on the worked cases of road design, the model
// registered with its run signals, and a zone on the crossroads (made through the network
// interface, or dragged with the zone tool and confirmed in its editor) that the run's vehicles
// leave before they reach it, while they drive that lane without it.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <cmath>
#include <mutex>

#include "CustomerSimulator.h"
#include "GLane.h"
#include "GLink.h"
#include "GMapToolEditRoadWorkZone.h"
#include "GVehicle.h"
#include "GeometryTools.h"
#include "IKovaModel.h"
#include "ILane.h"
#include "ILink.h"
#include "IRoadWorkZone.h"
#include "IVehicle.h"
#include "KovaModelGuiHost.h"
#include "KovaModelRunFixture.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "KovaTestCallees.h"
#include "KovaTestRunSettings.h"
#include "ModelManager.h"
#include "PassagewayFormula.h"
#include "RoadWorkZoneEditor.h"
#include "RoadWorkZoneModel.h"
#include "RoadWorkZoneModelGui.h"
#include "RunContext.h"
#include "RunSignalModelSimu.h"
#include "SampleNets.h"
#include "SimulateConfiguration.h"
#include "VehicleDriving.h"

namespace road_work_zone_model_test {

// As the parameter window shows a length: 'g' with six significant digits.
QString shown(double v)
{
    return QString::number(v, 'g', 6);
}

struct OpeningCase
{
    const char* name;
    double R, phih, ih, Da, Dn, Dc;
    int lanes;
    const char* length;
};

class PassagewayOpeningTest : public ::testing::TestWithParam<OpeningCase>
{};

TEST_P(PassagewayOpeningTest, LengthAsTheWindowShowsIt)
{
    const OpeningCase& c = GetParam();
    EXPECT_EQ(shown(passageway::openingLength(c.R, c.phih, c.ih, c.Da, c.Dn, c.Dc, c.lanes)), QLatin1String(c.length));
}

const OpeningCase kOpeningCases[] = {
    {"OneLane", 200, 0.15, 0, 1.875, 3.75, 3, 1, "73.174"},
    {"TwoLanes", 200, 0.15, 0, 1.875, 3.75, 3, 2, "63.7262"},
    // x = -0.0005 counts as 0; x = -0.025 puts a negative value under the root.
    {"AlmostZeroOffset", 200, 0.15, 0, 1.8755, 3.75, 3, 1, "73.174"},
    {"NegativeOffset", 200, 0.15, 0, 1.9, 3.75, 3, 1, "0"},
    {"NoFriction", 200, 0, 0, 1.875, 3.75, 3, 1, "0"},
    {"DegenerateRadius", 1.6875, 0.15, 0, 1.875, 3.75, 3, 1, "0"},
    {"RadiusTooSmall", 1, 0.15, 0, 1.875, 3.75, 3, 1, "0"},
};
INSTANTIATE_TEST_SUITE_P(Cases, PassagewayOpeningTest, ::testing::ValuesIn(kOpeningCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PassagewayFormulaTest, DesignRadiusAndTheMapToolsStandardOpening)
{
    EXPECT_EQ(shown(*passageway::designRadius(80, 0.15, 0.02)), QStringLiteral("296.434"));
    EXPECT_NEAR(*passageway::designRadius(60, 0.15, 0), 3600 / 19.05, 1e-9);
    EXPECT_EQ(*passageway::designRadius(0, 0.15, 0), 0.0);
    EXPECT_FALSE(passageway::designRadius(80, 0.1, -0.1).has_value());
    // The tool's first opening: one lane, the vehicle in the lane's middle.
    EXPECT_EQ(shown(passageway::standardOpeningLength(200, 3.75, 3)), QStringLiteral("73.174"));
    EXPECT_EQ(passageway::standardOpeningLength(1.6875, 3.75, 3), 0.0);
    // Scale-free: the same passage in scene units of half a metre is twice as long in them.
    EXPECT_NEAR(passageway::openingLength(400, 0.15, 0, 3.75, 7.5, 6, 1),
                2 * passageway::openingLength(200, 0.15, 0, 1.875, 3.75, 3, 1), 1e-9);
}

// Vehicle steps on the watched lane of the link inside the stretch (driving threads).
class LaneStretchCounter : public CustomerSimulator
{
public:
    LaneStretchCounter(long linkId, int lane, double from, double to)
        : mLinkId(linkId), mLane(lane), mFrom(from), mTo(to)
    {}
    void afterStep(IVehicle* vehicle) override
    {
        auto* g = dynamic_cast<GVehicle*>(vehicle);
        VehicleDriving* d = g ? g->driver() : nullptr;
        if (!d || !vehicle->roadIsLink() || vehicle->roadId() != mLinkId || d->laneNumber() != mLane)
            return;
        const double at = d->currDistanceInRoad();
        if (at >= mFrom && at <= mTo)
            ++mSteps;
    }
    std::atomic<long> mSteps{0};

private:
    long mLinkId;
    int mLane;
    double mFrom, mTo;
};

class CountingPlugin : public KovaPlugin
{
public:
    CountingPlugin(long linkId, int lane, double from, double to) : mCounter(linkId, lane, from, to) {}
    CustomerSimulator* customerSimulator() override { return &mCounter; }
    LaneStretchCounter mCounter;
};

class RoadWorkZoneRunTest : public kovatest::ModelRunFixture
{
protected:
    void TearDown() override
    {
        kovatest::usePlugin(nullptr);
        RunContext::setPluginCallsBySteps(mSavedBySteps);
        ModelRunFixture::TearDown();
    }
    // Steps on the right lane of the first entry between 150 m and 200 m in a run of 300 s.
    long stepsInTheStretch()
    {
        CountingPlugin plugin(mBuilt.entryLinks.first()->id(), 0, 150, 200);
        kovatest::usePlugin(&plugin);
        mSavedBySteps = RunContext::pluginCallsBySteps();
        RunContext::setPluginCallsBySteps(false);
        EXPECT_FALSE(runFor(300).isEmpty());
        kovatest::usePlugin(nullptr);
        return plugin.mCounter.mSteps.load();
    }
    bool mSavedBySteps = false;
};

TEST_F(RoadWorkZoneRunTest, RegisteredWithRunSignals)
{
    IKovaModel* model = gpModelManager->findModel(ModelTypes::roadWorkZoneModel);
    ASSERT_NE(dynamic_cast<RoadWorkZoneModel*>(model), nullptr);
    EXPECT_EQ(model->type(), ModelTypes::roadWorkZoneModel);
    ASSERT_NE(model->modelNet(), nullptr);
    auto* simu = dynamic_cast<RunSignalModelSimu*>(model->modelSimu());
    ASSERT_NE(simu, nullptr);
    QSignalSpy started(simu, &RunSignalModelSimu::beforeSimulateStart);
    QSignalSpy stopped(simu, &RunSignalModelSimu::afterSimulateStop);
    EXPECT_FALSE(runFor(5).isEmpty());
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(stopped.count(), 1);
    QGraphicsRectItem other;
    EXPECT_FALSE(model->modelNet()->removeItemFromScene(&other));
}

TEST_F(RoadWorkZoneRunTest, VehiclesLeaveTheClosedLaneBeforeTheZone)
{
    EXPECT_GT(stepsInTheStretch(), 0) << "without a zone the right lane is driven there";

    ASSERT_NE(samplenets::addRoadWorkZone(net(), mBuilt.entryLinks.first(), 150, 50, 30), nullptr);

    EXPECT_EQ(stepsInTheStretch(), 0);
}

// The same zone along the user's path: dragged with the tool, confirmed in the editor.
class DrawnRoadWorkZoneRunTest : public RoadWorkZoneRunTest
{
protected:
    void SetUp() override
    {
        RoadWorkZoneRunTest::SetUp();
        if (HasFatalFailure())
            return;
        mSavedKeys = kovatest::runSettings().modelsActived;
        kovatest::runSettings().modelsActived.insert(QStringLiteral("roadWorkZoneModel")); // the switch stays on
        mGui = std::make_unique<kovatest::ModelGuiScope>();
        IKovaModel* model = gpModelManager->findModel(ModelTypes::roadWorkZoneModel);
        ASSERT_TRUE(model);
        model->modelGui()->init(true);
        mZoneGui = dynamic_cast<RoadWorkZoneModelGui*>(model->modelGui());
        ASSERT_TRUE(mZoneGui);
    }
    void TearDown() override
    {
        RoadWorkZoneRunTest::TearDown();
        mGui.reset();
        kovatest::runSettings().modelsActived = mSavedKeys;
    }
    std::unique_ptr<kovatest::ModelGuiScope> mGui;
    RoadWorkZoneModelGui* mZoneGui = nullptr;
    QSet<QString> mSavedKeys;
};

TEST_F(DrawnRoadWorkZoneRunTest, VehiclesLeaveTheClosedLaneBeforeADrawnZone)
{
    EXPECT_GT(stepsInTheStretch(), 0) << "without a zone the right lane is driven there";

    RoadWorkZoneModelGui* gui = mZoneGui;
    GLane* right = GLink::iToGLink(mBuilt.entryLinks.first())->mlGLane.first();
    const QList<QPointF>& centre = *right->centerPoints();
    mGui->rightDrag(gui->zoneTool(), gGeometryTools.pointOnLine(centre, 150), gGeometryTools.pointOnLine(centre, 200));
    ASSERT_TRUE(gpRoadWorkZoneEditor && gpRoadWorkZoneEditor->isVisible());
    const struct
    {
        const char* name;
        const char* text;
    } form[] = {{"leLimitSpeed", "30"},
                {"leStartTime", "0"},
                {"leEndTime", "3600"},
                {"leUpCautionLength", "0"},
                {"leUpTransitionLength", "20"},
                {"leUpBufferLength", "10"},
                {"leWZLength", "50"},
                {"leDownTransitionLength", "10"},
                {"leDownTerminationLength", "0"}};
    for (const auto& f : form)
        gpRoadWorkZoneEditor->findChild<QLineEdit*>(QLatin1String(f.name))->setText(QLatin1String(f.text));
    gpRoadWorkZoneEditor->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    EXPECT_TRUE(mGui->askedTexts().isEmpty());
    ASSERT_EQ(net()->roadWorkZones().size(), 1);

    EXPECT_EQ(stepsInTheStretch(), 0);
}

} // namespace road_work_zone_model_test
