#include "ModelFile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <assimp/DefaultIOSystem.h>
#include <assimp/Importer.hpp>
#include <assimp/MemoryIOWrapper.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <cstring>

namespace {

// The importer's flags: a skinned model keeps its vertex order for the bones; a static one is
// triangulated and flipped for the view's texture origin. Both validate the file's indices, so
// a damaged file is refused instead of reaching the view.
constexpr unsigned kSkinnedFlags = aiProcess_CalcTangentSpace | aiProcess_JoinIdenticalVertices |
                                   aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_ImproveCacheLocality |
                                   aiProcess_RemoveRedundantMaterials | aiProcess_OptimizeMeshes |
                                   aiProcess_OptimizeGraph | aiProcess_ValidateDataStructure;
constexpr unsigned kStaticFlags = aiProcess_Triangulate | aiProcess_FixInfacingNormals | aiProcess_OptimizeMeshes |
                                  aiProcess_FlipUVs | aiProcess_ValidateDataStructure;

void readColour(const aiMaterial* material, const char* key, unsigned type, unsigned index, float out[4])
{
    aiColor3D colour(0, 0, 0);
    if (material->Get(key, type, index, colour) == AI_SUCCESS) {
        out[0] = colour.r;
        out[1] = colour.g;
        out[2] = colour.b;
    }
    out[3] = 0;
}

void readColours(const aiMaterial* material, MeshMaterial& m)
{
    readColour(material, AI_MATKEY_COLOR_AMBIENT, m.ambient);
    readColour(material, AI_MATKEY_COLOR_DIFFUSE, m.diffuse);
    readColour(material, AI_MATKEY_COLOR_SPECULAR, m.specular);
}

QList<MeshTextureRef> textureRefs(const aiMaterial* material, aiTextureType type, const char* word,
                                  const QString& directory, bool fallback)
{
    QList<MeshTextureRef> refs;
    for (unsigned k = 0; k < material->GetTextureCount(type); ++k) {
        aiString stored;
        material->GetTexture(type, k, &stored);
        QString path = QString::fromUtf8(stored.C_Str());
        if (fallback && !QFileInfo::exists(directory + QLatin1Char('/') + path) && !QFileInfo::exists(path))
            path = ModelFile::textureFallback(path);
        refs.append({QString::fromLatin1(word), path});
    }
    return refs;
}

void widen(ModelData& model, const aiVector3D& p, bool withZ)
{
    model.boxMax.setX(std::max(model.boxMax.x(), p.x));
    model.boxMax.setY(std::max(model.boxMax.y(), p.y));
    model.boxMin.setX(std::min(model.boxMin.x(), p.x));
    model.boxMin.setY(std::min(model.boxMin.y(), p.y));
    if (withZ) {
        model.boxMax.setZ(std::max(model.boxMax.z(), p.z));
        model.boxMin.setZ(std::min(model.boxMin.z(), p.z));
    }
}

MeshData staticMesh(ModelData& model, const aiMesh* mesh, const aiScene* scene)
{
    MeshData out;
    out.vertices.reserve(int(mesh->mNumVertices));
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
        const aiVector3D& p = mesh->mVertices[v];
        widen(model, p, true);
        MeshVertex vertex{{p.x, p.y, p.z}, {1, 1, 1}, {0, 0}};
        if (mesh->HasNormals()) {
            const aiVector3D& n = mesh->mNormals[v];
            vertex.normal[0] = n.x;
            vertex.normal[1] = n.y;
            vertex.normal[2] = n.z;
        }
        if (mesh->HasTextureCoords(0)) {
            vertex.texCoords[0] = mesh->mTextureCoords[0][v].x;
            vertex.texCoords[1] = 1.0f - mesh->mTextureCoords[0][v].y;
        }
        out.vertices.append(vertex);
    }
    for (unsigned f = 0; f < mesh->mNumFaces; ++f)
        for (unsigned k = 0; k < mesh->mFaces[f].mNumIndices; ++k)
            out.indices.append(mesh->mFaces[f].mIndices[k]);
    if (mesh->mMaterialIndex >= scene->mNumMaterials)
        return out;
    const aiMaterial* material = scene->mMaterials[mesh->mMaterialIndex];
    float shininess = 0, opacity = 0;
    material->Get(AI_MATKEY_SHININESS, shininess);
    material->Get(AI_MATKEY_OPACITY, opacity);
    out.material.shininess = shininess;
    out.material.opacity = opacity;
    if (material->GetTextureCount(aiTextureType_DIFFUSE) == 0) {
        readColours(material, out.material);
        for (int k = 0; k < 3; ++k)
            out.material.refraction[k] = out.material.ambient[k];
        return out;
    }
    out.textures = textureRefs(material, aiTextureType_DIFFUSE, "texture_diffuse", model.directory, true) +
                   textureRefs(material, aiTextureType_SPECULAR, "texture_specular", model.directory, true) +
                   textureRefs(material, aiTextureType_AMBIENT, "texture_reflection", model.directory, true);
    out.material.hasTexture = true;
    return out;
}

QMatrix4x4 toMatrix(const aiMatrix4x4& m)
{
    return QMatrix4x4(m.a1, m.a2, m.a3, m.a4, m.b1, m.b2, m.b3, m.b4, m.c1, m.c2, m.c3, m.c4, m.d1, m.d2, m.d3, m.d4);
}

// The node tree in depth-first order, each node before its children.
int readNodes(ModelData& model, const aiNode* node)
{
    const int index = model.nodes.size();
    model.nodes.append(SkeletonNode{QString::fromUtf8(node->mName.C_Str()), toMatrix(node->mTransformation), {}});
    for (unsigned k = 0; k < node->mNumChildren; ++k) {
        const int child = readNodes(model, node->mChildren[k]);
        model.nodes[index].children.append(child);
    }
    return index;
}

NodeChannel readChannel(const aiNodeAnim* channel)
{
    NodeChannel out;
    out.node = QString::fromUtf8(channel->mNodeName.C_Str());
    for (unsigned k = 0; k < channel->mNumPositionKeys; ++k) {
        const aiVectorKey& key = channel->mPositionKeys[k];
        out.positions.append({key.mTime, QVector3D(key.mValue.x, key.mValue.y, key.mValue.z)});
    }
    for (unsigned k = 0; k < channel->mNumRotationKeys; ++k) {
        const aiQuatKey& key = channel->mRotationKeys[k];
        out.rotations.append({key.mTime, QQuaternion(key.mValue.w, key.mValue.x, key.mValue.y, key.mValue.z)});
    }
    for (unsigned k = 0; k < channel->mNumScalingKeys; ++k) {
        const aiVectorKey& key = channel->mScalingKeys[k];
        out.scalings.append({key.mTime, QVector3D(key.mValue.x, key.mValue.y, key.mValue.z)});
    }
    return out;
}

MeshData skinnedMesh(ModelData& model, const aiMesh* mesh, const aiScene* scene)
{
    MeshData out;
    out.name = QStringLiteral("person");
    const VertexBoneData noBones{{0, 0, 0, 0}, {0, 0, 0, 0}};
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
        const aiVector3D& p = mesh->mVertices[v];
        widen(model, p, false);
        MeshVertex vertex{{p.x, p.y, p.z}, {0, 0, 0}, {0, 0}};
        if (mesh->HasNormals()) {
            vertex.normal[0] = mesh->mNormals[v].x;
            vertex.normal[1] = mesh->mNormals[v].y;
            vertex.normal[2] = mesh->mNormals[v].z;
        }
        if (mesh->HasTextureCoords(0)) {
            vertex.texCoords[0] = mesh->mTextureCoords[0][v].x;
            vertex.texCoords[1] = mesh->mTextureCoords[0][v].y;
        }
        out.vertices.append(vertex);
        out.boneData.append(noBones);
    }
    for (unsigned f = 0; f < mesh->mNumFaces; ++f)
        for (unsigned k = 0; k < mesh->mFaces[f].mNumIndices; ++k)
            out.indices.append(mesh->mFaces[f].mIndices[k]);
    if (mesh->mMaterialIndex < scene->mNumMaterials) {
        const aiMaterial* material = scene->mMaterials[mesh->mMaterialIndex];
        readColours(material, out.material);
        float shininess = 10, opacity = 0;
        material->Get(AI_MATKEY_SHININESS, shininess);
        material->Get(AI_MATKEY_OPACITY, opacity);
        out.material.shininess = shininess;
        out.material.opacity = opacity;
        out.textures = textureRefs(material, aiTextureType_DIFFUSE, "texture_diffuse", model.directory, false) +
                       textureRefs(material, aiTextureType_SPECULAR, "texture_specular", model.directory, false);
    }
    for (unsigned b = 0; b < mesh->mNumBones; ++b) {
        const aiBone* bone = mesh->mBones[b];
        const QString name = QString::fromUtf8(bone->mName.C_Str());
        uint32_t index = 0;
        if (!model.boneMapping.contains(name)) {
            index = uint32_t(model.boneOffsets.size());
            const aiMatrix4x4& m = bone->mOffsetMatrix;
            model.boneOffsets.append(toMatrix(m));
            model.boneMapping.insert(name, index);
        } else {
            index = model.boneMapping.value(name);
        }
        for (unsigned w = 0; w < bone->mNumWeights; ++w) {
            const aiVertexWeight& weight = bone->mWeights[w];
            if (weight.mVertexId >= unsigned(out.boneData.size()))
                continue;
            VertexBoneData& influences = out.boneData[int(weight.mVertexId)];
            for (int k = 0; k < 4; ++k) {
                if (influences.weights[k] == 0.0f) {
                    influences.boneIds[k] = int32_t(index);
                    influences.weights[k] = weight.mWeight;
                    break;
                }
            }
        }
    }
    return out;
}

// Depth first: a node's meshes in order, then its children.
template <typename MakeMesh> void walk(ModelData& model, const aiNode* node, const aiScene* scene, MakeMesh makeMesh)
{
    for (unsigned k = 0; k < node->mNumMeshes; ++k) {
        const unsigned meshIndex = node->mMeshes[k];
        if (meshIndex < scene->mNumMeshes)
            model.meshes.append(makeMesh(model, scene->mMeshes[meshIndex], scene));
    }
    for (unsigned k = 0; k < node->mNumChildren; ++k)
        walk(model, node->mChildren[k], scene, makeMesh);
}

quint32 le32(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData() + offset));
}

} // namespace

int ModelData::triangleCount() const
{
    int count = 0;
    for (const MeshData& mesh : meshes)
        count += mesh.indices.size() / 3;
    return count;
}

QString ModelFile::textureFallback(const QString& path)
{
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return (QStringLiteral("./") + path.mid(cut + 1)).left(1023);
}

ModelFile::MeshImages ModelFile::meshImages(const ModelData& model, const MeshData& mesh)
{
    MeshImages images;
    if (!mesh.material.hasTexture)
        return images;
    // A path the file names with its full path, and that exists there, is taken as it stands.
    const auto file = [&model](const MeshTextureRef& ref) {
        return QFileInfo(ref.path).isAbsolute() && QFileInfo::exists(ref.path)
                   ? ref.path
                   : model.directory + QLatin1Char('/') + ref.path;
    };
    for (const MeshTextureRef& ref : mesh.textures) {
        if (ref.type == QLatin1String("texture_diffuse") && images.diffuse.isEmpty())
            images.diffuse = file(ref);
        else if (ref.type == QLatin1String("texture_reflection") && images.reflection.isEmpty())
            images.reflection = file(ref);
    }
    return images;
}

bool ModelFile::glbFits(const QString& path, QString* why)
{
    const auto refuse = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("cannot be opened"));
    const qint64 size = file.size();
    const QByteArray header = file.read(12);
    if (header.size() < 12 || !header.startsWith("glTF"))
        return refuse(QStringLiteral("no binary glTF header"));
    const quint32 declared = le32(header, 8);
    if (declared > size)
        return refuse(QStringLiteral("header claims %1 bytes, the file has %2").arg(declared).arg(size));
    qint64 offset = 12;
    while (offset < declared) {
        if (!file.seek(offset))
            return refuse(QStringLiteral("chunk header at %1 cannot be read").arg(offset));
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            return refuse(QStringLiteral("chunk header at %1 is cut off").arg(offset));
        const qint64 length = le32(chunk, 0);
        if (offset + 8 + length > declared)
            return refuse(QStringLiteral("chunk at %1 claims %2 bytes beyond the file").arg(offset).arg(length));
        offset += 8 + length;
    }
    return true;
}

namespace {

// What the importer is given at most: a model file of the library is a few megabytes; a file far
// larger, or a text model naming its material for a hundred thousand face groups (the importer's
// time grows with their square), would hold the view for minutes.
constexpr qint64 kMaxModelBytes = qint64(256) << 20;
constexpr int kMaxMaterialSwitches = 10000;

// The importer looks an object line ("o name") up among every object named before, so a text
// model of many objects took the square of their number (300,000 objects: minutes). Beyond this
// many, each object line is read as the group line of the same name ("g name"), which the
// importer turns into an object of that name at once: the same objects, faces and names.
constexpr int kObjectLinesLookedUp = 1000;

// The memory an import may take. The importer's share of a text model grows with what its lines
// make, not with the file's size: each object or group becomes a mesh and a node of its own (some
// kilobytes each: a file of a million one-line objects, 18 MB, took 3.25 GB), each face corner a
// vertex with its normal and texture place, each vertex line a point. Measured on the importer
// with a margin; the bound keeps one model within what a workstation gives the view.
constexpr qint64 kMaxImportBytes = qint64(1) << 30;
constexpr qint64 kImportBytesPerObject = 4096;
constexpr qint64 kImportBytesPerCorner = 160;
constexpr qint64 kImportBytesPerVertexLine = 48;
// Any other format holds its data packed: its import takes a few times the file's size.
constexpr qint64 kImportBytesPerFileByte = 4;

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / double(1 << 20), 'f', 0);
}

// What a text model (.obj) gives the importer: the file's own bytes, or with many object lines
// those bytes with each object line made a group line (empty when the file is given as it is).
struct ObjText
{
    QByteArray rewritten;
};

bool withinLoadBounds(const QString& path, QString* why, ObjText* obj)
{
    const qint64 size = QFileInfo(path).size();
    if (size > kMaxModelBytes) {
        *why = QStringLiteral("%1 bytes, more than %2").arg(size).arg(kMaxModelBytes);
        return false;
    }
    if (!path.endsWith(QLatin1String(".obj"), Qt::CaseInsensitive)) {
        if (size * kImportBytesPerFileByte > kMaxImportBytes) {
            *why = QStringLiteral("%1 bytes would take about %2 MB to read, more than %3 MB")
                       .arg(size)
                       .arg(megabytes(size * kImportBytesPerFileByte), megabytes(kMaxImportBytes));
            return false;
        }
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // the importer says why
    const QByteArray text = file.readAll();
    int switches = 0;
    int objects = 0;
    qint64 groups = 0;  // object and group lines: a mesh each
    qint64 corners = 0; // vertex references of the face lines
    qint64 points = 0;  // vertex, normal and texture lines
    // One pass over the lines: the material switches are counted, the object lines found, and
    // what the import makes of the lines counted.
    QList<int> objectLines;
    for (int at = 0; at < text.size();) {
        int end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        int first = at;
        while (first < end && (text.at(first) == ' ' || text.at(first) == '\t'))
            ++first;
        const char* line = text.constData() + first;
        const int length = end - first;
        if (length >= 6 && std::strncmp(line, "usemtl", 6) == 0 && ++switches > kMaxMaterialSwitches) {
            *why = QStringLiteral("more than %1 material switches (usemtl)").arg(kMaxMaterialSwitches);
            return false;
        }
        const bool spaced = length >= 2 && (line[1] == ' ' || line[1] == '\t');
        if (spaced && line[0] == 'o') {
            ++objects;
            ++groups;
            objectLines.append(first);
        } else if (spaced && line[0] == 'g') {
            ++groups;
        } else if (spaced && line[0] == 'f') {
            // Each run of non-blanks after the keyword is one corner.
            for (int k = 2; k < length; ++k)
                corners +=
                    line[k] != ' ' && line[k] != '\t' && line[k] != '\r' && (line[k - 1] == ' ' || line[k - 1] == '\t');
        } else if (length >= 2 && line[0] == 'v' &&
                   (line[1] == ' ' || line[1] == '\t' || line[1] == 'n' || line[1] == 't')) {
            ++points;
        }
        at = end + 1;
    }
    const qint64 needed =
        groups * kImportBytesPerObject + corners * kImportBytesPerCorner + points * kImportBytesPerVertexLine;
    if (needed > kMaxImportBytes) {
        *why = QStringLiteral("%1 objects and groups, %2 face corners and %3 vertex lines would take about %4 MB "
                              "to read, more than %5 MB")
                   .arg(groups)
                   .arg(corners)
                   .arg(points)
                   .arg(megabytes(needed), megabytes(kMaxImportBytes));
        return false;
    }
    if (objects > kObjectLinesLookedUp) {
        obj->rewritten = text;
        char* data = obj->rewritten.data();
        for (int at : qAsConst(objectLines))
            data[at] = 'g';
    }
    return true;
}

// Serves the importer the rewritten text model in place of the file at its path; every other
// file (materials, textures) from disk as the importer's own file system does.
class RewrittenObjFiles : public Assimp::DefaultIOSystem
{
public:
    RewrittenObjFiles(const std::string& path, QByteArray text) : mPath(path), mText(std::move(text)) {}
    Assimp::IOStream* Open(const char* file, const char* mode) override
    {
        if (file && mPath == file)
            return new Assimp::MemoryIOStream(reinterpret_cast<const uint8_t*>(mText.constData()),
                                              size_t(mText.size()));
        return Assimp::DefaultIOSystem::Open(file, mode);
    }
    bool Exists(const char* file) const override { return (file && mPath == file) || DefaultIOSystem::Exists(file); }

private:
    std::string mPath;
    QByteArray mText;
};

// A vertex that is no finite number would give the model an infinite box and no place in the view.
bool finiteVertices(const aiScene* scene)
{
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            const aiVector3D& p = mesh->mVertices[v];
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                return false;
        }
    }
    return true;
}

// Why the file is not given to the importer (empty: it is, with obj as it is given).
QString refusalBeforeImport(const QString& path, ObjText* obj)
{
    if (!QFileInfo(path).isFile())
        return QStringLiteral("no such file");
    QString why;
    if (path.endsWith(QLatin1String(".glb"), Qt::CaseInsensitive) && !ModelFile::glbFits(path, &why))
        return why;
    if (!withinLoadBounds(path, &why, obj))
        return why;
    return QString();
}

const aiScene* importFile(Assimp::Importer& importer, const QString& path, bool skinned)
{
    const std::string name = path.toStdString();
    ObjText obj;
    const QString why = refusalBeforeImport(path, &obj);
    if (!why.isEmpty()) {
        spdlog::warn("3D model {}: refused ({}); drawn as an empty model", name, why.toStdString());
        return nullptr;
    }
    const std::string file = path.toUtf8().toStdString();
    if (!obj.rewritten.isEmpty())
        importer.SetIOHandler(new RewrittenObjFiles(file, std::move(obj.rewritten))); // owned by the importer
    const aiScene* scene = importer.ReadFile(file.c_str(), skinned ? kSkinnedFlags : kStaticFlags);
    if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !scene->mRootNode) {
        spdlog::warn("3D model {}: ERROR::ASSIMP:: {}; drawn as an empty model", name, importer.GetErrorString());
        return nullptr;
    }
    if (!finiteVertices(scene)) {
        spdlog::warn("3D model {}: refused (a vertex is not a finite number); drawn as an empty model", name);
        return nullptr;
    }
    return scene;
}

} // namespace

QString ModelFile::refusal(const QString& path)
{
    ObjText obj;
    return refusalBeforeImport(path, &obj);
}

const aiScene* ModelFile::importStatic(Assimp::Importer& importer, const QString& path)
{
    return importFile(importer, path, false);
}

ModelData ModelFile::load(const QString& path, const QString& kind)
{
    ModelData model;
    model.kind = kind;
    const bool skinned = kind == QLatin1String("person");
    Assimp::Importer importer;
    const aiScene* scene = importFile(importer, path, skinned);
    if (!scene)
        return model;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    model.directory = slash < 0 ? path : path.left(slash);
    if (skinned) {
        uint32_t baseIndex = 0;
        for (unsigned k = 0; k < scene->mNumMeshes; ++k) {
            const aiMesh* mesh = scene->mMeshes[k];
            MeshEntry entry;
            entry.indexCount = 3 * mesh->mNumFaces;
            entry.baseVertex = model.vertexCount;
            entry.baseIndex = baseIndex;
            entry.materialIndex = mesh->mMaterialIndex;
            baseIndex += entry.indexCount;
            model.vertexCount += mesh->mNumVertices;
            model.entries.append(entry);
        }
        for (unsigned k = 0; k < scene->mNumAnimations; ++k) {
            const aiAnimation* animation = scene->mAnimations[k];
            AnimationClip clip;
            clip.name = QString::fromUtf8(animation->mName.C_Str());
            clip.durationTicks = animation->mDuration;
            clip.ticksPerSecond = animation->mTicksPerSecond != 0 ? animation->mTicksPerSecond : 25.0;
            for (unsigned c = 0; c < animation->mNumChannels; ++c)
                clip.channels.append(readChannel(animation->mChannels[c]));
            model.clips.append(clip);
        }
        readNodes(model, scene->mRootNode);
        model.rootTransform = model.nodes.first().transform.inverted();
        walk(model, scene->mRootNode, scene, skinnedMesh);
    } else {
        walk(model, scene->mRootNode, scene, staticMesh);
    }
    model.boundsMin = model.boxMin;
    model.boundsMax = model.boxMax;
    return model;
}
