/*
 * Turns a list of scene parts into one Assimp scene and has Assimp write it as OBJ. Parts given to
 * add() only wait; write() fixes the folder, estimates the size, builds meshes, materials and
 * nodes in the order of the parts, and then hands them to an aiScene. Meshes refer to materials,
 * and nodes to meshes, by their position in the member lists, so the order of those lists must not
 * change while building. Model files are read through a cache that the estimate and the build
 * share.
 */
#include "ObjSceneExporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>
#include <cfloat>
#include <spdlog/spdlog.h>

#include "FileHelper.h"
#include "ModelFile.h"
#include "ModelImport.h"

namespace {

aiString toAiString(const QString& text)
{
    // The limit counts UTF-8 bytes and not characters: a Chinese character usually takes three.
    // One byte is left for the closing zero.
    const QByteArray bytes = text.toUtf8();
    aiString out;
    // A name the format cannot hold is left empty.
    if (bytes.size() < int(MAXLEN))
        out.Set(bytes.constData());
    return out;
}

aiMatrix4x4 toAiMatrix(const QMatrix4x4& m)
{
    // Both sides take row, then column here, so nothing is transposed. The raw data of a
    // QMatrix4x4 is column-major and could not be handed over as it lies.
    return aiMatrix4x4(m(0, 0), m(0, 1), m(0, 2), m(0, 3), m(1, 0), m(1, 1), m(1, 2), m(1, 3), m(2, 0), m(2, 1),
                       m(2, 2), m(2, 3), m(3, 0), m(3, 1), m(3, 2), m(3, 3));
}

} // namespace

ObjExportPart ObjExportPart::colouredTriangles(const QString& name, const QVector<ColouredVertex>& triangles,
                                               const QVector3D& colour)
{
    // The kind stays at its default, Triangles, and the texture fields stay empty; a caller that
    // wants a textured part sets them on the result.
    ObjExportPart part;
    part.name = name;
    part.triangles = triangles;
    part.colour = colour;
    return part;
}

ObjExportPart ObjExportPart::model(const QString& path, const QMatrix4x4& matrix, const QString& label)
{
    ObjExportPart part;
    part.kind = Kind::Model;
    part.modelPath = path;
    part.matrix = matrix;
    part.label = label.isEmpty() ? path : label;
    // Only the last suffix is dropped, so "car.v2.obj" gives "car.v2".
    part.name = QFileInfo(path).completeBaseName();
    return part;
}

ObjSceneExporter::ObjSceneExporter(float worldFactor, qint64 maxBytes) : mWorldFactor(worldFactor), mMaxBytes(maxBytes)
{}

// Frees only what was not handed on: write() clears each list once the aiScene, which deletes its
// own content, holds the pointers. Without that clearing they would be deleted twice.
ObjSceneExporter::~ObjSceneExporter()
{
    for (aiMesh* mesh : mMeshes)
        delete mesh;
    for (aiMaterial* material : mMaterials)
        delete material;
    for (aiNode* node : mNodes)
        delete node;
}

QString ObjSceneExporter::exportFolder()
{
    QString base = FileHelper::appDir();
    if (base.isEmpty())
        base = QCoreApplication::applicationDirPath();
    return QDir(base).filePath(QStringLiteral("Export3D")) + QLatin1Char('/');
}

QString ObjSceneExporter::roadTexturePath()
{
    return FileHelper::models3dDir() + QStringLiteral("/Alltext/asphalt.tif");
}

void ObjSceneExporter::add(const ObjExportPart& part)
{
    mPending << part;
}

aiMaterial* ObjSceneExporter::newMaterial(const QString& name)
{
    auto* material = new aiMaterial;
    // The number is the position the material is about to take: "road" added as the fourth
    // material becomes "road_3", and an empty name gives "material_3".
    const aiString unique = toAiString(
        QStringLiteral("%1_%2").arg(name.isEmpty() ? QStringLiteral("material") : name).arg(mMaterials.size()));
    material->AddProperty(&unique, AI_MATKEY_NAME);
    mMaterials.push_back(material);
    return material;
}

QString ObjSceneExporter::copyTexture(const QString& source)
{
    const QString name = QFileInfo(source).fileName();
    const auto done = mCopiedTextures.constFind(source);
    // The same source asked for again gives its earlier name without a second copy.
    if (done != mCopiedTextures.constEnd())
        return done.value();
    // A file of the same name from an earlier export is replaced; within one export the first
    // copy stands.
    const QString target = mFolder + name;
    // Materials name their texture by file name alone, so two sources with one name cannot both
    // stand in the folder. With "a/wood.png" copied, "b/wood.png" gets an empty result, as a
    // missing file does.
    if (mCopiedTextures.values().contains(name) || !QFileInfo(source).isFile())
        return QString();
    // QFile::copy() does not overwrite, so an old file has to go first.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        return QString();
    mCopiedTextures.insert(source, name);
    return name;
}

void ObjSceneExporter::addTriangles(const ObjExportPart& part)
{
    // Vertices beyond the last whole triangle are dropped: 7 vertices give 2 triangles and 6 are
    // used.
    const int triangles = part.triangles.size() / 3;
    const unsigned index = unsigned(mMeshes.size());
    auto* mesh = new aiMesh;
    mesh->mName = toAiString(QStringLiteral("%1_%2").arg(part.name).arg(index));
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mNumVertices = unsigned(3 * triangles);
    mesh->mNumFaces = unsigned(triangles);
    const bool textured = !part.texture.isEmpty();
    // Six numbers a triangle, u and v for three corners: 2 triangles need 12. A shorter list is
    // ignored as a whole and the texture is laid by position instead.
    const bool given = part.texCoords.size() >= 6 * triangles;
    // An empty list leaves the arrays null, but the part still gets its mesh, material and node.
    if (triangles > 0) {
        mesh->mVertices = new aiVector3D[mesh->mNumVertices];
        mesh->mNormals = new aiVector3D[mesh->mNumVertices];
        mesh->mFaces = new aiFace[mesh->mNumFaces];
        float minX = FLT_MAX, minZ = FLT_MAX;
        for (int v = 0; v < 3 * triangles; ++v) {
            minX = std::min(minX, part.triangles.at(v).position[0]);
            minZ = std::min(minZ, part.triangles.at(v).position[2]);
        }
        if (textured) {
            mesh->mTextureCoords[0] = new aiVector3D[mesh->mNumVertices];
            mesh->mNumUVComponents[0] = 2;
        }
        for (int v = 0; v < 3 * triangles; ++v) {
            const ColouredVertex& c = part.triangles.at(v);
            mesh->mVertices[v] =
                aiVector3D(c.position[0] * mWorldFactor, c.position[1] * mWorldFactor, c.position[2] * mWorldFactor);
            mesh->mNormals[v] = aiVector3D(c.normal[0], c.normal[1], c.normal[2]);
            // Mirrors v, so 0.25 from the top becomes 0.75 from the bottom.
            if (textured && given)
                mesh->mTextureCoords[0][v] = aiVector3D(part.texCoords.at(2 * v), 1 - part.texCoords.at(2 * v + 1), 0);
            else if (textured)
                mesh->mTextureCoords[0][v] =
                    aiVector3D((c.position[0] - minX) * part.metresPerWorld / part.textureMetresU,
                               (c.position[2] - minZ) * part.metresPerWorld / part.textureMetresV, 0);
        }
        for (int t = 0; t < triangles; ++t) {
            aiFace& face = mesh->mFaces[t];
            face.mNumIndices = 3;
            // Vertices are not shared between triangles, so triangle 2 takes 6, 7 and 8. The face
            // owns this array and deletes it.
            face.mIndices = new unsigned[3]{unsigned(3 * t), unsigned(3 * t + 1), unsigned(3 * t + 2)};
        }
    }
    aiMaterial* material = newMaterial(part.name);
    // newMaterial() has just appended the material, so it is the last one.
    mesh->mMaterialIndex = unsigned(mMaterials.size() - 1);
    if (textured && !part.image.isNull()) {
        // An image of the scene's own (a toll lane's icon) is written under its name; a failed
        // save still leaves the name in the material.
        if (!part.image.save(mFolder + part.texture, "PNG"))
            spdlog::warn("3D export: the image {} was not written", (mFolder + part.texture).toStdString());
        const aiString file = toAiString(part.texture);
        material->AddProperty(&file, AI_MATKEY_TEXTURE_DIFFUSE(0));
    } else if (textured) {
        copyTexture(part.texture); // a failed copy still leaves the name in the material
        const aiString file = toAiString(QFileInfo(part.texture).fileName());
        material->AddProperty(&file, AI_MATKEY_TEXTURE_DIFFUSE(0));
    } else {
        const aiColor3D colour(part.colour.x(), part.colour.y(), part.colour.z());
        material->AddProperty(&colour, 1, AI_MATKEY_COLOR_DIFFUSE);
        if (!part.diffuseOnly) {
            material->AddProperty(&colour, 1, AI_MATKEY_COLOR_AMBIENT);
            material->AddProperty(&colour, 1, AI_MATKEY_COLOR_SPECULAR);
        }
    }
    mMeshes.push_back(mesh);
    // The node keeps its identity transform, since the vertices are already in scene units; a
    // scale here would be applied a second time.
    auto* node = new aiNode(mesh->mName.C_Str());
    node->mNumMeshes = 1;
    node->mMeshes = new unsigned[1]{index};
    mNodes.push_back(node);
}

// Reads a file at its first use and answers from the cache afterwards. The importer owns the
// scene, so it is the importer that is kept: the pointer returned stays good as long as its cache
// entry does.
const aiScene* ObjSceneExporter::modelScene(const QString& path)
{
    auto found = mModels.find(path);
    if (found == mModels.end()) {
        auto importer = std::make_shared<Assimp::Importer>();
        // A file the view's import could not finish or crashed on would hold the export the same
        // way: it is left out, as the view leaves it out. A file the view has not read yet goes
        // through the view's bounded import first (its child process and time bound), which
        // refuses it when it cannot be read in time; only a file it read is read again here.
        bool refused = !ModelImport::refusal(path, QString()).isEmpty() ||
                       !ModelImport::refusal(path, QStringLiteral("person")).isEmpty();
        if (!refused) {
            ModelImport::load(path, QString());
            refused = !ModelImport::refusal(path, QString()).isEmpty();
        }
        if (refused || !ModelFile::importStatic(*importer, path))
            importer.reset();
        // A refused or unreadable file is stored too, as a null importer. Later placements then
        // fail at once and do not try the file again.
        found = mModels.insert(path, importer);
    }
    return found.value() ? found.value()->GetScene() : nullptr;
}

// Copies all meshes and materials of the file for this one placement, with the placement worked
// into the vertices. The file's own node tree is not walked, so its vertices must already be in
// the model's space. Of each mesh only positions, normals, the first set of texture coordinates
// and the faces are taken.
void ObjSceneExporter::addModel(const ObjExportPart& part)
{
    const aiScene* source = modelScene(part.modelPath);
    if (!source) {
        spdlog::warn("3D export: the model {} does not read and is left out", part.modelPath.toStdString());
        if (!mLeftOut.contains(part.modelPath))
            mLeftOut.append(part.modelPath);
        return;
    }
    // The file's units to the scene's: the view's placement, then world units to scene pixels.
    QMatrix4x4 placement;
    // The factor on the left acts last: with a world factor of 10, a model whose matrix puts it at
    // x 2 ends at x 20.
    placement.scale(mWorldFactor);
    placement *= part.matrix;
    const aiMatrix4x4 transform = toAiMatrix(placement);
    // Normals turn with the model (the inverse transpose keeps them upright on scaled axes).
    const QMatrix3x3 normalMatrix = placement.normalMatrix();
    // Taken before anything is appended, these turn the file's indexes into the scene's. With 5
    // materials already there, the file's material 1 becomes 6.
    const unsigned meshBase = unsigned(mMeshes.size()), materialBase = unsigned(mMaterials.size());
    auto* node = new aiNode(toAiString(QStringLiteral("%1_%2").arg(part.name).arg(meshBase)).C_Str());
    node->mNumMeshes = source->mNumMeshes;
    node->mMeshes = source->mNumMeshes ? new unsigned[source->mNumMeshes] : nullptr;
    for (unsigned i = 0; i < source->mNumMeshes; ++i) {
        const aiMesh* from = source->mMeshes[i];
        auto* mesh = new aiMesh;
        mesh->mName = toAiString(QStringLiteral("%1_%2").arg(part.name).arg(meshBase + i));
        mesh->mPrimitiveTypes = from->mPrimitiveTypes;
        mesh->mMaterialIndex = from->mMaterialIndex + materialBase;
        mesh->mNumVertices = from->mNumVertices;
        if (from->mNumVertices) {
            mesh->mVertices = new aiVector3D[from->mNumVertices];
            for (unsigned v = 0; v < from->mNumVertices; ++v)
                mesh->mVertices[v] = transform * from->mVertices[v];
            if (from->HasNormals()) {
                mesh->mNormals = new aiVector3D[from->mNumVertices];
                for (unsigned v = 0; v < from->mNumVertices; ++v) {
                    const aiVector3D& n = from->mNormals[v];
                    const float* m = normalMatrix.constData(); // column-major
                    aiVector3D turned(m[0] * n.x + m[3] * n.y + m[6] * n.z, m[1] * n.x + m[4] * n.y + m[7] * n.z,
                                      m[2] * n.x + m[5] * n.y + m[8] * n.z);
                    // Scaling changes the length of a normal, so it is brought back to 1. One of
                    // length 0 cannot be, and the file's own is kept.
                    mesh->mNormals[v] = turned.Length() > 0 ? turned.Normalize() : n;
                }
            }
            if (from->HasTextureCoords(0)) {
                // The models are read with v flipped for the view; the file keeps its own.
                mesh->mTextureCoords[0] = new aiVector3D[from->mNumVertices];
                mesh->mNumUVComponents[0] = from->mNumUVComponents[0];
                for (unsigned v = 0; v < from->mNumVertices; ++v) {
                    const aiVector3D& t = from->mTextureCoords[0][v];
                    mesh->mTextureCoords[0][v] = aiVector3D(t.x, 1 - t.y, t.z);
                }
            }
        }
        mesh->mNumFaces = from->mNumFaces;
        if (from->mNumFaces) {
            mesh->mFaces = new aiFace[from->mNumFaces];
            for (unsigned f = 0; f < from->mNumFaces; ++f)
                mesh->mFaces[f] = from->mFaces[f]; // a deep copy of the index list
        }
        mMeshes.push_back(mesh);
        node->mMeshes[i] = meshBase + i;
    }
    const QString directory = QFileInfo(part.modelPath).absolutePath();
    // Each material of the file is appended, in its order and without skipping one; the shifted
    // indexes set on the meshes above rely on this.
    for (unsigned j = 0; j < source->mNumMaterials; ++j) {
        const aiMaterial* from = source->mMaterials[j];
        aiString originalName;
        from->Get(AI_MATKEY_NAME, originalName);
        auto* material = new aiMaterial;
        // Brings over everything the file's material holds. Adding a property with the same key
        // replaces the copied one, which is how the name and the texture path below are exchanged.
        aiMaterial::CopyPropertyList(material, from);
        // Both values go into a single arg() call, so a "%2" inside a material's name is kept as
        // text.
        const aiString unique = toAiString(
            QStringLiteral("%1_%2").arg(QString::fromUtf8(originalName.C_Str()), QString::number(mMaterials.size())));
        material->AddProperty(&unique, AI_MATKEY_NAME);
        aiString stored;
        if (from->GetTexture(aiTextureType_DIFFUSE, 0, &stored) == AI_SUCCESS) {
            // Paths stored with backslashes would not be split into folder and name on every
            // platform.
            const QString texture = QString::fromUtf8(stored.C_Str()).replace(QLatin1Char('\\'), QLatin1Char('/'));
            const QString name = QFileInfo(texture).fileName();
            QString copied;
            // Tries the path as stored, then from the model's folder, then the bare name among the
            // shared textures. For "tex/wood.png" in "D:/m/car.obj" the second is
            // "D:/m/tex/wood.png". The first one that gets copied wins; a candidate that exists
            // but fails to copy lets the next one try.
            for (const QString& candidate : {texture, QDir(directory).filePath(texture),
                                             FileHelper::models3dDir() + QStringLiteral("/Alltext/") + name})
                if (copied.isEmpty() && QFileInfo(candidate).isFile())
                    copied = copyTexture(QFileInfo(candidate).absoluteFilePath());
            // With no copy made, the material keeps the path stored in the model file.
            if (!copied.isEmpty()) {
                const aiString file = toAiString(copied);
                material->AddProperty(&file, AI_MATKEY_TEXTURE_DIFFUSE(0));
            }
        }
        mMaterials.push_back(material);
    }
    mNodes.push_back(node);
}

// An estimate from counts alone, before any mesh is built. A triangle list of 1000 triangles has
// 3000 vertices and comes to 3000 * 160 + 1000 * 80 = 560000 bytes. Texture images are not
// counted.
qint64 ObjSceneExporter::bytesToWrite()
{
    // A vertex is copied with its normal and texture place and written as three text lines; a
    // face is copied with its indexes and written as one line.
    constexpr qint64 kBytesPerVertex = 160;
    constexpr qint64 kBytesPerFace = 80;
    qint64 vertices = 0;
    qint64 faces = 0;
    for (const ObjExportPart& part : std::as_const(mPending)) {
        if (part.kind != ObjExportPart::Kind::Model) {
            vertices += part.triangles.size();
            faces += part.triangles.size() / 3;
            continue;
        }
        // Counted for each placement, as addModel() copies the meshes every time. A file that does
        // not read adds nothing.
        if (const aiScene* source = modelScene(part.modelPath)) {
            for (unsigned m = 0; m < source->mNumMeshes; ++m) {
                vertices += source->mMeshes[m]->mNumVertices;
                faces += source->mMeshes[m]->mNumFaces;
            }
        }
    }
    return vertices * kBytesPerVertex + faces * kBytesPerFace;
}

bool ObjSceneExporter::write(const QString& folder, QString* why)
{
    // Set before the parts are built, since textures and images are written to this folder during
    // the build.
    mFolder = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    mLeftOut.clear();
    if (!QDir().mkpath(mFolder)) {
        if (why)
            *why = QStringLiteral("the folder %1 cannot be made").arg(mFolder);
        spdlog::warn("Failed to export combined model: the folder {} cannot be made", mFolder.toStdString());
        // The parts stay pending here, so another call can try a different folder; a scene refused
        // for its size drops them.
        return false;
    }
    // The scene is built whole in memory and written through the exporter's own text of it: what
    // that takes is known from the parts before anything is built, and a scene past the bound is
    // refused (the view's process would otherwise be ended with the user's unsaved edits).
    const qint64 needed = bytesToWrite();
    if (needed > mMaxBytes) {
        const auto size = [](qint64 bytes) {
            // Whole megabytes are rounded down and kilobytes up, so 1500 bytes read "2 KB" and a
            // small size never shows as 0.
            return bytes >= (qint64(1) << 20) ? QStringLiteral("%1 MB").arg(bytes >> 20)
                                              : QStringLiteral("%1 KB").arg((bytes + 1023) >> 10);
        };
        const QString text =
            QStringLiteral("the scene would take about %1 to export, more than %2").arg(size(needed), size(mMaxBytes));
        if (why)
            *why = text;
        spdlog::warn("Combined model not exported: {}", text.toStdString());
        mPending.clear();
        return false;
    }
    for (const ObjExportPart& part : std::as_const(mPending)) {
        if (part.kind == ObjExportPart::Kind::Model)
            addModel(part);
        else
            addTriangles(part);
    }
    mPending.clear();

    // From here the scene takes over ownership and frees everything on either way out. The lists
    // are copied in order, which keeps the indexes in meshes and nodes right.
    auto scene = std::make_unique<aiScene>();
    scene->mRootNode = new aiNode("combined_model");
    scene->mNumMeshes = unsigned(mMeshes.size());
    // At least one slot is allocated even for an empty scene; the count beside it stays 0.
    scene->mMeshes = new aiMesh*[std::max<size_t>(1, mMeshes.size())];
    std::copy(mMeshes.begin(), mMeshes.end(), scene->mMeshes);
    mMeshes.clear();
    scene->mNumMaterials = unsigned(mMaterials.size());
    scene->mMaterials = new aiMaterial*[std::max<size_t>(1, mMaterials.size())];
    std::copy(mMaterials.begin(), mMaterials.end(), scene->mMaterials);
    mMaterials.clear();
    scene->mRootNode->mNumChildren = unsigned(mNodes.size());
    scene->mRootNode->mChildren = new aiNode*[std::max<size_t>(1, mNodes.size())];
    for (size_t k = 0; k < mNodes.size(); ++k) {
        mNodes[k]->mParent = scene->mRootNode;
        scene->mRootNode->mChildren[k] = mNodes[k];
    }
    mNodes.clear();

    Assimp::Exporter exporter;
    const QString path = mFolder + fileName();
    // The textures are already in the folder by now and remain there if this fails.
    if (exporter.Export(scene.get(), "obj", path.toUtf8().constData()) != aiReturn_SUCCESS) {
        if (why)
            *why = QString::fromUtf8(exporter.GetErrorString());
        spdlog::warn("Failed to export combined model to {}: {}", path.toStdString(), exporter.GetErrorString());
        return false;
    }
    return true;
}
