// The 3D view's own window: its four menus in order with their entries, the road colours its
// first menu sets on the view ("隐藏路网" keeps the colours and sets both alphas to 0, "水泥路"
// brings the network back), the simulation menu driving the application's simulation interface
// only when that makes sense, and its close deleting the view once and clearing the 3D flag.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <cstdlib>
#include <cstring>

#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "MyopenglWidget.h"
#include "Myopenglshow.h"
#include "SimuInterface.h"
#include "Traffic3DFixture.h"

namespace view3d_window_test {

using traffic3d_test::Traffic3DFixture;

// A simulation interface whose state the test sets and whose commands it counts.
class CountingSimu : public SimuInterface
{
public:
    bool running = false, pausing = false;
    int starts = 0, pauses = 0, stops = 0;
    void startSimu() override { ++starts; }
    void pauseSimu() override { ++pauses; }
    void stopSimu() override { ++stops; }
    bool isRunning() override { return running; }
    bool isPausing() override { return pausing; }
};

TEST(View3DWindow, FourMenusWithTheirEntriesInOrder)
{
    Myopenglshow window;
    EXPECT_EQ(window.objectName(), QStringLiteral("MyopenglshowClass"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("3D"));
    EXPECT_EQ(window.size(), QSize(656, 544));
    ASSERT_TRUE(window.view());
    EXPECT_EQ(window.centralWidget(), window.view());
    EXPECT_EQ(window.view()->objectName(), QStringLiteral("openGLWidget"));
    const QList<QPair<QString, QStringList>> expected = {
        {QStringLiteral("选择路网颜色"),
         {QStringLiteral("水泥路(推荐)"), QStringLiteral("沥青路"), QStringLiteral("半透明路网"),
          QStringLiteral("隐藏路网")}},
        {QStringLiteral("选择背景样式"), {QStringLiteral("晴天(推荐)"), QStringLiteral("多云")}},
        {QStringLiteral("设置底图"), {QStringLiteral("加载"), QStringLiteral("隐藏")}},
        {QStringLiteral("仿真操作"),
         {QStringLiteral("启动仿真"), QStringLiteral("暂停仿真"), QStringLiteral("停止仿真")}},
    };
    const QList<QAction*> menus = window.menuBar()->actions();
    ASSERT_EQ(menus.size(), expected.size());
    for (int m = 0; m < menus.size(); ++m) {
        EXPECT_EQ(menus.at(m)->text(), expected.at(m).first);
        QStringList texts;
        for (QAction* entry : menus.at(m)->menu()->actions())
            texts << entry->text();
        EXPECT_EQ(texts, expected.at(m).second);
    }
    EXPECT_EQ(window.action(QStringLiteral("action_ZGLW"))->toolTip(), QStringLiteral("隐藏路网"));
}

TEST(View3DWindow, TheColourMenuSetsTheViewsRoadAndLaneLineColours)
{
    Myopenglshow window;
    MyopenglWidget* view = window.view();
    EXPECT_EQ(view->roadColour(), QVector4D(0.756f, 0.756f, 0.756f, 1));
    EXPECT_EQ(view->laneLineColour(), QVector4D(2, 2, 2, 1));
    struct Case
    {
        const char* action;
        QVector4D road, lines;
    };
    const Case cases[] = {
        {"action_Lql", {0, 0, 0, 1}, {2, 2, 2, 1}},
        {"action_ZGLW", {0, 0, 0, 0}, {2, 2, 2, 0}}, // the asphalt's colour kept
        {"action_Snl", {0.756f, 0.756f, 0.756f, 1}, {2, 2, 2, 1}},
        {"action_ZGLW", {0.756f, 0.756f, 0.756f, 0}, {2, 2, 2, 0}},
        {"action_YcLw", {0.756f, 0.756f, 0.756f, 0}, {2, 2, 2, 0}}, // no handler of its own
        {"action_Snl", {0.756f, 0.756f, 0.756f, 1}, {2, 2, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        window.action(QLatin1String(c.action))->trigger();
        EXPECT_EQ(view->roadColour(), c.road);
        EXPECT_EQ(view->laneLineColour(), c.lines);
    }
}

TEST_F(Traffic3DFixture, TheSimulationMenuStartsPausesAndStopsOnlyWhenThatMakesSense)
{
    CountingSimu simu;
    mNetScope->host().setSimuInterface(&simu);
    Myopenglshow window;
    struct Case
    {
        bool running, pausing;
        const char* action;
        int starts, pauses, stops;
    };
    const Case cases[] = {
        {false, false, "action_Adfz", 1, 0, 0},                                         // idle: starts
        {true, false, "action_Adfz", 1, 0, 0},                                          // running unpaused: nothing
        {true, true, "action_Adfz", 2, 0, 0},                                           // paused: resumes
        {false, false, "action_Ztfz", 2, 0, 0},                                         // nothing to pause
        {true, false, "action_Ztfz", 2, 1, 0},  {false, false, "action_Tzfz", 2, 1, 0}, // nothing to stop
        {true, true, "action_Tzfz", 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + (c.running ? " running" : "") + (c.pausing ? " paused" : ""));
        simu.running = c.running;
        simu.pausing = c.pausing;
        window.action(QLatin1String(c.action))->trigger();
        EXPECT_EQ(simu.starts, c.starts);
        EXPECT_EQ(simu.pauses, c.pauses);
        EXPECT_EQ(simu.stops, c.stops);
    }
    mNetScope->host().setSimuInterface(nullptr);
}

// Whether this process runs under AddressSanitizer with its full unwinder at every allocation
// (scripts/sanitize.sh asan outside its OpenGL entries): a shown OpenGL widget then renders through
// Mesa, whose compiled shaders register their unwind tables under the unwinder's own lock, and
// the unwind of the allocation made there waits on that lock for ever.
bool underFullUnwinder()
{
#if defined(__SANITIZE_ADDRESS__)
    const char* options = std::getenv("ASAN_OPTIONS");
    return options && std::strstr(options, "fast_unwind_on_malloc=0");
#else
    return false;
#endif
}

TEST_F(Traffic3DFixture, ClosingTheWindowDeletesItsViewOnceAndClearsTheThreeDFlag)
{
    if (underFullUnwinder())
        GTEST_SKIP() << "a shown OpenGL widget waits for ever on Mesa's unwind lock under the full unwinder";
    Myopenglshow window;
    window.view()->setVynSimulator(&simulator());
    simulator().setCalc3d(true);
    QPointer<MyopenglWidget> view = window.view();
    window.show();
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(view.isNull());
    EXPECT_EQ(window.view(), nullptr);
    EXPECT_FALSE(simulator().isCalc3d());
    simulator().setCalc3d(true);
    window.show();
    EXPECT_TRUE(window.close()); // nothing left to delete; the flag stays
    window.closeOpenGl();
    EXPECT_TRUE(simulator().isCalc3d());
}

} // namespace view3d_window_test
