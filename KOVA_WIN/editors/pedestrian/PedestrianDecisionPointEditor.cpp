#include "PedestrianDecisionPointEditor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "EditorButtons.h"
#include "IGraphicsRegionItem.h"
#include "PedestrianConfigDelegates.h"
#include "PedestrianEditorSupport.h"
#include "PedestrianModelAccess.h"
#include "PedestriansManager.h"
#include "TGraphicsPedestrianDecisionPoint.h"

namespace pes = PedestrianEditorSupport;

namespace {

QTableWidgetItem* fixedItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QString seconds(qint64 ms)
{
    return QString::number(ms / 1000.0, 'f', 0);
}

} // namespace

PedestrianDecisionPointEditor::PedestrianDecisionPointEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PedestrianDecisionPointEditor"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(6);
    auto* banner = new QLabel(pes::text(pes::DecisionPointConfig), this);
    banner->setAlignment(Qt::AlignCenter);
    column->addWidget(banner);
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(new QLabel(tr("编号"), this));
    mpIdLabel = new QLabel(QStringLiteral("1"), this);
    mpIdLabel->setObjectName(QStringLiteral("idLabel"));
    idRow->addWidget(mpIdLabel);
    idRow->addWidget(new QLabel(tr("名称"), this));
    mpNameEdit = new QLineEdit(this);
    mpNameEdit->setObjectName(QStringLiteral("nameLineEdit"));
    idRow->addWidget(mpNameEdit, 1);
    column->addLayout(idRow);

    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(6);
    auto* pathBox = new QGroupBox(tr("行人静态路径"), this);
    auto* pathLayout = new QVBoxLayout(pathBox);
    mpPathTable =
        pes::table(pathBox, "pathIdTableWidget", {pes::text(pes::PathId)}, QAbstractItemView::SingleSelection);
    pathLayout->addWidget(mpPathTable);
    boxes->addWidget(pathBox, 1);
    auto* intervalBox = new QGroupBox(tr("行人静态路径时间段"), this);
    auto* intervalLayout = new QVBoxLayout(intervalBox);
    mpIntervalTable =
        pes::table(intervalBox, "timeIntervalTableWidget",
                   {pes::text(pes::IntervalSeconds), pes::text(pes::StartSeconds), pes::text(pes::EndSeconds)},
                   QAbstractItemView::SingleSelection);
    intervalLayout->addWidget(mpIntervalTable);
    boxes->addWidget(intervalBox, 3);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(pes::button(this, "addTimeIntervalPushButton", tr("添加")));
    buttons->addWidget(pes::button(this, "removeTimeIntervalPushButton", tr("删除")));
    buttons->addStretch();
    boxes->addLayout(buttons);
    auto* distributionBox = new QGroupBox(tr("路径分配原则"), this);
    auto* distributionLayout = new QVBoxLayout(distributionBox);
    mpDistributionTable =
        pes::table(distributionBox, "distributionTableWidget", {pes::text(pes::LocalPathId), pes::text(pes::Weight)},
                   QAbstractItemView::SingleSelection);
    distributionLayout->addWidget(mpDistributionTable);
    boxes->addWidget(distributionBox, 2);
    column->addLayout(boxes, 1);

    auto* okRow = new QHBoxLayout;
    okRow->addStretch();
    auto* ok = new QPushButton(pes::text(pes::Ok), this);
    ok->setObjectName(QStringLiteral("okPushButton"));
    auto* cancel = new QPushButton(pes::text(pes::Cancel), this);
    cancel->setObjectName(QStringLiteral("cancelPushButton"));
    okRow->addWidget(EditorButtons::okCancel(this, ok, cancel));
    column->addLayout(okRow);

    mpIntervalTable->setItemDelegate(new TrafficDistTimeTableDelegate(0, mpIntervalTable));
    mpDistributionTable->setItemDelegate(new TrafficDistRatioTableDelegate(1, mpDistributionTable));
    QMetaObject::connectSlotsByName(this);
    connect(mpPathTable, &QTableWidget::currentCellChanged, this,
            &PedestrianDecisionPointEditor::onPathIdTableCellChanged);
    connect(mpIntervalTable, &QTableWidget::currentCellChanged, this,
            &PedestrianDecisionPointEditor::onTimeIntervalTableCellChanged);
    connect(mpDistributionTable, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { onDistributionRowChanged(row); });

    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setWindowTitle(pes::text(pes::DecisionPointConfig));
    resize(981, 628);
}

PedestrianDecisionPointEditor::~PedestrianDecisionPointEditor() = default;

int PedestrianDecisionPointEditor::openWindow(TGraphicsPedestrianDecisionPoint* point, bool)
{
    for (QTableWidget* table : {mpPathTable, mpIntervalTable, mpDistributionTable}) {
        const QSignalBlocker blocker(table);
        table->clearContents();
        table->setRowCount(0);
    }
    mpDecisionPoint = point;
    IGraphicsRegionItem* area = point ? point->area() : nullptr;
    mbAlightingArea = area && area->isAlightingArea();
    mpPedestriansManager = PedestrianModelAccess::manager();
    if (mpPedestriansManager && point) {
        PedestrianModelAccess::reconcileDecisionPoints();
        mDecisionPointConfigInfo.pedestrianTrafficDistributionConfigInfo.clear();
        mDecisionPointConfigInfo.id = int(point->getId());
        mpPedestriansManager->getPedestrianDecisionPointConfigInfo(point->getId(), mDecisionPointConfigInfo);
        mpIdLabel->setText(QString::number(point->getId()));
        mpNameEdit->setText(point->getName());
        fillPathTable();
    }
    return exec();
}

void PedestrianDecisionPointEditor::fillPathTable()
{
    QList<int> keys = mDecisionPointConfigInfo.pedestrianTrafficDistributionConfigInfo.keys(); // ascending
    if (!mbAlightingArea)
        keys.removeAll(-1); // kept in the working copy and stored back unchanged
    mpPathTable->setRowCount(keys.size());
    for (int i = 0; i < keys.size(); ++i)
        mpPathTable->setItem(i, 0, fixedItem(QString::number(keys.at(i))));
    if (!keys.isEmpty())
        mpPathTable->setCurrentCell(0, 0);
}

bool PedestrianDecisionPointEditor::currentPath(int& pathId) const
{
    const int row = mpPathTable->currentRow();
    QTableWidgetItem* item = row >= 0 ? mpPathTable->item(row, 0) : nullptr;
    if (!item)
        return false;
    pathId = item->text().toInt();
    return true;
}

void PedestrianDecisionPointEditor::onPathIdTableCellChanged(int currentRow, int, int, int)
{
    if (currentRow < 0 || currentRow >= mpPathTable->rowCount() || !mpPathTable->item(currentRow, 0))
        return;
    fillIntervalTable(mpPathTable->item(currentRow, 0)->text().toInt());
    if (mpIntervalTable->rowCount() > 0)
        mpIntervalTable->setCurrentCell(0, 0);
}

void PedestrianDecisionPointEditor::fillIntervalTable(int pathId)
{
    disconnect(mIntervalEdits);
    {
        const QSignalBlocker blocker(mpIntervalTable);
        mpIntervalTable->clearContents();
        const QList<PedestrianTrafficDistributionInfo> intervals =
            mDecisionPointConfigInfo.pedestrianTrafficDistributionConfigInfo.value(pathId);
        mpIntervalTable->setRowCount(intervals.size());
        qint64 start = 0;
        for (int i = 0; i < intervals.size(); ++i) {
            const qint64 length = intervals.at(i).timeInterval;
            mpIntervalTable->setItem(i, 0, new QTableWidgetItem(seconds(length)));
            mpIntervalTable->setItem(i, 1, fixedItem(seconds(start)));
            mpIntervalTable->setItem(i, 2, fixedItem(seconds(start + length)));
            start += length;
        }
    }
    if (mpPedestriansManager && pathId != -1)
        PedestrianModelAccess::selectPath(pathId);
    mIntervalEdits = connect(mpIntervalTable, &QTableWidget::itemChanged, this,
                             [this, pathId](QTableWidgetItem* item) { onLengthChanged(pathId, item); });
}

void PedestrianDecisionPointEditor::onLengthChanged(int pathId, QTableWidgetItem* item)
{
    auto& map = mDecisionPointConfigInfo.pedestrianTrafficDistributionConfigInfo;
    if (!map.contains(pathId) || item->row() < 0 || item->row() >= map.value(pathId).size())
        return;
    map[pathId][item->row()].timeInterval = pes::secondsToMs(item->text());
    const int row = item->row();
    fillIntervalTable(pathId);
    const QSignalBlocker blocker(mpIntervalTable);
    mpIntervalTable->setCurrentCell(row, 0);
}

void PedestrianDecisionPointEditor::onTimeIntervalTableCellChanged(int currentRow, int, int, int)
{
    disconnect(mWeightEdits);
    {
        const QSignalBlocker blocker(mpDistributionTable);
        mpDistributionTable->clearContents();
        mpDistributionTable->setRowCount(0);
    }
    int pathId = 0;
    const auto& map = mDecisionPointConfigInfo.pedestrianTrafficDistributionConfigInfo;
    if (!currentPath(pathId) || currentRow < 0 || currentRow >= map.value(pathId).size())
        return;
    const QMap<int, int> weights = map.value(pathId).at(currentRow).trafficRatio;
    {
        const QSignalBlocker blocker(mpDistributionTable);
        mpDistributionTable->setRowCount(weights.size());
        int row = 0;
        for (auto it = weights.cbegin(); it != weights.cend(); ++it, ++row) {
            mpDistributionTable->setItem(row, 0, fixedItem(QString::number(it.key())));
            mpDistributionTable->setItem(row, 1, new QTableWidgetItem(QString::number(it.value())));
        }
    }
    mWeightEdits =
        connect(mpDistributionTable, &QTableWidget::itemChanged, this,
                [this, pathId, currentRow](QTableWidgetItem* item) { onWeightChanged(pathId, currentRow, item); });
}

void PedestrianDecisionPointEditor::onWeightChanged(int pathId, int interval, QTableWidgetItem* item)
{
    auto& map = mDecisionPointConfigInfo.pedestrianTrafficDistributionConfigInfo;
    if (!map.contains(pathId) || interval < 0 || interval >= map.value(pathId).size())
        return;
    QTableWidgetItem* idItem = mpDistributionTable->item(item->row(), 0);
    if (!idItem)
        return;
    QMap<int, int>& weights = map[pathId][interval].trafficRatio;
    const int localPath = idItem->text().toInt();
    if (weights.contains(localPath))
        weights[localPath] = item->text().toInt();
}

void PedestrianDecisionPointEditor::onDistributionRowChanged(int row)
{
    QTableWidgetItem* idItem = row >= 0 ? mpDistributionTable->item(row, 0) : nullptr;
    if (idItem && mpPedestriansManager)
        PedestrianModelAccess::selectPath(idItem->text().toLong());
}

void PedestrianDecisionPointEditor::on_addTimeIntervalPushButton_clicked()
{
    int pathId = 0;
    if (!currentPath(pathId) || !mpPedestriansManager || !mpDecisionPoint)
        return;
    PedestrianTrafficDistributionInfo interval;
    interval.timeInterval = 3600000;
    for (long localPath : PedestrianModelAccess::pathIdsFrom(mpDecisionPoint->getId()))
        interval.trafficRatio.insert(int(localPath), 1);
    mDecisionPointConfigInfo.pedestrianTrafficDistributionConfigInfo[pathId].append(interval);
    fillIntervalTable(pathId);
    mpIntervalTable->setCurrentCell(mpIntervalTable->rowCount() - 1, 0);
}

void PedestrianDecisionPointEditor::on_removeTimeIntervalPushButton_clicked()
{
    int pathId = 0;
    if (!currentPath(pathId) || !mpPedestriansManager)
        return;
    auto& map = mDecisionPointConfigInfo.pedestrianTrafficDistributionConfigInfo;
    const int row = mpIntervalTable->currentRow();
    if (row < 0 || row >= map.value(pathId).size())
        return;
    map[pathId].removeAt(row);
    fillIntervalTable(pathId);
    if (row - 1 >= 0 && row - 1 < mpIntervalTable->rowCount()) {
        mpIntervalTable->setCurrentCell(row - 1, 0);
    } else {
        mpIntervalTable->setCurrentCell(-1, -1);
        onTimeIntervalTableCellChanged(-1, -1, -1, -1);
    }
}

void PedestrianDecisionPointEditor::on_okPushButton_clicked()
{
    if (pes::refusedDuringRun(this)) {
        reject();
        return;
    }
    if (mpPedestriansManager && mpDecisionPoint) {
        mpPedestriansManager->updatePedestrianDecisionPointConfigInfo(mpDecisionPoint->getId(),
                                                                      mDecisionPointConfigInfo);
        mpDecisionPoint->setName(mpNameEdit->text());
    }
    accept();
}

void PedestrianDecisionPointEditor::on_cancelPushButton_clicked()
{
    reject();
}
