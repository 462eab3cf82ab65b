/*
 * Builds the result dialog in code and turns result folders into the input of the chart window. A
 * chosen folder goes to mImport, whose data items fill the check list; an import button then
 * splits the item names into series and marks their turns in mhSelectedTurns. The chart button
 * drops the results of unmarked turns, has the rest aggregated and hands the junctions, indicator,
 * grouping and series names to mpChartWidget. The steps therefore run in the order folder, import,
 * chart, and without a series the chart button does nothing. mFilling is set while a table is
 * refilled, so that its own changes are not taken for the user's.
 */
#include "JunctionEvaluationResultEditor.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "CheckBoxDelegate.h"
#include "FileHelper.h"
#include "GJunction.h"
#include "JunctionAlgorithm.h"
#include "JunctionEvaluationResultWidget.h"
#include "JunctionFormWidgets.h"
#include "JunctionRecords.h"
#include "KOVA_MODEL_Words.h"
#include "KovaDialogService.h"
#include "KovaReadOnlyField.h"

namespace {
QGroupBox* namedGroup(const char* objectName, const QString& title, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QLatin1String(objectName));
    return group;
}
} // namespace

// The item model is a child of this widget and goes with it. The chart widget is made without a
// parent, so it is a window of its own and the unique_ptr alone frees it.
JunctionEvaluationResultEditor::JunctionEvaluationResultEditor(QWidget* parent)
    : QWidget(parent), mpDataItemModel(new QStandardItemModel(this)),
      mpChartWidget(std::make_unique<JunctionEvaluationResultWidget>())
{
    setObjectName(QStringLiteral("JunctionEvaluationResultEditor"));
    resize(791, 625);
    setWindowTitle(gModelWords.mJunction184);
    setWindowIcon(QIcon(QStringLiteral(":/JunctionModel/resource/junction.svg")));
    // A result window left open does not keep the application running once its other windows are
    // closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    mpDataItemModel->setHorizontalHeaderLabels({tr("名称"), tr("选择")});

    auto* grid = new QGridLayout(this);
    auto* titleFrame = new QFrame(this);
    titleFrame->setObjectName(QStringLiteral("frame"));
    auto* titleRow = new QHBoxLayout(titleFrame);
    auto* title = new QLabel(tr("节点评价结果"), titleFrame);
    title->setObjectName(QStringLiteral("label"));
    title->setFont(QFont(QStringLiteral("黑体"), 12));
    // As low as the heading allows, and never lower: a 12-point heading does not fit 29 pixels
    // with the layout's margins.
    titleRow->setContentsMargins(11, 2, 11, 2);
    // The 4 is the sum of the top and bottom margins set above, 2 + 2: a heading 30 pixels high
    // gets a frame of 34, one of 20 pixels gets 29.
    titleFrame->setMaximumHeight(std::max(29, title->sizeHint().height() + 4));
    titleRow->addStretch();
    titleRow->addWidget(title);
    titleRow->addStretch();
    grid->addWidget(titleFrame, 0, 0, 1, 2);

    QGroupBox* folders = namedGroup("groupBox", tr("仿真结果选择"), this);
    auto* folderGrid = new QGridLayout(folders);
    for (int i = 0; i < 5; ++i) {
        mpFolders[i] = new QLineEdit(folders);
        mpFolders[i]->setObjectName(QStringLiteral("leFile%1").arg(i + 1));
        // Chosen with the button beside it only.
        kovaShowChosenFolder(mpFolders[i], tr("点击“文件%1”选择仿真结果文件夹").arg(i + 1));
        folderGrid->addWidget(mpFolders[i], i, 0);
        QPushButton* choose = junctionFormButton("", tr("文件%1").arg(i + 1), folders);
        choose->setObjectName(QStringLiteral("btnSimuResult%1").arg(i + 1));
        folderGrid->addWidget(choose, i, 1);
        // The array counts from 0 but slots count from 1, as on the button labels;
        // selectSimuResult subtracts the 1 again. i is captured by value because the loop variable
        // is gone when the click comes.
        connect(choose, &QPushButton::clicked, this, [this, i] { selectSimuResult(i + 1); });
    }
    grid->addWidget(folders, 1, 0);

    QGroupBox* kinds = namedGroup("groupBox_2", tr("绘制数据类型"), this);
    auto* kindColumn = new QVBoxLayout(kinds);
    // One radio button. indicator is the number handed to the chart window, which uses it as the
    // key into each result's hCumulative, so it must match the keys used there and not the
    // position in the list.
    struct Kind
    {
        const char* objectName;
        const char* text;
        int indicator;
    };
    const Kind kindRows[] = {{"rbtnSpeedPerVeh", "平均车速", 8},
                             {"rbtnMaxQueueCarNum", "平均排队车辆数", 7},
                             {"rbtnVolume", "流量", 1},
                             {"rbtnMaxQueueMeter", "平均最大排队长度", 2},
                             {"rbtnCarDelayPerVeh", "车均延误时间", 3},
                             {"rbtnStopsPerVeh", "平均停车次数", 4}};
    for (const Kind& kind : kindRows) {
        auto* radio = new QRadioButton(tr(kind.text), kinds);
        radio->setObjectName(QLatin1String(kind.objectName));
        // Checked before the connection below exists, so no signal sets mnIndicator here. The
        // button checked first has to agree with the member's initial value, 1.
        radio->setChecked(kind.indicator == 1);
        kindColumn->addWidget(radio);
        const int id = kind.indicator;
        // A change of choice emits toggled twice, once for the button going off and once for the
        // one going on; only the second may write the indicator.
        connect(radio, &QRadioButton::toggled, this, [this, id](bool on) {
            if (on)
                mnIndicator = id;
        });
    }
    grid->addWidget(kinds, 1, 1);

    QGroupBox* list = namedGroup("groupBox_3", tr("节点评价结果列表"), this);
    auto* listRow = new QHBoxLayout(list);
    mpDataItemView = junctionFormTable("tvGJunctionTurnList", list);
    mpDataItemView->setModel(mpDataItemModel);
    mpDataItemView->setColumnWidth(0, 180);
    mpDataItemView->setColumnWidth(1, 50);
    // The check marks alone choose items in this list; a row selection would have no effect on any
    // button.
    mpDataItemView->setSelectionMode(QAbstractItemView::NoSelection);
    // The view does not take ownership of a delegate, so the dialog is its parent and deletes it.
    mpDataItemView->setItemDelegateForColumn(1, new CheckBoxDelegate(this));
    listRow->addWidget(mpDataItemView);
    auto* listButtons = new QVBoxLayout();
    // This button stands beside the item list, but deleteSelected works on the selected rows of
    // the content table on the right.
    QPushButton* remove = junctionFormButton("btnDelete", tr("删除数据项"), list);
    listButtons->addWidget(remove);
    QGroupBox* automatic = namedGroup("groupBox_5", tr(" 自动导入"), list);
    auto* automaticColumn = new QVBoxLayout(automatic);
    const std::pair<const char*, const char*> imports[] = {{"btnImportByTurn", "按流向导入"},
                                                           {"btnImportByLink", "按路段导入"},
                                                           {"btnImportByJunction", "按节点导入"},
                                                           {"btnSelectImport", "导入数据项"}};
    // Parallel to imports: the mode at an index belongs to the button at the same index, so both
    // arrays must be changed together.
    const ImportBy modes[] = {ByTurn, ByLink, ByJunction, ByHand};
    for (int i = 0; i < 4; ++i) {
        QPushButton* button = junctionFormButton(imports[i].first, tr(imports[i].second), automatic);
        automaticColumn->addWidget(button);
        const ImportBy by = modes[i];
        connect(button, &QPushButton::clicked, this, [this, by] { importContent(by); });
    }
    listButtons->addWidget(automatic);
    listRow->addLayout(listButtons);
    grid->addWidget(list, 2, 0);

    QGroupBox* content = namedGroup("groupBox_4", tr("绘制内容"), this);
    auto* contentRow = new QHBoxLayout(content);
    mpContent = new QTableWidget(0, 2, content);
    mpContent->setObjectName(QStringLiteral("twContent"));
    mpContent->setHorizontalHeaderLabels({tr("数据项名称"), tr("序列名称")});
    contentRow->addWidget(mpContent);
    grid->addWidget(content, 2, 1);
    grid->setColumnStretch(1, 5);

    auto* buttonFrame = new QFrame(this);
    buttonFrame->setObjectName(QStringLiteral("frame_2"));
    auto* buttonRow = new QHBoxLayout(buttonFrame);
    buttonRow->addStretch();
    QPushButton* chart = junctionFormButton("btnSure", tr("图表"), buttonFrame);
    QPushButton* closeButton = junctionFormButton("btnCancel", tr("关闭"), buttonFrame);
    buttonRow->addWidget(chart);
    buttonRow->addWidget(closeButton);
    grid->addWidget(buttonFrame, 3, 0, 1, 2);

    connect(remove, &QPushButton::clicked, this, &JunctionEvaluationResultEditor::deleteSelected);
    connect(chart, &QPushButton::clicked, this, &JunctionEvaluationResultEditor::openChartViewWindow);
    connect(closeButton, &QPushButton::clicked, this, &JunctionEvaluationResultEditor::closeWindow);
    connect(mpContent, &QTableWidget::itemChanged, this, &JunctionEvaluationResultEditor::onKeyItemChanged);
    // Carries a click on a check box into mhDataItemChecked, the store importContent reads for an
    // import by hand. The item's name in column 0 of the same row is the key.
    connect(mpDataItemModel, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (mFilling || item->column() != 1)
            return;
        mhDataItemChecked[mpDataItemModel->item(item->row(), 0)->text()] = item->checkState() == Qt::Checked;
    });
}

// Defined here and not in the header because the unique_ptr needs the complete
// JunctionEvaluationResultWidget to delete it, and the header only declares that class.
JunctionEvaluationResultEditor::~JunctionEvaluationResultEditor() = default;

void JunctionEvaluationResultEditor::openWindow()
{
    show();
    raise();
}

void JunctionEvaluationResultEditor::closeWindow()
{
    close();
}

// A filled slot is only emptied by a click; choosing another folder for it takes a second click. A
// slot number outside 1 to 5 is ignored, which keeps the index into mpFolders valid.
void JunctionEvaluationResultEditor::selectSimuResult(int slot)
{
    if (slot < 1 || slot > 5)
        return;
    QLineEdit* edit = mpFolders[slot - 1];
    KovaDialogService* dialogs = KovaDialogService::instance();
    if (!edit->text().isEmpty()) {
        if (dialogs->question(this, tr("提示"), tr("是否放弃？")) != QMessageBox::Yes)
            return;
        // Copied before the edit is cleared, since the text is the only record of which folder
        // this slot holds.
        const QString folder = edit->text();
        edit->clear();
        mImport.releaseFolder(folder);
        fillDataItemList();
        return;
    }
    // Where the junction model writes its runs' folders, once there is one; the base folder before.
    const QString junctionRuns = FileHelper::appDir() + QStringLiteral("/SimuResult(Junction)");
    const QString start = QDir(junctionRuns).exists() ? junctionRuns : FileHelper::appDir();
    const QString chosen = dialogs->getExistingDirectory(this, gModelWords.mJunction185, start,
                                                         QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (chosen.isEmpty())
        return;
    // A path typed in the chooser may end in a separator or hold "." parts: the same folder is
    // the same slot's.
    const QString folder = QDir::cleanPath(chosen);
    if (mImport.resultFolders().contains(folder)) {
        for (int other = 0; other < 5; ++other)
            if (mpFolders[other]->text() == folder)
                dialogs->information(this, tr("提示"), tr("所选文件夹已在“文件%1”中").arg(other + 1));
        return;
    }
    // When the import refuses the folder, the slot stays empty and the present series are kept.
    if (!mImport.addFolder(folder))
        return;
    edit->setText(folder);
    // Series made from the earlier items no longer fit the new ones. With mhSeriesItems empty, the
    // chart button does nothing until an import button has been pressed again.
    mhSelectedTurns.clear();
    mhSeriesItems.clear();
    fillDataItemList();
}

// Rebuilds the list from mImport. The marks live in mhDataItemChecked and not in the model, and
// entries are not removed from it, so an item that disappears with its folder and comes back later
// has its old mark again.
void JunctionEvaluationResultEditor::fillDataItemList()
{
    mFilling = true;
    mpDataItemModel->setRowCount(0);
    for (const QString& name : mImport.dataItems()) {
        auto* label = new QStandardItem(name);
        // Not editable: the text is the key under which the check mark is stored.
        label->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        auto* check = new QStandardItem();
        check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        if (!mhDataItemChecked.contains(name))
            mhDataItemChecked.insert(name, false);
        check->setCheckState(mhDataItemChecked.value(name) ? Qt::Checked : Qt::Unchecked);
        mpDataItemModel->appendRow({label, check});
    }
    mFilling = false;
}

// Builds the series from scratch on each press, so a second import replaces the first and any
// renaming is lost. Each known turn gets an entry in mhSelectedTurns, and only those that end up
// in a series are set to true.
void JunctionEvaluationResultEditor::importContent(ImportBy by)
{
    if (mImport.resultFolders().isEmpty()) {
        KovaDialogService::instance()->information(this, tr("提示"),
                                                   tr("请先用“文件1”至“文件5”选择节点仿真结果文件夹，再导入数据项"));
        return;
    }
    mhSeriesItems.clear();
    mhSelectedTurns.clear();
    mhSeriesNames.clear();
    // ByHand is not stored as a mode, because the chart window knows only the groupings 1 to 3,
    // whose numbers equal those of the ImportBy values.
    if (by != ByHand)
        mnImportMode = by;
    // Splits a name into junction, compass direction, movement and ID. "A_东左转(ID7)" gives "A", "东"
    // and "左转", hence the key "A_东左转" by turn, "A_东" by link and "A" by junction. The first group
    // is greedy, so a junction name may itself contain underscores.
    static const QRegularExpression pattern(QStringLiteral("^(.+)_([东南西北])(.+)\\(ID\\d+\\)$"));
    const QHash<QString, QPair<int, int>>& keys = mImport.dataItemKeys();
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        // Entered as not selected first, so that an item skipped below still has a definite state.
        // A name that does not match the pattern stays out in each mode, by hand too.
        mhSelectedTurns.insert(it.value(), false);
        const QRegularExpressionMatch match = pattern.match(it.key());
        if (!match.hasMatch())
            continue;
        QString key;
        switch (by) {
        case ByTurn:
            key = match.captured(1) + QLatin1Char('_') + match.captured(2) + match.captured(3);
            break;
        case ByLink:
            key = match.captured(1) + QLatin1Char('_') + match.captured(2);
            break;
        case ByJunction:
            key = match.captured(1);
            break;
        // Each checked item becomes a series of its own under its full name, ID included; an
        // unchecked one leaves the key empty and is skipped.
        case ByHand:
            if (mhDataItemChecked.value(it.key()))
                key = it.key();
            break;
        }
        if (key.isEmpty())
            continue;
        // Items picked by hand are single turns, so they are charted by turn. With nothing checked
        // this line is not reached and the earlier mode remains.
        if (by == ByHand)
            mnImportMode = ByTurn;
        mhSelectedTurns.insert(it.value(), true);
        // Items with the same key gather in one list: by link, "A_东左转(ID7)" and "A_东直行(ID8)" both
        // go under "A_东".
        mhSeriesItems[key].append(it.key());
        mhSeriesNames.insert(key, key);
    }
    fillContent();
}

void JunctionEvaluationResultEditor::fillContent()
{
    mFilling = true;
    mpContent->setRowCount(0);
    for (auto it = mhSeriesItems.cbegin(); it != mhSeriesItems.cend(); ++it) {
        const int row = mpContent->rowCount();
        mpContent->insertRow(row);
        auto* name = new QTableWidgetItem(mhSeriesNames.value(it.key()));
        // The key travels with the cell, so onKeyItemChanged can still find the series after the
        // visible name has been edited.
        name->setData(Qt::UserRole, it.key());
        name->setFlags(name->flags() | Qt::ItemIsEditable);
        mpContent->setItem(row, 0, name);
        const QString joined = it.value().join(QStringLiteral(", "));
        auto* items = new QTableWidgetItem(joined);
        items->setFlags(items->flags() & ~Qt::ItemIsEditable);
        items->setToolTip(joined);
        items->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        mpContent->setItem(row, 1, items);
    }
    mpContent->resizeColumnsToContents();
    // A series by junction may join many item names; the width is capped and the tool tip shows
    // the whole text. Row heights are computed afterwards because wrapped text depends on the
    // final width.
    if (mpContent->columnWidth(1) > 400)
        mpContent->setColumnWidth(1, 400);
    mpContent->resizeRowsToContents();
    mFilling = false;
}

// Stores the new display name under the unchanged key. Column 1 is read-only and is ignored here.
void JunctionEvaluationResultEditor::onKeyItemChanged(QTableWidgetItem* item)
{
    if (mFilling || !item || item->column() != 0)
        return;
    mhSeriesNames.insert(item->data(Qt::UserRole).toString(), item->text());
}

void JunctionEvaluationResultEditor::deleteSelected()
{
    QList<int> rows;
    // Both cells of a row may be selected, so each row number is taken once; removing it twice
    // would delete a neighbour.
    for (const QTableWidgetItem* item : mpContent->selectedItems())
        if (!rows.contains(item->row()))
            rows.append(item->row());
    // Highest row first, because a removal moves the rows below it up: with rows 1 and 3 selected,
    // taking 1 first would turn 3 into 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    QStringList names;
    for (int row : qAsConst(rows)) {
        // The text has to be read before removeRow, which deletes the cell items.
        names.append(mpContent->item(row, 0) ? mpContent->item(row, 0)->text() : QString());
        mpContent->removeRow(row);
    }
    for (const QString& name : qAsConst(names)) {
        mhSeriesItems.remove(name);
        if (mImport.dataItemKeys().contains(name))
            mhSelectedTurns.insert(mImport.dataItemKeys().value(name), false);
    }
    mpContent->clearSelection();
    mpContent->viewport()->update();
}

void JunctionEvaluationResultEditor::openChartViewWindow()
{
    if (mhSeriesItems.isEmpty())
        return;
    for (GJunction* junction : mImport.junctions()) {
        // A turn without an entry counts as not selected, since value() then answers false. The
        // results are dropped before the aggregation below, so that it runs on the selected turns
        // only.
        for (const auto& turn : qAsConst(junction->junctionData->mTurnConnectors))
            if (!mhSelectedTurns.value({junction->junctionData->id, turn->nTurnningID}))
                turn->turnResult.reset();
        if (gpJunctionAlgorithm)
            gpJunctionAlgorithm->aggregateTurnCumulatives(junction);
    }
    mpChartWidget->showResults(mImport.junctions(), mnIndicator, mnImportMode, mImport.networkName(), mhSeriesNames);
}
