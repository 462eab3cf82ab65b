// The fixture of the pedestrian dialog and tool tests: the shipped crossroads opened in a main
// window with the pedestrian model active (registered here when the build's model list lacks it),
// the scripted dialog service, and helpers to run a modal dialog from a test and to drive the
// view with mouse events.
#pragma once
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <functional>

#include "ElemEditFixture.h"
#include "KovaGlobals.h"
#include "ModelManager.h"
#include "ModelTypes.h"
#include "PedestrianModel.h"
#include "PedestrianModelAccess.h"
#include "PedestriansManager.h"

namespace pedestriantest {

class PedestrianEditorFixture : public elemedittest::ElemEditFixture
{
protected:
    void SetUp() override
    {
        ElemEditFixture::SetUp();
        if (::testing::Test::HasFatalFailure())
            return;
        if (!gpModelManager)
            gpModelManager = new ModelManager();
        gpModelManager->activeModel(ModelTypes::pedestrianModel, true);
        if (!PedestrianModelAccess::manager())
            gpModelManager->addModel(new PedestrianModel(), ModelTypes::pedestrianModel);
        reopen(); // the network's pedestrian settings go to the model's manager
        mManager = PedestrianModelAccess::manager();
        ASSERT_NE(mManager, nullptr);
        mDialogs.clear();
    }

    // Runs `inside` once the modal dialog the call opens is showing (the call returns when it
    // closes). The dialog is closed by `inside` or, failing that, rejected afterwards.
    static void whileOpen(QDialog* dialog, const std::function<void()>& inside, const std::function<void()>& open)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            inside();
            if (dialog->isVisible())
                dialog->reject();
        });
        open();
        EXPECT_TRUE(ran);
    }

    static void sendMouse(QEvent::Type type, QPointF scenePoint, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPoint local = gpView->mapFromScene(scenePoint);
        QMouseEvent event(type, local, gpView->viewport()->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(gpView->viewport(), &event);
    }
    static void rightDrag(QPointF from, QPointF to)
    {
        gpView->centerOn((from + to) / 2);
        sendMouse(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
        sendMouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::RightButton);
        sendMouse(QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
        sendMouse(QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
    }
    static void press(QPointF at, Qt::MouseButton button)
    {
        sendMouse(QEvent::MouseButtonPress, at, button, button);
        sendMouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }

    PedestriansManager* mManager = nullptr;
};

} // namespace pedestriantest
