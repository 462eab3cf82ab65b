/*
 * Edits a working copy of the conflict solutions in two linked tables, with solution names on one
 * side and the rows of the current solution on the other. The rows being edited live in the detail
 * model and flow back into mhSolutions only through storeCurrentSolutionDetails(), when the
 * current cell moves or on saving. mCurrentSolutionName says which solution those rows belong to,
 * so it has to follow each switch and rename. A provider must have been taken with
 * ensureParamProvider() before exec() for there to be solutions to load.
 */
#include "ConfigInteractionParamDialog.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QHoverEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <spdlog/spdlog.h>

#include "ActiveInteractionModel.h"
#include "DemandUi.h"
#include "InteractionEditorParts.h"
#include "InteractionSolutionDetailTableModel.h"
#include "InteractionSolutionSummaryTableModel.h"
#include "KovaDialogService.h"
#include "ValueRatioConfigerDialog.h"

namespace {
// Single selection keeps the add and delete buttons working on one place at a time.
QTableView* newTable(const char* name, QWidget* parent)
{
    auto* view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}
} // namespace

ConfigInteractionParamDialog::ConfigInteractionParamDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConfigInteractionParamDialog"));
    setWindowTitle(tr("冲突参数设置"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    resize(DemandUi::scaled(1111), DemandUi::scaled(691));

    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout();
    // Each side: a group box holding its table and an add and a delete button below it.
    const auto addTableGroup = [this, body](const QString& title, const char* groupName, const char* viewName,
                                            const char* addName, const char* deleteName, QTableView*& view,
                                            QPushButton*& add, QPushButton*& remove) {
        // The last three parameters are references to the member pointers, so this one body fills
        // in the widgets of either side.
        auto* group = new QGroupBox(title, this);
        group->setObjectName(QLatin1String(groupName));
        auto* groupLayout = new QVBoxLayout(group);
        view = newTable(viewName, group);
        groupLayout->addWidget(view);
        auto* buttons = new QHBoxLayout();
        add = newInteractionEditorButton(tr("添加"), addName, group);
        remove = newInteractionEditorButton(tr("删除"), deleteName, group);
        buttons->addWidget(add);
        buttons->addWidget(remove);
        groupLayout->addLayout(buttons);
        body->addWidget(group);
        return group;
    };
    mpSummaryGroup =
        addTableGroup(tr("参数组合"), "solutionSumaryGroupBox", "solutionSummaryTableView", "addSolutionButton",
                      "deleteSolutionButton", mpSummaryView, mpAddSolutionButton, mpDeleteSolutionButton);
    mpSummaryGroup->setMinimumWidth(300);
    mpDetailGroup = addTableGroup(tr("组合详情"), "solutionDetailGroupBox", "solutionDetailTableView",
                                  "addInteractionTypeParamButton", "deleteInteractionDetailButton", mpDetailView,
                                  mpAddDetailButton, mpDeleteDetailButton);
    body->setStretchFactor(mpDetailGroup, 1); // the details take the extra width
    layout->addLayout(body);

    addSaveCancelRow(layout, this, mpSaveButton, mpCancelButton);

    mpSummaryModel = new InteractionSolutionSummaryTableModel(this);
    mpSummaryDelegate = new InteractionSolutionSummaryNameItemDelegate(this);
    mpSummaryView->setModel(mpSummaryModel);
    mpSummaryView->setItemDelegate(mpSummaryDelegate);
    mpDetailModel = new InteractionSolutionDetailTableModel(this);
    mpDetailDelegate = new InteractionSolutionDetailItemDelegate(this);
    mpDetailView->setModel(mpDetailModel);
    mpDetailView->setItemDelegate(mpDetailDelegate);
    mpValueRatioDialog = new ValueRatioConfigerDialog(this);
    mpDetailView->horizontalHeader()->setAttribute(Qt::WA_Hover);
    // The header sends hover events only with WA_Hover set; eventFilter() uses them to show the
    // patience picture.
    mpDetailView->horizontalHeader()->installEventFilter(this);

    connect(mpSummaryModel, &InteractionSolutionSummaryTableModel::solutionNameChanged, this,
            &ConfigInteractionParamDialog::solutionNameChanged);
    connect(mpSaveButton, &QPushButton::clicked, this, &ConfigInteractionParamDialog::saveButtonClicked);
    connect(mpCancelButton, &QPushButton::clicked, this, &ConfigInteractionParamDialog::cancelButtonClicked);
    connect(mpAddSolutionButton, &QPushButton::clicked, this, &ConfigInteractionParamDialog::addSolutionButtonClicked);
    connect(mpDeleteSolutionButton, &QPushButton::clicked, this,
            &ConfigInteractionParamDialog::deleteSolutionButtonClicked);
    connect(mpAddDetailButton, &QPushButton::clicked, this,
            &ConfigInteractionParamDialog::addInteractionTypeParamButtonClicked);
    connect(mpDeleteDetailButton, &QPushButton::clicked, this,
            &ConfigInteractionParamDialog::deleteInteractionDetailButtonClicked);
    // This connection has to come after setModel(), which gives the view a new selection model;
    // one made earlier would be tied to the wrong object.
    connect(mpSummaryView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ConfigInteractionParamDialog::changeCurrent);
    connect(mpDetailView, &QTableView::clicked, this, &ConfigInteractionParamDialog::detailTableViewClicked);
    connect(mpDetailModel, &InteractionSolutionDetailTableModel::verifyFailedInfo, this,
            &ConfigInteractionParamDialog::showFailedInfoFromDetailModel);
}

// Once taken, a provider is kept, and later calls return at once. If the model is not active yet,
// the call changes nothing and can be repeated.
void ConfigInteractionParamDialog::ensureParamProvider()
{
    if (mpProvider)
        return;
    if (InteractionModel* model = activeInteractionModel())
        mpProvider = model->getParamProvider();
}

void ConfigInteractionParamDialog::warn(QWidget* parent, const QString& title, const QString& text)
{
    KovaDialogService::instance()->warning(parent, title, text);
}

void ConfigInteractionParamDialog::loadWorkingCopy()
{
    mhSolutions.clear();
    // Clearing the name detaches the rows still in the detail model from any solution, so a cell
    // change during the reload does not write old rows into the fresh copy.
    mCurrentSolutionName.clear();
    if (mpProvider) {
        mpProvider->verifyParamValidity();
        mhSolutions = mpProvider->getInteractionSolutions();
    }
    // Sorting gives the list a fixed order that does not depend on how the container holds its
    // keys.
    QStringList names = mhSolutions.keys();
    std::sort(names.begin(), names.end());
    mpSummaryModel->setSolutionNames(names);
    // With solutions present the detail table is not filled here: making the first row current
    // triggers changeCurrent(), which does it. Without any, no such signal comes and the table is
    // emptied directly.
    if (mpSummaryModel->rowCount() == 0)
        mpDetailModel->setDetails({});
    else
        mpSummaryView->setCurrentIndex(mpSummaryModel->index(0, 1));
}

// Reloading on each run drops whatever a cancelled run left in the working copy.
int ConfigInteractionParamDialog::exec()
{
    loadWorkingCopy();
    return QDialog::exec();
}

// Runs for each change of the current cell, so a move between columns of one row also stores and
// reloads the same solution.
void ConfigInteractionParamDialog::changeCurrent(const QModelIndex& current, const QModelIndex& previous)
{
    // No row is current, for example after the last solution was deleted, so there is nothing to
    // show.
    if (!current.isValid()) {
        mpDetailModel->setDetails({});
        return;
    }
    // Must run before mCurrentSolutionName changes, or the old solution's rows would be stored
    // under the new name. It also precedes the lookup below, because it modifies mhSolutions.
    if (previous.isValid())
        storeCurrentSolutionDetails();
    const QString name = mpSummaryModel->index(current.row(), 1).data(Qt::DisplayRole).toString();
    const auto solution = mhSolutions.constFind(name);
    if (solution == mhSolutions.cend())
        return;
    mCurrentSolutionName = name;
    QList<SolutionDetailRow> rows;
    for (auto it = solution->cbegin(); it != solution->cend(); ++it)
        rows.append(SolutionDetailRow{it.key(), it.value()});
    mpDetailModel->setDetails(rows);
}

// Writes the detail rows back under the current name. It does nothing when that name is no longer
// in the working copy, which is what keeps a deleted solution from returning.
void ConfigInteractionParamDialog::storeCurrentSolutionDetails()
{
    const auto solution = mhSolutions.find(mCurrentSolutionName);
    if (solution == mhSolutions.end())
        return;
    // The solution is built anew from the rows instead of being updated, so deleted rows and
    // replaced keys leave nothing behind.
    InteractionModelParameterProvider::Solution rebuilt;
    for (const SolutionDetailRow& row : mpDetailModel->details())
        rebuilt.insert(row.key, row.param);
    *solution = rebuilt;
}

void ConfigInteractionParamDialog::addSolutionButtonClicked()
{
    const int row = mpSummaryModel->rowCount();
    if (!mpSummaryModel->insertRows(row, 1))
        return;
    const QString name = mpSummaryModel->solutionNames().at(row);
    // The empty solution must exist before its row becomes current, because changeCurrent() looks
    // the name up and gives up if it is missing.
    mhSolutions.insert(name, InteractionModelParameterProvider::Solution());
    mpSummaryView->clearSelection();
    const QModelIndex index = mpSummaryModel->index(row, 1);
    mpSummaryView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void ConfigInteractionParamDialog::deleteSolutionButtonClicked()
{
    const QModelIndexList selected = mpSummaryView->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        warn(this, tr("提醒"), tr("请先选中一行!"));
        return;
    }
    // Names are collected first because removing rows shifts or invalidates the selected indexes.
    QStringList names;
    for (const QModelIndex& index : selected)
        if (index.isValid())
            names.append(mpSummaryModel->index(index.row(), 1).data(Qt::DisplayRole).toString());
    for (const QString& name : names) {
        // The solution leaves the working copy before its row leaves the table. Removing the row
        // can move the current cell, and changeCurrent() then finds no solution to store the old
        // rows into.
        mhSolutions.remove(name);
        // The row is looked up again for each name, since earlier removals may have moved it.
        const int row = mpSummaryModel->solutionNames().indexOf(name);
        if (row >= 0)
            mpSummaryModel->removeRows(row, 1);
    }
}

void ConfigInteractionParamDialog::addInteractionTypeParamButtonClicked()
{
    const int row = mpDetailModel->rowCount();
    // The model refuses a new row when each conflict type already has one, and the user is told to
    // change an existing row instead.
    if (!mpDetailModel->insertRows(row, 1)) {
        warn(this, tr("提醒"), tr("添加失败！所有冲突类型均已设置，请修改现有选项。"));
        return;
    }
    mpDetailView->clearSelection();
    mpDetailView->selectionModel()->setCurrentIndex(mpDetailModel->index(row, 1), QItemSelectionModel::ClearAndSelect);
}

void ConfigInteractionParamDialog::deleteInteractionDetailButtonClicked()
{
    const QModelIndexList selected = mpDetailView->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        warn(this, tr("提醒"), tr("请先选中一行!"));
        return;
    }
    QList<int> rows;
    for (const QModelIndex& index : selected)
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
    // Rows are removed from the bottom up so that the remaining numbers stay valid: with rows 1
    // and 3, removing 1 first would turn row 3 into row 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        mpDetailModel->removeRows(row, 1);
}

void ConfigInteractionParamDialog::detailTableViewClicked(const QModelIndex& index)
{
    using Column = InteractionSolutionDetailTableModel::Column;
    // Only the two distribution columns open the ratio dialog; clicks in other columns are left to
    // the table.
    if (!index.isValid() || (index.column() != Column::TimeHeadways && index.column() != Column::SafeGaps))
        return;
    const int kind = index.column() == Column::TimeHeadways ? ValueRatioConfigerDialog::TimeHeadway
                                                            : ValueRatioConfigerDialog::SafeGap;
    // The same dialog object serves both columns, so its kind and values are set before each run.
    mpValueRatioDialog->setValueRatios(kind, index.data(Qt::EditRole).value<QHash<double, int>>());
    // The result goes through the model's setData(), as a cell edit would. A cancelled dialog
    // leaves the cell as it was.
    if (mpValueRatioDialog->exec() == QDialog::Accepted)
        mpDetailModel->setData(index, QVariant::fromValue(mpValueRatioDialog->valueRatios()), Qt::EditRole);
}

// Moves the solution to its new key with its contents. An unknown old name or a new name already
// in use changes nothing, so no solution is overwritten.
void ConfigInteractionParamDialog::solutionNameChanged(const QString& oldName, const QString& newName)
{
    if (!mhSolutions.contains(oldName) || mhSolutions.contains(newName))
        return;
    mhSolutions.insert(newName, mhSolutions.take(oldName));
    // Without this the next store would look for the old name, find nothing and lose the edits to
    // the rows.
    if (mCurrentSolutionName == oldName)
        mCurrentSolutionName = newName;
}

void ConfigInteractionParamDialog::showFailedInfoFromDetailModel(const QString& msg)
{
    spdlog::debug("receive model failed msg: {}", msg.toStdString());
    warn(mpDetailView, tr("警告"), msg);
}

void ConfigInteractionParamDialog::saveButtonClicked()
{
    // The rows on screen have not been written back since the last cell change, so they are stored
    // before the copy is handed over.
    storeCurrentSolutionDetails();
    if (mpProvider && !mpProvider->setInteractionSolutions(mhSolutions)) {
        // The rules are in force for the next run but could not be kept with the network (a file
        // of several networks keeps none): the user must know they will be lost.
        warn(this, tr("警告"), tr("冲突参数未能保存到路网文件：%1").arg(mpProvider->lastStoreError()));
    }
    accept();
}

// Nothing goes to the provider. The edited copy remains until the next exec() replaces it.
void ConfigInteractionParamDialog::cancelButtonClicked()
{
    spdlog::debug("did clicked!");
    reject();
}

// Shows an explanatory picture while the mouse is over the patience column's header, and hides it
// over other columns or when the mouse leaves.
bool ConfigInteractionParamDialog::eventFilter(QObject* watched, QEvent* event)
{
    QHeaderView* header = mpDetailView->horizontalHeader();
    if (watched == header) {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove) {
            const QPoint pos = static_cast<QHoverEvent*>(event)->pos();
            const int section = InteractionSolutionDetailTableModel::Patience;
            if (header->logicalIndexAt(pos) == section) {
                if (!mpPatiencePopup) {
                    mpPatiencePopup = newInteractionPicturePopup(
                        QPixmap(QStringLiteral(":/Resources/images/images/patienceFactorExplain.png")), this);
                }
                // The popup's corner is the lower right corner of the header section: a section at
                // 300 with width 120 in a header 25 high gives (420, 25), then mapped to the
                // screen.
                const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section),
                                header->height());
                mpPatiencePopup->move(header->mapToGlobal(at));
                mpPatiencePopup->show();
            } else if (mpPatiencePopup && mpPatiencePopup->isVisible()) {
                mpPatiencePopup->hide();
            }
        } else if (event->type() == QEvent::HoverLeave && mpPatiencePopup && mpPatiencePopup->isVisible()) {
            mpPatiencePopup->hide();
        }
    }
    // The event is passed on rather than consumed, so the header keeps its own hover behaviour.
    return QDialog::eventFilter(watched, event);
}
