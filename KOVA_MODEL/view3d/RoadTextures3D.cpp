#include "RoadTextures3D.h"

#include <QOpenGLFunctions_4_5_Core>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <algorithm>
#include <limits>
#include <spdlog/spdlog.h>

#include "GConnector.h"
#include "IConnector.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "NetInterface.h"
#include "PlacedModels3D.h"
#include "RoadScene3D.h"

namespace {

// The heights RoadSceneBuilder lays lanes and lane connectors at (world units above their road).
constexpr float kLaneLift = 0.004f;
constexpr float kLaneConnectorLift = 0.003f;

// GLSL 3.30: textured surfaces lit from straight above (they all face up), with the main
// program's fog and brightness.
const char* const kTexturedVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aTexCoords;
uniform mat4 projection;
uniform mat4 view;
out vec2 vTexCoords;
out vec3 vWorld;
void main()
{
    vTexCoords = aTexCoords;
    vWorld = aPos;
    gl_Position = projection * view * vec4(aPos, 1.0);
}
)";

const char* const kTexturedFragmentShader = R"(#version 330 core
in vec2 vTexCoords;
in vec3 vWorld;
uniform sampler2D surfaceTexture;
uniform vec3 viewPos;
uniform int bfogfalg;
uniform vec3 fogColor;
uniform float fogStart;
uniform float fogEnd;
uniform float brightness;
out vec4 FragColor;
void main()
{
    vec3 colour = texture(surfaceTexture, vTexCoords).rgb * brightness;
    if (bfogfalg != 0) {
        float d = length(viewPos - vWorld);
        float f = clamp((fogEnd - d) / max(fogEnd - fogStart, 0.0001), 0.0, 1.0);
        colour = mix(fogColor, colour, f);
    }
    FragColor = vec4(colour, 1.0);
}
)";

// Two triangles between consecutive cross sections of two borders (the shorter one counts).
void appendTexturedStrip(QList<QVector3D>& triangles, const QList<QVector3D>& left, const QList<QVector3D>& right)
{
    const int n = std::min(left.size(), right.size());
    for (int i = 0; i + 1 < n; ++i)
        triangles << left.at(i) << right.at(i) << left.at(i + 1) << left.at(i + 1) << right.at(i) << right.at(i + 1);
}

// Texture coordinates from the triangles' rectangle on the ground: per world unit when perUnit
// is set (u per unit x, v per unit z), else `repeats` tiles across the rectangle.
QVector<TexturedVertex> withTextureCoordinates(const QList<QVector3D>& triangles, float perUnitX, float perUnitZ,
                                        float repeats = 0)
{
    float minX = std::numeric_limits<float>::max(), minZ = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxZ = maxX;
    for (const QVector3D& p : triangles) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minZ = std::min(minZ, p.z());
        maxZ = std::max(maxZ, p.z());
    }
    if (repeats > 0) {
        // A rectangle without width or depth has no tiles across it.
        perUnitX = maxX > minX ? repeats / (maxX - minX) : 0;
        perUnitZ = maxZ > minZ ? repeats / (maxZ - minZ) : 0;
    }
    QVector<TexturedVertex> out;
    out.reserve(triangles.size());
    for (const QVector3D& p : triangles)
        out.append(TexturedVertex{{p.x(), p.y(), p.z()}, {(p.x() - minX) * perUnitX, (p.z() - minZ) * perUnitZ}});
    return out;
}

} // namespace

QList<TexturedSurface3D> RoadTextureBuilder::roadSurfaces(NetInterface* net, float f, float metresPerPixel)
{
    QList<TexturedSurface3D> surfaces;
    if (!net || f <= 0)
        return surfaces;
    const double metresPerUnit = double(f) * double(metresPerPixel);
    const float perX = float(metresPerUnit / tileMetresX()), perZ = float(metresPerUnit / tileMetresZ());
    for (ILink* link : net->links()) {
        QList<QVector3D> triangles;
        for (ILane* lane : link->lanes())
            appendTexturedStrip(triangles, RoadSceneBuilder::toWorld(lane->leftBreakPoint3Ds(), f, kLaneLift + lift()),
                        RoadSceneBuilder::toWorld(lane->rightBreakPoint3Ds(), f, kLaneLift + lift()));
        if (!triangles.isEmpty())
            surfaces.append({QStringLiteral("Link"), link->id(), RoadSceneBuilder::roadClassOf(link->linkType()), 0,
                             withTextureCoordinates(triangles, perX, perZ)});
    }
    for (IConnector* connector : net->connectors()) {
        QList<QVector3D> triangles;
        for (ILaneConnector* lc : connector->laneConnectors())
            appendTexturedStrip(triangles, RoadSceneBuilder::toWorld(lc->leftBreakPoint3Ds(), f, kLaneConnectorLift + lift()),
                        RoadSceneBuilder::toWorld(lc->rightBreakPoint3Ds(), f, kLaneConnectorLift + lift()));
        if (triangles.isEmpty())
            continue;
        const int roadClass =
            connector->toLink() ? RoadSceneBuilder::roadClassOf(connector->toLink()->linkType()) : 1;
        surfaces.append({QStringLiteral("Connector"), connector->id(), roadClass, 0,
                         withTextureCoordinates(triangles, perX, perZ)});
    }
    return surfaces;
}

QList<TexturedSurface3D> RoadTextureBuilder::pedestrianSurfaces(const QList<PedestrianSurface3D>& areas)
{
    QList<TexturedSurface3D> surfaces;
    for (const PedestrianSurface3D& area : areas) {
        if (area.triangles.size() < 3)
            continue;
        QList<QVector3D> triangles = area.triangles;
        for (QVector3D& p : triangles)
            p.setY(p.y() + lift());
        surfaces.append({QStringLiteral("PedAres"), area.regionId, 0, int(FacilitySceneBuilder::layerOf(area)),
                         withTextureCoordinates(triangles, 0, 0, 100)});
    }
    return surfaces;
}

QImage RoadTextureBuilder::textureImage(const QString& stored, bool mirrored)
{
    if (stored.trimmed().isEmpty())
        return QImage();
    const QImage image(PlacedModels3D::absolutePath(stored));
    return mirrored && !image.isNull() ? image.mirrored(false, true) : image;
}

RoadTextures3D::~RoadTextures3D()
{
    // The view destroys the GL objects with its context current before it goes; a view whose
    // context never came leaves only the program object.
    delete mpProgram;
}

void RoadTextures3D::destroy()
{
    release();
    delete mpProgram;
    mpProgram = nullptr;
}

bool RoadTextures3D::initialize(QOpenGLFunctions_4_5_Core* functions)
{
    gl = functions;
    if (mpProgram)
        return mpProgram->isLinked();
    mpProgram = new QOpenGLShaderProgram;
    if (!mpProgram->addShaderFromSourceCode(QOpenGLShader::Vertex, kTexturedVertexShader) ||
        !mpProgram->addShaderFromSourceCode(QOpenGLShader::Fragment, kTexturedFragmentShader) || !mpProgram->link()) {
        spdlog::warn("3D view: road texture program refused: {}", mpProgram->log().toStdString());
        return false;
    }
    return true;
}

QOpenGLTexture* RoadTextures3D::texture(const QString& stored, bool mirrored)
{
    const QString key = (mirrored ? QStringLiteral("m:") : QStringLiteral("u:")) + stored;
    auto found = mTextures.constFind(key);
    if (found != mTextures.constEnd())
        return found.value();
    const QImage image = RoadTextureBuilder::textureImage(stored, mirrored);
    QOpenGLTexture* made = nullptr;
    if (!image.isNull()) {
        made = new QOpenGLTexture(image); // with mip-maps
        made->setMinificationFilter(QOpenGLTexture::LinearMipMapLinear);
        made->setMagnificationFilter(QOpenGLTexture::Linear);
        made->setWrapMode(QOpenGLTexture::Repeat);
    } else if (!stored.trimmed().isEmpty()) {
        spdlog::info("3D view: no road texture image at {}", stored.toStdString());
    }
    mTextures.insert(key, made);
    return made;
}

QList<QOpenGLTexture*> RoadTextures3D::classTextures(const QList<KovaRiRoadparameter>& parameters)
{
    QList<QOpenGLTexture*> textures;
    for (const KovaRiRoadparameter& row : parameters)
        textures << texture(row.texturePath, true);
    return textures;
}

void RoadTextures3D::build(const QList<TexturedSurface3D>& surfaces, const QList<KovaRiRoadparameter>& linkParameters,
                           const QList<KovaRiRoadparameter>& connectorParameters,
                           const KovaRiPedestriansSet& pedestrians, const QList<tKovaRI3droadTexture>& entries)
{
    release();
    if (!gl || !mpProgram || !mpProgram->isLinked())
        return;
    // All surfaces in one buffer: a frame draws each image's surfaces at once.
    QVector<TexturedVertex> all;
    for (const TexturedSurface3D& source : surfaces) {
        GpuSurface surface;
        surface.source = source;
        surface.source.vertices.clear();
        surface.first = all.size();
        surface.count = source.vertices.size();
        all << source.vertices;
        mSurfaces << surface;
    }
    if (!all.isEmpty()) {
        gl->glGenVertexArrays(1, &mVao);
        gl->glBindVertexArray(mVao);
        gl->glGenBuffers(1, &mVbo);
        gl->glBindBuffer(GL_ARRAY_BUFFER, mVbo);
        gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(TexturedVertex)), all.constData(),
                         GL_STATIC_DRAW);
        gl->glEnableVertexAttribArray(0);
        gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TexturedVertex), nullptr);
        gl->glEnableVertexAttribArray(1);
        gl->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TexturedVertex), reinterpret_cast<const void*>(12));
        gl->glBindVertexArray(0);
    }
    loadRoadTexture(linkParameters);
    loadRoadConnectorTexture(connectorParameters);
    loadPedestrianTextures(pedestrians);
    // An object takes the first entry of its kind and id.
    for (GpuSurface& surface : mSurfaces)
        for (const tKovaRI3droadTexture& entry : entries)
            if (entry.type == surface.source.type && entry.id == surface.source.id) {
                surface.ownPath = entry.path;
                surface.own = texture(entry.path, entry.type != QLatin1String("Connector"));
                break;
            }
}

void RoadTextures3D::release()
{
    if (gl && mVao) {
        gl->glDeleteVertexArrays(1, &mVao);
        gl->glDeleteBuffers(1, &mVbo);
    }
    mVao = mVbo = 0;
    mSurfaces.clear();
    qDeleteAll(mTextures);
    mTextures.clear();
    mLinkClasses.clear();
    mConnectorClasses.clear();
    mPedestrianKinds.clear();
    mLinkClassPaths.clear();
    mConnectorClassPaths.clear();
    mPedestrianKindPaths.clear();
}

namespace {

QStringList classPaths(const QList<KovaRiRoadparameter>& parameters)
{
    QStringList paths;
    for (const KovaRiRoadparameter& row : parameters)
        paths << row.texturePath;
    return paths;
}

} // namespace

void RoadTextures3D::loadRoadTexture(const QList<KovaRiRoadparameter>& parameters)
{
    mLinkClasses = classTextures(parameters);
    mLinkClassPaths = classPaths(parameters);
}

void RoadTextures3D::loadRoadConnectorTexture(const QList<KovaRiRoadparameter>& parameters)
{
    mConnectorClasses = classTextures(parameters);
    mConnectorClassPaths = classPaths(parameters);
}

void RoadTextures3D::loadPedestrianTextures(const KovaRiPedestriansSet& pedestrians)
{
    mPedestrianKinds.clear();
    mPedestrianKindPaths.clear();
    for (int k = 0; k < 4; ++k) {
        mPedestrianKinds << texture(pedestrians.textures.value(k), false);
        mPedestrianKindPaths << pedestrians.textures.value(k);
    }
}

QString RoadTextures3D::shownImagePath(const TexturedSurface3D& wanted) const
{
    for (const GpuSurface& surface : mSurfaces) {
        if (surface.source.type != wanted.type || surface.source.id != wanted.id)
            continue;
        if (!surfaceTexture(surface))
            return QString();
        if (surface.own)
            return surface.ownPath;
        if (surface.source.type == QLatin1String("Link"))
            return mLinkClassPaths.value(surface.source.roadClass - 1);
        if (surface.source.type == QLatin1String("Connector"))
            return mConnectorClassPaths.value(surface.source.roadClass - 1);
        return mPedestrianKindPaths.value(surface.source.layer);
    }
    return QString();
}

bool RoadTextures3D::setObjectTexture(const tKovaRI3droadTexture& entry, bool apply)
{
    for (GpuSurface& surface : mSurfaces)
        if (surface.source.type == entry.type && surface.source.id == entry.id) {
            surface.ownPath = apply ? entry.path : QString();
            surface.own = apply ? texture(entry.path, entry.type != QLatin1String("Connector")) : nullptr;
            return true;
        }
    return false;
}

QString RoadTextures3D::objectTexturePath(const QString& type, long id) const
{
    for (const GpuSurface& surface : mSurfaces)
        if (surface.source.type == type && surface.source.id == id)
            return surface.own ? surface.ownPath : QString();
    return QString();
}

bool RoadTextures3D::hasClassTexture(const QString& type, int roadClass) const
{
    const QList<QOpenGLTexture*>& list = type == QLatin1String("Connector") ? mConnectorClasses : mLinkClasses;
    return list.value(roadClass - 1) != nullptr;
}

QOpenGLTexture* RoadTextures3D::surfaceTexture(const GpuSurface& surface) const
{
    if (surface.own)
        return surface.own;
    const QString& type = surface.source.type;
    if (type == QLatin1String("Link"))
        return mLinkClasses.value(surface.source.roadClass - 1);
    if (type == QLatin1String("Connector"))
        return mConnectorClasses.value(surface.source.roadClass - 1);
    return mPedestrianKinds.value(surface.source.layer);
}

void RoadTextures3D::bindLook(const Look& look)
{
    mpProgram->bind();
    mpProgram->setUniformValue("projection", look.projection);
    mpProgram->setUniformValue("view", look.view);
    mpProgram->setUniformValue("viewPos", look.viewPos);
    mpProgram->setUniformValue("brightness", look.brightness);
    mpProgram->setUniformValue("bfogfalg", look.fog ? 1 : 0);
    mpProgram->setUniformValue("fogColor", look.fogColour);
    mpProgram->setUniformValue("fogStart", look.fogStart);
    mpProgram->setUniformValue("fogEnd", look.fogEnd);
    mpProgram->setUniformValue("surfaceTexture", 0);
    gl->glActiveTexture(GL_TEXTURE0);
}

void RoadTextures3D::drawSurfaces(bool pedestrianAreas, const bool* shown)
{
    // The images in the order the surfaces first show them, each with its surfaces' ranges.
    QList<QOpenGLTexture*> images;
    QHash<QOpenGLTexture*, QPair<QVector<GLint>, QVector<GLsizei>>> ranges;
    for (const GpuSurface& surface : std::as_const(mSurfaces)) {
        const bool area = surface.source.type == QLatin1String("PedAres");
        if (area != pedestrianAreas)
            continue;
        if (area && (surface.source.layer < 0 || surface.source.layer >= 4 || !shown[surface.source.layer]))
            continue;
        QOpenGLTexture* image = surfaceTexture(surface);
        if (!image)
            continue;
        auto found = ranges.find(image);
        if (found == ranges.end()) {
            images << image;
            found = ranges.insert(image, {});
        }
        found->first << surface.first;
        found->second << surface.count;
        ++mDrawnTextured;
    }
    if (images.isEmpty())
        return;
    gl->glBindVertexArray(mVao);
    for (QOpenGLTexture* image : std::as_const(images)) {
        const auto& range = ranges[image];
        image->bind(0);
        gl->glMultiDrawArrays(GL_TRIANGLES, range.first.constData(), range.second.constData(), range.first.size());
        image->release(0);
    }
    gl->glBindVertexArray(0);
}

void RoadTextures3D::drawRoads(const Look& look)
{
    mDrawnTextured = 0;
    if (!gl || !mpProgram || !mpProgram->isLinked() || !mVao)
        return;
    bindLook(look);
    drawSurfaces(false, nullptr);
    mpProgram->release();
}

void RoadTextures3D::drawPedestrianAreas(const Look& look, const bool shown[4])
{
    if (!gl || !mpProgram || !mpProgram->isLinked() || !mVao)
        return;
    bindLook(look);
    drawSurfaces(true, shown);
    mpProgram->release();
}
