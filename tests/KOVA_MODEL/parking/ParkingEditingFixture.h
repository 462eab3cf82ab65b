// The parking street in a view with the dialog service recording its boxes, for the parking
// tools and windows along the user's path: synthesized right-button events in scene points, the
// network saved inside the saver's transaction and read back as a reopen does.
#pragma once
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <memory>

#include "CustomerGraphicsObject.h"
#include "DBTools.h"
#include "GLane.h"
#include "GLink.h"
#include "GMapTool.h"
#include "GeometryTools.h"
#include "GraphicsView.h"
#include "IModelNet.h"
#include "NetworkDatabase.h"
#include "NetworkStores.h"
#include "ParkingStreetFixture.h"
#include "PubModel.h"
#include "RemovalStore.h"
#include "TollDbFixture.h"

namespace parkingtest {

class ParkingEditingFixture : public ParkingStreetFixture
{
protected:
    void SetUp() override
    {
        ParkingStreetFixture::SetUp();
        mPreviousDialogs = KovaDialogService::setInstance(&mBoxes);
        mView = std::make_unique<GraphicsView>(nullptr);
        mView->setScene(gpScene->scene());
        mView->resize(600, 400);
        // 10 pixels a metre (60 m across): whole-pixel events land within 5 cm of the point meant.
        mView->scale(10, 10);
        gpView = mView.get();
    }
    void TearDown() override
    {
        if (mView->mapTool())
            mView->unsetMapTool(mView->mapTool());
        gpView = nullptr;
        mView.reset();
        KovaDialogService::setInstance(mPreviousDialogs);
        ParkingStreetFixture::TearDown();
    }

    // A point `metres` along lane `index` (0 the rightmost) of the link, in scene units.
    static QPointF onLane(ILink* link, int index, double metres)
    {
        return gGeometryTools.pointOnLine(GLink::iToGLink(link)->mlGLane.at(index)->centerBreakPoints(), metres);
    }
    // A drag with the button from one scene point to another; the view is centred between them.
    void drag(GMapTool& tool, QPointF from, QPointF to, Qt::MouseButton button = Qt::RightButton)
    {
        mView->centerOn((from + to) / 2);
        const QPointF a = mView->mapFromScene(from);
        const QPointF b = mView->mapFromScene(to);
        QMouseEvent press(QEvent::MouseButtonPress, a, button, button, Qt::NoModifier);
        tool.mousePressEvent(&press);
        QMouseEvent move(QEvent::MouseMove, b, Qt::NoButton, button, Qt::NoModifier);
        tool.mouseMoveEvent(&move);
        QMouseEvent release(QEvent::MouseButtonRelease, b, button, Qt::NoButton, Qt::NoModifier);
        tool.mouseReleaseEvent(&release);
    }
    static void click(QWidget* window, const char* button)
    {
        QPushButton* b = window->findChild<QPushButton*>(QLatin1String(button));
        ASSERT_TRUE(b) << button;
        b->click();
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
    template <typename T> static QList<T*> sceneItems()
    {
        QList<T*> out;
        for (CustomerGraphicsObject* item : qAsConst(gpScene->mlCustomerItem))
            if (item->type() == T::Type)
                out.append(static_cast<T*>(item));
        return out;
    }
    // The network saved as the saver does (one transaction) and the parking objects read back.
    void saveAndReopen()
    {
        ASSERT_TRUE(NetworkStores(gDB, 0).removalStore().removeNetData(true, NetworkDatabase::netRowOwners()).recorded());
        gpPubModel->modelNet()->afterLoadNet();
    }
    static GParkingRegion* regionById(qint64 id) { return roadsideParkingGarageStore().findRegionById(id); }

    tolltest::RecordingDialogs mBoxes;
    KovaDialogService* mPreviousDialogs = nullptr;
    std::unique_ptr<GraphicsView> mView;
};

} // namespace parkingtest
