// The creation and edit windows of 3D array objects and their map tool on the sample crossroads,
// driven through their widgets by object name: the points along a line, the proposed ids, the
// break points of a new object (spacings below 1 m and far-off coordinates included), the
// stored object after a save and a reopen, the model chooser, the editor's whole-metre rules, sizes and colours,
// and right drags and clicks of the map tool on the 2D view.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>
#include <memory>

#include "CreatFlowerbedEdtor.h"
#include "EditFlowerfed.h"
#include "EditorFrame3D.h"
#include "FlowerbedTabs.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaDbGlobals.h"
#include "NetItemType.h"
#include "PlanItems.h"
#include "Scene3DTables.h"
#include "Traffic3DFixture.h"
#include "Vertex.h"
#include "gflowerbed.h"
#include "gmaptooladdflowerbed.h"

namespace flowerbed_editors_test {

using traffic3d_test::Traffic3DFixture;

// Looks a widget up by object name and type anywhere below the window. A wrong name or type is
// recorded as a failure and null is returned, because EXPECT_TRUE lets the test go on; panelLabels
// tests for that null before using the widget.
template <class W> W* field(QWidget* window, const char* name)
{
    W* widget = window->findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(widget) << name;
    return widget;
}

// Sets a spin box as a user would: the value, then the end of the edit.
void type(QWidget* window, const char* name, double value)
{
    // setValue clamps to the box's range but does not emit editingFinished, which Qt sends on
    // Return or loss of focus. The signal is therefore emitted by hand, or handlers waiting for
    // the end of the edit would not run.
    QDoubleSpinBox* box = field<QDoubleSpinBox>(window, name);
    box->setValue(value);
    emit box->editingFinished();
}

void click(QWidget* window, const char* name)
{
    // QAbstractButton::click() runs the connected slots before it returns, so the tests can check
    // the outcome on the next line. It works on a window that is not shown, but a disabled button
    // ignores it.
    field<QAbstractButton>(window, name)->click();
}

// Plan distances (metres) of the object's handles from its first one.
QList<double> breakPoints(const gflowerbed* bed)
{
    // Distances are straight from the first handle, not summed from handle to handle, so they
    // equal positions along the row just for straight rows like those openCreation makes. The list
    // starts with 0, and the bed must have at least one handle.
    QList<double> out;
    const QPointF first = bed->vertices.first()->scenePos();
    for (GVertex* handle : bed->vertices)
        out << QLineF(first, handle->scenePos()).length() * planMetresPerPixel();
    return out;
}

TEST(FlowerbedEditors, PointsAlongAPolylineSwapHeightAndDepth)
{
    struct Case
    {
        QList<QVector3D> points;
        double step;
        QList<QVector3D> want;
    };
    // Input points are (x, y, height) and results (x, height, y): (0, 3, 4) comes back as (0, 4,
    // 3). The start is left out, an end that falls on a step is included, and the distance carries
    // over a corner: with step 3, the point at 6 lies 2 into the second leg, at (4, 0, 2). One
    // point or a step of 0 gives an empty list.
    const Case cases[] = {
        {{{0, 0, 0}, {10, 0, 0}}, 4, {{4, 0, 0}, {8, 0, 0}}},
        {{{0, 0, 0}, {10, 0, 0}}, 5, {{5, 0, 0}, {10, 0, 0}}},
        {{{0, 0, 0}, {0, 3, 4}}, 5, {{0, 4, 3}}},
        {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, 3, {{3, 0, 0}, {4, 0, 2}}},
        {{{0, 0, 0}}, 1, {}},
        {{{0, 0, 0}, {10, 0, 0}}, 0, {}},
    };
    for (const Case& c : cases) {
        const QList<QVector3D> got = CreatFlowerbedEdtor::pointsAlongPolyline(c.points, c.step);
        // The sizes must match before the loop indexes both lists, so this check is an ASSERT that
        // ends the test.
        ASSERT_EQ(got.size(), c.want.size()) << "step " << c.step;
        for (int k = 0; k < got.size(); ++k)
            EXPECT_LT((got[k] - c.want[k]).length(), 1e-5) << "step " << c.step << " point " << k;
    }
}

TEST(FlowerbedEditors, ColourFieldsNeedOneColonAndAValidName)
{
    struct Case
    {
        const char* text;
        QColor want;
    };
    // The text after a single colon is the colour, with blanks around it ignored. No colon, two
    // colons or an unknown name give an invalid QColor, which the editor's save relies on to keep
    // the object's own colour.
    const Case cases[] = {{"Selected Color:#ffffff", Qt::white},
                          {"Selected Color: red", Qt::red},
                          {"x: #00ff00 ", Qt::green},
                          {"red", QColor()},
                          {"a:b:#ffffff", QColor()},
                          {"Selected Color: nocolour", QColor()}};
    for (const Case& c : cases)
        EXPECT_EQ(FlowerbedTabs::colourOf(QString::fromUtf8(c.text)), c.want) << c.text;
}

// The texts of the labels in the panel that holds the named field.
QStringList panelLabels(QWidget* window, const char* fieldName)
{
    QStringList texts;
    QWidget* widget = field<QWidget>(window, fieldName);
    if (!widget)
        return texts;
    // Direct children only: labels in nested or neighbouring panels would otherwise count as shown
    // beside the field, and the checks for an absent label could fail on a text from elsewhere.
    for (const QLabel* label : widget->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        texts << label->text();
    return texts;
}

TEST(FlowerbedEditors, EachWindowLabelsItsTabsWithItsOwnTexts)
{
    // The creation and the edit window share the tabs' fields but not every label: the padding
    // and a few words differ. Each row: the field whose panel is read, the label the window shows
    // there, and (where the window has no other use for it) the other window's variant.
    struct Case
    {
        bool edit;
        const char* field;
        const char* shown;
        const char* notShown;
    };
    // Blanks at either end belong to the labels and are the whole difference in many rows, so
    // neither the table nor the windows' texts may be trimmed. QStringList::contains compares
    // complete strings, which is why "标线宽度" does not match "标线宽度  ".
    const Case cases[] = {
        {false, "GreenbeltLengthlineEdit", "三维队列长度", "三维队列长度 "},
        {false, "GreenbeltLengthlineEdit", "三维队列宽度  ", "三维队列宽度"},
        {false, "GreenbeltLengthlineEdit", "个体模型间距   ", "个体模型间距"},
        {false, "GreenbeltLengthlineEdit", "终点高程", "终点高程  "},
        {false, "GreenbeltLengthlineEdit", "    Y", "        Y"},
        {false, "GreenbeltLengthlineEdit", "队列个体模型", "基准线模型"},
        {false, "GreenbeltWidthlineEdit_2", "标线宽度  ", "标线宽度"},
        {false, "GreenbeltWidthlineEdit_2", "标线断点间距  ", "模型断点间距"},
        {false, "GreenbeltWidthlineEdit_3", "虚线宽度  ", "虚线宽度"},
        {false, "GreenbeltWidthlineEdit_3", "m（二维可拖曳虚线单元断点，右键可添加断点）",
         "m  （二维可拖曳虚线单元断点，右键可添加断点）"},
        {true, "GreenbeltLengthlineEdit", "三维队列长度 ", "三维队列长度"},
        {true, "GreenbeltLengthlineEdit", "三维队列宽度", "三维队列宽度  "},
        {true, "GreenbeltLengthlineEdit", "个体模型间距", "个体模型间距   "},
        {true, "GreenbeltLengthlineEdit", "终点高程  ", "终点高程"},
        {true, "GreenbeltLengthlineEdit", "        Y", nullptr}, // "    Y" stands beside the angles
        {true, "GreenbeltLengthlineEdit", "基准线模型", "队列个体模型"},
        {true, "GreenbeltWidthlineEdit_2", "标线宽度", "标线宽度  "},
        {true, "GreenbeltWidthlineEdit_2", "模型断点间距", "标线断点间距  "},
        {true, "GreenbeltWidthlineEdit_3", "虚线宽度", "虚线宽度  "},
        {true, "GreenbeltWidthlineEdit_3", "m  （二维可拖曳虚线单元断点，右键可添加断点）",
         "m（二维可拖曳虚线单元断点，右键可添加断点）"},
    };
    // Neither window gets a network or an object here, so the labels must already be in place
    // after construction.
    CreatFlowerbedEdtor creation;
    EditFlowerfed editor;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit ? "edit: " : "create: ") + c.shown);
        // The casts give both branches of the conditional one type; pointers to two sibling window
        // classes have no common type of their own.
        const QStringList labels =
            panelLabels(c.edit ? static_cast<QWidget*>(&editor) : static_cast<QWidget*>(&creation), c.field);
        EXPECT_TRUE(labels.contains(QString::fromUtf8(c.shown)));
        if (c.notShown)
            EXPECT_FALSE(labels.contains(QString::fromUtf8(c.notShown)));
    }
}

// Shared base of the window and tool tests: it adds a changeable network scale that is put back
// afterwards, a creation window for a line given in metres, and access to the object made last.
class FlowerbedWindows : public Traffic3DFixture
{
protected:
    void SetUp() override
    {
        Traffic3DFixture::SetUp();
        // A failed ASSERT in the base set-up leaves just that function, so the failure has to be
        // checked here before the network's configuration is used.
        if (HasFatalFailure())
            return;
        mScale = gNet.config()->scale;
    }
    void TearDown() override
    {
        // The configuration can be null when set-up stopped early. The scale goes back before the
        // base class tears its network down, while the configuration can still be reached.
        if (gNet.config())
            gNet.config()->scale = mScale;
        Traffic3DFixture::TearDown();
    }
    // Metres per scene pixel. Dividing metres by it gives scene pixels: at a scale of 0.1, 30 m
    // are 300 pixels.
    double s() const { return planMetresPerPixel(); }
    // Another network scale; the network is read again so that k follows it.
    void useScale(double scale)
    {
        gNet.config()->scale = scale;
        reload();
    }
    double mScale = 1;

    // A creation window for a line of `metres` along x from origin (scene pixels).
    std::unique_ptr<CreatFlowerbedEdtor> openCreation(double metres, QPointF origin = QPointF(50, -40))
    {
        // The network is set before initForm, which fills the fields from it, such as the proposed
        // id. The end point lies metres / s() pixels to the right of the origin, so the line has
        // the same length in metres at any scale.
        auto window = std::make_unique<CreatFlowerbedEdtor>();
        window->setVynNet(&net());
        window->initForm(origin, origin + QPointF(metres / s(), 0));
        return window;
    }
    // The last listed array object.
    gflowerbed* lastBed()
    {
        // Relies on new objects being appended to the list. Null when there are none, hence the
        // ASSERT_TRUE(bed) after most calls.
        const QList<gflowerbed*> beds = net().flowerbedItems();
        return beds.isEmpty() ? nullptr : beds.last();
    }
};

TEST_F(FlowerbedWindows, BreakPointsOfANewRowOfModels)
{
    struct Case
    {
        double length, spacing, endZ;
        QList<double> want;
    };
    // Expected positions for the long rows: byHalves runs from 0 to 20 in steps of 2.5, by08 from
    // 0 to 4 in steps of 0.8, and by08End adds the line's end at 4.3.
    QList<double> byHalves = {0}, by08 = {0};
    for (int k = 1; k <= 8; ++k)
        byHalves << 2.5 * k;
    for (int k = 1; k <= 5; ++k)
        by08 << 0.8 * k;
    QList<double> by08End = by08;
    by08End << 4.3;
    // The rows fit a rule on whole metres: the line's end is dropped when the whole metres of the
    // length divide evenly by those of the spacing. 40 over 15 leaves 10, so 40 stays; 30.6 counts
    // as 30 and leaves 0, so the row ends at 30; 3 over 1.1 counts as 3 over 1 and ends at 2.2.
    // With 2.3 over 2.5 no point fits on the line, and the end stays so that the row has two
    // points.
    const Case cases[] = {
        {40, 15, 0, {0, 15, 30, 40}},
        {30, 15, 0, {0, 15, 30}},
        {30.6, 15, 0, {0, 15, 30}},
        {15, 15, 0, {0, 15}},
        {10, 15, 0, {0, 10}},
        {3, 1.1, 0, {0, 1.1, 2.2}},
        {20, 2.5, 0, byHalves},
        {30, 15, 10, {0, 14.2302, 28.4605}},
        // Below 1 m the spacing has no whole metres: the end goes only when a point lies on it.
        {4, 0.8, 0, by08},
        {4.3, 0.8, 0, by08End},
        {2.3, 2.5, 0, {0, 2.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        SCOPED_TRACE(c.spacing);
        auto window = openCreation(c.length);
        type(window.get(), "lineModel_space_4", c.spacing); // a marking tab's copy reaches "模型"
        type(window.get(), "Frist_ZlineEdit", 0);
        type(window.get(), "Second_ZlineEdit_3", c.endZ);
        EXPECT_DOUBLE_EQ(field<QDoubleSpinBox>(window.get(), "lineModel_space")->value(), c.spacing);
        const int before = net().flowerbedItems().size();
        click(window.get(), "pushButton");
        EXPECT_FALSE(window->isVisible()) << "closed after the creation";
        ASSERT_EQ(net().flowerbedItems().size(), before + 1);
        gflowerbed* bed = lastBed();
        ASSERT_TRUE(bed);
        const QList<double> got = breakPoints(bed);
        ASSERT_EQ(got.size(), c.want.size());
        for (int k = 0; k < got.size(); ++k)
            EXPECT_NEAR(got[k], c.want[k], 1e-3) << "point " << k;
        // The length follows the last handle and not the line as drawn: a line of 30.6 m whose end
        // was dropped reports 30.
        EXPECT_NEAR(bed->length(), c.want.last(), 1e-3) << "the polyline's plan length";
        EXPECT_EQ(bed->lineType, 1);
    }
}

TEST_F(FlowerbedWindows, TheProposedIdIsOneMoreThanTheLargest)
{
    struct Case
    {
        QList<int> ids;
        const char* want;
    };
    // Gaps are not filled and duplicates do no harm: 7 and 3 give 8, 2 and 2 give 3, and an empty
    // list starts at 1.
    for (const Case& c : {Case{{}, "1"}, Case{{7, 3}, "8"}, Case{{2, 2}, "3"}}) {
        // Rows are put straight into the network's state, without items on the scene, so the
        // proposal has to come from the stored rows.
        net().state().flowerbeds.clear();
        for (int id : c.ids) {
            FlowerbedRow row;
            row.id = id;
            net().state().flowerbeds << row;
        }
        auto window = openCreation(20);
        for (const char* name : {"GreenbeltIdlineEdit", "GreenbeltIdlineEdit_2", "GreenbeltIdlineEdit_3"})
            EXPECT_EQ(field<QLineEdit>(window.get(), name)->text(), QLatin1String(c.want)) << name;
    }
}

TEST_F(FlowerbedWindows, ModelSizesAreStoredInWorldUnitsAndShownInMetres)
{
    for (double scale : {1.0, 0.1, 2.5}) {
        SCOPED_TRACE(scale);
        useScale(scale);
        // Read after useScale, because the reload changes this factor; a value kept from the
        // previous round would make the expected sizes wrong.
        const double k = net().getKovaPtr();
        auto window = openCreation(30);
        type(window.get(), "lineModel_Length", 6);
        type(window.get(), "lineModel_hight", 2);
        type(window.get(), "lineModel_width", 3);
        type(window.get(), "Frist_ZlineEdit", 1.5);
        click(window.get(), "pushButton");
        gflowerbed* bed = lastBed();
        ASSERT_TRUE(bed);
        // Metres become scene pixels by / scale and world units by / k. The tolerance is converted
        // the same way, so it stays at a hundredth of a millimetre for all three scales.
        EXPECT_NEAR(bed->modelLength, 6 / scale / k, 1e-5 / scale / k);
        EXPECT_NEAR(bed->modelHeight, 2 / scale / k, 1e-5 / scale / k);
        EXPECT_NEAR(bed->modelWidth, 3 / scale / k, 1e-5 / scale / k);
        EXPECT_NEAR(bed->startPoint.z(), 1.5 / scale, 1e-5) << "heights in scene pixels";
        const QList<double> points = breakPoints(bed);
        ASSERT_EQ(points.size(), 3);
        // 15 m along the line rising from 1.5 m to 0.1 m over 30 m, at every scale.
        EXPECT_NEAR(points.at(1), 15 * 30 / std::hypot(30, 1.4), 1e-3);

        // The way back: the editor turns the stored world units into metres again, so the typed
        // numbers must reappear whatever the scale.
        EditFlowerfed editor;
        editor.setVynNet(&net());
        editor.setFlowerbed(bed);
        EXPECT_NEAR(field<QDoubleSpinBox>(&editor, "lineModel_Length")->value(), 6, 1e-6);
        EXPECT_NEAR(field<QDoubleSpinBox>(&editor, "lineModel_hight")->value(), 2, 1e-6);
        EXPECT_NEAR(field<QDoubleSpinBox>(&editor, "lineModel_width")->value(), 3, 1e-6);
        EXPECT_NEAR(field<QDoubleSpinBox>(&editor, "Frist_ZlineEdit_3")->value(), 1.5, 1e-6);
    }
}

TEST_F(FlowerbedWindows, SharedValuesFollowTheLastEditedCopyWithinEachRange)
{
    auto window = openCreation(20);
    struct Case
    {
        const char* edited;
        double value;
        const char* copies[2];
        double want[2];
    };
    // Copies of one value sit on several tabs, and an edit of one has to reach the others. Lengths
    // of 0.5 and 20000 arrive as 1 and 9999, the ends of the length range, while heights may be
    // negative. The rows share one window, so each starts from the values left by the row before.
    const Case cases[] = {
        {"GreenbeltLengthlineEdit_3", 55.5, {"GreenbeltLengthlineEdit", "GreenbeltLengthlineEdit_2"}, {55.5, 55.5}},
        {"GreenbeltLengthlineEdit_2", 0.5, {"GreenbeltLengthlineEdit", "GreenbeltLengthlineEdit_3"}, {1, 1}},
        {"GreenbeltLengthlineEdit_3", 20000, {"GreenbeltLengthlineEdit", "GreenbeltLengthlineEdit_2"}, {9999, 9999}},
        {"GreenbeltWidthlineEdit", 2.5, {"GreenbeltWidthlineEdit_2", "GreenbeltWidthlineEdit_3"}, {2.5, 2.5}},
        {"lineModel_space_3", 7, {"lineModel_space", "lineModel_space_4"}, {7, 7}},
        {"Frist_ZlineEdit_2", -3, {"Frist_ZlineEdit", "Frist_ZlineEdit_3"}, {-3, -3}},
        {"Second_ZlineEdit", 4, {"Second_ZlineEdit_2", "Second_ZlineEdit_3"}, {4, 4}},
    };
    for (const Case& c : cases) {
        type(window.get(), c.edited, c.value);
        for (int k = 0; k < 2; ++k)
            EXPECT_DOUBLE_EQ(field<QDoubleSpinBox>(window.get(), c.copies[k])->value(), c.want[k])
                << c.edited << " -> " << c.copies[k];
    }
}

TEST_F(FlowerbedWindows, FarOffPointsKeepTheirFullPrecision)
{
    // Coordinates in metres divided by s(), since the window takes scene pixels and shows metres.
    const QPointF far(1234567.891 / s(), -7654321.123 / s());
    auto window = openCreation(40, far);
    EXPECT_EQ(field<QLineEdit>(window.get(), "Frist_XlineEdit")->text(), QStringLiteral("1.23457e+06"))
        << "shown with 6 digits";
    click(window.get(), "pushButton_3");
    gflowerbed* bed = lastBed();
    ASSERT_TRUE(bed);
    // The field shows 1.23457e+06, about 2.1 m away from 1234567.891. A creation that parsed the
    // text would miss this tolerance by far, so the window has to keep the exact points beside the
    // shown ones.
    EXPECT_NEAR(bed->vertices.first()->scenePos().x(), far.x(), 1e-6) << "not read back from the text";
    EXPECT_NEAR(bed->vertices.first()->scenePos().y(), far.y(), 1e-6);
    EXPECT_NEAR(bed->vertices.last()->scenePos().x() - far.x(), 40 / s(), 1e-6);
}

TEST_F(FlowerbedWindows, ANewDashedMarkingIsListedOnTheSceneAndStored)
{
    const double k = net().getKovaPtr();
    auto window = openCreation(25);
    const QString firstId = field<QLineEdit>(window.get(), "GreenbeltIdlineEdit_3")->text();
    type(window.get(), "lineModel_Length", 6);
    type(window.get(), "lineModel_hight", 2); // "   宽度"
    type(window.get(), "lineModel_width", 3); // "  高度"
    type(window.get(), "lineModel_Length_2", 4);
    type(window.get(), "GreenbeltWidthlineEdit_3", 0.3);
    // The path holds an apostrophe and Chinese characters on purpose: it must come through the
    // save and the load below unchanged, which fails if the quote breaks the SQL text or the
    // encoding is lost.
    field<QLineEdit>(window.get(), "ModelPath")->setText(QStringLiteral("Models3D/它's/树.obj"));
    // The answer is queued before the click because the colour chooser is opened and answered
    // within it.
    mGui->dialogs().pushColor(QColor(255, 0, 0));
    click(window.get(), "pushButton_7");
    EXPECT_EQ(field<QLineEdit>(window.get(), "lineEdit_2")->text(), QStringLiteral("Selected Color: #ff0000"))
        << "both colour fields";
    click(window.get(), "pushButton_5");

    gflowerbed* bed = lastBed();
    ASSERT_TRUE(bed);
    EXPECT_EQ(QString::number(bed->objectId()), firstId);
    EXPECT_TRUE(bed->scene()) << "on the network scene";
    // The object must be in the scene's list of custom items as well as on the graphics scene;
    // being drawn does not imply being listed.
    EXPECT_TRUE(gpScene->mlCustomerItem.contains(bed));
    EXPECT_EQ(bed->lineType, 2);
    EXPECT_FLOAT_EQ(bed->dashLength, 4);
    EXPECT_FLOAT_EQ(bed->colorR, 1);
    EXPECT_FLOAT_EQ(bed->colorG, 0);
    EXPECT_NEAR(bed->modelLength, 6 / s() / k, 1e-6);
    EXPECT_NEAR(bed->modelHeight, 2 / s() / k, 1e-6) << "the field labelled 宽度";
    EXPECT_NEAR(bed->modelWidth, 3 / s() / k, 1e-6) << "the field labelled 高度";
    EXPECT_FLOAT_EQ(bed->width(), 0.3f);
    for (GVertex* handle : bed->vertices)
        EXPECT_TRUE(handle->scene()) << "handles on the scene";

    // The same window is filled again for a second line. The id moves on by one, while the model
    // path and the dash length stay as they were last used.
    window->initForm(QPointF(0, 0), QPointF(10 / s(), 0));
    EXPECT_EQ(field<QLineEdit>(window.get(), "GreenbeltIdlineEdit")->text(), QString::number(bed->objectId() + 1));
    EXPECT_EQ(field<QLineEdit>(window.get(), "ModelPath")->text(), QStringLiteral("Models3D/它's/树.obj"))
        << "the window proposes the model of the object it made last";
    EXPECT_DOUBLE_EQ(field<QDoubleSpinBox>(window.get(), "lineModel_Length_2")->value(), 4) << "kept";
    window->close();

    ASSERT_TRUE(save());
    Scene3DState stored;
    // The callback accepts every number it is asked about, so no row is filtered out while
    // loading.
    ASSERT_TRUE(Scene3DTables::load(gDB, stored, [](int) { return true; }));
    ASSERT_FALSE(stored.flowerbeds.isEmpty());
    const FlowerbedRow row = stored.flowerbeds.last();
    EXPECT_EQ(row.id, bed->objectId());
    EXPECT_EQ(row.lineType, 2);
    EXPECT_EQ(row.modelPath, QStringLiteral("Models3D/它's/树.obj"));
    EXPECT_EQ(row.vertices.size(), bed->vertices.size());

    // The reload builds the network's objects again from the database, so from here on just the
    // stored rows are compared and bed is no longer used.
    reload();
    ASSERT_TRUE(save());
    Scene3DState again;
    ASSERT_TRUE(Scene3DTables::load(gDB, again, [](int) { return true; }));
    // Whole rows are compared, so a field that is lost, rounded or rescaled between load and save
    // shows up here.
    EXPECT_EQ(again.flowerbeds, stored.flowerbeds) << "reopened and saved again: the same rows";
}

TEST_F(FlowerbedWindows, CancelCreatesNothingAndReleasesOnlyBothFlags)
{
    auto window = openCreation(20);
    const int before = net().flowerbedItems().size();
    click(window.get(), "pushButton_4");
    EXPECT_EQ(net().flowerbedItems().size(), before);
    EXPECT_FALSE(window->isVisible());

    struct Case
    {
        bool first, second, released;
    };
    // The callback runs and the drawing flag is cleared when both flag pointers were given. With
    // one of them null, cancelling closes the window and leaves the caller's state alone.
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        bool drawing = true, line = true;
        int dropped = 0;
        window->initForm(
            QPointF(0, 0), QPointF(30, 0), c.first ? &drawing : nullptr, [&dropped] { ++dropped; },
            c.second ? &line : nullptr);
        click(window.get(), "pushButton_6");
        EXPECT_EQ(dropped, c.released ? 1 : 0);
        EXPECT_EQ(drawing, !(c.released));
        // A second cancel on the same window must not run the callback again, so the first one has
        // to let go of the flags or the callback.
        click(window.get(), "pushButton_6");
        EXPECT_EQ(dropped, c.released ? 1 : 0) << "released once";
    }
}

TEST_F(FlowerbedWindows, TheModelChoosersWritePathsBelowTheBaseFolder)
{
    auto window = openCreation(20);
    // Creates an object first, because the editor below needs one to show.
    click(window.get(), "pushButton");
    auto editor = std::make_unique<EditFlowerfed>();
    editor->setFlowerbed(lastBed());
    for (QWidget* w : {static_cast<QWidget*>(window.get()), static_cast<QWidget*>(editor.get())}) {
        QLineEdit* path = field<QLineEdit>(w, "ModelPath");
        path->setText(QStringLiteral("before"));
        // An empty path is what a cancelled file dialog returns; the field must then keep its
        // text.
        mGui->dialogs().pushPath(QString());
        click(w, "pushButton_Browse");
        EXPECT_EQ(path->text(), QStringLiteral("before")) << "a cancelled chooser changes nothing";
        // The base folder is cut from the chosen path, so the field holds a relative path that
        // still works when the installation moves.
        mGui->dialogs().pushPath(EditorFrame3D::baseFolder() + QStringLiteral("/Models3d/交通绿化/tree4.obj"));
        click(w, "pushButton_Browse");
        EXPECT_EQ(path->text(), QStringLiteral("Models3d/交通绿化/tree4.obj"));
    }
}

// Makes objects through the real creation window and opens the editor on them, so the editor's
// rules are tested on objects with the break points and defaults a user would get.
class FlowerbedEditor : public FlowerbedWindows
{
protected:
    // A row of models of 10.2 m at a spacing of 0.5 m, made through the creation window.
    gflowerbed* madeBed(double length = 10.2, double spacing = 0.5)
    {
        // The window is destroyed on return while the object lives on in the network, so the
        // returned pointer stays usable.
        auto window = openCreation(length);
        type(window.get(), "lineModel_space", spacing);
        click(window.get(), "pushButton");
        return lastBed();
    }
    std::unique_ptr<EditFlowerfed> openEditor(gflowerbed* bed)
    {
        auto editor = std::make_unique<EditFlowerfed>();
        editor->setVynNet(&net());
        editor->setFlowerbed(bed);
        return editor;
    }
};

TEST_F(FlowerbedEditor, LengthAndSpacingChangeByWholeMetresOnly)
{
    struct Case
    {
        const char* what;
        double startLength, startSpacing, length, spacing;
        double wantLength;
        int wantPoints;
    };
    // Old and new values are compared by whole metres. 10.2 and 10.8 both count as 10, so nothing
    // moves; 0.5 and 0.8 both count as 0, so the 22 points stay: the start, twenty at 0.5 m and
    // the end. From 0.8 to 2 the count changes: points at 0, 2, 4, 6, 8 and 10 remain, and the end
    // at 10.2 goes because 10 divides by 2.
    const Case cases[] = {
        {"10.2 to 10.8 keeps 10.2", 10.2, 3, 10.8, 3, 10.2, 5},
        {"10.2 to 11 moves the end", 10.2, 3, 11, 3, 11, 5},
        {"0.5 to 0.8 is not applied", 10.2, 0.5, 10.2, 0.8, 10.2, 22},
        {"0.8 to 2 is applied, and the end goes at 10 m", 10.2, 0.8, 10.2, 2, 10, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gflowerbed* bed = madeBed(c.startLength, c.startSpacing);
        ASSERT_TRUE(bed);
        auto editor = openEditor(bed);
        type(editor.get(), "GreenbeltLengthlineEdit_2", c.length);
        type(editor.get(), "lineModel_space_3", c.spacing);
        click(editor.get(), "pushButton");
        EXPECT_NEAR(bed->length(), c.wantLength, 1e-3);
        EXPECT_EQ(bed->vertices.size(), c.wantPoints);
        EXPECT_FALSE(editor->isVisible());
    }
}

TEST_F(FlowerbedEditor, TheTabFollowsTheKindAndTheConfirmedTabSetsIt)
{
    gflowerbed* bed = madeBed();
    ASSERT_TRUE(bed);
    struct Case
    {
        int kind, outer, inner;
        const char* confirm;
        int after;
    };
    // Kind 1 opens the first outer tab; 0 and 2 open the second one with its first or second inner
    // tab, and an unknown kind such as 7 lands on the dashed tab. On saving, the button decides
    // the kind, not the tab that was opened: pushButton stores 1, pushButton_3 stores 0 and
    // pushButton_5 stores 2.
    for (const Case& c : {Case{1, 0, 0, "pushButton_5", 2}, Case{0, 1, 0, "pushButton", 1},
                          Case{2, 1, 1, "pushButton_3", 0}, Case{7, 1, 1, "pushButton", 1}}) {
        SCOPED_TRACE(c.kind);
        bed->lineType = c.kind;
        bed->dashLength = 3;
        auto editor = openEditor(bed);
        EXPECT_EQ(field<QTabWidget>(editor.get(), "tabWidget")->currentIndex(), c.outer);
        if (c.outer == 1)
            EXPECT_EQ(field<QTabWidget>(editor.get(), "tabWidget_2")->currentIndex(), c.inner);
        // A dash length is typed in each round, also when another kind is confirmed, to show that
        // the 5 is then dropped and the object's 3 kept.
        type(editor.get(), "lineModel_Length_2", 5);
        click(editor.get(), c.confirm);
        EXPECT_EQ(bed->lineType, c.after);
        EXPECT_FLOAT_EQ(bed->dashLength, c.after == 2 ? 5 : 3) << "only a dashed save writes it";
    }
}

TEST_F(FlowerbedEditor, SizesAreShownInMetresClampedAndWrittenBack)
{
    gflowerbed* bed = madeBed();
    ASSERT_TRUE(bed);
    const double k = net().getKovaPtr();
    // Sizes are written to the object directly, in world units, because the creation window's own
    // fields would not let values beyond the range through.
    bed->modelLength = float(7 / s() / k);
    bed->modelHeight = float(2000 / s() / k); // beyond the field
    bed->modelWidth = float(150 / s() / k);   // beyond "高度"'s 99.99
    bed->colorR = 1;
    bed->colorG = 0.5f;
    bed->colorB = 0;
    auto editor = openEditor(bed);
    EXPECT_NEAR(field<QDoubleSpinBox>(editor.get(), "lineModel_Length")->value(), 7, 1e-6);
    EXPECT_NEAR(field<QDoubleSpinBox>(editor.get(), "lineModel_hight")->value(), 999, 1e-6);
    EXPECT_NEAR(field<QDoubleSpinBox>(editor.get(), "lineModel_width")->value(), 99.99, 1e-6);
    // The green part is 0.5 * 255 = 127.5, cut down to 127, which is 7f; rounding up would show
    // 80.
    EXPECT_EQ(field<QLineEdit>(editor.get(), "lineEdit")->text(), QStringLiteral("Selected Color: #ff7f00"));
    field<QLineEdit>(editor.get(), "lineEdit")->setText(QStringLiteral("no colon"));
    click(editor.get(), "pushButton_3");
    // Saving writes what the fields show, so a size beyond a field's range is cut to the limit
    // even if the user did not touch it: 150 m becomes 99.99 m and 2000 m becomes 999 m.
    EXPECT_NEAR(bed->modelWidth, 99.99 / s() / k, 1e-5);
    EXPECT_NEAR(bed->modelHeight, 999 / s() / k, 1e-4);
    EXPECT_FLOAT_EQ(bed->colorG, 0.5f) << "a field without a colour keeps the object's";
}

TEST_F(FlowerbedEditor, CancelWritesNothing)
{
    gflowerbed* bed = madeBed();
    ASSERT_TRUE(bed);
    auto editor = openEditor(bed);
    type(editor.get(), "GreenbeltWidthlineEdit_3", 4);
    field<QLineEdit>(editor.get(), "ModelPath")->clear();
    click(editor.get(), "pushButton_6");
    // The creation window's default width and model path are still there, although both fields
    // were changed before the cancel.
    EXPECT_FLOAT_EQ(bed->width(), 0.15f);
    EXPECT_EQ(bed->modelPath, QStringLiteral("Models3D/交通绿化/tree4.obj"));
}

// Drives the map tool by mouse events on the 2D view. The tool is the one the plug-in's action
// installs, so the link from action to tool to window is tested too.
class FlowerbedTool : public FlowerbedWindows
{
protected:
    void SetUp() override
    {
        FlowerbedWindows::SetUp();
        if (HasFatalFailure())
            return;
        gpView->resetTransform();
        gpView->scale(10, 10); // a view pixel is a tenth of a scene pixel
        // The plug-in's own tool, as its tool-bar action installs it.
        QAction* action = nullptr;
        for (QAction* a : mPlugin->mapToolActions())
            if (a->objectName() == QLatin1String("creatFlowerfed"))
                action = a;
        ASSERT_TRUE(action);
        EXPECT_EQ(action->text(), QStringLiteral("三维队列"));
        action->trigger();
        // The cast gives null if the view has another tool or none, so the next check proves what
        // the action installed.
        mTool = qobject_cast<gmaptooladdflowerbed*>(gpView->mapTool());
        ASSERT_TRUE(mTool) << "the action makes the array tool the view's map tool";
        EXPECT_EQ(mTool->type(), NetItemType::GFlowerfedType);
    }
    void TearDown() override
    {
        // Windows opened by the tool have no owner in the test, so they are deleted here, before
        // the network they point to is torn down. Those held by a unique_ptr in a test body are
        // already gone by now and cannot be deleted twice.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<CreatFlowerbedEdtor*>(window) || qobject_cast<EditFlowerfed*>(window))
                delete window;
        FlowerbedWindows::TearDown();
    }
    template <class W> QList<W*> windows() const
    {
        QList<W*> out;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<W*>(window))
                if (w->isVisible())
                    out << w;
        return out;
    }
    void clickAt(const QPointF& at, Qt::MouseButton button)
    {
        mGui->mouse(mTool, QEvent::MouseButtonPress, at, button, button);
        // On release Qt reports the buttons still held down, so the released one is missing from
        // that set.
        mGui->mouse(mTool, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    gmaptooladdflowerbed* mTool = nullptr; // the plug-in's
};

TEST_F(FlowerbedTool, RightDragsOpenTheCreationWindowForLongLinesOnly)
{
    struct Case
    {
        const char* what;
        QPointF from, to;
        Qt::MouseButton button;
        bool opens;
    };
    // The line must reach a minimum length on the plan: 0.6 m both ways is about 0.85 m and opens
    // nothing, and neither does a click without movement. Other buttons are left to the view.
    const Case cases[] = {
        {"a 30 m drag", {0, 0}, {30 / s(), 0}, Qt::RightButton, true},
        {"a right click", {0, 0}, {0, 0}, Qt::RightButton, false},
        {"a drag of 0.9 m", {0, 0}, {0.6 / s(), 0.6 / s()}, Qt::RightButton, false},
        {"a left drag", {0, 0}, {30 / s(), 0}, Qt::LeftButton, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mGui->mouse(mTool, QEvent::MouseButtonPress, c.from, c.button, c.button);
        mGui->mouse(mTool, QEvent::MouseMove, (c.from + c.to) / 2, Qt::NoButton, c.button);
        EXPECT_EQ(mTool->rubberLineShown(), c.button == Qt::RightButton) << "the rubber line while dragging";
        mGui->mouse(mTool, QEvent::MouseButtonRelease, c.to, c.button, Qt::NoButton);
        EXPECT_FALSE(mTool->rubberLineShown());
        EXPECT_EQ(windows<CreatFlowerbedEdtor>().size(), c.opens ? 1 : 0);
        for (CreatFlowerbedEdtor* window : windows<CreatFlowerbedEdtor>())
            window->close();
        // Deletions asked for with deleteLater wait for the event loop, which does not run here.
        // Sending them now gives the next case a clean list of windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FlowerbedTool, AVerticalLineIsMovedOffItsAxis)
{
    useScale(0.1);
    ASSERT_DOUBLE_EQ(s(), 0.1);
    // An end whose x or y lies almost level with the start is pushed 2e-4 pixels further to the
    // side it is already on: 5.00005 becomes 5.00025 and 4.99995 becomes 4.99975. An exact match
    // goes to the positive side. The last row does the same in y for a horizontal line.
    EXPECT_EQ(gmaptooladdflowerbed::separatedEnd({0, 0}, {0, 300}), QPointF(2e-4, 300));
    EXPECT_EQ(gmaptooladdflowerbed::separatedEnd({5, 0}, {5.00005, 300}), QPointF(5.00025, 300));
    EXPECT_EQ(gmaptooladdflowerbed::separatedEnd({5, 0}, {4.99995, 300}), QPointF(4.99975, 300));
    EXPECT_EQ(gmaptooladdflowerbed::separatedEnd({5, 7}, {3, 7}), QPointF(3, 7 + 2e-4));

    // The view maps to scene points through whole device pixels: a drag along one pixel column.
    const QPointF from = gpView->mapToScene(QPoint(100, 50));
    // 40 m at 0.1 m a pixel are 400 scene pixels, or 4000 device pixels at a view scale of 10.
    // Rounding up keeps the drag from falling short of 40 m, and the unchanged column 100 gives
    // both ends the same x.
    const QPointF to = gpView->mapToScene(QPoint(100, 50 + int(std::ceil(40 / s() * gpView->transform().m22()))));
    mGui->rightDrag(mTool, from, to);
    const QList<CreatFlowerbedEdtor*> opened = windows<CreatFlowerbedEdtor>();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(field<QLineEdit>(opened.first(), "Second_XlineEdit")->text(),
              FlowerbedTabs::coordinateText((from.x() + 2e-4) * s()));
    EXPECT_EQ(field<QLineEdit>(opened.first(), "Second_YlineEdit")->text(),
              FlowerbedTabs::coordinateText(to.y() * s()));
}

TEST_F(FlowerbedTool, ARightClickOnAnArrayObjectAddsAHandle)
{
    auto window = openCreation(40, QPointF(0, 0));
    type(window.get(), "lineModel_space", 15);
    flowerbed_editors_test::click(window.get(), "pushButton");
    gflowerbed* bed = lastBed();
    ASSERT_TRUE(bed);
    ASSERT_EQ(bed->vertices.size(), 4);
    // 2 cm beside the centre line, within the half width of 7.5 cm that the default 0.15 m gives,
    // so the click hits the object without lying on its axis.
    const QPointF onIt(7 / s(), 0.02 / s());
    clickAt(onIt, Qt::RightButton);
    EXPECT_EQ(bed->vertices.size(), 5);
    // The new handle goes between those at 0 and 15 m, at index 1, and not to the end of the list.
    // Its x may be a pixel off, while its y must be on the axis and not at the click.
    EXPECT_NEAR(bed->vertices.at(1)->scenePos().x(), 7 / s(), 1) << "on the centre line, nearest the click";
    EXPECT_NEAR(bed->vertices.at(1)->scenePos().y(), 0, 1e-6);
    clickAt(QPointF(7 / s(), 200 / s()), Qt::RightButton);
    EXPECT_EQ(bed->vertices.size(), 5) << "empty ground: nothing";
    EXPECT_TRUE(windows<CreatFlowerbedEdtor>().isEmpty());
}

TEST_F(FlowerbedTool, EditAndDeleteRequestsOfTheView)
{
    auto window = openCreation(40, QPointF(0, 0));
    flowerbed_editors_test::click(window.get(), "pushButton");
    gflowerbed* bed = lastBed();
    ASSERT_TRUE(bed);

    // The signal is emitted directly, standing for the view's own edit request, so this tests the
    // receiving side that opens the editor.
    emit gpView->forCustomerObjectEditor(bed);
    QList<EditFlowerfed*> editors = windows<EditFlowerfed>();
    ASSERT_EQ(editors.size(), 1);
    EXPECT_EQ(editors.first()->flowerbed(), bed);
    flowerbed_editors_test::click(editors.first(), "pushButton_del_2");
    // The editor is removed by a deferred deletion; without this call it would still exist at the
    // next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(windows<EditFlowerfed>().isEmpty()) << "the editor is deleted";
    EXPECT_FALSE(net().flowerbedItems().contains(bed));
    // The object is off the network's list and the scene but still a valid item, so the test may
    // go on reading it.
    EXPECT_FALSE(bed->scene());
    EXPECT_TRUE(bed->vertices.isEmpty()) << "its handles went with it";

    auto second = openCreation(40, QPointF(0, 0));
    flowerbed_editors_test::click(second.get(), "pushButton");
    gflowerbed* other = lastBed();
    ASSERT_TRUE(other);
    // The Delete key on the selected object, as the view reports it.
    gpScene->scene()->clearSelection();
    // The selection is cleared first so that Delete applies to this object alone.
    other->setSelected(true);
    // The view acts when the key is released, so a press event is not needed.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(gpView, &release);
    EXPECT_FALSE(net().flowerbedItems().contains(other));
    EXPECT_FALSE(other->scene());
    ASSERT_TRUE(save());
    Scene3DState stored;
    ASSERT_TRUE(Scene3DTables::load(gDB, stored, [](int) { return true; }));
    // Both objects are gone by now, one through the editor's button and one through the key, so
    // the table must be empty after the save.
    EXPECT_TRUE(stored.flowerbeds.isEmpty()) << "removed objects are not stored";
}

} // namespace flowerbed_editors_test
