/*
 * Supplies the vehicle trajectory variant of the shared output editor: texts, object names, the
 * column list, pointers to the matching SimulateConfiguration members and setting names, all
 * handed to the base class.
 */
#include "VehicleTraceOptionEditior.h"

#include "SimuResultWriter.h"
#include "SimulateConfiguration.h"
#include "WorkspaceRunSettings.h"

// The Kind entries are matched by position, so two neighbouring strings swapped by mistake would
// still compile.
VehicleTraceOptionEditior::VehicleTraceOptionEditior(QWidget* parent)
    : OutputOptionEditor(Kind{QStringLiteral("FormVehicleTraceOption"), tr("车辆轨迹输出"), tr("车辆轨迹输出选项"),
                              tr("待选输出字段"), tr("已选输出字段"), QStringLiteral("rdbOutTrace"),
                              QStringLiteral("rdbNotOutTrace"), SimuResultWriter::traceColumnNames(),
                              &SimulateConfiguration::recordTrace, &SimulateConfiguration::traceDirPath,
                              &SimulateConfiguration::traceHeader, QStringLiteral("__recordtrace"),
                              QStringLiteral("__tracedirpath"), QStringLiteral("__traceheader"), true, true},
                         parent)
{}

QString VehicleTraceOptionEditior::defaultHeader()
{
    // The one the start-up writes into the run settings.
    return WorkspaceRunSettings::defaultTraceHeader();
}
