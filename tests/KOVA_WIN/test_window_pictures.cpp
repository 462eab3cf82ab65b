// The window library's pictures: every image name its sources load below the resource prefix is a
// readable picture, every tool-bar button of the main window shows one, and the tool bars fit.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

#include "KOVA.h"
#include "KovaTestSupport.h"

namespace {

bool isReadablePicture(const QString& path)
{
    QImageReader reader(path);
    return !reader.read().isNull();
}

// The string literals of the window library's sources that name a picture: whole resource paths,
// resource folders (ending in "/") and file names that code puts below such a folder.
struct PictureNames
{
    QSet<QString> paths;
    QSet<QString> folders;
    QSet<QString> files;
};

PictureNames pictureNamesInSources()
{
    PictureNames names;
    const QRegularExpression literal(QStringLiteral("\"([^\"\\s]+)\""));
    const QRegularExpression picture(QStringLiteral("^(:/)?[\\w/-]+\\.(gif|png|svg|jpg|ico|bmp)$"));
    QDirIterator it(QStringLiteral(KOVA_WIN_SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = literal.globalMatch(text); m.hasNext();) {
            const QString value = m.next().captured(1);
            const bool resource = value.startsWith(QStringLiteral(":/"));
            if (resource && value.endsWith(QLatin1Char('/')))
                names.folders.insert(value);
            else if (value.contains(picture))
                (resource ? names.paths : names.files).insert(value);
        }
    }
    return names;
}

TEST(WindowPictures, EveryImageNameOfTheWindowLibraryIsAReadablePicture)
{
    const PictureNames names = pictureNamesInSources();
    // The scan found the names it must (the form's icons, the windows' own paths, the guide arrows).
    ASSERT_TRUE(names.files.contains(QStringLiteral("KOVA-icons_02.gif")));
    ASSERT_TRUE(names.files.contains(QStringLiteral("straight.png")));
    ASSERT_TRUE(names.paths.contains(QStringLiteral(":/Resources/images/images/colorPalette.svg")));
    ASSERT_TRUE(names.paths.contains(QStringLiteral(":/Resources/images/images/roadWorkZone/up-one.svg")));
    ASSERT_TRUE(names.folders.contains(QStringLiteral(":/Resources/images/images/")));

    QStringList unreadable;
    for (const QString& path : names.paths) {
        if (!isReadablePicture(path))
            unreadable << path;
    }
    // A file name is read below whichever resource folder the code puts it in.
    for (const QString& file : names.files) {
        bool found = false;
        for (const QString& folder : names.folders)
            found = found || isReadablePicture(folder + file);
        if (!found)
            unreadable << file;
    }
    unreadable.sort();
    EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(QLatin1Char(' ')).toStdString();
}

TEST(WindowPictures, PicturesNamedGifAreReadAsPictures)
{
    // Qt reads the ".gif" names by their content: the icon has its 32 x 32 picture, not a broken image.
    QImageReader reader(QStringLiteral(":/Resources/images/images/KOVA-icons_28.gif"));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(32, 32));
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    EXPECT_GT(drawn, 32 * 32 / 10); // a picture, not an empty square
}

class WindowPicturesMainWindowTest : public kovatest::Test
{
protected:
    void SetUp() override { mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject()); }
    void TearDown() override { delete mWindow; }
    KOVA* mWindow = nullptr;
};

TEST_F(WindowPicturesMainWindowTest, EveryToolBarButtonShowsAPicture)
{
    int buttons = 0;
    QStringList bare;
    for (QToolBar* bar : mWindow->findChildren<QToolBar*>()) {
        for (QAction* a : bar->actions()) {
            if (a->isSeparator())
                continue;
            ++buttons;
            // A button the bar holds as a widget (the undo button) shows its own icon.
            const auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
            const QIcon icon = button ? button->icon() : a->icon();
            if (icon.pixmap(QSize(24, 24)).isNull())
                bare << bar->objectName() + QLatin1Char(':') + a->objectName() + QLatin1Char(':') + a->text();
        }
    }
    EXPECT_GT(buttons, 30);
    EXPECT_TRUE(bare.isEmpty()) << bare.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(mWindow->windowIcon().isNull());
}

TEST_F(WindowPicturesMainWindowTest, ToolBarsFitA1280PixelWindowWithoutOverflow)
{
    // A squeezed tool bar hides its last buttons behind its extension button (the run buttons
    // were hidden so): at 1280 pixels every bar gets the width its buttons ask for.
    mWindow->resize(1280, 800);
    mWindow->show();
    QApplication::processEvents();
    const QList<QToolBar*> bars = mWindow->findChildren<QToolBar*>();
    ASSERT_EQ(bars.size(), 7);
    for (QToolBar* bar : bars) {
        SCOPED_TRACE(bar->objectName().toStdString());
        EXPECT_TRUE(bar->isVisible());
        EXPECT_GE(bar->width(), bar->sizeHint().width());
    }
}

} // namespace
