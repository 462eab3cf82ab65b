/*
 * Creates a decision point on a link and lets the user name it before it joins the network.
 * openWindow() builds the item and marks it pending, save() attaches it to the link and the
 * scene's list, records the undo step and lifts the mark, and closeEvent() deletes an item that is
 * still pending. mbPending thus decides who owns the item: while it is set, this window does.
 * Saving and cancelling both end in close(), so the mark has to be right before that call.
 */
#include "DecisionPointEditor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DecisionPoint.h"
#include "EditorBoxes.h"
#include "EditorButtons.h"
#include "GDecisionPoint.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "KovaGlobals.h"
#include "KovaWinGlobals.h"
#include "NetItemType.h"
#include "OneOper.h"

DecisionPointEditor::DecisionPointEditor()
{
    setObjectName(QStringLiteral("FormDeciPointEditor"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* header = new QLabel(tr("新建决策点"), central);
    header->setObjectName(QStringLiteral("label"));
    header->setAlignment(Qt::AlignCenter);
    header->setStyleSheet(QStringLiteral("font-weight: 75; font-size: 12pt; font-family: \"黑体\";"));
    layout->addWidget(header);
    auto* grid = new QGridLayout();
    auto* idLabel = new QLabel(tr("决策点编号"), central);
    idLabel->setObjectName(QStringLiteral("label_2"));
    mpId = new QLabel(QStringLiteral("NO"), central);
    mpId->setObjectName(QStringLiteral("lblID"));
    auto* nameLabel = new QLabel(tr("决策点名称"), central);
    nameLabel->setObjectName(QStringLiteral("label_4"));
    mpName = new QLineEdit(central);
    mpName->setObjectName(QStringLiteral("leName"));
    grid->addWidget(idLabel, 0, 0);
    grid->addWidget(mpId, 0, 1);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(mpName, 1, 1);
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

    setWindowTitle(tr("新建静态路径决策点"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    // Changing window flags hides a visible window, so this is done here, before the first show().
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_ShowModal, true);
    resize(int(300 / gScreenScaling), int(185 / gScreenScaling));
    connect(mpSave, &QPushButton::clicked, this, &DecisionPointEditor::save);
    connect(mpCancel, &QPushButton::clicked, this, &DecisionPointEditor::closeWindow);
}

DecisionPointEditor::~DecisionPointEditor()
{
    // A window destroyed while open gets no closeEvent() of this class any more, so the pending
    // point has to be deleted here.
    if (mbPending)
        delete mpGDecisionPoint;
}

void DecisionPointEditor::openWindow(Proof proof, GLink* link)
{
    if (!link)
        return;
    if (mbPending) // a window still open: its point is discarded first
        close();
    mProof = proof;
    mpGLink = link;
    auto* point = new GDecisionPoint(proof, link);
    // Without a record there is no id to show. The item is deleted on the spot, because mbPending
    // is still false and closeEvent() would not do it.
    if (!point->mpDecisionPoint) {
        delete point;
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取决策点ID时发生错误！"));
        return;
    }
    mpGDecisionPoint = point;
    const QString id = QString::number(point->mpDecisionPoint->deciPointID);
    mpId->setText(id);
    // The id is also the proposed name: point 12 is offered as "12", and save() falls back to the
    // same text when the field is left empty.
    mpName->setText(id);
    setParent(QApplication::desktop(), windowFlags());
    mbPending = true;
    show();
}

void DecisionPointEditor::save()
{
    // With nothing pending there is nothing to keep. With no scene the point cannot be registered,
    // and close() then discards it through closeEvent().
    if (!mbPending || !mpGDecisionPoint || !gpScene) {
        close();
        return;
    }
    GDecisionPoint* point = mpGDecisionPoint;
    point->mpDecisionPoint->deciPointName = mpName->text().isEmpty() ? mpId->text() : mpName->text();
    point->setParentItem(mpGLink);
    point->setSelected(true);
    point->setFlag(QGraphicsItem::ItemIsMovable, true);
    mpGLink->mpGDecisionPoint = point;
    // Leaves the new point as the only selected one among the scene's decision points.
    for (GDecisionPoint* other : gpScene->mlGDecisionPoint)
        other->setSelected(false);
    point->setSelected(true);
    gpScene->mlGDecisionPoint.append(point);
    // Must precede close(): with the mark still set, closeEvent() would delete the point that the
    // link and the scene's list now refer to.
    mbPending = false;
    gpScene->mlOneOper.append(new OneOper(
        tr("新建静态路径决策点"), new ModifiedItem(NetItemType::GDecisionType, point->id(), ModifiedItem::Added)));
    close();
}

void DecisionPointEditor::closeWindow()
{
    close();
}

void DecisionPointEditor::closeEvent(QCloseEvent* event)
{
    if (mbPending) {
        delete mpGDecisionPoint; // takes it off the link and the scene with its record
        mbPending = false;
    }
    // Dropped after a save as well, since the point then belongs to the network and this window
    // must not reach it again.
    mpGDecisionPoint = nullptr;
    QMainWindow::closeEvent(event);
}

void DecisionPointEditor::keyReleaseEvent(QKeyEvent* event)
{
    // Only Return on the main keyboard saves; Enter on the keypad arrives as Qt::Key_Enter and
    // goes to the base class. Escape discards the point by way of closeEvent().
    if (event->key() == Qt::Key_Return && !(event->modifiers() & Qt::KeypadModifier))
        save();
    else if (event->key() == Qt::Key_Escape)
        close();
    else
        QMainWindow::keyReleaseEvent(event);
}
