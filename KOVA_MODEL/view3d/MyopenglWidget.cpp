/*
 * Draws the network, its traffic and its props with OpenGL and turns mouse and key input into
 * camera moves, picks and edits. buildScene turns the network into meshes and records once;
 * paintGL then takes the simulator's latest frame, moves the camera, fills the shadow map and
 * draws everything by the display switches. Models are read on first use into one cache, which a
 * rebuild empties. Most lengths pass through mMetresPerPixel and mWorldFactor: metres to scene
 * pixels to world units. Nothing is drawn but the sky until initializeGL has set mReady.
 */
#include "MyopenglWidget.h"

#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_4_5_Core>
#include <QOpenGLShaderProgram>
#include <QOpenGLVersionProfile>
#include <QShortcut>
#include <QWheelEvent>
#include <QtMath>
#include <limits>
#include <spdlog/spdlog.h>
#include <vector>

#include "FileHelper.h"
#include "GBaseSurface.h"
#include "GTextItem.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "ModelFile.h"
#include "ModelImport.h"
#include "ModelPose.h"
#include "NetInterface.h"
#include "ObjSceneExporter.h"
#include "SceneShader3D.h"
#include "SimuInterface.h"
#include "VehicleModels3D.h"
#include "VehicleType.h"
#include "VynNet.h"
#include "VynSimulator.h"
#include "gDatumMark.h"
#include "gflowerbed.h"
#include "setModel.h"
#include "setView.h"

namespace {

constexpr float kTextLift = 0.012f; // world units: texts lie just above roads and areas

// GLSL 3.30: the texts' glyphs, one quad a glyph in the text's plane, coloured by the glyph's
// coverage.
const char* const kTextVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 2) in vec2 aTexCoords;
uniform mat4 projection;
uniform mat4 view;
uniform mat4 model;
out vec2 vTexCoords;
void main()
{
    vTexCoords = aTexCoords;
    gl_Position = projection * view * model * vec4(aPos, 0.0, 1.0);
}
)";

// The glyph's coverage is read from the red channel. Discarding the nearly empty parts keeps the
// quad around a glyph from writing depth there and hiding what is drawn later.
const char* const kTextFragmentShader = R"(#version 330 core
in vec2 vTexCoords;
uniform sampler2D text;
uniform vec3 textColor;
out vec4 FragColor;
void main()
{
    float a = texture(text, vTexCoords).r;
    if (a < 0.1)
        discard;
    FragColor = vec4(textColor, a);
}
)";

// How much nearer to the sun (metres) a caster must lie than a fragment to shade it: more than
// the road layers stand apart, less than a car is high.
constexpr float kShadowBiasMetres = 0.5f;
// The catalogue's rain drop and snow flake.
const char* const kRainModel = "/_系统模型/雨滴/rain.obj";
const char* const kSnowModel = "/_系统模型/雨滴/雪2.obj";

// Roads and road bodies lying on the ground shade only the ground under themselves: the shadow
// pass draws those raised above it by more than this (metres), which cast shadows beside them.
constexpr float kRaisedMetres = 1.0f;

// The triangles of which a corner lies higher than the height (world units).
QVector<ColouredVertex> raisedTriangles(const QVector<ColouredVertex>& triangles, float height)
{
    // Takes three vertices at a time and leaves an incomplete rest. One corner above the height
    // keeps the whole triangle, so the slope of a ramp is not torn open where it leaves the
    // ground.
    QVector<ColouredVertex> raised;
    for (int i = 0; i + 2 < triangles.size(); i += 3)
        if (triangles.at(i).position[1] > height || triangles.at(i + 1).position[1] > height ||
            triangles.at(i + 2).position[1] > height)
            raised << triangles.at(i) << triangles.at(i + 1) << triangles.at(i + 2);
    return raised;
}

// Sky colours by background style: sunny, cloudy, night.
QVector3D skyColour(int style)
{
    if (style == 0)
        return QVector3D(0.53f, 0.78f, 0.95f);
    if (style == 1)
        return QVector3D(0.66f, 0.69f, 0.72f);
    // Each style other than 0 and 1 gives the night sky.
    return QVector3D(0.04f, 0.06f, 0.14f);
}

} // namespace

MyopenglWidget::MyopenglWidget(QWidget* parent) : QOpenGLWidget(parent)
{
    // The format has to be set before the widget is first shown, since the context is then made
    // from it.
    setFormat(viewFormat(configuredSamples()));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(64, 48);
    setAcceptDrops(true);
    // 16 ms is about 60 repaints a second. The timer runs whether or not a simulation does, so the
    // weather and the animation go on between runs.
    mRepaintTimer.setInterval(16);
    connect(&mRepaintTimer, &QTimer::timeout, this, [this] {
        // The rain and snow fall between repaints, whether shown or not.
        mWeather.advance();
        update();
    });
    mRepaintTimer.start();
    mAnimationTimer.start();
    setUpOutputs();
    // Ctrl+D while the view's window is active takes the plug-in back to the 2D view.
    auto* ctrlD = new QShortcut(QKeySequence(QStringLiteral("Ctrl+D")), this);
    ctrlD->setContext(Qt::WindowShortcut);
    connect(ctrlD, &QShortcut::activated, this, &MyopenglWidget::yourSlotFunction);
    if (gpView)
        connect(gpView, &GraphicsView::loadModelSignals, this, &MyopenglWidget::loadModel_);
}

MyopenglWidget::~MyopenglWidget()
{
    // Stopped first, so that no repaint is asked for while the parts below are taken down.
    mRepaintTimer.stop();
    releaseOutputs();
    delete mpFlyDialog.data();
    delete mpAdjustmentWindow.data();
    releaseEditors();
    // OpenGL objects can only be deleted with their context current. If set-up never finished
    // there is no scene to delete, and the block is passed over.
    if (mReady && context()) {
        makeCurrent();
        releaseScene();
        mSkyBox.release();
        mShadowMap.release();
        mRoadTextures.destroy();
        qDeleteAll(mTextRenderers);
        mTextRenderers.clear();
        delete mpTextProgram;
        mpTextProgram = nullptr;
        delete mpProgram;
        mpProgram = nullptr;
        delete mpImageProgram;
        mpImageProgram = nullptr;
        doneCurrent();
    }
}

QSurfaceFormat MyopenglWidget::viewFormat(int samples)
{
    // Starts from the application's default format, so a version or profile chosen there carries
    // over; only samples and depth are set here.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSamples(std::max(0, samples));
    format.setDepthBufferSize(24);
    return format;
}

int MyopenglWidget::configuredSamples()
{
    const QJsonValue value =
        gpKovaInterface ? gpKovaInterface->config().value(QStringLiteral("__3dsamples")) : QJsonValue();
    // A setting of 4 gives 4, -2 gives 0, and a missing one or a text gives 16.
    return value.isDouble() ? std::max(0, value.toInt()) : 16;
}

bool MyopenglWidget::supportsOpenGL45(QString* why)
{
    // A context and surface of its own, so the question can be asked before a view exists. Both
    // live on the stack and are gone when the function returns.
    QOffscreenSurface surface;
    surface.setFormat(viewFormat(0));
    surface.create();
    QOpenGLContext context;
    context.setFormat(viewFormat(0));
    if (!context.create() || !context.makeCurrent(&surface)) {
        if (why)
            *why = QStringLiteral("no OpenGL context");
        return false;
    }
    const QSurfaceFormat got = context.format();
    // Both tests are needed: the version the driver reports, and a function table that really
    // resolves for it.
    const bool ok = got.version() >= qMakePair(4, 5) && context.versionFunctions<QOpenGLFunctions_4_5_Core>();
    // Filled on success as well, so the caller can show the version found in either case.
    if (why)
        *why = QStringLiteral("OpenGL %1.%2").arg(got.majorVersion()).arg(got.minorVersion());
    context.doneCurrent();
    return ok;
}

// Only stores the pointer. The display switches follow at the next frame, but meshes and
// placements stay as they are until buildScene runs again.
void MyopenglWidget::setVynNet(VynNet* net)
{
    mpNet = net;
}

void MyopenglWidget::setVynSimulator(VynSimulator* simulator)
{
    mpSimulator = simulator;
}

void MyopenglWidget::reloadScene()
{
    // Before set-up there is no context to build in; initializeGL builds the scene itself when it
    // gets that far.
    if (!mReady)
        return;
    makeCurrent();
    buildScene();
    doneCurrent();
    update();
}

void MyopenglWidget::SetInitviewstate()
{
    // Back to orbiting before framing, so a flight or a followed vehicle no longer holds the
    // camera when the roads' box is fitted.
    mCamera.setOrbiting();
    mCamera.frame(mRoads.boundsMin, mRoads.boundsMax);
    update();
}

setView* MyopenglWidget::flyDialog() const
{
    return mpFlyDialog.data();
}

void MyopenglWidget::switchCameraView()
{
    if (!mPathPicking) {
        // Double clicks pick the path now, not what another mode would take them for.
        closeAllSetFalg();
        closeWidget();
    }
    // One call turns the mode on, the next turns it off. Turning it off drops the points picked so
    // far and brings the camera home.
    mPathPicking = !mPathPicking;
    if (!mPathPicking) {
        SetInitviewstate();
        mPickedPathPoints.clear();
        mFlyPath.clear();
        // Rebuilding from the emptied list is what removes the line from the picture.
        rebuildPathMesh();
    } else if (mFlight.flying()) {
        // The next flight step ends the flight without picking a new path.
        mFlight.cancel();
        SetInitviewstate();
    }
    update();
}

void MyopenglWidget::toggleVehiclePick(bool flowCar)
{
    if (!mVehiclePickMode) {
        // Double clicks pick the vehicle now, not what another mode would take them for.
        closeAllSetFalg();
        closeWidget();
    }
    // Each call flips the mode, whichever of the two views it asks for; mFlowCarView decides only
    // how a picked vehicle is then seen.
    mVehiclePickMode = !mVehiclePickMode;
    mFlowCarView = flowCar;
    // A vehicle being followed is let go on each switch, so the camera never stays tied to it
    // under the other view's rules.
    if (mFollowingVehicle) {
        stopFollowing();
        SetInitviewstate();
    }
    update();
}

void MyopenglWidget::switchDriverView()
{
    toggleVehiclePick(false);
}

void MyopenglWidget::switchFlowCarView()
{
    toggleVehiclePick(true);
}

void MyopenglWidget::stopFollowing()
{
    mFollowingVehicle = false;
    // -1 is also what pickVehicle returns for no hit.
    mFollowedVehicleId = -1;
    mCamera.setOrbiting();
}

void MyopenglWidget::onStartPlanView()
{
    StartPlanView();
    update();
}

void MyopenglWidget::onCancelPlanView()
{
    mFlyPath.clear();
}

void MyopenglWidget::clickedViable()
{
    closeAllSetFalg();
}

bool MyopenglWidget::connectTodragModel(QObject* library)
{
    // The library is known only as a QObject, so its signal is looked up by name first. The
    // connection below has to be made by text for the same reason.
    if (!library || library->metaObject()->indexOfSignal("dragSence(QString)") < 0)
        return false;
    return connect(library, SIGNAL(dragSence(QString)), this, SLOT(drapSence(QString)));
}

void MyopenglWidget::reSwitch()
{
    update();
}

void MyopenglWidget::StartPlanView()
{
    if (!mpFlyDialog)
        return;
    const FlightPlan3D plan = mpFlyDialog->plan();
    // The first leg's heading; a path of one picked point keeps the orbit's viewing direction.
    const float heading = CameraFlight3D::headingOf(plan.points, mCamera.orbitHeading());
    // Plan height in metres: height 2 with world factor 10 and 0.5 m per pixel is 10 m. Up to 50 m
    // the camera looks level; higher flights start with a pitch of -0.5 radians, about 29 degrees.
    const float metres = plan.height * mWorldFactor * mMetresPerPixel;
    mFlight.begin(plan);
    mCamera.setFree(mFlight.startPosition(), heading, metres <= 50 ? 0.0f : -0.5f);
    mCamera.setFreeNearPlane(0.01f);
    mPathPicking = false;
    // Makes the next paintGL treat its frame as the first of the flight, so the time spent in the
    // dialog does not count as flight time.
    mFlightClock.invalidate();
}

void MyopenglWidget::updateCameraPosition(float dt)
{
    if (!mFlight.flying())
        return;
    // A copy that the step may change; it goes back into the camera only for a move or a wait.
    QVector3D eye = mCamera.position();
    switch (mFlight.step(dt, eye)) {
    case CameraFlight3D::Step::Skipped:
        break;
    case CameraFlight3D::Step::Moved:
    case CameraFlight3D::Step::Waiting:
        mCamera.setFreeEye(eye);
        break;
    // Unlike a cancelled flight, a finished one frames the whole network again and leaves path
    // picking on.
    case CameraFlight3D::Step::Finished:
        // At the path's end the user may pick the next one at once.
        mPickedPathPoints.clear();
        rebuildPathMesh();
        mPathPicking = true;
        SetInitviewstate();
        break;
    case CameraFlight3D::Step::Cancelled:
        mPickedPathPoints.clear();
        rebuildPathMesh();
        mPathPicking = false;
        mCamera.setOrbiting();
        break;
    }
}

QMatrix4x4 MyopenglWidget::projectionMatrix() const
{
    QMatrix4x4 projection;
    // resizeGL keeps both sizes at 1 or more, so the ratio never divides by zero.
    projection.perspective(OrbitCamera3D::kFieldOfView, float(mPhysicalWidth) / float(mPhysicalHeight),
                           mCamera.nearPlane(), mCamera.farPlane());
    return projection;
}

void MyopenglWidget::screenRay(const QPointF& devicePos, QVector3D& origin, QVector3D& direction) const
{
    // The half aims at the pixel's centre: in a view 800 wide, pixel 400 gives 2 * 400.5 / 800 - 1
    // = 0.00125. The y line is turned round because device rows count downwards.
    const float x = 2.0f * float(int(devicePos.x()) + 0.5) / float(mPhysicalWidth) - 1.0f;
    const float y = 1.0f - 2.0f * float(int(devicePos.y()) + 0.5) / float(mPhysicalHeight);
    const QMatrix4x4 inverse = (projectionMatrix() * mCamera.viewMatrix()).inverted();
    // Depth -1 is the near plane and 1 the far plane; the line through the two points is what the
    // eye sees in this pixel. map also divides by w, which undoes the perspective.
    const QVector3D nearPoint = inverse.map(QVector3D(x, y, -1));
    const QVector3D farPoint = inverse.map(QVector3D(x, y, 1));
    origin = nearPoint;
    direction = (farPoint - nearPoint).normalized();
}

QVector3D MyopenglWidget::ScreenToWorldCoordinates(const QPointF& devicePos) const
{
    QVector3D origin, direction;
    screenRay(devicePos, origin, direction);
    // The ground is the plane y = 0.
    const float inf = std::numeric_limits<float>::infinity();
    // A ray along the ground never meets it. Infinity is the sign for no ground point, and
    // storePlanePoints tests for it.
    if (std::abs(direction.y()) < 1e-9f)
        return QVector3D(inf, inf, inf);
    // With the eye at height 10 and a direction falling by 0.5 per unit, t is 20.
    const float t = -origin.y() / direction.y();
    // A negative t would put the crossing behind the eye, which means that the mouse points at the
    // sky.
    if (t < 0)
        return QVector3D(inf, inf, inf);
    return origin + direction * t;
}

QPointF MyopenglWidget::worldToScreen(const QVector3D& world) const
{
    // The way back from screenRay: the middle of the picture, (0, 0) here, becomes (400, 300) in a
    // view of 800 by 600. y is turned round again.
    const QVector3D ndc = (projectionMatrix() * mCamera.viewMatrix()).map(world);
    return QPointF((ndc.x() + 1) / 2 * mPhysicalWidth, (1 - ndc.y()) / 2 * mPhysicalHeight);
}

QVector3D MyopenglWidget::worldPositionOf(const vehicletrajectory& vehicle, float sceneScale)
{
    return vehicle.position / sceneScale;
}

void MyopenglWidget::storePlanePoints(const QPointF& devicePos)
{
    const QVector3D ground = ScreenToWorldCoordinates(devicePos);
    if (!std::isfinite(ground.x()) || !std::isfinite(ground.z()))
        return; // the sky: no ground point to fly over
    if (mFlyPath.isEmpty())
        mFlyPath << ground; // the fly-through window expects the first point twice
    mFlyPath << ground;
    // The drawn points are a copy: clearing them takes the line away while the path itself stays
    // for the fly-through window.
    mPickedPathPoints = mFlyPath;
    rebuildPathMesh();
}

void MyopenglWidget::rebuildPathMesh()
{
    uploadGroundLine(mPathMesh, mPickedPathPoints);
}

void MyopenglWidget::uploadGroundLine(GpuMesh& mesh, const QList<QVector3D>& points)
{
    if (!gl)
        return;
    makeCurrent();
    // The old buffers go before the handle is reset, as their names would otherwise be lost and
    // the memory kept.
    if (mesh.vao)
        gl->glDeleteVertexArrays(1, &mesh.vao);
    if (mesh.vbo)
        gl->glDeleteBuffers(1, &mesh.vbo);
    mesh = GpuMesh();
    QVector<ColouredVertex> lines;
    const QVector3D colour = flightPathColour();
    const auto vertex = [&colour](const QVector3D& p) {
        // Lifted over the road surfaces so that the line shows on them.
        return ColouredVertex{{p.x(), 0.02f, p.z()}, {0, 1, 0}, {colour.x(), colour.y(), colour.z()}};
    };
    // Each segment gets two vertices of its own, because the line is drawn as GL_LINES: points A,
    // A, B give A-A and A-B. Fewer than two points give an empty mesh, so nothing is drawn.
    for (int i = 1; i < points.size(); ++i)
        lines << vertex(points.at(i - 1)) << vertex(points.at(i));
    mesh = uploadColoured(lines);
    doneCurrent();
    update();
}

QMatrix4x4 MyopenglWidget::personMatrix(const vehicletrajectory& t) const
{
    // At 0.5 m per pixel and a world factor of 10, a metre is 2 pixels and so 0.2 world units. The
    // same formula comes back in each method that places something.
    const float metre = 1.0f / mMetresPerPixel / mWorldFactor; // world units per metre
    QMatrix4x4 matrix;
    // A little over the ground, so that the feet stay above the surfaces.
    matrix.translate((t.position + QVector3D(0, 0.02f, 0)) / mWorldFactor);
    matrix.scale(metre);
    // The calls multiply on the right, so the figure is rolled, pitched and then turned to its
    // heading before it is scaled and moved. 90 minus the angle changes the plan's heading into a
    // turn about the vertical axis.
    matrix.rotate(90.0f - t.rotation.z(), 0, 1, 0);
    matrix.rotate(t.rotation.y(), 1, 0, 0);
    matrix.rotate(t.rotation.x(), 0, 0, 1);
    return matrix;
}

// Shared by drawing and picking, so a vehicle is hit just where it is seen. On false the model
// pointer is null or the matrix is not filled in, and neither may be used.
bool MyopenglWidget::vehicleDrawing(const vehicletrajectory& t, const GpuModel*& model, QMatrix4x4& matrix)
{
    model = nullptr;
    const QString path = VehicleModels3D::modelPathOf(t.typeName, t.id);
    if (path.isEmpty())
        return false; // a kind the view does not draw
    const GpuModel* found = modelFor(path);
    if (!found || found->meshes.isEmpty())
        return false;
    const float metre = 1.0f / mMetresPerPixel / mWorldFactor; // world units per metre
    // The scales wait for the first vehicle, because measuring them may read several model files.
    // buildScene sets the flag again.
    if (mVehicleScalesPending) {
        // Once a scene: later edits of the vehicle types reach the next scene.
        const auto& sources = VehicleModels3D::scaleSources();
        for (size_t i = 0; i < sources.size(); ++i) {
            const GpuModel* measured = modelFor(QString::fromUtf8(sources[i].modelPath));
            const VehicleType type = VehicleType::findVeicleType(ghVehicleType, sources[i].typeCode);
            mVehicleScales[i] =
                VehicleModels3D::scaleOf(QString::fromUtf8(sources[i].kind), measured ? measured->extent : QVector3D(),
                                         type.Length, type.width, metre);
        }
        mVehicleScalesPending = false;
    }
    // A negative record means that the kind has no slot in the table measured above.
    const int record = VehicleModels3D::scaleRecordOf(t.typeName);
    VehicleModels3D::Scale scale;
    if (record >= 0) {
        scale = mVehicleScales[size_t(record)];
    } else {
        // The rarer kinds take their own vehicle type's size.
        const VehicleType type = VehicleType::findVeicleType(ghVehicleType, t.typeCode);
        scale = VehicleModels3D::scaleOf(t.typeName, found->extent, type.Length, type.width, metre);
    }
    matrix = VehicleModels3D::poseOf(t, 1.0f / mWorldFactor);
    // Two scales instead of one: the first brings the model to unit size, the second to the
    // vehicle's own. They act along the same axes, so their order does not matter.
    matrix.scale(scale.inverseModelSize);
    matrix.scale(scale.targetSize);
    model = found;
    return true;
}

qint64 MyopenglWidget::pickVehicle(const QPointF& devicePos)
{
    QVector3D origin, direction;
    screenRay(devicePos, origin, direction);
    static const QStringList notFromTheSeat = {QStringLiteral("largeAircraft"), QStringLiteral("lightAeroplane"),
                                               QStringLiteral("elecMotor"), QStringLiteral("bicycle")};
    for (const vehicletrajectory& t : std::as_const(mFrameVehicles)) {
        // The vehicle already followed is left out, so a new double click can choose another one.
        if (t.id == mFollowedVehicleId || (!mFlowCarView && notFromTheSeat.contains(t.typeName)))
            continue;
        const GpuModel* model = nullptr;
        QMatrix4x4 matrix;
        if (!vehicleDrawing(t, model, matrix))
            continue;
        // The model's box as drawn, then the slab test of the ray against its world box.
        QVector3D low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
        // The three low bits of corner choose low or high for x, y and z: corner 5, binary 101, is
        // high x, low y, high z. All eight are needed because a turned box has its extremes at
        // different corners.
        for (int corner = 0; corner < 8; ++corner) {
            const QVector3D p = matrix.map(QVector3D(corner & 1 ? model->boundsMax.x() : model->boundsMin.x(),
                                                     corner & 2 ? model->boundsMax.y() : model->boundsMin.y(),
                                                     corner & 4 ? model->boundsMax.z() : model->boundsMin.z()));
            for (int k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], p[k]);
                high[k] = std::max(high[k], p[k]);
            }
        }
        // The stretch of the ray still inside all slabs tested so far. Starting at 0 rules out
        // boxes behind the eye.
        float enter = 0, leave = std::numeric_limits<float>::max();
        bool hit = true;
        for (int k = 0; k < 3 && hit; ++k) {
            // A ray parallel to a slab cannot be divided by its direction; it hits only if it
            // already runs between the two planes.
            if (std::abs(direction[k]) < 1e-12f) {
                hit = origin[k] >= low[k] && origin[k] <= high[k];
                continue;
            }
            float a = (low[k] - origin[k]) / direction[k], b = (high[k] - origin[k]) / direction[k];
            if (a > b)
                std::swap(a, b);
            // The stretch shrinks with each axis: 2 to 5 in x and 4 to 9 in y leave 4 to 5, a hit
            // so far; 6 to 9 in y would leave 6 to 5, a miss.
            enter = std::max(enter, a);
            leave = std::min(leave, b);
            hit = enter <= leave;
        }
        if (hit)
            return t.id;
    }
    return -1;
}

void MyopenglWidget::steerFollowCamera(bool isRunning)
{
    if (!mFollowingVehicle)
        return;
    // Looked up again at each frame, as the list is replaced by each step and no pointer into it
    // would last.
    const auto found = std::find_if(mFrameVehicles.cbegin(), mFrameVehicles.cend(),
                                    [this](const vehicletrajectory& t) { return t.id == mFollowedVehicleId; });
    if (!isRunning || found == mFrameVehicles.cend()) {
        // The vehicle left the network (or the run ended): back to the orbit camera.
        stopFollowing();
        return;
    }
    const vehicletrajectory& t = *found;
    const float metre = 1.0f / mMetresPerPixel / mWorldFactor; // world units per metre
    const QVector3D at = t.position / mWorldFactor;
    const float heading = qDegreesToRadians(float(t.rotation.z()));
    const float pitch = qDegreesToRadians(float(t.rotation.y()));
    if (mFlowCarView) {
        // Above and behind, by a measure of the catalogue's car.
        const GpuModel* car = modelFor(VehicleModels3D::modelPathOf(QStringLiteral("car"), 8));
        const float size = car && !car->meshes.isEmpty() ? std::max(car->boundsMax.x(), car->boundsMax.y()) : 1.5f;
        // With a measure of 1.5 and 0.2 world units per metre, k is 1.5 * 0.2 * 1.2 = 0.36. A car
        // is then seen from 3 * 0.36 = 1.08 above it, with a shift of 12.5 * 0.36 = 4.5.
        const float k = size * metre * 1.2f;
        const bool plane =
            t.typeName == QLatin1String("largeAircraft") || t.typeName == QLatin1String("lightAeroplane");
        mCamera.setFree(at + QVector3D(0, (plane ? 10.0f : 3.0f) * k, 0), heading, pitch);
        mCamera.shiftBy((plane ? 30.0f : 12.5f) * k, 0);
        mCamera.setFreeNearPlane(0.05f);
    } else {
        // The driver's eye, by the measure of the in-vehicle model: higher and further forward in a
        // bus. Without that model, as if it reached 2.25 m (1.8 m in a bus) ahead.
        const bool bus = VehicleModels3D::isBus(t.typeName);
        const GpuModel* inside = modelFor(VehicleModels3D::inVehicleModelOf(t.typeName));
        const float reach =
            inside && !inside->meshes.isEmpty() ? inside->boundsMax.z() : (bus ? 1.8f / 13.0f : 2.25f / 1.2f) * 742.0f;
        const float eye = VehicleModels3D::driverEyeSize(t.typeName, reach, metre);
        mCamera.setFree(at + QVector3D(0, bus ? 0.53f * eye : eye, 0), heading, pitch);
        if (bus)
            mCamera.shiftBy(-1.3f * eye, 0.4f * eye);
        else
            mCamera.shiftBy(eye, eye);
        // Much nearer than in the outside view, since the eye sits within the in-vehicle model and
        // a larger distance would cut the parts close to it away.
        mCamera.setFreeNearPlane(0.001f);
    }
}

qint64 MyopenglWidget::runSecond() const
{
    // A clock that was set from outside goes before the simulation's own time.
    if (mRunClock)
        return mRunClock();
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    // Whole seconds, rounded down: 2999 ms is second 2. Without a simulation it is always second
    // 0.
    return simu ? qint64(simu->simuTimeIntervalWithAcceMutiples()) / 1000 : 0;
}

bool MyopenglWidget::running() const
{
    if (mRunning)
        return mRunning();
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    return simu && simu->isRunning();
}

void MyopenglWidget::initializeGL()
{
    gl = context()->versionFunctions<QOpenGLFunctions_4_5_Core>();
    // Leaving here keeps mReady false and gl null. paintGL then only clears to the sky, and the
    // methods that test either of them do nothing.
    if (!gl || !gl->initializeOpenGLFunctions()) {
        gl = nullptr;
        spdlog::warn("3D view: the OpenGL 4.5 function table does not resolve on this context ({}.{})",
                     context()->format().majorVersion(), context()->format().minorVersion());
        return;
    }
    // Builds one of the two variants of the scene program. A refused one is deleted and given back
    // as null, so the callers test one pointer.
    const auto sceneProgram = [](bool images) {
        auto* program = new QOpenGLShaderProgram;
        if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, SceneShader3D::vertexSource(images)) ||
            !program->addShaderFromSourceCode(QOpenGLShader::Fragment, SceneShader3D::fragmentSource(images)) ||
            !program->link()) {
            spdlog::warn("3D view: shader program refused: {}", program->log().toStdString());
            delete program;
            return static_cast<QOpenGLShaderProgram*>(nullptr);
        }
        // Uniforms go to the bound program, hence the bind before and the release after.
        program->bind();
        program->setUniformValue("skinned", 0);
        program->setUniformValue("depthMap", SceneShader3D::kShadowUnit);
        program->release();
        return program;
    };
    // The one program the view cannot do without; if it fails, mReady stays false.
    mpProgram = sceneProgram(false);
    if (!mpProgram)
        return;
    mpProgram->bind();
    SceneShader3D::transferLights(*mpProgram, mLights);
    mpProgram->release();
    // Without it the images are left out and their plain meshes stay.
    mpImageProgram = sceneProgram(true);
    if (mpImageProgram) {
        mpImageProgram->bind();
        SceneShader3D::transferLights(*mpImageProgram, mLights);
        mpImageProgram->setUniformValue("material.texture_diffuse1", SceneShader3D::kDiffuseUnit);
        mpImageProgram->setUniformValue("material.texture_reflection1", SceneShader3D::kReflectionUnit);
        mpImageProgram->setUniformValue("skybox", SceneShader3D::kSkyUnit);
        mpImageProgram->setUniformValue("textureGround", SceneShader3D::kDiffuseUnit);
        mpImageProgram->setUniformValue("orPresencetexture", true);
        mpImageProgram->release();
    }
    // Looked up once, as these change with each object drawn. They belong to mpProgram and mean
    // nothing in the image program.
    mModelLocation = mpProgram->uniformLocation("model");
    mNormalMatrixLocation = mpProgram->uniformLocation("normalMatrix");
    mSkinnedLocation = mpProgram->uniformLocation("skinned");
    mBoneLocations.clear();
    // 100 bones, the same limit at which poseBones stops sending.
    for (int i = 0; i < 100; ++i)
        mBoneLocations << mpProgram->uniformLocation(QStringLiteral("gBones[%1]").arg(i).toLatin1().constData());
    mpTextProgram = new QOpenGLShaderProgram;
    if (!mpTextProgram->addShaderFromSourceCode(QOpenGLShader::Vertex, kTextVertexShader) ||
        !mpTextProgram->addShaderFromSourceCode(QOpenGLShader::Fragment, kTextFragmentShader) ||
        !mpTextProgram->link()) {
        spdlog::warn("3D view: text shader program refused: {}", mpTextProgram->log().toStdString());
        delete mpTextProgram;
        mpTextProgram = nullptr; // the texts are left out, the rest is drawn
    }
    // Without its sky box or shadow map the view is still drawn: under the clear colour, unshaded.
    mSkyBox.create(gl, FileHelper::models3dDir());
    mShadowMap.create(gl);
    mRoadTextures.initialize(gl); // without it the roads keep their plain colours
    // Set before the first build, once the parts it needs are in place; from here on the
    // destructor and reloadScene treat the scene as existing.
    mReady = true;
    buildScene();
    // Only now, because the box of the roads comes out of the build.
    mCamera.frame(mRoads.boundsMin, mRoads.boundsMax);
}

void MyopenglWidget::buildScene()
{
    // Starts the waiting time that all models read during this build share, so many slow files
    // cannot add up to a long freeze.
    mModelWait.start();
    // Also empties the model cache, so each file is asked for again. That is how a model that
    // arrived late gets in.
    releaseScene();
    mVehicleScalesPending = true;
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    // Held above zero because nearly each placement divides by it. mMetresPerPixel below falls
    // back to 1 for the same reason.
    mWorldFactor = mpNet ? std::max(1e-6f, mpNet->KovaPtr()) : 1.0f;
    const double scale = net ? net->sceneScale() : 1.0;
    mMetresPerPixel = scale > 0 ? float(scale) : 1.0f;
    // Read ahead of the roads, since the spacing and size of the piers need the model's extent;
    // without it they get a zero extent.
    const GpuModel* pier = modelFor(RoadSceneBuilder::pierModel());
    mRoads = RoadSceneBuilder::build(
        net, mWorldFactor, mMetresPerPixel, mpNet ? mpNet->state().linkParameters : QList<KovaRiRoadparameter>(),
        mpNet ? mpNet->state().connectorParameters : QList<KovaRiRoadparameter>(), pier ? pier->extent : QVector3D(),
        RoadSceneBuilder::reconstructionGaps(gpScene), mpNet ? mpNet->state().linksWithoutLaneLines : QList<int>());
    // The pillars as they stand in 2D now: one moved or deleted there is moved or gone here.
    mRoads.viaductPiers = RoadSceneBuilder::pillarPiers(net, mpNet ? mpNet->pillarItems() : QList<gviable*>(),
                                                        pier ? pier->extent : QVector3D(), mMetresPerPixel);
    // The ground: the world frame's quad, or the background picture where the plan shows it.
    const WorldFrame3D frame = WorldFrame3D::ofPicture(net ? net->backgroundMap() : QByteArray(), scale);
    const BaseMap3D::Placement ground = BaseMap3D::placementOf(
        frame, gpScene ? gpScene->backgroundMap() : nullptr, mWorldFactor,
        mRoads.isEmpty() ? QVector3D(1, 1, 1) : mRoads.boundsMin, mRoads.isEmpty() ? QVector3D() : mRoads.boundsMax);
    mBaseMap.create(gl, ground);
    mGroundCentre = (ground.low() + ground.high()) / 2;
    mGroundCentre.setY(0);
    {
        // In the ground colour where the images cannot be drawn.
        QVector<ColouredVertex> plain;
        // Eight floats make one ground vertex, the first three of them the position, so i + 7 has
        // to lie inside the list.
        for (int i = 0; i + 7 < ground.vertices.size(); i += 8) {
            const float* v = ground.vertices.constData() + i;
            const QVector3D c = RoadSceneBuilder::groundColour();
            plain << ColouredVertex{{v[0], v[1], v[2]}, {0, 1, 0}, {c.x(), c.y(), c.z()}};
        }
        // Built in any case; paintGL falls back to it when the ground cannot be drawn with the
        // image program.
        mGround = uploadColoured(plain);
    }
    mWeather.scatter(frame.extent[0], frame.extent[1]);
    mRoadMesh = uploadColoured(mRoads.roads);
    mMarkingMesh = uploadColoured(mRoads.markings);
    mMarkingRanges = mRoads.shownMarkingRanges();
    mWallMesh = uploadColoured(mRoads.walls);
    mBodyMesh = uploadColoured(mRoads.bodies);
    mRaisedRoadMesh =
        uploadColoured(raisedTriangles(mRoads.roads + mRoads.bodies, kRaisedMetres / mMetresPerPixel / mWorldFactor));
    mBusStationMesh = uploadColoured(mRoads.busStations);
    // The toll lanes (with their icons), their round ends, the toll points, the parking regions
    // and their stalls: one flat-coloured mesh for each kind rather than one mesh for each item.
    mFacilities = FacilitySceneBuilder::roadFacilities(gpScene, mWorldFactor, mMetresPerPixel);
    mTollLaneMesh = uploadColoured(mFacilities.tollLanes);
    mTollLaneEndMesh = uploadColoured(mFacilities.tollLaneEnds);
    mTollPointMesh = uploadColoured(mFacilities.tollPoints);
    // Handed over before the lists below are emptied; tollGates itself stays, as the export reads
    // it.
    mRoadTextures.setTollGates(mFacilities.tollGates);
    mStairMesh = uploadColoured(FacilitySceneBuilder::stairMesh(gpScene, mWorldFactor, mMetresPerPixel, &mStairCount));
    mParkingRegionMesh = uploadColoured(mFacilities.parkingRegions);
    mParkingStallMesh = uploadColoured(mFacilities.parkingStalls);
    // Only the counts are kept, and the toll lanes with their icons for an export: the rest is on
    // the graphics card.
    mFacilities.tollLaneEnds.clear();
    mFacilities.tollPoints.clear();
    mFacilities.parkingRegions.clear();
    mFacilities.parkingStalls.clear();
    // Runs after the world factor and the scale are known, as each placement is worked out with
    // them.
    placeStoredModels();
    placeSignalObjects();
    mTexts.clear();
    if (gpScene)
        for (CustomerGraphicsObject* item : qAsConst(gpScene->mlCustomerItem))
            if (item && item->type() == NetItemType::GNetText)
                if (auto* text = dynamic_cast<GTextItem*>(item))
                    mTexts << TextLabel{text->record(), text->color()};
    mWorkZones = mpNet ? ZoneSceneBuilder::workZones(mpNet->exportRoadWorkZoneToJsonObj()) : QList<WorkZoneRecord>();
    mAccidentZones =
        mpNet ? ZoneSceneBuilder::accidentZones(mpNet->exportAccidentZoneToJsonObj()) : QList<AccidentZoneRecord>();
    mGuideArrows = RoadSceneBuilder::guideArrows(gpScene);
    mWorkZoneSigns = ZoneSceneBuilder::workZoneSigns(gpScene, mWorldFactor);
    mWorkZoneSigns << ZoneSceneBuilder::reconstructionPiles(gpScene, mWorldFactor);
    mReconstructionZones = ZoneSceneBuilder::reconstructionZones(gpScene);
    // Kept as records besides the four meshes made from it, because the export writes the surfaces
    // one by one.
    mPedestrianSurfaces = FacilitySceneBuilder::pedestrianSurfaces(gpScene, mWorldFactor, mMetresPerPixel);
    for (int layer = 0; layer < 4; ++layer)
        mPedestrianMeshes[layer] = uploadColoured(
            FacilitySceneBuilder::pedestrianMesh(mPedestrianSurfaces, FacilitySceneBuilder::PedestrianLayer(layer)));
    buildRoadTextures();
    placeFromModels();
    // Poles edited in 3D, or listed as shown or hidden, are placed by their edited rows.
    QStringList edited;
    if (mpNet) {
        for (const editedSignalLamp& lamp : mpNet->state().editedLamps)
            edited << lamp.name;
        for (const editedRoadSignalLamp& lamp : mpNet->state().roadLamps)
            edited << lamp.name;
    }
    // A name in edited still gets a record, marked as not computed; drawLampStandards then looks
    // for the edited row of that name.
    mLampStandardRecords = LampPoles3D::build(edited);
}

void MyopenglWidget::releaseScene()
{
    if (!gl)
        return;
    const auto drop = [this](GpuMesh& mesh) { dropMesh(mesh); };
    // Expects the view's context to be current, which the callers see to; the gl test above covers
    // only a context that never resolved.
    mRoadTextures.release();
    mRoadTextures.releaseBaseFaces();
    mRoadTextures.releaseTollGates();
    drop(mGround);
    mBaseMap.release();
    drop(mRoadMesh);
    drop(mMarkingMesh);
    drop(mWallMesh);
    drop(mBodyMesh);
    drop(mRaisedRoadMesh);
    drop(mBusStationMesh);
    drop(mPathMesh);
    drop(mArrayLineMesh);
    drop(mBaseFaceOutline);
    for (GpuMesh& mesh : mPedestrianMeshes)
        drop(mesh);
    for (GpuMesh* mesh : {&mTollLaneMesh, &mTollLaneEndMesh, &mTollPointMesh, &mParkingRegionMesh, &mParkingStallMesh,
                          &mStairMesh, &mBaseSurfaceMesh, &mStripMesh})
        drop(*mesh);
    for (GpuModel& model : mModels) {
        for (GpuMesh& mesh : model.meshes)
            drop(mesh);
        // The textures belong to the model, not to its meshes: several meshes may point to the
        // same one, so they are deleted here, once each.
        qDeleteAll(model.textures);
    }
    mModels.clear();
}

MyopenglWidget::GpuMesh MyopenglWidget::uploadColoured(const QVector<ColouredVertex>& vertices)
{
    GpuMesh mesh;
    // An empty list gives a mesh with vao 0, which drawColoured takes as nothing to draw. Callers
    // therefore need no test of their own.
    if (vertices.isEmpty())
        return mesh;
    gl->glGenVertexArrays(1, &mesh.vao);
    gl->glBindVertexArray(mesh.vao);
    gl->glGenBuffers(1, &mesh.vbo);
    gl->glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(ColouredVertex)), vertices.constData(),
                     GL_STATIC_DRAW);
    // Position, normal and colour, three floats each: attribute k starts at byte k * 12, so at 0,
    // 12 and 24. ColouredVertex must keep this order and packing.
    for (GLuint k = 0; k < 3; ++k) {
        gl->glEnableVertexAttribArray(k);
        gl->glVertexAttribPointer(k, 3, GL_FLOAT, GL_FALSE, sizeof(ColouredVertex),
                                  reinterpret_cast<const void*>(uintptr_t(k * 12)));
    }
    gl->glBindVertexArray(0);
    mesh.count = vertices.size();
    return mesh;
}

const MyopenglWidget::GpuModel* MyopenglWidget::modelFor(const QString& relativePath)
{
    // A .glb file is read as a person, the others without a kind. The cache goes by path alone, so
    // the kind must not differ between two calls for one file.
    return modelFile(FileHelper::models3dDir() + relativePath,
                     relativePath.endsWith(QLatin1String(".glb")) ? QStringLiteral("person") : QString());
}

const MyopenglWidget::GpuModel* MyopenglWidget::modelFile(const QString& path, const QString& kind)
{
    // A hit includes models that came out empty, so a missing file is not read again at each
    // frame. Needs the context current when the file is not in the cache yet.
    auto found = mModels.find(path);
    if (found != mModels.end())
        return &found.value();
    GpuModel model;
    QHash<QString, QOpenGLTexture*> textures; // each image file once a model, shared by its meshes
    // Read in a child process with a time bound: a file the importer hangs or crashes on is drawn
    // as an empty model. The window waits a moment only; a file that takes longer is read on in
    // the background and drawn when it arrived.
    const QPointer<MyopenglWidget> self(this);
    // What is left of the shared time since mModelWait was started by paintGL or buildScene, and
    // never below 0. A late file in the same frame thus waits less or not at all.
    const int wait =
        mModelWait.isValid() ? int(std::max<qint64>(0, kModelWaitMs - mModelWait.elapsed())) : kModelWaitMs;
    // The callback may come after the widget is gone, hence the guarded pointer it tests.
    const ModelData data = path.isEmpty() ? ModelData() : ModelImport::load(path, kind, wait, [self] {
        if (self)
            self->modelArrived();
    });
    if (!data.isEmpty()) {
        model.lengthMetres = data.boundsMax.z() - data.boundsMin.z();
        model.extent = data.boundsMax - data.boundsMin;
        model.boundsMin = data.boundsMin;
        model.boundsMax = data.boundsMax;
    }
    for (int meshIndex = 0; meshIndex < data.meshes.size(); ++meshIndex) {
        const MeshData& source = data.meshes.at(meshIndex);
        // Leaves the mesh out but goes on counting meshIndex, so the indices still match the file,
        // which headMeshColour depends on.
        if (source.vertices.isEmpty() || source.indices.isEmpty())
            continue;
        GpuMesh mesh;
        gl->glGenVertexArrays(1, &mesh.vao);
        gl->glBindVertexArray(mesh.vao);
        gl->glGenBuffers(1, &mesh.vbo);
        gl->glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        // The loader's lists are not contiguous: copied into arrays first.
        const std::vector<MeshVertex> vertices(source.vertices.begin(), source.vertices.end());
        const std::vector<uint32_t> indices(source.indices.begin(), source.indices.end());
        gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                         GL_STATIC_DRAW);
        gl->glGenBuffers(1, &mesh.ebo);
        // The vertex array remembers this binding, so it has to be made while the array is bound;
        // drawing later binds only the array.
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
        gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                         GL_STATIC_DRAW);
        gl->glEnableVertexAttribArray(0);
        gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        gl->glEnableVertexAttribArray(1);
        gl->glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(12));
        // Left off on purpose: with no colour array, the shader takes the constant colour set by
        // glVertexAttrib3f before each mesh is drawn.
        gl->glDisableVertexAttribArray(2);
        gl->glEnableVertexAttribArray(5);
        gl->glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(24));
        if (source.boneData.size() == source.vertices.size()) {
            // A skinned mesh: up to four bones a vertex, as attributes 3 (ids) and 4 (weights).
            const std::vector<VertexBoneData> bones(source.boneData.begin(), source.boneData.end());
            gl->glGenBuffers(1, &mesh.bones);
            gl->glBindBuffer(GL_ARRAY_BUFFER, mesh.bones);
            gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bones.size() * sizeof(VertexBoneData)), bones.data(),
                             GL_STATIC_DRAW);
            gl->glEnableVertexAttribArray(3);
            // The integer form of the call: the plain one would turn the bone ids into floats.
            gl->glVertexAttribIPointer(3, 4, GL_INT, sizeof(VertexBoneData), nullptr);
            gl->glEnableVertexAttribArray(4);
            // The weights follow the four 4-byte ids, so they start at byte 16.
            gl->glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(VertexBoneData),
                                      reinterpret_cast<const void*>(16));
        }
        gl->glBindVertexArray(0);
        mesh.count = source.indices.size();
        mesh.colour = QVector3D(source.material.diffuse[0], source.material.diffuse[1], source.material.diffuse[2]);
        mesh.meshIndex = meshIndex;
        // A skinned mesh keeps its textures unbound; a static one draws its images.
        if (source.boneData.isEmpty()) {
            const ModelFile::MeshImages images = ModelFile::meshImages(data, source);
            mesh.diffuse = modelTexture(model, textures, images.diffuse);
            // Only looked for beside a diffuse image, because drawModel sends a mesh to the image
            // program by its diffuse texture alone.
            mesh.reflection = mesh.diffuse ? modelTexture(model, textures, images.reflection) : nullptr;
        }
        model.meshes << mesh;
    }
    if (!data.boneOffsets.isEmpty() && !data.nodes.isEmpty()) {
        // What posing needs: the node tree, the clips and the bones (the vertices are uploaded).
        auto skeleton = std::make_shared<ModelData>();
        skeleton->nodes = data.nodes;
        skeleton->clips = data.clips;
        skeleton->boneMapping = data.boneMapping;
        skeleton->boneOffsets = data.boneOffsets;
        skeleton->rootTransform = data.rootTransform;
        model.skeleton = skeleton;
    }
    // Never null: a file that did not read gives a model without meshes. That is why callers test
    // meshes for being empty, and why an empty one has to be cached too.
    return &mModels.insert(path, model).value();
}

void MyopenglWidget::modelArrived()
{
    // Several files arriving together lead to one rebuild, not one each.
    if (mModelsArriving)
        return;
    mModelsArriving = true;
    // Put off to the event loop, as the news may come while a frame or a build is still using the
    // cache. With this as its context the call is dropped if the widget goes first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the reload, so a file that arrives during it can ask for another one.
        mModelsArriving = false;
        reloadScene();
    });
}

void MyopenglWidget::exportModelsToObj()
{
    if (!mReady) {
        spdlog::warn("3D view: nothing to export before the scene is built");
        return;
    }
    makeCurrent(); // placements measure the models they load
    const float f = mWorldFactor;
    // Measures through the same cache as drawing, so the exported rows get the spacing seen in the
    // view.
    const auto extentOf = [this](const QString& path) {
        const GpuModel* model = modelFile(path);
        return model ? PlacedModels3D::largestExtent(model->boundsMin, model->boundsMax) : 0.0f;
    };
    ObjSceneExporter exporter(f);
    // The network: road surfaces (with the road texture, 30 m by 20 m), lane lines, bus stations,
    // toll lanes, elevated walls, pedestrian areas and crosswalks, piers.
    ObjExportPart road = ObjExportPart::colouredTriangles(QStringLiteral("road"), mRoads.bodies + mRoads.roads,
                                                          RoadSceneBuilder::roadColour());
    road.texture = ObjSceneExporter::roadTexturePath();
    road.textureMetresU = 30;
    road.textureMetresV = 20;
    // Turns world units into metres, so that the 30 m by 20 m tile keeps its real size: factor 10
    // and 0.5 m per pixel make 5 m per unit.
    road.metresPerWorld = f * mMetresPerPixel;
    exporter.add(road);
    exportRoadImages(exporter);
    exporter.add(
        ObjExportPart::colouredTriangles(QStringLiteral("lane_lines"), mRoads.shownMarkings(), QVector3D(1, 1, 1)));
    exporter.add(
        ObjExportPart::colouredTriangles(QStringLiteral("bus_stations"), mRoads.busStations, QVector3D(1, 1, 0)));
    // Toll lanes, one mesh each: a lane with an icon textured by it, written as "<index>image.png"
    // beside the file; a lane without one in the lanes' green.
    for (int i = 0; i < mFacilities.tollGates.size(); ++i) {
        const TollGate3D& gate = mFacilities.tollGates.at(i);
        QVector<ColouredVertex> triangles;
        // Each corner triple becomes one flat triangle; a rest of one or two points is dropped.
        for (int k = 0; k + 2 < gate.triangles.size(); k += 3)
            RoadSceneBuilder::addFlatTriangle(triangles, gate.triangles.at(k), gate.triangles.at(k + 1),
                                              gate.triangles.at(k + 2), FacilitySceneBuilder::tollLaneColour());
        ObjExportPart lane = ObjExportPart::colouredTriangles(QStringLiteral("toll_lane"), triangles,
                                                              FacilitySceneBuilder::tollLaneColour());
        if (!gate.image.isNull()) {
            // Numbered by the lane's place in the list, not by the count of icons: with icons on
            // lanes 0 and 2 the files are 0image.png and 2image.png.
            lane.texture = QStringLiteral("%1image.png").arg(i);
            lane.texCoords = gate.texCoords;
            lane.image = gate.image;
        }
        exporter.add(lane);
    }
    exporter.add(ObjExportPart::colouredTriangles(QStringLiteral("elevated_walls"), mRoads.walls,
                                                  QVector3D(0.2f, 0.3372f, 0.07843f)));
    for (const PedestrianSurface3D& surface : std::as_const(mPedestrianSurfaces)) {
        const FacilitySceneBuilder::PedestrianLayer layer = FacilitySceneBuilder::layerOf(surface);
        const bool crossing = layer == FacilitySceneBuilder::PedestrianLayer::Crossings;
        exporter.add(
            ObjExportPart::colouredTriangles(crossing ? QStringLiteral("crosswalk") : QStringLiteral("pedestrian_area"),
                                             FacilitySceneBuilder::pedestrianMesh({surface}, layer),
                                             crossing ? surface.colour : QVector3D(0.2196f, 0.3686f, 0.05882f)));
    }
    const QString models = FileHelper::models3dDir();
    for (const PierPlacement& placement : std::as_const(mRoads.piers))
        exporter.add(ObjExportPart::model(models + RoadSceneBuilder::pierModel(),
                                          RoadSceneBuilder::pierMatrix(placement, f, mMetresPerPixel)));
    // The 3D objects stored with the network: array objects, then surface objects.
    if (mpNet) {
        for (gflowerbed* row : mpNet->flowerbedItems()) {
            if (!row)
                continue;
            // Types 0 and 2 are continuous strips and are written as a mesh of their own; other
            // types repeat a model along the row.
            if (row->lineType == 0 || row->lineType == 2) {
                ObjExportPart strip = ObjExportPart::colouredTriangles(
                    QStringLiteral("array_strip"), PlacedModels3D::stripMesh(*row, f, row->lineType == 2),
                    PlacedModels3D::stripColour(*row));
                strip.diffuseOnly = true;
                exporter.add(strip);
                continue;
            }
            const QString path = PlacedModels3D::absolutePath(row->modelPath);
            for (const QMatrix4x4& matrix : PlacedModels3D::rowInstances(*row, extentOf(path), f))
                exporter.add(ObjExportPart::model(path, matrix));
        }
        // The model rows along lanes, connectors and pedestrian areas, as drawn.
        for (const Instances& group : std::as_const(mPlacedInstances))
            if (group.fromModelId >= 0)
                for (const QMatrix4x4& matrix : group.matrices)
                    exporter.add(ObjExportPart::model(group.path, matrix));
        for (GBaseSurface* surface : mpNet->surfaceItems()) {
            if (!surface || surface->centerPositions.isEmpty() || surface->modelPath.isEmpty())
                continue;
            const QString path = PlacedModels3D::absolutePath(surface->modelPath);
            for (const QMatrix4x4& matrix : PlacedModels3D::surfaceInstances(*surface, extentOf(path)))
                exporter.add(ObjExportPart::model(path, matrix));
        }
    }
    for (const GuideArrow3D& arrow : std::as_const(mGuideArrows)) {
        const QString path = RoadSceneBuilder::laneArrowModel(arrow.type);
        if (!path.isEmpty())
            exporter.add(
                ObjExportPart::model(models + path, RoadSceneBuilder::guideArrowMatrix(arrow, f, mMetresPerPixel)));
    }
    if (mpNet)
        for (const editedSignalLamp& added : mpNet->state().addedLamps) {
            // The name decides both the model and its size factor, the same choice that
            // drawLampStandards makes.
            const bool person = added.name == QLatin1String("PersonLamp");
            exporter.add(ObjExportPart::model(
                models + (person ? LampPoles3D::pedestrianHeadModel() : LampPoles3D::vehicleHeadModel()),
                LampPoles3D::editedLampMatrix(
                    added, person ? LampPoles3D::kPedestrianHeadFactor : LampPoles3D::kVehicleHeadFactor, f,
                    mMetresPerPixel)));
        }
    for (const AccidentZoneRecord& zone : std::as_const(mAccidentZones))
        exporter.add(ObjExportPart::model(models + ZoneSceneBuilder::accidentPropModel(zone.laneCount),
                                          ZoneSceneBuilder::accidentPropMatrix(zone, f, mMetresPerPixel)));
    for (const WorkZoneRecord& zone : std::as_const(mWorkZones)) {
        exporter.add(ObjExportPart::model(models + ZoneSceneBuilder::truckModel(),
                                          ZoneSceneBuilder::truckMatrix(zone, f, mMetresPerPixel)));
        for (const QVector3D& cone : zone.cones)
            exporter.add(ObjExportPart::model(models + ZoneSceneBuilder::coneModel(),
                                              ZoneSceneBuilder::coneMatrix(zone, cone, f, mMetresPerPixel)));
    }
    // The single 3D objects, by key.
    for (const ModelInfo& info : std::as_const(mPlacedModels))
        exporter.add(ObjExportPart::model(info.modelPath, info.modelMatrix, info.name));
    // The matrices and meshes have been collected, so writing the file and showing messages need
    // no context.
    doneCurrent();
    QString why;
    // A failed write ends here with its reason, so the list of models left out is shown only for a
    // file that exists.
    if (!exporter.write(ObjSceneExporter::exportFolder(), &why)) {
        KovaDialogService::instance()->warning(
            this, QStringLiteral("提示信息"),
            QStringLiteral("三维场景未导出到“%1”：%2").arg(ObjSceneExporter::exportFolder(), why));
        return;
    }
    // Written without the models that did not read: the user hears which.
    const QStringList leftOut = exporter.leftOut();
    if (!leftOut.isEmpty())
        KovaDialogService::instance()->warning(
            this, QStringLiteral("提示信息"),
            QStringLiteral("三维场景已导出到“%1”，但以下 %2 个模型文件未能读入，未包含在内：\n%3")
                .arg(ObjSceneExporter::exportFolder())
                .arg(leftOut.size())
                .arg(leftOut.join(QLatin1Char('\n'))));
}

int MyopenglWidget::placedInstanceCount() const
{
    int count = 0;
    for (const Instances& group : mPlacedInstances)
        count += group.matrices.size();
    return count;
}

BoundingBox3D MyopenglWidget::signalObjectModelBox()
{
    const GpuModel* model = modelFor(LampPoles3D::vehicleHeadModel());
    return model ? BoundingBox3D{model->boundsMin, model->boundsMax} : BoundingBox3D{};
}

void MyopenglWidget::placeSignalObjects()
{
    mSignalObjects.clear();
    if (!mpNet)
        return;
    // Measured once for all rows, since they share one head model; if that has no meshes yet, the
    // box is the model's default one.
    const BoundingBox3D box = signalObjectModelBox();
    for (const SignalModelRow& row : mpNet->state().signalModels) {
        auto object = std::make_unique<SingleModel>(row.id, row.ownerId, QString(), row.name, row.position, row.angles);
        object->scale = row.scale;
        object->bindModel(box);
        object->updateBoundingBox(box);
        mSignalObjects.push_back(std::move(object));
    }
}

void MyopenglWidget::updateSingleModel(SingleModel& object)
{
    makeCurrent(); // the shared model may be read now
    object.updateBoundingBox(signalObjectModelBox());
    doneCurrent();
}

void MyopenglWidget::placeStoredModels()
{
    // The records an open adjustment window and the gizmo hold are made again.
    dropAdjustmentWindow();
    mGizmoShown = mGizmoActive = false;
    // Cleared even without a network, so objects of the previous one cannot stay in the picture.
    mPlacedModels.clear();
    mPlacedInstances.clear();
    if (!mpNet)
        return;
    const auto extentOf = [](const GpuModel* model) {
        return model ? PlacedModels3D::largestExtent(model->boundsMin, model->boundsMax) : 0.0f;
    };
    for (gDatumMark* mark : mpNet->datumMarkItems()) {
        if (!mark)
            continue;
        const QString path = PlacedModels3D::absolutePath(mark->row().modelPath);
        // Needs no null test, as modelFile always gives a model; an unread one has extent 0 until
        // its file arrives and the scene is built again.
        const GpuModel* model = modelFile(path);
        ModelInfo info = PlacedModels3D::markPlacement(*mark, extentOf(model));
        info.modelPath = path;
        // Numbered by the models placed before it, so the first mark is number 0.
        info.name = QStringLiteral("模型%1").arg(mPlacedModels.size());
        PlacedModels3D::updateModelInfo(info, model->boundsMin, model->boundsMax);
        // The mark gets the worked-out placement back, after the path and the box have been filled
        // in.
        PlacedModels3D::writeBack(info, *mark, mWorldFactor);
        // Keyed by the mark's id, which stays the same over a rebuild, while the number in the
        // name may shift.
        mPlacedModels.insert(QStringLiteral("DatumMark%1").arg(mark->objectId()), info);
    }
    placeSurfacesAndRows();
}

TextRenderer* MyopenglWidget::textRenderer(const QString& family, unsigned pixelSize)
{
    // One renderer per family and size for the context's life: texts of several fonts drawn in
    // turn reuse their glyphs instead of making them again for every text.
    const QPair<QString, unsigned> key(family, pixelSize);
    auto found = mTextRenderers.constFind(key);
    if (found != mTextRenderers.constEnd())
        return found.value();
    auto* renderer = new TextRenderer(gl, family, pixelSize);
    mTextRenderers.insert(key, renderer);
    return renderer;
}

// 12 gives 32, 48.7 gives 48, and a size below 1 gives 0, which drawTexts takes as no text. The
// scale there makes up for the larger glyphs.
unsigned MyopenglWidget::textPixelSize(double fontSize)
{
    // Glyphs are made at no fewer than 32 pixels, so that small texts stay legible up close.
    return fontSize >= 1 ? std::max(32u, unsigned(fontSize)) : 0u;
}

void MyopenglWidget::drawTexts()
{
    mDrawnGlyphs = 0;
    if (!mpTextProgram || mTexts.isEmpty())
        return;
    // Binds its own program, so paintGL releases the scene program before it calls this and draws
    // nothing more with that one afterwards.
    mpTextProgram->bind();
    mpTextProgram->setUniformValue("projection", mProjection);
    mpTextProgram->setUniformValue("view", mCamera.viewMatrix());
    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float perMetre = 1.0f / mMetresPerPixel / mWorldFactor; // world units per metre
    for (const TextLabel& label : std::as_const(mTexts)) {
        const unsigned size = textPixelSize(label.record.fontSize);
        if (size == 0)
            continue;
        TextRenderer* renderer = textRenderer(label.record.frontFamily, size);
        // Flat on the ground where the plan shows it: the text's x along world x, its up towards
        // the plan's top (-z); the font size in metres is the height of a line.
        QMatrix4x4 model;
        model.translate(float(label.record.posX) / mWorldFactor, kTextLift, float(label.record.posY) / mWorldFactor);
        // Turns the upright glyph plane flat: the text's up, +y, becomes -z.
        model.rotate(-90, 1, 0, 0);
        // World units per glyph pixel: a 3 m font made at 32 pixels, with 0.2 units a metre, gives
        // 3 / 32 * 0.2 = 0.01875. Over 32 pixels that is 0.6 units, the 3 m wanted.
        model.scale(float(label.record.fontSize) / float(size) * perMetre);
        mpTextProgram->setUniformValue("model", model);
        mDrawnGlyphs += renderer->drawText(mpTextProgram, label.record.text, label.colour);
    }
    gl->glDisable(GL_BLEND);
    mpTextProgram->release();
}

void MyopenglWidget::drawPlacedModels()
{
    mDrawnPlacedModels = 0;
    setObjectClass(SceneShader3D::PlacedModel);
    for (const ModelInfo& info : std::as_const(mPlacedModels)) {
        const GpuModel* model = modelFile(info.modelPath);
        // Covers files that failed as well as those still being read in the background.
        if (model->meshes.isEmpty())
            continue;
        drawModel(*model, info.modelMatrix);
        ++mDrawnPlacedModels;
    }
    for (const Instances& group : std::as_const(mPlacedInstances)) {
        const GpuModel* model = modelFile(group.path);
        if (model->meshes.isEmpty())
            continue;
        for (const QMatrix4x4& matrix : group.matrices) {
            drawModel(*model, matrix);
            ++mDrawnPlacedModels;
        }
    }
    // The strips are built in world coordinates, so the matrix of the last model must not act on
    // them.
    setModel(QMatrix4x4());
    drawColoured(mStripMesh);
}

void MyopenglWidget::resizeGL(int width, int height)
{
    // Device pixels: 800 at a ratio of 1.5 is 1200. At least 1, because both sizes are used as
    // divisors.
    mPhysicalWidth = std::max(1, int(width * devicePixelRatioF()));
    mPhysicalHeight = std::max(1, int(height * devicePixelRatioF()));
}

void MyopenglWidget::takeFrames()
{
    if (!mpSimulator || !mpNet)
        return;
    // An empty answer means that nothing new came since the last repaint, so the previous colours
    // stay instead of the lamps going dark.
    QList<OpenGlLampColor> lamps = mpSimulator->getOpenGlLampColors();
    if (!lamps.isEmpty())
        mLampColors = std::move(lamps);
    const QList<vehicletrajectory> vehicles = mpSimulator->getVehicletrajectorys();
    const QList<vehicletrajectory> persons = mpSimulator->getpersontrajectorys();
    // With new vehicles the pedestrians are replaced even by an empty list, so nobody from an
    // older step is left standing. With neither, the last frame is kept.
    if (!vehicles.isEmpty()) {
        mFrameVehicles = vehicles;
        mFramePersons = persons; // a step's vehicles come with that step's pedestrians
    } else if (!persons.isEmpty()) {
        mFramePersons = persons;
    }
    mpSimulator->takeWalkers(mFrameWalkers);
}

void MyopenglWidget::setModel(const QMatrix4x4& matrix)
{
    // During the shadow pass the shadow map's own program is in use, and the scene program's
    // uniforms must not be touched. This one switch lets both passes share the drawing methods.
    if (mShadowPass) {
        mShadowMap.setModel(matrix);
        return;
    }
    mpProgram->setUniformValue(mModelLocation, matrix);
    // Normals need their own matrix, as a scale that differs by axis would tilt them if they went
    // through the model matrix.
    mpProgram->setUniformValue(mNormalMatrixLocation, matrix.normalMatrix());
}

void MyopenglWidget::drawColoured(const GpuMesh& mesh)
{
    if (!mesh.vao)
        return;
    gl->glBindVertexArray(mesh.vao);
    gl->glDrawArrays(GL_TRIANGLES, 0, mesh.count);
}

void MyopenglWidget::drawVehicles(int& drawn)
{
    drawn = 0;
    // From the driver's seat the vehicle is the in-vehicle model around the eye.
    const qint64 followed = mFollowingVehicle && !mFlowCarView && !mShadowPass ? mFollowedVehicleId : -1;
    const float metre = 1.0f / mMetresPerPixel / mWorldFactor; // world units per metre
    for (const vehicletrajectory& t : std::as_const(mFrameVehicles)) {
        // The followed vehicle is replaced by its interior and is not counted in drawn. In the
        // shadow pass followed is -1, so its body still casts a shadow.
        if (followed >= 0 && t.id == followed) {
            const GpuModel* inside = modelFor(VehicleModels3D::inVehicleModelOf(t.typeName));
            if (inside && !inside->meshes.isEmpty())
                drawModel(*inside, VehicleModels3D::inVehicleMatrix(t, 1.0f / mWorldFactor, metre));
            continue;
        }
        const GpuModel* model = nullptr;
        QMatrix4x4 matrix;
        if (!vehicleDrawing(t, model, matrix))
            continue;
        drawModel(*model, matrix);
        ++drawn;
    }
}

void MyopenglWidget::drawPersonTrajectories(int& drawn)
{
    drawn = 0;
    // Two men's figures by the id, both posed by the first one's skeleton.
    const QStringList& men = WalkerFigures3D::menModels();
    const GpuModel* first = men.size() > 1 ? modelFor(men.at(0)) : nullptr;
    const GpuModel* second = men.size() > 1 ? modelFor(men.at(1)) : nullptr;
    if (!first || !second)
        return;
    for (const vehicletrajectory& t : std::as_const(mFramePersons)) {
        // By the last digit: id 17 gives the first figure, id 23 the second. The choice rests on
        // the id alone, so a person keeps the same figure from frame to frame.
        const GpuModel* model = t.id % 10 >= 6 ? first : second;
        if (model->meshes.isEmpty())
            continue;
        // No pose in the shadow pass, because the bones are uniforms of the scene program, which
        // is not the one drawing then.
        const bool posed = !mShadowPass && first->skeleton && poseUniforms(*first->skeleton, t);
        drawModel(*model, personMatrix(t));
        // Switched off again at once; otherwise the next unskinned model would be moved by this
        // person's bones.
        if (posed)
            mpProgram->setUniformValue(mSkinnedLocation, 0);
        ++drawn;
    }
}

PersonClip MyopenglWidget::personClip(double kmh, bool paused)
{
    // The walking figure's clips by speed: 2 stands, 4 walks (faster with a smaller divisor), 1 runs.
    if (paused || kmh < 0.1)
        return {2, 20};
    static const struct
    {
        double below;
        PersonClip clip;
    } table[] = {{1, {4, 50}}, {2, {4, 30}}, {3, {4, 20}}, {4, {4, 15}}, {5, {4, 10}}};
    // The first row above the speed wins: 2.5 km/h falls in the row below 3 and gives clip 4 with
    // divisor 20. From 5 km/h on, no row fits and the figure runs.
    for (const auto& row : table)
        if (kmh < row.below)
            return row.clip;
    return {1, 30};
}

bool MyopenglWidget::poseUniforms(const ModelData& skeleton, const vehicletrajectory& person)
{
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    const bool paused = simu && simu->isPausing();
    // Pixels per second to km/h: 3 at 0.5 m per pixel is 1.5 m/s, so 5.4 km/h, which is a run.
    const double kmh = person.speed * double(mMetresPerPixel) * 3.6; // scene pixels per second
    return poseBones(skeleton, personClip(kmh, paused));
}

// On true the bones are sent and skinning is switched on, and the caller must switch it off after
// drawing. On false nothing was sent and nothing needs undoing.
bool MyopenglWidget::poseBones(const ModelData& skeleton, PersonClip clip, BonesCache* cache)
{
    if (clip.index >= skeleton.clips.size())
        return false; // a file without that clip stays in its rest pose
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    // Tenths of a second of the animation clock, times the run's speed-up of the previous person.
    const float t = float(animationMilliseconds()) / 100.0f * float(mLastAcceMultiples);
    mLastAcceMultiples = simu ? std::max(1, simu->acceMultiples()) : 1;
    // Figures of one file walking one clip in one frame share their pose: it is worked out once.
    const BonesKey key{&skeleton, clip.index, clip.divisor, t};
    const QList<QMatrix4x4>* cached = nullptr;
    if (cache) {
        const auto found = cache->constFind(key);
        if (found != cache->constEnd())
            cached = &found.value();
    }
    QList<QMatrix4x4> bones;
    if (!cached) {
        bones = ModelPose::boneTransform(skeleton, t / float(clip.divisor), clip.index);
        // From here on cached points into the cache, so the pose is used from there and the local
        // list only serves calls without a cache.
        if (cache)
            cached = &cache->insert(key, bones).value();
    }
    const QList<QMatrix4x4>& pose = cached ? *cached : bones;
    // A bone without a location gets -1, which OpenGL ignores. Bones past the hundredth have no
    // place in the shader.
    for (int i = 0; i < pose.size() && i < 100; ++i)
        mpProgram->setUniformValue(mBoneLocations.value(i, -1), pose.at(i));
    mpProgram->setUniformValue(mSkinnedLocation, 1);
    return true;
}

void MyopenglWidget::drawWalkers()
{
    mDrawnWalkers = 0;
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    const bool paused = simu && simu->isPausing();
    const float metre = 1.0f / mMetresPerPixel / mWorldFactor; // world units per metre
    // Lives for this call only. Its keys hold addresses of skeletons in the model cache, which a
    // rebuild of the scene would make worthless.
    BonesCache poses;
    for (const WalkerRecord& walker : std::as_const(mFrameWalkers)) {
        const WalkerFigures3D::Figure figure = mWalkerFigures.figureOf(walker);
        const GpuModel* model = modelFor(figure.model);
        if (!model || model->meshes.isEmpty())
            continue; // a figure whose file is missing is left out
        // The order of the tests matters: poseBones has side effects, so it may run only outside
        // the shadow pass and with a skeleton.
        const bool posed = !mShadowPass && model->skeleton &&
                           poseBones(*model->skeleton, WalkerFigures3D::clipOf(walker, figure, paused), &poses);
        drawModel(*model, WalkerFigures3D::matrixOf(walker, figure, metre));
        if (posed)
            mpProgram->setUniformValue(mSkinnedLocation, 0);
        ++mDrawnWalkers;
    }
}

qint64 MyopenglWidget::animationMilliseconds() const
{
    return mAnimationClock ? mAnimationClock() : mAnimationTimer.elapsed();
}

void MyopenglWidget::drawHead(const GpuModel& model, const QString& kind, const QMatrix4x4& matrix,
                              const QString& straight, const QString& left, const QString& right)
{
    setModel(matrix);
    setObjectClass(SceneShader3D::LampStandard); // the heads show their live colours, whatever images they name
    for (const GpuMesh& mesh : model.meshes) {
        // Starts as the mesh's own colour, because headMeshColour writes only for the lenses and
        // casings it knows.
        QVector3D colour = mesh.colour;
        LampPoles3D::headMeshColour(kind, mesh.meshIndex, straight, left, right, colour);
        // Attribute 2 has no array in a model mesh, so this constant colours each vertex of it.
        gl->glVertexAttrib3f(2, colour.x(), colour.y(), colour.z());
        gl->glBindVertexArray(mesh.vao);
        gl->glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    }
}

void MyopenglWidget::drawPiers()
{
    // Counted anew on each call, so after a frame the number is that of the main pass, not of both
    // passes together.
    mDrawnPiers = 0;
    const GpuModel* pier = modelFor(RoadSceneBuilder::pierModel());
    if (!pier || pier->meshes.isEmpty())
        return;
    for (const QList<PierPlacement>* placements : {&mRoads.piers, &mRoads.viaductPiers})
        for (const PierPlacement& placement : *placements) {
            drawModel(*pier, RoadSceneBuilder::pierMatrix(placement, mWorldFactor, mMetresPerPixel));
            ++mDrawnPiers;
        }
}

void MyopenglWidget::renderShadowMap(bool isRunning, const QMatrix4x4& lightSpace)
{
    const DisplaySwitches3D switches = mpNet ? mpNet->state().switches : DisplaySwitches3D();
    // The pass draws through the same operations as the main one; only setModel goes elsewhere.
    // Roads on the ground are left out (raisedTriangles).
    mShadowMap.begin(lightSpace);
    // Sends the matrices to the shadow map until it is cleared below. It must be off before the
    // main pass, or the scene program would never get a model matrix.
    mShadowPass = true;
    if (switches.roadNetwork) {
        drawColoured(mRaisedRoadMesh);
        drawColoured(mWallMesh);
    }
    if (switches.elevatedColumns)
        drawPiers();
    drawPlacedModels();
    drawLampStandards(isRunning);
    // Only vehicles are added for a run; pedestrians and walkers cast no shadow.
    if (isRunning) {
        // A count of its own, so that the view's number of drawn vehicles is not touched by this
        // pass.
        int drawn = 0;
        drawVehicles(drawn);
    }
    mShadowPass = false;
    gl->glBindVertexArray(0);
    mShadowMap.end();
}

void MyopenglWidget::drawWeather(const DisplaySwitches3D& switches)
{
    mDrawnRainDrops = mDrawnSnowFlakes = 0;
    if (!switches.rain && !switches.snow)
        return;
    const float perMetre = 1.0f / mMetresPerPixel / mWorldFactor; // world units per metre
    const QVector3D centre = mGroundCentre;
    // The model is asked for only when its switch is on, so a view without rain never reads the
    // file.
    const GpuModel* rain = switches.rain ? modelFor(QString::fromUtf8(kRainModel)) : nullptr;
    if (rain && !rain->meshes.isEmpty())
        for (const RainDrop& drop : mWeather.rainDrops()) {
            QMatrix4x4 matrix;
            matrix.translate(WeatherParticles3D::worldPosition(drop, centre));
            // Eight metres' worth of world units per model unit: at 0.2 units a metre the scale is
            // 1.6.
            matrix.scale(8 * perMetre);
            drawModel(*rain, matrix);
            ++mDrawnRainDrops;
        }
    const GpuModel* snow = switches.snow ? modelFor(QString::fromUtf8(kSnowModel)) : nullptr;
    if (snow && !snow->meshes.isEmpty())
        for (const SnowFlake& flake : mWeather.snowFlakes()) {
            QMatrix4x4 matrix;
            matrix.translate(WeatherParticles3D::worldPosition(flake, centre));
            matrix.scale(2.5f * 0.25f * perMetre);
            drawModel(*snow, matrix);
            ++mDrawnSnowFlakes;
        }
    // The particles leave their last matrix behind; the identity is put back for whatever is drawn
    // in world coordinates next.
    setModel(QMatrix4x4());
}

void MyopenglWidget::drawModel(const GpuModel& model, const QMatrix4x4& matrix, const QString& kind)
{
    setModel(matrix);
    const bool arrows = kind == QLatin1String("arrows");
    for (const GpuMesh& mesh : model.meshes) {
        // Meshes with an image go through the image program and the others through the plain one,
        // so one model may use both. Shadows need only the shape, so there each mesh takes the
        // plain path.
        if (mesh.diffuse && !mShadowPass) {
            drawMeshImages(mesh, matrix);
            continue;
        }
        const QVector3D colour = arrows ? draggedArrowColour() : mesh.colour;
        gl->glVertexAttrib3f(2, colour.x(), colour.y(), colour.z());
        gl->glBindVertexArray(mesh.vao);
        gl->glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    }
}

void MyopenglWidget::drawGuideArrows()
{
    mDrawnArrows = 0;
    setObjectClass(SceneShader3D::RoadArrow);
    for (const GuideArrow3D& arrow : std::as_const(mGuideArrows)) {
        // An arrow of a kind without a model is left out; the others are still drawn.
        const QString path = RoadSceneBuilder::laneArrowModel(arrow.type);
        const GpuModel* model = path.isEmpty() ? nullptr : modelFor(path);
        if (!model || model->meshes.isEmpty())
            continue;
        drawModel(*model, RoadSceneBuilder::guideArrowMatrix(arrow, mWorldFactor, mMetresPerPixel));
        ++mDrawnArrows;
    }
    // Back to the identity, as the meshes drawn after the arrows are in world coordinates.
    setModel(QMatrix4x4());
}

void MyopenglWidget::drawVehi_roadblock(const QVector3D& position, double angle, const QMatrix4x4& model)
{
    // A cone file that did not read gives a model without meshes, for which drawModel draws
    // nothing.
    if (const GpuModel* cone = modelFor(ZoneSceneBuilder::coneModel()))
        drawModel(*cone, ZoneSceneBuilder::roadblockMatrix(position, angle, model, mWorldFactor, mMetresPerPixel));
}

void MyopenglWidget::drawgreenbelt(const QVector3D& position, const QVector3D& angles, const QMatrix4x4& model,
                                   int flag, float scale, float lift, float verticalScale)
{
    // Only flag 1 draws; other values leave before the model is asked for.
    if (flag != 1)
        return;
    if (const GpuModel* pier = modelFor(RoadSceneBuilder::pierModel()))
        drawModel(*pier, RoadSceneBuilder::greenbeltMatrix(position, angles, model, scale, lift, verticalScale,
                                                           mWorldFactor, mMetresPerPixel));
}

void MyopenglWidget::drawZones(const DisplaySwitches3D& switches)
{
    mDrawnTrucks = mDrawnAccidentProps = mDrawnSigns = 0;
    // The work zones' switch is the one stored as "BaccidentArea", the accident zones' the one
    // stored as "BconstructionArea" (stored files keep that meaning).
    if (switches.accidentAreas) {
        // One reading for all signs and trucks, so that they appear and go by the same second of
        // the run.
        const qint64 t = runSecond();
        for (const WorkZoneSign& sign : std::as_const(mWorkZoneSigns)) {
            if (!ZoneSceneBuilder::showsSign(sign, t, mReconstructionZones))
                continue;
            const QString path = ZoneSceneBuilder::signModel(sign.signType);
            const GpuModel* model = path.isEmpty() ? nullptr : modelFor(path);
            if (!model || model->meshes.isEmpty())
                continue; // a kind without a model
            setObjectClass(SceneShader3D::WorkZoneModel);
            drawModel(*model, ZoneSceneBuilder::signMatrix(sign, mWorldFactor, mMetresPerPixel));
            ++mDrawnSigns;
        }
        const GpuModel* truck = modelFor(ZoneSceneBuilder::truckModel());
        for (const WorkZoneRecord& zone : std::as_const(mWorkZones))
            if (truck && !truck->meshes.isEmpty() && ZoneSceneBuilder::showsTruck(zone, t)) {
                setObjectClass(SceneShader3D::WorkVehicle);
                drawModel(*truck, ZoneSceneBuilder::truckMatrix(zone, mWorldFactor, mMetresPerPixel));
                ++mDrawnTrucks;
            }
    }
    if (switches.constructionAreas)
        for (const AccidentZoneRecord& zone : std::as_const(mAccidentZones)) {
            const GpuModel* prop = modelFor(ZoneSceneBuilder::accidentPropModel(zone.laneCount));
            if (!prop || prop->meshes.isEmpty())
                continue;
            setObjectClass(SceneShader3D::WorkVehicle);
            drawModel(*prop, ZoneSceneBuilder::accidentPropMatrix(zone, mWorldFactor, mMetresPerPixel));
            ++mDrawnAccidentProps;
        }
    // The props were drawn each with a matrix of its own; the next meshes need the identity.
    setModel(QMatrix4x4());
}

void MyopenglWidget::drawLampStandards(bool live)
{
    mDrawnLampStandards = 0;
    if (!mpNet)
        return;
    const GpuModel* vehicleHead = modelFor(LampPoles3D::vehicleHeadModel());
    const GpuModel* pedestrianHead = modelFor(LampPoles3D::pedestrianHeadModel());
    const float perMetre = 1.0f / mMetresPerPixel / mWorldFactor; // world units per metre
    const QString grey = QStringLiteral("gray");
    // The ids lie as left, straight, right in x, y and z, while the heads are passed as straight,
    // left, right. Outside a run all three are gray.
    const auto colours = [live, &grey](const QVector3D& ids, QString& straight, QString& left, QString& right) {
        straight = live ? LampPoles3D::convertColor(int(ids.y())) : grey;
        left = live ? LampPoles3D::convertColor(int(ids.x())) : grey;
        right = live ? LampPoles3D::convertColor(int(ids.z())) : grey;
    };
    const auto editedMatrix = [this](const editedSignalLamp& e, float factor) {
        return LampPoles3D::editedLampMatrix(e, factor, mWorldFactor, mMetresPerPixel);
    };
    const Scene3DState& state = mpNet->state();
    if (state.switches.signalLamps && vehicleHead && !vehicleHead->meshes.isEmpty()) {
        for (const LampStandardRecord& record : std::as_const(mLampStandardRecords)) {
            QMatrix4x4 matrix;
            QVector3D ids = record.lampIds;
            if (record.computed) {
                // The record keeps the height last, the world keeps it in y: (100, 40, 6) with
                // factor 10 becomes (10, 0.6, 4).
                matrix.translate(record.position.x() / mWorldFactor, record.position.z() / mWorldFactor,
                                 record.position.y() / mWorldFactor);
                matrix.scale(LampPoles3D::kVehicleHeadFactor * perMetre);
                // The record's heading is in radians, while rotate takes degrees.
                matrix.rotate(qRadiansToDegrees(record.rotation.y()), 0, 1, 0);
            } else {
                const auto edited =
                    std::find_if(state.editedLamps.begin(), state.editedLamps.end(),
                                 [&record](const editedSignalLamp& e) { return e.name == record.name; });
                if (edited == state.editedLamps.end())
                    continue; // listed as edited without an edited row: not drawn
                matrix = editedMatrix(*edited, LampPoles3D::kVehicleHeadFactor);
                // The edited row brings its own lamp ids, which go before those worked out from
                // the lanes.
                ids = edited->lampIds;
            }
            QString straight, left, right;
            colours(ids, straight, left, right);
            drawHead(*vehicleHead, QStringLiteral("Lamp"), matrix, straight, left, right);
            ++mDrawnLampStandards;
        }
    }
    // Lamps added in 3D show their lamps' colours whatever the run and the switch.
    for (const editedSignalLamp& added : state.addedLamps) {
        const bool person = added.name == QLatin1String("PersonLamp");
        const GpuModel* model = person ? pedestrianHead : vehicleHead;
        if (!model || model->meshes.isEmpty())
            continue;
        // Vehicle lamps and crosswalk lamps are looked up in different lists of the scene, so the
        // kind of head also picks the search.
        const auto convert = person ? &LampPoles3D::convertPedColor : &LampPoles3D::convertColor;
        drawHead(*model, person ? QStringLiteral("Lamp2") : QStringLiteral("Lamp"),
                 editedMatrix(added, person ? LampPoles3D::kPedestrianHeadFactor : LampPoles3D::kVehicleHeadFactor),
                 convert(int(added.lampIds.y())), convert(int(added.lampIds.x())), convert(int(added.lampIds.z())));
    }
}

void MyopenglWidget::paintGL()
{
    // Each frame gets a fresh waiting time for models, shared by all that it asks for first.
    mModelWait.start();
    const DisplaySwitches3D switches = mpNet ? mpNet->state().switches : DisplaySwitches3D();
    const QVector3D sky = skyColour(switches.backgroundStyle);
    if (!mReady) {
        // Without a usable context the frame is still cleared to the sky.
        QOpenGLContext* current = QOpenGLContext::currentContext();
        if (current) {
            current->functions()->glClearColor(sky.x(), sky.y(), sky.z(), 1);
            current->functions()->glClear(GL_COLOR_BUFFER_BIT);
        }
        return;
    }
    const bool isRunning = running();
    // Capture passes redraw a frame already taken; taking a newer one there would make the
    // pictures of one moment differ.
    if (isRunning && !mCapturePass)
        takeFrames();
    // A grab of a widget never shown renders without a resize first: the size is taken here.
    resizeGL(width(), height());
    // A flight moves only while the simulation runs and only in the main pass, else each capture
    // would carry it a step further.
    if (mFlight.flying() && isRunning && !mCapturePass) {
        // The first frame of a flight has no previous one: a gap above half a second is skipped.
        const float dt = mFlightClock.isValid() ? std::max(0.0001f, mFlightClock.restart() * 0.001f) : 1.0f;
        if (!mFlightClock.isValid())
            mFlightClock.start();
        updateCameraPosition(dt);
    }
    // After takeFrames, so the camera follows the place of the vehicle in this very frame and not
    // in the one before.
    if (!mCapturePass)
        steerFollowCamera(isRunning);

    const float perMetre = 1.0f / mMetresPerPixel / mWorldFactor; // world units per metre
    mShadowsDrawn = mShadowMap.ready();
    QMatrix4x4 lightSpace;
    float depthRange = 1;
    if (mShadowsDrawn) {
        // The roads' box, up to 30 m above them: what stands on them casts its shadow too.
        lightSpace = ShadowMap3D::lightSpaceMatrix(mRoads.boundsMin, mRoads.boundsMax + QVector3D(0, 30 * perMetre, 0),
                                                   &depthRange);
        // The capture passes of the same frame look at the same scene: its shadow map serves them.
        if (!mCapturePass)
            renderShadowMap(isRunning, lightSpace);
    }

    // Set again for the main picture, because the shadow pass draws into a target of its own.
    gl->glViewport(0, 0, mPhysicalWidth, mPhysicalHeight);
    gl->glClearColor(sky.x(), sky.y(), sky.z(), 1);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glEnable(GL_DEPTH_TEST);
    // Equal depth passes too, so of two surfaces in the same plane the one drawn later is seen.
    gl->glDepthFunc(GL_LEQUAL);
    // Both sides of each triangle are drawn, so the meshes need no agreed winding.
    gl->glDisable(GL_CULL_FACE);

    mProjection = projectionMatrix();
    // The per-frame uniforms, the same in both scene programs.
    const bool skyShown = mSkyBox.bindCubeMap(switches.backgroundStyle, SceneShader3D::kSkyUnit);
    // The scene program comes last so that it is the one still bound after the loop; the draws
    // below set their uniforms on it without binding it again.
    for (QOpenGLShaderProgram* program : {mpImageProgram, mpProgram}) {
        if (!program)
            continue;
        program->bind();
        program->setUniformValue("projection", mProjection);
        program->setUniformValue("view", mCamera.viewMatrix());
        program->setUniformValue("model", QMatrix4x4());
        program->setUniformValue("normalMatrix", QMatrix4x4().normalMatrix());
        program->setUniformValue("viewPos", mCamera.position());
        program->setUniformValue("brightness", switches.backgroundStyle >= 2 ? 0.45f : 1.0f);
        program->setUniformValue("bfogfalg", switches.fog ? 1 : 0);
        if (switches.fog) {
            program->setUniformValue("fogColor", QVector3D(0.7f, 0.7f, 0.7f));
            program->setUniformValue("fogStart", mCamera.distance() * 0.5f + mFogStartShift);
            program->setUniformValue("fogEnd", mCamera.distance() * 2.5f + mFogEndShift);
        }
        program->setUniformValue("shadows", mShadowsDrawn ? 1 : 0);
        program->setUniformValue("lightSpaceMatrix", lightSpace);
        // The bias is measured in the depth map's 0 to 1 range: 0.5 m at 0.2 units a metre over a
        // depth range of 100 is 0.001.
        program->setUniformValue("shadowBias", kShadowBiasMetres * perMetre / depthRange);
        program->setUniformValue("textured", 0);
        // The background style's sky, mirrored in the surfaces that reflect it.
        program->setUniformValue("skyLoaded", skyShown);
        program->setUniformValue("skyPlain", sky * (switches.backgroundStyle >= 2 ? 0.45f : 1.0f));
    }
    mObjectClass = -1;
    if (mShadowsDrawn) {
        gl->glActiveTexture(GL_TEXTURE0 + SceneShader3D::kShadowUnit);
        mShadowMap.bindTexture();
        // Unit 0 is made active again, so a texture bound later does not replace the shadow map on
        // its unit.
        gl->glActiveTexture(GL_TEXTURE0);
    }

    // "SetBasemap" off: no ground at all.
    mBaseMapDrawn = switches.baseMap && mBaseMap.hasPicture() && mpImageProgram;
    mGroundDrawn = switches.baseMap;
    // The plain ground takes over if either the textured one or the program for it is missing, so
    // the switch always gives some ground.
    if (switches.baseMap && !(mBaseMap.hasGround() && mpImageProgram)) {
        setObjectClass(SceneShader3D::Ground);
        drawColoured(mGround);
    } else if (switches.baseMap) {
        mpImageProgram->bind();
        mpImageProgram->setUniformValue("type", int(SceneShader3D::Ground));
        mpImageProgram->setUniformValue("textured", 1);
        mBaseMap.draw();
        mpImageProgram->setUniformValue("textured", 0);
        // The image program was bound for the ground; the draws that follow expect the scene
        // program.
        mpProgram->bind();
    }
    mDrawnPiers = mDrawnArrows = 0;
    if (switches.roadNetwork) {
        setObjectClass(SceneShader3D::RoadSurface);
        drawColoured(mBodyMesh);
        // The fourth component works as a switch: at 0 the road surfaces and their textures are
        // not drawn.
        if (mRoadColour.w() > 0) {
            // Asphalt: the surfaces' own colours darkened.
            const bool asphalt = mRoadColour.toVector3D().isNull();
            if (asphalt)
                mpProgram->setUniformValue("brightness", 0.4f * (switches.backgroundStyle >= 2 ? 0.45f : 1.0f));
            drawColoured(mRoadMesh);
            if (asphalt)
                mpProgram->setUniformValue("brightness", switches.backgroundStyle >= 2 ? 0.45f : 1.0f);
            drawRoadTextures(false);
        }
        setObjectClass(SceneShader3D::Line);
        if (mLaneLineColour.w() > 0 && mMarkingMesh.vao) {
            // One buffer holds all markings, but only the listed ranges are drawn: links set to
            // show no lane lines stay out without a mesh of their own.
            gl->glBindVertexArray(mMarkingMesh.vao);
            for (const QPair<int, int>& range : std::as_const(mMarkingRanges))
                gl->glDrawArrays(GL_TRIANGLES, range.first, range.second);
        }
        setObjectClass(SceneShader3D::GuardBar);
        drawColoured(mWallMesh);
        setObjectClass(SceneShader3D::BusStation);
        if (switches.busStops)
            drawColoured(mBusStationMesh);
        setObjectClass(SceneShader3D::Line); // lit in their own colours
        drawColoured(mParkingRegionMesh);
        drawColoured(mParkingStallMesh);
    }
    // The guide arrows stay painted with the road network switched off.
    drawGuideArrows();
    // Toll lanes go with their own switch alone.
    if (switches.tollGates) {
        setObjectClass(SceneShader3D::Line);
        drawColoured(mTollLaneMesh);
        drawColoured(mTollLaneEndMesh);
        drawColoured(mTollPointMesh);
        if (mRoadTextures.hasTollGates())
            drawWithImageProgram([this](QOpenGLShaderProgram& program) { mRoadTextures.drawTollGates(program); });
    }
    // Stairs stand whatever the road network's switch.
    setObjectClass(SceneShader3D::PedestrianArea);
    drawColoured(mStairMesh);
    setObjectClass(SceneShader3D::BaseSurface);
    drawColoured(mBaseSurfaceMesh);
    drawBaseFaceImages();
    drawPlacedModels();
    drawEditingMarks();
    // Pedestrian areas with the road network, each kind by its own switch.
    if (mpNet && switches.roadNetwork) {
        const KovaRiPedestriansSet& pedestrians = mpNet->state().pedestrians;
        // The order must match the layers 0 to 3 by which buildScene filled mPedestrianMeshes.
        const bool shown[4] = {pedestrians.pedestrianAreas, pedestrians.barriers, pedestrians.sideWalks,
                               pedestrians.crossings};
        setObjectClass(SceneShader3D::PedestrianArea);
        for (int layer = 0; layer < 4; ++layer)
            if (shown[layer])
                drawColoured(mPedestrianMeshes[layer]);
        drawRoadTextures(true, shown);
    }
    // The piers are no part of the road network's switch: they have their own.
    if (switches.elevatedColumns) {
        setObjectClass(SceneShader3D::PlacedModel);
        drawPiers();
        // drawPiers leaves its last matrix set, and what follows counts on the identity.
        setModel(QMatrix4x4());
    }
    // The work zones' and accident zones' props stand with the elevated columns, and go with
    // the road network.
    if (switches.roadNetwork && switches.elevatedColumns)
        drawZones(switches);
    else
        mDrawnTrucks = mDrawnAccidentProps = mDrawnSigns = 0;
    drawLampStandards(isRunning);
    setModel(QMatrix4x4());
    if (mPathMesh.vao) {
        gl->glLineWidth(editLineWidth());
        gl->glBindVertexArray(mPathMesh.vao);
        gl->glDrawArrays(GL_LINES, 0, mPathMesh.count);
        // Back to width 1, so no later line takes over the thick one.
        gl->glLineWidth(1);
    }
    if (isRunning) {
        setObjectClass(SceneShader3D::Vehicle);
        drawVehicles(mDrawnVehicles);
        setObjectClass(SceneShader3D::Pedestrian);
        drawPersonTrajectories(mDrawnPersons);
        drawWalkers();
    } else {
        // Set to 0, so that the counts do not go on telling of the last running frame.
        mDrawnVehicles = mDrawnPersons = mDrawnWalkers = 0;
    }
    setObjectClass(SceneShader3D::PlacedModel);
    drawWeather(switches);
    gl->glBindVertexArray(0);
    mpProgram->release();
    // The texts blend with what lies beneath them, so the roads and areas have to be in the
    // picture before them.
    drawTexts();
    SkyBox3D::Fog fog;
    fog.on = switches.fog;
    fog.colour = QVector3D(0.7f, 0.7f, 0.7f);
    fog.start = mCamera.distance() * 0.5f + mFogStartShift;
    fog.end = mCamera.distance() * 2.5f + mFogEndShift;
    mSkyBox.draw(mProjection, mCamera.viewMatrix(), switches.backgroundStyle, fog);
    // At the very end, when the frame is complete. The second test keeps a capture pass from
    // starting captures itself.
    if (mCapturing && !mCapturePass)
        captureFrames();
}

namespace {

// The view's context current for a mouse or wheel handler, released on every way out.
class CurrentContext3D
{
public:
    // A widget that has not been shown may have no context yet; the null pointer then makes both
    // ends do nothing.
    explicit CurrentContext3D(QOpenGLWidget* view) : mpView(view->context() ? view : nullptr)
    {
        if (mpView)
            mpView->makeCurrent();
    }
    ~CurrentContext3D()
    {
        if (mpView)
            mpView->doneCurrent();
    }
    // A copy would release the context a second time, possibly while the first owner still works
    // with it.
    CurrentContext3D(const CurrentContext3D&) = delete;
    CurrentContext3D& operator=(const CurrentContext3D&) = delete;

private:
    QOpenGLWidget* mpView;
};

} // namespace

void MyopenglWidget::mousePressEvent(QMouseEvent* event)
{
    const CurrentContext3D current(this);
    setFocus(Qt::MouseFocusReason);
    // While a line or surface is being drawn, a press does not start a camera drag.
    if (!mEditingInProgress) {
        if (event->button() == Qt::LeftButton)
            mLeftButtonDown = mLeftDragStarting = true;
        else if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton)
            mRightButtonDown = mRightDragStarting = true; // the middle button pans as the right one
    }
    // A press has one taker: the surface being drawn, then an array line, and only if neither
    // wants it the gizmo.
    if (mBaseFaceMode && event->button() == Qt::RightButton)
        BaseSurface3D(QPointF(event->pos()) * devicePixelRatioF());
    else if (!arrayLinePress(event))
        grabGizmo(event);
}

void MyopenglWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const CurrentContext3D current(this);
    // Cleared whatever the editing state: a flag left set would turn the camera on the next move
    // without a button held.
    if (event->button() == Qt::LeftButton)
        mLeftButtonDown = mLeftDragStarting = false;
    else if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton)
        mRightButtonDown = mRightDragStarting = false;
    arrayLineRelease(event);
    if (mGizmoActive && !mDraggedArrow.isEmpty()) {
        // The name is looked up with contains first, because [] on a map would add an empty handle
        // for an unknown name.
        if (ModelInfo* handle = mArrowModels.contains(mDraggedArrow) ? &mArrowModels[mDraggedArrow] : nullptr)
            handle->selected = false;
        mDraggedArrow.clear();
    }
    QOpenGLWidget::mouseReleaseEvent(event);
}

void MyopenglWidget::mouseMoveEvent(QMouseEvent* event)
{
    const CurrentContext3D current(this);
    const QPointF now = QPointF(event->pos()) * devicePixelRatioF();
    // A grabbed gizmo handle, or a line or surface being drawn, has the mouse to itself.
    if (arrayLineMove(event) || dragGizmo(event) || mEditingInProgress)
        return;
    // The first move of a drag only records where it starts.
    const auto step = [&now](bool& starting, QPointF& last, QPointF& delta) {
        // After a press the first move to (100, 50) only stores the place; the next, to (110, 50),
        // gives a delta of (10, 0). Without that, the camera would jump by the distance from the
        // last drag's end.
        delta = now - last;
        last = now;
        const bool moves = !starting;
        starting = false;
        return moves;
    };
    QPointF delta;
    if (mLeftButtonDown) {
        if (!step(mLeftDragStarting, mLastLeftDrag, delta))
            return;
        // A flight or a followed vehicle moves the eye; the mouse only turns it.
        if (mCamera.isFree())
            mCamera.look(float(delta.x()), float(delta.y()));
        else
            mCamera.orbit(float(delta.x()), float(delta.y()));
        update();
    }
    if (mRightButtonDown) {
        if (!step(mRightDragStarting, mLastRightDrag, delta))
            return;
        // A free camera belongs to a flight or a followed vehicle, so it is not moved sideways by
        // the mouse.
        if (!mCamera.isFree()) {
            mCamera.pan(float(delta.x()), float(delta.y()), 1, 1);
            update();
        }
    }
}

void MyopenglWidget::wheelEvent(QWheelEvent* event)
{
    const CurrentContext3D current(this);
    if (mOperationModelMode)
        return; // the wheel belongs to the model being operated
    // Qt counts 120 for one notch of a common wheel, so 240 is two steps and finer wheels give
    // fractions. A repaint is asked for only when dolly reports a change.
    if (mCamera.dolly(float(event->angleDelta().y()) / 120.0f))
        update();
}

void MyopenglWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPointF at = QPointF(event->pos()) * devicePixelRatioF();
    // The modes are tested in a fixed order and the first one that is on takes the click, so the
    // order of these blocks is their priority.
    if (mBaseFaceMode) {
        editingDoubleClick(event, at);
        return;
    }
    if (mPathPicking) {
        closeAllSetFalg();
        if (event->button() == Qt::RightButton) {
            storePlanePoints(at);
        } else if (event->button() == Qt::LeftButton) {
            // Ending a path needs at least one picked point; without it the user is told how to
            // pick and the mode stays on.
            if (mFlyPath.isEmpty()) {
                KovaDialogService::instance()->warning(this, QStringLiteral("你好"),
                                                       tr("请使用鼠标右键双击依次点选漫游路径，左键双击终止"));
                return;
            }
            // Old windows are deleted first, so only one is open at a time. The guarded pointers
            // are null if the user closed them, and deleting null does nothing.
            delete mpFlyDialog.data();
            delete mpAdjustmentWindow.data();
            // Made without a parent so that it stands as a window of its own; the destructor
            // deletes it if it is still there.
            mpFlyDialog = new setView(nullptr);
            connect(mpFlyDialog, &setView::startflowView, this, &MyopenglWidget::onStartPlanView);
            connect(mpFlyDialog, &setView::cancelflowView, this, &MyopenglWidget::onCancelPlanView);
            const QList<QVector3D> path = mFlyPath;
            // Only the drawn line goes. mFlyPath stays until the window is cancelled, the mode is
            // left or a new path replaces it.
            mPickedPathPoints.clear();
            rebuildPathMesh();
            mpFlyDialog->loadPathPoints(path, mWorldFactor);
        }
        return;
    }
    if (mMoveModelMode) {
        editingDoubleClick(event, at);
        return;
    }
    if (mVehiclePickMode) {
        closeAllSetFalg();
        if (event->button() != Qt::LeftButton)
            return;
        const qint64 id = pickVehicle(at);
        // A miss among vehicles changes nothing, so the user can simply try again.
        if (id < 0 && !mFrameVehicles.isEmpty())
            return; // vehicles there, none under the mouse
        // With no vehicle at all the camera still turns free, and the next frame lets go.
        mFollowingVehicle = true;
        mFollowedVehicleId = id;
        if (!mCamera.isFree())
            mCamera.setFree(mCamera.position(), mCamera.orbitHeading(), -qDegreesToRadians(mCamera.pitch()));
        // Nearer from the driver's seat, the same two distances that steerFollowCamera sets.
        mCamera.setFreeNearPlane(mFlowCarView ? 0.05f : 0.001f);
        update();
        return;
    }
    editingDoubleClick(event, at);
}

void MyopenglWidget::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        SetInitviewstate();
        break;
    case Qt::Key_F10:
        // Leaves without asking for a repaint, as the export changes nothing in the view.
        exportModelsToObj();
        return;
    case Qt::Key_5:
        // Hides the move gizmo.
        mGizmoShown = mGizmoActive = false;
        break;
    case Qt::Key_0:
        creatLight();
        break;
    case Qt::Key_U:
    case Qt::Key_J:
        // The start of the fog moves by a whole unit a press and the end by a tenth. Both are only
        // shifts added to distances that follow the camera.
        mFogStartShift += event->key() == Qt::Key_U ? 1.0f : -1.0f;
        break;
    case Qt::Key_I:
    case Qt::Key_K:
        mFogEndShift += event->key() == Qt::Key_I ? 0.1f : -0.1f;
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int key = event->key();
        if (!mCamera.isFree()) {
            // A delta of (2, 2), forwards or back, weighted 10 sideways or 10 ahead: the left
            // arrow moves the camera left, the up arrow forwards.
            const float d = key == Qt::Key_Left || key == Qt::Key_Up ? 2.0f : -2.0f;
            const bool sideways = key == Qt::Key_Left || key == Qt::Key_Right;
            mCamera.pan(d, d, sideways ? 10 : 0, sideways ? 0 : 10);
        } else {
            // The free camera by the same distance-dependent gain, its height above the ground
            // standing for the distance to a target: 0.0001 a unit at 0.1, 0.01 at 20.
            const float d = std::max(0.1f, mCamera.position().y());
            const float k = OrbitCamera3D::panGain(d);
            // At a height of 20 the gain is 0.01, so one press goes 0.2 units sideways or 0.4
            // ahead; near the ground the steps get much smaller.
            mCamera.panFree(key == Qt::Key_Left    ? -20 * k
                            : key == Qt::Key_Right ? 20 * k
                                                   : 0,
                            key == Qt::Key_Up     ? 40 * k
                            : key == Qt::Key_Down ? -40 * k
                                                  : 0);
        }
        break;
    }
    default:
        // Keys not used here go on to the base class, so shortcuts of the surrounding windows can
        // still get them.
        QOpenGLWidget::keyPressEvent(event);
        return;
    }
    update();
}

void MyopenglWidget::sendLights()
{
    // Both programs light the same scene and keep uniforms of their own, so each needs the list;
    // the image program may be missing.
    for (QOpenGLShaderProgram* program : {mpProgram, mpImageProgram}) {
        if (!program)
            continue;
        program->bind();
        SceneShader3D::transferLights(*program, mLights);
        if (mLights.isEmpty())
            program->setUniformValue("Lightsize", 0); // the list sends nothing when empty
        program->release();
    }
}

// Only stored here: paintGL reads the first three components of road for the asphalt sign and the
// fourth of each colour as its switch.
void MyopenglWidget::setRoadColours(const QVector4D& road, const QVector4D& laneLine)
{
    mRoadColour = road;
    mLaneLineColour = laneLine;
    update();
}

void MyopenglWidget::creatLight()
{
    if (mLights.size() >= SceneShader3D::kMaxLights)
        return; // the programs take no more
    // Added even before set-up is finished, because initializeGL sends the whole list once the
    // programs exist.
    mLights << SceneShader3D::Lighting();
    if (!mReady)
        return; // set-up sends the list
    makeCurrent();
    sendLights();
    doneCurrent();
    update();
}

void MyopenglWidget::DeleteLight()
{
    // Emptied first; sendLights then has to set the count to 0 itself, or the programs would go on
    // using the old lights.
    mLights.clear();
    if (!mReady)
        return;
    makeCurrent();
    sendLights();
    doneCurrent();
    update();
}

void MyopenglWidget::yourSlotFunction()
{
    // Reports the shortcut as a key release, so whoever listens for the view's keys can act on it;
    // nothing in the view itself changes.
    emit signalKeyReleased(Qt::CTRL, Qt::Key_D);
}
