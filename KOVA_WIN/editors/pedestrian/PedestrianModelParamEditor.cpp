/*
 * Builds a two-column form of ten number fields and moves their values to and from the pedestrian
 * manager's parameter record. The constructor creates the boxes from kParamFields, openWindow
 * fills them through ShownValue, and OK reads them back in the same order. The table,
 * mlDoubleBoxes and the first nine entries of mlShown share one index; entry 9 of mlShown is the
 * density box.
 */
#include "PedestrianModelParamEditor.h"

#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "EditorButtons.h"
#include "PedestrianModelAccess.h"
#include "PedestrianModelParam.h"
#include "PedestriansManager.h"

namespace pes = PedestrianEditorSupport;

namespace {

// The nine double fields in record order: object name, label, range, step.
struct ParamField
{
    const char* name;
    const char* label;
    double minimum;
    double maximum;
    double step;
    // The pointer to member lets the same loop index pick both the box and the field of the record
    // it belongs to.
    double PedestrianModelParam::*member;
};
// A row added here also needs larger arrays, new loop bounds and another index for the density
// box, which are fixed at 9 and 10.
const ParamField kParamFields[9] = {
    {"doubleSpinBox_maxSpeed", "最大速度(m/s)", 1, 4.5, 0.1, &PedestrianModelParam::maxSpeed},
    {"doubleSpinBox_maxAcce", "最大加速度(m/s^2)", 1, 5, 0.1, &PedestrianModelParam::maxAcce},
    {"doubleSpinBox_reachFinalTargetRadius", "终点到达标准(半径范围)(m)", 0.1, 50, 1,
     &PedestrianModelParam::reachFinalTargetRadius},
    {"doubleSpinBox_reachMiddleTargetRadius", "途径点到达标准(半径范围)(m)", 0.1, 50, 1,
     &PedestrianModelParam::reachMiddleTargetRadius},
    {"doubleSpinBox_reachTempTargetRadius", "临时点到达标准(半径范围)(m)", 0.1, 30, 1,
     &PedestrianModelParam::reachTempTargetRadius},
    {"doubleSpinBox_detectNewTargetIntervalWhenReachTemp", "临时点重新探测下一目标频次(秒)", 0.01, 300, 1,
     &PedestrianModelParam::detectNewTargetIntervalWhenReachTemp},
    {"doubleSpinBox_detectNewTargetIntervalWhenDetouring", "绕行车辆时目标点探测频次(秒)", 0.01, 100, 1,
     &PedestrianModelParam::detectNewTargetIntervalWhenDetouring},
    {"doubleSpinBox_meshSideLength", "网格大小(正方形边长)(m)", 0.1, 50, 1, &PedestrianModelParam::meshSideLength},
    {"doubleSpinBox_repulsiveForceStartStandard", "行人间排斥力起始计算距离(行人半径倍数)", 1, 100, 1,
     &PedestrianModelParam::repulsiveForceStartStandard},
};

} // namespace

PedestrianModelParamEditor::PedestrianModelParamEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PedestrianModelParamEditor"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(pes::titleBar(this, tr("行人模型参数修改")));

    auto* grid = new QGridLayout;
    // Fields run left to right, two per row: index 0 goes to row 0 with its label in column 0 and
    // its box in column 1, index 9 to row 4 with columns 3 and 4. Column 2 is left for the spacer
    // between the two halves.
    for (int i = 0; i < 10; ++i) {
        const int row = i / 2;
        const int col = i % 2 == 0 ? 0 : 3;
        QWidget* field = nullptr;
        if (i < 9) {
            auto* box = new QDoubleSpinBox(this);
            box->setObjectName(QLatin1String(kParamFields[i].name));
            box->setDecimals(2);
            box->setRange(kParamFields[i].minimum, kParamFields[i].maximum);
            box->setSingleStep(kParamFields[i].step);
            mlDoubleBoxes[size_t(i)] = box;
            field = box;
            grid->addWidget(new QLabel(tr(kParamFields[i].label), this), row, col);
        } else {
            mpDensityBox = new QSpinBox(this);
            mpDensityBox->setObjectName(QStringLiteral("spinBox_densityTooHighStandard"));
            mpDensityBox->setRange(1, 100);
            field = mpDensityBox;
            grid->addWidget(new QLabel(tr("行人发生点密度过大标准(1.5m半径人超过人数)"), this), row, col);
        }
        grid->addWidget(field, row, col + 1);
    }
    grid->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    // Row 5 holds no field and takes the spare height, so the five rows above stay together at the
    // top.
    grid->setRowStretch(5, 1);
    column->addLayout(grid, 1);

    auto* buttonBar = new QFrame(this);
    buttonBar->setFrameShape(QFrame::StyledPanel);
    auto* buttons = new QHBoxLayout(buttonBar);
    buttons->addStretch();
    auto* ok = new QPushButton(pes::text(pes::Ok), buttonBar);
    ok->setObjectName(QStringLiteral("okPushButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(pes::text(pes::Cancel), buttonBar);
    cancel->setObjectName(QStringLiteral("cancelPushButton"));
    cancel->setAutoDefault(false);
    buttons->addWidget(EditorButtons::okCancel(buttonBar, ok, cancel));
    column->addWidget(buttonBar);
    // Binds the two on_..._clicked slots by object name, so the buttons must exist and be named
    // before this call.
    QMetaObject::connectSlotsByName(this);

    // setWindowFlags hides a widget that is already visible, so it belongs here, before the dialog
    // is first shown.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setWindowTitle(pes::text(pes::ModelParamTitle));
    resize(700, 259);
}

PedestrianModelParamEditor::~PedestrianModelParamEditor() = default;

int PedestrianModelParamEditor::openWindow()
{
    // Without a manager the dialog still opens, but the boxes are not refreshed, and OK then
    // stores nothing.
    if (PedestriansManager* manager = PedestrianModelAccess::manager()) {
        const PedestrianModelParam param = manager->getPedestrianModelParam();
        // The boxes round to two decimals: a stored 1.337 shows as 1.34 and comes back as 1.337 if
        // left alone.
        for (size_t i = 0; i < mlDoubleBoxes.size(); ++i)
            mlShown[i].show(mlDoubleBoxes[i], param.*kParamFields[i].member);
        mlShown[9].show(mpDensityBox, param.densityTooHighStandard);
    }
    return exec();
}

void PedestrianModelParamEditor::on_okPushButton_clicked()
{
    if (pes::refusedDuringRun(this)) {
        reject();
        return;
    }
    if (PedestriansManager* manager = PedestrianModelAccess::manager()) {
        // The record starts from its defaults and not from the manager's current values. A
        // parameter that gets no field in this dialog would therefore be reset to its default by
        // each OK.
        PedestrianModelParam param;
        for (size_t i = 0; i < mlDoubleBoxes.size(); ++i)
            param.*kParamFields[i].member = mlShown[i].value();
        param.densityTooHighStandard = int(std::lround(mlShown[9].value()));
        manager->setPedestrianModelParam(param);
    }
    accept();
}

void PedestrianModelParamEditor::on_cancelPushButton_clicked()
{
    reject();
}
