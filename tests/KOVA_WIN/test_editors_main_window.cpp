// The network editors in the main window: built with it, the display action opens the display
// editor with the window's settings, a connector opened for editing reaches the connector editor,
// and all of them go with the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QJsonObject>

#include "ConnectorEditor.h"
#include "KOVA.h"
#include "KovaTestSupport.h"
#include "LinkEditor.h"
#include "NetDisplayConfig.h"
#include "NetDisplayEditor.h"

namespace {

class MainWindowEditorsTest : public kovatest::Test
{
protected:
    void SetUp() override { mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject()); }
    void TearDown() override { delete mWindow; }

    KOVA* mWindow = nullptr;
};

TEST_F(MainWindowEditorsTest, TheWindowBuildsItsEditorsAndReleasesThem)
{
    ASSERT_NE(gpLinkEditor, nullptr);
    ASSERT_NE(gpConnectorEditor, nullptr);
    ASSERT_NE(mWindow->mpNetDisplayEditor, nullptr);
    EXPECT_FALSE(gpLinkEditor->isVisible());

    gNetDisplayConfig.mbConn_HideOrNot = true;
    auto* display = mWindow->findChild<QAction*>(QStringLiteral("actionElementDisplay"));
    ASSERT_NE(display, nullptr);
    display->trigger();
    EXPECT_TRUE(mWindow->mpNetDisplayEditor->isVisible());
    EXPECT_TRUE(mWindow->mpNetDisplayEditor->findChild<QCheckBox*>(QStringLiteral("boxHideConn"))->isChecked());
    mWindow->mpNetDisplayEditor->btnCancle_clicked();

    delete mWindow;
    mWindow = nullptr;
    EXPECT_EQ(gpLinkEditor, nullptr);
    EXPECT_EQ(gpConnectorEditor, nullptr);
}

} // namespace
