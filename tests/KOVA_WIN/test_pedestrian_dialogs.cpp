// The pedestrian dialogs along the user's path: each opened from its action or from the view's
// edit request of its object, filled through its widgets and closed with its buttons. Stored
// numbers the user leaves alone are kept, typed ones are rounded; OK during a run stores nothing;
// a failed id draw adds nothing; a composition naming a type twice is refused before storing.
#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>

#include "DBTools.h"
#include "IdTable.h"
#include "ItemSelected.h"
#include "KovaDbGlobals.h"
#include "KovaTestHost.h"
#include "KovaWinGlobals.h"
#include "LayerManager.h"
#include "NetworkChanges.h"
#include "PedestrianComposition.h"
#include "PedestrianCompositionEditor.h"
#include "PedestrianDecisionPointConfigInfo.h"
#include "PedestrianDecisionPointEditor.h"
#include "PedestrianEditorFixture.h"
#include "PedestrianModelParam.h"
#include "PedestrianModelParamEditor.h"
#include "PedestrianPath.h"
#include "PedestrianPathStartPointConfigInfo.h"
#include "PedestrianPathStartPointEditor.h"
#include "PedestrianRegionEditor.h"
#include "PedestrianStairEditor.h"
#include "PedestrianType.h"
#include "PedestrianTypeEditor.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathEndPoint.h"
#include "TGraphicsPedestrianPathPoint.h"
#include "TGraphicsPedestrianPathStartPoint.h"
#include "TGraphicsPolygonItem.h"
#include "TGraphicsQueueRegionItem.h"
#include "TGraphicsRectItem.h"
#include "TGraphicsSideWalkItem.h"
#include "ViewRequests.h"

namespace pedestrian_dialogs_test {

using pedestriantest::PedestrianEditorFixture;

// The tests share the base's window, manager and scripted message boxes, and seed the global type
// and composition tables and the scene directly. Read each whileOpen call from its end: the last
// lambda opens the dialog and the middle one plays the user while it is open. Expectations after
// the call therefore see what was stored once the dialog had closed, while those inside see its
// widgets and the live preview.
class PedestrianDialogsTest : public PedestrianEditorFixture
{
protected:
    // Registers an area in the places these tests need it: the typed list of its kind, the
    // graphics scene and the layer manager. The position is set first, so the item already stands
    // at its place when the scene and the layer manager receive it. The same pointer comes back,
    // which lets a test build and register an area in one expression.
    template <class Item> Item* place(Item* item, QList<Item*>& list, QPointF at)
    {
        item->setPosition(at, UnitOfMeasure::Default);
        list.append(item);
        gpScene->scene()->addItem(item);
        gpLayerManager->regionItemAdded(item, false);
        return item;
    }
    // Finds a widget by object name and C++ type together, at any depth below the dialog. A widget
    // of that name but another class counts as missing and is reported under its name; the failure
    // is not fatal, so the null pointer is still returned to the caller.
    template <class W> W* child(QWidget* dialog, const char* name)
    {
        W* found = dialog->findChild<W*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Types this test's compositions use.
    static void twoTypes()
    {
        // The tables are global and outlive a test, so the old entries go first. Code 7 is
        // inserted before code 3: a list that shows 3 in its first row cannot owe that to the
        // order of insertion.
        ghPedestrianType.clear();
        ghPedestrianType.insert(7, PedestrianType(7, QStringLiteral("学生"), 0.25, 0.05, 1.234, 0.2, 45, 8));
        ghPedestrianType.insert(3, PedestrianType(3, QStringLiteral("老人"), 0.3, 0.04, 0.9, 0.1, 60, 10));
    }
    // Plays a user who types and then leaves the field. QLineEdit::setText does not emit
    // editingFinished, so a dialog that checks its fields on that signal would not react to the
    // text alone. Emitting it by hand also passes by any validator on the field, which leaves the
    // verdict to the dialog's own check.
    static void editLine(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }
};

// --- Type editor ---

TEST_F(PedestrianDialogsTest, TypeEditorListsByCodeChecksFieldsAndKeepsUntouchedNumbers)
{
    twoTypes();
    PedestrianComposition composition;
    composition.compositionCode = 4;
    // Type 3 stands between two rows of type 7, so removing it must close a gap: the ratios 1, 2,
    // 5 become 1, 5. The repeated type 7 is put straight into the table here and does not pass
    // through the composition editor, which would refuse it.
    composition.details = {{7, 1}, {3, 2}, {7, 5}};
    ghPedestrianComposition = {{4, composition}};
    PedestrianTypeEditor* dialog = mWindow->pedestrianTypeEditor();
    whileOpen(
        dialog,
        [&] {
            auto* table = child<QTableWidget>(dialog, "tableWidget");
            ASSERT_EQ(table->rowCount(), 2);
            EXPECT_EQ(table->item(0, 0)->text(), "3");
            EXPECT_EQ(text(dialog, "label_typeCode"), "3");
            EXPECT_EQ(text(dialog, "lineEdit_desiredSpeed"), "3.24"); // 0.9 m/s in km/h
            // Table of typed values: what the field shows after leaving it.
            struct Case
            {
                const char* field;
                const char* typed;
                const char* shown;
            };
            // The order counts, because the rows work on the same open type, code 3, and an
            // accepted value stays in its field. The radius starts at 0.30, refuses 0.6 and falls
            // back to 0.30, then takes 0.4. The speed refuses 1.5 while 3.24 is still the last
            // good value, then takes 20. Text that is accepted is rewritten with two decimals.
            const Case cases[] = {
                {"lineEdit_radius", "0.6", "0.30"},       // outside 0.2 ... 0.5: the stored radius
                {"lineEdit_radius", "0.4", "0.40"},       // accepted, two decimals
                {"lineEdit_desiredSpeed", "1.5", "3.24"}, // below 2 km/h
                {"lineEdit_desiredSpeed", "20", "20.00"}, {"lineEdit_weight", "1.234", "60.00"}, // three decimals
                {"lineEdit_weight", "", "60.00"},
            };
            for (const Case& c : cases) {
                SCOPED_TRACE(c.field + std::string(" ") + c.typed);
                auto* edit = child<QLineEdit>(dialog, c.field);
                editLine(edit, QString::fromLatin1(c.typed));
                EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
            }
            // The second type: its speed 1.234 m/s shows 4.44 km/h and stays 1.234 untouched.
            table->setCurrentCell(1, 0);
            // Moving the current cell is enough to load the other type into the fields; no button
            // is needed.
            EXPECT_EQ(text(dialog, "lineEdit_desiredSpeed"), "4.44");
            // A new type with the defaults, then the first type removed.
            click(dialog, "addPushButton");
            ASSERT_EQ(table->rowCount(), 3);
            // The new type is appended as the last row and becomes current, so the fields checked
            // next are those of the new type.
            EXPECT_EQ(table->currentRow(), 2);
            EXPECT_EQ(text(dialog, "lineEdit_radius"), "0.35");
            // Speeds are shown in km/h but held in m/s: the default 4.32 stands for 1.2 m/s, and
            // the deviation of 0.72 below for 0.2 m/s.
            EXPECT_EQ(text(dialog, "lineEdit_desiredSpeed"), "4.32");
            EXPECT_EQ(text(dialog, "lineEdit_desiredSpeedStandardDeviation"), "0.72");
            EXPECT_EQ(text(dialog, "lineEdit_weight"), "65.00");
            EXPECT_EQ(text(dialog, "lineEdit_name"), text(dialog, "label_typeCode"));
            // Row 0 is type 3, the one whose fields were edited above, so the values typed there
            // go away with it and cannot show up in the saved table.
            table->setCurrentCell(0, 0);
            click(dialog, "removePushButton");
            EXPECT_EQ(table->rowCount(), 2);
            EXPECT_EQ(table->currentRow(), 1) << "removing the first row makes the last current";
            click(dialog, "savePushButton");
        },
        [&] { mWindow->form().actionPedestrianType->trigger(); });

    // Two types came in, one was added and one removed: what remains is type 7 and the new one.
    ASSERT_EQ(ghPedestrianType.size(), 2);
    ASSERT_FALSE(ghPedestrianType.contains(3));
    // Writing the shown text back would be noticed here: 4.44 km/h is 1.2333 m/s, not 1.234. The
    // type was opened and shown but not edited, so its stored number has to survive the save
    // exactly.
    EXPECT_DOUBLE_EQ(ghPedestrianType.value(7).desiredSpeed, 1.234);
    // The composition keeps its rows of type 7, in order.
    ASSERT_EQ(ghPedestrianComposition.value(4).details.size(), 2);
    // Index 1 was index 2 before the removal. Its ratio of 5 shows that the row of type 3 was
    // dropped and not one of the two rows of type 7.
    EXPECT_DOUBLE_EQ(ghPedestrianComposition.value(4).details.at(1).ratio, 5);
}

TEST_F(PedestrianDialogsTest, TypeEditorTypedValuesReachTheTypeOnSave)
{
    twoTypes();
    PedestrianTypeEditor* dialog = mWindow->pedestrianTypeEditor();
    whileOpen(
        dialog,
        [&] {
            // No row is selected first, so this relies on the dialog opening with its first row
            // current, which is type 3, the lowest code.
            editLine(child<QLineEdit>(dialog, "lineEdit_desiredSpeed"), "20");
            editLine(child<QLineEdit>(dialog, "lineEdit_radius"), "0.45");
            click(dialog, "savePushButton");
        },
        [&] { mWindow->form().actionPedestrianType->trigger(); });
    // The typed 20 km/h is stored as 5.5555... m/s. Rounding applies to the number in the field,
    // not to the converted one, so the comparison is made with the full quotient.
    EXPECT_DOUBLE_EQ(ghPedestrianType.value(3).desiredSpeed, 20 / 3.6);
    EXPECT_DOUBLE_EQ(ghPedestrianType.value(3).radius, 0.45);
}

// --- Refusals shared by the dialogs ---

TEST_F(PedestrianDialogsTest, NewTypeOrCompositionIsRefusedWhenItsIdCannotBeDrawn)
{
    twoTypes();
    PedestrianTypeEditor* types = mWindow->pedestrianTypeEditor();
    whileOpen(
        types,
        [&] {
            // The failure is switched on just around the click and off again before the save, so
            // the one message counted below belongs to the refused addition.
            IdTable::failDrawForTest(1);
            click(types, "addPushButton");
            IdTable::failDrawForTest(0);
            EXPECT_EQ(child<QTableWidget>(types, "tableWidget")->rowCount(), 2);
            click(types, "savePushButton");
        },
        [&] { types->openWindow(); });
    // The save after the refusal goes through and leaves the two original types as they were. The
    // single message also shows that saving raised no further one.
    EXPECT_EQ(ghPedestrianType.size(), 2);
    ASSERT_EQ(messages().size(), 1);

    PedestrianCompositionEditor* compositions = mWindow->pedestrianCompositionEditor();
    // Starting from an empty table makes the check plain: a half-made composition would show as a
    // row in the list or as an entry after the save.
    ghPedestrianComposition.clear();
    whileOpen(
        compositions,
        [&] {
            IdTable::failDrawForTest(1);
            click(compositions, "pushButton_addComposition");
            IdTable::failDrawForTest(0);
            EXPECT_EQ(child<QTableWidget>(compositions, "tableWidget_allComposition")->rowCount(), 0);
            click(compositions, "pushButton_save");
        },
        [&] { compositions->openWindow(); });
    EXPECT_TRUE(ghPedestrianComposition.isEmpty());
    // Messages are not cleared between the halves of this test, so the count is cumulative: one
    // for the refused type, one for the refused composition.
    EXPECT_EQ(messages().size(), 2);
}

// Runs seven dialogs through the same steps: edit something, press the confirming button, expect
// one message and a closed dialog. What was or was not stored is checked after the loop, against
// the values and names held before it.
TEST_F(PedestrianDialogsTest, OkDuringARunStoresNothingAndSaysSo)
{
    twoTypes();
    ghPedestrianComposition.clear();
    // A copy, not a reference, so it still holds the old mesh side length after the parameter
    // dialog has been confirmed.
    const PedestrianModelParam before = mManager->getPedestrianModelParam();
    auto* rect = place(new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(12, 8))), gpScene->mlRectRegion, {300, 300});
    const QString rectName = rect->getName();
    auto* stair =
        place(new TGraphicsQueueRegionItem(QLineF(QPointF(0, 0), QPointF(12, 0))), gpScene->mlQueueRegion, {300, 380});
    stair->setStairType(StairType::staircase);
    // The start point hangs on the rectangle and the decision point below on the polygon. The test
    // puts each into the scene's own list itself after the area has returned it.
    TGraphicsPedestrianPathStartPoint* start = rect->addPedestrianPathStartPoint(nullptr, QPointF(300, 300));
    ASSERT_NE(start, nullptr);
    gpScene->mlPathStartPoint.append(start);
    auto* polygon = place(new TGraphicsPolygonItem(QPolygonF({{0, 0}, {20, 0}, {25, 15}, {0, 12}})),
                          gpScene->mlPolygonRegion, {300, 340});
    TGraphicsPedestrianDecisionPoint* decision =
        polygon->addPedestrianDecisionPoint(nullptr, polygon->mapToScene(QPointF(5, 5)));
    ASSERT_NE(decision, nullptr);
    gpScene->mlPedestrianDecisionPoint.append(decision);

    kovatest::TestHostScope host;
    // The run starts only once the areas and points exist, so building them is not part of what is
    // being refused.
    kovatest::testHost().setRunning(true);
    // Two ways to confirm: some dialogs have a push button of their own, found by object name,
    // others a QDialogButtonBox, whose OK button is reached through its standard role.
    const auto button = [](const char* name) { return [name](QDialog* d) { click(d, name); }; };
    const auto boxOk = [this](QDialog* d) {
        child<QDialogButtonBox>(d, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    };
    // One dialog and its four steps. The steps are functions because they must run inside the
    // loop: the dialog is fetched, opened, edited and confirmed in turn, after the message list
    // and the change mark have been reset for that row.
    struct Row
    {
        const char* name;
        std::function<QDialog*()> dialog;
        std::function<void(QDialog*)> edit;
        std::function<void(QDialog*)> ok;
        std::function<void()> open;
    };
    // Each edit is one that would leave a trace if it were stored: a type less, a composition
    // more, another mesh length, another name. The area and the stair also change something that
    // is shown on the object at once, so for them the refusal has to undo the preview as well as
    // skip the storing.
    const Row rows[] = {
        {"types", [&] { return mWindow->pedestrianTypeEditor(); }, button("removePushButton"), button("savePushButton"),
         [&] { mWindow->form().actionPedestrianType->trigger(); }},
        {"compositions", [&] { return mWindow->pedestrianCompositionEditor(); }, button("pushButton_addComposition"),
         button("pushButton_save"), [&] { mWindow->form().actionPedestrianComposition->trigger(); }},
        {"parameters", [&] { return mWindow->pedestrianModelParamEditor(); },
         [&](QDialog* d) { child<QDoubleSpinBox>(d, "doubleSpinBox_meshSideLength")->setValue(3); },
         button("okPushButton"), [&] { mWindow->form().actionPedestrianModelParam->trigger(); }},
        {"area", [&] { return mWindow->pedestrianRegionEditor(); },
         [&](QDialog* d) {
             child<QLineEdit>(d, "regionName_lineEdit")->setText(QStringLiteral("改名"));
             child<QCheckBox>(d, "isObstacle_checkBox")->setChecked(true); // previewed
         },
         button("ok_pushButton"), [&] { wintest::editFromView(mWindow->view(), rect->graphicsItem()); }},
        {"stair", [&] { return mWindow->pedestrianStairEditor(); },
         [&](QDialog* d) {
             child<QLineEdit>(d, "nameLineEdit")->setText(QStringLiteral("改名"));
             auto* type = child<QComboBox>(d, "typeComboBox");
             type->setCurrentIndex(type->findText(QStringLiteral("扶梯"))); // previewed
         },
         boxOk, [&] { wintest::editFromView(mWindow->view(), stair->graphicsItem()); }},
        {"start point", [&] { return mWindow->pedestrianPathStartPointEditor(); },
         [&](QDialog* d) { child<QLineEdit>(d, "inputNameLineEdit")->setText(QStringLiteral("改名")); }, boxOk,
         [&] { wintest::editFromView(mWindow->view(), start); }},
        {"decision point", [&] { return mWindow->pedestrianDecisionPointEditor(); },
         [&](QDialog* d) { child<QLineEdit>(d, "nameLineEdit")->setText(QStringLiteral("改名")); },
         button("okPushButton"), [&] { wintest::editFromView(mWindow->view(), decision); }},
    };
    NetworkChanges& changes = NetworkChanges::ofOpenNetwork();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QDialog* dialog = row.dialog();
        // Messages and the change mark are reset for each dialog, so a failure is reported under
        // the row that caused it and a change made by building the scene or by an earlier dialog
        // does not count.
        mDialogs.clear();
        changes.markUnchanged();
        whileOpen(
            dialog,
            [&] {
                row.edit(dialog);
                row.ok(dialog);
                // A refusal because of a run closes the dialog. This differs from a composition
                // with a repeated type, where the dialog stays open so the user can correct it.
                EXPECT_FALSE(dialog->isVisible());
            },
            row.open);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_EQ(messages().first(), QStringLiteral("仿真进行中, 不可修改！"));
        QCoreApplication::processEvents(); // the confirm settled
        EXPECT_FALSE(changes.changed()) << "a refused confirm is no change of the network";
    }
    EXPECT_EQ(ghPedestrianType.size(), 2);
    EXPECT_TRUE(ghPedestrianComposition.isEmpty());
    // The dialog was confirmed with a mesh side length of 3, which must not have reached the
    // manager.
    EXPECT_DOUBLE_EQ(mManager->getPedestrianModelParam().meshSideLength, before.meshSideLength);
    EXPECT_EQ(rect->getName(), rectName);
    // The check box had already turned the area into an obstacle while the dialog was open, so
    // this tells whether the preview was taken back.
    EXPECT_FALSE(rect->isObstacle());
    // Naming the base class in the call picks that class's getName and bypasses virtual dispatch,
    // so it is the region's name that is read.
    EXPECT_NE(stair->IGraphicsRegionItem::getName(), QStringLiteral("改名"));
    EXPECT_EQ(stair->getStairType(), StairType::staircase);
    EXPECT_NE(start->getName(), QStringLiteral("改名"));
    // Not even a record without entries may appear for the start point: a refused confirm must
    // leave the manager without one for this id.
    EXPECT_FALSE(mManager->getPedestrianPathStartPointConfigInfo().contains(start->getId()));
    EXPECT_NE(decision->getName(), QStringLiteral("改名"));
    kovatest::testHost().setRunning(false);
}

// --- Composition editor ---

TEST_F(PedestrianDialogsTest, CompositionWithATypeTwiceIsRefusedBeforeStoring)
{
    twoTypes();
    PedestrianComposition kept;
    kept.compositionCode = 900; // above the codes the network hands out
    kept.compositionName = QStringLiteral("原有");
    kept.details = {{3, 1}};
    ghPedestrianComposition = {{900, kept}};
    PedestrianCompositionEditor* dialog = mWindow->pedestrianCompositionEditor();
    whileOpen(
        dialog,
        [&] {
            auto* table = child<QTableWidget>(dialog, "tableWidget_allComposition");
            auto* details = child<QTableView>(dialog, "tableView_compositionDetail");
            click(dialog, "pushButton_addComposition");
            ASSERT_EQ(table->rowCount(), 2);
            // The existing composition has the higher code, yet the new one stands below it: a new
            // composition is appended to the list and made current, not sorted in by code.
            EXPECT_EQ(table->currentRow(), 1);
            // Both clicks add a row with the same starting type, the lowest code, which is 3. Two
            // clicks are thus enough to build the repeated type that the save must refuse.
            click(dialog, "pushButton_addType");
            click(dialog, "pushButton_addType");
            ASSERT_EQ(details->model()->rowCount(), 2);
            EXPECT_EQ(details->model()->index(0, 0).data().toString(), "3") << "the lowest type code";
            EXPECT_EQ(details->model()->index(0, 2).data().toString(), "1");
            click(dialog, "pushButton_save");
            EXPECT_TRUE(dialog->isVisible()) << "the user mends the composition";
            ASSERT_EQ(messages().size(), 1);
            EXPECT_EQ(messages().first(), QStringLiteral("行人组成中包含重复的类型！"));
            // The dialog works on its own copy: its list already shows two compositions while the
            // global table still holds the one it was opened with.
            EXPECT_EQ(ghPedestrianComposition.size(), 1) << "nothing stored";
            // The second row becomes type 7: accepted.
            details->model()->setData(details->model()->index(1, 1), 7, Qt::EditRole);
            click(dialog, "pushButton_save");
            EXPECT_FALSE(dialog->isVisible());
        },
        [&] { mWindow->form().actionPedestrianComposition->trigger(); });
    // The new composition joins the old one, and the old one keeps its name although the first
    // save was refused midway.
    ASSERT_EQ(ghPedestrianComposition.size(), 2);
    EXPECT_EQ(ghPedestrianComposition.value(900).compositionName, QStringLiteral("原有"));
}

TEST_F(PedestrianDialogsTest, RemovingACompositionDropsTheGenerationEntriesNamingIt)
{
    twoTypes();
    PedestrianComposition first;
    first.compositionCode = 2;
    PedestrianComposition second;
    second.compositionCode = 5;
    ghPedestrianComposition = {{2, first}, {5, second}};
    PedestrianPathStartPointConfigInfo config;
    // The record is given to the manager directly under id 8, without placing a start point,
    // because the clean-up concerns the stored generation records and not the drawn points.
    config.id = 8;
    GenPedestrianInfo a;
    a.timeInterval = 1000;
    a.pedestrianCompositionCode = 2;
    // The copy differs from its source in the composition code alone, so which of the two entries
    // survives can be told from that field.
    GenPedestrianInfo b = a;
    b.pedestrianCompositionCode = 5;
    config.genPedestrianConfigInfo = {a, b};
    mManager->updatePedestrianPathStartPointConfigInfo(8, config);
    PedestrianCompositionEditor* dialog = mWindow->pedestrianCompositionEditor();
    whileOpen(
        dialog,
        [&] {
            auto* table = child<QTableWidget>(dialog, "tableWidget_allComposition");
            EXPECT_EQ(table->item(0, 0)->text(), "2");
            // Row 1 is composition 5. After its removal the remaining composition has to become
            // the shown one, which the label checks below.
            table->setCurrentCell(1, 0);
            click(dialog, "pushButton_removeComposition");
            EXPECT_EQ(table->rowCount(), 1);
            EXPECT_EQ(text(dialog, "label_compositionId"), "2");
            click(dialog, "pushButton_save");
        },
        [&] { dialog->openWindow(); });
    const auto generation = mManager->getPedestrianPathStartPointConfigInfo().value(8).genPedestrianConfigInfo;
    // Of the entries for compositions 2 and 5, the one naming the removed 5 is gone. The record
    // itself remains under its id with the other entry.
    ASSERT_EQ(generation.size(), 1);
    EXPECT_EQ(generation.first().pedestrianCompositionCode, 2);
}

// --- Model parameter editor ---

TEST_F(PedestrianDialogsTest, ModelParametersShowRoundedKeepUntouchedAndTakeTyped)
{
    // The two values set here cannot be shown as they are: a QDoubleSpinBox clamps to its range
    // and rounds to its decimals, so 6 appears as 4.5 and 0.123 as 0.12. Copying every field back
    // on OK would damage both, which is why untouched fields have to keep the stored number. The
    // remaining values are the record's defaults.
    PedestrianModelParam stored;
    stored.maxSpeed = 6;                                 // above the field's 4.5
    stored.detectNewTargetIntervalWhenReachTemp = 0.123; // more decimals than the field
    mManager->setPedestrianModelParam(stored);
    PedestrianModelParamEditor* dialog = mWindow->pedestrianModelParamEditor();
    whileOpen(
        dialog,
        [&] {
            EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>(dialog, "doubleSpinBox_maxSpeed")->value(), 4.5);
            EXPECT_DOUBLE_EQ(
                child<QDoubleSpinBox>(dialog, "doubleSpinBox_detectNewTargetIntervalWhenReachTemp")->value(), 0.12);
            EXPECT_EQ(child<QSpinBox>(dialog, "spinBox_densityTooHighStandard")->value(), 7);
            child<QDoubleSpinBox>(dialog, "doubleSpinBox_meshSideLength")->setValue(0.8);
            // With two decimals the spin box itself rounds 2.346 to 2.35 as the value is set, so
            // the rounded number is the one that is stored.
            child<QDoubleSpinBox>(dialog, "doubleSpinBox_maxAcce")->setValue(2.346);
            click(dialog, "okPushButton");
        },
        [&] { mWindow->form().actionPedestrianModelParam->trigger(); });
    const PedestrianModelParam after = mManager->getPedestrianModelParam();
    // Neither 4.5 nor 0.12 was written back: showing a value in its field does not count as an
    // edit.
    EXPECT_DOUBLE_EQ(after.maxSpeed, 6);
    EXPECT_DOUBLE_EQ(after.detectNewTargetIntervalWhenReachTemp, 0.123);
    EXPECT_DOUBLE_EQ(after.meshSideLength, 0.8);
    EXPECT_DOUBLE_EQ(after.maxAcce, 2.35);
    EXPECT_DOUBLE_EQ(after.reachTempTargetRadius, 15);

    // Cancel leaves the record alone.
    whileOpen(
        dialog,
        [&] {
            child<QDoubleSpinBox>(dialog, "doubleSpinBox_meshSideLength")->setValue(5);
            click(dialog, "cancelPushButton");
        },
        [&] { dialog->openWindow(); });
    // The value of 0.8 is the one confirmed in the first opening; the 5 entered before Cancel is
    // gone.
    EXPECT_DOUBLE_EQ(mManager->getPedestrianModelParam().meshSideLength, 0.8);
}

// --- Area editor ---

TEST_F(PedestrianDialogsTest, AreaEditorKeepsUntouchedFactorsAndRoundsTypedOnes)
{
    auto* rect = place(new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(12, 8))), gpScene->mlRectRegion, {300, 300});
    // The field shows whole percent. In binary 1.15 * 100 comes out slightly below 115, so cutting
    // off the fraction would show 114; the 115 expected below needs rounding.
    rect->setExpectSpeedFactor(1.15);
    auto* walk = place(new TGraphicsCrossWalkItem(QLineF(QPointF(0, 0), QPointF(14, 0))), gpScene->mlCrossWalkRegion,
                       {380, 340});
    // 123.4 percent is shown as 123, and writing that back would give 1.23. This value, unlike the
    // 1.15 above, therefore reveals an untouched factor that was stored again from its field.
    walk->setRedLightSpeedFactor(1.234);
    walk->setWidth(4.5);
    PedestrianRegionEditor* dialog = mWindow->pedestrianRegionEditor();

    whileOpen(
        dialog,
        [&] {
            EXPECT_EQ(child<QSpinBox>(dialog, "expectSpeed_spinBox")->value(), 115);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("行人面域编辑"));
            // One dialog serves several kinds of area and hides the fields that do not apply.
            // isVisibleTo asks whether the widget would show inside the dialog, which leaves the
            // dialog's own visibility out of the question.
            EXPECT_FALSE(child<QWidget>(dialog, "width_doubleSpinBox")->isVisibleTo(dialog));
            EXPECT_TRUE(child<QWidget>(dialog, "isObstacle_checkBox")->isVisibleTo(dialog));
            child<QLineEdit>(dialog, "regionName_lineEdit")->setText(QStringLiteral("广场"));
            click(dialog, "ok_pushButton");
        },
        [&] { wintest::editFromView(mWindow->view(), rect->graphicsItem()); });
    EXPECT_DOUBLE_EQ(rect->getExpectSpeedFactor(), 1.15);
    EXPECT_EQ(rect->getName(), QStringLiteral("广场"));
    // After a confirmed edit the area lies 0.01 above the height of its layer, the same offset the
    // stair test expects for a stair shown on top.
    EXPECT_DOUBLE_EQ(rect->zValue(), gpLayerManager->getZValueByLayerId(rect->getLayerId()) + 0.01);
    // The dialog remembers the last edited area per item type, so a rectangle and a crosswalk do
    // not displace each other.
    EXPECT_EQ(dialog->mhLastEditedRegions.value(rect->type()), rect);

    whileOpen(
        dialog,
        [&] {
            // Now the factor is really edited, so the number in the field wins: 114 percent
            // becomes 1.14.
            child<QSpinBox>(dialog, "expectSpeed_spinBox")->setValue(114);
            click(dialog, "ok_pushButton");
        },
        [&] { wintest::editFromView(mWindow->view(), rect->graphicsItem()); });
    EXPECT_DOUBLE_EQ(rect->getExpectSpeedFactor(), 1.14);

    whileOpen(
        dialog,
        [&] {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("人行横道编辑"));
            EXPECT_EQ(child<QSpinBox>(dialog, "redLightSpeedFactor_spinBox")->value(), 123);
            EXPECT_FALSE(child<QWidget>(dialog, "isObstacle_checkBox")->isVisibleTo(dialog));
            EXPECT_TRUE(child<QWidget>(dialog, "angle_doubleSpinBox")->isVisibleTo(dialog));
            child<QDoubleSpinBox>(dialog, "width_doubleSpinBox")->setValue(3);
            EXPECT_DOUBLE_EQ(walk->getWidth(), 3) << "the width is previewed";
            click(dialog, "ok_pushButton");
        },
        [&] { wintest::editFromView(mWindow->view(), walk->graphicsItem()); });
    // The width was edited and confirmed in the same opening, yet the factor keeps its three
    // decimals: whether a field is untouched is decided field by field, not for the dialog as a
    // whole.
    EXPECT_DOUBLE_EQ(walk->getRedLightSpeedFactor(), 1.234);
    EXPECT_DOUBLE_EQ(walk->getWidth(), 3);
}

TEST_F(PedestrianDialogsTest, AreaEditorPutsThePreviewBackWhenLeft)
{
    auto* polygon = place(new TGraphicsPolygonItem(QPolygonF({{0, 0}, {20, 0}, {25, 15}, {0, 12}})),
                          gpScene->mlPolygonRegion, {300, 340});
    // Taken before the dialog opens, since the colour changes on the area itself while the user is
    // still choosing.
    const QColor colour = polygon->getRegionColor();
    PedestrianRegionEditor* dialog = mWindow->pedestrianRegionEditor();
    // The answer for the colour question has to be queued before the button is clicked, because
    // the click asks for it at once.
    mDialogs.pushColor(QColor("#112233"));
    whileOpen(
        dialog,
        [&] {
            click(dialog, "color_pushButton");
            EXPECT_EQ(polygon->getRegionColor(), QColor("#112233"));
            child<QCheckBox>(dialog, "isObstacle_checkBox")->setChecked(true);
            EXPECT_TRUE(polygon->isObstacle());
            // Escape is the way out that uses no button: QDialog turns it into a reject. sendEvent
            // delivers it before returning and does not take ownership, so the event can live on
            // the stack.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(dialog, &escape);
        },
        [&] { wintest::editFromView(mWindow->view(), polygon->graphicsItem()); });
    EXPECT_EQ(polygon->getRegionColor(), colour);
    EXPECT_FALSE(polygon->isObstacle());

    // A locked area opens nothing; a destroyed one is forgotten as a template.
    polygon->restrictModify(true);
    // The earlier opening may have left the polygon remembered. With the table emptied, an entry
    // appearing after the next request would prove that the locked area had been taken up.
    dialog->mhLastEditedRegions.clear();
    // The request is sent without whileOpen because no dialog is expected to open for a locked
    // area.
    wintest::editFromView(mWindow->view(), polygon->graphicsItem());
    EXPECT_TRUE(dialog->mhLastEditedRegions.isEmpty());
    polygon->restrictModify(false);
    whileOpen(
        dialog, [&] { click(dialog, "cancel_pushButton"); },
        [&] { wintest::editFromView(mWindow->view(), polygon->graphicsItem()); });
    // The dialog was left with Cancel, so opening an area is enough to have it remembered; a
    // confirm is not required.
    ASSERT_EQ(dialog->mhLastEditedRegions.size(), 1);
    // The polygon must not be used after this call. The table holds plain pointers, so an entry
    // that outlived its area would dangle.
    gpScene->removeGPolygonPedestrianArea(polygon, false);
    EXPECT_TRUE(dialog->mhLastEditedRegions.isEmpty());
}

// --- Stair editor ---

TEST_F(PedestrianDialogsTest, StairEditorShowsTheTypeLiveAndWritesTheRestOnOk)
{
    auto* stair =
        place(new TGraphicsQueueRegionItem(QLineF(QPointF(0, 0), QPointF(12, 0))), gpScene->mlQueueRegion, {300, 380});
    stair->setStairType(StairType::staircase);
    // The field shows 0.56. As this number is not edited below, an exact 0.556 after OK proves
    // that the shown text was not stored.
    stair->setTransmissionSpeed(0.556);
    stair->setHeadroom(2.4);
    PedestrianStairEditor* dialog = mWindow->pedestrianStairEditor();
    whileOpen(
        dialog,
        [&] {
            EXPECT_EQ(text(dialog, "directionLabel"), QStringLiteral("双向"));
            EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>(dialog, "transmissionSpeedDoubleSpinBox")->value(), 0.56);
            auto* type = child<QComboBox>(dialog, "typeComboBox");
            // The entry is looked up by its text, so the test does not depend on the order of the
            // list. The direction label follows the type: two-way for a staircase, one-way for an
            // escalator.
            type->setCurrentIndex(type->findText(QStringLiteral("扶梯")));
            EXPECT_EQ(text(dialog, "directionLabel"), QStringLiteral("单向"));
            EXPECT_EQ(stair->getStairType(), StairType::escalator) << "the type changes at once";
            child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
        },
        [&] { wintest::editFromView(mWindow->view(), stair->graphicsItem()); });
    // The type had already changed on the stair itself, so Cancel has to put the old one back and
    // not merely skip a write.
    EXPECT_EQ(stair->getStairType(), StairType::staircase);
    // The dialog keeps pointing at the stair after it has closed.
    EXPECT_EQ(dialog->mpStairRegion, stair);

    whileOpen(
        dialog,
        [&] {
            child<QLineEdit>(dialog, "nameLineEdit")->setText(QStringLiteral("东扶梯"));
            // The field rounds 3.006 to 3.01, and that rounded height is what the stair receives
            // on OK.
            child<QDoubleSpinBox>(dialog, "headroomDoubleSpinBox")->setValue(3.006);
            child<QCheckBox>(dialog, "showOnTopCheckBox")->setChecked(true);
            child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        },
        [&] { wintest::editFromView(mWindow->view(), stair->graphicsItem()); });
    EXPECT_EQ(stair->IGraphicsRegionItem::getName(), QStringLiteral("东扶梯"));
    EXPECT_DOUBLE_EQ(stair->getTransmissionSpeed(), 0.556) << "untouched";
    EXPECT_DOUBLE_EQ(stair->getHeadroom(), 3.01);
    EXPECT_TRUE(stair->isShowOnTop());
    // On top: above the higher of its two layers.
    const double zStart = gpLayerManager->getZValueByLayerId(stair->getStartLayerId());
    const double zEnd = gpLayerManager->getZValueByLayerId(stair->getEndLayerId());
    // A stair joins two layers. Taking the start layer alone would leave it hidden whenever the
    // end layer is the higher one.
    EXPECT_DOUBLE_EQ(stair->zValue(), std::max(zStart, zEnd) + 0.01);
}

// --- Start-point editor ---

TEST_F(PedestrianDialogsTest, StartPointGenerationChecksItsRateAndRoundsTypedSeconds)
{
    twoTypes();
    PedestrianComposition other;
    other.compositionCode = 2;
    other.compositionName = QStringLiteral("其他");
    PedestrianComposition standard;
    standard.compositionCode = 6;
    standard.compositionName = QStringLiteral("默认");
    // The composition named 默认 has the higher code and comes second, so its choice for a new
    // record cannot be explained by the lowest code or the first entry.
    ghPedestrianComposition = {{2, other}, {6, standard}};
    auto* rect = place(new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(12, 8))), gpScene->mlRectRegion, {300, 300});
    TGraphicsPedestrianPathStartPoint* start = rect->addPedestrianPathStartPoint(nullptr, QPointF(300, 300));
    ASSERT_NE(start, nullptr);
    gpScene->mlPathStartPoint.append(start);
    PedestrianPathStartPointEditor* dialog = mWindow->pedestrianPathStartPointEditor();
    whileOpen(
        dialog,
        [&] {
            auto* generation = child<QTableWidget>(dialog, "pedestrianGenConfigTableWidget");
            click(dialog, "addGenPdConfigPushButton");
            ASSERT_EQ(generation->rowCount(), 1);
            // A new record starts with 3600 seconds and 500 pedestrians, about 0.14 per second and
            // far below the limit of 10.
            EXPECT_EQ(generation->item(0, 0)->text(), "3600");
            EXPECT_EQ(generation->item(0, 1)->text(), "500");
            EXPECT_EQ(generation->item(0, 2)->text(), QStringLiteral("默认"));
            click(dialog, "addGenPdConfigPushButton");
            ASSERT_EQ(generation->rowCount(), 2) << "a copy of the last record";

            // Edits through the cell editors, as the user types them.
            struct Case
            {
                int row, column;
                const char* typed;
                const char* warning; // empty: accepted
                const char* shown;
            };
            // The cases build on each other, and a refused entry puts the previous text back. In
            // row 0, 500 in 40 s is 12.5 per second and refused; with the count lowered to 400 the
            // same 40 s gives exactly 10 and passes. In row 1, 2.01 s is far too short for 500,
            // but with 20 pedestrians it gives about 9.95 per second and is accepted.
            const Case cases[] = {
                {0, 0, "40", "行人生成超过10人/s! 请重新设置！", "3600"}, // 500 in 40 s
                {0, 1, "400", "", "400"},
                {0, 0, "40", "", "40"}, // exactly 10 per second
                {1, 0, "0", "时间段参数不合法！请重新设置！", "3600"},
                {1, 0, "2.01", "行人生成超过10人/s! 请重新设置！", "3600"}, // 500 in 2 s
                {1, 1, "20", "", "20"},
                {1, 0, "2.01", "", "2.01"},
            };
            for (const Case& c : cases) {
                SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column) + " " + c.typed);
                mDialogs.clear();
                const QModelIndex index = generation->model()->index(c.row, c.column);
                // The delegate is driven directly: it makes the editor, the text is set, and
                // setModelData hands it to the cell, where the check runs. The view does not know
                // of this editor, so the test deletes it itself. The cast further down relies on
                // the delegate making a QLineEdit.
                QWidget* editor =
                    generation->itemDelegate()->createEditor(generation->viewport(), QStyleOptionViewItem(), index);
                ASSERT_NE(editor, nullptr);
                static_cast<QLineEdit*>(editor)->setText(QString::fromLatin1(c.typed));
                generation->itemDelegate()->setModelData(editor, generation->model(), index);
                delete editor;
                // An empty warning stands for no message at all, so an accepted value must also
                // stay silent. The list was cleared for this case, which makes the comparison
                // cover exactly one edit.
                EXPECT_EQ(messages(), *c.warning ? QStringList{QString::fromUtf8(c.warning)} : QStringList());
                EXPECT_EQ(generation->item(c.row, c.column)->text(), QString::fromLatin1(c.shown));
            }
            child<QLineEdit>(dialog, "inputNameLineEdit")->setText(QStringLiteral("北门"));
            child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        },
        [&] { wintest::editFromView(mWindow->view(), start); });

    // value() returns a default record if nothing was stored under this id; the size check below
    // is what tells the two apart.
    const PedestrianPathStartPointConfigInfo stored =
        mManager->getPedestrianPathStartPointConfigInfo().value(start->getId());
    ASSERT_EQ(stored.genPedestrianConfigInfo.size(), 2);
    // The table works in seconds and the record in milliseconds, so the 40 typed becomes 40000.
    EXPECT_EQ(stored.genPedestrianConfigInfo.at(0).timeInterval, 40000);
    EXPECT_EQ(stored.genPedestrianConfigInfo.at(0).pedestrianCount, 400);
    EXPECT_EQ(stored.genPedestrianConfigInfo.at(0).pedestrianCompositionCode, 6);
    // In binary 2.01 * 1000 is a little below 2010; cutting off the fraction would store 2009.
    EXPECT_EQ(stored.genPedestrianConfigInfo.at(1).timeInterval, 2010) << "rounded, not truncated";
    EXPECT_EQ(start->getName(), QStringLiteral("北门"));
}

// --- Decision-point editor ---

TEST_F(PedestrianDialogsTest, DecisionPointIntervalsFollowEachOtherAndTypedLengthsRound)
{
    auto* polygon = place(new TGraphicsPolygonItem(QPolygonF({{0, 0}, {20, 0}, {25, 15}, {0, 12}})),
                          gpScene->mlPolygonRegion, {300, 340});
    TGraphicsPedestrianDecisionPoint* point =
        polygon->addPedestrianDecisionPoint(nullptr, polygon->mapToScene(QPointF(5, 5)));
    ASSERT_NE(point, nullptr);
    gpScene->mlPedestrianDecisionPoint.append(point);
    // The paths the configuration names: static path 11 passes the area through a middle point,
    // local paths 21 and 22 leave the decision point. The opening reconciles against them.
    TGraphicsPedestrianPathStartPoint* start =
        polygon->addPedestrianPathStartPoint(mManager, polygon->mapToScene(QPointF(3, 4)));
    TGraphicsPedestrianPathEndPoint* end =
        polygon->addPedestrianPathEndPoint(mManager, polygon->mapToScene(QPointF(7, 6)));
    ASSERT_TRUE(start && end);
    gpScene->mlPathStartPoint.append(start);
    gpScene->mlPathEndPoint.append(end);
    TGraphicsPedestrianPathPoint* middle =
        polygon->addPedestrianPathPoint(mManager, polygon->mapToScene(QPointF(6, 3)));
    ASSERT_NE(middle, nullptr);
    mManager->addPedestrianPath(new PedestrianPath(11, start, end, {middle}, mManager), false);
    mManager->addPedestrianPath(new PedestrianPath(21, point, end, {}, mManager), false);
    mManager->addPedestrianPath(new PedestrianPath(22, point, end, {}, mManager), false);
    PedestrianDecisionPointConfigInfo config;
    // The record's own id has to agree with the key under which it is stored below.
    config.id = int(point->getId());
    // Lengths are in milliseconds: 1800000 is the 1800 seconds the table shows. The ratios are
    // keyed by local path, weight 1 for path 21 and 3 for path 22.
    PedestrianTrafficDistributionInfo half;
    half.timeInterval = 1800000;
    half.trafficRatio = {{21, 1}, {22, 3}};
    PedestrianTrafficDistributionInfo hour = half;
    hour.timeInterval = 3600000;
    // The outer key is the incoming path. Path 11 gets two intervals so that the second can be
    // seen to follow the first; -1 gets one, to be carried through without being shown.
    config.pedestrianTrafficDistributionConfigInfo = {{-1, {hour}}, {11, {half, hour}}};
    mManager->updatePedestrianDecisionPointConfigInfo(point->getId(), config);

    PedestrianDecisionPointEditor* dialog = mWindow->pedestrianDecisionPointEditor();
    whileOpen(
        dialog,
        [&] {
            auto* paths = child<QTableWidget>(dialog, "pathIdTableWidget");
            auto* intervals = child<QTableWidget>(dialog, "timeIntervalTableWidget");
            auto* weights = child<QTableWidget>(dialog, "distributionTableWidget");
            ASSERT_EQ(paths->rowCount(), 1) << "-1 is listed only in an alighting area";
            EXPECT_EQ(paths->item(0, 0)->text(), "11");
            ASSERT_EQ(intervals->rowCount(), 2);
            // The columns are length, start and end. Starts and ends are derived: the first
            // interval runs from 0 to 1800, the second begins there and ends at 1800 + 3600 =
            // 5400.
            const QStringList expected[] = {{"1800", "0", "1800"}, {"3600", "1800", "5400"}};
            for (int row = 0; row < 2; ++row)
                for (int col = 0; col < 3; ++col)
                    EXPECT_EQ(intervals->item(row, col)->text(), expected[row].at(col)) << row << "," << col;
            ASSERT_EQ(weights->rowCount(), 2);
            EXPECT_EQ(weights->item(1, 1)->text(), "3");
            // The weights shown belong to the current interval, the first one, so this sets path
            // 22 to 0 there. A weight of zero is a valid entry and has to be stored, not treated
            // as missing.
            weights->item(1, 1)->setText("0");
            // The first interval now ends at 2.01 s, and the next one must start there; its start
            // cell shows whole seconds, hence the 2 expected below.
            intervals->item(0, 0)->setText("2.01");
            EXPECT_EQ(intervals->item(1, 1)->text(), "2") << "the later rows follow";
            click(dialog, "okPushButton");
        },
        [&] { wintest::editFromView(mWindow->view(), point); });

    PedestrianDecisionPointConfigInfo stored;
    ASSERT_TRUE(mManager->getPedestrianDecisionPointConfigInfo(point->getId(), stored));
    const auto& incoming = stored.pedestrianTrafficDistributionConfigInfo;
    // Both keys are still present although the dialog listed only path 11: an incoming path that
    // is not shown must not be lost on OK.
    ASSERT_EQ(incoming.keys(), QList<int>({-1, 11}));
    EXPECT_EQ(incoming.value(11).at(0).timeInterval, 2010) << "rounded, not truncated";
    EXPECT_EQ(incoming.value(11).at(0).trafficRatio.value(22), 0);
    EXPECT_EQ(incoming.value(-1).at(0).timeInterval, 3600000) << "stored back unchanged";

    // In an alighting area -1 comes first.
    polygon->setIsAlightingArea(true);
    whileOpen(
        dialog,
        [&] {
            auto* paths = child<QTableWidget>(dialog, "pathIdTableWidget");
            ASSERT_EQ(paths->rowCount(), 2);
            EXPECT_EQ(paths->item(0, 0)->text(), "-1");
            click(dialog, "cancelPushButton");
        },
        [&] { wintest::editFromView(mWindow->view(), point); });
}

// --- The object search window ---

TEST_F(PedestrianDialogsTest, SearchWindowListsAreasAndPointsAndOpensTheirDialogs)
{
    auto* rect = place(new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(12, 8))), gpScene->mlRectRegion, {300, 300});
    rect->setName(QStringLiteral("站前"));
    auto* walk = place(new TGraphicsSideWalkItem(QPolygonF(QVector<QPointF>{{0, 0}, {15, 5}})),
                       gpScene->mlSideWalkRegion, {340, 340});
    TGraphicsPedestrianPathStartPoint* start = rect->addPedestrianPathStartPoint(nullptr, QPointF(300, 300));
    ASSERT_NE(start, nullptr);
    gpScene->mlPathStartPoint.append(start);
    // Two areas and a point go in as plain graphics items, so the window has to work out the kind,
    // id and name of each by itself.
    QList<QGraphicsItem*> items = {rect, walk, start};
    mWindow->doItemSelected(items);
    ASSERT_NE(gpItemSelected, nullptr);
    auto* table = gpItemSelected->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 3);
    // Rows are joined to kind|id|name and looked up in the list, so the test does not fix the
    // order in which the window lists the objects.
    QStringList rows;
    for (int row = 0; row < 3; ++row)
        rows << table->item(row, 0)->text() + QLatin1Char('|') + table->item(row, 1)->text() + QLatin1Char('|') +
                    table->item(row, 2)->text();
    EXPECT_TRUE(rows.contains(QStringLiteral("矩形行人面域|%1|站前").arg(rect->getId())))
        << rows.join(' ').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("人行道|%1|%2").arg(walk->getId()).arg(walk->getName())));
    // The comparison covers the whole joined row, so the trailing bar means the name column of the
    // start point is expected to be empty.
    EXPECT_TRUE(rows.contains(QStringLiteral("行人路经起点|%1|").arg(start->getId())));

    // A double click on the area's row opens the area dialog on it.
    int areaRow = -1;
    for (int row = 0; row < 3; ++row)
        if (table->item(row, 0)->text() == QStringLiteral("矩形行人面域"))
            areaRow = row;
    // Stops here if the row was not found, since an index of -1 would address no cell below.
    ASSERT_GE(areaRow, 0);
    PedestrianRegionEditor* dialog = mWindow->pedestrianRegionEditor();
    whileOpen(
        dialog,
        [&] {
            // The dialog must have taken up the very object of the clicked row, not merely an area
            // of the same kind.
            EXPECT_EQ(dialog->region(), rect);
            click(dialog, "cancel_pushButton");
        },
        [&] {
            const QModelIndex cell = table->model()->index(areaRow, 1);
            // The signals follow a real double click: the cell becomes current, is clicked, then
            // double-clicked. Sending them all keeps the test independent of which one the window
            // uses to pick the object.
            table->setCurrentIndex(cell);
            emit table->clicked(cell);
            emit table->doubleClicked(cell);
        });
    // whileOpen deals with the area dialog; the search window is a separate one and is closed
    // here.
    gpItemSelected->close();
}

} // namespace pedestrian_dialogs_test
