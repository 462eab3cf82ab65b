// Every change the 3D plug-in's windows make to the 3D scene tells the network document, so that
// closing the network asks to save it: one row per window (a row of models confirmed, a lane's 3D
// features confirmed, a placed object or lamp moved in its adjust window, a pillar dragged along
// its link on the plan, an object taken off), each from a network that counts as unchanged.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <functional>
#include <memory>

#include "CreatFlowerbedEdtor.h"
#include "EditRoad3D.h"
#include "GraphicsView.h"
#include "ILane.h"
#include "ILink.h"
#include "KovaTestSupport.h"
#include "ModelAdjust3D.h"
#include "NetworkChanges.h"
#include "PlacedModels3D.h"
#include "Scene3DRecords.h"
#include "Traffic3DFixture.h"
#include "gflowerbed.h"
#include "gviable.h"
#include "setModel.h"

namespace changes3d_test {

using traffic3d_test::Traffic3DFixture;

// Runs one edit per row through a 3D window, the plan view or the network itself, and checks that
// the open network's change record then reports a change. The table pairs a label with a closure;
// the loop resets the record, proves it is clear, runs the closure and asks again. The closures
// share the fixture's network, so what one row adds is still there for the next, and only the
// record is reset between them. The pillar rows first save and reload a network, which is why they
// reset the record a second time before the edit they are about.
class Changes3DTest : public Traffic3DFixture
{
protected:
    template <typename W> static W* child(QWidget& window, const char* name)
    {
        // The lookup matches both the object name and the widget type. A miss is recorded with the
        // name but does not stop the test, so the null pointer still goes back to the caller.
        W* found = window.findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    ILane* firstLane() const { return gpKovaInterface->netInterface()->links().first()->lanes().first(); }
    // A pillar on the first link as a read puts it on the plan.
    gviable* placePillar()
    {
        ILink* link = gpKovaInterface->netInterface()->links().first();
        // The middle between the end points of the centre line, which is on the link as long as
        // that line is straight.
        const QPointF onLine = (link->centerBreakPoints().first() + link->centerBreakPoints().last()) / 2;
        // The assignment replaces the whole list, so the reload finds this one pillar whatever an
        // earlier row of the table left behind.
        net().state().pillars = {{6, QStringLiteral("pier"), int(link->id()), float(onLine.x()), float(onLine.y()), 0}};
        EXPECT_TRUE(save());
        reload();
        // value(0) yields null when the reload made no pillar item, where first() would need a
        // non-empty list; both callers check for it.
        return net().pillarItems().value(0);
    }
    static AdjustUnits3D units()
    {
        AdjustUnits3D u;
        // With 75 metres to a world unit, a length of 10 m is 10 / 75 = 0.133 world units, the
        // factor the model row below uses.
        u.metresPerWorldUnit = 75;
        u.groundWidth = u.groundDepth = 1500;
        return u;
    }
};

TEST_F(Changes3DTest, EveryConfirmedChangeOfTheThreeDSceneMarksTheNetworkChanged)
{
    struct Case
    {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a row of models confirmed in its window",
         [this] {
             CreatFlowerbedEdtor window;
             window.setVynNet(&net());
             window.initForm(QPointF(50, -40), QPointF(150, -40));
             child<QPushButton>(window, "pushButton")->click();
             EXPECT_FALSE(net().flowerbedItems().isEmpty());
         }},
        {"a lane's 3D features confirmed",
         [this] {
             // The test connects none of the editor's signals and alters nothing in the form, so
             // confirming alone has to mark the network.
             EditRoad3D editor(&net());
             editor.setRoadElement(firstLane(), nullptr, QString());
             child<QPushButton>(editor, "pushButton_on")->click();
         }},
        {"a placed object moved in its adjust window",
         [] {
             setModel window;
             ModelInfo model;
             model.baseScale = model.scale = 0.5;
             model.lengthFactor = model.widthFactor = model.heightFactor = 10.0 / 75;
             // The ranges come before the binding because a spin box clamps any value it is given
             // to the range it has at that time.
             ModelAdjust3D::setRanges(&window, 1, units());
             ModelAdjust3D::bindModel(
                 &window, &model, units(), [] {}, nullptr, nullptr);
             // A spin box reports a change only when its value differs from the one it holds, so
             // the number typed must not be the bound one.
             window.doubleSpinBox_3->setValue(1.5); // x, metres
         }},
        {"a 3D lamp moved in its adjust window",
         [] {
             setModel window;
             editedSignalLamp lamp;
             ModelAdjust3D::setRanges(&window, 2, units());
             ModelAdjust3D::bindLamp(&window, &lamp, units());
             window.doubleSpinBox_3->setValue(2.5);
         }},
        {"a pillar dragged along its link on the plan",
         [this] {
             gviable* pillar = placePillar();
             // A failed assertion leaves only this closure; the loop still goes on to its own
             // check.
             ASSERT_NE(pillar, nullptr);
             NetworkChanges::ofOpenNetwork().markUnchanged(); // the placing is another change
             GraphicsView* view = mGui->view();
             view->show();
             // Qt's own mouse handling drags an item only when it carries this flag.
             pillar->setFlag(QGraphicsItem::ItemIsMovable, true);
             const QPoint at = view->mapFromScene(pillar->sceneBoundingRect().center());
             // Events go to the viewport because a graphics view gets its mouse input there.
             // sendEvent delivers at once, so the event can live on the stack. The last argument
             // is the set of buttons down during the event: left for press and move, none on
             // release.
             const auto send = [view](QEvent::Type type, const QPoint& p, Qt::MouseButtons held) {
                 QMouseEvent event(type, p, view->viewport()->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
                 QApplication::sendEvent(view->viewport(), &event);
             };
             send(QEvent::MouseButtonPress, at, Qt::LeftButton);
             send(QEvent::MouseMove, at + QPoint(6, 0), Qt::LeftButton);
             send(QEvent::MouseButtonRelease, at + QPoint(6, 0), Qt::NoButton);
         }},
        {"a pillar taken off",
         [this] {
             gviable* pillar = placePillar();
             ASSERT_NE(pillar, nullptr);
             NetworkChanges::ofOpenNetwork().markUnchanged();
             EXPECT_TRUE(net().removeItemFromScene(pillar));
         }},
    };
    for (const Case& c : cases) {
        NetworkChanges::ofOpenNetwork().markUnchanged();
        // A row that began with the record already set would prove nothing, so this ends the whole
        // table.
        ASSERT_FALSE(NetworkChanges::ofOpenNetwork().changed()) << c.what;
        c.change();
        EXPECT_TRUE(NetworkChanges::ofOpenNetwork().changed()) << c.what;
    }
}

} // namespace changes3d_test
