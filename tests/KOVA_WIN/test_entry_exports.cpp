// Start of the window library through its exported C functions, resolved by name from the
// library file the way a native host does, and the library's own loader.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QLibrary>
#include <QMainWindow>
#include <QPointer>
#include <QSaveFile>

#include <spdlog/sinks/null_sink.h>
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
class ExportsTest : public kovatest::Test
{
protected:
    ~ExportsTest() override { delete mWindow.data(); }

    // An export of the window library file next to the test program.
    template <typename Fn> Fn entry(const char* symbol)
    {
        QLibrary library(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                         KovaPlatform::sharedLibraryFileName(QStringLiteral("KOVA_WIN")));
        EXPECT_TRUE(library.load()) << qPrintable(library.errorString());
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
        ASSERT_TRUE(file.commit());
    }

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
        EXPECT_EQ(gpKovaInterface->guiInterface()->mainWindow(), window);
        delete mWindow.data();
    }
}

TEST_F(ExportsTest, ClassFactoryWithConfigTakesAJsonObjectElseReadsTheConfigurationFile)
{
    writeConfigFile();
    auto withConfig = entry<KOVA* (*)(const char*)>("classFactoryWithConfig");
    ASSERT_NE(withConfig, nullptr);

    KOVA* window = keep(withConfig(R"({"__workerkey": "12", "__simuafterload": false})"));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->config().value(QStringLiteral("__workerkey")).toString(), QStringLiteral("12"));
    EXPECT_FALSE(window->config().contains(QStringLiteral("__marker"))) << "no file is read for a given object";
    delete mWindow.data();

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
    EXPECT_EQ(nameFn(), nameFn());

    auto setDefault = entry<void (*)(const char*)>("setDefaultPlugin");
    ASSERT_NE(setDefault, nullptr);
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
    const std::shared_ptr<spdlog::logger> previous = spdlog::default_logger();
    auto logger = std::make_shared<spdlog::logger>("kova_win_host", std::make_shared<spdlog::sinks::null_sink_mt>());
    KOVA_WIN::registerSpdlogger(logger);
    EXPECT_EQ(spdlog::default_logger(), logger);
    EXPECT_EQ(spdlog::get("kova_win_host"), logger);
    KOVA_WIN::registerSpdlogger(nullptr);
    EXPECT_EQ(spdlog::default_logger(), logger) << "a null logger changes nothing";
    spdlog::set_default_logger(previous);
}
