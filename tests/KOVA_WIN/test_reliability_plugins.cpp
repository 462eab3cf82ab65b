// Plug-in faults stay the plug-in's: a factory or init() that throws skips that plug-in with one
// message naming it, and looking at a folder's candidates never loads them (a library whose static
// initializer throws would end the program). A library file cut short is refused from its
// headers, and one that crashes or aborts while it loads or initialises ends only its probe, a
// child process: the plug-in is skipped with a message naming it and why.
#include <gtest/gtest.h>

#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaPluginFile.h"
#include "KovaScriptedDialogs.h"
#include "KovaTestSupport.h"
#include "PluginManager.h"
#include "PluginTestSupport.h"

namespace {

QString brokenPluginPath(const QString& baseName)
{
    return QStringLiteral(KOVA_TEST_PLUGIN_DIR "/../testplugins_broken/") + baseName + QStringLiteral(".so");
}

class ReliabilityPluginTest : public kovatest::Test
{
protected:
    void SetUp() override { KovaDialogService::setInstance(&mDialogs); }
    void TearDown() override
    {
        mManager.releasePlugins(); // the manager's destructor leaves loaded plug-ins to its caller
        KovaDialogService::setInstance(nullptr);
    }
    QStringList told() const
    {
        QStringList texts;
        for (const KovaDialogRequest& request : mDialogs.asked())
            texts << request.text;
        return texts;
    }

    KovaScriptedDialogs mDialogs;
    kovatest::PluginHost mHost;
    PluginManager mManager;
};

TEST_F(ReliabilityPluginTest, CandidatesAreListedWithoutLoadingThem)
{
    // The folder holds a library whose static initializer throws: loading it would end this test.
    const QString folder = QFileInfo(brokenPluginPath(QStringLiteral("KovaThrowingStatic"))).absolutePath();
    mManager.listCppPlugins(folder);
    EXPECT_EQ(mManager.mhPluginFile.keys(),
              QStringList({"KovaCrashingInit", "KovaThrowingFactory", "KovaThrowingInit", "KovaThrowingStatic"}));
    // A library without the exports is not a candidate.
    mManager.mhPluginFile.clear();
    mManager.listCppPlugins(QFileInfo(kovatest::testPluginPath(QStringLiteral("KovaNoExports"))).absolutePath());
    EXPECT_FALSE(mManager.mhPluginFile.contains(QStringLiteral("KovaNoExports")));
    EXPECT_TRUE(mManager.mhPluginFile.contains(QStringLiteral("KovaProbe")));
    EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
}

TEST_F(ReliabilityPluginTest, AFactoryOrInitThatThrowsSkipsThePluginWithOneMessage)
{
    for (const char* name : {"KovaThrowingFactory", "KovaThrowingInit"}) {
        SCOPED_TRACE(name);
        const QString path = brokenPluginPath(QLatin1String(name));
        mDialogs.clear();
        EXPECT_EQ(mManager.loadCppPlugin(path), nullptr);
        EXPECT_EQ(gpKovaPlugin, nullptr);
        EXPECT_TRUE(mManager.pluginTable().isEmpty());
        ASSERT_EQ(told().size(), 1);
        EXPECT_TRUE(told().first().contains(QLatin1String(name))) << told().first().toStdString();
        EXPECT_TRUE(told().first().contains(QStringLiteral("refused"))) << told().first().toStdString();
        // Tried again in the same run: skipped again, not named again.
        EXPECT_EQ(mManager.loadCppPlugin(path), nullptr);
        EXPECT_EQ(told().size(), 1);
    }
    // A good plug-in still loads beside them.
    EXPECT_NE(mManager.loadCppPlugin(kovatest::testPluginPath(QStringLiteral("KovaProbe"))), nullptr);
}

// A copy of a library cut to its first `size` bytes (negative: that many bytes fewer).
QString cutCopy(const QString& library, qint64 size)
{
    QFile in(library);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray image = in.readAll();
    const QString folder = kovatest::freshFolder(kovatest::tempRoot() + QStringLiteral("/cut"));
    const QString path = folder + QStringLiteral("/KovaCut.so");
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(image.left(int(size >= 0 ? size : image.size() + size)));
    return path;
}

// In an instrumented build the sanitizer's runtime would catch the probe child's fatal signal and
// end it with an exit code of its own: the child is told to leave the signals alone, so that its
// crash reaches the parent as the signal it is.
struct ChildSignalsUnhandled
{
    ChildSignalsUnhandled()
    {
        for (const char* name : {"ASAN_OPTIONS", "TSAN_OPTIONS"}) {
            if (qEnvironmentVariableIsSet(name)) {
                mSaved.append({name, qgetenv(name)});
                qputenv(name, qgetenv(name) + ":handle_segv=0:handle_sigbus=0:handle_abort=0");
            }
        }
    }
    ~ChildSignalsUnhandled()
    {
        for (const auto& saved : mSaved)
            qputenv(saved.first, saved.second);
    }
    QList<QPair<const char*, QByteArray>> mSaved;
};

TEST_F(ReliabilityPluginTest, ALibraryThatCrashesAbortsOrIsCutShortIsSkippedWithItsNameAndWhy)
{
    const ChildSignalsUnhandled childSignals;
    const QString probe = kovatest::testPluginPath(QStringLiteral("KovaProbe"));
    const qint64 whole = QFileInfo(probe).size();
    struct Case
    {
        const char* what;
        QString path;
        QStringList why; // parts of the reason
    };
    const Case cases[] = {
        {"init() writes through null",
         brokenPluginPath(QStringLiteral("KovaCrashingInit")),
         {QStringLiteral("signal 11 (Segmentation fault) in its init()")}},
        {"static initializer throws",
         brokenPluginPath(QStringLiteral("KovaThrowingStatic")),
         {QStringLiteral("signal 6 (Aborted) while the library was loaded"),
          QStringLiteral("static initializer refused")}},
        {"cut to half", cutCopy(probe, whole / 2), {QStringLiteral("cut short")}},
        {"last byte missing", cutCopy(probe, -1), {QStringLiteral("cut short")}},
        {"only the ELF header", cutCopy(probe, 64), {QStringLiteral("do not lie inside the file")}},
        {"ten bytes", cutCopy(probe, 10), {QStringLiteral("fewer than an ELF header")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mDialogs.clear();
        testing::internal::CaptureStdout();
        EXPECT_EQ(mManager.loadCppPlugin(c.path), nullptr);
        const QString printed = QString::fromUtf8(testing::internal::GetCapturedStdout().c_str());
        EXPECT_EQ(gpKovaPlugin, nullptr);
        EXPECT_TRUE(mManager.pluginTable().isEmpty());
        ASSERT_EQ(told().size(), 1);
        EXPECT_TRUE(told().first().contains(QFileInfo(c.path).fileName())) << told().first().toStdString();
        for (const QString& part : c.why) {
            EXPECT_TRUE(told().first().contains(part)) << told().first().toStdString();
            EXPECT_TRUE(printed.contains(part)) << printed.toStdString();
        }
    }
    // This process lived through them all, and a sound plug-in still loads and initialises here
    // (its probe ran init() in the child).
    const int initsBefore = kovatest::probeLogOf(probe).count(QStringLiteral("init KovaProbe"));
    KovaPlugin* plugin = mManager.loadCppPlugin(probe);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->name(), QStringLiteral("KovaProbe"));
    EXPECT_EQ(kovatest::probeLogOf(probe).count(QStringLiteral("init KovaProbe")), initsBefore + 1);
}

// The file check on its own: a whole library passes; cut anywhere, or not a library of this
// machine, it is refused with the reason.
TEST(PluginLibraryFileTest, AWholeLibraryPassesAndEveryCutOrForeignFileIsRefused)
{
    QFile file(kovatest::testPluginPath(QStringLiteral("KovaProbe")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray image = file.readAll();
    EXPECT_EQ(KovaPluginFile::libraryFault(image), QString());

    QByteArray thirtyTwoBit = image;
    thirtyTwoBit[4] = 1; // EI_CLASS: ELFCLASS32
    QByteArray executable = image;
    executable[16] = 2; // e_type: ET_EXEC
    QByteArray foreign = image;
    foreign[18] = 40; // e_machine: ARM
    struct Case
    {
        const char* what;
        QByteArray bytes;
        const char* why;
    };
    const Case cases[] = {
        {"empty", QByteArray(), "fewer than an ELF header"},
        {"text", QByteArray(100, 'x'), "not an ELF object"},
        {"32-bit", thirtyTwoBit, "not a 64-bit"},
        {"executable", executable, "not a shared library"},
        {"other machine", foreign, "another machine"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(KovaPluginFile::libraryFault(c.bytes).contains(QLatin1String(c.why)))
            << c.what << ": " << KovaPluginFile::libraryFault(c.bytes).toStdString();
    // Every cut, from the first byte past the header to one byte short, is found.
    for (int size = 64; size < image.size(); size += std::max(1, image.size() / 97))
        EXPECT_FALSE(KovaPluginFile::libraryFault(image.left(size)).isEmpty()) << size;
    EXPECT_FALSE(KovaPluginFile::libraryFault(image.left(image.size() - 1)).isEmpty());
    EXPECT_FALSE(KovaPluginFile::libraryFileFault(kovatest::tempRoot() + QStringLiteral("/missing.so")).isEmpty());
}

} // namespace
