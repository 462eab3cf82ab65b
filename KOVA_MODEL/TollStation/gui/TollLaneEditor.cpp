/*
 * Edits one toll lane through a form and a table of its toll regions. editTollLane loads the
 * record into the widgets and copies its points into mRows, which the region table changes in
 * place through a pointer. save checks the input, writes the record, rebuilds or updates the
 * points and records undo steps; for a new lane it also makes copies on the ticked lanes and
 * remembers the settings for the next one. mModified decides whether points are rebuilt, and
 * mIsNew marks an item the dialog must still delete if it closes without saving.
 */
#include "TollLaneEditor.h"

#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "DBTools.h"
#include "GLane.h"
#include "GLink.h"
#include "GTollLane.h"
#include "GTollPoint.h"
#include "GraphicsScene.h"
#include "ISection.h"
#include "IdAllocator.h"
#include "KOVA_MODEL_Words.h"
#include "KovaButtonBox.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "LaneStrip.h"
#include "NetItemType.h"
#include "OneOper.h"
#include "SimuInterface.h"
#include "TollFormWidgets.h"
#include "TollLaneTexts.h"
#include "TollParkingTimeDisStore.h"
#include "TollStation.h"

namespace {

constexpr int kLaneEditorAlign = Qt::AlignLeft | Qt::AlignVCenter; // 129

// Reorders the shared pointers only; the points keep their IDs. Points at the same location stay
// in their former order.
void sortPointsByLocation(QList<QSharedPointer<TollPoint>>& points)
{
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a->location < b->location; });
}

// A new identity for a toll point; false when the allocator gives none.
bool drawTollPointIdentity(qint64& identity)
{
    // The allocator fills a long, so the id is drawn into a local first. On failure, or for an id
    // of 0 or less, identity keeps its old value.
    long id = 0;
    if (!IdAllocator::current().next(QStringLiteral("TollPoint"), id) || id <= 0)
        return false;
    identity = id;
    return true;
}

QDoubleSpinBox* laneEditorDoubleBox(const char* name, double min, double max, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(min, max);
    box->setSingleStep(0.5);
    box->setDecimals(2);
    return box;
}

QSpinBox* laneEditorIntBox(const char* name, int min, int max, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(min, max);
    return box;
}

QLineEdit* laneEditorLine(const char* name, bool readOnly, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(readOnly);
    return edit;
}

// Adds one undo step to the scene's list; without a scene nothing is recorded. previous holds the
// record as it was before a change and is null for a newly created lane.
void recordTollLaneOper(const QString& text, qint64 id, int kind, TollLane* previous)
{
    if (!gpScene)
        return;
    auto* item = new ModifiedItem(NetItemType::GTollLane, static_cast<long>(id), kind);
    if (previous)
        item->setSavedCopy(previous);
    gpScene->mlOneOper.append(new OneOper(text, item));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Region table

void TollLaneTableModel::setRows(QList<TollPoint>* rows)
{
    // The model keeps the pointer and copies nothing: cell edits land in the caller's list, which
    // must outlive its use here. Call it again after rows were added or removed, so that the views
    // read the new count.
    beginResetModel();
    mRows = rows;
    endResetModel();
}

int TollLaneTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !mRows ? 0 : mRows->size();
}

int TollLaneTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant TollLaneTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !mRows || index.row() >= mRows->size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return kLaneEditorAlign;
    if (role == Qt::ForegroundRole)
        return QColor(Qt::black);
    const TollPoint& p = mRows->at(index.row());
    if (role == Qt::DisplayRole) {
        // The first column is the position counted from 1, the second the point's own ID. The two
        // can differ, and save matches rows to points by ID.
        switch (index.column()) {
        case 0:
            return index.row() + 1;
        case 1:
            return p.ID;
        case 2:
            return TollLaneTexts::tollTypeText(p.tollType);
        case 3: {
            // An electronic region has no parking time set, so dashes are shown. For the others
            // the set's name is looked up, and the bare id appears when the working map has no
            // such set.
            if (p.tollType == TollType::Electronic)
                return QStringLiteral("----");
            const auto& sets = tollParkingTimeDisStore().workingMap;
            return sets.contains(p.timeDisId) ? QVariant(sets.value(p.timeDisId).name) : QVariant(p.timeDisId);
        }
        case 4:
            return p.enabled ? gModelWords.mToll101 : gModelWords.mToll102;
        default:
            return {};
        }
    }
    // The raw values behind the texts; the combo box delegate compares them with its entries to
    // preselect the current one.
    if (role == Qt::UserRole) {
        switch (index.column()) {
        case 2:
            return p.tollType;
        case 3:
            return p.timeDisId;
        case 4:
            return p.enabled;
        default:
            return {};
        }
    }
    return {};
}

bool TollLaneTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !mRows || index.row() >= mRows->size())
        return false;
    // Writes straight into the dialog's row. The dialog's mModified stays as it is, so if nothing
    // but table cells changed on an existing lane, save keeps the point items and copies the rows
    // over the points.
    TollPoint& p = (*mRows)[index.row()];
    switch (index.column()) {
    case 2:
        p.tollType = value.toInt();
        break;
    case 3:
        p.timeDisId = value.toInt();
        break;
    case 4:
        p.enabled = value.toBool();
        break;
    default:
        break;
    }
    emit dataChanged(index, index);
    return true;
}

QVariant TollLaneTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return kLaneEditorAlign;
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    const QStringList headers{gModelWords.mToll103, gModelWords.mToll104, gModelWords.mToll105, gModelWords.mToll106,
                              gModelWords.mToll107};
    return headers.value(section);
}

Qt::ItemFlags TollLaneTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The parking time column is open only while the row's type is not electronic. The type is
    // read at each call, so switching a row to ETC locks its neighbouring cell at once.
    const bool editable = index.column() == 2 || index.column() == 4 ||
                          (index.column() == 3 && mRows && index.row() < mRows->size() &&
                           mRows->at(index.row()).tollType != TollType::Electronic);
    return editable ? QAbstractTableModel::flags(index) | Qt::ItemIsEditable : Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

// ---------------------------------------------------------------------------------------------
// Combo box delegate

QList<QPair<QString, QVariant>> CComboBoxDelegate::items(int kind)
{
    // The entries per kind, as text and stored value. The values must be comparable with what
    // TollLaneTableModel returns for the user role, or no entry is preselected. Kind 2 reads the
    // working map at each call, so a set added meanwhile is offered the next time an editor opens.
    QList<QPair<QString, QVariant>> list;
    switch (kind) {
    case 0:
        list = {{QStringLiteral("MTC"), 1}, {QStringLiteral("ETC"), 2}, {QStringLiteral("ETC&MTC"), 3}};
        break;
    case 1:
        list = {{gModelWords.mToll102, false}, {gModelWords.mToll101, true}};
        break;
    case 2:
        for (const TollParkingTimeDis& set : qAsConst(tollParkingTimeDisStore().workingMap))
            list.append({set.name, set.id});
        break;
    default:
        list = {{QStringLiteral("unkonw"), 0}};
        break;
    }
    return list;
}

QWidget* CComboBoxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* box = new QComboBox(parent);
    for (const auto& item : items(mKind))
        box->addItem(item.first, item.second);
    return box;
}

void CComboBoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = qobject_cast<QComboBox*>(editor);
    if (!box)
        return;
    // A value that matches no entry leaves the box on its first entry, which setModelData would
    // then write.
    const QVariant current = index.data(Qt::UserRole);
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i) == current)
            box->setCurrentIndex(i); // the last equal item wins
}

void CComboBoxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor))
        model->setData(index, box->currentData(), Qt::EditRole);
}

// ---------------------------------------------------------------------------------------------
// Lane choice

void TollLaneSelectLaneModel::setEntries(const QList<Entry>& entries)
{
    beginResetModel();
    mEntries = entries;
    endResetModel();
}

void TollLaneSelectLaneModel::tickAll()
{
    for (Entry& e : mEntries)
        e.ticked = true;
    // Only the tick column changed. An empty list has no last row to name, so no signal is sent
    // then.
    if (!mEntries.isEmpty())
        emit dataChanged(index(0, 1), index(mEntries.size() - 1, 1));
}

bool TollLaneSelectLaneModel::isLaneTicked(int number) const
{
    // number is counted from 1, as in the entries editTollLane builds. A lane that is not listed
    // counts as not ticked.
    for (const Entry& e : mEntries)
        if (e.number == number)
            return e.ticked;
    return false;
}

int TollLaneSelectLaneModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : mEntries.size();
}

int TollLaneSelectLaneModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TollLaneSelectLaneModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= mEntries.size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return kLaneEditorAlign;
    if (role == Qt::ForegroundRole)
        return QColor(Qt::black);
    const Entry& e = mEntries.at(index.row());
    if (index.column() == 0 && role == Qt::DisplayRole)
        return e.number;
    if (index.column() == 1 && role == Qt::CheckStateRole)
        return e.ticked ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool TollLaneSelectLaneModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= mEntries.size() || index.column() != 1 || role != Qt::CheckStateRole)
        return false;
    // A check box sends its state as a number, so it is compared with Qt::Checked; a partly
    // checked state would count as not ticked.
    mEntries[index.row()].ticked = value.toInt() == Qt::Checked;
    emit dataChanged(index, index);
    return true;
}

QVariant TollLaneSelectLaneModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return kLaneEditorAlign;
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return section == 0 ? tr("车道编号") : section == 1 ? tr("应用") : QVariant();
}

Qt::ItemFlags TollLaneSelectLaneModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == 1)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

// ---------------------------------------------------------------------------------------------
// The dialog

TollLaneEditor::TollLaneEditor(QWidget* parent)
    : QMainWindow(parent), mpTableModel(new TollLaneTableModel), mpSelectModel(new TollLaneSelectLaneModel(this))
{
    setWindowTitle(gModelWords.mToll093);
    setWindowModality(Qt::ApplicationModal);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    buildForm();
    mpRegions->setModel(mpTableModel);
    // The argument is the kind of entries, not the column: column 2 takes kind 0, column 4 kind 1
    // and column 3 kind 2.
    mpRegions->setItemDelegateForColumn(2, new CComboBoxDelegate(0, this));
    mpRegions->setItemDelegateForColumn(4, new CComboBoxDelegate(1, this));
    mpRegions->setItemDelegateForColumn(3, new CComboBoxDelegate(2, this));
    mpLanes->setModel(mpSelectModel);
    // Connected last, so the start values set in buildForm do not reach the change slots.
    connectInputs(true);
}

TollLaneEditor::~TollLaneEditor()
{
    // A new toll lane never saved goes with the dialog.
    if (mIsNew && mpLane) {
        // The item leaves the scene's customer items while it still exists; the delete comes
        // after. Once saved or closed, mIsNew is false and this block is skipped.
        if (gpScene)
            gpScene->takeOutCustomerItem(mpLane);
        delete mpLane.data();
    }
    // Created without a parent, so it has to be deleted here; mpSelectModel is a child of the
    // dialog and goes with it.
    delete mpTableModel;
}

void TollLaneEditor::buildForm()
{
    setObjectName(QStringLiteral("FormTollLaneEditor"));
    resize(909, 574);
    setMaximumSize(6666, 6666);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* column = new QVBoxLayout(central);

    auto* grid = new QGridLayout;
    auto label = [central](const char* text) { return new QLabel(tr(text), central); };
    mpId = laneEditorLine("edt_id", true, central);
    mpName = laneEditorLine("edt_name", false, central);
    mpLinkId = laneEditorLine("edt_link_id", true, central);
    mpLaneNum = laneEditorLine("edt_lane_num", true, central);
    grid->addWidget(label("编号"), 0, 0);
    grid->addWidget(mpId, 0, 1);
    grid->addWidget(label("名称"), 0, 2);
    grid->addWidget(mpName, 0, 3);
    grid->addWidget(label("所在路段编号"), 0, 4);
    grid->addWidget(mpLinkId, 0, 5);
    grid->addWidget(label("所在车道编号"), 0, 6);
    grid->addWidget(mpLaneNum, 0, 7);
    // The ranges are the first bound on the input: at most five regions, each 8 to 99.99 m long.
    // How they fit together, and on the road, is tested in checkInput.
    mpStart = laneEditorDoubleBox("doubleSpinBox", 0, 100000, central);
    mpLength = laneEditorDoubleBox("dsp_dist", 8, 100000, central);
    mpRegionLen = laneEditorDoubleBox("spb_region_len", 8, 99.99, central);
    mpRegionLen->setValue(8);
    mpRegionCount = laneEditorIntBox("spb_region_count", 1, 5, central);
    mpRegionCount->setValue(1);
    grid->addWidget(label("起点位置(m)"), 1, 0);
    grid->addWidget(mpStart, 1, 1);
    grid->addWidget(label("长度(m)"), 1, 2);
    grid->addWidget(mpLength, 1, 3);
    grid->addWidget(label("收费区域长度(m)"), 1, 4);
    grid->addWidget(mpRegionLen, 1, 5);
    grid->addWidget(label("收费区域个数"), 1, 6);
    grid->addWidget(mpRegionCount, 1, 7);
    mpLimitSpeed = new QComboBox(central);
    mpLimitSpeed->setObjectName(QStringLiteral("cmbLimitSpeed"));
    mpFrom = laneEditorIntBox("spinBox", 0, 9999999, central);
    mpTo = laneEditorIntBox("spinBox_2", 0, 9999999, central);
    mpTo->setValue(9999999);
    grid->addWidget(label("期望速度"), 2, 0);
    grid->addWidget(mpLimitSpeed, 2, 1);
    grid->addWidget(label("仿真作用时间"), 2, 2);
    auto* window = new QHBoxLayout;
    window->addWidget(label("从"));
    window->addWidget(mpFrom);
    window->addWidget(label("秒"));
    window->addWidget(label("到"));
    window->addWidget(mpTo);
    window->addWidget(label("秒"));
    grid->addLayout(window, 2, 3, 1, 5);
    column->addLayout(grid);

    auto* panel = new QFrame(central);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* panelGrid = new QGridLayout(panel);
    auto* caption = new QLabel(tr("收费区域参数"), panel);
    caption->setFont(QFont(QStringLiteral("黑体"), 16));
    caption->setAlignment(Qt::AlignCenter);
    panelGrid->addWidget(caption, 0, 0);
    panelGrid->addWidget(new QGroupBox(panel), 1, 0);
    mpRegions = new QTableView(panel);
    mpRegions->setObjectName(QStringLiteral("tvLane"));
    panelGrid->addWidget(mpRegions, 2, 0);
    mpSelectLane = new QGroupBox(tr("复制收费区域到其他车道"), panel);
    mpSelectLane->setObjectName(QStringLiteral("gbSelectLane"));
    mpSelectLane->setFont(QFont(QStringLiteral("黑体"), 11));
    auto* laneColumn = new QVBoxLayout(mpSelectLane);
    mpLanes = new QTableView(mpSelectLane);
    mpLanes->setObjectName(QStringLiteral("tvSelectLane"));
    laneColumn->addWidget(mpLanes);
    QPushButton* all = tollFormButton("btnSelectAll", tr("全选"), mpSelectLane, 50);
    laneColumn->addWidget(all);
    panelGrid->addWidget(mpSelectLane, 0, 1, 3, 1);
    column->addWidget(panel);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    QPushButton* ok = tollFormButton("btnSave", tr("确定"), central, 50);
    QPushButton* cancel = tollFormButton("btnCancel", tr("取消"), central, 50);
    bar->addWidget(kovaAcceptRejectBox(central, ok, cancel));
    column->addLayout(bar);

    connect(all, &QPushButton::clicked, this, &TollLaneEditor::selectAll);
    connect(ok, &QPushButton::clicked, this, &TollLaneEditor::save);
    connect(cancel, &QPushButton::clicked, this, &TollLaneEditor::closeWindow);
}

void TollLaneEditor::connectInputs(bool on)
{
    using DoubleChanged = void (QDoubleSpinBox::*)(double);
    using IntChanged = void (QSpinBox::*)(int);
    // valueChanged is overloaded in Qt 5, so the casts pick the numeric signal. The time window,
    // speed and name are not connected: save writes them to the record directly, and they do not
    // move any region.
    if (on) {
        connect(mpRegionCount, static_cast<IntChanged>(&QSpinBox::valueChanged), this,
                &TollLaneEditor::regionCountChanage);
        for (QDoubleSpinBox* box : {mpRegionLen, mpStart, mpLength})
            connect(box, static_cast<DoubleChanged>(&QDoubleSpinBox::valueChanged), this,
                    &TollLaneEditor::regionLenChanage);
    } else {
        // Cuts the links from these boxes to the dialog. editTollLane needs this while it loads
        // values; otherwise loading would set mModified and resize the rows of the previous lane.
        disconnect(mpRegionCount, nullptr, this, nullptr);
        for (QDoubleSpinBox* box : {mpRegionLen, mpStart, mpLength})
            disconnect(box, nullptr, this, nullptr);
    }
}

// Loads a toll lane into the form and shows it. Without a lane it returns false and does not show
// the window, though the speed list, the link and the lane choice's visibility are already set.
// For a new lane the dialog takes charge of the item until it is saved or dropped.
bool TollLaneEditor::editTollLane(GTollLane* lane, GLink* link, bool isNew)
{
    mpLimitSpeed->clear();
    for (const TollParkingTimeDis& set : qAsConst(tollParkingTimeDisStore().workingMap))
        mpLimitSpeed->addItem(set.name, set.id);
    mpLimitSpeed->setCurrentIndex(0);
    mpLink = link;
    mModified = false;
    mpSelectLane->setVisible(isNew);
    if (!lane)
        return false;
    // A new toll lane left unsaved in the dialog goes before the next one comes.
    if (mIsNew && mpLane && mpLane != lane) {
        // Opening the same new lane again does not come here, so the item being edited is not
        // deleted under the dialog.
        if (gpScene)
            gpScene->takeOutCustomerItem(mpLane);
        delete mpLane.data();
    }
    connectInputs(false);
    mpLane = lane;
    mIsNew = isNew;
    TollLane& r = *lane->record();
    if (isNew) {
        // A new lane starts from the values of the last new lane saved in this dialog, so a row of
        // similar lanes needs little typing.
        mpRegionLen->setValue(mLastRegionLength);
        mpRegionCount->setValue(mLastRegionCount);
        mpFrom->setValue(static_cast<int>(mLastStartSimSec));
        mpTo->setValue(static_cast<int>(mLastEndSimSec));
        QList<TollLaneSelectLaneModel::Entry> entries;
        // Lanes are listed by number() + 1, so lane 0 appears as 1. The lane the item stands on is
        // ticked from the start, and save skips it when it makes the copies.
        if (link)
            for (GLane* l : link->mlGLane)
                entries.append({l->number() + 1, l->id() == r.laneID});
        mpSelectModel->setEntries(entries);
        // Stored in the record now, because the lookup below selects the speed entry from the
        // record for both new and existing lanes.
        r.limitSpeedDisId = mLastLimitSpeedDisId;
    } else {
        mpTo->setValue(static_cast<int>(r.endSimSec));
        mpRegionLen->setValue(r.tollLaneLength);
        mpRegionCount->setValue(r.tollPoints.size());
        mpFrom->setValue(static_cast<int>(r.startSimSec));
    }
    // An id that is no longer in the list gives -1, and the first entry stays selected.
    const int speedIndex = mpLimitSpeed->findData(r.limitSpeedDisId);
    if (speedIndex >= 0)
        mpLimitSpeed->setCurrentIndex(speedIndex);
    mpLength->setValue(r.length);
    mpId->setText(QString::number(r.ID));
    mpName->setText(r.NAME);
    mpLinkId->setText(QString::number(r.roadID));
    mpLaneNum->setText(QString::number(r.laneID));
    mpStart->setValue(r.location);

    mRows.clear();
    if (isNew && mLastRegionCount > 1 && !r.tollPoints.isEmpty()) {
        // A copy by value, taken before the loop changes the first point. With three remembered
        // regions and a record of one point, that point takes the first setting and two clones
        // with IDs 2 and 3 take the others. The clones still carry the template's identity; save
        // draws new ones when it builds the items.
        const TollPoint templatePoint = *r.tollPoints.first();
        for (int i = 0; i < mLastRegionSettings.size(); ++i) {
            if (i < r.tollPoints.size()) {
                r.tollPoints[i]->tollType = mLastRegionSettings.at(i).first;
                r.tollPoints[i]->timeDisId = mLastRegionSettings.at(i).second;
            } else {
                auto p = QSharedPointer<TollPoint>::create(templatePoint);
                p->ID = i + 1;
                p->tollType = mLastRegionSettings.at(i).first;
                p->timeDisId = mLastRegionSettings.at(i).second;
                r.tollPoints.append(p);
            }
        }
    }
    // The rows are values, not shared points: table edits leave the record alone until save, so
    // closing the window discards them.
    for (const auto& p : qAsConst(r.tollPoints))
        mRows.append(*p);
    mpTableModel->setRows(&mRows);
    // Brings the rows to the remembered count if the record had no points to start from; with the
    // right count already, the call changes nothing.
    if (isNew && mLastRegionCount > 1)
        resizeRows(mLastRegionCount, true);
    connectInputs(true);
    show();
    return true;
}

// Brings mRows to n rows, cutting from the end or appending defaults: going from 3 to 5 adds rows
// with IDs 4 and 5, going back to 3 drops those two and their settings. If the count already fits
// it returns at once, and the remembered settings are not applied either.
void TollLaneEditor::resizeRows(int n, bool remembered)
{
    if (n == mRows.size() || n < 0)
        return;
    while (mRows.size() > n)
        mRows.removeLast();
    while (mRows.size() < n) {
        TollPoint p;
        p.ID = mRows.size() + 1;
        p.tollLaneId = mpLane ? mpLane->record()->ID : 0;
        p.timeDisId = 1;
        p.tollType = TollType::Manual;
        p.enabled = true;
        // Location, length and lane values are only fillers; rebuildTollPointItems computes them
        // from the toll lane when the points are built.
        p.location = 0;
        p.length = 6.0;
        p.laneID = 0;
        p.toLaneNumber = -1;
        mRows.append(p);
    }
    // Used when a new lane is opened. A change of the region count passes false, so the rows that
    // remain keep what was typed in them.
    if (remembered)
        for (int j = 0; j < mRows.size() && j < mLastRegionSettings.size(); ++j) {
            mRows[j].tollType = mLastRegionSettings.at(j).first;
            mRows[j].timeDisId = mLastRegionSettings.at(j).second;
        }
    mpTableModel->setRows(&mRows);
}

void TollLaneEditor::regionCountChanage(int count)
{
    // The table follows the count at once, while the record's points are replaced only in save,
    // which the flag tells to build new ones.
    resizeRows(count, false);
    mModified = true;
}

void TollLaneEditor::regionLenChanage(double)
{
    // Start, length and region length all decide where the regions lie, so a change to one of them
    // makes save rebuild the points.
    mModified = true;
}

void TollLaneEditor::selectAll()
{
    mpSelectModel->tickAll();
    mpLanes->viewport()->update();
}

void TollLaneEditor::closeWindow()
{
    close();
}

void TollLaneEditor::refuse(const QString& title, const QString& text)
{
    KovaDialogService::instance()->warning(this, title, text, QMessageBox::Ok);
}

// Runs the tests in order and stops at the first that fails, with one box. Nothing is written to
// the record here, so after a refusal the user goes on with the form as it was.
bool TollLaneEditor::checkInput()
{
    const QString& title = gModelWords.mToll075;
    const double regionLength = mpRegionLen->value();
    if (regionLength < 8) {
        refuse(title, gModelWords.mToll094);
        return false;
    }
    // The regions must fit into the toll lane: three regions of 10 m need 30 m, so 29 is refused
    // and 30 passes with no gaps. This keeps the gap in rebuildTollPointItems from going negative.
    if (mpLength->value() < regionLength * mpRegionCount->value()) {
        refuse(title, gModelWords.mToll095);
        return false;
    }
    if (mRows.isEmpty()) {
        refuse(title, gModelWords.mToll097);
        return false;
    }
    const auto& sets = tollParkingTimeDisStore().workingMap;
    // An electronic region needs no parking time set; each other one must name a set that still
    // exists in the working map. The message gives the ID of the first row that fails.
    for (const TollPoint& row : qAsConst(mRows))
        if (row.tollType != TollType::Electronic && !sets.contains(row.timeDisId)) {
            refuse(title, gModelWords.mToll096.arg(row.ID));
            return false;
        }
    // A toll lane needs at least one enabled region.
    if (std::none_of(mRows.cbegin(), mRows.cend(), [](const TollPoint& p) { return p.enabled; })) {
        refuse(title, gModelWords.mToll097);
        return false;
    }
    // Equal start and end times pass.
    if (mpTo->value() < mpFrom->value()) {
        refuse(title, gModelWords.mToll098);
        return false;
    }
    // The form's metres are divided by the scene scale to compare them with the road's length,
    // with 0.1 m to spare: a start of 10 and a length of 40 need a road of at least 50.1 m. A lane
    // without a road counts as length 0 and is refused.
    ISection* road = mpLane ? mpLane->road() : nullptr;
    const double roadLength = road ? road->length() : 0;
    if (roadLength < (mpStart->value() + mpLength->value() + 0.1) / lanestrip::sceneScale()) {
        refuse(title, gModelWords.mToll099);
        return false;
    }
    // Each ticked lane of the link must be free of a toll lane. This is tested for the whole
    // choice before save creates the first copy.
    if (mIsNew && mpLink) {
        const auto lanes = TollStations::allTollLanes();
        for (GLane* l : mpLink->mlGLane) {
            if (!mpSelectModel->isLaneTicked(l->number() + 1))
                continue;
            const long laneId = l->id();
            if (std::any_of(lanes.cbegin(), lanes.cend(), [laneId](const auto& t) { return t->laneID == laneId; })) {
                refuse(QStringLiteral("参数错误"), QStringLiteral("一车道只能创建一个收费车道!"));
                return false;
            }
        }
    }
    return true;
}

// Replaces the item's point items with new ones for the record's points and sets each point's
// place and owner. Returns false when no identity can be drawn; the points handled before that
// stay attached.
bool TollLaneEditor::rebuildTollPointItems(GTollLane* item)
{
    TollLane& r = *item->record();
    // A list of its own, because detaching changes the item's list during the loop.
    const QList<GTollPoint*> old = item->pointItems();
    for (GTollPoint* point : old)
        item->detachPointItem(point);
    const int n = r.tollPoints.size();
    // Also keeps the division below from dividing by zero.
    if (n == 0)
        return true;
    // The free length is shared out as one gap before each region. A toll lane at 100 with length
    // 36 and three regions of 10 has gaps of 2: the regions start at 102, 114 and 126, and the
    // last ends at 136, the end of the toll lane.
    const double gap = (r.length - n * r.tollLaneLength) / n;
    for (int i = 0; i < n; ++i) {
        TollPoint& p = *r.tollPoints[i];
        p.length = r.tollLaneLength;
        p.location = r.location + i * p.length + (i + 1) * gap;
        p.tollLaneId = r.ID;
        p.laneID = r.laneID;
        p.toLaneNumber = r.toLaneNumber;
        // Drawn before the item is created, so a failure leaves no item without an identity.
        if (!drawTollPointIdentity(p.identity))
            return false;
        auto* pointItem = new GTollPoint(item, r.tollPoints[i]);
        if (gpScene)
            gpScene->addCustomerItem(pointItem);
        item->attachPointItem(pointItem);
    }
    return true;
}

// Builds a toll lane like r on another lane of the link and registers it. Null has two meanings:
// with stop false this lane is skipped and the caller goes on, with stop true no identity could be
// drawn and the caller ends the whole save.
GTollLane* TollLaneEditor::copyToLane(const TollLane& r, GLane* lane, bool& stop)
{
    stop = false;
    const double s = lanestrip::sceneScale();
    QSharedPointer<TollLane> copy =
        TollLaneTexts::newTollLane(r.roadID, r.location / s, r.length / s, lane->number(), lane->id(), true, s);
    if (!copy)
        return nullptr; // the factory said why; this lane is skipped
    // The record's own values replace what the factory set from the scaled ones, so the copy has
    // exactly the place and length of r.
    copy->location = r.location;
    copy->length = r.length;
    copy->tollLaneLength = mpRegionLen->value();
    // Points the factory may have made give way to clones of r's points. Place and length carry
    // over unchanged because both toll lanes start and end alike.
    copy->tollPoints.clear();
    copy->startSimSec = mpFrom->value();
    copy->endSimSec = mpTo->value();
    for (const auto& p : r.tollPoints) {
        // A new object per point: sharing the pointer would let an edit on one toll lane change
        // the other.
        auto point = QSharedPointer<TollPoint>::create(*p);
        point->tollLaneId = copy->ID;
        point->laneID = copy->laneID;
        point->toLaneNumber = copy->toLaneNumber;
        copy->tollPoints.append(point);
    }
    auto* item = new GTollLane(copy);
    for (const auto& p : qAsConst(copy->tollPoints)) {
        // The clone still has the identity of the point it came from, so each one gets its own.
        if (!drawTollPointIdentity(p->identity)) {
            stop = true;
            if (gpScene)
                gpScene->addCustomerItem(item);
            return nullptr;
        }
        auto* pointItem = new GTollPoint(item, p);
        if (gpScene)
            gpScene->addCustomerItem(pointItem);
        item->attachPointItem(pointItem);
    }
    sortPointsByLocation(copy->tollPoints);
    if (gpScene)
        gpScene->addCustomerItem(item);
    // Registered at the end, when its points are complete and in order.
    TollStations::addTollLane(copy);
    return item;
}

void TollLaneEditor::save()
{
    if (!mpLane || !checkInput())
        return;
    GTollLane* item = mpLane;
    TollLane& r = *item->record();
    TollLane* previous = nullptr;
    if (!mIsNew) {
        // Taken before the first field is written. Copying the record copies only the pointers to
        // its points, so these are cloned as well; otherwise the undo copy would change along with
        // the edit below.
        previous = new TollLane(r);
        previous->tollPoints.clear();
        for (const auto& p : qAsConst(r.tollPoints))
            previous->tollPoints.append(QSharedPointer<TollPoint>::create(*p));
    }
    r.NAME = mpName->text();
    r.location = mpStart->value();
    r.length = mpLength->value();
    r.tollLaneLength = mpRegionLen->value();
    r.startSimSec = mpFrom->value();
    r.endSimSec = mpTo->value();
    r.limitSpeedDisId = mpLimitSpeed->currentData().toLongLong();
    // Called after the fields are set, so the item works from the new place and length.
    item->initData(true);

    bool rebuilt = false;
    // The count or the geometry changed, so the old points no longer fit: the rows become the new
    // points, and new items are built for them.
    if (mModified) {
        r.tollPoints.clear();
        for (const TollPoint& row : qAsConst(mRows))
            r.tollPoints.append(QSharedPointer<TollPoint>::create(row));
        rebuildTollPointItems(item);
        rebuilt = true;
    } else {
        // Places are unchanged, so the point objects and their items stay and only take over their
        // row's values. The row began as a copy of the same point, so its identity and location
        // come back as they were.
        for (const auto& p : qAsConst(r.tollPoints))
            for (const TollPoint& row : qAsConst(mRows))
                if (row.ID == p->ID) {
                    *p = row;
                    break;
                }
    }

    if (mIsNew) {
        // A new lane needs its point items even when the form was left as it opened, since loading
        // does not set mModified.
        if (!rebuilt)
            rebuildTollPointItems(item);
        // A customer item from now on (it stays under its link in the scene).
        if (gpScene)
            gpScene->addCustomerItem(item);
        if (SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr)
            item->setCreationTime(simu->simuTimeIntervalWithAcceMutiples());
        // From here the item belongs to the scene and the network. Were the flag still set,
        // closeEvent at the end of this method would delete the toll lane just saved.
        mIsNew = false;
        // The two lists run in parallel, the edited lane first, so ids holds the drawn ids in the
        // order the lanes were created.
        QList<GTollLane*> created{item};
        QList<qint64> ids{r.ID};
        TollStations::addTollLane(item->record());
        // Remembered for the next new lane. The region length is kept in whole metres: 12.5 comes
        // back as 12.
        mLastRegionLength = static_cast<int>(r.tollLaneLength);
        mLastStartSimSec = r.startSimSec;
        mLastEndSimSec = r.endSimSec;
        mLastLimitSpeedDisId = r.limitSpeedDisId;
        mLastRegionCount = r.tollPoints.size();
        mLastRegionSettings.clear();
        for (const auto& p : qAsConst(r.tollPoints))
            mLastRegionSettings.append({p->tollType, p->timeDisId});
        if (mpLink) {
            for (GLane* l : mpLink->mlGLane) {
                if (!mpSelectModel->isLaneTicked(l->number() + 1) || l->id() == r.laneID)
                    continue;
                bool stop = false;
                GTollLane* copy = copyToLane(r, l, stop);
                if (stop)
                    return; // no identity for a copy's point: the window stays open
                if (copy) {
                    created.append(copy);
                    ids.append(copy->record()->ID);
                }
            }
        }
        // The lowest lane number gets the first id, and every toll lane is named by its id.
        QList<GTollLane*> byLane = created;
        std::stable_sort(byLane.begin(), byLane.end(),
                         [](GTollLane* a, GTollLane* b) { return a->record()->laneNumber < b->record()->laneNumber; });
        // With lane numbers 2, 0, 1 created as ids 10, 11, 12, lane 0 ends up with 10, lane 1 with
        // 11 and lane 2 with 12. The edited lane's own id can change here too, and a name typed
        // for it is replaced.
        for (int i = 0; i < byLane.size(); ++i) {
            TollLane& t = *byLane.at(i)->record();
            t.ID = ids.at(i);
            t.NAME = QString::number(t.ID);
            // The points refer to their toll lane by ID, so they must follow the new one.
            for (const auto& p : qAsConst(t.tollPoints))
                p->tollLaneId = t.ID;
        }
        // Recorded after the ids were handed out, because a step stores the id it is given. The
        // edited lane's step comes last.
        for (int i = 1; i < created.size(); ++i)
            recordTollLaneOper(tr("新建收费车道"), created.at(i)->record()->ID, ModifiedItem::Added, nullptr);
        recordTollLaneOper(tr("新建收费车道"), r.ID, ModifiedItem::Added, nullptr);
    } else {
        recordTollLaneOper(tr("修改收费车道"), r.ID, ModifiedItem::Modified, previous);
    }
    // Done after the last change to the points, so the record lists the regions in driving order
    // along the lane's location.
    sortPointsByLocation(r.tollPoints);
    item->adjust();
    // Emitted while the lane is still set; close() then runs closeEvent, which lets go of it.
    emit saveDone();
    close();
}

void TollLaneEditor::closeEvent(QCloseEvent* event)
{
    // Reached with the flag set when a new lane is dropped without saving: the item was never
    // registered, so the dialog deletes it. Its point items are detached first, from a list of its
    // own since detaching changes the item's.
    if (mIsNew && mpLane) {
        const QList<GTollPoint*> points = mpLane->pointItems();
        for (GTollPoint* point : points)
            mpLane->detachPointItem(point);
        if (gpScene)
            gpScene->takeOutCustomerItem(mpLane);
        delete mpLane.data();
    }
    // Cleared after the delete, so neither the destructor nor the next editTollLane handles the
    // same item again.
    mIsNew = false;
    mpLane = nullptr;
    mRows.clear();
    // The model points at mRows, so it is reset to make the table drop the rows just cleared.
    mpTableModel->setRows(&mRows);
    QMainWindow::closeEvent(event);
}
