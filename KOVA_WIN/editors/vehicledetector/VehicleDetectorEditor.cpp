/*
 * Edits the record of one vehicle detector through a form. openWindow() resets the fields, loads
 * the vehicle types and then the record; save() writes the fields back and enters a new detector
 * in the scene's list. Every other way of closing ends in dropNewDetector(), which takes a new
 * detector out again. mpItem and mbNew carry that decision, so save() has to clear them before
 * close(), because close() runs closeEvent() and with it the drop.
 */
#include "VehicleDetectorEditor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <mutex>
#include <shared_mutex>

#include "DetectorWindows.h"
#include "EditorButtons.h"
#include "GVehicleDetector.h"
#include "GraphicsScene.h"
#include "KovaWinGlobals.h"
#include "SignalController.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "VehicleDetector.h"
#include "VehicleDetectorTableModel.h"
#include "VehicleType.h"

using namespace DetectorWindows;

namespace {

// The number a phase shows in the phase box: its stored number, or its place in the plan.
QStringList phaseNumbers(const SignalPlan* plan)
{
    QStringList numbers;
    if (!plan)
        return numbers;
    const QList<SignalPhase*> phases = plan->getPhases();
    // Phases numbered 3, 0 and 7 give "3", "2" and "7". A null phase also takes its position, so
    // the list keeps one entry per phase.
    for (int i = 0; i < phases.size(); ++i)
        numbers << QString::number(phases.at(i) && phases.at(i)->phaseNumber > 0 ? phases.at(i)->phaseNumber : i + 1);
    return numbers;
}

} // namespace

VehicleDetectorEditor::VehicleDetectorEditor(QWidget* parent) : QMainWindow(parent)
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("FormVehicleDetectorEditor"));
    setCentralWidget(form);
    auto* column = new QVBoxLayout(form);
    auto* heading = new QLabel(tr("检测器编辑"), form);
    heading->setFont(QFont(QStringLiteral("黑体"), 11));
    column->addWidget(heading);
    auto* grid = new QGridLayout;
    auto edit = [&](const QString& caption, const char* name, int row, int col) {
        return lineEdit(form, grid, caption, "", name, row, col);
    };
    leRoadId = edit(tr("路段ID"), "leRoadId", 0, 0);
    leLaneNumber = edit(tr("车道序号"), "leLaneNumber", 0, 2);
    leId = edit(tr("检测器ID"), "leId", 1, 0);
    leName = edit(tr("检测器名称"), "leName", 1, 2);
    // These three identify the detector and its place; save() does not write them back.
    for (QLineEdit* readOnly : {leRoadId, leLaneNumber, leId})
        readOnly->setReadOnly(true);
    grid->addWidget(new QLabel(tr("信号灯组名"), form), 2, 0);
    cmbSignalGroupName = new QComboBox(form);
    cmbSignalGroupName->setObjectName(QStringLiteral("cmbSignalGroupName"));
    grid->addWidget(cmbSignalGroupName, 2, 1);
    grid->addWidget(new QLabel(tr("相位序号"), form), 2, 2);
    cmbPhaseNumber = new QComboBox(form);
    cmbPhaseNumber->setObjectName(QStringLiteral("cmbPhaseNumber"));
    grid->addWidget(cmbPhaseNumber, 2, 3);
    leLength = edit(tr("长度(m)"), "leLength", 3, 0);
    leDist = edit(tr("距离终点(m)"), "leDist", 3, 2);
    leMaxGTime = edit(tr("最大绿时(s)"), "leMaxGTime", 4, 0);
    grid->addWidget(new QLabel(tr("检测器类型"), form), 6, 0);
    auto* types = new QHBoxLayout;
    radioButton1 = new QRadioButton(tr("标准检测器"), form);
    radioButton1->setObjectName(QStringLiteral("radioButton1"));
    radioButton2 = new QRadioButton(tr("脉冲检测器"), form);
    radioButton2->setObjectName(QStringLiteral("radioButton2"));
    radioButton3 = new QRadioButton(tr("占有检测器"), form);
    radioButton3->setObjectName(QStringLiteral("radioButton3"));
    // Radio buttons with the same parent exclude each other, so checking one is enough to clear
    // the rest.
    radioButton1->setChecked(true);
    types->addWidget(radioButton1);
    types->addWidget(radioButton2);
    types->addWidget(radioButton3);
    grid->addLayout(types, 6, 1, 1, 3);
    column->addLayout(grid);
    column->addWidget(new QLabel(tr("检测车辆类型"), form));
    tableView = new QTableView(form);
    tableView->setObjectName(QStringLiteral("tableView"));
    mpModel = new VehicleDetectorTableModel(this);
    tableView->setModel(mpModel);
    column->addWidget(tableView);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* btnSave = new QPushButton(tr("确定"), form);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    auto* btnCancel = new QPushButton(tr("取消"), form);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(EditorButtons::okCancel(form, btnSave, btnCancel));
    column->addLayout(buttons);

    setWindowTitle(tr("检测器编辑"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    resize(409, 526);
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowMaximizeButtonHint);
    // This signal also fires when code changes the box, which is why resetForm() and openWindow()
    // block it while they fill the form.
    connect(cmbSignalGroupName, &QComboBox::currentTextChanged, this, &VehicleDetectorEditor::doSignalGroupChanged);
    connect(btnSave, &QPushButton::clicked, this, &VehicleDetectorEditor::save);
    connect(btnCancel, &QPushButton::clicked, this, &VehicleDetectorEditor::closeWindow);
}

VehicleDetectorEditor::~VehicleDetectorEditor() = default;

// Returns the fields to their defaults, which is also what the user sees if the detector has no
// record. The vehicle type table is not touched here; openWindow() replaces its rows.
void VehicleDetectorEditor::resetForm()
{
    // The group box is filled with its signal blocked: the phase box is filled below, once.
    const QSignalBlocker blocker(cmbSignalGroupName);
    cmbSignalGroupName->clear();
    cmbPhaseNumber->clear();
    if (gpScene) {
        for (SignalController* controller : qAsConst(gpScene->mlTrafficLight)) {
            if (!controller)
                continue;
            const QList<SignalPlan*> plans = controller->plans();
            // The entries of the group box are plan names, one for each plan of each controller;
            // save() finds the plan again by this name.
            for (SignalPlan* plan : plans)
                if (plan)
                    cmbSignalGroupName->addItem(plan->name());
            // Before a plan is chosen the phase box offers the first plan's phases of each
            // controller, once for each of its plans.
            if (!plans.isEmpty())
                for (int i = 0; i < plans.size(); ++i)
                    cmbPhaseNumber->addItems(phaseNumbers(plans.first()));
        }
    }
    for (QLineEdit* edit : {leId, leName, leRoadId, leLaneNumber})
        edit->clear();
    // The defaults are in metres like all lengths in the form, not in the record's pixels.
    leDist->setText(QStringLiteral("0"));
    leLength->setText(QStringLiteral("1"));
    leMaxGTime->clear();
    radioButton1->setChecked(true);
}

void VehicleDetectorEditor::openWindow(GVehicleDetector* detector, bool isNew)
{
    mpItem = detector;
    mbNew = isNew;
    resetForm();

    QList<VehicleDetectorTableModel::Row> rows;
    {
        // Holds the shared lock while the global type table is copied into rows. The block ends
        // the lock before the sorting and the widget work, so writers are not held up by them.
        std::shared_lock<std::shared_mutex> lock(VehicleType::mlock);
        for (auto it = ghVehicleType.cbegin(); it != ghVehicleType.cend(); ++it)
            rows.append({qint32(it.value().vehicleTypeCode), it.value().vehicleTypeName, false});
    }
    // Sorting by code gives the table a fixed order, whatever order the container is iterated in.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.code < b.code; });

    VehicleDetector* record = detector ? detector->record() : nullptr;
    if (record) {
        // The record's signalGroupID is the id of a plan. If no plan has that id, both boxes stay
        // as resetForm() filled them.
        SignalPlan* plan = gpScene ? gpScene->findSignalPlanById(int(record->signalGroupID)) : nullptr;
        if (plan) {
            // Blocked so that doSignalGroupChanged() does not fill the phase box by a lookup on
            // the name; the plan found by id is used instead. The phase is selected last, since
            // the text must already be in the list to be chosen.
            const QSignalBlocker blocker(cmbSignalGroupName);
            cmbSignalGroupName->setCurrentText(plan->name());
            cmbPhaseNumber->clear();
            cmbPhaseNumber->addItems(phaseNumbers(plan));
            cmbPhaseNumber->setCurrentText(QString::number(record->phaseNumber));
        }
        leId->setText(QString::number(record->vehicleDetectorId));
        leName->setText(record->name);
        leRoadId->setText(QString::number(record->roadId));
        leLaneNumber->setText(QString::number(record->laneNumber));
        // Pixels times metres per pixel: 50 pixels at 0.1 are shown as 5. save() divides by the
        // same scale to get back to 50.
        leDist->setText(number(record->distToTerminal * scale()));
        leLength->setText(number(record->length * scale()));
        leMaxGTime->setText(QString::number(record->maxGreen));
        // The record keeps the type as the caption of its button, so the captions serve as stored
        // values too. A text that matches neither of the first two selects the third.
        if (record->type == radioButton1->text())
            radioButton1->setChecked(true);
        else if (record->type == radioButton2->text())
            radioButton2->setChecked(true);
        else
            radioButton3->setChecked(true);
        // Without a record this is skipped and every type stays unticked.
        for (auto& row : rows)
            row.checked = record->hasVehiType(row.code);
    }
    mpModel->setRows(rows);
    reparentToDesktop(this);
    show();
}

// A name that matches no plan leaves the phase list as it is. Otherwise the list is rebuilt and
// its first phase becomes the current one.
void VehicleDetectorEditor::doSignalGroupChanged(const QString& name)
{
    SignalPlan* plan = gpScene ? gpScene->findSignalPlanByName(name) : nullptr;
    if (!plan)
        return;
    cmbPhaseNumber->clear();
    cmbPhaseNumber->addItems(phaseNumbers(plan));
}

// Without an item or a record nothing is written, but the window still closes.
void VehicleDetectorEditor::save()
{
    if (mpItem && mpItem->record()) {
        VehicleDetector* record = mpItem->record();
        // Group and phase are written together, because a phase number has meaning only within its
        // plan. If the name finds no plan, the record keeps both old values.
        if (SignalPlan* plan = gpScene ? gpScene->findSignalPlanByName(cmbSignalGroupName->currentText()) : nullptr) {
            record->signalGroupID = plan->id();
            record->phaseNumber = toInt(cmbPhaseNumber->currentText());
        }
        record->name = leName->text();
        record->length = toDouble(leLength->text()) / scale();
        record->distToTerminal = toDouble(leDist->text()) / scale();
        record->maxGreen = toInt(leMaxGTime->text());
        record->type = radioButton1->isChecked()   ? radioButton1->text()
                       : radioButton2->isChecked() ? radioButton2->text()
                                                   : radioButton3->text();
        // Rebuilt from the ticks rather than merged, so types that were unticked drop out. The
        // table holds codes, and each ticked code is looked up again in the global type table.
        record->vehicleTypes.clear();
        for (const auto& row : mpModel->rows())
            if (row.checked)
                record->vehicleTypes.append(VehicleType::findVeicleType(ghVehicleType, long(row.code)));
        // Comes after the record's fields are written, so the item adjusts to the new values.
        mpItem->adjust();
        // An existing detector is already in the scene's list; appending it again would enter it
        // twice.
        if (mbNew && gpScene) {
            gpScene->mlGVehicleDetector.append(mpItem);
            if (!mpItem->scene()) // a detector on its link stands in the scene with it
                gpScene->addItem(mpItem);
        }
    }
    // Saved: the detector stays, whatever way the window then closes.
    mbNew = false;
    mpItem = nullptr;
    close();
}

// An existing detector is merely forgotten. Clearing mpItem makes a second call do nothing, which
// matters because closeWindow() calls this and then close() reaches it again through closeEvent().
void VehicleDetectorEditor::dropNewDetector()
{
    if (mbNew && mpItem && gpScene)
        gpScene->removeGVehicleDetector(mpItem, nullptr, true);
    mpItem = nullptr;
}

void VehicleDetectorEditor::closeWindow()
{
    dropNewDetector();
    close();
}

void VehicleDetectorEditor::closeEvent(QCloseEvent* event)
{
    // Closing a new detector's window through its frame is a cancel too: the detector goes.
    dropNewDetector();
    QMainWindow::closeEvent(event);
}
