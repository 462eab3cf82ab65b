// The 3D view's road-surface textures and the 3D net's model rows: set-up, the settings' and the
// 3D features editors' changes, drawing.
#include <QOpenGLFunctions_4_5_Core>
#include <QOpenGLShaderProgram>
#include <algorithm>
#include <limits>

#include "EditRoad3D.h"
#include "FromModels3D.h"
#include "GraphicsScene.h"
#include "IConnector.h"
#include "ILane.h"
#include "ILink.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "MyopenglWidget.h"
#include "NetInterface.h"
#include "ObjSceneExporter.h"
#include "PlacedModels3D.h"
#include "VynNet.h"
#include "editPersonSurface3D.h"

namespace {

// Runs a change of the view's images with its context current and asks for a frame; a view
// without a context yet takes the settings at its set-up.
template <typename Change> void changeImages(MyopenglWidget& view, bool ready, Change change)
{
    if (!ready)
        return;
    // These changes come from settings and editors, outside paintGL, where Qt has not made the
    // context current by itself.
    view.makeCurrent();
    change();
    view.doneCurrent();
    view.update();
}

} // namespace

// Collects road and pedestrian surfaces and hands them over with the 3D net's settings.
// mPedestrianSurfaces must be filled before, or the areas get no images.
void MyopenglWidget::buildRoadTextures()
{
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    QList<TexturedSurface3D> surfaces = RoadTextureBuilder::roadSurfaces(net, mWorldFactor, mMetresPerPixel);
    surfaces << RoadTextureBuilder::pedestrianSurfaces(mPedestrianSurfaces);
    if (!mpNet) {
        // Without a 3D net the surfaces are still passed on, with each kind of setting empty.
        mRoadTextures.build(surfaces, {}, {}, KovaRiPedestriansSet(), {});
        return;
    }
    const Scene3DState& state = mpNet->state();
    mRoadTextures.build(surfaces, state.linkParameters, state.connectorParameters, state.pedestrians,
                        state.roadTextures);
}

// The four switches are read only for pedestrian areas. The lambda may capture by reference
// because drawWithImageProgram calls it before returning, or not at all when there is no image
// program.
void MyopenglWidget::drawRoadTextures(bool pedestrianAreas, const bool shown[4])
{
    drawWithImageProgram([&](QOpenGLShaderProgram& program) {
        if (pedestrianAreas)
            mRoadTextures.drawPedestrianAreas(program, shown);
        else
            mRoadTextures.drawRoads(program);
    });
}

void MyopenglWidget::drawBaseFaceImages()
{
    drawWithImageProgram([this](QOpenGLShaderProgram& program) { mRoadTextures.drawBaseFaces(program); });
}

// Updates the 3D net first and the shown images second, so the entry is kept even when the view
// cannot show it yet. The entry is a copy, so clearing its pointer does not touch the caller's;
// apply false takes the entry out of both.
void MyopenglWidget::calculateLoadroad3Dtexture(tKovaRI3droadTexture entry, bool apply)
{
    entry.texture = nullptr; // the view's images live in its own context
    if (mpNet) {
        if (apply)
            mpNet->settKovaRI3droadTexture(entry);
        else
            mpNet->deltKovaRI3droadTexture(entry);
    }
    // Without a context yet, the set-up takes the entry from the 3D net.
    changeImages(*this, mReady, [&] { mRoadTextures.setObjectTexture(entry, apply); });
}

void MyopenglWidget::Loadroad3Dtexture(tKovaRI3droadTexture entry, bool apply)
{
    calculateLoadroad3Dtexture(entry, apply);
}

// Unlike calculateLoadroad3Dtexture, this and the two methods below change only the shown images
// and write nothing to the 3D net; before the set-up they do nothing.
void MyopenglWidget::loadRoadTexture(const QList<KovaRiRoadparameter>& parameters)
{
    changeImages(*this, mReady, [&] { mRoadTextures.loadRoadTexture(parameters); });
}

void MyopenglWidget::loadRoadConnectorTexture(const QList<KovaRiRoadparameter>& parameters)
{
    changeImages(*this, mReady, [&] { mRoadTextures.loadRoadConnectorTexture(parameters); });
}

void MyopenglWidget::LoadPerTexture(const KovaRiPedestriansSet& pedestrians)
{
    changeImages(*this, mReady, [&] { mRoadTextures.loadPedestrianTextures(pedestrians); });
}

// Rebuilds the instances of all model rows from the 3D net; groups with a negative fromModelId
// come from elsewhere and stay. Call it with the context current, as loadFromModel does, because
// modelFile may have to read a model.
void MyopenglWidget::placeFromModels()
{
    // Going backwards, a removal shifts only entries that were already looked at.
    for (int k = mPlacedInstances.size() - 1; k >= 0; --k)
        if (mPlacedInstances.at(k).fromModelId >= 0)
            mPlacedInstances.removeAt(k);
    if (!mpNet)
        return;
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    const QHash<long, QList<QPointF>> gaps = RoadSceneBuilder::reconstructionGaps(gpScene);
    // A row whose lane, connector or pedestrian area the network no longer holds goes (and is not
    // saved again); the rows after it are placed as before.
    QList<int> orphans;
    for (const FromModelRow& row : mpNet->state().modelSeries)
        if (!FromModels3D::objectExists(row, net, mPedestrianSurfaces))
            orphans << row.id;
    // The ids are gathered first and removed afterwards, because removeFromModel changes the list
    // that the loop above walks through.
    for (int id : qAsConst(orphans))
        mpNet->removeFromModel(id);
    for (const FromModelRow& row : mpNet->state().modelSeries) {
        const QString path = PlacedModels3D::absolutePath(row.modelPath);
        const GpuModel* model = modelFile(path);
        const float extent = PlacedModels3D::largestExtent(model->boundsMin, model->boundsMax);
        Instances group;
        group.path = path;
        group.fromModelId = row.id;
        // The factor brings the model's largest extent to 1: an extent of 4 gives 0.25. An empty
        // model gets 0 instead of a division by zero.
        for (const ModelPlacement& at : FromModels3D::placements(row, net, gaps, mPedestrianSurfaces, mWorldFactor))
            group.matrices << FromModels3D::instanceMatrix(row, at, mWorldFactor, extent > 0 ? 1.0f / extent : 0.0f);
        // A row without any placement still gets its group, which then holds no matrices and adds
        // nothing to the count in fromModelInstances.
        mPlacedInstances << group;
    }
}

// Counts what can really be seen: a row with 12 placements whose model is not loaded or has no
// meshes gives 0. A negative id also gives 0, as it would otherwise match the groups that belong
// to no row.
int MyopenglWidget::fromModelInstances(int rowId) const
{
    int count = 0;
    for (const Instances& group : mPlacedInstances)
        if (group.fromModelId == rowId && rowId >= 0) {
            const auto model = mModels.constFind(group.path);
            if (model != mModels.constEnd() && !model->meshes.isEmpty())
                count += group.matrices.size();
        }
    return count;
}

void MyopenglWidget::loadFromModel(FromModelRow row)
{
    // This and the two below answer the texture editors' 确定: their confirm box counted the change.
    if (!mpNet)
        return;
    // Without a context the model is not read yet: the set-up takes the factor from it then.
    row.scale = 0;
    if (mReady) {
        makeCurrent();
        // The size factor of a handed-over row: its model's largest extent becomes 1.
        const GpuModel* model = modelFile(PlacedModels3D::absolutePath(row.modelPath));
        // For example, a largest extent of 2.5 gives a scale of 0.4. If the extent is 0, the scale
        // stays 0, the same value a row gets before the set-up.
        const float extent = PlacedModels3D::largestExtent(model->boundsMin, model->boundsMax);
        if (extent > 0)
            row.scale = 1.0f / extent;
    }
    // The row must be in the 3D net before placeFromModels runs, since that takes its rows from
    // there and not from this argument.
    mpNet->addFromModel(row);
    if (mReady) {
        // The context made current above is still needed here and is released only afterwards.
        placeFromModels();
        doneCurrent();
        update();
    }
}

// An unknown id ends here without a repaint. Only the row's matrices are dropped while the model
// stays in mModels, so no context is needed.
void MyopenglWidget::removeFromModel(int rowId)
{
    if (!mpNet || !mpNet->removeFromModel(rowId))
        return;
    for (int k = mPlacedInstances.size() - 1; k >= 0; --k)
        if (mPlacedInstances.at(k).fromModelId == rowId)
            mPlacedInstances.removeAt(k);
    update();
}

void MyopenglWidget::forupdateDrawLaneLine(bool isDraw, int linkId)
{
    updateDrawLaneLineMesh(isDraw, linkId);
}

// The link id alone decides what is switched; the first argument is not read. A result of 0 means
// nothing changed, and the repaint is saved.
void MyopenglWidget::updateDrawLaneLineMesh(bool, int linkId)
{
    if (mRoads.switchLaneLines(linkId) == 0)
        return;
    // The ranges to draw are a copy of what mRoads holds, so they have to be fetched again after
    // each switch or the old lines stay visible.
    mMarkingRanges = mRoads.shownMarkingRanges();
    update();
}

// Both road editors, for lanes and for connectors, use these connections; Qt drops them when the
// editor is deleted, so reopening does not double them.
void MyopenglWidget::connectRoadEditor(EditRoad3D* editor)
{
    connect(editor, &EditRoad3D::Loadroad3Dtexture, this, &MyopenglWidget::Loadroad3Dtexture);
    connect(editor, &EditRoad3D::BasefromModeloadModel, this, &MyopenglWidget::loadFromModel);
    connect(editor, &EditRoad3D::removeBasefromModel, this, &MyopenglWidget::removeFromModel);
    connect(editor, &EditRoad3D::updateDrawLaneLine, this, &MyopenglWidget::forupdateDrawLaneLine);
}

// Like connectRoadEditor, but without the lane line switch, which has no counterpart for
// pedestrian areas.
void MyopenglWidget::connectPedestrianAreaEditor(editPersonSurface3D* editor)
{
    connect(editor, &editPersonSurface3D::Loadroad3Dtexture, this, &MyopenglWidget::Loadroad3Dtexture);
    connect(editor, &editPersonSurface3D::BasefromModeloadModel, this, &MyopenglWidget::loadFromModel);
    connect(editor, &editPersonSurface3D::removeBasefromModel, this, &MyopenglWidget::removeFromModel);
}

EditRoad3D* MyopenglWidget::laneFeaturesEditor() const
{
    return mpLaneFeaturesEditor.data();
}

EditRoad3D* MyopenglWidget::connectorFeaturesEditor() const
{
    return mpConnectorFeaturesEditor.data();
}

editPersonSurface3D* MyopenglWidget::pedestrianAreaFeaturesEditor() const
{
    return mpAreaFeaturesEditor.data();
}

// Opens up to three windows at once, one each for the lane, the connector and the picked areas.
// Each editor is connected before it is given its element, so a signal sent while it fills itself
// is not lost.
void MyopenglWidget::openFeatureEditors(ILane* lane, IConnector* connector)
{
    // The windows have no parent; the earlier pick's go, and the rest at the view's teardown.
    delete mpLaneFeaturesEditor.data();
    delete mpConnectorFeaturesEditor.data();
    delete mpAreaFeaturesEditor.data();
    // A lane without a link gets no window, because its image is looked up by the link's id.
    if (lane && lane->link()) {
        auto* editor = new EditRoad3D(mpNet);
        mpLaneFeaturesEditor = editor;
        connectRoadEditor(editor);
        // The image belongs to the link, so lanes of the same link show the same path. One of the
        // two elements is null, which tells the editor whether it edits a lane or a connector.
        editor->setRoadElement(lane, nullptr,
                               mRoadTextures.objectTexturePath(QStringLiteral("Link"), lane->link()->id()));
    }
    if (connector) {
        auto* editor = new EditRoad3D(mpNet);
        mpConnectorFeaturesEditor = editor;
        connectRoadEditor(editor);
        editor->setRoadElement(nullptr, connector,
                               mRoadTextures.objectTexturePath(QStringLiteral("Connector"), connector->id()));
    }
    // All picked areas share one window, which gets a map from area id to image path.
    if (!mPickedPedestrianAreas.isEmpty()) {
        QMap<int, QString> textures;
        for (int id : std::as_const(mPickedPedestrianAreas))
            textures.insert(id, mRoadTextures.objectTexturePath(QStringLiteral("PedAres"), id));
        auto* editor = new editPersonSurface3D(mpNet);
        mpAreaFeaturesEditor = editor;
        connectPedestrianAreaEditor(editor);
        // The records cover every pedestrian surface of the view, while the map holds just the
        // picked ones.
        editor->setPedestrianAreas(textures, pedestrianAreaRecords());
    }
}

QList<PedestrianArea3DRecord> MyopenglWidget::pedestrianAreaRecords() const
{
    QList<PedestrianArea3DRecord> records;
    for (const PedestrianSurface3D& surface : mPedestrianSurfaces)
        records.append({surface.regionId, surface.obstacle, surface.outline});
    return records;
}

// Builds the same surfaces as buildRoadTextures and adds one part for each that shows an image, so
// the export follows what mRoadTextures currently displays.
void MyopenglWidget::exportRoadImages(ObjSceneExporter& exporter)
{
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    QList<TexturedSurface3D> surfaces = RoadTextureBuilder::roadSurfaces(net, mWorldFactor, mMetresPerPixel);
    surfaces << RoadTextureBuilder::pedestrianSurfaces(mPedestrianSurfaces);
    // Pixels per world unit times metres per pixel: 20 and 0.05 give 1 metre per world unit.
    const float metresPerWorld = mWorldFactor * mMetresPerPixel;
    for (const TexturedSurface3D& surface : std::as_const(surfaces)) {
        const QString image = mRoadTextures.shownImagePath(surface);
        if (image.isEmpty())
            continue;
        QVector<ColouredVertex> triangles;
        triangles.reserve(surface.vertices.size());
        // The limits start reversed, so the first vertex replaces them all. lowest() is needed
        // because min() of a float is the smallest positive number and would hide negative
        // coordinates.
        float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
        float minZ = minX, maxZ = maxX;
        for (const TexturedVertex& v : surface.vertices) {
            // The normal points straight up, and white leaves the image's own colours unchanged.
            triangles.append(ColouredVertex{{v.position[0], v.position[1], v.position[2]}, {0, 1, 0}, {1, 1, 1}});
            minX = std::min(minX, v.position[0]);
            maxX = std::max(maxX, v.position[0]);
            minZ = std::min(minZ, v.position[2]);
            maxZ = std::max(maxZ, v.position[2]);
        }
        ObjExportPart part =
            ObjExportPart::colouredTriangles(QStringLiteral("road_image"), triangles, QVector3D(1, 1, 1));
        part.texture = PlacedModels3D::absolutePath(image);
        part.metresPerWorld = metresPerWorld;
        // The tiles as drawn: roads every 30 m by 20 m, areas a hundred across their rectangle,
        // a crosswalk's image once over it.
        const bool area = surface.type == QLatin1String("PedAres");
        // An area 50 m wide shows its image 100 times, so one copy measures 0.5 m; a crosswalk of
        // that width gets a single copy of 50 m.
        const float tiles = surface.layer == int(FacilitySceneBuilder::PedestrianLayer::Crossings) ? 1.0f : 100.0f;
        // The lower limit keeps the size of a copy above zero for an area without any width, and
        // the next line does the same for its depth.
        part.textureMetresU = area ? std::max(1e-6f, (maxX - minX) * metresPerWorld / tiles) : 30;
        part.textureMetresV = area ? std::max(1e-6f, (maxZ - minZ) * metresPerWorld / tiles) : 20;
        exporter.add(part);
    }
}
