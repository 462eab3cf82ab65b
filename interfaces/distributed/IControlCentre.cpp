/*
 * Gives each operation a default body, so a subclass overrides just what it needs; none of these
 * bodies emits the started, paused or stopped signal.
 */
#include "IControlCentre.h"

IControlCentre::IControlCentre() : QObject(nullptr) {}

IControlCentre::~IControlCentre() = default;

void IControlCentre::openFile() {}

void IControlCentre::pauseSimu() {}

void IControlCentre::stopSimu(bool) {}

void IControlCentre::setStopSimuFlags() {}

void IControlCentre::loadPlugin(QString) {}

void IControlCentre::loadPlugins(QString) {}

void IControlCentre::cleanInStopSimu() {}

void IControlCentre::startSimu() {}

void IControlCentre::doStartSimu() {}

void IControlCentre::doStopSimu(bool b)
{
    // A virtual call, so a subclass that overrides stopSimu is reached through this slot too.
    stopSimu(b);
}

void IControlCentre::doStopSimuAfterClean(bool) {}
