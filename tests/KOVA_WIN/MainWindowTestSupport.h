// Shared pieces of the main window tests: a dialog service that records every request and answers
// with a chosen button, and a fixture that owns one window and reads the base folder's config.json.
#pragma once
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QStringList>
#include <QTest>

#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "GraphicsScene.h"
#include "KOVA.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaTestSupport.h"
#include "MapToolController.h"
#include "Net.h"
#include "NetFileController.h"
#include "NetworkFile.h"
#include "RunController.h"
#include "SampleNets.h"

namespace mainwintest {

// Opens a new network file of that name in the test's folder, made from the current template, and
// builds the crossroads sample into it through the application interface of the window built
// before.
inline void openCrossroadsNetwork(const QString& fileName)
{
    const QString path = kovatest::tempRoot() + QLatin1Char('/') + fileName;
    QString error;
    ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error)) << error.toStdString();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    gNet.config()->scale = 1;
    ASSERT_NE(gpKovaInterface, nullptr);
    const samplenets::SampleNetwork built = samplenets::buildCrossroads(gpKovaInterface->netInterface());
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
}

// A main window of 1200 x 800, shown (offscreen) so the view is laid out as the user sees it.
inline void showMainWindow(KOVA*& window)
{
    window = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
    window->resize(1200, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
}

// The built-in models in the window as a started application has them, every model switched on
// through the plug-in menu's switches (as the samples need them).
inline void switchOnBuiltInModels(KOVA* window)
{
    ASSERT_NE(gpKovaInterface, nullptr);
    gpKovaInterface->initData();
    QMenu* switches = window->findChild<QMenu*>(QStringLiteral("menuActiveModel"));
    ASSERT_NE(switches, nullptr);
    for (QAction* entry : switches->actions())
        if (entry->isCheckable() && !entry->isChecked())
            entry->trigger();
}

// Copies the crossroads sample to fileName in the test's folder (writable) and opens the copy
// through the window's file command; path is set before the open, for the caller's checks.
// Without the network (a full disk) the case ends here, not in the caller's next step.
inline void openCrossroadsCopy(KOVA* window, const QString& fileName, QString& path)
{
    path = kovatest::tempRoot() + QLatin1Char('/') + fileName;
    QFile::remove(path);
    [&] {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(QMetaObject::invokeMethod(&window->netFiles(), "openFileByPath", Q_ARG(QString, path)));
        ASSERT_FALSE(gpScene->mlGLink.isEmpty());
    }();
    kovatest::stopIfSetUpFailed();
}

// Records "title|text" of every dialog and answers message boxes with mAnswer (the default answer
// when mAnswer is NoButton).
class RecordingDialogs : public KovaDialogService
{
public:
    QStringList mlAsked;
    QMessageBox::StandardButton mAnswer = QMessageBox::NoButton;

protected:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override
    {
        mlAsked.append(request.title + QLatin1Char('|') + request.text);
        KovaDialogAnswer answer = defaultAnswer(request);
        if (request.isMessageBox() && mAnswer != QMessageBox::NoButton)
            answer.button = mAnswer;
        return answer;
    }
};

class MainWindowTest : public kovatest::Test
{
protected:
    void SetUp() override { mpPreviousDialogs = KovaDialogService::setInstance(&mDialogs); }
    void TearDown() override
    {
        delete mpWindow;
        mpWindow = nullptr;
        KovaDialogService::setInstance(mpPreviousDialogs);
    }

    // The window as a scripting factory builds it (no config.json read for the window's own
    // configuration; the start-up file settings are read all the same).
    KOVA* build(const QJsonObject& config = QJsonObject(), bool madeByFactory = true)
    {
        mpWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), madeByFactory, config);
        return mpWindow;
    }

    static QString configPath() { return kovatest::baseDir() + QStringLiteral("config.json"); }
    static void writeConfigFile(const QJsonObject& config)
    {
        QFile file(configPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(config).toJson());
    }
    static QJsonObject readConfigFile()
    {
        QFile file(configPath());
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    RecordingDialogs mDialogs;
    KovaDialogService* mpPreviousDialogs = nullptr;
    KOVA* mpWindow = nullptr;
};

// Calls a command slot by name, as scripts and the form do, on the window or on the controller
// of the window that holds it (map tools, run control); false when none has the slot.
inline bool invokeCommand(KOVA* window, const char* slot)
{
    const QByteArray signature = QByteArray(slot) + "()";
    for (QObject* holder : {static_cast<QObject*>(window), static_cast<QObject*>(&window->runController()),
                            static_cast<QObject*>(&window->mapToolController())})
        if (holder->metaObject()->indexOfSlot(signature.constData()) >= 0)
            return QMetaObject::invokeMethod(holder, slot);
    return false;
}

} // namespace mainwintest
