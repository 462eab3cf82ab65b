/*
 * Shows a bus line's record in read-only fields and two tables, one for stations and one for
 * links. display() fills everything from the record and selects the line's stations in the scene.
 * The click handlers then read the id back from a table's first column, look the object up in the
 * scene, select it alone and centre the view on it.
 */
#include "BusLineProperties.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "BusLine.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "Configuration.h"
#include "DemandUi.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "Link.h"
#include "Net.h"

namespace {

// Read-only rather than disabled, so the text can still be selected and copied.
QLineEdit* newPropertyEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    return edit;
}

// The table has exactly two columns, so headers should hold two labels. Cells cannot be edited,
// which keeps the ids in column 0 reliable for the click handlers. Extended selection lets the
// user mark several cells, which is why those handlers check for a single one.
QTableWidget* newPropertyTable(const char* name, const QStringList& headers, QWidget* parent)
{
    auto* table = new QTableWidget(0, 2, parent);
    table->setObjectName(QLatin1String(name));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return table;
}

} // namespace

BusLineProperties::BusLineProperties(QWidget* parent) : QMainWindow(parent)
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("FormBusLineProperties"));
    auto* layout = new QVBoxLayout(central);
    auto* title = new QLabel(tr("公 交 线 路 属 性"), central);
    title->setObjectName(QStringLiteral("label"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* grid = new QGridLayout();
    // Labels go in the even grid rows and fields in the odd ones: logical row 2 uses grid rows 4
    // and 5.
    auto addField = [&](int row, int column, const QString& label, QWidget* field) {
        grid->addWidget(new QLabel(label, central), row * 2, column);
        grid->addWidget(field, row * 2 + 1, column);
    };
    mpId = new QLabel(central);
    mpId->setObjectName(QStringLiteral("lblID"));
    mpName = newPropertyEdit("leName", central);
    mpLength = new QLabel(central);
    mpLength->setObjectName(QStringLiteral("lblLength"));
    mpInterval = newPropertyEdit("leInterval", central);
    mpStartTime = newPropertyEdit("leStartTime", central);
    mpEndTime = newPropertyEdit("leEndTime", central);
    mpStartPassCount = newPropertyEdit("leStartPassCount", central);
    mpDesirSpeed = newPropertyEdit("leDesirSpeed", central);
    mpSpeedSD = newPropertyEdit("leSpeedSD", central);
    addField(0, 0, tr("线路编号"), mpId);
    addField(0, 1, tr("线路名称"), mpName);
    addField(0, 2, tr("长度(m)"), mpLength);
    addField(1, 0, tr("发车间隔(s)"), mpInterval);
    addField(1, 1, tr("发车起始时间(s)"), mpStartTime);
    addField(1, 2, tr("发车结束时间(s)"), mpEndTime);
    addField(2, 0, tr("起始载客人数"), mpStartPassCount);
    addField(2, 1, tr("期望速度(km/h)"), mpDesirSpeed);
    addField(2, 2, tr("车速标准差(km/h)"), mpSpeedSD);
    layout->addLayout(grid);
    mpTabs = new QTabWidget(central);
    mpTabs->setObjectName(QStringLiteral("tbwLine"));
    // Created without a parent, because addTab() below gives the page to the tab widget, which
    // then owns it.
    auto* stationPage = new QWidget();
    stationPage->setObjectName(QStringLiteral("stationList"));
    auto* stationLayout = new QVBoxLayout(stationPage);
    mpStations = newPropertyTable("twBusStation", {tr("站点编号"), tr("站点名称")}, stationPage);
    stationLayout->addWidget(mpStations);
    auto* linkPage = new QWidget();
    linkPage->setObjectName(QStringLiteral("linkList"));
    auto* linkLayout = new QVBoxLayout(linkPage);
    mpLinks = newPropertyTable("twLink", {tr("路段编号"), tr("路段名称")}, linkPage);
    linkLayout->addWidget(mpLinks);
    mpTabs->addTab(stationPage, tr("站点"));
    mpTabs->addTab(linkPage, tr("路段"));
    layout->addWidget(mpTabs);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    mpClose = new QPushButton(tr("关闭"), central);
    mpClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(mpClose);
    layout->addLayout(buttons);
    setCentralWidget(central);

    setWindowTitle(tr("公交线路属性"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_19.gif")));
    resize(DemandUi::scaled(490), DemandUi::scaled(600));
    setAttribute(Qt::WA_ShowModal, true);
    // The slots ignore the index passed with the click and use the table's current row instead.
    connect(mpStations, &QTableWidget::clicked, this, &BusLineProperties::doSelectBusStation);
    connect(mpLinks, &QTableWidget::clicked, this, &BusLineProperties::doSelectLink);
    connect(mpClose, &QPushButton::clicked, this, &BusLineProperties::closeWindow);
}

// The line is remembered even when it is null, so shownLine() matches the last call. A line that
// is null or has no record ends here: the fields keep their old text and the window is not shown
// by this call.
void BusLineProperties::display(GBusLine* line)
{
    mpTabs->setCurrentIndex(0);
    mpLine = line;
    if (!line || !line->record())
        return;
    const BusLine* record = line->record();
    // Without a configuration, or with a scale that is not positive, lengths and speeds are shown
    // as if one scene unit were one metre.
    const double scale = (gNet.config() && gNet.config()->scale > 0) ? gNet.config()->scale : 1.0;
    mpId->setText(QString::number(record->busLineID));
    mpName->setText(record->name);
    mpLength->setText(QString::number(line->length(Default) * scale, 'f', 2));
    mpInterval->setText(QString::number(record->dischargeFreq));
    mpStartTime->setText(QString::number(record->dischargeStartTime));
    mpEndTime->setText(QString::number(record->dischargeEndTime));
    mpStartPassCount->setText(QString::number(record->passCountAtStartTime));
    // Stored speed is in scene units per second: 20 at scale 0.5 is 10 m/s, shown as 36 km/h.
    mpDesirSpeed->setText(DemandUi::number6(record->desirSpeed * 3.6 * scale));
    mpSpeedSD->setText(DemandUi::number6(record->speedSD));
    mpStations->setColumnWidth(0, 80);
    mpStations->setColumnWidth(1, 240);
    mpStations->setRowCount(0);
    // Rows follow the stored stop order. A stop whose station is not found in the scene is left
    // out, and each station that is listed is also selected in the scene.
    for (const BusStationLine* stop : qAsConst(record->mlStationLine)) {
        GBusStation* station = (stop && gpScene) ? gpScene->findGBusStationByID(stop->busStationID) : nullptr;
        if (!station)
            continue;
        station->setSelected(true);
        DemandUi::appendReadOnlyRow(mpStations,
                                    {QString::number(station->record()->busStationID), station->record()->name});
    }
    mpLinks->setRowCount(0);
    for (const Link* link : qAsConst(record->mlLink))
        if (link)
            DemandUi::appendReadOnlyRow(mpLinks, {QString::number(link->linkID), link->linkName});
    // Keeping the window flags makes the widget stay a separate window under its new parent.
    // setParent() hides it, so show() has to come last.
    setParent(QApplication::desktop(), windowFlags());
    show();
}

void BusLineProperties::closeWindow()
{
    close();
}

// The scene's selection is cleared first, so it is empty after a click that leads to no station.
// selectedIndexes() counts cells, not rows: two cells marked in the same row already end the
// method here.
void BusLineProperties::doSelectBusStation(const QModelIndex&)
{
    if (gpScene)
        gpScene->clearSelection();
    if (mpStations->selectionModel()->selectedIndexes().size() != 1 || !mpStations->currentIndex().isValid() ||
        !gpScene)
        return;
    // The id is taken from column 0 of the current row, so a click on the name works as well.
    const long id = DemandUi::toWhole(DemandUi::cellText(mpStations, mpStations->currentRow(), 0));
    // The station may have left the scene since the table was filled; then nothing is selected and
    // the view stays where it is.
    if (GBusStation* station = gpScene->findGBusStationByID(id)) {
        station->setSelected(true);
        if (gpView)
            gpView->centerOn(station);
    }
}

// Works like doSelectBusStation(), with the link table and a lookup by link id. Here too the old
// scene selection is gone even when the click does not end in exactly one cell.
void BusLineProperties::doSelectLink(const QModelIndex&)
{
    if (gpScene)
        gpScene->clearSelection();
    if (mpLinks->selectionModel()->selectedIndexes().size() != 1 || !mpLinks->currentIndex().isValid() || !gpScene)
        return;
    const long id = DemandUi::toWhole(DemandUi::cellText(mpLinks, mpLinks->currentRow(), 0));
    if (GLink* link = gpScene->findGLinkByLinkID(id)) {
        link->setSelected(true);
        if (gpView)
            gpView->centerOn(link);
    }
}
