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
// interface, which lives until the interpreter exits.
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
} // namespace KovariEntry
