// The 3D view's picking and in-view editing: the interaction modes the tool bar switches, the
// double-click picks of each mode, the move gizmo, the model adjustment window bound to a picked
// model or signal pole, the editor windows a pick opens with the handlers of their buttons, the
// surface drawn with right presses, and the drop of a model file that places a new single 3D object.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGraphicsScene>
#include <QImage>
#include <QLineF>
#include <QMimeData>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_5_Core>
#include <QPushButton>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "Creat3dBaseSurface.h"
#include "Creat3dPoint.h"
#include "CreatFlowerbedEdtor.h"
#include "Edit3dBaseFace.h"
#include "EditFlowerfed.h"
#include "EditRoad3D.h"
#include "EditorFrame3D.h"
#include "FileHelper.h"
#include "FlowerbedTabs.h"
#include "GBaseSurface.h"
#include "GConnector.h"
#include "GLane.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "MyopenglWidget.h"
#include "NetInterface.h"
#include "NetworkChanges.h"
#include "PickTests3D.h"
#include "VynNet.h"
#include "creatNewSignallight.h"
#include "edit3dPoint.h"
#include "editPersonSurface3D.h"
#include "editSignalLampWidgets.h"
#include "gDatumMark.h"
#include "gflowerbed.h"
#include "operationalmodel.h"
#include "setModel.h"

namespace {

// Prefix of the keys under which the model of a single 3D object stands in mPlacedModels: the
// prefix followed by the object's id, so object 12 has the key "DatumMark12". datumMarkIdOf reads
// the id back out of such a key, so both directions depend on this one string.
const QString kDatumMarkKey = QStringLiteral("DatumMark");
constexpr float kGizmoDrawScale = 0.2f;  // the handles' model units to world units
constexpr double kGizmoHeightLimit = 50; // metres above and below the ground
constexpr double kGroundMetres = 1500;   // each way, without a base map
constexpr float kDropLift = 0.01f;       // world units: a dropped model stands just above the ground

// The gizmo's handle models, in handle order: vertical, along x, along z.
QString arrowModelPath(int i)
{
    // The handle index counts from 0 and the files from 1, so handle 0 loads the file numbered 1.
    return QStringLiteral("/_系统模型/坐标轴箭头/箭头%1.obj").arg(i + 1);
}

} // namespace

// --- Modes ---

void MyopenglWidget::toggleMode(bool& mode, bool closeWindows)
{
    if (!mode) {
        closeAllSetFalg();
        if (closeWindows)
            closeWidget();
        mode = true;
    } else {
        mode = false;
    }
    update();
}

// The one mode that leaves open windows alone when it starts, so an adjustment window can stay up
// beside the gizmo. That window was bound to mGizmoCentre and mGizmoScale too.
void MyopenglWidget::moveModel()
{
    toggleMode(mMoveModelMode, false);
    if (!mMoveModelMode) {
        mGizmoShown = false;
        mDraggedArrow.clear();
    }
}

void MyopenglWidget::operationModel()
{
    toggleMode(mOperationModelMode, true);
}

void MyopenglWidget::setLampFalg()
{
    toggleMode(mLampMode, true);
}

void MyopenglWidget::select3DDomain()
{
    toggleMode(mDomainMode, true);
}

void MyopenglWidget::select3dBaselinePoint()
{
    toggleMode(mDatumPointMode, true);
}

void MyopenglWidget::selectflowered()
{
    toggleMode(mArrayLineMode, true);
}

// Forgets both the line being dragged and the last one handed to the array object form. The mesh
// is left as it is: mShowArrayLine being false keeps drawEditingMarks from drawing it.
void MyopenglWidget::clearArrayLine()
{
    mArrayLinePoints.clear();
    mLastArrayLine.clear();
    mShowArrayLine = false;
    update();
}

// Leaving the mode throws away the corners drawn so far. Only creatBaseSurface3D turns them into a
// surface, and it has to run before the mode is switched off.
void MyopenglWidget::select3dBaseFace()
{
    toggleMode(mBaseFaceMode, true);
    if (!mBaseFaceMode) {
        mEditingInProgress = false;
        clearBaseFaceDrawing();
    }
}

// Ends whatever interaction is under way: all mode flags, the gizmo with its dragged handle, and a
// half-drawn surface. The selected model's key is kept, and no window is closed here, which is
// closeWidget's part.
void MyopenglWidget::closeAllSetFalg()
{
    mOperationModelMode = mMoveModelMode = mDatumPointMode = mBaseFaceMode = false;
    mDomainMode = mArrayLineMode = mLampMode = false;
    mGizmoShown = mGizmoActive = false;
    mEditingInProgress = false;
    mDraggedArrow.clear();
    if (!mBaseFacePoints.isEmpty())
        clearBaseFaceDrawing();
}

void MyopenglWidget::closeWidget()
{
    // Closed, not deleted: each comes back with its next pick.
    if (mpNewLampForm)
        mpNewLampForm->close();
    if (mpAdjustmentWindow)
        mpAdjustmentWindow->close();
}

::setModel* MyopenglWidget::adjustmentWindow() const
{
    return mpAdjustmentWindow.data();
}

// The surface hit last by isPointInsideFace. It is held by a guarded pointer, so it reads null
// once the surface object is destroyed.
GBaseSurface* MyopenglWidget::currentBaseSurface() const
{
    return mpCurrentBaseSurface.data();
}

gflowerbed* MyopenglWidget::pickedArrayObject() const
{
    return mpPickedArrayObject.data();
}

// Returns a pointer into mPlacedModels itself, so changes through it change the placed model, and
// removing the key ends its validity. An unknown key gives null, which callers have to test.
ModelInfo* MyopenglWidget::placedModel(const QString& key)
{
    const auto found = mPlacedModels.find(key);
    return found == mPlacedModels.end() ? nullptr : &found.value();
}

// Gives the object id in a key, or -1 when the key belongs to no single 3D object. "DatumMark12"
// gives 12, "Model3" gives -1 because the prefix is absent, and the bare prefix gives -1 because
// the empty rest is not a number. Callers use -1 to mean that there is no object to write back to.
int MyopenglWidget::datumMarkIdOf(const QString& key)
{
    if (!key.contains(kDatumMarkKey))
        return -1;
    bool number = false;
    const int id = QString(key).remove(kDatumMarkKey).toInt(&number);
    return number ? id : -1;
}

// Copies a placement into the row of the object its name points to, and does nothing for other
// names or an id the net does not hold. The scale is stored as a ratio: a scale of 3 on a base
// scale of 1.5 is written as 2. A base scale of 0 would divide by zero, so the scale is then
// written unchanged.
void MyopenglWidget::ModelInfotoVertexModelInfo(const QString& name, const ModelInfo& info)
{
    if (!mpNet || !name.startsWith(kDatumMarkKey))
        return;
    const int id = datumMarkIdOf(name);
    for (gDatumMark* mark : mpNet->datumMarkItems())
        if (mark && mark->objectId() == id) {
            DatumMarkRow& row = mark->row();
            row.position = info.position;
            // The mark keeps its scale in units of the model's own size, as the placement reads it.
            row.scale = info.baseScale != 0 ? float(info.scale / info.baseScale) : float(info.scale);
            row.euler = info.rotation;
            return;
        }
}

// Builds the conversion and ground size that the adjustment windows and the gizmo limits share.
// With 5 scene pixels to a world unit and 0.1 metres to a pixel, one world unit is 0.5 metres. A
// map image 2000 pixels wide then makes a ground 200 metres wide. Without a map, or with one that
// does not decode, the fixed size stays. The map is decoded at each call, so the result follows a
// map that was exchanged.
AdjustUnits3D MyopenglWidget::adjustUnits() const
{
    AdjustUnits3D units;
    units.metresPerWorldUnit = double(mWorldFactor) * double(mMetresPerPixel);
    units.groundWidth = units.groundDepth = kGroundMetres;
    // With a base map the ground is the map.
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    const QByteArray map = net ? net->backgroundMap() : QByteArray();
    if (!map.isEmpty()) {
        const QImage image = QImage::fromData(map);
        if (!image.isNull()) {
            units.groundWidth = image.width() * double(mMetresPerPixel);
            units.groundDepth = image.height() * double(mMetresPerPixel);
        }
    }
    return units;
}

// The common last step after a placement was changed by the window, the gizmo or a restore. It
// marks the network as changed, refreshes the placement from the model's own bounds, and writes it
// into the object with the given id. The mark comes before the null test, so even a call without a
// placement counts as a change. With markId -1 the placement belongs to no object and nothing is
// written back.
void MyopenglWidget::updateModelInfo(ModelInfo* info, int markId)
{
    NetworkChanges::ofOpenNetwork().markChanged();
    if (!info)
        return;
    // A model file that is not loaded contributes zero bounds here instead of stopping the update.
    const auto model = mModels.constFind(info->modelPath);
    const QVector3D low = model == mModels.constEnd() ? QVector3D() : model->boundsMin;
    const QVector3D high = model == mModels.constEnd() ? QVector3D() : model->boundsMax;
    PlacedModels3D::updateModelInfo(*info, low, high);
    if (markId == -1 || !mpNet)
        return;
    for (gDatumMark* mark : mpNet->datumMarkItems())
        if (mark && mark->objectId() == markId) {
            PlacedModels3D::writeBack(*info, *mark, mWorldFactor);
            break;
        }
}

// Tests a view position against a box in world coordinates. The position is in device pixels:
// handlers that start from event->pos() multiply by devicePixelRatioF() first, and on a scaled
// display the ray would otherwise pass through the wrong spot.
bool MyopenglWidget::rayHitsBox(const QPointF& at, const QVector3D& boxMin, const QVector3D& boxMax) const
{
    QVector3D origin, direction;
    screenRay(at, origin, direction);
    return operationalmodel::rayIntersectsBox({boxMin, boxMax}, origin, direction);
}

// --- Double click ---

bool MyopenglWidget::editingDoubleClick(QMouseEvent* event, const QPointF& at)
{
    const bool left = event->button() == Qt::LeftButton;
    if (mBaseFaceMode) {
        // A right double click closes the surface drawn with right presses; a left one picks.
        if (left)
            isPointInsideFace(at);
        else if (event->button() == Qt::RightButton)
            creatBaseSurface3D();
        return true;
    }
    if (mMoveModelMode) {
        pickForMove(at, event->buttons());
        return true;
    }
    if (mDomainMode) {
        if (left)
            isLinkFace(at);
        return true;
    }
    if (mDatumPointMode) {
        // A right double click starts a new single object in the object form; a left one picks
        // an object's model.
        if (left)
            is3dPoint(at);
        else if (event->button() == Qt::RightButton)
            openDatumMarkForm(at);
        return true;
    }
    if (mOperationModelMode) {
        if (event->buttons() & Qt::LeftButton)
            openAdjustmentWindows(at);
        return true;
    }
    if (mLampMode) {
        pickLamp(at, event->buttons());
        return true;
    }
    if (left)
        defaultPick(at);
    return left;
}

// Picks the model the gizmo will move. Selection flags of all models are cleared first, so at most
// one is selected afterwards. The search stops at the first hit in the container's order, which
// need not be the model nearest to the eye.
void MyopenglWidget::pickForMove(const QPointF& at, Qt::MouseButtons buttons)
{
    for (ModelInfo& info : mPlacedModels)
        info.selected = info.spareFlag = false;
    if (!(buttons & (Qt::LeftButton | Qt::RightButton)))
        return;
    for (auto it = mPlacedModels.begin(); it != mPlacedModels.end(); ++it) {
        ModelInfo& info = it.value();
        if (!rayHitsBox(at, info.boxMin, info.boxMax))
            continue;
        info.selected = true;
        mSelectedModelKey = it.key();
        // The gizmo stands at the middle of the box in plan and at its top in height. A box from
        // (0, 0, 0) to (4, 6, 2) puts it at (2, 6, 1). The vertical limit in dragGizmo relies on
        // this when it sets the centre from the box height.
        mGizmoCentre = QVector3D((info.boxMin.x() + info.boxMax.x()) / 2, info.boxMax.y(),
                                 (info.boxMin.z() + info.boxMax.z()) / 2);
        mGizmoShown = true;
        // The scale relative to the model's base scale, times 2.5: a model at scale 2 with base 1
        // gives 5. A base scale of 0 takes the plain 2.5 and avoids the division.
        mGizmoScale = info.baseScale != 0 ? float(info.scale * 2.5 / info.baseScale) : 2.5f;
        mGizmoActive = true;
        setUpGizmo();
        break;
    }
    update();
}

// Binds the adjustment window to a hit model. Models that are not hit lose their selection in the
// same pass, whereas each hit replaces the window opened by the one before it. The bound window
// changes the placement live, and its buttons decide whether the changes stay, are undone, or the
// model goes.
void MyopenglWidget::openAdjustmentWindows(const QPointF& at)
{
    const AdjustUnits3D units = adjustUnits();
    // Every model hit opens its window in turn; the last one stays.
    for (auto it = mPlacedModels.begin(); it != mPlacedModels.end(); ++it) {
        ModelInfo& info = it.value();
        if (!rayHitsBox(at, info.boxMin, info.boxMax)) {
            info.selected = info.spareFlag = false;
            continue;
        }
        info.selected = true;
        const QString key = it.key();
        const int markId = datumMarkIdOf(key);
        dropAdjustmentWindow();
        auto* window = new ::setModel(nullptr);
        mpAdjustmentWindow = window;
        window->show();
        // Copied before the window is filled and bound. From then on the controls write into the
        // model, so a later copy could no longer bring back the state from before the window
        // opened.
        const ModelInfo saved = info;
        // The ranges come before the values: a Qt spin box clamps a value to its current range, so
        // a position outside the default range would be altered while it is being filled in. Mode
        // 1 is passed for placed models, and pickLamp passes 2 for signal poles.
        setSetModel_uiDefaultdata(window, 1);
        ModelInfo* model = &info;
        ModelAdjust3D::bindModel(
            window, model, units, [this, model, markId] { updateModelInfo(model, markId); }, &mGizmoCentre,
            &mGizmoScale);
        connect(window->pushButton_ok, &QPushButton::clicked, this, [this] { dropAdjustmentWindow(true); });
        connect(window->pushButton_clone, &QPushButton::clicked, this, [this, key] { removePlacedModel(key); });
        // Undo runs while the window is still registered, because nosavemodel also sets the
        // window's controls back. The model is found again by its key, so nothing is restored if
        // it was removed meanwhile.
        connect(window->pushButton, &QPushButton::clicked, this, [this, saved, key] {
            nosavemodel(saved, key);
            dropAdjustmentWindow(true);
        });
    }
    update();
}

// Closes and deletes the adjustment window, if there is one. The pointer is cleared before
// close(), so code running during the close no longer finds the window. With later set, the
// deletion waits for the event loop. The button handlers need this: they are lambdas owned by
// connections of the window's own buttons, and deleting the window at once would destroy their
// captured values while they are still in use.
void MyopenglWidget::dropAdjustmentWindow(bool later)
{
    // From the window's own buttons it is deleted once their signals have returned.
    if (::setModel* window = mpAdjustmentWindow.data()) {
        mpAdjustmentWindow = nullptr;
        window->close();
        if (later)
            window->deleteLater();
        else
            delete window;
    }
}

// Removes a placed model together with the object it stands for. The window goes first, because
// its controls are bound to the entry that is removed below. The key may be a value captured by
// the window's button handler, which stays alive here only because the window's deletion is
// deferred.
void MyopenglWidget::removePlacedModel(const QString& key)
{
    // This and the lamps' removals below answer a 删除 of their windows' confirm box, which counted it.
    dropAdjustmentWindow(true);
    const int markId = datumMarkIdOf(key);
    if (markId != -1 && mpNet)
        for (gDatumMark* mark : mpNet->datumMarkItems())
            if (mark && mark->objectId() == markId) {
                // The loop ends right after the removal, so it does not go on over a list of items
                // that has just changed.
                mpNet->removeItemFromScene(mark);
                break;
            }
    mPlacedModels.remove(key);
    // The gizmo must not outlive its model. Without a valid key, dragGizmo finds no model and
    // refuses the drag.
    if (mSelectedModelKey == key) {
        mSelectedModelKey.clear();
        mGizmoShown = mGizmoActive = false;
    }
    update();
}

void MyopenglWidget::setSetModel_uiDefaultdata(::setModel* window, int mode) const
{
    ModelAdjust3D::setRanges(window, mode, adjustUnits());
}

// Restores a lamp by way of a window's controls. Only the window and the saved values are passed
// on, not the lamp, so the window has to exist still when this is called.
void MyopenglWidget::nosaveSingalLamp_Rotate(const editedSignalLamp& saved, QWidget* window) const
{
    ModelAdjust3D::restoreLamp(window, saved, adjustUnits());
}

// Puts a model back to the placement saved when its window opened. The controls are reset first
// and the exact values written after them, since the other order would leave the rounded values of
// the controls in the model. The final update carries the restored placement into the object as
// well.
void MyopenglWidget::nosavemodel(const ModelInfo& saved, const QString& key)
{
    ModelInfo* model = placedModel(key);
    if (!model)
        return;
    if (mpAdjustmentWindow)
        ModelAdjust3D::restoreModel(mpAdjustmentWindow, saved, adjustUnits());
    // The spin boxes restore to their resolution; the saved placement comes back exactly.
    model->position = saved.position;
    model->rotation = saved.rotation;
    model->scale = saved.scale;
    updateModelInfo(model, datumMarkIdOf(key));
    update();
}

// Looks for a hit in three groups in turn: poles still drawn from the network's records, poles
// adjusted before, and lamps added in 3D. The first hit ends the search, so a pole of an earlier
// group wins even if a lamp of a later group is nearer to the eye. Each test uses the box of the
// head model, placed by the same values that place the head.
void MyopenglWidget::pickLamp(const QPointF& at, Qt::MouseButtons buttons)
{
    // A right double click starts a new lamp in the new-lamp form; a left one adjusts a signal
    // pole, or opens the window of a lamp added in 3D.
    if (buttons & Qt::RightButton) {
        const QVector3D ground = ScreenToWorldCoordinates(at);
        if (!operationalmodel::isInfinite(ground))
            openNewLampForm(ground);
        return;
    }
    if (!(buttons & Qt::LeftButton) || !mpNet || !gl)
        return;
    // Asking for a model may load it into the graphics context, so the context is made current
    // around the two calls. The tests below need only the bounds and work without it.
    makeCurrent();
    const GpuModel* head = modelFor(LampPoles3D::vehicleHeadModel());
    const GpuModel* personHead = modelFor(LampPoles3D::pedestrianHeadModel());
    doneCurrent();
    // World units per metre. With 0.1 metres to a pixel and 5 pixels to a world unit this is 1 /
    // 0.1 / 5 = 2.
    const float perMetre = 1.0f / mMetresPerPixel / mWorldFactor;
    Scene3DState& state = mpNet->state();
    // Tests the transformed bounds and not the mesh, so a click slightly beside the head's outline
    // can still count. A model that did not load counts as no hit.
    const auto hits = [this, &at](const GpuModel* model, const QMatrix4x4& matrix) {
        if (!model || model->meshes.isEmpty())
            return false;
        const BoundingBox3D box = operationalmodel::transformBox({model->boundsMin, model->boundsMax}, matrix);
        return rayHitsBox(at, box.min, box.max);
    };
    // Opens the adjustment window on a lamp that already stands in the stored list, since the
    // window's controls write straight into that entry. Passing a local copy would leave the
    // controls bound to a value that ends with the function.
    const auto open = [this](editedSignalLamp* lamp) {
        const AdjustUnits3D units = adjustUnits();
        dropAdjustmentWindow();
        auto* window = new ::setModel(nullptr);
        mpAdjustmentWindow = window;
        window->show();
        setSetModel_uiDefaultdata(window, 2);
        ModelAdjust3D::bindLamp(window, lamp, units);
        const QString name = lamp->name;
        connect(window->pushButton_ok, &QPushButton::clicked, this, [this] { dropAdjustmentWindow(true); });
        // The window is dropped before the lamp is erased, because its controls are bound to the
        // entry being erased. The name is captured as a copy, so it does not depend on that entry.
        connect(window->pushButton_clone, &QPushButton::clicked, this, [this, name] {
            dropAdjustmentWindow(true);
            removeEditedLamp(name);
        });
        connect(window->pushButton, &QPushButton::clicked, this, [this] { dropAdjustmentWindow(true); });
    };
    // Poles never adjusted, as they are drawn.
    for (LampStandardRecord& record : mLampStandardRecords) {
        // Records without this flag are skipped: their pole is either already in the list of
        // adjusted lamps or was deleted by removeEditedLamp.
        if (!record.computed)
            continue;
        QMatrix4x4 matrix;
        // Records keep the height in z, and the 3D world has it in y, so the last two coordinates
        // change places. With 5 pixels to a world unit, a record at (50, 20, 30) stands at (10, 6,
        // 4).
        matrix.translate(record.position.x() / mWorldFactor, record.position.z() / mWorldFactor,
                         record.position.y() / mWorldFactor);
        matrix.scale(LampPoles3D::kVehicleHeadFactor * perMetre);
        matrix.rotate(qRadiansToDegrees(record.rotation.y()), 0, 1, 0);
        if (!hits(head, matrix))
            continue;
        // Brings headings of more than half a turn into the negative range: 270 degrees becomes
        // -90, while exactly 180 stays as it is.
        float heading = qRadiansToDegrees(record.rotation.y());
        if (heading > 180)
            heading -= 360;
        editedSignalLamp lamp;
        lamp.name = record.name;
        lamp.position = QVector3D(record.position.x(), record.position.z(), record.position.y()) / mWorldFactor;
        lamp.scale = 1;
        lamp.euler = QVector3D(0, heading, 0);
        lamp.isNew = false;
        lamp.lampIds = record.lampIds;
        // The pole changes hands here. It joins the adjusted lamps, and its record is switched off
        // so that the loop above does not find it a second time. From now on it is picked in the
        // loop over the adjusted lamps. The entry is appended before the window opens, because the
        // window has to be bound to the stored copy.
        state.editedLamps << lamp;
        record.computed = false;
        open(&state.editedLamps.last());
        update();
        return;
    }
    // Poles adjusted before.
    for (editedSignalLamp& lamp : state.editedLamps) {
        // Pedestrian heads are told apart by this fixed name alone, which chooses both the head
        // model and its size factor.
        const bool person = lamp.name == QLatin1String("PersonLamp");
        QMatrix4x4 matrix;
        matrix.translate(lamp.position);
        matrix.rotate(lamp.euler.x(), 1, 0, 0);
        matrix.rotate(lamp.euler.y(), 0, 1, 0);
        matrix.rotate(lamp.euler.z(), 0, 0, 1);
        matrix.scale((person ? LampPoles3D::kPedestrianHeadFactor : LampPoles3D::kVehicleHeadFactor) * perMetre *
                     lamp.scale);
        if (hits(person ? personHead : head, matrix)) {
            open(&lamp);
            update();
            return;
        }
    }
    // Lamps added in 3D, as they are drawn.
    for (int i = 0; i < state.addedLamps.size(); ++i) {
        const editedSignalLamp& lamp = state.addedLamps.at(i);
        const bool person = lamp.name == QLatin1String("PersonLamp");
        const QMatrix4x4 matrix = LampPoles3D::editedLampMatrix(
            lamp, person ? LampPoles3D::kPedestrianHeadFactor : LampPoles3D::kVehicleHeadFactor, mWorldFactor,
            mMetresPerPixel);
        if (hits(person ? personHead : head, matrix)) {
            openAddedLampWindow(i);
            update();
            return;
        }
    }
}

// Deletes an adjusted pole for good. Erasing the entry alone would not be enough, as the pole also
// exists in the network's records. The record's flag is therefore cleared, and a hidden entry
// under the same name is added to the stored state. An unknown name changes nothing.
void MyopenglWidget::removeEditedLamp(const QString& name)
{
    if (!mpNet)
        return;
    Scene3DState& state = mpNet->state();
    const auto found = std::find_if(state.editedLamps.begin(), state.editedLamps.end(),
                                    [&name](const editedSignalLamp& lamp) { return lamp.name == name; });
    if (found == state.editedLamps.end())
        return;
    state.editedLamps.erase(found);
    // The pole it placed stays hidden, and is stored so.
    for (LampStandardRecord& record : mLampStandardRecords)
        if (record.name == name)
            record.computed = false;
    editedRoadSignalLamp hidden;
    hidden.name = name;
    hidden.shown = false;
    state.roadLamps << hidden;
    update();
}

// The pick without any mode. It tries array objects first, then single objects, then surfaces, and
// opens the editor of the first kind that is hit. Array objects can be hit in two ways: by the ray
// through one of their models, or by the ground point lying inside their 2D shape.
void MyopenglWidget::defaultPick(const QPointF& at)
{
    mpPickedArrayObject = nullptr;
    const QVector3D ground = ScreenToWorldCoordinates(at);
    // World coordinates become scene coordinates by the world factor, with world z as scene y. At
    // a factor of 5, the world point (3, 0, 4) is the scene point (15, 20).
    const QPointF q(double(ground.x() * mWorldFactor), double(ground.z() * mWorldFactor));
    // A row of models names its array object when one of its models is hit.
    int rowId = -1;
    QVector3D origin, direction;
    screenRay(at, origin, direction);
    const auto hit = PickTests3D::freeModelHitTest(origin, direction);
    for (const Instances& group : std::as_const(mPlacedInstances)) {
        const auto model = mModels.constFind(group.path);
        // Groups with a negative id belong to no array object, so a hit on them could not name a
        // row. Groups whose model is not loaded have no bounds to test.
        if (group.arrayObjectId < 0 || model == mModels.constEnd() || model->meshes.isEmpty())
            continue;
        if (hit({group.arrayObjectId, {model->boundsMin, model->boundsMax}, group.matrices})) {
            rowId = group.arrayObjectId;
            break;
        }
    }
    if (mpNet && !operationalmodel::isInfinite(ground))
        for (gflowerbed* row : mpNet->flowerbedItems())
            if (row && (row->objectId() == rowId || row->shape().contains(row->mapFromScene(q)))) {
                mpPickedArrayObject = row;
                openArrayObjectEditor(row);
                return;
            }
    // Matters for a click whose ray never meets the ground, as on the upper part of a model seen
    // against the sky. The loop above is skipped then, but a model of the row can still have been
    // hit.
    if (mpNet && rowId >= 0)
        for (gflowerbed* row : mpNet->flowerbedItems())
            if (row && row->objectId() == rowId) {
                mpPickedArrayObject = row;
                openArrayObjectEditor(row);
                return;
            }
    if (!is3dPoint(at))
        isPointInsideFace(at);
}

// Picks a single object by the box of its model and opens its editor. Models that were loaded by
// path have no object id and are passed over, as are those whose object is no longer in the net.
// The return value tells defaultPick whether to go on to the surfaces.
bool MyopenglWidget::is3dPoint(const QPointF& at)
{
    mPickedDatumMarkId = -1;
    if (!mpNet)
        return false;
    QList<int> marks;
    for (gDatumMark* mark : mpNet->datumMarkItems())
        if (mark)
            marks << mark->objectId();
    bool hit = false;
    QString key;
    for (auto it = mPlacedModels.begin(); it != mPlacedModels.end(); ++it) {
        const int id = datumMarkIdOf(it.key());
        if (id < 0 || !marks.contains(id) || !rayHitsBox(at, it->boxMin, it->boxMax))
            continue;
        // Every hit is taken in turn; the last one's editor stays.
        it->selected = true;
        mPickedDatumMarkId = id;
        key = it.key();
        hit = true;
    }
    // The editor is opened after the search, so several hits along the ray lead to one editor and
    // not to a series of them.
    if (hit)
        for (gDatumMark* mark : mpNet->datumMarkItems())
            if (mark && mark->objectId() == mPickedDatumMarkId) {
                openDatumMarkEditor(mark, key);
                break;
            }
    return hit;
}

// Tests the view ray against the triangles of each surface and opens the editor on a hit. One hit
// triangle is enough for a surface, but the search goes on over the others, so where surfaces
// overlap the last one hit is current and shown in the editor.
bool MyopenglWidget::isPointInsideFace(const QPointF& at)
{
    if (!mpNet)
        return false;
    QVector3D origin, direction;
    screenRay(at, origin, direction);
    bool hit = false;
    for (GBaseSurface* surface : mpNet->surfaceItems()) {
        if (!surface)
            continue;
        const QList<QVector3D>& t = surface->triangles;
        // The height of a surface is kept apart from its triangles, so each corner is raised to
        // areaHeight before the test. Testing the stored corners would pick a raised surface at
        // the wrong place.
        const auto lifted = [surface](const QVector3D& p) { return QVector3D(p.x(), surface->areaHeight, p.z()); };
        // Three points make one triangle, and the bound ignores an incomplete rest: a list of 7
        // points gives two triangles.
        for (int i = 0; i + 2 < t.size(); i += 3)
            if (operationalmodel::rayIntersectsTriangle(origin, direction, lifted(t.at(i)), lifted(t.at(i + 1)),
                                                        lifted(t.at(i + 2)))) {
                mpCurrentBaseSurface = surface;
                openBaseSurfaceEditor(surface);
                hit = true;
                break;
            }
    }
    return hit;
}

// Collects everything under the click: a lane and a connector by the ground point in the 2D scene,
// and pedestrian areas by the view ray against their triangles. All of them may be found at once.
// The editors are asked for even if nothing was found, with null for lane and connector.
void MyopenglWidget::isLinkFace(const QPointF& at)
{
    mPickedLaneId = mPickedConnectorId = -1;
    mPickedPedestrianAreas.clear();
    GLane* lane = nullptr;
    GConnector* connector = nullptr;
    const QVector3D ground = ScreenToWorldCoordinates(at);
    if (!operationalmodel::isInfinite(ground) && gpScene) {
        const QPointF c(double(ground.x() * mWorldFactor), double(ground.z() * mWorldFactor));
        if ((lane = gpScene->identifyGLane(c)))
            mPickedLaneId = lane->id();
        if ((connector = gpScene->identifyGConnector(c)))
            mPickedConnectorId = connector->id();
    }
    QVector3D origin, direction;
    screenRay(at, origin, direction);
    for (const PedestrianSurface3D& area : std::as_const(mPedestrianSurfaces)) {
        const QList<QVector3D>& t = area.triangles;
        for (int i = 0; i + 2 < t.size(); i += 3)
            if (operationalmodel::rayIntersectsTriangle(origin, direction, t.at(i), t.at(i + 1), t.at(i + 2))) {
                // Several surfaces may carry the same region id, so an id is added just once.
                if (!mPickedPedestrianAreas.contains(int(area.regionId)))
                    mPickedPedestrianAreas << int(area.regionId);
                break;
            }
    }
    openFeatureEditors(lane, connector);
}

// --- Move gizmo ---

void MyopenglWidget::setUpGizmo()
{
    if (!mArrowModels.isEmpty() || !gl)
        return;
    makeCurrent();
    for (int i = 0; i < 3; ++i) {
        modelFor(arrowModelPath(i));
        ModelInfo info;
        info.modelPath = FileHelper::models3dDir() + arrowModelPath(i);
        info.name = QStringLiteral("Model%1").arg(i);
        info.scale = info.baseScale = double(mGizmoScale);
        mArrowModels.insert(info.name, info);
    }
    doneCurrent();
}

// Draws the marks of the edits under way. It uses the graphics functions directly, so it has to
// run with the context current, as part of drawing a frame. Line width and model matrix are set
// back after use, since they would otherwise carry over to what is drawn next.
void MyopenglWidget::drawEditingMarks()
{
    // The list holds a null pointer in place of the array line while that is hidden, hence the
    // test of the pointer before its vao.
    for (const GpuMesh* line : {mShowArrayLine ? &mArrayLineMesh : nullptr, &mBaseFaceOutline})
        if (line && line->vao) {
            gl->glLineWidth(editLineWidth());
            gl->glBindVertexArray(line->vao);
            gl->glDrawArrays(GL_LINES, 0, line->count);
            gl->glLineWidth(1);
            gl->glBindVertexArray(0);
        }
    // A marker at every corner of the surface being outlined, at both ends of the model row's
    // line while it is dragged and at every point of the picked camera path.
    mDrawnPointMarkers = 0;
    if (mBaseFaceMode)
        drawPointMarkers(mBaseFacePoints);
    if (mShowArrayLine && mArrayLinePoints.size() > 1)
        drawPointMarkers(mArrayLinePoints);
    if (mPathMesh.vao)
        drawPointMarkers(mPickedPathPoints);
    if (!mGizmoShown)
        return;
    // The three handles share one matrix, so their different directions come from the model files
    // and not from a rotation here.
    QMatrix4x4 matrix;
    matrix.translate(mGizmoCentre);
    matrix.scale(kGizmoDrawScale);
    setObjectClass(SceneShader3D::LampStandard);
    for (ModelInfo& handle : mArrowModels) {
        handle.modelMatrix = matrix;
        const auto model = mModels.constFind(handle.modelPath);
        if (model == mModels.constEnd() || model->meshes.isEmpty())
            continue;
        handle.boxMin = model->boundsMin * kGizmoDrawScale + mGizmoCentre;
        handle.boxMax = model->boundsMax * kGizmoDrawScale + mGizmoCentre;
        drawModel(*model, matrix, handle.selected ? QStringLiteral("arrows") : QString());
    }
    setModel(QMatrix4x4());
}

void MyopenglWidget::drawPointMarkers(const QList<QVector3D>& points)
{
    const GpuModel* marker = points.isEmpty() ? nullptr : modelFor(QStringLiteral("/_系统模型/点2.obj"));
    if (!marker || marker->meshes.isEmpty())
        return;
    setObjectClass(SceneShader3D::PlacedModel);
    // The upper bound on the divisor's smallness keeps an unset scale of 0 from dividing by zero.
    // With 5 pixels to a world unit and 0.1 metres to a pixel, the size is 0.5 / 5 / 0.1 = 1 world
    // unit.
    const float size = 0.5f / mWorldFactor / std::max(1e-6f, mMetresPerPixel); // half a metre
    for (const QVector3D& p : points) {
        QMatrix4x4 matrix;
        matrix.translate(p);
        matrix.scale(size);
        drawModel(*marker, matrix);
        ++mDrawnPointMarkers;
    }
    setModel(QMatrix4x4());
}

// Starts a drag if the left press lies on a handle, and returns whether it did, so that the press
// can otherwise serve something else. The boxes are worked out anew from the gizmo's centre,
// because the ones left by the last frame may be behind it. The first handle hit is taken.
bool MyopenglWidget::grabGizmo(QMouseEvent* event)
{
    if (!mGizmoActive || !(event->buttons() & Qt::LeftButton))
        return false;
    const QPointF at = QPointF(event->pos()) * devicePixelRatioF();
    for (auto it = mArrowModels.begin(); it != mArrowModels.end(); ++it) {
        // Where the handles stand now (the frame also places them).
        const auto model = mModels.constFind(it->modelPath);
        if (model == mModels.constEnd())
            continue;
        it->boxMin = model->boundsMin * kGizmoDrawScale + mGizmoCentre;
        it->boxMax = model->boundsMax * kGizmoDrawScale + mGizmoCentre;
        if (!rayHitsBox(at, it->boxMin, it->boxMax))
            continue;
        it->selected = true;
        mDraggedArrow = it.key();
        mLastGizmoPosition = (QPointF(event->pos()) * devicePixelRatioF()).toPoint();
        return true;
    }
    return false;
}

// Moves the selected model by one mouse step along the grabbed handle's axis. The rays of the last
// and the present mouse position are cut with the same plane, and the difference of the two points
// along the axis is the step. Gizmo centre and model position are changed as copies and stored
// together at the end, so a refused step leaves both as they were.
bool MyopenglWidget::dragGizmo(QMouseEvent* event)
{
    if (!mGizmoActive || mDraggedArrow.isEmpty())
        return false;
    ModelInfo* model = placedModel(mSelectedModelKey);
    if (!model)
        return false;
    const QPointF now = QPointF(event->pos()) * devicePixelRatioF();
    QVector3D o0, d0, o1, d1;
    screenRay(QPointF(mLastGizmoPosition), o0, d0);
    screenRay(now, o1, d1);
    // Advanced before the step is computed, so a step that is dropped later is not made up for by
    // the next one.
    mLastGizmoPosition = now.toPoint();
    const double perMetre = 1.0 / double(mWorldFactor) / double(mMetresPerPixel); // world units per metre
    QVector3D centre = mGizmoCentre;
    QVector3D position = model->position;
    if (mDraggedArrow == QLatin1String("Model0")) {
        // Up and down in the vertical plane z = 0.
        const QVector3D a = operationalmodel::rayPlaneIntersection(o0, d0, {0, 0, 0}, {0, 1, 0}, {1, 0, 0});
        // These three points lie in the same plane z = 0 as the ones of the line above, so the two
        // heights can be compared. A ray that misses the plane gives a step of 0.
        const QVector3D b = operationalmodel::rayPlaneIntersection(o1, d1, {-50, 0, 0}, {-50, 50, 0}, {50, 0, 0});
        const float d = operationalmodel::isInfinite(a) || operationalmodel::isInfinite(b) ? 0.0f : b.y() - a.y();
        centre.setY(centre.y() + d);
        position.setY(position.y() + d);
        // At 2 world units per metre the limit is 100 world units. A model 6 units high that is
        // pushed beyond it stops at 100, and the gizmo at 106, which is on top of the model again.
        const float limit = float(kGizmoHeightLimit * perMetre);
        const float boxHeight = model->boxMax.y() - model->boxMin.y();
        if (position.y() > limit) {
            position.setY(limit);
            centre.setY(boxHeight + limit);
        } else if (position.y() < -limit) {
            position.setY(-limit);
            centre.setY(boxHeight - limit);
        }
    } else {
        // Along x or z on the ground, within the ground's half width or depth.
        const int axis = mDraggedArrow == QLatin1String("Model1") ? 0 : 2;
        const QVector3D a = operationalmodel::rayPlaneIntersection(o0, d0, {0, 0, 0}, {0, 0, 1}, {1, 0, 0});
        const QVector3D b = operationalmodel::rayPlaneIntersection(o1, d1, {0, 0, 0}, {0, 0, 1}, {1, 0, 0});
        // The component along the other ground axis is not used, so a slanted mouse movement still
        // keeps the model on its axis.
        const float d = b[axis] - a[axis];
        centre[axis] += d;
        position[axis] += d;
        const AdjustUnits3D units = adjustUnits();
        // The ground is centred on the origin, so half its size is the limit to each side. 1500
        // metres at 2 world units per metre give 1500 units each way.
        const float limit = float(0.5 * (axis == 0 ? units.groundWidth : units.groundDepth) * perMetre);
        if (centre[axis] > limit)
            centre[axis] = position[axis] = limit;
        else if (centre[axis] < -limit)
            centre[axis] = position[axis] = -limit;
    }
    // Comparisons with NaN are false, so the limits above let it through. Infinity minus infinity
    // yields it, for instance. Once stored in a position, it would spread into each later step.
    if (std::isnan(centre.x()) || std::isnan(centre.y()) || std::isnan(centre.z()) || std::isnan(position.x()) ||
        std::isnan(position.y()) || std::isnan(position.z()))
        return true; // the step is dropped: gizmo and model stay
    mGizmoCentre = centre;
    model->position = position;
    updateModelInfo(model, datumMarkIdOf(mSelectedModelKey));
    update();
    return true;
}

// --- Array-object line ---

bool MyopenglWidget::arrayLinePress(QMouseEvent* event)
{
    if (!mArrayLineMode || mBaseFaceMode || !(event->buttons() & Qt::RightButton))
        return false;
    mArrayLinePress = QPointF(event->pos()) * devicePixelRatioF();
    const QVector3D g = ScreenToWorldCoordinates(mArrayLinePress);
    if (operationalmodel::isInfinite(g))
        return true; // pressed on the sky: no line starts
    mEditingInProgress = true;
    mArrayLinePoints = {g, g};
    mShowArrayLine = true;
    rebuildArrayLineMesh();
    return true;
}

// Drags the second end of the line. Over the sky the end stays at its last ground point, and the
// movement is claimed all the same.
bool MyopenglWidget::arrayLineMove(QMouseEvent* event)
{
    if (!mArrayLineMode || mArrayLinePoints.isEmpty())
        return false;
    const QVector3D g = ScreenToWorldCoordinates(QPointF(event->pos()) * devicePixelRatioF());
    if (!operationalmodel::isInfinite(g)) {
        mArrayLinePoints.last() = g;
        rebuildArrayLineMesh();
    }
    return true;
}

// Ends the drag and hands the line to the array object form in scene coordinates. The length is
// measured there too: at a world factor of 5, a line of 0.1 world units is half a pixel and opens
// nothing. Points and mesh are cleared in either case, which also makes the next release without a
// new press return false.
bool MyopenglWidget::arrayLineRelease(QMouseEvent* event)
{
    // The line drawn is no change yet: the array object form it opens counts its confirm.
    if (!mArrayLineMode || mArrayLinePoints.isEmpty())
        return false;
    const QVector3D start = ScreenToWorldCoordinates(mArrayLinePress);
    const QVector3D end = ScreenToWorldCoordinates(QPointF(event->pos()) * devicePixelRatioF());
    const QPointF a(double(start.x() * mWorldFactor), double(start.z() * mWorldFactor));
    const QPointF b(double(end.x() * mWorldFactor), double(end.z() * mWorldFactor));
    // A line shorter than a scene pixel is dropped without a word. A longer one goes to the array
    // object form.
    if (!operationalmodel::isInfinite(end) && QLineF(a, b).length() >= 1) {
        mLastArrayLine = {a, b};
        openArrayObjectForm(a, b);
    }
    mArrayLinePoints.clear();
    mShowArrayLine = false;
    mEditingInProgress = false;
    rebuildArrayLineMesh();
    return true;
}

void MyopenglWidget::rebuildArrayLineMesh()
{
    uploadGroundLine(mArrayLineMesh, mArrayLinePoints);
}

// --- Drop ---

void MyopenglWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() && event->mimeData()->hasFormat(QStringLiteral("text/plain")))
        event->acceptProposedAction();
}

// Creates a single object at the ground point under the mouse and places its model. The row is
// filled before the object joins the net, since adding and placing both work from its values.
void MyopenglWidget::dropEvent(QDropEvent* event)
{
    if (!mpNet || !event->mimeData() || !event->mimeData()->hasText())
        return;
    const QString path = event->mimeData()->text();
    const QVector3D w = ScreenToWorldCoordinates(QPointF(event->pos()) * devicePixelRatioF());
    if (operationalmodel::isInfinite(w))
        return; // dropped on the sky: no ground point to stand on
    // Ids are unique per table: the largest one + 1.
    const int id = EditorFrame3D::proposeId(mpNet->datumMarkIds(), 1);
    auto* mark = new gDatumMark;
    DatumMarkRow& row = mark->row();
    row.id = id;
    row.name = row.modelName = QString::number(id);
    row.modelPath = path;
    row.position = QVector3D(w.x(), w.y() + kDropLift, w.z());
    row.scale = 1;
    row.euler = QVector3D();
    // A starting size of ten metres in world units: with 0.1 metres to a pixel and 5 pixels to a
    // world unit, 10 / 0.1 / 5 = 20.
    const float tenMetres = 10.0f / mMetresPerPixel / mWorldFactor;
    row.modelLength = row.modelWidth = row.modelHeight = tenMetres;
    // The handle is the object's anchor in the 2D plan, so it gets scene coordinates and not world
    // ones. It goes into the 2D view's scene, which takes ownership of it, before the object is
    // adjusted to it.
    auto* handle = new GVertex(double(w.x() * mWorldFactor), double(w.z() * mWorldFactor), true, mark);
    handle->mRadius = 1.0;
    mark->setAnchor(handle);
    QGraphicsScene* handles = gpView && gpView->scene() ? gpView->scene() : (gpScene ? gpScene->scene() : nullptr);
    if (handles)
        handles->addItem(handle);
    mpNet->addItem(mark);
    mark->adjust();
    placeMarkModel(mark);
    event->acceptProposedAction();
    update();
}

// Places or replaces the model of a single object from the object's row. It is used for a dropped
// model, for one created in the form and for one changed in its editor. The key is made from the
// object id, so a second call overwrites the earlier placement and does not add another. The
// completed values are written back, which keeps the row in step with what is shown.
void MyopenglWidget::placeMarkModel(gDatumMark* mark)
{
    if (!gl)
        return;
    makeCurrent();
    const QString path = PlacedModels3D::absolutePath(mark->row().modelPath);
    const GpuModel* model = modelFile(path);
    doneCurrent();
    ModelInfo info =
        PlacedModels3D::markPlacement(*mark, PlacedModels3D::largestExtent(model->boundsMin, model->boundsMax));
    info.modelPath = path;
    // A model placed again keeps its name.
    const ModelInfo* before = placedModel(kDatumMarkKey + QString::number(mark->objectId()));
    // A new name takes its number from the models placed so far: with four in place, the next one
    // is numbered 4.
    info.name = before ? before->name : QStringLiteral("模型%1").arg(mPlacedModels.size());
    PlacedModels3D::updateModelInfo(info, model->boundsMin, model->boundsMax);
    PlacedModels3D::writeBack(info, *mark, mWorldFactor);
    mPlacedModels.insert(kDatumMarkKey + QString::number(mark->objectId()), info);
}

// Places a model that has no object behind it. Its key lacks the prefix of the single objects, so
// datumMarkIdOf gives -1 for it, and later adjustments change the placement alone without writing
// to the net.
void MyopenglWidget::loadModel_(const QString& path)
{
    if (!gl || path.isEmpty())
        return;
    makeCurrent();
    const QString file = PlacedModels3D::absolutePath(path);
    const GpuModel* model = modelFile(file);
    doneCurrent();
    const int count = mPlacedModels.size();
    ModelInfo info = PlacedModels3D::pathPlacement(PlacedModels3D::largestExtent(model->boundsMin, model->boundsMax));
    info.modelPath = file;
    info.name = QStringLiteral("模型%1").arg(count);
    PlacedModels3D::updateModelInfo(info, model->boundsMin, model->boundsMax);
    mPlacedModels.insert(QStringLiteral("Model%1").arg(count), info);
    update();
}

void MyopenglWidget::onAddToSceneRequested(const QString& path)
{
    loadModel_(path);
}

// Flips the drag state at each call and takes the path over either way, so calls are expected in
// pairs: one to begin and one to end.
void MyopenglWidget::drapSence(const QString& path)
{
    mDragModelOn = !mDragModelOn;
    mDragModelPath = path;
}

void MyopenglWidget::receiveLampColorId(QVector3D lampColorId)
{
    mLampColorId = lampColorId;
}

void MyopenglWidget::delselect3dBaselinePointWidget()
{
    if (mpDatumMarkForm)
        mpDatumMarkForm->close();
}

// --- Surfaces and rows ---

void MyopenglWidget::dropMesh(GpuMesh& mesh)
{
    if (mesh.vao)
        gl->glDeleteVertexArrays(1, &mesh.vao);
    if (mesh.vbo)
        gl->glDeleteBuffers(1, &mesh.vbo);
    if (mesh.ebo)
        gl->glDeleteBuffers(1, &mesh.ebo);
    if (mesh.bones)
        gl->glDeleteBuffers(1, &mesh.bones);
    mesh = GpuMesh();
}

// Rebuilds everything that surface and array objects show in 3D: the flat surface mesh, the
// textured faces, the strips and the repeated models. It starts from nothing each time, so an
// object that was edited or removed needs no handling of its own; callers change the net first and
// call this afterwards. Without a net, the old meshes are still dropped, so nothing of a former
// net stays in view.
void MyopenglWidget::placeSurfacesAndRows()
{
    mPlacedInstances.clear();
    if (!gl)
        return;
    // Set-up calls it with the context current, and goes on drawing into it; edits call it from
    // their windows' buttons.
    const bool wasCurrent = QOpenGLContext::currentContext() == context();
    if (!wasCurrent)
        makeCurrent();
    dropMesh(mBaseSurfaceMesh);
    dropMesh(mStripMesh);
    if (!mpNet) {
        if (!wasCurrent)
            doneCurrent();
        return;
    }
    // A model that is not available counts as having no extent, so the placement helpers get 0 and
    // not a null pointer.
    const auto extentOf = [](const GpuModel* model) {
        return model ? PlacedModels3D::largestExtent(model->boundsMin, model->boundsMax) : 0.0f;
    };
    // The surface objects as their items stand now (corners dragged in 2D and edits included).
    QList<QList<QVector3D>> surfaces;
    QList<float> heights;
    QList<TexturedSurface3D> faces;
    QStringList images;
    for (GBaseSurface* surface : mpNet->surfaceItems()) {
        if (!surface)
            continue;
        // Brings the surface up to date before its triangles and height are read; the lists below
        // would otherwise hold the shape from before the last change.
        surface->adjust();
        surfaces << surface->triangles;
        heights << surface->areaHeight;
        faces << RoadTextureBuilder::baseFaceSurface(surface->objectId, surface->triangles, surface->areaHeight);
        images << surface->texturePath;
        // A surface without grid centres is shown as a face only and needs no model file.
        if (surface->centerPositions.isEmpty())
            continue;
        const QString path = PlacedModels3D::absolutePath(surface->modelPath);
        mPlacedInstances << Instances{path, PlacedModels3D::surfaceInstances(*surface, extentOf(modelFile(path)))};
    }
    mBaseSurfaceMesh = uploadColoured(FacilitySceneBuilder::baseSurfaceMesh(surfaces, heights));
    mRoadTextures.setBaseFaces(faces, images);
    QVector<ColouredVertex> strips;
    for (gflowerbed* row : mpNet->flowerbedItems()) {
        if (!row)
            continue;
        // 1: a row of the model file's copies; 0 and 2: a flat strip, continuous or dashed.
        if (row->lineType == 1) {
            const QString path = PlacedModels3D::absolutePath(row->modelPath);
            // The row's id travels with its instances. defaultPick uses it to get from a hit model
            // back to the array object.
            mPlacedInstances << Instances{
                path, PlacedModels3D::rowInstances(*row, extentOf(modelFile(path)), mWorldFactor), row->objectId()};
        } else if (row->lineType == 0 || row->lineType == 2) {
            strips << PlacedModels3D::stripMesh(*row, mWorldFactor, row->lineType == 2);
        }
    }
    mStripMesh = uploadColoured(strips);
    if (!wasCurrent)
        doneCurrent();
    update();
}

// --- Editor windows ---

EditFlowerfed* MyopenglWidget::arrayObjectEditor() const
{
    return mpArrayObjectEditor.data();
}

edit3dPoint* MyopenglWidget::datumMarkEditor() const
{
    return mpDatumMarkEditor.data();
}

Edit3dBaseFace* MyopenglWidget::baseSurfaceEditor() const
{
    return mpBaseSurfaceEditor.data();
}

editSignalLampWidgets* MyopenglWidget::lampWindow() const
{
    return mpLampWindow.data();
}

Creat3dPoint* MyopenglWidget::datumMarkForm() const
{
    return mpDatumMarkForm.data();
}

CreatFlowerbedEdtor* MyopenglWidget::arrayObjectForm() const
{
    return mpArrayObjectForm.data();
}

creatNewSignallight* MyopenglWidget::newLampForm() const
{
    return mpNewLampForm.data();
}

Creat3dBaseSurface* MyopenglWidget::baseSurfaceForm() const
{
    return mpBaseSurfaceForm.data();
}

// Deletes the editor and form windows that the view keeps. The windows are created without a
// parent, so no parent deletes them. Guarded pointers make this harmless for windows never opened
// or already deleted, as deleting null does nothing.
void MyopenglWidget::releaseEditors()
{
    delete mpArrayObjectEditor.data();
    delete mpDatumMarkEditor.data();
    delete mpBaseSurfaceEditor.data();
    delete mpLampWindow.data();
    delete mpDatumMarkForm.data();
    delete mpArrayObjectForm.data();
    delete mpNewLampForm.data();
    delete mpBaseSurfaceForm.data();
    delete mpLaneFeaturesEditor.data();
    delete mpConnectorFeaturesEditor.data();
    delete mpAreaFeaturesEditor.data();
}

namespace {

// Closes a window whose button is being handled and deletes it once the click has returned.
template <typename Window> void dropLater(QPointer<Window>& window)
{
    if (Window* w = window.data()) {
        window = nullptr;
        w->close();
        w->deleteLater();
    }
}

} // namespace

// Opens a fresh editor for an array object. A previous one can be deleted at once, because this
// runs from a click in the view and not from that editor's own button.
void MyopenglWidget::openArrayObjectEditor(gflowerbed* bed)
{
    delete mpArrayObjectEditor.data();
    auto* editor = new EditFlowerfed;
    mpArrayObjectEditor = editor;
    editor->setVynNet(mpNet);
    // The editor writes the object back first (its own connection), then the view rebuilds it.
    QPointer<gflowerbed> object(bed);
    // Each tab has its own pair of buttons, so all tabs are connected. Qt calls the slots of a
    // signal in the order they were connected, so the editor's own writing, connected in its
    // constructor, comes before the rebuild here. The handlers hold a guarded pointer, which reads
    // null if the object is destroyed while the editor is open.
    for (FlowerbedTabs::Tab* tab : editor->form().tabs()) {
        connect(tab->confirm, &QPushButton::clicked, this, [this, object] { applyFlowerbedEdit(object.data()); });
        connect(tab->remove, &QPushButton::clicked, this, [this, object] { deleteFlowerbed(object.data()); });
    }
    editor->setFlowerbed(bed);
}

void MyopenglWidget::applyFlowerbedEdit(gflowerbed* bed)
{
    // The editor's 确认 (the confirm box) counted the change.
    if (bed)
        placeSurfacesAndRows();
    dropLater(mpArrayObjectEditor);
}

// Removes the array object from the net and rebuilds the view from what is left. The picked object
// is forgotten before the removal, so the pointer does not go on naming an object outside the net.
void MyopenglWidget::deleteFlowerbed(gflowerbed* bed)
{
    if (!bed || !mpNet)
        return;
    if (mpPickedArrayObject == bed)
        mpPickedArrayObject = nullptr;
    mpNet->removeItemFromScene(bed);
    placeSurfacesAndRows();
    dropLater(mpArrayObjectEditor);
}

// Opens a fresh editor for a single object. The key goes along because removing works on the
// placed model: removePlacedModel gets from the key to the object and takes both away.
void MyopenglWidget::openDatumMarkEditor(gDatumMark* mark, const QString& key)
{
    delete mpDatumMarkEditor.data();
    auto* editor = new edit3dPoint;
    mpDatumMarkEditor = editor;
    editor->setVynNet(mpNet);
    QPointer<gDatumMark> object(mark);
    // "确认" writes the form into the object (the editor's own connection, made first), then its
    // model is placed again from the object; "取消" only closes.
    connect(editor->confirmButton(), &QPushButton::clicked, this, [this, object] {
        if (object) {
            placeMarkModel(object.data());
            update();
        }
        dropLater(mpDatumMarkEditor);
    });
    connect(editor->deleteButton(), &QPushButton::clicked, this, [this, key] {
        // The deletion is deferred, so the captured key is still valid when it is passed on in the
        // next statement.
        dropLater(mpDatumMarkEditor);
        removePlacedModel(key);
    });
    editor->setDatumMark(mark);
}

// Shows a surface in the one shared editor. The connections are made only when the editor is
// created; repeating them at each pick would run the handlers several times per click. The confirm
// handler asks the editor for its surface at the time of the click, since the surface changes from
// pick to pick.
void MyopenglWidget::openBaseSurfaceEditor(GBaseSurface* surface)
{
    // One editor, reused by every pick.
    if (!mpBaseSurfaceEditor) {
        auto* editor = new Edit3dBaseFace;
        mpBaseSurfaceEditor = editor;
        connect(editor->confirmButton(), &QPushButton::clicked, this,
                [this, editor] { applyBaseFaceEdit(editor->baseSurface()); });
        connect(editor, &Edit3dBaseFace::delBaseFaceSignal, this, &MyopenglWidget::delBaseFaceSlots);
    }
    mpBaseSurfaceEditor->setVynNet(mpNet);
    mpBaseSurfaceEditor->setBaseSurface(surface);
}

void MyopenglWidget::applyBaseFaceEdit(GBaseSurface* surface)
{
    // The editor wrote the form into the surface and closed; its grid and face follow.
    if (surface)
        placeSurfacesAndRows();
}

// Turns the id sent by the editor into the surface it names. If none has that id, null is passed
// on, and deleteBaseSurface then just closes the editor.
void MyopenglWidget::delBaseFaceSlots(int surfaceId)
{
    GBaseSurface* named = nullptr;
    if (mpNet)
        for (GBaseSurface* surface : mpNet->surfaceItems())
            if (surface && surface->objectId == surfaceId) {
                named = surface;
                break;
            }
    deleteBaseSurface(named);
}

// Detaches the editor from the surface before the surface is removed. The editor lives on for the
// next pick and would otherwise keep a pointer to a removed object.
void MyopenglWidget::deleteBaseSurface(GBaseSurface* surface)
{
    if (mpBaseSurfaceEditor) {
        mpBaseSurfaceEditor->close();
        mpBaseSurfaceEditor->setBaseSurface(nullptr);
    }
    if (!surface || !mpNet)
        return;
    if (mpCurrentBaseSurface == surface)
        mpCurrentBaseSurface = nullptr;
    mpNet->removeItemFromScene(surface);
    placeSurfacesAndRows();
}

// Opens the window of a lamp added in 3D, found by its place in the list. The controls are bound
// to the stored lamp and change it directly, so a copy is taken first for the button that undoes
// the changes.
void MyopenglWidget::openAddedLampWindow(int index)
{
    if (!mpNet || index < 0 || index >= mpNet->state().addedLamps.size())
        return;
    delete mpLampWindow.data();
    auto* window = new editSignalLampWidgets;
    mpLampWindow = window;
    editedSignalLamp* lamp = &mpNet->state().addedLamps[index];
    const editedSignalLamp saved = *lamp;
    const AdjustUnits3D units = adjustUnits();
    window->setSignalLamp(lamp->lampIds, lamp->name);
    // Ranges first, then the binding that fills in the values, for the same reason as in the model
    // window: a control clamps what lies outside its range.
    ModelAdjust3D::setNewLampRanges(window, units);
    ModelAdjust3D::bindLampControls(window, lamp, units, true);
    window->show();
    connect(window->pushButton, &QPushButton::clicked, this, [this, lamp] {
        // The lamp ids are not among the values the controls write live, so they are read from the
        // window here, before dropLater clears the pointer to it.
        if (mpLampWindow) {
            // A head bound anew, or unbound because its 2D lamp is gone: the confirm box counted it.
            lamp->lampIds = mpLampWindow->lampIds();
        }
        dropLater(mpLampWindow);
        update();
    });
    connect(window->pushButton_2, &QPushButton::clicked, this, [this, index] {
        dropLater(mpLampWindow);
        removeAddedLamp(index);
    });
    connect(window->pushButton_3, &QPushButton::clicked, this, [this, saved] {
        // The restore works through the window's controls, so it has to come before the window is
        // dropped.
        if (mpLampWindow)
            nosaveSingalLamp_Rotate(saved, mpLampWindow);
        dropLater(mpLampWindow);
        update();
    });
}

void MyopenglWidget::removeAddedLamp(int index)
{
    if (!mpNet || index < 0 || index >= mpNet->state().addedLamps.size())
        return;
    mpNet->state().addedLamps.removeAt(index);
    update();
}

// --- Forms of new objects ---

void MyopenglWidget::openDatumMarkForm(const QPointF& at)
{
    const QVector3D p = ScreenToWorldCoordinates(at);
    if (operationalmodel::isInfinite(p) || !mpNet)
        return;
    if (!mpDatumMarkForm) {
        mpDatumMarkForm = new Creat3dPoint;
        connect(mpDatumMarkForm.data(), &Creat3dPoint::BaselinePointloadModel, this, [this](gDatumMark* mark) {
            if (mark) {
                placeMarkModel(mark);
                update();
            }
        });
    }
    mpDatumMarkForm->setVynNet(mpNet);
    mpDatumMarkForm->show();
    // The form takes the plan point in metres, with y up the plan.
    const float metres = mWorldFactor * mMetresPerPixel;
    // With half a metre to a world unit, the ground point x = 10, z = -4 is passed as (5, 2, 0).
    // The sign changes because world z runs down the plan while the form's y runs up.
    mpDatumMarkForm->initForm(QVector3D(p.x() * metres, -p.z() * metres, 0));
}

// Hands the form a lamp with neutral values at the clicked point: scale 1, no rotation and no head
// bound yet. The form is kept between uses, so these values also replace what an earlier use left
// in it.
void MyopenglWidget::openNewLampForm(const QVector3D& ground)
{
    if (!mpNet)
        return;
    if (!mpNewLampForm) {
        mpNewLampForm = new creatNewSignallight;
        connect(mpNewLampForm, &creatNewSignallight::conveyingLampColorId, this, &MyopenglWidget::receiveLampColorId);
    }
    editedSignalLamp lamp;
    lamp.position = ground;
    lamp.scale = 1;
    lamp.euler = QVector3D();
    lamp.isNew = true;
    lamp.lampIds = QVector3D();
    mpNewLampForm->setSignalLamp(mpNet, lamp);
    mpNewLampForm->show();
}

// Gives the drawn line, in scene coordinates, to the form of a new array object. When the form
// adds the object to the net, the view is rebuilt, and the new row appears through the same path
// as an edited one.
void MyopenglWidget::openArrayObjectForm(const QPointF& a, const QPointF& b)
{
    if (!mpNet)
        return;
    if (!mpArrayObjectForm) {
        mpArrayObjectForm = new CreatFlowerbedEdtor;
        connect(mpArrayObjectForm.data(), &CreatFlowerbedEdtor::addtosceneRequested, this,
                [this] { placeSurfacesAndRows(); });
    }
    mpArrayObjectForm->setVynNet(mpNet);
    mpArrayObjectForm->initForm(a, b);
}

// --- A surface drawn in the view ---

void MyopenglWidget::BaseSurface3D(const QPointF& devicePos)
{
    const QVector3D w = ScreenToWorldCoordinates(devicePos);
    if (operationalmodel::isInfinite(w))
        return; // on the sky: no corner
    mEditingInProgress = true;
    mBaseFacePoints << w;
    uploadGroundLine(mBaseFaceOutline, mBaseFacePoints);
}

void MyopenglWidget::clearBaseFaceDrawing()
{
    mBaseFacePoints.clear();
    uploadGroundLine(mBaseFaceOutline, mBaseFacePoints);
}

// Closes the outlined surface and opens the form that creates it. Polygon and triangles are kept
// in members because the surface is made only later, when the form is confirmed. An outline that
// makes no surface is simply discarded.
void MyopenglWidget::creatBaseSurface3D()
{
    // Fewer than three corners, or corners on one line, make no surface.
    if (mBaseFacePoints.size() < 3 || !PickTests3D::isPointsInPlane(mBaseFacePoints) || !mpNet) {
        clearBaseFaceDrawing();
        return;
    }
    // The corners are copied before clearBaseFaceDrawing empties the list. The copy is laid flat
    // at height 0, as a surface keeps its height apart from its triangles.
    mBaseFacePolygon = mBaseFacePoints;
    for (QVector3D& p : mBaseFacePolygon)
        p.setY(0);
    mBaseFaceTriangles = Creat3dBaseSurface::triangulatePolygon(mBaseFacePolygon);
    clearBaseFaceDrawing();
    if (!mpBaseSurfaceForm) {
        auto* form = new Creat3dBaseSurface;
        mpBaseSurfaceForm = form;
        // Connected once, when the form is created. The handler reads the members at the time of
        // the click, so a form used again creates the polygon drawn last and not the one it was
        // first opened with.
        connect(form->confirmButton(), &QPushButton::clicked, this, [this, form] {
            if (!mpNet)
                return;
            form->createSurface(mBaseFaceTriangles, mBaseFacePolygon, mWorldFactor);
            placeSurfacesAndRows();
        });
    }
    mpBaseSurfaceForm->setVynNet(mpNet);
    mpBaseSurfaceForm->setTriangles(mBaseFaceTriangles, float(double(mWorldFactor) * double(mMetresPerPixel)));
    mpBaseSurfaceForm->initForm(nullptr);
}
