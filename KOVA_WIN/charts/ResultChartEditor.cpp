/*
 * Provides the common window of the result chart editors: a Form supplies the texts, the measures
 * and the file words, and the code here does the folder, detector and data item handling.
 * buildForm() must run once before the other methods, as it creates the widgets they use. A chosen
 * folder is checked, stored in its slot and in mlFolders, and all folders are then rescanned into
 * mlKeys and the detector model. ChartEditHelper moves detectors into the content table, which
 * dataItems() reads back for the chart.
 */
#include "ResultChartEditor.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ChartEditHelper.h"
#include "FileHelper.h"
#include "KovaDialogService.h"
#include "KovaReadOnlyField.h"
#include "KovaWinGlobals.h"
#include "ResultChartFiles.h"
#include "SelDetectorForChartModel.h"
#include "UiStringTable.h"

ResultChartEditor::ResultChartEditor(QWidget* parent) : QMainWindow(parent) {}

ResultChartEditor::~ResultChartEditor() = default;

// The form is kept in mForm because folder checks and scans need its words and message later. A
// second call would append further fields and radio buttons to the lists, shifting the meaning of
// slots and measures.
void ResultChartEditor::buildForm(const Form& form)
{
    mForm = form;
    setWindowTitle(form.windowTitle);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    // Modality has to be set before the window is shown; on a visible window it takes effect only
    // after hiding and showing it again.
    setAttribute(Qt::WA_ShowModal, true);
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowMaximizeButtonHint);
    // The size shrinks as the scaling grows: at 1.25 the window is 600 by 472.
    resize(int(750 / gScreenScaling), int(590 / gScreenScaling));

    auto* central = new QWidget(this);
    central->setObjectName(form.formName);
    setCentralWidget(central);
    auto* column = new QVBoxLayout(central);

    // 1. Header.
    auto* header = new QFrame(central);
    auto* headerRow = new QHBoxLayout(header);
    auto* heading = new QLabel(form.heading, header);
    heading->setObjectName(QStringLiteral("lblTitle"));
    heading->setFont(QFont(QStringLiteral("黑体"), 12));
    heading->setAlignment(Qt::AlignCenter);
    // The frame is kept low, but never lower than its heading: the layout's margins would leave
    // the heading a few pixels and clip it.
    headerRow->setContentsMargins(0, 0, 0, 0);
    header->setMaximumHeight(std::max(29, heading->sizeHint().height()));
    headerRow->addStretch();
    headerRow->addWidget(heading);
    headerRow->addStretch();
    // The stretch factors 10, 35, 60 and 5 share out the height in proportion, but the header
    // stops growing at the maximum height set above.
    column->addWidget(header, 10);

    // 2. Result folder slots and the measures.
    auto* choiceRow = new QHBoxLayout;
    auto* folderGroup = new QGroupBox(tr("仿真结果选择"), central);
    auto* folderGrid = new QGridLayout(folderGroup);
    for (int n = 1; n <= 5; ++n) {
        auto* edit = new QLineEdit(folderGroup);
        edit->setObjectName(QStringLiteral("leFile%1").arg(n));
        // The folder comes from its button only: the field neither takes the focus nor looks as
        // if it could be typed into, and says where the folder is chosen.
        kovaShowChosenFolder(edit, tr("点击“文件%1”选择仿真结果文件夹").arg(n));
        auto* button = new QToolButton(folderGroup);
        // The last digit of this name is the slot number that selectSimuResult() reads, so it has
        // to match the field appended in the same pass. One digit is all that is read: a name
        // ending in 10 would give 0.
        button->setObjectName(QStringLiteral("btnSimuResult%1").arg(n));
        button->setText(tr("文件%1").arg(n));
        folderGrid->addWidget(edit, n - 1, 0);
        folderGrid->addWidget(button, n - 1, 1);
        mlFileEdits.append(edit);
        connect(button, &QToolButton::clicked, this, &ResultChartEditor::selectSimuResult);
    }
    choiceRow->addWidget(folderGroup, 1);
    auto* measureGroup = new QGroupBox(tr("绘制数据类型"), central);
    if (form.measureMinimumWidth > 0)
        measureGroup->setMinimumWidth(form.measureMinimumWidth);
    auto* measureColumn = new QVBoxLayout(measureGroup);
    for (int i = 0; i < form.measures.size(); ++i) {
        auto* radio = new QRadioButton(form.measures.at(i), measureGroup);
        radio->setObjectName(QStringLiteral("rdbtn%1").arg(i + 1));
        // The first measure is the default. The position in form.measures is the index that
        // checkedMeasure() returns, so reordering the measures changes what an index means.
        radio->setChecked(i == 0);
        measureColumn->addWidget(radio);
        mlMeasures.append(radio);
    }
    measureColumn->addStretch();
    choiceRow->addWidget(measureGroup);
    column->addLayout(choiceRow, 35);

    // 3. Detector table and data items.
    auto* tablesRow = new QHBoxLayout;
    auto* detectorGroup = new QGroupBox(form.detectorGroup, central);
    auto* detectorRow = new QHBoxLayout(detectorGroup);
    mpModel = new SelDetectorForChartModel(this);
    mpDetectorView = new QTableView(detectorGroup);
    mpDetectorView->setObjectName(form.detectorViewName);
    mpDetectorView->setModel(mpModel);
    detectorRow->addWidget(mpDetectorView);
    mpDetectorButtons = new QVBoxLayout;
    auto addButton = [&](QVBoxLayout* layout, const QString& text, const char* name, QWidget* parent) {
        auto* button = new QPushButton(text, parent);
        button->setObjectName(QLatin1String(name));
        layout->addWidget(button);
        return button;
    };
    connect(addButton(mpDetectorButtons, tr("导入数据项"), "btnSelect", detectorGroup), &QPushButton::clicked, this,
            &ResultChartEditor::selectDetectorCounter);
    connect(addButton(mpDetectorButtons, tr("自动导入"), "btnImport", detectorGroup), &QPushButton::clicked, this,
            &ResultChartEditor::importContent);
    connect(addButton(mpDetectorButtons, tr("删除数据项"), "btnDelete", detectorGroup), &QPushButton::clicked, this,
            &ResultChartEditor::deleteSelected);
    mpDetectorButtons->addStretch();
    detectorRow->addLayout(mpDetectorButtons);
    tablesRow->addWidget(detectorGroup, 1);

    auto* contentGroup = new QGroupBox(tr("绘制内容"), central);
    auto* contentRow = new QHBoxLayout(contentGroup);
    mpContent = new QTableWidget(0, 2, contentGroup);
    mpContent->setObjectName(QStringLiteral("twContent"));
    mpContent->setHorizontalHeaderLabels({tr("数据项名称"), tr("序列名称")});
    contentRow->addWidget(mpContent);
    mpContentButtons = new QVBoxLayout;
    contentRow->addLayout(mpContentButtons);
    tablesRow->addWidget(contentGroup, 1);
    column->addLayout(tablesRow, 60);

    // 4. Buttons.
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    auto* sure = new QPushButton(tr("图表"), central);
    sure->setObjectName(QStringLiteral("btnSure"));
    auto* cancel = new QPushButton(tr("关闭"), central);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttonRow->addWidget(sure);
    buttonRow->addWidget(cancel);
    column->addLayout(buttonRow, 5);
    connect(sure, &QPushButton::clicked, this, &ResultChartEditor::showChart);
    connect(cancel, &QPushButton::clicked, this, &ResultChartEditor::closeWindow);

    // The helper is given the model and both tables, so it can only be made once they exist.
    mpHelper = new ChartEditHelper(mpModel, mpDetectorView, mpContent, this);

    mpDetectorView->setColumnWidth(0, 180);
    mpDetectorView->setColumnWidth(1, 50);
    mpContent->setColumnWidth(0, 100);
    mpContent->setColumnWidth(1, 240);
    // These widths replace the ones just set. The minimum keeps the window from being made
    // narrower than the width it starts with.
    if (windowsInOtherLanguage()) {
        setMinimumWidth(int(750 / gScreenScaling));
        for (int c = 0; c < 2; ++c) {
            mpDetectorView->setColumnWidth(c, 120);
            mpContent->setColumnWidth(c, 120);
        }
    }
    // Comes after all width settings, which would otherwise undo the fitting.
    ChartEditHelper::fitHeadings(mpDetectorView);
    ChartEditHelper::fitHeadings(mpContent);
}

// Turns each content row into a data item, in table order. A cell that was never filled has no
// item and counts as empty text; an empty names cell gives a list with one empty name, while A,B
// gives two.
QList<ChartDataItem> ResultChartEditor::dataItems() const
{
    QList<ChartDataItem> items;
    for (int row = 0; row < mpContent->rowCount(); ++row) {
        ChartDataItem item;
        const QTableWidgetItem* label = mpContent->item(row, 0);
        const QTableWidgetItem* names = mpContent->item(row, 1);
        item.label = label ? label->text() : QString();
        item.names = (names ? names->text() : QString()).split(QLatin1Char(','));
        items.append(item);
    }
    return items;
}

// Follows the slots from top to bottom and skips empty ones, whereas mlFolders keeps the order in
// which the folders were chosen. With slots 1 and 3 filled the result has two entries, so an index
// here is not a slot number.
QStringList ResultChartEditor::slotFolders() const
{
    QStringList folders;
    for (const QLineEdit* edit : mlFileEdits)
        if (!edit->text().isEmpty())
            folders.append(edit->text());
    return folders;
}

int ResultChartEditor::checkedMeasure() const
{
    for (int i = 0; i < mlMeasures.size(); ++i)
        if (mlMeasures.at(i)->isChecked())
            return i;
    return -1;
}

// Out-of-range indexes give an empty text, so the -1 of checkedMeasure() may be passed straight
// in.
QString ResultChartEditor::measureText(int index) const
{
    return index >= 0 && index < mlMeasures.size() ? mlMeasures.at(index)->text() : QString();
}

// Starts each opening with empty slots, detectors and data items; the checked measure stays.
// Clearing the fields triggers no rescan, hence the lists and the model are emptied here as well.
// The call returns at once, since show() does not wait for the window to close.
void ResultChartEditor::openWindow()
{
    mlFolders.clear();
    mlKeys.clear();
    for (QLineEdit* edit : mlFileEdits)
        edit->clear();
    mpContent->setRowCount(0);
    mpModel->setRows({});
    // The editors set their column widths after the form: no heading stays clipped.
    ChartEditHelper::fitHeadings(mpDetectorView);
    ChartEditHelper::fitHeadings(mpContent);
    // Above every other window while it is open, as a top-level window of its own.
    setParent(QApplication::desktop(), windowFlags());
    // Needed even if the window was visible before, because setParent() hides the widget.
    show();
}

void ResultChartEditor::showChart()
{
    // The chart still opens (with its title only) so that nothing seems to have been ignored.
    if (slotFolders().isEmpty())
        KovaDialogService::instance()->information(this, UiStringTable[UiText::PromptTitle],
                                                   tr("请先点击“文件1”等按钮选择仿真结果文件夹，再点“图表”。"));
    openChartViewWindow();
}

// Serves all five folder buttons and finds the slot from the sender's name: btnSimuResult3 gives
// slot 3, index 2 of mlFileEdits. Called directly, without a signal, it has no sender, gets slot 0
// and returns.
void ResultChartEditor::selectSimuResult()
{
    const QString name = sender() ? sender()->objectName() : QString();
    const int slot = name.isEmpty() ? 0 : name.right(1).toInt();
    if (slot < 1 || slot > mlFileEdits.size())
        return;
    QLineEdit* edit = mlFileEdits.at(slot - 1);
    const QString folder = KovaDialogService::instance()->getExistingDirectory(
        this, UiStringTable[UiText::ChooseResultFolder], FileHelper::simuResultRoot(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // Cancelling the chooser yields an empty path and gives up the slot's folder; this is how a
    // slot is emptied. A slot that was empty already needs no rescan.
    if (folder.isEmpty()) {
        if (!edit->text().isEmpty()) {
            mlFolders.removeAll(edit->text());
            edit->clear();
            rescanDetectors();
        }
        return;
    }
    // Runs before the checks below, so it also receives folders that are then turned down.
    folderChosen(folder);
    if (!resultchartfiles::anyContains(resultchartfiles::csvFiles(folder), mForm.folderWord)) {
        KovaDialogService::instance()->warning(this, UiStringTable[UiText::PromptTitle], mForm.noDataMessage);
        return;
    }
    // A folder already in use is ignored, whether it sits in another slot or in this one, so
    // choosing it again does not rescan it.
    if (mlFolders.contains(folder))
        return;
    // The old folder is dropped only once the new one has passed both checks; until then the slot
    // keeps what it had.
    if (!edit->text().isEmpty())
        mlFolders.removeAll(edit->text());
    mlFolders.append(folder);
    edit->setText(folder);
    rescanDetectors();
}

// Starts again from an empty key list, as a key may come from several folders and must stay while
// one of them remains. The table is refilled even when no folder is left, which empties it. Data
// items already made are kept.
void ResultChartEditor::rescanDetectors()
{
    mlKeys.clear();
    for (const QString& folder : mlFolders)
        scanFolderDetectors(folder);
    fillDetectorTable();
}

void ResultChartEditor::scanFolderDetectors(const QString& folder)
{
    const QStringList files = resultchartfiles::csvFiles(folder);
    // Seeded with the keys of the folders scanned before, so a detector present in several runs
    // gets one row. The set answers the lookups, while mlKeys keeps the order of first appearance.
    QSet<QString> known(mlKeys.begin(), mlKeys.end());
    for (const QString& key : resultchartfiles::keysOf(files, mForm.keyWord)) {
        if (known.contains(key))
            continue;
        known.insert(key);
        mlKeys.append(key);
    }
}

void ResultChartEditor::fillDetectorTable()
{
    QList<DetectorForChartRow> rows;
    for (const QString& key : mlKeys)
        rows.append(DetectorForChartRow::fromKey(key));
    mpModel->setRows(rows);
}

void ResultChartEditor::selectDetectorCounter()
{
    mpHelper->addCheckedItem();
}

void ResultChartEditor::importContent()
{
    mpHelper->importItems();
}

// Clears the ticks in the detector table only; the rows of the content table stay.
void ResultChartEditor::removeSelected()
{
    mpModel->uncheckAll();
}

// Removes the content rows that have at least one selected cell; a row selected in both columns is
// listed once.
void ResultChartEditor::deleteSelected()
{
    QList<int> rows;
    for (const QModelIndex& index : mpContent->selectionModel()->selectedIndexes())
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
    // The highest row goes first so that the remaining numbers stay valid: removing row 0 before
    // row 2 would leave the latter at 1.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        mpContent->removeRow(row);
}

void ResultChartEditor::closeWindow()
{
    close();
}
