// The 3D view's camera views without OpenGL: the timed flight along a picked path, the free
// camera that flights and followed vehicles use, the fly-through window's timing rules, and the
// plug-in's camera-view actions that keep the other tools off while one is on.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QtMath>

#include "CameraFlight3D.h"
#include "KovaModelGuiHost.h"
#include "MyopenglWidget.h"
#include "OrbitCamera3D.h"
#include "Traffic3DFixture.h"
#include "setView.h"

namespace camera_views_test {

// Counts a signal's emissions (the tests link no test library of the toolkit).
template <typename Sender, typename Signal> int* countEmissions(Sender* sender, Signal signal)
{
    // The counter lives on the heap because callers keep a reference to it and may set it back to
    // 0 between steps. It is freed when the sender is destroyed, so the reference must not be read
    // after that.
    auto* count = new int(0);
    QObject::connect(sender, signal, sender, [count] { ++*count; });
    QObject::connect(sender, &QObject::destroyed, [count] { delete count; });
    return count;
}

using traffic3d_test::Traffic3DFixture;

TEST(CameraFlightParts, LerpAndHeading)
{
    const QVector3D a(0, 1, 0), b(10, 1, 0);
    struct
    {
        // The distance covered is dt times speed, held between 0 and the 10 units from a to b: 0.5
        // s at 4 gives 2, 3 s at 10 would give 30 but stops at 10, and a negative time stays at a.
        float dt, speed, x;
    } const lerps[] = {{0.5f, 4, 2}, {1, 10, 10}, {3, 10, 10}, {0, 10, 0}, {-1, 10, 0}};
    for (const auto& c : lerps)
        EXPECT_FLOAT_EQ(CameraFlight3D::lerp(a, b, c.dt, c.speed).x(), c.x) << c.dt << " s at " << c.speed;
    // With equal ends there is no direction to normalize; a division by the zero length would give
    // NaN, which compares unequal even to itself.
    EXPECT_EQ(CameraFlight3D::lerp(a, a, 1, 1), a) << "no way to go";

    const QVector3D p(5, 0, 5);
    struct
    {
        QVector3D second;
        // The angle runs from +x towards +z, as atan2(dz, dx) gives it: from p to (9, 3, 1) dx is
        // 4 and dz is -4, hence -pi/4, and the 3 in y plays no part.
        float heading;
    } const headings[] = {
        {QVector3D(9, 0, 5), 0.0f},             // east
        {QVector3D(5, 0, 9), float(M_PI / 2)},  // +z
        {QVector3D(5, 0, 1), float(-M_PI / 2)}, // -z: negative
        {QVector3D(1, 0, 5), float(M_PI)},      // west
        {QVector3D(9, 3, 1), float(-M_PI / 4)}, // height ignored
    };
    // The fallback of 7 lies outside -pi to pi, so it can't be mistaken for a computed heading.
    for (const auto& c : headings)
        EXPECT_NEAR(CameraFlight3D::headingOf({p, p, c.second}, 7.0f), c.heading, 1e-5f) << c.second.x();
    EXPECT_FLOAT_EQ(CameraFlight3D::headingOf({p, p}, 7.0f), 7.0f) << "one picked point keeps the fallback";
    EXPECT_FLOAT_EQ(CameraFlight3D::headingOf({p, p, p}, 7.0f), 7.0f) << "the same point twice";
}

// The first picked point twice, one further point, arrivals 0, 0, 10 and no dwell: ten seconds of
// travel from the first point to the second, then the flight is over.
TEST(CameraFlightParts, ATenSecondLegArrivesAfterTenSecondsThenTheFlightEnds)
{
    FlightPlan3D plan;
    plan.points = {QVector3D(0, 0, 0), QVector3D(0, 0, 0), QVector3D(20, 0, 0)};
    plan.arrivalTimes = {0, 0, 10};
    plan.dwellTimes = {0, 0, 0};
    // The height is added to the points' own y of 0, so the eye is expected at y = 2 from start to
    // end.
    plan.height = 2;
    CameraFlight3D flight;
    flight.begin(plan);
    QVector3D eye = flight.startPosition();
    EXPECT_EQ(eye, QVector3D(0, 2, 0));
    // The skipped second must not count as flight time either: the loop below adds up only its own
    // steps and still expects about 10.2 s.
    EXPECT_EQ(flight.step(1.0f, eye), CameraFlight3D::Step::Skipped) << "a gap above half a second";
    EXPECT_EQ(eye, QVector3D(0, 2, 0));

    float t = 0;
    QVector3D atFive;
    CameraFlight3D::Step step = CameraFlight3D::Step::Moved;
    // The bound on t ends the loop if the flight never finishes, so a failure shows up in the
    // checks below instead of as a hang.
    while (flight.flying() && t < 20) {
        step = flight.step(0.1f, eye);
        t += 0.1f;
        // Adding up 0.1f never lands exactly on 5.1, so the step is found within a tolerance. It
        // is 5.1 and not 5 because the first step is spent on the doubled first point, whose leg
        // takes no time.
        if (std::abs(t - 5.1f) < 0.01f)
            atFive = eye;
        EXPECT_FLOAT_EQ(eye.y(), 2) << "at the flight height";
        EXPECT_LE(eye.x(), 20.0f);
    }
    EXPECT_EQ(step, CameraFlight3D::Step::Finished);
    EXPECT_EQ(eye, QVector3D(20, 2, 0));
    // At 2 units per second the half unit of tolerance is a quarter of a second of travel.
    EXPECT_NEAR(atFive.x(), 10, 0.5f) << "half way after half the time";
    // The tolerance admits an end one 0.1 s step earlier or later than 10.2 s, but not one that
    // leaves out a whole second.
    EXPECT_NEAR(t, 10.2f, 0.15f) << "arrived after 10 s, ended at the next steps";
}

TEST(CameraFlightParts, DwellLateArrivalCancelAndShortPaths)
{
    FlightPlan3D plan;
    // The first leg covers 4 units in one second, the dwell lasts from second 1 to second 2, and
    // the last leg covers 4 units along z until second 3.
    plan.points = {QVector3D(0, 0, 0), QVector3D(0, 0, 0), QVector3D(4, 0, 0), QVector3D(4, 0, 4)};
    plan.arrivalTimes = {0, 0, 1, 3};
    plan.dwellTimes = {0, 0, 1, 0}; // one second at the second point, then one of travel
    CameraFlight3D flight;
    flight.begin(plan);
    QVector3D eye = flight.startPosition();
    // This uses up the leg of no length between the two equal points, so the steps that follow are
    // counted from the start of the real leg.
    flight.step(0.01f, eye); // the doubled first point
    // A frame that carries the time past the leg's end puts the camera exactly on its end.
    EXPECT_EQ(flight.step(0.4f, eye), CameraFlight3D::Step::Moved);
    EXPECT_EQ(flight.step(0.4f, eye), CameraFlight3D::Step::Moved);
    // Three steps of 0.4 s make 1.2 s, past the arrival at 1 s. The overshoot must not carry the
    // camera beyond the point, and the step already reports the dwell.
    EXPECT_EQ(flight.step(0.4f, eye), CameraFlight3D::Step::Waiting);
    EXPECT_EQ(eye, QVector3D(4, 0, 0));
    EXPECT_EQ(flight.step(0.4f, eye), CameraFlight3D::Step::Waiting) << "the dwell";
    EXPECT_EQ(eye, QVector3D(4, 0, 0));
    // The condition itself does the stepping, so the body is empty. Steps of 0.2 s stay below the
    // half second above which a step is skipped.
    while (flight.flying() && flight.step(0.2f, eye) != CameraFlight3D::Step::Finished) {
    }
    EXPECT_EQ(eye, QVector3D(4, 0, 4));

    // The same object is begun again after a finished flight, so begin has to reset whatever the
    // first run left behind.
    flight.begin(plan);
    eye = flight.startPosition();
    flight.step(0.1f, eye);
    flight.cancel();
    // A cancel is reported by the next step, and just once: the step after it finds no flight and
    // is skipped.
    EXPECT_EQ(flight.step(0.1f, eye), CameraFlight3D::Step::Cancelled);
    EXPECT_FALSE(flight.flying());
    EXPECT_EQ(flight.step(0.1f, eye), CameraFlight3D::Step::Skipped) << "over";

    // Both begin and startPosition must cope with an empty list as well as with a single point;
    // the first step then ends the flight.
    for (const QList<QVector3D>& points : {QList<QVector3D>(), QList<QVector3D>{QVector3D(1, 0, 1)}}) {
        FlightPlan3D shortPlan;
        shortPlan.points = points;
        flight.begin(shortPlan);
        eye = flight.startPosition();
        EXPECT_EQ(flight.step(0.1f, eye), CameraFlight3D::Step::Finished) << points.size() << " points";
    }
}

TEST(FreeCameraParts, HeadingElevationShiftAndTheOrbitKept)
{
    OrbitCamera3D camera;
    camera.frame(QVector3D(-10, 0, -10), QVector3D(10, 0, 10));
    camera.orbit(-300, 0); // yaw 30 degrees
    // Kept from before the camera goes free, to compare with the position after setOrbiting at the
    // end.
    const QVector3D orbitEye = camera.position();
    // The orbit's viewing direction on the ground, as a free heading.
    const QVector3D look = (camera.target() - orbitEye) * QVector3D(1, 0, 1);
    // The elevation is 0, so the front is level and can be compared with the orbit's direction
    // once its height is removed. A dot product of 1 between two unit vectors means they point the
    // same way.
    camera.setFree(QVector3D(1, 2, 3), camera.orbitHeading(), 0);
    EXPECT_TRUE(camera.isFree());
    EXPECT_NEAR(QVector3D::dotProduct(camera.front(), look.normalized()), 1.0f, 1e-5f);
    EXPECT_EQ(camera.position(), QVector3D(1, 2, 3));

    struct
    {
        float heading, elevation;
        QVector3D front;
    } const fronts[] = {{0, 0, QVector3D(1, 0, 0)},
                        {float(M_PI / 2), 0, QVector3D(0, 0, 1)},
                        {0, -0.5f, QVector3D(std::cos(0.5f), -std::sin(0.5f), 0)}};
    for (const auto& c : fronts) {
        camera.setFree(QVector3D(), c.heading, c.elevation);
        EXPECT_NEAR((camera.front() - c.front).length(), 0, 1e-5f) << c.heading << " " << c.elevation;
        // The view matrix looks along the front: a point ahead lands in the middle.
        const QVector3D ahead = camera.viewMatrix().map(c.front * 5);
        EXPECT_NEAR(ahead.x(), 0, 1e-4f);
        EXPECT_NEAR(ahead.y(), 0, 1e-4f);
        EXPECT_NEAR(ahead.z(), -5, 1e-4f);
    }
    camera.setFree(QVector3D(0, 1, 0), 0, 0);
    // Heading 0 faces +x, so moving back 12 gives x = -12, and left is -z, so a third of 3 gives z
    // = -1. The height of 1 stays.
    camera.shiftBy(12, 3);
    EXPECT_NEAR((camera.position() - QVector3D(-12, 1, -1)).length(), 0, 1e-5f) << "back 12, a third of 3 left";
    // A huge drag tests the limit: the elevation must stop short of pi/2, where the front would
    // have no ground part left and so no heading.
    camera.look(0, -1e6f);
    EXPECT_LT(camera.elevation(), float(M_PI / 2)) << "never past the vertical";
    EXPECT_GT(camera.front().x(), 0);

    // None of the free positions, turns and shifts above may have touched the orbit's own state.
    camera.setOrbiting();
    EXPECT_FALSE(camera.isFree());
    EXPECT_EQ(camera.position(), orbitEye) << "the orbit as it was";
}

// The fly-through window over a path of three picked points, 4 and 6 units apart.
class FlyThroughWindow : public Traffic3DFixture
{
protected:
    void SetUp() override
    {
        Traffic3DFixture::SetUp();
        mGui->dialogs().clear();
        // The first point is passed twice, as in the flight plans above, so four points stand for
        // three picked ones.
        const QVector3D p(1, 0, 1), q(5, 0, 1), r(5, 0, 7);
        mWindow.loadPathPoints({p, p, q, r}, 2.0f);
    }
    void TearDown() override
    {
        // The window is a member and outlives TearDown, so it is taken off the screen first.
        // Unlike close(), hide() sends no close event.
        mWindow.hide();
        Traffic3DFixture::TearDown();
    }
    QString text(int row, int column) const { return mWindow.tableWidget->item(row, column)->text(); }
    // The window checks the cell as soon as its text changes, so any message and any restored
    // value are in place when this returns.
    void edit(int row, int column, const QString& value) { mWindow.tableWidget->item(row, column)->setText(value); }
    // Each message becomes "title|text", in the order asked, so one comparison checks the number
    // of messages as well as their wording.
    QStringList warnings() const
    {
        QStringList texts;
        for (const auto& asked : mGui->dialogs().asked())
            texts << asked.title + QLatin1Char('|') + asked.text;
        return texts;
    }
    setView mWindow;
};

TEST_F(FlyThroughWindow, ProposesArrivalTimesFromThePathLength)
{
    EXPECT_TRUE(mWindow.isVisible());
    ASSERT_EQ(mWindow.tableWidget->rowCount(), 3);
    // Travel is proposed at 2.5 s per unit: 4 units give 10 s, and 6 more add 15 s to make 25 s.
    const QStringList arrivals = {QStringLiteral("0.00"), QStringLiteral("10.00"), QStringLiteral("25.00")};
    // Columns 0 and 1 hold the point's number, column 2 the arrival time and column 3 the dwell
    // time. The doubled first point gets no row of its own.
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(text(r, 0), QString::number(r + 1));
        EXPECT_EQ(text(r, 1), QString::number(r + 1));
        EXPECT_FALSE(mWindow.tableWidget->item(r, 1)->flags() & Qt::ItemIsEditable);
        EXPECT_EQ(text(r, 2), arrivals.at(r));
        EXPECT_EQ(text(r, 3), QStringLiteral("0.00"));
    }
    EXPECT_EQ(mWindow.lineEdit_end->text(), QStringLiteral("25.00"));
    EXPECT_TRUE(warnings().isEmpty()) << "filling checks nothing";
}

// One picked point gives no heading to fly: confirming is refused and the window stays.
TEST_F(FlyThroughWindow, APathOfOnePickedPointIsRefusedAtConfirmation)
{
    // The counts are held by reference, so they go on following the window's signals after this
    // line.
    int& started = *countEmissions(&mWindow, &setView::startflowView);
    int& cancelled = *countEmissions(&mWindow, &setView::cancelflowView);
    const QVector3D p(1, 0, 1);
    // Loading again replaces the three rows from SetUp, so the same window can be tried with one
    // point and then with two.
    mWindow.loadPathPoints({p, p}, 2.0f);
    ASSERT_EQ(mWindow.tableWidget->rowCount(), 1);
    mWindow.pushButton_On->click();
    EXPECT_EQ(warnings(), QStringList{QStringLiteral("KOVARI|请至少点选两个漫游路径点.")});
    EXPECT_EQ(started, 0);
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(mWindow.saved());
    EXPECT_TRUE(mWindow.isVisible());
    // Two picked points fly.
    mWindow.loadPathPoints({p, p, QVector3D(3, 0, 1)}, 2.0f);
    mWindow.pushButton_On->click();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(mWindow.saved());
}

TEST_F(FlyThroughWindow, RefusedEditsComeBackWithTheirMessage)
{
    const QString kovari = QStringLiteral("KOVARI|");
    // The cases run on one table in order, starting from arrivals 0, 10, 25 and no dwell. The
    // limits are strict: a dwell of 15 at the second point is refused because 10 + 15 equals the
    // next arrival, while 5 gives 15 and passes.
    struct
    {
        int row, column;
        const char* value;
        const char* message; // null: accepted
    } const cases[] = {
        {1, 2, "abc", "请输入正确的数值."},
        {1, 2, "-3", "请输入正确的数值."},
        {1, 3, "15", "请保证当前到达点位时刻与停留时间之和小于下一点时刻."},
        {1, 2, "26", "请保证当前点位时刻和停留时间之和小于下一点到达时刻."},
        {1, 2, "0", "请保证当前点位时刻大于上一点位到达时科与停留时间之和."},
        {0, 2, "10", "请保证当前点位时刻停留待时间之和小于下一点到达时刻."},
        {0, 3, "10", "请保证当前到达点位时刻与停留时间之和小于下一点到达时刻."},
        {2, 2, "9", "请保证途径点位时刻大于上一点位到达时刻和停留时间之和."},
        {1, 3, "5", nullptr},
        {2, 3, "100", nullptr}, // the last dwell has no rule
    };
    for (const auto& c : cases) {
        const QString before = text(c.row, c.column);
        mGui->dialogs().clear();
        edit(c.row, c.column, QString::fromUtf8(c.value));
        if (c.message) {
            // Exactly one message is expected: putting the old value back changes the cell again,
            // and that must not be checked as a new edit.
            EXPECT_EQ(warnings(), QStringList{kovari + QString::fromUtf8(c.message)}) << c.row << "," << c.column;
            EXPECT_EQ(text(c.row, c.column), before) << "the accepted value comes back";
        } else {
            EXPECT_TRUE(warnings().isEmpty()) << c.row << "," << c.column << " " << c.value;
            // An accepted value stays as typed, "5" and not "5.00".
            EXPECT_EQ(text(c.row, c.column), QString::fromUtf8(c.value));
        }
    }
    // The refused edits left the last arrival at 25, and the accepted dwell of 100 makes the end
    // 125.
    EXPECT_EQ(mWindow.lineEdit_end->text(), QStringLiteral("125.00")) << "the last arrival plus its dwell";
}

TEST_F(FlyThroughWindow, TheEndTimeMovesTheLastArrivalAndTheStartTimeTheFirst)
{
    mWindow.lineEdit_end->setText(QStringLiteral("40"));
    // Setting the text from code does not emit editingFinished, so the test emits it as leaving
    // the field would.
    emit mWindow.lineEdit_end->editingFinished();
    EXPECT_EQ(text(2, 2), QStringLiteral("40.00"));
    EXPECT_EQ(text(2, 3), QStringLiteral("0.00"));
    EXPECT_TRUE(warnings().isEmpty());

    // Not after the previous point: the dwell still goes to 0, the arrival is refused.
    edit(2, 3, QStringLiteral("5"));
    // An end of 8 lies before the second point's arrival at 10.
    mWindow.lineEdit_end->setText(QStringLiteral("8"));
    emit mWindow.lineEdit_end->editingFinished();
    EXPECT_EQ(warnings(), QStringList{QStringLiteral("KOVARI|请保证途径点位时刻大于上一点位到达时刻和停留时间之和.")});
    EXPECT_EQ(text(2, 3), QStringLiteral("0.00"));
    EXPECT_EQ(text(2, 2), QStringLiteral("40.00"));
    EXPECT_EQ(mWindow.lineEdit_end->text(), QStringLiteral("40")) << "the old arrival";

    mWindow.lineEdit_start->setText(QStringLiteral("2"));
    emit mWindow.lineEdit_start->editingFinished();
    EXPECT_EQ(text(0, 2), QStringLiteral("2.00"));
}

TEST_F(FlyThroughWindow, ConfirmHandsTheTimedPathBackAndClosingForgetsIt)
{
    int& started = *countEmissions(&mWindow, &setView::startflowView);
    int& cancelled = *countEmissions(&mWindow, &setView::cancelflowView);
    // Leaving at 10 + 2 = 12 is still before the next arrival at 25, so the dwell is accepted.
    edit(1, 3, QStringLiteral("2"));
    mWindow.lineEditViableId->setText(QStringLiteral("30"));
    mWindow.pushButton_On->click();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(cancelled, 0) << "confirming sends the start only";
    EXPECT_FALSE(mWindow.isVisible());
    const FlightPlan3D plan = mWindow.plan();
    EXPECT_EQ(plan.points.size(), 4);
    // The times run parallel to the four points, not to the three rows, so the doubled first point
    // brings a second entry of 0 at the front.
    EXPECT_EQ(plan.arrivalTimes, (QList<float>{0, 0, 10, 25}));
    EXPECT_EQ(plan.dwellTimes, (QList<float>{0, 0, 2, 0}));
    const double metresPerPixel = gpKovaInterface->netInterface()->sceneScale();
    // Dividing 30 metres by the metres per pixel gives pixels; the further 2 is the number SetUp
    // passes to loadPathPoints.
    EXPECT_NEAR(plan.height, 30 / metresPerPixel / 2, 1e-4) << "metres to world units";

    setView other;
    int& otherStarted = *countEmissions(&other, &setView::startflowView);
    int& otherCancelled = *countEmissions(&other, &setView::cancelflowView);
    other.loadPathPoints({QVector3D(), QVector3D(), QVector3D(1, 0, 0)}, 1.0f);
    // An accepted edit before closing makes sure there is something to forget, so the empty plan
    // below comes from the closing.
    other.tableWidget->item(1, 2)->setText(QStringLiteral("7"));
    other.close(); // the window's close button
    EXPECT_EQ(otherCancelled, 1);
    EXPECT_EQ(otherStarted, 0);
    EXPECT_TRUE(other.plan().arrivalTimes.isEmpty());
    // The closed window is loaded again, and its counters run on, which is why the next cancel is
    // the second.
    other.loadPathPoints({QVector3D(), QVector3D()}, 1.0f);
    ASSERT_EQ(other.tableWidget->rowCount(), 1);
    // With a single row there is neither a previous nor a next arrival to compare with.
    other.tableWidget->item(0, 2)->setText(QStringLiteral("3"));
    EXPECT_EQ(other.tableWidget->item(0, 2)->text(), QStringLiteral("3")) << "one row: any time is accepted";
    other.pushButton_off->click();
    EXPECT_EQ(otherCancelled, 2) << "取消 takes the same road";
    EXPECT_EQ(otherStarted, 0);
}

// Without a 3D window the actions still exclude one another: a camera view disables the other
// tools until it is triggered again; the flight and the follow-car view end a 2D map tool, the
// driver's view leaves it.
TEST_F(Traffic3DFixture, ACameraViewKeepsTheOtherToolsOffUntilItEnds)
{
    // The map tools' actions come first; the view modes and camera views follow them.
    const QList<QAction*> all = mPlugin->toolActions();
    const QList<QAction*> tools = all.mid(mPlugin->mapToolActions().size());
    QStringList names;
    for (QAction* a : tools) {
        names << a->text();
        EXPECT_TRUE(a->isCheckable());
    }
    // The tests address these actions by index, so a change in their order must stop the test
    // here, before a wrong action is triggered.
    ASSERT_EQ(names,
              (QStringList{QStringLiteral("移动"), QStringLiteral("调整"), QStringLiteral("路段面域三维特征编辑"),
                           QStringLiteral("飞行漫游视角"), QStringLiteral("驾驶员第一人称视角"),
                           QStringLiteral("跟车视角"), QStringLiteral("调整信号灯(三维界面)")}));
    auto* host = static_cast<kovatest::ModelGuiInterface*>(gpKovaInterface->guiInterface());
    // Ending a 2D map tool is observed through this action being triggered.
    int& nullTool = *countEmissions(host->actionNullGMapTool(), &QAction::triggered);
    struct
    {
        int index;
        bool endsMapTool;
    } const cases[] = {{3, true}, {4, false}, {5, true}};
    for (const auto& c : cases) {
        QAction* action = tools.at(c.index);
        nullTool = 0;
        action->trigger();
        EXPECT_TRUE(action->isChecked()) << names.at(c.index).toStdString();
        EXPECT_FALSE(mPlugin->cameraFree());
        // The loop covers the map tools too. The active view's own action has to stay enabled,
        // since triggering it again is the way out.
        for (QAction* other : all)
            EXPECT_EQ(other->isEnabled(), other == action)
                << names.at(c.index).toStdString() << " on: " << other->text().toStdString();
        EXPECT_EQ(nullTool, c.endsMapTool ? 1 : 0) << names.at(c.index).toStdString();
        action->trigger();
        EXPECT_FALSE(action->isChecked());
        EXPECT_TRUE(mPlugin->cameraFree());
        for (QAction* other : all)
            EXPECT_TRUE(other->isEnabled())
                << names.at(c.index).toStdString() << " off: " << other->text().toStdString();
    }
    // A camera view left on is reset before a network is opened.
    tools.at(4)->trigger();
    mPlugin->slotBeforeOpenNet();
    EXPECT_TRUE(mPlugin->cameraFree());
    for (QAction* a : tools) {
        EXPECT_TRUE(a->isEnabled());
        EXPECT_FALSE(a->isChecked());
    }
}

// The view modes exclude one another and every other tool, end a 2D map tool, and leave the
// camera views enabled; without a 3D window only the tool bar changes.
TEST_F(Traffic3DFixture, AViewModeUnchecksTheOtherToolsAndEndsTheMapTool)
{
    const QList<QAction*> tools = mPlugin->toolActions().mid(mPlugin->mapToolActions().size());
    // The fixed indices below, up to 6, need all seven actions to be there.
    ASSERT_EQ(tools.size(), 7);
    auto* host = static_cast<kovatest::ModelGuiInterface*>(gpKovaInterface->guiInterface());
    int& nullTool = *countEmissions(host->actionNullGMapTool(), &QAction::triggered);
    // Indices 3 to 5 are the camera views, which the test above covers.
    for (int index : {0, 1, 2, 6}) {
        QAction* mode = tools.at(index);
        tools.at(index == 0 ? 1 : 0)->trigger(); // another mode on first
        // Reset after the first mode is on, because that one ends the map tool as well and would
        // be counted.
        nullTool = 0;
        mode->trigger();
        EXPECT_TRUE(mode->isChecked()) << mode->text().toStdString();
        EXPECT_EQ(nullTool, 1);
        for (QAction* other : tools) {
            if (other != mode)
                EXPECT_FALSE(other->isChecked()) << mode->text().toStdString() << ": " << other->text().toStdString();
            EXPECT_TRUE(other->isEnabled());
        }
        // Triggering the active mode again switches it off, so having no mode on is a valid state.
        mode->trigger();
        EXPECT_FALSE(mode->isChecked());
    }
    EXPECT_TRUE(mPlugin->cameraFree());
}

} // namespace camera_views_test
