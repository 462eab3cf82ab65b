// A status-bar message longer than the bar's room: a folder path loses its leading folders, then
// the middle of the folder above the last, never the last; a hint loses its end; the whole text is
// the bar's tool tip while the message stays, and goes with it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>

#include <algorithm>
#include <functional>

#include "KovaStatusMessage.h"

namespace {

const QChar kStatusSeparator = QDir::separator();
const QString kStatusEllipsis(QChar(0x2026));

QString statusNativePath(const char* path)
{
    return QDir::toNativeSeparators(QString::fromUtf8(path));
}

TEST(KovaStatusMessage, AFolderPathLosesItsLeadingFoldersThenTheMiddleOfTheNetworksName)
{
    const QFontMetrics metrics(QFont(QStringLiteral("Arial"), 9));
    const QString path = statusNativePath("/home/user/work/SimuResult/roadside-parking.kova/20270101200944");
    const auto width = [&](const char* text) { return metrics.horizontalAdvance(statusNativePath(text)); };
    struct Case
    {
        const char* what;
        int width;          // pixels given
        const char* expect; // the form that fits; empty: the network's name is cut in its middle
    };
    const Case cases[] = {
        {"room for it all", width("/home/user/work/SimuResult/roadside-parking.kova/20270101200944"),
         "/home/user/work/SimuResult/roadside-parking.kova/20270101200944"},
        {"one pixel short", width("/home/user/work/SimuResult/roadside-parking.kova/20270101200944") - 1,
         "…/user/work/SimuResult/roadside-parking.kova/20270101200944"},
        {"room from the results folder on", width("…/SimuResult/roadside-parking.kova/20270101200944"),
         "…/SimuResult/roadside-parking.kova/20270101200944"},
        {"room for the name and the run", width("…/roadside-parking.kova/20270101200944"),
         "…/roadside-parking.kova/20270101200944"},
        {"a little less", width("…/roadside-parking.kova/20270101200944") - 1, ""},
        {"room for the run's folder alone", width("…/20270101200944"), "…/20270101200944"},
        {"no room at all", 0, "…/20270101200944"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString shown = kovaElideFolderPath(path, metrics, c.width);
        if (*c.expect) {
            EXPECT_EQ(shown, statusNativePath(c.expect));
            continue;
        }
        EXPECT_LE(metrics.horizontalAdvance(shown), c.width) << shown.toStdString();
        const QString network = shown.section(kStatusSeparator, -2, -2);
        EXPECT_TRUE(shown.startsWith(kStatusEllipsis + kStatusSeparator)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(kStatusSeparator + QStringLiteral("20270101200944"))) << shown.toStdString();
        EXPECT_TRUE(network.startsWith(QLatin1Char('r')) && network.endsWith(QLatin1Char('a')) &&
                    network.contains(kStatusEllipsis))
            << shown.toStdString();
    }
    // A name without separators is cut in its middle.
    const QString name = QStringLiteral("roadside-parking.kova");
    const QString cut = kovaElideFolderPath(name, metrics, metrics.horizontalAdvance(name) / 2);
    EXPECT_TRUE(cut.startsWith(QLatin1Char('r')) && cut.endsWith(QLatin1Char('a')) && cut.contains(kStatusEllipsis))
        << cut.toStdString();
}

// A window with one permanent field in its status bar, sized to leave the message a given room.
class StatusBarWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mWindow.setGeometry(0, 0, 1280, 300);
        mField = new QLabel(QStringLiteral("field"), mWindow.statusBar());
        mWindow.statusBar()->addPermanentWidget(mField, 0);
        mWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mWindow));
    }
    // The bar draws its message from 6 pixels in to 2 before the field.
    int room() const { return mField->x() - 2 - 6; }
    void setRoom(int pixels)
    {
        for (int turn = 0; turn < 3 && room() != pixels; ++turn) {
            mField->setFixedWidth(std::max(1, mField->width() + room() - pixels));
            mWindow.statusBar()->layout()->activate();
        }
        ASSERT_EQ(room(), pixels);
    }
    int width(const QString& text) const { return mWindow.statusBar()->fontMetrics().horizontalAdvance(text); }
    QMainWindow mWindow;
    QLabel* mField = nullptr;
};

TEST_F(StatusBarWindow, ALongMessageFitsLeftOfTheFieldsWithTheWholeTextInTheToolTipUntilTheNextMessage)
{
    QStatusBar* bar = mWindow.statusBar();
    const QString folder = statusNativePath("/home/user/work/SimuResult/roadside-parking.kova/20270101200944");
    const QString tail = statusNativePath("roadside-parking.kova/20270101200944");
    const QString longWords = QStringLiteral("仿真结果已写入：%1"), shortWords = QStringLiteral("结果：%1");
    const QString hint = QStringLiteral("跟车视角：在三维视图中左键双击一辆车，镜头跟随它；再点“跟车视角”退出");
    const auto showFolder = [&] { kovaShowStatusFolder(bar, longWords, shortWords, folder); };
    struct Case
    {
        const char* what;
        int room;
        std::function<void()> show;
        QString whole;
        QString shown;        // exactly, when not empty
        QString begins, ends; // else what the shown text keeps
    };
    const Case cases[] = {
        {"the results folder and below", width(longWords.arg(statusNativePath("…/SimuResult/") + tail)), showFolder,
         longWords.arg(folder), longWords.arg(statusNativePath("…/SimuResult/") + tail)},
        {"the short words before the names", width(longWords.arg(statusNativePath("…/") + tail)) - 1, showFolder,
         longWords.arg(folder), shortWords.arg(tail)},
        {"then the network's name loses its middle", width(shortWords.arg(tail)) - 1, showFolder, longWords.arg(folder),
         QString(), QStringLiteral("结果：r"), kStatusSeparator + QStringLiteral("20270101200944")},
        {"a hint loses its end", width(hint) / 2, [&] { kovaShowStatusText(bar, hint); }, hint, QString(),
         QStringLiteral("跟车视角："), kStatusEllipsis},
        {"a short hint", width(hint) / 2, [&] { kovaShowStatusText(bar, QStringLiteral("移动")); },
         QStringLiteral("移动"), QStringLiteral("移动")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(setRoom(c.room));
        c.show();
        const QString shown = bar->currentMessage();
        EXPECT_LE(width(shown), room()) << shown.toStdString();
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(shown, c.shown);
        } else {
            EXPECT_TRUE(shown.startsWith(c.begins)) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(c.ends)) << shown.toStdString();
            EXPECT_TRUE(shown.contains(kStatusEllipsis)) << shown.toStdString();
        }
        EXPECT_EQ(bar->toolTip(), c.whole);
        bar->showMessage(QStringLiteral("菜单或工具栏选项：放大"));
        EXPECT_EQ(bar->toolTip(), QString());
    }
    // A tool tip someone else gave the bar afterwards stays; an empty hint clears the message.
    kovaShowStatusText(bar, hint);
    bar->setToolTip(QStringLiteral("其他"));
    kovaShowStatusText(bar, QString());
    EXPECT_EQ(bar->currentMessage(), QString());
    EXPECT_EQ(bar->toolTip(), QStringLiteral("其他"));
}

} // namespace
