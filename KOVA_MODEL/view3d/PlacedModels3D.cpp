/*
 * Turns stored marks, surface grids and rows into model matrices, world boxes and strip triangles.
 * A mark's record is made by markPlacement, gets its matrix and box from updateModelInfo and
 * returns to the mark through writeBack; surfaces and rows give their matrices directly. Model
 * sizes are divided by the largest extent, with 1 standing in for an extent that is not positive,
 * so a scale of 1 means one world unit along the largest side. Plan x and y become world x and z,
 * with world y pointing up.
 */
#include "PlacedModels3D.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QQuaternion>
#include <QVector2D>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "FileHelper.h"
#include "GBaseSurface.h"
#include "GVertex.h"
#include "gDatumMark.h"
#include "gflowerbed.h"

namespace {
// Strips lie just above the ground and the raised road surfaces, as pedestrian areas do.
constexpr float kStripLift = 0.005f; // world units
} // namespace

QString PlacedModels3D::absolutePath(const QString& stored)
{
    // Files written on Windows separate with backslashes.
    QString relative = QString(stored).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty path stays empty; joined to a folder below, it would name the folder itself.
    if (relative.isEmpty() || QDir::isAbsolutePath(relative))
        return relative;
    while (relative.startsWith(QLatin1String("./")))
        relative.remove(0, 2);
    // Without a slash the index is -1 and left() returns the whole string, so the bare folder name
    // matches too. With a models folder called models, "./Models/tree.obj" has become
    // "Models/tree.obj"; the first six characters match and "/tree.obj" is appended to the folder.
    const int slash = relative.indexOf(QLatin1Char('/'));
    const QString models = QFileInfo(FileHelper::models3dDir()).fileName();
    // The models folder itself, or a path below it.
    if (slash != 0 && relative.left(slash).compare(models, Qt::CaseInsensitive) == 0)
        return FileHelper::models3dDir() + (slash < 0 ? QString() : relative.mid(slash));
    QString base = FileHelper::appDir();
    if (base.isEmpty())
        base = QCoreApplication::applicationDirPath();
    return QDir(base).filePath(relative);
}

float PlacedModels3D::largestExtent(const QVector3D& boxMin, const QVector3D& boxMax)
{
    const QVector3D d = boxMax - boxMin;
    // An inverted box has negative sides; the 0 in the list catches them, and the placement
    // functions then divide by 1 instead.
    return std::max({d.x(), d.y(), d.z(), 0.0f});
}

ModelInfo PlacedModels3D::markPlacement(const gDatumMark& mark, float extent)
{
    const DatumMarkRow& row = mark.row();
    ModelInfo info;
    info.modelPath = row.modelPath;
    info.position = row.position;
    info.rotation = row.euler;
    info.lengthFactor = row.modelLength;
    info.widthFactor = row.modelWidth;
    info.heightFactor = row.modelHeight;
    const double e = extent > 0 ? double(extent) : 1.0; // an empty model: nothing to divide
    info.baseScale = 1.0 / e;
    // With an extent of 4, a mark's scale of 2 gives 2 / 4 = 0.5 and a largest side of 2 world
    // units before the axis factors. A scale of 0 gives 0.125, and writeBack would store that as
    // 0.125 / 0.25 = 0.5, no longer 0.
    info.scale = row.scale == 0 ? 0.5 / e : double(row.scale) / e;
    return info;
}

ModelInfo PlacedModels3D::pathPlacement(float extent)
{
    ModelInfo info;
    const double e = extent > 0 ? double(extent) : 1.0;
    info.scale = info.baseScale = 1.0 / e;
    // The factors must be set, because the record's defaults of 0 would flatten the model to a
    // point.
    info.lengthFactor = info.widthFactor = info.heightFactor = 1;
    return info;
}

// Call this again after any change to the position, angles, scale or factors: the matrix and box
// are stored results and do not follow by themselves.
void PlacedModels3D::updateModelInfo(ModelInfo& info, const QVector3D& modelMin, const QVector3D& modelMax)
{
    QMatrix4x4 m;
    // Each call multiplies on the right, so the last one written acts first on a vertex. The
    // factors therefore stretch the model along its own axes before it is turned; another order
    // would skew it or move it along turned axes.
    m.translate(info.position);
    m.rotate(info.rotation.x(), 1, 0, 0);
    m.rotate(info.rotation.y(), 0, 1, 0);
    m.rotate(info.rotation.z(), 0, 0, 1);
    m.scale(float(info.lengthFactor), 1, 1);
    m.scale(1, float(info.heightFactor), 1);
    m.scale(1, 1, float(info.widthFactor));
    m.scale(float(info.scale));
    info.modelMatrix = m;
    // The limits start inverted so that the first corner replaces both.
    QVector3D low(FLT_MAX, FLT_MAX, FLT_MAX), high(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    // The three bits of the index choose the larger or smaller x, y and z: corner 5, binary 101,
    // takes the largest x, smallest y and largest z. All eight are needed, since after a turn any
    // of them can be the outermost.
    for (int corner = 0; corner < 8; ++corner) {
        const QVector3D p((corner & 1) ? modelMax.x() : modelMin.x(), (corner & 2) ? modelMax.y() : modelMin.y(),
                          (corner & 4) ? modelMax.z() : modelMin.z());
        const QVector3D w = m.map(p); // QMatrix4x4::map divides by w when the matrix is projective
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], w[k]);
            high[k] = std::max(high[k], w[k]);
        }
    }
    info.boxMin = low;
    info.boxMax = high;
}

void PlacedModels3D::writeBack(const ModelInfo& info, gDatumMark& mark, float f)
{
    DatumMarkRow& row = mark.row();
    row.position = info.position;
    row.euler = info.rotation;
    // Dividing by baseScale undoes the division by the model's extent, so the row keeps a size
    // that does not depend on the model file. A record whose baseScale is still 0 stores its scale
    // as it is.
    row.scale = info.baseScale != 0 ? float(info.scale / info.baseScale) : float(info.scale);
    row.modelLength = float(info.lengthFactor);
    row.modelHeight = float(info.heightFactor);
    row.modelWidth = float(info.widthFactor);
    // The anchor takes only the plan position, in scene pixels; the height lives in the row alone.
    // A mark without an anchor still gets its row updated.
    if (mark.anchor())
        mark.anchor()->setPos(double(info.position.x() * f), double(info.position.z() * f));
    // Comes last, once the row and the anchor both hold the new values.
    mark.adjust();
}

QList<QMatrix4x4> PlacedModels3D::surfaceInstances(const GBaseSurface& surface, float extent)
{
    QList<QMatrix4x4> out;
    const float e = extent > 0 ? extent : 1.0f;
    const QQuaternion turn = QQuaternion::fromEulerAngles(surface.angleX, surface.angleY, surface.angleZ);
    for (const QVector3D& p : surface.centerPositions) {
        QMatrix4x4 m;
        // Only x and z come from the grid; every copy stands at the surface's one height.
        m.translate(p.x(), surface.areaHeight, p.z());
        m.scale(1.0f / e);
        m.scale(surface.modelLength, 1, 1);
        m.scale(1, surface.modelHeight, 1);
        m.scale(1, 1, surface.modelWidth);
        // Written last, so the turn acts first and the factors then stretch along the world axes,
        // unlike in updateModelInfo.
        m.rotate(turn);
        out << m;
    }
    return out;
}

QList<QMatrix4x4> PlacedModels3D::rowInstances(const gflowerbed& row, float extent, float f)
{
    QList<QMatrix4x4> out;
    const float e = extent > 0 ? extent : 1.0f;
    const QQuaternion turn = QQuaternion::fromEulerAngles(row.angleX, row.angleY, row.angleZ);
    const QVector2D start(row.startPoint.x(), row.startPoint.y()), end(row.endPoint.x(), row.endPoint.y());
    const float span = (end - start).length();
    // Null handles are skipped, so the result can be shorter than the list of handles and its
    // indices need not match.
    for (const GVertex* handle : row.vertices) {
        if (!handle)
            continue;
        const QPointF at = handle->scenePos();
        // Start and end on one point leave no run to share the heights out by: the start height.
        const float share = span > 0 ? (QVector2D(float(at.x()), float(at.y())) - start).length() / span : 0.0f;
        // Heights are stored in scene units, hence the division by f. From 0 to 10 with f = 2, a
        // handle a quarter of the span away from the start stands at 2.5 / 2 = 1.25; one farther
        // away than the span goes beyond the end height.
        const float h = (row.startPoint.z() + (row.endPoint.z() - row.startPoint.z()) * share) / f;
        QMatrix4x4 m;
        m.translate(float(at.x()) / f, h, float(at.y()) / f);
        m.scale(row.modelLength / e, row.modelWidth / e, row.modelHeight / e);
        m.rotate(turn);
        out << m;
    }
    return out;
}

QVector<ColouredVertex> PlacedModels3D::stripMesh(const gflowerbed& row, float f, bool dashed)
{
    QVector<ColouredVertex> out;
    const QList<QVector3D>& a = row.borderPointsA3D;
    const QList<QVector3D>& b = row.borderPointsB3D;
    const float k = 1.0f / f;
    const auto world = [k](const QVector3D& p) { return QVector3D(p.x() * k, p.z() * k + kStripLift, p.y() * k); };
    const QVector3D colour = stripColour(row);
    // The borders are paired by index and the shorter one ends the strip. Five points a side give
    // four segments, or when dashed the two starting at 0 and 2.
    for (int i = 0; i + 1 < a.size() && i + 1 < b.size(); i += dashed ? 2 : 1) {
        RoadSceneBuilder::addFlatTriangle(out, world(a.at(i)), world(b.at(i)), world(a.at(i + 1)), colour);
        // Shares the diagonal with the first triangle and is wound the same way, so both face the
        // same side.
        RoadSceneBuilder::addFlatTriangle(out, world(a.at(i + 1)), world(b.at(i)), world(b.at(i + 1)), colour);
    }
    return out;
}

QVector3D PlacedModels3D::stripColour(const gflowerbed& row)
{
    QVector3D colour(row.colorR, row.colorG, row.colorB);
    // One component above 1 marks the whole colour as 0 to 255, so all three are divided together:
    // (255, 0, 51) becomes (1, 0, 0.2).
    if (std::max({colour.x(), colour.y(), colour.z()}) > 1)
        colour /= 255.0f;
    return colour;
}
