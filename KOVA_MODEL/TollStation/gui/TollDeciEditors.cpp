/*
 * Builds two application-modal windows for toll decision points: a small one that creates a point
 * on a link, and an editor for a point's ETC shares and vehicle distributions per static path and
 * time interval. The editor works on a copy of the point's record. Choosing a path picks its first
 * interval, and choosing an interval first puts the shown tables back into the copy, then refills
 * them from it. The tables thus hold the latest edits until the next commit, which is why saving
 * commits once more before it checks for duplicates and writes to the record.
 */
#include "TollDeciEditors.h"

#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "DBTools.h"
#include "GLink.h"
#include "GTollDecisionPoint.h"
#include "GTollLane.h"
#include "GraphicsScene.h"
#include "ILink.h"
#include "IRouting.h"
#include "IdAllocator.h"
#include "KOVA_MODEL_Words.h"
#include "KovaButtonBox.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "NetInterface.h"
#include "OneOper.h"
#include "TollDeciTableModels.h"
#include "TollDecisionRecords.h"
#include "TollDelegates.h"
#include "TollFormWidgets.h"
#include "TollLaneTexts.h"
#include "TollStation.h"

namespace {

const char* const kDeciEditorIcon = ":/Resources/images/images/KOVA-icons_00.gif";

QLineEdit* deciFormLine(const char* name, bool readOnly, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(readOnly);
    return edit;
}

QTableView* deciFormTable(const char* name, QWidget* parent)
{
    auto* view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    return view;
}

// The ok button must already have a parent widget, since that parent is handed to the
// accept/reject box. The layout comes back without a parent and belongs to the caller's layout
// once added there.
QHBoxLayout* deciOkCancelBar(QPushButton* ok, QPushButton* cancel)
{
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(kovaAcceptRejectBox(ok->parentWidget(), ok, cancel));
    return bar;
}

// Both ends must match exactly; overlapping intervals count as different. An open end stored as 0
// therefore has to be replaced by the simulation period before any comparison.
bool sameStaticInterval(qint64 routingId, qint64 start, qint64 end, qint64 r, qint64 s, qint64 e)
{
    return routingId == r && start == s && end == e;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Creation window

TollDeciCreateEditor::TollDeciCreateEditor(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormDeciPointCreator"));
    setWindowTitle(gModelWords.mToll077);
    setWindowIcon(QIcon(QLatin1String(kDeciEditorIcon)));
    setWindowModality(Qt::ApplicationModal);
    resize(322, 129);
    setMaximumSize(322, 322);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* column = new QVBoxLayout(central);
    auto* grid = new QGridLayout;
    mpId = deciFormLine("edtDeciPointID", true, central);
    mpName = deciFormLine("edtDeciPointName", false, central);
    grid->addWidget(new QLabel(tr("决策点编号:"), central), 0, 0);
    grid->addWidget(mpId, 0, 1);
    grid->addWidget(new QLabel(tr("决策点名称:"), central), 1, 0);
    grid->addWidget(mpName, 1, 1);
    column->addLayout(grid);
    QPushButton* ok = tollFormButton("btnSave", tr("确定"), central, 50);
    QPushButton* cancel = tollFormButton("btnCancel", tr("取消"), central, 50);
    column->addLayout(deciOkCancelBar(ok, cancel));
    connect(ok, &QPushButton::clicked, this, &TollDeciCreateEditor::save);
    connect(cancel, &QPushButton::clicked, this, &TollDeciCreateEditor::closeWindow);
}

TollDeciCreateEditor::~TollDeciCreateEditor() = default;

// Takes an id before anything is shown; if that fails, an error box appears and the window stays
// closed. The link is kept as a plain pointer and read again in save, so it must stay alive while
// the window is open.
void TollDeciCreateEditor::showForLink(double distance, GLink* link)
{
    long id = 0;
    if (!IdAllocator::current().next(QStringLiteral("TollDecisionPoint"), id) || id < 0) {
        KovaDialogService::instance()->critical(this, gModelWords.mToll065, gModelWords.mToll078, QMessageBox::Ok);
        return;
    }
    mpId->setText(QString::number(id));
    mpName->setText(gModelWords.mToll079.arg(id));
    mDistance = distance;
    mpLink = link;
    show();
}

// Builds the record from the form and the position remembered by showForLink. The graphics item
// and the registry are given the same shared record, so a later edit through the item's record is
// seen by both.
void TollDeciCreateEditor::save()
{
    // The link doubles as a pending flag: it is reset after a successful creation, so a repeated
    // call does not create a second point with the same id.
    if (!mpLink)
        return;
    auto record = std::make_shared<TollDecisionPoint>();
    record->id = mpId->text().toLongLong();
    record->name = mpName->text();
    record->linkID = mpLink->id();
    record->location = mDistance;
    auto* item = new GTollDecisionPoint(record);
    TollDecisionPoints::registerPoint(record);
    // The scene gets the item and an entry in its operation list that identifies the addition by
    // item type and record id.
    if (gpScene) {
        gpScene->addCustomerItem(item);
        gpScene->mlOneOper.append(new OneOper(
            gModelWords.mToll077, new ModifiedItem(item->type(), static_cast<long>(record->id), ModifiedItem::Added)));
    }
    mpLink = nullptr;
    close();
}

void TollDeciCreateEditor::closeWindow()
{
    close();
}

// ---------------------------------------------------------------------------------------------
// Decision point editor

TollDeciEditor::TollDeciEditor(QWidget* parent)
    : QMainWindow(parent), mpPathModel(new StaticPathTableModel(this)),
      mpIntervalModel(new StaticPathTimeDisTableModel(this)), mpEtcModel(new ETCSetTableModel(this)),
      mpVehicleModel(new VeichleDisTableModel(this))
{
    setObjectName(QStringLiteral("FormDeciEditor"));
    setWindowTitle(gModelWords.mToll080);
    setWindowIcon(QIcon(QLatin1String(kDeciEditorIcon)));
    setWindowModality(Qt::ApplicationModal);
    resize(993, 610);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* column = new QVBoxLayout(central);
    auto* header = new QLabel(tr("收费站决策点"), central);
    header->setObjectName(QStringLiteral("label"));
    header->setFont(QFont(QStringLiteral("黑体"), 16));
    header->setAlignment(Qt::AlignCenter);
    column->addWidget(header);
    auto* names = new QHBoxLayout;
    mpId = deciFormLine("edtDeciPointID", true, central);
    mpName = deciFormLine("edtDeciPointName", false, central);
    names->addWidget(new QLabel(tr("决策点编号:"), central));
    names->addWidget(mpId);
    names->addWidget(new QLabel(tr("决策点名称:"), central));
    names->addWidget(mpName);
    column->addLayout(names);

    auto* body = new QHBoxLayout;
    auto* pathBox = new QGroupBox(tr("静态决策路径"), central);
    pathBox->setMaximumWidth(100);
    mpPaths = deciFormTable("tableViewStaticPath", pathBox);
    (new QVBoxLayout(pathBox))->addWidget(mpPaths);
    auto* intervalBox = new QGroupBox(tr("静态路径时间段"), central);
    intervalBox->setMaximumWidth(136);
    mpIntervals = deciFormTable("tableViewStaticPathTimeDis", intervalBox);
    // Whole rows are selected because a row stands for one interval; the click handler uses just
    // the row number.
    mpIntervals->setSelectionBehavior(QAbstractItemView::SelectRows);
    (new QVBoxLayout(intervalBox))->addWidget(mpIntervals);
    for (QTableView* view : {mpPaths, mpIntervals}) {
        view->verticalHeader()->hide();
        view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    }
    auto* demandBox = new QGroupBox(tr("收费需求设置"), central);
    auto* demandColumn = new QVBoxLayout(demandBox);
    auto* etcBox = new QGroupBox(tr("静态路径对应的收费局部路径信息：用户编辑混合车道的ETC车辆比"), demandBox);
    mpEtc = deciFormTable("tabViewEtcSet", etcBox);
    (new QVBoxLayout(etcBox))->addWidget(mpEtc);
    auto* vehicleBox = new QGroupBox(tr("车型对车道选择的分布比重"), demandBox);
    auto* vehicleGrid = new QGridLayout(vehicleBox);
    mpVehicles = deciFormTable("tabViewVeichleDis", vehicleBox);
    mpAdd = tollFormButton("btnAdd", tr("添加"), vehicleBox, 50);
    mpDel = tollFormButton("btnDel", tr("删除"), vehicleBox, 50);
    vehicleGrid->addWidget(mpVehicles, 0, 0, 3, 1);
    vehicleGrid->addWidget(mpAdd, 0, 1);
    vehicleGrid->addWidget(mpDel, 1, 1);
    demandColumn->addWidget(etcBox, 1);
    demandColumn->addWidget(vehicleBox, 1);
    body->addWidget(pathBox);
    body->addWidget(intervalBox);
    body->addWidget(demandBox, 1);
    column->addLayout(body, 1);
    auto* note = new QLabel(tr("说明：若无静态路径，则用【---】表示；【---】的时间段跟随仿真时间段。"), central);
    note->setObjectName(QStringLiteral("label_5"));
    note->setFont(QFont(note->font().family(), 9));
    note->setWordWrap(false);
    column->addWidget(note);
    QPushButton* ok = tollFormButton("btnSave", tr("确定"), central, 50);
    QPushButton* cancel = tollFormButton("btnCancel", tr("取消"), central, 50);
    column->addLayout(deciOkCancelBar(ok, cancel));

    mpPaths->setModel(mpPathModel);
    mpIntervals->setModel(mpIntervalModel);
    mpEtc->setModel(mpEtcModel);
    mpVehicles->setModel(mpVehicleModel);
    // Column 4 holds the ETC ratio, a fraction, hence the range 0 to 1.
    mpEtc->setItemDelegateForColumn(4, new DbSpbox(0, 1, mpEtc));
    // Lane weights are relative and have no upper bound besides that of the type. Column 0 gets
    // its own delegate below, which in Qt takes precedence over the delegate set for the whole
    // view.
    mpVehicles->setItemDelegate(new DbSpbox(0, std::numeric_limits<double>::max(), mpVehicles));
    mpVehicles->setItemDelegateForColumn(0, new VehicleInfoComDelegate(mpVehicles));

    // The clicked signal comes from the mouse, not from setCurrentIndex, so code that changes the
    // selection itself must call the matching slot afterwards.
    connect(mpPaths, &QTableView::clicked, this, &TollDeciEditor::tableViewStaticItemClicked);
    connect(mpIntervals, &QTableView::clicked, this, &TollDeciEditor::tvSPTimeItemClicked);
    connect(mpEtc, &QTableView::clicked, this, &TollDeciEditor::tvEctSetClicked);
    connect(mpVehicles, &QTableView::clicked, this, &TollDeciEditor::tvVeichleDisClicked);
    connect(ok, &QPushButton::clicked, this, &TollDeciEditor::save);
    connect(cancel, &QPushButton::clicked, this, &TollDeciEditor::closeWindow);
    connect(mpAdd, &QPushButton::clicked, this, &TollDeciEditor::addVechileDis);
    connect(mpDel, &QPushButton::clicked, this, &TollDeciEditor::delVechileDis);
}

TollDeciEditor::~TollDeciEditor() = default;

// Loads the point into a working copy, brings its intervals into comparable form, builds the paths
// and shows the first one. A null item leaves the window as it was.
void TollDeciEditor::openDecisionPoint(GTollDecisionPoint* item)
{
    if (!item)
        return;
    // -1 means that no path has been chosen. It stays so when the point yields no paths, and save
    // then closes without writing.
    mSelectedPath = -1;
    mpItem = item;
    mCopy = *item->record();
    // An end time of 0 stands for the end of the simulation. With a period of 3600, a stored
    // interval 0 to 0 becomes 0 to 3600. This must precede buildStaticPaths, which compares the
    // ends exactly and would otherwise drop such a setting as stale when the path's interval ends
    // at 3600.
    const qint64 period = TollStaticPaths::simulationPeriod();
    for (StaticPathToTollEtcConfig& e : mCopy.etcConfigs)
        if (e.endTime == 0)
            e.endTime = period;
    for (StaticPathVehicleDis& v : mCopy.vehicleDisList)
        if (v.endTime == 0)
            v.endTime = period;
    buildStaticPaths();
    mpId->setText(QString::number(item->id()));
    mpName->setText(item->name());
    mpPathModel->setPathIds(mPaths.keys());
    // Adding and deleting need a chosen interval; tvSPTimeItemClicked enables the buttons once it
    // has toll routings to show.
    mpAdd->setEnabled(false);
    mpDel->setEnabled(false);
    if (!mPaths.isEmpty()) {
        mpPaths->setCurrentIndex(mpPathModel->index(0, 0));
        tableViewStaticItemClicked(mpPaths->currentIndex());
    }
    show();
}

// Derives the paths and their intervals from the network and the copy, using the same period that
// replaced the open ends. The clean-up after it touches the copy, not the point's record.
void TollDeciEditor::buildStaticPaths()
{
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    mPaths = TollStaticPaths::build(net, mCopy, TollStaticPaths::simulationPeriod());
    // Settings whose path or interval is gone are dropped (and leave the point at the next OK).
    auto stale = [this](qint64 routingId, qint64 start, qint64 end) {
        if (!mPaths.contains(routingId))
            return true;
        return !mPaths.value(routingId).intervals.contains(qMakePair(start, end));
    };
    mCopy.etcConfigs.erase(std::remove_if(mCopy.etcConfigs.begin(), mCopy.etcConfigs.end(),
                                          [&](const auto& e) { return stale(e.routingID, e.startTime, e.endTime); }),
                           mCopy.etcConfigs.end());
    mCopy.vehicleDisList.erase(
        std::remove_if(mCopy.vehicleDisList.begin(), mCopy.vehicleDisList.end(),
                       [&](const auto& v) { return stale(v.routingID, v.startTime, v.endTime); }),
        mCopy.vehicleDisList.end());
}

// Switches the editor to the path in the clicked row: commits the old tables, empties them, loads
// the first interval and, for a real path, shows the toll route that lies on it.
void TollDeciEditor::tableViewStaticItemClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // The id is read back from the displayed text. Text that is not a number converts to 0, the
    // value for which the route matching below is skipped.
    mSelectedPath = mpPathModel->data(mpPathModel->index(index.row(), 0), Qt::DisplayRole).toLongLong();
    mpIntervalModel->setIntervals(mPaths.value(mSelectedPath).intervals);
    // The selection has already moved on here, which does no harm because the shown rows carry
    // their own path and interval. The commit must come before the tables are emptied, or the
    // edits in them would be lost.
    commitShownTables();
    mpEtcModel->setRows({});
    mpVehicleModel->setRows({}, {});
    mpAdd->setEnabled(false);
    mpDel->setEnabled(false);
    // With no intervals this index is invalid, the slot called next returns at once, and the
    // tables stay empty with both buttons disabled.
    mpIntervals->setCurrentIndex(mpIntervalModel->index(0, 0));
    tvSPTimeItemClicked(mpIntervals->currentIndex());
    if (mSelectedPath > 0 && mpItem && !mCopy.routings.isEmpty()) {
        NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
        IRouting* routing = net ? net->findRouting(mSelectedPath) : nullptr;
        if (routing) {
            QSet<qint64> linkIds;
            for (ILink* link : routing->getLinks())
                linkIds.insert(link->id());
            // Shows the first toll routing whose links all belong to the path. For a path over
            // links 1, 2, 3 and 4, a routing over 2 and 5 is passed over, while one over 2 and 3
            // is shown and ends the search.
            for (const auto& toll : qAsConst(mCopy.routings))
                if (std::all_of(toll->links.cbegin(), toll->links.cend(),
                                [&](const auto& l) { return linkIds.contains(l->linkID); })) {
                    showRoute(toll->id);
                    break;
                }
        }
    }
}

// Fills both tables for the clicked interval. One ETC row and one lane column are made per toll
// routing of the path, in the same order, first with defaults and then with whatever the copy has
// stored.
void TollDeciEditor::tvSPTimeItemClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const auto& intervals = mpIntervalModel->intervals();
    mSelectedInterval = index.row() < intervals.size() ? intervals.at(index.row()) : qMakePair(qint64(0), qint64(0));
    mLaneColumns.clear();
    QList<StaticPathToTollEtcConfig> etcRows;
    for (const auto& toll : mPaths.value(mSelectedPath).tollRoutings) {
        StaticPathToTollEtcConfig e;
        e.tollDeciPointID = mCopy.id;
        e.routingID = mSelectedPath;
        e.startTime = mSelectedInterval.first;
        e.endTime = mSelectedInterval.second;
        e.tollRoutingID = toll->id;
        e.tollStationID = toll->tollStationID;
        e.tollLaneID = toll->tollLaneID;
        const QSharedPointer<TollLane> lane = TollStations::findTollLane(toll->tollLaneID);
        // This default holds until loadStoredSettings finds a stored ratio for the same routing
        // and interval. A lane that cannot be found gives 0.
        e.etcRatio = lane ? TollLaneTexts::defaultEtcShare(*lane) : 0.0;
        etcRows.append(e);
        mLaneColumns.append({0, toll->id, toll->tollStationID, toll->tollLaneID, 1.0});
    }
    // Must run before loadStoredSettings: if the same interval is clicked again, the edits still
    // in the tables reach the copy first and are read back from it. Afterwards the old values
    // would reappear.
    commitShownTables();
    QList<StaticPathVehicleDis> vehicleRows;
    loadStoredSettings(etcRows, vehicleRows);
    mpEtcModel->setRows(etcRows);
    mpVehicleModel->setRows(vehicleRows, mLaneColumns);
    mpAdd->setEnabled(!etcRows.isEmpty());
    mpDel->setEnabled(!etcRows.isEmpty());
}

// Overlays the copy's settings for the selected path and interval. ETC rows are updated in place,
// while a vehicle row is appended for each stored distribution that matches.
void TollDeciEditor::loadStoredSettings(QList<StaticPathToTollEtcConfig>& etcRows,
                                        QList<StaticPathVehicleDis>& vehicleRows)
{
    const qint64 r = mSelectedPath, s = mSelectedInterval.first, e = mSelectedInterval.second;
    for (const StaticPathVehicleDis& stored : qAsConst(mCopy.vehicleDisList)) {
        if (!sameStaticInterval(stored.routingID, stored.startTime, stored.endTime, r, s, e))
            continue;
        StaticPathVehicleDis row = stored;
        // The details are rebuilt from the current lane columns, so cell positions fit the table
        // even if the lanes have changed. If lanes 11 and 12 were stored with 0.3 and 0.5 and the
        // columns are now 12 and 13, the row gets 0.5 and 1.0, and the value of lane 11 falls
        // away.
        row.details = mLaneColumns;
        for (StaticPathVehicleDisDetail& d : row.details) {
            d.staticPathVehicleDisID = row.id;
            d.prop = 1.0;
            for (const StaticPathVehicleDisDetail& old : stored.details)
                if (old.tollLaneID == d.tollLaneID) {
                    d.prop = old.prop;
                    break;
                }
        }
        vehicleRows.append(row);
    }
    for (StaticPathToTollEtcConfig& row : etcRows)
        for (const StaticPathToTollEtcConfig& stored : qAsConst(mCopy.etcConfigs))
            if (stored.startTime == row.startTime && stored.endTime == row.endTime &&
                stored.tollRoutingID == row.tollRoutingID && stored.routingID == row.routingID) {
                row.etcRatio = stored.etcRatio;
                break;
            }
}

// Replaces the copy's settings for the shown interval with the rows of both tables. The interval
// is taken from the rows, not from the current selection, so callers may change the selection
// first. Repeating the call with unchanged tables leaves the same settings in the copy.
void TollDeciEditor::commitShownTables()
{
    const QList<StaticPathToTollEtcConfig>& etcRows = mpEtcModel->rows();
    // Each shown row takes out at most one stored entry of its interval, whichever toll routing
    // that belongs to. With three rows on show and three stored, three leave and three are
    // appended; on a first visit nothing matches and the rows are just added.
    for (const StaticPathToTollEtcConfig& row : etcRows) {
        for (int i = 0; i < mCopy.etcConfigs.size(); ++i) {
            const auto& stored = mCopy.etcConfigs.at(i);
            if (sameStaticInterval(stored.routingID, stored.startTime, stored.endTime, row.routingID, row.startTime,
                                   row.endTime)) {
                mCopy.etcConfigs.removeAt(i);
                // The reference into the list is no longer valid after the removal, so the loop
                // has to end here.
                break;
            }
        }
    }
    mCopy.etcConfigs += etcRows;

    const QList<StaticPathVehicleDis>& vehicleRows = mpVehicleModel->rows();
    // The rows on show share one path and interval, so the first serves as the key. An empty table
    // has two meanings: after a deletion the last deleted row names the interval to be cleared,
    // and without one there is nothing to replace and the stored list stays untouched.
    const StaticPathVehicleDis* key = !vehicleRows.isEmpty() ? &vehicleRows.first()
                                      : mDeleted             ? &mLastDeleted
                                                             : nullptr;
    if (key) {
        QList<StaticPathVehicleDis> kept;
        for (const StaticPathVehicleDis& stored : qAsConst(mCopy.vehicleDisList))
            if (!sameStaticInterval(stored.routingID, stored.startTime, stored.endTime, key->routingID, key->startTime,
                                    key->endTime))
                kept.append(stored);
        mCopy.vehicleDisList = kept + vehicleRows;
    }
    // Left set, the flag would make a later commit with an empty table clear the last deleted
    // row's interval again.
    mDeleted = false;
}

// Appends a distribution for the selected path and interval with the default lane weights. It
// enters the copy at the next commit. Without a positive id nothing is added.
void TollDeciEditor::addVechileDis()
{
    long id = 0;
    if (!IdAllocator::current().next(QStringLiteral("StaticPathVehicleDis"), id) || id <= 0)
        return;
    StaticPathVehicleDis row;
    row.id = id;
    row.tollDeciPointID = mCopy.id;
    row.routingID = mSelectedPath;
    row.startTime = mSelectedInterval.first;
    row.endTime = mSelectedInterval.second;
    // New rows start with the same vehicle code, so two added in a row for one interval are
    // refused by save until one of them is changed.
    row.vehicleCode = 1;
    row.details = mLaneColumns;
    for (StaticPathVehicleDisDetail& d : row.details)
        d.staticPathVehicleDisID = id;
    mpVehicleModel->appendRow(row);
}

void TollDeciEditor::delVechileDis()
{
    const QModelIndex current = mpVehicles->currentIndex();
    if (!current.isValid() || current.row() >= mpVehicleModel->rows().size())
        return;
    // The row is copied before its removal because commitShownTables may need its path and
    // interval when the table has become empty.
    mLastDeleted = mpVehicleModel->rows().at(current.row());
    mpVehicleModel->removeById(mLastDeleted.id);
    mDeleted = true;
}

void TollDeciEditor::showRoute(qint64 tollRoutingId)
{
    if (mpItem)
        mpItem->showRoutings(tollRoutingId);
}

// Selects the lane with this id in the scene and deselects the other toll lanes. The type test
// comes first because the cast is valid for lane items alone.
void TollDeciEditor::selectTollLane(qint64 tollLaneId)
{
    if (!gpScene)
        return;
    for (CustomerGraphicsObject* item : qAsConst(gpScene->mlCustomerItem))
        if (item->type() == GTollLane::Type)
            item->setSelected(static_cast<GTollLane*>(item)->record()->ID == tollLaneId);
}

// For path 0 the row's toll route is shown, since no path has been matched to one; for other paths
// the row's lane is selected in the scene.
void TollDeciEditor::tvEctSetClicked(const QModelIndex& index)
{
    if (!mpItem || !index.isValid() || index.row() >= mpEtcModel->rows().size())
        return;
    const StaticPathToTollEtcConfig& row = mpEtcModel->rows().at(index.row());
    if (mSelectedPath == 0)
        showRoute(row.tollRoutingID);
    else
        selectTollLane(row.tollLaneID);
}

// Column 0 is the vehicle type, so lane columns are shifted by one: a click in column 3 selects
// the lane of entry 2.
void TollDeciEditor::tvVeichleDisClicked(const QModelIndex& index)
{
    if (!index.isValid() || index.column() < 1 || index.column() - 1 >= mLaneColumns.size())
        return;
    selectTollLane(mLaneColumns.at(index.column() - 1).tollLaneID);
}

// Commits the tables, refuses a vehicle type set twice for one path and interval, and then writes
// name, ETC settings and distributions to the record. On refusal the window stays open and the
// record is unchanged, while the copy keeps the commit for the next try.
void TollDeciEditor::save()
{
    if (mSelectedPath == -1) {
        close();
        return;
    }
    commitShownTables();
    QSet<QString> keys;
    for (const StaticPathVehicleDis& v : qAsConst(mCopy.vehicleDisList)) {
        // Path 5 from 0 to 3600 with vehicle code 1 gives "5_0_3600_1"; a second row with that key
        // stops the save. The separators keep neighbouring numbers from running together.
        const QString key =
            QStringLiteral("%1_%2_%3_%4").arg(v.routingID).arg(v.startTime).arg(v.endTime).arg(v.vehicleCode);
        if (keys.contains(key)) {
            KovaDialogService::instance()->critical(
                nullptr, gModelWords.mToll081, gModelWords.mToll082.arg(v.routingID).arg(v.startTime).arg(v.endTime),
                QMessageBox::Yes);
            return;
        }
        keys.insert(key);
    }
    if (mpItem) {
        TollDecisionPoint& record = *mpItem->record();
        record.name = mpName->text();
        record.etcConfigs = mCopy.etcConfigs;
        record.vehicleDisList = mCopy.vehicleDisList;
    }
    showRoute(0);
    close();
}

void TollDeciEditor::closeWindow()
{
    showRoute(0);
    close();
}

// Also reached from the title bar's close button, which bypasses closeWindow, and from the early
// close in save, so the route display is reset there too.
void TollDeciEditor::closeEvent(QCloseEvent* event)
{
    showRoute(0);
    QMainWindow::closeEvent(event);
}
