/*
 * Answers the writer's questions from the kernel's run settings and the remembered pedestrian
 * manager, looked up afresh at each call.
 */
#include "HeadlessWriteHooks.h"

#include <QSqlDatabase>

#include "HeadlessReadHooks.h"
#include "NetworkReader.h"
#include "NetworkRunSettings.h"
#include "PedestriansManager.h"

bool HeadlessWriteHooks::writesRunSettings()
{
    return true;
}

bool HeadlessWriteHooks::writeRunSettings(QSqlDatabase& db, long netId)
{
    return NetworkRunSettings::write(db, netId);
}

bool HeadlessWriteHooks::holdsPedestrianModelRows()
{
    return HeadlessReadHooks::pedestrianSettingsHolder() != nullptr;
}

PedestrianModelRows HeadlessWriteHooks::pedestrianModelRows()
{
    PedestriansManager* manager = HeadlessReadHooks::pedestrianSettingsHolder();
    // Empty rows here can mean that no manager holds any; holdsPedestrianModelRows tells the cases
    // apart.
    return manager ? manager->networkRows() : PedestrianModelRows();
}

void HeadlessWriteHooks::readSaved(QSqlDatabase& db, const QString& path)
{
    // Local hooks suffice, since the settings holder they record outlives them.
    HeadlessReadHooks hooks;
    NetworkReader(mpObserver, &hooks).readPlainFile(db, path, -1);
}
