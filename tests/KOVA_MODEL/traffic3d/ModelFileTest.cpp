// The model file loader on the stand-in models the build generates (vehicles within 48 triangles
// and one colour, the two lamp heads with their objects in file order, skinned pedestrians with
// their clips) and on damaged files, each of which gives an empty model instead of a crash or a
// two-gigabyte allocation: missing, truncated, garbage, a lying ".glb" header or chunk.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QtEndian>

#include "KovaTestSupport.h"
#include "LargeModels3D.h"
#include "ModelFile.h"
#include "TexturedModelFiles.h"

namespace model_file_test {

QString standIn(const char* relative)
{
    return QStringLiteral(KOVA_MODELS3D_DIR) + QString::fromUtf8(relative);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = kovatest::tempRoot() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(bytes);
    return path;
}

void putLe32(QByteArray& bytes, int offset, quint32 value)
{
    qToLittleEndian(value, reinterpret_cast<uchar*>(bytes.data() + offset));
}

TEST(ModelFile, StandInVehiclesAreSmallFlatColouredModels)
{
    const char* const vehicles[] = {"/车辆模型/小车/蓝色小车.obj", "/车辆模型/bus/大巴车5.obj", "/_系统模型/suv2/suv.obj",
                                    "/车辆模型/救护车.obj"};
    for (const char* relative : vehicles) {
        const ModelData model = ModelFile::load(standIn(relative), QString());
        SCOPED_TRACE(relative);
        ASSERT_FALSE(model.isEmpty());
        EXPECT_LE(model.triangleCount(), 48);
        EXPECT_FALSE(model.meshes.first().material.hasTexture);
        EXPECT_GT(model.meshes.first().material.diffuse[0] + model.meshes.first().material.diffuse[1] +
                      model.meshes.first().material.diffuse[2],
                  0.0f);
        EXPECT_LT(model.boundsMin.y(), model.boundsMax.y());
    }
}

TEST(ModelFile, LampHeadsKeepTheirObjectsInFileOrder)
{
    struct Case
    {
        const char* relative;
        int meshes;
    };
    for (const Case& c : {Case{"/_系统模型/信号灯/lamp_threeDir.obj", 20}, Case{"/_系统模型/信号灯/行人红灯信号.obj", 5}}) {
        const ModelData model = ModelFile::load(standIn(c.relative), QStringLiteral("Lamp"));
        ASSERT_EQ(model.meshes.size(), c.meshes) << c.relative;
        // Object k's specular colour is k / 100: the mesh order is the file's.
        for (int k = 0; k < model.meshes.size(); ++k)
            EXPECT_NEAR(model.meshes.at(k).material.specular[0], k / 100.0, 1e-4) << c.relative << " mesh " << k;
    }
}

// A text model of many objects is read whole, every object in the file's order with its own
// material; past the number of objects the importer looks names up among, as before it.
TEST(ModelFile, EveryObjectOfATextModelOfManyObjectsIsRead)
{
    for (const int objects : {40, 2500}) {
        SCOPED_TRACE(objects);
        QByteArray materials;
        QByteArray text = "mtllib many.mtl\n";
        for (int k = 0; k < objects; ++k) {
            materials += "newmtl m" + QByteArray::number(k) + "\nKd 0.5 0.5 0.5\nKs " +
                         QByteArray::number(k / 10000.0, 'f', 4) + " 0 0\n";
            text += "o part" + QByteArray::number(k) + "\nv " + QByteArray::number(k) + " 0 0\nv " +
                    QByteArray::number(k) + " 1 0\nv " + QByteArray::number(k) + " 0 1\nusemtl m" +
                    QByteArray::number(k) + "\nf -3 -2 -1\n";
        }
        ASSERT_FALSE(writeFile(QStringLiteral("many.mtl"), materials).isEmpty());
        const QString path = writeFile(QStringLiteral("many-objects.obj"), text);
        const ModelData model = ModelFile::load(path, QString());
        ASSERT_EQ(model.meshes.size(), objects);
        EXPECT_EQ(model.triangleCount(), objects);
        for (int k = 0; k < model.meshes.size(); ++k)
            ASSERT_NEAR(model.meshes.at(k).material.specular[0], k / 10000.0, 1e-5) << "mesh " << k;
        EXPECT_FLOAT_EQ(model.boundsMax.x(), float(objects - 1));
    }
}

// A text model's size says little of what its import takes: a million one-line objects (18 MB)
// took the importer 3.25 GB. What the import would take is told from the file's objects, face
// corners and vertex lines before the importer sees it, and a file past the bound is refused,
// naming what is too large; a file within it loads as before.
TEST(ModelFile, AModelWhoseImportWouldExhaustMemoryIsRefusedNamingWhatIsTooLarge)
{
    QByteArray corners = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    corners.reserve(60 << 20);
    for (int k = 0; k < 2500000; ++k)
        corners += "f 1 2 3\n";
    const QString million = kovatest::tempRoot() + QStringLiteral("/million-objects.obj");
    ASSERT_TRUE(large_models_3d::writeMillionObjects(million));
    struct Case
    {
        QString path;
        const char* named;
    };
    const Case cases[] = {
        {million, "1000000 objects and groups"},
        {writeFile(QStringLiteral("many-corners.obj"), corners), "7500000 face corners"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString& path = c.path;
        const QString why = ModelFile::refusal(path);
        EXPECT_TRUE(why.contains(QLatin1String(c.named))) << why.toStdString();
        EXPECT_TRUE(why.contains(QLatin1String("more than 1024 MB"))) << why.toStdString();
        EXPECT_TRUE(ModelFile::load(path, QString()).isEmpty());
    }
    const QString small = writeFile(QStringLiteral("small.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    EXPECT_TRUE(ModelFile::refusal(small).isEmpty());
    EXPECT_EQ(ModelFile::load(small, QString()).triangleCount(), 1);
}

TEST(ModelFile, StandInPedestriansAreSkinnedWithFiveClips)
{
    const ModelData model = ModelFile::load(standIn("/_系统模型/行人/男性1.glb"), QStringLiteral("person"));
    ASSERT_FALSE(model.isEmpty());
    EXPECT_EQ(model.meshes.first().name, QStringLiteral("person"));
    EXPECT_EQ(model.meshes.first().boneData.size(), model.meshes.first().vertices.size());
    EXPECT_GE(model.boneMapping.size(), 1);
    ASSERT_EQ(model.clips.size(), 5);
    EXPECT_EQ(model.clips.at(4).name, QStringLiteral("walk"));
    EXPECT_EQ(model.entries.size(), model.meshes.size());
    for (const VertexBoneData& bones : model.meshes.first().boneData)
        EXPECT_GT(bones.weights[0], 0.0f); // every vertex hangs on a bone
}

TEST(ModelFile, DamagedFilesGiveAnEmptyModel)
{
    const QByteArray obj = readAll(standIn("/车辆模型/小车/蓝色小车.obj"));
    const QByteArray glb = readAll(standIn("/_系统模型/行人/男性1.glb"));
    ASSERT_FALSE(obj.isEmpty());
    ASSERT_GT(glb.size(), 40);

    QByteArray lyingHeader = glb;
    putLe32(lyingHeader, 8, 0x7fffffffu); // total length far beyond the file
    QByteArray lyingChunk = glb;
    putLe32(lyingChunk, 12, 0x7ffffff0u); // the JSON chunk claims two gigabytes
    QByteArray cutObj = obj.left(obj.indexOf("\nf ") + 6); // cut inside the first face
    cutObj += " 99999\n";
    // A hundred thousand face groups, each naming its material (the importer's time grows with
    // their square): refused before the importer sees the file.
    QByteArray manyMaterials = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (int k = 0; k < 100000; ++k)
        manyMaterials += "usemtl m" + QByteArray::number(k % 7) + "\nf 1 2 3\n";

    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* kind;
    };
    const Case cases[] = {
        {"garbage.obj", QByteArray(300, '\x7f'), ""},
        {"truncated.obj", cutObj, ""},
        {"garbage.glb", QByteArray("not a model at all, not even close"), "person"},
        {"lying-header.glb", lyingHeader, "person"},
        {"lying-chunk.glb", lyingChunk, "person"},
        {"cut.glb", glb.left(glb.size() / 2), "person"},
        {"empty.glb", QByteArray(), ""},
        {"nan-vertex.obj", QByteArray("v nan nan nan\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"), ""},
        {"inf-vertex.obj", QByteArray("v 0 0 0\nv inf 0 0\nv 0 1 0\nf 1 2 3\n"), ""},
        {"many-materials.obj", manyMaterials, ""},
    };
    for (const Case& c : cases) {
        const QString path = writeFile(QString::fromLatin1(c.name), c.bytes);
        ASSERT_FALSE(path.isEmpty());
        const ModelData model = ModelFile::load(path, QString::fromLatin1(c.kind));
        EXPECT_TRUE(model.isEmpty()) << c.name;
        EXPECT_EQ(model.boundsMin, QVector3D()) << c.name;
    }
    EXPECT_TRUE(ModelFile::load(kovatest::tempRoot() + QStringLiteral("/missing.obj"), QString()).isEmpty());
}

TEST(ModelFile, BinaryGltfHeadersAreCheckedAgainstTheFileSize)
{
    const QByteArray glb = readAll(standIn("/_系统模型/行人/woman1.glb"));
    EXPECT_TRUE(ModelFile::glbFits(writeFile(QStringLiteral("fits.glb"), glb)));
    QByteArray longer = glb;
    putLe32(longer, 8, quint32(glb.size() + 1));
    QString why;
    EXPECT_FALSE(ModelFile::glbFits(writeFile(QStringLiteral("one-more.glb"), longer), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(ModelFile::glbFits(writeFile(QStringLiteral("short.glb"), glb.left(11))));
}

TEST(ModelFile, TextureFallbackIsTheLastPathComponent)
{
    struct Case
    {
        const char* stored;
        const char* fallback;
    };
    const Case cases[] = {{"C:\\models\\tex\\wood.png", "./wood.png"}, {"tex/a/b.jpg", "./b.jpg"}, {"plain.png", "./plain.png"}};
    for (const Case& c : cases)
        EXPECT_EQ(ModelFile::textureFallback(QString::fromLatin1(c.stored)), QString::fromLatin1(c.fallback));
    EXPECT_EQ(ModelFile::textureFallback(QString(3000, QLatin1Char('x'))).size(), 1023);
}

// What the loader hands the view's draws: a texture material's diffuse and reflection images as
// files in the model's folder (the first of each kind), with the texture coordinates read; a
// colour material none; a missing image by the name it falls back to; an image named by a full
// path that exists, as it stands.
TEST(ModelFile, TextureMaterialsHandTheirImageFilesToTheDraws)
{
    const QString folder = kovatest::tempRoot() + QStringLiteral("/textured");
    struct Case
    {
        const char* name;
        QString diffuse, reflection;
        bool writeImages;
        QString wantDiffuse, wantReflection; // below the folder; empty: none
    } cases[] = {
        {"both", QStringLiteral("green.bmp"), QStringLiteral("white.bmp"), true, QStringLiteral("green.bmp"),
         QStringLiteral("white.bmp")},
        {"diffuse", QStringLiteral("green.bmp"), QString(), true, QStringLiteral("green.bmp"), QString()},
        {"colour", QString(), QString(), false, QString(), QString()},
        {"missing", QStringLiteral("sub/none.bmp"), QString(), false, QStringLiteral("./none.bmp"), QString()},
    };
    for (const Case& c : cases) {
        const QString path = textured_models::writeSquare(folder, QString::fromLatin1(c.name), c.diffuse,
                                                          c.writeImages ? QColor(Qt::green) : QColor(), c.reflection,
                                                          c.writeImages ? QColor(Qt::white) : QColor());
        ASSERT_FALSE(path.isEmpty()) << c.name;
        const ModelData model = ModelFile::load(path, QString());
        ASSERT_EQ(model.meshes.size(), 1) << c.name;
        const MeshData& mesh = model.meshes.first();
        EXPECT_EQ(mesh.material.hasTexture, !c.diffuse.isEmpty()) << c.name;
        const ModelFile::MeshImages images = ModelFile::meshImages(model, mesh);
        EXPECT_EQ(images.diffuse, c.wantDiffuse.isEmpty() ? QString() : folder + QLatin1Char('/') + c.wantDiffuse)
            << c.name;
        EXPECT_EQ(images.reflection,
                  c.wantReflection.isEmpty() ? QString() : folder + QLatin1Char('/') + c.wantReflection)
            << c.name;
        // The square's corners span the image: u and v from 0 to 1.
        float lowU = 1, highU = 0, lowV = 1, highV = 0;
        for (const MeshVertex& v : mesh.vertices) {
            lowU = std::min(lowU, v.texCoords[0]);
            highU = std::max(highU, v.texCoords[0]);
            lowV = std::min(lowV, v.texCoords[1]);
            highV = std::max(highV, v.texCoords[1]);
        }
        EXPECT_EQ(lowU, 0) << c.name;
        EXPECT_EQ(highU, 1) << c.name;
        EXPECT_EQ(lowV, 0) << c.name;
        EXPECT_EQ(highV, 1) << c.name;
    }
    // A full path that exists is taken as it stands.
    const QString elsewhere = kovatest::tempRoot() + QStringLiteral("/elsewhere.bmp");
    ASSERT_TRUE(textured_models::writeImage(elsewhere, Qt::blue));
    const QString path = textured_models::writeSquare(folder, QStringLiteral("absolute"), elsewhere, QColor());
    const ModelData model = ModelFile::load(path, QString());
    ASSERT_EQ(model.meshes.size(), 1);
    EXPECT_EQ(ModelFile::meshImages(model, model.meshes.first()).diffuse, elsewhere);
}

} // namespace model_file_test
