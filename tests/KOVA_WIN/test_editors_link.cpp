// The link creation editor: links built without a window (ids, records, lanes, refusals, an id
// the scene already holds) and the "新建路段" window (metres shown and read by the network
// scale, the checks of its fields, the undo step, keys, the template of the next link).
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QJsonValue>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>

#include <memory>

#include "CopyTools.h"
#include "CustomerNet.h"
#include "EditorFixture.h"
#include "FileHelper.h"
#include "GLane.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaTestCallees.h"
#include "KovaWinGlobals.h"
#include "Lane.h"
#include "LaneItemDelegate.h"
#include "LaneTableModel.h"
#include "Link.h"
#include "LinkType.h"
#include "NetItemType.h"
#include "Node.h"
#include "OneOper.h"
#include "SpecialWords.h"
#include "Vertex.h"

namespace {

using wintest::EditorFixture;

// Drives one link editor along its two routes: direct createGLink calls, whose returned item is
// examined at once, and the form, which is opened with two scene points, filled through its named
// fields and then saved. Both routes leave their results in shared state: the scene's item and
// undo lists, the network gNet and the message texts gathered in mDialogs.boxes. Form tests open
// the window before they touch a field, because opening fills the fields with defaults. A save
// that is accepted closes the window, while a refused one leaves it open with nothing built.
class LinkEditorTest : public EditorFixture
{
protected:
    // Finds the widget by its object name, which must exist in the form: the callers use the
    // result without a null check.
    QLineEdit* field(const char* name) { return mLinkEditor->findChild<QLineEdit*>(QLatin1String(name)); }
    void open(QPointF start, QPointF end) { mLinkEditor->openEditorWindow(start, end); }
    // QLineEdit::setText keeps text that the field's validator would refuse, so values such as
    // "abc" or "-5" reach saveLinkData and exercise its own checks.
    void setFields(const QString& laneCount, const QString& width, const QString& maxSpeed, const QString& minSpeed)
    {
        field("lineEditLaneNumberUp")->setText(laneCount);
        field("lineEditLaneWidth")->setText(width);
        field("lineEditMaxSpeed")->setText(maxSpeed);
        field("lineEditMinSpeed")->setText(minSpeed);
    }
    // Return and Enter are pressed first, as a keyboard gives them.
    void releaseKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Escape goes out as a bare release; the two confirm keys get a press before it, so the
        // editor sees the full pair.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QKeyEvent press(QEvent::KeyPress, key, modifiers);
            QCoreApplication::sendEvent(mLinkEditor.get(), &press);
        }
        QKeyEvent event(QEvent::KeyRelease, key, modifiers);
        // sendEvent delivers before it returns, so the events may live on the stack and the caller
        // can check the effect in its next statement.
        QCoreApplication::sendEvent(mLinkEditor.get(), &event);
    }
};

// Builds three links in one scene and checks the record, the lanes, the nodes and the
// registrations of each. The links stay in the scene between the rounds, which is what makes the
// comparison of ids meaningful.
TEST_F(LinkEditorTest, LinkFromWidthsGetsFreshIdsNamedNodesAndOneLanePerWidth)
{
    struct Case
    {
        QList<double> widths;
        double laneWidth;
    };
    // The link's width is the mean of the lane widths to two decimals: (3.6 + 3.5 + 3.5) / 3 =
    // 3.5333 is expected as 3.53, while the lanes keep 3.6, 3.5 and 3.5.
    const Case cases[] = {{{3.5, 3.5, 3.5}, 3.5}, {{3.6, 3.5, 3.5}, 3.53}, {{3.0}, 3.0}};
    double y = 0;
    QList<long> linkIds;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widths.size());
        GLink* item = mLinkEditor->createGLink(QStringLiteral("a"), {{0, float(y), 0}, {100, float(y), 0}}, c.widths,
                                               true, false);
        // The links lie on separate rows, y = 0, 50 and 100, so none covers another.
        y += 50;
        ASSERT_NE(item, nullptr);
        const Link* link = item->mpLink;
        EXPECT_EQ(link->linkName, QStringLiteral("a"));
        EXPECT_DOUBLE_EQ(link->laneNumber, c.widths.size());
        EXPECT_DOUBLE_EQ(link->laneWidth, c.laneWidth);
        EXPECT_EQ(link->linkType, gSpecialWords.getWord(QStringLiteral("城市主干道")));
        EXPECT_DOUBLE_EQ(link->addValue, 0);
        EXPECT_DOUBLE_EQ(link->length, 100);
        // Must hold before the loop below, which indexes the lanes by the number of widths.
        ASSERT_EQ(link->mlLane.size(), c.widths.size());
        for (int i = 0; i < c.widths.size(); ++i) {
            EXPECT_DOUBLE_EQ(link->mlLane.at(i)->width, c.widths.at(i));
            // Serial numbers count from 1 in the order of the widths: the lane at index 0 has
            // number 1.
            EXPECT_EQ(link->mlLane.at(i)->serialNumber, i + 1);
            EXPECT_EQ(link->mlLane.at(i)->linkID, link->linkID);
        }
        // No node names are passed in, so a node is named by its own id written as text.
        EXPECT_EQ(link->mpStartNode->nodeName, QString::number(link->mpStartNode->nodeID));
        EXPECT_EQ(link->mpEndNode->nodeName, QString::number(link->mpEndNode->nodeID));
        EXPECT_NE(link->mpStartNode->nodeID, link->mpEndNode->nodeID);
        // Pointers are compared here: the end nodes share the link's first and last vertex objects
        // rather than holding vertices with equal coordinates.
        EXPECT_EQ(link->mpStartNode->mpVertex, link->mlVertex.first());
        EXPECT_EQ(link->mpEndNode->mpVertex, link->mlVertex.last());
        EXPECT_TRUE(mScene->mlGLink.contains(item));
        EXPECT_EQ(item->scene(), mScene->scene());
        EXPECT_EQ(mScene->findGLinkByLinkID(link->linkID), item);
        EXPECT_EQ(gNet.getLinkById(link->linkID), link); // owned by the network's table
        EXPECT_EQ(link->netId, gNet.id()); // saved with the network it was made in
        EXPECT_FALSE(linkIds.contains(link->linkID));
        linkIds.append(link->linkID);
    }
    EXPECT_TRUE(mDialogs.boxes.isEmpty());
    EXPECT_TRUE(mScene->mlOneOper.isEmpty()); // no undo step for a scripted link
}

// The fourth argument of createGLink decides whether the item enters the scene, the fifth whether
// the centre line points are also stored as JSON. The first link has both off and the second both
// on, and there the JSON is checked on the link and on its lane.
TEST_F(LinkEditorTest, LinkLeftOutOfTheSceneWhenNotAskedAndPointColumnsOnlyWhenAsked)
{
    GLink* hidden = mLinkEditor->createGLink(QStringLiteral("h"), {{0, 0, 0}, {80, 0, 0}}, {3.5}, false, false);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(mScene->mlGLink.contains(hidden));
    EXPECT_EQ(hidden->scene(), nullptr);
    EXPECT_TRUE(hidden->mpLink->centerLinePointsJson.isEmpty());
    delete hidden; // nobody else holds the item

    GLink* withPoints = mLinkEditor->createGLink(QStringLiteral("p"), {{0, 40, 0}, {80, 40, 0}}, {3.5}, true, true);
    ASSERT_NE(withPoints, nullptr);
    EXPECT_FALSE(withPoints->mpLink->centerLinePointsJson.isEmpty());
    EXPECT_FALSE(withPoints->mpLink->mlLane.first()->centerLinePointsJson.isEmpty());
}

// A refusal here means a null result, no message box and no id used up. The ids are watched by
// drawing one before and one after the call.
TEST_F(LinkEditorTest, TooLittleInputIsRefusedSilentlyWithoutDrawingAnId)
{
    struct Case
    {
        const char* what;
        QList<QVector3D> points;
        QList<double> widths;
    };
    const Case cases[] = {
        {"one point", {{0, 0, 0}}, {3.5}},
        {"no point", {}, {3.5}},
        {"no width", {{0, 0, 0}, {100, 0, 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drawing is itself a step of the counter: if this gives 7, the draw after a refused call
        // must give 8. A 9 would mean that the call took an id before it checked its input.
        const long before = drawId("Link");
        EXPECT_EQ(mLinkEditor->createGLink(QStringLiteral("x"), c.points, c.widths, true, false), nullptr);
        EXPECT_EQ(drawId("Link"), before + 1);
    }
    // The form that takes lane points has the same lower limits: one centre point is too few even
    // with a lane present, and two points are too few without a lane. The list type is spelled out
    // so that this form is the one called.
    EXPECT_EQ(mLinkEditor->createGLink(QStringLiteral("x"), {{0, 0, 0}}, QList<LinkEditor::LanePoints>{{}}, true),
              nullptr);
    EXPECT_EQ(
        mLinkEditor->createGLink(QStringLiteral("x"), {{0, 0, 0}, {100, 0, 0}}, QList<LinkEditor::LanePoints>(), true),
        nullptr);
    EXPECT_TRUE(mDialogs.boxes.isEmpty());
    EXPECT_TRUE(mScene->mlGLink.isEmpty());
}

// The two points differ by 0.000001, so they are distinct values but practically one place. The
// lane points form returns null for them, while the form that takes widths still builds a link,
// whose length falls within the tolerance of 0.00001 around zero.
TEST_F(LinkEditorTest, CoincidentPointsRefuseOnlyTheLanePointsForm)
{
    const QList<QVector3D> points{{0, 0, 0}, {0.000001f, 0, 0}};
    LinkEditor::LanePoints lane{
        {QStringLiteral("left"), points}, {QStringLiteral("center"), points}, {QStringLiteral("right"), points}};
    EXPECT_EQ(mLinkEditor->createGLink(QStringLiteral("x"), points, QList<LinkEditor::LanePoints>{lane}, true),
              nullptr);
    GLink* link = mLinkEditor->createGLink(QStringLiteral("x"), points, {3.5}, true, false);
    ASSERT_NE(link, nullptr);
    EXPECT_NEAR(link->mpLink->length, 0, 1e-5);
}

// Hands over complete left, centre and right lines for two lanes and checks that the link item
// shows them. No width is passed in this form, yet the link must report 3.5.
TEST_F(LinkEditorTest, LanePointsFormGivesEveryLaneItsPointsAndTheStandardWidth)
{
    const QList<QVector3D> centre{{0, 0, 0}, {50, 0, 0}, {100, 0, 0}};
    QList<LinkEditor::LanePoints> lanes;
    for (int i = 0; i < 2; ++i) {
        // For lane 0 the right, centre and left lines lie at y = 0, -1.75 and -3.5, for lane 1 at
        // 3.5, 1.75 and 0. The left edge of lane 1 therefore falls on the right edge of lane 0.
        const float y0 = float(i) * 3.5f;
        LinkEditor::LanePoints lane;
        lane[QStringLiteral("right")] = {{0, y0, 0}, {50, y0, 0}, {100, y0, 0}};
        lane[QStringLiteral("center")] = {{0, y0 - 1.75f, 0}, {50, y0 - 1.75f, 0}, {100, y0 - 1.75f, 0}};
        lane[QStringLiteral("left")] = {{0, y0 - 3.5f, 0}, {50, y0 - 3.5f, 0}, {100, y0 - 3.5f, 0}};
        lanes.append(lane);
    }
    GLink* link = mLinkEditor->createGLink(QStringLiteral("pts"), centre, lanes, true);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->mpLink->mlLane.size(), 2);
    EXPECT_DOUBLE_EQ(link->mpLink->laneWidth, 3.5);
    EXPECT_EQ(link->mpLink->mlVertex.size(), 3);
    EXPECT_FALSE(link->mpLink->centerLinePointsJson.isEmpty());
    ASSERT_EQ(link->mlGLane.size(), 2);
    EXPECT_EQ(link->mlGLane.at(1)->centerBreakPoint3Ds().size(), 3);
    // The middle centre point of the second lane: 3.5 - 1.75 = 1.75, so the points given were used
    // as they stand, with their order and sign kept.
    EXPECT_NEAR(link->mlGLane.at(1)->centerBreakPoint3Ds().at(1).y(), 3.5 - 1.75, 1e-4);
}

// Provokes a clash of link ids by giving an existing link the number that the allocator will hand
// out next. The second link must then be refused with one message and leave the scene as it was.
TEST_F(LinkEditorTest, ALinkIdTheSceneAlreadyHoldsEndsTheNodeSearchWithItsMessage)
{
    GLink* first = straightLink(0, 100, 0, 1);
    ASSERT_NE(first, nullptr);
    // The allocator hands out ids in order: the next link id is taken by a link of the scene.
    const long next = drawId("Link") + 1;
    // If the draw above gave 5, the next link would get 6, so the first link takes 6 here.
    first->mpLink->linkID = next;
    // The id was changed directly on the record, so the item is cached again before the scene is
    // asked about the new number.
    mScene->cacheGLink(first);

    EXPECT_EQ(straightLink(0, 100, 40, 2), nullptr);
    ASSERT_EQ(mDialogs.boxes.size(), 1);
    EXPECT_EQ(mDialogs.boxes.first(), QStringLiteral("错误信息|路段结点与内点的关系不具有唯一性！"));
    EXPECT_EQ(mScene->mlGLink.size(), 1);
}

// Follows one link from scene pixels to the metres of the form and back to pixels in the saved
// record, then checks the undo step that the save leaves.
TEST_F(LinkEditorTest, WindowShowsMetresAndStoresPixelsByTheNetworkScale)
{
    // Half a metre per pixel. This must be set before the window opens, because opening converts
    // the coordinates into the texts of the fields.
    gNet.config()->scale = 0.5;
    QPointF start(0, 100);
    QPointF end(40, 100);
    open(start, end);
    ASSERT_TRUE(mLinkEditor->isVisible());
    // 100 pixels times 0.5 gives 50 metres, and the sign turns because the form's y axis runs
    // against the scene's. The x value keeps its sign: 40 pixels become 20 metres.
    EXPECT_EQ(field("lineEditStartNodeY")->text(), QStringLiteral("-50.00000"));
    EXPECT_EQ(field("lineEditEndNodeX")->text(), QStringLiteral("20.00000"));
    EXPECT_EQ(field("leLength")->text(), QStringLiteral("20.00000"));
    EXPECT_EQ(field("lineEditLinkName")->text(), field("lineEditLinkID")->text()); // the id names the link
    EXPECT_TRUE(field("lineEditLinkID")->isReadOnly());
    // Heights are typed in metres as well: 2 / 0.5 = 4, the z expected in the stored vertex below.
    field("lineEditStartNodeZ")->setText(QStringLiteral("2"));
    mLinkEditor->saveLinkData();

    ASSERT_EQ(mScene->mlGLink.size(), 1);
    const Link* link = mScene->mlGLink.first()->mpLink;
    EXPECT_EQ(link->linkID, field("lineEditLinkID")->text().toLong());
    EXPECT_DOUBLE_EQ(link->mlVertex.first()->z, 4);
    // The sign is turned back on saving: -50 metres on the form become y = 100 pixels again, the
    // place where the window was opened.
    EXPECT_DOUBLE_EQ(link->mlVertex.first()->y, 100);
    EXPECT_DOUBLE_EQ(link->mlVertex.last()->x, 40);
    EXPECT_EQ(link->mlLane.size(), 3); // the form's defaults: 3 lanes of 3.5 m
    EXPECT_DOUBLE_EQ(link->desiredSpeed, 60);
    EXPECT_DOUBLE_EQ(link->linkSaturationFlow, 1600);
    EXPECT_EQ(gNet.getLinkById(link->linkID), link);
    // The lanes must be found in the network's own table by id, as the very objects that the link
    // holds.
    for (const Lane* lane : link->mlLane)
        EXPECT_EQ(gNet.mhLane.value(lane->laneID), lane);
    // One save makes one undo step with a single entry, of the kind Added. It refers to the link
    // by type and id, so both must match the stored record.
    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    const OneOper* step = mScene->mlOneOper.first();
    EXPECT_EQ(step->msName, QStringLiteral("新建路段"));
    ASSERT_EQ(step->mlModifiedItem.size(), 1);
    EXPECT_EQ(step->mlModifiedItem.first()->miType, NetItemType::GLinkType);
    EXPECT_EQ(step->mlModifiedItem.first()->mId, link->linkID);
    EXPECT_EQ(step->mlModifiedItem.first()->miOperType, int(ModifiedItem::Added));
    EXPECT_FALSE(mLinkEditor->isVisible());
}

TEST_F(LinkEditorTest, UndoingTheWindowsStepTakesTheLinkOutAgain)
{
    QPointF start(0, 0);
    QPointF end(100, 0);
    open(start, end);
    mLinkEditor->saveLinkData();
    ASSERT_EQ(mScene->mlGLink.size(), 1);
    GLink* link = mScene->mlGLink.first();
    CopyTools tools;
    EXPECT_TRUE(tools.restoreIncrement());
    EXPECT_TRUE(mScene->mlGLink.isEmpty());
    // Undo moves the item to the removed list instead of deleting it, so the pointer taken before
    // the undo can still be compared.
    EXPECT_TRUE(mScene->mlRemovedGLink.contains(link));
}

// Opens the window twice, first without types in the network and then with two, to show that the
// list is filled again on opening and that the chosen type brings its speeds along.
TEST_F(LinkEditorTest, LinkTypesComeFromTheNetworkElseFromTheBuiltInWords)
{
    // Clears the global type list when the test ends, also when an ASSERT returns early, so the
    // two types set below do not reach later tests.
    struct TypesBack
    {
        ~TypesBack() { glLinkType.clear(); }
    } typesBack;
    QPointF start(0, 0);
    QPointF end(100, 0);
    auto* types = mLinkEditor->findChild<QComboBox*>(QStringLiteral("comboBoxLinkType"));
    open(start, end);
    ASSERT_EQ(types->count(), 10);
    EXPECT_EQ(types->itemText(0), gSpecialWords.getWord(QStringLiteral("城市主干道")));
    EXPECT_EQ(types->itemText(9), gSpecialWords.getWord(QStringLiteral("人行道")));
    // Closed without saving, so that the next opening builds the list from the network's types.
    mLinkEditor->closeLinkEditor();

    LinkType fast;
    fast.typeName = QStringLiteral("快速路");
    fast.limitSpeed = 80;
    fast.minSpeed = 40;
    LinkType minor;
    minor.typeName = QStringLiteral("支路");
    minor.limitSpeed = 40;
    minor.minSpeed = 10;
    glLinkType = {fast, minor};
    open(start, end);
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(field("lineEditMaxSpeed")->text(), QStringLiteral("80")); // the first type's speeds
    EXPECT_EQ(field("lineEditMinSpeed")->text(), QStringLiteral("40"));
    // Choosing a type overwrites both speed fields at once: 80 and 40 give way to 40 and 10. The
    // save below must then store 40 as the limit, not the first type's 80.
    types->setCurrentIndex(1);
    EXPECT_EQ(field("lineEditMaxSpeed")->text(), QStringLiteral("40"));
    EXPECT_EQ(field("lineEditMinSpeed")->text(), QStringLiteral("10"));
    mLinkEditor->saveLinkData();
    ASSERT_EQ(mScene->mlGLink.size(), 1);
    EXPECT_EQ(mScene->mlGLink.first()->mpLink->linkType, QStringLiteral("支路"));
    EXPECT_DOUBLE_EQ(mScene->mlGLink.first()->mpLink->limitSpeed, 40);
}

// A plug-in that names the link types itself.
class LinkTypePlugin : public KovaPlugin
{
public:
    // Both overrides replace the caller's list completely and return true. The names differ from
    // the built-in words, so a test can tell where a list came from.
    class Net : public CustomerNet
    {
    public:
        bool linkType(QList<QString>& types) override
        {
            types = {QStringLiteral("园区路"), QStringLiteral("港区路")};
            return true;
        }
        bool laneType(QList<QString>& types) override
        {
            types = {QStringLiteral("有轨电车道")};
            return true;
        }
    };
    // Hands out the address of a member, which is valid just as long as the plug-in object. A test
    // therefore takes the plug-in out of use before its local object ends.
    CustomerNet* customerNet() override { return &mNet; }

private:
    Net mNet;
};

TEST_F(LinkEditorTest, APluginsLinkTypesComeFirst)
{
    LinkTypePlugin plugin;
    kovatest::usePlugin(&plugin); // forgotten by the interface library's reset
    QPointF start(0, 0);
    QPointF end(100, 0);
    open(start, end);
    auto* types = mLinkEditor->findChild<QComboBox*>(QStringLiteral("comboBoxLinkType"));
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(1), QStringLiteral("港区路"));
    kovatest::usePlugin(nullptr);
    mLinkEditor->closeLinkEditor();
}

TEST(LinkEditLaneTypes, APluginsLaneTypesReplaceTheBuiltInOnes)
{
    // Taken before the plug-in is in use, to be compared with the list once it is gone.
    const QStringList builtIn = LaneItemDelegate::laneTypeWords();
    ASSERT_EQ(builtIn.size(), 4);
    LinkTypePlugin plugin;
    kovatest::usePlugin(&plugin);
    LaneItemDelegate delegate;
    // One row, and just enough columns to make the index of the lane type column a valid one.
    QStandardItemModel model(1, LaneTableModel::LaneTypeColumn + 1);
    QWidget parent;
    // Declared after its parent widget, so it is destroyed first and leaves the parent's child
    // list before the parent deletes its children.
    std::unique_ptr<QWidget> editor(
        delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, LaneTableModel::LaneTypeColumn)));
    // Withdrawn before the first ASSERT on the result, so an early return cannot leave a pointer
    // to the local plug-in behind. The combo box already has its entries by now.
    kovatest::usePlugin(nullptr);
    auto* box = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 1);
    EXPECT_EQ(box->itemText(0), QStringLiteral("有轨电车道"));
    EXPECT_EQ(LaneItemDelegate::laneTypeWords(), builtIn) << "without the plug-in the built-in types are back";
}

// The window is opened once for the whole table, which works because a refused save leaves it open
// with its fields editable.
TEST_F(LinkEditorTest, BadFieldsKeepTheWindowOpenAndBuildNothing)
{
    struct Case
    {
        const char* laneCount;
        const char* width;
        const char* maxSpeed;
        const char* minSpeed;
        QString box; // empty: no box
    };
    // Text that is not a number gets the same message as a zero or negative limit. A minimum of 50
    // over a maximum of 40 has its own message, and an empty width or lane count stops the save
    // without a box.
    const Case cases[] = {
        {"2", "3.5", "0", "20", QStringLiteral("错误信息|限速不能小于或等于0！")},
        {"2", "3.5", "60", "abc", QStringLiteral("错误信息|限速不能小于或等于0！")},
        {"2", "3.5", "-5", "20", QStringLiteral("错误信息|限速不能小于或等于0！")},
        {"2", "3.5", "40", "50", QStringLiteral("错误信息|最大限速不能小最小限速！")},
        {"2", "", "60", "20", QString()},
        {"", "3.5", "60", "20", QString()},
    };
    QPointF start(0, 0);
    QPointF end(100, 0);
    open(start, end);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.maxSpeed) + "/" + c.minSpeed + "/" + c.width + "/" + c.laneCount);
        // Boxes pile up over the rounds, so the list is emptied to let the comparison below cover
        // this case's messages alone.
        mDialogs.boxes.clear();
        setFields(QString::fromUtf8(c.laneCount), QString::fromUtf8(c.width), QString::fromUtf8(c.maxSpeed),
                  QString::fromUtf8(c.minSpeed));
        mLinkEditor->saveLinkData();
        EXPECT_EQ(mDialogs.boxes, c.box.isEmpty() ? QStringList() : QStringList{c.box});
        EXPECT_TRUE(mLinkEditor->isVisible());
        EXPECT_TRUE(mScene->mlGLink.isEmpty());
        EXPECT_TRUE(mScene->mlOneOper.isEmpty());
    }
}

// Asks the validators directly. Text that is merely on the way to a valid value counts as refused
// here, since the result is compared with Acceptable.
TEST_F(LinkEditorTest, ValidatorsAcceptOnlyWhatTheFieldsCanHold)
{
    struct Case
    {
        const char* field;
        const char* text;
        bool acceptable;
    };
    // The lane count must be a whole number above 0, and 32768, one more than a signed 16-bit
    // number holds, is too large. Widths must be positive, seven decimals are too many for a width
    // or a height, heights may be negative, and a speed may not be written with an exponent.
    const Case cases[] = {
        {"lineEditLaneNumberUp", "0", false},      {"lineEditLaneNumberUp", "32768", false},
        {"lineEditLaneNumberUp", "2.5", false},    {"lineEditLaneNumberUp", "4", true},
        {"lineEditLaneWidth", "3.25", true},       {"lineEditLaneWidth", "-1", false},
        {"lineEditLaneWidth", "1.1234567", false}, {"lineEditLaneWidth", "0", false},
        {"lineEditMaxSpeed", "1e3", false},        {"lineEditStartNodeZ", "-12.5", true},
        {"lineEditEndNodeZ", "0.1234567", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.text);
        // validate takes the text and the cursor position by reference and may change them, so it
        // needs variables of its own.
        QString text = QString::fromUtf8(c.text);
        int position = 0;
        EXPECT_EQ(field(c.field)->validator()->validate(text, position) == QValidator::Acceptable, c.acceptable);
    }
}

TEST_F(LinkEditorTest, ReturnSavesEscapeClosesAndKeypadEnterDoesNothing)
{
    QPointF start(0, 0);
    QPointF end(100, 0);
    open(start, end);
    // The keypad key carries KeypadModifier, which sets it apart from Return. Both its press and
    // its release must leave the window open and the scene empty.
    releaseKey(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(mLinkEditor->isVisible());
    EXPECT_TRUE(mScene->mlGLink.isEmpty());
    releaseKey(Qt::Key_Return);
    EXPECT_FALSE(mLinkEditor->isVisible());
    EXPECT_EQ(mScene->mlGLink.size(), 1);

    open(start, end);
    // The count stays at the one link saved with Return, so Escape closed the window without
    // saving.
    releaseKey(Qt::Key_Escape);
    EXPECT_FALSE(mLinkEditor->isVisible());
    EXPECT_EQ(mScene->mlGLink.size(), 1);
}

TEST_F(LinkEditorTest, TheNewestLinkOrTheCopyMarkedOneGivesTheNextDefaults)
{
    QPointF start(0, 0);
    QPointF end(100, 0);
    open(start, end);
    EXPECT_EQ(field("lineEditLaneNumberUp")->text(), QStringLiteral("3"));
    // Two lanes of 3.25 and a limit of 70 differ from the form's own 3, 3.5 and 60, so values
    // found at the next opening must come from the link saved here.
    setFields(QStringLiteral("2"), QStringLiteral("3.25"), QStringLiteral("70"), QStringLiteral("30"));
    field("lineEditEndNodeZ")->setText(QStringLiteral("1.5"));
    mLinkEditor->saveLinkData();
    ASSERT_EQ(mScene->mlGLink.size(), 1);

    open(start, end);
    EXPECT_EQ(field("lineEditLaneNumberUp")->text(), QStringLiteral("2"));
    EXPECT_EQ(field("lineEditLaneWidth")->text(), QStringLiteral("3.25"));
    EXPECT_EQ(field("lineEditMaxSpeed")->text(), QStringLiteral("70"));
    EXPECT_EQ(field("lineEditMinSpeed")->text(), QStringLiteral("30"));
    // The height returns in its short form, unlike the x and y fields, which show five decimals.
    EXPECT_EQ(field("lineEditEndNodeZ")->text(), QStringLiteral("1.5"));
    mLinkEditor->closeLinkEditor();
}

TEST_F(LinkEditorTest, AnotherInterfaceLanguageOpensTheLargerWindow)
{
    struct Case
    {
        QJsonValue language;
        QSize size;
    };
    const Case cases[] = {
        {QJsonValue(QStringLiteral("en_US")), QSize(900, 620)},
        {QJsonValue(QStringLiteral("zh_CN")), QSize(600, 330)},
        {QJsonValue(QJsonValue::Undefined), QSize(600, 330)},
    };
    // Fixes the screen factor, so the expected sizes hold whatever scaling the machine has.
    gScreenScaling = 1;
    for (const Case& c : cases) {
        // The editor is made before the language is set, so the size has to be chosen when the
        // window opens and not in the constructor.
        LinkEditor editor;
        // An undefined value stands for a configuration without the key. It must give the same
        // small window as zh_CN.
        if (c.language.isUndefined())
            gJsonConfig.remove(QStringLiteral("__language"));
        else
            gJsonConfig.insert(QStringLiteral("__language"), c.language);
        QPointF start(0, 0);
        QPointF end(100, 0);
        editor.openEditorWindow(start, end);
        EXPECT_EQ(editor.size(), c.size) << c.language.toString().toStdString();
        editor.closeLinkEditor();
    }
}

} // namespace
