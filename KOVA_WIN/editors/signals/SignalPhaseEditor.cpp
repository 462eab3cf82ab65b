/*
 * Edits the colour intervals of one signal phase in a table whose rows stand in the same order as
 * the phase's colour list. Adding, deleting and recalculating change table and phase together, so
 * the phase is already altered before the user confirms. For a new phase the window owns the
 * object until saveData hands it over by signal; an existing phase belongs to others, and the
 * window keeps a copy of its colours to restore when closed unconfirmed. Both ways of opening
 * first settle what the previous use left behind.
 */
#include "SignalPhaseEditor.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "DBTools.h"
#include "EditorButtons.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaWinGlobals.h"
#include "SignalPhase.h"
#include "SignalPhaseItemDelegate.h"
#include "SignalPhaseTableModel.h"
#include "SignalPlan.h"
#include "SpecialWords.h"

SignalPhaseEditor::SignalPhaseEditor(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormSignalPhaseEditor"));
    setWindowModality(Qt::ApplicationModal);
    resize(int(400 / gScreenScaling), int(320 / gScreenScaling));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* head = new QGridLayout;
    mpPlanId = new QLabel(central);
    mpPlanId->setObjectName(QStringLiteral("lblSignalGroupID"));
    mpCycle = new QLabel(central);
    mpCycle->setObjectName(QStringLiteral("lblTimeLength"));
    mpPhaseId = new QLabel(central);
    mpPhaseId->setObjectName(QStringLiteral("lblSignalPhaseID"));
    mpName = new QLineEdit(central);
    mpName->setObjectName(QStringLiteral("leSignalPhaseName"));
    head->addWidget(new QLabel(tr("信号灯组ID"), central), 0, 0);
    head->addWidget(mpPlanId, 0, 1);
    head->addWidget(new QLabel(tr("周期(s)"), central), 0, 2);
    head->addWidget(mpCycle, 0, 3);
    head->addWidget(new QLabel(tr("相位ID"), central), 1, 0);
    head->addWidget(mpPhaseId, 1, 1);
    head->addWidget(new QLabel(tr("相位名称"), central), 1, 2);
    head->addWidget(mpName, 1, 3);
    layout->addLayout(head);

    auto* middle = new QHBoxLayout;
    mpTable = new QTableView(central);
    mpTable->setObjectName(QStringLiteral("tvLampColor"));
    mpModel = new SignalPhaseTableModel(this, true);
    mpDelegate = new SignalPhaseItemDelegate(this, true);
    mpTable->setModel(mpModel);
    mpTable->setItemDelegate(mpDelegate);
    mpTable->setColumnWidth(0, 80);
    mpTable->setColumnWidth(1, 80);
    middle->addWidget(mpTable);
    auto* tools = new QVBoxLayout;
    auto* add = new QToolButton(central);
    add->setObjectName(QStringLiteral("btnAdd"));
    add->setText(tr("添加"));
    add->setMinimumWidth(70);
    auto* remove = new QToolButton(central);
    remove->setObjectName(QStringLiteral("btnDelete"));
    remove->setText(tr("删除"));
    remove->setMinimumWidth(70);
    tools->addWidget(add);
    tools->addWidget(remove);
    tools->addStretch();
    middle->addLayout(tools);
    layout->addLayout(middle);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 2, 0, 2);
    buttons->addStretch();
    auto* save = new QPushButton(tr("确定"), central);
    save->setObjectName(QStringLiteral("btnSave"));
    auto* cancel = new QPushButton(tr("取消"), central);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(EditorButtons::okCancel(central, save, cancel));
    layout->addLayout(buttons);
    setCentralWidget(central);

    connect(add, &QToolButton::clicked, this, &SignalPhaseEditor::addLampColor);
    connect(remove, &QToolButton::clicked, this, &SignalPhaseEditor::deleteLampColor);
    // The handler itself writes to the model and so triggers this signal again; its last-row test
    // ends the loop.
    connect(mpModel, &QStandardItemModel::itemChanged, this, &SignalPhaseEditor::calcLampTimeInterval);
    connect(save, &QPushButton::clicked, this, &SignalPhaseEditor::saveData);
    connect(cancel, &QPushButton::clicked, this, &SignalPhaseEditor::closeWindow);
}

SignalPhaseEditor::~SignalPhaseEditor()
{
    // Must run in the destructor body, before the base class deletes the child objects, because
    // the delegate is still called.
    dropUnconfirmedPhase();
}

// Deletes only in add mode; an existing phase is merely let go. A cancelled new phase lives on
// until the next opening or the window's destruction, as closing does not call this.
void SignalPhaseEditor::dropUnconfirmedPhase()
{
    // A new phase nobody took: nothing else refers to it.
    if (mbAddMode && mpPhase) {
        // The delegate drops its pointer before the object goes, or it would be left dangling.
        mpDelegate->forgetPhase(mpPhase);
        delete mpPhase;
    }
    mpPhase = nullptr;
}

// For a phase that is going away elsewhere. A new phase is kept in mpPhase, since this window
// still has to hand it over or delete it. Once an existing phase is forgotten, saving just closes
// and no colours are put back.
void SignalPhaseEditor::forgetPhase(SignalPhase* phase)
{
    if (mpPhase == phase && !mbAddMode)
        mpPhase = nullptr;
    mpDelegate->forgetPhase(phase);
}

int SignalPhaseEditor::cycle() const
{
    return mpPlan ? mpPlan->cycle() : 0;
}

// Adds the intervals of rows 0 to lastRow inclusive; -1 gives 0, and text that is not a whole
// number counts as 0.
int SignalPhaseEditor::columnSum(int lastRow) const
{
    int sum = 0;
    for (int row = 0; row <= lastRow && row < mpModel->rowCount(); ++row)
        sum += mpModel->index(row, 1).data().toInt();
    return sum;
}

void SignalPhaseEditor::openWindow(SignalPlan* plan)
{
    // Must come before dropUnconfirmedPhase, which clears the mpPhase that the restoring needs,
    // and before mbAddMode changes.
    putBackUnconfirmedColours();
    dropUnconfirmedPhase();
    mpPlan = nullptr;
    mpModel->removeRows(0, mpModel->rowCount());
    mbAddMode = true;
    setWindowTitle(tr("新建相位"));
    long id = 0;
    // The plan is tested first, so no id is used up when there is none; both failures show the
    // same message and leave the window without a phase.
    if (!plan || !IdAllocator::current().next(QStringLiteral("SignalPhase"), id)) {
        KovaDialogService::instance()->critical(nullptr, tr("错误信息"), tr("在获取信号相位ID时发生错误！"));
        return;
    }
    mpPlan = plan;
    mpDelegate->setSignalPlan(plan);
    mpPlanId->setText(QString::number(plan->mId));
    mpCycle->setText(QString::number(plan->cycle()));
    mpPhaseId->setText(QString::number(id));
    mpName->setText(QString::number(id));
    mpPhase = new SignalPhase();
    mpPhase->mId = id;
    mpPhase->setSignalPlan(plan);
    mpPhase->name = QString::number(id);
    mpDelegate->setSignalPhase(mpPhase);
    // Needs plan and phase in place: it gives the new phase its first interval, green for the
    // whole cycle, for example 90 s of a 90 s cycle.
    addLampColor();
    show();
}

void SignalPhaseEditor::openWindow(SignalPhase* phase)
{
    putBackUnconfirmedColours();
    dropUnconfirmedPhase();
    mpPlan = nullptr;
    mpModel->removeRows(0, mpModel->rowCount());
    mbAddMode = false;
    setWindowTitle(tr("修改相位"));
    if (!phase)
        return;
    mpPhase = phase;
    // Taken before any edit can reach the phase; this copy is what closing without saving
    // restores.
    mlColorsAtOpen = phase->listColor();
    mbPutBackOnClose = true;
    mpPlan = phase->plan();
    mpDelegate->setSignalPlan(mpPlan);
    mpDelegate->setSignalPhase(phase);
    mpPlanId->setText(mpPlan ? QString::number(mpPlan->mId) : QString());
    mpCycle->setText(QString::number(cycle()));
    mpPhaseId->setText(QString::number(phase->mId));
    mpName->setText(phase->name);
    // New items fire no itemChanged on insertion; no signal blocker, the view must hear of the rows.
    for (const Online::ColorInterval& interval : phase->listColor())
        mpModel->appendRow({new QStandardItem(interval.color), new QStandardItem(QString::number(interval.interval))});
    show();
}

void SignalPhaseEditor::addLampColor()
{
    const int rows = mpModel->rowCount();
    // The new row takes what is left of the cycle: with a cycle of 90 and rows of 40 and 30 it
    // gets 20. It gets 0 when the rows already fill or exceed the cycle.
    const int rest = qMax(0, cycle() - columnSum(rows - 1));
    // The colour after the last row's in the order the colour cell offers (green, yellow, red,
    // then green again); the first interval is green.
    const QStringList order{gSpecialWords.getWord(QStringLiteral("绿")), gSpecialWords.getWord(QStringLiteral("黄")),
                            gSpecialWords.getWord(QStringLiteral("红"))};
    // A colour text outside the three gives -1, the same as an empty table, and so leads to green.
    const int last = rows > 0 ? order.indexOf(mpModel->index(rows - 1, 0).data().toString()) : -1;
    const QString colour = last < 0 ? order.first() : order.at((last + 1) % order.size());
    mpModel->appendRow({new QStandardItem(colour), new QStandardItem(QString::number(rest))});
    // The phase's list must grow with the table, as the other methods use the row number as index
    // into it.
    if (mpPhase) {
        QList<Online::ColorInterval> colors = mpPhase->listColor();
        colors.append(Online::ColorInterval(colour, rest));
        mpPhase->setColorList(colors);
    }
}

// Acts only when exactly one cell is selected. The remaining intervals are not stretched to fill
// the gap, so the sum may fall short of the cycle and saveData will then ask.
void SignalPhaseEditor::deleteLampColor()
{
    const QModelIndexList selected = mpTable->selectionModel()->selectedIndexes();
    const QModelIndex current = mpTable->currentIndex();
    if (selected.size() != 1 || !current.isValid())
        return;
    const int row = current.row();
    if (mpPhase) {
        QList<Online::ColorInterval> colors = mpPhase->listColor();
        if (row < colors.size()) {
            colors.removeAt(row);
            mpPhase->setColorList(colors);
        }
    }
    mpModel->removeRow(row);
}

// Lets the last row absorb a change in an earlier one: with a cycle of 90 and rows 40, 5 and 45,
// changing the first to 50 sets the last to 35. If the earlier rows exceed the cycle, the last
// becomes 0 and saveData asks about the difference.
void SignalPhaseEditor::calcLampTimeInterval(QStandardItem* item)
{
    const int rows = mpModel->rowCount();
    // A change in the last row stays as typed. This also stops the recursion when the setData
    // below reports its own change, and covers a table with a single row.
    if (!item || rows <= 0 || item->row() == rows - 1)
        return;
    const int rest = qMax(0, cycle() - columnSum(rows - 2));
    mpModel->setData(mpModel->index(rows - 1, 1), QString::number(rest), Qt::EditRole);
    if (mpPhase) {
        QList<Online::ColorInterval> colors = mpPhase->listColor();
        if (colors.size() >= rows) {
            colors[rows - 1].interval = rest;
            mpPhase->setColorList(colors);
        }
    }
}

void SignalPhaseEditor::saveData()
{
    if (mpPhase) {
        if (columnSum(mpModel->rowCount() - 1) != cycle()) {
            const QMessageBox::StandardButton answer = KovaDialogService::instance()->question(
                nullptr, tr("提示信息"), tr("相位总时间与信号灯组信号周期不相等，继续吗？"),
                QMessageBox::Yes | QMessageBox::No);
            // The window stays open with the edits intact, so the user can correct the times.
            if (answer == QMessageBox::No)
                return;
        }
        // The name reaches the phase only here, so cancelling has only colours to restore.
        mpPhase->name = mpName->text();
        SignalPhase* phase = mpPhase;
        if (mbAddMode) {
            // Cleared before the signal so that a later dropUnconfirmedPhase cannot delete a phase
            // that now belongs to the receiver.
            mpPhase = nullptr; // handed over
            mbAddMode = false;
            emit addSignalPhase(phase);
        } else {
            // Must precede close(), whose closeEvent would otherwise restore the old colours over
            // the confirmed ones.
            mbPutBackOnClose = false; // the colours as edited are the phase's
            emit modifySignalPhase(phase);
        }
    }
    close();
}

void SignalPhaseEditor::closeWindow()
{
    close();
}

void SignalPhaseEditor::putBackUnconfirmedColours()
{
    // The table edits the phase's colour list in place: closed without 确定, the phase gets the
    // list it had when the window opened.
    if (mbPutBackOnClose && mpPhase && !mbAddMode)
        mpPhase->setColorList(mlColorsAtOpen);
    // Cleared after one use, so the next opening cannot write this old list over changes made to
    // the phase after the window closed.
    mbPutBackOnClose = false;
}

void SignalPhaseEditor::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    // The colours go back only when the window really closes; after an ignored close event editing
    // continues with them.
    if (event->isAccepted())
        putBackUnconfirmedColours();
}

// Escape goes through close() and thus closeEvent, so it discards colour edits just as the cancel
// button does.
void SignalPhaseEditor::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return)
        saveData();
    else if (event->key() == Qt::Key_Escape)
        close();
}
