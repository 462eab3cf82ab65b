// A shown network view over a scene with a toolkit scene, installed as gpView and gpScene, with a
// user plug-in whose view hooks count their calls. Road items come from NetItemFixture. The
// view is 400 x 300 and starts centred on the origin at zoom 1.
#pragma once
#include <QApplication>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QWheelEvent>

#include <map>
#include <memory>
#include <string>

#include "Configuration.h"
#include "CustomerNet.h"
#include "GraphicsView.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "NetDisplayConfig.h"
#include "NetItemFixture.h"
#include "NetworkSettings.h"

namespace nettest {

// Counts every view hook by name.
class HookCounter : public CustomerNet
{
public:
    void afterViewKeyPressEvent(QKeyEvent*) override { ++calls["keyPress"]; }
    void afterViewKeyReleaseEvent(QKeyEvent*) override { ++calls["keyRelease"]; }
    void afterViewMouseDoubleClickEvent(QMouseEvent*) override { ++calls["doubleClick"]; }
    void afterViewMouseMoveEvent(QMouseEvent*) override { ++calls["move"]; }
    void afterViewMousePressEvent(QMouseEvent*) override { ++calls["press"]; }
    void afterViewMouseReleaseEvent(QMouseEvent*) override { ++calls["release"]; }
    void afterViewResizeEvent(QResizeEvent*) override { ++calls["resize"]; }
    void afterViewWheelEvent(QWheelEvent*) override { ++calls["wheel"]; }
    void afterViewScrollContentsBy(int, int) override { ++calls["scroll"]; }

    int count(const std::string& hook) const
    {
        auto it = calls.find(hook);
        return it == calls.end() ? 0 : it->second;
    }
    std::map<std::string, int> calls;
};

class HookPlugin : public KovaPlugin
{
public:
    CustomerNet* customerNet() override { return &mHooks; }
    HookCounter mHooks;
};

class ViewFixture : public NetItemFixture
{
protected:
    void SetUp() override
    {
        mView = std::make_unique<GraphicsView>(nullptr);
        gpView = mView.get();
        mScene = std::make_unique<GraphicsScene>(mView.get());
        gpScene = mScene.get();
        // The configuration is gNet's: kept and put back, the default scene of 100000 units here.
        Configuration* config = gNet.config();
        mSavedSize = QSizeF(config->sceneWidth, config->sceneHeight);
        mSavedShowGrid = config->showGrid;
        config->sceneWidth = 100000;
        config->sceneHeight = 100000;
        config->showGrid = true;
        mScene->setSceneRectByConfig();
        mView->resize(400, 300);
        mView->show();
        QApplication::processEvents();
        mView->centerOn(0, 0);
        mPreviousPlugin = gpKovaPlugin;
        gpKovaPlugin = &mPlugin;
    }
    void TearDown() override
    {
        gpKovaPlugin = mPreviousPlugin;
        NetworkSettings::ofOpenNetwork().display.simuRunning = false;
        gNet.setBackgroundMapBusy(false);
        gNet.config()->sceneWidth = mSavedSize.width();
        gNet.config()->sceneHeight = mSavedSize.height();
        gNet.config()->showGrid = mSavedShowGrid;
        NetItemFixture::TearDown();
        mView.reset();
        gpView = nullptr;
    }

    // The scene point under the centre of the viewport.
    QPointF viewCentre() const { return mView->mapToScene(mView->viewport()->rect().center()); }

    // One wheel event of `notches` notches (120 each) at the viewport centre.
    void wheel(int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF at = mView->viewport()->rect().center();
        QWheelEvent event(at, mView->viewport()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(mView->viewport(), &event);
    }

    // A mouse event at a scene point, sent to the viewport.
    void mouse(QEvent::Type type, QPointF scenePoint, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint at = mView->mapFromScene(scenePoint);
        QMouseEvent event(type, at, mView->viewport()->mapToGlobal(at), button, buttons, modifiers);
        QApplication::sendEvent(mView->viewport(), &event);
    }
    void click(QPointF scenePoint, Qt::MouseButton button = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonPress, scenePoint, button, button);
        mouse(QEvent::MouseButtonRelease, scenePoint, button, Qt::NoButton);
    }

    std::unique_ptr<GraphicsView> mView;
    HookPlugin mPlugin;
    KovaPlugin* mPreviousPlugin = nullptr;
    QSizeF mSavedSize;
    bool mSavedShowGrid = true;
};

} // namespace nettest
