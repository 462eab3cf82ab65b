// The toll plaza roads in a view, with the dialog service recording its boxes, for the toll map
// tools and dialogs along the user's path: synthesized mouse events in scene points, the toll
// rows saved and read back as at a save and a reopen.
#pragma once
#include <QMouseEvent>
#include <memory>

#include "CustomerGraphicsObject.h"
#include "GLane.h"
#include "GLink.h"
#include "GMapTool.h"
#include "GTollDecisionPoint.h"
#include "GTollLane.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaDialogService.h"
#include "KovaNetGlobals.h"
#include "KovaTestNetInterface.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "TollDbFixture.h"
#include "TollPlazaFixture.h"
#include "TollStationModelNet.h"

namespace tolltest {

// Both halves of the network interface, as the application's: the road half of the tests and the
// model half with the toll operations.
class TollTestNetInterface : public kovatest::BuilderNetInterface, public ModelNetInterfaceBaseImpl
{};

class TollEditingFixture : public TollPlazaFixture
{
protected:
    void SetUp() override
    {
        TollPlazaFixture::SetUp();
        mNetScope->host().setNetInterface(&mNetInterface);
        mPreviousDialogs = KovaDialogService::setInstance(&mBoxes);
        mView = std::make_unique<GraphicsView>(nullptr);
        mView->setScene(gpScene->scene());
        mView->resize(600, 400);
        // 100 pixels a metre: the events' whole pixels put a point within 5 mm of the one meant.
        mView->scale(100, 100);
        gpView = mView.get();
    }
    void TearDown() override
    {
        if (mView->mapTool())
            mView->unsetMapTool(mView->mapTool());
        gpView = nullptr;
        mView.reset();
        KovaDialogService::setInstance(mPreviousDialogs);
        mNetScope->host().setNetInterface(&mNetScope->net());
        TollPlazaFixture::TearDown();
    }

    // A point `metres` along lane `index` of the link (0 the rightmost), in scene units.
    static QPointF onLane(ILink* link, int index, double metres)
    {
        return gGeometryTools.pointOnLine(GLink::iToGLink(link)->mlGLane.at(index)->centerBreakPoints(), metres);
    }
    void mouse(GMapTool& tool, QEvent::Type type, QPointF scenePoint, Qt::MouseButton button)
    {
        mView->centerOn(scenePoint);
        const QPointF at = mView->mapFromScene(scenePoint);
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, button, buttons, Qt::NoModifier);
        if (type == QEvent::MouseButtonPress)
            tool.mousePressEvent(&event);
        else if (type == QEvent::MouseMove)
            tool.mouseMoveEvent(&event);
        else
            tool.mouseReleaseEvent(&event);
    }
    // A right-button drag; the view is centred on the press so both points map into it.
    void rightDrag(GMapTool& tool, QPointF from, QPointF to)
    {
        mView->centerOn((from + to) / 2);
        const QPointF a = mView->mapFromScene(from);
        const QPointF b = mView->mapFromScene(to);
        QMouseEvent press(QEvent::MouseButtonPress, a, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        tool.mousePressEvent(&press);
        QMouseEvent move(QEvent::MouseMove, b, Qt::NoButton, Qt::RightButton, Qt::NoModifier);
        tool.mouseMoveEvent(&move);
        QMouseEvent release(QEvent::MouseButtonRelease, b, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        tool.mouseReleaseEvent(&release);
    }
    void rightClick(GMapTool& tool, QPointF at)
    {
        mouse(tool, QEvent::MouseButtonPress, at, Qt::RightButton);
        mouse(tool, QEvent::MouseButtonRelease, at, Qt::RightButton);
    }

    // Writes the toll rows as the save does and reads them back as a reopen does.
    void saveAndReopen()
    {
        TollStationModelNet model;
        ASSERT_TRUE(gDB.transaction());
        ASSERT_TRUE(model.writeTo(gDB));
        ASSERT_TRUE(gDB.commit());
        ASSERT_TRUE(model.loadFrom(gDB));
    }
    template <typename T> static QList<T*> sceneItems()
    {
        QList<T*> out;
        for (CustomerGraphicsObject* item : qAsConst(gpScene->mlCustomerItem))
            if (item->type() == T::Type)
                out.append(static_cast<T*>(item));
        return out;
    }
    // The texts of the boxes shown since the last call.
    QStringList takeBoxes()
    {
        QStringList texts;
        for (const KovaDialogRequest& r : qAsConst(mBoxes.requests))
            texts << r.text;
        mBoxes.requests.clear();
        return texts;
    }

    TollTestNetInterface mNetInterface;
    RecordingDialogs mBoxes;
    KovaDialogService* mPreviousDialogs = nullptr;
    std::unique_ptr<GraphicsView> mView;
};

} // namespace tolltest
