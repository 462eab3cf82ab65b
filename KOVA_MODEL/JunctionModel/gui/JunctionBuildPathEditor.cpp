/*
 * Lets the user choose how many shortest paths are searched between two points and starts that
 * search. The path number lives in the junction algorithm object: opening the window reads it from
 * there, a valid edit writes it back at once, and closing stores it in the database. The two check
 * boxes only set public flags, which options() bundles for whoever applies the paths. Calculating
 * fills the path tables first and then has the result window show them.
 */
#include "JunctionBuildPathEditor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtDebug>

#include "JunctionAlgorithm.h"
#include "JunctionBuildPathResultWidget.h"
#include "JunctionFormWidgets.h"
#include "JunctionRecords.h"
#include "JunctionSqlOperate.h"
#include "KovaDialogService.h"

JunctionBuildPathEditor* gpJunctionBuildPathEditor = nullptr;

JunctionBuildPathEditor::JunctionBuildPathEditor(QWidget* parent) : QWidget(parent)
{
    junctionFormWindow(this, "JunctionBuildPath", 354, 203, tr("构建静态路径"));

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_3"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    QLabel* heading = junctionFormHeading("label_6", tr("构建静态路径"), this);
    grid->addWidget(heading, 1, 0, 1, 5);

    auto* parameters = new QGroupBox(tr("路径计算参数"), this);
    parameters->setObjectName(QStringLiteral("groupBox"));
    auto* parameterGrid = new QGridLayout(parameters);
    parameterGrid->setObjectName(QStringLiteral("gridLayout"));
    auto* label = new QLabel(tr("两点间最短路径数："), parameters);
    label->setObjectName(QStringLiteral("label_2"));
    parameterGrid->addWidget(label, 0, 0);
    mpPathNumber = new QLineEdit(QStringLiteral("3"), parameters);
    mpPathNumber->setObjectName(QStringLiteral("lineMinPathNum"));
    parameterGrid->addWidget(mpPathNumber, 0, 1);
    grid->addWidget(parameters, 2, 0, 1, 5);

    auto* optimisation = new QGroupBox(tr("路径优化条件"), this);
    optimisation->setObjectName(QStringLiteral("groupBox_2"));
    auto* optimisationGrid = new QGridLayout(optimisation);
    optimisationGrid->setObjectName(QStringLiteral("gridLayout_2"));
    mpLaneConnector = new QCheckBox(tr("优化车道连接"), optimisation);
    mpLaneConnector->setObjectName(QStringLiteral("checkBoxLaneConnector"));
    optimisationGrid->addWidget(mpLaneConnector, 0, 0);
    mpDecisionPointPosition = new QCheckBox(tr("优化决策点位置"), optimisation);
    mpDecisionPointPosition->setObjectName(QStringLiteral("checkBoxDeciPointPos"));
    optimisationGrid->addWidget(mpDecisionPointPosition, 1, 0);
    grid->addWidget(optimisation, 3, 0, 1, 5);

    QPushButton* calc = junctionFormButton("calcButton", tr("计算"), this);
    QPushButton* cancel = junctionFormButton("cancleCalcButton", tr("取消"), this);
    grid->addWidget(calc, 4, 3);
    grid->addWidget(cancel, 4, 4);

    connect(mpPathNumber, &QLineEdit::editingFinished, this, &JunctionBuildPathEditor::onPathNumberEdited);
    connect(calc, &QPushButton::clicked, this, &JunctionBuildPathEditor::calculate);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    // Both flags follow their boxes from here on, but not the other way round: setting a flag from
    // outside leaves its box unchanged.
    connect(mpDecisionPointPosition, &QCheckBox::toggled, this,
            [this](bool on) { optimiseDecisionPointPosition = on; });
    connect(mpLaneConnector, &QCheckBox::toggled, this, [this](bool on) { optimiseLaneConnections = on; });
}

// The global pointer is cleared only if it names this window, so destroying another instance
// leaves it valid.
JunctionBuildPathEditor::~JunctionBuildPathEditor()
{
    if (gpJunctionBuildPathEditor == this)
        gpJunctionBuildPathEditor = nullptr;
}

// The field is refreshed on each opening, so a refused entry from last time gives way to the
// number in force. setText does not emit editingFinished, so this does not run the range check.
// Without an algorithm object the field keeps its text.
void JunctionBuildPathEditor::open()
{
    if (gpJunctionAlgorithm)
        mpPathNumber->setText(QString::number(gpJunctionAlgorithm->minPathNum));
    show();
}

// The leading :: selects the free function; without it the method would call itself without end.
void JunctionBuildPathEditor::computeStaticPaths()
{
    ::computeStaticPaths();
}

StaticPathOptions JunctionBuildPathEditor::options() const
{
    return StaticPathOptions{optimiseDecisionPointPosition, optimiseLaneConnections};
}

// Text that is no whole number counts as 0 and so fails the range check like any other bad value:
// " 4 " is stored as 4, while "abc", "2.5" and "6" bring up the message and leave minPathNum as it
// was.
void JunctionBuildPathEditor::onPathNumberEdited()
{
    bool isNumber = false;
    int value = mpPathNumber->text().trimmed().toInt(&isNumber);
    if (!isNumber)
        value = 0;
    if (value >= 1 && value <= 5) {
        if (gpJunctionAlgorithm)
            gpJunctionAlgorithm->minPathNum = value;
        return;
    }
    KovaDialogService::instance()->information(this, tr("提示"), tr("两点间最短路径数为非负整数，且不可大于5"));
}

void JunctionBuildPathEditor::calculate()
{
    // The computation has to come first, since the result window is then asked to show what it
    // produced. Without a result window the tables are still computed.
    computeStaticPaths();
    if (mpResultWidget)
        mpResultWidget->showResults();
}

void JunctionBuildPathEditor::showEvent(QShowEvent* event)
{
    // The state is read anew at each showing, so a window that was locked during a simulation
    // becomes editable again when shown after it. findChildren searches recursively and thus also
    // reaches the fields inside the group boxes.
    const bool editable = !junctionSimulationActive();
    for (QWidget* child : findChildren<QWidget*>())
        child->setEnabled(editable);
    QWidget::showEvent(event);
}

void JunctionBuildPathEditor::closeEvent(QCloseEvent* event)
{
    // The number is taken from the algorithm object, not from the field, so a refused entry is not
    // stored. A failed save is only logged and does not keep the window open.
    if (gpJunctionAlgorithm && gpJunctionSqlOperate &&
        !gpJunctionSqlOperate->saveCommonValue(QStringLiteral("LineMinPathNum"), gpJunctionAlgorithm->minPathNum))
        qWarning().noquote() << "The number of static paths could not be stored:" << gpJunctionSqlOperate->lastError();
    QWidget::closeEvent(event);
}
