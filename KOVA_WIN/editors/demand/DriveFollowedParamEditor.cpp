/*
 * Edits the parameters of four car-following models through one shared grid of twelve label and
 * field pairs. openWindow() copies the open network's settings into working members; pageFields()
 * maps the current model and vehicle class to pointers into them, fillUi() shows those values and
 * fillObject() reads them back. Labels, ranges, counts and pointers are matched only by position,
 * so a change to one list needs the same change in the others. A switch of model or class must
 * store the old page before the current model or class changes. save() checks the page and hands
 * all sets to one write.
 */
#include "DriveFollowedParamEditor.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include "DemandUi.h"
#include "DriveFollowedModelHelp.h"
#include "EditorBoxes.h"
#include "EditorButtons.h"
#include "GRoadWorkZone.h"
#include "KovaSimuGlobals.h"
#include "Net.h"
#include "NetworkRunSettings.h"
#include "NetworkSettings.h"

namespace {

constexpr int kFollowFieldCount = 12;
constexpr int kFollowUnbounded = 1677215;

// Both lists are indexed by grid position and need as many entries as mvCount gives for the model,
// because displayPage() reads them with at().
struct PageLabels
{
    QList<const char*> texts;
    QList<bool> editable;
};

// Label texts and editable positions per model, as the pages show them.
const PageLabels& pageLabels(int model)
{
    // QT_TRANSLATE_NOOP only marks the texts. displayPage() translates them with the class's tr(),
    // so the context named here has to stay the class name.
    static const PageLabels idm{{QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "最大加速度(m/s2)"),
                                 QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "期望减速度(m/s2)"),
                                 QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "安全时距(s)"),
                                 QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "停车距离(m)"), "α", "β"},
                                {false, false, true, true, true, true}};
    static const PageLabels ovm{{QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "车辆安全间距(m)"),
                                 QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "灵敏度系数(/s)")},
                                {true, true}};
    static const PageLabels w74{{QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "期望停车间距固定项 AXAdd"),
                                 QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "期望停车间距随机波动系数 AXMult"),
                                 QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "期望跟驰距离固定项 BXAdd"),
                                 QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "期望跟驰距离随机波动系数 BXMult"),
                                 QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "期望间距固定项 EXAdd"),
                                 QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "期望间距随机波动系数 EXMult"),
                                 QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "最小跟驰速度差固定项 OPDVAdd"),
                                 QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "最小跟驰速度差随机波动系数 OPDVMult"),
                                 "CX",
                                 QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "跟驰加减速度随机波动系数 BNULLMult"),
                                 QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "最大加速度固定项 BMAXadd"),
                                 QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "最大减速度固定项 BMINadd")},
                                {true, false, true, true, false, false, false, false, false, false, false, false}};
    // CC4, the fifth position, is locked because doSyncNegative() fills it from CC5.
    static const PageLabels w99{
        {QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "平均停车间距 CC0(m)"),
         QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "期望车头时距 CC1(s)"),
         QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "跟驰间距随机震荡 CC2(m)"),
         QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "跟驰时距阈值 CC3(s)"),
         QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "跟驰速度差阈值 CC4(m/s2)"),
         QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "跟驰速度差阈值 CC5(m/s2)"),
         QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "跟驰速度随距离震荡 CC6"),
         QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "跟驰加减速度随机波动系数 BNULLmult(m/s2)"),
         QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "最大加速度固定项 BMAXadd(m/s2)"),
         QT_TRANSLATE_NOOP("DriveFollowedParamEditor", "最大减速度固定项 BMINadd(m/s2)")},
        {true, true, true, true, false, true, true, false, false, false}};
    switch (model) {
    case 1:
        return ovm;
    case 2:
        return w74;
    case 3:
        return w99;
    default:
        return idm;
    }
}

} // namespace

DriveFollowedParamEditor::DriveFollowedParamEditor(QWidget* parent) : QMainWindow(parent)
{
    // Without a parent this is a separate window that Qt does not delete with the editor, so the
    // destructor does it.
    mpHelp = new DriveFollowedModelHelp(nullptr);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("FormDriveFollowedParamEditor"));
    auto* layout = new QVBoxLayout(central);
    auto* heading = new QLabel(tr("跟驰模型参数设置"), central);
    heading->setObjectName(QStringLiteral("label"));
    heading->setFont(QFont(QStringLiteral("黑体"), 11));
    layout->addWidget(heading);
    auto* classes = new QHBoxLayout();
    mpMotor = new QRadioButton(tr("机动车模型"), central);
    mpMotor->setObjectName(QStringLiteral("rbtnMotor"));
    mpMotor->setChecked(true);
    mpNonMotor = new QRadioButton(tr("非机动车模型"), central);
    mpNonMotor->setObjectName(QStringLiteral("rbtnNonMotor"));
    mpIsOpt = new QRadioButton(tr("是否优化"), central);
    mpIsOpt->setObjectName(QStringLiteral("rbtnIsOpt"));
    // Radio buttons with the same parent exclude each other. This one must stay out of the motor
    // and non-motor pair, or checking it would uncheck the vehicle class.
    mpIsOpt->setAutoExclusive(false);
    classes->addWidget(mpMotor);
    classes->addWidget(mpNonMotor);
    classes->addWidget(mpIsOpt);
    layout->addLayout(classes);
    auto* modelRow = new QHBoxLayout();
    auto* modelLabel = new QLabel(tr("模型选择："), central);
    modelLabel->setObjectName(QStringLiteral("label_6"));
    modelRow->addWidget(modelLabel);
    mpModel = new QComboBox(central);
    mpModel->setObjectName(QStringLiteral("cbFollowModelChoose"));
    mpModel->addItems(
        {QStringLiteral("IDM"), QStringLiteral("OVM"), QStringLiteral("Wiedemann74"), QStringLiteral("Wiedemann99")});
    modelRow->addWidget(mpModel);
    mpHelpButton = new QToolButton(central);
    mpHelpButton->setObjectName(QStringLiteral("tbnHelp"));
    mpHelpButton->setText(QStringLiteral("?"));
    mpHelpButton->setFont(QFont(QStringLiteral("Calibri")));
    modelRow->addWidget(mpHelpButton);
    layout->addLayout(modelRow);
    auto* grid = new QGridLayout();
    // Object names count from 1 but the lists from 0, so le6 is mlEdit[5].
    for (int k = 1; k <= kFollowFieldCount; ++k) {
        auto* label = new QLabel(central);
        label->setObjectName(QStringLiteral("lbl%1").arg(k));
        auto* edit = new QLineEdit(central);
        edit->setObjectName(QStringLiteral("le%1").arg(k));
        grid->addWidget(label, k - 1, 0);
        grid->addWidget(edit, k - 1, 1);
        mlLabel << label;
        mlEdit << edit;
    }
    mlEdit[0]->setEnabled(false);
    mlEdit[1]->setEnabled(false);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    mpSave = new QPushButton(tr("确定"), central);
    mpSave->setObjectName(QStringLiteral("btnSave"));
    mpCancel = new QPushButton(tr("取消"), central);
    mpCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(EditorButtons::okCancel(central, mpSave, mpCancel));
    layout->addLayout(buttons);
    setCentralWidget(central);

    resize(DemandUi::scaled(354), DemandUi::scaled(364));
    setWindowTitle(tr("跟驰模型参数"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));

    connect(mpMotor, &QRadioButton::clicked, this, &DriveFollowedParamEditor::doRbtnClicked);
    connect(mpNonMotor, &QRadioButton::clicked, this, &DriveFollowedParamEditor::doRbtnClicked);
    connect(mpIsOpt, &QRadioButton::clicked, this, &DriveFollowedParamEditor::doRbtnIsOptClicked);
    connect(mpModel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DriveFollowedParamEditor::doModelChange);
    // The model is read at the click, so the picture fits the page shown then. While the help is
    // open a click only closes it, even if the model has changed since.
    connect(mpHelpButton, &QToolButton::clicked, this, [this] { mpHelp->toggleHelp(mCurrentModel); });
    // On the Wiedemann 99 page this field holds CC5; with another current model the slot returns
    // at once.
    connect(mlEdit[5], &QLineEdit::textChanged, this, &DriveFollowedParamEditor::doSyncNegative);
    connect(mpSave, &QPushButton::clicked, this, &DriveFollowedParamEditor::save);
    connect(mpCancel, &QPushButton::clicked, this, &DriveFollowedParamEditor::closeWindow);

    // The validators need the twelve fields made above. The counts must be filled before the first
    // displayPage(), which would otherwise leave the motor page without labels.
    setBitValidator();
    initDriveFollowedParamRange();
    initIndexToNum();
    mpIsOpt->hide();
    // The OVM entry is disabled, not removed, so that the entries after it keep box indexes 2 and
    // 3, which serve directly as model indexes.
    if (auto* items = qobject_cast<QStandardItemModel*>(mpModel->model()))
        if (QStandardItem* ovm = items->item(1))
            ovm->setEnabled(false);
}

DriveFollowedParamEditor::~DriveFollowedParamEditor()
{
    delete mpHelp;
}

void DriveFollowedParamEditor::setBitValidator()
{
    // One typing limit serves all twelve fields; the bounds of the single parameters are tested by
    // checkPartParamRange() on OK.
    for (QLineEdit* edit : qAsConst(mlEdit))
        setDoubleValidator(edit, -9, 99, 2);
}

void DriveFollowedParamEditor::setDoubleValidator(QLineEdit* edit, double bottom, double top, int decimals)
{
    // The field is the validator's parent and deletes it. Standard notation keeps exponent input
    // such as 1e1 out.
    auto* validator = new QDoubleValidator(bottom, top, decimals, edit);
    validator->setNotation(QDoubleValidator::StandardNotation);
    edit->setValidator(validator);
}

void DriveFollowedParamEditor::initDriveFollowedParamRange()
{
    using R = QPair<double, double>;
    const R any(0, 99);
    // Admits negative values too, which CC4 needs as the negative of CC5.
    const R free(-99, 99);
    // Rows follow the model index and pairs follow the order of pageFields(). In the Wiedemann 99
    // row the fourth pair belongs to CC3 and accepts -10 to -2, bounds included.
    mvRange = {
        {any, any, any, any, any, any},
        {any, R(0, 20)},
        {R(0.5, 2.5), any, R(1.5, 4.5), any, R(0.5, 2.5), any, R(0.5, 2.5), any, R(20, 80), free, free, free},
        {R(0.5, 2.5), R(0.2, 2.0), R(2.0, 8.0), R(-10, -2), free, R(0.05, 2.0), R(0, 20), free, free, free},
    };
}

void DriveFollowedParamEditor::initIndexToNum()
{
    // Each count must equal the length of that model's label, range and pointer lists.
    mvCount = {6, 2, 12, 10};
}

// Tells whose values the fields hold, which can differ from the checked radio button: inside
// doRbtnClicked() the new button is already checked while the fields still show the old class.
bool DriveFollowedParamEditor::isMotor() const
{
    return mCurrentClass == QLatin1String("rbtnMotor");
}

// Non-motor vehicles have a single set with the IDM fields, so the model index does not matter for
// them. An unknown motor index gives an empty list, and fillUi() and fillObject() then do nothing.
QList<double*> DriveFollowedParamEditor::pageFields(int model, bool motor)
{
    if (!motor) {
        DriveFollowedModelParam& p = mParam2;
        return {&p.maxAcce, &p.desireDece, &p.safeTimeInterval, &p.spaceBetween, &p.alfa, &p.beit};
    }
    switch (model) {
    case 0: {
        DriveFollowedModelParam& p = mParam1;
        return {&p.maxAcce, &p.desireDece, &p.safeTimeInterval, &p.spaceBetween, &p.alfa, &p.beit};
    }
    case 1:
        return {&mOvm.hc, &mOvm.alpha};
    case 2: {
        DriveFollowedModelParamWiedemann74& p = mW74;
        return {&p.AXAdd,   &p.AXMult,   &p.BXAdd, &p.BXMult,    &p.EXAdd,   &p.EXMult,
                &p.OPDVAdd, &p.OPDVMult, &p.CX,    &p.BNULLMult, &p.BMAXadd, &p.BMINadd};
    }
    case 3: {
        DriveFollowedModelParamWiedemann99& p = mW99;
        return {&p.CC0, &p.CC1, &p.CC2, &p.CC3, &p.CC4, &p.CC5, &p.CC6, &p.BNULLmult, &p.BMAXadd, &p.BMINadd};
    }
    default:
        return {};
    }
}

void DriveFollowedParamEditor::openWindow()
{
    // Every opening edits fresh copies of what the simulation uses now.
    const DrivingModelSettings& models = NetworkSettings::ofOpenNetwork().drivingModels;
    mParam1 = models.motor;
    mParam2 = models.nonMotor;
    mOvm = models.ovm;
    mW74 = models.wiedemann74;
    mW99 = models.wiedemann99;
    // Setting a field to the text it already has emits no textChanged. Clearing first makes the
    // CC5 field change on filling, so CC4 is derived from it at every opening on the Wiedemann 99
    // page.
    emptyUi();
    displayPage(mCurrentModel);
    fillUi();
    show();
}

// Positions from n on are hidden but keep their text; 0 hides the whole grid.
void DriveFollowedParamEditor::setPartVisable(int n)
{
    for (int k = 0; k < kFollowFieldCount; ++k) {
        mlLabel[k]->setVisible(k < n);
        mlEdit[k]->setVisible(k < n);
    }
}

// Takes the class from the radio buttons and the model from the argument, because doModelChange()
// calls it before mCurrentModel changes. It sets labels, enabled state and height but no values,
// so fillUi() has to follow when the page changes. A motor index outside the table leaves labels
// and fields as they were.
void DriveFollowedParamEditor::displayPage(int model)
{
    const int n = (model >= 0 && model < mvCount.size()) ? mvCount[model] : 0;
    if (mpMotor->isChecked()) {
        if (n > 0) {
            setPartVisable(n);
            const PageLabels& page = pageLabels(model);
            for (int k = 0; k < n; ++k) {
                mlLabel[k]->setText(tr(page.texts.at(k)));
                mlEdit[k]->setEnabled(page.editable.at(k) && !mbRunLocked);
            }
            switch (model) {
            case 0:
                resize(DemandUi::scaled(354), DemandUi::scaled(364));
                setMinimumHeight(364);
                break;
            case 1:
                // Equal bounds force the height to 274 without a resize; the last line of the
                // method lifts the maximum again.
                setMinimumHeight(274);
                setMaximumHeight(274);
                break;
            case 2:
                resize(DemandUi::scaled(354), DemandUi::scaled(520));
                setMinimumHeight(520);
                break;
            default:
                resize(DemandUi::scaled(354), DemandUi::scaled(473));
                setMinimumHeight(473);
                break;
            }
        }
    } else if (mpNonMotor->isChecked()) {
        setPartVisable(n);
        // The non-motor set has the IDM fields and so borrows the IDM labels. The first two
        // positions stay locked, as on the motor IDM page.
        const PageLabels& page = pageLabels(0);
        for (int k = 0; k < 6; ++k) {
            mlLabel[k]->setText(tr(page.texts.at(k)));
            mlEdit[k]->setEnabled(k >= 2 && !mbRunLocked);
        }
        resize(DemandUi::scaled(354), DemandUi::scaled(364));
    }
    setMaximumHeight(kFollowUnbounded);
}

void DriveFollowedParamEditor::doModelChange(int model)
{
    if (model == mCurrentModel)
        return;
    // The old page must be stored while mCurrentModel still names it, or its texts would land in
    // the new model's set. mCurrentModel must in turn change before fillUi(), which would
    // otherwise load the old model's values under the new labels.
    fillObject();
    displayPage(model);
    mCurrentModel = model;
    fillUi();
}

void DriveFollowedParamEditor::doRbtnClicked(bool)
{
    // sender() is null when the slot is called directly, so only a signal gets past this test. A
    // click on the class already shown changes nothing either.
    auto* button = qobject_cast<QRadioButton*>(sender());
    if (!button || button->objectName() == mCurrentClass)
        return;
    if (button == mpMotor) {
        mpModel->setEnabled(!mbRunLocked);
    } else {
        // If another model was selected, this runs doModelChange(0) at once, which stores the
        // motor page under its own model and loads the motor IDM values. mCurrentClass still means
        // motor, so the fillObject() below puts those values back in the motor set; the non-motor
        // values come in only after the class changes.
        mpModel->setCurrentIndex(0);
        mpModel->setEnabled(false);
    }
    fillObject();
    mCurrentClass = button->objectName();
    fillUi();
}

void DriveFollowedParamEditor::doRbtnIsOptClicked(bool checked)
{
    // Goes straight to the network's settings at the click, not into a working copy; save() starts
    // from those settings and so carries the flag along.
    NetworkSettings::ofOpenNetwork().drivingModels.optionalModelOn = checked;
}

void DriveFollowedParamEditor::doSyncNegative(const QString& text)
{
    // Keeps CC4 the negative of CC5: 0.35 in le6 puts -0.35 in le5. Text that is no number clears
    // le5, and checkPartLeEmpty() then refuses the page.
    if (mCurrentModel != 3)
        return;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok)
        mlEdit[4]->setText(QString::number(-value, 'g', 6));
    else
        mlEdit[4]->clear();
}

void DriveFollowedParamEditor::fillUi()
{
    const QList<double*> fields = pageFields(mCurrentModel, isMotor());
    for (int k = 0; k < fields.size(); ++k)
        mlEdit[k]->setText(QString::number(*fields[k], 'g', 6));
}

void DriveFollowedParamEditor::fillObject()
{
    const bool motor = isMotor();
    const QList<double*> fields = pageFields(mCurrentModel, motor);
    for (int k = 0; k < fields.size(); ++k) {
        const QString text = mlEdit[k]->text();
        // A blank motor field keeps the earlier value in the working copy, so changing the page
        // with an empty field does not lose it.
        if (motor && text.isEmpty())
            continue;
        *fields[k] = DemandUi::toReal(text);
    }
}

void DriveFollowedParamEditor::emptyUi()
{
    for (QLineEdit* edit : qAsConst(mlEdit))
        edit->clear();
}

bool DriveFollowedParamEditor::checkParamRange()
{
    const int n = (mCurrentModel >= 0 && mCurrentModel < mvCount.size()) ? mvCount[mCurrentModel] : 0;
    // The empty test runs first, so the range test sees only filled fields and the user gets at
    // most one message per attempt.
    return checkPartLeEmpty(n) && checkPartParamRange(n);
}

bool DriveFollowedParamEditor::checkPartLeEmpty(int n)
{
    for (int k = 0; k < n && k < kFollowFieldCount; ++k)
        if (mlEdit[k]->text().isEmpty()) {
            GRoadWorkZone::execMessageBox(this, tr("参数不可为空"), QStringLiteral("warning"));
            return false;
        }
    return true;
}

bool DriveFollowedParamEditor::checkPartParamRange(int n)
{
    if (mCurrentModel < 0 || mCurrentModel >= mvRange.size())
        return true;
    const QList<QPair<double, double>>& ranges = mvRange[mCurrentModel];
    // Positions the user cannot edit are tested as well. An index past the end of either the count
    // or the range list is not reached.
    for (int k = 0; k < n && k < ranges.size(); ++k) {
        // For CC1 with 0.2 to 2, an entry of 0.1 stops here with a message naming its label and
        // both bounds, while 0.2 itself passes.
        const double value = DemandUi::toReal(mlEdit[k]->text());
        if (value < ranges[k].first || value > ranges[k].second) {
            GRoadWorkZone::execMessageBox(this,
                                          tr("%0 参数超过限制范围:%1-%2")
                                              .arg(mlLabel[k]->text())
                                              .arg(QString::number(ranges[k].first, 'g', 6))
                                              .arg(QString::number(ranges[k].second, 'g', 6)),
                                          QStringLiteral("warning"));
            return false;
        }
    }
    return true;
}

void DriveFollowedParamEditor::setRunLocked(bool locked)
{
    mbRunLocked = locked;
    mpMotor->setEnabled(!locked);
    mpNonMotor->setEnabled(!locked);
    // Non-motor vehicles offer no choice of model, so ending the lock must not enable the box for
    // them.
    mpModel->setEnabled(!locked && isMotor());
    if (locked) {
        for (QLineEdit* edit : qAsConst(mlEdit))
            edit->setEnabled(false);
    } else {
        // Some positions are locked on every page, so the fields cannot simply all be enabled;
        // displayPage() decides for each one. It reads mbRunLocked, which therefore has to be
        // updated first.
        displayPage(mCurrentModel);
    }
}

void DriveFollowedParamEditor::save()
{
    // OK stays enabled during a run and the Return key calls this slot directly, so the lock has
    // to be tested here.
    if (mbRunLocked) {
        DemandUi::tellRunHoldsSettings(this);
        return;
    }
    if (!checkParamRange())
        return;
    // Only page changes have stored texts so far; without this call the entries of the page on
    // screen would be missing from the write.
    fillObject();
    // The five tables change together or not at all; the network's settings follow only a stored
    // write.
    DrivingModelSettings edited = NetworkSettings::ofOpenNetwork().drivingModels;
    // Starting from a copy of the current settings keeps the members that no page edits, such as
    // optionalModelOn.
    edited.motor = mParam1;
    edited.nonMotor = mParam2;
    edited.ovm = mOvm;
    edited.wiedemann74 = mW74;
    edited.wiedemann99 = mW99;
    edited.motorLawIndex = mCurrentModel;
    if (!NetworkRunSettings::writeFollowingModels(gDB, gNet.id(), edited)) {
        // The window stays open with the entries in place, so the user can press OK again.
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("跟驰模型参数保存失败，参数未修改"));
        return;
    }
    close();
}

void DriveFollowedParamEditor::closeWindow()
{
    // Nothing needs undoing in the working copies: the next openWindow() overwrites them with the
    // network's settings.
    close();
}

void DriveFollowedParamEditor::keyReleaseEvent(QKeyEvent* event)
{
    // Return goes through the same lock and range checks as the OK button, since both end in
    // save().
    if (event->key() == Qt::Key_Return)
        save();
    else if (event->key() == Qt::Key_Escape)
        closeWindow();
}
