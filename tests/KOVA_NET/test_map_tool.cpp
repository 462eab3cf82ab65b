// Map-tool base: activation checks the tool's action and button, makes the items of the tool's
// kind movable and shows its cursor; deactivation undoes both; errors go to a message box only
// once the view exists. The small graphics-object base keeps its id.
#include "ViewFixture.h"

#include <QAction>
#include <QPainter>
#include <QPushButton>

#include "GMapTool.h"
#include "GVertex.h"
#include "GraphicsObject.h"
#include "KovaScriptedDialogs.h"
#include "KovaTestHost.h"
#include "NetItemType.h"

using namespace nettest;

namespace {
// Reporting the link type makes links this tool's own kind, so activation and deactivation switch
// ItemIsMovable on links and leave items of other types alone.
class LinkTool : public GMapTool
{
public:
    int type() override { return NetItemType::GLinkType; }
};

// QGraphicsItem leaves boundingRect() and paint() pure virtual, so the base needs a concrete
// subclass before it can be built. Empty versions are enough because the items here are never put
// in a scene.
class IdObject : public GraphicsObject
{
public:
    using GraphicsObject::GraphicsObject;
    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
    int type() const override { return UserType + 999; }
};

class MapToolTest : public ViewFixture
{
protected:
    void addTwoLinks()
    {
        mA = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5});
        mB = addLink(2, {{0, 50, 0}, {100, 50, 0}}, {3.5});
    }
    GLink* mA = nullptr;
    GLink* mB = nullptr;
};
} // namespace

TEST_F(MapToolTest, ActivationChecksActionAndButtonAndMovesOwnKindOnly)
{
    addTwoLinks();
    // value(0) gives a null pointer on an empty list instead of failing, so the next line can stop
    // the test before the handle is used.
    GVertex* handle = mA->mlGVertex.value(0);
    ASSERT_NE(handle, nullptr);
    QAction action(nullptr);
    // Both the action and the button must be checkable first. Qt reports a non-checkable one as
    // unchecked whatever the tool sets, and the checks after activate() would fail.
    action.setCheckable(true);
    QPushButton button;
    button.setCheckable(true);
    LinkTool tool;
    tool.setAction(&action);
    tool.setButton(&button);
    tool.setCursor(QCursor(Qt::PointingHandCursor));
    // Read before activation, so the later check compares the handle with its own starting state
    // and does not assume what that state is.
    const bool handleMovable = handle->flags().testFlag(QGraphicsItem::ItemIsMovable);

    tool.activate();
    EXPECT_TRUE(action.isChecked());
    EXPECT_TRUE(button.isChecked());
    EXPECT_TRUE(mA->flags().testFlag(QGraphicsItem::ItemIsMovable));
    EXPECT_TRUE(mB->flags().testFlag(QGraphicsItem::ItemIsMovable));
    EXPECT_EQ(handle->flags().testFlag(QGraphicsItem::ItemIsMovable), handleMovable); // other kinds untouched
    EXPECT_EQ(mView->viewport()->cursor().shape(), Qt::PointingHandCursor);

    // NoDrag is the view's default in Qt, so another mode is set first. The NoDrag seen below must
    // then come from deactivate().
    mView->setDragMode(QGraphicsView::RubberBandDrag);
    tool.deactivate();
    EXPECT_FALSE(action.isChecked());
    EXPECT_FALSE(button.isChecked());
    EXPECT_FALSE(mA->flags().testFlag(QGraphicsItem::ItemIsMovable));
    EXPECT_FALSE(mB->flags().testFlag(QGraphicsItem::ItemIsMovable));
    EXPECT_EQ(mView->dragMode(), QGraphicsView::NoDrag);
}

TEST_F(MapToolTest, BaseToolMatchesNoItemButStillSetsItsCursor)
{
    addTwoLinks();
    GMapTool tool; // no action, no button, type -1
    EXPECT_EQ(tool.type(), -1);
    EXPECT_EQ(tool.edge(), nullptr);
    EXPECT_FALSE(tool.isEditTool());
    EXPECT_EQ(tool.view(), mView.get());
    // With neither action nor button set, activate() and deactivate() have to cope with both being
    // absent. Type -1 equals no link's type, so the links stay fixed.
    tool.activate();
    EXPECT_FALSE(mA->flags().testFlag(QGraphicsItem::ItemIsMovable));
    EXPECT_EQ(mView->viewport()->cursor().shape(), Qt::CrossCursor);
    tool.deactivate();
}

TEST_F(MapToolTest, WithoutMovesOwnKindOnlyTheActionFollows)
{
    addTwoLinks();
    QAction action(nullptr);
    action.setCheckable(true);
    LinkTool tool;
    tool.setAction(&action);
    tool.setMovesOwnKind(false);
    // The I-beam and the rubber band differ from the cross cursor and NoDrag that a tool otherwise
    // sets, so a write by activate() or deactivate() would show up in the checks.
    mView->viewport()->setCursor(Qt::IBeamCursor);
    mView->setDragMode(QGraphicsView::RubberBandDrag);
    tool.activate();
    EXPECT_TRUE(action.isChecked());
    EXPECT_FALSE(mA->flags().testFlag(QGraphicsItem::ItemIsMovable));
    EXPECT_EQ(mView->viewport()->cursor().shape(), Qt::IBeamCursor);
    tool.deactivate();
    EXPECT_FALSE(action.isChecked());
    EXPECT_EQ(mView->dragMode(), QGraphicsView::RubberBandDrag);
}

// The box goes through the dialog service also without a window (a host whose GUI interface
// shows nothing), and only once.
TEST_F(MapToolTest, NotifyErrorShowsABoxOnlyOnceTheViewExists)
{
    kovatest::TestHostScope scope;
    KovaScriptedDialogs dialogs;
    // The replaced service is kept because the scripted one lives on this test's stack. It has to
    // be put back before that object goes out of scope.
    KovaDialogService* previous = KovaDialogService::setInstance(&dialogs);
    GMapTool tool;
    tool.notifyError(QStringLiteral("bad input"));
    const QList<KovaDialogRequest> asked = dialogs.asked();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().isMessageBox());
    EXPECT_EQ(asked.first().title, QStringLiteral("错误信息"));
    EXPECT_EQ(asked.first().text, QStringLiteral("bad input"));
    EXPECT_EQ(asked.first().buttons, QMessageBox::StandardButtons(QMessageBox::Yes));
    // The request reaches the dialog service alone. The host's own list of message boxes must stay
    // empty, or the user would be told twice.
    EXPECT_TRUE(scope.host().gui().mlMessageBoxes.isEmpty()) << "not a second box";

    // The tool was made while the view existed, yet view() answers null afterwards, so it follows
    // the global pointer. The second error adds no request and the count stays at 1.
    gpView = nullptr;
    tool.notifyError(QStringLiteral("again"));
    EXPECT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(tool.view(), nullptr);
    KovaDialogService::setInstance(previous);
}

TEST(GraphicsObjectTest, KeepsItsIdAndTakesTheParentItem)
{
    IdObject parent(nullptr);
    IdObject child(&parent);
    // An object without a set id answers 0.
    EXPECT_EQ(child.id(), 0);
    child.setId(42);
    EXPECT_EQ(child.id(), 42);
    EXPECT_EQ(child.parentItem(), &parent);
    EXPECT_EQ(parent.parentItem(), nullptr);
    child.setParentItem(nullptr); // the stack objects go in reverse order
}
