// The model library's file helpers on a small folder tree: the path of a file straight in a
// folder, and the copy of the first file of a name found in a folder or, failing that, in its
// subfolders depth first; an existing target is never overwritten.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "VynTraffic3DPlugin.h"

namespace model_library_files_test {

void write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ModelLibraryFiles, APathIsMadeOnlyForAFileStraightInAnExistingFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    write(root.filePath("top/car.obj"), "top");
    write(root.filePath("top/deep/bus.obj"), "deep");
    struct Case
    {
        QString folder, name;
        bool found;
    };
    const Case cases[] = {
        {root.filePath("top"), "car.obj", true},
        {root.filePath("top"), "bus.obj", false}, // only in a subfolder
        {root.filePath("top"), "none.obj", false},
        {root.filePath("missing"), "car.obj", false},
        {QString(), "car.obj", false},
    };
    for (const Case& c : cases) {
        const QString path = VynTraffic3DPlugin::findAndConcatenatePath(c.folder, c.name);
        EXPECT_EQ(path.isEmpty(), !c.found) << c.folder.toStdString() << " " << c.name.toStdString();
        if (c.found)
            EXPECT_EQ(path, QFileInfo(c.folder + "/" + c.name).absoluteFilePath());
    }
}

TEST(ModelLibraryFiles, TheFirstFileOfItsNameIsCopiedFromTheFolderOrItsSubfoldersDepthFirst)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    write(root.filePath("lib/a/tree.obj"), "a");
    write(root.filePath("lib/b/c/tree.obj"), "c");
    write(root.filePath("lib/b/lamp.obj"), "lamp");
    write(root.filePath("lib/b/c/d/two_deep.obj"), "two deep");
    write(root.filePath("lib/cone.obj"), "top");
    write(root.filePath("lib/a/cone.obj"), "under");
    struct Case
    {
        const char* name;
        bool copied;
        QByteArray content;
    };
    const Case cases[] = {
        {"cone.obj", true, "top"},          // the folder's own before its subfolders'
        {"tree.obj", true, "a"},            // the first subfolder's, and only that one
        {"two_deep.obj", true, "two deep"}, // three folders down
        {"none.obj", false, QByteArray()},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = root.filePath(QStringLiteral("out%1.obj").arg(k++));
        EXPECT_EQ(VynTraffic3DPlugin::findAndCopyFile(root.filePath("lib"), QString::fromUtf8(c.name), target),
                  c.copied);
        EXPECT_EQ(QFile::exists(target), c.copied);
        EXPECT_EQ(read(target), c.content);
    }
    // An existing target stays as it is, and a missing folder copies nothing.
    const QString taken = root.filePath("taken.obj");
    write(taken, "mine");
    EXPECT_FALSE(VynTraffic3DPlugin::findAndCopyFile(root.filePath("lib"), QStringLiteral("cone.obj"), taken));
    EXPECT_EQ(read(taken), "mine");
    EXPECT_FALSE(VynTraffic3DPlugin::findAndCopyFile(root.filePath("nowhere"), QStringLiteral("cone.obj"),
                                                     root.filePath("x.obj")));
}

} // namespace model_library_files_test
