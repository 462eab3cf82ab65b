/*
 * Builds the form by hand in the constructor and then acts as the go-between for one passage at a
 * time. openWindow takes the passage, copies its record for undo when it already existed, and
 * fills the fields; save checks them, writes them to the record and asks the passage to borrow the
 * lanes. mbNew and mpItem together decide who destroys a passage: while both are set, closing the
 * window by whatever route destroys it, so save clears them before it closes. Conversions between
 * scene units and the shown metres and km/h happen only at the edge of the form.
 */
#include "ReconstructionEditor.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "GLimitedZone.h"
#include "GReconstruction.h"
#include "GRoadWorkZone.h"
#include "GraphicsScene.h"
#include "GuiInterface.h"
#include "ISection.h"
#include "KOVA_MODEL_Words.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "LimitedZone.h"
#include "ModelActionSupport.h"
#include "ModelFormParts.h"
#include "Net.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "OneOper.h"
#include "PassagewayParamEditor.h"
#include "Reconstruction.h"
#include "RoadWorkZone.h"

ReconstructionEditor* gpReconstructionEditor = nullptr;

namespace {
QString fixed2(double value)
{
    return QString::number(value, 'f', 2);
}
// Scene units per second become metres per second, then km/h: a speed worth 10 m/s shows as 36.
double kmhOf(double pixelsPerSecond)
{
    return NetUnits::pixelsToMetres(pixelsPerSecond) * 3.6;
}
// The inverse of kmhOf, with the division done before the scaling: 36 km/h is 10 m/s, which is
// then turned into scene units per second. Both must change together, or a speed would shift each
// time it is shown and saved.
double pixelsPerSecondOf(double kmh)
{
    return NetUnits::metresToPixels(kmh / 3.6);
}
// Takes a customer item off the scene for good: no undo step, and out of the removal list, so
// that the caller may destroy it.
void dropFromScene(CustomerGraphicsObject* item)
{
    // A null item is accepted, so discardNew can pass a limited zone that the passage never got.
    if (!gpScene || !item)
        return;
    gpScene->removeCustomerItem(item, nullptr, false);
    gpScene->takeOutCustomerItem(item);
}
} // namespace

// The parameter window gets no Qt parent, so the unique_ptr is its sole owner and it stands as a
// window of its own.
ReconstructionEditor::ReconstructionEditor(QWidget* parent)
    : QMainWindow(parent), mpParamEditor(std::make_unique<PassagewayParamEditor>(nullptr))
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("FormReConstructionEditor"));
    setCentralWidget(form);
    // This local tr replaces QObject::tr inside the constructor, so the form's texts are looked up
    // under the form's name. Calls to tr elsewhere in the class use the class's own context.
    const auto tr = [](const char* text) { return QCoreApplication::translate("FormReConstructionEditor", text); };
    auto label = [form](const char* name, const QString& text) { return modelform::label(form, name, text); };
    auto title = [form](const char* name, const QString& text) { return modelform::title(form, name, text); };
    auto edit = [form](const char* name, bool enabled) {
        QLineEdit* e = modelform::lineEdit(form, name);
        e->setEnabled(enabled);
        return e;
    };
    auto* whole = new QVBoxLayout(form);
    whole->addWidget(title("label", tr("借道编辑")));
    auto* zoneGrid = new QGridLayout;
    mpId = label("lblID", QStringLiteral("ID"));
    mpBorrowed = edit("leBorrowedLaneNum", true);
    mpDistToStart = label("lblDistToStart", QStringLiteral("dist"));
    mpLength = edit("leLength", false);
    mpLength->setReadOnly(true);
    mpLimitedSpeed = edit("leLimitedSpeed", false);
    mpDuration = edit("leDuration", false);
    zoneGrid->addWidget(label("label_2", tr("施工区ID")), 0, 0);
    zoneGrid->addWidget(mpId, 0, 1);
    zoneGrid->addWidget(label("label_3", tr("借道数量")), 0, 3);
    zoneGrid->addWidget(mpBorrowed, 0, 4);
    zoneGrid->addWidget(label("label_4", tr("距离")), 2, 0);
    zoneGrid->addWidget(mpDistToStart, 2, 1);
    zoneGrid->addWidget(label("label_8", QStringLiteral("m")), 2, 2);
    zoneGrid->addWidget(label("label_5", tr("长度")), 2, 3);
    zoneGrid->addWidget(mpLength, 2, 4);
    zoneGrid->addWidget(label("label_9", QStringLiteral("m")), 2, 5);
    zoneGrid->addWidget(label("label_6", tr("限速")), 4, 3);
    zoneGrid->addWidget(mpLimitedSpeed, 4, 4);
    zoneGrid->addWidget(label("label_12", QStringLiteral("km/h")), 4, 5);
    zoneGrid->addWidget(label("label_10", tr("持续时间")), 6, 3);
    zoneGrid->addWidget(mpDuration, 6, 4);
    whole->addLayout(zoneGrid);
    whole->addWidget(title("label_7", tr("保通开口设置")));
    auto* passGrid = new QGridLayout;
    mpOriginSpeed = edit("leOriginLaneLimitedSpeed", false);
    mpPassagewaySpeed = edit("lePassagewayLimitedSpeed", true);
    mpPassagewayLength = edit("lePassagewayLength", true);
    passGrid->addWidget(label("label_13", tr("原车道限速")), 0, 0);
    passGrid->addWidget(mpOriginSpeed, 0, 1);
    passGrid->addWidget(label("label_11", QStringLiteral("km/h")), 0, 2);
    passGrid->addWidget(label("label_14", tr("新建保通开口限速")), 2, 0);
    passGrid->addWidget(mpPassagewaySpeed, 2, 1);
    passGrid->addWidget(label("label_19", QStringLiteral("km/h")), 2, 2);
    passGrid->addWidget(label("label_15", tr("保通开口长度")), 4, 0);
    passGrid->addWidget(mpPassagewayLength, 4, 1);
    passGrid->addWidget(label("label_20", QStringLiteral("m")), 4, 2);
    auto* detailed = new QPushButton(tr("详细参数设置"), form);
    detailed->setObjectName(QStringLiteral("btnDetailedParamSet"));
    passGrid->addWidget(detailed, 7, 1);
    whole->addLayout(passGrid);
    auto* bottom = new QHBoxLayout;
    const modelform::Buttons buttons = modelform::addConfirmCancel(bottom, form, "btnSave", "btnClose");
    whole->addLayout(bottom);

    // The size is divided by the host's screen scaling: at 1.25 the window is asked for 512 by
    // 336.
    const double scaling = hostScreenScaling();
    setWindowTitle(gModelWords.mRoadWork041);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/reconstruction.svg")));
    resize(int(640 / scaling), int(420 / scaling));
    setAttribute(Qt::WA_ShowModal, false);

    connect(buttons.confirm, &QPushButton::clicked, this, &ReconstructionEditor::save);
    connect(buttons.cancel, &QPushButton::clicked, this, &ReconstructionEditor::closeWindow);
    // The click does nothing once save or a close has cleared mpItem. mbNew is passed as it stands
    // at the click, not as it was when the connection was made.
    connect(detailed, &QPushButton::clicked, this, [this] {
        if (mpItem)
            mpParamEditor->openWindow(mpItem, mbNew);
    });
    connect(mpParamEditor.get(), &PassagewayParamEditor::sigFillPassagewayLengthUi, this,
            &ReconstructionEditor::doFillPassagewayLengthUi);
}

ReconstructionEditor::~ReconstructionEditor()
{
    // A new passage still on show is destroyed with the editor. After an edit was saved mpBackup
    // is null, and deleting it does nothing.
    discardNew();
    delete mpBackup;
}

void ReconstructionEditor::warn(const QString& text)
{
    GRoadWorkZone::execMessageBox(this, text, QStringLiteral("warning"));
}

GRoadWorkZone* ReconstructionEditor::shownZone() const
{
    return mpItem ? mpItem->sourceZone() : nullptr;
}

void ReconstructionEditor::openWindow(GReconstruction* item, bool isNew)
{
    if (!item || !item->record())
        return;
    // This must run before mbNew and mpItem are overwritten, because discardNew judges the earlier
    // passage by the earlier flag. Opening the window again for the same passage leaves that
    // passage alone.
    if (mpItem && mpItem != item)
        discardNew();
    mbNew = isNew;
    mpItem = item;
    if (!isNew) {
        // A fresh copy: copying into the one an earlier opening made would take that copy's points
        // out of its list without freeing them.
        delete mpBackup;
        mpBackup = new Reconstruction(*item->record());
    }
    fillUi(isNew);
    show();
}

void ReconstructionEditor::fillUi(bool)
{
    // The flag parameter is not used: new and existing passages are shown the same way. Without a
    // source zone the zone's own fields keep the text they had.
    if (!mpItem || !mpItem->record())
        return;
    Reconstruction* r = mpItem->record();
    GRoadWorkZone* zone = shownZone();
    RoadWorkZone* z = zone ? zone->record() : nullptr;
    mpId->setText(QString::number(r->reconstructionId));
    mpBorrowed->setText(QString::number(r->borrowedNum));
    if (z) {
        mpDistToStart->setText(QString::number(NetUnits::pixelsToMetres(z->location), 'g', 6));
        mpLength->setText(fixed2(NetUnits::pixelsToMetres(z->zoneLength)));
        mpLimitedSpeed->setText(fixed2(kmhOf(z->limitSpeed)));
        // The limit of the original lanes is the zone's limit, shown a second time beside the
        // passageway's so that the two can be compared.
        mpOriginSpeed->setText(fixed2(kmhOf(z->limitSpeed)));
    }
    // Shown as the difference between end and start. save only checks that it is positive;
    // fillObject does not write it back.
    mpDuration->setText(QString::number(r->endDateTime - r->startDateTime));
    mpPassagewaySpeed->setText(fixed2(kmhOf(r->passagewayLimitedSpeed)));
    mpPassagewayLength->setText(fixed2(NetUnits::pixelsToMetres(r->passagewayLength)));
}

void ReconstructionEditor::doFillPassagewayLengthUi()
{
    // Only the length field is refreshed, so that other values typed but not yet saved survive a
    // change made in the parameter window.
    if (mpItem && mpItem->record())
        mpPassagewayLength->setText(fixed2(NetUnits::pixelsToMetres(mpItem->record()->passagewayLength)));
}

void ReconstructionEditor::save()
{
    // The order is: check every field, remember the old state, write the form into the record,
    // borrow the lanes, record the undo step, close. A failed check returns before anything is
    // written, and the window stays open for correction.
    if (!mpItem || !mpItem->record())
        return;
    GRoadWorkZone* zone = shownZone();
    GLimitedZone* limited = mpItem->limitedZone();
    const int borrowed = mpBorrowed->text().toInt();
    // The section the limited zone lies on, as the passage keeps it.
    ISection* opposite = mpItem->borrowedRoad();
    // A missing road or zone counts as having no lanes, so the checks below refuse the save
    // without a null test of their own.
    const int oppositeLanes = opposite ? opposite->laneObjects().size() : 0;
    const int zoneLanes = zone && zone->record() ? zone->record()->lanes.size() : 0;
    const double p = NetUnits::metresToPixels(mpPassagewayLength->text().toDouble());
    const double sectionLength = zone && zone->road() ? zone->road()->length(Default) : 0;
    // Text that is not a whole number reads as 0 and is refused here as well.
    if (borrowed < 1) {
        warn(gModelWords.mRoadWork042);
        return;
    }
    // At least one lane must stay with the opposite direction: of three lanes, two can be borrowed
    // at most.
    if (borrowed >= oppositeLanes) {
        warn(gModelWords.mRoadWork043);
        return;
    }
    if (borrowed > zoneLanes) {
        warn(gModelWords.mRoadWork044);
        return;
    }
    if (mpDuration->text().toInt() <= 0) {
        warn(gModelWords.mRoadWork045);
        return;
    }
    // The zone and one opening at each end must be strictly shorter than the section. A zone of
    // 500 m with openings of 50 m needs 600 m, so a section of exactly 600 m is refused. A missing
    // section counts as length 0 and is refused too.
    if (!zone || zone->length() + 2 * p >= sectionLength) {
        warn(gModelWords.mRoadWork046);
        return;
    }
    if (mpPassagewaySpeed->text().toDouble() <= 0) {
        warn(gModelWords.mRoadWork048);
        return;
    }
    if (mpPassagewayLength->text().toDouble() <= 0) {
        warn(gModelWords.mRoadWork049);
        return;
    }

    Reconstruction* record = mpItem->record();
    // What the record and the limited zone held before: a borrowing that fails puts them back.
    const Reconstruction before(*record);
    const double limitedSpeedBefore = limited && limited->record() ? limited->record()->limitSpeed : 0;
    const int borrowedBefore = mpItem->borrowedNum();
    fillObject();
    // An existing passage is reverted before it borrows with the new values; a new one has not
    // borrowed yet, so it skips this.
    if (!mbNew)
        mpItem->revert(false);
    if (!mpItem->borrowLanes(mbNew)) {
        // Nothing is kept of a borrowing that failed: no undo step, the record as it was (an edited
        // passage borrows again as before), and a new passage goes as a cancel would take it.
        warn(gModelWords.mRoadWork047);
        *record = before;
        if (limited && limited->record())
            limited->record()->limitSpeed = limitedSpeedBefore;
        mpItem->setBorrowedNum(borrowedBefore);
        if (!mbNew)
            mpItem->borrowLanes(false);
        // mbNew and mpItem are left as they are, so closeEvent reaches discardNew, which destroys
        // a new passage and spares an edited one.
        close();
        return;
    }
    if (gpScene) {
        ModifiedItem* entry = nullptr;
        QString caption;
        if (mbNew) {
            entry = new ModifiedItem(NetItemType::GReconstructionType, record->reconstructionId, ModifiedItem::Added);
            caption = tr("新建改扩建");
        } else {
            entry =
                new ModifiedItem(NetItemType::GReconstructionType, record->reconstructionId, ModifiedItem::Modified);
            entry->setSavedCopy(mpBackup); // the undo step owns the copy from now on
            mpBackup = nullptr;
            caption = gModelWords.mRoadWork041;
        }
        gpScene->mlOneOper.append(new OneOper(caption, entry));
    }
    // Both are cleared before the close. Otherwise closeEvent would take the passage just saved
    // for an abandoned one and delete it, while the undo step still refers to it.
    mbNew = false;
    mpItem = nullptr;
    close();
}

void ReconstructionEditor::fillObject()
{
    Reconstruction* r = mpItem->record();
    // An empty field leaves the record's value as it was. Text that cannot be read would become 0,
    // but save has refused that before calling this.
    if (!mpBorrowed->text().isEmpty())
        r->borrowedNum = mpBorrowed->text().toInt();
    if (!mpPassagewaySpeed->text().isEmpty())
        r->passagewayLimitedSpeed = pixelsPerSecondOf(mpPassagewaySpeed->text().toDouble());
    // The limited zone takes the passageway's limit, already in scene units per second. save keeps
    // the earlier value so that it can undo this.
    if (GLimitedZone* limited = mpItem->limitedZone())
        if (limited->record())
            limited->record()->limitSpeed = r->passagewayLimitedSpeed;
    if (!mpPassagewayLength->text().isEmpty())
        r->passagewayLength = NetUnits::metresToPixels(mpPassagewayLength->text().toDouble());
    mpItem->setBorrowedNum(r->borrowedNum);
}

void ReconstructionEditor::discardNew()
{
    if (!mbNew || !mpItem)
        return;
    // mpItem is cleared first, so a second call, such as the destructor's after a close, finds
    // nothing to do. The limited zone is fetched while the passage still exists, and both leave
    // the scene before either is deleted.
    GReconstruction* passage = mpItem;
    mpItem = nullptr;
    GLimitedZone* limited = passage->limitedZone();
    dropFromScene(limited);
    dropFromScene(passage);
    delete passage;
    delete limited;
}

void ReconstructionEditor::closeWindow()
{
    close();
}

void ReconstructionEditor::closeEvent(QCloseEvent* event)
{
    // The parameter window holds a plain pointer to the passage, so it is closed before discardNew
    // may delete that passage.
    mpParamEditor->close();
    discardNew();
    mpItem = nullptr;
    delete mpBackup;
    mpBackup = nullptr;
    QMainWindow::closeEvent(event);
}
