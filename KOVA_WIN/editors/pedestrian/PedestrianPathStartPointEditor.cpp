/*
 * Edits one pedestrian start point: its name, a list of generation records and a list of split
 * intervals with a weight per path id. openWindow loads the configuration into the working copy
 * mStartPointConfigInfo, refresh fills the tables from it, and the item-changed handlers write
 * each edit straight back. Table rows match list indexes, so the add and remove buttons change the
 * list first and then refill. OK hands the copy to the manager and the name to the point, unless a
 * simulation is running.
 */
#include "PedestrianPathStartPointEditor.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "KovaButtonBox.h"
#include "KovaDbGlobals.h"
#include "PedestrianComposition.h"
#include "PedestrianConfigDelegates.h"
#include "PedestrianEditorSupport.h"
#include "PedestrianModelAccess.h"
#include "PedestriansManager.h"
#include "TGraphicsPedestrianPathStartPoint.h"

namespace pes = PedestrianEditorSupport;

namespace {

// Rounds for display only: 2600 ms reads 3 and 2010 ms reads 2, while the working copy keeps the
// milliseconds.
QString wholeSeconds(int ms)
{
    return QString::number(ms / 1000.0, 'f', 0);
}

} // namespace

PedestrianPathStartPointEditor::PedestrianPathStartPointEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PedestrianPathStartPointEditor"));
    auto* column = new QVBoxLayout(this);
    auto* banner = new QLabel(tr("出发点配置"), this);
    banner->setObjectName(QStringLiteral("dialogNameLabel"));
    banner->setAlignment(Qt::AlignCenter);
    column->addWidget(banner);
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(new QLabel(tr("编号"), this));
    mpNumberLabel = new QLabel(QStringLiteral("TextLabel"), this);
    mpNumberLabel->setObjectName(QStringLiteral("inputNumberLabel"));
    idRow->addWidget(mpNumberLabel);
    idRow->addWidget(new QLabel(tr("名称"), this));
    mpNameEdit = new QLineEdit(this);
    mpNameEdit->setObjectName(QStringLiteral("inputNameLineEdit"));
    idRow->addWidget(mpNameEdit, 1);
    column->addLayout(idRow);

    mpTabs = new QTabWidget(this);
    mpTabs->setObjectName(QStringLiteral("tabWidget"));
    auto* genTab = new QWidget(mpTabs);
    genTab->setObjectName(QStringLiteral("pedestrianGenConfigTab"));
    auto* genLayout = new QHBoxLayout(genTab);
    mpGenerationTable =
        pes::table(genTab, "pedestrianGenConfigTableWidget",
                   {pes::text(pes::IntervalSecondsFull), pes::text(pes::PedestrianCount), pes::text(pes::Composition)},
                   QAbstractItemView::NoSelection);
    genLayout->addWidget(mpGenerationTable, 1);
    auto* genButtons = new QVBoxLayout;
    // The object names select the slots: addGenPdConfigPushButton is bound to
    // on_addGenPdConfigPushButton_clicked. Renaming a button without its slot leaves the button
    // without effect.
    genButtons->addWidget(pes::button(genTab, "addGenPdConfigPushButton", tr("添加")));
    genButtons->addWidget(pes::button(genTab, "removeGenPdConfigPushButton", tr("删除")));
    genButtons->addStretch();
    genLayout->addLayout(genButtons);
    mpTabs->addTab(genTab, tr("行人发生信息"));
    auto* splitTab = new QWidget(mpTabs);
    splitTab->setObjectName(QStringLiteral("pedestrianTrafficDistributionTab"));
    auto* splitLayout = new QHBoxLayout(splitTab);
    mpSplitTable =
        pes::table(splitTab, "pdTrafficDistTimeTableWidget",
                   {pes::text(pes::SerialNumber), pes::text(pes::IntervalSecondsFull)}, QAbstractItemView::NoSelection);
    splitLayout->addWidget(mpSplitTable, 1);
    auto* splitButtons = new QVBoxLayout;
    splitButtons->addWidget(pes::button(splitTab, "addDistributionTimePushButton", tr("添加")));
    splitButtons->addWidget(pes::button(splitTab, "removeDistributionTimePushButton", tr("删除")));
    splitButtons->addStretch();
    splitLayout->addLayout(splitButtons);
    mpWeightTable = pes::table(splitTab, "pdTrafficDistDetailTableWidget",
                               {pes::text(pes::PathId), pes::text(pes::PathWeight)}, QAbstractItemView::NoSelection);
    splitLayout->addWidget(mpWeightTable, 1);
    mpTabs->addTab(splitTab, tr("路径流量分配"));
    column->addWidget(mpTabs, 1);

    mpButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    mpButtonBox->setObjectName(QStringLiteral("buttonBox"));
    mpButtonBox->button(QDialogButtonBox::Ok)->setText(pes::text(pes::Ok));
    mpButtonBox->button(QDialogButtonBox::Cancel)->setText(pes::text(pes::Cancel));
    column->addWidget(kovaConfirmingBox(mpButtonBox));
    connect(mpButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(mpButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Needs the named children above to exist. Qt calls slots in the order they were connected, so
    // the box's accepted signal runs accept first and on_buttonBox_accepted second. Both finish
    // before exec returns, so what OK stores is in place when openWindow comes back.
    QMetaObject::connectSlotsByName(this);

    mpGenerationTable->setItemDelegate(new GenPdConfigTableDelegate(mpGenerationTable));
    mpSplitTable->setItemDelegate(new TrafficDistTimeTableDelegate(1, mpSplitTable));
    mpWeightTable->setItemDelegate(new TrafficDistRatioTableDelegate(1, mpWeightTable));
    connect(mpGenerationTable, &QTableWidget::itemChanged, this,
            &PedestrianPathStartPointEditor::onGenerationItemChanged);
    connect(mpSplitTable, &QTableWidget::itemChanged, this, &PedestrianPathStartPointEditor::onSplitItemChanged);
    // The signal also comes when only the column changes, which refills the same weights, and with
    // row -1 when no cell is current, which fillWeightTable ignores.
    connect(mpSplitTable, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { fillWeightTable(row); });
    connect(mpWeightTable, &QTableWidget::itemChanged, this, &PedestrianPathStartPointEditor::onWeightItemChanged);
    connect(mpWeightTable, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { onWeightRowChanged(row); });

    // Set while the dialog is still hidden, since changing the flags of a visible window hides it.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setWindowTitle(pes::text(pes::StartPointConfig));
    resize(655, 528);
}

PedestrianPathStartPointEditor::~PedestrianPathStartPointEditor() = default;

int PedestrianPathStartPointEditor::openWindow(TGraphicsPedestrianPathStartPoint* point, bool)
{
    mpStartPoint = point;
    // Starts from an empty configuration so that nothing from an earlier opening is left in the
    // working copy. A point the manager has no configuration for keeps this empty one, with just
    // its id set.
    mStartPointConfigInfo = PedestrianPathStartPointConfigInfo();
    mStartPointConfigInfo.id = point ? int(point->getId()) : 0;
    if (PedestriansManager* manager = PedestrianModelAccess::manager()) {
        const QMap<long, PedestrianPathStartPointConfigInfo> configs = manager->getPedestrianPathStartPointConfigInfo();
        if (point && configs.contains(point->getId()))
            mStartPointConfigInfo = configs.value(point->getId());
    }
    mpTabs->setCurrentIndex(0);
    refresh();
    // Comes after refresh, which moves the focus to the button box; from here Enter confirms the
    // dialog.
    QPushButton* ok = mpButtonBox->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    ok->setFocus();
    return exec();
}

void PedestrianPathStartPointEditor::refresh()
{
    mpNumberLabel->setText(mpStartPoint ? QString::number(mpStartPoint->getId()) : QString());
    mpNameEdit->setText(mpStartPoint ? mpStartPoint->getName() : QString());
    fillGenerationTable();
    fillSplitTable();
    // The weights on show belong to one split interval, and the list of intervals may just have
    // changed, so they are removed. fillWeightTable brings them back when the current cell of the
    // split table changes.
    const QSignalBlocker blocker(mpWeightTable);
    mpWeightTable->clearContents();
    mpWeightTable->setRowCount(0);
    mpButtonBox->setFocus();
}

void PedestrianPathStartPointEditor::fillGenerationTable()
{
    // Setting items makes the table emit itemChanged. Unblocked, the handler would take the
    // rounded text for an edit: 2010 ms would be shown as 2 and written back as 2000 ms.
    const QSignalBlocker blocker(mpGenerationTable);
    mpGenerationTable->clearContents();
    const QList<GenPedestrianInfo>& records = mStartPointConfigInfo.genPedestrianConfigInfo;
    mpGenerationTable->setRowCount(records.size());
    for (int i = 0; i < records.size(); ++i) {
        const GenPedestrianInfo& record = records.at(i);
        auto* length = new QTableWidgetItem(wholeSeconds(record.timeInterval));
        auto* count = new QTableWidgetItem(QString::number(record.pedestrianCount));
        for (QTableWidgetItem* item : {length, count})
            item->setFlags(Qt::ItemIsEditable | Qt::ItemIsEnabled);
        auto* composition = new QTableWidgetItem;
        // The cell shows the composition's name but carries its code in the user role, which is
        // what onGenerationItemChanged reads back. The name alone could not be turned into a code
        // there.
        composition->setData(Qt::UserRole, record.pedestrianCompositionCode);
        // A code that is not in the composition table gives an empty cell; the record itself keeps
        // the code.
        const auto found = ghPedestrianComposition.constFind(record.pedestrianCompositionCode);
        composition->setText(found != ghPedestrianComposition.constEnd() ? found->compositionName : QString());
        mpGenerationTable->setItem(i, 0, length);
        mpGenerationTable->setItem(i, 1, count);
        mpGenerationTable->setItem(i, 2, composition);
    }
}

// Writes one edited cell into the record of the same row. Column 0 is converted from seconds to
// milliseconds, column 1 is read as a whole number, and column 2 is taken from the user role. Text
// that is no number is stored as 0.
void PedestrianPathStartPointEditor::onGenerationItemChanged(QTableWidgetItem* item)
{
    const int row = item->row();
    QList<GenPedestrianInfo>& records = mStartPointConfigInfo.genPedestrianConfigInfo;
    if (row < 0 || row >= records.size())
        return;
    if (item->column() == 0)
        records[row].timeInterval = pes::secondsToMs(item->text());
    else if (item->column() == 1)
        records[row].pedestrianCount = item->text().toInt();
    else if (item->column() == 2)
        records[row].pedestrianCompositionCode = item->data(Qt::UserRole).toInt();
}

void PedestrianPathStartPointEditor::fillSplitTable()
{
    // Blocked for the same reason as in fillGenerationTable: the rounded seconds must not
    // overwrite the stored milliseconds.
    const QSignalBlocker blocker(mpSplitTable);
    mpSplitTable->clearContents();
    const QList<PedestrianTrafficDistributionInfo>& intervals =
        mStartPointConfigInfo.pedestrianTrafficDistributionConfigInfo;
    mpSplitTable->setRowCount(intervals.size());
    for (int i = 0; i < intervals.size(); ++i) {
        // The serial number is the list index, counted from 0, so later intervals are renumbered
        // when one is removed.
        mpSplitTable->setItem(i, 0, new QTableWidgetItem(QString::number(i)));
        mpSplitTable->setItem(i, 1, new QTableWidgetItem(wholeSeconds(intervals.at(i).timeInterval)));
    }
}

void PedestrianPathStartPointEditor::onSplitItemChanged(QTableWidgetItem* item)
{
    QList<PedestrianTrafficDistributionInfo>& intervals = mStartPointConfigInfo.pedestrianTrafficDistributionConfigInfo;
    // Only the length column is stored; the serial number is derived from the position and has no
    // field to go to.
    if (item->column() == 1 && item->row() >= 0 && item->row() < intervals.size())
        intervals[item->row()].timeInterval = pes::secondsToMs(item->text());
}

// Shows the weights of one split interval, one row per path. An index outside the list returns
// before the table is touched.
void PedestrianPathStartPointEditor::fillWeightTable(int splitRow)
{
    const QList<PedestrianTrafficDistributionInfo>& intervals =
        mStartPointConfigInfo.pedestrianTrafficDistributionConfigInfo;
    if (splitRow < 0 || splitRow >= intervals.size())
        return;
    const QSignalBlocker blocker(mpWeightTable);
    mpWeightTable->clearContents();
    const QMap<int, int>& weights = intervals.at(splitRow).trafficRatio;
    mpWeightTable->setRowCount(weights.size());
    int row = 0;
    // QMap iterates by ascending key, so the rows are sorted by path id whatever order the weights
    // were entered in.
    for (auto it = weights.cbegin(); it != weights.cend(); ++it, ++row) {
        mpWeightTable->setItem(row, 0, new QTableWidgetItem(QString::number(it.key())));
        mpWeightTable->setItem(row, 1, new QTableWidgetItem(QString::number(it.value())));
    }
}

void PedestrianPathStartPointEditor::onWeightItemChanged(QTableWidgetItem* item)
{
    QList<PedestrianTrafficDistributionInfo>& intervals = mStartPointConfigInfo.pedestrianTrafficDistributionConfigInfo;
    // The weight table does not say which interval it shows; the split table's current row does.
    // The two must stay in step, or a weight would be written to another interval.
    const int split = mpSplitTable->currentRow();
    if (item->column() != 1 || split < 0 || split >= intervals.size() ||
        item->row() >= intervals.at(split).trafficRatio.size())
        return;
    QTableWidgetItem* idItem = mpWeightTable->item(item->row(), 0);
    // The path id comes from column 0 of the same row and is the map's key. Insert replaces the
    // weight under an existing key: with 12 in column 0 and 3 typed beside it, path 12 gets weight
    // 3 and the number of rows stays the same.
    if (idItem)
        intervals[split].trafficRatio.insert(idItem->text().toInt(), item->text().toInt());
}

void PedestrianPathStartPointEditor::onWeightRowChanged(int row)
{
    const QList<PedestrianTrafficDistributionInfo>& intervals =
        mStartPointConfigInfo.pedestrianTrafficDistributionConfigInfo;
    const int split = mpSplitTable->currentRow();
    if (split < 0 || split >= intervals.size() || row < 0 || row >= intervals.at(split).trafficRatio.size())
        return;
    if (QTableWidgetItem* idItem = mpWeightTable->item(row, 0))
        if (PedestrianModelAccess::manager() && mpStartPoint)
            PedestrianModelAccess::selectPath(idItem->text().toLong());
}

// Adds a generation record at the end. With records present it repeats the last one, including its
// length, count and composition, so the user only changes what differs. An empty list needs a
// starting composition, which is searched for below.
void PedestrianPathStartPointEditor::on_addGenPdConfigPushButton_clicked()
{
    QList<GenPedestrianInfo>& records = mStartPointConfigInfo.genPedestrianConfigInfo;
    if (!records.isEmpty()) {
        records.append(records.last());
    } else {
        long code = -1;
        // The loop ends at the first composition with a default name, because code is then no
        // longer negative.
        for (auto it = ghPedestrianComposition.cbegin(); it != ghPedestrianComposition.cend() && code < 0; ++it)
            if (it->compositionName == QStringLiteral("默认") || it->compositionName == QLatin1String("default"))
                code = it.key();
        // Without such a name the smallest code is taken: codes 7, 3 and 5 give 3. The check for
        // an empty table is needed because min_element on an empty list returns the end, which
        // must not be dereferenced.
        if (code < 0 && !ghPedestrianComposition.isEmpty()) {
            // keys() builds a new list on each call, so it is kept in a variable; both iterators
            // have to come from the same list.
            const QList<long> codes = ghPedestrianComposition.keys();
            code = *std::min_element(codes.cbegin(), codes.cend());
        }
        // With no composition to refer to, no record is made and the list stays empty.
        if (code >= 0) {
            GenPedestrianInfo record;
            // The length is in milliseconds: 3600000 is one hour, shown as 3600 seconds.
            record.timeInterval = 3600000;
            record.pedestrianCount = 500;
            record.pedestrianCompositionCode = int(code);
            records.append(record);
        }
    }
    refresh();
}

void PedestrianPathStartPointEditor::on_removeGenPdConfigPushButton_clicked()
{
    // The table allows no selection, so the current cell decides which record goes. Without a
    // current cell the click does nothing.
    const QModelIndex current = mpGenerationTable->currentIndex();
    if (!current.isValid())
        return;
    QList<GenPedestrianInfo>& records = mStartPointConfigInfo.genPedestrianConfigInfo;
    if (current.row() < records.size())
        records.removeAt(current.row());
    refresh();
}

void PedestrianPathStartPointEditor::on_addDistributionTimePushButton_clicked()
{
    // Without a manager or a start point no interval is added.
    if (!PedestrianModelAccess::manager() || !mpStartPoint)
        return;
    PedestrianTrafficDistributionInfo interval;
    interval.timeInterval = 3600000;
    for (long pathId : PedestrianModelAccess::pathIdsFrom(mpStartPoint->getId()))
        interval.trafficRatio.insert(int(pathId), 1);
    mStartPointConfigInfo.pedestrianTrafficDistributionConfigInfo.append(interval);
    refresh();
}

void PedestrianPathStartPointEditor::on_removeDistributionTimePushButton_clicked()
{
    // As with the generation records, the current cell stands in for a selection. The interval's
    // weights are stored inside it and go with it.
    const QModelIndex current = mpSplitTable->currentIndex();
    if (!current.isValid())
        return;
    QList<PedestrianTrafficDistributionInfo>& intervals = mStartPointConfigInfo.pedestrianTrafficDistributionConfigInfo;
    if (current.row() < intervals.size())
        intervals.removeAt(current.row());
    refresh();
}

void PedestrianPathStartPointEditor::on_buttonBox_accepted()
{
    // accept() ran first.
    if (pes::refusedDuringRun(this))
        return;
    PedestriansManager* manager = PedestrianModelAccess::manager();
    // The whole configuration is replaced under the point's id, so the intervals and weights from
    // both tabs are stored together.
    if (manager && mpStartPoint)
        manager->updatePedestrianPathStartPointConfigInfo(mpStartPoint->getId(), mStartPointConfigInfo);
    // The name belongs to the graphics point and not to the configuration, so it is set even when
    // there is no manager.
    if (mpStartPoint)
        mpStartPoint->setName(mpNameEdit->text());
}

// Nothing has to be undone: the edits went into the working copy and the name field, and
// openWindow loads both again.
void PedestrianPathStartPointEditor::on_buttonBox_rejected() {}
