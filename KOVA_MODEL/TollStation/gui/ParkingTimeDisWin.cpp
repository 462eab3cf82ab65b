/*
 * Lets the user edit named sets of toll service distributions, with parking times and passing
 * speeds per vehicle type. The window works on mCopy, a copy of the store's working map taken in
 * loadData; clicking a set moves its entries into the detail model, and a double click on a
 * distribution opens a dialog that edits its value and share pairs. Changes to the shown entries
 * live in the detail model until storeShownEntries writes them back, which has to happen before
 * another set is shown or the copy is saved. The store changes only when save finds no vehicle
 * type twice in a set; cancelling leaves it alone.
 */
#include "ParkingTimeDisWin.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSpacerItem>
#include <QTableView>
#include <QVBoxLayout>
#include <limits>

#include "KOVA_MODEL_Words.h"
#include "KovaButtonBox.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaTableRoom.h"
#include "KovaWindowPlacement.h"
#include "TollDelegates.h"
#include "TollFormWidgets.h"
#include "TollParkingTimeDisStore.h"
#include "VehicleType.h"

namespace {

using distributioncells::commonRole;
using distributioncells::isCommonRole;
using distributioncells::kLeftCentred;

// Six significant digits without trailing zeros: 3.0 gives "3", 0.25 gives "0.25", and 1234567
// gives "1.23457e+06".
QString disNumberText(double v)
{
    return QString::number(v, 'g', 6);
}

// Takes over the value and the share only. The third member of a detail is dropped here and comes
// back as 0 from timeList() and speedList().
QList<ParkingTimeDisDetailModel::Pair> disPairsOf(const QList<TimeDisDetail>& list)
{
    QList<ParkingTimeDisDetailModel::Pair> pairs;
    for (const TimeDisDetail& d : list)
        pairs.append({d.time, d.prop});
    return pairs;
}

QList<ParkingTimeDisDetailModel::Pair> disPairsOf(const QList<SpeedDisDetail>& list)
{
    QList<ParkingTimeDisDetailModel::Pair> pairs;
    for (const SpeedDisDetail& d : list)
        pairs.append({d.limitSpeed, d.prop});
    return pairs;
}

// This overload and the next let the distributionText template read the value of either detail
// type under one name.
double disValueOf(const TimeDisDetail& d)
{
    return d.time;
}

double disValueOf(const SpeedDisDetail& d)
{
    return d.limitSpeed;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Set table

QVariant ParkingTimeDisItemModel::otherData(int row, int column, int role) const
{
    // The row is not checked here, so the caller has to pass one that exists.
    if (role == Qt::DisplayRole && column == 0)
        return mRows.at(row).id;
    return {};
}

// The new name must already be in the row, since the signal reads it from there. The window's
// nameChange receives it and updates mCopy.
void ParkingTimeDisItemModel::renamed(int row)
{
    emit nameChange(mRows.at(row).id, mRows.at(row).name);
}

QVariant ParkingTimeDisItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return kLeftCentred;
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section == 0 ? tr("编号") : section == 1 ? tr("组合名称") : QVariant();
}

// ---------------------------------------------------------------------------------------------
// Vehicle-type entries of a set

template <typename Detail> QString ParkingTimeDisItemDetailModel::distributionText(const QList<Detail>& list)
{
    // The pairs follow each other without a separator: (3, 1) and (5, 2) give "[(3,1)(5,2)]", and
    // an empty list gives "[]".
    QString text = QStringLiteral("[");
    for (const Detail& d : list)
        text += QStringLiteral("(%1,%2)").arg(disNumberText(disValueOf(d)), disNumberText(d.prop));
    return text + QStringLiteral("]");
}

// The template's body is in this source file, so the two instantiations are made here for callers
// elsewhere to link to. A further detail type needs its own line and a disValueOf overload.
template QString ParkingTimeDisItemDetailModel::distributionText(const QList<TimeDisDetail>&);
template QString ParkingTimeDisItemDetailModel::distributionText(const QList<SpeedDisDetail>&);

void ParkingTimeDisItemDetailModel::setTimes(int row, const QList<TimeDisDetail>& times)
{
    // A row outside the table is ignored. Otherwise the change stays in this model until the
    // window's storeShownEntries copies the rows to mCopy.
    if (row < 0 || row >= mRows.size())
        return;
    mRows[row].timeDisList = times;
    emit dataChanged(index(row, 2), index(row, 2));
}

void ParkingTimeDisItemDetailModel::setSpeeds(int row, const QList<SpeedDisDetail>& speeds)
{
    if (row < 0 || row >= mRows.size())
        return;
    mRows[row].speedDisList = speeds;
    emit dataChanged(index(row, 3), index(row, 3));
}

int ParkingTimeDisItemDetailModel::columnCount(const QModelIndex& parent) const
{
    // A valid parent means a cell, and cells have no children in this flat table.
    return parent.isValid() ? 0 : 4;
}

QVariant ParkingTimeDisItemDetailModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= mRows.size())
        return {};
    if (isCommonRole(role))
        return commonRole(role);
    const TollParkingTime& entry = mRows.at(index.row());
    // The id is given for any column, so doubleClicked can find the entry from whichever cell was
    // hit.
    if (role == Qt::UserRole)
        return entry.id;
    // A looked-up type name of "0" is shown as 空 (empty).
    auto typeName = [&entry]() -> QString {
        const QString name = VehicleType::findVeicleType(ghVehicleType, entry.vehicleType).vehicleTypeName;
        return name == QLatin1String("0") ? QStringLiteral("空") : name;
    };
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            // A running number from the row's position, not the entry's id, so it shifts when an
            // earlier row is deleted.
            return index.row() + 1;
        case 1:
            return typeName();
        case 2:
            return distributionText(entry.timeDisList);
        case 3:
            return distributionText(entry.speedDisList);
        default:
            return {};
        }
    }
    // The editor starts from the type's name, but setData stores a number. The delegate of this
    // column therefore has to hand back the type's code; text that is not a number would be stored
    // as 0.
    if (role == Qt::EditRole) {
        if (index.column() == 1)
            return typeName();
        if (index.column() == 2)
            return entry.time;
    }
    return {};
}

bool ParkingTimeDisItemDetailModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the vehicle type can be set this way; the distributions come in through setTimes and
    // setSpeeds. A type that another row already has is accepted here and refused later in save().
    if (role != Qt::EditRole || !index.isValid() || index.row() >= mRows.size() || !value.isValid() || value.isNull() ||
        index.column() != 1)
        return false;
    mRows[index.row()].vehicleType = value.toInt();
    emit dataChanged(index, index);
    return true;
}

QVariant ParkingTimeDisItemDetailModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return kLeftCentred;
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    const QStringList headers{tr("序号"), tr("车型名称"), tr("MTC停车时间分布(s)"), tr("ETC速度分布(km/h)")};
    // value() gives an empty string for a section past the four headings, where at() would assert.
    return headers.value(section);
}

Qt::ItemFlags ParkingTimeDisItemDetailModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The distribution columns are not editable in place, because a double click on them opens the
    // dialog.
    if (index.column() == 1)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

// ---------------------------------------------------------------------------------------------
// One distribution

QVariant ParkingTimeDisDetailModel::data(const QModelIndex& index, int role) const
{
    // A request for the user role is answered with the display value; other roles pass through
    // unchanged.
    return ValueShareRowsModel::data(index, role == Qt::UserRole ? int(Qt::DisplayRole) : role);
}

QVariant ParkingTimeDisDetailModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return kLeftCentred;
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section == 0 ? QVariant(mValueHeader) : section == 1 ? QVariant(tr("占比")) : QVariant();
}

LimitSpeedDisDetailModel::LimitSpeedDisDetailModel(QObject* parent)
    : ParkingTimeDisDetailModel(tr("速度(km/h)"), parent)
{}

ParkingTimeDisDetail::ParkingTimeDisDetail(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ParkingTimeDisDetailClass"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    resize(363, 241);
    QGridLayout* grid = tollFormGrid(this);
    mpTable = new QTableView(this);
    mpTable->setObjectName(QStringLiteral("tableView"));
    grid->addWidget(mpTable, 0, 0, 3, 2);
    QPushButton* add = tollFormButton("btnAdd", tr("添加"), this);
    QPushButton* del = tollFormButton("btnDel", tr("删除"), this);
    QPushButton* ok = tollFormButton("btnOk", tr("确定"), this);
    QPushButton* cancel = tollFormButton("btnCancle", tr("取消"), this);
    grid->addWidget(add, 0, 2);
    grid->addWidget(del, 1, 2);
    grid->addItem(new QSpacerItem(180, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 0);
    grid->addWidget(kovaAcceptRejectBox(this, ok, cancel), 3, 1, 1, 2);
    // One delegate serves both models, as it belongs to the view. setItemDelegate does not take
    // ownership, so the table is also passed as its parent to have it deleted.
    mpTable->setItemDelegate(new DbSpbox(0, std::numeric_limits<double>::max(), mpTable));
    connect(add, &QPushButton::clicked, this, &ParkingTimeDisDetail::addData);
    connect(del, &QPushButton::clicked, this, &ParkingTimeDisDetail::delData);
    connect(ok, &QPushButton::clicked, this, &ParkingTimeDisDetail::save);
    connect(cancel, &QPushButton::clicked, this, &ParkingTimeDisDetail::closeWindow);
}

ParkingTimeDisDetail::~ParkingTimeDisDetail() = default;

// Null until the list of the current mode has been set once, so callers check the result.
ParkingTimeDisDetailModel* ParkingTimeDisDetail::shownModel() const
{
    return mTimeMode ? mpTimeModel : mpSpeedModel;
}

// The model is made on first use and kept, as the dialog is reused. Refilling the rows at each
// opening discards what a cancelled edit left in them.
void ParkingTimeDisDetail::setTimeList(const QList<TimeDisDetail>& list)
{
    setWindowTitle(gModelWords.mToll073);
    mTimeMode = true;
    if (!mpTimeModel)
        mpTimeModel = new ParkingTimeDisDetailModel(tr("停车时间(s)"), this);
    mpTable->setModel(mpTimeModel);
    mpTimeModel->setRows(disPairsOf(list));
}

// The counterpart of setTimeList. mTimeMode decides which model the add and delete buttons act on,
// so it has to change together with the table's model.
void ParkingTimeDisDetail::setSpeedList(const QList<SpeedDisDetail>& list)
{
    setWindowTitle(gModelWords.mToll074);
    mTimeMode = false;
    if (!mpSpeedModel)
        mpSpeedModel = new LimitSpeedDisDetailModel(this);
    mpTable->setModel(mpSpeedModel);
    mpSpeedModel->setRows(disPairsOf(list));
}

// Empty when no time list was ever set. The rows remain readable after the dialog has closed,
// which is how doubleClicked fetches the result.
QList<TimeDisDetail> ParkingTimeDisDetail::timeList() const
{
    QList<TimeDisDetail> list;
    if (mpTimeModel)
        for (const auto& pair : mpTimeModel->rows())
            list.append({pair.value, pair.prop, 0});
    return list;
}

QList<SpeedDisDetail> ParkingTimeDisDetail::speedList() const
{
    QList<SpeedDisDetail> list;
    if (mpSpeedModel)
        for (const auto& pair : mpSpeedModel->rows())
            list.append({pair.value, pair.prop, 0});
    return list;
}

void ParkingTimeDisDetail::addData()
{
    // A new row starts at 3 s or 10 km/h with share 1, the same values addItemDetail gives a new
    // entry.
    if (ParkingTimeDisDetailModel* model = shownModel())
        model->appendRow(mTimeMode ? ParkingTimeDisDetailModel::Pair{3, 1} : ParkingTimeDisDetailModel::Pair{10, 1});
}

void ParkingTimeDisDetail::delData()
{
    const QModelIndex current = mpTable->currentIndex();
    // The first row cannot be deleted, so a distribution that has rows keeps at least one. Of rows
    // 0 to 2, deleting works on 1 and 2 and does nothing on 0 or without a current cell.
    if (ParkingTimeDisDetailModel* model = shownModel(); model && current.isValid() && current.row() > 0)
        model->removeRowAt(current.row());
}

void ParkingTimeDisDetail::save()
{
    accept();
}

void ParkingTimeDisDetail::closeWindow()
{
    reject();
}

void ParkingTimeDisDetail::keyReleaseEvent(QKeyEvent* event)
{
    // Escape counts as cancel: exec() then does not return Accepted and the entry keeps its old
    // distribution.
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyReleaseEvent(event);
}

// ---------------------------------------------------------------------------------------------
// The window

ParkingTimeDisWin::ParkingTimeDisWin(QWidget* parent)
    : QMainWindow(parent), mpItemModel(new ParkingTimeDisItemModel(this)),
      mpDetailModel(new ParkingTimeDisItemDetailModel(this))
{
    setObjectName(QStringLiteral("ParkingTimeDisWinClass"));
    setWindowTitle(gModelWords.mToll062);
    // Blocks the application's other windows while this one is open. save() replaces the whole
    // working map with the copy taken in loadData, so a change made elsewhere in between would be
    // lost.
    setWindowModality(Qt::ApplicationModal);
    resize(884, 636);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    QGridLayout* grid = tollFormGrid(central);

    auto* setsBox = new QGroupBox(tr("参数组合"), central);
    setsBox->setObjectName(QStringLiteral("groupBox"));
    QGridLayout* setsGrid = tollFormGrid(setsBox);
    mpItems = new QTableView(setsBox);
    mpItems->setObjectName(QStringLiteral("tv_item"));
    setsGrid->addWidget(mpItems, 0, 0, 3, 3);
    QPushButton* addSet = tollFormButton("btn_tv_param_add", tr("添加"), setsBox);
    QPushButton* delSet = tollFormButton("btn_tv_param_del", tr("删除"), setsBox);
    setsGrid->addWidget(addSet, 3, 0);
    setsGrid->addWidget(delSet, 3, 1);
    grid->addWidget(setsBox, 0, 0);

    auto* detailBox = new QGroupBox(tr("组合详情"), central);
    detailBox->setObjectName(QStringLiteral("groupBox_2"));
    QGridLayout* detailGrid = tollFormGrid(detailBox);
    mpNo = new QLabel(QStringLiteral("value"), detailBox);
    mpNo->setObjectName(QStringLiteral("label_no"));
    mpName = new QLabel(QStringLiteral("TextLabel"), detailBox);
    mpName->setObjectName(QStringLiteral("label_name"));
    detailGrid->addWidget(new QLabel(tr("编号："), detailBox), 0, 0);
    detailGrid->addWidget(mpNo, 0, 1);
    detailGrid->addWidget(new QLabel(tr("名称："), detailBox), 0, 2);
    detailGrid->addWidget(mpName, 0, 3);
    mpDetails = new QTableView(detailBox);
    mpDetails->setObjectName(QStringLiteral("tv_item_detail"));
    detailGrid->addWidget(mpDetails, 1, 0, 5, 4);
    QPushButton* addEntry = tollFormButton("btn_tv_param_detail_add", tr("添加"), detailBox);
    QPushButton* delEntry = tollFormButton("btn_tv_param_detail_del", tr("删除"), detailBox);
    detailGrid->addWidget(addEntry, 1, 4);
    detailGrid->addWidget(delEntry, 4, 4);
    grid->addWidget(detailBox, 0, 1);
    grid->setColumnStretch(1, 1);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    QPushButton* ok = tollFormButton("btn_ok", tr("确定"), central);
    QPushButton* cancel = tollFormButton("btn_cancle", tr("取消"), central);
    bar->addWidget(kovaAcceptRejectBox(central, ok, cancel));
    grid->addLayout(bar, 1, 0, 1, 2);

    mpItems->setModel(mpItemModel);
    mpDetails->setModel(mpDetailModel);
    // The header has sections only for the columns of a model, so this has to come after setModel.
    // The two distribution columns share the width the others leave.
    mpDetails->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    mpDetails->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    // Both tables as wide as their headings ask (the MTC and ETC ones among them).
    kovaKeepHeadingsWhole(mpItems);
    kovaKeepHeadingsWhole(mpDetails);
    // As with the other delegate, the view does not own it, hence the parent. It edits the vehicle
    // type, which reaches the model through setData.
    mpDetails->setItemDelegateForColumn(1, new VehicleInfoComDelegate(mpDetails));
    // A single dialog is reused for the time and the speed distributions of whichever entry is
    // opened.
    mpDetail = new ParkingTimeDisDetail(this);

    connect(ok, &QPushButton::clicked, this, &ParkingTimeDisWin::save);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    // The shown set follows mouse clicks and not keyboard moves, so the table's current row and
    // mCurrentId can name different sets. delItem compares the ids for that reason.
    connect(mpItems, &QTableView::clicked, this, &ParkingTimeDisWin::itemClicked);
    connect(mpDetails, &QTableView::doubleClicked, this, &ParkingTimeDisWin::doubleClicked);
    connect(addSet, &QPushButton::clicked, this, &ParkingTimeDisWin::addItem);
    connect(delSet, &QPushButton::clicked, this, &ParkingTimeDisWin::delItem);
    connect(addEntry, &QPushButton::clicked, this, &ParkingTimeDisWin::addItemDetail);
    connect(delEntry, &QPushButton::clicked, this, &ParkingTimeDisWin::delItemDetail);
    connect(mpItemModel, &ParkingTimeDisItemModel::nameChange, this, &ParkingTimeDisWin::nameChange);
}

ParkingTimeDisWin::~ParkingTimeDisWin() = default;

void ParkingTimeDisWin::loadData()
{
    mpNo->clear();
    mpName->clear();
    // Has to be reset before itemClicked runs below, which first stores the shown entries. With an
    // id left from an earlier opening, the emptied detail rows would overwrite that set in the
    // fresh copy.
    mCurrentId = -1;
    mpItemModel->setRows({});
    mpDetailModel->setRows({});
    mCopy = tollParkingTimeDisStore().workingMap;
    // Drops entries whose vehicle type is no longer known; after a save they are gone from the
    // store too. Going backwards keeps the indexes still to be visited valid: removing entry 2 of
    // 0 to 3 moves only entry 3.
    for (TollParkingTimeDis& set : mCopy)
        for (int i = set.parkingTimeList.size() - 1; i >= 0; --i)
            if (!ghVehicleType.contains(set.parkingTimeList.at(i).vehicleType))
                set.parkingTimeList.removeAt(i);
    // The set table gets its own copies of the sets. Their entry lists are not kept up to date
    // there, so save() takes just the names from it.
    mpItemModel->setRows(mCopy.values());
    if (mpItemModel->rowCount() > 0) {
        mpItems->setCurrentIndex(mpItemModel->index(0, 0));
        // Shows the first set as if it had been clicked. Without any set the labels and the detail
        // table stay empty.
        itemClicked(mpItems->currentIndex());
    }
}

// Writes the detail rows back to the set they belong to. It has to run while mCurrentId still
// names that set and before the rows are replaced. With -1 or the id of a deleted set nothing is
// stored, so a deleted set is not brought back.
void ParkingTimeDisWin::storeShownEntries()
{
    if (mCopy.contains(mCurrentId))
        mCopy[mCurrentId].parkingTimeList = mpDetailModel->rows();
}

void ParkingTimeDisWin::itemClicked(const QModelIndex& index)
{
    if (!index.isValid() || index.row() >= mpItemModel->rows().size())
        return;
    // Saves the edits of the set shown so far before mCurrentId and the rows change. Clicking the
    // shown set again stores and reloads the same rows, so nothing is lost.
    storeShownEntries();
    mpDetailModel->setRows({});
    mCurrentId = mpItemModel->rows().at(index.row()).id;
    if (!mCopy.contains(mCurrentId))
        return;
    const TollParkingTimeDis& set = mCopy.value(mCurrentId);
    mpNo->setText(QString::number(mCurrentId));
    mpName->setText(set.name);
    mpDetailModel->setRows(set.parkingTimeList);
}

void ParkingTimeDisWin::nameChange(qlonglong id, QString name)
{
    if (mCopy.contains(id))
        mCopy[id].name = name;
    mpName->setText(name);
}

void ParkingTimeDisWin::addItem()
{
    // The new set is not opened in the detail table: mCurrentId stays, and the entries shown still
    // belong to the earlier set.
    appendNamedRow<TollParkingTimeDis>(mCopy, mpItemModel,
                                       TollParkingTimeDisStore::newIdForTable(QStringLiteral("TollParkingTimeDis")));
}

void ParkingTimeDisWin::delItem()
{
    const QModelIndex current = mpItems->currentIndex();
    if (!current.isValid() || current.row() >= mpItemModel->rows().size())
        return;
    // The id is read before the row goes, because afterwards the same row number names the next
    // set or none.
    const qint64 id = mpItemModel->rows().at(current.row()).id;
    mCopy.remove(id);
    mpItemModel->removeRowAt(current.row());
    // Deleting the shown set empties the detail table; deleting another leaves the shown entries
    // as they are.
    if (id == mCurrentId) {
        mCurrentId = -1;
        mpDetailModel->setRows({});
    }
}

void ParkingTimeDisWin::addItemDetail()
{
    if (!mCopy.contains(mCurrentId))
        return;
    const qint64 id = TollParkingTimeDisStore::newIdForTable(QStringLiteral("TollParkingTime"));
    // -1 means that no id could be had, and no entry is added.
    if (id == -1)
        return;
    TollParkingTime entry;
    entry.id = id;
    // New entries start with type 1. Adding two without changing the type of one makes save()
    // refuse the set.
    entry.vehicleType = 1;
    entry.time = 3.0;
    entry.timeDisList.append({3, 1, 0});
    entry.speedDisList.append({10, 1, 0});
    // Added to the copy and to the model alike, so both hold the entry before the next
    // storeShownEntries.
    mCopy[mCurrentId].parkingTimeList.append(entry);
    mpDetailModel->appendRow(entry);
}

void ParkingTimeDisWin::delItemDetail()
{
    const QModelIndex current = mpDetails->currentIndex();
    if (!current.isValid() || current.row() >= mpDetailModel->rows().size())
        return;
    // The id, not the row, links the model's entry to the one in mCopy, and the entry is removed
    // from both.
    const qint64 id = mpDetailModel->rows().at(current.row()).id;
    if (mCopy.contains(mCurrentId)) {
        QList<TollParkingTime>& list = mCopy[mCurrentId].parkingTimeList;
        for (int i = 0; i < list.size(); ++i)
            if (list.at(i).id == id) {
                list.removeAt(i);
                break;
            }
    }
    mpDetailModel->removeById(id);
}

void ParkingTimeDisWin::doubleClicked(const QModelIndex& index)
{
    // Other columns are left to the table's own editing, such as the vehicle type's delegate.
    if (!index.isValid() || (index.column() != 2 && index.column() != 3))
        return;
    const qint64 id = index.data(Qt::UserRole).toLongLong();
    int row = -1;
    for (int i = 0; i < mpDetailModel->rows().size(); ++i)
        if (mpDetailModel->rows().at(i).id == id)
            row = i;
    if (row < 0)
        return;
    const TollParkingTime& entry = mpDetailModel->rows().at(row);
    if (index.column() == 2)
        mpDetail->setTimeList(entry.timeDisList);
    else
        mpDetail->setSpeedList(entry.speedDisList);
    // Over this window, centred, at every opening (not wherever the window manager puts it).
    kovaCentreOver(mpDetail, this);
    // The dialog is modal, so the window's buttons cannot add or delete entries meanwhile and row
    // still names the same entry afterwards.
    if (mpDetail->exec() != QDialog::Accepted)
        return;
    if (index.column() == 2)
        mpDetailModel->setTimes(row, mpDetail->timeList());
    else
        mpDetailModel->setSpeeds(row, mpDetail->speedList());
}

void ParkingTimeDisWin::save()
{
    // Comes first because edits of the shown set are still in the detail model only; the check and
    // the store below work on mCopy.
    storeShownEntries();
    for (const TollParkingTimeDis& row : mpItemModel->rows())
        if (mCopy.contains(row.id))
            mCopy[row.id].name = row.name;
    // The sets are checked before anything is written, so a refusal leaves the store untouched and
    // the window open for correction. Types 1, 2, 1 in one set stop at the third entry, while type
    // 1 in two different sets is allowed, as the collected types start afresh with each set.
    for (const TollParkingTimeDis& set : qAsConst(mCopy)) {
        QSet<int> types;
        for (const TollParkingTime& entry : set.parkingTimeList) {
            if (types.contains(entry.vehicleType)) {
                KovaDialogService::instance()->warning(this, gModelWords.mToll075, gModelWords.mToll076.arg(set.id),
                                                       QMessageBox::Ok);
                return;
            }
            types.insert(entry.vehicleType);
        }
    }
    // Replaces the whole map, so sets deleted in the window disappear from it here.
    tollParkingTimeDisStore().workingMap = mCopy;
    close();
}
