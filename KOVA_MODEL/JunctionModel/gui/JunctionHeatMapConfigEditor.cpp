/*
 * Builds the heat-map settings window, keeps each indicator's list of value intervals and turns
 * evaluation results into the colours that junction items show. An indicator button loads its list
 * into the table model. A cell edit comes back through itemChanged, is checked by the window,
 * applied by the model and written to gJunctionChartConfig. Interval edits and the drawing unit
 * reach that shared configuration at once, while the indicator and the check box wait for
 * applySelection. Colouring reads the results under the evaluation lock, stores colour names in
 * the junction data and leaves the repaint to a queued signal.
 */
#include "JunctionHeatMapConfigEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <limits>

#include "GJunction.h"
#include "JunctionAlgorithm.h"
#include "JunctionFormWidgets.h"
#include "JunctionRecords.h"
#include "KOVA_MODEL_Words.h"
#include "KovaDialogService.h"

// The constructor does not set this pointer; the destructor clears it when it refers to the window
// being destroyed.
JunctionHeatMapConfigEditior* gpJunctionHeatMapEditor = nullptr;

namespace {
// Upper bound of the last interval, so that no finite value lies above the list.
constexpr double kMaxBound = std::numeric_limits<double>::max();
const QSize kSwatchSize(45, 25);

// Six significant digits for display only: 100000 shows as "100000", 1000000 as "1e+06". The kept
// bound stays exact, because only an edited cell is read back from its text.
QString boundText(double value)
{
    return QString::number(value, 'g', 6);
}

// The colour of the last interval holding the value; the old colour when none holds it.
QString colourOf(const QMap<int, HeatMapInterval>& intervals, double value, const QString& old)
{
    // Both bounds are inclusive and neighbours share a bound, so the order decides: with 0..10 and
    // 10..MAX, the value 10 matches both and takes the second colour. A negative value matches
    // neither and keeps the old colour.
    QString colour = old;
    for (const HeatMapInterval& interval : intervals)
        if (interval.lowerBound <= value && value <= interval.upperBound)
            colour = interval.color;
    return colour;
}

// A missing result or a missing indicator counts as 0, which puts it in the interval that starts
// at 0 instead of leaving it without a colour.
double latestValue(const QSharedPointer<JunctionEvaluationResult>& result, int indicator)
{
    return result ? result->hIndicators.value(indicator) : 0.0;
}

// The list renumbered 0 .. n - 1 in key order, first lower bound 0, last upper bound the largest
// double and each upper bound the next lower bound.
QMap<int, HeatMapInterval> normalised(const QMap<int, HeatMapInterval>& list)
{
    // Upper bounds are derived from the lower bounds here, so an incoming upper bound has no
    // effect. Lower bounds 0, 1, 2 give 0..1, 1..2 and 2..MAX; with the middle entry removed, the
    // result is 0..2 and 2..MAX. The order is that of the keys; the bounds are not sorted.
    QMap<int, HeatMapInterval> result;
    int index = 0;
    for (HeatMapInterval interval : list) {
        interval.index = index;
        result.insert(index++, interval);
    }
    // first() needs at least one entry; an empty list stays empty.
    if (result.isEmpty())
        return result;
    result.first().lowerBound = 0;
    for (auto it = result.begin(); it != result.end(); ++it) {
        const auto next = std::next(it);
        it->upperBound = next == result.end() ? kMaxBound : next->lowerBound;
    }
    return result;
}
} // namespace

// ---- Colour table ----

HeatMapColorModel::HeatMapColorModel(QObject* parent) : QStandardItemModel(parent)
{
    setHorizontalHeaderLabels({tr("区间"), tr("下限值"), tr("上限值"), tr("颜色")});
}

void HeatMapColorModel::setIntervals(QMap<int, HeatMapInterval> list)
{
    // Rows go and come rather than the model being cleared: an edit's own signal may still be on
    // its way through the views when the rows are rebuilt.
    removeRows(0, rowCount());
    setHorizontalHeaderLabels({tr("区间"), tr("下限值"), tr("上限值"), tr("颜色")});
    list = normalised(list);
    const int last = list.size() - 1;
    for (const HeatMapInterval& interval : qAsConst(list)) {
        QList<QStandardItem*> row;
        row << new QStandardItem(QString::number(interval.index + 1));
        auto* lower = new QStandardItem(boundText(interval.lowerBound));
        auto* upper = new QStandardItem(boundText(interval.upperBound));
        row << lower << upper << new QStandardItem(interval.color);
        // Runs while the item is still outside the model, so the changes raise no itemChanged.
        // After appendRow they would reach validateIntervalEdit, which would refuse "MIN" or "MAX"
        // as not being a number.
        const auto fixBound = [](QStandardItem* item, const QString& text) {
            item->setText(text);
            item->setEditable(false);
            item->setEnabled(false);
            item->setBackground(QBrush(Qt::lightGray));
        };
        // A single interval is both first and last, so both of its bounds are locked and only its
        // colour can be edited.
        if (interval.index == 0)
            fixBound(lower, QStringLiteral("MIN"));
        if (interval.index == last)
            fixBound(upper, QStringLiteral("MAX"));
        appendRow(row);
    }
    // The kept list is the normalised one with keys 0 .. n - 1, equal to the row numbers.
    // updateInterval relies on this when it uses a row as a key.
    intervals = list;
}

// Changes the kept list, has setIntervals rebuild the rows, then publishes the list. The row is
// read first because the rebuild removes the row the index points to.
void HeatMapColorModel::updateInterval(const QModelIndex& index, const QVariant& value)
{
    const int r = index.row();
    // currentIndicator is -1 until an indicator button has been chosen; without it there is no
    // list to store the edit in.
    if (!index.isValid() || currentIndicator < 0 || r < 0 || r >= intervals.size())
        return;
    const int n = intervals.size();
    switch (index.column()) {
    case 1:
        // A bound between two rows is stored twice, so the upper bound of the row above moves
        // along with this lower bound.
        intervals[r].lowerBound = value.toDouble();
        if (r > 0)
            intervals[r - 1].upperBound = value.toDouble();
        break;
    case 2:
        // The next row's lower bound must change too, because normalising takes the upper bound
        // from there. With 0..10 and 10..20, typing 15 as the first upper bound gives 0..15 and
        // 15..20; without the second assignment the edit would fall back to 10.
        intervals[r].upperBound = value.toDouble();
        if (r < n - 1)
            intervals[r + 1].lowerBound = value.toDouble();
        break;
    case 3:
        intervals[r].color = value.toString();
        break;
    default:
        return;
    }
    // The list is passed by value and comes back normalised in the member, so the configuration
    // must be written after this call.
    setIntervals(intervals);
    gJunctionChartConfig.heatMapIntervals.insert(currentIndicator, intervals);
    emit updateHeatMapConfig(gJunctionChartConfig);
}

QVariant HeatMapColorModel::data(const QModelIndex& index, int role) const
{
    // Only the background of the colour column is computed, from the cell's own text. Empty,
    // invalid and black names give a transparent brush.
    if (role == Qt::BackgroundRole && index.column() == 3) {
        const QString name = QStandardItemModel::data(index, Qt::DisplayRole).toString();
        const QColor colour(name);
        if (name.isEmpty() || !colour.isValid() || colour == QColor(0, 0, 0, 0) || name == QLatin1String("#000000"))
            return QBrush(Qt::transparent);
        return QBrush(colour);
    }
    return QStandardItemModel::data(index, role);
}

Qt::ItemFlags HeatMapColorModel::flags(const QModelIndex& index) const
{
    // Leaves out the editable flag: interval numbers follow from the position and are not typed.
    // The other columns use their items' flags, which lock the MIN and MAX cells.
    if (index.column() == 0)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return QStandardItemModel::flags(index);
}

// ---- Colour editor ----

HeatMapColorDelegate::HeatMapColorDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

const QList<QColor>& HeatMapColorDelegate::offeredColors()
{
    // The first entry equals "#00ff00", the colour given to default and newly added intervals, so
    // the editor finds a match for them.
    static const QList<QColor> colours{QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 165, 0), QColor(255, 0, 0),
                                       QColor(139, 26, 26)};
    return colours;
}

QWidget* HeatMapColorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    if (index.column() != 3)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    combo->setIconSize(kSwatchSize);
    // Entries have no text; the colour travels as the item's user data, which setEditorData and
    // setModelData read back.
    for (const QColor& colour : offeredColors()) {
        QPixmap swatch(kSwatchSize);
        swatch.fill(colour);
        combo->addItem(QIcon(swatch), QString(), colour);
    }
    return combo;
}

void HeatMapColorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = index.column() == 3 ? qobject_cast<QComboBox*>(editor) : nullptr;
    if (!combo) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // Stored names are parsed before comparing, so "#ffa500" finds the entry QColor(255, 165, 0).
    // Without a match the combo box stays on its first entry.
    const QColor colour(index.data(Qt::EditRole).toString());
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).value<QColor>() == colour) {
            combo->setCurrentIndex(i);
            return;
        }
}

void HeatMapColorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = index.column() == 3 ? qobject_cast<QComboBox*>(editor) : nullptr;
    if (!combo) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // The colour is written as "#rrggbb" text, the form that setEditorData, paint and colourOf's
    // callers work with. setData raises itemChanged, which carries the choice on to
    // validateIntervalEdit.
    if (combo->currentIndex() >= 0)
        model->setData(index, combo->currentData().value<QColor>().name(), Qt::EditRole);
}

void HeatMapColorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() != 3) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell is painted without the base class, so neither the colour name nor a selection
    // highlight appears. The painter is shared with other cells, hence the save and restore.
    painter->save();
    const QColor colour(index.data(Qt::DisplayRole).toString());
    if (colour.isValid())
        painter->fillRect(option.rect, colour);
    painter->setPen(Qt::black);
    // A one-pixel outline extends one pixel beyond the rectangle's width and height; the
    // adjustment keeps it inside the cell.
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

// ---- Window ----

JunctionHeatMapConfigEditior::JunctionHeatMapConfigEditior(QWidget* parent)
    : QWidget(parent), mpModel(new HeatMapColorModel(this)), mpDelegate(new HeatMapColorDelegate(this))
{
    setObjectName(QStringLiteral("JunctionHeatMapConfigEditiorUI"));
    resize(645, 495);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_3"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    mpHeatMapOn = new QCheckBox(tr("开启实时热力图"), this);
    mpHeatMapOn->setObjectName(QStringLiteral("checkBoxHeatMap"));
    grid->addWidget(mpHeatMapOn, 0, 0);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 1, 0, 1, 2);

    mpIndicatorGroup = new QGroupBox(tr("选择特征属性"), this);
    mpIndicatorGroup->setObjectName(QStringLiteral("gBoxSelectEvaluationKey"));
    // Both choice groups start disabled, matching the unchecked check box, and become available
    // when it is switched on.
    mpIndicatorGroup->setEnabled(false);
    auto* indicatorColumn = new QVBoxLayout(mpIndicatorGroup);
    struct Button
    {
        const char* objectName;
        const char* text;
        int indicator;
    };
    const Button buttons[] = {{"rbtnVolume", "流量(veh/h)", 1},        {"rbtnMaxQueueMeter", "最长排队长度(m)", 2},
                              {"rbtnStopsPerVeh", "停车次数", 4},      {"rbtnCarDelayPerVeh", "车均延误时间(s)", 3},
                              {"rbtnSpeedPerVeh", "平均车速(m/s)", 8}, {"rbtnCarConflict", "冲突强度", 5}};
    for (const Button& button : buttons) {
        auto* radio = new QRadioButton(tr(button.text), mpIndicatorGroup);
        radio->setObjectName(QLatin1String(button.objectName));
        indicatorColumn->addWidget(radio);
        mIndicatorButtons.append(radio);
        // The object name is the lookup key in updateHeatMapDisplay and applySelection, so each
        // name must be unique among these buttons.
        mIndicatorButtonIds.insert(radio->objectName(), button.indicator);
    }
    grid->addWidget(mpIndicatorGroup, 3, 0);

    mpUnitGroup = new QGroupBox(tr("选择绘图单位"), this);
    mpUnitGroup->setObjectName(QStringLiteral("gBoEvaluationType"));
    mpUnitGroup->setEnabled(false);
    auto* unitColumn = new QVBoxLayout(mpUnitGroup);
    mpJunctionUnit = new QRadioButton(tr("节点"), mpUnitGroup);
    mpJunctionUnit->setObjectName(QStringLiteral("rbtnJunction"));
    mpLinkUnit = new QRadioButton(tr("路段"), mpUnitGroup);
    mpLinkUnit->setObjectName(QStringLiteral("rbtnLink"));
    mpTurnUnit = new QRadioButton(tr("流向"), mpUnitGroup);
    mpTurnUnit->setObjectName(QStringLiteral("rbtnTurn"));
    for (QRadioButton* radio : {mpJunctionUnit, mpLinkUnit, mpTurnUnit})
        unitColumn->addWidget(radio);
    grid->addWidget(mpUnitGroup, 4, 0);

    auto* intervalGroup = new QGroupBox(tr("指标区间设置"), this);
    intervalGroup->setObjectName(QStringLiteral("groupBox"));
    auto* intervalRow = new QHBoxLayout(intervalGroup);
    mpColorView = new QTableView(intervalGroup);
    mpColorView->setObjectName(QStringLiteral("tvColor"));
    // The view owns neither the model nor the delegate; both are children of the window.
    mpColorView->setModel(mpModel);
    mpColorView->setItemDelegate(mpDelegate);
    mpColorView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    mpColorView->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    intervalRow->addWidget(mpColorView);
    auto* intervalButtons = new QVBoxLayout();
    mpAdd = new QPushButton(tr("添加"), intervalGroup);
    mpAdd->setObjectName(QStringLiteral("buttonAdd"));
    mpDelete = new QPushButton(tr("删除"), intervalGroup);
    mpDelete->setObjectName(QStringLiteral("buttonDelete"));
    intervalButtons->addWidget(mpAdd);
    intervalButtons->addWidget(mpDelete);
    intervalButtons->addStretch();
    intervalRow->addLayout(intervalButtons);
    grid->addWidget(intervalGroup, 3, 1, 2, 1);

    mpButtons = junctionOkCancelButtons(this);
    grid->addWidget(mpButtons, 5, 1);

    setWindowTitle(tr("实时热力图参数"));
    setWindowIcon(QIcon(QStringLiteral(":/JunctionModel/resource/HeatMapChart.png")));
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_QuitOnClose, false);

    // The items are marked for painting once the event that computed their colours has finished.
    connect(this, &JunctionHeatMapConfigEditior::heatMapDataUpdated, this,
            &JunctionHeatMapConfigEditior::onHeatMapDataUpdated, Qt::QueuedConnection);
    connect(mpModel, &HeatMapColorModel::updateHeatMapConfig, this,
            &JunctionHeatMapConfigEditior::onHeatMapConfigUpdated);
    // Picks the button by position, so the conflict entry has to stay last in the table of buttons
    // above.
    mIndicatorButtons.last()->hide(); // conflict intensity is not offered
    // Checked before setupConnections, so the toggle reaches no handler and the matching unit 2 is
    // set by hand on the next line.
    mpLinkUnit->setChecked(true);
    gJunctionChartConfig.heatMapUnit = 2;
    setupConnections();
    initIntervalDefaults();
}

JunctionHeatMapConfigEditior::~JunctionHeatMapConfigEditior()
{
    // The check keeps the pointer intact when it refers to another instance.
    if (gpJunctionHeatMapEditor == this)
        gpJunctionHeatMapEditor = nullptr;
}

void JunctionHeatMapConfigEditior::setupConnections()
{
    connect(mpButtons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] {
        applySelection();
        close();
    });
    connect(mpButtons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &QWidget::close);
    connect(mpModel, &QStandardItemModel::itemChanged, this, &JunctionHeatMapConfigEditior::validateIntervalEdit);
    // setControlsEnabled(false) also disables the check box and the button box. They are enabled
    // again here, as the user could otherwise neither switch the heat map back on nor confirm. The
    // buttons were disabled one by one, so enabling their box alone would not bring them back.
    connect(mpHeatMapOn, &QCheckBox::toggled, this, [this](bool checked) {
        setControlsEnabled(checked);
        mpHeatMapOn->setEnabled(true);
        mpButtons->setEnabled(true);
        for (QAbstractButton* button : mpButtons->buttons())
            button->setEnabled(true);
    });
    const QPair<QRadioButton*, int> units[] = {{mpJunctionUnit, 1}, {mpLinkUnit, 2}, {mpTurnUnit, 3}};
    for (const auto& unit : units)
        connect(unit.first, &QRadioButton::toggled, this,
                [unit = unit.second] { gJunctionChartConfig.heatMapUnit = unit; });
    // The newly checked unit button toggles last, so the unit follows it.
    connect(mpAdd, &QPushButton::clicked, this, &JunctionHeatMapConfigEditior::addInterval);
    connect(mpDelete, &QPushButton::clicked, this, &JunctionHeatMapConfigEditior::deleteInterval);
    for (QRadioButton* radio : qAsConst(mIndicatorButtons))
        connect(radio, &QRadioButton::toggled, this, &JunctionHeatMapConfigEditior::updateHeatMapDisplay);
}

void JunctionHeatMapConfigEditior::initIntervalDefaults()
{
    // Every known indicator gets one green interval, the fewest that deleteInterval leaves.
    // Existing lists are replaced, so creating the window resets the intervals in the
    // configuration.
    for (auto it = gmJunctionIndicatorNames.cbegin(); it != gmJunctionIndicatorNames.cend(); ++it) {
        HeatMapInterval interval;
        interval.index = 0;
        interval.lowerBound = 0;
        interval.upperBound = 99999999;
        interval.color = QStringLiteral("#00ff00");
        gJunctionChartConfig.heatMapIntervals.insert(it.key(), {{0, interval}});
    }
}

void JunctionHeatMapConfigEditior::updateHeatMapDisplay(bool checked)
{
    mpUnitGroup->setEnabled(true);
    for (QRadioButton* radio : {mpJunctionUnit, mpLinkUnit, mpTurnUnit})
        radio->setCheckable(true);
    // Switching indicators toggles two buttons; only the one that became checked loads its list.
    if (!checked)
        return;
    // The button is identified through sender(), so a direct call from outside a signal finds none
    // and leaves the table as it is.
    const QObject* button = sender();
    const auto it = button ? mIndicatorButtonIds.constFind(button->objectName()) : mIndicatorButtonIds.cend();
    if (it == mIndicatorButtonIds.cend())
        return;
    mpModel->currentIndicator = it.value();
    // The table shows a normalised copy; the list in the configuration changes only with an edit,
    // an addition or a deletion.
    mpModel->setIntervals(gJunctionChartConfig.heatMapIntervals.value(it.value()));
}

void JunctionHeatMapConfigEditior::applySelection()
{
    // With no button checked, the configuration keeps its former indicator.
    for (QRadioButton* radio : qAsConst(mIndicatorButtons))
        if (radio->isChecked())
            gJunctionChartConfig.heatMapIndicator = mIndicatorButtonIds.value(radio->objectName());
    gJunctionChartConfig.heatMapOn = mpHeatMapOn->isChecked();
}

void JunctionHeatMapConfigEditior::addInterval()
{
    const int indicator = mpModel->currentIndicator;
    if (indicator < 0)
        return;
    // A reference into the configuration, so the changes below take effect without a signal. An
    // indicator without a list gets an empty one.
    QMap<int, HeatMapInterval>& list = gJunctionChartConfig.heatMapIntervals[indicator];
    const int n = list.size();
    if (n >= 5) {
        KovaDialogService::instance()->information(this, gModelWords.mJunction186, tr("不可超过5个"));
        return;
    }
    if (n > 0)
        list.last().upperBound = n;
    HeatMapInterval added;
    // The count serves as key, index and lower bound. Starting from one default interval, the
    // first addition gives 0..1 and 1..MAX, the second 0..1, 1..2 and 2..MAX.
    added.index = n;
    added.lowerBound = n;
    added.upperBound = kMaxBound;
    added.color = QStringLiteral("#00ff00");
    list.insert(n, added);
    mpModel->setIntervals(list);
    // The model normalised its own copy; copying it back keeps the table and the configuration
    // equal.
    list = mpModel->intervals;
}

void JunctionHeatMapConfigEditior::deleteInterval()
{
    const int indicator = mpModel->currentIndicator;
    if (indicator < 0)
        return;
    QMap<int, HeatMapInterval>& list = gJunctionChartConfig.heatMapIntervals[indicator];
    const int n = list.size();
    if (n <= 1) {
        KovaDialogService::instance()->information(this, gModelWords.mJunction186, tr("不可少于1个"));
        return;
    }
    // Read before setIntervals, whose rebuild removes the current row. Without a current cell
    // nothing is deleted.
    const QModelIndex current = mpColorView->currentIndex();
    const int r = current.isValid() ? current.row() : -1;
    // The row is a position, so it is translated into the key at that position. Removing the
    // middle of 0..1, 1..2, 2..MAX leaves 0..2 and 2..MAX: the interval above takes over the
    // range.
    if (r >= 0 && r < n)
        list.remove(list.keys().at(r));
    mpModel->setIntervals(list);
    list = mpModel->intervals; // renumbered, bounds joined again
}

void JunctionHeatMapConfigEditior::validateIntervalEdit(QStandardItem* item)
{
    if (!item)
        return;
    // Index and value are copied out first, because updateInterval rebuilds the rows and deletes
    // this item. It must not be touched after that call.
    const QModelIndex index = item->index();
    const QVariant value = item->data(Qt::EditRole);
    // Colours come from the combo box and skip the number check.
    if (index.column() != 3) {
        const QString text = value.toString().trimmed();
        bool ok = false;
        // Indicator 4, the number of stops, takes positive fractions such as 0.5 but not 0. The
        // other indicators take whole numbers from 0 on, so 10.5 is refused there. A refused text
        // changes neither the kept list nor the configuration.
        if (mpModel->currentIndicator == 4) {
            const double number = text.toDouble(&ok);
            if (text.isEmpty() || !ok || !(number > 0)) {
                KovaDialogService::instance()->warning(this, gModelWords.mJunction186,
                                                       tr("输入时间参数异常，必须是正浮点数."));
                return;
            }
        } else {
            const int number = text.toInt(&ok);
            if (text.isEmpty() || !ok || number < 0) {
                KovaDialogService::instance()->warning(this, gModelWords.mJunction186,
                                                       tr("输入时间参数异常，必须是非负整数."));
                return;
            }
        }
    }
    mpModel->updateInterval(index, value);
}

void JunctionHeatMapConfigEditior::setControlsEnabled(bool on)
{
    // Enabling has no effect while the check box is off, so showing the window does not open the
    // settings of a heat map that is switched off. Disabling always goes through.
    if (!mpHeatMapOn->isChecked() && on)
        return;
    for (QWidget* child : findChildren<QWidget*>())
        child->setEnabled(on);
}

void JunctionHeatMapConfigEditior::showEvent(QShowEvent* event)
{
    // During an active simulation every child is disabled, OK included, so the settings can be
    // viewed but not changed.
    setControlsEnabled(!junctionSimulationActive());
    QWidget::showEvent(event);
}

void JunctionHeatMapConfigEditior::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        mpButtons->button(QDialogButtonBox::Ok)->click(); // a disabled button ignores it
}

void JunctionHeatMapConfigEditior::applyHeatMapColours()
{
    if (!gJunctionChartConfig.heatMapOn)
        return;
    {
        // The lock covers reading the results and writing the colours; the inner block releases it
        // before the signal is emitted.
        const auto lock = lockEvaluationResults();
        const int indicator = gJunctionChartConfig.heatMapIndicator;
        const QMap<int, HeatMapInterval> intervals = gJunctionChartConfig.heatMapIntervals.value(indicator);
        for (GJunction* junction : qAsConst(gmJunctions)) {
            JunctionData& data = *junction->junctionData;
            // Conflict points by their conflicts of the last interval, whatever the unit.
            if (indicator == kConflictIntensityIndicator)
                for (const auto& point : qAsConst(data.mConflictPoints))
                    if (point)
                        point->colorName = colourOf(intervals, point->conflictCount, point->colorName);
            // Only the colours of the chosen unit are refreshed; those of the other units keep
            // their last state.
            switch (gJunctionChartConfig.heatMapUnit) {
            case 1:
                data.heatMapColor = colourOf(intervals, latestValue(data.junctionResult, indicator), data.heatMapColor);
                break;
            case 2:
                // Iterates over the results and inserts into the separate colour table, so the
                // iterators stay valid. The former colour is passed along for values that no
                // interval holds.
                for (auto it = data.hApproachResults.cbegin(); it != data.hApproachResults.cend(); ++it)
                    data.hApproachColors.insert(it.key(), colourOf(intervals, latestValue(it.value(), indicator),
                                                                   data.hApproachColors.value(it.key())));
                break;
            case 3:
                for (auto it = data.hTurnResults.cbegin(); it != data.hTurnResults.cend(); ++it)
                    data.hTurnColors.insert(it.key(), colourOf(intervals, latestValue(it.value(), indicator),
                                                               data.hTurnColors.value(it.key())));
                break;
            default:
                break;
            }
        }
    }
    emit heatMapDataUpdated(gJunctionChartConfig);
}

// Runs from the event loop after applyHeatMapColours. It switches the display on for every
// junction, which is also how the items become visible again after afterSimEnd has hidden them.
void JunctionHeatMapConfigEditior::onHeatMapDataUpdated(JunctionChartConfig config)
{
    gJunctionChartConfig = config;
    for (GJunction* junction : qAsConst(gmJunctions)) {
        junction->setShowHeatMap(true);
        junction->update();
    }
}

void JunctionHeatMapConfigEditior::onHeatMapConfigUpdated(JunctionChartConfig config)
{
    gJunctionChartConfig = config;
}

// colourOf keeps an old colour when no interval matches, so colours of the previous run would
// otherwise carry over into the new one.
void JunctionHeatMapConfigEditior::beforeSimStart()
{
    for (GJunction* junction : qAsConst(gmJunctions)) {
        junction->junctionData->heatMapColor.clear();
        junction->junctionData->hApproachColors.clear();
        junction->junctionData->hTurnColors.clear();
    }
}

void JunctionHeatMapConfigEditior::afterSimEnd()
{
    if (!gJunctionChartConfig.heatMapOn)
        return;
    // Hides first, then recolours with the window's present selection. If the check box is still
    // on, the queued signal shows the items again; if it is off, applySelection turns the heat map
    // off, applyHeatMapColours returns at once and the items stay hidden.
    for (GJunction* junction : qAsConst(gmJunctions))
        junction->setShowHeatMap(false);
    applySelection();
    applyHeatMapColours();
}
