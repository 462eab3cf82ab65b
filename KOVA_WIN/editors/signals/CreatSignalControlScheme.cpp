/*
 * Builds and drives a window with three tables side by side: signal controllers, the plans of the
 * current controller and the phases of the current plan. A click in a table sets mpController,
 * mpPlan or mpPhase, and the delegates are handed the same objects, so these pointers and the
 * delegates' copies have to change together. New controllers wait in mlPending until the OK button
 * appends them to the scene, while new plans and phases are attached to their parent at once.
 * Deleting works from the inside out: lamps, scene lists, delegates and the phase editor let go of
 * an object before it is freed.
 */
#include "CreatSignalControlScheme.h"

#include "CrossWalkSignalLamp.h"
#include "EditorButtons.h"
#include "IdAllocator.h"
#include "TGraphicsTrafficLightItem.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableView>

#include "DBTools.h"
#include "GSignalLamp.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaTableRoom.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPhaseEditor.h"
#include "SignalPhaseItemDelegate.h"
#include "SignalPhaseTableModel.h"
#include "SignalPlan.h"
#include "SignalPlanTableModel.h"
#include "TrafficLightTablemodel.h"

namespace {

// Returns the table and hands the two buttons back through the reference parameters, since the
// caller has to connect and enable them itself. All the widgets belong to the box, and the box to
// owner, so nothing made here needs freeing.
QTableView* addBox(QWidget* owner, QGridLayout* grid, int column, const QString& title, const char* boxName,
                   const char* tableName, const char* addName, const char* deleteName, QPushButton*& add,
                   QPushButton*& remove)
{
    auto* box = new QGroupBox(title, owner);
    box->setObjectName(QLatin1String(boxName));
    auto* boxGrid = new QGridLayout(box);
    boxGrid->setSpacing(6);
    boxGrid->setContentsMargins(11, 11, 11, 11);
    auto* table = new QTableView(box);
    table->setObjectName(QLatin1String(tableName));
    table->verticalHeader()->hide();
    // The table spans four grid columns and the buttons take columns 2 and 3 of the row below,
    // which puts them under its right half.
    boxGrid->addWidget(table, 0, 0, 1, 4);
    add = new QPushButton(CreatSignalControlScheme::tr("添加"), box);
    add->setObjectName(QLatin1String(addName));
    remove = new QPushButton(CreatSignalControlScheme::tr("删除"), box);
    remove->setObjectName(QLatin1String(deleteName));
    boxGrid->addWidget(add, 1, 2);
    boxGrid->addWidget(remove, 1, 3);
    grid->addWidget(box, 0, column);
    return table;
}

} // namespace

CreatSignalControlScheme::CreatSignalControlScheme(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CreatSignalControlSchemeClass"));
    setWindowTitle(tr("新建信控方案"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    resize(1100, 458);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    QPushButton* addController = nullptr;
    QPushButton* deleteController = nullptr;
    QPushButton* deletePlan = nullptr;
    QPushButton* deletePhase = nullptr;
    mpControllerTable = addBox(this, grid, 0, tr("  信号机列表"), "groupBox", "tableView", "pushButton", "pushButton_2",
                               addController, deleteController);
    mpPlanTable = addBox(this, grid, 1, tr(" 信控方案列表"), "groupBox_2", "tableView_2", "pushButton_3",
                         "pushButton_4", mpAddPlan, deletePlan);
    mpPhaseTable = addBox(this, grid, 2, tr("相位列表"), "groupBox_3", "tableView_3", "pushButton_5", "pushButton_6",
                          mpAddPhase, deletePhase);
    // setSimuRunning walks this list, so a button left out of it would stay usable during a run.
    mlEditButtons = {addController, deleteController, mpAddPlan, deletePlan, mpAddPhase, deletePhase};
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("pushButton_7"));
    bottom->addWidget(EditorButtons::okCancel(this, ok, nullptr));
    grid->addLayout(bottom, 1, 0, 1, 3);
    // No controller or plan is current yet, so there is nothing a new plan or phase could be
    // attached to.
    mpAddPlan->setEnabled(false);
    mpAddPhase->setEnabled(false);
    mpPlanTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mpPhaseTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    mpControllerModel = new TrafficLightTablemodel(this, false);
    mpControllerDelegate = new TrafficLightItemDelegate(this);
    mpPlanModel = new SignalPlanTableModel(this, false, false);
    mpPlanDelegate = new SignalPlanItemDelegate(this);
    mpPhaseModel = new SignalPhaseTableModel(this);
    mpPhaseDelegate = new SignalPhaseItemDelegate(this);
    // A window of its own owned by this one: when it closes, the controller window is the one
    // in front again, not the main window.
    mpPhaseEditor = new SignalPhaseEditor(this);
    mpPhaseDelegate->setPhaseEditor(mpPhaseEditor);
    mpControllerTable->setModel(mpControllerModel);
    mpControllerTable->setItemDelegate(mpControllerDelegate);
    mpPlanTable->setModel(mpPlanModel);
    mpPlanTable->setItemDelegate(mpPlanDelegate);
    mpPhaseTable->setModel(mpPhaseModel);
    mpPhaseTable->setItemDelegate(mpPhaseDelegate);

    // Each column as wide as its heading and names ask, the rest of a table's room to its names;
    // the controller list, which holds two short columns, leaves the room to the other two.
    kovaKeepColumnWidthsShared(mpControllerTable, {1, 3});
    kovaKeepColumnWidthsShared(mpPlanTable, {1, 3, 1, 1, 1, 1});
    kovaKeepColumnWidthsShared(mpPhaseTable, {1, 3, 2, 3});
    for (QTableView* table : {mpControllerTable, mpPlanTable, mpPhaseTable})
        kovaKeepHeadingsWhole(table);
    // Spare width is shared 1:3:3, so of 700 spare pixels the controller list gets about 100 and
    // the other two about 300 each.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 3);

    connect(addController, &QPushButton::clicked, this, &CreatSignalControlScheme::creatTrafficLight);
    connect(deleteController, &QPushButton::clicked, this, &CreatSignalControlScheme::delTrafficLight);
    connect(mpAddPlan, &QPushButton::clicked, this, &CreatSignalControlScheme::creatSignalPlan);
    connect(deletePlan, &QPushButton::clicked, this, &CreatSignalControlScheme::delSignalPlan);
    connect(mpAddPhase, &QPushButton::clicked, this, &CreatSignalControlScheme::creatsignalphase);
    connect(deletePhase, &QPushButton::clicked, this, &CreatSignalControlScheme::delsignalphase);
    connect(mpControllerTable, &QTableView::clicked, this, &CreatSignalControlScheme::signalTrafficLightChanged);
    connect(mpPlanTable, &QTableView::clicked, this, &CreatSignalControlScheme::signalSignalPlanChanged);
    connect(mpPhaseTable, &QTableView::clicked, this, &CreatSignalControlScheme::signalSignalPhaseChanged);
    connect(ok, &QPushButton::clicked, this, &CreatSignalControlScheme::widget_on);
    // The editor does not touch the plan itself; a finished phase arrives through this signal and
    // is attached in addSignalPhase_.
    connect(mpPhaseEditor, &SignalPhaseEditor::addSignalPhase, this, &CreatSignalControlScheme::slotsaddSignalPhase);
    // The OK button emits closed and then calls close(), whose close event emits it again. onClose
    // only resets flags, so running twice changes nothing.
    connect(this, &CreatSignalControlScheme::closed, this, &CreatSignalControlScheme::onClose);
}

// Deleting the editor early is fine even as a child, because a QObject takes itself out of its
// parent's list. What is left in mlPending was never handed to the scene, so it is still owned
// here.
CreatSignalControlScheme::~CreatSignalControlScheme()
{
    delete mpPhaseEditor;
    qDeleteAll(mlPending);
}

// Stores the run state and derives from it which buttons and cell edits are allowed. It also reads
// mpController and mpPlan, so those must be up to date before the call.
void CreatSignalControlScheme::setSimuRunning(bool running)
{
    mbRunning = running;
    // The add buttons also need a parent object: with a controller but no plan current and no run,
    // adding a plan is enabled and adding a phase is not.
    for (QPushButton* button : qAsConst(mlEditButtons))
        button->setEnabled(!running && (button != mpAddPlan || mpController) && (button != mpAddPhase || mpPlan));
    const QAbstractItemView::EditTriggers triggers =
        running
            ? QAbstractItemView::NoEditTriggers
            : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;
    for (QTableView* table : {mpControllerTable, mpPlanTable, mpPhaseTable})
        table->setEditTriggers(triggers);
    // An editor left open could still send a new phase into the plan during the run.
    if (running && mpPhaseEditor->isVisible())
        mpPhaseEditor->close();
}

// Succeeds only when exactly one cell is selected; with none or several it returns false and
// leaves id untouched. The id is read as text from column 0 of the current row, whichever column
// was clicked, so column 0 must stay the id column in all three models.
bool CreatSignalControlScheme::singleSelectedId(QTableView* table, long& id)
{
    const QModelIndex current = table->currentIndex();
    if (table->selectionModel()->selectedIndexes().size() != 1 || !current.isValid())
        return false;
    id = table->model()->index(current.row(), 0).data().toString().toLong();
    return true;
}

// Starts from empty tables and no current plan or phase, then lists the controllers of the scene.
void CreatSignalControlScheme::openWindow()
{
    mpControllerModel->clearRows();
    mpPlanModel->clearRows();
    mpPhaseModel->clearRows();
    // A reopened network leaves nothing of the last one current.
    markPhaseLamps(mpPhase, false);
    mpController = nullptr;
    mpPlan = nullptr;
    mpPhase = nullptr;
    // The delegates keep pointers of their own, so clearing only the members here would leave them
    // on objects of the earlier network.
    mpControllerDelegate->setSignalController(nullptr);
    mpPlanDelegate->setSignalPlan(nullptr);
    mpPhaseDelegate->setSignalPlan(nullptr);
    mpPhaseDelegate->setSignalPhase(nullptr);
    if (gpScene) {
        // The first controller becomes current without a selected row, so setSimuRunning below
        // enables adding a plan at once.
        if (!gpScene->mlTrafficLight.isEmpty())
            mpController = gpScene->mlTrafficLight.first();
        for (SignalController* controller : qAsConst(gpScene->mlTrafficLight))
            mpControllerModel->addTrafficLight(controller);
    }
    setSimuRunning(mbRunning);
    show();
}

void CreatSignalControlScheme::creatTrafficLight()
{
    long id = 0;
    if (!IdAllocator::current().next(QStringLiteral("TrafficLight"), id)) {
        KovaDialogService::instance()->critical(nullptr, tr("错误信息"), tr("在获取获取信号机ID时发生错误！"));
        return;
    }
    auto* controller = new SignalController();
    controller->mId = id;
    controller->mName = QString::number(id);
    mpControllerModel->addTrafficLight(controller);
    mpController = controller;
    // This has to come before the selection below, which looks the id up in the scene and then in
    // mlPending. A controller in neither would not be found, and mpController would be reset to
    // null.
    mlPending.append(controller);
    mpControllerTable->clearSelection();
    selectTrafficLightByID(int(id));
}

// Makes the controller with this id current and lists its plans. The scene is searched first, then
// the controllers not yet handed to it; if neither knows the id, mpController becomes null and
// both other tables stay empty.
void CreatSignalControlScheme::selectTrafficLightByID(int id)
{
    SignalController* found = gpScene ? gpScene->findTrafficLightById(id) : nullptr;
    for (int i = 0; !found && i < mlPending.size(); ++i) {
        if (mlPending.at(i)->mId == id)
            found = mlPending.at(i);
    }
    mpController = found;
    mpPlanModel->clearRows();
    mpPhaseModel->clearRows();
    // The marks have to go while mpPhase is still set, since it is the only record of which lamps
    // were marked.
    markPhaseLamps(mpPhase, false);
    mpPhase = nullptr;
    mpPhaseDelegate->setSignalPhase(nullptr);
    mpPlan = nullptr;
    if (found && !found->plans().isEmpty()) {
        for (SignalPlan* plan : found->plans())
            mpPlanModel->addSignalPlan(plan);
        // The first plan becomes current without a click, so a phase can be added straight away;
        // the phase table stays empty until a plan row is chosen.
        mpPlan = found->plans().first();
        mpAddPhase->setEnabled(!mbRunning);
    } else {
        mpAddPhase->setEnabled(false);
    }
    mpControllerDelegate->setSignalController(mpController);
    mpPlanDelegate->setSignalPlan(mpPlan);
    mpPhaseDelegate->setSignalPlan(mpPlan);
    mpAddPlan->setEnabled(!mbRunning && mpController);
}

void CreatSignalControlScheme::signalTrafficLightChanged()
{
    long id = 0;
    if (singleSelectedId(mpControllerTable, id)) {
        selectTrafficLightByID(int(id));
        mpControllerDelegate->setSignalController(mpController);
    } else {
        mpPlan = nullptr;
        mpController = nullptr;
        mpControllerDelegate->setSignalController(nullptr);
    }
}

// Proposes the time range of the next plan from the last cell of the last row shown. An empty
// table gives 0 to 3600; a last end of 3600 gives 3601 to 7200, and the one after that 7201 to
// 10800.
void CreatSignalControlScheme::CalculateSignalPlanstartandendtimes(int& start, int& end)
{
    const int rows = mpPlanModel->rowCount();
    if (rows == 0) {
        start = 0;
        end = 3600;
        return;
    }
    const QVariant last = mpPlanModel->index(rows - 1, mpPlanModel->columnCount() - 1).data();
    if (!last.isValid()) {
        start = 0;
        end = 3600;
        return;
    }
    const int value = last.toString().toInt();
    start = value + 1;
    end = value + 3600;
}

void CreatSignalControlScheme::creatSignalPlan()
{
    if (!mpController)
        return;
    long id = 0;
    if (!IdAllocator::current().next(QStringLiteral("SignalPlan"), id)) {
        KovaDialogService::instance()->critical(nullptr, tr("错误信息"), tr("在获取获取信控方案ID时发生错误！"));
        return;
    }
    int start = 0;
    int end = 0;
    // Must run before the new row is appended, otherwise it would read the end time of the row
    // being made.
    CalculateSignalPlanstartandendtimes(start, end);
    QList<QStandardItem*> row;
    // The cells carry the same values as the SignalPlan built below, so table and object start out
    // equal. Column 4 is the start time, which delSignalPlan relies on.
    for (const QString& text : {QString::number(id), QString::number(id), QStringLiteral("60"), QStringLiteral("0"),
                                QString::number(start), QString::number(end)})
        row << new QStandardItem(text);
    mpPlanModel->appendRow(row);
    auto* plan = new SignalPlan(id, QStringLiteral("%1").arg(id), 60, 0, start, end);
    plan->setParent(mpController); // goes with its controller
    plan->trafficLightId = int(mpController->mId);
    plan->controller = mpController;
    mpController->addPlan(plan);
    mpPlan = plan;
    mpPlanTable->clearSelection();
    // The lookup goes through the plans of mpController, so the plan has to be added there first.
    selectSignalPlanByID(int(id));
}

// Makes a plan of the current controller current and lists its phases. An unknown id changes
// nothing.
void CreatSignalControlScheme::selectSignalPlanByID(int id)
{
    if (!mpController)
        return;
    SignalPlan* found = nullptr;
    for (SignalPlan* plan : mpController->plans()) {
        if (plan->mId == id)
            found = plan;
        if (found)
            break;
    }
    if (!found)
        return;
    mpPlan = found;
    mpPhaseModel->clearRows();
    for (SignalPhase* phase : found->getPhases())
        mpPhaseModel->addSignalPhase(phase);
    mpPlanDelegate->setSignalPlan(found);
    mpPhaseDelegate->setSignalPlan(found);
    // Only the delegate gets the first phase; mpPhase and the lamp marks wait for a click on a
    // phase row.
    if (!found->getPhases().isEmpty())
        mpPhaseDelegate->setSignalPhase(found->getPhases().first());
    mpAddPhase->setEnabled(!mbRunning);
}

// Besides changing the current plan, this rebuilds the list of lamp ids the phase delegate holds,
// limited to lamps of the current controller. Any selection other than a single cell drops both
// plan and controller.
void CreatSignalControlScheme::signalSignalPlanChanged()
{
    long id = 0;
    if (singleSelectedId(mpPlanTable, id)) {
        selectSignalPlanByID(int(id));
    } else {
        mpPlan = nullptr;
        mpController = nullptr;
    }
    mpControllerDelegate->setSignalController(mpController);
    mpPlanDelegate->setSignalPlan(mpPlan);
    // The ids are added one by one below, so without clearing, those of the previously chosen
    // controller would remain.
    mpPhaseDelegate->clearLampIds();
    const long controllerId = mpController ? mpController->mId : -1;
    if (gpScene) {
        for (GSignalLamp* lamp : qAsConst(gpScene->mlGSignalLamp)) {
            if (lamp->groupId() == controllerId)
                mpPhaseDelegate->addLampId(QString::number(lamp->id()));
        }
    }
    // Crosswalk lights name their controller in their lamp record instead of a group id, and a
    // light without a record is skipped.
    if (gpScene)
        for (TGraphicsTrafficLightItem* light : qAsConst(gpScene->mlCrossWalkTrafficLight))
            if (light->lampRecord() && light->lampRecord()->trafficLightId == controllerId)
                mpPhaseDelegate->addLampId(QString::number(light->id()));
}

// Switches the marking of all lamps named by a phase on or off. A null phase or a missing scene is
// a no-op, so callers may pass mpPhase unchecked.
void CreatSignalControlScheme::markPhaseLamps(SignalPhase* phase, bool mark)
{
    if (!phase || !gpScene)
        return;
    // Empty parts are skipped, so "12,,15," yields 12 and 15. Each id is tried as a road lamp
    // first and only then as a crosswalk light; an id found in neither is ignored.
    for (const QString& part : phase->lsignalLampsId.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (GSignalLamp* lamp = gpScene->findGSignalLampById(part.toLong())) {
            lamp->mbPhaseSelected = mark;
            lamp->update();
        } else if (TGraphicsTrafficLightItem* light = gpScene->findGraphicsTrafficLightById(part.toLong())) {
            light->highlightYellow(mark);
        }
    }
}

void CreatSignalControlScheme::signalSignalPhaseChanged()
{
    long id = 0;
    if (singleSelectedId(mpPhaseTable, id))
        selectSignalPhaseByID(int(id));
}

void CreatSignalControlScheme::selectSignalPhaseByID(int id)
{
    // Done before mpPhase is replaced, or the lamps of the former phase would stay marked beside
    // the new ones.
    markPhaseLamps(mpPhase, false);
    if (!mpPlan)
        return;
    SignalPhase* found = nullptr;
    for (SignalPhase* phase : mpPlan->getPhases()) {
        if (phase->mId == id) {
            found = phase;
            break;
        }
    }
    if (!found)
        return;
    mpPhase = found;
    mpPhaseDelegate->setSignalPhase(found);
    markPhaseLamps(found, true);
}

// Only opens the editor; the table and the plan change later, when it emits addSignalPhase.
void CreatSignalControlScheme::creatsignalphase()
{
    if (mpPlan && !mbRunning)
        mpPhaseEditor->openWindow(mpPlan);
}

void CreatSignalControlScheme::slotsaddSignalPhase(SignalPhase* pSignalPhase)
{
    addSignalPhase_(pSignalPhase);
}

// Attaches a finished phase to the current plan, which becomes its QObject parent and so its
// owner, and makes it the current phase.
void CreatSignalControlScheme::addSignalPhase_(SignalPhase* phase)
{
    if (!phase || !mpPlan)
        return;
    mpPhaseModel->appendRow({new QStandardItem(QString::number(phase->mId)), new QStandardItem(phase->name),
                             new QStandardItem(phase->signalColorInStr()), new QStandardItem()});
    // Counted before addPhase, so in a plan with two phases the new one gets number 3.
    phase->phaseNumber = mpPlan->getPhases().size() + 1;
    phase->setParent(mpPlan); // goes with its plan
    phase->setSignalPlan(mpPlan);
    mpPlan->addPhase(phase);
    markPhaseLamps(mpPhase, false);
    mpPhase = phase;
    mpPhaseDelegate->setSignalPlan(mpPlan);
    mpPhaseDelegate->setSignalPhase(phase);
}

void CreatSignalControlScheme::delsignalphase()
{
    long id = 0;
    if (!singleSelectedId(mpPhaseTable, id))
        return;
    // The successful check above guarantees a valid current index, so the row can be used to
    // remove the table line after the phase itself is gone.
    const int row = mpPhaseTable->currentIndex().row();
    delsignalphasenoumenon(int(id));
    mpPhaseModel->removeRow(row);
}

// Frees a lamp after taking it out of the scene's lists and map, the view's current, copied and
// recent items and the delegate. Any new place that stores lamp pointers has to be cleared here
// too. The scene is not checked, so the caller must have made sure that it exists.
void CreatSignalControlScheme::destroyLamp(GSignalLamp* lamp)
{
    gpScene->mlGSignalLamp.removeAll(lamp);
    gpScene->mlRemovedGSignalLamp.removeAll(lamp);
    gpScene->removeGSignalLampFromMap(lamp);
    if (gpView) {
        if (gpView->mpCurrentItem == lamp)
            gpView->mpCurrentItem = nullptr;
        if (gpView->mpCopyItem == lamp)
            gpView->mpCopyItem = nullptr;
        gpView->removeItemInRecentItemList(lamp);
    }
    mpPhaseDelegate->forgetLamp(lamp);
    delete lamp;
}

// Removes a phase of mpPlan from the lamps, the plan and memory, but not from the table, which is
// left to the caller. It searches only mpPlan, so the plan concerned must be current.
void CreatSignalControlScheme::delsignalphasenoumenon(int id)
{
    if (!mpPlan || !gpScene)
        return;
    SignalPhase* removed = nullptr;
    for (SignalPhase* phase : mpPlan->getPhases()) {
        if (phase->mId == id) {
            removed = phase;
            break;
        }
    }
    if (!removed)
        return;
    // Loops over a copy because destroyLamp takes lamps out of the scene's own list along the way.
    for (GSignalLamp* lamp : QList<GSignalLamp*>(gpScene->mlGSignalLamp)) {
        SignalLamp* record = lamp->signalLamp();
        if (!record)
            continue;
        bool dropped = false;
        for (int i = 0; i < record->phases.size(); ++i) {
            if (record->phases.at(i)->mId == id) {
                record->phases.removeAt(i);
                dropped = true;
                break;
            }
        }
        // Lamps that never used the phase are left alone, including those that had no phase at
        // all.
        if (!dropped)
            continue;
        // A lamp with phases A and B that loses A falls back to B; a lamp whose only phase was A
        // is destroyed below.
        if (record->signalPhase == removed)
            record->signalPhase = record->phases.isEmpty() ? nullptr : record->phases.first();
        if (record->phases.isEmpty())
            destroyLamp(lamp);
    }
    mpPlan->removePhase(removed);
    destroyPhase(removed);
}

// Clears every reference to the phase that this window knows of and then frees it. The caller has
// already taken it out of its plan.
void CreatSignalControlScheme::destroyPhase(SignalPhase* phase)
{
    if (mpPhase == phase) {
        // Needs the phase alive, as the lamp ids are read from its own text.
        markPhaseLamps(phase, false);
        mpPhase = nullptr;
    }
    mpPhaseDelegate->forgetPhase(phase);
    mpPhaseEditor->forgetPhase(phase);
    // Lamps kept for undo may still name the phase.
    if (gpScene) {
        // Both the lamps in the scene and the removed ones are covered, since destroyPlan comes
        // here without the lamp loop of delsignalphasenoumenon.
        for (QList<GSignalLamp*>* lamps : {&gpScene->mlGSignalLamp, &gpScene->mlRemovedGSignalLamp}) {
            for (GSignalLamp* lamp : qAsConst(*lamps)) {
                SignalLamp* record = lamp->signalLamp();
                if (!record)
                    continue;
                record->phases.removeAll(phase);
                if (record->signalPhase == phase)
                    record->signalPhase = record->phases.isEmpty() ? nullptr : record->phases.first();
            }
        }
    }
    // Crosswalk lights lose the phase and stay.
    if (gpScene) {
        for (TGraphicsTrafficLightItem* light : qAsConst(gpScene->mlCrossWalkTrafficLight)) {
            CrossWalkSignalLamp* record = light->lampRecord();
            if (!record)
                continue;
            record->phases.removeAll(phase);
            if (record->signalPhase == phase)
                record->signalPhase = record->phases.isEmpty() ? nullptr : record->phases.first();
        }
    }
    delete phase;
}

// Frees a plan that the caller has already taken out of its controller. The phases go through
// destroyPhase first; left to be deleted as children of the plan, they would leave lamps and
// delegates with dangling pointers.
void CreatSignalControlScheme::destroyPlan(SignalPlan* plan)
{
    for (SignalPhase* phase : plan->getPhases()) {
        plan->removePhase(phase);
        destroyPhase(phase);
    }
    if (mpPlan == plan)
        mpPlan = nullptr;
    if (mpPlanDelegate->signalPlan() == plan)
        mpPlanDelegate->setSignalPlan(nullptr);
    if (mpPhaseDelegate->signalPlan() == plan)
        mpPhaseDelegate->setSignalPlan(nullptr);
    delete plan;
}

// Deletes the selected plan with its phases and closes the gap it leaves in the time ranges.
void CreatSignalControlScheme::delSignalPlan()
{
    long id = 0;
    if (!mpController || !singleSelectedId(mpPlanTable, id))
        return;
    SignalPlan* plan = nullptr;
    for (SignalPlan* candidate : mpController->plans()) {
        if (candidate->mId == id) {
            plan = candidate;
            break;
        }
    }
    if (!plan)
        return;
    const int row = mpPlanTable->currentIndex().row();
    mpPhaseModel->clearRows();
    SignalPlan* current = mpPlan;
    // delsignalphasenoumenon works on mpPlan only, and the selected row need not be the current
    // plan, so it is swapped in for the loop and put back afterwards.
    mpPlan = plan; // the phases are taken out of this plan
    for (SignalPhase* phase : plan->getPhases())
        delsignalphasenoumenon(int(phase->mId));
    mpPlan = current;
    // The following plan takes over the start time: with 0 to 3600 and 3601 to 7200, deleting the
    // first leaves 0 to 7200. The deleted row must still be in the model here, as row + 1 has to
    // mean its follower. Deleting the last row moves nothing.
    if (row + 1 < mpPlanModel->rowCount()) {
        const QString start = mpPlanModel->index(row, 4).data().toString();
        mpPlanModel->setData(mpPlanModel->index(row + 1, 4), start, Qt::EditRole);
        const long nextId = mpPlanModel->index(row + 1, 0).data().toString().toLong();
        for (SignalPlan* next : mpController->plans()) {
            // The plan object gets the same start as the cell, so that the two do not drift apart.
            if (next->mId == nextId)
                next->setStoredStartTime(start.toInt());
        }
    }
    mpController->removePlan(plan);
    destroyPlan(plan);
    mpPlan = nullptr;
    mpPlanModel->removeRow(row);
}

// Deletes the selected controller with its plans and phases. The table row goes even when no
// object with that id is found.
void CreatSignalControlScheme::delTrafficLight()
{
    long id = 0;
    if (!singleSelectedId(mpControllerTable, id))
        return;
    SignalController* controller = gpScene ? gpScene->findTrafficLightById(int(id)) : nullptr;
    // Noted before the search in mlPending, because it later decides who disposes of the
    // controller.
    const bool pending = !controller;
    for (int i = 0; !controller && i < mlPending.size(); ++i) {
        if (mlPending.at(i)->mId == id)
            controller = mlPending.at(i);
    }
    mpControllerModel->removeRow(mpControllerTable->currentIndex().row());
    mpPlanModel->clearRows();
    mpPhaseModel->clearRows();
    if (!controller)
        return;
    if (gpScene) {
        // The lamps lose their phases before the scene keeps them for undo: the phases go now.
        for (GSignalLamp* lamp : QList<GSignalLamp*>(gpScene->mlGSignalLamp)) {
            // The loop runs over a copy of the list, as removing a lamp from the scene may change
            // the original.
            SignalLamp* record = lamp->signalLamp();
            if (!record || record->TrafficLightId != controller->mId)
                continue;
            record->phases.clear();
            record->signalPhase = nullptr;
            mpPhaseDelegate->forgetLamp(lamp);
            gpScene->removeGSignalLamp(lamp, nullptr, true);
        }
    }
    for (SignalPlan* plan : controller->plans()) {
        controller->removePlan(plan);
        destroyPlan(plan);
    }
    controller->clearPlans();
    if (mpController == controller) {
        mpController = nullptr;
        mpControllerDelegate->setSignalController(nullptr);
    }
    mpPlan = nullptr;
    // A pending controller is known only to this window and is freed here. Otherwise it was found
    // through gpScene, so the scene is certain to exist in the other branch.
    if (pending) {
        mlPending.removeAll(controller);
        delete controller;
    } else {
        // The scene keeps the controller with its removed items until it releases them.
        gpScene->removeTrafficLight(controller);
    }
    mpAddPlan->setEnabled(false);
    mpAddPhase->setEnabled(false);
}

// Hands the pending controllers to the scene and closes the window. During a run it only shows a
// message, and they stay in mlPending.
void CreatSignalControlScheme::widget_on()
{
    if (mbRunning) {
        KovaDialogService::instance()->information(nullptr, tr("提示信息"), tr("仿真运行中，信控方案不能修改。"));
    } else if (gpScene) {
        for (SignalController* controller : qAsConst(mlPending))
            gpScene->mlTrafficLight.append(controller);
        // From here on the scene holds them; left in the list, they would also be deleted by the
        // destructor.
        mlPending.clear();
    }
    emit closed();
    close();
}

// Resets the marks on all lamps and crosswalk lights instead of only those of mpPhase, so none
// stays lit whichever phase was current.
void CreatSignalControlScheme::onClose()
{
    if (!gpScene)
        return;
    for (GSignalLamp* lamp : qAsConst(gpScene->mlGSignalLamp)) {
        lamp->mbHighlighted = false;
        lamp->mbPhaseSelected = false;
        lamp->update();
    }
    for (TGraphicsTrafficLightItem* light : qAsConst(gpScene->mlCrossWalkTrafficLight)) {
        light->highlightYellow(false);
        light->highlightGreen(false);
    }
}

// Closing by the window frame also clears the lamp marks, but only the OK button hands pending
// controllers to the scene.
void CreatSignalControlScheme::closeEvent(QCloseEvent* event)
{
    emit closed();
    event->accept();
}
