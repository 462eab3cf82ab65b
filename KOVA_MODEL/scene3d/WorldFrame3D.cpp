/*
 * Turns a picture size and a scale into the measures the 3D view is laid out by. ofPicture()
 * decodes the bytes only to learn their pixel size and hands it to of(), which derives every field
 * of the frame; nothing is kept between calls.
 */
#include "WorldFrame3D.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

WorldFrame3D WorldFrame3D::of(const QSize& picturePixels, double metresPerPixel)
{
    WorldFrame3D frame;
    const double scale = metresPerPixel > 0 ? metresPerPixel : 1.0;
    frame.hasBackground = picturePixels.width() > 0 && picturePixels.height() > 0;
    if (frame.hasBackground) {
        frame.w20 = float(picturePixels.width()) / 20.0f;
        frame.h20 = float(picturePixels.height()) / 20.0f;
        frame.backgroundWidth = picturePixels.width() * scale;
        frame.backgroundHeight = picturePixels.height() * scale;
        frame.repeat = 1;
    } else {
        frame.w20 = frame.h20 = float(1500.0 / scale / 20.0);
        frame.backgroundWidth = frame.backgroundHeight = 1500;
        frame.repeat = 10;
    }
    frame.worldUnit = frame.w20 > frame.h20 ? frame.w20 : frame.h20;

    // A 2000 by 1000 pixel picture has w20 100 and h20 50, so a is 5, the quad reaches from -10 to
    // 10 in x and from -5 to 5 in z, and extent is {20, 10}. Equal sides take the else branch with
    // a at 10.
    const float longer = std::max(frame.w20, frame.h20), shorter = std::min(frame.w20, frame.h20);
    const float a = 10 * shorter / longer;
    float x = a, z = 10;
    if (frame.w20 > frame.h20) {
        x = 10;
        z = a;
        frame.groundHeight = -0.001f;
        frame.extent = {20, 20 * frame.h20 / frame.w20};
    } else {
        frame.groundHeight = -0.01f;
        frame.extent = {20 * frame.w20 / frame.h20, 20};
    }
    const float t = frame.repeat, y = frame.groundHeight;
    const struct
    {
        float x, z, u, v;
    } corners[6] = {{-x, z, 0, t}, {x, z, t, t}, {x, -z, t, 0}, {x, -z, t, 0}, {-x, -z, 0, 0}, {-x, z, 0, t}};
    for (const auto& c : corners)
        frame.groundVertices << c.x << y << c.z << 0.0f << 1.0f << 0.0f << c.u << c.v;
    return frame;
}

WorldFrame3D WorldFrame3D::ofPicture(const QByteArray& pictureBytes, double metresPerPixel)
{
    // A default QSize is -1 by -1, which of() treats as no picture.
    QSize size;
    if (!pictureBytes.isEmpty()) {
        QByteArray bytes = pictureBytes;
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        const QImage image = reader.read();
        if (!image.isNull())
            size = image.size();
    }
    return of(size, metresPerPixel);
}
