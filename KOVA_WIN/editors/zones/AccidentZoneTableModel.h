// The lane table of the accident zone editor: one row per lane of the zone's link (lane serial
// number, whether the accident blocks it). Owned by the editor. GUI thread.
#pragma once
#include <QAbstractTableModel>
#include <QList>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT AccidentZoneTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Row
    {
        int laneNumber = 0; // serial number, from 1
        bool selected = false;
    };

    explicit AccidentZoneTableModel(QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Replaces every row (the model resets).
    void setRows(const QList<Row>& rows);
    const QList<Row>& rows() const { return mlRow; }

private:
    QList<Row> mlRow;
};
