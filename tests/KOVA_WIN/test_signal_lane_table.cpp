// The lane table of the lamp and reduced-speed area windows: rows are copies of what was loaded,
// the apply mark follows the check-state role, nothing is editable, and the rows stay disabled
// until the window makes them selectable.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "LaneSignalLampTableModel.h"

namespace {

// Keeps the order of the pairs, so {{1, false}, {2, true}} gives lane 1 unmarked in row 0 and lane
// 2 marked in row 1.
QList<LaneSignalLamp> signalLaneRows(std::initializer_list<std::pair<int, bool>> rows)
{
    QList<LaneSignalLamp> out;
    for (const auto& row : rows)
        out.append(LaneSignalLamp{row.first, row.second});
    return out;
}

TEST(SignalLaneTable, LoadsACopyAndShowsNumbersAndMarks)
{
    LaneSignalLampTableModel model;
    QList<LaneSignalLamp> rows = signalLaneRows({{1, false}, {2, true}, {3, false}});
    model.load(rows);
    rows[0].checked = true; // the model keeps its own copy
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("车道编号"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("应用"));
    // 129 is Qt::AlignLeft (1) plus Qt::AlignVCenter (128).
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 129);
    EXPECT_EQ(model.data(model.index(1, 0)).toInt(), 2);
    // The mark column has no display text; its state is read through the check-state role alone.
    EXPECT_FALSE(model.data(model.index(1, 1)).isValid());
    EXPECT_EQ(model.data(model.index(0, 1), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(model.data(model.index(1, 1), Qt::CheckStateRole).toInt(), Qt::Checked);
    // An invalid check state keeps a view from drawing a check box beside the lane number.
    EXPECT_FALSE(model.data(model.index(1, 0), Qt::CheckStateRole).isValid());
    EXPECT_EQ(model.data(model.index(2, 0), Qt::TextAlignmentRole).toInt(), 129);
}

TEST(SignalLaneTable, FlagsFollowTheSelectableSwitchAndNothingIsEditable)
{
    LaneSignalLampTableModel model;
    QList<LaneSignalLamp> rows = signalLaneRows({{1, true}});
    model.load(rows);
    // 0 is Qt::NoItemFlags. The row is marked, so a mark alone does not enable it.
    EXPECT_EQ(int(model.flags(model.index(0, 0))), 0);
    EXPECT_EQ(int(model.flags(model.index(0, 1))), 0);
    model.setAllItemsSelectable(true);
    // 33 is ItemIsSelectable (1) plus ItemIsEnabled (32). The mark column adds ItemIsUserCheckable
    // (16) and gives 49. ItemIsEditable (2) is in neither sum.
    EXPECT_EQ(int(model.flags(model.index(0, 0))), 33);
    EXPECT_EQ(int(model.flags(model.index(0, 1))), 49);
}

TEST(SignalLaneTable, SetDataTakesOnlyTheDocumentedRoles)
{
    // laneNumber and checked are the row expected after the call, which starts as lane 1,
    // unmarked. As a check state, 2 is Qt::Checked and 1 is Qt::PartiallyChecked.
    struct Case
    {
        int column;
        int role;
        QVariant value;
        bool accepted;
        int laneNumber;
        bool checked;
    };
    const Case cases[] = {
        {0, Qt::DisplayRole, 7, true, 7, false},
        {0, Qt::EditRole, 7, false, 1, false},
        {0, Qt::CheckStateRole, 2, false, 1, false},
        {1, Qt::CheckStateRole, 2, true, 1, true},
        {1, Qt::DisplayRole, 2, true, 1, true},
        {1, Qt::CheckStateRole, 1, true, 1, false}, // partly checked is not checked
        {1, Qt::EditRole, 2, false, 1, false},
    };
    for (const Case& c : cases) {
        // A fresh model for each case keeps an accepted write from changing the start of the next
        // one.
        LaneSignalLampTableModel model;
        QList<LaneSignalLamp> rows = signalLaneRows({{1, false}});
        model.load(rows);
        // The spy is attached after the load, so it counts only what setData emits.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        EXPECT_EQ(model.setData(model.index(0, c.column), c.value, c.role), c.accepted) << c.column << " " << c.role;
        // An accepted write signals once even if the row ends as it began: the partly checked case
        // leaves the row unmarked and still counts 1.
        EXPECT_EQ(changed.count(), c.accepted ? 1 : 0);
        EXPECT_EQ(model.rows().at(0).laneNumber, c.laneNumber);
        EXPECT_EQ(model.rows().at(0).checked, c.checked);
    }
    LaneSignalLampTableModel empty;
    EXPECT_FALSE(empty.setData(QModelIndex(), 2, Qt::CheckStateRole));
}

TEST(SignalLaneTable, SetAllCheckedMarksEveryRowInOneChange)
{
    LaneSignalLampTableModel model;
    QList<LaneSignalLamp> rows = signalLaneRows({{1, false}, {2, true}, {3, false}});
    model.load(rows);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setAllChecked(true);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), model.index(0, 0));
    // The single signal spans both columns from the first row to the last, including row 1, which
    // was marked already.
    EXPECT_EQ(changed.at(0).at(1).toModelIndex(), model.index(2, 1));
    for (const LaneSignalLamp& row : model.rows())
        EXPECT_TRUE(row.checked);
}

} // namespace
