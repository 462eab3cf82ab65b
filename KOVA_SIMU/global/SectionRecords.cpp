/*
 * Builds the area record; the id text is taken once, at construction.
 */
#include "SectionRecords.h"

#include "IConnectorArea.h"

ConnAreaWithSignalContral::ConnAreaWithSignalContral(IConnectorArea* area, bool signalControlled)
    : mpConnectorArea(area), mbSignalControlled(signalControlled),
      mAreaId(area ? QString::number(area->id()) : QString())
{}
