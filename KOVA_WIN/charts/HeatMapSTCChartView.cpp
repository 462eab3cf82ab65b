/*
 * Shows the first series of a data set as a heat map, beside a panel with the extremes, the time
 * range and the colour scale. showDataSet stores the data, and drawChart writes times and values
 * straight into the widget's fields, applies the full time range and sets a default scale. Later
 * changes of the time boxes go through doTimeCurrentTextChanged. Colour changes all end in
 * setLevels, which keeps the widget's levels and the colour table in step and forces the map to be
 * redrawn.
 */
#include "HeatMapSTCChartView.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "HeatMapSTCWidget.h"
#include "HeatMapSTCWidgetDelegate.h"
#include "HeatMapSTCWidgetTableModel.h"
#include "KovaDialogService.h"
#include "KovaWinGlobals.h"
#include "ResultChartFiles.h"
#include "UiStringTable.h"

HeatMapSTCChartView::HeatMapSTCChartView(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(tr("时空拥堵热力图"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    setAttribute(Qt::WA_ShowModal, true);
    // Divided by the screen scaling: a factor of 1.25 asks for 640 by 480.
    resize(int(800 / gScreenScaling), int(600 / gScreenScaling));

    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("FormHeatMapSTCChartView"));
    setCentralWidget(form);
    auto* column = new QVBoxLayout(form);
    auto* mainWidget = new QWidget(form);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    auto* mainRow = new QHBoxLayout(mainWidget);
    mpWidget = new HeatMapSTCWidget(mainWidget);
    mpWidget->setObjectName(QStringLiteral("viewWidget"));
    mainRow->addWidget(mpWidget, 1);

    auto* side = new QGroupBox(mainWidget);
    side->setMaximumWidth(200);
    auto* grid = new QGridLayout(side);
    grid->addWidget(new QLabel(tr("最大值(km/h)："), side), 0, 0);
    mpMaxSpeed = new QLabel(QStringLiteral("TextLabel"), side);
    mpMaxSpeed->setObjectName(QStringLiteral("labelMaxSpeed"));
    grid->addWidget(mpMaxSpeed, 0, 1);
    grid->addWidget(new QLabel(tr("最小值(km/h)："), side), 1, 0);
    mpMinSpeed = new QLabel(QStringLiteral("TextLabel"), side);
    mpMinSpeed->setObjectName(QStringLiteral("labelMinSpeed"));
    grid->addWidget(mpMinSpeed, 1, 1);
    grid->addWidget(new QLabel(tr("起始时间(s)："), side), 2, 0);
    mpStartTime = new QComboBox(side);
    mpStartTime->setObjectName(QStringLiteral("boxStartTime"));
    grid->addWidget(mpStartTime, 2, 1);
    grid->addWidget(new QLabel(tr("结束时间(s)："), side), 3, 0);
    mpEndTime = new QComboBox(side);
    mpEndTime->setObjectName(QStringLiteral("boxEndTime"));
    grid->addWidget(mpEndTime, 3, 1);
    mpColorTable = new QTableView(side);
    mpColorTable->setObjectName(QStringLiteral("tvColor"));
    grid->addWidget(mpColorTable, 4, 0, 1, 2);
    auto* add = new QPushButton(tr("添加"), side);
    add->setObjectName(QStringLiteral("btnAddColor"));
    auto* remove = new QPushButton(tr("删除"), side);
    remove->setObjectName(QStringLiteral("btnDeleteColor"));
    grid->addWidget(add, 5, 0);
    grid->addWidget(remove, 5, 1);
    mainRow->addWidget(side);
    column->addWidget(mainWidget, 1);

    auto* buttons = new QFrame(form);
    buttons->setMaximumHeight(40);
    auto* row = new QHBoxLayout(buttons);
    row->addStretch();
    auto* save = new QPushButton(tr("保存"), buttons);
    save->setObjectName(QStringLiteral("btnSave"));
    auto* close = new QPushButton(tr("关闭"), buttons);
    close->setObjectName(QStringLiteral("btnClose"));
    row->addWidget(save);
    row->addWidget(close);
    column->addWidget(buttons);

    // A Qt view owns neither its model nor its delegate, so this window is made the parent of
    // both.
    mpModel = new HeatMapSTCWidgetTableModel(this);
    mpDelegate = new HeatMapSTCWidgetDelegate(this);
    mpColorTable->setModel(mpModel);
    mpColorTable->setItemDelegate(mpDelegate);
    mpColorTable->setColumnWidth(0, 70);
    mpColorTable->setColumnWidth(1, 70);
    mpColorTable->setSelectionBehavior(QAbstractItemView::SelectRows);

    connect(mpColorTable, &QTableView::doubleClicked, this, &HeatMapSTCChartView::doLinkColorTableDoubleClicked);
    // Edits typed into the table arrive here; changes made by code go through setLevels directly.
    connect(mpModel, &QAbstractItemModel::dataChanged, this, &HeatMapSTCChartView::cellDataChanged);
    // Both boxes share one slot, which reads both of them and ignores the text it is passed.
    connect(mpStartTime, &QComboBox::currentTextChanged, this, &HeatMapSTCChartView::doTimeCurrentTextChanged);
    connect(mpEndTime, &QComboBox::currentTextChanged, this, &HeatMapSTCChartView::doTimeCurrentTextChanged);
    connect(save, &QPushButton::clicked, this, &HeatMapSTCChartView::saveChart);
    connect(close, &QPushButton::clicked, this, &HeatMapSTCChartView::closeWindow);
    connect(add, &QPushButton::clicked, this, &HeatMapSTCChartView::addColor);
    connect(remove, &QPushButton::clicked, this, &HeatMapSTCChartView::deleteColor);
}

HeatMapSTCChartView::~HeatMapSTCChartView() = default;

// Without labels the window keeps its former state and is not shown.
void HeatMapSTCChartView::showDataSet(const ChartDataSet& set, const QStringList& labels)
{
    if (labels.isEmpty())
        return;
    mDataSet = set;
    mlItemLabels = labels;
    // The widget draws label 0 at the bottom. Content order A, B, C becomes C, B, A, so A, the
    // table's top row, is also the top row of the map.
    std::reverse(mlItemLabels.begin(), mlItemLabels.end());
    drawChart();
    show();
}

// Clears the widget's data first, then fills it from the first series and applies the time range
// before the colour levels, since applying the range recomputes the extremes on which the levels
// are based.
void HeatMapSTCChartView::drawChart()
{
    HeatMapSTCWidget* w = mpWidget;
    w->mlTimes.clear();
    w->mSeries.clear();
    w->mLowest = 9999999.0;
    w->mHighest = 0;
    w->mlItemLabels = mlItemLabels;
    if (!mDataSet.series.isEmpty()) {
        for (const ChartPoint& point : mDataSet.series.first().points) {
            if (point.map.isEmpty())
                continue;
            for (double value : point.map) {
                w->mLowest = std::min(w->mLowest, value);
                w->mHighest = std::max(w->mHighest, value);
            }
            // Restarted for each point, so the last row with data supplies the time axis. That
            // suffices because buildFolderSeries gives all rows with data the same times. Those
            // times are whole numbers, so the cast to int still finds the values in the maps.
            w->mlTimes.clear();
            for (double time : point.map.keys())
                w->mlTimes.append(int(time));
            // Keyed by label: of two points with the same label, the later one replaces the
            // earlier.
            w->mSeries[point.label] = point.map;
        }
    }
    if (w->mlTimes.isEmpty()) {
        // Nothing was read: an empty plot, not the previous heat map under the new labels.
        mbRefillingBoxes = true;
        mpStartTime->clear();
        mpEndTime->clear();
        mbRefillingBoxes = false;
        mpMaxSpeed->clear();
        mpMinSpeed->clear();
        w->mStartTime = 0;
        w->mEndTime = 0;
        w->mlVisibleTimes.clear();
        w->mVisibleSeries.clear();
        // Without levels the widget colours everything transparent and leaves out the colour bar.
        setLevels({}, true);
        return;
    }
    std::sort(w->mlTimes.begin(), w->mlTimes.end());
    // Written only when a data set is drawn, so the two labels keep the extremes of the whole run
    // when a shorter range is picked.
    mpMaxSpeed->setText(QString::number(w->mHighest, 'f', 2));
    mpMinSpeed->setText(QString::number(w->mLowest, 'f', 2));
    QStringList texts;
    for (int time : w->mlTimes)
        texts.append(QString::number(time));
    // The boxes are refilled whole before the range is applied once.
    mbRefillingBoxes = true;
    mpStartTime->clear();
    mpStartTime->addItems(texts);
    mpStartTime->setCurrentText(texts.first());
    mpEndTime->clear();
    mpEndTime->addItems(texts);
    mpEndTime->setCurrentText(texts.last());
    mbRefillingBoxes = false;
    // Called by hand because the boxes' signals were ignored during the refill; without it the
    // widget would have no visible times.
    doTimeCurrentTextChanged(QString());
    w->mStartTime = w->mlTimes.first();
    w->mEndTime = w->mlTimes.last();

    const double low = w->mLowest;
    const double high = w->mHighest;
    // Five evenly spaced levels from red for slow to green for fast: extremes 20 and 60 give 20,
    // 30, 40, 50 and 60. If all values are equal, the five inserts share one key and only the
    // last, green, remains.
    const double q = (high - low) * 0.25;
    QMap<double, QString> levels;
    levels.insert(low, QStringLiteral("#ac0726"));
    levels.insert(low + q, QStringLiteral("#f67f4b"));
    levels.insert(low + 2 * q, QStringLiteral("#fef7b2"));
    levels.insert(low + 3 * q, QStringLiteral("#98d268"));
    levels.insert(high, QStringLiteral("#05723b"));
    setLevels(levels, true);
}

// rewriteTable is false where the table already holds the levels. Rewriting it from
// cellDataChanged would change the model inside its own change signal.
void HeatMapSTCChartView::setLevels(const QMap<double, QString>& levels, bool rewriteTable)
{
    mpWidget->mColorLevels = levels;
    // Rows inserted or removed fire no dataChanged: no signal blocker, the view must hear of them.
    if (rewriteTable)
        mpModel->setColorLevels(levels);
    // A repaint alone would reuse the cached image, because its size has not changed.
    mpWidget->invalidate();
    mpWidget->update();
}

void HeatMapSTCChartView::doTimeCurrentTextChanged(QString)
{
    if (mbRefillingBoxes)
        return;
    const int a = mpStartTime->currentText().toInt();
    const int b = mpEndTime->currentText().toInt();
    // The two boxes may be picked in either order: 600 as start and 300 as end give the range 300
    // to 600. The colour levels are left as they are, so colours stay comparable between ranges.
    mpWidget->mStartTime = std::min(a, b);
    mpWidget->mEndTime = std::max(a, b);
    mpWidget->applyTimeWindow();
}

// The map sorts the levels by value whatever the order of the rows. Rows with equal values
// collapse into one level with the colour of the lowest such row, and text that is not a number
// counts as 0.
QMap<double, QString> HeatMapSTCChartView::levelsFromTable() const
{
    QMap<double, QString> levels;
    for (int row = 0; row < mpModel->rowCount(); ++row) {
        const double value = mpModel->index(row, 1).data(Qt::DisplayRole).toDouble();
        const QColor colour = mpModel->item(row, 0)->background().color();
        levels.insert(value, colour.name());
    }
    return levels;
}

void HeatMapSTCChartView::doLinkColorTableDoubleClicked(QModelIndex index)
{
    if (!index.isValid() || index.column() != 0)
        return;
    const double value = mpModel->index(index.row(), 1).data(Qt::DisplayRole).toDouble();
    const QColor current = mpModel->item(index.row(), 0)->background().color();
    const QColor chosen = KovaDialogService::instance()->getColor(this, current, tr("选择道路颜色"));
    // An invalid colour leaves the scale untouched.
    if (!chosen.isValid())
        return;
    QMap<double, QString> levels = levelsFromTable();
    // The value is read in the same way as in levelsFromTable, so the insert replaces the colour
    // of that level instead of adding a second one.
    levels.insert(value, chosen.name());
    setLevels(levels, true);
}

void HeatMapSTCChartView::cellDataChanged(QModelIndex, QModelIndex)
{
    setLevels(levelsFromTable(), false);
}

// Puts a new level halfway between the two highest: 50 and 60 give 55. Its colour is the one the
// scale already has there, so the map looks the same until the colour or value is edited. The
// table row goes in just above the last one, hence no rewrite of the table.
void HeatMapSTCChartView::addColor()
{
    const QMap<double, QString>& levels = mpWidget->mColorLevels;
    const QList<double> values = levels.keys();
    double x = mpWidget->mHighest;
    if (values.size() >= 2)
        x = (values.at(values.size() - 1) + values.at(values.size() - 2)) / 2;
    else if (values.size() == 1)
        x = values.first();
    const QString name = mpWidget->colorAt(x).name();
    mpModel->insertRow(std::max(0, mpModel->rowCount() - 1), HeatMapSTCWidgetTableModel::levelRow(x, name));
    QMap<double, QString> updated = levels;
    updated.insert(x, name);
    setLevels(updated, false);
}

// With two levels or fewer nothing is removed. The levels are first taken out of a copy and the
// table is rewritten once at the end, so the selected indexes stay valid during the loop.
void HeatMapSTCChartView::deleteColor()
{
    if (mpModel->rowCount() <= 2)
        return;
    QMap<double, QString> levels = mpWidget->mColorLevels;
    // selectedRows reports only rows selected in full, which the row selection behaviour set in
    // the constructor provides on a single click.
    for (const QModelIndex& index : mpColorTable->selectionModel()->selectedRows())
        levels.remove(mpModel->index(index.row(), 1).data(Qt::DisplayRole).toDouble());
    setLevels(levels, true);
}

void HeatMapSTCChartView::saveChart()
{
    // Renders the map widget at its current size on screen, with axes and colour bar but without
    // the side panel. The run's name is proposed for the picture.
    QPixmap pixmap(mpWidget->size());
    mpWidget->render(&pixmap);
    const QString proposal = mDataSet.series.isEmpty() ? QString() : mDataSet.series.first().name;
    resultchartfiles::saveChartPicture(this, pixmap.toImage(), UiStringTable[UiText::SavePicture], proposal, nullptr);
}

void HeatMapSTCChartView::closeWindow()
{
    close();
}
