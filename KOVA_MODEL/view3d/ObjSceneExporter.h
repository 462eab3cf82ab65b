// Writes the 3D view's scene as one Wavefront OBJ file, "combined_model.obj", with its material
// file and the texture images its materials name beside it. The view hands over what it draws as
// an ordered list of parts: flat-coloured triangle lists (the road surfaces textured) and model
// files placed by the matrices the view draws them with. Every part becomes its own meshes, its
// own materials (named uniquely, so that a reader keeps them apart) and one node; the file is in
// scene units with y up (world units times the world factor). Model files are read once per
// export, whatever the number of their placements. No OpenGL; GUI thread (any one thread).
#pragma once
#include <QHash>
#include <QImage>
#include <QList>
#include <QMatrix4x4>
#include <QString>
#include <QStringList>
#include <QVector3D>
#include <QVector>
#include <memory>
#include <vector>

#include "KovaModelGlobal.h"
#include "RoadScene3D.h"

namespace Assimp {
class Importer;
}
struct aiMaterial;
struct aiMesh;
struct aiNode;
struct aiScene;

// One part of the exported scene.
struct KOVA_MODEL_EXPORT ObjExportPart
{
    enum class Kind { Triangles, Model };
    Kind kind = Kind::Triangles;
    QString name;                      // the material's name before its index is added
    QVector<ColouredVertex> triangles; // world units, three vertices a triangle
    QVector3D colour;                  // of the material, 0 to 1
    bool diffuseOnly = false;          // the material carries its diffuse colour alone
    // A textured triangle list: the texture's file name (in the export folder) and the texture's
    // size in metres, laid from the list's smallest x and z (world units times metresPerWorld).
    QString texture;
    float textureMetresU = 0, textureMetresV = 0, metresPerWorld = 1;
    // Or the texture coordinates given (u, v per triangle corner, v 0 at the image's top row; the
    // file takes v mirrored), and the image written as the texture's file in "PNG" when it is
    // not null (texture is then the file name alone).
    QVector<float> texCoords;
    QImage image;
    QString modelPath; // absolute
    QMatrix4x4 matrix; // model units to world units
    QString label;     // names a placement in the log

    static ObjExportPart colouredTriangles(const QString& name, const QVector<ColouredVertex>& triangles,
                                           const QVector3D& colour);
    static ObjExportPart model(const QString& path, const QMatrix4x4& matrix, const QString& label = QString());
};

class KOVA_MODEL_EXPORT ObjSceneExporter
{
public:
    // What an export may take in memory: the scene is built whole and the exporter makes its text
    // whole before the file is written.
    static constexpr qint64 kMaxExportBytes = qint64(1) << 30;

    // worldFactor: scene pixels per world unit; maxBytes: what the export may take in memory.
    explicit ObjSceneExporter(float worldFactor, qint64 maxBytes = kMaxExportBytes);
    ~ObjSceneExporter();
    ObjSceneExporter(const ObjSceneExporter&) = delete;
    ObjSceneExporter& operator=(const ObjSceneExporter&) = delete;

    // "Export3D/" below the base folder (the application's folder when none is set).
    static QString exportFolder();
    static QString fileName() { return QStringLiteral("combined_model.obj"); }
    // The road-surface texture of the models folder ("Alltext/asphalt.tif").
    static QString roadTexturePath();

    void add(const ObjExportPart& part);
    // Writes the parts into the folder (made when missing, "/" at the end), the textures first;
    // false with the reason when the file cannot be written, or when the scene would take more
    // than maxBytes to export (nothing is written then).
    bool write(const QString& folder, QString* why = nullptr);

    // The model files the last write left out because they did not read (or were refused as the
    // view refuses them), each once, in the order of their first placement; the rest of the scene
    // is written without them, and the caller tells which.
    QStringList leftOut() const { return mLeftOut; }

    int meshCount() const { return int(mMeshes.size()); }
    int materialCount() const { return int(mMaterials.size()); }

private:
    void addTriangles(const ObjExportPart& part);
    void addModel(const ObjExportPart& part);
    // A material for the next mesh, named "<name>_<index>".
    aiMaterial* newMaterial(const QString& name);
    // The model file read once per export; null for a file that does not read.
    const aiScene* modelScene(const QString& path);
    // What building and writing the parts given so far would take in memory (their model files
    // read on the way).
    qint64 bytesToWrite();
    // Copies a texture into the export folder once per export; its file name there.
    QString copyTexture(const QString& source);

    float mWorldFactor = 1;
    qint64 mMaxBytes = kMaxExportBytes;
    QString mFolder;
    std::vector<aiMesh*> mMeshes;
    std::vector<aiMaterial*> mMaterials;
    std::vector<aiNode*> mNodes;
    QHash<QString, std::shared_ptr<Assimp::Importer>> mModels;
    QHash<QString, QString> mCopiedTextures; // source path to file name in the folder
    QList<ObjExportPart> mPending;           // kept until write() knows the folder
    QStringList mLeftOut;                    // model files a write left out (leftOut)
};
