// The fixture of the link, decision point and search window tests: a main window whose network is
// the crossroads sample in a new file, the scripted dialog service, and the user's ways into the
// windows (keys in the view, undo by Ctrl+Backspace, save through the window's action, reopen by path).
#pragma once
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMetaObject>

#include "GLink.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KOVA.h"
#include "KovaScriptedDialogs.h"
#include "KovaTestRecordDump.h"
#include "MainWindowTestSupport.h"
#include "NetFileController.h"
#include "OneOper.h"

namespace linkedittest {

class LinkEditWindowFixture : public kovatest::Test
{
protected:
    void SetUp() override
    {
        KovaDialogService::setInstance(&mDialogs);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
        ASSERT_NO_FATAL_FAILURE(mainwintest::openCrossroadsNetwork(QStringLiteral("linkedit-crossroads.kova")));
        mPath = gDB.databaseName();
        ASSERT_FALSE(gpScene->mlGLink.isEmpty());
    }
    void TearDown() override
    {
        delete mWindow;
        mWindow = nullptr;
        KovaDialogService::setInstance(nullptr);
    }

    GraphicsView* view() const { return mWindow->view(); }
    // A key released in the view, as the user types it there.
    void releaseInView(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(view(), &event);
    }
    // The item alone selected, then Ctrl+E (edit) or Ctrl+I (properties) in the view.
    void editInView(QGraphicsItem* item)
    {
        gpScene->clearSelection();
        item->setFlag(QGraphicsItem::ItemIsSelectable, true);
        item->setSelected(true);
        releaseInView(Qt::Key_E, Qt::ControlModifier);
    }
    void propertiesInView(QGraphicsItem* item)
    {
        gpScene->clearSelection();
        item->setFlag(QGraphicsItem::ItemIsSelectable, true);
        item->setSelected(true);
        releaseInView(Qt::Key_I, Qt::ControlModifier);
    }
    // Ctrl+Backspace in the view takes the last edit back.
    void undoInView() { releaseInView(Qt::Key_Backspace, Qt::ControlModifier); }
    // Saves through the window's Save action; the file's rows afterwards, without the tables
    // every save or id draw changes by itself (save date, log, the allocator's counters: ids
    // drawn stay spent whatever happens to what they were drawn for).
    QStringList saveAndDump()
    {
        mWindow->form().actionSave->trigger();
        return dumpFile();
    }
    QStringList dumpFile() const
    {
        return recorddump::dumpDatabaseFile(
            mPath, {QStringLiteral("Configuration"), QStringLiteral("Logger"), QStringLiteral("IDGenerater")});
    }
    // Opens the saved file again by its path, as the recent-file list does.
    void reopen()
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, mPath)));
        ASSERT_EQ(gDB.databaseName(), mPath);
    }
    // A link of that many lanes that connectors leave.
    GLink* linkWithLanes(int lanes) const
    {
        for (GLink* link : qAsConst(gpScene->mlGLink))
            if (link->mlGLane.size() == lanes && !link->mlToGConnector.isEmpty())
                return link;
        return nullptr;
    }
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const KovaDialogRequest& request : mDialogs.asked())
            if (request.isMessageBox())
                texts << request.title + QLatin1Char('|') + request.text;
        return texts;
    }

    KovaScriptedDialogs mDialogs;
    KOVA* mWindow = nullptr;
    QString mPath;
};

} // namespace linkedittest
