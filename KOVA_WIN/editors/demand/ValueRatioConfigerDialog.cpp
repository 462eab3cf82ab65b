/*
 * Edits a value-to-weight hash through a two-column table. The hash is the real data and the table
 * only a view of it: handlers turn a row into a key through keys(), change the hash, then have
 * fillRows() rewrite the rows. Row n therefore stands for the n-th key in hash order, which holds
 * only until the next insert or removal. setValueRatios() loads the data and must run before the
 * dialog is shown, as it also sets headings and limits.
 */
#include "ValueRatioConfigerDialog.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

#include "DemandUi.h"
#include "EditorButtons.h"
#include "KovaDialogService.h"

namespace {
// Add draws from 1.00 .. 2.99 in steps of 0.01: the 200 hundredths 100 .. 299.
constexpr int kFirstDrawnHundredth = 100;
constexpr int kDrawnValueCount = 200;

// Both the check for free values and the draw get their doubles from this one division, so equal
// hundredths give equal hash keys: 150 is 1.5 in both places.
double drawnValue(int hundredths)
{
    return hundredths / 100.0;
}
} // namespace

// Makes a line edit whose validator depends on the column. The validators are children of the
// editor and go with it. mMaximum is read here, so a new kind's limit applies from the next editor
// opened.
QWidget* ValueRatioConfigerDialog::NumericDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                                 const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    auto* editor = new QLineEdit(parent);
    if (index.column() == 0) {
        auto* validator = new QDoubleValidator(0, mMaximum, 2, editor);
        // Standard notation refuses exponents, so 1e1 cannot be typed for 10.
        validator->setNotation(QDoubleValidator::StandardNotation);
        editor->setValidator(validator);
    } else if (index.column() == 1) {
        editor->setValidator(new QIntValidator(1, INT_MAX, editor));
    }
    return editor;
}

// Builds the widgets and connects the buttons. itemChanged is left out here, because fillRows()
// makes that connection after each fill.
ValueRatioConfigerDialog::ValueRatioConfigerDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ValueRatioConfigerDialogClass"));
    setWindowTitle(QStringLiteral("ValueRatioConfigerDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(DemandUi::scaled(345), DemandUi::scaled(251));

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    auto* body = new QHBoxLayout();
    mpTable = new QTableWidget(0, 2, this);
    mpTable->setObjectName(QStringLiteral("tableWidget"));
    mpTable->setSelectionMode(QAbstractItemView::SingleSelection);
    mpTable->horizontalHeader()->setStretchLastSection(true);
    body->addWidget(mpTable);
    auto* side = new QVBoxLayout();
    const auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    mpAddButton = button(tr("添加"), "addButton");
    mpRemoveButton = button(tr("删除"), "removeButton");
    side->addWidget(mpAddButton);
    side->addWidget(mpRemoveButton);
    side->addStretch();
    body->addLayout(side);
    layout->addLayout(body);
    auto* bottom = new QHBoxLayout();
    bottom->addStretch();
    mpSaveButton = button(tr("保存"), "saveButton");
    mpCancelButton = button(tr("取消"), "cancelButton");
    bottom->addWidget(EditorButtons::okCancel(this, mpSaveButton, mpCancelButton));
    layout->addLayout(bottom);

    // setItemDelegate() takes no ownership, so the table is made the delegate's parent.
    mpDelegate = new NumericDelegate(mpTable);
    mpTable->setItemDelegate(mpDelegate);
    connect(mpAddButton, &QPushButton::clicked, this, &ValueRatioConfigerDialog::addButtonClicked);
    connect(mpRemoveButton, &QPushButton::clicked, this, &ValueRatioConfigerDialog::removeButtonClicked);
    connect(mpSaveButton, &QPushButton::clicked, this, &ValueRatioConfigerDialog::saveButtonClicked);
    connect(mpCancelButton, &QPushButton::clicked, this, &ValueRatioConfigerDialog::cancelButtonClicked);
}

// The hash is replaced before fillRows() reads it, and adjustSize() comes last so that it measures
// the new headings and rows.
void ValueRatioConfigerDialog::setValueRatios(int kind, const QHash<double, int>& table)
{
    mhValueRatios = table;
    if (kind == TimeHeadway || kind == SafeGap) {
        const bool time = kind == TimeHeadway;
        setWindowTitle(time ? tr("安全时距设置") : tr("安全间距设置"));
        mpTable->setHorizontalHeaderLabels({time ? tr("安全时距(s)") : tr("安全间距(m)"), tr("占比")});
        mpDelegate->mMaximum = time ? 60.0 : 50.0;
    }
    fillRows();
    adjustSize();
}

// Makes the table match the hash, one row per key in iteration order. It is called after every
// edit, refused ones included, so a rejected text is replaced by the stored value.
void ValueRatioConfigerDialog::fillRows()
{
    // Rewriting cells would emit itemChanged and enter handleItemChanged() again for each cell, so
    // the handler is detached until the rows are complete. On the first call there is nothing to
    // detach.
    disconnect(mpTable, &QTableWidget::itemChanged, this, &ValueRatioConfigerDialog::handleItemChanged);
    mpTable->setRowCount(mhValueRatios.size());
    int row = 0;
    // Cells are rewritten in place: an edit refills the rows from inside the item's own
    // change signal, when the item must outlive the refill.
    const auto setCell = [this](int row, int column, const QString& text) {
        if (QTableWidgetItem* item = mpTable->item(row, column))
            item->setText(text);
        else
            mpTable->setItem(row, column, new QTableWidgetItem(text));
    };
    for (auto it = mhValueRatios.cbegin(); it != mhValueRatios.cend(); ++it, ++row) {
        // Six significant digits are shown while the hash keeps the full double, so handlers look
        // up the key by row and not by parsing the old text.
        setCell(row, 0, QString::number(it.key(), 'g', 6));
        setCell(row, 1, QString::number(it.value()));
    }
    connect(mpTable, &QTableWidget::itemChanged, this, &ValueRatioConfigerDialog::handleItemChanged);
}

void ValueRatioConfigerDialog::warn(const QString& text)
{
    KovaDialogService::instance()->warning(this, tr("警告"), text, QMessageBox::Ok);
}

// Adds a random value not yet in the table, with weight 1, and selects its row.
void ValueRatioConfigerDialog::addButtonClicked()
{
    // Only 200 values can be drawn: once all are in the table another draw would never end.
    int taken = 0;
    // Counts only values the draw can produce: a typed 45 does not count, while a typed 1.5 does.
    for (int i = 0; i < kDrawnValueCount; ++i)
        taken += mhValueRatios.contains(drawnValue(kFirstDrawnHundredth + i));
    if (taken == kDrawnValueCount) {
        warn(tr("可添加的数值已全部使用，请修改现有数值！"));
        return;
    }
    QRandomGenerator generator = QRandomGenerator::securelySeeded();
    double value = 0;
    do {
        const double u = generator.generateDouble();
        // Maps u from [0, 1) to hundredths starting at 100: u = 0.25 gives 1.5 * 100 = 150, hence
        // the value 1.5. A value already in the table is drawn again.
        value = drawnValue(static_cast<int>(std::trunc((u * 2 + 1) * 100)));
    } while (mhValueRatios.contains(value));
    mhValueRatios.insert(value, 1);
    fillRows();
    // The new key can land anywhere in hash order, so its row is looked up instead of taking the
    // last one.
    const int row = mhValueRatios.keys().indexOf(value);
    if (row >= 0)
        mpTable->setCurrentCell(row, 0);
}

// Deletes the selected row's key from the hash. At least one entry must stay, and single selection
// means one click removes no more than one.
void ValueRatioConfigerDialog::removeButtonClicked()
{
    const QList<QTableWidgetItem*> selected = mpTable->selectedItems();
    if (selected.isEmpty()) {
        warn(tr("请先选中一行！"));
        return;
    }
    if (mhValueRatios.size() <= 1) {
        warn(tr("请至少保留一行数据！"));
        return;
    }
    // The rows are turned into keys from one snapshot before anything is removed, because each
    // removal shifts the positions of later keys.
    const QList<double> keys = mhValueRatios.keys();
    QSet<double> doomed;
    for (QTableWidgetItem* item : selected)
        if (item->row() >= 0 && item->row() < keys.size())
            doomed.insert(keys.at(item->row()));
    for (double value : doomed)
        mhValueRatios.remove(value);
    fillRows();
}

// There is nothing to copy at this point: edits went into mhValueRatios as they were made.
void ValueRatioConfigerDialog::saveButtonClicked()
{
    accept();
}

// The hash is not rolled back, so only the Rejected result tells the caller to ignore it.
void ValueRatioConfigerDialog::cancelButtonClicked()
{
    reject();
}

// Brings a cell edited by the user into the hash. The row still matches keys() here, because the
// hash has not changed since the last fill.
void ValueRatioConfigerDialog::handleItemChanged(QTableWidgetItem* item)
{
    if (!item)
        return;
    const QList<double> keys = mhValueRatios.keys();
    const int row = item->row();
    if (row < 0 || row >= keys.size()) {
        fillRows();
        return;
    }
    const double old = keys.at(row);
    if (item->column() == 0) {
        const double value = item->text().toDouble();
        // Keys must be distinct: inserting an existing one would overwrite its weight and lose a
        // row. The edit is refused, and the refill below restores the old text.
        if (mhValueRatios.contains(value)) {
            warn(tr("有重复值！"));
        } else {
            // A changed value is a new key, so the weight is moved over: 1.5 with weight 3, edited
            // to 2, becomes 2 with weight 3.
            const int weight = mhValueRatios.take(old);
            mhValueRatios.insert(value, weight);
        }
    } else if (item->column() == 1) {
        mhValueRatios[old] = item->text().toInt();
    }
    // Also needed after a successful edit, since a new key may have changed the row order.
    fillRows();
}
