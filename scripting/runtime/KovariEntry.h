// The scripting start the module binds: the window built through the window library, which the
// module loads only when a script first builds the window (so that a headless script never loads
// it), the headless host built in its place for a script that runs networks without a window, and
// the running application interface and plug-in. Read by the binding generator and the generated
// wrappers; implemented in KovariEntry.cpp. Main interpreter thread (the GUI thread) only.
#pragma once
#include <QJsonObject>

class KovaInterface;
class KovaPlugin;
class QMainWindow;

// The main window for a script: the window library's KovariFactory::build, reached once the
// module has loaded that library. Null, with the reason logged, when it cannot be loaded.
class KovariFactory
{
public:
    QMainWindow* build(KovaPlugin* pPlugin, QJsonObject jsonConfig = QJsonObject());
};

// The headless host for a script (KOVA_HEADLESS): no window, no window library. The plug-in is
// registered after its init(), the models are created, and a "__netfilepath" of the
// configuration is read (a run follows when "__simuafterload" asks). Answers the application
// interface, which lives until the interpreter exits. A script that made no QApplication gets
// the module's (KovariEntry::makeApplicationIfNone).
class KovariHeadless
{
public:
    KovaInterface* build(KovaPlugin* pPlugin, QJsonObject jsonConfig = QJsonObject());
};

// The running application interface (null before a window or host is built) and the current plug-in.
const KovaInterface* kovariIFace();
const KovaInterface* kvrIFace();
const KovaPlugin* kovariPlugin();
const KovaPlugin* kvrPlugin();

namespace KovariEntry {
// Destroys the headless host a script built (nothing without one); at interpreter exit.
void releaseHeadlessHost();
// A script built the headless host (and it is there).
bool headlessHostBuilt();
// For the headless host of a script that made no application object: the module makes the
// QApplication itself, on the offscreen platform when neither DISPLAY nor QT_QPA_PLATFORM is
// given (KovaPlatform::chooseOffscreenPlatform), and keeps it for the process's life. Nothing
// when an application object exists (the script's). True when one exists afterwards.
bool makeApplicationIfNone();
} // namespace KovariEntry
