#include "SignalLampStatusOptionEditor.h"

#include "SimuResultWriter.h"
#include "SimulateConfiguration.h"
#include "WorkspaceRunSettings.h"

// The lamp-state writer needs a folder of its own: it has no run folder to fall back on.
SignalLampStatusOptionEditor::SignalLampStatusOptionEditor(QWidget* parent)
    : OutputOptionEditor(
          Kind{QStringLiteral("FormSignalLampStatusOption"), tr("信号灯灯态输出"), tr("信号灯灯态输出选项"), tr("待选"),
               tr("已选"), QStringLiteral("rdbOut"), QStringLiteral("rdbNotOut"),
               SimuResultWriter::signalLampStatusColumnNames(), &SimulateConfiguration::recordSignalLampStatus,
               &SimulateConfiguration::signalLampStatusDirPath, &SimulateConfiguration::signalLampStatusHeader,
               QStringLiteral("__recordsignallampstatus"), QStringLiteral("__signallampstatusdirpath"),
               QStringLiteral("__signallampstatusheader"), false},
          parent)
{}

QString SignalLampStatusOptionEditor::defaultHeader()
{
    // The one the start-up writes into the run settings.
    return WorkspaceRunSettings::defaultLampStatusHeader();
}
