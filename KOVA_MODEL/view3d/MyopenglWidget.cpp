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
#include <QWheelEvent>
#include <QtMath>
#include <spdlog/spdlog.h>
#include <vector>

#include "FileHelper.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "ModelFile.h"
#include "NetInterface.h"
#include "SimuInterface.h"
#include "VynNet.h"
#include "VynSimulator.h"

namespace {

// GLSL 3.30: one program for every flat-coloured mesh. Attribute 2 (the colour) is an array for
// road meshes and a constant for model meshes, whose material colour it then carries.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColour;
uniform mat4 projection;
uniform mat4 view;
uniform mat4 model;
uniform mat3 normalMatrix; // of model, computed once a draw rather than once a vertex
out vec3 vColour;
out vec3 vNormal;
out vec3 vWorld;
void main()
{
    vec4 world = model * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = normalMatrix * aNormal;
    vColour = aColour;
    gl_Position = projection * view * world;
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec3 vColour;
in vec3 vNormal;
in vec3 vWorld;
uniform vec3 viewPos;
uniform int bfogfalg;
uniform vec3 fogColor;
uniform float fogStart;
uniform float fogEnd;
uniform float brightness;
out vec4 FragColor;
void main()
{
    // Light from straight above: faces looking up show their colour unchanged.
    vec3 n = normalize(vNormal);
    float light = 0.6 + 0.4 * max(dot(n, vec3(0.0, 1.0, 0.0)), 0.0);
    vec3 colour = vColour * light * brightness;
    if (bfogfalg != 0) {
        float d = length(viewPos - vWorld);
        float f = clamp((fogEnd - d) / max(fogEnd - fogStart, 0.0001), 0.0, 1.0);
        colour = mix(fogColor, colour, f);
    }
    FragColor = vec4(colour, 1.0);
}
)";

// Sky colours by background style: sunny, cloudy, night.
QVector3D skyColour(int style)
{
    if (style == 0)
        return QVector3D(0.53f, 0.78f, 0.95f);
    if (style == 1)
        return QVector3D(0.66f, 0.69f, 0.72f);
    return QVector3D(0.04f, 0.06f, 0.14f);
}

} // namespace

MyopenglWidget::MyopenglWidget(QWidget* parent) : QOpenGLWidget(parent)
{
    setFormat(viewFormat(configuredSamples()));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(64, 48);
    mRepaintTimer.setInterval(16);
    connect(&mRepaintTimer, &QTimer::timeout, this, QOverload<>::of(&QWidget::update));
    mRepaintTimer.start();
}

MyopenglWidget::~MyopenglWidget()
{
    mRepaintTimer.stop();
    if (mReady && context()) {
        makeCurrent();
        releaseScene();
        delete mpProgram;
        mpProgram = nullptr;
        doneCurrent();
    }
}

QSurfaceFormat MyopenglWidget::viewFormat(int samples)
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSamples(std::max(0, samples));
    format.setDepthBufferSize(24);
    return format;
}

int MyopenglWidget::configuredSamples()
{
    const QJsonValue value =
        gpKovaInterface ? gpKovaInterface->config().value(QStringLiteral("__3dsamples")) : QJsonValue();
    return value.isDouble() ? std::max(0, value.toInt()) : 16;
}

bool MyopenglWidget::supportsOpenGL45(QString* why)
{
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
    const bool ok = got.version() >= qMakePair(4, 5) && context.versionFunctions<QOpenGLFunctions_4_5_Core>();
    if (why)
        *why = QStringLiteral("OpenGL %1.%2").arg(got.majorVersion()).arg(got.minorVersion());
    context.doneCurrent();
    return ok;
}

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
    if (!mReady)
        return;
    makeCurrent();
    buildScene();
    doneCurrent();
    update();
}

void MyopenglWidget::SetInitviewstate()
{
    mCamera.frame(mRoads.boundsMin, mRoads.boundsMax);
    update();
}

QString MyopenglWidget::modelPathOf(const QString& kind, qint64 id)
{
    static const QHash<QString, QString> single = {
        {QStringLiteral("suv"), QStringLiteral("/_系统模型/suv2/suv.obj")},
        {QStringLiteral("bus"), QStringLiteral("/车辆模型/bus/大巴车5.obj")},
        {QStringLiteral("coach"), QStringLiteral("/车辆模型/大巴车/大巴纯白.obj")},
        {QStringLiteral("lorry"), QStringLiteral("/车辆模型/货车/货车.obj")},
        {QStringLiteral("bigTruck"), QStringLiteral("/车辆模型/卡车/卡车1.obj")},
        {QStringLiteral("engineTruck"), QStringLiteral("/车辆模型/blender/施工车.obj")},
        {QStringLiteral("fireEngine"), QStringLiteral("/车辆模型/fireEngine/消防车3.obj")},
        {QStringLiteral("ambulance"), QStringLiteral("/车辆模型/救护车.obj")},
        {QStringLiteral("largeAircraft"), QStringLiteral("/车辆模型/plane/大型客机.obj")},
        {QStringLiteral("lightAeroplane"), QStringLiteral("/车辆模型/plane/小型客机.obj")},
        {QStringLiteral("person"), QStringLiteral("/_系统模型/行人/男性1.glb")},
    };
    static const QStringList cars = {
        QStringLiteral("/车辆模型/小车/蓝色小车.obj"), QStringLiteral("/车辆模型/小车/黄色小车.obj"),
        QStringLiteral("/车辆模型/小车/car1.obj"), QStringLiteral("/车辆模型/小车/car2.obj")};
    static const QStringList bikes = {QStringLiteral("/车辆模型/电动车/电动车1.obj"),
                                      QStringLiteral("/车辆模型/电动车/电动车2.obj")};
    static const QStringList bicycles = {QStringLiteral("/车辆模型/自行车/自行车1.obj"),
                                         QStringLiteral("/车辆模型/自行车/自行车2.obj")};
    const int pick = int(std::abs(id));
    if (kind == QLatin1String("elecMotor"))
        return bikes.at(pick % bikes.size());
    if (kind == QLatin1String("bicycle"))
        return bicycles.at(pick % bicycles.size());
    // Cars and any kind the catalogue has no model for are drawn as cars.
    return single.value(kind, cars.at(pick % cars.size()));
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
    if (!gl || !gl->initializeOpenGLFunctions()) {
        gl = nullptr;
        spdlog::warn("3D view: the OpenGL 4.5 function table does not resolve on this context ({}.{})",
                     context()->format().majorVersion(), context()->format().minorVersion());
        return;
    }
    mpProgram = new QOpenGLShaderProgram;
    if (!mpProgram->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) ||
        !mpProgram->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader) || !mpProgram->link()) {
        spdlog::warn("3D view: shader program refused: {}", mpProgram->log().toStdString());
        delete mpProgram;
        mpProgram = nullptr;
        return;
    }
    mModelLocation = mpProgram->uniformLocation("model");
    mNormalMatrixLocation = mpProgram->uniformLocation("normalMatrix");
    mReady = true;
    buildScene();
    mCamera.frame(mRoads.boundsMin, mRoads.boundsMax);
}

void MyopenglWidget::buildScene()
{
    releaseScene();
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    mWorldFactor = mpNet ? std::max(1e-6f, mpNet->KovaPtr()) : 1.0f;
    const double scale = net ? net->sceneScale() : 1.0;
    mMetresPerPixel = scale > 0 ? float(scale) : 1.0f;
    const GpuModel* pier = modelFor(RoadSceneBuilder::pierModel());
    mRoads = RoadSceneBuilder::build(
        net, mWorldFactor, mMetresPerPixel, mpNet ? mpNet->state().linkParameters : QList<KovaRiRoadparameter>(),
        mpNet ? mpNet->state().connectorParameters : QList<KovaRiRoadparameter>(), pier ? pier->extent : QVector3D());
    mGround = uploadColoured(mRoads.ground);
    mRoadMesh = uploadColoured(mRoads.roads);
    mMarkingMesh = uploadColoured(mRoads.markings);
    mWallMesh = uploadColoured(mRoads.walls);
    mBusStationMesh = uploadColoured(mRoads.busStations);
    // Poles edited in 3D, or listed as shown or hidden, are placed by their edited rows.
    QStringList edited;
    if (mpNet) {
        for (const editedSignalLamp& lamp : mpNet->state().editedLamps)
            edited << lamp.name;
        for (const editedRoadSignalLamp& lamp : mpNet->state().roadLamps)
            edited << lamp.name;
    }
    mLampStandardRecords = LampPoles3D::build(edited);
}

void MyopenglWidget::releaseScene()
{
    if (!gl)
        return;
    const auto drop = [this](GpuMesh& mesh) {
        if (mesh.vao)
            gl->glDeleteVertexArrays(1, &mesh.vao);
        if (mesh.vbo)
            gl->glDeleteBuffers(1, &mesh.vbo);
        if (mesh.ebo)
            gl->glDeleteBuffers(1, &mesh.ebo);
        mesh = GpuMesh();
    };
    drop(mGround);
    drop(mRoadMesh);
    drop(mMarkingMesh);
    drop(mWallMesh);
    drop(mBusStationMesh);
    for (GpuModel& model : mModels)
        for (GpuMesh& mesh : model.meshes)
            drop(mesh);
    mModels.clear();
}

MyopenglWidget::GpuMesh MyopenglWidget::uploadColoured(const QVector<ColouredVertex>& vertices)
{
    GpuMesh mesh;
    if (vertices.isEmpty())
        return mesh;
    gl->glGenVertexArrays(1, &mesh.vao);
    gl->glBindVertexArray(mesh.vao);
    gl->glGenBuffers(1, &mesh.vbo);
    gl->glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(ColouredVertex)), vertices.constData(),
                     GL_STATIC_DRAW);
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
    auto found = mModels.find(relativePath);
    if (found != mModels.end())
        return &found.value();
    GpuModel model;
    const QString path = FileHelper::models3dDir() + relativePath;
    const ModelData data =
        ModelFile::load(path, relativePath.endsWith(QLatin1String(".glb")) ? QStringLiteral("person") : QString());
    if (!data.isEmpty()) {
        model.lengthMetres = data.boundsMax.z() - data.boundsMin.z();
        model.extent = data.boundsMax - data.boundsMin;
    }
    for (int meshIndex = 0; meshIndex < data.meshes.size(); ++meshIndex) {
        const MeshData& source = data.meshes.at(meshIndex);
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
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
        gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                         GL_STATIC_DRAW);
        gl->glEnableVertexAttribArray(0);
        gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        gl->glEnableVertexAttribArray(1);
        gl->glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(12));
        gl->glDisableVertexAttribArray(2);
        gl->glBindVertexArray(0);
        mesh.count = source.indices.size();
        mesh.colour = QVector3D(source.material.diffuse[0], source.material.diffuse[1], source.material.diffuse[2]);
        mesh.meshIndex = meshIndex;
        model.meshes << mesh;
    }
    return &mModels.insert(relativePath, model).value();
}

void MyopenglWidget::resizeGL(int width, int height)
{
    mPhysicalWidth = std::max(1, int(width * devicePixelRatioF()));
    mPhysicalHeight = std::max(1, int(height * devicePixelRatioF()));
}

void MyopenglWidget::takeFrames()
{
    if (!mpSimulator || !mpNet)
        return;
    QList<OpenGlLampColor> lamps = mpSimulator->getOpenGlLampColors();
    if (!lamps.isEmpty())
        mLampColors = std::move(lamps);
    const QList<vehicletrajectory> vehicles = mpSimulator->getVehicletrajectorys();
    const QList<vehicletrajectory> persons = mpSimulator->getpersontrajectorys();
    if (!vehicles.isEmpty()) {
        mFrameVehicles = vehicles;
        mFramePersons = persons; // a step's vehicles come with that step's pedestrians
    } else if (!persons.isEmpty()) {
        mFramePersons = persons;
    }
}

void MyopenglWidget::setModel(const QMatrix4x4& matrix)
{
    mpProgram->setUniformValue(mModelLocation, matrix);
    mpProgram->setUniformValue(mNormalMatrixLocation, matrix.normalMatrix());
}

void MyopenglWidget::drawColoured(const GpuMesh& mesh)
{
    if (!mesh.vao)
        return;
    gl->glBindVertexArray(mesh.vao);
    gl->glDrawArrays(GL_TRIANGLES, 0, mesh.count);
}

void MyopenglWidget::drawTrajectories(const QList<vehicletrajectory>& list, int& drawn)
{
    drawn = 0;
    const float metre = 1.0f / mMetresPerPixel / mWorldFactor; // world units per metre
    for (const vehicletrajectory& t : list) {
        const GpuModel* model = modelFor(modelPathOf(t.typeName, t.id));
        if (!model || model->meshes.isEmpty())
            continue;
        QMatrix4x4 matrix;
        matrix.translate(t.position.x() / mWorldFactor, t.position.y() / mWorldFactor, t.position.z() / mWorldFactor);
        // The models lie along +z; the driving logic's 0 degrees is up on the plan (-z), clockwise.
        matrix.rotate(float(180.0 - t.angle), 0, 1, 0);
        matrix.scale(metre);
        setModel(matrix);
        for (const GpuMesh& mesh : model->meshes) {
            gl->glVertexAttrib3f(2, mesh.colour.x(), mesh.colour.y(), mesh.colour.z());
            gl->glBindVertexArray(mesh.vao);
            gl->glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
        }
        ++drawn;
    }
}

void MyopenglWidget::drawHead(const GpuModel& model, const QString& kind, const QMatrix4x4& matrix,
                              const QString& straight, const QString& left, const QString& right)
{
    setModel(matrix);
    for (const GpuMesh& mesh : model.meshes) {
        QVector3D colour = mesh.colour;
        LampPoles3D::headMeshColour(kind, mesh.meshIndex, straight, left, right, colour);
        gl->glVertexAttrib3f(2, colour.x(), colour.y(), colour.z());
        gl->glBindVertexArray(mesh.vao);
        gl->glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    }
}

void MyopenglWidget::drawPiers()
{
    mDrawnPiers = 0;
    const GpuModel* pier = modelFor(RoadSceneBuilder::pierModel());
    if (!pier || pier->meshes.isEmpty())
        return;
    const float perMetre = 1.0f / mMetresPerPixel / mWorldFactor; // world units per metre
    for (const PierPlacement& placement : std::as_const(mRoads.piers)) {
        QMatrix4x4 matrix;
        matrix.translate(placement.position / mWorldFactor);
        matrix.translate(0, -placement.offsetY * perMetre, 0);
        matrix.scale(1, placement.scaleY, 1);
        matrix.scale(placement.scaleX * perMetre);
        matrix.rotate(float(-110.0 - qRadiansToDegrees(double(placement.rotation.z()))), 0, 1, 0);
        setModel(matrix);
        for (const GpuMesh& mesh : pier->meshes) {
            gl->glVertexAttrib3f(2, mesh.colour.x(), mesh.colour.y(), mesh.colour.z());
            gl->glBindVertexArray(mesh.vao);
            gl->glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
        }
        ++mDrawnPiers;
    }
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
    const auto colours = [live, &grey](const QVector3D& ids, QString& straight, QString& left, QString& right) {
        straight = live ? LampPoles3D::convertColor(int(ids.y())) : grey;
        left = live ? LampPoles3D::convertColor(int(ids.x())) : grey;
        right = live ? LampPoles3D::convertColor(int(ids.z())) : grey;
    };
    const auto editedMatrix = [this](const editedSignalLamp& e, float factor) {
        QMatrix4x4 matrix;
        matrix.translate(e.position);
        matrix.scale(factor / mMetresPerPixel / mWorldFactor * e.scale);
        matrix.rotate(e.euler.x(), 1, 0, 0);
        matrix.rotate(e.euler.y(), 0, 1, 0);
        matrix.rotate(e.euler.z(), 0, 0, 1);
        return matrix;
    };
    const Scene3DState& state = mpNet->state();
    if (state.switches.signalLamps && vehicleHead && !vehicleHead->meshes.isEmpty()) {
        for (const LampStandardRecord& record : std::as_const(mLampStandardRecords)) {
            QMatrix4x4 matrix;
            QVector3D ids = record.lampIds;
            if (record.computed) {
                matrix.translate(record.position.x() / mWorldFactor, record.position.z() / mWorldFactor,
                                 record.position.y() / mWorldFactor);
                matrix.scale(LampPoles3D::kVehicleHeadFactor * perMetre);
                matrix.rotate(qRadiansToDegrees(record.rotation.y()), 0, 1, 0);
            } else {
                const auto edited =
                    std::find_if(state.editedLamps.begin(), state.editedLamps.end(),
                                 [&record](const editedSignalLamp& e) { return e.name == record.name; });
                if (edited == state.editedLamps.end())
                    continue; // listed as edited without an edited row: not drawn
                matrix = editedMatrix(*edited, LampPoles3D::kVehicleHeadFactor);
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
        const auto convert = person ? &LampPoles3D::convertPedColor : &LampPoles3D::convertColor;
        drawHead(*model, person ? QStringLiteral("Lamp2") : QStringLiteral("Lamp"),
                 editedMatrix(added, person ? LampPoles3D::kPedestrianHeadFactor : LampPoles3D::kVehicleHeadFactor),
                 convert(int(added.lampIds.y())), convert(int(added.lampIds.x())), convert(int(added.lampIds.z())));
    }
}

void MyopenglWidget::paintGL()
{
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
    if (isRunning)
        takeFrames();
    // A grab of a widget never shown renders without a resize first: the size is taken here.
    resizeGL(width(), height());

    gl->glViewport(0, 0, mPhysicalWidth, mPhysicalHeight);
    gl->glClearColor(sky.x(), sky.y(), sky.z(), 1);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LEQUAL);
    gl->glDisable(GL_CULL_FACE);

    mProjection.setToIdentity();
    mProjection.perspective(OrbitCamera3D::kFieldOfView, float(mPhysicalWidth) / float(mPhysicalHeight),
                            mCamera.nearPlane(), mCamera.farPlane());
    mpProgram->bind();
    mpProgram->setUniformValue("projection", mProjection);
    mpProgram->setUniformValue("view", mCamera.viewMatrix());
    setModel(QMatrix4x4());
    mpProgram->setUniformValue("viewPos", mCamera.position());
    mpProgram->setUniformValue("brightness", switches.backgroundStyle >= 2 ? 0.45f : 1.0f);
    mpProgram->setUniformValue("bfogfalg", switches.fog ? 1 : 0);
    if (switches.fog) {
        mpProgram->setUniformValue("fogColor", QVector3D(0.7f, 0.7f, 0.7f));
        mpProgram->setUniformValue("fogStart", mCamera.distance() * 0.5f);
        mpProgram->setUniformValue("fogEnd", mCamera.distance() * 2.5f);
    }

    drawColoured(mGround);
    mDrawnPiers = 0;
    if (switches.roadNetwork) {
        drawColoured(mRoadMesh);
        drawColoured(mMarkingMesh);
        drawColoured(mWallMesh);
        if (switches.busStops)
            drawColoured(mBusStationMesh);
    }
    // The piers are no part of the road network's switch: they have their own.
    if (switches.elevatedColumns) {
        drawPiers();
        setModel(QMatrix4x4());
    }
    drawLampStandards(isRunning);
    setModel(QMatrix4x4());
    if (isRunning) {
        drawTrajectories(mFrameVehicles, mDrawnVehicles);
        drawTrajectories(mFramePersons, mDrawnPersons);
    } else {
        mDrawnVehicles = mDrawnPersons = 0;
    }
    gl->glBindVertexArray(0);
    mpProgram->release();
}

void MyopenglWidget::mousePressEvent(QMouseEvent* event)
{
    mLastMouse = event->pos() * devicePixelRatioF();
    setFocus(Qt::MouseFocusReason);
}

void MyopenglWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint now = event->pos() * devicePixelRatioF();
    const QPoint delta = now - mLastMouse;
    mLastMouse = now;
    if (event->buttons() & Qt::LeftButton)
        mCamera.orbit(delta.x(), delta.y());
    else if (event->buttons() & (Qt::RightButton | Qt::MiddleButton))
        mCamera.pan(delta.x(), delta.y(), mPhysicalHeight);
    update();
}

void MyopenglWidget::wheelEvent(QWheelEvent* event)
{
    mCamera.dolly(event->angleDelta().y());
    update();
}

void MyopenglWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat())
        emit signalKeyReleased(Qt::Modifier(int(event->modifiers()) & int(Qt::KeyboardModifierMask)),
                               Qt::Key(event->key()));
    QOpenGLWidget::keyReleaseEvent(event);
}
