/*
 * Shows signal plans as rows of text and carries edits of those rows back to the plans. The model
 * copies a plan's values when its row is added; from then on the delegate keeps the two in step by
 * writing an edit to the cell first and then to the plan. The id text in column 0 ties a row to
 * its plan, so it has to stay unchanged. An edited end time also moves the start of the plan in
 * the row below.
 */
#include "SignalPlanTableModel.h"

#include <QLineEdit>
#include <QSpinBox>

#include "SignalController.h"
#include "SignalPlan.h"

SignalPlanTableModel::SignalPlanTableModel(QObject* parent, bool suppressRows, bool readOnly)
    : QStandardItemModel(parent), mbSuppressRows(suppressRows), mbReadOnly(readOnly)
{
    setHorizontalHeaderLabels(
        {tr("方案ID"), tr("方案名称"), tr("方案周期"), tr("相位差"), tr("起始时间"), tr("结束时间")});
}

// Dropping the editable flag keeps the views from opening an editor, whatever delegate is set.
Qt::ItemFlags SignalPlanTableModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags base = QStandardItemModel::flags(index);
    return mbReadOnly ? base & ~Qt::ItemIsEditable : base;
}

void SignalPlanTableModel::addSignalPlan(SignalPlan* plan)
{
    if (!plan || mbSuppressRows)
        return;
    QList<QStandardItem*> row;
    for (long value : {long(plan->mId)})
        row << new QStandardItem(QString::number(value));
    row << new QStandardItem(plan->mName);
    for (int value : {plan->cycle(), plan->phasedifference(), plan->startTime(), plan->endTime()})
        row << new QStandardItem(QString::number(value));
    appendRow(row);
}

void SignalPlanTableModel::clearRows()
{
    removeRows(0, rowCount());
}

SignalPlanItemDelegate::SignalPlanItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Without a current plan the result is null, and an edit then changes only the table.
SignalPlan* SignalPlanItemDelegate::planOfRow(const QAbstractItemModel* model, int row) const
{
    if (!mpPlan)
        return nullptr;
    const long id = model->index(row, 0).data().toString().toLong();
    if (mpPlan->controller) {
        for (SignalPlan* plan : mpPlan->controller->plans()) {
            if (plan->mId == id)
                return plan;
        }
    }
    return mpPlan;
}

QWidget* SignalPlanItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                              const QModelIndex& index) const
{
    switch (index.column()) {
    case 2: {
        auto* spin = new QSpinBox(parent);
        spin->setRange(1, 3600);
        spin->setSingleStep(1);
        // Only a starting value: the view next calls setEditorData, which puts in the cell's
        // number, raised to 1 if it is 0 or not a number.
        spin->setValue(60);
        return spin;
    }
    case 3: {
        auto* spin = new QSpinBox(parent);
        // The upper limit is the cycle shown in the same row when the editor opens: a cycle of 90
        // allows 0 to 90.
        spin->setRange(0, index.sibling(index.row(), 2).data().toString().toInt());
        return spin;
    }
    case 5: {
        auto* edit = new QLineEdit(parent);
        edit->setInputMask(QStringLiteral("00000000"));
        return edit;
    }
    default: {
        auto* edit = new QLineEdit(parent);
        // The id identifies the plan, and the start time follows from the end of the row above, so
        // neither can be typed over.
        edit->setReadOnly(index.column() == 0 || index.column() == 4);
        return edit;
    }
    }
}

void SignalPlanItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (auto* spin = qobject_cast<QSpinBox*>(editor))
        spin->setValue(text.toInt());
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(text);
}

void SignalPlanItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    SignalPlan* plan = planOfRow(model, index.row());
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->interpretText();
        const int value = spin->value();
        // Written as text, like the cells made by addSignalPlan.
        model->setData(index, QString::number(value), Qt::EditRole);
        if (plan && index.column() == 2)
            plan->setStoredCycle(value);
        else if (plan && index.column() == 3)
            plan->setPhasedifference(value);
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit)
        return;
    const QString text = edit->text();
    model->setData(index, text, Qt::EditRole);
    if (!plan)
        return;
    switch (index.column()) {
    case 1:
        plan->mName = text;
        break;
    case 4:
        plan->setStoredStartTime(int(text.toLong()));
        break;
    case 5: {
        // The editor's mask allows at most eight digits, so the number and the one after it fit an
        // int; an empty field gives 0.
        const int end = int(text.toLong());
        plan->setStoredEndTime(end);
        // The next plan starts one second later, in the table and in its record.
        if (index.row() + 1 < model->rowCount()) {
            // An end of 3600 makes the next start 3601. The rows must therefore stand in time
            // order. Only the neighbour's start changes, not its end, so the step does not run on
            // down the table.
            const QModelIndex nextStart = model->index(index.row() + 1, 4);
            model->setData(nextStart, QString::number(end + 1), Qt::EditRole);
            const long nextId = model->index(index.row() + 1, 0).data().toString().toLong();
            if (plan->controller) {
                for (SignalPlan* next : plan->controller->plans()) {
                    if (next->mId == nextId)
                        next->setStoredStartTime(end + 1);
                }
            }
        }
        break;
    }
    default:
        break;
    }
}
