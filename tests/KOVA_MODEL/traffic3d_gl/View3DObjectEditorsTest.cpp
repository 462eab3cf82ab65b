// The editor windows that double clicks in the 3D view open, along the user's path: an array
// object's row, a single object and a surface object stored with the crossroads are picked, edited
// in their windows (files chosen through the dialog service), confirmed, drawn anew, saved and read
// back; their delete buttons take them out of the scene and the tables. A surface outlined with
// right presses in the view becomes a surface object through its form, and the lamps and single
// objects started with right double clicks reach their forms.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>

#include "Creat3dBaseSurface.h"
#include "Creat3dPoint.h"
#include "RoadTextures3D.h"
#include "CreatFlowerbedEdtor.h"
#include "Edit3dBaseFace.h"
#include "EditFlowerfed.h"
#include "EditorDialogs3D.h"
#include "FacilityScene3D.h"
#include "FlowerbedTabs.h"
#include "GBaseSurface.h"
#include "NetworkChanges.h"
#include "View3DFrames.h"
#include "creatNewSignallight.h"
#include "edit3dPoint.h"
#include "editSignalLampWidgets.h"
#include "gDatumMark.h"
#include "gflowerbed.h"

namespace view3d_object_editors_test {

using namespace view3d_test;

// A right click as the toolkit delivers it: press and release.
void rightClick(QWidget& widget, const QPointF& at)
{
    mouse(widget, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    mouse(widget, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
}

// The windows a button deletes go once their click has returned.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The stand-in models' own colours.
const QVector3D kConeColour(1.00f, 0.40f, 0.00f);
const QVector3D kMarkerColour(1.00f, 0.00f, 1.00f);

QString conePath()
{
    return FileHelper::models3dDir() + QStringLiteral("/交通设施/三角锥.obj");
}

QString treePath()
{
    return FileHelper::models3dDir() + QStringLiteral("/交通绿化/tree4.obj");
}

class View3DObjectEditors : public View3DFixture
{
protected:
    // The pixel of a plan point (scene pixels) lifted by some world units.
    QPointF pixelOf(const QPointF& plan, float lift = 0)
    {
        const float f = net().getKovaPtr();
        return view().worldToScreen(QVector3D(float(plan.x()) / f, lift, float(plan.y()) / f));
    }
    template <typename Row> static const Row* find(const QList<Row>& rows, int id)
    {
        for (const Row& r : rows)
            if (r.id == id)
                return &r;
        return nullptr;
    }
    void saveAndReopen()
    {
        ASSERT_TRUE(save());
        net().state() = Scene3DState();
        reload();
        view().reloadScene();
    }
};

// A row of cones picked by one of its models opens the array-object editor on the row's tab; a new
// model chosen through the dialog service and confirmed redraws the row with it and is stored;
// the row's delete takes it out of the view, the scene and the table.
TEST_F(View3DObjectEditors, AnArrayObjectsEditorChangesItsRowAndItsDeleteRemovesIt)
{
    const StoredModels s = storeOneModelOfEachKind();
    MyopenglWidget& v = view();
    const QImage before = frame();
    ASSERT_GT(litShare(before, kConeColour), 0.0005) << "the cones are drawn";
    const int instances = v.placedInstanceCount();

    doubleClick(v, pixelOf(s.middle + QPointF(30, -20), 0.02f));
    EditFlowerfed* editor = v.arrayObjectEditor();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    ASSERT_TRUE(editor->flowerbed());
    EXPECT_EQ(editor->flowerbed()->objectId(), 5);
    EXPECT_EQ(editor->form().tabWidget->currentIndex(), 0) << "the tab of a row of models";

    {
        editors3d_test::EditorDialogs3D dialogs;
        dialogs.answerPath = treePath();
        editor->form().browse->click();
        ASSERT_EQ(dialogs.fileRequests.size(), 1);
    }
    EXPECT_TRUE(editor->form().modelPath->text().endsWith(QStringLiteral("交通绿化/tree4.obj")));
    editor->form().model.confirm->click();
    settle();
    EXPECT_EQ(v.arrayObjectEditor(), nullptr) << "confirmed: the editor is gone";
    const QImage edited = frame();
    EXPECT_LT(litShare(edited, kConeColour), 0.0001) << "no cone is left: the row is drawn with the new model";
    EXPECT_EQ(v.placedInstanceCount(), instances);

    saveAndReopen();
    const FlowerbedRow* row = find(net().state().flowerbeds, 5);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->modelPath.endsWith(QStringLiteral("交通绿化/tree4.obj"))) << row->modelPath.toStdString();
    EXPECT_EQ(row->lineType, 1);

    // Delete, from the reopened network.
    frame();
    doubleClick(v, pixelOf(s.middle + QPointF(30, -20), 0.02f));
    editor = v.arrayObjectEditor();
    ASSERT_TRUE(editor);
    editor->form().model.remove->click();
    settle();
    EXPECT_EQ(v.arrayObjectEditor(), nullptr);
    EXPECT_EQ(v.pickedArrayObject(), nullptr);
    for (gflowerbed* bed : net().flowerbedItems())
        EXPECT_NE(bed ? bed->objectId() : -1, 5);
    EXPECT_LT(v.placedInstanceCount(), instances) << "the row's models are no longer placed";
    frame();
    saveAndReopen();
    EXPECT_FALSE(find(net().state().flowerbeds, 5));
    EXPECT_TRUE(find(net().state().flowerbeds, 6)) << "the strip stays";
}

// A single object picked without a mode opens its editor; a model chosen through the dialog
// service and confirmed is drawn in its place and stored; delete takes the object away.
TEST_F(View3DObjectEditors, ASingleObjectsEditorChangesItsModelAndItsDeleteRemovesIt)
{
    storeOneModelOfEachKind();
    MyopenglWidget& v = view();
    const QImage before = frame();
    ASSERT_GT(litShare(before, kMarkerColour), 0.0005) << "the marker is drawn";
    const ModelInfo* placed = v.placedModel(QStringLiteral("DatumMark3"));
    ASSERT_TRUE(placed);
    const QString name = placed->name;

    doubleClick(v, v.worldToScreen((placed->boxMin + placed->boxMax) / 2));
    EXPECT_EQ(v.pickedDatumMarkId(), 3);
    edit3dPoint* editor = v.datumMarkEditor();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    ASSERT_TRUE(editor->datumMark());
    EXPECT_EQ(editor->datumMark()->objectId(), 3);
    EXPECT_EQ(v.baseSurfaceEditor(), nullptr) << "a single object hit opens no surface editor";
    {
        editors3d_test::EditorDialogs3D dialogs;
        dialogs.answerPath = conePath();
        auto* browse = editor->findChild<QPushButton*>(QStringLiteral("pushButton"));
        ASSERT_TRUE(browse);
        browse->click();
        ASSERT_EQ(dialogs.fileRequests.size(), 1);
    }
    auto* scale = editor->findChild<QDoubleSpinBox*>(QStringLiteral("model_Scale"));
    ASSERT_TRUE(scale);
    scale->setValue(1);
    editor->confirmButton()->click();
    settle();
    EXPECT_EQ(v.datumMarkEditor(), nullptr);
    placed = v.placedModel(QStringLiteral("DatumMark3"));
    ASSERT_TRUE(placed);
    EXPECT_TRUE(placed->modelPath.endsWith(QStringLiteral("交通设施/三角锥.obj")));
    EXPECT_EQ(placed->name, name) << "placed again under its name";
    const QImage edited = frame();
    EXPECT_LT(litShare(edited, kMarkerColour), 0.0001) << "the marker gave way";
    EXPECT_GT(litShare(edited, kConeColour), litShare(before, kConeColour)) << "to a cone";

    saveAndReopen();
    const DatumMarkRow* row = find(net().state().datumMarks, 3);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->modelPath.endsWith(QStringLiteral("交通设施/三角锥.obj"))) << row->modelPath.toStdString();
    EXPECT_FLOAT_EQ(row->scale, 1);

    frame();
    placed = v.placedModel(QStringLiteral("DatumMark3"));
    ASSERT_TRUE(placed);
    doubleClick(v, v.worldToScreen((placed->boxMin + placed->boxMax) / 2));
    editor = v.datumMarkEditor();
    ASSERT_TRUE(editor);
    editor->deleteButton()->click();
    settle();
    EXPECT_EQ(v.datumMarkEditor(), nullptr);
    EXPECT_EQ(v.placedModel(QStringLiteral("DatumMark3")), nullptr);
    EXPECT_TRUE(net().datumMarkItems().isEmpty() || !net().datumMarkItems().first());
    saveAndReopen();
    EXPECT_TRUE(net().state().datumMarks.isEmpty());
}

// A surface object picked without a mode opens the surface editor; wider spacings confirmed
// thin its grid of trees and are stored; delete takes the surface away, face and models.
TEST_F(View3DObjectEditors, ASurfaceObjectsEditorRebuildsItsGridAndItsDeleteRemovesIt)
{
    const StoredModels s = storeOneModelOfEachKind();
    MyopenglWidget& v = view();
    const QImage before = frame();
    const QVector3D face = FacilitySceneBuilder::baseSurfaceColour();
    ASSERT_GT(litShare(before, face), 0.0005) << "the face is drawn";
    const int instances = v.placedInstanceCount();
    ASSERT_EQ(net().surfaceItems().size(), 1);
    const int grid = net().surfaceItems().first()->centerPositions.size();
    ASSERT_GT(grid, 4);

    // Beside the strip that crosses the surface.
    doubleClick(v, pixelOf(s.middle + QPointF(20, 45)));
    ASSERT_EQ(v.currentBaseSurface(), net().surfaceItems().first());
    Edit3dBaseFace* editor = v.baseSurfaceEditor();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->baseSurface(), v.currentBaseSurface());
    auto* spacingX = editor->findChild<QDoubleSpinBox*>(QStringLiteral("lineEditModeldistance_X"));
    auto* spacingY = editor->findChild<QDoubleSpinBox*>(QStringLiteral("lineEditModeldistance_Y"));
    ASSERT_TRUE(spacingX && spacingY);
    spacingX->setValue(spacingX->value() * 3);
    spacingY->setValue(spacingY->value() * 3);
    const double metresX = spacingX->value();
    editor->confirmButton()->click();
    EXPECT_FALSE(editor->isVisible());
    const int thinned = net().surfaceItems().first()->centerPositions.size();
    EXPECT_LT(thinned, grid);
    EXPECT_EQ(v.placedInstanceCount(), instances - grid + thinned) << "the view placed the new grid";
    frame();

    saveAndReopen();
    const BaseSurfaceRow* row = find(net().state().surfaces, 4);
    ASSERT_TRUE(row);
    EXPECT_NEAR(row->distanceX * net().getKovaPtr() * view().metresPerPixel(), metresX, 0.01);

    // The same editor serves the next pick.
    frame();
    doubleClick(v, pixelOf(s.middle + QPointF(20, 45)));
    ASSERT_EQ(v.baseSurfaceEditor(), editor);
    editor->deleteButton()->click();
    settle();
    EXPECT_EQ(v.currentBaseSurface(), nullptr);
    EXPECT_TRUE(net().surfaceItems().isEmpty() || !net().surfaceItems().first());
    EXPECT_LT(litShare(frame(), face), 0.0001) << "the face is no longer drawn";
    saveAndReopen();
    EXPECT_TRUE(net().state().surfaces.isEmpty());
}

// The editor's delete request names its surface by id: an id of no surface object closes the
// editor and leaves the surface, face and models, where it is.
TEST_F(View3DObjectEditors, ASurfaceDeleteNamingNoSurfaceOnlyClosesTheEditor)
{
    const StoredModels s = storeOneModelOfEachKind();
    MyopenglWidget& v = view();
    const QVector3D face = FacilitySceneBuilder::baseSurfaceColour();
    frame();
    const int instances = v.placedInstanceCount();
    doubleClick(v, pixelOf(s.middle + QPointF(20, 45)));
    Edit3dBaseFace* editor = v.baseSurfaceEditor();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->isVisible());
    auto* id = editor->findChild<QLineEdit*>(QStringLiteral("lineEdit_BaseSurfaceID"));
    ASSERT_TRUE(id);
    id->setText(QString::number(net().surfaceItems().first()->objectId + 100));
    editor->deleteButton()->click();
    settle();
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(net().surfaceItems().size(), 1);
    EXPECT_EQ(v.placedInstanceCount(), instances);
    EXPECT_GT(litShare(frame(), face), 0.0005) << "the face is still drawn";
    saveAndReopen();
    EXPECT_EQ(net().state().surfaces.size(), 1);
}

// In the surface mode right presses outline a surface on the ground and a right double click
// closes it into the surface form, whose confirmation makes the surface object: drawn, listed and
// stored. Corners on one line make none.
TEST_F(View3DObjectEditors, ASurfaceOutlinedInTheViewBecomesASurfaceObject)
{
    MyopenglWidget& v = view();
    frame();
    EXPECT_EQ(v.roadTextures().drawnBaseFaces(), 0);
    v.select3dBaseFace();
    ASSERT_TRUE(v.baseFaceMode());

    // On one line: no form.
    for (const QPointF& p : {QPointF(40, 200), QPointF(60, 200), QPointF(80, 200)})
        rightClick(v, p);
    EXPECT_EQ(v.baseFacePoints().size(), 3);
    doubleClick(v, QPointF(80, 200), Qt::RightButton);
    EXPECT_TRUE(v.baseFacePoints().isEmpty());
    EXPECT_EQ(v.baseSurfaceForm(), nullptr);

    for (const QPointF& p : {QPointF(30, 170), QPointF(110, 170), QPointF(110, 225), QPointF(30, 225)})
        rightClick(v, p);
    EXPECT_TRUE(v.editingInProgress());
    const int outline = int(share(frame(), MyopenglWidget::flightPathColour(), QRect(), 0.12f) * 320 * 240);
    EXPECT_GT(outline, 60) << "the outline is drawn while it is drawn";
    EXPECT_EQ(v.drawnPointMarkers(), 4) << "a marker at every corner";
    doubleClick(v, QPointF(30, 225), Qt::RightButton);
    Creat3dBaseSurface* form = v.baseSurfaceForm();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_GT(form->trianglesArea(), 0);
    ASSERT_TRUE(net().surfaceItems().isEmpty());
    {
        editors3d_test::EditorDialogs3D dialogs;
        form->confirmButton()->click();
    }
    ASSERT_EQ(net().surfaceItems().size(), 1);
    GBaseSurface* surface = net().surfaceItems().first();
    EXPECT_EQ(surface->objectId, 1);
    EXPECT_EQ(surface->cornerPoints.size(), 4);
    EXPECT_EQ(surface->texturePath, QStringLiteral(":/KOVA_API_EXAMPLE/tupian/ground.jpg"));
    frame();
    EXPECT_EQ(v.roadTextures().drawnBaseFaces(), 1) << "the new face is drawn with the built-in ground";

    saveAndReopen();
    ASSERT_EQ(net().state().surfaces.size(), 1);
    EXPECT_EQ(net().state().surfaces.first().vertices.size(), 4);
}

// Right double clicks start new objects in their forms: a single object at the plan point under
// the mouse, a lamp at the ground point; a right drag in the array-line mode opens the array
// object form. The lamp added so opens its own window, whose delete removes it.
TEST_F(View3DObjectEditors, RightDoubleClicksAndDragsOpenTheFormsOfNewObjects)
{
    MyopenglWidget& v = view();
    frame();
    const QPointF at(160, 170);
    const QVector3D ground = v.ScreenToWorldCoordinates(at);
    v.select3dBaselinePoint();
    doubleClick(v, at, Qt::RightButton);
    ASSERT_TRUE(v.datumMarkForm());
    EXPECT_TRUE(v.datumMarkForm()->isVisible());
    auto* x = v.datumMarkForm()->findChild<QLineEdit*>(QStringLiteral("lineEdit_posX"));
    ASSERT_TRUE(x);
    EXPECT_NEAR(x->text().toDouble(), double(ground.x() * v.sceneScale() * v.metresPerPixel()), 0.05)
        << "the plan point in metres";
    // Closed by the view's command and kept for the next use.
    Creat3dPoint* form = v.datumMarkForm();
    v.delselect3dBaselinePointWidget();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(v.datumMarkForm(), form);
    doubleClick(v, at, Qt::RightButton);
    ASSERT_TRUE(v.datumMarkForm()->isVisible());
    {
        // Confirmed with a model: the object is made and its model placed where it was started.
        editors3d_test::EditorDialogs3D dialogs;
        dialogs.answerPath = conePath();
        v.datumMarkForm()->findChild<QPushButton*>(QStringLiteral("pushButton_3"))->click();
        v.datumMarkForm()->findChild<QPushButton*>(QStringLiteral("pushButton_on"))->click();
        EXPECT_TRUE(dialogs.boxes.isEmpty()) << dialogs.boxes.join(QLatin1Char('\n')).toStdString();
    }
    const ModelInfo* placed = v.placedModel(QStringLiteral("DatumMark1"));
    ASSERT_TRUE(placed);
    EXPECT_NEAR(placed->position.x(), ground.x(), 0.01f);
    EXPECT_NEAR(placed->position.z(), ground.z(), 0.01f);
    EXPECT_GT(litShare(frame(), kConeColour), 0.0005) << "its cone is drawn";

    v.setLampFalg();
    doubleClick(v, at, Qt::RightButton);
    ASSERT_TRUE(v.newLampForm());
    EXPECT_TRUE(v.newLampForm()->isVisible());
    EXPECT_TRUE(v.newLampForm()->signalLamp().isNew);
    EXPECT_NEAR((v.newLampForm()->signalLamp().position - ground).length(), 0, 1e-5f);
    // Confirmed with nothing bound: the lamp is added in 3D where it was started.
    v.newLampForm()->pushButton->click();
    ASSERT_EQ(net().state().addedLamps.size(), 1);
    EXPECT_TRUE(net().state().addedLamps.first().isNew);
    EXPECT_NEAR((net().state().addedLamps.first().position - ground).length(), 0, 1e-5f);

    v.selectflowered();
    mouse(v, QEvent::MouseButtonPress, QPointF(100, 150), Qt::RightButton, Qt::RightButton);
    mouse(v, QEvent::MouseMove, QPointF(220, 160), Qt::NoButton, Qt::RightButton);
    mouse(v, QEvent::MouseButtonRelease, QPointF(220, 160), Qt::RightButton, Qt::NoButton);
    ASSERT_TRUE(v.arrayObjectForm());
    EXPECT_TRUE(v.arrayObjectForm()->isVisible());
    // Confirmed as a marking: the strip is drawn along the line.
    const int rows = int(net().flowerbedItems().size());
    const double markings = litShare(frame(), QVector3D(1, 1, 1), 0.03f);
    v.arrayObjectForm()->form().model.width->setValue(3); // metres, shared by the tabs: seen from here
    v.arrayObjectForm()->form().solid.confirm->click();
    ASSERT_EQ(int(net().flowerbedItems().size()), rows + 1);
    EXPECT_GT(litShare(frame(), QVector3D(1, 1, 1), 0.03f), markings + 0.0005) << "the white strip is drawn";

    // The lamp added in 3D, picked up its pole. Its head bound to a 2D lamp the network no longer
    // has shows empty; confirming unbinds it, and that is a change the network must be saved for.
    net().state().addedLamps.first().lampIds = QVector3D(987654, -1, -1);
    v.setLampFalg();
    ASSERT_TRUE(v.lampMode());
    const auto openLampWindow = [&] {
        frame();
        for (int dy = 0; dy < 120 && !v.lampWindow(); dy += 2)
            doubleClick(v, at - QPointF(0, dy));
        return v.lampWindow();
    };
    editSignalLampWidgets* window = openLampWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    NetworkChanges::ofOpenNetwork().markUnchanged();
    window->pushButton->click();
    settle();
    EXPECT_EQ(v.lampWindow(), nullptr);
    ASSERT_EQ(net().state().addedLamps.size(), 1);
    EXPECT_EQ(net().state().addedLamps.first().lampIds, QVector3D(-1, -1, -1));
    EXPECT_TRUE(NetworkChanges::ofOpenNetwork().changed()) << "the unbound head asks for a save";
    // Confirmed again without a change: a confirm of the editors' box counts all the same (the
    // rule every editor follows; the question errs towards asking).
    window = openLampWindow();
    ASSERT_TRUE(window);
    NetworkChanges::ofOpenNetwork().markUnchanged();
    window->pushButton->click();
    settle();
    EXPECT_TRUE(NetworkChanges::ofOpenNetwork().changed());

    // Turned and scaled in its window, then 取消: the lamp stands as it did before.
    window = openLampWindow();
    ASSERT_TRUE(window);
    const editedSignalLamp before = net().state().addedLamps.first();
    auto* turn = window->findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBox_5"));
    auto* size = window->findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBox_7"));
    ASSERT_TRUE(turn && size);
    turn->setValue(before.euler.y() > 0 ? -45 : 45);
    size->setValue(before.scale > 2.5f ? 1 : 4);
    ASSERT_GT(std::abs(net().state().addedLamps.first().euler.y() - before.euler.y()), 40.0f) << "the turn is live";
    ASSERT_GT(std::abs(net().state().addedLamps.first().scale - before.scale), 1.0f) << "the scale is live";
    window->pushButton_3->click();
    settle();
    EXPECT_EQ(v.lampWindow(), nullptr);
    ASSERT_EQ(net().state().addedLamps.size(), 1);
    EXPECT_NEAR(net().state().addedLamps.first().euler.y(), before.euler.y(), 0.1f);
    EXPECT_NEAR(net().state().addedLamps.first().scale, before.scale, 0.01f);
    EXPECT_NEAR((net().state().addedLamps.first().position - before.position).length(), 0, 1e-5f);

    window = openLampWindow();
    ASSERT_TRUE(window);
    window->pushButton_2->click();
    settle();
    EXPECT_EQ(v.lampWindow(), nullptr);
    EXPECT_TRUE(net().state().addedLamps.isEmpty());
}

} // namespace view3d_object_editors_test
