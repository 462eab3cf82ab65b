/*
 * Lays images over the road surfaces, pedestrian areas, base faces and toll gates of the 3D view.
 * RoadTextureBuilder works without OpenGL: it turns network items and area triangles into textured
 * triangle lists, each lifted a little above the flat-coloured geometry it covers. RoadTextures3D
 * uploads those lists and draws them. Roads and pedestrian areas share one buffer and a cache of
 * textures by path, while base faces and toll gates each have a group with its own buffer and
 * textures, so the three can be refilled separately. The OpenGL functions must be given through
 * initialize first, and filling, drawing and releasing need the view's context current.
 */
#include "RoadTextures3D.h"

#include <QFileInfo>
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
#include "SceneShader3D.h"

namespace {

// The heights RoadSceneBuilder lays lanes and lane connectors at (world units above their road).
constexpr float kLaneLift = 0.004f;
// A thousandth of a unit lower than the lanes, so that where a connector overlaps a lane at the
// same road height the lane lies on top and the two do not flicker.
constexpr float kLaneConnectorLift = 0.003f;

// Two triangles between consecutive cross sections of two borders (the shorter one counts).
void appendTexturedStrip(QList<QVector3D>& triangles, const QList<QVector3D>& left, const QList<QVector3D>& right)
{
    // Points beyond the shorter border are dropped. Borders of 3 and 5 points give n = 3, so two
    // quads or four triangles; a border with fewer than two points gives nothing.
    const int n = std::min(left.size(), right.size());
    for (int i = 0; i + 1 < n; ++i)
        triangles << left.at(i) << right.at(i) << left.at(i + 1) << left.at(i + 1) << right.at(i) << right.at(i + 1);
}

// Texture coordinates from the triangles' rectangle on the ground: per world unit when perUnit
// is set (u per unit x, v per unit z), else `repeats` tiles across the rectangle.
QVector<TexturedVertex> withTextureCoordinates(const QList<QVector3D>& triangles, float perUnitX, float perUnitZ,
                                        float repeats = 0)
{
    // The limits start inverted, so the first point sets all four. With no points they stay
    // inverted, the size tests below fail and the result is simply empty.
    float minX = std::numeric_limits<float>::max(), minZ = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxZ = maxX;
    for (const QVector3D& p : triangles) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minZ = std::min(minZ, p.z());
        maxZ = std::max(maxZ, p.z());
    }
    // A positive repeats replaces both per-unit factors. For a rectangle 20 units wide and 100
    // repeats the factor along x is 100 / 20 = 5, so u runs from 0 to 100 whatever the rectangle's
    // size.
    if (repeats > 0) {
        // A rectangle without width or depth has no tiles across it.
        perUnitX = maxX > minX ? repeats / (maxX - minX) : 0;
        perUnitZ = maxZ > minZ ? repeats / (maxZ - minZ) : 0;
    }
    // Coordinates are measured from the rectangle's own corner (minX, minZ), so a tile starts
    // there. Triangles passed in together share one pattern, while two surfaces side by side each
    // start their own.
    QVector<TexturedVertex> out;
    out.reserve(triangles.size());
    for (const QVector3D& p : triangles)
        out.append(TexturedVertex{{p.x(), p.y(), p.z()}, {(p.x() - minX) * perUnitX, (p.z() - minZ) * perUnitZ}});
    return out;
}

} // namespace

// Gives one surface per link and per connector that has triangles, with the lanes of each merged
// so that the tiles run on across lane borders. The type text and id set here are what texture
// entries are later matched against, and the road class picks the default image. Without a network
// or with a non-positive f the list is empty.
QList<TexturedSurface3D> RoadTextureBuilder::roadSurfaces(NetInterface* net, float f, float metresPerPixel)
{
    QList<TexturedSurface3D> surfaces;
    if (!net || f <= 0)
        return surfaces;
    // Pixels per unit times metres per pixel gives metres per world unit; dividing by a tile's
    // length in metres gives tiles per unit. With f = 10 and 0.1 m a pixel a unit is 1 m, and a
    // tile of 5 m would give 0.2, one repeat every 5 units.
    const double metresPerUnit = double(f) * double(metresPerPixel);
    const float perX = float(metresPerUnit / tileMetresX()), perZ = float(metresPerUnit / tileMetresZ());
    for (ILink* link : net->links()) {
        QList<QVector3D> triangles;
        // The lift is added on top of the lane's own height, which keeps the textured copy clear
        // of the flat-coloured lane. If the lane height changes in RoadSceneBuilder, the constant
        // here has to follow.
        for (ILane* lane : link->lanes())
            appendTexturedStrip(triangles, RoadSceneBuilder::toWorld(lane->leftBreakPoint3Ds(), f, kLaneLift + lift()),
                        RoadSceneBuilder::toWorld(lane->rightBreakPoint3Ds(), f, kLaneLift + lift()));
        if (!triangles.isEmpty())
            surfaces.append({QStringLiteral("Link"), link->id(), RoadSceneBuilder::roadClassOf(link->linkType()), 0,
                             QVector3D(), withTextureCoordinates(triangles, perX, perZ)});
    }
    for (IConnector* connector : net->connectors()) {
        QList<QVector3D> triangles;
        for (ILaneConnector* lc : connector->laneConnectors())
            appendTexturedStrip(triangles, RoadSceneBuilder::toWorld(lc->leftBreakPoint3Ds(), f, kLaneConnectorLift + lift()),
                        RoadSceneBuilder::toWorld(lc->rightBreakPoint3Ds(), f, kLaneConnectorLift + lift()));
        if (triangles.isEmpty())
            continue;
        // A connector has no road class of its own here: it takes that of the link it leads to, or
        // class 1 when there is no such link.
        const int roadClass =
            connector->toLink() ? RoadSceneBuilder::roadClassOf(connector->toLink()->linkType()) : 1;
        surfaces.append({QStringLiteral("Connector"), connector->id(), roadClass, 0, QVector3D(),
                         withTextureCoordinates(triangles, perX, perZ)});
    }
    return surfaces;
}

// A crosswalk carries a single image and its colour as tint; other areas carry 100 tiles across
// their rectangle and a zero tint. The zero tint matters later, because drawSurfaces batches
// untinted surfaces and draws tinted ones singly. Areas with fewer than three corners are left
// out.
QList<TexturedSurface3D> RoadTextureBuilder::pedestrianSurfaces(const QList<PedestrianSurface3D>& areas)
{
    QList<TexturedSurface3D> surfaces;
    for (const PedestrianSurface3D& area : areas) {
        if (area.triangles.size() < 3)
            continue;
        QList<QVector3D> triangles = area.triangles;
        for (QVector3D& p : triangles)
            p.setY(p.y() + lift());
        const int layer = int(FacilitySceneBuilder::layerOf(area));
        const bool crosswalk = layer == int(FacilitySceneBuilder::PedestrianLayer::Crossings);
        QVector<TexturedVertex> vertices = withTextureCoordinates(triangles, 0, 0, crosswalk ? 1 : 100);
        if (crosswalk) {
            // Its own coordinates where it has them; corners beyond them keep the one image over
            // its rectangle.
            for (int i = 0; i < vertices.size() && 2 * i + 1 < area.texCoords.size(); ++i) {
                vertices[i].uv[0] = area.texCoords.at(2 * i);
                vertices[i].uv[1] = area.texCoords.at(2 * i + 1);
            }
        }
        surfaces.append({QStringLiteral("PedAres"), area.regionId, 0, layer, crosswalk ? area.colour : QVector3D(),
                         std::move(vertices)});
    }
    return surfaces;
}

// Only x and z of the triangles are used; their own heights are replaced by the given height plus
// both lifts, so the face comes out level. Corners left over after the last whole triangle are
// dropped: 7 corners give 6 vertices. One image covers the whole rectangle.
TexturedSurface3D RoadTextureBuilder::baseFaceSurface(long id, const QList<QVector3D>& triangles, float height)
{
    QList<QVector3D> lifted;
    for (int i = 0; i + 2 < triangles.size(); i += 3)
        for (int k = 0; k < 3; ++k)
            lifted << QVector3D(triangles.at(i + k).x(), height + FacilitySceneBuilder::areaLift() + lift(),
                                triangles.at(i + k).z());
    TexturedSurface3D surface;
    surface.type = QStringLiteral("BaseFace");
    surface.id = id;
    surface.vertices = withTextureCoordinates(lifted, 0, 0, 1);
    return surface;
}

// Corners and coordinate pairs are matched by index and the loop stops at whichever runs out
// first. With 6 corners but 8 numbers, only 4 vertices are made.
TexturedSurface3D RoadTextureBuilder::tollGateSurface(const TollGate3D& gate)
{
    TexturedSurface3D surface;
    surface.type = QStringLiteral("TollGate");
    for (int i = 0; i < gate.triangles.size() && 2 * i + 1 < gate.texCoords.size(); ++i) {
        const QVector3D& p = gate.triangles.at(i);
        const TexturedVertex v{{p.x(), p.y() + lift(), p.z()}, {gate.texCoords.at(2 * i), gate.texCoords.at(2 * i + 1)}};
        surface.vertices.append(v);
    }
    return surface;
}

// Gives a null image for a blank path or a file that does not load, and callers take that as no
// texture. Mirroring flips the image top to bottom: OpenGL takes the first row as v = 0, so a
// flipped image has its bottom row there and an unflipped one its top row.
QImage RoadTextureBuilder::textureImage(const QString& stored, bool mirrored)
{
    if (stored.trimmed().isEmpty())
        return QImage();
    const QImage image(PlacedModels3D::absolutePath(stored));
    return mirrored && !image.isNull() ? image.mirrored(false, true) : image;
}

RoadTextures3D::~RoadTextures3D() = default; // the view frees the GL objects with its context current

// Needs the context current, since textures and buffers are deleted. Every release leaves its
// lists empty and its buffer names at 0, so calling this twice does no harm.
void RoadTextures3D::destroy()
{
    release();
    releaseBaseFaces();
    releaseTollGates();
}

// Until this is called gl is null, and build, setBaseFaces and setTollGates only release what they
// hold and then return.
void RoadTextures3D::initialize(QOpenGLFunctions_4_5_Core* functions)
{
    gl = functions;
}

// The cache owns the texture, so callers must not delete it, and the pointer holds only until
// release. The prefix in the key keeps the flipped and the unflipped form of one file apart as two
// textures.
QOpenGLTexture* RoadTextures3D::texture(const QString& stored, bool mirrored)
{
    const QString key = (mirrored ? QStringLiteral("m:") : QStringLiteral("u:")) + stored;
    auto found = mTextures.constFind(key);
    if (found != mTextures.constEnd())
        return found.value();
    const QImage image = RoadTextureBuilder::textureImage(stored, mirrored);
    QOpenGLTexture* made = makeTexture(image);
    if (!made && !stored.trimmed().isEmpty()) {
        spdlog::info("3D view: no road texture image at {}", stored.toStdString());
    }
    // A failed load is stored as null too, so a missing file is read and logged once and not again
    // for each object that names it. A file added afterwards is picked up only after a release.
    mTextures.insert(key, made);
    return made;
}

// Adds one element per row, null where there is no image, because the lookup is by position: class
// 3 reads element 2. The rows must therefore come in class order without gaps.
QList<QOpenGLTexture*> RoadTextures3D::classTextures(const QList<KovaRiRoadparameter>& parameters)
{
    QList<QOpenGLTexture*> textures;
    for (const KovaRiRoadparameter& row : parameters)
        textures << texture(row.texturePath, true);
    return textures;
}

// Replaces the surfaces and the whole texture cache; base faces and toll gates are untouched. The
// surfaces have to be in mSurfaces before the entries are applied, since an entry is matched to a
// surface already there.
void RoadTextures3D::build(const QList<TexturedSurface3D>& surfaces, const QList<KovaRiRoadparameter>& linkParameters,
                           const QList<KovaRiRoadparameter>& connectorParameters,
                           const KovaRiPedestriansSet& pedestrians, const QList<tKovaRI3droadTexture>& entries)
{
    release();
    if (!gl)
        return;
    // All surfaces in one buffer: a frame draws each image's surfaces at once.
    QVector<TexturedVertex> all;
    for (const TexturedSurface3D& source : surfaces) {
        GpuSurface surface;
        surface.source = source;
        // The vertices go into the shared buffer, so only the description and the range are kept.
        // Ranges count vertices, not bytes: surfaces of 12 and 6 vertices get (0, 12) and (12, 6).
        surface.source.vertices.clear();
        surface.first = all.size();
        surface.count = source.vertices.size();
        all << source.vertices;
        mSurfaces << surface;
    }
    upload(gl, all, mVao, mVbo);
    loadRoadTexture(linkParameters);
    loadRoadConnectorTexture(connectorParameters);
    loadPedestrianTextures(pedestrians);
    // An object takes the first entry of its kind and id.
    for (GpuSurface& surface : mSurfaces)
        for (const tKovaRI3droadTexture& entry : entries)
            if (entry.type == surface.source.type && entry.id == surface.source.id) {
                surface.ownPath = entry.path;
                // Entry images are flipped for links and areas but not for connectors.
                // setObjectTexture uses the same rule, and the two must agree or an object would
                // change its look between a rebuild and an edit.
                surface.own = texture(entry.path, entry.type != QLatin1String("Connector"));
                break;
            }
}

// Expects both names to be 0, as dropBuffers leaves them; names still in use would be overwritten
// and their buffers lost. With no vertices nothing is created and vao stays 0, which the draw
// methods read as nothing to draw.
void RoadTextures3D::upload(QOpenGLFunctions_4_5_Core* gl, const QVector<TexturedVertex>& all, unsigned& vao,
                            unsigned& vbo)
{
    if (all.isEmpty())
        return;
    gl->glGenVertexArrays(1, &vao);
    gl->glBindVertexArray(vao);
    gl->glGenBuffers(1, &vbo);
    gl->glBindBuffer(GL_ARRAY_BUFFER, vbo);
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(TexturedVertex)), all.constData(), GL_STATIC_DRAW);
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TexturedVertex), nullptr);
    // The main program's texture coordinates; normal and colour are constants at the draw.
    gl->glEnableVertexAttribArray(5);
    // The coordinates follow the three position floats, hence the offset of 12 bytes.
    gl->glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, sizeof(TexturedVertex), reinterpret_cast<const void*>(12));
    // With these two arrays off, the shader reads the values bindProgram sets through
    // glVertexAttrib3f for every vertex.
    gl->glDisableVertexAttribArray(1);
    gl->glDisableVertexAttribArray(2);
    gl->glBindVertexArray(0);
}

// Faces and paths are matched by index. A face without a path, or whose image does not load, gets
// a null texture and setImageSurfaces leaves it out.
void RoadTextures3D::setBaseFaces(const QList<TexturedSurface3D>& faces, const QStringList& paths)
{
    releaseBaseFaces();
    if (!gl)
        return;
    // One texture per stored path.
    QHash<QString, QOpenGLTexture*> byPath;
    QList<QOpenGLTexture*> textures;
    for (int i = 0; i < faces.size(); ++i) {
        const QString& stored = paths.value(i);
        auto found = byPath.constFind(stored);
        if (found == byPath.constEnd())
            found = byPath.insert(stored, makeTexture(RoadTextureBuilder::textureImage(stored, true)));
        textures << found.value();
    }
    setImageSurfaces(mBaseFaces, faces, textures);
    // The group takes ownership from the hash, where each texture stands once. The textures list
    // repeats a pointer for faces that share a path, and owning from there would delete it twice.
    for (QOpenGLTexture* texture : std::as_const(byPath))
        if (texture)
            mBaseFaces.textures << texture;
}

void RoadTextures3D::setTollGates(const QList<TollGate3D>& gates)
{
    releaseTollGates();
    if (!gl)
        return;
    QList<TexturedSurface3D> faces;
    QList<QOpenGLTexture*> textures;
    for (const TollGate3D& gate : gates) {
        faces << RoadTextureBuilder::tollGateSurface(gate);
        // The icon as it is: the view draws it unlit, clear where the lane's outline is not.
        QOpenGLTexture* texture = makeTexture(gate.image);
        // Replaces the repeat mode makeTexture sets, so filtering at the icon's border does not
        // blend in colour from the opposite edge.
        if (texture)
            texture->setWrapMode(QOpenGLTexture::ClampToEdge);
        // A null texture is added as well, to keep this list in step with faces.
        textures << texture;
        if (texture)
            mTollGates.textures << texture;
    }
    setImageSurfaces(mTollGates, faces, textures);
}

// Surfaces that reach the group have both vertices and a texture, which lets drawImageSurfaces
// bind own without a test. The group must have been released before, as both callers do, because
// surfaces are appended and new buffer names are written.
void RoadTextures3D::setImageSurfaces(ImageSurfaces& group, const QList<TexturedSurface3D>& faces,
                                      const QList<QOpenGLTexture*>& textures)
{
    QVector<TexturedVertex> all;
    for (int i = 0; i < faces.size(); ++i) {
        QOpenGLTexture* texture = textures.value(i);
        if (!texture || faces.at(i).vertices.isEmpty())
            continue; // drawn in its plain colour only
        GpuSurface surface;
        surface.source = faces.at(i);
        surface.source.vertices.clear();
        surface.first = all.size();
        surface.count = faces.at(i).vertices.size();
        surface.own = texture;
        all << faces.at(i).vertices;
        group.surfaces << surface;
    }
    upload(gl, all, group.vao, group.vbo);
}

// The surfaces point at the group's textures, so they are cleared before the textures are deleted.
void RoadTextures3D::releaseImageSurfaces(ImageSurfaces& group)
{
    dropBuffers(group.vao, group.vbo);
    group.surfaces.clear();
    qDeleteAll(group.textures);
    group.textures.clear();
    group.drawn = 0;
}

// Draws one call per surface and counts them in drawn, which stays 0 when the group has no buffer.
void RoadTextures3D::drawImageSurfaces(QOpenGLShaderProgram& program, ImageSurfaces& group, int objectClass,
                                       const QVector3D& normal)
{
    group.drawn = 0;
    if (!gl || !group.vao)
        return;
    bindProgram(program, objectClass, normal);
    gl->glActiveTexture(GL_TEXTURE0 + SceneShader3D::kDiffuseUnit);
    gl->glBindVertexArray(group.vao);
    for (const GpuSurface& surface : std::as_const(group.surfaces)) {
        surface.own->bind(SceneShader3D::kDiffuseUnit);
        gl->glDrawArrays(GL_TRIANGLES, surface.first, surface.count);
        surface.own->release(SceneShader3D::kDiffuseUnit);
        ++group.drawn;
    }
    unbindProgram(program);
}

// Testing the vertex array alone is enough, as upload creates both names together. Setting them to
// 0 makes a second call harmless and stops the draw methods from using deleted names.
void RoadTextures3D::dropBuffers(unsigned& vao, unsigned& vbo)
{
    if (gl && vao) {
        gl->glDeleteVertexArrays(1, &vao);
        gl->glDeleteBuffers(1, &vbo);
    }
    vao = vbo = 0;
}

// The caller owns the result and has to put it where a release deletes it: the cache or a group's
// texture list.
QOpenGLTexture* RoadTextures3D::makeTexture(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    auto* texture = new QOpenGLTexture(image); // with mip-maps
    texture->setMinificationFilter(QOpenGLTexture::LinearMipMapLinear);
    texture->setMagnificationFilter(QOpenGLTexture::Linear);
    texture->setWrapMode(QOpenGLTexture::Repeat);
    return texture;
}

void RoadTextures3D::releaseBaseFaces()
{
    releaseImageSurfaces(mBaseFaces);
}

void RoadTextures3D::drawBaseFaces(QOpenGLShaderProgram& program)
{
    // A base face is lit as facing (1, 1, 1), its meshes' normal.
    drawImageSurfaces(program, mBaseFaces, SceneShader3D::BaseSurface, QVector3D(1, 1, 1));
}

void RoadTextures3D::releaseTollGates()
{
    releaseImageSurfaces(mTollGates);
}

void RoadTextures3D::drawTollGates(QOpenGLShaderProgram& program)
{
    drawImageSurfaces(program, mTollGates, SceneShader3D::TollGate, QVector3D(0, 1, 0));
}

void RoadTextures3D::release()
{
    dropBuffers(mVao, mVbo);
    mSurfaces.clear();
    // Only the cache deletes. The class lists, the pedestrian list and the surfaces' own pointers
    // refer to the same textures, so they are just cleared, and null elements from failed loads do
    // no harm.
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

// Has the same order and length as classTextures, so one index finds both an image and its path.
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

// The position in the list is the area's layer, 0 to 3. An element is added even for a missing
// image so that later layers keep their place. These images are not flipped.
void RoadTextures3D::loadPedestrianTextures(const KovaRiPedestriansSet& pedestrians)
{
    mPedestrianKinds.clear();
    mPedestrianKindPaths.clear();
    for (int k = 0; k < 4; ++k) {
        mPedestrianKinds << texture(pedestrians.textures.value(k), false);
        mPedestrianKindPaths << pedestrians.textures.value(k);
    }
}

// Names the file of the image really drawn, in the same order of choice as surfaceTexture; a
// change to one needs the other. When an object's own image did not load, own is null and the path
// of its class or layer image is given. Empty when nothing is drawn or the object is unknown.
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

// Changes one object without a rebuild: apply sets the entry's image, otherwise the object falls
// back to its class or layer image. Returns false, with nothing changed, when no surface has this
// type and id. The context must be current, as a new texture may be made.
bool RoadTextures3D::setObjectTexture(const tKovaRI3droadTexture& entry, bool apply)
{
    for (GpuSurface& surface : mSurfaces)
        if (surface.source.type == entry.type && surface.source.id == entry.id) {
            surface.ownPath = apply ? entry.path : QString();
            // The image replaced here is not deleted, since other objects may show it; it stays in
            // the cache until release.
            surface.own = apply ? texture(entry.path, entry.type != QLatin1String("Connector")) : nullptr;
            return true;
        }
    return false;
}

QString RoadTextures3D::objectTexturePath(const QString& type, long id) const
{
    for (const GpuSurface& surface : mSurfaces)
        if (surface.source.type == type && surface.source.id == id) {
            // A link names its entry's file even when the image does not load, so that its
            // editor shows which file is missing; an area names a file that exists, a connector
            // one whose image was made.
            if (type == QLatin1String("Link"))
                return surface.ownPath;
            if (type == QLatin1String("PedAres"))
                return !surface.ownPath.isEmpty() && QFileInfo(PlacedModels3D::absolutePath(surface.ownPath)).isFile()
                           ? surface.ownPath
                           : QString();
            return surface.own ? surface.ownPath : QString();
        }
    return QString();
}

// Any type other than a connector is looked up among the links. A class outside the list, such as
// 0 (index -1), gives false because value returns null there.
bool RoadTextures3D::hasClassTexture(const QString& type, int roadClass) const
{
    const QList<QOpenGLTexture*>& list = type == QLatin1String("Connector") ? mConnectorClasses : mLinkClasses;
    return list.value(roadClass - 1) != nullptr;
}

// The object's own image comes first, then the one of its road class or, for an area, its layer.
// Null means the surface is not drawn textured, so callers have to test the result.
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

// The program must already be bound, because the uniforms go to the bound program. The tint is set
// to zero here, so a surface without a tint needs no setting of its own.
void RoadTextures3D::bindProgram(QOpenGLShaderProgram& program, int objectClass, const QVector3D& normal)
{
    program.setUniformValue("type", objectClass);
    program.setUniformValue("orPresencetexture", true);
    // Road and area images have no reflection image of their own: the sky shows in the image.
    program.setUniformValue("material.texture_diffuse1", SceneShader3D::kDiffuseUnit);
    program.setUniformValue("material.texture_reflection1", SceneShader3D::kDiffuseUnit);
    program.setUniformValue("LineColor", QVector3D());
    // These constant values belong to the context and not to a vertex array, so they can be set
    // before the array is bound.
    gl->glVertexAttrib3f(1, normal.x(), normal.y(), normal.z());
    gl->glVertexAttrib3f(2, 0, 0, 0);
}

// Clears the tint a crosswalk may have left, so that it does not colour what is drawn next. The
// shader program itself stays bound.
void RoadTextures3D::unbindProgram(QOpenGLShaderProgram& program)
{
    program.setUniformValue("LineColor", QVector3D());
    gl->glBindVertexArray(0);
}

// Draws either the roads or the pedestrian areas of the shared buffer, between bindProgram and
// unbindProgram. Three links with the same image become one bind and one call with three ranges.
// The separate image list is needed because a QHash has no fixed order, which could change the
// drawing order.
void RoadTextures3D::drawSurfaces(QOpenGLShaderProgram& program, bool pedestrianAreas, const bool* shown)
{
    // The images in the order the surfaces first show them, each with its surfaces' ranges; a
    // tinted surface (a crosswalk) is drawn on its own with its tint.
    QList<QOpenGLTexture*> images;
    QHash<QOpenGLTexture*, QPair<QVector<GLint>, QVector<GLsizei>>> ranges;
    QList<const GpuSurface*> tinted;
    for (const GpuSurface& surface : std::as_const(mSurfaces)) {
        const bool area = surface.source.type == QLatin1String("PedAres");
        if (area != pedestrianAreas)
            continue;
        // The layer is checked before it indexes the four switches. For roads area is false, so
        // shown is not read and may be null.
        if (area && (surface.source.layer < 0 || surface.source.layer >= 4 || !shown[surface.source.layer]))
            continue;
        QOpenGLTexture* image = surfaceTexture(surface);
        if (!image)
            continue;
        // Counts surfaces with an image, not draw calls.
        ++mDrawnTextured;
        if (!surface.source.tint.isNull()) {
            tinted << &surface;
            continue;
        }
        auto found = ranges.find(image);
        if (found == ranges.end()) {
            images << image;
            found = ranges.insert(image, {});
        }
        found->first << surface.first;
        found->second << surface.count;
    }
    if (images.isEmpty() && tinted.isEmpty())
        return;
    gl->glActiveTexture(GL_TEXTURE0 + SceneShader3D::kDiffuseUnit);
    gl->glBindVertexArray(mVao);
    for (QOpenGLTexture* image : std::as_const(images)) {
        const auto& range = ranges[image];
        image->bind(SceneShader3D::kDiffuseUnit);
        gl->glMultiDrawArrays(GL_TRIANGLES, range.first.constData(), range.second.constData(), range.first.size());
        image->release(SceneShader3D::kDiffuseUnit);
    }
    // Drawn after the batches, since each changes the tint and an untinted batch after it would
    // take on that colour.
    for (const GpuSurface* surface : std::as_const(tinted)) {
        QOpenGLTexture* image = surfaceTexture(*surface);
        image->bind(SceneShader3D::kDiffuseUnit);
        program.setUniformValue("LineColor", surface->source.tint);
        gl->glDrawArrays(GL_TRIANGLES, surface->first, surface->count);
        image->release(SceneShader3D::kDiffuseUnit);
    }
}

void RoadTextures3D::drawRoads(QOpenGLShaderProgram& program)
{
    // The count restarts here and drawPedestrianAreas adds to it, so the roads must be drawn first
    // for the count to cover both.
    mDrawnTextured = 0;
    if (!gl || !mVao)
        return;
    bindProgram(program, SceneShader3D::RoadSurface);
    drawSurfaces(program, false, nullptr);
    unbindProgram(program);
}

// Takes one switch per layer, 0 to 3; areas whose switch is off are neither drawn nor counted.
void RoadTextures3D::drawPedestrianAreas(QOpenGLShaderProgram& program, const bool shown[4])
{
    if (!gl || !mVao)
        return;
    bindProgram(program, SceneShader3D::PedestrianArea);
    drawSurfaces(program, true, shown);
    unbindProgram(program);
}
