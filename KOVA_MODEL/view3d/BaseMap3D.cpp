/*
 * Computes where the ground lies and what image it shows, then keeps that as OpenGL objects and
 * draws it. The work is split in two: placementOf needs no OpenGL and yields plain vertices and an
 * image, which create uploads. create first releases what an earlier set-up left, so it can be
 * called again, and draw does nothing until an upload has succeeded. The view's context has to be
 * current for create, draw, release and the destructor.
 */
#include "BaseMap3D.h"

#include <QOpenGLFunctions_4_5_Core>
#include <QOpenGLTexture>
#include <QReadLocker>
#include <algorithm>

#include "GBackgroundMap.h"

BaseMap3D::~BaseMap3D()
{
    release();
}

// Compares each coordinate on its own, so the result is a corner of the bounding box and need not
// be one of the vertices. The first vertex seeds it; without vertices it is the origin.
QVector3D BaseMap3D::Placement::corner(bool highest) const
{
    QVector3D c;
    for (int i = 0; i + 2 < vertices.size(); i += 8)
        for (int k = 0; k < 3; ++k) {
            const float v = vertices.at(i + k);
            c[k] = i == 0 ? v : highest ? std::max(c[k], v) : std::min(c[k], v);
        }
    return c;
}

BaseMap3D::Placement BaseMap3D::placementOf(const WorldFrame3D& frame, const GBackgroundMap* item, float worldUnit,
                                            const QVector3D& roadsLow, const QVector3D& roadsHigh)
{
    Placement placement;
    placement.vertices = frame.groundVertices;
    QImage picture;
    QRectF rect;
    if (item && worldUnit > 0) {
        {
            // The lock covers only the copy into a QImage; the slower scaling further down works
            // on that copy and does not hold up a writer.
            QReadLocker lock(&item->mPixmapLock);
            picture = item->pixmap().toImage();
        }
        rect = item->boundingRect();
    }
    if (picture.isNull() || rect.isEmpty()) {
        placement.image = builtInGroundImage();
        // The default box, low (1, 1, 1) and high (0, 0, 0), is inverted and so means no roads:
        // the frame's quad stays as it is.
        if (roadsLow.x() > roadsHigh.x() || roadsLow.z() > roadsHigh.z() || placement.vertices.size() < 48)
            return placement;
        // Taken before the loop rewrites the vertices, because the texture coordinates below are
        // measured against the old square.
        const QVector3D low = placement.low(), high = placement.high();
        // For a square from -10 to 10 and roads from 0 to 20 in x and 0 to 8 in z, the margin is
        // 5, so x runs from -10 to 25. With a repeat of 10, u then ends at 10 * 35 / 20 = 17.5,
        // which keeps the tile's size.
        const float margin = 0.25f * std::max({roadsHigh.x() - roadsLow.x(), roadsHigh.z() - roadsLow.z(), 1.0f});
        const float x0 = std::min(low.x(), roadsLow.x() - margin), x1 = std::max(high.x(), roadsHigh.x() + margin);
        const float z0 = std::min(low.z(), roadsLow.z() - margin), z1 = std::max(high.z(), roadsHigh.z() + margin);
        for (int v = 0; v < 6; ++v) {
            float* p = placement.vertices.data() + 8 * v;
            // The sign tells which side a vertex belongs to, so the frame's quad must reach across
            // zero on both axes.
            p[0] = p[0] < 0 ? x0 : x1;
            p[2] = p[2] < 0 ? z0 : z1;
            p[6] = frame.repeat * (p[0] - low.x()) / (high.x() - low.x());
            p[7] = frame.repeat * (p[2] - low.z()) / (high.z() - low.z());
        }
        return placement;
    }
    placement.fromPicture = true;
    // Half the picture's size is enough for the ground, and a quarter of the memory.
    placement.image = picture.scaled(std::max(1, picture.width() / 2), std::max(1, picture.height() / 2),
                                     Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The picture's own frame gives the height (a picture wider than high lies at -0.001) and one
    // repeat; its corners are where the plan shows them (the plan's y runs along the world's z).
    const WorldFrame3D own = WorldFrame3D::of(picture.size(), 1.0);
    const QPointF topLeft = item->mapToScene(rect.topLeft()), bottomRight = item->mapToScene(rect.bottomRight());
    const float x0 = float(topLeft.x()) / worldUnit, x1 = float(bottomRight.x()) / worldUnit;
    const float z0 = float(topLeft.y()) / worldUnit, z1 = float(bottomRight.y()) / worldUnit;
    for (int v = 0; v < 6; ++v) {
        float* p = placement.vertices.data() + 8 * v;
        p[0] = p[0] < 0 ? x0 : x1;
        p[1] = own.groundHeight;
        p[2] = p[2] < 0 ? z0 : z1;
        // Cuts the frame's repeat down to one, so that the picture covers the quad exactly once.
        p[6] = p[6] > 0 ? 1.0f : 0.0f;
        p[7] = p[7] > 0 ? 1.0f : 0.0f;
    }
    return placement;
}

QImage BaseMap3D::builtInGroundImage()
{
    // Texels that the ground's lighting (the sun from above at its default strength, and a trace
    // of the sky) shows in the plain ground colour of RoadSceneBuilder, with a little mottling that
    // a 2-pixel hash gives; the tile wraps at its edges.
    constexpr int kSize = 64;
    const QVector3D colour(0.241f, 0.323f, 0.151f);
    QImage image(kSize, kSize, QImage::Format_RGB888);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Halving x and y gives each block of 2 by 2 texels the same hash. The unsigned
            // products wrap around, which is well defined.
            unsigned h = unsigned(x / 2) * 73856093u ^ unsigned(y / 2) * 19349663u;
            h = (h ^ (h >> 13)) * 1274126177u;
            // The low byte spreads the shade over 0.92 to 1.08, so green runs from 75 to 88.
            const float shade = 0.92f + 0.16f * float(h & 0xffu) / 255.0f;
            const QVector3D c = colour * shade;
            image.setPixel(x, y,
                           qRgb(std::clamp(int(c.x() * 255), 0, 255), std::clamp(int(c.y() * 255), 0, 255),
                                std::clamp(int(c.z() * 255), 0, 255)));
        }
    return image;
}

void BaseMap3D::create(QOpenGLFunctions_4_5_Core* functions, const Placement& placement)
{
    // Must come before gl is replaced, since the old objects are deleted through the functions
    // they were made with.
    release();
    gl = functions;
    if (placement.isEmpty())
        return;
    mFromPicture = placement.fromPicture;
    // The texture keeps the image's rows in order (its first row at t = 0, the plan's top).
    mpTexture = new QOpenGLTexture(placement.image.convertToFormat(QImage::Format_RGBA8888));
    mpTexture->setMinificationFilter(QOpenGLTexture::LinearMipMapLinear);
    mpTexture->setMagnificationFilter(QOpenGLTexture::Linear);
    mpTexture->setWrapMode(QOpenGLTexture::Repeat);
    gl->glGenVertexArrays(1, &mVao);
    gl->glBindVertexArray(mVao);
    gl->glGenBuffers(1, &mVbo);
    gl->glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(placement.vertices.size() * sizeof(float)), placement.vertices.data(),
                     GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    gl->glEnableVertexAttribArray(0);
    // The vertex array remembers the buffer bound at this call, so draw needs to bind only the
    // array. The offsets 12 and 24 are bytes: three floats of position, then three of normal.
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
    mFromPicture = false;
    if (gl && mVao)
        gl->glDeleteVertexArrays(1, &mVao);
    if (gl && mVbo)
        gl->glDeleteBuffers(1, &mVbo);
    // Zeroed names make a repeated release harmless and let draw see that nothing is there.
    mVao = mVbo = 0;
}

void BaseMap3D::draw()
{
    if (!mpTexture || !mVao)
        return;
    gl->glActiveTexture(GL_TEXTURE0);
    mpTexture->bind(0);
    gl->glBindVertexArray(mVao);
    // Draws six vertices whatever was uploaded, which is why a placement with fewer than 48 floats
    // counts as empty.
    gl->glDrawArrays(GL_TRIANGLES, 0, 6);
    gl->glBindVertexArray(0);
    mpTexture->release(0);
    gl->glActiveTexture(GL_TEXTURE0);
}
