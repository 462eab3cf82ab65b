// The confirm and cancel buttons of the 3D object windows and the 3D view's settings windows: one
// button box per window (per tab in the row-of-models windows) with the accept and reject roles,
// a delete button between the two where the window has one, the names and texts the windows'
// openers and tests click by, and cancel closing the windows that close themselves (the lamp
// editor, the model adjustment and the 3D settings are closed by the view that opens them).
#include <gtest/gtest.h>

#include <QPushButton>
#include <QStackedWidget>

#include <functional>
#include <memory>

#include "Creat3dBaseSurface.h"
#include "Creat3dPoint.h"
#include "CreatFlowerbedEdtor.h"
#include "CreatViable.h"
#include "Edit3dBaseFace.h"
#include "EditFlowerfed.h"
#include "EditRoad3D.h"
#include "EditViable.h"
#include "KovaButtonBoxCheck.h"
#include "Traffic3DFixture.h"
#include "creatNewSignallight.h"
#include "edit3dPoint.h"
#include "editPersonSurface3D.h"
#include "editSignalLampWidgets.h"
#include "setModel.h"
#include "setView.h"
#include "setup3Dinterface.h"

namespace button_boxes3d_test {

using traffic3d_test::Traffic3DFixture;

class ButtonBoxes3DTest : public Traffic3DFixture
{
protected:
    // Makes the tab holding w the shown one, up to the window.
    static void bringForward(QWidget* w)
    {
        for (QWidget* child = w; child && child->parentWidget(); child = child->parentWidget())
            if (auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget()))
                stack->setCurrentWidget(child);
    }
};

TEST_F(ButtonBoxes3DTest, EveryWindowKeepsConfirmAndCancelInAButtonBoxAndCancelStillCloses)
{
    const struct
    {
        const char* window;
        std::function<QWidget*()> make;
        const char* ok;
        const char* cancel;
        const char* middle; // the delete button between them, if any
        const char* middleText;
        bool cancelCloses; // else the opener connects cancel
    } cases[] = {
        {"new surface", [] { return new Creat3dBaseSurface; }, "pushButton_on", "pushButton_off", nullptr, "", true},
        {"surface", [] { return new Edit3dBaseFace; }, "pushButton_on", "pushButton_off", "pushButton_del", "删除",
         true},
        {"new single object", [] { return new Creat3dPoint; }, "pushButton_on", "pushButton_off", nullptr, "", true},
        {"single object", [] { return new edit3dPoint; }, "pushButton_2", "pushButton_3", "pushButton_4", "删除", true},
        {"new pillar", [] { return new CreatViable; }, "pushButton_CreatViableOn", "pushButton_CreatViableOff", nullptr,
         "", true},
        {"pillar", [] { return new EditViable; }, "pushButton_ViableON", "pushButton_ViableOFF", nullptr, "", true},
        {"new row of models: models", [] { return new CreatFlowerbedEdtor; }, "pushButton", "pushButton_2", nullptr, "",
         true},
        {"new row of models: solid line", [] { return new CreatFlowerbedEdtor; }, "pushButton_3", "pushButton_4",
         nullptr, "", true},
        {"new row of models: dashed line", [] { return new CreatFlowerbedEdtor; }, "pushButton_5", "pushButton_6",
         nullptr, "", true},
        {"row of models: models", [] { return new EditFlowerfed; }, "pushButton", "pushButton_2", "pushButton_del",
         "删除", true},
        {"row of models: solid line", [] { return new EditFlowerfed; }, "pushButton_3", "pushButton_4",
         "pushButton_del_2", "删除", true},
        {"link features", [this] { return new EditRoad3D(&net()); }, "pushButton_on", "pushButton_off", nullptr, "",
         true},
        {"pedestrian area features", [this] { return new editPersonSurface3D(&net()); }, "pushButton_on",
         "pushButton_off", nullptr, "", true},
        {"new lamp", [] { return new creatNewSignallight; }, "pushButton", "pushButton_2", nullptr, "", true},
        {"lamp", [] { return new editSignalLampWidgets; }, "pushButton", "pushButton_3", "pushButton_2", "删除模型",
         false},
        {"model adjustment", [] { return new setModel; }, "pushButton_ok", "pushButton", "pushButton_clone", "删除模型",
         false},
        {"camera path", [] { return new setView; }, "pushButton_On", "pushButton_off", nullptr, "", true},
        {"3D settings", [] { return new setup3Dinterface; }, "pushButton", "pushButton_2", nullptr, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QWidget> window(c.make());
        auto* ok = window->findChild<QPushButton*>(QLatin1String(c.ok));
        auto* cancel = window->findChild<QPushButton*>(QLatin1String(c.cancel));
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(cancel, nullptr);
        bringForward(ok);
        window->resize(700, 500);
        window->show();
        QDialogButtonBox* box =
            kovatest::expectConfirmCancelBox(window.get(), ok, cancel, QStringLiteral("确认"), QStringLiteral("取消"));
        ASSERT_NE(box, nullptr);
        if (c.middle) {
            auto* middle = window->findChild<QPushButton*>(QLatin1String(c.middle));
            ASSERT_NE(middle, nullptr);
            EXPECT_EQ(middle->text(), QString::fromUtf8(c.middleText));
            EXPECT_EQ(middle->parentWidget(), box);
            EXPECT_EQ(box->buttonRole(middle), QDialogButtonBox::ActionRole);
            const int x = middle->mapTo(window.get(), QPoint()).x();
            EXPECT_LT(ok->mapTo(window.get(), QPoint()).x(), x);
            EXPECT_LT(x, cancel->mapTo(window.get(), QPoint()).x()) << "delete sits between confirm and cancel";
        } else {
            EXPECT_EQ(box->buttons().size(), 2);
        }
        if (c.cancelCloses) {
            cancel->click();
            EXPECT_FALSE(window->isVisible()) << "cancel closes the window";
        }
    }
}

} // namespace button_boxes3d_test
