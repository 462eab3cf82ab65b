// Small pieces the conflict-rule editors share: named push buttons and combo boxes that hand a
// choice to the model at once. GUI thread only.
#pragma once
#include <QBoxLayout>
#include <QComboBox>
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
