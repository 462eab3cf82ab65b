/*
 * Keeps one layer's record and its on-screen row in step. Name and height each have a label and an
 * editor of which one shows at a time: a press on the label reaches eventFilter, which has
 * startEditing swap in the editor, and the editor's editingFinished signal leads to finishEditing,
 * which stores the value and swaps the label back. A changed value goes into mInfo before
 * updateRequested is emitted, so a listener that calls layerInfo() reads the new state.
 */
#include "LayerControlListItem.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

#include "KovaDialogService.h"

void Ui_LayerControlListItem::setupUi(QWidget* form)
{
    form->setObjectName(QStringLiteral("LayerControlListItem"));
    form->resize(608, 42);
    horizontalLayout = new QHBoxLayout(form);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(1);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    widget = new QWidget(form);
    widget->setObjectName(QStringLiteral("widget"));
    horizontalLayout_2 = new QHBoxLayout(widget);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    nameLabel = new QLabel(widget);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    horizontalLayout_2->addWidget(nameLabel);
    nameLineEdit = new QLineEdit(widget);
    nameLineEdit->setObjectName(QStringLiteral("nameLineEdit"));
    nameLineEdit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    horizontalLayout_2->addWidget(nameLineEdit);
    horizontalLayout->addWidget(widget);

    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    widget_2 = new QWidget(form);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    horizontalLayout_3 = new QHBoxLayout(widget_2);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(2);
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    heightLabel = new QLabel(widget_2);
    heightLabel->setObjectName(QStringLiteral("heightLabel"));
    horizontalLayout_3->addWidget(heightLabel);
    heightDoubleSpinBox = new QDoubleSpinBox(widget_2);
    heightDoubleSpinBox->setObjectName(QStringLiteral("heightDoubleSpinBox"));
    horizontalLayout_3->addWidget(heightDoubleSpinBox);
    label_2 = new QLabel(widget_2);
    label_2->setObjectName(QStringLiteral("label_2"));
    horizontalLayout_3->addWidget(label_2);
    horizontalLayout->addWidget(widget_2);

    // QMetaObject::connectSlotsByName matches these buttons by object name to the on_..._clicked
    // slots, so a name changed here needs its slot renamed too.
    visiblePushButton = new QPushButton(form);
    visiblePushButton->setObjectName(QStringLiteral("visiblePushButton"));
    visiblePushButton->setFlat(true);
    visiblePushButton->setIconSize(QSize(16, 16));
    horizontalLayout->addWidget(visiblePushButton);
    lockPushButton = new QPushButton(form);
    lockPushButton->setObjectName(QStringLiteral("lockPushButton"));
    lockPushButton->setFlat(true);
    lockPushButton->setSizePolicy(QSizePolicy::Maximum, lockPushButton->sizePolicy().verticalPolicy());
    horizontalLayout->addWidget(lockPushButton);
    deletePushButton = new QPushButton(form);
    deletePushButton->setObjectName(QStringLiteral("deletePushButton"));
    deletePushButton->setFlat(true);
    deletePushButton->setIcon(QIcon(QStringLiteral(":/Resources/images/images/delete.svg")));
    horizontalLayout->addWidget(deletePushButton);
    retranslateUi(form);
}

void Ui_LayerControlListItem::retranslateUi(QWidget* form)
{
    // This class is no QObject and has no tr() of its own, so the lambda supplies the translation
    // context. The name and height texts below are placeholders until setLayerInfo writes real
    // values.
    const auto tr = [](const char* text) { return QCoreApplication::translate("LayerControlListItem", text); };
    form->setWindowTitle(tr("Form"));
    nameLabel->setText(tr("第一层"));
    heightLabel->setText(tr("0.00"));
    label_2->setText(tr("m"));
}

LayerControlListItem::LayerControlListItem(QWidget* parent) : QWidget(parent)
{
    // The children must exist and carry their names before connectSlotsByName looks for them. The
    // labels need an event filter because QLabel has no clicked signal, and the closing
    // setLayerInfo hides the editors that setupUi left showing.
    mForm.setupUi(this);
    QMetaObject::connectSlotsByName(this);
    connect(mForm.nameLineEdit, &QLineEdit::editingFinished, this, &LayerControlListItem::finishEditing);
    connect(mForm.heightDoubleSpinBox, &QDoubleSpinBox::editingFinished, this, &LayerControlListItem::finishEditing);
    mForm.nameLabel->installEventFilter(this);
    mForm.heightLabel->installEventFilter(this);
    setLayerInfo(LayerInfo());
}

void LayerControlListItem::showName()
{
    // Id 3 with the name 图层3 reads "3:图层3"; the prefix is for display, and the editor gets the
    // bare name.
    mForm.nameLabel->setText(QString::number(mInfo.id) + QLatin1Char(':') + mInfo.name);
}

void LayerControlListItem::showHeight()
{
    mForm.heightLabel->setText(QString::number(mInfo.height, 'f', 2));
}

void LayerControlListItem::showIcons()
{
    mForm.visiblePushButton->setIcon(QIcon(mInfo.visible ? QStringLiteral(":/Resources/images/images/visible.svg")
                                                         : QStringLiteral(":/Resources/images/images/invisible.svg")));
    mForm.lockPushButton->setIcon(QIcon(mInfo.locked ? QStringLiteral(":/Resources/images/images/lock.svg")
                                                     : QStringLiteral(":/Resources/images/images/unlock.svg")));
}

void LayerControlListItem::setLayerInfo(const LayerInfo& info)
{
    // Emits no signal itself, so the page can refresh its rows without setting off a write-back.
    mInfo = info;
    // Hidden first: an editor losing its focus here must not write its half-typed value back.
    mForm.nameLineEdit->hide();
    mForm.heightDoubleSpinBox->hide();
    mForm.nameLabel->show();
    mForm.heightLabel->show();
    showName();
    showHeight();
    showIcons();
}

bool LayerControlListItem::eventFilter(QObject* watched, QEvent* event)
{
    // A press of any mouse button counts. Returning true consumes it, so neither the label nor the
    // widgets behind it handle it.
    if (event->type() == QEvent::MouseButtonPress && (watched == mForm.nameLabel || watched == mForm.heightLabel)) {
        startEditing(watched);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LayerControlListItem::startEditing(QObject* obj)
{
    // The editor is shown before it gets the focus, which it needs for editingFinished to fire
    // when the user leaves it. Taking the focus also ends an edit still open in the other field,
    // which then stores its value through finishEditing.
    if (obj == mForm.nameLabel) {
        mForm.nameLabel->hide();
        mForm.nameLineEdit->setText(mInfo.name);
        mForm.nameLineEdit->show();
        mForm.nameLineEdit->setFocus();
    } else if (obj == mForm.heightLabel) {
        mForm.heightLabel->hide();
        mForm.heightDoubleSpinBox->setValue(mForm.heightLabel->text().toDouble());
        mForm.heightDoubleSpinBox->show();
        mForm.heightDoubleSpinBox->setFocus();
    }
}

void LayerControlListItem::finishEditing()
{
    QObject* editor = sender();
    if (editor == mForm.nameLineEdit) {
        // A hidden editor is not being edited (it reports the focus it loses when hidden).
        if (mForm.nameLineEdit->isHidden())
            return;
        mInfo.name = mForm.nameLineEdit->text();
        showName();
        // The value is stored before the editor is hidden. Hiding may make it report again, as
        // after Enter, and the check above then returns, so one edit sends one updateRequested.
        mForm.nameLineEdit->hide();
        mForm.nameLabel->show();
    } else if (editor == mForm.heightDoubleSpinBox) {
        if (mForm.heightDoubleSpinBox->isHidden())
            return;
        mInfo.height = mForm.heightDoubleSpinBox->value();
        showHeight();
        mForm.heightDoubleSpinBox->hide();
        mForm.heightLabel->show();
    }
    emit updateRequested();
}

void LayerControlListItem::on_visiblePushButton_clicked()
{
    mInfo.visible = !mInfo.visible;
    showIcons();
    emit updateRequested();
}

void LayerControlListItem::on_lockPushButton_clicked()
{
    mInfo.locked = !mInfo.locked;
    showIcons();
    emit updateRequested();
}

void LayerControlListItem::on_deletePushButton_clicked()
{
    const QMessageBox::StandardButton answer = KovaDialogService::instance()->warning(
        this, tr("确认"), tr("删除该层以及所有该层面域？"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::No)
        return;
    // The page removes the row on the first signal, so the write-back set off by the second no
    // longer contains this layer. A listener of deleteRequested must not destroy this widget at
    // once, because it still has to emit.
    emit deleteRequested();
    emit updateRequested();
}
