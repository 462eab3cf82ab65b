// The built-in 3D view of the network: an OpenGL widget that draws the ground, the roads with
// their lane, edge and stop lines, and, while a run goes on, the vehicles and pedestrians the
// 3D plug-in's simulation part hands over (one frame per queue per 16 ms repaint; an empty pop
// keeps what was drawn). It draws through the OpenGL 4.5 function table on the platform's default
// context (see supportsOpenGL45). Owned by its Myopenglshow window; GUI thread only. The scene is
// built at set-up, so a new view shows the network as it is edited in 2D.
#pragma once
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QOpenGLWidget>
#include <QPoint>
#include <QPointer>
#include <QSurfaceFormat>
#include <QTimer>
#include <QVector3D>
#include <functional>

#include "Frames3D.h"
#include "KovaModelGlobal.h"
#include "LampPoles3D.h"
#include "OrbitCamera3D.h"
#include "RoadScene3D.h"
#include "VynNet.h"

class QOpenGLFunctions_4_5_Core;
class QOpenGLShaderProgram;
class VynSimulator;

class KOVA_MODEL_EXPORT MyopenglWidget : public QOpenGLWidget
{
    Q_OBJECT

public:
    explicit MyopenglWidget(QWidget* parent = nullptr);
    ~MyopenglWidget() override;

    // The surface format of the view: the default one with the given samples (no profile, no
    // version), so the platform's default context is used.
    static QSurfaceFormat viewFormat(int samples);
    // The samples the configuration asks for ("__3dsamples", 16 when unset; negative means 0).
    static int configuredSamples();
    // True when the default context offers OpenGL 4.5 and its function table resolves; why holds
    // the version found otherwise. Needs a display; checked before a 3D window is built.
    static bool supportsOpenGL45(QString* why = nullptr);

    void setVynNet(VynNet* net);
    void setVynSimulator(VynSimulator* simulator);
    VynNet* vynNet() const { return mpNet; }

    // Builds the road meshes again from the network and VynNet's settings (after the settings
    // dialog's confirmation); the camera stays.
    void reloadScene();
    // Restores the camera that frames the whole network.
    void SetInitviewstate();
    OrbitCamera3D& camera() { return mCamera; }

    // What the last frame drew (for the window's status and for tests).
    int drawnVehicles() const { return mDrawnVehicles; }
    int drawnPersons() const { return mDrawnPersons; }
    int drawnLampStandards() const { return mDrawnLampStandards; }
    int drawnPiers() const { return mDrawnPiers; }
    // The signal poles found at the last set-up.
    const QList<LampStandardRecord>& lampStandardRecords() const { return mLampStandardRecords; }
    bool hasLampStandards() const { return !mLampStandardRecords.isEmpty(); }
    // The last non-empty lamp frame taken during the run (the heads show the lamps' own colours).
    const QList<OpenGlLampColor>& lampColors() const { return mLampColors; }
    bool glReady() const { return mReady; }
    const RoadScene3D& roadScene() const { return mRoads; }

    // Whether a run goes on; by default the application's simulation interface answers.
    void setRunningProbe(std::function<bool()> probe) { mRunning = std::move(probe); }

    // The catalogue model of a vehicle kind for a vehicle id (cars take one of four by id);
    // relative to the models folder, empty for a kind without a model.
    static QString modelPathOf(const QString& kind, qint64 id);

signals:
    void signalKeyReleased(Qt::Modifier modifier, Qt::Key key);

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    struct GpuMesh
    {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int count = 0; // vertices (coloured meshes) or indices (model meshes)
        QVector3D colour;
        int meshIndex = 0; // position in the model file's mesh list
    };
    struct GpuModel
    {
        QList<GpuMesh> meshes;
        float lengthMetres = 0; // along z, from the file's box
        QVector3D extent;       // of the file's box, model units
    };

    void buildScene();
    void releaseScene();
    GpuMesh uploadColoured(const QVector<ColouredVertex>& vertices);
    const GpuModel* modelFor(const QString& relativePath);
    void takeFrames();
    void drawColoured(const GpuMesh& mesh);
    // The model matrix of the next draws, with its normal matrix.
    void setModel(const QMatrix4x4& matrix);
    void drawTrajectories(const QList<vehicletrajectory>& list, int& drawn);
    // Signal poles and lamps added in 3D: with live colours while a run goes on, else the poles
    // grey (the added lamps always show their lamps' colours).
    void drawLampStandards(bool live);
    // The piers under elevated links (their walls are a coloured mesh).
    void drawPiers();
    void drawHead(const GpuModel& model, const QString& kind, const QMatrix4x4& matrix, const QString& straight,
                  const QString& left, const QString& right);
    bool running() const;

    QOpenGLFunctions_4_5_Core* gl = nullptr;
    QOpenGLShaderProgram* mpProgram = nullptr;
    int mModelLocation = -1, mNormalMatrixLocation = -1;
    bool mReady = false;
    QPointer<VynNet> mpNet; // the plug-in's parts; null once the plug-in released them
    VynSimulator* mpSimulator = nullptr;
    std::function<bool()> mRunning;

    RoadScene3D mRoads;
    GpuMesh mGround, mRoadMesh, mMarkingMesh, mWallMesh, mBusStationMesh;
    QHash<QString, GpuModel> mModels; // by relative path; an empty model for a bad file
    float mWorldFactor = 1;           // scene pixels per world unit
    float mMetresPerPixel = 1;

    QList<vehicletrajectory> mFrameVehicles, mFramePersons;
    int mDrawnVehicles = 0, mDrawnPersons = 0, mDrawnLampStandards = 0, mDrawnPiers = 0;
    QList<LampStandardRecord> mLampStandardRecords;
    QList<OpenGlLampColor> mLampColors;

    OrbitCamera3D mCamera;
    QMatrix4x4 mProjection;
    QPoint mLastMouse;
    QTimer mRepaintTimer;
    int mPhysicalWidth = 1, mPhysicalHeight = 1;
};
