/*
 * Shows one of three formula pictures in a window that stays on top. The list index is the lane
 * case, in the order one, two and four lanes, and mFormulaIndex remembers the picture loaded last.
 * mbShown follows showFormula and closeEvent, so the owner can toggle the window.
 */
#include "PassagewayFormulaView.h"

#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "KOVA_MODEL_Words.h"
#include "NetUnits.h"

PassagewayFormulaView::PassagewayFormulaView(QWidget* parent)
    : QMainWindow(parent), mFormulas{
                               QStringLiteral(":/Resources/images/images/roadWorkZone/passagewayCalcFormula.svg"),
                               QStringLiteral(":/Resources/images/images/roadWorkZone/passagewayCalcFormula2.svg"),
                               QStringLiteral(":/Resources/images/images/roadWorkZone/passagewayCalcFormula4.svg")}
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto* frame = new QFrame(central);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* inner = new QVBoxLayout(frame);
    inner->setObjectName(QStringLiteral("verticalLayout_2"));
    mpFormula = new QLabel(frame);
    mpFormula->setObjectName(QStringLiteral("lblPWFormula"));
    mpFormula->setScaledContents(true);
    inner->addWidget(mpFormula);
    layout->addWidget(frame);
    setWindowTitle(gModelWords.mRoadWork053);
    const double s = NetUnits::scale();
    // Divided by the network scale: a scale of 0.5 opens the window at 700 by 360.
    resize(int(350 / s), int(180 / s));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowModal, false);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/reconstruction.svg")));
}

PassagewayFormulaView::~PassagewayFormulaView() = default;

void PassagewayFormulaView::showFormula(int index)
{
    mbShown = true;
    // The index starts at -1, so the first valid call loads a picture. An index outside the list
    // keeps the present picture, and the window is shown all the same.
    if (index != mFormulaIndex && index >= 0 && index < mFormulas.size()) {
        mpFormula->setPixmap(QPixmap(mFormulas.at(index)));
        mFormulaIndex = index;
    }
    show();
}

void PassagewayFormulaView::closeEvent(QCloseEvent* event)
{
    // Closing from the title bar also arrives here, so the flag stays right without the owner's
    // help.
    mbShown = false;
    QMainWindow::closeEvent(event);
}
