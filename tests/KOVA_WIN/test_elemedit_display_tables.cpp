// The colour and width tables of the network display editor, opened from its action in a main
// window with the crossroads: rows added (repeating the last), deleted (one selected cell only),
// coloured by a double click through the dialog service's colour choice, each rule keeping its
// own table, and the tables carried into the display settings when applied.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "ElemEditFixture.h"
#include "LinkType.h"
#include "NetDisplayConfig.h"
#include "NetDisplayEditor.h"
#include "NetDisplayEditorTableModel.h"
#include "NetworkSettings.h"

namespace {

using elemedittest::ElemEditFixture;

// Drives the colour and width tables of the network display editor through its widgets and
// compares the outcome with the display settings of the open network. A test seeds the settings
// maps first, then opens the editor, picks a rule by its visible text and reads the model that the
// table view now holds. The seeding has to come before the opening, because the rows are expected
// to show what the settings held at that moment. Edits stay in the table models until btnApply is
// clicked, which carries them back into the maps. The helpers open the editor, fetch the model
// behind a view, and produce the double click or the one-cell selection that the editor reacts to.
class DisplayTablesTest : public ElemEditFixture
{
protected:
    // Reads the editor pointer after the trigger, so an editor made by the action itself would be
    // seen too. The checks are EXPECT because a fatal gtest assertion cannot stand in a function
    // that returns a value; a failure here is recorded and the test goes on.
    NetDisplayEditor* openEditor()
    {
        mWindow->form().actionElementDisplay->trigger();
        NetDisplayEditor* editor = mWindow->mpNetDisplayEditor;
        EXPECT_NE(editor, nullptr);
        // The null test comes first because the expectation above does not stop the function.
        EXPECT_TRUE(editor && editor->isVisible());
        // The colouring switches enable their groups.
        for (const char* name : {"boxLinkColor", "boxLinkWidth", "boxConnColor", "boxVehicleColor"})
            if (auto* colouring = widget<QCheckBox>(editor, name))
                colouring->setChecked(true);
        return editor;
    }
    // Gives null when the view holds no model of this type. Choosing a rule can put another model
    // on the view, so callers fetch the model after setting the rule.
    static NetDisplayEditorTableModel* modelOf(QTableView* table)
    {
        return qobject_cast<NetDisplayEditorTableModel*>(table->model());
    }
    // A double click on the cell (the view emits its signal from the click; the cell may have no
    // geometry in an offscreen window that never laid out its tab).
    static void doubleClick(QTableView* table, int row, int column)
    {
        const QModelIndex index = table->model()->index(row, column);
        const QRect cell = table->visualRect(index);
        // visualRect is in viewport coordinates, so the mouse events below go to the viewport and
        // not to the table. A cell that is empty or scrolled out of sight takes the direct emit at
        // the end instead.
        if (!cell.isEmpty() && table->viewport()->rect().contains(cell.center())) {
            // A press first: the view emits the double click for the cell it was pressed on.
            QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            return;
        }
        // Reaches the same connected slots as a real double click, without needing any cell
        // geometry.
        emit table->doubleClicked(index);
    }
    // setCurrentIndex may select more than the cell, depending on the view's selection behaviour.
    // The explicit ClearAndSelect, given without the Rows flag, then leaves exactly this one index
    // selected, which is what the delete buttons ask for.
    static void selectOnly(QTableView* table, int row, int column)
    {
        const QModelIndex index = table->model()->index(row, column);
        table->setCurrentIndex(index);
        table->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    }
};

TEST_F(DisplayTablesTest, AddRepeatsTheLastRowAndApplyMergesEqualValues)
{
    // With no stored entry there is no last row to repeat, so the first added row has to show the
    // defaults, white and 0.
    NetworkSettings::ofOpenNetwork().display.link.custom.limitSpeedColors.clear();
    NetDisplayEditor* editor = openEditor();
    auto* rule = widget<QComboBox>(editor, "boxLinkColorRule");
    auto* table = widget<QTableView>(editor, "tvLinkColor");
    rule->setCurrentText(QStringLiteral("按道路限速"));
    EXPECT_TRUE(widget<QWidget>(editor, "frameLinkColor")->isEnabled());
    EXPECT_TRUE(widget<QCheckBox>(editor, "boxLinkColorInterPolation")->isEnabled());
    NetDisplayEditorTableModel* model = modelOf(table);
    ASSERT_NE(model, nullptr);
    // Fatal, because the steps below address rows by number and item() gives null for a row that
    // does not exist.
    ASSERT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->horizontalHeaderItem(1)->text(), QStringLiteral("限速(km/h)"));

    click(editor, "btnAddLinkColor");
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->colourAt(0), QColor(QStringLiteral("#FFFFFF")));
    EXPECT_EQ(model->item(0, 1)->text(), QStringLiteral("0"));

    // 40 -> #FF0100, then "添加" twice: three rows of 40, one entry when applied.
    model->item(0, 1)->setText(QStringLiteral("40"));
    // A row's colour is the background of its first cell, not its text; colourAt reads it back
    // from there.
    model->item(0, 0)->setBackground(QColor(QStringLiteral("#FF0100")));
    click(editor, "btnAddLinkColor");
    click(editor, "btnAddLinkColor");
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->item(2, 1)->text(), QStringLiteral("40"));
    EXPECT_EQ(model->colourAt(2), QColor(QStringLiteral("#FF0100")));
    // The rows now read 40, 40, 60. The settings map is keyed by the value, so the two equal rows
    // fall together and the keys are 40 and 60.
    model->item(2, 1)->setText(QStringLiteral("60"));
    click(editor, "btnApply");
    const QMap<double, QString> applied = NetworkSettings::ofOpenNetwork().display.link.custom.limitSpeedColors;
    EXPECT_EQ(applied.keys(), (QList<double>{40, 60}));
    // Compared as colours and not as strings, so the spelling of the stored hex text, such as its
    // letter case, does not matter.
    EXPECT_EQ(QColor(applied.value(40)), QColor(QStringLiteral("#FF0100")));
}

TEST_F(DisplayTablesTest, DeleteTakesOneSelectedCellsRowAndEveryEntryOfItsValue)
{
    // A QMap is ordered by key, so 30 is expected in row 0 and 50 in row 1.
    NetworkSettings::ofOpenNetwork().display.connector.custom.limitSpeedColors = {{30, QStringLiteral("#00ff00")},
                                                                                  {50, QStringLiteral("#0000ff")}};
    NetDisplayEditor* editor = openEditor();
    // The link group shows another rule: the connector group's delete follows its own rule.
    widget<QComboBox>(editor, "boxLinkColorRule")->setCurrentText(QStringLiteral("按道路类型"));
    widget<QComboBox>(editor, "boxConnColorRule")->setCurrentText(QStringLiteral("按道路限速"));
    auto* table = widget<QTableView>(editor, "tvConnColor");
    NetDisplayEditorTableModel* model = modelOf(table);
    ASSERT_EQ(model->rowCount(), 2);

    // Opening or switching the rule might leave a selection behind; the first delete must really
    // find none.
    table->clearSelection();
    click(editor, "btnDeleteConnColor");
    EXPECT_EQ(model->rowCount(), 2) << "nothing selected";
    table->selectRow(0);
    click(editor, "btnDeleteConnColor");
    EXPECT_EQ(model->rowCount(), 2) << "a whole row is two cells";
    // One cell is enough to name the row: the selected cell holds 30, so that row goes and 50
    // moves up to row 0.
    selectOnly(table, 0, 1);
    click(editor, "btnDeleteConnColor");
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->item(0, 1)->text(), QStringLiteral("50"));
    click(editor, "btnApply");
    EXPECT_EQ(NetworkSettings::ofOpenNetwork().display.connector.custom.limitSpeedColors.keys(), QList<double>{50});
}

TEST_F(DisplayTablesTest, ADoubleClickOnAColourChoosesItAndResortsTheTable)
{
    NetworkSettings::ofOpenNetwork().display.link.custom.averageSpeedColors = {{10, QStringLiteral("#111111")},
                                                                               {20, QStringLiteral("#222222")}};
    NetDisplayEditor* editor = openEditor();
    widget<QComboBox>(editor, "boxLinkColorRule")->setCurrentText(QStringLiteral("按道路平均速度"));
    auto* table = widget<QTableView>(editor, "tvLinkColor");
    NetDisplayEditorTableModel* model = modelOf(table);
    ASSERT_EQ(model->rowCount(), 2);
    // Gives the cells room, so that doubleClick can take the path with real mouse events where the
    // layout allows it.
    editor->resize(900, 700);
    table->resize(400, 300);

    // The dialog log is compared with this starting count, so entries made earlier do not disturb
    // the checks.
    const int asked = mDialogs.asked().size();
    doubleClick(table, 0, 1);
    EXPECT_EQ(mDialogs.asked().size(), asked) << "the value column opens no dialog";

    // Out of order after an edit; a cancelled choice keeps the colour but sorts the rows.
    model->item(0, 1)->setText(QStringLiteral("30"));
    // An invalid QColor stands for a cancelled choice. The answer must be queued before the double
    // click, since the dialog is asked and answered inside it.
    mDialogs.pushColor(QColor());
    doubleClick(table, 0, 0);
    ASSERT_EQ(mDialogs.asked().size(), asked + 1);
    EXPECT_EQ(mDialogs.asked().last().title, QStringLiteral("选择道路颜色"));
    // The dialog starts from the colour the cell has now: row 0 was edited from 10 to 30 but still
    // carries #111111.
    EXPECT_EQ(mDialogs.asked().last().color, QColor(QStringLiteral("#111111")));
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->item(0, 1)->text(), QStringLiteral("20"));
    // The sort moves whole rows: 30 went from row 0 to row 1 and took its colour along.
    EXPECT_EQ(model->colourAt(1), QColor(QStringLiteral("#111111")));

    // Row 0 is the value 20 after the sort, so red must end up under key 20 and replace #222222.
    mDialogs.pushColor(QColor(Qt::red));
    doubleClick(table, 0, 0);
    EXPECT_EQ(model->colourAt(0), QColor(Qt::red));
    EXPECT_EQ(NetworkSettings::ofOpenNetwork().display.link.custom.averageSpeedColors.value(20),
              QStringLiteral("#222222"))
        << "the choice reaches the settings only when applied";
    click(editor, "btnApply");
    EXPECT_EQ(QColor(NetworkSettings::ofOpenNetwork().display.link.custom.averageSpeedColors.value(20)),
              QColor(Qt::red));
    // The edited value replaces its old key: 10 is gone and 30 stands in its place.
    EXPECT_EQ(NetworkSettings::ofOpenNetwork().display.link.custom.averageSpeedColors.keys(), (QList<double>{20, 30}));
}

TEST_F(DisplayTablesTest, EachRuleKeepsItsTableAndInterpolationSwitch)
{
    // The two speed rules start with opposite switches, true for the limit and false for the
    // average, so a box that did not follow the rule would show.
    NetworkSettings::ofOpenNetwork().display.link.custom.limitSpeedColors = {{40, QStringLiteral("#ff0000")}};
    NetworkSettings::ofOpenNetwork().display.link.custom.limitSpeedColorsInterpolated = true;
    NetworkSettings::ofOpenNetwork().display.link.custom.averageSpeedColorsInterpolated = false;
    // Without stored type colours, the black checked after applying can come from the default
    // alone.
    NetworkSettings::ofOpenNetwork().display.link.custom.typeColors.clear();
    NetDisplayEditor* editor = openEditor();
    auto* rule = widget<QComboBox>(editor, "boxLinkColorRule");
    auto* table = widget<QTableView>(editor, "tvLinkColor");
    auto* interpolation = widget<QCheckBox>(editor, "boxLinkColorInterPolation");
    rule->setCurrentText(QStringLiteral("按道路限速"));
    EXPECT_TRUE(interpolation->isChecked());
    // Kept to check later that returning to this rule brings back the same model object and not a
    // freshly loaded one.
    NetDisplayEditorTableModel* limits = modelOf(table);
    rule->setCurrentText(QStringLiteral("按道路平均速度"));
    EXPECT_FALSE(interpolation->isChecked());
    rule->setCurrentText(QStringLiteral("按道路类型"));
    EXPECT_FALSE(interpolation->isEnabled());
    EXPECT_FALSE(widget<QWidget>(editor, "frameLinkColor")->isEnabled());
    // One row per link type of the network; without a colour it is stored black.
    ASSERT_EQ(modelOf(table)->rowCount(), glLinkType.size());
    rule->setCurrentText(QStringLiteral("按道路限速"));
    EXPECT_EQ(modelOf(table), limits);
    EXPECT_EQ(limits->rowCount(), 1);
    // Turned off while the limit rule is shown, so it is that rule's flag that goes from true to
    // false when applied.
    interpolation->setChecked(false);
    click(editor, "btnApply");
    EXPECT_FALSE(NetworkSettings::ofOpenNetwork().display.link.custom.limitSpeedColorsInterpolated);
    EXPECT_FALSE(NetworkSettings::ofOpenNetwork().display.link.custom.queueLengthColorsInterpolated);
    // first() must not be called on an empty list.
    if (!glLinkType.isEmpty())
        EXPECT_EQ(NetworkSettings::ofOpenNetwork().display.link.custom.typeColors.value(glLinkType.first().typeName),
                  QStringLiteral("#000000"));

    // The vehicle group under the route rule: no table, no frame, no interpolation.
    auto* vehicleRule = widget<QComboBox>(editor, "boxVehicleColorRule");
    vehicleRule->setCurrentText(QStringLiteral("按车辆路径"));
    EXPECT_FALSE(widget<QTableView>(editor, "tvVehicleColor")->isEnabled());
    EXPECT_FALSE(widget<QWidget>(editor, "frameVehicleColor")->isEnabled());
    EXPECT_FALSE(widget<QCheckBox>(editor, "boxVehicleColorInterPolation")->isEnabled());
    // Leaving the route rule has to enable the table again.
    vehicleRule->setCurrentText(QStringLiteral("按车辆速度"));
    EXPECT_TRUE(widget<QTableView>(editor, "tvVehicleColor")->isEnabled());
}

// Here column 0 holds the width as text and column 1 the speed, while the settings map is keyed by
// the speed: the row 3.5 and 80 becomes the entry 80 -> 3.5.
TEST_F(DisplayTablesTest, TheWidthTableAddsWidthAndSpeedPairs)
{
    NetworkSettings::ofOpenNetwork().display.link.custom.limitSpeedWidths.clear();
    NetDisplayEditor* editor = openEditor();
    widget<QComboBox>(editor, "boxLinkWidthRule")->setCurrentText(QStringLiteral("按道路限速"));
    NetDisplayEditorTableModel* model = modelOf(widget<QTableView>(editor, "tvLinkWidth"));
    click(editor, "btnAddLinkWidth");
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->item(0, 0)->text(), QStringLiteral("0"));
    model->item(0, 0)->setText(QStringLiteral("3.5"));
    model->item(0, 1)->setText(QStringLiteral("80"));
    click(editor, "btnApply");
    // value() gives 0 for a missing key, so this fails as well when the row was stored under
    // another speed.
    EXPECT_DOUBLE_EQ(NetworkSettings::ofOpenNetwork().display.link.custom.limitSpeedWidths.value(80), 3.5);
}

} // namespace
