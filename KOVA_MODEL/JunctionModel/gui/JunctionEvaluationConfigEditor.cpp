/*
 * Lets the user set the parameters of the junction evaluation. Each field has a handler that
 * checks its number when editing finishes and writes it straight into gpJunctionAlgorithm, so
 * there is no separate step that applies them all. showEditor() first fills the fields from the
 * values in use and locks them during a simulation. Closing the window writes four of the values
 * to the network's storage. Times shown in seconds are held a thousand times larger for the
 * interval, the stop time and the conflict time, but unscaled for the PET and TTC limits.
 */
#include "JunctionEvaluationConfigEditor.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "JunctionAlgorithm.h"
#include "JunctionRecords.h"
#include "JunctionSqlOperate.h"
#include "KOVA_MODEL_Words.h"
#include "KovaDialogService.h"
#include "KovaInterface.h"

namespace {
QLineEdit* newEdit(const char* objectName, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setMaximumWidth(50);
    return edit;
}

QLabel* newLabel(const char* objectName, const QString& text, Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    // setAlignment() replaces the whole alignment, so a horizontal flag alone would lose the
    // vertical centring.
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

JunctionEvaluationConfigEditor::JunctionEvaluationConfigEditor(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("JunctionEvaluationConfig"));
    resize(362, 319);
    setWindowTitle(tr("节点评价参数设置"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    // Without this, closing the window as the last visible one could end the application.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* grid = new QGridLayout(this);
    auto* title = newLabel("label_3", tr("节点评价参数设置"), Qt::AlignHCenter, this);
    title->setMaximumHeight(17);
    grid->addWidget(title, 0, 0, 1, 3);

    auto* intervalGroup = new QGroupBox(this);
    intervalGroup->setObjectName(QStringLiteral("groupBox_3"));
    auto* intervalRow = new QHBoxLayout(intervalGroup);
    intervalRow->addWidget(newLabel("label", tr("集计数据时间间隔："), Qt::AlignRight, intervalGroup));
    // The numbers given to the fields here only fill them at first; showValues() replaces them
    // with those in use when an algorithm object exists.
    intervalRow->addWidget(mInterval = newEdit("TimeInterval", QStringLiteral("30"), intervalGroup));
    intervalRow->addWidget(newLabel("label_9", QStringLiteral("s"), Qt::AlignLeft, intervalGroup));
    grid->addWidget(intervalGroup, 1, 0, 1, 3);

    auto* stopGroup = new QGroupBox(tr("停车判定条件"), this);
    stopGroup->setObjectName(QStringLiteral("groupBox"));
    auto* stopRow = new QHBoxLayout(stopGroup);
    stopRow->addWidget(newLabel("label_5", tr("速度小于"), Qt::AlignRight, stopGroup));
    stopRow->addWidget(mSpeedLimit = newEdit("SpeedLimit", QStringLiteral("5"), stopGroup));
    stopRow->addWidget(newLabel("label_8", tr("km/h，且持续时间大于等于"), Qt::AlignHCenter, stopGroup));
    stopRow->addWidget(mTimeLimit = newEdit("TimeLimit", QStringLiteral("3"), stopGroup));
    stopRow->addWidget(newLabel("label_10", QStringLiteral("s"), Qt::AlignLeft, stopGroup));
    grid->addWidget(stopGroup, 2, 0, 1, 3);

    // Built in full although it is hidden below, because showValues() and a handler use its field.
    // A child hidden explicitly stays hidden when the window is shown.
    mConflictGroup = new QGroupBox(tr("判断冲突条件"), this);
    mConflictGroup->setObjectName(QStringLiteral("groupBox_2"));
    auto* conflictRow = new QHBoxLayout(mConflictGroup);
    conflictRow->addWidget(
        newLabel("label_7", tr("冲突双方先后经过冲突点的时间差小于等于"), Qt::AlignRight, mConflictGroup));
    conflictRow->addWidget(mConflictTimeLimit = newEdit("ConflictTimeLimit", QStringLiteral("1"), mConflictGroup));
    conflictRow->addWidget(newLabel("label_11", QStringLiteral("s"), Qt::AlignLeft, mConflictGroup));
    grid->addWidget(mConflictGroup, 3, 0, 1, 3);
    // The conflict time is shown and stored but not offered for editing.
    mConflictGroup->hide();

    auto* limitGroup = new QGroupBox(tr("冲突参数设置"), this);
    limitGroup->setObjectName(QStringLiteral("groupBox_4"));
    auto* limitRow = new QHBoxLayout(limitGroup);
    limitRow->addWidget(newLabel("label_2", tr("PET最大值："), Qt::AlignRight, limitGroup));
    limitRow->addWidget(mPetLimit = newEdit("PETLimit", QStringLiteral("10"), limitGroup));
    limitRow->addWidget(newLabel("label_12", QStringLiteral("s"), Qt::AlignLeft, limitGroup));
    limitRow->addWidget(newLabel("label_4", tr("TTC最大值："), Qt::AlignRight, limitGroup));
    limitRow->addWidget(mTtcLimit = newEdit("TTCLimit", QStringLiteral("3"), limitGroup));
    limitRow->addWidget(newLabel("label_13", QStringLiteral("s"), Qt::AlignLeft, limitGroup));
    grid->addWidget(limitGroup, 4, 0, 1, 3);

    auto* confirm = new QPushButton(tr("应用"), this);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    auto* cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("cancleCalcButton"));
    grid->addWidget(confirm, 5, 1);
    grid->addWidget(cancel, 5, 2);
    // No undo: values already applied stay; both buttons close, and the close stores.
    connect(confirm, &QPushButton::clicked, this, &QWidget::close);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    // editingFinished comes when Enter is pressed or the field loses focus, not at each keystroke,
    // so half-typed numbers are not checked. Every handler follows one pattern: acceptValue()
    // judges the text, and only an accepted number reaches the algorithm object.
    const auto bind = [this](QLineEdit* edit, auto apply) { connect(edit, &QLineEdit::editingFinished, this, apply); };
    bind(mInterval, [this] {
        int value = 0;
        // Entered in seconds and held in thousandths: 60 becomes 60000.
        if (acceptValue(mInterval, 30, 300, tr("集计数据时间间隔应在[30,300] 秒范围内"), value))
            gpJunctionAlgorithm->evaluationInterval = static_cast<int>(value * 1000.0);
        else
            mInterval->setText(QStringLiteral("30"));
    });
    bind(mSpeedLimit, [this] {
        int value = 0;
        // The upper bound -1 means that there is none, so any number from 0 up is taken.
        if (acceptValue(mSpeedLimit, 0, -1, tr("速度阈值不可小于0"), value))
            gpJunctionAlgorithm->stopSpeed = value;
    });
    bind(mTimeLimit, [this] {
        int value = 0;
        // Scaled like the interval: 3 seconds are held as 3000, and showValues() divides by 1000
        // again.
        if (acceptValue(mTimeLimit, 0, -1, tr("时间间隔阈值不可小于0"), value))
            gpJunctionAlgorithm->stopTime = value * 1000;
    });
    bind(mConflictTimeLimit, [this] {
        int value = 0;
        if (acceptValue(mConflictTimeLimit, 0, -1, tr("通过冲突点的时间差阈值不可小于0"), value))
            gpJunctionAlgorithm->conflictTime = value * 1000;
    });
    bind(mPetLimit, [this] {
        int value = 0;
        // The PET and TTC limits are held in seconds as typed, so they are neither multiplied here
        // nor divided in showValues().
        if (acceptValue(mPetLimit, 0, 300, tr("PET限制应在[0,300] 秒范围内"), value))
            gpJunctionAlgorithm->petLimit = value;
    });
    bind(mTtcLimit, [this] {
        int value = 0;
        if (acceptValue(mTtcLimit, 0, 300, tr("TTC限制应在[0,300] 秒范围内"), value))
            gpJunctionAlgorithm->ttcLimit = value;
    });
}

// Reads the field into value and tells whether it lies in [low, high], both ends included; a
// negative high leaves the range open at the top. For the interval, 30 and 300 pass, while 400 is
// refused with the message. value is overwritten on a refusal too, so callers may use it only when
// the result is true.
bool JunctionEvaluationConfigEditor::acceptValue(QLineEdit* edit, int low, int high, const QString& message, int& value)
{
    // Without an algorithm object there is nowhere to put a value, so this refuses without a
    // message.
    if (!gpJunctionAlgorithm)
        return false;
    value = edit->text().toInt(); // no number reads as 0
    if (value >= low && (high < 0 || value <= high))
        return true;
    KovaDialogService::instance()->information(this, gModelWords.mJunction186, message);
    return false;
}

void JunctionEvaluationConfigEditor::showValues()
{
    // Without an algorithm object the fields keep the text they have.
    if (!gpJunctionAlgorithm)
        return;
    const JunctionAlgorithm& algorithm = *gpJunctionAlgorithm;
    // Back to seconds for display: 60000 is shown as 60. setText() does not emit editingFinished,
    // so filling the fields does not run the handlers.
    mInterval->setText(QString::number(algorithm.evaluationInterval / 1000));
    mSpeedLimit->setText(QString::number(algorithm.stopSpeed));
    mTimeLimit->setText(QString::number(algorithm.stopTime / 1000));
    mConflictTimeLimit->setText(QString::number(algorithm.conflictTime / 1000));
    // The limits in use, not a text that was refused.
    mPetLimit->setText(QString::number(algorithm.petLimit));
    mTtcLimit->setText(QString::number(algorithm.ttcLimit));
}

void JunctionEvaluationConfigEditor::showEditor()
{
    showValues();
    // Worked out anew at each opening, so fields locked during a simulation are released the next
    // time the window is opened after it.
    const bool editable = !junctionSimulationActive();
    // The search is recursive and includes both buttons, so during a simulation the window can be
    // read and closed by its title bar, but not operated.
    for (QWidget* child : findChildren<QWidget*>())
        child->setEnabled(editable);
    show();
    // Brings the window to the front if it was already open behind another one.
    raise();
}

void JunctionEvaluationConfigEditor::closeEvent(QCloseEvent* event)
{
    // With no algorithm object there is nothing to store, and the window just closes.
    if (gpJunctionAlgorithm) {
        const JunctionAlgorithm& algorithm = *gpJunctionAlgorithm;
        // Stored in the units of the fields, not as held in memory: an interval of 60000 is
        // written as 60. A reader of these keys has to multiply the three times by 1000 again.
        const QList<QPair<QString, int>> values{
            {QStringLiteral("IntervalSeconds"), algorithm.evaluationInterval / 1000},
            {QStringLiteral("SpeedLimit"), algorithm.stopSpeed},
            {QStringLiteral("TimeLimit"), algorithm.stopTime / 1000},
            {QStringLiteral("ConflictTimeLimit"), algorithm.conflictTime / 1000}};
        QString failure;
        // A failed write does not stop the loop, so the remaining values are still tried. Only the
        // first error text is kept, and the user gets one warning instead of up to four.
        for (const auto& value : values)
            if (!gpJunctionSqlOperate->saveCommonValue(value.first, value.second) && failure.isEmpty())
                failure = gpJunctionSqlOperate->lastError();
        if (!failure.isEmpty())
            KovaDialogService::instance()->warning(
                this, gModelWords.mJunction186, tr("节点评价参数未能保存到路网文件（本次仍然生效）：%1").arg(failure));
    }
    // Accepted even after a failed write: the window closes, and the values stay in force in
    // memory.
    event->accept();
}
