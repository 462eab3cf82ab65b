// The shadow map of the built-in 3D view: a depth texture drawn every frame from the sun (the
// view's first light) over the whole scene, which the main program samples to darken what lies in
// the shadow of roads, piers, models, lamp heads and vehicles. Owned by the view; GUI thread, its
// context current.
#pragma once
#include <QMatrix4x4>
#include <QVector3D>

#include "KovaModelGlobal.h"

class QOpenGLFunctions_4_5_Core;
class QOpenGLShaderProgram;

class KOVA_MODEL_EXPORT ShadowMap3D
{
public:
    // Texels a side. Mesa's software renderer keeps the frame rates asked of 500 and 2,000
    // vehicles at 1280 x 720 with this size (4096 already costs 500 vehicles a tenth of their
    // rate, 10240 two thirds): the map is cleared and filled every frame.
    static constexpr int kSize = 2048;
    // The sun's position (world units) the light looks from towards the scene's middle.
    static QVector3D sunPosition() { return QVector3D(0, 30, -10); }

    ShadowMap3D() = default;
    ~ShadowMap3D();
    ShadowMap3D(const ShadowMap3D&) = delete;
    ShadowMap3D& operator=(const ShadowMap3D&) = delete;

    // The light's projection times its view for a scene box (world units): an orthographic box
    // along the sun's direction that holds the whole box. depthRange gets the box's depth (world
    // units), by which a bias in world units becomes one in depth.
    static QMatrix4x4 lightSpaceMatrix(const QVector3D& boxMin, const QVector3D& boxMax, float* depthRange = nullptr);

    // The depth program, texture and frame buffer; false (logged) when any is refused: the view is
    // then drawn without shadows.
    bool create(QOpenGLFunctions_4_5_Core* gl, int size = kSize);
    void release();
    bool ready() const { return mpProgram && mFramebuffer; }
    int size() const { return mSize; }

    // Binds the map's frame buffer and the depth program and clears the depth; the casters are
    // then drawn with setModel before each. end binds again the frame buffer and viewport bound
    // before begin.
    void begin(const QMatrix4x4& lightSpace);
    void setModel(const QMatrix4x4& model);
    void end();
    // Binds the depth texture to the active texture unit.
    void bindTexture() const;
    // The drawing time of the last pass whose timing the driver has reported (ms; 0 before one).
    double lastPassMilliseconds() const { return mLastPassMs; }

private:
    QOpenGLFunctions_4_5_Core* gl = nullptr;
    QOpenGLShaderProgram* mpProgram = nullptr;
    int mModelLocation = -1;
    unsigned mFramebuffer = 0, mTexture = 0;
    int mSize = 0;
    unsigned mQueries[2] = {0, 0}; // timer queries of the passes, in turn
    int mQuery = 0;
    bool mQueryPending[2] = {false, false};
    double mLastPassMs = 0;
    int mPreviousFramebuffer = 0;
    int mPreviousViewport[4] = {0, 0, 1, 1};
};
