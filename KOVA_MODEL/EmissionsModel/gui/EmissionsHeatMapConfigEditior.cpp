/*
 * Builds the heat-map form and moves values between its controls and the shared
 * emissionsState().heatMap. Showing the window loads the stored settings and then applies the
 * restrictions of a paused run. OK and the end of a run take the opposite path: the controls are
 * stored and the evaluated areas redraw their maps. The legend is painted from the stored
 * settings, not from the controls, so an edited colour range shows there only after it has been
 * stored.
 */
#include "EmissionsHeatMapConfigEditior.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>

#include "EmissionsSettings.h"
#include "EmissionsState.h"
#include "GEvaluateArea.h"
#include "HeatMapPicture.h"
#include "KOVA_MODEL_Words.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "SimuInterface.h"

namespace {
QFrame* sunkenLine(QWidget* parent, const char* name, QFrame::Shape shape)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
} // namespace

EmissionsHeatMapConfigEditior::EmissionsHeatMapConfigEditior(QWidget* parent)
    : EmissionsConfigWindow(QStringLiteral("HeatMapConfigEditiorUI"), gModelWords.mEmissions111,
                            QStringLiteral(":/EmissionsModel/resource/heatMap.png"), parent)
{
    resize(484, 300);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    mpOpen = new QCheckBox(tr("开启热力图"), this);
    mpOpen->setObjectName(QStringLiteral("checkBoxHeatMap"));
    grid->addWidget(mpOpen, 0, 0);
    grid->addWidget(sunkenLine(this, "line_2", QFrame::VLine), 0, 1);
    auto* refreshLabel = new QLabel(tr("绘图更新频率(次/仿真ms):"), this);
    refreshLabel->setObjectName(QStringLiteral("label_6"));
    grid->addWidget(refreshLabel, 0, 2);
    mpRefresh = new QSpinBox(this);
    mpRefresh->setObjectName(QStringLiteral("sBoxRefreshRate"));
    mpRefresh->setMinimumWidth(100);
    mpRefresh->setRange(1000, 100000);
    mpRefresh->setValue(50000);
    grid->addWidget(mpRefresh, 0, 3);
    grid->addWidget(sunkenLine(this, "line", QFrame::HLine), 3, 0, 1, 4);

    mpMode = new QGroupBox(tr("模式"), this);
    mpMode->setObjectName(QStringLiteral("gBoxMode"));
    auto* modeGrid = new QGridLayout(mpMode);
    // Radio buttons with the same parent exclude one another, so the mode pair and the gas buttons
    // need separate group boxes to be independent choices.
    mpRealTime = new QRadioButton(tr("仿真实时生成"), mpMode);
    mpRealTime->setObjectName(QStringLiteral("rbtnRealTime"));
    mpRealTime->setChecked(true);
    mpAtEnd = new QRadioButton(tr("仿真结束生成"), mpMode);
    mpAtEnd->setObjectName(QStringLiteral("rbtnsimEnd"));
    modeGrid->addWidget(mpRealTime, 0, 0);
    modeGrid->addWidget(mpAtEnd, 1, 0);
    grid->addWidget(mpMode, 4, 0);

    mpConfig = new QGroupBox(tr("热力参数"), this);
    mpConfig->setObjectName(QStringLiteral("gBoxConfig"));
    auto* configGrid = new QGridLayout(mpConfig);
    auto* radiusLabel = new QLabel(tr("热点半径(px)"), mpConfig);
    radiusLabel->setObjectName(QStringLiteral("label_2"));
    mpRadius = new QSpinBox(mpConfig);
    mpRadius->setObjectName(QStringLiteral("sBoxRadius"));
    mpRadius->setRange(1, 999);
    mpRadius->setValue(25);
    configGrid->addWidget(radiusLabel, 0, 0);
    configGrid->addWidget(mpRadius, 0, 1);
    auto* maxLabel = new QLabel(tr("最大色阶排放量(g)"), mpConfig);
    maxLabel->setObjectName(QStringLiteral("label_4"));
    mpMax = new QDoubleSpinBox(mpConfig);
    mpMax->setObjectName(QStringLiteral("dsBoxMaxHeat"));
    mpMax->setDecimals(2);
    mpMax->setRange(0, 999999999);
    mpMax->setValue(2000);
    configGrid->addWidget(maxLabel, 3, 0);
    configGrid->addWidget(mpMax, 3, 1);
    auto* minLabel = new QLabel(tr("最小色阶排放量(g)"), mpConfig);
    minLabel->setObjectName(QStringLiteral("label_3"));
    mpMin = new QDoubleSpinBox(mpConfig);
    mpMin->setObjectName(QStringLiteral("dsBoxMinHeat"));
    mpMin->setDecimals(2);
    mpMin->setRange(0, 999999999);
    configGrid->addWidget(minLabel, 4, 0);
    configGrid->addWidget(mpMin, 4, 1);
    // Spans rows 4 and 5, so that it stands beside both the mode box in row 4 and the gas box in
    // row 5.
    grid->addWidget(mpConfig, 4, 2, 2, 1);

    // This box stays empty and only reserves space. paintEvent() draws the legend on the window
    // itself at the box's position.
    mpColor = new QGroupBox(tr("热力单位图"), this);
    mpColor->setObjectName(QStringLiteral("gBoxColor"));
    mpColor->setMinimumSize(90, 120);
    grid->addWidget(mpColor, 4, 3, 2, 1);

    mpGasBox = new QGroupBox(tr("显示尾气排放物"), this);
    mpGasBox->setObjectName(QStringLiteral("gBoxSelectGas"));
    auto* gasGrid = new QGridLayout(mpGasBox);
    for (int g = 0; g < glEmissionGases.size(); ++g) {
        auto* button = new QRadioButton(glEmissionGases.at(g), mpGasBox);
        // Dots are replaced to keep the object name a plain identifier; a gas called "PM2.5" would
        // give "rbtnPM2_5".
        button->setObjectName(QStringLiteral("rbtn") +
                              QString(glEmissionGases.at(g)).replace(QLatin1Char('.'), QLatin1Char('_')));
        button->setChecked(glEmissionGases.at(g) == QLatin1String("CO2"));
        gasGrid->addWidget(button, g, 0);
        mGasButtons.append(button);
    }
    grid->addWidget(mpGasBox, 5, 0);
    grid->addWidget(makeButtons(), 6, 1, 1, 3);

    // Matches the unchecked mpOpen. mpMax and mpMin are disabled in their own right as well as
    // through mpConfig, so enabling the group box alone does not bring them back.
    for (QWidget* w : {static_cast<QWidget*>(mpRefresh), static_cast<QWidget*>(mpMode), static_cast<QWidget*>(mpConfig),
                       static_cast<QWidget*>(mpColor), static_cast<QWidget*>(mpGasBox), static_cast<QWidget*>(mpMax),
                       static_cast<QWidget*>(mpMin)})
        w->setEnabled(false);
    connect(mpOpen, &QCheckBox::toggled, this, &EmissionsHeatMapConfigEditior::enableControls);
}

// Follows the check box, and is also called directly by showEvent(). mpMin and mpMax need an
// explicit enable because the constructor disabled them individually; after that they follow their
// group box, which is why there is no matching disable for them. mpColor is left out, as it holds
// no controls.
void EmissionsHeatMapConfigEditior::enableControls(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(mpRefresh), static_cast<QWidget*>(mpMode), static_cast<QWidget*>(mpConfig),
                       static_cast<QWidget*>(mpGasBox)})
        w->setEnabled(on);
    if (on) {
        mpMin->setEnabled(true);
        mpMax->setEnabled(true);
    }
}

void EmissionsHeatMapConfigEditior::showEvent(QShowEvent* event)
{
    EmissionsConfigWindow::showEvent(event);
    const EmissionsHeatMapConfig& config = emissionsState().heatMap;
    mpOpen->setChecked(config.isOpen);
    // setChecked() emits toggled only when the state changes, so the enabling is repeated here for
    // the case where the box already had the stored value.
    enableControls(config.isOpen);
    // The spin boxes clamp what they are given. A stored period of 200000 would show as 100000,
    // and OK would then store 100000.
    mpRefresh->setValue(config.refreshRate);
    (config.mode != 0 ? mpAtEnd : mpRealTime)->setChecked(true);
    // An unknown gas name gives -1 and leaves the previously checked button as it is; pressing OK
    // would then store that button's gas.
    const int gas = glEmissionGases.indexOf(config.gasType);
    if (gas >= 0)
        mGasButtons.at(gas)->setChecked(true);
    mpRadius->setValue(config.radius);
    mpMax->setValue(config.colorMaxValue);
    mpMin->setValue(config.colorMinValue);
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    if (simu && simu->isPausing()) {
        // During a paused run the maps cannot be switched nor their mode changed.
        mpOpen->setEnabled(false);
        if (mpOpen->isChecked()) {
            for (QWidget* w :
                 {static_cast<QWidget*>(mpRefresh), static_cast<QWidget*>(mpConfig), static_cast<QWidget*>(mpGasBox),
                  static_cast<QWidget*>(mpMin), static_cast<QWidget*>(mpMax)})
                w->setEnabled(true);
            // enableControls() above has just enabled the mode box along with the rest, so it has
            // to be switched off again after that call.
            mpMode->setEnabled(false);
        }
    } else {
        // Undoes the lock that an earlier showing during a pause may have left, since the window
        // object is reused.
        mpOpen->setEnabled(true);
        if (mpOpen->isChecked())
            mpMode->setEnabled(true);
    }
}

// Copies every control into the shared settings without checking them against each other. The gas
// loop relies on button g standing for glEmissionGases.at(g), the order in which the constructor
// appended them. If no button were checked, the stored gas would remain.
void EmissionsHeatMapConfigEditior::storeControls()
{
    EmissionsHeatMapConfig& config = emissionsState().heatMap;
    config.isOpen = mpOpen->isChecked();
    for (int g = 0; g < mGasButtons.size(); ++g)
        if (mGasButtons.at(g)->isChecked()) {
            config.gasType = glEmissionGases.at(g);
            break;
        }
    // Only two modes are written: 0 for drawing during the run and 1 for drawing at its end.
    // showEvent() treats any non-zero value as the latter.
    config.mode = mpRealTime->isChecked() ? 0 : 1;
    config.radius = mpRadius->value();
    config.refreshRate = mpRefresh->value();
    config.colorMinValue = mpMin->value();
    config.colorMaxValue = mpMax->value();
}

// Skips null entries and areas that have no evaluation yet. qAsConst keeps the range loop from
// detaching, and so copying, a shared Qt container.
void EmissionsHeatMapConfigEditior::refreshEvaluatedAreas()
{
    for (GEvaluateArea* area : qAsConst(emissionsState().areas))
        if (area && area->evaluated())
            area->refreshHeatMap();
}

void EmissionsHeatMapConfigEditior::accept()
{
    // Stored before the redraw, which takes no arguments, so that anything reading the shared
    // settings meanwhile finds the new values.
    storeControls();
    refreshEvaluatedAreas();
    close();
}

void EmissionsHeatMapConfigEditior::afterSimEnd()
{
    // Tests the stored switch rather than the check box, so a tick that was never confirmed does
    // not start a redraw.
    if (!emissionsState().heatMap.isOpen)
        return;
    storeControls();
    refreshEvaluatedAreas();
}

QStringList EmissionsHeatMapConfigEditior::legendTexts()
{
    return heatLegendTexts(emissionsState().heatMap);
}

void EmissionsHeatMapConfigEditior::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so the legend lies on top of the window's background.
    EmissionsConfigWindow::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // mpColor is a direct child of this window, so its pos() is already in the coordinates the
    // painter uses.
    const QPoint at = mpColor->pos();
    const QRect contents = mpColor->contentsRect();
    const int w = contents.width();
    const int h = contents.height();
    // The bar is placed in proportion to the box. With the box at (300, 100) and contents of 100
    // by 200, its corners are (310, 160) and (335, 300), and the x value handed to
    // paintHeatLegend() is 310 + 33 = 343, which is 8 pixels to the right of the bar.
    const QRect bar(QPoint(at.x() + int(0.1 * w), at.y() + int(0.3 * h)),
                    QPoint(at.x() + int(0.1 * w) + w / 4, at.y() + h));
    painter.setFont(font());
    paintHeatLegend(painter, bar, bar.left() + w / 3, legendTexts());
}
