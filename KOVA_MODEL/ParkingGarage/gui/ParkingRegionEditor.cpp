/*
 * Edits one parking region in a form and, on OK, turns the form back into the region's record and
 * stalls. editRegion() fills the widgets and condenses the stored stalls into table rows; save()
 * checks the form, writes the record, and either keeps the stalls or generates them anew. mpRegion
 * and mIsNew say which region is open and whether the editor still owns it: a new region that was
 * not saved is deleted on closing, on destruction or when another region is opened. The position
 * list refills the arrangement list through a signal, so a position has to be set before an
 * arrangement.
 */
#include "ParkingRegionEditor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QValidator>
#include <algorithm>
#include <cmath>

#include "GLink.h"
#include "GParkingRegion.h"
#include "GParkingStall.h"
#include "GraphicsScene.h"
#include "KovaButtonBox.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaNetGlobals.h"
#include "OneOper.h"
#include "ParkingDelegates.h"
#include "ParkingTimeDisStore.h"
#include "RoadsideParkingGarage.h"

namespace {

// Six significant digits without trailing zeros: 1234.5678 becomes 1234.57, and 2.50 becomes 2.5.
QString sixDigits(double v)
{
    return QString::number(v, 'g', 6);
}

// The shortest text that reads back as exactly the same double, so a value shown this way and left
// alone is written back unchanged.
QString shortest(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

QLineEdit* formEdit(const char* objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(objectName));
    return edit;
}

QComboBox* formList(const char* objectName, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(objectName));
    return box;
}

// The value of a line edit with a unit beside it.
QWidget* withUnit(QWidget* field, const QString& unit, QWidget* parent)
{
    // Adding the field to this row's layout makes the row its parent, so field and unit go into a
    // form or grid as one widget.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field);
    layout->addWidget(new QLabel(unit, row));
    return row;
}

// Keeps the current entry when the value is not in the list, since findData() then gives -1. A
// stored left-side position in a list that offers only the right side therefore leaves the first
// entry selected.
void selectByValue(QComboBox* box, int value)
{
    const int index = box->findData(value);
    if (index >= 0)
        box->setCurrentIndex(index);
}

// Rounds to the two decimals that the validators let a user type: 2.499 becomes 249.9, then 250,
// then 2.5.
double roundedToHundredths(double v)
{
    return std::round(v * 100) / 100;
}

} // namespace

ParkingRegionEditor::ParkingRegionEditor(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(tr("停车区域编辑"));
    setAttribute(Qt::WA_ShowModal, true);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("RoadsideParkingGarageEdtClass"));
    mpIntValidator = new QIntValidator(0, 2147483647, this);
    mpDecimalValidator = new QDoubleValidator(0, 999999999, 2, this);
    // Standard notation refuses exponents such as 1e3 while typing.
    mpDecimalValidator->setNotation(QDoubleValidator::StandardNotation);

    // Identification, strategy and stretch above the tabs.
    auto* top = new QGridLayout;
    mpId = formEdit("parkingGarageID", central);
    mpId->setReadOnly(true);
    mpName = formEdit("parkingGarageName", central);
    mpLink = formEdit("linkNo", central);
    mpLink->setReadOnly(true);
    mpLane = formEdit("laneNo", central);
    // Read-only, because the lane belongs to the region's place on the map; writeForm() still
    // reads the number back from here.
    mpLane->setReadOnly(true);
    mpStart = formEdit("startPos", central);
    mpLength = formEdit("length", central);
    mpStrategy = formList("findStallStrategy", central);
    top->addWidget(new QLabel(tr("编号"), central), 0, 0);
    top->addWidget(mpId, 0, 1);
    top->addWidget(new QLabel(tr("名称"), central), 0, 2);
    top->addWidget(mpName, 0, 3);
    top->addWidget(new QLabel(tr("所在路段"), central), 1, 0);
    top->addWidget(mpLink, 1, 1);
    top->addWidget(new QLabel(tr("所在车道"), central), 1, 2);
    top->addWidget(mpLane, 1, 3);
    top->addWidget(new QLabel(tr("起点位置"), central), 2, 0);
    top->addWidget(withUnit(mpStart, QStringLiteral("m"), central), 2, 1);
    top->addWidget(new QLabel(tr("长度"), central), 2, 2);
    top->addWidget(withUnit(mpLength, QStringLiteral("m"), central), 2, 3);
    top->addWidget(new QLabel(tr("寻位策略"), central), 3, 0);
    top->addWidget(mpStrategy, 3, 1);

    mpTabs = new QTabWidget(central);
    mpTabs->setObjectName(QStringLiteral("roadsideParkingGarageParam"));

    // Tab 1: stalls.
    auto* stallsTab = new QWidget(mpTabs);
    auto* stallsLayout = new QVBoxLayout(stallsTab);
    auto* placing = new QFormLayout;
    mpPosition = formList("parkingStallPos", stallsTab);
    mpArrangement = formList("arrangeType", stallsTab);
    placing->addRow(tr("车位位置"), mpPosition);
    placing->addRow(tr("排列方式"), mpArrangement);
    stallsLayout->addLayout(placing);
    auto* stallSize = new QGroupBox(tr("车位规格"), stallsTab);
    auto* stallSizeLayout = new QHBoxLayout(stallSize);
    // The column order type, count, length, width is relied on by index in inputError(),
    // tableRows() and generateStalls(), so they must change together.
    mpStalls = new QTableWidget(0, 4, stallSize);
    mpStalls->setObjectName(QStringLiteral("parkingStallParam"));
    mpStalls->setHorizontalHeaderLabels({tr("车位类型"), tr("车位个数"), tr("车位长度"), tr("车位宽度")});
    mpStalls->verticalHeader()->setVisible(false);
    stallSizeLayout->addWidget(mpStalls);
    auto* stallSizeButtons = new QVBoxLayout;
    mpAdd = new QPushButton(tr("添加"), stallSize);
    mpAdd->setObjectName(QStringLiteral("btnAdd"));
    mpDel = new QPushButton(tr("删除"), stallSize);
    mpDel->setObjectName(QStringLiteral("btnDel"));
    stallSizeButtons->addWidget(mpAdd);
    stallSizeButtons->addWidget(mpDel);
    stallSizeButtons->addStretch();
    stallSizeLayout->addLayout(stallSizeButtons);
    stallsLayout->addWidget(stallSize);
    auto* attraction = new QGroupBox(tr("车位吸引力（线性插值）"), stallsTab);
    auto* attractionLayout = new QFormLayout(attraction);
    mpFirst = formEdit("firstParkingStall", attraction);
    mpMiddle = formEdit("middleParkingStall", attraction);
    mpLast = formEdit("lastParkingStall", attraction);
    attractionLayout->addRow(tr("第一个车位"), mpFirst);
    attractionLayout->addRow(tr("中间车位"), mpMiddle);
    attractionLayout->addRow(tr("最后一个车位"), mpLast);
    stallsLayout->addWidget(attraction);
    mpTabs->addTab(stallsTab, tr("停车位参数"));

    // Tab 2: the manoeuvre.
    auto* motionTab = new QWidget(mpTabs);
    auto* motionLayout = new QFormLayout(motionTab);
    mpSpeed = formEdit("parkingSpeed", motionTab);
    mpJoinGap = formEdit("parkingJoinGap", motionTab);
    mpParkingType = formList("parkingType", motionTab);
    motionLayout->addRow(tr("泊车速度"), withUnit(mpSpeed, QStringLiteral("m/s"), motionTab));
    motionLayout->addRow(tr("泊出间隙"), withUnit(mpJoinGap, QStringLiteral("s"), motionTab));
    motionLayout->addRow(tr("停车形式"), mpParkingType);
    auto* blocking = new QGroupBox(tr("阻塞时间分布"), motionTab);
    auto* blockingLayout = new QFormLayout(blocking);
    mpMean = formEdit("meanValue", blocking);
    mpVariance = formEdit("variance", blocking);
    blockingLayout->addRow(tr("均值"), withUnit(mpMean, QStringLiteral("s"), blocking));
    blockingLayout->addRow(tr("方差"), mpVariance);
    motionLayout->addRow(blocking);
    mpTabs->addTab(motionTab, tr("停车运动参数"));

    // Tab 3: operation.
    auto* operationTab = new QWidget(mpTabs);
    auto* operationLayout = new QFormLayout(operationTab);
    mpAttraction = formEdit("attractionEdit", operationTab);
    operationLayout->addRow(tr("吸引力"), mpAttraction);
    auto* hours = new QGroupBox(tr("运营时间"), operationTab);
    auto* hoursLayout = new QFormLayout(hours);
    mpStartTime = formEdit("startTimeEdit", hours);
    mpEndTime = formEdit("endTimeEdit", hours);
    hoursLayout->addRow(tr("开始时间"), withUnit(mpStartTime, QStringLiteral("s"), hours));
    hoursLayout->addRow(tr("结束时间"), withUnit(mpEndTime, QStringLiteral("s"), hours));
    operationLayout->addRow(hours);
    auto* fee = new QGroupBox(tr("费用"), operationTab);
    auto* feeLayout = new QGridLayout(fee);
    // The two radio buttons share one parent, which makes Qt treat them as exclusive: checking one
    // unchecks the other.
    mpPerVisit = new QRadioButton(tr("按次数"), fee);
    mpPerVisit->setObjectName(QStringLiteral("feeTimesRadio"));
    mpPerVisitFee = formEdit("feeTimesEdit", fee);
    mpPerHour = new QRadioButton(tr("按时间"), fee);
    mpPerHour->setObjectName(QStringLiteral("feeDurationRadio"));
    mpPerHourFee = formEdit("feeDurationEdit", fee);
    feeLayout->addWidget(mpPerVisit, 0, 0);
    feeLayout->addWidget(withUnit(mpPerVisitFee, tr("元/次"), fee), 0, 1);
    feeLayout->addWidget(mpPerHour, 1, 0);
    feeLayout->addWidget(withUnit(mpPerHourFee, tr("元/小时"), fee), 1, 1);
    operationLayout->addRow(fee);
    mpTabs->addTab(operationTab, tr("运营参数"));

    auto* save = new QPushButton(tr("确定"), central);
    save->setObjectName(QStringLiteral("btnSave"));
    auto* cancel = new QPushButton(tr("取消"), central);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(kovaAcceptRejectBox(central, save, cancel));
    auto* column = new QVBoxLayout(central);
    column->addLayout(top);
    column->addWidget(mpTabs);
    column->addLayout(buttons);
    setCentralWidget(central);

    // Each entry carries the number stored in the record as its item data, so the order of the
    // list can change without altering saved values.
    const QList<QPair<QString, int>> strategies = {
        {tr("随机泊车"), 0}, {tr("均匀泊车"), 1}, {tr("顺序泊车"), 2}, {tr("偏好吸引"), 3}};
    for (const auto& entry : strategies)
        mpStrategy->addItem(entry.first, entry.second);
    const QList<QPair<QString, int>> manoeuvres = {{tr("前进->后退"), parkingstall::ForwardInReverseOut},
                                                   {tr("前进->前进"), parkingstall::ForwardInForwardOut},
                                                   {tr("后退->前进"), parkingstall::ReverseInForwardOut}};
    for (const auto& entry : manoeuvres)
        mpParkingType->addItem(entry.first, entry.second);

    mpStalls->setItemDelegateForColumn(0, new ComBoxCusDelegate(ComBoxCusDelegate::VehicleTypes, mpStalls));
    mpStalls->setItemDelegateForColumn(1,
                                       new EditLineEditDelegate(new QIntValidator(0, 2147483647, mpStalls), mpStalls));
    // One validator serves both the length and the width column; the table owns it.
    auto* stallDecimal = new QDoubleValidator(0, 999999999, 2, mpStalls);
    stallDecimal->setNotation(QDoubleValidator::StandardNotation);
    mpStalls->setItemDelegateForColumn(2, new EditLineEditDelegate(stallDecimal, mpStalls));
    mpStalls->setItemDelegateForColumn(3, new EditLineEditDelegate(stallDecimal, mpStalls));
    mpTabs->setCurrentIndex(0);

    // The connections come after the lists have been filled, so filling them here does not run the
    // slots on a half-built form.
    connect(mpAdd, &QPushButton::clicked, this, &ParkingRegionEditor::addItemDetail);
    connect(mpDel, &QPushButton::clicked, this, &ParkingRegionEditor::delItemDetail);
    connect(save, &QPushButton::clicked, this, &ParkingRegionEditor::save);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(mpPosition, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ParkingRegionEditor::onStallPosIndexChanged);
    connect(mpStrategy, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ParkingRegionEditor::onFindStallStrategyIndexChanged);
    // Switching the fee kind toggles both buttons and so runs the slot twice. The slot reads the
    // state of the buttons instead of its argument, so the order of the two calls does not matter.
    connect(mpPerVisit, &QRadioButton::toggled, this, &ParkingRegionEditor::onRadioButtonToggled);
    connect(mpPerHour, &QRadioButton::toggled, this, &ParkingRegionEditor::onRadioButtonToggled);
}

// Covers a window destroyed without being closed; after a normal close mpRegion is already null
// and nothing happens.
ParkingRegionEditor::~ParkingRegionEditor()
{
    dropNewRegion();
}

// An empty selection reads as 0, which is also a regular value, such as the first search strategy.
int ParkingRegionEditor::selectedValue(const QComboBox* box)
{
    return box->currentIndex() >= 0 ? box->currentData().toInt() : 0;
}

// Loads the region and shows the window; false means that there was no region. With isNew set, the
// editor owns the region until save() has put it into the store.
bool ParkingRegionEditor::editRegion(GParkingRegion* region, bool isNew)
{
    if (!region)
        return false;
    // Opening another region abandons an unsaved new one. Passing the same region again must not
    // drop it, because it is about to be used.
    if (mpRegion && mpRegion != region)
        dropNewRegion();
    // The fields share the window's two validators; setValidator() does not take ownership, so one
    // validator can serve many edits.
    for (QLineEdit* edit : {mpFirst, mpMiddle, mpLast, mpAttraction, mpStartTime, mpEndTime})
        edit->setValidator(mpIntValidator);
    for (QLineEdit* edit : {mpSpeed, mpJoinGap, mpMean, mpVariance, mpPerVisitFee, mpPerHourFee})
        edit->setValidator(mpDecimalValidator);
    mpRegion = region;
    mIsNew = isNew;
    const ParkingRegion& own = *region->record();
    mpId->setText(QString::number(own.ID));
    mpName->setText(own.name);
    mpLink->setText(QString::number(own.linkID));
    // Lanes are stored from 0 and shown from 1: stored lane 0 reads 1, and writeForm() subtracts
    // the 1 again.
    mpLane->setText(QString::number(own.laneNumber + 1));
    mpStart->setText(sixDigits(own.location));
    mpLength->setText(shortest(own.length));
    // Id, name, lane, start and length come from the region itself even when it is new; only the
    // remaining parameters are taken from mDefaults.
    fillFromRecord(isNew ? mDefaults : own);

    // The stall table: one row per run of stalls of one type, in stored order.
    mGroups.clear();
    mpStalls->setRowCount(0);
    // Only neighbouring stalls of one type are merged: types 1, 1, 2, 1 give three rows with
    // counts 2, 1 and 1. Length and width are those of the first stall in the run. mGroups stays
    // as the reference for stallTableUnchanged().
    for (const auto& stall : own.stalls) {
        if (!mGroups.isEmpty() && mGroups.last().type == stall->parkingStallType) {
            ++mGroups.last().count;
            continue;
        }
        mGroups.append({stall->parkingStallType, 1, stall->parkingStallLength, stall->parkingStallWidth});
    }
    for (const parkingstall::StallGroup& group : qAsConst(mGroups))
        appendStallRow(group.type, QString::number(group.count), shortest(group.length), shortest(group.width));
    // A region without stalls gets one proposed row. It is not entered in mGroups, so save()
    // compares one row with none and generates the stalls. The count depends on the position and
    // arrangement, which fillFromRecord() must have selected by now.
    if (mGroups.isEmpty()) {
        const int count =
            parkingstall::defaultStallCount(own.length, selectedValue(mpPosition), selectedValue(mpArrangement));
        appendStallRow(1, QString::number(count), QStringLiteral("6"), QStringLiteral("2.5"));
    }
    // Deleting is offered only while more than one row exists, so the button cannot empty the
    // table.
    mpDel->setEnabled(mpStalls->rowCount() > 1);
    show();
    return true;
}

void ParkingRegionEditor::fillFromRecord(const ParkingRegion& values)
{
    // The positions on offer depend on the edited region's own lane and link, not on values, which
    // may be the defaults left by another region. mpRegion must therefore be set before this call.
    fillPositionList(*mpRegion->record());
    mpFirst->setText(QString::number(values.firstAttract));
    mpMiddle->setText(QString::number(values.midAttract));
    mpLast->setText(QString::number(values.lastAttract));
    mpAttraction->setText(QString::number(values.attract));
    mpStartTime->setText(QString::number(values.startTime));
    mpEndTime->setText(QString::number(values.endTime));
    mpMean->setText(sixDigits(values.menaValue));
    mpVariance->setText(sixDigits(values.variance));
    mpSpeed->setText(sixDigits(values.parkingSpeed));
    mpJoinGap->setText(sixDigits(values.joinGap));
    const QString price = QString::number(values.price, 'f', 2);
    // Charge type 0 is per visit, and any other value is shown as per hour. The fee field not in
    // use gets a fixed proposal, 10 per hour or 15 per visit.
    if (values.chargeType == 0) {
        mpPerVisit->setChecked(true);
        mpPerVisitFee->setText(price);
        mpPerHourFee->setText(QStringLiteral("10"));
    } else {
        mpPerHour->setChecked(true);
        mpPerHourFee->setText(price);
        mpPerVisitFee->setText(QStringLiteral("15"));
    }
    // Called directly because setChecked() emits nothing when the button was already checked, and
    // the fee fields would then keep their old enabled state.
    onRadioButtonToggled(true);
    selectByValue(mpParkingType, values.parkingType);
    selectByValue(mpStrategy, values.findParkingStallStrategy);
    // Needed for the same reason: selecting the strategy that is already current emits no signal.
    onFindStallStrategyIndexChanged(mpStrategy->currentIndex());
    // The position must come first. Changing it rebuilds the arrangement list, which would discard
    // an arrangement selected earlier.
    selectByValue(mpPosition, values.parkingStallPos);
    selectByValue(mpArrangement, values.arrangeType);
}

// Offers the in-lane position in every case and adds the sides by lane. A link with a single lane
// offers both sides; otherwise lane 0 offers the right side and a higher lane the left. On a
// three-lane link, lanes 1 and 2 thus get the left side. A missing link counts as zero lanes and
// follows the lane rule.
void ParkingRegionEditor::fillPositionList(const ParkingRegion& region)
{
    mpPosition->clear();
    mpPosition->addItem(tr("车道内"), parkingstall::InLane);
    GLink* link = mpRegion ? mpRegion->link() : nullptr;
    const int lanes = link ? link->mlGLane.size() : 0;
    if (lanes == 1) {
        mpPosition->addItem(tr("车道左侧"), parkingstall::LeftOfLane);
        mpPosition->addItem(tr("车道右侧"), parkingstall::RightOfLane);
    } else if (region.laneNumber == 0) {
        mpPosition->addItem(tr("车道右侧"), parkingstall::RightOfLane);
    } else {
        mpPosition->addItem(tr("车道左侧"), parkingstall::LeftOfLane);
    }
}

// Rebuilds the arrangements for the chosen position, so an earlier choice falls back to the first
// entry, parallel. In-lane stalls can only be parallel. Clearing the position list sends index -1,
// which is read as position 0.
void ParkingRegionEditor::onStallPosIndexChanged(int index)
{
    const int position = index >= 0 ? mpPosition->itemData(index).toInt() : 0;
    mpArrangement->clear();
    mpArrangement->addItem(tr("平行式"), parkingstall::Parallel);
    if (position != parkingstall::InLane) {
        mpArrangement->addItem(tr("垂直式"), parkingstall::Perpendicular);
        mpArrangement->addItem(tr("倾斜式-30°"), parkingstall::Angled30);
        mpArrangement->addItem(tr("倾斜式-45°"), parkingstall::Angled45);
        mpArrangement->addItem(tr("倾斜式-60°"), parkingstall::Angled60);
    }
}

// The three stall attractions can be edited only under strategy 3, the preference entry.
// writeForm() stores them under the other strategies too, so the values are kept.
void ParkingRegionEditor::onFindStallStrategyIndexChanged(int)
{
    const bool byAttraction = selectedValue(mpStrategy) == 3;
    for (QLineEdit* edit : {mpFirst, mpMiddle, mpLast})
        edit->setEnabled(byAttraction);
}

// Enables only the fee field of the checked kind, which is also the one writeForm() reads the
// price from.
void ParkingRegionEditor::onRadioButtonToggled(bool)
{
    mpPerVisitFee->setEnabled(mpPerVisit->isChecked());
    mpPerHourFee->setEnabled(mpPerHour->isChecked());
}

void ParkingRegionEditor::appendStallRow(int type, const QString& count, const QString& length, const QString& width)
{
    const int row = mpStalls->rowCount();
    mpStalls->insertRow(row);
    auto* typeCell = new QTableWidgetItem(parkingtexts::vehicleTypeText(type));
    // tableRows() and generateStalls() take the type from this role, not from the displayed text,
    // which is only for reading.
    typeCell->setData(Qt::UserRole, type);
    mpStalls->setItem(row, 0, typeCell);
    mpStalls->setItem(row, 1, new QTableWidgetItem(count));
    mpStalls->setItem(row, 2, new QTableWidgetItem(length));
    mpStalls->setItem(row, 3, new QTableWidgetItem(width));
}

void ParkingRegionEditor::addItemDetail()
{
    appendStallRow(1, QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("2.5"));
    // Once editRegion() has filled the table, the buttons keep at least one row in it, so after
    // adding there are two or more and one may go.
    mpDel->setEnabled(true);
}

void ParkingRegionEditor::delItemDetail()
{
    const int row = mpStalls->currentRow();
    const int column = mpStalls->currentColumn();
    if (row >= 0) {
        mpStalls->removeRow(row);
        if (mpStalls->rowCount() > 0)
            mpStalls->setCurrentCell(std::min(row, mpStalls->rowCount() - 1), std::max(column, 0));
    }
    mpDel->setEnabled(mpStalls->rowCount() > 1);
}

// Collects the complaints about the form in one text; an empty result means that it may be saved.
// Only the first empty table cell is named, while the speed and the opening hours are checked in
// any case.
QString ParkingRegionEditor::inputError() const
{
    QString text;
    if (mpStalls->rowCount() == 0) {
        text += tr("车位规格参数不能为空");
    } else {
        const QString missing[] = {tr("车位类型不能为空！"), tr("车位数量不能为空！"), tr("车位长度不能为空！"),
                                   tr("车位宽度不能为空！")};
        bool found = false;
        for (int row = 0; row < mpStalls->rowCount() && !found; ++row)
            for (int column = 0; column < 4; ++column) {
                const QTableWidgetItem* cell = mpStalls->item(row, column);
                if (!cell || cell->text().isEmpty()) {
                    text += missing[column];
                    found = true;
                    break;
                }
            }
    }
    // Text that is no number converts to 0, so an empty speed field is refused here as well.
    if (mpSpeed->text().toDouble() < 0.0001)
        text += tr("泊车速度不能小于等于0！");
    // Equal times are refused too: a start of 3600 needs an end of at least 3601.
    if (mpEndTime->text().toLongLong() <= mpStartTime->text().toLongLong())
        text += tr("运营时间结束时间不能小于等于开始时间！");
    return text;
}

// Reads the table as groups of stalls. Each cell must exist, because the items are dereferenced
// unchecked; save() makes sure of that by running inputError() first.
QVector<parkingstall::StallGroup> ParkingRegionEditor::tableRows() const
{
    QVector<parkingstall::StallGroup> rows;
    for (int row = 0; row < mpStalls->rowCount(); ++row)
        rows.append({mpStalls->item(row, 0)->data(Qt::UserRole).toInt(), mpStalls->item(row, 1)->text().toInt(),
                     mpStalls->item(row, 2)->text().toDouble(), mpStalls->item(row, 3)->text().toDouble()});
    return rows;
}

// Compares the table with the groups noted by editRegion(), row by row, so swapping two different
// rows counts as a change. Sizes are compared at two decimals: a stored length of 5.999 equals an
// entered 6.
bool ParkingRegionEditor::stallTableUnchanged() const
{
    const QVector<parkingstall::StallGroup> rows = tableRows();
    if (rows.size() != mGroups.size())
        return false;
    for (int i = 0; i < rows.size(); ++i) {
        const parkingstall::StallGroup& a = rows.at(i);
        const parkingstall::StallGroup& b = mGroups.at(i);
        if (a.count != b.count || a.type != b.type || roundedToHundredths(a.length) != roundedToHundredths(b.length) ||
            roundedToHundredths(a.width) != roundedToHundredths(b.width))
            return false;
    }
    return true;
}

// Copies the form into the record, except for the stalls, which save() handles. An edited region's
// link id comes from its link object; without one, the record keeps the id it had.
void ParkingRegionEditor::writeForm(ParkingRegion& r) const
{
    r.ID = mpId->text().toLongLong();
    r.name = mpName->text();
    r.location = mpStart->text().toDouble();
    r.length = mpLength->text().toDouble();
    r.laneNumber = mpLane->text().toInt() - 1;
    r.firstAttract = mpFirst->text().toInt();
    r.midAttract = mpMiddle->text().toInt();
    r.lastAttract = mpLast->text().toInt();
    r.findParkingStallStrategy = selectedValue(mpStrategy);
    r.parkingStallPos = selectedValue(mpPosition);
    r.arrangeType = selectedValue(mpArrangement);
    r.menaValue = mpMean->text().toDouble();
    r.variance = mpVariance->text().toDouble();
    r.parkingSpeed = mpSpeed->text().toDouble();
    r.joinGap = mpJoinGap->text().toDouble();
    r.parkingType = selectedValue(mpParkingType);
    r.attract = static_cast<int>(mpAttraction->text().toDouble());
    r.startTime = mpStartTime->text().toLongLong();
    r.endTime = mpEndTime->text().toLongLong();
    if (mpPerVisit->isChecked()) {
        r.chargeType = 0;
        r.price = mpPerVisitFee->text().toDouble();
    } else {
        r.chargeType = 1;
        r.price = mpPerHourFee->text().toDouble();
    }
    if (GLink* link = mpRegion->link())
        r.linkID = link->id();
}

// Both checks run before anything is written, so a refused OK leaves the record untouched and the
// window open for correction.
void ParkingRegionEditor::save()
{
    if (!mpRegion)
        return;
    KovaDialogService* boxes = KovaDialogService::instance();
    const QString missing = inputError();
    if (!missing.isEmpty()) {
        boxes->warning(this, tr("参数错误"), missing, QMessageBox::Ok);
        return;
    }
    // Tests the entered rows against the entered length, position and arrangement, not against the
    // values still in the record.
    const QString misfit = parkingstall::stallFitError(tableRows(), selectedValue(mpPosition),
                                                       selectedValue(mpArrangement), mpLength->text().toDouble());
    if (!misfit.isEmpty()) {
        boxes->warning(this, tr("参数错误"), misfit, QMessageBox::Ok);
        return;
    }

    GParkingRegion* region = mpRegion;
    ParkingRegion& record = *region->record();
    std::unique_ptr<ParkingRegion> before;
    // The copy for the undo entry has to be taken before writeForm() overwrites the record.
    // Copying the record alone would share its stalls through their pointers, and the changes made
    // to them below would reach the copy, so each stall is cloned.
    if (!mIsNew) {
        before = std::make_unique<ParkingRegion>(record);
        before->stalls.clear();
        for (const auto& stall : record.stalls)
            before->stalls.append(QSharedPointer<ParkingStall>::create(*stall));
    }
    writeForm(record);
    if (mIsNew) {
        record.stalls.clear();
        generateStalls();
        if (gpScene)
            gpScene->addCustomerItem(region);
        roadsideParkingGarageStore().addRoadsideParkingGarage(region);
        // The next new region starts with these parameters. The stalls are taken out, so the
        // defaults do not keep this region's stalls alive.
        mDefaults = record;
        mDefaults.stalls.clear();
        // From here the editor no longer owns the region. Without this, the close() at the end
        // would make dropNewRegion() delete a region the store already holds.
        mIsNew = false;
        if (gpScene)
            gpScene->mlOneOper.append(new OneOper(
                tr("新建停车区域"),
                new ModifiedItem(region->type(), static_cast<long>(region->identification()), ModifiedItem::Added)));
    } else {
        // With an unchanged table the stalls keep their identities and locations; they only take
        // over the position, arrangement and lane, and their items are adjusted.
        if (stallTableUnchanged()) {
            for (const auto& stall : record.stalls) {
                stall->parkingStallPos = record.parkingStallPos;
                stall->parkingStallArrangeType = record.arrangeType;
                stall->laneNumber = record.laneNumber;
            }
            for (GParkingStall* item : region->stallItems())
                item->adjust_();
        } else {
            // A changed table replaces the stalls altogether. The old records and items go first,
            // because generateStalls() only appends.
            record.stalls.clear();
            region->removeAllStall();
            region->clearStallItems();
            generateStalls();
        }
        if (gpScene) {
            auto* entry =
                new ModifiedItem(region->type(), static_cast<long>(region->identification()), ModifiedItem::Modified);
            // release() hands the copy over to the undo entry. Without a scene there is no entry,
            // and the unique_ptr frees the copy.
            entry->setSavedCopy(before.release());
            gpScene->mlOneOper.append(new OneOper(tr("修改停车区域"), entry));
        }
    }
    // editRegion() merges neighbours in stored order, so the records are kept sorted along the
    // lane. Stalls at equal locations keep their relative order.
    std::stable_sort(record.stalls.begin(), record.stalls.end(),
                     [](const QSharedPointer<ParkingStall>& a, const QSharedPointer<ParkingStall>& b) {
                         return a->location < b->location;
                     });
    // The region is refreshed last, when the record is complete and its stalls are sorted.
    region->parkingStallPosChange();
    region->initData(true);
    close();
}

// Creates the stalls row by row along the region, in the record, in the scene and on the region
// item. It reads the record, so writeForm() must have run, and it expects an empty stall list.
void ParkingRegionEditor::generateStalls()
{
    GParkingRegion* region = mpRegion;
    ParkingRegion& record = *region->record();
    double location = record.location + 0.1;
    // Runs on across the rows: counts of 2 and 3 give the numbers 1 to 5. It numbers the stalls
    // within the region, while identity is drawn from the allocator.
    qint64 number = 1;
    for (int row = 0; row < mpStalls->rowCount(); ++row) {
        const int count = mpStalls->item(row, 1)->text().toInt();
        for (int i = 0; i < count; ++i) {
            // A failed draw stops the stalls here, with a box saying so.
            const qint64 identity = ParkingTimeDisStore::newParkingIdForTable(QStringLiteral("ParkingStall"));
            if (identity < 0)
                return;
            auto stall = QSharedPointer<ParkingStall>::create();
            stall->identity = identity;
            stall->ID = number++;
            stall->parkingGarageID = record.ID;
            stall->linkID = record.linkID;
            stall->laneNumber = record.laneNumber;
            stall->parkingStallPos = record.parkingStallPos;
            stall->parkingStallArrangeType = record.arrangeType;
            stall->parkingStallType = mpStalls->item(row, 0)->data(Qt::UserRole).toInt();
            stall->parkingStallLength = mpStalls->item(row, 2)->text().toDouble();
            stall->parkingStallWidth = mpStalls->item(row, 3)->text().toDouble();
            stall->location = location;
            stall->length = 0;
            auto* item = new GParkingStall(region, stall);
            if (gpScene)
                gpScene->addCustomerItem(item);
            region->attachStall(item);
            record.stalls.append(stall);
            // The next stall starts where this one ends. A region at 50 puts its first stall at
            // 50.1; with an extent of 6 the second lies at 56.1.
            location += item->extent();
        }
    }
}

// Lets go of the region and deletes it only if it is new and unsaved. mpRegion is cleared first,
// so a second call, as when closing is followed by destruction, finds nothing to delete.
void ParkingRegionEditor::dropNewRegion()
{
    GParkingRegion* region = mpRegion;
    mpRegion = nullptr;
    if (!region || !mIsNew)
        return;
    region->clearStallItems();
    // The scene must give up the item before it is deleted, or it would be left with a dangling
    // pointer.
    if (gpScene)
        gpScene->takeOutCustomerItem(region);
    delete region;
}

// Cancel, the window's own close button and the end of save() all pass through here; after a save
// the region is merely forgotten.
void ParkingRegionEditor::closeEvent(QCloseEvent* event)
{
    dropNewRegion();
    QMainWindow::closeEvent(event);
}
