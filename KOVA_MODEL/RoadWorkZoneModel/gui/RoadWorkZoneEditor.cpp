/*
 * Lays out the form in columns for lanes, lengths, signs and a sketch, and edits one road work
 * zone at a time through it. openWindow takes the zone, copies an existing record for undo and
 * fills the fields; save checks them, replaces the record's lanes, puts a new zone into the scene
 * as a customer item, adds an undo step and only then writes the remaining values and redraws.
 * Sign choices do not wait for save: a change in a box goes straight to the zone. While mbNew and
 * mpItem are both set the zone belongs to the window, and closing it destroys the zone.
 */
#include "RoadWorkZoneEditor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "GLink.h"
#include "GRoadWorkZone.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "IRoadWorkZone.h"
#include "ISection.h"
#include "KOVA_MODEL_Words.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "ModelActionSupport.h"
#include "ModelFormParts.h"
#include "Net.h"
#include "NetInterface.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "OneOper.h"
#include "RoadWorkZone.h"
#include "RoadWorkZoneTableModel.h"
#include "SimuInterface.h"
#include "ZoneLane.h"

RoadWorkZoneEditor* gpRoadWorkZoneEditor = nullptr;

namespace {

// One decimal place is shown, and since save reads the fields back, a length passes through that
// rounding: 19.96 m shows as 20.0 and is stored as 20 m.
QString shownMetres(double pixels)
{
    return QString::number(NetUnits::pixelsToMetres(pixels), 'f', 1);
}

QString shownKmh(double pixelsPerSecond)
{
    return QString::number(NetUnits::pixelsToMetres(pixelsPerSecond) * 3.6, 'f', 1);
}

// The texts of the sign pictures, by picture name.
QString signText(const QString& name)
{
    // Built once, on the first call, so the texts keep the language that was in force then.
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> t;
        const auto tr = [](const char* text) { return QCoreApplication::translate("FormRoadWorkZoneEditor", text); };
        t.insert(QStringLiteral("roadWorkZoneStart"), tr("施工区开始标志"));
        t.insert(QStringLiteral("roadWorkZoneStart_2"), tr("施工区开始标志2"));
        t.insert(QStringLiteral("roadWorkZoneStart_3"), tr("施工区开始标志3"));
        // Each distance gives two entries: 300 makes roadWorkZoneStart300 and
        // roadWorkZoneLength300. A distance missing from this list, such as 700, has no text here.
        for (int d : {100, 200, 300, 400, 500, 600, 800, 900}) {
            t.insert(QStringLiteral("roadWorkZoneStart%1").arg(d), tr("前方%1m施工标志").arg(d));
            t.insert(QStringLiteral("roadWorkZoneLength%1").arg(d), tr("施工长度%1m标志").arg(d));
        }
        const char* const pairs[][2] = {
            {"leftConfluence", "向左合流警示标志"},
            {"rightConfluence", "向右合流警示标志"},
            {"rightConfluence_2", "向右合流警示标志2"},
            {"rightConfluence_3", "向右合流警示标志3"},
            {"leftConfluence_2", "向左合流警示标志2"},
            {"leftConfluence_3", "向左合流警示标志3"},
            {"leftRightConfluence", "向左向右合流警示标志"},
            {"leftRightConfluence_2", "向左向右合流警示标志2"},
            {"leftRightConfluence_3", "向左向右合流警示标志3"},
            {"limitedSpeed40", "40km/h限速标志"},
            {"limitedSpeed60", "60km/h限速标志"},
            {"limitedSpeed80", "80km/h限速标志"},
            {"limitedSpeed90", "90km/h限速标志"},
            {"leftDrive", "向左行驶标志"},
            {"rightDrive", "向右行驶标志"},
            {"rightDrive_2", "向右行驶标志2"},
            {"rightDrive_3", "向右行驶标志3"},
            {"leftrightDrive", "向左向右行驶标志"},
            {"LeftDrive_2", "向左行驶标志2"},
            {"LeftDrive_3", "向左行驶标志3"},
            {"leftrightDrive_2", "向左向右行驶标志2"},
            {"leftrightDrive_3", "向左向右行驶标志3"},
            {"fence", "警示灯路栏"},
            {"fence_2", "警示灯路栏2"},
            {"fence_3", "警示灯路栏3"},
            {"roadWorkZoneEnd", "施工区结束标志"},
            {"roadWorkZoneEnd_2", "施工区结束标志2"},
            {"roadWorkZoneEnd_3", "施工区结束标志3"},
            {"removeLimited40", "解除40km/h限速"},
            {"removeLimited60", "解除60km/h限速"},
            {"removeLimited80", "解除80km/h限速"},
            {"removeLimited90", "解除90km/h限速"},
        };
        for (const auto& pair : pairs)
            t.insert(QLatin1String(pair[0]), tr(pair[1]));
        return t;
    }();
    // A picture without an entry is listed under its own name, so a new picture still appears in
    // its box.
    return texts.value(name, name);
}

// The record's sign field of one kind.
QString& signField(RoadWorkZone* r, int kind)
{
    // Returns a reference, so that applyLogo can assign through it. A kind without a case of its
    // own ends in the last field.
    switch (kind) {
    case GRoadWorkZone::StartSign:
        return r->roadWorkZoneStartName;
    case GRoadWorkZone::ConfluenceSign:
        return r->confluenceName;
    case GRoadWorkZone::LimitSpeedSign:
        return r->limitedSpeedName;
    case GRoadWorkZone::DriveSign:
        return r->driveName;
    case GRoadWorkZone::FenceSign:
        return r->fenceName;
    case GRoadWorkZone::EndSign:
        return r->roadWorkZoneEndName;
    default:
        return r->removeLimitedSpeedName;
    }
}

// The sketch of a zone's parts beside the fields, drawn here so that its labels always fit: a
// two-lane road with the closed lane's warning, taper, buffer, work and termination areas.
QPixmap zoneSketch(const QFont& font)
{
    const QStringList labels{QCoreApplication::translate("FormRoadWorkZoneEditor", "警示区"),
                             QCoreApplication::translate("FormRoadWorkZoneEditor", "上游过渡区"),
                             QCoreApplication::translate("FormRoadWorkZoneEditor", "缓冲区"),
                             QCoreApplication::translate("FormRoadWorkZoneEditor", "工作区"),
                             QCoreApplication::translate("FormRoadWorkZoneEditor", "下游过渡区"),
                             QCoreApplication::translate("FormRoadWorkZoneEditor", "终止区")};
    const QFontMetrics metrics(font);
    int labelWidth = 0;
    // The widest label in the current font and language sets the picture's width: with 80 pixels
    // of text it is 40 + 120 + 8 + 80 + 8 = 256.
    for (const QString& text : labels)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(text));
    const int road = 120; // two lanes of 60 pixels
    const int left = 40;
    const int height = 400;
    QPixmap picture(left + road + 8 + labelWidth + 8, height);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(left, 0, road, height, QColor(192, 192, 192));
    painter.setPen(QPen(Qt::white, 2, Qt::DashLine));
    // With these numbers the road runs from x = 40 to 160 and its centre line lies at 100.
    const int middle = left + road / 2;
    painter.drawLine(middle, 0, middle, height);
    // Traffic comes from the top; the right lane is closed from the taper's end to the next taper.
    const int right = left + road;
    // The filled block from y = 150 to 250 is the closed part of the right lane. The slanted lines
    // meet its corners: one comes in from the road's edge at y = 70, the other goes back out to it
    // at y = 330. Moving the block means moving the lines and the label heights too.
    painter.fillRect(middle, 150, road / 2, 100, QColor(255, 140, 0));
    painter.setPen(QPen(QColor(192, 0, 0), 3));
    painter.drawLine(right, 70, middle, 150);
    painter.drawLine(middle, 250, right, 330);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // One height for each label, in the order of the labels list, so the two must keep the same
    // length and order. Adding half the ascent to the baseline centres the text roughly on that
    // height.
    const int ys[] = {25, 105, 140, 200, 285, 365};
    for (int i = 0; i < labels.size(); ++i)
        painter.drawText(right + 8, ys[i] + metrics.ascent() / 2, labels.at(i));
    return picture;
}

} // namespace

RoadWorkZoneEditor::RoadWorkZoneEditor(QWidget* parent) : QMainWindow(parent)
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("FormRoadWorkZoneEditor"));
    setCentralWidget(form);
    // Hides QObject::tr within the constructor, so that the form's texts are looked up under the
    // form's name.
    const auto tr = [](const char* text) { return QCoreApplication::translate("FormRoadWorkZoneEditor", text); };
    auto label = [form](const char* name, const QString& text) { return modelform::label(form, name, text); };
    auto title = [form](const char* name, const QString& text) { return modelform::title(form, name, text); };
    auto edit = [form](const char* name) { return modelform::lineEdit(form, name); };
    auto* columns = new QHBoxLayout;

    auto* laneColumn = new QVBoxLayout;
    laneColumn->addWidget(title("label", tr("占用车道选择")));
    mpLanes = new QTableView(form);
    mpLanes->setObjectName(QStringLiteral("tvLane"));
    mpLanes->setMaximumWidth(245);
    laneColumn->addWidget(mpLanes);
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(label("label_2", tr("施工区ID")));
    mpId = label("lblID", QStringLiteral("ID"));
    idRow->addWidget(mpId);
    idRow->addWidget(label("label_3", tr("名称")));
    mpName = edit("leName");
    idRow->addWidget(mpName);
    laneColumn->addLayout(idRow);
    auto* values = new QGridLayout;
    mpDistToStart = label("lblDistToStart", QStringLiteral("dist"));
    mpLength = edit("leLength");
    // This field only displays the zone's length. The one that can be changed, and that save
    // reads, is the work length in the next column.
    mpLength->setEnabled(false);
    mpLength->setReadOnly(true);
    mpLimitSpeed = edit("leLimitSpeed");
    mpStartTime = edit("leStartTime");
    mpEndTime = edit("leEndTime");
    // The table copies the field pointers, so the fields have to be created above it. The field is
    // a plain QWidget because the distance is a label and the others are line edits. The row
    // numbers skip some values; an empty grid row takes no content.
    const struct
    {
        int row;
        const char* caption;
        const char* text;
        QWidget* field;
        const char* unitName;
        const char* unit;
    } valueRows[] = {
        {2, "label_4", "距路段起点距离", mpDistToStart, "label_27", "m"},
        {3, "label_5", "长度", mpLength, "label_25", "m"},
        {5, "label_6", "限速", mpLimitSpeed, "label_28", "km/h"},
        {7, "label_10", "施工开始时间", mpStartTime, "label_29", "s"},
        {8, "label_24", "施工结束时间", mpEndTime, "label_30", "s"},
    };
    for (const auto& row : valueRows) {
        values->addWidget(label(row.caption, tr(row.text)), row.row, 0);
        values->addWidget(row.field, row.row, 3);
        values->addWidget(label(row.unitName, QLatin1String(row.unit)), row.row, 4);
    }
    laneColumn->addLayout(values);
    auto* laneFrame = new QFrame(form);
    laneFrame->setMaximumWidth(280);
    laneFrame->setLayout(laneColumn);
    columns->addWidget(laneFrame);

    auto* lengthColumn = new QVBoxLayout;
    lengthColumn->addWidget(title("label_7", tr("参数设置")));
    auto* lengths = new QGridLayout;
    lengths->setVerticalSpacing(50);
    mpUpCaution = edit("leUpCautionLength");
    mpUpTransition = edit("leUpTransitionLength");
    mpUpBuffer = edit("leUpBufferLength");
    mpWorkLength = edit("leWZLength");
    mpDownTransition = edit("leDownTransitionLength");
    mpDownTermination = edit("leDownTerminationLength");
    const struct
    {
        const char* caption;
        const char* text;
        QLineEdit* field;
        const char* unitName;
    } lengthRows[] = {
        {"label_18", "警示区长度", mpUpCaution, "label_11"},
        {"label_17", "上游过渡区长度", mpUpTransition, "label_19"},
        {"label_16", "缓冲区长度", mpUpBuffer, "label_20"},
        {"label_15", "工作区长度", mpWorkLength, "label_21"},
        {"label_14", "下游过渡区长度", mpDownTransition, "label_22"},
        {"label_13", "终止区长度", mpDownTermination, "label_23"},
    };
    int r = 0;
    for (const auto& row : lengthRows) {
        lengths->addWidget(label(row.caption, tr(row.text)), r, 0);
        lengths->addWidget(row.field, r, 1);
        lengths->addWidget(label(row.unitName, QStringLiteral("m")), r, 2);
        ++r;
    }
    lengthColumn->addLayout(lengths);
    columns->addLayout(lengthColumn);

    auto* signColumn = new QVBoxLayout;
    signColumn->addWidget(title("label_8", tr("标志设置")));
    auto* signs = new QGridLayout;
    signs->setVerticalSpacing(35);
    // The position in this list is the sign kind: it selects the pictures in mmLogoName, and later
    // the record's field in signField. Reordering the names without the kinds would attach boxes
    // to the wrong signs.
    const char* const boxNames[] = {"cbUpRoadWorkZoneStartLogo", "cbUpConfluenceLogo", "cbUpLimitSpeedLogo",
                                    "cbUpLeftOrRightDriveLogo",  "cbUpFenceLogo",      "cbDownRoadWorkZoneEndLogo",
                                    "cbDownRemoveLimitSpeedLogo"};
    const int boxRows[] = {1, 2, 5, 7, 8, 9, 10};
    for (int kind = 0; kind < 7; ++kind) {
        auto* box = new QComboBox(form);
        box->setObjectName(QLatin1String(boxNames[kind]));
        // Items are added in the order of the picture list, because applyLogo uses the box's index
        // to find the name again in that same list. Sorting or filtering the box alone would
        // select other signs.
        for (const QString& name : GRoadWorkZone::mmLogoName.value(kind))
            box->addItem(QIcon(GRoadWorkZone::logoPicture(name)), signText(name));
        signs->addWidget(box, boxRows[kind], 0);
        mSignBoxes.append(box);
    }
    signColumn->addLayout(signs);
    columns->addLayout(signColumn);

    auto* sketchColumn = new QVBoxLayout;
    sketchColumn->addWidget(title("label_9", tr("施工设置示意图")));
    QLabel* sketch = label("label_26", QString());
    sketch->setPixmap(zoneSketch(sketch->font()));
    sketch->setMinimumSize(sketch->pixmap(Qt::ReturnByValue).size());
    sketch->setAlignment(Qt::AlignCenter);
    sketchColumn->addWidget(sketch);
    columns->addLayout(sketchColumn);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(
        label("label_12", tr("参数设置请参考规范：《GA/T 900—2010》、《GB 5768.3-2009》、《GB 5768.4-2017》")));
    const modelform::Buttons buttons = modelform::addConfirmCancel(bottom, form, "btnSave", "btnClose");
    buttons.confirm->setMaximumWidth(50);
    buttons.cancel->setMaximumWidth(50);
    auto* whole = new QVBoxLayout(form);
    whole->addLayout(columns);
    whole->addLayout(bottom);

    setWindowTitle(gModelWords.mRoadWork016);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/editWorkZone.gif")));
    resize(int(400 / hostScreenScaling()), int(188 / hostScreenScaling()));
    // Unlike the reconstruction window this one is modal, so the user cannot work in the
    // application's other windows while a zone is open here.
    setAttribute(Qt::WA_ShowModal, true);
    // Every value field takes a length like "1000.0" whole, and the window holds all of its
    // columns, the sketch's labels too: the size above is smaller than the form needs.
    const int valueWidth = fontMetrics().horizontalAdvance(QStringLiteral("00000.0")) + 14;
    for (QLineEdit* field : {mpLength, mpLimitSpeed, mpStartTime, mpEndTime, mpUpCaution, mpUpTransition, mpUpBuffer,
                             mpWorkLength, mpDownTransition, mpDownTermination})
        field->setMinimumWidth(valueWidth);
    resize(size().expandedTo(sizeHint()));
    mpLaneModel = new RoadWorkZoneTableModel(this);
    mpLanes->setModel(mpLaneModel);

    connect(buttons.confirm, &QPushButton::clicked, this, &RoadWorkZoneEditor::save);
    connect(buttons.cancel, &QPushButton::clicked, this, &RoadWorkZoneEditor::closeWindow);
    // Connected after the boxes are filled, since adding the first item already moves the index
    // from -1 to 0 and would call the slot.
    for (QComboBox* box : mSignBoxes)
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &RoadWorkZoneEditor::doLogoChanged);
}

RoadWorkZoneEditor::~RoadWorkZoneEditor()
{
    // Closing normally leaves nothing for these two lines; they cover an editor destroyed while it
    // still holds a zone or a copy.
    discardNew();
    delete mpBackup;
}

void RoadWorkZoneEditor::warn(const QString& text)
{
    GRoadWorkZone::execMessageBox(this, text, QStringLiteral("warning"));
}

void RoadWorkZoneEditor::openWindow(GRoadWorkZone* item, bool isNew)
{
    if (!item || !item->record())
        return;
    // The earlier zone is judged by the earlier mbNew, so this has to come before both members are
    // overwritten.
    if (mpItem && mpItem != item)
        discardNew();
    mbNew = isNew;
    mpItem = item;
    RoadWorkZone* record = item->record();
    if (isNew) {
        fillUi();
        // Runs after fillUi and replaces whatever limit that put or left in the field. Without a
        // source zone the field stays as it is.
        if (GRoadWorkZone* source = findSpeedSourceZone())
            if (source->record())
                mpLimitSpeed->setText(
                    QString::number(NetUnits::pixelsToMetres(source->record()->limitSpeed) * 3.6, 'g', 6));
    } else {
        // A fresh copy: copying into the one an earlier opening made would take that copy's lanes
        // out of its lists without freeing them.
        delete mpBackup;
        mpBackup = new RoadWorkZone(*record);
        fillUi();
    }
    ISection* section = item->road();
    // Lane rows are filled only for a zone on a link. The record counts lanes from 0 and the table
    // from 1, so a ZoneLane with laneNumber 0 ticks row 1.
    if (section && section->gtype() == NetItemType::GLinkType) {
        QList<RoadWorkZoneLaneRow> rows;
        const int count = section->laneObjects().size();
        for (int number = 1; number <= count; ++number) {
            bool selected = false;
            for (const ZoneLane* lane : record->lanes)
                selected = selected || lane->laneNumber + 1 == number;
            rows.append({number, selected});
        }
        mpLaneModel->setLaneRows(rows);
        mpLength->setText(shownMetres(record->zoneLength));
        mpName->setText(record->name);
    }
    // Placed only at the first opening, so later ones appear where the user left the window. The
    // offset is half the distance between the two centres: a screen centre of (960, 540) and a
    // window centre of (400, 250) give (280, 145), which is up and left of the middle.
    if (!mbShownBefore) {
        mbShownBefore = true;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QPointF offset = (QPointF(screen->geometry().center()) - QPointF(rect().center())) * 0.5;
            move(int(std::lround(offset.x())), int(std::lround(offset.y())));
        }
    }
    show();
}

void RoadWorkZoneEditor::fillUi()
{
    // Reads mpItem and mbNew, so openWindow sets both before calling this.
    RoadWorkZone* r = mpItem->record();
    mpId->setText(QString::number(r->roadWorkZoneId));
    mpName->setText(r->name);
    mpDistToStart->setText(shownMetres(r->location));
    mpLength->setText(shownMetres(r->zoneLength));
    bool load = !mbNew;
    if (mbNew) {
        // The record's own speed and times are shown for an existing zone, or for a new one when
        // the network has no zone and none waits in the scene's list of future items. Waiting
        // zones count because they, too, were entered through this window or loaded before. A
        // missing network counts as one without zones.
        NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
        bool waiting = false;
        if (gpScene)
            for (CustomerGraphicsObject* item : gpScene->mlFutureCustomerItem)
                waiting = waiting || (item && item->type() == NetItemType::GRoadWorkZoneType);
        load = (!net || net->roadWorkZones().isEmpty()) && !waiting;
    }
    // A new zone after the first starts from the speed and times the window showed last.
    if (load) {
        mpLimitSpeed->setText(shownKmh(r->limitSpeed));
        mpStartTime->setText(QString::number(r->startTime));
        // The record keeps a start and a duration, while the form shows an end: a start of 600 s
        // and a duration of 3600 s show 4200. fillObject subtracts again.
        mpEndTime->setText(QString::number(r->startTime + r->duration));
    }
    // The same value as in the length field above, but this is the field that is read back.
    mpWorkLength->setText(shownMetres(r->zoneLength));
    mpUpCaution->setText(shownMetres(r->upCautionLength));
    mpUpTransition->setText(shownMetres(r->upTransitionLength));
    mpUpBuffer->setText(shownMetres(r->upBufferLength));
    mpDownTransition->setText(shownMetres(r->downTransitionLength));
    mpDownTermination->setText(shownMetres(r->downTerminationLength));
}

GRoadWorkZone* RoadWorkZoneEditor::findSpeedSourceZone()
{
    // A zone being pasted comes first. The pointer is cleared as it is used, so one copy lends its
    // speed to one new zone only. The type test makes the static cast valid.
    if (gpView && gpView->mpCopyItem && gpView->mpCopyItem->type() == NetItemType::GRoadWorkZoneType) {
        auto* copied = static_cast<GRoadWorkZone*>(gpView->mpCopyItem);
        gpView->mpCopyItem = nullptr;
        return copied;
    }
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    if (!net)
        return nullptr;
    // Otherwise the zone with the highest ID serves as the source; null is returned when there is
    // none.
    GRoadWorkZone* best = nullptr;
    for (IRoadWorkZone* zone : net->roadWorkZones()) {
        GRoadWorkZone* item = GRoadWorkZone::iToGRoadWorkZone(zone);
        if (item && item->record() && (!best || item->record()->roadWorkZoneId > best->record()->roadWorkZoneId))
            best = item;
    }
    return best;
}

bool RoadWorkZoneEditor::checkInputs()
{
    // The order of the rows is the order in which errors are reported, since the first bad value
    // ends the check. The texts are held by reference, which works because gModelWords is a global
    // that outlives the call.
    const struct
    {
        QLineEdit* edit;
        bool zeroRefused;
        const QString& text;
    } checks[] = {
        {mpLimitSpeed, true, gModelWords.mRoadWork022},       {mpStartTime, false, gModelWords.mRoadWork023},
        {mpEndTime, true, gModelWords.mRoadWork024},          {mpUpCaution, false, gModelWords.mRoadWork025},
        {mpUpTransition, false, gModelWords.mRoadWork026},    {mpUpBuffer, false, gModelWords.mRoadWork027},
        {mpWorkLength, true, gModelWords.mRoadWork028},       {mpDownTransition, false, gModelWords.mRoadWork029},
        {mpDownTermination, false, gModelWords.mRoadWork030},
    };
    for (const auto& check : checks) {
        // Empty or unreadable text reads as 0. That passes for the start time and the optional
        // areas, but not for the speed limit, end time and work length, which must be above 0.
        const double value = check.edit->text().toDouble();
        if (value < 0 || (check.zeroRefused && value <= 0)) {
            warn(check.text);
            return false;
        }
    }
    return true;
}

bool RoadWorkZoneEditor::checkDistanceToLinkEnds()
{
    const auto pixels = [](QLineEdit* edit) { return NetUnits::metresToPixels(edit->text().toDouble()); };
    ISection* section = mpItem->road();
    // The zone's position and the section's length are in scene units, so the fields are converted
    // before they are compared.
    const double L = mpItem->location(Default);
    const double S = section ? section->length(Default) : 0;
    // 0.1 and -0.1 are scene units; the downstream margin is 19.9 m.
    if (L - NetUnits::metresToPixels(20) - pixels(mpUpBuffer) - pixels(mpUpTransition) + 0.1 < -0.1)
        return false;
    // Downstream, the start, work length and taper together may reach up to 19.9 m before the
    // section's end: on 1000 m that is 980.1 m. The caution and termination areas do not enter
    // either test.
    return S - (L + pixels(mpWorkLength) + pixels(mpDownTransition)) - NetUnits::metresToPixels(19.9) >= 0;
}

void RoadWorkZoneEditor::save()
{
    // All refusals come before the first write to the record, so after a warning the zone is
    // unchanged and the window stays open. The null tests come first in the condition, as the
    // later steps use the item freely.
    if (!mpItem || !mpItem->record() || !checkInputs())
        return;
    RoadWorkZone* record = mpItem->record();
    ISection* section = mpItem->road();
    // The lane, distance and time checks and the replacement of lanes apply only to a zone on a
    // link; elsewhere just the fields are checked and written.
    const bool onLink = section && section->gtype() == NetItemType::GLinkType;
    QList<int> selected;
    if (onLink) {
        for (const RoadWorkZoneLaneRow& row : mpLaneModel->tickRows())
            if (row.ticked)
                selected.append(row.laneNumber);
        if (selected.isEmpty()) {
            warn(gModelWords.mRoadWork017);
            return;
        }
        std::sort(selected.begin(), selected.end());
        // After sorting, lanes are adjacent exactly when last minus first is one less than their
        // number. For 2, 3, 4 that is 2 = 3 - 1; for 2 and 4 it is 2 against 1, which is refused.
        if (selected.last() - selected.first() != selected.size() - 1) {
            warn(gModelWords.mRoadWork018);
            return;
        }
        // Closing every lane is allowed: this is a notice, and the save goes on.
        if (selected.size() == section->laneObjects().size())
            GRoadWorkZone::execMessageBox(this, gModelWords.mRoadWork019, QStringLiteral("information"));
        if (!checkDistanceToLinkEnds()) {
            warn(gModelWords.mRoadWork020);
            return;
        }
        const int end = mpEndTime->text().toInt();
        const int start = mpStartTime->text().isEmpty() ? 0 : mpStartTime->text().toInt();
        // The end must be later than the start, and an empty start counts as 0. Equal times are
        // refused.
        if (!(std::max(start, 0) < end)) {
            warn(gModelWords.mRoadWork021);
            return;
        }
        // The record owns its ZoneLane objects, so the old ones are freed before the list is
        // rebuilt. The table's numbers go back to counting from 0: row 1 becomes lane 0.
        qDeleteAll(record->lanes);
        record->lanes.clear();
        for (int number : selected)
            record->lanes.append(new ZoneLane(int(record->roadWorkZoneId), number - 1, -1));
    }
    if (mbNew) {
        mpItem->adjust();
        if (gpScene) {
            // Until now the zone was in the scene only as a plain drawn item. It is taken out
            // first and added again as a customer item, so that it is not in the scene twice.
            gpScene->removeItem(mpItem);
            gpScene->addCustomerItem(mpItem);
        }
        SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
        // The present simulation time is the default start; a start time above 0 replaces it
        // further down.
        if (onLink && simu)
            mpItem->mSimuStartStamp = simu->simuTimeIntervalWithAcceMutiples();
    } else if (onLink) {
        mpItem->adjust();
    }

    if (gpScene) {
        ModifiedItem* entry = nullptr;
        QString caption;
        if (mbNew) {
            entry = new ModifiedItem(NetItemType::GRoadWorkZoneType, record->roadWorkZoneId, ModifiedItem::Added);
            caption = tr("新建施工区");
        } else {
            entry =
                new ModifiedItem(NetItemType::GRoadWorkZoneType,
                                 mpBackup ? mpBackup->roadWorkZoneId : record->roadWorkZoneId, ModifiedItem::Modified);
            entry->setSavedCopy(mpBackup); // the undo step owns the copy from now on
            // Cleared because closeEvent deletes mpBackup, which would free the copy that the undo
            // step now holds.
            mpBackup = nullptr;
            caption = gModelWords.mRoadWork016;
        }
        gpScene->mlOneOper.append(new OneOper(caption, entry));
    }
    // The new lengths must be in the record before the vertices are calculated and the item
    // adjusted. The adjust calls above ran with the old lengths, so this one is not a repetition.
    fillObject();
    mpItem->calcTeminalVertex(false);
    mpItem->adjust();
    mbNew = false;
    // A later start is stored in milliseconds: 30 s becomes 30000. The cast comes before the
    // multiplication, as an int would overflow above about 2.1 million seconds. Such a zone is
    // drawn half transparent, and one that starts at 0 fully opaque.
    if (record->startTime > 0) {
        mpItem->mSimuStartStamp = qint64(record->startTime) * 1000;
        mpItem->setOpacity(0.5);
    } else {
        mpItem->setOpacity(1.0);
    }
    // A box the user did not touch has sent no signal for this zone, so each box is applied here.
    // It must happen while mpItem is set, because applyLogo returns at once without it.
    for (int kind = 0; kind < mSignBoxes.size(); ++kind)
        applyLogo(kind, mSignBoxes.at(kind)->currentIndex());
    // With mpItem cleared and mbNew false, the close below finds no zone to discard.
    mpItem = nullptr;
    close();
}

void RoadWorkZoneEditor::fillObject()
{
    RoadWorkZone* r = mpItem->record();
    const auto pixels = [](QLineEdit* edit) { return NetUnits::metresToPixels(edit->text().toDouble()); };
    // An empty work length, name or speed limit keeps the record's value, whereas an empty field
    // among the lengths further down is stored as 0.
    if (!mpWorkLength->text().isEmpty())
        r->zoneLength = pixels(mpWorkLength);
    if (!mpName->text().isEmpty())
        r->name = mpName->text();
    // The km/h are first turned into metres per second and then into scene units: 36 becomes 10
    // m/s.
    if (!mpLimitSpeed->text().isEmpty())
        r->limitSpeed = NetUnits::metresToPixels(mpLimitSpeed->text().toDouble() / 3.6);
    r->upCautionLength = pixels(mpUpCaution);
    r->upTransitionLength = pixels(mpUpTransition);
    r->upBufferLength = pixels(mpUpBuffer);
    r->downTransitionLength = pixels(mpDownTransition);
    r->downTerminationLength = pixels(mpDownTermination);
    const int end = mpEndTime->text().toInt();
    const int start = mpStartTime->text().isEmpty() ? 0 : mpStartTime->text().toInt();
    // An end that is not later than the start gives an hour, 3600 s. On a link save has already
    // refused such times, so the fallback matters for zones elsewhere.
    r->duration = end - start >= 1 ? end - start : 3600;
    r->startTime = start;
    // An area of length 0 has its display flag switched off, and any other length switches it on.
    r->dispUpCautionLogo = r->upCautionLength != 0;
    r->dispUpTransitionLogo = r->upTransitionLength != 0;
    r->dispBufferLogo = r->upBufferLength != 0;
    r->dispDownTransitionLogo = r->downTransitionLength != 0;
    r->dispTerminationLogo = r->downTerminationLength != 0;
}

void RoadWorkZoneEditor::doLogoChanged(int index)
{
    // One slot serves all boxes, and the sender's position in mSignBoxes gives the kind. A sender
    // that is not among them gives -1 and is ignored, as is the index -1 of a box without a
    // selection.
    auto* box = qobject_cast<QComboBox*>(sender());
    const int kind = mSignBoxes.indexOf(box);
    if (index < 0 || !mpItem || kind < 0)
        return;
    applyLogo(kind, index);
}

void RoadWorkZoneEditor::applyLogo(int kind, int index)
{
    if (!mpItem || !mpItem->record() || index < 0)
        return;
    // Both lookups return an empty value when the kind or index does not exist, so the test below
    // covers an index outside the list.
    const QString name = GRoadWorkZone::mmLogoName.value(kind).value(index);
    if (name.isEmpty())
        return;
    // The name is set in the record and in the item, so that both agree before the signs are
    // adjusted and the signal hands the new sign data to its receivers.
    signField(mpItem->record(), kind) = name;
    mpItem->setLogoName(kind, name);
    mpItem->adjustLogo(false);
    emit mpItem->sigAdjustLogo(mpItem->logoInfos());
}

void RoadWorkZoneEditor::discardNew()
{
    if (!mbNew || !mpItem)
        return;
    // The zone was only drawn: it leaves the scene with its signs and goes, so that it neither
    // comes back after a run nor counts as a zone of the network.
    GRoadWorkZone* zone = mpItem;
    // Clearing the pointer before the deletion makes a repeated call harmless, for instance from
    // the destructor after a close. Plain removeItem is enough, since only save adds the zone as a
    // customer item.
    mpItem = nullptr;
    zone->setLogosRemoved(true);
    if (gpScene)
        gpScene->removeItem(zone);
    delete zone;
}

void RoadWorkZoneEditor::closeWindow()
{
    close();
}

void RoadWorkZoneEditor::closeEvent(QCloseEvent* event)
{
    // Every way out passes here. After a save there is nothing to discard; after a cancel a new
    // zone is destroyed, and an edited one is merely let go along with its unused copy.
    discardNew();
    mpItem = nullptr;
    delete mpBackup;
    mpBackup = nullptr;
    QMainWindow::closeEvent(event);
}
