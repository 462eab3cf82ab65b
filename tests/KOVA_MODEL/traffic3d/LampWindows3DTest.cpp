// The two windows of signal lamps added in 3D on the sample crossroads (its controllers and lamps)
// with one crosswalk lamp added: binding texts and the triples they give, a road lamp and a
// pedestrian lamp completed through the lists and the table, a lamp's bindings shown again, and
// the added lamps stored with the network.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTableView>
#include <memory>

#include "CrossWalkSignalLamp.h"
#include "GSignalLamp.h"
#include "GraphicsScene.h"
#include "KovaDbGlobals.h"
#include "LampBindings.h"
#include "Scene3DTables.h"
#include "SignalController.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsTrafficLightItem.h"
#include "Traffic3DFixture.h"
#include "creatNewSignallight.h"
#include "editSignalLampWidgets.h"

namespace lamp_windows_test {

using traffic3d_test::Traffic3DFixture;

// Drives the creation window and the editor for signal lamps through their lists, tables and
// buttons, on a loaded network. The set-up gathers the first controller's lamps, a lamp of another
// controller if there is one, and an added crosswalk lamp 9001. A lamp goes from a clicked list
// row into the selected table row, and the three rows below the caption become a triple of ids,
// with -1 for no lamp. The creation window appends that triple to the network's added lamps; the
// editor hands it back. A controller is clicked before its lamps are listed, and a table row is
// selected before a lamp is clicked.
class LampWindows : public Traffic3DFixture
{
protected:
    void SetUp() override
    {
        Traffic3DFixture::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so the failure has to be
        // asked for here before the scene is read.
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(gpScene->mlTrafficLight.isEmpty()) << "the crossroads has signal controllers";
        mController = int(gpScene->mlTrafficLight.first()->id());
        for (GSignalLamp* lamp : qAsConst(gpScene->mlGSignalLamp))
            if (lamp->groupId() == mController)
                mLamps << int(lamp->id());
        // The tests bind the lamps at indexes 0 and 1 to different rows, so a controller with a
        // single lamp would not do.
        ASSERT_GE(mLamps.size(), 2);
        for (GSignalLamp* lamp : qAsConst(gpScene->mlGSignalLamp))
            if (lamp->groupId() != mController) {
                mForeignLamp = int(lamp->id());
                break;
            }
        if (mForeignLamp < 0)
            mForeignLamp = mLamps.first(); // one controller only: a typed number of another still binds
        // A crosswalk lamp 9001 driven by the first controller.
        mCrossWalk = std::make_unique<TGraphicsCrossWalkItem>(QLineF(0, 0, 0, 100));
        auto* record = new CrossWalkSignalLamp;
        record->id = 9001;
        // This id ties the lamp to the controller; through it the second list offers 9001 when
        // that controller is clicked with the pedestrian type chosen.
        record->trafficLightId = mController;
        record->direction = QVector2D(1, 0);
        ASSERT_TRUE(mCrossWalk->addTrafficLight(record, QPointF(0, 0))); // at its middle
    }
    void TearDown() override
    {
        // Frees the item before the base takes the network down; left to the pointer's own
        // destructor, it would outlive that step.
        mCrossWalk.reset();
        Traffic3DFixture::TearDown();
    }

    // A click on a list row, as the view reports it.
    static void clickRow(QListView* view, const QString& text)
    {
        // An assertion here returns from this helper only: a missing row is reported as a failure,
        // but the calling test goes on.
        auto* model = qobject_cast<QStringListModel*>(view->model());
        ASSERT_TRUE(model);
        const int row = model->stringList().indexOf(text);
        ASSERT_GE(row, 0) << text.toStdString();
        const QModelIndex index = model->index(row);
        // Setting the current index does not emit clicked, so the signal is sent by hand once the
        // row is current, the state a real click leaves.
        view->setCurrentIndex(index);
        emit view->clicked(index);
    }
    static QStringList rows(QListView* view)
    {
        // A view without a string list model gives an empty list, so a comparison with expected
        // rows fails instead of a null pointer being read.
        auto* model = qobject_cast<QStringListModel*>(view->model());
        return model ? model->stringList() : QStringList();
    }
    QString binding(int lamp) const { return QStringLiteral("%1-%2").arg(mController).arg(lamp); }

    int mController = 0;
    QList<int> mLamps;
    int mForeignLamp = -1;
    std::unique_ptr<TGraphicsCrossWalkItem> mCrossWalk;
};

// The text needs exactly two parts round one dash, and the second must be the number of an
// existing road or crosswalk lamp; spaces round the parts do not matter. The first part does not
// decide the result: "8-" with the first lamp's id still gives that lamp. Everything else in the
// table gives -1.
TEST_F(LampWindows, BindingTextsNameOneExistingLamp)
{
    struct Case
    {
        QString text;
        int want;
    };
    const QString lamp = QString::number(mLamps.first());
    const Case cases[] = {
        {QStringLiteral("%1-%2").arg(mController).arg(lamp), mLamps.first()},
        {QStringLiteral("8-") + lamp, mLamps.first()}, // another controller's number: the lamp still binds
        {QStringLiteral(" 3 - ") + lamp + QStringLiteral(" "), mLamps.first()},
        {QStringLiteral("2-9001"), 9001},
        {lamp, -1},
        {QStringLiteral("3-") + lamp + QStringLiteral("-5"), -1},
        {QStringLiteral("3-987654"), -1},
        {QStringLiteral("3-x"), -1},
        {QStringLiteral("空"), -1},
        {QString(), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LampBindings::boundLampId(c.text), c.want) << c.text.toStdString();
}

// Rows 1 to 3 become x, y and z of the triple. Here row 1 stays empty, row 2 gets the controller's
// second lamp and row 3 a typed one, so the result is (-1, second lamp, typed lamp).
TEST_F(LampWindows, ARoadLampIsBoundThroughTheListsAndAppended)
{
    creatNewSignallight window;
    editedSignalLamp placed;
    placed.position = QVector3D(1, 2, 3);
    placed.isNew = true;
    placed.lampIds = QVector3D(0, 0, 0);
    window.setSignalLamp(&net(), placed);
    window.show();
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowModal) == false) << "not modal";
    EXPECT_TRUE(rows(window.listView).contains(QString::number(mController)));

    clickRow(window.listView, QString::number(mController));
    QStringList lamps;
    for (int id : mLamps)
        lamps << QString::number(id);
    EXPECT_EQ(rows(window.listView_2), lamps) << "the controller's lamps in scene order";

    window.tableView->selectRow(0);
    clickRow(window.listView_2, lamps.at(1));
    EXPECT_EQ(window.bindings().rowText(0), QStringLiteral("灯色信息")) << "the caption row takes no binding";
    window.tableView->selectRow(2);
    clickRow(window.listView_2, lamps.at(1));
    EXPECT_EQ(window.bindings().rowText(2), binding(mLamps.at(1)));
    window.bindings().setRowText(3, QStringLiteral("8-%1").arg(mForeignLamp)); // typed into the cell

    // Kept for the end of the test as well: two lamps are added after this count, so mid(before)
    // is exactly that pair.
    const int before = net().state().addedLamps.size();
    window.pushButton->click();
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(net().state().addedLamps.size(), before + 1);
    const editedSignalLamp added = net().state().addedLamps.last();
    EXPECT_EQ(added.lampIds, QVector3D(-1, float(mLamps.at(1)), float(mForeignLamp)));
    EXPECT_EQ(added.name, QString()) << "a road lamp keeps its name";
    EXPECT_EQ(added.position, placed.position);
    EXPECT_TRUE(added.isNew);
    EXPECT_EQ(window.bindings().rowText(2), QString()) << "the rows are emptied";

    // The first confirm emptied the rows, so this one gives -1 in each place and not the (0, 0, 0)
    // that was handed in.
    window.setSignalLamp(&net(), placed);
    window.pushButton->click();
    EXPECT_EQ(net().state().addedLamps.last().lampIds, QVector3D(-1, -1, -1)) << "nothing bound: still added";

    ASSERT_TRUE(save());
    // Loaded into a separate state, so that the comparison is with what the database holds and not
    // with the lists in memory.
    Scene3DState stored;
    ASSERT_TRUE(Scene3DTables::load(gDB, stored, [](int) { return true; }));
    ASSERT_GE(stored.addedLamps.size(), 2);
    EXPECT_EQ(stored.addedLamps.mid(stored.addedLamps.size() - 2), net().state().addedLamps.mid(before));
}

// With type index 1 only row 1 can be bound, so the triple is (9001, -1, -1). The name handed in,
// "old", is replaced by "PersonLamp", the name under which the editor test below shows a lamp's
// first id as a crosswalk lamp.
TEST_F(LampWindows, APedestrianLampBindsACrosswalkLamp)
{
    creatNewSignallight window;
    editedSignalLamp placed;
    placed.name = QStringLiteral("old");
    window.setSignalLamp(&net(), placed);
    window.tableView->selectRow(1);
    // Filled before the type changes, so that the empty row afterwards proves that the change
    // cleared it.
    window.bindings().setRowText(1, binding(mLamps.first()));
    window.comboBox->setCurrentIndex(1);
    EXPECT_EQ(window.bindings().rowText(1), QString()) << "a type change empties the rows";
    EXPECT_EQ(window.bindings().tableModel->verticalHeaderItem(1)->text(), QStringLiteral("行人信号灯"));
    EXPECT_FALSE(window.bindings().tableModel->item(2)->isEnabled());
    EXPECT_FALSE(window.bindings().tableModel->item(3)->isSelectable());

    clickRow(window.listView, QString::number(mController));
    EXPECT_EQ(rows(window.listView_2), QStringList{QStringLiteral("9001")}) << "the controller's crosswalk lamps";
    window.tableView->selectRow(1);
    clickRow(window.listView_2, QStringLiteral("9001"));
    EXPECT_EQ(window.bindings().rowText(1), binding(9001));
    window.pushButton->click();
    const editedSignalLamp added = net().state().addedLamps.last();
    EXPECT_EQ(added.name, QStringLiteral("PersonLamp"));
    EXPECT_EQ(added.lampIds, QVector3D(9001, -1, -1));

    window.comboBox->setCurrentIndex(0);
    EXPECT_EQ(window.bindings().tableModel->verticalHeaderItem(2)->text(), QStringLiteral("直行圆形灯"));
    EXPECT_TRUE(window.bindings().tableModel->item(2)->isEnabled());
}

// Ids and a name go in; row texts and ids come out. An id whose lamp does not exist shows as "空"
// and reads back as -1, so 987654 is lost on the way through the editor. For a pedestrian lamp
// rows 2 and 3 are blank rather than "空".
TEST_F(LampWindows, TheEditorShowsAndRebindsALampsHeads)
{
    struct Case
    {
        const char* what;
        QVector3D ids;
        QString name;
        QStringList texts;
        QVector3D back;
    };
    // The triples hold ids as floats, which are exact for whole numbers up to 16777216, so ids in
    // that range compare equal.
    const float a = float(mLamps.at(0)), b = float(mLamps.at(1));
    const Case cases[] = {
        {"a road lamp",
         {a, -1, b},
         QString(),
         {binding(mLamps.at(0)), QStringLiteral("空"), binding(mLamps.at(1))},
         {a, -1, b}},
        {"a lamp gone from the network",
         {987654, -1, b},
         QString(),
         {QStringLiteral("空"), QStringLiteral("空"), binding(mLamps.at(1))},
         {-1, -1, b}},
        {"a pedestrian lamp",
         {9001, -1, -1},
         QStringLiteral("PersonLamp"),
         {binding(9001), QString(), QString()},
         {9001, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editSignalLampWidgets editor;
        EXPECT_TRUE(editor.testAttribute(Qt::WA_ShowModal));
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("新建信号灯编辑"));
        editor.setSignalLamp(c.ids, c.name);
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(editor.bindings().rowText(row), c.texts.at(row - 1)) << "row " << row;
        EXPECT_EQ(editor.lampIds(), c.back);
    }

    editSignalLampWidgets editor;
    editor.setSignalLamp(QVector3D(a, -1, b), QString());
    editor.show();
    clickRow(editor.listView, QString::number(mController));
    editor.tableView->selectRow(2);
    clickRow(editor.listView_2, QString::number(mLamps.at(0)));
    // Only row 2 was selected, so only y changes: (a, -1, b) becomes (a, a, b). One lamp may stand
    // in two rows.
    EXPECT_EQ(editor.lampIds(), QVector3D(a, a, b));
    EXPECT_TRUE(editor.findChild<QPushButton*>(QStringLiteral("pushButton_2")));
}

} // namespace lamp_windows_test
