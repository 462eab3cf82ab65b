/*
 * Builds a bar chart window with a reference table of speed limits per service level beneath the
 * chart. The constructor lays the table out once as fixed labels; showDataSet then has the base
 * class draw the data and decides by the data set's title whether the table is seen. The charted
 * values are not compared with the table, so the reader does the grading.
 */
#include "VehicleDrivinfoChartView.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QLabel* centredCell(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    return label;
}
} // namespace

VehicleDrivinfoChartView::VehicleDrivinfoChartView(QWidget* parent)
    : BarChartView(tr("数据采集器图表"), QStringLiteral("FormVehicleDrivinfoChartView"), parent)
{
    mpEvaluateFrame = new QFrame(this);
    mpEvaluateFrame->setObjectName(QStringLiteral("evaluateFrame"));
    mpEvaluateFrame->setMinimumHeight(205);
    mpEvaluateFrame->setMaximumHeight(270);
    auto* column = new QVBoxLayout(mpEvaluateFrame);
    auto* strip = new QFrame(mpEvaluateFrame);
    strip->setObjectName(QStringLiteral("frame_3"));
    strip->setMinimumHeight(5);
    strip->setMaximumHeight(20);
    column->addWidget(strip);
    auto* group = new QGroupBox(tr("城市快速路基本路段服务水品分级国家标准：CJJ37-2012，城市道路工程设计规范[S]，2016"),
                                mpEvaluateFrame);
    group->setObjectName(QStringLiteral("groupBox"));
    group->setMaximumHeight(140);
    auto* grid = new QGridLayout(group);
    grid->setSpacing(0);
    grid->addWidget(centredCell(tr("服务水平") + QLatin1Char('\n') + tr("设计速度"), group), 0, 0, 2, 1);
    const QStringList levels{tr("一级"), tr("二级"), tr("三级"), tr("四级")};
    // The first three levels span both header rows. The fourth spans columns 4 and 5 of the top
    // row only, leaving room beneath it for its two flow states.
    for (int i = 0; i < 3; ++i)
        grid->addWidget(centredCell(levels.at(i), group), 0, 1 + i, 2, 1);
    grid->addWidget(centredCell(levels.at(3), group), 0, 4, 1, 2);
    grid->addWidget(centredCell(tr("饱和流"), group), 1, 4);
    grid->addWidget(centredCell(tr("强制流"), group), 1, 5);
    const QStringList rows[] = {
        {QStringLiteral("100km/h"), QStringLiteral("≥88"), QStringLiteral("≥76"), QStringLiteral("≥62"),
         QStringLiteral("≥53"), QStringLiteral("<53")},
        {QStringLiteral("80km/h"), QStringLiteral("≥72"), QStringLiteral("≥64"), QStringLiteral("≥55"),
         QStringLiteral("≥40"), QStringLiteral("<40")},
        {QStringLiteral("60km/h"), QStringLiteral("≥55"), QStringLiteral("≥50"), QStringLiteral("≥44"),
         QStringLiteral("≥30"), QStringLiteral("<30")},
    };
    // The header fills grid rows 0 and 1, so the data starts at row 2. With r = 1 and c = 3, "≥55"
    // of 80km/h lands in row 3, column 3, under "三级".
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid->addWidget(centredCell(rows[r].at(c), group), 2 + r, c);
    column->addWidget(group);
    mainLayout()->addWidget(mpEvaluateFrame, 1);
    mpEvaluateFrame->hide();
}

void VehicleDrivinfoChartView::showDataSet(const ChartDataSet& set)
{
    setDataSetAndDraw(set);
    // The panel grades speeds: it belongs to the average driving speed only.
    mpEvaluateFrame->setVisible(set.title == tr("平均行车速度"));
    show();
}
