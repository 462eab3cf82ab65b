// The colour and width tables of the network display editor: one table per colouring group,
// whose model follows the group's rule (each rule keeps its own model, so switching back and
// forth loses nothing), rows added, deleted and coloured by the user, the tables carried into
// the working copy when the form is read and refilled from it when the form is filled.
// GUI thread.
#include "NetDisplayEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "KovaDialogService.h"
#include "NetDisplayEditorItemDelegateLinkLimitSpeedColor.h"
#include "NetDisplayEditorItemDelegateLinkLimitSpeedWidth.h"
#include "NetDisplayEditorItemDelegateLinkTypeColor.h"
#include "NetDisplayEditorItemDelegateLinkTypeWidth.h"
#include "NetDisplayEditorTableModel.h"

namespace {

// Tells which map pointer of a RangeTable is in use. Both type colour kinds share typeColours and
// differ in the list of types that makes the rows.
enum class TableKind { TypeColour, TypeWidth, ValueColour, ValueWidth, VehicleTypeColour };

} // namespace

// One rule of a colouring group: its model, its delegate and the place in the working copy it is
// filled from and carried back to. Only the map pointer that fits the kind is set. The pointers
// lead into the object behind mpConfig, so new settings must be assigned into that object;
// replacing it would leave them dangling.
struct NetDisplayEditor::RangeTable
{
    // Compared with the combo box's current text, so both must come from the same translated
    // string.
    QString rule;
    // Stays null if the group's box or combo box was not found.
    NetDisplayEditorTableModel* model = nullptr; // owned by the editor
    QStyledItemDelegate* delegate = nullptr;     // child of the editor
    int kind = 0;                                // TableKind
    // Set for ValueColour only, where the rules differ just in the header of the key column.
    void (NetDisplayEditorTableModel::*fillValueColours)(QMap<double, QString>) = nullptr;
    QMap<QString, QString>* typeColours = nullptr;
    QMap<QString, double>* typeWidths = nullptr;
    QMap<double, QString>* valueColours = nullptr;
    QMap<double, double>* valueWidths = nullptr;
    // Null for the type rules, which have nothing to interpolate between.
    bool* interpolation = nullptr;
};

// The widgets of one colouring group and the tables of its rules. A group whose box or combo box
// is absent keeps a null table and null models, and the methods below test for that.
struct NetDisplayEditor::TableGroup
{
    QComboBox* rule = nullptr;
    QTableView* table = nullptr;
    QCheckBox* interpolation = nullptr;
    QWidget* frame = nullptr;
    QString colourTitle;
    bool vehicles = false;
    // Held by value, and tableOfRule returns pointers into it, so the list must not change once
    // built.
    QList<RangeTable> tables;
    // The interpolation switches the group's box writes when the form is read.
    QList<bool*> interpolationSwitches;
};

// Needs the tabs to be built already: the group boxes and rule combo boxes are found by object
// name, and each box must have a layout. The position in mlTableGroups is the group number used by
// the slots in the header (0 link colour, 1 link width, 2 connector colour, 3 vehicle colour), so
// the order here is fixed.
void NetDisplayEditor::buildTables()
{
    using M = NetDisplayEditorTableModel;
    auto typeColour = [this](const QString& rule, QMap<QString, QString>* map, bool vehicles) {
        RangeTable t;
        t.rule = rule;
        t.kind = int(vehicles ? TableKind::VehicleTypeColour : TableKind::TypeColour);
        t.typeColours = map;
        t.delegate = new NetDisplayEditorItemDelegateLinkTypeColor(this);
        return t;
    };
    auto valueColour = [this](const QString& rule, QMap<double, QString>* map, void (M::*fill)(QMap<double, QString>),
                              bool* interpolation) {
        RangeTable t;
        t.rule = rule;
        t.kind = int(TableKind::ValueColour);
        t.valueColours = map;
        t.fillValueColours = fill;
        t.interpolation = interpolation;
        t.delegate = new NetDisplayEditorItemDelegateLinkLimitSpeedColor(this);
        return t;
    };
    const QString byType = tr("按道路类型"), byLimit = tr("按道路限速"), byAverage = tr("按道路平均速度"),
                  byQueue = tr("按道路排队长度");

    // Links and connectors colour by the same four rules, each from its own tables.
    auto roadColour = [&](RoadColouring& road) {
        // Takes addresses of fields of road, so road must be part of the working copy and not a
        // temporary.
        TableGroup group;
        group.colourTitle = tr("选择道路颜色");
        group.tables << typeColour(byType, &road.typeColors, false)
                     << valueColour(byLimit, &road.limitSpeedColors, &M::fillLimitSpeedColor,
                                    &road.limitSpeedColorsInterpolated)
                     << valueColour(byAverage, &road.averageSpeedColors, &M::fillAvgSpeedColor,
                                    &road.averageSpeedColorsInterpolated)
                     << valueColour(byQueue, &road.queueLengthColors, &M::fillQueueLengthColor,
                                    &road.queueLengthColorsInterpolated);
        // The type rule has no switch, so three switches stand against four tables.
        group.interpolationSwitches = {&road.limitSpeedColorsInterpolated, &road.averageSpeedColorsInterpolated,
                                       &road.queueLengthColorsInterpolated};
        return group;
    };
    TableGroup linkColour = roadColour(mpConfig->link.custom);

    TableGroup linkWidth;
    RangeTable typeWidth;
    typeWidth.rule = byType;
    typeWidth.kind = int(TableKind::TypeWidth);
    typeWidth.typeWidths = &mpConfig->link.custom.typeWidths;
    typeWidth.delegate = new NetDisplayEditorItemDelegateLinkTypeWidth(this);
    RangeTable limitWidth;
    limitWidth.rule = byLimit;
    limitWidth.kind = int(TableKind::ValueWidth);
    limitWidth.valueWidths = &mpConfig->link.custom.limitSpeedWidths;
    limitWidth.interpolation = &mpConfig->link.custom.limitSpeedWidthsInterpolated;
    limitWidth.delegate = new NetDisplayEditorItemDelegateLinkLimitSpeedWidth(this);
    linkWidth.tables << typeWidth << limitWidth;
    // Only the speed limit widths can be interpolated. No colour title is set, as this group never
    // opens the colour dialog.
    linkWidth.interpolationSwitches = {&mpConfig->link.custom.limitSpeedWidthsInterpolated};

    TableGroup connColour = roadColour(mpConfig->connector.custom);

    TableGroup vehicleColour;
    vehicleColour.colourTitle = tr("选择车辆类型颜色");
    vehicleColour.vehicles = true;
    vehicleColour.tables << typeColour(tr("按车辆类型"), &mpConfig->vehicle.typeColors, true)
                         << valueColour(tr("按车辆速度"), &mpConfig->vehicle.speedColors, &M::fillSpeedColor,
                                        &mpConfig->vehicle.speedColorsInterpolated);
    vehicleColour.interpolationSwitches = {&mpConfig->vehicle.speedColorsInterpolated};

    struct Names
    {
        const char* group;
        const char* rule;
        const char* table;
        const char* interpolation;
        const char* frame;
        const char* add;
        const char* remove;
    };
    // One row per group, in the order of mlTableGroups. The first two names belong to widgets that
    // exist already; the others are given to the widgets made below.
    const Names names[] = {
        {"groupBoxLinkColor", "boxLinkColorRule", "tvLinkColor", "boxLinkColorInterPolation", "frameLinkColor",
         "btnAddLinkColor", "btnDeleteLinkColor"},
        {"groupBoxLinkWidth", "boxLinkWidthRule", "tvLinkWidth", "boxLinkWidthInterPolation", "frameLinkWidth",
         "btnAddLinkWidth", "btnDeleteLinkWidth"},
        {"groupBoxConnColor", "boxConnColorRule", "tvConnColor", "boxConnColorInterPolation", "frameConnColor",
         "btnAddConnColor", "btnDeleteConnColor"},
        {"groupBoxVehicleColor", "boxVehicleColorRule", "tvVehicleColor", "boxVehicleColorInterPolation",
         "frameVehicleColor", "btnAddVehicleColor", "btnDeleteVehicleColor"},
    };
    // Copies on the heap, owned by the list until releaseTables. The map pointers are copied as
    // they are and still lead into the working copy.
    mlTableGroups = {new TableGroup(linkColour), new TableGroup(linkWidth), new TableGroup(connColour),
                     new TableGroup(vehicleColour)};
    for (int g = 0; g < mlTableGroups.size(); ++g) {
        TableGroup& group = *mlTableGroups[g];
        auto* box = findChild<QGroupBox*>(QLatin1String(names[g].group));
        group.rule = findChild<QComboBox*>(QLatin1String(names[g].rule));
        // A skipped group keeps its place in the list, so the numbers of the later groups don't
        // shift.
        if (!box || !group.rule)
            continue;
        // Each rule gets a model of its own, so rows edited under one rule survive a switch to
        // another.
        for (RangeTable& table : group.tables)
            table.model = new NetDisplayEditorTableModel(); // owned: deleted with the editor
        group.interpolation = new QCheckBox(tr("插值"), box);
        group.interpolation->setObjectName(QLatin1String(names[g].interpolation));
        group.table = new QTableView(box);
        group.table->setObjectName(QLatin1String(names[g].table));
        group.frame = new QWidget(box);
        group.frame->setObjectName(QLatin1String(names[g].frame));
        auto* frameLayout = new QHBoxLayout(group.frame);
        auto* add = new QPushButton(tr("添加"), group.frame);
        add->setObjectName(QLatin1String(names[g].add));
        auto* remove = new QPushButton(tr("删除"), group.frame);
        remove->setObjectName(QLatin1String(names[g].remove));
        frameLayout->addWidget(add);
        frameLayout->addWidget(remove);
        // Added below whatever the box's layout already holds.
        box->layout()->addWidget(group.interpolation);
        box->layout()->addWidget(group.table);
        box->layout()->addWidget(group.frame);
    }
    using E = NetDisplayEditor;
    // Same order as names. The width group has no double click handler, since it has no colour
    // column.
    const struct
    {
        void (E::*ruleChanged)();
        void (E::*add)();
        void (E::*remove)();
        void (E::*doubleClicked)(const QModelIndex&);
    } handlers[] = {
        {&E::linkColorRuleChanged, &E::btnAddLinkColor_clicked, &E::btnDeleteLinkColor_clicked,
         &E::linkColorCellDoubleClicked},
        {&E::linkWidthRuleChanged, &E::btnAddLinkWidth_clicked, &E::btnDeleteLinkWidth_clicked, nullptr},
        {&E::connColorRuleChanged, &E::btnAddConnColor_clicked, &E::btnDeleteConnColor_clicked,
         &E::connColorCellDoubleClicked},
        {&E::vehicleColorRuleChanged, &E::btnAddVehicleColor_clicked, &E::btnDeleteVehicleColor_clicked,
         &E::vehicleColorCellDoubleClicked},
    };
    for (int g = 0; g < mlTableGroups.size(); ++g) {
        TableGroup& group = *mlTableGroups[g];
        // A null table marks a group skipped in the loop above, which has no widgets to connect.
        if (!group.table)
            continue;
        // Fires for changes made by code as well as by the user, so setting the combo box while
        // the form is filled also switches the table.
        connect(group.rule, &QComboBox::currentTextChanged, this, handlers[g].ruleChanged);
        connect(group.frame->findChild<QPushButton*>(QLatin1String(names[g].add)), &QPushButton::clicked, this,
                handlers[g].add);
        connect(group.frame->findChild<QPushButton*>(QLatin1String(names[g].remove)), &QPushButton::clicked, this,
                handlers[g].remove);
        if (handlers[g].doubleClicked)
            connect(group.table, &QTableView::doubleClicked, this, handlers[g].doubleClicked);
    }
}

void NetDisplayEditor::releaseTables()
{
    // The models have no parent and must be deleted by hand. Delegates and widgets have Qt parents
    // that delete them, so they are left alone.
    for (TableGroup* group : qAsConst(mlTableGroups)) {
        for (RangeTable& table : group->tables)
            delete table.model;
        delete group;
    }
    // With the list empty a second call does nothing, and the range checks of the other methods
    // turn every group number away.
    mlTableGroups.clear();
}

// Finds the table for the rule now chosen in the group. Returns null for a bad group number, a
// group without a combo box, or a rule that has no table, such as "按车辆路径"; callers must test for
// it.
NetDisplayEditor::RangeTable* NetDisplayEditor::tableOfRule(int group)
{
    if (group < 0 || group >= mlTableGroups.size())
        return nullptr;
    TableGroup& g = *mlTableGroups[group];
    if (!g.rule)
        return nullptr;
    for (RangeTable& table : g.tables)
        if (table.rule == g.rule->currentText())
            return &table;
    return nullptr;
}

void NetDisplayEditor::refillTable(RangeTable& table)
{
    NetDisplayEditorTableModel* model = table.model;
    // The fill methods append, so without this the rows would double. It also destroys the items
    // and makes indexes into the model invalid. The model must not be null here; fillTables checks
    // that.
    model->clear();
    switch (TableKind(table.kind)) {
    case TableKind::TypeColour:
        model->fillTypeColor(*table.typeColours);
        break;
    case TableKind::VehicleTypeColour:
        model->fillVehicleTypeColor(*table.typeColours);
        break;
    case TableKind::TypeWidth:
        model->fillTypeWidth(*table.typeWidths);
        break;
    case TableKind::ValueColour:
        (model->*table.fillValueColours)(*table.valueColours);
        break;
    case TableKind::ValueWidth:
        model->fillLimitSpeedWidth(*table.valueWidths);
        break;
    }
}

void NetDisplayEditor::fillTables()
{
    for (int g = 0; g < mlTableGroups.size(); ++g) {
        // Covers the tables of all rules, not just the visible one, so table edits not yet carried
        // into the working copy are dropped.
        for (RangeTable& table : mlTableGroups[g]->tables)
            if (table.model)
                refillTable(table);
        // Called directly because the combo box sends no signal when its text stays the same, and
        // the view would then have no model after the first fill.
        ruleChanged(g);
    }
}

// Reads the tables of all rules, including those not on show. Each map is emptied and rebuilt, so
// entries without a row disappear. Cell edits reach the working copy here, which makes this call
// necessary before the settings are used or saved.
void NetDisplayEditor::carryTables()
{
    for (TableGroup* groupOf : qAsConst(mlTableGroups)) {
        TableGroup& group = *groupOf;
        for (RangeTable& table : group.tables) {
            NetDisplayEditorTableModel* model = table.model;
            if (!model)
                continue;
            const TableKind kind = TableKind(table.kind);
            if (kind == TableKind::TypeColour || kind == TableKind::VehicleTypeColour) {
                QMap<QString, QString>& map = *table.typeColours;
                map.clear();
                // A type without a chosen colour is stored black.
                for (int row = 0; row < model->rowCount(); ++row)
                    map.insert(model->item(row, 1)->text(), model->colourAt(row).name());
            } else if (kind == TableKind::TypeWidth) {
                QMap<QString, double>& map = *table.typeWidths;
                map.clear();
                for (int row = 0; row < model->rowCount(); ++row)
                    map.insert(model->item(row, 1)->text(), model->item(row, 0)->text().toDouble());
            } else if (kind == TableKind::ValueColour) {
                QMap<double, QString>& map = *table.valueColours;
                // Rows with equal values collapse and the later row wins: 30 with #ff0000 followed
                // by 30 with #00ff00 leaves 30 with #00ff00. Text that is no number counts as 0.
                map.clear();
                for (int row = 0; row < model->rowCount(); ++row)
                    map.insert(model->item(row, 1)->text().toDouble(), model->colourAt(row).name());
            } else {
                QMap<double, double>& map = *table.valueWidths;
                // Key and value swap places: a row showing width 3.5 and speed 60 is stored as 60
                // to 3.5.
                map.clear();
                for (int row = 0; row < model->rowCount(); ++row)
                    map.insert(model->item(row, 1)->text().toDouble(), model->item(row, 0)->text().toDouble());
            }
        }
        // The group has a single box, so its state goes to every switch in the list.
        if (group.interpolation)
            for (bool* setting : group.interpolationSwitches)
                *setting = group.interpolation->isChecked();
    }
}

void NetDisplayEditor::ruleChanged(int group)
{
    if (group < 0 || group >= mlTableGroups.size())
        return;
    TableGroup& g = *mlTableGroups[group];
    if (!g.rule || !g.table)
        return;
    // Rules in mInterpolableRules allow interpolation and adding or deleting rows; for the others
    // the box and the buttons are greyed out.
    const bool range = mInterpolableRules.contains(g.rule->currentText());
    g.interpolation->setEnabled(range);
    g.frame->setEnabled(range);
    // Undoes the disabling below when the user leaves the path rule.
    if (g.vehicles)
        g.table->setEnabled(true);
    // Model and delegate change together, because the delegate decides by column number which
    // editor fits the cell.
    if (RangeTable* table = tableOfRule(group)) {
        g.table->setModel(table->model);
        g.table->setItemDelegate(table->delegate);
        // Shows the working copy's switch for this rule, or unchecked for a rule without one.
        g.interpolation->setChecked(table->interpolation ? *table->interpolation : false);
    } else if (g.vehicles && g.rule->currentText() == tr("按车辆路径")) {
        // This rule has no table, so the view keeps the previous rule's rows but takes no input.
        g.table->setEnabled(false);
    }
}

void NetDisplayEditor::addTableRow(int group)
{
    RangeTable* table = tableOfRule(group);
    // Type tables have one row per known type, so rows can't be added to them.
    if (!table || !mInterpolableRules.contains(table->rule))
        return;
    NetDisplayEditorTableModel* model = table->model;
    // It is -1 for an empty table, which then starts with value 0 and the default colour or width.
    const int last = model->rowCount() - 1;
    if (TableKind(table->kind) == TableKind::ValueColour) {
        // The new row repeats the last one; the user then edits its value and colour.
        QString colour = QStringLiteral("#FFFFFF");
        double value = 0;
        if (last >= 0) {
            const QColor shown = model->colourAt(last);
            // Falls back to white if the last row has no colour.
            colour = shown.isValid() ? shown.name() : colour;
            value = model->item(last, 1)->text().toDouble();
        }
        model->appendRow(
            {NetDisplayEditorTableModel::colourCell(colour), NetDisplayEditorTableModel::numberCell(value)});
        (*table->valueColours).insert(value, colour);
    } else if (TableKind(table->kind) == TableKind::ValueWidth) {
        // As above, with a width in place of the colour.
        double width = 0;
        double speed = 0;
        if (last >= 0) {
            width = model->item(last, 0)->text().toDouble();
            speed = model->item(last, 1)->text().toDouble();
        }
        // The copied row has the same speed as the last one, and the map holds one entry per
        // speed. After 3.5 at 60 is repeated there are two rows but still one entry, and
        // carryTables merges the rows unless the user changes the speed.
        model->appendRow(
            {NetDisplayEditorTableModel::numberCell(width), NetDisplayEditorTableModel::numberCell(speed)});
        (*table->valueWidths).insert(speed, width);
    }
}

void NetDisplayEditor::deleteTableRow(int group)
{
    if (group < 0 || group >= mlTableGroups.size())
        return;
    TableGroup& g = *mlTableGroups[group];
    // selectedIndexes counts cells, so exactly one cell must be selected; a selected range deletes
    // nothing.
    if (!g.table || !g.table->selectionModel() || g.table->selectionModel()->selectedIndexes().size() != 1 ||
        !g.table->currentIndex().isValid())
        return;
    RangeTable* table = tableOfRule(group);
    if (!table || !mInterpolableRules.contains(table->rule))
        return;
    const int row = g.table->currentIndex().row();
    // Read before the row is removed, as its text is gone afterwards.
    const double key = table->model->item(row, 1)->text().toDouble();
    table->model->removeRow(row);
    // Removing a key the map lacks does nothing, as when the cell was edited since the last carry.
    // If another row shows the same value, carryTables puts the key back.
    if (TableKind(table->kind) == TableKind::ValueColour)
        (*table->valueColours).remove(key);
    else if (TableKind(table->kind) == TableKind::ValueWidth)
        (*table->valueWidths).remove(key);
}

// Lets the user choose a colour, then rebuilds the whole table from its own rows with the new
// colour in place. Only the model changes; the working copy follows in carryTables.
void NetDisplayEditor::colourCellDoubleClicked(int group, const QModelIndex& index)
{
    if (index.column() != 0)
        return;
    RangeTable* table = tableOfRule(group);
    if (!table)
        return;
    const TableKind kind = TableKind(table->kind);
    if (kind != TableKind::TypeColour && kind != TableKind::VehicleTypeColour && kind != TableKind::ValueColour)
        return;
    NetDisplayEditorTableModel* model = table->model;
    // Colour and key are taken now, since clearing the model below makes the index invalid.
    const QColor old = model->colourAt(index.row());
    const QString key = model->item(index.row(), 1)->text();
    const QColor chosen = KovaDialogService::instance()->getColor(this, old, mlTableGroups[group]->colourTitle);
    // An invalid choice keeps the old colour, and a cell that had none stays empty.
    const QString colour = chosen.isValid() ? chosen.name() : (old.isValid() ? old.name() : QString());
    // The table comes back from a map of its rows: range tables sorted, rows of equal value merged.
    if (kind == TableKind::ValueColour) {
        QMap<double, QString> rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QColor c = model->colourAt(row);
            // The name of an invalid colour is "#000000", so uncoloured rows are passed on as an
            // empty string to keep them from turning black.
            rows.insert(model->item(row, 1)->text().toDouble(), c.isValid() ? c.name() : QString());
        }
        // Inserted after the loop so that the choice wins over all rows of the same value. Rows
        // 80, 60, 60 with green chosen for one of the 60s come back as 60 in green, then 80.
        rows.insert(key.toDouble(), colour);
        model->clear();
        (model->*table->fillValueColours)(rows);
    } else {
        // Serves as a lookup only: the fill methods set the rows and their order from the current
        // list of types.
        QMap<QString, QString> rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QColor c = model->colourAt(row);
            rows.insert(model->item(row, 1)->text(), c.isValid() ? c.name() : QString());
        }
        rows.insert(key, colour);
        model->clear();
        if (kind == TableKind::VehicleTypeColour)
            model->fillVehicleTypeColor(rows);
        else
            model->fillTypeColor(rows);
    }
}
