// The recent network files of "最近打开": what opening, creating, saving and Save As put on the
// list and in which order, choosing an entry (a vanished file is dropped without a word), clearing,
// what config.json keeps of the list and of its other settings, and the list in the next window.
#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>

#include <functional>

#include "EditHistoryFixture.h"
#include "FileHelper.h"
#include "NetFileController.h"
#include "NetFileSafety.h"
#include "NetFileTemplates.h"
#include "RecentNetFiles.h"

namespace {

// Lists compared as one text, which the test output shows readably.
std::string joined(const QStringList& texts)
{
    return texts.join(QStringLiteral(" | ")).toStdString();
}

// The network interface of the test host with the text the recent list takes for the open network
// chosen by the test (a network on a server is named by its database and id).
class RecentNamedNetInterface : public kovatest::BuilderNetInterface
{
public:
    QString mText;
    QString netFilePath() override { return mText.isEmpty() ? BuilderNetInterface::netFilePath() : mText; }
};

class MainWindowRecentTest : public edithistorytest::EditHistoryFixture
{
protected:
    static QString configPath() { return kovatest::baseDir() + QStringLiteral("config.json"); }

    static QJsonObject readConfig()
    {
        QFile file(configPath());
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    static void writeConfig(const QByteArray& content)
    {
        QFile file(configPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // Network files "<name>.kova" made and opened one after the other.
    QStringList openNewFiles(std::initializer_list<const char*> names)
    {
        QStringList paths;
        for (const char* name : names) {
            paths << makeNetFile(QLatin1String(name) + QStringLiteral(".kova"));
            open(paths.last());
        }
        return paths;
    }

    // The entries of "最近打开" from the top (the separator and "清除所有记录" follow them).
    QStringList menuEntries() const
    {
        QStringList texts;
        const QList<QAction*> actions = mpWindow->form().menuRecentOpen->actions();
        for (const QAction* action : actions) {
            if (action->isSeparator())
                break;
            texts << action->text();
        }
        return texts;
    }
    QAction* menuEntry(const QString& text) const
    {
        for (QAction* action : mpWindow->form().menuRecentOpen->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    // "__recentopen" of config.json, in stored order.
    static QStringList storedEntries()
    {
        QStringList texts;
        for (const QJsonValue& entry : readConfig().value(QStringLiteral("__recentopen")).toArray())
            texts << entry.toObject().value(QStringLiteral("__netfilepath")).toString();
        return texts;
    }
    // The menu's fixed part: the separator, then "清除所有记录"; the anchor is the top entry or the separator.
    void expectMenuWellFormed() const
    {
        const QList<QAction*> actions = mpWindow->form().menuRecentOpen->actions();
        ASSERT_GE(actions.size(), 2);
        EXPECT_TRUE(actions.at(actions.size() - 2)->isSeparator());
        EXPECT_EQ(actions.last(), mpWindow->form().actionClearRecent);
        EXPECT_EQ(mpWindow->recentNetFiles().anchor(), actions.first());
        EXPECT_EQ(mpWindow->recentNetFiles().entries().size(), actions.size() - 2);
    }

    RecentNamedNetInterface mNamedNet;
};

TEST_F(MainWindowRecentTest, OpeningCreatingAndSaveAsPutTheFileOnTopAndAListedOneMovesThere)
{
    const QStringList files = openNewFiles({"a", "b", "c"});
    const QString& a = files.at(0);
    const QString& b = files.at(1);
    const QString& c = files.at(2);
    EXPECT_EQ(joined(menuEntries()), joined({c, b, a}));
    EXPECT_EQ(joined(storedEntries()), joined({c, b, a}));

    mpWindow->mouseEdit()->setText(QStringLiteral("1.0, 2.0"));
    open(a);
    EXPECT_EQ(joined(menuEntries()), joined({a, c, b}));
    EXPECT_EQ(joined(storedEntries()), joined({a, c, b}));
    EXPECT_TRUE(mpWindow->mouseEdit()->text().isEmpty());
    expectMenuWellFormed();

    // An ordinary save keeps the order; Save As puts the new file on top.
    mpWindow->form().actionSave->trigger();
    EXPECT_EQ(joined(menuEntries()), joined({a, c, b}));
    const QString copy = QFileInfo(a).absolutePath() + QStringLiteral("/a-copy.kova");
    mDialogs.mlPaths << copy;
    mpWindow->form().actionSaveOther->trigger();
    ASSERT_EQ(gDB.databaseName(), copy);
    EXPECT_EQ(joined(menuEntries()), joined({copy, a, c, b}));

    // A new network file too.
    const QString fresh = QFileInfo(a).absolutePath() + QStringLiteral("/fresh.kova");
    mDialogs.mlPaths << fresh;
    mpWindow->form().actionNewFile->trigger();
    ASSERT_EQ(gDB.databaseName(), fresh);
    EXPECT_EQ(joined(menuEntries()), joined({fresh, copy, a, c, b}));
    EXPECT_EQ(joined(storedEntries()), joined({fresh, copy, a, c, b}));

    // A file chosen in the open dialog.
    mDialogs.mlPaths << c;
    mpWindow->form().actionOpenFile->trigger();
    ASSERT_EQ(gDB.databaseName(), c);
    EXPECT_EQ(joined(menuEntries()), joined({c, fresh, copy, a, b}));
    EXPECT_EQ(joined(storedEntries()), joined({c, fresh, copy, a, b}));
    expectMenuWellFormed();
}

TEST_F(MainWindowRecentTest, ATemporaryNetworkIsNotListedButTheFileItIsSavedToIs)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(&mpWindow->netFiles(), "createTmpNetFile"));
    ASSERT_TRUE(NetFileSafety::isTemporaryNetwork(gDB.databaseName()));
    EXPECT_TRUE(menuEntries().isEmpty());

    const QString named = makeNetFile(QStringLiteral("named.kova"));
    QFile::remove(named); // only its place is wanted
    mDialogs.mlPaths << named;
    mpWindow->form().actionSave->trigger();
    ASSERT_EQ(gDB.databaseName(), named);
    EXPECT_EQ(joined(menuEntries()), joined({named}));
    EXPECT_EQ(joined(storedEntries()), joined({named}));
}

TEST_F(MainWindowRecentTest, OnlyTextsNamingANetworkFileAreStoredButEveryEntryIsShown)
{
    RecentNamedNetInterface& net = mNamedNet;
    mNetScope->host().setNetInterface(&net);
    const QString a = makeNetFile(QStringLiteral("a.kova"));
    struct Case
    {
        QString text;
        bool stored;
    };
    const Case cases[] = {
        {QStringLiteral("kovari, NetId:2"), false},             // a network on a server
        {QStringLiteral("/data/archive.kova.d/network"), true}, // ".kova" in a folder name
        {QStringLiteral("/data/NETWORK.KOVA"), false},          // the test is case-sensitive
    };
    QStringList shown;
    QStringList stored;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        net.mText = c.text;
        open(a);
        shown.prepend(c.text);
        if (c.stored)
            stored.prepend(c.text);
        EXPECT_EQ(joined(menuEntries()), joined(shown));
        EXPECT_EQ(joined(storedEntries()), joined(stored));
    }
    mNetScope->host().setNetInterface(&mNetScope->net());
}

// Those who hold on to the open network (the 3D view switches back to 2D and drops its tool) are
// told only once the save question goes on: 取消 in 关闭, 打开, 新建 or a recent entry leaves the
// network and everything around it as it was; 否 goes on and tells them.
TEST_F(MainWindowRecentTest, TheNetworksHoldersAreToldOnlyWhenTheSaveQuestionGoesOn)
{
    const QStringList files = openNewFiles({"kept", "other"});
    const QString& other = files.at(1);
    int told = 0;
    QObject::connect(mpWindow, &KOVA::signalBeforeOpenNet, [&told] { ++told; });
    const auto edit = [] {
        QPointF start(0, 0);
        QPointF end(100, 0);
        gpLinkEditor->openEditorWindow(start, end);
        gpLinkEditor->saveLinkData();
    };
    const struct
    {
        const char* command;
        std::function<void()> run;
    } commands[] = {
        {"关闭", [this] { mpWindow->form().actionClose->trigger(); }},
        {"打开", [this] { mpWindow->form().actionOpenFile->trigger(); }},
        {"新建", [this] { mpWindow->form().actionNewFile->trigger(); }},
        {"最近打开", [&] { menuEntry(files.at(0))->trigger(); }},
    };
    edit();
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        mDialogs.mlAsked.clear();
        mDialogs.mAnswer = QMessageBox::Cancel;
        c.run();
        EXPECT_EQ(joined(mDialogs.mlAsked), joined({QStringLiteral("提示信息|是否保存数据")}));
        EXPECT_EQ(told, 0);
        EXPECT_EQ(gDB.databaseName(), other);
    }
    mDialogs.mAnswer = QMessageBox::No;
    mpWindow->form().actionClose->trigger();
    EXPECT_EQ(told, 1);
    EXPECT_NE(gDB.databaseName(), other);
}

TEST_F(MainWindowRecentTest, ChoosingAnEntryOpensItAndAVanishedOneIsDroppedSilently)
{
    const QStringList files = openNewFiles({"a", "b", "c"});
    const QString& a = files.at(0);
    const QString& b = files.at(1);
    const QString& c = files.at(2);

    // An edit in the open network: the save question comes first (answered No).
    QPointF start(0, 0);
    QPointF end(100, 0);
    gpLinkEditor->openEditorWindow(start, end);
    gpLinkEditor->saveLinkData();
    ASSERT_FALSE(gpScene->mlOneOper.isEmpty());
    int beforeOpen = 0;
    QObject::connect(mpWindow, &KOVA::signalBeforeOpenNet, [&beforeOpen] { ++beforeOpen; });
    menuEntry(a)->trigger();
    EXPECT_EQ(gDB.databaseName(), a);
    EXPECT_EQ(beforeOpen, 1);
    EXPECT_EQ(joined(mDialogs.mlAsked), joined({QStringLiteral("提示信息|是否保存数据")}));
    EXPECT_EQ(joined(menuEntries()), joined({a, c, b}));

    // The top entry's file is gone: the entry goes, nothing opens, nothing is asked, and the
    // stored list waits for its next save.
    mDialogs.mlAsked.clear();
    ASSERT_TRUE(QFile::remove(a));
    menuEntry(a)->trigger();
    EXPECT_EQ(joined(menuEntries()), joined({c, b}));
    EXPECT_EQ(gDB.databaseName(), a);
    EXPECT_EQ(beforeOpen, 1);
    EXPECT_TRUE(mDialogs.mlAsked.isEmpty());
    EXPECT_EQ(joined(storedEntries()), joined({a, c, b}));
    expectMenuWellFormed();

    // The next file still goes on top; "清除所有记录" reported by the menu opens nothing.
    const QString d = makeNetFile(QStringLiteral("d.kova"));
    open(d);
    EXPECT_EQ(joined(menuEntries()), joined({d, c, b}));
    EXPECT_EQ(joined(storedEntries()), joined({d, c, b}));
    emit mpWindow->form().menuRecentOpen->triggered(mpWindow->form().actionClearRecent);
    EXPECT_EQ(gDB.databaseName(), d);
    EXPECT_EQ(joined(menuEntries()), joined({d, c, b}));

    // The last entry's file gone: the separator becomes the anchor once the list is empty.
    ASSERT_TRUE(QFile::remove(b));
    menuEntry(b)->trigger();
    ASSERT_TRUE(QFile::remove(c));
    menuEntry(c)->trigger();
    ASSERT_TRUE(QFile::remove(d));
    menuEntry(d)->trigger();
    EXPECT_TRUE(menuEntries().isEmpty());
    expectMenuWellFormed();
}

TEST_F(MainWindowRecentTest, ClearingEmptiesTheListAndTheNextSavePutsTheOpenFileBack)
{
    const QStringList files = openNewFiles({"a", "b"});
    const QString& a = files.at(0);
    const QString& b = files.at(1);

    mpWindow->form().actionClearRecent->trigger();
    EXPECT_TRUE(menuEntries().isEmpty());
    EXPECT_TRUE(readConfig().value(QStringLiteral("__recentopen")).isArray());
    EXPECT_TRUE(storedEntries().isEmpty());
    expectMenuWellFormed();

    mpWindow->form().actionSave->trigger();
    EXPECT_EQ(joined(menuEntries()), joined({b}));
    EXPECT_EQ(joined(storedEntries()), joined({b}));
    open(a);
    EXPECT_EQ(joined(menuEntries()), joined({a, b}));
    expectMenuWellFormed();
}

TEST_F(MainWindowRecentTest, TheOtherSettingsAreKeptAndAFileHoldingNoSettingsObjectIsLeftAlone)
{
    const QString a = makeNetFile(QStringLiteral("a.kova"));
    writeConfig(R"({"__recordtrace": true, "osm_apikey": "key", "__models_actived": "a, b", "__recentopen": []})");
    open(a);
    const QJsonObject config = readConfig();
    EXPECT_EQ(config.value(QStringLiteral("__recordtrace")), QJsonValue(true));
    EXPECT_EQ(config.value(QStringLiteral("osm_apikey")), QJsonValue(QStringLiteral("key")));
    EXPECT_EQ(config.value(QStringLiteral("__models_actived")), QJsonValue(QStringLiteral("a, b")));
    EXPECT_EQ(joined(storedEntries()), joined({a}));

    for (const QByteArray& content :
         {QByteArray("{\"__recordtrace\": tru"), QByteArray("[1, 2]"), QByteArray("\"a\"")}) {
        SCOPED_TRACE(content.toStdString());
        writeConfig(content);
        open(a);
        EXPECT_EQ(joined(menuEntries()), joined({a}));
        QFile file(configPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), content);
    }

    // A missing or empty file is written with the list alone.
    for (bool missing : {true, false}) {
        SCOPED_TRACE(missing);
        if (missing)
            ASSERT_TRUE(QFile::remove(configPath()));
        else
            writeConfig(" \n");
        open(a);
        EXPECT_EQ(readConfig().keys(), QStringList{QStringLiteral("__recentopen")});
        EXPECT_EQ(joined(storedEntries()), joined({a}));
    }
}

TEST_F(MainWindowRecentTest, TheNextWindowStartsWithTheStoredList)
{
    const QStringList files = openNewFiles({"a", "b", "c"});
    const QString& a = files.at(0);
    const QString& b = files.at(1);
    const QString& c = files.at(2);
    open(b);

    gpKovaInterface = nullptr; // the test host is not the window's to release
    delete mpWindow;
    mpWindow = nullptr;
    gpKovaInterface = &mNetScope->host();
    mpWindow = buildWindow();
    EXPECT_EQ(joined(menuEntries()), joined({b, c, a}));
    expectMenuWellFormed();

    open(a);
    EXPECT_EQ(joined(menuEntries()), joined({a, b, c}));
    EXPECT_EQ(joined(storedEntries()), joined({a, b, c}));
}

} // namespace

namespace {

// Records the preselected filter of every file dialog and every message box, and answers a
// file dialog with the next queued path.
class FilterRecordingDialogs : public KovaDialogService
{
public:
    QStringList mlPaths;
    QStringList mlSelectedFilters;
    QList<KovaDialogRequest> mlBoxes;

protected:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override
    {
        KovaDialogAnswer answer;
        if (request.isMessageBox()) {
            mlBoxes << request;
            answer.button = QMessageBox::No;
            return answer;
        }
        mlSelectedFilters << request.selectedFilter;
        if (!mlPaths.isEmpty())
            answer.paths << mlPaths.takeFirst();
        return answer;
    }
};

} // namespace

// 新建 offers the kind of the last network file first: "KOVARI Files (*.<its suffix>)" when that
// file is still there, nothing preselected otherwise.
TEST_F(MainWindowRecentTest, ANewFileDialogPreselectsTheLastFilesSuffix)
{
    const struct
    {
        const char* name;
        const char* lastFile; // below the test's folder; null: none recorded
        bool exists;
        const char* preselected;
    } cases[] = {
        {"none recorded", nullptr, false, ""},
        {"a network file", "last.kova", true, "KOVARI Files (*.kova)"},
        {"a backup", "last.backup", true, "KOVARI Files (*.backup)"},
        {"no suffix", "last", true, "KOVARI Files (*.*)"},
        {"gone since", "gone.kova", false, ""},
    };
    FilterRecordingDialogs dialogs;
    KovaDialogService::setInstance(&dialogs);
    for (const auto& c : cases) {
        QString last;
        if (c.lastFile) {
            last = makeNetFile(QLatin1String(c.lastFile));
            if (!c.exists)
                QFile::remove(last);
        }
        mpWindow->writeDataToReg(NetFileCommands::lastNetFileSetting(), last);
        dialogs.mlSelectedFilters.clear();
        // Cancelled: nothing is made.
        mpWindow->form().actionNewFile->trigger();
        ASSERT_EQ(dialogs.mlSelectedFilters.size(), 1) << c.name;
        EXPECT_EQ(dialogs.mlSelectedFilters.first(), QString::fromLatin1(c.preselected)) << c.name;
    }
    KovaDialogService::setInstance(&mDialogs);
}

// The saved-file guard of the signal commands, with no file to save into (the file dialog
// cancelled): the lamp tool says so in a question with the single button No, the signal groups in
// a notice with the button Yes.
TEST_F(MainWindowRecentTest, TheSignalCommandsSayAFailedSaveEachInItsOwnBox)
{
    const struct
    {
        const char* slot;
        KovaDialogRequest::Kind kind;
        QMessageBox::StandardButtons buttons;
    } cases[] = {{"editSignalLampMode", KovaDialogRequest::Question, QMessageBox::No},
                 {"signalGroupManage", KovaDialogRequest::Information, QMessageBox::Yes}};
    FilterRecordingDialogs dialogs;
    KovaDialogService::setInstance(&dialogs);
    for (const auto& c : cases) {
        gDB.close();
        gsDbPath.clear();
        dialogs.mlBoxes.clear();
        dialogs.mlSelectedFilters.clear();
        ASSERT_TRUE(QMetaObject::invokeMethod(mpWindow, c.slot)) << c.slot;
        EXPECT_EQ(dialogs.mlSelectedFilters.size(), 1) << c.slot << ": a file was asked for";
        ASSERT_EQ(dialogs.mlBoxes.size(), 1) << c.slot;
        const KovaDialogRequest& box = dialogs.mlBoxes.first();
        EXPECT_EQ(box.kind, c.kind) << c.slot;
        EXPECT_EQ(box.buttons, c.buttons) << c.slot;
        EXPECT_EQ(box.title, QStringLiteral("提示信息")) << c.slot;
        EXPECT_EQ(box.text, QStringLiteral("保存路网失败")) << c.slot;
    }
    KovaDialogService::setInstance(&mDialogs);
}
