/*
 * Holds a placed model's data and derives its unit scale, matrix and boxes; bindModel and
 * updateBoundingBox both write bounds, so the later call decides which box it holds.
 */
#include "SingleModel.h"

#include <algorithm>

SingleModel::SingleModel(int id, int ownerId, const QString& ownerKind, const QString& name, const QVector3D& position,
                         const QVector3D& rotation)
    : id(id), ownerId(ownerId), ownerKind(ownerKind), name(name), position(position), rotation(rotation)
{}

float SingleModel::bindModel(const BoundingBox3D& modelBox)
{
    bounds = modelBox;
    const QVector3D extent = modelBox.max - modelBox.min;
    const float largest = std::max({extent.x(), extent.y(), extent.z()});
    // Extents of 4, 2 and 1 give 0.25; the test avoids a division by zero.
    unitScale = largest > 0 ? 1.0f / largest : 0.0f;
    return unitScale;
}

void SingleModel::updateBoundingBox(const BoundingBox3D& modelBox)
{
    // Each call multiplies on the right, so a vertex is turned about z, y, then x, before scaling
    // and moving.
    modelMatrix.setToIdentity();
    modelMatrix.translate(position);
    modelMatrix.scale(scale);
    modelMatrix.rotate(rotation.x(), 1, 0, 0);
    modelMatrix.rotate(rotation.y(), 0, 1, 0);
    modelMatrix.rotate(rotation.z(), 0, 0, 1);
    bounds = operationalmodel::transformBox(modelBox, modelMatrix);
}
