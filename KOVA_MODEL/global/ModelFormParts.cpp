/*
 * Factory functions for form widgets: each widget is created under the given parent, which deletes
 * it, and gets an object name by which it can be looked up. Placing labels and line edits in a
 * layout is left to the caller, while addConfirmCancel fills the row itself.
 */
#include "ModelFormParts.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "KovaButtonBox.h"

namespace modelform {

QLabel* label(QWidget* parent, const char* objectName, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(objectName));
    return l;
}

QLabel* title(QWidget* parent, const char* objectName, const QString& text)
{
    QLabel* l = label(parent, objectName, text);
    l->setFont(QFont(QStringLiteral("黑体"), 11, QFont::Bold));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QLineEdit* lineEdit(QWidget* parent, const char* objectName)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(objectName));
    return e;
}

Buttons addConfirmCancel(QBoxLayout* row, QWidget* parent, const char* confirmName, const char* cancelName)
{
    Buttons buttons;
    // The expanding spacer takes the row's spare width, so the button box ends up after it; the
    // layout owns the spacer.
    row->addSpacerItem(new QSpacerItem(175, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The context is spelled out because a free function has no tr of its own.
    buttons.confirm = new QPushButton(QCoreApplication::translate("QObject", "确定"), parent);
    buttons.confirm->setObjectName(QLatin1String(confirmName));
    buttons.cancel = new QPushButton(QCoreApplication::translate("QObject", "取消"), parent);
    buttons.cancel->setObjectName(QLatin1String(cancelName));
    row->addWidget(kovaAcceptRejectBox(parent, buttons.confirm, buttons.cancel));
    return buttons;
}

} // namespace modelform
