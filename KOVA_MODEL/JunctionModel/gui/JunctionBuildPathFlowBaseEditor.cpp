/*
 * Leads the user through distributing entered turn counts over the network's routes: edit the
 * counts, estimate, apply. The four model parameters live in the junction algorithm object; the
 * fields are filled from it, write accepted values to it, and closing stores its values in the
 * database. useSearchedPaths decides whether an estimation first replaces the network's routes by
 * newly searched ones. The estimation goes period by period and starts from cleared flow tables,
 * which the apply step relies on. Applying closes the dialog before the flows go into the network.
 */
#include "JunctionBuildPathFlowBaseEditor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QtDebug>
#include <memory>

#include "GraphicsScene.h"
#include "JunctionAlgorithm.h"
#include "JunctionBuildPathEditor.h"
#include "JunctionBuildPathFlowEditor.h"
#include "JunctionBuildPathFlowResultWidget.h"
#include "JunctionBuildPathResultWidget.h"
#include "JunctionFormWidgets.h"
#include "JunctionRecords.h"
#include "JunctionSqlOperate.h"
#include "KOVA_MODEL_Words.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "PathFlows.h"
#include "StaticPaths.h"

namespace {
// The object name is more than a label here: checkParameter finds the rule of a field by it.
QLineEdit* parameterEdit(const char* objectName, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(objectName));
    return edit;
}

QLabel* formLabel(const char* objectName, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    return label;
}

QGroupBox* group(const char* objectName, const QString& title, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(objectName));
    return box;
}

// The ranges of the four parameters: accepted values go into the algorithm object at once.
struct ParameterRule
{
    // Must equal the object name given to the field in the constructor; a field without a matching
    // rule is ignored by the check.
    const char* objectName;
    // Whole-number parameters are parsed with toInt, so "4.5" is refused even though it lies
    // between the bounds.
    bool integer;
    // Both bounds are themselves accepted: 0.01 and 1 are valid for Theta, 0.009 is not.
    double low;
    double high;
    const char* message;
};
const ParameterRule kRules[] = {
    {"Theta", false, 0.01, 1, "随机用户均衡模型，参数θ，默认值0.1，范围:0.01-1"},
    {"BPRA", false, 0.05, 0.5, "BPR路阻函数，参数a，默认值0.15，取值范围:0.05-0.5"},
    {"BPRB", true, 1, 10, "BPR路阻函数，参b，默认值:4，取值范围:1-10"},
    {"MaxIterateNum", true, 1, 5000, "迭代参数，最大迭代次数，默认值:50，取值单位:1-5000"},
};
} // namespace

// The flow editor is created in the initialiser list because the body already connects a button to
// it. It is held by the shared pointer and not by a Qt parent.
JunctionBuildPathFlowBaseEditor::JunctionBuildPathFlowBaseEditor(QWidget* parent)
    : QWidget(parent), flowEditorPtr(QSharedPointer<JunctionBuildPathFlowEditor>::create())
{
    junctionFormWindow(this, "JunctionBuildPathFlowBase", 455, 251, tr("节点流量分配"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->addWidget(junctionFormHeading("label_6", tr("节点流量分配"), this), 0, 0, 1, 3);

    QGroupBox* editGroup = group("groupBox_5", QString(), this);
    auto* editRow = new QHBoxLayout(editGroup);
    editRow->addWidget(formLabel("label", tr("编辑节点流量"), editGroup));
    QPushButton* showFlow = junctionFormButton("showFlowButton", tr("第一步：编辑节点流量列表"), editGroup);
    showFlow->setMaximumSize(250, 30);
    editRow->addWidget(showFlow);
    grid->addWidget(editGroup, 1, 0, 1, 3);

    QGroupBox* routeSet = group("groupBox", tr("用于分配的路径集"), this);
    auto* routeRow = new QHBoxLayout(routeSet);
    // Both radio buttons have the same parent, which makes them exclusive: checking one unchecks
    // the other.
    mpOldLink = new QRadioButton(tr("路网中当前路径集"), routeSet);
    mpOldLink->setObjectName(QStringLiteral("radioOldLink"));
    mpNewLink = new QRadioButton(tr("算法搜索路径集"), routeSet);
    mpNewLink->setObjectName(QStringLiteral("radioNewLink"));
    routeRow->addWidget(mpOldLink);
    routeRow->addWidget(mpNewLink);
    grid->addWidget(routeSet, 2, 0, 1, 3);

    QGroupBox* logit = group("groupBox_2", tr("随机用户均衡模型"), this);
    auto* logitRow = new QHBoxLayout(logit);
    // The label stays empty until showDialog gives it its text.
    logitRow->addWidget(mpThetaLabel = formLabel("label_2", QString(), logit));
    logitRow->addWidget(mpTheta = parameterEdit("Theta", QStringLiteral("0.1"), logit));
    grid->addWidget(logit, 3, 0);
    QGroupBox* bpr = group("groupBox_3", tr("BPR路阻函数"), this);
    auto* bprGrid = new QGridLayout(bpr);
    bprGrid->addWidget(formLabel("label_8", tr("α："), bpr), 0, 0);
    bprGrid->addWidget(mpBprA = parameterEdit("BPRA", QStringLiteral("0.15"), bpr), 0, 1);
    bprGrid->addWidget(formLabel("label_9", tr("β："), bpr), 1, 0);
    bprGrid->addWidget(mpBprB = parameterEdit("BPRB", QStringLiteral("4"), bpr), 1, 1);
    grid->addWidget(bpr, 3, 1);
    QGroupBox* iteration = group("groupBox_4", tr("迭代参数"), this);
    auto* iterationRow = new QHBoxLayout(iteration);
    iterationRow->addWidget(formLabel("label_10", tr("最大迭代次数："), iteration));
    iterationRow->addWidget(mpMaxIterate = parameterEdit("MaxIterateNum", QStringLiteral("50"), iteration));
    grid->addWidget(iteration, 3, 2);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    buttons->addStretch();
    QPushButton* calc = junctionFormButton("calcButton", tr("第二步：计算路径"), this);
    QPushButton* apply = junctionFormButton("applyButton", tr("第三步：应用路径"), this);
    buttons->addWidget(calc);
    buttons->addWidget(apply);
    grid->addLayout(buttons, 4, 0, 1, 3);

    connect(showFlow, &QPushButton::clicked, flowEditorPtr.data(), &JunctionBuildPathFlowEditor::showEditor);
    connect(calc, &QPushButton::clicked, this, &JunctionBuildPathFlowBaseEditor::calculatePathFlows);
    connect(apply, &QPushButton::clicked, this, &JunctionBuildPathFlowBaseEditor::onApplyClicked);
    // The field is captured by value, as the loop variable is gone by the time the signal arrives.
    for (QLineEdit* edit : {mpTheta, mpBprA, mpBprB, mpMaxIterate})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { checkParameter(edit); });
    // A change of choice makes both buttons emit toggled, and neither handler looks at the new
    // state. The flag still ends up right because Qt unchecks the old button before the newly
    // checked one emits its signal, so the handler of the chosen button runs last.
    connect(mpOldLink, &QRadioButton::toggled, this, [this] { useSearchedPaths = false; });
    connect(mpNewLink, &QRadioButton::toggled, this, [this] { useSearchedPaths = true; });
}

JunctionBuildPathFlowBaseEditor::~JunctionBuildPathFlowBaseEditor() = default;

// Fields are overwritten with the values in force, so a refused entry left from last time
// disappears. The route choice is also reset at each call: the network's own routes are preferred
// when there are any, otherwise only the search is offered.
void JunctionBuildPathFlowBaseEditor::showDialog()
{
    if (gpJunctionAlgorithm) {
        mpTheta->setText(QString::number(gpJunctionAlgorithm->theta, 'g', 6));
        mpBprA->setText(QString::number(gpJunctionAlgorithm->bprA, 'g', 6));
        mpBprB->setText(QString::number(gpJunctionAlgorithm->bprB));
        mpMaxIterate->setText(QString::number(gpJunctionAlgorithm->maxIterateNum));
    }
    mpThetaLabel->setText(tr("θ(<span style=\"font-size:7pt;\">驾驶员对路径成本的感知离散系数</span>)："));
    show();
    if (!gpScene || gpScene->mlGRouting.isEmpty()) {
        mpOldLink->setEnabled(false);
        mpOldLink->setChecked(false);
        mpNewLink->setChecked(true);
        // Set directly as well, because setChecked emits toggled only when the state changes; a
        // button that was already checked would leave the flag as it was.
        useSearchedPaths = true;
    } else {
        mpOldLink->setEnabled(true);
        mpOldLink->setChecked(true);
        useSearchedPaths = false;
    }
}

// The rule is looked up by the field's object name. For BPRB "4" is stored, while "11" is out of
// range and "x" is no number; both bring up the rule's message. After a refusal the algorithm
// object keeps its earlier value, which is then the one used for estimating and stored on closing.
void JunctionBuildPathFlowBaseEditor::checkParameter(QLineEdit* edit)
{
    for (const ParameterRule& rule : kRules) {
        if (edit->objectName() != QLatin1String(rule.objectName))
            continue;
        bool isNumber = false;
        const double value =
            rule.integer ? edit->text().trimmed().toInt(&isNumber) : edit->text().trimmed().toDouble(&isNumber);
        if (!isNumber || value < rule.low || value > rule.high) {
            KovaDialogService::instance()->information(this, gModelWords.mJunction186, tr(rule.message));
            return;
        }
        if (!gpJunctionAlgorithm)
            return;
        // The rule only gives the range; which member receives the value is decided by the field
        // itself. The casts lose nothing, since integer rules were parsed as whole numbers.
        if (edit == mpTheta)
            gpJunctionAlgorithm->theta = value;
        else if (edit == mpBprA)
            gpJunctionAlgorithm->bprA = value;
        else if (edit == mpBprB)
            gpJunctionAlgorithm->bprB = static_cast<int>(value);
        else
            gpJunctionAlgorithm->maxIterateNum = static_cast<int>(value);
        return;
    }
}

// Runs in a fixed order: check for counts, replace the routes if the search was chosen, then
// estimate each period, and finally bring up the flow editor. Both early returns come before the
// flow tables are cleared, so a refusal leaves the earlier results in place.
bool JunctionBuildPathFlowBaseEditor::calculatePathFlows()
{
    if (ghJunctionTurnFlows.isEmpty() || !gpJunctionAlgorithm) {
        KovaDialogService::instance()->information(this, gModelWords.mJunction186,
                                                   tr("节点流量为空，请先编辑节点流量"));
        return false;
    }
    if (useSearchedPaths) {
        // The searched paths replace the network's decision points and routes.
        if (!confirmReplacingDecisionPoints(this))
            return false;
        // The search must be finished before its paths are applied, and both before the estimation
        // below, which is to work on the new routes. If the result window exists it does the
        // applying; otherwise the paths are applied directly with default options.
        computeStaticPaths();
        if (gpJunctionBuildPathResultWidget)
            gpJunctionBuildPathResultWidget->applyBuildPath();
        else
            applyStaticPaths(this, StaticPathOptions{});
        mpOldLink->setEnabled(true);
    }
    qDebug() << "节点流量计算 开始";
    const QMap<int, QMap<int, int>> totals = connectorCountsByPeriod();
    std::unique_ptr<QProgressDialog> progress;
    // The cast fails when the program runs with a plain QCoreApplication. No progress dialog is
    // made then, and each later use tests the pointer.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        progress = std::make_unique<QProgressDialog>(tr("正在进行迭代"), tr("取消"), 0, totals.size(), this);
        progress->setWindowTitle(tr("计算路径流量"));
        progress->setWindowIcon(windowIcon());
        progress->setWindowModality(Qt::WindowModal);
        progress->setWindowFlags(progress->windowFlags() & ~Qt::WindowCloseButtonHint &
                                 ~Qt::WindowContextHelpButtonHint);
        progress->setMinimumSize(400, 100);
        // A duration of 0 switches off the delay with which QProgressDialog otherwise holds back
        // short operations.
        progress->setMinimumDuration(0);
        progress->show();
    }
    // Cleared once before the loop and not per period, so that results of an earlier run are gone
    // while those of the periods already estimated in this run are kept.
    gmDepartureFlows.clear();
    gmPathFlows.clear();
    int k = 0;
    for (auto period = totals.cbegin(); period != totals.cend(); ++period) {
        ++k;
        // The display counts periods: each estimation iterates inside.
        if (progress)
            progress->setLabelText(tr("正在进行第(%1/%2)次迭代").arg(k).arg(totals.size()));
        estimatePeriodFlows(period.key(), period.value());
        if (progress) {
            // The estimation occupies the GUI thread, so the dialog can repaint only between
            // periods. With 3 periods the bar goes to 1, 2 and 3, the last being its maximum.
            progress->setValue(k);
            QCoreApplication::processEvents();
        }
    }
    if (progress)
        progress->close();
    flowEditorPtr->showEditor();
    qDebug() << "节点流量计算 结束";
    return true;
}

void JunctionBuildPathFlowBaseEditor::onApplyClicked()
{
    // Answering No leaves the dialog open and the network untouched. Otherwise close() comes
    // first, so closeEvent stores the parameters before the flows are applied.
    if (KovaDialogService::instance()->labelled(KovaDialogRequest::Information, this, gModelWords.mJunction186,
                                                tr("原有路径流量分配将被覆盖"),
                                                continueOrCancelButtons()) == QMessageBox::No)
        return;
    close();
    applyBuildPathFlowResult();
}

PathFlowApplication JunctionBuildPathFlowBaseEditor::applyBuildPathFlowResult()
{
    // The switch belongs to the static path window; without that window decision points are not
    // moved.
    const bool move = gpJunctionBuildPathEditor && gpJunctionBuildPathEditor->optimiseDecisionPointPosition;
    const PathFlowApplication result = applyPathFlows(this, move);
    // Any other outcome opens no result window and is left to the caller to read from the returned
    // value.
    if (result.outcome == PathFlowApplication::Applied && mpResultWidget)
        mpResultWidget->showResults();
    return result;
}

// Goes through close() rather than hide(), so the parameters are stored here too.
void JunctionBuildPathFlowBaseEditor::closeWindows()
{
    close();
}

void JunctionBuildPathFlowBaseEditor::CancleButtonClicked()
{
    close();
}

void JunctionBuildPathFlowBaseEditor::closeEvent(QCloseEvent* event)
{
    // The saves are chained with &&: the first failure skips the remaining ones and gives a single
    // warning. If Theta is stored and BPRA fails, BPRB and MaxIterateNum are not attempted. The
    // window closes in either case.
    if (gpJunctionAlgorithm && gpJunctionSqlOperate) {
        const bool stored =
            gpJunctionSqlOperate->saveCommonValue(QStringLiteral("Theta"), gpJunctionAlgorithm->theta) &&
            gpJunctionSqlOperate->saveCommonValue(QStringLiteral("BPRA"), gpJunctionAlgorithm->bprA) &&
            gpJunctionSqlOperate->saveCommonValue(QStringLiteral("BPRB"), gpJunctionAlgorithm->bprB) &&
            gpJunctionSqlOperate->saveCommonValue(QStringLiteral("MaxIterateNum"), gpJunctionAlgorithm->maxIterateNum);
        if (!stored)
            qWarning().noquote() << "The path-flow parameters could not be stored:"
                                 << gpJunctionSqlOperate->lastError();
    }
    QWidget::closeEvent(event);
}
