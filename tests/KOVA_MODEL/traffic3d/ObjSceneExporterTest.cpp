// The OBJ export of the 3D scene, read back with assimp: model placements baked into the vertices
// (normals turned with them, texture coordinates as the model file has them), one copy of every
// mesh and a material of its own per placement, textures copied once beside the file and named
// by file name, textured road triangles laid out in metres, a texture of an earlier export
// replaced, a model file that does not read leaving the rest written, and a folder that cannot be
// made failing the export.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>

#include "KovaTestSupport.h"
#include "ObjSceneExporter.h"

namespace obj_export_test {

// A unit quad in x-z facing +x by its normals, textured by "tex.png" beside it.
QString writeQuadModel()
{
    const QString folder = kovatest::tempRoot() + QStringLiteral("/quad");
    QDir().mkpath(folder);
    QFile obj(folder + QStringLiteral("/quad.obj"));
    EXPECT_TRUE(obj.open(QIODevice::WriteOnly));
    obj.write("mtllib quad.mtl\no quad\nusemtl skin\n"
              "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\n"
              "vt 0.25 0.2\nvt 1 0\nvt 1 1\nvt 0 1\nvn 1 0 0\n"
              "f 1/1/1 2/2/1 3/3/1\nf 1/1/1 3/3/1 4/4/1\n");
    QFile mtl(folder + QStringLiteral("/quad.mtl"));
    EXPECT_TRUE(mtl.open(QIODevice::WriteOnly));
    mtl.write("newmtl skin\nKd 0.5 0.5 0.5\nmap_Kd tex.png\n");
    QImage texture(4, 4, QImage::Format_RGB32);
    texture.fill(Qt::red);
    EXPECT_TRUE(texture.save(folder + QStringLiteral("/tex.png")));
    return folder + QStringLiteral("/quad.obj");
}

QString exportFolder()
{
    return kovatest::tempRoot() + QStringLiteral("/export/");
}

const aiScene* readBack(Assimp::Importer& importer)
{
    const aiScene* scene = importer.ReadFile((exportFolder() + ObjSceneExporter::fileName()).toUtf8().constData(), 0);
    EXPECT_TRUE(scene) << importer.GetErrorString();
    return scene;
}

QString textureOf(const aiScene* scene, unsigned materialIndex)
{
    aiString file;
    if (scene->mMaterials[materialIndex]->GetTexture(aiTextureType_DIFFUSE, 0, &file) != AI_SUCCESS)
        return QString();
    return QString::fromUtf8(file.C_Str());
}

aiVector3D minimum(const aiMesh* mesh)
{
    aiVector3D low(1e30f, 1e30f, 1e30f);
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
        low.x = std::min(low.x, mesh->mVertices[v].x);
        low.y = std::min(low.y, mesh->mVertices[v].y);
        low.z = std::min(low.z, mesh->mVertices[v].z);
    }
    return low;
}

TEST(ObjSceneExport, PlacementsAreBakedIntoCopiesWithTheirOwnMaterials)
{
    const QString model = writeQuadModel();
    QMatrix4x4 moved;
    moved.translate(10, 0, 5);
    QMatrix4x4 turned;
    turned.rotate(90, 0, 1, 0);
    ObjSceneExporter exporter(2); // two scene pixels a world unit
    exporter.add(ObjExportPart::model(model, QMatrix4x4()));
    exporter.add(ObjExportPart::model(model, moved));
    exporter.add(ObjExportPart::model(model, turned));
    const QString missing = kovatest::tempRoot() + QStringLiteral("/missing.obj");
    exporter.add(ObjExportPart::model(missing, moved));
    exporter.add(ObjExportPart::model(missing, turned));
    ASSERT_TRUE(exporter.write(exportFolder()));
    EXPECT_EQ(exporter.leftOut(), QStringList{missing}) << "the file that did not read is named, once";

    Assimp::Importer importer;
    const aiScene* scene = readBack(importer);
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->mNumMeshes, 3u) << "one copy per readable placement";
    QStringList materials;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        ASSERT_EQ(mesh->mNumFaces, 2u);
        aiString name;
        scene->mMaterials[mesh->mMaterialIndex]->Get(AI_MATKEY_NAME, name);
        materials << QString::fromUtf8(name.C_Str());
        EXPECT_EQ(textureOf(scene, mesh->mMaterialIndex), QStringLiteral("tex.png")) << "named beside the file";
        // The file's own texture coordinates come back (the view reads them flipped).
        bool found = false;
        for (unsigned v = 0; v < mesh->mNumVertices && mesh->HasTextureCoords(0); ++v)
            found |= std::abs(mesh->mTextureCoords[0][v].x - 0.25f) < 1e-5f &&
                     std::abs(mesh->mTextureCoords[0][v].y - 0.2f) < 1e-5f;
        EXPECT_TRUE(found) << m;
    }
    materials.removeDuplicates();
    EXPECT_EQ(materials.size(), 3) << "each copy keeps a material of its own";
    EXPECT_TRUE(QFileInfo::exists(exportFolder() + QStringLiteral("tex.png")));

    // Scene pixels: the moved copy starts at (10, 0, 5) world units times 2; the turned one lies
    // at -x and its normal turned from +x to -z.
    const aiVector3D moveLow = minimum(scene->mMeshes[1]);
    EXPECT_NEAR(moveLow.x, 20, 1e-4);
    EXPECT_NEAR(moveLow.z, 10, 1e-4);
    const aiMesh* turnedMesh = scene->mMeshes[2];
    ASSERT_TRUE(turnedMesh->HasNormals());
    EXPECT_NEAR(turnedMesh->mNormals[0].x, 0, 1e-5);
    EXPECT_NEAR(turnedMesh->mNormals[0].z, -1, 1e-5);
    EXPECT_NEAR(minimum(turnedMesh).x, 0, 1e-4);
    EXPECT_NEAR(minimum(scene->mMeshes[0]).x, 0, 1e-4);
    EXPECT_NEAR(scene->mMeshes[0]->mNormals[0].x, 1, 1e-5);
}

TEST(ObjSceneExport, RoadTrianglesAreTexturedInMetresAndAnOldTextureIsReplaced)
{
    const QString texture = kovatest::tempRoot() + QStringLiteral("/road.tif");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::gray);
    ASSERT_TRUE(image.save(texture, "PNG"));
    QDir().mkpath(exportFolder());
    QFile old(exportFolder() + QStringLiteral("road.tif"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier export");
    old.close();

    const QVector3D grey(0.3f, 0.3f, 0.3f);
    QVector<ColouredVertex> triangle = {{{1, 0, 1}, {0, 1, 0}, {0, 0, 0}},
                                        {{4, 0, 1}, {0, 1, 0}, {0, 0, 0}},
                                        {{1, 0, 3}, {0, 1, 0}, {0, 0, 0}},
                                        {{9, 9, 9}, {0, 1, 0}, {0, 0, 0}}}; // a cut-off triangle
    ObjExportPart road = ObjExportPart::colouredTriangles(QStringLiteral("road"), triangle, grey);
    road.texture = texture;
    road.textureMetresU = 30;
    road.textureMetresV = 20;
    road.metresPerWorld = 10;
    ObjSceneExporter exporter(1);
    exporter.add(road);
    exporter.add(ObjExportPart::colouredTriangles(QStringLiteral("lines"), {}, QVector3D(1, 1, 1)));
    exporter.add(
        ObjExportPart::colouredTriangles(QStringLiteral("walls"), triangle.mid(0, 3), QVector3D(0.2f, 0.3f, 0.1f)));
    ASSERT_TRUE(exporter.write(exportFolder()));
    EXPECT_EQ(exporter.materialCount(), 0) << "handed over to the scene written";

    QFile copied(exportFolder() + QStringLiteral("road.tif"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_NE(copied.readAll(), QByteArray("an earlier export"));
    Assimp::Importer importer;
    const aiScene* scene = readBack(importer);
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->mNumMeshes, 2u) << "the empty list leaves no faces to read back";
    const aiMesh* mesh = scene->mMeshes[0];
    EXPECT_EQ(mesh->mNumFaces, 1u) << "whole triangles only";
    EXPECT_EQ(textureOf(scene, mesh->mMaterialIndex), QStringLiteral("road.tif"));
    ASSERT_TRUE(mesh->HasTextureCoords(0));
    float maxU = 0, maxV = 0;
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
        maxU = std::max(maxU, mesh->mTextureCoords[0][v].x);
        maxV = std::max(maxV, mesh->mTextureCoords[0][v].y);
    }
    EXPECT_NEAR(maxU, 1, 1e-5) << "3 world units of 10 m over 30 m";
    EXPECT_NEAR(maxV, 1, 1e-5) << "2 world units of 10 m over 20 m";
    aiColor3D colour;
    scene->mMaterials[scene->mMeshes[1]->mMaterialIndex]->Get(AI_MATKEY_COLOR_DIFFUSE, colour);
    EXPECT_NEAR(colour.g, 0.3f, 1e-4);
}

// A part that brings its own image and texture coordinates (a toll lane's icon): the image is
// written under the part's file name as PNG, the material names it, and the coordinates are kept
// with v mirrored for the file; a part without an image stays flat-coloured.
TEST(ObjSceneExport, AnImageOfTheSceneIsWrittenBesideTheFileWithItsOwnCoordinates)
{
    QDir(exportFolder()).removeRecursively();
    QImage icon(6, 4, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    const QVector<ColouredVertex> triangle = {
        {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}, {{2, 0, 0}, {0, 1, 0}, {0, 0, 0}}, {{0, 0, 2}, {0, 1, 0}, {0, 0, 0}}};
    const QVector<float> given = {0.1f, 0.2f, 0.9f, 0.25f, 0.15f, 0.8f};
    const QVector3D green(0.121f, 0.537f, 0.349f);
    ObjExportPart iconed = ObjExportPart::colouredTriangles(QStringLiteral("toll_lane"), triangle, green);
    iconed.texture = QStringLiteral("0image.png");
    iconed.texCoords = given;
    iconed.image = icon;
    ObjSceneExporter exporter(1);
    exporter.add(iconed);
    exporter.add(ObjExportPart::colouredTriangles(QStringLiteral("toll_lane"), triangle, green));
    ASSERT_TRUE(exporter.write(exportFolder()));

    const QImage written(exportFolder() + QStringLiteral("0image.png"));
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), icon.size());
    EXPECT_EQ(written.pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_FALSE(QFileInfo::exists(exportFolder() + QStringLiteral("1image.png")));
    Assimp::Importer importer;
    const aiScene* scene = readBack(importer);
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->mNumMeshes, 2u);
    const aiMesh* mesh = scene->mMeshes[0];
    EXPECT_EQ(textureOf(scene, mesh->mMaterialIndex), QStringLiteral("0image.png"));
    ASSERT_TRUE(mesh->HasTextureCoords(0));
    ASSERT_EQ(mesh->mNumVertices, 3u);
    // The reader may order the corners its own way: each corner's coordinates go with its place.
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
        const int corner = mesh->mVertices[v].x > 1 ? 1 : (mesh->mVertices[v].z > 1 ? 2 : 0);
        EXPECT_NEAR(mesh->mTextureCoords[0][v].x, given.at(2 * corner), 1e-5) << corner;
        EXPECT_NEAR(mesh->mTextureCoords[0][v].y, 1 - given.at(2 * corner + 1), 1e-5) << corner;
    }
    const aiMesh* plain = scene->mMeshes[1];
    EXPECT_TRUE(textureOf(scene, plain->mMaterialIndex).isEmpty());
    aiColor3D colour;
    scene->mMaterials[plain->mMaterialIndex]->Get(AI_MATKEY_COLOR_DIFFUSE, colour);
    EXPECT_NEAR(colour.g, green.y(), 1e-4);
}

// A file where the export folder should be: nothing is written and the reason is given.
TEST(ObjSceneExport, AFolderThatCannotBeMadeFailsTheExport)
{
    const QString blocked = kovatest::tempRoot() + QStringLiteral("/blocked");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ObjSceneExporter exporter(1);
    exporter.add(ObjExportPart::colouredTriangles(QStringLiteral("lines"), {}, QVector3D(1, 1, 1)));
    QString why;
    EXPECT_FALSE(exporter.write(blocked + QStringLiteral("/Export3D/"), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(blocked + QStringLiteral("/Export3D/combined_model.obj")));
}

// The scene is built whole and the exporter makes its text whole before it writes the file: a
// scene that would take more than the export may take is refused before anything is built, saying
// so, and no file is written; the same scene within the bound is written.
TEST(ObjSceneExport, ASceneThatWouldTakeMoreThanTheBoundIsRefusedBeforeItIsBuilt)
{
    const QString quad = writeQuadModel();
    const QString target = exportFolder();
    QDir(target).removeRecursively();
    const auto exportWithin = [&quad, &target](qint64 maxBytes, QString* why) {
        ObjSceneExporter exporter(1, maxBytes);
        QMatrix4x4 matrix;
        for (int k = 0; k < 20; ++k) {
            matrix.translate(2, 0, 0);
            exporter.add(ObjExportPart::model(quad, matrix));
        }
        return exporter.write(target, why);
    };
    QString why;
    EXPECT_FALSE(exportWithin(8 << 10, &why));
    EXPECT_TRUE(why.contains(QLatin1String("would take about")) && why.contains(QLatin1String("more than 8 KB")))
        << why.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target + ObjSceneExporter::fileName()));
    EXPECT_TRUE(exportWithin(ObjSceneExporter::kMaxExportBytes, &why)) << why.toStdString();
    Assimp::Importer importer;
    const aiScene* scene = readBack(importer);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->mNumMeshes, 20u);
}

} // namespace obj_export_test
