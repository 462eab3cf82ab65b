/*
 * Collects result folders, lets the user group the detectors found in them into named data items,
 * and charts one of two measures for these items. The chooser and the Return key both end in
 * useFolder(), which keeps mlFolders and mhShownFolders in step and has the detector table
 * rebuilt. Importing copies detector names into the content table, whose rows are the only store
 * of the data items. The chart button turns that table and the taken folders into a data set and
 * passes it to the view with the summaries. Button slots are bound by object name.
 */
#include "PedestrianTravelChartEditor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "CustomInputDialog.h"
#include "CustomMessageBox.h"
#include "FileHelper.h"
#include "KOVA_MODEL_Words.h"
#include "KOVA_SIMU_Words.h"
#include "KovaDialogService.h"
#include "ResultChartFiles.h"
#include "SelDetectorForChartModel.h"
#include "UiStringTable.h"
#include "VehicleTravelChartEditor.h"

using namespace resultchartfiles;

// The order matters: connectSlotsByName() looks for child widgets by object name, so buildForm()
// must have made and named them before. A slot such as on_deletePushButton_clicked() is bound only
// while a child is named deletePushButton; renaming one side alone leaves the button without
// effect.
PedestrianTravelChartEditor::PedestrianTravelChartEditor(QWidget* parent) : QDialog(parent)
{
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    buildForm();
    setWindowTitle(tr("编辑行人行程时间及延误结果"));
    mpView = new VehicleTravelChartView;
    QMetaObject::connectSlotsByName(this);
}

PedestrianTravelChartEditor::~PedestrianTravelChartEditor()
{
    // The view is created without a parent, so no QObject tree deletes it and the dialog has to.
    delete mpView;
}

// Builds the widgets in code and names the ones the slots depend on. mlFileEdits is filled in
// field order, so index 0 belongs to button 1; the five folder slots and buildDataSet() rely on
// that order.
void PedestrianTravelChartEditor::buildForm()
{
    setObjectName(QStringLiteral("PedestrianTravelChartEditor"));
    resize(815, 615);
    auto* column = new QVBoxLayout(this);

    auto* header = new QFrame(this);
    auto* headerRow = new QHBoxLayout(header);
    auto* heading = new QLabel(tr("行人行程时间及延误结果"), header);
    heading->setFont(QFont(QStringLiteral("黑体"), 12));
    headerRow->addStretch();
    headerRow->addWidget(heading);
    headerRow->addStretch();
    column->addWidget(header);

    auto* choiceRow = new QHBoxLayout;
    auto* folderGroup = new QGroupBox(tr("仿真结果选择"), this);
    auto* folderGrid = new QGridLayout(folderGroup);
    for (int n = 1; n <= 5; ++n) {
        auto* edit = new QLineEdit(folderGroup);
        edit->setObjectName(QStringLiteral("file%1LineEdit").arg(n));
        auto* button = new QPushButton(tr("文件%1").arg(n), folderGroup);
        button->setObjectName(QStringLiteral("SimuResult%1PushButton").arg(n));
        // Return in a path field takes the typed folder; it presses no button of the dialog.
        button->setAutoDefault(false);
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] { useFolder(edit, edit->text().trimmed()); });
        folderGrid->addWidget(edit, n - 1, 0);
        folderGrid->addWidget(button, n - 1, 1);
        mlFileEdits.append(edit);
    }
    choiceRow->addWidget(folderGroup, 1);
    auto* modeGroup = new QGroupBox(tr("绘制数据类型"), this);
    modeGroup->setMinimumWidth(132);
    auto* modeColumn = new QVBoxLayout(modeGroup);
    mpTravelTime = new QRadioButton(tr("平均行程时间"), modeGroup);
    mpTravelTime->setObjectName(QStringLiteral("avgTravelTimeRadioButton"));
    // Radio buttons with the same parent exclude each other, so with one checked from the start
    // exactly one measure is chosen, and buildDataSet() needs to test mpDelay only.
    mpTravelTime->setChecked(true);
    mpDelay = new QRadioButton(tr("平均行人延误"), modeGroup);
    mpDelay->setObjectName(QStringLiteral("avgTravelDelayRadioButton"));
    modeColumn->addWidget(mpTravelTime);
    modeColumn->addWidget(mpDelay);
    modeColumn->addStretch();
    choiceRow->addWidget(modeGroup);
    column->addLayout(choiceRow);

    auto* tablesRow = new QHBoxLayout;
    auto* detectorGroup = new QGroupBox(tr("行程时间计数器列表"), this);
    auto* detectorRow = new QHBoxLayout(detectorGroup);
    mpDetectors = new QTableWidget(0, 2, detectorGroup);
    mpDetectors->setObjectName(QStringLiteral("travelDetectorsTableWidget"));
    mpDetectors->setHorizontalHeaderLabels({tr("名称"), tr("选择")});
    detectorRow->addWidget(mpDetectors);
    auto* buttons = new QVBoxLayout;
    for (const auto& [text, name] : {std::pair<QString, const char*>{tr("导入数据项"), "importPushButton"},
                                     {tr("自动导入"), "autoImportPushButton"},
                                     {tr("删除数据项"), "deletePushButton"}}) {
        auto* button = new QPushButton(text, detectorGroup);
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    detectorRow->addLayout(buttons);
    tablesRow->addWidget(detectorGroup, 1);
    auto* contentGroup = new QGroupBox(tr("绘制内容"), this);
    auto* contentRow = new QHBoxLayout(contentGroup);
    mpContent = new QTableWidget(0, 2, contentGroup);
    mpContent->setObjectName(QStringLiteral("contentTableWidget"));
    mpContent->setHorizontalHeaderLabels({tr("新建列"), tr("序列名称")});
    contentRow->addWidget(mpContent);
    tablesRow->addWidget(contentGroup, 1);
    column->addLayout(tablesRow, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* chart = new QPushButton(tr("图表"), this);
    chart->setObjectName(QStringLiteral("chartPushButton"));
    auto* close = new QPushButton(tr("关闭"), this);
    close->setObjectName(QStringLiteral("closePushButton"));
    chart->setAutoDefault(false);
    close->setAutoDefault(false);
    bottom->addWidget(chart);
    bottom->addWidget(close);
    column->addLayout(bottom);
}

// Clearing a line edit does not emit returnPressed, so useFolder() does not run here and the
// folder list, the field map and the keys have to be emptied by hand. The measure chosen last
// stays checked. Returns the result of exec(), which is Accepted after the close button.
int PedestrianTravelChartEditor::openWindow()
{
    for (QLineEdit* edit : mlFileEdits)
        edit->clear();
    mlFolders.clear();
    mhShownFolders.clear();
    mlKeys.clear();
    mSummaries.clear();
    mpContent->clearContents();
    mpContent->setRowCount(0);
    mpDetectors->clearContents();
    mpDetectors->setRowCount(0);
    return exec();
}

void PedestrianTravelChartEditor::on_SimuResult1PushButton_clicked()
{
    selectFolder(mlFileEdits.at(0));
}
void PedestrianTravelChartEditor::on_SimuResult2PushButton_clicked()
{
    selectFolder(mlFileEdits.at(1));
}
void PedestrianTravelChartEditor::on_SimuResult3PushButton_clicked()
{
    selectFolder(mlFileEdits.at(2));
}
void PedestrianTravelChartEditor::on_SimuResult4PushButton_clicked()
{
    selectFolder(mlFileEdits.at(3));
}
void PedestrianTravelChartEditor::on_SimuResult5PushButton_clicked()
{
    selectFolder(mlFileEdits.at(4));
}

void PedestrianTravelChartEditor::selectFolder(QLineEdit* edit)
{
    const QString folder = KovaDialogService::instance()->getExistingDirectory(
        this, UiStringTable[UiText::ChooseResultFolder], FileHelper::simuResultRoot(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // A cancelled chooser changes nothing, a typed path included.
    if (!folder.isEmpty())
        useFolder(edit, folder);
}

// Every change of a field's folder passes through here. A refused folder leaves mlFolders,
// mhShownFolders and the detector table as they were, so the text shown in a field may differ from
// the folder it has taken; mhShownFolders is the one to read.
void PedestrianTravelChartEditor::useFolder(QLineEdit* edit, const QString& folder)
{
    if (folder.isEmpty()) {
        // An emptied path field gives its folder up.
        mlFolders.removeAll(mhShownFolders.value(edit));
        // The map entry goes after the list entry, because the line above still needs it to know
        // which folder to remove.
        mhShownFolders.remove(edit);
        rescanDetectors();
        return;
    }
    // Every pedestrian travel-time file name holds the vehicles' word too.
    if (!anyContains(csvFiles(folder), bareWord(gSimuWords.mTravelAggrFilePrefix))) {
        KovaDialogService::instance()->warning(this, UiStringTable[UiText::PromptTitle],
                                               tr("所选文件夹没有行程时间数据"));
        return;
    }
    // A folder held by another field is not taken twice. The second test lets a field take its own
    // folder again, which reads the files anew and refreshes the detector table.
    if (mlFolders.contains(folder) && mhShownFolders.value(edit) != folder)
        return;
    // The former folder leaves only now that the new one has passed. With mlFolders A, C and the
    // field of A taking B, the list becomes C, B: it follows the order of taking, not of the
    // fields. A field without a folder yields an empty string, which is never in the list.
    mlFolders.removeAll(mhShownFolders.value(edit));
    mlFolders.append(folder);
    mhShownFolders.insert(edit, folder);
    edit->setText(folder);
    rescanDetectors();
}

// The keys are built from nothing each time, so detectors found only in a folder given up
// disappear. Data items already in the content table are not touched.
void PedestrianTravelChartEditor::rescanDetectors()
{
    mlKeys.clear();
    for (const QString& folder : mlFolders)
        scanFolderDetectors(folder);
    fillDetectorTable();
}

// Adds only keys that are not yet listed, keeping the order of first appearance: if one folder
// yields a, b and the next b, c, the list is a, b, c.
void PedestrianTravelChartEditor::scanFolderDetectors(const QString& folder)
{
    for (const QString& key : keysOf(csvFiles(folder), bareWord(gModelWords.mPedestrian010)))
        if (!mlKeys.contains(key))
            mlKeys.append(key);
}

// Makes new, unchecked boxes for all rows, so ticks set before a rescan are lost. The box is a
// cell widget, not an item's check state, and readers must fetch it through cellWidget().
void PedestrianTravelChartEditor::fillDetectorTable()
{
    mpDetectors->clearContents();
    mpDetectors->setRowCount(mlKeys.size());
    for (int row = 0; row < mlKeys.size(); ++row) {
        mpDetectors->setItem(row, 0, new QTableWidgetItem(DetectorForChartRow::fromKey(mlKeys.at(row)).name));
        mpDetectors->setCellWidget(row, 1, new QCheckBox(mpDetectors));
    }
}

// The comparison is exact and case-sensitive. A row whose first cell has no item is passed over.
int PedestrianTravelChartEditor::contentRowOf(const QString& label) const
{
    for (int row = 0; row < mpContent->rowCount(); ++row)
        if (mpContent->item(row, 0) && mpContent->item(row, 0)->text() == label)
            return row;
    return -1;
}

// Joins the ticked detectors into one data item, named after the first of them in table order:
// ticking A and C gives the label A and the names A,C. With nothing ticked it does nothing.
void PedestrianTravelChartEditor::on_importPushButton_clicked()
{
    QStringList names;
    for (int row = 0; row < mpDetectors->rowCount(); ++row) {
        auto* box = qobject_cast<QCheckBox*>(mpDetectors->cellWidget(row, 1));
        if (box && box->isChecked() && mpDetectors->item(row, 0))
            names.append(mpDetectors->item(row, 0)->text());
    }
    if (names.isEmpty())
        return;
    QString label = names.first();
    // Repeats until the label is free, since the new name may be taken as well. Answering No or
    // cancelling the input ends the import with no row added and the ticks kept.
    while (contentRowOf(label) >= 0) {
        if (CustomMessageBox::ask(UiStringTable[UiText::ChartRenamePromptTitle],
                                  UiStringTable[UiText::ChartNameTakenAskRename].arg(label),
                                  QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
            return;
        // The process-wide prompt, without a parent: a parent would take it along when it goes.
        CustomInputDialog* input = CustomInputDialog::instance();
        input->setWindowTitle(UiStringTable[UiText::ChartInputPromptTitle]);
        input->setPromptAndText(UiStringTable[UiText::ChartRename], label);
        if (input->exec() != QDialog::Accepted)
            return;
        label = input->text();
    }
    const int row = mpContent->rowCount();
    mpContent->insertRow(row);
    mpContent->setItem(row, 0, new QTableWidgetItem(label));
    mpContent->setItem(row, 1, new QTableWidgetItem(names.join(QLatin1Char(','))));
    // The boxes are cleared only after the row is in, ready for picking the next item.
    for (int r = 0; r < mpDetectors->rowCount(); ++r)
        if (auto* box = qobject_cast<QCheckBox*>(mpDetectors->cellWidget(r, 1)))
            box->setChecked(false);
}

// Makes one data item per run of neighbouring detector rows that share a name stem, whatever boxes
// are ticked. The stem becomes the label.
void PedestrianTravelChartEditor::on_autoImportPushButton_clicked()
{
    if (mpDetectors->rowCount() == 0) {
        KovaDialogService::instance()->information(this, UiStringTable[UiText::PromptTitle],
                                                   tr("请先选择含有行人行程时间检测器数据的仿真结果文件夹"));
        return;
    }
    QList<QPair<QString, QStringList>> runs;
    for (int row = 0; row < mpDetectors->rowCount(); ++row) {
        const QString name = mpDetectors->item(row, 0) ? mpDetectors->item(row, 0)->text() : QString();
        const QString stem = SelDetectorForChartModel::nameStem(name);
        // Only the last run is compared, so a run ends as soon as the stem changes. The isEmpty()
        // test comes first because last() must not be called on an empty list.
        if (runs.isEmpty() || runs.last().first != stem)
            runs.append({stem, {}});
        runs.last().second.append(name);
    }
    for (const auto& run : runs) {
        const QString joined = run.second.join(QLatin1Char(','));
        const int found = contentRowOf(run.first);
        // An item already labelled with the stem gets its names replaced, so pressing the button
        // again updates rows instead of adding duplicates.
        if (found >= 0) {
            mpContent->setItem(found, 1, new QTableWidgetItem(joined));
            continue;
        }
        const int row = mpContent->rowCount();
        mpContent->insertRow(row);
        mpContent->setItem(row, 0, new QTableWidgetItem(run.first));
        mpContent->setItem(row, 1, new QTableWidgetItem(joined));
    }
}

void PedestrianTravelChartEditor::on_deletePushButton_clicked()
{
    QList<int> rows;
    // A row with both cells selected appears twice among the indexes, but must be removed once
    // only.
    for (const QModelIndex& index : mpContent->selectionModel()->selectedIndexes())
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
    // Rows go from the bottom up, because removing one shifts those below it: with 1 and 3
    // selected, removing 1 first would turn row 3 into row 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        mpContent->removeRow(row);
}

// Reads the content table as it stands now, so labels and names edited in the cells count. Without
// folders the set has no series but still carries its title and unit.
ChartDataSet PedestrianTravelChartEditor::buildDataSet()
{
    mSummaries.clear();
    const int measure =
        mpDelay->isChecked() ? VehicleTravelChartEditor::MeanDelay : VehicleTravelChartEditor::MeanTravelTime;
    QList<ChartDataItem> items;
    for (int row = 0; row < mpContent->rowCount(); ++row) {
        ChartDataItem item;
        item.label = mpContent->item(row, 0) ? mpContent->item(row, 0)->text() : QString();
        // Splitting A,B gives two names; splitting an empty text gives one empty name, not an
        // empty list.
        item.names = (mpContent->item(row, 1) ? mpContent->item(row, 1)->text() : QString()).split(QLatin1Char(','));
        items.append(item);
    }
    QList<ChartSeries> list;
    // The folders taken, in field order (a typed path counts once Return took it).
    for (QLineEdit* edit : mlFileEdits)
        if (!mhShownFolders.value(edit).isEmpty())
            list.append(VehicleTravelChartEditor::buildFolderSeries(mhShownFolders.value(edit), items, measure, true,
                                                                    &mSummaries));
    ChartDataSet set;
    set.setSeries(list);
    set.title = measure == VehicleTravelChartEditor::MeanDelay ? mpDelay->text() : mpTravelTime->text();
    set.unit = QStringLiteral("s");
    return set;
}

void PedestrianTravelChartEditor::on_chartPushButton_clicked()
{
    // The set is built in a statement of its own because that also refills mSummaries, passed
    // below; within a single call the order of evaluating the arguments would not be fixed.
    const ChartDataSet set = buildDataSet();
    mpView->showDataSet(set, mSummaries, true);
}

void PedestrianTravelChartEditor::on_closePushButton_clicked()
{
    accept();
}
