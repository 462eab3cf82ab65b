/*
 * Decides at each Return release whether a marked window may see it, by remembering which window
 * received the press. guardWindowOf sets a dynamic property on a widget and installs one
 * application-wide filter; that filter lets every press through, then passes or swallows the
 * release and calls the confirm hook.
 */
#include "KovaReturnKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace {

const char* const kGuardProperty = "kovaConfirmsOnReturn";
KovaReturnKey::ConfirmHook gConfirmHook = nullptr;

bool isReturn(const QEvent* event)
{
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Whether window holds a widget marked by guardWindowOf (or is one).
bool confirmsOnReturn(const QWidget* window)
{
    if (window->property(kGuardProperty).toBool())
        return true;
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    return std::any_of(children.cbegin(), children.cend(), [window](const QWidget* child) {
        // findChildren also descends into dialogs parented to this window; the window() test keeps
        // their marks from counting here.
        return child->window() == window && child->property(kGuardProperty).toBool();
    });
}

class ReturnKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // The type test comes first because isReturn casts to QKeyEvent unchecked.
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType() || !isReturn(event))
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // A press starting at the focus widget clears the old note; only if it travels up
        // unaccepted does the window get noted. A cell editor that takes it leaves null, so the
        // later release is swallowed.
        if (type == QEvent::KeyPress) {
            // A key event goes to the focus widget first, then up its parents while they leave it.
            if (widget == QApplication::focusWidget())
                mpPressedWindow = nullptr;
            if (widget->isWindow() && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
                mpPressedWindow = widget;
            return false;
        }
        if (!widget->isWindow() || !confirmsOnReturn(widget))
            return false;
        const bool sawPress = mpPressedWindow == widget && !static_cast<QKeyEvent*>(event)->isAutoRepeat();
        // Cleared on an auto-repeat release too, and repeated presses do not set it again, so a
        // key held that long does not confirm.
        mpPressedWindow = nullptr;
        if (sawPress && gConfirmHook)
            gConfirmHook(widget);
        return !sawPress;
    }

private:
    QPointer<QWidget> mpPressedWindow; // the window the last Return press reached, if any
};

} // namespace

namespace KovaReturnKey {

void guardWindowOf(QWidget* widget)
{
    // QPointer turns null when the application deletes its filter, so a later application object
    // gets a new one.
    static QPointer<ReturnKeyFilter> filter;
    if (!filter && qApp) {
        filter = new ReturnKeyFilter(qApp);
        qApp->installEventFilter(filter);
    }
    if (widget)
        widget->setProperty(kGuardProperty, true);
}

ConfirmHook setConfirmHook(ConfirmHook hook)
{
    const ConfirmHook previous = gConfirmHook;
    gConfirmHook = hook;
    return previous;
}

} // namespace KovaReturnKey
