// The shared frame of the 3D editor windows: the file chooser answered through the dialog
// service (relative paths below the base folder, a cancel that changes nothing, the start folder),
// the window flags, the number reading and the id proposal.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>

#include "Creat3dBaseSurface.h"
#include "Creat3dPoint.h"
#include "EditorDialogs3D.h"
#include "EditorFrame3D.h"
#include "FileHelper.h"
#include "KovaTestSupport.h"
#include "edit3dPoint.h"
#include "videoRecording.h"

namespace editor_frame3d_test {

using editors3d_test::EditorDialogs3D;

// Exercises the helpers the 3D editor windows share, mostly by calling them directly with plain
// widgets in place of real editors. File requests go to a dialog service installed for the test's
// scope, which answers with a set path and keeps each request, so a test can check both what was
// asked and what was made of the answer. An empty answer path stands for a cancelled dialog. The
// helper here makes an empty file with its folders and returns its absolute path, so a chosen file
// can really exist.
QString touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    return QFileInfo(path).absoluteFilePath();
}

// Covers a file below the base folder, one outside it, and the same chooser asked for a full path.
TEST(EditorFrame3D, TheChooserStoresTheChosenFileRelativeToTheBaseFolder)
{
    EditorDialogs3D dialogs;
    QWidget dialog;
    QLineEdit target;
    const QString models = FileHelper::models3dDir();
    const QString base = EditorFrame3D::baseFolder();
    struct Case
    {
        QString chosen;
        bool absolute;
        QString expected;
    };
    // A neighbour of the base folder, reached by one step up, hence "../outside/a.obj". The test
    // does not create it.
    const QString outside = QFileInfo(base).absolutePath() + QStringLiteral("/outside/a.obj");
    const Case cases[] = {
        {touch(models + QStringLiteral("/交通绿化/tree4.obj")), false,
         QFileInfo(models).fileName() + QStringLiteral("/交通绿化/tree4.obj")},
        {outside, false, QStringLiteral("../outside/a.obj")},
        {touch(models + QStringLiteral("/b.png")), true, QDir::cleanPath(models + QStringLiteral("/b.png"))},
    };
    for (const Case& c : cases) {
        // The same field is used for each row, so every choice must replace the text of the one
        // before.
        dialogs.answerPath = c.chosen;
        EXPECT_TRUE(
            EditorFrame3D::chooseFile(&dialog, QStringLiteral("/"), EditorFrame3D::modelFilter(), &target, c.absolute));
        EXPECT_EQ(target.text(), c.expected) << c.chosen.toStdString();
    }
    ASSERT_EQ(dialogs.fileRequests.size(), 3);
    const KovaDialogRequest& request = dialogs.fileRequests.first();
    EXPECT_EQ(request.kind, KovaDialogRequest::OpenFile);
    EXPECT_EQ(request.filter, QStringLiteral("Model Files (*.obj *.fbx)"));
    // Canonical paths are compared so that two spellings of one folder count as equal.
    EXPECT_EQ(QDir(request.dir).canonicalPath(), QDir(models).canonicalPath());
    EXPECT_EQ(request.parent, &dialog);

    // A cancelled chooser leaves the field exactly as it was.
    dialogs.answerPath.clear();
    // The spaces around the text would reveal any trimming or rewriting.
    target.setText(QStringLiteral(" kept text "));
    EXPECT_FALSE(EditorFrame3D::chooseFile(&dialog, QStringLiteral("/"), EditorFrame3D::modelFilter(), &target));
    EXPECT_EQ(target.text(), QStringLiteral(" kept text "));
}

TEST(EditorFrame3D, TheFolderChooserAnswersRelativeToTheBaseFolder)
{
    EditorDialogs3D dialogs;
    const QString models = FileHelper::models3dDir();
    // The answered folder is created first, below the model folder where the chooser has to start.
    QDir().mkpath(models + QStringLiteral("/交通设施"));
    dialogs.answerPath = models + QStringLiteral("/交通设施");
    EXPECT_EQ(EditorFrame3D::chooseFolder(nullptr), QFileInfo(models).fileName() + QStringLiteral("/交通设施"));
    ASSERT_EQ(dialogs.fileRequests.size(), 1);
    EXPECT_EQ(dialogs.fileRequests.first().kind, KovaDialogRequest::ExistingDirectory);
    EXPECT_EQ(QDir(dialogs.fileRequests.first().dir).canonicalPath(), QDir(models).canonicalPath());
    dialogs.answerPath.clear();
    EXPECT_EQ(EditorFrame3D::chooseFolder(nullptr), QString());
}

TEST(EditorFrame3D, TheTextureChooserStartsInTheTextureFolderOnlyWhenItExists)
{
    EditorDialogs3D dialogs;
    QLineEdit target;
    const QString models = FileHelper::models3dDir();
    const QString textures = models + QStringLiteral("/材质纹理/");
    // Removed first, so the first call runs without the folder and the second, after mkpath, with
    // it. No answer path is set: both calls are cancelled, and only the requests matter.
    kovatest::removeFolder(textures);
    EditorFrame3D::chooseFile(nullptr, QStringLiteral("/材质纹理/"), EditorFrame3D::textureFilter(), &target);
    QDir().mkpath(textures);
    EditorFrame3D::chooseFile(nullptr, QStringLiteral("/材质纹理/"), EditorFrame3D::textureFilter(), &target);
    ASSERT_EQ(dialogs.fileRequests.size(), 2);
    // Without its own folder the chooser falls back to the base folder, not to the model folder.
    EXPECT_EQ(QDir(dialogs.fileRequests.at(0).dir).canonicalPath(), QDir(EditorFrame3D::baseFolder()).canonicalPath());
    EXPECT_EQ(QDir(dialogs.fileRequests.at(1).dir).canonicalPath(), QDir(textures).canonicalPath());
    EXPECT_EQ(dialogs.fileRequests.at(1).filter, QStringLiteral("Textures (*.png *.jpg *.bmp)"));
}

TEST(EditorFrame3D, WindowsStayOnTopAndAreModalOnlyWhenAsked)
{
    QMainWindow onTop;
    // Both switches, on top and modal, are set here and both cleared for the plain window below.
    EditorFrame3D::setUpMainWindow(&onTop, QStringLiteral("ViableEdtorClass"), QStringLiteral("创建高架桥"), true,
                                   true);
    EXPECT_EQ(onTop.objectName(), QStringLiteral("ViableEdtorClass"));
    EXPECT_EQ(onTop.windowTitle(), QStringLiteral("创建高架桥"));
    EXPECT_TRUE(onTop.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(onTop.testAttribute(Qt::WA_ShowModal));
    // A window deleted on close could not live on the stack, as here, nor be opened again after
    // closing.
    EXPECT_FALSE(onTop.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(onTop.findChild<QWidget*>(QStringLiteral("mainToolBar")));
    EXPECT_TRUE(onTop.findChild<QWidget*>(QStringLiteral("statusBar")));

    QWidget plain;
    EditorFrame3D::setUpWindow(&plain, QStringLiteral("edit3dPointClass"), QStringLiteral("x"), false, false);
    EXPECT_FALSE(plain.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(plain.testAttribute(Qt::WA_ShowModal));
}

// No push button of the 3D windows is blank: each says what it does in words or shows a picture
// that loaded (the file choosers of the object windows, the video window's folder chooser).
TEST(EditorFrame3D, NoButtonOfTheWindowsIsBlank)
{
    struct Case
    {
        const char* what;
        std::function<QWidget*()> make;
    };
    const Case cases[] = {
        {"三维个体对象", [] { return new Creat3dPoint(); }},
        {"三维个体对象编辑", [] { return new edit3dPoint(); }},
        {"三维面域", [] { return new Creat3dBaseSurface(); }},
        {"录频设置", [] { return new videoRecording(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pointer owns the window, and the buttons are its children, so they go with it at the
        // end of the row.
        std::unique_ptr<QWidget> window(c.make());
        int buttons = 0;
        for (const QPushButton* button : window->findChildren<QPushButton*>()) {
            ++buttons;
            // An icon whose picture could not be loaded gives a null pixmap, so a wrong picture
            // path counts as blank.
            const bool picture = !button->icon().pixmap(QSize(16, 16)).isNull();
            EXPECT_TRUE(!button->text().trimmed().isEmpty() || picture) << button->objectName().toStdString();
        }
        // Without this, a window in which no button is found would pass the loop unchecked.
        EXPECT_GT(buttons, 0);
    }
}

TEST(EditorFrame3D, NumbersAndIdProposals)
{
    struct Text
    {
        const char* text;
        float number;
        int id;
    };
    // Text that cannot be read gives 0 and spaces around a number are ignored. The two readers
    // differ on "12.5" and "1e3": as a number they are 12.5 and 1000, but neither is a whole
    // number in plain digits, so as an id they give 0.
    for (const Text& t : {Text{"12.5", 12.5f, 0}, Text{"abc", 0, 0}, Text{"", 0, 0}, Text{" 7 ", 7, 7},
                          Text{"-3", -3, -3}, Text{"1e3", 1000, 0}}) {
        EXPECT_FLOAT_EQ(EditorFrame3D::readNumber(QString::fromUtf8(t.text)), t.number) << t.text;
        EXPECT_EQ(EditorFrame3D::readId(QString::fromUtf8(t.text)), t.id) << t.text;
    }
    // Six significant digits, with no trailing zeros.
    EXPECT_EQ(EditorFrame3D::formatNumber(12.3456789), QStringLiteral("12.3457"));
    EXPECT_EQ(EditorFrame3D::formatNumber(123.0), QStringLiteral("123"));

    struct Ids
    {
        QList<int> ids;
        // Used only for an empty list; otherwise the proposal is the largest id plus one, so 7, 3
        // gives 8 even when this is 1.
        int whenEmpty;
        int proposed;
    };
    // The last id in the list is not the largest: the proposal still does not repeat one.
    for (const Ids& c : {Ids{{}, 1, 1}, Ids{{}, 0, 0}, Ids{{0, 1, 2}, 0, 3}, Ids{{7, 3}, 1, 8}, Ids{{9, 5}, 0, 10}})
        EXPECT_EQ(EditorFrame3D::proposeId(c.ids, c.whenEmpty), c.proposed);
}

} // namespace editor_frame3d_test
