// The emission class table of the base settings: rows by ascending code, the class column edited
// in a drop-down list of the seven classes, code and name kept.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QStyleOptionViewItem>
#include <QWidget>
#include <memory>

#include "EmissionsSettings.h"
#include "EmissionsVehiTypeDelegate.h"
#include "EmissionsVehiTypeTableModel.h"

namespace emissions_vehi_type_table_test {

// Checks the emission class table and its cell editor together, without a view. Entries keyed by
// vehicle type code go into the model, which lays them out as text items; the delegate is then
// called by hand in the order a view would use: create the editor, load it from a cell, write it
// back. Results are read from the model's items, since that is where an edit has to arrive.
// entry() fills just the name and the class; the code is the key.
EmissionVehicleEntry entry(const QString& name, const QString& emissionClass)
{
    EmissionVehicleEntry e;
    e.vehicleType.vehicleTypeName = name;
    e.emissionClass = emissionClass;
    return e;
}

TEST(EmissionsVehiTypeTableTest, RowsByAscendingCodeUnderTheThreeHeadings)
{
    EmissionsVehiTypeTableModel model;
    EXPECT_EQ(model.rowCount(), 0);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("车型ID"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("排放车型类型"));

    // The codes are given as 12, 3, 7 and must come out as 3, 7, 12: sorted as numbers, since
    // sorting as text would put 12 first.
    model.setEmissionVehicles({{12, entry(QStringLiteral("公交车"), QStringLiteral("大客车"))},
                               {3, entry(QStringLiteral("小客车"), QStringLiteral("小轿车"))},
                               {7, entry(QStringLiteral("摩托车"), QStringLiteral("小客车"))}});
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.item(0, 0)->text(), QStringLiteral("3"));
    EXPECT_EQ(model.item(1, 0)->text(), QStringLiteral("7"));
    EXPECT_EQ(model.item(2, 0)->text(), QStringLiteral("12"));
    EXPECT_EQ(model.item(2, 1)->text(), QStringLiteral("公交车"));
    EXPECT_EQ(model.item(1, 2)->text(), QStringLiteral("小客车")) << "a class outside the seven shows as it is";
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("车型名称")) << "headings kept";

    model.setEmissionVehicles({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 3);
}

TEST(EmissionsVehiTypeTableTest, OnlyTheClassColumnIsEdited)
{
    EmissionsVehiTypeTableModel model;
    model.setEmissionVehicles({{3, entry(QStringLiteral("小客车"), QStringLiteral("SUV"))},
                               {7, entry(QStringLiteral("摩托车"), QStringLiteral("小客车"))}});
    EmissionsVehiTypeDelegate delegate;
    QWidget parent;
    const QStyleOptionViewItem option;

    // The editor is declared after the parent and so destroyed before it; a child widget deleted
    // by its parent first would be deleted a second time here.
    std::unique_ptr<QWidget> classEditor(delegate.createEditor(&parent, option, model.index(0, 2)));
    auto* box = qobject_cast<QComboBox*>(classEditor.get());
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 7);
    EXPECT_EQ(box->itemText(6), QStringLiteral("无排放/绿色车型"));
    delegate.setEditorData(box, model.index(0, 2));
    EXPECT_EQ(box->currentText(), QStringLiteral("SUV"));
    box->setCurrentIndex(3);
    delegate.setModelData(box, &model, model.index(0, 2));
    EXPECT_EQ(model.item(0, 2)->text(), QStringLiteral("大客车"));

    // A class outside the seven selects nothing; confirming without a choice writes the empty text.
    delegate.setEditorData(box, model.index(1, 2));
    // The box still stood at index 3 from the row before, so -1 shows that loading a cell clears
    // an old choice instead of letting it slip into the next row.
    EXPECT_EQ(box->currentIndex(), -1);
    delegate.setModelData(box, &model, model.index(1, 2));
    EXPECT_EQ(model.item(1, 2)->text(), QString());

    std::unique_ptr<QWidget> codeEditor(delegate.createEditor(&parent, option, model.index(0, 0)));
    ASSERT_NE(codeEditor, nullptr);
    EXPECT_FALSE(codeEditor->isEnabled());
    EXPECT_EQ(model.item(0, 0)->text(), QStringLiteral("3"));
}

} // namespace emissions_vehi_type_table_test
