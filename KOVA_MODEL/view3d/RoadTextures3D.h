// Road-surface textures of the built-in 3D view: the image a road class gives its links and its
// connectors, the four images of the pedestrian-area kinds, and the image the 3D net assigns to
// one link, connector or pedestrian area (its road-texture entries). Each textured object is one
// textured surface laid just over the flat-coloured surface the view draws for it, so an object
// without an image keeps its plain colour and one whose image is taken away gets it back.
// RoadTextureBuilder makes the surfaces from the network (plain values, any thread that may read
// the scene: the view's GUI thread). RoadTextures3D owns their GPU buffers, the textures and a
// small shader program: every call but the builder's runs on the GUI thread with the view's
// OpenGL context current. Owned by MyopenglWidget.
#pragma once
#include <QHash>
#include <QImage>
#include <QList>
#include <QMatrix4x4>
#include <QString>
#include <QVector3D>
#include <QVector>

#include "FacilityScene3D.h"
#include "KovaModelGlobal.h"
#include "Scene3DRecords.h"

class NetInterface;
class QOpenGLFunctions_4_5_Core;
class QOpenGLShaderProgram;
class QOpenGLTexture;

#pragma pack(push, 1)
// The textured surfaces' vertex layout: position (world units) and texture coordinate, 20 bytes.
struct TexturedVertex
{
    float position[3];
    float uv[2];
};
#pragma pack(pop)
static_assert(sizeof(TexturedVertex) == 20, "the textured vertex buffer's stride is 20 bytes");

// The surface of one link (all its lanes), one connector (all its lane connectors) or one
// pedestrian area, as triangles with texture coordinates.
struct KOVA_MODEL_EXPORT TexturedSurface3D
{
    QString type;      // "Link", "Connector" or "PedAres", as the road-texture entries name kinds, or "BaseFace"
    long id = 0;       // the link's, connector's or area's id
    int roadClass = 0; // 1 to 10 for links and connectors (a connector takes its to-link's)
    int layer = 0;     // pedestrian areas: FacilitySceneBuilder::PedestrianLayer
    QVector3D tint;    // crosswalks: their colour, added to their image; zero for the others
    QVector<TexturedVertex> vertices;
};

class KOVA_MODEL_EXPORT RoadTextureBuilder
{
public:
    // World units the textured surfaces lie above the flat-coloured ones they cover.
    static constexpr float lift() { return 0.0002f; }
    // A road image repeats every 30 m across x and every 20 m across z of the world.
    static constexpr double tileMetresX() { return 30.0; }
    static constexpr double tileMetresZ() { return 20.0; }

    // Every link's lanes and every connector's lane connectors, in the network's order, at the
    // heights the view draws them. f: scene pixels per world unit; metresPerPixel: the scale.
    static QList<TexturedSurface3D> roadSurfaces(NetInterface* net, float f, float metresPerPixel);
    // The areas' triangles; a crosswalk's triangles take its own texture coordinates (one image
    // over it), the image of any other area spans a hundred tiles over the area's rectangle.
    static QList<TexturedSurface3D> pedestrianSurfaces(const QList<PedestrianSurface3D>& areas);

    // A base surface's triangles at its height (world units) just over its plain mesh, its image
    // once over its rectangle.
    static TexturedSurface3D baseFaceSurface(long id, const QList<QVector3D>& triangles, float height);
    // A toll lane's surface with its icon's coordinates, just over its plain strip.
    static TexturedSurface3D tollGateSurface(const TollGate3D& gate);

    // The image of a stored path: relative paths below the base folder (the models folder in any
    // case), built-in resources as they are; flipped top to bottom when mirrored. Null when the
    // path is empty or names no readable image.
    static QImage textureImage(const QString& stored, bool mirrored);
};

class KOVA_MODEL_EXPORT RoadTextures3D
{
public:
    RoadTextures3D() = default;
    ~RoadTextures3D();
    RoadTextures3D(const RoadTextures3D&) = delete;
    RoadTextures3D& operator=(const RoadTextures3D&) = delete;

    void initialize(QOpenGLFunctions_4_5_Core* gl);
    // Uploads the surfaces and makes the textures of the 3D net's settings and entries.
    void build(const QList<TexturedSurface3D>& surfaces, const QList<KovaRiRoadparameter>& linkParameters,
               const QList<KovaRiRoadparameter>& connectorParameters, const KovaRiPedestriansSet& pedestrians,
               const QList<tKovaRI3droadTexture>& entries);
    // Frees the buffers and the textures (the program stays until destruction).
    void release();
    // release, releaseBaseFaces and releaseTollGates (the view's end, context current).
    void destroy();

    // The road-class images of links or of connectors, by list position (the class's number
    // minus one); a path that gives no image leaves that class plain.
    void loadRoadTexture(const QList<KovaRiRoadparameter>& parameters);
    void loadRoadConnectorTexture(const QList<KovaRiRoadparameter>& parameters);
    // The images of walkable areas, barriers, sidewalks and crosswalks.
    void loadPedestrianTextures(const KovaRiPedestriansSet& pedestrians);
    // A texture of the image (mip-mapped, repeating), owned by the caller; null for a null image.
    static QOpenGLTexture* makeTexture(const QImage& image);

    // The base surfaces with their images (stored paths, flipped top to bottom; one that gives no
    // image leaves its surface plain). Kept apart from the road surfaces, which build() replaces.
    void setBaseFaces(const QList<TexturedSurface3D>& faces, const QStringList& paths);
    void releaseBaseFaces();
    void drawBaseFaces(QOpenGLShaderProgram& program);
    int drawnBaseFaces() const { return mBaseFaces.drawn; }
    // The toll lanes' icons, unlit over their strips (a gate without an icon stays plain).
    void setTollGates(const QList<TollGate3D>& gates);
    void releaseTollGates();
    void drawTollGates(QOpenGLShaderProgram& program);
    int drawnTollGates() const { return mTollGates.drawn; }
    bool hasTollGates() const { return !mTollGates.surfaces.isEmpty(); }

    // Gives the object the entry names its image (apply) or takes its own image away; false when
    // no surface of that kind and id exists.
    bool setObjectTexture(const tKovaRI3droadTexture& entry, bool apply);

    // Draws the textured road surfaces, or the textured pedestrian areas of the layers shown,
    // with the view's program for images, bound by the caller, as road surfaces or pedestrian
    // areas.
    void drawRoads(QOpenGLShaderProgram& program);
    void drawPedestrianAreas(QOpenGLShaderProgram& program, const bool shown[4]);

    // What the view shows: the stored path of an object's own image (a link's whether its image
    // loads or not, an area's when its file exists, a connector's when its image loaded; empty
    // otherwise), whether a road class has an image, and how many surfaces the last frame drew
    // with an image.
    QString objectTexturePath(const QString& type, long id) const;
    // The stored path of the image a surface shows (its own, its class's or its kind's), empty
    // when it shows none; for the OBJ export, which copies the file.
    QString shownImagePath(const TexturedSurface3D& surface) const;
    bool hasClassTexture(const QString& type, int roadClass) const;
    int surfaceCount() const { return mSurfaces.size(); }
    int drawnTextured() const { return mDrawnTextured; }

private:
    struct GpuSurface
    {
        TexturedSurface3D source; // vertices dropped after the upload
        int first = 0, count = 0; // its vertices in the one buffer of all surfaces
        QOpenGLTexture* own = nullptr; // the object's own image, shared in mTextures
        QString ownPath;
    };
    // One texture per image file and orientation, made once and shared.
    QOpenGLTexture* texture(const QString& stored, bool mirrored);
    QList<QOpenGLTexture*> classTextures(const QList<KovaRiRoadparameter>& parameters);
    QOpenGLTexture* surfaceTexture(const GpuSurface& surface) const;
    void bindProgram(QOpenGLShaderProgram& program, int objectClass, const QVector3D& normal = QVector3D(0, 1, 0));
    static void upload(QOpenGLFunctions_4_5_Core* gl, const QVector<TexturedVertex>& all, unsigned& vao, unsigned& vbo);
    void unbindProgram(QOpenGLShaderProgram& program);
    void dropBuffers(unsigned& vao, unsigned& vbo);
    // One draw per image over the surfaces that show it (the kind's, pedestrian areas or not).
    void drawSurfaces(QOpenGLShaderProgram& program, bool pedestrianAreas, const bool* shown);

    QOpenGLFunctions_4_5_Core* gl = nullptr;
    QList<GpuSurface> mSurfaces;
    unsigned mVao = 0, mVbo = 0;
    QHash<QString, QOpenGLTexture*> mTextures; // by orientation and stored path; null for no image
    QList<QOpenGLTexture*> mLinkClasses, mConnectorClasses, mPedestrianKinds;
    QStringList mLinkClassPaths, mConnectorClassPaths, mPedestrianKindPaths; // as stored, by position
    int mDrawnTextured = 0;
    // Surfaces each with one image of their own, drawn apart from the road surfaces (which
    // build() replaces); the textures are the group's.
    struct ImageSurfaces
    {
        QList<GpuSurface> surfaces;
        QList<QOpenGLTexture*> textures;
        unsigned vao = 0, vbo = 0;
        int drawn = 0;
    };
    // Uploads the faces that have a texture (textures.at(i) for faces.at(i), null: not drawn).
    void setImageSurfaces(ImageSurfaces& group, const QList<TexturedSurface3D>& faces,
                          const QList<QOpenGLTexture*>& textures);
    void releaseImageSurfaces(ImageSurfaces& group);
    void drawImageSurfaces(QOpenGLShaderProgram& program, ImageSurfaces& group, int objectClass,
                           const QVector3D& normal);
    ImageSurfaces mBaseFaces, mTollGates;
};
