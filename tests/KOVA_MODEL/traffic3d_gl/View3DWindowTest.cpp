// The 3D view in its own window, reached by the 3D menu's "三维视图窗口": a new view in the window
// in place of the docked one (the 2D network shows again), drawn there, hides its roads through the window's
// "隐藏路网" and brings them back with "水泥路(推荐)"; closing the window deletes the view and stops
// the hand-over, and the command makes a new view for a new window.
#include <QAction>
#include <QDockWidget>
#include <QMenuBar>

#include "Myopenglshow.h"
#include "View3DFrames.h"

namespace view3d_window_gl_test {

using namespace view3d_test;

double roadShare(const QImage& image)
{
    return share(image, RoadSceneBuilder::roadColour()) + share(image, RoadSceneBuilder::connectorColour());
}

TEST_F(View3DFixture, TheMenusCommandShowsTheViewInItsWindowWhoseCloseEndsIt)
{
    QAction* command = mPlugin->viewWindowAction();
    ASSERT_TRUE(command);
    EXPECT_EQ(command->text(), QStringLiteral("三维视图窗口"));
    command->trigger();
    Myopenglshow* window = mPlugin->viewWindow();
    ASSERT_TRUE(window && mPlugin->view());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->centralWidget(), mPlugin->view());
    EXPECT_TRUE(!mPlugin->dock() || !mPlugin->dock()->isVisible()) << "no docked view beside it";
    EXPECT_TRUE(simulator().isCalc3d());

    MyopenglWidget* v = mPlugin->view();
    window->resize(320, 240 + window->menuBar()->height());
    for (int k = 0; k < 5; ++k)
        QApplication::processEvents(); // laid out and shown
    const QImage shown = v->grabFramebuffer();
    const QString dump = qEnvironmentVariable("KOVA_VIEW3D_DUMP");
    if (!dump.isEmpty())
        window->grab().save(dump + QStringLiteral("/view-window.png")); // to look at
    EXPECT_GT(roadShare(shown), 0.01) << "the roads in the window's view";
    window->action(QStringLiteral("action_ZGLW"))->trigger();
    EXPECT_LT(roadShare(v->grabFramebuffer()), 0.001) << "hidden";
    window->action(QStringLiteral("action_Snl"))->trigger();
    EXPECT_NEAR(roadShare(v->grabFramebuffer()), roadShare(shown), 0.002) << "back";

    QPointer<MyopenglWidget> gone = v;
    window->close();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(mPlugin->view(), nullptr);
    EXPECT_FALSE(simulator().isCalc3d()) << "no more walkers handed over";

    command->trigger();
    ASSERT_TRUE(mPlugin->view());
    EXPECT_TRUE(mPlugin->viewWindow()->isVisible());
    EXPECT_TRUE(simulator().isCalc3d());
    mPlugin->viewWindow()->close();
}

} // namespace view3d_window_gl_test
