// Start of the window library through its exported C functions, resolved by name from the
// library file the way a native host does, and the library's own loader.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QMainWindow>
#include <QPointer>
#include <QSaveFile>

#include <spdlog/sinks/null_sink.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "FileHelper.h"
#include "GuiInterface.h"
#include "KOVA.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaLauncher.h"
#include "KovaPlatform.h"
#include "KovaTestSupport.h"
#include "KovaWinEntry.h"

namespace {
// Starts the library through functions looked up by name at run time and checks the window that
// comes back. In the fixture's tests, entry() turns a symbol into a function pointer, and the
// widget that call returns goes through keep(), which stores it for deletion and hands it back as
// a KOVA. A test that starts several windows deletes the stored one before the next start, because
// keep() has room for one only. The logger, language and tracing tests need no window; they call
// the library directly and change process-wide state such as the default logger.
class ExportsTest : public kovatest::Test
{
protected:
    // Runs after a failed assertion too, so a test that stops early still loses its window; after
    // a normal delete the pointer is null and this does nothing.
    ~ExportsTest() override { delete mWindow.data(); }

    // An export of the window library file next to the test program.
    template <typename Fn> Fn entry(const char* symbol)
    {
        // Destroying a QLibrary object does not unload the library, so the returned pointer stays
        // valid after this local is gone.
        QLibrary library(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                         KovaPlatform::sharedLibraryFileName(QStringLiteral("KOVA_WIN")));
        // ASSERT macros work only in functions returning void, hence EXPECT here; the caller has
        // to check the result for null before calling it.
        EXPECT_TRUE(library.load()) << qPrintable(library.errorString());
        // The cast is unchecked: Fn must match the export's real signature.
        auto fn = reinterpret_cast<Fn>(library.resolve(symbol));
        EXPECT_NE(fn, nullptr) << symbol;
        return fn;
    }

    // "config.json" of the base folder holding one marker key.
    static void writeConfigFile()
    {
        QSaveFile file(FileHelper::appDir() + QStringLiteral("config.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"__marker": "from the file"})");
        // QSaveFile puts the file in place only on commit. A failed assertion leaves this helper
        // alone, and the calling test runs on.
        ASSERT_TRUE(file.commit());
    }

    // Stores the widget before the cast, so one that is not a KOVA yields null here but is still
    // deleted with the fixture.
    KOVA* keep(QWidget* window)
    {
        mWindow = window;
        return qobject_cast<KOVA*>(window);
    }

    QPointer<QWidget> mWindow;
};
} // namespace

TEST_F(ExportsTest, ClassFactoryShowsMaximisedOnlyWhenAsked)
{
    auto classFactoryFn = entry<QWidget* (*)(bool)>("classFactory");
    ASSERT_NE(classFactoryFn, nullptr);
    for (bool show : {false, true}) {
        SCOPED_TRACE(show);
        KOVA* window = keep(classFactoryFn(show));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->isVisible(), show);
        EXPECT_EQ(window->isMaximized(), show);
        // On the second pass this also shows that the global interface follows the new window and
        // not the one deleted before.
        EXPECT_EQ(gpKovaInterface->guiInterface()->mainWindow(), window);
        delete mWindow.data();
    }
}

TEST_F(ExportsTest, ClassFactoryWithConfigTakesAJsonObjectElseReadsTheConfigurationFile)
{
    // Written before the first start, so that the missing marker below proves the file was ignored
    // and not merely absent.
    writeConfigFile();
    auto withConfig = entry<KOVA* (*)(const char*)>("classFactoryWithConfig");
    ASSERT_NE(withConfig, nullptr);

    KOVA* window = keep(withConfig(R"({"__workerkey": "12", "__simuafterload": false})"));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->config().value(QStringLiteral("__workerkey")).toString(), QStringLiteral("12"));
    EXPECT_FALSE(window->config().contains(QStringLiteral("__marker"))) << "no file is read for a given object";
    delete mWindow.data();

    // Valid JSON that is an array, malformed JSON and a null pointer all have to fall back to the
    // file.
    const char* notAnObject[] = {"[1, 2, 3]", "{ broken", nullptr};
    for (const char* text : notAnObject) {
        SCOPED_TRACE(text ? text : "null");
        window = keep(withConfig(text));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->config().value(QStringLiteral("__marker")).toString(), QStringLiteral("from the file"));
        delete mWindow.data();
    }
}

TEST_F(ExportsTest, ArgumentsReachTheWindowAndTheFilePathFactoryPassesProgramAndFile)
{
    writeConfigFile();
    QByteArray program("/opt/kovari/kovari");
    QByteArray netFile("/data/net.kova");
    // Laid out as for main: writable strings and a closing null that the count of 2 leaves out.
    char* argv[] = {program.data(), netFile.data(), nullptr};
    auto withArgv = entry<KOVA* (*)(char**, int)>("classFactoryWithArgv");
    ASSERT_NE(withArgv, nullptr);
    KOVA* window = keep(withArgv(argv, 2));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->config().value(QStringLiteral("argv")).toArray(),
              (QJsonArray{QStringLiteral("/opt/kovari/kovari"), QStringLiteral("/data/net.kova")}));
    delete mWindow.data();

    auto withFile = entry<KOVA* (*)(const char*)>("classFactoryWithFilePath");
    ASSERT_NE(withFile, nullptr);
    const QString chineseFile = QStringLiteral("/data/路网/十字路口.kova");
    // The UTF-8 bytes live only until this statement ends, so the check below reads a path the
    // window keeps for itself.
    window = keep(withFile(chineseFile.toUtf8().constData()));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->config().value(QStringLiteral("argv")).toArray(),
              (QJsonArray{QCoreApplication::applicationFilePath(), chineseFile}));
}

TEST_F(ExportsTest, NameAndDefaultPlugin)
{
    auto nameFn = entry<const char* (*)()>("name");
    ASSERT_NE(nameFn, nullptr);
    EXPECT_STREQ(nameFn(), "KOVA_WIN");
    // Compares addresses, not text: repeated calls must return the same string.
    EXPECT_EQ(nameFn(), nameFn());

    auto setDefault = entry<void (*)(const char*)>("setDefaultPlugin");
    ASSERT_NE(setDefault, nullptr);
    // The name's bytes are gone after this statement, and its non-ASCII characters show that the
    // text is decoded as UTF-8.
    setDefault(QStringLiteral("信号插件").toUtf8().constData());
    EXPECT_EQ(gDefaultPlugin, QStringLiteral("信号插件"));
    setDefault("second");
    EXPECT_EQ(gDefaultPlugin, QStringLiteral("second"));
}

TEST_F(ExportsTest, OwnLoaderAndTheLauncherFindTheLibraryNextToTheProgram)
{
    auto ownLoader = entry<QWidget* (*)(bool)>("kovari");
    ASSERT_NE(ownLoader, nullptr);
    for (bool show : {false, true}) {
        SCOPED_TRACE(show);
        KOVA* window = keep(ownLoader(show));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->isVisible(), show);
        // Unlike classFactory, this loader shows the window at normal size.
        EXPECT_FALSE(window->isMaximized());
        delete mWindow.data();
    }

    // The interface library's launcher without arguments: the application folder.
    KOVA* window = keep(kovari(QString()));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ExportsTest, RegisterSpdloggerMakesTheLoggerTheDefault)
{
    // Holds the earlier logger alive while another is the default, so it can be put back at the
    // end.
    const std::shared_ptr<spdlog::logger> previous = spdlog::default_logger();
    auto logger = std::make_shared<spdlog::logger>("kova_win_host", std::make_shared<spdlog::sinks::null_sink_mt>());
    KOVA_WIN::registerSpdlogger(logger);
    EXPECT_EQ(spdlog::default_logger(), logger);
    EXPECT_EQ(spdlog::get("kova_win_host"), logger);
    KOVA_WIN::registerSpdlogger(nullptr);
    EXPECT_EQ(spdlog::default_logger(), logger) << "a null logger changes nothing";
    spdlog::set_default_logger(previous);
}

// The window speaks one language: Qt's own catalogue (file dialogs, standard buttons) is loaded
// for it, and a language without a catalogue leaves Qt's texts as they are.
TEST(KovaWinEntryLanguage, QtsOwnCatalogueFollowsTheWindowsLanguage)
{
    struct Case
    {
        QJsonObject config;
        QString language;
        bool translated;
    };
    // The unknown language must stay last: only after a successful load can it show that the
    // earlier catalogue is removed.
    const Case cases[] = {
        {QJsonObject(), QStringLiteral("zh_CN"), true},
        {QJsonObject{{QStringLiteral("__language"), QStringLiteral("zh_CN")}}, QStringLiteral("zh_CN"), true},
        {QJsonObject{{QStringLiteral("__language"), QStringLiteral("xx_XX")}}, QStringLiteral("xx_XX"), false},
    };
    const QString english = QStringLiteral("Look in:");
    for (const Case& c : cases) {
        const QString language = KovaWinEntry::windowLanguage(c.config);
        EXPECT_EQ(language, c.language);
        const QString file = KovaWinEntry::installQtCatalogue(language);
        // Looks the text up by Qt's own context and source string, so no file dialog has to be
        // opened; without a translation the source string comes back.
        const QString text = QCoreApplication::translate("QFileDialog", "Look in:");
        if (c.translated) {
            EXPECT_TRUE(file.endsWith(QStringLiteral("qt_zh_CN.qm"))) << file.toStdString();
            EXPECT_NE(text, english) << "the Qt translations (qttranslations5-l10n) are missing";
        } else {
            EXPECT_TRUE(file.isEmpty());
            EXPECT_EQ(text, english); // the catalogue loaded before is gone too
        }
    }
}

// Tracing of the libraries (qDebug, qInfo) goes to the log at debug level, not to standard error;
// warnings still reach the handler that was there before.
TEST(KovaWinEntryLanguage, QtTracingGoesToTheLogAtDebugLevel)
{
    QStringList passedOn;
    // A Qt message handler is a plain function pointer, so the lambda cannot capture and reaches
    // the list through this static.
    static QStringList* seen = nullptr;
    seen = &passedOn;
    const QtMessageHandler outer =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { seen->append(text); });
    // Has to follow the recorder's installation, since warnings go on to whichever handler was in
    // place at this call.
    KovaWinEntry::routeQtTracingToLog();
    const std::shared_ptr<spdlog::logger> previous = spdlog::default_logger();
    auto ring = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    auto logger = std::make_shared<spdlog::logger>("kova_tracing", ring);
    // A new spdlog logger starts at info level and would drop both messages expected below.
    logger->set_level(spdlog::level::debug);
    // Set after the routing was installed, so the messages arrive only if the default logger is
    // looked up for each one.
    spdlog::set_default_logger(logger);
    qDebug() << "dot delete";
    qInfo() << "vehiCountTotal";
    qWarning() << "a warning";
    spdlog::set_default_logger(previous);
    const std::vector<std::string> logged = ring->last_formatted();
    // Two of the three messages: the warning must not be logged as well. The count also guards the
    // indexing below.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("[debug] dot delete"), std::string::npos) << logged[0];
    EXPECT_NE(logged[1].find("[debug] vehiCountTotal"), std::string::npos) << logged[1];
    EXPECT_EQ(passedOn, QStringList{QStringLiteral("a warning")});
    // Removes the routing and the recorder together; the recorder must not outlive the local list
    // it writes to.
    qInstallMessageHandler(outer);
}
