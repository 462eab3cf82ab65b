/*
 * Builds the form in code, fills it from one detector's record and writes the confirmed values
 * back into that record. openWindow checks the drawn end and hands its record to openRecord, which
 * copies the record into the widgets and then blocks in exec() until the dialog closes. The OK
 * slot checks the time window before it touches the record, so a cancelled or refused entry leaves
 * the record as it was.
 */
#include "PedestrianTravelDetectorEditor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "EditorButtons.h"
#include "KovaDialogService.h"
#include "PedestrianTravelDetector.h"

PedestrianTravelDetectorEditor::PedestrianTravelDetectorEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PedestrianTravelDetectorEditor"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(tr("行人行程时间检测器"), this));
    auto* grid = new QGridLayout;
    auto caption = [&](const QString& text, int row, int col) { grid->addWidget(new QLabel(text, this), row, col); };
    auto label = [&](const char* name, int row, int col) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        grid->addWidget(l, row, col);
        return l;
    };
    auto spin = [&](const char* name, int minimum, int maximum, int row, int col) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QLatin1String(name));
        s->setRange(minimum, maximum);
        grid->addWidget(s, row, col);
        return s;
    };
    caption(tr("检测器编号"), 0, 0);
    idLabel = label("idLabel", 0, 1);
    caption(tr("检测器名称"), 0, 2);
    nameLineEdit = new QLineEdit(this);
    nameLineEdit->setObjectName(QStringLiteral("nameLineEdit"));
    grid->addWidget(nameLineEdit, 0, 3);
    caption(tr("起点面域编号"), 1, 0);
    startRegionIdLabel = label("startRegionIdLabel", 1, 1);
    caption(tr("终点面域编号"), 1, 2);
    endRegionIdLabel = label("endRegionIdLabel", 1, 3);
    caption(tr("开始时间(s)"), 2, 0);
    startTimeSpinBox = spin("startTimeSpinBox", 0, 100000000, 2, 1);
    caption(tr("结束时间(s)"), 2, 2);
    endTimeSpinBox = spin("endTimeSpinBox", 0, 100000000, 2, 3);
    caption(tr("集计数据间隔(s)"), 3, 0);
    collectionTimeIntervalSpinBox = spin("collectionTimeIntervalSpinBox", 1, 1000000, 3, 1);
    column->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("okPushButton"));
    auto* cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("cancelPushButton"));
    buttons->addWidget(EditorButtons::okCancel(this, ok, cancel));
    column->addLayout(buttons);
    // Binds the two on_..._clicked slots by object name, so the buttons must already exist below
    // the dialog and carry the names okPushButton and cancelPushButton; a renamed button would
    // lose its slot without a build error.
    QMetaObject::connectSlotsByName(this);

    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("行人行程时间检测器配置"));
    resize(520, 242);
}

PedestrianTravelDetectorEditor::~PedestrianTravelDetectorEditor() = default;

void PedestrianTravelDetectorEditor::openWindow(TGraphicsPedestrianTravelDetector* item)
{
    if (!item || !item->getDetectorData() || !item->getPairItem())
        return;
    mpItem = item;
    // The pair check above stands for the second end, hence true.
    openRecord(item->getDetectorData(), true);
}

void PedestrianTravelDetectorEditor::openRecord(PedestrianTravelDetector* record, bool hasBothEnds)
{
    if (!record || !hasBothEnds)
        return;
    // Set before exec(), because the OK slot runs inside that call and writes to this record.
    mpRecord = record;
    idLabel->setText(QString::number(record->pedestrianTravelDetectorId));
    startRegionIdLabel->setText(QString::number(record->startRegionId));
    endRegionIdLabel->setText(QString::number(record->endRegionId));
    nameLineEdit->setText(record->name);
    // The spin boxes hold each value within their ranges.
    startTimeSpinBox->setValue(record->startRecordTime);
    endTimeSpinBox->setValue(record->endRecordTime);
    // The box starts at 1, so a stored interval of 0 is shown as 1 and becomes 1 in the record on
    // OK.
    collectionTimeIntervalSpinBox->setValue(record->dataInterval);
    exec();
}

void PedestrianTravelDetectorEditor::on_okPushButton_clicked()
{
    const int start = startTimeSpinBox->value();
    const int end = endTimeSpinBox->value();
    // The window must have a positive length: 0 to 1 passes, 5 to 5 is refused. The return skips
    // accept(), so the dialog stays open with the typed values and nothing is stored.
    if (start >= end) {
        KovaDialogService::instance()->warning(this, tr("警告"), tr("时间信息设置有误！"), QMessageBox::Ok,
                                               QMessageBox::Ok);
        return;
    }
    if (mpRecord) {
        mpRecord->name = nameLineEdit->text();
        mpRecord->startRecordTime = start;
        mpRecord->endRecordTime = end;
        mpRecord->dataInterval = collectionTimeIntervalSpinBox->value();
    }
    accept();
}

void PedestrianTravelDetectorEditor::on_cancelPushButton_clicked()
{
    reject();
}
