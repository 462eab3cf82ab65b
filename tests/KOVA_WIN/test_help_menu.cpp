// The help menu of the main window: the About dialog filled from the per-user settings, its links
// handed to the desktop, and the handbooks looked up in the documents folder and opened through
// the desktop (recorded here), or the reason they cannot be.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>

#include "FileHelper.h"
#include "GraphicsView.h"
#include "HelpAboutWindow.h"
#include "KOVA.h"
#include "KovaDesktop.h"
#include "KovaDialogService.h"
#include "KovaScriptedDialogs.h"
#include "KovaSettings.h"
#include "KovaTestSupport.h"
#include "KovaWinGlobals.h"
#include "MainWindowTestSupport.h"

namespace helpmenutest {

class HelpMenuTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        KovaDialogService::setInstance(&mDialogs);
        KovaDesktop::setOpener([this](const QUrl& url) {
            mlOpened.append(url);
            return mbDesktopAnswers;
        });
    }
    void TearDown() override
    {
        delete mpWindow;
        KovaDesktop::setOpener(KovaDesktop::Opener());
        KovaDialogService::setInstance(nullptr);
    }

    KOVA* window()
    {
        if (!mpWindow)
            mpWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
        return mpWindow;
    }

    // A file (or, with folder, a folder) of that name in the documents folder.
    static QString addDoc(const QString& name, bool folder = false)
    {
        const QString path = QDir(FileHelper::docDir()).filePath(name);
        if (folder) {
            EXPECT_TRUE(QDir().mkpath(path));
        } else {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4\n");
        }
        return path;
    }

    QStringList warnings() const
    {
        QStringList texts;
        for (const KovaDialogRequest& request : mDialogs.asked())
            if (request.kind == KovaDialogRequest::Warning)
                texts << request.title + QLatin1Char('|') + request.text;
        return texts;
    }

    KovaScriptedDialogs mDialogs;
    QList<QUrl> mlOpened;
    bool mbDesktopAnswers = true;
    KOVA* mpWindow = nullptr;
};

// --- About ---

TEST_F(HelpMenuTest, AboutShowsTheConfiguredOwnerAndContactsAndHandsItsLinksToTheDesktop)
{
    const QString key = AboutSettings::keyPath();
    KovaSettings::writeValue(key, QStringLiteral("owner"), QStringLiteral("Kovari Lab <R&D>"));
    KovaSettings::writeValue(key, QStringLiteral("webAddress"), QStringLiteral("www.example.org/kovari"));
    KovaSettings::writeValue(key, QStringLiteral("mobile"), QStringLiteral("+86 138 0000 0000"));
    KovaSettings::writeValue(key, QStringLiteral("telephone"), QStringLiteral("+86 10 1234 5678"));
    KovaSettings::writeValue(key, QStringLiteral("email"), QStringLiteral("help@example.org"));

    window()->form().actionHelpAbout->trigger();
    HelpAboutWindow* about = window()->helpAboutWindow();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("版权声明"));
    EXPECT_TRUE(about->testAttribute(Qt::WA_ShowModal));
    EXPECT_EQ(about->size(), QSize(500, 488));

    auto* owner = about->findChild<QLabel*>(QStringLiteral("lblOwner"));
    auto* web = about->findChild<QLabel*>(QStringLiteral("lblWWW"));
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(web, nullptr);
    // The owner's name is the link's text, escaped: it reads as written.
    EXPECT_TRUE(owner->text().contains(QStringLiteral("href=\"www.example.org/kovari\""))) << qPrintable(owner->text());
    EXPECT_TRUE(owner->text().contains(QStringLiteral("Kovari Lab &lt;R&amp;D&gt;"))) << qPrintable(owner->text());
    EXPECT_TRUE(owner->text().contains(QStringLiteral("text-decoration:underline;")));
    EXPECT_TRUE(web->text().contains(QStringLiteral(">www.example.org/kovari</a>"))) << qPrintable(web->text());
    const struct
    {
        const char* label;
        const char* text;
    } contacts[] = {
        {"label_13", "+86 138 0000 0000"}, {"label_11", "+86 10 1234 5678"}, {"label_15", "help@example.org"}};
    for (const auto& c : contacts) {
        auto* label = about->findChild<QLabel*>(QLatin1String(c.label));
        ASSERT_NE(label, nullptr) << c.label;
        EXPECT_EQ(label->text(), QString::fromUtf8(c.text)) << c.label;
    }

    // A click on either link opens the web page; the dialog stays.
    emit owner->linkActivated(QStringLiteral("www.example.org/kovari"));
    emit web->linkActivated(QStringLiteral("www.example.org/kovari"));
    ASSERT_EQ(mlOpened.size(), 2);
    EXPECT_EQ(mlOpened.first(), QUrl(QStringLiteral("http://www.example.org/kovari")));
    EXPECT_TRUE(about->isVisible());

    // "关闭" hides it; the command shows the same instance again, with the settings as they are now.
    about->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    EXPECT_FALSE(about->isVisible());
    KovaSettings::writeValue(key, QStringLiteral("telephone"), QStringLiteral("+86 10 8765 4321"));
    window()->form().actionHelpAbout->trigger();
    EXPECT_EQ(window()->helpAboutWindow(), about);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("label_11"))->text(), QStringLiteral("+86 10 8765 4321"));
}

TEST_F(HelpMenuTest, AboutWithoutSettingsIsEmptyAndScaledWithTheScreen)
{
    // The window takes the dialogs' scaling from the monitor setting: 1 + (2 - 1) x 0.5.
    KovaSettings::writeValue(KovaSettings::mainKey(), QStringLiteral("monitorScale"), 2);
    window()->form().actionHelpAbout->trigger();
    ASSERT_DOUBLE_EQ(gScreenScaling, 1.5);
    HelpAboutWindow* about = window()->helpAboutWindow();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->size(), QSize(333, 325));
    for (const char* name : {"lblOwner", "lblWWW", "label_13", "label_11", "label_15"})
        EXPECT_TRUE(about->findChild<QLabel*>(QLatin1String(name))->text().isEmpty()) << name;
    // No address: nothing to hand to the desktop.
    about->openUrl(QString());
    EXPECT_TRUE(mlOpened.isEmpty());
}

// --- Handbooks ---

struct HandbookCase
{
    const char* name;
    QStringList files;              // in the documents folder
    QStringList folders;            // in the documents folder
    QAction* Ui_KOVAClass::*action; // the help menu's entry
    const char* opened;             // file expected to open, or null when none is found
};

TEST_F(HelpMenuTest, HandbooksAreFoundByPartOfTheirNameAndOpenedThroughTheDesktop)
{
    const HandbookCase cases[] = {
        {"version suffix",
         {QStringLiteral("用户使用说明书V3.pdf")},
         {},
         &Ui_KOVAClass::actionUserHandbook,
         "用户使用说明书V3.pdf"},
        {"upper-case extension",
         {QStringLiteral("用户使用说明书.PDF")},
         {},
         &Ui_KOVAClass::actionUserHandbook,
         "用户使用说明书.PDF"},
        {"a folder is skipped", {}, {QStringLiteral("用户使用说明书.pdf")}, &Ui_KOVAClass::actionUserHandbook, nullptr},
        {"pdf at the start is no extension",
         {QStringLiteral("pdf用户使用说明书.txt")},
         {},
         &Ui_KOVAClass::actionUserHandbook,
         nullptr},
        {"the first by name, ignoring case",
         {QStringLiteral("B-用户使用说明书.pdf"), QStringLiteral("a-用户使用说明书.pdf")},
         {},
         &Ui_KOVAClass::actionUserHandbook,
         "a-用户使用说明书.pdf"},
        {"C++ handbook",
         {QStringLiteral("C++ API使用说明书 2.0.pdf"), QStringLiteral("Python API使用说明书.pdf")},
         {},
         &Ui_KOVAClass::actionApiHandbook,
         "C++ API使用说明书 2.0.pdf"},
        {"Python handbook",
         {QStringLiteral("C++ API使用说明书.pdf"), QStringLiteral("Python API使用说明书.pdf")},
         {},
         &Ui_KOVAClass::actionPyApiHandBook,
         "Python API使用说明书.pdf"},
        {"names are matched with their case",
         {QStringLiteral("python api使用说明书.pdf")},
         {},
         &Ui_KOVAClass::actionPyApiHandBook,
         nullptr},
    };
    const auto handbookName = [](QAction* Ui_KOVAClass::*action) {
        if (action == &Ui_KOVAClass::actionUserHandbook)
            return QStringLiteral("用户使用说明书");
        if (action == &Ui_KOVAClass::actionApiHandbook)
            return QStringLiteral("C++ API使用说明书");
        return QStringLiteral("Python API使用说明书");
    };
    // Each entry is named as the handbook it opens is titled.
    for (QAction* Ui_KOVAClass::*action :
         {&Ui_KOVAClass::actionUserHandbook, &Ui_KOVAClass::actionApiHandbook, &Ui_KOVAClass::actionPyApiHandBook})
        EXPECT_EQ((window()->form().*action)->text(), handbookName(action));
    for (const HandbookCase& c : cases) {
        SCOPED_TRACE(c.name);
        kovatest::removeFolder(FileHelper::docDir());
        for (const QString& file : c.files)
            addDoc(file);
        for (const QString& folder : c.folders)
            addDoc(folder, true);
        mlOpened.clear();
        mDialogs.clear();
        (window()->form().*(c.action))->trigger();
        if (c.opened) {
            ASSERT_EQ(mlOpened.size(), 1);
            EXPECT_TRUE(mlOpened.first().isLocalFile());
            EXPECT_EQ(mlOpened.first().toLocalFile(),
                      QDir(FileHelper::docDir()).absoluteFilePath(QString::fromUtf8(c.opened)));
            EXPECT_TRUE(warnings().isEmpty()) << qPrintable(warnings().join('\n'));
        } else {
            EXPECT_TRUE(mlOpened.isEmpty());
            // Missing: the box names the handbook and where it was looked for.
            EXPECT_EQ(warnings(), QStringList{QStringLiteral("提示信息|") + handbookName(c.action) +
                                              QStringLiteral("不存在！\n") +
                                              QDir::toNativeSeparators(QDir(FileHelper::docDir())
                                                                           .absoluteFilePath(handbookName(c.action) +
                                                                                             QStringLiteral(".pdf")))});
        }
    }
}

// The handbooks the build renders, placed in the documents folder as the start command places
// them: each entry of the help menu is shown and hands its own PDF to the desktop.
TEST_F(HelpMenuTest, TheBuiltHandbooksOpenFromTheHelpMenu)
{
    const QDir built(QStringLiteral(KOVA_HANDBOOK_DIR));
    const QStringList pdfs = built.entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_FALSE(pdfs.isEmpty()) << "no handbook rendered in " KOVA_HANDBOOK_DIR;
    kovatest::removeFolder(FileHelper::docDir());
    for (const QString& pdf : pdfs)
        ASSERT_TRUE(QFile::copy(built.filePath(pdf), QDir(FileHelper::docDir()).filePath(pdf))) << qPrintable(pdf);

    const struct
    {
        QAction* Ui_KOVAClass::*action;
        const char* file;
    } entries[] = {{&Ui_KOVAClass::actionUserHandbook, "用户使用说明书.pdf"},
                   {&Ui_KOVAClass::actionApiHandbook, "C++ API使用说明书.pdf"},
                   {&Ui_KOVAClass::actionPyApiHandBook, "Python API使用说明书.pdf"}};
    for (const auto& entry : entries) {
        const QString file = QString::fromUtf8(entry.file);
        SCOPED_TRACE(entry.file);
        if (!pdfs.contains(file)) {
            // A build without the Python module has no Python handbook: its entry stays hidden.
            EXPECT_TRUE(file.startsWith(QLatin1String("Python")));
            EXPECT_FALSE((window()->form().*(entry.action))->isVisible());
            continue;
        }
        EXPECT_TRUE((window()->form().*(entry.action))->isVisible());
        mlOpened.clear();
        mDialogs.clear();
        (window()->form().*(entry.action))->trigger();
        ASSERT_EQ(mlOpened.size(), 1);
        EXPECT_EQ(mlOpened.first().toLocalFile(), QDir(FileHelper::docDir()).absoluteFilePath(file));
        EXPECT_TRUE(warnings().isEmpty()) << qPrintable(warnings().join('\n'));
    }
}

TEST_F(HelpMenuTest, AHandbookTheDesktopCannotOpenIsReportedAndTheCursorComesBack)
{
    addDoc(QStringLiteral("用户使用说明书.pdf"));
    // A map tool's cursor before the command.
    window()->view()->viewport()->setCursor(Qt::CrossCursor);
    mbDesktopAnswers = false;
    window()->form().actionUserHandbook->trigger();
    EXPECT_EQ(mlOpened.size(), 1);
    // The box names the file, for the user to open it another way.
    EXPECT_EQ(warnings(),
              QStringList{QStringLiteral("提示信息|系统未安装PDF阅读器!\n") +
                          QDir::toNativeSeparators(
                              QDir(FileHelper::docDir()).absoluteFilePath(QStringLiteral("用户使用说明书.pdf")))});
    EXPECT_EQ(window()->view()->viewport()->cursor().shape(), Qt::ArrowCursor);

    // Missing: the same arrow afterwards.
    window()->view()->viewport()->setCursor(Qt::CrossCursor);
    mDialogs.clear();
    window()->form().actionApiHandbook->trigger();
    // The box says where the handbook was looked for.
    EXPECT_EQ(warnings(), QStringList{QStringLiteral("提示信息|C++ API使用说明书不存在！\n") +
                                      QDir::toNativeSeparators(QDir(FileHelper::docDir())
                                                                   .absoluteFilePath(QStringLiteral("C++ API使用说明书.pdf")))});
    EXPECT_EQ(window()->view()->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST(KovaDesktopSeam, RefusesEmptyAddressesAndRestoresTheDesktopOpener)
{
    QList<QUrl> opened;
    const KovaDesktop::Opener previous = KovaDesktop::setOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    EXPECT_FALSE(previous); // the desktop's own was active
    EXPECT_TRUE(KovaDesktop::hasOpener());
    EXPECT_FALSE(KovaDesktop::openUrl(QUrl()));
    EXPECT_FALSE(KovaDesktop::openUrl(QUrl(QStringLiteral("http://exa mple.org/%zz"), QUrl::StrictMode)));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(KovaDesktop::openUrl(QUrl(QStringLiteral("https://example.org/"))));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(KovaDesktop::setOpener(KovaDesktop::Opener()));
    EXPECT_FALSE(KovaDesktop::hasOpener());
}

// The handbook leads a reader through the window's menus: every menu path it quotes
// (“插件 → 模型开关”) is there in the menu bar of a window with the built-in models switched on,
// and the entries it names under such a path are found there.
TEST_F(HelpMenuTest, EveryMenuPathOfTheHandbookIsInTheWindow)
{
    KOVA* w = window();
    ASSERT_NO_FATAL_FAILURE(mainwintest::switchOnBuiltInModels(w));
    QFile handbook(QStringLiteral(KOVA_EXAMPLES_DIR "/../doc/user-handbook.md"));
    ASSERT_TRUE(handbook.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(handbook.readAll());

    const auto plain = [](QString title) { return title.remove(QLatin1Char('&')).trimmed(); };
    // The entry reached from the menu bar through the titles, or null.
    const auto entry = [&](const QStringList& titles) -> QAction* {
        QList<QAction*> level = w->menuBar()->actions();
        QAction* found = nullptr;
        for (const QString& title : titles) {
            found = nullptr;
            for (QAction* a : level)
                if (!a->isSeparator() && plain(a->text()) == title) {
                    found = a;
                    break;
                }
            if (!found)
                return nullptr;
            level = found->menu() ? found->menu()->actions() : QList<QAction*>();
        }
        return found;
    };

    const QRegularExpression quoted(QStringLiteral("“([^”]+ → [^”]+)”"));
    int paths = 0;
    for (auto it = quoted.globalMatch(text); it.hasNext();) {
        const QStringList titles = it.next().captured(1).split(QStringLiteral(" → "));
        ++paths;
        EXPECT_NE(entry(titles), nullptr) << titles.join(QStringLiteral(" → ")).toStdString() << " is in no menu";
    }
    EXPECT_GT(paths, 0) << "the handbook quotes no menu path any more";

    // Entries the handbook names under a path, as it names them.
    const struct
    {
        const char* path;
        const char* named;
    } named[] = {{"插件 → 模型开关", "BIM+3D"}};
    for (const auto& n : named) {
        const QString path = QString::fromUtf8(n.path);
        const QString name = QString::fromUtf8(n.named);
        EXPECT_TRUE(text.contains(QStringLiteral("“%1”中打开“%2”").arg(path, name))) << n.named;
        QAction* menu = entry(path.split(QStringLiteral(" → ")));
        ASSERT_TRUE(menu && menu->menu()) << n.path;
        QStringList entries;
        for (QAction* a : menu->menu()->actions())
            entries << plain(a->text());
        EXPECT_TRUE(entries.contains(name)) << n.named << " is not under " << n.path << ": "
                                            << entries.join(QLatin1Char(',')).toStdString();
    }
}

} // namespace helpmenutest
