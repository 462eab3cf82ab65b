// The link 3D features editor on the crossroads: the form's defaults and stored rows, what
// "确认" hands over and in which order (image entry, rows by side, lane-line switch), the sizes'
// units, removal of a switched-off side, and which image files it takes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include "EditRoad3D.h"
#include "EditorDialogs3D.h"
#include "EditorFrame3D.h"
#include "FileHelper.h"
#include "IConnector.h"
#include "ILane.h"
#include "ILink.h"
#include "NetInterface.h"
#include "Traffic3DFixture.h"

namespace edit_road3d_test {

using traffic3d_test::Traffic3DFixture;

// What the editor emitted, in order, as text ("texture Link 3 path 1", "load LaneID_7_1", ...).
struct Recorder
{
    // Comparing the whole list checks the order and also that no further recorded signal came.
    QStringList events;
    // Full copies of the rows, since the event text keeps only their keys and the tests also check
    // sizes, angles and kinds.
    QList<FromModelRow> rows;
    tKovaRI3droadTexture lastTexture;

    // Must run before the button is clicked. The lambdas hold this recorder's address and have no
    // context object, so the connections last as long as the editor; the recorder must stay alive
    // and in place while the editor can still emit.
    void listen(EditRoad3D& editor)
    {
        QObject::connect(&editor, &EditRoad3D::Loadroad3Dtexture, [this](tKovaRI3droadTexture t, bool apply) {
            lastTexture = t;
            // The last digit is the apply flag, which the image test reads by looking for an
            // ending of " 1".
            events << QStringLiteral("texture %1 %2 %3").arg(t.type).arg(t.id).arg(apply ? 1 : 0);
        });
        QObject::connect(&editor, &EditRoad3D::BasefromModeloadModel, [this](FromModelRow row) {
            rows << row;
            events << QStringLiteral("load ") + row.objectKey;
        });
        QObject::connect(&editor, &EditRoad3D::removeBasefromModel,
                         [this](int id) { events << QStringLiteral("remove %1").arg(id); });
        QObject::connect(&editor, &EditRoad3D::updateDrawLaneLine, [this](bool draw, int link) {
            events << QStringLiteral("lanelines %1 %2").arg(draw ? 1 : 0).arg(link);
        });
    }
};

template <typename T>
T* child(QWidget& window, const char* name)
{
    // A missing control is recorded as a failure and returned as null, so callers that can go on
    // without it test the pointer.
    T* found = window.findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(found) << name;
    return found;
}

class EditRoad3DTest : public Traffic3DFixture
{
protected:
    ILane* firstLane() { return gpKovaInterface->netInterface()->links().first()->lanes().first(); }
};

// Pins the form's defaults, then shows that they are proposals only: with no side checked,
// confirming hands over no row.
TEST_F(EditRoad3DTest, ALaneWithoutRowsShowsTheStreetLampAndConfirmingMakesNoRow)
{
    EditRoad3D editor(&net());
    Recorder recorder;
    recorder.listen(editor);
    ILane* lane = firstLane();
    editor.setRoadElement(lane, nullptr, QString());
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("路段面域三维特征编辑"));
    EXPECT_EQ(child<QLineEdit>(editor, "lineEdit_ItemID")->text(), QString::number(lane->id()));
    struct Field
    {
        const char* name;
        double value;
    } fields[] = {{"lineEdit_ModelLenght", 10},         {"lineEdit_centerModelWidth", 10},
                  {"lineEdit_rightModelHeight", 10},    {"lineEdit_ModelAngleX", 0},
                  {"lineEdit_centerStareDistance", 5},  {"lineEdit_rightEndDistance", 5},
                  {"lineEdit_centerModel_Distance", 20}};
    // The pointer test lets the remaining fields be compared after one is missing.
    for (const Field& f : fields)
        if (auto* box = child<QDoubleSpinBox>(editor, f.name))
            EXPECT_DOUBLE_EQ(box->value(), f.value) << f.name;
    EXPECT_EQ(child<QLineEdit>(editor, "lineEdit_rightModel_Path")->text(),
              QStringLiteral("Models3D/_系统模型/路灯/路灯.obj"));
    for (const char* box : {"checkBox_LeftLine", "checkBox_CenterLine", "checkBox_RightLine"})
        EXPECT_FALSE(child<QCheckBox>(editor, box)->isChecked()) << box;
    // This box is the lane-line switch. It is on for a link that is not in the list of links
    // without lane lines.
    EXPECT_TRUE(child<QCheckBox>(editor, "checkBox")->isChecked());

    child<QPushButton>(editor, "pushButton_on")->click();
    // The image entry is handed over even with no image, with apply 0. No row follows because no
    // side is checked, and no lane-line event because the switch was not changed.
    EXPECT_EQ(recorder.events, QStringList{QStringLiteral("texture Link %1 0").arg(lane->link()->id())});
    EXPECT_FALSE(editor.isVisible());
}

// Takes two sides through a full round: typed, handed over, saved, reloaded, shown again, and one
// of them removed.
TEST_F(EditRoad3DTest, RowsAreHandedOverCentreFirstInTheNetworksUnitsAndComeBackAsTyped)
{
    ILane* lane = firstLane();
    Recorder recorder;
    {
        EditRoad3D editor(&net());
        recorder.listen(editor);
        // The recorder only notes the rows. This second connection puts them into the network,
        // where the save and the later id lookup need them.
        QObject::connect(&editor, &EditRoad3D::BasefromModeloadModel,
                         [this](FromModelRow row) { net().addFromModel(row); });
        editor.setRoadElement(lane, nullptr, QString());
        // Left is checked before centre, yet the centre row must come out first, so the order
        // cannot come from the clicks.
        child<QCheckBox>(editor, "checkBox_LeftLine")->setChecked(true);
        child<QCheckBox>(editor, "checkBox_CenterLine")->setChecked(true);
        // The three values typed differ from the defaults 10, 0 and 20, so a value that was not
        // taken over would show.
        child<QDoubleSpinBox>(editor, "lineEdit_centerModelLenght")->setValue(12.5);
        child<QDoubleSpinBox>(editor, "lineEdit_centerModelAngleY")->setValue(90);
        child<QDoubleSpinBox>(editor, "lineEdit_centerModel_Distance")->setValue(15);
        child<QPushButton>(editor, "pushButton_on")->click();
    }
    // The key ends in the side's number, 1 for centre and 0 for left, the same number the row
    // carries in its kinds.
    const QString centre = QStringLiteral("LaneID_%1_1").arg(lane->id()), left = QStringLiteral("LaneID_%1_0").arg(lane->id());
    EXPECT_EQ(recorder.events, (QStringList{QStringLiteral("texture Link %1 0").arg(lane->link()->id()),
                                            QStringLiteral("load ") + centre, QStringLiteral("load ") + left}));
    ASSERT_EQ(recorder.rows.size(), 2);
    const FromModelRow& c = recorder.rows.first();
    EXPECT_EQ(c.kinds, QList<int>{1});
    EXPECT_EQ(recorder.rows.at(1).kinds, QList<int>{0});
    // Scene scale times world factor gives the metres in one world unit. If that were 75, the 12.5
    // m length would be stored as 12.5 / 75 = 0.167.
    const double sk = EditorFrame3D::sceneScale() * double(EditorFrame3D::worldFactor(&net()));
    EXPECT_FLOAT_EQ(c.scaleX, float(12.5 / sk));
    EXPECT_FLOAT_EQ(c.scaleY, float(10 / sk));
    // Unlike the sizes, the spacing and the angle are handed over as typed, without conversion.
    EXPECT_FLOAT_EQ(c.modelDistance, 15);
    EXPECT_FLOAT_EQ(c.angle, 90);
    EXPECT_EQ(c.euler, QVector3D(0, 90, 0));
    ASSERT_EQ(net().state().modelSeries.size(), 2);

    // Saved, reopened and shown again: the same values; unchecking a side removes its row.
    ASSERT_TRUE(save());
    reload();
    EditRoad3D again(&net());
    Recorder second;
    second.listen(again);
    again.setRoadElement(lane, nullptr, QString());
    EXPECT_TRUE(child<QCheckBox>(again, "checkBox_CenterLine")->isChecked());
    // The length was divided into a float and multiplied back, so it is compared with a small
    // tolerance; the spacing was never converted and must come back exact.
    EXPECT_NEAR(child<QDoubleSpinBox>(again, "lineEdit_centerModelLenght")->value(), 12.5, 0.005);
    EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>(again, "lineEdit_centerModel_Distance")->value(), 15);
    EXPECT_FALSE(child<QCheckBox>(again, "checkBox_RightLine")->isChecked());
    child<QCheckBox>(again, "checkBox_LeftLine")->setChecked(false);
    child<QPushButton>(again, "pushButton_on")->click();
    // Left was handed over second, so its row is at index 1. The test connects this editor to the
    // recorder only, not to the network, so the row can still be read after its removal was
    // announced.
    const int leftId = net().state().modelSeries.at(1).id;
    // Index 0 holds the image entry, so the row events start at 1.
    EXPECT_EQ(second.events.at(1), QStringLiteral("load ") + centre);
    EXPECT_EQ(second.events.at(2), QStringLiteral("remove %1").arg(leftId));
}

// Gives each path to a fresh editor as the stored image entry and reads the apply flag that
// confirming hands over.
TEST_F(EditRoad3DTest, TheImageEntryTakesExistingImagesOfTheChoosersKindsInAnyCase)
{
    const QString folder = FileHelper::models3dDir() + QStringLiteral("/材质纹理/测试");
    QDir().mkpath(folder);
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Each file gets PNG data whatever its name, so d.gif is a readable image and can be refused
    // only for its suffix.
    for (const char* name : {"a.png", "b.bmp", "c.PNG", "d.gif"})
        ASSERT_TRUE(image.save(folder + QLatin1Char('/') + QLatin1String(name), "PNG")); // the suffix decides
    // The path starts with the model folder's own name, which makes it relative to the folder
    // above it.
    const QString relative = QFileInfo(FileHelper::models3dDir()).fileName() + QStringLiteral("/材质纹理/测试/");
    struct Case
    {
        // lane picks a lane or a connector as the element edited, and apply is the flag expected.
        // The refused rows are a wrong suffix, a missing file, a folder that exists but is no
        // file, and an empty entry.
        QString typed;
        bool lane;
        bool apply;
    } cases[] = {
        {relative + QStringLiteral("a.png"), true, true},
        {relative + QStringLiteral("b.bmp"), true, true},   // the chooser offers bmp
        {relative + QStringLiteral("c.PNG"), false, true},  // a capital suffix, on a connector
        {folder + QStringLiteral("/a.png"), false, true},   // absolute, as the chooser writes it
        {relative + QStringLiteral("d.gif"), true, false},
        {relative + QStringLiteral("none.png"), true, false},
        {relative, true, false},
        {QString(), true, false},
    };
    IConnector* connector = gpKovaInterface->netInterface()->connectors().first();
    for (const Case& c : cases) {
        EditRoad3D editor(&net());
        Recorder recorder;
        recorder.listen(editor);
        editor.setRoadElement(c.lane ? firstLane() : nullptr, c.lane ? nullptr : connector, c.typed);
        child<QPushButton>(editor, "pushButton_on")->click();
        // A refused image still produces its one event, with apply 0 and an empty path. The
        // assertion also guards the first() below.
        ASSERT_EQ(recorder.events.size(), 1) << c.typed.toStdString();
        EXPECT_EQ(recorder.events.first().endsWith(QLatin1String(" 1")), c.apply) << c.typed.toStdString();
        EXPECT_EQ(recorder.lastTexture.path, c.apply ? c.typed : QString());
        EXPECT_EQ(recorder.lastTexture.type, c.lane ? QStringLiteral("Link") : QStringLiteral("Connector"));
        // For a lane the entry names the link it belongs to, not the lane.
        EXPECT_EQ(recorder.lastTexture.id, c.lane ? int(firstLane()->link()->id()) : int(connector->id()));
    }
    // The image chooser writes the chosen file's full path.
    editors3d_test::EditorDialogs3D dialogs;
    // From here on the file dialog is answered with this path, so the click on the browse button
    // returns without waiting for a user.
    dialogs.answerPath = folder + QStringLiteral("/b.bmp");
    EditRoad3D editor(&net());
    editor.setRoadElement(firstLane(), nullptr, QString());
    child<QPushButton>(editor, "pushButton_TextureBrowse")->click();
    EXPECT_EQ(child<QLineEdit>(editor, "lineEdit_TextureFile")->text(), QDir::cleanPath(folder + QStringLiteral("/b.bmp")));
}

TEST_F(EditRoad3DTest, TheLaneLineSwitchChangesTheListOnlyWhenItDiffers)
{
    const int link = int(firstLane()->link()->id());
    // A reference into the network's state, so each check below sees the list as the last confirm
    // left it.
    QList<int>& hidden = net().state().linksWithoutLaneLines;
    hidden.clear();
    // Opens a new editor each time, so the switch starts from the stored list, and drops the image
    // entry that comes first. What remains is empty when nothing was switched.
    const auto confirm = [&](bool checked) {
        EditRoad3D editor(&net());
        Recorder recorder;
        recorder.listen(editor);
        editor.setRoadElement(firstLane(), nullptr, QString());
        child<QCheckBox>(editor, "checkBox")->setChecked(checked);
        child<QPushButton>(editor, "pushButton_on")->click();
        return recorder.events.mid(1);
    };
    // The calls build on each other: off adds the link, off again does nothing, on takes it out,
    // on again does nothing.
    EXPECT_EQ(confirm(false), QStringList{QStringLiteral("lanelines 0 %1").arg(link)});
    EXPECT_EQ(hidden, QList<int>{link});
    EXPECT_TRUE(confirm(false).isEmpty());
    {
        EditRoad3D editor(&net());
        editor.setRoadElement(firstLane(), nullptr, QString());
        EXPECT_FALSE(child<QCheckBox>(editor, "checkBox")->isChecked()) << "shown as stored";
    }
    EXPECT_EQ(confirm(true), QStringList{QStringLiteral("lanelines 1 %1").arg(link)});
    EXPECT_TRUE(hidden.isEmpty());
    EXPECT_TRUE(confirm(true).isEmpty());
    // A connector's editor never touches the list, nor has a centre row.
    EditRoad3D editor(&net());
    Recorder recorder;
    recorder.listen(editor);
    editor.setRoadElement(nullptr, gpKovaInterface->netInterface()->connectors().first(), QString());
    // Both controls are set to what would cause an extra event for a lane; for the connector only
    // the image entry may come out.
    child<QCheckBox>(editor, "checkBox")->setChecked(false);
    child<QCheckBox>(editor, "checkBox_CenterLine")->setChecked(true);
    child<QPushButton>(editor, "pushButton_on")->click();
    EXPECT_EQ(recorder.events.size(), 1);
    EXPECT_TRUE(hidden.isEmpty());
}

} // namespace edit_road3d_test
