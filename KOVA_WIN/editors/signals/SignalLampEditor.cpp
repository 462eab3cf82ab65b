/*
 * Edits a new signal lamp on a lane or lane connector, or new lights on a crosswalk, and attaches
 * them to a phase. An openWindow overload resets the form, lists the plans, draws a lamp id and
 * remembers the place as ids and a point; choosing a group fills the phase table, and choosing a
 * phase sets mpPhase. saveData then branches on mbCrossWalkMode to saveLights or saveLamps, which
 * look the place up again by id. The lane view is shared by both modes, with its model swapped,
 * and the direction arrow lives in the map scene and must be removed by this window.
 */
#include "SignalLampEditor.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QCloseEvent>
#include <QFrame>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPen>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "CrossWalkSignalLamp.h"
#include "CrossWalkSignalLampTableModel.h"
#include "CustomMessageBox.h"
#include "DBTools.h"
#include "DemandUi.h"
#include "EditorButtons.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "GSignalLamp.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "LaneSignalLampItemDelegate.h"
#include "LaneSignalLampTableModel.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalLampPlacing.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsTrafficLightItem.h"

namespace signallampeditor {

// Six significant digits, not six decimals: 1234.5678 becomes "1234.57" and 1234567 becomes
// "1.23457e+06". The fields therefore show rounded values, while mPoint keeps full precision.
QString number6(double value)
{
    return QString::number(value, 'g', 6);
}

// Leaving out the editable flag keeps the cell read-only. The table takes ownership of the item
// when setItem receives it.
QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

void setColumns(QTableWidget* table, const QStringList& headers)
{
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
}

// Widths go to sections from 0 upwards, so the header must already have its columns when this
// runs.
void setWidths(QHeaderView* header, std::initializer_list<int> widths)
{
    int column = 0;
    for (int width : widths)
        header->resizeSection(column++, width);
}

} // namespace signallampeditor

SignalLampEditor::SignalLampEditor(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("SignalLampEditor"));
    setWindowModality(Qt::ApplicationModal);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_21.gif")));
    resize(DemandUi::scaled(730), DemandUi::scaled(650));
    // Must run before the delegate and model are attached, because it creates mpLaneView.
    buildForm();
    setWindowTitle(tr("信号灯编号"));

    // A view does not take ownership of its delegate, so the window is made its parent.
    mpLaneDelegate = new LaneSignalLampItemDelegate(this);
    mpLaneView->setItemDelegate(mpLaneDelegate);
    mpLaneModel = new LaneSignalLampTableModel(this);
    setLaneViewModel(mpLaneModel);
}

SignalLampEditor::~SignalLampEditor()
{
    // The arrow is an item of the map scene, not a child of this window, so it would stay on the
    // map if it were not removed here.
    removeArrow();
}

void SignalLampEditor::buildForm()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("FormSignalLampEditor"));
    auto* layout = new QVBoxLayout(central);

    auto* titleBar = new QFrame(central);
    titleBar->setFrameShape(QFrame::StyledPanel);
    auto* titleLayout = new QHBoxLayout(titleBar);
    mpTitle = new QLabel(tr("信 号 灯 编 辑"), titleBar);
    mpTitle->setObjectName(QStringLiteral("lblTitle"));
    mpTitle->setStyleSheet(QStringLiteral("color: rgb(0, 0, 127);\nfont: 12pt \"黑体\";"));
    titleLayout->addStretch();
    titleLayout->addWidget(mpTitle);
    titleLayout->addStretch();
    layout->addWidget(titleBar);

    const auto makeTable = [](QWidget* parent, const char* name) {
        auto* table = new QTableWidget(parent);
        table->setObjectName(QLatin1String(name));
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->verticalHeader()->hide();
        return table;
    };
    auto* columns = new QHBoxLayout;
    auto* groupBox = new QGroupBox(tr("信号灯组"), central);
    (new QVBoxLayout(groupBox))->addWidget(mpGroups = makeTable(groupBox, "twSignalGroup"));
    auto* phaseBox = new QGroupBox(tr("信号相位"), central);
    (new QVBoxLayout(phaseBox))->addWidget(mpPhases = makeTable(phaseBox, "twSignalPhase"));

    auto* lampBox = new QGroupBox(tr("信号灯"), central);
    auto* lampLayout = new QVBoxLayout(lampBox);
    auto* grid = new QGridLayout;
    int row = 0;
    // Adds one caption and value pair on the next grid row. Fields marked as lane fields are also
    // collected in mlLaneFields, label included, so that showLaneFields can hide the pair as a
    // whole in crosswalk mode.
    const auto addRow = [&](const QString& caption, QWidget* value, const char* name, bool laneField) {
        value->setObjectName(QLatin1String(name));
        auto* label = new QLabel(caption, lampBox);
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
        if (laneField)
            mlLaneFields << label << value;
    };
    const auto valueLabel = [lampBox] { return new QLabel(lampBox); };
    addRow(tr("信号灯组ID"), mpGroupId = valueLabel(), "lblGroupID", false);
    addRow(tr("信号灯组名称"), mpGroupName = valueLabel(), "lblGroupName", false);
    addRow(tr("信号灯ID"), mpLampId = valueLabel(), "lblSignalLampID", false);
    addRow(tr("信号灯名称"), mpName = new QLineEdit(lampBox), "leName", false);
    addRow(tr("距离终点(m)"), mpDistance = new QLineEdit(lampBox), "leDistance", true);
    addRow(tr("相位ID"), mpPhaseId = valueLabel(), "lblSignalPhaseID", false);
    addRow(tr("相位编号"), mpPhaseNumber = valueLabel(), "lblSignalPhaseNumber", false);
    addRow(tr("相位名称"), mpPhaseName = valueLabel(), "lblPhaseName", false);
    addRow(tr("车道ID"), mpLaneId = valueLabel(), "lblLaneID", true);
    addRow(tr("目标车道ID"), mpToLaneId = valueLabel(), "lblToLaneID", true);
    addRow(QStringLiteral("X"), mpX = valueLabel(), "lblX", true);
    addRow(QStringLiteral("Y"), mpY = valueLabel(), "lblY", true);
    addRow(QStringLiteral("Z"), mpZ = valueLabel(), "lblZ", true);
    lampLayout->addLayout(grid);
    mpLaneBox = new QGroupBox(lampBox);
    mpLaneView = new QTableView(mpLaneBox);
    mpLaneView->setObjectName(QStringLiteral("tvLane"));
    mpLaneView->verticalHeader()->hide();
    (new QVBoxLayout(mpLaneBox))->addWidget(mpLaneView);
    lampLayout->addWidget(mpLaneBox);

    columns->addWidget(groupBox, 30);
    columns->addWidget(phaseBox, 40);
    columns->addWidget(lampBox, 25);
    layout->addLayout(columns);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* save = new QPushButton(tr("确定"), central);
    save->setObjectName(QStringLiteral("btnSave"));
    auto* cancel = new QPushButton(tr("取消"), central);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(EditorButtons::okCancel(central, save, cancel));
    layout->addLayout(buttons);
    setCentralWidget(central);

    connect(save, &QPushButton::clicked, this, &SignalLampEditor::saveData);
    connect(cancel, &QPushButton::clicked, this, &SignalLampEditor::closeWindow);
    // clicked comes only from the user's mouse, so code that selects a row must call the handler
    // itself, as selectGroup and selectPhase do.
    connect(mpGroups, &QTableWidget::clicked, this, &SignalLampEditor::signalGroupSelectionChanged);
    connect(mpPhases, &QTableWidget::clicked, this, &SignalLampEditor::signalPhaseSelectionChanged);
    // textEdited is not sent for setText, so doDistEdited can correct the field without calling
    // itself again.
    connect(mpDistance, &QLineEdit::textEdited, this, &SignalLampEditor::doDistEdited);
}

// Restores the columns and headers that empty() removes, so it has to follow empty() before any
// rows are filled in.
void SignalLampEditor::init()
{
    signallampeditor::setColumns(mpGroups, {tr("灯组ID"), tr("名称"), tr("周期(秒)")});
    signallampeditor::setColumns(mpPhases, {tr("相位ID"), tr("编号"), tr("名称"), tr("灯色(s)")});
    if (DemandUi::wideLanguage()) {
        resize(DemandUi::scaled(1000), DemandUi::scaled(650));
        signallampeditor::setWidths(mpGroups->horizontalHeader(), {120, 80, 120});
        signallampeditor::setWidths(mpPhases->horizontalHeader(), {80, 80, 80, 150});
        signallampeditor::setWidths(mpLaneView->horizontalHeader(), {100, 80});
    } else {
        signallampeditor::setWidths(mpGroups->horizontalHeader(), {60, 60, 60});
        signallampeditor::setWidths(mpPhases->horizontalHeader(), {60, 40, 60, 120});
    }
}

void SignalLampEditor::empty()
{
    mpPhase = nullptr;
    for (QTableWidget* table : {mpGroups, mpPhases}) {
        // clear() drops the items and headers but keeps the table's dimensions, so both counts are
        // set to zero separately.
        table->clear();
        table->setRowCount(0);
        table->setColumnCount(0);
    }
    for (QLabel* label :
         {mpLaneId, mpToLaneId, mpGroupId, mpGroupName, mpLampId, mpPhaseId, mpPhaseName, mpPhaseNumber, mpX, mpY, mpZ})
        label->clear();
    mpName->clear();
}

// Appends one row per plan over all controllers and does not clear first: calling it without
// empty() before it would list the plans twice.
void SignalLampEditor::fillGroups()
{
    if (!gpScene)
        return;
    for (SignalController* controller : std::as_const(gpScene->mlTrafficLight)) {
        if (!controller)
            continue;
        for (SignalPlan* plan : controller->plans()) {
            const int row = mpGroups->rowCount();
            mpGroups->insertRow(row);
            mpGroups->setItem(row, 0, signallampeditor::cell(QString::number(plan->mId)));
            mpGroups->setItem(row, 1, signallampeditor::cell(plan->mName));
            mpGroups->setItem(row, 2, signallampeditor::cell(QString::number(plan->cycle())));
        }
    }
}

// Finds the plan again from the id text in column 0 instead of keeping a pointer, so a plan
// removed from the scene gives null. Without a current row the table returns no item, which gives
// null too.
SignalPlan* SignalLampEditor::chosenPlan() const
{
    const QTableWidgetItem* idCell = mpGroups->item(mpGroups->currentRow(), 0);
    if (!idCell || !gpScene)
        return nullptr;
    const long id = idCell->text().toLong();
    for (SignalController* controller : std::as_const(gpScene->mlTrafficLight)) {
        if (!controller)
            continue;
        for (SignalPlan* plan : controller->plans())
            if (plan->mId == id)
                return plan;
    }
    return nullptr;
}

void SignalLampEditor::signalGroupSelectionChanged()
{
    SignalPlan* plan = chosenPlan();
    if (!plan)
        return;
    mpGroupId->setText(QString::number(plan->mId));
    mpGroupName->setText(plan->mName);
    // A phase of the group chosen before does not carry over.
    mpPhase = nullptr;
    for (QLabel* label : {mpPhaseId, mpPhaseNumber, mpPhaseName})
        label->clear();
    // Setting the row count to zero keeps the headers, unlike clear(), so the columns need no new
    // set-up here.
    mpPhases->setRowCount(0);
    const QList<SignalPhase*> phases = plan->getPhases();
    for (int i = 0; i < phases.size(); ++i) {
        SignalPhase* phase = phases.at(i);
        mpPhases->insertRow(i);
        mpPhases->setItem(i, 0, signallampeditor::cell(QString::number(phase->mId)));
        // The number shown is the phase's position in the plan counted from 1, not its id. The
        // phase at index 2 shows 3, and signalPhaseSelectionChanged derives the same number from
        // the row.
        mpPhases->setItem(i, 1, signallampeditor::cell(QString::number(i + 1)));
        mpPhases->setItem(i, 2, signallampeditor::cell(phase->name));
        mpPhases->setItem(i, 3, signallampeditor::cell(phase->signalColorInStr()));
    }
}

// Sets mpPhase, the phase saveData will use. The id of the current row is looked up in the chosen
// plan, and nothing changes when no row is current or the id is no longer found there.
void SignalLampEditor::signalPhaseSelectionChanged()
{
    SignalPlan* plan = chosenPlan();
    const int row = mpPhases->currentRow();
    const QTableWidgetItem* idCell = mpPhases->item(row, 0);
    if (!plan || !idCell)
        return;
    for (SignalPhase* phase : plan->getPhases()) {
        if (phase->mId != idCell->text().toLong())
            continue;
        mpPhase = phase;
        mpPhaseId->setText(QString::number(phase->mId));
        mpPhaseNumber->setText(QString::number(row + 1));
        mpPhaseName->setText(phase->name);
        return;
    }
}

bool SignalLampEditor::selectGroup(int planId)
{
    for (int row = 0; row < mpGroups->rowCount(); ++row) {
        if (mpGroups->item(row, 0) && mpGroups->item(row, 0)->text().toLong() == planId) {
            mpGroups->setCurrentCell(row, 0);
            // setCurrentCell does not send clicked, so the handler is called directly to fill the
            // phase table.
            signalGroupSelectionChanged();
            return true;
        }
    }
    return false;
}

// Searches only the rows now in the phase table, so the right group has to be selected first, for
// instance with selectGroup.
bool SignalLampEditor::selectPhase(int phaseId)
{
    for (int row = 0; row < mpPhases->rowCount(); ++row) {
        if (mpPhases->item(row, 0) && mpPhases->item(row, 0)->text().toLong() == phaseId) {
            mpPhases->setCurrentCell(row, 0);
            signalPhaseSelectionChanged();
            return mpPhase != nullptr;
        }
    }
    return false;
}

// Swaps the lane view's model and disposes of the old one. The member that pointed at the old
// model is set to null before the delete, so mpLaneModel and mpDirectionModel never dangle;
// callers store their new model in the member after this call.
void SignalLampEditor::setLaneViewModel(QAbstractItemModel* model)
{
    QAbstractItemModel* previous = mpLaneView->model();
    // setModel gives the view a new selection model and leaves the old one alive, so it is
    // remembered here and deleted after the switch. Connections to the old selection model end
    // with it.
    QItemSelectionModel* previousSelection = mpLaneView->selectionModel();
    mpLaneView->setModel(model);
    delete previousSelection;
    if (previous && previous != model) {
        if (previous == mpLaneModel)
            mpLaneModel = nullptr;
        if (previous == mpDirectionModel)
            mpDirectionModel = nullptr;
        delete previous;
    }
    // Widths are set again for each model, since the header's sections come from the model's
    // columns.
    if (DemandUi::wideLanguage())
        signallampeditor::setWidths(mpLaneView->horizontalHeader(), {100, 80});
    else
        signallampeditor::setWidths(mpLaneView->horizontalHeader(), {80, 40});
}

void SignalLampEditor::showLaneFields(bool shown)
{
    for (QWidget* field : std::as_const(mlLaneFields))
        field->setVisible(shown);
}

// Switches the form to lane mode: forgets the crosswalk, takes its arrow off the map and gives the
// lane view a fresh, empty lane model, which the caller then loads.
void SignalLampEditor::initForNormalSignallamp()
{
    mbCrossWalkMode = false;
    mCrossWalkId = 0;
    removeArrow();
    auto* model = new LaneSignalLampTableModel(this);
    setLaneViewModel(model);
    mpLaneModel = model;
    showLaneFields(true);
    mpLaneBox->setTitle(tr("应用相同相位的车道"));
}

void SignalLampEditor::initForCrossWalkTrafficLight()
{
    mbCrossWalkMode = true;
    // With the lane ids at zero, currentLaneObject returns null while a crosswalk is being edited.
    mLaneId = mToLaneId = 0;
    mbOnLane = false;
    showLaneFields(false);
    mpLaneBox->setTitle(tr("应用方向"));
    auto* model = new CrossWalkSignalLampTableModel(this);
    setLaneViewModel(model);
    mpDirectionModel = model;
    // Has to come after setLaneViewModel, because that call replaces the selection model this
    // listens to.
    connect(mpLaneView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &SignalLampEditor::onDirectionTableChangeCurrent);
    // Checking a direction makes its check cell current, which shows the direction's arrow.
    connect(model, &CrossWalkSignalLampTableModel::rowCheckStateChanged, this, [this, model](int row) {
        if (row == 0 || row == 1)
            mpLaneView->setCurrentIndex(model->index(row, 1));
    });
}

// Returns a lamp marked in the view as the copy source, otherwise the lamp with the highest id.
// The openWindow overloads that call it do not use the result; for them it only drops the mark.
GSignalLamp* SignalLampEditor::createdRecently() const
{
    if (!gpScene)
        return nullptr;
    GraphicsView* view = gpScene->view();
    if (view && view->mpCopyItem && view->mpCopyItem->type() == NetItemType::GSignalLampType) {
        auto* marked = static_cast<GSignalLamp*>(view->mpCopyItem);
        // The mark is cleared when read, so it serves only once.
        view->mpCopyItem = nullptr;
        return marked;
    }
    // A single lamp in the scene also gives null.
    if (gpScene->mlGSignalLamp.size() < 2)
        return nullptr;
    GSignalLamp* newest = nullptr;
    for (GSignalLamp* lamp : qAsConst(gpScene->mlGSignalLamp))
        if (!newest || lamp->id() > newest->id())
            newest = lamp;
    return newest;
}

void SignalLampEditor::placeAtFirstOpening()
{
    // The counter rises even when no main window is found, so only the first call can move the
    // window.
    if (++miOpenCount != 1)
        return;
    GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
    // Lines the window up with the right edge of the main window, less 5 pixels. With the main
    // window at x 100 and 1600 wide, a width of 730 gives 100 + 1600 - 730 - 5 = 965.
    if (QMainWindow* main = gui ? gui->mainWindow() : nullptr)
        move(main->x() + int(gui->winWidth()) - width() - 5, main->y() + 10);
}

void SignalLampEditor::openWindow(GSignalLamp*)
{
    show();
}

void SignalLampEditor::openWindow(TGraphicsTrafficLightItem*)
{
    show();
}

void SignalLampEditor::openWindow(ILaneObject* laneObject, QPointF point, int segmentIndex)
{
    if (!laneObject || !gpScene)
        return;
    // The order matters: empty() drops rows and columns, init() puts the columns back, and
    // fillGroups() appends the plans.
    empty();
    init();
    fillGroups();
    mpTitle->setText(tr("新 建 信 号 灯"));
    initForNormalSignallamp();
    mPoint = point;
    miSegmentIndex = segmentIndex;
    mbOnLane = false;
    mLaneId = mToLaneId = 0;

    auto* lane = laneObject->gtype() == NetItemType::GLaneType ? dynamic_cast<GLane*>(laneObject) : nullptr;
    auto* laneConnector = lane ? nullptr : dynamic_cast<GLaneConnector*>(laneObject);
    // Used only for the Z field; the records made on saving take x and y alone.
    double z = 0;
    if (lane) {
        z = lane->gLink() ? lane->gLink()->zValue() : 0;
        mbOnLane = true;
        mLaneId = lane->id();
        mpLaneId->setText(QString::number(mLaneId));
    } else if (laneConnector) {
        z = laneConnector->gConnector() ? laneConnector->gConnector()->zValue() : 0;
        mLaneId = laneConnector->fromLane() ? laneConnector->fromLane()->id() : 0;
        mToLaneId = laneConnector->toLane() ? laneConnector->toLane()->id() : 0;
        mpLaneId->setText(QString::number(mLaneId));
        mpToLaneId->setText(QString::number(mToLaneId));
    } else {
        return;
    }
    // The segment and the ratio describe where the click fell and are kept until saveLamps passes
    // them on with each lamp.
    mrSegmentRatio = SignalLampPlacing::segmentRatio(laneObject, segmentIndex, point);
    mpDistance->setText(signallampeditor::number6(SignalLampPlacing::metresToEnd(laneObject, point)));

    long id = 0;
    // On failure the window is not shown, and the lamp id field stays empty after empty(), which
    // saveData takes as nothing to save.
    if (!IdAllocator::current().next(QStringLiteral("SignalLamp"), id)) {
        CustomMessageBox::ask(tr("错误信息"), tr("在获取信号灯ID时发生错误！"), QMessageBox::Yes);
        return;
    }
    mpLampId->setText(QString::number(id));
    mpName->setText(QString::number(id));
    mpX->setText(signallampeditor::number6(point.x()));
    mpY->setText(signallampeditor::number6(point.y()));
    mpZ->setText(signallampeditor::number6(z));

    // The clicked lane is checked; further lanes of its link can be checked to get a lamp too.
    QList<LaneSignalLamp> rows = SignalLampPlacing::laneRows(lane ? lane->gLink() : nullptr, mLaneId);
    // Selectable for a lane only; on a lane connector the rows are disabled. Set before the load,
    // whose reset makes the view read the flags again.
    mpLaneModel->setAllItemsSelectable(lane != nullptr);
    mpLaneModel->load(rows);

    setWindowTitle(tr("新建信号灯"));
    createdRecently();
    placeAtFirstOpening();
    // Changing the parent hides a widget, so show() has to come after it. Passing the present
    // flags keeps it a window of its own.
    setParent(QApplication::desktop(), windowFlags());
    show();
}

void SignalLampEditor::openWindow(TGraphicsCrossWalkItem* crossWalk, QPointF point)
{
    if (!crossWalk)
        return;
    empty();
    init();
    fillGroups();
    mpTitle->setText(tr("新 建 信 号 灯"));
    // currentCrossWalk looks the crosswalk up by this id, so the pointer itself is not kept.
    mCrossWalkId = crossWalk->IGraphicsRegionItem::getId();
    mPoint = point;

    // Lights share the lamps' table of ids.
    long id = 0;
    if (!IdAllocator::current().next(QStringLiteral("SignalLamp"), id)) {
        KovaDialogService::instance()->critical(nullptr, tr("错误信息"), tr("在获取信号灯ID时发生错误！"));
        return;
    }
    mpLampId->setText(QString::number(id));
    mpName->setText(QString::number(id));
    setWindowTitle(tr("新建信号灯"));
    createdRecently();
    placeAtFirstOpening();
    // Creates the direction model, so the apply column can be made checkable only after this call.
    initForCrossWalkTrafficLight();
    mpDirectionModel->setApplyCheckable(true);
    setParent(QApplication::desktop(), windowFlags());
    show();
}

// Resolves the stored ids at each call, so a lane or connector that has left the network gives
// null instead of a stale pointer. An id of 0 means none: a lane needs mLaneId, a connector needs
// both the from and to ids.
ILaneObject* SignalLampEditor::currentLaneObject() const
{
    if (!gpScene || mLaneId == 0)
        return nullptr;
    if (mbOnLane)
        return gpScene->findGLaneByLaneID(mLaneId);
    return mToLaneId != 0 ? gpScene->findGLaneConnectorByID(mLaneId, mToLaneId) : nullptr;
}

TGraphicsCrossWalkItem* SignalLampEditor::currentCrossWalk() const
{
    return gpScene && mbCrossWalkMode ? gpScene->findCrossWalkByid(mCrossWalkId) : nullptr;
}

void SignalLampEditor::doDistEdited(const QString& text)
{
    double metres = text.toDouble();
    if (metres <= 0) {
        mpDistance->setText(signallampeditor::number6(0.001));
        metres = 0.001;
    }
    // The field holds metres and the scene works in pixels, so the distance is converted before
    // the point is moved along the lane object.
    mPoint = SignalLampPlacing::pointBeforeEnd(currentLaneObject(), NetUnits::metresToPixels(metres), mPoint);
    mpX->setText(signallampeditor::number6(mPoint.x()));
    mpY->setText(signallampeditor::number6(mPoint.y()));
}

void SignalLampEditor::onDirectionTableChangeCurrent(const QModelIndex& current, const QModelIndex&)
{
    // Row 0 is the positive direction and any other row the negative one. Without a valid row or a
    // crosswalk the arrow goes away.
    if (current.isValid() && currentCrossWalk())
        drawDirectionArrow(current.row() == 0);
    else
        removeArrow();
}

void SignalLampEditor::drawDirectionArrow(bool positive)
{
    TGraphicsCrossWalkItem* crossWalk = currentCrossWalk();
    if (!crossWalk || !crossWalk->scene())
        return;
    // One arrow item is reused: it is made on first use, and a later change of direction only
    // replaces its path.
    if (!mpArrow) {
        mpArrow = new QGraphicsPathItem;
        mpArrow->setPen(QPen(Qt::red, NetUnits::metresToPixels(0.5)));
        crossWalk->scene()->addItem(mpArrow);
    }
    mpArrow->setPath(SignalLampPlacing::directionArrow(crossWalk, positive));
}

void SignalLampEditor::removeArrow()
{
    if (!mpArrow)
        return;
    // removeItem hands ownership back from the scene, so the delete below is this window's to do.
    // The pointer is then cleared so that the next draw makes a new item.
    if (mpArrow->scene())
        mpArrow->scene()->removeItem(mpArrow);
    delete mpArrow;
    mpArrow = nullptr;
}

void SignalLampEditor::keyReleaseEvent(QKeyEvent* event)
{
    // Key_Return is the main Enter key; the keypad's key arrives as Key_Enter and goes to the base
    // class.
    if (event->key() == Qt::Key_Return)
        saveData();
    else if (event->key() == Qt::Key_Escape)
        closeWindow();
    else
        QMainWindow::keyReleaseEvent(event);
}

void SignalLampEditor::closeEvent(QCloseEvent* event)
{
    // Cut before the arrow is removed, so that a late change of the current row cannot draw it
    // again on a closed window. The next crosswalk opening makes a new selection model and
    // connects that one.
    if (mpDirectionModel && mpLaneView->selectionModel())
        disconnect(mpLaneView->selectionModel(), &QItemSelectionModel::currentChanged, this,
                   &SignalLampEditor::onDirectionTableChangeCurrent);
    removeArrow();
    QMainWindow::closeEvent(event);
}

// Empties the form first, which also clears mpPhase and the lamp id, so the used id cannot be
// saved a second time.
void SignalLampEditor::closeWindow()
{
    empty();
    close();
}

// Places one lamp on a lane connector, or one on each checked lane, and joins each to the phase.
// It returns false only when a further lamp id cannot be had, and saveData then leaves the window
// open; lamps placed before that point stay.
bool SignalLampEditor::saveLamps(SignalPhase* phase)
{
    ILaneObject* laneObject = currentLaneObject();
    if (!laneObject)
        return true; // the lane went since the window was loaded: nothing to place
    SignalPlan* plan = phase->plan();
    SignalController* controller = plan ? plan->controller : nullptr;
    // A plan may hold only the id of its controller, in which case the scene is asked for it.
    if (!controller && plan)
        controller = gpScene->findTrafficLightById(plan->trafficLightId);
    const SignalLampPlacing::LampClick click{laneObject, miSegmentIndex, mrSegmentRatio};
    const long shownId = mpLampId->text().toLong();

    if (!mbOnLane) {
        auto* laneConnector = dynamic_cast<GLaneConnector*>(laneObject);
        auto* record = new SignalLamp;
        record->signalLampID = shownId;
        record->name = mpName->text();
        // A connector end that is not there is stored as -1.
        record->fromLaneNumber = laneConnector && laneConnector->fromLane() ? laneConnector->fromLane()->number() : -1;
        record->toLaneNumber = laneConnector && laneConnector->toLane() ? laneConnector->toLane()->number() : -1;
        record->laneID = mLaneId;
        record->toLaneID = mToLaneId;
        record->x = mPoint.x();
        record->y = mPoint.y();
        // The record is used again by joinPhase, so it must still exist after addLamp returns.
        SignalLampPlacing::addLamp(laneObject, record, mPoint, click, controller);
        SignalLampPlacing::joinPhase(record, phase);
        return true;
    }

    auto* clickedLane = dynamic_cast<GLane*>(laneObject);
    const QList<GLane*> lanes =
        SignalLampPlacing::checkedLanes(clickedLane ? clickedLane->gLink() : nullptr, mpLaneModel->rows());
    // Read from the field, so this is the rounded or typed value and not one worked out again from
    // mPoint.
    const double distToEnd = NetUnits::metresToPixels(mpDistance->text().toDouble());
    for (int i = 0; i < lanes.size(); ++i) {
        GLane* lane = lanes.at(i);
        long id = shownId;
        // The first lane takes the id shown in the form and each further lane draws a new one.
        // With id 40 and three checked lanes, the first lamp is 40 and the other two get ids from
        // newLampId.
        if (i > 0 && !SignalLampPlacing::newLampId(id))
            return false;
        // Each lane gets its own point at the same distance from its end, so the lamps line up by
        // distance and not by the clicked coordinates.
        const QPointF position = SignalLampPlacing::pointBeforeEnd(lane, distToEnd, mPoint);
        auto* record = new SignalLamp;
        record->signalLampID = id;
        record->name = mpName->text();
        record->laneID = lane->id();
        record->x = position.x();
        record->y = position.y();
        SignalLampPlacing::addLamp(lane, record, position, click, controller);
        SignalLampPlacing::joinPhase(record, phase);
    }
    return true;
}

bool SignalLampEditor::saveLights(SignalPhase* phase)
{
    TGraphicsCrossWalkItem* crossWalk = currentCrossWalk();
    if (!crossWalk || !mpDirectionModel)
        return true; // the crosswalk went since the window was loaded: nothing to place
    SignalPlan* plan = phase->plan();
    // Taken from the plan's controller when it is linked, otherwise from the id stored in the
    // plan, and 0 when the phase has no plan.
    const int controllerId = plan ? (plan->controller ? int(plan->controller->mId) : plan->trafficLightId) : 0;
    QStringList refused;
    bool first = true;
    for (const bool positive : {true, false}) {
        if (!(positive ? mpDirectionModel->positiveApplied() : mpDirectionModel->negativeApplied()))
            continue;
        long id = mpLampId->text().toLong();
        // The shown id goes to the first applied direction, whichever that is: with only the
        // negative one checked, the negative light gets it.
        if (!first && !SignalLampPlacing::newLampId(id))
            return false;
        // Set before the light is placed, so a refused direction still uses up its id and the next
        // direction draws a new one.
        first = false;
        CrossWalkSignalLamp* record =
            SignalLampPlacing::newLightRecord(crossWalk, id, mpName->text(), controllerId, positive);
        // A light the crosswalk refuses (its direction taken, the point too near the end) is
        // deleted by it; the user hears which direction was not placed.
        if (TGraphicsTrafficLightItem* light = crossWalk->addTrafficLight(record, mPoint))
            SignalLampPlacing::joinPhase(light->lampRecord(), phase);
        else
            refused << (positive ? tr("正向") : tr("反向"));
    }
    // A refusal is reported but still counts as success, so the window closes after the message.
    if (!refused.isEmpty())
        KovaDialogService::instance()->warning(this, tr("提示信息"), SignalLampPlacing::refusedDirectionsText(refused));
    return true;
}

void SignalLampEditor::saveData()
{
    // The id field is filled only after an id was drawn, so an empty one means that no new lamp
    // was prepared.
    if (mpLampId->text().isEmpty()) {
        KovaDialogService::instance()->question(nullptr, tr("提示信息"), tr("请选择信号灯组及信位"), QMessageBox::No);
        return;
    }
    SignalPhase* phase = mpPhase;
    // A crosswalk without a chosen phase keeps the window open. In lane mode the same case goes
    // on, places nothing and closes the window.
    if (mbCrossWalkMode && !phase)
        return;
    // A false result means that no further id could be drawn; the window stays open with its
    // contents.
    if (phase && gpScene && !(mbCrossWalkMode ? saveLights(phase) : saveLamps(phase)))
        return;
    // Repaints the scene area covered by the view so that the new items appear.
    if (gpScene && gpView)
        gpScene->update(gpView->sceneRect());
    // The lamp id shown is used up once something was placed.
    if (phase)
        closeWindow();
    else
        close();
}
