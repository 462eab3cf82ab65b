/*
 * Builds and runs the form for one lane-change restriction. The window opens either with a lane
 * and a dragged stretch or with an existing restriction item, and mAdding records which, so that
 * save knows whether to create records or rewrite one. The form fields hold the values in between:
 * opening fills them and readForm collects them again. When adding, the restriction goes to the
 * chosen lane first and is then copied to the other ticked lanes of the same link. Each stored
 * record gets its own item in the scene.
 */
#include "LimitLaneEditWin.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "DBTools.h"
#include "GLane.h"
#include "GLimitLane.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "ModelFormParts.h"
#include "ToolsItemUnits.h"

LimitLaneSelectLaneModel::LimitLaneSelectLaneModel(QObject* parent)
    : LaneTickTableModel(tr("车道编号"), tr("应用"), false, parent)
{}

// --- Window ---

LimitLaneEditWin::LimitLaneEditWin() : QMainWindow(nullptr)
{
    setObjectName(QStringLiteral("LimitLaneEditWinClass"));
    setWindowTitle(tr("禁止变道设置"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    setWindowModality(Qt::ApplicationModal);
    resize(318, 416);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* grid = new QGridLayout(central);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    auto lineEdit = [central](const char* name, bool readOnly) {
        QLineEdit* e = modelform::lineEdit(central, name);
        e->setReadOnly(readOnly);
        return e;
    };
    // The range is set before any value arrives, and a spin box clamps what it is given and rounds
    // it to two decimals. A start of 12.3456 is therefore shown, and later read back, as 12.35.
    auto spin = [central](const char* name, double min, double max, double step) {
        auto* s = new QDoubleSpinBox(central);
        s->setObjectName(QLatin1String(name));
        s->setRange(min, max);
        s->setSingleStep(step);
        s->setDecimals(2);
        return s;
    };
    mpNo = lineEdit("edtNo", true);
    mpName = lineEdit("edtName", false);
    mpLaneNo = lineEdit("edtLaneNo", true);
    mpLocation = spin("dspLocation", 0, 99999999, 0.5);
    // The lower bound of 10 also acts on values set from code: a length of 6 passed to setValue
    // becomes 10, and that is what readForm returns.
    mpLength = spin("dspLength", 10, 99999999, 0.5);
    mpDistToLeft = spin("dsbDistToLeft", 0, 1, 0.01);
    mpDistToRight = spin("dsbDistToRight", 0, 1, 0.01);
    // The position in this table is the grid row. The seven entries fill rows 0 to 6 and the check
    // boxes are placed in row 7 by number, so an added entry means moving the fixed rows below it
    // as well.
    const struct
    {
        const char* name;
        QString text;
        QWidget* field;
    } rows[] = {
        {"label_7", tr("编号"), mpNo},
        {"label_8", tr("名称"), mpName},
        {"label", tr("所在车道编号"), mpLaneNo},
        {"label_2", tr("起始位置"), mpLocation},
        {"label_3", tr("长度"), mpLength},
        {"label_5", tr("距车道左边线距离(m)"), mpDistToLeft},
        {"label_6", tr("距车道右边线距离(m)"), mpDistToRight},
    };
    int r = 0;
    for (const auto& row : rows) {
        grid->addWidget(modelform::label(central, row.name, row.text), r, 0);
        grid->addWidget(row.field, r, 1, 1, 2);
        ++r;
    }
    auto check = [central](const char* name, const QString& text) {
        auto* c = new QCheckBox(text, central);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    mpLimitLeft = check("ckLimitLeft", tr("禁止向左"));
    mpLimitRight = check("ckLimitRight", tr("禁止向右"));
    mpForced = check("ckForcedChange", tr("允许强制变道"));
    grid->addWidget(mpLimitLeft, 7, 0);
    grid->addWidget(mpLimitRight, 7, 1);
    grid->addWidget(mpForced, 7, 2);

    mpLanesBox = new QGroupBox(tr("应用车道"), central);
    mpLanesBox->setObjectName(QStringLiteral("groupBox"));
    mpLanesBox->setMaximumHeight(200);
    auto* boxLayout = new QVBoxLayout(mpLanesBox);
    boxLayout->setContentsMargins(1, 1, 1, 1);
    mpLanesView = new QTableView(mpLanesBox);
    mpLanesView->setObjectName(QStringLiteral("tvSelectLane"));
    mpLanesView->setMinimumHeight(150);
    boxLayout->addWidget(mpLanesView);
    grid->addWidget(mpLanesBox, 9, 0, 1, 3);
    // A view does not own its model, so the window is made the parent to keep the model alive as
    // long as the form and delete it with it.
    mpModel = new LimitLaneSelectLaneModel(this);
    mpLanesView->setModel(mpModel);

    auto* frame = new QFrame(central);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setMinimumWidth(300);
    frame->setMaximumHeight(32);
    auto* buttons = new QHBoxLayout(frame);
    buttons->setContentsMargins(2, 2, 9, 2);
    const modelform::Buttons ok = modelform::addConfirmCancel(buttons, frame, "btnOk", "btnCancle");
    grid->addWidget(frame, 10, 0, 1, 3);
    connect(ok.confirm, &QPushButton::clicked, this, &LimitLaneEditWin::save);
    connect(ok.cancel, &QPushButton::clicked, this, &QWidget::close);
}

LimitLaneEditWin::~LimitLaneEditWin() = default;

void LimitLaneEditWin::critical(const QString& text)
{
    KovaDialogService::instance()->critical(this, tr("错误信息"), text, QMessageBox::Yes);
}

// Prepares the form for adding. The item pointer is cleared so that nothing from an earlier edit
// can be written to, and the id is fetched before the window is shown because it fills both the
// number field and the suggested name.
void LimitLaneEditWin::newLimitLane(GLane* lane, double start, double length)
{
    if (!lane)
        return;
    mpLanesBox->show();
    mAdding = true;
    mpLane = lane;
    mpItem = nullptr;
    long id = 0;
    if (!IdAllocator::current().next(QStringLiteral("LaneLimitChange"), id)) {
        critical(tr("在获取 LaneLimitChange ID时发生错误！"));
        return;
    }
    // Scene units times this factor give metres. With a scale of 0.5, a drag starting at 40 and 60
    // long appears as start 20 and length 30.
    const double s = toolsitems::networkScale();
    mpNo->setText(QString::number(id));
    mpName->setText(QString::number(id));
    // Lanes are shown numbered from 1, as in the table below; number() counts from 0.
    mpLaneNo->setText(QString::number(lane->number() + 1));
    mpLocation->setValue(start * s);
    mpLength->setValue(length * s);
    // One row per lane, numbered from 1, with the restricted lane already ticked. For lane
    // number() 1 on a three-lane link the rows are 1 off, 2 on, 3 off, and row index 1 is passed
    // along as the current lane. A lane without a link gives an empty table.
    QList<LaneTickRow> rows;
    GLink* link = lane->gLink();
    const int count = link ? link->laneCount() : 0;
    for (int number = 1; number <= count; ++number)
        rows.append({number, number == lane->number() + 1});
    mpModel->setTickRows(rows, lane->number());
    show();
}

void LimitLaneEditWin::editLimitLane(GLimitLane* item)
{
    if (!item)
        return;
    // An edit concerns this one restriction only, so the lane table is hidden; copies on
    // neighbouring lanes are separate records and are not touched.
    mpLanesBox->hide();
    mAdding = false;
    mpItem = item;
    mpLane = item->lane();
    const _LaneLimitChange& r = item->record();
    mpLaneNo->setText(mpLane ? QString::number(mpLane->number() + 1) : QString());
    mpNo->setText(QString::number(r.id));
    mpName->setText(r.name);
    mpLocation->setValue(r.location);
    mpLength->setValue(r.length);
    mpForced->setChecked(r.allowForcedChange);
    // Direction is a pair of bits, 1 for left and 2 for right. A value of 3 ticks both boxes, 2
    // only the right one; readForm builds the same number again.
    mpLimitLeft->setChecked(r.direction & 1);
    mpLimitRight->setChecked(r.direction & 2);
    mpDistToLeft->setValue(r.distToLeft);
    mpDistToRight->setValue(r.distToRight);
    show();
}

// Overwrites only the fields the form knows. The caller chooses the starting record, which is how
// an edit keeps the rest of the existing values while an addition begins with a default record.
void LimitLaneEditWin::readForm(_LaneLimitChange& record) const
{
    record.id = mpNo->text().toLongLong();
    record.laneId = mpLane ? mpLane->id() : 0;
    record.name = mpName->text();
    record.location = mpLocation->value();
    record.length = mpLength->value();
    record.direction = (mpLimitLeft->isChecked() ? 1 : 0) + (mpLimitRight->isChecked() ? 2 : 0);
    record.allowForcedChange = mpForced->isChecked();
    record.distToLeft = mpDistToLeft->value();
    record.distToRight = mpDistToRight->value();
}

void LimitLaneEditWin::save()
{
    // A restriction forbidding neither side would have direction 0. It is refused here, before
    // anything is written, and the window stays open for correction.
    if (!mpLimitLeft->isChecked() && !mpLimitRight->isChecked()) {
        KovaDialogService::instance()->warning(this, tr("错误"), tr("限制方向必须选择。"), QMessageBox::Ok);
        return;
    }
    if (!mAdding && mpItem) {
        // Works on a copy, then hands the same finished record to the lane and to the item, since
        // both keep the restriction and have to agree on it.
        _LaneLimitChange record = mpItem->record();
        readForm(record);
        if (mpLane)
            mpLane->updateLimitChange(record);
        mpItem->setRecord(record);
    } else if (mAdding) {
        addLimitChanges();
    }
    close();
}

// Stores the restriction on the chosen lane first. If that fails, no other lane gets a copy, since
// the copies are made from the record that lane returned.
void LimitLaneEditWin::addLimitChanges()
{
    if (!mpLane || !gpScene)
        return;
    _LaneLimitChange record;
    readForm(record);
    const _LaneLimitChange added = mpLane->addLimitChange(record);
    if (added.id < 1) {
        critical(tr("添加限制变道信息出错！"));
        return;
    }
    gpScene->addCustomerItem(new GLimitLane(added, mpLane));
    GLink* link = mpLane->gLink();
    if (!link)
        return;
    const QList<LaneTickRow>& rows = mpModel->tickRows();
    // Row i is matched with lane i purely by position, so the table must follow the order of
    // mlGLane. The double bound stops at the shorter of the two lists.
    for (int i = 0; i < link->mlGLane.size() && i < rows.size(); ++i) {
        GLane* other = link->mlGLane.at(i);
        // The chosen lane's own row is ticked too, and without this test it would receive the
        // restriction twice.
        if (other == mpLane || !rows.at(i).ticked)
            continue;
        // Start, length, directions and distances are shared by the copies; only the id and the
        // lane id differ.
        _LaneLimitChange copy = added;
        long id = 0;
        if (IdAllocator::current().next(QStringLiteral("LaneLimitChange"), id)) {
            copy.id = id;
        } else {
            critical(tr("在获取 LaneLimitChange ID时发生错误！"));
            copy.id = -1; // the lane takes one itself
        }
        copy.laneId = other->id();
        const _LaneLimitChange stored = other->addLimitChange(copy);
        // A lane that could not store its copy gets no item, and the loop carries on with the
        // remaining lanes.
        if (stored.id > 0)
            gpScene->addCustomerItem(new GLimitLane(stored, other));
    }
}

void LimitLaneEditWin::keyReleaseEvent(QKeyEvent* event)
{
    // QMainWindow does not close on Escape by itself as a dialog does, so the key is handled here.
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QMainWindow::keyReleaseEvent(event);
}
