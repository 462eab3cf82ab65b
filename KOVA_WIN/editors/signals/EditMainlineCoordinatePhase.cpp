/*
 * Builds a modal picker window in code and reports one phase of a signal plan through a signal.
 * The caller sets the plan and the type first, then calls openWindow, which refills the table
 * model from the plan and shows the window. Confirming goes through saveWidgets, which turns the
 * table selection into a phase id, emits addPhaseId with the stored type and closes; cancelling
 * closes without emitting anything.
 */
#include "EditMainlineCoordinatePhase.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "EditorButtons.h"
#include "SignalController.h"
#include "SignalPhase.h"
#include "SignalPhaseItemDelegate.h"
#include "SignalPhaseTableModel.h"

EditMainlineCoordinatePhase::EditMainlineCoordinatePhase(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("EditMainlineCoordinatePhaseClass"));
    setWindowTitle(tr("选择协调相位"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    setWindowModality(Qt::ApplicationModal);
    resize(339, 407);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* title = new QLabel(tr("选择协调相位"), central);
    title->setObjectName(QStringLiteral("label"));
    QFont font = title->font();
    font.setPointSize(14);
    title->setFont(font);
    auto* titleRow = new QHBoxLayout;
    titleRow->addStretch();
    titleRow->addWidget(title);
    titleRow->addStretch();
    layout->addLayout(titleRow);
    auto* grid = new QGridLayout;
    mpControllerName = new QLineEdit(central);
    mpControllerName->setObjectName(QStringLiteral("lineEdit"));
    mpControllerName->setReadOnly(true);
    mpPlanName = new QLineEdit(central);
    mpPlanName->setObjectName(QStringLiteral("lineEdit_2"));
    mpPlanName->setReadOnly(true);
    grid->addWidget(new QLabel(tr("信号机：   "), central), 0, 0);
    grid->addWidget(mpControllerName, 0, 1);
    grid->addWidget(new QLabel(tr("信控方案："), central), 1, 0);
    grid->addWidget(mpPlanName, 1, 1);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(tr("相位列表"), central));
    mpTable = new QTableView(central);
    mpTable->setObjectName(QStringLiteral("tableView"));
    mpModel = new SignalPhaseTableModel(this, false, false, false, true);
    mpDelegate = new SignalPhaseItemDelegate(this, false, true);
    mpTable->setModel(mpModel);
    mpTable->setItemDelegate(mpDelegate);
    layout->addWidget(mpTable);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(tr("确认"), central);
    ok->setObjectName(QStringLiteral("pushButton"));
    auto* cancel = new QPushButton(tr("取消"), central);
    cancel->setObjectName(QStringLiteral("pushButton_2"));
    buttons->addWidget(EditorButtons::okCancel(central, ok, cancel));
    layout->addLayout(buttons);
    setCentralWidget(central);
    setMenuBar(new QMenuBar(this));
    addToolBar(new QToolBar(this));
    setStatusBar(new QStatusBar(this));
    connect(ok, &QPushButton::clicked, this, &EditMainlineCoordinatePhase::saveWidgets);
    connect(cancel, &QPushButton::clicked, this, &EditMainlineCoordinatePhase::closeWidget);
}

void EditMainlineCoordinatePhase::openWindow()
{
    // Rows are cleared before the plan is tested, so a reopened window never lists phases of an
    // earlier plan. The plan pointer is a QPointer and reads as null once the plan object is
    // destroyed.
    mpModel->clearRows();
    if (mpPlan) {
        mpControllerName->setText(mpPlan->controller ? mpPlan->controller->mName : QString());
        mpPlanName->setText(mpPlan->mName);
        mpDelegate->setSignalPlan(mpPlan);
        for (SignalPhase* phase : mpPlan->getPhases())
            mpModel->addSignalPhase(phase);
    }
    show();
}

void EditMainlineCoordinatePhase::saveWidgets()
{
    // Stays -1 unless exactly one cell is selected, and is emitted even then, so receivers must
    // expect it.
    int id = -1;
    const QModelIndex current = mpTable->currentIndex();
    // selectedIndexes counts cells, not rows: two selected cells of the same row also leave the id
    // at -1.
    if (mpTable->selectionModel()->selectedIndexes().size() == 1 && current.isValid())
        id = mpModel->index(current.row(), 0).data().toString().toInt();
    emit addPhaseId(id, miType);
    close();
}

void EditMainlineCoordinatePhase::closeWidget()
{
    close();
}
