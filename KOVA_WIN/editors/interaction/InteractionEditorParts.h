// Small pieces the conflict-rule editors share: named push buttons, combo boxes that hand a
// choice to the model at once and the explanation pictures' popups. GUI thread only.
#pragma once
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "EditorButtons.h"

inline QPushButton* newInteractionEditorButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// The bottom row of a dialog: "保存" and "取消" at the right, the editors' confirm box (the network
// document counts its 保存).
inline void addSaveCancelRow(QBoxLayout* layout, QWidget* dialog, QPushButton*& save, QPushButton*& cancel)
{
    auto* bottom = new QHBoxLayout();
    bottom->addStretch();
    save = newInteractionEditorButton(QObject::tr("保存"), "saveButton", dialog);
    cancel = newInteractionEditorButton(QObject::tr("取消"), "cancelButton", dialog);
    bottom->addWidget(EditorButtons::okCancel(dialog, save, cancel));
    layout->addLayout(bottom);
}

// A choice in the delegate's combo box is written to the model and closes the editor.
inline void commitOnChoice(const QStyledItemDelegate* delegate, QComboBox* combo)
{
    auto* self = const_cast<QStyledItemDelegate*>(delegate);
    QObject::connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), self, [self, combo]() {
        emit self->commitData(combo);
        emit self->closeEditor(combo);
    });
}

// A tool-tip window that shows one explanation picture at the picture's size, hidden until shown.
inline QWidget* newInteractionPicturePopup(const QPixmap& picture, QWidget* parent)
{
    auto* popup = new QWidget(parent, Qt::ToolTip);
    popup->setObjectName(QStringLiteral("explanationPopup"));
    auto* label = new QLabel(popup);
    label->setObjectName(QStringLiteral("explanationPicture"));
    label->setPixmap(picture);
    label->setFixedSize(picture.size());
    popup->setFixedSize(picture.size());
    return popup;
}
