/*
 * Turns a ModelData into one byte array and back: a 56-byte header followed by the payload. encode
 * builds the payload first, because the header carries its length and SHA-1. decode goes the other
 * way, checking magic, layout, record sizes, length and digest in turn before it parses a single
 * model field. The stream holds no field names, so each writing helper and its reading partner
 * must name the same fields in the same order, and a change to one needs the same change in the
 * other and a new kLayout. write and read only add the file handling.
 */
#include "ModelMeshForm.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>

#include <cstring>
#include <type_traits>

namespace {

// Eight characters without a terminating zero, so sizeof(kMagic) is exactly the 8 that
// kHeaderBytes counts.
constexpr char kMagic[8] = {'K', 'O', 'V', 'A', 'M', 'E', 'S', 'H'};
// Raised whenever the payload's layout changes: a form of another layout is read as none.
constexpr quint32 kLayout = 1;
// The magic, the layout, the sizes of the raw records, the payload's length and its SHA-1.
constexpr int kHeaderBytes = 8 + 4 + 4 * 4 + 8 + 20;

// Every stream here must pass through this before its first typed value; a reader with other
// settings would take different bytes for the same field.
QDataStream& configured(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_5_15);
    stream.setByteOrder(QDataStream::LittleEndian);
    // With this setting a float is also streamed as 8 bytes; widening it to double and back loses
    // nothing.
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
    return stream;
}

// Copies the records' memory as it lies, padding included and in the machine's own byte order,
// unlike the streamed fields. Three records of 4 bytes give 12 bytes; an empty list gives an empty
// array.
template <typename T> QByteArray rawOf(const QList<T>& items)
{
    static_assert(std::is_trivially_copyable<T>::value, "raw records only");
    QByteArray bytes;
    bytes.resize(int(items.size() * sizeof(T)));
    // Item by item, since a Qt 5 QList may keep its items apart in memory.
    for (int k = 0; k < items.size(); ++k)
        std::memcpy(bytes.data() + k * sizeof(T), &items.at(k), sizeof(T));
    return bytes;
}

template <typename T> bool fromRaw(const QByteArray& bytes, QList<T>& items)
{
    // A length that is no whole number of records is refused with items untouched: 10 bytes for
    // 4-byte records would leave 2 over.
    if (bytes.size() % int(sizeof(T)) != 0)
        return false;
    const int count = bytes.size() / int(sizeof(T));
    items.clear();
    items.reserve(count);
    for (int k = 0; k < count; ++k) {
        T item;
        std::memcpy(&item, bytes.constData() + k * sizeof(T), sizeof(T));
        items.append(item);
    }
    return true;
}

// A count read from the stream, refused when it exceeds what the rest of the payload could hold
// (each item takes at least one byte).
bool readCount(QDataStream& in, const QByteArray& payload, quint32& count)
{
    in >> count;
    // The position already lies behind the count's own 4 bytes. In a payload of 100 bytes, a count
    // read at 40 leaves 56, so 56 passes and 57 is refused. The stream must run over this same
    // payload from its start.
    return in.status() == QDataStream::Ok && count <= quint32(payload.size() - in.device()->pos());
}

// Field by field: the record's padding holds no defined bytes.
void writeMaterial(QDataStream& out, const MeshMaterial& m)
{
    for (float v : m.ambient)
        out << v;
    for (float v : m.diffuse)
        out << v;
    for (float v : m.specular)
        out << v;
    out << m.shininess << m.opacity;
    for (float v : m.refraction)
        out << v;
    out << m.hasTexture;
}

// Mirrors writeMaterial value for value. It does not look at the stream's status; readPayload does
// so right after the call.
void readMaterial(QDataStream& in, MeshMaterial& m)
{
    for (float& v : m.ambient)
        in >> v;
    for (float& v : m.diffuse)
        in >> v;
    for (float& v : m.specular)
        in >> v;
    in >> m.shininess >> m.opacity;
    for (float& v : m.refraction)
        in >> v;
    in >> m.hasTexture;
}

void writePayload(QDataStream& out, const ModelData& model)
{
    out << model.kind << model.directory << model.boxMin << model.boxMax << model.boundsMin << model.boundsMax;
    out << quint32(model.meshes.size());
    for (const MeshData& mesh : model.meshes) {
        // The three buffers go out as byte arrays, which carry their own length; lists written
        // item by item need the explicit quint32 count in front.
        out << mesh.name << rawOf(mesh.vertices) << rawOf(mesh.indices) << rawOf(mesh.boneData);
        writeMaterial(out, mesh.material);
        out << quint32(mesh.textures.size());
        for (const MeshTextureRef& ref : mesh.textures)
            out << ref.type << ref.path;
    }
    out << rawOf(model.entries) << model.vertexCount << model.boneMapping << model.boneOffsets;
    out << quint32(model.clips.size());
    for (const AnimationClip& clip : model.clips) {
        out << clip.name << clip.durationTicks << clip.ticksPerSecond << quint32(clip.channels.size());
        for (const NodeChannel& channel : clip.channels)
            out << channel.node << channel.positions << channel.rotations << channel.scalings;
    }
    out << quint32(model.nodes.size());
    for (const SkeletonNode& node : model.nodes)
        out << node.name << node.transform << node.children;
    out << model.rootTransform;
}

// Appends to the model's lists as it goes, so the model must come in empty, and after false it may
// be partly filled.
bool readPayload(QDataStream& in, const QByteArray& payload, ModelData& model)
{
    // The stream keeps its first error until it is reset, so one check covers all reads before it.
    const auto ok = [&in] { return in.status() == QDataStream::Ok; };
    in >> model.kind >> model.directory >> model.boxMin >> model.boxMax >> model.boundsMin >> model.boundsMax;
    quint32 meshes = 0;
    if (!ok() || !readCount(in, payload, meshes))
        return false;
    for (quint32 m = 0; m < meshes; ++m) {
        MeshData mesh;
        QByteArray vertices, indices, bones;
        in >> mesh.name >> vertices >> indices >> bones;
        readMaterial(in, mesh.material);
        if (!ok() || !fromRaw(vertices, mesh.vertices) || !fromRaw(indices, mesh.indices) ||
            !fromRaw(bones, mesh.boneData))
            return false;
        quint32 textures = 0;
        if (!readCount(in, payload, textures))
            return false;
        for (quint32 t = 0; t < textures; ++t) {
            MeshTextureRef ref;
            in >> ref.type >> ref.path;
            mesh.textures.append(ref);
        }
        // Catches a failure inside the texture loop before the mesh is taken over.
        if (!ok())
            return false;
        model.meshes.append(mesh);
    }
    QByteArray entries;
    in >> entries >> model.vertexCount >> model.boneMapping >> model.boneOffsets;
    quint32 clips = 0;
    if (!ok() || !fromRaw(entries, model.entries) || !readCount(in, payload, clips))
        return false;
    for (quint32 c = 0; c < clips; ++c) {
        AnimationClip clip;
        quint32 channels = 0;
        in >> clip.name >> clip.durationTicks >> clip.ticksPerSecond;
        if (!ok() || !readCount(in, payload, channels))
            return false;
        for (quint32 k = 0; k < channels; ++k) {
            NodeChannel channel;
            in >> channel.node >> channel.positions >> channel.rotations >> channel.scalings;
            // A failed channel read is noticed at the next status check: that of the following
            // clip or, after the last one, that before the nodes.
            clip.channels.append(channel);
        }
        model.clips.append(clip);
    }
    quint32 nodes = 0;
    if (!ok() || !readCount(in, payload, nodes))
        return false;
    for (quint32 n = 0; n < nodes; ++n) {
        SkeletonNode node;
        in >> node.name >> node.transform >> node.children;
        model.nodes.append(node);
    }
    in >> model.rootTransform;
    // Bytes left over mean that writer and reader disagree about the fields, so they refuse the
    // payload too.
    return ok() && in.atEnd();
}

void putHeader(QDataStream& out, const QByteArray& payload)
{
    // Raw, because streaming a byte array would put a length in front and shift the fixed header
    // offsets.
    out.writeRawData(kMagic, sizeof(kMagic));
    out << kLayout << quint32(sizeof(MeshVertex)) << quint32(sizeof(VertexBoneData)) << quint32(sizeof(uint32_t))
        << quint32(sizeof(MeshEntry)) << quint64(payload.size());
    const QByteArray digest = QCryptographicHash::hash(payload, QCryptographicHash::Sha1);
    out.writeRawData(digest.constData(), digest.size());
}

} // namespace

QByteArray ModelMeshForm::encode(const ModelData& model)
{
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        writePayload(configured(out), model);
    }
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        putHeader(configured(out), payload);
    }
    return bytes + payload;
}

// The model is assigned only after every check has passed; on any refusal the caller's model stays
// as it was.
bool ModelMeshForm::decode(const QByteArray& bytes, ModelData& model, QString* why)
{
    const auto refuse = [why](const char* text) {
        if (why)
            *why = QString::fromLatin1(text);
        return false;
    };
    // The size is tested first, so the magic comparison and the header reads stay inside the
    // bytes.
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.constData(), kMagic, sizeof(kMagic)) != 0)
        return refuse("not a mesh form");
    QDataStream header(bytes.left(kHeaderBytes));
    configured(header).skipRawData(sizeof(kMagic));
    quint32 layout = 0, vertex = 0, bone = 0, index = 0, entry = 0;
    quint64 length = 0;
    header >> layout >> vertex >> bone >> index >> entry >> length;
    if (layout != kLayout || vertex != sizeof(MeshVertex) || bone != sizeof(VertexBoneData) ||
        index != sizeof(uint32_t) || entry != sizeof(MeshEntry))
        return refuse("a mesh form of another layout");
    const QByteArray payload = bytes.mid(kHeaderBytes);
    if (quint64(payload.size()) != length)
        return refuse("the payload is cut off or too long");
    // The digest is the header's last 20 bytes, from offset 36 to 55.
    if (QCryptographicHash::hash(payload, QCryptographicHash::Sha1) != bytes.mid(kHeaderBytes - 20, 20))
        return refuse("the payload does not match its digest");
    ModelData read;
    // A stream of its own over the payload, so that positions count from 0 as readCount needs.
    QDataStream in(payload);
    if (!readPayload(configured(in), payload, read))
        return refuse("the payload does not read as a model");
    model = read;
    return true;
}

bool ModelMeshForm::write(const QString& path, const ModelData& model)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = encode(model);
    // A short write skips the commit, and without a commit QSaveFile leaves an existing file at
    // path unchanged.
    return file.write(bytes) == bytes.size() && file.commit();
}

bool ModelMeshForm::read(const QString& path, ModelData& model, QString* why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (why)
            *why = QStringLiteral("cannot be opened");
        return false;
    }
    // Checked before readAll, so a larger file is never loaded into memory; one of exactly
    // kMaxBytes still passes.
    if (file.size() > kMaxBytes) {
        if (why)
            *why = QStringLiteral("%1 bytes, more than %2").arg(file.size()).arg(kMaxBytes);
        return false;
    }
    return decode(file.readAll(), model, why);
}
