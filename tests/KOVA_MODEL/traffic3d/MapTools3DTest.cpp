// The 3D plug-in's 2D map tools on the sample crossroads, along the user's path: the tool-bar
// action installs the tool, right clicks on the network view open the creation window, the window
// is filled through its widgets by object name and confirmed, the object is on the scene and in
// VynNet's lists, the network is saved and read back with equal 3D tables, and the Delete key or
// the editor's "删除" takes the object away again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSqlRecord>
#include <QStatusBar>
#include <functional>

#include "Configuration.h"
#include "CreatFlowerbedEdtor.h"
#include "EditorDialogs3D.h"
#include "GBaseSurface.h"
#include "GConnector.h"
#include "GLaneConnector.h"
#include "GMapTool.h"
#include "GVertex.h"
#include "ILink.h"
#include "KovaGlobals.h"
#include "Net.h"
#include "NetUnits.h"
#include "NetworkChanges.h"
#include "Traffic3DFixture.h"
#include "gDatumMark.h"
#include "gflowerbed.h"
#include "gmaptooladdsurface.h"
#include "gviable.h"

namespace map_tools3d_test {

using traffic3d_test::Traffic3DFixture;

// Plays a user's mouse, keyboard and window input against the plug-in's map tools and compares the
// scene, the network's lists and the database tables afterwards. An action is triggered to install
// its tool, events are sent to the view at scene points, and the window that opens is found by
// object name, filled and confirmed. Three units meet here: scene pixels, metres (pixels times the
// network scale) and stored world units (pixels divided by the factor k, which follows the scale
// at a load). Item pointers are fetched again after a reload, and windows are closed and the scale
// restored before the base fixture goes down.
class MapTools3D : public Traffic3DFixture
{
protected:
    void TearDown() override
    {
        // Windows left open by a test or by a failed assertion are closed while the network they
        // were opened on is still there.
        closeWindows();
        // The configuration is shared by the tests through gNet, so a scale set by one of them
        // would otherwise carry over into the next.
        if (gNet.config())
            gNet.config()->scale = mScale;
        Traffic3DFixture::TearDown();
    }
    void SetUp() override
    {
        Traffic3DFixture::SetUp();
        if (HasFatalFailure())
            return;
        mScale = gNet.config()->scale;
        // Clicks are mapped through the view and its viewport, so the view is shown before a test
        // sends any.
        mGui->view()->show();
    }

    GraphicsView* view() const { return mGui->view(); }
    // The network scale s; the network is read again so that k follows it.
    float useScale(double s)
    {
        gNet.config()->scale = s;
        // The factor is worked out at a load, so setting the scale alone would leave k at its old
        // value. Call this before placing anything a test wants to keep, since the network is read
        // again.
        reload();
        return net().getKovaPtr();
    }
    // Every row of the table as text, in row order.
    static QStringList tableRows(const QString& table)
    {
        QStringList out;
        QSqlQuery query(gDB);
        // Ordering by rowid makes two readings of a table comparable line by line; without it the
        // database would be free to choose the order.
        EXPECT_TRUE(query.exec(QStringLiteral("select * from %1 order by rowid").arg(table)));
        while (query.next()) {
            QStringList values;
            for (int c = 0; c < query.record().count(); ++c)
                values << query.value(c).toString();
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }
    // The saved table, the network read again and saved again: the same rows.
    void expectSameAfterReopen(const QString& table)
    {
        const QStringList saved = tableRows(table);
        // Two empty tables would compare equal, so an object that was never stored has to fail
        // here.
        EXPECT_FALSE(saved.isEmpty()) << table.toStdString();
        // A value that changed a little with each load and save would show up as a differing row
        // after this second round.
        reload();
        ASSERT_TRUE(save());
        EXPECT_EQ(tableRows(table), saved) << table.toStdString();
    }
    QAction* action(const char* objectName) const
    {
        for (QAction* a : mPlugin->mapToolActions())
            if (a->objectName() == QLatin1String(objectName))
                return a;
        return nullptr;
    }
    GMapTool* tool(const char* objectName) const
    {
        // The two lists run in parallel: the action at index k belongs to the tool at index k. An
        // unknown name gives a null action, which is not in the list, so the index is -1 and the
        // result null.
        const int k = mPlugin->mapToolActions().indexOf(action(objectName));
        return k >= 0 ? mPlugin->mapTools().at(k) : nullptr;
    }
    // Triggers the tool's action; the tool is then the view's map tool.
    void use(const char* objectName)
    {
        QAction* a = action(objectName);
        ASSERT_TRUE(a) << objectName;
        a->trigger();
        // Compares with the tool paired to the action, so a trigger that installed a different
        // tool, or none, stops here.
        ASSERT_EQ(view()->mapTool(), tool(objectName));
    }

    void send(QEvent::Type type, const QPointF& scenePoint, Qt::MouseButton button)
    {
        // View positions are whole pixels, so a scene point can shift by a fraction of a pixel on
        // its way through an event. Checks on clicked positions allow for that.
        const QPoint at = view()->mapFromScene(scenePoint);
        // On a release the button is no longer among those held; on a press, a move or a
        // double-click it is.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, view()->viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
        // A graphics view takes its mouse events through the viewport, so they are sent there and
        // not to the view itself.
        QApplication::sendEvent(view()->viewport(), &event);
    }
    void click(const QPointF& p, Qt::MouseButton button = Qt::RightButton)
    {
        send(QEvent::MouseButtonPress, p, button);
        send(QEvent::MouseButtonRelease, p, button);
    }
    // Press, release, double-click, release: as the window system reports a double-click.
    void doubleClick(const QPointF& p, Qt::MouseButton button)
    {
        click(p, button);
        send(QEvent::MouseButtonDblClick, p, button);
        send(QEvent::MouseButtonRelease, p, button);
    }
    void pressDelete(QGraphicsItem* item)
    {
        // The key acts on the selection, so other items are deselected first and only the given
        // one is at stake.
        gpScene->scene()->clearSelection();
        item->setSelected(true);
        // The tools are driven by the release of the key; no press is sent. Unlike the mouse
        // events, this one goes to the view itself.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(view(), &release);
    }

    // The visible top-level window with that object name.
    static QWidget* window(const QString& objectName)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == objectName && w->isVisible())
                return w;
        return nullptr;
    }
    static int openWindows(const QString& objectName)
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->objectName() == objectName && w->isVisible() ? 1 : 0;
        return n;
    }
    template <typename W> static W* field(QWidget* window, const char* objectName)
    {
        // A null window is let through to the check below, so a window that did not open gives a
        // readable failure with the field's name. Callers that use the result at once assert the
        // window first.
        W* w = window ? window->findChild<W*>(QLatin1String(objectName)) : nullptr;
        EXPECT_TRUE(w) << objectName;
        return w;
    }
    static void press(QWidget* window, const char* button)
    {
        if (auto* b = field<QAbstractButton>(window, button))
            b->click();
        // Windows that asked to be deleted later are deleted now, as no event loop runs between
        // the steps of a test. After a press that closes a window, pointers to it and its fields
        // must not be used again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void closeWindows()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->testAttribute(Qt::WA_ShowModal) && w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Only compares the pointer with the list's entries, so it can be asked about an item that was
    // just removed.
    static bool onScene(CustomerGraphicsObject* item) { return gpScene->mlCustomerItem.contains(item); }

    // A point inside a lane of the first entry link (scene pixels), and the link.
    QPointF onLane(ILink** linkOut = nullptr) const
    {
        ILink* link = mBuilt.entryLinks.first();
        if (linkOut)
            *linkOut = link;
        const QList<QPointF> centre = link->centerBreakPoints();
        // The midpoint of the first and last centre points lies on the link only while the link is
        // near enough to straight, which the sample's entry links have to satisfy.
        QPointF p = (centre.first() + centre.last()) / 2;
        if (!gpScene->identifyGLane(p)) // a centre line between two lanes
            for (double d = 0.5; d < 20 && !gpScene->identifyGLane(p); d += 0.5)
                p += QPointF(0, 0.5);
        return p;
    }
    // A point far from every network item.
    static QPointF emptyGround() { return gpScene->scene()->itemsBoundingRect().bottomRight() + QPointF(400, 400); }

    double mScale = 1;
};

TEST_F(MapTools3D, TheToolBarCarriesTheMapToolActionsInTheirOrder)
{
    QStringList names;
    for (QAction* a : mPlugin->toolBar()->actions())
        names << a->objectName();
    const int point = names.indexOf(QStringLiteral("creatDatumMark"));
    const int surface = names.indexOf(QStringLiteral("creatBaseFace"));
    const int pillar = names.indexOf(QStringLiteral("creatViavle"));
    // With the first index not negative, the rising chain below also proves that the other three
    // actions were found, since a missing one would have index -1.
    ASSERT_GE(point, 0);
    EXPECT_LT(point, surface);
    EXPECT_LT(surface, pillar);
    EXPECT_LT(pillar, names.indexOf(QStringLiteral("flightPerspective")));
    EXPECT_EQ(action("creatDatumMark")->text(), QStringLiteral("个体对象"));
    EXPECT_EQ(action("creatBaseFace")->text(), QStringLiteral("三维面域"));
    EXPECT_EQ(action("creatViavle")->text(), QStringLiteral("添加高架立柱(二维视图)"));
    EXPECT_EQ(tool("creatDatumMark")->type(), 115540);
    EXPECT_EQ(tool("creatBaseFace")->type(), 115542);
}

TEST_F(MapTools3D, TheMenuListsTheToolBarsActionsInItsOrderThenTheHelp)
{
    // Texts are compared as a whole list, so an extra entry, a missing one or a separator with its
    // empty text fails as well as a wrong order.
    QStringList menu;
    for (QAction* a : mGui->host().mGui.m3D.actions())
        menu << a->text();
    const QStringList expected{QStringLiteral("2D/3D"),
                               QStringLiteral("3D构件"),
                               QStringLiteral("移动"),
                               QStringLiteral("调整"),
                               QStringLiteral("个体对象"),
                               QStringLiteral("三维队列"),
                               QStringLiteral("三维面域"),
                               QStringLiteral("调整信号灯(三维界面)"),
                               QStringLiteral("路段面域三维特征编辑"),
                               QStringLiteral("添加高架立柱(二维视图)"),
                               QStringLiteral("飞行漫游视角"),
                               QStringLiteral("跟车视角"),
                               QStringLiteral("驾驶员第一人称视角"),
                               QStringLiteral("视频录制"),
                               QStringLiteral("3D显示设置"),
                               QStringLiteral("三维视图窗口"),
                               QStringLiteral("3D帮助")};
    EXPECT_EQ(menu, expected);
}

TEST_F(MapTools3D, ACreationToolTriggeredTwiceEndsItself)
{
    // Counts how often the view is sent back to its neutral tool: once when the creation tool is
    // ended, and not when it is started or when the pillar tool is triggered.
    int nullTool = 0;
    QObject::connect(&mGui->host().mGui.mNullTool, &QAction::triggered, [&nullTool] { ++nullTool; });
    use("creatDatumMark");
    EXPECT_TRUE(action("creatDatumMark")->isChecked());
    EXPECT_EQ(nullTool, 0);
    action("creatDatumMark")->trigger();
    EXPECT_FALSE(action("creatDatumMark")->isChecked());
    EXPECT_EQ(nullTool, 1);
    // The pillar tool is no creation tool: it stays on.
    use("creatViavle");
    action("creatViavle")->trigger();
    EXPECT_TRUE(action("creatViavle")->isChecked());
    EXPECT_EQ(nullTool, 1);
    EXPECT_FALSE(action("creatDatumMark")->isChecked());
}

// A view mode, or a camera view turned on and off again, leaves every creation tool idle: the
// next trigger of the tool that was on starts it again rather than ending it.
TEST_F(MapTools3D, AViewModeOrACameraViewBetweenTwoTriggersOfACreationToolStartsItAgain)
{
    // The number of triggers brings each action to the state under test: one switches a mode on,
    // two switch a camera view on and off again.
    const struct
    {
        const char* other;
        int triggers;
    } cases[] = {{"Move", 1},
                 {"Adjuststatus", 1},
                 {"setLamp", 1},
                 {"selectFace", 1},
                 {"flightPerspective", 2},
                 {"carFollowingPerspective", 2},
                 {"DriversPerspective", 2}};
    for (const auto& c : cases) {
        QAction* other = mPlugin->findChild<QAction*>(QLatin1String(c.other));
        ASSERT_TRUE(other) << c.other;
        use("creatDatumMark");
        for (int i = 0; i < c.triggers; ++i)
            other->trigger();
        EXPECT_FALSE(action("creatDatumMark")->isChecked()) << c.other;
        // A user could not click a greyed-out action, so it has to be enabled before the test
        // triggers it from code.
        ASSERT_TRUE(action("creatDatumMark")->isEnabled()) << c.other;
        // Had the tool kept a memory of being on, this trigger would count as its second one and
        // end it, and the check for a checked action would fail.
        use("creatDatumMark");
        EXPECT_TRUE(action("creatDatumMark")->isChecked()) << c.other;
        action("creatDatumMark")->trigger(); // ended by its second trigger
        EXPECT_FALSE(action("creatDatumMark")->isChecked()) << c.other;
        // A mode still on would change the starting point of the next case, so it is switched off
        // here.
        if (other->isChecked())
            other->trigger();
    }
}

// Each tool says in the status bar what to click once it is on; a creation tool ended by its
// second trigger takes the hint away.
TEST_F(MapTools3D, EachToolSaysWhatToClickWhileItIsOn)
{
    QStatusBar* bar = mGui->host().mGui.statusBar();
    ASSERT_TRUE(bar);
    struct Case
    {
        const char* tool;
        const char* says;
        bool endsOnSecondTrigger;
    };
    const Case cases[] = {{"creatDatumMark", "右键点击要放置三维个体对象的位置", true},
                          {"creatViavle", "右键点击高架路段的一条车道", false},
                          {"creatBaseFace", "右键依次点击面域的角点", true},
                          {"creatFlowerfed", "按住右键拖出一条", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        // Wipes the previous tool's hint; otherwise an old text could satisfy the check that
        // something is shown.
        bar->clearMessage();
        use(c.tool);
        // The whole hint: the bar's tool tip where the bar had to shorten it.
        EXPECT_FALSE(bar->currentMessage().isEmpty());
        const QString shown = bar->toolTip().isEmpty() ? bar->currentMessage() : bar->toolTip();
        EXPECT_TRUE(shown.startsWith(action(c.tool)->text())) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.says))) << shown.toStdString();
        if (c.endsOnSecondTrigger) {
            action(c.tool)->trigger();
            EXPECT_TRUE(bar->currentMessage().isEmpty()) << bar->currentMessage().toStdString();
        }
    }
}

TEST_F(MapTools3D, SingleObjectToolOpensItsWindowOnlyForARightClick)
{
    // At 0.1 m per pixel the click at (100, 50) is proposed as X 10 and Y -5: scene y grows
    // downwards while the window's Y points north, so the sign turns.
    useScale(0.1);
    use("creatDatumMark");
    const QString form = QStringLiteral("select3dBaselinePointUIClass");
    // Comes before the right click, so that the count of open windows can only be due to the left
    // button.
    click(QPointF(100, 50), Qt::LeftButton);
    EXPECT_EQ(openWindows(form), 0) << "a left click opens nothing";
    click(QPointF(100, 50));
    QWidget* dialog = window(form);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("创建个体三维对象"));
    EXPECT_EQ(field<QLineEdit>(dialog, "lineEdit_posX")->text(), QStringLiteral("10"));
    EXPECT_EQ(field<QLineEdit>(dialog, "lineEdit_posY")->text(), QStringLiteral("-5"));
    EXPECT_EQ(field<QLineEdit>(dialog, "lineEdit_posZ")->text(), QStringLiteral("0"));
    EXPECT_EQ(field<QLineEdit>(dialog, "lineEdit_ID")->text(), QStringLiteral("1"));
}

TEST_F(MapTools3D, APlacedSingleObjectIsSavedReadBackEditedAndDeleted)
{
    // The pixel (125, -40) is 12.5 m and 4 m at this scale. Stored values are pixels divided by k,
    // so a length of L metres is expected as L / 0.1 / k.
    const float k = useScale(0.1);
    use("creatDatumMark");
    click(QPointF(125, -40)); // X 12.5 m, Y 4 m
    QWidget* dialog = window(QStringLiteral("select3dBaselinePointUIClass"));
    ASSERT_TRUE(dialog);
    field<QLineEdit>(dialog, "lineEdit_posZ")->setText(QStringLiteral("2"));
    field<QLineEdit>(dialog, "lineEdit_Name")->setText(QStringLiteral("tree by the road"));
    field<QLineEdit>(dialog, "lineEdit__ModelPath")->setText(QStringLiteral("Models3d/交通绿化/tree4.obj"));
    field<QDoubleSpinBox>(dialog, "model_Length")->setValue(10);
    press(dialog, "pushButton_on");
    EXPECT_EQ(openWindows(QStringLiteral("select3dBaselinePointUIClass")), 0);

    ASSERT_EQ(net().datumMarkItems().size(), 1);
    gDatumMark* mark = net().datumMarkItems().first();
    ASSERT_TRUE(mark && onScene(mark));
    ASSERT_TRUE(mark->anchor() && mark->anchor()->scene());
    EXPECT_NEAR(mark->anchor()->scenePos().x(), 125, 1e-3);
    EXPECT_NEAR(mark->anchor()->scenePos().y(), -40, 1e-3);
    EXPECT_EQ(mark->centre(), QPointF(125, -40));
    const DatumMarkRow row = net().state().datumMarks.value(0);
    EXPECT_EQ(row.id, 1);
    EXPECT_EQ(row.name, QStringLiteral("tree by the road"));
    // The stored x and z are the plan position and y is the height. The 2 m typed become 20 / k,
    // while z keeps the scene's sign: -40 / k and not 40 / k.
    EXPECT_NEAR(row.position.x(), 12.5 / 0.1 / k, 1e-3);
    EXPECT_NEAR(row.position.y(), 2 / 0.1 / k, 1e-3);
    EXPECT_NEAR(row.position.z(), -40 / k, 1e-3);
    EXPECT_NEAR(row.modelLength, 10 / 0.1 / k, 1e-3);

    ASSERT_TRUE(save());
    // The row must survive a load and a second save unchanged; the network has been read again
    // when this returns.
    expectSameAfterReopen(QStringLiteral("DatumMark"));
    ASSERT_EQ(net().state().datumMarks.size(), 1);
    ASSERT_EQ(net().datumMarkItems().size(), 1);
    // Taken again because the reload built a new list; the earlier pointer belongs to the state
    // before it.
    mark = net().datumMarkItems().first();

    // The next proposal follows the largest id.
    click(QPointF(300, 300));
    QWidget* next = window(QStringLiteral("select3dBaselinePointUIClass"));
    ASSERT_TRUE(next);
    EXPECT_EQ(field<QLineEdit>(next, "lineEdit_ID")->text(), QStringLiteral("2"));
    // Cancelling must leave no trace: the count below stays at the one mark placed before.
    press(next, "pushButton_off");
    EXPECT_EQ(net().datumMarkItems().size(), 1);

    // Edit through the view's double-click request: the height is written back.
    emit view()->forCustomerObjectEditor(mark);
    QWidget* editor = window(QStringLiteral("edit3dPointClass"));
    ASSERT_TRUE(editor);
    // The plan position as the circle's whole pixels hold it (the pixel below after a reopen).
    EXPECT_NEAR(field<QLineEdit>(editor, "model_3D_X")->text().toDouble(), 12.5, 0.1 + 1e-6);
    EXPECT_NEAR(field<QLineEdit>(editor, "model_3D_Y")->text().toDouble(), 4, 0.1 + 1e-6);
    EXPECT_EQ(field<QLineEdit>(editor, "model_3D_Z")->text(), QStringLiteral("2"));
    field<QLineEdit>(editor, "model_3D_Z")->setText(QStringLiteral("3"));
    press(editor, "pushButton_2");
    // The edited height follows the same conversion: 3 m are 30 pixels, stored as 30 / k.
    EXPECT_NEAR(mark->row().position.y(), 3 / 0.1 / k, 1e-3);
    ASSERT_TRUE(save());
    reload();
    ASSERT_EQ(net().state().datumMarks.size(), 1);
    EXPECT_NEAR(net().state().datumMarks.first().position.y(), 3 / 0.1 / k, 1e-3);

    // The Delete key on the selected object.
    mark = net().datumMarkItems().first();
    pressDelete(mark);
    EXPECT_TRUE(net().datumMarkItems().isEmpty());
    EXPECT_TRUE(net().state().datumMarks.isEmpty());
    EXPECT_FALSE(onScene(mark));
    ASSERT_TRUE(save());
    reload();
    EXPECT_TRUE(net().state().datumMarks.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("DatumMark")), 0);
}

// The world factor follows the network scale at each load: a mark saved under one scale and read
// under another stays on the pixels it was put on (its height and size keep their values), also
// when saved again and read once more; a file written before the factor was kept reads as it did.
TEST_F(MapTools3D, APlacedSingleObjectStaysOnItsPixelsWhenTheScaleChangesBetweenLoads)
{
    const float k = useScale(0.1);
    use("creatDatumMark");
    click(QPointF(125, -40));
    QWidget* dialog = window(QStringLiteral("select3dBaselinePointUIClass"));
    ASSERT_TRUE(dialog);
    field<QLineEdit>(dialog, "lineEdit_posZ")->setText(QStringLiteral("2"));
    field<QLineEdit>(dialog, "lineEdit__ModelPath")->setText(QStringLiteral("Models3d/交通绿化/tree4.obj"));
    field<QDoubleSpinBox>(dialog, "model_Length")->setValue(10);
    press(dialog, "pushButton_on");
    ASSERT_EQ(net().state().datumMarks.size(), 1);
    const DatumMarkRow placed = net().state().datumMarks.first();
    ASSERT_TRUE(save());

    // An assertion inside this lambda leaves only the lambda, so a failure under one scale is
    // reported with its label and the loop still tries the others.
    const auto expectOnItsPixels = [&](const char* when) {
        ASSERT_EQ(net().datumMarkItems().size(), 1) << when;
        const gDatumMark* mark = net().datumMarkItems().first();
        ASSERT_TRUE(mark && mark->anchor()) << when;
        EXPECT_NEAR(mark->anchor()->scenePos().x(), 125, 1e-3) << when;
        EXPECT_NEAR(mark->anchor()->scenePos().y(), -40, 1e-3) << when;
        const DatumMarkRow& row = mark->row();
        // Height and size are compared exactly, as they are not to be converted at all; x is
        // checked through the present factor, since x * k has to come back to 125 whatever k is.
        EXPECT_EQ(row.position.y(), placed.position.y()) << when;
        EXPECT_EQ(row.modelLength, placed.modelLength) << when;
        EXPECT_NEAR(row.position.x() * net().getKovaPtr(), 125, 1e-3) << when;
    };
    // Goes down, up, and back to 0.1. Ending on the first scale matters for the last part of the
    // test, which compares with the values stored when the mark was placed.
    const double scales[] = {0.05, 0.25, 1.0, 0.1};
    for (double scale : scales) {
        const QByteArray when = QByteArray::number(scale);
        // The scale changes before the save, so the next load works with a different factor than
        // the one the rows in memory were made under.
        gNet.config()->scale = scale;
        ASSERT_TRUE(save()) << scale;
        reload();
        expectOnItsPixels(when.constData());
        reload(); // read again without a save: the same place
        expectOnItsPixels(when.constData());
    }

    // A file from before: no factor kept, the mark follows the factor of the load as it always did.
    ASSERT_TRUE(save()); // the rows in the frame of the first scale again
    // Without this table there is no stored factor to convert from, so the world x keeps its value
    // and the mark lands at the new factor times x, away from pixel 125.
    ASSERT_TRUE(exec(QStringLiteral("drop table Scene3DWorld")));
    const float other = useScale(0.2);
    ASSERT_EQ(net().datumMarkItems().size(), 1);
    EXPECT_NEAR(net().datumMarkItems().first()->anchor()->scenePos().x(), other * placed.position.x(), 1e-3);
    // If both scales gave the same factor, the check above would hold with or without a conversion
    // and prove nothing.
    EXPECT_NE(other, k);
}

TEST_F(MapTools3D, AnUnacceptedModelFileKeepsTheWindowOpenAndSaysWhy)
{
    editors3d_test::EditorDialogs3D dialogs;
    use("creatDatumMark");
    struct Case
    {
        const char* path;
        bool created;
    };
    // An empty path, an upper-case .OBJ and a .3ds are refused; a further dot inside the name is
    // not, so "a.b.obj" is accepted.
    const Case cases[] = {
        {"", false}, {"Models3d/a.OBJ", false}, {"Models3d/a.3ds", false}, {"Models3d/a.b.obj", true}};
    int made = 0;
    for (const Case& c : cases) {
        click(QPointF(200, 100));
        QWidget* dialog = window(QStringLiteral("select3dBaselinePointUIClass"));
        ASSERT_TRUE(dialog);
        field<QLineEdit>(dialog, "lineEdit__ModelPath")->setText(QString::fromUtf8(c.path));
        const int boxes = dialogs.boxes.size();
        // Reset right before the confirm, so that the flag read afterwards reflects this press and
        // not an object made earlier.
        NetworkChanges::ofOpenNetwork().markUnchanged();
        press(dialog, "pushButton_on");
        made += c.created ? 1 : 0;
        EXPECT_EQ(net().datumMarkItems().size(), made) << c.path;
        EXPECT_EQ(NetworkChanges::ofOpenNetwork().changed(), c.created)
            << c.path << ": only a made object asks for a save";
        // A refusal leaves the window open for another try and adds one message box; success
        // closes it and adds none.
        EXPECT_EQ(window(QStringLiteral("select3dBaselinePointUIClass")) != nullptr, !c.created) << c.path;
        EXPECT_EQ(dialogs.boxes.size(), boxes + (c.created ? 0 : 1)) << c.path;
        closeWindows();
    }
    ASSERT_GE(dialogs.boxes.size(), 3);
    EXPECT_TRUE(dialogs.boxes.at(0).contains(QStringLiteral("为空")));
    EXPECT_TRUE(dialogs.boxes.at(1).contains(QStringLiteral("Models3d/a.OBJ")));
}

TEST_F(MapTools3D, SurfaceToolDrawsAPolygonWithRightClicksAndADoubleClick)
{
    use("creatBaseFace");
    auto* surfaceTool = static_cast<gmaptooladdsurface*>(tool("creatBaseFace"));
    const QString form = QStringLiteral("baseSurface3DSetClass");
    const QPointF o = emptyGround();
    struct Case
    {
        const char* what;
        int corners;
        bool uncheck; // the action is unchecked instead of the double-click
        bool opens;
    };
    const Case cases[] = {
        {"three corners", 3, false, true},
        {"two corners", 2, false, false},
        {"two corners, action unchecked", 2, true, false},
        {"no corner", 0, false, false},
    };
    for (const Case& c : cases) {
        // Taken before the corner clicks, so it serves twice: each corner adds one marker item,
        // and the count must be back here once the drawing ends.
        const int sceneItems = gpScene->scene()->items().size();
        const QPointF corners[] = {o, o + QPointF(200, 0), o + QPointF(200, 200)};
        for (int k = 0; k < c.corners; ++k)
            click(corners[k]);
        EXPECT_EQ(surfaceTool->markerCount(), c.corners) << c.what;
        EXPECT_EQ(gpScene->scene()->items().size(), sceneItems + c.corners) << c.what;
        if (c.uncheck)
            action("creatBaseFace")->setChecked(false);
        else
            doubleClick(o + QPointF(100, 300), Qt::LeftButton);
        EXPECT_EQ(surfaceTool->markerCount(), 0) << c.what;
        EXPECT_EQ(gpScene->scene()->items().size(), sceneItems) << c.what << ": the markers left the scene";
        EXPECT_EQ(openWindows(form), c.opens ? 1 : 0) << c.what;
        closeWindows();
        if (c.uncheck)
            use("creatBaseFace");
    }
    // A right-button double-click adds its first click as a corner.
    click(o);
    click(o + QPointF(200, 0));
    // Two clicks plus the first click of the double-click make three corners, the smallest number
    // that opens the window.
    doubleClick(o + QPointF(200, 200), Qt::RightButton);
    EXPECT_EQ(openWindows(form), 1);
}

TEST_F(MapTools3D, ADrawnSurfaceIsSavedReadBackEditedAndDeleted)
{
    const float k = useScale(0.5);
    use("creatBaseFace");
    // Kept in a variable because the point depends on the bounds of the items on the scene, which
    // grow as markers and surfaces are added; a second call would give another place.
    const QPointF o = emptyGround();
    const QList<QPointF> corners{o, o + QPointF(400, 0), o + QPointF(400, 300), o + QPointF(0, 300)};
    for (const QPointF& p : corners)
        click(p);
    doubleClick(o + QPointF(100, 500), Qt::LeftButton);
    QWidget* dialog = window(QStringLiteral("baseSurface3DSetClass"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(field<QLineEdit>(dialog, "lineEdit_BaseSurfaceID")->text(), QStringLiteral("1"));
    EXPECT_EQ(field<QLineEdit>(dialog, "lineEdit_ModelName")->text(), QStringLiteral("Model_1"));
    // 200 m by 150 m.
    EXPECT_EQ(field<QLineEdit>(dialog, "lineEdit_BaseSurfaceArea")->text(), QStringLiteral("30000"));
    field<QLineEdit>(dialog, "lineEdit_BaseSurfaceName")->setText(QStringLiteral("lawn"));
    field<QDoubleSpinBox>(dialog, "lineEditModeldistance_X")->setValue(20);
    press(dialog, "pushButton_on");
    EXPECT_EQ(openWindows(QStringLiteral("baseSurface3DSetClass")), 0);

    ASSERT_EQ(net().surfaceItems().size(), 1);
    GBaseSurface* surface = net().surfaceItems().first();
    ASSERT_TRUE(surface && onScene(surface));
    ASSERT_EQ(surface->vertices.size(), 4);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(surface->vertices.at(i)->scene());
        EXPECT_NEAR(surface->vertices.at(i)->scenePos().x(), corners.at(i).x(), 1e-2);
        EXPECT_NEAR(surface->vertices.at(i)->scenePos().y(), corners.at(i).y(), 1e-2);
    }
    EXPECT_NEAR(surface->faceArea, 30000, 1);
    // Distances go from metres to stored units as for the single object: 20 m at 0.5 m per pixel
    // are 40 pixels, stored as 40 / k. The 10 m model length was not typed; it is the window's own
    // value.
    EXPECT_NEAR(surface->distanceX, 20 / 0.5 / k, 1e-3);
    EXPECT_NEAR(surface->modelLength, 10 / 0.5 / k, 1e-3);
    EXPECT_FALSE(surface->centerPositions.isEmpty());
    // Four corners are cut into two triangles of three entries each, which gives 6.
    EXPECT_EQ(surface->triangles.size(), 6);

    ASSERT_TRUE(save());
    ASSERT_EQ(net().state().surfaces.size(), 1);
    EXPECT_EQ(net().state().surfaces.first().name, QStringLiteral("lawn"));
    expectSameAfterReopen(QStringLiteral("BaseSurface"));
    ASSERT_EQ(net().surfaceItems().size(), 1);
    surface = net().surfaceItems().first();

    // The editor shows metres and writes the new spacing back.
    emit view()->forCustomerObjectEditor(surface);
    QWidget* editor = window(QStringLiteral("Edit3dBaseFaceClass"));
    ASSERT_TRUE(editor);
    // The stored spacing converted back has to give the 20 m that were typed, or each confirm of
    // the editor would shift the value.
    EXPECT_DOUBLE_EQ(field<QDoubleSpinBox>(editor, "lineEditModeldistance_X")->value(), 20);
    EXPECT_DOUBLE_EQ(field<QDoubleSpinBox>(editor, "llineEdit_ModelLength")->value(), 10);
    field<QDoubleSpinBox>(editor, "lineEditModeldistance_X")->setValue(30);
    field<QLineEdit>(editor, "lineEdit_BaseSurfaceName")->setText(QStringLiteral("park"));
    press(editor, "pushButton_on");
    EXPECT_NEAR(surface->distanceX, 30 / 0.5 / k, 1e-3);
    ASSERT_TRUE(save());
    reload();
    ASSERT_EQ(net().state().surfaces.size(), 1);
    EXPECT_EQ(net().state().surfaces.first().name, QStringLiteral("park"));
    EXPECT_NEAR(net().state().surfaces.first().distanceX, 30 / 0.5 / k, 1e-3);

    // "删除" in the editor removes the surface with its handles.
    surface = net().surfaceItems().first();
    // Counted before the editor opens; the surface and its four corner handles then make the
    // difference of five items.
    const int sceneItems = gpScene->scene()->items().size();
    emit view()->forCustomerObjectEditor(surface);
    editor = window(QStringLiteral("Edit3dBaseFaceClass"));
    ASSERT_TRUE(editor);
    press(editor, "pushButton_del");
    EXPECT_EQ(openWindows(QStringLiteral("Edit3dBaseFaceClass")), 0);
    EXPECT_TRUE(net().surfaceItems().isEmpty());
    EXPECT_TRUE(net().state().surfaces.isEmpty());
    EXPECT_EQ(gpScene->scene()->items().size(), sceneItems - 5);
    ASSERT_TRUE(save());
    EXPECT_EQ(rows(QStringLiteral("BaseSurface")), 0);
}

TEST_F(MapTools3D, PillarToolOpensItsWindowOnALaneOnly)
{
    use("creatViavle");
    const QString form = QStringLiteral("ViableEdtorClass");
    GConnector* connector = gpScene->mlGConnector.first();
    ASSERT_FALSE(connector->gLaneConnectors().isEmpty());
    const QList<QPointF> connectorLine = connector->gLaneConnectors().first()->centerPoints().toList();
    ASSERT_GE(connectorLine.size(), 2);
    // A point from the middle of the connector's line, away from its ends where it meets the
    // lanes. The two checks that follow make sure it is on a connector and not on a lane,
    // otherwise the last case would test nothing of its own.
    const QPointF onConnector = connectorLine.at(connectorLine.size() / 2);
    ASSERT_TRUE(gpScene->identifyGLaneConnector(onConnector));
    ASSERT_FALSE(gpScene->identifyGLane(onConnector));
    ILink* link = nullptr;
    const QPointF lanePoint = onLane(&link);
    ASSERT_TRUE(gpScene->identifyGLane(lanePoint));
    struct Case
    {
        const char* what;
        QPointF at;
        Qt::MouseButton button;
        bool opens;
    };
    const Case cases[] = {
        {"a lane", lanePoint, Qt::RightButton, true},
        {"a left click on a lane", lanePoint, Qt::LeftButton, false},
        {"empty ground", emptyGround(), Qt::RightButton, false},
        {"a lane connector", onConnector, Qt::RightButton, false},
    };
    for (const Case& c : cases) {
        click(c.at, c.button);
        EXPECT_EQ(openWindows(form), c.opens ? 1 : 0) << c.what;
        if (c.opens) {
            QWidget* dialog = window(form);
            EXPECT_EQ(field<QLineEdit>(dialog, "lineEdit_FromLinkId")->text(), QString::number(link->id()));
            // The clicked point (to the view's pixel) and the link's height, in metres with y
            // pointing north, as the status bar shows the position under the mouse.
            const double s = NetUnits::scale();
            // One and a half view pixels turned into metres: m11 is the zoom in view pixels per
            // scene pixel. At zoom 2 and 0.1 m per pixel this allows 0.075 m.
            const double pixel = 1.5 / view()->transform().m11() * s;
            EXPECT_NEAR(field<QLineEdit>(dialog, "lineEdit_Viable_X")->text().toDouble(), c.at.x() * s, pixel);
            EXPECT_NEAR(field<QLineEdit>(dialog, "lineEdit_Viable_Y")->text().toDouble(), -c.at.y() * s, pixel);
            // The height comes from the link and not from the click, so the wider pixel tolerance
            // is not needed here.
            EXPECT_NEAR(field<QLineEdit>(dialog, "lineEdit_Viable_Z")->text().toDouble(), link->z() * s, 1e-3);
            EXPECT_EQ(field<QLineEdit>(dialog, "lineEditViableId")->text(), QStringLiteral("0"));
            EXPECT_EQ(field<QLineEdit>(dialog, "lineEdit_ViableName")->text(), QStringLiteral("0"));
            EXPECT_EQ(field<QComboBox>(dialog, "comboBoViableType")->currentText(), QStringLiteral("工字型桥梁"));
        }
        closeWindows();
    }
}

TEST_F(MapTools3D, APlacedPillarStandsOnItsLinkIsSavedRenamedAndDeleted)
{
    use("creatViavle");
    ILink* link = nullptr;
    const QPointF p = onLane(&link);
    const int existing = net().pillarItems().size();
    QList<int> ids;
    for (int n = 0; n < 3; ++n) {
        // The three clicks are 10 pixels apart along x, so each pillar gets its own place and its
        // window opens over the same link.
        click(p + QPointF(n * 10, 0));
        QWidget* dialog = window(QStringLiteral("ViableEdtorClass"));
        ASSERT_TRUE(dialog);
        // Read before the confirm, since the press closes the window and its fields go with it.
        ids << field<QLineEdit>(dialog, "lineEditViableId")->text().toInt();
        field<QLineEdit>(dialog, "lineEdit_Viable_Z")->setText(QStringLiteral("123"));
        press(dialog, "pushButton_CreatViableOn");
    }
    // Numbering starts at 0 and rises by one, so this also requires that the network had no pillar
    // of its own before.
    EXPECT_EQ(ids, (QList<int>{0, 1, 2}));
    ASSERT_EQ(net().pillarItems().size(), existing + 3);
    gviable* pillar = net().pillarItems().last();
    ASSERT_TRUE(pillar && onScene(pillar));
    EXPECT_EQ(pillar->linkId(), int(link->id()));
    // ILink and QGraphicsItem are reached from one another only through the object's real type,
    // hence the dynamic cast. The pillar has to refer to the link item itself, not just carry its
    // id.
    EXPECT_EQ(pillar->linkItem(), dynamic_cast<QGraphicsItem*>(link));
    EXPECT_NE(pillar->z(), 123.0f) << "the height follows the link";

    ASSERT_TRUE(save());
    expectSameAfterReopen(QStringLiteral("Viable"));
    ASSERT_EQ(net().pillarItems().size(), 3);

    // Deleting the middle pillar: the next proposal is still above every id in use.
    pressDelete(net().pillarItems().at(1));
    ASSERT_EQ(net().pillarItems().size(), 2);
    EXPECT_EQ(net().state().pillars.size(), 2);
    click(p);
    QWidget* dialog = window(QStringLiteral("ViableEdtorClass"));
    ASSERT_TRUE(dialog);
    // Ids 0 and 2 are left. A proposal taken from the count would be 2 and clash with an existing
    // pillar; the largest id plus one gives 3.
    EXPECT_EQ(field<QLineEdit>(dialog, "lineEditViableId")->text(), QStringLiteral("3"));
    press(dialog, "pushButton_CreatViableOff");
    EXPECT_EQ(net().pillarItems().size(), 2);

    // Renaming through the editor.
    pillar = net().pillarItems().first();
    emit view()->forCustomerObjectEditor(pillar);
    QWidget* editor = window(QStringLiteral("ViableEdtor_Class"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(field<QLineEdit>(editor, "lineEdit_ViableId")->text(), QStringLiteral("0"));
    EXPECT_EQ(field<QLineEdit>(editor, "lineEdit_ViableName")->text(), QStringLiteral("0"));
    EXPECT_EQ(field<QComboBox>(editor, "comboBox_Viable")->currentText(), QStringLiteral("工字型桥梁"));
    // An empty name is accepted and must stay empty through the save and the load, rather than
    // being replaced by the id that was proposed as a name.
    field<QLineEdit>(editor, "lineEdit_ViableName")->clear();
    press(editor, "pushButton_ViableON");
    EXPECT_EQ(pillar->name(), QString());
    ASSERT_TRUE(save());
    reload();
    ASSERT_EQ(net().state().pillars.size(), 2);
    EXPECT_EQ(net().state().pillars.first().name, QString());
    EXPECT_EQ(rows(QStringLiteral("Viable")), 2);
    // The kind is stored as chosen, not as a placeholder word.
    for (const ViableRow& row : net().state().pillars)
        EXPECT_EQ(row.bridgeType, QStringLiteral("工字型桥梁"));
}

// Puts one row of each kind straight into the network's state, then saves and reloads so that the
// items on the scene are built from the tables, without any window. The same four checks then run
// for each kind: item list, state, scene and table.
TEST_F(MapTools3D, TheDeleteKeyRemovesEachKindFromSceneListAndTable)
{
    ILink* link = nullptr;
    const QPointF p = onLane(&link);
    DatumMarkRow mark;
    mark.id = 3;
    mark.position = QVector3D(1, 0, 1);
    BaseSurfaceRow surface;
    surface.id = 4;
    const QPointF o = emptyGround();
    // Three corners are the fewest that make a surface, and they are given here directly as stored
    // coordinates on empty ground.
    surface.vertices = {QVector3D(float(o.x()), float(o.y()), 0), QVector3D(float(o.x() + 100), float(o.y()), 0),
                        QVector3D(float(o.x()), float(o.y() + 100), 0)};
    net().state().datumMarks = {mark};
    net().state().surfaces = {surface};
    net().state().pillars = {{5, QStringLiteral("pier"), int(link->id()), float(p.x()), float(p.y()), 0}};
    ASSERT_TRUE(save());
    reload();
    struct Case
    {
        const char* table;
        std::function<QList<CustomerGraphicsObject*>()> items;
        std::function<int()> rows;
    };
    // The three lists hold different item types, so this copies them into one list of their common
    // base, which lets a single loop handle the kinds.
    const auto asObjects = [](auto list) {
        QList<CustomerGraphicsObject*> out;
        for (auto* item : list)
            out << item;
        return out;
    };
    // The lists are fetched through functions because they change with the deletion; a list copied
    // into the table would still show the item afterwards.
    const Case cases[] = {
        {"DatumMark", [&] { return asObjects(net().datumMarkItems()); },
         [&] { return net().state().datumMarks.size(); }},
        {"BaseSurface", [&] { return asObjects(net().surfaceItems()); }, [&] { return net().state().surfaces.size(); }},
        {"Viable", [&] { return asObjects(net().pillarItems()); }, [&] { return net().state().pillars.size(); }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.items().size(), 1) << c.table;
        CustomerGraphicsObject* item = c.items().first();
        ASSERT_TRUE(onScene(item)) << c.table;
        pressDelete(item);
        EXPECT_TRUE(c.items().isEmpty()) << c.table;
        EXPECT_EQ(c.rows(), 0) << c.table;
        EXPECT_FALSE(onScene(item)) << c.table;
        ASSERT_TRUE(save());
        EXPECT_EQ(rows(QLatin1String(c.table)), 0) << c.table;
    }
}

TEST_F(MapTools3D, EachToolIgnoresTheRequestsOfOtherKinds)
{
    // A pillar's delete request reaches all three tools; only the pillar tool acts on it.
    use("creatViavle");
    click(onLane());
    QWidget* dialog = window(QStringLiteral("ViableEdtorClass"));
    ASSERT_TRUE(dialog);
    press(dialog, "pushButton_CreatViableOn");
    ASSERT_EQ(net().pillarItems().size(), 1);
    // One signal carries the request for whichever item was double-clicked, and the counts below
    // show that only the pillar's form answers it.
    emit view()->forCustomerObjectEditor(net().pillarItems().first());
    EXPECT_EQ(openWindows(QStringLiteral("ViableEdtor_Class")), 1);
    EXPECT_EQ(openWindows(QStringLiteral("edit3dPointClass")), 0);
    EXPECT_EQ(openWindows(QStringLiteral("Edit3dBaseFaceClass")), 0);
    closeWindows();
}

// A 3D object reshaped on the plan is a change of the open network: dragging a handle of a
// surface or of a row of models, and adding a break point to a row with the array tool's right
// click, each ask for a save; a handle clicked without moving does not. The dragged corner is
// where the network is read back.
TEST_F(MapTools3D, HandlesDraggedAndBreakPointsAddedOnThePlanAskForASave)
{
    const QPointF o = emptyGround();
    BaseSurfaceRow surface;
    surface.id = 4;
    surface.vertices = {QVector3D(float(o.x()), float(o.y()), 0), QVector3D(float(o.x() + 200), float(o.y()), 0),
                        QVector3D(float(o.x()), float(o.y() + 200), 0)};
    net().state().surfaces = {surface};
    ASSERT_TRUE(save());
    reload();
    ASSERT_EQ(net().surfaceItems().size(), 1);
    // A row of models drawn from its window, 60 m along x below the surface.
    {
        CreatFlowerbedEdtor form;
        form.setVynNet(&net());
        // The row runs between two scene points; 60 m are 60 divided by the scale in pixels. The
        // network is set before the form is initialised with them.
        form.initForm(o + QPointF(0, 400), o + QPointF(60 / gNet.config()->scale, 400));
        press(&form, "pushButton");
    }
    ASSERT_EQ(net().flowerbedItems().size(), 1);
    gflowerbed* row = net().flowerbedItems().first();
    ASSERT_GE(row->vertices.size(), 2);

    // Presses at the handle's centre, moves half the way, then the whole way, and releases there.
    // With a zero distance the same events are sent without any displacement, which is the click
    // that must not count as a change.
    const auto drag = [this](QGraphicsItem* handle, const QPointF& by) {
        const QPointF from = handle->sceneBoundingRect().center();
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, from + by / 2, Qt::LeftButton);
        send(QEvent::MouseMove, from + by, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + by, Qt::LeftButton);
    };
    // Divided by the zoom, so the handle travels the same distance on screen at any zoom: at 0.5
    // view pixels per scene pixel, 80 scene pixels.
    const QPointF by(0, 40 / view()->transform().m11()); // 40 view pixels down
    struct Case
    {
        const char* what;
        std::function<void()> act;
        bool changes;
    };
    const Case cases[] = {
        {"a surface corner clicked without moving",
         [&] {
             QGraphicsItem* corner = net().surfaceItems().first()->vertices.at(1);
             drag(corner, QPointF());
         },
         false},
        {"a surface corner dragged",
         [&] {
             GVertex* corner = net().surfaceItems().first()->vertices.at(1);
             const QPointF before = corner->scenePos();
             drag(corner, by);
             // Half the distance is enough as proof of movement, since the events carry whole view
             // pixels and the corner need not land exactly on the target.
             EXPECT_GT(corner->scenePos().y(), before.y() + by.y() / 2) << "the corner moved";
         },
         true},
        {"a break point of a row of models dragged", [&] { drag(row->vertices.first(), by); }, true},
        {"a break point added to a row of models with the array tool",
         [&] {
             const int before = row->vertices.size();
             use("creatFlowerfed");
             // The midpoint of the last two break points lies on the row's last segment, so the
             // array tool's right click adds a point there instead of starting a new row.
             const QPointF a = row->vertices.at(before - 2)->scenePos(), b = row->vertices.last()->scenePos();
             click((a + b) / 2);
             EXPECT_EQ(row->vertices.size(), before + 1);
         },
         true},
    };
    for (const Case& c : cases) {
        // Each case starts from an unchanged network; without the reset the first change would
        // make the later cases pass on their own.
        NetworkChanges::ofOpenNetwork().markUnchanged();
        c.act();
        EXPECT_EQ(NetworkChanges::ofOpenNetwork().changed(), c.changes) << c.what;
    }
    // Noted before the reload, which replaces the surface and its handles; the reopened corner is
    // then compared with this place.
    const QPointF dragged = net().surfaceItems().first()->vertices.at(1)->scenePos();
    ASSERT_TRUE(save());
    reload();
    ASSERT_EQ(net().surfaceItems().size(), 1);
    EXPECT_NEAR(net().surfaceItems().first()->vertices.at(1)->scenePos().y(), dragged.y(), 1e-2);
}

// A row of models double-clicked on the plan opens one editor (not two); its confirm writes the
// form into the row, which a save keeps, and the delete button of any of its tabs takes the row
// off the list, the plan and the table and closes the editor.
TEST_F(MapTools3D, ADoubleClickedRowOfModelsIsEditedSavedAndDeletedFromItsEditor)
{
    const QPointF o = emptyGround();
    const double s = gNet.config()->scale;
    {
        CreatFlowerbedEdtor form;
        form.setVynNet(&net());
        form.initForm(o, o + QPointF(60 / s, 0));
        // At 8 m the strip is wide enough for the double-click to land on it.
        field<QDoubleSpinBox>(&form, "GreenbeltWidthlineEdit")->setValue(8); // metres: easy to hit
        press(&form, "pushButton");
    }
    ASSERT_EQ(net().flowerbedItems().size(), 1);
    ASSERT_TRUE(save());
    reload();
    ASSERT_EQ(net().flowerbedItems().size(), 1);
    gflowerbed* row = net().flowerbedItems().first();
    // 25 m along a row of 60 m: on its axis, clear of both ends and 5 m off its middle.
    const QPointF onStrip = o + QPointF(25 / s, 0);
    const QString form = QStringLiteral("FlowerfedEdtor_Class");

    doubleClick(onStrip, Qt::LeftButton);
    ASSERT_EQ(openWindows(form), 1) << "one editor for one double-click";
    QWidget* editor = window(form);
    EXPECT_EQ(field<QLineEdit>(editor, "GreenbeltIdlineEdit")->text(), QString::number(row->objectId()));
    EXPECT_DOUBLE_EQ(field<QDoubleSpinBox>(editor, "GreenbeltWidthlineEdit")->value(), 8);
    field<QDoubleSpinBox>(editor, "GreenbeltWidthlineEdit")->setValue(5);
    press(editor, "pushButton");
    EXPECT_EQ(openWindows(form), 0);
    // The row keeps its width as the number shown in the form, 5, with no division by the scale
    // and k as for the lengths of marks and surfaces.
    EXPECT_DOUBLE_EQ(row->width(), 5);
    ASSERT_TRUE(save());
    reload();
    ASSERT_EQ(net().state().flowerbeds.size(), 1);
    EXPECT_DOUBLE_EQ(net().state().flowerbeds.first().width, 5);

    // The row and its editor are new after the reload, so both pointers are taken again.
    row = net().flowerbedItems().first();
    // The strip is now 5 m wide, and the point on its axis still hits it.
    doubleClick(onStrip, Qt::LeftButton);
    editor = window(form);
    ASSERT_TRUE(editor);
    press(editor, "pushButton_del_3"); // on the tab of dashed markings
    EXPECT_EQ(openWindows(form), 0);
    EXPECT_TRUE(net().flowerbedItems().isEmpty());
    EXPECT_FALSE(onScene(row));
    ASSERT_TRUE(save());
    EXPECT_EQ(rows(QStringLiteral("Flowerbed")), 0);
}

} // namespace map_tools3d_test
