/*
 * Builds one settings window for either the line or the bar live chart and keeps its choices in
 * the shared gJunctionChartConfig. The kind given at construction picks texts, sizes and, through
 * small accessors returning references, the half of the configuration that is read and written.
 * The open box and the dimension buttons write there as soon as they are toggled, while the
 * indicators are gathered only in saveToConfig(). OK also has the chart window rebuild and stores
 * the settings with the network. Each close ends by loading the widgets back from the
 * configuration.
 */
#include "JunctionChartConfigEditor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QtDebug>

#include "JunctionChartConfig.h"
#include "JunctionFormWidgets.h"
#include "JunctionRealTimeChartWidget.h"
#include "JunctionRecords.h"
#include "JunctionSqlOperate.h"
#include "KOVA_MODEL_Words.h"
#include "KovaDialogService.h"

JunctionChartConfigEditor::JunctionChartConfigEditor(Kind kind, QWidget* parent) : QWidget(parent), mKind(kind)
{
    const bool line = kind == LineCharts;
    setObjectName(line ? QStringLiteral("JunctionLineChartConfigEditiorUI")
                       : QStringLiteral("JunctionBarChartConfigEditiorUI"));
    resize(line ? 398 : 421, line ? 350 : 357);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    mpOpen = new QCheckBox(line ? tr("开启折线图") : tr("开启柱状图"), this);
    mpOpen->setObjectName(line ? QStringLiteral("isLineOpen") : QStringLiteral("isBarOpen"));
    grid->addWidget(mpOpen, 0, 0);
    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("line"));
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    grid->addWidget(separator, 0, 1);

    auto* indicatorGroup = new QGroupBox(tr("选择评价指标"), this);
    indicatorGroup->setObjectName(QStringLiteral("groupBox"));
    // Starts disabled because the open box starts unchecked; setControlsEnabled() releases it once
    // the chart is switched on.
    indicatorGroup->setEnabled(false);
    auto* form = new QFormLayout(indicatorGroup);
    struct Box
    {
        const char* objectName;
        const char* text;
        int indicator;
    };
    // Rows in the form's order; checked ones are stored as 1, 2, 4, 8, 3.
    const Box boxes[] = {{"boxPassVolume", "流量", 1},
                         {"boxMaxQueueMeter", "平均最大排队长度", 2},
                         {"boxCarDelayPerVeh", "车均延误时间", 3},
                         {"boxStopsPerVeh", "平均停车次数", 4},
                         {"boxSpeedPerVeh", "平均行程车速", 8}};
    // Looks a box up by its stored number, so that the list below can have another order than the
    // form rows.
    QHash<int, QCheckBox*> byIndicator;
    for (const Box& box : boxes) {
        auto* check = new QCheckBox(tr(box.text), indicatorGroup);
        check->setObjectName(QLatin1String(box.objectName));
        form->addRow(check);
        byIndicator.insert(box.indicator, check);
    }
    // saveToConfig() walks the list in this order: with volume (1), delay (3) and speed (8)
    // checked it stores 1, 8, 3, not the order seen on screen.
    for (int indicator : {1, 2, 4, 8, 3})
        mIndicatorBoxes.append({byIndicator.value(indicator), indicator});
    grid->addWidget(indicatorGroup, 1, 0);

    auto* dimensionGroup = new QGroupBox(tr("选择评价维度"), this);
    dimensionGroup->setObjectName(QStringLiteral("groupBox_2"));
    if (line)
        dimensionGroup->setEnabled(false);
    // The group has no layout, so the buttons are placed by hand: at y 30, 70 and 110 for the line
    // charts, 30, 50 and 70 for the bar charts.
    const int step = line ? 40 : 20;
    mpJunction = new QRadioButton(tr("节点"), dimensionGroup);
    mpJunction->setObjectName(QStringLiteral("radioJunction"));
    mpJunction->setGeometry(10, 30, 47, 19);
    // Checked before the signals are connected below, so building the window does not write a
    // dimension.
    mpJunction->setChecked(true);
    mpLink = new QRadioButton(tr("路段"), dimensionGroup);
    mpLink->setObjectName(QStringLiteral("radioLink"));
    mpLink->setGeometry(10, 30 + step, 47, 19);
    mpTurn = new QRadioButton(tr("流向"), dimensionGroup);
    mpTurn->setObjectName(QStringLiteral("radioTurn"));
    mpTurn->setGeometry(10, 30 + 2 * step, 47, 19);
    grid->addWidget(dimensionGroup, 1, 1);

    mpButtons = junctionOkCancelButtons(this);
    grid->addWidget(mpButtons, 2, 1);

    setWindowTitle(line ? tr("实时折线图参数") : tr("实时柱状图参数"));
    setWindowIcon(QIcon(line ? QStringLiteral(":/JunctionModel/resource/LineChart.png")
                             : QStringLiteral(":/JunctionModel/resource/BarChart.png")));
    setWindowModality(Qt::ApplicationModal);
    // A window without parent would otherwise count as a main window, and closing it last could
    // end the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    connect(mpButtons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &JunctionChartConfigEditor::onOkClicked);
    connect(mpButtons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &JunctionChartConfigEditor::onCancelClicked);
    connect(mpOpen, &QCheckBox::toggled, this, &JunctionChartConfigEditor::onOpenToggled);
    for (QRadioButton* radio : {mpJunction, mpLink, mpTurn})
        connect(radio, &QRadioButton::toggled, this, &JunctionChartConfigEditor::onEvaluationTypeChanged);
}

bool& JunctionChartConfigEditor::on() const
{
    // Returns a reference into the global configuration, which is why const accessors like this
    // one can stand on the left of an assignment.
    return mKind == LineCharts ? gJunctionChartConfig.lineChartOn : gJunctionChartConfig.barChartOn;
}

QList<int>& JunctionChartConfigEditor::indicators() const
{
    return mKind == LineCharts ? gJunctionChartConfig.lineChartIndicators : gJunctionChartConfig.barChartIndicators;
}

int& JunctionChartConfigEditor::dimension() const
{
    return mKind == LineCharts ? gJunctionChartConfig.lineChartDimension : gJunctionChartConfig.barChartDimension;
}

bool JunctionChartConfigEditor::otherOn() const
{
    return mKind == LineCharts ? gJunctionChartConfig.barChartOn : gJunctionChartConfig.lineChartOn;
}

void JunctionChartConfigEditor::saveToConfig()
{
    // The flag must be written first, since the condition below reads it back. With the chart off,
    // the indicator list stays empty whatever boxes are checked.
    on() = mpOpen->isChecked();
    indicators().clear();
    if (on())
        for (const auto& box : qAsConst(mIndicatorBoxes))
            if (box.first->isChecked())
                indicators().append(box.second);
}

void JunctionChartConfigEditor::loadFromConfig()
{
    // Without the block, setChecked() would run onOpenToggled(), which writes the flag, switches
    // the controls and may open a message. The indicator boxes have no slot connected and need no
    // block.
    mpOpen->blockSignals(true);
    mpOpen->setChecked(on());
    mpOpen->blockSignals(false);
    for (const auto& box : qAsConst(mIndicatorBoxes))
        box.first->setChecked(indicators().contains(box.second));
}

void JunctionChartConfigEditor::setControlsEnabled(bool enabled)
{
    // A request to enable is dropped while the open box is unchecked, so showing the window does
    // not release the indicators of a chart that is off. Disabling has no such condition.
    if (!mpOpen->isChecked() && enabled)
        return;
    // The search is recursive: it also reaches the open box, the button box and the single buttons
    // in it.
    for (QWidget* child : findChildren<QWidget*>())
        child->setEnabled(enabled);
}

void JunctionChartConfigEditor::onOkClicked()
{
    saveToConfig();
    // Kept with the network, as the evaluation settings are: it opens with these charts.
    const auto keep = [] {
        // Does nothing when there is no storage object. A failed write is only logged, so the
        // settings still hold for this session.
        if (gpJunctionSqlOperate && !gpJunctionSqlOperate->saveCommonValue(QLatin1String(kLiveChartsKey),
                                                                           liveChartsText(gJunctionChartConfig)))
            qWarning().noquote() << "The live chart settings could not be stored:"
                                 << gpJunctionSqlOperate->lastError();
    };
    // saveToConfig() has just refilled the list, so an entry here means that the chart is on and
    // at least one box is checked.
    if (!indicators().isEmpty()) {
        if (on()) {
            // The kind is recorded before the chart window is told to rebuild, so the
            // configuration is complete by then.
            gJunctionChartConfig.chartKind = mKind;
            if (gpJunctionRealTimeChartWidget)
                gpJunctionRealTimeChartWidget->updateChartLayerout();
        }
        keep();
        close();
        return;
    }
    const QString text = tr("评价指标不可为空，请勾选评价指标");
    if (mKind == LineCharts)
        KovaDialogService::instance()->warning(this, gModelWords.mJunction186, text);
    else
        KovaDialogService::instance()->information(this, tr("提示"), text);
    // If the box was checked, this runs onOpenToggled(), which clears the flag and disables the
    // other controls. If it was already unchecked no signal comes, and the assignment below holds
    // the flag at false.
    mpOpen->setChecked(false);
    on() = false;
    // The window stays open here, but the switched-off state is stored all the same.
    keep();
}

void JunctionChartConfigEditor::onCancelClicked()
{
    saveToConfig();
    close();
}

void JunctionChartConfigEditor::onOpenToggled(bool checked)
{
    // Written at once, not on OK, because the other window's otherOn() reads this flag.
    on() = checked;
    if (checked && otherOn()) {
        // Enters this slot again with false: the inner call clears the flag and sets the controls
        // for a chart that is off. Only then does the message appear.
        mpOpen->setChecked(false);
        if (mKind == LineCharts)
            KovaDialogService::instance()->warning(this, gModelWords.mJunction186,
                                                   tr("已选择柱状图，不可再勾选折线图"));
        else
            KovaDialogService::instance()->information(this, tr("提示"), tr("已选择折线图，不可再勾选柱状图"));
        on() = false;
        return;
    }
    setControlsEnabled(checked);
    // setControlsEnabled(false) has disabled these too. They are released again so that the user
    // can switch the chart back on or leave the window.
    mpOpen->setEnabled(true);
    mpButtons->setEnabled(true);
    // Each button was disabled in its own right, so enabling the box around them is not enough.
    for (QAbstractButton* button : mpButtons->buttons())
        button->setEnabled(true);
}

void JunctionChartConfigEditor::onEvaluationTypeChanged()
{
    // One change of choice emits toggled twice, from the button going off and from the one coming
    // on. Reading the button states instead of the argument gives the same number both times.
    if (mpJunction->isChecked())
        dimension() = 1;
    else if (mpLink->isChecked())
        dimension() = 2;
    else if (mpTurn->isChecked())
        dimension() = 3;
}

void JunctionChartConfigEditor::keyPressEvent(QKeyEvent* event)
{
    // During a simulation showEvent() has disabled OK, and Enter then does nothing.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        mpButtons->button(QDialogButtonBox::Ok)->isEnabled())
        mpButtons->button(QDialogButtonBox::Ok)->click();
}

void JunctionChartConfigEditor::showEvent(QShowEvent* event)
{
    setControlsEnabled(!junctionSimulationActive());
    QWidget::showEvent(event);
}

void JunctionChartConfigEditor::closeEvent(QCloseEvent* event)
{
    // The kinds are 1 and 2, so 0 stands for neither chart.
    if (!gJunctionChartConfig.lineChartOn && !gJunctionChartConfig.barChartOn)
        gJunctionChartConfig.chartKind = 0;
    // Puts the indicator boxes back to the stored list: boxes checked and then left by the title
    // bar are unchecked again at the next opening.
    loadFromConfig();
    QWidget::closeEvent(event);
}
