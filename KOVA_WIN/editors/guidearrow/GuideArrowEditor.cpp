/*
 * Moves guide arrow data between the form's text fields and the records of the network. The
 * constructor builds the type buttons from one table and fills three maps from it, which link type
 * codes, labels and button names. Either openWindow overload fills the fields and sets mpArrow and
 * mpLane, and save() picks its branch from them: a set mpArrow is changed in place, otherwise a
 * new arrow goes onto mpLane. show() returns at once, so the result arrives through the button
 * slots. Both save() and closeWindow() end by dropping the two pointers in clearForm().
 */
#include "GuideArrowEditor.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "DBTools.h"
#include "EditorButtons.h"
#include "GGuideArrow.h"
#include "GLane.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuideArrow.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaWinGlobals.h"
#include "Lane.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "OneOper.h"

namespace {

// One row describes a type completely: its stored code, its button and its place in the grid.
struct ArrowKind
{
    // Stored in GuideArrow::arrowType, so changing a code changes the meaning of existing records.
    int code;
    // Becomes the button's object name after "btn"; selectArrowType() cuts it out again to find
    // the label.
    const char* key;
    const char* label;
    const char* icon;
    int row;
    int column;
    int wideMinimumWidth; // pixels, in a language with longer labels than Chinese
};

// Codes, keys and labels must each be unique. Labels must also stay distinct once translated,
// because save() finds the code through the label and a second equal label would replace the first
// in mLabelToCode.
const ArrowKind kArrowKinds[] = {
    {0, "Straight", "直行", "straight.png", 0, 0, 130},
    {1, "Left", "左转", "left.png", 0, 1, 100},
    {2, "Right", "右转", "right.png", 0, 2, 100},
    {3, "StraightLeft", "直行左转", "straightLeft.png", 0, 3, 130},
    {4, "StraightRight", "直行右转", "straightRight.png", 0, 4, 130},
    {5, "StraightLeftRight", "左直右", "leftStraightRight.png", 1, 0, 130},
    {6, "LeftRight", "左转右转", "leftRight.png", 1, 1, 100},
    {7, "Uturn", "调头", "uturn.png", 1, 2, 100},
    {8, "StraightUturn", "直行调头", "straightUturn.png", 1, 3, 130},
    {9, "LeftUturn", "左转调头", "leftUturn.png", 1, 4, 130},
};

// Six significant digits without trailing zeros: 12.345678 gives "12.3457" and 6.0 gives "6".
// save() parses this text again, so the rounding reaches the record.
QString sixDigits(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

GuideArrowEditor::GuideArrowEditor(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("GuideArrowEditForm"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* head = new QFrame(central);
    head->setFrameShape(QFrame::StyledPanel);
    head->setFrameShadow(QFrame::Raised);
    auto* headLayout = new QHBoxLayout(head);
    auto* title = new QLabel(tr("导 向 箭 头 编 辑"), head);
    title->setStyleSheet(QStringLiteral("font-size: 11pt; font-family: \"黑体\";"));
    headLayout->addWidget(title);
    layout->addWidget(head);
    auto* grid = new QGridLayout();
    // Texts of another language need wider buttons than the Chinese labels.
    const bool wide = windowsInOtherLanguage();
    for (const ArrowKind& kind : kArrowKinds) {
        const QString label = tr(kind.label);
        // The maps hold the translated label, the same text that the type field shows, so both
        // directions of the lookup agree.
        mCodeToLabel.insert(kind.code, label);
        mLabelToCode.insert(label, kind.code);
        mKeyToLabel.insert(QString::fromLatin1(kind.key), label);
        auto* button = new QToolButton(central);
        button->setObjectName(QStringLiteral("btn") + QString::fromLatin1(kind.key));
        button->setText(label);
        button->setIcon(
            QIcon(QStringLiteral(":/Resources/images/images/guideArrows/") + QString::fromLatin1(kind.icon)));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        grid->addWidget(button, kind.row, kind.column);
        connect(button, &QToolButton::clicked, this, &GuideArrowEditor::selectArrowType);
        if (wide)
            button->setMinimumWidth(kind.wideMinimumWidth);
    }
    layout->addLayout(grid);
    auto* fields = new QHBoxLayout();
    mpLength = new QLineEdit(central);
    mpLength->setObjectName(QStringLiteral("leLength"));
    mpDistance = new QLineEdit(central);
    mpDistance->setObjectName(QStringLiteral("leDistToTerminal"));
    mpType = new QLineEdit(central);
    mpType->setObjectName(QStringLiteral("leType"));
    fields->addWidget(new QLabel(tr("长度(m)"), central));
    fields->addWidget(mpLength);
    fields->addWidget(new QLabel(tr("距终端距离(m)"), central));
    fields->addWidget(mpDistance);
    fields->addWidget(new QLabel(tr("类型"), central));
    fields->addWidget(mpType);
    layout->addLayout(fields);
    auto* foot = new QFrame(central);
    foot->setFrameShape(QFrame::StyledPanel);
    foot->setFrameShadow(QFrame::Raised);
    auto* footLayout = new QHBoxLayout(foot);
    footLayout->addStretch();
    auto* saveButton = new QPushButton(tr("确定"), foot);
    saveButton->setObjectName(QStringLiteral("btnSave"));
    auto* cancelButton = new QPushButton(tr("取消"), foot);
    cancelButton->setObjectName(QStringLiteral("btnCancel"));
    footLayout->addWidget(EditorButtons::okCancel(foot, saveButton, cancelButton));
    layout->addWidget(foot);
    setCentralWidget(central);

    setWindowTitle(tr("导向箭头编辑"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_35.gif")));
    // Modality has to be set before show(). It blocks the other windows without making show()
    // wait.
    setAttribute(Qt::WA_ShowModal, true);
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowMaximizeButtonHint);
    // The size is divided by the screen scaling: at 1.25 the width 571 becomes 456 and the height
    // 451 becomes 360, both cut to whole pixels.
    resize(int((wide ? 800 : 571) / gScreenScaling), int(451 / gScreenScaling));
    connect(saveButton, &QPushButton::clicked, this, &GuideArrowEditor::save);
    connect(cancelButton, &QPushButton::clicked, this, &GuideArrowEditor::closeWindow);
}

GuideArrowEditor::~GuideArrowEditor()
{
    // A copy is still here when the last edit of an existing arrow was not saved.
    delete mpUndoCopy;
}

void GuideArrowEditor::openWindow(QPointF point, GLane* lane)
{
    if (!lane)
        return;
    // A null mpArrow is what makes save() create a new arrow.
    mpArrow = nullptr;
    mpLane = lane;
    QPointF foot;
    int index = -1;
    const QList<QPointF>* centre = lane->centerPoints();
    if (!centre || centre->size() < 2)
        return;
    gGeometryTools.getNearestProofFromPointToPoints(point, centre, foot, index, 0);
    // The distance is taken from the foot point on the centre line, not from the click itself, and
    // converted because the scene works in pixels and the field in metres.
    mpDistance->setText(sixDigits(NetUnits::pixelsToMetres(gGeometryTools.distToLastPoint(foot, centre))));
    mpLength->setText(QStringLiteral("6"));
    // The type: the arrow copied with Ctrl+C (the copy is then used up), else the newest arrow.
    QString label = mCodeToLabel.value(0);
    GraphicsView* view = gpView;
    if (view && view->mpCopyItem && view->mpCopyItem->type() == NetItemType::GGuideArrowType) {
        // A code missing from the map keeps the default label, that of code 0.
        label = mCodeToLabel.value(static_cast<GGuideArrow*>(view->mpCopyItem)->guideArrow()->arrowType, label);
        view->mpCopyItem = nullptr;
    } else if (gpScene) {
        const GGuideArrow* newest = nullptr;
        // The newest arrow is the one with the greatest id: of 4, 9 and 7 it is 9.
        for (const GGuideArrow* arrow : gpScene->mlGGuideArrow)
            if (!newest || arrow->guideArrow()->guideArrowID > newest->guideArrow()->guideArrowID)
                newest = arrow;
        if (newest)
            label = mCodeToLabel.value(newest->guideArrow()->arrowType, label);
    }
    mpType->setText(label);
    show();
}

void GuideArrowEditor::openWindow(GGuideArrow* arrow)
{
    if (!arrow || !arrow->guideArrow())
        return;
    mpArrow = arrow;
    mpLane = arrow->gLane();
    const GuideArrow* record = arrow->guideArrow();
    // The record already holds metres, so unlike for a new arrow nothing is converted.
    mpDistance->setText(sixDigits(record->distToTerminal));
    mpLength->setText(sixDigits(record->length));
    mpType->setText(mCodeToLabel.value(record->arrowType));
    // The state before the edit is captured now, since save() overwrites the record in place. A
    // copy left by a cancelled edit is reused rather than leaked.
    if (!mpUndoCopy)
        mpUndoCopy = new GuideArrow(*record);
    else
        *mpUndoCopy = *record;
    show();
}

void GuideArrowEditor::selectArrowType()
{
    // Works only as a slot, as the type comes from the sender's name: "btnLeft" without its first
    // three characters is "Left", whose label goes into the field.
    const QString name = sender() ? sender()->objectName() : QString();
    mpType->setText(mKeyToLabel.value(name.mid(3)));
}

void GuideArrowEditor::save()
{
    // Text that matches no label is saved as code 0, and a length or distance that does not parse
    // as a number becomes 0.
    const int type = mLabelToCode.value(mpType->text(), 0);
    const double length = mpLength->text().toDouble();
    const double distance = mpDistance->text().toDouble();
    if (mpArrow && gpScene) {
        GuideArrow* record = mpArrow->guideArrow();
        record->arrowType = type;
        record->length = length;
        record->distToTerminal = distance;
        // init() must follow the assignments so that the item works from the new values.
        mpArrow->init();
        auto* entry = new ModifiedItem(NetItemType::GGuideArrowType, record->guideArrowID, ModifiedItem::Modified);
        // The undo entry takes over the copy. The pointer is cleared so that neither the
        // destructor nor the next openWindow touches what the undo step now holds.
        entry->setSavedCopy(mpUndoCopy);
        mpUndoCopy = nullptr;
        gpScene->mlOneOper.append(new OneOper(tr("导向箭头编辑"), entry));
    } else if (mpLane && gpScene) {
        long id = 0;
        // The id is drawn only on saving, so a cancelled form uses none up. On failure nothing is
        // created, and the form still closes after the message.
        if (!IdAllocator::current().next(QStringLiteral("GuideArrow"), id) || id <= 0) {
            KovaDialogService::instance()->critical(nullptr, tr("提示信息"), tr("获取导向箭头ID时发生错误"),
                                                    QMessageBox::Ok);
        } else {
            auto* record = new GuideArrow();
            record->guideArrowID = id;
            record->laneID = mpLane->id();
            record->arrowType = type;
            record->length = length;
            record->distToTerminal = distance;
            // A new arrow is entered in three places: its record in the lane record, its item in
            // the scene's own list and in the scene itself. The list is what the search for the
            // newest arrow reads.
            mpLane->laneRecord()->mlGuideArrow.append(record);
            auto* item = new GGuideArrow(record, mpLane);
            item->setFlag(QGraphicsItem::ItemIsMovable);
            gpScene->mlGGuideArrow.append(item);
            gpScene->addItem(item);
            // An added arrow has no earlier state, so its undo entry carries only the id.
            gpScene->mlOneOper.append(new OneOper(
                tr("导向箭头编辑"), new ModifiedItem(NetItemType::GGuideArrowType, id, ModifiedItem::Added)));
        }
    }
    clearForm();
    close();
}

void GuideArrowEditor::closeWindow()
{
    clearForm();
    close();
}

// The window object outlives each edit, so it must not keep pointers to an arrow or lane that may
// be deleted meanwhile. mpUndoCopy stays for reuse.
void GuideArrowEditor::clearForm()
{
    mpLength->clear();
    mpDistance->clear();
    mpType->clear();
    mpArrow = nullptr;
    mpLane = nullptr;
}
