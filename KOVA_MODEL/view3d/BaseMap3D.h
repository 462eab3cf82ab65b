// The ground of the built-in 3D view: the world frame's quad (20 world units along the longer side
// of the network's background picture, or across a 1500 m square without one, just under the
// roads), textured with the picture at half its size or, without one, with the built-in ground
// image repeated ten times across. A picture scaled or moved on the plan lies where the plan
// shows it. Built at every set-up of the view; the image is a texture of the view's context.
// Owned by the view; GUI thread, its context current.
#pragma once
#include <QImage>
#include <QVector3D>
#include <QVector>

#include "KovaModelGlobal.h"
#include "WorldFrame3D.h"

class GBackgroundMap;
class QOpenGLFunctions_4_5_Core;
class QOpenGLTexture;

class KOVA_MODEL_EXPORT BaseMap3D
{
public:
    // The quad and its image: 6 vertices of 8 floats (position in world units, normal, texture
    // coordinates) and the image whose rows run from the plan's top (t = 0) down.
    struct Placement
    {
        QImage image;
        QVector<float> vertices;
        bool fromPicture = false; // the background picture, not the built-in image
        bool isEmpty() const { return image.isNull() || vertices.size() < 48; }
        // The quad's corners' box (world units).
        QVector3D low() const { return corner(false); }
        QVector3D high() const { return corner(true); }
        QVector3D corner(bool highest) const;
    };
    // The ground of the frame; with a picture on the plan's background item, the picture at half
    // size over the item's place (worldUnit: scene pixels per world unit). Without a picture the
    // frame's square, grown where the roads' box (world units; none when low > high) with a margin
    // of a quarter of its larger side reaches past it, so that no road stands beyond the ground;
    // the image keeps its ten repeats across 20 world units.
    static Placement placementOf(const WorldFrame3D& frame, const GBackgroundMap* item, float worldUnit,
                                 const QVector3D& roadsLow = QVector3D(1, 1, 1),
                                 const QVector3D& roadsHigh = QVector3D());
    // The built-in ground image: a grass tile that repeats without seams.
    static QImage builtInGroundImage();

    BaseMap3D() = default;
    ~BaseMap3D();
    BaseMap3D(const BaseMap3D&) = delete;
    BaseMap3D& operator=(const BaseMap3D&) = delete;

    // Uploads the placement's quad (attributes 0 position, 1 normal, 5 texture coordinates) and
    // its image, repeated; an empty placement leaves nothing to draw.
    void create(QOpenGLFunctions_4_5_Core* gl, const Placement& placement);
    void release();
    bool hasPicture() const { return mpTexture != nullptr && mFromPicture; }
    bool hasGround() const { return mpTexture != nullptr; }
    // Binds the image to texture unit 0 and draws the quad.
    void draw();

private:
    QOpenGLFunctions_4_5_Core* gl = nullptr;
    QOpenGLTexture* mpTexture = nullptr;
    bool mFromPicture = false;
    unsigned mVao = 0, mVbo = 0;
};
