// The 3D view's model import in a child process: the installed import program gives the model the
// loader gives (the same bytes of the mesh form) and caches it; an importer that hangs or crashes
// is stopped or survived, the model is empty and the file is not tried again until it changes; a
// file that takes longer than the caller's wait is read on in the background; a damaged cache
// entry or mesh form is never believed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

#include "KovaTestSupport.h"
#include "LargeModels3D.h"
#include "ModelFile.h"
#include "ModelImport.h"
#include "ModelMeshForm.h"

namespace model_import_test {

QString standIn(const char* relative)
{
    return QStringLiteral(KOVA_MODELS3D_DIR) + QString::fromUtf8(relative);
}

QString cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/kovari/models3d");
}

// A copy of a stand-in model in a folder of its own (its textures, if any, are not needed).
QString copyOf(const char* relative, const QString& name)
{
    const QString folder = kovatest::tempRoot() + QStringLiteral("/import-") + name;
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + QFileInfo(QString::fromUtf8(relative)).fileName();
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(standIn(relative), path)) << relative;
    return path;
}

// A shell script standing in for the import program: it counts its runs in runsFile, then does
// what body says.
QString fakeImporter(const QString& name, const QString& runsFile, const QByteArray& body)
{
    const QString path = kovatest::tempRoot() + QLatin1Char('/') + name + QStringLiteral(".sh");
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write("#!/bin/sh\necho run >> '" + QFile::encodeName(runsFile) + "'\n" + body + "\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

int runsIn(const QString& runsFile)
{
    QFile file(runsFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
}

class ModelImportTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        ModelImport::resetForTest();
        QDir(cacheFolder()).removeRecursively();
    }
    void TearDown() override { ModelImport::resetForTest(); }
};

TEST_F(ModelImportTest, TheChildGivesWhatTheLoaderGivesAndTheCacheGivesItAgain)
{
    ASSERT_FALSE(ModelImport::program().isEmpty()) << "kovari_model_import is not beside the model library";
    const struct
    {
        const char* relative;
        const char* kind;
    } cases[] = {
        {"/车辆模型/小车/蓝色小车.obj", ""},
        {"/_系统模型/信号灯/lamp_threeDir.obj", "Lamp"},
        {"/_系统模型/行人/男性1.glb", "person"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relative);
        const QString path = standIn(c.relative);
        const QString kind = QString::fromLatin1(c.kind);
        const ModelData direct = ModelFile::load(path, kind);
        ASSERT_FALSE(direct.isEmpty());
        ModelImport::setProgramForTest(QString());
        const ModelData imported = ModelImport::load(path, kind);
        EXPECT_FALSE(imported.isEmpty());
        EXPECT_TRUE(ModelMeshForm::encode(imported) == ModelMeshForm::encode(direct));
        // Read again, the model comes from the cache: an import program that gives nothing is not run.
        const QString runs = kovatest::tempRoot() + QStringLiteral("/cached-runs");
        QFile::remove(runs);
        ModelImport::setProgramForTest(fakeImporter(QStringLiteral("gives-nothing"), runs, "exit 1"));
        const ModelData again = ModelImport::load(path, kind);
        EXPECT_EQ(runsIn(runs), 0);
        EXPECT_TRUE(ModelMeshForm::encode(again) == ModelMeshForm::encode(direct));
    }
}

TEST_F(ModelImportTest, AnImporterThatHangsOrCrashesGivesAnEmptyModelAndIsNotWaitedForAgain)
{
    const struct
    {
        const char* name;
        QByteArray body;
        const char* why;
    } cases[] = {
        {"hangs", "exec sleep 600", "did not finish"},
        {"crashes", "kill -SEGV $$", "crash"},
        {"runs out of memory", "exit 3", "needs more memory than a model may take"},
    };
    ModelImport::setTimeoutForTest(300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString model = copyOf("/车辆模型/小车/蓝色小车.obj", QString::fromLatin1(c.name));
        const QString runs = kovatest::tempRoot() + QStringLiteral("/runs-") + QString::fromLatin1(c.name);
        QFile::remove(runs);
        ModelImport::setProgramForTest(fakeImporter(QString::fromLatin1(c.name), runs, c.body));

        EXPECT_TRUE(ModelImport::load(model, QString()).isEmpty());
        EXPECT_EQ(runsIn(runs), 1);
        EXPECT_TRUE(ModelImport::refusal(model, QString()).contains(QLatin1String(c.why)))
            << ModelImport::refusal(model, QString()).toStdString();
        // The refusal holds for the file as it is: no second wait, in this session or the next
        // (the mark is in the cache folder).
        ModelImport::resetForTest();
        ModelImport::setProgramForTest(fakeImporter(QString::fromLatin1(c.name), runs, c.body));
        ModelImport::setTimeoutForTest(300);
        EXPECT_TRUE(ModelImport::load(model, QString()).isEmpty());
        EXPECT_EQ(runsIn(runs), 1);
        // A file changed since is read again, by the real program now.
        {
            QFile file(model);
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write("\n# changed\n");
        }
        ModelImport::setProgramForTest(QString());
        ModelImport::setTimeoutForTest(0);
        EXPECT_TRUE(ModelImport::refusal(model, QString()).isEmpty());
        EXPECT_FALSE(ModelImport::load(model, QString()).isEmpty());
        ModelImport::setTimeoutForTest(300);
    }
}

// Runs the event loop until ready was called (at most a minute, for a machine under load).
bool waitForReady(bool& called)
{
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(60000);
    while (!called && guard.isActive())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    return called;
}

// The time bound does not bound memory: a file whose import would take more than the loader's
// bound is refused before a child is started for it (the child would exhaust the machine's
// memory within its time), and is remembered as refused, saying why.
TEST_F(ModelImportTest, AFilePastTheMemoryBoundStartsNoChildAndIsRememberedAsRefused)
{
    const QString runs = kovatest::tempRoot() + QStringLiteral("/memory-runs.txt");
    QFile::remove(runs);
    ModelImport::setProgramForTest(fakeImporter(QStringLiteral("memory"), runs, "exit 3"));
    const QString folder = kovatest::tempRoot() + QStringLiteral("/import-memory");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/objects.obj");
    ASSERT_TRUE(large_models_3d::writeMillionObjects(path));
    for (const char* kind : {"", "person"}) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(ModelImport::load(path, QString::fromLatin1(kind)).isEmpty());
        EXPECT_TRUE(ModelImport::refusal(path, QString::fromLatin1(kind)).contains(QLatin1String("more than 1024 MB")));
    }
    EXPECT_EQ(runsIn(runs), 0);
}

// Memory no size tells ahead (a packed format's compressed arrays) is bounded in the child as its
// time is: past the bound the real importer ends at once, and the file is refused as one whose
// import needs more memory (and not waited for again); under the bound the same model is read.
TEST_F(ModelImportTest, AChildPastItsMemoryBoundEndsAndTheFileIsRefusedAsNeedingMore)
{
    QByteArray text;
    for (int k = 0; k < 400; ++k)
        text += "v " + QByteArray::number(k) + " 0 0\nv " + QByteArray::number(k) + " 1 0\n";
    for (int repeat = 0; repeat < 500; ++repeat)
        for (int k = 1; k < 400; ++k)
            text += "f " + QByteArray::number(2 * k - 1) + " " + QByteArray::number(2 * k) + " " +
                    QByteArray::number(2 * k + 1) + "\n";
    const auto write = [&text](const QString& name) {
        const QString folder = kovatest::tempRoot() + QStringLiteral("/import-bound");
        QDir().mkpath(folder);
        QFile file(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return file.fileName();
    };
    ASSERT_FALSE(ModelImport::program().isEmpty());
    const QString bounded = write(QStringLiteral("bounded.obj"));
    EXPECT_TRUE(ModelFile::refusal(bounded).isEmpty()) << "its size tells no need past the loader's bound";
    // Under a sanitizer the importer takes no bound (its shadow memory is past any bound a model
    // is given): only the unbounded read is checked there.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    ModelImport::setChildMegabytesForTest(120);
    EXPECT_TRUE(ModelImport::load(bounded, QString()).isEmpty());
    EXPECT_TRUE(ModelImport::refusal(bounded, QString()).contains(QLatin1String("needs more memory")))
        << ModelImport::refusal(bounded, QString()).toStdString();
    ModelImport::setChildMegabytesForTest(0);
#endif
    const ModelData read = ModelImport::load(write(QStringLiteral("free.obj")), QString());
    EXPECT_EQ(read.triangleCount(), 399 * 500);
}

// The view waits a moment only: a file that takes longer is read on in the background (the same
// file is not started twice meanwhile) and the caller hears when it is in the cache, or refused;
// so does a second caller (another view) that asked for the same file meanwhile.
TEST_F(ModelImportTest, AFileThatTakesLongerThanTheWaitIsReadOnInTheBackground)
{
    const QString real = ModelImport::program();
    ASSERT_FALSE(real.isEmpty());
    const struct
    {
        const char* name;
        QByteArray body;
        bool arrives;
    } cases[] = {
        {"slow", "sleep 1\nexec '" + QFile::encodeName(real) + "' \"$@\"", true},
        {"hangs", "exec sleep 600", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString model =
            copyOf("/车辆模型/小车/蓝色小车.obj", QStringLiteral("background-") + QString::fromLatin1(c.name));
        const QString runs = kovatest::tempRoot() + QStringLiteral("/background-runs-") + QString::fromLatin1(c.name);
        QFile::remove(runs);
        ModelImport::setProgramForTest(
            fakeImporter(QStringLiteral("background-") + QString::fromLatin1(c.name), runs, c.body));
        ModelImport::setTimeoutForTest(c.arrives ? 0 : 1500);
        bool called = false, secondCalled = false;
        const auto ready = [&called] { called = true; };
        EXPECT_TRUE(ModelImport::load(model, QString(), 50, ready).isEmpty());
        EXPECT_TRUE(ModelImport::load(model, QString(), 50, [&secondCalled] { secondCalled = true; }).isEmpty());
        ASSERT_TRUE(waitForReady(called));
        EXPECT_TRUE(secondCalled);
        EXPECT_EQ(runsIn(runs), 1);
        const ModelData after = ModelImport::load(model, QString(), 50, ready);
        EXPECT_EQ(after.isEmpty(), !c.arrives);
        EXPECT_EQ(ModelImport::refusal(model, QString()).isEmpty(), c.arrives);
        if (c.arrives)
            EXPECT_TRUE(ModelMeshForm::encode(after) == ModelMeshForm::encode(ModelFile::load(model, QString())));
        EXPECT_EQ(runsIn(runs), 1);
    }
}

// An import stopped while it goes on in the background (the application's end stops it so, and
// the reset between tests) is no verdict on the file: nothing is marked refused and nobody is
// called; the next load reads the file afresh.
TEST_F(ModelImportTest, ABackgroundImportStoppedUnfinishedLeavesTheFileUnjudged)
{
    const QString real = ModelImport::program();
    ASSERT_FALSE(real.isEmpty());
    const QString model = copyOf("/车辆模型/小车/蓝色小车.obj", QStringLiteral("background-stopped"));
    const QString runs = kovatest::tempRoot() + QStringLiteral("/background-runs-stopped");
    QFile::remove(runs);
    ModelImport::setProgramForTest(fakeImporter(QStringLiteral("background-stopped"), runs, "exec sleep 600"));
    bool called = false;
    EXPECT_TRUE(ModelImport::load(model, QString(), 50, [&called] { called = true; }).isEmpty());
    ModelImport::resetForTest();
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
    EXPECT_TRUE(ModelImport::refusal(model, QString()).isEmpty())
        << ModelImport::refusal(model, QString()).toStdString();
    EXPECT_EQ(runsIn(runs), 1);
    const ModelData read = ModelImport::load(model, QString());
    EXPECT_TRUE(ModelMeshForm::encode(read) == ModelMeshForm::encode(ModelFile::load(model, QString())));
}

TEST_F(ModelImportTest, ADamagedCacheEntryIsReadAgainFromTheModelFile)
{
    const QString model = copyOf("/车辆模型/小车/蓝色小车.obj", QStringLiteral("damaged-cache"));
    const ModelData first = ModelImport::load(model, QString());
    ASSERT_FALSE(first.isEmpty());
    const QStringList forms = QDir(cacheFolder()).entryList({QStringLiteral("*.mesh")}, QDir::Files);
    ASSERT_EQ(forms.size(), 1);
    const QString form = cacheFolder() + QLatin1Char('/') + forms.first();
    QFile file(form);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(file.size() / 2);
    file.write("damage");
    file.close();
    const ModelData again = ModelImport::load(model, QString());
    EXPECT_TRUE(ModelMeshForm::encode(again) == ModelMeshForm::encode(first));
}

TEST(ModelMeshForm, OnlyAWholeFormOfThisLayoutIsRead)
{
    const ModelData model = ModelFile::load(standIn("/_系统模型/行人/男性1.glb"), QStringLiteral("person"));
    ASSERT_FALSE(model.isEmpty());
    const QByteArray form = ModelMeshForm::encode(model);
    ModelData read;
    ASSERT_TRUE(ModelMeshForm::decode(form, read));
    EXPECT_TRUE(ModelMeshForm::encode(read) == form);
    EXPECT_EQ(read.clips.size(), model.clips.size());
    EXPECT_EQ(read.meshes.first().boneData.size(), model.meshes.first().boneData.size());

    QByteArray flipped = form;
    flipped[flipped.size() - 7] = char(flipped.at(flipped.size() - 7) ^ 0x40);
    QByteArray otherLayout = form;
    otherLayout[8] = char(otherLayout.at(8) + 1);
    const struct
    {
        const char* name;
        QByteArray bytes;
    } damaged[] = {
        {"empty", QByteArray()},
        {"foreign", QByteArray("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")},
        {"header only", form.left(48)},
        {"cut off", form.left(form.size() - 1)},
        {"one bit changed", flipped},
        {"another layout", otherLayout},
        {"longer", form + QByteArray(4, '\0')},
    };
    for (const auto& c : damaged) {
        ModelData none;
        QString why;
        EXPECT_FALSE(ModelMeshForm::decode(c.bytes, none, &why)) << c.name;
        EXPECT_FALSE(why.isEmpty()) << c.name;
        EXPECT_TRUE(none.isEmpty()) << c.name;
    }
}

} // namespace model_import_test
