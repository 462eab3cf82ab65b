/*
 * Fills the data-item table of a chart editor, either from the checked detectors or from groups
 * the model forms. Both ways look names up with rowOfName, but a clash is settled differently:
 * adding by hand asks for another name, while merging overwrites the row's content.
 */
#include "ChartEditHelper.h"

#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>

#include "CustomInputDialog.h"
#include "CustomMessageBox.h"
#include "SelDetectorForChartModel.h"
#include "UiStringTable.h"

ChartEditHelper::ChartEditHelper(SelDetectorForChartModel* model, QTableView* modelView, QTableWidget* itemTable,
                                 QWidget* editor)
    : QObject(editor), mpModel(model), mpModelView(modelView), mpItemTable(itemTable), mpEditor(editor)
{}

int ChartEditHelper::rowOfName(const QString& name) const
{
    // The comparison is exact, including case, and a row without a name cell is skipped.
    for (int row = 0; row < mpItemTable->rowCount(); ++row) {
        const QTableWidgetItem* cell = mpItemTable->item(row, 0);
        if (cell && cell->text() == name)
            return row;
    }
    return -1;
}

void ChartEditHelper::addCheckedItem()
{
    const QStringList names = mpModel->checkedNames();
    if (names.isEmpty())
        return;
    QString proposed = names.first();
    // Each new name is tested again, so the loop is left only with a free name or by giving up.
    // Giving up returns before the table or the check marks are touched, so the selection is still
    // there for another try.
    while (rowOfName(proposed) >= 0) {
        // "提示信息", "名为"%1"的数据项已存在, 是否重命名"
        const QMessageBox::StandardButton answer = CustomMessageBox::ask(
            UiStringTable[UiText::ChartRenamePromptTitle], UiStringTable[UiText::ChartNameTakenAskRename].arg(proposed),
            QMessageBox::Yes | QMessageBox::No, mpEditor);
        if (answer != QMessageBox::Yes)
            return;
        // The process-wide prompt, without a parent: a parent would take it along when it goes.
        CustomInputDialog* input = CustomInputDialog::instance();
        input->setWindowTitle(UiStringTable[UiText::ChartInputPromptTitle]);
        input->setPromptAndText(UiStringTable[UiText::ChartRename], proposed);
        if (input->exec() != QDialog::Accepted)
            return;
        proposed = input->text();
    }
    const int row = mpItemTable->rowCount();
    mpItemTable->insertRow(row);
    mpItemTable->setItem(row, 0, new QTableWidgetItem(proposed));
    mpItemTable->setItem(row, 1, new QTableWidgetItem(names.join(QLatin1Char(','))));
    mpModel->uncheckAll();
}

void ChartEditHelper::importItems()
{
    mergeItems(mpModel->groupByStem());
}

void ChartEditHelper::mergeItems(const QList<QPair<QString, QString>>& items)
{
    for (const auto& item : items) {
        const int found = rowOfName(item.first);
        if (found >= 0) {
            // The table owns its cells and deletes the old one when it is replaced. If a name
            // occurs twice in the list, the second finds the row of the first and its content
            // wins.
            mpItemTable->setItem(found, 1, new QTableWidgetItem(item.second));
            continue;
        }
        const int row = mpItemTable->rowCount();
        mpItemTable->insertRow(row);
        mpItemTable->setItem(row, 0, new QTableWidgetItem(item.first));
        mpItemTable->setItem(row, 1, new QTableWidgetItem(item.second));
    }
}

void ChartEditHelper::fitHeadings(QTableView* view)
{
    QHeaderView* header = view ? view->horizontalHeader() : nullptr;
    if (!header)
        return;
    for (int column = 0; column < header->count(); ++column) {
        // The width the heading needs; a column of 80 with a heading of 100 grows to 100, while
        // one of 120 is left alone.
        const int needed = header->sectionSizeHint(column);
        if (view->columnWidth(column) < needed)
            view->setColumnWidth(column, needed);
    }
}
