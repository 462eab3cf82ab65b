/*
 * Lets the user choose a picture file and an angle for one network picture. editImage hands the
 * item to mItem and fills the form; until saving, the chosen path lives in mCurrentPath and the
 * chosen angle in the slider, while the item's record keeps its old values. Turning the slider
 * rotates the drawing only, so cancelling can go back to the angle in the record. Saving writes
 * both values to the item and lets mItem place a new one in the scene.
 */
#include "NetImageOperatorWin.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>

#include "DBTools.h"
#include "GImageItem.h"
#include "GraphicsScene.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "ModelFormParts.h"
#include "ToolsEditorStyle.h"

NetImageOperatorWin::NetImageOperatorWin(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("NetImageOperatorWinClass"));
    setWindowTitle(tr("图片编辑"));
    setWindowFlag(Qt::Window, true);
    resize(420, 353);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* grid = new QGridLayout(central);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    auto label = [central](const char* name, const QString& text) { return modelform::label(central, name, text); };
    auto* select = new QPushButton(tr("选择图片"), central);
    select->setObjectName(QStringLiteral("btnSelectImg"));
    select->setFlat(false);
    select->setAutoRepeat(false);
    auto* previewFrame = new QFrame(central);
    previewFrame->setObjectName(QStringLiteral("frame_2"));
    previewFrame->setFrameShape(QFrame::Box);
    auto* previewLayout = new QHBoxLayout(previewFrame);
    previewLayout->setSpacing(0);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    mpPreview = label("labelImg", QString());
    mpPreview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A label showing a pixmap otherwise asks for at least the pixmap's size, and the window could
    // then be enlarged but not made smaller again.
    mpPreview->setMinimumSize(1, 1);
    previewLayout->addWidget(mpPreview);
    grid->addWidget(select, 1, 0);
    grid->addWidget(previewFrame, 1, 1, 1, 2);
    mpSlider = new QSlider(Qt::Horizontal, central);
    mpSlider->setObjectName(QStringLiteral("horizontalSlider"));
    mpSlider->setRange(0, 360);
    mpSlider->setStyleSheet(toolseditors::sliderStyle());
    mpAngle = label("labelAngel", QStringLiteral(" 0°"));
    grid->addWidget(label("label_2", tr("方向")), 2, 0);
    grid->addWidget(mpSlider, 2, 1);
    grid->addWidget(mpAngle, 2, 2);
    auto* fill = new QComboBox(central);
    fill->setObjectName(QStringLiteral("comboBox"));
    fill->addItem(tr("自适应")); // pictures are always stretched to their rectangle
    grid->addWidget(label("label_3", tr("填充")), 3, 0);
    grid->addWidget(fill, 3, 1, 1, 2);
    auto* frame = new QFrame(central);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* buttons = new QHBoxLayout(frame);
    const modelform::Buttons ok = modelform::addConfirmCancel(buttons, frame, "btnOk", "btnCancle");
    grid->addWidget(frame, 4, 0, 1, 3);

    connect(ok.confirm, &QPushButton::clicked, this, &NetImageOperatorWin::save);
    connect(ok.cancel, &QPushButton::clicked, this, &NetImageOperatorWin::cancle);
    connect(select, &QPushButton::clicked, this, &NetImageOperatorWin::selectImg);
    connect(mpSlider, &QSlider::valueChanged, this, &NetImageOperatorWin::valueChanged);
}

NetImageOperatorWin::~NetImageOperatorWin() = default;

// The path is cleared even when there is no item, so a file chosen in an earlier session of the
// window cannot linger. For a new item the remembered values go into the item first, and the form
// is then filled from its record in the same way for both cases.
void NetImageOperatorWin::editImage(GImageItem* item, bool isNew)
{
    mCurrentPath.clear();
    if (!item)
        return;
    mItem.take(item, isNew);
    if (isNew)
        item->setPathAndAngle(mLastPath, mLastAngle);
    mCurrentPath = item->record().imgPath;
    {
        // Setting the slider would call valueChanged and rotate the item while the form is only
        // being filled. As the signal is blocked, the angle label has to be set by hand below.
        const QSignalBlocker block(mpSlider);
        mpSlider->setValue(item->record().angle);
    }
    mpAngle->setText(QStringLiteral("%1°").arg(item->record().angle));
    // Shown before the preview is drawn, because the picture is scaled to the label's size and
    // that size is settled by the layout when the window appears.
    show();
    refreshPreview();
}

bool NetImageOperatorWin::previewShown() const
{
    return !mpPreview->pixmap(Qt::ReturnByValue).isNull();
}

void NetImageOperatorWin::refreshPreview()
{
    if (mCurrentPath.isEmpty()) {
        mpPreview->clear();
        return;
    }
    // The stored path is resolved against the folder of the open database file. A file that cannot
    // be loaded gives a null pixmap, and the preview is emptied instead of keeping the previous
    // picture.
    const QPixmap picture(GImageItem::resolvedPath(mCurrentPath, QFileInfo(gDB.databaseName()).absolutePath()));
    if (picture.isNull()) {
        mpPreview->clear();
        return;
    }
    // The proportions are kept within the label: a 400 by 400 picture in a 200 by 100 label is
    // drawn at 100 by 100.
    mpPreview->setPixmap(picture.scaled(mpPreview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void NetImageOperatorWin::selectImg()
{
    const QString path = KovaDialogService::instance()->getOpenFileName(this, tr("选择图片"), QString(),
                                                                        QStringLiteral("Images (*.png *.jpg)"));
    // An empty path means the file dialog was cancelled, so the earlier choice stays. A chosen
    // file changes only the preview; the item receives it in save.
    if (path.isEmpty())
        return;
    mCurrentPath = path;
    refreshPreview();
}

void NetImageOperatorWin::valueChanged(int angle)
{
    mpAngle->setText(QStringLiteral("%1°").arg(angle));
    // Only the drawing turns; the stored angle changes when the window is saved.
    if (GImageItem* item = mItem.get())
        item->applyRotation(angle);
}

void NetImageOperatorWin::save()
{
    GImageItem* item = mItem.get();
    if (!item)
        return;
    item->setPathAndAngle(mCurrentPath, mpSlider->value());
    if (mItem.isNew()) {
        // Read back from the record, so the next new picture starts with what the item really
        // holds. This has to come before commit, after which mItem no longer points to anything.
        mLastAngle = item->record().angle;
        mLastPath = item->record().imgPath;
    }
    mItem.commit();
    hide();
}

void NetImageOperatorWin::cancle()
{
    // Turns an existing item's drawing back to its stored angle. It must happen before discard,
    // which drops the pointer; a new item needs no restoring since discard deletes it.
    if (!mItem.isNew() && mItem.get())
        mItem.get()->applyRotation(mItem.get()->record().angle);
    mItem.discard();
    hide();
}

void NetImageOperatorWin::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Loads and scales the picture again from the file, so repeated resizing does not degrade an
    // already scaled copy.
    refreshPreview();
}

void NetImageOperatorWin::closeEvent(QCloseEvent* event)
{
    mItem.discard();
    QMainWindow::closeEvent(event);
}
