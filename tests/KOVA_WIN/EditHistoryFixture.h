// A main window on the real network interface of the test host, with network files made from the
// shipped template and opened through the window, and a dialog service that answers message boxes
// with a chosen button and file dialogs from a queue. Shared by the undo and recent-file tests.
#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QMenu>
#include <QStringList>

#include <memory>

#include "DbSchema.h"
#include "GraphicsScene.h"
#include "KOVA.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaTestNetInterface.h"
#include "KovaTestSupport.h"
#include "LinkEditor.h"
#include "NetFileController.h"

namespace edithistorytest {

class AnsweringDialogs : public KovaDialogService
{
public:
    QStringList mlAsked;                                   // "title|text" of every message box
    QStringList mlPaths;                                   // answers of the next file dialogs
    QMessageBox::StandardButton mAnswer = QMessageBox::No; // answer of every message box

protected:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override
    {
        KovaDialogAnswer answer;
        if (request.isMessageBox()) {
            mlAsked.append(request.title + QLatin1Char('|') + request.text);
            answer.button = mAnswer;
        } else if (!mlPaths.isEmpty()) {
            answer.paths << mlPaths.takeFirst();
        }
        return answer;
    }
};

class EditHistoryFixture : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mNetScope = std::make_unique<kovatest::NetInterfaceScope>();
        KovaDialogService::setInstance(&mDialogs);
        mpWindow = buildWindow();
    }
    void TearDown() override
    {
        // The test host is not the window's to delete.
        gpKovaInterface = nullptr;
        delete mpWindow;
        mpWindow = nullptr;
        KovaDialogService::setInstance(nullptr);
        mNetScope.reset();
    }

    static KOVA* buildWindow() { return new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject()); }

    // A network file made from the shipped template below the test's folder.
    static QString makeNetFile(const QString& relativePath)
    {
        const QString path = QDir(kovatest::tempRoot()).filePath(QStringLiteral("nets/") + relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QString error;
        EXPECT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error))
            << error.toStdString();
        return path;
    }

    // Opens the file as the window's open-by-path command does.
    void open(const QString& path)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(&mpWindow->netFiles(), "openFileByPath", Q_ARG(QString, path)));
        ASSERT_EQ(gDB.databaseName(), path);
    }

    AnsweringDialogs mDialogs;
    std::unique_ptr<kovatest::NetInterfaceScope> mNetScope;
    KOVA* mpWindow = nullptr;
};

} // namespace edithistorytest
