// config.json that cannot be read as settings (a trailing comma, a truncated file, nesting deeper
// than the parser takes): the window starts with the defaults, tells the user once, and none of the
// writers of single keys (tool bars, the pedestrian switch, the output options, the recent files)
// replaces the file with the one key it stores.
#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QPushButton>
#include <QToolBar>

#include "FileHelper.h"
#include "KovaSimuGlobals.h"
#include "MainWindowTestSupport.h"
#include "ModelManager.h"
#include "VehicleTraceOptionEditior.h"

namespace {

using mainwintest::MainWindowTest;

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray deeplyNested()
{
    // 1,100 arrays inside the settings object: more than the parser's limit of 1,024.
    return QByteArray("{\"__recordtrace\": true, \"deep\": ") + QByteArray(1100, '[') + QByteArray(1100, ']') + "}";
}

TEST_F(MainWindowTest, ASettingsFileThatCannotBeReadIsToldOnceAndNeverRewritten)
{
    const QByteArray valid = QJsonDocument(QJsonObject{{"dbDriver", "QSQLITE"},
                                                       {"__recordtrace", true},
                                                       {"__recentopen", QJsonArray()},
                                                       {"__showtoolbar_netedit", true}})
                                 .toJson();
    struct Case
    {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        {"trailing comma", QByteArray(valid).replace("\"dbDriver\"", "\"x\": 1,, \"dbDriver\"")},
        {"truncated", valid.left(valid.size() / 2)},
        {"nested deeper than 1024", deeplyNested()},
    };
    gpModelManager = new ModelManager(); // the registry writes config.json
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(configPath(), c.content);
        mDialogs.mlAsked.clear();

        KOVA* w = build(QJsonObject(), false); // as the launcher starts it: its configuration from the file
        Ui_KOVAClass& ui = w->form();
        w->show();
        QApplication::processEvents();
        ui.actionToolNetEdit->trigger(); // the user hides a tool bar...
        ui.actionSwitchPedestrian->setEnabled(true);
        ui.actionSwitchPedestrian->trigger(); // ...switches the pedestrians...
        ui.actionVehicleTrace->trigger();     // ...stores the trajectory output options...
        // Shown as a window of its own (no parent).
        QWidget* options = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<VehicleTraceOptionEditior*>(top) && top->isVisible())
                options = top;
        ASSERT_NE(options, nullptr);
        QPushButton* save = options->findChild<QPushButton*>(QStringLiteral("btnSave"));
        ASSERT_NE(save, nullptr);
        save->click();
        ui.actionClearRecent->trigger(); // ...and clears the recent files
        delete mpWindow;
        mpWindow = nullptr;

        EXPECT_EQ(readBytes(configPath()), c.content) << "the file is kept as it is";
        // One warning naming the file, however many writers refused it.
        const QStringList told = mDialogs.mlAsked.filter(QStringLiteral("config.json"));
        ASSERT_EQ(told.size(), 1) << mDialogs.mlAsked.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(mDialogs.mlAsked.size(), 1) << mDialogs.mlAsked.join(QLatin1Char('\n')).toStdString();

        // The next start with the same file does not tell again within this run of the program.
        mDialogs.mlAsked.clear();
        build(QJsonObject(), false);
        EXPECT_TRUE(mDialogs.mlAsked.isEmpty());
        delete mpWindow;
        mpWindow = nullptr;
    }

    // Once the user mends the file, a writer stores its key beside every other setting.
    writeBytes(configPath(), valid);
    KOVA* w = build(QJsonObject(), false);
    w->show();
    QApplication::processEvents();
    w->form().actionToolNetEdit->trigger();
    const QJsonObject stored = readConfigFile();
    EXPECT_EQ(stored.value("dbDriver").toString(), "QSQLITE");
    EXPECT_TRUE(stored.value("__recordtrace").toBool());
    EXPECT_FALSE(stored.value("__showtoolbar_netedit").toBool(true));
}

TEST_F(MainWindowTest, TheSettingsFileIsParsedAgainOnlyWhenItChanges)
{
    writeConfigFile(QJsonObject{{"__recordtrace", true}});
    EXPECT_TRUE(FileHelper::readConfigFile().value("__recordtrace").toBool());
    // A change of content (and size) on disk is seen at the next read.
    writeConfigFile(QJsonObject{{"__recordtrace", false}, {"more", 1}});
    EXPECT_FALSE(FileHelper::readConfigFile().value("__recordtrace").toBool(true));
    EXPECT_EQ(FileHelper::readConfigFile().value("more").toInt(), 1);
    QJsonObject forUpdate;
    QString problem;
    EXPECT_TRUE(FileHelper::readConfigForUpdate(&forUpdate, &problem));
    EXPECT_EQ(forUpdate.value("more").toInt(), 1);
    writeBytes(configPath(), "{\"more\": 1,}");
    EXPECT_FALSE(FileHelper::readConfigForUpdate(&forUpdate, &problem));
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_TRUE(FileHelper::readConfigFile().isEmpty());
}

} // namespace
