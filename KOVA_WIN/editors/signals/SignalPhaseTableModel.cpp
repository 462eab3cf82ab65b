/*
 * Builds the header and the rows of the phase tables as text items, in a column layout fixed by
 * the constructor's flags. A row is a copy of the phase's values at the time it is added, so a
 * later change of the phase does not show by itself.
 */
#include "SignalPhaseTableModel.h"

#include "SignalPhase.h"

SignalPhaseTableModel::SignalPhaseTableModel(QObject* parent, bool colorList, bool flow, bool nameAndColor,
                                             bool idNameColor)
    : QStandardItemModel(parent), mbColorList(colorList), mbFlow(flow), mbNameAndColor(nameAndColor),
      mbIdNameColor(idNameColor)
{
    if (mbColorList)
        setHorizontalHeaderLabels({tr("灯色"), tr("时长(s)")});
    else if (mbNameAndColor)
        setHorizontalHeaderLabels({tr("相位名称"), tr("信号灯色")});
    else if (mbIdNameColor)
        setHorizontalHeaderLabels({tr("相位ID"), tr("相位名称"), tr("信号灯色")});
    else if (mbFlow)
        setHorizontalHeaderLabels({tr("相位ID"), tr("相位名称"), tr("信号灯色"), tr("相位流量(veh/h/i)")});
    else
        setHorizontalHeaderLabels({tr("相位ID"), tr("相位名称"), tr("信号灯色"), tr("应用信号灯")});
}

void SignalPhaseTableModel::addSignalPhase(SignalPhase* phase)
{
    if (!phase || mbColorList)
        return;
    const QString id = QString::number(phase->mId);
    const QString colors = phase->signalColorInStr();
    // The values must follow the order of the constructor's labels, since SignalPhaseItemDelegate
    // finds its cells by column number. In the flow layout the fourth cell starts at 30, not at a
    // value of the phase.
    QStringList row;
    if (mbNameAndColor)
        row = QStringList{phase->name, colors};
    else if (mbIdNameColor)
        row = QStringList{id, phase->name, colors};
    else if (mbFlow)
        row = QStringList{id, phase->name, colors, QStringLiteral("%1").arg(30)};
    else
        row = QStringList{id, phase->name, colors, phase->lsignalLampsId};
    QList<QStandardItem*> items;
    for (const QString& text : row)
        items << new QStandardItem(text);
    appendRow(items);
}

// Unlike clear(), this keeps the header labels.
void SignalPhaseTableModel::clearRows()
{
    removeRows(0, rowCount());
}
