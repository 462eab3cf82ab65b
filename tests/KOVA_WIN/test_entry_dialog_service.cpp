// Every start function of the window library installs the library's dialog service (message boxes
// shown as CustomMessageBox), and never in place of a service the host or a test installed first.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPointer>

#include <functional>

#include "CustomMessageBox.h"
#include "KOVA.h"
#include "KovaScriptedDialogs.h"
#include "KovaTestSupport.h"
#include "KovaWinEntry.h"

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

TEST_F(EntryDialogServiceTest, EachStartInstallsTheWindowServiceWhenNoneIsInstalled)
{
    for (const StartFunction& entry : kStartFunctions) {
        SCOPED_TRACE(entry.name);
        KovaDialogService::setInstance(nullptr);
        mWindow = entry.start();
        ASSERT_NE(mWindow.data(), nullptr);
        KovaDialogService* installed = KovaDialogService::instance();
        EXPECT_EQ(installed, KovaWinEntry::windowDialogService());
        EXPECT_NE(dynamic_cast<CustomMessageBoxService*>(installed), nullptr);
        delete mWindow.data();
    }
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
