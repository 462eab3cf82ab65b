// What one 3D model file holds once read: meshes with their vertices, indices, material and
// texture paths, the bone tables of a skinned ("person") model and its animation clips. Plain
// values made by ModelFile on any thread; the 3D view uploads them to its GL context.
// Positions in the file's own units.
#pragma once
#include <QList>
#include <QMap>
#include <QMatrix4x4>
#include <QPair>
#include <QQuaternion>
#include <QString>
#include <QVector3D>

#include <cstdint>

#pragma pack(push, 1)
// The vertex buffer's layout: 32 bytes.
struct MeshVertex
{
    float position[3];
    float normal[3];
    float texCoords[2];
};
// The bone buffer's layout: 32 bytes; a slot whose weight is exactly 0 is free.
struct VertexBoneData
{
    int32_t boneIds[4];
    float weights[4];
};
#pragma pack(pop)
static_assert(sizeof(MeshVertex) == 32, "the vertex buffer's stride is 32 bytes");
static_assert(sizeof(VertexBoneData) == 32, "the bone buffer's stride is 32 bytes");

// A texture a mesh names: its kind word and its path (after the fallback to "./<name>").
struct MeshTextureRef
{
    QString type; // "texture_diffuse", "texture_specular" or "texture_reflection"
    QString path;
};

struct MeshMaterial
{
    float ambient[4] = {0, 0, 0, 0};
    float diffuse[4] = {0, 0, 0, 0};
    float specular[4] = {0, 0, 0, 0};
    float shininess = 0;
    float opacity = 0;
    float refraction[3] = {0, 0, 0};
    bool hasTexture = false;
};

struct MeshData
{
    QList<MeshVertex> vertices;
    QList<uint32_t> indices; // three per triangle
    QList<MeshTextureRef> textures;
    MeshMaterial material;
    QList<VertexBoneData> boneData; // empty unless skinned
    QString name;                   // "person" for skinned meshes
};

// One mesh of a skinned file, in the file's mesh order.
struct MeshEntry
{
    uint32_t indexCount = 0;
    uint32_t baseVertex = 0;
    uint32_t baseIndex = 0;
    uint32_t materialIndex = 0xFFFFFFFFu;
};

// The keys of one node in one clip (times in ticks, ascending).
struct NodeChannel
{
    QString node;
    QList<QPair<double, QVector3D>> positions;
    QList<QPair<double, QQuaternion>> rotations;
    QList<QPair<double, QVector3D>> scalings;
};

struct AnimationClip
{
    QString name;
    double durationTicks = 0;
    double ticksPerSecond = 25; // a file's 0 means 25
    QList<NodeChannel> channels;
};

// One node of a skinned file's node tree (index 0 the root; children by index).
struct SkeletonNode
{
    QString name;
    QMatrix4x4 transform; // relative to the parent
    QList<int> children;
};

struct ModelData
{
    QString kind;      // the kind word given when loading
    QString directory; // the file's folder (the path itself when it has no "/")
    QList<MeshData> meshes;
    QVector3D boxMin = QVector3D(1e10f, 1e10f, 1e10f);
    QVector3D boxMax = QVector3D(-1e10f, -1e10f, -1e10f);
    QVector3D boundsMin, boundsMax; // zero until a file was read
    // Skinned models.
    QList<MeshEntry> entries;
    uint32_t vertexCount = 0;
    QMap<QString, uint32_t> boneMapping;
    QList<QMatrix4x4> boneOffsets;
    QList<AnimationClip> clips;
    QList<SkeletonNode> nodes;
    QMatrix4x4 rootTransform; // the inverse of the root node's transform

    bool isEmpty() const { return meshes.isEmpty(); }
    int triangleCount() const;
};
