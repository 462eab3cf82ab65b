// A main window with the crossroads sample (controllers, plans, phases and lamps on lane
// connectors) in a network file of the test's folder, for the signal control window tests: the
// network is saved and reopened through the window, its signal rows read back from the file.
#pragma once
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "GSignalLamp.h"
#include "GraphicsScene.h"
#include "KOVA.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaTestSupport.h"
#include "MainWindowTestSupport.h"
#include "NetFileController.h"
#include "OneOper.h"
#include "SignalController.h"
#include "SignalLamp.h"

namespace signalwintest {

// Answers every message box with mAnswer and records "title|text".
class SignalDialogs : public KovaDialogService
{
public:
    QStringList mlAsked;
    QList<KovaDialogRequest> mlRequests; // the message boxes themselves, in the same order
    QMessageBox::StandardButton mAnswer = QMessageBox::Ok;

protected:
    KovaDialogAnswer exec(const KovaDialogRequest& request) override
    {
        KovaDialogAnswer answer = defaultAnswer(request);
        if (request.isMessageBox()) {
            mlAsked.append(request.title + QLatin1Char('|') + request.text);
            mlRequests.append(request);
            answer.button = mAnswer;
        }
        return answer;
    }
};

class SignalWindowFixture : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mpPreviousDialogs = KovaDialogService::setInstance(&mDialogs);
        mpWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
        ASSERT_NO_FATAL_FAILURE(mainwintest::openCrossroadsNetwork(QStringLiteral("signal-crossroads.kova")));
        mPath = gDB.databaseName();
        ASSERT_FALSE(gpScene->mlTrafficLight.isEmpty());
        ASSERT_FALSE(gpScene->mlGSignalLamp.isEmpty());
    }
    void TearDown() override
    {
        delete mpWindow;
        mpWindow = nullptr;
        KovaDialogService::setInstance(mpPreviousDialogs);
    }

    void save() { ASSERT_TRUE(QMetaObject::invokeMethod(&mpWindow->netFiles(), "saveNetData")); }
    // Opens the file again through the window, dropping unsaved changes when asked.
    void reopen()
    {
        const QMessageBox::StandardButton answer = mDialogs.mAnswer;
        mDialogs.mAnswer = QMessageBox::No;
        ASSERT_TRUE(QMetaObject::invokeMethod(&mpWindow->netFiles(), "openFileByPath", Q_ARG(QString, mPath)));
        mDialogs.mAnswer = answer;
        ASSERT_EQ(gDB.databaseName(), mPath);
    }

    // Every row of the table in the open file, ordered by its first column, one "col=value|..."
    // line per row.
    static QStringList tableRows(const QString& table)
    {
        QStringList rows;
        QSqlQuery query(gDB);
        if (!query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table)))
            return rows;
        while (query.next()) {
            QStringList fields;
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i)
                fields << record.fieldName(i) + QLatin1Char('=') + record.value(i).toString();
            rows << fields.join(QLatin1Char('|'));
        }
        return rows;
    }

    static QString rowWithId(const QString& table, long id)
    {
        const QString prefix = QStringLiteral("=%1|").arg(id);
        for (const QString& row : tableRows(table)) {
            if (row.section(QLatin1Char('|'), 0, 0).section(QLatin1Char('='), 1) == QString::number(id))
                return row;
        }
        Q_UNUSED(prefix);
        return QString();
    }

    // Undoes the newest step through the window's undo slot.
    bool undoLast()
    {
        bool undone = false;
        EXPECT_TRUE(QMetaObject::invokeMethod(mpWindow, "doOperBack", Q_RETURN_ARG(bool, undone)));
        return undone;
    }

    SignalDialogs mDialogs;
    KovaDialogService* mpPreviousDialogs = nullptr;
    KOVA* mpWindow = nullptr;
    QString mPath;
};

} // namespace signalwintest
