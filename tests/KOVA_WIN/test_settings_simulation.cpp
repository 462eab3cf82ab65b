// The simulation settings window: what an opening shows of the network's run settings, the period's
// "unlimited" box, the inputs it refuses, that OK takes over only what the user changed (also
// during a run), the network's settings row it writes, and its keys.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QThread>

#include "DBTools.h"
#include "DBTools_V6.h"
#include "DbSchema.h"
#include "KovaScriptedDialogs.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "Net.h"
#include "NetStoreV6.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "RunSettings.h"
#include "SettingsStore.h"
#include "SimulateConfigurationEditor.h"

namespace test_settings_simulation {

class SimulationSettingsWindowTest : public kovatest::Test
{
protected:
    SimulationSettingsWindowTest() { KovaDialogService::setInstance(&mDialogs); }
    template <typename T> T* child(const char* name) const
    {
        T* widget = mWindow.findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* period() const { return child<QLineEdit>("leSimuInterval"); }
    QCheckBox* unlimited() const { return child<QCheckBox>("ckbNotLimit"); }
    QLineEdit* multiple() const { return child<QLineEdit>("leAcceMutiplesMax"); }
    QSpinBox* accuracy() const { return child<QSpinBox>("spbAccuracy"); }
    QLineEdit* seed() const { return child<QLineEdit>("leRandSeed"); }
    QComboBox* threads() const { return child<QComboBox>("cbxThreadCount"); }
    void clickOk() const { child<QPushButton>("btnSave")->click(); }
    static void release(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(target, &event);
    }
    // A copy of the shipped template of the generation, opened as the network's database.
    void openNetworkFile(DbSchema::Generation generation)
    {
        const QString path = kovatest::tempRoot() + QStringLiteral("/settings.kova");
        QFile::remove(path);
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(generation), path, &error)) << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
        mPath = path;
        if (generation == DbSchema::MultiNetwork) {
            // A file of several networks keeps a settings row per network.
            gNet.mId = 7;
            ASSERT_TRUE(NetStoreV6(gDB, gNet.mId, 6)
                            .insertNet(QStringLiteral("seven"), QPointF(), QStringLiteral("test"), QString(), QString(),
                                       true, true)
                            .recorded());
        }
    }
    // The settings row as the next opening of the file reads it.
    static void readRow(RunSettings& settings)
    {
        ASSERT_TRUE(NetworkStores(gDB, gNet.mId).settingsStore().selectSimuConfiguration(settings).recorded());
    }

    KovaScriptedDialogs mDialogs;
    QWidget mMainWindow;
    SimulateConfigurationEditor mWindow{&mMainWindow};
    QString mPath;
};

TEST_F(SimulationSettingsWindowTest, AnOpeningShowsTheKernelSettings)
{
    struct Case
    {
        const char* name;
        int period;
        bool trace;
        bool pedestrianTrace;
        double multiple;
        int accuracy;
        quint32 seed;
        const char* periodText; // shown
        bool unlimited;
        const char* multipleText;
        int shownAccuracy;
        const char* seedText;
    };
    const Case cases[] = {
        {"defaults", 0, false, false, 1.0, 20, 0, "", true, "1", 20, "0"},
        {"a limited period", 600, true, true, 8.0, 10, 4711, "600", false, "8", 10, "4711"},
        {"accuracy above the range", 60, false, true, 1.0, 120, 9999, "60", false, "1", 50, "9999"},
        {"accuracy below the range", 60, true, false, 2.5, 1, 12, "60", false, "2.5", 2, "12"},
        {"a five-digit seed", 60, false, false, 1.0, 20, 12345, "60", false, "1", 20, "1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kovatest::runSettings().simuTimeInterval = c.period;
        kovatest::runSettings().recordTrace = c.trace;
        kovatest::runSettings().recordPedestrianTrace = c.pedestrianTrace;
        kovatest::runSettings().mAcceMultiples = c.multiple;
        kovatest::runSettings().simuAccuracy = c.accuracy;
        kovatest::runSettings().randSeed = c.seed;
        mWindow.openWindow();

        EXPECT_TRUE(mWindow.isVisible());
        EXPECT_EQ(period()->text().toStdString(), c.periodText);
        EXPECT_EQ(unlimited()->isChecked(), c.unlimited);
        EXPECT_EQ(child<QRadioButton>("rbtnRecordTraceYes")->isChecked(), c.trace);
        EXPECT_EQ(child<QRadioButton>("rbtnRecordTraceNo")->isChecked(), !c.trace);
        EXPECT_EQ(child<QRadioButton>("rbtnRecordPedestrianTraceYes")->isChecked(), c.pedestrianTrace);
        EXPECT_EQ(child<QRadioButton>("rbtnRecordPedestrianTraceNo")->isChecked(), !c.pedestrianTrace);
        EXPECT_EQ(multiple()->text().toStdString(), c.multipleText);
        EXPECT_EQ(accuracy()->value(), c.shownAccuracy);
        EXPECT_EQ(seed()->text().toStdString(), c.seedText);
        mWindow.closeWindows();
    }
}

TEST_F(SimulationSettingsWindowTest, ThreadCountsAreOfferedUpToOneLessThanTheProcessors)
{
    const int most = SimulateConfigurationEditor::maxThreadCount();
    const int processors = QThread::idealThreadCount();
    EXPECT_EQ(most, processors > 1 ? processors - 1 : 1);
    for (int count : {1, most, most + 5}) {
        SCOPED_TRACE(count);
        kovatest::runSettings().threadCount = count;
        mWindow.openWindow();
        ASSERT_EQ(threads()->count(), most);
        for (int i = 0; i < most; ++i)
            EXPECT_EQ(threads()->itemText(i), QString::number(i + 1));
        // A count the list does not offer selects nothing.
        EXPECT_EQ(threads()->currentText(), count <= most ? QString::number(count) : QString());
    }
}

TEST_F(SimulationSettingsWindowTest, TheUnlimitedBoxFollowsThePeriodText)
{
    kovatest::runSettings().simuTimeInterval = 300;
    mWindow.openWindow();
    struct Step
    {
        const char* text;
        bool unlimited;
    };
    for (const Step& step : {Step{"120", false}, Step{"", true}, Step{"0", true}, Step{"15", false}, Step{"abc", true},
                             Step{"-5", false}}) {
        SCOPED_TRACE(step.text);
        period()->setText(QString::fromUtf8(step.text));
        EXPECT_EQ(unlimited()->isChecked(), step.unlimited);
    }
    // Ticking the box writes "0"; unticking it leaves the "0".
    period()->setText(QStringLiteral("15"));
    unlimited()->click();
    EXPECT_TRUE(unlimited()->isChecked());
    EXPECT_EQ(period()->text(), QStringLiteral("0"));
    unlimited()->click();
    EXPECT_FALSE(unlimited()->isChecked());
    EXPECT_EQ(period()->text(), QStringLiteral("0"));
    clickOk();
    EXPECT_EQ(kovatest::runSettings().simuTimeInterval, 0);

    // An opening with an unlimited period keeps the text the field last held.
    mWindow.openWindow();
    period()->setText(QStringLiteral("45"));
    mWindow.closeWindows();
    mWindow.openWindow();
    EXPECT_TRUE(unlimited()->isChecked());
    EXPECT_EQ(period()->text(), QStringLiteral("45"));
    clickOk();
    EXPECT_EQ(kovatest::runSettings().simuTimeInterval, 0);
}

TEST_F(SimulationSettingsWindowTest, BadInputIsRefusedWithAMessageAndChangesNothing)
{
    struct Case
    {
        const char* name;
        const char* periodText; // null: left as opened
        bool untick;            // the user unticks "不限时长" afterwards
        const char* multipleText;
    };
    const Case cases[] = {
        {"negative period", "-5", false, nullptr},
        {"text period with the box unticked", "ten", true, nullptr},
        {"fractional period with the box unticked", "1.5", true, nullptr},
        {"multiple of text", nullptr, false, "fast"},
        {"fractional multiple", nullptr, false, "1.5"},
        {"zero multiple", nullptr, false, "0"},
        {"negative multiple", nullptr, false, "-3"},
        {"empty multiple", nullptr, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mDialogs.clear();
        kovatest::runSettings().simuTimeInterval = 600;
        kovatest::runSettings().setAcceMultiples(4);
        kovatest::runSettings().randSeed = 7;
        mWindow.openWindow();
        seed()->setText(QStringLiteral("99")); // a valid change that must not slip through
        if (c.periodText)
            period()->setText(QString::fromUtf8(c.periodText));
        if (c.untick && unlimited()->isChecked())
            unlimited()->click();
        if (c.multipleText)
            multiple()->setText(QString::fromUtf8(c.multipleText));
        clickOk();

        EXPECT_TRUE(mWindow.isVisible()) << "the window stays open for a correction";
        ASSERT_EQ(mDialogs.asked().size(), 1);
        EXPECT_EQ(mDialogs.asked().first().kind, KovaDialogRequest::Warning);
        EXPECT_EQ(mDialogs.asked().first().title, QStringLiteral("提示信息"));
        EXPECT_EQ(kovatest::runSettings().simuTimeInterval, 600);
        EXPECT_EQ(kovatest::runSettings().acceMultiples(), 4);
        EXPECT_EQ(kovatest::runSettings().randSeed, 7u);
        mWindow.closeWindows();
    }
}

TEST_F(SimulationSettingsWindowTest, OkTakesOverOnlyWhatTheUserChanged)
{
    kovatest::runSettings().simuTimeInterval = 3600;
    kovatest::runSettings().recordTrace = true;
    kovatest::runSettings().mAcceMultiples = 2.5; // a multiple the form cannot show as a whole number
    kovatest::runSettings().simuAccuracy = 10;
    kovatest::runSettings().randSeed = 12345; // more digits than the seed field takes
    kovatest::runSettings().threadCount = SimulateConfigurationEditor::maxThreadCount() + 3; // not offered
    kovatest::runSettings().autoAcce = true;
    mWindow.openWindow();
    // Meanwhile something else changes a setting the user does not touch.
    kovatest::runSettings().recordTrace = false;

    child<QRadioButton>("rbtnRecordPedestrianTraceYes")->setChecked(true);
    period()->setText(QStringLiteral("900"));
    clickOk();

    EXPECT_FALSE(mWindow.isVisible());
    EXPECT_TRUE(mDialogs.asked().isEmpty());
    EXPECT_EQ(kovatest::runSettings().simuTimeInterval, 900);
    EXPECT_TRUE(kovatest::runSettings().recordPedestrianTrace);
    EXPECT_FALSE(kovatest::runSettings().recordTrace) << "an untouched input writes nothing back";
    EXPECT_DOUBLE_EQ(kovatest::runSettings().mAcceMultiples.load(), 2.5);
    EXPECT_EQ(kovatest::runSettings().simuAccuracy, 10);
    EXPECT_EQ(kovatest::runSettings().randSeed, 12345u);
    EXPECT_EQ(kovatest::runSettings().threadCount, SimulateConfigurationEditor::maxThreadCount() + 3);
    EXPECT_TRUE(kovatest::runSettings().autoAcce);

    // Changed inputs are taken over as entered.
    mWindow.openWindow();
    multiple()->setText(QStringLiteral(" 16 "));
    seed()->setText(QStringLiteral("42"));
    accuracy()->setValue(5);
    threads()->setCurrentIndex(0);
    child<QRadioButton>("rbtnRecordTraceYes")->setChecked(true);
    clickOk();
    EXPECT_EQ(kovatest::runSettings().acceMultiples(), 16);
    EXPECT_EQ(kovatest::runSettings().randSeed, 42u);
    EXPECT_EQ(kovatest::runSettings().simuAccuracy, 5);
    EXPECT_EQ(kovatest::runSettings().threadCount, 1);
    EXPECT_TRUE(kovatest::runSettings().recordTrace);
    EXPECT_EQ(kovatest::runSettings().simuTimeInterval, 900);
}

TEST_F(SimulationSettingsWindowTest, AnAccuracyOutsideTheRangeIsStoredClamped)
{
    for (int stored : {1, 120}) {
        SCOPED_TRACE(stored);
        kovatest::runSettings().simuAccuracy = stored;
        mWindow.openWindow();
        clickOk();
        EXPECT_EQ(kovatest::runSettings().simuAccuracy, stored < 2 ? 2 : 50);
    }
}

TEST_F(SimulationSettingsWindowTest, DuringARunOnlyTheMultipleAndPedestrianTracesCanChange)
{
    kovatest::runSettings().simuTimeInterval = 600;
    kovatest::runSettings().randSeed = 3;
    mWindow.setSimuRunning(true);
    mWindow.setCbxThreadCountEnabled(false);
    mWindow.setSpbAcuracyEnabled(false);
    mWindow.openWindow();
    for (QWidget* locked : std::initializer_list<QWidget*>{
             period(), unlimited(), child<QRadioButton>("rbtnRecordTraceYes"), accuracy(), seed(), threads()})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
    for (QWidget* open :
         std::initializer_list<QWidget*>{multiple(), child<QRadioButton>("rbtnRecordPedestrianTraceYes")})
        EXPECT_TRUE(open->isEnabled()) << open->objectName().toStdString();
    EXPECT_FALSE(child<QCheckBox>("chbAutoAcce")->isEnabled());

    multiple()->setText(QStringLiteral("32"));
    child<QRadioButton>("rbtnRecordPedestrianTraceYes")->setChecked(true);
    clickOk();
    EXPECT_EQ(kovatest::runSettings().acceMultiples(), 32);
    EXPECT_TRUE(kovatest::runSettings().recordPedestrianTrace);
    EXPECT_EQ(kovatest::runSettings().simuTimeInterval, 600);
    EXPECT_EQ(kovatest::runSettings().randSeed, 3u);

    mWindow.setSimuRunning(false);
    mWindow.setCbxThreadCountEnabled(true);
    mWindow.setSpbAcuracyEnabled(true);
    for (QWidget* unlocked : std::initializer_list<QWidget*>{period(), unlimited(), accuracy(), seed(), threads()})
        EXPECT_TRUE(unlocked->isEnabled()) << unlocked->objectName().toStdString();
}

TEST_F(SimulationSettingsWindowTest, ReturnSavesEscapeAndCancelDiscardKeypadEnterDoesNothing)
{
    struct Case
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool cancelButton;
        bool saved;
        bool open; // still shown afterwards
    };
    const Case cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, false, true, false},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, false, false, false},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, false, false, true},
        {"Cancel button", 0, Qt::NoModifier, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kovatest::runSettings().simuTimeInterval = 100;
        mWindow.openWindow();
        period()->setText(QStringLiteral("250"));
        if (c.cancelButton)
            child<QPushButton>("btnCancel")->click();
        else
            release(period(), c.key, c.modifiers); // released where the user typed
        EXPECT_EQ(kovatest::runSettings().simuTimeInterval, c.saved ? 250 : 100);
        EXPECT_EQ(mWindow.isVisible(), c.open);
        mWindow.closeWindows();
    }
}

TEST_F(SimulationSettingsWindowTest, OkWritesTheSettingsRowOfTheNetworkFile)
{
    for (DbSchema::Generation generation : {DbSchema::Current, DbSchema::MultiNetwork}) {
        SCOPED_TRACE(int(generation));
        openNetworkFile(generation);
        kovatest::runSettings().inital();
        mWindow.openWindow();
        period()->clear(); // an unlimited period leaves the last opening's text
        period()->setText(QStringLiteral("1800"));
        child<QRadioButton>("rbtnRecordTraceYes")->setChecked(true);
        child<QRadioButton>("rbtnRecordPedestrianTraceYes")->setChecked(true);
        multiple()->setText(QStringLiteral("12"));
        accuracy()->setValue(8);
        seed()->setText(QStringLiteral("321"));
        clickOk();
        EXPECT_TRUE(mDialogs.asked().isEmpty());

        // Closed and opened again, the file holds what was entered.
        gDB.close();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
        RunSettings reread;
        readRow(reread);
        EXPECT_EQ(reread.simuTimeInterval, 1800);
        EXPECT_TRUE(reread.recordTrace);
        EXPECT_TRUE(reread.recordPedestrianTrace);
        EXPECT_EQ(reread.acceMultiples(), 12);
        EXPECT_EQ(reread.simuAccuracy, 8);
        EXPECT_EQ(reread.randSeed, 321u);
        gDB.close();
    }
}

TEST_F(SimulationSettingsWindowTest, AFailedRowWriteIsReportedAndTheSettingsStayApplied)
{
    openNetworkFile(DbSchema::Current);
    QSqlQuery(gDB).exec(QStringLiteral("drop table SimulateConfiguration"));
    kovatest::runSettings().simuTimeInterval = 60;
    mWindow.openWindow();
    period()->setText(QStringLiteral("120"));
    clickOk();

    EXPECT_EQ(kovatest::runSettings().simuTimeInterval, 120);
    EXPECT_FALSE(mWindow.isVisible());
    ASSERT_EQ(mDialogs.asked().size(), 1);
    EXPECT_EQ(mDialogs.asked().first().kind, KovaDialogRequest::Warning);
}
} // namespace test_settings_simulation
