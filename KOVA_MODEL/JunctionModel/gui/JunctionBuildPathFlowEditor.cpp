/*
 * Lets the user edit the flow periods and, for one period and one junction, the entered count of
 * each turn. The tables are filled from the global maps, and accepted edits go straight back into
 * the shared records, so the models hold no state of their own worth keeping. A chosen period sets
 * mCurrentPeriod and a chosen junction sets the global nLastSelectnJunctionID; refreshTurnFlows
 * then shows the turns for that pair. mFilling has to be raised around a refill, because the slots
 * would otherwise take the new cells for user input. Closing the window, by button or title bar,
 * hands the junctions and periods to gpJunctionSqlOperate.
 */
#include "JunctionBuildPathFlowEditor.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtDebug>

#include "GJunction.h"
#include "GraphicsScene.h"
#include "JunctionFormWidgets.h"
#include "JunctionRecords.h"
#include "JunctionSqlOperate.h"
#include "KOVA_MODEL_Words.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"

namespace {
QTableView* flowTable(const char* objectName, QStandardItemModel* model, QWidget* parent)
{
    // The view comes back with its selection model in place, since setModel creates it; the
    // constructor connects to that object afterwards.
    QTableView* view = junctionFormTable(objectName, parent);
    view->setModel(model);
    return view;
}

// A whole number of at least 0, or false.
bool nonNegativeInt(const QString& text, int& value)
{
    bool ok = false;
    // The value is written even when the result is false: "abc" and empty text leave 0, "-5"
    // leaves -5. Callers must test the result before using it. " 12 " passes as 12, while "1.5"
    // and numbers too large for an int fail.
    value = text.trimmed().toInt(&ok);
    return ok && value >= 0;
}

QStandardItem* readOnlyItem(const QString& text, bool grey = false)
{
    auto* item = new QStandardItem(text);
    // Items are editable by default, so cells that carry ids or computed results are locked one by
    // one; the count cell beside them stays open for input.
    item->setEditable(false);
    if (grey)
        item->setBackground(QColor(200, 200, 200));
    return item;
}
} // namespace

JunctionBuildPathFlowEditor::JunctionBuildPathFlowEditor(QWidget* parent)
    : QWidget(parent), mpPeriods(QSharedPointer<QStandardItemModel>::create()),
      mpJunctions(QSharedPointer<QStandardItemModel>::create()), mpTurns(QSharedPointer<QStandardItemModel>::create())
{
    setObjectName(QStringLiteral("JunctionBuildPathFlow"));
    resize(827, 414);
    setWindowTitle(tr("节点流量编辑"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    // Closing this window must not end the application when it happens to be the last visible one
    // without a parent.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    auto* heading = new QLabel(tr("节点流量编辑"), this);
    heading->setObjectName(QStringLiteral("label_3"));
    QFont font = heading->font();
    font.setPointSize(13);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    heading->setMaximumHeight(17);
    grid->addWidget(heading, 0, 0, 1, 2);

    auto* periodGroup = new QGroupBox(tr("时间段"), this);
    periodGroup->setObjectName(QStringLiteral("groupBox"));
    auto* periodRow = new QHBoxLayout(periodGroup);
    mpPeriodView = flowTable("tvJunctionFlowTime", mpPeriods.data(), periodGroup);
    periodRow->addWidget(mpPeriodView);
    auto* periodButtons = new QVBoxLayout();
    auto* add = junctionFormButton("btnJunctionFlowAdd", tr("添加"), periodGroup);
    auto* remove = junctionFormButton("btnJunctionFlowDelete", tr("删除"), periodGroup);
    periodButtons->addWidget(add);
    periodButtons->addWidget(remove);
    periodButtons->addStretch();
    periodRow->addLayout(periodButtons);
    grid->addWidget(periodGroup, 1, 0);

    mpFlowGroup = new QGroupBox(tr("编辑流量(时间段)"), this);
    mpFlowGroup->setObjectName(QStringLiteral("groupBox_2"));
    auto* flowRow = new QHBoxLayout(mpFlowGroup);
    mpJunctionView = flowTable("tvJunctionFlowLeft", mpJunctions.data(), mpFlowGroup);
    // The whole junction table is locked here, whereas the turn table is locked cell by cell
    // because its count column takes input.
    mpJunctionView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mpTurnView = flowTable("tvJunctionFlowRight", mpTurns.data(), mpFlowGroup);
    flowRow->addWidget(mpJunctionView);
    flowRow->addWidget(mpTurnView);
    grid->addWidget(mpFlowGroup, 1, 1);

    auto* confirm = junctionFormButton("btnJunctionFlowConfirm", tr("确定"), this);
    grid->addWidget(confirm, 2, 1, Qt::AlignRight);

    // itemChanged reports changes made by code as well as by the user, hence the mFilling test at
    // the top of the slot.
    connect(mpPeriods.data(), &QStandardItemModel::itemChanged, this,
            [this](QStandardItem* item) { onPeriodEdited(item->index()); });
    connect(mpTurns.data(), &QStandardItemModel::itemChanged, this,
            [this](QStandardItem* item) { onCountEdited(item->index()); });
    // These connections belong to the selection models that exist now. Calling setModel on a view
    // later would give it a new selection model, and the slots would no longer be reached.
    connect(mpPeriodView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { onPeriodChosen(current); });
    connect(mpJunctionView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { onJunctionChosen(current); });
    connect(mpTurnView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { onTurnChosen(current); });
    connect(add, &QPushButton::clicked, this, [this] { addPeriod(); });
    connect(remove, &QPushButton::clicked, this, [this] { deletePeriod(); });
    // There is no separate save step: the button closes the window and closeEvent does the
    // storing.
    connect(confirm, &QPushButton::clicked, this, &QWidget::close);
}

JunctionBuildPathFlowEditor::~JunctionBuildPathFlowEditor() = default;

void JunctionBuildPathFlowEditor::showEditor()
{
    mCurrentPeriod = 1;
    // This goes first because it empties the turn table, which refreshTurnFlows then fills for the
    // selected junction, if there is one.
    refreshLists();
    refreshTurnFlows();
    show();
}

void JunctionBuildPathFlowEditor::refreshLists()
{
    mFilling = true;
    // clear() drops the header labels and columns along with the rows, so the labels are set again
    // after it.
    for (QStandardItemModel* model : {mpPeriods.data(), mpJunctions.data(), mpTurns.data()})
        model->clear();
    mpPeriods->setHorizontalHeaderLabels({tr("起始时间"), tr("结束时间")});
    mpJunctions->setHorizontalHeaderLabels({tr("节点编号"), tr("节点名称")});
    mpTurns->setHorizontalHeaderLabels({tr("流向ID"), tr("流向名称"), tr("需求流量"), tr("分配流量"), tr("相对误差")});
    if (!gmJunctions.isEmpty()) {
        // The check comes before the loop so that a period added here is listed in the same
        // refresh.
        if (gmFlowTimeIntervals.isEmpty())
            appendFlowTimeInterval();
        // Row n shows the n-th entry of the map. onPeriodEdited relies on this when it turns a row
        // back into a period id through keys(), so no row may be skipped or sorted differently.
        for (const QPair<int, int>& period : qAsConst(gmFlowTimeIntervals))
            mpPeriods->appendRow(
                {new QStandardItem(QString::number(period.first)), new QStandardItem(QString::number(period.second))});
        // Column 0 must stay the id as a plain number, because onJunctionChosen reads it back from
        // the cell.
        for (GJunction* junction : qAsConst(gmJunctions))
            mpJunctions->appendRow({readOnlyItem(QString::number(junction->junctionData->id)),
                                    readOnlyItem(junction->junctionData->name)});
    }
    // The reset by clear() also loses the column widths, so they are applied again once the
    // columns exist.
    for (QTableView* view : {mpPeriodView, mpJunctionView, mpTurnView})
        for (int column = 0; column < view->model()->columnCount(); ++column)
            view->setColumnWidth(column, 100);
    mFilling = false;
}

// Rebuilds the turn table for mCurrentPeriod and nLastSelectnJunctionID. If the period is unknown
// or no such junction exists, it returns before touching the table, and the rows already there
// stay.
void JunctionBuildPathFlowEditor::refreshTurnFlows()
{
    GJunction* junction = gmJunctions.value(nLastSelectnJunctionID);
    if (!gmFlowTimeIntervals.contains(mCurrentPeriod) || !junction)
        return;
    // Removing rows can move the current index and so call onTurnChosen; the flag keeps that from
    // changing the highlight during the refill.
    mFilling = true;
    mpTurns->removeRows(0, mpTurns->rowCount());
    for (const auto& turn : qAsConst(junction->junctionData->mTurnConnectors)) {
        const auto flow = turn->hTurnFlow.value(mCurrentPeriod);
        // A turn without a record for this period gets no row.
        if (!flow)
            continue;
        // A count of 0 is shown as not entered, and it blanks the two result cells as well. With a
        // count of 100, a realFlow of 95 and a relativeError of 0.05 the cells read 100, 95 and
        // 0.05; a realFlow of -1 or a relativeError of -1.0 leaves its own cell blank.
        const bool entered = flow->inputFlowValue != 0;
        auto* count = new QStandardItem(entered ? QString::number(flow->inputFlowValue) : QString());
        count->setEditable(true);
        mpTurns->appendRow(
            {readOnlyItem(QString::number(turn->nTurnningID)), readOnlyItem(turn->strDirectionName), count,
             readOnlyItem(entered && flow->realFlow != -1 ? QString::number(flow->realFlow) : QString(), true),
             readOnlyItem(entered && flow->relativeError != -1.0 ? QString::number(flow->relativeError, 'g', 6)
                                                                 : QString(),
                          true)});
    }
    mFilling = false;
}

void JunctionBuildPathFlowEditor::warn(const QString& text, const QString& title)
{
    KovaDialogService::instance()->warning(this, title.isEmpty() ? gModelWords.mJunction186 : title, text);
}

void JunctionBuildPathFlowEditor::setPeriodTitle(int start, int end)
{
    // The opening bracket is part of the translated text and the closing one is appended, so 0 and
    // 3600 give "编辑流量(时间段0 : 3600)".
    mpFlowGroup->setTitle(tr("编辑流量(时间段") + QString::number(start) + QStringLiteral(" : ") +
                          QString::number(end) + QStringLiteral(")"));
}

// Validates both cells of the edited row, whichever of them changed, and passes the pair to
// changeFlowPeriod. Text refused by the checks here stays in the cell while the stored period is
// left alone.
void JunctionBuildPathFlowEditor::onPeriodEdited(const QModelIndex& index)
{
    if (mFilling || !index.isValid())
        return;
    // The id comes from the row position and not from the cell texts, since those already hold the
    // new values and may match no stored period.
    const QList<int> ids = gmFlowTimeIntervals.keys();
    if (index.row() >= ids.size())
        return;
    const int id = ids.at(index.row());
    mCurrentPeriod = id;
    const QString startText = mpPeriods->index(index.row(), 0).data().toString();
    const QString endText = mpPeriods->index(index.row(), 1).data().toString();
    int start = 0, end = 0;
    if (startText.isEmpty() || endText.isEmpty()) {
        warn(tr("输入开始时间异常，必须是非负整数。"));
        return;
    }
    if (!nonNegativeInt(startText, start)) {
        warn(tr("输入开始时间异常，必须是非负整数。异常输入值：%1").arg(startText));
        return;
    }
    if (!nonNegativeInt(endText, end)) {
        warn(tr("输入结束时间异常，必须是非负整数。异常输入值：%1").arg(endText));
        return;
    }
    // Order and overlap are judged by changeFlowPeriod; this switch turns its answer into a
    // message. The title and turn table are updated after Changed alone, and any other result ends
    // silently.
    switch (changeFlowPeriod(id, start, end)) {
    case FlowPeriodChange::Invalid:
        warn(tr("开始时间必须小于结束时间。"));
        return;
    case FlowPeriodChange::Overlap:
        warn(tr("新时间段与已存在的时间段有交集。"));
        return;
    case FlowPeriodChange::Changed:
        break;
    default:
        return;
    }
    setPeriodTitle(start, end);
    refreshTurnFlows();
}

void JunctionBuildPathFlowEditor::onPeriodChosen(const QModelIndex& index)
{
    if (mFilling || !index.isValid())
        return;
    const QString startText = mpPeriods->index(index.row(), 0).data().toString();
    const QString endText = mpPeriods->index(index.row(), 1).data().toString();
    if (startText.isEmpty() || endText.isEmpty())
        return;
    // gmTimeRanking leads from a (start, end) pair back to the period id: a row showing 0 and 3600
    // is looked up as (0, 3600). A pair that is not found, such as text refused by onPeriodEdited,
    // leaves the current period as it was.
    const QPair<int, int> key(startText.toInt(), endText.toInt());
    if (!gmTimeRanking.contains(key))
        return;
    mCurrentPeriod = gmTimeRanking.value(key);
    setPeriodTitle(key.first, key.second);
    refreshTurnFlows();
}

void JunctionBuildPathFlowEditor::addPeriod()
{
    if (gmJunctions.isEmpty())
        return;
    appendFlowTimeInterval();
    // mCurrentPeriod is not changed by adding, so the turn table is refilled for the period that
    // was being edited.
    refreshLists();
    refreshTurnFlows();
}

void JunctionBuildPathFlowEditor::deletePeriod()
{
    // Two things are needed: a current row in the table and a known mCurrentPeriod. The period
    // removed is the one in mCurrentPeriod.
    if (!mpPeriodView->currentIndex().isValid() || !gmFlowTimeIntervals.contains(mCurrentPeriod)) {
        warn(tr("请选择要删除的时间段。"));
        return;
    }
    const QPair<int, int> key = gmFlowTimeIntervals.value(mCurrentPeriod);
    if (!gmTimeRanking.contains(key)) {
        warn(tr("找不到对应的时间段，无法删除。"));
        return;
    }
    // At least one period has to remain, so a size of 1 in either map is enough to refuse.
    if (gmTimeRanking.size() == 1 || gmFlowTimeIntervals.size() == 1) {
        warn(tr("只有一个时间段，无法删除。"), tr("删除失败"));
        return;
    }
    removeFlowPeriod(mCurrentPeriod);
    // Reset before the refills, because refreshTurnFlows reads it and the old value named the
    // removed period.
    mCurrentPeriod = 1;
    refreshLists();
    refreshTurnFlows();
}

void JunctionBuildPathFlowEditor::onJunctionChosen(const QModelIndex& index)
{
    if (mFilling || !index.isValid() || gmJunctions.isEmpty())
        return;
    const int id = mpJunctions->index(index.row(), 0).data().toInt();
    // toInt gives 0 for text that is no number, so such a row does not replace the selected
    // junction.
    if (id > 0) {
        nLastSelectnJunctionID = id;
        refreshTurnFlows();
    }
}

void JunctionBuildPathFlowEditor::onTurnChosen(const QModelIndex& index)
{
    if (mFilling || !index.isValid())
        return;
    // The preview highlight goes first, so it is gone even when the junction or turn lookup below
    // fails.
    if (gpJunctionPreviewItem)
        gpJunctionPreviewItem->clearHighlight();
    GJunction* junction = gmJunctions.value(nLastSelectnJunctionID);
    if (!junction) {
        qDebug() << "nLastSelectnJunctionID Error: " << nLastSelectnJunctionID;
        return;
    }
    // The id is taken from column 0, so a click on any cell of the row selects the same turn.
    const int turnId = mpTurns->index(index.row(), 0).data().toInt();
    if (junction->junctionData->mTurnConnectors.contains(turnId)) {
        junction->highlightedTurnId = turnId;
        junction->update();
        if (gpScene)
            gpScene->update();
    }
}

void JunctionBuildPathFlowEditor::onCountEdited(const QModelIndex& index)
{
    // Column 2 is the entered count, the one column the user can edit.
    if (mFilling || !index.isValid() || index.column() != 2)
        return;
    const int turnId = mpTurns->index(index.row(), 0).data().toInt();
    const QString text = index.data().toString();
    // Clearing the cell stores nothing; the earlier count remains in the records.
    if (text.isEmpty())
        return;
    int count = 0;
    if (!nonNegativeInt(text, count)) {
        KovaDialogService::instance()->information(
            this, gModelWords.mJunction186,
            tr("输入参数异常，必须是非负整数。流向ID：%1，输入值：%2").arg(turnId).arg(text));
        return;
    }
    GJunction* junction = gmJunctions.value(nLastSelectnJunctionID);
    const auto turn = junction ? junction->junctionData->mTurnConnectors.value(turnId) : nullptr;
    if (!turn)
        return;
    // The reference points into the map: operator[] adds an empty pointer for a missing period,
    // and the assignment below fills that same entry.
    auto& flow = turn->hTurnFlow[mCurrentPeriod];
    if (!flow)
        flow = QSharedPointer<TurnFlow>::create();
    flow->inputFlowValue = count;
    // The count is kept in two places that must agree. For junction 3, period 1 and turn 7, an
    // input of 250 goes into the turn's own record and into the entry (3, 1), 7 here.
    ghJunctionTurnFlows[qMakePair(junction->junctionData->id, mCurrentPeriod)][turn->nTurnningID] =
        count; // keyed by turn id, as the loader keys it
}

void JunctionBuildPathFlowEditor::closeEvent(QCloseEvent* event)
{
    QStringList failed;
    // All junctions are stored, edited or not, and a failure does not stop the loop: the names are
    // collected for a single message.
    for (GJunction* junction : qAsConst(gmJunctions))
        if (!gpJunctionSqlOperate->updateJunction(junction))
            failed << junction->junctionData->name;
    // With -1 no junction counts as selected, so reopening the window shows no turns until one is
    // chosen.
    nLastSelectnJunctionID = -1;
    if (gpScene)
        gpScene->update();
    // An empty ranking is not written, so it does not replace the stored value.
    if (!gmTimeRanking.isEmpty() &&
        !gpJunctionSqlOperate->saveCommonValue(QStringLiteral("TimeRanking"), JunctionSqlOperate::timeRankingText()))
        failed << tr("时间段");
    if (!failed.isEmpty())
        warn(tr("以下内容未能保存：%1\n%2").arg(failed.join(QStringLiteral("、")), gpJunctionSqlOperate->lastError()));
    // The window closes even after a failed save; the user has been told by the warning above.
    event->accept();
}
