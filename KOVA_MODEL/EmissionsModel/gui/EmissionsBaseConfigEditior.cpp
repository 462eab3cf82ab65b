/*
 * Builds the base settings window, fills it from emissionsState() whenever it is shown and writes
 * the choices back when it is confirmed. Until then the edits live only in the check boxes and the
 * table model. The exception is refreshClasses, which brings the class table in line with the
 * network's vehicle types and stores that at once. List rows carry just a name in their check box,
 * so accept finds the vehicle type or area again by that text.
 */
#include "EmissionsBaseConfigEditior.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QTableView>
#include <algorithm>
#include <mutex>
#include <shared_mutex>

#include "EmissionsRealTimeChartWidget.h"
#include "EmissionsSettings.h"
#include "EmissionsSqlOperate.h"
#include "EmissionsState.h"
#include "EmissionsVehiTypeDelegate.h"
#include "EmissionsVehiTypeTableModel.h"
#include "GEvaluateArea.h"
#include "KOVA_MODEL_Words.h"
#include "KovaDbGlobals.h"

namespace {
// Returns a copy made under the shared lock, so callers can loop over it and update widgets
// without holding the lock.
QHash<long, VehicleType> networkVehicleTypes()
{
    std::shared_lock<std::shared_mutex> lock(VehicleType::mlock);
    return ghVehicleType;
}

// The text and the check state sit in the check box and not in the list item, so they have to be
// read back through rowBox.
void addCheckRow(QListWidget* list, const QString& text, bool checked)
{
    auto* item = new QListWidgetItem(list);
    item->setSizeHint(QSize(list->width(), 30));
    auto* box = new QCheckBox(text, list);
    box->setChecked(checked);
    list->setItemWidget(item, box);
}
} // namespace

EmissionsBaseConfigEditior::EmissionsBaseConfigEditior(QWidget* parent)
    : EmissionsConfigWindow(QStringLiteral("BaseConfigEditiorUI"), gModelWords.mEmissions109,
                            gsEmissionIconPath, parent)
{
    resize(477, 600);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    auto* openBox = new QGroupBox(this);
    openBox->setObjectName(QStringLiteral("groupBox_4"));
    auto* openGrid = new QGridLayout(openBox);
    mpOpen = new QCheckBox(tr("开启实时计算"), openBox);
    mpOpen->setObjectName(QStringLiteral("isOpen"));
    openGrid->addWidget(mpOpen, 0, 0);
    grid->addWidget(openBox, 0, 0);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 1, 0, 1, 2);

    mpGroups[0] = new QGroupBox(tr("车型映射表"), this);
    mpGroups[0]->setObjectName(QStringLiteral("groupBox"));
    auto* tableGrid = new QGridLayout(mpGroups[0]);
    mpTable = new QTableView(mpGroups[0]);
    mpTable->setObjectName(QStringLiteral("tableView"));
    tableGrid->addWidget(mpTable, 0, 0);
    grid->addWidget(mpGroups[0], 2, 0, 1, 2);

    mpGroups[1] = new QGroupBox(tr("车型统计列表"), this);
    mpGroups[1]->setObjectName(QStringLiteral("groupBox_2"));
    auto* typeGrid = new QGridLayout(mpGroups[1]);
    mpTypeList = new QListWidget(mpGroups[1]);
    mpTypeList->setObjectName(QStringLiteral("listWidgetVehiType"));
    typeGrid->addWidget(mpTypeList, 0, 0);
    grid->addWidget(mpGroups[1], 3, 0);

    mpGroups[2] = new QGroupBox(tr("评价区域统计列表"), this);
    mpGroups[2]->setObjectName(QStringLiteral("groupBox_3"));
    auto* areaGrid = new QGridLayout(mpGroups[2]);
    mpAreaList = new QListWidget(mpGroups[2]);
    mpAreaList->setObjectName(QStringLiteral("listWidgetArea"));
    areaGrid->addWidget(mpAreaList, 0, 0);
    mpShowArea = new QCheckBox(tr("仿真时显示评价区域"), mpGroups[2]);
    mpShowArea->setObjectName(QStringLiteral("showAreaInSim"));
    mpShowArea->setChecked(true);
    areaGrid->addWidget(mpShowArea, 1, 0);
    grid->addWidget(mpGroups[2], 3, 1);

    QDialogButtonBox* buttons = makeButtons();
    buttons->setCenterButtons(false);
    grid->addWidget(buttons, 4, 1);
    // The groups start disabled to match the unchecked box; from here on toggled keeps them in
    // step with it.
    for (QGroupBox* box : mpGroups)
        box->setEnabled(false);
    connect(mpOpen, &QCheckBox::toggled, this, [this](bool on) {
        for (QGroupBox* box : mpGroups)
            box->setEnabled(on);
    });

    // The model has no parent, so the destructor has to delete it. The delegate below is a child
    // of the window, because setItemDelegate does not take ownership.
    mpModel = new EmissionsVehiTypeTableModel(nullptr);
    mpTable->setModel(mpModel);
    mpTable->setItemDelegate(new EmissionsVehiTypeDelegate(this));
    for (int c = 0; c < 3; ++c)
        mpTable->setColumnWidth(c, 100);
}

EmissionsBaseConfigEditior::~EmissionsBaseConfigEditior()
{
    // The view lets go of the model first, so it never refers to a deleted one while the child
    // widgets are still being destroyed.
    mpTable->setModel(nullptr);
    delete mpModel;
}

// Gives null when the row holds no check box; accept tests for that before using it.
QCheckBox* EmissionsBaseConfigEditior::rowBox(QListWidget* list, int row)
{
    return qobject_cast<QCheckBox*>(list->itemWidget(list->item(row)));
}

// Compares the stored rows with the network's types in both directions. With types 1 and 2 in the
// network and rows for 2 and 3, type 1 is added with noEmissionClass(), row 3 is erased and
// reported as removed, and row 2 keeps its class. Nothing is written when both sides already
// agree.
void EmissionsBaseConfigEditior::refreshClasses()
{
    const QHash<long, VehicleType> types = networkVehicleTypes();
    QList<long> codes = types.keys();
    std::sort(codes.begin(), codes.end());
    bool changed = false;
    // Rows that exist are left as they are, even if the type's data changed meanwhile; accept is
    // where they take up the current type.
    for (long code : codes)
        if (!emissionsState().vehicles.contains(code)) {
            emissionsState().vehicles.insert(code, {types.value(code), noEmissionClass()});
            changed = true;
        }
    QList<long> removed;
    // erase already returns the next position, so the iterator advances by hand only when the row
    // stays.
    for (auto it = emissionsState().vehicles.begin(); it != emissionsState().vehicles.end();)
        if (!types.contains(it.key())) {
            removed << it.key();
            it = emissionsState().vehicles.erase(it);
        } else {
            ++it;
        }
    // The new and removed rows reach the table at once, whether the window is confirmed or not.
    if (changed || !removed.isEmpty())
        emissionsState().sql.storeEmissionVehicles(removed);
    mpModel->setEmissionVehicles(emissionsState().vehicles);
    for (int c = 0; c < 3; ++c)
        mpTable->setColumnWidth(c, 100);
}

void EmissionsBaseConfigEditior::showEvent(QShowEvent* event)
{
    EmissionsConfigWindow::showEvent(event);
    mpOpen->setChecked(emissionsState().openEmissions);
    // toggled is emitted only when the check state really changes, so the groups are set directly
    // as well.
    for (QGroupBox* box : mpGroups)
        box->setEnabled(emissionsState().openEmissions);
    mpShowArea->setChecked(emissionsState().showAreaInSim);
    refreshClasses();

    mpAreaList->clear();
    // A QHash has no useful order; sorting the ids gives the rows the same order each time the
    // window opens.
    QList<int> ids = emissionsState().areas.keys();
    std::sort(ids.begin(), ids.end());
    for (int id : ids)
        if (GEvaluateArea* area = emissionsState().areas.value(id))
            addCheckRow(mpAreaList, area->name(), area->evaluated());

    mpTypeList->clear();
    const QHash<long, VehicleType> types = networkVehicleTypes();
    QList<long> codes = types.keys();
    std::sort(codes.begin(), codes.end());
    for (long code : codes)
        addCheckRow(mpTypeList, types.value(code).vehicleTypeName, emissionsState().vehicleTypes.contains(code));
}

// Moves the widgets' state into emissionsState() and the evaluation areas, stores it, then
// refreshes what depends on it. The heat maps and the live chart come last because they follow the
// new settings.
void EmissionsBaseConfigEditior::accept()
{
    const QHash<long, VehicleType> types = networkVehicleTypes();
    for (int row = 0; row < mpModel->rowCount(); ++row) {
        // Column 0 holds the type code and column 2 the chosen emission class. Both are read
        // through the model, so the loop sees the edits committed to it.
        const long code = mpModel->index(row, 0).data().toString().toLong();
        const QString emissionClass = mpModel->index(row, 2).data().toString();
        emissionsState().vehicles.insert(code, {VehicleType::findVeicleType(types, code), emissionClass});
    }
    // The list of removed codes is empty here, since refreshClasses has already dealt with
    // removals when the window was shown.
    emissionsState().sql.storeEmissionVehicles({});

    // The selection is rebuilt from nothing, so a type that was unticked drops out.
    emissionsState().vehicleTypes.clear();
    for (int row = 0; row < mpTypeList->count(); ++row)
        if (QCheckBox* box = rowBox(mpTypeList, row); box && box->isChecked())
            emissionsState().vehicleTypes.append(VehicleType::findVeicleType(types, box->text()).vehicleTypeCode);
    for (int row = 0; row < mpAreaList->count(); ++row)
        if (QCheckBox* box = rowBox(mpAreaList, row))
            if (GEvaluateArea* area = findAreaByName(box->text()))
                area->setEvaluated(box->isChecked());
    emissionsState().showAreaInSim = mpShowArea->isChecked();
    emissionsState().openEmissions = mpOpen->isChecked();
    // Written only after the type selection and both switches are in place.
    emissionsState().configFile.write();
    for (GEvaluateArea* area : qAsConst(emissionsState().areas))
        if (area)
            area->resetHeatMap();
    // The pointer is a QPointer and turns null when the chart window is destroyed, so this step is
    // skipped then.
    if (mpLiveChart) {
        if (!emissionsState().openEmissions) {
            mpLiveChart->close();
            mpLiveChart->updateChartLayerout();
        } else {
            // The last run's curves stay; only the note over the charts follows the settings.
            mpLiveChart->showWhyEmpty();
        }
    }
    close();
}

// The chart is not owned here; passing null detaches it and accept then leaves the chart step out.
void EmissionsBaseConfigEditior::setLiveChart(EmissionsRealTimeChartWidget* chart)
{
    mpLiveChart = chart;
}

EmissionsRealTimeChartWidget* EmissionsBaseConfigEditior::liveChart() const
{
    return mpLiveChart;
}
