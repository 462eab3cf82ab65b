/*
 * Edits the wording and look of one network text. Angle, font size, family and colour are written
 * to the item as soon as they change, each through changeItem, whereas the wording reaches it only
 * in save. To make cancelling possible, editText remembers the four live values before the user
 * can alter them. Ownership of a new text lies with mItem until save commits it, and its record
 * then becomes the pattern for the next new text.
 */
#include "NetTextOperatorWin.h"

#include <QCloseEvent>
#include <QFontComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <cmath>

#include "GTextItem.h"
#include "GraphicsScene.h"
#include "KovaDialogService.h"
#include "ModelFormParts.h"
#include "ToolsEditorStyle.h"

NetTextOperatorWin::NetTextOperatorWin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NetTextCreateWinClass"));
    setWindowTitle(tr("文本编辑"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowModality(Qt::ApplicationModal);
    resize(326, 307);
    auto* grid = new QGridLayout(this);
    auto label = [this](const char* name, const QString& text) { return modelform::label(this, name, text); };
    mpText = new QPlainTextEdit(this);
    mpText->setObjectName(QStringLiteral("textEdit"));
    grid->addWidget(label("label", tr("文本内容")), 0, 0);
    grid->addWidget(mpText, 0, 1, 1, 2);
    mpSlider = new QSlider(Qt::Horizontal, this);
    mpSlider->setObjectName(QStringLiteral("horizontalSlider"));
    mpSlider->setRange(0, 360);
    mpSlider->setStyleSheet(toolseditors::sliderStyle());
    mpAngle = label("labelAngel", QStringLiteral(" 0°"));
    grid->addWidget(label("label_2", tr("方向")), 3, 0);
    grid->addWidget(mpSlider, 3, 1);
    grid->addWidget(mpAngle, 3, 2);
    mpFontSize = new QSpinBox(this);
    mpFontSize->setObjectName(QStringLiteral("spinBoxFontSize"));
    mpFontSize->setMinimum(1);
    mpFontSize->setValue(8);
    grid->addWidget(label("label_4", tr("字号")), 4, 0);
    grid->addWidget(mpFontSize, 4, 1);
    mpFont = new QFontComboBox(this);
    mpFont->setObjectName(QStringLiteral("fontComboBox"));
    grid->addWidget(label("label_3", tr("字体")), 6, 0);
    grid->addWidget(mpFont, 6, 1, 1, 2);
    auto* colorButton = new QToolButton(this);
    colorButton->setObjectName(QStringLiteral("toolButton"));
    colorButton->setText(QStringLiteral("..."));
    mpColor = label("labelColor", QString());
    grid->addWidget(label("label_5", tr("颜色")), 8, 0);
    grid->addWidget(colorButton, 8, 1);
    grid->addWidget(mpColor, 8, 2);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    auto* buttons = new QHBoxLayout(frame);
    const modelform::Buttons ok = modelform::addConfirmCancel(buttons, frame, "btnOk", "btnCancle");
    grid->addWidget(frame, 9, 0, 1, 3);

    connect(ok.confirm, &QPushButton::clicked, this, &NetTextOperatorWin::save);
    connect(ok.cancel, &QPushButton::clicked, this, &NetTextOperatorWin::cancle);
    connect(colorButton, &QToolButton::clicked, this, &NetTextOperatorWin::selectColor);
    connect(mpSlider, &QSlider::valueChanged, this, &NetTextOperatorWin::valueChangeAngel);
    // In Qt 5 the spin box has two valueChanged signals, one with a number and one with text, so
    // the int version must be named explicitly.
    connect(mpFontSize, QOverload<int>::of(&QSpinBox::valueChanged), this, &NetTextOperatorWin::valueChangeFontSize);
    connect(mpFont, &QFontComboBox::currentFontChanged, this, &NetTextOperatorWin::currentFontChange);
}

NetTextOperatorWin::~NetTextOperatorWin() = default;

void NetTextOperatorWin::showColor(quint32 rgba)
{
    // The colour is packed as red, green, blue, alpha from the highest byte down. 0x336699ff gives
    // rgb(51, 102, 153); the alpha byte is not used for the swatch.
    mpColor->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);")
                               .arg((rgba >> 24) & 0xff)
                               .arg((rgba >> 16) & 0xff)
                               .arg((rgba >> 8) & 0xff));
}

void NetTextOperatorWin::editText(GTextItem* item, bool isNew)
{
    if (!item)
        return;
    mItem.take(item, isNew);
    if (isNew) {
        // A new text takes over the whole last saved record except its position, which has to
        // remain where the item was placed.
        NetTextRecord record = mLastUsed;
        record.posX = item->record().posX;
        record.posY = item->record().posY;
        item->setRecord(record);
    }
    const NetTextRecord& r = item->record();
    showColor(quint32(r.frontColor));
    // Filling the form must not write back into the item before the values are remembered.
    mSavedAngle = r.angle;
    // The spin box holds whole numbers, so a stored size of 8.6 is shown as 9.
    mSavedFontSize = int(std::lround(r.fontSize));
    mSavedFamily = r.frontFamily;
    mSavedColor = r.frontColor;
    // These blockers last until the function returns and so cover all the setters below. Without
    // them, setting the font would already run currentFontChange on the item. The angle label is
    // therefore updated directly.
    const QSignalBlocker fontBlock(mpFont), sizeBlock(mpFontSize), sliderBlock(mpSlider);
    mpFont->setCurrentFont(QFont(r.frontFamily));
    mpFontSize->setValue(mSavedFontSize);
    mpText->setPlainText(r.text);
    mpSlider->setValue(r.angle);
    mpAngle->setText(QStringLiteral("%1°").arg(r.angle));
    show();
}

// The single way the form alters the item: copy the record, let the caller change some fields,
// then set it back as a whole. Fields the caller leaves alone survive, and with no item nothing
// happens, so the slots need no check of their own.
void NetTextOperatorWin::changeItem(const std::function<void(NetTextRecord&)>& change)
{
    GTextItem* item = mItem.get();
    if (!item)
        return;
    NetTextRecord record = item->record();
    change(record);
    item->setRecord(record);
}

void NetTextOperatorWin::valueChangeAngel(int angle)
{
    mpAngle->setText(QStringLiteral("%1°").arg(angle));
    changeItem([angle](NetTextRecord& r) { r.angle = angle; });
}

void NetTextOperatorWin::valueChangeFontSize(int size)
{
    changeItem([size](NetTextRecord& r) { r.fontSize = size; });
}

void NetTextOperatorWin::currentFontChange(const QFont& font)
{
    const QString family = font.family();
    changeItem([family](NetTextRecord& r) { r.frontFamily = family; });
}

void NetTextOperatorWin::selectColor()
{
    if (!mItem.get())
        return;
    const QColor chosen = KovaDialogService::instance()->getColor(this, mItem.get()->color());
    // A cancelled colour dialog returns an invalid colour, which leaves the item and the swatch as
    // they were.
    if (!chosen.isValid())
        return;
    // Each part is made unsigned before shifting, because a red of 128 or more moved up 24 bits
    // does not fit a signed int. Opaque red becomes 0xff0000ff, which the record holds as the
    // negative number -16776961; the cast back to quint32 in editText recovers the same bits.
    const quint32 rgba = (quint32(chosen.red()) << 24) | (quint32(chosen.green()) << 16) |
                         (quint32(chosen.blue()) << 8) | quint32(chosen.alpha());
    changeItem([rgba](NetTextRecord& r) { r.frontColor = qint32(rgba); });
    showColor(rgba);
}

void NetTextOperatorWin::save()
{
    // An empty text is not accepted: the dialog stays open and the item is left unchanged.
    if (!mItem.get() || mpText->toPlainText().isEmpty())
        return;
    const int size = mpFontSize->value();
    const QString family = mpFont->currentFont().family();
    const QString text = mpText->toPlainText();
    const int angle = mpSlider->value();
    // The colour is missing here because selectColor has already put it into the record. The other
    // values are written again together with the wording, in one update.
    changeItem([&](NetTextRecord& r) {
        r.fontSize = size;
        r.frontFamily = family;
        r.text = text;
        r.angle = angle;
    });
    // Has to precede commit, which empties mItem. Saving an existing text leaves the pattern for
    // new ones alone.
    if (mItem.isNew())
        mLastUsed = mItem.get()->record();
    mItem.commit();
    hide();
}

void NetTextOperatorWin::cancle()
{
    // Puts back the four values that were changed live. The wording needs no restoring, as only
    // save writes it. A new text is skipped because discard deletes it anyway.
    if (!mItem.isNew() && mItem.get()) {
        const int angle = mSavedAngle, size = mSavedFontSize;
        const QString family = mSavedFamily;
        const qint32 color = mSavedColor;
        changeItem([&](NetTextRecord& r) {
            r.angle = angle;
            r.fontSize = size;
            r.frontFamily = family;
            r.frontColor = color;
        });
    }
    mItem.discard();
    hide();
}

void NetTextOperatorWin::closeEvent(QCloseEvent* event)
{
    // Live changes of an existing text stay; a new one that was never saved goes.
    mItem.discard();
    QDialog::closeEvent(event);
}
