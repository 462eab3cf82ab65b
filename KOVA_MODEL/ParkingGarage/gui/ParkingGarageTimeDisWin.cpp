/*
 * Edits the parking-time distributions in a working map and puts that map into the shared store
 * only when OK passes the checks. The left table lists the distributions and the right one the
 * time and weight entries of the distribution whose id is in mCurrentDisId. Edits on the right
 * live in the detail model until storeShownEntries copies them into the map, which happens on each
 * click on the left and on save. Names edited on the left reach the map only in save. Cancel just
 * closes, and refreshData discards the leftover copy by loading the store again.
 */
#include "ParkingGarageTimeDisWin.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "KovaButtonBox.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "ParkingTimeDisStore.h"
#include "TollFormWidgets.h"

using Online::ParkingLot::DynaParkingParkTime;
using Online::ParkingLot::DynaParkingTimeDis;

// ---------------------------------------------------------------------------------------------
// Models

QVariant ParkingGarageTimeDisItemModel::otherData(int row, int column, int role) const
{
    // Column 0 is a running number taken from the row position, so it closes up after a deletion
    // and is not the id. The id is given under Qt::UserRole for whichever column is asked.
    if (role == Qt::DisplayRole && column == 0)
        return row + 1;
    if (role == Qt::UserRole)
        return mRows.at(row).id;
    return {};
}

QVariant ParkingGarageTimeDisItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Answered before the orientation is tested, so the alignment holds for both headers, while
    // the vertical header gets no text.
    if (role == Qt::TextAlignmentRole)
        return distributioncells::kLeftCentred;
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? tr("序号") : section == 1 ? tr("名称") : QVariant();
}

QVariant ParkingGarageTimeDisItemDetailModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return distributioncells::kLeftCentred;
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? tr("时间(秒)") : section == 1 ? tr("比重") : QVariant();
}

// ---------------------------------------------------------------------------------------------
// Window

ParkingGarageTimeDisWin::ParkingGarageTimeDisWin(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("ParkingGarageTimeDisWinClass"));
    setWindowTitle(tr("停车时间分布设置"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    resize(884, 636);
    setMenuBar(new QMenuBar(this));
    auto* central = new QWidget(this);
    QGridLayout* grid = tollFormGrid(central);

    // Builds one table with its add and delete buttons. The view and button pointers are filled
    // through references, so mpItems and mpDetails are set by the two calls below. Single
    // selection of whole rows lets the slots work from the current index alone.
    const auto group = [central](const QString& title, const char* table, QTableView*& view, const char* add,
                                 const char* del, QPushButton*& addButton, QPushButton*& delButton) {
        auto* box = new QGroupBox(title, central);
        auto* layout = new QHBoxLayout(box);
        view = new QTableView(box);
        view->setObjectName(QLatin1String(table));
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        layout->addWidget(view);
        auto* buttons = new QVBoxLayout;
        addButton = tollFormButton(add, tr("添加"), box);
        delButton = tollFormButton(del, tr("删除"), box);
        buttons->addWidget(addButton);
        buttons->addWidget(delButton);
        buttons->addStretch();
        layout->addLayout(buttons);
        return box;
    };
    QPushButton *add = nullptr, *del = nullptr, *addDetail = nullptr, *delDetail = nullptr;
    QGroupBox* items = group(tr("参数组合"), "tv_item", mpItems, "btn_tv_param_add", "btn_tv_param_del", add, del);
    items->setObjectName(QStringLiteral("groupBox"));
    QGroupBox* details = group(tr("组合详情"), "tv_item_detail", mpDetails, "btn_tv_param_detail_add",
                               "btn_tv_param_detail_del", addDetail, delDetail);
    details->setObjectName(QStringLiteral("groupBox_2"));
    auto* row0 = new QHBoxLayout;
    row0->addWidget(items);
    row0->addWidget(details);
    grid->addLayout(row0, 0, 0);
    auto* buttonRow = new QWidget(central);
    buttonRow->setObjectName(QStringLiteral("widget"));
    auto* buttonLayout = new QHBoxLayout(buttonRow);
    buttonLayout->addStretch();
    QPushButton* ok = tollFormButton("btn_ok", tr("确定"), buttonRow);
    QPushButton* cancel = tollFormButton("btn_cancle", tr("取消"), buttonRow);
    buttonLayout->addWidget(kovaAcceptRejectBox(buttonRow, ok, cancel));
    grid->addWidget(buttonRow, 1, 0);
    grid->setRowStretch(0, 1);
    setCentralWidget(central);

    mpItemModel = new ParkingGarageTimeDisItemModel(this);
    mpDetailModel = new ParkingGarageTimeDisItemDetailModel(this);
    mpItems->setModel(mpItemModel);
    mpDetails->setModel(mpDetailModel);

    connect(ok, &QPushButton::clicked, this, &ParkingGarageTimeDisWin::save);
    // Closing writes nothing to the store, so the edits are dropped.
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(mpItems, &QTableView::clicked, this, &ParkingGarageTimeDisWin::itemClicked);
    connect(add, &QPushButton::clicked, this, &ParkingGarageTimeDisWin::addItem);
    connect(del, &QPushButton::clicked, this, &ParkingGarageTimeDisWin::delItem);
    connect(addDetail, &QPushButton::clicked, this, &ParkingGarageTimeDisWin::addItemDetail);
    connect(delDetail, &QPushButton::clicked, this, &ParkingGarageTimeDisWin::delItemDetail);
}

void ParkingGarageTimeDisWin::refreshData()
{
    // Reset before anything is loaded: the itemClicked call at the end first stores the shown
    // entries, and with the old id still set it would overwrite that distribution's fresh list
    // with the emptied detail table.
    mCurrentDisId = -1;
    mpItemModel->setRows({});
    mpDetailModel->setRows({});
    mTimeDisMap = parkingTimeDisStore().current;
    mpItemModel->setRows(mTimeDisMap.values());
    const QModelIndex first = mpItemModel->index(0, 1);
    mpItems->setCurrentIndex(first);
    mpItems->selectRow(0);
    itemClicked(first);
}

void ParkingGarageTimeDisWin::storeShownEntries()
{
    // Does nothing when the id is not in the map, as with -1 after a refresh or once the shown
    // distribution was deleted. Otherwise the detail rows replace the whole list, so removed
    // entries vanish from the map too.
    const auto it = mTimeDisMap.find(mCurrentDisId);
    if (it != mTimeDisMap.end())
        it->parkingTimeList = mpDetailModel->rows();
}

void ParkingGarageTimeDisWin::itemClicked(const QModelIndex& index)
{
    if (!index.isValid() || !mpDetailModel)
        return;
    // Must run while mCurrentDisId still names the distribution being left. With 3 shown and 5
    // clicked, the rows go to 3, the table is emptied, the id becomes 5 and the entries of 5 are
    // loaded. Clicking the shown distribution again stores its rows and loads them back.
    storeShownEntries();
    mpDetailModel->setRows({});
    mCurrentDisId = mpItemModel->index(index.row(), 1).data(Qt::UserRole).toLongLong();
    const auto it = mTimeDisMap.constFind(mCurrentDisId);
    // A distribution without entries leaves the detail table empty, as cleared above.
    if (it != mTimeDisMap.cend() && !it->parkingTimeList.isEmpty())
        mpDetailModel->setRows(it->parkingTimeList);
}

void ParkingGarageTimeDisWin::addItem()
{
    if (!mpItemModel)
        return;
    // The id is drawn when the row is added, not on save, since the map and the table's rows are
    // matched by id.
    appendNamedRow<DynaParkingTimeDis>(
        mTimeDisMap, mpItemModel,
        ParkingTimeDisStore::newParkingIdForTable(QStringLiteral("ParkingGarageParkTimeDis")));
}

void ParkingGarageTimeDisWin::delItem()
{
    const QModelIndex current = mpItems->currentIndex();
    // The first distribution cannot be deleted here; the row test keeps row 0 in place.
    if (!mpItemModel || !current.isValid() || current.row() < 1)
        return;
    // Read before the removal, after which the row number may belong to another distribution.
    const qint64 id = mpItemModel->index(current.row(), 1).data(Qt::UserRole).toLongLong();
    mTimeDisMap.remove(id);
    mpItemModel->removeById(id);
    // The shown distribution is gone, so no id is current and the next storeShownEntries writes
    // nothing.
    if (id == mCurrentDisId)
        mCurrentDisId = -1;
    mpDetailModel->setRows({});
}

void ParkingGarageTimeDisWin::addItemDetail()
{
    const QModelIndex current = mpItems->currentIndex();
    if (!mpDetailModel || !current.isValid())
        return;
    const qint64 id = mpItemModel->index(current.row(), 1).data(Qt::UserRole).toLongLong();
    // The entry goes into both the map and the detail model. It is not doubled later, because
    // storeShownEntries replaces the map's list instead of adding to it. A new entry has weight 0,
    // so a distribution holding nothing else is refused by inputError until some weight is raised.
    DynaParkingParkTime entry;
    entry.parkingTimeDisId = id;
    entry.time = 0;
    entry.prop = 0.0;
    const auto it = mTimeDisMap.find(id);
    if (it != mTimeDisMap.end())
        it->parkingTimeList.append(entry);
    mpDetailModel->appendRow(entry);
}

void ParkingGarageTimeDisWin::delItemDetail()
{
    const QModelIndex current = mpDetails->currentIndex();
    // The first entry stays, so a list that has entries cannot be emptied with this button.
    if (!mpDetailModel || !current.isValid() || current.row() < 1)
        return;
    // Only the model changes here; the map still holds the entry until the shown rows are next
    // stored.
    mpDetailModel->removeRowAt(current.row());
}

// Returns the message for the first problem found, or an empty string. It reads only the map, so
// save must bring in the shown entries and the edited names first.
QString ParkingGarageTimeDisWin::inputError() const
{
    for (const DynaParkingTimeDis& dis : mTimeDisMap) {
        double sum = 0;
        for (const DynaParkingParkTime& entry : dis.parkingTimeList) {
            if (entry.time < 0)
                return tr("停车时间分布【%1】中存在小于0的停车时间，请修改后重试!").arg(dis.name);
            if (entry.prop < 0)
                return tr("停车时间分布【%1】中存在小于0的比重，请修改后重试!").arg(dis.name);
            sum += entry.prop;
        }
        // Weights are relative and need not add up to 100: 2 and 3 pass with a sum of 5, while 0
        // and 0 are refused. Negative weights were rejected above, so this catches lists where all
        // are zero. An empty list is accepted.
        if (!dis.parkingTimeList.isEmpty() && sum <= 0)
            return tr("停车时间分布【%1】的比重总和不能为0，请修改后重试!").arg(dis.name);
    }
    return {};
}

void ParkingGarageTimeDisWin::save()
{
    storeShownEntries();
    // Names are matched by id, not by row position. This comes before the check so that its
    // messages quote the name the user sees.
    for (const DynaParkingTimeDis& row : mpItemModel->rows()) {
        const auto it = mTimeDisMap.find(row.id);
        if (it != mTimeDisMap.end())
            it->name = row.name;
    }
    const QString error = inputError();
    // On an error the window stays open with the edits in place and the store unchanged.
    if (!error.isEmpty()) {
        KovaDialogService::instance()->warning(this, tr("参数错误"), error, QMessageBox::Ok);
        return;
    }
    // The whole map is replaced at once, so additions, changes and deletions take effect together.
    parkingTimeDisStore().current = mTimeDisMap;
    close();
}
