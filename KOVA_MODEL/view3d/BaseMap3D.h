// The network's base map (its 2D background picture) laid on the ground of the built-in 3D view
// where the plan shows it: the picture item's corners in the scene, in world units, just above
// the ground and under the roads. Taken from the scene at every set-up of the view; the picture
// is a texture of the view's context. Owned by the view; GUI thread, its context current.
#pragma once
#include <QImage>
#include <QVector3D>
#include <array>

#include "KovaModelGlobal.h"

class GBackgroundMap;
class QOpenGLFunctions_4_5_Core;
class QOpenGLTexture;

class KOVA_MODEL_EXPORT BaseMap3D
{
public:
    // World units above the ground: under the connector and road surfaces.
    static constexpr float kLift = 0.001f;

    // The picture and where it lies: the corners of its top-left, top-right, bottom-right and
    // bottom-left (world units); an empty picture without a background item or picture.
    struct Placement
    {
        QImage image;
        std::array<QVector3D, 4> corners;
        bool isEmpty() const { return image.isNull(); }
    };
    // sceneScale: scene pixels per world unit.
    static Placement placementOf(const GBackgroundMap* item, float sceneScale);

    BaseMap3D() = default;
    ~BaseMap3D();
    BaseMap3D(const BaseMap3D&) = delete;
    BaseMap3D& operator=(const BaseMap3D&) = delete;

    // Uploads the placement's quad (attributes 0 position, 1 normal, 5 texture coordinates) and
    // its picture; an empty placement leaves nothing to draw.
    void create(QOpenGLFunctions_4_5_Core* gl, const Placement& placement);
    void release();
    bool hasPicture() const { return mpTexture != nullptr; }
    // Binds the picture to texture unit 0 and draws the quad.
    void draw();

private:
    QOpenGLFunctions_4_5_Core* gl = nullptr;
    QOpenGLTexture* mpTexture = nullptr;
    unsigned mVao = 0, mVbo = 0;
};
