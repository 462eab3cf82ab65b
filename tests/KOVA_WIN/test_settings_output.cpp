// The two output option windows (vehicle trajectories, signal-lamp states): the columns they offer
// are the result writer's, an opening splits them by the stored header, a save stores the chosen
// columns in the writer's order and the three keys of "config.json" (and no other key), bad
// input is refused, and the lamp-state writer writes the header the window chose.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>

#include "KovaScriptedDialogs.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "ModelManager.h"
#include "SignalLampStatusOptionEditor.h"
#include "SimuResultWriter.h"
#include "SimulateConfiguration.h"
#include "VehicleTraceOptionEditior.h"

namespace test_settings_output {

// One of the two windows with what tells it apart.
struct Output
{
    // Goes into SCOPED_TRACE, so a failure inside a loop over both windows says which one it
    // belongs to.
    const char* name;
    // The returned window is a child of the given widget, yet the fixture also owns it through a
    // unique_ptr; see the member order there.
    std::function<OutputOptionEditor*(QWidget*)> make;
    std::function<QString()> defaultHeader;
    std::function<QStringList()> columns;
    // Object name of the radio button that switches the output on; it differs between the two
    // windows, while the lists, the folder field and the buttons share their names.
    const char* yesName;
    // Pointers to members: `runSettings().*output.record` reads or writes the field of whichever
    // window a case is about, so one test body serves both.
    bool RunSettings::*record;
    QString RunSettings::*dirPath;
    QString RunSettings::*header;
    // The keys under which a save puts the three settings above into "config.json".
    const char* recordKey;
    const char* dirPathKey;
    const char* headerKey;
};

// Initialised by position, so the values must follow the member order of Output. The functions are
// stored, not called: the writer's columns are asked for only when a test runs.
const Output kTrace{"trajectories",
                    [](QWidget* parent) { return new VehicleTraceOptionEditior(parent); },
                    &VehicleTraceOptionEditior::defaultHeader,
                    &SimuResultWriter::traceColumnNames,
                    "rdbOutTrace",
                    &RunSettings::recordTrace,
                    &RunSettings::traceDirPath,
                    &RunSettings::traceHeader,
                    "__recordtrace",
                    "__tracedirpath",
                    "__traceheader"};
const Output kLamps{"lamp states",
                    [](QWidget* parent) { return new SignalLampStatusOptionEditor(parent); },
                    &SignalLampStatusOptionEditor::defaultHeader,
                    &SimuResultWriter::signalLampStatusColumnNames,
                    "rdbOut",
                    &RunSettings::recordSignalLampStatus,
                    &RunSettings::signalLampStatusDirPath,
                    &RunSettings::signalLampStatusHeader,
                    "__recordsignallampstatus",
                    "__signallampstatusdirpath",
                    "__signallampstatusheader"};

// Common ground of the cases: put values into the run settings, open a window on them, work its
// widgets by object name, then compare the settings, the configuration file and the recorded
// dialogs. The settings have to be in place before open(), since the window takes its contents
// from them.
class OutputOptionsTest : public kovatest::Test
{
protected:
    // Installed before a window exists, so that each message or folder question of a case lands in
    // mDialogs, where asked() lists it.
    OutputOptionsTest() { KovaDialogService::setInstance(&mDialogs); }

    // Builds a new window each time, so nothing left in the widgets of an earlier case can pass
    // for a stored setting. The previous window is deleted once the new one has been made.
    OutputOptionEditor* open(const Output& output)
    {
        mWindow.reset(output.make(&mMainWindow));
        mWindow->openWindow();
        return mWindow.get();
    }
    // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that
    // returns void.
    template <typename T> T* child(const QString& name) const
    {
        T* widget = mWindow->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    // Keeps the row order, so comparing the result with a column list checks the order as well as
    // the names.
    static QStringList texts(const QListWidget* list)
    {
        QStringList result;
        for (int row = 0; row < list->count(); ++row)
            result << list->item(row)->text();
        return result;
    }
    QStringList available() const { return texts(child<QListWidget>(QStringLiteral("lwOption"))); }
    QStringList chosen() const { return texts(child<QListWidget>(QStringLiteral("lwOptionSelect"))); }
    // Selects the column in the list that holds it and moves it across.
    void move(const QString& column)
    {
        // The list on offer is searched first, then the chosen one, which makes the call a toggle:
        // the first move("X(m)") may choose the column and a second one puts it back.
        for (const char* list : {"lwOption", "lwOptionSelect"}) {
            auto* widget = child<QListWidget>(QLatin1String(list));
            const QList<QListWidgetItem*> found = widget->findItems(column, Qt::MatchExactly);
            if (found.isEmpty())
                continue;
            // The button acts on the current row, so the row is set before the click. click() runs
            // the connected slots before it returns, and the lists can be read straight away.
            widget->setCurrentItem(found.first());
            child<QPushButton>(QLatin1String(list) == QLatin1String("lwOption") ? QStringLiteral("btnSelect")
                                                                                : QStringLiteral("btnDelete"))
                ->click();
            return;
        }
        ADD_FAILURE() << "no column " << column.toStdString();
    }
    // texts() returns a copy taken before the first move; walking the list widget itself would
    // skip rows, as each move takes one out.
    void moveAll(const QString& listName)
    {
        for (const QString& column : texts(child<QListWidget>(listName)))
            move(column);
    }
    void clickOk() const { child<QPushButton>(QStringLiteral("btnSave"))->click(); }
    // The name is appended without a separator, so configFolder() has to end in one.
    static QString configPath() { return ModelManager::configFolder() + QStringLiteral("config.json"); }
    static QJsonObject configFile() { return ModelManager::readConfig(); }
    // Truncating drops what an earlier case left in the file. The QFile closes at the end of the
    // function, so the bytes are on file before a window reads them.
    static void writeConfigFile(const QByteArray& bytes)
    {
        QFile file(configPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // mkpath() also succeeds for a folder that exists already, so a loop may ask for the same name
    // again.
    static QString folder(const char* name)
    {
        const QString path = kovatest::tempRoot() + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(path);
        return path;
    }

    KovaScriptedDialogs mDialogs;
    // Parent of the windows under test. It is declared before mWindow and so destroyed after it:
    // the window is deleted first and takes itself off its parent's children. In the opposite
    // order the parent would delete the window and the unique_ptr would delete it a second time.
    QWidget mMainWindow;
    std::unique_ptr<OutputOptionEditor> mWindow;
};

TEST_F(OutputOptionsTest, TheColumnsOfferedAreTheResultWritersInItsOrder)
{
    for (const Output& output : {kTrace, kLamps}) {
        SCOPED_TRACE(output.name);
        // An empty header would not do here: for the trajectories it stands for every column. A
        // lone line feed is not empty and names none.
        kovatest::runSettings().*output.header = QStringLiteral("\n"); // no column named
        open(output);
        EXPECT_EQ(available(), output.columns());
        EXPECT_TRUE(chosen().isEmpty());
        // The default header names every column once; the writer reads each back.
        const QString header = output.defaultHeader();
        EXPECT_TRUE(header.endsWith(QLatin1Char('\n')));
        EXPECT_EQ(header.count(QLatin1Char('\n')), 1);
        // Equality with the writer's list covers names, order and duplicates in one comparison.
        EXPECT_EQ(SimuResultWriter::headerNames(header), output.columns());
    }
    // Fixed numbers, because the comparisons above would still hold if the writer lost or gained a
    // column.
    EXPECT_EQ(kTrace.columns().size(), 14);
    EXPECT_EQ(kLamps.columns().size(), 12);
}

TEST_F(OutputOptionsTest, AnOpeningSplitsTheColumnsByTheStoredHeaderInTheWritersOrder)
{
    struct Case
    {
        const Output& output;
        const char* header;
        QStringList chosen;
    };
    // The stored order does not count, only which columns are named: "Z(m),时间(ms),当前灯色" comes up
    // as 时间(ms), 当前灯色, Z(m). An empty header means opposite things in the two windows, every
    // column for the trajectories and none for the lamp states.
    const Case cases[] = {
        {kTrace, "X(m),车辆ID\n", {"车辆ID", "X(m)"}},
        {kTrace, "路段/连接段\n", {"路段/连接段"}}, // the line feed after the last name
        // No header at all: the trajectory writer writes every column, and the window says so.
        {kTrace, "", SimuResultWriter::traceColumnNames()},
        {kLamps, "", {}},
        {kLamps, "所属信号机ID", {"所属信号机ID"}},
        {kLamps, "Z(m),时间(ms),当前灯色\n", {"时间(ms)", "当前灯色", "Z(m)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.output.name) + " " + c.header);
        kovatest::runSettings().*c.output.record = true;
        // This folder is not created by the test: an opening shows the stored path as it stands,
        // and only OK checks it.
        kovatest::runSettings().*c.output.dirPath = QStringLiteral("/somewhere");
        kovatest::runSettings().*c.output.header = QString::fromUtf8(c.header);
        open(c.output);
        EXPECT_TRUE(child<QRadioButton>(QLatin1String(c.output.yesName))->isChecked());
        EXPECT_EQ(child<QLineEdit>(QStringLiteral("leDirPath"))->text(), QStringLiteral("/somewhere"));
        EXPECT_EQ(chosen(), c.chosen);
        // What is not chosen must still be on offer, in the writer's order. With X(m) and 车辆ID
        // chosen, 12 of the 14 trajectory columns remain, so no column may be in both lists or in
        // neither.
        QStringList rest = c.output.columns();
        for (const QString& column : c.chosen)
            rest.removeOne(column);
        EXPECT_EQ(available(), rest);
    }
}

TEST_F(OutputOptionsTest, ASaveStoresTheChosenColumnsInTheWritersOrderAndTheThreeKeys)
{
    struct Case
    {
        const Output& output;
        QStringList picked; // in the order the user moves them
        const char* header;
    };
    // The first case picks 车辆ID before 时间(ms), and the saved header still begins with 时间(ms): the
    // order of the clicks is not kept.
    const Case cases[] = {
        {kTrace, {"车辆ID", "时间(ms)"}, "时间(ms),车辆ID\n"},
        {kTrace, {"路段/连接段", "X(m)", "当前速度(m/s)"}, "X(m),当前速度(m/s),路段/连接段\n"},
        {kLamps, {"当前灯色", "时间(ms)"}, "时间(ms),当前灯色\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output.name);
        // Two keys that belong to neither window; the save has to carry them over.
        writeConfigFile(R"({"__language": "zh_CN", "__workspace": "/w"})");
        kovatest::runSettings().*c.output.record = false;
        // With no column chosen, each move() below adds one. An empty trajectory header would have
        // all of them chosen, and the same moves would take them away.
        kovatest::runSettings().*c.output.header = QStringLiteral("\n"); // no column chosen yet
        // The folder has to exist, or the save would be refused.
        const QString target = folder("out");
        open(c.output);
        for (const QString& column : c.picked)
            move(column);
        child<QRadioButton>(QLatin1String(c.output.yesName))->setChecked(true);
        child<QLineEdit>(QStringLiteral("leDirPath"))->setText(target);
        clickOk();

        // The recorder is not cleared between these cases, so this also holds for the ones before.
        EXPECT_TRUE(mDialogs.asked().isEmpty());
        EXPECT_FALSE(mWindow->isVisible());
        EXPECT_TRUE(kovatest::runSettings().*c.output.record);
        EXPECT_EQ(kovatest::runSettings().*c.output.dirPath, target);
        EXPECT_EQ((kovatest::runSettings().*c.output.header).toStdString(), c.header);
        const QJsonObject file = configFile();
        EXPECT_EQ(file.value(QLatin1String(c.output.recordKey)), QJsonValue(true));
        EXPECT_EQ(file.value(QLatin1String(c.output.dirPathKey)).toString(), target);
        EXPECT_EQ(file.value(QLatin1String(c.output.headerKey)).toString().toStdString(), c.header);
        EXPECT_EQ(file.value(QStringLiteral("__language")).toString(), QStringLiteral("zh_CN"));
        EXPECT_EQ(file.value(QStringLiteral("__workspace")).toString(), QStringLiteral("/w"));
        // The two keys written above and the three of this window, nothing else.
        EXPECT_EQ(file.size(), 5);

        // Reopened, the window shows what was saved.
        open(c.output);
        EXPECT_EQ(SimuResultWriter::headerNames(QString::fromUtf8(c.header)), chosen());
    }
}

TEST_F(OutputOptionsTest, EachWindowLeavesTheOthersKeysAlone)
{
    // In a raw string the \n stays a backslash and an n, which JSON then reads as a line feed.
    writeConfigFile(R"({"__recordtrace": true, "__tracedirpath": "/t", "__traceheader": "车辆ID\n",
                        "__recordsignallampstatus": false, "__signallampstatusdirpath": "/l",
                        "__signallampstatusheader": "信号灯ID\n"})");
    const QJsonObject before = configFile();
    // Switching the lamp states on needs a chosen column and an existing folder; without these two
    // settings OK would be refused and the file left as it was.
    kovatest::runSettings().signalLampStatusHeader = QStringLiteral("信号灯ID\n");
    kovatest::runSettings().signalLampStatusDirPath = folder("lamps");
    open(kLamps);
    child<QRadioButton>(QStringLiteral("rdbOut"))->setChecked(true);
    clickOk();
    QJsonObject after = configFile();
    for (const char* key : {"__recordtrace", "__tracedirpath", "__traceheader"})
        EXPECT_EQ(after.value(QLatin1String(key)), before.value(QLatin1String(key))) << key;
    EXPECT_EQ(after.value(QStringLiteral("__recordsignallampstatus")), QJsonValue(true));

    kovatest::runSettings().traceHeader = QStringLiteral("车辆ID\n");
    open(kTrace);
    move(QStringLiteral("角度"));
    clickOk();
    // Compared with the file after the first save, not with the one at the start, since that save
    // changed the lamp keys itself.
    const QJsonObject last = configFile();
    for (const char* key : {"__recordsignallampstatus", "__signallampstatusdirpath", "__signallampstatusheader"})
        EXPECT_EQ(last.value(QLatin1String(key)), after.value(QLatin1String(key))) << key;
    EXPECT_EQ(last.value(QStringLiteral("__traceheader")).toString(), QStringLiteral("车辆ID,角度\n"));
}

TEST_F(OutputOptionsTest, AConfigurationFileThatIsNotJsonIsKeptAsItIsAndTheUserIsTold)
{
    // The other settings in it would be lost if the three keys replaced it.
    writeConfigFile("{ \"__pgdbname\": \"kept\", not json");
    kovatest::runSettings().traceHeader = QStringLiteral("车辆ID\n");
    open(kTrace);
    move(QStringLiteral("角度"));
    clickOk();
    QFile file(configPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte by byte, as the content cannot be parsed.
    EXPECT_EQ(file.readAll(), QByteArray("{ \"__pgdbname\": \"kept\", not json"));
    QStringList told;
    for (const KovaDialogRequest& request : mDialogs.asked())
        told << request.text;
    EXPECT_TRUE(told.join(QLatin1Char('|')).contains(QStringLiteral("config.json"))) << told.join('|').toStdString();
    // This run goes on with what the user chose.
    EXPECT_EQ(kovatest::runSettings().traceHeader, QStringLiteral("车辆ID,角度\n"));
}

TEST_F(OutputOptionsTest, BadInputIsRefusedWithAMessageAndChangesNothing)
{
    const QString aFile = kovatest::tempRoot() + QStringLiteral("/plain.txt");
    struct Case
    {
        const char* name;
        const Output& output;
        QString dirText;
        bool clearChosen; // the user moves every column back
        bool record;
    };
    // Each case has one reason to be refused. Choosing no column is refused whether the output is
    // on or off, while an empty folder is refused for the lamp states switched on; for the
    // trajectories it is a valid choice, as the next test shows.
    const Case cases[] = {
        {"folder that does not exist", kTrace, kovatest::tempRoot() + QStringLiteral("/missing/dir"), false, true},
        {"a file instead of a folder", kLamps, aFile, false, false},
        {"no column chosen with the output on", kTrace, QString(), true, true},
        {"no column chosen with the output off", kLamps, QString(), true, false},
        {"lamp states on without a folder", kLamps, QStringLiteral(""), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary creates an empty file and closes it at the end of the statement.
        QFile(aFile).open(QIODevice::WriteOnly);
        // Needed for the count of exactly one message below, which is per case.
        mDialogs.clear();
        writeConfigFile(R"({"__workspace": "/w"})");
        const QString oldDir = folder("old");
        kovatest::runSettings().*c.output.record = false;
        kovatest::runSettings().*c.output.dirPath = oldDir;
        kovatest::runSettings().*c.output.header = c.output.defaultHeader();
        open(c.output);
        // When the columns are cleared, the folder field keeps the existing "old" folder, so the
        // missing columns are the only possible reason for the refusal.
        if (c.clearChosen)
            moveAll(QStringLiteral("lwOptionSelect"));
        else
            child<QLineEdit>(QStringLiteral("leDirPath"))->setText(c.dirText);
        child<QRadioButton>(QLatin1String(c.output.yesName))->setChecked(c.record);
        clickOk();

        // A refused OK leaves the window open, with the input still there to correct.
        EXPECT_TRUE(mWindow->isVisible());
        // Fatal, because first() below must not be called on an empty list.
        ASSERT_EQ(mDialogs.asked().size(), 1);
        EXPECT_EQ(mDialogs.asked().first().kind, KovaDialogRequest::Warning);
        EXPECT_EQ(mDialogs.asked().first().title, QStringLiteral("提示信息"));
        EXPECT_FALSE(kovatest::runSettings().*c.output.record);
        EXPECT_EQ(kovatest::runSettings().*c.output.dirPath, oldDir);
        EXPECT_EQ(kovatest::runSettings().*c.output.header, c.output.defaultHeader());
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ(configFile(), (QJsonObject{{"__workspace", "/w"}}));
    }
}

TEST_F(OutputOptionsTest, AnEmptyTrajectoryFolderMeansTheRunsOwnFolder)
{
    // A folder is set first, so that clearing the field is a real change the save has to take
    // over.
    kovatest::runSettings().traceDirPath = folder("old");
    kovatest::runSettings().traceHeader = VehicleTraceOptionEditior::defaultHeader();
    open(kTrace);
    child<QLineEdit>(QStringLiteral("leDirPath"))->clear();
    clickOk();
    EXPECT_TRUE(mDialogs.asked().isEmpty());
    EXPECT_TRUE(kovatest::runSettings().traceDirPath.isEmpty());
    EXPECT_EQ(configFile().value(QStringLiteral("__tracedirpath")).toString(), QString());
}

TEST_F(OutputOptionsTest, OnlyWhatTheUserChangedIsTakenOver)
{
    // A header in an order of its own stays as it is while its columns are not touched.
    const QString ownOrder = QStringLiteral("X(m),时间(ms)\n");
    // The writer's order is 时间(ms) before X(m); a save that rebuilt the header from the list would
    // turn the two round.
    kovatest::runSettings().traceHeader = ownOrder;
    kovatest::runSettings().recordTrace = false;
    open(kTrace);
    child<QRadioButton>(QStringLiteral("rdbOutTrace"))->setChecked(true);
    // Moved away and back: the same choice.
    move(QStringLiteral("X(m)"));
    move(QStringLiteral("X(m)"));
    clickOk();
    EXPECT_TRUE(kovatest::runSettings().recordTrace);
    EXPECT_EQ(kovatest::runSettings().traceHeader, ownOrder);

    // Cancel and closing take nothing over; the next opening shows the settings again.
    open(kTrace);
    move(QStringLiteral("角度"));
    child<QRadioButton>(QStringLiteral("rdbNotOutTrace"))->setChecked(true);
    child<QPushButton>(QStringLiteral("btnCancel"))->click();
    EXPECT_FALSE(mWindow->isVisible());
    EXPECT_TRUE(kovatest::runSettings().recordTrace);
    EXPECT_EQ(kovatest::runSettings().traceHeader, ownOrder);
    EXPECT_EQ(configFile().value(QStringLiteral("__traceheader")).toString(), ownOrder);
    // The same window object is opened again, not a new one from open(): only so can the cancelled
    // move and radio button show up if they were left behind.
    mWindow->openWindow();
    EXPECT_EQ(chosen(), (QStringList{"时间(ms)", "X(m)"}));
}

TEST_F(OutputOptionsTest, TheFolderIsChosenThroughTheDialogService)
{
    const QString picked = folder("picked");
    kovatest::runSettings().signalLampStatusDirPath = QStringLiteral("/before");
    open(kLamps);
    // The answer is queued before the click, because the question is asked and answered while
    // click() runs.
    mDialogs.pushPath(picked);
    child<QPushButton>(QStringLiteral("btnDirPath"))->click();
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("leDirPath"))->text(), picked);
    mDialogs.pushPath(QString()); // cancelled
    child<QPushButton>(QStringLiteral("btnDirPath"))->click();
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("leDirPath"))->text(), picked);
    // The cancelled question counts too. Fatal, since first() needs an entry.
    ASSERT_EQ(mDialogs.asked().size(), 2);
    EXPECT_EQ(mDialogs.asked().first().kind, KovaDialogRequest::ExistingDirectory);
    EXPECT_EQ(mDialogs.asked().first().title, QStringLiteral("选择轨迹输出文件夹"));
    EXPECT_TRUE(mDialogs.asked().first().options.testFlag(QFileDialog::ShowDirsOnly));
    EXPECT_TRUE(mDialogs.asked().first().options.testFlag(QFileDialog::DontResolveSymlinks));
}

TEST_F(OutputOptionsTest, TheLampStateWriterWritesTheHeaderTheWindowChose)
{
    const QString target = folder("lampout");
    // For the lamp states an empty header chooses nothing, so the three moves below give exactly
    // three columns.
    kovatest::runSettings().signalLampStatusHeader = QString();
    open(kLamps);
    for (const char* column : {"所属相位ID", "信号灯ID", "倒计时(s)"})
        move(QString::fromUtf8(column));
    child<QRadioButton>(QStringLiteral("rdbOut"))->setChecked(true);
    child<QLineEdit>(QStringLiteral("leDirPath"))->setText(target);
    clickOk();

    // Called directly, without a run, on the settings that OK has just stored.
    ASSERT_TRUE(SimuResultWriter().writeSignalLampStatusToFile());
    // Searched through the subfolders, so the test does not depend on where below the target the
    // writer puts its file or what it calls it.
    QDirIterator files(target, {QStringLiteral("*.csv")}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(files.hasNext());
    QFile written(files.next());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file is opened without QIODevice::Text, so line ends are not translated and the header
    // must end in a bare line feed. The columns were picked with 所属相位ID first and are written with
    // it last.
    EXPECT_EQ(QString::fromUtf8(written.readLine()), QStringLiteral("信号灯ID,倒计时(s),所属相位ID\n"));
}
} // namespace test_settings_output
