// The tools model's GUI part along the user's path over the crossroads: its three actions in the
// host's tool bars and menus, off during a run; a lane-change restriction dragged with its tool
// (synthesized right-button events) and confirmed in its editor, stored in the lane records, with
// the editor's refusals; texts and pictures placed with their tools and dialogs, saved, reopened
// and renumbered.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLineF>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include "DBTools.h"
#include "GImageItem.h"
#include "GLane.h"
#include "GLimitLane.h"
#include "GLink.h"
#include "GMapNetImage.h"
#include "GMapNetText.h"
#include "GMapToolLimitLane.h"
#include "GTextItem.h"
#include "GeometryTools.h"
#include "IKovaModel.h"
#include "IModelNet.h"
#include "IModelSimu.h"
#include "IdTable.h"
#include "KovaModelGuiHost.h"
#include "KovaModelRunFixture.h"
#include "LimitLaneEditWin.h"
#include "NetImageOperatorWin.h"
#include "NetTextOperatorWin.h"
#include "NetworkDatabase.h"
#include "NetworkStores.h"
#include "RemovalStore.h"
#include "ToolsModelGui.h"

namespace tools_model_gui_test {

class ToolsModelGuiTest : public kovatest::ModelRunFixture
{
protected:
    void SetUp() override
    {
        ModelRunFixture::SetUp();
        if (HasFatalFailure())
            return;
        mGui = std::make_unique<kovatest::ModelGuiScope>();
        model()->modelGui()->init(true);
        mToolsGui = dynamic_cast<ToolsModelGui*>(model()->modelGui());
        ASSERT_TRUE(mToolsGui);
        mLink = GLink::iToGLink(mBuilt.entryLinks.first());
        ASSERT_TRUE(mLink && mLink->mlGLane.size() == 2);
    }
    void TearDown() override
    {
        ModelRunFixture::TearDown();
        mGui.reset();
    }
    IKovaModel* model() const { return gpModelManager->findModel(ModelTypes::toolsModel); }
    QAction* action(const char* name) const
    {
        for (QAction* a : mToolsGui->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    }
    // The point of the lane's centre line that many metres from its start.
    static QPointF along(GLane* lane, double metres)
    {
        return gGeometryTools.pointOnLine(*lane->centerPoints(), metres);
    }
    // The point that many metres along the lane on its restriction strip (1 m inside its right edge).
    static QPointF onStrip(GLane* lane, double metres)
    {
        const QPointF edge = gGeometryTools.pointOnLine(lane->rightBreakPoints(), metres);
        return gGeometryTools.pointOnLine(edge, along(lane, metres), 1.0);
    }
    template <typename Item> QList<Item*> items() const
    {
        QList<Item*> found;
        for (CustomerGraphicsObject* item : gpScene->mlCustomerItem)
            if (auto* typed = dynamic_cast<Item*>(item))
                found.append(typed);
        return found;
    }
    QStringList askedTexts() const { return mGui->askedTexts(); }
    template <typename W> static W* child(QWidget* window, const char* name)
    {
        return window->findChild<W*>(QLatin1String(name));
    }

    std::unique_ptr<kovatest::ModelGuiScope> mGui;
    ToolsModelGui* mToolsGui = nullptr;
    GLink* mLink = nullptr;
};

TEST_F(ToolsModelGuiTest, ActionsInTheHostsBarsAndMenusOffDuringARun)
{
    kovatest::ModelGuiInterface& gui = mGui->host().mGui;
    QStringList names;
    for (QAction* a : mToolsGui->actions())
        names << a->objectName();
    EXPECT_EQ(names, (QStringList{"addLimitLane", "addNetText", "addAddNetImg"}));
    EXPECT_EQ(action("addLimitLane")->text(), QStringLiteral("限制变道"));
    EXPECT_EQ(action("addNetText")->text(), QStringLiteral("添加文字"));
    EXPECT_EQ(action("addAddNetImg")->text(), QStringLiteral("添加图片"));
    EXPECT_TRUE(gui.mNetBar->actions().contains(action("addLimitLane")));
    EXPECT_TRUE(gui.mOperBar->actions().contains(action("addNetText")));
    EXPECT_EQ(gui.subMenu("netTrafficControlMenu")->actions(), QList<QAction*>{action("addLimitLane")});
    EXPECT_EQ(gui.subMenu("netAssistMenu")->actions(), (QList<QAction*>{action("addNetText"), action("addAddNetImg")}));
    for (QAction* a : mToolsGui->actions()) {
        EXPECT_TRUE(a->autoRepeat());
        EXPECT_FALSE(a->isCheckable());
    }

    // Triggered, an action makes its tool the view's tool and is checked.
    action("addAddNetImg")->trigger();
    EXPECT_EQ(mGui->view()->mapTool(), mToolsGui->imageTool());
    action("addLimitLane")->trigger();
    EXPECT_EQ(mGui->view()->mapTool(), mToolsGui->limitLaneTool());
    EXPECT_TRUE(action("addLimitLane")->isChecked());
    EXPECT_TRUE(GLimitLane::limitLaneActionChecked());

    bool keepOn = true;
    model()->modelSimu()->beforeStart(keepOn);
    EXPECT_TRUE(keepOn);
    for (QAction* a : mToolsGui->actions())
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    model()->modelSimu()->afterStop();
    for (QAction* a : mToolsGui->actions())
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(ToolsModelGuiTest, RestrictionDraggedWithTheToolIsStoredInTheLaneRecords)
{
    GMapToolLimitLane* tool = mToolsGui->limitLaneTool();
    LimitLaneEditWin* editor = tool->editor();
    GLane* right = mLink->mlGLane.at(0);
    GLane* left = mLink->mlGLane.at(1);

    // Dragged backwards along the right lane: start and length as forwards.
    mGui->rightDrag(tool, along(right, 180), along(right, 60));
    ASSERT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->isAdding());
    EXPECT_NEAR(child<QDoubleSpinBox>(editor, "dspLocation")->value(), 60, 1.0);
    EXPECT_NEAR(child<QDoubleSpinBox>(editor, "dspLength")->value(), 120, 1.0);
    EXPECT_EQ(child<QLineEdit>(editor, "edtLaneNo")->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QLineEdit>(editor, "edtName")->text(), child<QLineEdit>(editor, "edtNo")->text());
    LimitLaneSelectLaneModel* lanes = editor->laneModel();
    ASSERT_EQ(lanes->rowCount(), 2);
    EXPECT_EQ(lanes->index(0, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(lanes->flags(lanes->index(0, 1)) & Qt::ItemIsUserCheckable) << "its own lane stays ticked";
    EXPECT_TRUE(lanes->flags(lanes->index(1, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(lanes->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("车道编号"));

    // Without a direction the save is refused and the window stays.
    child<QCheckBox>(editor, "ckLimitLeft")->setChecked(false);
    child<QCheckBox>(editor, "ckLimitRight")->setChecked(false);
    child<QPushButton>(editor, "btnOk")->click();
    EXPECT_EQ(askedTexts(), QStringList{"限制方向必须选择。"});
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(right->limitChanges().isEmpty());

    // No change to the left, the left lane ticked too: one record with its own id on each lane.
    child<QCheckBox>(editor, "ckLimitLeft")->setChecked(true);
    ASSERT_TRUE(lanes->setData(lanes->index(1, 1), Qt::Checked, Qt::CheckStateRole));
    child<QPushButton>(editor, "btnOk")->click();
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(right->limitChanges().size(), 1);
    ASSERT_EQ(left->limitChanges().size(), 1);
    const _LaneLimitChange onRight = right->limitChanges().first();
    const _LaneLimitChange onLeft = left->limitChanges().first();
    EXPECT_NE(onRight.id, onLeft.id);
    EXPECT_EQ(onRight.laneId, right->id());
    EXPECT_EQ(onLeft.laneId, left->id());
    EXPECT_EQ(onRight.direction, 1);
    EXPECT_NEAR(onRight.location, 60, 1.0);
    EXPECT_NEAR(onRight.length, 120, 1.0);
    EXPECT_EQ(items<GLimitLane>().size(), 2);

    // A drag ending on the strip opens it for editing; the edit goes into the lane's record.
    action("addLimitLane")->trigger(); // the strips show only while the tool's action is on
    GLimitLane* item = items<GLimitLane>().first();
    mGui->rightDrag(tool, along(right, 20), onStrip(right, 100));
    ASSERT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->isAdding());
    EXPECT_FALSE(child<QGroupBox>(editor, "groupBox")->isVisible());
    child<QDoubleSpinBox>(editor, "dspLength")->setValue(80);
    child<QCheckBox>(editor, "ckLimitRight")->setChecked(true);
    child<QPushButton>(editor, "btnOk")->click();
    EXPECT_EQ(right->limitChanges().first().direction, 3);
    EXPECT_DOUBLE_EQ(right->limitChanges().first().length, 80);
    EXPECT_DOUBLE_EQ(item->record().length, 80);
}

TEST_F(ToolsModelGuiTest, RestrictionDragsTheToolRefuses)
{
    GMapToolLimitLane* tool = mToolsGui->limitLaneTool();
    GLane* right = mLink->mlGLane.at(0);
    GLane* left = mLink->mlGLane.at(1);
    mGui->rightDrag(tool, along(right, 50), along(left, 150));
    mGui->rightDrag(tool, along(right, 50), along(right, 58));
    EXPECT_EQ(askedTexts(), (QStringList{"两点必须在同一车道上才能创建。", "长度不能小于10m。"}));
    EXPECT_FALSE(tool->editor()->isVisible());
    // A failed id allocation says so and opens nothing.
    mGui->dialogs().clear();
    IdTable::failDrawForTest(1);
    mGui->rightDrag(tool, along(right, 50), along(right, 150));
    IdTable::failDrawForTest(0);
    EXPECT_EQ(askedTexts(), QStringList{"在获取 LaneLimitChange ID时发生错误！"});
    EXPECT_FALSE(tool->editor()->isVisible());
    EXPECT_TRUE(right->limitChanges().isEmpty());
}

TEST_F(ToolsModelGuiTest, TextsAndPicturesPlacedWithTheToolsAreSavedReopenedAndRenumbered)
{
    GMapNetText* textTool = mToolsGui->textTool();
    NetTextOperatorWin* textWin = textTool->editor();
    const QPointF onRoad = along(mLink->mlGLane.at(0), 100);
    const QPointF offRoad(-500, -500);

    mGui->mouse(textTool, QEvent::MouseButtonRelease, onRoad, Qt::RightButton, Qt::NoButton);
    ASSERT_TRUE(textWin->isVisible());
    ASSERT_TRUE(textWin->item());
    EXPECT_DOUBLE_EQ(textWin->item()->zValue(), mLink->zValue() + 0.1);
    // An empty text is not saved.
    child<QPushButton>(textWin, "btnOk")->click();
    EXPECT_TRUE(textWin->isVisible());
    EXPECT_TRUE(items<GTextItem>().isEmpty());
    child<QPlainTextEdit>(textWin, "textEdit")->setPlainText(QStringLiteral("北门\n入口"));
    child<QSpinBox>(textWin, "spinBoxFontSize")->setValue(12);
    child<QSlider>(textWin, "horizontalSlider")->setValue(30);
    child<QPushButton>(textWin, "btnOk")->click();
    ASSERT_EQ(items<GTextItem>().size(), 1);

    // The next new text starts from the saved one; a cancelled one leaves the scene as it was.
    mGui->mouse(textTool, QEvent::MouseButtonRelease, offRoad, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(textWin->item()->record().text, QStringLiteral("北门\n入口"));
    EXPECT_EQ(textWin->item()->record().angle, 30);
    EXPECT_DOUBLE_EQ(textWin->item()->zValue(), 0);
    child<QPushButton>(textWin, "btnCancle")->click();
    EXPECT_EQ(items<GTextItem>().size(), 1);
    mGui->mouse(textTool, QEvent::MouseButtonRelease, offRoad, Qt::RightButton, Qt::NoButton);
    child<QPlainTextEdit>(textWin, "textEdit")->setPlainText(QStringLiteral("西"));
    child<QPushButton>(textWin, "btnOk")->click();
    ASSERT_EQ(items<GTextItem>().size(), 2);

    // An existing text: a cancelled angle change is taken back.
    GTextItem* first = items<GTextItem>().first();
    mGui->mouse(textTool, QEvent::MouseButtonRelease, first->boundingRect().center(), Qt::RightButton, Qt::NoButton);
    ASSERT_EQ(textWin->item(), first);
    child<QSlider>(textWin, "horizontalSlider")->setValue(90);
    EXPECT_EQ(first->record().angle, 90) << "shown on the item at once";
    child<QPushButton>(textWin, "btnCancle")->click();
    EXPECT_EQ(first->record().angle, 30);

    // Pictures: a drag too short does nothing; a new one takes its file from the file dialog.
    GMapNetImage* imageTool = mToolsGui->imageTool();
    NetImageOperatorWin* imageWin = imageTool->editor();
    mGui->rightDrag(imageTool, QPointF(10, 10), QPointF(10, 10));
    EXPECT_FALSE(imageWin->isVisible());
    mGui->rightDrag(imageTool, QPointF(10, 10), QPointF(70, 50));
    ASSERT_TRUE(imageWin->isVisible());
    EXPECT_TRUE(imageWin->item()->record().imgPath.isEmpty());
    mGui->dialogs().pushPath(QStringLiteral("plans/site.png")); // relative to the network file; not there
    child<QPushButton>(imageWin, "btnSelectImg")->click();
    EXPECT_FALSE(imageWin->previewShown());
    child<QSlider>(imageWin, "horizontalSlider")->setValue(45);
    child<QPushButton>(imageWin, "btnOk")->click();
    mGui->rightDrag(imageTool, QPointF(100, 10), QPointF(160, 50));
    EXPECT_EQ(imageWin->item()->record().imgPath, QStringLiteral("plans/site.png"));
    EXPECT_EQ(imageWin->item()->record().angle, 45);
    child<QPushButton>(imageWin, "btnOk")->click();
    ASSERT_EQ(items<GImageItem>().size(), 2);

    // Stored ids are overwritten by the save's numbering 1..n; reopened in a new scene.
    ASSERT_TRUE(NetworkStores(gDB, gNet.id()).removalStore().removeNetData(true, NetworkDatabase::netRowOwners()).recorded());
    mScene = std::make_unique<GraphicsScene>(GraphicsScene::WithToolkitScene);
    gpScene = mScene.get();
    model()->modelNet()->afterLoadNet();
    const QList<GTextItem*> texts = items<GTextItem>();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts.at(0)->record().id, 1);
    EXPECT_EQ(texts.at(1)->record().id, 2);
    EXPECT_EQ(texts.at(0)->record().text, QStringLiteral("北门\n入口"));
    EXPECT_DOUBLE_EQ(texts.at(0)->record().fontSize, 12);
    EXPECT_EQ(texts.at(1)->record().text, QStringLiteral("西"));
    const QList<GImageItem*> images = items<GImageItem>();
    ASSERT_EQ(images.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(images.at(i)->record().id, i + 1);
        EXPECT_EQ(images.at(i)->record().imgPath, QStringLiteral("plans/site.png"));
        EXPECT_EQ(images.at(i)->record().angle, 45);
    }
    // Mouse positions are whole view pixels.
    EXPECT_LT(QLineF(images.at(0)->record().topLeft, QPointF(10, 10)).length(), 1.5);
    EXPECT_LT(QLineF(images.at(0)->record().bottomRight, QPointF(70, 50)).length(), 1.5);
}

} // namespace tools_model_gui_test
