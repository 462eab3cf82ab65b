// The built-in 3D view of the network: an OpenGL widget that draws the ground, the roads with
// their lane, edge and stop lines, and, while a run goes on, the vehicles and pedestrians the
// 3D plug-in's simulation part hands over (one frame per queue per 16 ms repaint; an empty pop
// keeps what was drawn). It draws through the OpenGL 4.5 function table on the platform's default
// context (see supportsOpenGL45). Owned by its Myopenglshow window; GUI thread only. The scene is
// built at set-up, so a new view shows the network as it is edited in 2D.
#pragma once
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QOpenGLWidget>
#include <QPoint>
#include <QPointer>
#include <QProcess>
#include <QSurfaceFormat>
#include <QTimer>
#include <QVector3D>
#include <QVector4D>
#include <functional>
#include <memory>

#include "BaseMap3D.h"
#include "CameraFlight3D.h"
#include "FacilityScene3D.h"
#include "Frames3D.h"
#include "ImageProcessor.h"
#include "KovaModelGlobal.h"
#include "LampPoles3D.h"
#include "ModelAdjust3D.h"
#include "NetTextImageTables.h"
#include "OrbitCamera3D.h"
#include "PlacedModels3D.h"
#include "RoadScene3D.h"
#include "RoadTextures3D.h"
#include "SceneShader3D.h"
#include "ShadowMap3D.h"
#include "SingleModel.h"
#include "SkyBox3D.h"
#include "TextRenderer3D.h"
#include "VehicleModels3D.h"
#include "VynNet.h"
#include "WalkerFigures3D.h"
#include "WeatherParticles3D.h"
#include "ZoneScene3D.h"

class EditRoad3D;
class ObjSceneExporter;
class editPersonSurface3D;
struct PedestrianArea3DRecord;
class ILane;
class IConnector;
class ImageSender;
class QOpenGLFramebufferObject;
class QOpenGLTexture;
class QOpenGLFunctions_4_5_Core;
class videoRecording;
struct ModelData;

class QOpenGLShaderProgram;
class VynSimulator;
class setView;
class setModel;
class GBaseSurface;
class gflowerbed;
class gDatumMark;
class EditFlowerfed;
class Edit3dBaseFace;
class edit3dPoint;
class editSignalLampWidgets;
class Creat3dPoint;
class Creat3dBaseSurface;
class CreatFlowerbedEdtor;
class creatNewSignallight;
class QDragEnterEvent;
class QDropEvent;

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
    VynSimulator* vynSimulator() const { return mpSimulator; }

    // Builds the road meshes again from the network and VynNet's settings (after the settings
    // dialog's confirmation); the camera stays.
    void reloadScene();
    // Restores the orbit camera that frames the whole network.
    void SetInitviewstate();
    // Key 0: one more light with the defaults, sent to the scene's programs. DeleteLight takes
    // every light away (the flat scene keeps its light from above; meshes with images go dark).
    void creatLight();
    void DeleteLight();
    const QList<SceneShader3D::Lighting>& lights() const { return mLights; }
    // The road network's colours the 3D window's "选择路网颜色" menu sets (red, green, blue,
    // alpha): a road colour of black draws the road surfaces as dark asphalt, any other keeps
    // their own colours; an alpha of 0 hides the road surfaces, and the lane-line colour's alpha
    // of 0 their lines. The defaults are cement's.
    static QVector4D cementRoadColour() { return QVector4D(0.756f, 0.756f, 0.756f, 1); }
    static QVector4D defaultLaneLineColour() { return QVector4D(2, 2, 2, 1); }
    void setRoadColours(const QVector4D& road, const QVector4D& laneLine);
    QVector4D roadColour() const { return mRoadColour; }
    QVector4D laneLineColour() const { return mLaneLineColour; }
    // How far the keys U/J (start, 1 world unit a press) and I/K (end, 0.1 a press) moved the
    // fog from where the camera's distance puts it.
    float fogStartShift() const { return mFogStartShift; }
    float fogEndShift() const { return mFogEndShift; }
    OrbitCamera3D& camera() { return mCamera; }

    // --- Camera views ---
    // Path picking: right double clicks on the ground add flight points, a left double click
    // opens the fly-through window for them; its confirmation starts the flight.
    bool pathPicking() const { return mPathPicking; }
    // The picked path (world units on the ground; its first point twice).
    const QList<QVector3D>& flyPath() const { return mFlyPath; }
    // The fly-through window of the last finished pick (null before one).
    setView* flyDialog() const;
    bool flying() const { return mFlight.flying(); }
    // Follow-pick: a left double click on a vehicle of the frame makes the camera follow it, from
    // behind (follow-car view) or from the driver's seat (driver view).
    bool vehiclePickMode() const { return mVehiclePickMode; }
    bool flowCarView() const { return mFlowCarView; }
    bool followingVehicle() const { return mFollowingVehicle; }
    qint64 followedVehicleId() const { return mFollowedVehicleId; }
    // One fly-through step of dt seconds; the frame calls it while a flight is on and a run goes
    // on, with the time since the previous frame.
    void updateCameraPosition(float dt);
    // The ground point under a device pixel, +infinity in each component when the ground does not
    // lie ahead of the camera there.
    QVector3D ScreenToWorldCoordinates(const QPointF& devicePos) const;
    // The device pixel where a world point shows (for picking along the user's path in tests).
    QPointF worldToScreen(const QVector3D& world) const;
    // Where a vehicle of the frame is drawn (world units), to be looked at or picked.
    static QVector3D worldPositionOf(const vehicletrajectory& vehicle, float sceneScale);
    float sceneScale() const { return mWorldFactor; }
    float metresPerPixel() const { return mMetresPerPixel; }

    // --- Picking and in-view editing (MyopenglWidgetEditing.cpp) ---
    // The interaction modes the tool bar switches; at most one is on at a time.
    bool moveModelMode() const { return mMoveModelMode; }
    bool operationModelMode() const { return mOperationModelMode; }
    bool lampMode() const { return mLampMode; }
    bool domainMode() const { return mDomainMode; }
    bool datumPointMode() const { return mDatumPointMode; }
    bool arrayLineMode() const { return mArrayLineMode; }
    bool baseFaceMode() const { return mBaseFaceMode; }
    bool editingInProgress() const { return mEditingInProgress; }
    // The move gizmo: its three handles ("Model0" vertical, "Model1" along x, "Model2" along z)
    // with their world boxes, where it stands (world units) and whether it is drawn / grabbable.
    const QMap<QString, ModelInfo>& arrowModels() const { return mArrowModels; }
    // The colour of the gizmo's handle while it is dragged.
    static QVector3D draggedArrowColour() { return QVector3D(0.94f, 0.59f, 0.18f); }
    bool gizmoShown() const { return mGizmoShown; }
    bool gizmoActive() const { return mGizmoActive; }
    QVector3D gizmoCentre() const { return mGizmoCentre; }
    float gizmoScale() const { return mGizmoScale; }
    QString selectedModelKey() const { return mSelectedModelKey; }
    // The open model adjustment window (null when none is open).
    ::setModel* adjustmentWindow() const;
    // A placed model by its key, to be edited in place (null when there is none).
    ModelInfo* placedModel(const QString& key);
    // Rebuilds a placed model's matrix and world box; a mark id other than -1 writes the
    // placement back to that single 3D object of VynNet.
    void updateModelInfo(ModelInfo* info, int markId);
    // The units of the adjustment windows: metres per world unit and the ground's extent.
    AdjustUnits3D adjustUnits() const;
    // Fills an adjustment window's range fields in this view's units: mode 1 for a placed model,
    // 2 for a signal lamp (which also names the lamp's scale range in the scale label).
    void setSetModel_uiDefaultdata(::setModel* window, int mode) const;
    // Puts a lamp window's scale, angles and position back to the saved lamp; the window's
    // bindings carry them into the live lamp.
    void nosaveSingalLamp_Rotate(const editedSignalLamp& saved, QWidget* window) const;
    // What the last double click picked without an editor to open here: the single 3D object
    // (-1 for none), the surface object, the array object, and the lane, connector and
    // pedestrian areas under a link-face pick (-1 / empty for none).
    int pickedDatumMarkId() const { return mPickedDatumMarkId; }
    GBaseSurface* currentBaseSurface() const;
    gflowerbed* pickedArrayObject() const;
    long pickedLaneId() const { return mPickedLaneId; }
    long pickedConnectorId() const { return mPickedConnectorId; }
    QList<int> pickedPedestrianAreas() const { return mPickedPedestrianAreas; }
    // The array-object line of the last right drag in the array-line mode that was 1 scene pixel
    // long or more: its start and end on the plan (scene pixels); empty before one. The line
    // being dragged shows while the button is held.
    QList<QPointF> lastArrayLine() const { return mLastArrayLine; }
    // Forgets the array-object line picked last and the one being dragged.
    void clearArrayLine();
    bool showArrayLine() const { return mShowArrayLine; }
    // The editor windows picks open (null when none is open): the array-object editor, the
    // single-object editor, the surface editor (one, reused), the window of a lamp added in 3D,
    // and the forms that a right double click or drag opens for a new single object, array
    // object, lamp or surface (one each, reused).
    EditFlowerfed* arrayObjectEditor() const;
    edit3dPoint* datumMarkEditor() const;
    Edit3dBaseFace* baseSurfaceEditor() const;
    editSignalLampWidgets* lampWindow() const;
    Creat3dPoint* datumMarkForm() const;
    CreatFlowerbedEdtor* arrayObjectForm() const;
    creatNewSignallight* newLampForm() const;
    Creat3dBaseSurface* baseSurfaceForm() const;
    // The 3D features editors a link-face pick opens: of the lane, of the connector and of the
    // pedestrian areas under the mouse (null when the last pick found none; each pick replaces
    // the earlier ones, which the view deletes).
    EditRoad3D* laneFeaturesEditor() const;
    EditRoad3D* connectorFeaturesEditor() const;
    editPersonSurface3D* pedestrianAreaFeaturesEditor() const;
    // The corners of the surface being drawn with right presses in the surface mode (world units).
    const QList<QVector3D>& baseFacePoints() const { return mBaseFacePoints; }

public slots:
    // The interaction-mode switches: each inverts its mode; turning one on first turns every
    // other off (closeAllSetFalg) and, all but moveModel, closes the open edit windows.
    void moveModel();
    void operationModel();
    void setLampFalg();
    void select3DDomain();
    void select3dBaselinePoint();
    void selectflowered();
    void select3dBaseFace();
    // Every interaction mode off but path picking and vehicle picking; the gizmo hidden.
    void closeAllSetFalg();
    // Closes (without deleting) the new-lamp form and the adjustment window.
    void closeWidget();
    // The slot form of calculateLoadroad3Dtexture, for the 3D features editors.
    void Loadroad3Dtexture(tKovaRI3droadTexture entry, bool apply);
    // An editor hands a model row over: its model file is loaded, the row's size factor made
    // from the model's box, the row added to the 3D net's list (or replaced there when it is
    // listed under its id) and its models placed. removeFromModel takes the row of the id out.
    void loadFromModel(FromModelRow row);
    void removeFromModel(int rowId);
    // The link features editor's lane-line switch: it has already put the link on (or taken it
    // off) the 3D net's list of links without lane lines and tells the view only when the list
    // changed, so the view switches the link's lines over (updateDrawLaneLineMesh).
    void forupdateDrawLaneLine(bool isDraw, int linkId);
    // Every lane line of the link that is drawn is hidden and every hidden one drawn, without a
    // rebuild; the flag is not consulted (the caller tells only changes, and set-up starts the
    // lines from the list). A link without lane lines changes nothing.
    void updateDrawLaneLineMesh(bool isDraw, int linkId);

    // Path picking on or off; off (or on during a flight, which it cancels) returns to the orbit
    // camera and forgets the path.
    void switchCameraView();
    // Follow-pick on or off, choosing the driver's or the follow-car view; a vehicle being
    // followed is let go and the orbit camera comes back.
    void switchDriverView();
    void switchFlowCarView();
    // The fly-through window's confirmation and cancellation.
    void onStartPlanView();
    void onCancelPlanView();
    void reSwitch();
    // A click on the viable tool: every interaction mode off (closeAllSetFalg).
    void clickedViable();
    // Connects a model library's dragSence(QString) to drapSence; false when it has no such signal.
    bool connectTodragModel(QObject* library);
    // F10: the whole scene as drawn (roads, areas, 3D objects, every model placed) into
    // "combined_model.obj" with its materials and textures in ObjSceneExporter::exportFolder().
    void exportModelsToObj();

    // The Ctrl+D shortcut of the view's window: signalKeyReleased(Ctrl, D), once a press.
    void yourSlotFunction();
    // A model file placed by its path alone, with no single 3D object stored behind it: under
    // the key "Model" and the number of models placed so far, at the origin, at its own size
    // (1 over its largest extent), until the next set-up. The 2D view's loadModelSignals arrives
    // at loadModel_; onAddToSceneRequested is the same.
    void loadModel_(const QString& path);
    void onAddToSceneRequested(const QString& path);
    // The model library's drag: flips the drag flag and keeps the path, both ways.
    void drapSence(const QString& path);
    // The new-lamp form's lamp ids: kept, nothing else.
    void receiveLampColorId(QVector3D lampColorId);
    // Flips the recording flag and plans the recording accordingly (planRecording).
    void VideoRecording();
    // Closes the single 3D object form (kept for the next use).
    void delselect3dBaselinePointWidget();
    // The surface editor's delete request: the surface object of that id goes from the 3D net
    // and the view (its face and models); the editor closes, also when no surface has the id.
    void delBaseFaceSlots(int surfaceId);

    // What the last frame drew (for the window's status and for tests).
    int drawnVehicles() const { return mDrawnVehicles; }
    int drawnPersons() const { return mDrawnPersons; }
    // The walkers of the pedestrian model as last taken, and how many of them the last frame drew.
    const QVector<WalkerRecord>& frameWalkers() const { return mFrameWalkers; }
    int drawnWalkers() const { return mDrawnWalkers; }
    int drawnLampStandards() const { return mDrawnLampStandards; }
    int drawnPiers() const { return mDrawnPiers; }
    int drawnWorkZoneTrucks() const { return mDrawnTrucks; }
    int drawnAccidentProps() const { return mDrawnAccidentProps; }
    int drawnWorkZoneSigns() const { return mDrawnSigns; }
    int drawnGuideArrows() const { return mDrawnArrows; }
    int drawnPointMarkers() const { return mDrawnPointMarkers; }
    const QList<GuideArrow3D>& guideArrows() const { return mGuideArrows; }
    const QList<WorkZoneSign>& workZoneSigns() const { return mWorkZoneSigns; }
    // The models stored with the network as the last set-up placed them: single 3D objects by
    // key ("DatumMark" and the object's id), and the instances of surface objects and array
    // object rows; what the last frame drew of them.
    const QMap<QString, ModelInfo>& placedModels() const { return mPlacedModels; }
    int placedInstanceCount() const;
    // The network's 3D signal objects, made at every set-up and bound to the box of the signal
    // head model they share; updateSingleModel recomputes one's box after its placement changed.
    const std::vector<std::unique_ptr<SingleModel>>& signalObjects() const { return mSignalObjects; }
    // What drapSence and receiveLampColorId last kept.
    bool dragModelOn() const { return mDragModelOn; }
    const QString& dragModelPath() const { return mDragModelPath; }
    QVector3D lampColorId() const { return mLampColorId; }
    void updateSingleModel(SingleModel& object);
    // A placed model's place, scale and angles written to the single 3D object its key names
    // ("DatumMark" and the object's id); any other key changes nothing.
    void ModelInfotoVertexModelInfo(const QString& name, const ModelInfo& info);
    int drawnPlacedModels() const { return mDrawnPlacedModels; }
    // The network's free texts: the glyphs the last frame drew, and the renderers made so far
    // (one per font family and glyph size for the view's life).
    int drawnGlyphs() const { return mDrawnGlyphs; }
    int textRendererCount() const { return mTextRenderers.size(); }
    // The glyph size a text of the font size (metres) is drawn with; 0 below 1 m (not drawn).
    static unsigned textPixelSize(double fontSize);
    // The road-work and accident zones found at the last set-up.
    const QList<WorkZoneRecord>& workZones() const { return mWorkZones; }
    const QList<AccidentZoneRecord>& accidentZones() const { return mAccidentZones; }
    // The frame's vehicles as last taken (drawn while a run goes on).
    const QList<vehicletrajectory>& frameVehicles() const { return mFrameVehicles; }
    // The signal poles found at the last set-up.
    const QList<LampStandardRecord>& lampStandardRecords() const { return mLampStandardRecords; }
    bool hasLampStandards() const { return !mLampStandardRecords.isEmpty(); }
    // The last non-empty lamp frame taken during the run (the heads show the lamps' own colours).
    const QList<OpenGlLampColor>& lampColors() const { return mLampColors; }
    bool glReady() const { return mReady; }
    // The sky box, the shadow map and the base map as the last set-up made them, the weather's
    // particles, and what of them the last frame drew.
    const SkyBox3D& skyBox() const { return mSkyBox; }
    const ShadowMap3D& shadowMap() const { return mShadowMap; }
    bool shadowsDrawn() const { return mShadowsDrawn; }
    bool hasBaseMap() const { return mBaseMap.hasPicture(); }
    bool baseMapDrawn() const { return mBaseMapDrawn; }
    // Whether the last frame drew the ground ("SetBasemap" on).
    bool groundDrawn() const { return mGroundDrawn; }
    const WeatherParticles3D& weather() const { return mWeather; }
    int drawnRainDrops() const { return mDrawnRainDrops; }
    int drawnSnowFlakes() const { return mDrawnSnowFlakes; }
    const RoadScene3D& roadScene() const { return mRoads; }
    // The pedestrian areas found at the last set-up.
    const QList<PedestrianSurface3D>& pedestrianSurfaces() const { return mPedestrianSurfaces; }
    // How many toll lanes, toll points, parking regions and stalls the last set-up found.
    const RoadFacilities3D& roadFacilities() const { return mFacilities; }
    // How many stair regions the last set-up built.
    int stairCount() const { return mStairCount; }

    // --- Road-surface textures and model rows (MyopenglWidgetTextures.cpp) ---
    // The textured surfaces of links, connectors and pedestrian areas with their images.
    const RoadTextures3D& roadTextures() const { return mRoadTextures; }
    // Gives the link, connector or pedestrian area the entry names its image and stores the
    // entry in the 3D net (apply), or takes the image away and the entry out (the plain colour
    // comes back). The image is made here from the entry's path; the entry's texture pointer is
    // not used.
    void calculateLoadroad3Dtexture(tKovaRI3droadTexture entry, bool apply);
    // The road-class images of links and of connectors, and the pedestrian-area images, made
    // again from the settings (the 3D settings' confirmation).
    void loadRoadTexture(const QList<KovaRiRoadparameter>& parameters);
    void loadRoadConnectorTexture(const QList<KovaRiRoadparameter>& parameters);
    void LoadPerTexture(const KovaRiPedestriansSet& pedestrians);
    // Connects a link 3D features editor's image, row and lane-line signals to this view (the
    // link-face pick connects those it opens); the editor stays its opener's.
    void connectRoadEditor(EditRoad3D* editor);
    // The same for a pedestrian-area 3D features editor, and the areas it is bound with.
    void connectPedestrianAreaEditor(editPersonSurface3D* editor);
    QList<PedestrianArea3DRecord> pedestrianAreaRecords() const;
    // How many models of the 3D net's model row of the id the view places (those of a model
    // file that loaded), as the last set-up or hand-over placed them.
    int fromModelInstances(int rowId) const;

    // Whether a run goes on; by default the application's simulation interface answers.
    void setRunningProbe(std::function<bool()> probe) { mRunning = std::move(probe); }
    // The run's clock in whole seconds (work zones follow it); by default the application's
    // simulation interface answers.
    void setRunClock(std::function<qint64()> clock) { mRunClock = std::move(clock); }

    // The clip a pedestrian of the run walks with at a speed (km/h); a paused run stands.
    static PersonClip personClip(double kmh, bool paused);
    // The animation clock in milliseconds; by default a monotonic clock started with the view.
    void setAnimationClock(std::function<qint64()> clock) { mAnimationClock = std::move(clock); }

public:
    // --- Frame streaming (MyopenglWidgetOutputs.cpp) ---
    // The three senders, in port order: the first port and the next two of the receiver host
    // ("__3dstreamhost", "__3dstreamport"; 127.0.0.1 and 12345 when unset).
    const QList<ImageSender*>& streamSenders() const { return mSenders; }
    bool capturing() const { return mCapturing; }
    static QString streamHost();
    static quint16 streamFirstPort();
    ImageProcessor& imageProcessor() { return mImageProcessor; }

    // --- Screen recording (MyopenglWidgetOutputs.cpp) ---
    // Recording grabs the main window of an X11 display; why says what is missing otherwise.
    static bool recordingAvailable(QString* why = nullptr);
    bool recordingFlag() const { return mRecordingFlag; }
    void setRecordingFlag(bool on) { mRecordingFlag = on; }
    videoRecording* recordingSettings() const { return mpRecordingSettings; }
    // The encoder's arguments for a recording of the main window into the file.
    QStringList recorderArguments(const QString& outputPath) const;
    // The file the settings name: the folder made absolute against the base folder, "/", the
    // file name and the format.
    QString recordingOutputPath() const;
    // The last recording's file, and why it failed (empty when the video was written).
    QString lastRecordingFile() const { return mRecordingFile; }
    QString recordingProblem() const { return mRecordingProblem; }
    bool recordingSaved() const { return mRecordingSaved; }
    QProcess& recorderProcess() { return mRecorderProcess; }

public slots:
    // Each repaint then renders the scene once more per stream and hands the frames to the
    // senders, whose workers start on their own threads; stopping lets them send what is queued.
    void startCapture();
    void stopCapture();
    // true: the settings window is shown for a new recording; false: the recording is stopped
    // and its file checked (recordingProblem).
    void planRecording(bool on);
    void startVideo();
    void startScreenRecording1();
    void stopScreenRecording();

signals:
    void signalKeyReleased(Qt::Modifier modifier, Qt::Key key);
    // The encoder could not start, or ended on its own: the recording is over.
    void recordingFailed(const QString& why);

public:
    // The colour of a picked flight path.
    static QVector3D flightPathColour() { return QVector3D(0.95f, 0.15f, 0.75f); }
    // Pixels: the width of the picked path, the model row's line and a surface's outline.
    static constexpr float editLineWidth() { return 4; }

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A drag that carries a model file's path as plain text places a new single 3D object on the
    // ground point under the mouse.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct GpuMesh
    {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int count = 0; // vertices (coloured meshes) or indices (model meshes)
        QVector3D colour;
        int meshIndex = 0;  // position in the model file's mesh list
        unsigned bones = 0; // a skinned mesh's bone buffer
        // A textured model mesh's images (owned by its GpuModel); null for a mesh drawn in its
        // colour. A mesh without a reflection image reflects the sky in its diffuse image.
        QOpenGLTexture* diffuse = nullptr;
        QOpenGLTexture* reflection = nullptr;
    };
    struct GpuModel
    {
        QList<GpuMesh> meshes;
        float lengthMetres = 0; // along z, from the file's box
        QVector3D extent{-2e10f, -2e10f, -2e10f}; // of the file's box, model units; a missing file's stays so
        QVector3D boundsMin, boundsMax;
        std::shared_ptr<const ModelData> skeleton; // a skinned model's nodes, clips and bones
        QList<QOpenGLTexture*> textures;           // one per image file, freed with the scene
    };

    void buildScene();
    void releaseScene();
    GpuMesh uploadColoured(const QVector<ColouredVertex>& vertices);
    const GpuModel* modelFor(const QString& relativePath);
    // A model file by its full path (cached under it); an empty model for a bad file, and for one
    // still read in the background (the scene is built again once it arrived).
    const GpuModel* modelFile(const QString& path, const QString& kind = QString());
    // Queues one build of the scene again for the models read in the background meanwhile.
    void modelArrived();
    // The single 3D objects, surface objects and array objects of VynNet, placed.
    void placeStoredModels();
    // The signal objects of the network made again, bound and placed.
    void placeSignalObjects();
    // The box of the model the signal objects share (model units).
    BoundingBox3D signalObjectModelBox();
    // The 3D net's model rows placed again (their groups replace the earlier ones).
    void placeFromModels();
    // Makes the textured surfaces and their images (set-up, context current).
    void buildRoadTextures();
    // The surfaces that show an image, each textured with a copy of its image file.
    void exportRoadImages(ObjSceneExporter& exporter);
    // Draws the textured road surfaces or pedestrian areas and binds the main program again.
    void drawRoadTextures(bool pedestrianAreas, const bool shown[4] = nullptr);
    // Draws the base surfaces' images over their plain meshes.
    void drawBaseFaceImages();
    void drawPlacedModels();
    TextRenderer* textRenderer(const QString& family, unsigned pixelSize);
    void drawTexts();
    void takeFrames();
    void drawColoured(const GpuMesh& mesh);
    // The shadow pass: roads, walls, piers, placed models, lamp heads and the frame's vehicles
    // into the shadow map, from the sun over the scene's box.
    void renderShadowMap(bool isRunning, const QMatrix4x4& lightSpace);
    // The rain drops and snow flakes the weather switches ask for, as their catalogue models.
    void drawWeather(const DisplaySwitches3D& switches);
    // The model matrix of the next draws, with its normal matrix.
    void setModel(const QMatrix4x4& matrix);
    // The frame's vehicles at their types' sizes (the followed one, from its driver's seat, as its
    // in-vehicle model), and the run's persons.
    void drawVehicles(int& drawn);
    void drawPersonTrajectories(int& drawn);
    // Signal poles and lamps added in 3D: with live colours while a run goes on, else the poles
    // grey (the added lamps always show their lamps' colours).
    void drawLampStandards(bool live);
    // The piers under elevated links (their walls are a coloured mesh).
    void drawPiers();
    // The engineering trucks of the work zones active at this second and the accident props,
    // each group under its display switch.
    void drawZones(const DisplaySwitches3D& switches);
    // A road block's cone at a position (scene pixels) turned by angle degrees, and a green belt's
    // post (the pier model) when flag is 1: drawn with the given model matrix as the base. Not
    // part of the frame's drawing; they draw what they are asked at once.
    void drawVehi_roadblock(const QVector3D& position, double angle, const QMatrix4x4& model);
    void drawgreenbelt(const QVector3D& position, const QVector3D& angles, const QMatrix4x4& model, int flag,
                       float scale, float lift, float verticalScale);
    // The guide arrows on their lanes, with the road network.
    void drawGuideArrows();
    // The point marker model at every point (world units), half a metre large.
    void drawPointMarkers(const QList<QVector3D>& points);
    // One catalogue model at a model matrix in its own colours or images.
    // kind "arrows" (the gizmo's handle being dragged) draws the untextured meshes amber,
    // whatever colour the file gives them.
    void drawModel(const GpuModel& model, const QMatrix4x4& matrix, const QString& kind = QString());
    // The object class of the next draws ("type").
    void setObjectClass(int objectClass);
    // A model mesh with images, drawn with the image program at the model matrix; the flat
    // program is bound again afterwards.
    void drawMeshImages(const GpuMesh& mesh, const QMatrix4x4& matrix);
    // Binds the image program (model matrix the identity), draws, binds the flat one again.
    void drawWithImageProgram(const std::function<void(QOpenGLShaderProgram&)>& draw);
    // The texture of an image file for a model, made once (flipped top to bottom, mip-mapped);
    // null for an empty name or a file that gives no image.
    static QOpenGLTexture* modelTexture(GpuModel& model, QHash<QString, QOpenGLTexture*>& loaded, const QString& file);
    void drawHead(const GpuModel& model, const QString& kind, const QMatrix4x4& matrix, const QString& straight,
                  const QString& left, const QString& right);
    bool running() const;
    // Sets the bone uniforms of a pedestrian's pose; false when its model has no such clip.
    bool poseUniforms(const ModelData& skeleton, const vehicletrajectory& person);
    // The poses worked out in one frame, by figure file, clip, divisor and clock.
    struct BonesKey
    {
        const ModelData* skeleton;
        int clip, divisor;
        float t;
        bool operator==(const BonesKey& o) const
        {
            return skeleton == o.skeleton && clip == o.clip && divisor == o.divisor && t == o.t;
        }
    };
    friend uint qHash(const BonesKey& key, uint seed)
    {
        return qHash(quintptr(key.skeleton), seed) ^ uint(key.clip * 131 + key.divisor) ^ qHash(key.t, seed);
    }
    using BonesCache = QHash<BonesKey, QList<QMatrix4x4>>;
    // Sets the bone uniforms of a figure at a clip (from the cache when it holds the pose);
    // false when the file lacks the clip.
    bool poseBones(const ModelData& skeleton, PersonClip clip, BonesCache* cache = nullptr);
    // The pedestrian model's walkers with their figures.
    void drawWalkers();
    qint64 animationMilliseconds() const;
    qint64 runSecond() const;
    QMatrix4x4 projectionMatrix() const;
    // The mouse ray through a device pixel: origin and unit direction.
    void screenRay(const QPointF& devicePos, QVector3D& origin, QVector3D& direction) const;
    QMatrix4x4 personMatrix(const vehicletrajectory& t) const;
    // The model and the matrix of a vehicle as drawn; false for a kind not drawn or a model
    // missing. Works out the common kinds' scales on the first call of a scene.
    bool vehicleDrawing(const vehicletrajectory& t, const GpuModel*& model, QMatrix4x4& matrix);
    void StartPlanView();
    // Adds the ground point under a device pixel to the flight path (the first one twice).
    void storePlanePoints(const QPointF& devicePos);
    void rebuildPathMesh();
    // Replaces a line mesh by the polyline through the points, drawn just above the ground.
    void uploadGroundLine(GpuMesh& mesh, const QList<QVector3D>& points);
    // The first vehicle of the frame under the device pixel that may be followed, or -1.
    qint64 pickVehicle(const QPointF& devicePos);
    // Puts the camera behind or into the followed vehicle; lets it go when it left the frame.
    void steerFollowCamera(bool isRunning);
    void stopFollowing();
    void toggleVehiclePick(bool flowCar);

    // Picking and in-view editing (MyopenglWidgetEditing.cpp).
    void toggleMode(bool& mode, bool closeWindows);
    // The double-click cases of the editing modes and of the default picking; false when the
    // event is not theirs.
    bool editingDoubleClick(QMouseEvent* event, const QPointF& at);
    void pickForMove(const QPointF& at, Qt::MouseButtons buttons);
    void openAdjustmentWindows(const QPointF& at);
    void pickLamp(const QPointF& at, Qt::MouseButtons buttons);
    void defaultPick(const QPointF& at);
    bool is3dPoint(const QPointF& at);
    bool isPointInsideFace(const QPointF& at);
    void isLinkFace(const QPointF& at);
    // Opens the features editors of a link-face pick's lane or connector (null: none) and of the
    // pedestrian areas it recorded, replacing the earlier pick's (MyopenglWidgetTextures.cpp).
    void openFeatureEditors(ILane* lane, IConnector* connector);
    // Grabs a gizmo handle (press) and drags it (move); true when the event was the gizmo's.
    bool grabGizmo(QMouseEvent* event);
    bool dragGizmo(QMouseEvent* event);
    void setUpGizmo();
    // The move gizmo and the array line being dragged.
    void drawEditingMarks();
    // The right drag of the array-line mode: press, move, release; true when the event was its.
    bool arrayLinePress(QMouseEvent* event);
    bool arrayLineMove(QMouseEvent* event);
    bool arrayLineRelease(QMouseEvent* event);
    void rebuildArrayLineMesh();
    bool rayHitsBox(const QPointF& at, const QVector3D& boxMin, const QVector3D& boxMax) const;
    // The adjustment window's buttons.
    // Closes and deletes the adjustment window; later: once the current event has returned.
    void dropAdjustmentWindow(bool later = false);
    void removePlacedModel(const QString& key);
    void nosavemodel(const ModelInfo& saved, const QString& key);
    void removeEditedLamp(const QString& name);
    // The single 3D object a placed model's key names ("DatumMark" and its id), or -1.
    static int datumMarkIdOf(const QString& key);
    void placeMarkModel(gDatumMark* mark);
    // The editors picks open and their handlers (MyopenglWidgetEditing.cpp).
    void openArrayObjectEditor(gflowerbed* bed);
    void applyFlowerbedEdit(gflowerbed* bed);
    void deleteFlowerbed(gflowerbed* bed);
    void openDatumMarkEditor(gDatumMark* mark, const QString& key);
    void openBaseSurfaceEditor(GBaseSurface* surface);
    void applyBaseFaceEdit(GBaseSurface* surface);
    void deleteBaseSurface(GBaseSurface* surface);
    void openAddedLampWindow(int index);
    void removeAddedLamp(int index);
    void openDatumMarkForm(const QPointF& at);
    void openNewLampForm(const QVector3D& ground);
    void openArrayObjectForm(const QPointF& a, const QPointF& b);
    // A surface drawn in the view: a corner per right press, closed by a right double click.
    void BaseSurface3D(const QPointF& devicePos);
    void creatBaseSurface3D();
    void clearBaseFaceDrawing();
    // The surface objects' mesh, their grids and the array objects' rows and strips, made again
    // from VynNet's items (single objects stay as they are).
    void placeSurfacesAndRows();
    void dropMesh(GpuMesh& mesh);
    // Deletes the editor windows and forms the view opened (at its end).
    void releaseEditors();

    QOpenGLFunctions_4_5_Core* gl = nullptr;
    QOpenGLShaderProgram* mpProgram = nullptr;      // flat-coloured meshes
    QOpenGLShaderProgram* mpImageProgram = nullptr; // meshes with images
    QOpenGLShaderProgram* mpTextProgram = nullptr;
    int mModelLocation = -1, mNormalMatrixLocation = -1, mSkinnedLocation = -1;
    // The object class of the draws under way; the image program takes it at each draw.
    int mObjectClass = -1;
    QList<SceneShader3D::Lighting> mLights{SceneShader3D::Lighting()}; // the first casts the shadows
    float mFogStartShift = 0, mFogEndShift = 0;                        // world units
    QVector4D mRoadColour = cementRoadColour();
    QVector4D mLaneLineColour = defaultLaneLineColour();
    // Sends the lights to both scene programs (the context current, no program bound).
    void sendLights();
    QList<int> mBoneLocations;
    std::function<qint64()> mAnimationClock;
    QElapsedTimer mAnimationTimer;
    int mLastAcceMultiples = 1;
    bool mReady = false;
    // How long one scene build or frame waits in all for the model files the cache of read models
    // does not hold, in ms (mModelWait runs from its start): past it each such file is read on in
    // the background, and drawn once it arrived.
    static constexpr int kModelWaitMs = 2000;
    QElapsedTimer mModelWait;
    bool mModelsArriving = false; // a build of the scene again is queued
    QPointer<VynNet> mpNet;       // the plug-in's parts; null once the plug-in released them
    VynSimulator* mpSimulator = nullptr;
    std::function<bool()> mRunning;
    std::function<qint64()> mRunClock;

    RoadScene3D mRoads;
    QList<QPair<int, int>> mMarkingRanges; // the vertices of mMarkingMesh drawn: mRoads.shownMarkingRanges()
    GpuMesh mGround, mRoadMesh, mMarkingMesh, mWallMesh, mBusStationMesh, mBodyMesh;
    GpuMesh mRaisedRoadMesh; // the roads and bodies of elevated links, for the shadow pass
    QList<PedestrianSurface3D> mPedestrianSurfaces;
    GpuMesh mPedestrianMeshes[4]; // by FacilitySceneBuilder::PedestrianLayer
    RoadFacilities3D mFacilities; // the counts; the meshes are uploaded below
    GpuMesh mTollLaneMesh, mTollLaneEndMesh, mTollPointMesh, mParkingRegionMesh, mParkingStallMesh, mStairMesh;
    int mStairCount = 0;
    GpuMesh mBaseSurfaceMesh; // the 3D surface objects
    RoadTextures3D mRoadTextures;
    QMap<QString, ModelInfo> mPlacedModels;
    std::vector<std::unique_ptr<SingleModel>> mSignalObjects;
    bool mDragModelOn = false;
    QString mDragModelPath;
    QVector3D mLampColorId;
    struct Instances
    {
        QString path; // the model file
        QList<QMatrix4x4> matrices;
        int arrayObjectId = -1; // the array object of a row; -1 for a surface object's grid
        int fromModelId = -1;   // the 3D net's model row it places, -1 for none
    };
    QList<Instances> mPlacedInstances; // surface objects' grids and array objects' rows
    GpuMesh mStripMesh;                // array objects' flat strips
    int mDrawnPlacedModels = 0;
    struct TextLabel
    {
        NetTextRecord record;
        QColor colour; // as the plan draws it
    };
    QList<TextLabel> mTexts; // taken at set-up
    QMap<QPair<QString, unsigned>, TextRenderer*> mTextRenderers;
    int mDrawnGlyphs = 0;
    QList<WorkZoneRecord> mWorkZones;
    QList<AccidentZoneRecord> mAccidentZones;
    QList<WorkZoneSign> mWorkZoneSigns;
    QList<GuideArrow3D> mGuideArrows;
    QList<int> mReconstructionZones;
    QHash<QString, GpuModel> mModels; // by relative path; an empty model for a bad file
    float mWorldFactor = 1;           // scene pixels per world unit
    float mMetresPerPixel = 1;

    QList<vehicletrajectory> mFrameVehicles, mFramePersons;
    QVector<WalkerRecord> mFrameWalkers;
    WalkerFigures3D mWalkerFigures;
    int mDrawnWalkers = 0;
    int mDrawnVehicles = 0, mDrawnPersons = 0, mDrawnLampStandards = 0, mDrawnPiers = 0;
    int mDrawnTrucks = 0, mDrawnAccidentProps = 0, mDrawnSigns = 0, mDrawnArrows = 0, mDrawnPointMarkers = 0;
    QList<LampStandardRecord> mLampStandardRecords;
    QList<OpenGlLampColor> mLampColors;

    bool mPathPicking = false;
    QList<QVector3D> mFlyPath, mPickedPathPoints;
    GpuMesh mPathMesh; // the picked path as lines, while it is picked
    QPointer<setView> mpFlyDialog;
    CameraFlight3D mFlight;
    QElapsedTimer mFlightClock; // seconds between the frames of a flight
    bool mVehiclePickMode = false, mFlowCarView = false, mFollowingVehicle = false;
    qint64 mFollowedVehicleId = -1;

    // Streaming and recording (MyopenglWidgetOutputs.cpp).
    void setUpOutputs();
    void releaseOutputs();
    void captureFrame();
    void captureFrames();
    void onStandardOutput();
    void onStandardError();
    void onRecorderError(QProcess::ProcessError error);
    void onRecorderFinished(int exitCode, QProcess::ExitStatus status);
    void failRecording(const QString& why);
    bool mCapturing = false;
    bool mCapturePass = false; // a capture pass draws the scene again, taking no new frame
    QTimer* mpCaptureTimer = nullptr;
    ImageSender *mpSender1 = nullptr, *mpSender2 = nullptr, *mpSender3 = nullptr;
    QList<ImageSender*> mSenders;
    struct StreamView
    {
        QVector3D eye, centre, up;
    };
    QList<StreamView> mStreamViews;
    QOpenGLFramebufferObject* mpCaptureFbo = nullptr;
    ImageProcessor mImageProcessor;
    QProcess mRecorderProcess;
    bool mRecordingFlag = false;
    bool mRecorderActive = false;   // started and neither stopped nor failed
    bool mRecorderStopping = false; // the end was asked for: the encoder's exit is expected
    bool mRecordingSaved = false;
    videoRecording* mpRecordingSettings = nullptr;
    QString mRecordingFile, mRecordingProblem, mRecorderLastError;
    QDateTime mRecordingStart;
    bool mMoveModelMode = false, mOperationModelMode = false, mLampMode = false, mDomainMode = false;
    bool mDatumPointMode = false, mArrayLineMode = false, mBaseFaceMode = false;
    bool mEditingInProgress = false;
    QMap<QString, ModelInfo> mArrowModels;
    bool mGizmoShown = false, mGizmoActive = false;
    QVector3D mGizmoCentre;
    float mGizmoScale = 2.5f;
    QString mSelectedModelKey;
    QString mDraggedArrow;     // the handle grabbed by the last press, empty for none
    QPoint mLastGizmoPosition; // device pixels
    QPointer<::setModel> mpAdjustmentWindow;
    int mPickedDatumMarkId = -1;
    QPointer<GBaseSurface> mpCurrentBaseSurface;
    QPointer<gflowerbed> mpPickedArrayObject;
    long mPickedLaneId = -1, mPickedConnectorId = -1;
    QList<int> mPickedPedestrianAreas;
    QList<QVector3D> mArrayLinePoints; // start and end on the ground (world units) while dragged
    QPointF mArrayLinePress;           // device pixels
    GpuMesh mArrayLineMesh;
    bool mShowArrayLine = false;
    QList<QPointF> mLastArrayLine;
    QPointer<EditFlowerfed> mpArrayObjectEditor;
    QPointer<edit3dPoint> mpDatumMarkEditor;
    QPointer<Edit3dBaseFace> mpBaseSurfaceEditor;
    QPointer<editSignalLampWidgets> mpLampWindow;
    QPointer<Creat3dPoint> mpDatumMarkForm;
    QPointer<CreatFlowerbedEdtor> mpArrayObjectForm;
    QPointer<creatNewSignallight> mpNewLampForm;
    QPointer<Creat3dBaseSurface> mpBaseSurfaceForm;
    QPointer<EditRoad3D> mpLaneFeaturesEditor, mpConnectorFeaturesEditor;
    QPointer<editPersonSurface3D> mpAreaFeaturesEditor;
    QList<QVector3D> mBaseFacePoints;                      // world units, while drawn
    QList<QVector3D> mBaseFacePolygon, mBaseFaceTriangles; // of the surface closed last, for its form
    GpuMesh mBaseFaceOutline;

    SkyBox3D mSkyBox;
    ShadowMap3D mShadowMap;
    bool mShadowPass = false; // setModel feeds the depth program while the shadow map is drawn
    bool mShadowsDrawn = false;
    BaseMap3D mBaseMap;
    bool mBaseMapDrawn = false, mGroundDrawn = false;
    QVector3D mGroundCentre; // world units
    WeatherParticles3D mWeather;
    int mDrawnRainDrops = 0, mDrawnSnowFlakes = 0;

    OrbitCamera3D mCamera;
    QMatrix4x4 mProjection;
    // A camera drag with that button goes on; its first move only records where it starts.
    bool mLeftButtonDown = false, mRightButtonDown = false;
    bool mLeftDragStarting = false, mRightDragStarting = false;
    QPointF mLastLeftDrag, mLastRightDrag; // device pixels
    QTimer mRepaintTimer;
    // The common kinds' scales (VehicleModels3D::scaleSources order), worked out once a scene.
    std::array<VehicleModels3D::Scale, 7> mVehicleScales{};
    bool mVehicleScalesPending = true;
    int mPhysicalWidth = 1, mPhysicalHeight = 1;
};
