// The model adjustment window without OpenGL: its form, the bindings of its sliders and spin boxes
// to a placed model and to a signal pole's lamp (units, resolution, clamps, which range a move row
// reads), the cancel restore; and the ray tests the view's picking uses.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtMath>
#include <cmath>

#include "KovaTestSupport.h"
#include "ModelAdjust3D.h"
#include "MyopenglWidget.h"
#include "PlacedModels3D.h"
#include "Scene3DRecords.h"
#include "operationalmodel.h"
#include "setModel.h"

namespace model_adjust_test {

// 75 m a world unit, a ground of 1500 m each way: the move ranges are +-750 m.
AdjustUnits3D units()
{
    // One world unit is 75 m, so a length in metres is a stored coordinate times 75. Half the 1500
    // m ground is 750 m, or 10 world units, either way from the centre.
    AdjustUnits3D u;
    u.metresPerWorldUnit = 75;
    u.groundWidth = u.groundDepth = 1500;
    return u;
}

// A placed model bound to a window of its own.
struct BoundModel
{
    // The ranges go in before the binding, because the z row takes its range from the edits once,
    // when it is bound. The two null pointers are the gizmo's position and scale: rows bound
    // without a gizmo must still write the model.
    BoundModel()
    {
        model.baseScale = 0.5;
        model.scale = 0.5;
        // In metres this is x = 0.1 * 75 = 7.5, height 0 and z = -0.2 * 75 = -15. The typed values
        // of the table below all differ from what the rows open with, so setValue really emits a
        // change.
        model.position = QVector3D(0.1f, 0, -0.2f);
        model.rotation = QVector3D(10, 0, 0);
        model.lengthFactor = model.widthFactor = model.heightFactor = 10.0 / 75;
        ModelAdjust3D::setRanges(&window, 1, units());
        ModelAdjust3D::bindModel(
            &window, &model, units(), [this] { ++changed; }, nullptr, nullptr);
    }
    setModel window;
    ModelInfo model;
    int changed = 0;
};

// Binds one window to one model with a gizmo attached, and counts the calls of the change
// callback. The model starts at easy values: ratio 1, x 7.5 m, z -15 m, 10 degrees about x and 10
// m along each side.
class ModelAdjust : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mModel.baseScale = 0.5;
        mModel.scale = 0.5; // ratio 1
        mModel.position = QVector3D(0.1f, 0, -0.2f);
        mModel.rotation = QVector3D(10, 0, 0);
        // Sizes are kept as world units too, so 10 / 75 reads back as 10 m in the size rows.
        mModel.lengthFactor = mModel.widthFactor = mModel.heightFactor = 10.0 / 75;
        ModelAdjust3D::setRanges(&mWindow, 1, units());
        ModelAdjust3D::bindModel(
            &mWindow, &mModel, units(), [this] { ++mChanged; }, &mGizmo, &mGizmoScale);
    }
    setModel mWindow;
    ModelInfo mModel;
    QVector3D mGizmo;
    // The gizmo's scale belonging to ratio 1; a model scaled to ratio 2 must double it to 5.
    float mGizmoScale = 2.5f;
    int mChanged = 0;
};

TEST_F(ModelAdjust, TheFormCarriesItsNamesTextsAndTheRangesOfTheGround)
{
    EXPECT_EQ(mWindow.objectName(), QStringLiteral("setModelClass"));
    EXPECT_EQ(mWindow.windowTitle(), QStringLiteral("模型调整"));
    EXPECT_TRUE(mWindow.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(mWindow.label_7->text(), QStringLiteral("缩放(0.01-2000)"));
    EXPECT_EQ(mWindow.pushButton_ok->text(), QStringLiteral("确认"));
    EXPECT_EQ(mWindow.pushButton_clone->text(), QStringLiteral("删除模型"));
    EXPECT_EQ(mWindow.pushButton->text(), QStringLiteral("取消"));
    EXPECT_TRUE(mWindow.lineEdit_5->isReadOnly());
    // Lookup by object name must reach the same widget as the member pointer, since code may find
    // the controls either way.
    EXPECT_EQ(mWindow.findChild<QSlider*>(QStringLiteral("horizontalSlider_10")), mWindow.horizontalSlider_10);
    EXPECT_EQ(mWindow.findChild<QDoubleSpinBox*>(QStringLiteral("model_Width")), mWindow.model_Width);
    // Ranges: x and z half the ground, the height +-999; six significant digits.
    EXPECT_EQ(mWindow.lineEdit_5->text(), QStringLiteral("-750"));
    EXPECT_EQ(mWindow.lineEdit_6->text(), QStringLiteral("750"));
    EXPECT_EQ(mWindow.lineEdit->text(), QStringLiteral("-750"));
    EXPECT_EQ(mWindow.lineEdit_3->text(), QStringLiteral("-999"));
    EXPECT_EQ(mWindow.lineEdit_4->text(), QStringLiteral("999"));
    AdjustUnits3D odd = units();
    // Half of 1234.5678 is 617.2839, which six significant digits turn into 617.284.
    odd.groundWidth = 1234.5678;
    setModel lamp;
    // The second argument picks the kind of window: 1 above gives the model's scale limit of 2000,
    // 2 gives the lamp's limit of 5 in the label.
    ModelAdjust3D::setRanges(&lamp, 2, odd);
    EXPECT_EQ(lamp.lineEdit_6->text(), QStringLiteral("617.284"));
    EXPECT_EQ(lamp.label_7->text(), QStringLiteral("缩放(0.01-5.00)"));
    // Opening changes nothing and shows the model in metres and degrees.
    EXPECT_EQ(mChanged, 0);
    // The scale slider has five steps to a ratio of 1, so ratio 1 stands at 5 and the upper limit
    // of 2000 at 10000.
    EXPECT_EQ(mWindow.horizontalSlider_7->value(), 5);
    EXPECT_DOUBLE_EQ(mWindow.doubleSpinBox_7->value(), 1);
    // The x and z sliders count tenths of a metre: 7.5 m is 75 and -15 m is -150. Rotation counts
    // tenths of a degree, so 10 degrees is 100, while sizes count hundredths of a metre, so 10 m
    // is 1000.
    EXPECT_EQ(mWindow.horizontalSlider->value(), 75);
    EXPECT_NEAR(mWindow.doubleSpinBox_3->value(), 7.5, 1e-6);
    EXPECT_EQ(mWindow.horizontalSlider_3->value(), -150);
    EXPECT_EQ(mWindow.horizontalSlider_4->value(), 100);
    EXPECT_EQ(mWindow.horizontalSlider_8->value(), 1000);
    EXPECT_NEAR(mWindow.model_Length->value(), 10, 1e-6);
}

// Spin values typed: the slider they give and what the model then holds.
TEST(ModelAdjustRows, SpinBoxesMoveTheirSlidersWhichWriteTheModel)
{
    struct
    {
        const char* name;
        // The controls are reached through functions because each case builds its own window, so
        // no pointer exists yet when the table is written. Spin box and slider numbers do not
        // match: doubleSpinBox_3 drives horizontalSlider (x), and doubleSpinBox drives
        // horizontalSlider_2 (height).
        std::function<QDoubleSpinBox*(setModel&)> spin;
        std::function<QSlider*(setModel&)> slider;
        double typed;
        // The slider position expected after the typed value is scaled to steps, cut toward zero
        // and clamped. For z, -3.06 m is -30.6 steps and gives -30, where rounding would give -31.
        // For scale, 0.1 * 5 = 0.5 cuts to 0 and is raised to the lowest step 1, which is ratio
        // 0.2.
        int slider_;
        // Reads the model back in the unit of the row, so that it can be compared with metres,
        // degrees or the ratio to baseScale.
        std::function<double(const ModelInfo&)> held;
        double expected;
    } const cases[] = {
        {"scale 2000", [](setModel& w) { return w.doubleSpinBox_7; }, [](setModel& w) { return w.horizontalSlider_7; },
         2000, 10000, [](const ModelInfo& m) { return m.scale / m.baseScale; }, 2000},
        {"scale 3000 stops at 2000", [](setModel& w) { return w.doubleSpinBox_7; },
         [](setModel& w) { return w.horizontalSlider_7; }, 3000, 10000,
         [](const ModelInfo& m) { return m.scale / m.baseScale; }, 2000},
        {"scale 0.1 rises to 0.2", [](setModel& w) { return w.doubleSpinBox_7; },
         [](setModel& w) { return w.horizontalSlider_7; }, 0.1, 1,
         [](const ModelInfo& m) { return m.scale / m.baseScale; }, 0.2},
        {"rotation 200 stops at 180", [](setModel& w) { return w.doubleSpinBox_6; },
         [](setModel& w) { return w.horizontalSlider_4; }, 200, 1800,
         [](const ModelInfo& m) { return double(m.rotation.x()); }, 180},
        {"rotation -0.05 is 0", [](setModel& w) { return w.doubleSpinBox_6; },
         [](setModel& w) { return w.horizontalSlider_4; }, -0.05, 0,
         [](const ModelInfo& m) { return double(m.rotation.x()); }, 0},
        {"x 1.23 m is 1.2 m", [](setModel& w) { return w.doubleSpinBox_3; },
         [](setModel& w) { return w.horizontalSlider; }, 1.23, 12,
         [](const ModelInfo& m) { return double(m.position.x()) * 75; }, 1.2},
        {"height 1.234 m is 1.23 m", [](setModel& w) { return w.doubleSpinBox; },
         [](setModel& w) { return w.horizontalSlider_2; }, 1.234, 123,
         [](const ModelInfo& m) { return double(m.position.y()) * 75; }, 1.23},
        {"z -3.06 m is -3 m", [](setModel& w) { return w.doubleSpinBox_2; },
         [](setModel& w) { return w.horizontalSlider_3; }, -3.06, -30,
         [](const ModelInfo& m) { return double(m.position.z()) * 75; }, -3.0},
        {"length 999 m", [](setModel& w) { return w.model_Length; }, [](setModel& w) { return w.horizontalSlider_8; },
         999, 99900, [](const ModelInfo& m) { return m.lengthFactor * 75; }, 999},
        {"width 0.001 m rises to 0.01 m", [](setModel& w) { return w.model_Width; },
         [](setModel& w) { return w.horizontalSlider_9; }, 0.001, 1,
         [](const ModelInfo& m) { return m.widthFactor * 75; }, 0.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window and model for each case, so that a value or clamp from one row cannot
        // carry over into the next.
        BoundModel bound;
        c.spin(bound.window)->setValue(c.typed);
        EXPECT_EQ(c.slider(bound.window)->value(), c.slider_);
        // The tolerance leaves room for float rounding: positions and rotations are floats, and
        // positions are multiplied by 75 here.
        EXPECT_NEAR(c.held(bound.model), c.expected, 1e-4);
        // Only a lower bound: the spin box moves the slider and the slider writes back to the spin
        // box, so the number of calls is not part of the contract.
        EXPECT_GE(bound.changed, 1);
    }
}

TEST_F(ModelAdjust, AValueAtTheSlidersResolutionStaysAsTyped)
{
    // 1.23 m is 12.3 steps, cut to 12. The slider's change then writes the model and sets the spin
    // box to 1.2.
    mWindow.doubleSpinBox_3->setValue(1.23);
    EXPECT_NEAR(mWindow.doubleSpinBox_3->value(), 1.2, 1e-9) << "the spin box shows the slider's value";
    EXPECT_NEAR(mModel.position.x() * 75, 1.2, 1e-4);
    EXPECT_NEAR(mGizmo.x(), mModel.position.x(), 1e-6) << "the gizmo follows";
    const int changes = mChanged;
    // A QSlider emits nothing when it is set to the value it already has. 1.23 gives 12 again, so
    // nothing writes the spin box back, the model stays at 1.2 m and the callback is not called.
    mWindow.doubleSpinBox_3->setValue(1.23); // the slider already stands at 12
    EXPECT_NEAR(mWindow.doubleSpinBox_3->value(), 1.23, 1e-9);
    EXPECT_NEAR(mModel.position.x() * 75, 1.2, 1e-4);
    EXPECT_EQ(mChanged, changes);
    // The smallest and largest size slider values.
    mWindow.horizontalSlider_10->setValue(1);
    EXPECT_NEAR(mModel.heightFactor * 75, 0.01, 1e-9);
    mWindow.horizontalSlider_10->setValue(99999);
    // The tight tolerance needs the size factor held in double precision; at this magnitude a
    // float could miss 999.99 by far more than 1e-9.
    EXPECT_NEAR(mModel.heightFactor * 75, 999.99, 1e-9);
    // The scale slider moves the gizmo's scale.
    mWindow.horizontalSlider_7->setValue(10);
    EXPECT_FLOAT_EQ(mGizmoScale, 5.0f);
}

// The x and height rows read their range edits at each change, the z row keeps the range it
// opened with; a pole's lamp keeps the x range it opened with too.
TEST_F(ModelAdjust, MoveRowsClampToTheirRanges)
{
    // Edited after the binding on purpose: a row that read its range only at the start would still
    // allow 750 m and let the 200 m below through.
    mWindow.lineEdit_6->setText(QStringLiteral("100"));
    mWindow.doubleSpinBox_3->setValue(200);
    EXPECT_NEAR(mModel.position.x() * 75, 100, 1e-3) << "x beyond its range field: the range end";
    mWindow.lineEdit_4->setText(QStringLiteral("20"));
    mWindow.doubleSpinBox->setValue(30);
    EXPECT_NEAR(mModel.position.y() * 75, 20, 1e-3);
    // The same kind of edit on the z row must have no effect: 200 m passes because the limit of
    // 750 m was taken at the binding.
    mWindow.lineEdit_2->setText(QStringLiteral("100"));
    mWindow.doubleSpinBox_2->setValue(200);
    EXPECT_NEAR(mModel.position.z() * 75, 200, 1e-3) << "z: the range read at opening";

    editedSignalLamp lamp;
    lamp.position = QVector3D(0, 0, 0);
    lamp.scale = 1;
    setModel window;
    // As with the model, the ranges must be in the edits before bindLamp, which takes the x range
    // from them then.
    ModelAdjust3D::setRanges(&window, 2, units());
    ModelAdjust3D::bindLamp(&window, &lamp, units());
    window.lineEdit_6->setText(QStringLiteral("100"));
    window.doubleSpinBox_3->setValue(200);
    EXPECT_NEAR(lamp.position.x() * 75, 200, 1e-3) << "a lamp's x: the range read at opening";
    window.lineEdit_4->setText(QStringLiteral("20"));
    window.doubleSpinBox->setValue(30);
    EXPECT_NEAR(lamp.position.y() * 75, 20, 1e-3) << "a lamp's height: read now";
    // Scale in hundredths, 5 at most; the size rows are not bound.
    window.doubleSpinBox_7->setValue(7);
    EXPECT_EQ(window.horizontalSlider_7->value(), 500);
    EXPECT_FLOAT_EQ(lamp.scale, 5);
    window.horizontalSlider_2->setValue(101);
    EXPECT_NEAR(lamp.position.y() * 75, 1.01, 1e-4) << "the height in steps of 0.01 m";
    // Rotations are tenths of a degree here too: -255 is -25.5 about y.
    window.horizontalSlider_5->setValue(-255);
    EXPECT_FLOAT_EQ(lamp.euler.y(), -25.5f);
    const QVector3D before = lamp.position;
    // This slider sets the length of a placed model; moving it in a lamp's window must leave the
    // position untouched.
    window.horizontalSlider_8->setValue(50);
    EXPECT_EQ(lamp.position, before);
}

// Cancel: scale, rotation and position come back through the spin boxes; the sizes stay.
TEST_F(ModelAdjust, CancelRestoresThePlacementAndKeepsTheSize)
{
    // A copy by value, as the rows go on writing mModel through their pointer.
    const ModelInfo saved = mModel;
    // Moves every row checked below off its start, z excepted: ratio 4, -30 degrees, x 40 m,
    // height 2.5 m, and a length of 30 m.
    mWindow.horizontalSlider_7->setValue(20);
    mWindow.horizontalSlider_4->setValue(-300);
    mWindow.horizontalSlider->setValue(400);
    mWindow.horizontalSlider_2->setValue(250);
    mWindow.horizontalSlider_8->setValue(3000);
    // Only the window and the saved values are passed, so the model is reached through the live
    // bindings and must still be bound. The saved values fall on whole slider steps (7.5 m is 75,
    // -15 m is -150), so going through the sliders loses nothing.
    ModelAdjust3D::restoreModel(&mWindow, saved, units());
    EXPECT_NEAR(mModel.scale / mModel.baseScale, 1, 1e-9);
    EXPECT_NEAR(mModel.rotation.x(), 10, 1e-5);
    EXPECT_NEAR(mModel.position.x() * 75, 7.5, 1e-3);
    EXPECT_NEAR(mModel.position.y(), 0, 1e-6);
    EXPECT_NEAR(mModel.position.z() * 75, -15, 1e-3);
    EXPECT_NEAR(mModel.lengthFactor * 75, 30, 1e-6) << "the new length stays";
}

// A lamp window of another form with the same object names: the new-lamp window's rows bind by
// name, its ranges are written, its scale stops at 5 and its cancel restores.
TEST(NewLampWindow, RowsBindByNameAndCancelRestores)
{
    QWidget window;
    // Returns the widget in its own type, so that a caller can keep a typed pointer. The window
    // becomes the parent, which lets findChild reach the widget and makes the window delete it.
    const auto add = [&window](auto* widget, const char* name) {
        widget->setParent(&window);
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    for (const char* name : {"horizontalSlider_7", "horizontalSlider", "horizontalSlider_2", "horizontalSlider_3",
                             "horizontalSlider_4", "horizontalSlider_5", "horizontalSlider_6"})
        add(new QSlider(Qt::Horizontal), name);
    // doubleSpinBox_4, the row for rotation about z, is left out so that the first binding attempt
    // meets an incomplete form.
    for (const char* name : {"doubleSpinBox_7", "doubleSpinBox_3", "doubleSpinBox", "doubleSpinBox_2",
                             "doubleSpinBox_6", "doubleSpinBox_5"})
        add(new QDoubleSpinBox, name);
    for (const char* name :
         {"lineEdit_5", "lineEdit_6", "lineEdit_3", "lineEdit_4", "lineEdit", "lineEdit_2", "lineEdit_11",
          "lineEdit_12", "lineEdit_9", "lineEdit_10", "lineEdit_7", "lineEdit_8", "lineEdit_13", "lineEdit_14"})
        add(new QLineEdit, name);
    editedSignalLamp lamp;
    lamp.scale = 1;
    lamp.position = QVector3D(0.1f, 0, 0);
    lamp.euler = QVector3D(0, 30, 0);
    ModelAdjust3D::setNewLampRanges(&window, units());
    // A missing control is reported by the return value rather than by a crash, and a later call
    // on the completed form must still succeed.
    EXPECT_FALSE(ModelAdjust3D::bindLampControls(&window, &lamp, units(), true)) << "a rotation spin box is missing";
    auto* last = add(new QDoubleSpinBox, "doubleSpinBox_4");
    // Asserted, since the edits further down reach the lamp only through these bindings.
    ASSERT_TRUE(ModelAdjust3D::bindLampControls(&window, &lamp, units(), true));
    const auto text = [&window](const char* name) { return window.findChild<QLineEdit*>(QLatin1String(name))->text(); };
    EXPECT_EQ(text("lineEdit_5"), QStringLiteral("-750"));
    // The new-lamp window limits the height to 50 m, where the adjustment window writes 999.
    EXPECT_EQ(text("lineEdit_4"), QStringLiteral("50"));
    EXPECT_EQ(text("lineEdit_2"), QStringLiteral("750"));
    EXPECT_EQ(text("lineEdit_11"), QStringLiteral("-180"));
    EXPECT_EQ(text("lineEdit_14"), QStringLiteral("5"));
    // Taken before the first edit, so it holds the state that the cancel has to bring back.
    const editedSignalLamp saved = lamp;
    auto* scale = window.findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBox_7"));
    scale->setValue(7);
    EXPECT_DOUBLE_EQ(scale->value(), 5) << "the new-lamp spin box takes no more than 5";
    EXPECT_FLOAT_EQ(lamp.scale, 5);
    window.findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBox"))->setValue(80);
    EXPECT_NEAR(lamp.position.y() * 75, 50, 1e-3) << "the height within -50 to 50";
    // The row whose spin box was added late works like the others: -12.3 degrees is -123 steps.
    last->setValue(-12.3);
    EXPECT_FLOAT_EQ(lamp.euler.z(), -12.3f);
    // Like the model's cancel, this gets no pointer to the lamp: the values return through the
    // window's controls and their bindings.
    ModelAdjust3D::restoreLamp(&window, saved, units());
    EXPECT_FLOAT_EQ(lamp.scale, 1);
    EXPECT_NEAR(lamp.position.x(), 0.1f, 1e-4f);
    EXPECT_NEAR(lamp.position.y(), 0, 1e-6f);
    EXPECT_FLOAT_EQ(lamp.euler.y(), 30);
    EXPECT_FLOAT_EQ(lamp.euler.z(), 0);
}

// --- Interaction modes ---

// Each switch turns its mode on (every other editing mode off) and, a second time, off again;
// path picking and vehicle picking stay as they are.
TEST(InteractionModes, OneModeAtATimeBesidePathAndVehiclePicking)
{
    // Pairs each switch with the query that tells whether its mode is on, as member pointers, so
    // that the loops can try the modes in all combinations.
    struct Mode
    {
        const char* name;
        void (MyopenglWidget::*toggle)();
        bool (MyopenglWidget::*on)() const;
    };
    const Mode modes[] = {
        {"move", &MyopenglWidget::moveModel, &MyopenglWidget::moveModelMode},
        {"adjust", &MyopenglWidget::operationModel, &MyopenglWidget::operationModelMode},
        {"lamp", &MyopenglWidget::setLampFalg, &MyopenglWidget::lampMode},
        {"link face", &MyopenglWidget::select3DDomain, &MyopenglWidget::domainMode},
        {"single object", &MyopenglWidget::select3dBaselinePoint, &MyopenglWidget::datumPointMode},
        {"array line", &MyopenglWidget::selectflowered, &MyopenglWidget::arrayLineMode},
        {"surface", &MyopenglWidget::select3dBaseFace, &MyopenglWidget::baseFaceMode},
    };
    MyopenglWidget view; // never shown: no OpenGL needed for the switches
    // Turns path picking on before the loops, so that a switch which wrongly cleared it would
    // show.
    view.switchCameraView();
    ASSERT_TRUE(view.pathPicking());
    // Seven modes give 7 * 6 = 42 ordered pairs. Each pair ends by switching its second mode off,
    // so the next one starts with none on; otherwise the first toggle could turn a mode off
    // instead of on.
    for (const Mode& previous : modes)
        for (const Mode& mode : modes) {
            if (&previous == &mode)
                continue;
            (view.*previous.toggle)();
            ASSERT_TRUE((view.*previous.on)()) << previous.name;
            (view.*mode.toggle)();
            // Comparing addresses makes the expected value true for the mode just switched on and
            // false for the six others, the previous one included.
            for (const Mode& other : modes)
                EXPECT_EQ((view.*other.on)(), &other == &mode)
                    << previous.name << " then " << mode.name << ": " << other.name;
            EXPECT_TRUE(view.pathPicking());
            (view.*mode.toggle)();
            EXPECT_FALSE((view.*mode.on)()) << mode.name << " twice";
        }
    view.closeAllSetFalg();
    EXPECT_TRUE(view.pathPicking()) << "closeAllSetFalg leaves path picking";
    EXPECT_FALSE(view.gizmoShown());
    EXPECT_FALSE(view.editingInProgress());
}

// --- Ray tests ---

TEST(PickRays, BoxesPlanesTrianglesAndMovedBoxes)
{
    // The eye sits at z = 5 and looks down -z. Its direction is zero in x and y, so in all cases
    // but the slanted one those two axes are parallel to the ray and are decided by the origin
    // alone.
    const QVector3D eye(0, 0, 5), ahead(0, 0, -1);
    const struct
    {
        const char* name;
        // A box around the eye counts as hit, because the ray leaves it in front even though it
        // enters behind. The slanted ray reaches x = 3.5 at z = 0, the middle of its box.
        BoundingBox3D box;
        QVector3D origin, direction;
        bool hit;
    } boxes[] = {
        {"ahead", {{-1, -1, -1}, {1, 1, 1}}, eye, ahead, true},
        {"beside", {{2, -1, -1}, {3, 1, 1}}, eye, ahead, false},
        {"behind the eye", {{-1, -1, 6}, {1, 1, 7}}, eye, ahead, false},
        {"around the eye", {{-1, -1, 4}, {1, 1, 6}}, eye, ahead, true},
        {"parallel, inside the slab", {{-1, -1, -1}, {1, 1, 1}}, eye, ahead, true},
        {"parallel, outside the slab", {{-1, 2, -1}, {1, 3, 1}}, eye, ahead, false},
        {"slanted", {{3, -1, -1}, {4, 1, 1}}, eye, QVector3D(3.5f, 0, -5).normalized(), true},
    };
    // The same boxes as turned boxes along the unit axes: both tests agree on every case (what
    // lies wholly behind the eye is never picked).
    for (const auto& c : boxes) {
        EXPECT_EQ(operationalmodel::rayIntersectsBox(c.box, c.origin, c.direction), c.hit) << c.name;
        // The axes are not set here, so agreement with the plain test relies on a new
        // OrientedBox3D having the unit axes.
        OrientedBox3D turned;
        turned.centre = (c.box.min + c.box.max) / 2;
        for (int k = 0; k < 3; ++k)
            turned.halfExtents[k] = (c.box.max[k] - c.box.min[k]) / 2;
        EXPECT_EQ(operationalmodel::rayIntersectsOrientedBox(turned, c.origin, c.direction), c.hit) << c.name;
    }

    // The last three arguments give the plane y = 0. From height 10 the ray falls as fast as it
    // moves along x, so it lands at x = 10.
    const QVector3D onGround = operationalmodel::rayPlaneIntersection({0, 10, 0}, QVector3D(1, -1, 0).normalized(),
                                                                      {0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    EXPECT_NEAR((onGround - QVector3D(10, 0, 0)).length(), 0, 1e-4f);
    // A miss comes back as a marker point, not as a separate flag, so callers must test isInfinite
    // before using the result.
    EXPECT_TRUE(operationalmodel::isInfinite(
        operationalmodel::rayPlaneIntersection({0, 10, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0})))
        << "the plane behind the origin";
    EXPECT_TRUE(operationalmodel::isInfinite(
        operationalmodel::rayPlaneIntersection({0, 10, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0})))
        << "parallel";

    // A triangle lying in y = 0. At z = 0 it spans x from -0.5 to 0.5, so the ray down at x = 0
    // hits and the one at x = 3 misses.
    const QVector3D a(-1, 0, -1), b(1, 0, -1), c(0, 0, 1);
    EXPECT_TRUE(operationalmodel::rayIntersectsTriangle({0, 5, 0}, {0, -1, 0}, a, b, c));
    EXPECT_FALSE(operationalmodel::rayIntersectsTriangle({3, 5, 0}, {0, -1, 0}, a, b, c));
    // This ray runs inside the triangle's own plane and even passes over it, yet counts as a miss
    // because it is parallel to the plane.
    EXPECT_FALSE(operationalmodel::rayIntersectsTriangle({0, 0, 5}, {0, 0, -1}, a, b, c)) << "grazing its plane";

    const BoundingBox3D unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    const BoundingBox3D same = operationalmodel::transformBox(unit, QMatrix4x4());
    EXPECT_EQ(same.min, unit.min);
    EXPECT_EQ(same.max, unit.max);
    QMatrix4x4 turn;
    turn.rotate(45, 0, 0, 1);
    // The result is the axis-aligned box around all the turned corners. Mapping only min and max
    // would fail: both land on x = 0 after 45 degrees, while the other corners reach x = 0.7071.
    const BoundingBox3D turned = operationalmodel::transformBox(unit, turn);
    EXPECT_NEAR(turned.max.x(), std::sqrt(2.0f) / 2, 1e-5f);
    EXPECT_NEAR(turned.min.y(), -std::sqrt(2.0f) / 2, 1e-5f);
    EXPECT_NEAR(turned.max.z(), 0.5f, 1e-6f);
}

// The boxes of a point list: the axis-aligned one, and the one along the points' principal axes,
// which fits a turned box's corners exactly and is hit by a ray only through the turned box.
TEST(PickRays, BoxesOfPointLists)
{
    // An empty list gives a zero box at the origin, which a caller cannot tell from the box of a
    // single point there.
    EXPECT_EQ(operationalmodel::boundingBox({}).min, QVector3D());
    EXPECT_EQ(operationalmodel::boundingBox({}).max, QVector3D());
    const BoundingBox3D one = operationalmodel::boundingBox({{1, 2, 3}});
    EXPECT_EQ(one.min, QVector3D(1, 2, 3));
    EXPECT_EQ(one.max, QVector3D(1, 2, 3));
    // The extremes are taken for each coordinate separately: the lowest x, y and z come from the
    // second, third and first point, so neither corner of the box is one of the points.
    const BoundingBox3D some = operationalmodel::boundingBox({{1, 5, -2}, {-3, 0, 4}, {2, -1, 0}});
    EXPECT_EQ(some.min, QVector3D(-3, -1, -2));
    EXPECT_EQ(some.max, QVector3D(2, 5, 4));

    // Without points the result still has usable axes, the unit ones, with the centre at the
    // origin and no extent.
    const OrientedBox3D none = operationalmodel::orientedBoundingBox({});
    EXPECT_EQ(none.centre, QVector3D());
    EXPECT_EQ(none.axes[0], QVector3D(1, 0, 0));
    EXPECT_EQ(none.halfExtents[2], 0);
    // Points that coincide have no spread to take a direction from; the centre must still be right
    // and the extents exactly zero.
    const OrientedBox3D still = operationalmodel::orientedBoundingBox({{4, 5, 6}, {4, 5, 6}});
    EXPECT_EQ(still.centre, QVector3D(4, 5, 6));
    for (float h : still.halfExtents)
        EXPECT_EQ(h, 0);

    // The corners of a box 8 x 4 x 2 about (10, 1, -3), turned 30 degrees about y.
    QMatrix4x4 place;
    // The translation comes first in code because QMatrix4x4 applies the last call to a point
    // first: the corners turn about the box's own centre and then move. Swapped, the centre itself
    // would swing about the origin.
    place.translate(10, 1, -3);
    place.rotate(30, 0, 1, 0);
    QList<QVector3D> corners;
    // The three low bits of the number choose the sign along x, y and z: 0 is (-4, -2, -1), 5 is
    // (4, -2, 1) and 7 is (4, 2, 1).
    for (int corner = 0; corner < 8; ++corner)
        corners << place.map(QVector3D(corner & 1 ? 4 : -4, corner & 2 ? 2 : -2, corner & 4 ? 1 : -1));
    const OrientedBox3D box = operationalmodel::orientedBoundingBox(corners);
    EXPECT_NEAR((box.centre - QVector3D(10, 1, -3)).length(), 0, 1e-4f);
    // Ascending spread: the 2 side first, then the 4, then the 8, each along its turned axis.
    const float halves[3] = {1, 2, 4};
    // mapVector applies the turn without the translation, as directions need. The three side
    // lengths differ, which fixes the axes and their order; equal sides would leave them open.
    const QVector3D axes[3] = {place.mapVector({0, 0, 1}), place.mapVector({0, 1, 0}), place.mapVector({1, 0, 0})};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(box.halfExtents[k], halves[k], 1e-4f) << k;
        // The absolute value accepts an axis pointing either way, since a principal axis has no
        // preferred sign.
        EXPECT_NEAR(std::abs(QVector3D::dotProduct(box.axes[k], axes[k])), 1, 1e-4f) << k;
        EXPECT_NEAR(box.axes[k].length(), 1, 1e-5f) << k;
    }
    // A ray down through the box's long end hits; one beside its turned corner, inside the
    // axis-aligned box around it, does not.
    const QVector3D longEnd = place.map(QVector3D(3.5f, 0, 0));
    EXPECT_TRUE(operationalmodel::rayIntersectsOrientedBox(box, longEnd + QVector3D(0, 10, 0), {0, -1, 0}));
    // Along the box's own axes this offset is about 1.78 on the long side, within 4, but 3.91 on
    // the short side, beyond 1. The axis-aligned box reaches about 3.96 in x and 2.87 in z, so it
    // does contain the point.
    const QVector3D outside = QVector3D(10, 1, -3) + QVector3D(3.5f, 0, 2.5f); // a corner the turn leaves empty
    const BoundingBox3D around = operationalmodel::boundingBox(corners);
    // Asserted first, because the miss below proves a tighter fit only if the axis-aligned box is
    // hit by the same ray.
    ASSERT_TRUE(operationalmodel::rayIntersectsBox(around, outside + QVector3D(0, 10, 0), {0, -1, 0}));
    EXPECT_FALSE(operationalmodel::rayIntersectsOrientedBox(box, outside + QVector3D(0, 10, 0), {0, -1, 0}));
}

} // namespace model_adjust_test
