// The 3D view's in-view editing drawn for real, along the user's path: a model file dropped on
// the ground becomes a single 3D object (saved and read back); double clicks pick by interaction
// mode (the move gizmo on the first model in key order, an adjustment window per model hit, a
// signal pole's lamp, a lane face, the default pick of a single object); the vertical handle of
// the gizmo stops at 50 m; the adjustment window's buttons confirm, cancel and delete.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>

#include "GBaseSurface.h"
#include "GLane.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "ILane.h"
#include "ILink.h"
#include "KovaGlobals.h"
#include "NetInterface.h"
#include "View3DFrames.h"
#include "creatNewSignallight.h"
#include "gDatumMark.h"
#include "gflowerbed.h"
#include "setModel.h"
#include "setView.h"

namespace view3d_editing_test {

using namespace view3d_test;

// The stand-in tree: a box of one model unit standing on its origin.
QString treePath()
{
    return FileHelper::models3dDir() + QStringLiteral("/交通绿化/tree4.obj");
}

QVector3D treeColour()
{
    return QVector3D(0.10f, 0.50f, 0.10f);
}

// A drag that enters the view and is dropped there (the toolkit hands a drop only to the widget
// that took the drag's entry).
bool drop(QWidget& widget, const QPointF& at, const QString& text)
{
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &enter);
    QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
    return event.isAccepted();
}

class View3DEditing : public View3DFixture
{
protected:
    // Metres to world units.
    float metre() { return 1.0f / view().metresPerPixel() / view().sceneScale(); }
    // Where the tests drop their models: a ground pixel below the view's centre.
    static QPointF origin() { return QPointF(160, 140); }
    // The pixel of a placed model's box centre.
    QPointF centreOf(const QString& key)
    {
        const ModelInfo* info = view().placedModel(key);
        return info ? view().worldToScreen((info->boxMin + info->boxMax) / 2) : QPointF();
    }
    void dropTwoTrees()
    {
        frame();
        ASSERT_TRUE(drop(view(), origin(), treePath()));
        ASSERT_TRUE(drop(view(), origin(), treePath()));
        ASSERT_TRUE(view().placedModel(QStringLiteral("DatumMark1")));
        ASSERT_TRUE(view().placedModel(QStringLiteral("DatumMark2")));
    }
    gDatumMark* mark(int id)
    {
        for (gDatumMark* m : net().datumMarkItems())
            if (m && m->objectId() == id)
                return m;
        return nullptr;
    }
    const DatumMarkRow* row(int id)
    {
        for (const DatumMarkRow& r : net().state().datumMarks)
            if (r.id == id)
                return &r;
        return nullptr;
    }
};

TEST_F(View3DEditing, ADroppedModelPathBecomesSingleObjectOneOnTheGround)
{
    MyopenglWidget& v = view();
    readIntoTheCache({treePath()});
    const QImage before = frame();
    {
        // Only plain text is taken.
        QMimeData other;
        other.setData(QStringLiteral("application/x-kova"), QByteArray("x"));
        QDragEnterEvent refused(origin().toPoint(), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&v, &refused);
        EXPECT_FALSE(refused.isAccepted());
        QMimeData text;
        text.setText(treePath());
        QDragEnterEvent taken(origin().toPoint(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&v, &taken);
        EXPECT_TRUE(taken.isAccepted());
    }
    const QVector3D ground = v.ScreenToWorldCoordinates(origin());
    ASSERT_TRUE(drop(v, origin(), treePath()));
    ASSERT_EQ(net().state().datumMarks.size(), 1);
    const DatumMarkRow first = net().state().datumMarks.at(0);
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.name, QStringLiteral("1"));
    EXPECT_EQ(first.modelName, QStringLiteral("1"));
    EXPECT_EQ(first.modelPath, treePath());
    EXPECT_NEAR((first.position - (ground + QVector3D(0, 0.01f, 0))).length(), 0, 1e-5f) << "just above the ground";
    EXPECT_FLOAT_EQ(first.scale, 1);
    EXPECT_EQ(first.euler, QVector3D());
    EXPECT_NEAR(first.modelLength, 10 * metre(), 1e-6f);
    EXPECT_NEAR(first.modelHeight, 10 * metre(), 1e-6f);
    gDatumMark* item = mark(1);
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->anchor());
    EXPECT_DOUBLE_EQ(item->anchor()->mRadius, 1.0);
    EXPECT_NEAR(item->anchor()->scenePos().x(), double(ground.x() * v.sceneScale()), 1e-3);
    EXPECT_TRUE(gpScene->mlCustomerItem.contains(item));
    const ModelInfo* placed = v.placedModel(QStringLiteral("DatumMark1"));
    ASSERT_TRUE(placed);
    EXPECT_NEAR(placed->scale / placed->baseScale, 1, 1e-9) << "relative scale 1";
    const QImage after = frame();
    EXPECT_GE(v.drawnPlacedModels(), 1);
    EXPECT_GT(litShare(after, treeColour()), litShare(before, treeColour()) + 0.001) << "the tree is drawn";

    // Ids are unique: the next one is the largest + 1, wherever it stands in the list.
    for (int id : {7, 3}) {
        auto* other = new gDatumMark;
        other->row().id = id;
        net().addItem(other);
    }
    ASSERT_TRUE(drop(v, origin() + QPointF(20, 0), treePath()));
    EXPECT_EQ(net().state().datumMarks.last().id, 8);
    EXPECT_EQ(net().state().datumMarks.last().name, QStringLiteral("8"));

    // Saved and read back.
    ASSERT_TRUE(save());
    net().state() = Scene3DState();
    reload();
    ASSERT_EQ(net().state().datumMarks.size(), 4);
    EXPECT_TRUE(row(1));
    EXPECT_TRUE(row(8));
    EXPECT_EQ(row(1)->modelPath, treePath());
}

TEST_F(View3DEditing, TheMoveModeGizmoStandsOnTheFirstModelAndItsVerticalHandleStopsAtFiftyMetres)
{
    ASSERT_NO_FATAL_FAILURE(dropTwoTrees());
    MyopenglWidget& v = view();
    v.moveModel();
    ASSERT_TRUE(v.moveModelMode());
    const QPointF at = centreOf(QStringLiteral("DatumMark1"));
    doubleClick(v, at);
    ModelInfo* one = v.placedModel(QStringLiteral("DatumMark1"));
    ModelInfo* two = v.placedModel(QStringLiteral("DatumMark2"));
    EXPECT_TRUE(one->selected) << "the first in key order";
    EXPECT_FALSE(two->selected);
    EXPECT_EQ(v.selectedModelKey(), QStringLiteral("DatumMark1"));
    ASSERT_TRUE(v.gizmoShown());
    ASSERT_TRUE(v.gizmoActive());
    const QVector3D top((one->boxMin.x() + one->boxMax.x()) / 2, one->boxMax.y(),
                        (one->boxMin.z() + one->boxMax.z()) / 2);
    EXPECT_NEAR((v.gizmoCentre() - top).length(), 0, 1e-6f) << "on the top centre of its box";
    EXPECT_GT(litShare(frame(), QVector3D(1, 0, 0)), 0.0005) << "the vertical handle is drawn";
    ASSERT_EQ(v.arrowModels().size(), 3);

    // Off the models: nothing is selected any more.
    doubleClick(v, QPointF(5, 230));
    EXPECT_FALSE(one->selected);
    doubleClick(v, at);
    ASSERT_TRUE(one->selected);

    // Drag the vertical handle far up.
    const ModelInfo& handle = v.arrowModels().value(QStringLiteral("Model0"));
    const QPointF grab = v.worldToScreen((handle.boxMin + handle.boxMax) / 2);
    const QVector3D amber = MyopenglWidget::draggedArrowColour();
    const QImage before = frame();
    const double amberBefore = litShare(before, amber), redBefore = litShare(before, QVector3D(1, 0, 0));
    mouse(v, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    const QVector3D cameraBefore = v.camera().position();
    // Held a little way up, the handle shows amber in place of its red.
    mouse(v, QEvent::MouseMove, QPointF(grab.x(), grab.y() - 2), Qt::NoButton, Qt::LeftButton);
    const QImage held = frame();
    EXPECT_GT(litShare(held, amber), amberBefore + 0.0005) << "the dragged handle in amber";
    EXPECT_LT(litShare(held, QVector3D(1, 0, 0)), redBefore - 0.0005) << "no red handle while it is held";
    for (int y = int(grab.y()) - 10; y > -600; y -= 10)
        mouse(v, QEvent::MouseMove, QPointF(grab.x(), y), Qt::NoButton, Qt::LeftButton);
    mouse(v, QEvent::MouseButtonRelease, QPointF(grab.x(), -600), Qt::LeftButton, Qt::NoButton);
    const float limit = 50 * metre();
    EXPECT_FLOAT_EQ(one->position.y(), limit) << "exactly 50 m";
    EXPECT_NEAR(v.gizmoCentre().y(), (one->boxMax.y() - one->boxMin.y()) + limit, 1e-5f) << "on top of the model";
    EXPECT_FLOAT_EQ(mark(1)->row().position.y(), limit) << "the single object follows";
    EXPECT_NEAR(two->position.y(), 0.01f, 1e-5f) << "the other model stays";
    EXPECT_EQ(v.camera().position(), cameraBefore) << "the camera ignores a gizmo drag";
    EXPECT_FALSE(v.arrowModels().value(QStringLiteral("Model0")).selected) << "let go";
    EXPECT_LE(litShare(frame(), amber), amberBefore) << "no amber once let go";

    // Along x the model stops at the ground's edge, half of 1500 m from the middle.
    frame(); // the handles where the gizmo stands now
    const ModelInfo& along = v.arrowModels().value(QStringLiteral("Model1"));
    const QPointF grabX = v.worldToScreen(along.boxMin + (along.boxMax - along.boxMin) * QVector3D(0.75f, 0.5f, 0.5f));
    mouse(v, QEvent::MouseButtonPress, grabX, Qt::LeftButton, Qt::LeftButton);
    for (int x = int(grabX.x()) + 50; x < 20000; x += 50)
        mouse(v, QEvent::MouseMove, QPointF(x, grabX.y()), Qt::NoButton, Qt::LeftButton);
    mouse(v, QEvent::MouseButtonRelease, QPointF(20000, grabX.y()), Qt::LeftButton, Qt::NoButton);
    EXPECT_FLOAT_EQ(one->position.x(), 750 * metre());
    EXPECT_FLOAT_EQ(v.gizmoCentre().x(), 750 * metre());
    EXPECT_FLOAT_EQ(one->position.y(), limit) << "the height stays";

    // Key 5 hides the gizmo; another mode turns the move mode off.
    QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QApplication::sendEvent(&v, &five);
    EXPECT_FALSE(v.gizmoShown());
    EXPECT_FALSE(v.gizmoActive());
    v.operationModel();
    EXPECT_FALSE(v.moveModelMode());
    EXPECT_TRUE(v.operationModelMode());
}

// Every model hit opens its window in turn; the view keeps the last, bound to its model.
TEST_F(View3DEditing, TheAdjustModeOpensAWindowPerModelHitAndItsButtonsConfirmCancelAndDelete)
{
    ASSERT_NO_FATAL_FAILURE(dropTwoTrees());
    MyopenglWidget& v = view();
    v.operationModel();
    doubleClick(v, centreOf(QStringLiteral("DatumMark1")));
    setModel* window = v.adjustmentWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->label_7->text(), QStringLiteral("缩放(0.01-2000)"));
    EXPECT_EQ(window->lineEdit_6->text(), QStringLiteral("750"));
    ModelInfo* one = v.placedModel(QStringLiteral("DatumMark1"));
    ModelInfo* two = v.placedModel(QStringLiteral("DatumMark2"));
    EXPECT_TRUE(one->selected);
    EXPECT_TRUE(two->selected);
    const QVector3D oneBefore = one->position, twoBefore = two->position;
    // 12.3 m further along x, on the slider's tenths of a metre.
    window->horizontalSlider->setValue(window->horizontalSlider->value() + 123);
    EXPECT_NEAR(two->position.x(), window->horizontalSlider->value() / 10.0f * metre(), 1e-6f)
        << "the later key's window";
    EXPECT_NEAR(two->position.x() - twoBefore.x(), 12.3f * metre(), 0.1f * metre());
    EXPECT_EQ(one->position, oneBefore);
    EXPECT_NEAR(mark(2)->row().position.x(), two->position.x(), 1e-6f) << "the single object follows";
    window->horizontalSlider_5->setValue(455);
    EXPECT_FLOAT_EQ(two->rotation.y(), 45.5f);
    window->horizontalSlider_8->setValue(2000);

    // Cancel: the placement as it was, the length as edited.
    window->pushButton->click();
    EXPECT_EQ(v.adjustmentWindow(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(two->position, twoBefore);
    EXPECT_FLOAT_EQ(two->rotation.y(), 0);
    EXPECT_NEAR(two->lengthFactor, 20 * metre(), 1e-6);
    EXPECT_EQ(mark(2)->row().position, twoBefore);

    // Confirm keeps the edits.
    doubleClick(v, centreOf(QStringLiteral("DatumMark1")));
    ASSERT_TRUE(v.adjustmentWindow());
    v.adjustmentWindow()->doubleSpinBox_7->setValue(2);
    v.adjustmentWindow()->pushButton_ok->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NEAR(two->scale / two->baseScale, 2, 1e-9);
    EXPECT_FLOAT_EQ(mark(2)->row().scale, 2);
    // The edits are what a save writes.
    ASSERT_TRUE(save());
    EXPECT_FLOAT_EQ(row(2)->scale, 2);
    EXPECT_NEAR(row(2)->modelLength, 20 * metre(), 1e-6f);

    // Delete: the model, its single object and its row go.
    doubleClick(v, centreOf(QStringLiteral("DatumMark1")));
    ASSERT_TRUE(v.adjustmentWindow());
    v.adjustmentWindow()->pushButton_clone->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(v.adjustmentWindow(), nullptr);
    EXPECT_FALSE(v.placedModel(QStringLiteral("DatumMark2")));
    EXPECT_TRUE(v.placedModel(QStringLiteral("DatumMark1")));
    EXPECT_FALSE(mark(2));
    EXPECT_FALSE(row(2));
    EXPECT_TRUE(row(1));

    // Off every model nothing opens and the models are deselected.
    doubleClick(v, QPointF(5, 230));
    EXPECT_EQ(v.adjustmentWindow(), nullptr);
    EXPECT_FALSE(v.placedModel(QStringLiteral("DatumMark1"))->selected);
}

// Without a mode a double click on a single object's model picks that object; in the link-face
// mode it picks the lane under the mouse.
TEST_F(View3DEditing, TheDefaultPickAndTheLinkFacePick)
{
    ASSERT_NO_FATAL_FAILURE(dropTwoTrees());
    MyopenglWidget& v = view();
    doubleClick(v, centreOf(QStringLiteral("DatumMark1")));
    EXPECT_EQ(v.pickedDatumMarkId(), 2) << "both are hit: the later key stays picked";
    doubleClick(v, QPointF(5, 230));
    EXPECT_EQ(v.pickedDatumMarkId(), -1);
    EXPECT_EQ(v.currentBaseSurface(), nullptr);

    // A lane of the crossroads: the middle of its centre line.
    ILane* lane = gpKovaInterface->netInterface()->links().first()->lanes().first();
    const QList<QPointF> centre = lane->centerBreakPoints();
    ASSERT_GE(centre.size(), 2);
    const QPointF middle = (centre.first() + centre.last()) / 2;
    const QPointF pixel =
        v.worldToScreen(QVector3D(float(middle.x()) / v.sceneScale(), 0, float(middle.y()) / v.sceneScale()));
    v.select3DDomain();
    ASSERT_TRUE(v.domainMode());
    doubleClick(v, pixel);
    const QVector3D ground = v.ScreenToWorldCoordinates(pixel);
    GLane* under = gpScene->identifyGLane(QPointF(ground.x() * v.sceneScale(), ground.z() * v.sceneScale()));
    ASSERT_TRUE(under);
    EXPECT_EQ(v.pickedLaneId(), under->id());
    EXPECT_EQ(v.pickedConnectorId(), -1);
}

// The default pick's order over stored objects: an array object (by a model of its row, or by its
// shape on the plan for a strip) before a single object, a single object before a surface object.
TEST_F(View3DEditing, TheDefaultPickTakesArrayObjectsThenSingleObjectsThenSurfaces)
{
    MyopenglWidget& v = view();
    frame();
    const float f = net().getKovaPtr();
    const QVector3D centre = (v.roadScene().boundsMin + v.roadScene().boundsMax) / 2; // world units
    const QPointF middle(double(centre.x() * f), double(centre.z() * f));
    DatumMarkRow mark;
    mark.id = 3;
    mark.modelPath = QStringLiteral("Models3D/_系统模型/点2.obj");
    mark.position = centre + QVector3D(-0.6f, 0, 0);
    mark.modelLength = mark.modelWidth = mark.modelHeight = 0.2f;
    BaseSurfaceRow surface;
    surface.id = 4;
    for (const QPointF& corner : {QPointF(10, 10), QPointF(50, 10), QPointF(50, 50), QPointF(10, 50)})
        surface.vertices << QVector3D(float((middle + corner).x()), float((middle + corner).y()), 0);
    FlowerbedRow row;
    row.id = 5;
    row.lineType = 1;
    row.modelPath = QStringLiteral("Models3D/交通设施/三角锥.obj");
    row.modelLength = row.modelWidth = row.modelHeight = 0.15f;
    row.width = 2;
    for (double y : {-40.0, -20.0, 0.0})
        row.vertices << QVector3D(float(middle.x() + 30), float(middle.y() + y), 0);
    FlowerbedRow strip = row;
    strip.id = 6;
    strip.lineType = 0;
    strip.modelPath.clear();
    strip.width = 3;
    strip.vertices = {QVector3D(float(middle.x() - 60), float(middle.y() + 70), 0),
                      QVector3D(float(middle.x() + 60), float(middle.y() + 70), 0)};
    net().state().datumMarks = {mark};
    net().state().surfaces = {surface};
    net().state().flowerbeds = {row, strip};
    ASSERT_TRUE(save());
    reload();
    v.reloadScene();
    frame();
    const auto pixelOf = [&](const QPointF& plan, float lift) {
        return v.worldToScreen(QVector3D(float(plan.x()) / f, lift, float(plan.y()) / f));
    };
    const auto picked = [&v] { return v.pickedArrayObject() ? v.pickedArrayObject()->objectId() : -1; };

    doubleClick(v, pixelOf(middle + QPointF(30, -20), 0.02f));
    EXPECT_EQ(picked(), 5) << "a model of the row";
    EXPECT_EQ(v.pickedDatumMarkId(), -1);
    EXPECT_EQ(v.currentBaseSurface(), nullptr);
    doubleClick(v, pixelOf(middle + QPointF(0, 70), 0.0f));
    EXPECT_EQ(picked(), 6) << "the strip's shape";
    doubleClick(v, v.worldToScreen(v.placedModel(QStringLiteral("DatumMark3"))->boxMax * 0.5f +
                                   v.placedModel(QStringLiteral("DatumMark3"))->boxMin * 0.5f));
    EXPECT_EQ(picked(), -1);
    EXPECT_EQ(v.pickedDatumMarkId(), 3);
    EXPECT_EQ(v.currentBaseSurface(), nullptr) << "a single object hit picks no surface";
    doubleClick(v, pixelOf(middle + QPointF(30, 30), 0.0f));
    EXPECT_EQ(picked(), -1);
    EXPECT_EQ(v.pickedDatumMarkId(), -1);
    ASSERT_EQ(net().surfaceItems().size(), 1);
    EXPECT_EQ(v.currentBaseSurface(), net().surfaceItems().first());

    // The single-object mode picks only single objects.
    v.select3dBaselinePoint();
    doubleClick(v, pixelOf(middle + QPointF(30, -20), 0.02f));
    EXPECT_EQ(v.pickedDatumMarkId(), -1);
    EXPECT_EQ(picked(), -1);
}

// A signal pole's head picked in the lamp mode gets an edited lamp, adjusted in the window; the
// window's delete takes the lamp away and keeps the pole hidden.
TEST_F(View3DEditing, ALampModePickAdjustsAPoleAndDeleteHidesIt)
{
    ASSERT_FALSE(addLaneLamps().isEmpty());
    MyopenglWidget& v = view();
    frame();
    ASSERT_TRUE(v.hasLampStandards());
    const int poles = v.drawnLampStandards();
    ASSERT_GT(poles, 0);
    v.setLampFalg();
    ASSERT_TRUE(v.lampMode());
    const LampStandardRecord record = v.lampStandardRecords().first();
    const QPointF base =
        v.worldToScreen(QVector3D(record.position.x(), record.position.z(), record.position.y()) / v.sceneScale());
    // Up the pole from its foot until the head is hit.
    for (int dy = 0; dy < 120 && net().state().editedLamps.isEmpty(); dy += 2)
        doubleClick(v, base - QPointF(0, dy));
    ASSERT_EQ(net().state().editedLamps.size(), 1);
    const editedSignalLamp lamp = net().state().editedLamps.first();
    EXPECT_FALSE(lamp.isNew);
    EXPECT_FLOAT_EQ(lamp.scale, 1);
    const auto picked = std::find_if(v.lampStandardRecords().cbegin(), v.lampStandardRecords().cend(),
                                     [&lamp](const LampStandardRecord& r) { return r.name == lamp.name; });
    ASSERT_NE(picked, v.lampStandardRecords().cend());
    EXPECT_FALSE(picked->computed) << "placed by its edited lamp from now on";
    EXPECT_EQ(lamp.lampIds, picked->lampIds);
    setModel* window = v.adjustmentWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->label_7->text(), QStringLiteral("缩放(0.01-5.00)"));
    window->doubleSpinBox_7->setValue(7);
    EXPECT_FLOAT_EQ(net().state().editedLamps.first().scale, 5);
    const QVector3D at = net().state().editedLamps.first().position;
    window->horizontalSlider_2->setValue(window->horizontalSlider_2->value() + 150);
    EXPECT_NEAR(net().state().editedLamps.first().position.y() - at.y(), 1.5f * metre(), 1e-5f);
    frame();
    EXPECT_EQ(v.drawnLampStandards(), poles) << "drawn from its edited lamp";

    window->pushButton_clone->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(net().state().editedLamps.isEmpty());
    ASSERT_FALSE(net().state().roadLamps.isEmpty());
    EXPECT_EQ(net().state().roadLamps.last().name, lamp.name);
    EXPECT_FALSE(net().state().roadLamps.last().shown);
    frame();
    EXPECT_EQ(v.drawnLampStandards(), poles - 1) << "the pole stays hidden";
}

// A right double click in the lamp mode opens the new-lamp form on the ground; turning another
// mode on closes it (without deleting it), as it closes the adjustment window.
TEST_F(View3DEditing, ANewLampFormClosesWhenAnotherModeTurnsOn)
{
    MyopenglWidget& v = view();
    frame();
    v.setLampFalg();
    ASSERT_TRUE(v.lampMode());
    doubleClick(v, QPointF(v.width() / 2.0, v.height() * 0.75), Qt::RightButton);
    creatNewSignallight* form = v.newLampForm();
    ASSERT_TRUE(form) << "the middle of the lower half shows the ground";
    ASSERT_TRUE(form->isVisible());
    // The lamp ids the form hands over are kept by the view.
    EXPECT_EQ(v.lampColorId(), QVector3D());
    emit form->conveyingLampColorId(QVector3D(4, 5, 6));
    EXPECT_EQ(v.lampColorId(), QVector3D(4, 5, 6));
    v.operationModel();
    EXPECT_FALSE(v.lampMode());
    EXPECT_EQ(v.newLampForm(), form) << "closed, not deleted";
    EXPECT_FALSE(form->isVisible());
}

// A right drag in the array-line mode draws the line while the button is held; a line of less
// than a scene pixel is dropped.
TEST_F(View3DEditing, TheArrayLineIsDrawnWhileDraggedAndAPointIsDropped)
{
    MyopenglWidget& v = view();
    frame();
    v.selectflowered();
    ASSERT_TRUE(v.arrayLineMode());
    const QVector3D cameraBefore = v.camera().position();
    mouse(v, QEvent::MouseButtonPress, QPointF(120, 150), Qt::RightButton, Qt::RightButton);
    mouse(v, QEvent::MouseButtonRelease, QPointF(120, 150), Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(v.lastArrayLine().isEmpty()) << "a point is no line";
    EXPECT_FALSE(v.showArrayLine());
    EXPECT_FALSE(v.editingInProgress());

    const QPointF from(100, 150), to(220, 160);
    mouse(v, QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(v.editingInProgress());
    mouse(v, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::RightButton);
    mouse(v, QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
    const int shown = int(share(frame(), MyopenglWidget::flightPathColour(), QRect(), 0.12f) * 320 * 240);
    EXPECT_GT(shown, 60) << "the line is drawn while dragged";
    EXPECT_EQ(v.camera().position(), cameraBefore) << "the camera does not pan meanwhile";
    mouse(v, QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
    ASSERT_EQ(v.lastArrayLine().size(), 2);
    const QVector3D a = v.ScreenToWorldCoordinates(from), b = v.ScreenToWorldCoordinates(to);
    EXPECT_NEAR(v.lastArrayLine().at(0).x(), a.x() * v.sceneScale(), 1e-2);
    EXPECT_NEAR(v.lastArrayLine().at(1).y(), b.z() * v.sceneScale(), 1e-2) << "on the plan";
    EXPECT_FALSE(v.editingInProgress());
    EXPECT_EQ(int(share(frame(), MyopenglWidget::flightPathColour(), QRect(), 0.12f) * 320 * 240), 0);
}

// A fly-through of one picked point is refused at confirmation, along the user's path.
TEST_F(View3DEditing, AFlightOfOnePickedPointIsRefused)
{
    MyopenglWidget& v = view();
    frame();
    v.switchCameraView();
    doubleClick(v, QPointF(160, 170), Qt::RightButton);
    doubleClick(v, QPointF(160, 170), Qt::LeftButton);
    ASSERT_TRUE(v.flyDialog());
    ASSERT_EQ(v.flyDialog()->tableWidget->rowCount(), 1);
    mGui->dialogs().clear();
    v.flyDialog()->pushButton_On->click();
    ASSERT_EQ(mGui->dialogs().asked().size(), 1);
    EXPECT_EQ(mGui->dialogs().asked().at(0).text, QStringLiteral("请至少点选两个漫游路径点."));
    EXPECT_FALSE(v.flying());
    EXPECT_TRUE(v.flyDialog()->isVisible());
    v.flyDialog()->pushButton_off->click();
    EXPECT_TRUE(v.flyPath().isEmpty());
}

} // namespace view3d_editing_test
