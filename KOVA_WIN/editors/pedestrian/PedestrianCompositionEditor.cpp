#include "PedestrianCompositionEditor.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "ConfigurationChecks.h"
#include "EditorButtons.h"
#include "KovaDbGlobals.h"
#include "PedestrianCompositionDetailTableItemDelegate.h"
#include "PedestrianCompositionDetailTableModel.h"
#include "PedestrianEditorSupport.h"
#include "PedestrianModelAccess.h"
#include "PedestriansManager.h"

namespace pes = PedestrianEditorSupport;

namespace {

// Whether a composition lists a type twice.
bool hasDuplicateTypes(const QList<PedestrianComposition>& compositions)
{
    for (const PedestrianComposition& composition : compositions) {
        QSet<int> seen;
        for (const PedestrianCompositionDetail& detail : composition.details) {
            if (seen.contains(detail.pedestrianTypeCode))
                return true;
            seen.insert(detail.pedestrianTypeCode);
        }
    }
    return false;
}

} // namespace

PedestrianCompositionEditor::PedestrianCompositionEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PedestrianCompositionEditor"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(pes::titleBar(this, pes::text(pes::CompositionEditTitle)));

    auto* middle = new QHBoxLayout;
    auto* listBox = new QGroupBox(tr("行人组成列表"), this);
    auto* listColumn = new QVBoxLayout(listBox);
    mpCompositionTable = new QTableWidget(listBox);
    mpCompositionTable->setObjectName(QStringLiteral("tableWidget_allComposition"));
    mpCompositionTable->setColumnCount(2);
    mpCompositionTable->setHorizontalHeaderLabels(
        {pes::text(pes::CompositionCodeHeader), pes::text(pes::CompositionNameHeader)});
    listColumn->addWidget(mpCompositionTable);
    auto* listButtons = new QHBoxLayout;
    listButtons->addStretch();
    listButtons->addWidget(pes::button(listBox, "pushButton_addComposition", tr("添加")));
    listButtons->addWidget(pes::button(listBox, "pushButton_removeComposition", tr("删除")));
    listColumn->addLayout(listButtons);
    middle->addWidget(listBox, 1);

    auto* detailBox = new QGroupBox(tr("行人组成"), this);
    auto* detailColumn = new QVBoxLayout(detailBox);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(tr("编号"), detailBox));
    mpCodeLabel = new QLabel(detailBox);
    mpCodeLabel->setObjectName(QStringLiteral("label_compositionId"));
    nameRow->addWidget(mpCodeLabel);
    nameRow->addWidget(new QLabel(tr("名称"), detailBox));
    mpNameEdit = new QLineEdit(detailBox);
    mpNameEdit->setObjectName(QStringLiteral("lineEdit_compositionName"));
    nameRow->addWidget(mpNameEdit);
    detailColumn->addLayout(nameRow);
    auto* detailRow = new QHBoxLayout;
    mpDetailView = new QTableView(detailBox);
    mpDetailView->setObjectName(QStringLiteral("tableView_compositionDetail"));
    detailRow->addWidget(mpDetailView, 1);
    auto* typeButtons = new QVBoxLayout;
    typeButtons->addWidget(pes::button(detailBox, "pushButton_addType", tr("添加")));
    typeButtons->addWidget(pes::button(detailBox, "pushButton_removeType", tr("删除")));
    typeButtons->addStretch();
    detailRow->addLayout(typeButtons);
    detailColumn->addLayout(detailRow, 1);
    middle->addWidget(detailBox, 2);
    column->addLayout(middle, 1);

    auto* buttonBar = new QFrame(this);
    buttonBar->setFrameShape(QFrame::StyledPanel);
    auto* buttons = new QHBoxLayout(buttonBar);
    buttons->addStretch();
    QPushButton* save = pes::button(buttonBar, "pushButton_save", pes::text(pes::Ok));
    QPushButton* cancel = pes::button(buttonBar, "pushButton_cancel", pes::text(pes::Cancel));
    buttons->addWidget(EditorButtons::okCancel(buttonBar, save, cancel));
    column->addWidget(buttonBar);

    mpDetailModel = new PedestrianCompositionDetailTableModel(this);
    mpDetailView->setModel(mpDetailModel);
    mpDetailView->setItemDelegate(new PedestrianCompositionDetailTableItemDelegate(mpDetailView));
    QMetaObject::connectSlotsByName(this);
    connect(mpNameEdit, &QLineEdit::editingFinished, this, &PedestrianCompositionEditor::onNameEditingFinished);
    connect(mpCompositionTable, &QTableWidget::currentCellChanged, this,
            &PedestrianCompositionEditor::onCurrentCellChanged);
    connect(mpCompositionTable, &QTableWidget::cellChanged, this, &PedestrianCompositionEditor::onCellChanged);

    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setWindowTitle(pes::text(pes::CompositionEditTitle));
    resize(793, 566);
}

PedestrianCompositionEditor::~PedestrianCompositionEditor() = default;

void PedestrianCompositionEditor::showNoComposition()
{
    mpCodeLabel->setText(QStringLiteral("   "));
    mpNameEdit->clear();
    mpDetailModel->setDetails({});
}

int PedestrianCompositionEditor::openWindow()
{
    mbTableReady = false;
    showNoComposition();
    mlComposition = ghPedestrianComposition.values();
    std::sort(mlComposition.begin(), mlComposition.end(),
              [](const PedestrianComposition& a, const PedestrianComposition& b) {
                  return a.compositionCode < b.compositionCode;
              });
    fillCompositionTable();
    // The table of an earlier opening may have had a current row: it must not receive the
    // cleared inputs.
    mpCompositionTable->setCurrentCell(-1, -1);
    mbTableReady = true;
    if (mpCompositionTable->rowCount() > 0)
        mpCompositionTable->setCurrentCell(0, 0);
    return exec();
}

void PedestrianCompositionEditor::fillCompositionTable()
{
    mpCompositionTable->clearContents();
    mpCompositionTable->setRowCount(mlComposition.size());
    for (int i = 0; i < mlComposition.size(); ++i) {
        auto* code = new QTableWidgetItem(QString::number(mlComposition.at(i).compositionCode));
        code->setFlags(code->flags() & ~Qt::ItemIsEditable);
        mpCompositionTable->setItem(i, 0, code);
        auto* name = new QTableWidgetItem(mlComposition.at(i).compositionName);
        name->setFlags(name->flags() | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        mpCompositionTable->setItem(i, 1, name);
        mpCompositionTable->setVerticalHeaderItem(i, new QTableWidgetItem(QString::number(i)));
    }
}

void PedestrianCompositionEditor::onCurrentCellChanged(int current, int, int previous, int)
{
    if (!mbTableReady)
        return;
    if (isCompositionRow(previous)) {
        if (QTableWidgetItem* item = mpCompositionTable->item(previous, 1))
            item->setText(mpNameEdit->text());
        mlComposition[previous].compositionName = mpNameEdit->text();
        mlComposition[previous].details = mpDetailModel->details();
    }
    if (isCompositionRow(current)) {
        mpCodeLabel->setText(QString::number(mlComposition.at(current).compositionCode));
        mpNameEdit->setText(mlComposition.at(current).compositionName);
        if (isCompositionRow(mpCompositionTable->currentRow()))
            mpDetailModel->setDetails(mlComposition.at(current).details);
    }
}

void PedestrianCompositionEditor::onNameEditingFinished()
{
    const int row = mpCompositionTable->currentRow();
    if (!isCompositionRow(row))
        return;
    mlComposition[row].compositionName = mpNameEdit->text();
    if (QTableWidgetItem* item = mpCompositionTable->item(row, 1))
        item->setText(mpNameEdit->text());
}

void PedestrianCompositionEditor::onCellChanged(int row, int column)
{
    if (column != 1 || !isCompositionRow(row))
        return;
    if (QTableWidgetItem* item = mpCompositionTable->item(row, 1)) {
        mlComposition[row].compositionName = item->text();
        if (row == mpCompositionTable->currentRow())
            mpNameEdit->setText(item->text());
    }
}

void PedestrianCompositionEditor::on_pushButton_addComposition_clicked()
{
    long code = -1;
    if (!pes::drawId(QStringLiteral("PedestrianComposition"), code))
        return;
    PedestrianComposition composition;
    composition.compositionCode = code;
    composition.compositionName = QString::number(code);
    mlComposition.append(composition);
    // The table still being ready, clearing it writes the inputs back into the composition
    // that was current.
    fillCompositionTable();
    mpCompositionTable->setCurrentCell(mlComposition.size() - 1, 0);
}

void PedestrianCompositionEditor::on_pushButton_removeComposition_clicked()
{
    const int row = mpCompositionTable->currentRow();
    if (!isCompositionRow(row))
        return;
    mlComposition.removeAt(row);
    mbTableReady = false;
    fillCompositionTable();
    mpCompositionTable->setCurrentCell(-1, -1);
    mbTableReady = true;
    if (!mlComposition.isEmpty())
        mpCompositionTable->setCurrentCell(row - 1 >= 0 ? row - 1 : mlComposition.size() - 1, 0);
    else
        showNoComposition();
}

void PedestrianCompositionEditor::on_pushButton_addType_clicked()
{
    if (!isCompositionRow(mpCompositionTable->currentRow()) || ghPedestrianType.isEmpty())
        return;
    mpDetailModel->addDetail(QModelIndex());
    mpDetailView->setCurrentIndex(mpDetailModel->index(mpDetailModel->rowCount() - 1, 0));
}

void PedestrianCompositionEditor::on_pushButton_removeType_clicked()
{
    const QModelIndex current = mpDetailView->currentIndex();
    if (!isCompositionRow(mpCompositionTable->currentRow()) || !current.isValid())
        return;
    const int row = current.row();
    mpDetailModel->removeDetail(current);
    if (mpDetailModel->rowCount() > 0)
        mpDetailView->setCurrentIndex(mpDetailModel->index(row - 1 >= 0 ? row - 1 : mpDetailModel->rowCount() - 1, 0));
}

void PedestrianCompositionEditor::on_pushButton_save_clicked()
{
    if (pes::refusedDuringRun(this)) {
        reject();
        return;
    }
    const int row = mpCompositionTable->currentRow();
    if (isCompositionRow(row)) {
        mlComposition[row].compositionName = mpNameEdit->text();
        mlComposition[row].details = mpDetailModel->details();
    }
    // Checked before anything is stored: the dialog stays open for the user to mend it.
    if (hasDuplicateTypes(mlComposition)) {
        pes::warn(this, pes::text(pes::DuplicateTypes));
        return;
    }
    ghPedestrianComposition.clear();
    for (const PedestrianComposition& composition : qAsConst(mlComposition))
        ghPedestrianComposition.insert(composition.compositionCode, composition);
    // Generation entries naming a composition that is gone are dropped.
    if (PedestriansManager* manager = PedestrianModelAccess::manager()) {
        QMap<long, PedestrianPathStartPointConfigInfo> configs = manager->getPedestrianPathStartPointConfigInfo();
        ConfigurationChecks::verifyStartPointCompositions(configs, ghPedestrianComposition);
        for (auto it = configs.cbegin(); it != configs.cend(); ++it)
            manager->updatePedestrianPathStartPointConfigInfo(it.key(), it.value());
    }
    accept();
}

void PedestrianCompositionEditor::on_pushButton_cancel_clicked()
{
    reject();
}
