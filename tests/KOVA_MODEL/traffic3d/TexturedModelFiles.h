// Small model files with images for the loader's and the view's tests: a square lying flat
// (facing up, 2 x 2 model units about its middle) as an OBJ whose material names a diffuse image
// and, when asked, a reflection image, or names only a colour. Written into a folder of the
// test's own.
#pragma once
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

namespace textured_models {

inline bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

inline bool writeImage(const QString& path, const QColor& colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "BMP");
}

// The square's file in the folder; diffuse and reflection name images beside it (written in the
// colours given, a name without a colour is not written) or are empty for a colour material of
// the colour given as Kd.
inline QString writeSquare(const QString& folder, const QString& name, const QString& diffuse, const QColor& image,
                           const QString& reflection = QString(), const QColor& reflectionImage = QColor(),
                           const QColor& kd = QColor(255, 0, 255))
{
    QDir().mkpath(folder);
    QByteArray mtl = "newmtl square\n";
    mtl += QStringLiteral("Kd %1 %2 %3\n").arg(kd.redF()).arg(kd.greenF()).arg(kd.blueF()).toLatin1();
    if (!diffuse.isEmpty())
        mtl += "map_Kd " + diffuse.toUtf8() + "\n";
    if (!reflection.isEmpty())
        mtl += "map_Ka " + reflection.toUtf8() + "\n";
    const QByteArray obj = "mtllib " + name.toUtf8() +
                           ".mtl\n"
                           "v -1 0 -1\nv 1 0 -1\nv 1 0 1\nv -1 0 1\n"
                           "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                           "vn 0 1 0\n"
                           "usemtl square\n"
                           "f 1/1/1 4/4/1 3/3/1\nf 1/1/1 3/3/1 2/2/1\n";
    if (!writeText(folder + QLatin1Char('/') + name + QStringLiteral(".mtl"), mtl) ||
        !writeText(folder + QLatin1Char('/') + name + QStringLiteral(".obj"), obj))
        return QString();
    if (!diffuse.isEmpty() && image.isValid() && !writeImage(folder + QLatin1Char('/') + diffuse, image))
        return QString();
    if (!reflection.isEmpty() && reflectionImage.isValid() &&
        !writeImage(folder + QLatin1Char('/') + reflection, reflectionImage))
        return QString();
    return folder + QLatin1Char('/') + name + QStringLiteral(".obj");
}

} // namespace textured_models
