// The sky of the built-in 3D view: three cube maps (cloudy, sunny and night, in that order, as the
// background style picks them) drawn on the far plane around the camera after the scene. The
// faces are PNG images: the cloudy and the night ones among the program's resources, the sunny
// ones in the models folder; a missing image leaves its face black, and a set without any image
// is not drawn (the frame keeps the style's clear colour). Owned by the view; GUI thread, its context
// current.
#pragma once
#include <QList>
#include <QMatrix4x4>
#include <QString>
#include <QStringList>
#include <QVector3D>
#include <QVector>
#include <array>

#include "KovaModelGlobal.h"

class QOpenGLFunctions_4_5_Core;
class QOpenGLShaderProgram;

class KOVA_MODEL_EXPORT SkyBox3D
{
public:
    SkyBox3D() = default;
    ~SkyBox3D();
    SkyBox3D(const SkyBox3D&) = delete;
    SkyBox3D& operator=(const SkyBox3D&) = delete;

    // The six face images of a set (0 cloudy, 1 sunny, 2 night), faces +X, -X, +Y, -Y, +Z, -Z:
    // resource paths (":/KOVA_API_EXAMPLE/tupian/") for sets 0 and 2, full paths below the models
    // folder for set 1.
    static QStringList faceFiles(int set, const QString& modelsFolder);
    // The set a background style shows: 0 (sunny) the set 1, 1 (cloudy) the set 0, any other the
    // night (2).
    static int setOf(int backgroundStyle);

    // Compiles the program, loads the three sets and makes the cube's vertex array; false (logged)
    // when the program is refused, and the sky is then not drawn.
    bool create(QOpenGLFunctions_4_5_Core* gl, const QString& modelsFolder);
    void release();
    bool ready() const { return mpProgram != nullptr; }
    // How many faces of the three sets were read from their images (18 when all were).
    int loadedFaces() const { return mLoadedFaces; }

    struct Fog
    {
        bool on = false;
        QVector3D colour;
        float start = 0, end = 1;
    };
    // Draws the sky where nothing was drawn yet (depth test less-or-equal on the far plane); the
    // view's translation is dropped, so the sky moves with the camera's turn only.
    void draw(const QMatrix4x4& projection, const QMatrix4x4& view, int backgroundStyle, const Fog& fog);
    // Binds the style's cube map on the texture unit for the scene's reflections (texture unit 0
    // active again afterwards); false, and no cube map bound, when the set has no image.
    bool bindCubeMap(int backgroundStyle, int unit);

private:
    QOpenGLFunctions_4_5_Core* gl = nullptr;
    QOpenGLShaderProgram* mpProgram = nullptr;
    QVector<unsigned> mTextures; // cube-map textures by set
    unsigned mVao = 0, mVbo = 0;
    int mLoadedFaces = 0;
    std::array<int, 3> mSetFaces{}; // faces read, by set
};
