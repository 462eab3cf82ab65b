/*
 * Edits the lane-change sets of the open network on a private copy, one set on screen at a time.
 * init() takes the copy and fills the type combo; choosing a type runs OnTypeChanged(), which puts
 * the shown inputs back into the copy before it shows the other set. save() adds the set still on
 * screen, has the whole copy written in one call and closes the window if that succeeds. The
 * number label, not the combo, says which set the inputs belong to, so both must change together.
 */
#include "ChangeLaneParamEditor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QVBoxLayout>

#include "DemandUi.h"
#include "EditorBoxes.h"
#include "EditorButtons.h"
#include "KovaSimuGlobals.h"
#include "Net.h"
#include "NetworkRunSettings.h"
#include "NetworkSettings.h"

namespace {

// One input of the form. The member pointer ties the line edit to its value, so layout, reading
// and showing all follow from one table.
struct LaneChangeInput
{
    const char* objectName;
    const char* labelName;
    const char* label;
    double ChangeLaneModelParam::*field;
};

// The order fixes the place in the grid: seven entries for the vehicle in front, then seven for
// the one behind. A new entry also needs the layout arithmetic in the constructor adapted. Labels
// are only marked for translation here; tr() looks them up when the form is built.
const LaneChangeInput kLaneChangeInputs[] = {
    {"leHeadBeit0", "label_4", QT_TRANSLATE_NOOP("ChangeLaneParamEditor", "目标前车最小间距β0(m)"),
     &ChangeLaneModelParam::headBeit0},
    {"leHeadBeit1Coef", "label_6", QT_TRANSLATE_NOOP("ChangeLaneParamEditor", "目标前车β1系数值(/(km/h))"),
     &ChangeLaneModelParam::headBeit1Coef},
    {"leHeadBeit2Coef", "label_5", QT_TRANSLATE_NOOP("ChangeLaneParamEditor", "目标前车β2系数值(/(km/h))"),
     &ChangeLaneModelParam::headBeit2Coef},
    {"leHeadBeit3Coef", "label_8", QT_TRANSLATE_NOOP("ChangeLaneParamEditor", "目标前车β3系数值(/(km/h))"),
     &ChangeLaneModelParam::headBeit3Coef},
    {"leHeadBeit4Coef", "label_7", QT_TRANSLATE_NOOP("ChangeLaneParamEditor", "目标前车β4系数值(/(km/h))"),
     &ChangeLaneModelParam::headBeit4Coef},
    {"leHeadRandParam", "label_9", QT_TRANSLATE_NOOP("ChangeLaneParamEditor", "目标前车随机项ε(m)"),
     &ChangeLaneModelParam::headRandParam},
    {"leHeadDistParam", "label_10", QT_TRANSLATE_NOOP("ChangeLaneParamEditor", "目标前车剩余距离影响因素(/m^2)"),
     &ChangeLaneModelParam::headDistParam},
    {"leLagBeit0", "label_11", QT_TRANSLATE_NOOP("ChangeLaneParamEditor", "目标后车最小间距β0(m)"),
     &ChangeLaneModelParam::lagBeit0},
    {"leLagBeit1Coef", "label_12", QT_TRANSLATE_NOOP("ChangeLaneParamEditor", "目标后车β1系数值(/(km/h))"),
     &ChangeLaneModelParam::lagBeit1Coef},
    {"leLagBeit2Coef", "label_13", QT_TRANSLATE_NOOP("ChangeLaneParamEditor", "目标后车β2系数值(/(km/h))"),
     &ChangeLaneModelParam::lagBeit2Coef},
    {"leLagBeit3Coef", "label_14", QT_TRANSLATE_NOOP("ChangeLaneParamEditor", "目标后车β3系数值(/(km/h))"),
     &ChangeLaneModelParam::lagBeit3Coef},
    {"leLagBeit4Coef", "label_15", QT_TRANSLATE_NOOP("ChangeLaneParamEditor", "目标后车β4系数值(/(km/h))"),
     &ChangeLaneModelParam::lagBeit4Coef},
    {"leLagRandParam", "label_16", QT_TRANSLATE_NOOP("ChangeLaneParamEditor", "目标后车随机项ε(m)"),
     &ChangeLaneModelParam::lagRandParam},
    {"leLagDistParam", "label_17", QT_TRANSLATE_NOOP("ChangeLaneParamEditor", "目标后车剩余距离影响因素(/m^2)"),
     &ChangeLaneModelParam::lagDistParam},
};

// Lane-change type of a combo text: "强制变道" 2, "压迫变道" 3, any other 1.
long typeOfText(const QString& text)
{
    // Compares with the translated text, which works because init() fills the combo from the same
    // two tr() strings.
    if (text == ChangeLaneParamEditor::tr("强制变道"))
        return 2;
    if (text == ChangeLaneParamEditor::tr("压迫变道"))
        return 3;
    return 1;
}

} // namespace

ChangeLaneParamEditor::ChangeLaneParamEditor(QWidget* parent) : QMainWindow(parent)
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("FormChangeLaneParamEditor"));
    auto* layout = new QVBoxLayout(central);
    auto* heading = new QLabel(tr("变道模型参数"), central);
    heading->setObjectName(QStringLiteral("label"));
    QFont font(QStringLiteral("黑体"), 12);
    font.setWeight(75);
    heading->setFont(font);
    layout->addWidget(heading);
    auto* grid = new QGridLayout();
    auto* typeLabel = new QLabel(tr("変道类型"), central);
    typeLabel->setObjectName(QStringLiteral("label_2"));
    mpType = new QComboBox(central);
    mpType->setObjectName(QStringLiteral("cmbType"));
    auto* numberLabel = new QLabel(tr("编号"), central);
    numberLabel->setObjectName(QStringLiteral("label_3"));
    mpNumber = new QLabel(QStringLiteral("lblNumber"), central);
    mpNumber->setObjectName(QStringLiteral("lblNumber"));
    grid->addWidget(typeLabel, 0, 0);
    grid->addWidget(mpType, 0, 1);
    grid->addWidget(numberLabel, 0, 2);
    grid->addWidget(mpNumber, 0, 3);
    // Each block: β0 alone, then pairs.
    const int cells[7][2] = {{1, 0}, {2, 0}, {2, 2}, {3, 0}, {3, 2}, {4, 0}, {4, 2}};
    int i = 0;
    for (const LaneChangeInput& input : kLaneChangeInputs) {
        const int block = i / 7;
        // Rows 1 to 4 hold the first block and rows 5 to 8 the second; row 0 is the type. Entry 9,
        // for example, is block 1 with cell {2, 2}: its label goes to row 6, column 2, and its
        // edit to column 3.
        const int rowInBlock = cells[i % 7][0] + block * 4;
        const int column = cells[i % 7][1];
        auto* label = new QLabel(tr(input.label), central);
        label->setObjectName(QLatin1String(input.labelName));
        auto* edit = new QLineEdit(central);
        edit->setObjectName(QLatin1String(input.objectName));
        grid->addWidget(label, rowInBlock, column);
        grid->addWidget(edit, rowInBlock, column + 1);
        // Both lists grow together: index i must mean the same value in each, since fillParam()
        // and fillUi() pair them by index.
        mlEdit << edit;
        mlField << input.field;
        ++i;
    }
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

    setAttribute(Qt::WA_ShowModal, true);
    resize(DemandUi::scaled(570), DemandUi::scaled(360));
    setWindowTitle(tr("变道模型参数"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    // Runs before the combo is connected, so this first filling does not reach OnTypeChanged();
    // the later calls from openWindow() do.
    init();
    connect(mpType, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ChangeLaneParamEditor::OnTypeChanged);
    connect(mpSave, &QPushButton::clicked, this, &ChangeLaneParamEditor::save);
    connect(mpCancel, &QPushButton::clicked, this, &ChangeLaneParamEditor::closeWindow);
    mpType->setCurrentIndex(0);
}

void ChangeLaneParamEditor::openWindow()
{
    init();
    show();
}

void ChangeLaneParamEditor::init()
{
    mlWorking = NetworkSettings::ofOpenNetwork().drivingModels.laneChange;
    mpType->clear();
    // The first set must be on screen before the items are added. Adding to an empty combo selects
    // item 0 and so calls OnTypeChanged(), which stores the inputs under the number shown; values
    // left from the last opening would otherwise end up in the fresh copy.
    if (!mlWorking.isEmpty())
        fillUi(mlWorking.first());
    mpType->addItems({tr("强制变道"), tr("压迫变道")});
    mpType->setCurrentIndex(0);
}

void ChangeLaneParamEditor::setRunLocked(bool locked)
{
    mbRunLocked = locked;
    // Only the inputs are locked; the type can still be switched to look at the other sets.
    for (QLineEdit* edit : qAsConst(mlEdit))
        edit->setReadOnly(locked);
}

bool ChangeLaneParamEditor::replaceInWorking(const ChangeLaneModelParam& record)
{
    for (ChangeLaneModelParam& existing : mlWorking)
        if (existing.modelParamID == record.modelParamID) {
            existing = record;
            return true;
        }
    return false;
}

void ChangeLaneParamEditor::OnTypeChanged(int index)
{
    // Clearing the combo in init() reports index -1.
    if (index < 0)
        return;
    const long type = typeOfText(mpType->itemText(index));
    // The combo has already moved on, so the label tells which set the inputs came from. Going
    // from type 2 to 3, the inputs are stored under 2 and then set 3 is shown.
    const long shown = DemandUi::toWhole(mpNumber->text());
    if (shown >= 1 && shown <= 3) {
        ChangeLaneModelParam record(1);
        fillParam(record);
        replaceInWorking(record);
    }
    for (const ChangeLaneModelParam& record : qAsConst(mlWorking))
        if (record.modelParamID == type) {
            fillUi(record);
            return;
        }
    // A type without a set gets one with the built-in values, so that OK stores it under its
    // own type and never into the set shown before.
    const ChangeLaneModelParam created(type);
    mlWorking.append(created);
    fillUi(created);
}

void ChangeLaneParamEditor::fillParam(ChangeLaneModelParam& record) const
{
    record.modelParamID = int(DemandUi::toWhole(mpNumber->text()));
    for (int i = 0; i < mlEdit.size(); ++i)
        record.*mlField[i] = DemandUi::toReal(mlEdit[i]->text());
}

void ChangeLaneParamEditor::fillUi(const ChangeLaneModelParam& record)
{
    mpNumber->setText(QString::number(record.modelParamID));
    // Six significant digits: 12.345678 appears as 12.3457, and that is the value fillParam()
    // reads back.
    for (int i = 0; i < mlEdit.size(); ++i)
        mlEdit[i]->setText(QString::number(record.*mlField[i], 'g', 6));
}

void ChangeLaneParamEditor::save()
{
    if (mbRunLocked) {
        DemandUi::tellRunHoldsSettings(this);
        return;
    }
    // Sets edited earlier went into the copy when the type was switched; only the one on screen is
    // still to be added.
    ChangeLaneModelParam record(1);
    fillParam(record);
    replaceInWorking(record);
    // On failure the window stays open with the working copy intact, so the user can try again.
    if (!NetworkRunSettings::writeLaneChange(gDB, gNet.id(), mlWorking)) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("变道模型参数保存失败，参数未修改"));
        return;
    }
    close();
}

void ChangeLaneParamEditor::closeWindow()
{
    // Drops the edits; the next init() takes a new copy from the network.
    mlWorking.clear();
    close();
}

void ChangeLaneParamEditor::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return) {
        save();
    } else if (event->key() == Qt::Key_Escape) {
        mlWorking.clear();
        close();
    }
}
