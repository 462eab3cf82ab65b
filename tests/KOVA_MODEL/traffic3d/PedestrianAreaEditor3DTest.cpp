// The pedestrian-area 3D features editor: the picked areas listed in order, the defaults, the
// keys of obstacle and walkable areas, what "确认" hands over and in which order, the units of
// the sizes and spacings, and where the view then places the two rows' models.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "EditorFrame3D.h"
#include "FromModels3D.h"
#include "NetInterface.h"
#include "Traffic3DFixture.h"
#include "editPersonSurface3D.h"

namespace pedestrian_area_editor3d_test {

using traffic3d_test::Traffic3DFixture;

// Puts the three signals into one list of texts, because separate lists would lose the order
// between a texture, a load and a remove. The full rows are kept beside it for checks on their
// values. The lambdas hold a plain pointer to this object, so it must not be moved after listen()
// and must be alive whenever the editor emits.
struct Recorder
{
    QStringList events;
    QList<FromModelRow> rows;
    void listen(editPersonSurface3D& editor)
    {
        QObject::connect(&editor, &editPersonSurface3D::Loadroad3Dtexture, [this](tKovaRI3droadTexture t, bool apply) {
            // The apply flag is written as 1 or 0, so area 12 handed over with apply false reads
            // "texture PedAres 12 0".
            events << QStringLiteral("texture %1 %2 %3").arg(t.type).arg(t.id).arg(apply ? 1 : 0);
        });
        QObject::connect(&editor, &editPersonSurface3D::BasefromModeloadModel, [this](FromModelRow row) {
            rows << row;
            events << QStringLiteral("load ") + row.objectKey;
        });
        QObject::connect(&editor, &editPersonSurface3D::removeBasefromModel,
                         [this](int id) { events << QStringLiteral("remove %1").arg(id); });
    }
};

// Looks a widget up by object name and type. A miss is reported but does not stop the test, so the
// caller gets null and has to check it where a missing field should not crash the run.
template <typename T>
T* child(QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(found) << name;
    return found;
}

// A square of the given side (metres) at the origin, in world units.
PedestrianArea3DRecord square(long id, bool obstacle, double metres, float k)
{
    // Metres are divided by the metres a scene pixel, then by the pixels a world unit. With 0.5 m
    // a pixel and k = 10, 50 m would be 100 pixels and so 10 world units.
    const float side = float(metres / EditorFrame3D::sceneScale() / double(k));
    return {id, obstacle, {QVector3D(0, 0, 0), QVector3D(side, 0, 0), QVector3D(side, 0, side), QVector3D(0, 0, side)}};
}

// Fills in the id, the obstacle flag and the outline, which is enough for the placements asked for
// below; triangles and colour keep their defaults.
PedestrianSurface3D surfaceOf(const PedestrianArea3DRecord& area)
{
    PedestrianSurface3D s;
    s.regionId = area.id;
    s.obstacle = area.obstacle;
    s.outline = area.outline;
    return s;
}

// The grid row of the named field in its tab (of the cell holding it, for a model path).
int rowOf(QWidget& window, const char* name)
{
    QWidget* widget = child<QWidget>(window, name);
    if (!widget)
        return -1;
    // Climbs from the widget towards the window until a parent's grid layout holds the current
    // widget directly. A path field sits inside a cell widget, so the grid knows the cell and not
    // the field. Without any such grid the result is -1.
    for (QWidget* w = widget; w && w != &window; w = w->parentWidget()) {
        auto* grid = w->parentWidget() ? qobject_cast<QGridLayout*>(w->parentWidget()->layout()) : nullptr;
        const int index = grid ? grid->indexOf(w) : -1;
        if (index >= 0) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            return row;
        }
    }
    return -1;
}

// Compares neighbours in each list, so five names give four checks, and together these fix the
// whole order.
TEST(PedestrianAreaEditor3D, EachTabListsItsRowsInTheFormsOrder)
{
    // The border tab starts with its model, spacing and switch; the inside tab ends with them.
    const std::vector<std::vector<const char*>> tabs = {
        {"lineEdit_Model_Path", "lineEdit_Model_Distance", "checkBox_LeftLine", "lineEdit_ModelLenght",
         "lineEdit_ModelAngleX"},
        {"lineEdit_centerModelLenght", "lineEdit_centerModelAngleX", "lineEdit_centerModel_Distance",
         "lineEdit_centerModel_Path", "checkBox_CenterLine"},
    };
    // No network is needed here, since the test looks at the layout alone.
    editPersonSurface3D editor(nullptr);
    for (const auto& names : tabs) {
        for (size_t k = 1; k < names.size(); ++k) {
            SCOPED_TRACE(std::string(names[k - 1]) + " above " + names[k]);
            const int above = rowOf(editor, names[k - 1]), below = rowOf(editor, names[k]);
            // A field that is not found has row -1, which would count as above any real row; this
            // check keeps such a miss from passing the comparison below.
            EXPECT_GE(above, 0);
            EXPECT_LT(above, below);
        }
    }
}

TEST_F(Traffic3DFixture, ThePickedAreasAreListedInOrderAndAnAreaWithoutRowsShowsTheDefaults)
{
    const float k = net().getKovaPtr();
    editPersonSurface3D editor(&net());
    Recorder recorder;
    recorder.listen(editor);
    // The areas go in as 12, 5 and are expected back as 5, 12, so the texture "x.png" has to
    // follow its id and not its position in the list.
    editor.setPedestrianAreas({{12, QString()}, {5, QStringLiteral("x.png")}},
                              {square(12, false, 50, k), square(5, true, 50, k)});
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("行人面域三维特征编辑"));
    QComboBox* areas = child<QComboBox>(editor, "comboBox");
    ASSERT_EQ(areas->count(), 2);
    EXPECT_EQ(areas->itemText(0), QStringLiteral("5"));
    EXPECT_EQ(areas->itemText(1), QStringLiteral("12"));
    EXPECT_EQ(child<QLineEdit>(editor, "lineEdit_TextureFile")->text(), QStringLiteral("x.png"));
    // The key is made of the id, 1 for an obstacle or 0 for a walkable area, and the row: 0 for
    // the border, 1 for the inside. It follows the area chosen in the combo box, which is why the
    // index is changed before the next key is read.
    EXPECT_EQ(editor.areaKey(0), QStringLiteral("PedAresID_5_1_0")) << "an obstacle";
    areas->setCurrentIndex(1);
    EXPECT_EQ(editor.areaKey(1), QStringLiteral("PedAresID_12_0_1"));
    EXPECT_TRUE(child<QLineEdit>(editor, "lineEdit_TextureFile")->text().isEmpty());
    struct Field
    {
        const char* name;
        double value;
    } fields[] = {{"lineEdit_Model_Distance", 20},       {"lineEdit_ModelLenght", 10},
                  {"lineEdit_centerModelWidth", 10},     {"lineEdit_centerModel_Distance", 10},
                  {"lineEdit_centerModel_YDistance", 10}, {"lineEdit_centerModelAngleZ", 0}};
    for (const Field& f : fields)
        if (auto* box = child<QDoubleSpinBox>(editor, f.name))
            EXPECT_DOUBLE_EQ(box->value(), f.value) << f.name;
    EXPECT_TRUE(child<QLineEdit>(editor, "lineEdit_centerModel_Path")->text().endsWith(QStringLiteral("/_系统模型/路灯/路灯.obj")));
    EXPECT_FALSE(child<QCheckBox>(editor, "checkBox_LeftLine")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(editor, "checkBox_CenterLine")->isChecked());
    // With both switches off and no stored rows there is nothing to load or remove, so the texture
    // of the area now chosen, 12, is the single event.
    child<QPushButton>(editor, "pushButton_on")->click();
    EXPECT_EQ(recorder.events, QStringList{QStringLiteral("texture PedAres 12 0")});
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(Traffic3DFixture, BothRowsAreHandedOverInsideFirstAndTheViewPlacesThemOnTheArea)
{
    const float k = net().getKovaPtr();
    // A square of 100 m and a little more (the grid's last column exactly on the edge is a matter
    // of rounding) with 10 m models every 10 m inside: 7 x 7; a 25 m square's border every 20 m.
    const PedestrianArea3DRecord big = square(3, false, 100.5, k), small = square(4, false, 25, k);
    Recorder recorder;
    editPersonSurface3D editor(&net());
    recorder.listen(editor);
    // Stores each row in the network as it is handed over; the second window further down depends
    // on finding them there.
    QObject::connect(&editor, &editPersonSurface3D::BasefromModeloadModel,
                     [this](FromModelRow row) { net().addFromModel(row); });
    editor.setPedestrianAreas({{3, QString()}}, {big});
    child<QCheckBox>(editor, "checkBox_CenterLine")->setChecked(true);
    child<QCheckBox>(editor, "checkBox_LeftLine")->setChecked(true);
    // The border spacing is entered in scene pixels, so 20 m is divided by the scene scale; at 0.5
    // m a pixel that would be 40. The inside spacing is entered in metres instead.
    child<QDoubleSpinBox>(editor, "lineEdit_Model_Distance")->setValue(20 / EditorFrame3D::sceneScale());
    child<QPushButton>(editor, "pushButton_on")->click();
    EXPECT_EQ(recorder.events, (QStringList{QStringLiteral("texture PedAres 3 0"), QStringLiteral("load PedAresID_3_0_1"),
                                            QStringLiteral("load PedAresID_3_0_0")}));
    ASSERT_EQ(recorder.rows.size(), 2);
    const FromModelRow inside = recorder.rows.at(0), border = recorder.rows.at(1);
    // Metres in one world unit: the inside row's sizes and spacings are divided by it. At 0.5 m a
    // pixel and k = 10 it would be 5, making 10 m into 2 world units.
    const double sk = EditorFrame3D::sceneScale() * double(k);
    EXPECT_FLOAT_EQ(inside.modelDistance, float(10 / sk));
    EXPECT_FLOAT_EQ(inside.endDistance, float(10 / sk));
    EXPECT_FLOAT_EQ(inside.scaleX, float(10 / sk));
    EXPECT_EQ(inside.kinds, QList<int>{1});
    EXPECT_EQ(border.kinds, QList<int>{0});

    NetInterface* network = gpKovaInterface->netInterface();
    const QList<ModelPlacement> grid = FromModels3D::placements(inside, network, {}, {surfaceOf(big)}, k);
    EXPECT_EQ(grid.size(), 49);
    // A placement has its height in z, while the outlines above lie in x-z with their height in y.
    for (const ModelPlacement& p : grid)
        EXPECT_FLOAT_EQ(p.position.z(), 0) << "at height 0";
    // The same border row under the key of area 4, to match the one surface passed with it.
    FromModelRow ring = border;
    ring.objectKey = QStringLiteral("PedAresID_4_0_0");
    // One model for each 25 m side at a spacing of 20 m.
    EXPECT_EQ(FromModels3D::placements(ring, network, {}, {surfaceOf(small)}, k).size(), 4);
    // 60 m is longer than a side but shorter than the 100 m all the way round. That no model is
    // placed shows that the spacing is not carried on round the corners.
    ring.modelDistance = float(60 / EditorFrame3D::sceneScale());
    EXPECT_TRUE(FromModels3D::placements(ring, network, {}, {surfaceOf(small)}, k).isEmpty());

    // A second window for the area finds both rows by key and updates them; unchecked, removes.
    ASSERT_EQ(net().state().modelSeries.size(), 2);
    editPersonSurface3D again(&net());
    Recorder second;
    second.listen(again);
    QObject::connect(&again, &editPersonSurface3D::BasefromModeloadModel,
                     [this](FromModelRow row) { net().addFromModel(row); });
    again.setPedestrianAreas({{3, QString()}}, {big});
    EXPECT_TRUE(child<QCheckBox>(again, "checkBox_CenterLine")->isChecked());
    // The stored spacing is a float in world units and is turned back into metres for the field,
    // hence the tolerance.
    EXPECT_NEAR(child<QDoubleSpinBox>(again, "lineEdit_centerModel_Distance")->value(), 10, 0.005);
    child<QCheckBox>(again, "checkBox_LeftLine")->setChecked(false);
    child<QPushButton>(again, "pushButton_on")->click();
    // The inside row is updated in place under its key. The removal of the border row goes out as
    // a signal that this test merely records, so the row is still in the state and its id can be
    // read on the next line; it is at index 1 because it was added second.
    EXPECT_EQ(net().state().modelSeries.size(), 2) << "no new row";
    EXPECT_EQ(second.events.last(), QStringLiteral("remove %1").arg(net().state().modelSeries.at(1).id));
}

} // namespace pedestrian_area_editor3d_test
