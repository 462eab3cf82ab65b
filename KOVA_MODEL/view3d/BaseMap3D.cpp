#include "BaseMap3D.h"

#include <QOpenGLFunctions_4_5_Core>
#include <QOpenGLTexture>
#include <QReadLocker>
#include <vector>

#include "GBackgroundMap.h"

BaseMap3D::~BaseMap3D()
{
    release();
}

BaseMap3D::Placement BaseMap3D::placementOf(const GBackgroundMap* item, float sceneScale)
{
    Placement placement;
    if (!item || sceneScale <= 0)
        return placement;
    QImage image;
    QRectF rect;
    {
        QReadLocker lock(&item->mPixmapLock);
        image = item->pixmap().toImage();
    }
    rect = item->boundingRect();
    if (image.isNull() || rect.isEmpty())
        return placement;
    placement.image = image;
    const QPointF corners[4] = {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
    for (int k = 0; k < 4; ++k) {
        // The plan's y runs down; the world's z does too.
        const QPointF p = item->mapToScene(corners[k]);
        placement.corners[size_t(k)] = QVector3D(float(p.x()) / sceneScale, kLift, float(p.y()) / sceneScale);
    }
    return placement;
}

void BaseMap3D::create(QOpenGLFunctions_4_5_Core* functions, const Placement& placement)
{
    release();
    gl = functions;
    if (placement.isEmpty())
        return;
    // The texture keeps the picture's rows in order (its first row at t = 0): the top corners take t 0.
    mpTexture = new QOpenGLTexture(placement.image.convertToFormat(QImage::Format_RGBA8888));
    mpTexture->setMinificationFilter(QOpenGLTexture::LinearMipMapLinear);
    mpTexture->setMagnificationFilter(QOpenGLTexture::Linear);
    mpTexture->setWrapMode(QOpenGLTexture::ClampToEdge);
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<float> vertices;
    for (int k : {0, 1, 2, 2, 3, 0}) {
        const QVector3D& p = placement.corners[size_t(k)];
        for (float v : {p.x(), p.y(), p.z(), 0.0f, 1.0f, 0.0f, uv[k][0], uv[k][1]})
            vertices.push_back(v);
    }
    gl->glGenVertexArrays(1, &mVao);
    gl->glBindVertexArray(mVao);
    gl->glGenBuffers(1, &mVbo);
    gl->glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl->glEnableVertexAttribArray(1);
    gl->glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(12));
    gl->glEnableVertexAttribArray(5);
    gl->glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(24));
    gl->glBindVertexArray(0);
}

void BaseMap3D::release()
{
    delete mpTexture;
    mpTexture = nullptr;
    if (gl && mVao)
        gl->glDeleteVertexArrays(1, &mVao);
    if (gl && mVbo)
        gl->glDeleteBuffers(1, &mVbo);
    mVao = mVbo = 0;
}

void BaseMap3D::draw()
{
    if (!mpTexture || !mVao)
        return;
    gl->glActiveTexture(GL_TEXTURE0);
    mpTexture->bind(0);
    gl->glBindVertexArray(mVao);
    gl->glDrawArrays(GL_TRIANGLES, 0, 6);
    gl->glBindVertexArray(0);
    mpTexture->release(0);
}
