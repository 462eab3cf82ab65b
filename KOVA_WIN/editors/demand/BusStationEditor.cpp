/*
 * Edits a bus station and, for each line that stops there, the dwell and passenger data kept in
 * that line's station link. openWindow() copies an existing station for undo and lists its lines.
 * Clicking a line loads its link into the shared inputs, after commitTo() has stored those of the
 * line shown before. save() commits the selected line, records the undo step and writes the
 * station. Every way of closing ends in closeEvent(), which deletes a new station that was not
 * saved, so save() must clear mbNewStation before it closes the window.
 */
#include "BusStationEditor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "BusLine.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "BusStationPassCountDelegate.h"
#include "BusStationPassCountModel.h"
#include "Configuration.h"
#include "DemandUi.h"
#include "EditorBoxes.h"
#include "EditorButtons.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "KovaDbGlobals.h"
#include "Net.h"
#include "NetItemType.h"
#include "NetworkDatabase.h"
#include "OneOper.h"
#include "PassengerArriving.h"
#include "SpecialWords.h"

namespace {

// Length is multiplied by this for display and divided by it in save(), so the result must never
// be zero; a missing configuration or a scale of zero or less gives 1.0.
double busStationScale()
{
    const double scale = gNet.config() ? gNet.config()->scale : 1.0;
    return scale > 0 ? scale : 1.0;
}

QLineEdit* newStationEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QPushButton* newStationButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

BusStationEditor::BusStationEditor(QWidget* parent) : QMainWindow(parent)
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("FormBusStationEditor"));
    auto* layout = new QVBoxLayout(central);
    mpTitle = new QLabel(tr("公交站点编辑"), central);
    mpTitle->setObjectName(QStringLiteral("lblTitle"));
    mpTitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(mpTitle);
    auto* grid = new QGridLayout();
    mpId = new QLabel(central);
    mpId->setObjectName(QStringLiteral("lblID"));
    mpLength = newStationEdit("leLength", central);
    mpName = newStationEdit("leName", central);
    mpType = new QComboBox(central);
    mpType->setObjectName(QStringLiteral("cbxType"));
    grid->addWidget(new QLabel(tr("站点编号"), central), 0, 0);
    grid->addWidget(mpId, 0, 1);
    grid->addWidget(new QLabel(tr("长度(m)"), central), 0, 2);
    grid->addWidget(mpLength, 0, 3);
    grid->addWidget(new QLabel(tr("站点名称"), central), 1, 0);
    grid->addWidget(mpName, 1, 1);
    grid->addWidget(new QLabel(tr("站点类型"), central), 1, 2);
    grid->addWidget(mpType, 1, 3);
    layout->addLayout(grid);
    auto* tables = new QHBoxLayout();
    auto* linesColumn = new QVBoxLayout();
    linesColumn->addWidget(new QLabel(tr("相关线路"), central));
    mpLines = new QTableWidget(0, 2, central);
    mpLines->setObjectName(QStringLiteral("twBusLine"));
    mpLines->setHorizontalHeaderLabels({tr("线路编号"), tr("线路名称")});
    mpLines->setColumnWidth(0, 80);
    mpLines->setColumnWidth(1, 120);
    linesColumn->addWidget(mpLines);
    tables->addLayout(linesColumn, 1);
    auto* arrivalColumn = new QVBoxLayout();
    arrivalColumn->addWidget(new QLabel(tr("乘客到站信息"), central));
    mpPassCount = new QTableView(central);
    mpPassCount->setObjectName(QStringLiteral("tvPassCount"));
    arrivalColumn->addWidget(mpPassCount);
    auto* arrivalButtons = new QHBoxLayout();
    mpAddPassCount = newStationButton(tr("增加"), "btnAddPassCount", central);
    mpRemovePassCount = newStationButton(tr("删除"), "btnRemovePassCount", central);
    arrivalButtons->addStretch();
    arrivalButtons->addWidget(mpAddPassCount);
    arrivalButtons->addWidget(mpRemovePassCount);
    arrivalColumn->addLayout(arrivalButtons);
    mpPassengerUpOff = new QLabel(tr("公交车辆上下客信息"), central);
    mpPassengerUpOff->setObjectName(QStringLiteral("lblPassengerUpOff"));
    arrivalColumn->addWidget(mpPassengerUpOff);
    auto* stopGrid = new QGridLayout();
    mpStoppedTime = newStationEdit("leStoppedTime", central);
    mpLeavingPercent = newStationEdit("leLeavingPercent", central);
    mpGetOnTime = newStationEdit("leGetOnTimePerson", central);
    mpGetOutTime = newStationEdit("leGetOutTimePerson", central);
    stopGrid->addWidget(new QLabel(tr("基本停靠时间(s)"), central), 0, 0);
    stopGrid->addWidget(mpStoppedTime, 0, 1);
    stopGrid->addWidget(new QLabel(tr("下客百分比(%)"), central), 0, 2);
    stopGrid->addWidget(mpLeavingPercent, 0, 3);
    stopGrid->addWidget(new QLabel(tr("上车时间(s/p)"), central), 1, 0);
    stopGrid->addWidget(mpGetOnTime, 1, 1);
    stopGrid->addWidget(new QLabel(tr("下车时间(s/p)"), central), 1, 2);
    stopGrid->addWidget(mpGetOutTime, 1, 3);
    arrivalColumn->addLayout(stopGrid);
    tables->addLayout(arrivalColumn, 2);
    layout->addLayout(tables);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    mpSave = newStationButton(tr("确定"), "btnSave", central);
    mpCancel = newStationButton(tr("取消"), "btnCancel", central);
    buttons->addWidget(EditorButtons::okCancel(central, mpSave, mpCancel));
    layout->addLayout(buttons);
    setCentralWidget(central);

    setWindowTitle(tr("公交站点编辑"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_18.gif")));
    resize(DemandUi::scaled(700), DemandUi::scaled(480));
    setAttribute(Qt::WA_ShowModal, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    // Both are created without a parent, and a view does not take ownership of its model or
    // delegate, so the destructor deletes them.
    mpModel = new BusStationPassCountModel(nullptr);
    mpDelegate = new BusStationPassCountDelegate(nullptr);
    mpPassCount->setModel(mpModel);
    mpPassCount->setItemDelegate(mpDelegate);
    connect(mpLines, &QTableWidget::clicked, this, &BusStationEditor::onSelectBusLine);
    connect(mpAddPassCount, &QPushButton::clicked, this, &BusStationEditor::addPassCount);
    connect(mpRemovePassCount, &QPushButton::clicked, this, &BusStationEditor::removePassCount);
    connect(mpSave, &QPushButton::clicked, this, &BusStationEditor::save);
    connect(mpCancel, &QPushButton::clicked, this, &BusStationEditor::closeWindow);
    // Comes after setModel(), because column widths can only be applied to columns the view
    // already has.
    init();
}

// The view lets go of the model before the model is deleted. mpBackup is null here if an undo step
// has taken it, and deleting null does nothing.
BusStationEditor::~BusStationEditor()
{
    mpPassCount->setModel(nullptr);
    delete mpModel;
    delete mpDelegate;
    delete mpBackup;
    if (gpBusStationEditor == this)
        gpBusStationEditor = nullptr;
}

// The second row of widths is for languages that need longer headers: the four columns take 360
// pixels in all normally and 670 in the wide case.
void BusStationEditor::init()
{
    const bool wide = DemandUi::wideLanguage();
    const int widths[2][4] = {{80, 100, 100, 80}, {150, 150, 150, 220}};
    for (int c = 0; c < 4; ++c)
        mpPassCount->setColumnWidth(c, widths[wide ? 1 : 0][c]);
}

void BusStationEditor::setLblTitleText(QString text)
{
    mpTitle->setText(text);
}

void BusStationEditor::setLblPassengerUpOffText(QString text)
{
    mpPassengerUpOff->setText(text);
}

// These six widgets edit the link between the station and the selected line, so they are of use
// only once a line is chosen. Name, length and type belong to the station and stay enabled. The
// casts give the list one element type.
void BusStationEditor::setLineInputsEnabled(bool enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(mpAddPassCount), static_cast<QWidget*>(mpRemovePassCount),
                       static_cast<QWidget*>(mpStoppedTime), static_cast<QWidget*>(mpLeavingPercent),
                       static_cast<QWidget*>(mpGetOnTime), static_cast<QWidget*>(mpGetOutTime)})
        w->setEnabled(enabled);
}

// Finds the link that joins the line to the current station, comparing both ids. It returns null
// when the line, the station or either record is missing, or when the line does not stop here. The
// link stays owned by the line's record. The callers use it both to test whether a line stops here
// and to reach the data.
BusStationLine* BusStationEditor::stationLineOf(GBusLine* line) const
{
    if (!line || !line->record() || !mpStation || !mpStation->record())
        return nullptr;
    for (BusStationLine* stop : qAsConst(line->record()->mlStationLine))
        if (stop && stop->busStationID == mpStation->record()->busStationID &&
            stop->busLineID == line->record()->busLineID)
            return stop;
    return nullptr;
}

// Does nothing for a station that is null or has no record. Otherwise it resets the state left
// from the last use, and forgets the selected line first so that its inputs cannot be committed
// for this station.
void BusStationEditor::openWindow(GBusStation* station, bool isNew)
{
    if (!station || !station->record())
        return;
    mpSelectedLine = nullptr;
    mpStation = station;
    mbNewStation = isNew;
    mbCancelled = false;
    // The copy is taken before any edit, as it becomes the state undo returns to. A copy left from
    // an earlier opening is reused by assignment.
    if (!isNew) {
        if (!mpBackup)
            mpBackup = new BusStation();
        *mpBackup = *station->record();
    }
    for (QLineEdit* edit : {mpLength, mpName, mpStoppedTime, mpLeavingPercent, mpGetOnTime, mpGetOutTime})
        edit->clear();
    mpLines->setRowCount(0);
    // Only the rows are removed; clear() would also drop the model's header labels and columns.
    mpModel->removeRows(0, mpModel->rowCount());
    mpType->clear();
    mpType->addItems(
        {gSpecialWords.getWord(QStringLiteral("路侧式")), gSpecialWords.getWord(QStringLiteral("港湾式"))});
    mpType->setCurrentIndex(0);
    const BusStation* record = station->record();
    mpId->setText(QString::number(record->busStationID));
    mpLength->setText(DemandUi::number6(record->length * busStationScale()));
    mpName->setText(record->name);
    // This replaces the default chosen above. The match is exact and case-sensitive, and a type
    // that is not in the list gives -1, which leaves the box with no choice.
    mpType->setCurrentIndex(mpType->findText(record->type, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // A line is listed only if its record holds a link to this station, so each row leads to data
    // that onSelectBusLine() can load.
    if (gpScene)
        for (GBusLine* line : qAsConst(gpScene->mlGBusLine))
            if (stationLineOf(line))
                DemandUi::appendReadOnlyRow(mpLines,
                                            {QString::number(line->record()->busLineID), line->record()->name});
    // No line is selected yet, so the inputs for a line stay off until the first click in the
    // table.
    setLineInputsEnabled(false);
    // The flags keep this a separate window, and show() is needed because setParent() hides the
    // widget.
    setParent(QApplication::desktop(), windowFlags());
    show();
}

// Writes the inputs and arrival rows into the link. An id is drawn for each row before anything
// changes, so a failed draw returns false with the link as it was. A null link means there is
// nothing to store and counts as success.
bool BusStationEditor::commitTo(BusStationLine* stop)
{
    if (!stop)
        return true;
    QList<long> ids;
    for (int row = 0; row < mpModel->rowCount(); ++row) {
        long id = 0;
        if (!NetworkDatabase::nextSharedId(gDB, id)) {
            EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取乘客到站信息ID时发生错误！"));
            return false;
        }
        ids << id;
    }
    stop->parkingTime = int(DemandUi::toWhole(mpStoppedTime->text()));
    stop->leavingPercent = DemandUi::toReal(mpLeavingPercent->text());
    stop->getOnTimePerson = DemandUi::toReal(mpGetOnTime->text());
    stop->getOutTimePerson = DemandUi::toReal(mpGetOutTime->text());
    // The rows are the complete new list, so the old arrivals are released before the new ones are
    // added. Arrivals that were not edited are also made anew, with new ids.
    stop->releasePassengerArriving();
    // Columns 1, 2 and 3 are start time, end time and passenger count. Column 0 shows the line id
    // and is not read back.
    for (int row = 0; row < mpModel->rowCount(); ++row)
        stop->mlPassengerArriving.append(
            new PassengerArriving(ids.at(row), DemandUi::toWhole(DemandUi::modelText(mpModel, row, 1)),
                                  DemandUi::toWhole(DemandUi::modelText(mpModel, row, 2)),
                                  int(DemandUi::toWhole(DemandUi::modelText(mpModel, row, 3)))));
    return true;
}

void BusStationEditor::onSelectBusLine()
{
    if (!mpLines->currentIndex().isValid()) {
        setLineInputsEnabled(false);
        return;
    }
    const long id = DemandUi::toWhole(DemandUi::cellText(mpLines, mpLines->currentRow(), 0));
    GBusLine* found = gpScene ? gpScene->findGBusLineByID(id) : nullptr;
    // All lines share the same inputs, so the previous line's values must be stored before they
    // are overwritten below. mpSelectedLine still names that line here, which is why it is updated
    // only afterwards.
    if (mpSelectedLine && mpSelectedLine != found)
        commitTo(stationLineOf(mpSelectedLine));
    mpSelectedLine = found;
    mpModel->removeRows(0, mpModel->rowCount());
    // The fields and arrival rows are loaded from the link in the column order commitTo() reads.
    // The link was found, so found and its record are not null inside this branch.
    if (BusStationLine* stop = stationLineOf(found)) {
        mpStoppedTime->setText(QString::number(stop->parkingTime));
        mpLeavingPercent->setText(DemandUi::number6(stop->leavingPercent));
        mpGetOnTime->setText(DemandUi::number6(stop->getOnTimePerson));
        mpGetOutTime->setText(DemandUi::number6(stop->getOutTimePerson));
        for (const PassengerArriving* arriving : qAsConst(stop->mlPassengerArriving))
            mpModel->appendRow({new QStandardItem(QString::number(found->record()->busLineID)),
                                new QStandardItem(QString::number(arriving->startTime)),
                                new QStandardItem(QString::number(arriving->endTime)),
                                new QStandardItem(QString::number(arriving->passengerCount))});
    } else {
        // Without a link the fields get starting values: 5 s stopping time, 10 % leaving, 2 s per
        // person getting on and 1 s getting off. The arrival table stays empty.
        mpStoppedTime->setText(QStringLiteral("5"));
        mpLeavingPercent->setText(QStringLiteral("10"));
        mpGetOnTime->setText(QStringLiteral("2"));
        mpGetOutTime->setText(QStringLiteral("1"));
    }
    setLineInputsEnabled(true);
}

// Needs a selected line, whose id fills column 0. The row exists only in the model until
// commitTo() turns it into an arrival. An empty table starts with 60 passengers from 1 to 3600 s.
void BusStationEditor::addPassCount()
{
    if (!mpSelectedLine || !mpSelectedLine->record())
        return;
    const QString line = QString::number(mpSelectedLine->record()->busLineID);
    const int rows = mpModel->rowCount();
    if (rows == 0) {
        mpModel->appendRow({new QStandardItem(line), new QStandardItem(QStringLiteral("1")),
                            new QStandardItem(QStringLiteral("3600")), new QStandardItem(QStringLiteral("60"))});
        return;
    }
    const long s = DemandUi::toWhole(DemandUi::modelText(mpModel, rows - 1, 1));
    const long e = DemandUi::toWhole(DemandUi::modelText(mpModel, rows - 1, 2));
    const long c = DemandUi::toWhole(DemandUi::modelText(mpModel, rows - 1, 3));
    // The new period starts right after the last one and has the same length: after 1 to 3600 it
    // runs from 3601 to 2 * 3600 - 1 + 1 = 7200, and after that from 7201 to 10800. The passenger
    // count is carried over.
    mpModel->appendRow({new QStandardItem(line), new QStandardItem(QString::number(e + 1)),
                        new QStandardItem(QString::number(2 * e - s + 1)), new QStandardItem(QString::number(c))});
}

// Removes the current row from the model only; the stored arrivals change when commitTo() next
// runs.
void BusStationEditor::removePassCount()
{
    const QModelIndex current = mpPassCount->currentIndex();
    if (current.isValid())
        mpModel->removeRow(current.row());
}

// Commits the selected line first, since that is the step that can fail, and then the station
// itself. With no line selected there is no link to commit, and only the station's own data is
// saved.
void BusStationEditor::save()
{
    if (!mpStation || !mpStation->record())
        return;
    // The arrivals need their ids first: without them the window stays open and nothing changes.
    BusStationLine* stop = stationLineOf(mpSelectedLine);
    if (stop && !commitTo(stop))
        return;
    mbCancelled = false;
    BusStation* record = mpStation->record();
    if (gpScene) {
        ModifiedItem* entry = nullptr;
        if (mbNewStation) {
            // A new station joins the scene's station list only now, so dropping an unsaved one in
            // closeEvent() needs no removal from that list.
            gpScene->mlGBusStation.append(mpStation);
            entry = new ModifiedItem(NetItemType::GBusStationType, record->busStationID, ModifiedItem::Added);
        } else {
            entry = new ModifiedItem(NetItemType::GBusStationType, record->busStationID, ModifiedItem::Modified);
            // The undo entry takes over the copy made in openWindow(). The pointer is cleared so
            // that neither closeEvent() nor the destructor deletes it.
            entry->setSavedCopy(mpBackup);
            mpBackup = nullptr;
        }
        gpScene->mlOneOper.append(new OneOper(tr("公交站点编辑"), entry));
    }
    record->name = mpName->text();
    // Converts metres back to scene units: 30 m at scale 0.5 is stored as 60.
    record->length = DemandUi::toReal(mpLength->text()) / busStationScale();
    record->type = mpType->currentText();
    // Must come before close(): closeEvent() takes a set flag to mean an unsaved station and would
    // delete the one just saved.
    mbNewStation = false;
    // Runs after the record has its new length. The end vertices, where present, and the station
    // are then repainted.
    mpStation->calcTeminalVertex();
    if (mpStation->startVertex())
        mpStation->startVertex()->update();
    if (mpStation->endVertex())
        mpStation->endVertex()->update();
    mpStation->update();
    close();
}

// Only marks the closing as a cancel; closeEvent() does the clean-up.
void BusStationEditor::closeWindow()
{
    mbCancelled = true;
    close();
}

// Return saves and Escape cancels in the same way as closeWindow(). The keypad's Enter has its own
// key code and is not handled.
void BusStationEditor::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return) {
        save();
    } else if (event->key() == Qt::Key_Escape) {
        mbCancelled = true;
        close();
    }
}

// Reached from save(), from cancelling and from the window's own close button. The last does not
// set mbCancelled, so the undo copy then stays until the next openWindow() reuses it or the
// destructor frees it.
void BusStationEditor::closeEvent(QCloseEvent* event)
{
    if (mbCancelled) {
        delete mpBackup;
        mpBackup = nullptr;
    }
    if (mbNewStation && mpStation) {
        // A new station that was never saved belongs to nobody: it goes with its record.
        if (gpScene)
            gpScene->removeItem(mpStation);
        // The station leaves the scene before it is deleted. Resetting the pointer and the flag
        // makes a second close harmless, and a later save() returns at its first check.
        delete mpStation;
        mpStation = nullptr;
        mbNewStation = false;
    }
    QMainWindow::closeEvent(event);
}
