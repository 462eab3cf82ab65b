/*
 * Renders the scene's depth as seen from the sun into a square texture and hands that texture out
 * for shadow lookups. create builds the depth program, texture, frame buffer and two timer
 * queries. For a frame the caller passes the matrix from lightSpaceMatrix to begin, calls setModel
 * before each caster and then end, after which bindTexture serves the pass that samples. begin
 * saves the frame buffer and viewport that end puts back, so the two go in pairs, and both need a
 * create that returned true.
 */
#include "ShadowMap3D.h"

#include <QOpenGLFunctions_4_5_Core>
#include <QOpenGLShaderProgram>
#include <algorithm>
#include <spdlog/spdlog.h>

namespace {

// GLSL 3.30: depth only.
const char* const kDepthVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 lightSpaceMatrix;
uniform mat4 model;
void main()
{
    gl_Position = lightSpaceMatrix * model * vec4(aPos, 1.0);
}
)";

// No colour is written: the depth test hardware stores the depth by itself, so main stays empty.
const char* const kDepthFragmentShader = R"(#version 330 core
void main()
{
}
)";

} // namespace

ShadowMap3D::~ShadowMap3D()
{
    release();
}

// A box from (0, 0, 0) to (100, 0, 0) has a diagonal of 100, so radius is 50 * 1.05 = 52.5 and
// depthRange 105. A box without extent still gets a radius of 1.05, which keeps the projection
// invertible.
QMatrix4x4 ShadowMap3D::lightSpaceMatrix(const QVector3D& boxMin, const QVector3D& boxMax, float* depthRange)
{
    const QVector3D centre = (boxMin + boxMax) / 2;
    // The sphere round the box, lifted a little so that what stands on the ground is inside.
    const float radius = std::max(0.5f * (boxMax - boxMin).length(), 1.0f) * 1.05f;
    const QVector3D towardsSun = sunPosition().normalized();
    QMatrix4x4 view;
    // The up vector must not be parallel to the sun's direction, or the view matrix degenerates; a
    // sun straight overhead would need another one.
    view.lookAt(centre + towardsSun * 2 * radius, centre, QVector3D(0, -1, 0));
    QMatrix4x4 projection;
    // The eye stands 2 * radius from the centre, so near and far planes at radius and 3 * radius
    // just enclose the sphere.
    projection.ortho(-radius, radius, -radius, radius, radius, 3 * radius);
    if (depthRange)
        *depthRange = 2 * radius;
    return projection * view;
}

bool ShadowMap3D::create(QOpenGLFunctions_4_5_Core* functions, int size)
{
    // Objects of an earlier create are deleted through the old function table before gl is
    // replaced.
    release();
    gl = functions;
    auto* program = new QOpenGLShaderProgram;
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, kDepthVertexShader) ||
        !program->addShaderFromSourceCode(QOpenGLShader::Fragment, kDepthFragmentShader) || !program->link()) {
        spdlog::warn("3D view: depth program refused: {}", program->log().toStdString());
        delete program;
        return false;
    }
    mpProgram = program;
    mModelLocation = mpProgram->uniformLocation("model");
    GLint largest = 0;
    gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // With a limit of 16384 a size of 2048 stays, 20000 becomes 16384, and 0 or less becomes 1.
    mSize = std::max(1, std::min(size, int(largest)));
    gl->glGenTextures(1, &mTexture);
    gl->glBindTexture(GL_TEXTURE_2D, mTexture);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, mSize, mSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    // Sampled as a shadow: each fetch compares its reference with the 2 x 2 texels around it.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A fetch counts as lit where the reference depth is not beyond the stored one.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // Outside the map nothing is in shadow.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    // The border holds the farthest depth, 1, so a reference up to 1 passes the comparison there.
    const float border[] = {1, 1, 1, 1};
    gl->glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    // The binding on entry need not be 0 (a QOpenGLWidget draws into a frame buffer of its own),
    // so it is read and put back.
    GLint previous = 0;
    gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gl->glGenFramebuffers(1, &mFramebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, mTexture, 0);
    gl->glDrawBuffer(GL_NONE);
    gl->glReadBuffer(GL_NONE);
    const bool complete = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!complete) {
        spdlog::warn("3D view: the shadow frame buffer of {} texels a side is not complete; no shadows", mSize);
        // The program already exists here; releasing everything makes ready() false again.
        release();
        return false;
    }
    gl->glGenQueries(2, mQueries);
    return true;
}

void ShadowMap3D::release()
{
    if (gl && mFramebuffer)
        gl->glDeleteFramebuffers(1, &mFramebuffer);
    if (gl && mTexture)
        gl->glDeleteTextures(1, &mTexture);
    if (gl && mQueries[0])
        gl->glDeleteQueries(2, mQueries);
    // Zeroed names make a second call harmless, and cleared pending flags keep begin from asking
    // new queries for results of deleted ones.
    mFramebuffer = mTexture = mQueries[0] = mQueries[1] = 0;
    mQueryPending[0] = mQueryPending[1] = false;
    delete mpProgram;
    mpProgram = nullptr;
}

void ShadowMap3D::begin(const QMatrix4x4& lightSpace)
{
    // The timing of the pass before the last one is read when the driver has it, never waited for.
    mQuery = 1 - mQuery;
    // A result that is not available yet is given up, since the query is started again below;
    // mLastPassMs then keeps its older value. 2,500,000 ns become 2.5 ms.
    if (mQueryPending[mQuery]) {
        GLint available = 0;
        gl->glGetQueryObjectiv(mQueries[mQuery], GL_QUERY_RESULT_AVAILABLE, &available);
        if (available) {
            GLuint64 ns = 0;
            gl->glGetQueryObjectui64v(mQueries[mQuery], GL_QUERY_RESULT, &ns);
            mLastPassMs = double(ns) / 1e6;
        }
    }
    gl->glBeginQuery(GL_TIME_ELAPSED, mQueries[mQuery]);
    mQueryPending[mQuery] = true;
    gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &mPreviousFramebuffer);
    gl->glGetIntegerv(GL_VIEWPORT, mPreviousViewport);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    gl->glViewport(0, 0, mSize, mSize);
    // Clears the map, as its frame buffer is bound by now. Depth writes and the depth test stay as
    // the caller set them; both must be on for the map to fill.
    gl->glClear(GL_DEPTH_BUFFER_BIT);
    // Pushes the stored depths slightly away from the light, so that lit surfaces do not shadow
    // themselves.
    gl->glEnable(GL_POLYGON_OFFSET_FILL);
    gl->glPolygonOffset(1.0f, 1.0f);
    mpProgram->bind();
    mpProgram->setUniformValue("lightSpaceMatrix", lightSpace);
    // Casters already in world coordinates can be drawn without a setModel call.
    setModel(QMatrix4x4());
}

void ShadowMap3D::setModel(const QMatrix4x4& model)
{
    // Sets the uniform on the bound program, so it works only between begin and end.
    mpProgram->setUniformValue(mModelLocation, model);
}

void ShadowMap3D::end()
{
    gl->glEndQuery(GL_TIME_ELAPSED);
    mpProgram->release();
    gl->glDisable(GL_POLYGON_OFFSET_FILL);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(mPreviousFramebuffer));
    gl->glViewport(mPreviousViewport[0], mPreviousViewport[1], mPreviousViewport[2], mPreviousViewport[3]);
}

void ShadowMap3D::bindTexture() const
{
    // Comparison is switched on in this texture, so a shader has to read it through a
    // sampler2DShadow.
    gl->glBindTexture(GL_TEXTURE_2D, mTexture);
}
