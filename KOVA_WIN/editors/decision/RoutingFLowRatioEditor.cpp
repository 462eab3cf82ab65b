/*
 * Lets the user edit the flow intervals of one decision point and the route weights of the
 * interval on show. Interval changes go straight into the decision point's own list, and
 * reloadInterval then rebuilds the interval table from it. Typed weights stay in the table cells
 * until fillObjByTwPartition copies them into mpCurrentInterval, so that copy must run while the
 * pointer still names the interval on show; adding, switching and closing therefore start with it.
 * An interval stores its end but not its start, so starts are right as long as the list is in end
 * order, which listInterval restores on each refill.
 */
#include "RoutingFLowRatioEditor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonValue>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "CustomInputDialog.h"
#include "DBTools.h"
#include "DecisionPoint.h"
#include "EditorBoxes.h"
#include "FileHelper.h"
#include "GDecisionPoint.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IdAllocator.h"
#include "KovaButtonBox.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaWinGlobals.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"

// Builds the widgets and connections but leaves both tables empty until openWindow fills them. A
// null decision point is accepted here: the title then shows number 0.
RoutingFLowRatioEditor::RoutingFLowRatioEditor(QWidget* parent, DecisionPoint* decisionPoint)
    : QMainWindow(parent, Qt::Window), mpDecisionPoint(decisionPoint)
{
    const bool wide = windowsInOtherLanguage();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* heading = new QLabel(tr("路 径 流 量 分 配"), central);
    heading->setObjectName(QStringLiteral("label"));
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    auto* tables = new QHBoxLayout();
    auto* intervalColumn = new QVBoxLayout();
    auto* intervalLabel = new QLabel(tr("时间段"), central);
    intervalLabel->setObjectName(QStringLiteral("label_2"));
    intervalColumn->addWidget(intervalLabel);
    mpIntervals = new QTableWidget(0, 2, central);
    mpIntervals->setObjectName(QStringLiteral("twInterval"));
    mpIntervals->setHorizontalHeaderLabels({tr("起始时间"), tr("结束时间")});
    mpIntervals->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are not edited in place, because a new end time must also move the later intervals; a
    // double click goes through doEditInterval instead.
    mpIntervals->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mpIntervals->setColumnWidth(0, 80);
    mpIntervals->setColumnWidth(1, 80);
    intervalColumn->addWidget(mpIntervals);
    tables->addLayout(intervalColumn);

    mpButtonColumn = new QWidget(central);
    auto* buttonColumn = new QVBoxLayout(mpButtonColumn);
    buttonColumn->setContentsMargins(0, 0, 0, 0);
    mpAdd = new QToolButton(mpButtonColumn);
    mpAdd->setObjectName(QStringLiteral("btnAdd"));
    mpAdd->setText(tr("添加"));
    mpRemove = new QToolButton(mpButtonColumn);
    mpRemove->setObjectName(QStringLiteral("btnRemove"));
    mpRemove->setText(tr("删除"));
    buttonColumn->addStretch();
    buttonColumn->addWidget(mpAdd);
    buttonColumn->addWidget(mpRemove);
    buttonColumn->addStretch();
    tables->addWidget(mpButtonColumn);

    auto* partitionColumn = new QVBoxLayout();
    mpFlowRatioLabel = new QLabel(tr("流量分配"), central);
    mpFlowRatioLabel->setObjectName(QStringLiteral("lblFlowRatio"));
    partitionColumn->addWidget(mpFlowRatioLabel);
    mpPartition = new QTableWidget(0, 2, central);
    mpPartition->setObjectName(QStringLiteral("twPartition"));
    mpPartition->setHorizontalHeaderLabels({tr("路径编号"), tr("分配比重")});
    mpPartition->setSelectionMode(QAbstractItemView::SingleSelection);
    mpPartition->setColumnWidth(0, 80);
    mpPartition->setColumnWidth(1, wide ? 120 : 80);
    partitionColumn->addWidget(mpPartition);
    mpShares = new QLabel(central);
    mpShares->setObjectName(QStringLiteral("lblShares"));
    mpShares->setWordWrap(true);
    partitionColumn->addWidget(mpShares);
    tables->addLayout(partitionColumn);
    layout->addLayout(tables, 1);

    auto* bottom = new QHBoxLayout();
    bottom->addStretch();
    mpSave = new QPushButton(tr("确定"), central);
    mpSave->setObjectName(QStringLiteral("btnSave"));
    // Its values belong to the decision point window until that one's 确定 (or 取消): no edit of its own.
    bottom->addWidget(kovaChoiceBox(central, mpSave, nullptr));
    layout->addLayout(bottom);
    setCentralWidget(central);

    setTitleFor(decisionPoint);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    setWindowModality(Qt::ApplicationModal);
    if (wide) {
        // Sizes are divided by the screen scale and truncated to whole pixels: at a scale of 2,
        // 600 by 400 becomes 300 by 200.
        resize(int(600 / gScreenScaling), int(400 / gScreenScaling));
        mpButtonColumn->setMinimumWidth(70);
        mpAdd->setMinimumWidth(40);
        mpRemove->setMinimumWidth(60);
    } else {
        resize(int(450 / gScreenScaling), int(400 / gScreenScaling));
    }

    connect(mpPartition, &QTableWidget::itemClicked, this, &RoutingFLowRatioEditor::doSelectRouting);
    connect(mpAdd, &QToolButton::clicked, this, &RoutingFLowRatioEditor::addInterval);
    connect(mpRemove, &QToolButton::clicked, this, &RoutingFLowRatioEditor::removeInterval);
    connect(mpIntervals, &QTableWidget::clicked, this, &RoutingFLowRatioEditor::intervalSelectionChanged);
    connect(mpIntervals, &QTableWidget::itemDoubleClicked, this, &RoutingFLowRatioEditor::doEditInterval);
    connect(mpSave, &QPushButton::clicked, this, &RoutingFLowRatioEditor::closeWindow);
    // Also fires for each cell that listPartition sets, so showShares runs while rows are still
    // incomplete.
    connect(mpPartition, &QTableWidget::itemChanged, this, &RoutingFLowRatioEditor::showShares);
    // Removing rows does not emit itemChanged; without this connection the label would keep the
    // old shares after the table is emptied.
    connect(mpPartition->model(), &QAbstractItemModel::rowsRemoved, this, &RoutingFLowRatioEditor::showShares);
}

void RoutingFLowRatioEditor::setTitleFor(const DecisionPoint* decisionPoint)
{
    setWindowTitle(tr("路径车辆分配编辑(决策点编号:%1)").arg(decisionPoint ? decisionPoint->deciPointID : 0));
}

// Can be called again for another decision point. The route id is kept so that closeWindow can
// highlight that route again after other routes were clicked here.
void RoutingFLowRatioEditor::openWindow(DecisionPoint* decisionPoint, long routingId)
{
    mRoutingId = routingId;
    mpDecisionPoint = decisionPoint;
    setTitleFor(decisionPoint);
    mpIntervals->setRowCount(0);
    // Emptied here because reloadInterval leaves this table alone when there are no intervals, and
    // rows from the previous opening would stay visible.
    mpPartition->setRowCount(0);
    reloadInterval();
    if (QWidget* owner = parentWidget())
        move(owner->pos() + QPoint(260, 0));
    show();
}

// Sorts the decision point's own list, not a copy, so table rows and list positions agree
// afterwards and the last element is the latest interval; addInterval relies on that.
void RoutingFLowRatioEditor::listInterval()
{
    mpIntervals->setRowCount(0);
    if (!mpDecisionPoint)
        return;
    QList<RoutingFlowByInterval*>& intervals = mpDecisionPoint->mlFlowInterval;
    std::stable_sort(
        intervals.begin(), intervals.end(),
        [](const RoutingFlowByInterval* a, const RoutingFlowByInterval* b) { return a->endTime < b->endTime; });
    // Starts are derived while walking the sorted list: ends 300, 600 and 900 give the rows 1-300,
    // 301-600 and 601-900.
    int start = 1;
    for (int row = 0; row < intervals.size(); ++row) {
        mpIntervals->insertRow(row);
        mpIntervals->setItem(row, 0, new QTableWidgetItem(QString::number(start)));
        mpIntervals->setItem(row, 1, new QTableWidgetItem(QString::number(intervals.at(row)->endTime)));
        start = intervals.at(row)->endTime + 1;
    }
}

// Fills the weight table from one interval, sorting its ratio records by route id in place. It
// does not set mpCurrentInterval; the caller must have done so, or later edits would be written to
// a different interval. A null interval leaves the table as it is.
void RoutingFLowRatioEditor::listPartition(RoutingFlowByInterval* interval)
{
    if (!interval)
        return;
    std::stable_sort(interval->mlRatio.begin(), interval->mlRatio.end(),
                     [](const RoutingFLowRatio* a, const RoutingFLowRatio* b) { return a->routingID < b->routingID; });
    mpFlowRatioLabel->setText(tr("流量分配(时间段：-%1)").arg(interval->endTime));
    mpPartition->setRowCount(0);
    for (int row = 0; row < interval->mlRatio.size(); ++row) {
        const RoutingFLowRatio* ratio = interval->mlRatio.at(row);
        mpPartition->insertRow(row);
        auto* routeCell = new QTableWidgetItem(QString::number(ratio->routingID));
        // The route number must not be edited: fillObjByTwPartition and doSelectRouting read it
        // back from this cell to find the route.
        routeCell->setFlags(Qt::NoItemFlags);
        mpPartition->setItem(row, 0, routeCell);
        mpPartition->setItem(row, 1, new QTableWidgetItem(QString::number(ratio->ratio, 'g', 6)));
    }
    showShares();
}

// Works from the cell texts, not the records, so the label follows weights that have been typed
// but not yet written back.
void RoutingFLowRatioEditor::showShares()
{
    double sum = 0;
    QList<QPair<QString, double>> weights;
    for (int row = 0; row < mpPartition->rowCount(); ++row) {
        const QTableWidgetItem* route = mpPartition->item(row, 0);
        const QTableWidgetItem* weight = mpPartition->item(row, 1);
        if (!route || !weight)
            continue; // a row being filled
        // Text that is not a number counts as 0, the same conversion fillObjByTwPartition uses, so
        // the label previews what will be stored.
        weights.append({route->text(), weight->text().toDouble()});
        sum += weights.last().second;
    }
    if (weights.isEmpty()) {
        mpShares->clear();
        return;
    }
    // Guards the division below; weights of 0 and 0, or of -1 and 1, end here.
    if (sum <= 0) {
        mpShares->setText(tr("分配比重之和不大于 0：经过决策点的车辆在本时间段不分配路径"));
        return;
    }
    QStringList shares;
    // Weights 1, 1 and 2 sum to 4 and show as 25.0%, 25.0% and 50.0%.
    for (const auto& weight : qAsConst(weights))
        shares << tr("路径 %1：%2%").arg(weight.first).arg(100.0 * weight.second / sum, 0, 'f', 1);
    mpShares->setText(tr("分配比重是相对权重，按本时间段比重之和归一化为份额：%1").arg(shares.join(tr("，"))));
}

// Refills the interval table and makes the earliest interval current, whichever was current
// before. With no intervals it clears the pointer but not the weight table, so callers empty that
// table themselves.
void RoutingFLowRatioEditor::reloadInterval()
{
    listInterval();
    if (mpIntervals->rowCount() > 0 && mpDecisionPoint && !mpDecisionPoint->mlFlowInterval.isEmpty()) {
        // Has to follow listInterval, whose sort makes the first element the earliest.
        mpCurrentInterval = mpDecisionPoint->mlFlowInterval.first();
        listPartition(mpCurrentInterval);
    } else {
        mpCurrentInterval = nullptr;
    }
}

// Writes the typed weights into the current interval, matching rows to records by route id and not
// by position. Does nothing when no interval is current, so callers run it before they change or
// clear mpCurrentInterval.
void RoutingFLowRatioEditor::fillObjByTwPartition()
{
    if (!mpCurrentInterval)
        return;
    for (int row = 0; row < mpPartition->rowCount(); ++row) {
        const long routingId = mpPartition->item(row, 0) ? mpPartition->item(row, 0)->text().toLong() : 0;
        // Weights are relative and not checked: text that is not a number gives 0.
        const double weight = mpPartition->item(row, 1) ? mpPartition->item(row, 1)->text().toDouble() : 0;
        for (RoutingFLowRatio* ratio : qAsConst(mpCurrentInterval->mlRatio)) {
            if (ratio->routingID == routingId) {
                ratio->ratio = weight;
                // The ratio carries its own copy of the end time, and doEditInterval changes just
                // the interval's; the copy is brought into line here.
                ratio->endDateTime = mpCurrentInterval->endTime;
                break;
            }
        }
    }
}

// Blocks until the dialog is closed. The dialog instance is shared, so title, prompt and text are
// set on each call. The entered text is returned unchecked and is left untouched on cancel;
// callers convert it to a number.
bool RoutingFLowRatioEditor::askEndTime(const QString& proposed, QString& entered)
{
    CustomInputDialog* dialog = CustomInputDialog::instance();
    dialog->setWindowTitle(tr("输入对话框"));
    dialog->setPromptAndText(tr("请输入时间段结束时间："), proposed);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowFlags(dialog->windowFlags() | Qt::WindowStaysOnTopHint);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    entered = dialog->text();
    return true;
}

// Appends an interval with one ratio per route of the decision point. Each weight is taken from
// the interval on show, or is 1.0 if none is shown or it has no record for that route. The reload
// at the end makes the earliest interval current, not necessarily the new one.
void RoutingFLowRatioEditor::addInterval()
{
    if (!mpDecisionPoint)
        return;
    // Must come before the ratios are built, since typed weights are copied from the records
    // below.
    fillObjByTwPartition();
    QList<RoutingFlowByInterval*>& intervals = mpDecisionPoint->mlFlowInterval;
    int start = 1;
    int proposed = 9999999;
    if (!intervals.isEmpty()) {
        // A last end of 600 gives start 601 and a proposed end of 900; an empty list gives start 1
        // and proposes 9999999.
        start = intervals.last()->endTime + 1;
        proposed = intervals.last()->endTime + 300;
    }
    QString entered;
    if (!askEndTime(QString::number(proposed), entered))
        return;
    const int endTime = entered.toInt();
    RoutingFlowByInterval* shown = mpCurrentInterval;
    auto* interval = new RoutingFlowByInterval;
    interval->endTime = endTime;
    for (const Routing* routing : qAsConst(mpDecisionPoint->mlRouting)) {
        if (!routing)
            continue;
        long id = 0;
        if (!IdAllocator::current().next(QStringLiteral("RoutingFLowRatio"), id)) {
            EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取路径流量ID时发生错误！"));
            break; // the interval keeps the ratios made so far
        }
        auto* ratio = new RoutingFLowRatio;
        ratio->RoutingFLowRatioID = id;
        ratio->routingID = routing->routingID;
        ratio->startDateTime = start;
        ratio->endDateTime = endTime;
        ratio->ratio = 1.0;
        if (shown) {
            for (const RoutingFLowRatio* old : qAsConst(shown->mlRatio)) {
                if (old->routingID == routing->routingID) {
                    ratio->ratio = old->ratio;
                    break;
                }
            }
        }
        interval->mlRatio.append(ratio);
    }
    intervals.append(interval);
    reloadInterval();
}

// Changes the end of the double-clicked interval and shifts the later ones by the same amount, so
// their lengths stay the same. Earlier intervals are not touched.
void RoutingFLowRatioEditor::doEditInterval(QTableWidgetItem* pItem)
{
    if (!pItem || !mpDecisionPoint)
        return;
    const int row = pItem->row();
    const int start = mpIntervals->item(row, 0)->text().toInt();
    const int end = mpIntervals->item(row, 1)->text().toInt();
    QString entered;
    if (!askEndTime(QString::number(end), entered))
        return;
    const int newEnd = entered.toInt();
    // With ends 300, 600 and 900, changing 600 to 700 gives 300, 700 and 1000. Text that is not a
    // number converts to 0 and is refused here, as starts begin at 1.
    if (newEnd > start) {
        for (RoutingFlowByInterval* interval : qAsConst(mpDecisionPoint->mlFlowInterval)) {
            if (interval->endTime == end)
                interval->endTime = newEnd;
            else if (interval->endTime > end)
                interval->endTime += newEnd - end;
        }
    } else {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(),
                                 tr("结束时间不能小于开始时间，如需改动，请优先编辑靠前的时段！"));
    }
    reloadInterval();
    if (mpIntervals->rowCount() == 0)
        mpPartition->setRowCount(0);
}

// Deletes the selected interval, found by its end time. The next interval takes over its span,
// because starts are implied: removing 600 from 300, 600 and 900 leaves 1-300 and 301-900.
void RoutingFLowRatioEditor::removeInterval()
{
    const QList<QTableWidgetItem*> selected = mpIntervals->selectedItems();
    if (selected.isEmpty() || !mpDecisionPoint)
        return;
    const int row = selected.first()->row();
    const int end = mpIntervals->item(row, 1)->text().toInt();
    QList<RoutingFlowByInterval*>& intervals = mpDecisionPoint->mlFlowInterval;
    // Loops over a copy of the list because the original is changed inside the loop.
    for (RoutingFlowByInterval* interval : QList<RoutingFlowByInterval*>(intervals)) {
        if (interval->endTime == end) {
            intervals.removeAll(interval);
            delete interval;
            break;
        }
    }
    // The deleted interval may have been the current one, so the pointer is dropped before
    // anything can write through it.
    mpCurrentInterval = nullptr;
    reloadInterval();
    if (mpIntervals->rowCount() == 0)
        mpPartition->setRowCount(0);
}

void RoutingFLowRatioEditor::intervalSelectionChanged(const QModelIndex& index)
{
    // The table still holds the weights of the interval being left; they must be stored before the
    // pointer moves and listPartition overwrites the cells.
    fillObjByTwPartition();
    if (!index.isValid() || !mpDecisionPoint)
        return;
    const int end = mpIntervals->item(index.row(), 1)->text().toInt();
    mpCurrentInterval = nullptr;
    for (RoutingFlowByInterval* interval : qAsConst(mpDecisionPoint->mlFlowInterval)) {
        if (interval->endTime == end) {
            mpCurrentInterval = interval;
            break;
        }
    }
    if (mpCurrentInterval)
        listPartition(mpCurrentInterval);
    else
        mpPartition->setRowCount(0);
}

bool RoutingFLowRatioEditor::highlightRouting(long routingId)
{
    GRouting* routing = gpScene ? gpScene->findGRoutingByID(routingId) : nullptr;
    if (!routing)
        return false;
    gpScene->clearSelection();
    // Switches off the highlight of the point's routes first. The list can include the requested
    // route itself, so switching that one on has to come after the loop.
    if (GDecisionPoint* point = routing->decisionPoint())
        for (GRouting* other : qAsConst(point->mlGRouting))
            other->selectGLinkAndGConnector(false);
    routing->selectGLinkAndGConnector(true);
    if (gpView)
        gpScene->update(gpView->sceneRect());
    return true;
}

void RoutingFLowRatioEditor::doSelectRouting(QTableWidgetItem* item)
{
    if (!item)
        return;
    // The click may land in either column; the route id is read from the first.
    QTableWidgetItem* routeCell = mpPartition->item(item->row(), 0);
    if (routeCell)
        highlightRouting(routeCell->text().toLong());
}

// Stores the weights before clearing the pointer, since fillObjByTwPartition does nothing without
// a current interval. It then moves the highlight back to the route the window was opened for.
void RoutingFLowRatioEditor::closeWindow()
{
    fillObjByTwPartition();
    mpCurrentInterval = nullptr;
    highlightRouting(mRoutingId);
    close();
}

void RoutingFLowRatioEditor::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return)
        closeWindow();
}
