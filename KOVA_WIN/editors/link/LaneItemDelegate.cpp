/*
 * Edits lane cells by column: createEditor picks the widget, setEditorData fills it from the model
 * and setModelData writes the result back. Number, direction and lane type are read as display
 * text, while the three restriction columns are read as lists through the edit role. In the popups
 * a tick in column 0 means that the row applies, and the user-role value of that item tells which
 * lane-change bit or vehicle type code it stands for. The speed-limit popup is also remembered in
 * a member, so that code outside the delegate can reach it.
 */
#include "LaneItemDelegate.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>

#include "CustomerNet.h"
#include "LaneTableModel.h"
#include "NetCallees.h"
#include "SpecialWords.h"
#include "VehicleType.h"

namespace {

// Free functions have no tr(), so the class name is passed as the translation context; a text
// without a translation comes back unchanged.
QString laneDelegateText(const char* text)
{
    return QCoreApplication::translate("LaneItemDelegate", text);
}

// A fresh record per vehicle type, with only its code and name, sorted by code.
QList<VehicleType> vehicleTypeChoices()
{
    QList<VehicleType> types;
    for (auto it = ghVehicleType.cbegin(); it != ghVehicleType.cend(); ++it) {
        VehicleType type;
        type.vehicleTypeCode = it.value().vehicleTypeCode;
        type.vehicleTypeName = it.value().vehicleTypeName;
        types.append(type);
    }
    std::sort(types.begin(), types.end(),
              [](const VehicleType& a, const VehicleType& b) { return a.vehicleTypeCode < b.vehicleTypeCode; });
    return types;
}

// The code goes into the user role because setEditorData and setModelData identify a row by it,
// not by the visible name. For lane changes the code is a bit: 2 for right, 1 for left.
QTableWidgetItem* nameItem(const QString& name, const QVariant& code)
{
    auto* item = new QTableWidgetItem(name);
    item->setData(Qt::UserRole, code);
    // Ticked by the press handler below, never by the toolkit itself.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Setting a check state is enough for the view to draw a box. With the user-checkable flag the
    // view would also toggle on a click on the box, undoing what the press handler has just done.
    item->setCheckState(Qt::Unchecked);
    return item;
}

void setAllTicks(QTableWidget* table, Qt::CheckState state)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (QTableWidgetItem* item = table->item(row, 0))
            item->setCheckState(state);
}

} // namespace

LaneItemDelegate::LaneItemDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    LaneTableModel::registerListTypes();
}

QStringList LaneItemDelegate::directionWords()
{
    static const QStringList words = {gSpecialWords.getWord(QStringLiteral("自由行驶")),
                                      gSpecialWords.getWord(QStringLiteral("左侧")),
                                      gSpecialWords.getWord(QStringLiteral("右侧"))};
    return words;
}

QStringList LaneItemDelegate::laneTypeWords()
{
    // A plug-in may give lane types of its own.
    QList<QString> names;
    // The plug-in is asked on each call, so only the built-in words below are kept between calls.
    // Names filled in while laneType answers false are ignored.
    if (CustomerNet* net = NetCallees::pluginNet(); net && net->laneType(names))
        return names;
    static const QStringList words = {
        gSpecialWords.getWord(QStringLiteral("机动车道")), gSpecialWords.getWord(QStringLiteral("机非共享")),
        gSpecialWords.getWord(QStringLiteral("非机动车道")), gSpecialWords.getWord(QStringLiteral("公交专用道"))};
    return words;
}

QTableWidget* LaneItemDelegate::makePopup(QWidget* parent, int rows, int columns) const
{
    auto* table = new QTableWidget(rows, columns, parent);
    // A tool window is not clipped by the table view, yet it keeps its parent, which
    // updateEditorGeometry needs to place it.
    table->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    table->verticalHeader()->hide();
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QWidget::customContextMenuRequested, table, [table](const QPoint& at) {
        QMenu menu(table);
        QAction* all = menu.addAction(laneDelegateText("全选"));
        QAction* none = menu.addAction(laneDelegateText("取消"));
        // The position arrives in viewport coordinates, as for other scroll areas. Closing the
        // menu without a choice gives null, which matches neither action and leaves the ticks
        // alone.
        QAction* chosen = menu.exec(table->viewport()->mapToGlobal(at));
        if (chosen == all)
            setAllTicks(table, Qt::Checked);
        else if (chosen == none)
            setAllTicks(table, Qt::Unchecked);
    });
    connect(table, &QTableWidget::itemPressed, table, [](QTableWidgetItem* item) {
        // In the speed-limit table only the names tick; the speed cells are edited.
        if (!item || item->column() != 0)
            return;
        item->setCheckState(item->checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
    });
    return table;
}

QWidget* LaneItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    // Creating an editor for any column drops the remembered popup; the speed-limit case below
    // sets it again.
    mpSpeedLimitEditor = nullptr;
    const QList<VehicleType> types = vehicleTypeChoices();
    switch (index.column()) {
    case LaneTableModel::NumberColumn: {
        auto* box = new QSpinBox(parent);
        box->setMinimum(1);
        box->setMaximum(99);
        box->setSingleStep(1);
        return box;
    }
    case LaneTableModel::DirectionColumn: {
        auto* box = new QComboBox(parent);
        box->addItems(directionWords());
        box->setEnabled(false);
        return box;
    }
    case LaneTableModel::LaneTypeColumn: {
        auto* box = new QComboBox(parent);
        box->addItems(laneTypeWords());
        return box;
    }
    case LaneTableModel::LimitChangeColumn: {
        QTableWidget* table = makePopup(parent, 2, 1);
        table->setObjectName(QStringLiteral("laneChangePopup"));
        // The bits combine with OR: ticking both rows gives 2 | 1 = 3, a ban on changing to either
        // side.
        table->setItem(0, 0, nameItem(laneDelegateText("向右变道"), 2));
        table->setItem(1, 0, nameItem(laneDelegateText("向左变道"), 1));
        return table;
    }
    case LaneTableModel::LimitVehicleColumn: {
        QTableWidget* table = makePopup(parent, types.size(), 1);
        table->setObjectName(QStringLiteral("vehicleTypePopup"));
        for (int row = 0; row < types.size(); ++row)
            table->setItem(row, 0, nameItem(types.at(row).vehicleTypeName, qlonglong(types.at(row).vehicleTypeCode)));
        return table;
    }
    case LaneTableModel::LimitSpeedColumn: {
        QTableWidget* table = makePopup(parent, types.size(), 3);
        table->setObjectName(QStringLiteral("speedLimitPopup"));
        table->setHorizontalHeaderLabels(
            {laneDelegateText("车辆类型"), laneDelegateText("上限(km/h)"), laneDelegateText("下限(km/h)")});
        for (int row = 0; row < types.size(); ++row) {
            const VehicleType& type = types.at(row);
            table->setItem(row, 0, nameItem(type.vehicleTypeName, qlonglong(type.vehicleTypeCode)));
            table->setItem(row, 1, new QTableWidgetItem(QStringLiteral("%1").arg(type.maxSpeed)));
            table->setItem(row, 2, new QTableWidgetItem(QStringLiteral("0")));
        }
        mpSpeedLimitEditor = table;
        return table;
    }
    default:
        break;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // The ID can be selected and copied but not typed over. The width mask allows two digits
        // on each side of a fixed point, so 99.99 is the largest entry.
        if (index.column() == LaneTableModel::IdColumn)
            line->setReadOnly(true);
        else if (index.column() == LaneTableModel::WidthColumn)
            line->setInputMask(QStringLiteral("00.00"));
    }
    return editor;
}

// Runs when an editor opens and may run again when the cell's data changes, so each popup branch
// clears a row's tick before setting it from the list.
void LaneItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString shown = index.data(Qt::DisplayRole).toString();
    switch (index.column()) {
    case LaneTableModel::NumberColumn:
        // Text that is not a number reads as 0, which the box raises to its minimum of 1.
        if (auto* box = qobject_cast<QSpinBox*>(editor))
            box->setValue(shown.toInt());
        return;
    case LaneTableModel::DirectionColumn:
    case LaneTableModel::LaneTypeColumn:
        // A word missing from the list gives -1 and leaves the combo box without a selection.
        if (auto* box = qobject_cast<QComboBox*>(editor); box && index.model())
            box->setCurrentIndex(box->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive));
        return;
    case LaneTableModel::LimitChangeColumn:
        if (auto* table = qobject_cast<QTableWidget*>(editor)) {
            table->horizontalHeader()->hide();
            const auto changes = index.data(Qt::EditRole).value<QList<_LaneLimitChange>>();
            for (int row = 0; row < table->rowCount(); ++row) {
                QTableWidgetItem* item = table->item(row, 0);
                item->setCheckState(Qt::Unchecked);
                const int bit = item->data(Qt::UserRole).toInt();
                // Only whole-lane restrictions tick rows: direction 3 matches both bits and ticks
                // both rows, direction 1 ticks just the left one. Restrictions at a place along
                // the lane are not shown here, and the model keeps them when the result is stored.
                for (const _LaneLimitChange& change : changes)
                    if (change.fullLane && (change.direction & bit))
                        item->setCheckState(Qt::Checked);
            }
        }
        return;
    case LaneTableModel::LimitVehicleColumn:
        if (auto* table = qobject_cast<QTableWidget*>(editor)) {
            table->horizontalHeader()->hide();
            const auto types = index.data(Qt::EditRole).value<QList<VehicleType>>();
            for (int row = 0; row < table->rowCount(); ++row) {
                QTableWidgetItem* item = table->item(row, 0);
                item->setCheckState(Qt::Unchecked);
                const long code = long(item->data(Qt::UserRole).toLongLong());
                for (const VehicleType& type : types)
                    if (type.vehicleTypeCode == code)
                        item->setCheckState(Qt::Checked);
            }
        }
        return;
    case LaneTableModel::LimitSpeedColumn:
        if (auto* table = qobject_cast<QTableWidget*>(editor)) {
            const auto limits = index.data(Qt::EditRole).value<QList<LaneLimitSpeed>>();
            for (int row = 0; row < table->rowCount(); ++row) {
                QTableWidgetItem* item = table->item(row, 0);
                item->setCheckState(Qt::Unchecked);
                const long code = long(item->data(Qt::UserRole).toLongLong());
                // A type without a limit stays unticked. If the list holds two limits for one
                // code, the speeds of the later one remain.
                for (const LaneLimitSpeed& limit : limits) {
                    if (limit.vehicleTypeCode != code)
                        continue;
                    item->setCheckState(Qt::Checked);
                    table->item(row, 1)->setText(QStringLiteral("%1").arg(limit.maxSpeed));
                    table->item(row, 2)->setText(QStringLiteral("%1").arg(limit.minSpeed));
                }
            }
        }
        return;
    default:
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void LaneItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    switch (index.column()) {
    case LaneTableModel::NumberColumn:
        if (auto* box = qobject_cast<QSpinBox*>(editor)) {
            // Takes in text still being typed, so that value() returns the number the user sees.
            box->interpretText();
            model->setData(index, box->value(), Qt::EditRole);
        }
        return;
    case LaneTableModel::LaneTypeColumn:
        if (auto* box = qobject_cast<QComboBox*>(editor))
            model->setData(index, box->currentText(), Qt::EditRole);
        return;
    case LaneTableModel::LimitChangeColumn:
        if (auto* table = qobject_cast<QTableWidget*>(editor)) {
            // With nothing ticked this stays 0, which the table shows as no restriction. The model
            // takes the bare bit set for this column, not a list.
            int direction = 0;
            for (int row = 0; row < table->rowCount(); ++row)
                if (table->item(row, 0)->checkState() == Qt::Checked)
                    direction |= table->item(row, 0)->data(Qt::UserRole).toInt();
            model->setData(index, direction, Qt::EditRole);
        }
        return;
    case LaneTableModel::LimitVehicleColumn:
        if (auto* table = qobject_cast<QTableWidget*>(editor)) {
            QList<VehicleType> types;
            for (int row = 0; row < table->rowCount(); ++row) {
                QTableWidgetItem* item = table->item(row, 0);
                // The list gets the full record from the global table, since the popup rows carry
                // only name and code. A code no longer in that table gives a default record.
                if (item->checkState() == Qt::Checked)
                    types.append(ghVehicleType.value(long(item->data(Qt::UserRole).toLongLong())));
            }
            model->setData(index, QVariant::fromValue(types), Qt::EditRole);
        }
        return;
    case LaneTableModel::LimitSpeedColumn:
        // Cleared before the write, so speedLimitEditor() already returns null while the model
        // reports the change.
        mpSpeedLimitEditor = nullptr;
        if (auto* table = qobject_cast<QTableWidget*>(editor)) {
            QList<LaneLimitSpeed> limits;
            for (int row = 0; row < table->rowCount(); ++row) {
                QTableWidgetItem* item = table->item(row, 0);
                // Unticked rows are left out together with their typed speeds. A ticked row with
                // 80 and 40 becomes one limit with maximum 80 and minimum 40, shown as
                // "[name,80,40]；". Text that is not a number is stored as 0.
                if (item->checkState() != Qt::Checked)
                    continue;
                LaneLimitSpeed limit;
                limit.maxSpeed = table->item(row, 1)->text().toDouble();
                limit.minSpeed = table->item(row, 2)->text().toDouble();
                limit.vehicleTypeCode = int(item->data(Qt::UserRole).toLongLong());
                limits.append(limit);
            }
            model->setData(index, QVariant::fromValue(limits), Qt::EditRole);
        }
        return;
    default:
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

void LaneItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    QWidget* parent = editor->parentWidget();
    if (!parent)
        return;
    const int column = index.column();
    if (column < LaneTableModel::LimitChangeColumn) {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        return;
    }
    // The popups are tool windows: global positions.
    editor->move(parent->mapToGlobal(option.rect.topLeft()));
    // The popup takes the cell's width but a fixed height, so a long list of vehicle types
    // scrolls.
    editor->resize(option.rect.width(), column == LaneTableModel::LimitChangeColumn ? 62 : 150);
}
