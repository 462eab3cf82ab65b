// The worked cases of the 3D object windows on the sample crossroads: the id each creation window
// proposes, the units between the forms (metres) and the objects (world units) at several network
// scales (the world factor k follows the scale at load), the surface window's warning, the open
// flag, the remembered files and what the editors leave alone.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>

#include "Configuration.h"
#include "Creat3dBaseSurface.h"
#include "Creat3dPoint.h"
#include "CreatViable.h"
#include "Edit3dBaseFace.h"
#include "EditViable.h"
#include "EditorDialogs3D.h"
#include "GBaseSurface.h"
#include "GLane.h"
#include "GLink.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "KovaGlobals.h"
#include "Net.h"
#include "Traffic3DFixture.h"
#include "edit3dPoint.h"
#include "gDatumMark.h"
#include "gviable.h"

namespace editors3d_cases_test {

using editors3d_test::EditorDialogs3D;
using traffic3d_test::Traffic3DFixture;

// Runs the creation and edit windows for single objects, surfaces and pillars on the loaded
// crossroads and compares what the forms show with what the network then holds. Forms speak
// metres, the plan scene pixels and stored rows mostly world units: metres divided by the scale s
// give pixels, and those divided by the world factor k give world units. Since k is fixed at load,
// a test that needs another scale sets it and reloads before it opens a window or picks up a road.
// The scale is part of the global network configuration, so it is remembered at set-up and put
// back at the end.
class Editors3DCases : public Traffic3DFixture
{
protected:
    void SetUp() override
    {
        Traffic3DFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // asked for here before the configuration is used.
        if (!HasFatalFailure())
            mScale = gNet.config()->scale;
    }
    void TearDown() override
    {
        // The configuration can be missing when set-up failed. The scale goes back before the base
        // class takes the fixture down.
        if (gNet.config())
            gNet.config()->scale = mScale;
        Traffic3DFixture::TearDown();
    }
    // The network scale s, and k as a load at that scale gives it.
    float useScale(double s)
    {
        // Setting the scale alone leaves k as it was; the reload works it out again. Callers must
        // use the returned k and not one from an earlier scale.
        gNet.config()->scale = s;
        reload();
        return net().getKovaPtr();
    }
    template <typename W> static W* field(QWidget* window, const char* objectName)
    {
        // Looks up by name and type. A miss is reported with the name, but the null pointer is
        // still returned, and the two helpers below use it directly.
        W* w = window->findChild<W*>(QLatin1String(objectName));
        EXPECT_TRUE(w) << objectName;
        return w;
    }
    static QString text(QWidget* window, const char* objectName)
    {
        return field<QLineEdit>(window, objectName)->text();
    }
    static void click(QWidget* window, const char* objectName) { field<QPushButton>(window, objectName)->click(); }

    double mScale = 1;
};

// Puts the same ids into all three lists and reads what each window proposes.
TEST_F(Editors3DCases, EveryCreationWindowProposesTheLargestIdPlusOne)
{
    struct Case
    {
        QList<int> ids; // in list order
        int point, surface, pillar;
    };
    // For 4, 2 the answer is 4 + 1 = 5; the last id plus one would give 3, and so would the count
    // plus one.
    const Case cases[] = {
        {{}, 1, 1, 0}, // the first pillar is 0
        {{0, 1, 2}, 3, 3, 3},
        {{4, 2}, 5, 5, 5},    // the last one is not the largest
        {{9, 5}, 10, 10, 10}, // ids never repeat
    };
    // The windows are kept across the rows, so each initForm has to work out the id afresh rather
    // than keep the one proposed before.
    Creat3dPoint point;
    point.setVynNet(&net());
    Creat3dBaseSurface surface;
    surface.setVynNet(&net());
    CreatViable pillar;
    pillar.setVynNet(&net());
    GLane* lane = gpScene->mlGLink.first()->mlGLane.first();
    for (const Case& c : cases) {
        net().state().datumMarks.clear();
        net().state().surfaces.clear();
        net().state().pillars.clear();
        for (int id : c.ids) {
            // Only the ids matter, so the other fields keep their defaults. Rows are added to the
            // state without any plan item, so the proposals must come from the rows.
            DatumMarkRow mark;
            mark.id = id;
            net().state().datumMarks << mark;
            BaseSurfaceRow face;
            face.id = id;
            net().state().surfaces << face;
            ViableRow pier;
            pier.id = id;
            net().state().pillars << pier;
        }
        point.initForm(QVector3D());
        EXPECT_EQ(text(&point, "lineEdit_ID"), QString::number(c.point));
        EXPECT_EQ(text(&point, "lineEdit_Name"), QString::number(c.point));
        // A single object's model name is the bare id, while a surface's gets the prefix "Model_".
        EXPECT_EQ(text(&point, "lineEdit_ModelName"), QString::number(c.point));
        surface.initForm(nullptr);
        EXPECT_EQ(text(&surface, "lineEdit_BaseSurfaceID"), QString::number(c.surface));
        EXPECT_EQ(text(&surface, "lineEdit_BaseSurfaceName"), QString::number(c.surface));
        EXPECT_EQ(text(&surface, "lineEdit_ModelName"), QStringLiteral("Model_%1").arg(c.surface));
        pillar.initForm(QPointF(1, 2), lane);
        EXPECT_EQ(text(&pillar, "lineEditViableId"), QString::number(c.pillar));
        EXPECT_EQ(text(&pillar, "lineEdit_ViableName"), QString::number(c.pillar));
    }
    point.close();
    surface.close();
    pillar.close();
}

// Creates an object from metres, checks the row and the marker, then edits only its height.
TEST_F(Editors3DCases, ASingleObjectsUnitsFollowTheScaleAndTheWorldFactor)
{
    struct Case
    {
        double s;
        float x, y, z;         // form metres
        // marker is the exact place on the plan; point is the whole-pixel position the object
        // reports as its centre.
        QPointF marker, point; // scene pixels
    };
    // In the second row 12.34 m / 0.1 gives 123.4 pixels, and -0.05 m to the north gives 0.5
    // pixels down the scene. The marker keeps both fractions; the centre drops them to 123 and 0.
    const Case cases[] = {
        {0.1, 12.5f, 4, 2, QPointF(125, -40), QPointF(125, -40)},
        {0.1, 12.34f, -0.05f, 0, QPointF(123.4, 0.5), QPointF(123, 0)},
        {0.5, 10, 10, 1, QPointF(20, -20), QPointF(20, -20)},
    };
    for (const Case& c : cases) {
        // Read again for each row, because k changes with the scale.
        const float k = useScale(c.s);
        Creat3dPoint dialog;
        dialog.setVynNet(&net());
        dialog.show();
        dialog.initForm(QVector3D(c.x, c.y, c.z));
        field<QDoubleSpinBox>(&dialog, "model_Length")->setValue(10);
        click(&dialog, "pushButton_on");
        ASSERT_FALSE(net().datumMarkItems().isEmpty());
        gDatumMark* mark = net().datumMarkItems().last();
        // A reference to the mark's own row, so the checks after the edit below see the new values
        // without fetching it again.
        const DatumMarkRow& row = mark->row();
        // The form's axes are turned for the 3D world: x stays x, the height z becomes the world's
        // y, and the form's y, pointing north, becomes minus z. At s = 0.1 the first row's x is
        // 12.5 / 0.1 / k = 125 / k.
        EXPECT_NEAR(row.position.x(), c.x / c.s / k, 1e-4) << c.s;
        EXPECT_NEAR(row.position.y(), c.z / c.s / k, 1e-4) << c.s;
        EXPECT_NEAR(row.position.z(), -c.y / c.s / k, 1e-4) << c.s;
        EXPECT_NEAR(row.modelLength, 10 / c.s / k, 1e-4) << c.s;
        EXPECT_NEAR(mark->anchor()->scenePos().x(), c.marker.x(), 1e-3);
        EXPECT_NEAR(mark->anchor()->scenePos().y(), c.marker.y(), 1e-3);
        EXPECT_DOUBLE_EQ(mark->anchor()->mRadius, 1.0);
        EXPECT_EQ(mark->centre(), c.point);

        // The editor shows the whole-pixel plan position and the height; a save of the height
        // leaves the plan alone.
        edit3dPoint editor;
        editor.setVynNet(&net());
        editor.setDatumMark(mark);
        // The editor works from the whole pixels: 123 * 0.1 shows 12.3, not the 12.34 typed at
        // creation.
        EXPECT_EQ(text(&editor, "model_3D_X"), EditorFrame3D::formatNumber(c.point.x() * c.s));
        EXPECT_EQ(text(&editor, "model_3D_Y"), EditorFrame3D::formatNumber(-c.point.y() * c.s));
        EXPECT_NEAR(EditorFrame3D::readNumber(text(&editor, "model_3D_Z")), c.z, 1e-4);
        EXPECT_DOUBLE_EQ(field<QDoubleSpinBox>(&editor, "model_length")->value(), 10);
        field<QLineEdit>(&editor, "model_3D_Z")->setText(QStringLiteral("3"));
        click(&editor, "pushButton_2");
        EXPECT_NEAR(row.position.y(), 3 / c.s / k, 1e-4);
        EXPECT_EQ(mark->centre(), c.point);
        // Writing the shown 12.3 back would move the marker from 123.4 to 123. It must stay where
        // it was, since only the height was edited.
        EXPECT_NEAR(mark->anchor()->scenePos().x(), c.marker.x(), 1e-3);
        EXPECT_FALSE(editor.isVisible());
    }
}

// Checks the size limit, an emptied model path, and the model file a window remembers.
TEST_F(Editors3DCases, TheSingleObjectEditorClampsAndKeepsWhatItDoesNotShow)
{
    const float k = useScale(0.1);
    Creat3dPoint dialog;
    dialog.setVynNet(&net());
    dialog.initForm(QVector3D(1, 1, 0));
    click(&dialog, "pushButton_on");
    ASSERT_EQ(net().datumMarkItems().size(), 1);
    gDatumMark* mark = net().datumMarkItems().first();
    // Written straight into the row, because the form's box would not accept a size this large.
    mark->row().modelLength = float(1200 / 0.1 / k); // 1200 m
    edit3dPoint editor;
    editor.setVynNet(&net());
    editor.setDatumMark(mark);
    EXPECT_DOUBLE_EQ(field<QDoubleSpinBox>(&editor, "model_length")->value(), 999);
    field<QLineEdit>(&editor, "ModelPath")->clear();
    click(&editor, "pushButton_2");
    // Confirming stores what the box shows, so the 1200 m in the row become 999.
    EXPECT_NEAR(mark->row().modelLength, 999 / 0.1 / k, 1e-3);
    EXPECT_EQ(mark->row().modelPath, QString()) << "an empty path is stored without a word";

    // A kept window proposes the model file it used last; a new one the default.
    dialog.initForm(QVector3D());
    EXPECT_EQ(text(&dialog, "lineEdit__ModelPath"), QStringLiteral("Models3D/交通绿化/tree4.obj"));
    field<QLineEdit>(&dialog, "lineEdit__ModelPath")->setText(QStringLiteral("Models3d/car.fbx"));
    // This makes a second object, and the file it used is the one proposed next.
    click(&dialog, "pushButton_on");
    dialog.initForm(QVector3D());
    EXPECT_EQ(text(&dialog, "lineEdit__ModelPath"), QStringLiteral("Models3d/car.fbx"));
}

// Makes each surface twice over, too small and large enough, at two scales, and counts the
// warnings.
TEST_F(Editors3DCases, ASurfaceTooSmallForItsModelIsMadeWithAWarningAndNoCopies)
{
    EditorDialogs3D dialogs;
    struct Case
    {
        double s;
        double sideMetres;
        bool warned;
    };
    // A 5 m square has no room for the default 10 m model and a 100 m square has. The same answers
    // at both scales show that the comparison does not depend on the pixel size.
    const Case cases[] = {{1, 5, true}, {1, 100, false}, {0.5, 5, true}, {0.5, 100, false}};
    for (const Case& c : cases) {
        const float k = useScale(c.s);
        // At scale 0.5 a 5 m side is 10 pixels long.
        const double side = c.sideMetres / c.s; // pixels
        const QPointF o(-5000, -5000);
        // Four corners without repeating the first, so the surface must end up with exactly 4
        // vertices.
        const QVector<QPointF> polygon{o, o + QPointF(side, 0), o + QPointF(side, side), o + QPointF(0, side)};
        // Declared before the dialog, so it outlives it: the dialog keeps this address and writes
        // false there when it is done.
        bool open = true;
        Creat3dBaseSurface dialog;
        dialog.setVynNet(&net());
        dialog.setPolygon(polygon);
        dialog.initForm(&open);
        // The area is in square metres. It may be off by one part in ten thousand, as the text is
        // rounded.
        EXPECT_NEAR(EditorFrame3D::readNumber(text(&dialog, "lineEdit_BaseSurfaceArea")), c.sideMetres * c.sideMetres,
                    c.sideMetres * c.sideMetres * 1e-4);
        // The dialog recorder lives across the rows, so a warning is counted as one box more than
        // before.
        const int boxes = dialogs.boxes.size();
        dialog.createFromPolygon(polygon);
        EXPECT_FALSE(open);
        ASSERT_FALSE(net().surfaceItems().isEmpty());
        GBaseSurface* surface = net().surfaceItems().last();
        // The surface is made in either case; when it is too small it just has no positions for
        // copies of the model.
        EXPECT_EQ(surface->centerPositions.isEmpty(), c.warned) << c.s << " " << c.sideMetres;
        EXPECT_EQ(dialogs.boxes.size(), boxes + (c.warned ? 1 : 0));
        if (c.warned)
            EXPECT_EQ(dialogs.boxes.last(), QStringLiteral("你好|面域模型大小已超过面域大小模型无法显示"));
        // The default form: spacings and sizes of 10 m.
        EXPECT_NEAR(surface->distanceX, 10 / c.s / k, 1e-4);
        EXPECT_NEAR(surface->distanceY, 10 / c.s / k, 1e-4);
        EXPECT_NEAR(surface->modelLength, 10 / c.s / k, 1e-4);
        EXPECT_NEAR(surface->modelHeight, 10 / c.s / k, 1e-4);
        // Unlike the spacings and sizes, the texture length is not converted and is the same at
        // each scale.
        EXPECT_FLOAT_EQ(surface->textureLength, 0.2f);
        EXPECT_EQ(surface->vertices.size(), 4);
        EXPECT_NEAR(surface->faceArea, c.sideMetres * c.sideMetres, c.sideMetres * c.sideMetres * 1e-4);
    }
}

// Cancels a surface first, then uses the same window again to create one.
TEST_F(Editors3DCases, CancellingTheSurfaceWindowClearsTheFlagAndMakesNothing)
{
    Creat3dBaseSurface dialog;
    dialog.setVynNet(&net());
    const QVector<QPointF> triangle{QPointF(0, 0), QPointF(100, 0), QPointF(0, 100)};
    dialog.setPolygon(triangle);
    bool open = true;
    dialog.initForm(&open);
    EXPECT_TRUE(dialog.isVisible());
    click(&dialog, "pushButton_off");
    EXPECT_FALSE(open);
    EXPECT_FALSE(dialog.isVisible());
    // Neither an item on the plan nor a row in the state may be left by a cancelled window.
    EXPECT_TRUE(net().surfaceItems().isEmpty());
    EXPECT_TRUE(net().state().surfaces.isEmpty());

    // A kept window remembers the files of its last creation.
    open = true;
    dialog.initForm(nullptr);
    EXPECT_EQ(text(&dialog, "lineEdit_TexTurePath"), QStringLiteral(":/KOVA_API_EXAMPLE/tupian/ground.jpg"));
    field<QLineEdit>(&dialog, "lineEdit_ModelPath")->setText(QStringLiteral("Models3d/bush.obj"));
    field<QLineEdit>(&dialog, "lineEdit_TexTurePath")->setText(QStringLiteral("Models3d/材质纹理/grass.png"));
    // The creation is what makes the window keep the two paths; the next initForm shows them in
    // place of the defaults.
    dialog.createFromPolygon(triangle);
    EXPECT_FALSE(open) << "the flag given first stays the dialog's";
    dialog.initForm(nullptr);
    EXPECT_EQ(text(&dialog, "lineEdit_ModelPath"), QStringLiteral("Models3d/bush.obj"));
    EXPECT_EQ(text(&dialog, "lineEdit_TexTurePath"), QStringLiteral("Models3d/材质纹理/grass.png"));
    dialog.close();
}

// Edits a surface that was built by hand, so the stored values are known exactly.
TEST_F(Editors3DCases, TheSurfaceEditorShowsMetresClampsAndKeepsTheTexture)
{
    struct Case
    {
        double s;
        double storedMetres, shown, typed;
    };
    // The spacing box stops at 99.99, so a stored 150 m is shown as 99.99. The other rows show 10
    // and take 20.
    const Case cases[] = {{1, 10, 10, 20}, {0.5, 10, 10, 20}, {0.5, 150, 99.99, 99.99}};
    for (const Case& c : cases) {
        const float k = useScale(c.s);
        GBaseSurface surface(&net());
        surface.objectId = 7;
        surface.distanceX = float(c.storedMetres / c.s / k);
        // The same metres as the spacing, but this size has a wider range: 150 m fits, and must
        // still be 150 m after the confirm.
        surface.modelLength = float(c.storedMetres / c.s / k);
        // The texture values are set to known numbers so the checks at the end can show that
        // confirming leaves them alone.
        surface.textureAngle = 30;
        surface.textureLength = 0.4f;
        surface.textureWidth = 0.3f;
        Edit3dBaseFace editor;
        editor.setVynNet(&net());
        editor.setBaseSurface(&surface);
        auto* spacing = field<QDoubleSpinBox>(&editor, "lineEditModeldistance_X");
        EXPECT_NEAR(spacing->value(), c.shown, 1e-3) << c.s;
        spacing->setValue(c.typed);
        QList<int> deletes;
        QObject::connect(&editor, &Edit3dBaseFace::delBaseFaceSignal, [&deletes](int id) { deletes << id; });
        // The delete button only sends the surface's id. The test's receiver just notes it, so the
        // surface still exists and the same editor can be confirmed next.
        editor.deleteButton()->click();
        EXPECT_EQ(deletes, QList<int>{7});
        EXPECT_TRUE(editor.isVisible()) << "the receiver closes the editor";
        editor.confirmButton()->click();
        EXPECT_FALSE(editor.isVisible());
        EXPECT_NEAR(surface.distanceX, c.typed / c.s / k, 1e-3);
        EXPECT_NEAR(surface.modelLength, c.storedMetres / c.s / k, 1e-3) << "within its range, unchanged";
        EXPECT_FLOAT_EQ(surface.textureAngle, 30);
        EXPECT_FLOAT_EQ(surface.textureLength, 0.4f);
        EXPECT_FLOAT_EQ(surface.textureWidth, 0.3f);
    }
}

// Works on one pillar made without a network, with a new editor for each row.
TEST_F(Editors3DCases, ThePillarEditorRenamesOnlyOnConfirm)
{
    gviable pillar;
    pillar.setObjectId(4);
    pillar.setName(QStringLiteral("4"));
    struct Case
    {
        const char* typed; // null: left as shown
        const char* button;
        QString name;
    };
    // The rows build on each other: confirmed untouched the name stays "4", confirmed empty it
    // becomes empty, cancelled it stays empty although a name was typed, and confirmed it becomes
    // "east pier".
    const Case cases[] = {{nullptr, "pushButton_ViableON", QStringLiteral("4")},
                          {"", "pushButton_ViableON", QString()},
                          {"east pier", "pushButton_ViableOFF", QString()},
                          {"east pier", "pushButton_ViableON", QStringLiteral("east pier")}};
    for (const Case& c : cases) {
        EditViable editor;
        editor.setViable(&pillar);
        EXPECT_EQ(text(&editor, "lineEdit_ViableId"), QStringLiteral("4"));
        EXPECT_EQ(text(&editor, "lineEdit_ViableName"), pillar.name());
        // A null pointer means no typing, while an empty string means the field is cleared.
        if (c.typed)
            field<QLineEdit>(&editor, "lineEdit_ViableName")->setText(QString::fromUtf8(c.typed));
        click(&editor, c.button);
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(pillar.name(), c.name);
    }
}

// Places a pillar from a click beside the link, then shows that cancelling another adds none.
TEST_F(Editors3DCases, APillarIsPutOnItsLinkWhateverHeightIsTyped)
{
    GLink* link = gpScene->mlGLink.first();
    GLane* lane = link->mlGLane.first();
    const QList<QPointF> centre = link->centerBreakPoints();
    const QPointF middle = (centre.first() + centre.last()) / 2;
    CreatViable dialog;
    dialog.setVynNet(&net());
    // The click is 10 pixels off the middle of the link's ends, so the pillar has to be moved onto
    // the centre line.
    dialog.initForm(middle + QPointF(0, 10), lane);
    EXPECT_EQ(text(&dialog, "lineEdit_FromLinkId"), QString::number(link->id()));
    field<QLineEdit>(&dialog, "lineEdit_Viable_Z")->setText(QStringLiteral("77"));
    click(&dialog, "pushButton_CreatViableOn");
    ASSERT_EQ(net().pillarItems().size(), 1);
    gviable* pillar = net().pillarItems().first();
    QPointF nearest;
    int segment = -1;
    // Works out the expected foot point on the same centre line; nearest and segment are filled in
    // by the call.
    gGeometryTools.getNearestProofFromPointToPoints(middle + QPointF(0, 10), centre, nearest, segment, 0);
    EXPECT_NEAR(pillar->x(), nearest.x(), 1e-3);
    EXPECT_NEAR(pillar->y(), nearest.y(), 1e-3);
    // The height typed in the form must not reach the pillar.
    EXPECT_NE(pillar->z(), 77.0f);
    // The pillar exists twice, as an item on the plan and as a row in the state, and both must
    // hold the foot point.
    EXPECT_EQ(net().state().pillars.size(), 1);
    EXPECT_NEAR(net().state().pillars.first().x, nearest.x(), 1e-3);

    // A cancelled window adds nothing.
    CreatViable cancelled;
    cancelled.setVynNet(&net());
    cancelled.initForm(middle, lane);
    click(&cancelled, "pushButton_CreatViableOff");
    // Still the one pillar made above.
    EXPECT_EQ(net().pillarItems().size(), 1);
}

// The pillar's form speaks the status bar's language: metres, y pointing north; the pillar is
// still placed at the clicked scene point, and the kind chosen is the kind kept.
TEST_F(Editors3DCases, APillarsFormShowsMetresWithYNorthAndKeepsTheKind)
{
    for (const double s : {1.0, 0.5, 2.0}) {
        SCOPED_TRACE(s);
        // The reload comes first; the link and lane below are fetched after it, so they belong to
        // the network as loaded at this scale.
        useScale(s);
        // Together with the removal at the end of the loop, this lets each scale expect exactly
        // one pillar.
        net().state().pillars.clear();
        GLink* link = gpScene->mlGLink.first();
        GLane* lane = link->mlGLane.first();
        const QList<QPointF> centre = link->centerBreakPoints();
        const QPointF clicked = (centre.first() + centre.last()) / 2 + QPointF(0, 10);
        CreatViable dialog;
        dialog.setVynNet(&net());
        dialog.initForm(clicked, lane);
        // The text is rounded, so the tolerance grows with the value; the small constant keeps it
        // above zero for a coordinate of 0.
        EXPECT_NEAR(text(&dialog, "lineEdit_Viable_X").toDouble(), clicked.x() * s,
                    1e-3 * std::abs(clicked.x() * s) + 1e-6);
        // Scene y grows downwards and the form's y points north, hence the changed sign: at s =
        // 0.5 a scene y of 10 is shown as -5.
        EXPECT_NEAR(text(&dialog, "lineEdit_Viable_Y").toDouble(), -clicked.y() * s,
                    1e-3 * std::abs(clicked.y() * s) + 1e-6);
        EXPECT_EQ(field<QComboBox>(&dialog, "comboBoViableType")->currentText(), QStringLiteral("工字型桥梁"));
        click(&dialog, "pushButton_CreatViableOn");
        ASSERT_EQ(net().pillarItems().size(), 1);
        gviable* pillar = net().pillarItems().first();
        QPointF foot;
        int segment = -1;
        gGeometryTools.getNearestProofFromPointToPoints(clicked, centre, foot, segment, 0);
        // The foot comes from the clicked scene point, so the rounded metres in the form must not
        // shift the pillar.
        EXPECT_NEAR(pillar->x(), foot.x(), 0.05);
        EXPECT_NEAR(pillar->y(), foot.y(), 0.05);
        EXPECT_EQ(pillar->bridgeType(), QStringLiteral("工字型桥梁"));

        // The editor shows a kind it does not offer as it is and keeps it on 确认.
        pillar->setBridgeType(QStringLiteral("箱型桥梁"));
        EditViable editor;
        editor.setViable(pillar);
        EXPECT_EQ(field<QComboBox>(&editor, "comboBox_Viable")->currentText(), QStringLiteral("箱型桥梁"));
        click(&editor, "pushButton_ViableON");
        EXPECT_EQ(pillar->bridgeType(), QStringLiteral("箱型桥梁"));
        // Takes the pillars off the plan so that the next scale starts with none.
        for (gviable* item : net().pillarItems())
            net().removeItemFromScene(item);
    }
}

} // namespace editors3d_cases_test
