// The fixture of the element editor tests: a copy of the shipped crossroads (links, lanes,
// signals, collectors, queue counters and travel-time detectors) opened in a main window, a
// scripted dialog service, and the user's ways to reach windows: the view's Ctrl+E and Ctrl+I on
// a selected item, the undo command, saving through the save action and reopening the file.
#pragma once
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QGraphicsItem>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Configuration.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KOVA.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaScriptedDialogs.h"
#include "KovaTestSupport.h"
#include "Net.h"
#include "NetFileController.h"
#include "OneOper.h"

namespace elemedittest {

class ElemEditFixture : public kovatest::Test
{
protected:
    void SetUp() override
    {
        openCopy();
        kovatest::stopIfSetUpFailed();
    }
    void openCopy()
    {
        KovaDialogService::setInstance(&mDialogs);
        mPath = kovatest::tempRoot() + QStringLiteral("/elemedit-crossroads.kova");
        QFile::remove(mPath);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"), mPath));
        QFile::setPermissions(mPath, QFile::permissions(mPath) | QFileDevice::WriteOwner);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
        reopen();
        ASSERT_FALSE(gpScene->mlGLink.isEmpty());
    }
    void TearDown() override
    {
        delete mWindow;
        mWindow = nullptr;
        KovaDialogService::setInstance(nullptr);
    }

    void reopen()
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, mPath)));
    }
    void saveNetwork() { mWindow->form().actionSave->trigger(); }
    void undo() { ASSERT_TRUE(QMetaObject::invokeMethod(mWindow, "doOperBack")); }

    // Selects only the item and releases the key with Ctrl in the view, as the user does.
    static void ctrlKeyOn(QGraphicsItem* item, Qt::Key key)
    {
        gpScene->scene()->clearSelection();
        item->setSelected(true);
        gpView->mpCurrentItem = item; // the view's target when the item is not selectable
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
        QCoreApplication::sendEvent(gpView, &release);
    }
    // The key released on the window; Return and Enter pressed there first, as a keyboard gives
    // them (an editor confirms only on a Return whose press it saw).
    static void pressKey(QWidget* window, Qt::Key key)
    {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &press);
        }
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &release);
    }
    template <typename W> static W* widget(QWidget* window, const char* name)
    {
        W* found = window->findChild<W*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QString text(QWidget* window, const char* name)
    {
        if (auto* edit = window->findChild<QLineEdit*>(QLatin1String(name)))
            return edit->text();
        if (auto* label = window->findChild<QLabel*>(QLatin1String(name)))
            return label->text();
        ADD_FAILURE() << "no field " << name;
        return QString();
    }
    static void setText(QWidget* window, const char* name, const QString& value)
    {
        if (auto* edit = widget<QLineEdit>(window, name))
            edit->setText(value);
    }
    static void click(QWidget* window, const char* name)
    {
        if (auto* button = widget<QPushButton>(window, name))
            button->click();
    }
    QStringList messages() const
    {
        QStringList texts;
        for (const KovaDialogRequest& request : mDialogs.asked())
            if (request.isMessageBox())
                texts << request.text;
        return texts;
    }
    QString lastOperation() const
    {
        return gpScene->mlOneOper.isEmpty() ? QString() : gpScene->mlOneOper.last()->msName;
    }

    KovaScriptedDialogs mDialogs;
    QString mPath;
    KOVA* mWindow = nullptr;
};

} // namespace elemedittest
