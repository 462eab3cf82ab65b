// Every start function of the window library installs the library's dialog service (message boxes
// shown as CustomMessageBox on a display; on the offscreen platform, where nobody could close one,
// the printing service), and never in place of a service the host or a test installed first.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>

#include <functional>

#include "CustomMessageBox.h"
#include "KOVA.h"
#include "KovaScriptedDialogs.h"
#include "KovaTestSupport.h"
#include "KovaWinEntry.h"
#include "PrintingDialogService.h"

namespace test_entry_dialog_service {

struct StartFunction
{
    const char* name;
    std::function<QWidget*()> start;
};

const StartFunction kStartFunctions[] = {
    {"classFactory", [] { return classFactory(false); }},
    {"classFactoryWithConfig", [] { return classFactoryWithConfig("{}"); }},
    {"classFactoryWithArgv",
     [] {
         static char program[] = "kovari";
         static char* argv[] = {program, nullptr};
         return classFactoryWithArgv(argv, 1);
     }},
    {"classFactoryWithFilePath", [] { return classFactoryWithFilePath(nullptr); }},
    {"KovariFactory::build", [] { return KovariFactory().build(nullptr, QJsonObject()); }},
};

class EntryDialogServiceTest : public kovatest::Test
{
protected:
    ~EntryDialogServiceTest() override { delete mWindow.data(); }

    QPointer<QWidget> mWindow;
};

TEST_F(EntryDialogServiceTest, EachStartInstallsItsPlatformsServiceWhenNoneIsInstalled)
{
    // Offscreen every start prints its boxes (nobody could close a shown one); on a display it
    // shows them as the window's boxes.
    const QString platform = QGuiApplication::platformName();
    const bool unwatched = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    for (const StartFunction& entry : kStartFunctions) {
        SCOPED_TRACE(entry.name);
        KovaDialogService::setInstance(nullptr);
        mWindow = entry.start();
        ASSERT_NE(mWindow.data(), nullptr);
        KovaDialogService* installed = KovaDialogService::instance();
        if (unwatched) {
            EXPECT_EQ(installed, KovaWinEntry::printingDialogService());
            EXPECT_NE(dynamic_cast<PrintingDialogService*>(installed), nullptr);
        } else {
            EXPECT_EQ(installed, KovaWinEntry::windowDialogService()) << platform.toStdString();
            EXPECT_EQ(dynamic_cast<PrintingDialogService*>(installed), nullptr);
        }
        delete mWindow.data();
    }
}

TEST_F(EntryDialogServiceTest, ThePrintingServicePrintsEachBoxAndAnswersAsClosingItWould)
{
    struct Case
    {
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton answer;
    };
    const Case cases[] = {
        {QMessageBox::Ok, QMessageBox::Ok},
        {QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
        {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel},
    };
    KovaDialogService* service = KovaWinEntry::printingDialogService();
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        const QMessageBox::StandardButton answer =
            service->question(nullptr, QStringLiteral("提示信息"), QStringLiteral("是否保存数据"), c.buttons);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(printed, "[提示信息] 是否保存数据\n");
    }
    testing::internal::CaptureStderr();
    EXPECT_TRUE(service->getOpenFileName(nullptr, QStringLiteral("打开")).isEmpty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[打开] file dialog not answered\n");
}

TEST_F(EntryDialogServiceTest, AServiceInstalledBeforeTheStartStays)
{
    KovaScriptedDialogs own;
    for (const StartFunction& entry : kStartFunctions) {
        SCOPED_TRACE(entry.name);
        KovaDialogService::setInstance(&own);
        mWindow = entry.start();
        ASSERT_NE(mWindow.data(), nullptr);
        EXPECT_EQ(KovaDialogService::instance(), &own);
        // A question asked through the service reaches the installed one.
        own.pushButton(QMessageBox::Yes);
        EXPECT_EQ(KovaDialogService::instance()->question(mWindow, QStringLiteral("提示信息"), QStringLiteral("q")),
                  QMessageBox::Yes);
        delete mWindow.data();
    }
}

} // namespace test_entry_dialog_service
