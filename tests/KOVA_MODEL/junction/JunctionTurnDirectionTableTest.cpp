// The editors of the junction dialog's turn table: a choice of directions and turn types once a
// junction is shown, a line editor before, and a cell text outside the choices selecting nothing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QWidget>
#include <memory>

#include "GJunction.h"
#include "JunctionTurnDirectionTable.h"

namespace {

// One row of six columns is enough, as the delegate chooses the editor by column. Editors are
// created with the shared widget as parent, so the tests do not delete them.
struct TurnTableEditors : ::testing::Test
{
    QWidget parent;
    QStandardItemModel model{1, 6};
    JunctionTurnDirectionDelegate delegate;

    QWidget* editorAt(int column)
    {
        return delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, column));
    }
};

TEST_F(TurnTableEditors, BeforeAJunctionIsSetEveryCellOpensALineEditor)
{
    for (int column = 0; column < 6; ++column)
        EXPECT_NE(qobject_cast<QLineEdit*>(editorAt(column)), nullptr) << "column " << column;
}

TEST_F(TurnTableEditors, WithAJunctionOnlyDirectionAndTurnTypeGetAChoiceAndAnUnknownTextSelectsNothing)
{
    GJunction junction(7);
    delegate.setJunction(&junction);
    // A null editor tells Qt's views to open nothing, which makes these cells read-only once a
    // junction is set.
    EXPECT_EQ(editorAt(0), nullptr);
    EXPECT_EQ(editorAt(3), nullptr);

    auto* direction = qobject_cast<QComboBox*>(editorAt(4));
    ASSERT_NE(direction, nullptr);
    EXPECT_EQ(direction->count(), 8);
    // One of the eight choices is selected by its text. The next text is not among them and must
    // clear the selection to -1 rather than leave the previous direction showing.
    model.setData(model.index(0, 4), QStringLiteral("西北"));
    delegate.setEditorData(direction, model.index(0, 4));
    EXPECT_EQ(direction->currentText(), QStringLiteral("西北"));
    model.setData(model.index(0, 4), QStringLiteral("上"));
    delegate.setEditorData(direction, model.index(0, 4));
    EXPECT_EQ(direction->currentIndex(), -1);

    auto* turnType = qobject_cast<QComboBox*>(editorAt(5));
    ASSERT_NE(turnType, nullptr);
    EXPECT_EQ(turnType->count(), 4);
    // Index 3 is the last of the four turn types; setModelData writes its text, not its index,
    // into the cell.
    turnType->setCurrentIndex(3);
    delegate.setModelData(turnType, &model, model.index(0, 5));
    EXPECT_EQ(model.index(0, 5).data().toString(), QStringLiteral("掉头"));
}

} // namespace
