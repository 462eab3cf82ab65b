// One placed instance of a 3D model for the built-in 3D view: a position, three angles and a
// uniform scale, tied to an owner, with the model matrix and the world box made from them. The
// view makes one for every 3D signal object the network stores (table "Signal3DEditor"), binds
// it to the box of the model the signal objects share and keeps its box current. Made by its
// owner with new and deleted by it; GUI thread.
#pragma once
#include <QMatrix4x4>
#include <QObject>
#include <QString>
#include <QVector3D>

#include "KovaModelGlobal.h"
#include "operationalmodel.h"

class KOVA_MODEL_EXPORT SingleModel : public QObject
{
    Q_OBJECT
public:
    // ownerKind: "Link", "Lane", "Connector" or "PedAres" for an instance of a model row, empty
    // for a signal object; rotation in degrees about x, y and z.
    SingleModel(int id, int ownerId, const QString& ownerKind, const QString& name, const QVector3D& position,
                const QVector3D& rotation);

    // Takes the model's box (model units) as its own and returns unitScale, 1 over the box's
    // largest extent (0 for a box without extent).
    float bindModel(const BoundingBox3D& modelBox);
    // modelMatrix = translate(position) · scale(scale) · rotate x · rotate y · rotate z (degrees),
    // and bounds the box around the eight corners of the model's box under it.
    void updateBoundingBox(const BoundingBox3D& modelBox);

    int id = 0;
    int ownerId = 0;
    QString ownerKind;
    QString name;
    QVector3D position; // world units
    QVector3D rotation; // degrees about x, y, z
    QVector3D normal;   // the row's split-point cross product, copied in by a row builder
    float scale = 0;
    float unitScale = 0;
    BoundingBox3D bounds; // the model's own box once bound, the world box once updated
    QMatrix4x4 modelMatrix;
};
