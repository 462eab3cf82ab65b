#include "KovaButtonBox.h"

#include <QEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QVariant>

#include <algorithm>

#include "KovaReturnKey.h"

namespace {

// Lays the buttons out in the order they were handed on every desktop (GNOME and macOS would put
// the reject button first); the rest of the look comes from the application's style.
class HandedOrderStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DialogButtonLayout)
            return QDialogButtonBox::WinLayout;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Leaves the buttons' default state alone: a plain QDialogButtonBox makes its first accept
// button the default when it is shown.
class KeepDefaultButtonBox : public QDialogButtonBox
{
public:
    explicit KeepDefaultButtonBox(QWidget* parent) : QDialogButtonBox(parent)
    {
        auto* style = new HandedOrderStyle;
        style->setParent(this);
        setStyle(style);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            return QWidget::event(event);
        return QDialogButtonBox::event(event);
    }
};

KovaConfirmWatcher gConfirmWatcher = nullptr;
const char* const kEditBoxProperty = "kovaConfirmIsAnEdit";

void tellConfirm(KovaConfirmPhase phase)
{
    if (gConfirmWatcher)
        gConfirmWatcher(phase);
}

// A Return confirming a window is a confirm of its boxes that are not mere choices.
void tellReturnConfirm(QWidget* window)
{
    const QList<QDialogButtonBox*> boxes = window->findChildren<QDialogButtonBox*>();
    if (std::any_of(boxes.cbegin(), boxes.cend(), [window](const QDialogButtonBox* box) {
            return box->window() == window && box->property(kEditBoxProperty).toBool();
        })) {
        tellConfirm(KovaConfirmPhase::Pressed);
        tellConfirm(KovaConfirmPhase::Confirmed);
    }
}

} // namespace

KovaConfirmWatcher kovaSetConfirmWatcher(KovaConfirmWatcher watcher)
{
    const KovaConfirmWatcher previous = gConfirmWatcher;
    gConfirmWatcher = watcher;
    return previous;
}

void kovaConfirmButton(QAbstractButton* button)
{
    if (!button)
        return;
    QObject::connect(button, &QAbstractButton::pressed, button, [] { tellConfirm(KovaConfirmPhase::Pressed); });
    QObject::connect(button, &QAbstractButton::clicked, button, [] { tellConfirm(KovaConfirmPhase::Confirmed); });
}

QDialogButtonBox* kovaConfirmingBox(QDialogButtonBox* box)
{
    if (!box)
        return box;
    box->setProperty(kEditBoxProperty, true);
    const QList<QAbstractButton*> buttons = box->buttons();
    for (QAbstractButton* button : buttons)
        if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
            kovaConfirmButton(button);
    return box;
}

QDialogButtonBox* kovaAcceptRejectBox(QWidget* parent, QPushButton* accept, QPushButton* reject)
{
    QDialogButtonBox* box = kovaChoiceBox(parent, accept, reject);
    box->setProperty(kEditBoxProperty, true);
    KovaReturnKey::setConfirmHook(&tellReturnConfirm);
    kovaConfirmButton(accept);
    return box;
}

QDialogButtonBox* kovaChoiceBox(QWidget* parent, QPushButton* accept, QPushButton* reject)
{
    auto* box = new KeepDefaultButtonBox(parent);
    KovaReturnKey::guardWindowOf(box);
    if (accept)
        box->addButton(accept, QDialogButtonBox::AcceptRole);
    if (reject)
        box->addButton(reject, QDialogButtonBox::RejectRole);
    return box;
}
