// Reset of what the view commands and the help menu change outside a window: the desktop opener
// (tests install a recording one), the display switches the L key toggles, and the keyboard
// modifiers the application believes held: a simulated click with Ctrl releases the Ctrl key with
// Ctrl still set, so later selections in item views would toggle instead of select.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include "KovaDesktop.h"
#include "KovaTestSupport.h"
#include "NetDisplayConfig.h"
#include "NetworkSettings.h"

namespace {
void resetViewAndHelpState()
{
    KovaDesktop::setOpener(KovaDesktop::Opener());
    NetworkSettings::ofOpenNetwork().display.link.id.shown = false;
    NetworkSettings::ofOpenNetwork().display.connector.name.shown = false;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) &&
        QGuiApplication::keyboardModifiers() != Qt::NoModifier) {
        QWidget receiver;
        QTest::keyRelease(&receiver, Qt::Key_Shift, Qt::NoModifier);
    }
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Window, &resetViewAndHelpState);
} // namespace
